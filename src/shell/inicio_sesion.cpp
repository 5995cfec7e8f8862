/*
 * Carries a login from the typed user name to an open company session. IniciaSesionEmpresa runs
 * the steps in a fixed order and hands each early end to one closing lambda, while the smaller
 * functions each do one step and report failure by their return value. Connection errors travel on
 * the connection object itself: the opening step records them there and ReaccionaFallaConexion
 * turns them into messages and a FinPaso. Results are left in session globals such as gConexion,
 * gFechaProceso and gEmpClave, which later steps read, so the order matters. The last two
 * functions undo the connection part of that state.
 */
#include "shell/inicio_sesion.h"

#include <algorithm>
#include <QSysInfo>

#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/esquema_tabla.h"
#include "core/parametros.h"
#include "core/rol_estaciones.h"
#include "core/valores.h"
#include "platform/datos/sado.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/sql/backup/turno_actualizacion.h"
#include "platform/sql/procedimientos.h"
#include "shell/actualizacion_bd.h"
#include "shell/claves_maestras.h"
#include "shell/toma_claves_carpeta.h"
#include "shell/usuarios.h"

namespace provexa {

using sql::Conexion;
using sql::ConexionRef;
namespace nativo = sql::nativo;

namespace {

// Stands for "no process date": ObtenerFechaProceso gives it when the table has no row or the
// latest row holds a null date.
const QDate kFechaSinProceso(1900, 1, 1);

// Body of the procedure registered as GEN_ObtenerFechaProceso. False means the query failed; an
// empty table still returns true, with a recordset that has no row.
bool ObtieneFechaProceso(sql::LlamadaProcedimiento& p)
{
    // The latest row is the one with the highest FPR_ID, not the one with the latest date, so a
    // date set back to an earlier day still wins. The alias FechaProceso is the column name
    // ObtenerFechaProceso reads.
    const sql::RecordsetRef rs =
        p.Ejecuta(QStringLiteral("SELECT FPR_FechaProceso AS FechaProceso FROM GEN_FechaProceso "
                                 "ORDER BY FPR_ID DESC LIMIT 1"));
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// One row of the COM_FormaPago seed. The fields stand in the same order as the columns of the
// INSERT in SiembraFormasPago, and the numbers after the description are written as 0 or 1.
struct FormaPago {
    int clave;
    const char* descripcion;
    int porcentaje, plazo, defineRestante, sinDefinicion, unaExhibicion, redefineImporte, indeterminado;
};

// The initialisers are positional, so a new field in the middle of FormaPago would shift the flags
// of each row. For example, ANTICIPO sets porcentaje and defineRestante, CREDITO sets plazo, and
// CONTADO sets unaExhibicion.
const FormaPago kFormasPago[] = {
    {1, "NO DEFINIDA", 0, 0, 0, 0, 0, 0, 0}, {2, "CREDITO", 0, 1, 0, 0, 0, 0, 0},
    {3, "ESTIMACION", 0, 0, 0, 0, 0, 1, 0},  {4, "CONTADO", 0, 0, 0, 0, 1, 0, 0},
    {5, "ANTICIPO", 1, 0, 1, 0, 0, 0, 0},
};

QString Nombre(const CEmpresa& e) { return e.NombreCorto.trimmed(); }

}  // namespace

QString NombreDeEstacion()
{
    // The cut comes before the trim, so a name cut just after a space ends up shorter than 30
    // characters instead of keeping the blank.
    QString nombre = QSysInfo::machineHostName().left(30).trimmed();
    // Trimming does not take a NUL character for white space, so one left at the end is removed
    // apart.
    if (nombre.endsWith(QChar(0))) nombre.chop(1);
    return nombre;
}

sql::DatosConexion DatosConexionEmpresa(const CEmpresa& e)
{
    // A local data control builds the connection data, so asking for them leaves the main window's
    // control untouched.
    datos::sAdo ado;
    ado.DataSource = e.DataSource;
    ado.InitialCatalog = e.NombreBD;
    ado.UserID = e.Usuario;
    ado.Password = e.Contrasena;
    return ado.DatosDeConexion();
}

bool AbreConexionEmpresa(const CEmpresa& e, ConexionRef& con)
{
    // The connection object is created before the checks, so that on a false return the caller
    // still has one to read the errors from; IniciaSesionEmpresa dereferences it without a null
    // check.
    const sql::DatosConexion datos = DatosConexionEmpresa(e);
    con = std::make_shared<Conexion>(datos);
    // Opening a missing SQLite file would create an empty database in its place.
    if (datos.FaltaArchivo()) {
        // The error is recorded by hand because nothing was opened that could report it. With this
        // code ReaccionaFallaConexion says the database does not exist and sends the user back to
        // the chooser.
        con->RegistraError(nativo::kBaseDatosInexistente, QStringLiteral("No existe el archivo de la base de datos."),
                           sql::hresult::kFallaNoEspecificada);
        return false;
    }
    // An embedded database being rebuilt by another workstation's update is not entered: what
    // was saved in it meanwhile would not reach the rebuilt one. (A server refuses by itself.)
    if (sql::BaseEnActualizacion(datos)) {
        con->RegistraError(nativo::kBaseDatosEnActualizacion, QStringLiteral("La base de datos se está actualizando."),
                           sql::hresult::kFallaNoEspecificada);
        return false;
    }
    // Both earlier checks must come before this call: past this point the database is really
    // opened.
    if (con->Abre()) return true;
    // Shut by an update that did not end: opened again and entered.
    const bool cerrada = !con->Errors().isEmpty() && con->Errors().constFirst().nativo == nativo::kBaseDatosEnActualizacion;
    // The recovery below is tried just when the first error says the database is being updated.
    // With another failure the connection keeps its own errors for the caller to show.
    if (!cerrada) return false;
    bool interrumpida = false;
    // A successful reopening is followed by one more attempt to open, whose result is final; if it
    // fails, its errors stay on the connection.
    if (ReabreBaseDeActualizacionInterrumpida(datos, &interrumpida)) return con->Abre();
    if (interrumpida) {
        // Still shut, and nobody updates it: the user is told that, not that it is being updated.
        con->LimpiaErrores();
        // The old errors had to be cleared first: ReaccionaFallaConexion stops at the first
        // deciding one, so a leftover "being updated" error would hide this one.
        con->RegistraError(nativo::kBaseDatosCerradaPorActualizacion,
                           QStringLiteral("La base de datos quedó cerrada por una actualización que no terminó."),
                           sql::hresult::kFallaNoEspecificada);
    }
    return false;
}

// Inside the loop a break moves on to the next error and a return decides the outcome. With
// kConexionPerdida followed by kServidorDesconocido, the user sees two messages and the result is
// Selector; with the order reversed, just the second kind is shown, because it returns at once.
FinPaso ReaccionaFallaConexion(const Conexion& con, const CEmpresa& e)
{
    const QString servidor = e.DataSource;
    for (const sql::ErrorBD& error : con.Errors()) {
        switch (error.nativo) {
        case nativo::kConexionPerdida:
            Mensaje(QStringLiteral("El tiempo de espera para lograr la conexión con el servidor de SQL con nombre ") +
                        servidor + QStringLiteral(" donde se encuentra la información de la empresa ") + Nombre(e) +
                        QStringLiteral(" ha terminado. Favor de verificar si dicho servidor se encuentra activo."),
                    Icono::Critico, textos::kTituloConexionServidor);
            break;
        case nativo::kServidorInaccesible:
            Mensaje(QStringLiteral("No se puede establecer la conexión con el servidor de SQL con nombre ") + servidor +
                        QStringLiteral(" donde se encuentra la información de la empresa ") + Nombre(e) +
                        QStringLiteral(". Verifique..."),
                    Icono::Ninguno, textos::kTituloConexionServidor);
            break;
        case nativo::kServidorDesconocido:
            Mensaje(QStringLiteral("El servidor de SQL con nombre ") + servidor + QStringLiteral(" de la empresa ") +
                        Nombre(e) +
                        QStringLiteral(" No se encuentra en la Red, no existe o se encuentra inactivo. Verifique... "),
                    Icono::Critico, textos::kTituloErrorAcceso);
            return FinPaso::Selector;
        case nativo::kBaseDatosInexistente:
            Mensaje(QStringLiteral("La base de datos con nombre ") + e.NombreBD +
                        QStringLiteral(" donde se encuentra registrada la empresa ") + Nombre(e) +
                        QStringLiteral(" no existe o no tiene registrada a dicha empresa. Verifique..."),
                    Icono::Critico, textos::kTituloErrorAcceso);
            return FinPaso::Selector;
        case nativo::kBaseDatosEnActualizacion:
            Mensaje(textos::kBaseEnActualizacion.arg(e.NombreBD.trimmed(), Nombre(e)), Icono::Informacion,
                    textos::kTituloActualizacionAcento);
            return FinPaso::Login;
        case nativo::kBaseDatosCerradaPorActualizacion:
            Mensaje(textos::kBaseCerradaPorActualizacion.arg(e.NombreBD.trimmed(), Nombre(e)), Icono::Exclamacion,
                    textos::kTituloActualizacionAcento);
            return FinPaso::Login;
        case nativo::kAccesoDenegado:
            Mensaje(QStringLiteral("El usuario y/o contraseña especificados para el servidor con nombre ") + servidor +
                        QStringLiteral(" no existen o son Incorrectos. Imposible terminar la operación, favor de "
                                       "rectificar...."),
                    Icono::Critico, QStringLiteral("ERROR"));
            return FinPaso::Selector;
        // These two end the look-up without a message, and errors after them are not looked at.
        // The caller settles what Continua means: the test connection lets the start go on, while
        // the main connection turns it into Login.
        case 3701:
        case 50999:
            return FinPaso::Continua;
        default:
            Mensaje(QStringLiteral("Error número: %1, %2").arg(error.nativo).arg(error.descripcion),
                    Icono::Informacion, textos::kTituloErrorAccesoBD1);
            return FinPaso::Login;
        }
    }
    // Reached when the list is empty or holds nothing but the two codes that break out of the
    // switch.
    return FinPaso::Login;
}

// Must run before the first ObtenerFechaProceso, which calls the procedure by this same name.
void RegistraProcedimientosInicioSesion()
{
    sql::RegistraProcedimiento(QStringLiteral("GEN_ObtenerFechaProceso"), ObtieneFechaProceso);
}

bool ObtenerFechaProceso(const ConexionRef& con, QDate& fecha)
{
    const sql::RecordsetRef rs = EjecutaSP(con, true, QStringLiteral("GEN_ObtenerFechaProceso"));
    if (!rs) return false;
    // The fallback is set after the failure check, so a failed call leaves the caller's date as it
    // was, and a missing row or a null value leaves 1 January 1900.
    fecha = kFechaSinProceso;
    if (!rs->EOF_()) {
        const QVariant v = rs->Campo(QStringLiteral("FechaProceso"));
        if (!v.isNull()) fecha = v.toDateTime().date();
    }
    return true;
}

// Two answers are kept apart: the return value tells whether the statement ran, and encontrada
// whether the company has a row. The caller sends the first failure to the login and the second to
// the chooser. empClave is written just when a row is found.
bool ClaveEmpresaSesion(const ConexionRef& con, int clave, int& empClave, bool& encontrada)
{
    encontrada = false;
    const sql::RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT EMP_Clave FROM GEN_Empresa WHERE EMP_Clave = ?"), {clave});
    if (!rs) return false;
    if (!rs->EOF_()) {
        encontrada = true;
        empClave = int(NuloALargo(rs->Campo(QStringLiteral("EMP_Clave"))));
    }
    return true;
}

// The count and the inserts share one transaction, so a failed insert leaves the table empty and
// the next login seeds it again.
bool SiembraFormasPago(Conexion& con)
{
    return con.Atomico([&] {
        const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_FormaPago"));
        if (!rs) return false;
        // One existing row is enough to skip the seed: a table holding a single form is left as it
        // is, and the other four are not added.
        if (!rs->EOF_() && rs->Campo(0).toLongLong() > 0) return true;
        for (const FormaPago& f : kFormasPago) {
            // A negative result means the statement failed; returning false from the lambda then
            // undoes the rows already inserted.
            if (con.EjecutaCambio(
                    QStringLiteral("INSERT INTO COM_FormaPago(PAG_FormaPago, PAG_Descripcion, PAG_Porcentaje, "
                                   "PAG_Plazo, PAG_DefineRestante, PAG_SinDefinicionDePago, PAG_UnaSolaExibicion, "
                                   "PAG_RedefineImporte, PAG_Indeterminado) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {f.clave, QString::fromUtf8(f.descripcion), f.porcentaje, f.plazo, f.defineRestante,
                     f.sinDefinicion, f.unaExhibicion, f.redefineImporte, f.indeterminado}) < 0)
                return false;
        }
        return true;
    });
}

// Each attempt runs whole in its own transaction and reads the schema again. Once the move has
// succeeded the old table is empty, so later logins stop at the row count and change nothing.
bool CorrigeActivo(const ConexionRef& con)
{
    for (int intento = 0; intento < kMaxReintentos; ++intento) {
        // Set inside the lambda when a schema read or a statement fails, and cleared for each
        // attempt, so one failure does not mark the next attempt.
        bool fallo = false;
        const bool hecho = con->Atomico([&] {
            EsquemaTabla activo;
            EsquemaTabla clasificacion;
            if (!LeeEsquemaTabla(*con, QStringLiteral("INV_Activo"), activo) ||
                !LeeEsquemaTabla(*con, QStringLiteral("INV_Activo_Clasificacion"), clasificacion)) {
                fallo = true;
                return false;
            }
            const bool conClase = std::any_of(activo.columnas.begin(), activo.columnas.end(), [](const auto& c) {
                return c.nombre.compare(QLatin1String("CLS_Clave"), Qt::CaseInsensitive) == 0;
            });
            // Returning true here means there is nothing to move, and is no failure. The check
            // must precede the count and the update, which name these tables and the column.
            if (!activo.existe || !conClase || !clasificacion.existe) return true;
            const sql::RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM INV_Activo_Clasificacion"));
            if (!rs) {
                fallo = true;
                return false;
            }
            if (rs->EOF_() || rs->Campo(0).toLongLong() == 0) return true;
            // The EXISTS condition spares assets without a row in the old table: if asset 7 has
            // class 3 there and asset 8 has no row, 7 gets 3 and 8 keeps its value, where a bare
            // subquery would set it to null. The delete runs just when the update succeeded, and
            // takes the rows without a matching asset too.
            fallo = con->EjecutaCambio(QStringLiteral(
                        "UPDATE INV_Activo SET CLS_Clave = (SELECT C.CLS_Clave FROM INV_Activo_Clasificacion C "
                        "WHERE C.ACT_Clave = INV_Activo.ACT_Clave) WHERE EXISTS (SELECT 1 FROM "
                        "INV_Activo_Clasificacion C WHERE C.ACT_Clave = INV_Activo.ACT_Clave)")) < 0 ||
                    con->EjecutaCambio(QStringLiteral("DELETE FROM INV_Activo_Clasificacion")) < 0;
            return !fallo;
        });
        if (hecho) return true;
        if (!fallo) return true;
        // An empty error list gives a default error, so the message can still be built. It is
        // shown inside the loop, once for each failed attempt.
        const sql::ErrorBD e = con->Errors().isEmpty() ? sql::ErrorBD{} : con->Errors().constFirst();
        Mensaje(QStringLiteral("Error: %1\rDescripción: %2").arg(e.nativo).arg(e.descripcion), Icono::Critico,
                textos::kTituloAcceso);
    }
    return false;
}

// The user is checked before the update and the main connection, as both depend on who is logging
// in. An end through termina before the main connection step may find gConexion null, which is why
// the lambda tests it.
ResultadoInicioSesion IniciaSesionEmpresa(const QString& usuario, const QString& clave, const PasosVentana& pasos)
{
    ResultadoInicioSesion r;
    const CEmpresa empresa = EmpresaActual();
    bool sesionRegistrada = false;
    // Every way of ending early: an open transaction is rolled back and a session row written
    // by this accept is removed (the session never started).
    const auto termina = [&](FinPaso fin) {
        // The rollback goes first: run inside the open transaction, the removal of the session row
        // would be undone along with it.
        if (gConexion && gConexion->EnTransaccion()) gConexion->RollbackTrans();
        if (sesionRegistrada && gConexion)
            sql::EjecutaProcedimiento(*gConexion, QStringLiteral("AU_CierraSesion"), {qlonglong(gUsuarioID)});
        if (pasos.cierraProgreso) pasos.cierraProgreso();
        r.fin = fin;
        return r;
    };

    gNombreComputadora = NombreDeEstacion();

    // Test connection: the company database can be reached.
    {
        ConexionRef prueba;
        if (!AbreConexionEmpresa(empresa, prueba)) {
            // Continua lets the start go on although the test did not open; the main connection
            // below then decides.
            const FinPaso fin = ReaccionaFallaConexion(*prueba, empresa);
            if (fin != FinPaso::Continua) return termina(fin);
        }
        prueba->Cierra();
    }
    RetiraRestosDeActualizacion(empresa);

    // The user.
    bool terminaPrograma = false;
    if (!ValidaUsuario(usuario.trimmed(), clave.trimmed(), &terminaPrograma)) {
        // No message is shown on this path, unlike the wrong password below, which also returns
        // the focus to the user name.
        if (terminaPrograma) return termina(FinPaso::Selector);
        Mensaje(textos::kUsuarioIncorrecto, Icono::Informacion, TituloAplicacion());
        r.foco_en_usuario = true;
        return termina(FinPaso::Login);
    }
    if (!gUsuarioVigente) {
        // A refused user keeps no identity and no cost centre, as after a wrong password.
        QuitaIdentidadUsuario();
        Mensaje(textos::kUsuarioNoVigente, Icono::Informacion, textos::kTituloAcceso);
        r.foco_en_usuario = true;
        return termina(FinPaso::Login);
    }

    // The database update: due when the company database's own marker says so, and asked of an
    // administrator alone (nobody else may have the owner's login asked for); anybody else is
    // told who can do it and goes on with the database as it is.
    if (pasos.actualiza) {
        ConexionRef marca;
        // When the connection does not open, pendiente is false and the update is passed over
        // silently; the main connection step then reports the trouble. The administrator question
        // uses this connection because the main one is not open yet.
        const bool pendiente = AbreConexionEmpresa(empresa, marca) && ActualizacionNecesaria(*marca, GuionInstalacion());
        const bool administrador = pendiente && UsuarioEsAdministrador(marca);
        // Closed before the update step runs, so that this check does not itself hold the database
        // open during the rebuild.
        if (marca) marca->Cierra();
        if (pendiente && !administrador) {
            Mensaje(textos::kActualizacionPendiente.arg(empresa.Nombre.trimmed()), Icono::Informacion,
                    textos::kTituloActualizacionAcento);
        } else if (pendiente) {
            // Both ways of stopping drop the user's identity first, as the login did not go
            // through. SinCambios, Declinada and Fallida fall to the default, and the login goes
            // on with the database as it stands.
            switch (pasos.actualiza()) {
            case ResultadoActualizacion::Cancelada: QuitaIdentidadUsuario(); return termina(FinPaso::Selector);
            case ResultadoActualizacion::Rechazada: QuitaIdentidadUsuario(); return termina(FinPaso::Login);
            case ResultadoActualizacion::Ejecutada: r.actualizo = true; break;
            default: break;
            }
        }
    }

    // The main connection, through the main window's data control.
    datos::sAdo& ado = datos::AdoPrincipal();
    ado.Password = empresa.Contrasena;
    ado.UserID = empresa.Usuario;
    ado.InitialCatalog = empresa.NombreBD;
    ado.DataSource = empresa.DataSource;
    {
        ConexionRef principal;
        const sql::DatosConexion datos = ado.DatosDeConexion();
        bool abierta = false;
        // The missing-file check is repeated here because this connection opens through the data
        // control and does not pass through AbreConexionEmpresa.
        if (datos.FaltaArchivo()) {
            principal = std::make_shared<Conexion>(datos);
            principal->RegistraError(nativo::kBaseDatosInexistente,
                                     QStringLiteral("No existe el archivo de la base de datos."),
                                     sql::hresult::kFallaNoEspecificada);
        } else {
            abierta = ado.Conectar(principal);
        }
        gConexion = principal;
        if (!abierta) {
            const FinPaso fin = ReaccionaFallaConexion(*principal, empresa);
            // Without the main connection none of the later steps can work, so Continua, accepted
            // for the test connection, becomes Login here.
            return termina(fin == FinPaso::Continua ? FinPaso::Login : fin);
        }
    }
    AsignaConexionMenu(gConexion);
    LiberaRecordsetGlobal();

    // The session row (optional).
    if (gUsuarioID != 0) {
        // The flag is raised just on success, so termina removes a session row when this start
        // wrote one. A failure is logged and the login goes on.
        if (sql::EjecutaProcedimiento(*gConexion, QStringLiteral("AU_IniciaSesion"), {qlonglong(gUsuarioID)}))
            sesionRegistrada = true;
        else
            EscribeLog(QStringLiteral("No se registró la sesión del usuario %1.").arg(gUsuarioID));
    }

    // The process date.
    QDate fecha;
    if (!ObtenerFechaProceso(gConexion, fecha)) return termina(FinPaso::Login);
    gFechaProceso = fecha;

    if (pasos.titulo) pasos.titulo(kNombreProducto + QStringLiteral(" - ") + empresa.Nombre);
    LiberaRecordsetGlobal();

    // The company key.
    bool encontrada = false;
    int empClave = 0;
    if (!ClaveEmpresaSesion(gConexion, empresa.Clave, empClave, encontrada)) return termina(FinPaso::Login);
    if (!encontrada) {
        Mensaje(QStringLiteral("No se pudo encontrar la empresa ") + Nombre(empresa) + QStringLiteral(" en servidor ") +
                    empresa.DataSource + QStringLiteral(", favor de verificar..."),
                Icono::Exclamacion, textos::kTituloEmpresaNoEncontrada);
        return termina(FinPaso::Selector);
    }
    // Set before the parameters, the institution data and the password notice are read, since all
    // three are asked for by this key.
    gEmpClave = empClave;

    // The company parameters.
    if (!Parametros().LeerParametros(gConexion, gEmpClave)) {
        ManejaErrorBD(gConexion);
        return termina(FinPaso::Login);
    }
    // The title was first set without the year, which is known just now. With PAR_AnioEjercicio
    // 2024 it ends in the company name followed by " - 2024"; zero or less leaves the first title.
    if (Parametros().PAR_AnioEjercicio > 0 && pasos.titulo)
        pasos.titulo(kNombreProducto + QStringLiteral(" - ") + empresa.Nombre + QStringLiteral(" - ") +
                     QString::number(Parametros().PAR_AnioEjercicio));

    // The payment forms (optional).
    if (!SiembraFormasPago(*gConexion)) {
        const QString texto = gConexion->DescripcionError();
        EscribeLog(QStringLiteral("No se pudieron escribir las formas de pago: ") + texto);
    }

    // The accounting link (optional: its own failures speak for themselves).
    if (!EnlazaContabilidadAlIniciarSesion())
        EscribeLog(QStringLiteral("El enlace contable no pudo completar el inicio de sesión."));
    // A transaction the accounting link left open is dropped here, so the steps below do not run
    // inside it.
    if (gConexion->EnTransaccion()) gConexion->RollbackTrans();

    // The institution data.
    if (!DBINSGRAL().Leer(gConexion, gEmpClave)) {
        ManejaErrorBD(gConexion);
        return termina(FinPaso::Login);
    }

    // The asset-classification fix (optional).
    if (!CorrigeActivo(gConexion)) EscribeLog(QStringLiteral("No se pudo corregir la clasificación de activos."));

    // The progress window goes away before the password messages and the main window appear.
    if (pasos.cierraProgreso) pasos.cierraProgreso();

    // An administrator's login takes into the company, once, the passwords older versions kept
    // in the program folder, and tells while masters are not set.
    // On the workstations' own login, which changes no password, the folder is not taken in.
    if (EsGrupoAdministrador(0) == 1) {
        const TomaClaves toma = PuedeCambiarDerechos(*gConexion) ? TomaClavesDeLaCarpeta(*gConexion, gUsuarioID) : TomaClaves{};
        if (!toma.ok)
            EscribeLog(QStringLiteral("No se pudieron tomar las contraseñas de la carpeta del programa: ") +
                       gConexion->DescripcionError());
        else if (toma.hecha)
            EscribeLog(QStringLiteral("Se tomaron de la carpeta del programa %1 contraseñas para la empresa %2: %3")
                           .arg(toma.tomadas.size())
                           .arg(empresa.NombreCorto, toma.tomadas.join(QStringLiteral(", "))));
        if (const QString texto = TextoTomaClaves(toma); !texto.isEmpty())
            Mensaje(texto, Icono::Informacion, textos::kTituloClavesDeFabrica);
        // Asked after the take-over, because passwords taken just now can change which ones are
        // still not set.
        const QString aviso = AvisoClavesSinFijar(*gConexion, gEmpClave, empresa.NombreCorto);
        if (!aviso.isEmpty()) Mensaje(aviso, Icono::Exclamacion, textos::kTituloClavesDeFabrica);
    }

    // The menu and the main window.
    if (pasos.muestraVentana && !pasos.muestraVentana()) return termina(FinPaso::Selector);
    r.fin = FinPaso::Continua;
    return r;
}

// The connections are closed explicitly, not just released, since another holder of the same
// shared pointer would otherwise keep them open. Null ones are skipped, so it can run when some
// were not opened.
void CierraConexionesSesion()
{
    for (const ConexionRef& c : {gConexion, gConexionMenu, gConexionContable, gConexionADEFAS})
        if (c) c->Cierra();
    LiberaConexionesSesion();
    // Dropped here because LiberaConexionesSesion leaves this reference alone.
    gConexionADEFAS.reset();
}

void LiberaConexionesSesion()
{
    // The global recordset and the data control let go first, so that they do not keep the
    // connection alive after the references below are reset.
    LiberaRecordsetGlobal();
    datos::AdoPrincipal().EstableceConexion(nullptr);
    gConexion.reset();
    gConexionMenu.reset();
    gConexionContable.reset();
}

}  // namespace provexa
