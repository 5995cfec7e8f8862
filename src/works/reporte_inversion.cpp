#include "works/reporte_inversion.h"

#include <QHash>
#include <QLocale>

#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/hoja_calculo.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "works/cifras_obra.h"
#include "works/libro_obras.h"

namespace provexa::obras {

namespace {

const QString kFormatoLineaInversion = QStringLiteral("##,###,###,##0.00");
const QString kFormatoSubtotalInversion = QStringLiteral("#,###,##0.00");
const QString kFormatoUltimoSubtotalInversion = QStringLiteral("###,###,##0.00");

int UltimaColumnaInversion(LibroInversion l)
{
    return l == LibroInversion::Inversion ? col_libro_obras::kN : col_libro_obras::kP;
}

QDate FechaReporteInversion(const ReporteInversion& r)
{
    return r.fechaReporte.isValid() ? r.fechaReporte : r.ahora.date();
}

void EncabezadoInversion(LibroExcel& libro, const ReporteInversion& r)
{
    using namespace col_libro_obras;
    const int ultima = UltimaColumnaInversion(r.libro);
    const bool inversion = r.libro == LibroInversion::Inversion;
    std::vector<double> anchos = {1, 12, 12, 50, 25, 15, 15, 12};
    anchos.resize(size_t(ultima + 1), 17);
    const QString fecha = QStringLiteral("AL ") + TextoRangoFechas(FechaReporteInversion(r), QDate()).toUpper();
    EncabezaLibroObras(libro, anchos,
                       inversion ? std::vector<TituloLibroObras>{{DBINSGRAL().CIANOM, 18, true},
                                                                 {QStringLiteral(" CONTROL PRESUPUESTAL "), 12, false},
                                                                 {QStringLiteral(" DIRECCION ADMINISTRATIVA "), 12, false},
                                                                 {QStringLiteral(" REPORTE DE INVERSION "), 16, true},
                                                                 {fecha, 12, false}}
                                 : std::vector<TituloLibroObras>{{DBINSGRAL().CIANOM, 18, true},
                                                                 {QStringLiteral(" DIRECCION ADMINISTRATIVA "), 12, false},
                                                                 {QStringLiteral(" REPORTE DE PRESUPUESTO AUTORIZADO "), 16, true},
                                                                 {fecha, 12, false}},
                       ultima);
    const QString todas = QStringLiteral("B10:") + CeldaLibroObras(ultima, 12);
    AlineaCeldas(libro, inversion ? QStringLiteral("B10:G11") : todas, xl::Centro, xl::Abajo);
    ColorFondoCeldas(libro, todas, 65535);
    const QChar lf(10);
    struct Cabeza {
        const char* celda;
        QStringList partes;
        const char* combinada;
    };
    std::vector<Cabeza> cabezas = {
        {"B10", {QStringLiteral("CLAVE"), QStringLiteral("DEL"), QStringLiteral("PROGRAMA")}, "B10:B12"},
        {"C10", {QStringLiteral("NO. DE"), QStringLiteral("OBRA")}, "C10:C12"},
        {"D10", {QStringLiteral("NOMBRE  "), QStringLiteral(" DE LA OBRA")}, "D10:D12"},
        {"E10", {QStringLiteral("DEPTO Y/O "), QStringLiteral("RESIDENCIA "), QStringLiteral("ENCARGADA")}, "E10:E12"},
        {"F10", {QStringLiteral("FONDO")}, "F10:F12"},
        {"G10", {QStringLiteral("TIPO DE"), QStringLiteral(" EJECUCION")}, "G10:G12"},
        {"H11", {QStringLiteral("ORIGEN")}, "H10:H12"},
    };
    if (inversion) {
        cabezas.insert(cabezas.end(), {
            {"I10", {QStringLiteral("INVERSION"), QStringLiteral(" APROBADA")}, "I10:I12"},
            {"J10", {QStringLiteral("IMPORTE "), QStringLiteral("MINISTRADO")}, "J10:J12"},
            {"K10", {QStringLiteral("POR "), QStringLiteral("MINISTRAR")}, "K10:K12"},
            {"L10", {QStringLiteral("EJERCIDO")}, "L10:L12"},
            {"M10", {QStringLiteral("SALDO ")}, "M10:N11"},
            {"M12", {QStringLiteral("AUTORIZADO")}, nullptr},
            {"N12", {QStringLiteral("MINISTRADO")}, nullptr},
        });
    } else {
        cabezas.insert(cabezas.end(), {
            {"I10", {QStringLiteral("ANTEPROYECTO"), QStringLiteral("DE EGRESO")}, "I10:I12"},
            {"J10", {QStringLiteral("MODIFICADO")}, "J10:K11"},
            {"J12", {QStringLiteral("AMPLIACION")}, nullptr},
            {"K12", {QStringLiteral("CANCELACION")}, nullptr},
            {"L10", {QStringLiteral("AUTORIZADO "), QStringLiteral("MODIFICADO")}, "L10:L12"},
            {"M10", {QStringLiteral("TRANSFERENCIAS")}, "M10:M12"},
            {"N10", {QStringLiteral("AUTORIZADO"), QStringLiteral("FINAL")}, "N10:N12"},
            {"O10", {QStringLiteral("TOTAL"), QStringLiteral("INVERSION"), QStringLiteral("APROBADA")}, "O10:O12"},
            {"P10", {QStringLiteral("PENDIENTE"), QStringLiteral("POR LIBERAR")}, "P10:P12"},
        });
    }
    for (const Cabeza& c : cabezas) {
        TextoLibroObras(libro, QString::fromLatin1(c.celda), c.partes.join(lf), 10, true);
        if (c.combinada) CombinaCeldas(libro, QString::fromLatin1(c.combinada), xl::Centro, xl::Centro);
    }
    const QStringList bordes = inversion ? QStringList{QStringLiteral("B10:N11"), QStringLiteral("M12:N12")}
                                         : QStringList{todas, QStringLiteral("M12:P12"), QStringLiteral("J12:K12")};
    for (const QString& b : bordes) EnmarcaLibroObras(libro, b);
}

// The running values of the list.
struct ListaInversion {
    int fila = 12;
    int renglonesGrupo = 0;
    std::vector<int> subtotales;
};

void SubtotalInversion(LibroExcel& libro, ListaInversion& l, int ultima, const QString& formato)
{
    using namespace col_libro_obras;
    const int r = l.fila;
    TextoLibroObras(libro, CeldaLibroObras(kH, r), QStringLiteral("SUMA"), 11, true);
    for (int x = kI; x <= ultima; ++x) {
        const QString c = ColumnaLibroObras(x);
        TextoLibroObras(libro, CeldaLibroObras(x, r),
                        QStringLiteral("=SUMA(%1%2:%1%3)").arg(c).arg(r - l.renglonesGrupo).arg(r - 1), 11, true);
    }
    FormatoNumeroCeldas(libro, RangoLibroObras(kI, ultima, r), formato);
    EnmarcaLibroObras(libro, RangoLibroObras(kB, kH, r));
    EnmarcaLibroObras(libro, RangoLibroObras(kI, ultima, r));
    l.subtotales.push_back(r);
}

}  // namespace

namespace {

// The amendments of the kinds given booked on the account and cost centre.
std::optional<Moneda> ImporteMovimientosObra(sql::Conexion& con, const QString& tipos, const QString& cuenta,
                                             const QString& ccosto)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT ROUND(COALESCE(SUM(OBR_ImporteMOV), 0), 4) FROM COM_VD_ControldeObra "
                                               "WHERE OBR_Cuenta = ? AND OBR_CCosto = ? AND OBR_Estatus <> 'B' "
                                               "AND OBR_TipoObra IN (%1)")
                                    .arg(tipos),
                                {ClaveObra(cuenta), ClaveObra(ccosto)});
    if (!rs) return std::nullopt;
    return rs->EOF_() ? Moneda() : SumaObraLeida(con, rs->Campo(0));
}

}  // namespace

std::optional<Moneda> ImporteAmpliacionObra(sql::Conexion& con, const QString& cuenta, const QString& ccosto)
{
    return ImporteMovimientosObra(con, QStringLiteral("'AM', 'RA'"), cuenta, ccosto);
}

std::optional<Moneda> ImporteReduccionObra(sql::Conexion& con, const QString& cuenta, const QString& ccosto)
{
    return ImporteMovimientosObra(con, QStringLiteral("'RD', 'RR'"), cuenta, ccosto);
}

std::optional<Moneda> ImporteMinistrado(sql::Conexion& con, const QString& cuenta, const QString& ccosto)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT Ministrado FROM COM_VDDatosRepGastos WHERE Cuenta = ? AND CCostos = ?"),
                                {ClaveObra(cuenta), ClaveObra(ccosto.left(8))});
    if (!rs) return std::nullopt;
    return rs->EOF_() ? Moneda() : SumaObraLeida(con, rs->Campo(0));
}

void EscribeLibroInversion(LibroExcel& libro, const ReporteInversion& reporte, const std::vector<ContratoInversion>& contratos)
{
    using namespace col_libro_obras;
    const int ultima = UltimaColumnaInversion(reporte.libro);
    EncabezadoInversion(libro, reporte);
    ListaInversion l;
    QString programa = contratos.empty() ? QString() : contratos.front().programa;
    for (const ContratoInversion& c : contratos) {
        l.fila += 1;
        if (c.programa != programa) {
            SubtotalInversion(libro, l, ultima, kFormatoSubtotalInversion);
            l.fila += 1;
            l.renglonesGrupo = 0;
            programa = c.programa;
        }
        if (l.renglonesGrupo == 0) {
            l.fila += 1;
            TextoLibroObras(libro, CeldaLibroObras(kB, l.fila), c.clavePrograma, 11, true);
            TextoLibroObras(libro, CeldaLibroObras(kD, l.fila), c.nombrePrograma, 11, true);
            EnmarcaLibroObras(libro, RangoLibroObras(kB, ultima, l.fila));
            l.fila += 1;
        }
        for (size_t n = 0; n < c.lineas.size(); ++n) {
            // The contract's line moves the counter on; its supervision line takes the next row.
            const int r = l.fila + int(n);
            const LineaInversion& linea = c.lineas[n];
            for (int i = 0; i < 6; ++i) TextoLibroObras(libro, CeldaLibroObras(kC + i, r), linea.textos[i], 10, false);
            for (size_t i = 0; i < linea.cifras.size(); ++i) {
                QString t = linea.cifras[i];
                TextoLibroObras(libro, CeldaLibroObras(kI + int(i), r), t.replace(QLatin1Char('#'), QString::number(r)), 10,
                                false);
            }
            FormatoNumeroCeldas(libro, RangoLibroObras(kI, ultima, r), kFormatoLineaInversion);
            EnmarcaLibroObras(libro, RangoLibroObras(kB, ultima, r));
            l.renglonesGrupo += 1;
        }
        l.fila += int(c.lineas.size()) - 1;
    }
    l.fila += 1;
    if (!contratos.empty()) SubtotalInversion(libro, l, ultima, kFormatoUltimoSubtotalInversion);
    l.fila += 2;
    const int t = l.fila;
    TextoLibroObras(libro, CeldaLibroObras(kH, t), QStringLiteral("TOTAL"), 12, true);
    for (int x = kI; x <= ultima; ++x) {
        QString suma = QStringLiteral("=");
        for (const int s : l.subtotales) suma += QStringLiteral("+") + ColumnaLibroObras(x) + QString::number(s);
        TextoLibroObras(libro, CeldaLibroObras(x, t), suma, 12, true);
    }
    EnmarcaLibroObras(libro, RangoLibroObras(kB, kH, t));
    EnmarcaLibroObras(libro, RangoLibroObras(kI, ultima, t));
    ColorFondoCeldas(libro, RangoLibroObras(kB, ultima, t), 65535);
    ConfiguraPaginaExcel(libro, true, false, xl::Apaisada, xl::PapelOficio, 1, 1);
}

FinReporteInversion LeeContratosInversion(sql::Conexion& con, const sql::ConexionRef& contable, const ReporteInversion& reporte,
                                          std::vector<ContratoInversion>& contratos, const std::function<void()>& alRenglon)
{
    contratos.clear();
    const bool inversion = reporte.libro == LibroInversion::Inversion;
    CondicionSQL w = CondicionObrasContrato(reporte.filtro);
    w.texto += QStringLiteral(" AND OBR_TipoObra = 'ALTA'");
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT OBR_Cuenta, OBR_CCosto, OBR_CuentaSupervision, OBR_CCostoSupervision, OBR_NumerodeObra, "
                       "OBR_NombredeObra, OBR_Fondo, OBR_Origen FROM COM_VD_ControldeObra WHERE ") +
            w.texto +
            (inversion ? QStringLiteral(" ORDER BY SUBSTRING(OBR_CCosto, 4, 2), OBR_CCosto, OBR_Folio, OBR_FolioInterno")
                       : QStringLiteral(" ORDER BY SUBSTRING(OBR_CCosto, 4, 2), OBR_Folio, OBR_FolioInterno")),
        w.valores);
    if (!rs) return FinReporteInversion::Falla;
    if (rs->EOF_()) return FinReporteInversion::SinDatos;

    // Names and figures are read once per key: contracts on one account and cost centre share them.
    QHash<QString, QString> nombresCuenta, nombresCCosto;
    const auto nombreCuenta = [&](const QString& cuenta) {
        auto i = nombresCuenta.find(cuenta);
        if (i == nombresCuenta.end()) i = nombresCuenta.insert(cuenta, BuscaNombreCuenta(contable, cuenta));
        return *i;
    };
    const auto nombreCCosto = [&](const QString& ccosto) {
        auto i = nombresCCosto.find(ccosto);
        if (i == nombresCCosto.end()) i = nombresCCosto.insert(ccosto, BuscaNombreCCosto(contable, ccosto));
        return *i;
    };
    const auto nombreResidencia = [&](const QString& ccosto) {
        QString crudo = ccosto.left(2);
        return nombreCCosto(FormateaCCostoConSubLinea(QString(), crudo, 0).trimmed());
    };
    QHash<QString, std::vector<QString>> cifras;
    bool falla = false;
    const auto cifrasLinea = [&](const QString& cuenta, const QString& ccosto, bool supervision) {
        const QString clave = cuenta + QLatin1Char('|') + ccosto + (supervision ? QStringLiteral("|S") : QString());
        auto i = cifras.find(clave);
        if (i != cifras.end()) return *i;
        std::vector<QString> v;
        const Moneda autorizado = supervision ? PresupuestoAutorizadoSuma(contable, cuenta, ccosto, 0)
                                              : PresupuestoAutorizado(contable, cuenta, ccosto, 0);
        if (inversion) {
            std::optional<Moneda> ministrado = autorizado;
            if (supervision) ministrado = ImporteMinistrado(con, cuenta, ccosto);
            // A failed reading ends the report before any row is written (falla): its 0 is never shown.
            if (!ministrado) falla = true;
            v = {autorizado.Texto(), ministrado.value_or(Moneda()).Texto(), QStringLiteral("=I#-J#"),
                 PresupuestoEjercido(contable, cuenta, ccosto).Texto(), QStringLiteral("=I#-L#"), QStringLiteral("=J#-L#")};
        } else {
            const std::optional<Moneda> ampliacion = ImporteAmpliacionObra(con, cuenta, ccosto);
            const std::optional<Moneda> reduccion = ImporteReduccionObra(con, cuenta, ccosto);
            // As above: a failed reading ends the report, its 0 is never shown.
            if (!ampliacion || !reduccion) falla = true;
            v = {QStringLiteral("0"),
                 ampliacion.value_or(Moneda()).Texto(),
                 reduccion.value_or(Moneda()).Texto(),
                 QStringLiteral("=I#+J#-K#"),
                 supervision ? QStringLiteral("0") : PresupuestoTotalCuenta(contable, cuenta, ccosto, 0).Texto(),
                 QStringLiteral("=L#+M#"),
                 autorizado.Texto(),
                 QStringLiteral("=N#-O#")};
        }
        return *cifras.insert(clave, v);
    };

    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto t = [&](const char* c) { return NuloATexto(rs->Campo(QString::fromLatin1(c))).trimmed(); };
        const QString cuenta = t("OBR_Cuenta"), ccosto = NuloATexto(rs->Campo(QStringLiteral("OBR_CCosto")));
        const QString cuentaSup = t("OBR_CuentaSupervision"), ccostoSup = t("OBR_CCostoSupervision");
        if (reporte.alContrato && (inversion || contratos.empty()))
            reporte.alContrato({nombreCuenta(cuenta), nombreResidencia(ccosto),
                                nombreCCosto(ccosto.left(2) + QLatin1Char(' ') + ccosto.mid(3, 2))});
        ContratoInversion c;
        c.programa = ccosto.mid(3, 2);
        c.clavePrograma = ccosto.left(6);
        c.nombrePrograma = nombreCCosto(ccosto.left(5));
        const auto tipo = [](const QString& cta) {
            return cta.mid(5, 4) == u"6107" ? QStringLiteral("SUPERVISION") : QStringLiteral("CONTRATO");
        };
        if (!reporte.soloSupervision)
            c.lineas.push_back({{t("OBR_NumerodeObra"), t("OBR_NombredeObra"), nombreResidencia(ccosto), t("OBR_Fondo"),
                                 tipo(cuenta), t("OBR_Origen")},
                                cifrasLinea(cuenta, ccosto.trimmed(), false)});
        c.lineas.push_back(
            {{reporte.soloSupervision ? t("OBR_NumerodeObra") : QStringLiteral(" "),
              reporte.soloSupervision ? nombreCuenta(cuentaSup) : textos_reporte_inversion::kSupervision,
              nombreResidencia(ccostoSup), t("OBR_Fondo"), tipo(cuentaSup), t("OBR_Origen")},
             cifrasLinea(cuentaSup, ccostoSup, true)});
        if (falla) return FinReporteInversion::Falla;
        contratos.push_back(std::move(c));
        if (alRenglon) alRenglon();
    }
    return FinReporteInversion::Guardado;
}

FinReporteInversion GeneraReporteInversion(sql::Conexion& con, const sql::ConexionRef& contable, ReporteInversion& reporte, LibroExcel& libro,
                                           const std::function<void()>& alRenglon)
{
    con.LimpiaErrores();
    reporte.archivo.clear();
    reporte.error.clear();
    std::vector<ContratoInversion> contratos;
    const FinReporteInversion leido = LeeContratosInversion(con, contable, reporte, contratos, alRenglon);
    if (leido != FinReporteInversion::Guardado) return leido;
    EscribeLibroInversion(libro, reporte, contratos);
    const bool inversion = reporte.libro == LibroInversion::Inversion;

    const QString base = (inversion ? QStringLiteral("REPORTE DE INVERSION AL ")
                                    : QStringLiteral("REPORTE DE PRESUPUESTO AUTORIZADO AL ")) +
                         TextoRangoFechas(reporte.ahora.date(), QDate()) + QStringLiteral(" - ") +
                         reporte.ahora.toString(QStringLiteral("HHmmss"));
    reporte.archivo = ArchivoLibroObras(reporte.carpeta, base);
    if (!libro.Guarda(reporte.archivo, &reporte.error)) {
        reporte.archivo.clear();
        return FinReporteInversion::Falla;
    }
    return FinReporteInversion::Guardado;
}

}  // namespace provexa::obras
