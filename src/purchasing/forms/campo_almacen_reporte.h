#pragma once
// The warehouse field of the purchasing report windows: a numeric key box with its name label.
// F2 opens the warehouse catalogue; a typed key passes the user's own-warehouse rule and must
// exist (each refusal keeps the focus in the box). The window that owns it places the two
// controls.

#include <QObject>
#include <QString>

class QWidget;

namespace provexa::controles {
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class Localizar;
}

namespace provexa::compras {

class CampoAlmacenReporte : public QObject {
    Q_OBJECT
public:
    // The box and its label, named as the window names them.
    CampoAlmacenReporte(QWidget* ventana, const QString& nombreCaja, const QString& nombreEtiqueta);

    controles::sText* caja = nullptr;
    controles::sLabel* etiqueta = nullptr;

    // The warehouse of lowest key with its name.
    void PonAlmacenDeOmision();
    // The catalogue search (F2): a chosen warehouse fills the box and its label.
    void BuscaAlmacenCatalogo();

private:
    void Valida(const QVariant& valor, bool* cancelar);

    QWidget* ventana_;
    ui::Localizar* localizar_ = nullptr;
};

}  // namespace provexa::compras
