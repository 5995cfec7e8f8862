#include "treasury/reportes/lineas_reportes.h"

#include <QDate>
#include <algorithm>

#include "budget/cabeza_reportes.h"
#include "budget/enlace_contable.h"
#include "budget/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::reportes_tesoreria {

QString LineaReporte(std::initializer_list<CampoReporte> campos)
{
    static const QString importe = QStringLiteral("###,###,##0.00");
    QString l(kAnchoLineaReporte, QLatin1Char(' '));
    for (const CampoReporte& c : campos) {
        const QString t = !c.literal.isEmpty() ? c.literal : c.ancho > 0 ? impresion::CampoTexto(c.ancho) : importe;
        l.replace(c.columna - 4, t.size(), t);
    }
    return QStringLiteral("   ") + l;
}

QString RayaReporte(std::initializer_list<int> columnas)
{
    QString l(kAnchoLineaReporte, QLatin1Char(' '));
    for (int c : columnas) l.replace(c - 4, 14, QString(14, QLatin1Char('-')));
    return QStringLiteral("   ") + l;
}

QString RayaEncabezado() { return kMargenReporte + QString(kAnchoLineaReporte, QLatin1Char('=')); }

QString FechaReporte(const QVariant& v) { return FechaReporte(NuloAFecha(v)); }

QString FechaReporte(const QDate& d) { return impresion::TextoDia(d); }

QString LineaEnBlanco() { return QString(kMargenReporte.size() + kAnchoLineaReporte, QLatin1Char(' ')); }

void ColocaCampo(QString& linea, int columna, int ancho, const QString& valor)
{
    QChar* destino = linea.data() + (columna - 1);
    const qsizetype n = std::min<qsizetype>(valor.size(), ancho);
    std::copy_n(valor.constData(), n, destino);
    std::fill_n(destino + n, ancho - n, QLatin1Char(' '));
}

QVariant ImporteReporte(Moneda m) { return m.Texto(); }

void EncabezadoReporte(const QString& titulo, const QStringList& encabezados, int alineacionTitulo)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo, alineacionTitulo);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    for (const QString& e : encabezados) gImpresora.AgregaEncabezado(kMargenReporte + e);
    gImpresora.AgregaEncabezado(RayaEncabezado());
}

CondicionSQL CondicionNivelesProveedor(const QStringList& niveles, const QString& columna)
{
    return CondicionNivelesColumna(niveles, gLongitudesCuenta, columna);
}

NombresContables::NombresContables() { AbreConexionContable(); }
NombresContables::~NombresContables() { CierraConexionContable(); }

QString NombresContables::Cuenta(const QString& cuenta)
{
    auto it = cuentas_.find(cuenta);
    if (it == cuentas_.end())
        it = cuentas_.insert(cuenta, ConexionContableAbierta() ? BuscaNombreLargoCuentaSinConectar(cuenta) : QString());
    return *it;
}

QString NombresContables::Directorio(long clave)
{
    auto it = directorio_.find(clave);
    if (it == directorio_.end())
        it = directorio_.insert(clave, ConexionContableAbierta() ? BuscaNombreDirectorioSinConectar(clave) : QString());
    return *it;
}

}  // namespace provexa::reportes_tesoreria
