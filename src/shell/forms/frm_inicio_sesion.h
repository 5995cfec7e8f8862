#pragma once
// The start-up backdrop: a full-screen window behind the company chooser, the login and,
// between sessions, everything else. Panel 1 of its status bar takes hints; panel 2 shows the
// program version.

#include <QMainWindow>
#include <QPointer>

class QLabel;

namespace provexa {

class FrmInicioSesion : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmInicioSesion(QWidget* parent = nullptr);

    // Shows the company chooser owned by the backdrop (done once on load).
    void MuestraSelector();
    QWidget* Selector() const { return selector_; }

    void EstableceAyuda(const QString& texto);  // panel 1
    QString TextoVersion() const;               // panel 2

    bool Pintado() const { return pintado_; }
    QString TextoActualizacion() const { return actualizacion_; }

    // The backdrop of this process (nullptr before it is shown).
    static FrmInicioSesion* Actual();

protected:
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AlActivarse();
    void PasaFocoAlSelector();

    QLabel* panel1_;
    QLabel* panel2_;
    QPointer<QWidget> selector_;
    bool pintado_ = false;
    QString actualizacion_;
};

}  // namespace provexa
