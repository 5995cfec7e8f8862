// The invoices of a purchase receipt: a complete row, a repeated invoice, the cell checks and the
// checks a save makes on the list.

#include <gtest/gtest.h>

#include "inventory/receipts/facturas_entrada.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

// Both dates are fixed and valid, so a row can only be wrong through the folio, percentage, total
// or payee that the caller passes. The last cell stays empty.
RenglonFactura Factura(const char* folio, const char* iva, const char* total, const char* directorio)
{
    return {QString::fromLatin1(folio), QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"),
            QString::fromLatin1(iva), QString::fromLatin1(total), QString::fromLatin1(directorio), QString()};
}

// A blank row goes in at index 0, so the invoices are numbered from 1: the first one given is row
// 1 in the calls below.
FacturasEntrada Lista(std::initializer_list<RenglonFactura> filas)
{
    FacturasEntrada f;
    f.filas = {RenglonFactura{}};
    for (const RenglonFactura& r : filas) f.filas.push_back(r);
    return f;
}

TEST(FacturasEntrada, RenglonCompleto)
{
    struct Caso {
        RenglonFactura fila;
        bool completa;
    };
    // Each rejected case spoils one cell of the same good row, so a wrong answer points to the
    // check of that cell.
    RenglonFactura sinVencimiento = Factura("F-1", "16", "100.00", "7");
    sinVencimiento[colfac::kVencimiento].clear();
    // The total counts as present only if it does not round to 0 in whole units: 0.40 gives 0 and
    // is rejected, 0.60 gives 1 and passes.
    for (const Caso& c : {Caso{Factura("F-1", "16", "100.00", "7"), true},
                          Caso{Factura("F-1", "16", "0.40", "7"), false},  // rounds to 0
                          Caso{Factura("F-1", "16", "0.60", "7"), true}, Caso{Factura("F-1", "16", "100.00", "0"), false},
                          Caso{Factura("F-1", "", "100.00", "7"), false}, Caso{sinVencimiento, false}}) {
        EXPECT_EQ(ValidaFactura(Lista({c.fila}), 1), c.completa) << c.fila[colfac::kTotal].toStdString();
    }
}

// The amount plays no part in what counts as repeated: row 3 has 20.00 against the 100.00 of row 1
// and is still its repetition, as folio, percentage and payee agree.
TEST(FacturasEntrada, RepetidaSoloConElMismoIvaYDirectorio)
{
    FacturasEntrada f = Lista({Factura("F-1", "16", "100.00", "7"), Factura("F-1", "0", "50.00", "7"),
                               Factura("F-1", "16", "20.00", "7"), Factura("F-1", "16", "20.00", "8")});
    EXPECT_FALSE(FacturaDuplicada(f, 1));  // the first of its kind
    EXPECT_FALSE(FacturaDuplicada(f, 2));  // another VAT percentage
    EXPECT_TRUE(FacturaDuplicada(f, 3));
    EXPECT_FALSE(FacturaDuplicada(f, 4));  // another payee
    // Changing the payee of the repeated row empties it.
    const ChequeoCelda c = ChequeaCeldaFactura(f, 3, colfac::kDirectorio);
    EXPECT_TRUE(c.repetida);
    EXPECT_EQ(c.mensaje.value_or(QString()), entradas::textos::kFacturaRegistrada);
    // An emptied row keeps "0" as its total instead of a blank cell; the other cells are cleared.
    RenglonFactura vacia{};
    vacia[colfac::kTotal] = QStringLiteral("0");
    EXPECT_EQ(f.filas[3], vacia);
    // Row 3 no longer counts once it is emptied: 100 + 50 + 20 = 170, where it would have been 190
    // before.
    EXPECT_EQ(TotalFacturasEntrada(f), QuitaComasMoneda(QStringLiteral("170")));
    EXPECT_EQ(TextoTotalFacturas(QuitaComasMoneda(QStringLiteral("1234.5"))), QStringLiteral("1,234.50"));
}

// A refused total falls back to "0" and a refused payee to an empty cell, while a refused folio,
// date or percentage stays as typed. The greatest total a cell takes is 99,999,999,999,999.99.
TEST(FacturasEntrada, ChequeoDeCadaCelda)
{
    struct Caso {
        int columna;
        const char* texto;
        const QString* mensaje;  // nullptr: accepted
        const char* queda;       // what the cell holds afterwards
    };
    for (const Caso& c : {Caso{colfac::kFactura, " ", &entradas::textos::kFaltaFolioFactura, " "},
                          Caso{colfac::kFecha, "31/02/2026", &entradas::textos::kFaltaFechaFactura, "31/02/2026"},
                          Caso{colfac::kVencimiento, "", &entradas::textos::kFaltaVencimiento, ""},
                          Caso{colfac::kPorIva, "", &entradas::textos::kFaltaPorIva, ""},
                          Caso{colfac::kTotal, "-5", &entradas::textos::kFaltaImporte, "0"},
                          Caso{colfac::kDirectorio, "0", &entradas::textos::kFaltaDirectorio, ""},
                          Caso{colfac::kTotal, "100,000,000,000,000", &entradas::textos::kImporteFacturaExcede, "0"},
                          Caso{colfac::kTotal, "99,999,999,999,999.99", nullptr, "99,999,999,999,999.99"},
                          Caso{colfac::kTotal, "1,160.00", nullptr, "1,160.00"}}) {
        // The check rewrites the cell it refuses, so each case needs a list of its own.
        FacturasEntrada f = Lista({Factura("F-1", "16", "100.00", "7")});
        f.filas[1][size_t(c.columna)] = QString::fromLatin1(c.texto);
        const ChequeoCelda r = ChequeaCeldaFactura(f, 1, c.columna);
        EXPECT_EQ(r.mensaje.value_or(QString()), c.mensaje ? *c.mensaje : QString()) << c.columna << c.texto;
        EXPECT_EQ(f.filas[1][size_t(c.columna)], QString::fromLatin1(c.queda)) << c.columna;
        EXPECT_EQ(r.completa, c.mensaje == nullptr) << c.columna;
    }
}

TEST(FacturasEntrada, SumaQueNoCabeNoEsIgualANingunTotal)
{
    // Ten invoices of 99 trillion sum past the money type: no total (a blank label), and no
    // receipt's total equals them (the sum used to leave rows out and could match a smaller one).
    FacturasEntrada f = Lista({});
    for (int i = 0; i < 10; ++i) f.filas.push_back(Factura("F-1", "16", "99,999,999,999,999.99", "7"));
    EXPECT_FALSE(TotalFacturasEntrada(f));
    EXPECT_EQ(TextoTotalFacturas(TotalFacturasEntrada(f)), QString());
    const Moneda nueve = QuitaComasMoneda(QStringLiteral("899,999,999,999,999.91"));
    // The total passed in is exactly the sum of nine of the ten rows, the figure a sum that
    // dropped one row would reach.
    EXPECT_TRUE(RevisaFacturas(f, nueve).totalDistinto);
    f.filas.pop_back();
    EXPECT_EQ(TotalFacturasEntrada(f), nueve);
    // The nine rows share folio, percentage and payee and are still accepted: this check does not
    // look for repeated invoices, which is the work of FacturaDuplicada and the cell check.
    EXPECT_TRUE(RevisaFacturas(f, nueve).Ok());
}

TEST(FacturasEntrada, RevisionAlGuardar)
{
    const Moneda total = QuitaComasMoneda(QStringLiteral("1000.01"));
    // The total to cents.
    EXPECT_TRUE(RevisaFacturas(Lista({Factura("F-1", "16", "1,000.00", "7")}), total).totalDistinto);
    EXPECT_TRUE(RevisaFacturas(Lista({Factura("F-1", "16", "1,000.01", "7")}), total).Ok());
    // The sum is compared after rounding to cents, so 1,000.014 equals 1000.01, while the 1,000.00
    // above is one cent off and differs.
    EXPECT_TRUE(RevisaFacturas(Lista({Factura("F-1", "16", "1,000.014", "7")}), total).Ok());
    // The first incomplete invoiced row; rows without a folio are left out.
    const RevisionFacturas r = RevisaFacturas(
        Lista({Factura("F-1", "16", "999.61", "7"), Factura("", "", "", ""), Factura("F-2", "16", "0.40", "7")}), total);
    // The totals agree, 999.61 + 0.40 = 1000.01, so what is left to report is the row whose 0.40
    // rounds to 0. The row without a folio is passed over but still counted, which makes this row
    // 3 and not 2.
    EXPECT_EQ(r.filaIncompleta, 3);
    EXPECT_EQ(entradas::textos::FacturaIncorrecta(3),
              QStringLiteral("Los datos de la factura en el renglón 3 estan incorrectos!!, \n Si el renglon es un error, "
                             "favor de eliminarlo, de lo contrario corregir."));
}

}  // namespace
}  // namespace provexa::pruebas
