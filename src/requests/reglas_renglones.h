#pragma once
// The rules of the request lines grid, without widgets: what happens before a cell opens for
// editing, when an edit is validated, when a cell's text changed (typed by the user or written
// by the form), and on the keys of the grid and of its cell editor. Each rule works on the
// controller's lines and header and answers the effects the grid shows: where the cursor goes,
// what takes the focus, the toolbar, the status line and the name label under the grid.
// Messages go through the dialogs interface as the rules run.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes {

class ControladorSolicitud;

// A cell of the grid: row from 1, column as laid out by DisponeRejillaSMS.
struct CeldaRejilla {
    int fila = 0;
    int columna = 0;
    bool operator==(const CeldaRejilla&) const = default;
};

// The searches the keys ask the form to open.
enum class BusquedaRenglon { Ninguna, Producto, Cuenta };

enum class FocoRenglon { Ninguno, Rejilla, Barra, Observaciones };

struct EfectoRenglon {
    bool rechazada = false;      // the edit (or the key) is refused; the editor keeps its text
    bool cancelaEditor = false;  // the editor closes, its text dropped
    bool consumida = false;      // a key handled here
    bool fallida = false;        // a check failed (told to the user); the rules stopped there
    std::optional<CeldaRejilla> cursor;
    FocoRenglon foco = FocoRenglon::Ninguno;
    bool barraCaptura = false;        // the record toolbar went to its capture state
    std::optional<bool> guardar;      // GUARDAR enabled or disabled
    std::optional<bool> buscar;       // the toolbar's search button
    std::optional<QString> ayuda;     // the status line
    std::optional<QString> nombre;    // lblNOMCTAS
    int longitudEditor = 0;           // 0: as it was
    std::optional<QString> descripcionLarga;  // FrameDESCRIPCION: shown with the text, or hidden ("")
    int filaEliminada = 0;            // a row taken out (an empty one appended at the end)
    bool filaAgregada = false;        // a row appended at the end of the grid
    bool totales = false;             // taxes and totals recomputed
    BusquedaRenglon busqueda = BusquedaRenglon::Ninguna;
    int nivelBusqueda = 0;            // the account level searched
    QString prefijoBusqueda;          // the line's higher account levels joined by one blank
};

// What the lines grid asks of the rules of the lines it shows: the request forms' rules, or those
// of another document kept in the same lines model.
class ReglasRejilla {
public:
    virtual ~ReglasRejilla() = default;
    virtual ModeloLineasSMS& Lineas() = 0;
    // Whether the steps below read the accounting database: the grid's handler then opens the
    // accounting connection of the context it hands them, for the handler's length.
    virtual bool LeeContabilidad() const { return false; }
    // The steps that may read the accounting database take the handler's context.
    virtual EfectoRenglon AntesDeEditar(const ContextoSesion& ctx, int fila, int columna) = 0;
    virtual EfectoRenglon CambioCelda(const ContextoSesion& ctx, int fila, int columna, const QString& texto) = 0;
    virtual EfectoRenglon ValidaEdicion(int fila, int columna, const QString& texto) = 0;
    virtual EfectoRenglon TeclaEditor(int fila, int columna, int tecla) = 0;
    virtual EfectoRenglon TeclaRejilla(int fila, int columna, int tecla) = 0;
    // The grid takes the focus: 0 when it may, else the rules' own code of the header field
    // still missing.
    virtual int FaltaAlEntrar() = 0;
    virtual CeldaRejilla Clic(int fila, int columna) const = 0;
    // A column a move to the right passes over (-1: none), and whether a row's description is
    // fixed (passed over too).
    virtual int ColumnaSaltada() const { return -1; }
    virtual bool DescripcionFija(int fila) const { return true; }
    virtual QString Texto(int fila, int columna) const = 0;
    // A row shown highlighted (0: none).
    virtual int FilaResaltada() const { return 0; }
};

// The account levels of a line built from its product. `partidaAlterna` is the destination's
// alternate budget item (trimmed; empty: none); `niveles` the product's line, subline,
// sub-subline and sub-sub-subline keys; `nivelEnCuenta` the account level each of them is
// placed at (0: not placed), `nivelDepto` the level of the header's department key and
// `nivelPartida` which product level (1 to 4) is the budget item.
struct ProductoCuenta {
    QString partidaAlterna;
    bool empresaSinCuenta = false;  // the company whose lines get no account from the product
    std::array<QString, 4> niveles;
    std::array<int, 4> nivelEnCuenta{};
    int32_t departamento = 0;
    int nivelDepto = 0;
    int nivelPartida = 0;
    // The company's parameters and name for a product's level keys.
    static ProductoCuenta DeEmpresa(const std::array<QString, 4>& niveles, int32_t departamento,
                                    const QString& partidaAlterna, const QString& nombreEmpresa);
};
// The texts written into account levels (level from 1, text); levels not listed are untouched.
std::vector<std::pair<int, QString>> CuentaDeProducto(const ProductoCuenta& p, const std::vector<int>& anchos);

// How the company checks a line's budget: by account alone, by account and cost centre, or
// mixed (by cost centre only for accounts that take one).
struct ValidacionContable {
    bool soloCuenta = false;
    bool cuentaYCCosto = false;
    bool mixto = false;
    static ValidacionContable DeEmpresa();
};
// The quantity-entry rule of a line (accounting link on): its account must be of the last
// level and, as the validation asks, its cost centre must have a name. A refusal has been told
// (or, after a failure of the accounting database, reported) and left in `e`.
bool CantidadPermitidaLinea(const ConexionRef& contable, const LineaSolicitud& l, const ValidacionContable& v, int fila,
                            EfectoRenglon& e);
// A change in account level `nivel` of a line: the level zero-padded to its width, the account
// so far must be in the chart (its name in `e.nombre`; refused with `titulo`), and at the last
// level the cursor goes to `columnaCantidad` unless, with mixed validation, the account takes a
// cost centre. False on a refusal or a failure.
bool PasoCuentaLinea(const ConexionRef& contable, LineaSolicitud& l, int nivel, bool mixto, int fila, int columnaCantidad,
                     const QString& titulo, EfectoRenglon& e);

// The budget key rule of a line: a budget exists when a registered row (PPREG 'S') has exactly
// the account (and, by cost centre, exactly the cost centre). Empty after a failure.
std::optional<bool> ExistePresupuestoRenglon(const ConexionRef& contable, const QString& cuenta,
                                             const QString* centroCosto);

// Whether the line `fila` of a grid of request lines, taken as `linea`, keeps its amount and
// the document's total within what the amount columns hold.
bool ImportesCaben(const ModeloLineasSMS& m, int fila, const LineaSolicitud& linea);
// The same for a quantity (`esCantidad`) or a price typed in line `fila`, as its text.
bool ImporteTecleadoCabe(const ModeloLineasSMS& m, int fila, bool esCantidad, const QString& texto);

class ReglasRenglonesSMS : public ReglasRejilla {
public:
    explicit ReglasRenglonesSMS(ControladorSolicitud& ctl);

    ModeloLineasSMS& Lineas() override;
    bool LeeContabilidad() const override { return Enlace(); }
    int FaltaAlEntrar() override { return int(EntradaRejilla()); }
    int FilaResaltada() const override;

    // Before a cell opens for editing.
    EfectoRenglon AntesDeEditar(const ContextoSesion& ctx, int fila, int columna) override;
    // The quantity-entry rule (accounting link on): the line's accounting data lets a quantity
    // be typed. A refusal has been told to the user.
    bool CantidadPermitida(const ConexionRef& contable, int fila, EfectoRenglon& e);
    // An edit being validated, with the editor's text.
    EfectoRenglon ValidaEdicion(int fila, int columna, const QString& texto) override;
    // A cell's text changed: the text is written into the line and the rules run.
    EfectoRenglon CambioCelda(const ContextoSesion& ctx, int fila, int columna, const QString& texto) override;
    // The rules on a cell's own text (the accounts re-checked after a header change).
    EfectoRenglon RevalidaCelda(const ConexionRef& contable, int fila, int columna);

    // Keys in the cell editor and on the grid (Qt key codes as in core/teclas.h).
    EfectoRenglon TeclaEditor(int fila, int columna, int tecla) override;
    EfectoRenglon TeclaRejilla(int fila, int columna, int tecla) override;
    // Delete on a line: asks, then removes it (the grid keeps at least 8 rows).
    EfectoRenglon EliminaRenglon(int fila);

    // The grid takes the focus: which header field is still missing (refused), else the
    // navigation columns are set for the request type.
    enum class FaltaEncabezado { Nada, Direccion, Departamento, EntregarEn, CuentaMayor, CentroCosto };
    FaltaEncabezado EntradaRejilla();
    // A click (or double click) on a cell: where the cursor goes.
    CeldaRejilla Clic(int fila, int columna) const override;

    // The columns the navigation uses.
    int UltimaColumnaCaptura() const;
    int ColumnaSaltada() const override;
    bool DescripcionFija(int fila) const override;

    // Text of a cell as the grid shows it, and the typed text written into the line.
    QString Texto(int fila, int columna) const override;
    void PonTexto(int fila, int columna, const QString& texto);

private:
    bool Enlace() const;
    // The caption that titles the form's messages, and the title of the accounting-data ones.
    QString TituloForma() const;
    QString TituloContable() const;
    int N() const;
    int M() const;
    int Col(RolColumna rol, int nivel = 0) const;
    int UltimaColumna() const;
    QString CuentaDe(const ConexionRef& contable, int fila) const;
    QString CCostoDe(const ConexionRef& contable, int fila) const;
    void ReglaProducto(int fila, const QString& texto, EfectoRenglon& e);
    bool ReglaCuenta(const ConexionRef& contable, int fila, int columna, const QString& texto, EfectoRenglon& e);
    bool ReglaCCosto(const ConexionRef& contable, int fila, int columna, const QString& texto, EfectoRenglon& e);
    bool ReglaPresupuesto(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e);
    bool ReglaMeta(int fila, int columna, const QString& texto, EfectoRenglon& e);
    bool ReglaActividad(int fila, int columna, const QString& texto, EfectoRenglon& e);
    void Elimina(int fila, int columna, EfectoRenglon& e);
    void Avanza(int fila, int columna, EfectoRenglon& e, bool agrega);
    EfectoRenglon Reglas(const ConexionRef& contable, int fila, int columna, const QString& texto);

    ControladorSolicitud& ctl_;
};

namespace textos {
inline const QString kSoloRenglones =
    QStringLiteral("Sólo se permiten hasta %1 renglones en la captura, en caso de ocupar mas inicie una nueva....");
inline const QString kTituloRenglones = QStringLiteral("RENGLONES");
inline const QString kAyudaCodigo = QStringLiteral("Código del Producto, <F3>=Ver catálogo.");
inline const QString kAyudaDescripcion = QStringLiteral("Descripción del SERVICIO, hasta 250 caracteres.");
inline const QString kAyudaCantidad = QStringLiteral("Cantidad a solicitar.");
inline const QString kDatosContablesNoUltimoNivel =
    QStringLiteral("Los datos contables capturados no corresponden a Cuenta o Centro de Costo de Ultimo Nivel");
inline const QString kTituloERROR = QStringLiteral("ERROR");
inline const QString kFaltaCodigo = QStringLiteral("Debe de especificar el código del producto....");
inline const QString kNoExisteProducto = QStringLiteral("No existe el producto con el código %1...");
inline const QString kFaltaCantidad = QStringLiteral("Debe de especificar la CANTIDAD a solicitar...");
inline const QString kImporteExcedido = QStringLiteral(
    "El importe del renglón o el total de la solicitud excede el máximo que se puede guardar "
    "(99,999,999,999,999.9999); verifique la CANTIDAD y el PRECIO...");
inline const QString kImporteRenglonExcedido = QStringLiteral(
    "El importe del renglón %1 excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique la CANTIDAD y "
    "el PRECIO...");
inline const QString kCantidadRenglonExcedida = QStringLiteral(
    "La cantidad del renglón %1, sumada a la de los renglones del mismo producto, excede el máximo que se puede guardar "
    "(99,999,999,999,999.9999); verifique la CANTIDAD...");
inline const QString kFaltaPrecio = QStringLiteral("Debe de especificar el PRECIO UNITARIO del producto...");
inline const QString kProductoRepetido = QStringLiteral("No puede incluir dos veces el mismo producto en una solicitud");
inline const QString kOtroAgrupador = QStringLiteral("El producto no corresponde al agrupador seleccionado.");
inline const QString kAvanceTrimestral = QStringLiteral(
    "Es necesario capturar el avance trimestral de las metas de este centro de costos para poder continuar con el "
    "proceso de requisiciones.");
inline const QString kSMSDeshabilitada = QStringLiteral(
    "Se a deshabilitado la opción de elaborar SMS, revisar con el departamento de compras o el supervisor del "
    "sistema.");
inline const QString kCuentaNoRegistrada = QStringLiteral("La CUENTA %1 no está registrada en Contabilidad, Verifique...");
inline const QString kCCostoNoRegistrado =
    QStringLiteral("El Centro de Costo %1 no está registrado en Contabilidad, Verifique...");
inline const QString kSinPresupuestoCuenta = QStringLiteral("NO EXISTE PRESUPUESTO para la cuenta %1");
inline const QString kTituloPresupuesto = QStringLiteral("PRESUPUESTO");
inline const QString kSinPresupuestoCCosto =
    QStringLiteral("No existe presupuesto para el CENTRO DE COSTO %1 y la CUENTA %2, Verifique...");
inline const QString kTituloCentroCosto = QStringLiteral("CENTRO DE COSTO");
inline const QString kNoExisteMeta = QStringLiteral("No existe la Meta %1 para el Centro de costos %2, Verifique...");
inline const QString kNoExisteActividad =
    QStringLiteral("No existe la Actividad %1 para la Meta %2 del Centro de costos %3, Verifique...");
inline const QString kEliminarRenglon = QStringLiteral("Desea eliminar el renglón ?...");
inline const QString kTituloBorrar = QStringLiteral("Borrar");
}  // namespace textos

}  // namespace provexa::solicitudes
