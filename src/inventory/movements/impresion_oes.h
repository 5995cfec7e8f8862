#pragma once
// The printed other entry or exit: the institution's header, a title with the movement type,
// folio and date, the origin or destination, warehouse, observations and status, one line per
// product with a quantity, the document's total and the signature block. It takes the document
// as plain values; who prepared it is asked while printing.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::oes {

struct RenglonImpresoOES {
    QString partida;  // the product's sub-line as the line shows it
    QString codigo;
    QString unidad;
    QString descripcion;
    Moneda cantidad, costo, importe;
};

struct OtraEntradaSalidaImpresa {
    bool entrada = true;
    QString nombreTipo;  // the movement type's description
    int folio = 0;
    QDate fecha;
    QString nombreOrigen;  // origin or destination
    QString nombreAlmacen;
    QString observaciones;
    QString estatus;  // "", "A" or "B"
    std::vector<RenglonImpresoOES> renglones;
    // The document's total as its window shows it; nothing when it does not fit the money type.
    std::optional<Moneda> total = Moneda();
};

// Prints the document of company `empresa` on gImpresora, its signers read on `con`. False when
// the signers could not be read (reported, nothing printed) or the document could not be
// delivered.
bool ImprimeOtraEntradaSalida(const ConexionRef& con, int empresa, const OtraEntradaSalidaImpresa& d);

// The blanks put before the preparer's name to centre it under a line of 30: 15 − length / 2,
// halves to the even number, never below 0.
int BlancosCentrado(int longitud);

// A description cut into pieces of `ancho` characters (one empty piece for an empty text).
QStringList TrozosTexto(const QString& texto, int ancho);

}  // namespace provexa::oes
