/*
 * Runs a requisition window by keeping three things in step: the header the user sees (enc), the
 * grid of lines and the record in Documento. Inicia comes first, since it prepares Documento and
 * builds the grid from the design; Activacion then looks up the last document once and sees to the
 * folio. CargaDocumento copies a found record into header and grid, while a changed directorate or
 * department empties the lines in both grid and record. The flags in estado give the status and
 * limit what may be processed. The window learns of it all through Cambio, PideFoco and
 * PideCierre.
 */
#include "inventory/requisitions/controlador_requisicion.h"

#include "accountinglink/enlace_contable.h"
#include "core/clave_supervisor.h"
#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "inventory/requisitions/presupuesto_requisicion.h"
#include "inventory/requisitions/guardado_requisicion.h"
#include "inventory/requisitions/barra_requisicion.h"
#include "core/sesion.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/valores.h"
#include "inventory/documento_stock/estado_documento_stock.h"
#include "inventory/movements/catalogos_movimientos.h"
#include "inventory/receipts/orden_entrada.h"
#include "inventory/receipts/totales_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

using ui::BotonBarra;

namespace {

// One grid column for each design column, in the same order and with the hidden ones included, so
// an index such as diseno.colCosto means the same column in the design and in the grid.
std::vector<catalogos::ColumnaRejilla> ColumnasDe(const DisenoRejilla& d)
{
    std::vector<catalogos::ColumnaRejilla> c;
    for (const ColumnaRequisicion& col : d.columnas) {
        catalogos::ColumnaRejilla r;
        r.tipo = col.oculta ? catalogos::TipoColumna::Oculta : catalogos::TipoColumna::Texto;
        r.maxCaracteres = col.maxLargo;
        c.push_back(r);
    }
    return c;
}

// Width of the first account level, to which the major account is padded. It reads a session-wide
// list, and an empty list gives 0 instead of an access to a missing first element.
int AnchoPrimerNivel() { return gLongitudesCuenta.empty() ? 0 : gLongitudesCuenta.front(); }

// Built on the first call and kept until the program ends, so the reference handed to the base
// class stays valid for as long as a controller lives.
const stock::TipoDocumentoStock& TipoRequisicion()
{
    static const stock::TipoDocumentoStock t = [] {
        stock::TipoDocumentoStock r;
        r.tablas = TablasRequisicion();
        r.columnaFecha = QStringLiteral("CRQ_Fecha");
        r.columnaEstatus = QStringLiteral("CRQ_Estatus");
        r.descriptor = &DescriptorRequisicion;
        r.titulo = textos::kTituloRequisicion;
        r.moduloBitacora = modulo_bitacora::kRequisicion;
        r.bitacoraBaja = textos::kBitacoraBajaRq;
        return r;
    }();
    return t;
}

}  // namespace

// The shared stock code knows the requisition's destination as Origen, the same pairing Encabezado
// uses. Requisicion has no field in this window and falls through to Ninguno.
FocoRequisicion FocoDeStock(stock::FocoStock foco)
{
    switch (foco) {
    case stock::FocoStock::Folio: return FocoRequisicion::Folio;
    case stock::FocoStock::Fecha: return FocoRequisicion::Fecha;
    case stock::FocoStock::Tipo: return FocoRequisicion::TipoMovimiento;
    case stock::FocoStock::Origen: return FocoRequisicion::Destino;
    case stock::FocoStock::Almacen: return FocoRequisicion::Almacen;
    case stock::FocoStock::Rejilla: return FocoRequisicion::Rejilla;
    case stock::FocoStock::Barra: return FocoRequisicion::Barra;
    case stock::FocoStock::Requisicion: break;
    }
    return FocoRequisicion::Ninguno;
}

// The base is initialised before config whatever the written order, so configuracion is still
// whole when its company and user are read; only afterwards is it moved into config. The grid made
// here comes from the design as it stands at construction, and Inicia replaces it.
ControladorRequisicion::ControladorRequisicion(ConexionRef con, ConfiguracionRequisicion configuracion, QObject* padre)
    : ControlMovimientoStock(std::move(con), configuracion.empresa, configuracion.usuario, TipoRequisicion(), padre),
      config(std::move(configuracion))
{
    connect(this, &ControlDocumentoStock::Mostrar, this, &ControladorRequisicion::Cambio);
    connect(this, &ControlDocumentoStock::Foco, this, [this](stock::FocoStock f) { emit PideFoco(FocoDeStock(f)); });
    PreparaRejilla();
}

ControladorRequisicion::~ControladorRequisicion() = default;

QString ControladorRequisicion::Titulo() { return textos::kTituloRequisicion; }

// A new grid object takes the place of the previous one, so locks and colours put on that one are
// lost. What RejillaLista sets has to be applied after the last call of this method.
void ControladorRequisicion::PreparaRejilla()
{
    rejilla_ = std::make_unique<catalogos::RejillaDatos>(ColumnasDe(diseno));
    std::vector<catalogos::EncabezadoColumna> titulos;
    for (const ColumnaRequisicion& c : diseno.columnas) titulos.push_back({c.titulo, c.ancho});
    for (size_t i = 0; i < diseno.columnas.size(); ++i)
        if (diseno.columnas[i].soloLectura) rejilla_->BloqueaColumna(int(i), true);
    // Both variants start with one empty line to type in: row 1 under the titles here, row 0 in
    // the standard grid, whose titles are kept apart from its rows.
    if (config.Extendida()) {
        // The extended grid's first row holds the titles; the lines follow it.
        rejilla_->PonRenglones(2);
        for (size_t i = 0; i < diseno.columnas.size(); ++i) rejilla_->PonCelda(0, int(i), diseno.columnas[i].titulo);
    } else {
        rejilla_->PonEncabezados(std::move(titulos));
        rejilla_->PonRenglones(1);
    }
}

// Falla means that Documento could not be prepared and no grid was designed. SinContabilidad still
// leaves a usable design, only drawn as if the company had no accounting link.
ControladorRequisicion::Carga ControladorRequisicion::Inicia(const ContextoSesion& ctx, int anchoRejilla)
{
    if (!PreparaDocumento(Documento, con_)) return Carga::Falla;
    enc.fecha = QDate::currentDate();
    Carga r = Carga::Lista;
    // Only this copy loses the link when the accounting connection is not open. config keeps its
    // own value, so Activacion still reads the account mask and asks to close if it comes back
    // empty.
    ConfiguracionRequisicion deRejilla = config;
    std::vector<int> anchosCuenta;
    if (config.enlaceContable) {
        if (!ctx.contable || !ctx.contable->EstaAbierta()) {
            Mensaje(textos::kSinContabilidad, Icono::Critico, textos::kTituloError);
            deRejilla.enlaceContable = false;
            r = Carga::SinContabilidad;
        } else {
            anchosCCosto = AnchosDeMascara(LeeMascaraContable(ctx.contable, kTipoCCosto));
            anchosCuenta = AnchosDeMascara(LeeMascaraContable(ctx.contable, kTipoCuenta));
            // One empty box for each level of the cost-centre mask: three widths give three boxes.
            // LimpiaPantalla and CargaDocumento take the number of boxes from this list.
            enc.cajasCCosto = QStringList(qsizetype(anchosCCosto.size()));
        }
    }
    diseno = DisenaRejilla(deRejilla, anchosCuenta, anchosCCosto, anchoRejilla);
    PreparaRejilla();
    return r;
}

// Can run many times in the life of the window. The account mask is read and the folio looked
// after on each run, the catalogue check and the search for the last document only while
// YaActivada is down. False means that the window has been asked to close.
bool ControladorRequisicion::Activacion(const ContextoSesion& ctx)
{
    if (config.enlaceContable) {
        const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
        if (mascara.isEmpty()) {
            Mensaje(textos::kSinContabilidad, Icono::Critico, textos::kTituloError);
            emit PideCierre();
            return false;
        }
        AnchosNivelCuenta = AnchosDeMascara(mascara);
    }
    if (!YaActivada) {
        // Raised before the catalogue check, so a failed check is not repeated by a further
        // activation; Descarga lowers it.
        YaActivada = true;
        CapturaCosto = ActualizaCosto = false;
        if (!oes::RevisaCatalogosMovimientos(con_)) {
            emit PideCierre();
            return false;
        }
        Documento.UltimoDocumento(CondicionUsuario(config.empresa, config.almacenUsuario), QStringLiteral("CRQ_Fecha"),
                                  QStringLiteral("FOR_Clave"));
    }
    // A header without a folio gets one reserved. If the reservation yields nothing, enc.folio
    // stays as it was and the activation goes on.
    if (ValorNumerico(enc.folio) == 0) {
        if (const auto f = ReservaFolioRequisicion(con_, config.empresa, 1)) enc.folio = QString::number(*f);
    } else if (!estado.mensajeALTA) {
        // A new requisition keeps the folio it holds; any other frees this workstation's.
        LiberaFolioRequisicion(con_, config.empresa);
    }
    // This can only switch the button off: one already disabled stays disabled even when
    // PuedeProcesar would allow it.
    estado.btnPROCESAR = estado.btnPROCESAR && PuedeProcesar();
    emit Cambio();
    return true;
}

// Three things are needed: a user who is not UsuarioComun, a loaded document, and a status that is
// neither "A" nor "B". A new requisition fails on the second, because Nueva lowers cargada_.
bool ControladorRequisicion::PuedeProcesar() const
{
    if (UsuarioComun || !cargada_) return false;
    const QString s = EstatusMostrado();
    return s != QLatin1String("A") && s != QLatin1String("B");
}

// The status is worked out from the flags on screen and not read from Documento. If both flags
// were up "A" would win; with neither the text is empty.
QString ControladorRequisicion::EstatusMostrado() const
{
    if (estado.mensajeACTUALIZADA) return QStringLiteral("A");
    if (estado.mensajeBAJA) return QStringLiteral("B");
    return {};
}

// The status passed on is that of this moment, so the flags in estado must be right before the
// call. CambiaTipoMovimiento clears the screen first for that reason.
void ControladorRequisicion::PasaEncabezadoADocumento()
{
    requisiciones::PasaEncabezadoADocumento(enc, EstatusMostrado(), config.empresa, Documento);
}

// Resets the record and the state but does not itself touch the header or the grid, so what was
// typed stays visible. SinDocumentos adds the clearing.
void ControladorRequisicion::Nueva()
{
    cargada_ = false;
    Documento.Restaura();
    Documento.EstableceDocumentoNuevo(true);
    HabilitaCaptura(true);
    estado.Nuevo();
    // Set after Nuevo so that it holds whatever Nuevo does with the buttons: nothing is loaded
    // that could be processed.
    estado.btnPROCESAR = false;
}

void ControladorRequisicion::SinDocumento()
{
    Nueva();
    emit Cambio();
}

// Goes further than SinDocumento by emptying the screen too. LimpiaPantalla does not clear the
// movement type or the folio, so those two remain.
void ControladorRequisicion::SinDocumentos()
{
    Nueva();
    LimpiaPantalla();
    estado.SinDocumentos();
    emit PideFoco(FocoRequisicion::TipoMovimiento);
    emit Cambio();
}

// Fills one member anew from enc on each call and returns a reference to it. A change made through
// that reference does not reach enc here, and the next call overwrites it; two results held at
// once are the same object. The destination travels as origen.
stock::EncabezadoStock& ControladorRequisicion::Encabezado()
{
    stock::EncabezadoStock& v = vistaEncabezado_;
    v.tipoES = enc.tipoES;
    v.folio = FolioEncabezado();
    v.fecha = enc.fecha;
    v.tipo = int(ValorNumerico(enc.tipoMovimiento));
    v.origen = int(ValorNumerico(enc.destino));
    v.almacen = AlmacenEncabezado();
    v.observaciones = enc.observaciones;
    v.nombreTipo = enc.descTipo;
    v.nombreOrigen = enc.descDestino;
    v.nombreAlmacen = enc.descAlmacen;
    return v;
}

void ControladorRequisicion::LiberaFolio() { LiberaFolioRequisicion(con_, config.empresa); }

void ControladorRequisicion::NuevoDescartado()
{
    // The proposed folio is not kept.
    Documento.Restaura();
    Documento.EstableceDocumentoNuevo(false);
    // With the folio empty, the next Activacion reserves one again.
    enc.folio.clear();
    estado.mensajeALTA = false;
}

bool ControladorRequisicion::RevisaBaja()
{
    // A cancelled requisition stays as it was cancelled: nothing is written or audited again.
    if (estado.mensajeBAJA) return false;
    // As any stock document: one dated before the process date is not cancelled without moving it.
    const QDate proceso = ctx_ ? ctx_->fecha : QDate();
    // The check needs both dates: without a context, or with an invalid date, the cancel goes
    // ahead. With a process date of the 15th, a requisition of the 10th raises the question and
    // one of the 15th passes.
    if (proceso.isValid() && enc.fecha.isValid() && proceso > enc.fecha) {
        if (Pregunta(entradas::textos::kFechaMinimaProceso, {}, Botones::SiNoCancelar, Icono::Pregunta) == Respuesta::Si)
            PideCambioFechaProceso();
        // False even after Si: the answer only asks for the change of process date, and the cancel
        // has to be started again.
        return false;
    }
    return true;
}

// The four placeholders take llaveCargada in the order in which LlaveCargada fills it, so the two
// must change together. With an empty key, as after Otro, nothing is reloaded.
void ControladorRequisicion::RecargaGuardado()
{
    // By the key it was loaded under: every unsaved change goes.
    if (llaveCargada.size() == 4)
        Documento.Buscar(CondicionSQL(
            QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CRQ_Folio = ? AND ALM_Clave = ?"), llaveCargada));
}

CondicionSQL ControladorRequisicion::DeEmpresaYFormato() const { return FiltroNavegacionRq(config.empresa, config.almacenUsuario); }

// llaveCargada decides only whether there is a key to give. The key itself is built by
// LlaveRequisicion from this controller, not copied from the loaded one.
QVariantList ControladorRequisicion::Llave() const
{
    return llaveCargada.isEmpty() ? QVariantList() : LlaveRequisicion(*this, DescriptorCabeceraRq());
}

// The log text reads no account: the handler's connection when one runs, none otherwise.
QString ControladorRequisicion::DatosBitacora() const { return DatosBITdeRQA(ctx_ ? ctx_->contable : ConexionRef(), *this); }

void ControladorRequisicion::Otro()
{
    // The window no longer shows the requisition it loaded: BAJA and CANCELAR have none to act on.
    llaveCargada.clear();
    estado.btnPROCESAR = !UsuarioComun;
    ControlDocumentoStock::Otro();
}

// Taken from Documento at load time, so the key remains that of the stored record while the user
// edits the header. Emptying the list first keeps it at four values, the size RecargaGuardado
// tests for.
void ControladorRequisicion::LlaveCargada()
{
    llaveCargada.clear();
    for (const char* c : {"EMP_Clave", "FOR_Clave", "CRQ_Folio", "ALM_Clave"})
        llaveCargada << Documento.Campo(QString::fromLatin1(c))->ValorActual;
}


// Writes one line into its row in stages: product, unit, amounts, account levels, budget item.
// Each failed read ends the work there, so the row keeps what was written before it. The
// destination in enc has to be loaded already, since the budget item may depend on it.
void ControladorRequisicion::LineaEnRejilla(const RenglonRq& l, int fila)
{
    catalogos::RejillaDatos& r = *rejilla_;
    const QString& codigo = l.codigo;
    // Such a line leaves its row blank, yet CargaDocumento still counts it in estado.renglones.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) return;
    r.PonCelda(fila, col_rq::kProducto, codigo);
    r.PonCelda(fila, col_rq::kDescripcion, l.descripcion);
    const RecordsetRef unidad =
        LeeConReintento(con_,
                        QStringLiteral("SELECT U.UNI_Descripcion FROM GEN_Producto P INNER JOIN GEN_Unidad U ON "
                                       "P.PRD_UnidadCompra = U.UNI_Clave WHERE P.PRD_Codigo = ?"),
                        {codigo});
    // A missing result stops the line before its amounts are written. A result without rows, as
    // when the inner join finds no unit for the product, only leaves the unit blank.
    if (!unidad) return;
    r.PonCelda(fila, col_rq::kUnidad, unidad->EOF_() ? QString() : NuloATexto(unidad->Campo(0)).trimmed());
    const Moneda cantidad = l.cantidad, costo = l.costo, importe = l.importe;
    // The extended grid shows fixed decimals: a quantity of 1234.5 as 1,234.500, and a cost of
    // 12.5 as 12.5000 when decimalesRedondeo is 4 and as 12.50 for any other setting. The standard
    // grid leaves the form of the number to TextoCeldaNumero.
    if (config.Extendida()) {
        r.PonCelda(fila, diseno.colCantidad, ImagenMoneda(cantidad, QStringLiteral("#,##0.000")));
        r.PonCelda(fila, diseno.colCosto,
                   ImagenMoneda(costo, config.decimalesRedondeo == 4 ? QStringLiteral("#,##0.0000")
                                                                               : QStringLiteral("#,##0.00")));
        r.PonCelda(fila, diseno.colImporte, ImagenMoneda(importe, QStringLiteral("#,##0.00")));
    } else {
        r.PonCelda(fila, diseno.colCantidad, TextoCeldaNumero(cantidad));
        r.PonCelda(fila, diseno.colCosto, TextoCeldaNumero(costo));
        r.PonCelda(fila, diseno.colImporte, TextoCeldaNumero(importe));
    }
    // The second test covers a grid drawn without account columns although config has the link on,
    // as Inicia does when accounting is not open.
    if (!config.enlaceContable || diseno.colPrimeraCuenta < 0) return;
    const QString& cuenta = l.cuenta;
    const QString& ccosto = l.ccosto;
    // Levels count from 1 and columns from 0: k = 2 puts level 3 two columns to the right of
    // colPrimeraCuenta.
    for (int k = 0; k < diseno.nivelesCuenta; ++k)
        r.PonCelda(fila, diseno.colPrimeraCuenta + k, ExtraeNivel(cuenta, k + 1, kTipoCuenta).trimmed());
    for (int k = 0; k < diseno.nivelesCCosto; ++k)
        r.PonCelda(fila, diseno.colPrimeraCCosto + k, ExtraeNivel(ccosto, k + 1, kTipoCCosto).trimmed());
    // An item already in the cell is kept, such as one that came with the account levels above;
    // only an empty cell is worked out from the product.
    if (diseno.colPartida < 0 || !r.Celda(fila, diseno.colPartida).trimmed().isEmpty()) return;
    // A first level of 5000 stops here and 5001 goes on. An empty or non-numeric cell reads as 0
    // and stops as well.
    if (config.Extendida() && r.Celda(fila, diseno.colPrimeraCuenta).trimmed().toInt() <= 5000) return;
    const RecordsetRef sli =
        LeeConReintento(con_, QStringLiteral("SELECT SLI_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {codigo});
    if (!sli) return;
    if (sli->EOF_()) {
        r.PonCelda(fila, diseno.colPartida, QString());
        return;
    }
    const QString alterna = PartidaAlternaDestino(con_, config.empresa, ValorNumerico(enc.destino)).trimmed();
    // The destination's alternate item goes before the product's own SLI_Clave, which serves when
    // there is no alternate.
    r.PonCelda(fila, diseno.colPartida, alterna.isEmpty() ? NuloATexto(sli->Campo(0)).trimmed() : alterna);
}

// Moves the record just found in Documento into the header and the grid. The order counts: the
// header comes first because the lines read the destination from it, the totals come after the
// lines, and the warehouse check at the end can undo the whole load.
void ControladorRequisicion::CargaDocumento()
{
    cargada_ = true;
    LlaveCargada();
    escribiendoRejilla = true;
    const DocumentoRequisicion d = RequisicionDeMotor(Documento, config.enlaceContable);
    enc.fecha = d.fecha;
    enc.folio = QString::number(d.folio);
    enc.tipoES = d.tipoES;
    // Makes the next EligeTipoES return at once and lower the flag. Otherwise the change of tipoES
    // made by this load would clear the movement type and the folio being shown.
    IgnorarEvento = true;
    enc.tipoMovimiento = QString::number(d.tipoMovimiento);
    enc.descTipo = Documento.Campo(QStringLiteral("TES_Clave"))->Descripcion;
    enc.destino = QString::number(d.destino);
    enc.descDestino = Documento.Campo(QStringLiteral("TOD_Clave"))->Descripcion;
    enc.almacen = QString::number(d.almacen);
    enc.descAlmacen = Documento.Campo(QStringLiteral("ALM_Clave"))->Descripcion;
    enc.observaciones = d.observaciones;
    enc.ordenCompra = QString::number(d.ordenCompra);
    enc.direccion = QString::number(d.direccion);
    // Limits the choice of department to the directorate loaded: for directorate 12 it reads
    // DYD_ClaveDire = 12 AND DYD_ClaveDepa <> 0. Department 0 is left out because that row stands
    // for the directorate itself, whose name is read with it just below.
    enc.restriccionDepartamento = QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa <> 0").arg(enc.direccion);
    enc.departamento = QString::number(d.departamento);
    enc.cuentaMayor = QString::number(d.cuentaMayor);
    // The area fields show their names beside their keys.
    for (auto [depa, nombre] : {std::pair{0, &enc.nombreDireccion}, std::pair{d.departamento, &enc.nombreDepartamento}})
        if (const auto n = NombreArea(con_, d.direccion, depa); n && *n) *nombre = **n;
    // The flags of the requisition's own movement type, not of whatever was typed before.
    LeeBanderas();
    const int lineas = int(d.lineas.size());
    if (config.enlaceContable) {
        // The header has a single cost centre, so it shows that of the first line; without lines
        // the boxes are filled from an empty text.
        const QString ccosto = lineas > 0 ? d.lineas.front().ccosto : QString();
        for (int k = 0; k < enc.cajasCCosto.size(); ++k)
            enc.cajasCCosto[k] = ExtraeNivel(ccosto, k + 1, kTipoCCosto).trimmed();
        primerNivelCuenta = RellenaCeros(enc.cuentaMayor.trimmed(), AnchoPrimerNivel());
    }
    enc.referencia = QString::number(d.referencia);
    // At least one row is kept for typing. Three lines need 4 rows in the extended grid and 3 in
    // the standard one; no lines need 2 and 1.
    rejilla_->PonRenglones(PrimeraFila() + std::max(lineas, 1));
    {
        // The inner braces end the batch before RecalculaTotales reads the grid.
        catalogos::RejillaDatos::Lote lote(*rejilla_);
        for (int p = 0; p < lineas; ++p) LineaEnRejilla(d.lineas[size_t(p)], PrimeraFila() + p);
    }
    // Must be set before the totals, because in the standard window RecalculaTotales takes its
    // limit from this text.
    estado.renglones = QString::number(lineas);
    RecalculaTotales();
    escribiendoRejilla = false;
    // When the user's warehouse check turns the document down, the load is taken back: screen
    // emptied, record reset, cargada_ lowered. The folio stays in the header, and the focus goes
    // there for another one.
    if (!ValidaAlmacenUsuario(d.almacen)) {
        LimpiaPantalla();
        cargada_ = false;
        Documento.Restaura();
        HabilitaTipoYFecha(true);
        emit PideFoco(FocoRequisicion::Folio);
    }
}

// Empties the screen but not Documento, and leaves tipoES, the movement type and the folio alone.
// CambiaTipoMovimiento relies on that to keep what was just chosen; a caller that wants the folio
// gone clears it itself.
void ControladorRequisicion::LimpiaPantalla()
{
    // A plain flag and not a counter: a caller that holds it up finds it down after this method,
    // so CargaDocumento lowers its own before calling.
    escribiendoRejilla = true;
    estado.mensajeBAJA = estado.mensajeACTUALIZADA = false;
    HabilitaCaptura(true);
    // The boxes are emptied but their number is kept, since it comes from the mask read in Inicia.
    const QStringList cajas(enc.cajasCCosto.size());
    enc.destino.clear();
    enc.descDestino.clear();
    enc.almacen.clear();
    enc.descAlmacen.clear();
    enc.observaciones.clear();
    enc.direccion.clear();
    enc.departamento.clear();
    enc.cuentaMayor.clear();
    enc.cajasCCosto = cajas;
    enc.referencia.clear();
    enc.ordenCompra.clear();
    enc.nombreDireccion.clear();
    enc.nombreDepartamento.clear();
    enc.nombreCuentas.clear();
    enc.fecha = QDate::currentDate();
    {
        catalogos::RejillaDatos::Lote lote(*rejilla_);
        // Starting at PrimeraFila spares the title row of the extended grid. The rows are blanked
        // and not removed.
        for (int f = PrimeraFila(); f < rejilla_->Renglones(); ++f)
            for (int c = 0; c < rejilla_->Columnas(); ++c) rejilla_->PonCelda(f, c, QString());
    }
    estado.renglones = QStringLiteral("0");
    estado.totales = {};
    rejilla_->PonCursor(PrimeraFila(), 0);
    escribiendoRejilla = false;
}

void ControladorRequisicion::HabilitaCaptura(bool habilita)
{
    estado.HabilitaCaptura(habilita);
    estado.departamentoHabilitado = habilita;
}

void ControladorRequisicion::HabilitaTipoYFecha(bool habilita) { estado.HabilitaTipoYFecha(habilita); }

// True means only that the number was acceptable and a search was made, not that a requisition was
// found.
bool ControladorRequisicion::ValidaFolio(const QString& tecleado)
{
    const int32_t folio = ValorNumerico(tecleado);
    if (folio < 1) {
        Mensaje(textos::kFolioRequerido, Icono::Critico, textos::kTituloError);
        return false;
    }
    BuscaFolio(folio);
    return true;
}

void ControladorRequisicion::BuscaFolio(int32_t folio)
{
    LimpiaPantalla();
    enc.folio = QString::number(folio);
    const std::optional<CondicionSQL> condicion = CondicionFolio(con_, config.empresa, folio, config.almacenUsuario);
    // Without a condition or a match, the emptied screen and the typed folio are announced from
    // here. After a successful search this method emits nothing itself.
    if (!condicion || !Documento.Buscar(*condicion)) emit Cambio();
}

void ControladorRequisicion::EligeTipoES(const QString& tipo)
{
    // Uses up the flag raised by CargaDocumento: one call is ignored and the following one counts
    // as the user's choice.
    if (IgnorarEvento) {
        IgnorarEvento = false;
        return;
    }
    enc.tipoMovimiento.clear();
    enc.descTipo.clear();
    enc.folio.clear();
    // Whatever is not "E" is taken as "S", empty text included.
    enc.tipoES = tipo == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("S");
    Documento.Campo(QStringLiteral("TES_Tipo"))->ValorActual = enc.tipoES;
    PasaEncabezadoADocumento();
    emit Cambio();
}

void ControladorRequisicion::ClaveAceptada(ClaveEncabezado campo, const QString& clave, const ResultadoClaveEncabezado& r)
{
    // The key is shown as the number it stands for, so "007" becomes "7".
    const QString texto = QString::number(ValorNumerico(clave));
    switch (campo) {
    case ClaveEncabezado::TipoMovimiento:
        enc.tipoMovimiento = texto;
        enc.descTipo = r.descripcion;
        enc.folio = QString::number(ValorNumerico(enc.folio));
        // When the result brings no flags, those already held stay in force.
        if (r.flags) {
            CapturaCosto = r.flags->capturaCosto;
            ActualizaCosto = r.flags->actualizaCosto;
        }
        break;
    case ClaveEncabezado::Destino:
        enc.destino = texto;
        enc.descDestino = r.descripcion;
        break;
    case ClaveEncabezado::Almacen:
        enc.almacen = texto;
        enc.descAlmacen = r.descripcion;
        break;
    }
    emit Cambio();
}

// Starts a new requisition under the movement type just chosen, keeping the folio. The screen is
// cleared before the header goes to Documento, which lowers the applied and cancelled flags and so
// passes on an empty status.
void ControladorRequisicion::CambiaTipoMovimiento()
{
    enc.folio = QString::number(ValorNumerico(enc.folio));
    estado.mensajeALTA = true;
    cargada_ = false;
    estado.btnPROCESAR = false;
    LimpiaPantalla();
    Documento.EstableceDocumentoNuevo(true);
    PasaEncabezadoADocumento();
    MarcaEdicion();
}

void ControladorRequisicion::MarcaEdicion() { MarcaModificado(); }

void ControladorRequisicion::SaleFecha()
{
    if (!enc.fecha.isValid()) return;
    const QDate antes = enc.fecha;
    // The rule may give back a date other than the one typed, and the window is told only in that
    // case.
    enc.fecha = entradas::ReglaFechaProceso(enc.fecha, estado.mensajeACTUALIZADA, QDate::currentDate());
    if (enc.fecha != antes) emit Cambio();
}

bool ControladorRequisicion::ValidaDireccion(const QString& tecleado)
{
    if (ValorNumerico(tecleado) < 1) {
        Mensaje(textos::kFaltaDireccion, Icono::Critico, textos::kTituloError);
        return false;
    }
    // Confirming the directorate already held must not empty the lines. The comparison is of
    // trimmed text, so "07" against "7" counts as a change.
    if (tecleado.trimmed() == enc.direccion.trimmed()) return true;
    // The major account held is the previous directorate's default (or none): the new
    // directorate's replaces it when the field is left.
    cuentaReemplazable_ = ValorNumerico(enc.cuentaMayor) < 1;
    // Has to run while enc.direccion still holds the previous key. If that directorate's account
    // is 5100, a header with 5100 may be replaced and one with 5200 is kept; if it cannot be read,
    // the account is kept too.
    if (!cuentaReemplazable_ && ValorNumerico(enc.direccion) > 0)
        if (const auto d = LeeDireccion(con_, ValorNumerico(enc.direccion)); d && *d)
            cuentaReemplazable_ = ValorNumerico(enc.cuentaMayor) == (*d)->cuentaMayor;
    VaciaRenglones();
    enc.direccion = tecleado.trimmed();
    enc.departamento.clear();
    enc.nombreDepartamento.clear();
    emit Cambio();
    return true;
}

void ControladorRequisicion::SaleDireccion(const ContextoSesion& ctx)
{
    const int32_t direccion = ValorNumerico(enc.direccion);
    const bool reemplaza = cuentaReemplazable_;
    // Lowered as soon as it is read, so leaving the field a second time without a new key does not
    // overwrite an account typed meanwhile.
    cuentaReemplazable_ = false;
    if (direccion > 0) {
        const auto d = LeeDireccion(con_, direccion);
        // Either of the two levels may be empty. Name and account then stay as they were, and the
        // focus still moves to the department.
        if (d && *d) {
            enc.nombreDireccion = (*d)->nombre;
            // The directorate's major account is a default: it fills an empty header or replaces
            // the one the previous directorate gave, never one the clerk typed, and its name
            // shows beside it.
            if (ValorNumerico(enc.cuentaMayor) < 1 || reemplaza) {
                enc.cuentaMayor = QString::number((*d)->cuentaMayor);
                primerNivelCuenta = RellenaCeros(enc.cuentaMayor, AnchoPrimerNivel());
                // Emptied before the lookup, so an account that is not found does not keep the
                // name of the one before.
                enc.nombreCuentas.clear();
                if (config.enlaceContable && (*d)->cuentaMayor > 0) {
                    const ResultadoCuentaMayor r = requisiciones::ValidaCuentaMayor(ctx.contable, enc.cuentaMayor, AnchoPrimerNivel());
                    if (r.tipo == ResultadoCuentaMayor::Tipo::Registrada) enc.nombreCuentas = r.nombre;
                }
            }
        }
    }
    estado.departamentoHabilitado = true;
    emit Cambio();
    emit PideFoco(FocoRequisicion::Departamento);
}

bool ControladorRequisicion::ValidaDepartamento(const QString& tecleado)
{
    const int32_t departamento = ValorNumerico(tecleado);
    if (departamento < 1) {
        Mensaje(textos::kFaltaDepartamento, Icono::Critico, textos::kTituloError);
        enc.departamento.clear();
        emit Cambio();
        return false;
    }
    const int32_t direccion = ValorNumerico(enc.direccion);
    // The cost-centre boxes are worked out again on each accepted department, even an unchanged
    // one; the lines are emptied only when the key differs.
    if (const auto f = LeeFuncionDepartamento(con_, direccion, departamento); f && *f)
        enc.cajasCCosto = CajasDeDepartamento(**f, direccion, departamento, anchosCCosto, enc.cajasCCosto);
    if (const auto n = NombreArea(con_, direccion, departamento); n && *n) enc.nombreDepartamento = **n;
    if (tecleado.trimmed() != enc.departamento.trimmed()) {
        VaciaRenglones();
        enc.departamento = tecleado.trimmed();
    }
    emit Cambio();
    return true;
}

// Only a registered account changes the header. An unregistered one also clears the field, while
// an empty one or a failed lookup leaves the header as it was, the failure without a message from
// here.
bool ControladorRequisicion::ValidaCuentaMayor(const ContextoSesion& ctx, const QString& tecleado)
{
    const ResultadoCuentaMayor r = requisiciones::ValidaCuentaMayor(ctx.contable, tecleado, AnchoPrimerNivel());
    switch (r.tipo) {
    case ResultadoCuentaMayor::Tipo::Vacia:
        Mensaje(textos::kFaltaCuentaMayor, Icono::Critico, textos::kTituloError);
        return false;
    case ResultadoCuentaMayor::Tipo::NoRegistrada:
        Mensaje(textos::kCuentaMayorNoRegistrada, Icono::Critico, textos::kTituloError);
        enc.cuentaMayor.clear();
        emit Cambio();
        return false;
    case ResultadoCuentaMayor::Tipo::Falla: return false;
    case ResultadoCuentaMayor::Tipo::Registrada: break;
    }
    enc.cuentaMayor = tecleado.trimmed();
    enc.nombreCuentas = r.nombre;
    // The header keeps the account as typed, while primerNivelCuenta takes the filled form the
    // check returns.
    primerNivelCuenta = r.rellena;
    emit Cambio();
    return true;
}

// soloCuenta is tested before cuentaYCCosto, so with both on the cost centre is skipped. Without
// an account the focus stays where it is.
FocoRequisicion ControladorRequisicion::SiguienteDeCuentaMayor() const
{
    if (ValorNumerico(enc.cuentaMayor) <= 0) return FocoRequisicion::CuentaMayor;
    if (config.soloCuenta) return FocoRequisicion::Referencia;
    if (config.cuentaYCCosto) return FocoRequisicion::CentroCosto;
    return FocoRequisicion::Referencia;
}

void ControladorRequisicion::CajaCCostoModificada(const ContextoSesion& ctx, int indice)
{
    const EfectoCajaCCosto ef = requisiciones::CajaCCostoModificada(ctx.contable, indice, enc.cajasCCosto, anchosCCosto);
    // On failure nothing is taken over: the boxes keep what they had and no signal goes out.
    if (ef.falla) return;
    enc.cajasCCosto = ef.cajas;
    if (!ef.nombre.isEmpty()) enc.nombreCuentas = ef.nombre;
    // The new boxes are announced before the message and the focus request, so both come after the
    // window has been told of the content.
    emit Cambio();
    if (ef.noExiste) Mensaje(textos::kCCostoNoExiste, Icono::Informacion);
    if (ef.foco >= 0) emit PideFoco(FocoRequisicion::CentroCosto, ef.foco);
}

// Empties the lines in the grid and in Documento but leaves the header alone, the reverse of
// LimpiaPantalla, which clears header fields and grid and keeps the record's lines.
void ControladorRequisicion::VaciaRenglones()
{
    escribiendoRejilla = true;
    {
        catalogos::RejillaDatos::Lote lote(*rejilla_);
        for (int f = PrimeraFila(); f < rejilla_->Renglones(); ++f)
            for (int c = 0; c < rejilla_->Columnas(); ++c) rejilla_->PonCelda(f, c, QString());
    }
    // The document's lines go with the grid's, so a save never writes lines the window no
    // longer shows.
    for (int n = Documento.CountDetalle(); n > 0; --n) Documento.EliminaDetalle(Documento.ClavesDetalle().first(), 0);
    estado.renglones = QStringLiteral("0");
    estado.totales = {};
    rejilla_->PonCursor(PrimeraFila(), 0);
    escribiendoRejilla = false;
}

// Tells whether the cursor may enter the lines and, if not, which field should take the focus. The
// extended window stops at the first gap without a message; the standard one runs through its
// checks and reports each gap.
ControladorRequisicion::EntradaLineas ControladorRequisicion::EntraLineas(const ContextoSesion& ctx,
                                                                         bool cuentaMayorHabilitada, bool cajaHabilitada)
{
    EntradaLineas r;
    const QString centro = ClaveDeNiveles(ctx.contable, enc.cajasCCosto, kTipoCCosto).trimmed();
    if (config.Extendida()) {
        // Assumed until each check has passed. With a directorate but no department the focus is
        // Departamento and pita stays true; only the last branch lowers it.
        r.pita = true;
        if (ValorNumerico(enc.direccion) < 1) r.foco = FocoRequisicion::Direccion;
        else if (ValorNumerico(enc.departamento) < 1) r.foco = FocoRequisicion::Departamento;
        else if (enc.folio.trimmed().isEmpty()) r.foco = FocoRequisicion::Folio;
        else if (config.enlaceContable && ValorNumerico(enc.cuentaMayor) < 1) r.foco = FocoRequisicion::CuentaMayor;
        else if (config.enlaceContable && config.cuentaYCCosto && ValorNumerico(QString(centro).remove(QLatin1Char(' '))) < 1)
            r.foco = FocoRequisicion::CentroCosto;
        else {
            r.pita = false;
            estado.barra.EscribeUp(ui::BotonBarra::Cambio, false);
            emit Cambio();
        }
        return r;
    }
    // These checks do not exclude one another: each later gap replaces the focus, so a missing
    // cost centre wins over a missing account, and what EntraRejilla finds wins over both. A
    // disabled field is not demanded.
    if (enc.cuentaMayor.trimmed().isEmpty() && cuentaMayorHabilitada) {
        Mensaje(textos::kFaltaCuentaMayorLineas);
        r.foco = FocoRequisicion::CuentaMayor;
    }
    if (config.cuentaYCCosto && centro.isEmpty() && cajaHabilitada) {
        Mensaje(textos::kFaltaCCostoLineas, Icono::Informacion, Titulo());
        r.foco = FocoRequisicion::CentroCosto;
    }
    if (const auto falta = EntraRejilla()) r.foco = FocoDeStock(*falta);
    return r;
}

void ControladorRequisicion::AvisaFaltaTipo() { AvisaFaltaClave(ClaveEncabezado::TipoMovimiento); }

// Reports one gap at a time, destination before warehouse. The destination goes back as Origen,
// which FocoDeStock turns into Destino again.
std::optional<stock::FocoStock> ControladorRequisicion::FaltaEnEncabezado()
{
    if (ValorNumerico(enc.destino) == 0) {
        AvisaFaltaClave(ClaveEncabezado::Destino);
        return stock::FocoStock::Origen;
    }
    if (ValorNumerico(enc.almacen) == 0) {
        AvisaFaltaClave(ClaveEncabezado::Almacen);
        return stock::FocoStock::Almacen;
    }
    return std::nullopt;
}

void ControladorRequisicion::AvisaFaltaClave(ClaveEncabezado campo)
{
    // The field found runs its own check on what it holds: an empty key is "dato requerido".
    ValidaClaveEncabezado(con_, campo, QString(), enc.tipoES, config.almacenUsuario);
}

// RejillaLista lowers CapturaCosto again, so a call made after it brings back the value of the
// movement type.
void ControladorRequisicion::PonBanderas(const stock::BanderasTipoMovimiento& banderas)
{
    CapturaCosto = banderas.capturaCosto;
    ActualizaCosto = banderas.actualizaCosto;
}

void ControladorRequisicion::RejillaLista()
{
    // The requisition's lines never take a cost: it comes from the stock.
    CapturaCosto = false;
    // Locked on the grid object itself, whatever the design says of the column, so a grid rebuilt
    // by PreparaRejilla needs it anew.
    rejilla_->BloqueaColumna(diseno.colCosto, true);
    rejilla_->PonColorRenglonCursor(QColor(0, 255, 0));
}

void ControladorRequisicion::RecalculaTotales()
{
    // Both ways give the number of lines: an extended grid with its titles and three lines has 4
    // rows and gives 3, and a standard one gives the 3 held in estado.renglones. The extended grid
    // therefore includes rows still empty.
    const int hasta = config.Extendida() ? rejilla_->Renglones() - 1 : ValorNumerico(estado.renglones);
    estado.totales = CalculaTotales(RenglonesDePantalla(*rejilla_, PrimeraFila(), hasta, diseno));
}

void ControladorRequisicion::Descarga()
{
    // The next Activacion checks the catalogues and looks for the last document again.
    YaActivada = false;
}

}  // namespace provexa::requisiciones
