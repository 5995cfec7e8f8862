#include "accountinglink/poliza_diario.h"

#include <QStringList>
#include <QUuid>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "accountinglink/poliza_de_documento.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "platform/sql/catalogo.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"
#include "platform/sql/guion.h"
#include "platform/sql/importes_exactos.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/recordset.h"

namespace provexa {

namespace {

constexpr int kLargoPiezaPoliza = 30;
constexpr int kLargoConceptoPoliza = 300;

// FECPAGO of every row: the accounting product's "no payment date".
const QDate kSinFechaPagoPoliza(1900, 1, 1);

// A text column is written as '' where the value is Null.
QString TextoPoliza(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// An amount as bound for the engine's NUMERIC column: SQLite keeps it as floating point,
// PostgreSQL takes the exact decimal text.
QVariant ImportePoliza(Moneda m, sql::Motor motor) { return sql::ValorDecimal(m.Diezmilesimos(), motor); }

// A TOTAL as the procedure returned it; nothing when it is not a number that the money type can
// hold to the cent (a text is read as a number).
std::optional<Moneda> TotalDeResultadoPoliza(const QVariant& v)
{
    // Past the largest column amount by more than a half cent, no rounding brings it back.
    const double limite = Moneda::MaximoColumna().ADoble() + 1.0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong n = v.toLongLong();
        if (n > qlonglong(limite) || n < -qlonglong(limite)) return std::nullopt;
        return Moneda::DeDiezmilesimos(n * 10000);
    }
    default: {
        const double x = v.typeId() == QMetaType::Double ? v.toDouble() : Val(v.toString());
        if (!std::isfinite(x) || std::fabs(x) > limite) return std::nullopt;
        return LeeMoneda(v);
    }
    }
}


const QString kInsertaPoliza = QStringLiteral(
    "INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PDH, PIMP, PBCU, PCONTAD, PCONCILIA, "
    "PCNC1, PCNC2, PMUSUARIO, PMFECHA, PDOLAR, PFLUJOE, PAGADO, FECPAGO, NOIETU, REFERENCIA1, REFERENCIA2) VALUES ");

const std::vector<TipoValor> kTiposPoliza = {
    TipoValor::Texto,   TipoValor::Entero, TipoValor::Texto,  TipoValor::Entero,  TipoValor::Fecha,  TipoValor::Texto,
    TipoValor::Texto,   TipoValor::Decimal, TipoValor::Texto, TipoValor::Texto,   TipoValor::Texto,  TipoValor::Entero,
    TipoValor::Entero,  TipoValor::Entero, TipoValor::Fecha,  TipoValor::Decimal, TipoValor::Texto,  TipoValor::Decimal,
    TipoValor::Fecha,   TipoValor::Entero, TipoValor::Entero, TipoValor::Texto};

QVariantList ValoresFilaPoliza(const FilaPoliza& f, sql::Motor motor)
{
    return {TextoPoliza(f.PCUENTA), f.PMES, TextoPoliza(f.PTPOL), f.PNPOL, f.PFEC, TextoPoliza(f.PCONC),
            TextoPoliza(f.PDH), ImportePoliza(f.PIMP, motor), TextoPoliza(f.PBCU), TextoPoliza(f.PCONTAD),
            TextoPoliza(f.PCONCILIA), f.PCNC1, f.PCNC2, f.PMUSUARIO, f.PMFECHA, ImportePoliza(f.PDOLAR, motor),
            TextoPoliza(f.PFLUJOE), ImportePoliza(f.PAGADO, motor), f.FECPAGO, f.NOIETU, f.REFERENCIA1,
            TextoPoliza(f.REFERENCIA2)};
}

// The number the entry takes, under the type's lock; nothing when the number exists (exact
// mode) or a statement failed (`ok` false).
std::optional<int32_t> NumeroPoliza(sql::Conexion& con, const EncabezadoPoliza& e, NumeracionPoliza modo, bool& ok)
{
    const QString tipo = sql::ClaveBD(e.tipo);
    if (modo == NumeracionPoliza::NumeroExacto) {
        // In the index's order, as the numbering below and for the same reason.
        const auto rs = con.Ejecuta(QStringLiteral("SELECT 1 FROM [Polizas Diario] WHERE PTPOL = ? AND PNPOL = ? "
                                                   "AND PMUSUARIO = ? ORDER BY PFEC LIMIT 1"),
                                    {tipo, e.numero, e.usuario});
        ok = bool(rs);
        if (!rs || !rs->EOF_()) return std::nullopt;
        return e.numero;
    }
    // The numbers taken from the asked one on, up to the first free one, each found by a seek of
    // its own: every number repeats month after month with all its lines, and a walk of the
    // rows from the asked number would read the period's whole journal of the type. Each step
    // is a scalar look-up of the number's first row in the index's order: a bare EXISTS or LIMIT
    // the server may run as a scan that stops at the first row, which for a free number reads
    // the whole type; in the index's order only the index gives it without reading every row.
    const int32_t n = PrimerFolioLibre(
        con,
        QStringLiteral("WITH RECURSIVE n (v) AS (SELECT CAST(? AS BIGINT) - 1 UNION ALL SELECT n.v + 1 FROM n WHERE "
                       "(SELECT 1 FROM [Polizas Diario] p WHERE p.PTPOL = ? AND p.PNPOL = n.v + 1 AND p.PMUSUARIO = ? "
                       "ORDER BY p.PFEC LIMIT 1) IS NOT NULL) SELECT v FROM n WHERE v >= ? ORDER BY v"),
        {e.numero, tipo, e.usuario, e.numero}, e.numero, ok);
    if (!ok) return std::nullopt;
    return n;
}

const QString kGuionOrigenPolizas = QStringLiteral(":/db/contable/020-origen.sql");
const QString kGuionIdentidadOrigen = QStringLiteral(":/db/contable/030-origen-poliza.sql");
constexpr int kLargoDocumentosOrigen = 2000;

bool InsertaOrigenPoliza(sql::Conexion& con, const EncabezadoPoliza& e, int32_t numero, const QString& identidad)
{
    const OrigenPoliza& o = e.origen;
    QStringList origenes = o.claves;
    if (!origenes.isEmpty() && !o.reclamo.isEmpty()) origenes << OrigenDelReclamo(o.reclamo);
    if (origenes.isEmpty())
        origenes << (o.cadaCorrida
                         ? QStringLiteral("%1 %2-%3-%4").arg(o.origen, sql::ClaveBD(e.tipo)).arg(numero).arg(e.usuario)
                         : o.origen);
    for (const QString& origen : origenes)
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC, "
                                             "ODOCUMENTOS, OPOLIZA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {sql::ClaveBD(o.clase), sql::ClaveBD(origen), sql::ClaveBD(e.tipo), numero, e.usuario,
                               e.fecha.startOfDay(), TextoPoliza(o.documentos.left(kLargoDocumentosOrigen)),
                               identidad}) != 1)
            return false;
    return true;
}

// A line to the cent, as an entry's lines are compared: account, cost centre, side and amount.
QString LineaComparadaPoliza(const QString& cuenta, const QString& ccosto, const QString& dh, const Moneda& importe)
{
    return QStringList{cuenta.trimmed(), ccosto.trimmed(), dh, QString::number(Redondea2Moneda(importe).Diezmilesimos() / 100)}
        .join(QLatin1Char('|'));
}

// The entry as it stands (`asentada`) has the lines `lineas` (account, cost centre, side and
// amount to the cent, in any order).
bool MismasLineasPoliza(const CargosDePoliza& asentada, const LineasDePoliza& lineas)
{
    QStringList escritas;
    for (const LineaAsentada& l : asentada.lineas)
        escritas << LineaComparadaPoliza(l.cuenta, l.centroCosto, l.dh, l.importe);
    QStringList propias;
    for (const FilaPoliza& f : lineas.filas)
        if (f.PDH == QLatin1String("D") || f.PDH == QLatin1String("H"))
            propias << LineaComparadaPoliza(f.PCUENTA, f.PCONTAD, f.PDH, f.PIMP);
    escritas.sort();
    propias.sort();
    return escritas == propias;
}

// One row of an entry as CargosPoliza reads it.
struct FilaLeidaPoliza {
    QString tipo;
    int32_t numero = 0;
    int32_t usuario = 0;
    QString dh;
    Moneda importe;
    QString cuenta;
    QString centroCosto;
    QString identidad;
};

const QString kColumnasLeidasPoliza =
    QStringLiteral("SELECT PTPOL, PNPOL, PMUSUARIO, PDH, PIMP, PCUENTA, PCONTAD, REFERENCIA2 FROM ");

std::optional<std::vector<FilaLeidaPoliza>> LeeFilasPoliza(sql::Conexion& con, const QString& sql,
                                                           const QVariantList& valores)
{
    const RecordsetRef rs = con.Ejecuta(sql, valores);
    if (!rs) return std::nullopt;
    std::vector<FilaLeidaPoliza> filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        FilaLeidaPoliza f;
        f.tipo = NuloATexto(rs->Campo(0)).trimmed();
        f.numero = int32_t(NuloALargo(rs->Campo(1)));
        f.usuario = int32_t(NuloALargo(rs->Campo(2)));
        f.dh = NuloATexto(rs->Campo(3)).trimmed();
        f.importe = LeeMoneda(rs->Campo(4));
        f.cuenta = NuloATexto(rs->Campo(5)).trimmed();
        f.centroCosto = NuloATexto(rs->Campo(6)).trimmed();
        f.identidad = NuloATexto(rs->Campo(7)).trimmed();
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace

QString RechazoImportePoliza(int renglon)
{
    return QStringLiteral("El importe del renglón %1 de la póliza excede el máximo que se puede guardar "
                          "(99,999,999,999,999.99), Verifique...")
        .arg(renglon);
}

// The kind and the first word of the source (a day, a folio): a digest after it says nothing to a user.
QString OrigenPoliza::Descripcion() const
{
    return (clase + QLatin1Char(' ') + origen.section(QLatin1Char(' '), 0, 0)).trimmed();
}

bool AseguraOrigenPolizas(sql::Conexion& con)
{
    // With the index of the daily reads and that of the entries' identities there, the table and
    // its column are too and nothing runs: creating even an index that exists takes a share lock
    // on the table on PostgreSQL (waiting for every workstation's open write into it), and lets
    // every prepared statement go on SQLite.
    bool hay = false;
    bool conIdentidad = false;
    if (sql::ExisteIndice(con, QStringLiteral("IX_ORIGENPOL_Dia"), hay) && hay &&
        sql::ExisteIndice(con, QStringLiteral("IX_ORIGENPOL_Poliza"), conIdentidad) && conIdentidad)
        return true;
    const auto tieneIdentidad = [&con]() -> std::optional<bool> {
        std::vector<sql::ColumnaDeCatalogo> columnas;
        QStringList llave;
        if (!sql::ColumnasDeTabla(con, QStringLiteral("ORIGENPOL"), columnas, llave)) return std::nullopt;
        return std::any_of(columnas.cbegin(), columnas.cend(), [](const sql::ColumnaDeCatalogo& c) {
            return c.nombre.compare(QLatin1String("OPOLIZA"), Qt::CaseInsensitive) == 0;
        });
    };
    if (sql::EjecutaArchivoGuion(con, kGuionOrigenPolizas).ok) {
        // A table made before its entries carried an identity.
        const std::optional<bool> tiene = tieneIdentidad();
        if (tiene && !*tiene &&
            con.EjecutaCambio(QStringLiteral("ALTER TABLE ORIGENPOL ADD COLUMN OPOLIZA VARCHAR(40) NULL")) < 0) {
            // Another workstation may have added it at the same moment.
            const std::optional<bool> otra = tieneIdentidad();
            if (!otra || !*otra) return false;
            con.LimpiaErrores();
        }
        if (tiene && sql::EjecutaArchivoGuion(con, kGuionIdentidadOrigen).ok) return true;
    }
    // Another workstation may have made them at the same moment.
    return con.Ejecuta(QStringLiteral("SELECT OPOLIZA FROM ORIGENPOL WHERE 1 = 0")) != nullptr;
}

std::optional<PolizaAsentada> BuscaOrigenPoliza(sql::Conexion& con, const QString& clase, const QString& origen,
                                                bool& ok)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT PTPOL, PNPOL, PMUSUARIO, PFEC, OPOLIZA FROM ORIGENPOL WHERE "
                                               "OCLASE = ? AND OORIGEN = ?"),
                                {sql::ClaveBD(clase), sql::ClaveBD(origen)});
    ok = bool(rs);
    if (!rs || rs->EOF_()) return std::nullopt;
    PolizaAsentada p;
    p.tipo = NuloATexto(rs->Campo(0)).trimmed();
    p.numero = int32_t(NuloALargo(rs->Campo(1)));
    p.usuario = int32_t(NuloALargo(rs->Campo(2)));
    p.fecha = NuloAFecha(rs->Campo(3));
    p.identidad = NuloATexto(rs->Campo(4)).trimmed();
    return p;
}

QString OrigenDelReclamo(const QString& reclamo) { return QStringLiteral("reclamo ") + reclamo; }

std::optional<CargosDePoliza> CargosPoliza(sql::Conexion& con, const PolizaAsentada& poliza)
{
    const QString tipo = sql::ClaveBD(poliza.tipo);
    const bool conDia = poliza.fecha.isValid();
    const QVariantList dia = conDia ? QVariantList{poliza.fecha.startOfDay(), poliza.fecha.addDays(1).startOfDay()}
                                    : QVariantList{};
    const QDate inicioMes = conDia ? QDate(poliza.fecha.year(), poliza.fecha.month(), 1) : QDate();
    const QVariantList mes = conDia ? QVariantList{inicioMes.startOfDay(), inicioMes.addMonths(1).startOfDay()}
                                    : QVariantList{};
    const QString enDia = conDia ? QStringLiteral(" AND PFEC >= ? AND PFEC < ?") : QString();
    const QString diario = kColumnasLeidasPoliza + QStringLiteral("[Polizas Diario] WHERE PTPOL = ? AND PNPOL = ? AND "
                                                                  "PMUSUARIO = ?") + enDia;
    // Numbers run per type and month in the year's table.
    const QString ejercicio =
        kColumnasLeidasPoliza + QStringLiteral("[Polizas Ejercicio] WHERE PTPOL = ? AND PNPOL = ?") + enDia;
    // The rows of the entry where they stand, and where that is; nothing found: empty.
    const auto lee = [&]() -> std::optional<std::pair<std::vector<FilaLeidaPoliza>, bool>> {
        // Numbers run per type and month, so the number alone also names the entries of other
        // months: with its day, the entry is the one of that day.
        std::optional<std::vector<FilaLeidaPoliza>> filas =
            LeeFilasPoliza(con, diario, QVariantList{tipo, poliza.numero, poliza.usuario} + dia);
        if (!filas) return std::nullopt;
        // A key recorded without an identity came before entries carried one: rows that carry the
        // identity of an entry written since are that entry's, which took the number.
        const auto deOtra = [&](const std::vector<FilaLeidaPoliza>& v) -> std::optional<bool> {
            QStringList vistas;
            for (const FilaLeidaPoliza& f : v) {
                if (f.identidad.isEmpty() || vistas.contains(f.identidad)) continue;
                vistas << f.identidad;
                const RecordsetRef rs =
                    con.Ejecuta(QStringLiteral("SELECT 1 FROM ORIGENPOL WHERE OPOLIZA = ? LIMIT 1"), {f.identidad});
                if (!rs) return std::nullopt;
                if (!rs->EOF_()) return true;
            }
            return false;
        };
        const auto propia = [&](const std::vector<FilaLeidaPoliza>& v) -> std::optional<bool> {
            if (!poliza.identidad.isEmpty())
                return std::any_of(v.cbegin(), v.cend(),
                                   [&](const FilaLeidaPoliza& f) { return f.identidad == poliza.identidad; });
            if (v.empty()) return false;
            const std::optional<bool> otra = deOtra(v);
            if (!otra) return std::nullopt;
            return !*otra;
        };
        std::optional<bool> suya = propia(*filas);
        if (!suya) return std::nullopt;
        if (*suya) return std::pair(std::move(*filas), true);
        // Not of the open period: closed into the year's table, or gone. Without a day the type
        // and number alone decide, so an entry there is never taken for a deleted one.
        if (poliza.identidad.isEmpty()) {
            filas = LeeFilasPoliza(con, ejercicio, QVariantList{tipo, poliza.numero} + (conDia ? mes : dia));
            if (!filas) return std::nullopt;
            suya = propia(*filas);
            if (!suya) return std::nullopt;
            if (!*suya) filas->clear();
            return std::pair(std::move(*filas), false);
        }
        // Closed into the year's table under its number: sought by it, as every month's close
        // leaves it, before any look-up of its identity (which no index serves: it reads every
        // entry of the type the journal holds).
        filas = LeeFilasPoliza(con, ejercicio, QVariantList{tipo, poliza.numero} + (conDia ? mes : dia));
        if (!filas) return std::nullopt;
        if (*propia(*filas)) return std::pair(std::move(*filas), false);
        // Rows under its number that do not carry its identity are another entry's that took the
        // number; renumbered in Vantrel, its rows of its day carry it under another number.
        const QString seguida = QStringLiteral(" WHERE PTPOL = ? AND REFERENCIA2 = ?") + enDia;
        for (const bool abierto : {true, false}) {
            const std::optional<std::vector<FilaLeidaPoliza>> otra = LeeFilasPoliza(
                con,
                kColumnasLeidasPoliza + (abierto ? QStringLiteral("[Polizas Diario]") : QStringLiteral("[Polizas Ejercicio]")) +
                    seguida + (abierto ? QStringLiteral(" AND PMUSUARIO = ?") : QString()),
                QVariantList{tipo, poliza.identidad} + dia +
                    (abierto ? QVariantList{poliza.usuario} : QVariantList{}));
            if (!otra) return std::nullopt;
            if (otra->empty()) continue;
            const FilaLeidaPoliza& f = otra->front();
            filas = abierto ? LeeFilasPoliza(con, diario, QVariantList{f.tipo, f.numero, f.usuario} + dia)
                            : LeeFilasPoliza(con, ejercicio, QVariantList{f.tipo, f.numero} + (conDia ? mes : dia));
            if (!filas) return std::nullopt;
            return std::pair(std::move(*filas), abierto);
        }
        return std::pair(std::vector<FilaLeidaPoliza>{}, true);
    };
    const auto leidas = lee();
    if (!leidas) return std::nullopt;
    CargosDePoliza c;
    c.donde = poliza;
    TotalExacto cargos;
    for (const FilaLeidaPoliza& f : leidas->first) {
        if (!c.existe) {
            c.donde.tipo = f.tipo;
            c.donde.numero = f.numero;
            // The year's table is read by type and number alone.
            if (leidas->second) c.donde.usuario = f.usuario;
        }
        c.existe = true;
        if (f.dh == QLatin1String("D")) cargos.Agrega(f.importe);
        if (f.dh == QLatin1String("D") || f.dh == QLatin1String("H"))
            c.lineas.push_back({f.cuenta, f.centroCosto, f.dh, f.importe});
    }
    if (!cargos.Valor()) {
        con.RegistraError(sql::nativo::kErrorGeneral,
                          QStringLiteral("Los cargos de la póliza %1 exceden el máximo que se puede sumar.")
                              .arg(textos_poliza_documento::NombrePoliza(poliza)),
                          sql::hresult::kErroresEnComando);
        return std::nullopt;
    }
    c.cargos = *cargos.Valor();
    return c;
}

bool SigueOrigenPoliza(sql::Conexion& con, const PolizaAsentada& donde)
{
    if (donde.identidad.isEmpty()) return true;
    return con.EjecutaCambio(QStringLiteral("UPDATE ORIGENPOL SET PTPOL = ?, PNPOL = ?, PMUSUARIO = ? WHERE OPOLIZA = ? "
                                            "AND (PTPOL <> ? OR PNPOL <> ? OR PMUSUARIO <> ?)"),
                             {sql::ClaveBD(donde.tipo), donde.numero, donde.usuario, donde.identidad,
                              sql::ClaveBD(donde.tipo), donde.numero, donde.usuario}) >= 0;
}

bool OlvidaOrigenPoliza(sql::Conexion& con, const PolizaAsentada& poliza)
{
    if (poliza.identidad.isEmpty()) return true;
    return con.EjecutaCambio(QStringLiteral("DELETE FROM ORIGENPOL WHERE OPOLIZA = ?"), {poliza.identidad}) >= 0;
}

QStringList SumasPorCuenta(const std::vector<LineaAsentada>& lineas)
{
    std::map<std::tuple<QString, QString, QString>, TotalExacto> sumas;
    for (const LineaAsentada& l : lineas) sumas[{l.cuenta.trimmed(), l.centroCosto.trimmed(), l.dh}].Agrega(l.importe);
    QStringList r;
    for (const auto& [llave, total] : sumas) {
        const auto& [cuenta, ccosto, dh] = llave;
        const std::optional<Moneda> v = total.Valor();
        if (v && *v == Moneda()) continue;
        r << QStringLiteral("%1%2 %3 %4")
                 .arg(cuenta, ccosto.isEmpty() ? QString() : QStringLiteral(" / ") + ccosto,
                      dh == QLatin1String("D") ? QStringLiteral("cargo") : QStringLiteral("abono"),
                      v ? ImagenMoneda(Redondea2Moneda(*v), QStringLiteral("#,##0.00")) : QStringLiteral("(excede)"));
    }
    return r;
}

QStringList SumasPorCuenta(const LineasDePoliza& lineas)
{
    std::vector<LineaAsentada> v;
    for (const FilaPoliza& f : lineas.filas)
        if (f.PDH == QLatin1String("D") || f.PDH == QLatin1String("H")) v.push_back({f.PCUENTA, f.PCONTAD, f.PDH, f.PIMP});
    return SumasPorCuenta(v);
}

std::optional<QString> DescuadrePoliza(const LineasDePoliza& lineas, const QString& fuente)
{
    TotalExacto cargos;
    TotalExacto abonos;
    for (const FilaPoliza& f : lineas.filas) {
        if (f.PDH == QLatin1String("D")) cargos.Agrega(f.PIMP);
        else if (f.PDH == QLatin1String("H")) abonos.Agrega(f.PIMP);
    }
    if (cargos.Valor() && abonos.Valor() && *cargos.Valor() == *abonos.Valor()) return std::nullopt;
    const auto texto = [](const std::optional<Moneda>& m) { return m ? m->Texto() : QStringLiteral("(excede)"); };
    return QStringLiteral("La póliza de %1 no cuadra: cargos %2, abonos %3. No se generó, Verifique...")
        .arg(fuente, texto(cargos.Valor()), texto(abonos.Valor()));
}

void CuadraCentavosPoliza(LineasDePoliza& lineas)
{
    auto& filas = lineas.filas;
    const auto exacto = [](const FilaPoliza& f) { return f.exacto.value_or(f.PIMP); };
    const auto magnitud = [&](const FilaPoliza& f) {
        const Moneda m = exacto(f);
        return m < Moneda() ? Moneda::DeDiezmilesimos(-m.Diezmilesimos()) : m;
    };
    const auto lado = [&](const QString& dh) {
        TotalExacto total;
        for (const FilaPoliza& f : filas)
            if (f.PDH == dh) total.Agrega(exacto(f));
        return total.Valor();
    };
    const std::optional<Moneda> cargos = lado(QStringLiteral("D"));
    const std::optional<Moneda> abonos = lado(QStringLiteral("H"));
    if (!lineas.centavosPuestos && cargos && abonos && *cargos == *abonos) {
        const Moneda total = Redondea2Moneda(*cargos);
        for (const char* dh : {"D", "H"}) {
            TotalExacto redondo;
            FilaPoliza* mayor = nullptr;
            for (FilaPoliza& f : filas) {
                if (f.PDH != QLatin1String(dh)) continue;
                redondo.Agrega(f.PIMP);
                if (!mayor || magnitud(f) > magnitud(*mayor)) mayor = &f;
            }
            if (!mayor || !redondo.Valor() || *redondo.Valor() == total) continue;
            const std::optional<Moneda> diferencia = Moneda::Resta(total, *redondo.Valor());
            const std::optional<Moneda> llevada = diferencia ? Moneda::Suma(mayor->PIMP, *diferencia) : std::nullopt;
            if (!llevada || !Moneda::CabeColumna(*llevada)) {
                lineas.rechazo = RechazoImportePoliza(mayor->PCNC1);
                filas.clear();
                return;
            }
            mayor->PIMP = *llevada;
        }
    }
    std::erase_if(filas, [](const FilaPoliza& f) {
        return f.PIMP == Moneda() && (f.PDH == QLatin1String("D") || f.PDH == QLatin1String("H"));
    });
}

std::vector<FilaPoliza> PiezasConcepto(const QString& texto, int32_t primera)
{
    const QString t = texto.trimmed().left(kLargoConceptoPoliza);
    std::vector<FilaPoliza> filas;
    int desde = 0;
    do {
        FilaPoliza f;
        f.PCONC = t.mid(desde, kLargoPiezaPoliza);
        f.PCNC2 = primera + int32_t(filas.size());
        filas.push_back(std::move(f));
        desde += kLargoPiezaPoliza;
    } while (desde < t.size());
    return filas;
}

std::vector<RenglonPoliza> RenglonesDeResultado(const sql::Recordset& resultado)
{
    const int cTotal = resultado.IndiceColumna(QStringLiteral("TOTAL"));
    const int cCuenta = resultado.IndiceColumna(QStringLiteral("Cuenta"));
    const int cCCosto = resultado.IndiceColumna(QStringLiteral("CentroCosto"));
    const int cConcepto = resultado.IndiceColumna(QStringLiteral("Concepto"));
    const int cTipo = resultado.IndiceColumna(QStringLiteral("tipo"));
    const int cSenal = resultado.IndiceColumna(QStringLiteral("Senal"));
    const auto texto = [](const QVariantList& fila, int c) { return c < 0 ? QString() : NuloATexto(fila.value(c)); };
    std::vector<RenglonPoliza> renglones;
    renglones.reserve(resultado.Filas().size());
    for (const QVariantList& fila : resultado.Filas()) {
        RenglonPoliza r;
        const QVariant total = cTotal < 0 ? QVariant() : fila.value(cTotal);
        r.sinTotal = total.isNull();
        if (!r.sinTotal) r.total = TotalDeResultadoPoliza(total);
        r.cuenta = texto(fila, cCuenta);
        r.centroCosto = texto(fila, cCCosto);
        r.concepto = texto(fila, cConcepto);
        r.tipo = texto(fila, cTipo);
        r.senal = texto(fila, cSenal);
        renglones.push_back(std::move(r));
    }
    return renglones;
}

LineasDePoliza LineasPoliza(const sql::Recordset& resultado, const QString& concepto)
{
    return LineasPoliza(RenglonesDeResultado(resultado), concepto);
}

LineasDePoliza LineasPoliza(const std::vector<RenglonPoliza>& renglones, const QString& concepto)
{
    LineasDePoliza r;
    if (renglones.empty() || renglones.front().sinTotal) {
        r.nadaQueAsentar = true;
        return r;
    }
    const QString conceptoPoliza = concepto.trimmed().left(kLargoPiezaPoliza);

    int32_t renglon = 0;
    for (const RenglonPoliza& fila : renglones) {
        if (fila.sinTotal) continue;
        const std::optional<Moneda>& importe = fila.total;
        if (importe && *importe == Moneda()) continue;
        ++renglon;
        const QString tipo = sql::ClaveBD(fila.tipo);
        if (tipo != QLatin1String("C") && tipo != QLatin1String("A")) continue;
        const std::optional<Moneda> redondo = importe ? std::optional(Redondea2Moneda(*importe)) : std::nullopt;
        if (!redondo || !Moneda::CabeColumna(*redondo)) {
            r.rechazo = RechazoImportePoliza(renglon);
            r.filas.clear();
            return r;
        }
        FilaPoliza f;
        f.PCUENTA = fila.cuenta.trimmed();
        const QString& propio = fila.concepto;
        f.PCONC = propio.trimmed().isEmpty() ? conceptoPoliza : propio.left(kLargoPiezaPoliza);
        f.PDH = tipo == QLatin1String("C") ? QStringLiteral("D") : QStringLiteral("H");
        f.PIMP = *redondo;
        f.exacto = *importe;
        f.PBCU = fila.senal;
        f.PCONTAD = fila.centroCosto.trimmed();
        f.PCNC1 = renglon;
        r.filas.push_back(std::move(f));
    }
    return r;
}

ResultadoPoliza EscribePoliza(sql::Conexion& con, const EncabezadoPoliza& encabezado, const LineasDePoliza& lineas,
                              NumeracionPoliza modo)
{
    ResultadoPoliza r;
    if (lineas.nadaQueAsentar) {
        r.estado = ResultadoPoliza::Estado::NadaQueAsentar;
        return r;
    }
    // The lines as written: every cent kept, both sides at the entry's total (see the header). A
    // refused amount (the procedure's or a carried one) keeps its refusal.
    LineasDePoliza cuadradas = lineas;
    if (cuadradas.rechazo.isEmpty()) CuadraCentavosPoliza(cuadradas);
    if (!cuadradas.rechazo.isEmpty()) {
        con.LimpiaErrores();
        con.RegistraError(sql::nativo::kErrorGeneral, cuadradas.rechazo, sql::hresult::kErroresEnComando);
        sql::Err().Raise(sql::hresult::kErroresEnComando, cuadradas.rechazo);
        return r;
    }
    const QString fuente = encabezado.origen.clase.isEmpty()
                               ? QStringLiteral("%1 %2").arg(encabezado.tipo.trimmed()).arg(encabezado.numero)
                               : encabezado.origen.Descripcion();
    if (const std::optional<QString> descuadre = DescuadrePoliza(cuadradas, fuente)) {
        con.LimpiaErrores();
        con.RegistraError(sql::nativo::kErrorGeneral, *descuadre, sql::hresult::kErroresEnComando);
        sql::Err().Raise(sql::hresult::kErroresEnComando, *descuadre);
        return r;
    }
    const bool conOrigen = !encabezado.origen.clase.isEmpty();
    bool existe = false;
    bool asentada = false;
    // The entry met renumbered in Vantrel: its keys follow it (in the caller's transaction, which
    // the answer is committed in).
    std::optional<PolizaAsentada> seguida;
    const bool ok = con.Atomico([&] {
        // The source first, then the type, always in this order: a second writer of the source
        // waits here and then finds it booked.
        if (conOrigen && !encabezado.origen.cadaCorrida) {
            if (!BloqueaEleccionFolio(con, QStringLiteral("ORIGENPOL ") + encabezado.origen.Descripcion())) return false;
            // A daily claim's or a payout's source met under an entry deleted in Vantrel:
            // accounting holds none of what it booked, so that entry's keys go and the entry is
            // written. Met under an entry Vantrel renumbered, its keys follow it to its number,
            // and `p` is it.
            std::optional<CargosDePoliza> leida;
            // A payout's key (its lines not compared) is the same once it carries an identity: a
            // key recorded before entries carried one answers its entry as it was recorded.
            const auto sigue = [&](PolizaAsentada& p) -> std::optional<bool> {
                leida.reset();
                if (!encabezado.origen.mismasLineas && p.identidad.isEmpty()) return false;
                leida = CargosPoliza(con, p);
                if (!leida) return std::nullopt;
                if (leida->existe) {
                    const PolizaAsentada& d = leida->donde;
                    if (!p.identidad.isEmpty() && (d.tipo != p.tipo || d.numero != p.numero || d.usuario != p.usuario)) {
                        seguida = d;
                        p = d;
                    }
                    return false;
                }
                // With its identity, only that entry's keys: another entry of the kind may stand
                // under the same number and day now.
                const int borradas =
                    p.identidad.isEmpty()
                        ? con.EjecutaCambio(QStringLiteral("DELETE FROM ORIGENPOL WHERE OCLASE = ? AND PTPOL = ? AND "
                                                           "PNPOL = ? AND PMUSUARIO = ? AND PFEC >= ? AND PFEC < ? AND "
                                                           "OPOLIZA IS NULL"),
                                            {sql::ClaveBD(encabezado.origen.clase), sql::ClaveBD(p.tipo), p.numero,
                                             p.usuario, p.fecha.startOfDay(), p.fecha.addDays(1).startOfDay()})
                        : (OlvidaOrigenPoliza(con, p) ? 0 : -1);
                if (borradas < 0) return std::nullopt;
                r.borradas.push_back(p);
                return true;
            };
            if (!encabezado.origen.reclamo.isEmpty() && !encabezado.origen.claves.isEmpty()) {
                bool leido = false;
                std::optional<PolizaAsentada> propia = BuscaOrigenPoliza(
                    con, encabezado.origen.clase, OrigenDelReclamo(encabezado.origen.reclamo), leido);
                if (!leido) return false;
                const std::optional<bool> borrada = propia ? sigue(*propia) : std::optional(false);
                if (!borrada) return false;
                if (propia && !*borrada) {
                    r.asentada = *propia;
                    asentada = true;
                    return false;
                }
            }
            const QStringList origenes =
                encabezado.origen.claves.isEmpty() ? QStringList{encabezado.origen.origen} : encabezado.origen.claves;
            // The claim's own key (a kind that records no documents) is the claim: its entry is
            // taken as it stands.
            const bool porLineas = encabezado.origen.mismasLineas && !encabezado.origen.claves.isEmpty();
            for (const QString& origen : origenes) {
                bool leido = false;
                std::optional<PolizaAsentada> previa = BuscaOrigenPoliza(con, encabezado.origen.clase, origen, leido);
                if (!leido) return false;
                const std::optional<bool> borrada = previa ? sigue(*previa) : std::optional(false);
                if (!borrada) return false;
                if (previa && !*borrada) {
                    if (porLineas) {
                        if (!MismasLineasPoliza(*leida, cuadradas)) {
                            const QString texto = textos_poliza_diario::OtrosRenglones(
                                encabezado.origen.Descripcion(), textos_poliza_documento::NombrePoliza(*previa));
                            con.RegistraError(sql::nativo::kErrorGeneral, texto, sql::hresult::kErroresEnComando);
                            r.asentada = *previa;
                            r.otrosRenglones = true;
                            return false;
                        }
                    }
                    r.asentada = *previa;
                    asentada = true;
                    return false;
                }
            }
        }
        // Serialises the entries of the type: the number found stays free until this one commits.
        if (!BloqueaEleccionFolio(con, QStringLiteral("[Polizas Diario] ") + encabezado.tipo)) return false;
        bool leido = false;
        const std::optional<int32_t> numero = NumeroPoliza(con, encabezado, modo, leido);
        if (!leido) return false;
        if (!numero) {
            existe = true;
            return false;
        }
        r.numero = *numero;
        // Written once, never again: what tells this entry from any other that takes its number.
        const QString identidad = conOrigen ? QUuid::createUuid().toString(QUuid::Id128) : QString();
        LoteFilas lote(con, kInsertaPoliza, kTiposPoliza);
        for (const auto* parte : {&encabezado.cabecera, &std::as_const(cuadradas).filas}) {
            for (FilaPoliza f : *parte) {
                f.PMES = encabezado.fecha.month();
                f.PTPOL = encabezado.tipo;
                f.PNPOL = *numero;
                f.PFEC = encabezado.fecha;
                f.PMUSUARIO = encabezado.usuario;
                f.PMFECHA = encabezado.escrita;
                f.FECPAGO = kSinFechaPagoPoliza;
                if (conOrigen) f.REFERENCIA2 = identidad;
                if (!lote.Agrega(ValoresFilaPoliza(f, con.motor()))) return false;
            }
        }
        return lote.Termina() && (!conOrigen || InsertaOrigenPoliza(con, encabezado, *numero, identidad));
    });
    if (!ok && asentada && seguida && seguida->identidad == r.asentada.identidad &&
        !SigueOrigenPoliza(con, *seguida)) {
        r.estado = ResultadoPoliza::Estado::Falla;
        return r;
    }
    if (ok) r.estado = ResultadoPoliza::Estado::Escrita;
    else if (asentada) r.estado = ResultadoPoliza::Estado::Asentada;
    else if (existe) r.estado = ResultadoPoliza::Estado::Existe;
    if (!ok) r.numero = existe ? encabezado.numero : asentada ? r.asentada.numero : 0;
    return r;
}

}  // namespace provexa
