#pragma once
// The relation of released purchase orders: the orders released in a period of dates and a
// window of the time of day, for one supplier or all, one delivery warehouse or all, with or
// without the orders charged directly; one row per order with the sum of its line totals.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::compras {

inline const QString kSinOrdenesLiberadas =
    QStringLiteral("No se encontraron ÓRDENES DE COMPRA LIBERADAS con los criterios aplicados...");
inline const QString kFolioNoEncontradoRelacion = QStringLiteral(
    "El folio que especificó no se encontró, verifique si es el folio que busca o si es de otro tipo de documento...");
inline const QString kHoraNoValidaRelacion = QStringLiteral("La hora capturada no es válida. Escríbala como hh:mm.");

struct FiltroRelacionOC {
    // A date before 2000 (or none) is the widest bound: 01/01/1899 and 31/12/2099.
    QDate inicial, final_;
    // Times as typed: empty is 00:00 and 23:59; another text that is no time is refused.
    QString horaInicial, horaFinal;
    int proveedor = 0;  // 0 all
    int almacen = 0;    // 0 all
    // With it, the orders charged directly (a negative delivery warehouse) are listed too.
    bool cargoDirecto = false;
};

struct FilaRelacionOC {
    long folio = 0;
    // The sum of the order's line totals; none when it does not fit the money type (shown and
    // printed blank, never as another amount).
    std::optional<Moneda> importe;
    QDate fecha;
    QTime hora;
    int proveedor = 0;
    QString nombre;  // the supplier's first 60 characters
};

enum class FinRelacionOC { Hecha, HoraNoValida, Falla };

// The released orders that match, by folio. A cancelled order is listed too.
FinRelacionOC ConsultaRelacionOC(sql::Conexion& con, const FiltroRelacionOC& f, std::vector<FilaRelacionOC>& filas);

// The first row whose supplier (kind 1) or folio (kind 2) is `valor`; -1 when none.
int BuscaEnRelacion(const std::vector<FilaRelacionOC>& filas, int tipo, long valor);

// Prints the rows with the period of the date fields as they are and the options line. An
// amount or the total that does not fit prints blank, told once when the printout is out.
bool ImprimeRelacionOC(const std::vector<FilaRelacionOC>& filas, const QDate& inicial, const QDate& final_,
                       const QString& opciones);

// "OPCIONES DE IMPRESION: " with the supplier and the warehouse chosen (or all).
QString OpcionesRelacionOC(int proveedor, const QString& nombreProveedor, int almacen, const QString& nombreAlmacen);

// A date as the relation shows it: "10/MAR/2026".
QString FechaRelacionOC(const QDate& fecha);
// A time as the relation shows it: "07:05:00 AM".
QString HoraRelacionOC(const QTime& hora);

}  // namespace provexa::compras
