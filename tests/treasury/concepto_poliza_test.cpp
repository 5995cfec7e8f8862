// The concept of an exercised journal entry: which orders and receipts its text names, and the
// entries read from [Polizas Ejercicio] with their concept pieces, on each engine.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "../budget/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "treasury/marcas/concepto_poliza.h"

namespace provexa::pruebas {
namespace {

using marcas::AnalizaConcepto;
using marcas::ElementoConcepto;

// The numbers a list pays, "-" for an item passed over.
QString NumerosConcepto(const std::vector<ElementoConcepto>& lista)
{
    QStringList r;
    for (const ElementoConcepto& e : lista) r << (e.numero ? QString::number(*e.numero) : QStringLiteral("-"));
    return r.join(QLatin1Char(','));
}

TEST(AnalizaConcepto, ListasDeOrdenesYRecibos)
{
    const struct {
        const char* concepto;
        const char* ordenes;
        const char* recibos;
    } casos[] = {
        {"PAGO RO=15,16", "", "15,16"},
        {"PAGO OC=120, 121 ", "120,121", ""},
        // The blank before the order marker stays in the last receipt, harmlessly.
        {"PAGO RO=15,16 OC=120", "120", "15,16"},
        {"PAGO ro=15 oc=120", "", ""},
        // Orders first: their list runs to the end and swallows the receipt marker.
        {"OC=120 RO=15", "-", "15"},
        {"OC=120,,121,", "120,-,121,-", ""},
        {"OC=0 OR 1=1", "-", ""},
        {"OC=12a,2147483647,2147483648,-5", "-,2147483647,-,-", ""},
        {"SIN MARCAS", "", ""},
        // Only the first marker of each kind counts.
        {"RO=1 RO=2 OC=3 OC=4", "-", "-"},
    };
    for (const auto& c : casos) {
        const auto r = AnalizaConcepto(QString::fromLatin1(c.concepto));
        EXPECT_EQ(NumerosConcepto(r.ordenes), QString::fromLatin1(c.ordenes)) << c.concepto;
        EXPECT_EQ(NumerosConcepto(r.recibos), QString::fromLatin1(c.recibos)) << c.concepto;
    }
    // The progress shows each item as written.
    EXPECT_EQ(AnalizaConcepto(QStringLiteral("RO=15, 16 OC=7")).recibos.at(1).texto, QStringLiteral(" 16 "));
}

class LecturaPolizasEjercicio : public PruebaContable {
protected:
    void Pieza(const char* tipo, int numero, const QDate& fecha, const QVariant& texto, int cnc1, int cnc2)
    {
        EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC, PCONC, PCNC1, PCNC2) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(tipo), numero, fecha.startOfDay(), texto, cnc1, cnc2});
    }
};

TEST_P(LecturaPolizasEjercicio, UnePiezasDelConceptoPorPoliza)
{
    const QDate d1(2026, 3, 10), d2(2026, 3, 11);
    // Written out of order; the pieces join in PCNC2 order, with nothing between them (a
    // piece's trailing blank is not stored).
    Pieza("E", 5, d1, QStringLiteral("OC=120,1"), 0, 22);
    Pieza("E", 5, d1, QStringLiteral("PAGO RO=15 "), 0, 21);
    Pieza("E", 5, d1, QVariant(QMetaType(QMetaType::QString)), 0, 23);
    Pieza("E", 5, d1, QStringLiteral("21"), 0, 24);
    // Outside the concept band, or a line's piece: not read.
    Pieza("E", 5, d1, QStringLiteral("X"), 0, 20);
    Pieza("E", 5, d1, QStringLiteral("Y"), 0, 31);
    Pieza("E", 5, d1, QStringLiteral("Z"), 1, 22);
    // The same number on another day is another entry; another type and a day outside the
    // range are not read.
    Pieza("E", 5, d2, QStringLiteral("RO=9"), 0, 21);
    Pieza("D", 5, d1, QStringLiteral("OC=1"), 0, 21);
    Pieza("E", 6, QDate(2026, 3, 12), QStringLiteral("OC=1"), 0, 21);
    // A piece written with a time of day still belongs to the range's last day.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC, PCONC, PCNC1, PCNC2) "
                                   "VALUES ('E', 4, ?, 'OC=8', 0, 21)"),
                    {QDateTime(d2, QTime(17, 30))});

    const auto polizas = marcas::LeePolizasEjercicio(contable, QStringLiteral("E "), d1, d2);
    ASSERT_TRUE(polizas);
    QStringList r;
    for (const auto& p : *polizas)
        r << QStringLiteral("%1|%2|%3|%4").arg(p.tipo).arg(p.numero).arg(p.fecha.toString(Qt::ISODate), p.concepto);
    EXPECT_EQ(r.join(QLatin1Char('\n')).toStdString(),
              QStringList({"E|4|2026-03-11|OC=8", "E|5|2026-03-10|PAGO RO=15OC=120,121", "E|5|2026-03-11|RO=9"})
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

PROVEXA_INSTANCIA_MOTORES(LecturaPolizasEjercicio);

}  // namespace
}  // namespace provexa::pruebas
