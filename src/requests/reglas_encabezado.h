#pragma once
// The rules of a request's header fields, without widgets: what happens when a header field is
// entered, checked (Validar), changed (Modificado) and left. Each rule works on the controller's
// header and control state, writes the fields and labels it fills there, puts a stored request's
// toolbar into its capture state, shows its messages through the dialogs interface as it runs,
// and answers what the form must still do: refuse the value, move the focus, beep, or act on
// the lines.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/sesion.h"

namespace provexa {
class ContextoSesion;
}

namespace provexa::solicitudes {

class ControladorSolicitud;

// How the company checks the budget of a request (at most one of its three parameters is
// expected on; with none, as the mixed mode for the header).
enum class ModoPresupuesto { SoloCuenta, CuentaYCCosto, Mixto, Ninguno };
ModoPresupuesto ModoPresupuestoDe(bool soloCuenta, bool cuentaYCCosto, bool mixto);

struct ConfiguracionEncabezado {
    bool enlaceContable = false;
    ModoPresupuesto modo = ModoPresupuesto::Ninguno;
    bool capturaSinPresupuesto = false;  // a missing header budget only warns
    QString nombreEmpresa;
    int almacenUsuario = 0;  // the user's warehouse (2 or more: no workshop destinations)
    // The header carries a ledger account, taken from the direction (a warehouse request has none).
    bool cuentaMayor = true;
    // The direction's authorisation needs the request's cost centre to be a posting cost centre
    // of the accounting catalogue: leaving the department tells when it is not (the request form).
    bool avisaCentroDepartamento = true;
    // The form whose last keys are remembered for the user, and the caption that titles its
    // messages (empty: the request form's).
    QString forma = QStringLiteral("Solmaterial");
    QString titulo;
    long usuario = 0;  // whose last keys they are: the opening context's user

    // From the company parameters, the context's company name and user.
    static ConfiguracionEncabezado DeSesion(const ContextoSesion& ctx);
};

// The grouper `clave`'s catalogue row (its description; none for 0), as the grouper field and
// the save read it; null after a failure (reported).
RecordsetRef LeeAgrupadorSolicitud(const ConexionRef& con, int32_t clave);
// The accounting catalogue's rows of the major account `cuenta` (zero-padded to level 1) or of
// an account under it, first its own (CNOM); null after a failure (reported).
RecordsetRef LeeCuentaMayorSolicitud(const ConexionRef& contable, const QString& cuenta);

// The header fields the focus may be sent to.
enum class CampoEncabezado {
    Ninguno, Folio, Direccion, Subdireccion, Departamento, FechaElab, EntregarEn, Observaciones, Destino,
    Proveedor, CuentaMayor, CentroCosto, Rejilla
};

struct EfectoEncabezado {
    bool rechaza = false;   // the value is refused: the field keeps the focus
    bool restaura = false;  // the field takes back the value it held before the edit
    CampoEncabezado foco = CampoEncabezado::Ninguno;
    int cajaFoco = 0;       // the cost-centre box for CampoEncabezado::CentroCosto
    bool pita = false;
    // On the lines.
    bool revalidaCuentas = false;        // the lines' account cells checked again
    bool vaciaCuentasRenglones = false;  // every account and cost-centre cell of the lines emptied
    std::optional<QString> ccostoRenglones;  // the header's new cost centre written into the lines
    bool recalculaTotales = false;
};

// What the header shows beside the request's values.
struct EstadoEncabezado {
    bool tieneSubdirecciones = false;  // the sub-direction field and "Autorizada por Subdirección"
    bool cajasCCostoVisibles = true;   // the header cost-centre boxes and their caption
    QString nombreEntregarEn;          // lblUsoEn
    QString nombreCuenta;              // lblNOMCTAS (the ledger account's name)
    QString nombreCCosto;              // the header cost centre's name, beside its boxes
    QString nombreProveedor;           // lblNombrePROVEEDOR
    QString nombreAgrupador;           // lblNomAgrupador
    bool mensajeProveedor = false;     // the supplier's message was just shown
};

// The stock-purchase authorisation: asks for its password and answers whether the purchase for
// stock of the request with that folio was authorised. The authorisation dialogs install theirs;
// without one nothing is authorised.
using AutorizacionStock = std::function<bool(int32_t folio)>;
void InstalaAutorizacionStock(AutorizacionStock autorizacion);

// Whether the accounting database holds a registered budget row (PPREG 'S') for the header:
// a row whose account lies under the major account (the major account is the row's first level,
// never just the first digits of another account) and, except when the budget is checked by
// account alone, whose cost centre is exactly the header's. Nothing after a failure that the
// user did not retry (reported through ManejaErrorBD, a bounded number of attempts).
std::optional<bool> ExistePresupuestoEncabezado(const ConexionRef& contable, const QString& cuentaMayor, const QString& centroCosto,
                                                ModoPresupuesto modo);

// The rules that read the accounting database take its connection (`contable`, the handler's
// context's) and run on it as it is; a connection that is not open is reported as a failure.
class ReglasEncabezado {
public:
    ReglasEncabezado(ControladorSolicitud& ctl, ConexionRef con, ConfiguracionEncabezado config);

    EstadoEncabezado estado;
    const ConfiguracionEncabezado& Configuracion() const { return config_; }

    // Direction.
    EfectoEncabezado ValidaDireccion(int32_t clave) const;
    EfectoEncabezado CambiaDireccion(int32_t clave);
    EfectoEncabezado SaleDireccion(const ConexionRef& contable);
    // Sub-direction.
    EfectoEncabezado CambiaSubdireccion(int32_t clave);
    EfectoEncabezado SaleSubdireccion();
    // Department.
    EfectoEncabezado ValidaDepartamento(int32_t clave) const;
    EfectoEncabezado CambiaDepartamento(int32_t clave);
    EfectoEncabezado SaleDepartamento(const ConexionRef& contable);

    // The texts TxtSolicitud(i): 0 elaboration date, 1 "Entregar en" (a warehouse key),
    // 2 observations, 3 to 5 the purchasing office's reception data.
    EfectoEncabezado EntraTexto(int i) const;
    EfectoEncabezado ValidaFechaElab(const QDate& fecha);
    EfectoEncabezado CambiaFechaElab(const QDate& fecha);
    EfectoEncabezado ValidaEntregarEn(int32_t almacen);
    EfectoEncabezado CambiaEntregarEn(int32_t almacen);
    // Observations (2), reception date (3), time (4) and receiver (5).
    EfectoEncabezado CambiaTexto(int i, const QVariant& valor);
    // A mouse press on the reception data while nothing says where to deliver.
    EfectoEncabezado PulsaDatosCompras() const;

    // "Para usar en".
    EfectoEncabezado ValidaDestino(int32_t destino);
    EfectoEncabezado CambiaDestino(int32_t destino);

    // Supplier: Validar and leaving show one message for a missing key.
    EfectoEncabezado ValidaProveedor(int32_t clave);
    EfectoEncabezado SaleProveedor();
    EfectoEncabezado CambiaProveedor(int32_t clave);
    // Grouper.
    EfectoEncabezado ValidaAgrupador(int32_t clave);
    EfectoEncabezado CambiaAgrupador(int32_t clave);

    // Options: request type, purpose and situation chosen by the user.
    EfectoEncabezado EligeTipo(int tipo);
    EfectoEncabezado EligeClase(int clase);
    EfectoEncabezado EligeSituacion(int situacion);

    // The ledger account.
    EfectoEncabezado EntraCuentaMayor() const;
    EfectoEncabezado ValidaCuentaMayor(const ConexionRef& contable, const QString& texto);
    EfectoEncabezado CambiaCuentaMayor(const ConexionRef& contable, int32_t cuenta);
    // The budget of the header's account and cost centre.
    EfectoEncabezado RevisaPresupuesto(const ConexionRef& contable);

    // The cost-centre boxes: `cajas` are the boxes' texts as shown, `texto` box i's new text.
    EfectoEncabezado ValidaCajaCCosto(const ConexionRef& contable, int i, const QString& texto, const QStringList& cajas, bool hayRenglones);
    EfectoEncabezado CambiaCajaCCosto(int i, const QString& texto, const QStringList& cajas);
    EfectoEncabezado SaleCajaCCosto(const ConexionRef& contable, int i, const QStringList& cajas);

    // "Se comprará para Stock" clicked: `marcada` the box's new state. The header keeps the
    // state that stands.
    EfectoEncabezado MarcaParaStock(bool marcada);

    // A request was loaded or the form cleared: the names and the sub-direction state follow
    // the keys shown (each looked up again only when its key changed).
    void ActualizaNombres(const ConexionRef& contable);
    // Whether ActualizaNombres has the ledger account's name to read from the accounting database.
    bool NombreCuentaPendiente() const;

    // The header's cost centre from box texts: each box zero-padded to its level, joined and cut
    // into the levels it reaches.
    static QString CentroCostoDeCajas(const QStringList& cajas);
    // The major account zero-padded to the width of account level 1.
    static QString CuentaMayorRellena(int32_t cuenta);

private:
    void Cambios();
    void Recuerda(const QString& clave, const QString& valor) const;
    bool Nueva() const;
    QString Titulo() const;
    bool HabilitadoEntregarEn() const;
    // Tells the clerk when the cost centre the department gives the request is no posting cost
    // centre of the accounting catalogue (or, without a function and no boxes to type one, that
    // the request has none).
    void RevisaCentroDepartamento(const ConexionRef& contable, int32_t funcion, EfectoEncabezado& ef);

    ControladorSolicitud& ctl_;
    ConexionRef con_;
    ConfiguracionEncabezado config_;
    // The keys the names were last looked up for.
    std::optional<int32_t> nombradoAlmacen_, nombradoProveedor_, nombradoAgrupador_, nombradaCuenta_,
        nombradaDireccion_;
    // The direction changed while the header held the previous direction's ledger account (its
    // default, not one typed): leaving the direction puts the new one's there.
    bool cuentaReemplazable_ = false;
    // The request and cost centre the last cost-centre notice was about (told once).
    QString avisoCentro_;
    // The stored situation of the request loaded, with its date and time.
    int32_t folioGuardado_ = 0;
    int situacionGuardada_ = 0;
    QDate fechaSituacionGuardada_;
    QTime horaSituacionGuardada_;
};

namespace textos::cabecera {
inline const QString kTituloERROR = QStringLiteral("ERROR");
inline const QString kFaltaDireccion = QStringLiteral("Debe de especificar la CLAVE de la DIRECCION del área solicitante...");
inline const QString kFaltaDepartamento = QStringLiteral("Debe de especificar la CLAVE del CENTRO de COSTO...");
// A key that names no row, or a catalogue with nothing to choose from yet, is said by name.
inline const QString kSinDirecciones = QStringLiteral(
    "El catálogo de Direcciones y Departamentos está vacío: registre al menos una dirección con sus departamentos en su "
    "opción del menú antes de capturar la solicitud.");
inline const QString kNoExisteDireccion =
    QStringLiteral("No existe la DIRECCION registrada con la clave %1. Favor de verificar su captura...");
inline const QString kSinDepartamentos = QStringLiteral(
    "La dirección %1 no tiene departamentos registrados: regístrelos en el catálogo de Direcciones y Departamentos "
    "antes de capturar la solicitud.");
inline const QString kNoExisteDepartamento =
    QStringLiteral("No existe el DEPARTAMENTO registrado con la clave %1 en la dirección %2. Favor de verificar su captura...");
inline const QString kElaboracionPosterior = QStringLiteral("La FECHA de ELABORACION no puede ser mayor a la de captura...");
inline const QString kFaltaEntregarEn = QStringLiteral("Debe de especificar en donde se entregara lo solicitado...");
inline const QString kAlmacenInvalido = QStringLiteral("La clave del Almacen no es valida \r\n! Favor de corregir !");
inline const QString kFaltaProveedor = QStringLiteral("Debe de especificar la CLAVE del PROVEEDOR....");
inline const QString kClaveInexistente = QStringLiteral("La clave capturada no existe en el catálogo.");
inline const QString kFaltaCuentaMayor =
    QStringLiteral("Debe de registrar la CUENTA DE MAYOR del catálogo de contabilidad, Verifique...");
inline const QString kCuentaMayorNoRegistrada =
    QStringLiteral("La CUENTA DE MAYOR no está registrada en el catálogo de contabilidad, Verifique...");
inline const QString kSinPresupuesto =
    QStringLiteral("No existe presupuesto para el CENTRO DE COSTO %1 y la CUENTA %2, Verifique...");
inline const QString kTituloCentroCosto = QStringLiteral("CENTRO DE COSTO");
// %1 the cost centre, %2 the department's function, %3 the direction, %4 the department.
inline const QString kCCostoDepartamentoNoExiste = QStringLiteral(
    "El centro de costos %1 de esta solicitud no existe en la contabilidad como centro de costos de último nivel. "
    "Se forma con la Función del departamento (%2), la clave de la dirección (%3) y la del departamento (%4). "
    "Sin él la Dirección no podrá autorizar la solicitud: dé de alta ese centro de costos en la contabilidad "
    "o corrija la Función del departamento en el catálogo de Direcciones y Departamentos.");
// %1 the department, %2 the direction.
inline const QString kDepartamentoSinFuncion = QStringLiteral(
    "El departamento %1 de la dirección %2 no tiene Función: la solicitud queda sin centro de costos y la Dirección "
    "no podrá autorizarla. El centro de costos se forma con la Función del departamento, la clave de la dirección "
    "y la del departamento: indique la Función en el catálogo de Direcciones y Departamentos.");
inline const QString kCCostoInvalido = QStringLiteral("Debe de especificar un CENTRO de COSTO válido.");
inline const QString kCambioCCosto = QStringLiteral(
    "Se cambio el Centro de Costo del [%1] al [%2] y ya tiene capturados productos  y/o servicios\n"
    "Estos se cambiaran al nuevo centro de costos, Continuamos  ");
inline const QString kTituloCambioCCosto = QStringLiteral("Validación de Centros de costo");
inline const QString kCCostoNoExiste = QStringLiteral("Centro de Costos no existe");
inline const QString kTituloValidaCCosto = QStringLiteral("Válida Centros de Costos");
inline const QString kPreguntaStock =
    QStringLiteral("Desea marcar esta solicitud de materiales como compra para stock \n Esta Seguro ?? ");
inline const QString kTituloStock = QStringLiteral("Marcar Solicitud para Stock");
}  // namespace textos::cabecera

}  // namespace provexa::solicitudes
