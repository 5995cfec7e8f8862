// The warehouse request window: a new request under its mark with folio 1, lines typed into the
// request form's grid, the save with its print question, and the stored request loaded again.

#include <QApplication>
#include <QPointer>
#include <QRadioButton>

#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/base_solicitudes.h"
#include "requests/forms/solalmacen.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {

namespace {

class VentanaSolAlmacen : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX 999");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        for (const auto& [codigo, descripcion] : {std::pair{"PAP 016", "Engrapadora"}, std::pair{"PAP 001", "Papel bond"}})
            Inserta(QStringLiteral("GEN_Producto"),
                    {{QStringLiteral("PRD_Codigo"), QString::fromLatin1(codigo)},
                     {QStringLiteral("PRD_Descripcion"), QString::fromLatin1(descripcion)},
                     {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1},
                     {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                     {QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TIM_Clave"), 1},
                     {QStringLiteral("PRD_EsProducto"), 1}});
        Ejecuta(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA' WHERE UNI_Clave = 1"));
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 1}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén general")}});
        Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 5},
                                                          {QStringLiteral("TOD_Descripcion"), QStringLiteral("Oficinas")},
                                                          {QStringLiteral("TOD_Direccion"), 0}});
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        PruebaSolicitudes::TearDown();
    }
    static void TecleaClaveAlmacen(controles::sText* campo, const QVariant& valor)
    {
        campo->setText(valor);
        emit campo->Modificado();
    }
    // Types a code and its quantity on a row, as the user does.
    static void TecleaRenglonAlmacen(solicitudes::SolAlmacen& f, int fila, const QString& codigo, const QString& cantidad)
    {
        const auto& d = f.Renglones().lineas.disposicion;
        auto* m = f.FG->Modelo();
        m->setData(m->index(fila - 1, 0), codigo);
        m->setData(m->index(fila - 1, d.Columna(solicitudes::RolColumna::Cantidad)), cantidad);
    }
};

TEST_P(VentanaSolAlmacen, SeCapturaSeGuardaYSeVuelveACargar)
{
    QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6")).toInt(), 1);
    EXPECT_FALSE(f->BtnBarra1->upGUARDAR());  // only Salir until a line has its quantity

    TecleaClaveAlmacen(f->txtClaveDire, 3);
    TecleaClaveAlmacen(f->txtClaveDepa, 1);
    TecleaClaveAlmacen(f->TxtSolicitud[1], 1);
    TecleaClaveAlmacen(f->stxtCES, 5);
    EXPECT_EQ(f->lblNomTitDire->text(), QStringLiteral("Ing. Ruiz - Obras Públicas"));
    EXPECT_EQ(f->lblUsoEn->text(), QStringLiteral("Almacén general"));
    EXPECT_EQ(f->slblCES->text(), QStringLiteral("Oficinas"));
    EXPECT_TRUE(f->FG->isEnabled());
    TecleaRenglonAlmacen(*f, 1, QStringLiteral("PAP 016"), QStringLiteral("2"));
    TecleaRenglonAlmacen(*f, 2, QStringLiteral("PAP 001"), QStringLiteral("1.5"));
    EXPECT_EQ(f->Renglones().lineas.Fila(1).descripcion, QStringLiteral("Engrapadora"))
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->Renglones().lineas.Fila(1).codigo, QStringLiteral("PAP 016"));
    EXPECT_EQ(f->Renglones().lineas.Fila(1).unidad, QStringLiteral("PIEZA"));
    EXPECT_EQ(f->Renglones().lineas.RenglonesSMS, 2);
    EXPECT_TRUE(f->BtnBarra1->upGUARDAR());

    // Saved; the print question answered No; the next request is proposed.
    dialogos.respuestas = {Respuesta::No};
    ASSERT_TRUE(f->Grabar());
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kPreguntaImprimir), 1);
    EXPECT_EQ(Filas(QStringLiteral("INV_SolicitudAlmacenDet")), 2);
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->MensajeALTA->isVisible());

    f->BuscaFolio(1);
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("Arq. Soto - Bacheo"));
    EXPECT_EQ(f->Renglones().lineas.Fila(2).descripcion, QStringLiteral("Papel bond"));
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    EXPECT_TRUE(f->Option3[1]->isChecked());
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6")).toInt(), 0);
}

PROVEXA_INSTANCIA_MOTORES(VentanaSolAlmacen);

}  // namespace

}  // namespace provexa::pruebas
