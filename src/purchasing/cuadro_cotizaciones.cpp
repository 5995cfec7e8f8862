/*
 * Gathers what the table comparing one group's quotations shows, picks the cheapest quotation for
 * a row and records the printout. Loading a group first walks its quotation numbers from 1
 * upwards, then takes the products from quotation 1 and the heading data from the request. The
 * columns are read separately, one per quotation marked for the table, and their cells match the
 * products by position, so that read needs the product count from the load. Recording the printout
 * updates the listed quotations together and stamps the time only where none counts as printed.
 */
#include "purchasing/cuadro_cotizaciones.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/textos_fecha.h"
#include "core/version_documento.h"
#include "platform/sql/transaccion.h"

namespace provexa::compras {
namespace {

namespace txcu = textos::cuadro;

// A date-time up to 2000-01-01 is a table never printed.
bool EsImpresionCuadro(const QDateTime& hora) { return hora.isValid() && hora.date() > QDate(2000, 1, 1); }

// The separator stays even when a part is blank: a name without a holder gives the name followed
// by " / ".
QString NombreYTitular(const QString& nombre, const QString& titular)
{
    return nombre.trimmed() + QStringLiteral(" / ") + titular.trimmed();
}

// "14/Dic/2026 09:05:00".
QString FechaImpresionCuadro(const QDateTime& f)
{
    // The seconds are a fixed 00, so a table stamped at 09:05:42 is shown as 09:05:00, although
    // GuardaImpresionCuadro stores the seconds.
    return QStringLiteral("%1/%2/%3 %4:00")
        .arg(f.date().day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(f.date().month(), 1))
        .arg(f.date().year(), 4, 10, QLatin1Char('0'))
        .arg(f.time().toString(QStringLiteral("HH:mm")));
}

// Needs `g.solicitud` already set. False means a failed query only; a request that does not exist
// returns true with `haySolicitud` left as it was, and the group still loads without these heading
// fields.
bool LeeSolicitudCuadro(const sql::ConexionRef& con, GrupoCuadro& g)
{
    const auto rs = LeeConReintento(
        con,
        QStringLiteral("SELECT DYD_ClaveDire, SMSC_TitularDire, DYD_ClaveDepa, SMSC_TitularDepa, SMSC_Tipo1SolMA, "
                       "SMSC_ParaUsoEn, SMSC_Consecutivo, SMSC_FechaSolMA, SMSC_CuentaMayor, SMSC_CentroCosto "
                       "FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
        {g.solicitud});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    const auto c = [&](const char* columna) { return rs->Campo(QString::fromLatin1(columna)); };
    g.haySolicitud = true;
    g.fechaSolicitud = NuloAFecha(c("SMSC_FechaSolMA"));
    g.cuentaCCosto = NuloATexto(c("SMSC_CuentaMayor")) + QStringLiteral(" - ") + NuloATexto(c("SMSC_CentroCosto"));
    g.urgente = NuloALargo(c("SMSC_Tipo1SolMA")) != 1;
    g.usoEn = NuloATexto(c("SMSC_ParaUsoEn"));
    const int32_t direccion = NuloALargo(c("DYD_ClaveDire"));
    const int32_t departamento = NuloALargo(c("DYD_ClaveDepa"));
    const QString titularDire = NuloATexto(c("SMSC_TitularDire"));
    const QString titularDepa = NuloATexto(c("SMSC_TitularDepa"));
    // One query brings both names, since the row with department 0 holds the direction's own name
    // and the other row the department's.
    const auto dd = LeeConReintento(
        con, QStringLiteral("SELECT DYD_ClaveDepa, DYD_NombreDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa IN (0, ?)"),
        {direccion, departamento});
    if (!dd) return false;
    for (; !dd->EOF_(); dd->MoveNext()) {
        const int32_t clave = NuloALargo(dd->Campo(QStringLiteral("DYD_ClaveDepa")));
        const QString nombre = NuloATexto(dd->Campo(QStringLiteral("DYD_NombreDD")));
        // Two separate tests and not an either-or: a request whose department is 0 gets a single
        // row, which has to fill both the direction and the department, each with its own holder.
        if (clave == 0) g.direccion = NombreYTitular(nombre, titularDire);
        if (clave == departamento) g.departamento = NombreYTitular(nombre, titularDepa);
    }
    return true;
}

}  // namespace

// Finds the lowest price above zero; a zero price means nothing was quoted and never wins. The
// comparison is strict, so the leftmost column keeps a tie: prices 0, 11.00 and 11.00 choose
// column 1, counting from 0. With no positive price `columna` stays empty.
EleccionRenglon EligeRenglon(const std::vector<Moneda>& precios, const std::vector<Moneda>& importes)
{
    EleccionRenglon e;
    for (int k = 0; k < int(precios.size()) && k < kColumnasCuadro; ++k) {
        const Moneda p = precios[size_t(k)];
        if (p > Moneda() && (!e.columna || p < precios[size_t(*e.columna)])) e.columna = k;
    }
    // Highlighting also needs a positive amount in the chosen column. The size test comes first
    // because `importes` may be shorter than `precios`; a missing amount just means no highlight.
    e.resalta = e.columna && size_t(*e.columna) < importes.size() && importes[size_t(*e.columna)] > Moneda();
    return e;
}

std::optional<bool> ExisteConsecutivoCuadro(const sql::ConexionRef& con, int32_t consecCOM)
{
    return ExisteConReintento(con, QStringLiteral("SELECT SMSC_ConsecCOM FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ?"),
                              {consecCOM});
}

std::optional<ExploracionGrupo> ExploraGrupo(const sql::ConexionRef& con, int32_t consecCOM, int32_t grupo)
{
    ExploracionGrupo e;
    // Numbers are taken as consecutive from 1 and the walk ends at the first one absent. With 1, 2
    // and 3 stored, the fourth query finds nothing and `encontradas` is 3. A failed read gives an
    // empty result, which callers must keep apart from a count of 0.
    for (int32_t n = 1;; ++n) {
        const auto rs = LeeConReintento(con,
                                        QStringLiteral("SELECT SCOC_SenCuadro, SMSC_FolioORC FROM COM_SolicCOTC WHERE "
                                                       "SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                        {consecCOM, grupo, n});
        if (!rs) return std::nullopt;
        if (rs->EOF_()) break;
        ++e.encontradas;
        if (NuloABooleano(rs->Campo(QStringLiteral("SCOC_SenCuadro")))) e.haySenalada = true;
        const int32_t folio = NuloALargo(rs->Campo(QStringLiteral("SMSC_FolioORC")));
        // A later quotation with an order replaces an earlier one, so the pair kept belongs to the
        // highest number that has a folio. Folio and number are set together so the notice names
        // the right quotation.
        if (folio > 0) {
            e.folioOrden = folio;
            e.numeroOrden = n;
        }
    }
    return e;
}

QString CuentaSinPrimerNivel(const QString& cuenta, int anchoPrimerNivel)
{
    // With no known width the result is blank; without this test `mid(0)` would hand back the
    // whole account. For a width of 4, "51200001" gives "0001", and an account no longer than the
    // width gives an empty text.
    if (anchoPrimerNivel <= 0) return {};
    return cuenta.mid(anchoPrimerNivel).trimmed();
}

CargaCuadro CargaGrupoCuadro(const sql::ConexionRef& con, int32_t consecCOM, int32_t grupo, const OpcionesCuadro& o)
{
    // A failed read returns `r` with the state it starts with, possibly with `grupo` half filled,
    // so the group may be used only when the state is Cargado.
    CargaCuadro r;
    const auto e = ExploraGrupo(con, consecCOM, grupo);
    if (!e) return r;
    if (e->encontradas == 0) {
        r.estado = CargaCuadro::Estado::SinGrupo;
        return r;
    }
    if (!e->haySenalada) {
        r.estado = CargaCuadro::Estado::SinSenaladas;
        return r;
    }
    // Quotation 1 alone supplies the product list, in line order, and LeeColumnasCuadro relies on
    // that same order to place the cells of the other quotations. The unit is a left join so that
    // a product without a purchase unit still appears, with the unit blank.
    const auto rs = LeeConReintento(
        con,
        QStringLiteral("SELECT C.SCOC_ElabCuadro, C.SCOC_ObseCuadro, C.SCOC_HoraCuadro, C.SMSC_Consecutivo, D.PRD_Codigo, "
                       "D.SMSD_Descripcion, D.SCOC_Cantidad, D.SMSD_Cuenta, U.UNI_Descripcion FROM COM_SolicCOTC C "
                       "INNER JOIN COM_SolicCOTD D ON C.SMSC_ConsecCOM = D.SMSC_ConsecCOM AND C.SCOC_Grupo = D.SCOC_Grupo "
                       "AND C.SCOC_Numero = D.SCOC_Numero INNER JOIN GEN_Producto P ON D.PRD_Codigo = P.PRD_Codigo "
                       "LEFT JOIN GEN_Unidad U ON U.UNI_Clave = P.PRD_UnidadCompra WHERE D.SMSC_ConsecCOM = ? AND "
                       "D.SCOC_Grupo = ? AND D.SCOC_Numero = 1 ORDER BY D.SCOC_Renglon"),
        {consecCOM, grupo});
    if (!rs) return r;
    if (rs->EOF_()) {
        r.estado = CargaCuadro::Estado::SinLineas;
        return r;
    }
    GrupoCuadro& g = r.grupo;
    g.consecCOM = consecCOM;
    g.grupo = grupo;
    // The join repeats the header on each line, so its fields are taken from the first row. The
    // recordset is not moved here, and the loop below starts on that same row.
    g.elaboro = NuloATexto(rs->Campo(QStringLiteral("SCOC_ElabCuadro"))).trimmed();
    g.observaciones = NuloATexto(rs->Campo(QStringLiteral("SCOC_ObseCuadro"))).trimmed();
    g.horaCuadro = rs->Campo(QStringLiteral("SCOC_HoraCuadro")).toDateTime();
    g.impresoAntes = EsImpresionCuadro(g.horaCuadro);
    g.solicitud = NuloALargo(rs->Campo(QStringLiteral("SMSC_Consecutivo")));
    for (; !rs->EOF_(); rs->MoveNext()) {
        ProductoCuadro p;
        p.codigo = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo")));
        p.descripcion = NuloATexto(rs->Campo(QStringLiteral("SMSD_Descripcion")));
        p.cantidad = LeeMoneda(rs->Campo(QStringLiteral("SCOC_Cantidad")));
        p.unidad = NuloATexto(rs->Campo(QStringLiteral("UNI_Descripcion")));
        // The formatting call gets a copy, so `p.codigo` keeps the stored code whatever happens to
        // the argument.
        QString codigo = p.codigo;
        int16_t modo = 0;
        p.texto = ValidaCodigoSegmentado(codigo, modo, o.segmentos) + QLatin1Char(' ') + p.descripcion;
        p.cuenta = CuentaSinPrimerNivel(NuloATexto(rs->Campo(QStringLiteral("SMSD_Cuenta"))), o.anchoPrimerNivel);
        g.productos.push_back(std::move(p));
    }
    if (!LeeSolicitudCuadro(con, g)) return r;
    // Either reason marks the group as printed, and both notices can appear, the order's first.
    // `impresoAntes` speaks only of the stamp, so a group with an order but no stamp has `impreso`
    // true and `impresoAntes` false.
    if (e->folioOrden > 0) {
        g.impreso = true;
        g.avisos << txcu::kOrdenGenerada.arg(e->folioOrden).arg(consecCOM).arg(grupo).arg(e->numeroOrden);
    }
    if (g.impresoAntes) {
        g.impreso = true;
        g.avisos << txcu::kYaImpreso + FechaImpresionCuadro(g.horaCuadro);
    }
    r.estado = CargaCuadro::Estado::Cargado;
    return r;
}

bool LeeColumnasCuadro(const sql::ConexionRef& con, int32_t consecCOM, int32_t grupo, int productos,
                       std::vector<ColumnaCuadro>& columnas)
{
    columnas.clear();
    // The limit counts columns filled, not numbers visited, so an unmarked quotation takes no
    // place: if 1 and 3 are marked, the first two columns carry `numero` 1 and 3.
    for (int32_t n = 1; int(columnas.size()) < kColumnasCuadro; ++n) {
        const auto rs = LeeConReintento(
            con,
            QStringLiteral("SELECT C.SCOC_SenCuadro, C.SCOC_Cotizo, C.SCOC_Observaciones, G.PRO_Nombre, G.PRO_Telefono, "
                           "D.SCOC_Marca, D.SCOC_TiempoENT, D.SCOC_PrecioUNITARIO, D.SCOC_Importe, D.SCOC_Impuesto, "
                           "D.SCOC_Total FROM COM_SolicCOTC C INNER JOIN COM_SolicCOTD D ON C.SMSC_ConsecCOM = "
                           "D.SMSC_ConsecCOM AND C.SCOC_Grupo = D.SCOC_Grupo AND C.SCOC_Numero = D.SCOC_Numero "
                           "LEFT JOIN GEN_Proveedor G ON C.PRO_Clave = G.PRO_Clave WHERE D.SMSC_ConsecCOM = ? AND "
                           "D.SCOC_Grupo = ? AND D.SCOC_Numero = ? ORDER BY D.SCOC_Renglon"),
            {consecCOM, grupo, n});
        if (!rs) return false;
        if (rs->EOF_()) break;
        // Skips to the next number without closing the walk; only an empty result or a full table
        // ends it.
        if (!NuloABooleano(rs->Campo(QStringLiteral("SCOC_SenCuadro")))) continue;
        ColumnaCuadro k;
        k.numero = n;
        k.proveedor = NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre")));
        k.etiqueta = QStringLiteral("Cotización No.: %1-%2-%3").arg(consecCOM).arg(grupo).arg(n);
        k.cotizo = NuloATexto(rs->Campo(QStringLiteral("SCOC_Cotizo")));
        k.telefono = NuloATexto(rs->Campo(QStringLiteral("PRO_Telefono")));
        k.observaciones = NuloATexto(rs->Campo(QStringLiteral("SCOC_Observaciones"))).left(42);
        TotalExacto subtotal, impuesto, total;
        // The nth line, by SCOC_Renglon, is the cell of the nth product. Lines past `productos`
        // are neither shown nor added to the totals, and a quotation with fewer lines leaves
        // `celdas` shorter than the product list, so check its size before indexing.
        for (int i = 0; i < productos && !rs->EOF_(); ++i, rs->MoveNext()) {
            CeldaCuadro c;
            c.marca = NuloATexto(rs->Campo(QStringLiteral("SCOC_Marca")));
            c.dias = NuloALargo(rs->Campo(QStringLiteral("SCOC_TiempoENT")));
            c.precio = LeeMoneda(rs->Campo(QStringLiteral("SCOC_PrecioUNITARIO")));
            c.importe = LeeMoneda(rs->Campo(QStringLiteral("SCOC_Importe")));
            c.impuesto = LeeMoneda(rs->Campo(QStringLiteral("SCOC_Impuesto")));
            subtotal.Agrega(c.importe);
            impuesto.Agrega(c.impuesto);
            total.Agrega(LeeMoneda(rs->Campo(QStringLiteral("SCOC_Total"))));
            k.celdas.push_back(std::move(c));
        }
        // Each sum may come back without a value when it outgrows the money type, independently of
        // the other two.
        k.subtotal = subtotal.Valor();
        k.impuesto = impuesto.Valor();
        k.total = total.Valor();
        const auto pago = EjecutaSP(con, true, QStringLiteral("COM_ObtenerTextoFormaPago"), {consecCOM, grupo, n});
        if (!pago) return false;
        // No row from the procedure leaves the payment texts blank, whereas a failed call abandons
        // the whole read.
        if (!pago->EOF_()) {
            k.pago1 = NuloATexto(pago->Campo(QStringLiteral("R1")));
            k.pago2 = NuloATexto(pago->Campo(QStringLiteral("R2")));
        }
        const auto moneda =
            EjecutaSP(con, true, QStringLiteral("COM_ObtenerTipoMonedaORDC_MulSolic"), {consecCOM, grupo, n, 0});
        if (!moneda) return false;
        if (!moneda->EOF_()) k.moneda = NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));
        // Added only once its last query has succeeded, so after a false answer `columnas` may
        // hold earlier columns but never a partial one.
        columnas.push_back(std::move(k));
    }
    return true;
}

bool GuardaImpresionCuadro(sql::Conexion& con, int32_t consecCOM, int32_t grupo, const std::vector<int32_t>& numeros,
                           const QString& elaboro, const QString& observaciones, bool impreso, const QDateTime& ahora)
{
    // Nothing to record counts as success, and the return also avoids an empty IN list, which is
    // not valid SQL on the usual engines.
    if (numeros.empty()) return true;
    QStringList marcas;
    QVariantList llave{consecCOM, grupo};
    // One placeholder per number keeps text and values in step: numbers 1 and 3 give IN (?,?) with
    // the values consecCOM, grupo, 1, 3.
    for (int32_t n : numeros) {
        marcas << QStringLiteral("?");
        llave << n;
    }
    const QString donde =
        QStringLiteral(" WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero IN (") + marcas.join(QLatin1Char(',')) +
        QLatin1Char(')');
    // Author, remarks and stamp are kept together or not at all. The limit of 2000-01-02 00:00 in
    // the second update draws the same line as EsImpresionCuadro: a stamp at any hour of
    // 2000-01-01 counts as never printed and is replaced.
    sql::Transaccion t(con);
    if (!t) return false;
    // Raising the version makes a capture read before this printout out of date when
    // GuardaCotizacion claims it. Only a negative count is a failure; zero rows changed is
    // accepted here and in the stamp below, where it is the normal result for quotations already
    // stamped.
    bool ok = con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_ElabCuadro = ?, SCOC_ObseCuadro = ?, ") +
                                    SumaVersion() + donde,
                                QVariantList{elaboro.trimmed().left(60), observaciones.trimmed().left(250)} + llave) >= 0;
    // The first printout stamps its date and time. The condition is in the statement: of two
    // workstations printing the group for the first time the earlier stamp stays, and a
    // quotation that became an order meanwhile is never stamped.
    if (ok && !impreso)
        ok = con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_FechaCuadro = ?, SCOC_HoraCuadro = ?") + donde +
                                   QStringLiteral(" AND (SCOC_HoraCuadro IS NULL OR SCOC_HoraCuadro < ?) AND "
                                                  "COALESCE(SMSC_FolioORC, 0) <= 0"),
                               QVariantList{QDateTime(ahora.date(), QTime(0, 0)),
                                            QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(),
                                                                          ahora.time().second()))} +
                                   llave + QVariantList{QDateTime(QDate(2000, 1, 2), QTime(0, 0))}) >= 0;
    // Leaves without confirming, so neither update stands unless both statements ran.
    if (!ok) return false;
    return t.Confirma();
}

}  // namespace provexa::compras
