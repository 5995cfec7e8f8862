/*
 * Turns compact field lists into record-type tables, holds the office-to-site table, and finds a
 * type by the number written on a line. Each entry passes through intercambio::Tipo, which splits
 * the field list into columns with a kind and turns key numbers into indices. The table is built
 * on the first call and then shared by const reference. The order of names in a field list is the
 * order of fields on a line, so inserting or moving a name shifts the meaning of those after it
 * and the key numbers that count them.
 */
#include "exchange/tipos_intercambio.h"

#include <QStringList>

#include "catalogs/proveedor.h"

namespace provexa {

// The result points into this object's own `tipos`, so it holds only while that vector is alive
// and unchanged. Text that is not a plain number, and a number no entry has, both end in nullptr.
const TipoRegistro* ArchivoIntercambio::Tipo(QStringView texto) const
{
    // Compared as written: no leading zero, blank or sign.
    if (texto.isEmpty() || texto.size() > 3 || texto.front() == QLatin1Char('0')) return nullptr;
    // Three digits at most get this far, so n cannot pass 999 or overflow: "19" gives 1, then 1 *
    // 10 + 9 = 19.
    int n = 0;
    for (const QChar c : texto) {
        // The range is tested by hand because QChar::isDigit also accepts digits of other scripts,
        // for which subtracting '0' would not give the digit's value.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return nullptr;
        n = n * 10 + (c.unicode() - '0');
    }
    // A linear search in table order; were two entries to carry the same number, the first would
    // win.
    for (const TipoRegistro& t : tipos)
        if (t.tipo == n) return &t;
    return nullptr;
}

namespace intercambio {

// For "UNI_Clave UNI_Descripcion:t UNI_Activo:f" with key {1} the result has three fields, Llano,
// Texto and Indicador, and the key {0}. The texts are copied into QStrings, so the pointers need
// to last only for the call. numeroUnico keeps its default of -1; a type that needs it has it set
// afterwards.
TipoRegistro Tipo(int tipo, const char* tabla, const char* leyendaExporta, const char* leyendaImporta,
                  const char* campos, std::vector<int> llave, Existente existente)
{
    TipoRegistro r;
    r.tipo = tipo;
    r.tabla = QString::fromUtf8(tabla);
    r.leyendaExporta = QString::fromUtf8(leyendaExporta);
    r.leyendaImporta = QString::fromUtf8(leyendaImporta);
    r.existente = existente;
    // Long lists are adjacent literals joined into one string, so each piece but the last must end
    // in a blank or two columns fuse into one name. Skipping empty parts keeps a doubled blank
    // from adding a nameless column and moving the later fields.
    for (const QString& c : QString::fromUtf8(campos).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        CampoRegistro campo;
        const qsizetype dos = c.indexOf(QLatin1Char(':'));
        campo.columna = dos < 0 ? c : c.left(dos);
        // A null QChar stands for "no suffix"; it matches no letter below, so the field stays
        // Llano, as it also does for a letter not listed. A colon must have a letter after it,
        // since at() needs a valid position.
        const QChar clase = dos < 0 ? QChar() : c.at(dos + 1);
        if (clase == QLatin1Char('t')) campo.clase = ClaseCampo::Texto;
        else if (clase == QLatin1Char('f')) campo.clase = ClaseCampo::Indicador;
        else if (clase == QLatin1Char('d')) campo.clase = ClaseCampo::Fecha;
        else if (clase == QLatin1Char('h')) campo.clase = ClaseCampo::FechaHora;
        r.campos.push_back(campo);
    }
    // Key numbers count from 1 as the field lists are read, while `campos` counts from 0: {1, 2}
    // is stored as {0, 1}. Nothing here checks the range, so each number must lie between 1 and
    // the number of fields.
    for (int n : llave) r.llave.push_back(n - 1);
    return r;
}

}  // namespace intercambio

const ArchivoIntercambio& ArchivoOficinaASitio()
{
    using intercambio::Tipo;
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together. The lambda lets the table be filled in steps and still end up const.
    static const ArchivoIntercambio archivo = [] {
        ArchivoIntercambio a;
        a.nombre = QStringLiteral("EnviarASitioRemoto.exp");
        a.baseAvance = 0;
        // Must match the number of entries below: with a base of 0, type 1 takes place 1 and type
        // 19 takes place 19.
        a.tiposEnAvance = 19;
        // Entries that name no Existente update the rows they find; only types 16 and 17 pass them
        // over, so an order's header can be updated while its existing lines stay as they are. A
        // product is found by field 7, PRD_Codigo, not by PRD_CLAVE. The supplier's field list is
        // a temporary that lives until this statement ends, long enough for Tipo to copy it.
        a.tipos = {
            Tipo(1, "GEN_Unidad", "Proceso: Exportando Unidades", "Proceso: Importando Unidades",
                 "UNI_Clave UNI_Descripcion:t UNI_Activo:f", {1}),
            Tipo(2, "GEN_AgrupadorProducto", "Proceso: Exportando Agrupadores de Productos",
                 "Proceso: Importando Agrupadores de Productos", "AGP_Clave AGP_Descripcion:t AGP_Activo:f", {1}),
            Tipo(3, "GEN_TipoProducto", "Proceso: Exportando Tipos de Productos", "Proceso: Importando Tipos de Productos",
                 "TIP_Clave TIP_Descripcion:t TIP_Activo:f", {1}),
            Tipo(4, "GEN_TipoImpuesto", "Proceso: Exportando Tipos de Impuestos",
                 "Proceso: Importando Tipos de Impuestos", "TII_Clave TII_Descripcion:t TII_Porcentaje TII_Activo:f", {1}),
            Tipo(5, "GEN_TipoMoneda", "Proceso: Exportando Tipos de Monedas", "Proceso: Importando Tipos de Monedas",
                 "TIM_Clave TIM_Descripcion:t TIM_Paridad TIM_Activo:f", {1}),
            Tipo(6, "GEN_Linea", "Proceso: Exportando Lineas", "Proceso: Importando Lineas",
                 "LIN_Clave LIN_Descripcion:t LIN_Activo:f", {1}),
            Tipo(7, "GEN_SubLinea", "Proceso: Exportando SubLineas", "Proceso: Importando SubLineas",
                 "SLI_Clave LIN_Clave SLI_Descripcion:t SLI_Activo:f", {1, 2}),
            Tipo(8, "GEN_SubSubLinea", "Proceso: Exportando SubSubLinea", "Proceso: Importando SubSubLinea",
                 "SSL_Clave SLI_Clave LIN_Clave SSL_Descripcion:t SSL_Activo:f", {1, 2, 3}),
            Tipo(9, "GEN_SubSubSubLinea", "Proceso: Exportando SubSubSubLinea", "Proceso: Importando SubSubSubLinea",
                 "SSS_Clave SSL_Clave SLI_Clave LIN_Clave SSS_Descripcion:t SSS_Activo:f", {1, 2, 3, 4}),
            Tipo(10, "GEN_Producto", "Proceso: Exportando Productos", "Proceso: Importando Productos",
                 "PRD_CLAVE TIP_Clave TII_Clave PRD_UsaTipo:f PRD_UnidadCompra PRD_UnidadVenta PRD_Codigo "
                 "PRD_Descripcion:t PRD_Observaciones:t PRD_UsaLinea:f PRD_UsaSLinea:f PRD_UsaSSLinea:f "
                 "PRD_UsaSSSLinea:f LIN_Clave SLI_Clave SSL_Clave SSS_Clave PRD_Atributo:f PRD_Activo:f "
                 "PRD_CodigoAlterno PRD_UsaSerie:f PRD_UsaLote:f PRD_Factor PRD_Operacion PRD_EsProducto:f "
                 "PRD_FechaAlta:d PRD_KIT:f PRD_Sustituto:f PRD_CodigoProveedor PRD_UsaFechaCad:f TIM_Clave "
                 "PRD_TipoCosteo TII_Clave2 AGP_Clave PRD_UnidadEXC PRD_Ubicacion PRD_Maximo PRD_Minimo PRD_Reorden",
                 {7}),
            Tipo(11, "GEN_Proveedor", "Proceso: Exportando Proveedores", "Proceso: Importando Proveedores",
                 CamposIntercambioProveedor().toUtf8().constData(), {2}),
            Tipo(12, "GEN_DirecDepa", "Proceso: Exportando Direcciones y Departamentos",
                 "Proceso: Importando Direcciones y Departamentos",
                 "DYD_ClaveDire DYD_ClaveDepa DYD_NombreDD:t DYD_TitularDD:t DYD_CuentaMayor DYD_Funcion", {1, 2}),
            Tipo(13, "GEN_SubDirecDepa", "Proceso: Exportando SubDirecciones", "Proceso: Importando SubDirecciones",
                 "SDD_ClaveDire SDD_ClaveSubDire SDD_NombreSD:t SDD_TitularSD:t", {1, 2}),
            Tipo(14, "INV_Almacen", "Proceso: Exportando Almacenes", "Proceso: Importando Almacenes",
                 "ALM_CLAVE ALM_NOMBRE:t EMP_Clave ALM_Activo:f ALM_Ubicacion:t ALM_Prioridad ALM_CuentaContab "
                 "ALM_NombreAlmacenista:t ALM_NombreControlInventarios:t",
                 {1}),
            Tipo(15, "COM_OrdenCOMPRA", "Proceso: Exportando Encabezado Ordenes de Compra",
                 "Proceso: Importando Encabezados de Ordenes de Compra",
                 "SMSC_FolioORC ORDC_FechaELAB:d ORDC_HoraELAB:h DYD_ClaveDire DYD_ClaveDepa SDD_ClaveSubDire "
                 "SMSC_Tipo1SoLMA SMSC_Tipo2SoLMA ORDC_TipoORDEN ORDC_EntregarEN SMSC_ConsecCOM SCOC_Grupo SCOC_Numero "
                 "SMSC_Consecutivo PRO_Clave ORDC_FormaPago TIM_Clave ORDC_EstatusC ORDC_FechaLib:d ORDC_HoraLib:h "
                 "ORDC_Liberada:f ORDC_MulSolic:f",
                 {1}),
            Tipo(16, "COM_OrdenCOMPRAD", "Proceso: Exportando Detalles Ordenes de Compra",
                 "Proceso: Importando Detalles de Ordenes de Compra",
                 "SMSC_FolioORC ORDC_Renglon ORDC_FechaELAB:d PRD_Codigo SMSD_Descripcion:t SMSD_Cuenta SMSD_CCostos "
                 "SMSD_Partida SMSD_SubCta SMSD_SSubCta SMSD_SSSubCta ORDC_UnidadM:t ORDC_Marca:t ORDC_TiempoENT "
                 "ORDC_Cantidad ORDC_PrecioUNITARIO ORDC_Importe ORDC_Impuesto ORDC_Total ORDC_EstatusD DOC_CantEntrada "
                 "DOC_FolioUltEntrada DOC_FechaUltEntrada:d DOC_CantDevuelta DOC_FolioUltDevol DOC_FechaUltDevol:d "
                 "DOC_CantCancelada DOC_FolioUltCancel DOC_FechaUltCancel:d DOC_CantDevueltaDef DOC_FolioUltDevolDef "
                 "DOC_FechaUltDevolDef:d DOC_CantSaldo",
                 {1, 2}, Existente::SeConserva),
            Tipo(17, "COM_OrdenCompra_Datos", "Proceso: Exportando Datos adicionales Ordenes de Compra",
                 "Proceso: Importando Datos Adicioneles de Ordenes de Compra",
                 "SMSC_FolioORC NombreProg:t NombreSprog:t NombreObra:t Dependencia Unidad:t NumReq:t Solicito:t "
                 "Unidad1:t NumReq1:t FechaCompromiso:d",
                 {1}, Existente::SeConserva),
            Tipo(18, "INV_TipoEntradaSalida", "Proceso: Exportando Tipos de Entradas y Salidas",
                 "Proceso: Importando Tipos de Entradas y Salidas",
                 "TES_Tipo TES_Clave TES_Descripcion:t TES_CapturaCosto:f TES_ActualizaCosto:f TES_Activo:f FOR_Clave",
                 {1, 2}),
            Tipo(19, "INV_TipoOrigenDestino", "Proceso: Exportando Origenes y Destinos",
                 "Proceso: Importando Origenes y Destinos",
                 "TOD_Clave TOD_Descripcion:t TOD_Ubicacion:t TOD_TipoRegistro:f TOD_Activo:f TOD_Estatus TOD_Direccion",
                 {1}),
        };
        // Index 9 is the tenth entry, type 10, and 0 is its first field. Both are positions, so an
        // entry placed before products, or a field before PRD_CLAVE, requires changing them. If
        // the file gives product A number 57 and another product B holds 57, B's number becomes 0.
        a.tipos[9].numeroUnico = 0;  // PRD_CLAVE: the office's number follows the product's code
        return a;
    }();
    return archivo;
}

}  // namespace provexa
