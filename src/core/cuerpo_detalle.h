#pragma once
// The header/detail document engine. A hosting screen names the header table, the detail table,
// the header's folio column and the detail's order column; the engine reads the rest from the
// schema, holds the current document as fields (cCampo), loads documents by condition or by
// folio navigation, keeps the detail rows in memory, and saves or cancels a whole document in
// one transaction. After every load it raises DatosNuevos with what the load found:
//   1 a document was loaded; 0 no header matched (Buscar, Inicio); 2 none before (Anterior);
//   4 none after (Siguiente, Fin; Fin: none at all); 3 none matched (UltimoDocumento).
//
// Conditions are passed as text with "?" placeholders plus their values (CondicionSQL), written
// only with columns that both tables have. All statements run on the connection given to
// INICIALIZA (the main connection in the program).

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/campo.h"
#include "core/condiciones.h"
#include "core/esquema_tabla.h"
#include "core/limites_columna.h"
#include "core/sesion.h"

namespace provexa {

class cCuerpoDetalle : public QObject {
    Q_OBJECT
public:
    explicit cCuerpoDetalle(QObject* padre = nullptr);
    ~cCuerpoDetalle() override;

    QString TablaCuerpo;
    QString TablaDetalle;
    QString CampoFOLIOCuerpo;
    QString CampoORDENDetalle;

    int CountDetalle() const { return int(filas_.size()); }

    // Reads both tables' schemas and prepares the fields and the save statements; call once.
    bool INICIALIZA(const ConexionRef& conexion);

    // References to catalogues whose description is loaded beside the key: one per header
    // column (after INICIALIZA; an unknown column is ignored) and one for the detail (before).
    void RelacionaFK(const QString& CampoClave, const QString& CampoDescripcion, const QString& TablaReferencia,
                     const QString& CampoDescripcion2 = {});
    void RelacionaFKDetalle(const QString& CampoClave, const QString& CampoDescripcion,
                            const QString& TablaReferencia, const QString& CampoDescripcion2 = {});

    // Header field by column name (or position from 1); for a column the header does not have,
    // a blank field with CampoNoExiste true (what is written into it is lost).
    cCampo* Campo(const QString& nombre);
    cCampo* Campo(int posicion);
    // Field of the detail template; the blank field, likewise, for a missing column.
    cCampo* Registro(const QString& nombre);

    // Detail rows, keyed "Row" + number (any case).
    void AgregaDetalle(const QString& RegKey);
    // Inserting or removing a row re-keys the rows after it and writes each one's new position
    // into its `CampoORDENDetalle` column.
    void InsertaDetalle(const QString& RegKey, int fila);
    void EliminaDetalle(const QString& RegKey, int fila);
    // The field of a row; a blank field with CampoNoExiste true when the row or column is missing.
    cCampo* GetCampoDetalle(const QString& RegKey, const QString& FieldName);
    void SetCampoDetalle(const QString& RegKey, const QString& FieldName, const QVariant& valor);
    // Row keys in stored order (the order in which the save writes them).
    QStringList ClavesDetalle() const;

    // Loading. Buscar and UltimoDocumento report failures through the error handler; the
    // others leave them to the caller (false, errors in Err()); no event after a failure.
    bool Buscar(const CondicionSQL& FiltroSQL);
    bool Inicio(const CondicionSQL& FiltroSQL = {});
    bool Anterior(const CondicionSQL& FiltroSQL = {});
    bool Siguiente(const CondicionSQL& FiltroSQL = {});
    bool Fin(const CondicionSQL& FiltroSQL = {});
    bool UltimoDocumento(const CondicionSQL& FiltroSQL, const QString& CampoFecha, const QString& CampoFormato);

    // Empties the detail and sets header values to 0 (numeric) or "" (others). The mark of a
    // new document is left as it is.
    void Restaura();

    // A document the host marks as new is inserted with the folio in its folio field when that
    // is still free, else with the highest folio plus one under the other key columns, chosen
    // inside the saving transaction one workstation at a time; the folio used is written back
    // into the header field and the rows. Any other document (loaded, saved, or filled by the
    // host with the key of the document to write) is saved as an update of the row of the key
    // it holds, inserted only when no such row exists. Loading or saving clears the mark.
    bool DocumentoNuevo() const { return nuevo_; }
    void EstableceDocumentoNuevo(bool nuevo) { nuevo_ = nuevo; }

    // A header table with a row version column (core/version_documento.h) is saved only over
    // the row as it was loaded: when another workstation wrote it meanwhile, the save writes
    // nothing and fails with the "document modified" error (shown by ActualizaDocumento, left on
    // the connection by GuardaEnTransaccion). A document the host filled with a key without
    // loading it, and a new one, are written whatever the stored version.

    // Saves the whole document in one transaction; true once committed. On failure nothing is
    // written and the reason is shown.
    bool ActualizaDocumento();
    // Writes the whole document inside the caller's open transaction, as part of a larger save:
    // no message and no retry. False at the first failure, with the errors on the connection
    // and the whole transaction rolled back; the caller reports. Once the caller has committed
    // it calls ConfirmaGuardado.
    bool GuardaEnTransaccion();
    // The caller committed the save of GuardaEnTransaccion: the document is no longer new and
    // its next save expects the version this one wrote.
    void ConfirmaGuardado();
    // This workstation changed one field of the loaded document's stored row itself, outside
    // the save (a statement that raised the version by one): the next save expects that.
    void CuentaEscrituraPropia();
    // The row version loaded or last saved; none when the document was never read.
    std::optional<int64_t> VersionCargada() const { return version_; }
    // This workstation wrote the loaded document's stored row itself, outside the save, leaving
    // it at version `version`: the next save expects that.
    void VersionEscrita(int64_t version);
    // Cancels the current document by writing "B" into its status column; true once committed.
    bool Eliminar(const QString& CampoEstatus);

    // The condition that selects one row of `tabla` by its primary key, each key column's value
    // taken from the same-named field (numbers, texts and dates bound; other kinds skipped).
    CondicionSQL CondicionReferencia(const QString& tabla, const ColeccionCampos& campos);

    // The name a refusal gives a column (its header field or detail cell) instead of the one
    // read from the column's name ("DRQ_Cantidad" -> "Cantidad").
    void NombraCampo(const QString& columna, const QString& etiqueta) { etiquetas_.insert(columna.toLower(), etiqueta); }

    // The last answer of the error handler: true when it asked to try again.
    bool Reintentar() const { return reintentar_; }

signals:
    void DatosNuevos(long codigo);

private:
    struct Fila {
        QString clave;
        ColeccionCampos campos;
    };
    struct ReferenciaDetalle {
        QString clave, descripcion, tabla, descripcion2;
    };

    ColeccionCampos* FilaPorClave(const QString& clave) const;
    // The blank field handed back for a row or column that does not exist, emptied afresh.
    cCampo* CampoBlanco();
    // A new row at the end; nullptr when the key is taken. It may be one of `libres`, filled
    // afresh.
    Fila* NuevaFila(const QString& clave, std::vector<std::unique_ptr<Fila>>* libres = nullptr);
    void Reclave(const QString& de, const QString& a);
    RecordsetRef ConsultaManejada(const QString& texto, const QVariantList& valores);
    // Loads the detail rows that meet the condition (no WHERE word; empty for all).
    bool CargaDetalle(const QString& condicion, const QVariantList& valores);
    // Loads the detail rows of the header just copied into the fields.
    bool CargaRenglonesDelCuerpo(const CondicionSQL& FiltroSQL);
    void CopiaCuerpo(const RecordsetRef& rs);
    void Avisa(long codigo) { emit DatosNuevos(codigo); }
    // Descriptions of the reference field `columna` in each of the given records, one query
    // per batch of records.
    bool CargaDescripciones(const std::vector<ColeccionCampos*>& registros, const QString& columna);
    // The schema of a table, read once; nullptr when it could not be read (errors on the
    // connection). A table that does not exist reads as `existe` false.
    const EsquemaTabla* Esquema(const QString& tabla);
    const QStringList& LlavePrimaria(const QString& tabla);
    bool IntentaGuardar();
    bool AsignaFolioNuevo();
    bool InsertaCuerpo(int64_t version);
    // The header's values as inserted, the row version given.
    QVariantList ValoresCuerpo(int64_t version) const;
    bool InsertaFilas();
    void ReportaFalla();
    bool IntentaCancelar(const QString& campoEstatus);
    bool PreparaValores(ColeccionCampos& campos, const std::vector<LimiteColumna>& limites);
    // Every header and row value its column cannot hold (a text too long, a NUL character, a
    // number too wide), refused before anything is written, alike on both engines; false with
    // one message naming each field.
    bool RevisaLimites();
    void RevisaLimitesDe(const ColeccionCampos& campos, const std::vector<LimiteColumna>& limites, int renglon,
                         QStringList& rechazos) const;
    // Records a failure of the engine as the database would have; always false.
    bool Falla(const QString& texto, long nativo = sql::nativo::kErrorGeneral,
               long hresultado = sql::hresult::kErroresEnComando);
    bool Listo();
    // Loads the first header in folio order (descending when asked) that the filter leaves,
    // after or before the current folio when `comparacion` is " > ?" or " < ?", with its rows;
    // raises `codigoNinguno` when there is none.
    bool CargaVecino(const CondicionSQL& FiltroSQL, const char* comparacion, bool descendente, int codigoNinguno);

    ConexionRef con_;
    std::vector<LimiteColumna> limitesCuerpo_, limitesDetalle_;  // by field position
    QHash<QString, QString> etiquetas_;
    EsquemaTabla esquemaCuerpo_;
    EsquemaTabla esquemaDetalle_;
    ColeccionCampos cuerpo_;
    ColeccionCampos plantilla_;
    std::vector<std::unique_ptr<Fila>> filas_;
    QHash<QString, Fila*> indiceFilas_;
    ReferenciaDetalle refDetalle_;
    QHash<QString, EsquemaTabla> esquemas_;
    QString sqlUpdate_, sqlInsertCuerpo_;
    cCampo campoBlanco_;
    bool inicializado_ = false;
    bool nuevo_ = false;
    int columnaVersion_ = -1;            // position of the row version among the header fields
    std::optional<int64_t> version_;     // the version loaded (or last saved); none when never read
    int64_t versionGuardada_ = 0;        // the version the save in progress writes
    QStringList llaveCargada_;           // the key the loaded document was read under
    bool reintentar_ = false;
};

}  // namespace provexa
