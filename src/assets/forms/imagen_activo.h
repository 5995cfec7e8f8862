#pragma once
// The picture panel of an asset: choose a picture file, remove it, show it. The path of the
// file shown (lblNombreArchivo) is what the register stores at its next save or change; nothing
// is written to the database here.

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace provexa::sql {
class Conexion;
}

namespace provexa::activos {

// The picture kinds offered by the file dialog, in Qt's filter form.
QString FiltroImagenesActivo();

class ImagenActivo : public QWidget {
    Q_OBJECT
public:
    explicit ImagenActivo(QWidget* padre = nullptr);

    QPushButton* btnAgregarImagen = nullptr;
    QPushButton* btnQuitarImagen = nullptr;
    QLabel* Pb_Imagen = nullptr;
    QLabel* lblNombreArchivo = nullptr;
    QLabel* lblNoEncuentraImagen = nullptr;

    // The file dialog (title, filter, starting folder): the chosen file, nothing when
    // cancelled. Tests replace it.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> ElegirArchivo;

    // The click of "Agregar": shows the chosen file; it is stored at the next save.
    void AgregaImagen();
    // Removes the shown picture; modo 2 does not ask first.
    void QuitaImagen(int modo);
    // Shows a file, or nothing for an empty name.
    void MuestraImagen(const QString& archivo);
    // Loading an asset: its stored picture written to "Imagen <key>.<extension>" in the folder
    // and shown from there; without an extension the panel is emptied.
    void CargaImagen(sql::Conexion& con, int32_t clave, const QString& extension, const QString& carpeta);

    // The path of the picture file shown, empty for none.
    QString Archivo() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void AjustaImagen();
    QPixmap imagen_;
};

}  // namespace provexa::activos
