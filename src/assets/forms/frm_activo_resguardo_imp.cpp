/*
 * Shows one custody receipt and hands it to the print routine together with the options chosen on
 * screen. Typing a number or picking one in the search both lead to CargaResguardo, which stores
 * the receipt in resguardo_ and fills the two list models from it. Imprime then works from
 * resguardo_ and not from the lists, so code that changes a visible row has to change resguardo_
 * too, as event() does. The print button follows the text of txtElaboro, while Imprime makes its
 * own check that a receipt is loaded.
 */
#include "assets/forms/frm_activo_resguardo_imp.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "assets/forms/localiza_activos.h"
#include "assets/forms/modelo_reporte_activos.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

namespace {

// The receipts a search lists: each number once per holder.
const QString kTablaBusquedaResguardoImp = QStringLiteral(
    "(SELECT DISTINCT ACT_NResguardo, CAT_Nombre FROM INV_Activo INNER JOIN INV_Asigna ON ACT_Clave = INV_Clave "
    "INNER JOIN GEN_Personal ON INV_Usuario = CAT_Clave) RESG");

}  // namespace

// The widgets are built first and the signals connected last, so text set during construction does
// not reach the handlers below.
frmActivo_ResguardoImp::frmActivo_ResguardoImp(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Impresión de resguardos?  ")}, padre)
{
    setObjectName(QStringLiteral("frmActivo_ResguardoImp"));
    setWindowTitle(QStringLiteral("Impresión de Resguardos"));
    setProperty("HelpContextID", 1042);
    auto* raiz = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout;
    auto* marcoResg = new controles::sFrame(QStringLiteral("Resguardo"), this, QStringLiteral("fraResguardo"));
    auto* capaResg = new QHBoxLayout(marcoResg);
    capaResg->addWidget(new QLabel(QStringLiteral("No. Resguardo"), marcoResg));
    txtDato = new controles::sText(marcoResg, QStringLiteral("txtDato(0)"), controles::sText::Numero);
    txtDato->setHelp(QStringLiteral("Clave de Resguardo /  F3 Consultar Resguardos"));
    // Eight digits give at most 99,999,999, which fits the int32_t that CargaResguardo converts
    // the text to.
    txtDato->setMaxLength(8);
    txtDato->setFixedWidth(90);
    capaResg->addWidget(txtDato);
    sButton3 = new controles::sButton(QStringLiteral("..."), marcoResg, QStringLiteral("sButton3"));
    sButton3->setFixedWidth(30);
    capaResg->addWidget(sButton3);
    capaResg->addSpacing(20);
    capaResg->addWidget(new QLabel(QStringLiteral("Fecha:"), marcoResg));
    lblFecha = new controles::sLabel(marcoResg, QStringLiteral("lblFecha"));
    lblFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    capaResg->addWidget(lblFecha);
    capaResg->addStretch(1);
    arriba->addWidget(marcoResg, 1);
    auto* marcoUso = new controles::sFrame(QStringLiteral("Uso"), this, QStringLiteral("fraUso"));
    auto* capaUso = new QHBoxLayout(marcoUso);
    // The order matters: the position here is the index into Option1, the value expected from
    // OpcionUsoResguardo and the number Imprime puts in d.uso, so "Compartido" is 1 in all three.
    const char* usos[] = {"Personal", "Compartido", "Colectivo"};
    for (int i = 0; i < 3; ++i) {
        // The shared parent marcoUso is what makes the radio buttons exclusive of one another.
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(usos[i]), marcoUso);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        capaUso->addWidget(Option1[size_t(i)]);
    }
    arriba->addWidget(marcoUso);
    raiz->addLayout(arriba);

    auto* area = new QGridLayout;
    // Adds one row to the grid: caption, key field and name label. It returns the field and hands
    // the label back through the reference lbl, so one call sets two members. The field is
    // disabled because its value comes from the loaded receipt and is not typed.
    auto clave = [&](const QString& etiqueta, const QString& nombre, const QString& nombreLabel, int fila,
                     controles::sLabel*& lbl) {
        auto* t = ui::Campo(this, nombre, controles::sText::Numero);
        t->setEnabled(false);
        t->setFixedWidth(70);
        lbl = ui::Etiqueta(this, nombreLabel);
        area->addWidget(ui::Rotulo(this, etiqueta), fila, 0);
        area->addWidget(t, fila, 1);
        area->addWidget(lbl, fila, 2);
        return t;
    };
    txtClaveDire = clave(QStringLiteral("Dirección"), QStringLiteral("txtClaveDire"), QStringLiteral("lblNomTitDire"), 0,
                         lblNomTitDire);
    txtClaveDepa = clave(QStringLiteral("Departamento"), QStringLiteral("txtClaveDepa"), QStringLiteral("lblNomTitDepa"),
                         1, lblNomTitDepa);
    area->setColumnStretch(2, 1);
    raiz->addLayout(area);

    raiz->addWidget(new QLabel(QStringLiteral("Activos"), this));
    // These headings must keep the order in which CargaResguardo pushes the values of a row.
    // Column 0 is also the cell that event() overwrites.
    activos_ = new ModeloReporteActivos({QStringLiteral("Clave"), QStringLiteral("No. Inventario"),
                                         QStringLiteral("Descripción"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                                         QStringLiteral("Serie"), QStringLiteral("Importe")},
                                        this);
    FGActivos = ListaActivos(this, activos_);
    FGActivos->setObjectName(QStringLiteral("FGActivos"));
    FGActivos->horizontalHeader()->setStretchLastSection(true);
    FGActivos->setColumnWidth(2, 300);
    raiz->addWidget(FGActivos, 2);
    raiz->addWidget(new QLabel(QStringLiteral("Responsable"), this));
    responsables_ = new ModeloReporteActivos({QStringLiteral("Clave"), QStringLiteral("R e s p o n s a b l e")}, this);
    FGResp = ListaActivos(this, responsables_);
    FGResp->setObjectName(QStringLiteral("FGResp"));
    FGResp->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(FGResp, 1);

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Elaboró:"), this));
    txtElaboro = new controles::sText(this, QStringLiteral("txtElaboro"));
    txtElaboro->setMinimumWidth(280);
    abajo->addWidget(txtElaboro);
    chkObs = new controles::sCheck(QStringLiteral("Incluir Observaciones"), this, QStringLiteral("chkObs"));
    chkHistorial = new controles::sCheck(QStringLiteral("Imprimir Historial"), this, QStringLiteral("chkHistorial"));
    abajo->addWidget(chkObs);
    abajo->addWidget(chkHistorial);
    abajo->addStretch(1);
    btnImprimir = new controles::sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnImprimir->setHelp(QStringLiteral("Imprimir Resguardo"));
    btnImprimir->setEnabled(false);
    btnSalir = new controles::sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    abajo->addWidget(btnImprimir);
    abajo->addWidget(btnSalir);
    raiz->addLayout(abajo);
    resize(960, 600);

    connect(txtDato, &controles::sText::Modificado, this, [this] { CargaResguardo(); });
    connect(txtDato, &controles::sText::KeyDown, this, [this](int* tecla, int) {
        // The key code arrives by pointer, and the handler writes 0 back before it opens the
        // search.
        if (*tecla == controles::kTeclaF3) {
            *tecla = 0;
            BuscaResguardo();
        }
    });
    connect(sButton3, &QPushButton::clicked, this, [this] {
        BuscaResguardo();
        txtDato->setFocus();
    });
    // Every typed character is upper-cased.
    connect(txtElaboro, &controles::sText::KeyPress, this, [](int* ascii) {
        // Codes of zero or less are left alone; others are replaced in place, for example 241 (ñ)
        // becomes 209 (Ñ).
        if (*ascii > 0) *ascii = QChar(char16_t(*ascii)).toUpper().unicode();
    });
    // The text is trimmed before the test, so a name made only of spaces keeps the button
    // disabled.
    connect(txtElaboro, &controles::sText::Cambio, this,
            [this] { btnImprimir->setEnabled(!txtElaboro->text().trimmed().isEmpty()); });
    connect(txtElaboro, &controles::sText::Modificado, this, [this] {
        // With a blank name the button is disabled and could not take the focus, hence the same
        // test as above.
        if (!txtElaboro->text().trimmed().isEmpty()) btnImprimir->setFocus();
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

// Empties the stored receipt together with everything drawn from it, so the two stay in step. The
// number field, the use buttons and the print button are left to the caller.
void frmActivo_ResguardoImp::Limpia()
{
    resguardo_ = ResguardoImp{};
    activos_->Pon({});
    responsables_->Pon({});
    txtClaveDire->clear();
    txtClaveDepa->clear();
    lblNomTitDire->clear();
    lblNomTitDepa->clear();
}

void frmActivo_ResguardoImp::CargaResguardo()
{
    const int32_t n = TextoALargo(txtDato->text().trimmed());
    // A number of zero or less, or no connection, ends the call before anything on screen changes.
    if (n <= 0 || !gConexion) return;
    txtClaveDire->clear();
    txtClaveDepa->clear();
    lblNomTitDire->clear();
    lblNomTitDepa->clear();
    const std::optional<ResguardoImp> r = CargaResguardoImp(*gConexion, n);
    // An empty optional is kept apart from a receipt without assets: here nothing was obtained, so
    // printing is switched off and no "does not exist" message is shown.
    if (!r) {
        btnImprimir->setEnabled(false);
        return;
    }
    // A receipt counts as existing only if it has at least one asset. The number is cleared along
    // with the lists, and the focus returns to the field after the message so another can be
    // typed.
    if (r->activos.empty()) {
        txtDato->clear();
        Limpia();
        Mensaje(QStringLiteral("No existe el resguardo especificado"), Icono::Informacion, QStringLiteral("RESGUARDOS"));
        txtDato->setFocus();
        return;
    }
    // This copy outlives the call; Imprime and event() depend on it.
    resguardo_ = *r;
    std::vector<QVariantList> filas;
    for (const ActivoResguardoImp& a : resguardo_.activos)
        filas.push_back({a.clave, a.inventario, a.descripcion, a.marca, a.modelo, a.serie, a.importe});
    activos_->Pon(std::move(filas));
    std::vector<QVariantList> quienes;
    for (const ResponsableResguardoImp& h : resguardo_.responsables) quienes.push_back({h.clave, h.nombre});
    responsables_->Pon(std::move(quienes));
    const int uso = OpcionUsoResguardo(resguardo_.uso);
    // A negative result matches no button and must not reach the index, since size_t(-1) would be
    // far outside the three elements.
    if (uso >= 0) Option1[size_t(uso)]->setChecked(true);
    txtClaveDire->setText(resguardo_.claveDire);
    txtClaveDepa->setText(resguardo_.claveDepa);
    lblNomTitDire->setText(resguardo_.nombreDire);
    lblNomTitDepa->setText(resguardo_.nombreDepa);
}

// Gathers the receipt and the screen options into one value and passes it on. It returns silently
// unless the field holds a positive number, a receipt is loaded and the session has a company,
// which is dereferenced in the last line.
void frmActivo_ResguardoImp::Imprime()
{
    const ContextoSesion ctx;
    if (Val(txtDato->text().trimmed()) <= 0 || resguardo_.numero <= 0 || !ctx.empresa) return;
    ImpresionResguardo d;
    d.resguardo = resguardo_;
    // The use comes from the buttons and not from resguardo_.uso, so a choice changed by hand is
    // the one printed; -1 means that none is ticked.
    d.uso = Option1[0]->isChecked() ? 0 : Option1[1]->isChecked() ? 1 : Option1[2]->isChecked() ? 2 : -1;
    d.fecha = lblFecha->text();
    d.elaboro = txtElaboro->text();
    d.observaciones = chkObs->isChecked();
    d.historial = chkHistorial->isChecked();
    d.empresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    ImprimeResguardo(*ctx.empresa, d);
}

void frmActivo_ResguardoImp::BuscaResguardo()
{
    const double elegido = Val(LocalizaActivos(this, {QStringLiteral("RESGUARDOS"), kTablaBusquedaResguardoImp,
                                                      QStringLiteral("CAT_Nombre"), QStringLiteral("ACT_NResguardo"), 8,
                                                      QStringLiteral("ACT_NResguardo > 0"),
                                                      QStringLiteral("ACT_NResguardo DESC")}));
    // Zero or less is treated as no choice, and the current receipt stays.
    if (elegido <= 0) return;
    // The conversion to an integer keeps all digits: QString::number on the double 1234567 would
    // give "1.23457e+06".
    txtDato->setText(QString::number(qlonglong(elegido)));
    CargaResguardo();
    // The length is read after the load because a receipt that is not found clears the field:
    // "12345" puts the cursor at 5, an empty field at 0.
    txtDato->setCursorPosition(int(txtDato->text().size()));
}

bool frmActivo_ResguardoImp::event(QEvent* e)
{
    // An asset picked in the search dialog takes the key cell of the first asset row.
    if (e->type() == QEvent::WindowActivate && gActivoBuscado != 0) {
        // front() needs at least one asset. The key is changed in both resguardo_ and the list, so
        // the printed receipt agrees with the row shown.
        if (!resguardo_.activos.empty()) {
            resguardo_.activos.front().clave = gActivoBuscado;
            std::vector<QVariantList> filas = activos_->Filas();
            filas.front()[0] = gActivoBuscado;
            activos_->Pon(std::move(filas));
        }
        // Reset even when no receipt was loaded; otherwise the same pick would be applied again at
        // the next activation.
        gActivoBuscado = 0;
    }
    return VentanaActivos::event(e);
}

}  // namespace provexa::activos
