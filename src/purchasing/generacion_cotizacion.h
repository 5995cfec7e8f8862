#pragma once
// Storing the requests for quotation of one generation: one quotation per supplier with the
// lines sent to it, all of one group of the purchasing number, and the request's lines marked
// as sent to quotation. All suppliers in one transaction: a failure stores and marks nothing,
// so the pages and workbooks made afterwards always name stored quotations and the numbering
// has no gaps.

#include <QDateTime>
#include <cstdint>
#include <vector>

#include "platform/sql/conexion.h"
#include "purchasing/lineas_cotizacion.h"

namespace provexa::compras {

struct DatosGeneracion {
    int32_t folio = 0;       // the request
    int32_t consecCOM = 0;   // its purchasing number
    std::vector<int32_t> proveedores;    // the supplier fields that hold a key, in field order
    std::vector<LineaCotizacion> lineas;  // LineasACotizar of the window's lines
    bool conPartida = false;  // the budget item is copied (EMP_PttosNivelPartidaenCuenta >= 1)
    QDateTime ahora;
};

struct ResultadoGeneracion {
    enum class Estado {
        Guardada,
        NoExiste,    // the request was deleted meanwhile
        Falla        // a statement failed (errors on the connection); nothing stored
    } estado = Estado::Falla;
    int32_t grupo = 0;  // the group taken
    int cuenta = 0;     // the quotations stored, numbered 1, 2, ... in supplier-field order
};

// One transaction on `con`: the choice of folios of requests and of quotations (in that order,
// the one lock order of purchasing: request, quotation, order), the request's version raised
// (its lines change: a request form that loaded it before cannot write them back), the group as the highest stored plus one, the quotation headers and lines as
// multi-row inserts and the request lines sent marked '*' in one statement.
ResultadoGeneracion GeneraSolicitudesCotizacion(sql::Conexion& con, const DatosGeneracion& datos);

}  // namespace provexa::compras
