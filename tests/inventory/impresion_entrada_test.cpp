// The purchase receipt printout read back from its PDF: the line templates, the cascaded
// discounts, the totals block, the status, the signers, the count of printed rows, and the
// receipt window's print button.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "inventory/base_entradas.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/receipts/impresion_entrada.h"
#include "inventory/texto_pdf.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"
#include "ui/forms/boton_multi_estilo.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

// Builds a receipt in memory, prints it through ImprimeEntrada to a PDF in a temporary folder and
// compares the text lines read back. Recibo fills the rows, Imprime answers the preparer dialog,
// prints and returns the lines, and Linea picks one of them by its beginning. The printer
// destination, the user's warehouse and the parameters are globals, so SetUp puts them in a known
// state before a test prints. The window test takes another road: it stores a receipt and clicks
// the form's button. The cascade rule is also checked alone, without a database.
class ImpresionEntradaPrueba : public PruebaEntradas {
protected:
    void SetUp() override
    {
        PruebaEntradas::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be looked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("entrada.pdf"));
        // The destination outlives the test object while the folder does not; TearDown has to drop
        // it, or a later print would go to a path already removed.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        // With 0 the signers come from warehouse 1, which is why the names below are stored on
        // that row.
        gAlmacenUsuario = 0;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'MUNICIPIO DE PRUEBA');"
                               "UPDATE INV_Almacen SET ALM_NombreAlmacenista = 'JUAN ALMACEN', "
                               "ALM_NombreControlInventarios = 'ANA CONTROL' WHERE ALM_Clave = 1"));
        Parametros().EMP_Logotipo.clear();
    }
    // Runs even when SetUp stopped early, so it may only undo things that can be undone without
    // having been set.
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        gAlmacenUsuario = 0;
        PruebaEntradas::TearDown();
    }

    // A receipt as the form shows it: supplier 101, one row per line given (code, quantity,
    // cost, amount, row tax, row discount %).
    struct Fila {
        const char* codigo;
        const char* cantidad;
        const char* costo;
        const char* importe;
        // Tax and row discount default to zero, so a case that is not about them gives four values
        // only.
        const char* iva = "0";
        const char* porDescuento = "0";
    };
    // Writes the given rows from the first one on and leaves the rest as EntradaNueva made them,
    // so filas must not be longer than the rows it provides. Values go in as text, the way the
    // fields hold them. A row with an empty code still gets a description, quantity and amount,
    // which lets a test see that the missing code alone keeps it off the paper.
    static EntradaCompra Recibo(const std::vector<Fila>& filas)
    {
        EntradaCompra e = EntradaNueva(15, QDate(2026, 3, 5));
        e.campos[campo::kOrden] = QStringLiteral("0");
        e.campos[campo::kProveedor] = QStringLiteral("101");
        e.etiquetas.nombreProveedor = QStringLiteral("ACEROS DEL NORTE");
        for (size_t i = 0; i < filas.size(); ++i) {
            RenglonEntrada& r = e.renglones[i];
            r[col::kProducto] = QString::fromLatin1(filas[i].codigo);
            r[col::kDescripcion] = QStringLiteral("PRODUCTO ") + QString::fromLatin1(filas[i].codigo);
            r[col::kRecibido] = QString::fromLatin1(filas[i].cantidad);
            r[col::kCosto] = QString::fromLatin1(filas[i].costo);
            r[col::kImporte] = QString::fromLatin1(filas[i].importe);
            r[col::kIva] = QString::fromLatin1(filas[i].iva);
            r[col::kPorDescuento] = QString::fromLatin1(filas[i].porDescuento);
        }
        return e;
    }

    // The answer is queued before printing because the dialog opens during the call; nullopt
    // stands for a cancelled dialog. The function returns a value, so it can use EXPECT but not
    // ASSERT. Successive calls write to the same path: the returned lines belong to the latest
    // print.
    QStringList Imprime(const EntradaCompra& e, bool baja = false, std::optional<QString> elaboro = QStringLiteral("PEDRO"))
    {
        DialogosGuionados d;
        d.textos.push_back(elaboro);
        EXPECT_TRUE(ImprimeEntrada(con, gEmpClave, DocumentoDe(e), baja).ok);
        return LineasDePdf(pdf_);
    }
    // Gives the first line with that beginning, so the prefix must be narrow enough: "A1 " with
    // its blank, or "TOTAL 1" to pass over "TOTAL Productos". A missing line comes back as a
    // marker holding the prefix, which makes the failed comparison say what was looked for.
    static QString Linea(const QStringList& l, const QString& inicio)
    {
        for (const QString& s : l)
            if (s.startsWith(inicio)) return s;
        return QStringLiteral("<none: ") + inicio + QLatin1Char('>');
    }

    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(ImpresionEntradaPrueba, RenglonesDescuentosYTotales)
{
    // (The PDF's text runs the spaced "T O T A L" together.)
    // Discounts 10 and 5 of the supplier on a row of 100 take 10 + 4.5; the row's own 2 % takes
    // 1.71 of the 85.50 left. A fractional quantity uses the fractional templates.
    EntradaCompra e = Recibo({{"A1", "2.5", "40", "100", "16", "2"}, {"B2", "3", "10", "30", "4.8"},
                              {"", "1", "1", "1"}, {"C3", "0", "5", "0"}});
    // The supplier discounts are consecutive fields; the offset from the first gives the number
    // printed, so + 1 appears as "Descuento2".
    e.campos[campo::kPrimerDescuento] = QStringLiteral("10");
    e.campos[campo::kPrimerDescuento + 1] = QStringLiteral("5");
    const QStringList l = Imprime(e);
    EXPECT_EQ(Linea(l, QStringLiteral("A1 ")), QStringLiteral("A1 PRODUCTO A1 PIEZA ---- 2.500 40.0000 100.00 2.00"));
    // A row discount of zero leaves its column empty, where A1 shows 2.00.
    EXPECT_EQ(Linea(l, QStringLiteral("B2 ")), QStringLiteral("B2 PRODUCTO B2 PIEZA ---- 3 10.0000 30.00"));
    EXPECT_EQ(Linea(l, QStringLiteral("Descuentos:")), QStringLiteral("Descuentos: % Descuento1 10 % Descuento2 5"));
    // 2.5 + 3 = 5.5 and 100 + 30 = 130. The row without a code (1 and 1) and the one without
    // quantity add nothing; counting the former would give 6.500 and 131.00.
    EXPECT_EQ(Linea(l, QStringLiteral("TOTAL Productos")), QStringLiteral("TOTAL Productos 5.500 130.00"));
    // Row 1: 14.5 + 1.71; row 2: 3 + 1.35.
    EXPECT_EQ(Linea(l, QStringLiteral("- Descuento")), QStringLiteral("- Descuento : 20.56"));
    // 130.00 - 20.56 = 109.44; the tax is added after the discount, 16 + 4.80 = 20.80, which makes
    // the 130.24 below.
    EXPECT_EQ(Linea(l, QStringLiteral("SubTOTAL")), QStringLiteral("SubTOTAL : 109.44"));
    EXPECT_EQ(Linea(l, QStringLiteral("Impuestos")), QStringLiteral("Impuestos 20.80"));
    EXPECT_EQ(Linea(l, QStringLiteral("TOTAL 1")), QStringLiteral("TOTAL 130.24"));
    // Four rows were given; the count is of those printed, A1 and B2.
    EXPECT_EQ(Linea(l, QStringLiteral("Registros:")), QStringLiteral("Registros:2"));
    EXPECT_EQ(Linea(l, QStringLiteral("ESTATUS")), QStringLiteral("ESTATUS : ACTIVA"));
}

TEST_P(ImpresionEntradaPrueba, CifrasGrandesSeImprimenEnteras)
{
    // Unit costs and amounts up to what their columns hold print whole, in their own columns
    // (a cost below 1 keeps the picture's lack of a leading zero).
    const QStringList l = Imprime(Recibo({{"A1", "25", "150000", "3750000"},
                                          {"B2", "1", "99999999999.9999", "9999999999999.99"},
                                          {"C3", "2", "0.5", "1"}}));
    EXPECT_EQ(Linea(l, QStringLiteral("A1 ")), QStringLiteral("A1 PRODUCTO A1 PIEZA ---- 25 150,000.0000 3,750,000.00"));
    // The amount is far more than 1 x the cost, so this line also shows that the row's amount is
    // printed as given and not worked out again from quantity and cost.
    EXPECT_EQ(Linea(l, QStringLiteral("B2 ")),
              QStringLiteral("B2 PRODUCTO B2 PIEZA ---- 1 99,999,999,999.9999 9,999,999,999,999.99"));
    EXPECT_EQ(Linea(l, QStringLiteral("C3 ")), QStringLiteral("C3 PRODUCTO C3 PIEZA ---- 2 .5000 1.00"));
}

// In the first case 49,999,999,999,999.99 + 0.01 must carry through to a round figure without
// losing the cent. In the second each amount fits by itself, but their sum of
// 1,000,000,000,000,000 does not; the quantity 2 still prints beside the blank.
TEST_P(ImpresionEntradaPrueba, TotalQueNoCabeSeImprimeEnBlancoYSeAvisa)
{
    // Totals print from their exact sums; a sum past the money type prints blank (told once),
    // never the total with a line left out.
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        const char* productos;
        const char* total;
        int avisos;
    };
    const std::vector<Caso> casos = {
        {"exacto",
         {{"A1", "1", "49999999999999.99", "49999999999999.99"}, {"B2", "1", "0.01", "0.01"}},
         "TOTAL Productos 2 50,000,000,000,000.00",
         "TOTAL 50,000,000,000,000.00",
         0},
        {"excedido",
         {{"A1", "1", "500000000000000", "500000000000000"}, {"B2", "1", "500000000000000", "500000000000000"}},
         "TOTAL Productos 2",
         "TOTAL",
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Printed here and not through Imprime, because the scripted dialogs have to outlive the
        // print for the notices to be counted.
        DialogosGuionados d;
        d.textos.push_back(QStringLiteral("PEDRO"));
        ASSERT_TRUE(ImprimeEntrada(con, gEmpClave, DocumentoDe(Recibo(c.filas)), false).ok);
        const QStringList l = LineasDePdf(pdf_);
        EXPECT_EQ(Linea(l, QStringLiteral("TOTAL Productos")), QString::fromLatin1(c.productos));
        // A blank total leaves no digit to search for, so Linea with "TOTAL 1" would not find it.
        // The loop keeps the last "TOTAL" line that is not the products line, and the trim removes
        // what the blank amount may leave behind.
        QString total = QStringLiteral("<none>");
        for (const QString& s : l)
            if (s.startsWith(QStringLiteral("TOTAL")) && !s.startsWith(QStringLiteral("TOTAL Productos"))) total = s;
        EXPECT_EQ(total.trimmed(), QString::fromLatin1(c.total));
        // Two totals go blank in the second case, the products and the grand total, yet one notice
        // is expected.
        EXPECT_EQ(d.Cuenta(textos_importes::kTotalExcedido), c.avisos);
    }
}

TEST_P(ImpresionEntradaPrueba, SinImpuestosNiGastosYEstatusBaja)
{
    EntradaCompra e = Recibo({{"A1", "4", "25", "100"}});
    // Expense fields follow the freight field; this one prints as "Maniobras" with its amount, its
    // tax and their sum: 50.00, .00 and 50.00.
    e.campos[campo::kFlete + 2] = QStringLiteral("50");  // handling only, without tax
    const QStringList l = Imprime(e, true);
    // Absence is checked on the whole text, so neither a heading nor a total may contain the word
    // when its amount is zero.
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Impuestos")));
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Descuento")));
    EXPECT_EQ(Linea(l, QStringLiteral("Maniobras")), QStringLiteral("Maniobras 50.00 .00 50.00"));
    EXPECT_EQ(Linea(l, QStringLiteral("+ Gastos")), QStringLiteral("+ Gastos : 50.00"));
    // 4 x 25 = 100 of products plus 50 of expenses.
    EXPECT_EQ(Linea(l, QStringLiteral("TOTAL 1")), QStringLiteral("TOTAL 150.00"));
    EXPECT_EQ(Linea(l, QStringLiteral("ESTATUS")), QStringLiteral("ESTATUS : BAJA"));
}

TEST_P(ImpresionEntradaPrueba, EncabezadoConLosCamposComoSeMuestran)
{
    // The folio, supplier, discounts and observations print as their fields show them; the
    // discounts count by their amount (5.50 % of 100 on the row, then 2 % of what is left).
    EntradaCompra e = Recibo({{"A1", "1", "100", "100"}});
    e.campos[campo::kFolio] = QStringLiteral(" 15");
    e.campos[campo::kPrimerDescuento] = QStringLiteral("5.50");
    // The second discount stays empty between the first and the third: it is left out of the
    // printed list and takes nothing. 100 - 5.50 leaves 94.50, whose 2 % is 1.89, and 5.50 + 1.89
    // = 7.39.
    e.campos[campo::kPrimerDescuento + 2] = QStringLiteral("2.0");
    e.campos[campo::kObservaciones] = QStringLiteral("  ");
    const QStringList l = Imprime(e);
    EXPECT_EQ(Linea(l, QStringLiteral("ENTRADA POR COMPRA")), QStringLiteral("ENTRADA POR COMPRA No.15 - 05/Mar/2026"));
    EXPECT_EQ(Linea(l, QStringLiteral("Descuentos:")), QStringLiteral("Descuentos: % Descuento1 5.50 % Descuento3 2.0"));
    EXPECT_EQ(Linea(l, QStringLiteral("- Descuento")), QStringLiteral("- Descuento : 7.39"));
    // A field of blanks is not empty: its line prints, without text.
    EXPECT_EQ(Linea(l, QStringLiteral("Observaciones")), QStringLiteral("Observaciones:"));
}

TEST_P(ImpresionEntradaPrueba, FirmantesYElaboro)
{
    struct Caso {
        const char* empresa;
        std::optional<QString> elaboro;
        const char* nombres;
    };
    Parametros().EMP_NombreAlmacenista = QStringLiteral("ALMACENISTA DE LA EMPRESA CON NOMBRE LARGO");
    Parametros().EMP_NombreControldeInventarios = QStringLiteral("CONTROL \\#, EMPRESA");
    const Caso casos[] = {
        // The user's warehouse (0 reads warehouse 1).
        {"MUNICIPIO DE PRUEBA", QStringLiteral("PEDRO \\#,"), "PEDRO \\#, JUAN ALMACEN ANA CONTROL"},
        // The dialog cancelled: an empty preparer.
        {"MUNICIPIO DE PRUEBA", std::nullopt, "JUAN ALMACEN ANA CONTROL"},
        // The company's own names, the storekeeper cut at 30; a "\", "#" or "," prints as typed.
        {"AYUNTAMIENTO DE Vardesca", QStringLiteral("LUIS"),
         "LUIS ALMACENISTA DE LA EMPRESA CON CONTROL \\#, EMPRESA"},
    };
    // The company's name decides where the signers come from: the warehouse row in the first two
    // cases, the parameters in the third. The receipt is the same in all three.
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(c.empresa)));
        const QStringList l = Imprime(Recibo({{"A1", "1", "1", "1"}}), false, c.elaboro);
        // The names have no fixed beginning, so they are found as the line above the captions. The
        // expression must match the whole line, hence the final ".*". An index above 0 rules out
        // both a missing caption (-1) and a caption with nothing over it.
        const qsizetype i = l.indexOf(QRegularExpression(QStringLiteral("^ELABORO ALMACENISTA.*")));
        ASSERT_GT(i, 0) << c.empresa;
        EXPECT_EQ(l[i - 1], QString::fromLatin1(c.nombres)) << c.empresa;
    }
    // Reading warehouse 1 in place of 0 must not write the 1 back to the user's global.
    EXPECT_EQ(gAlmacenUsuario, 0);
}

TEST_P(ImpresionEntradaPrueba, EncabezadoConDireccionYPrograma)
{
    Ejecuta(QStringLiteral(
        "UPDATE GEN_Proveedor SET PRO_Domicilio = 'REFORMA', PRO_NumExterior = '12', PRO_Colonia = 'CENTRO', "
        "PRO_Estado = 'Sonora', PRO_Pais = 'MEXICO' WHERE PRO_Clave = 101;"
        "INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('P1', 'OBRAS');"
        "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave) VALUES (44, 101);"
        "INSERT INTO COM_OrdenCompra_Datos (SMSC_FolioORC, NombreProg) VALUES (44, 'P1')"));
    EntradaCompra e = Recibo({{"A1", "1", "1", "1"}});
    e.campos[campo::kOrden] = QStringLiteral("44");
    e.campos[campo::kReferencia] = QStringLiteral("FAC-9");
    DialogosGuionados d;
    const ResultadoImpresionEntrada r = ImprimeEntrada(con, gEmpClave, DocumentoDe(e), false);
    ASSERT_TRUE(r.ok);
    // The state is stored as "Sonora" and comes out in capitals; the comma after the district
    // stays although nothing follows it.
    EXPECT_EQ(r.direccion, QStringLiteral("DOMICILIO: REFORMA 12\r\nCOLONIA: CENTRO, \r\nSONORA, MEXICO"));
    // Joined and simplified so that a label is found whatever shares its line and however many
    // blanks separate the parts. The programme's code comes from the order's data and its
    // description from GEN_Programa; the subprogramme was never given, so only the dash is left.
    const QString texto = LineasDePdf(pdf_).join(QLatin1Char(' '));
    for (const char* t : {"ENTRADA POR COMPRA No.15 - 05/Mar/2026", "ORDEN DE COMPRA: 44", "REFERENCIA : FAC-9",
                          "PROGRAMA : P1 - OBRAS", "SUBPROGRAMA : -", "PROVEEDOR: 101 ACEROS DEL NORTE"})
        EXPECT_TRUE(texto.simplified().contains(QString::fromLatin1(t))) << t;
    // No order data: the three names are "NO EXISTE".
    e.campos[campo::kOrden] = QStringLiteral("45");
    const QStringList l = Imprime(e);
    EXPECT_EQ(Linea(l, QStringLiteral("PROGRAMA")), QStringLiteral("PROGRAMA : NO EXISTE"));
}

TEST_P(ImpresionEntradaPrueba, BotonDeLaVentanaImprimeLaEntradaMostrada)
{
    // Stored with status B: nobody passes the cancelled flag here, so "BAJA" on paper shows that
    // the window took it from the receipt.
    Entrada(20, "B", kNacional, {{"A1", "5", "10", "50"}});
    RegistraFormasInventario();
    auto* f = qobject_cast<EntradaXCompra*>(
        AbreForma(QStringLiteral("EntradaXCompra"), QStringLiteral("Inventario4"), {}, Presentacion::Propia));
    ASSERT_TRUE(f);
    DialogosGuionados d;
    d.textos.push_back(QStringLiteral("PEDRO"));
    // A click on a disabled button does nothing, so this check separates a button that is off from
    // a print that failed.
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
    QTest::mouseClick(f->btnIMPRIMIR, Qt::LeftButton);
    const QStringList l = LineasDePdf(pdf_);
    EXPECT_EQ(Linea(l, QStringLiteral("ENTRADA POR COMPRA")), QStringLiteral("ENTRADA POR COMPRA No.20 - 03/Nov/2026"));
    EXPECT_EQ(Linea(l, QStringLiteral("ESTATUS")), QStringLiteral("ESTATUS : BAJA"));
    EXPECT_EQ(Linea(l, QStringLiteral("A1 ")), QStringLiteral("A1 A1 PIEZA ---- 5 10.0000 50.00"));
    f->close();
}

TEST(ImpresionEntradaReglas, DescuentoEnCascada)
{
    const auto m = [](const char* t) { return TextoAMoneda(QString::fromLatin1(t)); };
    // Each percentage applies to what the previous ones left: 100 to 90 to 85.50, so 14.5 and not
    // 15. The row's own 2 % comes last, 1.71 more. Empty entries take nothing, and with none at
    // all the result is zero.
    EXPECT_EQ(DescuentoRenglon(m("100"), {m("10"), m("5"), {}, {}, {}, {}}, {}), m("14.5"));
    EXPECT_EQ(DescuentoRenglon(m("100"), {m("10"), m("5"), {}, {}, {}, {}}, m("2")), m("16.21"));
    EXPECT_EQ(DescuentoRenglon(m("100"), {}, {}), Moneda());
}

PROVEXA_INSTANCIA_MOTORES(ImpresionEntradaPrueba);

}  // namespace
}  // namespace provexa::pruebas
