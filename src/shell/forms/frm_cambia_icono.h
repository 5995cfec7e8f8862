#pragma once
// The icon picker FrmCambiaIcono ("Iconos"): the chooser's pictures, to be dragged onto a
// company of the chooser's list.

#include <QListWidget>
#include <QWidget>

#include "shell/forms/lista_imagenes.h"

namespace provexa {

class FrmEmpresas;

// The picker's list: dragging a picture carries its key.
class ListaIconos : public QListWidget {
    Q_OBJECT
public:
    explicit ListaIconos(QWidget* parent = nullptr);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class FrmCambiaIcono : public QWidget {
    Q_OBJECT
public:
    FrmCambiaIcono(FrmEmpresas* selector, QWidget* propietario);

    ListaIconos* Lista() const { return lista_; }
    const ListaImagenes& ImageList1() const { return imagenes_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ListaIconos* lista_;
    ListaImagenes imagenes_;
};

// One item per picture of `imagenes` above the default: its picture, no text, its key.
void LlenaListaIconos(QListWidget* lista, const ListaImagenes& imagenes);

namespace textos {
inline const QString kArrastreIcono =
    QStringLiteral("Para cambiar icono, seleccione y arrastre la imágen en la empresa deseada");
}  // namespace textos

}  // namespace provexa
