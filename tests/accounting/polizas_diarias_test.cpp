// The daily journal-entry run and the four memorandum-account procedures: the checks, the walk by
// day and its numbering, a day as one unit across the two databases, and which ledger rows each
// kind posts to which accounts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <optional>

#include "../budget/base_contable.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/polizas_diarias.h"
#include "cuentas_orden_de_prueba.h"
#include "accounting/procedimientos_contabilidad.h"
#include "accountinglink/enlace_contable.h"
#include "budget/importa_contable.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/recordset.h"
#include "support/planes_observados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QDate kDiaPolizasDiarias{2026, 3, 2};

// One row of the commitment ledger: a commitment when `comprometido` is not 0, else an exercise.
struct RenglonLibroPolizas {
    QString cuenta, ccosto;
    QDate comprometido, ejercido;  // ejercido null: not exercised
    QString poliza;
    QString importeComprometido, importeLiquidado;
};

class PolizasDiarias : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosContabilidad();
        CatalogoDePolizas();
        Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                               "(1, '8201 01', '8202 01'), (2, '8301 01', '8302 01'), (3, '8401 01', '8402 01'), "
                               "(4, '8501 01', '8502 01')"));
    }
    void Libro(const std::vector<RenglonLibroPolizas>& renglones)
    {
        for (const auto& r : renglones) {
            ++consecutivo_;
            ASSERT_TRUE(con->Ejecuta(
                QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                               "QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, QPC_Comprometido, QPC_Liquidado) "
                               "VALUES (?, ?, '001', ?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)))"),
                {r.cuenta, r.ccosto, consecutivo_, r.comprometido.startOfDay(),
                 (r.ejercido.isValid() ? r.ejercido : QDate(1900, 1, 1)).startOfDay(), r.poliza,
                 r.importeComprometido.isEmpty() ? QStringLiteral("0") : r.importeComprometido,
                 r.importeLiquidado.isEmpty() ? QStringLiteral("0") : r.importeLiquidado}));
        }
    }
    // A commitment of `importe` on the account and cost centre, made on `dia` (1 = kDiaPolizasDiarias).
    void Compromiso(int dia, const QString& cuenta, const QString& importe, const QString& ccosto = QStringLiteral("01 02 03"))
    {
        Libro({{cuenta, ccosto, kDiaPolizasDiarias.addDays(dia - 1), {}, QString(), importe, QString()}});
    }
    DatosCorridaPolizas Datos(int primerDia, int ultimoDia, int numero)
    {
        DatosCorridaPolizas d;
        d.inicio = kDiaPolizasDiarias.addDays(primerDia - 1);
        d.fin = kDiaPolizasDiarias.addDays(ultimoDia - 1);
        d.tipo = QStringLiteral("D");
        d.numero = numero;
        d.concepto = QStringLiteral("COMPROMISOS DEL DIA");
        d.usuario = 1;
        d.hoy = QDate(2026, 3, 20);
        return d;
    }
    // "number:day:rows" of every entry the run wrote (rows of account "X" stand for other
    // entries), in number order.
    QStringList Polizas()
    {
        QStringList r;
        const auto rs = contable->Ejecuta(QStringLiteral(
            "SELECT PNPOL, PMUSUARIO, MIN(PFEC) AS Dia, COUNT(*) AS Renglones FROM [Polizas Diario] "
            "WHERE PCUENTA <> 'X' GROUP BY PNPOL, PMUSUARIO ORDER BY PMUSUARIO, PNPOL"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1:%2:%3")
                     .arg(rs->Campo(QStringLiteral("PNPOL")).toInt())
                     .arg(rs->Campo(QStringLiteral("Dia")).toDateTime().date().day())
                     .arg(rs->Campo(QStringLiteral("Renglones")).toInt());
        return r;
    }
    int TotalPolizas() { return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(); }
    PolizaDeCuentasOrden Compromisos() { return PolizaDeCuentasOrden(ClaseCuentasOrden::Compromiso); }

    int consecutivo_ = 0;
};

TEST_P(PolizasDiarias, RecorreLosDiasYNumeraDesdeElPrimeroLibre)
{
    // Day 1 two budget accounts (4 lines), day 2 nothing, day 3 one account (2 lines).
    Compromiso(1, QStringLiteral("5101 01 001"), QStringLiteral("100.25"));
    Compromiso(1, QStringLiteral("5101 01 002"), QStringLiteral("50"));
    Compromiso(3, QStringLiteral("5101 01 001"), QStringLiteral("30.10"));
    struct Caso {
        const char* tomada;  // a row already in [Polizas Diario], or none
        QStringList esperadas;
        QString mensaje;  // the closing message: the kind, the numbers written and a number found taken
    };
    const QString libres = QStringLiteral(
        "2 Pólizas de Compromiso generada correctamente\nPólizas escritas: D-10 (02/03/2026), D-11 (04/03/2026).");
    const std::vector<Caso> casos = {
        {nullptr, {QStringLiteral("10:2:5"), QStringLiteral("11:4:3")}, libres},
        // Taken for the type and user: the day starts above it, the next day goes on from there.
        {"('X', 'D', 10, 1, 1)", {QStringLiteral("11:2:5"), QStringLiteral("12:4:3")},
         QStringLiteral("2 Pólizas de Compromiso generada correctamente\nPólizas escritas: D-11 (02/03/2026), D-12 "
                        "(04/03/2026).\nEl número 10 ya estaba ocupado; la póliza del día 02/03/2026 se escribió con el "
                        "número 11.")},
        // Taken only by another user or another type: free.
        {"('X', 'D', 10, 2, 1), ('X', 'E', 10, 1, 1)", {QStringLiteral("10:2:5"), QStringLiteral("11:4:3")}, libres},
    };
    for (const Caso& c : casos) {
        // Both databases as before any run.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]; DELETE FROM ORIGENPOL"));
        Ejecuta(QStringLiteral("DELETE FROM CON_PolizaReclamo"));
        if (c.tomada)
            EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PTPOL, PNPOL, PMUSUARIO, PCNC2) VALUES ") +
                            QString::fromLatin1(c.tomada));
        dialogos.Limpia();
        const auto r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 3, 10));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada);
        EXPECT_EQ(r.polizas, 2);
        EXPECT_EQ(Polizas(), c.esperadas) << (c.tomada ? c.tomada : "");
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, c.mensaje);
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Generación de póliza de Compromiso"));
        EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Informacion);
    }
    EXPECT_FALSE(gConexion->EnTransaccion());
    EXPECT_FALSE(ConexionContableAbierta());

    // One day: start equal to end.
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]; DELETE FROM ORIGENPOL"));
    Ejecuta(QStringLiteral("DELETE FROM CON_PolizaReclamo"));
    EXPECT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(3, 3, 5)).polizas, 1);
    EXPECT_EQ(Polizas(), QStringList{QStringLiteral("5:4:3")});
}

TEST_P(PolizasDiarias, RenglonesDeLaPolizaDelDia)
{
    Compromiso(1, QStringLiteral("5101 01 002"), QStringLiteral("50.005"));
    Compromiso(1, QStringLiteral("5101 01 001"), QStringLiteral("100.10"));
    Compromiso(1, QStringLiteral("5101 01 001"), QStringLiteral("0.15"), QStringLiteral("01 02 04"));
    auto d = Datos(1, 1, 3);
    d.concepto = QStringLiteral("COMPROMISOS DE MARZO DEL MUNICIPIO, PRIMERA QUINCENA");
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), d).polizas, 1);
    const auto rs = contable->Ejecuta(QStringLiteral(
        "SELECT PCUENTA, PCONC, PDH, PIMP, PCONTAD, PCNC1, PCNC2, PTPOL, PMUSUARIO, PFEC, PMFECHA FROM [Polizas Diario] "
        "WHERE PNPOL = 3 ORDER BY PCNC2 DESC, PCNC1"));
    ASSERT_TRUE(rs);
    // Two header rows; then the budget accounts in order, each a debit and a credit, cost centres
    // left out while the company does not post them.
    const QStringList esperados = {
        QStringLiteral("|||||0|2"),
        QStringLiteral("|||||0|1"),
        QStringLiteral("8201 01|5101 01 001|D|100.25||1|0"),
        QStringLiteral("8202 01|5101 01 001|H|100.25||2|0"),
        QStringLiteral("8201 01|5101 01 002|D|50.01||3|0"),
        QStringLiteral("8202 01|5101 01 002|H|50.01||4|0"),
    };
    QStringList vistos;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const bool cabecera = rs->Campo(QStringLiteral("PCUENTA")).toString().isEmpty();
        vistos << QStringList{rs->Campo(QStringLiteral("PCUENTA")).toString(),
                              cabecera ? QString() : rs->Campo(QStringLiteral("PCONC")).toString(),
                              rs->Campo(QStringLiteral("PDH")).toString(),
                              cabecera ? QString()
                                       : Moneda::DeDoble(rs->Campo(QStringLiteral("PIMP")).toDouble()).Texto().chopped(2),
                              rs->Campo(QStringLiteral("PCONTAD")).toString(),
                              rs->Campo(QStringLiteral("PCNC1")).toString(),
                              rs->Campo(QStringLiteral("PCNC2")).toString()}
                      .join(QLatin1Char('|'));
        EXPECT_EQ(rs->Campo(QStringLiteral("PTPOL")).toString(), QStringLiteral("D"));
        EXPECT_EQ(rs->Campo(QStringLiteral("PMUSUARIO")).toInt(), 1);
        EXPECT_EQ(rs->Campo(QStringLiteral("PFEC")).toDateTime().date(), kDiaPolizasDiarias);
        EXPECT_EQ(rs->Campo(QStringLiteral("PMFECHA")).toDateTime().date(), QDate(2026, 3, 20));
    }
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT PCONC FROM [Polizas Diario] WHERE PNPOL = 3 AND PCNC2 = 2")).toString(),
              QStringLiteral("IPIO, PRIMERA QUINCENA"));
}

TEST_P(PolizasDiarias, ComprobacionesAntesDeAbrirNada)
{
    Compromiso(1, QStringLiteral("5101 01 001"), QStringLiteral("10"));
    struct Caso {
        std::function<void(DatosCorridaPolizas&)> cambia;
        QString mensaje, titulo, foco;
    };
    const QString caption = QStringLiteral("Generación de póliza de Compromiso");
    const QString aplicacion = TituloAplicacion();
    const std::vector<Caso> casos = {
        {[](auto& d) { d.inicio = QDate(); }, textos_polizas::kFaltanFechas, aplicacion, QString()},
        {[](auto& d) { d.fin = QDate(); }, textos_polizas::kFaltanFechas, aplicacion, QString()},
        {[](auto& d) { d.inicio = d.fin.addDays(1); }, textos_polizas::kFechasInvertidas, caption,
         QStringLiteral("txtFechaIni")},
        {[](auto& d) { d.numero = 0; }, textos_polizas::kFaltaNumero, aplicacion, QStringLiteral("txtNumero")},
    };
    for (const Caso& c : casos) {
        dialogos.Limpia();
        auto d = Datos(1, 3, 10);
        c.cambia(d);
        const auto r = CorrePolizasDiariasDeSesion(Compromisos(), d);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Rechazada) << c.mensaje.toStdString();
        EXPECT_EQ(r.foco, c.foco);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, c.mensaje);
        EXPECT_EQ(dialogos.mostrados[0].titulo, c.titulo);
    }
    EXPECT_FALSE(ConexionContableAbierta());

    // A kind without its accounts says which one, and writes nothing.
    Ejecuta(QStringLiteral("UPDATE CON_CuentasOrdenPoliza SET CCO_CuentaAbono = '' WHERE CCO_Tipo = 1"));
    dialogos.Limpia();
    EXPECT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 3, 10)).fin, ResultadoCorridaPolizas::Fin::Rechazada);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos_polizas::kSinCuentasOrden.arg(QStringLiteral("Compromiso")).arg(1));
    EXPECT_EQ(TotalPolizas(), 0);
}

TEST_P(PolizasDiarias, SinInformacionYPolizaDeSoloCabecera)
{
    dialogos.Limpia();
    auto r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 5, 10));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada);
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
    EXPECT_EQ(TotalPolizas(), 0);

    // A first TOTAL of 0 (not Null), all the others 0: an entry of header rows only, counted.
    sql::RegistraProcedimiento(QStringLiteral("PRU_PolizaCeros"), [](sql::LlamadaProcedimiento& p) {
        p.Devuelve(p.Ejecuta(QStringLiteral("SELECT 0 AS TOTAL, '1' AS Cuenta, '' AS CentroCosto, '' AS Concepto, "
                                            "'C' AS tipo UNION ALL SELECT 0, '2', '', '', 'A'")));
        return true;
    });
    CuentasOrdenDePrueba ceros(ClaseCuentasOrden::Compromiso);
    ceros.procedimiento = QStringLiteral("PRU_PolizaCeros");
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(ceros, Datos(1, 1, 7));
    EXPECT_EQ(r.polizas, 1);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("1 Pólizas de Compromiso generada correctamente\n"
                                                            "Pólizas escritas: D-7 (02/03/2026).")});
    EXPECT_EQ(TotalPolizas(), 1);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT PNPOL FROM [Polizas Diario]")).toInt(), 7);
}

TEST_P(PolizasDiarias, UnDiaCuyasMarcasFallanSeCompletaSinOtraPoliza)
{
    for (int dia = 1; dia <= 4; ++dia) Compromiso(dia, QStringLiteral("5101 01 001"), QStringLiteral("10"));
    Ejecuta(QStringLiteral("CREATE TABLE PRU_MarcasPoliza (Numero INT NOT NULL, Dia DATETIME NOT NULL)"));
    CuentasOrdenDePrueba clase(ClaseCuentasOrden::Compromiso);
    clase.marcas = [this](const PolizaDelDia& p) {
        if (!con->Ejecuta(QStringLiteral("INSERT INTO PRU_MarcasPoliza (Numero, Dia) VALUES (?, ?)"),
                          {p.numero, p.dia.startOfDay()}))
            return false;
        // The third day's marks fail after its entry was written.
        if (p.dia == kDiaPolizasDiarias.addDays(2))
            return bool(con->Ejecuta(QStringLiteral("INSERT INTO PRU_MarcasPoliza (Numero) VALUES (NULL)")));
        return true;
    };
    dialogos.Limpia();
    const auto r = CorrePolizasDiariasDeSesion(clase, Datos(1, 4, 20));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(r.polizas, 2);
    // The third day's entry was committed before its marks: it stays, and the run says so.
    EXPECT_EQ(Polizas(), (QStringList{QStringLiteral("20:2:3"), QStringLiteral("21:3:3"), QStringLiteral("22:4:3")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PRU_MarcasPoliza")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(Numero) FROM PRU_MarcasPoliza")).toInt(), 21);
    ASSERT_FALSE(dialogos.mostrados.empty());
    const MensajeCaja& m = dialogos.mostrados.back();
    EXPECT_TRUE(m.texto.endsWith(textos_polizas::kSinMarcar.arg(22).arg(QStringLiteral("04/03/2026")))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QStringLiteral(" - "))) << m.texto.toStdString();
    EXPECT_EQ(m.titulo, QStringLiteral("Generación de póliza de Compromiso"));
    EXPECT_FALSE(gConexion->EnTransaccion());
    EXPECT_FALSE(ConexionContableAbierta());

    // Run again from day 3: the day that failed is completed with its entry, the next one written.
    clase.marcas = nullptr;
    const auto otra = CorrePolizasDiariasDeSesion(clase, Datos(3, 4, 20));
    EXPECT_EQ(otra.completadas, 1);
    EXPECT_EQ(otra.polizas, 1);
    EXPECT_EQ(Polizas(), (QStringList{QStringLiteral("20:2:3"), QStringLiteral("21:3:3"), QStringLiteral("22:4:3"),
                                      QStringLiteral("23:5:3")}));
}

TEST_P(PolizasDiarias, MarcasQueNoSeConfirmanSeAvisan)
{
    Compromiso(1, QStringLiteral("5101 01 001"), QStringLiteral("10"));
    Compromiso(2, QStringLiteral("5101 01 001"), QStringLiteral("10"));
    Ejecuta(kEsquemaPadreHijo);
    CuentasOrdenDePrueba clase(ClaseCuentasOrden::Compromiso);
    // The marks break a reference that is checked only when the main side commits.
    clase.marcas = [this](const PolizaDelDia& p) {
        return con->DifiereRelaciones(false) &&
               con->Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo (HIJ_Clave, PAD_Clave) VALUES (?, 99)"), {p.numero});
    };
    dialogos.Limpia();
    const auto r = CorrePolizasDiariasDeSesion(clase, Datos(1, 2, 30));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(r.polizas, 0);
    // The entry stays in the accounting database; the run stops there and says so.
    EXPECT_EQ(Polizas(), QStringList{QStringLiteral("30:2:3")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Hijo")).toInt(), 0);
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_TRUE(dialogos.mostrados.back().texto.endsWith(textos_polizas::kSinMarcar.arg(30).arg(QStringLiteral("02/03/2026"))))
        << dialogos.mostrados.back().texto.toStdString();
    EXPECT_FALSE(gConexion->EnTransaccion());
}

// A new company sets the four kinds' accounts with its accounting data (the sample set), and each
// kind then posts a day of the ledger to them.
TEST_P(PolizasDiarias, LasCuentasLleganConLosDatosContablesYLasCuatroClasesCorren)
{
    Ejecuta(QStringLiteral("DELETE FROM CON_CuentasOrdenPoliza"));
    const ResultadoImportacionContable carga = ImportaContable(*contable, QStringLiteral(":/db/ejemplo"), con.get());
    ASSERT_TRUE(carga.ok) << carga.errores.join(QLatin1Char('\n')).toStdString();
    const QDate d = kDiaPolizasDiarias;
    Libro({{QStringLiteral("5000 21 111"), QStringLiteral("01 01"), d, {}, QString(), QStringLiteral("100.10"), QString()},
           {QStringLiteral("5000 21 111"), QStringLiteral("01 01"), d.addDays(-3), d, QStringLiteral("15"), QString(),
            QStringLiteral("40.05")}});
    struct Caso {
        ClaseCuentasOrden clase;
        const char* cargo;
        const char* abono;
    };
    const Caso casos[] = {{ClaseCuentasOrden::Compromiso, "8200 02", "8200 01"},
                          {ClaseCuentasOrden::CuentasOrden, "8200 03", "8200 02"},
                          {ClaseCuentasOrden::Ejercido, "8200 04", "8200 03"},
                          {ClaseCuentasOrden::Pagado, "8200 05", "8200 04"}};
    int numero = 20;
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.clase));
        dialogos.Limpia();
        const auto r = CorrePolizasDiariasDeSesion(*ClasePolizaCuentasOrden(c.clase), Datos(1, 1, ++numero));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.polizas, 1);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PNPOL = ? AND "
                                               "((PCUENTA = ? AND PDH = 'D') OR (PCUENTA = ? AND PDH = 'H'))"),
                                {numero, QString::fromLatin1(c.cargo), QString::fromLatin1(c.abono)})
                      .toInt(),
                  2);
    }
}

TEST_P(PolizasDiarias, CadaClaseLeeSusRenglonesDelLibro)
{
    const QDate d = kDiaPolizasDiarias;
    const QString cta1 = QStringLiteral("5101 01 001"), cta2 = QStringLiteral("5101 01 002");
    const QString cc3 = QStringLiteral("01 02 03"), cc4 = QStringLiteral("01 02 04");
    Libro({
        // Committed that day: two cost centres of one account; a pair on another that sums 0.
        {cta1, cc3, d, {}, QString(), QStringLiteral("100.10"), QString()},
        {cta1, cc4, d, {}, QString(), QStringLiteral("200.20"), QString()},
        {cta2, cc3, d, {}, QString(), QStringLiteral("50"), QString()},
        {cta2, cc3, d, {}, QString(), QStringLiteral("-50"), QString()},
        // Committed another day.
        {cta1, cc3, d.addDays(-1), {}, QString(), QStringLiteral("999"), QString()},
        // Exercised that day with a journal number, and without one.
        {cta1, cc3, d.addDays(-5), d, QStringLiteral("15"), QString(), QStringLiteral("70.05")},
        {cta2, cc3, d.addDays(-5), d, QStringLiteral(" "), QString(), QStringLiteral("30")},
        // Exercised the next day.
        {cta1, cc3, d, d.addDays(1), QStringLiteral("16"), QString(), QStringLiteral("500")},
    });
    struct Caso {
        const char* procedimiento;
        bool conCC;
        QStringList lineas;  // "TOTAL|Cuenta|CentroCosto|Concepto|tipo"
    };
    const std::vector<Caso> casos = {
        {"CON_SP_PolizaCompromiso", false,
         {"300.30|8201 01||5101 01 001|C", "300.30|8202 01||5101 01 001|A"}},
        {"CON_SP_PolizaCompromiso", true,
         {"100.10|8201 01|01 02 03|5101 01 001|C", "100.10|8202 01|01 02 03|5101 01 001|A",
          "200.20|8201 01|01 02 04|5101 01 001|C", "200.20|8202 01|01 02 04|5101 01 001|A"}},
        {"CON_SP_PolizaEjercido", false,
         {"70.05|8401 01||5101 01 001|C", "70.05|8402 01||5101 01 001|A", "30.00|8401 01||5101 01 002|C",
          "30.00|8402 01||5101 01 002|A"}},
        {"CON_SP_PolizaCtasOrden", true, {"70.05|8301 01|01 02 03|5101 01 001|C", "70.05|8302 01|01 02 03|5101 01 001|A"}},
        {"CON_SP_PolizaPagado", false, {"70.05|8501 01||5101 01 001|C", "70.05|8502 01||5101 01 001|A"}},
    };
    const auto lee = [&](const char* procedimiento) {
        QStringList r;
        const RecordsetRef rs = EjecutaSP(gConexion, true, QString::fromLatin1(procedimiento), {d.startOfDay(), QVariant(), gEmpClave});
        EXPECT_TRUE(rs) << procedimiento;
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << QStringList{Moneda::DeDoble(rs->Campo(QStringLiteral("TOTAL")).toDouble()).Texto().chopped(2),
                             rs->Campo(QStringLiteral("Cuenta")).toString(),
                             rs->Campo(QStringLiteral("CentroCosto")).toString(),
                             rs->Campo(QStringLiteral("Concepto")).toString(), rs->Campo(QStringLiteral("tipo")).toString()}
                     .join(QLatin1Char('|'));
        return r;
    };
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa, PAR_GenPolCtasOrdenConCC) VALUES (1, 0)"));
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_GenPolCtasOrdenConCC = %1").arg(c.conCC ? 1 : 0));
        EXPECT_EQ(lee(c.procedimiento), c.lineas) << c.procedimiento << c.conCC;
    }
    // Without the kind's accounts nothing is posted.
    Ejecuta(QStringLiteral("DELETE FROM CON_CuentasOrdenPoliza WHERE CCO_Tipo = 4"));
    EXPECT_TRUE(lee("CON_SP_PolizaPagado").isEmpty());
    EXPECT_EQ(lee("CON_SP_PolizaEjercido").size(), 4);
}

// The four kinds book what the ledger gives each day, whatever order the clerk runs the kinds in:
// a run over a day already posted asks nothing and books, in an entry of its own, only what
// arrived since (a ledger row of a document exercised later, a cancellation's negative row),
// never again what an entry holds; a day with nothing new writes nothing. Each kind's closing
// message names it as its window's caption does, and the numbers written.
TEST_P(PolizasDiarias, UnDiaYaPosteadoSoloAsientaLoQueLlegoDespues)
{
    const QDate dia1 = kDiaPolizasDiarias, dia2 = kDiaPolizasDiarias.addDays(1);
    const QString cta1 = QStringLiteral("5101 01 001"), cta2 = QStringLiteral("5101 01 002");
    const QString cc = QStringLiteral("01 02 03");
    // Committed and exercised on both days, with a journal number (the paid kinds need one).
    Libro({{cta1, cc, dia1, dia1, QStringLiteral("3"), QStringLiteral("40"), QStringLiteral("40")},
           {cta1, cc, dia2, dia2, QStringLiteral("3"), QStringLiteral("25"), QStringLiteral("25")}});
    const std::vector<std::pair<ClaseCuentasOrden, QString>> clases = {
        {ClaseCuentasOrden::Compromiso, QStringLiteral("Compromiso")},
        {ClaseCuentasOrden::CuentasOrden, QStringLiteral("Pagado")},
        {ClaseCuentasOrden::Ejercido, QStringLiteral("Cuentas de Orden")},
        {ClaseCuentasOrden::Pagado, QStringLiteral("Pagado")},
    };
    // The debits of the kind's entries of a day, per budget account: "account|amount".
    const auto cargos = [&](const ClasePoliza& clase, const QDate& dia, std::optional<int> numero = std::nullopt) {
        QStringList r;
        const auto rs = contable->Ejecuta(
            QStringLiteral("SELECT PCONC, SUM(PIMP) AS Importe FROM [Polizas Diario] WHERE PDH = 'D' AND PFEC = ? AND "
                           "PNPOL IN (SELECT PNPOL FROM ORIGENPOL WHERE OCLASE = ?)") +
                (numero ? QStringLiteral(" AND PNPOL = %1").arg(*numero) : QString()) +
                QStringLiteral(" GROUP BY PCONC ORDER BY PCONC"),
            {dia.startOfDay(), clase.origen});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << rs->Campo(0).toString().trimmed() + QLatin1Char('|') +
                     Moneda::DeDoble(rs->Campo(1).toDouble()).Texto().chopped(2);
        return r;
    };
    int numero = 1;
    for (const auto& [tipo, nombre] : clases) {
        SCOPED_TRACE(nombre.toStdString());
        const PolizaDeCuentasOrden clase(tipo);
        // Each window ends with the name its caption gives it.
        EXPECT_EQ(clase.caption, QStringLiteral("Generación de póliza de ") + nombre);
        // Day 1 only, typed number taken by another entry: the message tells which one was used.
        EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PTPOL, PNPOL, PMUSUARIO, PCNC2) VALUES "
                                       "('X', 'D', ?, 1, 1)"),
                        {numero});
        dialogos.Limpia();
        ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(clase, Datos(1, 1, numero));
        ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
        const int primera = numero + 1;
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{QStringLiteral("1 Pólizas de %1 generada correctamente\nPólizas escritas: D-%2 (02/03/2026).\n"
                                             "El número %3 ya estaba ocupado; la póliza del día 02/03/2026 se escribió "
                                             "con el número %2.")
                                  .arg(nombre)
                                  .arg(primera)
                                  .arg(numero)});

        // Both days: nothing is asked, day 1 has nothing new and day 2 is written.
        dialogos.Limpia();
        r = CorrePolizasDiariasDeSesion(clase, Datos(1, 2, primera + 1));
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{QStringLiteral("1 Pólizas de %1 generada correctamente\nPólizas escritas: D-%2 (03/03/2026).")
                                  .arg(nombre)
                                  .arg(primera + 1)});
        EXPECT_EQ(cargos(clase, dia1), QStringList{cta1 + QStringLiteral("|40.00")});
        EXPECT_EQ(cargos(clase, dia2), QStringList{cta1 + QStringLiteral("|25.00")});

        // Day 1 receives rows after it was posted: more on its account, a new account, and (the
        // kinds run one after the other here) a cancellation's negative row of a document.
        Libro({{cta1, cc, dia1, dia1, QStringLiteral("8"), QStringLiteral("10.50"), QStringLiteral("10.50")},
               {cta2, cc, dia1, dia1, QStringLiteral("8"), QStringLiteral("15"), QStringLiteral("15")}});
        dialogos.Limpia();
        r = CorrePolizasDiariasDeSesion(clase, Datos(1, 2, primera + 2));
        ASSERT_EQ(r.numeros, QList<int32_t>{primera + 2}) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(cargos(clase, dia1, primera + 2), (QStringList{cta1 + QStringLiteral("|10.50"), cta2 + QStringLiteral("|15.00")}));
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT SUM(CASE PDH WHEN 'D' THEN PIMP ELSE -PIMP END) FROM [Polizas Diario] "
                                               "WHERE PNPOL = ?"),
                                {primera + 2})
                      .toDouble(),
                  0.0);
        // A document cancelled after the day was posted: the entries now hold more than the
        // ledger. No reversing entry: the day is refused naming the entry, nothing is written.
        Libro({{cta2, cc, dia1, dia1, QStringLiteral("8"), QStringLiteral("-15"), QStringLiteral("-15")}});
        dialogos.Limpia();
        const int escritas = TotalPolizas();
        r = CorrePolizasDiariasDeSesion(clase, Datos(1, 2, primera + 3));
        EXPECT_EQ(r.polizas, 0);
        EXPECT_EQ(TotalPolizas(), escritas);
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{textos_polizas::kPolizasDeMas.arg(
                      QStringLiteral("02/03/2026"),
                      QStringLiteral("- partida 5101 01 002: la póliza D-%1 02/03/2026 registra 15.00; los movimientos "
                                     "del día dan 0.00")
                          .arg(primera + 2))});
        // Once the accountant cancels the day's entries in Vantrel, the day is booked as the
        // ledger gives it now, and day 2 is left as it was.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL IN (?, ?)"), {primera, primera + 2});
        dialogos.Limpia();
        r = CorrePolizasDiariasDeSesion(clase, Datos(1, 2, primera + 3));
        ASSERT_EQ(r.numeros, QList<int32_t>{primera + 3}) << dialogos.Textos().join('|').toStdString();
        // Day 1's entries hold the day's ledger, to the cent.
        EXPECT_EQ(cargos(clase, dia1), QStringList{cta1 + QStringLiteral("|50.50")});
        EXPECT_EQ(cargos(clase, dia2), QStringList{cta1 + QStringLiteral("|25.00")});

        // Nothing new: nothing written, and the run says so.
        dialogos.Limpia();
        const int antes = TotalPolizas();
        r = CorrePolizasDiariasDeSesion(clase, Datos(1, 2, primera + 4));
        EXPECT_EQ(r.polizas, 0);
        EXPECT_EQ(TotalPolizas(), antes);
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
        // The next kind starts from the same ledger.
        Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago WHERE QPC_Poliza = '8'"));
        numero = primera + 4;
    }
}

// A day an earlier run posted twice (the same lines in a second entry, as "generate it again"
// did): its next run writes no reversing entry, which would take the amount out a second time
// once the accountant cancels the duplicate. It is refused naming both entries until the
// duplicate is cancelled in Vantrel; from then on only what arrives later is booked.
TEST_P(PolizasDiarias, UnDiaPosteadoDosVecesSeRehusaHastaQueSeCanceleLaDuplicada)
{
    const QString cta = QStringLiteral("5101 01 001");
    Compromiso(1, cta, QStringLiteral("6339.40"));
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 4)).numeros, QList<int32_t>{4});
    // The second posting, made while the first claim is out of the day's sight.
    const QString origen = Compromisos().origen;
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE CON_PolizaReclamo SET PRC_Dia = ? WHERE PRC_Clase = ?"),
                                 {QDate(1900, 1, 1).startOfDay(), origen}),
              1);
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 9)).numeros, QList<int32_t>{9});
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE CON_PolizaReclamo SET PRC_Dia = ? WHERE PRC_Clase = ? AND "
                                                "PRC_Numero = 4"),
                                 {kDiaPolizasDiarias.startOfDay(), origen}),
              1);
    const auto cargos = [&]() {
        return ValorContable(QStringLiteral("SELECT SUM(PIMP) FROM [Polizas Diario] WHERE PDH = 'D' AND PCUENTA = '8201 01'"))
            .toDouble();
    };
    ASSERT_DOUBLE_EQ(cargos(), 12678.80);

    const int antes = TotalPolizas();
    dialogos.Limpia();
    ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(TotalPolizas(), antes);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kPolizasDeMas.arg(
                  QStringLiteral("02/03/2026"),
                  QStringLiteral("- partida 5101 01 001: las pólizas D-4 02/03/2026, D-9 02/03/2026 registran "
                                 "12,678.80; los movimientos del día dan 6,339.40"))});

    // The accountant cancels the duplicate: accounting holds the day, and nothing is written.
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 9"));
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
    EXPECT_DOUBLE_EQ(cargos(), 6339.40);
    // A commitment that arrives later is booked alone.
    Compromiso(1, cta, QStringLiteral("100"));
    r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
    ASSERT_EQ(r.numeros, QList<int32_t>{10}) << dialogos.Textos().join('|').toStdString();
    EXPECT_DOUBLE_EQ(cargos(), 6439.40);
}

// The accountant does what a refusal of a memorandum day asks: cancels its entry in Vantrel, and
// the run writes the day again under the same number. That entry alone holds the day from then
// on (the cancelled one's claim holds nothing, though its number stands again), so a document
// that arrives later is booked alone, also once Vantrel renumbers the entry.
TEST_P(PolizasDiarias, UnDiaCuyaPolizaSeCanceloComoSePidioNoSeRehusaOtraVez)
{
    const QString cta = QStringLiteral("5101 01 001");
    const auto cargos = [&]() {
        return ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE PDH = 'D' AND "
                                            "PCUENTA = '8201 01'"))
            .toDouble();
    };
    Compromiso(1, cta, QStringLiteral("100"));
    Compromiso(1, cta, QStringLiteral("50"));
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10)).numeros, QList<int32_t>{10});
    // A 50.00 document cancelled: refused, naming the entry.
    Compromiso(1, cta, QStringLiteral("-50"));
    dialogos.Limpia();
    ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kPolizasDeMas.arg(
                  QStringLiteral("02/03/2026"), QStringLiteral("- partida 5101 01 001: la póliza D-10 02/03/2026 registra "
                                                               "150.00; los movimientos del día dan 100.00"))});
    // Cancelled as told: the day is written again, under the same number.
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 10"));
    r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
    ASSERT_EQ(r.numeros, QList<int32_t>{10}) << dialogos.Textos().join('|').toStdString();
    EXPECT_DOUBLE_EQ(cargos(), 100);

    struct Paso {
        const char* importe;  // a document that arrives later
        int renumerada;       // not 0: Vantrel renumbers the day's last entry to it first
        double total;         // what accounting holds of the day then
    };
    int ultima = 10;
    for (const Paso& p : {Paso{"30", 0, 130}, Paso{"20", 60, 150}}) {
        SCOPED_TRACE(p.importe);
        if (p.renumerada) {
            EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PNPOL = ? WHERE PNPOL = ?"), {p.renumerada, ultima});
        }
        Compromiso(1, cta, QString::fromLatin1(p.importe));
        dialogos.Limpia();
        r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        ASSERT_EQ(r.numeros.size(), 1) << dialogos.Textos().join('|').toStdString();
        ultima = r.numeros.first();
        EXPECT_DOUBLE_EQ(ValorContable(QStringLiteral("SELECT SUM(PIMP) FROM [Polizas Diario] WHERE PDH = 'D' AND PNPOL = ?"),
                                       {ultima})
                             .toDouble(),
                         QString::fromLatin1(p.importe).toDouble());
        EXPECT_DOUBLE_EQ(cargos(), p.total);
    }
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
    EXPECT_DOUBLE_EQ(cargos(), 150);
}

// A day whose month Vantrel closed (its entries moved to the year's table) still holds what those
// entries booked: a later row books only itself, and a cancellation is refused naming the closed
// entry, as in the open period.
TEST_P(PolizasDiarias, UnDiaDeUnMesCerradoSoloAsientaLoQueLlegoDespues)
{
    const QString cta = QStringLiteral("5101 01 001");
    Compromiso(1, cta, QStringLiteral("100"));
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10)).numeros, QList<int32_t>{10});
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] SELECT * FROM [Polizas Diario]"), {});
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"), {});
    // Debits of the kind's account, both tables.
    const auto cargos = [&]() {
        return ValorContable(QStringLiteral("SELECT SUM(PIMP) FROM (SELECT PIMP FROM [Polizas Diario] WHERE PDH = 'D' AND "
                                            "PCUENTA = '8201 01' UNION ALL SELECT PIMP FROM [Polizas Ejercicio] WHERE "
                                            "PDH = 'D' AND PCUENTA = '8201 01') c"))
            .toDouble();
    };
    Compromiso(1, cta, QStringLiteral("20"));
    dialogos.Limpia();
    ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 11));
    ASSERT_EQ(r.numeros, QList<int32_t>{11}) << dialogos.Textos().join('|').toStdString();
    EXPECT_DOUBLE_EQ(cargos(), 120.0);

    Compromiso(1, cta, QStringLiteral("-50"));
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 12));
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kPolizasDeMas.arg(
                  QStringLiteral("02/03/2026"), QStringLiteral("- partida 5101 01 001: las pólizas D-10 02/03/2026, D-11 "
                                                               "02/03/2026 registran 120.00; los movimientos del día dan "
                                                               "70.00"))});
    EXPECT_DOUBLE_EQ(cargos(), 120.0);
}

// A day posted before looks its entries up by their own type, number, user and day, in the open
// period and in the year's table, beside a journal of many other days whose statistics were never
// taken: no read of the day goes through the whole journal (the server's sequential scan, SQLite's
// SCAN, or a seek on the type alone, which is the whole journal of the type), only the number's index.
TEST_P(PolizasDiarias, UnDiaPosteadoBuscaSusPolizasSinRecorrerElDiario)
{
    const QString cta = QStringLiteral("5101 01 001");
    Compromiso(1, cta, QStringLiteral("100"));
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10)).numeros, QList<int32_t>{10});
    Compromiso(1, cta, QStringLiteral("20"));
    ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 11)).numeros, QList<int32_t>{11});
    // D-10's month closed into the year's table.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] SELECT * FROM [Polizas Diario] WHERE PNPOL = 10"), {});
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 10"), {});
    for (const char* tabla : {"[Polizas Diario]", "[Polizas Ejercicio]"}) {
        if (EsPostgres())
            EjecutaContable(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QString::fromLatin1(tabla)), {});
        // 2 000 rows on each of ten other days: entries of 20 rows, numbers 1 to 100.
        for (int d = 1; d <= 10; ++d)
            EjecutaContable(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 1999) "
                                           "INSERT INTO %1 (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PDH, PIMP, PMUSUARIO) SELECT "
                                           "'8201 01', 2, 'D', 1 + i / 20, ?, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'H' END, 1, 1 FROM s")
                                .arg(QString::fromLatin1(tabla)),
                            {kDiaPolizasDiarias.addDays(-2 * d).startOfDay()});
    }
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on|^\\W*SCAN\\b"), QRegularExpression::CaseInsensitiveOption);
    // The number's index sought on the type alone (SQLite's SEARCH on its first column, the
    // server's index condition without the number): every entry of the type the journal holds.
    const auto soloTipo = [](const QString& l) {
        static const QRegularExpression sqlite(QStringLiteral("INDEX \\w+ \\(PTPOL=\\?\\)"),
                                               QRegularExpression::CaseInsensitiveOption);
        return sqlite.match(l).hasMatch() || (l.contains(QLatin1String("Index Cond:")) &&
                                              l.contains(QLatin1String("ptpol"), Qt::CaseInsensitive) &&
                                              !l.contains(QLatin1String("pnpol"), Qt::CaseInsensitive));
    };
    PlanesObservados planes(*contable, QStringLiteral("Polizas Diario|Polizas Ejercicio"));
    dialogos.Limpia();
    const ResultadoCorridaPolizas r = CorrePolizasDiarias({con, contable, gEmpClave}, Compromisos(), Datos(1, 1, 12));
    planes.Termina();
    ASSERT_EQ(r.mensajes.size(), 1);
    EXPECT_EQ(r.mensajes.first().texto, textos_polizas::kSinInformacion);
    QStringList tablas;
    for (const auto& [sentencia, plan] : planes.planes) {
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        for (const QString& l : plan) {
            EXPECT_FALSE(recorre.match(l).hasMatch()) << texto;
            // A seek on the type alone reads every entry of the type the journal holds.
            EXPECT_FALSE(soloTipo(l)) << texto;
        }
        tablas << (sentencia.contains(QLatin1String("Ejercicio")) ? QStringLiteral("Ejercicio") : QStringLiteral("Diario"));
    }
    tablas.removeDuplicates();
    tablas.sort();
    EXPECT_EQ(tablas, (QStringList{QStringLiteral("Diario"), QStringLiteral("Ejercicio")}));
}

// Rows under a cent, one a run: the day's entries hold, as written, the ledger's total rounded
// once, never each run's share rounded on its own; a run whose difference rounds to 0.00 writes
// no entry (no entry of header rows alone), and a workstation that dies before the accounting
// commit leaves a claim whose retry writes the same cents.
TEST_P(PolizasDiarias, LosCentavosDeCorridasSucesivasSeAsientanCuandoLleganAUnCentavo)
{
    struct Caso {
        const char* importe;
        int corridas;
        int cuentas;  // budget accounts the rows take turns on
        const char* total;
        int muere;  // the run (from 1) whose workstation dies before the accounting commit, or 0
    };
    const std::vector<Caso> casos = {
        {"1.005", 20, 1, "20.10", 2},
        {"0.0049", 40, 1, "0.20", 0},
        {"0.0049", 40, 2, "0.20", 0},
        {"0.333", 3, 1, "1.00", 3},
    };
    const auto lado = [&](const char* dh) {
        return Moneda::DeDoble(ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE "
                                                            "PDH = ?"),
                                             {QString::fromLatin1(dh)})
                                   .toDouble())
            .Texto()
            .chopped(2);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, %3 cuentas").arg(QString::fromLatin1(c.importe)).arg(c.corridas).arg(c.cuentas).toStdString());
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]; DELETE FROM ORIGENPOL"));
        Ejecuta(QStringLiteral("DELETE FROM CON_PolizaReclamo"));
        Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago"));
        for (int i = 1; i <= c.corridas; ++i) {
            Compromiso(1, QStringLiteral("5101 01 00%1").arg(1 + i % c.cuentas), QString::fromLatin1(c.importe));
            dialogos.Limpia();
            if (i == c.muere) {
                gAntesDeConfirmacionContable = [] { return false; };
                CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
                gAntesDeConfirmacionContable = nullptr;
                dialogos.Limpia();
            }
            const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10));
            ASSERT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << i << ": " << dialogos.Textos().join('|').toStdString();
        }
        EXPECT_EQ(lado("D"), QString::fromLatin1(c.total));
        EXPECT_EQ(lado("H"), QString::fromLatin1(c.total));
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM (SELECT PNPOL FROM [Polizas Diario] GROUP BY PNPOL "
                                               "HAVING SUM(CASE WHEN PDH IN ('D', 'H') THEN 1 ELSE 0 END) = 0) v"))
                      .toInt(),
                  0);
        // Nothing new: nothing written.
        const int antes = TotalPolizas();
        EXPECT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 10)).polizas, 0);
        EXPECT_EQ(TotalPolizas(), antes);
    }
}

// Entries of a day written before each one settled the cents of the others (their claims carry no
// such mark, and each rounded its own share up): when they hold more, as written, than the ledger
// to the cent, the day is refused naming them; once the accountant cancels the one too many, the
// next run brings the day to the ledger's total.
TEST_P(PolizasDiarias, LasPolizasQueRedondearonCadaUnaSuParteSeNombranSiRegistranDeMas)
{
    const QString cta = QStringLiteral("5101 01 001");
    for (int numero : {10, 11}) {
        Compromiso(1, cta, QStringLiteral("1.005"));
        ASSERT_EQ(CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, numero)).numeros, QList<int32_t>{numero});
    }
    // D-11 as the build before wrote it: 1.01 for its 1.005, its claim without the mark.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CON_PolizaReclamo SET PRC_Datos = REPLACE(REPLACE(PRC_Datos, ?, ?), ?, ?) "
                                            "WHERE PRC_Numero = 11"),
                             {QStringLiteral("\"importe\":\"10000\""), QStringLiteral("\"importe\":\"10100\""),
                              QStringLiteral("\"centavos\":true,"), QStringLiteral("")}));
    EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PIMP = 1.01 WHERE PNPOL = 11 AND PDH IN ('D', 'H')"), {});
    const auto cargos = [&]() {
        return Moneda::DeDoble(ValorContable(QStringLiteral("SELECT SUM(PIMP) FROM [Polizas Diario] WHERE PDH = 'D'")).toDouble())
            .Texto()
            .chopped(2);
    };
    ASSERT_EQ(cargos(), QStringLiteral("2.02"));
    dialogos.Limpia();
    ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 12));
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kPolizasDeMas.arg(
                  QStringLiteral("02/03/2026"), QStringLiteral("- partida 5101 01 001: las pólizas D-10 02/03/2026, D-11 "
                                                               "02/03/2026 registran 2.02; los movimientos del día dan "
                                                               "2.01"))});
    EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = 11"), {});
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(Compromisos(), Datos(1, 1, 12));
    ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(cargos(), QStringLiteral("2.01"));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizasDiarias);
