#pragma once
// Scripted answers for the dialogs interface: every message shown is recorded, and questions
// are answered from a queue (or with a fixed answer when the queue is empty).

#include "platform/dialogs/dialogos.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace provexa::pruebas {

class DialogosGuionados final : public Dialogos {
public:
    DialogosGuionados();   // installs itself
    ~DialogosGuionados();  // puts back the previous answerer

    Respuesta Muestra(const MensajeCaja& m) override;
    std::optional<QString> PideTexto(const QString& texto, const QString& titulo,
                                     const QString& inicial) override;
    std::optional<LoginTecleado> PideLogin(const QString& texto, const QString& titulo) override;

    // Answers in order; when empty, `porOmision` (or the box's default button when unset).
    std::deque<Respuesta> respuestas;
    std::optional<Respuesta> porOmision;
    // When set, answers first: a box it returns nothing for goes on as above.
    std::function<std::optional<Respuesta>(const MensajeCaja&)> contesta;
    std::deque<std::optional<QString>> textos;
    // The answers of login boxes, in order (none left: cancelled); each box is recorded in
    // `mostrados` with its text.
    std::deque<std::optional<LoginTecleado>> logins;

    std::vector<MensajeCaja> mostrados;
    // The notices of done operations (`Aviso`), in order.
    QStringList avisos;
    QStringList Textos() const;
    int Cuenta(const QString& texto) const;
    void Limpia()
    {
        mostrados.clear();
        avisos.clear();
    }

private:
    Dialogos* anterior_;
    std::function<void(const QString&)> avisosAnteriores_;
};

}  // namespace provexa::pruebas
