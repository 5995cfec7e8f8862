#pragma once
// A physical count document as its capture window works on it: what a count adds to the stock
// document's life (inventory/documento_stock/control_documento_stock.h, which loads, browses and
// saves it): its header (date, warehouse, observations; no movement type, keyed by company and
// folio), its lines (LineasConteo) written one by one as they are counted, the window's state
// (EstadoConteo), and its own ALTA, OTRO, CANCELAR and BAJA. The window shows what this holds
// when Mostrar is raised and moves the focus where Foco says; every rule runs here, so the
// document's life can be driven without a window.
//
// The document saved is a value (ConteoFisico) read once from the window, refused by its
// checks before anything is written.
//
// Saving a new document inserts it: when its folio was saved meanwhile by another workstation it
// takes the highest folio plus one, and the user is told. A stored document is saved, and a
// counted line is written at once, only over the document as it was loaded (another
// workstation's change, application or cancellation refuses them, writing nothing).

#include <QDate>
#include <QString>

#include "accountinglink/contexto_sesion.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/physical/conteo_fisico.h"
#include "inventory/physical/estado_conteo.h"
#include "inventory/physical/lineas_conteo.h"

namespace provexa::conteo {

class DocumentoConteo : public stock::ControlDocumentoStock {
    Q_OBJECT
public:
    // On the context's company connection, for its company.
    explicit DocumentoConteo(const ContextoSesion& ctx, QObject* padre = nullptr);

    LineasConteo lineas;
    EstadoConteo estado;
    EncabezadoConteo encabezado;
    // The company's product-code masks.
    SegmentosMascara mascaras;

    // The first showing: the company's document with the latest capture date, or the first one.
    void Abre();

    // The folio field left with a folio: that document loads, or a new one starts with it
    // (BuscaFolio). Inicio, Anterior, Siguiente, Fin browse only with a folio shown (Navega).
    void Alta();
    void Otro() override;
    void Cancelar() override;
    // The window's count saved: its header and lines read once into the document (Conteo).
    bool Guarda() { return GuardaConteo(Conteo()); }
    // A count made elsewhere saved over the document this holds (new or as loaded): shown, then
    // refused as the window's is (RevisaConteo) or saved.
    bool Guarda(const ConteoFisico& c);
    // The window's header and lines as the document.
    ConteoFisico Conteo() const;
    bool Baja() override;

    // A header field changed by the user.
    void EncabezadoCambiado();
    // The warehouse typed: false (told) when it is 0 or not in the catalogue; else its name.
    bool ValidaAlmacen(int clave);
    // The grid takes the focus: the header field still missing, if any; an unknown warehouse is
    // told. With the header complete, a first document enters editing.
    std::optional<FocoConteo> ValidaEncabezado();

    // A cell's edit accepted by the grid's checks: written and its rules run (existence of a
    // code, the line written at once for a count). `fallida` set when a write was refused.
    void CambiaCelda(int fila, int columna, const QString& texto, bool* fallida = nullptr);
    // Delete on a row with a code: asks, then takes it out. True when it was taken out.
    bool EliminaRenglon(int fila);

    LlaveConteo Llave();

private:
    stock::EncabezadoStock& Encabezado() override { return encabezado; }
    stock::EstadoDocumentoStock& Estado() override { return estado; }
    void LimpiaFormulario() override { LimpiaPantalla(); }
    void CargaDocumento() override;
    void PasaEncabezadoADocumento() override;
    void PasaDetalleADocumento() override;
    int CuentaRenglones() const override { return lineas.Total(); }
    bool RevisaGuardado() override;
    // A count is written by the document engine alone: it posts nothing until it is applied.
    bool EscribeDocumento(bool nuevo) override;
    void AvisaFolioMovido(int folio, int mostrado) override;
    void Guardado(bool nuevo) override;
    bool HayDocumento() const override { return encabezado.folio != 0; }
    void SinDocumento() override;
    void SinDocumentos() override;

    void LimpiaPantalla();
    void NuevoDocumento(int folio, const QDate& fecha);
    bool EscribeRenglon(int fila);
    void Bitacora(long accion, const QString& prefijo);
    bool GuardaConteo(const ConteoFisico& c);
    // A refusal of the document's checks shown, the focus where it says.
    void Rehusa(const RechazoConteo& r);
    // The document being saved (Guardar reads it in its steps).
    std::optional<ConteoFisico> porGuardar_;
    // The stored lines no longer follow the grid's rows (a row taken out, a line's product
    // replaced): the next counted line saves the whole document.
    bool guardadoCompleto_ = false;
    const int empresa_;
};

}  // namespace provexa::conteo
