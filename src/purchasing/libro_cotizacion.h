#pragma once
// The requests for quotation as workbooks, to send them to the suppliers electronically: one
// workbook per stored quotation with the content of its printed page (without the blanks for the
// supplier's answers), in the folder "Solicitudes de Cotizacion" of the program folder.

#include <QString>
#include <QStringList>

#include "platform/workbook/libro_excel.h"
#include "purchasing/documento_cotizacion.h"

namespace provexa::compras {

inline const QString kCarpetaCotizaciones = QStringLiteral("Solicitudes de Cotizacion");

// The sheet of quotation n (1-based) written into `libro`'s active sheet.
void LlenaLibroCotizacion(LibroExcel& libro, const DocumentosCotizacion& d, int n);

// "<carpeta>/Solicitudes de Cotizacion/Cotizacion No. 57-2-1.xlsx".
QString ArchivoCotizacion(const QString& carpetaPrograma, const DocumentosCotizacion& d, int n);

// Writes every workbook (a file already there is replaced). A folder that cannot be made is
// reported by CreaRutaCompleta and nothing is written; a workbook that cannot be written is
// named in a message and the next one is still written. The files written, in order.
QStringList GenerarArchivos(const DocumentosCotizacion& d, const QString& carpetaPrograma);

namespace textos::cotizacion {
inline const QString kLibroNoGuardado = QStringLiteral("No se pudo guardar el archivo ");
inline const QString kTituloLibro = QStringLiteral("Generar archivos de Excel");
}  // namespace textos::cotizacion

}  // namespace provexa::compras
