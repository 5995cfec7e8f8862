/*
 * Collects level filters and a page layout, and has a budget report generated into a workbook. The
 * constructor creates the level boxes from the accounting masks, restores their remembered texts
 * and connects them to be padded and remembered again. GenerarReportePresupuestos checks the page
 * counts, fills a ReportePresupuestos and passes it to the free function of the same name, which
 * pumps events through a callback. ocupado_ blocks a second run meanwhile, and the caller gets the
 * path of the saved file or an empty string.
 */
#include "budget/forms/frm_reporte_presupuestos.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/reporte_presupuestos.h"
#include "core/parametros.h"
#include "core/recuerda_captura.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"

namespace provexa {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// Also the form name under which the level texts are remembered, so changing it would lose sight
// of those already stored.
const QString kForma = QStringLiteral("frmReportePresupuestos");
const QString kCaption = QStringLiteral("Reporte de Presupuestos");

// A text shorter than its level that begins with a number above 0 becomes that number padded
// with zeros ("7" -> "007", "1,3" -> "0001").
void Rellena(sText* caja, int ancho)
{
    const QString t = caja->CurrentText().trimmed();
    // Text as long as the level is kept as typed: at width 3, "1,3" and "5-9" stay unchanged.
    if (t.size() >= ancho) return;
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    // A blank box or a text such as ",3" has no leading digits and converts to 0, as does a number
    // too big for long; the box is then left alone.
    const long n = t.left(i).toLong();
    if (n > 0) caja->setText(RellenaCeros(qlonglong(n), ancho));
}

// Here the number goes in front: level 0 with "NivCta" gives "00NivCta". Reading and saving both
// use this function, so a stored text is found again.
QString Clave(int i, const QString& sufijo) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + sufijo; }

}  // namespace

frmReportePresupuestos::frmReportePresupuestos(QWidget* padre) : QWidget(padre)
{
    setObjectName(kForma);
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    Encabezado1 = new controles::NewSkin(this, QStringLiteral("Encabezado1"));
    Encabezado1->setCaption(QStringLiteral("Presupuestos"));
    raiz->addWidget(Encabezado1);
    auto* filtros = new QHBoxLayout;
    auto* frame2 = new QGroupBox(QStringLiteral("CUENTAS"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    (new QVBoxLayout(frame2))->addWidget(AreaCajasNivelesConEtiquetas(frame2, sText2, lblCuenta, QStringLiteral("sText2"),
                                                   QStringLiteral("lblCuenta")));
    filtros->addWidget(frame2);
    auto* frame3 = new QGroupBox(QStringLiteral("CENTRO DE COSTO"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    (new QVBoxLayout(frame3))->addWidget(AreaCajasNivelesConEtiquetas(frame3, CentroCosto, lblCCosto, QStringLiteral("CentroCosto"),
                                                   QStringLiteral("lblCCosto")));
    filtros->addWidget(frame3);
    raiz->addLayout(filtros);
    auto* pagina = new QGridLayout;
    pagina->addWidget(new QLabel(QStringLiteral("Configuración de impresión:"), this), 0, 0);
    pagina->addWidget(new QLabel(QStringLiteral("Hojas"), this), 0, 1);
    pagina->addWidget(new QLabel(QStringLiteral("Alto"), this), 0, 2);
    txtAlto = new sText(this, QStringLiteral("txtAlto"), sText::Numero);
    // Starts at one page high by three wide; both values are checked again when the report is
    // generated.
    txtAlto->setText(1);
    pagina->addWidget(txtAlto, 0, 3);
    pagina->addWidget(new QLabel(QStringLiteral("Ancho"), this), 0, 4);
    txtAncho = new sText(this, QStringLiteral("txtAncho"), sText::Numero);
    txtAncho->setText(3);
    pagina->addWidget(txtAncho, 0, 5);
    raiz->addLayout(pagina);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnImprimir = new sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    botones->addWidget(btnImprimir);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);
    // The lambda drops the returned path, which is of use only to code that calls the method
    // directly.
    connect(btnImprimir, &QPushButton::clicked, this, [this] { GenerarReportePresupuestos(); });
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    ContextoSesion ctx;
    ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    // Without an account mask there are no levels to filter by, so printing is disabled and the
    // boxes are left unconnected.
    if (mascara.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"));
        btnImprimir->setEnabled(false);
        return;
    }
    int tab = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCCosto, mascara.trimmed(), sText2, &lblCuenta, tab, siguiente);
    const QString mascaraCC = LeeMascaraContable(ctx.contable, kTipoCCosto);
    // No cost-centre structure: the box and label already in place are hidden. first() needs a
    // list that is not empty, so the area built above must have supplied them.
    if (mascaraCC.isEmpty()) {
        CentroCosto.first()->setVisible(false);
        lblCCosto.first()->setVisible(false);
    } else {
        // The cost-centre boxes continue from the position the account boxes left in siguiente.
        tab = siguiente;
        CreaCajasNiveles(kTipoCCosto, mascaraCC, CentroCosto, &lblCCosto, tab, siguiente);
    }
    // Done after the boxes have been created, so that the loop reaches all of them.
    if (Parametros().EMP_PttosValidarSoloCuenta)
        for (sText* c : CentroCosto) c->setEnabled(false);
    // ctx can be captured by reference because prepara runs only inside this constructor; the
    // handlers it connects outlive it and do not use ctx.
    const auto prepara = [this, &ctx](const QList<sText*>& cajas, int tipo, const QString& sufijo) {
        for (int i = 0; i < cajas.size(); ++i) {
            sText* c = cajas[i];
            // The text is set before the signals are connected, so restoring it does not trigger
            // the handler that saves it.
            c->setText(gRecordarUltimaCaptura
                           ? RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kForma, Clave(i, sufijo),
                                                   modo_recuerda::kLee)
                           : QString());
            connect(c, &sText::KeyPress, this, [](int* k) {
                // Lets through digits, comma and hyphen for lists and ranges, plus Backspace (8)
                // and Enter (13); other codes become 0. Unlike the padding, this does not depend
                // on the level.
                if (!((*k >= '0' && *k <= '9') || *k == 8 || *k == 13 || *k == ',' || *k == '-')) *k = 0;
            });
            connect(c, &sText::LostFocus, this, [c, tipo, i] { Rellena(c, AnchoNivel(tipo, i)); });
            connect(c, &sText::Modificado, this, [c, tipo, i, sufijo] {
                Rellena(c, AnchoNivel(tipo, i));
                // Opens its own session because the constructor's has ended by then.
                ContextoSesion ctxCaptura;
                RecuerdaUltimaCaptura(ctxCaptura.empresa, ctxCaptura.usuario, kForma, Clave(i, sufijo),
                                      modo_recuerda::kGuarda, c->CurrentText());
            });
        }
    };
    prepara(sText2, kTipoCuenta, QStringLiteral("NivCta"));
    prepara(CentroCosto, kTipoCCosto, QStringLiteral("NivCCto"));
}

frmReportePresupuestos::~frmReportePresupuestos() { controles::MuestraAyuda(QString()); }

// Returns the path of the saved workbook, or an empty string when busy, when the page counts are
// invalid or when the report does not end as Guardado.
QString frmReportePresupuestos::GenerarReportePresupuestos()
{
    // The report pumps events while it works, so another click on the button can get here before
    // it finishes.
    if (ocupado_) return {};
    bool okAncho = false, okAlto = false;
    const int ancho = txtAncho->CurrentText().trimmed().toInt(&okAncho);
    const int alto = txtAlto->CurrentText().trimmed().toInt(&okAlto);
    // Both counts must be whole numbers from 1 up: a blank, "0" or "1.5" is rejected. The check
    // comes before ocupado_ is set, so returning here leaves the form ready.
    if (!okAncho || !okAlto || ancho < 1 || alto < 1) {
        Mensaje(QStringLiteral("Error: El número de hojas no es válido"), Icono::Critico, kCaption);
        return {};
    }
    ocupado_ = true;
    ReportePresupuestos r;
    // One entry per level box, blanks included, which keeps each text at the position of its
    // level.
    for (sText* c : sText2) r.nivelesCuenta << c->CurrentText();
    for (sText* c : CentroCosto) r.nivelesCCosto << c->CurrentText();
    r.paginasAncho = ancho;
    r.paginasAlto = alto;
    r.carpeta = CarpetaPrograma();
    LibroExcel libro;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ContextoSesion ctx;
    ctx.AbreContable();
    // The qualifier picks the free function over this method of the same name. The callback keeps
    // the window responding during the run.
    const FinReportePresupuestos fin =
        provexa::GenerarReportePresupuestos(ctx, r, libro, [] { QApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    // The cursor and the flag are restored before the result is examined, so a report that was not
    // saved also leaves the form usable.
    ocupado_ = false;
    if (fin != FinReportePresupuestos::Guardado) return {};
    // r.archivo is not set in this method; it is read only after the generator has reported the
    // workbook as saved. The desktop opens it with its associated program.
    if (abreLibro) QDesktopServices::openUrl(QUrl::fromLocalFile(r.archivo));
    return r.archivo;
}

}  // namespace provexa
