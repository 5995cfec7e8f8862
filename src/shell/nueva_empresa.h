#pragma once
// A new company: its database created from the install script (or an existing company database
// adopted), the company row with its accounting link, every area's seed rows and the first
// catalogue rows, the administrators' group, the company list entry and the update marker.
//
// The server of a company is either an embedded folder ("sqlite:" + folder, relative to the
// program folder; its databases are SQLite files, the name typed plus ".db") or a PostgreSQL
// server "host[:port]", where the database is created from template0 with a fixed collation.

#include <QString>
#include <QStringList>
#include <functional>

#include "shell/empresas.h"

namespace provexa {

// The embedded data folder a new company goes to by default.
inline const QString kServidorIncrustado = QStringLiteral("sqlite:datos");

struct DatosNuevaEmpresa {
    QString servidor = kServidorIncrustado;  // RTxtServerNAME
    QString usuario;                         // txtUsuario
    QString contrasena;                      // txtContrasena
    QString nombreBD;                        // CmBBD: letters, digits and "_"
    QString nombre;                          // RtxtNombreEMPRESA
    QString nombreCorto;                     // RtxtNombreCORTO
    bool contaServidor = false;              // chkSQL: kind 2 (a server), else kind 1 (a file)
    QString rutaConta;                       // Rtxt(1)
    QString servidorConta, usuarioConta, contrasenaConta, baseConta;
};

// Which field a refused check points at.
enum class CampoNuevaEmpresa { Ninguno, Servidor, Usuario, Contrasena, BaseDatos, Nombre, NombreCorto, RutaConta,
                               ServidorConta, UsuarioConta, BaseConta };

struct Verificacion {
    CampoNuevaEmpresa campo = CampoNuevaEmpresa::Ninguno;
    QString mensaje;
    QString titulo;
    bool ok() const { return campo == CampoNuevaEmpresa::Ninguno; }
};

// Whether the server field names an embedded folder.
bool EsServidorIncrustado(const QString& servidor);
// The file name of an embedded database typed as `nombre` (nombre + ".db").
QString ArchivoBaseIncrustada(const QString& nombre);
// The database name as the company list keeps it: the file name for an embedded company.
QString NombreBDDeLista(const DatosNuevaEmpresa& d);

// A database name a user may type: a letter or "_", then letters, digits or "_" (at most 63).
bool NombreBDValido(const QString& nombre);

// Whether the short name is already used by a line of the company list file (a repeated or
// unreadable line counts), compared trimmed and without regard to case.
bool NombreCortoRepetido(const CollEmpresas& lista, const QString& nombreCorto);

// The checks before generating, in order; the first refusal.
Verificacion VerificaNuevaEmpresa(const DatosNuevaEmpresa& d, const CollEmpresas& lista);

// The accounting-link text kept in EMP_DBaseContable: "1 " + path, or "2 " + server + the
// enciphered login and password + database.
QString TextoEnlaceContable(const DatosNuevaEmpresa& d);

// The databases of the server (embedded: the database files of the folder, without ".db"),
// without the system ones. `ok` false when the server could not be reached (the errors are
// shown through the error handler).
QStringList BasesDelServidor(const DatosNuevaEmpresa& d, bool* ok = nullptr);

// What an existing database says of its company (to fill the fields): false when it holds no
// company row (or is not a company database).
bool LeeEmpresaExistente(const DatosNuevaEmpresa& d, DatosNuevaEmpresa& leida);

enum class ResultadoGeneracion { Creada, Adoptada, Fallida };

// Generates the company (new or adopted database), adds it to the company list, writes the
// update marker. Progress in percent through `avance`. On failure the message has been shown
// and a database this run created is removed again. `guion`: the install script (empty: the
// program's own).
ResultadoGeneracion GeneraEmpresa(const DatosNuevaEmpresa& d, const std::function<void(int)>& avance = {},
                                  const QString& guion = {});

namespace textos {
inline const QString kTituloMensajeSistema = QStringLiteral("Mensaje del Sistema");
inline const QString kTituloMENSAJESISTEMA = QStringLiteral("MENSAJE DEL SISTEMA");
inline const QString kMenuActualizado = QStringLiteral("El menú de empresas ha sido actualizado");
inline const QString kBaseCreada = QStringLiteral("La base de datos fué creada");
inline const QString kNombreBDInvalido = QStringLiteral(
    "El nombre de la base de datos solo puede llevar letras, dígitos y \"_\", y debe empezar con una letra.");
inline const QString kContrasenaEnBlanco =
    QStringLiteral("La contraseña no puede ser solo de espacios en blanco. Favor de verificar");
inline const QString kPuntoYComa = QStringLiteral("Los datos de la empresa no pueden contener \";\". Favor de verificar");
inline const QString kGeneracionFallida = QStringLiteral(
    "No se pudo crear la base de datos de la empresa; no se registró nada. ");
inline const QString kSinLoginEstaciones = QStringLiteral(
    "No se pudo crear el usuario de la base de datos para las estaciones; el usuario dado debe ser el propietario de "
    "la base de datos y poder crear usuarios. ");
}  // namespace textos

}  // namespace provexa
