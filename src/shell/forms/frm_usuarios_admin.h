#pragma once
// The small windows of the user administration: frmCambiarPass (the logged user changes his own
// password), frmUsuariosConectados (the users registered as connected, and the removal of a
// dead workstation's registrations) and frmAdminUsuarios (a launcher of the user screens).

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace provexa {

namespace controles {
class sText;
}

class FrmCambiarPass : public QWidget {
    Q_OBJECT
public:
    explicit FrmCambiarPass(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Aceptar();

    controles::sText* txtAnterior_;
    controles::sText* txtUsuarioPassword_;
    controles::sText* txtUsuarioConfirmarPassword_;
};

class FrmUsuariosConectados : public QWidget {
    Q_OBJECT
public:
    explicit FrmUsuariosConectados(QWidget* parent = nullptr);
    void Carga();
    void Desconectar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTableWidget* fgDatos_;
    QLabel* lblTotalUser_;
    bool abierta_ = false;
};

class FrmAdminUsuarios : public QWidget {
    Q_OBJECT
public:
    explicit FrmAdminUsuarios(QWidget* parent = nullptr);
    // A click on a tool of the launcher's bar, by its name (any letter case).
    void Herramienta(const QString& nombre);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QToolBar* ActiveBar1_;
};

}  // namespace provexa
