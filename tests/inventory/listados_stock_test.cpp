// The listings of other entries and exits, requisition returns and requisitions, read back
// from their PDFs: the filters against stored documents (lists, ranges, a code with a blank and
// a quote, the status, the kinds, the period), a missing date, the detail walk with its sections,
// groups, document totals and footers, cancelled documents marked "Baja", the summary by line or
// grouper, the summary mode and the user's cancellation.

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/imprime_listado_stock.h"
#include "inventory/listings/esqueleto_listado.h"
#include "inventory/listings/lista_codigos.h"
#include "inventory/listings/listado_stock.h"
#include "platform/controls/stext.h"
#include <QCheckBox>
#include <QRadioButton>
#include "inventory/texto_pdf.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"
#include "support/texto_pagina.h"

namespace provexa::pruebas {
namespace {

using listados::AgrupaListado;
using listados::EstatusListado;
using listados::FiltroListado;
using listados::FinListado;
using listados::ImprimeListadoDevoluciones;
using listados::ImprimeListadoEntradasSalidas;
using listados::ImprimeListadoRequisiciones;
using listados::OrdenListado;

// Both dates fall inside FiltroMarzo's period and a week apart, so grouping by date gives two
// groups: with MovimientosListado's data, 02/03 holds folios 1 and 3 and 09/03 holds folios 2 and
// 6.
const QDate kDiaListado1(2026, 3, 2), kDiaListado2(2026, 3, 9);

// Asks for the cancellation from inside the printer's own notification, so the flag is raised
// while a listing runs and not before it. The object must outlive the run it observes, since the
// printer is handed its bare address.
class CancelaListado final : public impresion::ObservadorImpresion {
public:
    void Inicia() override { gImpresora.Cancela(); }
};

// The first page of a listing on the character grid, for the columns its lines print at.
class CapturaListadoStock final : public impresion::DestinoImpresion {
public:
    // Replaces what the previous delivery left, so after several listings in one test the lines
    // belong to the last one. A document with no pages gives an empty list instead of reading
    // paginas[0].
    bool Entrega(const impresion::Documento& d, const QString&) override
    {
        lineas = d.paginas.empty() ? QStringList() : impresion::TextoDePagina(d.paginas[0]);
        return true;
    }
    QStringList lineas;
};

// Each test stores documents through the database connection, runs a listing with a filter, and
// checks the text read back from the PDF or the messages counted by dialogos_. The printer, the
// parameters and the product segments are globals, so SetUp puts them in a known state before the
// test. Expected amounts and counts in the tests follow from the documents stored by the helpers
// below, so changing one of those documents changes the expectations of several tests.
class ListadosStockPrueba : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("listado.pdf"));
        // Later prints in the same test go to this same path, so LineasDePdf(pdf_) has to be read
        // before the next listing runs.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        Parametros().PAR_DecimalesRedondeo = 2;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX");
        // gSegmentosProducto is derived from the mask and does not follow it by itself: after
        // changing EMP_SegmentoProducto it has to be divided again, or the codes would be laid out
        // by the previous mask.
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        // The doubled quote is SQL escaping, so the stored code is X 'Y, with a blank and one
        // quote. Its grouper is 1000, while A1, B2 and C3 get 1, 5 and 7; ResumenPorAgrupador
        // depends on exactly this distribution.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'MUNICIPIO DE PRUEBA');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (1, 'PAPELERIA');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (5, 'LIMPIEZA');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (7, 'FERRETERIA');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (1000, 'FUERA');"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave, AGP_Clave) VALUES ('X ''Y', 'COMILLA', 1, 2101, 1, 1, 1, 1, 1000);"
            "UPDATE GEN_Producto SET AGP_Clave = 1 WHERE PRD_Codigo = 'A1';"
            "UPDATE GEN_Producto SET AGP_Clave = 5 WHERE PRD_Codigo = 'B2';"
            "UPDATE GEN_Producto SET AGP_Clave = 7 WHERE PRD_Codigo = 'C3'"));
    }
    // gImpresora outlives the test. Without these two resets the next test in the process would
    // start with a destination inside a deleted temporary folder, or with the address of an
    // observer that was local to a finished test.
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        gImpresora.EstableceObservador(nullptr);
        PruebaRequisiciones::TearDown();
    }

    static FiltroListado FiltroMarzo()
    {
        FiltroListado f;
        f.inicial = QDate(2026, 3, 1);
        f.final_ = QDate(2026, 3, 31);
        f.agrupa = AgrupaListado::SinAgrupar;
        return f;
    }

    // Other entries and exits: 1 (entry, type 1, warehouse 1, two lines), 2 (entry, type 2,
    // warehouse 2, one line), 3 (exit, warehouse 1, two lines), 4 cancelled, 5 captured, 6 with
    // the quoted product, 7 of another company; all processed but 4 and 5.
    void MovimientosListado()
    {
        // The arguments are folio, date, kind, type, warehouse and the lines, each with product,
        // quantity, cost and amount; the optional last one is the company, used for folio 7.
        Documento(1, kDiaListado1, "E", 1, 1, {{"A1", "2", "10", "20"}, {"C3", "1", "5", "5"}});
        // The amount of 0.0005 is above zero but vanishes at two decimals, which is what the
        // summary by grouper needs to show that key 5 gets no row.
        Documento(2, kDiaListado2, "E", 2, 2, {{"B2", "1", "0.0005", "0.0005"}});
        Documento(3, kDiaListado1, "S", 1, 1, {{"A1", "1", "10", "10"}, {"C3", "2", "5", "10"}});
        Documento(4, kDiaListado1, "E", 1, 1, {{"A1", "1", "7", "7"}});
        Documento(5, kDiaListado1, "S", 1, 1, {{"A1", "1", "8", "8"}});
        Documento(6, kDiaListado2, "E", 1, 1, {{"X 'Y", "1", "3", "3"}});
        Documento(7, kDiaListado1, "E", 1, 1, {{"A1", "1", "1", "1"}}, 2);
        // Folio 7 is marked processed too, so its company alone can keep it out of a listing.
        // Folio 5 is left with the status Documento gave it, and the filter SinProcesar finds it
        // by that.
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'A' WHERE CES_Folio IN (1, 2, 3, 6, 7);"
                               "UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'B' WHERE CES_Folio = 4"));
    }

    // Returns 11 (two lines) and 12 (one line) processed, 13 cancelled.
    void DevolucionesListado()
    {
        // Writes the header and then its lines straight into the tables. An ASSERT inside the
        // lambda leaves the lambda only: a header that fails to go in skips its own lines, but the
        // following returns are still attempted.
        const auto devolucion = [this](int folio, const QDate& fecha, const char* estatus,
                                       const std::vector<LineaPrueba>& lineas) {
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoDevRequisicion (EMP_Clave, CRQ_Fecha, "
                                                        "FOR_Clave, CRQ_Folio, TES_Tipo, TES_Clave, TOD_Clave, "
                                                        "CRQ_Observaciones, CRQ_Estatus, ALM_Clave) "
                                                        "VALUES (1, ?, 5, ?, 'E', 1, 2, 'DEVUELVE', ?, 1)"),
                                         {fecha, folio, QString::fromLatin1(estatus)}),
                      1);
            // The lines of a return are numbered from 0, in the order given.
            int i = 0;
            for (const LineaPrueba& l : lineas)
                ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleDevRequisicion (EMP_Clave, CRQ_Fecha, "
                                                            "FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, "
                                                            "DRQ_Cantidad, DRQ_Costo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, "
                                                            "ALM_Clave) VALUES (1, ?, 5, ?, ?, ?, ?, ?, ?, '5101', '01', 1)"),
                                             {fecha, folio, l.producto, i++, l.cantidad, l.costo, l.importe}),
                          1);
        };
        devolucion(11, kDiaListado1, "A", {{"A1", "1", "10", "10"}, {"C3", "2", "5", "10"}});
        devolucion(12, kDiaListado2, "A", {{"B2", "4", "1", "4"}});
        devolucion(13, kDiaListado2, "B", {{"A1", "1", "6", "6"}});
    }

    // Runs one listing and returns its printed lines. The filter goes by reference because the
    // listing writes the normalised lists back into it. When another ending is expected nothing is
    // read, since pdf_ may be absent or still hold an earlier listing. A period with no documents
    // also ends as Impreso, with no document lines.
    QStringList Lineas(FinListado (*listado)(const ContextoSesion&, FiltroListado&), FiltroListado& f,
                       FinListado esperado = FinListado::Impreso)
    {
        EXPECT_EQ(listado(ContextoSesion(con, {}, gEmpClave), f), esperado);
        return esperado == FinListado::Impreso ? LineasDePdf(pdf_) : QStringList{};
    }
    // Takes the folio from the first capture of the pattern, in printed order and with repetitions
    // kept, so a test can check both the order and a folio listed twice. toInt drops leading zeros
    // that the capture may hold.
    static QList<int> Folios(const QStringList& lineas, const QString& patron)
    {
        QList<int> r;
        const QRegularExpression re(patron);
        for (const QString& l : lineas)
            if (const auto m = re.match(l); m.hasMatch()) r << m.captured(1).toInt();
        return r;
    }
    // The first line holding the text, blanks aside (the PDF reader may join spaced letters).
    static int Posicion(const QStringList& lineas, QString texto)
    {
        texto.remove(QLatin1Char(' '));
        for (int i = 0; i < lineas.size(); ++i)
            if (QString(lineas[i]).remove(QLatin1Char(' ')).contains(texto)) return i;
        // No match gives -1, which is why callers compare with 0 for presence and compare two
        // positions for order on the page.
        return -1;
    }
    // Counts lines and not occurrences: a line holding the text twice counts once. The lambda
    // takes its line by value because remove() changes it.
    static int Cuenta(const QStringList& lineas, QString texto)
    {
        texto.remove(QLatin1Char(' '));
        return int(std::count_if(lineas.begin(), lineas.end(),
                                 [&texto](QString l) { return l.remove(QLatin1Char(' ')).contains(texto); }));
    }

    QTemporaryDir carpeta_;
    QString pdf_;
    // The counts add up over the whole test, so a test that prints twice expects the sum of both
    // runs, as TotalesQueNoCabenEnBlanco does with 1 and then 2.
    DialogosGuionados dialogos_;
};

// Each case: what the user typed, and the folios the summary lists (in the listing's order:
// entries, then exits, by folio).
TEST_P(ListadosStockPrueba, FiltrosDeOtrasEntradasSalidas)
{
    MovimientosListado();
    // ajusta changes a fresh FiltroMarzo, so a case states just what differs from the whole of
    // March. folios is the exact expected sequence.
    struct Caso {
        const char* nombre;
        std::function<void(FiltroListado&)> ajusta;
        QList<int> folios;
    };
    // Exits come last, so "2-3,6" gives 2, 6, 3 and not 2, 3, 6. The entry type restricts entries
    // alone: type 2 leaves entry 2 and also exit 3, whose own type is 1. A product selects the
    // documents having a line with it, so C3 brings 1 and 3. The range "2-1" works as "1-2", a
    // list of blanks filters nothing, and a period that ends before it starts lists nothing
    // without being an error.
    const std::vector<Caso> casos = {
        {"todo", [](FiltroListado&) {}, {1, 2, 6, 3}},
        {"almacen 2", [](FiltroListado& f) { f.almacenes = QStringLiteral("2"); }, {2}},
        {"rango de almacenes", [](FiltroListado& f) { f.almacenes = QStringLiteral("2-1"); }, {1, 2, 6, 3}},
        {"folios", [](FiltroListado& f) { f.folios = QStringLiteral("2-3,6"); }, {2, 6, 3}},
        {"producto", [](FiltroListado& f) { f.productos = QStringLiteral("C3"); }, {1, 3}},
        {"blanco y comilla", [](FiltroListado& f) { f.productos = QStringLiteral("X 'Y"); }, {6}},
        {"tipo de entrada", [](FiltroListado& f) { f.tiposEntrada = QStringLiteral("2"); }, {2, 3}},
        {"solo salidas", [](FiltroListado& f) { f.entradas = false; }, {3}},
        {"eliminados", [](FiltroListado& f) { f.estatus = EstatusListado::Eliminados; }, {4}},
        {"sin procesar", [](FiltroListado& f) { f.estatus = EstatusListado::SinProcesar; }, {5}},
        {"inicio despues del fin", [](FiltroListado& f) { std::swap(f.inicial, f.final_); }, {}},
        {"listas vacias", [](FiltroListado& f) { f.destinos = f.almacenes = f.productos = QStringLiteral(" "); },
         {1, 2, 6, 3}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The filter is built again for each case because the previous run may have rewritten its
        // lists.
        FiltroListado f = FiltroMarzo();
        // The summary mode prints one line per document, which lets Folios read the result without
        // detail lines in between.
        f.detalle = false;
        c.ajusta(f);
        const QStringList l = Lineas(ImprimeListadoEntradasSalidas, f);
        // Three or more leading zeros tell a document line from the headings and totals. On a line
        // starting "000006 " the zeros are consumed first and the capture is 6.
        EXPECT_EQ(Folios(l, QStringLiteral("^0{3,}(\\d+) ")), c.folios) << l.join(QLatin1Char('\n')).toStdString();
    }
    // The list comes back normalised and heads the page; an empty list heads as "TODOS".
    FiltroListado f = FiltroMarzo();
    f.almacenes = QStringLiteral("2-1");
    const QStringList l = Lineas(ImprimeListadoEntradasSalidas, f);
    // The listing changed the caller's filter, not just its own copy: the reversed range comes
    // back in ascending order.
    EXPECT_EQ(f.almacenes, QStringLiteral("1-2"));
    EXPECT_GE(Posicion(l, QStringLiteral("Almacen(es) : 1-2")), 0);
    EXPECT_GE(Posicion(l, QStringLiteral("Producto(s) : TODOS")), 0);
}

TEST_P(ListadosStockPrueba, FiltrosDeDevolucionesYRequisiciones)
{
    DevolucionesListado();
    // The arguments are folio, warehouse, date, status and lines. Status "A" is found as
    // processed, "B" as cancelled and the empty one as not processed, so 22 and 23 stay out of the
    // cases that keep the default status.
    Requisicion(21, 1, kDiaListado1, "A", {{"A1", "1", "10", "10"}});
    Requisicion(21, 2, kDiaListado1, "A", {{"C3", "3", "5", "15"}});  // the same folio in another warehouse
    Requisicion(22, 1, kDiaListado2, "", {{"X 'Y", "1", "3", "3"}});
    Requisicion(23, 1, kDiaListado2, "B", {{"B2", "1", "2", "2"}});
    struct Caso {
        const char* nombre;
        FinListado (*listado)(const ContextoSesion&, FiltroListado&);
        std::function<void(FiltroListado&)> ajusta;
        QList<int> folios;
    };
    // The three kinds of document share one table of cases, each with its own listing function.
    // Folio 21 is expected twice because warehouses 1 and 2 each have their own requisition with
    // that folio; filtering by warehouse 2 leaves one of them.
    const std::vector<Caso> casos = {
        {"devoluciones", ImprimeListadoDevoluciones, [](FiltroListado&) {}, {11, 12}},
        {"devoluciones eliminadas", ImprimeListadoDevoluciones,
         [](FiltroListado& f) { f.estatus = EstatusListado::Eliminados; }, {13}},
        {"devoluciones con producto", ImprimeListadoDevoluciones,
         [](FiltroListado& f) { f.productos = QStringLiteral("B2"); }, {12}},
        {"requisiciones", ImprimeListadoRequisiciones, [](FiltroListado&) {}, {21, 21}},
        {"requisiciones almacen 2", ImprimeListadoRequisiciones,
         [](FiltroListado& f) { f.almacenes = QStringLiteral("2"); }, {21}},
        {"requisicion sin procesar", ImprimeListadoRequisiciones,
         [](FiltroListado& f) {
             f.estatus = EstatusListado::SinProcesar;
             // The code with a blank and a quote is tried here as well, since this listing reads
             // other tables than the one of entries and exits.
             f.productos = QStringLiteral("X 'Y");
         },
         {22}},
        {"numero de requisicion", ImprimeListadoRequisiciones,
         [](FiltroListado& f) {
             f.estatus = EstatusListado::Eliminados;
             // The requisition number is a different value from the folio: number 923 belongs to
             // folio 23, as 931 belongs to folio 31 in TotalesQueNoCabenEnBlanco. Filtering by 23
             // here would test something else.
             f.requisiciones = QStringLiteral("923");
         },
         {23}},
        {"direccion ajena", ImprimeListadoRequisiciones, [](FiltroListado& f) { f.direcciones = QStringLiteral("13"); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FiltroListado f = FiltroMarzo();
        f.detalle = false;
        c.ajusta(f);
        const QStringList l = Lineas(c.listado, f);
        // A two-digit folio must be followed by a blank and a digit, the start of the date, so
        // that other lines beginning with a number are not taken for documents.
        EXPECT_EQ(Folios(l, QStringLiteral("^0*(\\d{2}) \\d")), c.folios) << l.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(ListadosStockPrueba, FechaFaltanteAvisaYNoImprime)
{
    // There are processed entries and exits in the period, so the absence of a PDF at the end is
    // due to the rejected filters and not to a lack of documents.
    MovimientosListado();
    for (auto listado : {ImprimeListadoEntradasSalidas, ImprimeListadoDevoluciones, ImprimeListadoRequisiciones}) {
        FiltroListado f = FiltroMarzo();
        f.inicial = QDate();
        f.almacenes = QStringLiteral("2-1");
        EXPECT_EQ(listado(ContextoSesion(con, {}, gEmpClave), f), FinListado::SinFechaInicial);
        EXPECT_EQ(f.almacenes, QStringLiteral("1-2"));  // normalised before the message
        f = FiltroMarzo();
        f.final_ = QDate();
        EXPECT_EQ(listado(ContextoSesion(con, {}, gEmpClave), f), FinListado::SinFechaFinal);
    }
    FiltroListado f = FiltroMarzo();
    // With neither entries nor exits chosen there is nothing to list, and the listing reports it
    // with its own ending even though both dates are present.
    f.entradas = f.salidas = false;
    EXPECT_EQ(ImprimeListadoEntradasSalidas(ContextoSesion(con, {}, gEmpClave), f), FinListado::SinTipoMovimiento);
    // Three listings, each run once without the first date and once without the last, give three
    // messages of each kind; the missing movement type is reported by a single run.
    EXPECT_EQ(dialogos_.Cuenta(listados::textos::kFaltaFechaInicial), 3);
    EXPECT_EQ(dialogos_.Cuenta(listados::textos::kFaltaFechaFinal), 3);
    EXPECT_EQ(dialogos_.Cuenta(listados::textos::kSinTipoMovimiento), 1);
    // The file is created by the first print that reaches the destination, so its absence shows
    // that none of the seven rejected runs got that far.
    EXPECT_FALSE(QFile::exists(pdf_));
}

// Detail by date: both kinds in their sections, date groups with their footers, a document
// total only for documents of more than one line, the summary by line after each section.
TEST_P(ListadosStockPrueba, DetalleDeOtrasEntradasSalidasPorSeccionYFecha)
{
    MovimientosListado();
    FiltroListado f = FiltroMarzo();
    f.agrupa = AgrupaListado::Fecha;
    f.orden = OrdenListado::Folio;
    const QStringList l = Lineas(ImprimeListadoEntradasSalidas, f);
    const QString todo = l.join(QLatin1Char('\n'));
    // The section headings are located first because their order is part of the result: the whole
    // section of entries goes before that of exits.
    const int entradas = Posicion(l, QStringLiteral("OTRAS ENTRADAS")), salidas = Posicion(l, QStringLiteral("OTRAS SALIDAS"));
    ASSERT_GE(entradas, 0) << todo.toStdString();
    EXPECT_GT(salidas, entradas);
    EXPECT_EQ(l.filter(QStringLiteral("Total Documento:")).size(), 2) << todo.toStdString();  // folios 1 and 3
    // Entries are folio 1 on 02/03 and folios 2 and 6 on 09/03, three in all; the exit is folio 3;
    // together four. Folios 4 and 5 are out by status and 7 by company.
    for (const char* t : {"DOCUMENTOS AL 02/03/2026: 1", "DOCUMENTOS AL 09/03/2026: 2", "DOCUMENTOS POR OTRAS ENTRADAS: 3",
                          "DOCUMENTOS POR OTRAS SALIDAS : 1", "TOTAL DE DOCUMENTOS: 4"})
        EXPECT_GE(Posicion(l, QString::fromLatin1(t)), 0) << t << "\n" << todo.toStdString();
    EXPECT_EQ(Cuenta(l, QStringLiteral("R E S U M E N P O R L I N E A")), 2);
    // The group of 09/03 exists among the entries only, so its heading appears once, while 02/03
    // has one in each section.
    EXPECT_TRUE(l.filter(QStringLiteral("Fecha: 09/03/2026")).size() == 1);
    // The detail line of a document starts with its folio followed by the origin "2 TALLER";
    // requiring both keeps product lines and totals out of the list.
    EXPECT_EQ(Folios(l, QStringLiteral("^(\\d) 2 TALLER")), (QList<int>{1, 2, 6, 3}));
}

// The summary by grouper (a company called Nelvaro): keys 1 and 7 print, key 5 (0.0005) and
// key 1000 do not, and the total is 1 and 7 together; two runs print the same summary; a key
// whose name is gone prints "** NO EXISTE **".
TEST_P(ListadosStockPrueba, ResumenPorAgrupador)
{
    MovimientosListado();
    // The company's name decides which summary prints. With the name SetUp stores, the same
    // listing ends in the summary by line that the other tests look for.
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = 'MUNICIPIO DE Nelvaro'"));
    FiltroListado f = FiltroMarzo();
    f.entradas = true;
    f.salidas = false;
    const auto resumen = [this, &f] {
        const QStringList l = Lineas(ImprimeListadoEntradasSalidas, f);
        const int i = Posicion(l, QStringLiteral("R E S U M E N P O R A G R U P A D O R"));
        EXPECT_GE(i, 0) << l.join(QLatin1Char('\n')).toStdString();
        // The five lines after the title are the column headings, the rule, one row for each of
        // the two groupers and the total. A further grouper printed by mistake would push the
        // total out of this window and fail the comparison.
        QStringList r = l.mid(i + 1, 5);
        for (QString& x : r) x.remove(QLatin1Char(' '));
        return r;
    };
    // A1 in folio 1 gives 20.00 to key 1 and C3 gives 5.00 to key 7. Folio 6 adds 3.00 under key
    // 1000, so a total of 28.00 instead of 25.00 would mean that the excluded grouper was still
    // being summed.
    const QStringList esperado = {QStringLiteral("NombreImporte"), QString(50, QLatin1Char('-')),
                                  QStringLiteral("1PAPELERIA20.00"), QStringLiteral("7FERRETERIA5.00"),
                                  QStringLiteral("25.00")};
    EXPECT_EQ(resumen(), esperado);
    EXPECT_EQ(resumen(), esperado);
    // The deletion is made inside a transaction so that it can be undone. The listing sees it
    // before any commit because it runs on the same connection.
    ASSERT_TRUE(con->BeginTrans());
    // Product C3 still points to grouper 7, so the relations of the product table are switched off
    // before deleting the row it refers to.
    ASSERT_TRUE(HabilitaRelacion(con, QStringLiteral("GEN_Producto"), false));
    Ejecuta(QStringLiteral("DELETE FROM GEN_AgrupadorProducto WHERE AGP_Clave = 7"));
    // Index 3 is the row of key 7, after the headings, the rule and key 1. value() gives an empty
    // text if the summary came out short, so the test fails by comparison and not by an index out
    // of range.
    EXPECT_EQ(resumen().value(3), QStringLiteral("7**NOEXISTE**5.00"));
    con->RollbackTrans();
}

// Cancelled documents are listed as "Baja" in every mode and counted; the returns print their
// summary at the end in both modes.
TEST_P(ListadosStockPrueba, EliminadosYDevoluciones)
{
    MovimientosListado();
    DevolucionesListado();
    for (const bool detalle : {true, false}) {
        SCOPED_TRACE(detalle);
        FiltroListado f = FiltroMarzo();
        // Folio 4 is the one cancelled document in the period, hence a single "Baja" and a total
        // of 1.
        f.estatus = EstatusListado::Eliminados;
        f.detalle = detalle;
        const QStringList l = Lineas(ImprimeListadoEntradasSalidas, f);
        EXPECT_EQ(l.filter(QStringLiteral("Baja")).size(), 1) << l.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(Posicion(l, QStringLiteral("TOTAL DE DOCUMENTOS: 1")), 0);
        FiltroListado d = FiltroMarzo();
        d.detalle = detalle;
        d.agrupa = AgrupaListado::Fecha;
        const QStringList r = Lineas(ImprimeListadoDevoluciones, d);
        const QString todo = r.join(QLatin1Char('\n'));
        EXPECT_GE(Posicion(r, QStringLiteral("RELACION DE DEVOLUCION DE REQUISICIONES AL ALMACEN")), 0);
        EXPECT_GE(Posicion(r, QStringLiteral("DOCUMENTOS AL 02/03/2026: 1")), 0) << todo.toStdString();
        EXPECT_GE(Posicion(r, QStringLiteral("R E S U M E N P O R L I N E A")), 0) << todo.toStdString();
        // Return 11 has two lines and gets a document total in the detail; return 12 has one line
        // and gets none. The summary mode prints no such totals.
        EXPECT_EQ(r.filter(QStringLiteral("Total Documento:")).size(), detalle ? 1 : 0) << todo.toStdString();
        // The summary mode adds the document amounts to the group footer.
        EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("DOCUMENTOS AL 02/03/2026: 1 .*20\\.00"))))
            << todo.toStdString();
    }
}

// The requisition listing: detail totals by status, the product grouping feeding the final
// totals and the summary, and the summary mode with the quantity and amount of each group.
TEST_P(ListadosStockPrueba, ListadoDeRequisiciones)
{
    // These rows and the department set further down give the requisitions their programme: the
    // summary line then carries P1-S1, absent from the same line in TotalesQueNoCabenEnBlanco,
    // where they are not stored.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('P1', 'PROGRAMA');"
                           "INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_CCosto) VALUES ('P1', 'S1', '03')"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, "
                           "DYD_CuentaMayor, DYD_Funcion) VALUES (12, 10302, 'PARQUES', 'ING. LUNA', 0, 5)"));
    Requisicion(31, 1, kDiaListado1, "A", {{"A1", "1", "10", "10"}, {"C3", "2", "5", "10"}});
    Requisicion(32, 1, kDiaListado2, "A", {{"A1", "3", "10", "30"}});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoRequisicion SET DYD_ClaveDepa = 10302"));
    {
        FiltroListado f = FiltroMarzo();
        f.agrupa = AgrupaListado::Fecha;
        f.orden = OrdenListado::Fecha;
        const QStringList l = Lineas(ImprimeListadoRequisiciones, f);
        const QString todo = l.join(QLatin1Char('\n'));
        EXPECT_EQ(l.filter(QStringLiteral("Total Documento:")).size(), 1) << todo.toStdString();
        // Requisition 31 adds 10 and 10, and 32 adds 30: 50.00 in all, entirely processed, so the
        // cancelled amount is 0.00. The quantities are 1 + 2 + 3 = 6.
        for (const char* t : {"RELACION DE REQUISICIONES AL ALMACEN", "Requisicion(es) : TODAS", "TOTAL DE DOCUMENTOS : 2",
                              "IMPORTE GENERAL : 50.00", "IMPORTE PROCESADAS : 50.00", "IMPORTE BAJAS : 0.00",
                              "TOTAL DE CANTIDAD PRODS : 6.00", "1 LINEA 1 50.00"})
            EXPECT_GE(Posicion(l, QString::fromLatin1(t)), 0) << t << "\n" << todo.toStdString();
    }
    {
        FiltroListado f = FiltroMarzo();
        f.agrupa = AgrupaListado::Producto;
        f.orden = OrdenListado::Folio;
        const QStringList l = Lineas(ImprimeListadoRequisiciones, f);
        const QString todo = l.join(QLatin1Char('\n'));
        // Requisition 31 appears under A1 and under C3, yet the final amount is still 50.00: the
        // totals add product lines, not whole documents once per group. A1 is in both
        // requisitions, hence its 2 documents.
        for (const char* t : {"Producto: A1 A1", "DOCUMENTOS POR A1: 2", "IMPORTE GENERAL : 50.00", "1 LINEA 1 50.00"})
            EXPECT_GE(Posicion(l, QString::fromLatin1(t)), 0) << t << "\n" << todo.toStdString();
    }
    {
        FiltroListado f = FiltroMarzo();
        f.detalle = false;
        const QStringList l = Lineas(ImprimeListadoRequisiciones, f);
        const QString todo = l.join(QLatin1Char('\n'));
        EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("31 02/Mar/2026 20.00 P1-S1 2101"))))
            << todo.toStdString();
        EXPECT_GE(Posicion(l, QStringLiteral("6.00 50.00")), 0) << todo.toStdString();
    }
}

// Amounts whose sums leave the money type: the document's total, its summary row and the
// listing's totals print blank, never short of a line, and the user is told once per listing;
// the quantities stay whole.
TEST_P(ListadosStockPrueba, TotalesQueNoCabenEnBlanco)
{
    // Ten lines of 99,999,999,999,999 add up to 999,999,999,999,990. The money type counts
    // ten-thousandths in 64 bits, so it ends near 922,337,203,685,477: nine lines still fit and
    // the tenth does not. With fewer lines this test would check nothing.
    Requisicion(31, 1, kDiaListado1, "A", std::vector<LineaRequisicionPrueba>(10, {"A1", "1", "1", "99999999999999"}));
    Requisicion(32, 1, kDiaListado2, "A", {{"A1", "3", "10", "30"}});
    {
        FiltroListado f = FiltroMarzo();
        const QStringList l = Lineas(ImprimeListadoRequisiciones, f);
        const QString todo = l.join(QLatin1Char('\n'));
        const int documento = Posicion(l, QStringLiteral("Total Documento:"));
        ASSERT_GE(documento, 0) << todo.toStdString();
        // The quantity of ten lines of 1 prints as 10.000 and nothing follows it, which is how a
        // blank amount looks once the spaces are removed.
        EXPECT_EQ(QString(l[documento]).remove(QLatin1Char(' ')), QStringLiteral("TotalDocumento:10.000")) << todo.toStdString();
        for (const char* t : {"IMPORTE GENERAL :", "IMPORTE PROCESADAS :", "TOTAL DE CANTIDAD PRODS : 13.00"})
            EXPECT_GE(Posicion(l, QString::fromLatin1(t)), 0) << t << "\n" << todo.toStdString();
        for (const QString& x : l) {
            if (x.startsWith(QStringLiteral("IMPORTE GENERAL")) || x.startsWith(QStringLiteral("IMPORTE PROCESADAS"))) {
                // Everything after the first colon must be empty. A partial sum, or a zero, would
                // be taken by the reader as a real total.
                EXPECT_EQ(QString(x).remove(QLatin1Char(' ')).section(QLatin1Char(':'), 1), QString()) << todo.toStdString();
            }
        }
        // The document, its summary row and the listing totals all overflow in this one run, but
        // the message comes once.
        EXPECT_EQ(dialogos_.Cuenta(textos_importes::kTotalExcedido), 1);
    }
    {
        FiltroListado f = FiltroMarzo();
        f.detalle = false;
        const QStringList l = Lineas(ImprimeListadoRequisiciones, f);
        const QString todo = l.join(QLatin1Char('\n'));
        // The summed document prints no amount; the other one its own.
        EXPECT_TRUE(l.contains(QStringLiteral("31 02/Mar/2026 2101 12 931 0 Proc."))) << todo.toStdString();
        // The overflow of document 31 does not spread to its neighbour, which keeps its own 30.00.
        EXPECT_GE(Posicion(l, QStringLiteral("32 09/Mar/2026 30.00")), 0) << todo.toStdString();
        // The count includes the message of the first listing: one more for this one makes 2.
        EXPECT_EQ(dialogos_.Cuenta(textos_importes::kTotalExcedido), 2);
    }
}

// Cancelling during the walk: the first group prints, then the cancel line, the footers and the
// closing.
TEST_P(ListadosStockPrueba, CancelarDespuesDelPrimerGrupo)
{
    MovimientosListado();
    CancelaListado cancela;
    gImpresora.EstableceObservador(&cancela);
    FiltroListado f = FiltroMarzo();
    f.agrupa = AgrupaListado::Fecha;
    f.entradas = true;
    f.salidas = false;
    // A cancelled listing still ends as Impreso, the ending Lineas expects, and leaves a readable
    // PDF with what was printed until then.
    const QStringList l = Lineas(ImprimeListadoEntradasSalidas, f);
    const QString todo = l.join(QLatin1Char('\n'));
    const int cancelada = Posicion(l, listados::textos::kCanceladaUsuario);
    ASSERT_GE(cancelada, 0) << todo.toStdString();
    EXPECT_LT(Posicion(l, QStringLiteral("Total Documento:")), cancelada);
    // The second date group, folios 2 and 6, is not even started, so its heading must be missing
    // altogether.
    EXPECT_EQ(Posicion(l, QStringLiteral("Fecha: 09/03/2026")), -1) << todo.toStdString();
    // The footers after the cancel line count just what was printed: folio 1, so 1 for its date,
    // for the entries and for the whole listing.
    EXPECT_GT(Posicion(l, QStringLiteral("DOCUMENTOS AL 02/03/2026: 1")), cancelada);
    EXPECT_GT(Posicion(l, QStringLiteral("DOCUMENTOS POR OTRAS ENTRADAS: 1")), cancelada);
    EXPECT_GT(Posicion(l, QStringLiteral("TOTAL DE DOCUMENTOS: 1")), cancelada);
}

// The filter windows: their defaults, the detail box and the "Producto" options, the lists
// written back after a run, a missing date's focus, and the product list laid out by the mask.
TEST_P(ListadosStockPrueba, FormasDeFiltro)
{
    MovimientosListado();
    // Taken before the windows are built and used for both checks: one variant starts at the first
    // day of the current month and the other at today.
    const QDate hoy = QDate::currentDate();
    listados::FrmImprimeListadoStock es(listados::VarianteListado::EntradasSalidas);
    listados::FrmImprimeListadoStock dev(listados::VarianteListado::Devoluciones);
    EXPECT_EQ(es.windowTitle(), QStringLiteral("Verificador de Otras Entradas/Salidas"));
    EXPECT_EQ(dev.objectName(), QStringLiteral("frmImprimeDevREQUISICIONES"));
    EXPECT_EQ(es.sText1[5]->Text().toDate(), QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(dev.sText1[5]->Text().toDate(), hoy);
    EXPECT_TRUE(es.OpcOrden[0]->isChecked());
    EXPECT_TRUE(dev.OpcOrden[1]->isChecked());
    EXPECT_TRUE(dev.OpcAgrupador[0]->isChecked());
    EXPECT_EQ(dev.OpcAgrupador[2]->text(), QStringLiteral("Clave de Destino"));

    // The product option is chosen first so that switching the detail off finds it selected. A
    // disabled option cannot stay chosen, so the grouping has to fall back to the first one.
    es.OpcAgrupador[5]->setChecked(true);
    // click() acts as the user does and emits clicked(), which setChecked() does not, so handlers
    // tied to that signal run as well.
    es.Check2[2]->click();
    EXPECT_FALSE(es.OpcAgrupador[5]->isEnabled());
    EXPECT_FALSE(es.OpcOrden[5]->isEnabled());
    EXPECT_TRUE(es.OpcAgrupador[0]->isChecked());
    // Switching the exits off also disables their field, and Filtro() must then return salidas as
    // false.
    es.Check2[1]->click();
    EXPECT_FALSE(es.sText1[1]->isEnabled());
    const listados::FiltroListado f = es.Filtro();
    EXPECT_FALSE(f.detalle);
    EXPECT_FALSE(f.salidas);

    es.sText1[5]->setText(QDate(2026, 3, 1));
    es.sText1[6]->setText(QDate(2026, 3, 31));
    es.sText1[3]->setText(QStringLiteral("2-1"));
    // Prints through the window itself, from its fields to the PDF, and then the normalised list
    // has to appear both in the field and in the page heading.
    es.Imprime();
    EXPECT_EQ(es.sText1[3]->TextoSinFormato(), QStringLiteral("1-2"));
    EXPECT_GE(Posicion(LineasDePdf(pdf_), QStringLiteral("Almacen(es) : 1-2")), 0);

    es.sText1[6]->setText(QVariant());
    // Makes sure that the emptied field really reaches the filter as an invalid date; otherwise
    // the next call would print instead of warning.
    ASSERT_FALSE(es.Filtro().final_.isValid());
    es.Imprime();
    EXPECT_EQ(dialogos_.Cuenta(listados::textos::kFaltaFechaFinal), 1);

    // The mask "XXX" (three characters): each code laid out and kept with its separator.
    EXPECT_EQ(listados::ReformateaListaCodigos(QStringLiteral("a1,b2"), QLatin1Char('-')), QStringLiteral("A1,B2-"));
    QStringList codigos, separadores;
    // Codes and separators are parallel lists: C3 goes with the "-" after it and A1, the last,
    // with an empty separator. The codes come out in capitals and the final carriage return
    // belongs to neither list.
    listados::SeparaListaCodigos(QStringLiteral("c3-a1\r"), codigos, separadores);
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("C3"), QStringLiteral("A1")}));
    EXPECT_EQ(separadores, (QStringList{QStringLiteral("-"), QString()}));
}

// The status options' captions are labels beside them; a click on one selects its option and
// gives it the focus, in both windows.
TEST_P(ListadosStockPrueba, EtiquetasDelFiltroDeEstatus)
{
    for (const auto variante : {listados::VarianteListado::EntradasSalidas, listados::VarianteListado::Devoluciones}) {
        listados::FrmImprimeListadoStock w(variante);
        w.show();
        // QApplication::focusWidget() reports the focus of the active window, so without showing
        // and activating it the focus checks below would get no widget.
        QApplication::setActiveWindow(&w);
        SCOPED_TRACE(w.objectName().toStdString());
        const char* const textos[3] = {"Procesados", "Eliminados", "Sin Procesar"};
        for (int i = 0; i < 3; ++i) {
            QLabel* l = w.findChild<QLabel*>(QStringLiteral("lblModo(%1)").arg(i));
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->text(), QString::fromUtf8(textos[i]));
        }
        EXPECT_TRUE(w.optEstatus[0]->isChecked());
        // If PROVEXA_CAPTURAS names a folder, a picture of each window is saved there under its
        // object name. Without the variable nothing is written, and the checks are the same either
        // way.
        if (const QByteArray carpeta = qgetenv("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
            w.grab().save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + w.objectName() + QStringLiteral(".png"));
        // Option 0 is the one checked at the start, so going from 2 down to 0 makes each click
        // change the selection; starting with 0 would prove nothing about its label.
        for (int i : {2, 1, 0}) {
            QTest::mouseClick(w.lblModo[size_t(i)], Qt::LeftButton);
            EXPECT_TRUE(w.optEstatus[size_t(i)]->isChecked()) << i;
            EXPECT_EQ(QApplication::focusWidget(), w.optEstatus[size_t(i)]) << i;
            // The index of the option is converted directly to EstatusListado, so the order of the
            // options in the window and that of the enumeration must stay the same.
            EXPECT_EQ(w.Filtro().estatus, EstatusListado(i));
        }
    }
}

// The product list takes letters only when the company's codes are not numeric; the first key
// into an empty field always goes in, and a comma lays the codes out by the mask.
TEST_P(ListadosStockPrueba, ListaDeProductosSoloDigitosConCodigosNumericos)
{
    struct Caso {
        bool numericos;
        const char* tecleado;
        const char* queda;
    };
    // The parameter is global, so its value is kept and put back at the end. The checks in the
    // loop do not leave the test on failure, and the restoration is reached.
    const bool antes = Parametros().EMP_TipoCodigoProducto;
    // With numeric codes, typing "1a2,b" drops both letters and leaves "12,". With free codes the
    // comma turns "1a2" into "1A2", and the "b" typed after it stays as typed because no comma has
    // followed it yet. In "a1" the letter is kept although the codes are numeric, being the first
    // key into an empty field.
    for (const Caso& c : {Caso{true, "1a2,b", "12,"}, Caso{false, "1a2,b", "1A2,b"}, Caso{true, "a1", "a1"}}) {
        SCOPED_TRACE(c.tecleado);
        Parametros().EMP_TipoCodigoProducto = c.numericos;
        listados::FrmImprimeListadoStock w(listados::VarianteListado::Devoluciones);
        // The keys are sent one by one, since the filtering and the layout at the comma react to
        // typing; setting the text at once would not exercise them.
        QTest::keyClicks(w.sText1[7], QString::fromLatin1(c.tecleado));
        EXPECT_EQ(w.sText1[7]->TextoSinFormato(), QString::fromLatin1(c.queda)) << c.numericos;
    }
    Parametros().EMP_TipoCodigoProducto = antes;
}

// Where the listings print their columns: the detail document line of the other movements has
// its origin from column 12 and its observations from 55; the summary headings give the returns'
// destination 24 places under "Fecha" (the other movements' 31).
TEST_P(ListadosStockPrueba, ColumnasDeLosListados)
{
    MovimientosListado();
    DevolucionesListado();
    // The character grid keeps the column of each letter, which text read from a PDF does not. The
    // pointer is shared with the printer so that the test can go on reading lineas after each
    // print.
    auto captura = std::make_shared<CapturaListadoStock>();
    gImpresora.EstableceDestino(captura);
    FiltroListado f = FiltroMarzo();
    f.agrupa = AgrupaListado::Fecha;
    ASSERT_EQ(ImprimeListadoEntradasSalidas(ContextoSesion(con, {}, gEmpClave), f), FinListado::Impreso);
    const QStringList documento = captura->lineas.filter(QStringLiteral("DOC 1"));
    ASSERT_EQ(documento.size(), 1) << captura->lineas.join(QLatin1Char('\n')).toStdString();
    // The distance between both texts is compared, not their positions, so the left margin of the
    // page does not matter: 55 - 12 = 43.
    EXPECT_EQ(documento[0].indexOf(QStringLiteral("DOC 1")) - documento[0].indexOf(QStringLiteral("2 TALLER")), 55 - 12)
        << documento[0].toStdString();

    struct Caso {
        FinListado (*listado)(const ContextoSesion&, FiltroListado&);
        AgrupaListado agrupa;
        const char* columna;
        int posicion;  // from the heading's first character, 0 the first
    };
    // Seven columns separate 69 from 76, the difference between the 24 and the 31 places of the
    // destination. The accents in the three headings differ and are searched for as printed, so
    // changing one in a listing's heading requires changing it here.
    for (const Caso& c : {Caso{ImprimeListadoDevoluciones, AgrupaListado::Fecha, "Almacén", 69},
                          Caso{ImprimeListadoEntradasSalidas, AgrupaListado::Fecha, "Almacen", 76},
                          Caso{ImprimeListadoDevoluciones, AgrupaListado::SinAgrupar, "Almacèn", 79}}) {
        SCOPED_TRACE(c.columna);
        FiltroListado r = FiltroMarzo();
        r.detalle = false;
        r.agrupa = c.agrupa;
        ASSERT_EQ(c.listado(ContextoSesion(con, {}, gEmpClave), r), FinListado::Impreso);
        const QStringList cabeza = captura->lineas.filter(QStringLiteral("FOLIO     |"));
        ASSERT_FALSE(cabeza.isEmpty()) << captura->lineas.join(QLatin1Char('\n')).toStdString();
        const QString& l = cabeza[0];
        // Positions are counted in characters after the conversion from UTF-8, so an accented
        // letter takes one column and not its two bytes.
        EXPECT_EQ(l.indexOf(QString::fromUtf8(c.columna)) - l.indexOf(QStringLiteral("FOLIO")), c.posicion) << l.toStdString();
    }
}

// An amount handed to a line's numeric field as a number prints exactly as its text did: with
// cents and ten-thousandths, negative, at the edge where a double stops holding every
// ten-thousandth, and the largest a column holds.
TEST(CifraListado, ImprimeLoMismoQueElTextoDelImporte)
{
    // Above 2^53 a double can no longer hold each whole number. Counted in ten-thousandths, this
    // is the amount 900,719,925,474.0992.
    const int64_t limite = int64_t(1) << 53;
    // The values are ten-thousandths: -125049 is -12.5049, and 99999 is 9.9999, which gains a
    // digit when rounded to two places. limite + 7 is odd and has no exact double, so a plain
    // conversion to double would alter it.
    const int64_t casos[] = {0, 1, 5, 125000, -125049, 1234567891, 99999, 150000, -1, 123456789012345, 12345678901249,
                             limite - 1, -(limite - 1), limite, limite + 7, -(limite + 7), 999999999999999999,
                             -999999999999999999};
    // The templates differ in decimals and in room for whole digits. Some amounts are wider than
    // the shorter templates, and there too both ways of passing the amount must agree.
    for (const QString& plantilla : {QStringLiteral("##,###,##0.000"), QStringLiteral("#,###,##0.0000"),
                                     QStringLiteral("###,###,###,###,##0.00"), QStringLiteral("##,###,###.#0")}) {
        for (const int64_t d : casos) {
            const Moneda m = Moneda::DeDiezmilesimos(d);
            SCOPED_TRACE(plantilla.toStdString() + " " + m.Texto().toStdString());
            // The text of the amount is the reference, so no expected string is written out: the
            // check is that passing through CifraListado changes nothing.
            EXPECT_EQ(impresion::AplicaPlantilla(plantilla, {listados::CifraListado(m)}),
                      impresion::AplicaPlantilla(plantilla, {m.Texto()}));
        }
    }
}

// Without this instantiation the TEST_P cases above would not run. The CifraListado test is a
// plain TEST, needs no database and runs once.
PROVEXA_INSTANCIA_MOTORES(ListadosStockPrueba);

}  // namespace
}  // namespace provexa::pruebas
