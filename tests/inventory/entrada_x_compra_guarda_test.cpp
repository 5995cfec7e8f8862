// The purchase receipt window, headless: an order typed into a new receipt brings its lines, Save
// stores it and moves the order, a stale save is refused with the receipt kept as it was, and
// Cancel ("Baja") cancels it.

#include <QApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "core/clave_supervisor.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/receipts/documento_entrada.h"
#include "inventory/receipts/proveedor_entrada.h"
#include "inventory/texto_pdf.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"
#include "catalogs/forms/vista_rejilla.h"
#include "inventory/base_orden_entrada.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/forms/formas_inventario.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

class VentanaGuardaEntrada : public PruebaOrdenEntrada {
protected:
    EntradaXCompra* Abre()
    {
        RegistraFormasInventario();
        auto* forma = qobject_cast<EntradaXCompra*>(
            AbreForma(QStringLiteral("EntradaXCompra"), QStringLiteral("Inventario4"), {}, Presentacion::Propia));
        if (forma) forma->resize(1100, 720);
        return forma;
    }
    // New, the order typed and left.
    static void NuevaConOrden(EntradaXCompra* f, const char* orden)
    {
        f->Alta();
        f->rtxtbox1[campo::kOrden]->clear();
        QTest::keyClicks(f->rtxtbox1[campo::kOrden], QString::fromLatin1(orden));
        f->SaleOrden();
    }
};

TEST_P(VentanaGuardaEntrada, OrdenTecleadaYGuardada)
{
    // Without the tax apart, the save stores each unit cost with its tax: the grid shows it and
    // the status line says so, with the folio, the lines and the total.
    const auto restaura = qScopeGuard([antes = Parametros().PAR_SepararIVA] { Parametros().PAR_SepararIVA = antes; });
    Parametros().PAR_SepararIVA = false;
    Orden(700, {{1, "A1", "10", "100", "0", "0", "2"}, {2, "B2", "4", "48.50"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "700");
    EXPECT_EQ(f->Rejilla().Celda(0, col::kRecibido), QStringLiteral("8"));
    EXPECT_EQ(f->Rejilla().Celda(1, col::kProducto), QStringLiteral("B2"));
    EXPECT_EQ(f->lblProveedor->text(), QStringLiteral("ACEROS DEL NORTE"));
    EXPECT_TRUE(f->Cambiado());
    f->Guardar();
    EXPECT_FALSE(f->Cambiado());
    EXPECT_FALSE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_EQ(f->Rejilla().Celda(1, col::kCosto), QStringLiteral("56.2600"));
    ASSERT_FALSE(dialogos.avisos.isEmpty());
    EXPECT_EQ(dialogos.avisos.last(),
              QStringLiteral("Entrada por compra 1 guardada: 2 renglón(es), total 1,153.04. Costos unitarios guardados "
                             "con su impuesto incluido (renglón 1: 100.0000 a 116.0000; renglón 2: 48.5000 a 56.2600)."));
    EXPECT_EQ(LineaOrden(700, 1), QStringLiteral("8|0"));
    EXPECT_EQ(LineaOrden(700, 2), QStringLiteral("4|0"));
    EXPECT_EQ(EstatusOrden(700), QStringLiteral("T"));
    EXPECT_EQ(Reservas(), 0);
    f->close();
}

TEST_P(VentanaGuardaEntrada, ElCostoMostradoEsElGuardado)
{
    // 100.00 for 3 with the tax apart: the column keeps three decimals, so the grid shows, the
    // status line tells and the printout prints 33.3330, what a reload shows.
    const auto restaura = qScopeGuard([antes = Parametros().PAR_SepararIVA] {
        Parametros().PAR_SepararIVA = antes;
        gImpresora.EstableceDestino(nullptr);
    });
    Parametros().PAR_SepararIVA = true;
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString pdf = carpeta.filePath(QStringLiteral("entrada.pdf"));
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    Orden(706, {{1, "A1", "3", "33.3333", "0", "0", "0", "100"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "706");
    EXPECT_EQ(f->Rejilla().Celda(0, col::kCosto), QStringLiteral("33.3333"));
    ASSERT_TRUE(f->Guardar());
    EXPECT_EQ(f->Rejilla().Celda(0, col::kCosto), QStringLiteral("33.3330"));
    EXPECT_EQ(dialogos.avisos.last(),
              QStringLiteral("Entrada por compra 1 guardada: 1 renglón(es), total 116.00. Costos unitarios guardados "
                             "a tres decimales (renglón 1: 33.3333 a 33.3330)."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT DEC_CostoUnitario FROM INV_DetalleEntradaCompra")).toString().left(6),
              QStringLiteral("33.333"));
    const LecturaEntradaGuardada leida = LeeDocumentoEntrada(con, gEmpClave, 1);
    ASSERT_TRUE(leida.ok && leida.documento);
    EXPECT_EQ(PantallaDe(*leida.documento).renglones[0][col::kCosto], QStringLiteral("33.3330"));
    DialogosGuionados d;
    d.textos.push_back(QStringLiteral("PEDRO"));
    QTest::mouseClick(f->btnIMPRIMIR, Qt::LeftButton);
    bool impreso = false;
    for (const QString& l : LineasDePdf(pdf))
        if (l.startsWith(QStringLiteral("A1 "))) {
            impreso = true;
            EXPECT_TRUE(l.contains(QStringLiteral(" 33.3330 "))) << l.toStdString();
        }
    EXPECT_TRUE(impreso);
    f->close();
}

TEST_P(VentanaGuardaEntrada, SinFechaNoSeGuarda)
{
    // A receipt whose date was emptied is refused before anything is written: the message names
    // the date and the date field takes the focus; the order keeps what it had pending.
    Orden(705, {{1, "A1", "10"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    NuevaConOrden(f, "705");
    const QString pendiente = LineaOrden(705, 1);
    f->rtxtbox1[campo::kFecha]->clear();
    EXPECT_FALSE(f->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{entradas::textos::kFechaRequerida});
    EXPECT_TRUE(f->rtxtbox1[campo::kFecha]->hasFocus());
    EXPECT_TRUE(f->Cambiado());
    EXPECT_TRUE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
    EXPECT_EQ(LineaOrden(705, 1), pendiente);
    EXPECT_EQ(EstatusOrden(705), QString());
    // With its date typed again it saves.
    f->rtxtbox1[campo::kFecha]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(f->Guardar());
    EXPECT_EQ(LineaOrden(705, 1), QStringLiteral("10|0"));
    f->close();
}

TEST_P(VentanaGuardaEntrada, OrdenRechazadaNoCopiaNada)
{
    Orden(701, {{1, "A1", "10"}}, -1);
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "701");
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kOrdenCargoDirecto), 1);
    EXPECT_EQ(f->Rejilla().Celda(0, col::kProducto), QString());
    f->close();
}

TEST_P(VentanaGuardaEntrada, GuardadoRechazadoConservaLosCambios)
{
    Orden(702, {{1, "A1", "10"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "702");
    f->Guardar();
    ASSERT_EQ(LineaOrden(702, 1), QStringLiteral("10|0"));
    // Changed at another workstation since it was shown.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET VersionFila = VersionFila + 1"));
    f->Rejilla().PonCelda(0, col::kRecibido, QStringLiteral("3"));
    QTest::keyClicks(f->rtxtbox1[campo::kReferencia], QStringLiteral("X"));  // an edit
    f->Guardar();
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
    EXPECT_TRUE(f->Cambiado());
    EXPECT_TRUE(f->BtnBarra1->Estado().viCANCELAR());
    EXPECT_EQ(LineaOrden(702, 1), QStringLiteral("10|0"));
    f->close();
}

TEST_P(VentanaGuardaEntrada, BajaDesdeLaVentana)
{
    InstalaDialogosSupervisor([] { gClaveSupervisorOK = true; }, {});
    Orden(703, {{1, "A1", "10"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    NuevaConOrden(f, "703");
    f->Guardar();
    ASSERT_EQ(LineaOrden(703, 1), QStringLiteral("10|0"));
    dialogos.porOmision = Respuesta::Si;
    f->Baja();
    EXPECT_EQ(LineaOrden(703, 1), QStringLiteral("0|10"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CEC_Estatus FROM INV_CuerpoEntradaCompra")).toString(), QStringLiteral("B"));
    EXPECT_TRUE(f->MensajeBAJA->isVisibleTo(f));
    InstalaDialogosSupervisor({}, {});
    f->close();
}

TEST_P(VentanaGuardaEntrada, CamposDeGastosYOrdenSurtida)
{
    Orden(710, {{1, "A1", "10", "100"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    NuevaConOrden(f, "710");
    controles::sText* referencia = f->rtxtbox1[campo::kReferencia];
    controles::sText* otros = f->rtxtbox1[size_t(campo::kFlete + 4)];
    ASSERT_TRUE(referencia->isVisible());

    // A click on "Referencia" while an empty expense has the focus leaves the focus there.
    f->rtxtbox1[campo::kFlete]->setFocus();
    QTest::mouseClick(referencia, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(referencia->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");

    // An amount field takes neither letters nor a sign; a negative amount that got there anyway
    // is refused at save, naming the expense, with nothing written.
    QTest::keyClicks(otros, QStringLiteral("FAC-1001"));
    EXPECT_EQ(otros->text(), QStringLiteral("1001"));
    otros->setText(QStringLiteral("-5"));
    EXPECT_FALSE(f->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{entradas::textos::GastoNegativo(QStringLiteral("Otros Gastos"))});
    EXPECT_TRUE(otros->hasFocus());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
    dialogos.Limpia();
    otros->clear();
    ASSERT_TRUE(f->Guardar());
    ASSERT_EQ(EstatusOrden(710), QStringLiteral("T"));

    // The stored receipt's order is fully received by it: "Cambio" puts the cursor on the order,
    // and leaving it says nothing.
    f->Cambio();
    emit f->rtxtbox1[campo::kOrden]->GotFocus();
    referencia->setFocus();
    f->SaleOrden();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // Typed again, it is refused once; the field holds the receipt's order and lets the user go.
    f->rtxtbox1[campo::kOrden]->clear();
    QTest::keyClicks(f->rtxtbox1[campo::kOrden], QStringLiteral("710"));
    f->SaleOrden();
    f->SaleOrden();
    EXPECT_EQ(dialogos.Textos(), QStringList{entradas::textos::kOrdenSurtida});
    EXPECT_EQ(f->rtxtbox1[campo::kOrden]->text(), QStringLiteral("710"));
    f->close();
}

// The supplier of a loaded, captured receipt: an unknown key is told on leaving once and refused
// at save with the same words; a known one is named, proposes its discounts and opens the import
// expenses of a foreign supplier, and is what the save stores.
TEST_P(VentanaGuardaEntrada, ElProveedorDeUnaEntradaCargadaSeRevisaAlSalirYAlGuardar)
{
    Orden(700, {{1, "A1", "10", "100"}});
    Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Descuento1 = 5, PRO_Descuento3 = 2.5 WHERE PRO_Clave = 102"));
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    NuevaConOrden(f, "700");
    ASSERT_TRUE(f->Guardar());
    f->rtxtbox1[campo::kFolio]->clear();
    QTest::keyClicks(f->rtxtbox1[campo::kFolio], QStringLiteral("1"));
    f->SaleFolio();
    controles::sText* proveedor = f->rtxtbox1[campo::kProveedor];
    controles::sText* referencia = f->rtxtbox1[campo::kReferencia];
    ASSERT_TRUE(proveedor->isEnabled());
    ASSERT_EQ(f->lblProveedor->text(), QStringLiteral("ACEROS DEL NORTE"));
    const auto guardado = [&] { return Valor(QStringLiteral("SELECT PRO_Clave FROM INV_CuerpoEntradaCompra")).toInt(); };
    const auto sale = [&](const QString& texto) {
        proveedor->setFocus();
        proveedor->selectAll();
        QTest::keyClicks(proveedor, texto);
        QTest::keyClick(proveedor, Qt::Key_Tab);
        QApplication::processEvents();
    };

    dialogos.Limpia();
    sale(QStringLiteral("999"));
    EXPECT_EQ(dialogos.Textos(), QStringList{entradas::textos::kClaveProveedor});
    EXPECT_TRUE(proveedor->hasFocus());
    EXPECT_EQ(f->lblProveedor->text(), entradas::textos::kNoExiste);
    // Leaving again lets the user go; the save names the field and writes nothing.
    referencia->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogos.Textos().size(), 1);
    dialogos.Limpia();
    EXPECT_FALSE(f->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{entradas::textos::kClaveProveedor});
    EXPECT_TRUE(proveedor->hasFocus());
    EXPECT_EQ(guardado(), 101);

    dialogos.Limpia();
    sale(QStringLiteral("102"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->lblProveedor->text(), QStringLiteral("IMPORTADORA SUR"));
    const struct {
        int campo;
        bool habilitado;
        Moneda descuento;
    } descuentos[] = {{14, true, Moneda::DeDoble(5)},    {15, false, Moneda()}, {16, true, Moneda::DeDoble(2.5)},
                      {17, false, Moneda()},             {18, false, Moneda()}, {19, false, Moneda()}};
    for (const auto& d : descuentos) {
        SCOPED_TRACE(d.campo);
        EXPECT_EQ(f->rtxtbox1[size_t(d.campo)]->isEnabled(), d.habilitado);
        EXPECT_EQ(f->rtxtbox1[size_t(d.campo)]->text(), d.habilitado ? TextoCeldaNumero(d.descuento) : QString());
    }
    for (int i = 10; i <= 13; ++i) EXPECT_TRUE(f->rtxtbox1[size_t(i)]->isEnabled()) << i;
    ASSERT_TRUE(f->Guardar()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(guardado(), 102);

    // Back to the national supplier: its expense fields close and no discount is left proposed.
    sale(QStringLiteral("101"));
    for (int i = 10; i <= 13; ++i) EXPECT_FALSE(f->rtxtbox1[size_t(i)]->isEnabled()) << i;
    for (int k = 14; k <= 19; ++k) EXPECT_TRUE(f->rtxtbox1[size_t(k)]->text().isEmpty()) << k;
    f->close();
}

// Types a row of the invoice panel cell by cell, as the user does.
void TecleaFactura(catalogos::RejillaDatos& d, int fila, const QStringList& celdas)
{
    d.PonCursor(fila, 0);
    for (const QString& texto : celdas) {
        for (QChar c : texto) d.Teclea(c);
        d.PasoAdelante();
    }
}

TEST_P(VentanaGuardaEntrada, PanelDeFacturas)
{
    Parametros().PAR_CapturaFacturas = true;
    Orden(704, {{1, "A1", "10"}});  // 1,000.00 and 160.00 of tax
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    f->show();
    NuevaConOrden(f, "704");
    f->MuestraFacturas();
    EXPECT_TRUE(f->fraFacturas->isVisible());
    catalogos::RejillaDatos& d = f->RejillaFacturasDatos();
    TecleaFactura(d, 0, {QStringLiteral("F-1"), QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"),
                         QStringLiteral("16"), QStringLiteral("1000.00"), QStringLiteral("7")});
    EXPECT_EQ(f->lblTotalFac->text(), QStringLiteral("1,000.00"));
    // The fiscal folio is not typed into.
    d.PonCursor(0, colfac::kUuid);
    d.Teclea(QLatin1Char('X'));
    EXPECT_EQ(d.Celda(0, colfac::kUuid), QString());
    EXPECT_FALSE(d.Editando());
    // 1,000.00 against a receipt of 1,160.00: refused, the panel shown again, the changes kept.
    f->fraFacturas->hide();
    f->Guardar();
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kTotalesFacturas), 1);
    EXPECT_TRUE(f->fraFacturas->isVisible());
    EXPECT_TRUE(f->Cambiado());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
    f->grab().save(QStringLiteral("/tmp/issue62-facturas.png"));
    d.PonCursor(0, colfac::kTotal);
    d.Tecla(catalogos::tecla::kF2);
    for (int i = 0; i < 7; ++i) d.Tecla(catalogos::tecla::kRetroceso);
    for (QChar c : QStringLiteral("1160")) d.Teclea(c);
    d.PasoAdelante();
    f->Guardar();
    EXPECT_FALSE(f->Cambiado());
    EXPECT_EQ(Filas(QStringLiteral("SELECT CXP_Folio, CXP_Factura, CXP_ClaveDirectorio FROM CXP_DetalleFacturas")),
              QStringList{QStringLiteral("1|F-1|7")});
    f->close();
}

TEST_P(VentanaGuardaEntrada, RenglonQueNoCabeSeNombraAlCopiarYAlGuardar)
{
    // The order's second line: its pending quantity times its price does not fit its column. It is
    // named when the order is copied (its amount is not shown as 0.00), and again by Save, which
    // writes nothing and keeps the changes.
    Orden(705, {{1, "B2", "10", "100"}, {2, "A1", "99999999999", "10000", "0", "0", "0", "1000"}});
    EntradaXCompra* f = Abre();
    ASSERT_TRUE(f);
    dialogos.Limpia();
    NuevaConOrden(f, "705");
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::RenglonExcede(2)), 1);
    EXPECT_EQ(f->Rejilla().Celda(1, col::kImporte), QString());
    f->Guardar();
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::RenglonExcede(2)), 2);
    EXPECT_TRUE(f->Cambiado());
    EXPECT_TRUE(f->MensajeALTA->isVisibleTo(f));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra")).toInt(), 0);
    EXPECT_EQ(LineaOrden(705, 1), QStringLiteral("0|0"));
    f->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanaGuardaEntrada);

}  // namespace
}  // namespace provexa::pruebas
