#pragma once
// The program's application object. An exception that escapes an event handler (memory
// exhausted by a runaway layout, a library's error) would end the program and every open form's
// work with it: it is logged, the user is told that the operation was cancelled, and the event
// loop goes on.

#include <QApplication>

namespace provexa {

class AplicacionProvexa : public QApplication {
public:
    AplicacionProvexa(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Qt's own texts (buttons of the standard dialogs, the file dialog, the print preview) in Spanish,
// from the Qt translations installed on the machine. The translator is owned by `app`; false
// when no Spanish translation is installed (the texts stay in English).
bool InstalaTraduccionesQt(QCoreApplication& app);

namespace textos {
inline const QString kErrorInesperado = QStringLiteral(
    "Ocurrió un error inesperado (%1) y la operación se canceló. Si se repite, avise al administrador del sistema.");
inline const QString kTituloErrorInesperado = QStringLiteral("Error inesperado");
}  // namespace textos

}  // namespace provexa
