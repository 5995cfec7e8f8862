// The folio of a new request: the proposal above the initial folio, the reservation that keeps
// two workstations apart, and the free folio chosen inside the saving transaction.

#include "requests/base_solicitudes.h"
#include "requests/folio_solicitud.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

class FolioSolicitud : public PruebaSolicitudes {};

}  // namespace

TEST_P(FolioSolicitud, LaPropuestaEsElMayorMasUnoDesdeElFolioInicialOElInicialMismo)
{
    struct Caso {
        std::vector<int> guardados;
        int inicial;
        int siguiente;
        int ultimo;
    };
    const std::vector<Caso> casos = {
        {{}, 0, 1, 0},                  // nothing stored
        {{}, 500, 500, 500},            // nothing at or above the initial folio
        {{3, 40}, 500, 500, 500},       // older numbering below it is ignored
        {{3, 500, 501}, 500, 502, 501},
        {{70000}, 1, 70001, 70000},     // past 16 bits
    };
    for (const auto& c : casos) {
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialC"));
        for (const int f : c.guardados) GuardaSolicitud(f, {});
        bool ok = false;
        EXPECT_EQ(SiguienteDOCTO(*con, c.inicial, ok), c.siguiente) << c.inicial;
        EXPECT_TRUE(ok);
        EXPECT_EQ(BuscaUltimo(*con, c.inicial, ok), c.ultimo) << c.inicial;
        EXPECT_TRUE(ok);
    }
}

TEST_P(FolioSolicitud, UnaPropuestaFallidaSeExplicaYSinLaTablaCierraLaVentana)
{
    // A company database without the requests' table: the window cannot work.
    Ejecuta(QStringLiteral("ALTER TABLE COM_SolicMaterialC RENAME TO COM_SolicMaterialC_Aparte"));
    bool ok = true;
    SiguienteDOCTO(*con, 1, ok);
    ASSERT_FALSE(ok);
    EXPECT_TRUE(AvisaFallaSiguienteDOCTO(*con));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::folio::kSinDatosContabilidad);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
    Ejecuta(QStringLiteral("ALTER TABLE COM_SolicMaterialC_Aparte RENAME TO COM_SolicMaterialC"));

    // Any other failure is told with its number and description, and the window stays.
    dialogos.Limpia();
    con->LimpiaErrores();
    con->RegistraError(1234, QStringLiteral("otra falla"), sql::hresult::kFallaNoEspecificada);
    EXPECT_FALSE(AvisaFallaSiguienteDOCTO(*con));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Proc: SiguienteDOCTO: 1234 otra falla"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR-3"));
}

TEST_P(FolioSolicitud, ElGuardadoTomaElPrimerFolioLibreYAvisaCuandoCambio)
{
    for (const int f : {500, 501, 503}) GuardaSolicitud(f, {});
    bool ok = false;
    ASSERT_EQ(ReservaFolioSMS(*con, gEmpClave, 500, ok), 500);
    ASSERT_EQ(Reservas(), 1);

    ASSERT_TRUE(con->BeginTrans());
    const FolioAsignado movido = AsignaFolioSMS(*con, gEmpClave, 500);
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_TRUE(movido.ok);
    EXPECT_EQ(movido.folio, 502);
    EXPECT_TRUE(movido.movido);
    EXPECT_EQ(MensajeFolioMovido(movido.folio, 500),
              QStringLiteral("Este Documento se registrará con el folio [ 502 ] debido a que el folio Anterior [ 500 ] "
                             "ya fue utilizado por otro usuario"));
    EXPECT_EQ(Reservas(), 0);  // the workstation's reservation is freed

    ASSERT_TRUE(con->BeginTrans());
    const FolioAsignado libre = AsignaFolioSMS(*con, gEmpClave, 504);
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_TRUE(libre.ok);
    EXPECT_EQ(libre.folio, 504);
    EXPECT_FALSE(libre.movido);

    // Outside the saving transaction nothing is chosen.
    EXPECT_FALSE(AsignaFolioSMS(*con, gEmpClave, 504).ok);
}

TEST_P(FolioSolicitud, DosEstacionesQueProponenALaVezReservanFoliosDistintos)
{
    GuardaSolicitud(41, {});
    const auto otra = base->Abre();
    bool ok1 = false, ok2 = false;
    gNombreComputadora = QStringLiteral("ESTACION1");
    const int32_t primera = ReservaFolioSMS(*con, gEmpClave, SiguienteDOCTO(*con, 1, ok1), ok1);
    gNombreComputadora = QStringLiteral("ESTACION2");
    const int32_t segunda = ReservaFolioSMS(*otra, gEmpClave, SiguienteDOCTO(*otra, 1, ok2), ok2);
    ASSERT_TRUE(ok1 && ok2);
    EXPECT_EQ(primera, 42);
    EXPECT_EQ(segunda, 43);
    // Releasing frees only the workstation's own folio.
    ASSERT_TRUE(LiberaFolioSMS(*otra, gEmpClave));
    gNombreComputadora = QStringLiteral("ESTACION1");
    EXPECT_EQ(Reservas(), 1);
}

PROVEXA_INSTANCIA_MOTORES(FolioSolicitud);
