// The entry rules of the product window's fields: each key check found, missing and zero with
// its message, the level boxes and their cascade, product or service, the stock limits, the
// save's own checks, and the account boxes on a test accounting database (also in the window).

#include <QApplication>
#include <QDir>

#include "accountinglink/contexto_sesion.h"
#include "../budget/base_contable.h"
#include "base_productos.h"
#include "catalogs/forms/frm_producto.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

namespace provexa::pruebas {
namespace {

using C = ClaveProducto;

// Adds nothing to its base; it exists so the product rule tests run under a suite name of their
// own.
class ReglasProducto : public PruebaProductos {};

// One row, one field: the raw value goes into a fresh set of fields, RevisaClaveProducto runs on
// it, and the message, the key left behind and the description are compared exactly. No state
// passes from one row's fields to the next.
TEST_P(ReglasProducto, CadaClaveEncontradaFaltanteOCero)
{
    struct Caso {
        C campo;
        const char* valor;
        const char* mensaje;  // "" accepted
        const char* queda;    // the key after the check
        const char* descripcion;
    };
    // Similar fields differ here, so copying one row's expectation to another is a mistake. A
    // purchase unit of 0 ends empty but a sale unit of 0 stays "0"; the first tax refuses 0 while
    // the second accepts it and empties the box; a supplier of 0 is accepted and kept. The
    // messages also differ in punctuation, and the comparison is exact.
    const Caso casos[] = {
        {C::Tipo, "0", "El GENERO de producto es un dato requerido. (o quite la señal) Favor de verificar su captura...", "0", ""},
        {C::Tipo, "9", "No existe el GENERO de producto registrado con la clave 9. Favor de verificar su captura...", "9", ""},
        {C::Tipo, "1", "", "1", "CONSUMIBLE"},
        {C::Nivel1, "0", "El campo LINEA es un dato requerido. Favor de verificar su captura...", "0", ""},
        {C::Nivel1, "7", "No existe LINEA con la clave 7. Favor de verificar su captura...", "", ""},
        {C::Nivel1, "1", "", "1", "LINEA 1"},
        {C::Nivel2, "5", "No existe PARTIDA con la clave 5. Favor de verificar su captura...", "5", ""},
        {C::Nivel2, "2101", "", "2101", "MATERIALES"},
        {C::Nivel3, "0", "El campo GRUPO es un dato requerido. Favor de verificar su captura...", "0", ""},
        {C::Nivel3, "1", "", "1", "SubSubLINEA 1"},
        {C::UnidadCompra, "0", "La unidad de compra es dato requerido, favor de verificar su captura", "", ""},
        {C::UnidadCompra, "9", "No existe la Unidad de inventario registrada con la clave 9. Favor de verificar su captura...", "", ""},
        {C::UnidadCompra, "A", "", "A", ""},  // a letter first is not looked up
        {C::UnidadCompra, "2", "", "2", "CAJA"},
        {C::UnidadVenta, "0", "La unidad de venta es dato requerido. favor de verificar su captura...", "0", ""},
        {C::UnidadVenta, "9", "No existe la Unidad de inventario registrada con la clave 9. Favor de verificar su captura...", "9", ""},
        {C::Impuesto1, "0", "El tipo de impuesto es dato requerido. Favor de verificar su captura...", "0", ""},
        {C::Impuesto1, "5", "No existe el Tipo de Impuesto registrado con la clave 5. Favor de verificar su captura...", "", ""},
        {C::Impuesto1, "1", "", "1", "IVA 16"},
        {C::Impuesto2, "0", "", "", ""},
        {C::Moneda, "", "El Tipo de moneda es un dato requerido. Favor de verificar su captura...", "", ""},
        {C::Moneda, "4", "No existe el Tipo de Moneda registrado con la clave 4. Favor de verificar su captura...", "", ""},
        {C::Moneda, "1", "", "1", "PESOS"},
        {C::Agrupador, "", "", "", ""},
        {C::Agrupador, "0", "", "0", ""},
        {C::Agrupador, "8", "No existe el Agrupador de Productos registrado con la clave 8. Favor de verificar su captura...", "", ""},
        {C::Agrupador, "1", "", "1", "OFICINA"},
        {C::Proveedor, "0", "", "0", ""},
        {C::Proveedor, "77", "No existe el PROVEEDOR registrado con la clave 77. Favor de verificar su captura...", "77", ""},
        {C::Proveedor, "2", "", "2", "PAPELERA DEL NORTE"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(int(k.campo)) + " " + k.valor);
        CamposProducto c;
        // The type and the first three levels are ticked so that their checks really run; an
        // unticked key is accepted as it stands, as the next test shows.
        c.UsaTipo = true;
        c.UsaNivel = {true, true, true, false};
        c.Nivel = {QStringLiteral("1"), QStringLiteral("1"), QString(), QString()};
        QString* campo = nullptr;
        QString* descripcion = nullptr;
        // Maps the row's field to the key and the description it fills. Both pointers start null
        // and are written through right after the switch, so a row for a new ClaveProducto value
        // needs its case here first.
        switch (k.campo) {
        case C::Tipo: campo = &c.Tipo; descripcion = &c.TipoDescripcion; break;
        case C::Nivel1: campo = &c.Nivel[0]; descripcion = &c.NivelDescripcion[0]; break;
        case C::Nivel2: campo = &c.Nivel[1]; descripcion = &c.NivelDescripcion[1]; break;
        case C::Nivel3: campo = &c.Nivel[2]; descripcion = &c.NivelDescripcion[2]; break;
        case C::Nivel4: campo = &c.Nivel[3]; descripcion = &c.NivelDescripcion[3]; break;
        case C::UnidadCompra: campo = &c.UnidadCompra; descripcion = &c.UnidadCompraDescripcion; break;
        case C::UnidadVenta: campo = &c.UnidadVenta; descripcion = &c.UnidadVentaDescripcion; break;
        case C::Impuesto1: campo = &c.Impuesto[0]; descripcion = &c.ImpuestoDescripcion[0]; break;
        case C::Impuesto2: campo = &c.Impuesto[1]; descripcion = &c.ImpuestoDescripcion[1]; break;
        case C::Moneda: campo = &c.Moneda; descripcion = &c.MonedaDescripcion; break;
        case C::Agrupador: campo = &c.Agrupador; descripcion = &c.AgrupadorDescripcion; break;
        case C::Proveedor: campo = &c.Proveedor; descripcion = &c.ProveedorNombre; break;
        }
        *campo = QString::fromLatin1(k.valor);
        // The check works on the fields in place: it may rewrite the key and fill the description,
        // and it returns something only when it refuses. An empty result is compared as a null
        // QString, which Qt treats as equal to the "" of the accepted rows.
        const auto r = RevisaClaveProducto(con, k.campo, c);
        EXPECT_EQ(r ? r->mensaje : QString(), QString::fromUtf8(k.mensaje));
        EXPECT_EQ(*campo, QString::fromLatin1(k.queda));
        EXPECT_EQ(*descripcion, QString::fromLatin1(k.descripcion));
    }
    EXPECT_TRUE(dialogos->mostrados.empty());  // the window shows the messages
}

// Two ways for a key to be left unchecked: the type and level 3 are never ticked here, and the
// units have their boxes disabled. The key 99 is in all four, and none may give a message.
TEST_P(ReglasProducto, UnaClaveDesmarcadaODeshabilitadaSeAcepta)
{
    CamposProducto c;
    c.Tipo = QStringLiteral("99");
    c.Nivel[2] = QStringLiteral("99");
    c.habilitado.UnidadCompra = c.habilitado.UnidadVenta = false;
    c.UnidadCompra = c.UnidadVenta = QStringLiteral("99");
    for (C campo : {C::Tipo, C::Nivel3, C::UnidadCompra, C::UnidadVenta})
        EXPECT_FALSE(RevisaClaveProducto(con, campo, c)) << int(campo);
}

// Each level as "ticked key enabled box-enabled", e.g. "x1e+".
QString Niveles(const CamposProducto& c)
{
    QStringList r;
    // An empty key prints nothing, so "xe+" is a ticked, enabled level still without a key, and
    // "-d." is an unticked one whose key box and tick box are both disabled. The four-argument
    // arg() substitutes in one pass, so a key's text is not taken for a placeholder.
    for (size_t i = 0; i < 4; ++i)
        r << QStringLiteral("%1%2%3%4")
                 .arg(c.UsaNivel[i] ? QStringLiteral("x") : QStringLiteral("-"), c.Nivel[i],
                      c.habilitado.Nivel[i] ? QStringLiteral("e") : QStringLiteral("d"),
                      c.habilitado.CajaNivel[i] ? QStringLiteral("+") : QStringLiteral("."));
    return r.join(QLatin1Char(' '));
}

TEST_P(ReglasProducto, LasCajasDeNivelYSuCascada)
{
    // The fourth level is in use while the table runs; the part after the table turns it off to
    // show the opposite case.
    Parametros().EMP_SSSlinea = true;
    // Four ticked, filled and enabled levels, returned by value so that each case changes its own
    // copy.
    auto lleno = [] {
        CamposProducto c;
        c.UsaNivel = {true, true, true, true};
        c.Nivel = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
        c.NivelDescripcion = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        c.habilitado.Nivel = {true, true, true, true};
        c.habilitado.CajaNivel = {true, true, true, true};
        return c;
    };
    struct Caso {
        const char* nombre;
        bool vacio;  // starting from nothing ticked
        int nivel;
        bool marca;
        const char* esperado;
        const char* mensaje;
        FocoProducto foco;
    };
    // Unticking a level empties and disables it and everything below, and the lower levels lose
    // their tick boxes too, while its own stays enabled so it can be ticked again. Unticking 3
    // therefore leaves 1 and 2 as "x1e+", gives "-d+" for 3 and "-d." for 4. Ticking 2 with no
    // line is refused, leaves the fields unchanged and sends the focus to the line.
    const Caso casos[] = {
        {"desmarcar 1", false, 1, false, "-d+ -d. -d. -d.", "", FocoProducto::Ninguno},
        {"desmarcar 3", false, 3, false, "x1e+ x1e+ -d+ -d.", "", FocoProducto::Ninguno},
        {"marcar 2 sin línea", true, 2, true, "-d+ -d+ -d+ -d+",
         "Es necesario tener capturado el campo LINEA  para poder seleccionar un registro de PARTIDA. Favor de "
         "verificar su captura...",
         FocoProducto::Nivel1},
        {"marcar 1", true, 1, true, "xe+ -d+ -d+ -d+", "", FocoProducto::Nivel1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        CamposProducto c = lleno();
        // The empty start still has its four tick boxes enabled by hand, so the "+" marks expected
        // in the ticking rows come from here and not from MarcaNivel.
        if (k.vacio) {
            c = CamposProducto{};
            c.habilitado.CajaNivel = {true, true, true, true};
        }
        FocoProducto foco = FocoProducto::Ninguno;
        const auto r = MarcaNivel(c, k.nivel, k.marca, &foco);
        EXPECT_EQ(Niveles(c), QString::fromLatin1(k.esperado));
        EXPECT_EQ(r ? r->mensaje : QString(), QString::fromLatin1(k.mensaje));
        // The focus arrives by two routes: a refusal carries it in its result, an accepted change
        // writes it through the pointer. It starts as Ninguno, which is what the unticking rows
        // must still read.
        EXPECT_EQ(r ? r->foco : foco, k.foco);
    }
    // A level the company does not use is not enabled by its box.
    Parametros().EMP_SSSlinea = false;
    CamposProducto c = lleno();
    // The filled fields start with level 4 enabled, so it is disabled first; otherwise the check
    // below could not tell whether ticking the box had enabled it.
    c.habilitado.Nivel[3] = false;
    MarcaNivel(c, 4, true);
    EXPECT_FALSE(c.habilitado.Nivel[3]);

    // A changed level key empties the levels below it.
    c = lleno();
    // Levels count from 1 but the arrays from 0, so level 2 is index 1. Its own key and
    // description stay; levels 3 and 4 lose theirs, yet remain ticked and enabled, ready for new
    // keys.
    CambiaClaveNivel(c, 2);
    EXPECT_EQ(Niveles(c), QStringLiteral("x1e+ x1e+ xe+ xe+"));
    EXPECT_TRUE(c.NivelDescripcion[2].isEmpty() && c.NivelDescripcion[3].isEmpty());
    EXPECT_EQ(c.NivelDescripcion[1], QStringLiteral("b"));
}

TEST_P(ReglasProducto, ProductoOServicioYLaRestriccionDeLosNiveles)
{
    CamposProducto c;
    c.UnidadCompra = c.UnidadVenta = QStringLiteral("1");
    c.Factor = QStringLiteral("3");
    // False means a service: the units and the factor are emptied as well as disabled, and the
    // costing becomes standard. Switching back to a product further down enables the boxes again
    // and returns the costing to average.
    AplicaProductoServicio(c, false);
    EXPECT_TRUE(c.UnidadCompra.isEmpty() && c.UnidadVenta.isEmpty() && c.Factor.isEmpty());
    EXPECT_FALSE(c.habilitado.UnidadCompra || c.habilitado.Factor || c.habilitado.Ubicacion);
    EXPECT_EQ(c.TipoCosteo, kCosteoEstandar);
    // The copy is completed with only a code, description, tax and currency. Its units are still
    // empty from the switch to service, and the save must accept that because their boxes are
    // disabled.
    EXPECT_FALSE(RevisaGuardadoProducto([&] {
        CamposProducto s = c;
        s.Codigo = s.Descripcion = s.Impuesto[0] = s.Moneda = QStringLiteral("1");
        return s;
    }()));  // a service needs no units
    AplicaProductoServicio(c, true);
    EXPECT_TRUE(c.habilitado.UnidadCompra && c.habilitado.Factor && c.habilitado.Ubicacion);
    EXPECT_EQ(c.TipoCosteo, kCosteoPromedio);

    c.Nivel = {QStringLiteral("1"), QStringLiteral("2101"), QStringLiteral("3"), QString()};
    EXPECT_EQ(RestriccionNivel(c, 3), QStringLiteral("SSL_CLAVE <> 0 AND SLI_CLAVE = 2101 AND LIN_CLAVE = 1"));
    c.Nivel[0] = QStringLiteral("1 OR 1=1");  // whatever was typed, only its number is written
    EXPECT_EQ(RestriccionNivel(c, 2), QStringLiteral("SLI_CLAVE <> 0 AND LIN_CLAVE = 1"));
}

TEST_P(ReglasProducto, LimitesDeExistenciaYRevisionDelGuardado)
{
    // The index says which box was just left: 0 maximum, 1 reorder point, 2 minimum. Each of the
    // last two is compared only with the limit before it.
    struct Caso {
        const char *maximo, *reorden, *minimo;
        int indice;
        const char* mensaje;
    };
    // With 5/10/0 the reorder point 10 exceeds the maximum 5 and is refused; with 10/5/6 the
    // minimum 6 exceeds the reorder point 5. The last row passes although its limits are out of
    // order, because the box being checked is the maximum.
    const Caso casos[] = {
        {"10", "5", "2", 1, ""},
        {"10", "10", "10", 2, ""},  // equal limits are accepted
        {"5", "10", "0", 1, "El PUNTO DE REORDEN no puede ser mayor que el MAXIMO, Verifique..."},
        {"10", "5", "6", 2, "El MINIMO no puede ser mayor que el PUNTO DE REORDEN, Verifique..."},
        {"1", "5", "6", 0, ""},  // the maximum itself is not compared
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.maximo) + "/" + k.reorden + "/" + k.minimo);
        CamposProducto c;
        c.MaxReoMin = {QString::fromLatin1(k.maximo), QString::fromLatin1(k.reorden), QString::fromLatin1(k.minimo)};
        const auto r = RevisaLimiteProducto(k.indice, c);
        EXPECT_EQ(r ? r->mensaje : QString(), QString::fromLatin1(k.mensaje));
        if (r) {
            // A refused limit is reset to "0" in the fields.
            EXPECT_EQ(c.MaxReoMin[size_t(k.indice)], QStringLiteral("0"));
        }
    }

    // The save's checks, in their order.
    CamposProducto valido;
    valido.Codigo = QStringLiteral("000001");
    valido.Descripcion = QStringLiteral("LAPIZ");
    valido.Impuesto[0] = valido.Moneda = valido.UnidadCompra = valido.UnidadVenta = QStringLiteral("1");
    // An enabled level must have a key to be saved, so enabling the line here is what lets the
    // case that clears it fail.
    valido.habilitado.Nivel[0] = true;
    valido.Nivel[0] = QStringLiteral("1");
    valido.MaxReoMin = {QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("2")};
    EXPECT_FALSE(RevisaGuardadoProducto(valido));
    // Each entry spoils one thing in a copy of the valid product, so the message shows which check
    // stopped the save. A description of blanks counts as empty, enabling the type makes its empty
    // key an error, and the limits fail with 11 over a maximum of 10 and with 6 over a reorder
    // point of 5.
    const std::pair<std::function<void(CamposProducto&)>, const char*> fallas[] = {
        {[](CamposProducto& c) { c.Codigo.clear(); }, "La clave/codigo del producto es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.Descripcion = QStringLiteral("  "); }, "La descripción del producto es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.habilitado.Tipo = true; }, "El tipo de Producto es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.Nivel[0].clear(); }, "El campo LINEA es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.Impuesto[0].clear(); }, "El tipo de impuesto es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.Moneda.clear(); }, "El tipo de moneda es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.UnidadCompra.clear(); }, "La unidad de compra es dato requerido. Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.UnidadVenta.clear(); }, "La unidad de venta es dato requerido, Favor de verificar su captura..."},
        {[](CamposProducto& c) { c.MaxReoMin[1] = QStringLiteral("11"); }, "El PUNTO DE REORDEN no puede ser mayor que el MAXIMO, Verifique..."},
        {[](CamposProducto& c) { c.MaxReoMin[2] = QStringLiteral("6"); }, "El MINIMO no puede ser mayor que el PUNTO DE REORDEN, Verifique..."},
    };
    for (const auto& [cambia, mensaje] : fallas) {
        CamposProducto c = valido;
        cambia(c);
        const auto r = RevisaGuardadoProducto(c);
        // Read as UTF-8 because the description's message has an accented letter, which fromLatin1
        // would turn into two wrong characters.
        EXPECT_EQ(r ? r->mensaje : QString(), QString::fromUtf8(mensaje));
    }
}

PROVEXA_INSTANCIA_MOTORES(ReglasProducto);

// The account boxes over the accounting fixture (masks 4, 2, 3).
class CuentaProducto : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
    }
};

TEST_P(CuentaProducto, CadaCajaSeRellenaYSeVerificaContraElCatalogoDeCuentas)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // The boxes before, the index of the box just left, the boxes after, then the name, message
    // and focus expected. A focus of -1 means it is not moved.
    struct Caso {
        std::vector<const char*> cajas;
        int caja;
        std::vector<const char*> quedan;
        const char* nombre;
        const char* mensaje;
        int foco;
    };
    // Boxes are padded with zeros to their level's width: "1" becomes "01" in the second and "001"
    // in the third. An unknown account met at the third box empties all three, but at the first
    // box 9999 stays and only the later ones are emptied. Under 2101 the third box is emptied with
    // no message and the focus goes back to the second.
    const Caso casos[] = {
        {{"5101", "1", ""}, 1, {"5101", "01", ""}, "MATERIALES DE OFICINA", "", -1},
        {{"5101", "01", "1"}, 2, {"5101", "01", "001"}, "PAPELERIA", "", -1},
        {{"5101", "01", "7"}, 2, {"", "", ""}, "", "La cuenta especificada no existe", 0},  // 007 is not an account
        {{"2101", "01", "1"}, 2, {"2101", "01", ""}, "", "", 1},  // its major account has two levels only
        {{"9999", "5", "5"}, 0, {"9999", "", ""}, "", "La cuenta especificada no existe", 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.cajas[0]) + " " + k.cajas[1] + " " + k.cajas[2]);
        CamposProducto c;
        // Cleared first so that the boxes are exactly those of the row, whatever a new
        // CamposProducto starts with.
        c.Cuenta.clear();
        for (const char* t : k.cajas) c.Cuenta.push_back(QString::fromLatin1(t));
        const CambioCuenta r = CambiaCajaCuentaProducto(ctx.contable, c, k.caja);
        std::vector<QString> quedan;
        for (const char* t : k.quedan) quedan.push_back(QString::fromLatin1(t));
        EXPECT_EQ(c.Cuenta, quedan);
        EXPECT_EQ(c.NombreCuenta, QString::fromLatin1(k.nombre));
        EXPECT_EQ(r.mensaje, QString::fromLatin1(k.mensaje));
        EXPECT_EQ(r.foco, k.foco);
    }
    // The stored form joins the boxes with single spaces, and CajasDeCuenta must split it back
    // into the same three.
    EXPECT_EQ(CuentaDeCajas(ctx.contable, {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")}),
              QStringLiteral("5101 01 001"));
    EXPECT_EQ(CajasDeCuenta(QStringLiteral("5101 01 001"), 3),
              std::vector<QString>({QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")}));

    // Without the link the one box is kept as typed and nothing is looked up.
    Parametros().EMP_EnlaceContable = false;
    // With the link off there is a single box, and its text must come back from CuentaDeCajas
    // unpadded and unsplit.
    CamposProducto c;
    c.Cuenta = {QStringLiteral("cualquier texto")};
    const CambioCuenta r = CambiaCajaCuentaProducto(ctx.contable, c, 0);
    EXPECT_TRUE(r.mensaje.isEmpty());
    EXPECT_EQ(CuentaDeCajas(ctx.contable, c.Cuenta), QStringLiteral("cualquier texto"));
    EXPECT_EQ(MensajesDeEnlace(), 0);
}

// The window with the accounting link: one box per account level, the account's name.
TEST_P(CuentaProducto, LaVentanaReparteLaCuentaEnSusCajasYMuestraSuNombre)
{
    // This fixture derives from the accounting one, so the catalog and product data the window
    // reads are loaded here, before it is built.
    ASSERT_TRUE(SiembraDatosCatalogos(*con));
    ASSERT_TRUE(SiembraDatosProductos(*con));
    RegistraProcedimientosCatalogos();
    Parametros().EMP_TipoCodigoProducto = true;
    Parametros().EMP_SegmentoProducto = QStringLiteral("999999");
    int segmentos = 0;
    // Splits the six-digit mask into the global segments; the product code shown later, 000001,
    // has that same length.
    DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
    Parametros().EMP_Linea = Parametros().EMP_Slinea = true;
    gNomLinea = QStringLiteral("LINEA");
    gNomSLinea = QStringLiteral("PARTIDA");
    // Completes product 000001 with keys that exist: its unit, tax and currency are the rows
    // inserted just before, and its limits 500, 100 and 50 are in the accepted order. Its account
    // is the one the window must split into boxes.
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
        "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16');"
        "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
        "UPDATE GEN_Producto SET PRD_Descripcion = 'HOJAS CARTA', PRD_UnidadCompra = 1, PRD_UnidadVenta = 1, "
        "TII_Clave = 1, TIM_Clave = 1, PRD_Maximo = 500, PRD_Reorden = 100, PRD_Minimo = 50, "
        "PRD_CuentaContab = '5101 01 001' WHERE PRD_Codigo = '000001'"));
    {
        // The window lives in its own block so that it is destroyed before the globals it was
        // built with are reset below.
        FrmProducto forma;
        forma.show();
        // Lets the events queued by show() be handled before the boxes are read.
        QApplication::processEvents();
        // Fatal on purpose, since the lines below index three boxes.
        ASSERT_EQ(forma.txtCuentaContable.size(), 3);
        EXPECT_EQ(forma.RtxtPRD_Codigo->CurrentText(), QStringLiteral("000001"));
        EXPECT_EQ(forma.txtCuentaContable[0]->CurrentText(), QStringLiteral("5101"));
        EXPECT_EQ(forma.txtCuentaContable[1]->CurrentText(), QStringLiteral("01"));
        EXPECT_EQ(forma.txtCuentaContable[2]->CurrentText(), QStringLiteral("001"));
        EXPECT_EQ(forma.lblCuenta->text(), QStringLiteral("PAPELERIA"));
        EXPECT_EQ(forma.lblNivel[1]->text(), QStringLiteral("SubLINEA 1"));
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        // The picture is taken only when a folder is given, and not on PostgreSQL: the file name
        // does not mention the engine, so a second run would overwrite the first.
        if (!carpeta.isEmpty() && !EsPostgres()) {
            QDir().mkpath(carpeta);
            EXPECT_TRUE(forma.grab().save(carpeta + QStringLiteral("/frmPRODUCTO-cuenta.png")));
        }
        // Marks the record as unchanged while the window still exists, just before it is closed by
        // leaving the block.
        forma.Registro().PonHayCambios(false);
    }
    // These globals outlive the test, so they are emptied to keep its segments and level names out
    // of the tests that follow.
    gSegmentosProducto = {};
    gNomLinea.clear();
    gNomSLinea.clear();
}

PROVEXA_INSTANCIA_MOTORES(CuentaProducto);

}  // namespace
}  // namespace provexa::pruebas
