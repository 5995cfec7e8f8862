// The printed requisition return read back from its PDF: the header with the cost centre named by
// the accounting database, the status word, the whole and fractional quantity templates, and the
// totals block and line count that only a return of more than one line has.

#include <QTemporaryDir>

#include "../budget/base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "core/parametros.h"
#include "inventory/movements/impresion_devolucion.h"
#include "inventory/texto_pdf.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::pruebas {
namespace {

using oes::DevolucionImpresa;
using oes::RenglonDevolucionImpreso;

class ImpresionDevolucion : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("devolucion.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        Parametros().PAR_IdDoctoDRQ = QStringLiteral(" FDRQ-07 ");
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaContable::TearDown();
    }

    static Moneda M(const char* t) { return TextoAMoneda(QString::fromLatin1(t)); }
    static RenglonDevolucionImpreso Renglon(const char* codigo, const char* cantidad, const char* costo,
                                            const char* importe)
    {
        return {QString::fromLatin1(codigo), QStringLiteral("PRODUCTO ") + QString::fromLatin1(codigo), 1, 2, 3,
                M(cantidad), M(costo), M(importe)};
    }
    static DevolucionImpresa Devolucion(const char* estatus, std::vector<RenglonDevolucionImpreso> renglones)
    {
        DevolucionImpresa d;
        d.folio = 31;
        d.fecha = QDate(2026, 11, 5);
        d.destino = QStringLiteral("OBRAS PUBLICAS");
        d.almacen = QStringLiteral("ALMACEN GENERAL");
        d.direccion = QStringLiteral(" DIRECCION DE OBRAS ");
        d.cuentaMayor = QStringLiteral("5101");
        d.centroCosto = QStringLiteral("01 02 03");
        d.observaciones = QStringLiteral("SOBRANTE");
        d.estatus = QString::fromLatin1(estatus);
        d.renglones = std::move(renglones);
        return d;
    }
    QStringList Imprime(const DevolucionImpresa& d)
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        EXPECT_TRUE(oes::ImprimeDevolucionRequisicion(ctx.contable, d));
        EXPECT_FALSE(gImpresora.EnDocumento());
        return LineasDePdf(pdf_);
    }
    static QString Linea(const QStringList& l, const QString& inicio)
    {
        for (const QString& s : l)
            if (s.startsWith(inicio)) return s;
        return QStringLiteral("<none: ") + inicio + QLatin1Char('>');
    }

    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(ImpresionDevolucion, EncabezadoYUnRenglon)
{
    const QStringList l = Imprime(Devolucion("", {Renglon("A1", "3", "2.5", "7.5")}));
    EXPECT_EQ(Linea(l, QStringLiteral("DEVOLUCION")),
              QStringLiteral("DEVOLUCION DE REQUISICION DE ALMACEN No. 31 - 05/Nov/2026"));
    EXPECT_EQ(Linea(l, QStringLiteral("D e s t i n o")), QStringLiteral("D e s t i n o : OBRAS PUBLICAS"));
    EXPECT_EQ(Linea(l, QStringLiteral("A l m a c")), QStringLiteral("A l m a c é n : ALMACEN GENERAL"));
    EXPECT_EQ(Linea(l, QStringLiteral("Area")), QStringLiteral("Area/Dirección : DIRECCION DE OBRAS"));
    EXPECT_EQ(Linea(l, QStringLiteral("Cuenta de Mayor")), QStringLiteral("Cuenta de Mayor: 5101 FDRQ-07"));
    EXPECT_EQ(Linea(l, QStringLiteral("Centro de Costo")), QStringLiteral("Centro de Costo: 01 02 03 CAJA GENERAL"));
    // A captured return has no status word.
    EXPECT_EQ(Linea(l, QStringLiteral("Observaciones")), QStringLiteral("Observaciones : SOBRANTE"));
    EXPECT_EQ(Linea(l, QStringLiteral("Prod.")),
              QStringLiteral("Prod. D e s c r i p c i ó n SC SSC SSSC Cant. Costo Importe"));
    // A whole quantity; one line: no totals and no line count.
    EXPECT_EQ(Linea(l, QStringLiteral("A1 ")), QStringLiteral("A1 PRODUCTO A1 1 2 3 3 2.5000 7.50"));
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_FALSE(todo.contains(QStringLiteral("Total Documento")));
    EXPECT_FALSE(todo.contains(QStringLiteral("Renglones.")));
    EXPECT_FALSE(todo.contains(QStringLiteral("=====")));
}

TEST_P(ImpresionDevolucion, EstatusCantidadesYTotales)
{
    struct Caso {
        const char* estatus;
        std::vector<RenglonDevolucionImpreso> renglones;
        const char* observaciones;  // the line as printed
        const char* total;
        const char* cuenta;
    };
    const Caso casos[] = {
        // A fractional quantity with three decimals and a fractional total.
        {"B",
         {Renglon("A1", "2.5", "10", "25"), Renglon("B2", "3", "1.125", "3.38")},
         "Observaciones : SOBRANTE DADO DE BAJA",
         "Total Documento: 5.500 28.38",
         "2 Renglones."},
        // Fractions that make a whole total: the whole template.
        {"A",
         {Renglon("A1", "2.5", "2", "5"), Renglon("B2", "0.5", "2", "1"), Renglon("C3", "1", "3", "3")},
         "Observaciones : SOBRANTE ACTUALIZADO",
         "Total Documento: 4 9.00",
         "3 Renglones."},
        // Amounts whose sum leaves the money type: the total amount is blank, never short.
        {"A",
         std::vector<RenglonDevolucionImpreso>(10, Renglon("A1", "1", "1", "99999999999999.99")),
         "Observaciones : SOBRANTE ACTUALIZADO",
         "Total Documento: 10",
         "10 Renglones."},
    };
    for (const Caso& c : casos) {
        const QStringList l = Imprime(Devolucion(c.estatus, c.renglones));
        EXPECT_EQ(Linea(l, QStringLiteral("Observaciones")), QString::fromLatin1(c.observaciones)) << c.estatus;
        EXPECT_EQ(Linea(l, QStringLiteral("Total Documento")), QString::fromLatin1(c.total)) << c.estatus;
        EXPECT_EQ(Linea(l, QStringLiteral("=")), QStringLiteral("========= =============")) << c.estatus;
        EXPECT_EQ(l.last(), QString::fromLatin1(c.cuenta)) << c.estatus;
    }
    const QStringList l = Imprime(Devolucion("B", casos[0].renglones));
    EXPECT_EQ(Linea(l, QStringLiteral("A1 ")), QStringLiteral("A1 PRODUCTO A1 1 2 3 2.500 10.0000 25.00"));
    EXPECT_EQ(Linea(l, QStringLiteral("B2 ")), QStringLiteral("B2 PRODUCTO B2 1 2 3 3 1.1250 3.38"));
}

// The name of a cost centre the accounting database does not have is empty; the job still ends.
TEST_P(ImpresionDevolucion, CentroDeCostoSinNombre)
{
    DevolucionImpresa d = Devolucion("", {});
    d.centroCosto = QStringLiteral("09 09 09");
    const QStringList l = Imprime(d);
    EXPECT_EQ(Linea(l, QStringLiteral("Centro de Costo")), QStringLiteral("Centro de Costo: 09 09 09"));
    // No lines: the headings only.
    EXPECT_EQ(l.last(), QString(131, QLatin1Char('-')));
}

PROVEXA_INSTANCIA_MOTORES(ImpresionDevolucion);

}  // namespace
}  // namespace provexa::pruebas
