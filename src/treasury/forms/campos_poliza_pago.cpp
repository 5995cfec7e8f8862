/*
 * Builds and drives the parts that payment windows share: labels, the total and button rows, the
 * whole layout, and the fields for entry type, account, date and upper-case text. The functions
 * keep no state of their own; they work on the widgets passed in, and those that look up
 * accounting names or numbers open the accounting connection for that one call. Refusals that need
 * a message show it here, so a caller has only to stop on false or on an empty account.
 */
#include "treasury/forms/campos_poliza_pago.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/polizas_bancos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/pagos/rejilla_documentos.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa::pagos {

using controles::sLabel;
using controles::sText;
using namespace textos_campos_poliza_pago;

sLabel* EtiquetaPago(QWidget* ventana, const QString& texto, const QString& nombre)
{
    auto* l = new sLabel(ventana, nombre);
    l->setCaption(texto);
    return l;
}

// Created hidden; the window shows it when the document on screen is cancelled.
sLabel* EtiquetaCanceladoPago(QWidget* ventana)
{
    sLabel* l = EtiquetaPago(ventana, QStringLiteral("* * CANCELADO * *"), QStringLiteral("lblCancelado"));
    l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    l->setVisible(false);
    return l;
}

// `lblTotal` is an output: the caller's pointer is set to the new label. The row has no parent
// until it is added to another layout, which then owns it.
QHBoxLayout* FilaTotalPago(QWidget* ventana, sLabel*& lblTotal)
{
    lblTotal = EtiquetaPago(ventana, QStringLiteral("0.00"), QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setMinimumWidth(140);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(EtiquetaPago(ventana, QStringLiteral("Total")));
    fila->addWidget(lblTotal);
    return fila;
}

QHBoxLayout* FilaBotonesPago(const QList<controles::sButton*>& botones)
{
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    for (controles::sButton* b : botones) {
        // In a dialog, an auto-default button would be pressed by Enter typed in another field.
        b->setAutoDefault(false);
        fila->addWidget(b);
    }
    return fila;
}

// Creates the grid view and the total label, returns both through `fg` and `lblTotal`, and lays
// out the window from top to bottom. The header layout passes to the window's layout, and
// `rejilla` has to outlive the view, which is built on its data.
void DisponeVentanaPago(QWidget* ventana, QLayout* encabezado, RejillaDocumentos& rejilla,
                        const QList<controles::sButton*>& botones, catalogos::VistaRejilla*& fg, sLabel*& lblTotal)
{
    fg = new catalogos::VistaRejilla(rejilla.Datos(), ventana);
    fg->setObjectName(QStringLiteral("fg"));
    fg->AplicaColumnas();
    QHBoxLayout* filaTotal = FilaTotalPago(ventana, lblTotal);
    // The callback copies this pointer; capturing `lblTotal` itself would tie it to the caller's
    // variable. It must not run once the window has destroyed the label.
    sLabel* total = lblTotal;
    rejilla.alCambiarTotal = [total](const QString& t) { total->setCaption(t); };
    auto* v = new QVBoxLayout(ventana);
    v->addLayout(encabezado);
    v->addWidget(fg, 1);
    v->addLayout(filaTotal);
    v->addLayout(FilaBotonesPago(botones));
}

bool HayContabilidadPago()
{
    if (!Parametros().EMP_DBaseContableCta.trimmed().isEmpty()) return true;
    Mensaje(kSinContabilidad, Icono::Critico, QStringLiteral("ERROR"));
    return false;
}

// Takes the typed letter, or `porOmision` when the field is blank, then refreshes the type's name
// and the next entry number. When the name lookup gives nothing, the earlier caption stays.
void CambiaTipoPolizaPago(sText* tipo, sLabel* nombre, sText* numero, sText* fecha, const QString& porOmision)
{
    QString letra = tipo->CurrentText().trimmed().toUpper();
    if (letra.isEmpty()) {
        letra = porOmision;
        // Keeps the field from announcing this change, which could call this function again.
        // Signals return at the end of the block.
        const QSignalBlocker silencio(tipo);
        tipo->setText(letra);
    }
    // The type's name and the next number on one opening of the accounting connection.
    ContextoSesion ctx;
    ctx.AbreContable();
    if (const auto n = compras::seguimiento::NombreTipoPoliza(ctx.contable, letra)) nombre->setCaption(*n);
    // The number is asked for the date on screen, or for today when that date is missing or
    // invalid.
    const QDate f = FechaCampoPago(fecha);
    numero->setText(qlonglong(SiguienteNumeroPoliza(ctx.contable, letra, f.isValid() ? f : QDate::currentDate())));
}

// Runs after box `i` changes: clears the deeper boxes, pads this one, and looks up the account
// made of all of them. Returns the account, or an empty string when it is refused, with the focus
// already moved to the box to correct.
QString CambiaNivelCuentaPago(const QList<sText*>& cajas, int i, sLabel* nombre, bool nombreLargo, const QString& titulo)
{
    // Deeper levels belonged to the earlier account: a change in box 1 empties boxes 2 onward.
    for (int j = i + 1; j < cajas.size(); ++j) cajas[j]->setText(QString());
    RellenaNivel(cajas[i], AnchoNivel(kTipoCuenta, i));
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, cajas, kTipoCuenta).trimmed();
    const int niveles = MaxNivel(ctx.contable, cuenta, kTipoCuenta);
    if (niveles == 0) {
        Mensaje(kCuentaNoExiste, Icono::Informacion, titulo);
        cajas.first()->setFocus();
        return {};
    }
    // The account found is shallower than the box typed in. With `i` = 2 and two levels found, 2 <
    // 3, so box 2 is emptied and the focus goes back to box 1.
    if (niveles < i + 1) {
        cajas[i]->setText(QString());
        cajas[std::max(0, i - 1)]->setFocus();
        return {};
    }
    nombre->setCaption(nombreLargo ? BuscaNombreLargoCuenta(ctx.contable, cuenta) : BuscaNombreCuenta(ctx.contable, cuenta));
    if (nombre->text().isEmpty()) {
        Mensaje(kCuentaNoExiste, Icono::Informacion, titulo);
        for (sText* c : cajas) c->setText(QString());
        cajas.first()->setFocus();
        return {};
    }
    return cuenta;
}

// `alModificar` receives the index of the changed box. The window is the context of the
// connections, so they end when it is destroyed.
void ConectaCajasCuentaPago(QWidget* ventana, const QList<sText*>& cajas, const std::function<void(int)>& alModificar)
{
    const auto soloClave = [](int* tecla) {
        const int k = *tecla;
        // Backspace, Enter and Esc arrive as key codes too and have to be let through; any other
        // key that is not a digit or a space is set to 0.
        if (!((k >= '0' && k <= '9') || k == ' ' || k == controles::kTeclaRetroceso || k == controles::kTeclaEnter ||
              k == controles::kTeclaEsc))
            *tecla = 0;
    };
    for (int i = 0; i < cajas.size(); ++i) {
        sText* c = cajas[i];
        QObject::connect(c, &sText::KeyPress, ventana, soloClave);
        QObject::connect(c, &sText::LostFocus, ventana, [c, i] { RellenaNivel(c, AnchoNivel(kTipoCuenta, i)); });
        QObject::connect(c, &sText::Modificado, ventana, [alModificar, i] { alModificar(i); });
    }
}

// Returns a null date for an invalid one and for years before 1900: 1/1/1899 parses but is
// refused. Callers test `isValid()`.
QDate FechaCampoPago(const sText* campo)
{
    // A text the field refused ("31/02/2026") stays on screen while the field keeps its earlier
    // date: what the user sees is what is saved, or no date at all.
    if (campo->HayCambioPendiente()) {
        const QDate f = QDate::fromString(campo->CurrentText().trimmed(), QStringLiteral("d/M/yyyy"));
        return f.isValid() && f.year() >= 1900 ? f : QDate();
    }
    const QDate f = campo->Text().toDate();
    return f.isValid() && f.year() >= 1900 ? f : QDate();
}

void MayusculasPago(sText* campo)
{
    // Turned to upper case as the line edit takes the keys, so the field's own record of what
    // the user typed (and its change announced when left) sees the upper-case text.
    class ValidadorMayusculasPago final : public QValidator {
    public:
        using QValidator::QValidator;
        State validate(QString& texto, int&) const override
        {
            texto = texto.toUpper();
            // Accepting whatever is typed makes the validator a converter only; it blocks no key.
            return Acceptable;
        }
    };
    // The field is the validator's parent and deletes it.
    campo->setValidator(new ValidadorMayusculasPago(campo));
}

}  // namespace provexa::pagos
