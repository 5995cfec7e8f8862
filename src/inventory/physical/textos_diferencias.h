/*
 * Holds the fixed texts of the differences run and of the application of the counts, which
 * CorreDiferencias and CorreAjuste show or write to the audit log. They share a namespace with the
 * capture's texts, which supply the error and system titles used beside them.
 */
#pragma once
// The messages and captions of the count differences and of their application, exact.

#include <QString>

namespace provexa::conteo::textos {

inline const QString kTituloDiferencias = QStringLiteral("Direfencias de Inventario Físico");
inline const QString kTituloAjustes = QStringLiteral("Aplicación de ajustes de INVENTARIO FISICO");
inline const QString kTituloProceso = QStringLiteral("PROCESO");
inline const QString kPreguntaDiferencias =
    QStringLiteral("¿Desea Realizar el Proceso de diferencias de INVENTARIO FÍSICO?");
inline const QString kPreguntaAjuste = QStringLiteral("¿Desea Ajustar el INVENTARIO TEÓRICO?");
// CorreAjuste shows this when no movements are found, and then lets the window close.
inline const QString kSinAjustes = QStringLiteral(
    "NO se encontraron movimientos de ajustes al INVENTARIO, favor de realizar el proceso de Diferencias de Fìsico vs "
    "Teórico (paso anterior)...");
inline const QString kProcesoConcluido = QStringLiteral("PROCESO CONCLUIDO....");
inline const QString kTituloFin = QStringLiteral("FIN");
inline const QString kNoExisteAlmacen = QStringLiteral("No existe ALMACÉN, verifique...");
inline const QString kCatalogoALMACENES = QStringLiteral("Catálogo de ALMACENES");
inline const QString kAyudaAlmacenDiferencias = QStringLiteral(
    "Clave del Almacén.<Enter>=Todos los Almacenes...   <F2> Catálogo Alfabético, <F3> Catálogo Numérico");
inline const QString kObservacionAjuste = QStringLiteral("Ajuste Inventario Físico");

// Ends in "de " because the option's name and the warehouse number are appended.
inline const QString kBitacoraDiferencias = QStringLiteral("Inv. Físico - Diferencias de ");
// The number of rows applied follows, as in "No. Registros: 48".
inline const QString kBitacoraAplicacion = QStringLiteral("Inv. Físico - Aplicación - No. Registros: ");

}  // namespace provexa::conteo::textos
