/*
 * Keeps one sub-directorate row under a directorate. Leaving the first key runs BuscaDireccion,
 * which names the directorate and narrows the second key's catalogue; leaving the second runs
 * BuscaSubDireccion, which fills in a stored row or shows MensajeALTA for a new key. Graba gathers
 * the fields, direccionEncontrada_, modificado_ and the label's visibility into one
 * SubDireccionCaptura for GrabaSubDireccion, and Borra deletes after a question. The counter
 * silencio_ ties these together: the look-ups on LostFocus run only while it is zero, and code
 * that fills fields or opens a message holds a Silencio on it.
 */
#include "catalogs/forms/mant_sub_direc_depa.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "catalogs/direcciones.h"
#include "core/forms/formas.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sButton;
using controles::sText;

using ui::Silencio;

namespace {


}  // namespace

MantSubDirecDepa::MantSubDirecDepa(QWidget* padre) : QWidget(padre), con_(gConexion)
{
    setObjectName(QStringLiteral("MantSubDirecDepa"));
    setWindowTitle(textos_direcciones::kTituloSubDirecciones);
    // Closing the window also deletes it, so a pointer kept by whoever opened it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos_direcciones::kTituloSubDirecciones);
    raiz->addWidget(NewSkin1);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Dirección"), this), 0, 0);
    ClaveDire = new sText(this, QStringLiteral("ClaveDire"), sText::Catalogo);
    ClaveDire->setCatalogo(QStringLiteral("GEN_DirecDepa"));
    ClaveDire->setAdoCampo(QStringLiteral("DYD_ClaveDire"));
    ClaveDire->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    ClaveDire->setEditCatalogoNuevos(true);
    // Four digits allow 0 to 9999; the look-ups turn 0 away themselves with their test for a key
    // below 1.
    ClaveDire->setMaxLength(4);
    ClaveDire->setSoloDigitos();
    ClaveDire->setMaximumWidth(70);
    ClaveDire->setHelp(QStringLiteral("Clave de la Dirección de Area, de 1 a 9999."));
    g->addWidget(ClaveDire, 0, 1);
    NombreDire = new sText(this, QStringLiteral("NombreDire"));
    // Not for typing: the name is filled in by BuscaDireccion from the key.
    NombreDire->setEnabled(false);
    g->addWidget(NombreDire, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Clave"), this), 1, 0);
    ClaveSubDire = new sText(this, QStringLiteral("ClaveSubDire"), sText::Catalogo);
    // The condition that ties this catalogue to one directorate is not set here; BuscaDireccion
    // sets it once the directorate is found.
    ClaveSubDire->setCatalogo(QStringLiteral("GEN_SubDirecDepa"));
    ClaveSubDire->setAdoCampo(QStringLiteral("SDD_ClaveSubDire"));
    ClaveSubDire->setEditCatalogoNuevos(true);
    ClaveSubDire->setMaxLength(4);
    ClaveSubDire->setSoloDigitos();
    ClaveSubDire->setMaximumWidth(70);
    ClaveSubDire->setHelp(QStringLiteral("Clave de la SubDirección de Area, de 1 a 9999."));
    g->addWidget(ClaveSubDire, 1, 1);
    MensajeALTA = new controles::sLabel(this, QStringLiteral("MensajeALTA"));
    MensajeALTA->setCaption(QStringLiteral("* ALTA *"));
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // The label is state as well as a notice: BuscaSubDireccion shows it for a key with no row,
    // and Graba reads its visibility to mark the row as new.
    MensajeALTA->setVisible(false);
    g->addWidget(MensajeALTA, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), this), 2, 0);
    NombreSubDire = new sText(this, QStringLiteral("NombreSubDire"));
    NombreSubDire->setMaxLength(40);
    g->addWidget(NombreSubDire, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Titular"), this), 3, 0);
    TitularDire = new sText(this, QStringLiteral("TitularDire"));
    TitularDire->setMaxLength(60);
    TitularDire->setHelp(QStringLiteral("Nombre del Director de Area, hasta 60 caracteres."));
    g->addWidget(TitularDire, 3, 1, 1, 2);
    g->setColumnStretch(2, 1);
    raiz->addLayout(g);

    auto* botones = new QHBoxLayout;
    btnGuardar = new sButton(QStringLiteral("&Guardar"), this, QStringLiteral("btnGuardar"));
    btnCambio = new sButton(QStringLiteral("Ca&mbiar"), this, QStringLiteral("btnCambio"));
    btnBaja = new sButton(QStringLiteral("&Borrar"), this, QStringLiteral("btnBaja"));
    sButton5 = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("sButton5"));
    btnCerrar = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnCerrar"));
    for (sButton* b : {btnGuardar, btnCambio, btnBaja, sButton5, btnCerrar}) botones->addWidget(b);
    raiz->addLayout(botones);
    raiz->addStretch();

    // The test keeps a look-up from starting while another method fills the fields or has a
    // message open, when the focus can leave the key without the user having finished with it.
    connect(ClaveDire, &sText::LostFocus, this, [this] {
        if (silencio_ == 0) BuscaDireccion();
    });
    // Only an emptied key clears the fields that depend on it. A key still being typed, such as 12
    // on the way to 123, changes nothing until the field is left.
    connect(ClaveDire, &sText::Modificado, this, [this] {
        if (!ClaveDire->CurrentText().isEmpty()) return;
        Silencio s(silencio_);
        for (sText* t : {NombreDire, ClaveSubDire, NombreSubDire, TitularDire}) t->setText(QString());
    });
    connect(ClaveSubDire, &sText::LostFocus, this, [this] {
        if (silencio_ == 0) BuscaSubDireccion();
    });
    connect(ClaveSubDire, &sText::Modificado, this, [this] {
        if (!ClaveSubDire->CurrentText().isEmpty()) return;
        Silencio s(silencio_);
        for (sText* t : {NombreSubDire, TitularDire}) t->setText(QString());
    });
    // The holder's name needs three characters once trimmed: " Al " counts as 2 and is refused,
    // "Ana" counts as 3 and passes. Setting *cancelar tells the control that the value was
    // refused.
    connect(TitularDire, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        if (v.toString().trimmed().size() >= 3) return;
        Silencio s(silencio_);
        Mensaje(QStringLiteral("Debe de especificar el NOMBRE DEL TITULAR, Verifique..."), Icono::Critico,
                QStringLiteral("ERROR"));
        *cancelar = true;
    });
    for (sText* t : {NombreDire, TitularDire})
        connect(t, &sText::Modificado, this, [this] { modificado_ = true; });
    // The fields are emptied only after a successful save; after a failed one they keep what was
    // typed. The focus goes back to the directorate key either way.
    connect(btnGuardar, &sButton::Click, this, [this] {
        if (Graba()) BorrarCajas(true);
        PonFoco(ClaveDire);
    });
    // The same save as Guardar, but the row stays on screen whatever the result.
    connect(btnCambio, &sButton::Click, this, [this] { Graba(); });
    connect(btnBaja, &sButton::Click, this, &MantSubDirecDepa::Borra);
    connect(sButton5, &sButton::Click, this, [this] {
        HabilBoton(0);
        BorrarCajas(true);
    });
    connect(btnCerrar, &sButton::Click, this, [this] {
        // Inside an MDI area the parent is the QMdiSubWindow, so the frame is what gets closed; a
        // window opened without one closes itself.
        auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (marco) marco->close();
        else close();
    });

    direccionEncontrada_ = false;
    modificado_ = false;
    HabilBoton(0);
    resize(560, 230);
}

// Clears the help text here as well as in closeEvent, because a widget destroyed together with its
// parent gets no close event.
MantSubDirecDepa::~MantSubDirecDepa() { controles::MuestraAyuda(QString()); }

void MantSubDirecDepa::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    e->accept();
}

void MantSubDirecDepa::Aviso(const QString& texto)
{
    // Opening the box takes the focus from the key field; without the Silencio that LostFocus
    // could start the same look-up again.
    Silencio s(silencio_);
    Mensaje(texto, Icono::Informacion, textos_direcciones::kTituloSubDirecciones);
}

void MantSubDirecDepa::HabilBoton(int modo)
{
    switch (modo) {
    case 0:
        for (sButton* b : {btnGuardar, btnCambio, btnBaja}) b->setEnabled(false);
        break;
    case 1:
        btnGuardar->setEnabled(true);
        btnCambio->setEnabled(false);
        btnBaja->setEnabled(false);
        break;
    case 2:
        btnGuardar->setEnabled(false);
        btnCambio->setEnabled(true);
        btnBaja->setEnabled(true);
        break;
    default: break;
    }
}

void MantSubDirecDepa::BorrarCajas(bool todas)
{
    // Held to the end of the method, so that it also covers PonFoco: a LostFocus raised by that
    // move starts no look-up on the emptied keys.
    Silencio s(silencio_);
    if (todas) {
        ClaveDire->setText(QString());
        NombreDire->setText(QString());
    }
    for (sText* t : {ClaveSubDire, NombreSubDire, TitularDire}) t->setText(QString());
    PonFoco(ClaveDire);
}

// Looks up the directorate and then checks the sub-directorate key already typed against it, since
// the same key may exist under one directorate and not under another.
void MantSubDirecDepa::BuscaDireccion()
{
    const long clave = TextoALargo(ClaveDire->CurrentText());
    if (clave < 1) {
        Silencio s(silencio_);
        NombreDire->setText(QString());
        return;
    }
    modificado_ = true;
    bool ok = false;
    // Two separate outcomes: ok false ends the look-up with no message from here, while ok true
    // with no name means that the key does not exist.
    const auto nombre = NombreDireccion(con_, clave, ok);
    if (!ok) return;
    if (!nombre) {
        direccionEncontrada_ = false;
        Aviso(textos_direcciones::kNoExisteDireccion);
        return;
    }
    direccionEncontrada_ = true;
    {
        Silencio s(silencio_);
        NombreDire->setText(*nombre);
    }
    // A whole number, never typed text, goes into the look-up's condition.
    ClaveSubDire->setCatRestriccion(QStringLiteral("SDD_ClaveDire = %1").arg(clave));
    // With no sub-directorate key yet there is no pair to check, and the look-up ends with the
    // directorate's name shown.
    const long sub = TextoALargo(ClaveSubDire->CurrentText());
    if (sub <= 0) return;
    const auto leida = LeeSubDireccion(con_, clave, sub, ok);
    if (!ok) return;
    // A stored pair goes through BuscaSubDireccion, which reads it again and also sets the buttons
    // and the label. An unknown pair empties both texts, so that those of another directorate do
    // not stay on screen.
    if (leida) {
        BuscaSubDireccion();
    } else {
        Silencio s(silencio_);
        NombreSubDire->setText(QString());
        TitularDire->setText(QString());
    }
}

void MantSubDirecDepa::BuscaSubDireccion()
{
    const long sub = TextoALargo(ClaveSubDire->CurrentText());
    Silencio s(silencio_);
    if (sub < 1) {
        NombreSubDire->setText(QString());
        TitularDire->setText(QString());
        return;
    }
    bool ok = false;
    const auto leida = LeeSubDireccion(con_, TextoALargo(ClaveDire->CurrentText()), sub, ok);
    if (!ok) return;
    // No row under this pair means a new key: the texts are left as they are and only Guardar is
    // enabled.
    if (!leida) {
        MensajeALTA->setVisible(true);
        HabilBoton(1);
        return;
    }
    HabilBoton(2);
    MensajeALTA->setVisible(false);
    NombreSubDire->setText(leida->nombre);
    TitularDire->setText(leida->titular);
}

bool MantSubDirecDepa::Graba()
{
    SubDireccionCaptura s;
    s.claveDire = ClaveDire->CurrentText();
    s.claveSubDire = ClaveSubDire->CurrentText();
    s.nombre = NombreSubDire->CurrentText();
    s.titular = TitularDire->CurrentText();
    s.direccionEncontrada = direccionEncontrada_;
    // isVisibleTo asks whether the label would show if this window did, so the answer does not
    // depend on the window itself being visible, as isVisible would.
    s.nueva = MensajeALTA->isVisibleTo(this);
    s.modificada = modificado_;
    bool grabada;
    {
        Silencio silencio(silencio_);
        grabada = GrabaSubDireccion(con_, s);
    }
    // The label follows s.nueva as it stands after the call, and the next Graba reads it back from
    // there.
    MensajeALTA->setVisible(s.nueva);
    return grabada;
}

// Deletes only after a Yes, and empties the fields only when BorraSubDireccion reports success.
// After a No or a failed deletion the row stays on screen, with the focus on the directorate key.
void MantSubDirecDepa::Borra()
{
    Respuesta r;
    {
        Silencio s(silencio_);
        r = Pregunta(QStringLiteral("¿Seguro que desea proceder?\r\nAviso: el registro se eliminará permanentemente!!"),
                     QStringLiteral("Confirmar eliminación"), Botones::SiNo, Icono::Pregunta);
    }
    if (r == Respuesta::Si) {
        bool borrada;
        {
            Silencio s(silencio_);
            borrada = BorraSubDireccion(con_, TextoALargo(ClaveDire->CurrentText()), TextoALargo(ClaveSubDire->CurrentText()));
        }
        if (borrada) BorrarCajas(true);
    }
    PonFoco(ClaveDire);
}

}  // namespace provexa
