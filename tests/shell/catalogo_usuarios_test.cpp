// The user catalogue, the groups with the rights their members receive, the rights tree and
// its ticks, a user's own password change and the connected workstations.

#include <gtest/gtest.h>

#include "base_menus.h"
#include "estacion_prueba.h"
#include "core/cifrado.h"
#include "core/hash_clave.h"
#include "core/procedimientos_nucleo.h"
#include "platform/sql/guion.h"
#include "shell/catalogo_usuarios.h"
#include "shell/derechos_menu.h"
#include "shell/grupos_usuarios.h"
#include "shell/permisos_menu.h"
#include "shell/usuarios_conectados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Runs the user, group and rights functions against a test database, then reads the tables back,
// so a result is judged by what was stored as well as by what was returned. Guarda and DaDerechos
// put the starting state in; Valor and Derechos read the outcome. The seven menu options inserted
// in SetUp are what the option numbers in the expected rights refer to. The acting user lives in
// session globals, set to user 1 here and changed midway by some tests. Steps within a test mostly
// build on the rows left by earlier ones, so their order matters.
class CatalogoUsuarios : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // The return inside the parent's SetUp leaves only the parent, so a skipped test must be
        // caught again here, before `con` is used.
        if (IsSkipped()) return;
        // The parent has installed only the shell's script, 020; the core's script is added to the
        // same database here.
        const auto r = sql::EjecutaArchivoGuion(*con, QStringLiteral(":/db/instalacion/010-nucleo.sql"), true);
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        RegistraProcedimientosNucleo();
        // User 1 acts in the tests from the start, even before his row exists: the first Guarda
        // passes this number as the one who saves.
        gUsuarioID = 1;
        gUsuarioIDCorto = 1;
        // Menu: bar 1 with entries 2 (children 4, 5) and 3; bar 6 a quick-start bar with 7, a
        // copy of option 4 (same internal name).
        Ejecuta(QStringLiteral(
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, Menu_NombreInterno) VALUES "
            "(1, 1, 'Catálogos', 0, 0, ''), (2, 1, 'Productos', 1, 1, 'PROD'), (3, 2, 'Proveedores', 1, 1, 'PROV'), "
            "(4, 1, 'Alta', 2, 2, 'ALTA'), (5, 2, 'Consulta', 2, 2, 'CONS'), "
            "(6, 2, 'Barra de inicio rápido 1', 0, 0, ''), (7, 1, 'Alta rápida', 6, 1, 'ALTA')"));
    }
    // The parent puts the other session globals back, so a test may change gUsuarioID without
    // undoing it.
    void TearDown() override
    {
        gCCostosUsuario.clear();
        PruebaMenus::TearDown();
    }

    // Gives the first column of the first row. A failed query and an empty result both come back
    // as an invalid QVariant, which reads as 0 or as an empty string.
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        const auto rs = con->Ejecuta(sql, valores);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    // Fills the confirmation with the same password, so the capture is consistent as it stands; a
    // test that wants a refusal spoils one field afterwards. An empty password stands for both
    // boxes left blank.
    CapturaUsuario Captura(long id, const char* nombre, const char* clave)
    {
        CapturaUsuario c;
        c.id = id;
        c.nombre = QString::fromUtf8(nombre);
        c.clave = c.confirmacion = QString::fromUtf8(clave);
        return c;
    }

    // Serves for a new user as well as for a change. The fatal assertion leaves only this helper,
    // so the calling test goes on after a failed save.
    void Guarda(long id, const char* nombre, const char* clave = "clave")
    {
        const ResultadoUsuario r = GuardaUsuario(con, Captura(id, nombre, clave), gUsuarioID);
        ASSERT_EQ(r.estado, ResultadoUsuario::Estado::Guardado) << r.mensaje.toStdString();
    }

    // The plain rights of a user by option.
    std::map<int, QString> Derechos(long u)
    {
        std::map<int, QString> r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT Menu_ID, Usuario_Acceso FROM AU_DerechosUsuario WHERE Usuario_ID = ?"),
                                     {qlonglong(u)});
        // A failed query skips the loop and gives an empty map, the same as a user without rows.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            const int opcion = rs->Campo(0).toInt();
            // The access is decoded with the user and option of its own row, the same pair
            // DaDerechos encodes it with; the same access is therefore compared between users in
            // its decoded form.
            r[opcion] = AccesoDescifrado(rs->Campo(1), u, opcion);
        }
        return r;
    }

    // Inserts straight into the table, past the rights functions. The INSERT names no columns, so
    // the values must follow the table's order: user, option, access. It replaces nothing, and
    // stops at the first row that does not go in.
    void DaDerechos(long u, const std::map<int, QString>& derechos)
    {
        for (const auto& [opcion, acceso] : derechos)
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_DerechosUsuario VALUES (?, ?, ?)"),
                                         {qlonglong(u), opcion, AccesoCifrado(acceso, u, opcion)}),
                      1);
    }
};

// The cases share one database and run in the order listed. Those that save change what later ones
// meet: Ana first becomes "ana" with the password "nueva", then "Ana María" with the password left
// alone.
TEST_P(CatalogoUsuarios, ChequeosDelGuardadoComoTabla)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana");
    struct Caso {
        const char* que;
        CapturaUsuario captura;
        ResultadoUsuario::Estado estado;
        QString mensaje;
        bool limpiar;
    };
    using E = ResultadoUsuario::Estado;
    CapturaUsuario sinConfirmar = Captura(3, "Luis", "abc");
    sinConfirmar.confirmacion.clear();
    CapturaUsuario distintas = Captura(3, "Luis", "abc");
    distintas.confirmacion = QStringLiteral("abd");
    // A name of two blanks counts as no name, so this one capture is expected to bring both
    // complaints, joined by a comma.
    CapturaUsuario sinNombreNiClave = Captura(3, "  ", "");
    CapturaUsuario supervisorSinClave = Captura(1, "Supervisor", "");
    // Asking expressly for no password differs from leaving the boxes empty: for user 1 the first
    // is refused, while for Ana, who already has one, the second keeps what is stored.
    supervisorSinClave.sinClave = true;
    CapturaUsuario otroSinClave = Captura(3, "Luis", "");
    otroSinClave.sinClave = true;  // only user 1 may have none
    CapturaUsuario anaSinCambiarClave = Captura(2, "Ana María", "");
    const Caso casos[] = {
        {"número 0", Captura(0, "Luis", "abc"), E::Rechazado, QString(), false},
        {"número fuera de rango", Captura(40000, "Luis", "abc"), E::Rechazado, textos::kNumeroUsuarioFueraDeRango, false},
        {"sin confirmación", sinConfirmar, E::Rechazado, textos::kProporcioneClave, false},
        {"confirmación distinta", distintas, E::Rechazado, textos::kClaveNoCoincide, true},
        {"sin nombre ni contraseña", sinNombreNiClave, E::Rechazado,
         textos::kProporcioneClave + QLatin1Char(',') + textos::kProporcioneNombre, false},
        {"nombre de otro en otras letras", Captura(3, "ANA", "abc"), E::Rechazado, textos::kNombreUsuarioExiste, true},
        {"nuevo sin contraseña", otroSinClave, E::Rechazado, textos::kProporcioneClave, false},
        {"su propio nombre", Captura(2, "ana", "nueva"), E::Guardado, QString(), false},
        {"cajas vacías: la contraseña no cambia", anaSinCambiarClave, E::Guardado, QString(), false},
        // User 1 is in the administrators' group, whom the login refuses without a password.
        {"usuario 1 sin contraseña", supervisorSinClave, E::Rechazado, textos::kAdministradorSinClave, false},
        {"nombre con apóstrofo", Captura(3, "O'Neil", " con blancos "), E::Guardado, QString(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const ResultadoUsuario r = GuardaUsuario(con, c.captura, gUsuarioID);
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.mensaje, c.mensaje);
        // The flag tells the caller to empty the password boxes. It is expected for a confirmation
        // that differs and for a name already taken, but not where something was simply left out.
        EXPECT_EQ(r.limpiarClaves, c.limpiar);
    }
    // Supervisor, Ana and O'Neil. The refused captures for numbers 0 and 40000 have left no row,
    // and number 3 was taken only by the last case.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 3);
    // Ana: renamed, and still the password "nueva".
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = 2")).toString(), QStringLiteral("Ana María"));
    EXPECT_TRUE(VerificaHashClave(Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 2")).toString(),
                                  QStringLiteral("nueva")));
    // The refused attempt to leave user 1 without a password has not touched the one Guarda gave
    // him.
    EXPECT_TRUE(VerificaHashClave(Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 1")).toString(),
                                  QStringLiteral("clave")));
    // Stored trimmed, as the login compares it.
    EXPECT_TRUE(VerificaHashClave(Valor(QStringLiteral("SELECT Usuario_Password FROM AU_Usuario WHERE Usuario_ID = 3")).toString(),
                                  QStringLiteral("con blancos")));
    // New, new, change, change, new: one audit entry each, in the users module.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 13 AND BIT_Accion = 1")).toInt(), 3);
    // The two changes are both Ana's. A refused case that wrote an entry would raise one of these
    // counts.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 13 AND BIT_Accion = 3")).toInt(), 2);
    // The highest BIT_ID is the last save, and its apostrophe must arrive in the text unaltered.
    EXPECT_EQ(Valor(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora ORDER BY BIT_ID DESC LIMIT 1")).toString(),
              QStringLiteral("Usuario: 3 Nombre: O'Neil"));
}

TEST_P(CatalogoUsuarios, ElPrimerUsuarioCreaElGrupoDeAdministradores)
{
    // With no users stored the numbering starts at 1.
    EXPECT_EQ(SiguienteNumeroUsuario(con), 1);
    // Without a password the first user would be an administrator nobody can log in as.
    CapturaUsuario sinClave = Captura(1, "Supervisor", "");
    sinClave.sinClave = true;
    const ResultadoUsuario r = GuardaUsuario(con, sinClave, gUsuarioID);
    EXPECT_EQ(r.estado, ResultadoUsuario::Estado::Rechazado);
    EXPECT_EQ(r.mensaje, textos::kAdministradorSinClave);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 0);
    Guarda(1, "Supervisor");
    // Nothing here creates a group: saving user 1 has to make group 1 and put him in it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 1")).toInt(), 1);
    // The mark is checked together with the number of the group it belongs to, not by its bare
    // value.
    EXPECT_TRUE(EsMarcaAdministradores(Valor(QStringLiteral("SELECT grupo_su FROM AU_GrupoUsuarios WHERE Grupo_ID = 1")), 1));
    EXPECT_EQ(SiguienteNumeroUsuario(con), 2);
}

TEST_P(CatalogoUsuarios, CentrosDeCostoDeLaSesionYListaOculta)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana");
    // A list that differs from the ones saved below, so an unwanted overwrite of the session's
    // copy would show.
    gCCostosUsuario = {QStringLiteral("00")};
    CapturaUsuario ana = Captura(2, "Ana", "");
    // The keys are stored as one text joined by "&": 01 and 03 become "01&03".
    ana.ccostos = QStringList{QStringLiteral("01"), QStringLiteral("03")};
    ASSERT_EQ(GuardaUsuario(con, ana, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_CCostos FROM AU_Usuario WHERE Usuario_ID = 2")).toString(), QStringLiteral("01&03"));
    EXPECT_EQ(gCCostosUsuario, QStringList{QStringLiteral("00")});  // another user's list

    ana.ccostos.reset();  // the list hidden: the stored value stays
    ASSERT_EQ(GuardaUsuario(con, ana, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario_CCostos FROM AU_Usuario WHERE Usuario_ID = 2")).toString(), QStringLiteral("01&03"));

    // The session now belongs to the user being edited, so the save must also refresh the
    // session's list: from "00" to "02".
    gUsuarioID = 2;
    ana.ccostos = QStringList{QStringLiteral("02")};
    ASSERT_EQ(GuardaUsuario(con, ana, gUsuarioID).estado, ResultadoUsuario::Estado::Guardado);
    EXPECT_EQ(gCCostosUsuario, QStringList{QStringLiteral("02")});
    // A null stored value reads as the single key "00", not as an empty list.
    EXPECT_EQ(CentrosCostoUsuario(QVariant()), QStringList{QStringLiteral("00")});
    // The key is what stands before the dash: "0102 - Obras" gives "0102", and a text that begins
    // with the dash gives an empty key.
    EXPECT_EQ(ClaveCentroCostoDeTexto(QStringLiteral("0102 - Obras")), QStringLiteral("0102"));
    EXPECT_TRUE(ClaveCentroCostoDeTexto(QStringLiteral("- sin clave")).isEmpty());
    // The warehouse key is the leading number, and an empty text gives 0.
    EXPECT_EQ(ClaveAlmacenDeTexto(QStringLiteral("12 Almacén central")), 12);
    EXPECT_EQ(ClaveAlmacenDeTexto(QString()), 0);
}

TEST_P(CatalogoUsuarios, ElUsuario1NoSeEliminaYLosDemasConSusDerechos)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana");
    // Gives Ana a row of rights, so that finding none after the deletion proves they went with
    // her.
    DaDerechos(2, {{2, kAccesoPermitir}});
    // User 1 is refused with a dialog, a number not in use is reported as such, and only an
    // existing user other than 1 is deleted.
    EXPECT_EQ(EliminaUsuario(con, 1, gUsuarioID), EliminacionUsuario::Protegido);
    EXPECT_EQ(dialogos->Cuenta(textos::UsuarioNoSePuedeEliminar()), 1);
    EXPECT_EQ(EliminaUsuario(con, 9, gUsuarioID), EliminacionUsuario::NoExiste);
    EXPECT_EQ(EliminaUsuario(con, 2, gUsuarioID), EliminacionUsuario::Eliminado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 1);
    EXPECT_TRUE(Derechos(2).empty());
    // Only the deletion of user 2 leaves an entry; the two calls that deleted nobody add none.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 13 AND BIT_Accion = 2")).toInt(), 1);
}

// The numbers have gaps on purpose: from 5 the next is 9 and the previous is 1, so moving goes by
// the stored rows and not by adding or subtracting one.
TEST_P(CatalogoUsuarios, NavegacionEntreUsuarios)
{
    Guarda(1, "Supervisor");
    Guarda(5, "Ana");
    Guarda(9, "Luis");
    struct Caso {
        Navegacion hacia;
        long desde;
        long llega;  // 0: nothing
    };
    // Moving past either end gives nothing instead of wrapping round. Starting from 0 also gives
    // nothing, although user 1 has a higher number.
    for (const Caso& c : {Caso{Navegacion::Primero, 5, 1}, Caso{Navegacion::Ultimo, 1, 9}, Caso{Navegacion::Siguiente, 5, 9},
                          Caso{Navegacion::Siguiente, 9, 0}, Caso{Navegacion::Anterior, 5, 1},
                          Caso{Navegacion::Anterior, 1, 0}, Caso{Navegacion::Siguiente, 0, 0}}) {
        const auto u = NavegaUsuario(con, c.hacia, c.desde);
        EXPECT_EQ(u ? u->id : 0, c.llega) << int(c.hacia) << " " << c.desde;
    }
}

TEST_P(CatalogoUsuarios, DerechosAlEntrarAUnGrupo)
{
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout the call to Guarda.
    for (long u = 1; u <= 5; ++u) Guarda(u, QStringLiteral("U%1").arg(u).toUtf8().constData());
    // Group 2 without rights; group 3 whose members 3 and 4 hold rights (3 the reference: the
    // lowest number); group 4 of administrators.
    DaDerechos(3, {{2, kAccesoPermitir}, {4, kAccesoNegar}});
    DaDerechos(4, {{3, kAccesoPermitir}});
    DaDerechos(5, {{5, kAccesoPermitir}});
    Ejecuta(QStringLiteral("INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre) VALUES (3, 'Compras');"
                           "UPDATE AU_Usuario SET Grupo_ID = 3 WHERE Usuario_ID IN (3, 4)"));
    // The last argument lists the users without a group. Users 3 and 4 are already in group 3, yet
    // the save evens them out: 4 loses his permit on option 3 and receives 3's pair, permit on 2
    // and deny on 4.
    ASSERT_TRUE(GuardaGrupos(con,
                             {{1, QStringLiteral("Supervisores"), kMarcaAdministradores, {{1, {}}}},
                              {3, QStringLiteral("Compras"), kMarcaGrupoComun, {{3, {}}, {4, {}}}}},
                             {2, 5}));
    EXPECT_EQ(Derechos(3).size(), 2u);  // the reference member keeps his own
    EXPECT_EQ(Derechos(4), (std::map<int, QString>{{2, kAccesoPermitir}, {4, kAccesoNegar}}));

    // User 2 joins the group without rights: denied every option; user 5 the administrators:
    // no rows at all.
    ASSERT_TRUE(GuardaGrupos(con,
                             {{1, QStringLiteral("Supervisores"), kMarcaAdministradores, {{1, {}}, {5, {}}}},
                              {2, QStringLiteral("Consulta"), kMarcaGrupoComun, {{2, {}}}},
                              {3, QStringLiteral("Compras"), kMarcaGrupoComun, {{3, {}}, {4, {}}}}},
                             {}));
    const std::map<int, QString> derechos2 = Derechos(2);
    // One row for each of the seven menu options, bars included: being denied is stored as rows,
    // not as their absence.
    EXPECT_EQ(derechos2.size(), 7u);
    for (const auto& [opcion, acceso] : derechos2) EXPECT_EQ(acceso, kAccesoNegar) << opcion;
    // He held a permit on option 5 before, so joining the administrators has to delete rows and
    // not merely add none.
    EXPECT_TRUE(Derechos(5).empty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 5")).toInt(), 1);

    // Saving again without edits changes nothing; a group left out is deleted and its member
    // leaves it with his rights.
    ASSERT_TRUE(GuardaGrupos(con,
                             {{1, QStringLiteral("Supervisores"), kMarcaAdministradores, {{1, {}}, {5, {}}}},
                              {3, QStringLiteral("Compras"), kMarcaGrupoComun, {{3, {}}, {4, {}}}}},
                             {2}));
    // Leaving the group clears the membership but keeps the rights rows as they were.
    EXPECT_EQ(Derechos(2), derechos2);
    EXPECT_EQ(Derechos(4), (std::map<int, QString>{{2, kAccesoPermitir}, {4, kAccesoNegar}}));
    EXPECT_TRUE(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 2")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_GrupoUsuarios")).toInt(), 2);
    // The next number is one above the larger of the highest stored group and the number passed
    // in: 3 and 0 give 4, 3 and 7 give 8. The freed number 2 is not handed out again.
    EXPECT_EQ(SiguienteNumeroGrupo(con, 0), 4);
    EXPECT_EQ(SiguienteNumeroGrupo(con, 7), 8);

    bool ok = false;
    const auto grupos = CargaGruposUsuarios(con, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(grupos.size(), 2u);
    // Compras is number 3 and still comes before Supervisores, number 1, so callers cannot take
    // the position for the group number.
    EXPECT_EQ(grupos[0].nombre, QStringLiteral("Compras"));
    EXPECT_EQ(grupos[0].miembros.size(), 2u);
    EXPECT_TRUE(grupos[1].EsAdministradores());
    // Number and name are joined into one text and the number is read back from it; the double
    // blank inside the name must not disturb that.
    EXPECT_EQ(NumeroDeTextoMiembro(TextoMiembro({12, QStringLiteral("Luis  Pérez")})), 12);
}

TEST_P(CatalogoUsuarios, GuardarGruposQueFallaNoDejaNada)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana");
    // Group 9 is named by a user this save knows nothing of: deleting it fails, so nothing of the
    // save stays.
    Ejecuta(QStringLiteral("INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre) VALUES (9, 'Otra estación')"));
    // Set directly in the table, while the save below lists group 1 without members and does not
    // mention user 1 at all.
    Ejecuta(QStringLiteral("UPDATE AU_Usuario SET Grupo_ID = 9 WHERE Usuario_ID = 1"));
    EXPECT_FALSE(GuardaGrupos(con,
                              {{1, QStringLiteral("Supervisores"), kMarcaAdministradores, {}},
                               {2, QStringLiteral("Nuevo grupo"), kMarcaGrupoComun, {{2, {}}}}},
                              {}));
    EXPECT_FALSE(dialogos->mostrados.empty());
    // Groups 1 and 9, as before the save: the new group 2 is gone again and group 9 is still
    // there.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AU_GrupoUsuarios")).toInt(), 2);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 2")).isNull());
    // Joining a group without rights would have written denials for user 2; these must be undone
    // along with the group.
    EXPECT_TRUE(Derechos(2).empty());
}

// A save of the groups by any caller is refused as the groups window refuses it, with its
// message and nothing written: the supervisors' group left out, stripped of its administrators'
// rights, or left by user 1.
TEST_P(CatalogoUsuarios, LoQueLaVentanaDeGruposRehusaNoSeGuarda)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana");
    const GrupoUsuarios supervisores{1, QStringLiteral("Supervisores"), kMarcaAdministradores, {{1, {}}}};
    const GrupoUsuarios compras{2, QStringLiteral("Compras"), kMarcaGrupoComun, {{2, {}}}};
    ASSERT_TRUE(GuardaGrupos(con, {supervisores, compras}, {}));
    // Joins the number of groups, the group of user 1 and the mark of group 1 into one text, so a
    // single comparison covers what these refusals protect.
    const auto estado = [this] {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM AU_GrupoUsuarios")).toString() + QLatin1Char('/') +
               Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 1")).toString() + QLatin1Char('/') +
               Valor(QStringLiteral("SELECT grupo_su FROM AU_GrupoUsuarios WHERE Grupo_ID = 1")).toString();
    };
    const QString antes = estado();
    GrupoUsuarios comun = supervisores;
    comun.marca = kMarcaGrupoComun;
    GrupoUsuarios conSupervisor = compras;
    // User 1 is now listed in both groups; staying in his own as well does not make the save
    // acceptable.
    conSupervisor.miembros.push_back({1, {}});
    const struct {
        const char* caso;
        std::vector<GrupoUsuarios> grupos;
        std::vector<long> sinGrupo;
        QString mensaje;
    } casos[] = {
        {"sin el grupo de supervisores", {compras}, {}, textos::GrupoNoSePuedeEliminar()},
        {"supervisores sin privilegios", {comun, compras}, {}, textos::NoSeQuitanPrivilegios()},
        {"el supervisor sin grupo", {supervisores, compras}, {1}, textos::SupervisorNoDejaSuGrupo()},
        {"el supervisor en otro grupo", {supervisores, conSupervisor}, {}, textos::SupervisorNoDejaSuGrupo()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without emptying the log, the messages of earlier cases would still be in Textos and the
        // exact comparison below would fail.
        dialogos->Limpia();
        EXPECT_FALSE(GuardaGrupos(con, c.grupos, c.sinGrupo));
        EXPECT_EQ(dialogos->Textos(), QStringList{c.mensaje});
        EXPECT_EQ(estado(), antes);
    }
}

TEST_P(CatalogoUsuarios, PropagacionDeMarcasComoTabla)
{
    Guarda(2, "Ana");
    // Ana may use 3 only; she hid the quick-start bar.
    DaDerechos(2, {{3, kAccesoPermitir}, {6, kAccesoBarraOculta}});
    struct Caso {
        const char* que;
        int opcion;
        bool marca;
        bool subMenus;
        std::vector<int> marcadas;  // every ticked option afterwards
    };
    // The ticks start from option 3 alone. Ticking 4 adds its parent 2, its twin 7 and bar 6,
    // whose only child is 7; bar 1 stays clear because 5 is still unticked. Ticking 2 with its
    // submenus completes both bars, and so all seven are ticked.
    const Caso casos[] = {
        {"una hoja marca sus ancestros bajo la barra y su gemela, cuya barra queda completa", 4, true, false, {2, 3, 4, 6, 7}},
        {"una entrada sin submenús no marca su rama", 2, true, false, {2, 3}},
        {"una entrada con submenús marca su rama y la barra", 2, true, true, {1, 2, 3, 4, 5, 6, 7}},
        {"la barra marca toda su rama", 1, true, false, {1, 2, 3, 4, 5, 6, 7}},
        {"la gemela de inicio rápido marca la otra y sus ancestros", 7, true, false, {2, 3, 4, 6, 7}},
        {"desmarcar la única marcada limpia su rama", 3, false, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Loaded afresh from the stored rights for each case, since Marca changes only the tree in
        // memory.
        ArbolPermisos arbol;
        ASSERT_TRUE(arbol.Carga(con, 2, false));
        // Marca works on a node's index in the tree, not on the option number, hence the
        // conversion.
        arbol.Marca(arbol.IndiceDeOpcion(c.opcion), c.marca, c.subMenus);
        std::vector<int> marcadas;
        for (int i : arbol.OrdenArbol())
            if (arbol.Nodos()[size_t(i)].marcado) marcadas.push_back(arbol.Nodos()[size_t(i)].opcion);
        // OrdenArbol follows the tree, while the expected lists go by option number.
        std::sort(marcadas.begin(), marcadas.end());
        EXPECT_EQ(marcadas, c.marcadas);
    }

    // Clearing the last ticked child clears its entry up to the bar.
    ArbolPermisos arbol;
    ASSERT_TRUE(arbol.Carga(con, 2, false));
    EXPECT_EQ(arbol.MaxNivel(), 2);
    EXPECT_TRUE(arbol.BarraOculta(arbol.IndiceDeOpcion(6)));
    // Option 5 pulls in its parent 2. Once 5 is cleared no child of 2 is ticked, so 2 is cleared
    // too, while its sibling 3 keeps its tick.
    arbol.Marca(arbol.IndiceDeOpcion(5), true, false);
    EXPECT_TRUE(arbol.Nodos()[size_t(arbol.IndiceDeOpcion(2))].marcado);
    arbol.Marca(arbol.IndiceDeOpcion(5), false, false);
    EXPECT_FALSE(arbol.Nodos()[size_t(arbol.IndiceDeOpcion(2))].marcado);
    EXPECT_TRUE(arbol.Nodos()[size_t(arbol.IndiceDeOpcion(3))].marcado);

    // Written back: the ticks, the hidden quick-start bar and the visible menu bar.
    ASSERT_TRUE(EscribeDerechosUsuario(con, 2, arbol));
    // Entries below a bar store permit or deny, whereas the bars 1 and 6 store whether they are
    // shown. The options that had no row before now have one.
    EXPECT_EQ(Derechos(2), (std::map<int, QString>{{1, kAccesoBarraVisible},
                                                   {2, kAccesoNegar},
                                                   {3, kAccesoPermitir},
                                                   {4, kAccesoNegar},
                                                   {5, kAccesoNegar},
                                                   {6, kAccesoBarraOculta},
                                                   {7, kAccesoNegar}}));
    // An administrator without rows sees every option ticked.
    ArbolPermisos administrador;
    // User 99 does not exist and so has no rows; the ticks come from the last argument, which says
    // he is an administrator.
    ASSERT_TRUE(administrador.Carga(con, 99, true));
    for (int i : administrador.OrdenArbol()) EXPECT_TRUE(administrador.Nodos()[size_t(i)].marcado) << i;
}

TEST_P(CatalogoUsuarios, SeleccionYEscrituraPorUsuarioOGrupo)
{
    for (long u = 1; u <= 4; ++u) Guarda(u, QStringLiteral("U%1").arg(u).toUtf8().constData());
    ASSERT_TRUE(GuardaGrupos(con,
                             {{1, QStringLiteral("Supervisores"), kMarcaAdministradores, {{1, {}}, {4, {}}}},
                              {2, QStringLiteral("Compras"), kMarcaGrupoComun, {{2, {}}, {3, {}}}},
                              {5, QStringLiteral("Vacío"), kMarcaGrupoComun, {}}},
                             {}));
    using T = SeleccionPermisos::Tipo;
    // User 1 gets no tree at all, while user 4, an administrator by membership only, gets one with
    // the administrator flag set.
    EXPECT_EQ(SeleccionaUsuario(con, 1).tipo, T::UsuarioAdministrador);
    EXPECT_EQ(SeleccionaUsuario(con, 9).tipo, T::NoExiste);
    const SeleccionPermisos miembroAdministrador = SeleccionaUsuario(con, 4);
    EXPECT_EQ(miembroAdministrador.tipo, T::Arbol);
    EXPECT_TRUE(miembroAdministrador.administrador);
    EXPECT_EQ(miembroAdministrador.grupo, 1);
    EXPECT_EQ(SeleccionaGrupo(con, 1).tipo, T::GrupoAdministradores);
    EXPECT_EQ(SeleccionaGrupo(con, 5).tipo, T::SinMiembros);
    EXPECT_EQ(SeleccionaGrupo(con, 8).tipo, T::NoExiste);
    const SeleccionPermisos compras = SeleccionaGrupo(con, 2);
    EXPECT_EQ(compras.tipo, T::Arbol);
    // A group has no rights rows of its own: its tree is loaded from one member, here user 2 of 2
    // and 3.
    EXPECT_EQ(compras.usuarioArbol, 2);

    // By group: every member gets the same rights. By user with leaving the group: only him.
    ArbolPermisos arbol;
    ASSERT_TRUE(arbol.Carga(con, compras.usuarioArbol, false));
    arbol.Marca(arbol.IndiceDeOpcion(3), true, false);
    ASSERT_TRUE(EscribeDerechosGrupo(con, 2, arbol));
    EXPECT_EQ(Derechos(2), Derechos(3));
    EXPECT_EQ(Derechos(3)[3], kAccesoPermitir);
    arbol.Marca(arbol.IndiceDeOpcion(5), true, false);
    // The same tree goes on with option 5 ticked as well. The last argument takes user 3 out of
    // his group, so his rights may now differ from those of user 2.
    ASSERT_TRUE(EscribeDerechosUsuario(con, 3, arbol, true));
    EXPECT_EQ(Derechos(3)[5], kAccesoPermitir);
    EXPECT_EQ(Derechos(2)[5], kAccesoNegar);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT Grupo_ID FROM AU_Usuario WHERE Usuario_ID = 3")).isNull());
}

TEST_P(CatalogoUsuarios, UnUsuarioCambiaSuContrasenaYEntraConElla)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana", "vieja");
    // CambiaClavePropia is given neither user nor connection, so whose password changes depends on
    // the session set here.
    gUsuarioID = 2;
    gUsuarioIDCorto = 2;
    struct Caso {
        const char* anterior;
        const char* nueva;
        const char* confirmacion;
        QStringList mensajes;
        bool cambiada;
    };
    // The case that succeeds must stay last, because after it "vieja" is no longer the right
    // previous password. Its blanks are ignored: " nueva " matches the confirmation "nueva".
    const Caso casos[] = {
        {"mala", "nueva", "nueva", {textos::kAnteriorIncorrecta}, false},
        {"vieja", "nueva", "", {textos::kProporcioneClaveYConfirmacion, textos::kClaveNoCoincidePunto}, false},
        {"vieja", "nueva", "otra", {textos::kClaveNoCoincidePunto}, false},
        {"vieja", " nueva ", "nueva", {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nueva);
        const CambioClavePropia r = CambiaClavePropia(QString::fromUtf8(c.anterior), QString::fromUtf8(c.nueva),
                                                      QString::fromUtf8(c.confirmacion));
        EXPECT_EQ(r.mensajes, c.mensajes);
        EXPECT_EQ(r.cambiada, c.cambiada);
    }
    // Checked by name and password instead of by the stored hash: the new password is accepted and
    // the old one refused.
    EXPECT_TRUE(ValidaClaveActual(QStringLiteral("Ana"), QStringLiteral("nueva")));
    EXPECT_FALSE(ValidaClaveActual(QStringLiteral("Ana"), QStringLiteral("vieja")));
}

TEST_P(CatalogoUsuarios, EstacionesConectadas)
{
    Guarda(1, "Supervisor");
    Guarda(2, "Ana");
    // ESTACION-VIVA refreshed just now, with its connection open; ESTACION-CAIDA twice (two
    // users), its last sign of life long ago; RECIEN-CAIDA refreshed a moment ago, but its
    // program died since: the server (where there is one) no longer lists its connection.
    const sql::ConexionRef viva = ConexionDeEstacion(con->datos(), QStringLiteral("ESTACION-VIVA"));
    ASSERT_TRUE(viva);
    ASSERT_TRUE(RefrescaSesion(*viva, 1, QStringLiteral("ESTACION-VIVA")));
    // Written through the fixture's own connection, so the row is recent but no open connection
    // belongs to that workstation.
    ASSERT_TRUE(RefrescaSesion(*con, 2, QStringLiteral("RECIEN-CAIDA")));
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) VALUES "
                           "(1, 'ESTACION-CAIDA', '2020-01-01 08:00:00'), (2, 'ESTACION-CAIDA', '2020-01-01 08:00:00')"));
    bool ok = false;
    // One row for each pair of user and workstation: ESTACION-CAIDA counts twice, the other two
    // once.
    EXPECT_EQ(UsuariosConectados(con, &ok).size(), 4u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DesconectaEstacion(con, QStringLiteral("ESTACION-VIVA")), Desconexion::Viva);
    // A single call clears the rows of both users of the workstation; the count further down
    // relies on it.
    EXPECT_EQ(DesconectaEstacion(con, QStringLiteral("ESTACION-CAIDA")), Desconexion::Desconectada);
    // An embedded database has only the sign of life to go by.
    EXPECT_EQ(DesconectaEstacion(con, QStringLiteral("RECIEN-CAIDA")),
              EsPostgres() ? Desconexion::Desconectada : Desconexion::Viva);
    const auto quedan = UsuariosConectados(con);
    // Of the four rows, ESTACION-CAIDA takes two away. PostgreSQL also drops RECIEN-CAIDA and ends
    // with one; SQLite keeps it and ends with two.
    ASSERT_EQ(quedan.size(), EsPostgres() ? 1u : 2u);
    EXPECT_EQ(quedan[0].estacion, QStringLiteral("ESTACION-VIVA"));
    // Kept open until here because on the server the open connection is part of what makes
    // ESTACION-VIVA count as alive.
    viva->Cierra();
}

}  // namespace

// The tests above are parameterised and run only once their suite is instantiated; without this
// line none of them would be executed.
PROVEXA_INSTANCIA_MOTORES(CatalogoUsuarios);
