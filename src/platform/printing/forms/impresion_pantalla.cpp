#include "platform/printing/forms/impresion_pantalla.h"

#include "platform/log.h"
#include "platform/printing/sesion_impresion.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace provexa::impresion {

bool ImprimeEn(QPrinter& impresora, const Documento& documento)
{
    impresora.setPageLayout(documento.diseno);
    return DibujaPaginas(impresora, documento);
}

namespace {
std::function<QStringList()>& ListaImpresoras()
{
    static std::function<QStringList()> lista;
    return lista;
}
}  // namespace

QStringList ImpresorasInstaladas()
{
    if (ListaImpresoras()) return ListaImpresoras()();
    return QPrinterInfo::availablePrinterNames();
}

void EstableceListaImpresoras(std::function<QStringList()> lista) { ListaImpresoras() = std::move(lista); }

QStringList DestinosDeImpresion() { return ImpresorasInstaladas() << kVistaPrevia << kArchivoPdf; }

namespace {
std::function<QString(const QString&)>& PideArchivoPdf()
{
    static std::function<QString(const QString&)> pide = [](const QString& propuesto) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Guardar como PDF"), propuesto,
                                            QStringLiteral("Documento PDF (*.pdf)"));
    };
    return pide;
}
}  // namespace

void EstablecePideArchivoPdf(std::function<QString(const QString&)> pide) { PideArchivoPdf() = std::move(pide); }

void EligeImpresora(QPrinter& impresora, const QString& nombre)
{
    if (nombre.trimmed().isEmpty()) return;
    if (QPrinterInfo::availablePrinterNames().contains(nombre)) impresora.setPrinterName(nombre);
    else EscribeLog(QStringLiteral("La impresora elegida no está instalada: ") + nombre);
}

bool DestinoPantalla::Entrega(const Documento& documento, const QString& titulo)
{
    if (gNombreImpresora == kArchivoPdf) {
        QString nombre = titulo.trimmed().isEmpty() ? QStringLiteral("Provexa") : titulo.trimmed();
        nombre.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
        const QString archivo = PideArchivoPdf()(QDir::home().filePath(nombre + QStringLiteral(".pdf")));
        // No file named: the job ends without being delivered.
        if (archivo.trimmed().isEmpty()) return false;
        return DestinoPdf(archivo).Entrega(documento, titulo);
    }
    QPrinter impresora(QPrinter::HighResolution);
    EligeImpresora(impresora, gNombreImpresora);
    impresora.setDocName(titulo.isEmpty() ? QStringLiteral("Provexa") : titulo);
    impresora.setPageLayout(documento.diseno);
    if (!vistaPrevia_ && gNombreImpresora != kVistaPrevia) return ImprimeEn(impresora, documento);

    QPrintPreviewDialog vista(&impresora, QApplication::activeWindow());
    vista.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Vista preliminar") : titulo);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&documento](QPrinter* p) { ImprimeEn(*p, documento); });
    vista.exec();
    return true;
}

DialogoCancelacion::DialogoCancelacion(Impresora& impresora, QWidget* padre)
    : QDialog(padre), impresora_(impresora)
{
    setObjectName(QStringLiteral("frmImprimiendo"));
    setWindowTitle(QStringLiteral("Imprimiendo"));
    // While a report is composed only this dialog takes the user's input, so no other print
    // can start in the middle of the job.
    setWindowModality(Qt::ApplicationModal);
    auto* capa = new QVBoxLayout(this);
    etiqueta_ = new QLabel(QStringLiteral("Imprimiendo..."), this);
    etiqueta_->setObjectName(QStringLiteral("lblAvance"));
    capa->addWidget(etiqueta_);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    capa->addWidget(cancelar);
    connect(cancelar, &QPushButton::clicked, this, [this] {
        impresora_.Cancela();
        etiqueta_->setText(QStringLiteral("Cancelando..."));
    });
}

DialogoCancelacion::~DialogoCancelacion()
{
    if (impresora_.Observador() == this) impresora_.EstableceObservador(nullptr);
}

void DialogoCancelacion::Inicia()
{
    etiqueta_->setText(QStringLiteral("Imprimiendo..."));
    reloj_.start();
}

void DialogoCancelacion::Avanza(int pagina, int)
{
    // Shown only when a job takes a while, and looked at a few times a second.
    if (reloj_.elapsed() < 300) return;
    if (!isVisible()) show();
    if (!impresora_.Cancelado()) etiqueta_->setText(QStringLiteral("Imprimiendo página %1...").arg(pagina));
    QApplication::processEvents();
    reloj_.restart();
}

void DialogoCancelacion::Termina() { hide(); }

void InstalaImpresionEnPantalla(QWidget* ventanaPrincipal)
{
    static QPointer<DialogoCancelacion> dialogo;
    delete dialogo.data();
    dialogo = new DialogoCancelacion(gImpresora, ventanaPrincipal);
    gImpresora.EstableceObservador(dialogo);
    gImpresora.EstableceDestino(std::make_shared<DestinoPantalla>());
}

}  // namespace provexa::impresion
