#pragma once
// The printed requisition return: the institution's header, a title with the folio and date, the
// destination, warehouse, area, major account, cost centre (with its name from the accounting
// database) and observations, the status when processed or cancelled, one line per document line
// with its three sub-account levels, and the totals block when there is more than one line. It
// takes the return as its window holds it, in plain values.

#include <QDate>
#include <QString>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::oes {

struct RenglonDevolucionImpreso {
    QString codigo;
    QString descripcion;
    qint64 subCta = 0, sSubCta = 0, sssSubCta = 0;
    Moneda cantidad, costo, importe;
};

struct DevolucionImpresa {
    int folio = 0;
    QDate fecha;
    QString destino;      // the destination's description
    QString almacen;      // the warehouse's name
    QString direccion;    // the direction's name as the window shows it
    QString cuentaMayor;  // the major account as typed
    QString centroCosto;  // the cost centre read from the header's level boxes
    QString observaciones;
    QString estatus;  // "", "A" or "B"
    std::vector<RenglonDevolucionImpreso> renglones;
};

// Prints the return on gImpresora and ends the job (a failed look-up of the cost centre's name
// is reported and leaves the name empty). False when the document could not be delivered.
// The name is read on `contable` as it is.
bool ImprimeDevolucionRequisicion(const ConexionRef& contable, const DevolucionImpresa& d);

}  // namespace provexa::oes
