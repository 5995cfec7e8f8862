#include "shell/nueva_empresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/cifrado.h"
#include "core/esquema.h"
#include "core/hash_clave.h"
#include "core/login_enlace.h"
#include "core/bitacora.h"
#include "core/rol_estaciones.h"
#include "core/rutas.h"
#include "core/servidor_bd.h"
#include "core/siembra_nucleo.h"
#include "core/texto_ansi.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/capacidades.h"
#include "platform/log.h"
#include "platform/programa/archivos_propios.h"
#include "platform/programa/carpeta.h"
#include "shell/actualizacion_bd.h"
#include "shell/inicio_sesion.h"
#include "shell/siembra_datos.h"
#include "shell/usuarios.h"
#include "shell/toma_claves_carpeta.h"

namespace provexa {

using sql::Conexion;
using sql::ConexionRef;

namespace {

const QString kTituloError = QStringLiteral("ERROR");

Verificacion Rechazo(CampoNuevaEmpresa campo, const QString& mensaje, const QString& titulo = kTituloError)
{
    return {campo, mensaje, titulo};
}

// The company as the login will reach it.
CEmpresa EmpresaDe(const DatosNuevaEmpresa& d)
{
    CEmpresa e;
    e.Nombre = d.nombre.trimmed();
    e.NombreCorto = d.nombreCorto.trimmed();
    e.DataSource = d.servidor.trimmed();
    e.NombreBD = NombreBDDeLista(d);
    e.Clave = 1;
    e.ImageFile = QStringLiteral("default");
    e.Usuario = d.usuario.trimmed();
    e.Contrasena = d.contrasena.trimmed();
    return e;
}

// The folder of an embedded server, made when missing.
QString CarpetaIncrustada(const QString& servidor, bool crea)
{
    QString carpeta = servidor.trimmed().mid(7).trimmed();
    if (carpeta.isEmpty() || QDir::isRelativePath(carpeta)) carpeta = CarpetaPrograma() + carpeta;
    if (crea) CreaCarpetaPropia(carpeta);
    return QDir(carpeta).absolutePath();
}

// The server's maintenance connection (PostgreSQL) or, embedded, a connection naming the folder.
ConexionRef ConexionServidor(const DatosNuevaEmpresa& d, bool& ok)
{
    CEmpresa e = EmpresaDe(d);
    if (EsServidorIncrustado(d.servidor)) {
        // The listing of an embedded "server" only needs a file path in the folder (never opened;
        // a name starting with ":" would be taken for a resource path, outside the folder).
        auto con = std::make_shared<Conexion>(
            sql::DatosConexion::SQLite(QDir(CarpetaIncrustada(d.servidor, true)).filePath(QStringLiteral(".listado"))));
        ok = true;
        return con;
    }
    sql::DatosConexion datos = DatosConexionEmpresa(e);
    datos.base = QStringLiteral("postgres");
    auto con = std::make_shared<Conexion>(datos);
    ok = con->Abre();
    return con;
}

bool ExisteBase(const DatosNuevaEmpresa& d, Conexion& servidor, bool& existe)
{
    if (EsServidorIncrustado(d.servidor)) {
        existe = QFileInfo(DatosConexionEmpresa(EmpresaDe(d)).archivo).isFile();
        return true;
    }
    const sql::RecordsetRef rs =
        servidor.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {d.nombreBD.trimmed()});
    if (!rs) return false;
    existe = !rs->EOF_() && rs->Campo(0).toLongLong() > 0;
    return true;
}

// Creates the database (an empty file, or a database on the server).
bool CreaBase(const DatosNuevaEmpresa& d, Conexion& servidor)
{
    if (EsServidorIncrustado(d.servidor)) {
        Conexion nueva(sql::DatosConexion::SQLite(DatosConexionEmpresa(EmpresaDe(d)).archivo));
        const bool ok = nueva.Abre();
        nueva.Cierra();
        return ok;
    }
    return servidor.EjecutaCambio(SentenciaCreaBasePG(d.nombreBD.trimmed())) >= 0;
}

void QuitaBase(const DatosNuevaEmpresa& d, Conexion& servidor)
{
    if (EsServidorIncrustado(d.servidor)) {
        const QString archivo = DatosConexionEmpresa(EmpresaDe(d)).archivo;
        for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) QFile::remove(archivo + QLatin1String(sufijo));
        return;
    }
    if (servidor.EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(d.nombreBD.trimmed())) < 0)
        EscribeLog(QStringLiteral("No se pudo eliminar la base de datos %1.").arg(d.nombreBD.trimmed()));
}

// The company row, its parameter and label rows (only when missing).
bool InsertaEmpresa(Conexion& con, const DatosNuevaEmpresa& d)
{
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa WHERE EMP_Clave = 1"));
    if (!rs) return false;
    if (rs->EOF_() || rs->Campo(0).toLongLong() == 0) {
        // Empty texts reach the database as Null: the columns keep '' instead. The
        // warehouse-supervisor password starts unset: an administrator sets it (no value ships
        // that would open it on every installation). A product's
        // budget account follows the default account mask (9999 99 999): its sub-line is the
        // budget item, so the first level is 51 and the item's first two digits, the line goes to
        // the second level and the sub-line to the third (the first product's account is
        // 5100 01 001). Budgets are checked by account and, for the accounts that need one, by
        // cost centre (mixed), as the chart says of each account.
        const QString supervisor = QStringLiteral("");
        if (con.EjecutaCambio(
                QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre, EMP_Provider, EMP_DataSource, "
                               "EMP_UserID, EMP_Password, EMP_NombreBD, EMP_EnlaceContable, EMP_DBaseContable, "
                               "EMP_Linea, EMP_SLinea, EMP_SSlinea, EMP_SSSlinea, EMP_NomLinea, EMP_NomSLinea, "
                               "EMP_NomSSLinea, EMP_NomSSSlinea, EMP_TipoCodigoProducto, EMP_SegmentoProducto, "
                               "EMP_ClaveSupervisorBodega, EMP_PttosNivelLineaenCuenta, EMP_PttosNivelSubLineaenCuenta, "
                               "EMP_PttosNivelPartidaenCuenta, EMP_PttosValidarMixto) "
                               "VALUES (1, COALESCE(?, ''), 'SQLOLEDB', COALESCE(?, ''), COALESCE(?, ''), "
                               "COALESCE(?, ''), COALESCE(?, ''), 1, COALESCE(?, ''), 1, 1, 0, 0, "
                               "'CAPITULO', 'PARTIDA', '', '', 1, '999999', ?, 2, 3, 2, 1)"),
                // The password stays with the workstation (its company list): every login of the
                // company could read it here.
                {d.nombre.trimmed(), d.servidor.trimmed(), d.usuario.trimmed(), QString(), NombreBDDeLista(d),
                 TextoEnlaceContable(d), supervisor}) < 0)
            return false;
    }
    return SiembraFilas(con, QStringLiteral("GEN_Empresa_Parametros"), {QStringLiteral("PAR_ClaveEmpresa")}, 1, {{1}}) &&
           SiembraFilas(con, QStringLiteral("GEN_Empresa_EtiquetasNombres"), {QStringLiteral("EMP_Clave")}, 1, {{1}});
}

// The first catalogue rows a company starts with (only those missing).
bool PrimerosRegistros(Conexion& con)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    return SiembraFilas(con, s("GEN_Linea"), {s("LIN_Clave"), s("LIN_Descripcion")}, 1, {{1, s("LINEA 1")}}) &&
           SiembraFilas(con, s("GEN_SubLinea"), {s("LIN_Clave"), s("SLI_Clave"), s("SLI_Descripcion")}, 2,
                        {{1, 1, s("SubLINEA 1")}}) &&
           SiembraFilas(con, s("GEN_SubSubLinea"), {s("LIN_Clave"), s("SLI_Clave"), s("SSL_Clave"), s("SSL_Descripcion")},
                        3, {{1, 1, 1, s("SubSubLINEA 1")}, {1, 1, 0, s("SinSubSubLINEA")}}) &&
           SiembraFilas(con, s("GEN_SubSubSubLinea"),
                        {s("LIN_Clave"), s("SLI_Clave"), s("SSL_Clave"), s("SSS_Clave"), s("SSS_Descripcion")}, 4,
                        {{1, 1, 1, 1, s("SubSubSubLINEA 1")}, {1, 1, 0, 0, s("SinSubSubSubLINEA")}}) &&
           SiembraFilas(con, s("INV_TipoEntradaSalida"),
                        {s("TES_Tipo"), s("TES_Clave"), s("TES_Descripcion"), s("TES_CapturaCosto"),
                         s("TES_ActualizaCosto"), s("FOR_Clave"), s("TES_Activo")},
                        2, {{s("E"), 1, s("INVENTARIO INICIAL"), 1, 1, 19, 1}, {s("S"), 1, s("CONSUMO INTERNO"), 0, 0, 20, 1}}) &&
           SiembraFilas(con, s("INV_TipoOrigenDestino"), {s("TOD_Clave"), s("TOD_Descripcion")}, 1,
                        {{1, s("NOSOTROS MISMOS")}}) &&
           SiembraFilas(con, s("INV_Almacen"), {s("ALM_Clave"), s("ALM_Nombre"), s("EMP_Clave")}, 1,
                        {{1, s("ALMACEN GENERAL"), 1}});
}

// Everything written into the company database, all or nothing.
bool EscribeEmpresa(Conexion& con, const DatosNuevaEmpresa& d, bool existente, bool registrada)
{
    return con.Atomico([&] {
        if (existente && registrada)
            return con.EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = ?, EMP_DataSource = ?, "
                                                    "EMP_EnlaceContable = 1, EMP_DBaseContable = ? WHERE EMP_Clave = 1"),
                                     {d.nombre.trimmed(), d.servidor.trimmed(), TextoEnlaceContable(d)}) >= 0;
        return InsertaEmpresa(con, d) && SiembraDatosDelSistema(con) && PrimerosRegistros(con) &&
               AseguraGrupoSupervisores(con);
    });
}

// The accounting database of a link to a file, created empty (tables and the default masks) when
// the file is not there yet; a file already there belongs to the entity and is kept. `creado`
// names the file this run made, empty when none. False with the reason in `error`.
bool PreparaArchivoContable(const DatosNuevaEmpresa& d, QString& creado, QString& error)
{
    creado.clear();
    if (d.contaServidor) return true;
    const QString archivo = ArchivoEnlaceContable(d.rutaConta.trimmed());
    if (QFileInfo::exists(archivo)) return true;
    if (!CreaArchivoContable(archivo, kMascaraCuentaOmision, kMascaraCCostoOmision, &error)) return false;
    creado = archivo;
    return true;
}

void MuestraFalla(const Conexion& con, const QString& detalle = {})
{
    QString texto = textos::kGeneracionFallida;
    if (!con.Errors().isEmpty())
        texto += QStringLiteral("Error número: %1, %2").arg(con.Errors().constFirst().nativo).arg(con.Errors().constFirst().descripcion);
    else if (!detalle.isEmpty())
        texto += detalle;
    Mensaje(texto, Icono::Critico, kTituloError);
}

}  // namespace

bool EsServidorIncrustado(const QString& servidor)
{
    return servidor.trimmed().startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
}

QString ArchivoBaseIncrustada(const QString& nombre) { return nombre.trimmed() + QStringLiteral(".db"); }

QString NombreBDDeLista(const DatosNuevaEmpresa& d)
{
    return EsServidorIncrustado(d.servidor) ? ArchivoBaseIncrustada(d.nombreBD) : d.nombreBD.trimmed();
}

bool NombreBDValido(const QString& nombre) { return NombreBaseValido(nombre.trimmed()); }

bool NombreCortoRepetido(const CollEmpresas& lista, const QString& nombreCorto)
{
    const QString buscado = nombreCorto.trimmed();
    for (const CEmpresaRef& e : lista.Empresas())
        if (e && e->NombreCorto.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
    // Lines kept as they were (repeated or not read whole) name a company too.
    const QString contenido = DecodificaAnsi(lista.Contenido());
    for (const QString& linea : contenido.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QStringList campos = linea.split(QLatin1Char(';'));
        if (campos.size() >= 2 && campos[1].trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

Verificacion VerificaNuevaEmpresa(const DatosNuevaEmpresa& d, const CollEmpresas& lista)
{
    if (d.nombreCorto.trimmed().isEmpty())
        return Rechazo(CampoNuevaEmpresa::NombreCorto, QString(), kTituloError);
    if (NombreCortoRepetido(lista, d.nombreCorto))
        return Rechazo(CampoNuevaEmpresa::NombreCorto,
                       QStringLiteral("Ya existe una empresa registrada bajo el nombre ") + d.nombreCorto.trimmed() +
                           QStringLiteral(" en el menú de empresas.  Favor de verificar"));
    if (d.servidor.trimmed().isEmpty())
        return Rechazo(CampoNuevaEmpresa::Servidor,
                       QStringLiteral("Favor de especificar el nombre del servidor de datos SQL para generar la "
                                      "instalación de la empresa"),
                       textos::kTituloMensajeSistema);
    if (d.nombreBD.trimmed().isEmpty())
        return Rechazo(CampoNuevaEmpresa::BaseDatos,
                       QStringLiteral("Favor de especificar el nombre de la base de datos a generar"),
                       textos::kTituloMensajeSistema);
    if (!NombreBDValido(d.nombreBD))
        return Rechazo(CampoNuevaEmpresa::BaseDatos, textos::kNombreBDInvalido, textos::kTituloMensajeSistema);
    // The list keeps the password trimmed: one of blanks only would be no password at all.
    if (!d.contrasena.isEmpty() && d.contrasena.trimmed().isEmpty())
        return Rechazo(CampoNuevaEmpresa::Contrasena, textos::kContrasenaEnBlanco);
    // Every field the company list carries: a ";" would break its line.
    const std::pair<CampoNuevaEmpresa, const QString*> listados[] = {
        {CampoNuevaEmpresa::Nombre, &d.nombre},       {CampoNuevaEmpresa::NombreCorto, &d.nombreCorto},
        {CampoNuevaEmpresa::Servidor, &d.servidor},   {CampoNuevaEmpresa::Usuario, &d.usuario},
        {CampoNuevaEmpresa::Usuario, &d.contrasena},
    };
    for (const auto& [campo, valor] : listados) {
        if (valor->contains(QLatin1Char(';')) || valor->contains(QLatin1Char('\n')) || valor->contains(QLatin1Char('\r')))
            return Rechazo(campo, textos::kPuntoYComa);
        const QString fuera = CaracterNoAdmitidoEmpresa(valor->trimmed(), campo == CampoNuevaEmpresa::Usuario);
        if (!fuera.isEmpty()) return Rechazo(campo, TextoCaracterNoAdmitido(fuera));
    }
    if (d.contaServidor) {
        if (d.servidorConta.trimmed().isEmpty())
            return Rechazo(CampoNuevaEmpresa::ServidorConta,
                           QStringLiteral("Debe de especificar el nombre del SERVIDOR de la BASE de DATOS de Vantrel..."));
        if (d.usuarioConta.trimmed().isEmpty())
            return Rechazo(CampoNuevaEmpresa::UsuarioConta,
                           QStringLiteral("Debe de especificar el nombre de USUARIO del SERVIDOR de la BASE de DATOS de "
                                          "Vantrel..."));
        if (d.baseConta.trimmed().isEmpty())
            return Rechazo(CampoNuevaEmpresa::BaseConta,
                           QStringLiteral("Debe de especificar la BASE de DATOS de Vantrel..."));
    } else if (d.rutaConta.trimmed().isEmpty()) {
        return Rechazo(CampoNuevaEmpresa::RutaConta,
                       QStringLiteral("Debe de especificar la ruta y la BASE de DATOS de Vantrel..."));
    }
    return {};
}

namespace {

EnlaceContable EnlaceDeNuevaEmpresa(const DatosNuevaEmpresa& d)
{
    return {.servidor = d.contaServidor,
            .ruta = d.rutaConta,
            .servidorConta = d.servidorConta,
            .usuario = d.usuarioConta,
            .contrasena = d.contrasenaConta,
            .base = d.baseConta};
}

}  // namespace

QString TextoEnlaceContable(const DatosNuevaEmpresa& d) { return EscribeEnlaceContable(EnlaceDeNuevaEmpresa(d)); }

QStringList BasesDelServidor(const DatosNuevaEmpresa& d, bool* ok)
{
    bool abierta = false;
    const ConexionRef con = ConexionServidor(d, abierta);
    if (!abierta) {
        if (ok) *ok = false;
        ManejaErrorBD(con);
        return {};
    }
    QStringList nombres = NombresBasesDatos(con, false, true, ok);
    if (EsServidorIncrustado(d.servidor)) {
        QStringList sinExtension;
        for (const QString& n : nombres)
            if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) sinExtension << n.chopped(3);
        nombres = sinExtension;
    }
    con->Cierra();
    return nombres;
}

bool LeeEmpresaExistente(const DatosNuevaEmpresa& d, DatosNuevaEmpresa& leida)
{
    leida = d;
    if (!NombreBDValido(d.nombreBD)) return false;
    ConexionRef con;
    if (!AbreConexionEmpresa(EmpresaDe(d), con)) return false;
    const sql::RecordsetRef rs =
        con->Ejecuta(QStringLiteral("SELECT EMP_Nombre, EMP_DBaseContable FROM GEN_Empresa WHERE EMP_Clave = 1"));
    const bool hay = rs && !rs->EOF_();
    if (hay) {
        leida.nombre = NuloATexto(rs->Campo(0)).trimmed();
        leida.nombreCorto = leida.nombre.section(QLatin1Char(' '), 0, 0);
        if (const auto enlace = LeeEnlaceContable(NuloATexto(rs->Campo(1)).trimmed())) {
            leida.contaServidor = enlace->servidor;
            if (!enlace->servidor) {
                leida.rutaConta = enlace->ruta;
            } else {
                leida.servidorConta = enlace->servidorConta;
                leida.usuarioConta = enlace->usuario;
                leida.contrasenaConta = enlace->contrasena;
                leida.baseConta = enlace->base;
            }
        }
    }
    con->Cierra();
    return hay;
}

ResultadoGeneracion GeneraEmpresa(const DatosNuevaEmpresa& d, const std::function<void(int)>& avance,
                                  const QString& guionDado)
{
    const QString guion = guionDado.isEmpty() ? GuionInstalacion() : guionDado;
    const auto avanza = [&](int p) {
        if (avance) avance(p);
    };
    // A link whose login could take the server is refused before anything is made.
    if (d.contaServidor) {
        const QString motivo = MotivoLoginEnlaceAmplio(sql::DatosConexion::Servidor(
            d.servidorConta.trimmed(), d.baseConta.trimmed(), d.usuarioConta.trimmed(), d.contrasenaConta.trimmed()));
        if (!motivo.isEmpty()) {
            Mensaje(MensajeLoginEnlaceAmplio(d.usuarioConta, motivo), Icono::Exclamacion, kTituloError);
            return ResultadoGeneracion::Fallida;
        }
    }
    bool abierta = false;
    const ConexionRef servidor = ConexionServidor(d, abierta);
    if (!abierta) {
        Mensaje(QStringLiteral("El servidor con nombre ") + d.servidor.trimmed() +
                    QStringLiteral(" no fué localizado. Imposible terminar la operación, favor de rectificar"),
                Icono::Critico, kTituloError);
        return ResultadoGeneracion::Fallida;
    }
    bool existente = false;
    if (!ExisteBase(d, *servidor, existente)) {
        MuestraFalla(*servidor);
        return ResultadoGeneracion::Fallida;
    }
    CEmpresa empresa = EmpresaDe(d);
    ConexionRef con;
    bool registrada = false;
    if (!existente) {
        if (!CreaBase(d, *servidor)) {
            MuestraFalla(*servidor);
            return ResultadoGeneracion::Fallida;
        }
        avanza(5);
        if (!AbreConexionEmpresa(empresa, con)) {
            MuestraFalla(*con);
            QuitaBase(d, *servidor);
            return ResultadoGeneracion::Fallida;
        }
        // The install script: the first failing batch stops it, and nothing of it is kept.
        sql::ResultadoGuion r = sql::EjecutaGuion(*con, guion, true);
        avanza(70);
        // The new database is at the program's script: the update at login has nothing to do.
        if (r.ok && !EscribeMarcadorActualizacion(*con, guion)) {
            r.ok = false;
            if (!con->Errors().isEmpty()) r.error = con->Errors().first();
        }
        if (r.ok && !CierraTomaEmpresaNueva(*con)) {
            r.ok = false;
            if (!con->Errors().isEmpty()) r.error = con->Errors().first();
        }
        if (!r.ok) {
            con->Cierra();
            QuitaBase(d, *servidor);
            Mensaje(textos::kGeneracionFallida +
                        QStringLiteral("Error número: %1, %2").arg(r.error.nativo).arg(r.error.descripcion),
                    Icono::Critico, kTituloError);
            return ResultadoGeneracion::Fallida;
        }
    } else {
        if (!AbreConexionEmpresa(empresa, con)) {
            MuestraFalla(*con);
            return ResultadoGeneracion::Fallida;
        }
        const sql::RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa WHERE EMP_Clave = 1"));
        if (!rs) {
            MuestraFalla(*con);
            con->Cierra();
            return ResultadoGeneracion::Fallida;
        }
        registrada = !rs->EOF_() && rs->Campo(0).toLongLong() > 0;
    }
    if (!EscribeEmpresa(*con, d, existente, registrada)) {
        MuestraFalla(*con);
        con->Cierra();
        if (!existente) QuitaBase(d, *servidor);
        return ResultadoGeneracion::Fallida;
    }
    // The company list keeps this workstation's own login, never the owner's typed here.
    if (sql::TieneLoginsDeServidor(con->motor())) {
        const std::optional<LoginBD> login = PreparaLoginEstacion(*con, NombreEstacionSistema());
        if (!login) {
            MuestraFalla(*con, textos::kSinLoginEstaciones);
            con->Cierra();
            if (!existente) QuitaBase(d, *servidor);
            return ResultadoGeneracion::Fallida;
        }
        empresa.Usuario = login->usuario;
        empresa.Contrasena = login->contrasena;
    }
    con->Cierra();
    QString contableCreado, errorContable;
    if (!PreparaArchivoContable(d, contableCreado, errorContable)) {
        if (!existente) QuitaBase(d, *servidor);
        Mensaje(textos::kGeneracionFallida + errorContable, Icono::Critico, kTituloError);
        return ResultadoGeneracion::Fallida;
    }
    avanza(90);

    // The company list, as the file holds it now.
    bool repetido = false;
    const auto agrega = [&](CollEmpresas& lista) {
        if (NombreCortoRepetido(lista, empresa.NombreCorto)) {
            repetido = true;
            return false;
        }
        return lista.Add(empresa.Nombre, empresa.NombreCorto, empresa.DataSource, empresa.NombreBD, empresa.Clave,
                         empresa.ImageFile, empresa.Usuario, empresa.Contrasena, empresa.NombreCorto) != nullptr;
    };
    // Whether the list exists is looked at under its lock: two first companies of a fresh
    // installation both find no file, and the second must add to the first one's list.
    const bool grabado = ModificaEmpresasMNU(ArchivoEmpresas(), agrega, true);
    if (!grabado) {
        if (!existente) QuitaBase(d, *servidor);
        if (!contableCreado.isEmpty()) QFile::remove(contableCreado);
        Mensaje(repetido ? QStringLiteral("Ya existe una empresa registrada bajo el nombre ") + empresa.NombreCorto +
                               QStringLiteral(" en el menú de empresas.  Favor de verificar")
                         : textos::kGeneracionFallida,
                Icono::Critico, kTituloError);
        return ResultadoGeneracion::Fallida;
    }
    servidor->Cierra();
    // The link's login stays with this workstation, beside its list; the company row holds only
    // where the link goes.
    if (!GuardaAccesoEnlaceContable(EnlaceDeNuevaEmpresa(d)))
        EscribeLog(QStringLiteral("No se guardó en esta estación el usuario del enlace con Vantrel de ") + empresa.NombreCorto);
    Mensaje(textos::kMenuActualizado, Icono::Informacion, textos::kTituloMENSAJESISTEMA);
    avanza(100);
    Mensaje(textos::kBaseCreada, Icono::Informacion, textos::kTituloMENSAJESISTEMA);
    avanza(0);
    return existente ? ResultadoGeneracion::Adoptada : ResultadoGeneracion::Creada;
}

}  // namespace provexa
