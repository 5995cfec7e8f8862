#include "accounting/polizas_diarias.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "accounting/cuentas_faltantes.h"
#include "accountinglink/poliza_de_documento.h"
#include "core/basedatos.h"
#include "core/redondeo.h"
#include "core/sesion.h"
#include "core/textos_moneda.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace {

// What one of the four procedures reads of the ledger.
struct LecturaCuentasOrden {
    ClaseCuentasOrden clase;
    const char* importe;  // the ledger's amount column
    const char* fecha;    // the ledger's date column that puts a row on the day
    bool conPoliza;       // only rows that carry a journal number
};

// One statement: the day's sums per budget account (and cost centre), each a debit line on the
// kind's debit account and a credit line on its credit account. See the header.
QString SentenciaCuentasOrden(const LecturaCuentasOrden& l)
{
    const QString importe = QString::fromLatin1(l.importe);
    const QString fecha = QString::fromLatin1(l.fecha);
    return QStringLiteral(
               "WITH p AS (SELECT COALESCE(MAX(PAR_GenPolCtasOrdenConCC), 0) AS ConCC FROM GEN_Empresa_Parametros "
               "WHERE PAR_ClaveEmpresa = ?), "
               "s AS (SELECT r.QPC_Cuenta AS Partida, CASE WHEN p.ConCC = 1 THEN r.QPC_CCosto ELSE '' END AS CC, "
               "ROUND(SUM(r.%1), 4) AS Total FROM COM_VDReporteSolicPago r CROSS JOIN p "
               "WHERE r.%2 >= ? AND r.%2 < ?%3 GROUP BY 1, 2 HAVING ROUND(SUM(r.%1), 4) <> 0) "
               "SELECT s.Total AS TOTAL, CASE l.Lado WHEN 0 THEN c.CCO_CuentaCargo ELSE c.CCO_CuentaAbono END AS Cuenta, "
               "s.CC AS CentroCosto, s.Partida AS Concepto, CASE l.Lado WHEN 0 THEN 'C' ELSE 'A' END AS tipo "
               "FROM s JOIN CON_CuentasOrdenPoliza c ON c.CCO_Tipo = ? AND TRIM(c.CCO_CuentaCargo) <> '' "
               "AND TRIM(c.CCO_CuentaAbono) <> '' CROSS JOIN (SELECT 0 AS Lado UNION ALL SELECT 1 AS Lado) l "
               "ORDER BY s.Partida, s.CC, l.Lado")
        .arg(importe, fecha,
             l.conPoliza ? QStringLiteral(" AND TRIM(COALESCE(r.QPC_Poliza, '')) <> ''") : QString());
}

sql::Procedimiento ProcedimientoCuentasOrden(LecturaCuentasOrden l)
{
    return [l, sentencia = SentenciaCuentasOrden(l)](sql::LlamadaProcedimiento& p) {
        const QDate dia = NuloAFecha(p.Arg(0));
        if (!dia.isValid()) return p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
        int empresa = 0;
        if (!ClaveEmpresaDeLaLlamada(p, 2, empresa)) return false;
        RecordsetRef rs = p.Ejecuta(sentencia, {empresa, dia.startOfDay(), dia.addDays(1).startOfDay(), int(l.clase)});
        if (!rs) return false;
        p.Devuelve(std::move(rs));
        return true;
    };
}

// The day's lines that the kind's entries of the day do not hold yet: per concept (the budget
// account) and cost centre, what the ledger gives now less what the day's claimed entries that
// accounting still holds booked, a debit on the kind's debit account and a credit on its credit
// account. A ledger row that arrives after the day was posted (an official receipt or an order
// exercised by a later run of its own kind, whatever order the clerk runs the kinds in) is booked
// in an entry of its own; nothing an entry already holds is booked again. When the entries hold
// more than the ledger gives (a day posted twice, a document cancelled after its day was posted),
// the day is refused naming them: a reversing entry written here would take the amount out a
// second time once the accountant corrects those entries in the accounting product, as the
// cancel of a payout tells them to. Read on `empresa` under the day's claim.
//
// Cents: the day's entries together hold, as written, the ledger's exact total rounded to cents
// once. Each entry books the ledger's total rounded less what the day's entries wrote, so what an
// earlier entry rounded away (or up) is settled by the next, and sub-cent rows wait until they
// reach a cent instead of each being rounded on its own; a difference that rounds to 0.00 writes
// no entry. Its lines round the running sum of the concepts in their order (each within a cent of
// what it books), and keep the exact amount each books, so a concept is compared exactly with the
// ledger the next time.
std::optional<LineasDePoliza> LineasNuevasCuentasOrden(const ConexionesPoliza& cx, const QString& procedimiento,
                                                       const QString& origen, const QDate& dia, const QString& concepto)
{
    // EjecutaSP has told the user what failed.
    const RecordsetRef rs = EjecutaSP(cx.empresa, true, procedimiento, {dia.startOfDay(), QVariant(), cx.claveEmpresa});
    if (!rs) return std::nullopt;
    LineasDePoliza ahora = LineasPoliza(*rs, concepto);
    if (!ahora.rechazo.isEmpty()) return ahora;
    const std::optional<std::vector<PolizaReclamada>> asentadas = PolizasReclamadasDelDia(cx, origen, dia);
    if (!asentadas) return std::nullopt;
    if (asentadas->empty() && ahora.nadaQueAsentar) return ahora;
    struct Suma {
        QString cargo, abono;
        Moneda ahora, asentado, escrito;  // the ledger now, what the entries book exactly and as written
        QStringList polizas;  // the entries that hold the key
    };
    using Llave = std::pair<QString, QString>;  // concept, cost centre
    std::vector<Llave> orden;
    std::map<Llave, Suma> sumas;
    enum class Parte { Ahora, Asentado, Escrito };
    const auto suma = [&](const FilaPoliza& f, const PolizaReclamada* asentada, Parte parte) {
        const Llave llave{f.PCONC, f.PCONTAD};
        auto [i, nueva] = sumas.try_emplace(llave);
        if (nueva) orden.push_back(llave);
        Suma& s = i->second;
        const bool cargo = f.PDH == QLatin1String("D");
        QString& cuenta = cargo ? s.cargo : s.abono;
        if (cuenta.isEmpty() || !asentada) cuenta = f.PCUENTA;
        if (!cargo) return true;
        if (asentada) {
            const QString nombre = textos_poliza_documento::NombrePoliza(asentada->poliza);
            if (!s.polizas.contains(nombre)) s.polizas << nombre;
        }
        Moneda& importe = parte == Parte::Ahora ? s.ahora : parte == Parte::Asentado ? s.asentado : s.escrito;
        const std::optional<Moneda> total =
            Moneda::Suma(importe, parte == Parte::Escrito ? f.PIMP : f.exacto.value_or(f.PIMP));
        if (!total) return false;
        importe = *total;
        return true;
    };
    bool caben = true;
    for (const FilaPoliza& f : ahora.filas) caben = suma(f, nullptr, Parte::Ahora) && caben;
    for (const PolizaReclamada& p : *asentadas) {
        for (const FilaPoliza& f : p.filas) caben = suma(f, &p, Parte::Asentado) && caben;
        for (const FilaPoliza& f : p.escritas) caben = suma(f, &p, Parte::Escrito) && caben;
    }
    LineasDePoliza r;
    const auto excede = [&r](int32_t renglon) {
        r.filas.clear();
        r.rechazo = RechazoImportePoliza(renglon);
        return r;
    };
    const auto importe = [](const Moneda& m) { return ImagenMoneda(Redondea2Moneda(m), QStringLiteral("#,##0.00")); };
    TotalExacto totalAhora, totalAsentado, totalEscrito;
    QStringList demas;
    for (const Llave& llave : orden) {
        const Suma& s = sumas[llave];
        totalAhora.Agrega(s.ahora);
        totalAsentado.Agrega(s.asentado);
        totalEscrito.Agrega(s.escrito);
        const std::optional<Moneda> diferencia = Moneda::Resta(s.ahora, s.asentado);
        if (!caben || !diferencia) return excede(1);
        if (*diferencia < Moneda())
            demas << textos_polizas::ClaveDeMas(llave.first, llave.second, s.polizas, importe(s.asentado),
                                                importe(s.ahora));
    }
    if (!totalAhora.Valor() || !totalAsentado.Valor() || !totalEscrito.Valor()) return excede(1);
    // What this entry is to hold: the day's ledger to the cent less what its entries wrote.
    const std::optional<Moneda> total = Moneda::Resta(Redondea2Moneda(*totalAhora.Valor()), *totalEscrito.Valor());
    if (!total || !Moneda::CabeColumna(*total)) return excede(1);
    if (demas.isEmpty() && *total < Moneda()) {
        // Entries written before each one settled the cents of the others may hold more, as
        // written, than the ledger to the cent: named by the concepts they wrote more on.
        for (const Llave& llave : orden) {
            const Suma& s = sumas[llave];
            if (s.escrito > Redondea2Moneda(s.ahora))
                demas << textos_polizas::ClaveDeMas(llave.first, llave.second, s.polizas, importe(s.escrito),
                                                    importe(s.ahora));
        }
    }
    if (!demas.isEmpty()) {
        // Nothing of the day: what arrived since waits for the entries to be set right.
        r.rehusa = textos_polizas::kPolizasDeMas.arg(dia.toString(QStringLiteral("dd/MM/yyyy")),
                                                     QStringLiteral("- ") + demas.join(QStringLiteral("\n- ")));
        return r;
    }
    if (*total <= Moneda()) {
        r.nadaQueAsentar = true;
        return r;
    }
    // Each concept's share: the running exact sum rounded, less the same before it.
    struct Parcial {
        const Llave* llave;
        Moneda exacto, escrito;
    };
    std::vector<Parcial> partes;
    Moneda corrido = *totalAsentado.Valor();
    Moneda repartido;
    for (const Llave& llave : orden) {
        const Suma& s = sumas[llave];
        const Moneda diferencia = *Moneda::Resta(s.ahora, s.asentado);
        if (diferencia == Moneda()) continue;
        const std::optional<Moneda> siguiente = Moneda::Suma(corrido, diferencia);
        if (!siguiente) return excede(1);
        const Moneda parte = *Moneda::Resta(Redondea2Moneda(*siguiente), Redondea2Moneda(corrido));
        corrido = *siguiente;
        repartido = *Moneda::Suma(repartido, parte);
        partes.push_back({&llave, diferencia, parte});
    }
    // What the earlier entries wrote apart from their exact sum rounded (entries written before
    // the cents were settled this way) goes on the concepts that book the most, none below 0.00.
    std::optional<Moneda> resto = Moneda::Resta(*total, repartido);
    if (!resto) return excede(1);
    std::vector<Parcial*> porTamano;
    for (Parcial& p : partes) porTamano.push_back(&p);
    std::stable_sort(porTamano.begin(), porTamano.end(),
                     [](const Parcial* a, const Parcial* b) { return a->exacto > b->exacto; });
    for (Parcial* p : porTamano) {
        if (*resto == Moneda()) break;
        if (*resto > Moneda()) {
            p->escrito = *Moneda::Suma(p->escrito, *resto);
            resto = Moneda();
        } else {
            const Moneda quita = std::min(p->escrito, *Moneda::Resta(Moneda(), *resto));
            p->escrito = *Moneda::Resta(p->escrito, quita);
            resto = Moneda::Suma(*resto, quita);
        }
    }
    int32_t renglon = 0;
    for (const Parcial& p : partes) {
        const Suma& s = sumas[*p.llave];
        if (!Moneda::CabeColumna(p.escrito)) return excede(renglon + 1);
        for (const bool cargo : {true, false}) {
            FilaPoliza f;
            f.PCUENTA = cargo ? s.cargo : s.abono;
            f.PCONC = p.llave->first;
            f.PDH = cargo ? QStringLiteral("D") : QStringLiteral("H");
            f.PIMP = p.escrito;
            f.exacto = p.exacto;
            f.PCONTAD = p.llave->second;
            // A line of 0.00 is not written; the claim keeps it for what it books.
            f.PCNC1 = p.escrito == Moneda() ? 0 : ++renglon;
            r.filas.push_back(std::move(f));
        }
    }
    r.centavosPuestos = true;
    return r;
}

QString NombreClaseCuentasOrden(ClaseCuentasOrden c)
{
    switch (c) {
    case ClaseCuentasOrden::Compromiso: return QStringLiteral("Compromiso");
    case ClaseCuentasOrden::CuentasOrden: return QStringLiteral("Cuentas de Orden");
    case ClaseCuentasOrden::Ejercido: return QStringLiteral("Ejercido");
    case ClaseCuentasOrden::Pagado: break;
    }
    return QStringLiteral("Pagado");
}

}  // namespace

namespace {

NombresClasePoliza NombresCuentasOrden(ClaseCuentasOrden clase)
{
    NombresClasePoliza c;
    switch (clase) {
    case ClaseCuentasOrden::Compromiso:
        c.forma = QStringLiteral("Cont_PolizaCompromiso");
        c.caption = c.encabezado = QStringLiteral("Generación de póliza de Compromiso");
        break;
    case ClaseCuentasOrden::CuentasOrden:
        // Captioned as the paid kind, as the users know it.
        c.forma = QStringLiteral("Cont_PolizaCtasOrden");
        c.caption = c.encabezado = QStringLiteral("Generación de póliza de Pagado");
        break;
    case ClaseCuentasOrden::Ejercido:
        c.forma = QStringLiteral("Cont_PolizaCtasOrdenEjercido");
        c.caption = QStringLiteral("Generación de póliza de Cuentas de Orden");
        c.encabezado = QStringLiteral("Generación de póliza de Ejercido");
        break;
    case ClaseCuentasOrden::Pagado:
        c.forma = QStringLiteral("Cont_PolizaPagado");
        c.caption = c.encabezado = QStringLiteral("Generación de póliza de Pagado");
        break;
    }
    c.origen = OrigenCuentasOrden(int(clase));
    // The closing message and the question about days already posted name the kind as the
    // window's caption does, so each window ends with its own name.
    c.nombre = c.caption.mid(QStringLiteral("Generación de póliza de ").size());
    return c;
}

QString ProcedimientoDeCuentasOrden(ClaseCuentasOrden clase)
{
    switch (clase) {
    case ClaseCuentasOrden::Compromiso: return QStringLiteral("CON_SP_PolizaCompromiso");
    case ClaseCuentasOrden::CuentasOrden: return QStringLiteral("CON_SP_PolizaCtasOrden");
    case ClaseCuentasOrden::Ejercido: return QStringLiteral("CON_SP_PolizaEjercido");
    case ClaseCuentasOrden::Pagado: break;
    }
    return QStringLiteral("CON_SP_PolizaPagado");
}

}  // namespace

PolizaDeCuentasOrden::PolizaDeCuentasOrden(ClaseCuentasOrden clase)
    : ClasePoliza(NombresCuentasOrden(clase)), clase_(clase), procedimiento_(ProcedimientoDeCuentasOrden(clase))
{
}

// A day already posted books only what arrived since (an entry of its own), so a run over it
// neither asks nor writes it again.
std::optional<LineasDePoliza> PolizaDeCuentasOrden::Lineas(const ConexionesPoliza& cx, const QDate& dia,
                                                           const QString& concepto,
                                                           const std::optional<QStringList>&) const
{
    return LineasNuevasCuentasOrden(cx, procedimiento_, origen, dia, concepto);
}

// The kind's two accounts, as the accounting data loaded them.
std::optional<QStringList> PolizaDeCuentasOrden::SinCuenta(const ConexionesPoliza& cx, const QDate&,
                                                           const QStringList&,
                                                           const QStringList& fueraDeCatalogo) const
{
    if (!cx.empresa) return std::nullopt;
    const QString nombre = NombreClaseCuentasOrden(clase_);
    return CuentasFaltantes(
        *cx.empresa,
        QStringLiteral("SELECT 9 AS Clase, CAST(CCO_Tipo AS VARCHAR(10)) AS Clave, CAST(? AS VARCHAR(100)) AS Nombre, "
                       "TRIM(COALESCE(CCO_CuentaCargo, '')) AS Cuenta FROM CON_CuentasOrdenPoliza WHERE CCO_Tipo = ? "
                       "UNION ALL SELECT 10, CAST(CCO_Tipo AS VARCHAR(10)), CAST(? AS VARCHAR(100)), "
                       "TRIM(COALESCE(CCO_CuentaAbono, '')) FROM CON_CuentasOrdenPoliza WHERE CCO_Tipo = ?"),
        {nombre, int(clase_), nombre, int(clase_)}, fueraDeCatalogo);
}

std::optional<QString> PolizaDeCuentasOrden::Requisito(const ConexionesPoliza& cx) const
{
    const std::optional<bool> hay = ExisteConReintento(
        cx.empresa,
        QStringLiteral("SELECT 1 FROM CON_CuentasOrdenPoliza WHERE CCO_Tipo = ? AND TRIM(CCO_CuentaCargo) <> '' "
                       "AND TRIM(CCO_CuentaAbono) <> ''"),
        {int(clase_)});
    if (!hay) return QString();
    if (*hay) return std::nullopt;
    return textos_polizas::kSinCuentasOrden.arg(NombreClaseCuentasOrden(clase_)).arg(int(clase_));
}

std::unique_ptr<PolizaDeCuentasOrden> ClasePolizaCuentasOrden(ClaseCuentasOrden clase)
{
    return std::make_unique<PolizaDeCuentasOrden>(clase);
}

void RegistraProcedimientosPolizasDiarias()
{
    using C = ClaseCuentasOrden;
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaCompromiso"),
                               ProcedimientoCuentasOrden({C::Compromiso, "QPC_Comprometido", "QPC_FechaComprometido", false}));
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaCtasOrden"),
                               ProcedimientoCuentasOrden({C::CuentasOrden, "QPC_Liquidado", "QPC_FechaEjercido", true}));
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaEjercido"),
                               ProcedimientoCuentasOrden({C::Ejercido, "QPC_Liquidado", "QPC_FechaEjercido", false}));
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaPagado"),
                               ProcedimientoCuentasOrden({C::Pagado, "QPC_Liquidado", "QPC_FechaEjercido", true}));
}

}  // namespace provexa
