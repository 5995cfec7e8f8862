#pragma once
// The asset record: the register's three writes (a new asset, a change, a delete), each one
// transaction with its picture, warehouse row, custody rows and audit entry, over the values of
// the register's fields and its list of responsibles. A new key is chosen inside the save under
// the asset turn, so two workstations never take the same one; a change or delete claims the
// row version the register loaded, so an asset changed elsewhere meanwhile is never written over.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "assets/unidad_activos.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

inline constexpr int kModuloBitacoraActivos = 12;

// The register's fields, as typed (texts are upper-cased by the register itself).
struct DatosActivo {
    int32_t clave = 0;
    QString inventario, descripcion;
    QDate fecha;
    int grupo = 0, subgrupo = 0;
    QString tipo, marca, modelo, serie;
    int32_t resguardo = 0;
    bool conjunto = false;
    int piezas = 0;
    QString observacion;
    Moneda importe;
    QString cuenta;
    int32_t proveedor = 0;
    QString factura, ordenCompra, color;
    int ubicacion = 0;
    QString placas, aseguradora, poliza, cobertura, telAsignado;
    int clasificacion = 0;
    // The picture file shown (the full path), empty for none.
    QString archivoImagen;
    // The row version the register loaded (change and delete).
    std::optional<int64_t> version;
};

// The extension a picture file is stored with: everything after the first "." of its name,
// cut to 10 characters; the whole name when it has no point.
QString ExtensionImagenActivo(const QString& archivo);
// The file a stored picture is written to: "Imagen " + key + "." + extension in the folder.
QString ArchivoImagenActivo(const QString& carpeta, int32_t clave, const QString& extension);

// Inside the caller's transaction: stores the file's bytes and extension into the asset's row,
// or clears both when the name is empty. false when the file cannot be read (recorded on the
// connection) or a statement failed.
bool GuardaImagen(sql::Conexion& con, int32_t clave, const QString& archivo);
// Writes the stored picture of the asset to the file (whole, or not at all); false when the
// asset has none or it could not be written.
bool ExtraeImagen(sql::Conexion& con, int32_t clave, const QString& archivo);

// The holders of receipt n by key, ascending: everyone assigned an asset of n other than
// `excepto` (with a department). The statement reads key and name (`TitularesResguardo`).
QString ConsultaTitularesResguardo();
std::optional<std::vector<int32_t>> TitularesResguardo(sql::Conexion& con, int32_t excepto, int32_t n);

// Where the receipt number of the save came from, as the receipt box saw it. Another
// workstation may use the number before the save: the save looks again under the receipt turn.
struct ResguardoElegido {
    enum class Origen {
        Ninguno,    // not chosen in the box (kept from the asset, or none)
        Unido,      // the receipt of other assets, joined with these holders
        Propuesto,  // the next free number, proposed by the register
        Libre,      // typed, naming no receipt with holders
    };
    Origen origen = Origen::Ninguno;
    int32_t numero = 0;
    std::vector<int32_t> titulares;  // Unido: the receipt's holders then
};

class RegistroActivo {
public:
    // `usuario`: the user the audit log records the writes under (the window's).
    RegistroActivo(sql::ConexionRef con, long usuario) : con_(std::move(con)), usuario_(usuario) {}

    // The employee keys of the responsibles list, in its order.
    std::vector<int32_t> responsables;
    // The receipt box's choice; a save checks it again (see ResguardoElegido).
    ResguardoElegido resguardoElegido;
    // The key the register proposed for a new asset (NuevaClaveActivo).
    int32_t clavePropuesta = 0;

    // The highest key + 1 (1 for an empty register); 0 when the read failed (shown).
    int32_t NuevaClaveActivo();
    // True when the user stops the save because another asset has the same serial and
    // description; the serial is then emptied.
    bool SerieDuplicada(DatosActivo& d);
    // Whether the asset has custody rows; nothing when the read failed (shown).
    std::optional<bool> TieneResponsables(int32_t clave);
    // Inside the caller's transaction: the warehouse row by the responsibles list (true: the
    // asset is in the warehouse), then the custody rows of new responsibles.
    bool ActualizaAlmacen(sql::Conexion& con, int32_t clave, bool& enAlmacen);
    bool GuardaResponsables(sql::Conexion& con, const DatosActivo& d);

    // The three operations, with their checks, questions and messages. true when written; the
    // new asset's stored key is left in `d.clave`, and the receipt number it was saved under in
    // `d.resguardo` (a proposal another workstation took meanwhile gives way to the next one).
    bool Graba(DatosActivo& d);
    bool Modifica(DatosActivo& d);
    bool Borra(const DatosActivo& d);

    // Today, as the delete dates the asset (tests fix it).
    QDate hoy = QDate::currentDate();

private:
    // Inside the save's transaction, under the receipt turn: the receipt of `resguardoElegido` is
    // still as the box saw it; a changed joined receipt, or a typed free number that names one
    // now, is refused as a document changed elsewhere.
    PasoActivos ConfirmaResguardo(sql::Conexion& con, DatosActivo& d);
    sql::ConexionRef con_;
    long usuario_ = 0;
};

}  // namespace provexa::activos
