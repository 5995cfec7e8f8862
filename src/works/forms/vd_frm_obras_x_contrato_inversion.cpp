#include "works/forms/vd_frm_obras_x_contrato_inversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/reloj_arena.h"
#include "works/forms/filtro_cuenta_ccosto_obras.h"

namespace provexa::obras {

using controles::sText;

VDfrmObrasXContratoLibroInversion::VDfrmObrasXContratoLibroInversion(LibroInversion libro, const QString& nombre,
                                                                     const QString& titulo, QWidget* padre)
    : QWidget(padre), carpeta(CarpetaPrograma()), libro_(libro), con_(gConexion)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    Encabezado1 = new controles::NewSkin(this, QStringLiteral("Encabezado1"));
    Encabezado1->setCaption(titulo);
    raiz->addWidget(Encabezado1);
    auto* arriba = new QGridLayout;
    auto* fecha = new controles::sLabel(this);
    fecha->setCaption(QStringLiteral("Fecha del Reporte:"));
    TxtFechaReporte = new sText(this, QStringLiteral("TxtFechaReporte"), sText::Fecha);
    TxtFechaReporte->setMaximumWidth(130);
    TxtFechaReporte->setText(QDate::currentDate());
    CheckSupervision = new QCheckBox(QStringLiteral("Solo Supervisión"), this);
    CheckSupervision->setObjectName(QStringLiteral("CheckSupervision"));
    arriba->addWidget(fecha, 0, 0);
    arriba->addWidget(TxtFechaReporte, 0, 1);
    arriba->addWidget(CheckSupervision, 0, 2);
    arriba->setColumnStretch(3, 1);
    raiz->addLayout(arriba);
    filtro = new FiltroCuentaCCosto(false, this);
    raiz->addWidget(filtro);
    auto* g = new QGridLayout;
    campos.Crea(this, g, 0);
    g->setColumnStretch(1, 1);
    raiz->addLayout(g);
    btnIMPRIMIR = BotonImprimirObras(this, raiz);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &VDfrmObrasXContratoLibroInversion::Imprime);
    filtro->txtCuenta[0]->setFocus();
}

void VDfrmObrasXContratoLibroInversion::Limpia()
{
    filtro->Limpia();
    campos.TxtContrato->clear();
    campos.TxtContrato->setMaxLength(30);
}

void VDfrmObrasXContratoLibroInversion::Imprime()
{
    // One build at a time.
    btnIMPRIMIR->setEnabled(false);
    ReporteInversion r;
    r.libro = libro_;
    filtro->LlenaFiltro(r.filtro);
    campos.Llena(r.filtro);
    r.soloSupervision = CheckSupervision->isChecked();
    // An empty report date reads as today.
    if (!TxtFechaReporte->TextoSinFormato().trimmed().isEmpty()) {
        const QDate d = TxtFechaReporte->Text().toDate();
        if (d.year() >= 1900) r.fechaReporte = d;
    }
    r.carpeta = carpeta;
    r.alContrato = [this](const NombresContratoInversion& n) {
        filtro->lblCuenta->setText(n.cuenta);
        filtro->lblResidencia->setText(n.residencia);
        filtro->lblPrograma->setText(n.programa);
    };
    LibroExcel libro;
    FinReporteInversion fin;
    {
        ui::RelojDeArena reloj;
        fin = GeneraReporteInversion(*con_, r, libro, [] { QApplication::processEvents(); });
    }
    btnIMPRIMIR->setEnabled(true);
    if (fin == FinReporteInversion::Guardado) ultimoArchivo = r.archivo;
    if (TerminaLibroObras(this, fin, r.error, r.archivo, abreLibro, con_)) Limpia();
}

VDfrmObrasXContratoInversion::VDfrmObrasXContratoInversion(QWidget* padre)
    : VDfrmObrasXContratoLibroInversion(LibroInversion::Inversion, QStringLiteral("VDfrmObrasXContratoInversion"),
                                        textos_reporte_inversion::kTituloInversion, padre)
{
}

VDfrmObrasXContratoPttoAutorizado::VDfrmObrasXContratoPttoAutorizado(QWidget* padre)
    : VDfrmObrasXContratoLibroInversion(LibroInversion::PresupuestoAutorizado,
                                        QStringLiteral("VDfrmObrasXContratoPttoAutorizado"),
                                        textos_reporte_inversion::kTituloPresupuesto, padre)
{
}

}  // namespace provexa::obras
