#pragma once
// What the treasury's listing reports share: lines of 134 columns after a margin of three
// blanks with their fields placed by column, the company heading with the title and running
// head, the supplier and bank level filters, and the accounting names read once per key on one
// accounting opening kept for the whole printout.

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

#include "core/condiciones.h"
#include "core/valores.h"
#include "core/sesion.h"

namespace provexa::reportes_tesoreria {

inline const QString kMargenReporte = QStringLiteral("   ");
constexpr int kAnchoLineaReporte = 134;

// A field of a line: at `columna` (counted from 1 over the line with its three-blank margin), a
// text field `ancho` wide, or an amount ("###,###,##0.00") when `ancho` is 0, or the literal
// `literal`.
struct CampoReporte {
    int columna;
    int ancho = 0;
    QString literal = {};
};
QString LineaReporte(std::initializer_list<CampoReporte> campos);
// Rules of `ancho` "-" at the columns given.
QString RayaReporte(std::initializer_list<int> columnas, int ancho = 14);
// The rule of 134 "=" that ends the running head.
QString RayaEncabezado();

// A date as "dd/MM/yyyy"; empty when there is none.
QString FechaReporte(const QVariant& v);
QString FechaReporte(const QDate& d);
// The blank line of the margin and 134 columns.
QString LineaEnBlanco();
// Writes `valor` into a text field of `linea` as a template's text field prints it: at `columna`
// (counted as in `CampoReporte`), cut or padded with blanks to `ancho`.
void ColocaCampo(QString& linea, int columna, int ancho, const QString& valor);
// Writes an amount's text (as CampoImporteReporte or CampoTotalReporte give it) right-aligned in
// the `ancho` columns from `columna` on (counted as in `CampoReporte`). A figure wider than that is
// never cut: it takes the blanks before the field (one is left), and when they are not enough
// the rest of the line moves right to make room: the columns it moved them by.
int ColocaImporte(QString& linea, int columna, int ancho, const QString& cifra);
// Prints a line of `plantilla` (the amount columns left blank in it) with the amounts written
// into it afterwards, each `ancho` wide at its column (ColocaImporte).
void ImprimeLineaImportes(const QString& plantilla, const QVariantList& valores,
                          std::initializer_list<std::pair<int, QString>> importes, int ancho = 14);
QVariant ImporteReporte(Moneda m);
// An amount as the report's amount field prints it ("###,###,##0.00", 14 characters), from its
// exact value: its cents whatever its size, the same text the field prints for ImporteReporte.
// An amount too large for the 14 characters is the whole figure, wider.
QString CampoImporteReporte(Moneda m);

// A running total of a report: the exact sum of its amounts, or none once an amount is unknown
// or the sum falls outside the money type, so that no total prints wrapped round or short.
class TotalReporte {
public:
    void Suma(const std::optional<Moneda>& importe);
    std::optional<Moneda> Valor() const { return total_.Valor(); }
    // Whether an amount of this total since the report began was lost (remembered across
    // `Reinicia`, for the notice at the end).
    bool Excedido() const { return excedido_; }
    void Reinicia() { total_ = TotalExacto(); }

private:
    TotalExacto total_;
    bool excedido_ = false;
};
// A total for a text field 14 wide: as CampoImporteReporte prints it, or blank when unknown.
QString CampoTotalReporte(const std::optional<Moneda>& m);
// A total's numeric field of a template: the picture `imagen` when the total is known, its value
// then appended to `valores`; as many blanks when it is not (a field given no value, or an empty
// text, would print 0.00), so the fields after it still take their own values.
QString ImagenTotalReporte(const std::optional<Moneda>& total, const QString& imagen, QVariantList& valores);
inline const QString kTotalesExcedidos = QStringLiteral(
    "La suma de los importes excede el importe máximo que se puede mostrar: los totales que la exceden se dejan en "
    "blanco.");
// Tells, once the printout is out, that totals were left blank.
void AvisaTotalesExcedidos(bool excedidos, const QString& titulo);

// Opens the printout with the company's heading, the title and the running head: weekday and
// date, time, a blank line, the heading lines (without their margin) and the closing rule.
void EncabezadoReporte(const QString& titulo, const QStringList& encabezados, int alineacionTitulo = 2);

// The filter of an account key column by its levels: each non-empty level box (values and
// ranges, compared as typed) on the characters of its level.
CondicionSQL CondicionNivelesProveedor(const QStringList& niveles, const QString& columna);

// Names of the accounting database, read once per key on the accounting connection `contable`
// (the report's, held open by its entry point); empty when the connection is not open or the key
// is missing.
class NombresContables {
public:
    explicit NombresContables(ConexionRef contable);
    ~NombresContables();
    NombresContables(const NombresContables&) = delete;
    NombresContables& operator=(const NombresContables&) = delete;
    QString Cuenta(const QString& cuenta);
    // Reads the names of these accounts with a few statements instead of one an account (a
    // report names hundreds of suppliers); an account the statements do not find is looked up
    // on its own when it is asked for.
    void PrecargaCuentas(const QStringList& cuentas);
    QString Directorio(long clave);

private:
    ConexionRef contable_;
    bool abierta_ = false;
    QHash<QString, QString> cuentas_;
    QHash<long, QString> directorio_;
};

}  // namespace provexa::reportes_tesoreria
