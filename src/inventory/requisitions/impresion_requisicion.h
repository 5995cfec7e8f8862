#pragma once
// The printed requisition, a delivery document: the header block (destination, warehouse, area,
// major account, cost centre or department, requisition and order numbers), the programme of the
// work keyed by the warehouse, the status, one line per product with its unit, account and
// budget item, the totals when there is more than one line, and the storekeeper's and the
// receiver's signatures. The extended window's line carries a cost-centre column and leaves out
// lines of quantity 0. The document comes as the window holds it, in plain values.

#include <QDate>
#include <QString>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::requisiciones {

struct RenglonRequisicionImpreso {
    QString codigo;
    QString descripcion;
    QString cuenta;
    QString ccosto;
    Moneda cantidad, costo, importe;
};

struct RequisicionImpresa {
    bool extendida = false;
    QString folio;
    QDate fecha;
    int32_t destino = 0;  // the destination's key (its alternate budget item)
    int32_t almacen = 0;  // the warehouse's key (the work of the programme block)
    QString nombreDestino, nombreAlmacen;
    QString area;         // the area's name as the window shows it
    QString cuentaMayor;
    QString centroCosto;  // standard: the cost centre of the header boxes; extended: the department key
    QString nombreDepartamento;  // extended
    QString referencia, ordenCompra;
    QString recibe;  // who receives (the observations)
    bool baja = false;
    std::vector<RenglonRequisicionImpreso> renglones;
};

class ControladorRequisicion;

// The requisition the window shows: the header values and the lines the document engine holds
// (in its row order), the date, area, major account, cost centre (standard) or department
// (extended), destination and cancelled mark of the window.
RequisicionImpresa RequisicionMostrada(const ConexionRef& contable, ControladorRequisicion& c);

// Prints the requisition of company `empresa` on gImpresora and ends the job. False when a read or
// the delivery failed: the read is reported through the error handler and no job is left open.
bool ImprimeRequisicion(const ConexionRef& contable, const ConexionRef& con, int empresa, const RequisicionImpresa& r);

}  // namespace provexa::requisiciones
