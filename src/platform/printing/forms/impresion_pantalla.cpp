/*
 * Delivers a finished document to a printer, Qt's print preview or a PDF file, as the user
 * chooses. DestinoPantalla::Entrega takes the destination handed over through DestinoElegido, or
 * asks for one, and remembers it for the next question. The replaceable questions and the last
 * choice live in function-local statics, shared by the whole process. DialogoCancelacion observes
 * the composing of a job and passes the user's cancel on to the printer object.
 * InstalaImpresionEnPantalla ties both to gImpresora.
 */
#include "platform/printing/forms/impresion_pantalla.h"

#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/printing/sesion_impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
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
    // Set before painting begins, because Qt applies a layout to pages not yet started. In the
    // preview this puts back the paper and margins the document's coordinates were composed for.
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

// pide must be callable: Entrega calls it without testing it first.
void EstablecePideArchivoPdf(std::function<QString(const QString&)> pide) { PideArchivoPdf() = std::move(pide); }

void EligeImpresora(QPrinter& impresora, const QString& nombre)
{
    if (nombre.trimmed().isEmpty()) return;
    // Checked against the system's own list, not the one tests can install, because Qt must know
    // the name.
    if (QPrinterInfo::availablePrinterNames().contains(nombre)) impresora.setPrinterName(nombre);
    else EscribeLog(QStringLiteral("La impresora elegida no está instalada: ") + nombre);
}

namespace {
QString& UltimoDestino()
{
    static QString ultimo;
    return ultimo;
}
// True from DestinoElegido until the next delivery, which uses the choice once.
bool& DestinoPendiente()
{
    static bool pendiente = false;
    return pendiente;
}
std::function<QString(const QString&, const QString&)>& EligeDestino()
{
    static std::function<QString(const QString&, const QString&)> elige;
    return elige;
}
}  // namespace

QString UltimoDestinoImpresion() { return UltimoDestino(); }

void DestinoElegido(const QString& destino)
{
    UltimoDestino() = destino;
    // An empty destination withdraws a pending choice, so the next document asks again, with
    // nothing remembered to preselect.
    DestinoPendiente() = !destino.isEmpty();
}

void EstableceEligeDestino(std::function<QString(const QString&, const QString&)> elige)
{
    EligeDestino() = std::move(elige);
}

DialogoDestino::DialogoDestino(const QString& titulo, const QString& propuesto, QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmEligeDestino"));
    setWindowTitle(QStringLiteral("Impresión"));
    setModal(true);
    auto* capa = new QVBoxLayout(this);
    auto* encabezado = new QLabel(titulo, this);
    encabezado->setObjectName(QStringLiteral("Encabezado"));
    QFont f = encabezado->font();
    f.setBold(true);
    encabezado->setFont(f);
    capa->addWidget(encabezado);
    auto* etiqueta = new QLabel(QStringLiteral("&Impresora:"), this);
    capa->addWidget(etiqueta);
    cmbImpresora = new QComboBox(this);
    cmbImpresora->setObjectName(QStringLiteral("cmbImpresora"));
    cmbImpresora->addItems(DestinosDeImpresion());
    etiqueta->setBuddy(cmbImpresora);
    // A remembered printer that is no longer listed gives -1, and the first entry stays selected.
    if (const int i = cmbImpresora->findText(propuesto); i >= 0) cmbImpresora->setCurrentIndex(i);
    capa->addWidget(cmbImpresora);
    auto* botones = new QHBoxLayout;
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("btnACEPTAR"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCANCELAR"));
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    capa->addLayout(botones);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 160);
}

QString DialogoDestino::Destino() const { return cmbImpresora->currentText(); }

bool DestinoPantalla::Entrega(const Documento& documento, const QString& titulo)
{
    QString destino = UltimoDestino();
    if (DestinoPendiente()) {
        // Used up before the delivery starts, so a failure does not send the following document
        // there unasked.
        DestinoPendiente() = false;
    } else {
        destino.clear();
        if (EligeDestino()) {
            destino = EligeDestino()(titulo, UltimoDestino());
        } else {
            DialogoDestino dialogo(titulo, UltimoDestino(), QApplication::activeWindow());
            if (dialogo.exec() == QDialog::Accepted) destino = dialogo.Destino();
        }
        // Cancelled: the job ends without being delivered.
        if (destino.isEmpty()) return false;
        UltimoDestino() = destino;
    }
    gNombreImpresora = destino;
    if (gNombreImpresora == kArchivoPdf) {
        QString nombre = titulo.trimmed().isEmpty() ? QStringLiteral("Provexa") : titulo.trimmed();
        // Characters that some systems refuse in file names become underscores: the title "Ventas
        // 01/02" proposes "Ventas 01_02.pdf" in the home folder.
        nombre.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
        const QString archivo = PideArchivoPdf()(QDir::home().filePath(nombre + QStringLiteral(".pdf")));
        // No file named: the job ends without being delivered.
        if (archivo.trimmed().isEmpty()) return false;
        // The file is the user's to find: the status line names it, or the failure is told.
        if (!DestinoPdf(archivo).Entrega(documento, titulo)) {
            Mensaje(QStringLiteral("No se pudo escribir el archivo PDF %1").arg(QDir::toNativeSeparators(archivo)),
                    Icono::Critico);
            return false;
        }
        Aviso(QStringLiteral("%1 impreso en el archivo PDF %2")
                  .arg(titulo.trimmed().isEmpty() ? QStringLiteral("Documento") : titulo.trimmed(),
                       QDir::toNativeSeparators(archivo)));
        return true;
    }
    QPrinter impresora(QPrinter::HighResolution);
    EligeImpresora(impresora, gNombreImpresora);
    impresora.setDocName(titulo.isEmpty() ? QStringLiteral("Provexa") : titulo);
    impresora.setPageLayout(documento.diseno);
    // Direct printing needs both vistaPrevia false and a destination other than the preview. With
    // the default, true, a chosen printer is the one the preview prints to.
    if (!vistaPrevia_ && gNombreImpresora != kVistaPrevia) return ImprimeEn(impresora, documento);

    QPrintPreviewDialog vista(&impresora, QApplication::activeWindow());
    vista.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Vista preliminar") : titulo);
    // Qt emits this for the pages on screen and again when the user prints from the preview.
    // Capturing documento by reference holds because exec returns before Entrega does.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&documento](QPrinter* p) { ImprimeEn(*p, documento); });
    vista.exec();
    // Means that the preview was shown, whether or not the user printed from it.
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
    // Withdraws only itself: an observer installed later stays in place.
    if (impresora_.Observador() == this) impresora_.EstableceObservador(nullptr);
}

// The clock has to start here, because Avanza reads the elapsed time, which has no meaning before
// start.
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
    // Without this, a click on Cancelar would wait until the composing code returned to the event
    // loop. The clock restarts afterwards, leaving out the time these events took.
    QApplication::processEvents();
    reloj_.restart();
}

// Hidden, not destroyed, so the next job can use it. TerminaDocumento gets here before delivering,
// so this modal dialog does not block the destination chooser.
void DialogoCancelacion::Termina() { hide(); }

void InstalaImpresionEnPantalla(QWidget* ventanaPrincipal)
{
    // The pointer becomes null when the main window deletes its child dialog, so the delete below
    // does not meet a dangling one. Calling again replaces the previous dialog.
    static QPointer<DialogoCancelacion> dialogo;
    delete dialogo.data();
    dialogo = new DialogoCancelacion(gImpresora, ventanaPrincipal);
    gImpresora.EstableceObservador(dialogo);
    gImpresora.EstableceDestino(std::make_shared<DestinoPantalla>());
}

}  // namespace provexa::impresion
