/*
 * Captures the supplier, reason and payment terms assigned to a request, in a modal dialog that
 * hands them back as a CuadroAsignacion. Asigna fills the fields through Prepara, runs the dialog
 * and returns what Valores reads from the controls, so the controls themselves are the working
 * state. Whether a payment field is enabled is part of that state: Valores stores it as flags and
 * CargaFormaPago reopens the fields from them. The tick in chAplicar tells an accepted assignment
 * from an abandoned one. The advance amount and its percentage are each worked out from the other
 * over the subtotal shown.
 */
#include "requests/forms/solmaterial1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/porcentajes_moneda.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/impresion_solicitud.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// An unset key of 0 is shown as an empty box instead of a zero.
QVariant Clave(int32_t v) { return v != 0 ? QVariant(v) : QVariant(QString()); }

int32_t Entero(const sText* t) { return TextoALargo(t->TextoSinFormato()); }

// Amounts and percentages as the fields show them: their exact digits without trailing zeros.
QString Cifra(Moneda v)
{
    // 12.5000 becomes 12.5; 100.0000 loses its zeros down to "100.", where the point stops the
    // loop, and then the point itself. The trimming relies on Texto writing a decimal point: a
    // bare 100 would be cut down to 1.
    QString t = v.Texto();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

// The figure an amount field holds, read exactly. Each such field refuses where typed a text that
// is no amount or does not fit its column (Validar), and the advance worked out from the other
// box is put in only when it fits, so what the advance boxes hold always reads. The subtotal is
// shown as the request has it; the save takes the request's own and refuses one past the column.
Moneda ImporteCampo(const sText* t) { return ImporteCapturado(t->TextoSinFormato()).value_or(Moneda()); }

}  // namespace

SolMaterial1::SolMaterial1(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("SolMaterial1"));
    setWindowTitle(textos::asignacion::kTitulo);
    setModal(true);
    Construye();
    // Comes after Construye because it writes to the fields created there; it leaves the first
    // payment form as the only payment field open.
    LimpiaFormaPago();
}

// Creates the controls first, then chains the tab order and connects the handlers, since both of
// those need the pointers already set.
void SolMaterial1::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int fila = 0;
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Proveedor    ")), fila, 0);
    txtClavePROVEEDOR = ui::CampoDeAncho(this, QStringLiteral("txtClavePROVEEDOR"), sText::Catalogo, 80);
    txtClavePROVEEDOR->setCatalogo(QStringLiteral("GEN_Proveedor"));
    txtClavePROVEEDOR->setAdoCampo(QStringLiteral("PRO_Clave"));
    // Keeps key 0 out of the catalogue list, in line with the field's check below, which refuses a
    // key under 1.
    txtClavePROVEEDOR->setCatRestriccionFija(QStringLiteral("PRO_CLAVE <> 0"));
    lblNombrePROVEEDOR = ui::Etiqueta(this, QStringLiteral("lblNombrePROVEEDOR"));
    txtClavePROVEEDOR->setLabel(lblNombrePROVEEDOR);
    g->addWidget(txtClavePROVEEDOR, fila, 1);
    g->addWidget(lblNombrePROVEEDOR, fila++, 2, 1, 3);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Teléfono(s)")), fila, 0);
    lblTelPROVEEDOR = ui::Etiqueta(this, QStringLiteral("lblTelPROVEEDOR"));
    g->addWidget(lblTelPROVEEDOR, fila++, 1, 1, 4);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("MOTIVO de la ASIGNACIÓN")), fila, 0);
    txtMotivoASIGNACION = ui::Campo(this, QStringLiteral("txtMotivoASIGNACION"), sText::Texto);
    txtMotivoASIGNACION->setMaxLength(250);
    g->addWidget(txtMotivoASIGNACION, fila++, 1, 1, 4);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Monto Total (Sin impuestos)")), fila, 0);
    txtMONTO = ui::CampoDeAncho(this, QStringLiteral("txtMONTO"), sText::Numero, 130);
    txtMONTO->setAlineacion(1);
    // The user cannot type the subtotal: Prepara puts it in, and it is the base for the advance,
    // its percentage and the authorisation shown.
    txtMONTO->setEnabled(false);
    g->addWidget(txtMONTO, fila, 1);
    auto* marcoAut = new controles::sFrame(QStringLiteral("AUTORIZACION SEGUN MONTO"), this);
    auto* ha = new QHBoxLayout(marcoAut);
    lblAUTORIZACION = ui::Etiqueta(this, QStringLiteral("lblAUTORIZACION"));
    lblAUTORIZACION->setStyleSheet(QStringLiteral("font-weight: bold;"));
    ha->addWidget(lblAUTORIZACION);
    g->addWidget(marcoAut, fila++, 2, 1, 3);
    raiz->addLayout(g);

    auto* pago = new controles::sFrame(QStringLiteral("Forma de Pago"), this, QStringLiteral("fraFormaPago"));
    auto* p = new QGridLayout(pago);
    // Index 0 holds the terms of the payment form chosen first and index 1 those of the remaining
    // balance. The percentage and amount exist once, for the advance.
    for (int i = 0; i < 2; ++i) {
        txtFormaPago[size_t(i)] =
            ui::CampoDeAncho(this, QStringLiteral("txtFormaPago(%1)").arg(i), sText::Catalogo, 60);
        txtFormaPago[size_t(i)]->setCatalogo(QStringLiteral("COM_FormaPago"));
        txtFormaPago[size_t(i)]->setAdoCampo(QStringLiteral("PAG_FormaPago"));
        txtFormaPago[size_t(i)]->setEditPermiteCero(false);
        txtDias[size_t(i)] = ui::CampoDeAncho(this, QStringLiteral("txtDias(%1)").arg(i), sText::Numero, 60);
        txtPeriodos[size_t(i)] = ui::CampoDeAncho(this, QStringLiteral("txtPeriodos(%1)").arg(i), sText::Numero, 60);
    }
    lblFormaPago0 = ui::Etiqueta(this, QStringLiteral("lblFormaPago0"));
    lblFormaPago1 = ui::Etiqueta(this, QStringLiteral("lblFormaPago1"));
    txtFormaPago[0]->setLabel(lblFormaPago0);
    txtFormaPago[1]->setLabel(lblFormaPago1);
    txtPorc = ui::CampoDeAncho(this, QStringLiteral("txtPorc"), sText::Numero, 70);
    txtImporte = ui::CampoDeAncho(this, QStringLiteral("txtImporte"), sText::Numero, 110);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Forma de Pago")), 0, 0);
    p->addWidget(txtFormaPago[0], 0, 1);
    p->addWidget(lblFormaPago0, 0, 2, 1, 3);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Porcentaje")), 1, 0);
    p->addWidget(txtPorc, 1, 1);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Importe")), 1, 2);
    p->addWidget(txtImporte, 1, 3);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Días de Crédito")), 2, 0);
    p->addWidget(txtDias[0], 2, 1);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Periodos")), 2, 2);
    p->addWidget(txtPeriodos[0], 2, 3);
    fraSaldoRestante = new controles::sFrame(QStringLiteral("Saldo Restante"), pago, QStringLiteral("fraSaldoRestante"));
    auto* s = new QGridLayout(fraSaldoRestante);
    s->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Forma de Pago")), 0, 0);
    s->addWidget(txtFormaPago[1], 0, 1);
    s->addWidget(lblFormaPago1, 0, 2, 1, 3);
    s->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Días de Crédito")), 1, 0);
    s->addWidget(txtDias[1], 1, 1);
    s->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Periodos")), 1, 2);
    s->addWidget(txtPeriodos[1], 1, 3);
    p->addWidget(fraSaldoRestante, 3, 0, 1, 5);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Detalle")), 4, 0);
    txtDetalleFormaPago = ui::Campo(this, QStringLiteral("txtDetalleFormaPago"), sText::Texto);
    txtDetalleFormaPago->setMaxLength(250);
    p->addWidget(txtDetalleFormaPago, 4, 1, 1, 4);
    p->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Moneda")), 5, 0);
    txtMonedaFormaPago = ui::CampoDeAncho(this, QStringLiteral("txtMonedaFormaPago"), sText::Catalogo, 60);
    txtMonedaFormaPago->setCatalogo(QStringLiteral("GEN_TipoMoneda"));
    txtMonedaFormaPago->setAdoCampo(QStringLiteral("TIM_Clave"));
    lblMonedaFormaPago = ui::Etiqueta(this, QStringLiteral("lblMonedaFormaPago"));
    txtMonedaFormaPago->setLabel(lblMonedaFormaPago);
    p->addWidget(txtMonedaFormaPago, 5, 1);
    p->addWidget(lblMonedaFormaPago, 5, 2, 1, 3);
    raiz->addWidget(pago);

    auto* botones = new QHBoxLayout;
    chAplicar = new controles::sCheck(QString(), this, QStringLiteral("chAplicar"));
    // The user cannot tick it by hand: Acepta sets it, and Prepara and the cancel button clear it.
    chAplicar->setEnabled(false);
    botones->addWidget(chAplicar);
    botones->addStretch(1);
    btnACEPTAR = new sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnACEPTAR"));
    btnCANCELAR = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    btnCORREGIR = new sButton(QStringLiteral("Corregir"), this, QStringLiteral("btnCORREGIR"));
    for (auto* b : {btnACEPTAR, btnCANCELAR, btnCORREGIR}) botones->addWidget(b);
    raiz->addLayout(botones);
    // Tab follows the dialog from top to bottom: the advance before its days and periods, the
    // first form's lines before the balance's frame.
    const QList<QWidget*> orden{txtClavePROVEEDOR, txtMotivoASIGNACION, txtMONTO,   txtFormaPago[0], txtPorc,
                                txtImporte,        txtDias[0],          txtPeriodos[0], txtFormaPago[1], txtDias[1],
                                txtPeriodos[1],    txtDetalleFormaPago, txtMonedaFormaPago, chAplicar, btnACEPTAR,
                                btnCANCELAR,       btnCORREGIR};
    // Without this chain Qt would follow the order of creation, where txtDias(0) comes before
    // txtPorc. A field added to the dialog needs its place in the list as well.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);

    connect(txtClavePROVEEDOR, &sText::Validar, this, [](const QVariant& v, bool* cancelar) {
        if (NuloALargo(v) >= 1) return;
        Mensaje(textos::asignacion::kFaltaProveedor, Icono::Critico, textos::asignacion::kTituloError);
        *cancelar = true;
    });
    // The telephone is looked up once the field is left, not at each change, and only for a key
    // above zero.
    connect(txtClavePROVEEDOR, &sText::LostFocus, this, [this] {
        if (Entero(txtClavePROVEEDOR) > 0) MuestraTelefono();
    });
    // Blanks at the ends do not count: " ab " has two characters and is refused, "abc" passes.
    connect(txtMotivoASIGNACION, &sText::Validar, this, [](const QVariant& v, bool* cancelar) {
        if (v.toString().trimmed().size() >= 3) return;
        Mensaje(textos::asignacion::kFaltaMotivo, Icono::Critico, textos::asignacion::kTituloError);
        *cancelar = true;
    });
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value, because the handlers run long after the loop variable is
        // gone.
        connect(txtFormaPago[size_t(i)], &sText::Modificado, this, [this, i] { EligeFormaPago(i); });
        connect(txtDias[size_t(i)], &sText::Modificado, this, [this, i] { SiguienteTrasPlazo(i); });
        connect(txtPeriodos[size_t(i)], &sText::Modificado, this, [this, i] { SiguienteTrasPlazo(i); });
    }
    // The subtotal, the advance and its percentage: a figure past its column is refused where typed.
    const std::pair<sText*, QString> importes[] = {{txtMONTO, textos::kMontoAsignacionExcede},
                                                   {txtPorc, textos::kAnticipoAsignacionExcede},
                                                   {txtImporte, textos::kAnticipoAsignacionExcede}};
    // Field and message are captured as copies: the array they come from is local and ends with
    // Construye, while the handlers live as long as the dialog.
    for (const auto& [campo, mensaje] : importes)
        connect(campo, &sText::Validar, this, [campo, mensaje](const QVariant&, bool* cancelar) {
            if (ImporteCapturado(campo->TextoSinFormato())) return;
            Mensaje(mensaje, Icono::Critico, textos::asignacion::kTituloError);
            *cancelar = true;
        });
    connect(txtImporte, &sText::Modificado, this, [this] { CambiaImporte(); });
    connect(txtPorc, &sText::Modificado, this, [this] { CambiaPorcentaje(); });
    // The currency is skipped while it is locked, as it is for a payment form flagged
    // sinDefinicionDePago.
    connect(txtDetalleFormaPago, &sText::Modificado, this, [this] {
        if (txtMonedaFormaPago->isEnabled()) PonFoco(txtMonedaFormaPago);
    });
    // Only takes the user back to the reason; nothing typed is cleared and the dialog stays open.
    connect(btnCORREGIR, &sButton::clicked, this, [this] { PonFoco(txtMotivoASIGNACION); });
    connect(btnCANCELAR, &sButton::clicked, this, [this] {
        // Asigna reads the values after a cancel too, so the mark has to be off by then.
        chAplicar->setValue(false);
        reject();
    });
    connect(btnACEPTAR, &sButton::clicked, this, [this] { Acepta(); });
}

// Takes the payment section back to its starting point: all its fields empty and locked except the
// first payment form, on which the others depend.
void SolMaterial1::LimpiaFormaPago()
{
    for (sText* t : {txtFormaPago[0], txtFormaPago[1], txtPorc, txtImporte, txtDias[0], txtDias[1], txtPeriodos[0],
                     txtPeriodos[1], txtDetalleFormaPago, txtMonedaFormaPago})
        t->setText(QString());
    lblFormaPago0->setCaption(QString());
    lblFormaPago1->setCaption(QString());
    lblMonedaFormaPago->setCaption(QString());
    for (sText* t : {txtPorc, txtImporte, txtDias[0], txtDias[1], txtPeriodos[0], txtPeriodos[1], txtFormaPago[1],
                     txtDetalleFormaPago, txtMonedaFormaPago})
        t->setEnabled(false);
    txtFormaPago[0]->setEnabled(true);
    fraSaldoRestante->setEnabled(false);
    sinDefinicionDePago_ = false;
}

// Shows a stored payment scheme by its own flags, without asking the database again what the
// payment form permits.
void SolMaterial1::CargaFormaPago(const CuadroAsignacion& c)
{
    LimpiaFormaPago();
    // Has to follow LimpiaFormaPago, which sets this flag to false. It is kept even when no
    // payment form was chosen and the method ends at the next line.
    sinDefinicionDePago_ = c.sinDefinicionDePago;
    if (c.esquemas[0].forma == 0) return;
    txtFormaPago[0]->setText(c.esquemas[0].forma);
    if (c.porcentajeHabilitado) {
        txtPorc->setText(Cifra(c.porcentaje));
        // An amount that was never given shows as an empty box, which Valores reads back as unset;
        // a given zero stays a zero.
        txtImporte->setText(c.importe ? QVariant(Cifra(*c.importe)) : QVariant(QString()));
        txtPorc->setEnabled(true);
        txtImporte->setEnabled(true);
    }
    for (int i = 0; i < 2; ++i) {
        const EsquemaPago& e = c.esquemas[size_t(i)];
        // A scheme without days enabled keeps both its days and its periods empty and locked.
        if (!e.diasHabilitado) continue;
        txtDias[size_t(i)]->setText(e.dias);
        txtPeriodos[size_t(i)]->setText(e.periodos);
        txtDias[size_t(i)]->setEnabled(true);
        txtPeriodos[size_t(i)]->setEnabled(true);
    }
    txtDetalleFormaPago->setText(c.detalle);
    txtDetalleFormaPago->setEnabled(true);
    txtMonedaFormaPago->setText(Clave(c.moneda));
    txtMonedaFormaPago->setEnabled(true);
    if (c.segundaForma) {
        fraSaldoRestante->setEnabled(true);
        txtFormaPago[1]->setEnabled(true);
        txtFormaPago[1]->setText(Clave(c.esquemas[1].forma));
        // The balance may not repeat the first form: with form 3 chosen first, the list is
        // restricted by "PAG_FormaPago <> 3".
        txtFormaPago[1]->setCatRestriccion(QStringLiteral("PAG_FormaPago <> %1").arg(c.esquemas[0].forma));
    }
}

// Fills the dialog for one request before it is shown. The fields are set in an order that
// matters, because the telephone and the authorisation are worked out from what the fields hold.
void SolMaterial1::Prepara(const CuadroAsignacion& actual, int32_t folio, Moneda monto)
{
    folio_ = folio;
    chAplicar->setValue(false);
    CuadroAsignacion c = actual;
    // The caller's assignment is reused only if it was accepted for this same folio. One accepted
    // for folio 120 is dropped when 121 is opened, and the stored one is read instead.
    if (!(actual.aplicado && actual.folio == folio)) {
        c = CuadroAsignacion();
        bool hay = false;
        if (gConexion && !LeeCuadroAsignacion(*gConexion, folio, c, hay)) {
            ManejaErrorBD(gConexion);
            // After a failed read the dialog opens empty, so that nothing half read is shown as
            // the assignment.
            c = CuadroAsignacion();
        }
    }
    txtMotivoASIGNACION->setText(c.motivo);
    txtClavePROVEEDOR->setText(Clave(c.proveedor));
    // With no name in the assignment, the caption the label has after the key was set is kept.
    lblNombrePROVEEDOR->setCaption(c.nombreProveedor.isEmpty() ? lblNombrePROVEEDOR->Caption() : c.nombreProveedor);
    lblTelPROVEEDOR->setCaption(c.telefonoProveedor);
    // MuestraTelefono takes the key from the field, so this has to come after the key is set. A
    // telephone already in the assignment saves the query.
    if (c.proveedor > 0 && c.telefonoProveedor.isEmpty()) MuestraTelefono();
    // The subtotal comes from the caller, not from the assignment's own monto. It has to be in the
    // field before MuestraAutorizacion reads it.
    txtMONTO->setText(Cifra(monto));
    CargaFormaPago(c);
    MuestraAutorizacion();
}

// The values come back whichever way the dialog was closed, so the caller has to look at aplicado
// before using them. Closing with Esc leaves it false, as Prepara set it.
CuadroAsignacion SolMaterial1::Asigna(const CuadroAsignacion& actual, int32_t folio, Moneda monto)
{
    Prepara(actual, folio, monto);
    // Without a supplier the capture starts at that field; an assignment that has one starts on
    // the accept button.
    if (txtClavePROVEEDOR->text().trimmed().isEmpty()) PonFoco(txtClavePROVEEDOR);
    else PonFoco(btnACEPTAR);
    exec();
    return Valores();
}

// Reads the assignment back from the controls. Acepta also calls it for its completeness check,
// before the mark is set, so aplicado is still false there.
CuadroAsignacion SolMaterial1::Valores() const
{
    CuadroAsignacion c;
    c.aplicado = chAplicar->Value();
    c.folio = folio_;
    c.proveedor = Entero(txtClavePROVEEDOR);
    c.nombreProveedor = lblNombrePROVEEDOR->Caption();
    c.telefonoProveedor = lblTelPROVEEDOR->Caption();
    c.motivo = txtMotivoASIGNACION->text();
    c.monto = ImporteCampo(txtMONTO);
    for (int i = 0; i < 2; ++i) {
        EsquemaPago& e = c.esquemas[size_t(i)];
        e.forma = Entero(txtFormaPago[size_t(i)]);
        // The enabled state records that the payment form takes a term; CargaFormaPago needs it to
        // open the same fields again.
        e.diasHabilitado = txtDias[size_t(i)]->isEnabled();
        e.dias = Entero(txtDias[size_t(i)]);
        e.periodos = Entero(txtPeriodos[size_t(i)]);
    }
    c.segundaForma = txtFormaPago[1]->isEnabled();
    c.porcentajeHabilitado = txtPorc->isEnabled();
    c.porcentaje = ImporteCampo(txtPorc);
    // A blank box leaves the amount unset, since ImporteCampo alone could not tell a blank from a
    // zero.
    if (!txtImporte->TextoSinFormato().trimmed().isEmpty()) c.importe = ImporteCampo(txtImporte);
    c.detalle = txtDetalleFormaPago->text();
    c.moneda = Entero(txtMonedaFormaPago);
    c.sinDefinicionDePago = sinDefinicionDePago_;
    return c;
}

// Uses TextoAMoneda and not ImporteCampo, which gives zero for a figure that does not fit and
// would show the authorisation of a zero amount.
void SolMaterial1::MuestraAutorizacion()
{
    // The subtotal shown may lie past the column (the save refuses it): its body is read whole.
    lblAUTORIZACION->setCaption(AutorizacionSegunMonto(TextoAMoneda(txtMONTO->TextoSinFormato()).ADoble()));
}

void SolMaterial1::MuestraTelefono()
{
    // Cleared before the query, so that a failure or a missing supplier leaves a blank and not the
    // previous supplier's telephone.
    lblTelPROVEEDOR->setCaption(QString());
    if (!gConexion) return;
    const auto rs = gConexion->Ejecuta(QStringLiteral("SELECT PRO_Telefono FROM GEN_Proveedor WHERE PRO_Clave = ?"),
                                       {Entero(txtClavePROVEEDOR)});
    if (!rs) {
        ManejaErrorBD(gConexion);
        return;
    }
    if (!rs->EOF_()) lblTelPROVEEDOR->setCaption(NuloATexto(rs->Campo(0)).trimmed());
}

// Runs when payment form i changes: it empties and locks the fields that depend on it, reads the
// form's flags and opens just the fields they call for. If the flags cannot be read, the emptied
// fields stay locked.
void SolMaterial1::EligeFormaPago(int i)
{
    const int32_t forma = Entero(txtFormaPago[size_t(i)]);
    if (i == 0) txtDetalleFormaPago->setEnabled(forma > 0);
    if (forma == 0) (i == 0 ? lblFormaPago0 : lblFormaPago1)->setCaption(QString());
    auto vacia = [](std::initializer_list<sText*> campos) {
        for (sText* t : campos) {
            t->setText(QString());
            t->setEnabled(false);
        }
    };
    if (i == 1) {
        vacia({txtDias[1], txtPeriodos[1]});
    } else {
        // A new first form also discards the balance's form and terms, which were chosen against
        // the old one; a change of the second form leaves the first alone.
        vacia({txtPorc, txtImporte, txtDias[0], txtPeriodos[0], txtFormaPago[1], txtDias[1], txtPeriodos[1]});
        lblFormaPago1->setCaption(QString());
    }
    bool ok = false;
    const auto banderas = gConexion ? LeeFormaPago(*gConexion, forma, ok) : std::nullopt;
    // An empty result alone does not mean an error: ok separates a failed read from a key that has
    // no flags to give.
    if (gConexion && !ok) {
        ManejaErrorBD(gConexion);
        return;
    }
    if (!banderas) return;
    if (i == 0) {
        if (banderas->defineRestante) {
            fraSaldoRestante->setEnabled(true);
            txtFormaPago[1]->setEnabled(true);
            txtFormaPago[1]->setCatRestriccion(QStringLiteral("PAG_FormaPago <> %1").arg(forma));
        } else {
            fraSaldoRestante->setEnabled(false);
            txtFormaPago[1]->setCatRestriccion(QString());
            // A provisional focus: if the form takes a percentage or a term, the steps below move
            // it on to that field.
            PonFoco(txtDetalleFormaPago);
        }
        txtMonedaFormaPago->setEnabled(!banderas->sinDefinicionDePago);
        sinDefinicionDePago_ = banderas->sinDefinicionDePago;
    }
    if (banderas->porcentaje) {
        txtPorc->setEnabled(true);
        txtImporte->setEnabled(true);
        PonFoco(txtPorc);
        // The percentage goes before the term: a form with both flags ends here and its days and
        // periods stay locked.
        return;
    }
    if (banderas->plazo) {
        txtDias[size_t(i)]->setEnabled(true);
        txtPeriodos[size_t(i)]->setEnabled(true);
        // One period is proposed, so that usually only the days are left to type.
        txtPeriodos[size_t(i)]->setText(1);
        PonFoco(txtDias[size_t(i)]);
    }
}

// After the first form's terms comes the balance's form, if it is open; otherwise, and after the
// balance's own terms, the detail. The advance handlers call it with 0 because the advance belongs
// to the first form.
void SolMaterial1::SiguienteTrasPlazo(int i)
{
    if (i == 0 && txtFormaPago[1]->isEnabled()) PonFoco(txtFormaPago[1]);
    else PonFoco(txtDetalleFormaPago);
}

// Works out the percentage from the amount typed: an advance of 500 on a subtotal of 2000 gives
// 25.
void SolMaterial1::CambiaImporte()
{
    const QString texto = txtImporte->TextoSinFormato().trimmed();
    // An emptied amount leaves the percentage alone, so the box CambiaPorcentaje clears for an
    // amount that does not fit does not wipe the percentage typed.
    if (texto.isEmpty()) return;
    const Moneda importe = ImporteCampo(txtImporte);
    if (!(importe > Moneda())) {
        txtPorc->setText(0);
        return;
    }
    // The advance and its percentage share one base, the subtotal shown.
    const auto porcentaje = PorcentajeDeImporte(ImporteCampo(txtMONTO), importe);
    // When no percentage can be worked out, the box keeps what it had.
    if (!porcentaje) return;
    // A percentage past its column is no figure: the box is left empty rather than holding another.
    if (!ImporteCapturado(Cifra(*porcentaje))) {
        txtPorc->setText(QString());
        Mensaje(textos::kAnticipoAsignacionExcede, Icono::Critico, textos::asignacion::kTituloError);
        return;
    }
    // An equal figure ends the exchange between the two boxes: nothing is rewritten and the focus
    // stays where it is.
    if (*porcentaje == ImporteCampo(txtPorc)) return;
    txtPorc->setText(Cifra(*porcentaje));
    SiguienteTrasPlazo(0);
}

// The reverse of CambiaImporte: 25 percent of a subtotal of 2000 puts 500 in the amount. A
// percentage that is blank, zero or negative sets the amount to 0.
void SolMaterial1::CambiaPorcentaje()
{
    const Moneda porcentaje = ImporteCampo(txtPorc);
    if (!(porcentaje > Moneda())) {
        txtImporte->setText(0);
        return;
    }
    const std::optional<Moneda> importe = ImporteDePorcentaje(ImporteCampo(txtMONTO), porcentaje);
    // An advance past its column is no amount: the box is left empty rather than showing another.
    if (!importe || !ImporteCapturado(Cifra(*importe))) {
        txtImporte->setText(QString());
        Mensaje(textos::kAnticipoAsignacionExcede, Icono::Critico, textos::asignacion::kTituloError);
        return;
    }
    // The same stop as in CambiaImporte, so the two handlers do not keep answering each other.
    if (*importe == ImporteCampo(txtImporte)) return;
    txtImporte->setText(Cifra(*importe));
    SiguienteTrasPlazo(0);
}

// Each enabled field has to take its pending change first; the first one that refuses stops the
// acceptance and the dialog stays open. Locked fields are passed over, as the user could not
// correct them.
void SolMaterial1::Acepta()
{
    // A value still being typed counts as typed.
    for (sText* t : findChildren<sText*>())
        if (t->isEnabled() && !t->AceptaCambio()) return;
    // Checked after the pending changes are taken, so Valores reads the final figures. Incomplete
    // data leaves the dialog open and the mark unset.
    if (!DatosCompletos(Valores())) {
        Mensaje(solicitudes::textos::kDatosIncompletos, Icono::Informacion);
        return;
    }
    // Set before accept, which ends the exec in Asigna; Valores then reads the mark as aplicado.
    chAplicar->setValue(true);
    accept();
}

}  // namespace provexa::solicitudes
