#pragma once
// The product master as the product window keeps it: the values and enabled state of its
// fields, its flags, the record routine ManejaProducto that reads, saves (with a change of
// code), proposes a code and moves through the products, the window's states and toolbar
// steps, and the entry rules of its fields. Nothing here holds a widget: the window copies its
// fields in before a step and shows them after, and is asked through VentanaProducto only for
// the toolbar and the focus.
//
// Every value is bound; the registration date is a date. A new product (the marker
// "* ALTA DE PRODUCTO *" showing) is only ever inserted. A change of code, the rows that name
// the product and the save are one transaction: a refused direct change (rows name the code)
// is undone and the question is asked with no transaction open, and a failed save leaves the
// old code everywhere. Any error of the save is a failed save: shown, never audited, and the
// step that asked for it is abandoned with the changes still unsaved.

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/recordset.h"
#include "ui/barra_registro.h"

namespace provexa::sql {
class Transaccion;
}

namespace provexa {

class ContextoSesion;

// Operations of the product: 1 divide, 2 multiply, 3 none, 0 nothing chosen.
enum OperacionProducto { kSinOperacion = 0, kDividir = 1, kMultiplicar = 2, kNada = 3 };

// Costing list choices as the window numbers them (the first is 1).
constexpr int kCosteoPromedio = 1;
constexpr int kCosteoEstandar = 5;

// The fields of the window, as typed, with their enabled state.
struct CamposProducto {
    QString Codigo;     // RtxtPRD_Codigo
    QString CodigoOLD;  // rtxtPRD_CodigoOLD
    QString Clave;      // RtxtPRD_Clave
    QString Descripcion, Observaciones;
    bool EsProducto = true;  // OptEsProducto(0) "Producto"; false "Servicio"
    bool Activo = true;
    QDate FechaAlta;
    bool UsaTipo = false;
    QString Tipo, TipoDescripcion;
    std::array<bool, 4> UsaNivel{};  // levels 1 to 4 at 0 to 3
    std::array<QString, 4> Nivel, NivelDescripcion;
    QString UnidadCompra, UnidadCompraDescripcion, UnidadVenta, UnidadVentaDescripcion;
    QString UnidadEXC, Factor;
    int Operacion = kSinOperacion;
    int TipoCosteo = 0;      // the costing list's choice, display only
    QString TextoCosteo;     // its text (emptied for a service)
    std::array<QString, 2> Impuesto, ImpuestoDescripcion;
    QString Moneda, MonedaDescripcion;
    QString Agrupador, AgrupadorDescripcion;
    QString Proveedor, ProveedorNombre;
    QString CodigoProveedor, CodigoAlterno, Ubicacion;
    std::array<QString, 3> MaxReoMin;  // maximum, reorder point, minimum
    // The account boxes as typed (one box without the accounting link) and the account's name.
    std::vector<QString> Cuenta = {QString()};
    QString NombreCuenta;

    struct Habilitados {
        bool Tipo = false;
        std::array<bool, 4> Nivel{};      // the key fields
        std::array<bool, 4> CajaNivel{};  // the "Asignar" boxes
        bool UnidadCompra = true, UnidadVenta = true, UnidadEXC = true, Factor = true, Operaciones = true,
             CodigoProveedor = true, Ubicacion = true;
    } habilitado;
};

// Where a step sends the focus.
enum class FocoProducto {
    Ninguno, Codigo, Barra, Descripcion, Tipo, Nivel1, Nivel2, Nivel3, Nivel4, UnidadCompra, UnidadVenta,
    Impuesto1, Impuesto2, Moneda, Agrupador, Proveedor, Multiplicar, Maximo, Reorden, Minimo, Cuenta
};
FocoProducto FocoNivel(int nivel);

// What the routine does to the window besides its field values.
class VentanaProducto {
public:
    virtual ~VentanaProducto() = default;
    virtual void EscribeBarra(ui::BotonBarra boton, bool habilitado) = 0;
    virtual void EscribeViCANCELAR(bool valor) = 0;
    virtual void EscribeBtnDEFAULT(int boton) = 0;
    // `indice` is the account box for FocoProducto::Cuenta.
    virtual void Enfoca(FocoProducto foco, int indice = 0) = 0;
};

// Message texts shared by the routine, the rules and the window.
namespace textos_producto {
inline const QString kTituloVentana = QStringLiteral("Mantenimiento a PRODUCTOS");
inline const QString kMensajeAlta = QStringLiteral("* ALTA DE PRODUCTO *");
inline const QString kGuardarCambios = QStringLiteral("¿Desea guardar los cambios?");
inline const QString kTituloCambioCodigo = QStringLiteral("CAMBIO DE CODIGO");
inline const QString kBorradoRelacionado = QStringLiteral(
    "El producto seleccionado no puede ser eliminado ya que tiene relaciones con otros archivos dentro del sistema. "
    "Si desea eliminar el producto, tendrá que eliminar primero los registros relacionados.");
inline const QString kOperacionCancelada = QStringLiteral("Operacion cancelada, el registro no sera actualizado");
inline const QString kTituloDesconocido = QStringLiteral("ERROR DESCONOCIDO DE BASE DE DATOS");
inline const QString kPartida =
    QStringLiteral("Para modificar la PARTIDA debe ingresar la contraseña del Supervisor de Almacenes");
inline const QString kCodigoRequerido =
    QStringLiteral("El código del producto es dato requerido. Favor de verificar su captura...");
inline const QString kReordenMayor = QStringLiteral("El PUNTO DE REORDEN no puede ser mayor que el MAXIMO, Verifique...");
inline const QString kMinimoMayor =
    QStringLiteral("El MINIMO no puede ser mayor que el PUNTO DE REORDEN, Verifique...");
inline const QString kCuentaInexistente = QStringLiteral("La cuenta especificada no existe");
inline const QString kGuardado = QStringLiteral("Producto %1 guardado.");
// A key of a catalogue that has no rows yet: the catalogue is named, to be filled first.
inline const QString kCatalogoVacio = QStringLiteral(
    "El catálogo de %1 está vacío: registre al menos uno en su opción del menú antes de guardar el producto.");
inline const QString kCatalogoImpuestos = QStringLiteral("tipos de impuesto");
inline const QString kCatalogoMonedas = QStringLiteral("tipos de moneda");
inline const QString kCatalogoUnidades = QStringLiteral("unidades");
// The currency catalogue also asks for one of them marked as the base currency.
inline const QString kCatalogoMonedasConBase = QStringLiteral("tipos de moneda (uno señalado como moneda base)");
inline const QString kCatalogosFaltantes = QStringLiteral(
    "Para guardar el producto falta registrar, cada uno en su opción del menú: %1.");
}  // namespace textos_producto

// The session's supervisor check (the warehouse supervisor's password), asked when a product's
// subline changes; true when the password was given. The window that owns the supervisor
// password installs it; while none is installed the change is refused.
std::function<bool()>& PideClaveSupervisorProducto();

// The code as it is stored: upper case, laid into the company's code segments, trimmed.
QString FormateaCodigoProducto(const QString& codigo);
// The code of a proposed code number: its digits, zero-padded to the mask's length, laid into
// the mask's segments ("999 999", 2002 -> "002 002"); empty when the mask cannot hold it.
QString CodigoProductoDeNumero(const QString& numero);
// An empty code, or one of zeros only (what an empty code becomes under a numeric mask).
bool CodigoProductoVacio(const QString& codigo);
// The level names of the company (gNomLinea ... gNomSSSLinea), levels 1 to 4.
QString NombreNivel(int nivel);
// Whether the company uses a classification level (EMP_Linea ... EMP_SSSlinea).
bool EmpresaUsaNivel(int nivel);

// One refused check: its message (error icon, title "ERROR" unless `titulo` says otherwise)
// and where the focus goes.
struct RechazoProducto {
    QString mensaje;
    FocoProducto foco = FocoProducto::Ninguno;
};

// ---------------------------------------------------------------------------------------------
// Entry rules of the fields

// The catalogue keys checked when they are left.
enum class ClaveProducto {
    Tipo, Nivel1, Nivel2, Nivel3, Nivel4, UnidadCompra, UnidadVenta, Impuesto1, Impuesto2, Moneda, Agrupador, Proveedor
};
// The check of a key field: required value, look-up (bound) and description. Empties the key
// and description where the rule says so. Nothing when the key is accepted; a database
// failure is reported by the central handler and refuses the key.
std::optional<RechazoProducto> RevisaClaveProducto(const sql::ConexionRef& con, ClaveProducto campo, CamposProducto& c);
// The stock limit at `indice` (0 maximum, 1 reorder point, 2 minimum) when it is left; a
// refused value is set to 0.
std::optional<RechazoProducto> RevisaLimiteProducto(int indice, CamposProducto& c);
// "Producto" (true) or "Servicio": the fields each choice enables and empties.
void AplicaProductoServicio(CamposProducto& c, bool esProducto);
// The factor left: above 0 enables the three operations (focus on "Multiplicará").
FocoProducto SaleFactor(CamposProducto& c);
// The genre box clicked.
FocoProducto MarcaTipo(CamposProducto& c, bool marcado);
// A level box clicked (level 1 to 4, its new state). The message when the level above has no
// key; the box is then left unticked.
std::optional<RechazoProducto> MarcaNivel(CamposProducto& c, int nivel, bool marcado, FocoProducto* foco = nullptr);
// A level key changed: the keys and descriptions of every level below it are emptied.
void CambiaClaveNivel(CamposProducto& c, int nivel);

// The names of the tax types and the currency that the product shows: a key the row does not
// name shows the default key 1, and then that key's name too, not an empty label.
void NombraClavesPorOmision(const sql::ConexionRef& con, CamposProducto& c);
// The look-up restriction of a level key field (levels 2 to 4): its rows under the keys of the
// levels above, as condition text with those keys written in as whole numbers.
QString RestriccionNivel(const CamposProducto& c, int nivel);
// The key fields' help texts.
QString AyudaCodigoProducto();

// What a change in an account box (with the accounting link) leads to.
struct CambioCuenta {
    QString mensaje;    // information icon, default title
    int foco = -1;      // the box to focus; -1 none
    bool marcar = true; // the product is marked changed
};
// Box `i` changed: boxes after it emptied, a short value zero-padded to its level, the
// account's deepest level and name checked against the accounting database on `contable`.
CambioCuenta CambiaCajaCuentaProducto(const sql::ConexionRef& contable, CamposProducto& c, int i);
// The stored account as the level boxes hold it, and the account the boxes give (formatted).
std::vector<QString> CajasDeCuenta(const QString& cuenta, int cajas);
QString CuentaDeCajas(const sql::ConexionRef& contable, const std::vector<QString>& cajas);

// The save's own checks in their order (required fields that are enabled, then the stock
// limits); nothing when all pass.
std::optional<RechazoProducto> RevisaGuardadoProducto(const CamposProducto& c);
// The keys a save stores that the window may hold without their look-up (tax and currency types):
// the first one that names nothing, refused with the look-up's message (empty when the look-up
// itself failed and said so).
// The catalogues a product names that a new company has not filled yet, all named at once
// before the fields are checked one by one.
std::optional<RechazoProducto> RevisaCatalogosGuardado(const sql::ConexionRef& con, const CamposProducto& c);
std::optional<RechazoProducto> RevisaClavesGuardado(const sql::ConexionRef& con, const CamposProducto& c);

// ---------------------------------------------------------------------------------------------
// The record, its routine and the window's steps

class RegistroProducto {
public:
    // The context of the window's handler now running: its accounting connection, for the
    // account's name and format, and its user, for the audit log, while the handler calls the
    // routine; none outside it.
    class ConContable {
    public:
        ConContable(RegistroProducto& r, const ContextoSesion& ctx);
        ~ConContable()
        {
            r_.contable_.reset();
            r_.usuario_ = 0;
        }
        ConContable(const ConContable&) = delete;
        ConContable& operator=(const ConContable&) = delete;

    private:
        RegistroProducto& r_;
    };

    // Runs on `con`, the window's company connection, which it never opens or closes (it opens a
    // lost one again only when the user asks to retry a step).
    RegistroProducto(sql::ConexionRef con, VentanaProducto& ventana);

    CamposProducto campos;

    bool MensajeALTA = false;       // the shown product has not been saved yet
    bool ErrorAlGuardar = false;    // the last ManejaProducto failed
    bool GuardadoRechazado = false; // a save asked for by another step did not take place
    bool EnCambio = false;          // change mode: a retyped code is tested for duplicates
    bool OmitirValidacion = false;  // skip the next leave check once
    bool IgnorarEvento = false;     // one-shot: the next change, click or leave handler does nothing
    QString SubLineaOriginal;       // the subline as loaded
    long TotalREG = 0;              // the product count

    // Asks for the supervisor password; true when it was given. Set by the window (the
    // supervisor check of the session); without one the change is refused.
    std::function<bool()> PideSupervisor;

    bool HayCambios() const { return hayCambios_; }
    void PonHayCambios(bool valor);

    // Actions 1, 3, 5, 6 to 9. Failure only through ErrorAlGuardar (the user has been told).
    void ManejaProducto(int accion);

    // Window load, after the fields are built: the starting flags and the last product.
    void Carga();
    // Toolbar steps.
    void Alta();
    void Navega(int accion);
    void Cambio();
    void Baja();
    void Guarda();
    void Otro();
    void Cancela();
    // Close: true when the window may unload.
    bool Cierra();
    // Asks to save a changed product before a step leaves it; false when the step is abandoned.
    bool PreguntaGuardar(const QString& titulo);

    // A field changed (the full rule) or a stock limit or the internal number changed.
    void MarcaCambio();
    void MarcaCambioLimites();
    // The code field left (the leave check): formatted, then read, or tested for duplicates in
    // change mode. False when the code was refused and the focus stays in it.
    bool SaleCodigo();
    // Another window hands over a code: read as if it had been typed.
    void AbreConCodigo(const QString& codigo);

    // Browse buttons in place.
    void PonNavegacion();
    // The buttons a change disables.
    void QuitaNavegacion();
    void EstadoPrimerProducto(bool alCancelar = false);

private:
    enum class Resultado { Bien, Abandonado, Falla };
    Resultado Ejecuta(int accion);
    Resultado Guardar();
    // Runs the save in the transaction `t` holds open and commits it.
    Resultado LlamaGuardar(sql::Transaccion& t, const QString& anterior);
    Resultado NuevoCodigo();
    Resultado Leer(int accion);
    Resultado Conteo();
    void ManejaFalla(int accion);
    QVariantList Valores(int accion, const QString& anterior) const;
    void MuestraFila(const sql::Recordset& rs, bool navegacion);
    void LimpiaParaNuevo();
    QString TextoBitacora(bool descripcionRecortada) const;

    sql::ConexionRef con_;
    sql::ConexionRef contable_;
    long usuario_ = 0;
    VentanaProducto& ventana_;
    bool hayCambios_ = false;
    bool reintentar_ = false;
    bool cambioRehusado_ = false;  // the user kept the old code: nothing to save again
};

}  // namespace provexa
