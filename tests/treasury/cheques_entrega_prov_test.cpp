// Deliveries of cheques to suppliers on each engine: a new day, a day saved again with one
// cheque out and one new, a failure after the old rows went, a day changed at another
// workstation since it was loaded, a cheque no longer at the cash desk, the printout without
// folio line and signature, and the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "base_cheques_entregados.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_cheques_entrega_prov.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;
using namespace pagos::textos_cheques_entregados;

// The work's user, whom the audit entries name.
constexpr long kUsuarioEntregaProv = 7;

const QDate kDiaEntregaPrueba(2026, 4, 8);

class EntregasProveedor : public PruebaChequesEntregados {
protected:
    void SetUp() override
    {
        PruebaChequesEntregados::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(GuardaListaCaja(con, kUsuarioEntregaProv, 1, QDate(2026, 4, 5), {1, 2, 3}, QStringLiteral("x")).estado,
                  ResultadoEntrega::Estado::Guardado);
        ASSERT_EQ(GuardaListaCaja(con, kUsuarioEntregaProv, 2, QDate(2026, 4, 6), {5}, QStringLiteral("x")).estado,
                  ResultadoEntrega::Estado::Guardado);
    }
    QStringList Dia()
    {
        return Filas(QStringLiteral("SELECT CHP_FolioCheque, CHP_TipoPoliza, CHP_NoPoliza, "
                                    "CAST(CHP_Importe * 10000 AS INTEGER), CHP_Beneficiario, CHP_Estatus FROM "
                                    "CXP_ChequesEntProv WHERE CHP_Fecha = ? ORDER BY CHP_FolioCheque"),
                     {kDiaEntregaPrueba});
    }
};

TEST_P(EntregasProveedor, DiaNuevoYReemplazado)
{
    EXPECT_EQ(ValidaDiaEntrega(QDate(), TextoAMoneda(QStringLiteral("1")))->mensaje, kFaltaFechaProveedor);
    EXPECT_EQ(ValidaDiaEntrega(kDiaEntregaPrueba, Moneda())->mensaje, kFaltaCheques);
    EXPECT_TRUE(LeeDiaEntrega(con, kDiaEntregaPrueba)->empty());

    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, 2, 3}, {}, QStringLiteral("1,350.00")).estado,
              ResultadoEntrega::Estado::Guardado);
    EXPECT_EQ(Estados(), QStringLiteral("1:E/E 2:E/E 3:E/E 4:B/- 5:C/"));
    EXPECT_EQ(Dia(), (QStringList{"1|E|31|10007500|PAPELERA DEL NORTE|", "2|E|32|2501000|JUAN O'BRIEN|",
                                  "3|D|5|991525|FERRETERIA SUR|"}));
    EXPECT_EQ(
        NuloAFecha(Valor(QStringLiteral("SELECT CHP_FechaPoliza FROM CXP_ChequesEntProv WHERE CHP_FolioCheque = 2"))),
        QDate(2026, 4, 3));
    EXPECT_EQ(Bitacora(11, 1, QStringLiteral("Cheques entregados al proveedor: 08/04/2026 Total: 1,350.00")), 1);
    const auto dia = LeeDiaEntrega(con, kDiaEntregaPrueba);
    ASSERT_TRUE(dia);
    EXPECT_EQ(FoliosDeCheques(*dia), (std::vector<int32_t>{1, 2, 3}));
    // Delivered cheques are not offered again.
    EXPECT_EQ(FoliosDeCheques(*BuscaChequesEnCaja(con, {})), std::vector<int32_t>{5});

    // Saved again with cheque 3 out and 5 in: 3 goes back to the cash desk and is offered again.
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, 2, 5}, {1, 2, 3}, QStringLiteral("12,346,929.75")).estado,
              ResultadoEntrega::Estado::Guardado);
    EXPECT_EQ(Estados(), QStringLiteral("1:E/E 2:E/E 3:C/ 4:B/- 5:E/E"));
    EXPECT_EQ(FoliosDeCheques(*LeeDiaEntrega(con, kDiaEntregaPrueba)), (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(Bitacora(11, 3, QStringLiteral("Cheques entregados al proveedor: 08/04/2026 Total: 12,346,929.75")), 1);
    EXPECT_EQ(FoliosDeCheques(*BuscaChequesEnCaja(con, {})), std::vector<int32_t>{3});
    // Cheque 3 can go on another day.
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba.addDays(1), {3}, {}, QStringLiteral("99.15")).estado,
              ResultadoEntrega::Estado::Guardado);
    EXPECT_EQ(Estados(), QStringLiteral("1:E/E 2:E/E 3:E/E 4:B/- 5:E/E"));
}

TEST_P(EntregasProveedor, FallaChequeTomadoYDiaCambiadoDejanElDia)
{
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, 2}, {}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    const QStringList dia = Dia();
    const QString estados = Estados();

    // A failure after the old rows were deleted: the day and the cheques as they were.
    FallaAlEscribir(QStringLiteral("CXP_ChequesEntProv"));
    dialogos.Limpia();
    EXPECT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, 3}, {1, 2}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Falla);
    EXPECT_FALSE(dialogos.mostrados.empty());
    QuitaFalla(QStringLiteral("CXP_ChequesEntProv"));
    EXPECT_EQ(Dia(), dia);
    EXPECT_EQ(Estados(), estados);

    // A cheque no longer at the cash desk (delivered on another day, its list cancelled meanwhile
    // or never listed): refused, nothing changes.
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba.addDays(1), {5}, {}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    for (int32_t cheque : {5, 4}) {
        const ResultadoEntrega r = GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, cheque}, {1, 2}, QStringLiteral("x"));
        EXPECT_EQ(r.estado, ResultadoEntrega::Estado::Rechazado);
        EXPECT_EQ(r.mensaje, NoDisponible(cheque));
    }
    EXPECT_EQ(Dia(), dia);

    // Another workstation saved the day after this one loaded it: refused as changed.
    auto otra = base->Abre();
    ASSERT_EQ(GuardaDiaEntrega(otra, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, 2, 3}, {1, 2}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    const QStringList guardadoPorOtra = Dia();
    EXPECT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1}, {1, 2}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Modificado);
    // A new day that another workstation saved meanwhile is not replaced either.
    EXPECT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaProv, kDiaEntregaPrueba, {1, 2, 3}, {}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Modificado);
    EXPECT_EQ(Dia(), guardadoPorOtra);
    EXPECT_EQ(Estados(), QStringLiteral("1:E/E 2:E/E 3:E/E 4:B/- 5:E/E"));
}

TEST_P(EntregasProveedor, ImpresionSinFolioNiFirma)
{
    ImpresionCheques p;
    p.titulo = kImpresionProveedor;
    p.fecha = kDiaEntregaPrueba;
    p.renglones = {{"2", "E", "32", "03/04/2026", "JUAN O'BRIEN", "250.10"},
                   {"3", "D", "5", "03/04/2026", "FERRETERIA SUR", "99.15"}};
    ASSERT_TRUE(ImprimeListaCheques(p));
    const QStringList l = LineasPdf();
    const QString texto = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(l.contains(QStringLiteral("Listado de Cheques entregados a Proveedores el 8 de Abril de 2026")))
        << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("2 E 32 03/04/2026 JUAN O'BRIEN 250.10"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total 349.25"))) << texto.toStdString();
    EXPECT_EQ(l.last(), QStringLiteral("Cheques entregados: 2")) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Folio:")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Recibió")));
}

// Cheques whose sum lies past the money type: the total prints blank and the notice follows, never
// a total short of a cheque.
TEST_P(EntregasProveedor, ImpresionConTotalQueNoCabeEnBlanco)
{
    ImpresionCheques p;
    p.titulo = kImpresionProveedor;
    p.fecha = kDiaEntregaPrueba;
    for (int i = 0; i < 10; ++i)
        p.renglones.push_back({QString::number(i + 1), "E", "32", "03/04/2026", "GRANDE", "99,999,999,999,999.99"});
    dialogos.Limpia();
    ASSERT_TRUE(ImprimeListaCheques(p));
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("Total"))) << l.join('\n').toStdString();
    EXPECT_EQ(l.last(), QStringLiteral("Cheques entregados: 10"));
    EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});
}

PROVEXA_INSTANCIA_MOTORES(EntregasProveedor);

using VentanaEntregaProveedor = EntregasProveedor;

TEST_P(VentanaEntregaProveedor, DiaNuevoCargadoYCambiado)
{
    RegistraFormasTesoreria();
    QPointer<frmChequesEntregaProv> f = qobject_cast<frmChequesEntregaProv*>(AbreForma(
        QStringLiteral("frmChequesEntregaProv"), QStringLiteral("CHENTREGADOSPROV"), {}, Presentacion::Propia));
    ASSERT_TRUE(f);
    // At its own size, which fits the main window of a 1366x768 screen.
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 700);
    f->show();
    QApplication::setActiveWindow(f);
    EXPECT_EQ(f->windowTitle(), kTituloProveedor);
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("txtFolio")), nullptr);
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("btnCancelar")), nullptr);
    EXPECT_FALSE(f->btnNuevo->isEnabled());

    // A date without a list searches the cash desk (type E).
    TecleaCampoEntregados(f->txtFecha, QStringLiteral("08/04/2026"));
    EXPECT_EQ(FoliosDeCheques(f->Busqueda().Renglones()), (std::vector<int32_t>{1, 2, 5}));
    DobleClicEntregados(f->fg, 0);
    DobleClicEntregados(f->fg, 0);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,250.85"));
    dialogos.Limpia();
    f->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGuardadaProveedor});
    EXPECT_EQ(Estados(), QStringLiteral("1:E/E 2:E/E 3:C/ 4:B/- 5:C/"));
    EXPECT_EQ(f->txtFecha->Text().toDate(), QDate::currentDate());

    // The saved day shown, still open: cheque 2 out, cheque 5 in.
    TecleaCampoEntregados(f->txtFecha, QStringLiteral("08/04/2026"));
    EXPECT_TRUE(f->btnNuevo->isEnabled());
    EXPECT_TRUE(f->fg->isEnabled());
    EXPECT_EQ(FoliosDeCheques(f->Entregados().Renglones()), (std::vector<int32_t>{1, 2}));
    f->btnBuscar->click();
    EXPECT_EQ(FoliosDeCheques(f->Busqueda().Renglones()), std::vector<int32_t>{5});
    DobleClicEntregados(f->fg, 0);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    DobleClicEntregados(f->fgEntregados, 1);
    EXPECT_EQ(dialogos.Textos(), QStringList{kQuitar});
    if (!EsPostgres()) CapturaEntregados(f, QStringLiteral("frmChequesEntregaProv"));
    f->btnImprimir->click();
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("Cheques entregados: 2")));
    dialogos.Limpia();
    f->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGuardadaProveedor});
    EXPECT_EQ(Estados(), QStringLiteral("1:E/E 2:C/ 3:C/ 4:B/- 5:E/E"));
    EXPECT_EQ(Bitacora(11, 3, QStringLiteral("Cheques entregados al proveedor: 08/04/2026 Total: 12,346,679.65")), 1);

    // A day emptied cannot be saved.
    TecleaCampoEntregados(f->txtFecha, QStringLiteral("08/04/2026"));
    dialogos.Limpia();
    dialogos.porOmision = Respuesta::Si;
    DobleClicEntregados(f->fgEntregados, 0);
    DobleClicEntregados(f->fgEntregados, 0);
    dialogos.porOmision.reset();
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("0.00"));
    dialogos.Limpia();
    f->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kFaltaCheques});
    // No date: asked for.
    TecleaCampoEntregados(f->txtFecha, QString());
    EXPECT_EQ(dialogos.Textos().last(), kFaltaFecha);
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(VentanaEntregaProveedor);

}  // namespace
}  // namespace provexa::pruebas
