#include "assets/forms/imagen_activo.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "assets/registro_activo.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"

namespace provexa::activos {
namespace {

// The longest side a chosen picture is kept at in memory: larger than any box it is shown in.
constexpr int kLadoMaximoImagenActivo = 2048;
// The most memory a picture that decodes whole before it is scaled may take for its read.
constexpr qint64 kMegasMaximoImagenActivo = 1024;

}  // namespace

QString FiltroImagenesActivo()
{
    return QStringLiteral(
        "Todos los archivos de imágenes (*.bmp *.dib *.gif *.jpg *.jpeg *.jpe *.jfif *.wmf *.emf *.ico *.cur);;"
        "Mapa de bits (*.bmp *.dib);;"
        "Imágenes GIF (*.gif);;"
        "Imágenes JPEG (*.jpg *.jpeg *.jpe *.jfif);;"
        "Metarchivos (*.wmf *.emf);;"
        "Iconos (*.ico *.cur)");
}

ImagenActivo::ImagenActivo(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("ImagenActivo"));
    auto* raiz = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    btnAgregarImagen = new QPushButton(QStringLiteral("Agregar"), this);
    btnAgregarImagen->setObjectName(QStringLiteral("btnAgregarImagen"));
    btnQuitarImagen = new QPushButton(QStringLiteral("   Quitar"), this);
    btnQuitarImagen->setObjectName(QStringLiteral("btnQuitarImagen"));
    botones->addWidget(btnAgregarImagen);
    botones->addWidget(btnQuitarImagen);
    botones->addStretch(1);
    raiz->addLayout(botones);

    lblNombreArchivo = new QLabel(this);
    lblNombreArchivo->setObjectName(QStringLiteral("lblNombreArchivo"));
    lblNombreArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    raiz->addWidget(lblNombreArchivo);

    lblNoEncuentraImagen = new QLabel(QStringLiteral("No se encontró la imágen en la ruta"), this);
    lblNoEncuentraImagen->setObjectName(QStringLiteral("lblNoEncuentraImagen"));
    lblNoEncuentraImagen->setAlignment(Qt::AlignCenter);
    lblNoEncuentraImagen->hide();
    raiz->addWidget(lblNoEncuentraImagen);

    Pb_Imagen = new QLabel(this);
    Pb_Imagen->setObjectName(QStringLiteral("Pb_Imagen"));
    Pb_Imagen->setAlignment(Qt::AlignCenter);
    Pb_Imagen->setFrameShape(QFrame::StyledPanel);
    Pb_Imagen->setMinimumSize(120, 90);
    Pb_Imagen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    raiz->addWidget(Pb_Imagen, 1);

    ElegirArchivo = [this](const QString& titulo, const QString& filtro,
                           const QString& inicial) -> std::optional<QString> {
        QFileDialog dlg(this, titulo, inicial, filtro);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    };
    connect(btnAgregarImagen, &QPushButton::clicked, this, [this] { AgregaImagen(); });
    connect(btnQuitarImagen, &QPushButton::clicked, this, [this] { QuitaImagen(1); });
}

QString ImagenActivo::Archivo() const
{
    return lblNombreArchivo->text();
}

void ImagenActivo::AgregaImagen()
{
    const auto elegido =
        ElegirArchivo(QStringLiteral("Seleccionar imagen para Activo"), FiltroImagenesActivo(), CarpetaPrograma());
    if (elegido && !elegido->isEmpty()) MuestraImagen(*elegido);
}

void ImagenActivo::QuitaImagen(int modo)
{
    if (modo != 2 && Mensaje(QStringLiteral("¿Desea quitar la imagen del Activo?"), Icono::Pregunta, {},
                             Botones::AceptarCancelar) != Respuesta::Aceptar)
        return;
    MuestraImagen(QString());
}

void ImagenActivo::MuestraImagen(const QString& archivo)
{
    lblNoEncuentraImagen->hide();
    Pb_Imagen->show();
    lblNombreArchivo->setText(archivo);
    imagen_ = QPixmap();
    Pb_Imagen->clear();
    if (archivo.isEmpty()) return;
    if (!QFileInfo::exists(archivo)) {
        // The path stays: the register then stores nothing new and keeps what the row holds.
        lblNoEncuentraImagen->show();
        Pb_Imagen->hide();
        return;
    }
    QImageReader lector(archivo);
    lector.setAutoTransform(true);
    const QSize tamano = lector.size();
    // A photograph of tens of megapixels is more than the box ever shows, and more than Qt's
    // allocation limit lets a reader decode: it is read at a size fit for any box (a JPEG is
    // decoded scaled), and a format that decodes whole first gets room for this one read.
    if (tamano.isValid() && (tamano.width() > kLadoMaximoImagenActivo || tamano.height() > kLadoMaximoImagenActivo))
        lector.setScaledSize(tamano.scaled(kLadoMaximoImagenActivo, kLadoMaximoImagenActivo, Qt::KeepAspectRatio));
    const int limiteAnterior = QImageReader::allocationLimit();
    const qint64 megas = tamano.isValid() ? qint64(tamano.width()) * tamano.height() * 4 / (1024 * 1024) + 1 : 0;
    if (limiteAnterior > 0 && megas > limiteAnterior && megas <= kMegasMaximoImagenActivo)
        QImageReader::setAllocationLimit(int(megas));
    const QImage leida = lector.read();
    QImageReader::setAllocationLimit(limiteAnterior);
    if (leida.isNull() && tamano.isValid()) {
        // A picture in a known format that could not be decoded (too large, or cut): the user
        // is told, and nothing is kept to be stored.
        Mensaje(QStringLiteral("No se pudo leer la imagen ") + archivo + QStringLiteral(" (") + QString::number(tamano.width()) +
                    QStringLiteral(" × ") + QString::number(tamano.height()) +
                    QStringLiteral(" puntos). Elija una imagen más pequeña o en otro formato."),
                Icono::Informacion);
        QuitaImagen(2);
        return;
    }
    if (leida.isNull()) {
        // Not a picture this program can show: dropped, so it is not stored either.
        QuitaImagen(2);
        return;
    }
    imagen_ = QPixmap::fromImage(leida);
    AjustaImagen();
}

void ImagenActivo::CargaImagen(sql::Conexion& con, int32_t clave, const QString& extension, const QString& carpeta)
{
    if (extension.trimmed().isEmpty()) {
        lblNombreArchivo->clear();
        QuitaImagen(2);
        return;
    }
    const QString archivo = ArchivoImagenActivo(carpeta, clave, extension.trimmed());
    // A picture that cannot be written out must not show (and later store) an older file of
    // the same name: the panel then says it was not found.
    if (!ExtraeImagen(con, clave, archivo)) QFile::remove(archivo);
    MuestraImagen(archivo);
}

void ImagenActivo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    AjustaImagen();
}

void ImagenActivo::AjustaImagen()
{
    if (imagen_.isNull()) return;
    const QSize area = Pb_Imagen->contentsRect().size();
    // A picture smaller than the box is shown at its own size, a larger one fitted into it.
    if (imagen_.width() <= area.width() && imagen_.height() <= area.height())
        Pb_Imagen->setPixmap(imagen_);
    else
        Pb_Imagen->setPixmap(imagen_.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace provexa::activos
