#pragma once
// A requisition return as its window works on it: the header copied from a processed
// requisition, the lines (LineasDevRq), the window's state and the header/detail document engine
// that loads, browses, saves, cancels and processes it. The window shows what this holds when
// Mostrar is raised and moves the focus where Foco says; every rule runs here.
//
// The returned requisition is found by company, format 1, folio and the warehouse of a user
// bound to one (else the lowest warehouse holding that folio); only a processed requisition
// ('A') can be returned. A new return is saved by insert only: when its folio is taken it takes
// the highest plus one and the user is told; a stored return is saved only while nobody
// processed or cancelled it since it was loaded. Returns write no audit entry.

#include <QDate>
#include <QObject>
#include <functional>
#include <optional>

#include "core/condiciones.h"
#include "core/cuerpo_detalle.h"
#include "inventory/devoluciones/lineas_devrq.h"
#include "inventory/movements/estado_oes.h"
#include "ui/barra_registro.h"

namespace provexa::devrq {

// The header fields by their index in the window.
enum class CampoDevRq { Tipo = 0, Observaciones = 3, Folio = 6, Fecha = 7, Requisicion = 100 };

enum class FocoDevRq { Folio, Fecha, Tipo, Requisicion, Rejilla, Barra };

struct EncabezadoDevRq {
    QString tipoES = QStringLiteral("E");
    int folio = 0;
    QDate fecha;
    int tipo = 0;
    int origen = 0;
    int almacen = 0;
    QString observaciones;
    QString nombreTipo, nombreOrigen, nombreAlmacen;
    int folioRequisicion = 0;
    int direccion = 0, departamento = 0, cuentaMayor = 0;
    QString nombreDireccion, nombreDepartamento;
    QStringList cajasCCosto;  // one per cost-centre level
    bool Entrada() const { return tipoES == QLatin1String("E"); }
};

class DocumentoDevRq : public QObject, private AnfitrionLineasDevRq {
    Q_OBJECT
public:
    // `diseno`: the grid's columns, from the accounting masks read when the window loads.
    DocumentoDevRq(ConexionRef con, DisenoDevRq diseno, QObject* padre = nullptr);
    ~DocumentoDevRq() override;

    cCuerpoDetalle Documento;
    const DisenoDevRq diseno;
    catalogos::RejillaDatos datos;
    ContextoDevRq contexto;
    LineasDevRq lineas;
    EncabezadoDevRq encabezado;
    oes::EstadoOES estado;
    int ClaveFormato = 1;
    bool FaltanRenglones = false;
    QDate hoy = QDate::currentDate();
    std::function<std::optional<QString>(bool, const QString&)> buscaProducto;
    QString ayuda;

    // The grid's layout of the session: the masks when the company has the accounting link
    // (nothing when the link is on and a mask cannot be read: the message is shown).
    static std::optional<DisenoDevRq> DisenoDeSesion();

    bool Prepara();
    // The first activation: the account mask readable when the company has the link, every
    // catalogue with rows (else its message and false: the window closes), then the latest
    // return of the user's warehouse (of the company without one).
    bool Activa();

    bool ValidaCampo(CampoDevRq campo, const QVariant& valor);
    void Modificado(CampoDevRq campo, const QVariant& valor);
    QDate ReglaFecha(const QDate& fecha);
    void SaleFecha();
    std::optional<FocoDevRq> EntraRejilla();
    void EligeTipo(bool entrada);
    // The department look-up of the direction shown: its departments with six-digit keys.
    CondicionSQL RestriccionDepartamento() const;

    void Alta();
    void Otro();
    void Navega(ui::BotonBarra boton);
    bool Guardar();
    bool Baja();
    void Cancelar();
    bool Procesar();
    // Prints the return as the window holds it.
    bool Imprime();

    const ConexionRef& Conexion() const { return con_; }

signals:
    void Mostrar();
    void Foco(FocoDevRq foco);

private:
    void DatosNuevos(long codigo);
    void LimpiaFormulario();
    void LimpiaRequisicion();
    void CargaDocumento();
    void PasaEncabezadoADocumento();
    void PasaDetalleADocumento();
    void MarcaModificado();
    void BuscaFolio(int folio);
    bool LeeBanderas();
    bool AceptaRequisicion(int folio);
    void NombresArea();
    bool EscribeDocumento(bool nuevo);
    CondicionSQL DeEmpresaYFormato() const;
    QVariantList Llave() const;

    void MarcaCambio() override { MarcaModificado(); }
    void Refresca() override { emit Mostrar(); }
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void FocoABarra() override;
    void FocoATipo() override;
    void LineaAyuda(const QString& texto) override;
    void MuestraCCosto(const QString& ccosto) override;

    ConexionRef con_;
    bool limpiando_ = false;
};

}  // namespace provexa::devrq
