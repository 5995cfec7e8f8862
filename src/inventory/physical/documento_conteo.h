#pragma once
// A physical count document as its capture window works on it: the header fields, the lines
// (LineasConteo), the window's state (EstadoConteo) and the header/detail document engine that
// loads, browses, saves and cancels it. The window shows what this holds when Mostrar is raised
// and moves the focus where Foco says; every rule runs here, so the document's life can be
// driven without a window.
//
// Saving a new document inserts it: when its folio was saved meanwhile by another workstation it
// takes the highest folio plus one, and the user is told. A stored document is saved, and a
// counted line is written at once, only over the document as it was loaded (another
// workstation's change, application or cancellation refuses them, writing nothing).

#include <QDate>
#include <QObject>
#include <QString>

#include "core/cuerpo_detalle.h"
#include "inventory/physical/estado_conteo.h"
#include "inventory/physical/lineas_conteo.h"

namespace provexa::conteo {

struct EncabezadoConteo {
    int folio = 0;
    QDate fecha;
    int almacen = 0;
    QString nombreAlmacen;
    QString observaciones;
    QString estatus;  // of the document loaded: "" captured, "A" applied, "B" cancelled
};

enum class FocoConteo { Folio, Fecha, Almacen, Rejilla, Barra };

class DocumentoConteo : public QObject {
    Q_OBJECT
public:
    explicit DocumentoConteo(ConexionRef con, QObject* padre = nullptr);

    cCuerpoDetalle Documento;
    LineasConteo lineas;
    EstadoConteo estado;
    EncabezadoConteo encabezado;
    // The day a new document starts with (today).
    QDate hoy = QDate::currentDate();
    // The company's product-code masks.
    SegmentosMascara mascaras;

    // The engine set up on the connection; false when the tables could not be read (reported).
    bool Prepara();
    // The first showing: the company's document with the latest capture date, or the first one.
    void Abre();

    // The folio field left with a folio: that document loads, or a new one starts with it.
    void BuscaFolio(int folio);
    // Inicio, Anterior, Siguiente, Fin (only with a folio shown).
    void Navega(ui::BotonBarra boton);
    void Alta();
    void Otro();
    void Cancelar();
    bool Guarda();
    bool Baja();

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
    const ConexionRef& Conexion() const { return con_; }

signals:
    void Mostrar();
    void Foco(FocoConteo foco);

private:
    void AlCargar(long codigo);
    void LimpiaPantalla();
    void CargaDocumento();
    void PasaEncabezadoADocumento();
    void PasaDetalleADocumento();
    void NuevoDocumento(int folio, const QDate& fecha);
    bool EscribeRenglon(int fila);
    void Bitacora(long accion, const QString& prefijo);

    ConexionRef con_;
    // The stored lines no longer follow the grid's rows (a row taken out, a line's product
    // replaced): the next counted line saves the whole document.
    bool guardadoCompleto_ = false;
};

}  // namespace provexa::conteo
