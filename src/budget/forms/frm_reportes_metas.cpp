/*
 * Provides one window for two printed reports on goals and activities; two small subclasses choose
 * between them through the avance flag. The shared constructor builds the boxes and pads a lone
 * cost centre to the width of its first level. Imprime collects the three lists into a
 * FiltroMetas, derives the kind of report from the flag and the check box, prints, and writes the
 * lists back into the boxes. imprimiendo_ blocks a second run while one is going on.
 */
#include "budget/forms/frm_reportes_metas.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

namespace provexa {

using controles::sButton;
using controles::sCheck;
using controles::sText;

// nombre becomes the object name, caption titles both the window and the report's messages, and
// banner goes to the skin. The window deletes itself on closing, so it must be created with new.
FormaReporteMetas::FormaReporteMetas(const QString& nombre, const QString& caption, const QString& banner, bool avance,
                                     QWidget* padre)
    : QWidget(padre), caption_(caption), avance_(avance)
{
    setObjectName(nombre);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(banner);
    raiz->addWidget(NewSkin1);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Centro de costos"), this), 0, 0);
    txtCentroCostos = new sText(this, QStringLiteral("txtCentroCostos"));
    g->addWidget(txtCentroCostos, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Metas"), this), 1, 0);
    txtMetas = new sText(this, QStringLiteral("txtMetas"));
    g->addWidget(txtMetas, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Actividades"), this), 2, 0);
    txtActividades = new sText(this, QStringLiteral("txtActividades"));
    g->addWidget(txtActividades, 2, 1);
    // Without avance the check box is never created and chkImportes stays null, so code that reads
    // it has to test avance_ first.
    if (avance) {
        chkImportes = new sCheck(QStringLiteral("Importes"), this, QStringLiteral("chkImportes"));
        g->addWidget(chkImportes, 3, 1);
    }
    raiz->addLayout(g);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnImprimir = new sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    botones->addWidget(btnImprimir);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);
    raiz->addStretch();
    connect(btnImprimir, &QPushButton::clicked, this, &FormaReporteMetas::Imprime);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);

    // Lets through digits, backspace (8), Enter (13), comma and dash, the characters of a list
    // such as 1,3,5-9; another key is set to 0.
    connect(txtCentroCostos, &sText::KeyPress, this, [](int* k) {
        if (!((*k >= '0' && *k <= '9') || *k == 8 || *k == 13 || *k == ',' || *k == '-')) *k = 0;
    });
    // A lone number shorter than the first cost-centre level takes its zeros ("1" -> "01").
    const auto rellena = [this] {
        // With no cost-centre levels loaded the width is 0 and nothing is padded. With a width of
        // 3, "7" becomes "007", while "1,3" and "5-9" are not numbers and stay as typed.
        const int ancho = gLongitudesCCosto.empty() ? 0 : gLongitudesCCosto.front();
        const QString t = txtCentroCostos->CurrentText();
        bool ok = false;
        const long n = t.trimmed().toLong(&ok);
        if (ok && n > 0 && t.size() < ancho) txtCentroCostos->setText(RellenaCeros(qlonglong(n), ancho));
    };
    // The padding hangs on both signals; a padded text already has the full width, so a second
    // pass leaves it unchanged.
    connect(txtCentroCostos, &sText::LostFocus, this, rellena);
    connect(txtCentroCostos, &sText::Modificado, this, rellena);
}

FormaReporteMetas::~FormaReporteMetas() { controles::MuestraAyuda(QString()); }

void FormaReporteMetas::Imprime()
{
    if (imprimiendo_) return;
    imprimiendo_ = true;
    btnImprimir->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The values fill FiltroMetas by position: cost centres, goals, activities. Reordering the
    // fields of that struct would mix up the lists without an error, as all three are texts.
    FiltroMetas f{txtCentroCostos->CurrentText(), txtMetas->CurrentText(), txtActividades->CurrentText()};
    // avance_ is tested before chkImportes because the check box is null in the plan report.
    const ReporteMetas reporte = !avance_                   ? ReporteMetas::Plan
                                 : chkImportes->isChecked() ? ReporteMetas::AvanceImportes
                                                            : ReporteMetas::AvanceTrimestres;
    {
        // The context lives just for the print call; f is used after it, so it is declared outside
        // the block.
        ContextoSesion ctx;
        ctx.AbreContable();
        ImprimirReporteMetas(ctx, reporte, f, caption_);
    }
    // The lists as the conditions read them.
    txtCentroCostos->setText(f.centros);
    txtMetas->setText(f.metas);
    txtActividades->setText(f.actividades);
    QApplication::restoreOverrideCursor();
    btnImprimir->setEnabled(true);
    imprimiendo_ = false;
}

// avance = false: the plan report, without the "Importes" check box.
frmMetasYActividadesReporte::frmMetasYActividadesReporte(QWidget* padre)
    : FormaReporteMetas(QStringLiteral("frmMetasYActividadesReporte"), QStringLiteral("Reporte de Metas y Actividades"),
                        QStringLiteral(" Metas y Actividades"), false, padre)
{
}

// avance = true: the check box exists and chooses between amounts and quarters.
frmMetasYActividadesAvanceRep::frmMetasYActividadesAvanceRep(QWidget* padre)
    : FormaReporteMetas(QStringLiteral("frmMetasYActividadesAvanceRep"),
                        QStringLiteral("Reporte de Avance de Actividades"), QStringLiteral("Avance de Actividades"), true,
                        padre)
{
}

}  // namespace provexa
