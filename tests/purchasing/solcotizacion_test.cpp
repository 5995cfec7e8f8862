// The quotation capture window on screen: a quotation found by its three key fields, brand, days
// and price typed along the lines with Enter and Right, the question of Other over unsaved
// changes, and the payment terms chosen and confirmed before the save (its picture with the terms
// open is written to /tmp for review).

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "purchasing/base_captura.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/modelo_captura_cotizacion.h"
#include "purchasing/forms/solcotizacion.h"
#include "platform/printing/sesion_impresion.h"
#include "support/texto_pagina.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/boton_multi_estilo.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

class VentanaCaptura : public PruebaCaptura {
protected:
    void SetUp() override
    {
        PruebaCaptura::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gConexion = con;
        Parametros() = CParametros{};
        Parametros().PAR_DecimalesRedondeo = 2;
        RegistraFormasCompras();
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_TipoMONEDA|TIM_CLAVE,2|TIM_Descripcion,40"));
        ado.AgregaCatalogo(QStringLiteral("COM_FormaPago|PAG_FormaPago,2|PAG_Descripcion,40"));
        ado.EstableceConexion(con);
        Ejecuta(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Descripcion = 'PESOS' WHERE TIM_Clave = 1"));
    }
    void TearDown() override
    {
        dialogos.porOmision = Respuesta::No;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        gConexion = nullptr;
        PruebaCaptura::TearDown();
    }
    // Types a value into a field and confirms it with Enter.
    static void Teclea(controles::sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The window with quotation 57-1-1 loaded through its key fields.
    QPointer<SolCotizacion> Abre()
    {
        QPointer<SolCotizacion> f = qobject_cast<SolCotizacion*>(AbreForma(QStringLiteral("SolCotizacion")));
        EXPECT_TRUE(f);
        if (!f) return f;
        QApplication::setActiveWindow(f);
        Teclea(f->txtConsecutivo, QStringLiteral("57"));
        Teclea(f->txtGRUPO, QStringLiteral("1"));
        Teclea(f->txtNumero, QStringLiteral("1"));
        return f;
    }
    // Types into the current cell: the first key opens its editor, which takes the rest.
    static void Escribe(SolCotizacion& f, const QString& texto)
    {
        QTest::keyClicks(f.FG, texto.left(1));
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    }
    QPair<int, int> Cursor(const SolCotizacion& f) { return {f.FG->currentIndex().row(), f.FG->currentIndex().column()}; }
    DialogosGuionados dialogos;
};

}  // namespace

TEST_P(VentanaCaptura, MarcaDiasYPrecioSiguenLaTablaDeTeclas)
{
    QPointer<SolCotizacion> f = Abre();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->Modelo().rowCount(), 3) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f->lblNombreProveedor->Caption().isEmpty());
    EXPECT_EQ(f->lblSolicitud->Caption(), QStringLiteral("10"));
    namespace c = columna_captura;
    EXPECT_EQ(Cursor(*f), qMakePair(0, c::kMarca));

    // A brand too short: the key is refused with its message and the cursor stays.
    QTest::keyClick(f->FG, Qt::Key_Return);
    EXPECT_EQ(dialogos.Cuenta(compras::textos::captura::kMarcaCelda), 1);
    EXPECT_EQ(Cursor(*f), qMakePair(0, c::kMarca));

    // Brand, days and price typed, each confirmed with Enter; the price goes on to the next line.
    Escribe(*f, QStringLiteral("Acme"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Cursor(*f), qMakePair(0, c::kTiempoEntrega));
    Escribe(*f, QStringLiteral("5x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Cursor(*f), qMakePair(0, c::kPrecio));
    Escribe(*f, QStringLiteral("10.33"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Cursor(*f), qMakePair(1, c::kMarca));
    const LineaCapturada& l = f->Modelo().Lineas()[0];
    EXPECT_EQ(l.marca, QStringLiteral("Acme"));
    EXPECT_EQ(l.tiempoEntrega, 5) << "letters are not typed into the days";
    EXPECT_EQ(l.precio, M("10.33"));
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("51.65"));
    EXPECT_TRUE(f->Cambiado());
    // Left from the unit goes back to the price of the line above.
    f->FG->setCurrentIndex(f->FG->model()->index(1, c::kUnidad));
    QTest::keyClick(f->FG, Qt::Key_Left);
    EXPECT_EQ(Cursor(*f), qMakePair(0, c::kPrecio));
    QTest::keyClick(f->FG, Qt::Key_Right);
    EXPECT_EQ(Cursor(*f), qMakePair(1, c::kMarca));
    // Tab and Shift+Tab move between the cells the same way.
    f->FG->setCurrentIndex(f->FG->model()->index(1, c::kUnidad));
    QTest::keyClick(f->FG, Qt::Key_Backtab);
    EXPECT_EQ(Cursor(*f), qMakePair(0, c::kPrecio));
    QTest::keyClick(f->FG, Qt::Key_Tab);
    EXPECT_EQ(Cursor(*f), qMakePair(1, c::kMarca));
    EXPECT_TRUE(f->FG->hasFocus() || f->FG->isAncestorOf(QApplication::focusWidget()));
}

TEST_P(VentanaCaptura, LosTotalesQueNoCabenEnElTipoSeMuestranEnBlancoYSeAvisaUnaVez)
{
    // Three lines of 10 x 90,000,000,000,000 pass the money type: the totals showed a figure
    // short of a line; now they are blank, told once, and no advance is worked on them.
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTD SET SCOC_Cantidad = 10, SCOC_PrecioUNITARIO = 90000000000000 "
                           "WHERE SMSC_ConsecCOM = 57 AND SCOC_Grupo = 1 AND SCOC_Numero = 1"));
    QPointer<SolCotizacion> f = Abre();
    ASSERT_TRUE(f);
    ASSERT_GE(f->FG->model()->rowCount(), 2);
    for (const controles::sLabel* l : {f->lblSubTOTAL, f->lblImpuesto, f->lblTOTAL})
        EXPECT_TRUE(l->Caption().isEmpty()) << l->objectName().toStdString() << ": " << l->Caption().toStdString();
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
    // Each line shows its own amount, whole.
    EXPECT_EQ(f->FG->model()->index(0, columna_captura::kImporte).data().toString(), QStringLiteral("900,000,000,000,000."));
    f->resize(1000, 680);
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/solcotizacion_excedida.png"));
}

TEST_P(VentanaCaptura, OtroPreguntaPorLosCambiosYGuardaConLosTerminos)
{
    QPointer<SolCotizacion> f = Abre();
    ASSERT_TRUE(f);
    f->FG->model()->setData(f->FG->model()->index(0, columna_captura::kPrecio), QStringLiteral("10"), Qt::EditRole);
    ASSERT_TRUE(f->Cambiado());
    auto* otro = f->BtnBarra1->Boton(ui::BotonBarra::Otro);
    ASSERT_TRUE(otro->isEnabled());

    // Yes with the data incomplete: the check refuses and the window stays on the quotation.
    dialogos.respuestas = {Respuesta::Si};
    QTest::mouseClick(otro, Qt::LeftButton);
    EXPECT_EQ(dialogos.Cuenta(compras::textos::captura::kGuardarCambios), 1);
    EXPECT_TRUE(dialogos.Textos().join(QStringLiteral("|")).contains(QStringLiteral("Debe de especificar la MARCA para el producto ")))
        << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->txtNumero->Text().toInt(), 1);

    // Everything captured, the terms chosen in the frame: an advance of 30 % with the balance on
    // credit of 30 days.
    for (int i = 0; i < 3; ++i)
        f->FG->model()->setData(f->FG->model()->index(i, columna_captura::kMarca), QStringLiteral("Acme"), Qt::EditRole);
    Teclea(f->txtDatos[0], QStringLiteral("Luis Perez"));
    Teclea(f->txtDatos[1], QStringLiteral("1"));
    Teclea(f->txtDatos[4], QStringLiteral("10/12/2026"));
    Teclea(f->txtDatos[5], QStringLiteral("11:45"));
    QTest::mouseClick(f->btnFormaPago, Qt::LeftButton);
    ASSERT_TRUE(f->fraFormaPago->isVisible()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    Teclea(f->txtFormaPago[0], QStringLiteral("5"));
    EXPECT_TRUE(f->txtPorc->isEnabled());
    EXPECT_TRUE(f->fraSaldoRestante->isEnabled());
    QTest::mouseClick(f->btnFormaPagoOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.Cuenta(compras::textos::terminos::kPorcentaje), 1);
    Teclea(f->txtPorc, QStringLiteral("30"));
    Teclea(f->txtFormaPago[1], QStringLiteral("2"));
    Teclea(f->txtDias[1], QStringLiteral("30"));
    Teclea(f->txtMonedaFormaPago, QStringLiteral("1"));
    f->resize(1000, 680);
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/solcotizacion.png"));
    QTest::mouseClick(f->btnFormaPagoOK, Qt::LeftButton);
    EXPECT_FALSE(f->fraFormaPago->isVisible()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(f->TerminosDefinidos());

    dialogos.respuestas = {Respuesta::Si};
    QTest::mouseClick(otro, Qt::LeftButton);
    EXPECT_EQ(f->txtNumero->TextoSinFormato(), QString()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f->Cambiado());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT SCOC_Cotizo FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = 57 AND SCOC_Numero = 1"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(0)).trimmed(), QStringLiteral("Luis Perez"));
    const auto fp = con->Ejecuta(QStringLiteral("SELECT PAG_FormaPago, PAG_PorcAnticipo, PAG_DiasCredito FROM COM_FormaPagoCotizacion "
                                                "WHERE SMSC_ConsecCOM = 57 AND SCOC_Numero = 1 ORDER BY PAG_Consecutivo"));
    ASSERT_TRUE(fp && !fp->EOF_());
    EXPECT_EQ(NuloALargo(fp->Campo(0)), 5);
    EXPECT_DOUBLE_EQ(NuloADoble(fp->Campo(1)), 30);
    fp->MoveNext();
    ASSERT_FALSE(fp->EOF_());
    EXPECT_EQ(NuloALargo(fp->Campo(2)), 30);
}

TEST_P(VentanaCaptura, EscYLaBarraSobreElConsecutivoYLaAyudaDeCadaColumna)
{
    // A purchasing number that does not exist, typed and not yet accepted: a press on the
    // toolbar's Close is not held back by its check, and the window closes.
    QPointer<SolCotizacion> f = qobject_cast<SolCotizacion*>(AbreForma(QStringLiteral("SolCotizacion")));
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f);
    f->txtConsecutivo->setFocus();
    QTest::keyClicks(f->txtConsecutivo, QStringLiteral("999"));
    QTest::mouseClick(f->BtnBarra1->Boton(ui::BotonBarra::Cerrar), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f && f->isVisible());

    // Esc on an accepted purchasing number closes the window; on a refused one it stays.
    f = qobject_cast<SolCotizacion*>(AbreForma(QStringLiteral("SolCotizacion")));
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f);
    f->txtConsecutivo->setFocus();
    QTest::keyClicks(f->txtConsecutivo, QStringLiteral("999"));
    QTest::keyClick(f->txtConsecutivo, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    f->txtConsecutivo->selectAll();
    QTest::keyClicks(f->txtConsecutivo, QStringLiteral("57"));
    QTest::keyClick(f->txtConsecutivo, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());

    // The help line of each column while its cell is edited, cleared when the column changes.
    QString ayuda = QStringLiteral("-");
    controles::InstalaLineaAyuda([&](const QString& t) { ayuda = t; });
    f = Abre();
    ASSERT_TRUE(f);
    namespace c = columna_captura;
    const std::pair<int, const char*> casos[] = {{c::kMarca, "Nombre de la MARCA del producto"},
                                                 {c::kTiempoEntrega, "DIAS en que se surtirá el producto"},
                                                 {c::kPrecio, "PRECIO UNITARIO del producto"},
                                                 {c::kUnidad, "Unidad de medida del producto, ejemplo: PIEZA, METROS, SACOS, ETC."}};
    for (const auto& [columna, texto] : casos) {
        const QModelIndex i = f->FG->model()->index(0, columna);
        f->FG->setCurrentIndex(i);
        f->FG->setFocus();
        f->FG->edit(i);
        QCoreApplication::processEvents();
        EXPECT_EQ(ayuda, QString::fromUtf8(texto)) << columna;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        f->FG->setCurrentIndex(f->FG->model()->index(1, columna == c::kMarca ? c::kPrecio : c::kMarca));
        EXPECT_EQ(ayuda, QString()) << columna;
    }
    controles::InstalaLineaAyuda(nullptr);
}

PROVEXA_INSTANCIA_MOTORES(VentanaCaptura);

TEST_P(VentanaCaptura, ImprimirMuestraLoQueNoSeGuardo)
{
    QPointer<SolCotizacion> f = Abre();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
    Escribe(*f, QStringLiteral("Acme"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Escribe(*f, QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Escribe(*f, QStringLiteral("10.33"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Teclea(f->txtDatos[0], QStringLiteral("Luis Perez"));
    QTemporaryDir dir;
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("cotizacion.pdf"))));
    QTest::mouseClick(f->btnIMPRIMIR, Qt::LeftButton);
    gImpresora.EstableceDestino(nullptr);
    QStringList lineas;
    for (const auto& p : gImpresora.UltimoDocumento().paginas) lineas << impresion::TextoDePagina(p);
    const QString texto = lineas.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("10.3300"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Luis Perez")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ELABORO: Ana Ruiz")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cotización No.57-1-1")));
    EXPECT_TRUE(f->Cambiado()) << "printing saves nothing";
    // A new capture (the unsaved changes not kept) disables it.
    dialogos.porOmision = Respuesta::No;
    f->txtConsecutivo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
}
