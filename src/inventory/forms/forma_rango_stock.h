#pragma once
// The stock report windows over a date range (kardex, movements summary): the frame with the
// "Fecha Del" and "Al" fields in place of the existence date.

#include "inventory/forms/forma_reporte_stock.h"

namespace provexa::controles {
class sText;
}

namespace provexa::inventario {

class FormaRangoStock : public FormaReporteStock {
    Q_OBJECT
public:
    FormaRangoStock(FormaStock forma, const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    controles::sText* FechaDel;  // "sText1(0)": the first day of the current month at load
    controles::sText* FechaAl;   // "sText1(1)": today

protected:
    virtual ResultadoReporteStock ImprimeRango(FiltroStock& f, const QDate& desde, const QDate& hasta) = 0;
    ResultadoReporteStock Imprime(FiltroStock& f, const QDate& fecha) override;
};

class Kardex : public FormaRangoStock {
    Q_OBJECT
public:
    explicit Kardex(QWidget* padre = nullptr);

protected:
    ResultadoReporteStock ImprimeRango(FiltroStock& f, const QDate& desde, const QDate& hasta) override;
};

class ResumenInventario : public FormaRangoStock {
    Q_OBJECT
public:
    explicit ResumenInventario(QWidget* padre = nullptr);

protected:
    ResultadoReporteStock ImprimeRango(FiltroStock& f, const QDate& desde, const QDate& hasta) override;
};

}  // namespace provexa::inventario
