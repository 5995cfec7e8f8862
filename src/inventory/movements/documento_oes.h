#pragma once
// An other entry or exit as its window works on it: the header, the lines (LineasOES), the
// window's state (EstadoOES) and the header/detail document engine that loads, browses, saves,
// cancels and processes it. The window shows what this holds when Mostrar is raised and moves
// the focus where Foco says; every rule runs here, so a document's life can be driven without a
// window.
//
// A new document is saved by insert only: when its folio was taken meanwhile by any document of
// the company and format, entry or exit, it takes the highest folio plus one and the user is
// told. A stored document is saved only over the document as it was loaded: another
// workstation's save, processing or cancellation since refuses it, writing nothing.

#include <QDate>
#include <QObject>
#include <functional>
#include <optional>

#include "core/cuerpo_detalle.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/movements/estado_oes.h"
#include "inventory/movements/lineas_oes.h"

namespace provexa::oes {

// The header fields by their index in the window.
enum class CampoOES { Tipo = 0, Origen = 1, Almacen = 2, Observaciones = 3, Folio = 6, Fecha = 7 };

enum class FocoOES { Folio, Fecha, Tipo, Origen, Almacen, Rejilla, Barra };

struct EncabezadoOES {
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

class DocumentoOES : public QObject, private AnfitrionLineasOES {
    Q_OBJECT
public:
    explicit DocumentoOES(ConexionRef con, QObject* padre = nullptr);
    ~DocumentoOES() override;

    cCuerpoDetalle Documento;
    catalogos::RejillaDatos datos;
    ContextoLineas contexto;
    LineasOES lineas;
    EncabezadoOES encabezado;
    EstadoOES estado;
    int ClaveFormato = 0;
    bool FaltanRenglones = false;
    bool Limpiando = false;
    // Today, as the window sees it.
    QDate hoy = QDate::currentDate();
    // What the window offers the lines: the product search (numeric order, initial text).
    std::function<std::optional<QString>(bool, const QString&)> buscaProducto;
    // The warehouse panel (nothing: hidden) and the help line.
    std::optional<std::vector<QStringList>> almacenes;
    QString ayuda;

    // The engine set up on the connection; false when the tables could not be read (reported).
    bool Prepara();
    // The first activation: every catalogue the window needs has rows (else its message and
    // false: the window closes), the reservations of this workstation are released and the
    // company's latest document is loaded.
    bool Activa();

    // A header field's value offered by the user: false refuses it (its message shown). For
    // the folio only its check; the load comes with Modificado.
    bool ValidaCampo(CampoOES campo, const QVariant& valor);
    // A header field's value accepted.
    void Modificado(CampoOES campo, const QVariant& valor);
    // The date rule: the date the field keeps.
    QDate ReglaFecha(const QDate& fecha);
    // Leaving the date field: the date rule on the date shown.
    void SaleFecha();
    // The grid takes the focus: the first header field still missing (its message shown), or
    // nothing; the movement type's flags are read again and the cost column set.
    std::optional<FocoOES> EntraRejilla();
    // The option Entradas (true) or Salidas chosen.
    void EligeTipo(bool entrada);

    // The toolbar.
    void Alta();
    void Otro();
    void Navega(ui::BotonBarra boton);
    bool Guardar();
    bool Baja();
    void Cancelar();
    // Procesar: true when the document was posted.
    bool Procesar();
    // Impimir: the document of the folio field loaded again as stored, then printed; false when
    // it is not stored or was not printed.
    bool Imprime();

    QString DatosBITdeOES() const;
    // The highest folio of the company's documents (format 1); nothing after a failure.
    std::optional<int32_t> BuscaUltimo();
    const ConexionRef& Conexion() const { return con_; }
    // The reservation key of the kind chosen: 2 entries, 3 exits.
    long ClaveReserva() const;

signals:
    void Mostrar();
    void Foco(FocoOES foco);

private:
    void DatosNuevos(long codigo);
    void LimpiaFormulario();
    void CargaDocumento();
    void PasaEncabezadoADocumento();
    void PasaDetalleADocumento();
    void MarcaModificado();
    void BuscaFolio(int folio);
    bool ReservaFolioActual();
    void LiberaReserva(long clave);
    bool LeeBanderas();
    bool EscribeDocumento(bool nuevo);
    CondicionSQL DeEmpresaYFormato() const;
    QVariantList Llave() const;

    // The lines' requests.
    void MarcaCambio() override { MarcaModificado(); }
    void Refresca() override { emit Mostrar(); }
    void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) override;
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void FocoABarra() override;
    void FocoATipo() override;
    void LineaAyuda(const QString& texto) override;

    ConexionRef con_;
};

}  // namespace provexa::oes
