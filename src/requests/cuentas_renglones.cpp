#include "requests/cuentas_renglones.h"

#include "budget/consulta_contable.h"
#include "budget/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "requests/controlador_solicitud.h"
#include "requests/reglas_renglones.h"

namespace provexa::solicitudes {

namespace {

QString Cuenta(const ModeloLineasSMS& lineas, int fila)
{
    const LineaSolicitud* l = lineas.FilaSiExiste(fila);
    return l ? ClaveDeNiveles(l->nivelesCuenta, kTipoCuenta).trimmed() : QString();
}

}  // namespace

QString PatronPrefijoCuenta(const QString& inicio)
{
    QString p;
    for (const QChar c : inicio) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')) p += QLatin1Char('!');
        p += c;
    }
    return p + QLatin1Char('%');
}

void RevalidaCuentasSMS(ControladorSolicitud& ctl)
{
    ReglasRenglonesSMS reglas(ctl);
    const int ultimaColumna = ctl.lineas.disposicion.nivelesCuenta + 1;
    for (int fila = 1; fila <= ctl.lineas.RenglonesSMS; ++fila) {
        const LineaSolicitud* l = ctl.lineas.FilaSiExiste(fila);
        if (!l || l->Vacia()) continue;
        // A line whose check failed has been told once; its other levels wait for the user.
        for (int columna = 1; columna <= ultimaColumna; ++columna)
            if (reglas.RevalidaCelda(fila, columna).fallida) break;
    }
}

void VaciaCuentasRenglones(ModeloLineasSMS& lineas)
{
    for (LineaSolicitud& l : lineas.Todas()) {
        for (QString& t : l.nivelesCuenta) t.clear();
        for (QString& t : l.nivelesCCosto) t.clear();
    }
}

void AplicaCCostoRenglones(ModeloLineasSMS& lineas, const QString& centroCosto)
{
    if (!Parametros().EMP_PttosValidarCuentayCCosto) return;
    const int niveles = std::max(1, lineas.disposicion.nivelesCCosto);
    for (int fila = 1; fila <= lineas.Filas(); ++fila) {
        LineaSolicitud& l = lineas.Fila(fila);
        while (l.nivelesCCosto.size() < niveles) l.nivelesCCosto << QString();
        for (int i = 0; i < l.nivelesCCosto.size(); ++i) l.nivelesCCosto[i] = ExtraeNivel(centroCosto, i + 1, kTipoCCosto);
        if (l.cantidad == Moneda()) break;
    }
}

bool SinProductosSMS(const ModeloLineasSMS& lineas)
{
    for (const LineaSolicitud& l : lineas.Todas())
        if (!l.Vacia() && l.cantidad != Moneda()) return false;
    return true;
}

bool VerificaCuentaExiste(const ModeloLineasSMS& lineas, int fila)
{
    const QString cuenta = Cuenta(lineas, fila);
    if (cuenta.isEmpty()) return false;
    contable::Apertura apertura;
    bool ok = false;
    const QVariant n = contable::Valor(QStringLiteral("SELECT count(*) AS Cuantos FROM CUENTAS WHERE CCTAS LIKE ? ESCAPE '!'"),
                                       {PatronPrefijoCuenta(cuenta)}, ok);
    if (!ok) {
        apertura.Fallo();
        return false;
    }
    return NuloALargo(n) == 1;
}

bool VerificaCuentaUsaCC(ModeloLineasSMS& lineas, int fila)
{
    const QString cuenta = Cuenta(lineas, fila);
    LineaSolicitud& l = lineas.Fila(fila);
    if (CuentaUsaCCosto(cuenta)) {
        const QString cc = ClaveDeNiveles(l.nivelesCCosto, kTipoCCosto).trimmed();
        return !cc.isEmpty() && EsUltimoNivel(cc, kTipoCCosto);
    }
    for (QString& t : l.nivelesCCosto) t.clear();
    return true;
}

namespace {

template <class F>
bool ValidaRenglones(ModeloLineasSMS& lineas, F&& verifica)
{
    for (int fila = 1; fila <= lineas.RenglonesSMS; ++fila) {
        // A blank row between lines is no line.
        const LineaSolicitud* l = lineas.FilaSiExiste(fila);
        if (!l || l->Vacia() || verifica(fila)) continue;
        Mensaje(textos::kDatosContablesRenglon.arg(fila), Icono::Informacion, ControladorSolicitud::Titulo());
        return false;
    }
    return true;
}

}  // namespace

bool ValidaCuentasSMS(ModeloLineasSMS& lineas)
{
    return ValidaRenglones(lineas, [&](int fila) { return VerificaCuentaExiste(lineas, fila); });
}

bool ValidaCuentasCCostoSMS(ModeloLineasSMS& lineas)
{
    return ValidaRenglones(lineas, [&](int fila) { return VerificaCuentaUsaCC(lineas, fila); });
}

}  // namespace provexa::solicitudes
