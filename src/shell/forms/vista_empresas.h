#pragma once
// The company list of the chooser, with its three views: large icons, list and details (name
// and "server / database"). One model and one selection serve the three views, so the selected
// company stays selected when the view changes. The view mode is kept as text in the list's
// tag (" 0", " 1", " 2"). Pictures dragged from the icon picker can be dropped on an item.

#include <QStackedWidget>
#include <functional>

class QListView;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QAbstractItemView;

namespace provexa {

// The format of a picture dragged from the icon picker: its key.
inline const QString kFormatoImagenEmpresa = QStringLiteral("application/x-provexa-imagen-empresa");

class VistaEmpresas : public QStackedWidget {
    Q_OBJECT
public:
    explicit VistaEmpresas(QWidget* parent = nullptr);

    QString Tag() const { return tag_; }
    void EstableceTag(const QString& tag) { tag_ = tag; }
    // Shows the view of the mode (0 large icons, 1 list, 2 details).
    void MuestraVista(int modo);
    int Vista() const { return vista_; }

    void Limpia();
    // Adds an item: text, details text, tooltip, picture; returns its row.
    int AgregaElemento(const QString& texto, const QString& detalle, const QPixmap& imagen, int indiceImagen);
    void CambiaImagen(int fila, const QPixmap& imagen, int indiceImagen);
    int IndiceImagen(int fila) const;
    void QuitaElemento(int fila);
    int Count() const;
    QString Texto(int fila) const;
    int Buscar(const QString& texto) const;  // row of the item with that text, -1 when none

    // The selected item (-1 when none); selecting scrolls it into view.
    int Seleccionado() const;
    void Selecciona(int fila);

    // The item highlighted as the drop target of a dragged picture (-1 when none).
    int DestinoArrastre() const { return destino_; }
    void ResaltaDestino(int fila);

    // The view shown now (for keys and focus).
    QAbstractItemView* VistaActual() const;
    QListView* VistaIconos() const { return iconos_; }
    QTreeView* VistaDetalles() const { return detalles_; }

    // Called back by the form.
    std::function<void(int fila)> alHacerClic;
    std::function<void(int fila)> alAbrir;  // double-click
    // A picture key dropped on an item.
    std::function<void(int fila, const QString& clave)> alSoltarImagen;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    int FilaEn(QAbstractItemView* vista, const QPoint& pos) const;

    QStandardItemModel* modelo_;
    QListView* iconos_;
    QTreeView* detalles_;
    QString tag_ = QStringLiteral(" 0");
    int vista_ = 0;
    int destino_ = -1;
};

}  // namespace provexa
