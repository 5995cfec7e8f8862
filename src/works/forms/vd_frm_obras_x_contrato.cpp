/*
 * Runs the capture form for a public-works contract, from blank entry to saving, browsing and
 * cancelling. The optional cargado_ decides the mode: while it is empty the fields can be typed
 * and saved, and once CargaContrato sets it the saving and amount handlers return at once. A new
 * contract passes from Alta through the amount box, where SaleImporte turns Save on, to Guardar
 * for the field checks and GrabaContrato for the write. The handlers are wired to the fields' own
 * signals, so code that fills fields holds a ui::Silencio on silencio_ to keep them quiet. Type
 * and fund live twice, in txtDato and in a combo box, and the two must be kept in step.
 */
#include "works/forms/vd_frm_obras_x_contrato.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/reloj_arena.h"

namespace provexa::obras {

using controles::sLabel;
using controles::sText;
namespace d = dato_obra;

namespace {

const QString kAyudaFondoObra = QStringLiteral("Fondo de los Recursos asigandos a la Obra");

// An editable list that adds nothing typed to its items; `largo` caps what is typed.
QComboBox* ListaObra(QWidget* padre, const QString& nombre, int largo)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null until the combo box is editable, so this must come after setEditable.
    c->lineEdit()->setMaxLength(largo);
    return c;
}

}  // namespace

// The widgets must exist before Conecta wires them, and both must be done before Alta, which
// clears the fields and moves the focus.
VDfrmObrasXContrato::VDfrmObrasXContrato(QWidget* padre)
    : VDfrmObrasBase(QStringLiteral("VDfrmObrasXContrato"), textos_contrato::kTitulo, padre)
{
    Construye();
    Conecta();
    controles::MuestraAyuda(QString());
    CargarComboTipo();
    txtDato[d::kTipo]->clear();
    BARRA->setUpBAJA(false);
    Alta();
}

void VDfrmObrasXContrato::Construye()
{
    // The two list fields hold the values; their combo boxes are what the user works with.
    cboTipo = ListaObra(this, QStringLiteral("cboTipo"), 20);
    cboFondo = ListaObra(this, QStringLiteral("cboFondo"), 50);
    for (QComboBox* c : {cboTipo, cboFondo}) c->installEventFilter(this);
    ConstruyeCabecera(cboTipo, cboFondo);
    Banner(textos_contrato::kBannerAlta);
    ConstruyeCifras();
    ConstruyeBarra();
}

void VDfrmObrasXContrato::Conecta()
{
    connect(txtFolio, &sText::Modificado, this, &VDfrmObrasXContrato::SaleFolio);
    connect(txtDato[d::kContrato], &sText::Modificado, this, &VDfrmObrasXContrato::CambioNumero);
    // Control keys below 32, such as Backspace, pass untouched. From 32 up, a key that is not a
    // digit, point or comma is set to 0: 'a' (97) becomes 0, while '7' (55) stays.
    connect(txtDato[d::kImporte], &sText::KeyPress, this, [](int* tecla) {
        const QChar c(*tecla);
        if (*tecla >= 32 && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',')) *tecla = 0;
    });
    connect(txtDato[d::kImporte], &sText::GotFocus, this, &VDfrmObrasXContrato::EntraImporte);
    connect(txtDato[d::kImporte], &sText::LostFocus, this, &VDfrmObrasXContrato::SaleImporte);
    connect(txtDato[d::kFondo], &sText::GotFocus, this, &VDfrmObrasXContrato::CargarComboFondo);
    // Leaving one of the first four cost centre boxes refreshes the budget figures for a contract
    // being typed. A loaded contract already got its figures from CargaContrato.
    for (int i = 0; i < 4; ++i)
        connect(txtCCosto[size_t(i)], &sText::LostFocus, this, [this] {
            if (silencio_ == 0 && !cargado_) MuestraFiguras(FolioEnPantalla());
        });
    // What the user picks is copied to the field that LeeCaptura reads. The funds depend on the
    // type, so their list is read again on each change; CargarComboFondo takes the type from the
    // combo box itself.
    connect(cboTipo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (silencio_ > 0) return;
        txtDato[d::kTipo]->setText(t);
        CargarComboFondo();
    });
    connect(cboFondo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (silencio_ == 0) txtDato[d::kFondo]->setText(t);
    });
}

bool VDfrmObrasXContrato::eventFilter(QObject* o, QEvent* e)
{
    // The lists are read again as the user comes to them: types and funds added in their window
    // while this one is open are offered at once; what is typed stays.
    if ((o == cboTipo || o == cboFondo) && e->type() == QEvent::FocusIn) {
        // Taken before the reload, because filling the list clears the edit text.
        const QString actual = qobject_cast<QComboBox*>(o)->currentText();
        if (o == cboTipo) CargarComboTipo();
        else CargarComboFondo();
        // Putting the text back would otherwise fire currentTextChanged and, for the type, read
        // the funds once more.
        ui::Silencio s(silencio_);
        qobject_cast<QComboBox*>(o)->setEditText(actual);
    }
    if (o == cboFondo && e->type() == QEvent::FocusIn) controles::MuestraAyuda(kAyudaFondoObra);
    if ((o == cboFondo || o == cboTipo) && e->type() == QEvent::FocusOut) controles::MuestraAyuda(QString());
    if ((o == cboFondo || o == cboTipo) && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Enter moves to the next field and Escape to the previous one. Returning true keeps the
        // key from the combo box, which would handle it in its own way.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            focusNextPrevChild(tecla != Qt::Key_Escape);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void VDfrmObrasXContrato::HabilitaCaptura(bool si)
{
    HabilitaCabecera(si);
    cboTipo->setEnabled(si);
    cboFondo->setEnabled(si);
}

// Leaves the form blank and open for typing, undoing the read-only state that CargaContrato ends
// with. The combo boxes are emptied under silence, so their handlers neither write to txtDato nor
// read the funds.
void VDfrmObrasXContrato::LimpiaContrato()
{
    LimpiaCabecera();
    ui::Silencio s(silencio_);
    HabilitaCaptura(true);
    cboTipo->setCurrentIndex(-1);
    cboTipo->setEditText(QString());
    cboFondo->setCurrentIndex(-1);
    cboFondo->setEditText(QString());
    BARRA->setUpGUARDAR(false);
}

void VDfrmObrasXContrato::MuestraFolioSiguiente()
{
    // No value means the database call failed, which is reported and leaves the folio box as it
    // was. A folio of 0 or less is shown as blank, so 37 appears as 37 and 0 as an empty box.
    const std::optional<int32_t> folio = SiguienteFolioObra(*con_);
    if (!folio) {
        ManejaErrorBD(con_);
        return;
    }
    ui::Silencio s(silencio_);
    txtFolio->setText(*folio > 0 ? QVariant(*folio) : QVariant(QString()));
}

void VDfrmObrasXContrato::Alta()
{
    LimpiaContrato();
    MuestraFolioSiguiente();
    Banner(textos_contrato::kBannerAlta);
    // Save stays off until SaleImporte has accepted an amount.
    BARRA->setUpGUARDAR(false);
    txtDato[d::kContrato]->setFocus();
}

void VDfrmObrasXContrato::Otro()
{
    BARRA->setUpBAJA(false);
    Alta();
}

// A folio changed by the user tries to load that contract. Folios set by code come under silence
// and stop at the first line; a blank or non-positive folio is ignored.
void VDfrmObrasXContrato::SaleFolio()
{
    if (silencio_ > 0) return;
    const int32_t folio = FolioEnPantalla();
    if (folio <= 0) return;
    if (CargaContrato(folio, QString())) return;
    // A folio that does not exist starts a new contract under the next free folio.
    LimpiaContrato();
    Banner(textos_contrato::kBannerAlta + QLatin1Char(' '));
    txtDato[d::kContrato]->setFocus();
}

// The two searches fail differently. A typed number that matches nothing returns false and leaves
// the capture alone, since the user is still typing a new contract; a folio that matches nothing
// goes to Alta. A failed read also returns false before the screen is touched.
bool VDfrmObrasXContrato::CargaContrato(int32_t folio, const QString& numero)
{
    ui::RelojDeArena reloj;
    bool ok = false;
    const std::optional<DatosContrato> c = BuscaContrato(folio, numero, ok, true);
    if (!ok || (!c && !numero.trimmed().isEmpty())) return false;
    if (!c) {
        Alta();
        return false;
    }

    // LimpiaContrato takes its own Silencio inside this one. This outer one keeps the handlers
    // quiet for the rest of the load, after the inner one has ended.
    ui::Silencio s(silencio_);
    LimpiaContrato();
    MuestraCabecera(*c);
    cboTipo->setEditText(c->tipoInversion);
    cboFondo->setEditText(c->fondo);

    // Any status other than "B" counts as active, which allows cancelling and removes the banner.
    const bool activo = c->estatus != QLatin1String("B");
    BARRA->setUpBAJA(activo);
    BARRA->setUpCAMBIO(false);
    Banner(activo ? QString() : textos_contrato::kBannerBaja);

    cargado_ = c;
    if (!MuestraCifrasContrato(c->folio)) return false;

    BARRA->setUpGUARDAR(false);
    BARRA->setBtnDEFAULT(9);
    // Has to come after LimpiaContrato, which enables the same fields.
    HabilitaCaptura(false);
    return true;
}

// Stops the user on the way into the amount when nothing is available. With 0.00 or less in
// LblDisponible the focus goes back to the account, and with 1,500.00 the amount can be typed.
void VDfrmObrasXContrato::EntraImporte()
{
    controles::MuestraAyuda(QString());
    if (silencio_ > 0 || cargado_) return;
    if (TextoAMoneda(LblDisponible->text()) > Moneda()) return;
    // Moving the focus away makes the amount box lose it, which would run SaleImporte and show a
    // second message.
    ui::Silencio s(silencio_);
    Mensaje(textos_contrato::kSinDisponible, Icono::Informacion);
    txtDato[d::kCuenta1]->setFocus();
}

// Checks the amount on leaving the box and is the one place in this class that turns Save on. An
// amount that cannot be read as money and one refused against the available figure get the same
// message, and both send the user back to the account.
void VDfrmObrasXContrato::SaleImporte()
{
    if (silencio_ > 0 || cargado_) return;
    ui::Silencio s(silencio_);
    const Moneda disponible = TextoAMoneda(LblDisponible->text());
    const std::optional<Moneda> importe = ImporteObra(txtDato[d::kImporte]->TextoSinFormato());
    if (!importe || ChecaImporteContrato(disponible, *importe) != RechazoContrato::Ninguno) {
        BARRA->setUpGUARDAR(false);
        Mensaje(textos_contrato::kNoSuficiente, Icono::Informacion);
        txtDato[d::kCuenta1]->setFocus();
        return;
    }
    txtDato[d::kImporte]->setText(TextoCifra(*importe));
    // Past the money type the balance is left blank, never wrapped round.
    const std::optional<Moneda> saldo = Moneda::Resta(*importe, TextoAMoneda(LblEjercidoContrato->text()));
    // The balance is the amount less LblEjercidoContrato: 50,000.00 typed with 12,000.00 there
    // shows 38,000.00.
    lblComprometido->setText(saldo ? TextoCifra(*saldo) : QString());
    BARRA->setUpGUARDAR(true);
    BARRA->setBtnDEFAULT(10);
}

// Builds the contract from the screen without checking it. The callers must do the checks, because
// an unreadable amount comes back here as a zero Moneda.
DatosContrato VDfrmObrasXContrato::LeeCaptura() const
{
    const auto t = [this](int i) { return txtDato[size_t(i)]->TextoSinFormato().trimmed(); };
    const auto f = [this](int i) {
        // An empty box gives a null QDate instead of a conversion of blank text.
        return txtDato[size_t(i)]->text().trimmed().isEmpty() ? QDate() : txtDato[size_t(i)]->Text().toDate();
    };
    DatosContrato c;
    c.folio = FolioEnPantalla();
    c.contrato = t(d::kContrato);
    c.fecha = f(d::kFecha);
    c.oficioAutorizacion = t(d::kOficio);
    c.numeroObra = t(d::kNumeroObra);
    c.nombreObra = t(d::kNombreObra);
    c.inicioEjecucion = f(d::kInicio);
    c.finEjecucion = f(d::kFin);
    c.contratista = t(d::kContratista);
    c.programa = t(d::kPrograma);
    c.fondo = t(d::kFondo);
    c.origen = t(d::kOrigen);
    c.tipoInversion = t(d::kTipo);
    c.rfc = t(d::kRFC);
    c.cuenta = CuentaDeCajas(d::kCuenta1);
    c.ccosto = CCostoDeCajas(0);
    c.cuentaSupervision = CuentaDeCajas(d::kSupervision1);
    // Cost centre boxes 0 to 3 belong to the main account; those of the supervision account start
    // at 4.
    c.ccostoSupervision = CCostoDeCajas(4);
    // GrabaContrato refuses an amount that does not fit before anything is saved.
    c.importe = ImporteObra(t(d::kImporte)).value_or(Moneda());
    c.estatus = QStringLiteral("A");
    return c;
}

// Save does nothing on a loaded contract, which is read-only. The checks stop at the first problem
// and put the focus on it, so each press reports one thing.
void VDfrmObrasXContrato::Guardar()
{
    if (cargado_) return;
    std::array<QString, 15> textos;
    for (int i = 0; i < 15; ++i) textos[size_t(i)] = txtDato[size_t(i)]->TextoSinFormato();
    // Gives the index of the first missing field among the first 15, or a negative number when
    // none is missing.
    const int falta = CampoFaltanteContrato(textos);
    if (falta >= 0) {
        Mensaje(textos_contrato::kCapturarCampo, Icono::Informacion);
        if (falta == d::kFondo)
            cboFondo->setFocus();
        else
            txtDato[size_t(falta)]->setFocus();
        return;
    }
    const DatosContrato c = LeeCaptura();
    if (!PeriodoEjecucionCorrecto(c.inicioEjecucion, c.finEjecucion)) {
        Mensaje(textos_contrato::kFechasIncorrectas, Icono::Informacion);
        txtDato[d::kInicio]->setFocus();
        return;
    }
    GrabaContrato();
}

void VDfrmObrasXContrato::GrabaContrato()
{
    const DatosContrato c = LeeCaptura();
    // Tests the box itself, as LeeCaptura has already turned an unreadable amount into zero and
    // c.importe can no longer tell the two apart.
    if (!ImporteObra(txtDato[d::kImporte]->TextoSinFormato())) {
        Mensaje(textos_contrato::kNoSuficiente, Icono::Informacion);
        txtDato[d::kCuenta1]->setFocus();
        return;
    }
    ContextoSesion ctx;
    // Opened before the rules are built, since the default budget lookup below works on
    // ctx.contable. A presupuestado set on the form takes its place.
    ctx.AbreContable();
    ContratoObra reglas(*con_);
    reglas.presupuestado = presupuestado ? presupuestado : PresupuestadoContable(ctx.contable);
    reglas.hoy = hoy;
    ResultadoContrato r;
    {
        ui::RelojDeArena reloj;
        r = reglas.GrabaContrato(c, {LblPresupuestado->text(), LblEjercido->text(), lblComprometido->text()},
                                 lblCuenta->text());
    }
    if (!r.ok) {
        // Nothing was written: the capture stays as typed.
        if (r.rechazo == RechazoContrato::Ninguno) {
            ManejaErrorBD(con_);
        } else {
            Mensaje(TextoRechazoContrato(r.rechazo), Icono::Informacion);
            if (r.rechazo == RechazoContrato::NumeroUtilizado)
                txtDato[d::kContrato]->setFocus();
            else
                txtDato[d::kCuenta1]->setFocus();
            if (r.rechazo != RechazoContrato::NumeroUtilizado) MuestraFiguras(c.folio);
        }
        return;
    }
    if (r.folioCambiado) {
        // Writing the folio without silence would run SaleFolio and load the contract just saved.
        // This happens when the folio shown was not the one given, for instance 12 on screen and
        // 13 saved.
        ui::Silencio s(silencio_);
        txtFolio->setText(r.folio);
        Mensaje(textos_contrato::kGraboConFolio + QString::number(r.folio), Icono::Informacion, windowTitle());
    }
    Aviso(QStringLiteral("Contrato %1 guardado con el folio %2.").arg(c.contrato.trimmed()).arg(r.ok && r.folio ? r.folio : c.folio));
    BARRA->setBtnDEFAULT(9);
    LimpiaContrato();
    MuestraFolioSiguiente();
    txtFolio->setFocus();
    BARRA->setUpGUARDAR(false);
}

// CancelaContrato returns no result, so the form goes back to a blank capture however it ends,
// also when the user answers No.
void VDfrmObrasXContrato::Baja()
{
    CancelaContrato();
    LimpiaContrato();
    MuestraFolioSiguiente();
    txtFolio->setFocus();
}

void VDfrmObrasXContrato::CancelaContrato()
{
    // cargado_ is dereferenced below, so this test must stay ahead of the call. A visible
    // lblProceso also blocks the cancellation.
    if (lblProceso->isVisibleTo(this) || !cargado_) return;
    if (Pregunta(textos_contrato::kSeguroEliminar, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    ContratoObra reglas(*con_);
    reglas.presupuestado = presupuestado ? presupuestado : PresupuestadoContable(ctx.contable);
    reglas.hoy = hoy;
    ResultadoContrato r;
    {
        ui::RelojDeArena reloj;
        // Passes the contract as it was read, not what the boxes hold. Modificado is answered with
        // its own notice, the other refusals with their text, and a failure without a reason as a
        // database error.
        r = reglas.CancelaContrato(*cargado_, lblCuenta->text());
    }
    if (r.ok) {
        Banner(QString());
    } else if (r.rechazo == RechazoContrato::Modificado) {
        AvisaDocumentoModificado();
    } else if (r.rechazo != RechazoContrato::Ninguno) {
        Mensaje(TextoRechazoContrato(r.rechazo), Icono::Informacion);
    } else {
        ManejaErrorBD(con_);
    }
    txtFolio->setFocus();
}

void VDfrmObrasXContrato::Navega(int modo)
{
    QVariantList v{modo};
    // Modes 2 and 3 start from the folio on screen; the other modes send the mode alone.
    if (modo == 2 || modo == 3) v << FolioEnPantalla();
    const RecordsetRef rs = EjecutaSP(con_, true, QStringLiteral("COM_VD_BusquedaObra"), v);
    if (!rs || rs->EOF_()) return;
    const int32_t folio = NuloALargo(rs->Campo(QStringLiteral("OBR_Folio")));
    {
        // Silence keeps SaleFolio from loading the contract here, so it is loaded once, by the
        // call below.
        ui::Silencio s(silencio_);
        txtFolio->setText(folio);
    }
    CargaContrato(folio, QString());
}

namespace {

// Fills a list field and its combo box with the descriptions of the rows (the column given
// as their codes); both are cleared first.
void LlenaListaObra(const RecordsetRef& rs, sText* lista, QComboBox* combo, const QString& descripcion,
                    const QString& codigo)
{
    lista->LimpiaElementos();
    // Callers must hold a Silencio, because clearing and adding items fire currentTextChanged,
    // whose handlers write to txtDato.
    combo->clear();
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString desc = NuloATexto(rs->Campo(descripcion)).trimmed();
        lista->AgregaElemento(desc, QString(), rs->Campo(codigo));
        combo->addItem(desc);
    }
    // Qt selects the first item added to an empty combo box, so the selection is removed to leave
    // nothing chosen.
    combo->setCurrentIndex(-1);
}

}  // namespace

void VDfrmObrasXContrato::closeEvent(QCloseEvent* e)
{
    // A new contract typed and not saved is not dropped without asking.
    bool escrito = false;
    // These six fields decide whether something was typed. Dates, accounts, type or fund alone let
    // the window close without a question.
    for (int i : {d::kContrato, d::kOficio, d::kNumeroObra, d::kNombreObra, d::kContratista, d::kImporte})
        escrito = escrito || !txtDato[i]->text().trimmed().isEmpty();
    if (!cargado_ && escrito &&
        Pregunta(textos_contrato::kSalirSinGuardar, windowTitle(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) {
        e->ignore();
        return;
    }
    VDfrmObrasBase::closeEvent(e);
}

void VDfrmObrasXContrato::CargarComboTipo()
{
    // One table holds both lists: rows with TII_Renglon 0 are the types, and the other rows are
    // the funds of the type they name. If the read fails the old list stays.
    const RecordsetRef rs = EjecutaSP(con_, false,
                                      QStringLiteral("SELECT TII_Clave, TII_TipoDescripcion FROM COM_VD_TipoInversionFondo "
                                                     "WHERE TII_Renglon = 0 ORDER BY TII_Clave"));
    if (!rs) return;
    ui::Silencio s(silencio_);
    LlenaListaObra(rs, txtDato[d::kTipo], cboTipo, QStringLiteral("TII_TipoDescripcion"), QStringLiteral("TII_Clave"));
}

void VDfrmObrasXContrato::CargarComboFondo()
{
    const RecordsetRef rs = EjecutaSP(con_, false,
                                      QStringLiteral("SELECT TII_Renglon, TII_FondoDescripcion FROM COM_VD_TipoInversionFondo "
                                                     "WHERE TII_Renglon <> 0 AND TII_TipoDescripcion = ? ORDER BY TII_Renglon"),
                                      {ClaveObra(cboTipo->currentText().trimmed())});
    if (!rs) return;
    ui::Silencio s(silencio_);
    // Kept across the refill, so a fund already typed stays even when it is not among those of the
    // current type.
    const QString actual = cboFondo->currentText();
    LlenaListaObra(rs, txtDato[d::kFondo], cboFondo, QStringLiteral("TII_FondoDescripcion"), QStringLiteral("TII_Renglon"));
    cboFondo->setEditText(actual);
}

}  // namespace provexa::obras
