#pragma once
// The filters that the request queues, the request list, the concentrate and the two request
// reports share: the area fields (direction, sub-direction and department keys with their name
// labels and catalogue look-ups, and the rules between them), the painting of the filter check
// boxes with Enter and Esc moving through them, and the small moves of the focus that Esc makes
// on the buttons.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

class QGridLayout;
class QWidget;

namespace provexa::controles {
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

// A catalogue key field of the filters (up to four digits), with its help line.
controles::sText* ClaveCatalogoSMS(QWidget* ventana, const QString& nombre, const QString& catalogo, const QString& columna,
                                   const QString& ayuda);

// A field of a filter's range of dates or of times (`tipo` Fecha or Hora), the first or the last;
// an empty one takes the range from its start or to its end, as its help says.
controles::sText* CampoRangoSMS(QWidget* ventana, int tipo, bool inicial);

// The purchasing person's key of the filters, with the boxed label that shows the person's name.
controles::sText* ClavePersonaSMS(QWidget* ventana, controles::sLabel*& nombre);

// Where the windows' area fields behave differently. The defaults are those of the request list
// and of the concentrate.
struct OpcionesAreaSMS {
    // What a direction without sub-directions does: the department takes over (the sub-direction
    // field closes), or the direction is refused with a message and emptied (the sub-direction
    // queue, which needs a sub-direction).
    enum class SinSubdirecciones { PasaAlDepartamento, RechazaDireccion };
    // The fields whose Esc closes the window.
    enum class EscCierra { DireccionYSubdireccion, Direccion, Ninguno };

    // Whether an accepted direction reads its sub-directions and opens the fields by them; when
    // not, it only restricts the sub-direction look-up (the timing report).
    bool leeSubdirecciones = true;
    SinSubdirecciones sinSubdirecciones = SinSubdirecciones::PasaAlDepartamento;
    // A direction with sub-directions sends the focus to the department instead of the
    // sub-direction (the direction queue).
    bool conSubdireccionesFocoDepartamento = false;
    // The sub-direction field is open from the start (the timing report).
    bool subdireccionAbierta = false;
    // An accepted sub-direction above 0 opens the department field and moves there.
    bool subdireccionAbreDepartamento = true;
    // Entering the department with no direction sends the focus back to the direction; when not,
    // the department keeps its look-up as it was.
    bool departamentoPideDireccion = true;
    EscCierra escCierra = EscCierra::DireccionYSubdireccion;
    // The captions in front of the fields come from the company parameters when those are set.
    bool captionsDeParametros = true;
    QString ayudaDireccion = QStringLiteral("Clave de la dirección de área, de 1 a 9999,  0/Nada y Enter = Todas las direcciones.");
    QString ayudaSubdireccion =
        QStringLiteral("Clave de la SubDirección de área, de 1 a 9999,  0/Nada y Enter = Todas las SubDirecciones.");
};

// The area fields by their names; the windows that name them themselves take them from their
// filter.
struct CamposAreaSMS {
    controles::sText* txtClaveDire = nullptr;
    controles::sText* txtClaveSubDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sLabel* lblNomTitSubDire = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
};

// The three area fields with their name labels, placed in rows `fila` to `fila + 2` of the grid
// layout (caption, key, name). An accepted direction reads whether it has sub-directions: with
// some, the sub-direction field opens restricted to them; without, it closes and the department
// opens. The department's look-up is restricted to the direction when the field is entered.
class FiltroAreaSMS : public QObject, public CamposAreaSMS {
    Q_OBJECT
public:
    FiltroAreaSMS(QWidget* ventana, QGridLayout* rejilla, int fila, OpcionesAreaSMS opciones = {});

    // The keys the fields hold, 0 when empty.
    int Direccion() const;
    int Subdireccion() const;
    int Departamento() const;
    // The direction key was accepted.
    void CambioDireccion();

signals:
    // After an accepted direction was applied to the fields: its key and whether it has
    // sub-directions (false for no direction). The windows show or tick their status boxes by it.
    void DireccionAplicada(int direccion, bool conSubdirecciones);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* ventana_;
    OpcionesAreaSMS opciones_;
};

// The filter check boxes of a window: a box with the focus is green; when a box loses the focus
// the boxes of its group (those with the same parent) show yellow when ticked and the window's
// light colour when not, as does a box whose tick changes while it has no focus; Enter and Esc on
// a box move on and back as Tab and Shift+Tab.
class CasillasFiltroSMS : public QObject {
    Q_OBJECT
public:
    CasillasFiltroSMS(QObject* duena, const std::vector<controles::sCheck*>& casillas);

    static void Pinta(controles::sCheck* c, bool conFoco = false);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Guarded: the boxes go with their window, one by one, and a box that loses the focus while
    // the window is destroyed must not reach the boxes already gone.
    std::vector<QPointer<controles::sCheck>> casillas_;
};

// Esc on `desde` moves the focus to `hacia` (the buttons of the filter windows step back so).
void EscMueveFoco(QWidget* desde, QWidget* hacia);

// A date field's date; none when it is empty or before 1900.
QDate FechaFiltroSMS(const controles::sText* t);
// Leaving the start date empty or before 2000 empties the end date: the range then runs from the
// first date to the last.
void RangoFechasSMS(controles::sText* inicial, controles::sText* final);
// Leaving the start time empty empties the end time.
void RangoHorasSMS(controles::sText* inicial, controles::sText* final);

}  // namespace provexa::solicitudes
