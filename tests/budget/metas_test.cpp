// Goals and activities of a cost centre and their quarterly progress: the checks before a
// save, saving a goal again, the progress save and the deletion.
#include <gtest/gtest.h>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "budget/ccostos_usuario.h"
#include "budget/metas.h"
#include "core/sesion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// All figures stay as text, the way a grid row carries them, so a case can hold a blank, "0" or
// ".5" and leave the reading to the code under test. The four quarters are left as the struct
// creates them.
RenglonActividad Renglon(const char* clave, const char* descripcion, const char* eventos, const char* costo,
                         const char* meses, const char* responsable)
{
    RenglonActividad r;
    r.clave = QString::fromUtf8(clave);
    r.descripcion = QString::fromUtf8(descripcion);
    r.eventos = QString::fromUtf8(eventos);
    r.costo = QString::fromUtf8(costo);
    r.meses = QString::fromUtf8(meses);
    r.responsable = QString::fromUtf8(responsable);
    return r;
}

// A row is complete when key, description, months and person are not blank and both events and
// cost are above zero. Each false case breaks one of these. Fractions count as figures: ".5"
// events at "0.01" is complete. A row fresh from RenglonNuevo has just its key, so it is not.
TEST(RenglonesActividad, RenglonCompleto)
{
    const struct {
        RenglonActividad r;
        bool completo;
    } casos[] = {
        {Renglon("1", "CURSO", "2", "1500.50", "ENE-MAR", "JUAN"), true},
        {Renglon(" ", "CURSO", "2", "1500", "ENE", "JUAN"), false},
        {Renglon("1", "  ", "2", "1500", "ENE", "JUAN"), false},
        {Renglon("1", "CURSO", "0", "1500", "ENE", "JUAN"), false},
        {Renglon("1", "CURSO", "2", "0", "ENE", "JUAN"), false},
        {Renglon("1", "CURSO", "2", "", "ENE", "JUAN"), false},
        {Renglon("1", "CURSO", "2", "1500", " ", "JUAN"), false},
        {Renglon("1", "CURSO", "2", "1500", "ENE", ""), false},
        {Renglon("1", "CURSO", ".5", "0.01", "ENE", "JUAN"), true},
        {RenglonNuevo(QStringLiteral("3")), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RenglonCompleto(c.r), c.completo) << c.r.clave.toStdString() << "/" << c.r.descripcion.toStdString();
    // The next key is the previous row's number plus one, and a blank key counts as 0, which gives
    // "1".
    EXPECT_EQ(ClaveSiguiente(Renglon("4", "", "", "", "", "")), QStringLiteral("5"));
    EXPECT_EQ(ClaveSiguiente(Renglon("", "", "", "", "", "")), QStringLiteral("1"));
}

// The empty list is answered first, even for user 0, who gets in through "00" and not by being
// user 0. Entries are trimmed before they are compared, then must match whole: "01 02" does not
// admit "01 02 03" under it.
TEST(RenglonesActividad, CentrosDeCostoDelUsuario)
{
    const QString cc = QStringLiteral("01 02 03");
    const struct {
        QStringList lista;
        long usuario;
        AccesoCCosto esperado;
    } casos[] = {
        {{}, 0, AccesoCCosto::SinCentrosAutorizados},
        {{QStringLiteral("01 02 04"), QStringLiteral(" 01 02 03 ")}, 5, AccesoCCosto::Permitido},
        {{QStringLiteral("01 02 04")}, 5, AccesoCCosto::NoPermitido},
        // "00" admits every cost centre only for the user whose id is 0.
        {{QStringLiteral("00")}, 0, AccesoCCosto::Permitido},
        {{QStringLiteral(" 00")}, 5, AccesoCCosto::NoPermitido},
        {{QStringLiteral("01 02")}, 5, AccesoCCosto::NoPermitido},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AccesoCCostoUsuario(cc, c.lista, c.usuario), c.esperado) << c.lista.join(',').toStdString();
}

// Zeros are put in front up to the width given: " 7 " at width 3 gives "007". A text that is no
// number, or whose value is not above 0, gives an empty one, which the checks then take as a
// missing cost centre. A text longer than the width is not cut.
TEST(RenglonesActividad, RellenoDelCentroDeCostos)
{
    const struct {
        const char* texto;
        int ancho;
        const char* esperado;
    } casos[] = {
        {"1", 2, "01"},    {" 7 ", 3, "007"},       {"12", 2, "12"},  {"0", 2, ""},
        {"abc", 2, ""},    {"", 2, ""},             {"-3", 2, ""},
        // A whole cost centre typed keeps the zeros it starts with.
        {"010203", 2, "010203"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RellenaCCostoMeta(QString::fromUtf8(c.texto), c.ancho), QString::fromUtf8(c.esperado)) << c.texto;
}

// The tests run as user 5 with "01 02 03" as the one authorised cost centre. That is the centre
// Captura uses, so the unchanged capture passes all checks and each case can spoil one thing.
class Metas : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip in the base SetUp returns from that function alone, so it must be asked for here
        // before going on.
        if (IsSkipped()) return;
        // Set before any test builds a ContextoSesion, since the context takes both values when it
        // is created.
        gUsuarioID = 5;
        gCCostosUsuario = {QStringLiteral("01 02 03")};
    }
    // Runs after a skipped SetUp too. Both globals outlive the test, so they go back to user 0 and
    // an empty list for the suites that follow.
    void TearDown() override
    {
        gCCostosUsuario.clear();
        gUsuarioID = 0;
        PruebaContable::TearDown();
    }

    // A valid goal with three complete rows. Their costs are a whole number, two decimals and a
    // fraction below 1, so each save also tries the figures' way to the database and back.
    static CapturaMeta Captura()
    {
        CapturaMeta c;
        c.ccosto = QStringLiteral("01 02 03");
        c.clave = QStringLiteral("5");
        c.descripcion = QStringLiteral("CAPACITAR AL PERSONAL");
        c.meta = QStringLiteral("120");
        c.renglones = {Renglon("1", "CURSO DE CAJA", "4", "1000", "ENE-MAR", "JUAN"),
                       Renglon("2", "CURSO DE ARCHIVO", "2", "500.25", "ABR", "ANA"),
                       Renglon("3", "EVALUACION", "1", "0.5", "DIC", "LUIS")};
        return c;
    }
    // Gives each row as its fields joined by '|'. Fields pass through double, so 1.5 and 1.5000
    // read the same on each engine, but text columns would come out as 0 and QString::number keeps
    // six significant digits. Long figures must be compared through Actividades instead.
    QStringList Filas(const QString& sql)
    {
        QStringList r;
        const auto rs = con->Ejecuta(sql);
        // ASSERT macros need a function that returns void. The failure is noted here and the next
        // line leaves before the missing result is used.
        EXPECT_TRUE(rs) << sql.toStdString();
        if (!rs) return r;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs->Columnas().size(); ++i) c << QString::number(rs->Campo(i).toDouble());
            r << c.join('|');
        }
        return r;
    }
    // Reads back goal 5 of "01 02 03" through LeeActividades, one line for each activity with its
    // quarters at the end, such as "1 CURSO DE CAJA 4 1000 ENE-MAR JUAN 3/1/0/0". An empty list
    // means that no activity was stored.
    QStringList Actividades()
    {
        std::vector<Actividad> a;
        EXPECT_TRUE(LeeActividades(con, QStringLiteral("01 02 03"), 5, a));
        QStringList r;
        for (const Actividad& x : a)
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7/%8/%9/%10")
                     .arg(x.clave)
                     .arg(x.descripcion)
                     .arg(TextoCifraMeta(x.eventos), TextoCifraMeta(x.costo), x.meses, x.responsable,
                          TextoCifraMeta(x.trimestre[0]), TextoCifraMeta(x.trimestre[1]), TextoCifraMeta(x.trimestre[2]),
                          TextoCifraMeta(x.trimestre[3]));
        return r;
    }
    // Each entry of filas is the activity's key and then its four quarters, so quarter t, counted
    // from 0, is at f[t + 1]. All four travel whichever quarter is open. The heading repeats that
    // of Captura, so the goal saved by it is the one found.
    CapturaAvance Avance(int trimestre, const std::vector<std::array<const char*, 5>>& filas)
    {
        CapturaAvance a;
        a.ccosto = QStringLiteral("01 02 03");
        a.clave = QStringLiteral("5");
        a.descripcion = QStringLiteral("CAPACITAR AL PERSONAL");
        a.meta = QStringLiteral("120");
        a.trimestre = trimestre;
        for (const auto& f : filas) {
            RenglonActividad r;
            r.clave = QString::fromUtf8(f[0]);
            // A quarter given as "" stays blank here and is stored as 0.
            for (int t = 0; t < 4; ++t) r.trimestre[t] = QString::fromUtf8(f[t + 1]);
            a.renglones.push_back(r);
        }
        return a;
    }
};

// ValidaMeta returns the first objection with its text, icon, title and the field to go to, or
// nothing when the goal can be saved. It shows no dialog itself, which the last line checks;
// showing the message is left to its caller.
TEST_P(Metas, ValidacionesAntesDeGuardar)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const struct {
        const char* caso;
        // Spoils the valid capture in one way. Some cases ignore the capture and change the user's
        // list in the context, which they hold by reference.
        std::function<void(CapturaMeta&)> cambia;
        QString texto;
        Icono icono;
        QString titulo;
        // Where the focus must go. It is not always the field at fault: a quantity of 0 sends the
        // user to CampoMeta::Clave.
        CampoMeta foco;
    } casos[] = {
        {"cost centre that does not exist", [](CapturaMeta& c) { c.ccosto = QStringLiteral("01 02 09"); },
         textos::kFaltaCCosto, Icono::Informacion, {}, CampoMeta::CCosto},
        {"blank cost centre", [](CapturaMeta& c) { c.ccosto.clear(); }, textos::kFaltaCCosto, Icono::Informacion, {},
         CampoMeta::CCosto},
        // The user's list is checked again at save, not only when the field is left.
        {"last level outside the user's list", [&ctx](CapturaMeta&) { ctx.ccostosUsuario = {QStringLiteral("01 02 04")}; },
         QStringLiteral("Centro de Costos no válido para este Usuario"), Icono::Critico, textos::kTituloCCostos,
         CampoMeta::CCosto},
        {"user without cost centres", [&ctx](CapturaMeta&) { ctx.ccostosUsuario.clear(); },
         QStringLiteral("El Usuario no tiene registrado Centros de Costo autorizados, \nFavor de cominicarse con su "
                        "departamento de sistemas paa que le habilite cuando menos un centro de costos"),
         Icono::Critico, textos::kTituloCCostos, CampoMeta::CCosto},
        {"00 for a user other than 0", [&ctx](CapturaMeta&) { ctx.ccostosUsuario = {QStringLiteral("00")}; },
         QStringLiteral("Centro de Costos no válido para este Usuario"), Icono::Critico, textos::kTituloCCostos,
         CampoMeta::CCosto},
        {"goal number 0", [](CapturaMeta& c) { c.clave = QStringLiteral("0"); }, textos::kFaltaClaveMeta,
         Icono::Informacion, {}, CampoMeta::Clave},
        {"blank description", [](CapturaMeta& c) { c.descripcion = QStringLiteral("   "); },
         textos::kFaltaDescripcionMeta, Icono::Informacion, {}, CampoMeta::Descripcion},
        {"quantity 0", [](CapturaMeta& c) { c.meta.clear(); }, textos::kFaltaCantidadMeta, Icono::Informacion, {},
         CampoMeta::Clave},
        {"no rows", [](CapturaMeta& c) { c.renglones.clear(); }, textos::kFaltaActividad, Icono::Informacion, {},
         CampoMeta::Actividades},
        {"only incomplete rows", [](CapturaMeta& c) { c.renglones = {RenglonNuevo(QStringLiteral("1")), RenglonNuevo(QStringLiteral("2"))}; },
         textos::kFaltaActividad, Icono::Informacion, {}, CampoMeta::Actividades},
        {"one number twice", [](CapturaMeta& c) { c.renglones[2].clave = QStringLiteral("1"); },
         QStringLiteral("La Actividad 1 ya esta Registrada, Verifique..."), Icono::Critico, QStringLiteral("DUPLICADO"),
         CampoMeta::Actividades},
    };
    for (const auto& c : casos) {
        // Earlier cases may have changed or emptied this list, so it is put back before each one;
        // otherwise a later case would stop at the cost centre and never reach its own check.
        ctx.ccostosUsuario = {QStringLiteral("01 02 03")};
        CapturaMeta m = Captura();
        c.cambia(m);
        const auto r = ValidaMeta(ctx, m);
        // An ASSERT, since the lines below read through r.
        ASSERT_TRUE(r) << c.caso;
        EXPECT_EQ(r->texto, c.texto) << c.caso;
        EXPECT_EQ(r->icono, c.icono) << c.caso;
        EXPECT_EQ(r->titulo, c.titulo) << c.caso;
        EXPECT_EQ(r->foco, c.foco) << c.caso;
    }
    ctx.ccostosUsuario = {QStringLiteral("01 02 03")};
    EXPECT_FALSE(ValidaMeta(ctx, Captura()));
    // A cost centre above the last level needs no place in the user's list; "00" serves user 0.
    CapturaMeta arriba = Captura();
    arriba.ccosto = QStringLiteral("01 02");
    EXPECT_FALSE(ValidaMeta(ctx, arriba));
    // The globals change now, but ctx still holds user 5 and the old list, so a second context is
    // needed to see user 0.
    gCCostosUsuario = {QStringLiteral("00")};
    gUsuarioID = 0;
    {
        // A context takes the session's user and cost centres as they are when the work starts.
        ContextoSesion delUsuario0;
        delUsuario0.AbreContable();
        EXPECT_FALSE(ValidaMeta(delUsuario0, Captura()));
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// A goal handed to its save by any caller is refused as the window refuses it (apart from the
// user's cost centres, which are the window's session), its message left on the connection for
// the save's error text; nothing is written.
TEST_P(Metas, LoQueLaVentanaRehusaNoSeGuarda)
{
    const struct {
        const char* caso;
        std::function<void(CapturaMeta&)> cambia;
        QString texto;
    } casos[] = {
        {"goal number 0", [](CapturaMeta& c) { c.clave = QStringLiteral("0"); }, textos::kFaltaClaveMeta},
        {"blank description", [](CapturaMeta& c) { c.descripcion = QStringLiteral("   "); }, textos::kFaltaDescripcionMeta},
        {"quantity 0", [](CapturaMeta& c) { c.meta = QStringLiteral("0"); }, textos::kFaltaCantidadMeta},
        {"no rows", [](CapturaMeta& c) { c.renglones.clear(); }, textos::kFaltaActividad},
        {"one number twice", [](CapturaMeta& c) { c.renglones[2].clave = QStringLiteral("1"); },
         QStringLiteral("La Actividad 1 ya esta Registrada, Verifique...")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CapturaMeta m = Captura();
        c.cambia(m);
        // Called without ValidaMeta before it, so the refusal must come from the save itself.
        EXPECT_FALSE(GuardaMeta(con, m));
        // The message is compared by its end, because the error text puts a number and a heading
        // in front of it. It is read before the queries below use the same connection.
        EXPECT_TRUE(TextoErrorGuardado(con).endsWith(c.texto)) << TextoErrorGuardado(con).toStdString();
        EXPECT_EQ(Filas(QStringLiteral("SELECT MET_Clave FROM PPT_Metas")), QStringList());
        EXPECT_EQ(Actividades(), QStringList());
    }
    // The unchanged capture is then accepted on the same connection: the refusals came from the
    // spoiled fields and left nothing behind that would stop a later save.
    EXPECT_TRUE(GuardaMeta(con, Captura()));
}

// This is the check made on leaving the field, with false as third argument. It has its own text
// and title for an unknown centre, while ValidaMeta answers the same mistake with kFaltaCCosto and
// no title.
TEST_P(Metas, AlSalirDelCampoUnCentroQueNoExisteSeRechazaConSuTitulo)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    QString nombre;
    const auto r = ValidaCCostoMeta(ctx, QStringLiteral("01 09"), false, &nombre);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, QStringLiteral("Centro de Costos no existe"));
    EXPECT_EQ(r->titulo, QStringLiteral("Válida Centros de Costos"));
    // An accepted centre returns no objection and has its name written through the pointer.
    EXPECT_FALSE(ValidaCCostoMeta(ctx, QStringLiteral("01 02 03"), false, &nombre));
    EXPECT_EQ(nombre, QStringLiteral("CAJA GENERAL"));
}

TEST_P(Metas, UnaMetaNuevaGuardaSoloLosRenglonesCompletos)
{
    CapturaMeta m = Captura();
    // The blank row for the next activity is still in the grid when the goal is saved. It must
    // neither stop the save nor be stored.
    m.renglones.push_back(RenglonNuevo(QStringLiteral("4")));
    ASSERT_TRUE(GuardaMeta(con, m));
    Meta leida;
    ASSERT_EQ(LeeMeta(con, QStringLiteral("01 02 03"), 5, leida), LecturaMeta::Existe);
    EXPECT_EQ(leida.descripcion, QStringLiteral("CAPACITAR AL PERSONAL"));
    EXPECT_EQ(TextoCifraMeta(leida.meta), QStringLiteral("120"));
    // All four false: a new goal has no quarter with progress recorded.
    EXPECT_EQ(leida.avance, (std::array<bool, 4>{}));
    EXPECT_EQ(Actividades(), (QStringList{"1 CURSO DE CAJA 4 1000 ENE-MAR JUAN 0/0/0/0",
                                          "2 CURSO DE ARCHIVO 2 500.25 ABR ANA 0/0/0/0",
                                          "3 EVALUACION 1 0.5 DIC LUIS 0/0/0/0"}));
    // A goal that is not there has an answer of its own, so that a caller can tell a new goal from
    // a stored one.
    EXPECT_EQ(LeeMeta(con, QStringLiteral("01 02 03"), 6, leida), LecturaMeta::NoExiste);
    EXPECT_FALSE(con->EnTransaccion());
}

// A second save must update the stored rows and not delete and insert them again, because the
// quarters are not part of CapturaMeta and would be lost.
TEST_P(Metas, UnaMetaGuardadaDosVecesConservaSuAvance)
{
    ASSERT_TRUE(GuardaMeta(con, Captura()));
    // Two progress saves leave activity 1 at 3/1, activity 2 at 1/1 and activity 3 at 1/0, with
    // quarters 1 and 2 marked on the goal.
    ASSERT_TRUE(GuardaAvance(con, Avance(1, {{"1", "3", "", "", ""}, {"2", "1", "", "", ""}, {"3", "1", "", "", ""}})));
    ASSERT_TRUE(GuardaAvance(con, Avance(2, {{"1", "3", "1", "", ""}, {"2", "1", "1", "", ""}, {"3", "1", "0", "", ""}})));

    // Activity 1 changed, 2 taken out, 3 left incomplete in the grid, 4 added.
    CapturaMeta m = Captura();
    m.descripcion = QStringLiteral("CAPACITAR A TODO EL PERSONAL");
    m.renglones = {Renglon("1", "CURSO DE CAJA Y BANCOS", "5", "1200", "ENE-ABR", "JUAN"),
                   Renglon("3", "EVALUACION", "1", "0.5", "DIC", ""),
                   Renglon("4", "ENCUESTA", "1", "100", "NOV", "ANA")};
    ASSERT_TRUE(GuardaMeta(con, m));
    Meta leida;
    ASSERT_EQ(LeeMeta(con, QStringLiteral("01 02 03"), 5, leida), LecturaMeta::Existe);
    EXPECT_EQ(leida.descripcion, QStringLiteral("CAPACITAR A TODO EL PERSONAL"));
    EXPECT_EQ(leida.avance, (std::array<bool, 4>{true, true, false, false}));
    // Activity 1 takes the new texts and figures and keeps 3/1. Activity 2 is deleted, since its
    // key is gone from the grid. Activity 3 is neither updated nor deleted: it still has LUIS and
    // its 1. Activity 4 starts with zeros. Deleting whatever is not complete, instead of whatever
    // is absent, would lose activity 3 and its progress.
    EXPECT_EQ(Actividades(), (QStringList{"1 CURSO DE CAJA Y BANCOS 5 1200 ENE-ABR JUAN 3/1/0/0",
                                          "3 EVALUACION 1 0.5 DIC LUIS 1/0/0/0",
                                          "4 ENCUESTA 1 100 NOV ANA 0/0/0/0"}));
}

// A progress save marks the open quarter on the goal and writes the four quarter columns of each
// activity it is given. The mark of quarter 1 stays when quarter 2 is saved.
TEST_P(Metas, ElAvanceMarcaElTrimestreYEscribeLosCuatro)
{
    ASSERT_TRUE(GuardaMeta(con, Captura()));
    ASSERT_TRUE(GuardaAvance(con, Avance(1, {{"1", "2", "", "", ""}, {"2", "1", "", "", ""}, {"3", "1", "", "", ""}})));
    // Quarter 2 open: activity 3 was taken out of the grid, and keeps what it had.
    ASSERT_TRUE(GuardaAvance(con, Avance(2, {{"1", "2", "1.5", "", ""}, {"2", "1", "0", "", ""}})));
    Meta leida;
    ASSERT_EQ(LeeMeta(con, QStringLiteral("01 02 03"), 5, leida), LecturaMeta::Existe);
    EXPECT_EQ(leida.avance, (std::array<bool, 4>{true, true, false, false}));
    // Sorted by key, since without ORDER BY the rows may come in a different order on each engine.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ACT_Clave, ACT_Trim1, ACT_Trim2, ACT_Trim3, ACT_Trim4 FROM PPT_Actividades "
                                   "ORDER BY ACT_Clave")),
              (QStringList{"1|2|1.5|0|0", "2|1|0|0|0", "3|1|0|0|0"}));
    EXPECT_FALSE(con->EnTransaccion());
}

// The heading is checked as for a goal, and then the open quarter must be from 1 to 4: 0 and 5 are
// both refused with the same text, and 4 is accepted after the loop.
TEST_P(Metas, ValidacionesDelAvance)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    ASSERT_TRUE(GuardaMeta(con, Captura()));
    const struct {
        const char* caso;
        std::function<void(CapturaAvance&)> cambia;
        QString texto;
    } casos[] = {
        {"no cost centre", [](CapturaAvance& a) { a.ccosto = QStringLiteral("09"); }, textos::kFaltaCCosto},
        {"goal number", [](CapturaAvance& a) { a.clave.clear(); }, textos::kFaltaClaveMeta},
        {"description", [](CapturaAvance& a) { a.descripcion.clear(); }, textos::kFaltaDescripcionMeta},
        {"quantity", [](CapturaAvance& a) { a.meta = QStringLiteral("0"); }, textos::kFaltaCantidadMeta},
        {"no quarter open", [](CapturaAvance& a) { a.trimestre = 0; }, textos::kSinTrimestre},
        {"quarter 5", [](CapturaAvance& a) { a.trimestre = 5; }, textos::kSinTrimestre},
    };
    for (const auto& c : casos) {
        CapturaAvance a = Avance(1, {{"1", "1", "", "", ""}});
        c.cambia(a);
        const auto r = ValidaAvance(ctx, a);
        ASSERT_TRUE(r) << c.caso;
        EXPECT_EQ(r->texto, c.texto) << c.caso;
        // All these refusals except the cost centre's send the focus to the goal number, even when
        // the description or the quantity is the one missing.
        if (c.texto != textos::kFaltaCCosto) { EXPECT_EQ(r->foco, CampoMeta::Clave) << c.caso; }
    }
    EXPECT_FALSE(ValidaAvance(ctx, Avance(4, {{"1", "1", "", "", ""}})));
    // No column is written without a quarter open.
    EXPECT_FALSE(GuardaAvance(con, Avance(0, {{"1", "7", "", "", ""}})));
    EXPECT_EQ(Filas(QStringLiteral("SELECT SUM(ACT_Trim1) FROM PPT_Actividades")), QStringList{"0"});
}

// The goal's and activities' figures go to the database as their digits and come back so; one
// that is no number or does not fit its column is refused, named, and nothing is written.
TEST_P(Metas, LasCifrasSeGuardanExactasYLasQueNoCabenSeRechazan)
{
    // The context serves the checks and con the saves. Both must agree on each figure: what
    // ValidaMeta lets through GuardaMeta stores, and what one refuses so does the other.
    ContextoSesion ctx;
    ctx.AbreContable();
    // SQLite keeps a NUMERIC of more than 15 digits as a double.
    const QString grande = EsPostgres() ? QStringLiteral("12345678901234.5678") : QStringLiteral("12345678901.2345");
    CapturaMeta m = Captura();
    m.meta = grande;
    m.renglones[0].costo = grande;
    // No objection: the longest figure still fits the goal's and the cost's columns.
    ASSERT_FALSE(ValidaMeta(ctx, m));
    ASSERT_TRUE(GuardaMeta(con, m));
    Meta leida;
    ASSERT_EQ(LeeMeta(con, QStringLiteral("01 02 03"), 5, leida), LecturaMeta::Existe);
    EXPECT_EQ(TextoCifraMeta(leida.meta), grande);
    EXPECT_EQ(Actividades().value(0), QStringLiteral("1 CURSO DE CAJA 4 %1 ENE-MAR JUAN 0/0/0/0").arg(grande));
    // Four decimals must survive as well. The row read next also shows that saving progress leaves
    // the long cost as it was.
    ASSERT_TRUE(GuardaAvance(con, Avance(1, {{"1", "0.0001", "", "", ""}})));
    EXPECT_EQ(Actividades().value(0), QStringLiteral("1 CURSO DE CAJA 4 %1 ENE-MAR JUAN 0.0001/0/0/0").arg(grande));

    // Fifteen digits before the point, one more than the fourteen of 12345678901234.5678, which
    // fits.
    const QString pasado = QStringLiteral("100000000000000");
    const struct {
        const char* caso;
        std::function<void(CapturaMeta&)> cambia;
        QString texto;
    } casos[] = {
        {"the goal past its column", [&](CapturaMeta& c) { c.meta = pasado; }, textos::kCantidadMetaInvalida},
        {"a cost past its column", [&](CapturaMeta& c) { c.renglones[1].costo = pasado; },
         textos::CifraActividadInvalida(QStringLiteral("2"))},
        {"events past their column", [&](CapturaMeta& c) { c.renglones[2].eventos = pasado; },
         textos::CifraActividadInvalida(QStringLiteral("3"))},
    };
    // Taken after the saves above, so it holds the long cost and the 0.0001, and a partial write
    // by any refused save would show.
    const QStringList antes = Actividades();
    for (const auto& c : casos) {
        CapturaMeta x = Captura();
        c.cambia(x);
        const auto r = ValidaMeta(ctx, x);
        ASSERT_TRUE(r) << c.caso;
        EXPECT_EQ(r->texto, c.texto) << c.caso;
        // Only one figure is wrong in each capture, yet the whole goal is refused and its other
        // rows are not written.
        EXPECT_FALSE(GuardaMeta(con, x)) << c.caso;
        EXPECT_EQ(Actividades(), antes) << c.caso;
    }
    // The figure that does not fit is in quarter 2 while quarter 1 is open. It is refused all the
    // same, because all four columns would be written. Row 1 is valid and comes first, but its 2
    // must not be stored either.
    const CapturaAvance a = Avance(1, {{"1", "2", "", "", ""}, {"2", "", "100000000000000", "", ""}});
    const auto r = ValidaAvance(ctx, a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, textos::CifraActividadInvalida(QStringLiteral("2")));
    EXPECT_FALSE(GuardaAvance(con, a));
    EXPECT_EQ(Actividades(), antes);
    EXPECT_FALSE(con->EnTransaccion());
}

// A second goal in the same cost centre, with the same activity keys 1 to 3, shows that the
// deletion goes by goal number too and not by cost centre alone.
TEST_P(Metas, EliminarBorraLaMetaYSusActividades)
{
    ASSERT_TRUE(GuardaMeta(con, Captura()));
    CapturaMeta otra = Captura();
    otra.clave = QStringLiteral("6");
    ASSERT_TRUE(GuardaMeta(con, otra));
    ASSERT_TRUE(EliminaMeta(con, QStringLiteral("01 02 03"), 5));
    EXPECT_EQ(Filas(QStringLiteral("SELECT MET_Clave FROM PPT_Metas")), QStringList{"6"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT ACT_Meta FROM PPT_Actividades")), QStringList{"6"});
    EXPECT_FALSE(con->EnTransaccion());
}

// Renaming a table makes the statements on it fail halfway through a save, after earlier ones have
// worked. Each table must get its name back before the data is read again.
TEST_P(Metas, UnaFallaDejaTodoComoEstaba)
{
    ASSERT_TRUE(GuardaMeta(con, Captura()));
    // The goal's row is written first; the failure on the activities undoes it.
    Ejecuta(QStringLiteral("ALTER TABLE PPT_Actividades RENAME TO PPT_ActividadesX"));
    CapturaMeta m = Captura();
    m.descripcion = QStringLiteral("OTRA");
    EXPECT_FALSE(GuardaMeta(con, m));
    // The failed save must end its own transaction; left open, it would take in the statements
    // that follow on this connection.
    EXPECT_FALSE(con->EnTransaccion());
    // The error text is still there after the rollback, so the caller can show it once the save
    // has returned false.
    EXPECT_FALSE(TextoErrorGuardado(con).isEmpty());
    EXPECT_TRUE(TextoErrorGuardado(con).startsWith(QStringLiteral("Error No. ")));
    EXPECT_TRUE(TextoErrorGuardado(con).contains(QStringLiteral("\rDescripción: ")));
    // The progress save touches the same missing table and fails as well. The four false marks
    // read below show that quarter 3 was not left marked on the goal.
    EXPECT_FALSE(GuardaAvance(con, Avance(3, {{"1", "1", "", "", ""}})));
    Ejecuta(QStringLiteral("ALTER TABLE PPT_ActividadesX RENAME TO PPT_Actividades"));
    Meta leida;
    ASSERT_EQ(LeeMeta(con, QStringLiteral("01 02 03"), 5, leida), LecturaMeta::Existe);
    // The old description is back, so the goal's update was undone along with the failed
    // activities.
    EXPECT_EQ(leida.descripcion, QStringLiteral("CAPACITAR AL PERSONAL"));
    EXPECT_EQ(leida.avance, (std::array<bool, 4>{}));

    // Deleting: the activities go first, then the goal fails; both stay.
    Ejecuta(QStringLiteral("ALTER TABLE PPT_Metas RENAME TO PPT_MetasX"));
    EXPECT_FALSE(EliminaMeta(con, QStringLiteral("01 02 03"), 5));
    Ejecuta(QStringLiteral("ALTER TABLE PPT_MetasX RENAME TO PPT_Metas"));
    // Had the deletion not been one transaction, the goal would remain with none of its three
    // activities.
    EXPECT_EQ(Actividades().size(), qsizetype(3));
}

PROVEXA_INSTANCIA_MOTORES(Metas);

}  // namespace
