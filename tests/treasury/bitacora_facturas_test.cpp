// The invoice log on each engine: one row per supplier and folio, an update that keeps the
// reception date, the order and its payment-request date, the refusals of a save, the report's
// ranges and lists, and the printed list by supplier.
#include <gtest/gtest.h>

#include "../budget/base_reportes.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/seguimiento_orden.h"
#include "requests/base_compras.h"
#include "treasury/forms/frm_bitacora_facturas.h"
#include "treasury/solicitudes_pago/bitacora_facturas.h"

namespace provexa::pruebas::prueba_bitacora_facturas {
namespace {

using namespace solicitudes_pago;

// Adds two purchase orders to the report fixture: 301 of supplier 7 and 302 of supplier 8. With
// them an invoice of supplier 7 can name an order of its own, one of another supplier, or one that
// does not exist.
class BitacoraFacturas : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before con is used.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [folio, proveedor] : {std::pair{301, 7}, std::pair{302, 8}}) {
            // Gives each order its own filler number: 1201 for order 301 and 1202 for order 302.
            int relleno = 900 + folio;
            EXPECT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                            {{QStringLiteral("SMSC_FolioORC"), folio}, {QStringLiteral("PRO_Clave"), proveedor}},
                                            relleno));
        }
    }
    // Builds a valid invoice from the few values a test varies. The invoice date is two days
    // before the reception, so one received on 10/03 is dated 08/03; the report test counts on
    // that. State and order keep their defaults, which read back as "R" and null.
    static FacturaBitacora FacturaLog(int proveedor, const char* folio, const QDate& recibida, const char* total = "1160.50")
    {
        FacturaBitacora f;
        f.fecha = recibida;
        f.proveedor = proveedor;
        f.folio = QString::fromUtf8(folio);
        f.fechaFac = recibida.addDays(-2);
        f.total = TextoAMoneda(QString::fromLatin1(total));
        f.observaciones = QStringLiteral("SIN SELLO");
        return f;
    }
    // Writes each stored row as supplier/folio/reception/state/order, for example
    // "7/A-15/2026-03-10/F/301". A null order is spelled "null" so that it cannot be mistaken for
    // an empty or zero one, and the sort makes the lists comparable on either engine.
    QStringList Renglones()
    {
        QStringList l;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT BF_Proveedor, BF_FolioFac, BF_Fecha, BF_Estatus, BF_OrdenCompra "
                                                    "FROM COM_BitacoraFacturas ORDER BY BF_Proveedor, BF_FolioFac"));
        for (; rs && !rs->EOF_(); rs->MoveNext())
            l << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(rs->Campo(0).toInt())
                     .arg(rs->Campo(1).toString(), NuloAFecha(rs->Campo(2)).toString(Qt::ISODate), rs->Campo(3).toString(),
                          rs->Campo(4).isNull() ? QStringLiteral("null") : rs->Campo(4).toString());
        return l;
    }
};

TEST_P(BitacoraFacturas, UnaFilaPorProveedorYFolioYLaActualizacionGuardaLaRecepcion)
{
    const QDate dia(2026, 3, 10);
    // The folio goes in with blanks around it and is stored trimmed: the row reads "A-15" further
    // down, and the same folio without blanks collides with it.
    EXPECT_EQ(GuardaFacturaBitacora(con, FacturaLog(7, " A-15 ", dia), true), FinBitacora::Guardada);
    EXPECT_EQ(GuardaFacturaBitacora(con, FacturaLog(8, "A-15", dia.addDays(1)), true), FinBitacora::Guardada);
    QDate registrada;
    // The refusal hands back the reception date of the stored row, 10/03, and not the 15/03 of the
    // rejected one; the message needs that date.
    EXPECT_EQ(GuardaFacturaBitacora(con, FacturaLog(7, "A-15", dia.addDays(5)), true, &registrada), FinBitacora::YaRegistrada);
    EXPECT_EQ(registrada, dia);
    EXPECT_EQ(MensajeBitacora(FinBitacora::YaRegistrada, registrada), QStringLiteral("La Factura ya está registrada el 10/03/2026."));

    // Loaded and updated: the reception date stays whatever the field holds.
    auto cargada = BuscaFacturaBitacora(con, 7, QStringLiteral("A-15 "));
    // The result has two levels: the outer one must hold a value before the inner one, which
    // carries the invoice, can be tested.
    ASSERT_TRUE(cargada && *cargada);
    FacturaBitacora f = **cargada;
    // Moves the date to 19/03 on purpose; the row compared below must still say 2026-03-10 while
    // state and order do change.
    f.fecha = dia.addDays(9);
    f.estatus = QStringLiteral("F");
    f.orden = 301;
    EXPECT_EQ(GuardaFacturaBitacora(con, f, false), FinBitacora::Guardada);
    EXPECT_EQ(Renglones(), QStringList({"7/A-15/2026-03-10/F/301", "8/A-15/2026-03-11/R/null"}));
    cargada = BuscaFacturaBitacora(con, 7, QStringLiteral("A-15"));
    EXPECT_EQ((*cargada)->total.Texto(), QStringLiteral("1160.5000"));

    // The order's payment-request date appears once it is marked.
    EXPECT_FALSE(*FechaSolicitudPagoBitacora(con, 301));
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha, SPA_Factura) VALUES (301, ?, '')"),
            {QDate(2026, 3, 12).startOfDay()});
    EXPECT_EQ(**FechaSolicitudPagoBitacora(con, 301), QDate(2026, 3, 12));

    // Refusals write nothing.
    const struct {
        // Each case departs from a valid invoice in one point: supplier 0 or 99, a blank folio,
        // order 999 that was not inserted, order 302 of supplier 8, or an update of a folio that
        // was not saved.
        FacturaBitacora f;
        // True asks for an insert and false for an update; only the last case updates, since a
        // missing row can only be noticed there.
        bool nueva;
        FinBitacora fin;
        QString mensaje;
    } rechazos[] = {
        {FacturaLog(0, "B-1", dia), true, FinBitacora::SinProveedor, textos::kFaltaProveedor},
        {FacturaLog(99, "B-1", dia), true, FinBitacora::SinProveedor, textos::kFaltaProveedor},
        {FacturaLog(7, "  ", dia), true, FinBitacora::SinFactura, textos::kFaltaFactura},
        {[&] { auto x = FacturaLog(7, "B-1", dia); x.orden = 999; return x; }(), true, FinBitacora::OrdenNoExiste,
         compras::seguimiento::textos::kNoExiste},
        {[&] { auto x = FacturaLog(7, "B-1", dia); x.orden = 302; return x; }(), true, FinBitacora::OrdenOtroProveedor,
         textos::kOrdenOtroProveedor},
        {FacturaLog(7, "NO-ESTA", dia), false, FinBitacora::NoRegistrada, provexa::kDocumentoModificado},
    };
    for (const auto& r : rechazos) {
        EXPECT_EQ(GuardaFacturaBitacora(con, r.f, r.nueva), r.fin) << r.f.folio.toStdString();
        EXPECT_EQ(MensajeBitacora(r.fin), r.mensaje);
    }
    // The two rows saved at the start are still the only ones.
    EXPECT_EQ(Renglones().size(), 2);
}

TEST_P(BitacoraFacturas, RangosYListasDelReporte)
{
    using R = RangoBitacora;
    const QDate a(2026, 3, 1), b(2026, 3, 31);
    const struct {
        // Reception start and end, then invoice start and end; an invalid date stands for an empty
        // field.
        QDate r0, r1, f0, f1;
        R fin;
    } casos[] = {
        {{}, b, {}, b, R::Correcto},  // an empty start clears its end
        {a, {}, a, b, R::FaltaFinRecepcion},
        {a, b, a, {}, R::FaltaFinFactura},
        {b, a, a, {}, R::FaltaFinFactura},  // a missing end is told before a reversed range
        {b, a, a, b, R::InvertidoRecepcion},
        {a, b, b, a, R::InvertidoFactura},
        {a, a, a, b, R::Correcto},
    };
    for (const auto& c : casos) {
        // The filter is filled anew for each case because the check may change it: in the first
        // case the reception end of 31/03 has no start and is cleared, and the range counts as
        // correct.
        FiltroBitacora f;
        f.recepcion[0] = c.r0;
        f.recepcion[1] = c.r1;
        f.factura[0] = c.f0;
        f.factura[1] = c.f1;
        EXPECT_EQ(RevisaRangosBitacora(f), c.fin) << c.r0.toString().toStdString();
        if (!c.r0.isValid()) {
            EXPECT_FALSE(f.recepcion[1].isValid());
        }
    }
    EXPECT_EQ(MensajeRangoBitacora(R::FaltaFinFactura), textos::kFaltaRango);
    EXPECT_EQ(MensajeRangoBitacora(R::InvertidoRecepcion), textos::kRangoIncorrecto);

    FiltroBitacora f;
    // The list contains a reversed range, 9-5, which must come back as 5-9 and not as an empty
    // range.
    f.proveedores = QStringLiteral("1,3,9-5");
    f.facturas = QStringLiteral("A1,C9");
    QString proveedores, facturas;
    ConsultaBitacora(f, &proveedores, &facturas);
    EXPECT_EQ(proveedores, QStringLiteral("1,3,5-9"));
    EXPECT_EQ(facturas, QStringLiteral("A1,C9"));
}

TEST_P(BitacoraFacturas, ElReporteAgrupaPorProveedorYCuenta)
{
    const QDate dia(2026, 3, 10);
    // The rows go in out of order, with a lower-case folio and one starting with Ñ. The report
    // must give a-1, B-2, Ñ-3, whereas plain character codes would put B-2 before a-1.
    for (const auto& [proveedor, folio, estado, fecha] :
         {std::tuple{7, "B-2", "R", dia}, std::tuple{7, "a-1", "C", dia.addDays(1)}, std::tuple{8, "Z-9", "O", dia},
          std::tuple{7, "Ñ-3", "E", dia.addDays(2)}}) {
        FacturaBitacora f = FacturaLog(proveedor, folio, fecha);
        f.estatus = QString::fromLatin1(estado);
        ASSERT_EQ(GuardaFacturaBitacora(con, f, true), FinBitacora::Guardada);
    }
    FiltroBitacora f;
    f.orden = FiltroBitacora::Orden::Factura;
    ASSERT_EQ(ImprimeBitacora(con, f, textos::kCaptionReporteBitacora), FinReporteBitacora::Impreso);
    const QStringList l = LineasPdf();
    // Keeps only the supplier headings and the invoice lines, which are recognised by their March
    // 2026 dates, so titles and totals stay out of the comparison.
    QStringList cuerpo;
    for (const QString& x : l)
        if (x.startsWith(QStringLiteral("Proveedor:")) || x.contains(QStringLiteral("/03/2026"))) cuerpo << x;
    EXPECT_EQ(cuerpo, QStringList({"Proveedor: 7 - PAPELERA DEL NORTE",
                                   "a-1 09/03/2026 1,160.50 Cancelada 11/03/2026 SIN SELLO",
                                   "B-2 08/03/2026 1,160.50 Recibida 10/03/2026 SIN SELLO",
                                   "Ñ-3 10/03/2026 1,160.50 Enviada 12/03/2026 SIN SELLO",
                                   "Proveedor: 8 - FERRETERIA SUR", "Z-9 08/03/2026 1,160.50 Oficial 10/03/2026 SIN SELLO"}))
        << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL DE REGISTROS: 4"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Factura Fecha Total Estado Recibida Observaciones"))) << Texto(l);

    // One state, a supplier list and a reception range.
    f.estado = QStringLiteral("E");
    // Range 5-7 takes in supplier 7 and leaves out 8. Together with state "E" and a reception on
    // 12/03 only Ñ-3 remains, hence one record.
    f.proveedores = QStringLiteral("1,3,5-7");
    f.recepcion[0] = dia.addDays(2);
    f.recepcion[1] = dia.addDays(2);
    ASSERT_EQ(ImprimeBitacora(con, f, textos::kCaptionReporteBitacora), FinReporteBitacora::Impreso);
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("TOTAL DE REGISTROS: 1")));
    // No invoice has state "F", so the report ends without data and no document may be left behind
    // from the previous run.
    f.estado = QStringLiteral("F");
    EXPECT_EQ(ImprimeBitacora(con, f, textos::kCaptionReporteBitacora), FinReporteBitacora::SinDatos);
    EXPECT_FALSE(HayDocumento());
}

TEST_P(BitacoraFacturas, LaVentanaCargaUnaFacturaRegistradaYLaActualiza)
{
    DialogosGuionados dialogos;
    // The invoice must exist before the window looks it up, or there would be nothing to offer for
    // loading.
    ASSERT_EQ(GuardaFacturaBitacora(con, FacturaLog(7, "A-15", QDate(2026, 3, 10)), true), FinBitacora::Guardada);
    frmBitacoraFacturas f;
    EXPECT_TRUE(f.EsNueva());
    f.txtProveedor->setText(QStringLiteral("7"));
    f.txtFactura->setText(QStringLiteral("A-15"));
    // The Yes answers the question whether to load the registered invoice; accepting it turns the
    // window from new to update.
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(f.ValidaFactura());
    EXPECT_EQ(dialogos.Cuenta(textos::CargarFacturaRegistrada(QDate(2026, 3, 10))), 1);
    EXPECT_FALSE(f.EsNueva());
    EXPECT_EQ(TextoAMoneda(f.txtTotalFac->TextoSinFormato()).Texto(), QStringLiteral("1160.5000"));
    // A new reception date typed in the window must not reach the row, which still shows 10/03
    // after Grabar.
    f.txtFecha->setText(QDate(2026, 4, 1));
    // Order 302 belongs to supplier 8 while the invoice is of supplier 7. The field is emptied
    // afterwards so that Grabar has no order to refuse.
    f.txtOC->setText(QStringLiteral("302"));
    EXPECT_FALSE(f.ValidaOrden());
    EXPECT_EQ(dialogos.Cuenta(textos::kOrdenOtroProveedor), 1);
    f.txtOC->setText(QString());
    f.Grabar();
    EXPECT_EQ(dialogos.Cuenta(textos::kGuardada), 1);
    EXPECT_TRUE(f.EsNueva());
    EXPECT_EQ(Renglones(), QStringList({"7/A-15/2026-03-10/R/null"}));
}

}  // namespace

// Runs the tests above once for each engine.
PROVEXA_INSTANCIA_MOTORES(BitacoraFacturas);

}  // namespace provexa::pruebas::prueba_bitacora_facturas
