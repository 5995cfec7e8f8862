#pragma once
// The About box FrmAbout: the last-update line, a small animation and the credits with the
// distributor's contact data, climbing slowly and starting again from below.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace provexa {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* propietario = nullptr);
    ~FrmAbout() override;

    QString TextoActualizacion() const;
    QString Creditos() const;
    // Current top of the credits inside their window, and the heights that bound it (twips).
    int Posicion() const { return posicion_; }
    int AltoCreditos() const { return altoFrame_; }
    int AltoVentanaCreditos() const;
    // One step of the scrolling (the 40 ms timer).
    void Avanza();
    QTimer* Timer() const { return Timer1_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ColocaCreditos();

    QLabel* Label2_;
    QLabel* Picture1_;
    QWidget* Picture2_;
    QWidget* Frame1_;
    QLabel* Label1_;
    QTimer* Timer1_;
    QPushButton* sButton1_;
    int posicion_ = 0;
    int altoFrame_ = 0;
    bool colocados_ = false;  // the credits were placed at the bottom edge of the shown window
};

// The credits text of "distribu.ido" (each line split at its first run of three blanks), or
// the built-in credits when the file cannot be read.
QString CreditosDe(const QString& archivo, bool* delArchivo = nullptr);
// "Última Actualización: ..." from whether "version.dat" can be read.
QString LineaActualizacion(const QString& archivo);

}  // namespace provexa
