#pragma once
// The additional data of a purchase order asked for just before it is issued or printed again:
// what the dialog proposes (the stored data of the folio, else the programme and sub-programme
// of the request), the names of programme, sub-programme and work, and the rules of accepting.

#include <QDate>
#include <QString>
#include <optional>

#include "platform/sql/conexion.h"
#include "purchasing/orden_compra.h"

namespace provexa::compras::orden {

constexpr int kLargoNombrePrograma = 30;

// The names of the catalogues; an empty text when a key needed is empty or the catalogue does
// not have it. Nothing after a failed read (reported by the database-error handler).
std::optional<QString> NombrePrograma(const sql::ConexionRef& con, const QString& prog);
std::optional<QString> NombreSubPrograma(const sql::ConexionRef& con, const QString& prog, const QString& sprog);
std::optional<QString> NombreObra(const sql::ConexionRef& con, const QString& prog, const QString& sprog, const QString& obra);

// What the dialog shows when it opens on `folio` for request `solicitud`: the stored data of the
// folio (keys, names, requisitions, units, commitment date, material type, flags, the one who
// authorises and the dependency), or for a folio without them the programme and sub-programme
// proposed for the request. `d` keeps what the caller set (folio, date, signatures). False
// after a failed read (reported; the fields read so far are kept).
bool PropuestaDatosOrden(const sql::ConexionRef& con, int32_t solicitud, DatosAdicionalesOrden& d);

// Accept step 1: a programme, sub-programme or work without name asks whether to go on.
bool FaltaProgramaObra(const DatosAdicionalesOrden& d);
// Accept steps 2 and 4: every key whose name is empty is emptied, the names are cut to 30
// characters.
void PreparaDatosAceptados(DatosAdicionalesOrden& d);

// Why the folio typed in the order dialog is refused (below 1, or so high that no folio would
// follow it); empty when it is accepted.
QString RechazoFolioOrden(int32_t folio);

namespace textos {
inline const QString kFaltaFolioOrden = QStringLiteral("Debe de especificar el FOLIO de la ORDEN de COMPRA a imprimir...");
inline const QString kFaltaProgramaObra =
    QStringLiteral("No ha especificado el programa, subprograma o la obra, ¿desea continuar?");
inline const QString kFechaMinimaOrden = QStringLiteral(
    "La fecha mínima de proceso es menor a la indicada en el documento. ¿Desea modificar la fecha mínima de "
    "proceso? (Necesitará la clave de supervisor)");
}  // namespace textos

}  // namespace provexa::compras::orden
