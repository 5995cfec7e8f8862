#include "platform/forms/aplicacion.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>
#include <new>

#include "platform/dialogs/dialogos.h"

namespace provexa {

namespace {

void AvisaExcepcion(QObject* receptor, QEvent* evento, const QString& que)
{
    qCritical("Excepción en un manejador de eventos (%s, evento %d): %s",
              receptor ? receptor->metaObject()->className() : "?", evento ? int(evento->type()) : -1,
              qUtf8Printable(que));
    Mensaje(textos::kErrorInesperado.arg(que), Icono::Critico, textos::kTituloErrorInesperado);
}

}  // namespace

bool AplicacionProvexa::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::bad_alloc&) {
        AvisaExcepcion(receptor, evento, QStringLiteral("memoria insuficiente"));
    } catch (const std::exception& e) {
        AvisaExcepcion(receptor, evento, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        AvisaExcepcion(receptor, evento, QStringLiteral("excepción desconocida"));
    }
    return false;
}

bool InstalaTraduccionesQt(QCoreApplication& app)
{
    auto* traductor = new QTranslator(&app);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"), carpeta) ||
        !QCoreApplication::installTranslator(traductor)) {
        qWarning("No se encontraron las traducciones de Qt al español en %s", qUtf8Printable(carpeta));
        delete traductor;
        return false;
    }
    return true;
}

}  // namespace provexa
