#include "admin/inicializa_bd.h"

#include <QRandomGenerator>

#include "admin/respaldo_bd.h"
#include "core/claves_empresa.h"
#include "core/login_dueno.h"
#include "platform/programa/secreto.h"
#include "core/sesion.h"
#include "platform/log.h"
#include "platform/sql/bloqueos.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/transaccion.h"

namespace provexa::admin {

namespace {

// A payment that marks prior-year documents paid: its detail rows (type, year and folio of the
// document) joined to its header, whose status 'B' is a cancelled payment.
struct PagoInicializacion {
    const char* origen;
    const char* condicion;  // the live payment; "?" takes the cancelled status, then the year 0
    const char* tipo;
    const char* anio;
    const char* folio;
};

constexpr PagoInicializacion kPagosInicializacion[] = {
    {"CXP_ChequesDet CD INNER JOIN CXP_Cheques C ON CD.CHD_Folio = C.CHE_Folio",
     "C.CHE_Estatus <> ? AND CD.CHD_Anio > ?", "CD.CHD_Tipo", "CD.CHD_Anio", "CD.CHD_FolioDoc"},
    {"CXP_CadenaProductivaPagoDet CD INNER JOIN CXP_CadenaProductivaPago C ON CD.CPPD_Folio = C.CPP_Folio",
     "C.CPP_Estatus <> ? AND CD.CPPD_Anio > ?", "CD.CPPD_Tipo", "CD.CPPD_Anio", "CD.CPPD_FolioDoc"},
    {"CXP_CajaPagadoraPagoDet CD INNER JOIN CXP_CajaPagadoraPago C ON CD.CPD_Fecha = C.CJP_Fecha",
     "C.CJP_Estatus <> ? AND CD.CPD_Anio > ?", "CD.CPD_TipoDoc", "CD.CPD_Anio", "CD.CPD_FolioDoc"},
};

// The rows of a prior-year document, found by its year and folio; the invoices also by their
// kind (1 order, 2 official receipt). Payments name orders as type 3, receipts as type 4.
struct DocumentoInicializacion {
    const char* tabla;
    const char* anio;
    const char* folio;
    int tipoFactura;  // 0: no invoice kind to match
    int tipoPago;
};

constexpr DocumentoInicializacion kDocumentosInicializacion[] = {
    {"CXP_ADEFASOrdenesD", "OCD_Anio", "OCD_Folio", 0, 3},
    {"CXP_ADEFASOrdenes", "OCE_Anio", "OCE_Folio", 0, 3},
    {"CXP_ADEFASDetalleFacturas", "FAC_Anio", "FAC_FolioDoc", 1, 3},
    {"CXP_ADEFASRecibosRet", "ROR_Anio", "ROR_Folio", 0, 4},
    {"CXP_ADEFASRecibosD", "ROD_Anio", "ROD_Folio", 0, 4},
    {"CXP_ADEFASRecibos", "ROE_Anio", "ROE_Folio", 0, 4},
    {"CXP_ADEFASDetalleFacturas", "FAC_Anio", "FAC_FolioDoc", 2, 4},
};

// The error of the last failure on the connection, as the window shows it.
QString MensajeFallaInicializacion(const sql::Conexion& con)
{
    if (con.Errors().isEmpty()) {
        const sql::ErrorEjecucion& err = sql::Err();
        return err.Description + QStringLiteral(" - ") + QString::number(err.Number);
    }
    const sql::ErrorBD& e = con.Errors().constFirst();
    return e.descripcion + QStringLiteral(" - ") + QString::number(e.nativo);
}

// The paid prior-year obligations: for each kind of payment, the rows of every document it
// covers, lines before their header. Three passes of plain DELETE ... WHERE EXISTS, which both
// engines run alike.
bool BorraADEFASPagadas(sql::Conexion& con)
{
    for (const PagoInicializacion& p : kPagosInicializacion) {
        for (const DocumentoInicializacion& d : kDocumentosInicializacion) {
            QString sql = QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2 WHERE %3 AND %4 = ? AND %5 = %1.%6 "
                                         "AND %7 = %1.%8)")
                              .arg(QLatin1String(d.tabla), QLatin1String(p.origen), QLatin1String(p.condicion),
                                   QLatin1String(p.tipo), QLatin1String(p.anio), QLatin1String(d.anio),
                                   QLatin1String(p.folio), QLatin1String(d.folio));
            QVariantList valores{QStringLiteral("B"), 0, d.tipoPago};
            if (d.tipoFactura != 0) {
                sql += QStringLiteral(" AND FAC_TipoDoc = ?");
                valores << d.tipoFactura;
            }
            if (con.EjecutaCambio(sql, valores) < 0) return false;
        }
    }
    return true;
}

// The claims that daily journal-entry runs left pending, with their document rows. Every
// workstation's session is gone (checked under the lock), so no run is still at work on them: each
// is a run that died. Their documents are deleted here, and a claim kept would close the new
// company's documents that take the same folios ("lo está registrando") with no run able to book
// it. Booked claims stay: they only record which entries the accounting database holds.
bool BorraReclamosPendientes(sql::Conexion& con)
{
    return con.EjecutaCambio(QStringLiteral("DELETE FROM CON_PolizaReclamoDoc WHERE EXISTS (SELECT 1 FROM CON_PolizaReclamo "
                                            "r WHERE r.PRC_Clase = CON_PolizaReclamoDoc.PRD_Clase AND r.PRC_Origen = "
                                            "CON_PolizaReclamoDoc.PRD_Origen AND r.PRC_Estatus = 'P')")) >= 0 &&
           con.EjecutaCambio(QStringLiteral("DELETE FROM CON_PolizaReclamo WHERE PRC_Estatus = 'P'")) >= 0;
}

PasoInicializacion PasoInicializacionTabla(const char* proceso, const char* tabla, double progreso)
{
    return {QString::fromUtf8(proceso), QString::fromLatin1(tabla), progreso};
}

}  // namespace

bool ClaveInicializacionCorrecta(sql::Conexion& con, const QString& tecleado, long usuario)
{
    if (VerificaClaveEmpresa(con, kAjusteClaveInicializacion, tecleado)) return true;
    AnotaRechazoClave(con, kAjusteClaveInicializacion, usuario);
    return false;
}

const std::vector<PasoInicializacion>& PasosInicializacion()
{
    static const std::vector<PasoInicializacion> pasos = [] {
        constexpr double sin = -1;
        return std::vector<PasoInicializacion>{
            PasoInicializacionTabla("Proceso: Borrando ADEFAS Pagadas", "", 5),
            PasoInicializacionTabla("Proceso: Borrando Ordenes Energeticos", "COM_OrdenEnergeticosDet", 5.5),
            PasoInicializacionTabla("", "COM_OrdenEnergeticos", 6),
            PasoInicializacionTabla("Proceso: Borrando Cadenas Productivas", "CXP_CadenaProductivaPagoDet", 6.2),
            PasoInicializacionTabla("", "CXP_CadenaProductivaPago", 6.4),
            PasoInicializacionTabla("", "CXP_CadenaProductivaDet", 6.6),
            PasoInicializacionTabla("", "CXP_CadenaProductiva", 7),
            PasoInicializacionTabla("Proceso: Borrando Caja Pagadora", "CXP_CajaPagadoraReposicionDet", 7.2),
            PasoInicializacionTabla("", "CXP_CajaPagadoraReposicion", 7.4),
            PasoInicializacionTabla("", "CXP_CajaPagadoraPagoDet", 7.6),
            PasoInicializacionTabla("", "CXP_CajaPagadoraPago", 7.8),
            PasoInicializacionTabla("", "CXP_CajaPagadoraDet", 7.9),
            PasoInicializacionTabla("", "CXP_CajaPagadora", 8),
            PasoInicializacionTabla("Proceso: Borrando Fecha de proceso", "GEN_FechaProceso", 9),
            PasoInicializacionTabla("Proceso: Borrando presupuesto", "COM_VDPresupuestoComprometido", 10),
            PasoInicializacionTabla("", "COM_PresupuestoComprometido", 11),
            PasoInicializacionTabla("Proceso: Borrando datos tarjeta", "COM_VDReporteSolicPago", 12),
            PasoInicializacionTabla("", "COM_VDReporteSolicPagoSaldo", sin),
            PasoInicializacionTabla("Proceso: Borrando recibos oficiales", "COM_VDReciboSolicPagoD", 14),
            PasoInicializacionTabla("", "COM_VDReciboSolicPagoRet", 14.5),
            PasoInicializacionTabla("", "COM_VDReciboSolicPago", 15),
            PasoInicializacionTabla("Proceso: Borrando ordenes de compra", "COM_OrdenCompraPagada", 20),
            PasoInicializacionTabla("", "COM_OrdenCompraSolPago", 22.5),
            PasoInicializacionTabla("", "COM_OrdenCOMPRAD", 25),
            PasoInicializacionTabla("", "COM_OrdenCompra_Datos", 30),
            PasoInicializacionTabla("", "COM_OrdenCOMPRA", 35),
            PasoInicializacionTabla("Proceso: Borrando solicitud de cotización", "COM_SolicCOTD", 38),
            PasoInicializacionTabla("", "COM_FormaPagoCotizacion", sin),
            PasoInicializacionTabla("", "COM_FormaPagoCuadroAsignacion", sin),
            PasoInicializacionTabla("", "COM_SolicCOTC", 40),
            PasoInicializacionTabla("Proceso: Borrando Pagos Documentos", "COM_PagoDocumentos", 42),
            PasoInicializacionTabla("", "COM_PagoDocumentosCancela", 44),
            PasoInicializacionTabla("Proceso: Borrando Ejercido Documentos", "COM_EjercidoDocumentos", 46),
            PasoInicializacionTabla("", "COM_EjercidoDocumentosCancela", 49),
            PasoInicializacionTabla("Proceso: Borrando solicitud de materiales", "COM_SolicMaterialDxMetas", sin),
            PasoInicializacionTabla("", "COM_SolicMaterialD", 50),
            PasoInicializacionTabla("", "COM_SolicMaterialC", 55),
            PasoInicializacionTabla("", "COM_CuadroASIG", 57),
            PasoInicializacionTabla("Proceso: Borrando entradas por compra", "INV_DetalleEntradaCompra", 60),
            PasoInicializacionTabla("", "INV_CuerpoEntradaCompra", 62),
            PasoInicializacionTabla("Proceso: Borrando Cheques entregados a proveedores", "CXP_ChequesEntProv", 63),
            PasoInicializacionTabla("Proceso: Borrando Cheques entregados a caja pagadora", "CXP_ChequesEntCaja", 64),
            PasoInicializacionTabla("Proceso: Borrando Cheques", "CXP_ChequesDet", 65),
            PasoInicializacionTabla("", "CXP_Cheques", 66),
            PasoInicializacionTabla("Proceso: Borrando Detalle de Facturas", "CXP_DetalleFacturas", 69),
            PasoInicializacionTabla("Proceso: Borrando otras entradas/salidas", "INV_DetalleEntradaSalida", 70),
            PasoInicializacionTabla("", "INV_CuerpoEntradaSalida", 75),
            PasoInicializacionTabla("Proceso: Borrando salidas", "INV_DetalleRequisicion", 77),
            PasoInicializacionTabla("", "INV_CuerpoRequisicion", 83),
            PasoInicializacionTabla("Proceso: Borrando dev. salidas", "INV_DetalleDEVRequisicion", 84),
            PasoInicializacionTabla("", "INV_CuerpoDEVRequisicion", 85),
            PasoInicializacionTabla("Proceso: Inventario Fisico", "INV_InventarioFisico", 86),
            PasoInicializacionTabla("", "INV_DetalleInventarioFisico", 87),
            PasoInicializacionTabla("", "INV_CuerpoInventarioFisico", 88),
            PasoInicializacionTabla("Proceso: Borrando existencias", "INV_ExiGlobal", 90),
            PasoInicializacionTabla("", "INV_Existencias", 95),
            PasoInicializacionTabla("Proceso: Kardex", "INV_Kardex", 98),
            PasoInicializacionTabla("Proceso: Varios", "COM_VD_ControldeObra", 98.5),
            PasoInicializacionTabla("", "GEN_FolioUtilizado", 98.7),
            PasoInicializacionTabla("", "GEN_Bitacora", 99.5),
            PasoInicializacionTabla("", "COM_VDDatosRepGastos", sin),
            PasoInicializacionTabla("Proceso: completo", "", 100),
        };
    }();
    return pasos;
}

QStringList TablasInicializadas()
{
    QStringList r;
    for (const PasoInicializacion& p : PasosInicializacion())
        if (!p.tabla.isEmpty()) r << p.tabla;
    return r;
}

int PausaInicializacion() { return int(200 * QRandomGenerator::global()->generateDouble()) + 50; }

ResultadoInicializacion InicializaBaseDatos(sql::Conexion& con, const SeguimientoInicializacion& seguimiento)
{
    ResultadoInicializacion r;
    const auto falla = [&r, &con] {
        r.estado = EstadoInicializacion::Fallida;
        r.mensaje = MensajeFallaInicializacion(con);
        return r;
    };
    const auto pausa = [&seguimiento] {
        if (seguimiento.pausa) seguimiento.pausa(PausaInicializacion());
    };
    sql::Transaccion t(con);
    if (!t) return falla();
    // The sessions are read inside the transaction, which keeps a workstation from starting one
    // until it ends: SQLite's transaction holds the write lock from its start, and on a server
    // the table of sessions is locked against new rows.
    if (!sql::BloqueaTablaContraCambios(con, QStringLiteral("AU_Usuario_Hostname"))) return falla();
    bool leidas = false;
    r.estaciones = EstacionesConectadas(con, &leidas);
    if (!leidas) return falla();
    if (!r.estaciones.isEmpty()) {
        r.estado = EstadoInicializacion::EstacionesConectadas;
        r.mensaje = textos_inicializacion::kEstacionesConectadas;
        return r;
    }
    // A document table emptied before the tables that refer to it is fine: references are
    // checked once, at the commit.
    if (!con.DifiereRelaciones(false)) return falla();
    for (const PasoInicializacion& paso : PasosInicializacion()) {
        if (!paso.proceso.isEmpty() && seguimiento.proceso) seguimiento.proceso(paso.proceso);
        const bool marcaAvance = paso.progreso >= 0;
        if (paso.tabla.isEmpty() && paso.progreso >= 100) {
            if (!BorraReclamosPendientes(con)) return falla();
            break;
        }
        if (marcaAvance) pausa();
        const bool hecho = paso.tabla.isEmpty()
                               ? BorraADEFASPagadas(con)
                               : con.EjecutaCambio(QStringLiteral("DELETE FROM ") + paso.tabla) >= 0;
        if (!hecho) return falla();
        if (marcaAvance) {
            pausa();
            if (seguimiento.avance) seguimiento.avance(paso.progreso);
        }
    }
    if (!t.Confirma()) {
        r.estado = EstadoInicializacion::Fallida;
        r.mensaje = MensajeFallaInicializacion(con);
        return r;
    }
    // The emptied tables are counted empty over no pages: the documents written next are
    // counted by the pages they take, never taken for one row over pages known empty. The
    // initialisation is done whatever this finds: a failure is only written down.
    QStringList vaciadas = TablasInicializadas();
    for (const DocumentoInicializacion& d : kDocumentosInicializacion) vaciadas << QLatin1String(d.tabla);
    vaciadas.removeDuplicates();
    if (!sql::ActualizaEstadisticas(con, vaciadas, true))
        EscribeLog(QStringLiteral("No se pudieron actualizar las estadísticas de las tablas inicializadas: ") +
                   con.DescripcionError());
    if (seguimiento.avance) seguimiento.avance(100);
    pausa();
    r.estado = EstadoInicializacion::Concluida;
    return r;
}

ResultadoInicializacion InicializaBaseDatosComoDueno(sql::Conexion& principal, const SeguimientoInicializacion& seguimiento)
{
    const std::optional<sql::DatosConexion> dueno =
        DatosDelDueno(principal.datos(), textos_inicializacion::kOperacionInicializar);
    if (!dueno) return {EstadoInicializacion::SinDueno, {}, {}};
    const BorraAlSalir borraDueno(dueno->contrasena);
    // A main connection that already has the owner's login (or an embedded company) does it.
    if (dueno->usuario == principal.datos().usuario) return InicializaBaseDatos(principal, seguimiento);
    sql::Conexion con(*dueno);
    if (!con.Abre()) return {EstadoInicializacion::Fallida, {}, MensajeFallaInicializacion(con)};
    const ResultadoInicializacion r = InicializaBaseDatos(con, seguimiento);
    con.Cierra();
    return r;
}

}  // namespace provexa::admin
