/*
 * Shared fixture for the catalogue printing tests: it gives them a filled database, known global
 * settings and a PDF destination in a temporary folder. SetUp publishes the connection and the
 * level names in globals before it loads rows and points the printer at the file. A test then
 * prints and reads the result in one of two ways: from the PDF, where reading also deletes the
 * file, or from the document the printer keeps in memory, where leading blanks survive. TearDown
 * detaches the printer and releases the globals before the base class cleans up. Expected bodies
 * and counts in the tests depend on the exact rows loaded here.
 */
#pragma once
// A company database with the installed schema and one small catalogue: classification levels
// with none, one and two children and the reserved key-0 rows, suppliers of every kind, group
// and date (one without telephone, fax, e-mail or web page, names with "%" and a quote),
// products with two-segment codes, two suppliers, none, and groupers without a description.
// The printer writes each document to a PDF file that the tests read back with pdftotext.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "support/texto_pagina.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace provexa::pruebas {

class PruebaImpresionCatalogos : public PruebaConMotor {
protected:
    // The ASSERT macros and a skip leave just this function, not the test's whole setup. A derived
    // SetUp that calls this one must therefore check IsSkipped() and HasFatalFailure() itself
    // before going on.
    void SetUp() override
    {
        // The copy may mark the test as skipped. That is looked at before r.ok, so that a skipped
        // run is not also reported as a failed schema.
        const auto r = CopiaEsquemaInstalado();
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        ASSERT_TRUE(con);
        // The windows are constructed without a connection argument, while the tree tests pass con
        // directly. Both routes must lead to the same database.
        gConexion = con;
        gEmpClave = 1;

        CParametros& p = Parametros();
        // All levels start in use. A test that wants fewer switches a flag off after this SetUp
        // and before it creates its window.
        p.EMP_Linea = p.EMP_Slinea = p.EMP_SSlinea = p.EMP_SSSlinea = true;
        p.EMP_NomLinea = QStringLiteral("CAPITULO");
        p.EMP_NomSLinea = QStringLiteral("PARTIDA");
        p.EMP_NomSSLinea = QStringLiteral("INCISO");
        p.EMP_NOMSSSLinea = QStringLiteral("RUBRO");
        // The names live both in the parameters and in these globals. The title test changes the
        // globals alone, so the copy here also restores them for the next test.
        gNomLinea = p.EMP_NomLinea;
        gNomSLinea = p.EMP_NomSLinea;
        gNomSSLinea = p.EMP_NomSSLinea;
        gNomSSSLinea = p.EMP_NOMSSSLinea;
        // Two segments of three digits. With this mask, a typed "1 1" is completed to "001 001" in
        // the product window.
        p.EMP_SegmentoProducto = QStringLiteral("999 999");
        int segmentos = 0;
        DivideSegmentos(p.EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        // These two texts are the first two lines of the printed running head, which the tree test
        // compares.
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");

        Ejecuta(QStringLiteral(
            // Classification: line 1 with two sublines (the first with two sub-sublines, the first
            // of those with two sub-sub-sublines), line 2 with one subline with one sub-subline,
            // lines 3 to 5 without children, and the reserved rows 0 of every level.
            "INSERT INTO GEN_Linea VALUES (0, 'RESERVADA', 1);"
            "INSERT INTO GEN_Linea VALUES (1, 'MATERIALES Y SUMINISTROS', 1);"
            "INSERT INTO GEN_Linea VALUES (2, 'MOBILIARIO Y EQUIPO', 1);"
            "INSERT INTO GEN_Linea VALUES (3, 'ALIMENTOS', 1);"
            "INSERT INTO GEN_Linea VALUES (4, 'BIENES INMUEBLES', 0);"
            "INSERT INTO GEN_Linea VALUES (5, 'COMBUSTIBLES', 1);"
            "INSERT INTO GEN_SubLinea VALUES (0, 1, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubLinea VALUES (2110, 1, 'MATERIALES DE OFICINA', 1);"
            "INSERT INTO GEN_SubLinea VALUES (2120, 1, 'MATERIAL DE LIMPIEZA', 0);"
            "INSERT INTO GEN_SubLinea VALUES (0, 2, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubLinea VALUES (5110, 2, 'MUEBLES DE OFICINA', 1);"
            "INSERT INTO GEN_SubLinea VALUES (0, 3, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubLinea VALUES (0, 2110, 1, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubLinea VALUES (1, 2110, 1, 'PAPELERIA', 1);"
            "INSERT INTO GEN_SubSubLinea VALUES (2, 2110, 1, 'CONSUMIBLES', 1);"
            "INSERT INTO GEN_SubSubLinea VALUES (0, 2120, 1, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubLinea VALUES (0, 5110, 2, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubLinea VALUES (1, 5110, 2, 'ESCRITORIOS', 1);"
            "INSERT INTO GEN_SubSubSubLinea VALUES (0, 1, 2110, 1, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubSubLinea VALUES (1, 1, 2110, 1, 'BOND', 1);"
            "INSERT INTO GEN_SubSubSubLinea VALUES (2, 1, 2110, 1, 'RECICLADO', 1);"
            "INSERT INTO GEN_SubSubSubLinea VALUES (0, 2, 2110, 1, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubSubLinea VALUES (0, 0, 2120, 1, 'RESERVADA', 1);"
            "INSERT INTO GEN_SubSubSubLinea VALUES (0, 1, 5110, 2, 'RESERVADA', 1);"
            // Catalogues a product names.
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (0, 'SIN IMPUESTO');"
            "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion) VALUES (0, NULL);"
            "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion) VALUES (2, 'CONSUMO');"
            "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion) VALUES (10, 'ACTIVO FIJO');"
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (2, 'CAJA');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (0, NULL);"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (1, 'OFICINA');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (2, '')"));
        // Suppliers of each kind, person type, group and registration date.
        struct Proveedor {
            // Mind the crossed names: tipo is stored in PRO_TipoProveedor, and persona below is
            // stored in PRO_Tipo.
            int clave, tipo;
            // Two names differ in one character, "100%" and "1000". As a LIKE pattern the first
            // would also match the second, so the pair tells a literal percent sign from a
            // wildcard.
            const char* nombre;
            // Kept as text because of the leading zero in "06600" and the letters in "SW1A".
            const char* cp;
            QDate alta;
            int persona, grupo;
            const char* telefono;
            const char* correo;
        } const proveedores[] = {
            {0, 1, "RESERVADO", "", QDate(2000, 1, 1), 0, 0, "", ""},
            {1, 1, "PAPELERIA DEL NORTE", "06600", QDate(2024, 1, 15), 2, 1, "55 1234 5678", "ventas@norte.mx"},
            {2, 2, "OFFICE 100% MAYOREO", "64000", QDate(2024, 3, 10), 2, 2, "81 8888 0000", ""},
            {3, 3, "O'HIGGINS COMERCIAL", "SW1A", QDate(2025, 6, 1), 1, 3, "44 20 7946", "oh@example.com"},
            {4, 1, "DISTRIBUIDORA SUR", "06700", QDate(2024, 1, 20), 0, 1, "", ""},
            {5, 2, "OFFICE 1000 MAYOREO", "", QDate(2025, 7, 1), 1, 2, "33 3333 3333", ""},
        };
        for (const Proveedor& pr : proveedores) {
            const QString nombre = QString::fromUtf8(pr.nombre);
            // Values are bound, so the quote in O'HIGGINS needs no escaping. Several columns
            // derive from the key: supplier 4 gets street number 104, RFC4 and SUC 4, and the
            // supplier report is checked against that address. Supplier 2 is the one placed in
            // MONTERREY. The result must be exactly one changed row.
            ASSERT_EQ(con->EjecutaCambio(
                          QStringLiteral(
                              "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_TipoProveedor, PRO_Nombre, PRO_Domicilio, "
                              "PRO_NumExterior, PRO_Colonia, PRO_Ciudad, PRO_Municipio, PRO_Estado, PRO_EntidadFed, "
                              "PRO_Pais, PRO_CodigoPostal, PRO_Telefono, PRO_Correo, PRO_RFC, PRO_Tipo, PRO_Grupo, "
                              "PRO_FechaAlta, PRO_ClabeBancaria, PRO_Banco, PRO_Sucursal) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {pr.clave, pr.tipo, nombre, QStringLiteral("AV. JUAREZ"), QString::number(100 + pr.clave),
                           QStringLiteral("CENTRO"), pr.clave == 2 ? QStringLiteral("MONTERREY") : QStringLiteral("CIUDAD DE MEXICO"),
                           QStringLiteral("CUAUHTEMOC"), QStringLiteral("CDMX"), 9, QStringLiteral("MEXICO"),
                           QString::fromUtf8(pr.cp), QString::fromUtf8(pr.telefono), QString::fromUtf8(pr.correo),
                           QStringLiteral("RFC%1").arg(pr.clave), pr.persona, pr.grupo, pr.alta,
                           QStringLiteral("0121800000000000%1").arg(pr.clave), QStringLiteral("BANCO UNO"),
                           QStringLiteral("SUC %1").arg(pr.clave)}),
                      1)
                << nombre.toStdString();
        }
        // Products: two-segment codes; 001 001 with two suppliers, 001 002 with one, 003 001 with
        // none; groupers without a description (Null on 001 002, empty on 002 001).
        struct Producto {
            const char* codigo;
            const char* descripcion;
            // The first four are the classification path from line downwards. A 0 means the
            // product stops at a higher level and points to a reserved row: 003 001 has 1, 2120,
            // 0, 0, which matches the reserved entries loaded under subline 2120.
            int lin, sli, ssl, sss, agp, tip;
            const char* ubicacion;
        } const productos[] = {
            {"001 001", "BOND CARTA", 1, 2110, 1, 1, 1, 2, "A1"},
            {"001 002", "TONER NEGRO", 1, 2110, 2, 0, 0, 10, ""},
            {"002 001", "ESCRITORIO EJECUTIVO", 2, 5110, 1, 0, 2, 2, "B2"},
            {"003 001", "DETERGENTE", 1, 2120, 0, 0, 1, 0, "A1"},
        };
        // All products share purchase unit 1 (PIEZA), sales unit 2 (CAJA) and the same date. The
        // supplier code takes the first three characters of the product code, so 001 001 and 001
        // 002 both get PROV-001.
        for (const Producto& pr : productos)
            ASSERT_EQ(con->EjecutaCambio(
                          QStringLiteral(
                              "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, SSL_Clave, "
                              "SSS_Clave, AGP_Clave, TIP_Clave, PRD_Ubicacion, PRD_UnidadCompra, PRD_UnidadVenta, "
                              "TII_Clave, TIM_Clave, PRD_FechaAlta, PRD_CodigoProveedor, PRD_Factor, PRD_Minimo, "
                              "PRD_Maximo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 2, 0, 1, ?, ?, 1.5, 10, 250)"),
                          {QString::fromLatin1(pr.codigo), QString::fromLatin1(pr.descripcion), pr.lin, pr.sli, pr.ssl,
                           pr.sss, pr.agp, pr.tip, QString::fromLatin1(pr.ubicacion), QDate(2023, 2, 1),
                           QStringLiteral("PROV-") + QString::fromLatin1(pr.codigo).left(3)}),
                      1)
                << pr.codigo;
        // Because 001 001 is linked to suppliers 1 and 2, a report grouped by supplier prints it
        // twice, while its closing product total must still count it once.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES ('001 001', 1);"
            "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES ('001 001', 2);"
            "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES ('001 002', 2);"
            "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES ('002 001', 1)"));

        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("reporte.pdf"));
        // The printer is global, so this destination stays in force until TearDown removes it.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }

    // GoogleTest calls this even when SetUp failed or was skipped, so nothing here may assume that
    // a destination or connection was set. The globals are emptied before the base class runs, so
    // that they do not keep the test's database objects beyond it.
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        gImpresora.EstableceObservador(nullptr);
        gConexion.reset();
        gRecordset.reset();
        gComando.reset();
        PruebaConMotor::TearDown();
    }

    // The path stays the same for the whole test. After LineasPdf has removed the file this
    // answers false until something is printed again, which lets a test print once and then check
    // that a second attempt produced nothing.
    bool HayDocumento() const { return QFile::exists(pdf_); }

    // The printed text read back from the PDF, one entry per non-empty line with its blanks
    // collapsed; the file is removed so the next printout starts afresh.
    QStringList LineasPdf()
    {
        QProcess p;
        // With -layout the text keeps the page's line arrangement, and the final "-" sends it to
        // standard output instead of a file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. If the tool does not finish, the caller receives whatever was read, possibly an
        // empty list, so callers check the size before indexing.
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        QStringList r;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // simplified() also drops the form feed that pdftotext writes at a page end, so a page
            // break adds no entry of its own.
            const QString s = l.simplified();
            if (!s.isEmpty()) r << s;
        }
        QFile::remove(pdf_);
        return r;
    }

    // The lines of the last document on the printer's character grid, all pages, trailing
    // blanks removed (to check columns).
    QStringList LineasRejilla() const
    {
        // Reads the printer's memory and leaves the PDF alone, so it can be combined with
        // LineasPdf in either order. Empty lines stay in the result here.
        QStringList r;
        for (const auto& pagina : gImpresora.UltimoDocumento().paginas)
            for (QString l : impresion::TextoDePagina(pagina)) {
                while (l.endsWith(QLatin1Char(' '))) l.chop(1);
                r << l;
            }
        return r;
    }

    // The lines that begin with one of the prefixes, in order (the body of a report without
    // its running head).
    static QStringList Filtra(const QStringList& lineas, const QStringList& prefijos)
    {
        QStringList r;
        for (const QString& l : lineas)
            for (const QString& p : prefijos)
                if (l.startsWith(p)) {
                    r << l;
                    // Stops at the first matching prefix, so a line that fits two of them is added
                    // once. With no prefixes at all the result is empty.
                    break;
                }
        return r;
    }

    // Records the message boxes shown, which is how the tests check both the notices and their
    // absence.
    DialogosGuionados dialogos;
    // Its destructor deletes the folder and any PDF still in it.
    QTemporaryDir carpeta_;
    QString pdf_;
};

}  // namespace provexa::pruebas
