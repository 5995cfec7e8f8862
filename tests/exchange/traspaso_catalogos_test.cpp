// The catalogue loaders on both engines: counts and closing messages, repeated and refused rows,
// the supplier's state rule and tax id, lines that products can name at once, a missing file,
// products other rows still name, and a run cut short that leaves every table as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include "base_traspasos.h"
#include "catalogs/productos.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "exchange/forms/formas_intercambio.h"
#include "exchange/forms/ztraspaso_catalogos.h"
#include "exchange/traspasos/traspaso_catalogos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/programa/carpeta.h"

using namespace provexa;
using namespace provexa::traspasos;
using namespace provexa::pruebas;

namespace {

class TraspasoDeCatalogos : public PruebaTraspasos {
protected:
    ResultadoTraspaso Corre(CatalogoTraspaso tipo, bool borrar = false, const AvanceTraspaso& avance = {})
    {
        dialogos.Limpia();
        return CorreTraspasoCatalogo(*con, tipo, borrar, avance, carpeta.path());
    }
    static QString Producto(int linea, int sublinea, const QString& codigo, const QString& descripcion)
    {
        return Linea({{1, QString::number(linea).rightJustified(3)},
                      {5, QString::number(sublinea).rightJustified(2)},
                      {8, codigo},
                      {24, descripcion}});
    }
    // Every field but the last filled to its width, as the layout asks.
    static QString Proveedor(int clave, const QString& nombre, const QString& ciudad, const QString& rfc)
    {
        return Linea({{1, QString::number(clave).rightJustified(4, QLatin1Char('0'))},
                      {6, nombre},
                      {47, QStringLiteral("AV. JUAREZ 10")},
                      {78, ciudad},
                      {104, QStringLiteral("33-1234")},
                      {121, rfc}})
            .leftJustified(120, QLatin1Char(' '));
    }
    // In the program's order of texts, alike on both engines.
    QStringList Productos()
    {
        QStringList filas = Filas(QStringLiteral("SELECT PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_Clave, "
                                                 "TII_Clave, PRD_Operacion FROM GEN_Producto"));
        filas.sort();
        return filas;
    }
};

TEST_P(TraspasoDeCatalogos, Productos)
{
    gNomLinea = QStringLiteral("Línea");
    gNomSLinea = QStringLiteral("Sublínea");
    const QString raro = FormateaCodigoProducto(QStringLiteral("ABC"));
    Archivo(QStringLiteral("CATPROD.TXT"),
            {QStringLiteral("LIN SL CODIGO          DESCRIPCION"), QString(),
             Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("TORNILLO 1/4")),
             Producto(1, 1, QStringLiteral("01 002"), QStringLiteral("TUERCA D'ACERO")),
             Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("REPETIDO")),
             Producto(1, 9, QStringLiteral("01 003"), QStringLiteral("SIN SUBLINEA")),
             Producto(1, 1, QStringLiteral("ABC"), QStringLiteral("CODIGO FUERA DE FORMATO"))});
    QStringList avances;
    const ResultadoTraspaso r = Corre(CatalogoTraspaso::Productos, false, [&](const QString& t) { avances << t; });
    ASSERT_TRUE(r.hecho);
    // The repeated code is a duplicate; the product of a subline the catalogue lacks is told apart;
    // each line left out is named with why, under a warning; the wizard's product, which the
    // file does not bring, is counted as removed.
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 3 PRODUCTOS,  Duplicados ignorados :1\n"
                                         "Sin su línea o sublínea en el catálogo (no se cargaron): 1\n"
                                         "Borrados (existían y el archivo no los trae): 1\n"
                                         "Líneas leídas: 7 (2 en blanco, de encabezado o con clave 0, que no se cargan)\n"
                                         "Líneas que no se cargaron:\n"
                                         "Línea 5: el código 01 001 ya viene en la línea 3\n"
                                         "Línea 6: la sublínea 9 de la línea 1 no está en el catálogo")});
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("FIN"));
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);
    const QStringList esperados = {QStringLiteral("01 001|TORNILLO 1/4|1|1|0|1|3"),
                                   QStringLiteral("01 002|TUERCA DACERO|1|1|0|1|3"),
                                   raro + QStringLiteral("|CODIGO FUERA DE FORMATO|1|1|0|1|3")};
    QStringList ordenados = esperados;
    ordenados.sort();
    EXPECT_EQ(Productos(), ordenados);
    EXPECT_EQ(avances.last(), raro + QStringLiteral("  Reg: 3"));
    const QString relaciones = QStringLiteral(
        "SELECT PRO_Clave, PRP_Observacion, PRD_Codigo FROM INV_ProveedorProducto ORDER BY PRD_Codigo");
    EXPECT_EQ(Filas(relaciones).size(), 3);
    EXPECT_TRUE(Filas(relaciones).first().startsWith(QStringLiteral("0||")));

    // Again over the same file: the same products and relation rows, none twice.
    ASSERT_TRUE(Corre(CatalogoTraspaso::Productos).hecho);
    EXPECT_EQ(Productos(), ordenados);
    EXPECT_EQ(Filas(relaciones).size(), 3);

    // A company in use: a product that another supplier's row names stays, with the file's
    // description, named with what uses it; the rest of the file loads and the other products go.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (5, 'ACME');"
                           "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES ('01 001', 5)"));
    Archivo(QStringLiteral("CATPROD.TXT"), {Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("TORNILLO NUEVO")),
                                            Producto(1, 1, QStringLiteral("01 009"), QStringLiteral("OTRO"))});
    ASSERT_TRUE(Corre(CatalogoTraspaso::Productos).hecho) << dialogos.Textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 2 PRODUCTOS,  Duplicados ignorados :0\n"
                                         "Reemplazados (ya existían en la empresa): 1\n"
                                         "Borrados (existían y el archivo no los trae): 2\n"
                                         "Líneas leídas: 2\n"
                                         "Líneas que reemplazaron un registro que ya existía:\n"
                                         "Línea 1: el producto 01 001 «TORNILLO 1/4» lo usan proveedores del producto: "
                                         "se conservó con la descripción, línea y sublínea del archivo")});
    EXPECT_EQ(Productos(), (QStringList{QStringLiteral("01 001|TORNILLO NUEVO|1|1|0|1|3"),
                                        QStringLiteral("01 009|OTRO|1|1|0|1|3")}));
    EXPECT_EQ(Filas(relaciones), (QStringList{QStringLiteral("0||01 001"), QStringLiteral("5||01 001"),
                                              QStringLiteral("0||01 009")}));
    // A file without it keeps it as it was, and says so.
    Archivo(QStringLiteral("CATPROD.TXT"), {Producto(1, 1, QStringLiteral("01 009"), QStringLiteral("OTRO"))});
    ASSERT_TRUE(Corre(CatalogoTraspaso::Productos).hecho);
    EXPECT_TRUE(dialogos.Textos().value(0).contains(
        QStringLiteral("\nConservados (los usan otros registros de la empresa y el archivo no los trae): 1\n"
                       "- el producto 01 001 «TORNILLO NUEVO» lo usan proveedores del producto: se conservó como "
                       "estaba\n")))
        << dialogos.Textos().value(0).toStdString();
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);
    EXPECT_EQ(Productos(), (QStringList{QStringLiteral("01 001|TORNILLO NUEVO|1|1|0|1|3"),
                                        QStringLiteral("01 009|OTRO|1|1|0|1|3")}));
}

// A company that lacks the unit, tax type or currency 1 every row of the file names (a company
// fresh from the wizard) is told all that is missing and where it is filled, before anything is
// emptied: the catalogue stays as it was.
TEST_P(TraspasoDeCatalogos, LoQueFaltaSeNombraAntesDeBorrarNada)
{
    Ejecuta(QStringLiteral("DELETE FROM GEN_TipoMoneda WHERE TIM_Clave = 1; DELETE FROM GEN_Unidad WHERE UNI_Clave = 1"));
    Archivo(QStringLiteral("CATPROD.TXT"), {Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("UNO"))});
    Archivo(QStringLiteral("CATPROV.TXT"), {Proveedor(20, QStringLiteral("UNO"), QString(), QString())});
    const QStringList productos = Productos();
    const QStringList proveedores = Filas(QStringLiteral("SELECT PRO_Clave FROM GEN_Proveedor ORDER BY PRO_Clave"));
    struct Caso {
        CatalogoTraspaso tipo;
        QString texto;
    } const casos[] = {
        {CatalogoTraspaso::Productos,
         QStringLiteral("No se borró ni se cargó nada. Cada producto del archivo lleva claves que la empresa aún no "
                        "tiene; registre antes:\n- la unidad de medida 1 (Catálogos - Unidades de medida - "
                        "Mantenimiento)\n- la moneda 1 (Datos Generales - Tipos de moneda - Mantenimiento)")},
        {CatalogoTraspaso::Proveedores,
         QStringLiteral("No se borró ni se cargó nada. Cada proveedor del archivo lleva claves que la empresa aún no "
                        "tiene; registre antes:\n- la moneda 1 (Datos Generales - Tipos de moneda - Mantenimiento)")},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(Corre(c.tipo, true).hecho);
        EXPECT_EQ(dialogos.Textos(), QStringList{c.texto});
    }
    EXPECT_EQ(Productos(), productos);
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRO_Clave FROM GEN_Proveedor ORDER BY PRO_Clave")), proveedores);
}

// A file saved as UTF-8 by today's editors is read as such: the letters as typed and the fixed
// columns in their places; a Windows-1252 file still reads as before.
TEST_P(TraspasoDeCatalogos, UnArchivoEnUTF8SeLeeComoSeEscribio)
{
    const QString linea = Proveedor(30, QStringLiteral("PEÑA Y MUÑOZ SA"), QStringLiteral("TEPIC"), QString());
    QFile f(QDir(carpeta.path()).filePath(QStringLiteral("CATPROV.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("\xEF\xBB\xBF") + linea.toUtf8() + "\r\n");
    f.close();
    ASSERT_TRUE(Corre(CatalogoTraspaso::Proveedores).hecho);
    const QString consulta = QStringLiteral("SELECT PRO_Nombre, PRO_Domicilio FROM GEN_Proveedor WHERE PRO_Clave = 30");
    EXPECT_EQ(Filas(consulta), QStringList{QStringLiteral("PEÑA Y MUÑOZ SA|AV. JUAREZ 10")});
    Ejecuta(QStringLiteral("DELETE FROM GEN_Proveedor WHERE PRO_Clave = 30"));
    Archivo(QStringLiteral("CATPROV.TXT"), {linea});
    ASSERT_TRUE(Corre(CatalogoTraspaso::Proveedores).hecho);
    EXPECT_EQ(Filas(consulta), QStringList{QStringLiteral("PEÑA Y MUÑOZ SA|AV. JUAREZ 10")});
}

// Without the file nothing is emptied: the catalogue stays as it was.
TEST_P(TraspasoDeCatalogos, ArchivoFaltante)
{
    const QStringList antes = Productos();
    ASSERT_FALSE(antes.isEmpty());
    for (CatalogoTraspaso tipo : {CatalogoTraspaso::Productos, CatalogoTraspaso::Proveedores, CatalogoTraspaso::Lineas}) {
        EXPECT_FALSE(Corre(tipo, true).hecho);
        ASSERT_EQ(dialogos.Textos().size(), 1);
        EXPECT_TRUE(dialogos.Textos()[0].startsWith(QStringLiteral("No se pudo leer el archivo ")));
        EXPECT_FALSE(QFile::exists(QDir(carpeta.path()).filePath(ArchivoCatalogoTraspaso(tipo))));
    }
    EXPECT_EQ(Productos(), antes);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 0")), QStringList{"1"});
}

TEST_P(TraspasoDeCatalogos, Proveedores)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'VIEJO')"));
    Archivo(QStringLiteral("CATPROV.TXT"),
            {QStringLiteral("CLAVE NOMBRE"),
             Proveedor(7, QStringLiteral("NUEVO"), QStringLiteral("TEPIC, NAY."), QStringLiteral("NUE010101AA1")),
             Proveedor(12, QStringLiteral("O'HARA SA"), QStringLiteral("GUADALAJARA, JAL."),
                       QStringLiteral("OHA-010203 AB1")),
             Proveedor(13, QStringLiteral("COLIMA SA"), QStringLiteral("COLIMA, COL."),
                       QStringLiteral("COSA-010203-XY99"))});
    const QString consulta = QStringLiteral(
        "SELECT PRO_Clave, PRO_Nombre, PRO_Ciudad, PRO_Estado, PRO_EntidadFed, PRO_Pais, PRO_RFC, PRO_Telefono, "
        "PRO_TipoProveedor, PRO_Tipo FROM GEN_Proveedor WHERE PRO_Clave >= 7 ORDER BY PRO_Clave");

    // Check1 clear: the supplier present is ignored and keeps his name.
    ASSERT_TRUE(Corre(CatalogoTraspaso::Proveedores, false).hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 2 PROVEEDORES,  Duplicados ignorados :1\n"
                                         "Líneas leídas: 4 (1 en blanco, de encabezado o con clave 0, que no se cargan)\n"
                                         "Líneas que no se cargaron:\n"
                                         "Línea 2: el proveedor 7 ya existe (clave repetida)")});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);
    EXPECT_EQ(Filas(consulta),
              (QStringList{QStringLiteral("7|VIEJO|||0||||1|0"),
                           QStringLiteral("12|OHARA SA|GUADALAJARA|Jalisco|14|México|OHA010203AB1|33-1234|1|2"),
                           QStringLiteral("13|COLIMA SA|COLIMA, COL.||14|México|COSA010203XY9|33-1234|1|2")}));

    // Ticked: every supplier goes first, so all three are generated.
    ASSERT_TRUE(Corre(CatalogoTraspaso::Proveedores, true).hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 3 PROVEEDORES,  Duplicados ignorados :0\n"
                                         "Líneas leídas: 4 (1 en blanco, de encabezado o con clave 0, que no se cargan)")});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Informacion);
    EXPECT_EQ(Filas(consulta).first(), QStringLiteral("7|NUEVO|TEPIC, NAY.||14|México|NUE010101AA1|33-1234|1|2"));
}

// Beyond what the file gives, a loaded supplier carries the loader's fixed values (empty texts,
// postcodes "0", company, goods, currency 1, no discount, cash) and leaves the bank, the account
// and the credit terms to the table's defaults: NULL for the texts, 0 for the days.
TEST_P(TraspasoDeCatalogos, UnProveedorCargadoLlevaLosValoresFijosYDejaLosDemasSinDato)
{
    Archivo(QStringLiteral("CATPROV.TXT"),
            {Proveedor(40, QStringLiteral("FIJOS SA"), QStringLiteral("TEPIC, NAY."), QStringLiteral("FIJ010101AA1"))});
    ASSERT_TRUE(Corre(CatalogoTraspaso::Proveedores, false).hecho);
    const QString textos = QStringLiteral(
        "COALESCE(PRO_NumExterior, '~'), COALESCE(PRO_NumInterior, '~'), COALESCE(PRO_Referencia, '~'), "
        "COALESCE(PRO_Colonia, '~'), COALESCE(PRO_Municipio, '~'), COALESCE(PRO_CodigoPostal, '~'), "
        "COALESCE(PRO_Fax, '~'), COALESCE(PRO_Correo, '~'), COALESCE(PRO_WEB, '~'), COALESCE(PRO_CURP, '~'), "
        "COALESCE(PRO_ContactoNombre, '~'), COALESCE(PRO_ContactoCodigoP, '~'), COALESCE(PRO_ContactoRFC, '~'), "
        "COALESCE(PRO_ClabeBancaria, '~'), COALESCE(PRO_Sucursal, '~'), COALESCE(PRO_Banco, '~'), "
        "COALESCE(PRO_CuentaContab, '~')");
    const QString numeros = QStringLiteral(
        "PRO_TipoProveedor, PRO_Tipo, PRO_Grupo, PRO_TipoMoneda, PRO_TipoPago, COALESCE(PRO_DiasCredito, -1), "
        "COALESCE(PRO_TiempoEntrega, -1), CASE WHEN PRO_Descuento1 = 0 AND PRO_Descuento6 = 0 THEN 'sin' END, "
        "CASE WHEN PRO_FechaAlta IS NULL THEN 'sin fecha' END");
    EXPECT_EQ(Filas(QStringLiteral("SELECT %1 FROM GEN_Proveedor WHERE PRO_Clave = 40").arg(textos)),
              QStringList{QStringLiteral("|||||0||||||0||~|~|~|~")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT %1 FROM GEN_Proveedor WHERE PRO_Clave = 40").arg(numeros)),
              QStringList{QStringLiteral("1|2|1|1|0|0|0|sin|")});
}

// A file of another shape (separated by commas, lines cut short, letters where a number goes,
// lines longer than the layout) is refused whole before anything is emptied, naming every line
// that does not fit and why; the catalogues stay as they were.
TEST_P(TraspasoDeCatalogos, UnArchivoQueNoEsDeAnchoFijoSeRechazaSinTocarNada)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'VIEJO')"));
    const QString consulta = QStringLiteral(
        "SELECT 'P', PRO_Clave, PRO_Nombre FROM GEN_Proveedor UNION ALL SELECT 'R', LIN_Clave, PRD_Codigo FROM "
        "GEN_Producto UNION ALL SELECT 'L', LIN_Clave, LIN_Descripcion FROM GEN_Linea");
    QStringList antes = Filas(consulta);
    antes.sort();
    const QString producto = Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("TORNILLO"));
    struct Caso {
        CatalogoTraspaso tipo;
        QStringList lineas;
        QStringList errores;  // the lines the refusal names, after its heading
    } const casos[] = {
        {CatalogoTraspaso::Proveedores,
         {QStringLiteral("CLAVE,NOMBRE,RFC,DOMICILIO"),
          QStringLiteral("0001,ACEROS DEL BAJIO SA DE CV,ABA010101AA1,AV. JUAREZ 10"),
          QStringLiteral("0002,PIEZA INTEGRAL DEL NORTE SA DE CV,LIN020202BBB,CALLE 5")},
         {QStringLiteral("Línea 2: la columna 5 va en blanco entre dos campos y tiene \",\" (el archivo parece "
                         "separado por comas o tabuladores, no de ancho fijo)"),
          QStringLiteral("Línea 3: la columna 5 va en blanco entre dos campos y tiene \",\" (el archivo parece "
                         "separado por comas o tabuladores, no de ancho fijo)")}},
        {CatalogoTraspaso::Proveedores,
         {Proveedor(20, QStringLiteral("UNO"), QString(), QString()), QStringLiteral("0003 ACME SA")},
         {QStringLiteral("Línea 2: tiene 12 caracteres y debe llegar al menos a la columna 120 (los campos vacíos van "
                         "en blanco)")}},
        {CatalogoTraspaso::Productos,
         {Linea({{1, QStringLiteral("  1")}, {5, QStringLiteral("X1")}, {8, QStringLiteral("01 002")}, {24, QStringLiteral("TUERCA")}}),
          producto, producto + QStringLiteral(" ").repeated(63 - int(producto.size())) + QStringLiteral("EXTRA")},
         {QStringLiteral("Línea 1: la clave de la sublínea (columnas 5-6) debe ser un número y tiene \"X1\""),
          QStringLiteral("Línea 3: tiene 68 caracteres y el formato termina en la columna 63")}},
        {CatalogoTraspaso::Lineas,
         {QStringLiteral("LIN SL DESCRIPCION"), Linea({{1, QStringLiteral("  2")}, {5, QStringLiteral(" 0")}, {8, QStringLiteral("HERRAMIENTA")}}),
          Linea({{1, QStringLiteral("A12")}, {5, QStringLiteral(" 0")}, {8, QStringLiteral("OTRA")}}),
          Linea({{1, QStringLiteral("  3")}, {5, QStringLiteral(" 1")}})},
         {QStringLiteral("Línea 3: la clave de la línea (columnas 1-3) debe ser un número y tiene \"A12\""),
          QStringLiteral("Línea 4: falta la descripción (columnas 8-37)")}},
    };
    for (const Caso& c : casos) {
        Archivo(ArchivoCatalogoTraspaso(c.tipo), c.lineas);
        EXPECT_FALSE(Corre(c.tipo, true).hecho);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
        EXPECT_EQ(dialogos.Textos()[0],
                  QStringLiteral("El archivo %1 no se cargó: %2 de sus %3 líneas no siguen el formato de ancho fijo del "
                                 "traspaso. No se borró ni se cargó nada.\n")
                          .arg(ArchivoCatalogoTraspaso(c.tipo))
                          .arg(c.errores.size())
                          .arg(c.lineas.size()) +
                      c.errores.join(QLatin1Char('\n')));
        QStringList despues = Filas(consulta);
        despues.sort();
        EXPECT_EQ(despues, antes);
    }
}

// A run cut short (the connection lost after the first supplier) leaves every table as it was.
TEST_P(TraspasoDeCatalogos, FallaAMitadDeCorrida)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'VIEJO')"));
    Archivo(QStringLiteral("CATPROV.TXT"),
            {Proveedor(20, QStringLiteral("UNO"), QString(), QString()),
             Proveedor(21, QStringLiteral("DOS"), QString(), QString())});
    const ResultadoTraspaso r = Corre(CatalogoTraspaso::Proveedores, true, [&](const QString&) { con->Cierra(); });
    EXPECT_FALSE(r.hecho);
    ASSERT_FALSE(dialogos.Textos().isEmpty());
    EXPECT_FALSE(dialogos.Textos().last().startsWith(QStringLiteral("FIN")));
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRO_Clave, PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave >= 7"), otra),
              QStringList{QStringLiteral("7|VIEJO")});
}

// Lines and sublines get the rows beneath them that products name, so products load at once;
// while products name the old lines the run, which empties them first, is refused before
// anything changes, saying why.
// A company as the new-company wizard leaves it: line 1 with its subline 1, a level 3 and a
// level 4 row beneath them, and product 000001 on them. The file must bring what those rows
// name; then they stay, with the file's description, and are named as replaced, while lines
// nothing uses are emptied and reloaded.
TEST_P(TraspasoDeCatalogos, LineasYSublineas)
{
    gNomLinea = QStringLiteral("LINEA");
    gNomSLinea = QStringLiteral("PARTIDA");
    EXPECT_EQ(PreguntaCatalogoTraspaso(CatalogoTraspaso::Lineas),
              QStringLiteral("Realmente desea correr el proceso de LINEA Y PARTIDA ? "));
    ASSERT_EQ(Filas(QStringLiteral("SELECT PRD_Codigo, LIN_Clave, SLI_Clave FROM GEN_Producto WHERE LIN_Clave <> 0")),
              QStringList{QStringLiteral("000001|1|1")});
    const auto linea = [](int lin, int sli, const char* descripcion) {
        return Linea({{1, QString::number(lin).rightJustified(3)},
                      {5, QString::number(sli).rightJustified(2)},
                      {8, QString::fromUtf8(descripcion)}});
    };
    const QString todo = QStringLiteral(
        "SELECT 'L', LIN_Clave, 0, LIN_Descripcion FROM GEN_Linea UNION ALL SELECT 'S', LIN_Clave, SLI_Clave, "
        "SLI_Descripcion FROM GEN_SubLinea UNION ALL SELECT 'T', LIN_Clave, SLI_Clave * 100 + SSL_Clave, SSL_Descripcion "
        "FROM GEN_SubSubLinea UNION ALL SELECT 'C', LIN_Clave, SLI_Clave * 10000 + SSL_Clave * 100 + SSS_Clave, "
        "SSS_Descripcion FROM GEN_SubSubSubLinea");
    const QStringList antes = Filas(todo);

    // A file without the line and subline the wizard's product uses: nothing changes.
    Archivo(QStringLiteral("CATLINEAS.TXT"), {linea(2, 0, "HERRAMIENTA")});
    EXPECT_FALSE(Corre(CatalogoTraspaso::Lineas).hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("No se borró ni se cargó nada. El traspaso reemplaza las líneas y sublíneas de "
                                         "la empresa con las del archivo, y el archivo no trae estas, que usan productos o "
                                         "registros de niveles inferiores:\n- la linea 1\n- la partida 1 de la linea 1")});
    EXPECT_EQ(Filas(todo), antes);

    // With them, the run loads: the wizard's rows stay, renamed and named as replaced; the
    // repeated subline and the one whose line the file lacks are told apart.
    Archivo(QStringLiteral("CATLINEAS.TXT"),
            {QStringLiteral("LIN SL DESCRIPCION"), linea(1, 0, "MATERIALES"), linea(1, 1, "PAPELERIA"),
             linea(2, 0, "HERRAMIENTA'S"), linea(2, 1, "MANUALES"), linea(2, 1, "REPETIDA"), linea(9, 3, "SIN LINEA")});
    ASSERT_TRUE(Corre(CatalogoTraspaso::Lineas).hecho) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral(
                  "FIN DE PROCESO, SE GENERARON 4 REGISTROS,  Duplicados ignorados :1\n"
                  "Sin su linea en el catálogo (no se cargaron): 1\n"
                  "Reemplazados (ya existían en la empresa): 2\n"
                  "Líneas leídas: 7 (1 en blanco, de encabezado o con clave 0, que no se cargan)\n"
                  "Líneas que no se cargaron:\n"
                  "Línea 6: la partida 1 de la linea 2 ya viene antes en el archivo\n"
                  "Línea 7: la partida 3 no tiene antes en el archivo su linea 9\n"
                  "Líneas que reemplazaron un registro que ya existía:\n"
                  "Línea 2: la linea 1 «LINEA 1» ya existía y la usan productos o niveles inferiores: se conservó con "
                  "la descripción del archivo\n"
                  "Línea 3: la partida 1 de la linea 1 «SubLINEA 1» ya existía y la usan productos o niveles "
                  "inferiores: se conservó con la descripción del archivo")});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);
    EXPECT_EQ(Filas(QStringLiteral("SELECT LIN_Clave, LIN_Descripcion, LIN_Activo FROM GEN_Linea WHERE LIN_Clave <> 0 "
                                   "ORDER BY LIN_Clave")),
              (QStringList{QStringLiteral("1|MATERIALES|1"), QStringLiteral("2|HERRAMIENTAS|1")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT LIN_Clave, SLI_Clave, SLI_Descripcion FROM GEN_SubLinea WHERE LIN_Clave <> 0 "
                                   "ORDER BY LIN_Clave, SLI_Clave")),
              (QStringList{QStringLiteral("1|1|PAPELERIA"), QStringLiteral("2|0|"), QStringLiteral("2|1|MANUALES")}));
    // What hangs from the kept rows is still there.
    EXPECT_EQ(Filas(QStringLiteral("SELECT SSL_Descripcion FROM GEN_SubSubLinea WHERE LIN_Clave = 1 AND SSL_Clave = 1")),
              QStringList{QStringLiteral("SubSubLINEA 1")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE LIN_Clave = 1 AND SLI_Clave = 1")),
              QStringList{QStringLiteral("000001")});

    // The products loader over the wizard's product names it as replaced.
    Archivo(QStringLiteral("CATPROD.TXT"), {Producto(2, 1, QStringLiteral("02 001"), QStringLiteral("MARTILLO"))});
    ASSERT_TRUE(Corre(CatalogoTraspaso::Productos).hecho);
    EXPECT_EQ(Productos(), QStringList{QStringLiteral("02 001|MARTILLO|2|1|0|1|3")});
}

// A new company loads its products over the wizard's first one: the replaced product is named
// with the line that replaced it, and one the file does not bring is counted as removed.
TEST_P(TraspasoDeCatalogos, ProductosSobreLosDelAsistente)
{
    // The wizard's product under the code the company's segments give "000001".
    const QString primero = FormateaCodigoProducto(QStringLiteral("000001"));
    Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_Codigo = '%1' WHERE PRD_Codigo = '000001'").arg(primero));
    Archivo(QStringLiteral("CATPROD.TXT"),
            {Producto(1, 1, QStringLiteral("000001"), QStringLiteral("TORNILLO")),
             Producto(1, 1, QStringLiteral("000002"), QStringLiteral("TUERCA"))});
    ResultadoTraspaso r = Corre(CatalogoTraspaso::Productos);
    ASSERT_TRUE(r.hecho) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 2 PRODUCTOS,  Duplicados ignorados :0\n"
                                         "Reemplazados (ya existían en la empresa): 1\n"
                                         "Líneas leídas: 2\n"
                                         "Líneas que reemplazaron un registro que ya existía:\n"
                                         "Línea 1: el producto %1 «PRODUCTO 1» ya existía; se reemplazó con el del "
                                         "archivo")
                              .arg(primero)});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);

    // A file without it: the product there was is counted as removed.
    Archivo(QStringLiteral("CATPROD.TXT"), {Producto(1, 1, QStringLiteral("000002"), QStringLiteral("TUERCA"))});
    r = Corre(CatalogoTraspaso::Productos);
    ASSERT_TRUE(r.hecho);
    EXPECT_EQ(r.reemplazados, 1);
    EXPECT_EQ(r.borrados, 1);
    EXPECT_TRUE(dialogos.Textos().value(0).contains(QStringLiteral("\nBorrados (existían y el archivo no los trae): 1\n")))
        << dialogos.Textos().value(0).toStdString();
}

// A number padded with any blank the file's check accepts is read as that same number by the
// loader: the product lands on its line and subline, never on 0.
TEST_P(TraspasoDeCatalogos, UnNumeroConCualquierBlancoSeLeeComoLoAceptaLaRevision)
{
    for (const QChar blanco : BlancosDeRelleno()) {
        const QString b(blanco);
        ArchivoConBlanco(QStringLiteral("CATPROD.TXT"),
                         {Linea({{1, b + b + QStringLiteral("1")},
                                 {5, b + QStringLiteral("1")},
                                 {8, QStringLiteral("01 001")},
                                 {24, QStringLiteral("TORNILLO")}})},
                         blanco);
        const ResultadoTraspaso r = Corre(CatalogoTraspaso::Productos);
        ASSERT_TRUE(r.hecho) << int(blanco.unicode());
        EXPECT_EQ(Productos(), QStringList{QStringLiteral("01 001|TORNILLO|1|1|0|1|3")}) << int(blanco.unicode());
        // Every line loaded (the product there was, replaced or removed, is told apart).
        EXPECT_TRUE(r.noCargadas.empty()) << int(blanco.unicode());
        EXPECT_EQ(r.generados, 1) << int(blanco.unicode());
    }
}

// Keys the loaders may not create: a negative one refuses the file naming its line; a line key
// of 0 or below is skipped as ever, and the closing message names the line.
TEST_P(TraspasoDeCatalogos, UnaClaveQueNoSePuedeCrearSeNombraConSuLinea)
{
    Ejecuta(QStringLiteral("DELETE FROM INV_ProveedorProducto; DELETE FROM GEN_Producto WHERE LIN_Clave <> 0; "
                           "DELETE FROM GEN_SubSubSubLinea WHERE SSL_Clave <> 0 OR SSS_Clave <> 0; "
                           "DELETE FROM GEN_SubSubLinea WHERE SSL_Clave <> 0"));
    gNomLinea = QStringLiteral("Línea");
    const QString linea2 = Linea({{1, QStringLiteral("  2")}, {5, QStringLiteral(" 0")}, {8, QStringLiteral("HERRAMIENTA")}});
    struct Caso {
        CatalogoTraspaso tipo;
        QString linea;
        bool hecho;
        QString dicho;  // the line as the refusal or the closing message names it
    } const casos[] = {
        {CatalogoTraspaso::Lineas, Linea({{1, QStringLiteral("  2")}, {5, QStringLiteral("-1")}, {8, QStringLiteral("NEGATIVA")}}),
         false,
         QStringLiteral("Línea 2: la clave de la sublínea (columnas 5-6) debe ser un número mayor o igual a cero y "
                        "tiene \"-1\"")},
        {CatalogoTraspaso::Productos, Producto(1, -1, QStringLiteral("01 002"), QStringLiteral("TUERCA")), false,
         QStringLiteral("Línea 2: la clave de la sublínea (columnas 5-6) debe ser un número mayor o igual a cero y "
                        "tiene \"-1\"")},
        {CatalogoTraspaso::Lineas, Linea({{1, QStringLiteral("  0")}, {5, QStringLiteral(" 1")}, {8, QStringLiteral("CERO")}}),
         true, QStringLiteral("Línea 2: la clave de la línea (columnas 1-3) es 0: una clave que no es mayor que cero no se carga")},
        {CatalogoTraspaso::Productos, Producto(-1, 1, QStringLiteral("01 002"), QStringLiteral("TUERCA")), true,
         QStringLiteral("Línea 2: la clave de la línea (columnas 1-3) es -1: una clave que no es mayor que cero no se carga")},
    };
    for (const Caso& c : casos) {
        const QString primera = c.tipo == CatalogoTraspaso::Lineas
                                    ? linea2
                                    : Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("TORNILLO"));
        Archivo(ArchivoCatalogoTraspaso(c.tipo), {primera, c.linea});
        EXPECT_EQ(Corre(c.tipo).hecho, c.hecho) << c.linea.toStdString();
        ASSERT_EQ(dialogos.Textos().size(), 1);
        EXPECT_TRUE(dialogos.Textos()[0].endsWith(QLatin1Char('\n') + c.dicho)) << dialogos.Textos()[0].toStdString();
        EXPECT_EQ(dialogos.mostrados[0].icono, c.hecho ? Icono::Exclamacion : Icono::Critico);
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM GEN_SubLinea WHERE SLI_Clave < 0 OR LIN_Clave < 0")),
              QStringList{"0"});
}

// The window's start and end times are those of one run: a refused run's message shows its start
// with no end yet, and a good run's closing message shows its own end, never an earlier run's.
TEST_P(TraspasoDeCatalogos, VentanaConInicioYFinDeLaMismaCorrida)
{
    RegistraFormasIntercambio();
    const QString ruta = QDir(CarpetaPrograma()).filePath(QStringLiteral("CATPROD.TXT"));
    const auto escribe = [&](const QString& linea) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(CodificaAnsi(linea + QStringLiteral("\r\n")));
    };
    QPointer<QWidget> w = AbreForma(QStringLiteral("ZTraspasoPROD"));
    auto* forma = qobject_cast<ZTraspasoCatalogo*>(w.data());
    ASSERT_TRUE(forma);
    QStringList horas;  // start and end shown with each message of a run
    dialogos.contesta = [&](const MensajeCaja& m) -> std::optional<Respuesta> {
        if (m.botones == Botones::SiNo) return Respuesta::Si;
        horas << forma->lblTini->text() + QLatin1Char('-') + forma->lblTfin->text();
        return std::nullopt;
    };
    escribe(QStringLiteral("  1  X 01 001"));
    forma->btnPROCESAR->click();
    ASSERT_TRUE(w);
    ASSERT_EQ(horas.size(), 1);
    const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(hora.match(horas[0].section(QLatin1Char('-'), 0, 0)).hasMatch()) << horas[0].toStdString();
    EXPECT_EQ(horas[0].section(QLatin1Char('-'), 1), QString()) << horas[0].toStdString();
    EXPECT_TRUE(hora.match(forma->lblTfin->text()).hasMatch());

    forma->lblTfin->setText(QStringLiteral("anterior"));
    escribe(Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("TORNILLO")));
    forma->btnPROCESAR->click();
    ASSERT_EQ(horas.size(), 2);
    EXPECT_TRUE(hora.match(horas[1].section(QLatin1Char('-'), 1)).hasMatch()) << horas[1].toStdString();
    dialogos.contesta = {};
    QFile::remove(ruta);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

// No to the question (the default, since a run replaces the whole catalogue): the window says
// that nothing was loaded and the catalogue is as it was, then closes.
TEST_P(TraspasoDeCatalogos, NoALaPreguntaDiceQueNoSeCargoNada)
{
    RegistraFormasIntercambio();
    const QString ruta = QDir(CarpetaPrograma()).filePath(QStringLiteral("CATPROD.TXT"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(CodificaAnsi(Producto(1, 1, QStringLiteral("01 001"), QStringLiteral("TORNILLO")) + QStringLiteral("\r\n")));
    }
    const QString antes = Filas(QStringLiteral("SELECT COUNT(*) FROM GEN_Producto")).join(QLatin1Char(','));
    QPointer<QWidget> w = AbreForma(QStringLiteral("ZTraspasoPROD"));
    auto* forma = qobject_cast<ZTraspasoCatalogo*>(w.data());
    ASSERT_TRUE(forma);
    dialogos.contesta = [](const MensajeCaja& m) -> std::optional<Respuesta> {
        if (m.botones == Botones::SiNo) return m.botonPredeterminado == 1 ? Respuesta::No : Respuesta::Si;
        return std::nullopt;
    };
    forma->btnPROCESAR->click();
    dialogos.contesta = {};
    QFile::remove(ruta);
    ASSERT_EQ(dialogos.Textos().size(), 2);
    EXPECT_EQ(dialogos.Textos()[0], QStringLiteral("Realmente desea correr el proceso de TRASPASO DE PRODUCTOS ? "));
    EXPECT_EQ(dialogos.Textos()[1],
              QStringLiteral("No se corrió el traspaso: no se cargó nada y los productos quedaron como estaban."));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM GEN_Producto")).join(QLatin1Char(',')), antes);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

PROVEXA_INSTANCIA_MOTORES(TraspasoDeCatalogos);

}  // namespace
