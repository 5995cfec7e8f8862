// What escapes an event handler neither ends the program nor goes unseen.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTranslator>
#include <new>
#include <stdexcept>

#include "platform/forms/aplicacion.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class Lanzador : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) throw std::bad_alloc();
        if (e->type() == QEvent::Type(QEvent::User + 1)) throw std::runtime_error("sin formato");
        if (e->type() == QEvent::Type(QEvent::User + 2)) throw 7;
        return QObject::event(e);
    }
};

}  // namespace

TEST(Aplicacion, UnaExcepcionDeUnManejadorSeAvisaYElProgramaSigue)
{
    ASSERT_NE(dynamic_cast<AplicacionProvexa*>(QCoreApplication::instance()), nullptr);
    DialogosGuionados dialogos;
    Lanzador objeto;
    for (int tipo : {0, 1, 2}) {
        QEvent e(QEvent::Type(QEvent::User + tipo));
        EXPECT_FALSE(QCoreApplication::sendEvent(&objeto, &e)) << tipo;
    }
    // A posted event reaches the handler through the same door.
    QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&objeto, QEvent::User);
    const QStringList esperado{textos::kErrorInesperado.arg(QStringLiteral("memoria insuficiente")),
                               textos::kErrorInesperado.arg(QStringLiteral("sin formato")),
                               textos::kErrorInesperado.arg(QStringLiteral("excepción desconocida")),
                               textos::kErrorInesperado.arg(QStringLiteral("memoria insuficiente"))};
    EXPECT_EQ(dialogos.Textos(), esperado);
    EXPECT_EQ(dialogos.mostrados.front().titulo, QStringLiteral("Error inesperado"));
}

TEST(Aplicacion, LosTextosDeQtEnEspanol)
{
    // The standard buttons, the file dialog and the print preview speak Spanish.
    ASSERT_TRUE(InstalaTraduccionesQt(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nombre de fichero:"));
    // The type the file dialog shows for a folder comes from the icon provider, not the dialog.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Carpeta"));
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
