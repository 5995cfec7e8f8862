// The purchase receipts report read back from its PDF: the filters as bound conditions with the
// lists written back normalised, a refused list item, the order by folio with its document
// headers and group totals, the status marks and the two summaries.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/parametros.h"
#include "inventory/base_entradas.h"
#include "inventory/texto_pdf.h"
#include "inventory/receipts/reporte_entradas.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

class ReporteEntradasPrueba : public PruebaEntradas {
protected:
    void SetUp() override
    {
        PruebaEntradas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("reporte.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        Parametros().PAR_CapturaFacturas = false;
        Parametros().PAR_DecimalesRedondeo = 2;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'MUNICIPIO DE PRUEBA')"));
        // Posted receipts 1 to 6 (6 of supplier 102), one captured (7), one cancelled (8), and
        // one of another company under folio 3.
        for (int folio = 1; folio <= 6; ++folio)
            Entrada(folio, "A", folio == 6 ? kExtranjero : kNacional, {{"A1", "1", "100", "100"}});
        Entrada(7, "", kNacional, {{"A1", "2", "50", "100"}, {"B2", "1", "10", "10"}});
        Entrada(8, "B", kNacional, {{"B2", "1", "10", "10"}});
        Entrada(3, "A", kNacional, {{"C3", "1", "999", "999"}}, 2);
        Ejecuta(QStringLiteral("UPDATE INV_DetalleEntradaCompra SET DEC_Impuesto1 = DEC_Subtotal * 0.16, "
                               "DEC_Total = DEC_Subtotal * 1.16"));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaEntradas::TearDown();
    }

    FiltroReporteEntradas Filtro(const char* estatus = "A")
    {
        FiltroReporteEntradas f;
        f.estatus = QString::fromLatin1(estatus);
        f.inicial = QDate(2026, 11, 1);
        f.final_ = QDate(2026, 11, 30);
        return f;
    }
    // The report's body lines (after the running head's rule), each simplified.
    QStringList Imprime(FiltroReporteEntradas& f, FinReporteEntradas esperado = FinReporteEntradas::Impreso)
    {
        EXPECT_EQ(ImprimeReporteEntradas(ContextoSesion(con, {}, gEmpClave), f), esperado);
        if (!QFile::exists(pdf_)) return {};
        const QStringList l = LineasDePdf(pdf_);
        const qsizetype regla = l.indexOf(QRegularExpression(QStringLiteral("^----------.*")));
        return regla < 0 ? QStringList{} : l.mid(regla + 1);
    }
    static QStringList Con(const QStringList& l, const QString& patron)
    {
        return l.filter(QRegularExpression(patron));
    }

    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(ReporteEntradasPrueba, FiltrosYMarcas)
{
    DialogosGuionados d;
    struct Caso {
        const char* estatus;
        const char* folios;
        const char* normalizada;
        QStringList lineas;  // folio and mark of each line printed
    };
    const Caso casos[] = {
        // A reversed range is ordered; the other company's folio 3 stays out.
        {"A", "5-3", "3-5", {"3 PR", "4 PR", "5 PR"}},
        {"", "", "", {"7 SP", "7 SP"}},
        {"B", "", "", {"8 BJ"}},
    };
    for (const Caso& c : casos) {
        FiltroReporteEntradas f = Filtro(c.estatus);
        f.folios = QString::fromLatin1(c.folios);
        const QStringList l = Con(Imprime(f), QStringLiteral("^\\d+ 03/Nov "));
        QStringList vistas;
        for (const QString& s : l) vistas << s.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + s.section(QLatin1Char(' '), -1);
        EXPECT_EQ(vistas, c.lineas) << c.folios << c.estatus;
        EXPECT_EQ(f.folios, QString::fromLatin1(c.normalizada));
    }
    EXPECT_TRUE(d.Textos().isEmpty()) << d.Textos().join(QLatin1Char('|')).toStdString();
}

TEST_P(ReporteEntradasPrueba, ListasRechazadasYSinRegistros)
{
    DialogosGuionados d;
    struct Caso {
        QString FiltroReporteEntradas::*campo;
        const char* lista;
        const char* nombre;
    };
    for (const Caso& c : {Caso{&FiltroReporteEntradas::folios, "1) OR (1=1", "Folio Entrada"},
                          Caso{&FiltroReporteEntradas::proveedores, "101,x", "Proveedor"},
                          Caso{&FiltroReporteEntradas::almacenes, "1-", "Almacén"}}) {
        d.Limpia();
        FiltroReporteEntradas f = Filtro();
        f.*c.campo = QString::fromLatin1(c.lista);
        EXPECT_TRUE(Imprime(f, FinReporteEntradas::Rechazado).isEmpty());
        ASSERT_EQ(d.mostrados.size(), 1u) << c.lista;
        EXPECT_TRUE(d.mostrados[0].texto.contains(QString::fromUtf8(c.nombre))) << d.mostrados[0].texto.toStdString();
        EXPECT_EQ(f.*c.campo, QString::fromLatin1(c.lista));
    }
    // A product list holding a quote is a value like any other: nothing matches.
    d.Limpia();
    FiltroReporteEntradas f = Filtro();
    f.productos = QStringLiteral("A1' OR '1'='1");
    EXPECT_TRUE(Imprime(f, FinReporteEntradas::SinRegistros).isEmpty());
    EXPECT_EQ(d.Textos(), QStringList{entradas::textos::kSinEntradas});
}

TEST_P(ReporteEntradasPrueba, PorFolioConEncabezadosYTotales)
{
    DialogosGuionados d;
    Parametros().PAR_CapturaFacturas = true;
    Ejecuta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Importe) "
                           "VALUES (1, 7, 'F-77', 110)"));
    FiltroReporteEntradas f = Filtro("");
    const QStringList l = Imprime(f);
    EXPECT_EQ(Con(l, QStringLiteral("Ord.Compra")), QStringList{QStringLiteral("101 ACEROS DEL NORTE Ord.Compra/Refer.: 707/F-77")});
    EXPECT_EQ(Con(l, QStringLiteral("^Total Documento")),
              QStringList{QStringLiteral("Total Documento : 3 110.00 17.60 127.60")});
    EXPECT_EQ(Con(l, QStringLiteral("^TOTAL GENERAL")), QStringList{QStringLiteral("TOTAL GENERAL : 3 110.00 17.60 127.60")});
    EXPECT_EQ(Con(l, QStringLiteral("^TOTAL REGISTROS")), QStringList{QStringLiteral("TOTAL REGISTROS : 2")});
    // Without invoices the reference; one line per receipt: no group total.
    Parametros().PAR_CapturaFacturas = false;
    f = Filtro();
    f.folios = QStringLiteral("1,2");
    const QStringList l2 = Imprime(f);
    EXPECT_EQ(Con(l2, QStringLiteral("Ord.Compra")),
              (QStringList{QStringLiteral("101 ACEROS DEL NORTE Ord.Compra/Refer.: 701/FAC-1"),
                           QStringLiteral("101 ACEROS DEL NORTE Ord.Compra/Refer.: 702/FAC-2")}));
    EXPECT_TRUE(Con(l2, QStringLiteral("^Total Documento")).isEmpty());
}

TEST_P(ReporteEntradasPrueba, ResumenesConClavesAltas)
{
    DialogosGuionados d;
    // A line key and a supplier key beyond what the summaries used to keep.
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (1200, 'HERRAMIENTA');"
        "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1200, 1, 'MANUAL');"
        "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1200, 1, 0);"
        "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1200, 1, 0, 0);"
        "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
        "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('H9', 'MARTILLO', 1200, 1, 1, 1, 1, 1);"
        "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (12000, 'FERRETERA GRANDE')"));
    Entrada(20, "A", 12000, {{"H9", "3", "100", "300"}});
    Ejecuta(QStringLiteral("UPDATE INV_DetalleEntradaCompra SET DEC_Impuesto1 = DEC_Subtotal * 0.16, "
                           "DEC_Total = DEC_Subtotal * 1.16"));
    FiltroReporteEntradas f = Filtro();
    f.orden = OrdenReporteEntradas::Proveedor;
    const QStringList l = Imprime(f);
    EXPECT_EQ(Con(l, QStringLiteral("^TOTAL GENERAL")), QStringList{QStringLiteral("TOTAL GENERAL : 9 900.00 144.00 1,044.00")});
    EXPECT_EQ(Con(l, QStringLiteral("^1200 .*\\d$")), QStringList{QStringLiteral("1200 HERRAMIENTA 300.00 48.00 348.00")});
    EXPECT_EQ(Con(l, QStringLiteral("^12000 .*\\d$")), QStringList{QStringLiteral("12000 FERRETERA GRANDE 300.00 48.00 348.00")});
    EXPECT_EQ(Con(l, QStringLiteral("^Total Proveedor")),
              QStringList{QStringLiteral("Total Proveedor : 5 500.00 80.00 580.00")});
    // Both summaries add up to the grand total.
    EXPECT_EQ(Con(l, QStringLiteral("^900\\.00 144\\.00 1,044\\.00$")).size(), 2);
}

TEST_P(ReporteEntradasPrueba, TotalQueNoCabePorLaSumaSeImprimeEnBlancoYSeAvisaUnaVez)
{
    // Eleven stored lines of 90 trillion each sum past the money type: the subtotals and totals of
    // the grand total, the supplier's and the summaries print blank (the quantities and taxes that
    // fit still show), told once, never a total short of a line.
    DialogosGuionados d;
    for (int folio = 30; folio <= 40; ++folio)
        Entrada(folio, "A", kNacional, {{"A1", "1", "90000000000000", "90000000000000"}});
    FiltroReporteEntradas f = Filtro();
    f.orden = OrdenReporteEntradas::Proveedor;
    const QStringList l = Imprime(f);
    EXPECT_EQ(Con(l, QStringLiteral("^TOTAL GENERAL")), QStringList{QStringLiteral("TOTAL GENERAL : 17 96.00")});
    EXPECT_EQ(Con(l, QStringLiteral("^Total Proveedor")), QStringList{QStringLiteral("Total Proveedor : 16 80.00")});
    // The other supplier's summary line keeps its figures.
    EXPECT_EQ(Con(l, QStringLiteral("^102 IMPORTADORA SUR 100\\.00 16\\.00 116\\.00$")).size(), 1);
    EXPECT_EQ(d.Cuenta(textos_importes::kTotalExcedido), 1);
}

TEST(ReporteEntradasReglas, ItemsDeListasNumericas)
{
    for (const char* bueno : {"1", "1,3,5-12", " 5 - 3 ", ""}) EXPECT_FALSE(ItemNoNumerico(QString::fromLatin1(bueno))) << bueno;
    for (const char* malo : {"1) OR (1=1", "a", "1-2-3", "1,,2", "-5", "1.5"})
        EXPECT_TRUE(ItemNoNumerico(QString::fromLatin1(malo))) << malo;
}

PROVEXA_INSTANCIA_MOTORES(ReporteEntradasPrueba);

}  // namespace
}  // namespace provexa::pruebas
