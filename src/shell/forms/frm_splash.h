#pragma once
// The splash window shown while the program starts.

#include <QWidget>

class QLabel;

namespace provexa {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // The status line.
    void EstableceEstado(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* Image1_;
    QLabel* Picture1_;
    QLabel* estado_;
};

}  // namespace provexa
