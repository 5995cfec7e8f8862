// The company data editor's field rules: what marks it modified, the required fields, the
// product grouping levels, the code type and format, the budget modes and goals, the
// consolidated request's keys and the two switches that change the parameters at once.
#include "admin/forms/frm_datos_empresa.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/direcciones.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/recuerda_captura.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "requests/forms/catalogos_encabezado.h"
#include "requests/validaciones_solicitud.h"

namespace provexa {

using controles::sCheck;
using controles::sText;
namespace te = admin::textos_empresa;

namespace {

const QString kRequerido = QStringLiteral("DATO REQUERIDO");
const QString kError = QStringLiteral("ERROR");
const QString kFormaEmpresa = QStringLiteral("frmDatosEMPRESA");

// True when the field's last recorded key was Esc. The LostFocus handlers below test it so that
// backing out of a field neither complains about its contents nor looks anything up.
bool SalioConEsc(const sText* t) { return t->UltimaTecla() == controles::kTeclaEsc; }

}  // namespace

// Connects the inputs present at the time of the call to MarcaModificado. Since findChildren
// returns only existing widgets, the controls must be built before this runs; one created later
// would not mark the form.
void frmDatosEMPRESA::ConectaCambios()
{
    // Fields whose edit keeps Save to the catalogue-path rule.
    QList<QWidget*> conRegla;
    // Slots of this array can be null, so they are skipped here. The other methods use slots 1, 2,
    // 14 and 16 without a test, which makes those four mandatory.
    for (sText* t : RtxtDatosEMPRESA)
        if (t) conRegla << t;
    for (sText* t : NombreLINSSS) conRegla << t;
    for (sText* t : findChildren<sText*>()) {
        // Worked out once per field and captured by value, because conRegla is local and no longer
        // exists when the signals fire.
        const bool regla = conRegla.contains(t);
        // Qt emits textEdited for typing but not for setText, so filling a field from code does
        // not mark the form through this connection.
        connect(t, &QLineEdit::textEdited, this, [this, regla] { MarcaModificado(regla); });
        connect(t, &sText::Modificado, this, [this, regla] { MarcaModificado(regla); });
    }
    for (sCheck* c : findChildren<sCheck*>()) {
        // The level boxes and the code type boxes pass true, like the text fields gathered above;
        // the other check boxes pass false. Qt's clicked signal is not emitted by setChecked, so
        // loading states does not come through here.
        const bool regla = std::find(sCheck1.begin(), sCheck1.end(), c) != sCheck1.end() ||
                           std::find(TipoPRODUCTO.begin(), TipoPRODUCTO.end(), c) != TipoPRODUCTO.end();
        connect(c, &QCheckBox::clicked, this, [this, regla] { MarcaModificado(regla); });
    }
    for (QRadioButton* o : findChildren<QRadioButton*>()) connect(o, &QRadioButton::clicked, this, [this] { MarcaModificado(); });
    // Unlike clicked, textChanged also fires when code sets the text, and so does editTextChanged
    // on the next line. Loading either control therefore reaches MarcaModificado.
    connect(txtPiePagina, &QPlainTextEdit::textChanged, this, [this] { MarcaModificado(); });
    connect(txtBaseDatosServidorConta, &QComboBox::editTextChanged, this, [this] { MarcaModificado(); });
    for (QTableWidget* g : {FGCuentas, FGCuentaNoValidar}) g->installEventFilter(this);
    for (QTableWidget* g : {FGCuentas, FGCuentaNoValidar})
        connect(g, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem* it) {
            // itemChanged also fires when code fills the grid, so silencio_ has to be set during
            // such a fill. Otherwise a row whose first cell is still blank would be removed while
            // it was being built.
            if (silencio_) return;
            // The first column decides whether the row exists: blanking it, or leaving only
            // spaces, drops the row. A change in another column just marks the form.
            if (it->column() == 0 && it->text().trimmed().isEmpty()) QuitaRenglonLista(g, it->row());
            else MarcaModificado();
        });
    // Edited and checked against the accounting catalogue only with the account mask.
    fgRetenciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmDatosEMPRESA::ConectaReglas()
{
    connect(btnGUARDAR, &QPushButton::clicked, this, [this] { Guarda(); });
    connect(btnCERRAR, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMODIFICAR, &QPushButton::clicked, this, [this] {
        controles::MuestraAyuda(QString());
        // On tab 2 editing starts at the product code format, field 16; on the other tabs it
        // starts at field 2.
        PonFoco(sTabStrip1->TabActual() == 2 ? RtxtDatosEMPRESA[16] : RtxtDatosEMPRESA[2]);
    });

    // Required general fields.
    const std::pair<sText*, QString> requeridos[] = {
        {RtxtDatosEMPRESA[1], QStringLiteral("Debe de especificar el NOMBRE de la empresa...")},
        {RtxtDatosEMPRESA[14], QStringLiteral("Debe de especificar la ruta de la base de datos del CATALOGO DE CUENTAS...")},
        {RtxtDatosEMPRESA[16], QStringLiteral("Debe de especificar el formato para la clave del producto...")},
    };
    // Each lambda copies its field and message, since the array is local to this method and the
    // handlers outlive it.
    for (const auto& [campo, mensaje] : requeridos)
        connect(campo, &sText::Validar, this, [this, campo, mensaje](const QVariant& v, bool* cancelar) {
            // The three fields share a minimum of three characters after trimming: "AB  " counts
            // as two and is refused, while "ABC" passes.
            if (silencio_ || v.toString().trimmed().size() >= 3) return;
            // The catalogue path is asked for only where the link uses a file.
            if (campo == RtxtDatosEMPRESA[14] && (!chkEnlaceContable->isChecked() || chkSQL->isChecked())) return;
            Mensaje(mensaje, Icono::Informacion, kRequerido);
            *cancelar = true;
        });
    // Esc on the name closes as the Close button does.
    connect(RtxtDatosEMPRESA[1], &sText::KeyDown, this, [this](int* tecla, int) {
        // Other keys pass through untouched. Esc is zeroed through the pointer before the window
        // closes, so the field does not go on to process it.
        if (*tecla != controles::kTeclaEsc) return;
        *tecla = 0;
        close();
    });

    // Accounting link switches.
    connect(chkEnlaceContable, &QCheckBox::clicked, this, [this] { HabilitaEnlace(); });
    connect(chkSQL, &QCheckBox::clicked, this, [this] { HabilitaEnlace(); });
    connect(cmdConectar, &QPushButton::clicked, this, &frmDatosEMPRESA::Conectar);
    connect(Buscar0, &QPushButton::clicked, this, [this] { BuscaArchivo(0); });
    connect(Buscar2, &QPushButton::clicked, this, [this] { BuscaArchivo(2); });

    // Product grouping levels and their names.
    for (int k = 0; k < 4; ++k) {
        // clicNivel_ must be set before ReglasNivel runs, because that method reads and clears it
        // to tell a click from a plain exit of the box.
        connect(sCheck1[size_t(k)], &QCheckBox::clicked, this, [this, k] {
            MarcaModificado(true);
            clicNivel_ = true;
            ReglasNivel(k);
        });
        sCheck1[size_t(k)]->installEventFilter(this);
        sText* nombre = NombreLINSSS[size_t(k)];
        connect(nombre, &sText::LostFocus, this, [this, k, nombre] {
            // A name is demanded only while its level is ticked. After the message the focus goes
            // back to the same field, so the user stays there until a name is typed, the level is
            // unticked or Esc is used.
            if (silencio_ || SalioConEsc(nombre) || !sCheck1[size_t(k)]->isChecked()) return;
            if (!nombre->TextoSinFormato().trimmed().isEmpty()) return;
            Mensaje(te::kFaltaNombreAgrupador, Icono::Critico, kError);
            PonFoco(nombre);
        });
        // textChanged also fires on setText, so the label follows the name whether it is typed or
        // loaded.
        connect(nombre, &QLineEdit::textChanged, this, [this, k](const QString& t) {
            lblNivelLinea[size_t(k)]->setText(QStringLiteral("Nivel contable de ") + t.trimmed());
        });
    }

    // Product code type and format.
    for (int i = 0; i < 2; ++i) connect(TipoPRODUCTO[size_t(i)], &QCheckBox::clicked, this, [this, i] { CambioTipoCodigo(i); });
    // The key is rewritten in place before the field uses it. The type box is read at each key
    // press, so changing the code type takes effect at once without reconnecting.
    connect(RtxtDatosEMPRESA[16], &sText::KeyPress, this,
            [this](int* tecla) { *tecla = admin::TeclaFormato(*tecla, TipoPRODUCTO[0]->isChecked()); });

    // Budget tab.
    const std::array<sCheck*, 3> modos{CheckSoloCuenta, CheckCuentayCCosto2, CheckMixto};
    for (int i = 0; i < 3; ++i) connect(modos[size_t(i)], &QCheckBox::clicked, this, [this, i] { CambioModoValidacion(i); });
    // setChecked does not emit clicked, so the change made through the label has to be marked by
    // hand.
    connect(lblCapturaSolicSinPresupuesto, &controles::sLabel::Click, this, [this] {
        chkCapturaSolicSinPresupuesto->setChecked(!chkCapturaSolicSinPresupuesto->isChecked());
        MarcaModificado();
    });
    connect(chkMetas, &QCheckBox::clicked, this, [this] { AplicaMetas(); });

    // Two switches that the rest of the login sees at once, before any save.
    connect(sCheckCambioPartida, &QCheckBox::clicked, this, [](bool v) { Parametros().EMP_CambiarPartida = v; });
    connect(chkRFCdelProveedor, &QCheckBox::clicked, this, [](bool v) { Parametros().PAR_RFCProveedor = v; });
}

// Three cases. With the link off, everything below it is disabled; with the link on and chkSQL
// off, only the file path and its search button open; with both on, only the server fields and the
// connect button do. The tick in chkSQL is kept while the box is disabled.
void frmDatosEMPRESA::HabilitaEnlace()
{
    const bool enlace = chkEnlaceContable->isChecked();
    const bool servidor = chkSQL->isChecked();
    chkSQL->setEnabled(enlace);
    RtxtDatosEMPRESA[14]->setEnabled(enlace && !servidor);
    Buscar0->setEnabled(enlace && !servidor);
    for (QWidget* w : std::initializer_list<QWidget*>{txtServidorConta, txtUsuarioServidorConta, txtPasswordServidorConta,
                                                      txtBaseDatosServidorConta, cmdConectar})
        w->setEnabled(enlace && servidor);
}

void frmDatosEMPRESA::MuestraNiveles(const admin::NivelesAgrupacion& n, bool alCargar)
{
    // Holds silencio_ until the method returns. Disabling a control that has the focus makes it
    // lose it, and the focus handlers would otherwise run in the middle of the update.
    ui::Silencio s(silencio_);
    for (size_t i = 0; i < 4; ++i) {
        sCheck1[i]->setChecked(n[i].marcado);
        sCheck1[i]->setEnabled(n[i].habilitado);
        NombreLINSSS[i]->setText(n[i].nombre);
        NombreLINSSS[i]->setEnabled(n[i].nombreHabilitado);
        // Set explicitly because textChanged is not emitted when the name being written equals the
        // one already there.
        lblNivelLinea[i]->setText(QStringLiteral("Nivel contable de ") + n[i].nombre.trimmed());
        // The account-level fields keep their state until the next load.
        if (alCargar) {
            lblNivelLinea[i]->setEnabled(n[i].marcado);
            txtNivelLinea[i]->setEnabled(n[i].marcado);
        }
    }
}

// Inverse of MuestraNiveles: it collects the ticks, names and enabled states so the rules can work
// on plain data. The account-level fields are not part of it.
admin::NivelesAgrupacion frmDatosEMPRESA::NivelesEnPantalla() const
{
    admin::NivelesAgrupacion n;
    for (size_t i = 0; i < 4; ++i) {
        n[i].marcado = sCheck1[i]->isChecked();
        n[i].habilitado = sCheck1[i]->isEnabled();
        n[i].nombre = NombreLINSSS[i]->TextoSinFormato();
        n[i].nombreHabilitado = NombreLINSSS[i]->isEnabled();
    }
    return n;
}

// Reads the four levels from the screen, lets AplicaCambioNivel adjust that copy for level k, and
// writes the result back. Both a click and leaving the box end up here.
void frmDatosEMPRESA::ReglasNivel(int k)
{
    // With no pending change, the Save button is left as it is.
    if (modificado_) btnGUARDAR->setEnabled(RutaCatalogoValida());
    admin::NivelesAgrupacion n = NivelesEnPantalla();
    // Changes n in place and returns the level whose name should take the focus, or a negative
    // number for none.
    const int foco = admin::AplicaCambioNivel(n, k);
    MuestraNiveles(n);
    // Reading and clearing in one step makes a click count only once. Clicking box 2 keeps the
    // current tab; leaving box 2 unticked with the keyboard moves to tab 1.
    const bool porClic = std::exchange(clicNivel_, false);
    if (!porClic && !n[size_t(k)].marcado) sTabStrip1->setTabActual(1);
    if (foco >= 0) PonFoco(NombreLINSSS[size_t(foco)]);
}

// Applies the same rules as a click when the focus leaves a level box. teclaNivel_ is cleared
// before any early return, so one Esc excuses only one exit.
void frmDatosEMPRESA::SalidaNivel(int k, QFocusEvent* e)
{
    // Not when the window or a menu took the focus, nor when the tab hid the box, nor after Esc.
    const bool esc = std::exchange(teclaNivel_, 0) == controles::kTeclaEsc;
    if (silencio_ || esc || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason ||
        !sCheck1[size_t(k)]->isVisible() || !controles::SaleDentroDeSuVentana(sCheck1[size_t(k)]))
        return;
    ReglasNivel(k);
}

void frmDatosEMPRESA::CambioTipoCodigo(int elegido)
{
    // The two boxes work as a pair.
    const bool valor = TipoPRODUCTO[size_t(elegido)]->isChecked();
    // 1 - elegido is the other box: 0 gives 1 and 1 gives 0. Clicking the ticked box unticks it
    // and ticks its partner, so one of them stays chosen. setChecked emits no clicked, so this
    // does not call itself back.
    TipoPRODUCTO[size_t(1 - elegido)]->setChecked(!valor);
    // Read only after the pair has settled; before that, box 0 could still hold its old state when
    // box 1 was the one clicked.
    const bool numerica = TipoPRODUCTO[0]->isChecked();
    RtxtDatosEMPRESA[16]->setText(admin::FormatoSegunTipo(RtxtDatosEMPRESA[16]->TextoSinFormato(), numerica));
    MarcaModificado(true);
    PonFoco(RtxtDatosEMPRESA[16]);
}

void frmDatosEMPRESA::CambioModoValidacion(int elegido)
{
    const std::array<sCheck*, 3> modos{CheckSoloCuenta, CheckCuentayCCosto2, CheckMixto};
    // Passes the states as they stand after the click, plus which box was clicked, so the rule can
    // settle the three together. Writing them back does not trigger this handler again.
    const auto r = admin::ModosValidacion({modos[0]->isChecked(), modos[1]->isChecked(), modos[2]->isChecked()}, elegido);
    for (size_t i = 0; i < 3; ++i) modos[i]->setChecked(r[i]);
}

// Disabling a Qt container also disables the controls inside it, so one call per frame is enough.
void frmDatosEMPRESA::AplicaMetas()
{
    fraTrimCaptura->setEnabled(chkMetas->isChecked());
    fraTrimBlock->setEnabled(chkMetas->isChecked());
}

// The keys form a chain: direction, sub-direction, department, deliver to. As each of the first
// three loses the focus, its handler shows the name and remembers the key; the first two also
// enable later fields and move the focus on.
void frmDatosEMPRESA::ConectaConcentrado()
{
    using solicitudes::AreaCatalogo;
    // Directions are the rows whose department key is 0; the department field below excludes those
    // same rows with <> 0.
    solicitudes::PreparaCatalogoEncabezado(txtClaveDire, "GEN_DirecDepa", "DYD_ClaveDire", "DYD_ClaveDepa = 0");
    solicitudes::PreparaCatalogoEncabezado(txtClaveSubDire, "GEN_SubDirecDepa", "SDD_ClaveSubDire", "");
    solicitudes::PreparaCatalogoEncabezado(txtClaveDepa, "DEPARTAMENTO", "DYD_ClaveDepa", "");
    solicitudes::PreparaCatalogoEncabezado(txtEntregarEn, "INV_Almacen", "", "");
    solicitudes::PreparaCatalogoEncabezado(txtParaUsarEn, "INV_TipoOrigenDestino", "", "");
    solicitudes::PreparaCatalogoEncabezado(TxtAlmacen, "INV_Almacen", "", "");
    solicitudes::PreparaCatalogoEncabezado(txtGpo, "GEN_Grupo", "LIN_Clave", "");
    for (sText* t : {txtClaveDepa, txtEntregarEn, TxtAlmacen}) t->setEditPermiteCero(false);
    for (sText* campo : {txtClaveDire, txtClaveSubDire, txtClaveDepa, txtEntregarEn, txtParaUsarEn, TxtAlmacen, txtGpo}) {
        connect(campo, &sText::KeyDown, this, [this, campo](int* tecla, int) {
            if (*tecla != controles::kTeclaF2 && *tecla != controles::kTeclaF3) return;
            // Must be read before the key is zeroed on the next line, or F3 could no longer be
            // told from F2.
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            const AreaCatalogo area = campo == txtClaveSubDire ? AreaCatalogo::Subdireccion
                                      : campo == txtClaveDepa  ? AreaCatalogo::Departamento
                                                               : AreaCatalogo::Otra;
            solicitudes::BuscaCatalogoEncabezado(this, campo, porClave, area, txtClaveDire->Text().toInt());
        });
    }
    // Reads the field at each call, so handlers see the current direction; blank text gives 0. It
    // captures only the form pointer, so the handlers can keep copies after this method returns.
    const auto direccion = [this] { return int32_t(txtClaveDire->Text().toLongLong()); };

    // Direction.
    connect(txtClaveDire, &QLineEdit::textEdited, this, [this] {
        // A sub-direction belongs to one direction, so its key and name are dropped as soon as the
        // user types in the direction.
        txtClaveSubDire->clear();
        lblNomTitSubDire->clear();
    });
    connect(txtClaveDire, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        // Blank or non-numeric text converts to 0 and is refused along with negative keys.
        if (silencio_ || v.toLongLong() >= 1) return;
        Mensaje(te::kFaltaDireccion, Icono::Informacion, kError);
        *cancelar = true;
    });
    connect(txtClaveDire, &sText::LostFocus, this, [this, direccion] {
        if (silencio_ || SalioConEsc(txtClaveDire)) return;
        const ContextoSesion ctx;
        const int32_t dire = direccion();
        if (dire > 0) {
            bool ok = false;
            // A direction that is not found leaves the label empty instead of showing the previous
            // name.
            lblNomTitDire->setText(NombreDireccion(ctx.empresa, dire, ok).value_or(QString()));
            // A lookup that yields no answer counts as having no sub-directions, so the field is
            // disabled and the focus goes to the department.
            txtClaveSubDire->setEnabled(admin::DireccionConSubdirecciones(ctx.empresa, dire).value_or(false));
        }
        txtClaveSubDire->setCatRestriccion(dire > 0 ? QStringLiteral("SDD_ClaveDire = %1").arg(dire) : QString());
        RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kFormaEmpresa, QStringLiteral("DirClave"), modo_recuerda::kGuarda,
                              QString::number(dire));
        txtClaveDepa->setEnabled(true);
        txtEntregarEn->setEnabled(true);
        PonFoco(txtClaveSubDire->isEnabled() ? txtClaveSubDire : txtClaveDepa);
    });

    // Sub-direction.
    connect(txtClaveSubDire, &sText::GotFocus, this, [this, direccion] {
        const int32_t dire = direccion();
        // Rebuilt on entry as well, so the search uses the direction on screen at that moment: 12
        // gives "SDD_ClaveDire = 12", and no direction removes the filter.
        txtClaveSubDire->setCatRestriccion(dire > 0 ? QStringLiteral("SDD_ClaveDire = %1").arg(dire) : QString());
    });
    connect(txtClaveSubDire, &sText::LostFocus, this, [this, direccion] {
        if (silencio_ || SalioConEsc(txtClaveSubDire)) return;
        const ContextoSesion ctx;
        const int32_t sub = int32_t(txtClaveSubDire->Text().toLongLong());
        bool ok = false;
        // Only a positive key is looked up. With 0 or blank the label is emptied, and 0 is then
        // remembered as the last key.
        const auto leida = sub > 0 ? LeeSubDireccion(ctx.empresa, direccion(), sub, ok) : std::nullopt;
        lblNomTitSubDire->setText(leida ? leida->nombre : QString());
        RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kFormaEmpresa, QStringLiteral("SubDirClave"), modo_recuerda::kGuarda,
                              QString::number(sub));
        txtEntregarEn->setEnabled(true);
        if (txtClaveDepa->isEnabled()) PonFoco(txtClaveDepa);
    });

    // Department.
    connect(txtClaveDepa, &sText::GotFocus, this, [this, direccion] {
        txtClaveDepa->setCatRestriccion(QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDEPA <> 0").arg(direccion()));
    });
    connect(txtClaveDepa, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        if (silencio_ || v.toLongLong() >= 1) return;
        Mensaje(te::kFaltaDepartamento, Icono::Critico, kError);
        *cancelar = true;
    });
    connect(txtClaveDepa, &sText::LostFocus, this, [this, direccion] {
        if (silencio_ || SalioConEsc(txtClaveDepa)) return;
        const int32_t depa = int32_t(txtClaveDepa->Text().toLongLong());
        // Without a key, the name shown and the remembered department stay as they were.
        if (depa <= 0) return;
        const ContextoSesion ctx;
        const auto leido = LeeDepartamento(ctx.empresa, direccion(), depa);
        lblNomTitDepa->setText(leido ? leido->nombre : QString());
        RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kFormaEmpresa, QStringLiteral("DepaClave"), modo_recuerda::kGuarda,
                              QString::number(depa));
    });

    // Deliver to.
    connect(txtEntregarEn, &sText::GotFocus, this, [this] {
        // Deliver to depends on a department. Without one the form beeps and sends the focus back,
        // provided that field is enabled to receive it.
        if (txtClaveDepa->Text().toLongLong() >= 1) return;
        QApplication::beep();
        if (txtClaveDepa->isEnabled()) PonFoco(txtClaveDepa);
    });
    connect(txtEntregarEn, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        // Any non-blank text passes here; unlike the direction and department, this key is not
        // required to be a number of 1 or more.
        if (silencio_ || !v.toString().trimmed().isEmpty()) return;
        Mensaje(te::kFaltaEntregarEn, Icono::Critico, kError);
        *cancelar = true;
    });

    // Use in: a destination of no direction or of the direction given.
    connect(txtParaUsarEn, &sText::Validar, this, [this, direccion](const QVariant& v, bool* cancelar) {
        if (silencio_) return;
        // The direction is read now, so the same destination key can be accepted under one
        // direction and refused under another.
        const auto r = solicitudes::ValidaDestino(gConexion, int32_t(v.toLongLong()), direccion(), 0);
        // Cases that return let the user leave the field; those that break reach the cancellation
        // after the switch. Fallo also cancels, but shows no message here.
        switch (r.resultado) {
        case solicitudes::ResultadoDestino::Valido: lblParaUsarEn->setText(r.descripcion.trimmed()); return;
        case solicitudes::ResultadoDestino::SinClave:
            // Said, but the field may still be left.
            Mensaje(solicitudes::MensajeDestino(r.resultado), Icono::Informacion, solicitudes::textos::kTituloFaltaDestino);
            return;
        case solicitudes::ResultadoDestino::NoExiste:
        case solicitudes::ResultadoDestino::OtraDireccion:
            Mensaje(solicitudes::MensajeDestino(r.resultado), Icono::Informacion, windowTitle());
            break;
        case solicitudes::ResultadoDestino::Fallo: break;
        }
        *cancelar = true;
    });
}

}  // namespace provexa
