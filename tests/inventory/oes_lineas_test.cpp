// The lines of an other entry or exit: the product checks of entries and exits (unknown,
// repeated, no existence, a product never stocked, a product without its unit), the amount of
// a line, and Delete on a stored line and on a line the document does not hold yet.

#include <QString>
#include <utility>
#include <vector>

#include "base_oes.h"
#include "inventory/movements/textos_oes.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LineasOESPrueba : public PruebaOES {};

TEST_P(LineasOESPrueba, ProductosAceptadosYRechazados)
{
    // A1: 10 in warehouse 1; B2: 0 (in and out again); C3: -3 (more out than in).
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"), 1, 901);
    ExistenciaOES(QStringLiteral("B2"), QStringLiteral("5"), 1, 902);
    ExistenciaOES(QStringLiteral("C3"), QStringLiteral("2"), 1, 903);
    Documento(904, QDate(2026, 2, 2), "S", 1, 1, {{QStringLiteral("B2"), "5", "2", "10"}, {QStringLiteral("C3"), "5", "2", "10"}});
    ASSERT_EQ(Procesa(904, "S"), ResultadoStock::Procesado);
    // D4 never moved in this company; another company holds it in its warehouse 1.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                           "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('D4', 'D4', 1, 2101, 1, 1, 1, 1)"));
    Documento(905, QDate(2026, 2, 1), "E", 1, 1, {{QStringLiteral("D4"), "5", "2", "10"}}, 2);
    ASSERT_EQ(Procesa(905, "E", {}, 2), ResultadoStock::Procesado);
    struct Caso {
        const char* nombre;
        bool entrada;
        int tipo;  // entry 1 updates the cost, entry 2 does not
        const char* codigo;
        std::optional<Respuesta> respuesta;  // the question of an entry without stock
        bool aceptado;
        QString mensaje;
        QString costo;  // the cost cell when accepted
    };
    const std::vector<Caso> casos{
        {"desconocido", false, 1, "Z9", {}, false, oes::textos::kProductoNoExiste, {}},
        {"salida sin renglón de saldo", false, 1, "D4", {}, false, oes::textos::kSinExistencia, {}},
        {"salida con existencia 0", false, 1, "B2", {}, false, oes::textos::kSinExistencia, {}},
        {"salida con existencia negativa", false, 1, "C3", {}, true, {}, QStringLiteral("2")},
        {"salida con existencia", false, 1, "A1", {}, true, {}, QStringLiteral("2")},
        {"entrada nueva con costo actualizable", true, 1, "D4", {}, true, {}, QStringLiteral("0")},
        {"entrada nueva, sí", true, 2, "D4", Respuesta::Si, true, oes::textos::kEntradaSinMovimientos, QStringLiteral("0")},
        {"entrada nueva, no", true, 2, "D4", Respuesta::No, false, oes::textos::kEntradaSinMovimientos, {}},
    };
    for (const Caso& c : casos) {
        auto d = AbreOES();
        EncabezadoOES(*d, c.entrada, c.tipo, 1, 1);
        dialogos.Limpia();
        if (c.respuesta) dialogos.respuestas = {*c.respuesta};
        d->datos.PonCursor(0, oes::col::kProducto);
        EXPECT_EQ(d->datos.EscribeEnCelda(QString::fromLatin1(c.codigo)), c.aceptado) << c.nombre;
        EXPECT_EQ(dialogos.Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje}) << c.nombre;
        EXPECT_EQ(d->datos.Celda(0, oes::col::kProducto), c.aceptado ? QString::fromLatin1(c.codigo) : QString())
            << c.nombre;
        if (c.aceptado) {
            EXPECT_EQ(d->datos.Celda(0, oes::col::kCosto), c.costo) << c.nombre;
            EXPECT_EQ(d->datos.Celda(0, oes::col::kUnidad), QStringLiteral("PIEZA")) << c.nombre;
            EXPECT_EQ(d->datos.Celda(0, oes::col::kIva), QStringLiteral("0")) << c.nombre;
        }
    }
}

TEST_P(LineasOESPrueba, EntradaDeProductoSinUnidadSeRechaza)
{
    auto d = AbreOES();
    EncabezadoOES(*d, true, 1, 1, 1);
    // The unit row goes away for the while of a transaction whose reference checks wait.
    ASSERT_TRUE(con->BeginTrans());
    Ejecuta(EsPostgres() ? QStringLiteral("SET CONSTRAINTS ALL DEFERRED") : QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    Ejecuta(QStringLiteral("DELETE FROM GEN_Unidad WHERE UNI_Clave = 1"));
    dialogos.Limpia();
    d->datos.PonCursor(0, oes::col::kProducto);
    EXPECT_FALSE(d->datos.EscribeEnCelda(QStringLiteral("A1")));
    EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kProductoNoExiste});
    con->RollbackTrans();
}

TEST_P(LineasOESPrueba, ProductoRepetidoSeVacia)
{
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    auto d = AbreOES();
    EncabezadoOES(*d, false, 1, 1, 1);
    ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("1")));
    dialogos.Limpia();
    d->datos.PonCursor(1, oes::col::kProducto);
    EXPECT_FALSE(d->datos.EscribeEnCelda(QStringLiteral("a1")));
    EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kProductoRepetido});
    EXPECT_EQ(d->datos.Celda(1, oes::col::kProducto), QString());
    EXPECT_EQ(d->datos.Celda(0, oes::col::kProducto), QStringLiteral("A1"));
}

TEST_P(LineasOESPrueba, ProductoRepetidoEnUnaLineaConProductoLaConserva)
{
    // A repeated code typed over a line that holds a product: the line keeps it, and the lines
    // after it are still saved.
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"), 1, 900);
    ExistenciaOES(QStringLiteral("B2"), QStringLiteral("10"), 1, 901);
    ExistenciaOES(QStringLiteral("C3"), QStringLiteral("10"), 1, 902);
    auto d = AbreOES();
    EncabezadoOES(*d, false, 1, 1, 1);
    ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("1")));
    ASSERT_TRUE(LineaOES(*d, 1, QStringLiteral("B2"), QStringLiteral("2")));
    ASSERT_TRUE(LineaOES(*d, 2, QStringLiteral("C3"), QStringLiteral("3")));
    dialogos.Limpia();
    d->datos.PonCursor(1, oes::col::kProducto);
    EXPECT_FALSE(d->datos.EscribeEnCelda(QStringLiteral("a1")));
    EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kProductoRepetido});
    EXPECT_EQ(d->datos.Celda(1, oes::col::kProducto), QStringLiteral("B2"));
    EXPECT_EQ(d->lineas.CuentaRenglones(), 3);
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(LineasOES(d->EncabezadoDocumento().folio),
              (QStringList{"0|A1|1|2|2", "1|B2|2|2|4", "2|C3|3|2|6"}));
}

TEST_P(LineasOESPrueba, ImporteDeLaLineaADosDecimales)
{
    auto d = AbreOES();
    EncabezadoOES(*d, true, 1, 1, 1);
    ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("2.5"), QStringLiteral("3.3333")));
    EXPECT_EQ(d->datos.Celda(0, oes::col::kImporte), QStringLiteral("8.33"));
    EXPECT_EQ(d->lineas.TextoTotalImporte(), QStringLiteral("8.33"));
    EXPECT_EQ(d->lineas.TextoTotalCantidad(), QStringLiteral("2.50"));
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(LineasOES(1), QStringList{"0|A1|2.5|3.3333|8.33"});
}

// The window's totals sum the lines exactly; past the money type they are left blank rather
// than shown without the lines that did not fit.
TEST_P(LineasOESPrueba, TotalesExactosOEnBlanco)
{
    struct Caso {
        int lineas;
        QString cantidad, importe;
    };
    const std::vector<Caso> casos{{9, QStringLiteral("900,000,000,000,000.00"), QStringLiteral("899,999,999,999,999.91")},
                                  {10, QString(), QString()}};
    for (const Caso& c : casos) {
        auto d = AbreOES();
        if (d->datos.Renglones() < c.lineas) d->datos.PonRenglones(c.lineas);
        for (int f = 0; f < c.lineas; ++f) {
            d->datos.PonCelda(f, oes::col::kCantidad, QStringLiteral("99,999,999,999,999.9999"));
            d->datos.PonCelda(f, oes::col::kImporte, QStringLiteral("99,999,999,999,999.99"));
        }
        EXPECT_EQ(d->lineas.TextoTotalCantidad(), c.cantidad) << c.lineas;
        EXPECT_EQ(d->lineas.TextoTotalImporte(), c.importe) << c.lineas;
        EXPECT_EQ(d->lineas.TotalImporte().has_value(), !c.importe.isEmpty()) << c.lineas;
    }
}

// A line whose amount does not fit its column is refused where typed, naming the line, and again
// at save (a grid filled otherwise): nothing is written, on either engine.
TEST_P(LineasOESPrueba, ImporteQueNoCabeSeRechaza)
{
    const QString mensaje = stock::kImporteRenglonExcedeStock.arg(2);
    auto d = AbreOES();
    EncabezadoOES(*d, true, 1, 1, 1);
    ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("2")));
    dialogos.Limpia();
    LineaOES(*d, 1, QStringLiteral("B2"), QStringLiteral("50000000000000"), QStringLiteral("2"));
    EXPECT_TRUE(dialogos.Textos().contains(mensaje)) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(d->datos.Celda(1, oes::col::kImporte), QStringLiteral("100,000,000,000,000.00"));

    d->datos.PonCelda(1, oes::col::kProducto, QStringLiteral("B2"));
    d->datos.PonCelda(1, oes::col::kCantidad, QStringLiteral("50000000000000"));
    d->datos.PonCelda(1, oes::col::kCosto, QStringLiteral("2"));
    d->datos.PonCelda(1, oes::col::kImporte, QStringLiteral("100,000,000,000,000.00"));
    const QStringList antes = CuerposOES();
    dialogos.Limpia();
    EXPECT_FALSE(d->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{mensaje});
    EXPECT_EQ(CuerposOES(), antes);
}

TEST_P(LineasOESPrueba, CantidadOCostoQueNoCabeSeAvisa)
{
    // A quantity or cost past its column on its own is refused with the line's message, not
    // without a word; so is one past the money type, which a plain reading takes for 0.
    const QString mensaje = stock::kImporteRenglonExcedeStock.arg(1);
    const std::pair<const char*, const char*> casos[] = {{"100000000000000", nullptr},
                                                         {"1", "100000000000000"},
                                                         {"1000000000000000", nullptr},
                                                         {"1", "1000000000000000"}};
    for (const auto& [cantidad, costo] : casos) {
        SCOPED_TRACE(cantidad);
        auto d = AbreOES();
        EncabezadoOES(*d, true, 1, 1, 1);
        dialogos.Limpia();
        LineaOES(*d, 0, QStringLiteral("A1"), QString::fromLatin1(cantidad), costo ? QString::fromLatin1(costo) : QString());
        EXPECT_EQ(dialogos.Cuenta(mensaje), 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(d->datos.Celda(0, costo ? oes::col::kCosto : oes::col::kCantidad),
                  QString::fromLatin1(costo ? costo : cantidad));
    }
}

TEST_P(LineasOESPrueba, SuprimirPreguntaSoloPorLineasGuardadas)
{
    auto d = AbreOES();
    EncabezadoOES(*d, true, 1, 1, 1);
    ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_TRUE(LineaOES(*d, 1, QStringLiteral("B2"), QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_TRUE(d->Guardar());
    d->Modificado(oes::CampoOES::Folio, 1);
    ASSERT_EQ(d->lineas.Renglones(), 2);
    namespace tecla = catalogos::tecla;
    // No keeps the stored line.
    dialogos.respuestas = {Respuesta::No};
    d->datos.PonCursor(0, oes::col::kProducto);
    d->datos.Tecla(tecla::kSuprimir);
    EXPECT_EQ(dialogos.Cuenta(oes::textos::kEliminarRenglon), 1);
    EXPECT_EQ(d->lineas.CuentaRenglones(), 2);
    EXPECT_FALSE(d->estado.documentoModificado);
    // Yes takes it out; the next line moves up.
    dialogos.respuestas = {Respuesta::Si};
    d->datos.Tecla(tecla::kSuprimir);
    EXPECT_EQ(d->datos.Celda(0, oes::col::kProducto), QStringLiteral("B2"));
    EXPECT_EQ(d->lineas.Renglones(), 1);
    EXPECT_TRUE(d->estado.documentoModificado);
    // A line typed and not held by the document goes without a question.
    d->datos.PonCursor(1, oes::col::kProducto);
    ASSERT_TRUE(d->datos.EscribeEnCelda(QStringLiteral("C3")));
    dialogos.Limpia();
    d->datos.PonCursor(1, oes::col::kProducto);
    d->datos.Tecla(tecla::kSuprimir);
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    EXPECT_EQ(d->lineas.CuentaRenglones(), 1);
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(LineasOES(1), QStringList{"0|B2|1|2|2"});
}

PROVEXA_INSTANCIA_MOTORES(LineasOESPrueba);

}  // namespace
