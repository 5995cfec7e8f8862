/*
 * Supplies the Spanish wording that the requisition returns show for missing accounting data, a
 * refused requisition, a save that cannot go on and line checks. The texts are plain constants
 * without logic; being inline, they are one object shared by the sources that include them. Those
 * with numbered markers are templates, to be completed with arg() before they are shown.
 */
#pragma once
// The texts of the requisition returns window that the other entries and exits window does not
// share with it (inventory/movements/textos_oes.h holds those).

#include <QString>

namespace provexa::devrq::textos {

inline const QString kBanner = QStringLiteral("DEVOLUCIÓN de REQUISICIONES al ALMACEN");
inline const QString kSinContabilidad =
    QStringLiteral("No hay conexion a contabilidad o la estructura del Centro de Costo es Incorreta");
inline const QString kSinDatosContables = QStringLiteral(
    "No se encuentran los DATOS DE CONTABILIDAD o la BASE DE DATOS que se estableció no es de Vantrel, entre al menú "
    "DATOS GENERALES - EMPRESA y especifique la base de datos...");
inline const QString kSinRegistroContable = QStringLiteral(
    "NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de Vantrel, entre a DATOS GENERALES - "
    "EMPRESA y registre la base de datos...");

// The returned requisition.
inline const QString kFolioReqRequerido = QStringLiteral(
    "Debe de especificar el FOLIO DE LA REQUISICION de la que hará la DEVOLUCION, Verifique...");
// %1 takes the requisition number, as in the next two texts: arg(25) gives "NO EXISTE LA
// REQUISICION NUMERO 25, Verifique...".
inline const QString kReqNoExiste = QStringLiteral("NO EXISTE LA REQUISICION NUMERO %1, Verifique...");
inline const QString kReqNoProcesada = QStringLiteral("La REQUISICION NUMERO %1 no está PROCESADA, Verifique...");
inline const QString kReqDadaDeBaja = QStringLiteral("La REQUISICION NUMERO %1 está DADA DE BAJA, Verifique...");

// Save and processing.
inline const QString kDestinoRequerido = QStringLiteral("Debe indicar la clave del DESTINO");
inline const QString kSinProductos = QStringLiteral(
    "El documento no puede ser actualizado ya que no se han capturado productos, verifique...");
inline const QString kErrorProceso =
    QStringLiteral("Error en las transacciones de actualización e inserción, favor de verificar");

// Lines.
inline const QString kEntradaSinMovimientos =
    QStringLiteral("Se intenta dar entrada a un producto que no tiene registrados movimientos en el inventario");
// Two markers: %1 is the product and %2 the requisition. With chained arg() calls the product must
// come first, since each call fills the lowest marker left.
inline const QString kNoEnRequisicion = QStringLiteral("El Producto %1 no está registrado en la requisición %2, Verifique...");
inline const QString kCantidadMayor =
    QStringLiteral("La cantidad no debe de ser mayor a la registrada en la requisición: %1");
inline const QString kTituloUnidades = QStringLiteral("UNIDADES");

}  // namespace provexa::devrq::textos
