/*
 * Holds the fixed texts of the count capture as inline constants, so that including the header in
 * several sources still gives one object for each. Those declared as references reuse the texts of
 * the stock movements, and a wording changed there changes here too. The namespace is shared with
 * the texts of the differences, so a name may be defined in only one of the two headers.
 */
#pragma once
// The messages and captions of the physical count capture, exact.

#include <QString>

#include "inventory/movements/textos_oes.h"

namespace provexa::conteo::textos {

inline const QString kTituloForma = QStringLiteral("Captura de INVENTARIO FISICO");
inline const QString& kTituloERROR = oes::textos::kTituloERROR;
// The two blanks that end each banner belong to the text.
inline const QString kBannerAlta = QStringLiteral("**ALTA**  ");
inline const QString kBannerBaja = QStringLiteral("**Dado de Baja**  ");
inline const QString kBannerActualizada = QStringLiteral("**Actualizada**  ");

inline const QString kAyudaFolio = QStringLiteral("Indique el folio de Documento");
inline const QString kAyudaFecha = QStringLiteral("Indique la fecha de captura del documento");
inline const QString kAyudaAlmacen = QStringLiteral(
    "Clave del Almacen a Afectar: Numerico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico.");
inline const QString kAyudaObservaciones = QStringLiteral("Observaciones: Hasta 100 caracteres.");

inline const QString& kSinAlmacenes = oes::textos::kSinAlmacenes;
inline const QString& kTituloMensajeSistema = oes::textos::kTituloMensajeSistema;
// Also shown by CorreDiferencias when the warehouse is 0 or less, so a new wording affects both
// windows.
inline const QString kFaltaAlmacen = QStringLiteral("Favor de especificar el ALMACEN, Verifique...");
// The %1 is a QString::arg placeholder for the typed key; without that call it would appear
// literally.
inline const QString kAlmacenNoExiste =
    QStringLiteral("La clave %1 del ALMACEN no existe. Favor de verificar su captura...");
inline const QString kSinMovimientos = QStringLiteral(
    "El documento no puede ser actualizado ya que no se capturaron movimientos.  Favor de verificar su captura...");
inline const QString& kPreguntaBaja = oes::textos::kPreguntaBaja;
inline const QString& kTituloBorrar = oes::textos::kTituloBorrar;
inline const QString kCatalogoAlmacenes = QStringLiteral("Catálogo de Almacenes");
inline const QString kCatalogoProductos = QStringLiteral("Catálogo de PRODUCTOS");

inline const QString kProductoNoExiste =
    QStringLiteral("El producto seleccionado no existe.  Favor de verificar su captura...");
inline const QString kProductoRepetido = QStringLiteral("Ese PRODUCTO ya se registró con anterioridad...");
inline const QString kTituloActualizar = QStringLiteral("Actualizar Registro");
// Only for counts below 0: a count of 0 is valid and stays in the grid as "0".
inline const QString kFisicoNegativo =
    QStringLiteral("No es posible capturar inventario físico negativo, Verifique...");
// The limit is 14 digits before the point and 4 after it, 18 in all. It is written out in the
// text, so it must be changed by hand if the column changes.
inline const QString kCantidadExcedida = QStringLiteral(
    "La cantidad excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...");
inline const QString kEliminarRenglon = QStringLiteral("Desea eliminar el renglón ?...");
inline const QString kTituloBorrarRenglon = QStringLiteral("Borrar");

// Audit texts.
inline const QString kBitacoraAlta = QStringLiteral("Inv. Físico - Alta - Folio: ");
// The audit prefixes end in a blank so that the folio can follow directly, as in "Folio: 25".
inline const QString kBitacoraCambio = QStringLiteral("Inv. Físico - Cambio - Folio: ");
inline const QString kBitacoraBaja = QStringLiteral("Inv. Físico - Baja - Folio: ");

}  // namespace provexa::conteo::textos
