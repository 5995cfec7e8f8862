// The requisition with the accounting link: the major account proved by any account of its
// first level, the cost-centre boxes checked against the catalogue, a loaded requisition's
// account and cost-centre levels with the budget item of each variant, and the grids' checks of
// a line's account and cost-centre cells as they are left, typed or changed.

#include "../budget/base_contable.h"
#include "anfitrion_mudo_rq.h"

#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "inventory/siembra_inventory.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

class ContableRq : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        gAlmacenUsuario = 0;
        gNombreComputadora = QStringLiteral("ESTACION1");
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
        ASSERT_TRUE(SiembraDatosProductos(*con));
        ASSERT_TRUE(SiembraDatosInventario(*con));
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16');"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2101, 'MATERIALES');"
            "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1, 2101, 0);"
            "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1, 2101, 0, 0);"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('A1', 'CLAVOS', 1, 2101, 1, 1, 1, 1);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_CuentaMayor) "
            "VALUES (12, 0, 'OBRAS', 5101);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (12, 3, 'ALUMBRADO')"));
        EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                       "('02', 'OBRAS', 1, 0), ('02 01', 'BACHEO', 2, 1)"));
    }
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaContable::TearDown();
    }
    // A stored requisition of one line charged to `cuenta` and `ccosto`.
    void RequisicionContable(int folio, const char* cuenta, const char* ccosto)
    {
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, TES_Tipo, "
                               "TES_Clave, TOD_Clave, CRQ_Estatus, ALM_Clave, DYD_ClaveDire, DYD_ClaveDepa, "
                               "CRQ_CuentaMayor) VALUES (1, '2026-11-05', 1, %1, 'S', 1, 1, '', 1, 12, 3, 51)")
                    .arg(folio));
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, "
                                                    "FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, "
                                                    "DRQ_Costo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                                                    "VALUES (1, ?, 1, ?, 'A1', 0, 1, 2, 2, ?, ?, 1)"),
                                     {QDate(2026, 11, 5), folio, QString::fromLatin1(cuenta), QString::fromLatin1(ccosto)}),
                  1);
    }
    std::unique_ptr<ControladorRequisicion> NuevoContable(VarianteRequisicion v)
    {
        auto c = std::make_unique<ControladorRequisicion>(con, ConfiguracionRequisicion::DeSesion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), v));
        EXPECT_EQ(c->Inicia(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), 20000), ControladorRequisicion::Carga::Lista);
        return c;
    }
};

TEST_P(ContableRq, CuentaDeMayorPorSuPrimerNivel)
{
    struct Caso {
        const char* tecleado;
        ResultadoCuentaMayor::Tipo tipo;
        const char* rellena;
        const char* nombre;
    };
    using T = ResultadoCuentaMayor::Tipo;
    const Caso antes[] = {
        {"5101", T::Registrada, "5101", "MATERIALES Y SUMINISTROS"},
        {"51", T::NoRegistrada, "0051", ""},
        // Another account's first digits prove nothing.
        {"510", T::NoRegistrada, "0510", ""},
        {" ", T::Vacia, "", ""},
    };
    for (const Caso& c : antes) {
        const ResultadoCuentaMayor r = ValidaCuentaMayor(contable, QString::fromLatin1(c.tecleado), 4);
        EXPECT_EQ(int(r.tipo), int(c.tipo)) << c.tecleado;
        EXPECT_EQ(r.rellena.toStdString(), c.rellena) << c.tecleado;
        EXPECT_EQ(r.nombre.toStdString(), c.nombre) << c.tecleado;
    }
    // Any account under 0051 proves it.
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                   "('0051 01', 'FONDO FIJO', '', 'N', 'D', 2, 1)"));
    auto ctl = NuevoContable(VarianteRequisicion::Estandar);
    dialogos.Limpia();
    EXPECT_TRUE(ctl->ValidaCuentaMayor(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), QStringLiteral("51")));
    EXPECT_EQ(ctl->primerNivelCuenta.toStdString(), "0051");
    EXPECT_EQ(ctl->enc.nombreCuentas.toStdString(), "FONDO FIJO");
    EXPECT_FALSE(ctl->ValidaCuentaMayor(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), QStringLiteral("77")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto.toStdString(),
              "La CUENTA DE MAYOR no está registrada en el catálogo de contabilidad, Verifique...");
    EXPECT_TRUE(ctl->enc.cuentaMayor.isEmpty());
    EXPECT_EQ(ctl->primerNivelCuenta.toStdString(), "0051");
}

// The directorate's major account is a default: another directorate replaces it, an account
// typed stays whichever directorate is left afterwards, and the name shown is always the
// account's.
TEST_P(ContableRq, LaCuentaDeLaDireccionEsUnaPropuestaYSuNombreLaSigue)
{
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                   "('5100', 'SERVICIOS GENERALES', '', 'N', 'D', 1, 0), "
                                   "('5200', 'MOBILIARIO', '', 'N', 'D', 1, 0)"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_CuentaMayor) "
                           "VALUES (14, 0, 'COMPRAS', 5100)"));
    auto c = NuevoContable(VarianteRequisicion::Estandar);
    auto cuenta = [&] { return (c->enc.cuentaMayor + QLatin1Char(' ') + c->enc.nombreCuentas).toStdString(); };
    ASSERT_TRUE(c->ValidaDireccion(QStringLiteral("12")));
    c->SaleDireccion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso));
    EXPECT_EQ(cuenta(), "5101 MATERIALES Y SUMINISTROS");
    EXPECT_EQ(c->primerNivelCuenta.toStdString(), "5101");
    ASSERT_TRUE(c->ValidaDireccion(QStringLiteral("14")));
    c->SaleDireccion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso));
    EXPECT_EQ(cuenta(), "5100 SERVICIOS GENERALES");
    ASSERT_TRUE(c->ValidaCuentaMayor(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), QStringLiteral("5200")));
    ASSERT_TRUE(c->ValidaDireccion(QStringLiteral("14")));
    c->SaleDireccion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso));
    EXPECT_EQ(cuenta(), "5200 MOBILIARIO");
    ASSERT_TRUE(c->ValidaDireccion(QStringLiteral("12")));
    c->SaleDireccion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso));
    EXPECT_EQ(cuenta(), "5200 MOBILIARIO");
    EXPECT_EQ(c->primerNivelCuenta.toStdString(), "5200");
}

TEST_P(ContableRq, CajasDeCentroDeCosto)
{
    struct Caso {
        int indice;
        const char* cajas;  // "|"-separated
        const char* resultado;
        int foco;
        bool noExiste;
        const char* nombre;
    };
    const Caso casos[] = {
        {2, "01|02|03", "01|02|03", -1, false, "CAJA GENERAL"},
        // A level deeper than any cost centre under 02 has: emptied, back to the previous box.
        {2, "02|01|05", "02|01|", 1, false, ""},
        {1, "02|1|", "02|01|", -1, false, "BACHEO"},
        // The boxes after the one changed are emptied.
        {0, "01|02|03", "01||", -1, false, "PRESIDENCIA"},
        {0, "09||", "09||", 0, true, ""},
        {2, "01|02|09", "||", 0, true, ""},
    };
    for (const Caso& c : casos) {
        const EfectoCajaCCosto ef =
            CajaCCostoModificada(contable, c.indice, QString::fromLatin1(c.cajas).split(QLatin1Char('|')), {2, 2, 2});
        EXPECT_EQ(ef.cajas.join(QLatin1Char('|')).toStdString(), c.resultado) << c.cajas << " " << c.indice;
        EXPECT_EQ(ef.foco, c.foco) << c.cajas;
        EXPECT_EQ(ef.noExiste, c.noExiste) << c.cajas;
        EXPECT_EQ(ef.nombre.toStdString(), c.nombre) << c.cajas;
        EXPECT_FALSE(ef.falla) << c.cajas;
    }
}

TEST_P(ContableRq, NivelesYPartidaDeUnaRequisicionCargada)
{
    Parametros().EMP_PttosNivelLineaenCuenta = 3;
    Parametros().EMP_PttosNivelPartidaenCuenta = 1;
    RequisicionContable(1, "5101 01", "01 02 03");
    RequisicionContable(2, "2101 01", "01 02");
    struct Caso {
        VarianteRequisicion variante;
        int folio;
        bool alterna;
        const char* partida;
    };
    const Caso casos[] = {
        {VarianteRequisicion::Estandar, 1, false, "2101"},
        {VarianteRequisicion::Estandar, 2, false, "2101"},
        {VarianteRequisicion::Extendida, 1, false, "2101"},
        // The extended window leaves it empty under a first level of 5000 or less.
        {VarianteRequisicion::Extendida, 2, false, ""},
        // The destination's alternate budget item goes first.
        {VarianteRequisicion::Estandar, 1, true, "5101-ALT"},
    };
    for (const Caso& k : casos) {
        Ejecuta(QStringLiteral("DELETE FROM INV_DestinosPartidas"));
        if (k.alterna)
            Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, "
                                   "EMP_Clave) VALUES (1, '5101-ALT', 1)"));
        auto c = NuevoContable(k.variante);
        ASSERT_TRUE(c->Activacion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso)));
        EXPECT_EQ(c->AnchosNivelCuenta, (std::vector<int>{4, 2, 3}));
        c->BuscaFolio(k.folio);
        const int fila = c->PrimeraFila();
        const auto& d = c->diseno;
        ASSERT_GE(d.colPartida, 0);
        EXPECT_EQ(c->Rejilla().Celda(fila, d.colPrimeraCuenta).toStdString(), k.folio == 1 ? "5101" : "2101");
        EXPECT_EQ(c->Rejilla().Celda(fila, d.colPrimeraCuenta + 1).toStdString(), "01");
        EXPECT_EQ(c->Rejilla().Celda(fila, d.colPartida).toStdString(), k.partida)
            << k.folio << (k.variante == VarianteRequisicion::Extendida ? " ext" : " std");
        EXPECT_EQ(c->Rejilla().Celda(fila, d.colPrimeraCCosto + 1).toStdString(), "02");
        EXPECT_EQ(c->enc.cajasCCosto.join(QLatin1Char('|')).toStdString(), k.folio == 1 ? "01|02|03" : "01|02|");
        EXPECT_EQ(c->primerNivelCuenta.toStdString(), "0051");
        if (k.variante == VarianteRequisicion::Extendida) {
            EXPECT_EQ(c->Rejilla().Celda(fila, d.colCantidad).toStdString(), "1.000");
        }
    }
}

void PonCeldasRq(catalogos::RejillaDatos& r, int fila, int primera, const char* celdas)
{
    const QStringList t = QString::fromLatin1(celdas).split(QLatin1Char('|'));
    for (int k = 0; k < t.size(); ++k) r.PonCelda(fila, primera + k, t[k]);
}

QString CeldasRq(const catalogos::RejillaDatos& r, int fila, int primera, int cuantas)
{
    QStringList t;
    for (int k = 0; k < cuantas; ++k) t << r.Celda(fila, primera + k);
    return t.join(QLatin1Char('|'));
}

TEST_P(ContableRq, EstandarRevisaElNivelQueDejaElCursor)
{
    auto c = NuevoContable(VarianteRequisicion::Estandar);
    ASSERT_TRUE(c->Activacion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso)));
    AnfitrionMudoRq anfitrion;
    EventosLineasRq ev(*c, anfitrion, con);
    catalogos::RejillaDatos& r = c->Rejilla();
    const auto& d = c->diseno;
    ASSERT_EQ(d.nivelesCuenta, 3);
    ASSERT_EQ(d.nivelesCCosto, 3);
    r.PonEventos(&ev);
    c->enc.cuentaMayor = QStringLiteral("5101");
    r.PonCelda(0, col_rq::kProducto, QStringLiteral("A1"));
    r.PonCelda(0, col_rq::kDescripcion, QStringLiteral("CLAVOS"));
    const int cta3 = d.colPrimeraCuenta + 2;
    const int cc1 = d.colPrimeraCCosto;
    struct Caso {
        const char* cuenta;
        const char* ccosto;
        bool cuentaYCCosto;
        const char* cajas;
        int dejada;
        const char* mensaje;  // "": none
        const char* cuentaDespues;
        const char* ccostoDespues;
        int colCursor;  // where the cursor ends
        bool guardar;   // saving still enabled
        bool ccEditable;
    };
    const Caso casos[] = {
        // The account's levels are the product's here (read-only): the cursor goes to the
        // product, where the user can change what the account comes from, and the refusal names
        // the account, or says none was given.
        {"5101|01|", "||", false, "||", cta3,
         "La cuenta 5101 01 NO es de ultimo NIVEL debe captura otro nivel, verifique....", "5101|01|", "||",
         col_rq::kProducto, true, false},
        {"||", "||", false, "||", d.colPrimeraCuenta,
         "La cuenta (vacía) NO es de ultimo NIVEL debe captura otro nivel, verifique....", "||", "||", col_rq::kProducto,
         true, false},
        // The header's cost centre goes into the line first: without budget for it, the level
        // left is emptied, the cursor goes to the code and saving is disabled.
        {"5101|01|001", "||", true, "01|02|", cta3, "No existe el CENTRO DE COSTO para la cuenta 5101 01 001, Verifique...",
         "5101|01|", "01|02|", col_rq::kProducto, false, false},
        {"5101|01|001", "||", true, "01|02|03", cta3, "", "5101|01|001", "01|02|03", col_rq::kUnidad, true, false},
        // An account that needs a cost centre opens its cells; an unknown one is refused.
        {"5101|01|001", "9||", false, "||", cc1, "El Centro de Costo 09 no está registrado en Contabilidad, Verifique...",
         "5101|01|001", "||", cc1, false, true},
        // Only the level left is zero-padded.
        {"5101|01|001", "1|02|03", false, "||", cc1, "", "5101|01|001", "01|02|03", col_rq::kUnidad, true, true},
        // 's' is not "S": no cost centre, its cells stay closed.
        {"5101|01|002", "||", false, "||", cta3, "", "5101|01|002", "||", col_rq::kUnidad, true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.cuenta) + " " + k.ccosto + " " + std::to_string(k.dejada));
        c->config.cuentaYCCosto = k.cuentaYCCosto;
        c->enc.cajasCCosto = QString::fromLatin1(k.cajas).split(QLatin1Char('|'));
        c->estado.barra.EscribeUp(ui::BotonBarra::Guardar, true);
        PonCeldasRq(r, 0, d.colPrimeraCuenta, k.cuenta);
        PonCeldasRq(r, 0, cc1, k.ccosto);
        dialogos.Limpia();
        r.PonEventos(nullptr);
        r.PonCursor(0, k.dejada);
        r.PonEventos(&ev);
        r.PonCursor(0, col_rq::kUnidad);
        EXPECT_EQ(dialogos.mostrados.empty() ? std::string() : dialogos.mostrados[0].texto.toStdString(), k.mensaje);
        EXPECT_EQ(CeldasRq(r, 0, d.colPrimeraCuenta, 3).toStdString(), k.cuentaDespues);
        EXPECT_EQ(CeldasRq(r, 0, cc1, 3).toStdString(), k.ccostoDespues);
        EXPECT_EQ(r.Col(), k.colCursor);
        EXPECT_EQ(c->estado.barra.up(ui::BotonBarra::Guardar), k.guardar);
        EXPECT_EQ(!r.Bloqueada(cc1), k.ccEditable);
    }

    // With the budget checked on the last cost-centre level: a registered cost centre without a
    // budget row for the account is refused there, unless the major account is exempt.
    EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                   "('02 01 05', 'BODEGA', 3, 1)"));
    c->config.cuentaYCCosto = false;
    c->config.validarRequisiciones = true;
    c->enc.cajasCCosto = QStringList{QString(), QString(), QString()};
    for (const bool exenta : {false, true}) {
        SCOPED_TRACE(exenta ? "exenta" : "se valida");
        if (exenta) Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentaNoValidar (EMP_Cuenta) VALUES ('5101')"));
        c->estado.barra.EscribeUp(ui::BotonBarra::Guardar, true);
        PonCeldasRq(r, 0, d.colPrimeraCuenta, "5101|01|001");
        PonCeldasRq(r, 0, cc1, "02|01|5");
        dialogos.Limpia();
        r.PonEventos(nullptr);
        r.PonCursor(0, cc1 + 2);
        r.PonEventos(&ev);
        r.PonCursor(0, col_rq::kUnidad);
        EXPECT_EQ(dialogos.mostrados.empty() ? std::string() : dialogos.mostrados[0].texto.toStdString(),
                  exenta ? "" : "No existe el presupuesto para este CENTRO DE COSTO  02 01 05 y cuenta 5101 01 001, Verifique...");
        EXPECT_EQ(CeldasRq(r, 0, cc1, 3).toStdString(), exenta ? "02|01|05" : "02|01|");
        EXPECT_EQ(r.Col(), exenta ? int(col_rq::kUnidad) : cc1);
        EXPECT_EQ(c->estado.barra.up(ui::BotonBarra::Guardar), exenta);
    }
    c->config.validarRequisiciones = false;

    // Entering a level of a later line whose quantity is 0 copies the line above, unless the
    // cursor comes from a cell editor left with Esc.
    r.PonRenglones(2);
    PonCeldasRq(r, 0, d.colPrimeraCuenta, "5101|01|002");
    PonCeldasRq(r, 1, d.colPrimeraCuenta, "5101||");
    r.PonCelda(1, d.colCantidad, QStringLiteral("0"));
    ev.marcaEsc = true;
    r.PonCursor(1, d.colPrimeraCuenta + 1);
    EXPECT_EQ(r.Celda(1, d.colPrimeraCuenta + 1).toStdString(), "");
    r.PonCursor(1, col_rq::kUnidad);
    r.PonCursor(1, d.colPrimeraCuenta + 1);
    EXPECT_EQ(r.Celda(1, d.colPrimeraCuenta + 1).toStdString(), "01");
    r.PonCelda(1, d.colCantidad, QStringLiteral("2"));
    r.PonCursor(1, cta3);
    EXPECT_EQ(r.Celda(1, cta3).toStdString(), "");

    // The companies that type their levels: the level is padded and the line's account named; an
    // unknown account empties the deeper levels and the typed level stands.
    c->config.nombreEmpresa = QStringLiteral("Brastemo");
    PonCeldasRq(r, 0, d.colPrimeraCuenta, "5101||");
    dialogos.Limpia();
    EXPECT_EQ(ev.ValidaCelda(0, d.colPrimeraCuenta + 1, QStringLiteral("1")), catalogos::Validacion::Escrita);
    EXPECT_EQ(c->enc.nombreCuentas.toStdString(), "MATERIALES DE OFICINA");
    EXPECT_TRUE(dialogos.mostrados.empty());
    PonCeldasRq(r, 0, d.colPrimeraCuenta, "5101|01|001");
    EXPECT_EQ(ev.ValidaCelda(0, d.colPrimeraCuenta + 1, QStringLiteral("9")), catalogos::Validacion::Escrita);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto.toStdString(),
              "La CUENTA 5101 09 001 no está registrada en Contabilidad, Verifique...");
    EXPECT_EQ(CeldasRq(r, 0, d.colPrimeraCuenta, 3).toStdString(), "5101|09|");

    // Where the product gives the account, the cost-centre cells open with the account of the
    // cursor's line (a posting account that asks for one), whichever cell the cursor came
    // from, and close on a line whose account does not.
    c->config.nombreEmpresa.clear();
    c->enc.cajasCCosto = QStringList{QString(), QString(), QString()};
    r.PonEventos(nullptr);
    r.PonRenglones(3);
    const char* cuentas[] = {"5101|01|001", "5101|01|002", "5101|01|"};
    for (int f = 0; f < 3; ++f) {
        r.PonCelda(f, col_rq::kProducto, QStringLiteral("A1"));
        r.PonCelda(f, col_rq::kDescripcion, QStringLiteral("CLAVOS"));
        PonCeldasRq(r, f, d.colPrimeraCuenta, cuentas[f]);
        PonCeldasRq(r, f, cc1, "||");
        r.PonCelda(f, d.colCantidad, QStringLiteral("1"));
    }
    r.BloqueaColumna(cc1, true);
    r.PonCursor(1, col_rq::kProducto);
    r.PonEventos(&ev);
    dialogos.Limpia();
    for (const auto& [fila, abierto] : {std::pair{0, true}, std::pair{1, false}, std::pair{0, true}, std::pair{2, false}}) {
        r.PonCursor(fila, col_rq::kProducto);
        EXPECT_EQ(!r.Bloqueada(cc1), abierto) << fila;
    }
    r.PonCursor(0, col_rq::kProducto);
    r.PonCursor(0, cc1);
    EXPECT_TRUE(r.EscribeEnCelda(QStringLiteral("02")));
    EXPECT_EQ(r.Celda(0, cc1).toStdString(), "02");
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The third line's account is not a posting one: Esc on its empty level goes back to the
    // product with no message.
    r.PonEventos(nullptr);
    r.PonCursor(2, cta3);
    r.PonEventos(&ev);
    r.Tecla(catalogos::tecla::kEsc);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(2, int(col_rq::kProducto)));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ContableRq, ExtendidaRevisaCuentaAlCambiarYAntesDeLaCantidad)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    auto c = NuevoContable(VarianteRequisicion::Extendida);
    ASSERT_TRUE(c->Activacion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso)));
    AnfitrionMudoRq anfitrion;
    EventosLineasRq ev(*c, anfitrion, con);
    catalogos::RejillaDatos& r = c->Rejilla();
    const auto& d = c->diseno;
    r.PonEventos(&ev);
    c->enc.cuentaMayor = QStringLiteral("5101");
    r.PonCelda(1, col_rq::kProducto, QStringLiteral("A1"));
    r.PonCelda(1, col_rq::kDescripcion, QStringLiteral("CLAVOS"));
    const int cta3 = d.colPrimeraCuenta + 2;

    // No quantity under an account that is not a posting one.
    PonCeldasRq(r, 1, d.colPrimeraCuenta, "5101|01|");
    EXPECT_TRUE(ev.AntesEditar(1, d.colCantidad));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, requisiciones::textos::kNoUltimoNivelDatos);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(1, d.colPrimeraCuenta));

    struct Caso {
        int columna;
        const char* tecleado;
        bool sinPresupuesto;
        const char* mensaje;
        const char* cuentaDespues;
        int colCursor;
    };
    const Caso casos[] = {
        {cta3, "1", false, "", "5101|01|001", d.colCantidad},
        // A posting account without a budget row: the level is emptied where it stands.
        {cta3, "2", false, "NO EXISTE PRESUPUESTO para la cuenta 5101 01 002", "5101|01|", cta3},
        {cta3, "2", true, "", "5101|01|002", d.colCantidad},
        {d.colPrimeraCuenta + 1, "9", false, "La CUENTA 5101 09 no está registrada en Contabilidad, Verifique...",
         "5101|09|", d.colPrimeraCuenta},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.tecleado) + (k.sinPresupuesto ? " sin presupuesto" : ""));
        c->config.sinPresupuesto = k.sinPresupuesto;
        PonCeldasRq(r, 1, d.colPrimeraCuenta, "5101|01|");
        dialogos.Limpia();
        r.PonEventos(nullptr);
        r.PonCursor(1, k.columna);
        r.PonEventos(&ev);
        EXPECT_EQ(ev.ValidaCelda(1, k.columna, QString::fromLatin1(k.tecleado)), catalogos::Validacion::Escrita);
        EXPECT_EQ(dialogos.mostrados.empty() ? std::string() : dialogos.mostrados[0].texto.toStdString(), k.mensaje);
        EXPECT_EQ(CeldasRq(r, 1, d.colPrimeraCuenta, 3).toStdString(), k.cuentaDespues);
        EXPECT_EQ(r.Col(), k.colCursor);
    }
    dialogos.Limpia();
    PonCeldasRq(r, 1, d.colPrimeraCuenta, "5101|01|001");
    EXPECT_FALSE(ev.AntesEditar(1, d.colCantidad));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

PROVEXA_INSTANCIA_MOTORES(ContableRq);

}  // namespace
}  // namespace provexa::pruebas
