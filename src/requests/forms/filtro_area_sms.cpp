/*
 * Builds the fields with which the request windows filter by area, date, time and person, and
 * gives them their focus and key rules. FiltroAreaSMS hears a change of the direction, asks the
 * database whether it has sub-directions, opens or closes the other two fields by the answer and
 * then emits DireccionAplicada. Its event filter handles Esc and restricts the department look-up
 * at the moment that field is entered. CasillasFiltroSMS paints the check boxes, and the free
 * functions at the end hang small watchers on single controls. The filter and watcher objects are
 * Qt children of the window or control they serve, so callers may create them with new and keep no
 * pointer.
 */
#include "requests/forms/filtro_area_sms.h"

#include <QGridLayout>
#include <functional>
#include <QKeyEvent>
#include <QWidget>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/colas_solicitudes.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes {

using controles::sCheck;
using controles::sLabel;
using controles::sText;

namespace {

// QString::toInt gives 0 for text that is no whole number, so " 12 " yields 12 while "" and "12a"
// yield 0. The rest of the class treats 0 as no key.
int ClaveAreaSMS(const sText* t) { return t->TextoSinFormato().trimmed().toInt(); }

// A parameter holding nothing but blanks counts as not set. The default is decoded as UTF-8
// because the captions passed here carry accents.
QString CaptionAreaSMS(bool deParametros, const QString& parametro, const char* omision)
{
    return deParametros && !parametro.trimmed().isEmpty() ? parametro : QString::fromUtf8(omision);
}

}  // namespace

sText* ClaveCatalogoSMS(QWidget* ventana, const QString& nombre, const QString& catalogo, const QString& columna,
                       const QString& ayuda)
{
    auto* t = new sText(ventana, nombre, sText::Catalogo);
    t->setCatalogo(catalogo);
    t->setAdoCampo(columna);
    // Four characters are enough for the highest area key the help lines offer, 9999.
    t->setMaxLength(4);
    t->setMaximumWidth(70);
    t->setHelp(ayuda);
    return t;
}

// The object name is put together from both arguments: Fecha with `inicial` true gives
// "txtFechaINI", Hora with false gives "txtHoraFIN". A type other than Fecha is named and
// explained as a time.
sText* CampoRangoSMS(QWidget* ventana, int tipo, bool inicial)
{
    const bool fecha = tipo == sText::Fecha;
    const QString nombre = QStringLiteral("txt%1%2").arg(fecha ? QStringLiteral("Fecha") : QStringLiteral("Hora"),
                                                        inicial ? QStringLiteral("INI") : QStringLiteral("FIN"));
    const QString ayuda = inicial ? (fecha ? QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha.")
                                           : QStringLiteral("Hora inicial, Nada y Enter = desde la primer hora."))
                                  : (fecha ? QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha.")
                                           : QStringLiteral("Hora final, Nada y Enter = hasta la última hora."));
    return ui::CampoDeAncho(ventana, nombre, tipo, 100, ayuda);
}

// `nombre` is an output: whatever the caller's pointer held is replaced by the new label, which is
// also linked to the field so that it can show the name.
sText* ClavePersonaSMS(QWidget* ventana, sLabel*& nombre)
{
    sText* t = ClaveCatalogoSMS(ventana, QStringLiteral("txtClavePERSONA"), QStringLiteral("COM_PersonalCOMPRAS"),
                                QStringLiteral("PCO_Clave"), QStringLiteral("Clave de la persona de 1 a 999, Nada y enter = Todas"));
    // Key 0 is kept out of the look-up, since an empty field already means every person.
    t->setCatRestriccionFija(QStringLiteral("PCO_Clave <> 0"));
    nombre = ui::Etiqueta(ventana, QStringLiteral("lblPERSONA"));
    nombre->setFrameShape(QFrame::Box);
    t->setLabel(nombre);
    return t;
}

// --- The area fields ---

FiltroAreaSMS::FiltroAreaSMS(QWidget* ventana, QGridLayout* rejilla, int fila, OpcionesAreaSMS opciones)
    : QObject(ventana), ventana_(ventana), opciones_(std::move(opciones))
{
    txtClaveDire = ClaveCatalogoSMS(ventana, QStringLiteral("txtClaveDire"), QStringLiteral("GEN_DirecDepa"),
                                    QStringLiteral("DYD_ClaveDire"), opciones_.ayudaDireccion);
    // Directions are the rows whose department key is 0; the department look-up set in eventFilter
    // asks for the opposite, a key other than 0.
    txtClaveDire->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    txtClaveSubDire = ClaveCatalogoSMS(ventana, QStringLiteral("txtClaveSubDire"), QStringLiteral("GEN_SubDirecDepa"),
                                       QStringLiteral("SDD_ClaveSubDire"), opciones_.ayudaSubdireccion);
    txtClaveDepa = ClaveCatalogoSMS(ventana, QStringLiteral("txtClaveDepa"), QStringLiteral("DEPARTAMENTO"),
                                    QStringLiteral("DYD_ClaveDepa"),
                                    QStringLiteral("Clave del departamento, de 1 a 9999,  0/Nada y Enter = Todos los departamentos."));
    lblNomTitDire = ui::Etiqueta(ventana, QStringLiteral("lblNomTitDire"));
    lblNomTitSubDire = ui::Etiqueta(ventana, QStringLiteral("lblNomTitSubDire"));
    lblNomTitDepa = ui::Etiqueta(ventana, QStringLiteral("lblNomTitDepa"));
    txtClaveDire->setLabel(lblNomTitDire);
    txtClaveSubDire->setLabel(lblNomTitSubDire);
    txtClaveDepa->setLabel(lblNomTitDepa);
    txtClaveSubDire->setEnabled(opciones_.subdireccionAbierta);
    // The department starts closed under every option. CambioDireccion opens it, or the
    // sub-direction handler below when that option is on.
    txtClaveDepa->setEnabled(false);
    const CParametros& p = Parametros();
    const bool deParametros = opciones_.captionsDeParametros;
    // One entry for each grid row, from top to bottom. The object names are plain Latin-1, while
    // the captions have already been decoded.
    const struct {
        const char* nombre;
        QString texto;
        sText* campo;
        sLabel* nombreCampo;
    } filas[] = {
        {"lblDireccion", CaptionAreaSMS(deParametros, p.EMP_NombreDireccion, "Dirección Solicitante"), txtClaveDire, lblNomTitDire},
        {"lblSubDireccion", CaptionAreaSMS(deParametros, p.EMP_NombreSubDireccion, "SubDirección Solicitante"), txtClaveSubDire,
         lblNomTitSubDire},
        {"lblDepartamento", CaptionAreaSMS(deParametros, p.EMP_NombreDepartamento, "Departamento"), txtClaveDepa, lblNomTitDepa},
    };
    // `fila` is the constructor's own copy, so counting it up does not reach the caller: with 0
    // the fields take rows 0, 1 and 2, and the next free row is 3.
    for (const auto& f : filas) {
        rejilla->addWidget(ui::Etiqueta(ventana, QString::fromLatin1(f.nombre), f.texto), fila, 0);
        rejilla->addWidget(f.campo, fila, 1);
        f.nombreCampo->setMinimumWidth(240);
        rejilla->addWidget(f.nombreCampo, fila, 2, 1, 2);
        ++fila;
    }
    connect(txtClaveDire, &sText::Modificado, this, &FiltroAreaSMS::CambioDireccion);
    if (opciones_.subdireccionAbreDepartamento)
        connect(txtClaveSubDire, &sText::Modificado, this, [this] {
            // A key of 0 leaves the department as it was. The field is enabled before it is
            // focused because Qt gives no focus to a disabled widget.
            if (Subdireccion() > 0) {
                txtClaveDepa->setEnabled(true);
                txtClaveDepa->setFocus();
            }
        });
    // The three fields share one event filter, which tells them apart by the object the event is
    // for.
    for (QWidget* w : std::initializer_list<QWidget*>{txtClaveDire, txtClaveSubDire, txtClaveDepa}) w->installEventFilter(this);
}

int FiltroAreaSMS::Direccion() const { return ClaveAreaSMS(txtClaveDire); }
int FiltroAreaSMS::Subdireccion() const { return ClaveAreaSMS(txtClaveSubDire); }
int FiltroAreaSMS::Departamento() const { return ClaveAreaSMS(txtClaveDepa); }

// Applies the direction key to the other two fields. Every path ends in DireccionAplicada except a
// failed read, which leaves the fields and the listeners as they were.
void FiltroAreaSMS::CambioDireccion()
{
    const int clave = Direccion();
    // Without a direction the sub-direction look-up covers all of them again; which fields are
    // open does not change here.
    if (clave <= 0) {
        txtClaveSubDire->setCatRestriccion(QString());
        emit DireccionAplicada(clave, false);
        return;
    }
    // The restrictions are written by the program from the numeric key.
    const QString restriccionSub = QStringLiteral("SDD_ClaveDire = %1").arg(clave);
    // In this mode the database is not asked, so the signal says false whether or not
    // sub-directions exist.
    if (!opciones_.leeSubdirecciones) {
        txtClaveSubDire->setCatRestriccion(restriccionSub);
        emit DireccionAplicada(clave, false);
        return;
    }
    // The result has two levels: no value means that the read failed, and a contained false means
    // a direction without sub-directions.
    const auto tiene = DireccionConSubdirecciones(gConexion, clave);
    if (!tiene) return;  // the error handler has spoken
    // Refusal empties both keys and both names and closes the two dependent fields, so that
    // nothing of the refused direction stays in the filter.
    if (!*tiene && opciones_.sinSubdirecciones == OpcionesAreaSMS::SinSubdirecciones::RechazaDireccion) {
        Mensaje(textos::colas::kSinSubdirecciones, Icono::Informacion, textos::colas::kTituloSinSubdirecciones);
        lblNomTitSubDire->setCaption(QString());
        txtClaveDire->clear();
        lblNomTitDire->setCaption(QString());
        txtClaveSubDire->clear();
        txtClaveSubDire->setCatRestriccion(QString());
        txtClaveSubDire->setEnabled(false);
        txtClaveDepa->setEnabled(false);
    } else if (!*tiene) {
        // The sub-direction is emptied as well as closed, since Subdireccion() reads the text even
        // from a disabled field and an old key would still filter.
        txtClaveSubDire->clear();
        lblNomTitSubDire->setCaption(QString());
        txtClaveSubDire->setCatRestriccion(QString());
        txtClaveSubDire->setEnabled(false);
        txtClaveDepa->setEnabled(true);
        txtClaveDepa->setFocus();
    } else {
        // Both fields are opened before the focus moves, so either of them can receive it.
        txtClaveDepa->setEnabled(true);
        txtClaveSubDire->setEnabled(true);
        txtClaveSubDire->setCatRestriccion(restriccionSub);
        (opciones_.conSubdireccionesFocoDepartamento ? txtClaveDepa : txtClaveSubDire)->setFocus();
    }
    // `clave` was read before the fields were touched, so after a refusal the signal still carries
    // the refused key, together with false.
    emit DireccionAplicada(clave, *tiene);
}

bool FiltroAreaSMS::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // Esc closes the window from the direction in every mode but Ninguno, and from the
        // sub-direction in the default mode alone. From the department it goes on as an ordinary
        // key.
        const bool cierra =
            (o == txtClaveDire && opciones_.escCierra != OpcionesAreaSMS::EscCierra::Ninguno) ||
            (o == txtClaveSubDire && opciones_.escCierra == OpcionesAreaSMS::EscCierra::DireccionYSubdireccion);
        if (cierra) {
            ventana_->close();
            return true;
        }
    } else if (o == txtClaveDepa && e->type() == QEvent::FocusIn) {
        // The restriction is rebuilt at each entry so that it follows the current direction: key
        // 12 gives "DYD_ClaveDire = 12 AND DYD_ClaveDEPA <> 0". The focus event itself is not
        // consumed, and the field still handles it.
        if (Direccion() > 0)
            txtClaveDepa->setCatRestriccion(QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDEPA <> 0").arg(Direccion()));
        else if (opciones_.departamentoPideDireccion)
            PonFoco(txtClaveDire);
    }
    return QObject::eventFilter(o, e);
}

// --- The check boxes ---

CasillasFiltroSMS::CasillasFiltroSMS(QObject* duena, const std::vector<sCheck*>& casillas) : QObject(duena)
{
    for (sCheck* c : casillas) {
        casillas_.emplace_back(c);
        c->installEventFilter(this);
        // Painted once here, because a box that is ticked from the start sends no toggled signal.
        Pinta(c);
        // The focus is asked for at the time of the change, so a box toggled with the space bar
        // stays green until it is left.
        connect(c, &QCheckBox::toggled, this, [c] { Pinta(c, c->hasFocus()); });
    }
}

// The focus colour wins over the tick; the tick decides the colour of a box without the focus.
void CasillasFiltroSMS::Pinta(sCheck* c, bool conFoco)
{
    if (conFoco)
        c->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
    else
        c->setStyleSheet(c->Value() ? QStringLiteral("background-color: rgb(255, 255, 0);")
                                    : QStringLiteral("background-color: rgb(243, 249, 253);"));
}

bool CasillasFiltroSMS::eventFilter(QObject* o, QEvent* e)
{
    // A box being destroyed is no longer a check box (it still hears its focus going).
    auto* casilla = qobject_cast<sCheck*>(o);
    if (!casilla) return QObject::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        Pinta(casilla, true);
    } else if (e->type() == QEvent::FocusOut) {
        // The whole group is repainted as it now stands.
        for (const QPointer<sCheck>& c : casillas_)
            if (c && qobject_cast<sCheck*>(c.data()) && c->parentWidget() == casilla->parentWidget()) Pinta(c);
    } else if (e->type() == QEvent::KeyPress) {
        // Return and the keypad's Enter are different keys in Qt, so both are tested. Returning
        // true keeps the original key from the box after the Tab has been sent in its place.
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EnviaTab();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            EnviaShiftTab();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

// --- Esc on the buttons, the date and time ranges ---

namespace {

// Runs `accion` for each event of the control it watches; true consumes the event.
class VigiaEventoSMS final : public QObject {
public:
    // Making the control the parent ties the watcher's life to it. Several watchers may sit on one
    // control, each with its own action.
    VigiaEventoSMS(QWidget* control, std::function<bool(QEvent*)> accion) : QObject(control), accion_(std::move(accion))
    {
        control->installEventFilter(this);
    }

protected:
    // When the action returns true, the base class is not asked and the control never sees the
    // event.
    bool eventFilter(QObject* o, QEvent* e) override { return accion_(e) || QObject::eventFilter(o, e); }

private:
    std::function<bool(QEvent*)> accion_;
};

}  // namespace

// The watcher holds a plain pointer to `hacia`, which must therefore live as long as `desde` can
// receive keys; two controls of the same window meet this.
void EscMueveFoco(QWidget* desde, QWidget* hacia)
{
    new VigiaEventoSMS(desde, [hacia](QEvent* e) {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        PonFoco(hacia);
        return true;
    });
}

QDate FechaFiltroSMS(const sText* t)
{
    const QDate d = t->Text().toDate();
    // The first day let through is 1 January 1900; 31 December 1899 gives a null date, just as an
    // empty field does.
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

void RangoFechasSMS(sText* inicial, sText* final)
{
    new VigiaEventoSMS(inicial, [inicial, final](QEvent* e) {
        if (e->type() != QEvent::FocusOut) return false;
        const QDate d = FechaFiltroSMS(inicial);
        // A start of 31 December 1999 empties the end date, and one of 1 January 2000 keeps it.
        // The action returns false in either case, so the field still gets its own focus-out
        // handling.
        if (!d.isValid() || d < QDate(2000, 1, 1)) final->clear();
        return false;
    });
}

void RangoHorasSMS(sText* inicial, sText* final)
{
    new VigiaEventoSMS(inicial, [inicial, final](QEvent* e) {
        // The test is for blank text and not for a zero value, so a start written as "0" keeps the
        // end time.
        if (e->type() == QEvent::FocusOut && inicial->TextoSinFormato().trimmed().isEmpty()) final->clear();
        return false;
    });
}

}  // namespace provexa::solicitudes
