// The requisition as a value on both engines: what the window shows is the value its save
// writes, a stored one reads back as the same value, and a value made elsewhere than the window
// (a loader, another window) is refused at its save with the window's own message, writing
// nothing, wherever the window would refuse it.

#include "inventory/base_guardado_rq.h"
#include "inventory/documento_stock/lineas_stock.h"
#include "inventory/requisitions/requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

// Carries a requisition value through the save on each engine. One test types a requisition, saves
// it, looks its folio up and compares what is read back with what was shown; the other changes
// copies of a shown value and hands them to the write directly, past the window's own checks. Both
// start from DocumentoEnPantalla, and Escribe works on the controller's Documento, so Abre and
// NuevaRq have to come first.
class DocumentoRq : public PruebaGuardadoRq {
protected:
    bool Escribe(const DocumentoRequisicion& d)
    {
        // The cases share one Documento, so it is restored before each write; otherwise something
        // an earlier case left in it could reach the next.
        ctl->Documento.Restaura();
        return EscribeRequisicion(con, ctl->Documento, d, {}, true, QStringLiteral("REQUISICIONES"));
    }
};

TEST_P(DocumentoRq, LoGuardadoSeLeeComoElMismoValor)
{
    Abre();
    NuevaRq({{"A1", "2", "2", "4"}, {"B2", "1.5", "2", "3"}});
    // Taken before the save, so the later comparison is with what was on screen and not with
    // something reloaded.
    const DocumentoRequisicion mostrado = ctl->DocumentoEnPantalla(ContextoSesion().contable);
    ASSERT_TRUE(Guarda());
    ctl->BuscaFolio(mostrado.folio);
    const DocumentoRequisicion leido = RequisicionDeMotor(ctl->Documento, false);
    EXPECT_EQ(leido.folio, mostrado.folio);
    // The date and keys are held against literals, so a value wrong both on screen and in the
    // tables still fails.
    EXPECT_EQ(leido.fecha, QDate(2026, 11, 5));
    EXPECT_EQ(leido.empresa, 1);
    EXPECT_EQ(leido.direccion, 12);
    EXPECT_EQ(leido.departamento, 3);
    EXPECT_EQ(leido.cuentaMayor, 5101);
    ASSERT_EQ(leido.lineas.size(), 2u);
    EXPECT_EQ(leido.lineas[1].codigo, QStringLiteral("B2"));
    EXPECT_EQ(leido.lineas[1].cantidad, TextoAMoneda(QStringLiteral("1.5")));
    EXPECT_EQ(leido.lineas[1].importe, TextoAMoneda(QStringLiteral("3")));
    EXPECT_EQ(ctl->DocumentoEnPantalla(ContextoSesion().contable).lineas[1].cantidad, leido.lineas[1].cantidad);
}

TEST_P(DocumentoRq, UnValorQueLaVentanaRehusariaNoSeGuarda)
{
    const Moneda maximo = TextoAMoneda(QStringLiteral("99999999999999"));
    struct Caso {
        const char* nombre;
        std::function<void(DocumentoRequisicion&)> cambia;
        // Searched for inside each message shown, so a fragment such as "fecha" is enough. Line
        // numbers in messages start at 1: lineas[1] is "renglón 2".
        QString mensaje;
    };
    const Caso casos[] = {
        {"cantidad negativa", [](DocumentoRequisicion& d) { d.lineas[1].cantidad = TextoAMoneda(QStringLiteral("-3")); },
         QStringLiteral("La cantidad del renglón 2 no puede ser negativa.")},
        {"costo negativo", [](DocumentoRequisicion& d) { d.lineas[0].costo = TextoAMoneda(QStringLiteral("-1")); },
         QStringLiteral("El costo del renglón 1 no puede ser negativo.")},
        {"cantidad con letras", [](DocumentoRequisicion& d) { d.lineas[0].cantidadTecleada = QStringLiteral("abc"); },
         QStringLiteral("La cantidad del renglón 1 debe ser un número: «abc» no lo es.")},
        {"fecha fuera de los años", [](DocumentoRequisicion& d) { d.fecha = QDate(9999, 12, 31); }, QStringLiteral("fecha")},
        {"importe que no cabe",
         [&](DocumentoRequisicion& d) {
             d.lineas[1].cantidad = TextoAMoneda(QStringLiteral("2"));
             // 2 times 99,999,999,999,999 is 199,999,999,999,998, too large for a line's amount
             // although the cost and the quantity raise no complaint of their own.
             d.lineas[1].costo = maximo;
         },
         stock::kImporteRenglonExcedeStock.arg(2)},
        {"importe tecleado que no cabe", [](DocumentoRequisicion& d) { d.lineas[0].importeFueraDeColumna = true; },
         stock::kImporteRenglonExcedeStock.arg(1)},
        {"producto repetido", [](DocumentoRequisicion& d) { d.lineas[1].codigo = d.lineas[0].codigo; },
         requisiciones::textos::kProductoRepetidoRq},
        {"producto repetido en otra caja", [](DocumentoRequisicion& d) { d.lineas[1].codigo = QStringLiteral(" a1 "); },
         requisiciones::textos::kProductoRepetidoRq},
    };
    Abre();
    NuevaRq({{"A1", "2", "2", "4"}, {"B2", "1", "2", "2"}});
    const DocumentoRequisicion bueno = ctl->DocumentoEnPantalla(ContextoSesion().contable);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from a fresh copy, so the single change it makes is the reason for the
        // refusal.
        DocumentoRequisicion d = bueno;
        c.cambia(d);
        // The rule is asked first and stops the test if it accepts the value, since the write
        // below would then really store it.
        ASSERT_TRUE(RechazoRequisicion(d));
        dialogos.Limpia();
        EXPECT_FALSE(Escribe(d));
        const QStringList vistos = dialogos.Textos();
        EXPECT_TRUE(std::any_of(vistos.begin(), vistos.end(), [&](const QString& t) { return t.contains(c.mensaje); }))
            << vistos.join(QLatin1Char('|')).toStdString();
        // Neither a header nor a detail row may remain after a refusal.
        EXPECT_TRUE(Cabeceras().isEmpty());
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleRequisicion")).toInt(), 0);
    }
    // The unchanged value passes after all eight refusals, which shows that the changes caused
    // them and that a refused write does not block the next one.
    EXPECT_FALSE(RechazoRequisicion(bueno));
    EXPECT_TRUE(Escribe(bueno));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleRequisicion")).toInt(), 2);
}

PROVEXA_INSTANCIA_MOTORES(DocumentoRq);

}  // namespace
}  // namespace provexa::pruebas
