#pragma once
// The import of the previous year's unpaid documents (ADEFAS): the candidates still to import,
// the copy of the ticked ones (header, invoices, lines, retentions) into the prior-year tables of
// this database, one transaction a document, and the printed list of every imported document.

#include <QString>
#include <optional>
#include <vector>

#include "accounting/anio_anterior.h"
#include "accounting/anio_anterior_documentos.h"
#include "core/valores.h"

namespace provexa {

// The unpaid documents of the previous year (on `anterior`) not yet imported under `anio` (keys
// read once from `con`): orders and instalments by name (Spanish order) then folio, then official
// receipts by name then reference, each receipt at its lines less retentions plus its tax. False
// when a statement failed (errors on the connection that failed; `fallaEnAnterior` says which).
bool CandidatosADEFAS(sql::Conexion& anterior, sql::Conexion& con, int anio, std::vector<DocumentoADEFAS>& docs,
                      bool* fallaEnAnterior = nullptr);

// How a save of ticked documents ended.
struct ResultadoImportacionADEFAS {
    enum class Fin {
        Completa,        // every document copied or passed over
        SinCuenta,       // a supplier account without a row in CXP_ADEFASCuentas
        CuentaVacia,     // a row whose ADEFAS account is empty
        FallaAnterior,   // a read of the previous year's database failed
        FallaActual,     // a statement on this database failed (that document rolled back)
    } fin = Fin::Completa;
    int importados = 0;
    int omitidos = 0;  // already imported by then, or gone from the previous year
    QString cuenta;    // the account of SinCuenta / CuentaVacia
    QString error;     // the failed statement's "Error número: ..." text of FallaActual
};

// Copies `docs` (the ticked rows, in grid order) from `anterior` to `con` under `anio`. The
// documents are read set-based and written in transactions of up to a thousand documents, their
// headers and rows in a few statements; each header is checked again by its key as it is
// written, so a document another workstation imported meanwhile is passed over, never doubled,
// and each document is written whole or not at all. Stops at the first document whose supplier
// account has no ADEFAS account, or at a failure; the documents copied before stay.
ResultadoImportacionADEFAS ImportaDocumentosADEFAS(sql::Conexion& anterior, sql::Conexion& con, int anio,
                                                   const std::vector<DocumentoADEFAS>& docs);

// The window's save: reads the configuration, opens gConexionADEFAS, imports, closes it and says
// how it ended ("Documentos guardados con éxito.", the account messages, or the error).
ResultadoImportacionADEFAS GrabarDocs(const std::vector<DocumentoADEFAS>& docs, const QString& tituloVentana);

// The window's load: the configuration row, the candidates and the closing of the link; a
// failure is reported and leaves `docs` empty. False when nothing could be listed.
bool CargarDocumentosADEFAS(std::vector<DocumentoADEFAS>& docs, const QString& tituloVentana);

// One line of the printed list of imported documents.
struct RenglonImpresoADEFAS {
    int clase = 1;  // 1 order or instalment, 2 official receipt
    int anio = 0;
    QString folio;
    QString nombre;
    Moneda importe;
};
// Every imported document of every year, by kind, year, name and folio; a receipt at its lines
// less its retentions. Nothing when the statement failed.
std::optional<std::vector<RenglonImpresoADEFAS>> LeeImportadosImpresionADEFAS(sql::Conexion& con);
// "REPORTE DE ADEFAS IMPORTADAS AL ..." through gImpresora; "No se encontro información." when
// there is nothing. False when nothing was printed.
bool ImprimeADEFASImportadas(sql::Conexion& con, const QString& tituloVentana);

namespace textos_adefas_importacion {
inline const QString kGuardados = QStringLiteral("Documentos guardados con éxito.");
inline const QString kSinCuentas = QStringLiteral("No existen cuentas de ADEFAS registradas.");
inline const QString kEntreACuentas = QStringLiteral("Entre a Utilerías -> ADEFAS -> Cuentas");
inline const QString kSinCuentaPara = QStringLiteral("No existe cuenta de ADEFAS registrada para: ");
inline const QString kNoEncontrado = QStringLiteral("No se encontro.");
inline const QString kSinInformacion = QStringLiteral("No se encontro información.");
inline const QString kTotalExcedido = textos_importes::kTotalExcedido;
inline const QString kTituloReporte = QStringLiteral("REPORTE DE ADEFAS IMPORTADAS AL ");
}  // namespace textos_adefas_importacion

}  // namespace provexa
