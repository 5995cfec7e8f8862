// The daily entry of official receipts: its lines, the receipts it exercises with their ledger
// rows (never one marked, cancelled, of type 2, without lines or committed on another day), one
// number a day, the question for one client, a day whose second receipt fails, and its window
// (the receipt field, its reset, a 1366x768 screen; pictures of it and of the direct orders'
// window are written when PROVEXA_CAPTURAS names a folder).
#include "platform/sql/errores.h"
#include "support/recurso_agotado.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "prueba_polizas.h"
#include "../budget/base_contable.h"
#include "../purchasing/filas_texto.h"
#include "../ui/impresion_qt.h"
#include "pantalla_polizas.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/cuentas_faltantes.h"
#include "accounting/forms/cont_poliza_diaria.h"
#include "accounting/forms/cont_poliza_ro.h"
#include "accounting/forms/formas_contabilidad.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/polizas_diarias.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/basedatos.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QDate kDiaRecibos{2026, 7, 13};

class PolizaRecibosOficiales : public PruebaPolizas {
protected:
    void SetUp() override
    {
        PruebaPolizas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasContabilidad();
        EmpresaRecibos("MUNICIPIO DE PRUEBA");
    }
    void EmpresaRecibos(const char* nombre)
    {
        Ejecuta(QStringLiteral("DELETE FROM GEN_Empresa"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, ?)"),
                       {QString::fromLatin1(nombre)});
    }
    // A committed receipt of day `dia` (0 = kDiaRecibos) with its lines ("amount" each, on the
    // account 5101 01 001 and cost centre 01 02 03).
    void Recibo(int folio, int dia, std::vector<const char*> lineas, const char* iva = "0", int tipo = 1)
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                      "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                      "SPA_ImporteIVA) VALUES (?, ?, 'PAPELERA DEL NORTE', '', 0, '', ?, '2101 01 007', "
                                      "'1190 01', ?)"),
                       {folio, kDiaRecibos.addDays(dia).startOfDay(), tipo, QString::fromLatin1(iva)});
        int renglon = 0;
        for (const char* importe : lineas)
            Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                          "SPD_Partida, SPD_ImporteActual) VALUES (?, ?, '5101 01 001', '01 02 03', '211', ?)"),
                           {folio, ++renglon, QString::fromLatin1(importe)});
    }
    // "folio|status|entry|type|exercised" of every receipt.
    QStringList Recibos()
    {
        return FilasComoTexto(*con, QStringLiteral("SELECT SPA_Folio, SPA_Estatus, COALESCE(SPA_Poliza, 0), SPA_TipoPol, "
                                                   "SPA_FechaEjercido FROM COM_VDReciboSolicPago ORDER BY 1"));
    }
    // "folio|exercised|entry|day" of the ledger's exercise rows.
    QStringList LibroRecibos()
    {
        return FilasComoTexto(*con,
                              QStringLiteral("SELECT SPA_Folio, QPC_Liquidado, QPC_Poliza, QPC_FechaEjercido FROM "
                                             "COM_VDReporteSolicPago WHERE QPC_Liquidado <> 0 ORDER BY 1, 2"),
                              {1});
    }
    // "TOTAL|Cuenta|CentroCosto|tipo" of the procedure's lines.
    static QStringList LineasRecibos(int dia, int folio)
    {
        return LineasDelProcedimiento(QStringLiteral("CON_SP_PolizaRecibosOficiales"),
                                      {kDiaRecibos.addDays(dia).startOfDay(), folio},
                                      {QStringLiteral("Cuenta"), QStringLiteral("CentroCosto"), QStringLiteral("tipo")});
    }
    DatosCorridaPolizas DatosRecibos(int primerDia, int ultimoDia)
    {
        DatosCorridaPolizas d;
        d.inicio = kDiaRecibos.addDays(primerDia);
        d.fin = kDiaRecibos.addDays(ultimoDia);
        d.tipo = QStringLiteral("E");
        d.numero = 40;
        d.concepto = QStringLiteral("RECIBOS OFICIALES");
        d.usuario = 1;
        d.hoy = kDiaRecibos.addDays(10);
        return d;
    }
    ResultadoCorridaPolizas CorreRecibos(int primerDia, int ultimoDia, int folio = 0)
    {
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(*ClasePolizaRO(folio), DatosRecibos(primerDia, ultimoDia));
    }
    // The receipts the run must never take: exercised already, cancelled, of type 2, without
    // lines, committed the day before the range.
    void RecibosQueNoSeToman()
    {
        Recibo(61, 0, {"5"});
        Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Estatus = 'A', SPA_Poliza = 7, SPA_TipoPol = 'D' "
                                      "WHERE SPA_Folio = 61"));
        Recibo(62, 0, {"5"});
        Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Estatus = 'B' WHERE SPA_Folio = 62"));
        Recibo(63, 0, {"5"}, "0", 2);
        Recibo(64, 0, {});
        Recibo(65, -1, {"5"});
    }
};

TEST_P(PolizaRecibosOficiales, LineasDeLosRecibosDelDia)
{
    // 51: two lines, VAT and two retentions; 52: one line; 53 of the next day.
    Recibo(51, 0, {"100.10", "50.05"}, "24.02");
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_CuentaRet, SPA_Importe) VALUES "
                                  "(51, '2117 01', 10.01), (51, '2117 02', 5.00)"));
    Recibo(52, 0, {"20.00"});
    Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPagoD SET SPD_CCosto = '01 02 04' WHERE SPA_Folio = 52"));
    Recibo(53, 1, {"7"});
    RecibosQueNoSeToman();
    EXPECT_EQ(LineasRecibos(0, 0), (QStringList{"150.15|5101 01 001|01 02 03|C", "20.00|5101 01 001|01 02 04|C",
                                                "24.02|1190 01||C", "10.01|2117 01||A", "5.00|2117 02||A",
                                                "179.16|2101 01 007||A"}));
    EXPECT_EQ(LineasRecibos(0, 52), (QStringList{"20.00|5101 01 001|01 02 04|C", "20.00|2101 01 007||A"}));
    EXPECT_TRUE(LineasRecibos(0, 53).isEmpty());
    EXPECT_EQ(RecibosOficialesDelDia(*con, kDiaRecibos, 0), (std::optional<QList<int32_t>>(QList<int32_t>{51, 52})));
}

TEST_P(PolizaRecibosOficiales, EjerceLosRecibosDeCadaDiaConSuPoliza)
{
    EjecutaContable(QStringLiteral("UPDATE [Presupuestos Adicionales] SET PPVAL12 = 500 WHERE PCTAS = '5101 01 001'"));
    Recibo(51, 0, {"100.10", "50.05"});
    Recibo(52, 0, {"20.00"});
    Recibo(53, 1, {"7.77"});
    RecibosQueNoSeToman();
    const auto r = CorreRecibos(0, 1);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("2 Pólizas de Recibos Oficiales generada correctamente\n"
                                                            "Pólizas escritas: E-40 (13/07/2026), E-41 (14/07/2026).")});
    EXPECT_EQ(Recibos(), (QStringList{"51|A|40|E|13/07/2026", "52|A|40|E|13/07/2026", "53|A|41|E|14/07/2026",
                                      "61|A|7|D|", "62|B|0||", "63||0||", "64||0||", "65||0||"}));
    EXPECT_EQ(LibroRecibos(), (QStringList{"51|50.05|40|13/07/2026", "51|100.10|40|13/07/2026", "52|20.00|40|13/07/2026",
                                           "53|7.77|41|14/07/2026"}));
    // The ledger rows carry the assigned budget of the account and cost centre.
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT DISTINCT QPC_Asignado FROM COM_VDReporteSolicPago "
                                                  "WHERE QPC_Liquidado <> 0"),
                             {0}),
              QStringList{"500.00"});
    // Lines posted with an empty Senal; nothing is left for another run.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PDH IN ('D', 'H') AND "
                                           "COALESCE(PBCU, '') <> ''"))
                  .toInt(),
              0);
    EXPECT_EQ(CorreRecibos(-1, 1).polizas, 1);  // 65 only, of the day before
    EXPECT_EQ(Recibos().filter(QStringLiteral("65|")), QStringList{"65|A|42|E|12/07/2026"});
}

// The company database's machine out of disk, memory or connections while a run marks the
// receipts it booked: the user reads in Spanish what ran out and that nothing was lost, never
// the server's words, and no receipt is marked.
TEST_P(PolizaRecibosOficiales, UnServidorSinRecursosLoDiceEnEspanol)
{
    Recibo(51, 0, {"100.10"});
    const QStringList estados = EsPostgres() ? QStringList{QStringLiteral("53100"), QStringLiteral("53200"), QStringLiteral("53300")}
                                             : QStringList{QStringLiteral("13")};
    for (const QString& estado : estados) {
        SCOPED_TRACE(estado.toStdString());
        ASSERT_TRUE(AgotaRecursoAlEscribir(*con, QStringLiteral("COM_VDReciboSolicPago"), estado));
        const auto r = CorreRecibos(0, 0);
        EXPECT_NE(r.fin, ResultadoCorridaPolizas::Fin::Terminada);
        // What ran out, then which day was not booked.
        EXPECT_EQ(dialogos.Textos(), QStringList{sql::TextoRecursoAgotado(GetParam(), estado) + QStringLiteral("\n\n") +
                                                 textos_polizas::kDiaNoGenerado.arg(kDiaRecibos.toString(QStringLiteral("dd/MM/yyyy")))})
            << dialogos.Textos().join('|').toStdString();
        for (const QString& texto : dialogos.Textos())
            for (const char* ingles : {"Error número", "could not", "ERROR:", "No space", "HINT"})
                EXPECT_FALSE(texto.contains(QLatin1String(ingles))) << texto.toStdString();
        EXPECT_EQ(Recibos().filter(QStringLiteral("51|")), QStringList{"51||0||"});
        if (!EsPostgres()) break;
    }
    sql::Err().Clear();
}

TEST_P(PolizaRecibosOficiales, ElAsignadoSeLeeEnLaConexionContableDeLaCorrida)
{
    // The run is handed its own accounting connection; the session's link is never opened, so a
    // budget read anywhere but on the connection given fails the day's marks.
    EjecutaContable(QStringLiteral("UPDATE [Presupuestos Adicionales] SET PPVAL12 = 500 WHERE PCTAS = '5101 01 001'"));
    Recibo(51, 0, {"100.10"});
    dialogos.Limpia();
    const auto r = CorrePolizasDiarias({con, contable, {}}, *ClasePolizaRO(0), DatosRecibos(0, 0));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(r.polizas, 1);
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join('|').toStdString();
    EXPECT_FALSE(gConexionContable && gConexionContable->EstaAbierta());
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT SPA_Folio, QPC_Liquidado, QPC_Asignado FROM "
                                                  "COM_VDReporteSolicPago WHERE QPC_Liquidado <> 0"),
                             {1, 2}),
              QStringList{"51|100.10|500.00"});
}

TEST_P(PolizaRecibosOficiales, UnReciboElegidoYLaPreguntaDeUnCliente)
{
    Recibo(51, 0, {"10"});
    Recibo(52, 0, {"20"});
    // One receipt: only it.
    EXPECT_EQ(CorreRecibos(0, 0, 52).polizas, 1);
    EXPECT_EQ(Recibos(), (QStringList{"51||0||", "52|A|40|E|13/07/2026"}));
    // Another company, or the name in other letters: no question.
    dialogos.Limpia();
    EXPECT_TRUE(ConfirmaTodosLosRecibos(0, QStringLiteral("MUNICIPIO DE MARSENO"), QString()));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The client answered No: nothing opened, the focus on the receipt field.
    EmpresaRecibos("MUNICIPIO DE Marseno");
    ContPolizaRO f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.txtFechaIni->setText(kDiaRecibos);
    f.txtFechaFin->setText(kDiaRecibos);
    f.txtNumero->setText(40);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    f.GenerarPoliza();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos_polizas::kTodosLosRecibos);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Generación de póliza de Recibos Oficiales"));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.txtFolioRO);
    EXPECT_EQ(Recibos().filter(QStringLiteral("51|")), QStringList{"51||0||"});
    EXPECT_EQ(f.txtNumero->Text().toInt(), 40);
    // Yes: every receipt, and the form reset with the receipt field 0.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f.txtFolioRO->setText(0);
    f.GenerarPoliza();
    EXPECT_EQ(dialogos.Textos(), (QStringList{textos_polizas::kTodosLosRecibos,
                                              QStringLiteral("1 Pólizas de Recibos Oficiales generada correctamente\n"
                                                             "Pólizas escritas: D-40 (13/07/2026).")}));
    EXPECT_EQ(Recibos().filter(QStringLiteral("51|")), QStringList{"51|A|40|D|13/07/2026"});
    EXPECT_EQ(f.txtFolioRO->Text(), QStringLiteral("0"));
    EXPECT_TRUE(f.txtNumero->text().isEmpty());
}

TEST_P(PolizaRecibosOficiales, UnSegundoReciboQueFallaDejaElDiaReclamadoHastaCompletarlo)
{
    Recibo(51, 0, {"10"});
    Recibo(52, 0, {"20", "30"});
    Recibo(53, 1, {"7"});
    // The ledger row of 52's second line fails.
    if (EsPostgres()) {
        Ejecuta(QStringLiteral("CREATE FUNCTION falla_libro_recibo() RETURNS trigger AS $$ BEGIN "
                                      "IF NEW.SPA_Folio = 52 AND NEW.QPC_Liquidado = 30 THEN RAISE EXCEPTION 'Falla de prueba'; "
                                      "END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        Ejecuta(QStringLiteral("CREATE TRIGGER falla_libro_recibo BEFORE INSERT ON COM_VDReporteSolicPago "
                                      "FOR EACH ROW EXECUTE FUNCTION falla_libro_recibo()"));
        Ejecuta(QStringLiteral("ALTER TABLE COM_VDReporteSolicPago ENABLE ALWAYS TRIGGER falla_libro_recibo"));
    } else {
        Ejecuta(QStringLiteral("CREATE TRIGGER falla_libro_recibo BEFORE INSERT ON COM_VDReporteSolicPago "
                                      "WHEN NEW.SPA_Folio = 52 AND NEW.QPC_Liquidado = 30 "
                                      "BEGIN SELECT RAISE(ABORT, 'Falla de prueba'); END"));
    }
    const auto r = CorreRecibos(0, 1);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(r.polizas, 0);
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_TRUE(dialogos.mostrados.back().texto.contains(QStringLiteral("Falla de prueba")))
        << dialogos.mostrados.back().texto.toStdString();
    EXPECT_TRUE(dialogos.mostrados.back().texto.contains(QStringLiteral("13/07/2026")));
    EXPECT_FALSE(gConexion->EnTransaccion());
    // Day 1's entry is in accounting (its claim was committed first) and its receipts stay
    // under the pending mark: no exercise, no ledger row; nothing of the days after it.
    EXPECT_EQ(Recibos(), (QStringList{"51||-1||", "52||-1||", "53||0||"}));
    EXPECT_TRUE(LibroRecibos().isEmpty());
    const int renglones = ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt();
    EXPECT_GT(renglones, 0);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PFEC) FROM [Polizas Diario]")).toInt(), 1);

    // Once it can: day 1 exercised with that entry, no second entry for it.
    Ejecuta(QStringLiteral("DROP TRIGGER falla_libro_recibo") +
            (EsPostgres() ? QStringLiteral(" ON COM_VDReporteSolicPago") : QString()));
    const auto otra = CorreRecibos(0, 0);
    EXPECT_EQ(otra.polizas, 0);
    EXPECT_EQ(otra.completadas, 1);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), renglones);
    const QStringList recibos = Recibos();
    EXPECT_TRUE(recibos.value(0).startsWith(QStringLiteral("51|A|"))) << recibos.join(' ').toStdString();
    EXPECT_EQ(recibos.value(0).section('|', 2), recibos.value(1).section('|', 2));
}

TEST_P(PolizaRecibosOficiales, UnDiaDeMilesDeRecibosSeContabilizaEntero)
{
    // Five thousand receipts of one day, one line of 1.01 each: the day's list takes them all in
    // one statement on either engine.
    constexpr int kRecibosDelDia = 5000;
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                           "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, SPA_ImporteIVA) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1000 + i, %1, 'PAPELERA DEL NORTE', '', 0, '', 1, '2101 01 007', '1190 01', 0 FROM n")
                .arg(EsPostgres() ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?")),
            {kRecibosDelDia, kDiaRecibos.startOfDay()});
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, SPD_Partida, "
                           "SPD_ImporteActual) SELECT SPA_Folio, 1, '5101 01 001', '01 02 03', '211', 1.01 FROM "
                           "COM_VDReciboSolicPago"));
    const auto r = CorreRecibos(0, 0);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT COUNT(*), MIN(SPA_Poliza), MAX(SPA_Poliza) FROM "
                                                  "COM_VDReciboSolicPago WHERE SPA_Estatus = 'A'")),
              QStringList{QStringLiteral("%1|40|40").arg(kRecibosDelDia)});
    EXPECT_EQ(LibroRecibos().size(), kRecibosDelDia);
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT SUM(QPC_Liquidado) FROM COM_VDReporteSolicPago"), {0}),
              QStringList{QStringLiteral("5050.00")});
}

TEST_P(PolizaRecibosOficiales, VentanasEnUnaPantallaDe1366x768)
{
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("Cont_PolizaRO")));
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("Cont_PolizaPagosCaja")));
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("Cont_PolizaOCDirecta")));
    for (const char* nombre : {"Cont_PolizaRO", "Cont_PolizaOCDirecta", "Cont_PolizaPagosCaja"}) {
        SCOPED_TRACE(nombre);
        QMainWindow ventana;
        QWidget* forma = AbreForma(QString::fromLatin1(nombre));
        ASSERT_TRUE(forma);
        auto* f = qobject_cast<ContPolizaDiaria*>(forma);
        ASSERT_TRUE(f);
        forma->setParent(nullptr);
        QMdiSubWindow* sub = MuestraPolizaEn1366x768(ventana, forma);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sub->mdiArea()->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
        for (auto* t : forma->findChildren<controles::sText*>()) EXPECT_GE(t->width(), 30) << t->objectName().toStdString();
        if (auto* ro = qobject_cast<ContPolizaRO*>(forma)) {
            EXPECT_EQ(ro->windowTitle(), QStringLiteral("Generación de póliza de Recibos Oficiales"));
            EXPECT_EQ(ro->Encabezado1->Caption(), ro->windowTitle());
            EXPECT_EQ(ro->txtFolioRO->Text(), QStringLiteral("0"));
        }
        if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
            EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') +
                                            QString::fromLatin1(nombre) + QStringLiteral(".png")));
        }
    }
}

// The exercised budget's memorandum entry run before the official receipts' entry of the day (as
// the menu orders them) holds the day's order only; once the receipts' entry exercised them, its
// next run books them in an entry of their own, and never the order again: the kind's account
// holds the day's exercised budget, to the cent.
TEST_P(PolizaRecibosOficiales, ElEjercidoCorridoAntesDeLosRecibosLosAsientaDespuesSinRepetirLaOrden)
{
    Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                           "(3, '8301', '8302')"));
    // An order exercised that day (its ledger row, as its settlement leaves it).
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                           "SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, QPC_Liquidado) "
                           "VALUES ('5101 01 001', '01 02 03', '211', 900, 30, 2, ?, ?, '5', 6339.40)"),
            {kDiaRecibos.addDays(-10).startOfDay(), kDiaRecibos.startOfDay()});
    Recibo(71, 0, {"100.10"});
    Recibo(72, 0, {"50.05"});
    const PolizaDeCuentasOrden ejercido(ClaseCuentasOrden::Ejercido);
    const auto cargos = [&]() {
        return FilasComoTexto(*contable,
                              QStringLiteral("SELECT PNPOL, SUM(PIMP) FROM [Polizas Diario] WHERE PDH = 'D' AND "
                                             "PCUENTA = '8301' GROUP BY PNPOL ORDER BY PNPOL"),
                              {1});
    };
    dialogos.Limpia();
    ASSERT_EQ(CorrePolizasDiariasDeSesion(ejercido, DatosRecibos(0, 0)).polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(cargos(), QStringList{"40|6339.40"});
    ASSERT_EQ(CorreRecibos(0, 0).polizas, 1) << dialogos.Textos().join('|').toStdString();
    dialogos.Limpia();
    ASSERT_EQ(CorrePolizasDiariasDeSesion(ejercido, DatosRecibos(0, 0)).polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_TRUE(dialogos.mostrados.size() == 1 && dialogos.mostrados[0].icono == Icono::Informacion);
    EXPECT_EQ(cargos(), (QStringList{"40|6339.40", "42|150.15"}));
    // Run again: nothing new.
    dialogos.Limpia();
    EXPECT_EQ(CorrePolizasDiariasDeSesion(ejercido, DatosRecibos(0, 0)).polizas, 0);
    EXPECT_EQ(cargos(), (QStringList{"40|6339.40", "42|150.15"}));
}

// A receipt's line on an account the chart does not have refuses the day, naming the receipt's
// line and the account; nothing is marked.
TEST_P(PolizaRecibosOficiales, UnaLineaEnUnaCuentaQueElCatalogoNoTieneRechazaElDia)
{
    Recibo(73, 0, {"10.00", "5.00"});
    Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPagoD SET SPD_Cuenta = '5101 01 009' WHERE SPD_Renglon = 2"));
    const ResultadoCorridaPolizas r = CorreRecibos(0, 0);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    namespace tc = textos_cuentas_faltantes;
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kFueraDeCatalogo.arg(
                  kDiaRecibos.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("5101 01 009"),
                  QStringLiteral("- ") + tc::ConCuenta(tc::LineaRecibo(QStringLiteral("73"), QStringLiteral("2")),
                                                       QStringLiteral("5101 01 009")))});
    EXPECT_EQ(Recibos(), QStringList{"73||0||"});
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), 0);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizaRecibosOficiales);
