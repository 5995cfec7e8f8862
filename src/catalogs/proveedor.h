#pragma once
// A supplier as GEN_Proveedor stores it, as one typed value, and the one list of its columns.
// Every writer and reader of a whole supplier row goes through this list: the supplier window's
// save and its read, the office-to-site exchange file (whose field order is the list's order)
// and the catalogue transfer's load. A new column is one more entry here.
//
// Numbers a stored row may leave empty (an imported row, say) are optional, so a row read and
// shown again shows the empty field it had, not a 0.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/recordset.h"

namespace provexa {

struct Proveedor {
    long clave = 0;
    int tipoProveedor = 1;  // 1 local, 2 national, 3 foreign
    QString nombre, domicilio, numExterior, numInterior, referencia, colonia, ciudad, municipio;
    QString estado;      // the state's name
    int entidadFed = 0;  // the chosen state's ESA_Clave
    QString pais, codigoPostal, telefono, fax, correo, web, rfc, curp;
    int tipo = 0;   // 1 person, 2 company
    int grupo = 0;  // 1 goods, 2 services, 3 both
    std::optional<int> tipoMoneda;
    std::optional<long> diasCredito, tiempoEntrega;
    std::array<std::optional<double>, 6> descuentos;
    QDate fechaAlta;  // invalid: none
    QString contactoNombre, contactoDomicilio, contactoColonia, contactoCiudad, contactoMunicipio, contactoEstado,
        contactoPais, contactoCodigoP, contactoTel, contactoFax, contactoCorreo, contactoRFC;
    int tipoPago = 0;  // 0 cash, 1 credit
    QString clabeBancaria, sucursal, banco, cuentaContab;
};

// Who writes a column of the row.
enum UsoColumnaProveedor : unsigned {
    kRegistroCompleto = 1,  // the supplier window's save and the exchange file
    kEnTraspaso = 2,        // the catalogue transfer's load, which leaves the rest to their defaults
};

struct ColumnaProveedor {
    const char* nombre;
    // How the exchange file writes the field: 't' text, 'f' flag, 'd' date, 0 as it comes.
    char claseIntercambio;
    unsigned usos;
    QVariant (*valor)(const Proveedor&);
    void (*lee)(Proveedor&, const QVariant&);
};

// Every column of a supplier, in the exchange file's order.
const std::vector<ColumnaProveedor>& ColumnasProveedor();

// The bound values of the columns a writer writes, in the list's order.
QVariantList ValoresProveedor(const Proveedor& p, UsoColumnaProveedor uso);
// INSERT of the columns a writer writes, their values as ValoresProveedor gives them.
QString InsertaProveedorSql(UsoColumnaProveedor uso);
// UPDATE of the window's columns but the key, by PRO_Clave: the values of ValoresProveedor
// without the key, then the key.
QString ActualizaProveedorSql();
QVariantList ValoresActualizaProveedor(const Proveedor& p);
// The exchange record's fields ("PRO_Nombre:t …"), as the exchange's record types describe them.
QString CamposIntercambioProveedor();

// The refusals of what the supplier's columns cannot mean, each naming its field as the supplier
// window labels it: days of credit or delivery below 0 or past their INT column, a discount
// outside 0 to 100 or with more than the four decimals its column keeps, a text holding a NUL
// character. Empty when every value can be stored: both engines then store the same.
QStringList RevisaProveedor(const Proveedor& p);

// A whole number typed into a field of the supplier (days of credit, delivery time): none when
// the field is empty; a text that is no whole number ("1.5", "2.000", "abc") is refused into
// `rechazos`, naming `campo`, and gives none.
std::optional<long> EnteroTecleadoProveedor(const QString& texto, const QString& campo, QStringList& rechazos);
// A discount percentage typed: none when empty; a text that is no number is refused likewise.
std::optional<double> DescuentoTecleadoProveedor(const QString& texto, const QString& campo, QStringList& rechazos);
// The label of discount k (0 to 5) in the window: "% Descuento 1".
QString EtiquetaDescuentoProveedor(size_t k);

// The current row of a recordset over GEN_Proveedor (SELECT *).
Proveedor ProveedorDeFila(const sql::Recordset& rs);

// One supplier by its key: what a field that names a supplier reads when the user leaves it
// (the supplier window's key, a receipt's supplier).
struct LecturaProveedor {
    bool ok = false;                     // false: the look-up failed
    std::optional<Proveedor> proveedor;  // nothing: no supplier has the key
};
enum class ReintentoLectura {
    Ninguno,   // one attempt; the failure is the caller's to handle (a routine that retries itself)
    Pregunta,  // a lost connection is told and retried as the user says (LeeConReintento)
};
LecturaProveedor LeeProveedor(const sql::ConexionRef& con, long clave, ReintentoLectura reintento);

}  // namespace provexa
