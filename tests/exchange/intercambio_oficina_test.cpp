// The office-to-site file: exported at the office and imported into a site, on both engines.
// An empty site takes every table as the office holds it and a second import changes nothing;
// a site's own rows are updated or kept as each type says; a file with any bad line, or one the
// database refuses, is refused whole, naming the line, with nothing applied.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/texto_ansi.h"
#include "exchange/campos_intercambio.h"
#include "exchange/tipos_intercambio.h"
#include "intercambio_base.h"
#include "platform/sql/conexion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class OficinaASitio : public PruebaIntercambio {};

TEST_P(OficinaASitio, UnSitioVacioRecibeLasTablasYUnaSegundaLecturaNoCambiaNada)
{
    LlenaOficina();
    const ArchivoIntercambio& archivo = ArchivoOficinaASitio();
    const QByteArray bytes = Exporta(*con, archivo);
    // Texts travel with "^" for commas and "¬" for CR; plain codes and flags as stored.
    const QString texto = DecodificaAnsi(bytes);
    EXPECT_TRUE(texto.contains(QStringLiteral("11,1,7,PAPELERA DEL NORTE^ S.A. 'LA ÚNICA',"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Primera línea^ con coma¬\ny 'comillas' € ñ")));
    EXPECT_TRUE(texto.contains(QStringLiteral(",C,19000101,19000101 00:00:00,0,0\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("14,1,CENTRAL,1,1,CALLE 5^ CENTRO,1,1150 01,")));
    EXPECT_TRUE(texto.contains(QStringLiteral(",3.5,51.1157,178.905,28.6248,207.5298,C,")));

    const ResultadoImportacion r = Importa(*sitio, archivo, bytes);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.actualizadas, 0);
    EXPECT_EQ(Volcado(*sitio, archivo), Volcado(*con, archivo));
    EXPECT_EQ(ValorEn(*sitio, QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 8")).toString(),
              QStringLiteral("x'); DROP TABLE GEN_Unidad; --"));
    EXPECT_EQ(ValorEn(*sitio, QStringLiteral("SELECT PRD_Observaciones FROM GEN_Producto WHERE PRD_Codigo = 'PAP 001'"))
                  .toString(),
              QStringLiteral("Primera línea, con coma\r\ny 'comillas' € ñ"));
    const QVariant version = ValorEn(*sitio, QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 100"));

    const ResultadoImportacion otra = Importa(*sitio, archivo, bytes);
    ASSERT_TRUE(otra.ok) << otra.mensaje.toStdString();
    EXPECT_EQ(otra.insertadas, 0);
    EXPECT_EQ(otra.actualizadas, 0);
    EXPECT_EQ(ValorEn(*sitio, QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 100")), version);
}

// An amount of 12 to 14 whole digits leaves the office with its own digits (a double scaled
// by 10,000 wrote 66666666666666 as 66666666666665.9968) and reaches the site the same.
TEST_P(OficinaASitio, LosImportesDeCatorceEnterosViajanConSusCifras)
{
    LlenaOficina();
    const ArchivoIntercambio& archivo = ArchivoOficinaASitio();
    for (const char* importe : {"66666666666666", "-12345678901234.56", "123456789012.3456", "0.005"}) {
        SCOPED_TRACE(importe);
        const Moneda m = TextoAMoneda(QString::fromLatin1(importe));
        const QString fila = QStringLiteral(" FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 100 AND ORDC_Renglon = 2");
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Total = ? WHERE SMSC_FolioORC = 100 "
                                                    "AND ORDC_Renglon = 2"),
                                     {ValorMoneda(m, con->motor())}),
                  1)
            << (con->Errors().isEmpty() ? "" : con->Errors().front().descripcion.toStdString());
        const QByteArray bytes = Exporta(*con, archivo);
        // A figure wider than a double comes from PostgreSQL as the server's text, with its four
        // decimals ("-12345678901234.5600"): the same digits.
        const QByteArray campo = ',' + QByteArray(importe);
        bool escrito = false;
        for (qsizetype i = bytes.indexOf(campo); i >= 0 && !escrito; i = bytes.indexOf(campo, i + 1)) {
            qsizetype fin = i + campo.size();
            while (campo.contains('.') && fin < bytes.size() && bytes[fin] == '0') ++fin;
            escrito = fin < bytes.size() && (bytes[fin] == ',' || bytes[fin] == '\r');
        }
        EXPECT_TRUE(escrito) << bytes.toStdString();
        // An order line the site holds is kept: each figure arrives on a new line.
        EjecutaEn(*sitio, QStringLiteral("DELETE") + fila);
        const ResultadoImportacion r = Importa(*sitio, archivo, bytes);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        EXPECT_EQ(LeeMoneda(ValorEn(*sitio, QStringLiteral("SELECT ORDC_Total") + fila)), m);
    }
}

TEST_P(OficinaASitio, LasFilasDelSitioSeActualizanOSeConservanSegunSuTipo)
{
    LlenaOficina();
    const ArchivoIntercambio& archivo = ArchivoOficinaASitio();
    LlenaCatalogosBase(*sitio);
    // The site's own state: older texts, its own numbers, an order already received from.
    InsertaProducto(*sitio, QStringLiteral("PAP 001"), 9, QStringLiteral("DESCRIPCIÓN VIEJA"));
    InsertaProducto(*sitio, QStringLiteral("LOC 900"), 2, QStringLiteral("PRODUCTO DEL SITIO"));
    EjecutaEn(*sitio, QStringLiteral(
        "UPDATE GEN_Unidad SET UNI_Descripcion = 'PZA', UNI_Activo = 0 WHERE UNI_Clave = 1;"
        "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion, UNI_Activo) VALUES (50, 'SOLO DEL SITIO', 1);"
        "INSERT INTO GEN_SubDirecDepa (SDD_ClaveDire, SDD_ClaveSubDire, SDD_NombreSD, SDD_TitularSD) VALUES (1, 1, 'VIEJA', 'NADIE');"
        "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'VIEJO');"
        "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC, ORDC_Liberada) VALUES (100, 7, 'A', 1);"
        "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Cantidad, DOC_CantEntrada, "
        "DOC_CantSaldo) VALUES (100, 1, 'PAP 001', 3.5, 1.25, 2.25)"));
    const QVariant version = ValorEn(*sitio, QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 100"));

    // A line of the site-to-office file, an empty line and a type written "07" are passed over.
    const QByteArray bytes = Exporta(*con, archivo) + "20,1,20240101\r\n\r\n07,1,1,X,1\r\n";
    const ResultadoImportacion r = Importa(*sitio, archivo, bytes);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();

    struct Caso {
        const char* que;
        QString sql;
        QVariant esperado;
    };
    const std::vector<Caso> casos = {
        {"a unit present takes the office's description and flag",
         "SELECT UNI_Descripcion || '|' || UNI_Activo FROM GEN_Unidad WHERE UNI_Clave = 1", "PIEZA|1"},
        {"a row the office does not have is kept", "SELECT UNI_Descripcion FROM GEN_Unidad WHERE UNI_Clave = 50",
         "SOLO DEL SITIO"},
        {"a product found by its code takes the office's number and texts",
         "SELECT PRD_Clave || '|' || PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = 'PAP 001'",
         "1|HOJAS BLANCAS, CARTA"},
        {"a site product holding the office's number under another code gets 0",
         "SELECT PRD_Clave FROM GEN_Producto WHERE PRD_Codigo = 'LOC 900'", 0},
        {"the office's product with that number has it",
         "SELECT PRD_Clave FROM GEN_Producto WHERE PRD_Codigo = 'PAP 002'", 2},
        {"a supplier's name with a comma and an apostrophe",
         "SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 7", "PAPELERA DEL NORTE, S.A. 'LA ÚNICA'"},
        {"a sub-directorate present takes the office's name and holder",
         "SELECT SDD_NombreSD || '|' || SDD_TitularSD FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = 1",
         "SUBDIRECCIÓN|ANA, LÓPEZ"},
        {"a new warehouse with its location and names restored",
         "SELECT ALM_Ubicacion || '|' || ALM_NombreAlmacenista || '|' || ALM_NombreControlInventarios FROM INV_Almacen",
         "CALLE 5, CENTRO|PEDRO 'EL ALMACENISTA'|LUIS, CONTROL"},
        {"an order header follows the office",
         "SELECT ORDC_EstatusC || '|' || ORDC_Liberada FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 100", "C|0"},
        {"an order line present keeps its received quantity",
         "SELECT DOC_CantEntrada FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 100 AND ORDC_Renglon = 1", 1.25},
        {"a new order line carries the office's amounts",
         "SELECT ORDC_Total FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 100 AND ORDC_Renglon = 2", 0.01},
        {"lines of other files and types written otherwise change nothing",
         "SELECT COUNT(*) FROM COM_SolicMaterialC", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QVariant v = ValorEn(*sitio, c.sql);
        if (c.esperado.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble());
        } else {
            EXPECT_EQ(v.toString(), c.esperado.toString());
        }
    }
    // The order header changed here: a window that loaded it before cannot save over it.
    EXPECT_NE(ValorEn(*sitio, QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 100")), version);
}

TEST_P(OficinaASitio, UnArchivoConUnaLineaMalaSeRechazaEntero)
{
    LlenaCatalogosBase(*sitio);
    const ArchivoIntercambio& archivo = ArchivoOficinaASitio();
    const QStringList antes = Volcado(*sitio, archivo);
    // 499 good lines, each of which alone would change the site, then the case's line.
    QByteArray buenas;
    for (int i = 1; i <= 499; ++i) buenas += "1," + QByteArray::number(100 + i) + ",UNIDAD " + QByteArray::number(i) + ",1\r\n";
    struct Caso {
        QByteArray linea;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"1,7,UNIDAD", "tiene 2 campos y debe tener 3"},
        {"1,7,UNIDAD,1,", "tiene 4 campos y debe tener 3"},
        {"1,7A,UNIDAD,1", "el campo 1 (UNI_Clave) no es un número entero"},
        {"1,40000,UNIDAD,1", "el campo 1 (UNI_Clave) no cabe en su columna"},
        {"1,7,UNIDAD,2", "el campo 3 (UNI_Activo) no es 0 ni 1"},
        {"1,7,UNIDAD,", "el campo 3 (UNI_Activo) no puede quedar vacío"},
        {"1,7,UNA UNIDAD CON UNA DESCRIPCION DEMASIADO LARGA,1", "el campo 2 (UNI_Descripcion) tiene más de 30 caracteres"},
        {"18,E\n,1,AJUSTE,0,0,1,1", "el campo 1 (TES_Tipo) tiene un salto de línea"},
        {"4,7,IVA,1.23456,1", "el campo 3 (TII_Porcentaje) no cabe en su columna"},
        {"4,7,IVA,100000000000000,1", "el campo 3 (TII_Porcentaje) no cabe en su columna"},
        {"4,7,IVA,1e3,1", "el campo 3 (TII_Porcentaje) no es un número"},
        {"17,1,A,B,C,D,E,F,G,H,I,20240230", "el campo 11 (FechaCompromiso) no es una fecha AAAAMMDD"},
        {"15,1,20240101,2024010 10:00:00,,,,,,,,,,,,7,,,,20240101,,,",
         "el campo 3 (ORDC_HoraELAB) no es una fecha y hora AAAAMMDD HH:MM:SS"},
        // Refused by the database: a sub-line of a line nobody has, a duplicate product number.
        {"7,1,99,SIN LINEA,1", "la base de datos rechazó el registro"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea.toStdString());
        const ResultadoImportacion r = Importa(*sitio, archivo, buenas + c.linea + "\r\n1,600,DESPUES,1\r\n");
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("Línea 500: "))) << r.mensaje.toStdString();
        EXPECT_TRUE(r.mensaje.contains(QString::fromUtf8(c.motivo))) << r.mensaje.toStdString();
        EXPECT_EQ(Volcado(*sitio, archivo), antes);
    }

    // Two office products with one number: the second is refused by the table's unique number.
    const QByteArray dos =
        "10,5,0,1,0,1,1,NUEVO 1,UNO,,1,1,0,0,1,1,0,0,0,1,,0,0,0,0,1,20240101,0,0,,0,1,1,0,0,1,,0,0,0\r\n"
        "10,5,0,1,0,1,1,NUEVO 2,DOS,,1,1,0,0,1,1,0,0,0,1,,0,0,0,0,1,20240101,0,0,,0,1,1,0,0,1,,0,0,0\r\n";
    const ResultadoImportacion r = Importa(*sitio, archivo, dos);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("Línea 2: la base de datos rechazó el registro"))) << r.mensaje.toStdString();
    EXPECT_EQ(Volcado(*sitio, archivo), antes);
}

TEST_P(OficinaASitio, ArchivosVaciosYArchivosQueNoExisten)
{
    const ArchivoIntercambio& archivo = ArchivoOficinaASitio();
    // An empty file is read and changes nothing.
    const ResultadoImportacion vacio = Importa(*sitio, archivo, {});
    EXPECT_TRUE(vacio.ok) << vacio.mensaje.toStdString();
    EXPECT_EQ(vacio.insertadas, 0);
    // A missing file is refused and not created.
    const QString ruta = carpeta.filePath(QStringLiteral("no-existe.exp"));
    const ResultadoImportacion falta = ImportaIntercambio(*sitio, archivo, ruta);
    EXPECT_FALSE(falta.ok);
    EXPECT_TRUE(falta.mensaje.contains(QStringLiteral("No existe el archivo"))) << falta.mensaje.toStdString();
    EXPECT_FALSE(QFile::exists(ruta));

    // Exporting empty tables leaves an empty file.
    EXPECT_TRUE(Exporta(*sitio, archivo).isEmpty());
}

TEST_P(OficinaASitio, UnValorLlanoConComaDetieneLaExportacionYDejaElArchivoAnterior)
{
    LlenaOficina();
    Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_RFC = 'PNO,010101' WHERE PRO_Clave = 7"));
    const QString ruta = carpeta.filePath(QStringLiteral("anterior.exp"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR\r\n");
    }
    QString error;
    EXPECT_FALSE(ExportaIntercambio(*con, ArchivoOficinaASitio(), ruta, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("tipo 11"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("PRO_RFC"))) << error.toStdString();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ANTERIOR\r\n"));
}

TEST_P(OficinaASitio, CadaColumnaDeLosTiposExisteEnSuTabla)
{
    std::vector<ColumnaIntercambio> columnas;
    for (const TipoRegistro& t : ArchivoOficinaASitio().tipos) {
        QString error;
        EXPECT_TRUE(LeeColumnasIntercambio(*con, t, columnas, nullptr, &error)) << error.toStdString();
        EXPECT_EQ(columnas.size(), t.campos.size());
    }
}

TEST_P(OficinaASitio, UnProductoQueOtraEstacionDaDeAltaNoRechazaLaImportacion)
{
    LlenaOficina();
    LlenaCatalogosBase(*sitio);
    const ArchivoIntercambio& archivo = ArchivoOficinaASitio();
    const QByteArray bytes = Exporta(*con, archivo);
    // Another workstation of the site adds a product: it takes the turn for a new number, which
    // is 1, the number the office gives to one of its products, and saves a moment later.
    std::promise<void> turnoTomado;
    std::thread otraEstacion([&] {
        sql::ConexionRef otra = baseSitio->Abre();
        bool ok = otra && otra->BeginTrans() && BloqueaEleccionFolio(*otra, QStringLiteral("GEN_Producto")) &&
                  otra->EjecutaCambio(QStringLiteral(
                      "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Clave, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                      "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('LOC 901', "
                      "(SELECT COALESCE(MAX(PRD_Clave), 0) + 1 FROM GEN_Producto), 'DEL SITIO', 1, 1, 1, 2, 1, 1)")) == 1;
        turnoTomado.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ok = ok && otra->CommitTrans();
        EXPECT_TRUE(ok);
    });
    turnoTomado.get_future().wait();
    const ResultadoImportacion r = Importa(*sitio, archivo, bytes);
    otraEstacion.join();
    // The import waited for the other save and then found the number taken under another code.
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(ValorEn(*sitio, QStringLiteral("SELECT PRD_Clave FROM GEN_Producto WHERE PRD_Codigo = 'LOC 901'")).toInt(), 0);
    EXPECT_EQ(ValorEn(*sitio, QStringLiteral("SELECT PRD_Clave FROM GEN_Producto WHERE PRD_Codigo = 'PAP 001'")).toInt(), 1);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(OficinaASitio);
