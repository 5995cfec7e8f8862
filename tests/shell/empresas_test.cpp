/*
 * Exercises the list of companies held in a text file of ";"-separated, Windows-1252 lines,
 * together with the small preferences for the last view and company. Most tests write the file's
 * bytes by hand, load them into the global gEmpresas, make a change and compare the file and its
 * backup byte by byte. A change starts from what the file holds at that moment, so lines that
 * could not be read and companies added by another session must survive it. Logins are written
 * sealed under a key file kept apart from the list, which several tests remove or replace.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <grp.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/cifrado.h"
#include "core/cifrado_credencial.h"
#include "core/disco_lleno.h"
#include "core/texto_ansi.h"
#include "platform/programa/carpeta.h"
#include "shell/empresas.h"
#include "shell/preferencias.h"
#include "support/configuracion_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;

namespace {

// Gives each test its own temporary folder and an empty list. gEmpresas and gEmpresaActual are
// globals, so they are cleared both before and after; otherwise companies of one test would show
// up in the next.
class ListaEmpresas : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEmpresas.Clear();
        gEmpresaActual.reset();
        archivo = carpeta.path() + QStringLiteral("/Provexa.MNU");
    }
    void TearDown() override
    {
        gEmpresas.Clear();
        gEmpresaActual.reset();
    }
    // Replaces the whole file. The QFile closes when the function returns, so the bytes are on
    // disk before the test loads them.
    void Escribe(const QByteArray& bytes)
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so an absent file and an empty one look
    // alike here; tests that care about the difference ask QFile::exists.
    QByteArray Lee(const QString& ruta) const
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The source is UTF-8 while the list is Windows-1252, so literals with accents must pass
    // through here before they are written.
    QByteArray Ansi(const char* utf8) const { return CodificaAnsi(QString::fromUtf8(utf8)); }
    // Enciphers with the earlier cipher, whose key comes from the settings. It works only while
    // settings holding that key are in force, as the fixture's are.
    QString Cifrado(const char* t) const { return Cifra(QString::fromUtf8(t), ClaveCifradoEmpresas()); }

    QTemporaryDir carpeta;
    QString archivo;
    // An installation of an earlier release: its settings keep the key its list was written under.
    pruebas::ConfiguracionDePrueba ajustes{"[Cifrado]\nEmpresas=TrinQ\n"};
};

}  // namespace

TEST_F(ListaEmpresas, LeeCadaFormaDeRenglon)
{
    const QByteArray usuario = Cifrado("sa_muni").toLatin1();
    const QByteArray clave = Cifrado("Secreta 1").toLatin1();
    // One line of each shape. A line counts when five fields are present and the fifth is closed
    // by ";": CORTA is accepted while ABIERTO, the same but for that last ";", is not. "Repetida"
    // loses to the earlier ALAMOS, and the key "abc" reads as 0 without losing its line. Line ends
    // of CRLF and plain LF are mixed, and a blank line is ignored.
    Escribe(Ansi("Municipio de Álamos;ALAMOS;sqlite:alamos;alamos.db; 3;;;;\r\n") +
            Ansi("Organismo Operador;AGUA;srv1:5432;agua; 12 ;agua.jpg;") + usuario + ";" + clave + ";\r\n" +
            "Sin campos opcionales;CORTA;srv;bd;7;\r\n" +
            "Quinto campo abierto;ABIERTO;srv;bd;8\r\n" +
            "linea sin separadores\r\n" +
            "Repetida;alamos;otro;otra;9;;;;\r\n" +
            "Incompleta;INC;srv;\r\n" +
            "Clave no numerica;NONUM;srv;bd;abc;;;;\n" +
            "   \r\n");
    ASSERT_TRUE(CargaEmpresasMNU(archivo));

    // The expected companies in file order, since they are looked up by position. An empty picture
    // is read as "default" and an empty login as "SA".
    struct Esperado {
        const char* corto;
        const char* nombre;
        short clave;
        const char* imagen;
        const char* usuario;
        const char* contrasena;
    } esperados[] = {
        {"ALAMOS", "Municipio de Álamos", 3, "default", "SA", ""},
        {"AGUA", "Organismo Operador", 12, "agua.jpg", "sa_muni", "Secreta 1"},
        {"CORTA", "Sin campos opcionales", 7, "default", "SA", ""},
        {"NONUM", "Clave no numerica", 0, "default", "SA", ""},
    };
    ASSERT_EQ(gEmpresas.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& x = esperados[i];
        const CEmpresaRef e = gEmpresas.Item(i);
        ASSERT_TRUE(e) << i;
        EXPECT_EQ(e->NombreCorto, QString::fromUtf8(x.corto));
        EXPECT_EQ(e->Nombre, QString::fromUtf8(x.nombre));
        EXPECT_EQ(e->Clave, x.clave) << x.corto;
        EXPECT_EQ(e->ImageFile, QString::fromUtf8(x.imagen));
        EXPECT_EQ(e->Usuario, QString::fromUtf8(x.usuario));
        EXPECT_EQ(e->Contrasena, QString::fromUtf8(x.contrasena));
    }
    EXPECT_EQ(gEmpresas.Item(1)->DataSource, QStringLiteral("srv1:5432"));
    EXPECT_EQ(gEmpresas.Item(1)->NombreBD, QStringLiteral("agua"));
    // The first of two lines with one short name wins (short names compare without case).
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("alamos"))->DataSource, QStringLiteral("sqlite:alamos"));
    EXPECT_FALSE(gEmpresas.Item(QStringLiteral("INC")));
    EXPECT_FALSE(gEmpresas.Item(QStringLiteral("ABIERTO")));
}

TEST_F(ListaEmpresas, RenglonesOmitidosSeConservanAlReescribir)
{
    // Three reasons for a line to be skipped: no separators, too few fields, and a short name
    // already taken. Each must outlive a rewrite in its original bytes.
    const QByteArray raro = "linea sin separadores";
    const QByteArray incompleto = Ansi("Incompleta;Ñandú;srv;");
    const QByteArray repetido = "Repetida;UNO;otro;otra;9;;;;";
    Escribe("Primera;UNO;s;b;1;;;;\r\n" + raro + "\r\n" + repetido + "\r\nSegunda;DOS;s;b;2;;;;\r\n" + incompleto +
            "\r\n");
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    ASSERT_EQ(gEmpresas.Count(), 2);

    // An icon change rewrites the file: every company line closed by ";", keys " n", the
    // skipped lines still there, in place.
    ASSERT_TRUE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("DOS"), QStringLiteral("dos.jpg")));
    // Splitting at "\n" leaves the "\r" on each piece and an empty piece after the final line end,
    // so five lines give six entries.
    const QList<QByteArray> lineas = Lee(archivo).split('\n');
    ASSERT_EQ(lineas.size(), 6);
    // The rewritten line differs from the one read: the key gains its leading blank, the empty
    // picture becomes "default", and the login is sealed even though the field was empty.
    EXPECT_TRUE(lineas[0].startsWith("Primera;UNO;s;b; 1;default;$sb1$"));
    EXPECT_EQ(lineas[1], raro + "\r");
    EXPECT_EQ(lineas[2], repetido + "\r");
    EXPECT_TRUE(lineas[3].startsWith("Segunda;DOS;s;b; 2;dos.jpg;$sb1$"));
    EXPECT_EQ(lineas[4], incompleto + "\r");
    EXPECT_TRUE(lineas[5].isEmpty());
    for (int i : {0, 3}) EXPECT_TRUE(lineas[i].endsWith(";\r")) << i;
    // The previous content is the backup.
    EXPECT_TRUE(Lee(carpeta.path() + QStringLiteral("/MNUResp.mnu")).contains("Segunda;DOS;s;b;2;;;;"));

    // Deleting a company keeps the other skipped lines too; a repeated line of its own short
    // name goes with it.
    pruebas::DialogosGuionados dialogos;
    // Answers yes to every question, which covers both confirmations of a deletion.
    dialogos.porOmision = Respuesta::Si;
    SeleccionaEmpresa(QStringLiteral("UNO"));
    ASSERT_TRUE(EliminaEmpresaMNU(archivo, QStringLiteral("UNO")));
    const QByteArray despues = Lee(archivo);
    EXPECT_FALSE(despues.contains("Primera"));
    EXPECT_TRUE(despues.contains(raro));
    // If this line stayed, the next load would find UNO free and list the repeated line as the
    // company just deleted.
    EXPECT_FALSE(despues.contains(repetido));
    EXPECT_TRUE(despues.contains(incompleto));
}

TEST_F(ListaEmpresas, IdaYVueltaConservaCadaDato)
{
    // claveEscrita is the key as it must appear in the file, with the first place kept for the
    // sign: 3 is written "; 3;", 0 is "; 0;" and -5 is ";-5;". The password with blanks at both
    // ends checks that nothing trims it.
    struct Caso {
        const char* nombre;
        const char* corto;
        short clave;
        const char* usuario;
        const char* contrasena;
        const char* claveEscrita;
    } casos[] = {
        {"Ayuntamiento de Peñasco", "PEÑASCO", 3, "admin", "Año 2018", "; 3;"},
        {"Junta de Caminos", "JUNTA", -5, "", "", ";-5;"},
        {"Universidad Pública", "UNIV", 0, "u", " con blancos ", "; 0;"},
    };
    // The last argument is the key that Item later searches by, which throughout these tests is
    // the short name.
    for (const auto& c : casos)
        gEmpresas.Add(QString::fromUtf8(c.nombre), QString::fromUtf8(c.corto), QStringLiteral("sqlite:datos"),
                      QStringLiteral("base.db"), c.clave, QStringLiteral("default"), QString::fromUtf8(c.usuario),
                      QString::fromUtf8(c.contrasena), QString::fromUtf8(c.corto));
    ASSERT_TRUE(GrabaEmpresasMNU(archivo, gEmpresas));
    // In the literal checked below, the string is split after \xF1 because the "a" that follows is
    // a hexadecimal digit and would be taken into the escape.
    const QByteArray bytes = Lee(archivo);
    // Windows-1252 text, not UTF-8; no login or password in the clear.
    EXPECT_TRUE(bytes.contains("Pe\xF1" "asco"));
    EXPECT_FALSE(bytes.contains("admin"));
    EXPECT_FALSE(bytes.contains("2018"));
    for (const auto& c : casos) EXPECT_TRUE(bytes.contains(c.claveEscrita)) << c.claveEscrita;

    // Emptying the list first makes the comparison below depend on the file alone.
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    ASSERT_EQ(gEmpresas.Count(), 3);
    for (const auto& c : casos) {
        const CEmpresaRef e = gEmpresas.Item(QString::fromUtf8(c.corto));
        ASSERT_TRUE(e) << c.corto;
        EXPECT_EQ(e->Nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(e->Clave, c.clave);
        // An empty login reads back as the default login.
        EXPECT_EQ(e->Usuario, *c.usuario ? QString::fromUtf8(c.usuario) : QStringLiteral("SA"));
        EXPECT_EQ(e->Contrasena, QString::fromUtf8(c.contrasena));
    }
}

TEST_F(ListaEmpresas, ArchivoFaltante)
{
    // A missing file is reported as a failed load and leaves the list empty.
    EXPECT_FALSE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Count(), 0);
    // Writing with no previous file makes no backup and creates the file.
    gEmpresas.Add(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("b"), 1,
                  QStringLiteral("default"), QStringLiteral("SA"), {}, QStringLiteral("A"));
    ASSERT_TRUE(GrabaEmpresasMNU(archivo, gEmpresas));
    EXPECT_FALSE(QFile::exists(carpeta.path() + QStringLiteral("/MNUResp.mnu")));
    EXPECT_TRUE(Lee(archivo).endsWith(";\r\n"));
}

TEST_F(ListaEmpresas, EliminarPreguntaDosVecesYRespaldaAntes)
{
    const QByteArray original = "Uno;UNO;s;b;1;;;;\r\nDos;DOS;s;b;2;;;;\r\n";
    Escribe(original);
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    pruebas::DialogosGuionados dialogos;

    SeleccionaEmpresa(QStringLiteral("DOS"));
    // Yes to the first question and no to the second: the deletion must stop there, with both the
    // list in memory and the file as they were.
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(EliminaEmpresaMNU(archivo, QStringLiteral("DOS")));
    // The count is asserted before the entries are indexed, so a missing dialog ends the test
    // instead of reading past the end.
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Desea eliminar: DOS?"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Eliminar empresa"));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    EXPECT_EQ(dialogos.mostrados[1].texto, textos::kConfirmaEliminar);
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("Eliminar Empresa"));
    EXPECT_EQ(gEmpresas.Count(), 2);
    EXPECT_EQ(Lee(archivo), original);

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(EliminaEmpresaMNU(archivo, QStringLiteral("DOS")));
    EXPECT_EQ(gEmpresas.Count(), 1);
    // The deleted company was the current one, so the selection is dropped with it and does not go
    // on pointing at a company no longer listed.
    EXPECT_FALSE(gEmpresaActual);
    // The backup equals the bytes first written, which also shows that neither loading nor the
    // cancelled deletion rewrote the file.
    EXPECT_EQ(Lee(carpeta.path() + QStringLiteral("/MNUResp.mnu")), original);
    EXPECT_FALSE(Lee(archivo).contains("DOS"));

    // The last one: the list ends empty, the backup holds it.
    SeleccionaEmpresa(QStringLiteral("UNO"));
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(EliminaEmpresaMNU(archivo, QStringLiteral("UNO")));
    EXPECT_EQ(gEmpresas.Count(), 0);
    // With no company and no skipped line left, the file is written with no content at all.
    EXPECT_TRUE(Lee(archivo).isEmpty());
    // The backup always holds the content just before the last change. The first deletion had
    // already rewritten the line for UNO, hence " 1" here where the original had "1".
    EXPECT_TRUE(Lee(carpeta.path() + QStringLiteral("/MNUResp.mnu")).startsWith("Uno;UNO;s;b; 1;"));
}

TEST_F(ListaEmpresas, EliminarSinPoderGrabarNoQuitaNada)
{
    Escribe("Uno;UNO;s;b;1;;;;\r\n");
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    pruebas::DialogosGuionados dialogos;
    dialogos.porOmision = Respuesta::Si;
    SeleccionaEmpresa(QStringLiteral("UNO"));
    // The backup cannot be written: a folder stands where it goes.
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("MNUResp.mnu")));
    EXPECT_FALSE(EliminaEmpresaMNU(archivo, QStringLiteral("UNO")));
    // Two confirmations and then the notice of failure. The backup comes before any change, so
    // when it cannot be written the company stays in memory, stays selected and stays in the file.
    ASSERT_EQ(dialogos.mostrados.size(), 3u);
    EXPECT_EQ(dialogos.mostrados[2].texto, textos::kNoSePuedeEliminar);
    EXPECT_EQ(dialogos.mostrados[2].titulo, QStringLiteral("Eliminar Empresa."));
    EXPECT_EQ(dialogos.mostrados[2].icono, Icono::Informacion);
    EXPECT_EQ(gEmpresas.Count(), 1);
    EXPECT_TRUE(gEmpresaActual);
    EXPECT_EQ(Lee(archivo), QByteArray("Uno;UNO;s;b;1;;;;\r\n"));
}

TEST_F(ListaEmpresas, DiscoLlenoAlGrabarConservaLaListaYLoDice)
{
    // A list that fits one page of the disk, whose rewrite needs a second one.
    pruebas::CarpetaLlena disco;
    const QString enDisco = disco.Ruta() + QStringLiteral("Provexa.MNU");
    QByteArray original;
    // Adds lines until the list reaches 3900 bytes. A line is about 60 bytes long, so the result
    // stays short of 4096, and the longer picture name plus the sealed login push the rewrite
    // beyond that.
    for (int i = 1; original.size() < 3900; ++i)
        original += QStringLiteral("Municipio número %1;M%1;sqlite:datos;m%1.db; %1;default;;;\r\n").arg(i).toLatin1();
    {
        // The inner block closes the file, and so flushes it, before it is loaded.
        QFile f(enDisco);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(original), original.size());
    }
    ASSERT_TRUE(CargaEmpresasMNU(enDisco));
    const QString imagen = QStringLiteral("escudo-del-municipio-con-nombre-largo.jpg");

    // Room for the backup (and the lock), not for the new list.
    disco.Limita(2, original.size() + 8);
    EXPECT_FALSE(CambiaImagenEmpresaMNU(enDisco, QStringLiteral("M1"), imagen));
    disco.Libera();
    // A write that runs out of space must leave the old list whole; a shortened file would lose
    // companies.
    EXPECT_EQ(Lee(enDisco), original);

    // With room again the same change is written.
    ASSERT_TRUE(CambiaImagenEmpresaMNU(enDisco, QStringLiteral("M1"), imagen));
    EXPECT_TRUE(Lee(enDisco).startsWith("Municipio n\xFAmero 1;M1;sqlite:datos;m1.db; 1;" + imagen.toLatin1() + ";$sb1$"));
    // The failed attempt changed nothing, so the backup made by the second one is again the
    // original content.
    EXPECT_EQ(Lee(disco.Ruta() + QStringLiteral("MNUResp.mnu")), original);
}

TEST_F(ListaEmpresas, UnValorQueElArchivoNoDevuelveIgualSeRechazaYLoQueSiCabeVuelveIgual)
{
    // Fields written as they are carry Windows-1252; the login and password only the cipher's
    // alphabet. Anything else would come back as another value ("clave€2024" as "clave 2024").
    const struct {
        const char* campo;
        const char* valor;
        // Whether Add must accept the value. The answer depends on the field: "€" is accepted in a
        // name, which is written as Windows-1252, but not in a password, which is limited to the
        // cipher's alphabet. "Ω" is refused even in a name, as Windows-1252 has no such character.
        bool cabe;
    } casos[] = {
        {"contraseña", "clave€2024", false}, {"contraseña", "a\tb", false},  {"usuario", "o’brien", false},
        {"usuario", "sa\u00A0x", false},    {"contraseña", "x¤y", false},    {"nombre", "Ωmega", false},
        {"servidor", "srv😀", false},        {"contraseña", "Ñandú#2024;", true}, {"nombre", "Agua € ’Potable’", true},
        {"usuario", "josé.pérez", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
        gEmpresas.Clear();
        const QString campo = QString::fromUtf8(c.campo);
        const QString valor = QString::fromUtf8(c.valor);
        // Puts the value under test in the one field it is meant for and an ordinary value in the
        // others, so a refusal can only come from that field.
        auto v = [&](const char* nombre, const QString& normal) { return campo == QString::fromUtf8(nombre) ? valor : normal; };
        const bool agregada = gEmpresas.Add(v("nombre", QStringLiteral("N")), QStringLiteral("C"),
                                            v("servidor", QStringLiteral("s")), QStringLiteral("b"), 1,
                                            QStringLiteral("default"), v("usuario", QStringLiteral("u")),
                                            v("contraseña", QStringLiteral("p")), QStringLiteral("C")) != nullptr;
        ASSERT_EQ(agregada, c.cabe);
        if (!c.cabe) continue;
        ASSERT_TRUE(GrabaEmpresasMNU(archivo, gEmpresas));
        gEmpresas.Clear();
        ASSERT_TRUE(CargaEmpresasMNU(archivo));
        const CEmpresaRef e = gEmpresas.Item(QStringLiteral("C"));
        ASSERT_TRUE(e);
        // The only server case is one that is refused, so what reaches this point is a name, a
        // login or a password.
        EXPECT_EQ(campo == QStringLiteral("nombre") ? e->Nombre : campo == QStringLiteral("usuario") ? e->Usuario : e->Contrasena,
                  valor);
    }
    // The message names the character, with its code for those a screen shows as a blank.
    EXPECT_EQ(CaracterNoAdmitidoEmpresa(QStringLiteral("clave€2024"), true), QStringLiteral("€"));
    // The same text passes with false, the rule for fields written as plain text, and an empty
    // answer means that every character is accepted.
    EXPECT_EQ(CaracterNoAdmitidoEmpresa(QStringLiteral("clave€2024"), false), QString());
    EXPECT_EQ(TextoCaracterNoAdmitido(QStringLiteral("\t")),
              QStringLiteral("El carácter \"\t\" (U+0009) no se puede guardar en el menú de empresas. Favor de verificar"));
    // This character takes two UTF-16 units in a QString; the message must give the single code
    // point and not the halves.
    EXPECT_TRUE(TextoCaracterNoAdmitido(QString::fromUtf8("😀")).contains(QStringLiteral("(U+1F600)")));
}

TEST_F(ListaEmpresas, CaracteresQueRompenElRenglonSeRechazanOSeConservan)
{
    // Values that would break a line are refused where they are set.
    const struct {
        const char* campo;
        QString valor;
    } rechazos[] = {
        {"nombre", QStringLiteral("Uno;Dos")},        {"corto", QStringLiteral("A\rB")},
        {"servidor", QStringLiteral("srv\n")},       {"base", QStringLiteral("b;")},
        {"imagen", QStringLiteral("logo;2024.jpg")}, {"usuario", QStringLiteral("sa\r\n")},
        {"contraseña", QStringLiteral("a\nb")},
    };
    // A ";" would shift the fields after it and a CR or LF would cut the line in two. The check is
    // made in Add, so such a value never enters the list and the count below stays at 0.
    for (const auto& r : rechazos) {
        const QString c = QString::fromUtf8(r.campo);
        auto v = [&](const char* nombre, const QString& normal) { return c == QString::fromUtf8(nombre) ? r.valor : normal; };
        EXPECT_FALSE(gEmpresas.Add(v("nombre", QStringLiteral("N")), v("corto", QStringLiteral("C")),
                                   v("servidor", QStringLiteral("s")), v("base", QStringLiteral("b")), 1,
                                   v("imagen", QStringLiteral("default")), v("usuario", QStringLiteral("u")),
                                   v("contraseña", QStringLiteral("p")), QStringLiteral("C")))
            << r.campo;
    }
    EXPECT_EQ(gEmpresas.Count(), 0);
    // A ";" in the password is enciphered and comes back.
    ASSERT_TRUE(gEmpresas.Add(QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("s"), QStringLiteral("b"), 1,
                              QStringLiteral("default"), QStringLiteral("u"), QStringLiteral("p;q"), QStringLiteral("C")));
    ASSERT_TRUE(GrabaEmpresasMNU(archivo, gEmpresas));
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("C"))->Contrasena, QStringLiteral("p;q"));

    // CR-only line ends, and a line whose picture held a ";" (nine fields: login and password
    // shifted). It is listed, but its line is never rewritten from what was read.
    const QByteArray usuario = Cifrado("sa_uno").toLatin1();
    const QByteArray clave = Cifrado("Secreta").toLatin1();
    // Reading by position, the picture is "logo", the login "2024.jpg" and the password the real
    // login. Rewriting from those values would lose the real password, so the line is listed but
    // marked as not rewritable.
    const QByteArray corrido = "Corrido;CORR;s;b; 2;logo;2024.jpg;" + usuario + ";" + clave + ";";
    // CR, CRLF and LF endings in one file. If a lone CR were not a line end, the first three
    // companies would be read as a single line.
    Escribe("Uno;UNO;s;b; 1;default;" + usuario + ";" + clave + ";\r" + corrido + "\rDos;DOS;s;b; 3;default;;;\r\n" +
            "Tres;TRES;s;b; 4;default;;;\n");
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    ASSERT_EQ(gEmpresas.Count(), 4);
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QStringLiteral("Secreta"));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("DOS"))->Nombre, QStringLiteral("Dos"));
    EXPECT_FALSE(gEmpresas.Reescribible(QStringLiteral("CORR")));
    EXPECT_TRUE(gEmpresas.Reescribible(QStringLiteral("DOS")));

    ASSERT_TRUE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("DOS"), QStringLiteral("dos.jpg")));
    // Five pieces for four lines: after the rewrite every line ends in CRLF, including those that
    // ended in a lone CR or LF.
    QList<QByteArray> lineas = Lee(archivo).split('\n');
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas[1], corrido + "\r");
    EXPECT_TRUE(lineas[2].startsWith("Dos;DOS;s;b; 3;dos.jpg;"));
    // The shifted line's own change cannot be written; a picture name with ";" neither.
    const QByteArray antes = Lee(archivo);
    EXPECT_FALSE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("CORR"), QStringLiteral("corr.jpg")));
    EXPECT_FALSE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("UNO"), QStringLiteral("logo;2024.jpg")));
    EXPECT_FALSE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("UNO"), QStringLiteral("logo\r.jpg")));
    // None of the three refused changes touched the file. The refusal happens before writing, so
    // the other companies are not affected either.
    EXPECT_EQ(Lee(archivo), antes);
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Count(), 4);
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QStringLiteral("Secreta"));
}

// The workstation's user finds a list written with the earlier cipher: it is read once and
// written again sealed, its backup too; without the key file nothing opens and nothing is lost.
TEST_F(ListaEmpresas, LosAccesosDelCifradoAnteriorSeSellanYSoloLosAbreLaLlaveDeLaEstacion)
{
    // Must be enciphered before anything is loaded, because the load replaces this form in the
    // file and the test later looks for these exact bytes.
    const QByteArray usuario = Cifrado("sa_uno").toLatin1();
    const QByteArray clave = Cifrado("Secreta").toLatin1();
    const QByteArray viejo = "Uno;UNO;s;b; 1;default;" + usuario + ";" + clave + ";\r\nDos;DOS;s;b; 2;default;;;\r\n";
    Escribe(viejo);
    // The backup also carries the old logins. Sealing only the list would leave the same passwords
    // readable under the earlier cipher beside it.
    QFile respaldo(ArchivoRespaldoEmpresas(archivo));
    ASSERT_TRUE(respaldo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    respaldo.write(viejo);
    // Closed explicitly because the object lives until the end of the test, and the load must find
    // the bytes already on disk.
    respaldo.close();

    // Loading does the conversion by itself: it opens the old fields, then rewrites both files
    // sealed, with no change requested.
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Usuario, QStringLiteral("sa_uno"));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QStringLiteral("Secreta"));
    for (const QString& ruta : {archivo, ArchivoRespaldoEmpresas(archivo)}) {
        const QByteArray ahora = Lee(ruta);
        EXPECT_FALSE(ahora.contains(clave) || ahora.contains(usuario)) << ruta.toStdString();
        EXPECT_FALSE(ahora.contains(";@")) << ruta.toStdString();
        EXPECT_TRUE(ahora.startsWith("Uno;UNO;s;b; 1;default;$sb1$")) << ruta.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ArchivoLlaveCredenciales()).constData(), &st), 0);
    // The mask drops the file type bits. What remains must be 0600: only the owner can read or
    // write the key.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QStringLiteral("Secreta"));

    // Without the key file (deleted, or the folder copied elsewhere) the login does not open,
    // and no line is written again over what only that key opens.
    const QByteArray llave = Lee(ArchivoLlaveCredenciales());
    ASSERT_TRUE(QFile::remove(ArchivoLlaveCredenciales()));
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    // The load still succeeds and the company is listed. Its password is merely empty, and the
    // line is marked so that this empty value is never written over the sealed one.
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QString());
    EXPECT_FALSE(gEmpresas.Reescribible(QStringLiteral("UNO")));
    const QByteArray sellado = Lee(archivo);
    // The change is asked for DOS, not for the company whose login was checked, and it is refused
    // as well, with the file kept byte for byte.
    EXPECT_FALSE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("DOS"), QStringLiteral("dos.jpg")));
    EXPECT_EQ(Lee(archivo), sellado);
    // With the same key back in place the login opens again, which proves that nothing was lost
    // while it was away.
    QFile devuelta(ArchivoLlaveCredenciales());
    ASSERT_TRUE(devuelta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    devuelta.write(llave);
    devuelta.close();
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QStringLiteral("Secreta"));
}

// A list of the earlier cipher on a workstation whose settings lack its key (the key ships no
// more): its lines are neither opened under a wrong key nor written again.
TEST_F(ListaEmpresas, SinLaLlaveAnteriorLosAccesosAntiguosSeConservan)
{
    // Enciphered here while the fixture's settings still provide the key; the settings put in
    // force further down do not have it.
    const QByteArray viejo = "Uno;UNO;s;b; 1;default;" + Cifrado("sa_uno").toLatin1() + ";" + Cifrado("Secreta").toLatin1() +
                             ";\r\nDos;DOS;s;b; 2;default;;;\r\n";
    Escribe(viejo);
    const pruebas::ConfiguracionDePrueba sinLlave("[General]\n");
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    // The conversion to the sealed form needs the old key. Without it the load must not rewrite
    // the file, since the old logins would be replaced by empty ones.
    EXPECT_EQ(Lee(archivo), viejo);
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QString());
    EXPECT_FALSE(gEmpresas.Reescribible(QStringLiteral("UNO")));
    // Only the line with a login that cannot be opened is locked. DOS has none, so it can still be
    // changed.
    EXPECT_TRUE(gEmpresas.Reescribible(QStringLiteral("DOS")));
}

// The program folder copied whole to another machine or user (its Provexa.MNU and whatever else
// it holds): the key is not in it, so no login opens there, and the copied list is not rewritten.
TEST_F(ListaEmpresas, UnaCarpetaCopiadaNoAbreLosAccesos)
{
    // Added and written by the program itself, so the login is sealed with this workstation's key
    // from the start.
    ASSERT_TRUE(gEmpresas.Add(QStringLiteral("Uno"), QStringLiteral("UNO"), QStringLiteral("srv"), QStringLiteral("b"), 1,
                              QStringLiteral("default"), QStringLiteral("estacion_1"), QStringLiteral("Secreta"),
                              QStringLiteral("UNO")));
    ASSERT_TRUE(GrabaEmpresasMNU(archivo, gEmpresas));
    // The key must be neither beside the list nor in the program folder, or copying the folder
    // would carry it along.
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("Provexa.llave"))));
    EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("Provexa.llave")));
    const QByteArray copiada = Lee(archivo);

    QTemporaryDir otraConfiguracion;
    // Pointing XDG_CONFIG_HOME at an empty folder makes this process look like another user or
    // machine, one without the key file.
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otraConfiguracion.path()));
    gEmpresas.Clear();
    // The results are collected in variables and the environment is restored before anything is
    // checked, so a failed assertion cannot leave later tests with the wrong configuration folder.
    const bool leida = CargaEmpresasMNU(archivo);
    // The "?" tells a company that was not listed from one whose password came back empty, which
    // is the expected result.
    const QString contrasena = gEmpresas.Item(QStringLiteral("UNO")) ? gEmpresas.Item(QStringLiteral("UNO"))->Contrasena
                                                                    : QStringLiteral("?");
    const bool reescribible = gEmpresas.Reescribible(QStringLiteral("UNO"));
    qputenv("XDG_CONFIG_HOME", antes);
    EXPECT_TRUE(leida);
    EXPECT_EQ(contrasena, QString());
    EXPECT_FALSE(reescribible);
    EXPECT_EQ(Lee(archivo), copiada);

    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QStringLiteral("Secreta"));
}

// A sealed field whose prefix was damaged is no field of the earlier cipher: its line is refused
// whole and kept byte for byte, never read as the earlier form and sealed again.
TEST_F(ListaEmpresas, UnSelladoDanadoSeRechazaYSeConservaComoEstaba)
{
    const QString usuario = CifraCredencial(QStringLiteral("sa_uno"));
    const QString clave = CifraCredencial(QStringLiteral("Secreta"));
    ASSERT_TRUE(usuario.startsWith(kPrefijoCredencial));
    // The sealed text without its prefix, used to build damaged forms whose body is intact.
    const QString resto = clave.mid(kPrefijoCredencial.size());
    // Five kinds of damage: another digit in the prefix, its first sign lost, that sign replaced,
    // a character added in front, and no prefix at all. None of them may be taken for the earlier
    // cipher.
    for (const QString& danado : {QStringLiteral("$sb2$") + resto, QStringLiteral("sb1$") + resto, QStringLiteral("@sb1$") + resto,
                                  QStringLiteral("#") + clave, resto}) {
        const QByteArray contenido = "Uno;UNO;s;b; 1;default;" + usuario.toLatin1() + ";" + danado.toLatin1() +
                                     ";\r\nDos;DOS;s;b; 2;default;;;\r\n";
        Escribe(contenido);
        // The change at the end of each round leaves a backup. It is removed so that finding one
        // after the load can only mean that this load wrote it.
        QFile::remove(ArchivoRespaldoEmpresas(archivo));
        gEmpresas.Clear();
        ASSERT_TRUE(CargaEmpresasMNU(archivo));
        EXPECT_EQ(Lee(archivo), contenido) << danado.toStdString();
        EXPECT_FALSE(QFile::exists(ArchivoRespaldoEmpresas(archivo))) << danado.toStdString();
        ASSERT_TRUE(gEmpresas.Item(QStringLiteral("UNO")));
        EXPECT_FALSE(gEmpresas.Reescribible(QStringLiteral("UNO"))) << danado.toStdString();
        EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->Contrasena, QString());
        // A change to another company keeps the damaged line as it is.
        ASSERT_TRUE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("DOS"), QStringLiteral("dos.jpg")));
        // Compares the first line up to and including its "\n". Only that line must be unchanged,
        // as the one for DOS has just been rewritten with its new picture.
        EXPECT_TRUE(Lee(archivo).startsWith(contenido.left(contenido.indexOf('\n') + 1))) << danado.toStdString();
    }
}

TEST_F(ListaEmpresas, OtraSesionDelProgramaNoPierdeLoQueAgrego)
{
    // Starts with two companies in memory and on disk; from here on the file and gEmpresas are
    // allowed to differ.
    Escribe("Uno;UNO;s;b; 1;default;;;\r\nDos;DOS;s;b; 2;default;;;\r\n");
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    // Another instance sharing the program folder adds a company meanwhile.
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("Tres;TRES;s;b; 3;default;;;\r\n");
    }
    // gEmpresas knows nothing of TRES at this point. Writing the list from memory would erase it,
    // so the change has to be applied to the file as it now stands.
    ASSERT_TRUE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("UNO"), QStringLiteral("uno.jpg")));
    pruebas::DialogosGuionados dialogos;
    dialogos.porOmision = Respuesta::Si;
    SeleccionaEmpresa(QStringLiteral("DOS"));
    ASSERT_TRUE(EliminaEmpresaMNU(archivo, QStringLiteral("DOS")));
    // Memory drops from two companies to one and does not pick up TRES; only the reload below,
    // which finds two, brings it in.
    EXPECT_EQ(gEmpresas.Count(), 1);

    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    ASSERT_EQ(gEmpresas.Count(), 2);
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("UNO"))->ImageFile, QStringLiteral("uno.jpg"));
    EXPECT_TRUE(gEmpresas.Item(QStringLiteral("TRES")));

    // While the other instance is rewriting the list (it holds the lock), a change waits for it
    // and is applied to what it wrote.
    std::atomic<bool> dentro{false};
    std::thread otraSesion([&] {
        // The callback runs while the lock is held, on the list just read from the file, and
        // returning true has the result written.
        ModificaEmpresasMNU(archivo, [&](CollEmpresas& c) {
            dentro = true;
            // Holds the lock long enough for the main thread to ask for its own change and be made
            // to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return c.Add(QStringLiteral("Cuatro"), QStringLiteral("CUATRO"), QStringLiteral("s"), QStringLiteral("b"),
                         4, QStringLiteral("default"), QStringLiteral("u"), {}, QStringLiteral("CUATRO")) != nullptr;
        });
    });
    while (!dentro) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool cambiado = CambiaImagenEmpresaMNU(archivo, QStringLiteral("TRES"), QStringLiteral("tres.jpg"));
    // Joined before any assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    otraSesion.join();
    ASSERT_TRUE(cambiado);
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    // UNO, TRES and CUATRO. Had either session written from an older copy, CUATRO or the new
    // picture of TRES would be missing.
    EXPECT_EQ(gEmpresas.Count(), 3);
    EXPECT_TRUE(gEmpresas.Item(QStringLiteral("CUATRO")));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("TRES"))->ImageFile, QStringLiteral("tres.jpg"));
}

TEST_F(ListaEmpresas, EliminarQuitaCadaRenglonDelNombre)
{
    // The second line has the same short name in lower case, so it is skipped on load and two of
    // the three lines are listed.
    Escribe("Uno;UNO;s;b; 1;default;;;\r\nOtra;uno;s2;b2; 9;default;;;\r\nDos;DOS;s;b; 2;default;;;\r\n");
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    ASSERT_EQ(gEmpresas.Count(), 2);
    pruebas::DialogosGuionados dialogos;
    dialogos.porOmision = Respuesta::Si;
    SeleccionaEmpresa(QStringLiteral("UNO"));
    ASSERT_TRUE(EliminaEmpresaMNU(archivo, QStringLiteral("UNO")));
    EXPECT_EQ(dialogos.mostrados.size(), 2u);  // still the two confirmations
    const QByteArray queda = Lee(archivo);
    EXPECT_TRUE(queda.startsWith("Dos;DOS;s;b; 2;default;")) << queda.constData();
    // A single line is left: both lines of that name went, whichever case they were written in.
    EXPECT_EQ(queda.count('\n'), 1);
    // The next start does not bring it back.
    gEmpresas.Clear();
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    EXPECT_FALSE(gEmpresas.Item(QStringLiteral("UNO")));
    EXPECT_EQ(gEmpresas.Count(), 1);
}

TEST_F(ListaEmpresas, ReescribirConservaGrupoYPermisos)
{
    Escribe("Uno;UNO;s;b; 1;default;;;\r\n");
    // Some group other than the usual one, so that a file created anew would not have it by
    // chance. If "daemon" does not exist, group 1 is used.
    const group* g = ::getgrnam("daemon");
    const gid_t grupo = g ? g->gr_gid : 1;
    const QByteArray nombre = QFile::encodeName(archivo);
    // A uid of -1 leaves the owner as it is. Giving a file to a group the user does not belong to
    // needs privileges, so without them the test is skipped, not failed.
    if (::chown(nombre.constData(), uid_t(-1), grupo) != 0) GTEST_SKIP() << "cannot give the file another group";
    ASSERT_EQ(::chmod(nombre.constData(), 0664), 0);
    ASSERT_TRUE(CargaEmpresasMNU(archivo));
    ASSERT_TRUE(CambiaImagenEmpresaMNU(archivo, QStringLiteral("UNO"), QStringLiteral("uno.jpg")));
    struct stat st {};
    ASSERT_EQ(::stat(nombre.constData(), &st), 0);
    // People sharing the program folder reach the list through its group and mode; losing either
    // on a rewrite would shut them out.
    EXPECT_EQ(st.st_gid, grupo);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST(Preferencias, VistaYUltimaEmpresa)
{
    // The three views go round in a circle: 0, 1, 2 and back to 0.
    EXPECT_EQ(SiguienteVista(0), 1);
    EXPECT_EQ(SiguienteVista(1), 2);
    EXPECT_EQ(SiguienteVista(2), 0);
    // The text has a leading blank in the sign's place, like the keys in the company list.
    // ValorVista accepts that blank and turns text that is not a number into 0.
    EXPECT_EQ(TextoVista(2), QStringLiteral(" 2"));
    EXPECT_EQ(ValorVista(QStringLiteral(" 1")), 1);
    EXPECT_EQ(ValorVista(QStringLiteral("x")), 0);
    GuardaUltimaVista(TextoVista(2));
    // The stored text comes back with its leading blank, so reading the preference must not trim
    // it.
    EXPECT_EQ(LeeUltimaVista(), QStringLiteral(" 2"));
    GuardaUltimaEmpresa(QStringLiteral("ALAMOS"));
    EXPECT_EQ(LeeUltimaEmpresa(), QStringLiteral("ALAMOS"));
}
