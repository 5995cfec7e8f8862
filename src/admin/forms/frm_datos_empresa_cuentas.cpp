// The company data editor's accounting keys: the account fields as rows of level boxes and the
// retention grid, both against the accounting catalogue, when the window opened with the account
// mask.
#include "admin/forms/frm_datos_empresa.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "admin/cuentas_empresa.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sText;
namespace tc = admin::textos_cuentas;

namespace {

constexpr int kPestanaPolizas = 6;

bool TeclaDeCuenta(int tecla)
{
    return (tecla >= '0' && tecla <= '9') || tecla == ' ' || tecla == 8 || tecla == 13 || tecla == 27;
}

// The cell editor of the retention grid takes digits, ".", "-", "$" and "#" (a level that is
// not a number is cleared once the cell is edited).
class EditorRetencion : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(padre, o, i));
        if (e) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.$#-]*")), e));
        return e;
    }
};

}  // namespace

void frmDatosEMPRESA::PreparaCuentas(bool avisa)
{
    QuitaNivelesCuentas();
    if (!Parametros().EMP_EnlaceContable) return;
    QString mascara, mascaraCC;
    {
        // Both masks on one accounting connection, closed before the boxes are laid out.
        ContextoSesion ctx;
        ctx.AbreContable();
        mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
        mascaraCC = mascara.isEmpty() ? QString() : LeeMascaraContable(ctx.contable, kTipoCCosto);
    }
    if (mascara.isEmpty()) {
        if (avisa)
            Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"), Icono::Critico,
                    windowTitle());
        return;
    }
    mascaraCuenta = mascara;
    conexionesCuentas_ = new QObject(this);
    int tab = 0;
    for (CampoCuenta& c : camposCuenta) {
        const QString m = c.tipo == kTipoCCosto ? mascaraCC : mascara;
        if (m.isEmpty()) continue;
        int siguiente = 0;
        // Side by side, like the account fields, whatever the kind.
        CreaCajasNiveles(kTipoCuenta, m, c.cajas, nullptr, tab, siguiente);
        tab = siguiente;
        c.conNiveles = true;
        camposParametros[size_t(admin::PosicionParametro(QLatin1String(c.columna)))] = nullptr;
        for (int i = 0; i < c.cajas.size(); ++i) {
            sText* caja = c.cajas[i];
            caja->setAlineacion(1);
            connect(caja, &sText::KeyPress, conexionesCuentas_, [](int* tecla) {
                if (!TeclaDeCuenta(*tecla)) *tecla = 0;
            });
            connect(caja, &sText::LostFocus, conexionesCuentas_,
                    [caja, tipo = c.tipo, i] { RellenaNivel(caja, AnchoNivel(tipo, i)); });
            connect(caja, &sText::Modificado, conexionesCuentas_, [this, columna = c.columna, i] {
                for (CampoCuenta& campo : camposCuenta)
                    if (campo.columna == columna) CambioCajaCuenta(campo, i);
            });
        }
    }

    // The retention grid: one column per account level.
    const int niveles = int(gLongitudesCuenta.size());
    fgRetenciones->setColumnCount(niveles);
    QStringList titulos;
    for (int k = 0; k < niveles; ++k) {
        const int ancho = gLongitudesCuenta[size_t(k)];
        titulos << (ancho > 2 ? QStringLiteral("Niv %1") : QStringLiteral("N%1")).arg(k + 1);
        fgRetenciones->setColumnWidth(k, std::max(ancho * 12, 28));
    }
    fgRetenciones->setHorizontalHeaderLabels(titulos);
    fgRetenciones->horizontalHeader()->setStretchLastSection(false);
    // A cell is edited once typed in (or double-clicked): the grid itself takes Enter, Esc and
    // the arrows while the cursor moves.
    fgRetenciones->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

void frmDatosEMPRESA::QuitaNivelesCuentas()
{
    // Back to one box per field and a one-column retention list: what the window shows
    // without the account mask.
    delete conexionesCuentas_;
    conexionesCuentas_ = nullptr;
    mascaraCuenta.clear();
    for (CampoCuenta& c : camposCuenta) {
        while (c.cajas.size() > 1) delete c.cajas.takeLast();
        sText* primera = c.cajas.first();
        primera->resize(160, primera->height());
        primera->setMaxLength(50);
        primera->setAlineacion(1);
        c.conNiveles = false;
        c.etiqueta->clear();
        camposParametros[size_t(admin::PosicionParametro(QLatin1String(c.columna)))] = primera;
    }
    ui::Silencio s(silencio_);
    fgRetenciones->clear();
    fgRetenciones->setColumnCount(1);
    fgRetenciones->setHorizontalHeaderLabels({QStringLiteral("Cuenta")});
    fgRetenciones->horizontalHeader()->setStretchLastSection(true);
    fgRetenciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmDatosEMPRESA::ConectaRetenciones()
{
    fgRetenciones->installEventFilter(this);
    fgRetenciones->setItemDelegate(new EditorRetencion(fgRetenciones));
    connect(fgRetenciones, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!silencio_ && !mascaraCuenta.isEmpty()) CambioRetencion(it->row(), it->column());
    });
    connect(fgRetenciones, &QTableWidget::currentCellChanged, this, [this](int fila, int, int filaAnterior) {
        if (mascaraCuenta.isEmpty()) return;
        ContextoSesion ctx;
        ctx.AbreContable();
        const QString cuenta = ObtenCuentaDeGrid(ctx.contable, fgRetenciones, kTipoCuenta, fila, 0);
        lblCuentaRet->setText(cuenta.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, cuenta));
        // A row is not left behind without its account: moving down from it comes back to its
        // first level (once the grid has finished its own move).
        if (silencio_ || filaAnterior < 0 || fila <= filaAnterior || filaAnterior >= fgRetenciones->rowCount() ||
            !ObtenCuentaDeGrid(ctx.contable, fgRetenciones, kTipoCuenta, filaAnterior, 0).isEmpty())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, fila, filaAnterior] {
                if (fgRetenciones->currentRow() == fila) fgRetenciones->setCurrentCell(filaAnterior, 0);
            },
            Qt::QueuedConnection);
    });
    // Coming into the grid from elsewhere puts the cursor on the first level of its row; the grid's
    // own cell editor handing the focus back does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        if (ahora != fgRetenciones || mascaraCuenta.isEmpty() || (antes && fgRetenciones->isAncestorOf(antes))) return;
        fgRetenciones->setCurrentCell(std::max(0, fgRetenciones->currentRow()), 0);
    });
}

void frmDatosEMPRESA::CambioCajaCuenta(CampoCuenta& c, int i)
{
    if (silencio_) return;
    {
        ui::Silencio s(silencio_);
        for (int j = i + 1; j < c.cajas.size(); ++j) c.cajas[j]->clear();
        RellenaNivel(c.cajas[i], AnchoNivel(c.tipo, i));
    }
    ContextoSesion ctx;
    ctx.AbreContable();
    const admin::RevisionCuenta r =
        admin::RevisaCuentaNiveles(ctx.contable, ObtenCuentaDeNiveles(ctx.contable, c.cajas, c.tipo), i, c.tipo);
    switch (r.estado) {
    case admin::EstadoCuenta::NoExiste:
        Mensaje(admin::MensajeCuentaNiveles(r.estado, c.tipo), Icono::Informacion);
        PonFoco(c.cajas.first());
        return;
    case admin::EstadoCuenta::NivelDeMas: {
        ui::Silencio s(silencio_);
        c.cajas[i]->clear();
        PonFoco(c.cajas[std::max(0, i - 1)]);
        return;
    }
    case admin::EstadoCuenta::SinNombre: {
        Mensaje(admin::MensajeCuentaNiveles(r.estado, c.tipo), Icono::Informacion);
        ui::Silencio s(silencio_);
        for (sText* caja : c.cajas) caja->clear();
        c.etiqueta->clear();
        PonFoco(c.cajas.first());
        break;
    }
    case admin::EstadoCuenta::Aceptada: c.etiqueta->setText(r.nombre); break;
    }
    MarcaModificado();
}

bool frmDatosEMPRESA::TeclaRetenciones(QKeyEvent* e)
{
    QTableWidget* g = fgRetenciones;
    // A key the cell editor let through is the editor's, not the grid's.
    if (QWidget* f = QApplication::focusWidget(); f && f != g && g->isAncestorOf(f)) return false;
    const int fila = g->currentRow();
    const int columna = g->currentColumn();
    switch (e->key()) {
    case Qt::Key_Delete:
        // Asks first; the grid keeps its number of rows.
        if (fila >= 0 && Pregunta(tc::kEliminarRenglon, windowTitle()) == Respuesta::Si) {
            g->removeRow(fila);
            g->insertRow(g->rowCount());
            g->setCurrentCell(std::min(fila, g->rowCount() - 1), 0);
            PonFoco(g);
            MarcaModificado();
        }
        return true;
    case Qt::Key_Escape:
        if (columna > 0) g->setCurrentCell(fila, columna - 1);
        return true;
    case Qt::Key_Down:
        if (fila != g->rowCount() - 1) return false;
        g->insertRow(g->rowCount());
        g->setCurrentCell(fila + 1, std::max(columna, 0));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (fila < 0 || columna < 0) return true;
        const auto texto = [g](int f, int c) {
            const QTableWidgetItem* it = g->item(f, c);
            return it ? it->text().trimmed() : QString();
        };
        if (!texto(fila, columna).isEmpty()) return true;
        // An empty cell takes the one above it; with nothing to take, Enter on the first level
        // leaves the grid.
        const QString arriba = fila > 0 ? texto(fila - 1, columna) : QString();
        if (!arriba.isEmpty()) {
            if (QTableWidgetItem* it = g->item(fila, columna)) it->setText(arriba);
            else g->setItem(fila, columna, new QTableWidgetItem(arriba));
        } else if (columna == 0) {
            PonFoco(findChild<controles::sCheck*>(QStringLiteral("chkCtasOrdenGtosXComp")));
        }
        return true;
    }
    default: break;
    }
    // Only digits reach a cell (they start its editor); other characters are dropped.
    const QString t = e->text();
    if (t.isEmpty() || !(t[0].isPrint() || t[0] == QLatin1Char('\b'))) return false;
    return !(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'));
}

void frmDatosEMPRESA::LlenaRetenciones(const QStringList& cuentas)
{
    ui::Silencio s(silencio_);
    fgRetenciones->clearContents();
    fgRetenciones->setRowCount(int(cuentas.size()) + 2);
    for (int i = 0; i < cuentas.size(); ++i)
        if (!cuentas[i].trimmed().isEmpty()) LlenaNivelesGrid(fgRetenciones, cuentas[i], i, 0, kTipoCuenta, false);
}

QStringList frmDatosEMPRESA::RetencionesEnPantalla() const
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    QStringList r;
    for (int i = 0; i < fgRetenciones->rowCount(); ++i) {
        QString cuenta = ObtenCuentaDeGrid(ctx.contable, fgRetenciones, kTipoCuenta, i, 0);
        if (cuenta.isEmpty()) {
            // A key the catalogue cannot format (its major account is missing) still holds
            // something the check must report.
            QStringList celdas;
            for (int k = 0; k < fgRetenciones->columnCount(); ++k)
                if (const QTableWidgetItem* it = fgRetenciones->item(i, k); it && !it->text().trimmed().isEmpty())
                    celdas << it->text().trimmed();
            cuenta = celdas.join(QLatin1Char(' '));
        }
        r << cuenta;
    }
    while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

bool frmDatosEMPRESA::VerificaRetencionesEnPantalla()
{
    if (mascaraCuenta.isEmpty()) return true;
    ContextoSesion ctx;
    ctx.AbreContable();
    const auto falla = admin::VerificaRetenciones(ctx.contable, RetencionesEnPantalla());
    if (!falla) return true;
    Mensaje(falla->mensaje, Icono::Informacion, windowTitle());
    fgRetenciones->selectRow(falla->fila);
    sTabStrip1->setTabActual(kPestanaPolizas);
    PonFoco(fgRetenciones);
    return false;
}

void frmDatosEMPRESA::CambioRetencion(int fila, int columna)
{
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    QTableWidgetItem* it = fgRetenciones->item(fila, columna);
    {
        // A level holds a number above 0, zero-padded to its width; anything else is cleared.
        ui::Silencio s(silencio_);
        const QString t = it ? it->text().trimmed() : QString();
        bool ok = false;
        const long n = t.toLong(&ok);
        if (it) it->setText(ok && n > 0 ? RellenaCeros(qlonglong(n), AnchoNivel(kTipoCuenta, columna)) : QString());
    }
    QStringList cuentas = RetencionesEnPantalla();
    if (columna == fgRetenciones->columnCount() - 1 && admin::RetencionRepetida(cuentas, fila)) {
        Mensaje(tc::kRepetida, Icono::Informacion, tc::kTituloCaptura);
        ui::Silencio s(silencio_);
        for (int k = 0; k < fgRetenciones->columnCount(); ++k)
            if (QTableWidgetItem* c = fgRetenciones->item(fila, k)) c->setText(QString());
        fgRetenciones->setCurrentCell(fila, 0);
        PonFoco(fgRetenciones);
        return;
    }
    const QString cuenta = ObtenCuentaDeGrid(ctx.contable, fgRetenciones, kTipoCuenta, fila, 0);
    lblCuentaRet->setText(cuenta.isEmpty() ? QString() : BuscaNombreCuenta(ctx.contable, cuenta));
    if (fila == fgRetenciones->rowCount() - 1) fgRetenciones->insertRow(fgRetenciones->rowCount());
    MarcaModificado();
    // On to the next level once the editor has closed, unless the cursor was moved meanwhile.
    if (columna < fgRetenciones->columnCount() - 1)
        QMetaObject::invokeMethod(
            this,
            [this, fila, columna] {
                if (fgRetenciones->currentRow() == fila && fgRetenciones->currentColumn() == columna)
                    fgRetenciones->setCurrentCell(fila, columna + 1);
            },
            Qt::QueuedConnection);
}

}  // namespace provexa
