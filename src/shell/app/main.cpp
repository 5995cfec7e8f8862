// Provexa: budget control, purchasing, warehouses, payments and fixed assets.
#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

#include <unistd.h>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/stext.h"
#include "platform/forms/aplicacion.h"
#include "platform/forms/dialogos_qt.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/programa/bitacora_programa.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/entrada_escritorio.h"
#include "platform/programa/memoria.h"
#include "platform/programa/secreto.h"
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
#include "shell/linea_comandos.h"
#include "ui/forms/localizar.h"

namespace {

// Notices and warnings go to Provexa.log in the program folder as well as to the terminal.
void EscribeEnBitacoraDelPrograma(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    static provexa::BitacoraPrograma bitacora(provexa::CarpetaPrograma() + QStringLiteral("Provexa.log"));
    const char* nivel = tipo == QtDebugMsg ? "D" : tipo == QtInfoMsg ? "I" : tipo == QtWarningMsg ? "W" : "E";
    const QString linea = QStringLiteral("%1 %2 %3\n")
                              .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(nivel), texto);
    bitacora.Escribe(linea.toUtf8());
    QTextStream(stderr) << linea;
}

QStringList ArgumentosDelPrograma(int argc, char** argv)
{
    QStringList a;
    for (int i = 1; i < argc; ++i) a << QString::fromLocal8Bit(argv[i]);
    return a;
}

}  // namespace

int main(int argc, char** argv)
{
    // The owner's password typed in a login box, the workstation's login and the company list's
    // key live in this process: nothing of the same OS user may dump or trace it.
    if (!provexa::ProtegeProcesoDeVolcados())
        QTextStream(stderr) << "provexa: no se pudo impedir que el proceso se vuelque o se rastree.\n";
    provexa::AjustaMemoriaDelProceso();
    const provexa::OrdenLinea orden = provexa::LeeLineaComandos(ArgumentosDelPrograma(argc, argv));
    switch (orden.tipo) {
    case provexa::OrdenLinea::Tipo::Programa: break;
    case provexa::OrdenLinea::Tipo::Ayuda: QTextStream(stdout) << provexa::TextoUsoPrograma(); return 0;
    case provexa::OrdenLinea::Tipo::Version: QTextStream(stdout) << provexa::TextoVersionPrograma() << Qt::endl; return 0;
    case provexa::OrdenLinea::Tipo::Error:
        QTextStream(stderr) << "provexa: " << orden.error << "\n\n" << provexa::TextoUsoPrograma();
        return 2;
    case provexa::OrdenLinea::Tipo::Clave:
    case provexa::OrdenLinea::Tipo::RestableceClave: {
        // "provexa --clave NOMBRE [EMPRESA]", "provexa --restablece-clave NOMBRE [EMPRESA]": sets a
        // password of a company (an administrator of it is asked for) or the company chooser's, and ends.
        const bool restablece = orden.tipo == provexa::OrdenLinea::Tipo::RestableceClave;
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        provexa::RegistraProcedimientosDelSistema();
        QTextStream salida(stdout);
        QTextStream error(stderr);
        return provexa::ComandoClave(
            orden.valores.value(0), orden.valores.value(1), restablece,
            [&error](const QString& indicacion) { return provexa::LeeLineaSinEco(STDIN_FILENO, indicacion, error); },
            salida);
    }
    case provexa::OrdenLinea::Tipo::ImportaContable: {
        // "provexa --importa-contable CARPETA [EMPRESA]": loads accounting data from CSV files and ends.
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        QTextStream salida(stdout);
        return provexa::ComandoImportaContable(orden.valores.value(0), orden.valores.value(1), salida);
    }
    case provexa::OrdenLinea::Tipo::LoginEstaciones: {
        // "provexa --login-estaciones EMPRESA": the company's stored owner's login replaced by this
        // workstation's own, the owner's login asked at the terminal; and ends.
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        QTextStream salida(stdout);
        return provexa::ComandoLoginEstaciones(orden.valores.value(0), salida, STDIN_FILENO);
    }
    case provexa::OrdenLinea::Tipo::RespaldosProgramados: {
        // "provexa --respaldos-programados EMPRESA": the company's scheduled backup when due, and ends.
        QCoreApplication app(argc, argv);
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        QTextStream salida(stdout);
        return provexa::ComandoRespaldosProgramados(orden.valores.value(0), salida);
    }
    case provexa::OrdenLinea::Tipo::ExtraeRespaldo: {
        // "provexa --extrae-respaldo RESPALDO DESTINO": the checked database file or dump, and ends.
        QCoreApplication app(argc, argv);
        QTextStream salida(stdout);
        return provexa::ComandoExtraeRespaldo(orden.valores.value(0), orden.valores.value(1), salida);
    }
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
    // A search of the accounting database is a piece of work: its context opens the accounting
    // connection and holds it until the search ends.
    provexa::ui::InstalaEnlaceContableBusqueda([] {
        auto ctx = std::make_shared<provexa::ContextoSesion>();
        ctx->AbreContable();
        return provexa::ui::EnlaceBusqueda{ctx->contable, ctx};
    });
    // The program folder is filled and the log opened only once the regional check has let the
    // program go on: a workstation it turns away is left untouched.
    const auto prepara = [] {
        provexa::PreparaCarpetaPrograma();
        qInstallMessageHandler(EscribeEnBitacoraDelPrograma);
        // The program's entry in the desktop menus of this user.
        QString error;
        if (!provexa::InstalaEntradaEscritorio(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                               QCoreApplication::applicationFilePath(), &error))
            qWarning("No se pudo instalar la entrada del menú del escritorio: %s", qPrintable(error));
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
