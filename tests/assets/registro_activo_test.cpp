// The asset record's three writes, checked in the asset tables: the warehouse and custody rows
// by the responsibles, the delete's mark, the checks that refuse a save, the duplicate serial,
// keys chosen at save by two workstations, a stale change refused, a failure writing nothing,
// and the picture's bytes.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "assets/registro_activo.h"
#include "base_activos.h"
#include "catalogs/siembra_proveedores.h"
#include "core/version_documento.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class RegistroDeActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(SiembraDatosProveedores(*con));
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (1, 'MOBILIARIO', 1);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (1, 10, 'SILLAS', 1);"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (40, 'ANA PEREZ');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (41, 'LUIS DIAZ')"));
    }
    DatosActivo Datos(int32_t clave, const char* descripcion = "SILLA SECRETARIAL")
    {
        DatosActivo d;
        d.clave = clave;
        d.descripcion = QString::fromUtf8(descripcion);
        d.fecha = QDate(2026, 3, 2);
        d.grupo = 1;
        d.subgrupo = 10;
        d.clasificacion = 1;
        d.serie = QStringLiteral("SN-1");
        d.importe = Moneda::DeDiezmilesimos(12345678);  // 1,234.5678
        return d;
    }
    QStringList Tablas()
    {
        return {FilasActivos(QStringLiteral("SELECT ACT_Clave, ACT_Eliminado, ACT_Proveedor, ACT_Importe FROM INV_Activo "
                                            "ORDER BY ACT_Clave"))
                    .join(QLatin1Char(',')),
                FilasActivos(QStringLiteral("SELECT ACT_Clave FROM INV_ActivoAlmacen ORDER BY ACT_Clave")).join(QLatin1Char(',')),
                FilasActivos(QStringLiteral("SELECT INV_Clave, INV_Usuario FROM INV_Asigna ORDER BY INV_Usuario"))
                    .join(QLatin1Char(',')),
                FilasActivos(QStringLiteral("SELECT INV_Resguardo, INV_Clave, INV_Usuario FROM INV_Resguardo ORDER BY "
                                            "INV_Usuario"))
                    .join(QLatin1Char(','))};
    }
    std::optional<int64_t> Version(int32_t clave)
    {
        bool ok = false;
        return LeeVersion(*con, QStringLiteral("INV_Activo"), CondicionSQL(QStringLiteral("ACT_Clave = ?"), {clave}), ok);
    }
};

TEST_P(RegistroDeActivos, GrabarModificarYBorrar)
{
    RegistroActivo r(con, 7);
    EXPECT_EQ(r.NuevaClaveActivo(), 1);
    // New, no responsibles: one warehouse row; an empty supplier is 0.
    DatosActivo d = Datos(1);
    ASSERT_TRUE(r.Graba(d));
    const QString importe = QStringLiteral("1234.5678");
    EXPECT_EQ(Tablas(), (QStringList{"1|0|0|" + importe, "1", "", ""}));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Serie, ACT_Uso, ACT_Cantidad FROM INV_Activo")),
              QStringList{"SN-1||0"});
    EXPECT_FALSE(FilasActivos(QStringLiteral("SELECT ACT_FechaCaptura FROM INV_Activo")).value(0).isEmpty());

    // A change with responsibles: no warehouse row, custody rows under the receipt; again: no
    // second row of either.
    d.version = Version(1);
    d.resguardo = 7;
    r.responsables = {40, 41};
    ASSERT_TRUE(r.Modifica(d));
    d.version = Version(1);
    ASSERT_TRUE(r.Modifica(d));
    EXPECT_EQ(Tablas(), (QStringList{"1|0|0|" + importe, "", "1|40,1|41", "7|1|40,7|1|41"}));

    // Delete refused while custody rows exist.
    dialogos.Limpia();
    EXPECT_FALSE(r.Borra(d));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("VERIFICAR ACCIÓN"));

    // Without them: asked, marked deleted, dated today, rows kept.
    Ejecuta(QStringLiteral("DELETE FROM INV_Asigna"));
    r.hoy = QDate(2026, 5, 20);
    d.version = Version(1);
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    EXPECT_FALSE(r.Borra(d));
    EXPECT_TRUE(r.Borra(d));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Eliminado, ACT_Fecha FROM INV_Activo")).value(0).left(12),
              QStringLiteral("1|2026-05-20"));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 12")).value(0), QStringLiteral("4"));
    // Under the user the register was given, not the session's.
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT DISTINCT BIT_UsuarioID FROM GEN_Bitacora WHERE BIT_Modulo = 12")),
              QStringList{QStringLiteral("7")});
}

// Refusals: receipt 0 with responsibles, missing fields, a duplicate serial answered No (the
// serial is emptied); nothing is written by any of them.
TEST_P(RegistroDeActivos, GuardarRechazado)
{
    RegistroActivo r(con, gUsuarioID);
    DatosActivo d = Datos(1);
    ASSERT_TRUE(r.Graba(d));
    const QStringList antes = Tablas();
    struct Caso {
        const char* nombre;
        std::function<void(DatosActivo&, RegistroActivo&)> prepara;
        const char* mensaje;
    } casos[] = {
        {"resguardo", [](DatosActivo&, RegistroActivo& r) { r.responsables = {40}; }, "Debe indicar el numero de resguardo"},
        {"descripcion", [](DatosActivo& x, RegistroActivo&) { x.descripcion = QStringLiteral("  "); },
         "Favor de completar datos..."},
        {"subgrupo", [](DatosActivo& x, RegistroActivo&) { x.subgrupo = 0; }, "Favor de completar datos..."},
        {"serie", [](DatosActivo&, RegistroActivo&) {},
         " El Activo con descripción: SILLA SECRETARIAL, y Serie: SN-1 ya se encuentra registrado con la clave: 1 "
         "¿Desea continuar? "},
    };
    for (const Caso& c : casos) {
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::No};
        RegistroActivo otro(con, gUsuarioID);
        DatosActivo x = Datos(2);
        c.prepara(x, otro);
        EXPECT_FALSE(otro.Graba(x)) << c.nombre;
        EXPECT_EQ(dialogos.Textos(), QStringList{QString::fromUtf8(c.mensaje)}) << c.nombre;
        EXPECT_EQ(Tablas(), antes) << c.nombre;
    }
    // The duplicate serial answered No empties it; Yes saves.
    DatosActivo x = Datos(2);
    dialogos.respuestas = {Respuesta::No};
    EXPECT_FALSE(r.Graba(x));
    EXPECT_TRUE(x.serie.isEmpty());
    x.serie = QStringLiteral("SN-1");
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(r.Graba(x));
}

// What the register refuses before it saves (an amount past its column, a key text past its
// box) is refused by both saves, whoever calls them, with a message and nothing written; a text
// at its column's length is kept.
TEST_P(RegistroDeActivos, LoQueNoCabeEnSusColumnasNoSeGuarda)
{
    RegistroActivo r(con, gUsuarioID);
    DatosActivo guardado = Datos(1);
    ASSERT_TRUE(r.Graba(guardado));
    const QStringList antes = Tablas();
    const QString importe = QStringLiteral("El importe no es válido o excede el máximo permitido (99,999,999,999,999.9999).");
    struct Caso {
        const char* nombre;
        std::function<void(DatosActivo&)> cambia;
        QString mensaje;
    } casos[] = {
        {"importe de 10^14", [](DatosActivo& x) { x.importe = Moneda::DeDiezmilesimos(1000000000000000000); }, importe},
        {"importe negativo de 10^14", [](DatosActivo& x) { x.importe = Moneda::DeDiezmilesimos(-1000000000000000000); },
         importe},
        {"inventario de 16", [](DatosActivo& x) { x.inventario = QString(16, QLatin1Char('I')); },
         QStringLiteral("El campo Inventario admite hasta 15 caracteres y tiene 16. Acórtelo para guardar. No se guardó nada.")},
        {"descripcion de 101", [](DatosActivo& x) { x.descripcion = QString(101, QLatin1Char('D')); },
         QStringLiteral("El campo Descripcion admite hasta 100 caracteres y tiene 101. Acórtelo para guardar. No se guardó "
                        "nada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const bool nuevo : {true, false}) {
            dialogos.Limpia();
            RegistroActivo otro(con, gUsuarioID);
            DatosActivo x = nuevo ? Datos(2) : guardado;
            if (!nuevo) x.version = Version(1);
            x.serie = QStringLiteral("SN-2");
            c.cambia(x);
            EXPECT_FALSE(nuevo ? otro.Graba(x) : otro.Modifica(x)) << (nuevo ? "nuevo" : "cambio");
            EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje}) << (nuevo ? "nuevo" : "cambio");
            EXPECT_EQ(Tablas(), antes);
        }
    }
    DatosActivo justo = Datos(2);
    justo.serie = QStringLiteral("SN-2");
    justo.inventario = QString(15, QLatin1Char('I'));
    justo.descripcion = QString(100, QLatin1Char('D'));
    justo.importe = Moneda::MaximoColumna();
    dialogos.Limpia();
    EXPECT_TRUE(r.Graba(justo));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Inventario FROM INV_Activo WHERE ACT_Clave = 2")),
              QStringList{QString(15, QLatin1Char('I'))});
}

// Two workstations propose the same key: both save, with distinct keys. A change from a
// register that loaded the asset before the other's change is refused and writes nothing.
TEST_P(RegistroDeActivos, DosEstaciones)
{
    auto otra = base->Abre();
    RegistroActivo a(con, gUsuarioID), b(otra, gUsuarioID);
    DatosActivo da = Datos(a.NuevaClaveActivo(), "MESA");
    DatosActivo db = Datos(b.NuevaClaveActivo(), "SILLA");
    db.serie = QStringLiteral("SN-2");
    ASSERT_TRUE(a.Graba(da));
    ASSERT_TRUE(b.Graba(db));
    EXPECT_EQ(da.clave, 1);
    EXPECT_EQ(db.clave, 2);

    DatosActivo vieja = da;
    vieja.version = Version(1);
    DatosActivo nueva = vieja;
    nueva.observacion = QStringLiteral("REPARADA");
    ASSERT_TRUE(b.Modifica(nueva));
    vieja.descripcion = QStringLiteral("MESA VIEJA");
    dialogos.Limpia();
    EXPECT_FALSE(a.Modifica(vieja));
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    EXPECT_FALSE(a.Borra(vieja));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Descripcion, ACT_Observacion, ACT_Eliminado FROM INV_Activo WHERE "
                                          "ACT_Clave = 1")),
              QStringList{"MESA|REPARADA|0"});
}

// The picture: bytes round trip, kept by a change that stores the extracted file, cleared by
// a removal; an unreadable file fails the save, which writes nothing; a failure after the
// insert leaves no row.
TEST_P(RegistroDeActivos, Imagen)
{
    EXPECT_EQ(ExtensionImagenActivo(QStringLiteral("/tmp/fotos/a.b.png")), QStringLiteral("b.png"));
    EXPECT_EQ(ExtensionImagenActivo(QStringLiteral("/tmp/foto.jpeg_muy_larga")), QStringLiteral("jpeg_muy_l"));
    EXPECT_EQ(ExtensionImagenActivo(QStringLiteral("/tmp/sinpunto")), QStringLiteral("sinpunto"));
    QTemporaryDir dir;
    const QString foto = dir.filePath(QStringLiteral("foto.jpg"));
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i) bytes.append(char(i % 256));
    {
        QFile f(foto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    RegistroActivo r(con, gUsuarioID);
    DatosActivo d = Datos(1);
    d.archivoImagen = foto;
    ASSERT_TRUE(r.Graba(d));
    const QString extraida = ArchivoImagenActivo(dir.path(), 1, QStringLiteral("jpg"));
    EXPECT_TRUE(extraida.endsWith(QStringLiteral("/Imagen 1.jpg")));
    ASSERT_TRUE(ExtraeImagen(*con, 1, extraida));
    QFile e(extraida);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_EQ(e.readAll(), bytes);

    d.archivoImagen = extraida;
    d.version = Version(1);
    ASSERT_TRUE(r.Modifica(d));
    ASSERT_TRUE(ExtraeImagen(*con, 1, foto));
    QFile otra(foto);
    ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
    EXPECT_EQ(otra.readAll(), bytes);

    // A file that cannot be read: refused, nothing changed.
    d.archivoImagen = dir.filePath(QStringLiteral("no_existe.png"));
    d.version = Version(1);
    d.descripcion = QStringLiteral("OTRA");
    EXPECT_FALSE(r.Modifica(d));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Descripcion, ACT_ExtensionImagen FROM INV_Activo")),
              QStringList{"SILLA SECRETARIAL|jpg"});
    DatosActivo nuevo = Datos(2, "MESA");
    nuevo.serie.clear();
    nuevo.archivoImagen = d.archivoImagen;
    EXPECT_FALSE(r.Graba(nuevo));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT COUNT(*) FROM INV_Activo")), QStringList{"1"});
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT COUNT(*) FROM INV_ActivoAlmacen")), QStringList{"1"});

    // Removed: both columns Null.
    d.archivoImagen.clear();
    d.descripcion = QStringLiteral("SILLA SECRETARIAL");
    ASSERT_TRUE(r.Modifica(d));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT COUNT(*) FROM INV_Activo WHERE ACT_Imagen IS NULL AND "
                                          "ACT_ExtensionImagen IS NULL")),
              QStringList{"1"});
}

PROVEXA_INSTANCIA_MOTORES(RegistroDeActivos);

}  // namespace
