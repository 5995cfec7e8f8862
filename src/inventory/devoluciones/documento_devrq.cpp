/*
 * Runs the window of a requisition return: it takes the header from a processed requisition, turns
 * window state into the stored document and back, and refuses to give back more than was issued.
 * DisenoDeSesion fixes the grid layout before construction, and Activa then loads the latest
 * return. The encabezado fields drive the header, while contexto carries warehouse, folios and
 * direction to the line checks, so the two are changed together. Saving and processing start from
 * ValorDevRq's single reading of the window. RevisaLimites repeats the limit check on the stored
 * rows and leaves an exceeded limit for AvisaLimite to show.
 */
#include "inventory/devoluciones/documento_devrq.h"

#include "inventory/movements/impresion_devolucion.h"

#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/busca_clave.h"
#include "core/clave_supervisor.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/devoluciones/textos_devrq.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/movements/catalogos_movimientos.h"
#include "inventory/movements/guarda_documento_stock.h"
#include "inventory/movements/impresion_devolucion.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa::devrq {

using ui::BotonBarra;
namespace txo = oes::textos;

namespace {

const QString kCuerpoDevRq = QStringLiteral("INV_CuerpoDEVRequisicion");
const QString kDetalleDevRq = QStringLiteral("INV_DetalleDEVRequisicion");
const QString kFolioDevRq = QStringLiteral("CRQ_Folio");
const QString kFechaDevRq = QStringLiteral("CRQ_Fecha");
// Format put into ClaveFormato for returns. The literal FOR_Clave = 1 in the requisition queries
// belongs to the requisition tables and does not follow this constant.
constexpr int kFormatoDevRq = 1;

void ErrorDevRq(const QString& texto) { Mensaje(texto, Icono::Critico, txo::kTituloERROR); }

// Built on the first call and kept for the rest of the program, so the reference handed to the
// base constructor stays valid for any document.
const stock::TipoDocumentoStock& TipoDevRq()
{
    static const stock::TipoDocumentoStock t{{kCuerpoDevRq, kDetalleDevRq, kFolioDevRq, QStringLiteral("DRQ_Consecutivo")},
                                             kFechaDevRq,
                                             QStringLiteral("CRQ_Estatus"),
                                             &DescriptorDevolucionRequisicion,
                                             txo::kCaption,
                                             textos::kErrorProceso,
                                             textos::kBanner,
                                             0,
                                             QString()};
    return t;
}

}  // namespace

// Each path gives a layout. Without the accounting link it has no mask widths at all; with the
// link, an empty cost-centre mask shows a message and the layout goes on without cost-centre
// levels, its account levels unaffected.
std::optional<DisenoDevRq> DocumentoDevRq::DisenoDeSesion(const ContextoSesion& ctx)
{
    if (!Parametros().EMP_EnlaceContable) return DisenaDevRq(false, {}, {}, false);
    const QString ccosto = LeeMascaraContable(ctx.contable, kTipoCCosto);
    if (ccosto.isEmpty()) Mensaje(textos::kSinContabilidad, Icono::Ninguno, QString());
    const QString cuenta = LeeMascaraContable(ctx.contable, kTipoCuenta);
    return DisenaDevRq(true, AnchosDeMascara(cuenta), ccosto.isEmpty() ? std::vector<int>{} : AnchosDeMascara(ccosto),
                       Parametros().EMP_PttosValidarSoloCuenta);
}

// Members are built in the header's declaration order, and the order matters: datos takes its
// columns from diseno, and lineas is handed datos, diseno and contexto, so all three must exist
// before it.
DocumentoDevRq::DocumentoDevRq(const ContextoSesion& ctx, DisenoDevRq d, QObject* padre)
    : ControlLineasMovimiento(ctx.empresa, ctx.claveEmpresa, ctx.usuario, TipoDevRq(), padre),
      diseno(std::move(d)),
      datos(diseno.ColumnasRejilla()),
      lineas(datos, diseno, static_cast<AnfitrionLineasDevRq&>(*this), contexto, ctx.empresa)
{
    ClaveFormato = kFormatoDevRq;
    contexto.empresa = ctx.claveEmpresa;
    datos.PonEncabezados(diseno.Encabezados(12000));
    datos.PonEventos(&lineas);
    encabezado.fecha = hoy;
    // One empty box per cost-centre level, none without the link. MuestraCCosto loops over this
    // list's size, so the number of boxes is settled here and later code changes only their text.
    encabezado.cajasCCosto = QStringList(qsizetype(diseno.enlace ? diseno.anchosCCosto.size() : 0));
    lineas.Limpia();
}

// Members are destroyed in reverse order, lineas before datos. Detaching the events first keeps
// the grid from holding a pointer to lines that are already gone.
DocumentoDevRq::~DocumentoDevRq() { datos.PonEventos(nullptr); }

bool DocumentoDevRq::Activa(const ContextoSesion& ctx)
{
    ClaveFormato = kFormatoDevRq;
    if (Parametros().EMP_EnlaceContable && LeeMascaraContable(ctx.contable, kTipoCuenta).isEmpty()) {
        // One missing-object error among the accounting connection's errors is enough to choose
        // the message about missing accounting data. With no such error, or no connection, the
        // message is the one about the missing registration.
        bool sinObjeto = false;
        if (ctx.contable)
            for (const sql::ErrorBD& e : ctx.contable->Errors())
                sinObjeto = sinObjeto || e.nativo == sql::nativo::kObjetoInexistente;
        ErrorDevRq(sinObjeto ? textos::kSinDatosContables : textos::kSinRegistroContable);
        return false;
    }
    // With actualizaCosto off, an entry line is accepted by ValidaProducto only when the product
    // already has an existence row in the warehouse.
    contexto.capturaCosto = contexto.actualizaCosto = false;
    if (!oes::RevisaCatalogosMovimientos(con_)) return false;
    // A user warehouse of 0 means the user is bound to none, and the latest return is then sought
    // in the whole company.
    const CondicionSQL condicion =
        gAlmacenUsuario != 0 ? CondicionSQL(QStringLiteral("EMP_Clave = ? AND ALM_Clave = ?"), {claveEmpresa_, int(gAlmacenUsuario)})
                             : CondicionSQL(QStringLiteral("EMP_Clave = ?"), {claveEmpresa_});
    Documento.UltimoDocumento(condicion, kFechaDevRq, QStringLiteral("FOR_Clave"));
    return true;
}

CondicionSQL DocumentoDevRq::RestriccionDepartamento() const
{
    // Departments of the direction whose key, padded to an even number of digits, has six.
    return CondicionSQL(QStringLiteral("DYD_ClaveDire = ? AND DYD_ClaveDepa <> 0 AND DYD_ClaveDepa BETWEEN 10000 AND 999999"),
                        {encabezado.direccion});
}

// ---------------------------------------------------------------------------------------------
// Loads

void DocumentoDevRq::LimpiaRequisicion()
{
    // Empties what was copied from the requisition but keeps both copies of its folio, which
    // LimpiaFormulario resets itself. With origin and warehouse at 0, FaltaEnEncabezado reports
    // the header as incomplete until a processed requisition is accepted.
    encabezado.origen = encabezado.almacen = 0;
    encabezado.nombreOrigen.clear();
    encabezado.nombreAlmacen.clear();
    encabezado.direccion = encabezado.departamento = encabezado.cuentaMayor = 0;
    encabezado.nombreDireccion.clear();
    encabezado.nombreDepartamento.clear();
    encabezado.observaciones.clear();
    // The texts are emptied in place: clearing the list itself would lose the number of levels set
    // by the constructor.
    for (QString& c : encabezado.cajasCCosto) c.clear();
    contexto.almacen = 0;
}

// Leaves the movement type, its name and the direction as they are, because Modificado calls this
// just after a type has been accepted and then sends that type to the engine.
void DocumentoDevRq::LimpiaFormulario()
{
    estado.mensajeBAJA = estado.mensajeACTUALIZADA = false;
    estado.HabilitaCaptura(true);
    LimpiaRequisicion();
    encabezado.fecha = hoy;
    encabezado.folioRequisicion = 0;
    contexto.folioRequisicion = 0;
    contexto.folioPropio = 0;
    lineas.Limpia();
}

void DocumentoDevRq::MuestraCCosto(const QString& ccosto)
{
    // List positions start at 0 and key levels at 1, hence k + 1: with two boxes, box 0 takes
    // level 1 and box 1 takes level 2. Without boxes nothing is split, but Mostrar is still
    // raised.
    for (int k = 0; k < encabezado.cajasCCosto.size(); ++k)
        encabezado.cajasCCosto[k] = ExtraeNivel(ccosto, k + 1, kTipoCCosto).trimmed();
    emit Mostrar();
}

void DocumentoDevRq::NombresArea()
{
    // Both names are cleared before the read, so a failed query or a missing row leaves a blank
    // instead of the name of the area shown before.
    encabezado.nombreDireccion.clear();
    encabezado.nombreDepartamento.clear();
    const RecordsetRef rs = LeeConReintento(
        con_,
        QStringLiteral("SELECT DYD_ClaveDepa, DYD_NombreDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND "
                       "DYD_ClaveDepa IN (0, ?)"),
        {encabezado.direccion, encabezado.departamento});
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        // The row with department 0 names the direction itself. For department 120101 the query
        // can bring rows 0 and 120101, and the key decides which name each one fills; for
        // department 0 only the direction's name is filled.
        const bool direccion = NuloALargo(rs->Campo(0)) == 0;
        (direccion ? encabezado.nombreDireccion : encabezado.nombreDepartamento) = NuloATexto(rs->Campo(1)).trimmed();
    }
}

void DocumentoDevRq::CargaDocumento()
{
    // The stored return read once as its value; the window is made from it.
    const DevolucionRq d = DevolucionCargada(Documento);
    ClaveFormato = d.documento.formato;
    // The cast assigns just the base part of the header. The fields a requisition return adds are
    // outside it and are copied one by one below; a new one has to be added there too.
    static_cast<stock::EncabezadoStock&>(encabezado) = d.documento.encabezado;
    contexto.entrada = encabezado.Entrada();
    encabezado.direccion = d.direccion;
    encabezado.departamento = d.departamento;
    encabezado.cuentaMayor = d.cuentaMayor;
    encabezado.folioRequisicion = d.folioRequisicion;
    NombresArea();
    contexto.almacen = encabezado.almacen;
    contexto.folioRequisicion = encabezado.folioRequisicion;
    // Tells LimiteDevolucion which return to leave out of the quantities already given back, so a
    // loaded return is not counted against itself.
    contexto.folioPropio = encabezado.folio;
    LeeBanderas();

    std::vector<LineasDevRq::Linea> renglones;
    for (size_t i = 0; i < d.documento.renglones.size(); ++i) {
        const stock::RenglonStock& r = d.documento.renglones[i];
        // A line without a matching entry in cuentas gets empty accounts, which leaves its level
        // cells blank instead of reading past the end of the vector.
        const CuentasRenglonDevRq c = i < d.cuentas.size() ? d.cuentas[i] : CuentasRenglonDevRq{};
        renglones.push_back({r.producto, r.descripcion, c.cuenta, c.ccosto, r.cantidad, r.costo, r.importe});
    }
    // The cost centre shown is the first stored line's.
    if (Documento.CountDetalle() > 0 && !renglones.empty())
        if (const cCampo* p = Documento.GetCampoDetalle(ClaveRenglon(0), QStringLiteral("PRD_Codigo"));
            p && !NuloATexto(p->ValorActual).isEmpty())
            MuestraCCosto(renglones.front().ccosto);
    // The lines go in after the header and contexto are complete, since Carga ends by asking the
    // host to refresh.
    lineas.Carga(renglones);
}

// ---------------------------------------------------------------------------------------------
// Header

bool DocumentoDevRq::AceptaRequisicion(int folio)
{
    // Returns true only after the header and contexto hold the requisition. The folio is checked
    // before any query, so an empty or negative entry costs no read.
    if (folio < 1) {
        ErrorDevRq(textos::kFolioReqRequerido);
        return false;
    }
    // Folios repeat across warehouses: the user's own warehouse, else the lowest holding it.
    QString sql = QStringLiteral(
        "SELECT H.CRQ_Estatus, H.TOD_Clave, O.TOD_Descripcion, H.ALM_Clave, A.ALM_Nombre, H.DYD_ClaveDire, "
        "H.DYD_ClaveDepa, H.CRQ_Observaciones, H.CRQ_CuentaMayor FROM INV_CuerpoRequisicion H LEFT JOIN "
        "INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave LEFT JOIN INV_Almacen A ON A.ALM_Clave = H.ALM_Clave "
        "WHERE H.EMP_Clave = ? AND H.FOR_Clave = 1 AND H.CRQ_Folio = ?");
    QVariantList v{claveEmpresa_, folio};
    if (gAlmacenUsuario != 0) {
        sql += QStringLiteral(" AND H.ALM_Clave = ?");
        v << int(gAlmacenUsuario);
    }
    // Just the first row is used, so this order decides between warehouses. If warehouses 3 and 5
    // both hold folio 25, an unbound user gets the one of 3, and a user bound to 5 gets the one of
    // 5.
    sql += QStringLiteral(" ORDER BY H.ALM_Clave");
    const RecordsetRef rs = LeeConReintento(con_, sql, v);
    if (!rs) return false;
    if (rs->EOF_()) {
        // Nothing has been cleared at this point: after an unknown folio the header keeps the
        // requisition it had, unlike the unprocessed case below, which empties it.
        ErrorDevRq(textos::kReqNoExiste.arg(folio));
        return false;
    }
    // Only 'A' is processed; '', a blank or Null is a captured requisition.
    const QString estatus = NuloATexto(rs->Campo(0)).trimmed();
    if (estatus != QLatin1String("A")) {
        // The copied data goes before the message appears, so the window cannot go on showing
        // another requisition's warehouse and area beside a refused folio.
        LimpiaRequisicion();
        ErrorDevRq((estatus == QLatin1String("B") ? textos::kReqDadaDeBaja : textos::kReqNoProcesada).arg(folio));
        emit Mostrar();
        return false;
    }
    encabezado.folioRequisicion = folio;
    encabezado.origen = NuloALargo(rs->Campo(1));
    encabezado.nombreOrigen = NuloATexto(rs->Campo(2)).trimmed();
    encabezado.almacen = NuloALargo(rs->Campo(3));
    encabezado.nombreAlmacen = NuloATexto(rs->Campo(4)).trimmed();
    encabezado.direccion = NuloALargo(rs->Campo(5));
    encabezado.departamento = NuloALargo(rs->Campo(6));
    // The same 100 characters apply to typed observations in Modificado and to the values sent to
    // the engine, so the text shown is the text stored.
    encabezado.observaciones = NuloATexto(rs->Campo(7)).left(100);
    encabezado.cuentaMayor = NuloALargo(rs->Campo(8));
    NombresArea();
    // LimiteDevolucion and ValidaProducto look up the requisition by this warehouse and folio. If
    // they lagged behind the header, lines would be checked against a different requisition.
    contexto.almacen = encabezado.almacen;
    contexto.folioRequisicion = folio;
    // The cost centre shown is that of the requisition's first line by consecutive number. It is
    // for display here: a failed read or a requisition without lines leaves the boxes alone and
    // the requisition is still accepted.
    if (const RecordsetRef l = LeeConReintento(
            con_,
            QStringLiteral("SELECT DRQ_CCosto FROM INV_DetalleRequisicion WHERE EMP_Clave = ? AND FOR_Clave = 1 AND "
                           "CRQ_Folio = ? AND ALM_Clave = ? ORDER BY DRQ_Consecutivo"),
            {claveEmpresa_, folio, encabezado.almacen});
        l && !l->EOF_())
        MuestraCCosto(NuloATexto(l->Campo(0)));
    return true;
}

// Checks a field before Modificado applies it. Just the movement type reaches the code below the
// switch; the other fields are answered inside it.
bool DocumentoDevRq::ValidaCampo(CampoDevRq campo, const QVariant& valor)
{
    switch (campo) {
    case CampoDevRq::Folio: return ValidaFolio(valor);
    case CampoDevRq::Fecha: return ValidaFecha(valor);
    case CampoDevRq::Observaciones: return true;
    // This check also does the work of the change, since accepting the requisition fills the
    // header. Modificado has only to raise Mostrar afterwards.
    case CampoDevRq::Requisicion: return AceptaRequisicion(NuloALargo(valor));
    case CampoDevRq::Tipo: break;
    }
    const bool entrada = encabezado.Entrada();
    const int clave = NuloALargo(valor);
    // AvisaFaltaTipo passes 0 on purpose to get this message. While Limpiando is set the refusal
    // is silent.
    if (clave == 0) {
        if (!Limpiando) ErrorDevRq(entrada ? txo::kTipoEntradaRequerido : txo::kTipoSalidaRequerido);
        return false;
    }
    QString nombre;
    cBuscaCLAVE busca;
    // The search is limited to types of the current direction: with tipoES "E", a key that exists
    // only among the "S" types is reported as not existing.
    const ResultadoBusca r = busca.Busca(con_, QStringLiteral("INV_TipoEntradaSalida"), QStringLiteral("TES_Clave"),
                                         QStringLiteral("TES_Descripcion"),
                                         CondicionSQL(QStringLiteral("TES_Tipo = ?"), {encabezado.tipoES}), clave, nombre,
                                         true);
    // A failed search is refused without the not-found message, because nothing is known about the
    // key. The header keeps its previous type in both refusals.
    if (r == ResultadoBusca::Falla) return false;
    if (r == ResultadoBusca::NoExiste) {
        ErrorDevRq((entrada ? txo::kTipoEntradaNoExiste : txo::kTipoSalidaNoExiste).arg(clave));
        return false;
    }
    encabezado.tipo = clave;
    encabezado.nombreTipo = nombre.trimmed();
    ClaveFormato = kFormatoDevRq;
    LeeBanderas();
    return true;
}

void DocumentoDevRq::Modificado(CampoDevRq campo, const QVariant& valor)
{
    // Folio and Requisicion return before MarcaModificado; the remaining fields reach it and mark
    // the document as changed.
    switch (campo) {
    case CampoDevRq::Folio: CambiaFolio(valor); return;
    case CampoDevRq::Tipo:
        ClaveFormato = kFormatoDevRq;
        estado.mensajeALTA = true;
        // The form is cleared first and the engine's header filled afterwards, so the engine
        // receives the emptied fields with the new type and not the requisition shown before.
        LimpiaFormulario();
        PonEncabezadoDevRq();
        break;
    case CampoDevRq::Fecha: encabezado.fecha = ReglaFecha(NuloAFecha(valor)); break;
    case CampoDevRq::Observaciones: encabezado.observaciones = NuloATexto(valor).left(100); break;
    case CampoDevRq::Requisicion: emit Mostrar(); return;  // accepted in its check; no edit state
    }
    MarcaModificado();
}

std::optional<FocoDevRq> DocumentoDevRq::FaltaEnEncabezado()
{
    // Without an accepted requisition there is no destination nor warehouse.
    if (encabezado.origen != 0 && encabezado.almacen != 0) return std::nullopt;
    // When both are missing the message is the one about the origin. The focus goes to the
    // requisition in either case, as origin and warehouse are both taken from it.
    ErrorDevRq(encabezado.origen == 0 ? txo::kOrigenDestinoRequerido : txo::kAlmacenRequerido);
    return FocoDevRq::Requisicion;
}

// Changes direction between entry and exit. Type keys are searched within one direction, so the
// chosen type is dropped along with the folio, and contexto.entrada follows tipoES because the
// product check depends on it.
void DocumentoDevRq::EligeTipo(bool entrada)
{
    encabezado.tipoES = entrada ? QStringLiteral("E") : QStringLiteral("S");
    contexto.entrada = entrada;
    encabezado.tipo = 0;
    encabezado.nombreTipo.clear();
    encabezado.folio = 0;
    Documento.Campo(QStringLiteral("TES_Tipo"))->ValorActual = encabezado.tipoES;
    PonEncabezadoDevRq();
    emit Mostrar();
}

ConexionRef DocumentoDevRq::ContableHandler() const
{
    // Outside a handler this gives a null connection, so code that can run there should not need
    // accounts; PonEncabezadoDevRq avoids them for that reason.
    return ContextoHandler() ? ContextoHandler()->contable : ConexionRef();
}

// Takes the whole window as one value, so that the checks and the writing work on the same
// figures. Entry i of renglones, entry i of cuentas and grid row i are the same line, which
// Imprime relies on.
DevolucionRq DocumentoDevRq::ValorDevRq(const ConexionRef& contable) const
{
    DevolucionRq d;
    stock::ValorDocumentoStock& v = d.documento;
    v.empresa = claveEmpresa_;
    v.formato = ClaveFormato;
    v.encabezado = encabezado;
    v.encabezado.observaciones = encabezado.observaciones.left(100);
    d.folioRequisicion = encabezado.folioRequisicion;
    d.direccion = encabezado.direccion;
    d.departamento = encabezado.departamento;
    d.cuentaMayor = encabezado.cuentaMayor;
    // The grid's lines up to the first without a product, each figure read once from its cell.
    for (int i = 0; i < datos.Renglones() && !datos.Celda(i, col::kProducto).trimmed().isEmpty(); ++i) {
        stock::RenglonStock r;
        QString codigo = datos.Celda(i, col::kProducto).trimmed();
        int16_t modo = 0;
        r.producto = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        r.descripcion = datos.Celda(i, col::kDescripcion);
        r.cantidad = stock::CifraDeCelda(datos.Celda(i, diseno.colCantidad), r.cantidadNoNumero);
        r.costo = stock::CifraDeCelda(datos.Celda(i, diseno.colCosto), r.costoNoNumero);
        // Filled by the call and then dropped: the line carries such a text for its quantity and
        // its cost, not for its amount.
        QString importeNoNumero;
        r.importe = stock::CifraDeCelda(datos.Celda(i, diseno.colImporte), importeNoNumero);
        v.renglones.push_back(r);
        // Levels 2 to 4 of the account travel as numbers, and SubCuenta gives zero for a level the
        // mask does not have. The full account and cost centre are composed from the same row's
        // cells.
        d.cuentas.push_back({lineas.SubCuenta(i, 2), lineas.SubCuenta(i, 3), lineas.SubCuenta(i, 4),
                             lineas.CuentaDeRenglon(contable, i, kTipoCuenta), lineas.CuentaDeRenglon(contable, i, kTipoCCosto)});
    }
    return d;
}

// Repeats the header part of ValorDevRq, so a header field added to one has to be added to the
// other.
void DocumentoDevRq::PonEncabezadoDevRq()
{
    // The header alone: its lines' accounts are not read.
    DevolucionRq d;
    d.documento.empresa = claveEmpresa_;
    d.documento.formato = ClaveFormato;
    d.documento.encabezado = encabezado;
    d.documento.encabezado.observaciones = encabezado.observaciones.left(100);
    d.folioRequisicion = encabezado.folioRequisicion;
    d.direccion = encabezado.direccion;
    d.departamento = encabezado.departamento;
    d.cuentaMayor = encabezado.cuentaMayor;
    PonEncabezadoDevRqEnMotor(d, Documento);
}

DocumentoDevRq::ValorEnMotor DocumentoDevRq::ValorDeVentana() const
{
    const DevolucionRq d = ValorDevRq(ContableHandler());
    // The lambda holds its own copy of the return, so writing it to the engine does not depend on
    // d, which ends with this call, nor on later changes in the grid.
    return {d.documento, [d](cCuerpoDetalle& m) { PonDevolucionEnMotor(d, m); }};
}

// ---------------------------------------------------------------------------------------------
// Toolbar

void DocumentoDevRq::Alta()
{
    // A type that is still valid goes through Modificado, which clears the form and keeps the
    // type. Otherwise ValidaCampo has already spoken and the new-document state is set without
    // clearing the form here. TerminaAlta follows on both paths.
    EmpiezaAlta();
    if (ValidaCampo(CampoDevRq::Tipo, encabezado.tipo)) Modificado(CampoDevRq::Tipo, encabezado.tipo);
    else {
        estado.mensajeALTA = true;
        MarcaModificado();
    }
    TerminaAlta(FocoDevRq::Folio);
}

bool DocumentoDevRq::RevisaProceso()
{
    // The warehouse is judged first; the destination is looked at only when the user may work with
    // that warehouse.
    if (!ValidaAlmacenUsuario(encabezado.almacen)) return false;
    if (encabezado.origen == 0) {
        Mensaje(textos::kDestinoRequerido, Icono::Informacion, txo::kCaption);
        return false;
    }
    return true;
}

// From now on the return is left out of its own limit. If 10 were issued and this return was saved
// with 4, retyping its quantity would otherwise be limited to 6 instead of 10.
void DocumentoDevRq::Guardado(bool) { contexto.folioPropio = encabezado.folio; }

// Reads the return from the tables through c, not from the grid, so its header and lines must
// already be written in that transaction. The update that holds the requisition has to come before
// the sums: taken earlier, they could miss a return that finished in between.
bool DocumentoDevRq::RevisaLimites(sql::Conexion& c)
{
    // A limit left from an earlier refusal must not be reported for this attempt.
    limiteExcedido_.reset();
    // The folio the return is stored under (a new one's is chosen by its save).
    const QVariantList llave{claveEmpresa_, ClaveFormato, NuloALargo(Documento.Campo(kFolioDevRq)->ValorActual)};
    // The returned requisition held until this transaction ends: another return of it saved or
    // processed meanwhile waits here and then counts this one.
    if (c.EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = CRQ_Estatus WHERE EMP_Clave = ? "
                                       "AND FOR_Clave = 1 AND CRQ_Folio = (SELECT H.CRQ_FolioREQ FROM "
                                       "INV_CuerpoDEVRequisicion H WHERE H.EMP_Clave = ? AND H.FOR_Clave = ? AND "
                                       "H.CRQ_Folio = ?) AND ALM_Clave = (SELECT H.ALM_Clave FROM "
                                       "INV_CuerpoDEVRequisicion H WHERE H.EMP_Clave = ? AND H.FOR_Clave = ? AND "
                                       "H.CRQ_Folio = ?)"),
                        QVariantList{claveEmpresa_} + llave + llave) < 0)
        return false;
    // Each line against what its requisition issued less what the other live returns of it took.
    const RecordsetRef rs = c.Ejecuta(
        QStringLiteral(
            "SELECT D.DRQ_Cantidad, (SELECT SUM(R.DRQ_Cantidad) FROM INV_DetalleRequisicion R WHERE R.EMP_Clave = "
            "H.EMP_Clave AND R.FOR_Clave = 1 AND R.CRQ_Folio = H.CRQ_FolioREQ AND R.ALM_Clave = H.ALM_Clave AND "
            "R.PRD_Codigo = D.PRD_Codigo) AS Pedida, (SELECT SUM(O.DRQ_Cantidad) FROM INV_DetalleDEVRequisicion O "
            "INNER JOIN INV_CuerpoDEVRequisicion OH ON OH.EMP_Clave = O.EMP_Clave AND OH.FOR_Clave = O.FOR_Clave AND "
            "OH.CRQ_Folio = O.CRQ_Folio WHERE OH.EMP_Clave = H.EMP_Clave AND OH.CRQ_FolioREQ = H.CRQ_FolioREQ AND "
            "OH.ALM_Clave = H.ALM_Clave AND O.PRD_Codigo = D.PRD_Codigo AND OH.CRQ_Folio <> H.CRQ_Folio AND "
            "COALESCE(OH.CRQ_Estatus, '') <> 'B') AS Devuelta FROM INV_DetalleDEVRequisicion D INNER JOIN "
            "INV_CuerpoDEVRequisicion H ON H.EMP_Clave = D.EMP_Clave AND H.FOR_Clave = D.FOR_Clave AND H.CRQ_Folio = "
            "D.CRQ_Folio WHERE H.EMP_Clave = ? AND H.FOR_Clave = ? AND H.CRQ_Folio = ? ORDER BY D.DRQ_Consecutivo"),
        llave);
    // Refused with limiteExcedido_ still empty, so AvisaLimite returns false and a database
    // failure is not presented as an excessive quantity.
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // A difference past the money type leaves nothing to return: the return is refused
        // rather than allowed past what was issued.
        const Moneda resto =
            Moneda::Resta(LeeMoneda(rs->Campo(1)), LeeMoneda(rs->Campo(2))).value_or(Moneda());
        // With 10 issued and 3 in other live returns the limit is 7, and a stored line of 8 is
        // refused. With 5 issued and 6 returned the difference is -1, and the limit becomes 0.
        const Moneda limite = resto < Moneda() ? Moneda() : resto;
        if (limite < LeeMoneda(rs->Campo(0))) {
            // Kept for AvisaLimite instead of shown here: a dialog at this point would keep the
            // requisition held until the user closed it.
            limiteExcedido_ = limite;
            return false;
        }
    }
    return true;
}

// Returns true when it has shown the message, false when the refusal had another cause and the
// caller still has to deal with it.
bool DocumentoDevRq::AvisaLimite()
{
    if (!limiteExcedido_) return false;
    Mensaje(textos::kCantidadMayor.arg(TextoCeldaNumero(*limiteExcedido_)), Icono::Critico, txo::kTituloERROR);
    return true;
}

bool DocumentoDevRq::Imprime(const ContextoSesion& ctx)
{
    oes::DevolucionImpresa d;
    d.folio = encabezado.folio;
    d.fecha = encabezado.fecha;
    d.destino = encabezado.nombreOrigen;
    d.almacen = encabezado.nombreAlmacen;
    d.direccion = encabezado.nombreDireccion;
    // Account 0 stands for none and prints as blank, not as a zero.
    d.cuentaMayor = encabezado.cuentaMayor ? QString::number(encabezado.cuentaMayor) : QString();
    // Composed from the header's boxes, so the printed cost centre is the one on display and not
    // that of a particular line.
    d.centroCosto = ClaveDeNiveles(ctx.contable, encabezado.cajasCCosto, kTipoCCosto);
    d.observaciones = encabezado.observaciones;
    // The window's header value does not supply the status here; it is read from the engine's
    // field.
    d.estatus = NuloATexto(Documento.Campo(QStringLiteral("CRQ_Estatus"))->ValorActual).trimmed();
    // The figures and levels of the return as shown, read once; the code as the grid shows it.
    const DevolucionRq v = ValorDevRq(ctx.contable);
    for (size_t i = 0; i < v.documento.renglones.size(); ++i) {
        const stock::RenglonStock& r = v.documento.renglones[i];
        const CuentasRenglonDevRq& c = v.cuentas[i];
        // Diezmilesimos counts ten-thousandths, so the integer division gives back the whole
        // number: subaccount 12 is 120000, and 120000 / 10000 is 12.
        d.renglones.push_back({datos.Celda(int(i), col::kProducto).trimmed(), r.descripcion,
                               c.subCuenta.Diezmilesimos() / 10000, c.sSubCuenta.Diezmilesimos() / 10000,
                               c.ssSubCuenta.Diezmilesimos() / 10000, r.cantidad, r.costo, r.importe});
    }
    return oes::ImprimeDevolucionRequisicion(ctx.contable, d);
}

// ---------------------------------------------------------------------------------------------
// The lines' requests

}  // namespace provexa::devrq
