/*
 * Holds the site-to-office table: ten record types in five pairs, each document's header type
 * followed by the type of its lines. Every entry is marked SeConserva, so a row already present is
 * passed over and a repeated file does not overwrite it. A line type's key is its header's key
 * plus the line's own number within the document. The table is built on the first call and shared
 * from then on.
 */
#include "exchange/tipos_intercambio.h"

namespace provexa {

// Returns a reference to a static object, so callers may keep it, and pointers to its types, until
// the program's statics are destroyed.
const ArchivoIntercambio& ArchivoSitioAOficina()
{
    using intercambio::Tipo;
    // As a constexpr handed over by value it can be used inside the lambda below without being
    // captured; a value known only at run time would not compile there.
    constexpr Existente kConserva = Existente::SeConserva;
    // Each document is found by its table's whole key: company, format and folio (and the
    // warehouse of a requisition), so documents of one folio under another company, format or
    // warehouse, or an entry and an exit of one folio, are all added.
    static const char* const kCamposLineaRequisicion =
        "EMP_Clave CRQ_Fecha:d FOR_Clave CRQ_Folio PRD_Codigo DRQ_Consecutivo DRQ_Cantidad DRQ_Costo DRQ_Estatus "
        "DRQ_Importe DRQ_TieneLote:f DRQ_TieneCaducidad:f DRQ_TieneSerie:f DRQ_SubCta DRQ_SSubCta DRQ_SSSubCta "
        "DRQ_Cuenta DRQ_CCosto ALM_Clave";
    // The lambda captures nothing: the shared field list is static and so reachable without it.
    // Types 25 and 27 both use that list, so a field added, moved or removed there changes both
    // line layouts at once, and the key numbers of both entries must be counted again.
    static const ArchivoIntercambio archivo = [] {
        ArchivoIntercambio a;
        a.nombre = QStringLiteral("EnviarAOficina.exp");
        // Types start at 20 here, so 19 is taken off to start the bar at 1: type 20 gives 20 - 19
        // = 1 and type 29 gives 10.
        a.baseAvance = 19;
        // Equals the number of entries below and the place of the last type, 29 - 19; a new type
        // must raise it.
        a.tiposEnAvance = 10;
        // Key numbers count fields from 1 in each list. In type 25, {1, 3, 4, 19, 6} is EMP_Clave,
        // FOR_Clave, CRQ_Folio, ALM_Clave and DRQ_Consecutivo; type 27 reads the same fields but
        // leaves 19 out, as its header type 26 leaves out the warehouse. No key includes a date,
        // so a document sent again with another date still counts as the one already held and is
        // passed over.
        a.tipos = {
            Tipo(20, "COM_SolicMaterialC", "Proceso: Exportando Encabezados de Solicitudes de Materiales",
                 "Proceso: Importando Encabezados de Solicitudes de Materiales",
                 "SMSC_Consecutivo SMSC_FechaSolMA:d SMSC_HoraSolMA:h SMSC_Tipo1SolMA SMSC_Tipo2SolMA SMSC_FechaElab:d "
                 "SMSC_HoraElab:h DYD_ClaveDire SMSC_TitularDire:t DYD_ClaveDepa SMSC_TitularDepa:t SDD_ClaveSubDire "
                 "SMSC_NombreSD:t SMSC_TitularSD:t SMSC_ParaUsoEn SMSC_Observaciones:t SMSC_CuentaMayor SMSC_CentroCosto "
                 "SMSC_Situacion SMSC_FechaSituac:d SMSC_HoraSituac:h SMSC_ConsecCOM SMSC_FechaREC:d SMSC_HoraREC:h "
                 "SMSC_Recibio SMSC_FolioORC PRO_Clave SMSC_Estatus SMSC_GSR:f ALM_Clave SMSC_ValidaPresupuesto:f "
                 "TOD_Clave SMSC_ObsDirector:t Usuario_ID",
                 {1}, kConserva),
            Tipo(21, "COM_SolicMaterialD", "Proceso: Exportando Detalles de Solicitudes de Materiales",
                 "Proceso: Importando Detalles de Solicitudes de Materiales",
                 "SMSC_Consecutivo SMSC_FechaSolMA:d SMSD_Renglon PRD_Codigo SMSD_Descripcion:t SMSD_Cuenta SMSD_CCostos "
                 "SMSD_Partida SMSD_SubCta SMSD_SSubCta SMSD_SSSubCta SMSD_UnidadM:t SMSD_Marca:t SMSD_TiempoENT "
                 "SMSD_Cantidad SMSD_PrecioUNITARIO SMSD_Importe SMSD_Impuesto SMSD_Total SMSD_Estatus",
                 {1, 3}, kConserva),
            Tipo(22, "INV_CuerpoEntradaCompra", "Proceso: Exportando Encabezados de Entradas por Compra",
                 "Proceso: Importando Encabezados de Entradas por Compra",
                 "EMP_Clave CEC_ForClave CEC_Folio CEC_Fecha:d CEC_Referencia:t COC_FORClave COC_Folio PRO_Clave "
                 "CEC_Descuento1 CEC_Descuento2 CEC_Descuento3 CEC_Descuento4 CEC_Descuento5 CEC_Descuento6 "
                 "CEC_FleteFacturado CEC_IVAFleteFacturado CEC_FleteXPagar CEC_IVAFleteXPagar CEC_Maniobras "
                 "CEC_IVAManiobras CEC_OtrosGastos CEC_IVAOtrosGastos CEC_GastosdeImportacion CEC_IVAGastosdeImportacion "
                 "CEC_AgenciaAduanal CEC_IVAAgenciaAduanal CEC_ImporteProductos CEC_Impuesto1Productos "
                 "CEC_Impuesto2Productos CEC_Estatus CEC_PorcentajeVenta CEC_ObservacionesAdic:t",
                 {1, 2, 3}, kConserva),
            Tipo(23, "INV_DetalleEntradaCompra", "Proceso: Exportando Detalles de Entradas por Compra",
                 "Proceso: Importando Detalles de Entradas por Compra",
                 "EMP_Clave CEC_ForClave CEC_Folio CEC_Fecha:d DEC_Consecutivo PRD_Codigo DEC_Cantidad DEC_CostoUnitario "
                 "DEC_Subtotal DEC_Impuesto1 DEC_Impuesto2 DEC_Total DEC_Estatus ALM_Clave DEC_PorImpuesto1 "
                 "DEC_PorImpuesto2 DEC_ClaveImpuesto1 DEC_ClaveImpuesto2 DEC_CantEntrada DEC_CantSaldo DEC_PorDesc "
                 "DEC_CantidadVendida DEC_PrecioVenta",
                 {1, 2, 3, 5}, kConserva),
            Tipo(24, "INV_CuerpoRequisicion", "Proceso: Exportando Encabezados de Requisiciones",
                 "Proceso: Importando Encabezados de Requisiciones",
                 "EMP_Clave CRQ_Fecha:d FOR_Clave CRQ_Folio TES_Tipo TES_Clave TOD_Clave CRQ_Observaciones:t CRQ_Estatus "
                 "ALM_Clave DYD_ClaveDire DYD_ClaveDepa CRQ_CuentaMayor CRQ_Referencia CRQ_OrdenCompra",
                 {1, 3, 4, 10}, kConserva),
            Tipo(25, "INV_DetalleRequisicion", "Proceso: Exportando Detalles de Requisiciones",
                 "Proceso: Detalles de Requisiciones", kCamposLineaRequisicion, {1, 3, 4, 19, 6}, kConserva),
            Tipo(26, "INV_CuerpoDEVRequisicion", "Proceso: Exportando Encabezados de Devoluciones de Requisiciones",
                 "Proceso: Importando Encabezados de Devoluciones de Requisiciones",
                 "EMP_Clave CRQ_Fecha:d FOR_Clave CRQ_Folio TES_Tipo TES_Clave TOD_Clave CRQ_Observaciones:t CRQ_Estatus "
                 "ALM_Clave DYD_ClaveDire DYD_ClaveDepa CRQ_CuentaMayor CRQ_FolioREQ",
                 {1, 3, 4}, kConserva),
            Tipo(27, "INV_DetalleDEVRequisicion", "Proceso: Exportando Detalles de Devoluciones de Requisiciones",
                 "Proceso: Importando Detalles de Devoluciones de Requisiciones", kCamposLineaRequisicion, {1, 3, 4, 6},
                 kConserva),
            Tipo(28, "INV_CuerpoEntradaSalida", "Proceso: Exportando Encabezados de Entrada/Salida",
                 "Proceso: Importando Encabezados de Entrada/Salida",
                 "EMP_Clave CES_Fecha:d FOR_Clave CES_Folio TES_Tipo TES_Clave TOD_Clave CES_Observaciones:t CES_Estatus "
                 "ALM_Clave",
                 {1, 3, 4}, kConserva),
            Tipo(29, "INV_DetalleEntradaSalida", "Proceso: Exportando Detalles de Entrada/Salida",
                 "Proceso: Importando Detalles de Entrada/Salida",
                 "EMP_Clave CES_Fecha:d FOR_Clave CES_Folio PRD_Codigo DES_Consecutivo DES_Cantidad DES_Costo DES_Estatus "
                 "DES_Importe DES_TieneLote:f DES_TieneCaducidad:f DES_TieneSerie:f",
                 {1, 3, 4, 6}, kConserva),
        };
        // No entry sets numeroUnico, so it stays -1 throughout and no type here asks for a number
        // to be cleared in other rows.
        return a;
    }();
    return archivo;
}

}  // namespace provexa
