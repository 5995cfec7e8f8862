#pragma once
// The printed comparison table: a landscape document with the request, one or two tables of
// three quotations side by side (brand, delivery days, unit price and amount per product, the
// cheapest supplier of each product in bold), each quotation's totals, contact, currency and
// payment terms, the observations, the totals of the chosen suppliers, the signatures and the
// company's footer text.

#include <optional>

#include "platform/printing/impresora.h"
#include "purchasing/cuadro_cotizaciones.h"

namespace provexa::compras {

inline const QString kEmpresaCalvessa = QStringLiteral("TECNOLOGICA DE Calvessa");
inline const QString kEmpresaNelvaroCorto = QStringLiteral("Nelvaro");

struct EmpresaCuadro {
    QString institucion;  // CIANOM
    QString rfc;          // ERFC1
    QString idDocumento;  // PAR_IdDoctoCuadroCot
    QString logotipo;     // EMP_Logotipo
    QString pie;          // PAR_TextoPiePaginaCuadroCot
    bool calvessa = false;  // footer identifier, no signatures
    bool nelvaro = false;   // prices with two decimals

    static EmpresaCuadro DeSesion(const QString& nombreEmpresa);
};

struct CuadroImpreso {
    GrupoCuadro grupo;
    std::vector<ColumnaCuadro> columnas;  // at most six
    QString elaboro, autorizo, observaciones;
    QDate elaboracion;
    EmpresaCuadro empresa;
};

// None when a sum leaves the money type (printed blank).
struct TotalesElegidos {
    std::optional<Moneda> subtotal = Moneda(), impuesto = Moneda();
};

// Composes and ends the job. False when the document could not be delivered. `elegidos`
// receives the totals of the chosen suppliers. A sum past the money type prints blank, told once.
bool ImprimeCuadroCotizaciones(impresion::Impresora& imp, const CuadroImpreso& c, TotalesElegidos* elegidos = nullptr);

// The pieces of a long product text after the first 42 characters: 43 characters each from
// character 43 on, at most five.
QStringList ContinuacionesCuadro(const QString& texto);

// The lines of the footer text: one when it fits 180 characters, else one per 180 characters
// and one more.
QStringList LineasPieCuadro(const QString& texto);

}  // namespace provexa::compras
