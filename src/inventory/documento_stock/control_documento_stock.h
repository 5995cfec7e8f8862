#pragma once
// The life of a stock document in its window, alike for every kind: the header/detail document
// engine that loads, browses, saves, cancels and processes it, the window's state (banners,
// enabled controls, toolbar) and the messages. A kind of document (other entries and exits,
// requisition returns) derives from it and adds only what is its own: its header fields, its
// lines, the checks of its save and processing, and its limits re-checked where they are
// written. The window shows what this holds when Mostrar is raised and moves the focus where
// Foco says; every rule runs here, so a document's life can be driven without a window.
//
// A new document is saved by insert only: when its folio was taken meanwhile it takes the
// highest folio plus one and the user is told. A stored document is saved, processed or
// cancelled only as it was loaded: another workstation's save, processing or cancellation since
// refuses it with the "modified at another workstation" message, writing nothing.

#include <QDate>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/condiciones.h"
#include "core/cuerpo_detalle.h"
#include "inventory/documento_stock/estado_documento_stock.h"
#include "inventory/documento_stock/lineas_stock.h"
#include "inventory/kardex/afecta_existencias.h"
#include "ui/barra_registro.h"

namespace provexa::stock {

// Inicio, Anterior, Siguiente or Fin through the documents `filtro` selects (a failed read is
// reported); any other button does nothing.
void NavegaDocumentoStock(cCuerpoDetalle& documento, ui::BotonBarra boton, const CondicionSQL& filtro,
                          const ConexionRef& con);

// BAJA of the document a window loaded: the question (No: NoConfirmada), the window's own
// `revisa` (false: Detenida), the supervisor's password (refused: Detenida), then the document
// cancelled as loaded at `version` with its audit entry (CancelaDocumentoCargado).
enum class BajaStock { NoConfirmada, Detenida, Hecha, Modificada, Falla };
BajaStock BajaDocumentoStock(const ConexionRef& con, const DocumentoStock& doc, std::optional<int64_t>& version,
                             int modulo, const QString& bitacora, const QString& titulo,
                             const std::function<bool()>& revisa = {});

enum class FocoStock { Folio, Fecha, Tipo, Origen, Almacen, Requisicion, Rejilla, Barra };

// The header fields every stock document has.
struct EncabezadoStock {
    QString tipoES = QStringLiteral("E");
    int folio = 0;
    QDate fecha;
    int tipo = 0;
    int origen = 0;
    int almacen = 0;
    QString observaciones;
    QString nombreTipo, nombreOrigen, nombreAlmacen;
    bool Entrada() const { return tipoES == QLatin1String("E"); }
};

// What the document engine reads of a kind of stock document's tables.
struct TablasDocumentoStock {
    QString cuerpo, detalle;
    QString columnaFolio;  // the header's folio
    QString columnaOrden;  // the lines' order
    // The header names its movement type and origin or destination besides its warehouse.
    bool tipoMovimiento = true;
};
// The engine set up on the connection over `t`: the lines' products and the header's keys
// carry their names. False when the tables could not be read (reported).
bool PreparaDocumentoStock(cCuerpoDetalle& documento, const ConexionRef& con, const TablasDocumentoStock& t);

// What tells one kind of stock document from another to the frame.
struct TipoDocumentoStock {
    TablasDocumentoStock tablas;
    QString columnaFecha, columnaEstatus;
    const DescriptorDocumentoStock& (*descriptor)() = nullptr;
    QString titulo;          // the window's caption: the title of its messages
    // A failed processing: its message and title.
    QString errorProceso;
    QString tituloErrorProceso;
    // The audit entries of a cancellation (none for module 0): the text before the folio.
    int moduloBitacora = 0;
    QString bitacoraBaja;
};

class ControlDocumentoStock : public QObject, public virtual AnfitrionLineasStock {
    Q_OBJECT
public:
    ControlDocumentoStock(ConexionRef con, const TipoDocumentoStock& tipo, QObject* padre = nullptr);
    ~ControlDocumentoStock() override;

    cCuerpoDetalle Documento;
    EstadoDocumentoStock estado;
    int ClaveFormato = 0;
    bool FaltanRenglones = false;
    bool Limpiando = false;
    // Today, as the window sees it.
    QDate hoy = QDate::currentDate();
    // What the window offers the lines: the product search (numeric order, initial text).
    std::function<std::optional<QString>(bool, const QString&)> buscaProducto;
    QString ayuda;

    // The engine set up on the connection; false when the tables could not be read (reported).
    bool Prepara();
    // The first activation: the catalogues the window needs have rows (else their message and
    // false: the window closes), then the latest document is loaded.
    virtual bool Activa() = 0;
    // The grid takes the focus: the first header field still missing (its message shown), or
    // nothing; the movement type's flags are read again and the cost column set.
    std::optional<FocoStock> EntraRejilla();
    // The option Entradas (true) or Salidas chosen.
    virtual void EligeTipo(bool entrada) = 0;

    // The date rule: the date the field keeps.
    QDate ReglaFecha(const QDate& fecha);
    // Leaving the date field: the date rule on the date shown.
    void SaleFecha();

    // The toolbar.
    virtual void Alta() = 0;
    void Otro();
    void Navega(ui::BotonBarra boton);
    bool Guardar();
    bool Baja();
    void Cancelar();
    // Procesar: true when the document was posted.
    bool Procesar();
    // Impimir.
    virtual bool Imprime() = 0;

    const ConexionRef& Conexion() const { return con_; }
    const EncabezadoStock& EncabezadoDocumento() const { return Encabezado(); }
    LineasStock& LineasDocumento() { return Lineas(); }

signals:
    void Mostrar();
    void Foco(FocoStock foco);

protected:
    // --- What each kind of document does its own way ---
    virtual EncabezadoStock& Encabezado() = 0;
    const EncabezadoStock& Encabezado() const { return const_cast<ControlDocumentoStock*>(this)->Encabezado(); }
    virtual LineasStock& Lineas() = 0;
    virtual ContextoLineasStock& ContextoDeLineas() = 0;
    // The grid entered with the date and the movement type given: the header field of this kind
    // still missing (its message shown), or nothing.
    virtual std::optional<FocoStock> FaltaEnEncabezado() = 0;
    // The grid entered without a movement type: its message.
    virtual void AvisaFaltaTipo() = 0;
    // The window emptied of any document.
    virtual void LimpiaFormulario() = 0;
    // The loaded document's header and lines into the window.
    virtual void CargaDocumento() = 0;
    virtual void PasaEncabezadoADocumento() = 0;
    virtual void PasaDetalleADocumento() = 0;
    // The save's checks before anything is written (their message shown); false stops it.
    virtual bool RevisaGuardado() = 0;
    // The processing's checks before the save of a new document (their message shown).
    virtual bool RevisaProceso() = 0;
    // Inside the transaction of the save and of the processing, after the document's row was
    // claimed: the limits another workstation can use up, checked again (their message is left
    // for `AvisaLimite`); false rolls everything back.
    virtual bool RevisaLimites(sql::Conexion&) { return true; }
    // The message of a refused limit, shown after the rollback; false when no limit was refused.
    virtual bool AvisaLimite() { return false; }
    // The audit summary of the document (the text after the folio).
    virtual QString DatosBitacora() const { return {}; }
    // After a committed save (new: inserted).
    virtual void Guardado(bool /*nuevo*/) {}
    // A folio held for a new document given back (the new document given up or saved).
    virtual void LiberaFolio() {}
    // No document is stored under the folio typed: a new one starts under it.
    virtual void SinDocumento() {}

    void MarcaModificado();
    void BuscaFolio(int folio);
    // A folio typed: the window emptied and the document under it loaded.
    void CambiaFolio(const QVariant& folio);
    // The folio and the date fields' checks (their message shown).
    static bool ValidaFolio(const QVariant& folio);
    static bool ValidaFecha(const QVariant& fecha);
    // The loaded document's movement type, destination and warehouse: keys and names.
    void CargaClavesEncabezado();
    // The movement type's flags into the lines' context: capture and update the cost (neither
    // for a type not found). False when the read failed (reported).
    bool LeeBanderas();
    // ALTA's start (the window emptied, type and date open) and its end (the focus given).
    void EmpiezaAlta();
    void TerminaAlta(FocoStock foco);
    // The save's check that the grid has lines: else `mensaje`, the focus to the grid and
    // FaltanRenglones raised.
    bool HayRenglones(const QString& mensaje);
    // The engine's key of grid line i.
    static QString ClaveRenglon(int i);
    // The engine's lines emptied, before the grid's are passed.
    void VaciaDetalle();
    CondicionSQL DeEmpresaYFormato() const;
    QVariantList Llave() const;
    // The status column's value in the engine.
    QString Estatus() const;

    // The lines' requests alike for every kind.
    void MarcaCambio() override { MarcaModificado(); }
    void Refresca() override { emit Mostrar(); }
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void FocoABarra() override;
    void FocoATipo() override;
    void LineaAyuda(const QString& texto) override;

    const TipoDocumentoStock tipo_;
    ConexionRef con_;

private:
    void DatosNuevos(long codigo);
    // The document loaded again as stored, as cancelled elsewhere (the message shown).
    void RecargaModificado();
    // The row version the window loaded or last saved, claimed inside the open transaction;
    // false when another workstation wrote the document since (recorded on the connection).
    bool ReclamaVersionCargada(sql::Conexion& c);
    bool EscribeDocumento(bool nuevo);
};

}  // namespace provexa::stock
