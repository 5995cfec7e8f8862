/*
 * Builds the window that chooses which personnel to print and hands that choice to
 * ImprimePersonalActivos. The constructor creates the fields and wires them: the direction drives
 * the department look-up, and a ticked "without" box empties and locks its field. The window keeps
 * no separate copy of the choices, so Imprime reads the widgets at the moment of the click. Escape
 * asks before closing, while the exit button closes directly.
 */
#include "assets/forms/frm_activo_personal_imp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/impresion_personal_activos.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

frmActivo_PersonalImp::frmActivo_PersonalImp(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmActivo_PersonalImp"));
    setWindowTitle(QStringLiteral("Reporte de  Personal"));
    // Closing destroys the window, so it has to live on the heap, and a pointer kept to it is dead
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 1040);
    auto* raiz = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Datos Personal"), this);
    auto* capa = new QGridLayout(marco);
    // A catalogue key with its name beside it, in one row of the frame.
    auto campo = [&](const QString& nombre, const QString& catalogo, const QString& etiqueta, const QString& ayuda,
                     int fila) {
        // The label's name comes from the field's: mid(3) drops "txt", so txtDireccion gets
        // lblDireccion. A name passed here must start with a three-letter prefix.
        auto* t = ui::CampoCatalogo(this, nombre, catalogo, QStringLiteral("lbl") + nombre.mid(3), ayuda);
        t->setMinimumWidth(80);
        t->Label()->setMinimumWidth(260);
        capa->addWidget(ui::Rotulo(marco, etiqueta), fila, 0);
        capa->addWidget(t, fila, 1);
        capa->addWidget(t->Label(), fila, 2);
        return t;
    };
    txtDireccion = campo(QStringLiteral("txtDireccion"), QStringLiteral("GEN_DirecDepa"), QStringLiteral("Dirección"),
                         QStringLiteral("Clave de la dirección de área"), 0);
    // Rows with department 0 stand for the direction itself, so this look-up lists no departments.
    txtDireccion->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    txtDepartamento = campo(QStringLiteral("txtDepartamento"), QStringLiteral("DEPARTAMENTO"), QStringLiteral("Depto."),
                            QStringLiteral("Clave del departamento"), 1);
    chkSinDireccion = new controles::sCheck(QStringLiteral("Sin dirección"), marco, QStringLiteral("chkSinDireccion"));
    chkSinDepartamento =
        new controles::sCheck(QStringLiteral("Sin departamento"), marco, QStringLiteral("chkSinDepartamento"));
    capa->addWidget(chkSinDireccion, 2, 1);
    capa->addWidget(chkSinDepartamento, 2, 2);
    raiz->addWidget(marco);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    cmdImprimir->setToolTip(QStringLiteral("Imprime el Catálogo de Personal"));
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setToolTip(QStringLiteral("Salir de Mantenimiento de Personal"));
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdSalir);
    raiz->addLayout(botones);

    // Ticking a box clears and disables its field, which keeps a key from being printed together
    // with its "without" flag. Unticking only enables the field again; the earlier key does not
    // come back.
    auto casilla = [](QCheckBox* c, controles::sText* t) {
        QObject::connect(c, &QCheckBox::toggled, t, [t](bool m) {
            if (m) t->clear();
            t->setEnabled(!m);
        });
    };
    casilla(chkSinDireccion, txtDireccion);
    casilla(chkSinDepartamento, txtDepartamento);
    // The department look-up follows the direction; keys go in as numbers.
    auto restringe = [this](bool limpia) {
        const double dire = Val(txtDireccion->text());
        if (dire == 0) {
            // With no direction the condition asks for a negative key, which the departments
            // listed below, with keys above 0, cannot meet.
            txtDepartamento->setCatRestriccion(QStringLiteral("DYD_ClaveDepa < 0"));
            return;
        }
        // The old department belongs to the previous direction, so a change of direction drops it.
        // On focus limpia is false and the typed key stays while the condition is rebuilt:
        // direction 5 gives DYD_ClaveDire = 5 AND DYD_ClaveDepa > 0.
        if (limpia) txtDepartamento->clear();
        txtDepartamento->setCatRestriccion(
            QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa > 0 ").arg(qlonglong(dire)));
    };
    connect(txtDireccion, &controles::sText::Modificado, this, [restringe] { restringe(true); });
    connect(txtDepartamento, &controles::sText::GotFocus, this, [restringe] { restringe(false); });
    for (controles::sText* t : {txtDireccion, txtDepartamento})
        connect(t, &controles::sText::KeyDown, this, [t](int* tecla, int) {
            if (*tecla == 13 && t->Label()) t->Label()->clear();
        });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    CentraForma(this);
}

// Passes both flags and both keys, the keys as plain text, with the window title as the last
// argument. Without a connection it returns silently.
void frmActivo_PersonalImp::Imprime()
{
    if (!gConexion) return;
    ImprimePersonalActivos(*gConexion,
                           {chkSinDireccion->isChecked(), chkSinDepartamento->isChecked(), txtDireccion->text(),
                            txtDepartamento->text()},
                           windowTitle());
}

void frmActivo_PersonalImp::keyPressEvent(QKeyEvent* e)
{
    // Escape ends here whichever answer is given and is not passed on to QWidget; other keys are.
    if (e->key() == Qt::Key_Escape) {
        if (Mensaje(QStringLiteral("¿Deseas Salir de Mantenimiento de personal?  "), Icono::Informacion,
                    QStringLiteral("CONFIRMAR SALIDA"), Botones::AceptarCancelar) == Respuesta::Aceptar)
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmActivo_PersonalImp::closeEvent(QCloseEvent* e)
{
    // Empties the help text so that the hint of the last field does not outlive the window.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::activos
