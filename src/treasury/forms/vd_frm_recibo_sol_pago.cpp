/*
 * Captures, shows, saves and cancels receipts whose budget lines hang from a header account of
 * three levels, on top of the common VentanaRecibo. Typed values enter through the signals wired
 * in Conecta, and CambioDato and CambioNivel check them and refresh the lines. A stored receipt
 * comes in through CargarRecibo and is kept in reciboCargado_, which saving, cancelling and
 * removing the exercised data draw on. Guarda takes a snapshot with LeePantalla, validates it and
 * either saves it or hands it to QuitaEjercido. While cargando_ is set, changes made by the code
 * itself are not treated as typing.
 */
#include "treasury/forms/vd_frm_recibo_sol_pago.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "accountinglink/polizas_bancos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "inventory/receipts/totales_entrada.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/ejercido_recibo.h"
#include "treasury/reportes/lineas_reportes.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/reloj_arena.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa::recibos {

using catalogos::ColumnaRejilla;
using catalogos::EncabezadoColumna;
using catalogos::TipoColumna;
using controles::sButton;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

// The configuration is read first because Construye shapes the grid by it, and the signals are
// connected once the widgets exist. Alta comes last, when the window is ready to be used.
VDfrmReciboSolPago::VDfrmReciboSolPago(QWidget* padre) : VentanaRecibo(padre)
{
    setObjectName(QStringLiteral("VDfrmReciboSolPago"));
    setWindowTitle(textos::kCaptionRecibo);
    cfg_ = ConfiguracionAnterior::DeEmpresa();
    Construye();
    Conecta();
    // Limits each level box to its configured width. A level with no width, or with 0, gets 32767,
    // Qt's own default limit: with widths 4 and 3 the boxes take 4, 3 and 32767 characters.
    for (int n = 0; n < 3; ++n)
        txtDato[size_t(datoant::kNivel1 + n)]->setMaxLength(
            n < int(cfg_.anchosCuenta.size()) && cfg_.anchosCuenta[size_t(n)] > 0 ? cfg_.anchosCuenta[size_t(n)] : 32767);
    LiberaFolios();
    Alta();
}

VDfrmReciboSolPago::~VDfrmReciboSolPago()
{
    // closeEvent sets liberado_, so a window that was closed does not release its folios twice;
    // one destroyed without closing releases them here.
    if (!liberado_) LiberaFolios();
    // The grid's view observes the lines' data, a member destroyed before the child widgets:
    // it goes first.
    delete FG;
    FG = nullptr;
}

// Lays out the window and builds the lines in three linked pieces: lineas_ holds the cells,
// eventos_ reacts to their edits and FG displays them. CreaCampos must come first, since the
// layouts place the fields it makes.
void VDfrmReciboSolPago::Construye()
{
    QVBoxLayout* raiz = CreaRaiz();

    CreaCampos();
    for (int i : {datoant::kNivel1, datoant::kNivel2, datoant::kNivel3}) {
        txtDato[size_t(i)]->setAlineacion(1);
        txtDato[size_t(i)]->setMaximumWidth(70);
    }

    auto* arriba = new QHBoxLayout;
    QGridLayout* g = RejillaEncabezado(1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 2);
    arriba->addLayout(g, 3);

    // Status and modes, the exercised data in their frame, the password box.
    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    auto* estados = new QHBoxLayout;
    CreaMarcas(estados, false);
    derecha->addLayout(estados);
    auto* ejercido = new sFrame(QString(), this, QStringLiteral("fraEjercido"));
    auto* ge = new QGridLayout(ejercido);
    ge->setContentsMargins(4, 2, 4, 2);
    ge->setVerticalSpacing(2);
    ge->addWidget(chkEjercer, 0, 0, 1, 2);
    ge->addWidget(Etiqueta(QStringLiteral("Poliza:")), 1, 0);
    ge->addWidget(txtDato[dato::kPoliza], 1, 1);
    ge->addWidget(Etiqueta(QStringLiteral("Tipo:")), 1, 2);
    ge->addWidget(txtDato[dato::kTipoPoliza], 1, 3);
    txtDato[dato::kTipoPoliza]->setMaximumWidth(40);
    txtDato[dato::kPoliza]->setMaximumWidth(100);
    txtDato[dato::kFechaEjercido]->setMaximumWidth(100);
    ge->addWidget(Etiqueta(QStringLiteral("Fecha ejercido:")), 2, 0);
    ge->addWidget(txtDato[dato::kFechaEjercido], 2, 1);
    lblTipo = Etiqueta(QString(), QStringLiteral("lblTipo"));
    ge->addWidget(lblTipo, 2, 2, 1, 3);
    ge->setColumnStretch(4, 1);
    derecha->addWidget(ejercido);
    derecha->addWidget(fraContrasena);
    derecha->addStretch();
    arriba->addLayout(derecha, 2);
    raiz->addLayout(arriba);

    // The budget control: the header account's levels, then the lines.
    auto* control = new sFrame(QStringLiteral("Control Presupuestal"), this, QStringLiteral("fraControl"));
    auto* vc = new QVBoxLayout(control);
    vc->setContentsMargins(4, 2, 4, 2);
    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Etiqueta(QStringLiteral("Cuenta:")));
    for (int i : {datoant::kNivel1, datoant::kNivel2, datoant::kNivel3}) cuenta->addWidget(txtDato[size_t(i)]);
    lblCuenta = Etiqueta(QString(), QStringLiteral("lblCuenta"));
    cuenta->addWidget(lblCuenta, 1);
    vc->addLayout(cuenta);
    std::vector<ColumnaRejilla> columnas;
    std::vector<EncabezadoColumna> encabezados;
    // The titles follow the order of the colant column indices, the same order in which
    // MuestraRecibo fills a row; a new column has to be added in both places.
    const struct {
        const char* titulo;
        int ancho;
    } cols[colant::kColumnas] = {{"U. R.", 615},       {"Prog", 615},    {"Dpto", 615},
                                 {"Partida", 720},     {"Asignado", 1500}, {"Ejercido", 1500},
                                 {"Comprometido", 1500}, {"Importe", 1500}, {"Saldo", 1605}};
    for (int c = 0; c < colant::kColumnas; ++c) {
        const bool oculta = cfg_.soloCuenta && c < colant::kPartida;
        // With soloCuenta the columns before kPartida are hidden but still exist, so the column
        // indices are the same in both configurations. Up to kPartida the cells take digits, and
        // after it numbers.
        columnas.push_back({oculta ? TipoColumna::Oculta : c <= colant::kPartida ? TipoColumna::Digitos : TipoColumna::Numero,
                            0, {}});
        encabezados.push_back({QString::fromLatin1(cols[c].titulo), cols[c].ancho});
    }
    lineas_ = std::make_unique<catalogos::RejillaDatos>(std::move(columnas));
    lineas_->PonEncabezados(std::move(encabezados));
    lineas_->PonRenglones(kRenglonesAnterior);
    // The window passes itself as the host of the lines: the handler asks it for the header
    // through EncabezadoLineas and reports back through the small methods at the end of the class.
    eventos_ = std::make_unique<RejillaLineasReciboAnterior>(*lineas_, static_cast<AnfitrionLineasAnterior&>(*this),
                                                             cfg_, &BusquedasLineas::DeSesion);
    // A plain pointer: the window keeps ownership of both objects, so eventos_ must live as long
    // as lineas_ can still raise events.
    lineas_->PonEventos(eventos_.get());
    FG = new catalogos::VistaRejilla(*lineas_, control);
    FG->setObjectName(QStringLiteral("FG"));
    FG->AplicaColumnas();
    vc->addWidget(FG, 1);
    auto* pie = new QHBoxLayout;
    lblCCosto = Etiqueta(QString(), QStringLiteral("lblCCosto"));
    pie->addWidget(lblCCosto, 1);
    pie->addWidget(Etiqueta(QStringLiteral("Total")));
    lblTOTAL = EtiquetaTotal();
    pie->addWidget(lblTOTAL);
    vc->addLayout(pie);
    raiz->addWidget(control, 1);
    CreaBarra(raiz);
}

void VDfrmReciboSolPago::Conecta()
{
    ConectaBarra();
    connect(txtDato[dato::kReferencia], &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == controles::kTeclaF9 || *tecla == controles::kTeclaF8) {
            // The key is copied before it is set to 0, which keeps the field from handling it as
            // well; TeclaReferencia needs the original value.
            const int t = *tecla;
            *tecla = 0;
            TeclaReferencia(t);
        }
    });
    // Every field gets the same three handlers, with its index captured by value: the change, the
    // key filter and the entry.
    for (int i = 0; i < dato::kCampos; ++i) {
        sText* campo = txtDato[size_t(i)];
        connect(campo, &sText::Modificado, this, [this, i] { CambioDato(i); });
        connect(campo, &sText::KeyPress, this, [campo, i](int* tecla) {
            *tecla = FiltraTeclaDatoRecibo(i, *tecla, campo->TextoSinFormato(), campo->maxLength(),
                                           campo->hasSelectedText(), campo->text().isEmpty());
        });
        connect(campo, &sText::GotFocus, this, [this, i] { EntraDato(i); });
    }
    ConectaEjercidoYModos();
    // Coming into the grid, the cursor is moved right to the key column if it stands before it, so
    // that typing starts in a usable cell. A locked receipt or an empty grid leaves the cursor
    // alone.
    connect(FG, &catalogos::VistaRejilla::GanoFoco, this, [this] {
        if (capturaHabilitada_ && lineas_->Renglones() > 0 && lineas_->Col() < cfg_.ColumnaClave())
            lineas_->PonCursor(lineas_->Fila(), cfg_.ColumnaClave());
    });
}

// Always three texts, blank ones included, so callers may index 0 to 2 without checking.
QStringList VDfrmReciboSolPago::Niveles() const
{
    return {txtDato[datoant::kNivel1]->text().trimmed(), txtDato[datoant::kNivel2]->text().trimmed(),
            txtDato[datoant::kNivel3]->text().trimmed()};
}

// A blank first level counts as not coupled, without asking EsCuentaAcoplada.
bool VDfrmReciboSolPago::AcopladaNivel1() const
{
    const QString nivel1 = txtDato[datoant::kNivel1]->text().trimmed();
    return !nivel1.isEmpty() && EsCuentaAcoplada(nivel1);
}

// Returns the window to an empty, editable receipt. It runs under cargando_ because clearing the
// fields would otherwise set off CambioDato, with its loading, focus moves and account lookups.
void VDfrmReciboSolPago::LimpiaPantalla()
{
    cargando_ = true;
    for (int i = dato::kReferencia; i <= datoant::kNivel3; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(true);
    }
    // The same single blank that CambioDato puts in a name left empty.
    txtDato[dato::kNombre]->setText(QStringLiteral(" "));
    chkEjercer->setChecked(false);
    for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(false);
    }
    for (sLabel* l : {lblCuenta, lblTOTAL, lblCCosto, lblTipo}) l->clear();
    {
        // The braces end the batch before the rest of the screen is reset. Going down to zero rows
        // first discards the old lines, which a plain resize to the same count would keep.
        catalogos::RejillaDatos::Lote lote(*lineas_);
        lineas_->PonRenglones(0);
        lineas_->PonRenglones(kRenglonesAnterior);
        lineas_->PonCursor(0, cfg_.ColumnaClave());
    }
    HabilitaCaptura(true);
    BARRA->setUpGUARDAR(true);
    BARRA->setUpBAJA(true);
    BARRA->setUpCAMBIO(false);
    MuestraEstatus(nullptr);
    modos_ = EstadoModos{};
    MuestraModos();
    Cancelando = CambioEjercido = ReciboNuevo = CuentaAcoplada = false;
    // Forgetting the loaded receipt matters to Guarda, which would otherwise take its stored
    // lines, and to QuitaEjercido, which does nothing without one.
    reciboCargado_.reset();
    cargando_ = false;
}

// Locks or unlocks the header fields and the lines together. The grid widget itself stays enabled
// and its columns are locked instead, so the lines of a stored receipt can still be gone through.
void VDfrmReciboSolPago::HabilitaCaptura(bool habilita)
{
    capturaHabilitada_ = habilita;
    for (int i = dato::kReferencia; i <= datoant::kNivel3; ++i) txtDato[size_t(i)]->setEnabled(habilita);
    FG->setEnabled(true);
    for (int c = 0; c < lineas_->Columnas(); ++c) lineas_->BloqueaColumna(c, !habilita);
}

void VDfrmReciboSolPago::EntraDato(int i)
{
    controles::MuestraAyuda(i == dato::kReferencia ? textos::kAyudaModos : QString());
    // The order of capture is watched for the fields up to the third level, and not while loading
    // or with a locked receipt.
    if (cargando_ || !capturaHabilitada_ || i > datoant::kNivel3) return;
    sText* anterior = i == 0 ? txtFolio : txtDato[size_t(i - 1)];
    if (i == datoant::kNivel2 || i == datoant::kNivel3) {
        // The budget line may start below this level: the cursor goes on to the grid.
        bool salta = false;
        if (cfg_.soloCuenta) {
            // Levels count from 1 here: with nivelLinea at 2, entering the second level box gives
            // 1 + 1 = 2 and the cursor jumps to the grid, as the lines carry the account from that
            // level on.
            salta = cfg_.nivelLinea == i - datoant::kNivel1 + 1;
        } else {
            CuentaAcoplada = AcopladaNivel1();
            // Outside soloCuenta, a first level that is filled but not coupled needs no further
            // header levels, so the second and third boxes are passed over.
            salta = !CuentaAcoplada && !txtDato[datoant::kNivel1]->text().trimmed().isEmpty();
        }
        if (salta) {
            lineas_->PonCursor(0, cfg_.ColumnaClave());
            FG->setFocus();
            return;
        }
    }
    CampoConValor(anterior);
}

// Reacts to a change made by the user. A field up to the third level is ignored while the one
// before it has no value; for field 0 the one before is the folio.
void VDfrmReciboSolPago::CambioDato(int i)
{
    if (cargando_) return;
    if (i <= datoant::kNivel3 && !CampoConValor(i == 0 ? txtFolio : txtDato[size_t(i - 1)])) return;
    sText* campo = txtDato[size_t(i)];
    switch (i) {
    case dato::kReferencia: {
        const int32_t referencia = int32_t(Val(campo->text()));
        // Typing a reference looks up its receipt, with 0 as the folio to say that the search is
        // by reference. isVisibleTo is used because it tells whether the label was hidden on
        // purpose, even if the window is not on screen.
        if (referencia != 0 && !lblActualizado->isVisibleTo(this)) CargarRecibo(0, referencia);
        break;
    }
    case dato::kNombre:
        if (campo->text().trimmed().isEmpty()) {
            campo->setText(QStringLiteral(" "));
            txtDato[dato::kBeneficiario]->setFocus();  // the field after the name
        }
        break;
    case datoant::kNivel1:
    case datoant::kNivel2:
    case datoant::kNivel3: CambioNivel(i - datoant::kNivel1); break;
    case dato::kTipoPoliza:
        if (campo->text().trimmed().isEmpty()) {
            // A blank voucher type falls back to "D"; otherwise its name is shown when the type is
            // known, and the label keeps its text when it is not.
            campo->setText(QStringLiteral("D"));
        } else if (const std::optional<QString> nombre = compras::seguimiento::NombreTipoPolizaVentana(
                       campo->text(), compras::seguimiento::ListaTiposPoliza::TipoPol)) {
            lblTipo->setCaption(*nombre);
        }
        break;
    case dato::kFechaEjercido: CompruebaPolizaEjercida(); break;
    default: break;
    }
}

// Completes the level typed, clears the ones below it and looks the whole account up by name. A
// change at level 0 clears levels 1 and 2, because they belonged to the former parent; a change at
// level 2 clears none.
void VDfrmReciboSolPago::CambioNivel(int nivel)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    lblCuenta->clear();
    // The writes to the boxes are bracketed by cargando_, since each one would otherwise come back
    // here through CambioDato.
    cargando_ = true;
    sText* caja = txtDato[size_t(datoant::kNivel1 + nivel)];
    const int ancho = nivel < int(cfg_.anchosCuenta.size()) ? cfg_.anchosCuenta[size_t(nivel)] : 0;
    if (!caja->text().trimmed().isEmpty() && ancho > 0) caja->setText(RellenaCeros(caja->text().trimmed(), ancho));
    for (int n = nivel + 1; n < 3; ++n) txtDato[size_t(datoant::kNivel1 + n)]->clear();
    cargando_ = false;
    const QStringList n = Niveles();
    QString crudo = n[0] + n[1] + n[2];
    const QString cuenta = crudo.trimmed().isEmpty() ? QString() : FormateaCuenta(ctx.contable, crudo);
    const QString nombre = cuenta.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, cuenta);
    // An account without a name is not accepted: the three levels are emptied and capture restarts
    // at the first. The lines are not revised in that case.
    if (nombre.isEmpty()) {
        cargando_ = true;
        for (int k : {datoant::kNivel1, datoant::kNivel2, datoant::kNivel3}) txtDato[size_t(k)]->clear();
        cargando_ = false;
        txtDato[datoant::kNivel1]->setFocus();
        return;
    }
    lblCuenta->setCaption(nombre);
    // The lines take the new header account.
    eventos_->RevisaLineas();
    FG->setEnabled(true);
    lineas_->PonCursor(0, cfg_.soloCuenta ? colant::kPartida : colant::kProg);
}

// After the typed folio has been loaded, a receipt with at least one negative amount has its
// exercise box disabled. Blank rows do not count as negative unless their text converts to less
// than the default amount.
void VDfrmReciboSolPago::SaleFolio()
{
    if (!CargaFolioTecleado()) return;
    bool negativa = false;
    for (int f = 0; f < lineas_->Renglones(); ++f)
        if (TextoAMoneda(lineas_->Celda(f, colant::kImporte)) < Moneda()) negativa = true;
    chkEjercer->setEnabled(!negativa);
}

// Searches by folio or by reference, the one not used being 0. The modes and the coupled flag are
// reset beforehand so that nothing of the previous receipt colours the new one.
bool VDfrmReciboSolPago::CargarRecibo(int32_t folio, int32_t referencia)
{
    PreparaCarga();
    CuentaAcoplada = false;
    modos_ = EstadoModos{};
    MuestraModos();
    bool ok = false;
    std::optional<Recibo> r;
    {
        // The block ends the wait pointer as soon as the reading is over, before MuestraLeido
        // deals with the outcome.
        ui::RelojDeArena reloj;
        r = CargaReciboAnterior(*con_, folio, referencia, ok);
    }
    return MuestraLeido(ok, r, referencia != 0);
}

// Puts a stored receipt on screen and leaves it locked. The whole filling runs under cargando_,
// because the reference alone would otherwise start another load through CambioDato.
void VDfrmReciboSolPago::MuestraRecibo(const Recibo& r)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    cargando_ = true;
    txtDato[dato::kReferencia]->setText(r.referencia != 0 ? QString::number(r.referencia) : QString());
    txtDato[dato::kUnidadResp]->setText(r.unidadResp);
    txtDato[dato::kConcepto]->setText(r.concepto);
    txtDato[dato::kNombre]->setText(r.nombre);
    txtDato[dato::kBeneficiario]->setText(r.beneficiario);
    const QStringList niveles = NivelesDeCuentaAnterior(r.cuenta, cfg_.anchosCuenta);
    for (int n = 0; n < 3; ++n) txtDato[size_t(datoant::kNivel1 + n)]->setText(niveles[n]);
    txtDato[dato::kFecha]->setText(r.fecha);
    MuestraEjercidoYEstatus(r);
    // The name is looked up only for an account that reaches the third level with a value above
    // zero; a shorter one is shown without it.
    if (Val(niveles[2]) > 0) {
        QString crudo = niveles.join(QString());
        const QString cuenta = FormateaCuenta(ctx.contable, crudo);
        lblCuenta->setCaption(cuenta.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, cuenta));
    }
    // Read from the box and not from the receipt, so it has to come after MuestraEjercidoYEstatus.
    sText* tipo = txtDato[dato::kTipoPoliza];
    if (tipo->text().trimmed().isEmpty())
        tipo->setText(QStringLiteral("D"));
    else if (const auto nombre =
                 compras::seguimiento::NombreTipoPoliza(ctx.contable, tipo->text(), compras::seguimiento::ListaTiposPoliza::TipoPol))
        lblTipo->setCaption(*nombre);

    // The lines as stored, their key cells from the stored keys.
    {
        catalogos::RejillaDatos::Lote lote(*lineas_);
        lineas_->PonRenglones(0);
        // At least the usual number of rows, and more when the receipt has more lines, so no
        // stored line is left without a row.
        lineas_->PonRenglones(std::max(kRenglonesAnterior, int(r.lineas.size())));
        for (int f = 0; f < int(r.lineas.size()); ++f) {
            const LineaRecibo& l = r.lineas[size_t(f)];
            const QString celdas[] = {l.ur,
                                      l.prog,
                                      l.dpto,
                                      l.partida,
                                      TextoCifra(l.asignado),
                                      TextoCifra(l.ejercido),
                                      TextoCifra(l.comprometido),
                                      TextoCifra(l.importe),
                                      TextoCifra(l.saldo)};
            for (int c = 0; c < colant::kColumnas; ++c) lineas_->PonCelda(f, c, celdas[c]);
        }
        lineas_->PonCursor(0, cfg_.ColumnaClave());
    }
    // Summed from the stored amounts, exactly; past the money type the total is blank and told.
    const std::optional<Moneda> total = SumaExacta(r.lineas, [](const LineaRecibo& l) { return l.importe; });
    lblTOTAL->setCaption(total ? TextoTotalRecibo(*total) : QString());
    if (!total) Mensaje(reportes_tesoreria::kTotalesExcedidos, Icono::Informacion, windowTitle());
    CuentaAcoplada = AcopladaNivel1();
    HabilitaCaptura(false);
    // Kept as read: Guarda reuses its lines, version and status, so later changes on screen do not
    // alter what was stored.
    reciboCargado_ = r;
    cargando_ = false;
}

// Needs a loaded receipt, because reciboCargado_ is dereferenced here.
ResultadoCancelacion VDfrmReciboSolPago::CancelaCargado()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    return CancelaRecibo(ctx.contable, *con_, *reciboCargado_, true);
}

// Gathers the screen into one plain structure so that validation and saving work on the same
// values. The coupled flag is copied as it stands; Guarda works it out again and corrects the copy
// before validating.
PantallaAnterior VDfrmReciboSolPago::LeePantalla() const
{
    PantallaAnterior p;
    p.folio = txtFolio->TextoSinFormato().trimmed();
    p.referencia = txtDato[dato::kReferencia]->text().trimmed();
    p.unidadResp = txtDato[dato::kUnidadResp]->text();
    p.concepto = txtDato[dato::kConcepto]->text();
    p.nombre = txtDato[dato::kNombre]->text();
    p.beneficiario = txtDato[dato::kBeneficiario]->text();
    p.fecha = FechaDe(dato::kFecha);
    p.niveles = Niveles();
    p.saldoEjercido = chkEjercer->isChecked();
    p.poliza = txtDato[dato::kPoliza]->TextoSinFormato().trimmed();
    p.tipoPoliza = txtDato[dato::kTipoPoliza]->text().trimmed();
    p.fechaEjercido = FechaDe(dato::kFechaEjercido);
    p.renglones = eventos_->Renglones();
    p.acoplada = CuentaAcoplada;
    p.modos = modos_;
    return p;
}

// Translates the place a validation points to into a widget; Ninguno leaves the focus where it is.
void VDfrmReciboSolPago::PonFoco(FocoAnterior foco)
{
    switch (foco) {
    case FocoAnterior::Fecha: txtDato[dato::kFecha]->setFocus(); break;
    case FocoAnterior::Lineas: FG->setFocus(); break;
    case FocoAnterior::Ejercer: chkEjercer->setFocus(); break;
    case FocoAnterior::Poliza: txtDato[dato::kPoliza]->setFocus(); break;
    case FocoAnterior::TipoPoliza: txtDato[dato::kTipoPoliza]->setFocus(); break;
    case FocoAnterior::FechaEjercido: txtDato[dato::kFechaEjercido]->setFocus(); break;
    case FocoAnterior::Ninguno: break;
    }
}

// Saves in stages, and any of them can stop it: the date, the permission for negative amounts, the
// rule about stored receipts and the full validation. The date goes first so that nobody is asked
// to authorise a receipt that would be refused for its date.
void VDfrmReciboSolPago::Guarda()
{
    PantallaAnterior p = LeePantalla();
    const ChequeoAnterior fecha = ValidaFechaAnterior(p);
    if (!fecha.ok) {
        for (const QString& m : fecha.mensajes) Mensaje(m, Icono::Informacion, windowTitle());
        PonFoco(fecha.foco);
        return;
    }
    bool negativaAutorizada = false;
    for (const QStringList& renglon : p.renglones) {
        // The question is asked once per save, at the first negative line: with amounts 100, -50
        // and -20 it comes at -50 and the loop ends there. Answering no, having no
        // PideAutorizacion set or not being authorised returns to the grid without saving.
        if (TextoAMoneda(renglon.value(colant::kImporte)) >= Moneda()) continue;
        if (Pregunta(textos::kNegativo, windowTitle(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si ||
            !PideAutorizacion || !PideAutorizacion(txtFolio->TextoSinFormato().trimmed())) {
            FG->setFocus();
            return;
        }
        negativaAutorizada = true;
        break;
    }
    LiberaFolios();
    // A stored receipt is saved again only to exercise a committed one, or in CAMBIO.
    if (NoSeGuardaElMostrado(FolioEnPantalla(), p.fechaEjercido.isValid())) return;
    const bool comprometido = lblComprometido->isVisibleTo(this);
    CuentaAcoplada = AcopladaNivel1();
    p.acoplada = CuentaAcoplada;
    const ChequeoAnterior c = ValidaReciboAnterior(cfg_, p);
    if (!c.ok) {
        for (const QString& m : c.mensajes) Mensaje(m, Icono::Informacion, windowTitle());
        PonFoco(c.foco);
        return;
    }
    // With this flag the save means a change to the exercised data of the loaded receipt, so it
    // goes another way and no receipt is built from the screen.
    if (CambioEjercido) {
        QuitaEjercido(p);
        return;
    }
    ContextoSesion ctx;
    ctx.AbreContable();
    Recibo r = ReciboDePantallaAnterior(cfg_, BusquedasLineas::DeSesion(ctx), p);
    r.negativaAutorizada = negativaAutorizada;
    OpcionesGuardado o;
    // A committed receipt on screen is updated; otherwise the save creates a new one.
    o.nuevo = !comprometido;
    if (!o.nuevo && reciboCargado_) {
        // The stored lines stay as they are; their ledger rows take the stored keys.
        r.lineas = reciboCargado_->lineas;
        r.version = reciboCargado_->version;
        r.estatus = reciboCargado_->estatus;
    }
    o.anterior = modos_.modoAnterior;
    o.saldosIniciales = modos_.modoSaldosIniciales;
    TerminaGuardado(GuardaReciboAnterior(ctx, *con_, r, CuentaAcoplada, o), r.folio, textos::kNoExistePresupuesto);
}

// Compares two voucher triples, number, type and date: the one kept in the members and the one now
// on screen. Without a loaded receipt there is nothing to act on.
void VDfrmReciboSolPago::QuitaEjercido(const PantallaAnterior& p)
{
    if (!reciboCargado_) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    const ResultadoQuitaEjercido q = QuitaEjercidoRecibo(
        ctx, *con_, *reciboCargado_, {PolizaAnterior, TipoPolAnterior, FechaEjercidoAnterior},
        {int32_t(Val(p.poliza)), p.tipoPoliza, p.fechaEjercido}, QString(), true);
    if (q.mensaje) Mensaje(*q.mensaje, Icono::Informacion, windowTitle());
    // The general failure report is for a failure that brings no message of its own and is not
    // simply a lack of change; it leaves the screen as it is. In the other cases the window goes
    // on to a new receipt.
    if (!q.ok && !q.mensaje && !q.sinCambio) {
        ReportaFalla(q.modificado);
        return;
    }
    Alta();
}

// Turns F9 and F8 into events for the modes; other keys are ignored, so the method can be called
// with whatever was pressed.
void VDfrmReciboSolPago::TeclaReferencia(int tecla)
{
    EventoModos evento;
    if (tecla == controles::kTeclaF9)
        evento.tipo = TipoEventoModos::F9;
    else if (tecla == controles::kTeclaF8)
        evento.tipo = TipoEventoModos::F8;
    else
        return;
    AplicaModos(evento);
}

// The flag tells the destructor that the folios have been released, and also covers a window
// closed more than once.
void VDfrmReciboSolPago::closeEvent(QCloseEvent* e)
{
    if (!liberado_) {
        LiberaFolios();
        liberado_ = true;
    }
    QWidget::closeEvent(e);
}

// Header data the line handler works with. The month runs from 1 to 12, and 0 stands for a date
// that is not valid: 15 March gives 3, an empty date 0.
EncabezadoLineasAnterior VDfrmReciboSolPago::EncabezadoLineas() const
{
    const QDate fecha = FechaDe(dato::kFecha);
    return {Niveles(), CuentaAcoplada, fecha.isValid() ? fecha.month() : 0};
}

// This and the two methods below are the replies of the line handler to its host: they touch the
// labels and the focus, and leave the lines' data alone.
void VDfrmReciboSolPago::MuestraNombreLinea(const QString& nombre) { lblCCosto->setCaption(nombre); }

void VDfrmReciboSolPago::MuestraTotalLineas(const QString& total) { lblTOTAL->setCaption(total); }

void VDfrmReciboSolPago::FocoLineas() { FG->setFocus(); }

}  // namespace provexa::recibos
