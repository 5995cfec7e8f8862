#pragma once
// The rules of the validated text box, without widgets: a date box typed on a fixed
// "dd/mm/yyyy" mask, a number box with a fixed count of integer and decimal digits, or a text
// box with upper-casing, a set of allowed characters and overwrite or insert typing. The model
// holds the box's text and caret; the widget shows them and carries out what each step asks
// (a beep, Tab or Shift+Tab, a question, an event).

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace provexa::ui {

// What a key or a leave asks the widget to do besides showing the new text and caret.
struct Efectos {
    bool tragada = false;      // the key does not reach the inner box
    bool pita = false;         // beep
    bool enviaTab = false;
    bool enviaShiftTab = false;
    bool cambio = false;       // raise CAMBIO
    bool modificado = false;   // raise Modificado
    bool perdioFoco = false;   // raise PerdioFoco
    bool regresaFoco = false;  // put the focus back on the inner box
    bool preguntaFecha = false;    // ask "Fecha ... Incorrecta, desea corregirla ?"
    QString mensajeRango;          // show this message (number out of range)
};

class CajaValidada {
public:
    enum class Tipo { Texto, Fecha, Numero };

    // Properties.
    bool RFecha = false;
    bool RFecCero = false;
    bool RFmtComas = false;
    bool RFmtNeg = false;
    bool RFixed = true;
    bool RZero = false;
    long RNumMin = 0, RNumMax = 0;
    bool RMayusculas = false;
    QString RFiltro;
    QString RDefault;
    int MaxLength = 0;
    int KeyAscii = 0;
    bool SWCero = false;

    double RNumero() const { return rNumero_; }
    void setRNumero(double v);  // a negative value is stored as 1
    Tipo TipoCaja() const;
    int DigitosEnteros() const { return enteros_; }
    int DigitosDecimales() const { return decimales_; }

    // The inner box.
    QString texto;
    int caret = 0;
    int seleccion = 0;  // length of the selection starting at the caret

    // Today's date, for completing dates (tests fix it).
    QDate hoy = QDate::currentDate();

    // Focus entry (the focus moves into the control from outside).
    void EntradaFoco();
    // A character typed, after the host's KeyPress (pass KeyAscii 0 to do nothing).
    Efectos Caracter(int keyAscii);
    // A key going down, after the host's KeyDown: End 35, Up 38, Down 40, Insert 45, Tab 9,
    // Delete 46.
    Efectos TeclaAbajo(int keyCode);
    // Leave processing; `respuestaFecha` answers the wrong-date question (true: correct it).
    Efectos Salida(const std::function<bool()>& respuestaFecha);

    bool ChecaValidacion() const;
    void FormateaNumeroSalida();

    QVariant RText() const;
    void setRText(const QVariant& valor);
    QVariant ValorRText() const { return valor_; }
    QString TextoAlEntrar() const { return alEntrar_; }
    bool ModoInsertar() const { return insertar_; }
    bool SaltaValidacion() const { return saltaValidacion_; }
    void MarcaPerdioFocoControl() { perdioFocoControl_ = true; }

    // The help text as read at run time (date boxes add the format and today's date).
    QString Ayuda(const QString& rayuda) const;

private:
    Efectos CaracterFecha(QChar c);
    Efectos CaracterNumero(QChar c);
    Efectos CaracterTexto(QChar c);
    void Inserta(QChar c);
    QString Completa(QString t, int* dia, int* mes, int* anio) const;

    double rNumero_ = 0;
    int enteros_ = 0, decimales_ = 0;
    QVariant valor_ = QString();
    QString alEntrar_;
    bool saltaValidacion_ = false;
    bool insertar_ = false;
    bool perdioFocoControl_ = false;
};

// Val(): the number at the start of a text, blanks ignored (0 when there is none).
double ValorNumerico(const QString& texto);
// DateSerial: a date from a year, month and day, overflowing months and days carried over.
QDate FechaSerial(int anio, int mes, int dia);

}  // namespace provexa::ui
