// The request form's header fields: each handler hands the field's value to the header rules,
// then shows what they left and moves the focus where they said.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <type_traits>
#include <utility>

#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "requests/cuentas_renglones.h"
#include "core/forms/formas.h"
#include "core/teclas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/foco_diferido.h"
#include "platform/controls/stext.h"
#include "requests/forms/solmaterial.h"

namespace provexa::solicitudes {

using controles::sText;

namespace {

// The value goes through a double, so an empty or non-numeric entry reaches the rules as 0 and a
// fraction is cut off: "12.7" gives 12.
int32_t Entero(const QVariant& v) { return int32_t(v.toDouble()); }

// A date field's value; the empty date reads as a day before 1900.
QDate Fecha(const QVariant& v)
{
    // A value that is no date and one such as 1899-12-30 both come out as a null QDate, so the
    // rules have a single form of absence to test. 1900-01-01 is the first day kept.
    const QDate d = v.toDate();
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

// Calls `f` for the events of another object.
class FiltroEventos : public QObject {
public:
    // The parent owns the filter and deletes it along with itself; installEventFilter takes no
    // ownership, so a filter without a parent would leak.
    FiltroEventos(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), f_(std::move(f)) {}
    // Returning true from `f_` stops the event before the watched object sees it; false lets it
    // through.
    bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

private:
    std::function<bool(QEvent*)> f_;
};

}  // namespace

// The list has one entry per box, in box order, and a missing box gives an empty text. Index i
// here therefore matches the box index i handed to the cost-centre rules.
QStringList Solmaterial::CajasCCosto() const
{
    // The values the boxes accepted (a box being edited still holds its previous one).
    QStringList r;
    for (const sText* caja : txtCentroCOSTO) r << (caja ? caja->Text().toString() : QString());
    return r;
}

void Solmaterial::EnfocaCampo(CampoEncabezado campo, int caja)
{
    QWidget* w = nullptr;
    switch (campo) {
    // Leaves before a move is queued, so an effect that names no field does not disturb the focus.
    case CampoEncabezado::Ninguno: return;
    case CampoEncabezado::Folio: w = txtConsecutivo; break;
    case CampoEncabezado::Direccion: w = txtClaveDire; break;
    case CampoEncabezado::Subdireccion: w = txtClaveSubDire; break;
    case CampoEncabezado::Departamento: w = txtClaveDepa; break;
    case CampoEncabezado::FechaElab: w = TxtSolicitud[0]; break;
    case CampoEncabezado::EntregarEn: w = TxtSolicitud[1]; break;
    case CampoEncabezado::Observaciones: w = TxtSolicitud[2]; break;
    case CampoEncabezado::Destino: w = stxtCES; break;
    case CampoEncabezado::Proveedor: w = txtClavePROVEEDOR; break;
    case CampoEncabezado::CuentaMayor: w = txtCuentaMAYOR; break;
    // `caja` counts from 0 and matters only for this field. An index outside the boxes, such as
    // -1, selects no widget instead of reading past the list.
    case CampoEncabezado::CentroCosto: w = caja >= 0 && caja < txtCentroCOSTO.size() ? txtCentroCOSTO[caja] : nullptr; break;
    case CampoEncabezado::Rejilla: w = FG; break;
    }
    // The field's own handler is still running (a check or a leave): the focus moves after it,
    // and the keys typed meanwhile wait for it.
    controles::MueveFocoAlTerminar(this, [this, w] {
        // The guard is taken inside the deferred call because one held by the handler that asked
        // for the move has ended by the time this runs.
        EnManejadorPropio g(guardia_);
        PonFoco(w);
    });
}

void Solmaterial::AplicaEfecto(const EfectoEncabezado& efecto)
{
    // The lines first: the accounts are checked against the new header before their cells are
    // emptied, and a new cost centre reaches the lines the grid then shows.
    ContextoSesion ctx;  // inside a handler's context, its connection
    // Needed before the next line, which passes ctx.contable on: accounts to be checked again need
    // the accounting connection. Other effects do not ask for it to be opened.
    if (efecto.revalidaCuentas) AbreContableSiEnlace(ctx);
    if (AplicaEfectoRenglones(ctx.contable, *ctl_, efecto)) MuestraRejilla();
    if (efecto.pita) QApplication::beep();
    EnfocaCampo(efecto.foco, efecto.cajaFoco);
}

// `cajas` tells whether the cost-centre boxes are refilled from the header. A check passes false,
// so that the text still being typed in a box is not replaced.
void Solmaterial::MuestraEncabezado(bool cajas)
{
    if (!cabecera_) return;
    ContextoSesion ctx;
    // The accounting connection is asked for only while an account name is still to be looked up,
    // which spares it on the many refreshes that need no lookup.
    if (cabecera_->NombreCuentaPendiente()) AbreContableSiEnlace(ctx);
    cabecera_->ActualizaNombres(ctx.contable);
    const EncabezadoSolicitud& e = ctl_->encabezado;
    const EstadoControles& s = ctl_->estado;
    const EstadoEncabezado& c = cabecera_->estado;
    lblNOMCTAS->setCaption(c.nombreCuenta);
    lblNomCCosto->setCaption(c.nombreCCosto);
    lblUsoEn->setCaption(c.nombreEntregarEn);
    lblNombrePROVEEDOR->setCaption(c.nombreProveedor);
    lblNomAgrupador->setCaption(c.nombreAgrupador);
    lblNomTitSubDire->setCaption(e.etiquetaSubDire);
    txtClaveSubDire->setEnabled(s.encabezadoHabilitado && !s.soloLectura && c.tieneSubdirecciones);
    // With no direction chosen (key 0) the option keeps the visibility it had.
    if (e.direccion > 0) Option3[situacion::kAutorizadaSubdireccion]->setVisible(c.tieneSubdirecciones);
    // Without the accounting link, the level lengths or the boxes themselves there is nothing to
    // split the cost centre into, so boxes and their labels are left untouched.
    if (ctl_->config.enlaceContable && !gLongitudesCCosto.empty() && !txtCentroCOSTO.isEmpty()) {
        if (cajas) ReparteNivelesEnCajas(e.centroCosto, txtCentroCOSTO, kTipoCCosto);
        const bool visibles = c.cajasCCostoVisibles && !s.soloLectura;
        for (sText* caja : txtCentroCOSTO) caja->setVisible(visibles);
        lblCCosto->setVisible(visibles);
        lblNomCCosto->setVisible(visibles);
    }
}

// Call it once, with `cabecera_` already set. The handlers keep a reference to the rules object it
// points to, so that object must stay in place while the fields can signal, and a second call
// would run every handler twice.
void Solmaterial::ConectaEncabezado()
{
    AyudasEncabezado();
    ConectaAreas();
    ConectaTextos();
    ConectaClaves();
    ConectaCuentas();
    ConectaStock();
    ConectaOpciones();
}

// A check: the value refused keeps the focus; labels follow at once, the fields after it.
void Solmaterial::ValidaEfecto(const EfectoEncabezado& ef, bool* cancel)
{
    *cancel = ef.rechaza;
    // The effect only queues its focus move, so a field it names gets the focus after this check
    // has ended, not in the middle of it.
    AplicaEfecto(ef);
    MuestraEncabezado(false);
}

// A change: the whole window follows, then the change's own effect.
void Solmaterial::AplicaCambio(const EfectoEncabezado& ef)
{
    // The effect comes after the refresh because it may change lines; when it does, AplicaEfecto
    // shows the grid again with them.
    Muestra();
    AplicaEfecto(ef);
}

// Tells whether the last key the field recorded was Esc, so that handlers can skip the rules for a
// value the user is abandoning.
bool Solmaterial::SaleConEsc(const sText* t) { return t->UltimaTecla() == tecla::kEsc; }

// The header fields' help.
void Solmaterial::AyudasEncabezado()
{
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    // Copied from the direction's help, so it has to follow the line that sets it.
    txtClaveSubDire->setHelp(txtClaveDire->Help());
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 1 a 9999."));
    TxtSolicitud[1]->setHelp(QStringLiteral("Especifique en donde se utilizará lo solicitado, hasta 250 caracteres."));
    TxtSolicitud[2]->setHelp(QStringLiteral("Observaciones que desee añadir a la solicitud, hasta 1000 caracteres."));
    stxtCES->setHelp(
        QStringLiteral("Clave del Tipo de Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."));
    txtClavePROVEEDOR->setHelp(QStringLiteral("Indique la clave del Proveedor 1-99999."));
    txtAgrupador->setHelp(QStringLiteral("Clave del Agrupador de Productos, de 1 a 999."));
    txtCuentaMAYOR->setHelp(QStringLiteral("Cuenta de mayor del catálogo de contabilidad, 4 posiciones."));
    txtCuentaMAYOR->setAlineacion(1);
    for (sText* caja : txtCentroCOSTO) caja->setHelp(QStringLiteral("Centro de costo,  6 dígitos, ejemplo : 050200"));
}

// Direction, sub-direction, department.
void Solmaterial::ConectaAreas()
{
    ReglasEncabezado& r = *cabecera_;
    // A check judges `v`, the value offered, because Text() still gives the one accepted before.
    // Modificado reads Text(), which holds the new value by then. The other key fields follow the
    // same pattern.
    connect(txtClaveDire, &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaDireccion(Entero(v)), c); }));
    connect(txtClaveDire, &sText::Modificado, this,
            Propio([this, &r] { AplicaCambio(r.CambiaDireccion(Entero(txtClaveDire->Text()))); }));
    connect(txtClaveDire, &sText::LostFocus, this, ConContable([this, &r](const ContextoSesion& ctx) {
                if (!SaleConEsc(txtClaveDire)) AplicaCambio(r.SaleDireccion(ctx.contable));
            }));
    // Here Esc is tested on the change, so the abandoned key does not reach the header, while the
    // leave rules below run however the field is left.
    connect(txtClaveSubDire, &sText::Modificado, this, Propio([this, &r] {
                if (!SaleConEsc(txtClaveSubDire)) AplicaCambio(r.CambiaSubdireccion(Entero(txtClaveSubDire->Text())));
            }));
    connect(txtClaveSubDire, &sText::LostFocus, this, Propio([this, &r] { AplicaCambio(r.SaleSubdireccion()); }));
    connect(txtClaveDepa, &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaDepartamento(Entero(v)), c); }));
    connect(txtClaveDepa, &sText::Modificado, this,
            Propio([this, &r] { AplicaCambio(r.CambiaDepartamento(Entero(txtClaveDepa->Text()))); }));
    connect(txtClaveDepa, &sText::LostFocus, this, ConContable([this, &r](const ContextoSesion& ctx) {
                if (!SaleConEsc(txtClaveDepa)) AplicaCambio(r.SaleDepartamento(ctx.contable));
            }));

    // Esc leaves an area field for the one before it without its checks, dropping what was typed:
    // a key the user cannot get right never holds them in the field.
    for (const auto& [campo, previo] : {std::pair{txtClaveDire, CampoEncabezado::Folio},
                                        std::pair{txtClaveDepa, CampoEncabezado::Direccion}})
        connect(campo, &sText::KeyDown, this, [this, campo, previo](int* tecla, int) {
            // Only Esc is taken over; setting the key to 0 below marks it as used.
            if (*tecla != tecla::kEsc) return;
            *tecla = 0;
            // The header still holds the last accepted key, which replaces the typed text. With
            // direction 12 accepted and 9998 typed, Esc brings back 12; with no direction (0) the
            // field becomes empty instead of showing 0.
            const EncabezadoSolicitud& e = ctl_->encabezado;
            const int32_t clave = campo == txtClaveDire ? e.direccion : e.departamento;
            campo->setText(clave > 0 ? QVariant(clave) : QVariant(QString()));
            EnfocaCampo(previo);
        });
}

// The texts.
void Solmaterial::ConectaTextos()
{
    ReglasEncabezado& r = *cabecera_;
    for (int i = 0; i <= 5; ++i) {
        sText* t = TxtSolicitud[size_t(i)];
        connect(t, &sText::GotFocus, this, Propio([this, &r, i] { AplicaEfecto(r.EntraTexto(i)); }));
        // The fields from 3 to 5 also answer a mouse press, which goes to a rule of its own
        // besides the one for entering the field.
        if (i >= 3)
            connect(t, &sText::MouseDown, this, Propio([this, &r](int, int, int, int) { AplicaEfecto(r.PulsaDatosCompras()); }));
    }
    connect(TxtSolicitud[0], &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaFechaElab(Fecha(v)), c); }));
    connect(TxtSolicitud[0], &sText::Modificado, this,
            Propio([this, &r] { AplicaCambio(r.CambiaFechaElab(Fecha(TxtSolicitud[0]->Text()))); }));
    connect(TxtSolicitud[1], &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaEntregarEn(Entero(v)), c); }));
    connect(TxtSolicitud[1], &sText::Modificado, this,
            Propio([this, &r] { AplicaCambio(r.CambiaEntregarEn(Entero(TxtSolicitud[1]->Text()))); }));
    // Fields 0 and 1 have their own handlers above. These have no check connected here, so their
    // new value goes straight to the change rule.
    for (int i = 2; i <= 5; ++i)
        connect(TxtSolicitud[size_t(i)], &sText::Modificado, this, Propio([this, &r, i] {
                    const QVariant v = TxtSolicitud[size_t(i)]->Text();
                    // Field 3 holds a date, so its value passes through Fecha and an empty one
                    // arrives as a null date; 2, 4 and 5 go as they are.
                    AplicaCambio(r.CambiaTexto(i, i == 3 ? QVariant(Fecha(v)) : v));
                }));
}

// Destination, supplier, grouper.
void Solmaterial::ConectaClaves()
{
    ReglasEncabezado& r = *cabecera_;
    connect(stxtCES, &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaDestino(Entero(v)), c); }));
    connect(stxtCES, &sText::Modificado, this, Propio([this, &r] { AplicaCambio(r.CambiaDestino(Entero(stxtCES->Text()))); }));
    connect(txtClavePROVEEDOR, &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaProveedor(Entero(v)), c); }));
    connect(txtClavePROVEEDOR, &sText::Modificado, this,
            Propio([this, &r] { AplicaCambio(r.CambiaProveedor(Entero(txtClavePROVEEDOR->Text()))); }));
    // Leaving the supplier applies only the rule's effect, without the full refresh that
    // AplicaCambio makes.
    connect(txtClavePROVEEDOR, &sText::LostFocus, this, Propio([this, &r] {
                if (!SaleConEsc(txtClavePROVEEDOR)) AplicaEfecto(r.SaleProveedor());
            }));
    connect(txtAgrupador, &sText::Validar, this,
            Propio([this, &r](const QVariant& v, bool* c) { ValidaEfecto(r.ValidaAgrupador(Entero(v)), c); }));
    connect(txtAgrupador, &sText::Modificado, this,
            Propio([this, &r] { AplicaCambio(r.CambiaAgrupador(Entero(txtAgrupador->Text()))); }));
}

// The ledger account and the cost-centre boxes.
void Solmaterial::ConectaCuentas()
{
    ReglasEncabezado& r = *cabecera_;
    connect(txtCuentaMAYOR, &sText::GotFocus, this, Propio([this, &r] { AplicaEfecto(r.EntraCuentaMayor()); }));
    connect(txtCuentaMAYOR, &sText::Validar, this, ConContable([this, &r](const ContextoSesion& ctx, const QVariant&, bool* c) {
                // The rule gets the field's text without its format characters, not the value the
                // signal carries.
                const EfectoEncabezado ef = r.ValidaCuentaMayor(ctx.contable, txtCuentaMAYOR->TextoSinFormato());
                // A restore empties this field, unlike the cost-centre boxes below, which return
                // to their accepted value.
                if (ef.restaura) txtCuentaMAYOR->setText(QString());
                ValidaEfecto(ef, c);
            }));
    connect(txtCuentaMAYOR, &sText::Modificado, this,
            ConContable([this, &r](const ContextoSesion& ctx) {
                AplicaCambio(r.CambiaCuentaMayor(ctx.contable, Entero(txtCuentaMAYOR->Text())));
            }));
    for (int i = 0; i < txtCentroCOSTO.size(); ++i) {
        sText* caja = txtCentroCOSTO[i];
        connect(caja, &sText::Validar, this, ConContable([this, &r, caja, i](const ContextoSesion& ctx, const QVariant&, bool* c) {
                    // Esc refuses the box's text without asking the rules, so no effect is applied
                    // and the header keeps its cost centre.
                    if (SaleConEsc(caja)) {
                        *c = true;
                        return;
                    }
                    // Worked out at each check, not when connecting, because the lines change
                    // while the form is open.
                    const bool hayRenglones = !SinProductosSMS(ctl_->lineas);
                    // The list still holds the accepted text of the box being checked. With "05"
                    // and "02" accepted and "03" typed in the second box, the rule receives 1,
                    // "03" and the list "05", "02".
                    const EfectoEncabezado ef = r.ValidaCajaCCosto(ctx.contable, i, caja->TextoSinFormato(), CajasCCosto(), hayRenglones);
                    // Text() is the accepted value, so setting it again replaces what was typed.
                    if (ef.restaura) caja->setText(caja->Text());
                    ValidaEfecto(ef, c);
                }));
        connect(caja, &sText::Modificado, this, Propio([this, &r, caja, i] {
                    // After the change the box's own text and entry i of the list agree, unlike
                    // during the check.
                    AplicaCambio(r.CambiaCajaCCosto(i, caja->Text().toString(), CajasCCosto()));
                }));
        connect(caja, &sText::LostFocus, this, ConContable([this, &r, i](const ContextoSesion& ctx) {
                    AplicaCambio(r.SaleCajaCCosto(ctx.contable, i, CajasCCosto()));
                }));
    }
}

// "Se comprará para Stock".
void Solmaterial::ConectaStock()
{
    ReglasEncabezado& r = *cabecera_;
    connect(chkValidaPresupuesto, &controles::sCheck::Click, this, Propio([this, &r] {
                // Read before the rule runs, since MarcaParaStock may change it. StockAutorizado
                // follows only a change from false to true, so neither clearing the mark nor a
                // mark the rules did not accept calls it.
                const bool antes = ctl_->encabezado.paraStock;
                AplicaCambio(r.MarcaParaStock(chkValidaPresupuesto->Value()));
                if (!antes && ctl_->encabezado.paraStock) guardado_->StockAutorizado();
            }));
    chkValidaPresupuesto->installEventFilter(new FiltroEventos(chkValidaPresupuesto, [this](QEvent* e) {
        if (e->type() == QEvent::FocusOut) {
            const auto razon = static_cast<QFocusEvent*>(e)->reason();
            // Tab and Shift+Tab both lead to the ledger account. Leaving by mouse or by switching
            // windows keeps the destination the user chose.
            if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason)
                EnfocaCampo(CampoEncabezado::CuentaMayor);
        }
        // The event is only observed: the check box must still process its own loss of focus.
        return false;
    }));
}

// Options: the choice, and Enter and Esc moving on as Tab and Shift+Tab.
void Solmaterial::ConectaOpciones()
{
    ReglasEncabezado& r = *cabecera_;
    for (int i = 1; i <= 5; ++i) {
        // Programmatic checking does not emit clicked, so showing the header's values in the
        // options does not feed back into the rules. The index, from 1, is the value the rule
        // receives.
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, Propio([this, &r, i] { AplicaCambio(r.EligeTipo(i)); }));
        connect(Option3[size_t(i)], &QRadioButton::clicked, this,
                Propio([this, &r, i] { AplicaCambio(r.EligeSituacion(i)); }));
    }
    for (int i = 1; i <= 3; ++i)
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, Propio([this, &r, i] { AplicaCambio(r.EligeClase(i)); }));
    // Sent to the option as the keys themselves, so they skip what Tab skips: the neighbour in
    // the chain may be a disabled option (the assigned types), where a plain setFocus would
    // leave the key stuck.
    auto navega = [](QWidget* opcion) {
        return new FiltroEventos(opcion, [opcion](QEvent* e) {
            if (e->type() != QEvent::KeyPress) return false;
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Return is the main key and Enter the one on the keypad; both move forward.
            const bool avanza = k == Qt::Key_Return || k == Qt::Key_Enter;
            if (!avanza && k != Qt::Key_Escape) return false;
            QKeyEvent tab(QEvent::KeyPress, avanza ? Qt::Key_Tab : Qt::Key_Backtab,
                          avanza ? Qt::NoModifier : Qt::ShiftModifier);
            // The Tab sent passes through this same filter, which lets it by because it is neither
            // Enter nor Esc, so there is no recursion.
            QApplication::sendEvent(opcion, &tab);
            // The original key ends here; passed on, Enter or Esc could still reach the window
            // around the option.
            return true;
        });
    };
    for (int i = 1; i <= 5; ++i) {
        Option1[size_t(i)]->installEventFilter(navega(Option1[size_t(i)]));
        Option3[size_t(i)]->installEventFilter(navega(Option3[size_t(i)]));
    }
    for (int i = 1; i <= 3; ++i) Option2[size_t(i)]->installEventFilter(navega(Option2[size_t(i)]));
}

}  // namespace provexa::solicitudes
