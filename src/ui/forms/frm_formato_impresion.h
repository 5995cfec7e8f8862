#pragma once
// frmFormatoImpresion: the modal chooser of printer and print layout. The caller sets
// ExtensionConPunto (".SOL", ".ORD", ".OEN", ".ROF") and the banner's title, shows it modally
// (exec) and goes on only when both gNombreImpresora and gFormatoImpresion are not empty; the
// layout file is then ArchivoFormato(gFormatoImpresion, ExtensionConPunto).
//
// It lists the installed printers (the first one selected) and the layouts of the program
// folder with that extension (the last one listed selected). "Aceptar" hands back the printer
// and the layout, or nothing when either box is empty; "Cancelar" and closing the window hand
// back nothing. A typed layout name with a path separator or ".." is refused with a message
// and the dialog stays open.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace provexa::ui {

class FrmFormatoImpresion : public QDialog {
    Q_OBJECT
public:
    explicit FrmFormatoImpresion(QWidget* padre = nullptr);

    QString ExtensionConPunto;

    // The title of the banner (Encabezado.titulo).
    void setTitulo(const QString& titulo);
    QString Titulo() const;

    // Fill a combo box with the installed printers / the layouts of ExtensionConPunto.
    void LlenaImpresoras(QComboBox* combo);
    void LlenaComboFormatos(QComboBox* combo);

    QComboBox* cmbImpresora;
    QComboBox* cmbFormato;
    QPushButton* btnACEPTAR;
    QPushButton* btnCANCELAR;
    QLabel* Encabezado;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Aceptar();
    void Cancelar();
    bool cargada_ = false;
};

// The caller's protocol in one call: true when both a printer and a layout were chosen.
bool EligeFormatoImpresion(const QString& extensionConPunto, const QString& titulo, QWidget* padre = nullptr);

namespace textos {
inline const QString kSinImpresoras =
    QStringLiteral("No hay ninguna impresora instalada en esta estación; instale una para poder imprimir.");
inline const QString kEligeImpresora = QStringLiteral("Elija la impresora.");
inline const QString kSinFormatos = QStringLiteral(
    "No hay ningún formato de impresión para este documento; créelo con su diseñador de formatos.");
inline const QString kEligeFormato = QStringLiteral("Elija o escriba el nombre del formato de impresión.");
}  // namespace textos

}  // namespace provexa::ui
