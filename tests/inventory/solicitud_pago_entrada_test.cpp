// Partial receipts with a payment request: which receipts are partial, the instalments an order's
// marked receipts become, removing a mark, and the refusals: a receipt changed or marked
// elsewhere, two workstations marking one order at once, a failure after the mark.

#include <atomic>
#include <mutex>
#include <thread>

#include "core/bitacora.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/base_orden_entrada.h"
#include "inventory/receipts/solicitud_pago_entrada.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

// Takes partial receipts through their payment request and reads the marks, the instalments and
// the log back from the database. ValidaEntradaParcial loads a receipt, Solicitud copies its
// figures and version into a request, GrabaSolicitudPago records the mark with its instalment, and
// CancelaSolicitudPago removes both. A request stands for what one workstation saw when it loaded
// the receipt, so the tests of changes made elsewhere build it first and alter the data
// afterwards. Refused or failed saves must leave no instalment, mark or log row of their own.
class SolicitudPagoEntradaPrueba : public PruebaOrdenEntrada {
protected:
    // A posted receipt of order `orden` receiving `cantidad` of A1 at 100.
    void Recibida(int folio, int orden, const char* cantidad, const char* subtotal)
    {
        // The update finds the receipt by folio alone, so another company's receipt under the same
        // folio has to be added after this call, or it would be tied to the order too.
        Entrada(folio, "A", kNacional, {{"A1", cantidad, "100", subtotal}});
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET COC_Folio = %1 WHERE CEC_Folio = %2").arg(orden).arg(folio));
    }
    SolicitudPagoEntrada Solicitud(int folio, const ConexionRef& c = {})
    {
        // Each call loads the receipt afresh, marked or not, so the request carries the state of
        // that moment. A receipt that cannot be loaded fails the test here but does not stop it.
        const EntradaParcial p = ValidaEntradaParcial(c ? c : con, gEmpClave, folio);
        EXPECT_EQ(p.fin, CargaParcial::Cargada) << folio;
        SolicitudPagoEntrada s;
        s.folio = folio;
        s.orden = p.entrada.campos[campo::kOrden].toInt();
        s.fecha = QDate(2026, 11, 4);
        s.factura = QStringLiteral("F-%1").arg(folio);
        // What the window records is what it shows.
        EXPECT_EQ(p.cifras.importe, TextoAMoneda(p.entrada.etiquetas.subTotal)) << folio;
        EXPECT_EQ(p.cifras.impuesto, TextoAMoneda(p.entrada.etiquetas.impuestos)) << folio;
        EXPECT_EQ(p.cifras.total, TextoAMoneda(p.entrada.etiquetas.total)) << folio;
        s.importe = p.cifras.importe;
        s.impuesto = p.cifras.impuesto;
        s.total = p.cifras.total;
        // This is the version seen at load time; if the receipt's row moves on before the save,
        // the save answers Modificada.
        s.version = p.entrada.version;
        return s;
    }
    QStringList Parcialidades()
    {
        // Each line reads order, instalment, receipt, amount, tax and total: 900|1|1|600|96|696 is
        // instalment 1 of order 900, from receipt 1, with 600 + 96 = 696.
        return FilasSolicitud(QStringLiteral("SELECT OCP_Folio, OCP_Parcialidad, OCP_Entrada, OCP_Importe, OCP_Impuesto, OCP_Total "
                                    "FROM COM_OrdenCompraParcialidades ORDER BY OCP_Folio, OCP_Parcialidad"));
    }
    QStringList Marcas()
    {
        return FilasSolicitud(QStringLiteral("SELECT SPE_FolioEnt, SPE_FolioOC, SPE_Factura FROM COM_EntradaSolPago ORDER BY 1"));
    }
    QStringList FilasSolicitud(const QString& sql)
    {
        QStringList r;
        const RecordsetRef rs = con->Ejecuta(sql);
        EXPECT_TRUE(rs);
        // The recordset is tested again because EXPECT_TRUE lets the function go on; a failed
        // query then yields an empty list besides the failure.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                bool numero = false;
                // Whatever parses as a number is written in one numeric format, so the expected
                // text does not depend on how an engine returns decimals. An invoice such as F-1
                // does not parse and stays as it is.
                rs->Campo(i).toString().toDouble(&numero);
                f << (numero ? TextoCeldaNumero(QuitaComasMoneda(rs->Campo(i))) : rs->Campo(i).toString());
            }
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }
    int Bitacoras(long accion)
    {
        // Counts every row of the action in this module, not those of one receipt, so expectations
        // are running totals for the test.
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 23 AND BIT_Accion = ?"),
                     {int(accion)})
            .toInt();
    }
};

TEST_P(SolicitudPagoEntradaPrueba, RecepcionesParcialesSonParcialidades)
{
    Orden(900, {{1, "A1", "10"}});
    Orden(901, {{1, "A1", "10"}});
    // 6 and 4 of the 10 ordered make two partial receipts of order 900, while receipt 3 brings all
    // 10 of order 901 at once.
    Recibida(1, 900, "6", "600");
    Recibida(2, 900, "4", "400");
    Recibida(3, 901, "10", "1000");
    // Another company's receipt under folio 3 takes nothing from this company's order: receipt 3
    // still delivers the whole order.
    Entrada(3, "A", kNacional, {{"A1", "5", "100", "500"}}, 2);

    EXPECT_EQ(ValidaEntradaParcial(con, gEmpClave, 3).fin, CargaParcial::NoParcial);
    EXPECT_EQ(ValidaEntradaParcial(con, gEmpClave, 99).fin, CargaParcial::NoExiste);
    const EntradaParcial p = ValidaEntradaParcial(con, gEmpClave, 1);
    ASSERT_EQ(p.fin, CargaParcial::Cargada);
    EXPECT_FALSE(p.marca.marcada);
    EXPECT_EQ(p.entrada.etiquetas.total, QStringLiteral("696.00"));
    // Nothing was received before receipt 1, so its accumulated quantity is 0 even though receipt
    // 2 already exists with 4.
    EXPECT_EQ(p.entrada.renglones[0][col::kAcumulado], QStringLiteral("0"));

    ASSERT_EQ(GrabaSolicitudPago(*con, gEmpClave, gUsuarioID, Solicitud(1)), FinSolicitudPago::Hecho);
    ASSERT_EQ(GrabaSolicitudPago(*con, gEmpClave, gUsuarioID, Solicitud(2)), FinSolicitudPago::Hecho);
    EXPECT_EQ(Parcialidades(), (QStringList{QStringLiteral("900|1|1|600|96|696"), QStringLiteral("900|2|2|400|64|464")}));
    EXPECT_EQ(Marcas(), (QStringList{QStringLiteral("1|900|F-1"), QStringLiteral("2|900|F-2")}));
    EXPECT_EQ(Bitacoras(accion_bitacora::kNuevo), 2);
    // A marked receipt still loads, now with the invoice and date its request recorded.
    const EntradaParcial marcada = ValidaEntradaParcial(con, gEmpClave, 1);
    EXPECT_TRUE(marcada.marca.marcada);
    EXPECT_EQ(marcada.marca.factura, QStringLiteral("F-1"));
    EXPECT_EQ(marcada.marca.fecha, QDate(2026, 11, 4));

    // Removing instalment 1 deletes only its rows; marking again takes the number after 2.
    ASSERT_EQ(CancelaSolicitudPago(*con, gUsuarioID, Solicitud(1)), FinSolicitudPago::Hecho);
    EXPECT_EQ(Parcialidades(), QStringList{QStringLiteral("900|2|2|400|64|464")});
    EXPECT_EQ(Marcas(), QStringList{QStringLiteral("2|900|F-2")});
    EXPECT_EQ(Bitacoras(accion_bitacora::kCancelacion), 1);
    ASSERT_EQ(GrabaSolicitudPago(*con, gEmpClave, gUsuarioID, Solicitud(1)), FinSolicitudPago::Hecho);
    // The new number follows the highest one in use: with only instalment 2 left, counting rows
    // would give 2 again and clash, so receipt 1 becomes instalment 3.
    EXPECT_EQ(Parcialidades(), (QStringList{QStringLiteral("900|2|2|400|64|464"), QStringLiteral("900|3|1|600|96|696")}));
}

TEST_P(SolicitudPagoEntradaPrueba, CambiadaOMarcadaEnOtraEstacionSeRechaza)
{
    Orden(900, {{1, "A1", "10"}});
    Recibida(1, 900, "6", "600");
    struct Caso {
        const char* otraEstacion;
        const char* marcas;
    };
    // The first case changes the receipt's version and leaves no mark; the second adds a mark
    // directly, without touching the version. Either one must be enough to refuse the save.
    for (const Caso& c : {Caso{"UPDATE INV_CuerpoEntradaCompra SET VersionFila = VersionFila + 1", ""},
                          Caso{"INSERT INTO COM_EntradaSolPago (SPE_FolioEnt, SPE_FolioOC, SPE_Factura) VALUES (1, 900, 'X')",
                               "1|900|X"}}) {
        Ejecuta(QStringLiteral("DELETE FROM COM_EntradaSolPago"));
        // The request has to be built before the other workstation's statement runs, or it would
        // already include that change and not be out of date.
        const SolicitudPagoEntrada s = Solicitud(1);
        Ejecuta(QString::fromLatin1(c.otraEstacion));
        EXPECT_EQ(GrabaSolicitudPago(*con, gEmpClave, gUsuarioID, s), FinSolicitudPago::Modificada) << c.otraEstacion;
        EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
        EXPECT_TRUE(Parcialidades().isEmpty());
        // In the second case the other workstation's mark, with invoice X, must survive instead of
        // being replaced by F-1.
        EXPECT_EQ(Marcas().join(QLatin1Char(',')), QString::fromLatin1(c.marcas));
        EXPECT_EQ(Bitacoras(accion_bitacora::kNuevo), 0);
    }
    // A mark removed elsewhere meanwhile is not removed again.
    Ejecuta(QStringLiteral("DELETE FROM COM_EntradaSolPago"));
    EXPECT_EQ(CancelaSolicitudPago(*con, gUsuarioID, Solicitud(1)), FinSolicitudPago::Modificada);
    EXPECT_EQ(Bitacoras(accion_bitacora::kCancelacion), 0);
}

TEST_P(SolicitudPagoEntradaPrueba, FallaDespuesDeLaMarcaNoDejaNada)
{
    Orden(900, {{1, "A1", "10"}});
    Recibida(1, 900, "6", "600");
    // Both triggers make the insert of the instalment fail; PostgreSQL needs a separate function
    // for it, while SQLite takes the RAISE in the trigger body.
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION falla_parcialidad() RETURNS trigger AS $$ BEGIN "
                                                "RAISE EXCEPTION 'sin parcialidad'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_parcialidad BEFORE INSERT ON "
                                                "COM_OrdenCompraParcialidades FOR EACH ROW EXECUTE FUNCTION "
                                                "falla_parcialidad()")));
    } else {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_parcialidad BEFORE INSERT ON "
                                                "COM_OrdenCompraParcialidades BEGIN SELECT RAISE(ABORT, "
                                                "'sin parcialidad'); END")));
    }
    const SolicitudPagoEntrada s = Solicitud(1);
    EXPECT_EQ(GrabaSolicitudPago(*con, gEmpClave, gUsuarioID, s), FinSolicitudPago::Falla);
    // In SQLite, RAISE(ABORT) undoes only the failing statement and keeps the transaction open, so
    // an empty list here shows that the save itself rolled the mark back.
    EXPECT_TRUE(Marcas().isEmpty());
    EXPECT_EQ(Bitacoras(accion_bitacora::kNuevo), 0);
    // The receipt's version is untouched: the same load may try again.
    EXPECT_EQ(ValidaEntradaParcial(con, gEmpClave, 1).entrada.version, s.version);
}

TEST_P(SolicitudPagoEntradaPrueba, ParcialidadQueNoCabeEnSuColumnaSeRechazaSinEscribirNada)
{
    // A total of two figures that each fit their columns may not fit its own: refused and told,
    // alike on both engines (SQLite would store it, the server refuse it raw), nothing marked.
    Orden(900, {{1, "A1", "10"}});
    Recibida(1, 900, "6", "600");
    SolicitudPagoEntrada s = Solicitud(1);
    // The receipt is an ordinary one and only the request's figures are replaced, so nothing but
    // their size can cause the refusal: 60,000,000,000,000 twice gives 120,000,000,000,000.
    s.importe = s.impuesto = QuitaComasMoneda(QStringLiteral("60,000,000,000,000"));
    s.total = QuitaComasMoneda(QStringLiteral("120,000,000,000,000"));
    dialogos.Limpia();
    EXPECT_EQ(GrabaSolicitudPago(*con, gEmpClave, gUsuarioID, s), FinSolicitudPago::Excede);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kTotalExcede), 1);
    EXPECT_TRUE(Marcas().isEmpty());
    EXPECT_TRUE(Parcialidades().isEmpty());
    // The refusal must not leave a transaction open on the connection, where later work would join
    // it.
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(SolicitudPagoEntradaPrueba, DosEstacionesMarcanLaMismaOrdenALaVez)
{
    Orden(900, {{1, "A1", "10"}});
    // 3 and 3 of 10 leave both receipts partial, whichever is marked first.
    Recibida(1, 900, "3", "300");
    Recibida(2, 900, "3", "300");
    if (EsPostgres()) {
        // The mark lingers before its transaction ends, so the other workstation marks meanwhile.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION demora_marca_entrada() RETURNS trigger AS $$ "
                                                "BEGIN PERFORM pg_sleep(0.5); RETURN NEW; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER demora_marca AFTER INSERT ON COM_EntradaSolPago "
                                                "FOR EACH ROW EXECUTE FUNCTION demora_marca_entrada()")));
    }
    // Both requests are loaded before the threads start, so each workstation saves from what it
    // saw before the other one's mark.
    const SolicitudPagoEntrada s1 = Solicitud(1), s2 = Solicitud(2);
    std::atomic<int> listas{0};
    std::mutex candado;
    QList<FinSolicitudPago> fines;
    const auto estacion = [&](const SolicitudPagoEntrada& s) {
        // Each thread works on a connection of its own, because two transactions can only compete
        // from separate connections.
        auto propia = base->Abre();
        if (!propia) return;
        // The counter is a starting line: neither thread saves until both have their connection
        // open, which makes the two saves overlap.
        ++listas;
        while (listas.load() < 2) std::this_thread::yield();
        const FinSolicitudPago fin = GrabaSolicitudPago(*propia, gEmpClave, gUsuarioID, s);
        {
            // The list is shared by both threads and QList does not guard concurrent writes, hence
            // the lock.
            std::lock_guard<std::mutex> g(candado);
            fines << fin;
        }
        propia->Cierra();
    };
    std::thread a(estacion, s1), b(estacion, s2);
    a.join();
    b.join();
    // Marking different receipts of one order is no conflict, so neither save may be refused; the
    // two outcomes being equal, the order in which they arrive does not matter.
    EXPECT_EQ(fines, (QList<FinSolicitudPago>{FinSolicitudPago::Hecho, FinSolicitudPago::Hecho}));
    const QStringList p = Parcialidades();
    ASSERT_EQ(p.size(), 2);
    // Only order and instalment number are compared, since either receipt may get number 1. What
    // matters is that the numbers are 1 and 2, not the same one twice.
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("900|1|")));
    EXPECT_TRUE(p[1].startsWith(QStringLiteral("900|2|")));
}

PROVEXA_INSTANCIA_MOTORES(SolicitudPagoEntradaPrueba);

}  // namespace
}  // namespace provexa::pruebas
