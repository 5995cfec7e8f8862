/*
 * Numbers, loads, checks, totals, saves and cancels the orders kept in COM_OrdenEnergeticos and
 * its detail table. GuardaDatos runs the save: the checks, the merge of repeated products, the
 * totals, the column limits and then Escribe, which writes header and lines in one transaction.
 * That order matters, because each step works on the lines as the one before left them. A save
 * that fails after the merge puts the caller's order back as it was. The row version read by
 * CargarDatos guards both saving and cancelling against a change made in between. Questions to the
 * user live in PreguntaGuardadoOE, which GuardaDatos does not call.
 */
#include "purchasing/orden_energeticos.h"

#include <QDateTime>
#include <algorithm>

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/transaccion.h"
#include "requests/cuentas_renglones.h"
#include "requests/guardado_solicitud.h"
#include "requests/reglas_renglones.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::compras {

namespace {

namespace tg = solicitudes::textos::guardado;

// The line is stored: a product code and a quantity above 0.
bool SeGuarda(const LineaSolicitud& l) { return !l.Vacia() && l.cantidad > Moneda(); }

// An invalid date is stored as today. The time is midnight, so the column holds plain days.
QDateTime Dia(const QDate& fecha) { return QDateTime(fecha.isValid() ? fecha : QDate::currentDate(), QTime(0, 0)); }

// Splits a joined key into exactly `niveles` texts, level 1 at index 0; CCostoMeta relies on that
// place when it reads value(0).
QStringList Niveles(const QString& clave, int niveles, int tipo)
{
    QStringList r;
    for (int n = 1; n <= niveles; ++n) r << ExtraeNivel(clave, n, tipo);
    return r;
}

// Builds a refusal that has a message to show. A FallaOE with an empty message also stops the
// save, but leaves the caller nothing to tell.
FallaOE Falla(const QString& mensaje, CampoOE foco, const QString& titulo = textos::oe::kCaption,
              Icono icono = Icono::Informacion)
{
    return FallaOE{mensaje, titulo, icono, foco};
}

// The account and cost centre a line stores: joined from its level cells with the link, "SC"
// without it.
QString CuentaLinea(const ConexionRef& contable, const LineaSolicitud& l, bool enlace)
{
    return enlace ? ClaveDeNiveles(contable, l.nivelesCuenta, kTipoCuenta).trimmed() : QStringLiteral("SC");
}
// The order's cost centre lives in its lines: a line without one of its own (the budget checked
// by account alone leaves its cells empty) stores the header's, so a load finds it again.
QString CCostoLinea(const ConexionRef& contable, const LineaSolicitud& l, const EncabezadoOE& e, bool enlace)
{
    if (!enlace) return QStringLiteral("SC");
    // Blanks alone count as no cost centre, so a line with empty cells falls back to the header's.
    const QString propio = ClaveDeNiveles(contable, l.nivelesCCosto, kTipoCCosto).trimmed();
    return propio.isEmpty() ? e.centroCosto.trimmed() : propio;
}

// The goal check of a save uses the line's cost centre (its first level), else the header's.
QString CCostoMeta(const LineaSolicitud& l, const EncabezadoOE& e)
{
    // value(0) is an empty text when the line has no cells. Both branches give a first level only,
    // so the goals are searched by the same kind of key whether it comes from the line or the
    // header.
    const QString propio = l.nivelesCCosto.value(0).trimmed();
    return propio.isEmpty() ? ExtraeNivel(e.centroCosto, 1, kTipoCCosto).trimmed() : propio;
}

// One attempt of the save in a transaction of its own; false at the first failure, all of it
// rolled back.
bool Escribe(sql::Conexion& con, const ConexionRef& contable, OrdenEnergeticos& o, const ConfiguracionOE& config, ResultadoGuardadoOE& r)
{
    // `e` refers into the caller's order, so a number assigned below shows there at once.
    // GuardaDatos undoes it from its copy when the attempt fails.
    EncabezadoOE& e = o.encabezado;
    sql::Transaccion t(con);
    if (!t) return false;
    // Kept before the number can change, so the user can be told which number was shown and which
    // was stored.
    r.folioMostrado = e.folio;
    // An order loaded at version 4 stands at 5 after its save. A new order drops this value for
    // VersionInicial.
    int64_t version = o.version + 1;
    if (o.estado == EstadoOE::Nueva) {
        // The number is chosen in the same transaction that inserts it, so a rollback undoes both.
        const solicitudes::FolioAsignado f = AsignaFolioOE(con, e.folio);
        if (!f.ok) return false;
        e.folio = f.folio;
        r.folioMovido = f.movido;
        version = VersionInicial();
    } else {
        // Only over the order as it was loaded, and only while it is saved ('G').
        const ReclamoVersion reclamo =
            ReclamaVersion(con, kTablaOE, CondicionSQL(QStringLiteral("OEN_Folio = ? AND OEN_Estatus = 'G'"), {e.folio}),
                           o.version);
        // The order is gone or no longer 'G'. Recording it on the connection lets GuardaDatos
        // recognise it through EsDocumentoModificado and give up instead of trying again.
        if (reclamo == ReclamoVersion::NoExiste) RegistraDocumentoModificado(con);
        if (reclamo != ReclamoVersion::Hecho) return false;
    }
    // Shared by the INSERT and the UPDATE, so its order must match both column lists. Negative
    // keys are stored as 0. With `particular` set, the vehicle and driver are stored as text and
    // their keys as 0; otherwise the texts are empty. Amounts travel as text, not as floating
    // point.
    const QVariantList valores{Dia(e.fecha),
                               e.direccion,
                               std::max<int32_t>(0, e.subdireccion),
                               e.departamento,
                               std::max<int32_t>(0, e.proveedor),
                               e.particular ? 0 : std::max<int32_t>(0, e.vehiculo),
                               e.particular ? 0 : std::max<int32_t>(0, e.conductor),
                               e.observaciones.left(250),
                               o.totales.subtotal.Texto(),
                               o.totales.impuesto.Texto(),
                               o.totales.total.Texto(),
                               QStringLiteral("G"),
                               e.observaciones2.left(250),
                               e.observaciones3.left(250),
                               e.tipo,
                               e.fondos,
                               e.particular ? 1 : 0,
                               e.particular ? e.vehiculoDesc.left(100) : QString(),
                               e.particular ? e.conductorNom.left(100) : QString()};
    if (o.estado == EstadoOE::Nueva) {
        QVariantList v{e.folio};
        // Appending a list to a list adds its elements one by one: number first, the shared values
        // next and the version last, 21 values for the 21 columns.
        v << valores << qlonglong(version);
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenEnergeticos (OEN_Folio, OEN_Fecha, OEN_Direccion, "
                                             "OEN_SubDireccion, OEN_Departamento, OEN_Proveedor, OEN_Vehiculo, OEN_Conductor, "
                                             "OEN_Observaciones, OEN_SubTotal, OEN_Impuestos, OEN_Total, OEN_Estatus, "
                                             "OEN_Observaciones2, OEN_Observaciones3, OEN_Tipo, OEN_Cuenta, OEN_Particular, "
                                             "OEN_VehiculoDesc, OEN_ConductorNom, VersionFila) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              v) != 1)
            return false;
    } else {
        // VersionFila is left out of this statement: the claim above has already dealt with it.
        // The number goes last, for the WHERE.
        QVariantList v = valores;
        v << e.folio;
        if (con.EjecutaCambio(QStringLiteral("UPDATE COM_OrdenEnergeticos SET OEN_Fecha = ?, OEN_Direccion = ?, "
                                             "OEN_SubDireccion = ?, OEN_Departamento = ?, OEN_Proveedor = ?, OEN_Vehiculo = ?, "
                                             "OEN_Conductor = ?, OEN_Observaciones = ?, OEN_SubTotal = ?, OEN_Impuestos = ?, "
                                             "OEN_Total = ?, OEN_Estatus = ?, OEN_Observaciones2 = ?, OEN_Observaciones3 = ?, "
                                             "OEN_Tipo = ?, OEN_Cuenta = ?, OEN_Particular = ?, OEN_VehiculoDesc = ?, "
                                             "OEN_ConductorNom = ? WHERE OEN_Folio = ?"),
                              v) != 1)
            return false;
    }
    // The lines are replaced as a whole, so rows removed or merged on screen leave nothing behind.
    // Deleting 0 rows is normal for a new order; only a negative count is a failure.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_OrdenEnergeticosDet WHERE OED_Folio = ?"), {e.folio}) < 0)
        return false;
    // The lines in one statement of many rows.
    QStringList filas;
    QVariantList v;
    int esperadas = 0;
    for (int fila = 1; fila <= o.lineas.Filas(); ++fila) {
        const LineaSolicitud& l = o.lineas.Fila(fila);
        if (!SeGuarda(l)) continue;
        filas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Every amount of a saved line was found to fit its column just before the write
        // (ImporteFueraDeColumnaOE): the product and the sum below always have a result.
        const Moneda importe = Moneda::Producto(l.cantidad, l.precio).value_or(Moneda());
        // OED_Renglon is the row of the grid, so skipped rows leave gaps: rows 1 and 3 are stored
        // as 1 and 3, and CargarDatos, which only follows their order, shows them as 1 and 2. The
        // fourteen values must keep the order of the column list below.
        v << e.folio << fila << sql::ClaveBD(l.codigo.trimmed()) << l.descripcion.trimmed().left(250)
          << l.unidad.left(30) << CuentaLinea(contable, l, config.enlaceContable) << CCostoLinea(contable, l, e, config.enlaceContable)
          << l.cantidad.Texto() << l.precio.Texto() << importe.Texto() << l.impuesto.Texto()
          << Moneda::Suma(l.importe, l.impuesto).value_or(Moneda()).Texto() << (config.usaMetas ? l.meta : 0)
          << (config.usaMetas ? l.actividad : 0);
        // Counts the rows sent, so a statement that stores fewer lines than asked fails the save.
        ++esperadas;
    }
    // With no line to store the statement is skipped, because VALUES needs at least one row; the
    // header is saved all the same.
    if (esperadas > 0 &&
        con.EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenEnergeticosDet (OED_Folio, OED_Renglon, OED_Producto, "
                                         "OED_Descripcion, OED_Unidad, OED_Cuenta, OED_CCostos, OED_Cantidad, "
                                         "OED_PrecioUnitario, OED_Importe, OED_Impuesto, OED_Total, OED_Meta, "
                                         "OED_Actividad) VALUES ") +
                              filas.join(QStringLiteral(", ")),
                          v) != esperadas)
        return false;
    if (!t.Confirma()) return false;
    // Taken over only after the commit: the next claim compares this version with the stored one,
    // and it must not run ahead of the table.
    o.version = version;
    return true;
}

}  // namespace

ConfiguracionOE ConfiguracionOE::DeSesion(const ContextoSesion& ctx)
{
    const CParametros& p = Parametros();
    ConfiguracionOE c;
    c.enlaceContable = p.EMP_EnlaceContable;
    c.usaMetas = p.EMP_UsaMetas;
    c.validarSoloCuenta = p.EMP_PttosValidarSoloCuenta;
    c.validarCuentaYCCosto = p.EMP_PttosValidarCuentayCCosto;
    c.validarMixto = p.EMP_PttosValidarMixto;
    c.sinPresupuesto = p.EMP_CapturarSolicitudesSinPresupuesto;
    c.trimBlock = p.PAR_TrimBlock;
    c.nombreEmpresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    c.centrosUsuario = gCCostosUsuario;
    // May be an invalid date; ValidaFechaProceso then sets no limit.
    c.fechaProceso = ctx.fecha;
    c.usuario = ctx.usuario;
    return c;
}

// Proposes a number without reserving it. Two users may be shown the same one; AsignaFolioOE
// settles it at the save.
int32_t SiguienteFolio(sql::Conexion& con, bool& ok)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(OEN_Folio), 0) AS Ultimo FROM COM_OrdenEnergeticos"));
    ok = bool(rs);
    // The 1 returned after a failed read means nothing, as `ok` is false; callers must look at
    // `ok` before the number. COALESCE turns an empty table into 0, so the first order goes
    // through FolioSiguiente like the others.
    if (!rs || rs->EOF_()) return 1;
    const auto siguiente = FolioSiguiente(con, rs->Campo(QStringLiteral("Ultimo")).toLongLong());
    ok = siguiente.has_value();
    return siguiente.value_or(0);
}

// Looks for the first number not in use from `folio` upwards; the ascending order of the query is
// what lets a gap be found. With 7, 8 and 10 taken, a search from 7 gives 9.
int32_t BuscaFolioLibre(sql::Conexion& con, int32_t folio, bool& ok)
{
    return PrimerFolioLibre(
        con, QStringLiteral("SELECT OEN_Folio FROM COM_OrdenEnergeticos WHERE OEN_Folio >= ? ORDER BY OEN_Folio"), {folio},
        folio, ok);
}

// Gives a new order its final number, the one shown or the next free one. It belongs inside the
// transaction of the save, since the choice only holds if the insert follows.
solicitudes::FolioAsignado AsignaFolioOE(sql::Conexion& con, int32_t folioMostrado)
{
    solicitudes::FolioAsignado r;
    r.folio = folioMostrado;
    // The choice is locked before the search. Searching first would let two saves find the same
    // free number.
    if (!BloqueaEleccionFolio(con, kTablaOE)) return r;
    bool ok = false;
    // The clamp keeps the search within the numbers a user may type: 0 starts at 1, and a number
    // above the maximum starts at the maximum.
    r.folio = BuscaFolioLibre(con, std::clamp<int32_t>(folioMostrado, 1, kFolioTecleadoMaximo), ok);
    if (!ok) return r;
    // Compared with the number as shown, so one changed by the clamp is announced as moved too.
    r.movido = r.folio != folioMostrado;
    r.ok = true;
    return r;
}

void NuevaOrden(OrdenEnergeticos& o, int32_t folio)
{
    // The grid layout is set aside because the assignment below resets the whole order, and the
    // layout has to outlive it.
    const solicitudes::DisposicionRejilla disposicion = o.lineas.disposicion;
    o = OrdenEnergeticos();
    o.lineas.disposicion = disposicion;
    o.encabezado.folio = folio;
    o.encabezado.fecha = QDate::currentDate();
}

ResultadoCarga CargarDatos(const ConexionRef& con, int32_t folio, const ConfiguracionOE& config, OrdenEnergeticos& o)
{
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT OEN_Folio, OEN_Fecha, OEN_Direccion, OEN_SubDireccion, OEN_Departamento, OEN_Proveedor, "
                            "OEN_Vehiculo, OEN_Conductor, OEN_Observaciones, OEN_Estatus, OEN_Observaciones2, "
                            "OEN_Observaciones3, OEN_Tipo, OEN_Cuenta, OEN_Particular, OEN_VehiculoDesc, "
                            "OEN_ConductorNom, VersionFila FROM COM_OrdenEnergeticos WHERE OEN_Folio = ?"),
        {folio});
    if (!rs) return ResultadoCarga::Fallo;
    if (rs->EOF_()) return ResultadoCarga::NoExiste;
    const RecordsetRef det = LeeConReintento(
        con, QStringLiteral("SELECT OED_Producto, OED_Descripcion, OED_Unidad, OED_Cuenta, OED_CCostos, OED_Cantidad, "
                            "OED_PrecioUnitario, OED_Meta, OED_Actividad FROM COM_OrdenEnergeticosDet "
                            "WHERE OED_Folio = ? ORDER BY OED_Renglon"),
        {folio});
    // Both reads finish before anything is filled in. The new order is built in `n`, so a failure
    // here or in the totals leaves the order on screen as it was.
    if (!det) return ResultadoCarga::Fallo;
    auto campo = [&](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
    OrdenEnergeticos n;
    n.lineas.disposicion = o.lineas.disposicion;
    EncabezadoOE& e = n.encabezado;
    e.folio = NuloALargo(campo("OEN_Folio"));
    e.fecha = NuloAFecha(campo("OEN_Fecha"));
    // Kept apart from the date the user can edit, so ValidaFechaProceso can still see the day the
    // order was stored with.
    n.fechaGuardada = e.fecha;
    e.direccion = NuloALargo(campo("OEN_Direccion"));
    e.subdireccion = NuloALargo(campo("OEN_SubDireccion"));
    e.departamento = NuloALargo(campo("OEN_Departamento"));
    e.proveedor = NuloALargo(campo("OEN_Proveedor"));
    e.vehiculo = NuloALargo(campo("OEN_Vehiculo"));
    e.conductor = NuloALargo(campo("OEN_Conductor"));
    e.observaciones = NuloATexto(campo("OEN_Observaciones"));
    e.observaciones2 = NuloATexto(campo("OEN_Observaciones2"));
    e.observaciones3 = NuloATexto(campo("OEN_Observaciones3"));
    e.tipo = NuloALargo(campo("OEN_Tipo"));
    e.fondos = NuloALargo(campo("OEN_Cuenta"));
    e.particular = NuloABooleano(campo("OEN_Particular"));
    e.vehiculoDesc = NuloATexto(campo("OEN_VehiculoDesc"));
    e.conductorNom = NuloATexto(campo("OEN_ConductorNom"));
    // Any status but "C" counts as saved here; the save and the cancellation still ask the table
    // for 'G'.
    n.estado = NuloATexto(campo("OEN_Estatus")) == QLatin1String("C") ? EstadoOE::Cancelada : EstadoOE::Guardada;
    n.version = qlonglong(NuloADoble(campo("VersionFila")));
    // At least one level, so a line has a first cell even when no level lengths are loaded.
    const int nc = std::max<int>(1, int(gLongitudesCuenta.size()));
    const int ncc = std::max<int>(1, int(gLongitudesCCosto.size()));
    QString ultimoCCosto;
    int fila = 0;
    for (; !det->EOF_(); det->MoveNext()) {
        auto d = [&](const char* c) { return det->Campo(QString::fromLatin1(c)); };
        LineaSolicitud& l = n.lineas.Fila(++fila);
        l.codigo = NuloATexto(d("OED_Producto"));
        l.descripcion = NuloATexto(d("OED_Descripcion"));
        l.unidad = NuloATexto(d("OED_Unidad"));
        l.cantidad = LeeMoneda(d("OED_Cantidad"));
        l.precio = LeeMoneda(d("OED_PrecioUnitario"));
        l.meta = NuloALargo(d("OED_Meta"));
        l.actividad = NuloALargo(d("OED_Actividad"));
        // Loaded rows are not known to be products (the flag is not stored): never merged.
        l.esPRSE = false;
        // Without the link the columns hold the "SC" written by CuentaLinea and CCostoLinea, which
        // is no key to split; the cells stay empty.
        if (config.enlaceContable) {
            l.nivelesCuenta = Niveles(NuloATexto(d("OED_Cuenta")), nc, kTipoCuenta);
            ultimoCCosto = NuloATexto(d("OED_CCostos"));
            l.nivelesCCosto = Niveles(ultimoCCosto, ncc, kTipoCCosto);
        }
    }
    n.lineas.RenglonesSMS = fila;
    // The header has no cost centre column of its own, so the last line read supplies it: with
    // lines on 110 and then 120 the header shows 120.
    if (config.enlaceContable) e.centroCosto = ultimoCCosto.trimmed();
    // The stored totals are not read. They are worked out again from quantities, prices and the
    // products' present rates, so an order may show a different tax from the one it was saved
    // with.
    if (!CalculaTotales(con, n)) return ResultadoCarga::Fallo;
    o = std::move(n);
    return ResultadoCarga::Cargada;
}

bool CalculaTotales(const ConexionRef& con, OrdenEnergeticos& o)
{
    const std::optional<TotalesSMS> t = solicitudes::CalculaImpuestosSMS(
        o.lineas, 1, [&](const QString& codigo, double& tasa) {
            // The retry sits around the rate of a single product, so one failed read does not
            // start the whole calculation again. Attempts count from 1: with a limit of 3, the
            // third failure ends it.
            for (int intento = 1;; ++intento) {
                bool ok = false;
                tasa = solicitudes::TasaImpuestoProducto(*con, codigo, ok);
                if (ok) return true;
                bool reintentar = false;
                long nativo = 0;
                ManejaErrorBD(con, reintentar, nativo);
                // Tested from left to right: the connection is reopened only when a retry was
                // asked for and attempts remain, and a failed reopening ends the calculation.
                if (!reintentar || intento >= kMaxReintentos || !con->Reabre()) return false;
            }
        },
        textos::oe::kTotalExcede);
    if (!t) return false;
    // Reached only with a full result, so a failed calculation leaves the former totals in place.
    o.totales = *t;
    return true;
}

int AcumulaProductosRepetidos(ModeloLineasSMS& lineas)
{
    // value(i) gives an empty text past the end, so a list with fewer levels equals a longer one
    // whose extra levels are blank: {"5101"} and {"5101", ""} are the same charge.
    auto iguales = [](const QStringList& x, const QStringList& y) {
        for (int i = 0; i < std::max(x.size(), y.size()); ++i)
            if (x.value(i).trimmed() != y.value(i).trimmed()) return false;
        return true;
    };
    // Products (never services) whose price and charge agree: a line that differs in any of them
    // keeps its own.
    return solicitudes::JuntaRenglones(lineas, [&](const LineaSolicitud& a, const LineaSolicitud& b) {
        // Two lines of 10 and 5 with the same price, account, cost centre, goal and activity
        // become one of 15; with another price they stay two. Loaded lines have esPRSE false, so
        // they stay apart.
        return a.esPRSE && b.esPRSE && a.precio == b.precio && iguales(a.nivelesCuenta, b.nivelesCuenta) &&
               iguales(a.nivelesCCosto, b.nivelesCCosto) && a.meta == b.meta && a.actividad == b.actividad;
    });
}

bool SinProductosCapturados(const ModeloLineasSMS& lineas) { return solicitudes::SinProductosSMS(lineas); }

namespace {

// The first saved line whose quantity, price, amount, tax or total with tax does not fit its
// column; 0 when the order's totals do not; none when everything fits. Checked before the
// write, so that no amount is stored past its column (SQLite would take it) or as 0.
std::optional<int> ImporteFueraDeColumnaOE(const ModeloLineasSMS& lineas)
{
    // No value means that the product or sum went past the money type itself, which counts as not
    // fitting.
    const auto cabe = [](const std::optional<Moneda>& m) { return m && Moneda::CabeColumna(*m); };
    TotalExacto subtotal, impuesto;
    for (int fila = 1; fila <= lineas.Filas(); ++fila) {
        // FilaSiExiste gives null for a row the model does not hold, which is passed over like an
        // empty one.
        const LineaSolicitud* p = lineas.FilaSiExiste(fila);
        // The same test as in Escribe, so a line that will not be written cannot stop the save.
        if (!p || !SeGuarda(*p)) continue;
        const LineaSolicitud& l = *p;
        if (!cabe(l.cantidad) || !cabe(l.precio) || !cabe(Moneda::Producto(l.cantidad, l.precio)) || !cabe(l.importe) ||
            !cabe(l.impuesto) || !cabe(Moneda::Suma(l.importe, l.impuesto)))
            return fila;
        subtotal.Agrega(l.importe);
        impuesto.Agrega(l.impuesto);
    }
    // The totals are dereferenced only after both were found to have a value; the order of the
    // conditions protects that. Lines that fit one by one can still add up to a total that does
    // not.
    if (!cabe(subtotal.Valor()) || !cabe(impuesto.Valor()) || !cabe(Moneda::Suma(*subtotal.Valor(), *impuesto.Valor())))
        return 0;
    return std::nullopt;
}

}  // namespace

QString DatosBITdeOE(const ModeloLineasSMS& lineas)
{
    int cuenta = 0;
    // A sum past the money type is left blank, never short of a line.
    TotalExacto cantidad, importe;
    for (const LineaSolicitud& l : lineas.Todas()) {
        // Lines with a product code count even at quantity 0, so this number can be higher than
        // that of the rows Escribe stores.
        if (l.Vacia()) continue;
        ++cuenta;
        cantidad.Agrega(l.cantidad);
        importe.Agrega(Moneda::Suma(l.importe, l.impuesto));
    }
    const auto texto = [](const std::optional<Moneda>& m, int decimales) {
        return m ? solicitudes::TextoMiles(*m, decimales) : QString();
    };
    return QStringLiteral(" con Producto(s) = %1 Cantidad Total = %2  Importe Total = $ %3")
        .arg(cuenta)
        .arg(texto(cantidad.Valor(), 4), texto(importe.Valor(), 2));
}

QString TextoBitacoraOE(int32_t folio, const QDate& fecha, const ModeloLineasSMS& lineas)
{
    return QStringLiteral("Orden de energéticos No. %1 Fecha: %2").arg(folio).arg(fecha.toString(QStringLiteral("dd/MM/yyyy"))) +
           DatosBITdeOE(lineas);
}

std::optional<FallaOE> ValidaFechaProceso(const OrdenEnergeticos& o, const ConfiguracionOE& config)
{
    // Without a process date there is no limit and any order date passes.
    if (!config.fechaProceso.isValid()) return std::nullopt;
    // Both the date on screen and the stored one are tested. With a process date of 1 March, an
    // order stored on 20 February is refused even when its date is changed to 5 March. A date
    // equal to the process date passes.
    const bool antes = config.fechaProceso > o.encabezado.fecha ||
                       (o.estado != EstadoOE::Nueva && o.fechaGuardada.isValid() && config.fechaProceso > o.fechaGuardada);
    if (!antes) return std::nullopt;
    return Falla(textos::oe::kFechaProceso, CampoOE::Fecha, textos::oe::kCaption, Icono::Pregunta);
}

std::optional<FallaOE> ValidaCCostoUsuario(const OrdenEnergeticos& o, const ConfiguracionOE& config)
{
    // Without the accounting link lines store "SC" as their cost centre, so there is no permission
    // to check.
    if (!config.enlaceContable) return std::nullopt;
    const solicitudes::PermisoCCosto permiso =
        solicitudes::CentroCostoPermitido(o.encabezado.centroCosto.trimmed(), config.centrosUsuario);
    if (permiso == solicitudes::PermisoCCosto::Permitido) return std::nullopt;
    return Falla(solicitudes::MensajePermisoCCosto(permiso), CampoOE::CentroCosto, textos::oe::kTituloCCostos,
                 Icono::Critico);
}

std::optional<FallaOE> ValidaGuardado(const ConexionRef& con, const ConexionRef& contable, OrdenEnergeticos& o, const ConfiguracionOE& config)
{
    // The questions come before the refusals. GuardaDatos repeats only RevisaGuardadoOE, so a
    // window that called this first does not have its user asked twice.
    if (auto f = PreguntaGuardadoOE(con, o)) return f;
    return RevisaGuardadoOE(con, contable, o, config);
}

std::optional<FallaOE> PreguntaGuardadoOE(const ConexionRef& con, const OrdenEnergeticos& o)
{
    const EncabezadoOE& e = o.encabezado;
    // The answer that stops the save without a message: the order is cancelled, a read failed, or
    // the user said no.
    const FallaOE reportada{};
    // 1. A cancelled order stays as it is.
    if (o.estado == EstadoOE::Cancelada) return reportada;
    // 2. A new order of a direction with sub-directions, saved without one.
    if (o.estado == EstadoOE::Nueva && e.subdireccion <= 0) {
        // Three outcomes: no value for a failed read, false for no sub-directions, true when the
        // direction has some.
        const auto sub = ExisteConReintento(
            con, QStringLiteral("SELECT SDD_ClaveDire FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"), {e.direccion});
        if (!sub) return reportada;
        // Only a yes goes on without a sub-direction; Escribe then stores 0 for it.
        if (*sub && Pregunta(tg::kSinSubdireccion, textos::oe::kCaption, Botones::SiNo) != Respuesta::Si) return reportada;
    }
    return std::nullopt;
}

std::optional<FallaOE> RevisaGuardadoOE(const ConexionRef& con, const ConexionRef& contable, OrdenEnergeticos& o,
                                        const ConfiguracionOE& config)
{
    const EncabezadoOE& e = o.encabezado;
    // Returned for failed reads only, which are kept apart from a key that does not exist: the
    // latter gets a message and the field to go back to.
    const FallaOE reportada{};
    // 3, 4. Direction and department.
    const auto dire =
        ExisteConReintento(con, QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire = ?"), {e.direccion});
    if (!dire) return reportada;
    if (!*dire) return Falla(tg::kDireccionInvalida, CampoOE::Direccion);
    // The department is searched together with its direction, so a key that exists only under
    // another direction is refused.
    const auto depa = ExisteConReintento(
        con, QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
        {e.direccion, e.departamento});
    if (!depa) return reportada;
    if (!*depa) return Falla(tg::kDepartamentoInvalido, CampoOE::Departamento);
    // 5. The supplier.
    if (e.proveedor > 0) {
        // A supplier of 0 or less is none: it skips this check and is stored as 0.
        const auto pro =
            ExisteConReintento(con, QStringLiteral("SELECT PRO_Clave FROM GEN_Proveedor WHERE PRO_Clave = ?"), {e.proveedor});
        if (!pro) return reportada;
        if (!*pro) return Falla(tg::kProveedorInvalido, CampoOE::Proveedor);
    }
    // 6. The accounting data.
    if (config.enlaceContable) {
        // An empty cost centre gives false without reading the accounting. No value means that the
        // reading failed, which is not the same as an incomplete key.
        const std::optional<bool> ultimo = solicitudes::LecturaContable(
            [&] { return !e.centroCosto.trimmed().isEmpty() && EsUltimoNivel(contable, e.centroCosto.trimmed(), kTipoCCosto); });
        if (!ultimo) return reportada;
        if (!*ultimo) return Falla(textos::oe::kCCostoCompleto, CampoOE::CentroCosto, QString());
        if (auto f = ValidaCCostoUsuario(o, config)) return f;
        // The check gets the caption and shows its own message, so the refusal carries only the
        // grid as the place to return to.
        if (!solicitudes::ValidaCuentasSMS(contable, o.lineas, textos::oe::kCaption)) return FallaOE{{}, {}, Icono::Informacion, CampoOE::Rejilla};
        if (config.validarMixto && !solicitudes::ValidaCuentasCCostoSMS(contable, o.lineas, textos::oe::kCaption))
            return FallaOE{{}, {}, Icono::Informacion, CampoOE::Rejilla};
        if (config.usaMetas) {
            for (int fila = 1; fila <= o.lineas.RenglonesSMS; ++fila) {
                const LineaSolicitud* l = o.lineas.FilaSiExiste(fila);
                if (!l || l->Vacia()) continue;
                // The goal is searched under the line's own cost centre, or the header's when it
                // has none, and the message names the one that was used.
                const QString cc = CCostoMeta(*l, e);
                const auto meta = ExisteConReintento(
                    con, QStringLiteral("SELECT MET_Clave FROM PPT_Metas WHERE MET_CCostos = ? AND MET_Clave = ?"), {cc, l->meta});
                if (!meta) return reportada;
                if (!*meta) return Falla(tg::kMetaInexistente.arg(fila).arg(cc), CampoOE::Rejilla);
                // The activity is searched under the cost centre and goal just confirmed, so the
                // message can blame the activity alone.
                const auto act = ExisteConReintento(con,
                                                    QStringLiteral("SELECT ACT_Clave FROM PPT_Actividades WHERE ACT_CCostos = ? "
                                                                   "AND ACT_Meta = ? AND ACT_Clave = ?"),
                                                    {cc, l->meta, l->actividad});
                if (!act) return reportada;
                if (!*act) return Falla(tg::kActividadInexistente.arg(fila).arg(cc).arg(l->meta), CampoOE::Rejilla);
            }
        }
    }
    // 7. At least one line.
    if (SinProductosCapturados(o.lineas)) return Falla(tg::kSinProductos, CampoOE::Rejilla, QString());
    return std::nullopt;
}

ResultadoGuardadoOE GuardaDatos(const ConexionRef& con, const ConexionRef& contable, OrdenEnergeticos& o, const ConfiguracionOE& config)
{
    // Returns a result with nothing saved and no message, as PreguntaGuardadoOE does for a
    // cancelled order.
    if (o.estado == EstadoOE::Cancelada) return {};
    if (const auto f = ValidaFechaProceso(o, config)) {
        Mensaje(f->mensaje, f->icono, f->titulo);
        return {};
    }
    // What the window refuses in the order itself is refused for every caller of the save; an
    // empty message was shown by its own check.
    if (auto f = RevisaGuardadoOE(con, contable, o, config)) {
        if (!f->mensaje.isEmpty()) Mensaje(f->mensaje, f->icono, f->titulo.isEmpty() ? textos::oe::kCaption : f->titulo);
        ResultadoGuardadoOE r;
        // Handed back so that the caller can find the field to correct; the other refusals of this
        // method return without it.
        r.rechazo = std::move(f);
        return r;
    }
    // Taken before the merge, so a failure further down can give the user back the lines as they
    // were typed.
    const OrdenEnergeticos previa = o;
    // Quantities of one product that together do not fit their column: refused naming the row,
    // the lines left unmerged on screen and nothing written.
    if (const int fila = AcumulaProductosRepetidos(o.lineas); fila != 0) {
        Mensaje(solicitudes::textos::kCantidadRenglonExcedida.arg(fila), Icono::Informacion, textos::oe::kCaption);
        return {};
    }
    // Worked out again after the merge, since a joined quantity changes its line's amount and tax;
    // the limits below test these new figures.
    if (!CalculaTotales(con, o)) {
        o = previa;
        return {};
    }
    if (const std::optional<int> fila = ImporteFueraDeColumnaOE(o.lineas)) {
        Mensaje(*fila > 0 ? textos::oe::kRenglonExcede.arg(*fila) : textos::oe::kTotalExcede, Icono::Informacion,
                textos::oe::kCaption);
        o = previa;
        return {};
    }
    // The audit text describes the lines as stored.
    const OrdenEnergeticos aGuardar = o;
    ResultadoGuardadoOE r;
    for (int intento = 1;; ++intento) {
        // Started afresh on each attempt, so a number moved by a failed one is not announced
        // later.
        r = ResultadoGuardadoOE();
        if (Escribe(*con, contable, o, config, r)) break;
        // Both errors are copied before anything else touches the connection, because the list is
        // cleared a few lines below.
        const QList<sql::ErrorBD> errores = con->Errors();
        const sql::ErrorEjecucion err = sql::Err();
        o = previa;
        con->LimpiaErrores();
        // The errors are put back after the clearing, so that the tests and the handler below
        // still find the cause of the failure.
        for (const sql::ErrorBD& x : errores) con->RegistraError(x.nativo, x.descripcion, err.Number);
        if (EsDocumentoModificado(errores)) {
            // Saving again would be refused the same way: what is on screen stays for the user.
            AvisaDocumentoModificado(textos::oe::kCaption);
            return {};
        }
        // Cut by a lost connection: told once, and saved again only when the user repeats it.
        if (ReportaGuardadoCortado(con)) return {};
        Mensaje(textos::oe::kErrorTransaccion, Icono::Critico, textos::oe::kTituloError);
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        // Here `o` already holds the order as it was before the merge, so giving up needs no
        // further undoing.
        if (!reintentar || intento >= kMaxReintentos) return {};
        // Reopened before the next attempt, which starts a transaction of its own and, for a new
        // order, chooses its number again.
        con->Reabre();
        // The merged lines again for the next attempt.
        o = aGuardar;
    }
    r.guardada = true;
    r.nueva = previa.estado == EstadoOE::Nueva;
    o.estado = EstadoOE::Guardada;
    // The date just saved becomes the stored one, so the next ValidaFechaProceso compares with
    // what the table holds now.
    o.fechaGuardada = o.encabezado.fecha;
    // The merge may have left fewer rows, and RevisaGuardadoOE walks the lines up to this count.
    o.lineas.RenglonesSMS = o.lineas.UltimaConCodigo();
    // Told only after the commit, when the number is final: for example 15 was shown and 16 was
    // stored.
    if (r.folioMovido) Mensaje(solicitudes::MensajeFolioMovido(o.encabezado.folio, r.folioMostrado));
    // The number comes from `o`, because aGuardar was copied before Escribe could move it; the
    // lines come from aGuardar. Written after the commit, so a failed save leaves no trace of an
    // order.
    RecordTrace(*con, config.usuario, modulo_bitacora::kOrdenEnergia, r.nueva ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
                TextoBitacoraOE(o.encabezado.folio, o.encabezado.fecha, aGuardar.lineas));
    return r;
}

ResultadoCancelacion CancelaOrden(const ConexionRef& con, OrdenEnergeticos& o, const ConfiguracionOE& config)
{
    // A new order has no row to cancel and a cancelled one stays as it is; neither gets a message.
    if (o.estado != EstadoOE::Guardada) return ResultadoCancelacion::NoAplica;
    // Both checks run while the list is built, before the loop starts; when both refuse, only the
    // date is told.
    for (const auto& f : {ValidaFechaProceso(o, config), ValidaCCostoUsuario(o, config)})
        if (f) {
            Mensaje(f->mensaje, f->icono, f->titulo);
            return ResultadoCancelacion::Rechazada;
        }
    // The second question is asked only after a yes to the first. A no to either leaves the order
    // untouched and counts as NoAplica, not as a refusal.
    if (Pregunta(textos::oe::kPreguntaCancelar, textos::oe::kCaption, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si ||
        Pregunta(textos::oe::kConfirmaCancelar, textos::oe::kCaption, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si)
        return ResultadoCancelacion::NoAplica;
    // Over the order as it was loaded: saved, and not written since.
    const int n = con->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenEnergeticos SET OEN_Estatus = 'C', ") + SumaVersion() +
                                         QStringLiteral(" WHERE OEN_Folio = ? AND OEN_Estatus = 'G' AND VersionFila = ?"),
                                     {o.encabezado.folio, qlonglong(o.version)});
    // Negative is a statement that failed; 0, below, is one that ran and found no row with that
    // number, status and version.
    if (n < 0) {
        ManejaErrorBD(con);
        return ResultadoCancelacion::Fallo;
    }
    // Someone else saved or cancelled the order since it was loaded, or its row is gone. `o` keeps
    // its old state and has to be loaded again before another try.
    if (n == 0) {
        AvisaDocumentoModificado(textos::oe::kCaption);
        return ResultadoCancelacion::Rechazada;
    }
    o.estado = EstadoOE::Cancelada;
    // Follows the SumaVersion of the statement, so `o` keeps the version its row now has.
    ++o.version;
    return ResultadoCancelacion::Cancelada;
}

}  // namespace provexa::compras
