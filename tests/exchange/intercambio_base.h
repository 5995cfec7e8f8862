/*
 * Gives value-parameterised tests a pair of databases on the same engine, fills them with fixed
 * rows and moves data between them as file bytes. SetUp leaves both copies without sample rows, so
 * a test first calls the filler it needs: LlenaOficina writes through the inherited `con`, while
 * the static fillers take the connection as an argument. Exporta then turns one database into
 * bytes, Importa feeds bytes to a database, and Volcado reduces a database to sorted lines that
 * can be compared with another's. The fillers insert fixed keys and build on one another, so a
 * database should get its shared catalogues once.
 */
#pragma once
// Two company databases of one engine, an office and a site, each a copy of the installed
// schema, and the office's sample rows: every table of the office-to-site file, with texts
// holding commas, apostrophes, line breaks and accented letters, amounts with cents, a
// cancelled order and an order not yet released.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "exchange/exporta_intercambio.h"
#include "exchange/importa_intercambio.h"
#include "support/base_prueba.h"

namespace provexa::pruebas {

// GetParam() names the engine, so a test runs once per engine it is instantiated for. The office
// is the inherited `con` and the site is `sitio`; both are live only between SetUp and TearDown.
class PruebaIntercambio : public PruebaConMotor {
protected:
    // A fatal failure here keeps the test body from running, but GoogleTest still calls TearDown,
    // which therefore has to cope with a half-built fixture.
    void SetUp() override
    {
        // Prepares the office side through the base class; the site's copy is made below only if
        // this succeeds.
        const auto r = CopiaEsquemaInstalado();
        // Tested before `r.ok`, so that a skipped test is reported as skipped and not as a failed
        // assertion.
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok) << r.error.descripcion.toStdString();
        auto copia = BaseDePrueba::CopiaDe(GetParam(), PlantillaEmpresa());
        ASSERT_TRUE(copia.base);
        // The fixture takes ownership before the connection is opened, so TearDown also releases
        // the copy when opening it fails.
        baseSitio = std::move(copia.base);
        sitio = baseSitio->Abre();
        ASSERT_TRUE(sitio);
    }
    // Releases in the reverse order of SetUp: connection, site database, then whatever the base
    // class holds.
    void TearDown() override
    {
        // The fixture lets go of its connection before the database behind it goes away. A test
        // that keeps its own copy of `sitio` past this point would upset that order.
        sitio.reset();
        baseSitio.reset();
        PruebaConMotor::TearDown();
    }

    // Runs the statements in order and stops at the first failure. ASSERT_GE returns from this
    // function only, so a caller carries on with its next step unless it checks HasFatalFailure().
    static void EjecutaEn(sql::Conexion& c, const QString& guion)
    {
        // The cut is made at every semicolon, even inside a quoted text, so no literal in the
        // script may hold one. Texts that do must go through another call or be bound as
        // parameters.
        for (const QString& s : guion.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (s.trimmed().isEmpty()) continue;
            // A negative result is the failure signal; a statement that changes 0 rows passes.
            ASSERT_GE(c.EjecutaCambio(s), 0) << s.toStdString() << "\n"
                                             << (c.Errors().isEmpty() ? "" : c.Errors().front().descripcion.toStdString());
        }
    }
    // Returns the first column of the first row. A failed query and a query without rows both give
    // an invalid QVariant, so a test that must tell them apart has to run the query itself.
    static QVariant ValorEn(sql::Conexion& c, const QString& sql, const QVariantList& valores = {})
    {
        const auto rs = c.Ejecuta(sql, valores);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }

    // The catalogues every product needs, on any database.
    static void LlenaCatalogosBase(sql::Conexion& c)
    {
        EjecutaEn(c, QStringLiteral(
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion, UNI_Activo) VALUES (1, 'PIEZA', 1);"
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion, UNI_Activo) VALUES (2, 'CAJA, 12 PIEZAS', 0);"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion, AGP_Activo) VALUES (0, 'NINGUNO', 1);"
            "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion, TIP_Activo) VALUES (0, 'NINGUNO', 1);"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion, TII_Porcentaje, TII_Activo) VALUES (0, 'EXENTO', 0, 1);"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion, TII_Porcentaje, TII_Activo) VALUES (1, 'IVA', 16, 1);"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion, TIM_Paridad, TIM_Activo) VALUES (1, 'PESOS', 1, 1);"
            "INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (1, 'PAPELERÍA Y ÚTILES', 1);"
            "INSERT INTO GEN_SubLinea (SLI_Clave, LIN_Clave, SLI_Descripcion, SLI_Activo) VALUES (1, 1, 'HOJAS', 1);"
            "INSERT INTO GEN_SubSubLinea (SSL_Clave, SLI_Clave, LIN_Clave, SSL_Descripcion, SSL_Activo) VALUES (0, 1, 1, 'NINGUNA', 1);"
            "INSERT INTO GEN_SubSubSubLinea (SSS_Clave, SSL_Clave, SLI_Clave, LIN_Clave, SSS_Descripcion, SSS_Activo) "
            "VALUES (0, 0, 1, 1, 'NINGUNA', 1)"));
    }

    static void InsertaProducto(sql::Conexion& c, const QString& codigo, int clave, const QString& descripcion)
    {
        // The texts and the date are bound, so the apostrophes and the CR LF need no escaping. The
        // remarks also hold a euro sign, which Windows-1252 can encode and Latin-1 cannot, and the
        // date is a leap day. The limits 12.5 and 0.25 make lost decimals visible.
        ASSERT_GE(c.EjecutaCambio(QStringLiteral(
                      "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Clave, PRD_Descripcion, PRD_Observaciones, PRD_FechaAlta, "
                      "LIN_Clave, SLI_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_Maximo, "
                      "PRD_Minimo, PRD_Reorden, PRD_Ubicacion) VALUES (?, ?, ?, ?, ?, 1, 1, 1, 2, 1, 1, 12.5, 0.25, 3, 'A-1')"),
                  {codigo, clave, descripcion, QStringLiteral("Primera línea, con coma\r\ny 'comillas' € ñ"),
                   QDateTime(QDate(2024, 2, 29), QTime(0, 0))}),
                  0);
    }

    // The office's rows of every type of the office-to-site file.
    void LlenaOficina()
    {
        // Catalogues first, then products, then the rows that name them; the order lines below use
        // both product codes.
        LlenaCatalogosBase(*con);
        InsertaProducto(*con, QStringLiteral("PAP 001"), 1, QStringLiteral("HOJAS BLANCAS, CARTA"));
        InsertaProducto(*con, QStringLiteral("PAP 002"), 2, QStringLiteral("LÁPIZ DEL NÚM. 2"));
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_TipoProveedor, PRO_Nombre, PRO_RFC, PRO_TipoMoneda, "
            "PRO_Descuento1, PRO_FechaAlta, PRO_TipoPago, PRO_Banco) VALUES (7, 1, 'PAPELERA DEL NORTE, S.A. ''LA ÚNICA''', "
            "'PNO010101AB1', 1, 2.5, '2023-05-01 00:00:00', 1, 'BANCO, DEL CENTRO');"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_TipoProveedor, PRO_Nombre) VALUES "
            "(8, 2, 'x''); DROP TABLE GEN_Unidad; --');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_CuentaMayor, "
            "DYD_Funcion) VALUES (1, 0, 'PRESIDENCIA', 'JUAN PÉREZ', 5101, 2);"
            "INSERT INTO GEN_SubDirecDepa (SDD_ClaveDire, SDD_ClaveSubDire, SDD_NombreSD, SDD_TitularSD) VALUES "
            "(1, 1, 'SUBDIRECCIÓN', 'ANA, LÓPEZ');"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Ubicacion, ALM_NombreControlInventarios, "
            "ALM_NombreAlmacenista, ALM_CuentaContab, ALM_Activo, ALM_Prioridad, EMP_Clave) VALUES "
            "(1, 'CENTRAL', 'CALLE 5, CENTRO', 'LUIS, CONTROL', 'PEDRO ''EL ALMACENISTA''', '1150 01', 1, 1, 1);"
            "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, ORDC_HoraELAB, DYD_ClaveDire, DYD_ClaveDepa, "
            "SDD_ClaveSubDire, PRO_Clave, ORDC_FormaPago, TIM_Clave, ORDC_EstatusC, ORDC_FechaLib, ORDC_HoraLib, "
            "ORDC_Liberada, ORDC_MulSolic) VALUES (100, '2024-03-01 00:00:00', '2024-03-01 13:45:10', 1, 0, 1, 7, "
            "'CONTADO', 1, 'C', '1900-01-01 00:00:00', '1900-01-01 00:00:00', 0, 0);"
            "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EstatusC, ORDC_FechaLib, "
            "ORDC_Liberada) VALUES (101, '2024-03-02 00:00:00', 8, 'L', '2024-03-03 00:00:00', 1);"
            "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, ORDC_FechaELAB, PRD_Codigo, SMSD_Descripcion, "
            "SMSD_Cuenta, SMSD_CCostos, ORDC_UnidadM, ORDC_Marca, ORDC_Cantidad, ORDC_PrecioUNITARIO, ORDC_Importe, "
            "ORDC_Impuesto, ORDC_Total, ORDC_EstatusD, DOC_CantEntrada, DOC_CantSaldo) VALUES (100, 1, "
            "'2024-03-01 00:00:00', 'PAP 001', 'HOJAS, CARTA', '5101 01 001', '01 02 03', 'PZA', 'SCRIBE', 3.5, "
            "51.1157, 178.905, 28.6248, 207.5298, 'C', 0, 3.5);"
            "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Cantidad, ORDC_Total) VALUES "
            "(100, 2, 'PAP 002', 12345678901.23, 0.01);"
            "INSERT INTO COM_OrdenCompra_Datos (SMSC_FolioORC, NombreProg, Dependencia, Solicito, FechaCompromiso) VALUES "
            "(100, 'PROGRAMA, UNO', 'OBRAS', 'ING. MARÍA', '2024-04-30 00:00:00');"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto, "
            "TES_ActualizaCosto, TES_Activo, FOR_Clave) VALUES ('E', 1, 'AJUSTE, ENTRADA', 1, 0, 1, 3);"
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Ubicacion, TOD_Direccion, "
            "TOD_TipoRegistro, TOD_Activo, TOD_Estatus) VALUES (1, 'BODEGA NORTE', 'KM 5, CARRETERA', 2, 1, 1, 0)"));
    }

    // What the site's documents name: a product, two warehouses, movement types of entry and
    // exit, an origin, a directorate and a supplier.
    static void LlenaCatalogosDocumentos(sql::Conexion& c)
    {
        // Includes the base catalogues, so a caller must not insert them again on the same
        // database.
        LlenaCatalogosBase(c);
        InsertaProducto(c, QStringLiteral("PAP 001"), 1, QStringLiteral("HOJAS BLANCAS, CARTA"));
        // Movement types 'E' and 'S' share key 1, so a type is identified by letter and key
        // together. The keys here are the ones LlenaDocumentosSitio writes into its documents;
        // change both together.
        EjecutaEn(c, QStringLiteral(
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (1, 'CENTRAL', 1, 1);"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (2, 'NORTE', 1, 1);"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion) VALUES ('E', 1, 'AJUSTE');"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion) VALUES ('S', 1, 'CONSUMO');"
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion) VALUES (1, 'BODEGA');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 0, 'PRESIDENCIA');"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'PAPELERA')"));
    }

    // A site's documents of every type of the site-to-office file: a request, a receipt, a
    // cancelled requisition, a return, and an other entry and an other exit of one folio.
    static void LlenaDocumentosSitio(sql::Conexion& c)
    {
        // Brings its own catalogues, so it expects a database on which no other filler has run.
        LlenaCatalogosDocumentos(c);
        // One text with a comma, apostrophes and a CR LF, bound wherever it is used so that it
        // arrives exactly as written.
        const QString notas = QStringLiteral("Urgente, para 'hoy'\r\nsegunda línea");
        // Header of request 10. `notas` goes into two columns, the remarks and the director's
        // remarks, so a line break occurs twice in one row.
        ASSERT_GE(c.EjecutaCambio(QStringLiteral(
                      "INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_FechaSolMA, SMSC_HoraSolMA, DYD_ClaveDire, "
                      "SMSC_TitularDire, SMSC_Observaciones, SMSC_CentroCosto, SMSC_Recibio, SMSC_Estatus, SMSC_GSR, "
                      "ALM_Clave, SMSC_ObsDirector, Usuario_ID) VALUES (10, '2025-03-01 00:00:00', '2025-03-01 09:15:00', 1, "
                      "'JUAN, PÉREZ', ?, '01 02 03', 'O''NEIL', 'C', 1, 1, ?, 3)"),
                  {notas, notas}),
                  0);
        // Detail rows repeat the folio and date of their header, so a changed header date must be
        // changed in the details too. The second request line leaves out description, account and
        // prices, which covers columns that are not given a value.
        EjecutaEn(c, QStringLiteral(
            "INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSC_FechaSolMA, SMSD_Renglon, PRD_Codigo, SMSD_Descripcion, "
            "SMSD_Cuenta, SMSD_UnidadM, SMSD_Cantidad, SMSD_PrecioUNITARIO, SMSD_Importe, SMSD_Estatus) VALUES "
            "(10, '2025-03-01 00:00:00', 1, 'PAP 001', 'HOJAS, CARTA', '5101 01 001', 'PZA', 3.5, 51.1157, 178.905, 'C');"
            "INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSC_FechaSolMA, SMSD_Renglon, PRD_Codigo, SMSD_Cantidad, "
            "SMSD_Estatus) VALUES (10, '2025-03-01 00:00:00', 2, 'PAP 001', 1, 'C');"
            "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, CEC_Referencia, COC_Folio, "
            "PRO_Clave, CEC_Descuento1, CEC_Estatus, CEC_ObservacionesAdic) VALUES (1, 5, 300, '2025-03-02 00:00:00', "
            "'FACTURA A-1, B', 100, 7, 2.5, 'P', 'RECIBIDO, COMPLETO');"
            "INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, DEC_Consecutivo, "
            "PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, DEC_Total, DEC_Estatus, ALM_Clave, DEC_ClaveImpuesto1) VALUES "
            "(1, 5, 300, '2025-03-02 00:00:00', 1, 'PAP 001', 3.5, 51.1157, 207.5298, 'P', 1, 1)"));
        // Run apart from the scripts around it because `notas` is bound, and EjecutaEn takes no
        // parameters.
        ASSERT_GE(c.EjecutaCambio(QStringLiteral(
                      "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, TES_Tipo, TES_Clave, "
                      "TOD_Clave, CRQ_Observaciones, CRQ_Estatus, ALM_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES "
                      "(1, '2025-03-03 00:00:00', 4, 50, 'S', 1, 1, ?, 'B', 1, 1, 0)"),
                  {notas}),
                  0);
        // Return 60 points back to requisition 50 through CRQ_FolioREQ. The last two documents
        // share folio 70 and the same date; their details carry no movement letter, so only
        // FOR_Clave, 7 for the entry and 8 for the exit, ties a line to its header. Amounts follow
        // quantity by cost: 2 x 10.5 is 21 and 4 x 10 is 40.
        EjecutaEn(c, QStringLiteral(
            "INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, "
            "DRQ_Cantidad, DRQ_Costo, DRQ_Estatus, DRQ_Importe, DRQ_TieneLote, DRQ_TieneCaducidad, DRQ_TieneSerie, "
            "DRQ_Cuenta, DRQ_CCosto, ALM_Clave) VALUES (1, '2025-03-03 00:00:00', 4, 50, 'PAP 001', 1, 2, 10.5, 'B', 21, "
            "1, 0, 0, '5101 01 001', '01 02 03', 1);"
            "INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, "
            "DRQ_Cantidad, DRQ_Estatus, ALM_Clave) VALUES (1, '2025-03-03 00:00:00', 4, 50, 'PAP 001', 2, 1, 'B', 1);"
            "INSERT INTO INV_CuerpoDEVRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, TES_Tipo, TES_Clave, "
            "CRQ_Observaciones, CRQ_Estatus, ALM_Clave, CRQ_FolioREQ) VALUES (1, '2025-03-04 00:00:00', 6, 60, 'E', 1, "
            "'DEVUELTO, SIN USO', 'P', 1, 50);"
            "INSERT INTO INV_DetalleDEVRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, "
            "DRQ_Cantidad, DRQ_Estatus, ALM_Clave) VALUES (1, '2025-03-04 00:00:00', 6, 60, 'PAP 001', 1, 1, 'P', 1);"
            "INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, TES_Tipo, TES_Clave, "
            "CES_Observaciones, CES_Estatus, ALM_Clave) VALUES (1, '2025-03-05 00:00:00', 7, 70, 'E', 1, 'ENTRADA, UNO', "
            "'P', 1);"
            "INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, TES_Tipo, TES_Clave, "
            "CES_Observaciones, CES_Estatus, ALM_Clave) VALUES (1, '2025-03-05 00:00:00', 8, 70, 'S', 1, 'SALIDA, UNA', "
            "'P', 2);"
            "INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo, "
            "DES_Cantidad, DES_Costo, DES_Estatus, DES_Importe, DES_TieneLote) VALUES (1, '2025-03-05 00:00:00', 7, 70, "
            "'PAP 001', 1, 4, 10, 'P', 40, 1);"
            "INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo, "
            "DES_Cantidad, DES_Estatus) VALUES (1, '2025-03-05 00:00:00', 8, 70, 'PAP 001', 1, 2, 'P')"));
    }

    // The file a database exports, as bytes; fails the test when it could not be written.
    QByteArray Exporta(sql::Conexion& c, const ArchivoIntercambio& archivo)
    {
        // One fixed name is reused by every call, so a test compares the returned bytes and not
        // the files.
        const QString ruta = carpeta.filePath(QStringLiteral("exportado.exp"));
        QString error;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // function that returns a value. The code goes on after a failure, with the test already
        // marked as failed.
        EXPECT_TRUE(ExportaIntercambio(c, archivo, ruta, {}, &error)) << error.toStdString();
        QFile f(ruta);
        // A file that cannot be opened gives an empty array, which Volcado turns into an empty
        // list.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    // What a database holds of a file's tables: its export's lines, sorted.
    QStringList Volcado(sql::Conexion& c, const ArchivoIntercambio& archivo)
    {
        // Latin-1 maps each byte to one character whatever the file's encoding, so comparing these
        // lines is comparing bytes. Accented letters may not read properly in them.
        QStringList lineas = QString::fromLatin1(Exporta(c, archivo)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Sorting makes the comparison independent of the order in which rows were exported.
        // Repeated lines are kept, so a duplicated row still shows up as a difference.
        lineas.sort();
        return lineas;
    }
    // Takes bytes instead of a path so that a test can alter an export before loading it. The
    // outcome is returned unchecked, which leaves the caller to decide whether a refusal is
    // expected.
    ResultadoImportacion Importa(sql::Conexion& c, const ArchivoIntercambio& archivo, const QByteArray& bytes)
    {
        const QString ruta = carpeta.filePath(QStringLiteral("leido.exp"));
        QFile f(ruta);
        // Truncate matters when a test imports twice: a shorter second file would otherwise keep
        // the tail of the first.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes QFile's buffer; without it the import could read an incomplete file.
        f.close();
        return ImportaIntercambio(c, archivo, ruta);
    }

    // Each test gets its own folder, removed with the fixture, so the fixed file names do not
    // clash between tests.
    QTemporaryDir carpeta;
    // Owns the site's database; null until SetUp has made the copy.
    std::unique_ptr<BaseDePrueba> baseSitio;
    // Open connection to `baseSitio`. Declared after it, so it is also destroyed before it if
    // TearDown has not already reset both.
    sql::ConexionRef sitio;
};

}  // namespace provexa::pruebas
