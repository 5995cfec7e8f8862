#pragma once
// The one way every part of the program talks to the user through message and input boxes.
// The program installs the Qt implementation at start; tests install a scripted answerer.
// No code calls QMessageBox directly.

#include <QString>
#include <functional>
#include <optional>

namespace provexa {

enum class Icono { Ninguno, Critico, Pregunta, Exclamacion, Informacion };

enum class Botones { Aceptar, AceptarCancelar, AbortarReintentarIgnorar, SiNoCancelar, SiNo, ReintentarCancelar };

// The answers, numbered as the callers compare and keep them.
enum class Respuesta { Aceptar = 1, Cancelar = 2, Abortar = 3, Reintentar = 4, Ignorar = 5, Si = 6, No = 7 };

struct MensajeCaja {
    QString texto;
    QString titulo;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    int botonPredeterminado = 0;  // 0 first button, 1 second, 2 third
};

// A login typed in a login box: user and password.
struct LoginTecleado {
    QString usuario;
    QString contrasena;
};

class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual Respuesta Muestra(const MensajeCaja& m) = 0;
    // An input box: the typed text, or nothing when the user cancels.
    virtual std::optional<QString> PideTexto(const QString& texto, const QString& titulo,
                                             const QString& inicial) = 0;
    // A login box: a user and a masked password, or nothing when the user cancels. Nobody keeps
    // what was typed; the headless default cancels.
    virtual std::optional<LoginTecleado> PideLogin(const QString&, const QString&) { return std::nullopt; }
};

// Installs the answerer used from now on (nullptr restores the headless default, which writes
// the message to the log and answers with the default button). Returns the previous one.
Dialogos* InstalaDialogos(Dialogos* d);
Dialogos& DialogosActuales();

// Title used when a caller gives none (the application's title).
QString TituloAplicacion();
void EstableceTituloAplicacion(const QString& titulo);

Respuesta Mensaje(const QString& texto, Icono icono = Icono::Ninguno, const QString& titulo = {},
                  Botones botones = Botones::Aceptar, int botonPredeterminado = 0);
// A Yes/No (or other) question; returns the button chosen.
Respuesta Pregunta(const QString& texto, const QString& titulo = {}, Botones botones = Botones::SiNo,
                   Icono icono = Icono::Pregunta, int botonPredeterminado = 0);
std::optional<QString> PideTexto(const QString& texto, const QString& titulo = {},
                                 const QString& inicial = {});
std::optional<LoginTecleado> PideLogin(const QString& texto, const QString& titulo = {});

// How many message boxes that only tell (an OK button alone) were shown so far: a field compares
// it before and after its check on leaving to know whether the check told a problem.
int CajasDeAvisoMostradas();

// While one lives, a box that only tells goes to the status line as a notice instead of
// stopping the user (answered with its OK button); questions are still asked. A field leaving
// again with a problem it already told runs its checks under one.
class CajasComoAvisos {
public:
    CajasComoAvisos();
    ~CajasComoAvisos();
    CajasComoAvisos(const CajasComoAvisos&) = delete;
    CajasComoAvisos& operator=(const CajasComoAvisos&) = delete;
};

// A notice that an operation was done (a record saved, a request authorised): it asks nothing
// and waits for nothing. The main window shows it in its status line for a while; without a
// destination it goes to the program's log.
void Aviso(const QString& texto);
// Where notices go from now on (an empty function: the log). Returns the previous destination.
std::function<void(const QString&)> InstalaAvisos(std::function<void(const QString&)> destino);

}  // namespace provexa
