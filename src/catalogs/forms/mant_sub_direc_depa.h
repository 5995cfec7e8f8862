#pragma once
// MantSubDirecDepa: the sub-directorates of a directorate. The user types or looks up a
// directorate and a sub-directorate key, then saves, changes or deletes that one row.

#include <QWidget>

#include "platform/sql/conexion.h"

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace controles

class MantSubDirecDepa : public QWidget {
    Q_OBJECT
public:
    explicit MantSubDirecDepa(QWidget* padre = nullptr);
    ~MantSubDirecDepa() override;

    // 0 no save or delete button, 1 only Guardar (a new key), 2 Cambio and Borrar (a stored
    // key); any other value changes nothing.
    void HabilBoton(int modo);
    // Empties the sub-directorate fields, and with `todas` the directorate's too; focus on the
    // directorate key.
    void BorrarCajas(bool todas);

    bool DireccionEncontrada() const { return direccionEncontrada_; }
    bool Modificado() const { return modificado_; }

    // The look-ups run when the keys are left.
    void BuscaDireccion();
    void BuscaSubDireccion();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* ClaveDire = nullptr;
    controles::sText* NombreDire = nullptr;
    controles::sText* ClaveSubDire = nullptr;
    controles::sText* NombreSubDire = nullptr;
    controles::sText* TitularDire = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sButton* btnGuardar = nullptr;
    controles::sButton* btnCambio = nullptr;
    controles::sButton* btnBaja = nullptr;
    controles::sButton* sButton5 = nullptr;
    controles::sButton* btnCerrar = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool Graba();
    void Borra();
    void Aviso(const QString& texto);

    // The session's company connection as the window found it when it opened: its reads and
    // saves run on it.
    sql::ConexionRef con_;
    bool direccionEncontrada_ = false;
    bool modificado_ = false;
    int silencio_ = 0;
};

}  // namespace provexa
