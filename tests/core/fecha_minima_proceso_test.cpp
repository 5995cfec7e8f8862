// The process-date rule compares a document's date with the process date of the work it is
// handed, whatever the session holds meanwhile.

#include <gtest/gtest.h>

#include "core/clave_supervisor.h"
#include "core/sesion.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// In each case the session's date would lead to the opposite result, so reading it by mistake
// fails the test. In the first, the session's 1 January precedes the document's 5 March and would
// raise no question; the work's 10 March does.
TEST(FechaMinimaProceso, SeComparaConLaFechaDeProcesoDelTrabajo)
{
    // The session date is global, so it is kept here and put back after the loop for later tests.
    const QDate sesion = gFechaProceso;
    DialogosGuionados dialogos;
    const QString pregunta = QStringLiteral("¿Cambiar la fecha de proceso?");
    const QDate hoy(2026, 3, 20), documento(2026, 3, 5);
    struct Caso {
        const char* caso;
        QDate deLaSesion, delTrabajo;
        QDate esperada;
        bool pregunta;
    } casos[] = {
        {"the work's date is after the document's: asked (No), today", QDate(2026, 1, 1), QDate(2026, 3, 10), hoy, true},
        {"the work has none: the document's date stays", QDate(2026, 4, 1), QDate(), documento, false},
    };
    for (const Caso& c : casos) {
        gFechaProceso = c.deLaSesion;
        dialogos.Limpia();
        // Renewed for each case, since the second must ask nothing and leaves its answer unused.
        dialogos.respuestas = {Respuesta::No};
        EXPECT_EQ(AplicaFechaMinimaProceso(documento, c.delTrabajo, false, hoy, pregunta), c.esperada) << c.caso;
        EXPECT_EQ(dialogos.Cuenta(pregunta), c.pregunta ? 1 : 0) << c.caso;
    }
    gFechaProceso = sesion;
}

}  // namespace
