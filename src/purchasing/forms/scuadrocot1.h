#pragma once
// SCuadroCot1: the modal dialog asked before every printout of a comparison table: who prepared
// the table (a purchasing staff member of kind 1, or a typed name), who authorised it (a staff
// member of kind 2, added or renamed here) and the table's observations. While it runs it
// writes the names and observations into the table's labels; on Aceptar it records the
// authoriser; cancelled (button, Esc or the window's close box) it writes nothing and
// `SWCancelar` is true.

#include <QDialog>

class QStackedWidget;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class SCuadroCot1 : public QDialog {
    Q_OBJECT
public:
    // The table's labels of preparer, observations and authoriser.
    SCuadroCot1(controles::sLabel* elaboro, controles::sLabel* observaciones, controles::sLabel* autorizo,
                QWidget* padre = nullptr);
    ~SCuadroCot1() override;

    bool SWCancelar = false;

    controles::sText* txtClavePERSONA = nullptr;
    controles::sLabel* lblPERSONA = nullptr;
    controles::sText* txtELABORO = nullptr;
    controles::sText* txtClaveAutorizo = nullptr;
    controles::sLabel* lblAutorizo = nullptr;
    controles::sText* txtPersonaAutorizo = nullptr;
    controles::sText* txtObservaciones = nullptr;
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;
    controles::sButton* btnCORREGIR = nullptr;

    // What the window does when it activates: the preparer's key looked up by the name shown.
    void Activa();
    // Leaving the fields (the window calls these on focus loss).
    void SaleClavePersona();
    void SaleClaveAutorizo();
    void SaleNombreAutorizo();
    void Acepta();
    void Cancela();
    void Corrige();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Construye();
    void HabilitaBotones(bool v);
    void MuestraEtiquetaAutorizo(bool v);

    controles::sLabel* tablaElaboro_;
    controles::sLabel* tablaObservaciones_;
    controles::sLabel* tablaAutorizo_;
    QStackedWidget* pilaAutorizo_ = nullptr;
    bool aceptado_ = false;
};

namespace textos::cuadro {
inline const QString kCaption1 = QStringLiteral("Cuadro de Cotizaciones");
inline const QString kAyudaPersona = QStringLiteral("Clave de la persona de 1 a 999, Nada y enter = Todas");
inline const QString kFaltaClaveElabora =
    QStringLiteral("Debe de especificar la clave de la persona que elabora el cuadro de cotizaciones...");
inline const QString kFaltaNombreElabora =
    QStringLiteral("Debe de especificar el nombre de la persona que elabora el cuadro de cotizaciones...");
inline const QString kFaltaNombreAutoriza =
    QStringLiteral("Debe de especificar el nombre de la persona que Autoriza el cuadro de cotizaciones...");
inline const QString kFaltaClaveNombreAutoriza =
    QStringLiteral("Debe de especificar la clave y el nombre de la persona que Autoriza el cuadro de cotizaciones...");
inline const QString kNoExistePersona = QStringLiteral("No existe esa CLAVE de PERSONA, desea darla de ALTA ? ");
inline const QString kTituloAlta = QStringLiteral("ALTA");
inline const QString kSinAutoriza = QStringLiteral("Debe seleccionar o capturar la clave de la persona que autoriza");
// Where the authorising person comes from: this very dialog registers a new one.
inline const QString kDondeAutoriza = QStringLiteral(
    "La persona que autoriza se registra aquí: escriba una clave nueva, responda Sí a darla de alta y escriba su nombre.");
inline const QString kClicCorregir = QStringLiteral("CLIC para poder corregir el nombre...");
}  // namespace textos::cuadro

}  // namespace provexa::compras
