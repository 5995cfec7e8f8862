#include "treasury/reportes/reportes_saldos.h"

#include <optional>

#include "budget/cabeza_reportes.h"
#include "budget/enlace_contable.h"
#include "budget/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::reportes_tesoreria {

namespace {

const QString kMargenSaldos = QStringLiteral("   ");
const QString kImporteSaldos = QStringLiteral("###,###,##0.00");
constexpr int kAnchoLineaSaldos = 134;

// A field of a line: at `columna` (counted from 1 over the line with its three-blank margin), a
// text field `ancho` wide, or an amount when `ancho` is 0, or the literal `literal`.
struct CampoSaldos {
    int columna;
    int ancho = 0;
    QString literal = {};
};

QString LineaSaldos(std::initializer_list<CampoSaldos> campos)
{
    QString l(kAnchoLineaSaldos, QLatin1Char(' '));
    for (const CampoSaldos& c : campos) {
        const QString t = !c.literal.isEmpty() ? c.literal : c.ancho > 0 ? impresion::CampoTexto(c.ancho) : kImporteSaldos;
        l.replace(c.columna - 4, t.size(), t);
    }
    return kMargenSaldos + l;
}

QString RayaSaldos(std::initializer_list<int> columnas)
{
    QString l(kAnchoLineaSaldos, QLatin1Char(' '));
    for (int c : columnas) l.replace(c - 4, 14, QString(14, QLatin1Char('-')));
    return kMargenSaldos + l;
}

const QString kTotalSaldos = LineaSaldos({{91, 24}, {116}});

QString FechaSaldos(const QVariant& v)
{
    const QDate d = NuloAFecha(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QVariant ImporteSaldos(Moneda m) { return m.Texto(); }

// Opens the printout with the company's heading, the title and the running heading lines.
void EncabezadoSaldos(const QString& titulo, const QStringList& encabezados)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo, 2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    for (const QString& e : encabezados) gImpresora.AgregaEncabezado(kMargenSaldos + e);
    gImpresora.AgregaEncabezado(kMargenSaldos + QString(kAnchoLineaSaldos, QLatin1Char('=')));
}

// The rows of the statement, or nothing after the no-data message or a reported failure.
RecordsetRef FacturasAbiertas(const ConexionRef& con, FormatoSaldos formato, const QStringList& niveles,
                              const QString& titulo, FinReporteSaldos& fin)
{
    const CondicionSQL q = ConsultaSaldosProveedores(formato, niveles);
    LiberaRecordsetGlobal();
    RecordsetRef rs = EjecutaSP(con, false, q.texto, q.valores);
    if (!rs) {
        fin = FinReporteSaldos::Falla;
        return {};
    }
    if (rs->EOF_()) {
        Mensaje(textos::kSinFacturasSaldos, Icono::Critico, titulo);
        LiberaRecordsetGlobal();
        fin = FinReporteSaldos::SinDatos;
        return {};
    }
    return rs;
}

// Supplier names, read once per account on one accounting opening kept for the whole printout.
class NombresProveedores {
public:
    NombresProveedores() { AbreConexionContable(); }
    ~NombresProveedores() { CierraConexionContable(); }
    NombresProveedores(const NombresProveedores&) = delete;
    NombresProveedores& operator=(const NombresProveedores&) = delete;
    QString Nombre(const QString& cuenta)
    {
        auto it = nombres_.find(cuenta);
        if (it == nombres_.end())
            it = nombres_.insert(cuenta, ConexionContableAbierta() ? BuscaNombreLargoCuentaSinConectar(cuenta) : QString());
        return *it;
    }

private:
    QHash<QString, QString> nombres_;
};

}  // namespace

CondicionSQL CondicionNivelesProveedor(const QStringList& niveles, const QString& columna)
{
    return CondicionNivelesColumna(niveles, gLongitudesCuenta, columna);
}

CondicionSQL ConsultaSaldosProveedores(FormatoSaldos formato, const QStringList& niveles)
{
    const QString columnas = QStringLiteral(
        "SELECT F.CXP_Tipo AS Tipo, F.CXP_Folio AS Folio, F.CXP_Factura AS Factura, F.CXP_FechaFac AS FechaFac, "
        "F.CXP_FechaVen AS FechaVen, F.CXP_PorcIVA AS PorcIVA, F.CXP_Importe AS Importe, "
        "F.CXP_ClaveDirectorio AS Directorio, F.CXP_Pagado AS Pagado, ");
    // A receipt's folio is only unique within its company and format.
    QString sql = QStringLiteral("WITH Facturas AS (") + columnas +
                  QStringLiteral("P.PRO_CuentaContab AS CtaProveedor FROM CXP_DetalleFacturas F"
                                 " INNER JOIN INV_CuerpoEntradaCompra E ON E.EMP_Clave = ? AND E.CEC_ForClave = 1"
                                 " AND E.CEC_Folio = F.CXP_Folio"
                                 " INNER JOIN GEN_Proveedor P ON E.PRO_Clave = P.PRO_Clave"
                                 " WHERE F.CXP_Estatus <> 'B' AND F.CXP_Tipo = 1"
                                 " UNION ALL ") +
                  columnas +
                  QStringLiteral("R.SPA_CuentaProv AS CtaProveedor FROM CXP_DetalleFacturas F"
                                 " INNER JOIN COM_VDReciboSolicPago R ON F.CXP_Folio = R.SPA_Folio"
                                 " WHERE F.CXP_Estatus <> 'B' AND F.CXP_Tipo = 2"
                                 " UNION ALL ") +
                  columnas +
                  QStringLiteral("P.PRO_CuentaContab AS CtaProveedor FROM CXP_DetalleFacturas F"
                                 " INNER JOIN COM_OrdenCOMPRA O ON F.CXP_Folio = O.SMSC_FolioORC"
                                 " INNER JOIN GEN_Proveedor P ON O.PRO_Clave = P.PRO_Clave"
                                 " WHERE F.CXP_Estatus <> 'B' AND F.CXP_Tipo = 3)");
    CondicionSQL where(QStringLiteral("Pagado = 0"));
    where.Y(CondicionNivelesProveedor(niveles, QStringLiteral("CtaProveedor")));
    if (formato == FormatoSaldos::Resumen)
        sql += QStringLiteral(" SELECT CtaProveedor, SUM(Importe) AS Total FROM Facturas WHERE ") + where.texto +
               QStringLiteral(" GROUP BY CtaProveedor ORDER BY CtaProveedor");
    else
        sql += QStringLiteral(" SELECT * FROM Facturas WHERE ") + where.texto +
               QStringLiteral(" ORDER BY CtaProveedor, COALESCE(FechaVen, FechaFac), Factura");
    QVariantList valores{gEmpClave};
    valores << where.valores;
    return CondicionSQL(sql, valores);
}

RevisionAntiguedad RevisaAntiguedad(const QDate& corte, const VencimientosAntiguedad& v)
{
    if (!corte.isValid()) return {CampoAntiguedad::Fecha, textos::kAntiguedadSinFecha};
    if (v.d1 <= 0) return {CampoAntiguedad::Primero, textos::kAntiguedadPrimeroMenor};
    if (v.d1 > v.d2) return {CampoAntiguedad::Primero, textos::kAntiguedadPrimeroSegundo};
    if (v.d1 > v.d3) return {CampoAntiguedad::Primero, textos::kAntiguedadPrimeroTercero};
    if (v.d2 > v.d3) return {CampoAntiguedad::Segundo, textos::kAntiguedadSegundoTercero};
    return {};
}

int ColumnaAntiguedad(const QDate& vence, const QDate& factura, const QDate& corte, const VencimientosAntiguedad& v)
{
    const QDate desde = vence.isValid() ? vence : factura;
    if (!desde.isValid()) return 0;
    const qint64 dias = desde.daysTo(corte);
    if (dias < 1) return 0;
    if (dias <= v.d1) return 1;
    if (dias <= v.d2) return 2;
    if (dias <= v.d3) return 3;
    return 4;
}

std::array<QString, 5> RotulosAntiguedad(const VencimientosAntiguedad& v)
{
    const auto a14 = [](const QString& t) { return t.rightJustified(14, QLatin1Char(' ')); };
    return {QStringLiteral("Por vencer"), a14(QStringLiteral("1-%1 días").arg(v.d1)),
            a14(QStringLiteral("%1-%2 días").arg(v.d1 + 1).arg(v.d2)),
            a14(QStringLiteral("%1-%2 días").arg(v.d2 + 1).arg(v.d3)),
            a14(QStringLiteral("Más de %1 días").arg(v.d3))};
}

FinReporteSaldos ImprimeSaldosProveedores(const ConexionRef& con, FormatoSaldos formato, const QStringList& niveles,
                                          const QString& titulo)
{
    FinReporteSaldos fin = FinReporteSaldos::Impreso;
    const RecordsetRef rs = FacturasAbiertas(con, formato, niveles, titulo, fin);
    if (!rs) return fin;
    const bool resumen = formato == FormatoSaldos::Resumen;
    const QString encabezado =
        resumen ? LineaSaldos({{4, 0, QStringLiteral("Proveedor")}, {123, 0, QStringLiteral("Importe")}})
                : LineaSaldos({{4, 0, QStringLiteral("Proveedor")},
                               {79, 0, QStringLiteral("Factura")},
                               {88, 0, QStringLiteral("Fecha")},
                               {99, 0, QStringLiteral("Vence")},
                               {123, 0, QStringLiteral("Importe")}});
    EncabezadoSaldos(resumen ? QStringLiteral("REPORTE DE RESUMEN DE SALDOS") : QStringLiteral("REPORTE DE SALDOS"),
                     {encabezado.mid(kMargenSaldos.size())});
    const QString raya = RayaSaldos({116});
    const QString lineaResumen = LineaSaldos({{4, 104}, {116}});
    const QString lineaDetalle = LineaSaldos({{4, 72}, {79, 8}, {88, 10}, {99, 10}, {116}});

    NombresProveedores nombres;
    Moneda totalGeneral, subtotal;
    int facturas = 0;
    std::optional<QString> anterior;
    const auto cierra = [&] {
        if (!anterior) return;
        if (facturas > 1) {
            gImpresora.ImprimeLinea(raya);
            gImpresora.ImprimeFormato(kTotalSaldos, {QStringLiteral("Total ") + *anterior, ImporteSaldos(subtotal)});
        }
        subtotal = {};
        facturas = 0;
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("CtaProveedor")));
        const QString proveedor = cuenta + QLatin1Char(' ') + nombres.Nombre(cuenta);
        if (resumen) {
            const Moneda total = ImporteLeido(rs->Campo(QStringLiteral("Total")));
            gImpresora.ImprimeFormato(lineaResumen, {proveedor, ImporteSaldos(total)});
            totalGeneral = Mas(totalGeneral, total);
            continue;
        }
        const bool primera = cuenta != anterior;
        if (primera) {
            cierra();
            anterior = cuenta;
        }
        const Moneda importe = ImporteLeido(rs->Campo(QStringLiteral("Importe")));
        gImpresora.ImprimeFormato(lineaDetalle,
                                  {primera ? proveedor : QString(), NuloATexto(rs->Campo(QStringLiteral("Factura"))),
                                   FechaSaldos(rs->Campo(QStringLiteral("FechaFac"))),
                                   FechaSaldos(rs->Campo(QStringLiteral("FechaVen"))), ImporteSaldos(importe)});
        subtotal = Mas(subtotal, importe);
        totalGeneral = Mas(totalGeneral, importe);
        ++facturas;
    }
    cierra();
    gImpresora.ImprimeLinea(raya);
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeFormato(kTotalSaldos, {QStringLiteral("TOTAL GENERAL"), ImporteSaldos(totalGeneral)});
    gImpresora.ModoImpresion(12);
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    return entregado ? FinReporteSaldos::Impreso : FinReporteSaldos::Falla;
}

FinReporteSaldos ImprimeAntiguedadSaldos(const ConexionRef& con, const QStringList& niveles, const QDate& corte,
                                         const VencimientosAntiguedad& v, const QString& titulo)
{
    const RevisionAntiguedad revision = RevisaAntiguedad(corte, v);
    if (revision.campo != CampoAntiguedad::Ninguno) {
        Mensaje(revision.mensaje, Icono::Informacion, titulo);
        return FinReporteSaldos::Rechazado;
    }
    FinReporteSaldos fin = FinReporteSaldos::Impreso;
    const RecordsetRef rs = FacturasAbiertas(con, FormatoSaldos::Detalle, niveles, titulo, fin);
    if (!rs) return fin;
    const std::array<QString, 5> rotulos = RotulosAntiguedad(v);
    // A caption wider than its column widens the heading rather than being cut.
    const QString encabezado2 = QStringLiteral("Factura  Fecha      Vence          Por vencer  ") + rotulos[1] +
                                QStringLiteral("  ") + rotulos[2] + QStringLiteral("  ") + rotulos[3] +
                                QStringLiteral("  ") + rotulos[4] + QStringLiteral("            Total  ");
    EncabezadoSaldos(QStringLiteral("REPORTE DE ANTIGÜEDAD DE SALDOS AL ") + TextoRangoFechas(corte, corte),
                     {LineaSaldos({{4, 0, QStringLiteral("Proveedor")}}).mid(kMargenSaldos.size()), encabezado2});
    const QString raya = RayaSaldos({116});
    const QString rayas = RayaSaldos({35, 51, 67, 83, 99, 116});
    const QString lineaProveedor = LineaSaldos({{4, 118}});
    const QString lineaFactura = LineaSaldos({{4, 8}, {13, 10}, {24, 10}, {35}, {51}, {67}, {83}, {99}, {116}});
    const QString lineaPeriodos = LineaSaldos({{4, 30}, {35}, {51}, {67}, {83}, {99}, {116}});

    NombresProveedores nombres;
    Moneda totalGeneral, subtotal;
    std::array<Moneda, 5> periodos{};
    int facturas = 0;
    std::optional<QString> anterior;
    const auto cierra = [&] {
        if (!anterior) return;
        if (facturas > 1) {
            gImpresora.ImprimeLinea(raya);
            gImpresora.ImprimeFormato(kTotalSaldos, {QStringLiteral("Total ") + *anterior, ImporteSaldos(subtotal)});
        }
        subtotal = {};
        facturas = 0;
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("CtaProveedor")));
        if (cuenta != anterior) {
            cierra();
            anterior = cuenta;
            gImpresora.ImprimeFormato(lineaProveedor, {cuenta + QLatin1Char(' ') + nombres.Nombre(cuenta)});
        }
        const QDate fechaFac = NuloAFecha(rs->Campo(QStringLiteral("FechaFac")));
        const QDate fechaVen = NuloAFecha(rs->Campo(QStringLiteral("FechaVen")));
        const int columna = ColumnaAntiguedad(fechaVen, fechaFac, corte, v);
        const Moneda importe = ImporteLeido(rs->Campo(QStringLiteral("Importe")));
        QVariantList valores{NuloATexto(rs->Campo(QStringLiteral("Factura"))),
                             FechaSaldos(rs->Campo(QStringLiteral("FechaFac"))),
                             FechaSaldos(rs->Campo(QStringLiteral("FechaVen")))};
        for (int i = 0; i < 5; ++i) valores << ImporteSaldos(i == columna ? importe : Moneda());
        valores << ImporteSaldos(importe);
        gImpresora.ImprimeFormato(lineaFactura, valores);
        periodos[size_t(columna)] = Mas(periodos[size_t(columna)], importe);
        subtotal = Mas(subtotal, importe);
        totalGeneral = Mas(totalGeneral, importe);
        ++facturas;
    }
    cierra();
    gImpresora.ImprimeLinea(rayas);
    gImpresora.ModoImpresion(11);
    QVariantList totales{QStringLiteral("Totales por periodo")};
    for (Moneda m : periodos) totales << ImporteSaldos(m);
    totales << ImporteSaldos(totalGeneral);
    gImpresora.ImprimeFormato(lineaPeriodos, totales);
    gImpresora.ModoImpresion(12);
    gImpresora.ImprimeLinea(raya);
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeFormato(kTotalSaldos, {QStringLiteral("TOTAL GENERAL"), ImporteSaldos(totalGeneral)});
    gImpresora.ModoImpresion(12);
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    return entregado ? FinReporteSaldos::Impreso : FinReporteSaldos::Falla;
}

}  // namespace provexa::reportes_tesoreria
