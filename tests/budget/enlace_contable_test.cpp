// The accounting connection: opening from the company's link setting, the keep-open series,
// the kind of the setting, the login's accounting step and the search dialog's use of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/enlace_prueba.h"
#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/nombres_contables.h"
#include "core/cifrado.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the accounting connection end to end: a test writes the company's link setting into
// Parametros(), runs an opening, a login step, a look-up or a search dialog, then reads back the
// globals, the dialogs recorded in dialogos and the stored rows. Connection, kind, availability
// and level widths are process-wide globals, so loops over several cases put back the state they
// judge before each case. The opening, the login step and TipoBaseContable() read the same setting
// but react differently to an empty or broken one, and the tests pin those differences. Branches
// on EsPostgres() hold what differs between the engines.
class EnlaceContable : public PruebaContable {
protected:
    // A server setting that no server answers (nothing listens on port 1).
    static QString ServidorInaccesible(const QString& tipo)
    {
        // The password given here is the text the rejected-server test searches for in the
        // warning. Changing it here alone would leave that check passing without proving anything.
        sql::DatosConexion d = sql::DatosConexion::Servidor(QStringLiteral("127.0.0.1:1"), QStringLiteral("contable"),
                                                            QStringLiteral("sa"), QStringLiteral("secreto"));
        // The kind becomes part of the setting, so one unreachable address serves both as a kind 2
        // and as a kind 3 server.
        return AjusteServidorContable(d, tipo);
    }
    // The table name is pasted into the SQL as it stands, so pass fixed names only.
    int Filas(const QString& tabla) { return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
};

// Pins the ownership rule for the three ways of opening: the plain call, ContextoSesion and
// AlcanceContable. Whoever finds the connection closed and opens it must close it; whoever finds
// it open must leave it open.
TEST_P(EnlaceContable, LaConexionEsDeQuienLaAbrio)
{
    AbreConexionContable();
    ASSERT_TRUE(ConexionContableAbierta());
    EXPECT_TRUE(gContabilidadDisponible);
    // The global takes the kind from the setting: 1 for a SQLite file, 2 for a PostgreSQL server.
    EXPECT_EQ(gTipoConexionContable, EsPostgres() ? 2 : 1);
    {
        // A context made inside a caller's opening, and a look-up handed its connection, leave
        // it open; the caller closes it.
        ContextoSesion ctx;
        // The connection is already open at this point, so this context does not become its owner.
        ctx.AbreContable();
        EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 7), QStringLiteral("PAPELERA DEL NORTE"));
    }
    // Fails if the context above closed at its end a connection it had not opened.
    EXPECT_TRUE(ConexionContableAbierta());
    CierraConexionContable();
    EXPECT_FALSE(ConexionContableAbierta());
    CierraConexionContable();  // on a closed connection: nothing
    EXPECT_FALSE(ConexionContableAbierta());
    {
        // A context of its own opens it and closes it at its end.
        ContextoSesion ctx;
        // The same call as before, but now with nothing open, so this context is the owner and its
        // destructor has to close.
        ctx.AbreContable();
        EXPECT_EQ(BuscaNombreCuenta(ctx.contable, QStringLiteral("5101")), QStringLiteral("MATERIALES Y SUMINISTROS"));
        EXPECT_TRUE(ConexionContableAbierta());
    }
    EXPECT_FALSE(ConexionContableAbierta());

    {
        // A scope holds it for a piece of work: neither the look-ups nor an inner scope end it;
        // the scope's end does. (A close inside, which nothing but the session's own steps may
        // do, is mended here by the opening right after it.)
        const AlcanceContable alcance;
        ASSERT_TRUE(alcance.abierta());
        EXPECT_EQ(BuscaNombreCCosto(alcance.contable(), QStringLiteral("01 02")), QStringLiteral("TESORERIA"));
        CierraConexionContable();
        AbreConexionContable();
        { const AlcanceContable interno; }
        // The inner scope began with the connection open, so its end must not have closed it.
        EXPECT_TRUE(ConexionContableAbierta());
        // The connection is asked of the scope again after the close and reopening, and what it
        // hands out must still serve a look-up.
        EXPECT_EQ(BuscaNombreCuenta(alcance.contable(), QStringLiteral("5101")), QStringLiteral("MATERIALES Y SUMINISTROS"));
    }
    // The outer scope remains the owner even though the connection was closed and reopened while
    // it was alive.
    EXPECT_FALSE(ConexionContableAbierta());

    // A scope inside a caller's opening leaves the connection to the caller.
    AbreConexionContable();
    { const AlcanceContable alcance; }
    EXPECT_TRUE(ConexionContableAbierta());
    CierraConexionContable();
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Two outcomes are told apart. An empty setting or a lone kind means that no accounting is set up:
// no connection, no message, and the availability flag on. A setting that says more but cannot be
// used turns the flag off and warns once.
TEST_P(EnlaceContable, CasosDelAjuste)
{
    const QString faltante = QFileInfo(QDir::tempPath() + QStringLiteral("/no-existe-provexa/conta.db")).filePath();
    struct Caso {
        const char* nombre;
        QString ajuste;
        bool disponible;
        bool avisa;
        // The opening must leave the setting as written even when it fails; it is the login step
        // that empties a bad one.
        QString ajusteDespues;
    };
    const Caso casos[] = {
        {"vacio", QString(), true, false, QString()},
        {"solo el tipo 1", QStringLiteral("1"), true, false, QString()},
        {"servidor sin lo demas", QStringLiteral("2 127.0.0.1"), false, true, QStringLiteral("2 127.0.0.1")},
        {"archivo que no existe", QStringLiteral("1 ") + faltante, false, true, QStringLiteral("1 ") + faltante},
        {"tipo que no es numero", QStringLiteral("X contable.db"), false, true, QStringLiteral("X contable.db")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        // Drops any connection object left by the previous case, so that the closed state checked
        // below belongs to this one.
        gConexionContable.reset();
        // The flag starts at the opposite of the expected value, so the check proves that the
        // opening wrote it. For "vacio" it starts false and must end true.
        gContabilidadDisponible = !c.disponible;
        Parametros().EMP_DBaseContableCta = c.ajuste;
        AbreConexionContable();
        EXPECT_FALSE(ConexionContableAbierta());
        EXPECT_EQ(gContabilidadDisponible, c.disponible);
        EXPECT_EQ(MensajesDeEnlace(), c.avisa ? 1 : 0);
        if (c.avisa) {
            const auto& m = dialogos.mostrados.back();
            // The text is compared whole, so a change of wording must be made here too. The word
            // "configuarada" is also what the rejected-server test uses to recognise this message.
            EXPECT_EQ(m.texto, QStringLiteral("La conexión con Vantrel no esta bien configuarada, Favor de configurarla "
                                              "en el menú /Datos generales/Empresa\n\nNo habrá conexión con Vantrel hasta "
                                              "que se configure correctamente,\nEl sistema no funcionara correctamente "
                                              "sin acceso a Vantrel"));
            EXPECT_EQ(m.icono, Icono::Informacion);
        } else {
            EXPECT_TRUE(dialogos.mostrados.empty());
        }
        EXPECT_EQ(Parametros().EMP_DBaseContableCta, c.ajusteDespues);
    }
    // A missing database file is never created empty.
    EXPECT_FALSE(QFile::exists(faltante));
}

// The setting holds a bare file name, so the look-up depends on resolving it against the program
// folder and not against the working directory.
TEST_P(EnlaceContable, UnArchivoRelativoSeBuscaEnLaCarpetaDelPrograma)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    if (EsPostgres()) GTEST_SKIP() << "un archivo contable es de SQLite";
    const QString nombre = QStringLiteral("conta-relativa.db");
    // QFile::copy does not overwrite, so a copy left by an interrupted run would make the copy
    // below fail.
    QFile::remove(CarpetaPrograma() + nombre);
    // Closed before copying, because a SQLite file copied while in use can miss changes still held
    // in its journal.
    contable->Cierra();
    ASSERT_TRUE(QFile::copy(datosContable.archivo, CarpetaPrograma() + nombre));
    Parametros().EMP_DBaseContableCta = QStringLiteral("1 ") + nombre;
    EXPECT_EQ(BuscaNombreCuenta(ctx.contable, QStringLiteral("1102 01")), QStringLiteral("BANCO DEL CENTRO"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    // The connection is released before the file is removed, since Windows does not delete a file
    // that is still open.
    gConexionContable.reset();
    QFile::remove(CarpetaPrograma() + nombre);
}

// The opening and TipoBaseContable() read kind 3 differently: the first goes to a server, the
// second knows only 1 and 2 and answers 0. On PostgreSQL, mid(1) drops the leading kind and keeps
// the rest, so "2 host" becomes "3 host".
TEST_P(EnlaceContable, UnTipoTresAbreComoServidorYTipoBaseContableDaCero)
{
    // On PostgreSQL the test's own server answers; on SQLite no server does, but the opening
    // still goes to a server.
    Parametros().EMP_DBaseContableCta =
        EsPostgres() ? QStringLiteral("3") + ajuste.mid(1) : ServidorInaccesible(QStringLiteral("3"));
    AbreConexionContable();
    EXPECT_EQ(gTipoConexionContable, 3);
    // The connection object exists even when the server did not answer. It is asserted first
    // because the next lines dereference it.
    ASSERT_TRUE(gConexionContable);
    EXPECT_EQ(gConexionContable->motor(), sql::Motor::PostgreSQL);
    EXPECT_EQ(ConexionContableAbierta(), EsPostgres());
    EXPECT_EQ(TipoBaseContable(), 0);
    CierraConexionContable();
}

// TipoBaseContable() only parses the setting, so the files and servers named here need not exist.
// A number other than 1 or 2 gives 0 in silence, while an empty or non-numeric kind gives 0 with a
// warning. The opening differs here: it accepts an empty setting without a message.
TEST_P(EnlaceContable, TipoBaseContableSinTocarLaConexion)
{
    struct Caso {
        QString ajuste;
        int tipo;
        bool avisa;
    };
    const Caso casos[] = {
        {QStringLiteral("1 conta.db"), 1, false},
        {QStringLiteral("2 servidor u p base"), 2, false},
        {QStringLiteral("3 servidor u p base"), 0, false},
        {QStringLiteral("0 x"), 0, false},
        {QString(), 0, true},
        {QStringLiteral("A servidor"), 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste.toStdString());
        dialogos.Limpia();
        Parametros().EMP_DBaseContableCta = c.ajuste;
        EXPECT_EQ(TipoBaseContable(), c.tipo);
        EXPECT_EQ(MensajesDeEnlace(), c.avisa ? 1 : 0);
        EXPECT_FALSE(ConexionContableAbierta());
    }
}

// The login opens the accounting database for itself, turns the account and cost centre masks into
// level widths, stores them in the globals, in Parametros() and in the company's tables, and
// closes again.
TEST_P(EnlaceContable, ElInicioDeSesionCargaLasMascarasYLosNiveles)
{
    EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_FALSE(ConexionContableAbierta());
    // One width per level: the account "1102 01" fills the first two levels, with 4 and 2
    // characters, and a third level would add 3 more.
    EXPECT_EQ(gLongitudesCuenta, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(gLongitudesCCosto, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(gNivelesCuenta, 3);
    EXPECT_EQ(gNivelesCCosto, 3);
    EXPECT_EQ(Parametros().EMP_NivelesCuenta, 3);
    // The index counts from zero: position 2 of {4, 2, 3} is 3.
    EXPECT_EQ(Parametros().EMP_LongitudCuenta(2), 3);
    // These arrays count levels from 1, so slot 0 stays at zero and so do the slots past the last
    // level: {2, 2, 2} becomes {0, 2, 2, 2, 0}.
    EXPECT_EQ(gCaracteresNivelCCosto, (std::array<int, 5>{0, 2, 2, 2, 0}));
    EXPECT_EQ(gCaracteresNivelCuenta, (std::array<int, 4>{0, 4, 2, 3}));
    const auto niveles = con->Ejecuta(QStringLiteral(
        "SELECT EMP_NivelCuenta, EMP_NumCaracteresCuenta FROM GEN_Empresa_NivelesCuenta ORDER BY EMP_NivelCuenta"));
    ASSERT_TRUE(niveles);
    // Asserted so that the loop below never reads past the last row.
    ASSERT_EQ(niveles->RecordCount(), 3);
    const int anchos[] = {4, 2, 3};
    // Relies on the ORDER BY: row 0 must be level 1 with width 4, row 1 level 2 with width 2, row
    // 2 level 3 with width 3.
    for (int i = 0; i < 3; ++i, niveles->MoveNext()) {
        EXPECT_EQ(niveles->Campo(0).toInt(), i + 1);
        EXPECT_EQ(niveles->Campo(1).toInt(), anchos[i]);
    }
    EXPECT_EQ(Filas(QStringLiteral("GEN_Empresa_NivelesCCosto")), 3);

    // A second login of the same company rewrites the same rows.
    EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
    // Rows added again instead of replaced would give 6 here.
    EXPECT_EQ(Filas(QStringLiteral("GEN_Empresa_NivelesCuenta")), 3);
    EXPECT_EQ(Filas(QStringLiteral("GEN_Empresa_NivelesCCosto")), 3);
}

// With a mask of a single level the globals are updated, but the stored account levels are not
// rewritten.
TEST_P(EnlaceContable, UnaMascaraDeUnNivelDejaLosNivelesDeCuentaComoEstaban)
{
    // Without a separator the mask is one level, in place of the three the other tests load.
    EjecutaContable(QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = 'XXXX' WHERE ID = 'RCTA'"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_NivelesCuenta VALUES (1, 9);"
                           "INSERT INTO GEN_Empresa_NivelesCuenta VALUES (2, 9)"));
    EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_EQ(gNivelesCuenta, 1);
    EXPECT_EQ(Filas(QStringLiteral("GEN_Empresa_NivelesCuenta")), 2);
    // The seeded widths add up to 9 + 9 = 18. A rewrite from the new mask would leave a single row
    // of width 4.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(EMP_NumCaracteresCuenta) FROM GEN_Empresa_NivelesCuenta")).toInt(), 18);
}

// A missing cost centre mask is not an error: the link still counts as good and the account levels
// load as usual.
TEST_P(EnlaceContable, SinMascaraDeCentrosDeCostoNoHayNiveles)
{
    EjecutaContable(QStringLiteral("DELETE FROM [Configuracion de Empresa] WHERE ID = 'RCCTO'"));
    EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_EQ(gNivelesCuenta, 3);
    EXPECT_EQ(gNivelesCCosto, 0);
    // The whole array must be zero, so that no width from an earlier load survives.
    EXPECT_EQ(gCaracteresNivelCCosto, (std::array<int, 5>{}));
}

// For a file kind, a missing file and a file that is not a database end alike: one warning, the
// link off for the session, and a login that still succeeds.
TEST_P(EnlaceContable, UnArchivoContableFaltanteOQueNoEsBaseApagaElEnlaceConUnAviso)
{
    QTemporaryDir carpeta;
    const QString faltante = QDir::tempPath() + QStringLiteral("/no-existe-provexa/conta.db");
    const QString texto = carpeta.filePath(QStringLiteral("conta.txt"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file needs real content, since SQLite accepts an empty file as a new database. The
        // 65-byte line repeated 40 times gives 2600 bytes.
        f.write(QByteArray("Esto no es una base de datos contable, solo un archivo de texto.\n").repeated(40));
    }
    // Taken before any opening, to be compared byte by byte at the end.
    const QByteArray contenido = [&] {
        QFile f(texto);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The setting as the user wrote it, and the place the warning names: the whole path of the
    // file, a relative one under the program folder, never the raw setting with its kind.
    const std::pair<QString, QString> casos[] = {
        {faltante, faltante},
        {texto, texto},
        {QStringLiteral("datos-provexa-falta/contabilidad.db"),
         QDir::cleanPath(CarpetaPrograma() + QStringLiteral("datos-provexa-falta/contabilidad.db"))},
    };
    for (const auto& [ajuste, archivo] : casos) {
        SCOPED_TRACE(archivo.toStdString());
        dialogos.Limpia();
        // Each failed login turns the link off, so it has to be turned on again for every case.
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_DBaseContableCta = QStringLiteral("1 ") + ajuste;
        // True means that the login may go on, not that the link works; gEnlaceContableOK tells
        // that.
        EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        const auto& m = dialogos.mostrados.front();
        EXPECT_EQ(m.titulo, QStringLiteral("NO HAY ACCESO A LA BASE DE DATOS DE Vantrel"));
        EXPECT_EQ(m.texto, QStringLiteral("La BASE DE DATOS de Vantrel que debe de estar ubicada en \n") + archivo +
                               QStringLiteral("\n NO SE ENCUENTRA, La RUTA de la base de datos ES INCORRECTA, el EQUIPO donde "
                                              "está instalada está APAGADO o no hay conexión a la RED. \n\n** NO HABRÁ "
                                              "ENLACE A Vantrel **"));
        EXPECT_FALSE(Parametros().EMP_EnlaceContable);
        EXPECT_TRUE(Parametros().EMP_DBaseContableCta.isEmpty());
        EXPECT_FALSE(gEnlaceContableOK);
        // The rest of the session runs without the link and without further messages.
        dialogos.Limpia();
        // The login emptied the setting, and the opening takes an empty setting as no accounting,
        // hence no second warning.
        AbreConexionContable();
        EXPECT_FALSE(ConexionContableAbierta());
        EXPECT_TRUE(dialogos.mostrados.empty());
    }
    EXPECT_FALSE(QFile::exists(faltante));
    // The file that is not a database is left as it was.
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), contenido);
}

// SQLite records WAL mode in the file itself, so a switch made by the session would outlast its
// connection and show up in the second reading.
TEST_P(EnlaceContable, AbrirElArchivoContableNoLeCambiaElModoDeDiario)
{
    // The accounting product's file may be shared over a network, where WAL does not work.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("conta.db"));
    // Reads the journal mode through a connection of its own, outside the session's link. The
    // first call also creates the file; a failure gives an empty text or another mode, which the
    // comparisons reject.
    const auto modo = [&] {
        sql::DatosConexion d = sql::DatosConexion::SQLite(archivo);
        d.propia = false;
        sql::Conexion c(d);
        EXPECT_TRUE(c.Abre());
        const auto rs = c.Ejecuta(QStringLiteral("PRAGMA journal_mode"));
        const QString r = rs && !rs->EOF_() ? rs->Campo(0).toString().toLower() : QString();
        // SQLite writes nothing to a new file until something is stored, so creating a table makes
        // it a real database. IF NOT EXISTS lets the second call pass over the same file.
        if (c.EjecutaCambio(QStringLiteral("CREATE TABLE IF NOT EXISTS Cuentas (Cuenta VARCHAR(20))")) < 0) return QString();
        c.Cierra();
        return r;
    };
    // The starting mode must be known; otherwise an equal reading afterwards would say nothing
    // about the session.
    ASSERT_EQ(modo(), QStringLiteral("delete"));
    Parametros().EMP_EnlaceContable = true;
    Parametros().EMP_DBaseContableCta = QStringLiteral("1 ") + archivo;
    // The result is not checked: whether this bare file links is beside the point, only that it
    // was opened and left in its mode.
    EnlazaContabilidadAlIniciarSesion();
    AbreConexionContable();
    CierraConexionContable();
    EXPECT_EQ(modo(), QStringLiteral("delete"));
}

// Only the first blank of a file setting separates; whatever follows it is the path, blanks
// included.
TEST_P(EnlaceContable, UnaRutaConBlancosSeLeeEntera)
{
    if (EsPostgres()) GTEST_SKIP() << "un archivo contable es de SQLite";
    // The file the setting names, in a folder whose name has blanks.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("Mis datos/Mis cuentas.db"));
    // QFile::copy does not create folders, so the one with the blank must exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archivo).absolutePath()));
    ASSERT_TRUE(QFile::copy(datosContable.archivo, archivo));
    Parametros().EMP_EnlaceContable = true;
    Parametros().EMP_DBaseContableCta = QStringLiteral("1 ") + archivo;
    // Two elements are expected. Splitting at every blank would cut "Mis datos/Mis cuentas.db"
    // into three pieces.
    EXPECT_EQ(TokensEnlaceContable(Parametros().EMP_DBaseContableCta), (QStringList{QStringLiteral("1"), archivo}));
    EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(TipoBaseContable(), 1);
    // A missing one is named whole too.
    Parametros().EMP_EnlaceContable = true;
    // The folder exists and only the file is missing, so the warning can come only from the file.
    Parametros().EMP_DBaseContableCta = QStringLiteral("1 ") + carpeta.filePath(QStringLiteral("Mis datos/Otra cuenta.db"));
    EnlazaContabilidadAlIniciarSesion();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    // Only the end of the path is compared, since the temporary folder changes from run to run. It
    // contains both blanks, so a name cut at either would fail.
    EXPECT_TRUE(dialogos.mostrados.front().texto.contains(QStringLiteral("Mis datos/Otra cuenta.db")));
}

// Not being linked is a normal login here: it succeeds without a dialog, but it must clear what an
// earlier session left in the globals.
TEST_P(EnlaceContable, AjustesQueNoEnlazanAlIniciarSesion)
{
    struct Caso {
        const char* nombre;
        bool enlace;
        QString ajuste;
    };
    const Caso casos[] = {
        {"enlace apagado", false, QString()},
        {"un solo elemento", true, QStringLiteral("1")},
        {"vacio", true, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        gEnlaceContableOK = true;  // left by an earlier session
        // No mask in these tests has five levels, so a 0 afterwards shows that the login reset it.
        gNivelesCuenta = 5;
        Parametros().EMP_EnlaceContable = c.enlace;
        // With the link off the setting is the fixture's own, so the switch alone must keep the
        // login from linking.
        Parametros().EMP_DBaseContableCta = c.enlace ? c.ajuste : ajuste;
        EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
        EXPECT_FALSE(gEnlaceContableOK);
        EXPECT_EQ(gNivelesCuenta, 0);
        EXPECT_TRUE(dialogos.mostrados.empty());
        EXPECT_FALSE(ConexionContableAbierta());
        if (c.enlace) {
            // A lone "1" names no database, so the login empties it. The case with the link off is
            // left out of this check.
            EXPECT_TRUE(Parametros().EMP_DBaseContableCta.isEmpty());
        }
    }
}

// A server that cannot be reached is reported by the login itself, with the server, the database
// and the cause, in place of the opening's general message.
TEST_P(EnlaceContable, UnServidorQueRechazaLaConexionSeAvisaUnaVezConSuNombreYLaCausa)
{
    Parametros().EMP_EnlaceContable = true;
    Parametros().EMP_DBaseContableCta = ServidorInaccesible(QStringLiteral("2"));
    EXPECT_TRUE(EnlazaContabilidadAlIniciarSesion());
    EXPECT_FALSE(gEnlaceContableOK);
    ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    const auto& m = dialogos.mostrados.front();
    EXPECT_EQ(m.titulo, QStringLiteral("NO HAY ACCESO A LA BASE DE DATOS DE Vantrel"));
    // The address and database must match those in ServidorInaccesible().
    EXPECT_TRUE(m.texto.contains(QStringLiteral("127.0.0.1:1, base de datos contable"))) << m.texto.toStdString();
    // The server's own reason, not a message that sends the user to the settings window.
    EXPECT_TRUE(m.texto.contains(QStringLiteral("Causa: "))) << m.texto.toStdString();
    EXPECT_FALSE(m.texto.contains(QStringLiteral("configuarada")));
    // Neither the login nor the password is ever shown.
    EXPECT_FALSE(m.texto.contains(QLatin1String("secreto")));
    EXPECT_FALSE(m.texto.contains(QLatin1String("$sb1$")));
    // The rest of the session runs without the link and without further messages.
    EXPECT_FALSE(Parametros().EMP_EnlaceContable);
    dialogos.Limpia();
    // The failed login has turned the link off, so this must neither open a connection nor repeat
    // the warning.
    AbreConexionContable();
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
}

// The dialog does not open the accounting database itself; it calls an installed function that
// returns the connection together with whatever keeps it open.
TEST_P(EnlaceContable, LaBusquedaAbreYCierraLaConexionContableConElEnlace)
{
    // The context travels in the returned value as a shared pointer. The connection stays open
    // while the dialog holds that value, and the context's destructor closes it when the last copy
    // goes.
    ui::InstalaEnlaceContableBusqueda([] {
        auto ctx = std::make_shared<ContextoSesion>();
        ctx->AbreContable();
        return ui::EnlaceBusqueda{ctx->contable, ctx};
    });
    {
        ui::Localizar dlg;
        dlg.FldEnca = QStringLiteral("Catálogo de CUENTAS");
        dlg.DabaseName = QStringLiteral("CUENTAS");
        dlg.FldName = QStringLiteral("CNOM");
        dlg.FldCve = QStringLiteral("CCTAS");
        dlg.BDConta = 1;
        dlg.TipoFldCve = 1;
        dlg.FldCveMaxLen = 15;
        dlg.FldFiltro = QStringLiteral("NIVEL = 1");
        dlg.FldFind = 1;
        dlg.CodigoSalida = 0;
        dlg.show();
        EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("3"));
        // The dialog is still on screen but has already let go of the link: it keeps the
        // connection only for the search, not for its own lifetime.
        EXPECT_FALSE(ConexionContableAbierta());
        dlg.reject();
    }
    // The installed function is global, so an empty one is put back to keep it out of later tests.
    ui::InstalaEnlaceContableBusqueda({});
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
}

// The connection belongs to the main thread. Every way of reaching it from another thread must be
// refused without disturbing the session's link.
TEST_P(EnlaceContable, OtroHiloNoUsaLaConexionDeLaSesion)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // The session's link is open and held on the main thread; another thread reaches for it
    // through each of its doors and is refused every time, told in Err() and without a dialog.
    AlcanceContable alcance;
    ASSERT_TRUE(alcance.abierta());
    // Copied on the main thread, so the other thread has the real connection to try and the end of
    // the test has something to compare with.
    const ConexionRef sesion = gConexionContable;
    struct Intento {
        const char* que;
        bool hecho = true;  // the door answered as on the main thread
        long error = 0;
        QString texto;
    };
    std::vector<Intento> intentos;
    // "cierre" comes last, so a close that did go through could not be the reason why the other
    // doors refused.
    for (const char* que : {"nombre", "consulta", "abierta", "alcance", "ventana", "objeto", "cierre"})
        intentos.push_back(Intento{que, true, 0, QString()});
    // The thread only records what happened; the checks run after join(), when the vector is no
    // longer shared.
    std::thread hilo([&] {
        for (Intento& i : intentos) {
            // Cleared before each attempt, so the error copied below belongs to that attempt and
            // not to the one before.
            sql::Err().Clear();
            const std::string que = i.que;
            if (que == "nombre") i.hecho = !BuscaNombreCuenta(ctx.contable, QStringLiteral("5101")).isEmpty();
            if (que == "consulta")
                i.hecho = contable::Consulta(sesion, QStringLiteral("SELECT CNOM FROM CUENTAS")) != nullptr;
            if (que == "abierta") i.hecho = ConexionContableAbierta();
            if (que == "alcance") {
                AlcanceContable otro;
                // Either an open scope or one that hands out the session's connection counts as
                // having got through.
                i.hecho = otro.abierta() || otro.contable() == sesion;
            }
            if (que == "ventana") i.hecho = ConexionContableParaVentana();
            if (que == "objeto") i.hecho = contable::ObjetoConexion() == sesion;
            if (que == "cierre") {
                // Whether it closed is seen on the main thread, below.
                CierraConexionContable();
                // The close returns nothing, so finishing without an error counts as done.
                i.hecho = sql::Err().Number == 0;
            }
            i.error = sql::Err().Number;
            i.texto = sql::Err().Description;
        }
    });
    hilo.join();
    for (const Intento& i : intentos) {
        EXPECT_FALSE(i.hecho) << i.que;
        // "abierta" only asks a question, and false is its whole answer; the other doors must also
        // leave an error that names the main thread.
        if (std::string(i.que) != "abierta") {
            EXPECT_EQ(i.error, 3709) << i.que;
            EXPECT_TRUE(i.texto.contains(QStringLiteral("hilo principal"))) << i.que << " " << i.texto.toStdString();
        }
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
    // The session's link is as it was, and works on its own thread.
    EXPECT_EQ(gConexionContable, sesion);
    // This is where the other thread's close is finally judged: the connection must still be open.
    EXPECT_TRUE(ConexionContableAbierta());
    EXPECT_EQ(BuscaNombreCuenta(ctx.contable, QStringLiteral("5101")), QStringLiteral("MATERIALES Y SUMINISTROS"));
}

// TEST_P bodies run only through an instantiation; this one supplies the engines that EsPostgres()
// tells apart.
PROVEXA_INSTANCIA_MOTORES(EnlaceContable);

}  // namespace
