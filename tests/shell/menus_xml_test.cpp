// The master menu file: its format, the shipped copy, the check at login and the import.

#include <QKeySequence>
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <QFile>
#include <QImage>
#include <QSet>

#include "base_menus.h"
#include "core/disco_lleno.h"
#include "platform/programa/carpeta.h"
#include "shell/derechos_menu.h"
#include "shell/despacho_menu.h"
#include "shell/menus_xml.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

OpcionMenuXML Opcion(int32_t id, int32_t posicion, int32_t padre, int32_t nivel, const QString& nombre,
                     const QString& interno = {})
{
    OpcionMenuXML o;
    o.id = id;
    o.posicion = posicion;
    o.padre = padre;
    o.nivel = nivel;
    o.nombre = nombre;
    o.nombreInterno = interno;
    o.alignment = 4;
    return o;
}

QByteArray Png()
{
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(QColor(10, 20, 30));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// Version 1 of a company's master menu: menu bar 1 with "Catálogos" (2: "Proveedores" 3,
// "Productos" 4) and "Salir" 5; quick-start bar -1 with a copy of "Productos" (-2).
ArchivoMenus Version1()
{
    ArchivoMenus a;
    a.generales.version = 1;
    a.generales.fontName = QStringLiteral("Tahoma");
    a.generales.fontStyle = true;
    a.generales.colorFondo = 16250356;
    a.generales.xmlAutomatico = true;
    a.generales.anchoBarraInicio = 80;
    a.generales.altoBarraInicio = 64;
    a.opciones = {Opcion(1, 1, 0, 0, QStringLiteral("Barra de menú 1")),
                  Opcion(2, 1, 1, 1, QStringLiteral("Catálogos")),
                  Opcion(3, 1, 2, 2, QStringLiteral("Proveedores"), QStringLiteral("MantProv1")),
                  Opcion(4, 2, 2, 2, QStringLiteral("Productos"), QStringLiteral("Productos1")),
                  Opcion(5, 2, 1, 1, QStringLiteral("Salir"), QStringLiteral("SALIR")),
                  Opcion(-1, 2, 0, 0, QStringLiteral("Barra de inicio rápido 1")),
                  Opcion(-2, 1, -1, 1, QStringLiteral("Productos"), QStringLiteral("Productos1"))};
    a.opciones[2].extensionImagen = QStringLiteral("png");
    a.opciones[2].imagen = Png();
    a.opciones[2].style = 3;
    return a;
}

class MenusXML : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(carpeta.isValid());
    }

    QString Escribe(const ArchivoMenus& a, const QString& nombre = QStringLiteral("Menus.xml"))
    {
        return EscribeTexto(TextoMenusXML(a), nombre);
    }
    QString EscribeTexto(const QByteArray& texto, const QString& nombre = QStringLiteral("Menus.xml"))
    {
        const QString ruta = carpeta.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return ruta;
    }

    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        const auto rs = con->Ejecuta(sql, valores);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }
    int Cuenta(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1"))
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condicion)).toInt();
    }
    // Position, parent, level, style and caption of option `id`.
    QString Renglon(int id)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT Menu_Posicion, Menu_Padre, Menu_Nivel, Menu_Style, Menu_Nombre "
                                                    "FROM AU_OpcionesMenu WHERE Menu_ID = ?"),
                                     {id});
        if (!rs || rs->EOF_()) return QStringLiteral("-");
        return QStringLiteral("%1/%2/%3/%4 %5")
            .arg(rs->Campo(0).toInt())
            .arg(rs->Campo(1).toInt())
            .arg(rs->Campo(2).toInt())
            .arg(rs->Campo(3).toInt())
            .arg(rs->Campo(4).toString());
    }

    // The company imported version 1, then arranged its menu: "Salir" moved before
    // "Catálogos" with another style, a quick-start bar of its own (-3) with a copy of
    // "Proveedores" (-4), and rights for user 2.
    void CompaniaArreglada()
    {
        ASSERT_TRUE(ImportaMenusXML(1, Escribe(Version1())));
        Ejecuta(QStringLiteral(
            "UPDATE AU_OpcionesMenu SET Menu_Posicion = 1, Menu_Style = 2 WHERE Menu_ID = 5;"
            "UPDATE AU_OpcionesMenu SET Menu_Posicion = 2 WHERE Menu_ID = 2;"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel) "
            "VALUES (-3, 3, 'Barra de inicio rápido 2', 0, 0);"
            "INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, Menu_Nivel, Menu_NombreInterno) "
            "VALUES (-4, 1, 'Proveedores', -3, 1, 'MantProv1');"
            "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana');"
            "INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) VALUES (2, 3, 'x');"
            "INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) VALUES (2, 4, 'x');"
            "INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) VALUES (2, -4, 'x')"));
    }

    QTemporaryDir carpeta;
};

TEST_P(MenusXML, ElFormatoSeLeeComoSeEscribe)
{
    ArchivoMenus a = Version1();
    a.opciones[0].descripcion = QStringLiteral("Texto con \"comillas\", <signos> & acentos: ñ");
    a.opciones[1].beginGroup = true;
    ArchivoMenus b;
    ASSERT_EQ(LeeMenusXML(Escribe(a), b), LecturaMenus::Leido);
    EXPECT_EQ(b.generales.version, 1);
    EXPECT_EQ(b.generales.fontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(b.generales.fontStyle, true);
    EXPECT_EQ(b.generales.colorFondo, 16250356);
    EXPECT_FALSE(b.generales.colorLetras.has_value());  // left out: Null
    ASSERT_EQ(b.opciones.size(), a.opciones.size());
    EXPECT_EQ(b.opciones[0].descripcion, a.opciones[0].descripcion);
    EXPECT_TRUE(b.opciones[1].beginGroup);
    EXPECT_EQ(b.opciones[2].imagen, a.opciones[2].imagen);
    EXPECT_FALSE(b.opciones[3].imagen.has_value());
    EXPECT_EQ(b.opciones[6].id, -2);
    EXPECT_EQ(b.opciones[6].padre, -1);
    EXPECT_EQ(b.opciones[6].nombreInterno, QStringLiteral("Productos1"));
}

TEST_P(MenusXML, ArchivosQueNoSirven)
{
    ArchivoMenus a;
    EXPECT_EQ(LeeMenusXML(carpeta.filePath(QStringLiteral("no-existe.xml")), a), LecturaMenus::NoSeAbre);
    struct Caso {
        const char* texto;
        LecturaMenus esperado;
    } const casos[] = {
        {"<MenusProvexa formato=\"1\"><OpcionesGenerales OpcionesMenu_Version=\"2\"/></MenusProvexa>",
         LecturaMenus::Leido},  // no option
        {"<MenusProvexa formato=\"1\"><OpcionesGenerales/></MenusProvexa>", LecturaMenus::OtraVersion},
        {"<MenusProvexa formato=\"1\"><OpcionesGenerales OpcionesMenu_Version=\"2\"/>"
         "<OpcionMenu Menu_id=\"1\" Menu_padre=\"0\" Menu_nivel=\"0\"/></MenusProvexa>",
         LecturaMenus::OtraVersion},  // an option without position
        {"<MenusProvexa formato=\"2\"><OpcionesGenerales OpcionesMenu_Version=\"2\"/></MenusProvexa>",
         LecturaMenus::OtraVersion},
        {"<xml><rs:data/></xml>", LecturaMenus::OtraVersion},
        {"<MenusProvexa formato=\"1\"><OpcionesGenerales OpcionesMenu_Version=\"2\"/>", LecturaMenus::Danado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(LeeMenusXML(EscribeTexto(c.texto), a), c.esperado);
    }
}

TEST_P(MenusXML, ElMenuQueSeEntregaConElPrograma)
{
    ArchivoMenus a;
    ASSERT_EQ(LeeMenusXML(MenusXMLEmbebido(), a), LecturaMenus::Leido);
    EXPECT_GE(a.generales.version, 1);
    QHash<int32_t, const OpcionMenuXML*> porNumero;
    QSet<QString> claves;
    for (const OpcionMenuXML& o : a.opciones) {
        EXPECT_FALSE(porNumero.contains(o.id)) << o.id;
        porNumero.insert(o.id, &o);
        if (o.id > 0 && !o.nombreInterno.isEmpty()) {
            EXPECT_FALSE(claves.contains(o.nombreInterno.toUpper())) << o.nombreInterno.toStdString();
            claves.insert(o.nombreInterno.toUpper());
        }
    }
    // Every option hangs from an option one level up; bars from nothing.
    for (const OpcionMenuXML& o : a.opciones) {
        if (o.nivel == 0) {
            EXPECT_EQ(o.padre, 0);
            continue;
        }
        ASSERT_TRUE(porNumero.contains(o.padre)) << o.id;
        EXPECT_EQ(porNumero.value(o.padre)->nivel, o.nivel - 1) << o.id;
    }
    // Each title of a menu bar has a hot key of its own: Alt with it opens that menu, never
    // another that shares the letter.
    QHash<QString, int32_t> letras;
    for (const OpcionMenuXML& o : a.opciones) {
        if (o.nivel != 1 || o.padre < 0) continue;  // the quick-start bars have no hot keys
        const QKeySequence tecla = QKeySequence::mnemonic(o.nombre);
        EXPECT_FALSE(tecla.isEmpty()) << o.nombre.toStdString();
        const QString llave = QString::number(o.padre) + tecla.toString();
        EXPECT_FALSE(letras.contains(llave)) << o.nombre.toStdString() << " comparte su tecla con la opción "
                                             << letras.value(llave);
        letras.insert(llave, o.id);
    }
    // Every window the main window opens is reached from an option: each key that opens a form
    // (or leaves) has one; only the keys that do nothing have none.
    SituacionDespacho conEnlace;
    conEnlace.enlaceContableOK = true;
    conEnlace.empresaUsaLineas = true;
    conEnlace.nombreEmpresa = [] { return QStringLiteral("Municipio de Álamos"); };
    for (const QString& clave : ClavesMenu()) {
        if (ResuelveClaveMenu(clave, conEnlace).tipo == AccionMenu::Tipo::Ninguna) continue;
        EXPECT_TRUE(claves.contains(clave.toUpper())) << clave.toStdString();
    }
    for (const char* k : {"ESPECIALES1", "UTILERIAS5", "REPORTESOLCHEQUES", "REPORTEETAPASCHEQUE", "RESUMENINVENTARIO",
                          "ACT10"})
        EXPECT_TRUE(claves.contains(QString::fromLatin1(k))) << k;

    // It imports into an empty company.
    ASSERT_TRUE(ImportaMenusXML(1, MenusXMLEmbebido()));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), int(a.opciones.size()));
    EXPECT_EQ(VersionTablaMenus(), a.generales.version);
}

// A company on the first shipped menu takes the update of the one shipped now: an option it had
// stays where it was with its users' rights (an option the file moves is taken out with them),
// and the new options come in.
TEST_P(MenusXML, LaActualizacionDelMenuEntregadoConservaLosDerechos)
{
    ASSERT_TRUE(ImportaMenusXML(1, MenusXMLEmbebido()));
    // As the first shipped menu had them: ADEFAS under the journal entries, none of the loaders.
    Ejecuta(QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_Padre = 164 WHERE Menu_ID = 173;"
                           "DELETE FROM AU_OpcionesMenu WHERE Menu_ID BETWEEN 217 AND 227;"
                           "UPDATE AU_OpcionesGenerales SET OpcionesMenu_Version = 1;"
                           "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (2, 'Ana');"
                           "INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) VALUES (2, 173, 'x')"));
    ASSERT_TRUE(ImportaMenusXML(2, MenusXMLEmbebido()));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario"), QStringLiteral("Menu_ID = 173")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu"), QStringLiteral("Menu_ID BETWEEN 217 AND 227")), 11);
}

TEST_P(MenusXML, SeLeeElEmbebidoSalvoQueLaCarpetaTengaUnaVersionMayor)
{
    const QString local = CarpetaPrograma() + QStringLiteral("Menus.xml");
    QFile::remove(local);
    EXPECT_EQ(RutaMenusXML(), MenusXMLEmbebido());
    ArchivoMenus a = Version1();
    a.generales.version = VersionArchivoMenus(MenusXMLEmbebido());
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextoMenusXML(a));
    f.close();
    EXPECT_EQ(RutaMenusXML(), MenusXMLEmbebido());  // an older or equal copy left at start-up
    a.generales.version += 1;
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextoMenusXML(a));
    f.close();
    EXPECT_EQ(RutaMenusXML(), local);  // exported there by the menu editor
    QFile::remove(local);
}

TEST_P(MenusXML, LasOpcionesNuevasDelProgramaLleganAUnMenuEditado)
{
    // The maintenance user edited the menu under the shipped version before this one: a caption
    // renamed; the shipped option `nueva` did not exist yet. His export left the program folder's
    // copy one version above the edited one, and the company took it.
    ArchivoMenus embebido;
    ASSERT_EQ(LeeMenusXML(MenusXMLEmbebido(), embebido), LecturaMenus::Leido);
    const int32_t enviada = embebido.generales.version;
    QSet<int32_t> padres;
    for (const OpcionMenuXML& o : embebido.opciones) padres.insert(o.padre);
    ArchivoMenus editado = embebido;
    auto hoja = std::find_if(editado.opciones.rbegin(), editado.opciones.rend(),
                             [&](const OpcionMenuXML& o) { return o.id > 0 && o.nivel > 1 && !padres.contains(o.id); });
    ASSERT_NE(hoja, editado.opciones.rend());
    const int32_t nueva = hoja->id;
    editado.opciones.erase(std::next(hoja).base());
    auto renombrada = std::find_if(editado.opciones.begin(), editado.opciones.end(),
                                   [](const OpcionMenuXML& o) { return o.id > 0 && o.nivel > 1; });
    renombrada->nombre = QStringLiteral("Nombre de la casa");
    const int32_t idRenombrada = renombrada->id;
    editado.generales.version = enviada + 1;
    editado.generales.versionBase = enviada - 1;
    const QString local = CarpetaPrograma() + QStringLiteral("Menus.xml");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextoMenusXML(editado));
    f.close();
    ASSERT_TRUE(ImportaMenusXML(1, local));
    ASSERT_EQ(VersionTablaMenus(), enviada + 1);
    ASSERT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu"), QStringLiteral("Menu_ID = %1").arg(nueva)), 0);

    // At the next login the menu in force is the edited one with the shipped options it lacks,
    // under a version above the company's: the question, then the new option, and the edit stays.
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_TRUE(VerificaVersionMenus());
    EXPECT_EQ(dialogos->Cuenta(textos::kMenusCambiaron), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu"), QStringLiteral("Menu_ID = %1").arg(nueva)), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Nombre FROM AU_OpcionesMenu WHERE Menu_ID = ?"), {idRenombrada}).toString(),
              QStringLiteral("Nombre de la casa"));
    EXPECT_EQ(VersionTablaMenus(), enviada + 2);
    // Asked once: the version now taken is the one in force.
    EXPECT_TRUE(VerificaVersionMenus());
    EXPECT_EQ(dialogos->Cuenta(textos::kMenusCambiaron), 1);

    // An export made on the shipped version is the menu in force as it is.
    editado.generales.versionBase = enviada;
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextoMenusXML(editado));
    f.close();
    EXPECT_EQ(RutaMenusXML(), local);
    ArchivoMenus vigente;
    ASSERT_EQ(LeeMenusVigentes(vigente), LecturaMenus::Leido);
    EXPECT_EQ(vigente.generales.version, enviada + 1);
    EXPECT_EQ(vigente.opciones.size(), editado.opciones.size());
    QFile::remove(local);
}

// A user with one right ("Empresa", option 3) puts a menu file of her own in her program folder,
// of a higher version and with option 3 opening the users' catalogue. Her login takes the
// shipped menu for a company without one and never changes the company's menu; an
// administrator's login offers the update, adds what is new, and keeps what option 3 opens, its
// rights and every option the file leaves out.
TEST_P(MenusXML, ElArchivoDeMenuDeUnUsuarioNoLeDaOtraVentana)
{
    Ejecuta(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre) VALUES (1, 'Supervisor');"
                           "INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre) VALUES (2, 'Captura');"
                           "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Grupo_ID) VALUES (2, 'Ana', 2)"));
    ASSERT_TRUE(AseguraGrupoSupervisores(*con));
    ArchivoMenus suyo;
    ASSERT_EQ(LeeMenusXML(MenusXMLEmbebido(), suyo), LecturaMenus::Leido);
    const int32_t enviada = suyo.generales.version;
    suyo.generales.version = enviada + 1;
    for (OpcionMenuXML& o : suyo.opciones)
        if (o.id == 3) o.nombreInterno = QStringLiteral("CATUSUARIOSNEW");
    const auto quitada = std::find_if(suyo.opciones.begin(), suyo.opciones.end(), [](const OpcionMenuXML& o) {
        return o.id == 211;
    });
    ASSERT_NE(quitada, suyo.opciones.end());
    suyo.opciones.erase(quitada);
    suyo.opciones.push_back(Opcion(900, 9, 2, 2, QStringLiteral("Opción nueva"), QStringLiteral("SALIR")));
    const QString local = CarpetaPrograma() + QStringLiteral("Menus.xml");
    {
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TextoMenusXML(suyo));
    }
    const auto interno = [&](int id) {
        return Valor(QStringLiteral("SELECT Menu_NombreInterno FROM AU_OpcionesMenu WHERE Menu_ID = ?"), {id}).toString();
    };
    dialogos->porOmision = Respuesta::Si;

    // Her login: the company has no menu yet and gets the shipped one, not hers.
    gUsuarioID = 2;
    EXPECT_TRUE(VerificaVersionMenus());
    EXPECT_EQ(VersionTablaMenus(), enviada);
    EXPECT_EQ(interno(3), QStringLiteral("DATOSEMPRESA"));
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO AU_DerechosUsuario (Usuario_ID, Menu_ID, Usuario_Acceso) "
                                                "VALUES (2, 3, ?)"),
                                 {AccesoCifrado(kAccesoPermitir, 2, 3)}),
              1);
    // Her next login: nothing asked, nothing changed.
    EXPECT_TRUE(VerificaVersionMenus());
    EXPECT_EQ(dialogos->Cuenta(textos::kMenusCambiaron), 0);
    EXPECT_EQ(VersionTablaMenus(), enviada);
    EXPECT_EQ(interno(3), QStringLiteral("DATOSEMPRESA"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu"), QStringLiteral("Menu_ID = 900")), 0);

    // An administrator's login with the same file in the folder.
    gUsuarioID = 1;
    EXPECT_TRUE(VerificaVersionMenus());
    EXPECT_EQ(dialogos->Cuenta(textos::kMenusCambiaron), 1);
    EXPECT_EQ(VersionTablaMenus(), enviada + 1);
    EXPECT_EQ(interno(900), QStringLiteral("SALIR"));
    EXPECT_EQ(interno(3), QStringLiteral("DATOSEMPRESA"));
    EXPECT_EQ(interno(211), QStringLiteral("CATUSUARIOSNEW"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario"), QStringLiteral("Usuario_ID = 2 AND Menu_ID = 3")), 1);

    // What she may open is what she could before.
    gUsuarioID = 2;
    ASSERT_TRUE(CargaDerechosUsuario(2));
    QStringList permitidas;
    for (int32_t id : gMenuIds) {
        const OpcionMenu* o = gMenuOpciones.Busca(id);
        if (o && o->acceso == kAccesoPermitir && !o->nombreInterno.isEmpty()) permitidas << o->nombreInterno;
    }
    EXPECT_EQ(permitidas, QStringList{QStringLiteral("DATOSEMPRESA")});
    QFile::remove(local);
}

TEST_P(MenusXML, VerificaVersionEnUnaEmpresaSinOpciones)
{
    // Whatever the versions, the whole file and no question.
    Ejecuta(QStringLiteral("INSERT INTO AU_OpcionesGenerales (OpcionesMenu_Version) VALUES (9)"));
    EXPECT_TRUE(VerificaVersionMenus(Escribe(Version1())));
    EXPECT_TRUE(dialogos->mostrados.empty());
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), 7);
    EXPECT_EQ(VersionTablaMenus(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_FontName FROM AU_OpcionesGenerales")).toString(),
              QStringLiteral("Tahoma"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_ColorLetras FROM AU_OpcionesGenerales")).toInt(),
              kColorSistemaLetras);
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesGenerales")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Imagen FROM AU_OpcionesMenu WHERE Menu_ID = 3")).toByteArray(), Png());
}

TEST_P(MenusXML, VerificaVersionSoloPreguntaConUnArchivoMasNuevo)
{
    ASSERT_TRUE(ImportaMenusXML(1, Escribe(Version1())));
    ArchivoMenus v2 = Version1();
    v2.generales.version = 2;
    v2.opciones.push_back(Opcion(6, 3, 2, 2, QStringLiteral("Unidades"), QStringLiteral("UNIDINV1")));

    // Equal versions, or the company's higher: nothing.
    EXPECT_TRUE(VerificaVersionMenus(Escribe(Version1())));
    Ejecuta(QStringLiteral("UPDATE AU_OpcionesGenerales SET OpcionesMenu_Version = 3"));
    EXPECT_TRUE(VerificaVersionMenus(Escribe(v2)));
    EXPECT_TRUE(dialogos->mostrados.empty());
    Ejecuta(QStringLiteral("UPDATE AU_OpcionesGenerales SET OpcionesMenu_Version = 1"));

    // Newer: the question; No leaves everything as it is (and asks again next time).
    dialogos->respuestas = {Respuesta::No};
    EXPECT_TRUE(VerificaVersionMenus(Escribe(v2)));
    EXPECT_EQ(dialogos->Cuenta(textos::kMenusCambiaron), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), 7);
    EXPECT_EQ(VersionTablaMenus(), 1);

    dialogos->respuestas = {Respuesta::Si};
    EXPECT_TRUE(VerificaVersionMenus(Escribe(v2)));
    EXPECT_EQ(dialogos->Cuenta(textos::kMenusCambiaron), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), 8);
    EXPECT_EQ(VersionTablaMenus(), 2);
}

TEST_P(MenusXML, VerificaVersionSinArchivoUtil)
{
    struct Caso {
        const char* nombre;
        QByteArray texto;  // empty: no file
        bool conOpciones;
        bool sigue;
        QString mensaje;
    } const casos[] = {
        {"sin archivo, con opciones", {}, true, true, {}},
        {"sin archivo ni opciones", {}, false, false, textos::kSinOpcionesMenu},
        {"archivo vacío, con opciones",
         "<MenusProvexa formato=\"1\"><OpcionesGenerales OpcionesMenu_Version=\"5\"/></MenusProvexa>", true, true, {}},
        {"archivo vacío, sin opciones",
         "<MenusProvexa formato=\"1\"><OpcionesGenerales OpcionesMenu_Version=\"5\"/></MenusProvexa>", false, false,
         textos::kSinOpcionesMenu},
        {"otra versión, con opciones", "<MenusProvexa formato=\"1\"><OpcionesGenerales/></MenusProvexa>", true, true,
         textos::kVersionMenus},
        {"otra versión, sin opciones", "<MenusProvexa formato=\"1\"><OpcionesGenerales/></MenusProvexa>", false, false,
         textos::kVersionMenus},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("DELETE FROM AU_OpcionesMenu"));
        if (c.conOpciones)
            Ejecuta(QStringLiteral("INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Posicion, Menu_Nombre, Menu_Padre, "
                                   "Menu_Nivel) VALUES (1, 1, 'Barra de menú 1', 0, 0)"));
        const QString ruta = c.texto.isEmpty() ? carpeta.filePath(QStringLiteral("falta.xml")) : EscribeTexto(c.texto);
        dialogos->Limpia();
        EXPECT_EQ(VerificaVersionMenus(ruta), c.sigue);
        EXPECT_EQ(dialogos->Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), c.conOpciones ? 1 : 0);
    }
}

TEST_P(MenusXML, ActualizacionConservaLoQueLaEmpresaArreglo)
{
    CompaniaArreglada();
    ArchivoMenus v2 = Version1();
    v2.generales.version = 2;
    v2.generales.fontName = QStringLiteral("Courier New");
    v2.opciones[4].nombre = QStringLiteral("Salir del Sistema");  // texts refreshed
    v2.opciones[4].style = 1;                                     // looks are not
    v2.opciones[4].posicion = 9;                                  // nor positions
    v2.opciones.push_back(Opcion(6, 1, 2, 2, QStringLiteral("Unidades"), QStringLiteral("UNIDINV1")));
    v2.opciones.push_back(Opcion(7, 1, 1, 1, QStringLiteral("Compras")));
    v2.opciones[5].nombre = QStringLiteral("Barra cambiada");  // quick-start bars are not touched
    v2.opciones.push_back(Opcion(-9, 1, -1, 1, QStringLiteral("Otra copia"), QStringLiteral("SALIR")));
    ASSERT_TRUE(ImportaMenusXML(2, Escribe(v2)));

    EXPECT_EQ(Renglon(5), QStringLiteral("1/1/1/2 Salir del Sistema"));
    EXPECT_EQ(Renglon(2), QStringLiteral("2/1/1/0 Catálogos"));
    EXPECT_EQ(Renglon(6), QStringLiteral("3/2/2/0 Unidades"));  // last among its siblings
    EXPECT_EQ(Renglon(7), QStringLiteral("3/1/1/0 Compras"));
    EXPECT_EQ(Renglon(-1), QStringLiteral("2/0/0/0 Barra de inicio rápido 1"));
    EXPECT_EQ(Renglon(-9), QStringLiteral("-"));
    EXPECT_EQ(Renglon(-3), QStringLiteral("3/0/0/0 Barra de inicio rápido 2"));
    EXPECT_EQ(Renglon(-4), QStringLiteral("1/-3/1/0 Proveedores"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario")), 3);
    // Only the version of the settings changes.
    EXPECT_EQ(Valor(QStringLiteral("SELECT OpcionesMenu_FontName FROM AU_OpcionesGenerales")).toString(),
              QStringLiteral("Tahoma"));
    EXPECT_EQ(VersionTablaMenus(), 2);
}

TEST_P(MenusXML, ActualizacionQuitaLoQueYaNoEstaConSusDerechosYCopias)
{
    CompaniaArreglada();
    ArchivoMenus v2 = Version1();
    v2.generales.version = 2;
    v2.opciones.erase(v2.opciones.begin() + 2);  // "Proveedores" is gone
    v2.opciones[2].padre = 1;                     // "Productos" moved up to the bar
    v2.opciones[2].nivel = 1;
    ASSERT_TRUE(ImportaMenusXML(2, Escribe(v2)));

    EXPECT_EQ(Renglon(3), QStringLiteral("-"));
    EXPECT_EQ(Renglon(-4), QStringLiteral("-"));  // its copy on the company's quick-start bar
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario"), QStringLiteral("Menu_ID IN (3, -4)")), 0);
    // Another parent: taken out with its rights and its copies, and put back from the file, last
    // under the bar.
    EXPECT_EQ(Renglon(4), QStringLiteral("3/1/1/0 Productos"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario"), QStringLiteral("Menu_ID = 4")), 0);
    EXPECT_EQ(Renglon(-2), QStringLiteral("-"));  // and its quick-start copy with it
}

TEST_P(MenusXML, RestaurarDejaElMenuDelArchivo)
{
    CompaniaArreglada();
    ASSERT_TRUE(ImportaMenusXML(1, Escribe(Version1())));
    EXPECT_EQ(Renglon(5), QStringLiteral("2/1/1/0 Salir"));
    EXPECT_EQ(Renglon(2), QStringLiteral("1/1/1/0 Catálogos"));
    EXPECT_EQ(Renglon(-3), QStringLiteral("-"));
    EXPECT_EQ(Renglon(-4), QStringLiteral("-"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), 7);
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario")), 2);
}

TEST_P(MenusXML, LaImagenQueElArchivoNoTraeSeConserva)
{
    ASSERT_TRUE(ImportaMenusXML(1, Escribe(Version1())));
    ArchivoMenus v2 = Version1();
    v2.opciones[2].imagen.reset();
    ASSERT_TRUE(ImportaMenusXML(1, Escribe(v2)));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Menu_Imagen FROM AU_OpcionesMenu WHERE Menu_ID = 3")).toByteArray(), Png());
}

TEST_P(MenusXML, CadaImportacionMueveLaMarcaDeCambio)
{
    ASSERT_TRUE(ImportaMenusXML(1, Escribe(Version1())));
    const int32_t primera = CambioMenu(*con);
    ASSERT_TRUE(ImportaMenusXML(2, Escribe(Version1())));
    EXPECT_GT(CambioMenu(*con), primera);
    ASSERT_TRUE(MueveCambioMenu(*con));
    EXPECT_EQ(CambioMenu(*con), primera + 2);
}

TEST_P(MenusXML, UnaImportacionFallidaDejaElMenuAnterior)
{
    CompaniaArreglada();
    // The last statements of the import cannot run any more.
    Ejecuta(QStringLiteral("ALTER TABLE AU_OpcionesGenerales DROP COLUMN OpcionesMenu_Cambio"));
    ArchivoMenus v2 = Version1();
    v2.generales.version = 2;
    v2.opciones.erase(v2.opciones.begin() + 2);
    v2.opciones.push_back(Opcion(6, 1, 2, 2, QStringLiteral("Unidades"), QStringLiteral("UNIDINV1")));
    EXPECT_FALSE(ImportaMenusXML(2, Escribe(v2)));
    EXPECT_EQ(dialogos->mostrados.size(), 1u);  // reported
    EXPECT_EQ(Renglon(3), QStringLiteral("1/2/2/3 Proveedores"));
    EXPECT_EQ(Renglon(6), QStringLiteral("-"));
    EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario")), 3);
    EXPECT_EQ(VersionTablaMenus(), 1);
}

TEST_P(MenusXML, LaExportacionSeVuelveALeer)
{
    const QString ruta = carpeta.filePath(QStringLiteral("exportado.xml"));
    EXPECT_EQ(ExportaMenusXML(ruta), ExportacionMenus::SinOpciones);
    ASSERT_TRUE(ImportaMenusXML(1, Escribe(Version1())));
    ASSERT_EQ(ExportaMenusXML(ruta), ExportacionMenus::Generado);
    ArchivoMenus a;
    ASSERT_EQ(LeeMenusXML(ruta, a), LecturaMenus::Leido);
    EXPECT_EQ(a.generales.version, 1);
    EXPECT_EQ(a.generales.fontName, QStringLiteral("Tahoma"));
    ASSERT_EQ(a.opciones.size(), 7u);
    for (const OpcionMenuXML& o : a.opciones) {
        if (o.id != 3) continue;
        EXPECT_EQ(o.nombreInterno, QStringLiteral("MantProv1"));
        EXPECT_EQ(o.imagen, Png());
        EXPECT_EQ(o.style, 3);
    }
    EXPECT_EQ(ExportaMenusXML(carpeta.filePath(QStringLiteral("no/existe/menus.xml"))), ExportacionMenus::NoSeEscribe);
}

TEST_P(MenusXML, UnArchivoQueNoSeLeeCompletoSeRechazaConSuLineaYNoCambiaNada)
{
    CompaniaArreglada();
    ArchivoMenus v2 = Version1();
    v2.generales.version = 2;
    for (int i = 6; i <= 30; ++i) v2.opciones.push_back(Opcion(i, i, 2, 2, QStringLiteral("Opción %1").arg(i)));
    const QByteArray texto = TextoMenusXML(v2);
    const auto linea = [&](qsizetype posicion) { return texto.left(posicion).count('\n') + 1; };
    // Where the fourth option starts, and the first option's number.
    qsizetype cuarta = -1;
    for (int k = 0; k < 4; ++k) cuarta = texto.indexOf("<OpcionMenu ", cuarta + 1);
    const qsizetype numero = texto.indexOf("Menu_id=\"1\"");
    ASSERT_GT(cuarta, 0);
    ASSERT_GT(numero, 0);
    QByteArray cerrado = texto;
    cerrado.insert(cuarta, "</MenusProvexa>\n  ");
    QByteArray letras = texto;
    letras.replace(numero, 11, "Menu_id=\"1a\"");
    QByteArray desbordado = texto;
    desbordado.replace(numero, 11, "Menu_id=\"4294967297\"");
    QByteArray estilo = texto;
    estilo.replace(estilo.indexOf("Menu_Style=\"0\""), 14, "Menu_Style=\"256\"");
    // A flag that is not 1 or 0, and a name one character longer than its column (the emoji is
    // one character of two UTF-16 units).
    const qsizetype grupo = texto.indexOf("Menu_BeginGroup=\"0\"");
    QByteArray bandera = texto;
    bandera.replace(grupo, 19, "Menu_BeginGroup=\"2\"");
    QByteArray banderaTexto = texto;
    banderaTexto.replace(grupo, 19, "Menu_BeginGroup=\"si\"");
    QByteArray ajustes = texto;
    ajustes.replace(ajustes.indexOf("OpcionesMenu_XMLAutomatico=\""), 29, "OpcionesMenu_XMLAutomatico=\" 5");
    const qsizetype nombre = texto.indexOf("Menu_nombre=\"");
    QByteArray largo = texto;
    largo.insert(nombre + 13, (QString(100, u'N') + QString::fromUtf8("\xF0\x9F\x98\x80")).toUtf8());
    // The fourth option and the ones after it inside an element the reader does not know, inside
    // the third option, inside the settings, or with an unknown element among an option's own.
    const qsizetype fin = texto.lastIndexOf("</MenusProvexa>");
    ASSERT_GT(fin, cuarta);
    QByteArray envueltas = texto;
    envueltas.insert(fin, "</Grupo>\n");
    envueltas.insert(cuarta, "<Grupo>\n  ");
    // The third option (the one with a picture) closed only at the end of the menu.
    QByteArray anidadas = texto;
    const qsizetype finTercera = anidadas.lastIndexOf("</OpcionMenu>", cuarta);
    anidadas.insert(fin, "</OpcionMenu>\n");
    anidadas.remove(finTercera, cuarta - finTercera);
    QByteArray enGenerales = texto;
    const qsizetype generales = enGenerales.indexOf("<OpcionesGenerales");
    const qsizetype finGenerales = enGenerales.indexOf("/>", generales);
    const qsizetype primera = enGenerales.indexOf("<OpcionMenu ");
    const qsizetype finPrimera = enGenerales.indexOf("/>", primera) + 2;
    const QByteArray opcion = enGenerales.mid(primera, finPrimera - primera);
    enGenerales.remove(primera, finPrimera - primera);
    enGenerales.replace(finGenerales, 2, ">\n    " + opcion + "\n  </OpcionesGenerales>");
    QByteArray ajenoEnOpcion = texto;
    ajenoEnOpcion.replace(ajenoEnOpcion.indexOf("<Menu_Imagen>"), 13, "<Menu_Icono/><Menu_Imagen>");
    const struct {
        const char* nombre;
        QByteArray texto;
        qint64 linea;
    } casos[] = {
        {"un fin del menú tras la tercera opción", cerrado, linea(cuarta) + 1},
        {"un número con letras", letras, linea(numero)},
        {"un número que no cabe", desbordado, linea(numero)},
        {"un byte fuera de 0..255", estilo, linea(estilo.indexOf("Menu_Style=\"256\""))},
        {"una bandera 2", bandera, linea(grupo)},
        {"una bandera con letras", banderaTexto, linea(grupo)},
        {"una bandera de los ajustes 5", ajustes, linea(ajustes.indexOf("<OpcionesGenerales"))},
        {"un nombre más largo que su columna", largo, linea(nombre)},
        {"un archivo cortado", texto.left(texto.size() / 2), linea(texto.size() / 2)},
        {"opciones dentro de un elemento desconocido", envueltas, linea(cuarta)},
        {"opciones dentro de otra opción", anidadas, anidadas.left(finTercera).count('\n') + 1},
        {"una opción dentro de los ajustes", enGenerales, linea(generales) + 1},
        {"un elemento desconocido dentro de una opción", ajenoEnOpcion,
         linea(ajenoEnOpcion.indexOf("<Menu_Icono/>"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = EscribeTexto(c.texto);
        ArchivoMenus a;
        FallaMenusXML falla;
        EXPECT_EQ(LeeMenusXML(ruta, a, &falla), LecturaMenus::Danado);
        EXPECT_TRUE(a.opciones.empty());
        EXPECT_EQ(falla.linea, c.linea) << falla.motivo.toStdString();
        dialogos->Limpia();
        EXPECT_FALSE(ImportaMenusXML(2, ruta));
        EXPECT_TRUE(VerificaVersionMenus(ruta));  // the company has its menu: the login goes on
        ASSERT_EQ(dialogos->mostrados.size(), 2u);
        EXPECT_EQ(dialogos->mostrados[0].texto, TextoMenusDanado(falla));
        EXPECT_TRUE(dialogos->mostrados[0].texto.contains(QStringLiteral("línea %1,").arg(c.linea)));
        // Nothing of the company's menu changed.
        EXPECT_EQ(Cuenta(QStringLiteral("AU_OpcionesMenu")), 9);
        EXPECT_EQ(Cuenta(QStringLiteral("AU_DerechosUsuario")), 3);
        EXPECT_EQ(Renglon(5), QStringLiteral("1/1/1/2 Salir"));
        EXPECT_EQ(VersionTablaMenus(), 1);
    }
}

TEST_P(MenusXML, LaExportacionEnUnDiscoLlenoNoSeDaPorGenerada)
{
    CompaniaArreglada();
    CarpetaLlena disco;
    const QString ruta = disco.Ruta() + QStringLiteral("Menus.xml");
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<MenusProvexa formato=\"1\"/>\n");
    }
    disco.Limita(0, 16);
    EXPECT_EQ(ExportaMenusXML(ruta), ExportacionMenus::NoSeEscribe);
    disco.Libera();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<MenusProvexa formato=\"1\"/>\n"));
    f.close();
    // With room again the export is whole.
    ASSERT_EQ(ExportaMenusXML(ruta), ExportacionMenus::Generado);
    ArchivoMenus a;
    ASSERT_EQ(LeeMenusXML(ruta, a), LecturaMenus::Leido);
    EXPECT_EQ(a.opciones.size(), 9u);
}

PROVEXA_INSTANCIA_MOTORES(MenusXML);

}  // namespace
