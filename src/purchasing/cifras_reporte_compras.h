#pragma once
// The sums the purchasing reports print. A sum is exact or has no value (TotalExacto): a total
// whose amounts do not fit the money type prints blank, never short of an amount, and the user
// is told once when the printout is out.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/operaciones_moneda.h"
#include "core/valores.h"
#include "platform/printing/impresora.h"

namespace provexa::compras {

// Turns the fields of `plantilla` whose positions (counted from 0 over its text and numeric
// fields, as the values are taken) are in `blancos` into blanks of their width: a numeric field
// becomes a text field that prints its value (an empty text) as blanks.
void BlanqueaCamposCompras(QString& plantilla, QVariantList& valores, const std::vector<int>& blancos);

template <typename T>
struct EsCifraOpcional : std::false_type {};
template <typename T>
struct EsCifraOpcional<std::optional<T>> : std::true_type {};

// Prints the lines of one report run whose figures may be unknown sums, and remembers whether
// any was left blank.
class CifrasReporteCompras {
public:
    // `gImpresora.ImprimeFormato` with these values; an unknown figure (an empty optional: a
    // sum that does not fit, or a share of one) prints blank in its field.
    template <typename... V>
    void Imprime(const QString& plantilla, const V&... valores)
    {
        QVariantList lista;
        std::vector<int> blancos;
        (Agrega(lista, blancos, valores), ...);
        Imprime(plantilla, lista, blancos);
    }
    // Whether a figure of the run was left blank.
    bool Excedido() const { return excedido_; }
    // Tells, once, that totals were left blank (when one was).
    void Avisa(const QString& titulo) const;

private:
    template <typename V>
    void Agrega(QVariantList& lista, std::vector<int>& blancos, const V& v)
    {
        if constexpr (EsCifraOpcional<V>::value) {
            if (!v) blancos.push_back(int(lista.size()));
            lista << (v ? impresion::Variante(*v) : QVariant(QString()));
        } else {
            lista << impresion::Variante(v);
        }
    }
    void Imprime(QString plantilla, QVariantList valores, const std::vector<int>& blancos);

    bool excedido_ = false;
};

}  // namespace provexa::compras
