/*
 * Carries the behaviour that both official receipt windows share, from building the fields to
 * loading, cancelling and finishing a save. A folio typed or found by Navega goes to the derived
 * window's CargaFolio; MuestraLeido takes what was read and passes it to MuestraRecibo. The flags
 * ReciboNuevo, CambioEjercido and Cancelando hold the form's state, but a stored receipt's status
 * is read back from which status label is visible, so MuestraEstatus affects what can later be
 * changed or saved. Folios reserved by Alta are released when MuestraLeido gets a receipt or the
 * window is closed through Cerrar.
 */
#include "treasury/forms/ventana_recibo.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <array>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/polizas_bancos.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/vd_frm_clave_autorizacion.h"
#include "treasury/recibos/guarda_recibo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/reloj_arena.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::recibos {

using controles::sText;

// Creates no widgets, so their pointers stay null until the derived window calls the Crea methods.
// It has to do that before ConectaBarra and ConectaEjercidoYModos, which use those pointers
// without a check.
VentanaRecibo::VentanaRecibo(QWidget* padre) : QWidget(padre), con_(gConexion), repo_(gConexion)
{
    PideAutorizacion = [this](const QString& folio) { return VDFrmClavedeAutorizacion::Autoriza(folio, this); };
}

QVBoxLayout* VentanaRecibo::CreaRaiz()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(textos::kEncabezadoRecibo);
    raiz->addWidget(NewSkin1);
    return raiz;
}

controles::sLabel* VentanaRecibo::Etiqueta(const QString& texto, const QString& nombre)
{
    return ui::Etiqueta(this, nombre, texto);
}

void VentanaRecibo::CreaCampos()
{
    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Numero);
    txtFolio->setAlineacion(1);
    txtFolio->setMaximumWidth(90);
    txtFolio->setHelp(QStringLiteral("Folio del Recibo Oficial"));
    // Each of the 12 slots gets a field, because later code indexes them without a null check.
    // RejillaEncabezado places 0 to 5; the derived window has to place the rest, 6 to 11.
    for (int i = 0; i < dato::kCampos; ++i) {
        const int tipo = i == dato::kFecha || i == dato::kFechaEjercido ? sText::Fecha
                         : i == dato::kPoliza                           ? sText::Numero
                                                                        : sText::Texto;
        txtDato[size_t(i)] = new sText(this, QStringLiteral("txtDato(%1)").arg(i), tipo);
    }
    txtDato[dato::kReferencia]->setHelp(textos::kAyudaModos);
    chkEjercer = new QCheckBox(QStringLiteral("Saldo Ejercido"), this);
    chkEjercer->setObjectName(QStringLiteral("chkEjercer"));
}

QGridLayout* VentanaRecibo::RejillaEncabezado(int columnas)
{
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    g->addWidget(Etiqueta(QStringLiteral("FOLIO:")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(Etiqueta(QStringLiteral("Referencia")), 0, 2);
    g->addWidget(txtDato[dato::kReferencia], 0, 3);
    g->addWidget(Etiqueta(QStringLiteral("Fecha:")), 0, 4);
    g->addWidget(txtDato[dato::kFecha], 0, 5);
    g->addWidget(Etiqueta(QStringLiteral("Unidad Resp.")), 1, 0);
    g->addWidget(txtDato[dato::kUnidadResp], 1, 1, 1, 3);
    g->addWidget(Etiqueta(QStringLiteral("Concepto:")), 1, 4);
    // columnas counts from column 5: with 3, concept and beneficiary cover columns 5 to 7, the
    // date's column and two beyond it.
    g->addWidget(txtDato[dato::kConcepto], 1, 5, 1, columnas);
    g->addWidget(Etiqueta(QStringLiteral("Nombre:")), 2, 0);
    g->addWidget(txtDato[dato::kNombre], 2, 1, 1, 3);
    g->addWidget(Etiqueta(QStringLiteral("Beneficiario:")), 2, 4);
    g->addWidget(txtDato[dato::kBeneficiario], 2, 5, 1, columnas);
    // The keys go as the clerk reads the header, line by line: the date beside the reference
    // comes before the responsible unit below it.
    const std::array<QWidget*, 7> orden = {txtFolio,
                                           txtDato[dato::kReferencia],
                                           txtDato[dato::kFecha],
                                           txtDato[dato::kUnidadResp],
                                           txtDato[dato::kConcepto],
                                           txtDato[dato::kNombre],
                                           txtDato[dato::kBeneficiario]};
    // Seven fields make six links. They are set from first to last because each call places a
    // field right after the one before it.
    for (size_t i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);
    return g;
}

controles::sLabel* VentanaRecibo::EtiquetaTotal()
{
    controles::sLabel* total = Etiqueta(QString(), QStringLiteral("lblTOTAL"));
    total->setMinimumWidth(130);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return total;
}

void VentanaRecibo::CreaBarra(QVBoxLayout* raiz)
{
    BARRA = new ui::BtnBarra(this);
    BARRA->setObjectName(QStringLiteral("BARRA"));
    BARRA->setUpCAMBIO(false);
    raiz->addWidget(BARRA);
}

void VentanaRecibo::ConectaBarra()
{
    connect(BARRA, &ui::BtnBarra::btnALTAClick, this, &VentanaRecibo::Alta);
    connect(BARRA, &ui::BtnBarra::btnOTROClick, this, &VentanaRecibo::Alta);
    connect(BARRA, &ui::BtnBarra::btnGUARDARClick, this, &VentanaRecibo::Guarda);
    connect(BARRA, &ui::BtnBarra::btnBAJAClick, this, &VentanaRecibo::EliminarRecibo);
    connect(BARRA, &ui::BtnBarra::btnCambioClick, this, &VentanaRecibo::Cambio);
    connect(BARRA, &ui::BtnBarra::btnINICIOClick, this, [this] { Navega(RepositorioRecibos::Accion::Primero); });
    connect(BARRA, &ui::BtnBarra::btnANTERIORClick, this, [this] { Navega(RepositorioRecibos::Accion::Anterior); });
    connect(BARRA, &ui::BtnBarra::btnSIGUIENTEClick, this, [this] { Navega(RepositorioRecibos::Accion::Siguiente); });
    connect(BARRA, &ui::BtnBarra::btnFINClick, this, [this] { Navega(RepositorioRecibos::Accion::Ultimo); });
    connect(BARRA, &ui::BtnBarra::btnCERRARClick, this, &VentanaRecibo::Cerrar);
    connect(txtFolio, &sText::Modificado, this, &VentanaRecibo::SaleFolio);
    // A folio past what the column holds would read as none: it is refused where it is typed.
    connect(txtFolio, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (const auto m = RevisaFolioRecibo(txtFolio->TextoSinFormato())) {
            Mensaje(*m, Icono::Informacion, windowTitle());
            *cancelar = true;
        }
    });
}

void VentanaRecibo::Alta()
{
    LimpiaPantalla();
    const ContextoSesion ctx;
    const std::optional<int32_t> folio = repo_.NuevoFolio(ctx.claveEmpresa);
    if (!folio) return;
    txtFolio->setText(*folio);
    // Set after LimpiaPantalla, so the clearing cannot undo it.
    ReciboNuevo = true;
    if (txtFolio->isEnabled()) txtFolio->setFocus();
}

void VentanaRecibo::EliminarRecibo()
{
    // isVisibleTo looks at the label's own state, so the answer holds even while the window itself
    // is not on screen. A receipt already cancelled is left as it is, without a question.
    if (lblBaja->isVisibleTo(this)) return;
    const Respuesta respuesta =
        Pregunta(textos::kEliminarDocumento, windowTitle(), Botones::SiNoCancelar, Icono::Pregunta);
    // Only a stored receipt on screen is cancelled, and no transaction waits on the question; a
    // new one has nothing to give back.
    if (respuesta == Respuesta::Si && reciboCargado_ && !ReciboNuevo) {
        // Raised before the cancelling starts, so that grids asking CancelandoRecibo during it get
        // true.
        Cancelando = true;
        const ResultadoCancelacion c = CancelaCargado();
        // A message from the cancelling is shown for success and failure alike. With none, a
        // failure goes to ReportaFalla unless it was a refusal, which ends silently.
        if (!c.mensaje.isEmpty())
            Mensaje(c.mensaje, c.ok ? Icono::Informacion : Icono::Exclamacion, windowTitle());
        else if (!c.ok && !c.rechazada)
            ReportaFalla(c.modificado);
    }
    LimpiaPantalla();
    txtFolio->clear();
    BARRA->setBtnDEFAULT(9);
}

// False has several causes: no positive folio, a failed status lookup, a folio nobody stored, or
// CargaFolio showing none. A caller cannot take it to mean that a new receipt was started.
bool VentanaRecibo::CargaFolioTecleado()
{
    const int32_t folio = FolioEnPantalla();
    if (folio <= 0) return false;
    const RepositorioRecibos::Encabezado e = repo_.EstatusDe(folio);
    if (!e.ok) return false;
    if (!e.estatus) {
        // A folio nobody stored: a new receipt under it, not reserved.
        LimpiaPantalla();
        // The typed folio is not written back, so this relies on LimpiaPantalla leaving txtFolio
        // alone; EliminarRecibo likewise clears that field itself.
        ReciboNuevo = true;
        txtDato[dato::kReferencia]->setFocus();
        return false;
    }
    return CargaFolio(folio);
}

void VentanaRecibo::PreparaCarga()
{
    chkEjercer->setChecked(false);
    chkEjercer->setEnabled(false);
    // No method here creates lblTipo: the derived window has to set it before a load or a tick of
    // chkEjercer, which use it unchecked.
    lblTipo->clear();
    MuestraEstatus(nullptr);
    Cancelando = CambioEjercido = ReciboNuevo = false;
    // Unticking chkEjercer disables these through toggled, but that signal comes only on a change;
    // this covers a box that was already unticked.
    for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) txtDato[size_t(i)]->setEnabled(false);
}

bool VentanaRecibo::MuestraLeido(bool ok, const std::optional<Recibo>& r, bool porReferencia)
{
    if (!ok) {
        ManejaErrorBD(con_);
        return false;
    }
    if (!r) return false;
    // A stored receipt takes the screen, so a folio that Alta reserved for a new one is given
    // back.
    LiberaFolios();
    // Found by reference, the receipt only lends its folio: SaleFolio then handles it as if that
    // folio had been typed, and r itself is not shown.
    if (porReferencia) {
        Mensaje(textos::kReferenciaIncluida, Icono::Informacion, windowTitle());
        txtFolio->setText(r->folio);
        SaleFolio();
        return true;
    }
    {
        ui::RelojDeArena reloj;
        MuestraRecibo(*r);
    }
    BARRA->setBtnDEFAULT(9);
    return true;
}

void VentanaRecibo::MuestraEjercidoYEstatus(const Recibo& r)
{
    if (r.poliza > 0) {
        // Ticking comes first: toggled clears the three fields and enables them. Done after the
        // texts are written it would wipe them, and the loop that disables them must also follow
        // it.
        chkEjercer->setChecked(true);
        txtDato[dato::kPoliza]->setText(r.poliza);
        txtDato[dato::kTipoPoliza]->setText(r.tipoPoliza);
        if (r.fechaEjercido.isValid())
            txtDato[dato::kFechaEjercido]->setText(r.fechaEjercido);
        else
            txtDato[dato::kFechaEjercido]->clear();
        for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) txtDato[size_t(i)]->setEnabled(false);
    } else {
        txtDato[dato::kPoliza]->clear();
    }
    const AccionesEstatus a = EstadoRecibo(r.estatus);
    MuestraEstatus(BuscaEstatus(r.estatus));
    chkEjercer->setEnabled(a.saldoEjercido);
    // baja may hold no value; the button then keeps the state it had.
    if (a.baja) BARRA->setUpBAJA(*a.baja);
    BARRA->setUpCAMBIO(a.cambio);
}

void VentanaRecibo::TerminaGuardado(const ResultadoGuardado& g, int32_t folio, const QString& sinPresupuesto)
{
    if (!g.ok) {
        // The screen stays as it was, to be saved again.
        if (g.sinPresupuesto)
            Mensaje(sinPresupuesto, Icono::Informacion, windowTitle());
        else
            ReportaFalla(g.modificado);
        return;
    }
    // When the folio was taken meanwhile, the two numbers differ: asked for as 120 and stored as
    // 121, the message gets both and the status line names 121.
    if (g.folioCambiado) Mensaje(textos::FolioUtilizado(folio, g.folio), Icono::Informacion, windowTitle());
    // The window empties itself for the next receipt: the save is told in the status line.
    Aviso(QStringLiteral("Recibo oficial %1 guardado.").arg(g.folioCambiado ? g.folio : folio));
    Alta();
}

bool VentanaRecibo::NoSeGuardaElMostrado(int32_t folio, bool conFechaEjercido)
{
    const bool comprometido = lblComprometido->isVisibleTo(this);
    const bool ejercido = lblActualizado->isVisibleTo(this);
    const bool baja = lblBaja->isVisibleTo(this);
    // True blocks the save. A committed receipt passes with an exercise date and is blocked
    // without one; an exercised or cancelled one is blocked with or without it. CAMBIO, or no
    // status label at all, lets the save go on.
    if (CambioEjercido || !((comprometido && !conFechaEjercido) || ejercido || baja)) return false;
    const QString encabezado = QStringLiteral("No se guardó el recibo oficial %1: ").arg(folio);
    if (baja) {
        Aviso(encabezado + QStringLiteral("está dado de baja."));
    } else if (ejercido) {
        Aviso(encabezado + QStringLiteral("ya está ejercido (Cambio le quita los datos de la póliza)."));
    } else if (chkEjercer->isChecked()) {
        Aviso(encabezado + QStringLiteral("para ejercerlo falta la fecha de ejercido."));
        txtDato[dato::kFechaEjercido]->setFocus();
    } else {
        Aviso(encabezado + QStringLiteral("ya está comprometido; para ejercerlo marque \"Saldo Ejercido\" y teclee la "
                                          "póliza y la fecha de ejercido."));
    }
    return true;
}

void VentanaRecibo::CreaMarcas(QBoxLayout* fila, bool conNoValidar)
{
    marcas_ = ConstruyeMarcasRecibo(this, fila, conNoValidar);
    // The public pointers and marcas_ name the same widgets. The mode and status functions take
    // marcas_ whole, so a widget replaced in one place has to be replaced in both.
    lblComprometido = marcas_.lblComprometido;
    lblActualizado = marcas_.lblActualizado;
    lblBaja = marcas_.lblBaja;
    lblAnterior = marcas_.lblAnterior;
    lblSaldos = marcas_.lblSaldos;
    lblSinPresupuesto = marcas_.lblSinPresupuesto;
    fraContrasena = marcas_.fraContrasena;
    txtContrasena = marcas_.txtContrasena;
    btnAceptarContra = marcas_.btnAceptarContra;
}

void VentanaRecibo::ConectaEjercidoYModos()
{
    connect(btnAceptarContra, &QPushButton::clicked, this, &VentanaRecibo::AceptaContrasena);
    connect(txtContrasena, &QLineEdit::returnPressed, this, &VentanaRecibo::AceptaContrasena);
    // Ticked or not, by the user or by the program, the exercised data start empty.
    connect(chkEjercer, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) {
            txtDato[size_t(i)]->clear();
            txtDato[size_t(i)]->setEnabled(marcado);
        }
        lblTipo->clear();
    });
    // clicked comes from the user alone, unlike toggled, so ticking the box while a receipt is
    // loaded does not move the focus.
    connect(chkEjercer, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) txtDato[dato::kPoliza]->setFocus();
    });
}

void VentanaRecibo::Cambio()
{
    if (!lblActualizado->isVisibleTo(this)) return;
    CambioEjercido = true;
    chkEjercer->setEnabled(true);
    // Copied now because unticking chkEjercer, just allowed, clears the three fields.
    // CambioEjercido also lets the grids add lines and lifts the block in NoSeGuardaElMostrado.
    PolizaAnterior = TextoALargo(txtDato[dato::kPoliza]->TextoSinFormato().trimmed());
    TipoPolAnterior = txtDato[dato::kTipoPoliza]->text().trimmed();
    FechaEjercidoAnterior = FechaDe(dato::kFechaEjercido);
    BARRA->setUpBAJA(false);
}

void VentanaRecibo::Navega(RepositorioRecibos::Accion accion)
{
    const RepositorioRecibos::Busqueda b = repo_.Busca(accion, FolioEnPantalla());
    if (!b.ok || !b.folio) return;
    txtFolio->setText(*b.folio);
    CargaFolio(*b.folio);
}

void VentanaRecibo::Cerrar()
{
    LiberaFolios();
    controles::MuestraAyuda(QString());
    close();
}

void VentanaRecibo::AceptaContrasena()
{
    AplicaModos(EventoModos{TipoEventoModos::AceptaContrasena, false, txtContrasena->text()});
}

bool VentanaRecibo::CampoConValor(sText* campo) { return CampoConValorRecibo(campo); }

void VentanaRecibo::AplicaModos(const EventoModos& evento)
{
    AplicaModosRecibo(modos_, evento, marcas_, chkEjercer, txtDato[dato::kBeneficiario], txtDato[dato::kReferencia],
                      windowTitle());
}

void VentanaRecibo::MuestraModos() { MuestraModosRecibo(marcas_, modos_); }

void VentanaRecibo::MuestraEstatus(const EstatusRecibo* estatus) { MuestraEstatusRecibo(marcas_, estatus); }

bool VentanaRecibo::EstatusMostrado() const
{
    // A new receipt shows none of the three, which is how PermiteAgregarRenglon recognises one.
    return lblComprometido->isVisibleTo(this) || lblBaja->isVisibleTo(this) || lblActualizado->isVisibleTo(this);
}

std::unique_ptr<ContextoSesion> VentanaRecibo::ContextoEvento()
{
    // The grid event is the work: the accounting connection is held for its length only.
    auto ctx = std::make_unique<ContextoSesion>();
    ctx->AbreContable();
    return ctx;
}

void VentanaRecibo::LiberaFolios()
{
    const ContextoSesion ctx;
    repo_.LiberaFolios(ctx.claveEmpresa);
}

int32_t VentanaRecibo::FolioEnPantalla() const { return TextoALargo(txtFolio->TextoSinFormato().trimmed()); }

QDate VentanaRecibo::FechaDe(int i) const
{
    sText* campo = txtDato[size_t(i)];
    // An empty field gives a null date before any conversion, so callers can rely on isValid.
    return campo->text().trimmed().isEmpty() ? QDate() : campo->Text().toDate();
}

void VentanaRecibo::CompruebaPolizaEjercida()
{
    if (!chkEjercer->isEnabled()) return;
    const long poliza = TextoALargo(txtDato[dato::kPoliza]->TextoSinFormato().trimmed());
    const QString tipo = txtDato[dato::kTipoPoliza]->text().trimmed();
    const QDate fecha = FechaDe(dato::kFechaEjercido);
    // Nothing is looked up until number, type and date are complete: policy 35 with type D and no
    // date returns here, before the accounting connection is opened.
    if (poliza <= 0 || tipo.isEmpty() || !fecha.isValid()) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    if (ExistePolizaEjercicio(ctx.contable, poliza, tipo, fecha)) {
        BARRA->setBtnDEFAULT(10);
        BARRA->setFocus();
        return;
    }
    Mensaje(textos::kPolizaNoExiste, Icono::Informacion, windowTitle());
    // A policy not found leaves none of its data behind; the box stays ticked and the focus goes
    // back to the number.
    for (int k : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido}) txtDato[size_t(k)]->clear();
    lblTipo->clear();
    txtDato[dato::kPoliza]->setFocus();
}

void VentanaRecibo::ReportaFalla(bool modificado)
{
    // One path tells the failure: another workstation's change first, then ReportaGuardadoCortado,
    // and ManejaErrorBD only if that returns false.
    if (modificado)
        AvisaDocumentoModificado();
    else if (!ReportaGuardadoCortado(con_))
        ManejaErrorBD(con_);
}

void VentanaRecibo::FocoGuardar()
{
    BARRA->setUpGUARDAR(true);
    BARRA->setFocus();
}

}  // namespace provexa::recibos
