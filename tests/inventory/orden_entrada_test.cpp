// A purchase order brought into a receipt: the refusals in the order the user meets them, the
// pending quantity of each line, and the process-date rule of the stock forms.

#include "core/clave_supervisor.h"
#include "inventory/base_orden_entrada.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

class OrdenEntradaPrueba : public PruebaOrdenEntrada {};

TEST_P(OrdenEntradaPrueba, RechazosEnSuOrden)
{
    const std::vector<LineaOrdenPrueba> linea{{1, "A1", "10"}};
    Orden(901, linea, -1, "C");  // direct charge comes before the status
    Orden(902, linea, 1, "C");
    Orden(903, linea, 5, "T");   // fully received comes before direct delivery
    Orden(904, linea, 5, "");
    Orden(905, {}, 1, "");
    Orden(906, linea, 1, "P");
    struct Caso {
        int orden;
        RechazoOrden rechazo;
        const char* titulo;
    };
    for (const Caso& c : {Caso{900, RechazoOrden::NoExiste, "ERROR"}, Caso{901, RechazoOrden::CargoDirecto, "ERROR"},
                          Caso{902, RechazoOrden::Cancelada, "CANCELADA"}, Caso{903, RechazoOrden::Surtida, "SURTIDA"},
                          Caso{904, RechazoOrden::EntregaDirecta, "ENTREGA DIRECTA"},
                          Caso{905, RechazoOrden::SinLineas, nullptr}, Caso{906, RechazoOrden::Ninguno, nullptr}}) {
        const std::optional<OrdenEntrada> o = LeeOrdenEntrada(con, c.orden);
        ASSERT_TRUE(o);
        EXPECT_EQ(int(o->rechazo), int(c.rechazo)) << c.orden;
        dialogos.Limpia();
        AvisaRechazoOrden(o->rechazo, QString::number(c.orden));
        ASSERT_EQ(dialogos.mostrados.size(), c.titulo ? 1u : 0u) << c.orden;
        if (c.titulo) { EXPECT_EQ(dialogos.mostrados[0].titulo, QString::fromLatin1(c.titulo)) << c.orden; }
    }
    dialogos.Limpia();
    AvisaRechazoOrden(RechazoOrden::NoExiste, QStringLiteral("900"));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La Orden de Compra 900, NO EXISTE, Verifique....")), 1);
}

TEST_P(OrdenEntradaPrueba, PendienteDeCadaLineaConImporte)
{
    Orden(700, {{1, "A1", "10", "100", "0", "0", "2"},   // 2 cancelled, nothing received: 8
                {2, "B2", "10", "50", "6", "4"},         // 6 received earlier: 4
                {3, "C3", "5", "10", "0", "0", "0", "0"},  // no amount: not copied
                {4, "C3", "3", "10", "3", "0"}});        // received in full: 0
    const std::optional<OrdenEntrada> o = LeeOrdenEntrada(con, 700);
    ASSERT_TRUE(o);
    ASSERT_EQ(o->renglones.size(), 3u);
    EXPECT_EQ(o->almacen, 1);
    EXPECT_EQ(o->proveedor, kNacional);
    EXPECT_EQ(o->nombreProveedor.value_or(QString()), QStringLiteral("ACEROS DEL NORTE"));
    EXPECT_EQ(o->renglonesOrden, (std::vector<int32_t>{1, 2, 4}));
    const auto celdas = [&](size_t i) {
        const RenglonEntrada& r = o->renglones[i];
        return QStringList{r[col::kAlmacen], r[col::kProducto], r[col::kPendiente], r[col::kRecibido],
                           r[col::kCosto],   r[col::kImporte],  r[col::kPorIva],    r[col::kAcumulado]}
            .join(QLatin1Char('|'));
    };
    EXPECT_EQ(celdas(0), QStringLiteral("1|A1|8|8|100.0000|800.00|16|0"));
    EXPECT_EQ(celdas(1), QStringLiteral("1|B2|4|4|50.0000|200.00|16|6"));
    EXPECT_EQ(celdas(2), QStringLiteral("1|C3|0|0|10.0000|0.00|0|3"));
    EXPECT_EQ(o->pendienteTotal, QuitaComasMoneda(QStringLiteral("12")));

    // Copied into a receipt that held more rows: the rows below keep their cells.
    EntradaCompra e = EntradaNueva(3, QDate(2026, 11, 3));
    e.renglones[5][col::kProducto] = QStringLiteral("Z9");
    CopiaOrden(*o, e);
    EXPECT_EQ(e.lineas, 3);
    EXPECT_EQ(e.campos[campo::kProveedor], QString::number(kNacional));
    EXPECT_EQ(e.renglonesOrden[1], 2);
    EXPECT_EQ(e.renglones[5][col::kProducto], QStringLiteral("Z9"));
}

TEST_P(OrdenEntradaPrueba, ImporteQueNoCabeNoSeCopiaComoCero)
{
    // The second line's pending quantity times its price leaves the column (and the money type):
    // its amount cell is not 0.00 and the row is named, so the form tells it and the save refuses.
    Orden(710, {{1, "B2", "10", "100"}, {2, "A1", "99999999999", "10000", "0", "0", "0", "1000"}});
    const std::optional<OrdenEntrada> o = LeeOrdenEntrada(con, 710);
    ASSERT_TRUE(o);
    ASSERT_EQ(o->renglones.size(), 2u);
    EXPECT_EQ(o->renglones[0][col::kImporte], QStringLiteral("1,000.00"));
    EXPECT_EQ(o->renglones[1][col::kImporte], QString());
    EXPECT_EQ(o->renglonExcedido, 2);
    EntradaCompra e = EntradaNueva(3, QDate(2026, 11, 3));
    CopiaOrden(*o, e);
    EXPECT_EQ(ImporteFueraDeColumnaEntrada(e), 2);
}

TEST_P(OrdenEntradaPrueba, ReglaDeFechaDeProceso)
{
    const QDate hoy(2026, 12, 14);
    gFechaProceso = QDate(2026, 12, 10);
    bool pidio = false;
    QDate nueva;
    InstalaDialogosSupervisor({}, [&] {
        pidio = true;
        gFechaProceso = nueva;
    });
    struct Caso {
        QDate fecha;
        bool procesado;
        Respuesta respuesta;
        QDate movida;  // the process date after the dialog
        QDate esperada;
        bool pregunta;
    };
    const QDate antes(2026, 12, 5);
    for (const Caso& c : {
             Caso{antes, false, Respuesta::Si, QDate(2026, 12, 1), antes, true},    // moved back: stays
             Caso{antes, false, Respuesta::Si, QDate(2026, 12, 10), hoy, true},     // not moved: today
             Caso{antes, false, Respuesta::No, QDate(), hoy, true},
             Caso{antes, true, Respuesta::Si, QDate(), antes, false},              // processed: no question
             Caso{QDate(2026, 12, 20), false, Respuesta::Si, QDate(), hoy, false},  // after today
             Caso{QDate(2026, 12, 12), false, Respuesta::Si, QDate(), QDate(2026, 12, 12), false},
         }) {
        gFechaProceso = QDate(2026, 12, 10);
        nueva = c.movida;
        pidio = false;
        dialogos.Limpia();
        dialogos.respuestas = {c.respuesta};
        EXPECT_EQ(ReglaFechaProceso(c.fecha, c.procesado, hoy), c.esperada) << c.fecha.toString().toStdString();
        EXPECT_EQ(dialogos.Cuenta(entradas::textos::kFechaMinimaProceso), c.pregunta ? 1 : 0);
        EXPECT_EQ(pidio, c.pregunta && c.respuesta == Respuesta::Si);
        dialogos.respuestas.clear();
    }
    InstalaDialogosSupervisor({}, {});
}

PROVEXA_INSTANCIA_MOTORES(OrdenEntradaPrueba);

}  // namespace
}  // namespace provexa::pruebas
