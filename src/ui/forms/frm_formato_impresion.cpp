/*
 * Lets the user pick a printer and a print layout and hands both back through two global strings,
 * gNombreImpresora and gFormatoImpresion. The first showing empties the strings and fills the
 * combo boxes; Aceptar writes them once its checks pass, and Cancelar empties them again.
 * EligeFormatoImpresion wraps the exchange: it sets the extension before exec, because the layouts
 * are listed with it during the showing, and it judges the outcome by the strings, not by the
 * dialog's return code.
 */
#include "ui/forms/frm_formato_impresion.h"

#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/programa/carpeta.h"
#include "ui/formatos_impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace provexa::ui {

FrmFormatoImpresion::FrmFormatoImpresion(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmFormatoImpresion"));
    setWindowTitle(QStringLiteral("Impresión"));
    setModal(true);
    auto* capa = new QGridLayout(this);

    Encabezado = new QLabel(this);
    Encabezado->setObjectName(QStringLiteral("Encabezado"));
    QFont f = Encabezado->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    Encabezado->setFont(f);
    Encabezado->setMinimumHeight(32);
    capa->addWidget(Encabezado, 0, 0, 1, 2);

    auto* lblImpresora = new QLabel(QStringLiteral("Impresora:"), this);
    lblImpresora->setObjectName(QStringLiteral("Label1"));
    capa->addWidget(lblImpresora, 1, 0, 1, 2);
    cmbImpresora = new QComboBox(this);
    cmbImpresora->setObjectName(QStringLiteral("cmbImpresora"));
    capa->addWidget(cmbImpresora, 2, 0, 1, 2);

    auto* lblFormato = new QLabel(QStringLiteral("Formato:"), this);
    lblFormato->setObjectName(QStringLiteral("Label2"));
    capa->addWidget(lblFormato, 3, 0, 1, 2);
    cmbFormato = new QComboBox(this);
    cmbFormato->setObjectName(QStringLiteral("cmbFormato"));
    cmbFormato->setEditable(true);  // a layout may be named by typing it
    capa->addWidget(cmbFormato, 4, 0, 1, 2);

    btnACEPTAR = new QPushButton(QStringLiteral("Aceptar"), this);
    btnACEPTAR->setObjectName(QStringLiteral("btnACEPTAR"));
    btnACEPTAR->setDefault(true);
    btnCANCELAR = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCANCELAR->setObjectName(QStringLiteral("btnCANCELAR"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnACEPTAR);
    botones->addWidget(btnCANCELAR);
    capa->addLayout(botones, 5, 0, 1, 2);
    connect(btnACEPTAR, &QPushButton::clicked, this, &FrmFormatoImpresion::Aceptar);
    connect(btnCANCELAR, &QPushButton::clicked, this, &FrmFormatoImpresion::Cancelar);
    resize(380, 200);
}

void FrmFormatoImpresion::setTitulo(const QString& titulo) { Encabezado->setText(titulo); }
QString FrmFormatoImpresion::Titulo() const { return Encabezado->text(); }

void FrmFormatoImpresion::LlenaImpresoras(QComboBox* combo)
{
    combo->clear();
    combo->addItems(impresion::DestinosDeImpresion());
    // The destination chosen last, else the first.
    const int ultimo = combo->findText(impresion::UltimoDestinoImpresion());
    // With no destinations the index is -1, so the current text is empty and Aceptar stops with
    // the message that there are no printers.
    combo->setCurrentIndex(ultimo >= 0 ? ultimo : combo->count() > 0 ? 0 : -1);
}

void FrmFormatoImpresion::LlenaComboFormatos(QComboBox* combo)
{
    combo->clear();
    // The extension is read at this moment; changing ExtensionConPunto later has no effect on the
    // list until it is filled again.
    const QStringList nombres = ListaFormatos(CarpetaPrograma(), ExtensionConPunto);
    combo->addItems(nombres);
    // The last name listed stays selected.
    combo->setCurrentIndex(combo->count() > 0 ? combo->count() - 1 : -1);
    // The box is editable and keeps a text of its own besides the list, so an empty list also
    // needs that text emptied.
    if (combo->count() == 0) combo->setEditText(QString());
}

void FrmFormatoImpresion::showEvent(QShowEvent* e)
{
    // A dialog can receive more than one show event; the guard keeps a later one from refilling
    // the lists and losing what the user chose.
    if (!cargada_) {
        cargada_ = true;
        CentraForma(this);
        // Emptied before the user can act, so closing the window by its frame leaves both empty,
        // which the caller reads as a cancellation.
        gNombreImpresora.clear();
        gFormatoImpresion.clear();
        LlenaImpresoras(cmbImpresora);
        LlenaComboFormatos(cmbFormato);
    }
    // The caller leaves the hourglass on while it prepares the printout.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QDialog::showEvent(e);
}

void FrmFormatoImpresion::Aceptar()
{
    const QString impresora = cmbImpresora->currentText();
    const QString formato = cmbFormato->currentText();
    // An empty name passes this test and is caught further down, where it gets its own message
    // instead of being called invalid.
    if (!formato.trimmed().isEmpty() && !NombreFormatoValido(formato)) {
        Mensaje(QStringLiteral("El nombre del formato no es válido: no puede contener \"/\", \"\\\" ni \"..\"."),
                Icono::Exclamacion, windowTitle());
        cmbFormato->setFocus();
        return;
    }
    // A printout needs the printer and the layout: without either the user learns why here,
    // instead of a printout that silently does nothing.
    if (impresora.trimmed().isEmpty()) {
        // The count tells the two cases apart: nothing to choose from, or a list in which nothing
        // is chosen.
        Mensaje(cmbImpresora->count() == 0 ? textos::kSinImpresoras : textos::kEligeImpresora, Icono::Exclamacion,
                windowTitle());
        cmbImpresora->setFocus();
        return;
    }
    if (formato.trimmed().isEmpty()) {
        Mensaje(cmbFormato->count() == 0 ? textos::kSinFormatos : textos::kEligeFormato, Icono::Exclamacion, windowTitle());
        cmbFormato->setFocus();
        return;
    }
    gNombreImpresora.clear();
    gFormatoImpresion.clear();
    {
        // Trimming serves the tests above only; the strings take the texts exactly as they stand
        // in the boxes.
        gNombreImpresora = impresora;
        gFormatoImpresion = formato;
    }
    // Told on acceptance only, so a cancelled dialog does not report its printer as the chosen
    // one.
    impresion::DestinoElegido(impresora);
    accept();
}

void FrmFormatoImpresion::Cancelar()
{
    gNombreImpresora.clear();
    gFormatoImpresion.clear();
    reject();
}

bool EligeFormatoImpresion(const QString& extensionConPunto, const QString& titulo, QWidget* padre)
{
    FrmFormatoImpresion forma(padre);
    forma.ExtensionConPunto = extensionConPunto;
    forma.setTitulo(titulo);
    forma.exec();
    return !gNombreImpresora.isEmpty() && !gFormatoImpresion.isEmpty();
}

}  // namespace provexa::ui
