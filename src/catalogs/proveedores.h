#pragma once
// The supplier catalogue (GEN_Proveedor) as the supplier window keeps it: the values of its
// fields, its marks, and the record routine that reads, saves, deletes, proposes a key, moves
// through the suppliers and counts them, on the connection the window hands it. A stored
// supplier travels as the typed value of catalogs/proveedor.h. The routine works on the values held here and asks
// the window, through VentanaProveedor, only for what a value cannot carry: the record
// toolbar and the focus. The window copies its fields in before a call and shows them after.
//
// Every value is bound. Texts are stored as typed; numbers are the numeric value of their
// field's text (0 when it holds none); the registration date is bound as a date. What the
// columns cannot mean (RevisaProveedor: days below 0 or with decimals, a discount outside 0 to
// 100 or of more than four decimals, a NUL) is refused by the window's check and by the save. A new
// supplier (the marker "* ALTA de PROVEEDOR *" showing) is only ever inserted: a key another
// workstation stored in the meantime fails the save with the duplicate-key message, and the
// supplier stays new.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "catalogs/proveedor.h"
#include "platform/sql/recordset.h"
#include "ui/barra_registro.h"

namespace provexa {

class ContextoSesion;

// Action codes of ManejaProveedor.
namespace accion_proveedor {
constexpr int kLeer = 1;
constexpr int kGuardar = 3;
constexpr int kBorrar = 4;
constexpr int kNuevaClave = 5;
constexpr int kPrimero = 6;
constexpr int kAnterior = 7;
constexpr int kSiguiente = 8;
constexpr int kUltimo = 9;
}  // namespace accion_proveedor

// The option groups and lists: 0 means nothing chosen.
enum OpcionTipoProveedor { kSinTipoProveedor = 0, kLocal = 1, kNacional = 2, kExtranjero = 3 };
enum OpcionPago { kSinPago = 0, kContado = 1, kCredito = 2 };

// The fields of the window, as typed.
struct CamposProveedor {
    QString Clave;
    int OpcionTipo = kSinTipoProveedor;
    QString Nombre, Calle, NumExterior, NumInterior, Colonia, Ciudad, Municipio;
    int Estado = 0;       // ESA_Clave of the chosen state (also the state number the window keeps)
    QString EstadoTexto;  // the chosen state's text
    QString Pais, CodigoPostal, Telefono, Fax, Correo, Web, RFC, CURP;
    int Tipo = 0;         // 1 PERSONA, 2 EMPRESA
    int Grupo = 0;        // 1 Prov. de BIENES, 2 Prov. de SERVICIOS, 3 Varios
    QString Moneda;
    QDate FechaAlta;
    QString ClabeBancaria, Banco, Sucursal;
    // The ledger account: with the accounting link on, the key joined from the level boxes and
    // formatted; otherwise the single box as typed.
    QString Cuenta;
    QString ContactoNombre, ContactoDomicilio, ContactoColonia, ContactoCiudad, ContactoMunicipio,
        ContactoEstado, ContactoPais, ContactoCodigoP, ContactoTel, ContactoFax, ContactoCorreo, ContactoRFC;
    int OpcionPago = kSinPago;
    QString DiasCredito, TiempoEntrega;
    std::array<QString, 6> Descuento;
};

// Where the routine or a check sends the focus.
enum class FocoProveedor {
    Ninguno, Clave, Barra, OpcionLocal, Nombre, Calle, NumExterior, Ciudad, Telefono, Fax, RFC, Tipo, Grupo,
    Estado, Moneda, PrimeraCuenta, DiasCredito, TiempoEntrega, Descuento
};

// What the routine does to the window besides its field values.
class VentanaProveedor {
public:
    virtual ~VentanaProveedor() = default;
    // The enabling properties of the record toolbar (upALTA ... upCERRAR).
    virtual void EscribeBarra(ui::BotonBarra boton, bool habilitado) = 0;
    virtual void EscribeViCANCELAR(bool valor) = 0;
    virtual void EscribeBtnDEFAULT(int boton) = 0;
    virtual void Enfoca(FocoProveedor foco) = 0;
};

// The window's fields and marks, and its record routine.
class RegistroProveedor {
public:
    // The accounting connection of the window's handler now running (its context's), for the
    // account's name and format while the handler calls the routine; none outside it.
    class ConContable {
    public:
        ConContable(RegistroProveedor& r, sql::ConexionRef contable) : r_(r) { r_.contable_ = std::move(contable); }
        ~ConContable() { r_.contable_.reset(); }
        ConContable(const ConContable&) = delete;
        ConContable& operator=(const ConContable&) = delete;

    private:
        RegistroProveedor& r_;
    };

    // Runs on `con`, the window's company connection, which it never opens or closes (it opens a
    // lost one again only when the user asks to retry a step).
    RegistroProveedor(sql::ConexionRef con, VentanaProveedor& ventana);

    CamposProveedor campos;

    bool MensajeALTA = false;      // "* ALTA de PROVEEDOR *" showing: the supplier is not stored
    bool ErrorAlGuardar = false;   // the last ManejaProveedor ended in its error handler
    bool TablaVacia = false;
    bool ClaveValidada = false;
    int TipoProveedor = 0;         // the kind written at the next save
    QString TOTALREG = QStringLiteral("0");
    QString DescripcionMoneda;     // the label beside the currency
    QString NombreCuenta;          // lblCuenta

    // Unsaved changes; every change is passed on to the toolbar's Cancel mode.
    bool HayCambios() const { return hayCambios_; }
    void PonHayCambios(bool valor);

    // The numeric value of the key field.
    long Clave() const;

    // Actions of accion_proveedor; any other code reads the key. Failure only through
    // ErrorAlGuardar (the user has been told).
    void ManejaProveedor(int accion);
    // Copies a stored supplier into the fields; false when a look-up it needs failed (left to
    // the caller's error handling).
    bool MuestraProveedor(const Proveedor& p);
    // Empties the window for a new supplier; the key, the city, municipality, country and
    // currency, the contact's city, municipality, state and country, the three lists and the
    // two option groups stay as defaults for the next supplier.
    void LimpiaProveedor();
    // The browse buttons: ALTA, ANTERIOR, BAJA, search, CAMBIO, FIN, INICIO, SIGUIENTE.
    void HabilitaNavegacion(bool habilitar);

private:
    enum class Resultado { Bien, Falla };
    Resultado Ejecuta(int accion, bool nuevo);
    Resultado Lee();
    Resultado Guarda(bool nuevo);
    Resultado Borra();
    Resultado NuevaClave();
    Resultado Muestra(const QString& consulta, const QVariantList& valores, bool claveSiFalta);
    Resultado Ultimo();
    Resultado Conteo();
    void ManejaFalla(int accion);

    sql::ConexionRef con_;
    sql::ConexionRef contable_;
    VentanaProveedor& ventana_;
    bool hayCambios_ = false;
    bool reintentar_ = false;  // the user asked to reconnect and try the action again
};

// One refused check of the save.
struct RechazoProveedor {
    QString mensaje;
    FocoProveedor foco = FocoProveedor::Ninguno;
    bool focoCiudad = false;  // the city takes the focus the next time the toolbar gets it
    int descuento = 0;        // FocoProveedor::Descuento: which discount field (0 to 5)
};

// The save's checks in their order; nothing when every one passes. One failing check gives its
// own message; several give one message that names every missing field. The focus is the
// first's. `nombreCuenta` is the name shown beside the account. Values the columns cannot mean
// are named after them (or alone), as the save would refuse them. The company is the context's.
std::optional<RechazoProveedor> RevisaGuardadoProveedor(const ContextoSesion& ctx, const CamposProveedor& c,
                                                        const QString& nombreCuenta);

// An exterior number is "S/N" in any letter case or a number of at least 1.
bool NumeroExteriorValido(const QString& texto);

// Message texts shared by the routine and the window.
namespace textos_proveedor {
inline const QString kTituloVentana = QStringLiteral("Mantenimiento a PROVEEDORES");
inline const QString kMensajeAlta = QStringLiteral("* ALTA de PROVEEDOR *");
inline const QString kBorradoRelacionado = QStringLiteral(
    "El Proveedor seleccionado no puede ser eliminado ya que tiene relaciones con otros archivos dentro del sistema.");
inline const QString kOperacionCancelada = QStringLiteral("Operación cancelada, el registro no será actualizado");
inline const QString kTituloDesconocido = QStringLiteral("ERROR DESCONOCIDO");
inline const QString kNoExisteMoneda = QStringLiteral("NO EXISTE");
}  // namespace textos_proveedor

}  // namespace provexa
