#pragma once
// frmInicializarBaseDatos, "Inicializar Base de Datos": after its password, deletes every
// operating document of the company database, showing the step under way and the share done.

#include <QWidget>
#include <functional>

class QProgressBar;

namespace provexa {

namespace controles {
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace controles

class frmInicializarBaseDatos : public QWidget {
    Q_OBJECT
public:
    explicit frmInicializarBaseDatos(QWidget* padre = nullptr);

    // Aceptar: the password, then the whole initialisation and its outcome.
    void Aceptar();
    bool EnProceso() const { return enProceso_; }

    controles::sFrame* fraContrasena = nullptr;
    controles::sLabel* Label3 = nullptr;
    controles::sLabel* Label2 = nullptr;
    controles::sText* txtContrasena = nullptr;
    controles::sButton* btnAceptar = nullptr;
    controles::sLabel* lblProceso = nullptr;
    // Tenths of a percent (0 to 1000), so the steps' fractional values show.
    QProgressBar* PBMenu = nullptr;

    // The wait between statements, keeping the window painting; empty runs without pacing.
    std::function<void(int milisegundos)> pausa;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MuestraProceso(bool visible);

    bool centrada_ = false;
    bool enProceso_ = false;
};

}  // namespace provexa
