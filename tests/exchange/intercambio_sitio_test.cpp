// The site-to-office file: a site's documents exported and added at the office, on both
// engines. Only what the office lacks is added, found by each table's whole key; texts come
// back with their commas, apostrophes and line breaks; a file with a line whose document
// neither the file nor the office holds is refused whole, naming the line.
#include <gtest/gtest.h>

#include "core/texto_ansi.h"
#include "exchange/exporta_intercambio.h"
#include "exchange/importa_intercambio.h"
#include "exchange/tipos_intercambio.h"
#include "intercambio_base.h"
#include "platform/sql/conexion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class SitioAOficina : public PruebaIntercambio {
protected:
    void SetUp() override
    {
        PruebaIntercambio::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LlenaDocumentosSitio(*sitio);
        LlenaCatalogosDocumentos(*con);
    }
};

TEST_P(SitioAOficina, LaOficinaAgregaSoloLoQueNoTiene)
{
    const ArchivoIntercambio& archivo = ArchivoSitioAOficina();
    // The office already holds request 10 with another status and only its first line, and a
    // requisition of folio 50 under another company.
    Ejecuta(QStringLiteral(
        "INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_Estatus, SMSC_Observaciones) VALUES (10, 'A', 'DE LA OFICINA');"
        "INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_Cantidad, SMSD_Estatus) VALUES "
        "(10, 1, 'PAP 001', 9, 'A');"
        "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, CRQ_Estatus, ALM_Clave) VALUES (2, 4, 50, 'P', 1)"));
    const QByteArray bytes = Exporta(*sitio, archivo);
    const QString texto = DecodificaAnsi(bytes);
    // Remarks on one line: the comma as "^", the CR as "¬" with its LF after it.
    EXPECT_TRUE(texto.contains(QStringLiteral("Urgente^ para 'hoy'¬\nsegunda línea"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(",B,21,1,0,0,0,0,0,5101 01 001,01 02 03,1\r\n"))) << texto.toStdString();

    const ResultadoImportacion r = Importa(*con, archivo, bytes);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.actualizadas, 0);

    struct Caso {
        const char* que;
        QString sql;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"a request the office holds keeps its status and remarks",
         "SELECT SMSC_Estatus || '|' || SMSC_Observaciones FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10",
         "A|DE LA OFICINA"},
        {"its line the office lacks is added, the one it holds untouched",
         "SELECT COUNT(*) || '|' || CAST(MAX(SMSD_Cantidad) AS INT) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 10", "2|9"},
        {"a requisition whose folio the office holds under another company is added",
         "SELECT COUNT(*) FROM INV_CuerpoRequisicion WHERE CRQ_Folio = 50", "2"},
        {"remarks with a comma, an apostrophe and a line break",
         "SELECT CRQ_Observaciones FROM INV_CuerpoRequisicion WHERE EMP_Clave = 1 AND CRQ_Folio = 50",
         "Urgente, para 'hoy'\r\nsegunda línea"},
        {"statuses stored as text, with the lines of a cancelled requisition",
         "SELECT MIN(DRQ_Estatus) || '|' || COUNT(*) FROM INV_DetalleRequisicion WHERE CRQ_Folio = 50", "B|2"},
        {"an other entry and an other exit of one folio are both added",
         "SELECT COUNT(*) FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 70", "2"},
        {"with their lines", "SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 70", "2"},
        {"a return and its line", "SELECT COUNT(*) FROM INV_DetalleDEVRequisicion WHERE CRQ_Folio = 60", "1"},
        {"a receipt's reference restored", "SELECT CEC_Referencia FROM INV_CuerpoEntradaCompra", "FACTURA A-1, B"},
        {"inserted headers take a new row version",
         "SELECT COUNT(*) FROM INV_CuerpoEntradaSalida WHERE VersionFila = 1", "0"},
        {"nothing posted to stock", "SELECT COUNT(*) FROM INV_Existencias", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(ValorEn(*con, c.sql).toString(), c.esperado);
    }
    // Every row the site sent is at the office as sent, but the request header and line it kept.
    const QStringList oficina = Volcado(*con, archivo);
    for (const QString& linea : Volcado(*sitio, archivo)) {
        if (linea.startsWith(QStringLiteral("20,10,")) || linea.startsWith(QStringLiteral("21,10,20250301,1,"))) continue;
        EXPECT_TRUE(oficina.contains(linea)) << linea.toStdString();
    }
    EXPECT_TRUE(ValorEn(*con, QStringLiteral("SELECT SMSC_Recibio FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10"))
                    .isNull());

    // A second import adds nothing.
    const QStringList antes = Volcado(*con, archivo);
    const ResultadoImportacion otra = Importa(*con, archivo, bytes);
    ASSERT_TRUE(otra.ok) << otra.mensaje.toStdString();
    EXPECT_EQ(otra.insertadas, 0);
    EXPECT_EQ(Volcado(*con, archivo), antes);
}

TEST_P(SitioAOficina, UnaOficinaVaciaRecibeLosDocumentosComoEstan)
{
    const ArchivoIntercambio& archivo = ArchivoSitioAOficina();
    const ResultadoImportacion r = Importa(*con, archivo, Exporta(*sitio, archivo));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(Volcado(*con, archivo), Volcado(*sitio, archivo));
    EXPECT_EQ(ValorEn(*con, QStringLiteral("SELECT SMSC_Recibio FROM COM_SolicMaterialC")).toString(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(ValorEn(*con, QStringLiteral("SELECT SMSC_ObsDirector FROM COM_SolicMaterialC")).toString(),
              QStringLiteral("Urgente, para 'hoy'\r\nsegunda línea"));
}

TEST_P(SitioAOficina, LineasDeOtroArchivoNoCambianNadaYUnRenglonHuerfanoRechazaElArchivo)
{
    const ArchivoIntercambio& archivo = ArchivoSitioAOficina();
    const QStringList antes = Volcado(*con, archivo);
    // Lines of the office-to-site file only.
    const ResultadoImportacion otras = Importa(*con, archivo, "1,1,PIEZA,1\r\n10,1,2,3\r\n19,1,X,Y,1,1,0,0\r\n");
    EXPECT_TRUE(otras.ok) << otras.mensaje.toStdString();
    EXPECT_EQ(Volcado(*con, archivo), antes);

    // A request header and 38 of its lines, then a line of a document nobody holds.
    QStringList cabecera(35, QString());
    cabecera[0] = QStringLiteral("20");
    cabecera[1] = QStringLiteral("900");
    QByteArray archivoMalo = cabecera.join(QLatin1Char(',')).toLatin1() + "\r\n";
    for (int renglon = 1; renglon <= 38; ++renglon)
        archivoMalo += "21,900,20250301," + QByteArray::number(renglon) + ",PAP 001,,,,,,,,,,,1,,,,,C\r\n";
    archivoMalo += "29,1,20250305,8,999,PAP 001,1,1,0,P,0,0,0,0\r\n";
    const ResultadoImportacion r = Importa(*con, archivo, archivoMalo);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("Línea 40: "))) << r.mensaje.toStdString();
    EXPECT_EQ(Volcado(*con, archivo), antes);
}

TEST_P(SitioAOficina, UnDocumentoGuardadoDuranteLaExportacionNoQuedaAMedias)
{
    const ArchivoIntercambio& archivo = ArchivoSitioAOficina();
    // Another workstation of the site saves a request, header and line, while the headers are
    // already written and the lines not yet read. On SQLite it gives up waiting soon.
    sql::ConexionRef otra = baseSitio->Abre();
    ASSERT_TRUE(otra);
    if (otra->motor() == sql::Motor::SQLite) {
        ASSERT_TRUE(otra->Ejecuta(QStringLiteral("PRAGMA busy_timeout = 200")));
    }
    bool intentado = false;
    AvanceIntercambio avance;
    avance.paso = [&](const QString& leyenda, int) {
        if (intentado || leyenda != archivo.tipos[1].leyendaExporta) return;
        intentado = true;
        if (!otra->BeginTrans()) return;
        if (otra->EjecutaCambio(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_Estatus) VALUES (11, 'C')")) < 0 ||
            otra->EjecutaCambio(QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, "
                                               "SMSD_Cantidad, SMSD_Estatus) VALUES (11, 1, 'PAP 001', 1, 'C')")) < 0) {
            otra->RollbackTrans();
            return;
        }
        otra->CommitTrans();
    };
    const QString ruta = carpeta.filePath(QStringLiteral("durante.exp"));
    QString error;
    ASSERT_TRUE(ExportaIntercambio(*sitio, archivo, ruta, avance, &error)) << error.toStdString();
    ASSERT_TRUE(intentado);
    // The file is the site as it stood when the export began: it loads whole.
    const ResultadoImportacion r = ImportaIntercambio(*con, archivo, ruta);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(ValorEn(*con, QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 11")).toInt(), 0);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(SitioAOficina);
