/*
 * Keeps the event loop going when a handler throws, and installs Spanish texts for Qt's own
 * dialogs. Events pass through notify, which turns an escaping exception into a log entry and an
 * error box. The translations come in two layers: Qt's catalogue and a small in-code translator
 * for entries it lacks.
 */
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
    // Logged before the box is shown, so the record already exists while the box waits for the
    // user.
    qCritical("Excepción en un manejador de eventos (%s, evento %d): %s",
              receptor ? receptor->metaObject()->className() : "?", evento ? int(evento->type()) : -1,
              qUtf8Printable(que));
    Mensaje(textos::kErrorInesperado.arg(que), Icono::Critico, textos::kTituloErrorInesperado);
}

// Texts the file dialog shows that Qt's Spanish catalogue lacks: the type column and the sidebar
// read them from the icon provider's own context, which the catalogue does not translate.
class TextosQtFaltantes : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with no loaded file reports itself empty, and installTranslator then returns
    // false; this one answers from code, so it has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* /*desambiguacion*/, int /*n*/) const override
    {
        // A null text means "not translated here", and Qt goes on to the next translator.
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
        if (qstrcmp(texto, "Folder") == 0 || qstrcmp(texto, "File Folder") == 0) return QStringLiteral("Carpeta");
        if (qstrcmp(texto, "Drive") == 0) return QStringLiteral("Unidad");
        if (qstrcmp(texto, "Unknown") == 0) return QStringLiteral("Desconocido");
        return {};
    }
};

}  // namespace

bool AplicacionProvexa::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it has to be caught first to get its own text.
        AvisaExcepcion(receptor, evento, QStringLiteral("memoria insuficiente"));
    } catch (const std::exception& e) {
        AvisaExcepcion(receptor, evento, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        AvisaExcepcion(receptor, evento, QStringLiteral("excepción desconocida"));
    }
    // After an exception the event counts as not handled.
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
    // Qt asks the translator installed last first, so this one goes in after the catalogue, and
    // the texts it does not know fall through to it.
    QCoreApplication::installTranslator(new TextosQtFaltantes(&app));
    return true;
}

}  // namespace provexa
