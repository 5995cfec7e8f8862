// The request-for-quotation window on screen: the purchasing queue's attend opens it with the
// request, another attend reloads it with the other request, and a generation from the window
// with three suppliers stores, prints and writes the workbooks (its picture is written to /tmp
// for review).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/programa/carpeta.h"
#include "purchasing/base_cotizacion.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/modelo_lineas_cotizacion.h"
#include "purchasing/forms/sgensolcot.h"
#include "requests/forms/colas_autorizacion.h"
#include "requests/forms/formas_solicitudes.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

class VentanaCotizacion : public PruebaCotizacion {
protected:
    void SetUp() override
    {
        PruebaCotizacion::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        RegistraFormasSolicitudes();
        RegistraFormasCompras();
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80"));
        ado.EstableceConexion(con);
        Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 3},
                                                     {QStringLiteral("SDD_ClaveSubDire"), 1},
                                                     {QStringLiteral("SDD_NombreSD"), QStringLiteral("Bacheo Norte")}});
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
        PruebaCotizacion::TearDown();
    }
    // The request as the purchasing queue lists it: authorised today.
    void EnCola(int folio)
    {
        const QDate hoy = QDate::currentDate();
        con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FechaElab = ?, SMSC_FechaSituac = ?, "
                                          "SMSC_HoraSituac = ?, SDD_ClaveSubDire = 1, SMSC_Tipo2SolMA = 2 "
                                          "WHERE SMSC_Consecutivo = ?"),
                           {QDateTime(hoy.addDays(-2), QTime(0, 0)), QDateTime(hoy, QTime(0, 0)),
                            QDateTime(hoy, QTime(9, folio)), folio});
    }
    static SGenSolCOT* Ventana() { return qobject_cast<SGenSolCOT*>(FormaPorNombre(QStringLiteral("SGenSolCOT"))); }
    // The row of the queue that shows the request.
    static int Renglon(const solicitudes::ColaAutorizacion& cola, int folio)
    {
        for (size_t i = 0; i < cola.Filas().size(); ++i)
            if (cola.Filas()[i].folio == folio) return int(i) + 1;
        return 0;
    }
};

}  // namespace

TEST_P(VentanaCotizacion, LaColaAtiendeYOtraAtencionRecarga)
{
    Pedido(11, 58, 2, 2);
    EnCola(10);
    EnCola(11);
    QPointer<solicitudes::SolicAutCOMPRASSub> cola = new solicitudes::SolicAutCOMPRASSub;
    cola->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(cola->btnPROCESAR, Qt::LeftButton);
    ASSERT_GT(Renglon(*cola, 10), 0) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    ASSERT_GT(Renglon(*cola, 11), 0);

    cola->SeleccionaRenglon(Renglon(*cola, 10));
    cola->AbreRenglonActual();
    QPointer<SGenSolCOT> f = Ventana();
    ASSERT_TRUE(f) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(f->Solicitud());
    EXPECT_EQ(f->Solicitud()->folio, 10);
    EXPECT_EQ(f->txtConsecutivo->Text().toInt(), 10);
    EXPECT_EQ(f->lblConsecCOMPRAS->Caption(), QStringLiteral("57"));
    EXPECT_EQ(f->txtGRUPO->Text().toInt(), 1);
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_FALSE(f->txtConsecutivo->isEnabled());
    EXPECT_EQ(f->FG->model()->rowCount(), 3);

    // The same request handed in again keeps what was edited; another one is loaded.
    f->FG->model()->setData(f->FG->model()->index(1, columna_cotizacion::kMarca), Qt::Unchecked, Qt::CheckStateRole);
    cola->AbreRenglonActual();
    EXPECT_EQ(Ventana(), f.data());
    EXPECT_EQ(f->Modelo().Lineas().Linea(1).marca, marca_cotizar::kQuitada);
    cola->SeleccionaRenglon(Renglon(*cola, 11));
    cola->AbreRenglonActual();
    EXPECT_EQ(Ventana(), f.data());
    ASSERT_TRUE(f->Solicitud());
    EXPECT_EQ(f->Solicitud()->folio, 11);
    EXPECT_EQ(f->lblConsecCOMPRAS->Caption(), QStringLiteral("58"));
    EXPECT_TRUE(f->Option1[2]->isChecked());
    EXPECT_EQ(f->Modelo().Lineas().Linea(1).marca, marca_cotizar::kCargada);
}

TEST_P(VentanaCotizacion, TresProveedoresGeneranGuardanImprimenYEscribenLibros)
{
    QPointer<SGenSolCOT> f = qobject_cast<SGenSolCOT*>(AbreForma(QStringLiteral("SGenSolCOT")));
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f);
    f->activateWindow();
    QList<QUrl> abiertos;
    f->abreArchivo = [&](const QUrl& u) { abiertos << u; };
    ContextoApertura c;
    c.solicitudCotizacion = 10;
    static_cast<FormaConContexto*>(f.data())->AplicaDespuesDeMostrar(c);
    ASSERT_TRUE(f->Solicitud());
    QCoreApplication::processEvents();

    // Three suppliers, each confirmed with Enter; the fourth left empty opens the grid.
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(f->txtProveedor[size_t(k)]->isEnabled()) << k << " " << f->lblNombreProveedor[1]->Caption().toStdString() << " " << dialogos.Textos().join(QStringLiteral(" | ")).toStdString() << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        f->txtProveedor[size_t(k)]->setFocus();
        QTest::keyClicks(f->txtProveedor[size_t(k)], QString::number(k));
        QTest::keyClick(f->txtProveedor[size_t(k)], Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f->lblNombreProveedor[3]->Caption(), QStringLiteral("Ferretería Ruiz"));
    ASSERT_TRUE(f->txtProveedor[4]->isEnabled());
    QTest::keyClick(f->txtProveedor[4], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->FG->isEnabled());
    EXPECT_FALSE(f->txtProveedor[5]->isEnabled());
    // The request's lines come ticked with their quantities: the generation is ready at once.
    EXPECT_TRUE(f->btnGENERAR->isEnabled());

    // Line 2 cleared still leaves lines to quote; every line cleared disables the generation, and
    // its button tells why.
    auto* m = f->FG->model();
    namespace col = columna_cotizacion;
    m->setData(m->index(1, col::kMarca), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(f->btnGENERAR->isEnabled());
    m->setData(m->index(0, col::kMarca), Qt::Unchecked, Qt::CheckStateRole);
    m->setData(m->index(2, col::kMarca), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(f->btnGENERAR->isEnabled());
    EXPECT_EQ(f->btnGENERAR->toolTip(), compras::textos::cotizacion::kSeleccioneProducto);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::cotizacion::kSeleccioneProducto});
    dialogos.Limpia();
    // Enter along the last line past its brand, generation not allowed: the cursor goes to a
    // blank row, where nothing is typed.
    f->FG->setCurrentIndex(m->index(2, col::kMarca));
    for (int i = 0; i < 4; ++i) QTest::keyClick(f->FG, Qt::Key_Return);
    EXPECT_FALSE(f->btnGENERAR->isEnabled());
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(f->FG->currentIndex(), m->index(3, col::kMarca));
    EXPECT_FALSE(m->flags(m->index(3, col::kMarcaProducto)) & Qt::ItemIsEditable);
    QTest::keyClick(f->FG, Qt::Key_Space);
    EXPECT_EQ(f->FG->currentIndex(), m->index(2, col::kMarca));
    EXPECT_EQ(m->rowCount(), 4);
    // Lines 1 and 3 ticked again enable it; a brand confirmed with Enter on the last line, and
    // the same Enter past the last brand, offer "Modificar" and go to the generate button.
    m->setData(m->index(0, col::kMarca), Qt::Checked, Qt::CheckStateRole);
    m->setData(m->index(2, col::kMarca), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(f->btnGENERAR->isEnabled());
    EXPECT_TRUE(f->btnGENERAR->toolTip().isEmpty());
    f->FG->setCurrentIndex(m->index(2, col::kMarcaProducto));
    f->FG->edit(m->index(2, col::kMarcaProducto));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Acme"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(f->btnGENERAR->isEnabled()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(f->btnMODIFICAR->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->btnGENERAR);
    QTest::mouseClick(f->btnMODIFICAR, Qt::LeftButton);
    EXPECT_EQ(f->FG->currentIndex(), m->index(2, col::kMarca));
    EXPECT_FALSE(f->btnMODIFICAR->isEnabled());
    f->chkExcel->setValue(true);
    f->resize(1050, 560);
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/sgensolcot.png"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cotizaciones.pdf"));
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    dialogos.respuestas = {Respuesta::Si};
    dialogos.textos = {QStringLiteral("Entrega inmediata")};
    QTest::mouseClick(f->btnGENERAR, Qt::LeftButton);
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTC")), 3);
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTD")), 6);
    EXPECT_EQ(Marcas(), QStringLiteral("*_*"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(gImpresora.UltimoDocumento().paginas.size(), 3u);
    ASSERT_EQ(abiertos.size(), 3);
    EXPECT_TRUE(abiertos[2].toLocalFile().endsWith(QStringLiteral("Solicitudes de Cotizacion/Cotizacion No. 57-1-3.xlsx")));
    EXPECT_FALSE(f->btnGENERAR->isEnabled());
    // What was stored and written is told in the status line.
    ASSERT_FALSE(dialogos.avisos.isEmpty());
    const QString aviso = dialogos.avisos.last();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Se guardaron 3 solicitud(es) de cotización de la solicitud 57, grupo 1: "
                                                "57-1-1 a 57-1-3; archivos de Excel: ")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("Cotizacion No. 57-1-3.xlsx."))) << aviso.toStdString();
    gImpresora.EstableceDestino(nullptr);
}

TEST_P(VentanaCotizacion, MientrasSeBuscaUnProveedorLaSalidaDeOtroCampoSeIgnoraUnaVez)
{
    QPointer<SGenSolCOT> f = qobject_cast<SGenSolCOT*>(AbreForma(QStringLiteral("SGenSolCOT")));
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f);
    ContextoApertura c;
    c.solicitudCotizacion = 10;
    static_cast<FormaConContexto*>(f.data())->AplicaDespuesDeMostrar(c);
    ASSERT_TRUE(f->Solicitud());
    QCoreApplication::processEvents();
    for (int k = 1; k <= 2; ++k) {
        f->txtProveedor[size_t(k)]->setFocus();
        QTest::keyClicks(f->txtProveedor[size_t(k)], QString::number(k));
        QTest::keyClick(f->txtProveedor[size_t(k)], Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(f->txtProveedor[3]->isEnabled());
    // A search opened from field 3 is pending when field 2, emptied, is left: that leave is
    // ignored, and field 3 stays; the next one empties and disables the fields after it.
    emit f->txtProveedor[3]->AntesCatalogo();
    f->txtProveedor[2]->setText(QString());
    emit f->txtProveedor[2]->LostFocus();
    EXPECT_TRUE(f->txtProveedor[3]->isEnabled());
    emit f->txtProveedor[2]->LostFocus();
    EXPECT_FALSE(f->txtProveedor[3]->isEnabled());
    EXPECT_TRUE(f->FG->isEnabled());
}

PROVEXA_INSTANCIA_MOTORES(VentanaCotizacion);

// Suppliers typed with Tab, the focus left on the next empty field: the generation is ready at
// once, without going through the grid.
TEST_P(VentanaCotizacion, ProveedoresConTabDejanListaLaGeneracion)
{
    QPointer<SGenSolCOT> f = qobject_cast<SGenSolCOT*>(AbreForma(QStringLiteral("SGenSolCOT")));
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f);
    f->activateWindow();
    ContextoApertura c;
    c.solicitudCotizacion = 10;
    static_cast<FormaConContexto*>(f.data())->AplicaDespuesDeMostrar(c);
    ASSERT_TRUE(f->Solicitud());
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->btnGENERAR->isEnabled());
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(QApplication::focusWidget(), f->txtProveedor[size_t(k)]) << k;
        QTest::keyClicks(f->txtProveedor[size_t(k)], QString::number(k));
        QTest::keyClick(f->txtProveedor[size_t(k)], Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->btnGENERAR->isEnabled()) << k;
    }
    EXPECT_EQ(QApplication::focusWidget(), f->txtProveedor[3]);
    EXPECT_FALSE(f->lblNombreProveedor[2]->Caption().isEmpty());
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}
