#pragma once
// The life of a stock document in its window, alike for every kind: the header/detail document
// engine that loads, browses, saves, cancels and processes it, the window's state (banners,
// enabled controls, toolbar) and the messages. A kind of document derives from it and adds only
// what is its own: its header fields, its lines, the checks of its save and processing, and its
// limits re-checked where they are written. Documents with a movement type (other entries and
// exits, requisition returns, requisitions) derive through ControlMovimientoStock
// (control_movimiento_stock.h); a physical count, keyed by company and folio alone and without
// a movement type, derives from this frame directly. The window shows what this holds when
// Mostrar is raised and moves the focus where Foco says; every rule runs here, so a document's
// life can be driven without a window.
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
#include "inventory/documento_stock/valor_documento_stock.h"
#include "inventory/kardex/afecta_existencias.h"
#include "ui/barra_registro.h"

namespace provexa::stock {

// Inicio, Anterior, Siguiente or Fin through the documents `filtro` selects (a failed read is
// reported); any other button does nothing.
void NavegaDocumentoStock(cCuerpoDetalle& documento, ui::BotonBarra boton, const CondicionSQL& filtro,
                          const ConexionRef& con);

// BAJA of the document a window loaded: the question (No: NoConfirmada), the window's own
// `revisa` (false: Detenida), the supervisor's password (refused: Detenida), then the document
// cancelled as loaded at `version` with its audit entry under `usuario` (CancelaDocumentoCargado).
enum class BajaStock { NoConfirmada, Detenida, Hecha, Modificada, Falla };
BajaStock BajaDocumentoStock(const ConexionRef& con, long usuario, const DocumentoStock& doc,
                             std::optional<int64_t>& version, int modulo, const QString& bitacora,
                             const QString& titulo,
                             const std::function<bool()>& revisa = {});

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
    // The stock engine's description: none for a document that is never processed here.
    const DescriptorDocumentoStock& (*descriptor)() = nullptr;
    QString titulo;          // the window's caption: the title of its messages
    // A failed processing: its message and title.
    QString errorProceso;
    QString tituloErrorProceso;
    // The audit entries of a cancellation (none for module 0): the text before the folio.
    int moduloBitacora = 0;
    QString bitacoraBaja;
    // The format column of the header's key: folios are searched and browsed by company and
    // format. Empty: by company alone.
    QString columnaFormato = QStringLiteral("FOR_Clave");
    // Inicio, Anterior, Siguiente and Fin: Fin first gives back this workstation's folio, the
    // move runs when a document of a movement type is shown, and the button pressed becomes the
    // toolbar's default after it, so that Enter repeats the move. False: nothing at all without
    // a document, and the button is made the default before the move (the load then makes Otro
    // the default).
    bool botonTrasMover = true;
};

class ControlDocumentoStock : public QObject {
    Q_OBJECT
public:
    // `claveEmpresa` and `usuario`: the company and the user of the work (the user its audit
    // entries name), from the context its window was opened with.
    ControlDocumentoStock(ConexionRef con, int claveEmpresa, long usuario, const TipoDocumentoStock& tipo,
                          QObject* padre = nullptr);
    ~ControlDocumentoStock() override;

    cCuerpoDetalle Documento;
    int ClaveFormato = 0;
    bool FaltanRenglones = false;
    bool Limpiando = false;
    // Today, as the window sees it.
    QDate hoy = QDate::currentDate();

    // The engine set up on the connection; false when the tables could not be read (reported).
    bool Prepara();

    // The toolbar.
    virtual void Otro();
    void Navega(ui::BotonBarra boton);
    bool Guardar();
    virtual bool Baja();
    virtual void Cancelar();
    // Procesar: true when the document was posted.
    bool Procesar();

    // The folio typed or kept: the document under it loaded (DatosNuevos tells the window).
    void BuscaFolio(int folio);
    // Every capture control enabled or not (the folio field never is disabled).
    virtual void HabilitaCaptura(bool habilita) { Estado().HabilitaCaptura(habilita); }

    const ConexionRef& Conexion() const { return con_; }
    int ClaveEmpresa() const { return claveEmpresa_; }
    const EncabezadoStock& EncabezadoDocumento() const { return Encabezado(); }

signals:
    void Mostrar();
    void Foco(FocoStock foco);

protected:
    // --- What each kind of document does its own way ---
    virtual EncabezadoStock& Encabezado() = 0;
    const EncabezadoStock& Encabezado() const { return const_cast<ControlDocumentoStock*>(this)->Encabezado(); }
    // The header's folio and warehouse as the frame reads them, and the folio it sets. A kind
    // whose header holds the text typed (an empty folio is not folio 0) answers from that text,
    // and its Encabezado() is only a view of it.
    virtual int FolioEncabezado() const { return Encabezado().folio; }
    virtual void PonFolioEncabezado(int folio) { Encabezado().folio = folio; }
    virtual int AlmacenEncabezado() const { return Encabezado().almacen; }
    virtual EstadoDocumentoStock& Estado() = 0;
    // The window emptied of any document.
    virtual void LimpiaFormulario() = 0;
    // The loaded document's header and lines into the window.
    virtual void CargaDocumento() = 0;
    // A kind still saved from its engine's fields passes them here before EscribeDocumento; a
    // kind with a value (ValorDocumentoStock) passes nothing and saves its value (EscribeValor).
    virtual void PasaEncabezadoADocumento() {}
    virtual void PasaDetalleADocumento() {}
    // The lines the window holds (the save's check that there are some).
    virtual int CuentaRenglones() const = 0;
    // The save's checks before anything is written (their message shown); false stops it.
    virtual bool RevisaGuardado() = 0;
    // The save's checks that follow giving back the folio held, before the document is passed
    // (their message shown); false stops it.
    virtual bool RevisaEscritura() { return true; }
    // The processing's checks before the save of a new document (their message shown).
    virtual bool RevisaProceso() { return true; }
    // Inside the transaction of the save and of the processing, after the document's row was
    // claimed: the limits another workstation can use up, checked again (their message is left
    // for `AvisaLimite`); false rolls everything back.
    virtual bool RevisaLimites(sql::Conexion&) { return true; }
    // The message of a refused limit, shown after the rollback; false when no limit was refused.
    virtual bool AvisaLimite() { return false; }
    // Inside the save's transaction, after the document was written (its folio final) and its
    // limits checked: what the kind writes with it. False rolls everything back.
    virtual bool EscribeConDocumento(sql::Conexion&, bool /*nuevo*/) { return true; }
    // The audit summary of the document (the text after the folio).
    virtual QString DatosBitacora() const { return {}; }
    // The document written in one transaction (new: inserted only); false when it was not
    // (told). By default a stock document's save: refused over a document processed or
    // cancelled since, its limits checked inside, retried as the user asks.
    virtual bool EscribeDocumento(bool nuevo);
    // A new document saved under `folio` because `mostrado` was taken meanwhile.
    virtual void AvisaFolioMovido(int folio, int mostrado);
    // After a committed save, before the window's state is set: what the kind keeps of the
    // document as saved (its lines' count).
    virtual void RenglonesGuardados() {}
    // After a committed save and the state it leaves (new: inserted).
    virtual void Guardado(bool /*nuevo*/) {}
    // A folio held for a new document given back (the new document given up or saved).
    virtual void LiberaFolio() {}
    // A new document given up (CANCELAR), after the window was emptied: what the kind drops with it.
    virtual void NuevoDescartado() {}
    // After a load, a save or a cancellation set the window's state: what the kind adds to it.
    virtual void EstadoFijado() {}
    // BAJA, after the question: the kind's own checks (false: nothing is written or asked).
    virtual bool RevisaBaja() { return true; }
    // The stored document shown loaded again as stored (CANCELAR of a change, a document
    // modified elsewhere): by its folio, or by the key the kind loaded it under.
    virtual void RecargaGuardado();
    // A document is shown to browse from and to cancel (Inicio, Anterior, Siguiente, Fin and
    // Baja do nothing else).
    virtual bool HayDocumento() const = 0;
    // No document is stored under the folio typed: a new one starts under it.
    virtual void SinDocumento();
    // The company has no document of this kind at all.
    virtual void SinDocumentos();

    void MarcaModificado();
    // ALTA's start (the window emptied, type and date open) and its end (the focus given).
    void EmpiezaAlta();
    void TerminaAlta(FocoStock foco);
    // A folio typed: the window emptied and the document under it loaded.
    void CambiaFolio(const QVariant& folio);
    // The folio and the date fields' checks (their message shown).
    static bool ValidaFolio(const QVariant& folio);
    static bool ValidaFecha(const QVariant& fecha);
    // The save's check that the grid has lines: else `mensaje`, the focus to the grid and
    // FaltanRenglones raised.
    bool HayRenglones(const QString& mensaje);
    // The steps on a kind's value: the first refusal told, the focus where it says (FaltanRenglones
    // raised when the lines' step refused); true when every step accepts it.
    bool AceptaValor(const ValorDocumentoStock& v, const PasosStock& pasos);
    // EscribeDocumento of a kind with a value: `v` refused by `pasos` or written (`pon` puts it
    // into the engine), with the kind's limits checked inside as EscribeDocumento does.
    bool EscribeValor(const ValorDocumentoStock& v, const PasosStock& pasos,
                      const std::function<void(cCuerpoDetalle&)>& pon, bool nuevo);
    // The engine's key of grid line i.
    static QString ClaveRenglon(int i);
    // The engine's lines emptied, before the grid's are passed.
    void VaciaDetalle();
    // The documents the window browses: of the company (and format, where the key has one).
    virtual CondicionSQL DeEmpresaYFormato() const;
    // The stored key of the document shown; empty when none is shown.
    virtual QVariantList Llave() const;
    // The status column's value in the engine.
    QString Estatus() const;
    // The document loaded again as stored, as cancelled elsewhere (the message shown).
    void RecargaModificado();

    const TipoDocumentoStock tipo_;
    ConexionRef con_;
    const int claveEmpresa_;
    const long usuario_;

private:
    void DatosNuevos(long codigo);
    // What every save runs inside its transaction: the limits, then the kind's own writes;
    // `limite` tells a refusal by the limits (not by the database).
    std::function<bool(sql::Conexion&)> DentroDeLaEscritura(bool nuevo, bool& limite);
};

}  // namespace provexa::stock
