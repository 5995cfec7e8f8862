#pragma once
// Processing and cancelling the stock document a window loaded: what is posted or cancelled is
// the document as that window read it. Inside the writing transaction the header row is claimed
// with the row version the window loaded (core/version_documento.h), so a save, processing or
// cancellation made at another workstation since refuses the write, writing nothing.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/condiciones.h"
#include "inventory/kardex/afecta_existencias.h"

namespace provexa::stock {

// The condition that selects the document's header row by its key.
CondicionSQL LlaveDocumentoStock(const DocumentoStock& doc);

// Inside the caller's open transaction: the header row, still at `version` (any version when
// none), claimed until the transaction ends. False when another workstation wrote it since, or
// it is gone (the "modified" error recorded on the connection), or the database failed.
bool ReclamaDocumentoCargado(sql::Conexion& c, const DocumentoStock& doc, std::optional<int64_t> version);

// Inside the caller's transaction, after the claim: the version the header row holds now.
std::optional<int64_t> VersionActualStock(sql::Conexion& c, const DocumentoStock& doc);

enum class FinBajaStock {
    Hecha,       // cancelled and its products' stock computed again without it
    Modificada,  // written or cancelled at another workstation since it was loaded: nothing done
    Falla,       // the database failed (errors on the connection): nothing done
};

// Cancels the document the window loaded at `version` in one transaction (CancelaDocumentoStock
// inside the claim, its audit entry under `usuario`). `version` becomes the version the row is
// left at. A transaction the server aborted to break a deadlock is run again whole
// (sql::ConReintento), so `devoluciones` may run once an attempt, always inside that attempt's
// transaction; a refused version is final.
FinBajaStock CancelaDocumentoCargado(const ConexionRef& con, long usuario, const DocumentoStock& doc,
                                     std::optional<int64_t>& version,
                                     const std::function<bool()>& devoluciones, int modulo,
                                     const QString& textoBitacora);

}  // namespace provexa::stock
