#pragma once
// What an exercised journal entry of the accounting database pays: its concept text, read from
// the concept pieces of [Polizas Ejercicio], names the purchase orders after "OC=" and the
// official receipts (by their reference number) after "RO=".
//
// Grammar: the markers are upper case and only the first of each counts; text before a marker
// is ignored. The order list runs from "OC=" to the end of the text; the receipt list from
// "RO=" to just before a later "OC=", else to the end. A list is split at every comma and each
// item is one number, blanks around it allowed.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"

namespace provexa::marcas {

// One item of a list: as written (what the progress shows) and, when it is a whole number that
// fits a folio, that number. Nothing else ever reaches a statement: an item that is not a whole
// number ("", "12a", "0 OR 1=1", an item that runs into another marker) is passed over.
struct ElementoConcepto {
    QString texto;
    std::optional<int32_t> numero;
    bool operator==(const ElementoConcepto&) const = default;
};

struct ConceptoPoliza {
    std::vector<ElementoConcepto> ordenes;
    std::vector<ElementoConcepto> recibos;
};

ConceptoPoliza AnalizaConcepto(const QString& concepto);

// One exercised journal entry: type, number and date identify it; its concept is its pieces
// with PCNC1 0 and PCNC2 21 to 30 joined in PCNC2 order.
struct PolizaEjercicio {
    QString tipo;
    int32_t numero = 0;
    QDate fecha;
    QString concepto;
};

// The entries of type `tipo` dated from `desde` to `hasta` (whole days), in type, number and
// date order, read in one statement on the accounting connection `contable`, which the caller
// has open. Nothing after a failure (reported through ManejaErrorBD).
std::optional<std::vector<PolizaEjercicio>> LeePolizasEjercicio(const ConexionRef& contable, const QString& tipo,
                                                                const QDate& desde, const QDate& hasta);

}  // namespace provexa::marcas
