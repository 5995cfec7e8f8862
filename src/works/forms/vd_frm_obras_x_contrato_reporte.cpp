#include "works/forms/vd_frm_obras_x_contrato_reporte.h"

#include <QApplication>
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/reloj_arena.h"
#include "works/forms/campos_filtro_obras.h"
#include "works/forms/filtro_cuenta_ccosto_obras.h"

namespace provexa::obras {


VDfrmObrasXContratoReporte::VDfrmObrasXContratoReporte(QWidget* padre)
    : QWidget(padre), carpeta(CarpetaPrograma()), con_(gConexion)
{
    setObjectName(QStringLiteral("VDfrmObrasXContratoReporte"));
    setWindowTitle(textos_reporte_obras::kTitulo);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    Encabezado1 = new controles::NewSkin(this, QStringLiteral("Encabezado1"));
    Encabezado1->setCaption(textos_reporte_obras::kTitulo);
    raiz->addWidget(Encabezado1);
    filtro = new FiltroCuentaCCosto(true, this);
    raiz->addWidget(filtro);

    auto* g = new QGridLayout;
    campos_.Crea(this, g, 0);
    TxtContrato = campos_.TxtContrato;
    TxtContratista = campos_.TxtContratista;
    TxtOficioAutorizacion = campos_.TxtOficioAutorizacion;
    TxtNumeroObra = campos_.TxtNumeroObra;
    TxtFondo = campos_.TxtFondo;
    TxtTipoInversion = campos_.TxtTipoInversion;
    g->setColumnStretch(1, 1);
    raiz->addLayout(g);
    btnIMPRIMIR = BotonImprimirObras(this, raiz);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &VDfrmObrasXContratoReporte::Imprime);
    filtro->txtCuenta[0]->setFocus();
}

void VDfrmObrasXContratoReporte::Limpia()
{
    filtro->Limpia();
    TxtContrato->clear();
    TxtContrato->setMaxLength(30);
}

void VDfrmObrasXContratoReporte::Imprime()
{
    // One build at a time.
    btnIMPRIMIR->setEnabled(false);
    ReporteObrasContrato r;
    filtro->LlenaFiltro(r.filtro);
    campos_.Llena(r.filtro);
    r.carpeta = carpeta;
    r.nombreCCosto = nombreCCosto;
    LibroExcel libro;
    FinReporteObras fin;
    {
        ui::RelojDeArena reloj;
        fin = GeneraReporteObrasContrato(*con_, r, libro, [] { QApplication::processEvents(); });
    }
    btnIMPRIMIR->setEnabled(true);
    if (fin == FinReporteObras::Guardado) ultimoArchivo = r.archivo;
    if (fin == FinReporteObras::Guardado && r.excedido)
        Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, windowTitle());
    if (TerminaLibroObras(this, fin, r.error, r.archivo, abreLibro, con_)) Limpia();
}

}  // namespace provexa::obras
