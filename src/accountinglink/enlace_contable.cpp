#include "accountinglink/enlace_contable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cmath>
#include <thread>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/accesos_enlace.h"
#include "core/sesion.h"
#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {
namespace {

// Run-time errors of a setting that cannot be read.
constexpr long kTiposNoCoinciden = 13;
constexpr long kDesbordamiento = 6;

const QString kTituloEnlace = QStringLiteral("Conexión con Vantrel");

// The thread that ran the program's static start, its main thread, for a process without a
// Qt application object (a command).
const std::thread::id kHiloPrincipalEnlace = std::this_thread::get_id();

// Run-time error of a connection that cannot be used for an operation in this context.
constexpr long kEnlaceFueraDeContexto = 3709;

bool EnHiloPrincipalDelEnlace()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? QThread::currentThread() == app->thread() : std::this_thread::get_id() == kHiloPrincipalEnlace;
}

// Token 0 read as a whole number: a number, rounded half to even, within 16 bits.
bool LeeTipo(const QString& token, int& tipo)
{
    sql::Err().Clear();
    bool ok = false;
    const double v = token.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        sql::Err().Raise(kTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
        return false;
    }
    const double r = std::nearbyint(v);
    if (r < -32768 || r > 32767) {
        sql::Err().Raise(kDesbordamiento, QStringLiteral("Desbordamiento"));
        return false;
    }
    tipo = int(r);
    return true;
}

bool MismosDatos(const sql::DatosConexion& a, const sql::DatosConexion& b)
{
    return a.motor == b.motor && a.archivo == b.archivo && a.servidor == b.servidor && a.puerto == b.puerto &&
           a.base == b.base && a.usuario == b.usuario && a.contrasena == b.contrasena && a.opciones == b.opciones;
}

const QString kClaveEnlaceAnterior = QStringLiteral("Cifrado/EnlaceContable");

// Whether a server setting still holds its login in the earlier cipher's form.
bool TieneAccesoAnterior(const QStringList& t)
{
    return t.size() >= 4 && !EsEnlaceArchivo(t[0]) && (EsValorCifradoAnterior(t[2]) || EsValorCifradoAnterior(t[3]));
}

// The login of a server setting: this workstation's (the setting holds none), or one an earlier
// version wrote into the setting, deciphered where the installation still has that key.
AccesoEnlace AccesoDeTokens(const QStringList& t)
{
    if (TieneAccesoAnterior(t))
        return {DescifraValorAnterior(t[2], kClaveEnlaceAnterior).value_or(QString()),
                DescifraValorAnterior(t[3], kClaveEnlaceAnterior).value_or(QString())};
    return LeeAccesoEnlace(kEnlaceContable, t.value(1), t.value(4)).value_or(AccesoEnlace{});
}

// The kind and the connection data of a setting of at least two tokens. False with the
// failure in Err() when the kind is no number or a server setting lacks a token.
bool DatosDesdeTokens(const QStringList& t, int& tipo, sql::DatosConexion& d)
{
    if (!LeeTipo(t[0], tipo)) return false;
    if (tipo == 1) {
        d = sql::DatosConexion::SQLite(ArchivoEnlaceContable(t[1]));
        d.propia = false;
        return true;
    }
    if (t.size() < 5) {
        LevantaSubindiceFuera();
        return false;
    }
    const AccesoEnlace acceso = AccesoDeTokens(t);
    d = sql::DatosConexion::Servidor(t[1], t[4], acceso.usuario, acceso.contrasena);
    return true;
}

// Opens an accounting connection of the kind given. A database file must be there already and
// be a database. False with the failure recorded on the connection.
bool AbreBaseDeTipo(sql::Conexion& c, int tipo)
{
    if (tipo == 1 && !QFileInfo(c.datos().archivo).isFile()) {
        // Opening a missing file would create an empty database in its place.
        c.RegistraError(kBaseContableNoEncontrada,
                        QStringLiteral("No se encuentra el archivo de la base de datos contable '%1'.").arg(c.datos().archivo),
                        sql::hresult::kFallaNoEspecificada);
        return false;
    }
    if (!c.Abre()) return false;
    if (tipo == 1 && !c.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
        // Any file opens as a database file: only a read tells one that is not a database.
        c.Cierra();
        c.RegistraError(kBaseContableNoEncontrada,
                        QStringLiteral("El archivo '%1' no es una base de datos contable.").arg(c.datos().archivo),
                        sql::hresult::kFallaNoEspecificada);
        return false;
    }
    return true;
}

// Opens gConexionContable from a setting of at least two tokens, as AbreConexionContable and
// the login do. False with the failure left on the accounting connection and in Err().
bool AbreDesdeTokens(const QStringList& t)
{
    const ConexionRef& actual = contable::ObjetoConexion();
    actual->LimpiaErrores();
    if (actual->EstaAbierta()) actual->Cierra();
    int tipo = 0;
    sql::DatosConexion d;
    if (!DatosDesdeTokens(t, tipo, d)) return false;
    gTipoConexionContable = tipo;
    if (!MismosDatos(actual->datos(), d)) gConexionContable = std::make_shared<sql::Conexion>(d);
    return AbreBaseDeTipo(*gConexionContable, tipo);
}

// The opening failed because nothing answered (a server restarting or down, the network): the
// setting is not at fault and the next look-up may well succeed.
bool SinRespuestaDelServidor(const sql::Conexion& c)
{
    for (const sql::ErrorBD& e : c.Errors())
        if (e.nativo == sql::nativo::kConexionPerdida || e.nativo == sql::nativo::kServidorInaccesible ||
            e.nativo == sql::nativo::kServidorDesconocido)
            return true;
    return false;
}

void ReportaFallaDeApertura()
{
    const bool sinRespuesta = SinRespuestaDelServidor(*contable::ObjetoConexion());
    ManejaErrorBD(contable::ObjetoConexion());
    gContabilidadDisponible = false;
    if (sinRespuesta)
        Mensaje(MensajeSinRespuestaContable(), Icono::Exclamacion, kTituloEnlace);
    else
        Mensaje(MensajeConexionContable(), Icono::Informacion, kTituloEnlace);
}

bool EsBaseNoEncontrada()
{
    if (!gConexionContable) return false;
    for (const sql::ErrorBD& e : gConexionContable->Errors())
        if (e.nativo == kBaseContableNoEncontrada) return true;
    return false;
}

}  // namespace

bool EsEnlaceArchivo(const QString& tipo)
{
    bool ok = false;
    const double v = tipo.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && std::nearbyint(v) == 1;
}

QStringList TokensEnlaceContable(const QString& ajuste)
{
    const QStringList t = ajuste.split(QLatin1Char(' '));
    // A file's path is the rest of the setting, whole: folder and file names are the user's and
    // may hold blanks ("datos/Mis cuentas.db").
    if (t.size() > 2 && EsEnlaceArchivo(t[0])) return {t[0], ajuste.mid(ajuste.indexOf(QLatin1Char(' ')) + 1)};
    return t;
}

QString ArchivoEnlaceContable(const QString& token)
{
    return QDir::isRelativePath(token) ? QDir::cleanPath(CarpetaPrograma() + token) : token;
}

QString EscribeEnlaceContable(const EnlaceContable& e)
{
    if (!e.servidor) return QStringLiteral("1 ") + e.ruta.trimmed();
    return QStringLiteral("2 ") + e.servidorConta.trimmed() + QStringLiteral("   ") + e.base.trimmed();
}

bool GuardaAccesoEnlaceContable(const EnlaceContable& e)
{
    if (!e.servidor) return true;
    return GuardaAccesoEnlace(kEnlaceContable, e.servidorConta, e.base, {e.usuario.trimmed(), e.contrasena.trimmed()});
}

void SellaEnlaceContableAnterior(sql::Conexion& con, int empresa)
{
    CParametros& p = Parametros();
    const QString anterior = p.EMP_DBaseContableCta;
    const QStringList t = TokensEnlaceContable(anterior);
    if (t.size() < 5 || !TieneAccesoAnterior(t)) return;
    if (ValorConfiguracion(kClaveEnlaceAnterior).toString().isEmpty()) {
        // The setting stays as it is: a workstation that still has the key moves it.
        EscribeLog(QStringLiteral("El enlace con Vantrel guarda su usuario con el cifrado anterior, cuya llave no está en "
                                  "el Provexa.conf de esta estación: escriba el usuario y la contraseña del enlace en "
                                  "Datos generales/Empresa."));
        return;
    }
    const std::optional<EnlaceContable> e = LeeEnlaceContable(anterior);
    if (!e || !GuardaAccesoEnlaceContable(*e)) return;
    const QString nuevo = EscribeEnlaceContable(*e);
    // Only the text just read is replaced: a link saved meanwhile stands.
    if (con.EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_DBaseContable = ? WHERE EMP_Clave = ? AND "
                                         "EMP_DBaseContable = ?"),
                          {nuevo, empresa, anterior}) < 0)
        return;
    p.EMP_DBaseContableCta = nuevo;
    EscribeLog(QStringLiteral("El usuario del enlace con Vantrel pasó de la base de datos de la empresa a los accesos "
                              "sellados de esta estación (%1); las demás estaciones lo escriben una vez en Datos "
                              "generales/Empresa.")
                   .arg(ArchivoAccesosEnlace()));
}

std::optional<EnlaceContable> LeeEnlaceContable(const QString& ajuste)
{
    const QStringList t = TokensEnlaceContable(ajuste);
    if (t.size() < 2) return std::nullopt;
    EnlaceContable e;
    e.servidor = !EsEnlaceArchivo(t[0]);
    if (!e.servidor) {
        e.ruta = t[1];
        return e;
    }
    e.servidorConta = t.value(1);
    e.base = t.value(4);
    const AccesoEnlace acceso = AccesoDeTokens(t);
    e.usuario = acceso.usuario;
    e.contrasena = acceso.contrasena;
    return e;
}

QString MensajeConexionContable()
{
    return QStringLiteral(
               "La conexión con Vantrel no esta bien configuarada, Favor de configurarla en el menú "
               "/Datos generales/Empresa") +
           QStringLiteral("\n\n") + QStringLiteral("No habrá conexión con Vantrel hasta que se configure correctamente,") +
           QStringLiteral("\n") + QStringLiteral("El sistema no funcionara correctamente sin acceso a Vantrel");
}

QString MensajeSinRespuestaContable()
{
    return QStringLiteral(
        "No hay comunicación con la base de datos de Vantrel: el servidor no responde (puede estar reiniciándose o "
        "apagado) o no hay conexión a la RED. La configuración del enlace no cambió; intente de nuevo en unos "
        "momentos.\n\nSi el problema continúa, verifique el servidor y la red, o la configuración en el menú "
        "/Datos generales/Empresa");
}

ConexionRef AbreBaseContableDeAjuste(const QString& ajuste, QString& error)
{
    const QStringList t = TokensEnlaceContable(ajuste.trimmed());
    if (t.size() < 2) {
        error = QStringLiteral("La empresa no tiene base de datos de Vantrel (el enlace contable está vacío).");
        return nullptr;
    }
    int tipo = 0;
    sql::DatosConexion d;
    sql::Err().Clear();
    if (!DatosDesdeTokens(t, tipo, d)) {
        error = QStringLiteral("El enlace contable de la empresa no es válido: ") + sql::Err().Description;
        return nullptr;
    }
    auto c = std::make_shared<sql::Conexion>(d);
    if (!AbreBaseDeTipo(*c, tipo)) {
        error = c->Errors().isEmpty() ? QStringLiteral("No se pudo abrir la base de datos de Vantrel.")
                                      : c->Errors().constFirst().descripcion;
        return nullptr;
    }
    return c;
}

QString MensajeSinBaseContable()
{
    return QStringLiteral(
        "Esta empresa no tiene base de datos de Vantrel (cuentas, centros de costo y presupuestos), o no se "
        "encontró al iniciar la sesión, así que no se puede consultar ni verificar nada contable.\n\n"
        "Indique la base de datos en Datos Generales - Empresa; sus datos se cargan con el comando "
        "\"provexa --importa-contable CARPETA\".");
}

bool ConexionContableParaVentana(const QString& titulo)
{
    if (!EnlaceContableEnSuHilo(QStringLiteral("consultar la base de datos contable"))) return false;
    if (ConexionContableAbierta()) return true;
    if (gContabilidadDisponible) Mensaje(MensajeSinBaseContable(), Icono::Informacion, titulo.isEmpty() ? kTituloEnlace : titulo);
    return false;
}

QString MensajeFueraDeHiloContable(const QString& operacion)
{
    return QStringLiteral("La conexión con Vantrel de la sesión sólo se usa desde el hilo principal del programa; "
                          "no se realizó desde otro hilo: %1.")
        .arg(operacion);
}

bool EnlaceContableEnSuHilo(const QString& operacion)
{
    if (EnHiloPrincipalDelEnlace()) return true;
    const QString texto = MensajeFueraDeHiloContable(operacion);
    EscribeLog(texto);
    sql::Err().Raise(kEnlaceFueraDeContexto, texto);
    return false;
}

bool ConexionContableAbierta()
{
    return EnHiloPrincipalDelEnlace() && gConexionContable && gConexionContable->EstaAbierta();
}

void AbreConexionContable()
{
    if (!EnlaceContableEnSuHilo(QStringLiteral("abrir la conexión"))) return;
    if (!ConexionContableAbierta()) {
        CParametros& p = Parametros();
        const QStringList t = TokensEnlaceContable(p.EMP_DBaseContableCta);
        if (t.size() < 2) {
            // The company's stored row keeps the setting: the next login reads it again.
            p.EMP_DBaseContableCta.clear();
        } else if (!AbreDesdeTokens(t)) {
            ReportaFallaDeApertura();
            return;
        }
    }
    gContabilidadDisponible = true;
}

void CierraConexionContable()
{
    if (!EnlaceContableEnSuHilo(QStringLiteral("cerrar la conexión"))) return;
    if (ConexionContableAbierta()) gConexionContable->Cierra();
}

AlcanceContable::AlcanceContable()
{
    enSuHilo_ = EnlaceContableEnSuHilo(QStringLiteral("tomar la conexión para un trabajo"));
    if (!enSuHilo_) return;
    // One found open belongs to whoever opened it (an outer scope, the login): left to it.
    abrio_ = !ConexionContableAbierta();
    AbreConexionContable();
}

AlcanceContable::~AlcanceContable()
{
    if (enSuHilo_ && abrio_) CierraConexionContable();
}

const ConexionRef& AlcanceContable::contable() const { return contable::ObjetoConexion(); }

bool AlcanceContable::abierta() const { return ConexionContableAbierta(); }

int TipoBaseContable()
{
    if (!EnlaceContableEnSuHilo(QStringLiteral("leer el tipo de la base de datos contable"))) return 0;
    int tipo = 0;
    if (!LeeTipo(TokensEnlaceContable(Parametros().EMP_DBaseContableCta).constFirst(), tipo)) {
        contable::ObjetoConexion()->LimpiaErrores();
        ReportaFallaDeApertura();
        return 0;
    }
    return tipo == 1 || tipo == 2 ? tipo : 0;
}

bool EnlazaContabilidadAlIniciarSesion()
{
    CParametros& p = Parametros();
    gEnlaceContableOK = false;
    gLongitudesCuenta.clear();
    gLongitudesCCosto.assign(1, 0);
    p.EMP_NivelesCuenta = 0;
    p.EMP_NivelesCCosto = 0;
    gNivelesCuenta = 0;
    gNivelesCCosto = 0;
    gCaracteresNivelCCosto.fill(0);
    gCaracteresNivelCuenta.fill(0);
    if (!p.EMP_EnlaceContable) return true;

    // A new connection object for the session; the previous company's is closed.
    if (gConexionContable) gConexionContable->Cierra();
    gConexionContable.reset();
    if (gConexion) SellaEnlaceContableAnterior(*gConexion, gEmpClave);
    const QStringList t = TokensEnlaceContable(p.EMP_DBaseContableCta);
    if (t.size() >= 2) {
        if (!AbreDesdeTokens(t)) {
            // Told once for the session, naming the place as the user knows it (the whole path
            // of the file, or the server and its database; the rest of the setting holds the
            // login) and, but for a file that is not there, the reason; the session then runs
            // without the link, so no later look-up tries again and tells it anew.
            const bool archivo = EsEnlaceArchivo(t[0]);
            const QString ubicacion = archivo ? QDir::toNativeSeparators(ArchivoEnlaceContable(t[1]))
                                              : t[1] + (t.size() >= 5 ? QStringLiteral(", base de datos ") + t[4] : QString());
            QString causa;
            if (!EsBaseNoEncontrada()) {
                const ConexionRef& c = contable::ObjetoConexion();
                causa = c && !c->Errors().isEmpty() ? c->Errors().constFirst().descripcion.trimmed()
                                                    : sql::Err().Description.trimmed();
                EscribeLog(QStringLiteral("No se pudo abrir la base de datos de Vantrel (%1): %2").arg(ubicacion, causa));
            }
            Mensaje(QStringLiteral("La BASE DE DATOS de Vantrel que debe de estar ubicada en ") + QLatin1Char('\n') +
                        ubicacion + QLatin1Char('\n') +
                        QStringLiteral(" NO SE ENCUENTRA, La RUTA de la base de datos ES INCORRECTA, el EQUIPO donde "
                                       "está instalada está APAGADO o no hay conexión a la RED. ") +
                        (causa.isEmpty() ? QString() : QStringLiteral("\n\nCausa: ") + causa) +
                        QStringLiteral("\n\n") + QStringLiteral("** NO HABRÁ ENLACE A Vantrel **"),
                    Icono::Exclamacion, QStringLiteral("NO HAY ACCESO A LA BASE DE DATOS DE Vantrel"));
            p.EMP_EnlaceContable = false;
            p.EMP_DBaseContableCta.clear();
            if (gConexionContable) gConexionContable->LimpiaErrores();
            return true;
        }
    } else {
        p.EMP_DBaseContableCta.clear();
    }
    if (p.EMP_DBaseContableCta.isEmpty()) return true;

    bool ok = true;
    // The login owns the session's connection: opened once for the masks and the levels, closed
    // at the end of this step.
    AbreConexionContable();
    const ConexionRef& enlace = contable::ObjetoConexion();
    CargaMascaraCCostos(enlace);
    CargaMascaraCuentas(enlace);
    if (ConexionContableAbierta()) {
        gEnlaceContableOK = true;
        gNivelesCuenta = p.EMP_NivelesCuenta;
        gNivelesCCosto = p.EMP_NivelesCCosto;
        if (gLongitudesCuenta.size() >= 2)
            ok = ReescribeNiveles(QStringLiteral("GEN_Empresa_NivelesCuenta"),
                                  QStringLiteral("GEN_ActualizaNivelesCuenta"), gLongitudesCuenta);
    }
    CierraConexionContable();
    return ok;
}

void LevantaSubindiceFuera()
{
    constexpr long kSubindiceFuera = 9;
    sql::Err().Raise(kSubindiceFuera, QStringLiteral("Subíndice fuera del intervalo"));
}

}  // namespace provexa
