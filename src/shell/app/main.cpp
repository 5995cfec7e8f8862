// Provexa: budget control, purchasing, warehouses, payments and fixed assets.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/stext.h"
#include "platform/forms/aplicacion.h"
#include "platform/forms/dialogos_qt.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/memoria.h"
#include "shell/arranque.h"
#include "shell/claves_maestras.h"
#include "shell/comando_contable.h"
#include "shell/comando_respaldo.h"
#include "shell/login_estaciones.h"
#include "shell/forms/formas_sistema.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/main_inicio.h"
#include "shell/inicio.h"
#include "shell/inicio_sesion.h"
#include "ui/forms/localizar.h"

namespace {

// Notices and warnings go to Provexa.log in the program folder as well as to the terminal.
void EscribeEnBitacoraDelPrograma(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    static QFile archivo(provexa::CarpetaPrograma() + QStringLiteral("Provexa.log"));
    if (!archivo.isOpen()) archivo.open(QIODevice::Append | QIODevice::Text);
    const char* nivel = tipo == QtDebugMsg ? "D" : tipo == QtInfoMsg ? "I" : tipo == QtWarningMsg ? "W" : "E";
    const QString linea = QStringLiteral("%1 %2 %3\n")
                              .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(nivel), texto);
    if (archivo.isOpen()) {
        archivo.write(linea.toUtf8());
        archivo.flush();
    }
    QTextStream(stderr) << linea;
}

}  // namespace

int main(int argc, char** argv)
{
    provexa::AjustaMemoriaDelProceso();
    // "provexa --clave NOMBRE [EMPRESA]", "provexa --restablece-clave NOMBRE [EMPRESA]": sets a
    // password of a company (an administrator of it is asked for) or the company chooser's, and ends.
    for (int i = 1; i + 1 < argc; ++i) {
        const bool restablece = qstrcmp(argv[i], "--restablece-clave") == 0;
        if (!restablece && qstrcmp(argv[i], "--clave") != 0) continue;
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        provexa::RegistraProcedimientosDelSistema();
        QTextStream salida(stdout);
        QTextStream error(stderr);
        return provexa::ComandoClave(
            QString::fromLocal8Bit(argv[i + 1]), i + 2 < argc ? QString::fromLocal8Bit(argv[i + 2]) : QString(), restablece,
            [&error](const QString& indicacion) { return provexa::LeeLineaSinEco(STDIN_FILENO, indicacion, error); },
            salida);
    }
    // "provexa --importa-contable CARPETA [EMPRESA]": loads accounting data from CSV files and ends.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--importa-contable") != 0) continue;
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        QTextStream salida(stdout);
        return provexa::ComandoImportaContable(QString::fromLocal8Bit(argv[i + 1]),
                                               i + 2 < argc ? QString::fromLocal8Bit(argv[i + 2]) : QString(), salida);
    }
    // "provexa --login-estaciones EMPRESA": the company's stored owner's login replaced by this
    // workstation's own, the owner's login asked at the terminal; and ends.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--login-estaciones") != 0) continue;
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        QTextStream salida(stdout);
        return provexa::ComandoLoginEstaciones(QString::fromLocal8Bit(argv[i + 1]), salida);
    }
    // "provexa --respaldos-programados EMPRESA": the company's scheduled backup when due, and ends.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--respaldos-programados") != 0) continue;
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        QTextStream salida(stdout);
        return provexa::ComandoRespaldosProgramados(QString::fromLocal8Bit(argv[i + 1]), salida);
    }
    provexa::AplicacionProvexa app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Provexa 2018"));
    QApplication::setApplicationVersion(QStringLiteral(PROVEXA_VERSION));
    provexa::InstalaTraduccionesQt(app);
    provexa::DialogosQt dialogos;
    provexa::InstalaDialogos(&dialogos);
    provexa::RegistraProcedimientosDelSistema();
    provexa::RegistraFormasDelSistema();
    // F2/F3 on a catalogue-key field opens the generic search dialog.
    provexa::controles::InstalaBuscadorCatalogo(provexa::ui::BuscaCatalogoConLocalizar);
    // A failed look-up of a catalogue-key field is reported as every database failure is; when
    // the user asks to reconnect, the connection is opened again and leaving the field retries.
    provexa::controles::InstalaManejadorErrorCatalogo([](const provexa::sql::ConexionRef& con) {
        bool reintentar = false;
        long nativo = 0;
        provexa::ManejaErrorBD(con, reintentar, nativo);
        if (reintentar && con) con->Reabre();
    });
    // The search dialog reaches the accounting database through the link's own operations.
    provexa::ui::InstalaEnlaceContableBusqueda(provexa::AbreConexionContable, provexa::CierraConexionContable);
    // The program folder is filled and the log opened only once the regional check has let the
    // program go on: a workstation it turns away is left untouched.
    const auto prepara = [] {
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
    };
    const QLocale local = provexa::LocalDelPrograma(QLocale::system());
    QLocale::setDefault(local);
    if (!provexa::Main(local, {}, prepara)) return 1;
    // Until a session's main window takes them over, the backdrop shows the help line and
    // owns the print preview.
    provexa::controles::InstalaLineaAyuda([](const QString& texto) {
        if (auto* fondo = provexa::FrmInicioSesion::Actual()) fondo->EstableceAyuda(texto);
    });
    provexa::impresion::InstalaImpresionEnPantalla(provexa::FrmInicioSesion::Actual());
    const int r = app.exec();
    provexa::LiberaConexionesSesion();
    provexa::InstalaDialogos(nullptr);
    return r;
}
