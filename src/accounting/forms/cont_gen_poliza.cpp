/*
 * Adds to the daily entry dialog a choice between the entries and the issues entry, a warehouse
 * filter and a visible progress line. The base class drives the run: its GenerarPoliza calls
 * ClaseCorrida, which builds a fresh descriptor from the radio buttons, the warehouse list and,
 * for issues, the check box and the dates. Each descriptor carries a callback to MuestraAvance, so
 * the window must outlive the run; the base refuses to close while one is going on.
 */
#include "accounting/forms/cont_gen_poliza.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_salidas.h"
#include "platform/dialogs/dialogos.h"
#include "core/basedatos.h"
#include "core/forms/teclado.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"

namespace provexa {

// The descriptor for warehouse 0 given to the base only supplies the window's name and captions.
// What gets posted is chosen later, in ClaseCorrida.
ContGenPoliza::ContGenPoliza(QWidget* padre) : ContPolizaDiaria(ClasePolizaEntradas(0), padre)
{
    const QString textos[] = {QStringLiteral("Poliza de Entrada"), QStringLiteral("Poliza de Salida")};
    auto* tipos = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optTipoPoliza[size_t(i)] = new QRadioButton(textos[i], this);
        optTipoPoliza[size_t(i)]->setObjectName(QStringLiteral("optTipoPoliza(%1)").arg(i));
        // setChecked does not emit clicked, so checking the first button below does not run
        // CambiaTipoPoliza; the check box is therefore hidden by hand.
        connect(optTipoPoliza[size_t(i)], &QRadioButton::clicked, this, &ContGenPoliza::CambiaTipoPoliza);
        tipos->addWidget(optTipoPoliza[size_t(i)]);
    }
    optTipoPoliza[0]->setChecked(true);
    chkDescomprometer = new QCheckBox(QStringLiteral("Descomprometer ordenes de compra"), this);
    chkDescomprometer->setObjectName(QStringLiteral("chkDescomprometer"));
    chkDescomprometer->setVisible(false);
    tipos->addWidget(chkDescomprometer);
    tipos->addStretch();

    cboAlmacen = new QComboBox(this);
    cboAlmacen->setObjectName(QStringLiteral("cboAlmacen"));
    cboAlmacen->installEventFilter(this);
    auto* etiqueta = new QLabel(QStringLiteral("Almacen"), this);
    etiqueta->setBuddy(cboAlmacen);

    // The progress line goes under the new rows.
    rejilla_->removeWidget(lblMensajeDes);
    // The base put the progress line in row 4, so it is taken out first and the new rows use 4 and
    // 5.
    rejilla_->addLayout(tipos, 4, 0, 1, 4);
    rejilla_->addWidget(etiqueta, 5, 0);
    rejilla_->addWidget(cboAlmacen, 5, 1, 1, 3);
    rejilla_->addWidget(lblMensajeDes, 6, 0, 1, 4);
    QFont letra = lblMensajeDes->font();
    letra.setBold(true);
    lblMensajeDes->setFont(letra);
    lblMensajeDes->setStyleSheet(QStringLiteral("color: red;"));
    // Tab order follows the rows: the choice and the warehouse after the date range.
    setTabOrder(txtFechaFin, optTipoPoliza[0]);
    setTabOrder(optTipoPoliza[0], optTipoPoliza[1]);
    setTabOrder(optTipoPoliza[1], chkDescomprometer);
    setTabOrder(chkDescomprometer, cboAlmacen);

    CargaAlmacenes();
    resize(600, sizeHint().height());
}

void ContGenPoliza::CargaAlmacenes()
{
    cboAlmacen->clear();
    cboAlmacen->addItem(textos_polizas::kTodosLosAlmacenes);
    // The reserved warehouse 0 would stand for all of them: the first entry already does.
    const RecordsetRef rs = LeeConReintento(
        gConexion, QStringLiteral("SELECT ALM_Clave, ALM_Nombre FROM INV_Almacen WHERE ALM_Clave <> 0 ORDER BY ALM_Clave"));
    for (; rs && !rs->EOF_(); rs->MoveNext())
        cboAlmacen->addItem(QStringLiteral("%1 - %2")
                                .arg(NuloALargo(rs->Campo(0)), 4, 10, QLatin1Char('0'))
                                .arg(NuloATexto(rs->Campo(1)).trimmed()));
    cboAlmacen->setCurrentIndex(0);
}

int ContGenPoliza::Almacen() const { return int(Val(cboAlmacen->currentText().left(4))); }

void ContGenPoliza::CambiaTipoPoliza()
{
    const bool entrada = optTipoPoliza[0]->isChecked();
    // Cleared as it is hidden, so that a tick the user no longer sees is not still there on coming
    // back to the issues entry.
    if (entrada) chkDescomprometer->setChecked(false);
    chkDescomprometer->setVisible(!entrada);
}

void ContGenPoliza::MuestraAvance(const QString& texto)
{
    lblMensajeDes->setCaption(texto);
    lblMensajeDes->setVisible(!texto.isEmpty());
    // The run holds the event loop, so a plain update would wait; repaint draws the text at once.
    lblMensajeDes->repaint();
    // Repaint only: the tools stay disabled while the run works.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::shared_ptr<const ClasePoliza> ContGenPoliza::ClaseCorrida()
{
    if (optTipoPoliza[0]->isChecked())
        return ClasePolizaEntradas(Almacen(), [this](const QString& texto) { MuestraAvance(texto); });
    return GenerarPolizaSalida();
}

std::shared_ptr<const ClasePoliza> ContGenPoliza::GenerarPolizaSalida()
{
    // GenerarPoliza has already made the date fields accept their typing, so these are the same
    // dates it reads for the run itself.
    const DatosCorridaPolizas d = Datos();
    return std::make_shared<PolizaDeSalidasRevisadas>(Almacen(), chkDescomprometer->isChecked(), d.inicio, d.fin,
                                                      [this](const QString& texto) { MuestraAvance(texto); });
}

bool ContGenPoliza::eventFilter(QObject* o, QEvent* e)
{
    // Enter and Esc in the warehouse list move the focus as Tab and Shift+Tab.
    if (o == cboAlmacen && e->type() == QEvent::KeyPress) {
        const int tecla = controles::CodigoTecla(static_cast<QKeyEvent*>(e)->key());
        int codigo = tecla;
        TeclaNavegacion(codigo);
        // TeclaNavegacion sets the code to 0 when it has used the key. The test on tecla keeps a
        // key that had code 0 from the start from being swallowed.
        if (tecla != 0 && codigo == 0) return true;
    }
    return ContPolizaDiaria::eventFilter(o, e);
}

}  // namespace provexa
