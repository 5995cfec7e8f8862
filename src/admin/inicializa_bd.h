#pragma once
// The initialisation of a company database: every operating document and ledger is deleted so
// the company starts again with its catalogues, users, assets and company data. The paid
// obligations of the previous year go first, while the cheques, chain payments and cash-office
// payments that show them paid still exist; then each document table is emptied in a fixed
// order. Everything runs in one transaction with reference checks deferred to its end: a
// failure anywhere leaves the database as it was.
//
// Claims that a daily journal-entry run left pending go too (with the documents they closed),
// before the commit; booked claims stay.
//
// The work is refused while another workstation has a live session in the database: its
// documents would be deleted under it.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::admin {

namespace textos_inicializacion {
inline const QString kTitulo = QStringLiteral("Inicializar Base de Datos");
inline const QString kAdvertencia = QStringLiteral(
    "Esta opción elimina todos los movimientos de operacion, solo conserva los catalogos, limpia movimientos, "
    "Solicitudes de Material, Cotizacionres, Ordenes de Compra, Recibos Oficiales y movimientos de inventarios, etc. "
    "despúes de efectuado el proceso, no hay forma de recuperar la información.");
inline const QString kContrasena = QStringLiteral("Contraseña:");
inline const QString kProceso = QStringLiteral("Proceso:");
inline const QString kContrasenaIncorrecta = QStringLiteral("Contraseña incorrecta");
inline const QString kConcluido = QStringLiteral("Proceso concluido satisfactoriamente");
inline const QString kEstacionesConectadas = QStringLiteral(
    "Hay otras estaciones conectadas a la base de datos; la inicialización no puede continuar.");
inline const QString kOperacionInicializar = QStringLiteral("inicializar la base de datos");
inline const QString kCompleto = QStringLiteral("Proceso: completo");
}  // namespace textos_inicializacion

// The company's password (core/claves_empresa.h) that guards the initialisation.
inline const QString kAjusteClaveInicializacion = QStringLiteral("Administracion/ClaveInicializacion");

// True when `tecleado` is the initialisation password of the company of `con`, exactly as typed
// (letter case counts). While the administrator has set none, nothing is accepted. A refusal is
// logged under `usuario`.
bool ClaveInicializacionCorrecta(sql::Conexion& con, const QString& tecleado, long usuario);

// One statement of the work: the caption of the step it opens (empty when it continues the
// step before), the table it empties (empty for the paid prior-year obligations) and the
// progress value set after it (negative: none, and no pauses around it).
struct PasoInicializacion {
    QString proceso;
    QString tabla;
    double progreso = -1;
};

// The statements in the order they run; the last is the closing caption at 100, with no table.
const std::vector<PasoInicializacion>& PasosInicializacion();

// Every table the work empties, in order.
QStringList TablasInicializadas();

// What the window hears while the work runs. Each may be empty.
struct SeguimientoInicializacion {
    std::function<void(const QString& proceso)> proceso;  // the caption of the step under way
    std::function<void(double progreso)> avance;          // 0 to 100, never going back
    // Waits this many milliseconds (keeping the window alive); empty: no pacing.
    std::function<void(int milisegundos)> pausa;
};

// A pause of 50 to 249 milliseconds, chosen at random, between the statements of a run.
int PausaInicializacion();

enum class EstadoInicializacion {
    Concluida,
    EstacionesConectadas,  // refused: another workstation is connected (`estaciones`)
    Fallida,               // a statement failed and everything was rolled back (`mensaje`)
    SinDueno,              // the owner's login was not given (or refused, already said): nothing done
};

struct ResultadoInicializacion {
    EstadoInicializacion estado = EstadoInicializacion::Fallida;
    QStringList estaciones;
    QString mensaje;  // a failure: the error's description, " - " and its number
};

// Runs the whole initialisation on `con` (the main connection, no transaction open).
ResultadoInicializacion InicializaBaseDatos(sql::Conexion& con, const SeguimientoInicializacion& seguimiento = {});
// The same with the database owner's login: on `principal` when its login owns the database
// (or the company is embedded), else on a connection of its own with the owner's login asked
// (see login_dueno.h).
ResultadoInicializacion InicializaBaseDatosComoDueno(sql::Conexion& principal,
                                                     const SeguimientoInicializacion& seguimiento = {});

}  // namespace provexa::admin
