#pragma once
// Message boxes as the program shows them: a modal window takes the activation from the form
// while the box is up. The answers come from the script.

#include <QApplication>
#include <QDialog>
#include <vector>

#include "platform/dialogs/dialogos.h"

namespace provexa::pruebas {

class CajasModales final : public Dialogos {
public:
    explicit CajasModales(Dialogos& guion) : guion_(guion), anterior_(InstalaDialogos(this)) {}
    ~CajasModales() override { InstalaDialogos(anterior_); }
    Respuesta Muestra(const MensajeCaja& m) override
    {
        QDialog caja(QApplication::activeWindow());
        caja.setModal(true);
        caja.show();
        caja.activateWindow();
        QCoreApplication::processEvents();
        activaciones.push_back(QApplication::activeWindow() == &caja);
        caja.hide();
        QCoreApplication::processEvents();
        return guion_.Muestra(m);
    }
    std::optional<QString> PideTexto(const QString& t, const QString& titulo, const QString& inicial) override
    {
        return guion_.PideTexto(t, titulo, inicial);
    }
    std::vector<bool> activaciones;  // whether each box took the activation

private:
    Dialogos& guion_;
    Dialogos* anterior_;
};

}  // namespace provexa::pruebas
