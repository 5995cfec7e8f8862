/*
 * Gives request tests a database with catalogue rows, plus helpers that store requests directly in
 * the tables and open controllers on them. Setup runs the base first, then inserts the rows, then
 * sets the session globals; teardown clears the account widths before the base undoes its part. A
 * stored request is a header from GuardaSolicitud with lines from GuardaLinea under the same
 * folio, and Abre makes a controller on the same connection. The area look-ups live in the shared
 * AdoPrincipal and are registered only when a test asks for them.
 */
#pragma once
// A company database with the request tables and what a request names: the products of the
// purchasing fixture, a 16 % tax type with product P-016, directorate 3 with department 1, and
// the session user 7 at workstation ESTACION1. P-001 and P-002 are services, P-016 a product.

#include <memory>

#include "platform/datos/sado.h"
#include "requests/base_compras.h"
#include "requests/contexto_abierto.h"
#include "requests/controlador_solicitud.h"

namespace provexa::pruebas {

class PruebaSolicitudes : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Inserta(QStringLiteral("GEN_TipoImpuesto"),
                {{QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TII_Porcentaje"), 16}});
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                 {QStringLiteral("PRD_Descripcion"), QStringLiteral("Engrapadora")},
                 {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TIM_Clave"), 1},
                 {QStringLiteral("PRD_EsProducto"), 1}});
        // The row of department 0 carries the name and head of directorate 3 itself; department 1
        // is a department under it. The tuples hold plain char pointers, so the accented names
        // pass through fromUtf8.
        for (const auto& [depa, nombre, titular] :
             {std::tuple{0, "Obras Públicas", "Ing. Ruiz"}, std::tuple{1, "Bacheo", "Arq. Soto"}})
            Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 3},
                                                      {QStringLiteral("DYD_ClaveDepa"), depa},
                                                      {QStringLiteral("DYD_NombreDD"), QString::fromUtf8(nombre)},
                                                      {QStringLiteral("DYD_TitularDD"), QString::fromUtf8(titular)}});
        gUsuarioIDCorto = 7;
        // These widths are globals that outlast a test, so values left by an earlier accounting
        // test are dropped here and again in TearDown.
        gLongitudesCuenta.clear();
        gLongitudesCCosto.clear();
    }
    void TearDown() override
    {
        gLongitudesCuenta.clear();
        gLongitudesCCosto.clear();
        PruebaCompras::TearDown();
    }

    // The header values a test may vary. The default usuario is the session user set in SetUp, so
    // a request belongs to that user unless told otherwise.
    struct Cabecera {
        int situacion = 1;
        int tipo = 1;
        int usuario = 7;
        int subdireccion = 0;
        int consecCOM = 0;
        int proveedor = 0;
        int folioORC = 0;
    };
    // Inserts the header alone, without going through the controller and its rules, with a fixed
    // date, directorate 3 and department 1.
    void GuardaSolicitud(int folio, const Cabecera& c)
    {
        Inserta(QStringLiteral("COM_SolicMaterialC"),
                {{QStringLiteral("SMSC_Consecutivo"), folio},
                 {QStringLiteral("SMSC_FechaSolMA"), QDate(2026, 3, 2)},
                 {QStringLiteral("SMSC_Situacion"), c.situacion},
                 {QStringLiteral("SMSC_Tipo1SolMA"), c.tipo},
                 {QStringLiteral("SMSC_Tipo2SolMA"), 2},
                 {QStringLiteral("DYD_ClaveDire"), 3},
                 {QStringLiteral("DYD_ClaveDepa"), 1},
                 {QStringLiteral("SDD_ClaveSubDire"), c.subdireccion},
                 {QStringLiteral("SMSC_ConsecCOM"), c.consecCOM},
                 {QStringLiteral("PRO_Clave"), c.proveedor},
                 {QStringLiteral("SMSC_FolioORC"), c.folioORC},
                 {QStringLiteral("Usuario_ID"), c.usuario}});
    }
    // Amounts are stored as given and not worked out: cantidad 2 with precio 10 still leaves
    // importe 0 unless it is set. A second line of the same request needs its own renglon, since
    // the default is 1.
    struct Renglon {
        int renglon = 1;
        QString producto = QStringLiteral("P-016");
        double cantidad = 1, precio = 0, importe = 0, impuesto = 0;
        QString cuenta = QString();
    };
    void GuardaLinea(int folio, const Renglon& r)
    {
        Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), folio},
                                                       {QStringLiteral("SMSD_Renglon"), r.renglon},
                                                       {QStringLiteral("PRD_Codigo"), r.producto},
                                                       {QStringLiteral("SMSD_Descripcion"), QStringLiteral("Línea")},
                                                       {QStringLiteral("SMSD_Cuenta"), r.cuenta},
                                                       {QStringLiteral("SMSD_Cantidad"), r.cantidad},
                                                       {QStringLiteral("SMSD_PrecioUNITARIO"), r.precio},
                                                       {QStringLiteral("SMSD_Importe"), r.importe},
                                                       {QStringLiteral("SMSD_Impuesto"), r.impuesto}});
    }

    // The look-ups of the area fields of the filter windows, and the areas they are tried with:
    // direction 3 with sub-direction 1 "Bacheo Norte", direction 5 "Tesorería" without any.
    // LiberaAreasSMS undoes the look-ups.
    void PreparaAreasSMS()
    {
        RegistraBusquedasAreasSMS();
        Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 3},
                                                     {QStringLiteral("SDD_ClaveSubDire"), 1},
                                                     {QStringLiteral("SDD_NombreSD"), QStringLiteral("Bacheo Norte")}});
        // Direction 5 gets only its row of department 0, so it has no departments to list either.
        Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 5},
                                                  {QStringLiteral("DYD_ClaveDepa"), 0},
                                                  {QStringLiteral("DYD_NombreDD"), QStringLiteral("Tesorería")}});
    }
    // The look-ups alone.
    void RegistraBusquedasAreasSMS()
    {
        auto& ado = datos::AdoPrincipal();
        // AdoPrincipal outlasts the fixture, so catalogues registered earlier are dropped before
        // these are added.
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60"));
        ado.AgregaCatalogo(QStringLiteral("GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4"));
        ado.AgregaCatalogo(QStringLiteral("DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60"));
        ado.EstableceConexion(con);
    }
    static void LiberaAreasSMS()
    {
        // TearDown does not do this, so a test that registers the look-ups has to call it;
        // otherwise the shared object would keep the catalogues and connection of a finished test.
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
    }

    // A controller as the form makes it, prepared and opened.
    std::unique_ptr<solicitudes::ControladorSolicitud> Abre(const solicitudes::AperturaSolicitud& apertura,
                                                             solicitudes::ConfiguracionSolicitud config = {})
    {
        auto c = std::make_unique<solicitudes::ControladorSolicitud>(con, apertura, pruebas::ConSesion(config));
        // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
        // that returns one. The controller is handed over even if Inicia failed.
        EXPECT_TRUE(c->Inicia());
        return c;
    }
    int Reservas()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6")).toInt();
    }
};

}  // namespace provexa::pruebas
