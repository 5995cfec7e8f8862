#pragma once
// The capture modes of the receipt window, without widgets: ANTERIOR (prior period, F9 and its
// password), SALDOS INICIALES (initial balances, F8 and its password) and NO VALIDAR (no budget
// validation, F7 and the authorisation-key dialog, or its password while the password box is
// still open). At most one mode is active. One pure function takes the window's mode state and
// one event and answers the new state with what the window shows and does.

#include <QString>
#include <functional>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::recibos {

enum class ClaveModo { Anterior, SaldosIniciales, NoValidar };

struct EstadoModos {
    bool pideAnterior = false;         // F9 pressed, password pending
    bool pideSaldosIniciales = false;  // F8 pressed, password pending
    bool modoAnterior = false;
    bool modoSaldosIniciales = false;
    bool modoNoValidar = false;
    bool contrasenaVisible = false;    // the password box
    // The mode labels shown: "**ANTERIOR**", "**SALDOS INICIALES**", "**NO VALIDAR**".
    bool lblAnterior = false;
    bool lblSaldos = false;
    bool lblSinPresupuesto = false;
    bool ejercerHabilitado = false;    // "Saldo Ejercido" may be ticked

    bool operator==(const EstadoModos&) const = default;
};

enum class TipoEventoModos {
    F9,                // in the reference field
    F8,                // in the reference field
    F7,                // in the reference field, with the authorisation dialog's answer
    AceptaContrasena,  // Accept in the password box, with the typed password
};

struct EventoModos {
    TipoEventoModos tipo;
    bool autorizado = false;  // F7: the authorisation-key dialog accepted a key
    QString contrasena;       // AceptaContrasena: what was typed
};

enum class FocoModos { SinCambio, Contrasena, Referencia };

struct ResultadoModos {
    EstadoModos estado;
    FocoModos foco = FocoModos::SinCambio;
    bool limpiaContrasena = false;      // the password box opens empty
    std::optional<QString> mensaje;     // "Contraseña incorrecta"
    std::optional<QString> beneficiario;  // the beneficiary field takes this text
};

// Whether `contrasena` is the password of a mode.
using VerificaClaveModo = std::function<bool(ClaveModo, const QString& contrasena)>;

ResultadoModos ModosCaptura(const EstadoModos& estado, const EventoModos& evento, const VerificaClaveModo& verifica);

// The company's passwords of the modes ("Recibos/...", core/claves_empresa.h), checked as
// typed: a mode whose password the administrator has not set accepts nothing. A refusal is
// written to the log, never the typed text, and noted against `usuario`.
bool VerificaClaveModoConfigurada(sql::Conexion& con, ClaveModo modo, const QString& contrasena, long usuario);
QString ClaveConfiguracionModo(ClaveModo modo);

namespace textos {
inline const QString kContrasenaIncorrecta = QStringLiteral("Contraseña incorrecta");
inline const QString kSaldoInicial = QStringLiteral("SALDO INICIAL");
inline const QString kAyudaModos = QStringLiteral("Capturar Recibo Oficiales Anteriores <F9>, Saldos Iniciales <F8>");
}  // namespace textos

}  // namespace provexa::recibos
