/*
 * Runs the start sequence in a fixed order and reports whether the program may go on. The wait
 * between steps sleeps on the interface thread, so pending events are processed before each wait
 * to get the splash and its new text painted.
 */
#include "shell/forms/main_inicio.h"

#include <QApplication>
#include <QScreen>
#include <QPointer>
#include <QThread>

#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/frm_splash.h"
#include "shell/inicio.h"

namespace provexa {

bool Main(const QLocale& local, std::function<int()> pausa, const std::function<void()>& prepara)
{
    if (!AvisaConfiguracionRegional(local)) return false;
    if (prepara) prepara();
    AvisaConfiguracionIlegible();
    if (!pausa) pausa = PausaAleatoria;
    const auto espera = [&] { QThread::msleep(static_cast<unsigned long>(pausa())); };

    // Becomes null if the splash is destroyed while events are processed, which is why each later
    // use tests it.
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    espera();
    for (const char* texto : {"Verificando Base de Datos...", "Cargando Módulos y Preferencias...",
                              "Cargando Interfaz de Usuario...", "Iniciando..."}) {
        if (splash) splash->EstableceEstado(QString::fromUtf8(texto));
        QApplication::processEvents();
        espera();
    }
    QApplication::processEvents();
    // Shown before the splash closes, so the desktop is not left bare between the two.
    auto* fondo = new FrmInicioSesion;
    // The whole screen, also where no window manager honours "maximised".
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) fondo->setGeometry(pantalla->availableGeometry());
    fondo->showMaximized();
    QApplication::processEvents();
    if (splash) splash->close();
    return true;
}

}  // namespace provexa
