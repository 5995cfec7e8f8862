/*
 * Lets the user cancel the pending quantity of chosen lines of one purchase order. A folio
 * accepted by ValidaFolio goes to CargaOrden, which keeps the order in orden_ and fills the grid
 * model; ticks in the grid come back as MarcaEditada and recompute the totals. Grabar hands the
 * ticked lines, with the version and tax flag kept from that load, to CancelaRenglonesOC and turns
 * the outcome into a message, a reload or a cleared window. Restaura drops the order, so a save
 * made after it carries folio 0.
 */
#include "purchasing/forms/scancordencompraprod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

#include "core/basedatos.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/forms/modelo_cancelacion_oc.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::compras {

namespace {

// The exact amount's digits, whatever its size; no value shows blank.
QString TotalCancelacion(const std::optional<Moneda>& m)
{
    return m ? ImagenCancelacion(*m, QStringLiteral("###,###.#0")) : QString();
}

// Index 0 is a filler, so the request type of an order, 1 to 5, is also the index of its caption:
// type 2 reads "Urgente".
const char* const kTiposSolicitud[] = {"", "Ordinaria", "Urgente", "Contrato", "Asignada Ordinaria", "Asignada Urgente"};

// Check mark and highlight change together. A type that matches no option leaves the whole row
// unchecked and plain, because each option is painted on its own comparison.
void PintaOpcion(QRadioButton* o, bool elegida)
{
    o->setChecked(elegida);
    o->setStyleSheet(elegida ? QStringLiteral("background-color: yellow") : ui::EstiloSinFoco());
}

}  // namespace

SCancOrdenCOMPRAProd::SCancOrdenCOMPRAProd(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("SCancOrdenCOMPRAProd"));
    setWindowTitle(kTituloCancelacionProductos);
    // Closing the window, also through btnSALIR, destroys it, so a pointer to it must not be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(kTituloCancelacionProductos);
    raiz->addWidget(NewSkin1);

    auto* cab = new QGridLayout;
    const auto etiqueta = [&](const QString& nombre) {
        auto* l = new controles::sLabel(this, nombre);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(90);
        return l;
    };
    cab->addWidget(new QLabel(QStringLiteral("Folio O.C."), this), 0, 0);
    txtFolioORDEN = new controles::sText(this, QStringLiteral("txtFolioORDEN"), controles::sText::Numero);
    txtFolioORDEN->setToolTip(QStringLiteral("Folio de la Orden de Compra"));
    txtFolioORDEN->setMaximumWidth(100);
    cab->addWidget(txtFolioORDEN, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Fecha"), this), 0, 2);
    cab->addWidget(lblFechaELAB = etiqueta(QStringLiteral("lblFechaELAB")), 0, 3);
    cab->addWidget(new QLabel(QStringLiteral("Cotización"), this), 0, 4);
    cab->addWidget(lblCotizacion = etiqueta(QStringLiteral("lblCotizacion")), 0, 5);
    cab->addWidget(new QLabel(QStringLiteral("Solicitud"), this), 1, 0);
    cab->addWidget(lblFolioSol = etiqueta(QStringLiteral("lblFolioSol")), 1, 1);
    cab->addWidget(new QLabel(QStringLiteral("Almacén"), this), 1, 2);
    cab->addWidget(lblAlmacen = etiqueta(QStringLiteral("lblAlmacen")), 1, 3);
    cab->addWidget(lblProveedor = etiqueta(QStringLiteral("lblProveedor")), 1, 4, 1, 2);
    // The request block: its date, "Para uso", direction and department.
    cab->addWidget(new QLabel(QStringLiteral("Fecha Sol."), this), 2, 0);
    cab->addWidget(lblFechaSol = etiqueta(QStringLiteral("lblFechaSol")), 2, 1);
    cab->addWidget(new QLabel(QStringLiteral("Para uso"), this), 2, 2);
    cab->addWidget(lblUsoEn = etiqueta(QStringLiteral("lblUsoEn")), 2, 3);
    cab->addWidget(lblDireccion = etiqueta(QStringLiteral("lblDireccion")), 2, 4);
    cab->addWidget(lblPersonaSol = etiqueta(QStringLiteral("lblPersonaSol")), 2, 5);
    raiz->addLayout(cab);

    auto* tipos = new QHBoxLayout;
    auto* tipoSol = new controles::sFrame(QStringLiteral("Tipo de Solicitud"), this, QStringLiteral("fraTipoSol"));
    auto* hs = new QHBoxLayout(tipoSol);
    for (int i = 1; i <= 5; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(kTiposSolicitud[i]), tipoSol);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // Qt refuses to uncheck the selected button of an auto-exclusive set, and PintaOpcion has
        // to be able to uncheck each one by itself.
        Option1[size_t(i)]->setAutoExclusive(false);
        // Mouse clicks pass through, since these options show what the order holds instead of
        // asking for it.
        Option1[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        hs->addWidget(Option1[size_t(i)]);
    }
    auto* tipoOrd = new controles::sFrame(QStringLiteral("Tipo de Orden"), this, QStringLiteral("fraTipoOrden"));
    auto* ho = new QHBoxLayout(tipoOrd);
    for (int i = 1; i <= 2; ++i) {
        Option2[size_t(i)] = new QRadioButton(i == 1 ? QStringLiteral("Compra") : QStringLiteral("Trabajo"), tipoOrd);
        Option2[size_t(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        Option2[size_t(i)]->setAutoExclusive(false);
        Option2[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        ho->addWidget(Option2[size_t(i)]);
    }
    tipos->addWidget(tipoSol, 3);
    tipos->addWidget(tipoOrd, 1);
    raiz->addLayout(tipos);

    modelo = new ModeloCancelacionOC(this);
    FG = new QTableView(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setModel(modelo);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->verticalHeader()->setDefaultSectionSize(20);
    FG->horizontalHeader()->setStretchLastSection(true);
    // Widths go by position, so a column inserted in ModeloCancelacionOC needs its width inserted
    // at the same place here.
    const int anchos[] = {100, 220, 70, 60, 70, 45, 80, 80, 28, 75, 80, 95, 80};
    for (int c = 0; c < int(std::size(anchos)); ++c) FG->setColumnWidth(c, anchos[c]);
    FG->setMinimumHeight(220);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    auto* espec = new controles::sFrame(QStringLiteral("Especificaciones"), this, QStringLiteral("fraEspecificaciones"));
    auto* ge = new QGridLayout(espec);
    const char* const deptos[] = {"Almacén General", "Almacen Papeleria", "Compras"};
    for (int i = 0; i < 3; ++i) {
        // These three keep Qt's default auto-exclusion within their frame, so choosing one
        // releases the other. None starts checked, and Departamento reports that as no department.
        optCancelEn[size_t(i)] = new QRadioButton(QString::fromUtf8(deptos[i]), espec);
        optCancelEn[size_t(i)]->setObjectName(QStringLiteral("optCancelEn(%1)").arg(i));
        ge->addWidget(optCancelEn[size_t(i)], 0, i);
    }
    ge->addWidget(new QLabel(QStringLiteral("Clave"), espec), 1, 0);
    txtPassword = new QLineEdit(espec);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    ge->addWidget(txtPassword, 1, 1, 1, 2);
    ge->addWidget(new QLabel(QStringLiteral("Motivo de Cancelación"), espec), 2, 0);
    txtMotivo = new controles::sText(espec, QStringLiteral("txtMotivo"));
    txtMotivo->setMaxLength(250);
    // textEdited fires for the user's typing but not for setText, so the rewrite below does not
    // call this handler again. setText moves the cursor to the end, so its position is saved and
    // put back: typing "b" inside "AC" gives "ABC" with the cursor still after the B.
    connect(txtMotivo, &QLineEdit::textEdited, txtMotivo, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = txtMotivo->cursorPosition();
            txtMotivo->QLineEdit::setText(t.toUpper());
            txtMotivo->setCursorPosition(pos);
        }
    });
    ge->addWidget(txtMotivo, 2, 1, 1, 2);
    pie->addWidget(espec, 2);

    auto* totales = new QGridLayout;
    const auto total = [&](int fila, const QString& texto, const QString& nombre) {
        totales->addWidget(new QLabel(texto, this), fila, 0);
        auto* l = etiqueta(nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totales->addWidget(l, fila, 1);
        return l;
    };
    lblSubTOTAL = total(0, QStringLiteral("SubTotal"), QStringLiteral("lblSubTOTAL"));
    lblImpuesto = total(1, QStringLiteral("Impuesto"), QStringLiteral("lblImpuesto"));
    lblTOTAL = total(2, QStringLiteral("TOTAL"), QStringLiteral("lblTOTAL"));
    pie->addLayout(totales, 1);
    raiz->addLayout(pie);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnGrabar = new controles::sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    btnSALIR = new controles::sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addWidget(btnGrabar);
    botones->addWidget(btnSALIR);
    raiz->addLayout(botones);

    // Only a refusal writes to the flag; an accepted folio has already been loaded by the time
    // ValidaFolio returns.
    connect(txtFolioORDEN, &controles::sText::Validar, this, [this](const QVariant& valor, bool* cancelar) {
        if (!ValidaFolio(long(Val(valor.toString())))) *cancelar = true;
    });
    // The first tick opens the permission code and reason fields. Removing the tick does not close
    // them again; Restaura does.
    connect(modelo, &ModeloCancelacionOC::MarcaEditada, this, [this] {
        txtPassword->setEnabled(true);
        txtMotivo->setEnabled(true);
        CalculaTotales();
    });
    connect(btnGrabar, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    // Must come after the widgets are built, because it touches nearly all of them, and before the
    // date is set, because it blanks lblFechaELAB too.
    Restaura();
    lblFechaELAB->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    resize(1140, 600);
}

// Stops at the first check that fails. A folio below 1 or a failed read leaves the window as it
// was, while a missing or cancelled order clears it, so an order shown earlier cannot be taken for
// the folio just typed.
bool SCancOrdenCOMPRAProd::ValidaFolio(long folio)
{
    if (folio < 1) {
        Mensaje(QStringLiteral("Debe de especificar el Folio de la Orden de Compra..."), Icono::Critico, QStringLiteral("ERROR"));
        return false;
    }
    bool ok = false;
    // There are two ways to get no order: ok false means the read failed and the database error is
    // reported, while ok true with an empty result means the folio does not exist.
    const auto orden = LeeOrdenCancelable(*gConexion, folio, ok);
    if (!ok) {
        ManejaErrorBD(gConexion);
        return false;
    }
    if (!orden) {
        Mensaje(QStringLiteral("NO EXISTE ese Folio de Orden de Compra..."), Icono::Critico, QStringLiteral("ERROR"));
        Restaura();
        return false;
    }
    // Status "C" is the only one refused here; an order in another status is loaded, and
    // CancelaRenglonesOC has the last word when saving.
    if (orden->estatus == QLatin1String("C")) {
        Mensaje(QStringLiteral("La ORDEN DE COMPRA fué CANCELADA anteriormente, Verifique..."), Icono::Exclamacion,
                QStringLiteral("MENSAJE"));
        Restaura();
        return false;
    }
    CargaOrden(*orden);
    return true;
}

void SCancOrdenCOMPRAProd::CargaOrden(const OrdenCancelable& orden)
{
    // Grabar takes the folio, version and tax flag from this copy, not from the screen, so the
    // copy has to change together with what is shown.
    orden_ = orden;
    // When the call comes from the folio field the number is already there and the text is left
    // alone; it is written only when the order differs from what the field holds.
    if (Val(txtFolioORDEN->TextoSinFormato()) != double(orden.folio)) txtFolioORDEN->setText(qlonglong(orden.folio));
    lblFechaELAB->setText(orden.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    lblCotizacion->setText(orden.cotizacion);
    lblFolioSol->setText(QString::number(orden.solicitud));
    // The request as it stands; a failed read has been reported and leaves the block empty.
    const auto sol = seguimiento::LeeSolicitudSeguimiento(gConexion, int32_t(orden.solicitud));
    // A failed read gives an empty sol and a missing request gives encontrada false. Both blank
    // the four labels below, so nothing of the previous order's request remains beside the new
    // one.
    const bool conSolicitud = sol && sol->encontrada;
    lblFechaSol->setText(conSolicitud && sol->fecha.isValid() ? sol->fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblUsoEn->setText(conSolicitud ? sol->usoEn : QString());
    lblDireccion->setText(conSolicitud ? sol->direccion : QString());
    lblPersonaSol->setText(conSolicitud ? sol->personaSol : QString());
    lblAlmacen->setText(QString::number(orden.entregarEn));
    // An order whose supplier has no name still shows the key: key 57 reads "Proveedor borrado:
    // 57".
    lblProveedor->setText(orden.proveedor.isEmpty()
                              ? QStringLiteral("Proveedor borrado: %1").arg(orden.proveedorClave)
                              : QStringLiteral("Proveedor : %1 - %2").arg(orden.proveedorClave).arg(orden.proveedor));
    for (int i = 1; i <= 5; ++i) PintaOpcion(Option1[size_t(i)], orden.tipoSolicitud == i);
    for (int i = 1; i <= 2; ++i) PintaOpcion(Option2[size_t(i)], orden.tipoOrden == i);
    modelo->Carga(orden.renglones);
    FG->setEnabled(true);
    // Places the cursor on the last line, so 5 lines select row 4. Without the test an empty order
    // would ask the model for row -1.
    if (!orden.renglones.empty()) FG->setCurrentIndex(modelo->index(int(orden.renglones.size()) - 1, 0));
    // Needs the model already loaded, since the totals are worked out from its lines and marks.
    CalculaTotales();
}

// Serves as the starting state in the constructor, as the refusal of a missing or cancelled folio,
// and as the end of a successful save.
void SCancOrdenCOMPRAProd::Restaura()
{
    orden_.reset();
    // Lets the next order whose totals do not fit give its own warning, even if the last one had
    // already warned.
    totalesExceden_ = false;
    txtFolioORDEN->clear();
    FG->setEnabled(false);
    // With no order loaded the options rest on "Urgente" and "Compra".
    for (int i = 1; i <= 5; ++i) PintaOpcion(Option1[size_t(i)], i == 2);
    for (int i = 1; i <= 2; ++i) PintaOpcion(Option2[size_t(i)], i == 1);
    // PintaOpcion has just painted those two defaults yellow. The highlight is taken off again so
    // that yellow marks only types read from an order.
    for (int i = 1; i <= 5; ++i) Option1[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    for (int i = 1; i <= 2; ++i) Option2[size_t(i)]->setStyleSheet(ui::EstiloSinFoco());
    for (auto* l : {lblFechaELAB, lblCotizacion, lblFolioSol, lblFechaSol, lblUsoEn, lblDireccion, lblPersonaSol,
                    lblAlmacen, lblProveedor, lblSubTOTAL, lblImpuesto, lblTOTAL})
        l->clear();
    txtPassword->clear();
    txtMotivo->clear();
    txtPassword->setEnabled(false);
    txtMotivo->setEnabled(false);
    modelo->Limpia();
}

void SCancOrdenCOMPRAProd::CalculaTotales()
{
    // The qualified name is required: inside the class, CalculaTotales alone finds this method,
    // which takes no arguments, and hides the free function that does the sums.
    const TotalesCancelacion t = compras::CalculaTotales(modelo->Renglones(), modelo->Marcados());
    // All three blank rather than a subtotal that does not add up to the total shown.
    const bool caben = t.Caben();
    lblSubTOTAL->setText(caben ? TotalCancelacion(t.subtotal) : QString());
    lblImpuesto->setText(caben ? TotalCancelacion(t.impuesto) : QString());
    lblTOTAL->setText(caben ? TotalCancelacion(t.total) : QString());
    FG->setEnabled(true);
    // Told once each time the totals stop fitting, not on every tick while they do not.
    if (!caben && !totalesExceden_) Mensaje(kTotalCancelacionExcede, Icono::Exclamacion, kTituloCancelacionProductos);
    // Remembers the state for the next tick. Totals that go fits, exceeds, exceeds, fits, exceeds
    // warn twice, at the second and at the fifth.
    totalesExceden_ = !caben;
}

// An empty result means that no option is checked yet; Grabar passes it on as it is and lets the
// outcome report it.
std::optional<DepartamentoCancelacion> SCancOrdenCOMPRAProd::Departamento() const
{
    if (optCancelEn[0]->isChecked()) return DepartamentoCancelacion::AlmacenGeneral;
    if (optCancelEn[1]->isChecked()) return DepartamentoCancelacion::AlmacenPapeleria;
    if (optCancelEn[2]->isChecked()) return DepartamentoCancelacion::Compras;
    return std::nullopt;
}

// Makes no checks of its own: a missing order goes out as folio 0 and a missing department as an
// empty value. CancelaRenglonesOC judges them, and each outcome gets its answer below. Only Hecha
// returns true.
bool SCancOrdenCOMPRAProd::Grabar()
{
    const long folio = orden_ ? orden_->folio : 0;
    // The assigned budgets given back are read on the accounting connection, open for this save.
    ContextoSesion ctx;
    ctx.AbreContable();
    // The version is the one read when the order was loaded, not a fresh one, so that a change
    // made since then can come back as Modificada.
    switch (CancelaRenglonesOC(ctx, *gConexion, folio, modelo->Elegidos(), Departamento(), txtPassword->text(),
                               txtMotivo->Text().toString(), orden_ && orden_->comprometioImpuesto,
                               orden_ ? orden_->version : std::nullopt)) {
    case FinCancelacion::Hecha: Restaura(); return true;
    case FinCancelacion::SinDepartamento: Mensaje(kSinDepartamentoCancelacion, Icono::Informacion); return false;
    case FinCancelacion::ClaveIncorrecta: {
        // A department whose code nobody has set yet says so, not that the code was wrong.
        const QString sinFijar = Departamento() ? AvisoCancelacionSinClave(*gConexion, *Departamento()) : QString();
        Mensaje(sinFijar.isEmpty() ? kClaveCancelacionIncorrecta : sinFijar, Icono::Informacion);
        return false;
    }
    case FinCancelacion::Modificada:
        // The order as it stands now, so the user ticks again what is still pending (a
        // cancelled order clears the window with its message).
        AvisaDocumentoModificado();
        // The reload also replaces orden_ and its version, so the next save is compared with the
        // order now on screen. With folio 0 the reload would only add the message asking for a
        // folio.
        if (folio > 0) ValidaFolio(folio);
        return false;
    case FinCancelacion::Pagada:
        Mensaje(seguimiento::textos::kConPago, Icono::Informacion, seguimiento::textos::kTituloAviso);
        return false;
    case FinCancelacion::Falla:
        // Shows one message for each error the connection holds; the order and its ticks stay in
        // place, so the user can save again.
        for (const auto& e : gConexion->Errors())
            Mensaje(QStringLiteral("Error: ") + e.descripcion, Icono::Critico, kTituloCancelacionProductos);
        return false;
    }
    // Reached only by an outcome outside the cases above. The switch has no default, which lets
    // the compiler warn when a new outcome is not handled.
    return false;
}

void RegistraSCancOrdenCOMPRAProd()
{
    // Each opening builds its own window, so the order and ticks of one are not shared with
    // another.
    RegistraForma(QStringLiteral("SCancOrdenCOMPRAProd"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SCancOrdenCOMPRAProd; });
}

}  // namespace provexa::compras
