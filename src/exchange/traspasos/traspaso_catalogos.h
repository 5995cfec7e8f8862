#pragma once
// The one-shot catalogue loaders: suppliers (CATPROV.TXT), products (CATPROD.TXT) and product
// lines and sublines (CATLINEAS.TXT), fixed-width files in the program folder. Each run reads
// the whole file first (a file that cannot be read, or with a line that does not fit its layout,
// changes nothing), checks that the company
// holds the keys every row names, then empties and refills the catalogue in one transaction; a
// row the database refuses (a repeated key) is counted as ignored, a product or subline whose
// line is missing is counted apart, and the run goes on. The closing message gives the counts.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "exchange/traspasos/campos_fijos.h"
#include "exchange/traspasos/formato_traspaso.h"
#include "exchange/traspasos/pasos_traspaso.h"
#include "platform/sql/lote_filas.h"

namespace provexa::traspasos {

enum class CatalogoTraspaso { Productos, Proveedores, Lineas };

// "CATPROD.TXT", "CATPROV.TXT", "CATLINEAS.TXT".
QString ArchivoCatalogoTraspaso(CatalogoTraspaso tipo);
// The layout of the file, as README.md gives it.
const FormatoTraspaso& FormatoCatalogoTraspaso(CatalogoTraspaso tipo);
// The question asked before a run.
QString PreguntaCatalogoTraspaso(CatalogoTraspaso tipo);
// What No to that question did: the run replaces the whole catalogue, so No stays the safe
// answer, and the loader says that it left the catalogue as it was before it closes.
QString AvisoCatalogoNoTraspasado(CatalogoTraspaso tipo);
// "FIN DE PROCESO, SE GENERARON ..." with the counts, the lines read and those not loaded.
QString MensajeFinCatalogo(CatalogoTraspaso tipo, const ResultadoTraspaso& r);

// Each row keeps the line of the file it comes from (counted from 1), to name it when it is
// not loaded.
struct ProveedorTraspaso {
    int clave = 0;
    QString nombre, domicilio, ciudad, estado, telefono, rfc;
    int renglon = 0;
};
struct ProductoTraspaso {
    int linea = 0, sublinea = 0;
    QString codigo, descripcion;
    int renglon = 0;
};
struct LineaTraspaso {
    int linea = 0, sublinea = 0;
    QString descripcion;
    int renglon = 0;
};

// A product's row as the loader writes it (the file's values, the date, every other column its
// fixed default): the statement's head up to "VALUES ", the values and their types.
QString InsercionProductosTraspaso();
QVariantList ValoresProductoTraspaso(const ProductoTraspaso& p, const QDateTime& alta);
std::vector<TipoValor> TiposProductoTraspaso();

// The rows of a file's lines; lines whose key is out of range are left out.
std::vector<ProveedorTraspaso> LeeProveedores(const QStringList& lineas, const EstadoPredeterminado& estado);
std::vector<ProductoTraspaso> LeeProductos(const QStringList& lineas);
std::vector<LineaTraspaso> LeeLineas(const QStringList& lineas);

// The runs over rows already read, inside one transaction of their own; messages of refused
// steps and of the end go through the dialogs interface. `hoy` is the date rows are stamped with;
// `lectura`, when given, the file's check, whose count of lines the closing message gives;
// `alTerminar`, when given, runs once the run is saved, before the closing message.
// The product run empties the catalogue but for the products the company's other rows use, and
// loads the file; a product in use that the file brings takes the file's description, line and
// subline. The closing message names each product the company had that a line replaced (a
// product in use with what uses it), counts those it had that the file lacks, and names those in
// use that the file lacks, kept as they were.
// The line run keeps the lines and sublines the company's products or level-3 and level-4 rows
// name, giving them the file's description, and empties the rest; it stops before anything
// changed when the file lacks one of those kept; the closing message names each row replaced.
ResultadoTraspaso TraspasaProveedores(sql::Conexion& con, const std::vector<ProveedorTraspaso>& filas,
                                      bool borrarAntes, int entidad, const QDate& hoy,
                                      const AvanceTraspaso& avance = {}, const RevisionTraspaso* lectura = nullptr,
                                      const FinTraspaso& alTerminar = {});
ResultadoTraspaso TraspasaProductos(sql::Conexion& con, const std::vector<ProductoTraspaso>& filas, const QDate& hoy,
                                    const AvanceTraspaso& avance = {}, const RevisionTraspaso* lectura = nullptr,
                                    const FinTraspaso& alTerminar = {});
ResultadoTraspaso TraspasaLineas(sql::Conexion& con, const std::vector<LineaTraspaso>& filas,
                                 const AvanceTraspaso& avance = {}, const RevisionTraspaso* lectura = nullptr,
                                 const FinTraspaso& alTerminar = {});

// What stops a run before anything is emptied: the keys every row of the file names that the
// company lacks (unit, tax type and currency 1 for products, currency 1 for suppliers). An
// empty text when nothing does;
// nothing when the database could not be read.
std::optional<QString> RevisaTraspasoCatalogo(sql::Conexion& con, CatalogoTraspaso tipo);

// The folder the file is read from: the program folder.
QString CarpetaCatalogoTraspaso();
// The whole run from the file in `carpeta` (the program folder when empty): read, check every
// line against the layout, load, and the closing message. A file that cannot be read, or with a
// line that does not fit, is told and nothing changes.
ResultadoTraspaso CorreTraspasoCatalogo(sql::Conexion& con, CatalogoTraspaso tipo, bool borrarProveedores,
                                        const AvanceTraspaso& avance = {}, const QString& carpeta = {},
                                        const FinTraspaso& alTerminar = {});

}  // namespace provexa::traspasos
