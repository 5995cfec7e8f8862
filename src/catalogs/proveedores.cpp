/*
 * Keeps a supplier window's fields and the GEN_Proveedor table in step: it reads, steps through,
 * saves, deletes and numbers suppliers, and checks the form before a save. An action code enters
 * through ManejaProveedor, which runs it in Ejecuta and, on failure, hands it to ManejaFalla and
 * perhaps runs it again. Rows travel as a Proveedor: ProveedorDeCampos builds one from the typed
 * fields and MuestraProveedor spreads one over them. The steps share MensajeALTA, the new-supplier
 * marker, and the key text in campos, which is the position that previous and next start from.
 * Conteo closes the successful steps that touched a row, so its view of an empty catalogue has the
 * last word.
 */
#include "catalogs/proveedores.h"

#include <utility>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "catalogs/proveedor.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/limites_columna.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

using ui::BotonBarra;

namespace {

// A stored account as the level boxes give it back once it is spread over them: its levels
// joined and formatted again.
QString CuentaDeNiveles(const sql::ConexionRef& contable, const QString& cuenta)
{
    QString crudo;
    // Levels are numbered from 1, one for each entry of gLongitudesCuenta, and are joined with
    // nothing between them; FormateaCuenta puts the format back afterwards.
    for (int nivel = 1; nivel <= int(gLongitudesCuenta.size()); ++nivel) crudo += ExtraeNivel(cuenta, nivel, kTipoCuenta);
    return FormateaCuenta(contable, crudo);
}

// The text fields and the stored texts they hold, in the order a read shows them: the first
// group before the currency's name is looked up, the second after it.
using TextoCampoProveedor = std::pair<QString CamposProveedor::*, QString Proveedor::*>;
// Each pair serves both directions: ProveedorDeCampos copies field to row and MuestraProveedor
// copies row to field. A text added here is therefore both saved and shown, while one handled in
// only one of those methods would be lost on the other way. Names may differ across a pair, as
// Calle and domicilio do.
const TextoCampoProveedor kTextosAntesDeMoneda[] = {
    {&CamposProveedor::Nombre, &Proveedor::nombre},
    {&CamposProveedor::ClabeBancaria, &Proveedor::clabeBancaria},
    {&CamposProveedor::Colonia, &Proveedor::colonia},
    {&CamposProveedor::Ciudad, &Proveedor::ciudad},
    {&CamposProveedor::Municipio, &Proveedor::municipio},
    {&CamposProveedor::Calle, &Proveedor::domicilio},
    {&CamposProveedor::Pais, &Proveedor::pais},
    {&CamposProveedor::Web, &Proveedor::web},
    {&CamposProveedor::Telefono, &Proveedor::telefono},
    {&CamposProveedor::RFC, &Proveedor::rfc},
    {&CamposProveedor::Fax, &Proveedor::fax},
    {&CamposProveedor::CodigoPostal, &Proveedor::codigoPostal},
    {&CamposProveedor::Correo, &Proveedor::correo},
    {&CamposProveedor::ContactoNombre, &Proveedor::contactoNombre},
    {&CamposProveedor::ContactoDomicilio, &Proveedor::contactoDomicilio},
    {&CamposProveedor::ContactoColonia, &Proveedor::contactoColonia},
    {&CamposProveedor::ContactoCiudad, &Proveedor::contactoCiudad},
    {&CamposProveedor::ContactoMunicipio, &Proveedor::contactoMunicipio},
    {&CamposProveedor::ContactoEstado, &Proveedor::contactoEstado},
    {&CamposProveedor::ContactoPais, &Proveedor::contactoPais},
    {&CamposProveedor::ContactoCodigoP, &Proveedor::contactoCodigoP},
    {&CamposProveedor::ContactoTel, &Proveedor::contactoTel},
    {&CamposProveedor::ContactoFax, &Proveedor::contactoFax},
    {&CamposProveedor::ContactoCorreo, &Proveedor::contactoCorreo},
    {&CamposProveedor::ContactoRFC, &Proveedor::contactoRFC},
};
// EstadoTexto carries only the state's name; its key travels apart, between Estado and entidadFed,
// so the two must be changed together.
const TextoCampoProveedor kTextosTrasMoneda[] = {
    {&CamposProveedor::NumExterior, &Proveedor::numExterior},
    {&CamposProveedor::NumInterior, &Proveedor::numInterior},
    {&CamposProveedor::CURP, &Proveedor::curp},
    {&CamposProveedor::Banco, &Proveedor::banco},
    {&CamposProveedor::Sucursal, &Proveedor::sucursal},
    {&CamposProveedor::EstadoTexto, &Proveedor::estado},
};

// The fields as a save writes them: numbers are the numeric value of their field's text (0 when
// it holds none); an empty date field reads as a day before 1900, which is no date. A number
// field whose text its column cannot mean (days that are no whole number, a discount that is no
// number) is refused into `rechazos`, naming it.
Proveedor ProveedorDeCampos(const CamposProveedor& c, long clave, int tipoProveedor, int pago, const QString& cuenta,
                            QStringList& rechazos)
{
    // A refused text still leaves a 0 in the row, so the result is fit to store only while
    // `rechazos` is empty. Typing "1.5" as days of credit gives a refusal and diasCredito 0.
    Proveedor p;
    for (const auto& [campo, guardado] : kTextosAntesDeMoneda) p.*guardado = c.*campo;
    for (const auto& [campo, guardado] : kTextosTrasMoneda) p.*guardado = c.*campo;
    p.clave = clave;
    p.tipoProveedor = tipoProveedor;
    p.entidadFed = c.Estado;
    p.tipo = c.Tipo;
    p.grupo = c.Grupo;
    // The optional is filled even for an empty field, so a save writes 0 here and not an empty
    // column. The labels passed must stay equal to those RevisaGuardadoProveedor compares with, or
    // the focus no longer finds the field.
    p.diasCredito = EnteroTecleadoProveedor(c.DiasCredito, QStringLiteral("Días de crédito"), rechazos).value_or(0);
    p.tiempoEntrega = EnteroTecleadoProveedor(c.TiempoEntrega, QStringLiteral("Tiempo de entrega"), rechazos).value_or(0);
    // The loop is bounded by the window's array, so that array must not be longer than the six
    // discounts of the row. The label counts from 1 where i counts from 0: i = 0 is "% Descuento
    // 1".
    for (size_t i = 0; i < c.Descuento.size(); ++i)
        p.descuentos[i] = DescuentoTecleadoProveedor(c.Descuento[i], EtiquetaDescuentoProveedor(i), rechazos).value_or(0);
    // A date such as 1899-12-30 leaves fechaAlta invalid, which means none; 1900-01-01 is the
    // earliest one kept.
    if (c.FechaAlta.isValid() && c.FechaAlta.year() >= 1900) p.fechaAlta = c.FechaAlta;
    p.tipoMoneda = int(TextoAEntero(c.Moneda));
    p.tipoPago = pago;
    p.cuentaContab = cuenta;
    return p;
}

}  // namespace

// The connection may be null: Ejecuta tests it before any step uses it. The window is taken by
// reference and has to outlive this object.
RegistroProveedor::RegistroProveedor(sql::ConexionRef con, VentanaProveedor& ventana)
    : con_(std::move(con)), ventana_(ventana)
{
}

// Sets the flag and the window's cancel state together. Lee writes the cancel state again from
// hayCambios_ when it finds a supplier, so a change made without this method would show there
// late.
void RegistroProveedor::PonHayCambios(bool valor)
{
    hayCambios_ = valor;
    ventana_.EscribeViCANCELAR(valor);
}

// The key is parsed from the field's text at each call, so a step that rewrites campos.Clave also
// moves the point the next query starts from.
long RegistroProveedor::Clave() const { return TextoALargo(campos.Clave); }

// Guardar, Otro and Cerrar are not in this list; each caller sets those itself, because they
// differ between a new supplier, a proposed key and an empty table.
void RegistroProveedor::HabilitaNavegacion(bool habilitar)
{
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente})
        ventana_.EscribeBarra(b, habilitar);
}

// Runs one action with its retries. Ejecuta reports only success or failure; what is told to the
// user and whether to try again is decided in ManejaFalla, through reintentar_.
void RegistroProveedor::ManejaProveedor(int accion)
{
    // Whether the supplier being saved is new is decided once, before the save hides the marker.
    const bool nuevo = MensajeALTA;
    // The count starts at 0 and is compared after the failure, so an action runs at most
    // kMaxReintentos + 1 times: with a limit of 3, four times.
    for (int intento = 0;; ++intento) {
        // Leftovers of an earlier action or attempt go first, since ManejaFalla reads the
        // connection's error list and sql::Err() as belonging to this failure.
        LiberaRecordsetGlobal();
        sql::Err().Clear();
        if (con_) con_->LimpiaErrores();
        if (Ejecuta(accion, nuevo) == Resultado::Bien) return;
        ManejaFalla(accion);
        // Guarda drops the marker before it writes. After a failed save of a new supplier it is
        // put back, so that the window still treats the record as new; `nuevo` itself stays the
        // same through the retries.
        if (accion == accion_proveedor::kGuardar && nuevo) MensajeALTA = true;
        // A retry needs the handler's consent, an attempt left and a connection that reopens,
        // tested in that order, so nothing is reopened when no retry will follow.
        if (!reintentar_ || intento >= kMaxReintentos || !con_ || !con_->Reabre()) return;
        ErrorAlGuardar = false;
    }
}

RegistroProveedor::Resultado RegistroProveedor::Ejecuta(int accion, bool nuevo)
{
    using namespace accion_proveedor;
    // The steps below dereference con_ without asking, so this test is their precondition. The
    // raised error gives ManejaFalla something to report.
    if (!con_) {
        sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        return Resultado::Falla;
    }
    switch (accion) {
    case kGuardar: return Guarda(nuevo);
    case kBorrar: return Borra();
    case kNuevaClave: return NuevaClave();
    // On an empty table MIN gives NULL, the IN matches nothing and Muestra sees no row. Key 0 is
    // kept out here and in the previous step: with keys 0, 3 and 8 the first is 3, and stepping
    // back from 3 finds nothing.
    case kPrimero:
        return Muestra(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave IN "
                                      "(SELECT MIN(PRO_Clave) FROM GEN_Proveedor WHERE PRO_Clave <> 0)"),
                       {}, true);
    // Compares with the typed key, which need not exist: with suppliers 3 and 8, previous from 5
    // shows 3 and next shows 8.
    case kAnterior:
        return Muestra(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave < ? AND PRO_Clave <> 0 "
                                      "ORDER BY PRO_Clave DESC LIMIT 1"),
                       {qlonglong(Clave())}, false);
    case kSiguiente:
        return Muestra(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave > ? ORDER BY PRO_Clave LIMIT 1"),
                       {qlonglong(Clave())}, false);
    case kUltimo: return Ultimo();
    // Any other code means reading the supplier whose key is in the field.
    default: return Lee();
    }
}

// Reads the typed key and settles which state the window is in: an existing supplier is shown with
// navigation on, an unknown key starts a new one with navigation off and saving on.
RegistroProveedor::Resultado RegistroProveedor::Lee()
{
    // Asks for a single attempt because ManejaProveedor has its own retry loop; a second one
    // inside would put the question twice.
    const LecturaProveedor l = LeeProveedor(con_, Clave(), ReintentoLectura::Ninguno);
    if (!l.ok) return Resultado::Falla;
    if (l.proveedor) {
        // Set before Conteo, which may turn the marker on again: if the only row is the one with
        // key 0, the count is 0 and the window goes back to a new supplier.
        MensajeALTA = false;
        ventana_.EscribeViCANCELAR(hayCambios_);
        HabilitaNavegacion(true);
        ventana_.EscribeBarra(BotonBarra::Otro, true);
        if (!MuestraProveedor(*l.proveedor)) return Resultado::Falla;
        return Conteo();
    }
    // The key becomes a new supplier, with the defaults LimpiaProveedor keeps.
    LimpiaProveedor();
    // Must follow LimpiaProveedor, which sets the marker to false. That method leaves campos.Clave
    // alone, so the typed key becomes the new supplier's.
    MensajeALTA = true;
    ventana_.EscribeBarra(BotonBarra::Guardar, true);
    ventana_.EscribeViCANCELAR(true);
    HabilitaNavegacion(false);
    ventana_.EscribeBarra(BotonBarra::Otro, false);
    return Resultado::Bien;
}

// Writes the whole form as one row inside a transaction. Each failure returns before Confirma, and
// the connection's errors are then read by ManejaFalla.
RegistroProveedor::Resultado RegistroProveedor::Guarda(bool nuevo)
{
    // Only an option in the valid range replaces TipoProveedor; otherwise the type last shown or
    // set is the one saved.
    if (campos.OpcionTipo >= kLocal && campos.OpcionTipo <= kExtranjero) TipoProveedor = campos.OpcionTipo;
    const int pago = campos.OpcionPago == kCredito ? 1 : 0;
    MensajeALTA = false;
    sql::Transaccion t(*con_);
    if (!t) return Resultado::Falla;
    const QString cuenta = Parametros().EMP_EnlaceContable ? campos.Cuenta.trimmed() : campos.Cuenta;

    // What its columns cannot mean is refused alike on both engines, naming each field, and
    // nothing is written.
    QStringList rechazos;
    // Two sets of refusals are joined: first texts that could not be read as numbers, then values
    // that were read but are out of bounds. "abc" as a discount belongs to the first, 150 to the
    // second.
    const Proveedor p = ProveedorDeCampos(campos, Clave(), TipoProveedor, pago, cuenta, rechazos);
    rechazos += RevisaProveedor(p);
    if (!rechazos.isEmpty()) {
        RegistraValorNoCabe(*con_, MensajeValoresNoCaben(rechazos));
        return Resultado::Falla;
    }

    // A new supplier goes straight to the INSERT, so it cannot overwrite a row that already has
    // the key. Otherwise the row is looked up, and one deleted since it was shown is inserted
    // again.
    bool existe = false;
    if (!nuevo) {
        const auto rs = con_->Ejecuta(QStringLiteral("SELECT PRO_Clave FROM GEN_Proveedor WHERE PRO_Clave = ?"),
                                      {qlonglong(Clave())});
        if (!rs) return Resultado::Falla;
        existe = !rs->EOF_();
    }
    // Statement and values must be chosen by the same condition: the UPDATE takes the key last,
    // while the INSERT takes its values in the column list's order.
    const QString sentencia = existe ? ActualizaProveedorSql() : InsertaProveedorSql(kRegistroCompleto);
    const QVariantList valores = existe ? ValoresActualizaProveedor(p) : ValoresProveedor(p, kRegistroCompleto);
    // Only a negative result is a failure; a count of zero rows changed passes.
    if (con_->EjecutaCambio(sentencia, valores) < 0) return Resultado::Falla;
    if (!t.Confirma()) return Resultado::Falla;
    return Conteo();
}

// Deletes by the key in the field; a key with no row changes nothing and still counts as success.
// The fields are not cleared here, and after the last supplier goes Conteo turns the window to a
// new one.
RegistroProveedor::Resultado RegistroProveedor::Borra()
{
    sql::Transaccion t(*con_);
    if (!t) return Resultado::Falla;
    MensajeALTA = false;
    if (con_->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Proveedor WHERE PRO_Clave = ?"),
                                 {qlonglong(Clave())}) < 0)
        return Resultado::Falla;
    if (!t.Confirma()) return Resultado::Falla;
    return Conteo();
}

RegistroProveedor::Resultado RegistroProveedor::NuevaClave()
{
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT MAX(PRO_Clave) + 1 AS Folio FROM GEN_Proveedor"));
    if (!rs) return Resultado::Falla;
    // MAX over an empty table gives a row holding NULL, so the proposal falls back to 1. With keys
    // 3 and 8 it is 9: gaps are not filled.
    const QVariant folio = rs->EOF_() ? QVariant() : rs->Campo(QStringLiteral("Folio"));
    campos.Clave = folio.isNull() ? QStringLiteral("1") : TextoValor(folio);
    HabilitaNavegacion(false);
    ventana_.EscribeBarra(BotonBarra::Otro, true);
    ventana_.EscribeViCANCELAR(true);
    ventana_.Enfoca(FocoProveedor::Clave);
    // Runs last because with no suppliers it switches Otro off again and Guardar on, overriding
    // the lines above.
    return Conteo();
}

// Shared by the first, previous and next steps. Finding no row is a success, not a failure, and
// then neither the supplier shown nor the total is touched.
RegistroProveedor::Resultado RegistroProveedor::Muestra(const QString& consulta, const QVariantList& valores,
                                                        bool claveSiFalta)
{
    const auto rs = con_->Ejecuta(consulta, valores);
    if (!rs) return Resultado::Falla;
    if (rs->EOF_()) {
        // The first step on an empty catalogue proposes key 1; the previous and next steps at
        // either end change nothing.
        if (claveSiFalta) {
            campos.Clave = QStringLiteral("1");
            ventana_.Enfoca(FocoProveedor::Clave);
        }
        return Resultado::Bien;
    }
    if (!MuestraProveedor(ProveedorDeFila(*rs))) return Resultado::Falla;
    return Conteo();
}

// Shows the highest key, or prepares the window for the first supplier when the table is empty.
// That second path returns without Conteo, so TOTALREG keeps its former text.
RegistroProveedor::Resultado RegistroProveedor::Ultimo()
{
    const auto rs = con_->Ejecuta(QStringLiteral(
        "SELECT * FROM GEN_Proveedor WHERE PRO_Clave IN (SELECT MAX(PRO_Clave) FROM GEN_Proveedor)"));
    if (!rs) return Resultado::Falla;
    if (!rs->EOF_()) {
        if (!MuestraProveedor(ProveedorDeFila(*rs))) return Resultado::Falla;
        return Conteo();
    }
    // Comes before the key and the marker are set, as it resets MensajeALTA to false and does not
    // touch the key.
    LimpiaProveedor();
    campos.Clave = QStringLiteral("1");
    MensajeALTA = true;
    HabilitaNavegacion(false);
    ventana_.EscribeBarra(BotonBarra::Otro, true);
    ventana_.EscribeBarra(BotonBarra::Cerrar, true);
    ventana_.EscribeViCANCELAR(false);
    TablaVacia = true;
    ventana_.Enfoca(FocoProveedor::Clave);
    return Resultado::Bien;
}

// Refreshes the total and, when it is zero, forces the new-supplier state whatever the caller set
// before. The row with key 0 is not counted, so a table holding only that row counts as empty.
RegistroProveedor::Resultado RegistroProveedor::Conteo()
{
    const auto rs = con_->Ejecuta(
        QStringLiteral("SELECT COUNT(PRO_Clave) AS Registros FROM GEN_Proveedor WHERE PRO_Clave <> 0"));
    if (!rs) return Resultado::Falla;
    const long registros = rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Registros")));
    TOTALREG = QString::number(registros);
    if (registros != 0) return Resultado::Bien;
    // No supplier yet: only a first one can be saved.
    MensajeALTA = true;
    ventana_.EscribeBarra(BotonBarra::Guardar, true);
    HabilitaNavegacion(false);
    ventana_.EscribeBarra(BotonBarra::Otro, false);
    ventana_.Enfoca(FocoProveedor::Clave);
    return Resultado::Bien;
}

// Reports a failed action and finds out whether it may be retried. It also works with a null
// connection, where the error list is simply empty and only sql::Err() tells what happened.
void RegistroProveedor::ManejaFalla(int accion)
{
    ErrorAlGuardar = true;
    // Both are copies, taken before the list is cleared and filled again below; the messages at
    // the end also read the copy.
    const QList<sql::ErrorBD> errores = con_ ? con_->Errors() : QList<sql::ErrorBD>{};
    const sql::ErrorEjecucion err = sql::Err();
    if (con_) {
        // What failed reaches the handler under the failure's number.
        con_->LimpiaErrores();
        for (const sql::ErrorBD& e : errores) con_->RegistraError(e.nativo, e.descripcion, err.Number);
    }
    // Put back after the calls on the connection, so the handler sees the failure as it stood on
    // entry.
    sql::Err() = err;
    // Cleared first so that consent given for an earlier failure does not carry over to this one.
    reintentar_ = false;
    long nativo = 0;
    ManejaErrorBD(con_, reintentar_, nativo);
    for (const sql::ErrorBD& e : errores) {
        // The same conflict is told differently: on a delete it means other records still refer to
        // the supplier, while in other actions the engine's number and text are shown. Codes
        // matched by neither branch get no message from this loop.
        if (e.nativo == sql::nativo::kConflictoReferencia) {
            if (accion == accion_proveedor::kBorrar)
                Mensaje(textos_proveedor::kBorradoRelacionado, Icono::Critico, QStringLiteral("ERROR"));
            else
                Mensaje(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), Icono::Critico,
                        textos_proveedor::kTituloDesconocido);
        } else if (e.nativo == 3621) {
            Mensaje(textos_proveedor::kOperacionCancelada, Icono::Critico, QStringLiteral("ERROR"));
        }
    }
}

// Spreads a row over the fields and gives back false only if the currency query fails, in which
// case the fields below that query have not been written.
bool RegistroProveedor::MuestraProveedor(const Proveedor& p)
{
    // Keeps an empty column apart from a stored 0: none shows as an empty field, 0 as "0".
    auto numero = [](const std::optional<long>& n) { return n ? QString::number(*n) : QString(); };

    TipoProveedor = p.tipoProveedor;
    // A stored type or payment form outside its known values leaves the option as it was; a
    // tipoPago of 2, for instance, changes nothing.
    if (TipoProveedor >= kLocal && TipoProveedor <= kExtranjero) campos.OpcionTipo = TipoProveedor;
    if (p.tipoPago == 0) campos.OpcionPago = kContado;
    else if (p.tipoPago == 1) campos.OpcionPago = kCredito;

    CamposProveedor& c = campos;
    c.Clave = QString::number(p.clave);
    for (const auto& [campo, guardado] : kTextosAntesDeMoneda) c.*campo = p.*guardado;
    c.Moneda = p.tipoMoneda ? QString::number(*p.tipoMoneda) : QString();

    // A row with no currency is looked up as key 0, so unless such a currency exists the
    // description becomes the kNoExisteMoneda text.
    const auto moneda = con_->Ejecuta(QStringLiteral("SELECT TIM_Descripcion FROM GEN_TipoMoneda WHERE TIM_Clave = ?"),
                                      {p.tipoMoneda.value_or(0)});
    if (!moneda) return false;
    DescripcionMoneda = moneda->EOF_() ? textos_proveedor::kNoExisteMoneda
                                       : NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));

    c.FechaAlta = p.fechaAlta;
    for (const auto& [campo, guardado] : kTextosTrasMoneda) c.*campo = p.*guardado;

    c.Cuenta = p.cuentaContab;
    // The stored account is rebuilt level by level before the look-up, so the name is sought under
    // the same format the level boxes produce. Without the accounting link the name is emptied.
    NombreCuenta = Parametros().EMP_EnlaceContable ? BuscaNombreCuenta(contable_, CuentaDeNiveles(contable_, c.Cuenta)) : QString();

    c.Tipo = p.tipo;
    c.Grupo = p.grupo;
    c.Estado = p.entidadFed;

    c.DiasCredito = numero(p.diasCredito);
    c.TiempoEntrega = numero(p.tiempoEntrega);
    for (size_t i = 0; i < c.Descuento.size(); ++i)
        c.Descuento[i] = p.descuentos[i] ? TextoNumero(*p.descuentos[i]) : QString();

    // Acts once for each time ClaveValidada is set: the flag is dropped here, so later steps
    // through the catalogue leave the default button alone.
    if (ClaveValidada) {
        ventana_.EscribeBtnDEFAULT(int(BotonBarra::Otro));
        ClaveValidada = false;
    }
    ventana_.Enfoca(FocoProveedor::Barra);
    return true;
}

// Empties the form for a new supplier but keeps the key, type, group, currency, payment option,
// country, state, city and municipality, along with the contact's last four, so these carry over
// from the supplier shown before. A field added to the form has to be listed here unless it should
// carry over too.
void RegistroProveedor::LimpiaProveedor()
{
    CamposProveedor& c = campos;
    for (QString* t : {&c.Nombre, &c.ClabeBancaria, &c.Colonia, &c.Calle, &c.Web, &c.Telefono, &c.RFC, &c.Fax,
                       &c.CodigoPostal, &c.Correo, &c.ContactoNombre, &c.ContactoDomicilio, &c.ContactoColonia,
                       &c.ContactoTel, &c.ContactoRFC, &c.ContactoFax, &c.ContactoCodigoP, &c.ContactoCorreo,
                       &c.NumExterior, &c.NumInterior, &c.CURP, &c.Banco, &c.Sucursal, &c.DiasCredito,
                       &c.TiempoEntrega, &c.Cuenta})
        t->clear();
    for (QString& d : c.Descuento) d.clear();
    c.FechaAlta = QDate::currentDate();
    NombreCuenta.clear();
    // A caller that wants a new supplier must set the marker after this call, as Lee and Ultimo
    // do.
    MensajeALTA = false;
}

// Accepts "S/N" in any case and with spaces around it, or a numeric value from 1 up: " s/n " and
// "12" pass, "0" does not.
bool NumeroExteriorValido(const QString& texto)
{
    return texto.trimmed().compare(QStringLiteral("S/N"), Qt::CaseInsensitive) == 0 || Val(texto) >= 1;
}

// Checks the form without writing anything; an empty result lets the save go on. The order of the
// checks matters, since the first gap found decides the focus.
std::optional<RechazoProveedor> RevisaGuardadoProveedor(const ContextoSesion& ctx, const CamposProveedor& c,
                                                        const QString& nombreCuenta)
{
    // Every check runs: a clerk told one missing field per click fills the form in as many
    // tries as it has gaps. One gap keeps its own message; several are named together, and the
    // focus goes to the first.
    std::optional<RechazoProveedor> primero;
    QStringList faltan;
    // Only the first gap sets message and focus, while each gap adds its label to the list. With
    // Grupo and Fax missing, the focus goes to Grupo and the message names both.
    auto falta = [&](bool condicion, const char* mensaje, const char* campo, FocoProveedor foco, bool focoCiudad = false) {
        if (!condicion) return;
        if (!primero) primero = RechazoProveedor{QString::fromUtf8(mensaje), foco, focoCiudad};
        faltan << QString::fromUtf8(campo);
    };
    falta(c.Tipo == 0, "Seleccione un Tipo de Proveedor, por favor...", "Tipo", FocoProveedor::Tipo);
    falta(c.Grupo == 0, "Seleccione un Grupo, por favor...", "Grupo", FocoProveedor::Grupo);
    falta(c.Estado == 0, "Seleccione un Estado, por favor...", "Estado", FocoProveedor::Estado);
    falta(Val(c.Clave) == 0, "La clave es dato requerido. Favor de verificar su captura...", "Clave",
          FocoProveedor::Clave);
    falta(c.Nombre.trimmed().isEmpty(), "El nombre es dato requerido. Favor de verificar su captura...", "Nombre",
          FocoProveedor::Nombre);
    falta(c.Calle.trimmed().isEmpty(), "El campo calle es dato requerido. Favor de verificar su captura...", "Calle",
          FocoProveedor::Calle, true);
    falta(!NumeroExteriorValido(c.NumExterior),
          "El campo numero exterior es dato requerido. Favor de verificar su captura...",
          "No.Exterior (un número desde 1, o S/N)", FocoProveedor::NumExterior, true);
    falta(c.Telefono.trimmed().isEmpty(), "El teléfono es dato requerido. Favor de verificar su captura...",
          "Teléfono", FocoProveedor::Telefono, true);
    falta(c.Fax.trimmed().isEmpty(), "El campo fax es dato requerido. Favor de verificar su captura...", "Fax",
          FocoProveedor::Fax, true);
    falta(c.Ciudad.trimmed().isEmpty(), "La Ciudad es dato requerido. Favor de verificar su captura...", "Ciudad",
          FocoProveedor::Ciudad, true);
    // The RFC is required only when its parameter asks for it.
    falta(Parametros().PAR_RFCProveedor && c.RFC.trimmed().isEmpty(),
          "El campo RFC es dato requerido. Favor de verificar su captura...", "R.F.C.", FocoProveedor::RFC, true);
    // An account that is typed but has no name found counts as missing too. The company's name is
    // looked up only when the accounting link is on, as && stops before it otherwise.
    falta(Parametros().EMP_EnlaceContable && !NombreEmpresa(ctx.empresa, ctx.claveEmpresa).contains(QStringLiteral("Marseno")) &&
              (nombreCuenta.isEmpty() || c.Cuenta.trimmed().isEmpty()),
          "El campo Cuenta es dato requerido. Favor de verificar su captura...", "Cuenta Contable",
          FocoProveedor::PrimeraCuenta, true);
    if (primero && faltan.size() > 1)
        primero->mensaje = QStringLiteral("Faltan estos datos requeridos. Favor de verificar su captura...\n- ") +
                           faltan.join(QStringLiteral("\n- "));
    // What the columns cannot mean, as the save refuses it, told with what is missing; where
    // nothing is missing the first such field takes the focus.
    QStringList noCaben;
    // Built only to be checked, by the same two functions Guarda uses, so form and save refuse the
    // same values. The type and payment passed are mere fillers.
    const Proveedor escrito = ProveedorDeCampos(c, TextoALargo(c.Clave), kLocal, 0, c.Cuenta, noCaben);
    noCaben += RevisaProveedor(escrito);
    if (noCaben.isEmpty()) return primero;
    const QString mensaje = MensajeValoresNoCaben(noCaben);
    if (primero) {
        primero->mensaje += QStringLiteral("\n\n") + mensaje;
        return primero;
    }
    // Relies on each refusal starting with "El campo ", the label and a space; the space makes the
    // whole label match. A change in that wording would leave the focus on Ninguno.
    const auto nombra = [&](const QString& campo) {
        return noCaben.first().startsWith(QStringLiteral("El campo ") + campo + QLatin1Char(' '));
    };
    // The focus follows the first refusal, and unreadable texts come before values out of bounds:
    // with -5 days of credit and "abc" in the second discount, the focus goes to the discount. A
    // refused text field keeps Ninguno.
    RechazoProveedor r{mensaje, FocoProveedor::Ninguno};
    if (nombra(QStringLiteral("Días de crédito"))) r.foco = FocoProveedor::DiasCredito;
    else if (nombra(QStringLiteral("Tiempo de entrega"))) r.foco = FocoProveedor::TiempoEntrega;
    for (size_t k = 0; k < c.Descuento.size() && r.foco == FocoProveedor::Ninguno; ++k)
        if (nombra(EtiquetaDescuentoProveedor(k))) {
            r.foco = FocoProveedor::Descuento;
            // The index counts from 0, so "% Descuento 3" gives 2.
            r.descuento = int(k);
        }
    return r;
}

}  // namespace provexa
