// The release date of a purchase order saved from its window on a real display.
#include <QPointer>

#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "pantalla/soporte_pantalla.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/base_seguimiento.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/sfecha_liberacion_oc.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::pruebas::pantalla;
using namespace provexa::compras;

namespace {

// Fixture for saving a release date. The notices the window raises are collected in a list instead
// of being shown, so the test can compare their text.
class LiberacionEnPantalla : public PruebaSeguimiento {
protected:
    void SetUp() override
    {
        PruebaSeguimiento::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that call, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        RequierePantalla();
        Parametros() = CParametros{};
        // AbreForma finds the window by its registered name, so this must come before the test
        // body.
        RegistraFormasCompras();
        // The handler captures this fixture, so the previous one is kept and put back in TearDown
        // before the fixture is destroyed.
        anteriores_ = InstalaAvisos([this](const QString& t) { avisos << t; });
    }
    void TearDown() override
    {
        InstalaAvisos(anteriores_);
        Parametros() = CParametros{};
        PruebaSeguimiento::TearDown();
    }
    QStringList avisos;

private:
    std::function<void(const QString&)> anteriores_;
};

}  // namespace

// The folio typed and Tab load the order with today's date proposed; "Grabar" clicked saves the
// date the field shows, proposed or typed over it, and the order leaves the unreleased ones.
TEST_P(LiberacionEnPantalla, GrabarGuardaLaFechaQueMuestraLaVentana)
{
    const DialogosReales dialogos;
    struct Caso {
        const char* nombre;
        QString tecleada;  // empty: the proposed date is kept
        QDate esperada;
    };
    // Both passes use the same order with no reset between them: the second loads an order the
    // first has already released with today's date, and must overwrite it with 15/03/2026.
    for (const Caso& caso : {Caso{"propuesta", QString(), QDate::currentDate()},
                             Caso{"tecleada", QStringLiteral("15/03/2026"), QDate(2026, 3, 15)}}) {
        SCOPED_TRACE(caso.nombre);
        QPointer<SFechaLiberacionOC> f =
            qobject_cast<SFechaLiberacionOC*>(AbreForma(QStringLiteral("SFechaLiberacionOC")));
        ASSERT_TRUE(f);
        pantalla::Abre(f);
        ASSERT_EQ(Foco(), f->txtOrdenCompra);
        Escribe(QString::number(kOrden));
        Tab();
        // This is the button that saves, whatever its name; its being enabled shows that the folio
        // was accepted.
        ASSERT_TRUE(f->btnCANCELAR->isEnabled());
        EXPECT_EQ(f->txtFechaLiberacion->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        if (!caso.tecleada.isEmpty()) {
            Clic(f->txtFechaLiberacion);
            // Selecting everything first makes the typed date replace the proposed one instead of
            // being inserted into it.
            Pulsa(Qt::Key_A, Qt::ControlModifier);
            Escribe(caso.tecleada);
        }
        Captura(f, QStringLiteral("liberacion_%1_antes").arg(QString::fromLatin1(caso.nombre)));
        // Leaves only what the save itself says, since the comparison below demands exactly one
        // notice.
        avisos.clear();
        Clic(f->btnCANCELAR);
        Captura(f, QStringLiteral("liberacion_%1_despues").arg(QString::fromLatin1(caso.nombre)));

        EXPECT_EQ(avisos, QStringList{QStringLiteral("Orden de compra %1 liberada el %2: fecha grabada.")
                                          .arg(kOrden)
                                          .arg(caso.esperada.toString(QStringLiteral("dd/MM/yyyy")))});
        EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT ORDC_FechaLib FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
                                   {kOrden})),
                  caso.esperada);
        EXPECT_EQ(Valor(QStringLiteral("SELECT ORDC_Liberada FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {kOrden}).toInt(), 1);
        EXPECT_EQ(FechaLiberacionGuardada(kOrden), caso.esperada);
        // The window is empty again, waiting for the next folio.
        EXPECT_EQ(Foco(), f->txtOrdenCompra);
        EXPECT_TRUE(f->txtFechaLiberacion->text().isEmpty());
        f->close();
        // A deferred delete waits for an event loop to run it, so it is flushed here before the
        // next pass opens its own window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

PROVEXA_INSTANCIA_MOTORES(LiberacionEnPantalla);
