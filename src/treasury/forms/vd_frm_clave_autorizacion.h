#pragma once
// VDFrmClavedeAutorizacion, "Clave de Autorización": the modal dialog that authorises, for one
// receipt, what the receipt windows otherwise refuse. The caller gives the folio, shows it
// modally and reads CheckClaveValida (ticked: a key was accepted). The key is the session's
// company's (gConexion).

#include <QDateTime>
#include <QDialog>
#include <functional>

#include "treasury/recibos/clave_autorizacion_recibo.h"

class QCheckBox;
class QLineEdit;

namespace provexa::controles {
class sButton;
class sLabel;
}  // namespace provexa::controles

namespace provexa::recibos {

class VDFrmClavedeAutorizacion : public QDialog {
    Q_OBJECT
public:
    explicit VDFrmClavedeAutorizacion(const QString& folio, QWidget* padre = nullptr);

    controles::sLabel* lblFolio = nullptr;
    QLineEdit* sTxtClave = nullptr;
    QLineEdit* txtClaveNueva = nullptr;
    QCheckBox* CheckClaveValida = nullptr;
    controles::sButton* btnAceptar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnMODIFICAR = nullptr;

    // The clock the one-time code is built from (tests fix it).
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };

    void Aceptar();
    void Cancelar();
    void Modificar();
    // The new key confirmed (Enter, or leaving the field).
    void ConfirmaClaveNueva();
    // Reads the company's key and builds the code, as each activation does.
    void Activa();

    // Shows the dialog for a folio; true when a key was accepted.
    static bool Autoriza(const QString& folio, QWidget* padre = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    ClaveAutorizacionRecibo clave_;
};

}  // namespace provexa::recibos
