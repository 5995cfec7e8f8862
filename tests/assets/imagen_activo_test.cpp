// The asset picture panel: a chosen file shown and kept as the path to store, a missing file
// reported with its path kept, a file that is no picture dropped, removal asked first; and the
// load of a stored picture through its file in the program folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "assets/forms/imagen_activo.h"
#include "assets/registro_activo.h"
#include "platform/sql/recordset.h"
#include "base_activos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

// A small PNG picture, as a file's bytes.
QByteArray BytesPngImagenActivo(const QColor& color)
{
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

void EscribeArchivoImagenActivo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PanelImagenActivo : public PruebaActivos {
protected:
    QTemporaryDir dir;
};

TEST_P(PanelImagenActivo, EligeMuestraYQuita)
{
    const QString foto = dir.filePath(QStringLiteral("foto.b.png"));
    EscribeArchivoImagenActivo(foto, BytesPngImagenActivo(Qt::red));
    const QString texto = dir.filePath(QStringLiteral("notas.jpg"));
    EscribeArchivoImagenActivo(texto, "no es una imagen");

    ImagenActivo p;
    p.resize(400, 300);
    p.show();
    QStringList filtros;
    std::optional<QString> elegido;
    p.ElegirArchivo = [&](const QString& titulo, const QString& filtro, const QString&) {
        EXPECT_EQ(titulo, QStringLiteral("Seleccionar imagen para Activo"));
        filtros = filtro.split(QStringLiteral(";;"));
        return elegido;
    };

    // The dialog cancelled: nothing changes.
    QTest::mouseClick(p.btnAgregarImagen, Qt::LeftButton);
    EXPECT_TRUE(p.Archivo().isEmpty());
    ASSERT_EQ(filtros.size(), 6);
    EXPECT_TRUE(filtros[0].startsWith(QStringLiteral("Todos los archivos de imágenes (*.bmp *.dib *.gif *.jpg")));
    EXPECT_EQ(filtros[3], QStringLiteral("Imágenes JPEG (*.jpg *.jpeg *.jpe *.jfif)"));

    elegido = foto;
    QTest::mouseClick(p.btnAgregarImagen, Qt::LeftButton);
    EXPECT_EQ(p.Archivo(), foto);
    EXPECT_EQ(p.lblNombreArchivo->text(), foto);
    EXPECT_FALSE(p.Pb_Imagen->pixmap().isNull());
    EXPECT_FALSE(p.lblNoEncuentraImagen->isVisible());

    // Removal is asked first; Cancel keeps the picture, OK empties the path.
    dialogos.respuestas = {Respuesta::Cancelar};
    QTest::mouseClick(p.btnQuitarImagen, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Desea quitar la imagen del Activo?"});
    EXPECT_EQ(p.Archivo(), foto);
    dialogos.respuestas = {Respuesta::Aceptar};
    QTest::mouseClick(p.btnQuitarImagen, Qt::LeftButton);
    EXPECT_TRUE(p.Archivo().isEmpty());
    EXPECT_TRUE(p.Pb_Imagen->pixmap().isNull());

    // A file that is no picture is dropped without a question.
    dialogos.Limpia();
    p.MuestraImagen(texto);
    EXPECT_TRUE(p.Archivo().isEmpty());
    EXPECT_TRUE(dialogos.Textos().isEmpty());

    // A missing file: the label says so, the picture box hides, the path stays.
    const QString falta = dir.filePath(QStringLiteral("borrada.png"));
    p.MuestraImagen(falta);
    EXPECT_EQ(p.Archivo(), falta);
    EXPECT_TRUE(p.lblNoEncuentraImagen->isVisible());
    EXPECT_FALSE(p.Pb_Imagen->isVisible());
    p.MuestraImagen(foto);
    EXPECT_FALSE(p.lblNoEncuentraImagen->isVisible());
    EXPECT_TRUE(p.Pb_Imagen->isVisible());
}

// Loading an asset: the stored picture goes to "Imagen <key>.<extension>" and is shown from
// there; a row whose bytes cannot be written out never shows an older file of that name; no
// extension empties the panel.
TEST_P(PanelImagenActivo, CargaDelActivo)
{
    const QByteArray verde = BytesPngImagenActivo(Qt::green);
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, ACT_Imagen, "
                                                "ACT_ExtensionImagen) VALUES (40000, 'SILLA', ?, 'png'), "
                                                "(41, 'MESA', NULL, 'jpg')"),
                                 {verde}),
              2);
    ImagenActivo p;
    p.show();
    p.CargaImagen(*con, 40000, QStringLiteral("png"), dir.path());
    const QString archivo = dir.filePath(QStringLiteral("Imagen 40000.png"));
    EXPECT_EQ(p.Archivo(), archivo);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), verde);
    EXPECT_FALSE(p.Pb_Imagen->pixmap().isNull());

    const QString viejo = dir.filePath(QStringLiteral("Imagen 41.jpg"));
    EscribeArchivoImagenActivo(viejo, BytesPngImagenActivo(Qt::blue));
    p.CargaImagen(*con, 41, QStringLiteral("jpg"), dir.path());
    EXPECT_FALSE(QFile::exists(viejo));
    EXPECT_TRUE(p.lblNoEncuentraImagen->isVisible());

    p.CargaImagen(*con, 41, QString(), dir.path());
    EXPECT_TRUE(p.Archivo().isEmpty());
    EXPECT_FALSE(p.lblNoEncuentraImagen->isVisible());
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

// A photograph of 48 megapixels, more than a reader may decode at once: shown fitted to its box
// and kept, so the save stores the file whole. A JPEG is decoded scaled; a PNG decodes whole.
TEST_P(PanelImagenActivo, UnaFotoDe8000x6000SeMuestraYSeGuarda)
{
    ImagenActivo p;
    p.resize(400, 300);
    p.show();
    int clave = 40100;
    for (const char* formato : {"jpg", "png"}) {
        const QString foto = dir.filePath(QStringLiteral("foto grande.") + QLatin1String(formato));
        {
            QImage grande(8000, 6000, QImage::Format_RGB888);
            grande.fill(QColor(30, 120, 200));
            ASSERT_TRUE(grande.save(foto, formato));
        }
        dialogos.Limpia();
        p.MuestraImagen(foto);
        EXPECT_EQ(p.Archivo(), foto) << formato;
        ASSERT_FALSE(p.Pb_Imagen->pixmap().isNull()) << formato;
        EXPECT_LE(p.Pb_Imagen->pixmap().width(), p.Pb_Imagen->contentsRect().width()) << formato;
        EXPECT_TRUE(dialogos.Textos().isEmpty()) << formato;

        ++clave;
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion) VALUES (?, 'FOTO')"),
                                     {clave}),
                  1);
        ASSERT_TRUE(GuardaImagen(*con, clave, p.Archivo()));
        const auto rs = con->Ejecuta(QStringLiteral("SELECT ACT_Imagen, ACT_ExtensionImagen FROM INV_Activo WHERE ACT_Clave = ?"),
                                     {clave});
        ASSERT_TRUE(rs && !rs->EOF_());
        QFile f(foto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(rs->Campo(QStringLiteral("ACT_Imagen")).toByteArray() == f.readAll()) << formato;
        EXPECT_EQ(rs->Campo(QStringLiteral("ACT_ExtensionImagen")).toString(), QLatin1String(formato));
    }
}

PROVEXA_INSTANCIA_MOTORES(PanelImagenActivo);

}  // namespace
