// The day lists of paid and exercised marks and of their withdrawals, on each engine: the check
// of a typed number on each of the four screens, the day's save (withdrawn flags set and reset,
// a stale day refused, a failure that leaves the day as it was), the printed list, and the
// window with a day loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTableWidget>

#include "../budget/base_reportes.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/stext.h"
#include "purchasing/filas_texto.h"
#include "treasury/forms/frm_marcar_ocyro.h"
#include "treasury/marcas/marcas_del_dia.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::pruebas {
namespace {

using marcas::MarcasDelDia;
using marcas::PantallaMarcas;
using marcas::RenglonMarca;

const QDate kDiaMarcas(2026, 3, 10);

class MarcasDia : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // Orders 120 (two lines with cents) and 130 of supplier 7; 122 cancelled.
        for (const auto& [folio, estatus] : {std::pair{120, ""}, std::pair{122, "C"}, std::pair{130, ""}})
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (?, 7, ?)"),
                    {folio, QString::fromLatin1(estatus)});
        for (const auto& [folio, renglon, total] : {std::tuple{120, 1, "34.83"}, std::tuple{120, 2, "1740.58"},
                                                    std::tuple{122, 1, "10"}, std::tuple{130, 1, "500"}})
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                                   "VALUES (?, ?, 'P1', ?)"),
                    {folio, renglon, QString::fromLatin1(total)});
        // Reference 15: a cancelled receipt (the lower folio) and a live one with a retention;
        // reference 17: cancelled only; reference 18: no lines and no retention.
        for (const auto& [folio, referencia, estatus] : {std::tuple{40, 15, "B"}, std::tuple{41, 15, ""},
                                                         std::tuple{44, 17, "B"}, std::tuple{45, 18, "A"}})
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia, SPA_Estatus, SPA_Nombre) "
                                   "VALUES (?, ?, ?, ?)"),
                    {folio, referencia, QString::fromLatin1(estatus), QStringLiteral("RECIBO %1 ").arg(folio)});
        Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES "
                               "(40, 1, 5), (41, 1, 60.30), (41, 2, 40.20), (44, 1, 7)"));
        Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_Importe) VALUES (41, 10.25)"));
        // Marks: order 130 paid on 1 March; order 120's paid mark withdrawn; receipt reference
        // "015" exercised; order 131's payment withdrawn on 5 March.
        Marca("COM_PagoDocumentos", "PAG_", QDate(2026, 3, 1), 1, 130, "130", "500", 0);
        Marca("COM_PagoDocumentos", "PAG_", QDate(2026, 3, 2), 1, 120, "120", "1775.41", 1);
        Marca("COM_EjercidoDocumentos", "EJE_", QDate(2026, 3, 3), 2, 41, "015", "90.25", 0);
        Inserta(QStringLiteral("INSERT INTO COM_PagoDocumentosCancela (CAN_Fecha, CAN_Tipo, CAN_Folio, CAN_Nombre, "
                               "CAN_Importe, CAN_Referencia) VALUES (?, 1, 131, 'X', 1, '131')"),
                {QDate(2026, 3, 5).startOfDay()});
    }

    void Marca(const char* tabla, const char* p, const QDate& dia, int tipo, int folio, const char* referencia,
               const char* importe, int cancelado)
    {
        Inserta(QStringLiteral("INSERT INTO %1 (%2Fecha, %2Tipo, %2Folio, %2Nombre, %2Importe, %2Referencia, %2Cancelado) "
                               "VALUES (?, ?, ?, 'PAPELERA DEL NORTE', ?, ?, ?)")
                    .arg(QLatin1String(tabla), QLatin1String(p)),
                {dia.startOfDay(), tipo, folio, QString::fromLatin1(importe), QString::fromLatin1(referencia), cancelado});
    }
    QStringList Filas(const QString& sql, std::initializer_list<int> montos = {})
    {
        return FilasComoTexto(*con, sql, montos);
    }
    QStringList Pagos()
    {
        return Filas(QStringLiteral("SELECT PAG_Fecha, PAG_Tipo, PAG_Folio, PAG_Nombre, PAG_Importe, PAG_Referencia, "
                                    "PAG_Cancelado FROM COM_PagoDocumentos ORDER BY PAG_Fecha, PAG_Tipo, PAG_Folio"),
                     {4});
    }
    QStringList Retiros()
    {
        return Filas(QStringLiteral("SELECT CAN_Fecha, CAN_Tipo, CAN_Folio, CAN_Nombre, CAN_Importe, CAN_Referencia "
                                    "FROM COM_PagoDocumentosCancela ORDER BY CAN_Fecha, CAN_Folio"),
                     {4});
    }
    // The answer to a number typed in row `fila` of `rejilla`: "message" or "name|amount|folio".
    QString Revisa(const MarcasDelDia& m, int tipo, const char* numero, std::vector<RenglonMarca> rejilla = {},
                   int fila = 0)
    {
        if (rejilla.empty()) rejilla.resize(1);
        const auto r = m.RevisaNumero(con, tipo, QString::fromLatin1(numero), rejilla, fila);
        EXPECT_FALSE(r.falla);
        return r.aceptado ? QStringLiteral("%1|%2|%3").arg(r.renglon.nombre, r.renglon.importe).arg(r.renglon.folio)
                          : r.mensaje;
    }
    RenglonMarca Tomado(const MarcasDelDia& m, int tipo, const char* numero)
    {
        std::vector<RenglonMarca> rejilla(1);
        const auto r = m.RevisaNumero(con, tipo, QString::fromLatin1(numero), rejilla, 0);
        EXPECT_TRUE(r.aceptado) << r.mensaje.toStdString();
        return r.renglon;
    }
};

TEST_P(MarcasDia, ElNumeroSeRevisaEnCadaPantalla)
{
    namespace t = marcas::textos;
    const MarcasDelDia pagados(PantallaMarcas::Pagados), ejercidos(PantallaMarcas::Ejercidos),
        pagadosCancela(PantallaMarcas::PagadosCancela), ejercidosCancela(PantallaMarcas::EjercidosCancela);
    std::vector<RenglonMarca> conOrden(2);
    conOrden[0].tipo = 1;
    conOrden[0].numero = QStringLiteral("120");
    const struct {
        const MarcasDelDia* m;
        int tipo;
        const char* numero;
        QString esperado;
    } casos[] = {
        // Not a whole number from 1.
        {&pagados, 1, "abc", t::kFolioDocumento},
        {&pagados, 1, "0", t::kFolioDocumento},
        {&pagados, 1, "1.5", t::kFolioDocumento},
        {&pagados, 2, "0 OR 1=1", t::kFolioDocumento},
        // A live mark on another day; a withdrawn one does not count.
        {&pagados, 1, "130", "Este Documento Orden de Compra - 130 Ya fue registrado como pagado el dia 01/03/2026, Verifique..."},
        {&pagados, 1, "120", "PAPELERA DEL NORTE|1,775.41|120"},
        {&pagados, 1, "122", t::kOrdenCancelada},
        {&pagados, 1, "999", t::kFolioNoExiste},
        // A receipt by its reference: the live one before a cancelled one, less its retentions.
        {&pagados, 2, "15", "RECIBO 41|90.25|41"},
        {&pagados, 2, "17", t::kReciboCancelado},
        {&pagados, 2, "18", "RECIBO 45|0.00|45"},
        // The exercised mark's reference "015" is the number 15.
        {&ejercidos, 2, "15", "Este Documento Recibo Oficial - 15 Ya fue registrado como Ejercido el dia 03/03/2026, Verifique..."},
        {&ejercidos, 1, "130", "PAPELERA DEL NORTE|500.00|130"},
        // Withdrawals: of a live mark only, once.
        {&pagadosCancela, 1, "131", "Este Documento Orden de Compra - 131 Ya fue cancelado el dia 05/03/2026, Verifique..."},
        {&pagadosCancela, 1, "130", "PAPELERA DEL NORTE|500.00|130"},
        {&pagadosCancela, 1, "120", t::kFolioNoExiste},
        {&ejercidosCancela, 2, "15", "PAPELERA DEL NORTE|90.25|41"},
        {&ejercidosCancela, 1, "131", t::kFolioNoExiste},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Revisa(*c.m, c.tipo, c.numero).toStdString(), c.esperado.toStdString())
            << c.m->Config().forma.toStdString() << " " << c.numero;
    // The same document twice in the grid is refused before the database is asked.
    EXPECT_EQ(Revisa(pagados, 1, "120", conOrden, 1), t::DocumentoEnRejilla(QStringLiteral("Orden de Compra"), "120"));
    EXPECT_EQ(Revisa(pagados, 1, "120", conOrden, 0), QStringLiteral("PAPELERA DEL NORTE|1,775.41|120"));
}

TEST_P(MarcasDia, ElDiaSeGuardaEnteroYLosRetirosMarcanYDesmarcan)
{
    MarcasDelDia pagados(PantallaMarcas::Pagados);
    ASSERT_TRUE(pagados.CargaDia(con, kDiaMarcas)->empty());
    std::vector<RenglonMarca> dia{Tomado(pagados, 1, "120"), Tomado(pagados, 2, " 15 ")};
    // A typed number that was never looked up is not saved.
    RenglonMarca suelto;
    suelto.tipo = 1;
    suelto.numero = QStringLiteral("77");
    dia.push_back(suelto);
    dia.emplace_back();
    ASSERT_EQ(pagados.GuardaDia(*con, dia), marcas::FinGuardadoMarcas::Guardado);
    EXPECT_EQ(Texto(Pagos()), Texto({"01/03/2026|1|130|PAPELERA DEL NORTE|500.00|130|0",
                                     "02/03/2026|1|120|PAPELERA DEL NORTE|1775.41|120|1",
                                     "10/03/2026|1|120|PAPELERA DEL NORTE|1775.41|120|0",
                                     "10/03/2026|2|41|RECIBO 41|90.25|15|0"}));

    // The cheque of order 130 is cancelled on the 12th: its mark is withdrawn.
    MarcasDelDia retiros(PantallaMarcas::PagadosCancela);
    ASSERT_TRUE(retiros.CargaDia(con, QDate(2026, 3, 12))->empty());
    ASSERT_EQ(retiros.GuardaDia(*con, {Tomado(retiros, 1, "130")}), marcas::FinGuardadoMarcas::Guardado);
    EXPECT_EQ(Pagos().first(), QStringLiteral("01/03/2026|1|130|PAPELERA DEL NORTE|500.00|130|1"));
    EXPECT_EQ(Retiros().last(), QStringLiteral("12/03/2026|1|130|PAPELERA DEL NORTE|500.00|130"));
    // Withdrawn, it can be marked paid again; re-saving the 1st keeps the flag as loaded.
    EXPECT_EQ(Revisa(pagados, 1, "130"), QStringLiteral("PAPELERA DEL NORTE|500.00|130"));
    const auto primero = pagados.CargaDia(con, QDate(2026, 3, 1));
    ASSERT_TRUE(primero && primero->size() == 1u);
    EXPECT_TRUE(primero->front().cancelado);
    ASSERT_EQ(pagados.GuardaDia(*con, *primero), marcas::FinGuardadoMarcas::Guardado);
    EXPECT_EQ(Pagos().first(), QStringLiteral("01/03/2026|1|130|PAPELERA DEL NORTE|500.00|130|1"));

    // The withdrawal's day saved without it: the mark is live again.
    ASSERT_EQ(retiros.CargaDia(con, QDate(2026, 3, 12))->size(), 1u);
    ASSERT_EQ(retiros.GuardaDia(*con, {}), marcas::FinGuardadoMarcas::Guardado);
    EXPECT_EQ(Pagos().first(), QStringLiteral("01/03/2026|1|130|PAPELERA DEL NORTE|500.00|130|0"));
    EXPECT_EQ(Retiros().size(), 1);
    // A day emptied by removals is deleted whole.
    ASSERT_EQ(pagados.CargaDia(con, kDiaMarcas)->size(), 2u);
    ASSERT_EQ(pagados.GuardaDia(*con, {}), marcas::FinGuardadoMarcas::Guardado);
    EXPECT_EQ(Pagos().size(), 2);
}

TEST_P(MarcasDia, UnDiaCambiadoEnOtraEstacionOUnaFallaNoSeGuardan)
{
    MarcasDelDia esta(PantallaMarcas::Pagados), otra(PantallaMarcas::Pagados);
    ASSERT_TRUE(esta.CargaDia(con, kDiaMarcas));
    ASSERT_TRUE(otra.CargaDia(con, kDiaMarcas));
    ASSERT_EQ(otra.GuardaDia(*con, {Tomado(otra, 1, "120")}), marcas::FinGuardadoMarcas::Guardado);
    const QStringList antes = Pagos();
    EXPECT_EQ(esta.GuardaDia(*con, {Tomado(esta, 2, "15")}), marcas::FinGuardadoMarcas::Modificado);
    EXPECT_TRUE(EsDocumentoModificado(con->Errors()));
    EXPECT_EQ(Pagos(), antes);

    // The second row's insert fails: the day stays as it was.
    const auto sentencia = [this](const QString& sql) { ASSERT_TRUE(con->Ejecuta(sql)) << sql.toStdString(); };
    if (EsPostgres()) {
        sentencia(QStringLiteral("CREATE FUNCTION falla_marca_41() RETURNS trigger AS $$ BEGIN IF NEW.PAG_Folio = 41 "
                                 "THEN RAISE EXCEPTION 'marca rechazada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        sentencia(QStringLiteral("CREATE TRIGGER falla_marca BEFORE INSERT ON COM_PagoDocumentos FOR EACH ROW "
                                 "EXECUTE FUNCTION falla_marca_41()"));
        sentencia(QStringLiteral("ALTER TABLE COM_PagoDocumentos ENABLE ALWAYS TRIGGER falla_marca"));
    } else {
        sentencia(QStringLiteral("CREATE TRIGGER falla_marca BEFORE INSERT ON COM_PagoDocumentos "
                                 "WHEN NEW.PAG_Folio = 41 BEGIN SELECT RAISE(ABORT, 'marca rechazada'); END"));
    }
    auto dia = esta.CargaDia(con, kDiaMarcas);
    ASSERT_TRUE(dia && dia->size() == 1u);
    dia->push_back(Tomado(esta, 2, "15"));
    EXPECT_EQ(esta.GuardaDia(*con, *dia), marcas::FinGuardadoMarcas::Falla);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Pagos(), antes);
}

TEST_P(MarcasDia, DosEstacionesNoMarcanUnDocumentoEnDosDias)
{
    // Each window checked its number before the other saved; the second save is refused.
    struct Caso {
        int tipo;
        const char* numero;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{1, "120", "Este Documento Orden de Compra - 120 Ya fue registrado como pagado el dia "
                                         "11/03/2026, Verifique..."},
                          Caso{2, "015", "Este Documento Recibo Oficial - 15 Ya fue registrado como pagado el dia "
                                         "11/03/2026, Verifique..."}}) {
        SCOPED_TRACE(c.numero);
        MarcasDelDia esta(PantallaMarcas::Pagados), otra(PantallaMarcas::Pagados);
        ASSERT_TRUE(esta.CargaDia(con, kDiaMarcas));
        ASSERT_TRUE(otra.CargaDia(con, QDate(2026, 3, 11)));
        const RenglonMarca deEsta = Tomado(esta, c.tipo, c.numero);
        ASSERT_EQ(otra.GuardaDia(*con, {Tomado(otra, c.tipo, c.numero)}), marcas::FinGuardadoMarcas::Guardado);
        const QStringList antes = Pagos();
        EXPECT_EQ(esta.GuardaDia(*con, {deEsta}), marcas::FinGuardadoMarcas::Rechazado);
        EXPECT_EQ(esta.MensajeRechazo(), QString::fromUtf8(c.mensaje));
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Pagos(), antes);
        // Once the other day lets it go, this day takes it.
        ASSERT_TRUE(otra.CargaDia(con, QDate(2026, 3, 11)));
        ASSERT_EQ(otra.GuardaDia(*con, {}), marcas::FinGuardadoMarcas::Guardado);
        ASSERT_TRUE(esta.CargaDia(con, kDiaMarcas));
        EXPECT_EQ(esta.GuardaDia(*con, {deEsta}), marcas::FinGuardadoMarcas::Guardado);
        ASSERT_TRUE(esta.CargaDia(con, kDiaMarcas));
        ASSERT_EQ(esta.GuardaDia(*con, {}), marcas::FinGuardadoMarcas::Guardado);
    }
}

TEST_P(MarcasDia, LaListaImpresaOmiteLosRenglonesEnCeroYSuma)
{
    const MarcasDelDia pagados(PantallaMarcas::Pagados);
    std::vector<RenglonMarca> dia{Tomado(pagados, 1, "120"), Tomado(pagados, 2, "18"), Tomado(pagados, 2, "15")};
    dia.emplace_back();
    ASSERT_TRUE(pagados.Imprime(kDiaMarcas, dia));
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.join('\n').contains(QStringLiteral("Recibos Oficiales y Ordenes de Compra Pagados al 10 de Marzo de 2026")))
        << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Orden de Compra 120 PAPELERA DEL NORTE 1,775.41"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Recibo Oficial 15 RECIBO 41 90.25"))) << Texto(l);
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("RECIBO 45"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total 1,865.66"))) << Texto(l);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// A document whose amount, as the statement sums it, lies past the column the mark stores it in
// (past the money type too) is refused, never taken at 0.00; one of fourteen whole digits (what both engines keep exactly) is taken.
TEST_P(MarcasDia, UnDocumentoCuyaSumaNoCabeSeRechaza)
{
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (150, 7, ''), "
                           "(151, 7, ''), (152, 7, '')"));
    const struct {
        int folio, renglones;
    } ordenes[] = {{150, 10}, {151, 2}, {152, 1}};
    for (const auto& o : ordenes)
        for (int renglon = 1; renglon <= o.renglones; ++renglon)
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                                   "VALUES (?, ?, 'P1', 99999999999999)"),
                    {o.folio, renglon});
    const MarcasDelDia pagados(PantallaMarcas::Pagados);
    EXPECT_EQ(Revisa(pagados, 1, "150"), pagos::textos_documentos::kImporteDocumentoExcedido);
    EXPECT_EQ(Revisa(pagados, 1, "151"), pagos::textos_documentos::kImporteDocumentoExcedido);
    EXPECT_EQ(Revisa(pagados, 1, "152"), QStringLiteral("PAPELERA DEL NORTE|99,999,999,999,999.00|152"));
}

// Rows whose sum lies past the money type: the total prints blank and the notice follows, never a
// total short of a row.
TEST_P(MarcasDia, LaListaImpresaDejaEnBlancoElTotalQueNoCabe)
{
    const MarcasDelDia pagados(PantallaMarcas::Pagados);
    const std::vector<RenglonMarca> dia(10, RenglonMarca{1, QStringLiteral("120"), QStringLiteral("GRANDE"),
                                                         QStringLiteral("99,999,999,999,999.99"), 120, false});
    dialogos.Limpia();
    ASSERT_TRUE(pagados.Imprime(kDiaMarcas, dia));
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("Total"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});
}

TEST_P(MarcasDia, LaVentanaCargaEditaYGuardaElDia)
{
    Marca("COM_PagoDocumentos", "PAG_", kDiaMarcas, 1, 130, "130", "500", 0);
    marcas::frmMarcarOCyRO v(PantallaMarcas::Pagados);
    v.resize(1366, 768);
    v.show();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Seleccionar OC y RO Pagados"));
    EXPECT_EQ(v.fg->rowCount(), marcas::frmMarcarOCyRO::kRenglonesMinimos);
    v.txtFecha->setText(kDiaMarcas);
    v.SaleFecha();
    ASSERT_EQ(v.RenglonesCargados(), 1);
    EXPECT_EQ(v.fg->item(0, 2)->text(), QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_FALSE(v.Cambiado());
    // A receipt typed on the next row, then the loaded order removed.
    v.fg->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Recibo Oficial")));
    ASSERT_TRUE(v.AceptaNumero(1, QStringLiteral("15")));
    EXPECT_EQ(v.fg->item(1, 3)->text(), QStringLiteral("90.25"));
    dialogos.respuestas.push_back(Respuesta::Si);
    v.EliminaRenglon(0);
    EXPECT_EQ(v.fg->rowCount(), marcas::frmMarcarOCyRO::kRenglonesMinimos);
    EXPECT_EQ(v.RenglonesCargados(), 0);
    EXPECT_TRUE(v.Cambiado());
    v.Procesar();
    EXPECT_EQ(Pagos().filter(QStringLiteral("10/03/2026")), QStringList{"10/03/2026|2|41|RECIBO 41|90.25|15|0"});
    EXPECT_EQ(v.txtFecha->Text().toDate(), QDate::currentDate());
    EXPECT_FALSE(v.Cambiado());
    EXPECT_EQ(dialogos.Textos(), QStringList{marcas::textos::EliminarRegistro(QStringLiteral("130"))});
}

PROVEXA_INSTANCIA_MOTORES(MarcasDia);

}  // namespace
}  // namespace provexa::pruebas
