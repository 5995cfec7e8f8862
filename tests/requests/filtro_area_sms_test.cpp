// The area fields as every filter window has them: what a direction with and without
// sub-directions opens and where the focus goes, where the department's look-up points and
// whether entering it without a direction sends the user back, and which fields close the
// window with Esc.

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/base_solicitudes.h"
#include "requests/colas_solicitudes.h"
#include "requests/forms/filtro_area_sms.h"
#include "requests/forms/formas_solicitudes.h"

namespace provexa::pruebas {
namespace {

class FiltroAreaSMSVentanas : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        RegistraFormasSolicitudes();
        PreparaAreasSMS();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiberaAreasSMS();
        PruebaSolicitudes::TearDown();
    }

    // The window opened by its name, shown, and its area filter.
    solicitudes::FiltroAreaSMS* AbreFiltroAreaSMS(const char* nombre, QPointer<QWidget>& ventana)
    {
        ventana = AbreForma(QString::fromLatin1(nombre));
        if (!ventana) return nullptr;
        ventana->show();
        ventana->activateWindow();
        if (!QTest::qWaitForWindowActive(ventana)) return nullptr;
        return ventana->findChild<solicitudes::FiltroAreaSMS*>();
    }
    // Types a key into a field and accepts it as leaving the field does.
    static bool TecleaClaveAreaSMS(controles::sText* campo, const QString& clave)
    {
        campo->setFocus();
        campo->selectAll();
        if (clave.isEmpty()) QTest::keyClick(campo, Qt::Key_Delete);
        else QTest::keyClicks(campo, clave);
        return campo->AceptaCambio();
    }
};

// What a direction does to the other fields, window by window. `foco` is the field that holds
// the focus afterwards; `caja5` whether the status box of the sub-directions shows (-1: the
// window has none).
struct CasoDireccionAreaSMS {
    const char* ventana;
    const char* direccion;
    bool subAbierta;
    bool depaAbierto;
    const char* foco;
    bool direccionQueda;
    int caja5;
};

}  // namespace

TEST_P(FiltroAreaSMSVentanas, LaDireccionAbreLosCamposSegunSusSubdirecciones)
{
    const CasoDireccionAreaSMS casos[] = {
        {"SolicAutSubDIRECCION", "3", true, true, "txtClaveSubDire", true, -1},
        {"SolicAutSubDIRECCION", "5", false, false, "txtClaveDire", false, -1},
        {"SolicAutDIRECCION", "3", true, true, "txtClaveDepa", true, 1},
        {"SolicAutDIRECCION", "5", false, true, "txtClaveDepa", true, 0},
        {"SolicAutCOMPRASSub", "3", true, true, "txtClaveSubDire", true, 1},
        {"SolicAutCOMPRASSub", "5", false, true, "txtClaveDepa", true, 0},
        {"frmListadoSMS", "3", true, true, "txtClaveSubDire", true, -1},
        {"frmListadoSMS", "5", false, true, "txtClaveDepa", true, -1},
        {"frmGenerarConcentradoSol", "3", true, true, "txtClaveSubDire", true, -1},
        {"frmGenerarConcentradoSol", "5", false, true, "txtClaveDepa", true, -1},
        {"SImpGestiones", "3", true, true, "txtClaveSubDire", true, 1},
        {"SImpGestiones", "5", false, true, "txtClaveDepa", true, 0},
        // The timing report's direction only points the sub-direction look-up at itself.
        {"SImpTiemposG", "3", true, false, "txtClaveDire", true, -1},
        {"SImpTiemposG", "5", true, false, "txtClaveDire", true, -1},
    };
    for (const CasoDireccionAreaSMS& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.direccion);
        dialogos.Limpia();
        QPointer<QWidget> ventana;
        solicitudes::FiltroAreaSMS* area = AbreFiltroAreaSMS(c.ventana, ventana);
        ASSERT_TRUE(area);
        TecleaClaveAreaSMS(area->txtClaveDire, QString::fromLatin1(c.direccion));
        EXPECT_EQ(area->txtClaveSubDire->isEnabled(), c.subAbierta);
        EXPECT_EQ(area->txtClaveDepa->isEnabled(), c.depaAbierto);
        ASSERT_TRUE(ventana->focusWidget());
        EXPECT_EQ(ventana->focusWidget()->objectName(), QString::fromLatin1(c.foco));
        if (c.direccionQueda) {
            EXPECT_EQ(area->Direccion(), QString::fromLatin1(c.direccion).toInt());
            EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        } else {
            // The sub-direction queue needs a sub-direction: the direction is refused.
            EXPECT_EQ(area->Direccion(), 0);
            EXPECT_TRUE(area->lblNomTitDire->Caption().isEmpty());
            ASSERT_EQ(dialogos.mostrados.size(), 1u);
            EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::colas::kSinSubdirecciones);
        }
        // The sub-direction look-up is restricted to the direction when the field is open.
        if (c.subAbierta)
            EXPECT_EQ(area->txtClaveSubDire->CatRestriccion(), QStringLiteral("SDD_ClaveDire = %1").arg(c.direccion));
        else
            EXPECT_TRUE(area->txtClaveSubDire->CatRestriccion().isEmpty());
        auto* caja5 = ventana->findChild<controles::sCheck*>(QStringLiteral("Check2(5)"));
        if (c.caja5 >= 0) {
            ASSERT_TRUE(caja5);
            EXPECT_EQ(!caja5->isHidden(), c.caja5 == 1);
        }
        ventana->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Entering the department points its look-up at the direction's departments; with no direction
// some windows send the user back to the direction, the others leave the department as it was.
TEST_P(FiltroAreaSMSVentanas, ElDepartamentoSigueALaDireccionOLaPide)
{
    const std::pair<const char*, bool> casos[] = {
        {"SolicAutSubDIRECCION", false}, {"SolicAutDIRECCION", true}, {"SolicAutCOMPRASSub", false},
        {"frmListadoSMS", true},         {"frmGenerarConcentradoSol", true}, {"SImpGestiones", false},
    };
    for (const auto& [nombre, pideDireccion] : casos) {
        SCOPED_TRACE(nombre);
        QPointer<QWidget> ventana;
        solicitudes::FiltroAreaSMS* area = AbreFiltroAreaSMS(nombre, ventana);
        ASSERT_TRUE(area);
        // Direction 3 and its sub-direction 1 open the department.
        TecleaClaveAreaSMS(area->txtClaveDire, QStringLiteral("3"));
        if (!area->txtClaveDepa->isEnabled()) { ASSERT_TRUE(TecleaClaveAreaSMS(area->txtClaveSubDire, QStringLiteral("1"))); }
        ASSERT_TRUE(area->txtClaveDepa->isEnabled());
        area->txtClaveDepa->setFocus();
        EXPECT_EQ(area->txtClaveDepa->CatRestriccion(), QStringLiteral("DYD_ClaveDire = 3 AND DYD_ClaveDEPA <> 0"));
        // The direction emptied, the department entered again.
        ASSERT_TRUE(TecleaClaveAreaSMS(area->txtClaveDire, QString()));
        ASSERT_EQ(area->Direccion(), 0);
        area->txtClaveDepa->setFocus();
        EXPECT_EQ(ventana->focusWidget(), pideDireccion ? static_cast<QWidget*>(area->txtClaveDire) : area->txtClaveDepa);
        EXPECT_EQ(area->txtClaveDepa->CatRestriccion(), QStringLiteral("DYD_ClaveDire = 3 AND DYD_ClaveDEPA <> 0"));
        ventana->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(FiltroAreaSMSVentanas, EscEnLaDireccionOLaSubdireccionCierraDondeCierra)
{
    // Window, whether Esc closes it from the direction, and from the sub-direction.
    const std::tuple<const char*, bool, bool> casos[] = {
        {"SolicAutSubDIRECCION", true, true}, {"SolicAutDIRECCION", true, true},      {"SolicAutCOMPRASSub", true, true},
        {"frmListadoSMS", true, true},        {"frmGenerarConcentradoSol", true, true}, {"SImpGestiones", true, false},
        {"SImpTiemposG", false, false},
    };
    for (const auto& [nombre, direccion, subdireccion] : casos) {
        for (const bool enDireccion : {true, false}) {
            SCOPED_TRACE(std::string(nombre) + (enDireccion ? " direccion" : " subdireccion"));
            QPointer<QWidget> ventana;
            solicitudes::FiltroAreaSMS* area = AbreFiltroAreaSMS(nombre, ventana);
            ASSERT_TRUE(area);
            if (!enDireccion) TecleaClaveAreaSMS(area->txtClaveDire, QStringLiteral("3"));
            controles::sText* campo = enDireccion ? area->txtClaveDire : area->txtClaveSubDire;
            ASSERT_TRUE(campo->isEnabled());
            campo->setFocus();
            QTest::keyClick(campo, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const bool cierra = enDireccion ? direccion : subdireccion;
            EXPECT_EQ(!ventana || !ventana->isVisible(), cierra);
            if (ventana) ventana->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A window closed while one of its filter boxes has the focus: the box loses it while its
// window is taken apart, and the boxes gone before it are not touched (a sanitizer build
// reports the freed memory otherwise).
TEST_P(FiltroAreaSMSVentanas, UnaVentanaCerradaConElFocoEnUnaCasillaNoTocaLasYaDestruidas)
{
    for (const char* nombre : {"SImpGestiones", "SolicAutDIRECCION", "frmGenerarConcentradoSol"}) {
        SCOPED_TRACE(nombre);
        QPointer<QWidget> ventana;
        ASSERT_TRUE(AbreFiltroAreaSMS(nombre, ventana));
        const QList<controles::sCheck*> casillas = ventana->findChildren<controles::sCheck*>();
        ASSERT_GE(casillas.size(), 2);
        // The last box made is destroyed after the others.
        controles::sCheck* ultima = casillas.last();
        ultima->setVisible(true);
        ultima->setEnabled(true);
        ultima->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(ultima->hasFocus());
        delete ventana.data();
        QCoreApplication::processEvents();
        EXPECT_FALSE(ventana);
    }
}

PROVEXA_INSTANCIA_MOTORES(FiltroAreaSMSVentanas);

}  // namespace provexa::pruebas
