/*
 * Asks for an account, a cost centre, two periods, an amount and some texts, and builds the
 * expense workbook from them. The account and the cost centre are typed in boxes, one per level;
 * CambioCuenta and CambioCCosto look up the name whenever a level changes and put it in a label,
 * and Imprime later takes the names from those labels. Imprime gathers everything into a
 * ReporteGastos, runs GeneraReporteGastos and hands over the saved file. Handlers that change
 * boxes hold silencio_ above zero, so their own changes do not call them again.
 */
#include "works/forms/vd_frm_reporte_gastos.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/reloj_arena.h"
#include "works/forms/apertura_obras.h"
#include "works/cifras_obra.h"
#include "works/forms/campos_filtro_obras.h"
#include "works/filtro_cuenta_ccosto.h"
#include "works/reporte_gastos.h"

namespace provexa::obras {

using controles::sLabel;
using controles::sText;

namespace {

// A date field's value; nothing when it is empty.
QDate FechaCampoGastos(const sText* t)
{
    if (t->TextoSinFormato().trimmed().isEmpty()) return {};
    const QDate d = t->Text().toDate();
    // A date that is invalid or before 1900 counts as none, the same as an empty box.
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

// A field of the heading's data; a date or amount no wider than its figures.
sText* CampoGastos(QWidget* padre, const char* nombre, int tipo)
{
    sText* t = ui::Campo(padre, QString::fromLatin1(nombre), tipo);
    // 16777215 is Qt's own limit for a widget's size, so a text box is left free to grow.
    t->setMaximumWidth(tipo == sText::Texto ? 16777215 : 130);
    return t;
}

}  // namespace

VDfrmReporteGastos::VDfrmReporteGastos(QWidget* padre) : QWidget(padre), carpeta(CarpetaPrograma()), con_(gConexion)
{
    QVBoxLayout* raiz = AbreVentanaObras(this, QStringLiteral("VDfrmReporteGastos"), textos_reporte_gastos::kTitulo);
    Encabezado1 = BannerObras(this, raiz, QStringLiteral("Encabezado1"), textos_reporte_gastos::kTitulo);
    auto* g = new QGridLayout;
    RejillaNiveles(g);
    // RejillaFechas runs first and returns the next free row. From row 4 it uses two rows for the
    // periods, one for the amount and one for the print date, so the texts start at row 8.
    RejillaTextos(g, RejillaFechas(g, 4));
    g->setColumnStretch(4, 1);
    raiz->addLayout(g);
    btnIMPRIMIR = BotonImprimirObras(this, raiz, [this] { Imprime(); });
    // An amount that does not fit its column is refused where it is typed.
    connect(txtMinistrado, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        // The value is parsed as Imprime will parse it; Imprime tests again in case the box is
        // still unfit when printing starts.
        if (ImporteObra(txtMinistrado->TextoSinFormato().trimmed())) return;
        Mensaje(textos_reporte_gastos::kMinistradoExcede, Icono::Informacion);
        *cancelar = true;
    });

    const QDate hoy = QDate::currentDate();
    // The execution period starts as the whole current month: in February of a leap year, from the
    // 1st to the 29th.
    txtFechaIni->setText(QDate(hoy.year(), hoy.month(), 1));
    txtFechaFin->setText(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    txtFechaImp->setText(hoy);

    // Without both masks the level boxes are not connected and get no focus; CreaNiveles has
    // already told the user why.
    if (!CreaNiveles()) return;
    ConectaNiveles();
    txtCuenta.first()->setFocus();
}

void VDfrmReporteGastos::RejillaNiveles(QGridLayout* g)
{
    lblCuenta = ui::Etiqueta(this, QStringLiteral("lblCuenta"));
    lblCCosto = ui::Etiqueta(this, QStringLiteral("lblCCosto"));
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Cuenta:")), 0, 0);
    g->addWidget(AreaCajasNiveles(this, txtCuenta, QStringLiteral("txtCuenta")), 0, 1, 1, 3);
    g->addWidget(lblCuenta, 1, 1, 1, 3);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Centro de Costo:")), 2, 0);
    g->addWidget(AreaCajasNiveles(this, txtCCosto, QStringLiteral("txtCCosto")), 2, 1, 1, 3);
    g->addWidget(lblCCosto, 3, 1, 1, 3);
}

int VDfrmReporteGastos::RejillaFechas(QGridLayout* g, int fila)
{
    txtFechaIni = CampoGastos(this, "txtFechaIni", sText::Fecha);
    txtFechaFin = CampoGastos(this, "txtFechaFin", sText::Fecha);
    txtFechaIniRep = CampoGastos(this, "txtFechaIniRep", sText::Fecha);
    txtFechaFinRep = CampoGastos(this, "txtFechaFinRep", sText::Fecha);
    txtMinistrado = CampoGastos(this, "txtMinistrado", sText::Numero);
    txtMinistrado->setAlineacion(1);
    txtMinistrado->setEditPermiteCero(true);
    txtMinistrado->setText(0);
    txtFechaImp = CampoGastos(this, "txtFechaImp", sText::Fecha);
    // The table copies the pointers, so the boxes must exist before it is written.
    const struct {
        const char* caption;
        sText* desde;
        sText* hasta;
    } periodos[] = {{"Periodo de Ejecución:", txtFechaIni, txtFechaFin}, {"Reprogramación:", txtFechaIniRep, txtFechaFinRep}};
    for (const auto& p : periodos) {
        // Each row number is used until its last widget is placed, and only then moved on.
        g->addWidget(ui::Etiqueta(this, QString(), QString::fromUtf8(p.caption)), fila, 0);
        g->addWidget(p.desde, fila, 1);
        g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("al")), fila, 2);
        g->addWidget(p.hasta, fila++, 3);
    }
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Ministrado:")), fila, 0);
    g->addWidget(txtMinistrado, fila++, 1);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha de impresión")), fila, 0);
    g->addWidget(txtFechaImp, fila++, 1);
    return fila;
}

void VDfrmReporteGastos::RejillaTextos(QGridLayout* g, int fila)
{
    // Here the table holds the addresses of the members, because the boxes are made inside the
    // loop and stored through them.
    const struct {
        const char* caption;
        const char* nombre;
        sText** destino;
    } textos[] = {{"Oficio de Autorización:", "TxtOficiodeAutorizacion", &TxtOficiodeAutorizacion},
                  {"Tipo de Inversion:", "TxtTipodeInversion", &TxtTipodeInversion},
                  {"Acuerdo:", "TxtAcuerdo", &TxtAcuerdo}};
    for (const auto& t : textos) {
        sText* caja = CampoGastos(this, t.nombre, sText::Texto);
        caja->setMaxLength(50);
        MayusculasObras(caja, this);
        *t.destino = caja;
        g->addWidget(ui::Etiqueta(this, QString(), QString::fromUtf8(t.caption)), fila, 0);
        g->addWidget(caja, fila++, 1, 1, 3);
    }
}

bool VDfrmReporteGastos::CreaNiveles()
{
    ContextoSesion ctx;
    // The accounting database is opened only when the company is linked to it.
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    if (mascara.isEmpty()) {
        Mensaje(textos_reporte_gastos::kSinMascaraCuenta);
        return false;
    }
    int tab = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCuenta, mascara.trimmed(), txtCuenta, nullptr, tab, siguiente);
    const QString mascaraCC = LeeMascaraContable(ctx.contable, kTipoCCosto);
    if (mascaraCC.isEmpty()) {
        Mensaje(textos_reporte_gastos::kSinMascaraCCosto);
        return false;
    }
    // The cost-centre boxes continue the numbering where the account boxes ended.
    tab = siguiente;
    // The cost-centre boxes side by side as the account's, one per level of their own mask.
    CreaCajasNiveles(kTipoCuenta, mascaraCC.trimmed(), txtCCosto, nullptr, tab, siguiente);
    return true;
}

void VDfrmReporteGastos::ConectaNiveles()
{
    for (int i = 0; i < txtCuenta.size(); ++i) {
        sText* t = txtCuenta[i];
        TeclasFiltroObras(t, this);
        // The level's width is looked up by its position, so each box is filled to its own size
        // when it is left.
        connect(t, &sText::LostFocus, this, [t, i] { RellenaNivel(t, AnchoNivel(kTipoCuenta, i)); });
        connect(t, &sText::Modificado, this, [this, i] { CambioCuenta(i); });
    }
    for (int i = 0; i < txtCCosto.size(); ++i) {
        TeclasFiltroObras(txtCCosto[i], this);
        connect(txtCCosto[i], &sText::Modificado, this, [this, i] { CambioCCosto(i); });
        // When only the account is validated, the cost centre cannot be typed; its boxes stay
        // visible but disabled.
        if (Parametros().EMP_PttosValidarSoloCuenta) txtCCosto[i]->setEnabled(false);
    }
}

void VDfrmReporteGastos::CambioCuenta(int i)
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    if (silencio_ > 0) return;
    // The clearing and filling below change boxes that are connected to this same handler; without
    // this hold each change would start another lookup.
    ui::Silencio s(silencio_);
    lblCuenta->clear();
    // Deeper levels belonged to the account as it was before the change, so they go.
    for (int n = i + 1; n < txtCuenta.size(); ++n) txtCuenta[n]->clear();
    sText* caja = txtCuenta[i];
    RellenaNivel(caja, AnchoNivel(kTipoCuenta, i));
    // A box emptied leaves nothing to look up.
    if (caja->TextoSinFormato().trimmed().isEmpty()) return;
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, txtCuenta, kTipoCuenta).trimmed();
    // The number of levels decides the case: 0 means no such account, fewer than the box's
    // position means it was typed too deep, and anything else goes on to the name.
    const int niveles = MaxNivel(ctx.contable, cuenta, kTipoCuenta);
    if (niveles == 0) {
        Mensaje(textos_filtro_obras::kCuentaNoExiste, Icono::Informacion);
        txtCuenta.first()->setFocus();
        return;
    }
    // Box 3 has i = 2 and needs 3 levels; for an account with 2, the box is cleared and the focus
    // returns to box 2. For the first box the zero case has already returned, so there is always a
    // box before this one.
    if (niveles < i + 1) {
        // The account has no such level.
        caja->clear();
        txtCuenta[i - 1]->setFocus();
        return;
    }
    const QString nombre = BuscaNombreCuenta(ctx.contable, cuenta);
    if (nombre.isEmpty()) {
        Mensaje(textos_filtro_obras::kCuentaNoExiste, Icono::Informacion);
        for (sText* t : txtCuenta) t->clear();
        txtCuenta.first()->setFocus();
        return;
    }
    lblCuenta->setText(nombre);
}

void VDfrmReporteGastos::CambioCCosto(int i)
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    if (silencio_ > 0) return;
    ui::Silencio s(silencio_);
    lblCCosto->clear();
    for (int n = i + 1; n < txtCCosto.size(); ++n) txtCCosto[n]->clear();
    sText* caja = txtCCosto[i];
    const QString texto = caja->TextoSinFormato().trimmed();
    const int ancho = AnchoNivel(kTipoCCosto, i);
    // Only a positive number that fits the level is kept. At a width of 3, "7" is filled with
    // zeros, while "0" and "1234" clear the box.
    if (Val(texto) > 0 && texto.size() <= ancho)
        caja->setText(RellenaCeros(texto, ancho));
    else
        caja->clear();
    QString crudo;
    // The levels are joined without separators, so "001" and "02" give "00102", and
    // FormateaCCostoConSubLinea shapes that for the lookup.
    for (sText* t : txtCCosto) crudo += t->TextoSinFormato().trimmed();
    // All the boxes count here, not just the changed one: emptying the second level still looks up
    // the name of the first. The label stays blank only when every level is empty.
    if (crudo.isEmpty()) return;
    const QString nombre = BuscaNombreCCosto(ctx.contable, FormateaCCostoConSubLinea(QString(), crudo, 0).trimmed());
    if (nombre.isEmpty()) {
        Mensaje(textos_reporte_gastos::kCCostoNoExiste, Icono::Informacion);
        txtCCosto.first()->setFocus();
        return;
    }
    lblCCosto->setText(nombre);
}

void VDfrmReporteGastos::Imprime()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Checked before the button is disabled, so this early return has nothing to restore.
    const std::optional<Moneda> ministrado = ImporteObra(txtMinistrado->TextoSinFormato().trimmed());
    if (!ministrado) {
        Mensaje(textos_reporte_gastos::kMinistradoExcede, Icono::Informacion);
        txtMinistrado->setFocus();
        return;
    }
    // One build at a time.
    btnIMPRIMIR->setEnabled(false);
    ReporteGastos r;
    for (const sText* t : txtCuenta) r.nivelesCuenta << t->TextoSinFormato().trimmed();
    for (const sText* t : txtCCosto) r.nivelesCCosto << t->TextoSinFormato().trimmed();
    // The names are those of the last successful lookups; a level that found nothing left its
    // label blank.
    r.nombreCuenta = lblCuenta->text();
    r.nombreCCosto = lblCCosto->text();
    // A reference into r, not a copy: what the build changes in the data is seen through d
    // afterwards.
    DatosRepGastos& d = r.datos;
    d.cuenta = ObtenCuentaDeNiveles(ctx.contable, txtCuenta, kTipoCuenta).trimmed();
    d.ccostos = ObtenCuentaDeNiveles(ctx.contable, txtCCosto, kTipoCCosto).trimmed();
    d.acuerdo = TxtAcuerdo->TextoSinFormato().trimmed();
    d.tipoInversion = TxtTipodeInversion->TextoSinFormato();
    d.oficioAutorizacion = TxtOficiodeAutorizacion->TextoSinFormato();
    d.fechaIni = FechaCampoGastos(txtFechaIni);
    d.fechaFin = FechaCampoGastos(txtFechaFin);
    d.fechaIniRep = FechaCampoGastos(txtFechaIniRep);
    d.fechaFinRep = FechaCampoGastos(txtFechaFinRep);
    d.ministrado = *ministrado;
    r.fechaImp = FechaCampoGastos(txtFechaImp);
    // The company's name sets this flag of the report; the match may be anywhere in the name but
    // depends on upper and lower case.
    r.torvale = NombreEmpresa(ctx.empresa, ctx.claveEmpresa).contains(QStringLiteral("Torvale"));
    r.carpeta = carpeta;
    LibroExcel libro;
    FinReporteGastos fin;
    {
        ui::RelojDeArena reloj;
        // Events run during the build so the window repaints, and the disabled button keeps a
        // click from starting another.
        fin = GeneraReporteGastos(*con_, ctx.contable, r, libro, [] { QApplication::processEvents(); });
    }
    // The execution period the row was stored with.
    txtFechaIni->setText(d.fechaIni);
    txtFechaFin->setText(d.fechaFin);
    btnIMPRIMIR->setEnabled(true);
    // Any other end stops here, leaving the form as filled in and ultimoArchivo naming the last
    // workbook saved.
    if (fin != FinReporteGastos::Guardado) return;
    ultimoArchivo = r.archivo;
    EntregaLibroObras(r.archivo, abreLibro);
}

}  // namespace provexa::obras
