/*
 * Runs the company chooser: it reads the company list file into gEmpresas, mirrors it as rows of
 * the list and turns clicks, keys and buttons into steps on the selected row. A row is tied to its
 * company by the short name shown in it, and choosing one sets the current company that the login
 * reads later. Adding and deleting first pass the password dialog; the wizard and the login are
 * reached through hooks that may be unset. After the wizard, everything is cleared and read again
 * from the file. Closing the chooser ends the program.
 */
#include "shell/forms/frm_empresas.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QTreeView>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "shell/empresas.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/frm_about.h"
#include "shell/forms/frm_aut_usuario_caja.h"
#include "shell/forms/frm_cambia_icono.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/vista_empresas.h"
#include "shell/preferencias.h"

namespace provexa {
namespace {

// Positions in botones_. They must match the order of the titles in the constructor, where button
// i gets title i: kInfo = 5 is the sixth title, "In&fo".
enum Boton { kAgregar = 0, kEliminar = 1, kVistas = 2, kIconos = 3, kSalir = 4, kInfo = 5 };

}  // namespace

void AyudaFondo(const QString& texto)
{
    // Without a backdrop the hint is simply dropped, so callers need not check for one.
    if (FrmInicioSesion* fondo = FrmInicioSesion::Actual()) fondo->EstableceAyuda(texto);
}

void CentraEnForma(QWidget* forma, const QWidget* referencia)
{
    if (!forma || !referencia) return;
    // A form of 560 x 380 on a reference of 1920 x 1080 goes to (680, 350).
    forma->move((referencia->width() - forma->width()) / 2, (referencia->height() - forma->height()) / 2);
}

QWidget* CreaSelectorEmpresas(QWidget* propietario) { return new FrmEmpresas(propietario); }

FrmEmpresas::FrmEmpresas(QWidget* propietario) : QDialog(propietario)
{
    setObjectName(QStringLiteral("FrmEmpresas"));
    setWindowTitle(QStringLiteral("Empresas"));
    // Closing deletes the object, so a pointer kept elsewhere has to notice that, as the
    // backdrop's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 380);

    lista_ = new VistaEmpresas(this);
    // The list reports row numbers; the row's text is the short name that finds the company.
    lista_->alHacerClic = [this](int fila) { SeleccionaEmpresa(lista_->Texto(fila)); };
    lista_->alAbrir = [this](int fila) { AbreSeleccionada(fila); };
    lista_->alSoltarImagen = [this](int fila, const QString& clave) { CambiaIconoEmpresa(fila, clave); };
    // The list shows one view or another depending on the mode, and keys reach the view that has
    // the focus, so both need the filter.
    lista_->VistaIconos()->installEventFilter(this);
    lista_->VistaDetalles()->installEventFilter(this);

    // Never shown: it is handed to the password dialog, and PideClave reads the answer from its
    // text.
    lblEntrada_ = new QLabel(this);
    lblEntrada_->setObjectName(QStringLiteral("lblEntrada"));
    lblEntrada_->hide();

    const char* titulos[] = {"&Agregar", "&Eliminar", "&Vistas", "&Iconos", "&Salir", "In&fo"};
    auto* fila = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        botones_[i] = new QPushButton(QString::fromUtf8(titulos[i]), this);
        botones_[i]->setObjectName(QStringLiteral("Sbutton1(%1)").arg(i));
        // Buttons in a QDialog are auto-default, so Enter could click one of them; Enter is left
        // to the list's event filter.
        botones_[i]->setAutoDefault(false);
        fila->addWidget(botones_[i]);
    }
    connect(botones_[kAgregar], &QPushButton::clicked, this, &FrmEmpresas::Agregar);
    connect(botones_[kEliminar], &QPushButton::clicked, this, [this] { Eliminar(false); });
    connect(botones_[kVistas], &QPushButton::clicked, this, &FrmEmpresas::Vistas);
    connect(botones_[kIconos], &QPushButton::clicked, this, &FrmEmpresas::MuestraFrmCambiaIcono);
    connect(botones_[kSalir], &QPushButton::clicked, this, &FrmEmpresas::Salir);
    connect(botones_[kInfo], &QPushButton::clicked, this, &FrmEmpresas::Info);

    auto* l = new QVBoxLayout(this);
    l->addWidget(lista_, 1);
    l->addLayout(fila);

    // The pictures have to be loaded before the companies, because filling the rows looks each
    // picture up in imagenes1_.
    IniciaListaEmpresas();
    CargaEmpresas();
    AyudaFondo(textos::kSeleccioneEmpresa);
}

FrmEmpresas::~FrmEmpresas()
{
    // The picker was opened for this chooser and must not stay on screen after it; the QPointer is
    // null if it has already gone.
    if (picker_) picker_->close();
}

QPushButton* FrmEmpresas::Boton(int indice) const { return indice >= 0 && indice < 6 ? botones_[indice] : nullptr; }

QWidget* FrmEmpresas::Propietario() const
{
    // Owner for the windows opened from here: the backdrop when there is one, so that they do not
    // hang from the chooser.
    if (FrmInicioSesion* fondo = FrmInicioSesion::Actual()) return fondo;
    return parentWidget();
}

// ---- load ----

void FrmEmpresas::IniciaListaEmpresas()
{
    // The saved view has to be in the tag first, since CambiaVistaLista takes the mode from there.
    ObtenVista();
    CambiaVistaLista(false);
    HabilitaBotonesEmpresa();
    CargaImagenesEmpresas(QStringLiteral("*.jpg"), imagenes2_);
    CargaImagenesEmpresas(QStringLiteral("*.jpg"), imagenes1_);
}

void FrmEmpresas::CargaEmpresas()
{
    gRutaApp = CarpetaPrograma();
    // Emptied first, so that a reload does not add to the earlier companies. The rows of the list
    // are not cleared here; NuevaEmpresa does that before it calls this again.
    gEmpresas.Clear();
    CargaEmpresasMNU(ArchivoEmpresas());
    LlenaListaEmpresas();
    ObtenEmpresa();
    HabilitaBotonesEmpresa();
    // Cycling through the three views ends in the same one, with the items arranged anew.
    for (int i = 0; i < 3; ++i) CambiaVistaLista(true);
}

void FrmEmpresas::LlenaListaEmpresas()
{
    for (const CEmpresaRef& e : gEmpresas.Empresas()) {
        // Picture 1 is the fallback. An empty name gives 1 directly; "Logo.JPG" is looked up as
        // "logo.jpg", and a result of 0 becomes 1 below.
        int indice = e->ImageFile.isEmpty() ? 1 : imagenes1_.Indice(e->ImageFile.toLower());
        if (indice == 0) indice = 1;  // a picture that is not loaded
        lista_->AgregaElemento(e->NombreCorto, e->DataSource + QStringLiteral(" / ") + e->NombreBD,
                               imagenes1_.Imagen(indice), indice);
    }
}

// To be called after rows come or go: deleting and changing a picture need at least one company,
// while the other buttons stay usable with an empty list.
void FrmEmpresas::HabilitaBotonesEmpresa()
{
    const bool hay = lista_->Count() > 0;
    botones_[kEliminar]->setEnabled(hay);
    botones_[kIconos]->setEnabled(hay);
}

// ---- settings ----

void FrmEmpresas::ObtenEmpresa()
{
    const QString ultima = LeeUltimaEmpresa();
    SeleccionaEmpresa(ultima);
    // The remembered company may no longer be in the list; then no row stays selected.
    if (!SeleccionaEmpresaEnLista(ultima)) lista_->Selecciona(-1);
}

void FrmEmpresas::ObtenVista() { lista_->EstableceTag(LeeUltimaVista()); }

// Saves the current company, not the selected row, so SeleccionaEmpresa has to come first, as in
// AbreSeleccionada.
void FrmEmpresas::GrabaEmpresa() { GuardaUltimaEmpresa(EmpresaActual().NombreCorto); }

void FrmEmpresas::GrabaVista() { GuardaUltimaVista(lista_->Tag()); }

void FrmEmpresas::CambiaVistaLista(bool avanza)
{
    // The tag holds the mode as text and is what GrabaVista saves. Writing it back below keeps the
    // tag in step with the view on screen.
    int modo = ValorVista(lista_->Tag());
    if (avanza) modo = SiguienteVista(modo);
    lista_->MuestraVista(modo);
    lista_->EstableceTag(TextoVista(modo));
}

bool FrmEmpresas::SeleccionaEmpresaEnLista(const QString& nombreCorto)
{
    const int fila = lista_->Buscar(nombreCorto);
    // On a miss the selection is left as it was; the caller decides whether to clear it.
    if (fila < 0) return false;
    lista_->Selecciona(fila);
    return true;
}

// ---- window events ----

void FrmEmpresas::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // This event comes on losing the activation as well as on gaining it; only the gain counts.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    AyudaFondo(textos::kSeleccioneEmpresa);
    PrimeraVez();
}

void FrmEmpresas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A display without a window manager never activates the chooser: its first showing
    // counts as its first activation.
    QTimer::singleShot(0, this, [this] {
        // The call is queued, so the chooser may have been hidden again by the time it runs.
        if (isVisible()) PrimeraVez();
    });
}

void FrmEmpresas::PrimeraVez()
{
    // Both the showing and the activation lead here; the flag lets only the first one through, so
    // the chooser is not moved again later.
    if (activado_) return;
    activado_ = true;
    if (QWidget* fondo = Propietario()) CentraEnForma(this, fondo);
    // A fresh installation: no company yet, the wizard opens by itself (once, without the
    // password), after the showing or activation has finished.
    if (gEmpresas.Count() == 0) QTimer::singleShot(0, this, &FrmEmpresas::NuevaEmpresa);
}

void FrmEmpresas::closeEvent(QCloseEvent* e)
{
    CierraIconos();
    AyudaFondo(QString());
    // Not QDialog's close, which would go through reject().
    QWidget::closeEvent(e);
    // Nothing else brings the chooser back: closing it ends the program, as "Salir" does.
    TerminaPrograma();
}

// Esc belongs to the list (the filter above): pressed on a button it must not end the program.
void FrmEmpresas::reject() {}

bool FrmEmpresas::eventFilter(QObject* objeto, QEvent* e)
{
    // The keys handled below are swallowed even when no row is selected, so the view does not act
    // on them as well; other keys go on as usual.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Insert: Agregar(); return true;
    case Qt::Key_Delete:
        if (lista_->Count() > 0 && lista_->Seleccionado() >= 0) Eliminar(true);
        return true;
    case Qt::Key_F2: Vistas(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (lista_->Seleccionado() >= 0) AbreSeleccionada(lista_->Seleccionado());
        return true;
    case Qt::Key_Escape: CierraFondo(); return true;
    default: return QDialog::eventFilter(objeto, e);
    }
}

// ---- buttons ----

bool FrmEmpresas::PideClave()
{
    FrmAutUsuarioCaja dialogo(this);
    dialogo.AsignarFormulario(kCodigoForma, lblEntrada_);
    dialogo.exec();
    // The answer is the label's number, not the result of exec(): "1" means yes, while "0", an
    // empty text or one that is not a number means no.
    return lblEntrada_->text().toInt() != 0;
}

void FrmEmpresas::Agregar()
{
    CierraIconos();
    if (PideClave()) NuevaEmpresa();
}

void FrmEmpresas::Eliminar(bool conTecla)
{
    const int fila = lista_->Seleccionado();
    if (fila < 0) return;
    SeleccionaEmpresa(lista_->Texto(fila));
    // The key and the button do the same work; only the key puts this hint on the backdrop.
    if (conTecla) AyudaFondo(textos::kClaveEliminar);
    CierraIconos();
    if (PideClave()) EliminaEmpresaSeleccionada();
}

void FrmEmpresas::Vistas()
{
    CambiaVistaLista(true);
    // Saved only when the user changes the view; the cycling done on a reload ends where it began
    // and needs no saving.
    GrabaVista();
}

void FrmEmpresas::Info()
{
    // One About box at a time: a second one would stop the first one's animation.
    if (acerca_ && acerca_->isVisible()) {
        acerca_->raise();
        acerca_->activateWindow();
        return;
    }
    auto* acerca = new FrmAbout(Propietario());
    // Kept in a QPointer, so the check above stays valid once the box has been destroyed.
    acerca_ = acerca;
    acerca->show();
}

void FrmEmpresas::Salir()
{
    CierraIconos();
    close();
}

void FrmEmpresas::TerminaPrograma()
{
    if (terminando_) return;
    // Raised before anything is closed: without a backdrop CierraFondo calls close() on the
    // chooser, which could lead back here through closeEvent.
    terminando_ = true;
    CierraFondo();
    QCoreApplication::quit();
}

void FrmEmpresas::CierraFondo()
{
    if (FrmInicioSesion* fondo = FrmInicioSesion::Actual()) {
        fondo->close();
        return;
    }
    close();
}

void FrmEmpresas::CierraIconos()
{
    if (picker_) picker_->close();
}

// ---- steps ----

void FrmEmpresas::NuevaEmpresa()
{
    AyudaFondo(textos::kDatosNuevaEmpresa);
    // Names before the wizard runs, to tell afterwards which company is new.
    QStringList antes;
    for (int i = 0; i < lista_->Count(); ++i) antes << lista_->Texto(i);
    const int elegida = lista_->Seleccionado();
    const QString anterior = elegida >= 0 ? lista_->Texto(elegida) : QString();
    // The list is reloaded as soon as this call returns, so the hook must not return before the
    // wizard has finished. With no hook the reload still takes place.
    if (gAbreNuevaEmpresa) gAbreNuevaEmpresa(Propietario());
    AyudaFondo(QString());
    gEmpresas.Clear();
    gEmpresaActual.reset();
    lista_->Limpia();
    CargaEmpresas();
    HabilitaBotonesEmpresa();
    // The reloaded list has nothing selected, where Enter opens nothing: the company the wizard
    // just added is the one to enter next, else the one chosen before stays chosen.
    QString aElegir = anterior;
    // With "A" and "B" before and "A", "B" and "C" now, "C" is chosen; with no new name, the
    // earlier choice stands.
    for (int i = 0; i < lista_->Count(); ++i) {
        if (!antes.contains(lista_->Texto(i))) {
            aElegir = lista_->Texto(i);
            break;
        }
    }
    if (!aElegir.isEmpty()) SeleccionaEmpresaEnLista(aElegir);
}

void FrmEmpresas::EliminaEmpresaSeleccionada()
{
    // Read again, because the password dialog ran between the key or click and this step.
    const int fila = lista_->Seleccionado();
    if (fila < 0) return;
    // The row goes only if the file was changed, so the list does not hide a company that the file
    // still holds.
    if (EliminaEmpresaMNU(ArchivoEmpresas(), lista_->Texto(fila))) lista_->QuitaElemento(fila);
    HabilitaBotonesEmpresa();
}

void FrmEmpresas::AbreSeleccionada(int fila)
{
    if (fila < 0) return;
    // Order matters: this sets the current company, GrabaEmpresa then remembers it, and the login
    // takes its heading from it.
    SeleccionaEmpresa(lista_->Texto(fila));
    GrabaEmpresa();
    AyudaFondo(textos::kClaveAbrir);
    AbreAcceso();
}

void FrmEmpresas::AbreAcceso()
{
    CierraIconos();
    if (gAbreAcceso) gAbreAcceso(Propietario());
}

void FrmEmpresas::MuestraFrmCambiaIcono()
{
    // The button works as a switch. A picker that is hidden but still alive is reused; otherwise a
    // new one is made.
    if (picker_ && picker_->isVisible()) {
        picker_->close();
        return;
    }
    if (!picker_) picker_ = new FrmCambiaIcono(this, Propietario());
    // right() is the last pixel inside the frame: a frame 560 wide at x = 100 ends at 659, so the
    // picker starts at 660.
    picker_->move(frameGeometry().right() + 1, frameGeometry().top());
    picker_->show();
}

void FrmEmpresas::CambiaIconoEmpresa(int fila, const QString& claveImagen)
{
    const QString nombre = lista_->Texto(fila);
    const CEmpresaRef e = gEmpresas.Item(nombre);
    if (!e) return;
    // The picture's name goes into the company list as it is: a ";" or a line break in it
    // would shift the fields of the line.
    if (!CampoEmpresaValido(claveImagen)) {
        Mensaje(textos::kImagenNoValida, Icono::Exclamacion, textos::kTituloCambiarIcono);
        return;
    }
    // The index comes from imagenes2_ but the picture from imagenes1_, so both lists must hold the
    // same files in the same order; they are loaded with the same pattern.
    const int indice = imagenes2_.Indice(claveImagen);
    lista_->CambiaImagen(fila, imagenes1_.Imagen(indice > 0 ? indice : 1), indice > 0 ? indice : 1);
    e->ImageFile = claveImagen;
    SeleccionaEmpresa(nombre);
    // Only this change goes to the file, applied to the list as the file holds it now.
    if (!CambiaImagenEmpresaMNU(ArchivoEmpresas(), nombre, claveImagen))
        Mensaje(textos::kNoSeGraboIcono, Icono::Exclamacion, textos::kTituloCambiarIcono);
    for (int i = 0; i < 3; ++i) CambiaVistaLista(true);
}

}  // namespace provexa
