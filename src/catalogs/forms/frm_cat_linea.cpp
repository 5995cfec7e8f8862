/*
 * Prints the tree of lines, up to four levels deep, with a key list per level. The constructor
 * builds a row for every level and then hides those not in use. Boxes on the lower levels decide
 * what is included, and CasillaCambiada keeps them an unbroken run from the top. ImprimirClick
 * gathers lists, boxes and order into a filter, prints, and shows the lists the printout returns.
 */
#include "catalogs/forms/frm_cat_linea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/forms/partes_impresion.h"
#include "catalogs/impresion_lineas.h"
#include "core/forms/teclado.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::catalogos {

using controles::sCheck;
using controles::sLabel;
using controles::sText;
using ui::Campo;
using ui::Etiqueta;

namespace {

const QString kTitulo = QStringLiteral("Catálogo de LINEAS");
const QString kAyudaOpcion = QStringLiteral("background-color: rgb(0, 255, 0);");

}  // namespace

FrmCatLinea::FrmCatLinea(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCatLinea"));
    setWindowTitle(kTitulo);

    auto* capa = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    capa->addLayout(rejilla);
    ConstruyeNiveles(rejilla);

    Label5 = Etiqueta(this, QStringLiteral("Label5"),
                      QStringLiteral("Escriba los rangos separados por guión       o los  intervalos separados por coma.     "
                                     "Ejemplo 1,3,5-12,14,20-23"));
    Label5->setWordWrap(true);
    capa->addWidget(Label5);
    Frame1 = MarcoOrden(this, QStringLiteral("Orden: "), Option1_1, Option1_2);
    capa->addWidget(Frame1);
    capa->addLayout(FilaImprimirSalir(this, Imprimir, Salir));
    connect(Imprimir, &QPushButton::clicked, this, &FrmCatLinea::ImprimirClick);
    connect(Salir, &QPushButton::clicked, this, &FrmCatLinea::SalirClick);

    // Has to follow ConstruyeNiveles, which creates the labels, fields and boxes that this call
    // dereferences.
    MuestraNivelesEnUso();
    resize(560, 300);
}

// A row per level: its caption, its key-list field and, below the line, the box that includes it.
void FrmCatLinea::ConstruyeNiveles(QGridLayout* rejilla)
{
    lblCasilla = Etiqueta(this, QStringLiteral("lblCasilla"), QStringLiteral("Marque la casilla si desea incluir...."));
    lblCasilla->setVisible(false);
    rejilla->addWidget(lblCasilla, 0, 2);

    // The level names are read from globals here, so a later change shows only in windows opened
    // afterwards.
    const QString nombres[4] = {gNomLinea, gNomSLinea, gNomSSLinea, gNomSSSLinea};
    // Addresses of the members, so that the loop can create each control and store it in its own
    // member. The arrays share one index, with 0 for the line level.
    sText** campos[4] = {&RtxtLIN, &RtxtSLI, &RtxtSSL, &RtxtSSS};
    sLabel** etiquetas[4] = {&lblLIN, &lblSLI, &lblSSL, &LblSSS};
    // The line level has no box, as it is always included; hence the null at index 0, which the
    // loops must skip.
    sCheck** casillas[4] = {nullptr, &chkSLI, &chkSSL, &chkSSS};
    const char* nombresCampo[4] = {"RtxtLIN", "RtxtSLI", "RtxtSSL", "RtxtSSS"};
    const char* nombresEtiqueta[4] = {"lblLIN", "lblSLI", "lblSSL", "LblSSS"};
    const char* nombresCasilla[4] = {nullptr, "chkSLI", "chkSSL", "chkSSS"};
    for (int n = 0; n < 4; ++n) {
        auto* etiqueta = Etiqueta(this, QString::fromLatin1(nombresEtiqueta[n]), nombres[n] + QLatin1Char(':'));
        *etiquetas[n] = etiqueta;
        const QString nombre = nombres[n].trimmed();
        // Entering a list field tells what to type there; leaving it clears the line.
        auto* campo = Campo(this, QString::fromLatin1(nombresCampo[n]), sText::Texto,
                            QStringLiteral("Especifique la clave de ") + nombre + QStringLiteral(" o el rango de ") +
                                nombre + QStringLiteral(" que desee imprimir."));
        *campos[n] = campo;
        rejilla->addWidget(etiqueta, n + 1, 0);
        rejilla->addWidget(campo, n + 1, 1);
        if (n > 0) {
            auto* casilla = new sCheck(QString(), this, QString::fromLatin1(nombresCasilla[n]));
            *casillas[n] = casilla;
            rejilla->addWidget(casilla, n + 1, 2);
            // Lower lists start disabled to match their unticked boxes; CasillaCambiada enables
            // them.
            campo->setEnabled(false);
            connect(casilla, &QCheckBox::toggled, this, [this, n] { CasillaCambiada(n); });
        }
    }
}

// The levels in use: the line field always, lower levels down to the last in use.
void FrmCatLinea::MuestraNivelesEnUso()
{
    sLabel* etiquetas[4] = {lblLIN, lblSLI, lblSSL, LblSSS};
    sText* campos[4] = {RtxtLIN, RtxtSLI, RtxtSSL, RtxtSSS};
    sCheck* casillas[4] = {nullptr, chkSLI, chkSSL, chkSSS};
    // The line row stays even if NivelesEnUso() gives 0. With 3 levels in use, rows 1 and 2 are
    // shown, row 3 is hidden, and the caption over the boxes appears because 3 > 1.
    const int niveles = std::max(1, NivelesEnUso());
    for (int n = 1; n < 4; ++n) {
        etiquetas[n]->setVisible(n < niveles);
        campos[n]->setVisible(n < niveles);
        casillas[n]->setVisible(n < niveles);
    }
    lblCasilla->setVisible(niveles > 1);
}

void FrmCatLinea::CasillaCambiada(int nivel)
{
    // setChecked below emits toggled and so calls this method again; the flag makes those nested
    // calls return at once.
    if (cambiandoCasillas_) return;
    cambiandoCasillas_ = true;
    sCheck* casillas[4] = {nullptr, chkSLI, chkSSL, chkSSS};
    sText* campos[4] = {RtxtLIN, RtxtSLI, RtxtSSL, RtxtSSS};
    if (casillas[nivel]->isChecked()) {
        // A lower level brings the levels above it.
        for (int n = 1; n <= nivel; ++n) {
            casillas[n]->setChecked(true);
            campos[n]->setEnabled(true);
        }
    } else {
        // Clearing a level clears those below it: with 1, 2 and 3 ticked, unticking 2 also clears
        // 3 and keeps 1. Text typed in a field stays there when the field is disabled.
        for (int n = nivel; n < 4; ++n) {
            casillas[n]->setChecked(false);
            campos[n]->setEnabled(false);
        }
    }
    cambiandoCasillas_ = false;
}

void FrmCatLinea::ImprimirClick()
{
    FiltroArbolLineas f;
    f.listas = {RtxtLIN->TextoSinFormato(), RtxtSLI->TextoSinFormato(), RtxtSSL->TextoSinFormato(),
                RtxtSSS->TextoSinFormato()};
    // The lists above are taken from disabled fields too, so these flags are what tells the
    // printout which levels count. The first is fixed at true for the line level.
    f.incluye = {true, chkSLI->isChecked(), chkSSL->isChecked(), chkSSS->isChecked()};
    f.alfabetico = Option1_2->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoArbolLineas r = ImprimeArbolLineas(gConexion, f, windowTitle());
    RestauraPuntero();
    sText* campos[4] = {RtxtLIN, RtxtSLI, RtxtSSL, RtxtSSS};
    // Every field is rewritten with the list returned for its level, disabled ones included, so
    // r.listas needs four entries.
    for (int n = 0; n < 4; ++n) campos[n]->setText(r.listas[size_t(n)]);
}

void FrmCatLinea::SalirClick()
{
    controles::MuestraAyuda(QString());
    close();
}

bool FrmCatLinea::eventFilter(QObject* o, QEvent* e)
{
    auto* opcion = qobject_cast<QRadioButton*>(o);
    if (opcion && (opcion == Option1_1 || opcion == Option1_2)) {
        if (e->type() == QEvent::FocusIn) opcion->setStyleSheet(kAyudaOpcion);
        else if (e->type() == QEvent::FocusOut) opcion->setStyleSheet(ui::EstiloSinFoco());
        else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            int codigo = k == Qt::Key_Return || k == Qt::Key_Enter ? controles::kTeclaEnter
                         : k == Qt::Key_Escape                      ? controles::kTeclaEsc
                                                                    : 0;
            if (codigo != 0) {
                // TeclaNavegacion can change codigo: 0 afterwards means the key was used, and the
                // event stops here; any other value leaves Return or Escape to the usual handling.
                TeclaNavegacion(codigo);
                if (codigo == 0) return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmCatLinea::closeEvent(QCloseEvent* e)
{
    // SalirClick gets here through close(), but closing from the window frame does not pass
    // through SalirClick, so the help line has to be cleared here too.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::catalogos
