#pragma once
// The forms side of the report printer: Qt's print preview and real printers, and the small
// dialog through which the user cancels a job while a report is being composed.
//
// The program calls InstalaImpresionEnPantalla() once the main window exists: from then on
// every document ended by gImpresora is shown in the print preview (from which the user
// prints), on the printer last chosen in the printer and layout chooser (gNombreImpresora)
// when it is installed, else on the system's default printer.

#include "platform/printing/impresora.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;

namespace provexa::impresion {

// Draws every page of a document on a printer (or a PDF printer); false when the printer could
// not be started.
bool ImprimeEn(QPrinter& impresora, const Documento& documento);

// The device names of the printers installed on the workstation, in the order the system lists
// them. Tests install a fixed list with EstableceListaImpresoras ({} restores the system's).
QStringList ImpresorasInstaladas();
void EstableceListaImpresoras(std::function<QStringList()> lista);

// The printer named `nombre` when it is installed; otherwise the default one is left.
void EligeImpresora(QPrinter& impresora, const QString& nombre);

// What the printer chooser offers besides the installed printers, on every workstation (one
// without printers too): the preview on screen and a PDF file the user names.
inline const QString kVistaPrevia = QStringLiteral("Vista previa");
inline const QString kArchivoPdf = QStringLiteral("Archivo PDF");
// The installed printers, then the preview and the PDF file.
QStringList DestinosDeImpresion();
// The file a document printed to kArchivoPdf is written to, asked from the user with the name
// proposed; empty when the user gave none. Tests install their own (nothing restores the dialog).
void EstablecePideArchivoPdf(std::function<QString(const QString& propuesto)> pide);

// Every printout offers the destinations, the last one chosen preselected. The printer and
// layout chooser asks itself and hands its choice over with DestinoElegido: the next document
// goes there without asking again. Any other printout asks when its document is delivered.
QString UltimoDestinoImpresion();
void DestinoElegido(const QString& destino);
// How the destination is asked: given the document's title and the destination to preselect,
// the one chosen, empty when the user cancels. Tests install their own ({} restores the dialog).
void EstableceEligeDestino(std::function<QString(const QString& titulo, const QString& propuesto)> elige);

// The destination chooser: the destinations of DestinosDeImpresion, "Aceptar" and "Cancelar".
class DialogoDestino final : public QDialog {
    Q_OBJECT
public:
    DialogoDestino(const QString& titulo, const QString& propuesto, QWidget* padre = nullptr);
    QString Destino() const;
    QComboBox* cmbImpresora;
};

class DestinoPantalla final : public DestinoImpresion {
public:
    // vistaPrevia false sends the document to the printer without showing it.
    explicit DestinoPantalla(bool vistaPrevia = true) : vistaPrevia_(vistaPrevia) {}
    bool Entrega(const Documento& documento, const QString& titulo) override;

private:
    bool vistaPrevia_;
};

// "Imprimiendo..." with a "Cancelar" button, shown while a job is composed.
class DialogoCancelacion final : public QDialog, public ObservadorImpresion {
    Q_OBJECT
public:
    explicit DialogoCancelacion(Impresora& impresora, QWidget* padre = nullptr);
    ~DialogoCancelacion() override;
    void Inicia() override;
    void Avanza(int pagina, int lineas) override;
    void Termina() override;

private:
    Impresora& impresora_;
    QLabel* etiqueta_;
    QElapsedTimer reloj_;
};

void InstalaImpresionEnPantalla(QWidget* ventanaPrincipal);

}  // namespace provexa::impresion
