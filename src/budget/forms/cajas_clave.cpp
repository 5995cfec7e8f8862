/*
 * Builds the rows of boxes in which one account and one cost centre are typed level by level, and
 * checks each against the accounting database. PreparaCajasClave reads both masks on the
 * connection it is handed, has the boxes created, then connects their key, focus and change
 * signals. From then on a change in a box runs ModificadoCuenta or ModificadoCCosto, which joins
 * the boxes into a key and looks up its name. Those handlers open a context of their own at each
 * change, so they don't depend on the connection used to build the boxes.
 */
#include "budget/forms/cajas_clave.h"

#include <QLabel>

#include "budget/forms/niveles_contables.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

using controles::sText;

namespace {

// A level box changed (an entry point: the look-ups run on its own context).
void ModificadoCuenta(const QList<sText*>& cajas, QLabel* nombre, int i, const QString& titulo)
{
    // The deeper levels belonged to the previous value, so they are emptied before the key is
    // formed from all the boxes.
    for (int j = i + 1; j < cajas.size(); ++j) cajas[j]->setText(QString());
    RellenaNivel(cajas[i], AnchoNivel(kTipoCuenta, i));
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString cuenta = ObtenCuentaDeNiveles(ctx.contable, cajas, kTipoCuenta);
    if (MaxNivel(ctx.contable, cuenta, kTipoCuenta) == 0) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"), Icono::Informacion, titulo);
        cajas.first()->setFocus();
        return;
    }
    // With fewer blank-separated parts than levels down to this one, the key doesn't reach the
    // changed box. For example, a change in the third box (i = 2) needs three parts; with two, the
    // box is emptied and the focus goes back one level.
    if (cuenta.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < i + 1) {
        cajas[i]->setText(QString());
        if (i > 0) cajas[i - 1]->setFocus();
        return;
    }
    const QString n = BuscaNombreCuenta(ctx.contable, cuenta);
    nombre->setText(n);
    if (n.isEmpty()) {
        Mensaje(QStringLiteral("La cuenta especificada no existe"), Icono::Informacion, titulo);
        for (sText* c : cajas) c->setText(QString());
        cajas.first()->setFocus();
    }
}

void ModificadoCCosto(const QList<sText*>& cajas, QLabel* nombre, int i, const QString& titulo)
{
    nombre->setText(QString());
    for (int j = i + 1; j < cajas.size(); ++j) cajas[j]->setText(QString());
    const QString t = cajas[i]->CurrentText().trimmed();
    bool ok = false;
    const long n = t.toLong(&ok);
    // Accepts only a number above zero that fits the level's width: at a width of 3, "7" is
    // padded, while "0", "A1" and "1234" empty the box.
    if (ok && n > 0 && t.size() <= AnchoNivel(kTipoCCosto, i)) RellenaNivel(cajas[i], AnchoNivel(kTipoCCosto, i));
    else cajas[i]->setText(QString());
    QString crudo;
    for (sText* c : cajas) crudo += c->CurrentText().trimmed();
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString nom = BuscaNombreCCosto(ctx.contable, FormateaCCostoConSubLinea(QString(), crudo, 0));
    if (!nom.isEmpty()) {
        nombre->setText(nom);
        return;
    }
    // Unlike an unnamed account, an unknown cost centre leaves its boxes as they stand; only the
    // name, cleared at the start, stays blank.
    Mensaje(QStringLiteral("El Centro de costo especificado no existe"), Icono::Informacion, titulo);
    cajas.first()->setFocus();
}

}  // namespace

bool PreparaCajasClave(const ConexionRef& contable, QWidget* forma, QList<sText*>& cuentas, QLabel* nombreCuenta,
                       QList<sText*>& ccostos, QLabel* nombreCCosto, const QString& titulo, bool admiteEsc)
{
    // A refused key is dropped by setting its code to zero through the pointer the signal carries.
    const auto soloClave = [admiteEsc](int* tecla) {
        const int k = *tecla;
        if (!((k >= '0' && k <= '9') || k == ' ' || k == 8 || k == 13 || (admiteEsc && k == 27))) *tecla = 0;
    };
    const QString mascara = LeeMascaraContable(contable, kTipoCuenta);
    if (mascara.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"),
                Icono::Informacion, titulo);
        for (sText* c : cuentas + ccostos) c->setEnabled(false);
        return false;
    }
    int tab = 0, siguiente = 0;
    CreaCajasNiveles(kTipoCuenta, mascara, cuentas, nullptr, tab, siguiente);
    bool conCCosto = true;
    const QString mascaraCC = LeeMascaraContable(contable, kTipoCCosto);
    if (mascaraCC.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura del Centro de Costo es Incorreta"),
                Icono::Informacion, titulo);
        conCCosto = false;
    } else {
        // The cost-centre boxes continue from the position the account boxes ended at.
        tab = siguiente;
        // Laid out as the account boxes, side by side.
        CreaCajasNiveles(kTipoCuenta, mascaraCC, ccostos, nullptr, tab, siguiente);
    }
    // Validation by account only disables these boxes but leaves the result true; a missing
    // cost-centre mask makes it false, even though the account boxes still work.
    if (!conCCosto || Parametros().EMP_PttosValidarSoloCuenta)
        for (sText* c : ccostos) c->setEnabled(false);
    // Connected after the boxes are created, so that the loop reaches every level. The change
    // handlers hold the caller's lists by reference, so both lists must live as long as these
    // connections.
    for (int i = 0; i < cuentas.size(); ++i) {
        sText* c = cuentas[i];
        QObject::connect(c, &sText::KeyPress, forma, soloClave);
        QObject::connect(c, &sText::LostFocus, forma, [c, i] { RellenaNivel(c, AnchoNivel(kTipoCuenta, i)); });
        QObject::connect(c, &sText::Modificado, forma,
                         [&cuentas, nombreCuenta, i, titulo] { ModificadoCuenta(cuentas, nombreCuenta, i, titulo); });
    }
    for (int i = 0; i < ccostos.size(); ++i) {
        sText* c = ccostos[i];
        QObject::connect(c, &sText::KeyPress, forma, soloClave);
        QObject::connect(c, &sText::LostFocus, forma, [c, i] { RellenaNivel(c, AnchoNivel(kTipoCCosto, i)); });
        QObject::connect(c, &sText::Modificado, forma,
                         [&ccostos, nombreCCosto, i, titulo] { ModificadoCCosto(ccostos, nombreCCosto, i, titulo); });
    }
    return conCCosto;
}

}  // namespace provexa
