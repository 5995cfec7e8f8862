#include "catalogs/proveedores.h"

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

using ui::BotonBarra;

namespace {

// The columns written by a save, in the order of the statements (the key apart).
const QStringList& ColumnasProveedor()
{
    static const QStringList columnas = QString::fromLatin1(
        "PRO_TipoProveedor PRO_Nombre PRO_Domicilio PRO_NumExterior PRO_NumInterior PRO_Colonia PRO_Ciudad "
        "PRO_Municipio PRO_Estado PRO_EntidadFed PRO_Pais PRO_CodigoPostal PRO_Telefono PRO_Fax PRO_Correo "
        "PRO_WEB PRO_RFC PRO_CURP PRO_Tipo PRO_Grupo PRO_DiasCredito PRO_TiempoEntrega PRO_Descuento1 "
        "PRO_Descuento2 PRO_Descuento3 PRO_Descuento4 PRO_Descuento5 PRO_Descuento6 PRO_FechaAlta "
        "PRO_ContactoNombre PRO_ContactoDomicilio PRO_ContactoColonia PRO_ContactoCiudad PRO_ContactoMunicipio "
        "PRO_ContactoEstado PRO_ContactoPais PRO_ContactoCodigoP PRO_ContactoTel PRO_ContactoFax "
        "PRO_ContactoCorreo PRO_ContactoRFC PRO_TipoMoneda PRO_ClabeBancaria PRO_TipoPago PRO_Sucursal "
        "PRO_Banco PRO_CuentaContab")
                                          .split(QLatin1Char(' '));
    return columnas;
}

QVariant Fecha(const QDate& d)
{
    // An empty date field reads as a day before 1900: nothing was given.
    return d.isValid() && d.year() >= 1900 ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}


// A stored account as the level boxes give it back once it is spread over them: its levels
// joined and formatted again.
QString CuentaDeNiveles(const QString& cuenta)
{
    QString crudo;
    for (int nivel = 1; nivel <= int(gLongitudesCuenta.size()); ++nivel) crudo += ExtraeNivel(cuenta, nivel, kTipoCuenta);
    return FormateaCuenta(crudo);
}

}  // namespace

RegistroProveedor::RegistroProveedor(VentanaProveedor& ventana) : ventana_(ventana) {}

void RegistroProveedor::PonHayCambios(bool valor)
{
    hayCambios_ = valor;
    ventana_.EscribeViCANCELAR(valor);
}

long RegistroProveedor::Clave() const { return TextoALargo(campos.Clave); }

void RegistroProveedor::HabilitaNavegacion(bool habilitar)
{
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente})
        ventana_.EscribeBarra(b, habilitar);
}

void RegistroProveedor::ManejaProveedor(int accion)
{
    // Whether the supplier being saved is new is decided once, before the save hides the marker.
    const bool nuevo = MensajeALTA;
    for (int intento = 0;; ++intento) {
        LiberaRecordsetGlobal();
        sql::Err().Clear();
        if (gConexion) gConexion->LimpiaErrores();
        if (Ejecuta(accion, nuevo) == Resultado::Bien) return;
        ManejaFalla(accion);
        if (accion == accion_proveedor::kGuardar && nuevo) MensajeALTA = true;
        if (!reintentar_ || intento >= kMaxReintentos || !gConexion || !gConexion->Reabre()) return;
        ErrorAlGuardar = false;
    }
}

RegistroProveedor::Resultado RegistroProveedor::Ejecuta(int accion, bool nuevo)
{
    using namespace accion_proveedor;
    if (!gConexion) {
        sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        return Resultado::Falla;
    }
    switch (accion) {
    case kGuardar: return Guarda(nuevo);
    case kBorrar: return Borra();
    case kNuevaClave: return NuevaClave();
    case kPrimero:
        return Muestra(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave IN "
                                      "(SELECT MIN(PRO_Clave) FROM GEN_Proveedor WHERE PRO_Clave <> 0)"),
                       {}, true);
    case kAnterior:
        return Muestra(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave < ? AND PRO_Clave <> 0 "
                                      "ORDER BY PRO_Clave DESC LIMIT 1"),
                       {qlonglong(Clave())}, false);
    case kSiguiente:
        return Muestra(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave > ? ORDER BY PRO_Clave LIMIT 1"),
                       {qlonglong(Clave())}, false);
    case kUltimo: return Ultimo();
    default: return Lee();
    }
}

RegistroProveedor::Resultado RegistroProveedor::Lee()
{
    const auto rs = gConexion->Ejecuta(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = ?"),
                                       {qlonglong(Clave())});
    if (!rs) return Resultado::Falla;
    if (!rs->EOF_()) {
        MensajeALTA = false;
        ventana_.EscribeViCANCELAR(hayCambios_);
        HabilitaNavegacion(true);
        ventana_.EscribeBarra(BotonBarra::Otro, true);
        if (!MuestraProveedor(*rs)) return Resultado::Falla;
        return Conteo();
    }
    // The key becomes a new supplier, with the defaults LimpiaProveedor keeps.
    LimpiaProveedor();
    MensajeALTA = true;
    ventana_.EscribeBarra(BotonBarra::Guardar, true);
    ventana_.EscribeViCANCELAR(true);
    HabilitaNavegacion(false);
    ventana_.EscribeBarra(BotonBarra::Otro, false);
    return Resultado::Bien;
}

RegistroProveedor::Resultado RegistroProveedor::Guarda(bool nuevo)
{
    if (campos.OpcionTipo >= kLocal && campos.OpcionTipo <= kExtranjero) TipoProveedor = campos.OpcionTipo;
    const int pago = campos.OpcionPago == kCredito ? 1 : 0;
    MensajeALTA = false;
    sql::Transaccion t(*gConexion);
    if (!t) return Resultado::Falla;
    const QString cuenta = Parametros().EMP_EnlaceContable ? campos.Cuenta.trimmed() : campos.Cuenta;

    const CamposProveedor& c = campos;
    QVariantList valores = {
        TipoProveedor, c.Nombre, c.Calle, c.NumExterior, c.NumInterior, c.Colonia, c.Ciudad, c.Municipio,
        c.EstadoTexto, c.Estado, c.Pais, c.CodigoPostal, c.Telefono, c.Fax, c.Correo, c.Web, c.RFC, c.CURP, c.Tipo,
        c.Grupo, qlonglong(TextoALargo(c.DiasCredito)), qlonglong(TextoALargo(c.TiempoEntrega))};
    for (const QString& d : c.Descuento) valores << Val(d);
    valores << Fecha(c.FechaAlta) << c.ContactoNombre << c.ContactoDomicilio << c.ContactoColonia << c.ContactoCiudad
            << c.ContactoMunicipio << c.ContactoEstado << c.ContactoPais << c.ContactoCodigoP << c.ContactoTel
            << c.ContactoFax << c.ContactoCorreo << c.ContactoRFC << int(TextoAEntero(c.Moneda)) << c.ClabeBancaria
            << pago << c.Sucursal << c.Banco << cuenta;
    const QStringList& columnas = ColumnasProveedor();

    bool existe = false;
    if (!nuevo) {
        const auto rs = gConexion->Ejecuta(QStringLiteral("SELECT PRO_Clave FROM GEN_Proveedor WHERE PRO_Clave = ?"),
                                           {qlonglong(Clave())});
        if (!rs) return Resultado::Falla;
        existe = !rs->EOF_();
    }
    QString sentencia;
    if (existe) {
        sentencia = QStringLiteral("UPDATE GEN_Proveedor SET ") + columnas.join(QStringLiteral(" = ?, ")) +
                    QStringLiteral(" = ? WHERE PRO_Clave = ?");
        valores << qlonglong(Clave());
    } else {
        QStringList marcas;
        for (int i = 0; i <= columnas.size(); ++i) marcas << QStringLiteral("?");
        sentencia = QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, ") + columnas.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
        valores.prepend(qlonglong(Clave()));
    }
    if (gConexion->EjecutaCambio(sentencia, valores) < 0) return Resultado::Falla;
    if (!t.Confirma()) return Resultado::Falla;
    return Conteo();
}

RegistroProveedor::Resultado RegistroProveedor::Borra()
{
    sql::Transaccion t(*gConexion);
    if (!t) return Resultado::Falla;
    MensajeALTA = false;
    if (gConexion->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Proveedor WHERE PRO_Clave = ?"),
                                 {qlonglong(Clave())}) < 0)
        return Resultado::Falla;
    if (!t.Confirma()) return Resultado::Falla;
    return Conteo();
}

RegistroProveedor::Resultado RegistroProveedor::NuevaClave()
{
    const auto rs = gConexion->Ejecuta(QStringLiteral("SELECT MAX(PRO_Clave) + 1 AS Folio FROM GEN_Proveedor"));
    if (!rs) return Resultado::Falla;
    const QVariant folio = rs->EOF_() ? QVariant() : rs->Campo(QStringLiteral("Folio"));
    campos.Clave = folio.isNull() ? QStringLiteral("1") : TextoValor(folio);
    HabilitaNavegacion(false);
    ventana_.EscribeBarra(BotonBarra::Otro, true);
    ventana_.EscribeViCANCELAR(true);
    ventana_.Enfoca(FocoProveedor::Clave);
    return Conteo();
}

RegistroProveedor::Resultado RegistroProveedor::Muestra(const QString& consulta, const QVariantList& valores,
                                                        bool claveSiFalta)
{
    const auto rs = gConexion->Ejecuta(consulta, valores);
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
    if (!MuestraProveedor(*rs)) return Resultado::Falla;
    return Conteo();
}

RegistroProveedor::Resultado RegistroProveedor::Ultimo()
{
    const auto rs = gConexion->Ejecuta(QStringLiteral(
        "SELECT * FROM GEN_Proveedor WHERE PRO_Clave IN (SELECT MAX(PRO_Clave) FROM GEN_Proveedor)"));
    if (!rs) return Resultado::Falla;
    if (!rs->EOF_()) {
        if (!MuestraProveedor(*rs)) return Resultado::Falla;
        return Conteo();
    }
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

RegistroProveedor::Resultado RegistroProveedor::Conteo()
{
    const auto rs = gConexion->Ejecuta(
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

void RegistroProveedor::ManejaFalla(int accion)
{
    ErrorAlGuardar = true;
    const QList<sql::ErrorBD> errores = gConexion ? gConexion->Errors() : QList<sql::ErrorBD>{};
    const sql::ErrorEjecucion err = sql::Err();
    if (gConexion) {
        // What failed reaches the handler under the failure's number.
        gConexion->LimpiaErrores();
        for (const sql::ErrorBD& e : errores) gConexion->RegistraError(e.nativo, e.descripcion, err.Number);
    }
    sql::Err() = err;
    reintentar_ = false;
    long nativo = 0;
    ManejaErrorBD(gConexion, reintentar_, nativo);
    for (const sql::ErrorBD& e : errores) {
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

bool RegistroProveedor::MuestraProveedor(const sql::Recordset& rs)
{
    auto texto = [&rs](const QString& columna) { return NuloATexto(rs.Campo(columna)); };
    auto numero = [&rs](const QString& columna) { return TextoValor(rs.Campo(columna)); };
    auto entero = [&rs](const QString& columna) { return int(NuloALargo(rs.Campo(columna))); };

    TipoProveedor = entero("PRO_TipoProveedor");
    if (TipoProveedor >= kLocal && TipoProveedor <= kExtranjero) campos.OpcionTipo = TipoProveedor;
    const int pago = entero("PRO_TipoPago");
    if (pago == 0) campos.OpcionPago = kContado;
    else if (pago == 1) campos.OpcionPago = kCredito;

    CamposProveedor& c = campos;
    c.Clave = numero("PRO_Clave");
    c.Nombre = texto("PRO_Nombre");
    c.ClabeBancaria = texto("PRO_ClabeBancaria");
    c.Colonia = texto("PRO_Colonia");
    c.Ciudad = texto("PRO_Ciudad");
    c.Municipio = texto("PRO_Municipio");
    c.Calle = texto("PRO_Domicilio");
    c.Pais = texto("PRO_Pais");
    c.Web = texto("PRO_WEB");
    c.Telefono = texto("PRO_Telefono");
    c.RFC = texto("PRO_RFC");
    c.Fax = texto("PRO_Fax");
    c.CodigoPostal = texto("PRO_CodigoPostal");
    c.Correo = texto("PRO_Correo");
    c.Moneda = numero("PRO_TipoMoneda");
    c.ContactoNombre = texto("PRO_ContactoNombre");
    c.ContactoDomicilio = texto("PRO_ContactoDomicilio");
    c.ContactoColonia = texto("PRO_ContactoColonia");
    c.ContactoCiudad = texto("PRO_ContactoCiudad");
    c.ContactoMunicipio = texto("PRO_ContactoMunicipio");
    c.ContactoEstado = texto("PRO_ContactoEstado");
    c.ContactoPais = texto("PRO_ContactoPais");
    c.ContactoCodigoP = texto("PRO_ContactoCodigoP");
    c.ContactoTel = texto("PRO_ContactoTel");
    c.ContactoFax = texto("PRO_ContactoFax");
    c.ContactoCorreo = texto("PRO_ContactoCorreo");
    c.ContactoRFC = texto("PRO_ContactoRFC");

    const auto moneda = gConexion->Ejecuta(
        QStringLiteral("SELECT TIM_Descripcion FROM GEN_TipoMoneda WHERE TIM_Clave = ?"), {entero("PRO_TipoMoneda")});
    if (!moneda) return false;
    DescripcionMoneda = moneda->EOF_() ? textos_proveedor::kNoExisteMoneda
                                       : NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));

    c.FechaAlta = NuloAFecha(rs.Campo(QStringLiteral("PRO_FechaAlta")));
    c.NumExterior = texto("PRO_NumExterior");
    c.NumInterior = texto("PRO_NumInterior");
    c.CURP = texto("PRO_CURP");
    c.Banco = texto("PRO_Banco");
    c.Sucursal = texto("PRO_Sucursal");

    c.Cuenta = texto("PRO_CuentaContab");
    NombreCuenta = Parametros().EMP_EnlaceContable ? BuscaNombreCuenta(CuentaDeNiveles(c.Cuenta)) : QString();

    c.Tipo = entero("PRO_Tipo");
    c.Grupo = entero("PRO_Grupo");
    c.Estado = entero("PRO_EntidadFed");
    c.EstadoTexto = texto("PRO_Estado");

    c.DiasCredito = numero("PRO_DiasCredito");
    c.TiempoEntrega = numero("PRO_TiempoEntrega");
    for (int i = 0; i < 6; ++i) c.Descuento[i] = numero(QStringLiteral("PRO_Descuento%1").arg(i + 1));

    if (ClaveValidada) {
        ventana_.EscribeBtnDEFAULT(int(BotonBarra::Otro));
        ClaveValidada = false;
    }
    ventana_.Enfoca(FocoProveedor::Barra);
    return true;
}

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
    MensajeALTA = false;
}

bool NumeroExteriorValido(const QString& texto)
{
    return texto.trimmed().compare(QStringLiteral("S/N"), Qt::CaseInsensitive) == 0 || Val(texto) >= 1;
}

std::optional<RechazoProveedor> RevisaGuardadoProveedor(const CamposProveedor& c, const QString& nombreCuenta)
{
    // Every check runs: a clerk told one missing field per click fills the form in as many
    // tries as it has gaps. One gap keeps its own message; several are named together, and the
    // focus goes to the first.
    std::optional<RechazoProveedor> primero;
    QStringList faltan;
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
    falta(Parametros().PAR_RFCProveedor && c.RFC.trimmed().isEmpty(),
          "El campo RFC es dato requerido. Favor de verificar su captura...", "R.F.C.", FocoProveedor::RFC, true);
    falta(Parametros().EMP_EnlaceContable && !NombreEmpresa().contains(QStringLiteral("Marseno")) &&
              (nombreCuenta.isEmpty() || c.Cuenta.trimmed().isEmpty()),
          "El campo Cuenta es dato requerido. Favor de verificar su captura...", "Cuenta Contable",
          FocoProveedor::PrimeraCuenta, true);
    if (primero && faltan.size() > 1)
        primero->mensaje = QStringLiteral("Faltan estos datos requeridos. Favor de verificar su captura...\n- ") +
                           faltan.join(QStringLiteral("\n- "));
    return primero;
}

}  // namespace provexa
