// The session rows: who else is connected to the company.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimer>

#include "base_menus.h"
#include "core/basedatos.h"
#include "shell/sesiones.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Checks how session rows are written, listed, aged out, refreshed and removed. Rows come in
// through AU_IniciaSesion, RefrescaSesion or the timer object LatidoSesion, and are read back
// through SesionesConectadas or counted directly in the table. OtrasEstacionesConectadas leaves
// out the workstation named in the global gNombreComputadora, so each test sets that name before
// its first session.
class Sesiones : public PruebaMenus {
protected:
    bool Inicia(long usuario, const QString& estacion)
    {
        return EjecutaSP(con, true, QStringLiteral("AU_IniciaSesion"), {qlonglong(usuario), estacion}) != nullptr;
    }
    int Renglones()
    {
        // A failed query gives -1, so it cannot pass for an empty table where 0 is expected.
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario_Hostname"));
        return rs ? rs->Campo(0).toInt() : -1;
    }
};

TEST_P(Sesiones, DosRenglonesSonDosEstacionesConectadas)
{
    // Each workstation opens its session on a connection of its own.
    const sql::ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    gNombreComputadora = QStringLiteral("CAJA-1");
    // No workstation is passed here; the row is expected under CAJA-1, the name in
    // gNombreComputadora.
    ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("AU_IniciaSesion"), {5}));
    ASSERT_TRUE(EjecutaSP(otra, true, QStringLiteral("AU_IniciaSesion"), {7, QStringLiteral("ALMACEN")}));

    bool ok = false;
    const auto sesiones = SesionesConectadas(*con, kSegundosVigenciaSesion, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(sesiones.size(), 2u);
    // ALMACEN comes first although its session began second, so the list does not follow the order
    // of arrival.
    EXPECT_EQ(sesiones[0].estacion, QStringLiteral("ALMACEN"));
    EXPECT_EQ(sesiones[0].usuario, 7);
    EXPECT_EQ(sesiones[1].estacion, QStringLiteral("CAJA-1"));
    EXPECT_EQ(sesiones[1].usuario, 5);
    EXPECT_EQ(OtrasEstacionesConectadas(*con), QStringList{QStringLiteral("ALMACEN")});
    // The rows stay the same; changing the name of this workstation is enough to turn the answer
    // round.
    gNombreComputadora = QStringLiteral("ALMACEN");
    EXPECT_EQ(OtrasEstacionesConectadas(*otra), QStringList{QStringLiteral("CAJA-1")});
}

TEST_P(Sesiones, UnaSesionSinSenalesDeVidaYaNoCuenta)
{
    gNombreComputadora = QStringLiteral("CAJA-1");
    ASSERT_TRUE(Inicia(5, QStringLiteral("CAJA-1")));
    ASSERT_TRUE(Inicia(7, QStringLiteral("ALMACEN")));
    // The warehouse's program ended without closing its session an hour ago.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE AU_Usuario_Hostname SET UltimaActividad = ? WHERE HostName = 'ALMACEN'"),
                                 {QDateTime::currentDateTime().addSecs(-3600)}),
              1);
    EXPECT_TRUE(OtrasEstacionesConectadas(*con).isEmpty());
    // Two sessions were started but one is listed: the ALMACEN row, 3600 seconds old, is past the
    // age limit.
    EXPECT_EQ(SesionesConectadas(*con).size(), 1u);
    // A sign of life brings it back.
    ASSERT_TRUE(RefrescaSesion(*con, 7, QStringLiteral("ALMACEN")));
    EXPECT_EQ(OtrasEstacionesConectadas(*con), QStringList{QStringLiteral("ALMACEN")});
}

TEST_P(Sesiones, IniciarOtraVezNoRepiteYCerrarQuitaSoloLaPropia)
{
    gNombreComputadora = QStringLiteral("CAJA-1");
    ASSERT_TRUE(Inicia(5, QString()));
    ASSERT_TRUE(Inicia(5, QString()));
    ASSERT_TRUE(Inicia(5, QStringLiteral("ALMACEN")));
    ASSERT_TRUE(Inicia(6, QString()));
    // Four starts leave three rows: the second start of user 5 without a workstation adds none,
    // while the same user at ALMACEN and user 6 have rows of their own.
    EXPECT_EQ(Renglones(), 3);
    ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("AU_CierraSesion"), {5}));
    // Closing without a workstation leaves the row user 5 has at ALMACEN, so the user's number
    // alone does not choose what is deleted.
    EXPECT_EQ(Renglones(), 2);
    bool ok = false;
    const auto sesiones = SesionesConectadas(*con, kSegundosVigenciaSesion, &ok);
    ASSERT_EQ(sesiones.size(), 2u);
    EXPECT_EQ(sesiones[0].estacion, QStringLiteral("ALMACEN"));
    EXPECT_EQ(sesiones[1].usuario, 6);

    // A row removed by another workstation is written again at the next sign of life.
    Ejecuta(QStringLiteral("DELETE FROM AU_Usuario_Hostname"));
    ASSERT_TRUE(RefrescaSesion(*con, 5));
    EXPECT_EQ(Renglones(), 1);
}

TEST_P(Sesiones, ElLatidoRefrescaLaSesionDelUsuario)
{
    gNombreComputadora = QStringLiteral("CAJA-1");
    LatidoSesion latido;
    // The constant is in seconds and QTimer counts in milliseconds, hence the factor of 1000.
    EXPECT_EQ(latido.Temporizador()->interval(), kSegundosLatidoSesion * 1000);
    EXPECT_TRUE(latido.Temporizador()->isActive());
    gUsuarioID = 0;  // the maintenance login keeps no row
    // The beat is called directly, so the test need not wait for the timer or run an event loop.
    latido.Late();
    EXPECT_EQ(Renglones(), 0);
    gUsuarioID = 5;
    latido.Late();
    EXPECT_EQ(Renglones(), 1);
    // Not inside a transaction the user has open.
    Ejecuta(QStringLiteral("DELETE FROM AU_Usuario_Hostname"));
    ASSERT_TRUE(con->BeginTrans());
    // User 5 is still logged in, so the open transaction is the only reason for this beat to write
    // nothing; the count after the commit shows that no row was left pending in it.
    latido.Late();
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_EQ(Renglones(), 0);
}

PROVEXA_INSTANCIA_MOTORES(Sesiones);

}  // namespace
