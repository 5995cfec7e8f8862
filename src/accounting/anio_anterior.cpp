/*
 * Keeps the settings that lead to an earlier year's database and brings from it the accounts of
 * suppliers with unpaid documents. The settings live in one company row, while the password is
 * kept among this workstation's accesses. CargarCuentas chains the main path: read the row, open
 * the global gConexionADEFAS, collect the accounts of unpaid orders, instalments and receipts,
 * close it, then add the new accounts to the company's table and read the whole table back. The
 * account each one maps to is checked and saved separately. Most functions answer false on a
 * database failure and leave the message to their caller.
 */
#include "accounting/anio_anterior.h"

#include "core/basedatos.h"
#include "core/accesos_enlace.h"
#include "core/folios.h"
#include "core/valores.h"
#include "platform/datos/sado.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/transaccion.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <set>

namespace provexa {
namespace {

// There is no WHERE: the table is meant to hold a single row, and the UPDATE that saves it has no
// key either.
const QString kLeeConfiguracionADEFAS = QStringLiteral(
    "SELECT CNF_Anio, CNF_Servidor, CNF_Usuario, CNF_Contra, CNF_BaseDatos FROM CXP_ADEFASConfiguracion");

// The key an earlier version enciphered the password under, where an installation still has it.
const QString kClaveAnioAnteriorPrevia = QStringLiteral("Cifrado/AnioAnterior");

// Keys and accounts are never Null: an empty one is bound as the empty text.
QString TextoNoNuloADEFAS(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("") : t.trimmed(); }

// True for " SQLite:C:/datos" too, since blanks around the name and letter case do not count.
bool EsServidorIncrustadoADEFAS(const QString& servidor)
{
    return servidor.trimmed().startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
}

// " AND NOT EXISTS ..." for each of the three payout kinds: no live cheque, factoring or
// cash-office line of document kind `tipo` meets `nombra`(the line table's column prefix).
QString SinPagoVivoADEFAS(int tipo, const std::function<QString(const QString&)>& nombra)
{
    // The text starts with AND, so the query it is added to must already have a WHERE. `nombra`
    // receives the alias and column prefix of each line table, for example "cd.CHD_", and returns
    // the condition tying that line to the outer document. Payouts whose status is 'B' do not
    // count as payment. The kind's column is CHD_Tipo for cheques but ends in TipoDoc in the other
    // two tables.
    const QString t = QString::number(tipo);
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CXP_ChequesDet cd JOIN CXP_Cheques ch ON ch.CHE_Folio = "
                          "cd.CHD_Folio WHERE ch.CHE_Estatus <> 'B' AND cd.CHD_Tipo = ") +
           t + QStringLiteral(" AND ") + nombra(QStringLiteral("cd.CHD_")) +
           QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM CXP_CadenaProductivaDet pd JOIN CXP_CadenaProductiva pc ON "
                          "pc.CAP_Folio = pd.CPD_Folio WHERE pc.CAP_Estatus <> 'B' AND pd.CPD_TipoDoc = ") +
           t + QStringLiteral(" AND ") + nombra(QStringLiteral("pd.CPD_")) +
           QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM CXP_CajaPagadoraDet jd JOIN CXP_CajaPagadora cj ON "
                          "cj.CAJ_Folio = jd.CJD_Folio WHERE cj.CAJ_Estatus <> 'B' AND jd.CJD_TipoDoc = ") +
           t + QStringLiteral(" AND ") + nombra(QStringLiteral("jd.CJD_")) + QLatin1Char(')');
}

// The line names the document by its folio (`FolioDoc`).
std::function<QString(const QString&)> PorFolioADEFAS(const QString& expresion)
{
    // The expression is captured by value because the returned function outlives the argument.
    // With "o.SMSC_FolioORC" and the prefix "cd.CHD_" it gives "cd.CHD_FolioDoc =
    // o.SMSC_FolioORC".
    return [expresion](const QString& c) { return c + QStringLiteral("FolioDoc = ") + expresion; };
}

}  // namespace

// There are three outcomes: false when the database fails, true with `fila` empty when nothing has
// been saved yet, and true with `fila` filled. Callers must test both. Reading can also write,
// when the row still holds a password in the earlier enciphered form.
bool LeeConfiguracionAnioAnterior(sql::Conexion& con, std::optional<ConfiguracionAnioAnterior>& fila)
{
    fila.reset();
    const auto rs = con.Ejecuta(kLeeConfiguracionADEFAS);
    if (!rs) return false;
    if (rs->EOF_()) return true;
    ConfiguracionAnioAnterior d;
    d.anio = rs->Campo(QStringLiteral("CNF_Anio")).toInt();
    d.servidor = NuloATexto(rs->Campo(QStringLiteral("CNF_Servidor")));
    d.usuario = NuloATexto(rs->Campo(QStringLiteral("CNF_Usuario")));
    d.baseDatos = NuloATexto(rs->Campo(QStringLiteral("CNF_BaseDatos")));
    const QString almacenada = NuloATexto(rs->Campo(QStringLiteral("CNF_Contra")));
    if (EsValorCifradoAnterior(almacenada)) {
        // Written by an earlier version: where this installation still has its key, the password
        // moves to this workstation's accesses and leaves the company row.
        const std::optional<QString> clave = DescifraValorAnterior(almacenada, kClaveAnioAnteriorPrevia);
        // The order matters: the row is blanked only after the workstation has stored the
        // password, so a failed store leaves the only copy in place. The UPDATE matches the value
        // just read, so a row changed meanwhile by another workstation is left alone.
        if (clave && GuardaAccesoEnlace(kEnlaceAnioAnterior, d.servidor, d.baseDatos, {d.usuario, *clave}) &&
            con.EjecutaCambio(QStringLiteral("UPDATE CXP_ADEFASConfiguracion SET CNF_Contra = '' WHERE CNF_Contra = ?"),
                              {almacenada}) < 0)
            return false;
        // Without the old key the password comes back empty and the row keeps its enciphered
        // value.
        d.contrasena = clave.value_or(QString());
    } else if (const auto acceso = LeeAccesoEnlace(kEnlaceAnioAnterior, d.servidor, d.baseDatos);
               acceso && acceso->usuario == d.usuario.trimmed()) {
        // The stored access is used only if its user is the one in the row; otherwise the password
        // stays empty, whatever text the row holds.
        d.contrasena = acceso->contrasena;
    }
    // Assigned last, so a failure above leaves `fila` empty.
    fila = d;
    return true;
}

// What is offered while no row exists: last year (2024 during 2025), this computer as the server
// and the default user. The database name and the password are left for the user to give.
ConfiguracionAnioAnterior ConfiguracionAnioAnteriorOmision()
{
    ConfiguracionAnioAnterior d;
    d.anio = QDate::currentDate().year() - 1;
    d.servidor = gNombreComputadora;
    // The same default login the company list offers.
    d.usuario = ValorConfiguracion(QStringLiteral("Empresas/UsuarioOmision")).toString();
    return d;
}

// Falls back on the defaults only when the read worked and found no row. On a failure `datos` is
// left untouched.
bool CargarDatosAnioAnterior(sql::Conexion& con, ConfiguracionAnioAnterior& datos)
{
    std::optional<ConfiguracionAnioAnterior> fila;
    if (!LeeConfiguracionAnioAnterior(con, fila)) return false;
    datos = fila ? *fila : ConfiguracionAnioAnteriorOmision();
    return true;
}

// Answers with the first field that fails, in the order tested here, and the text to show; an
// empty result means accepted. Year 1999 is refused and 2000 passes. A name of blanks counts as
// missing. The password is not checked, so an empty one is allowed.
RechazoAnioAnterior VerificaConfiguracionAnioAnterior(const ConfiguracionAnioAnterior& d)
{
    using C = CampoAnioAnterior;
    namespace tx = textos_adefas;
    if (d.anio < 2000) return {C::Anio, tx::kFaltaAnio};
    if (d.servidor.trimmed().isEmpty()) return {C::Servidor, tx::kFaltaServidor};
    if (d.usuario.trimmed().isEmpty()) return {C::Usuario, tx::kFaltaUsuario};
    if (d.baseDatos.trimmed().isEmpty()) return {C::BaseDatos, tx::kFaltaBase};
    return {};
}

bool GuardaConfiguracionAnioAnterior(sql::Conexion& con, const ConfiguracionAnioAnterior& d)
{
    // The password stays with this workstation: the row, which every workstation's login reads,
    // keeps none.
    if (!GuardaAccesoEnlace(kEnlaceAnioAnterior, d.servidor, d.baseDatos, {d.usuario, d.contrasena})) return false;
    // One list serves both statements, so the UPDATE and the INSERT must name their columns in
    // this same order.
    const QVariantList valores{d.anio, d.servidor, d.usuario, QStringLiteral(""), d.baseDatos};
    sql::Transaccion t(con);
    if (!t) return false;
    // Two workstations saving the first row at once must not leave two rows.
    bool ok = BloqueaEleccionFolio(con, QStringLiteral("CXP_ADEFASConfiguracion"));
    // Read again once the lock is held: a row another workstation has just inserted is seen here
    // and updated instead of duplicated.
    std::optional<ConfiguracionAnioAnterior> fila;
    ok = ok && LeeConfiguracionAnioAnterior(con, fila);
    if (ok && fila)
        ok = con.EjecutaCambio(QStringLiteral("UPDATE CXP_ADEFASConfiguracion SET CNF_Anio = ?, CNF_Servidor = ?, "
                                              "CNF_Usuario = ?, CNF_Contra = ?, CNF_BaseDatos = ?"),
                               valores) >= 0;
    else if (ok)
        ok = con.EjecutaCambio(QStringLiteral("INSERT INTO CXP_ADEFASConfiguracion (CNF_Anio, CNF_Servidor, CNF_Usuario, "
                                              "CNF_Contra, CNF_BaseDatos) VALUES (?, ?, ?, ?, ?)"),
                               valores) == 1;
    // Confirmed only when the lock, the read and the write all succeeded.
    return ok && t.Confirma();
}

sql::DatosConexion DatosConexionAnioAnterior(const ConfiguracionAnioAnterior& d)
{
    datos::sAdo ado;
    ado.DataSource = d.servidor;
    ado.InitialCatalog = d.baseDatos;
    ado.UserID = d.usuario;
    ado.Password = d.contrasena;
    // The stored names are used as they stand: a name with blanks around it names nothing.
    sql::DatosConexion datos = ado.DatosDeConexion().Vecina(d.servidor, d.baseDatos);
    // Set here so that both the working connection and the trial ones ask for read-only access;
    // the earlier year is only queried.
    datos.soloLectura = true;
    return datos;
}

bool AbreConexionADEFAS(const ConfiguracionAnioAnterior& d)
{
    const sql::DatosConexion datos = DatosConexionAnioAnterior(d);
    // The global is assigned before anything can fail, because the caller reports the failure from
    // this connection. After a false answer it is still set and has to be closed with
    // CierraConexionADEFAS.
    gConexionADEFAS = std::make_shared<sql::Conexion>(datos);
    // A missing database file is recorded as an error on the connection and no opening is
    // attempted.
    if (datos.FaltaArchivo()) {
        gConexionADEFAS->RegistraError(sql::nativo::kServidorDesconocido,
                                       QStringLiteral("No existe el archivo de la base de datos."),
                                       sql::hresult::kFallaNoEspecificada);
        return false;
    }
    return gConexionADEFAS->Abre();
}

void CierraConexionADEFAS()
{
    // Harmless when nothing is open, so it can be called after a failed opening or twice.
    if (gConexionADEFAS) gConexionADEFAS->Cierra();
    gConexionADEFAS.reset();
}

// Lets the general error handler act first and then shows the specific notice, if there is one,
// with the icon its severity asks for. The notice is also returned to the caller.
AvisoPrueba ReportaFallaADEFAS(const ConexionRef& con, const QString& servidor, const QString& tituloVentana)
{
    // Read before the handler speaks: its own messages may reset the run-time error.
    const AvisoPrueba aviso = AvisoFallaPrueba(con, servidor, tituloVentana);
    // The handler requires these two outputs; their values are not used here.
    bool reintentar = false;
    long nativo = 0;
    ManejaErrorBD(con, reintentar, nativo);
    if (!aviso.texto.isEmpty())
        Mensaje(aviso.texto, aviso.critico ? Icono::Critico : Icono::Informacion, aviso.titulo);
    return aviso;
}

// Builds a connection of its own for trying a server before a database has been chosen, and leaves
// gConexionADEFAS alone. The connection is returned even when the trial fails, so the caller can
// read the error from it; `abierta` tells which case it is.
ConexionRef ConexionPruebaAnioAnterior(const QString& servidor, const QString& usuario, const QString& contrasena,
                                       bool& abierta)
{
    ConfiguracionAnioAnterior d;
    d.servidor = servidor.trimmed();
    d.usuario = usuario.trimmed();
    d.contrasena = contrasena.trimmed();
    if (EsServidorIncrustadoADEFAS(d.servidor)) {
        // The listing of an embedded "server" only needs a file path in its folder.
        d.baseDatos = QStringLiteral("listado");
        auto con = std::make_shared<sql::Conexion>(DatosConexionAnioAnterior(d));
        // Nothing is opened for an embedded server: `abierta` only says that the folder exists,
        // and the returned connection is still closed.
        abierta = QFileInfo(QFileInfo(con->datos().archivo).path()).isDir();
        if (!abierta)
            con->RegistraError(sql::nativo::kServidorDesconocido, QStringLiteral("No existe la carpeta de las bases de datos."),
                               sql::hresult::kFallaNoEspecificada);
        return con;
    }
    // The maintenance database that a PostgreSQL server normally has, so that the login can be
    // tried without knowing any company's database.
    d.baseDatos = QStringLiteral("postgres");
    auto con = std::make_shared<sql::Conexion>(DatosConexionAnioAnterior(d));
    abierta = con->Abre();
    return con;
}

// Orders that are not in status 'C', have at least one line and have no live payout of kind 1.
// Orders split into instalments are left out because the next query lists those instalments one by
// one. The LEFT JOIN keeps an order whose supplier is missing, with Null name and account.
QString SqlOrdenesSinPagarADEFAS()
{
    return QStringLiteral(
               "SELECT o.SMSC_FolioORC AS Folio, p.PRO_Nombre, p.PRO_CuentaContab, "
               "(SELECT SUM(d.ORDC_Total) FROM COM_OrdenCOMPRAD d WHERE d.SMSC_FolioORC = o.SMSC_FolioORC) AS Total "
               "FROM COM_OrdenCOMPRA o LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
               "WHERE o.ORDC_EstatusC <> 'C' "
               "AND EXISTS (SELECT 1 FROM COM_OrdenCOMPRAD d WHERE d.SMSC_FolioORC = o.SMSC_FolioORC) "
               "AND NOT EXISTS (SELECT 1 FROM COM_OrdenCompraParcialidades x WHERE x.OCP_Folio = o.SMSC_FolioORC)") +
           SinPagoVivoADEFAS(1, PorFolioADEFAS(QStringLiteral("o.SMSC_FolioORC")));
}

QString SqlParcialidadesSinPagarADEFAS()
{
    // WHERE 1 = 1 is there only so that the added text can begin with AND.
    return QStringLiteral("SELECT x.OCP_Folio, x.OCP_Parcialidad, x.OCP_Entrada, p.PRO_Nombre, p.PRO_CuentaContab, "
                          "x.OCP_Total AS Total FROM COM_OrdenCompraParcialidades x "
                          "LEFT JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = x.OCP_Folio "
                          "LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave WHERE 1 = 1") +
           // The line names the instalment however its key was typed when it was saved ("20-2",
           // "020-02"): its key, or its order folio and what follows the folio and hyphen, zeros
           // aside.
           SinPagoVivoADEFAS(1, [](const QString& c) {
               // For folio 20 and instalment 2 the key is "20-2". A reference "020-02" on a line
               // of folio 20 becomes "002" once "20-" is removed, then "2" without its leading
               // zeros, and so matches. The LIKE asks for a hyphen because a bare "2" would
               // otherwise pass the same comparison.
               const QString clave = QStringLiteral("(CAST(x.OCP_Folio AS VARCHAR(10)) || '-' || "
                                                    "CAST(x.OCP_Parcialidad AS VARCHAR(10)))");
               return QStringLiteral("(") + c + QStringLiteral("Referencia = ") + clave + QStringLiteral(" OR (") + c +
                      QStringLiteral("FolioDoc = x.OCP_Folio AND ") + c +
                      QStringLiteral("Referencia LIKE '%-%' AND LTRIM(REPLACE(") + c +
                      QStringLiteral("Referencia, CAST(x.OCP_Folio AS VARCHAR(10)) || '-', ''), '0') = "
                                     "CAST(x.OCP_Parcialidad AS VARCHAR(10))))");
           });
}

// Receipts not in status 'B' and without a live payout of kind 2. TieneLineas is 1 when the
// receipt has detail lines and 0 when it has none.
QString SqlRecibosSinPagarADEFAS()
{
    return QStringLiteral("SELECT r.SPA_Folio, r.SPA_ReferenciaAlt, r.SPA_Nombre, r.SPA_CuentaProv, "
                          "CASE WHEN EXISTS (SELECT 1 FROM COM_VDReciboSolicPagoD d WHERE d.SPA_Folio = r.SPA_Folio) "
                          "THEN 1 ELSE 0 END AS TieneLineas FROM COM_VDReciboSolicPago r WHERE r.SPA_Estatus <> 'B'") +
           SinPagoVivoADEFAS(2, PorFolioADEFAS(QStringLiteral("r.SPA_Folio")));
}

// Takes just the account column of the three queries and joins them with UNION, where columns pair
// by position and the first part gives the name.
bool CuentasProveedorSinPagar(sql::Conexion& anterior, QStringList& cuentas)
{
    cuentas.clear();
    const QString sql = QStringLiteral("SELECT a.PRO_CuentaContab AS Cuenta FROM (") + SqlOrdenesSinPagarADEFAS() +
                        QStringLiteral(") a UNION SELECT b.PRO_CuentaContab FROM (") + SqlParcialidadesSinPagarADEFAS() +
                        QStringLiteral(") b UNION SELECT c.SPA_CuentaProv FROM (") + SqlRecibosSinPagarADEFAS() +
                        QStringLiteral(") c");
    const auto rs = anterior.Ejecuta(sql);
    if (!rs) return false;
    // UNION removes only identical values. The set also merges accounts that differ in outer
    // blanks, turns Null and blank ones into a single empty entry, and leaves the list sorted.
    std::set<QString> vistas;
    for (; !rs->EOF_(); rs->MoveNext()) vistas.insert(NuloATexto(rs->Campo(0)).trimmed());
    for (const QString& c : vistas) cuentas << c;
    return true;
}

bool AgregaCuentasADEFAS(sql::Conexion& con, const QStringList& cuentas)
{
    if (cuentas.isEmpty()) return true;
    // An account already in the table keeps its row, so a mapping saved earlier survives a new
    // load. New accounts enter with an empty AC_CuentaADEFAS.
    LoteFilas lote(con, QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) VALUES "),
                   {TipoValor::Texto, TipoValor::Texto}, QStringLiteral(" ON CONFLICT (AC_CuentaProv) DO NOTHING"),
                   1000);
    for (const QString& c : cuentas)
        if (!lote.Agrega({TextoNoNuloADEFAS(c), QStringLiteral("")})) return false;
    return lote.Termina();
}

bool LeeCuentasADEFAS(sql::Conexion& con, std::vector<CuentaADEFAS>& filas)
{
    filas.clear();
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT AC_CuentaProv, AC_CuentaADEFAS FROM CXP_ADEFASCuentas ORDER BY AC_CuentaProv"));
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext())
        filas.push_back({NuloATexto(rs->Campo(0)).trimmed(), NuloATexto(rs->Campo(1)).trimmed()});
    return true;
}

// False covers two cases: a failure, which has already been shown to the user, and no saved
// settings, which is answered silently. In both `filas` is empty or not to be relied on.
bool CargarCuentas(sql::Conexion& con, std::vector<CuentaADEFAS>& filas, const QString& tituloVentana)
{
    filas.clear();
    std::optional<ConfiguracionAnioAnterior> fila;
    if (!LeeConfiguracionAnioAnterior(con, fila)) {
        ManejaErrorBD();
        return false;
    }
    if (!fila) return false;
    QStringList cuentas;
    // The query runs only if the opening succeeded; either failure leaves its error on
    // gConexionADEFAS.
    const bool leidas = AbreConexionADEFAS(*fila) && CuentasProveedorSinPagar(*gConexionADEFAS, cuentas);
    if (!leidas) {
        // Reported before closing, because closing drops the connection that carries the error.
        ReportaFallaADEFAS(gConexionADEFAS, fila->servidor, tituloVentana);
        CierraConexionADEFAS();
        return false;
    }
    // The earlier year is no longer needed once the accounts are in memory, so it is closed before
    // the company's table is written.
    CierraConexionADEFAS();
    // Reading back gives the accounts found now together with those of earlier loads and their
    // saved mappings.
    if (!AgregaCuentasADEFAS(con, cuentas) || !LeeCuentasADEFAS(con, filas)) {
        ManejaErrorBD();
        return false;
    }
    return true;
}

// Gives the index of the first account that `esPosteo` refuses, or -1 if there is none. Empty
// accounts are skipped, as not mapped yet: for "", "5101" and "2100", with only the last refused,
// the answer is 2.
int PrimeraCuentaNoPosteoADEFAS(const std::vector<CuentaADEFAS>& cambios,
                                const std::function<bool(const QString&)>& esPosteo)
{
    for (size_t i = 0; i < cambios.size(); ++i)
        if (!cambios[i].cuentaADEFAS.trimmed().isEmpty() && !esPosteo(cambios[i].cuentaADEFAS.trimmed())) return int(i);
    return -1;
}

// Saves the changes together or not at all: the first failed UPDATE ends the loop and nothing is
// confirmed. An empty mapping clears the stored one.
bool GuardaCuentasADEFAS(sql::Conexion& con, const std::vector<CuentaADEFAS>& cambios)
{
    if (cambios.empty()) return true;
    sql::Transaccion t(con);
    if (!t) return false;
    bool ok = true;
    for (const CuentaADEFAS& c : cambios) {
        // The supplier account is trimmed as it was when inserted, so the keys meet. An account
        // with no row changes nothing and still counts as success, since only a negative count is
        // a failure.
        ok = con.EjecutaCambio(
                 QStringLiteral("UPDATE CXP_ADEFASCuentas SET AC_CuentaADEFAS = ? WHERE AC_CuentaProv = ?"),
                 {TextoNoNuloADEFAS(c.cuentaADEFAS), TextoNoNuloADEFAS(c.cuentaProv)}) >= 0;
        if (!ok) break;
    }
    return ok && t.Confirma();
}

}  // namespace provexa
