/*
 * Loads a custody receipt with its assets, area and holders, and prints it with optional
 * observations and history. CargaResguardoImp fills the receipt structure; ImprimeResguardo takes
 * one inside d and reads just what it lacks, the observations and the earlier receipts. Those
 * reads and the sum of the amounts come before the global printer is touched, so a failure in them
 * leaves no half-started document. The printing then follows the order of the paper: headings,
 * assets, total, holders, history, pledge and signatures.
 */
#include "assets/impresion_resguardo.h"

#include <map>
#include <set>

#include "assets/control_activo.h"
#include "assets/unidad_activos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/errores.h"

namespace provexa::activos {

namespace {

// Length of one observation line. The print fields that receive these lines are 112 wide, so a
// full line fits.
constexpr int kAnchoObservacionResguardo = 100;

const QString& LineaDivisoraResguardo()
{
    // Three blanks of margin and 138 dashes end at column 141, which is also where the asset row
    // ends; a change of width in one needs the other.
    static const QString l = QStringLiteral("   ") + QString(138, QLatin1Char('-'));
    return l;
}
const QString& EncabezadoColumnasResguardo()
{
    static const QString l = QStringLiteral(
        "   Clave    No. Invt.    Descripción                                 Marca             Modelo          Serie  "
        "                    Importe");
    return l;
}
const QString& PlantillaActivoResguardo()
{
    using impresion::CampoTexto;
    // Widths add up as 12 for margin and key, 16, 42 and 2 blanks, 17 and 1, 15 and 1, 20, then 15
    // for the amount: 141 columns in all.
    static const QString l = QStringLiteral("   ######## ") + CampoTexto(16) + CampoTexto(42) + QStringLiteral("  ") +
                             CampoTexto(17) + QLatin1Char(' ') + CampoTexto(15) + QLatin1Char(' ') + CampoTexto(20) +
                             QStringLiteral(" ###,###,###.#0");
    return l;
}
const QString& PlantillaTotalResguardo()
{
    static const QString l = QStringLiteral("   ") + QString(106, QLatin1Char(' ')) +
                             QStringLiteral("TOTAL DOCUMENTO  ###,###,###.#0");
    return l;
}
const QString& PlantillaObservacionResguardo()
{
    // The label field ends at column 28, so the text of the first line starts at 29.
    static const QString l = QStringLiteral("   ") + QString(9, QLatin1Char(' ')) + impresion::CampoTexto(16) +
                             impresion::CampoTexto(112);
    return l;
}
const QString& PlantillaObservacionSiguienteResguardo()
{
    // Further lines carry no label and start at column 33, four to the right of the first one.
    static const QString l = QStringLiteral("   ") + QString(29, QLatin1Char(' ')) + impresion::CampoTexto(112);
    return l;
}
const QString& PlantillaResponsableResguardo()
{
    static const QString l = QStringLiteral("   ########     ") + impresion::CampoTexto(47);
    return l;
}
QString Blancos70Resguardo(const QString& texto) { return QString(70, QLatin1Char(' ')) + texto; }
const QString kFirmaResguardo = QStringLiteral("FIRMA  : ______________________________________________");

// An asset of an earlier receipt, or of this one, with its observation.
struct ActivoHistorialImp {
    ActivoResguardoImp activo;
    // Kept as a variant because NULL and blank differ in print: NULL gives "Sin Observaciones", a
    // blank text gives no line at all.
    QVariant observacion;
};
struct AnteriorResguardoImp {
    int32_t numero = 0;
    // Change date of the first row read, which is the earliest one, already as printed text.
    QString fecha;
    std::vector<ActivoHistorialImp> activos;
    std::vector<ResponsableResguardoImp> responsables;
};
// What ImprimeResguardo reads for itself before printing. Observations are keyed by asset, so the
// print loop can look them up in its own order.
struct LecturaResguardoImp {
    std::map<int32_t, QVariant> observaciones;
    // True when the receipt has any history row, even one whose earlier number is 0 and which adds
    // nothing to anteriores.
    bool conHistorial = false;
    std::vector<AnteriorResguardoImp> anteriores;
};

QString PlaceholdersResguardo(size_t n)
{
    // Gives "?,?,?" for 3 and an empty text for 0, so the caller must not build an IN list from no
    // assets.
    QStringList p;
    for (size_t i = 0; i < n; ++i) p << QStringLiteral("?");
    return p.join(QLatin1Char(','));
}

// Reads the chain of replaced receipts, then for each one its assets and its holders. It returns
// false at the first failed query and leaves l partly filled; the caller clears l at the start of
// each run. The order of INV_Indice becomes the order of printing.
bool LeeAnterioresResguardo(sql::Conexion& c, int32_t numero, LecturaResguardoImp& l)
{
    auto cadena = c.Ejecuta(QStringLiteral("SELECT INV_Anterior FROM INV_ResguardoHistorial WHERE INV_Resguardo = ? "
                                           "ORDER BY INV_Indice ASC"),
                            {numero});
    if (!cadena) return false;
    std::vector<int32_t> anteriores;
    for (; !cadena->EOF_(); cadena->MoveNext()) anteriores.push_back(NuloALargo(cadena->Campo(0)));
    // Taken before the zeros are skipped. A chain that holds just 0 therefore counts as history:
    // the section heading is printed, with no receipt below it, instead of the "No existe un
    // historial" message.
    l.conHistorial = !anteriores.empty();
    for (int32_t a : anteriores) {
        // The lines an earlier receipt had when it was replaced: its own assets and holders.
        if (a == 0) continue;
        AnteriorResguardoImp ant;
        ant.numero = a;
        // The receipt table has a row per asset and holder, so an asset held by two employees
        // comes twice. The change date separates replaced lines from those still in force, where
        // it is NULL.
        auto lineas = c.Ejecuta(
            QStringLiteral("SELECT ACT.ACT_Clave, ACT.ACT_Inventario, ACT.ACT_Descripcion, ACT.ACT_Marca, ACT.ACT_Modelo, "
                           "ACT.ACT_Serie, ACT.ACT_Importe, ACT.ACT_Observacion, RESG.INV_FechaCambio AS FECHA "
                           "FROM INV_Resguardo RESG INNER JOIN GEN_Personal PER ON RESG.INV_Usuario = PER.CAT_Clave "
                           "INNER JOIN INV_Activo ACT ON ACT.ACT_Clave = RESG.INV_Clave "
                           "WHERE RESG.INV_Resguardo = ? AND RESG.INV_FechaCambio IS NOT NULL "
                           "ORDER BY RESG.INV_FechaCambio, ACT.ACT_Clave"),
            {a});
        if (!lineas) return false;
        // Keys already taken from this receipt. If asset 15 comes once for each of two holders,
        // the second insert reports false and the row is skipped; the holders are read by their
        // own query below.
        std::set<int32_t> vistos;
        for (; !lineas->EOF_(); lineas->MoveNext()) {
            // Set by the first row that has a valid date and then left alone. As rows are ordered
            // by change date, that is the earliest.
            if (ant.fecha.isEmpty()) ant.fecha = FechaCambioResguardo(lineas->Campo(QStringLiteral("FECHA")).toDateTime());
            ActivoHistorialImp h;
            h.activo.clave = NuloALargo(lineas->Campo(0));
            if (!vistos.insert(h.activo.clave).second) continue;
            h.activo.inventario = NuloATexto(lineas->Campo(1));
            h.activo.descripcion = NuloATexto(lineas->Campo(2));
            h.activo.marca = NuloATexto(lineas->Campo(3));
            h.activo.modelo = NuloATexto(lineas->Campo(4));
            h.activo.serie = NuloATexto(lineas->Campo(5));
            // A NULL amount stays an empty text, so the column prints blank rather than as zero.
            h.activo.importe = lineas->Campo(6).isNull() ? QString() : TextoImporteActivo(LeeMoneda(lineas->Campo(6)));
            h.observacion = lineas->Campo(7);
            ant.activos.push_back(std::move(h));
        }
        // An earlier number with no replaced lines is left out altogether, and its holders are not
        // queried.
        if (ant.activos.empty()) continue;
        auto quienes = c.Ejecuta(QStringLiteral("SELECT DISTINCT PER.CAT_Clave, PER.CAT_Nombre FROM INV_Resguardo RESG "
                                                "INNER JOIN GEN_Personal PER ON RESG.INV_Usuario = PER.CAT_Clave "
                                                "WHERE RESG.INV_Resguardo = ? AND RESG.INV_FechaCambio IS NOT NULL "
                                                "ORDER BY PER.CAT_Clave"),
                                 {a});
        if (!quienes) return false;
        for (; !quienes->EOF_(); quienes->MoveNext())
            ant.responsables.push_back({NuloATexto(quienes->Campo(0)), NuloATexto(quienes->Campo(1))});
        l.anteriores.push_back(std::move(ant));
    }
    return true;
}

void MuestraFallaImpresionResguardo(const sql::Conexion& con)
{
    // When the connection lists no error, the failure is described by the general error record.
    // Otherwise each database error gets its own message.
    if (con.Errors().isEmpty()) {
        const sql::ErrorEjecucion& e = sql::Err();
        Mensaje(QStringLiteral("Error Número: %1\r\n%2").arg(e.Number).arg(e.Description));
        return;
    }
    for (const sql::ErrorBD& e : con.Errors())
        Mensaje(QStringLiteral("Error Número: %1\r\n%2").arg(e.nativo).arg(e.descripcion));
}

// Prints the observation block under an asset. conFormato chooses between word wrap, used for the
// receipt's own assets, and plain slices, used for earlier receipts.
void ImprimeObservacionResguardo(impresion::Impresora& p, const QVariant& obs, bool conFormato)
{
    if (obs.isNull()) {
        p.ImprimeFormato(PlantillaObservacionResguardo(), QStringLiteral("Observaciones:"),
                         QStringLiteral("Sin Observaciones "));
        return;
    }
    QStringList lineas;
    if (conFormato) {
        lineas = LineasObservacionResguardo(obs.toString());
    } else {
        // Earlier receipts print their observations in plain 100-character slices.
        const QString t = obs.toString().trimmed();
        // A text of 250 characters gives slices of 100, 100 and 50. Words may be cut and line
        // breaks stay inside the slice.
        for (qsizetype s = 0; s < t.size(); s += kAnchoObservacionResguardo) lineas << t.mid(s, kAnchoObservacionResguardo);
    }
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // The label goes with the first line alone. A text that is blank after trimming has no
        // lines, so the label is not printed either.
        if (i == 0) p.ImprimeFormato(PlantillaObservacionResguardo(), QStringLiteral("Observaciones:"), lineas[i]);
        else p.ImprimeFormato(PlantillaObservacionSiguienteResguardo(), lineas[i]);
    }
}

void ImprimeActivoResguardo(impresion::Impresora& p, const ActivoResguardoImp& a)
{
    // The description is cut to 40 in a field of 42, which keeps at least two blanks before the
    // brand.
    p.ImprimeFormato(PlantillaActivoResguardo(), a.clave, a.inventario, a.descripcion.left(40), a.marca, a.modelo,
                     a.serie, a.importe);
}

bool ContieneEmpresaResguardo(const QString& empresa, const char* palabra)
{
    // Matches the word anywhere in the company name and in any letter case, so the layout choices
    // that use it depend on how that name is written.
    return empresa.contains(QLatin1String(palabra), Qt::CaseInsensitive);
}

}  // namespace

QString FechaCambioResguardo(const QDateTime& f)
{
    // An invalid date, such as one from a NULL column, prints as nothing. The full form is 19
    // characters, the width of the date field in the asset history printout.
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

int OpcionUsoResguardo(const QString& uso)
{
    // Case and outer blanks are ignored. The numbers are the ones ImprimeResguardo turns back into
    // words, and -1 prints no word there.
    const QString u = uso.trimmed().toUpper();
    if (u == QStringLiteral("PERSONAL")) return 0;
    if (u == QStringLiteral("COMPARTIDO")) return 1;
    if (u == QStringLiteral("COLECTIVO")) return 2;
    return -1;
}

// Loads the receipt in three reads: its assets, the area of the first holder found, and the
// holders. An empty optional means a read failed; a number without assets is a valid result with
// empty lists, so callers have to test activos.
std::optional<ResguardoImp> CargaResguardoImp(sql::Conexion& con, int32_t numero)
{
    ResguardoImp r;
    r.numero = numero;
    const bool ok = UnidadActivos(con, [&](sql::Conexion& c) {
        // Cleared at each run because the lists are appended to; the number is then set again, as
        // the reset wipes it.
        r = ResguardoImp{};
        r.numero = numero;
        // Takes assets that are not withdrawn and have at least one assignment. EXISTS is used
        // instead of a join, so an asset with several holders still comes as one row.
        auto rs = c.Ejecuta(QStringLiteral("SELECT ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Marca, ACT_Modelo, "
                                           "ACT_Serie, ACT_Importe, ACT_Uso FROM INV_Activo WHERE ACT_NResguardo = ? AND "
                                           "ACT_Eliminado = 0 AND EXISTS (SELECT 1 FROM INV_Asigna WHERE INV_Clave = "
                                           "ACT_Clave) ORDER BY ACT_Clave"),
                            {numero});
        if (!rs) return PasoActivos::Fallido;
        for (; !rs->EOF_(); rs->MoveNext()) {
            // The use printed for the whole receipt is that of its first asset, the one with the
            // lowest key. Uses of the others are not compared.
            if (r.activos.empty()) r.uso = NuloATexto(rs->Campo(7)).toUpper();
            r.activos.push_back({NuloALargo(rs->Campo(0)), NuloATexto(rs->Campo(1)), NuloATexto(rs->Campo(2)),
                                 NuloATexto(rs->Campo(3)), NuloATexto(rs->Campo(4)), NuloATexto(rs->Campo(5)),
                                 rs->Campo(6).isNull() ? QString() : TextoImporteActivo(LeeMoneda(rs->Campo(6)))});
        }
        // Without assets the area and holder queries are skipped and those fields keep their
        // defaults.
        if (r.activos.empty()) return PasoActivos::Hecho;
        // One area stands for the receipt: the first row by asset key and then by employee key.
        // The inner join passes over holders without an area row, while the left joins keep an
        // area whose name is not in the catalogue, with an empty name.
        auto area = c.Ejecuta(
            QStringLiteral("SELECT PDEP.DYD_ClaveDire, PDEP.DYD_ClaveDepa, DIRE.DYD_NombreDD, DEPA.DYD_NombreDD "
                           "FROM INV_Asigna ASIG INNER JOIN GEN_PersonalDpto PDEP ON ASIG.INV_Usuario = PDEP.CAT_Clave "
                           "INNER JOIN INV_Activo ACT ON ACT.ACT_Clave = ASIG.INV_Clave "
                           "LEFT JOIN GEN_DirecDepa DIRE ON DIRE.DYD_ClaveDire = PDEP.DYD_ClaveDire AND DIRE.DYD_ClaveDepa = 0 "
                           "LEFT JOIN GEN_DirecDepa DEPA ON DEPA.DYD_ClaveDire = PDEP.DYD_ClaveDire AND "
                           "DEPA.DYD_ClaveDepa = CAST(PDEP.DYD_ClaveDepa AS INT) "
                           "WHERE ACT.ACT_NResguardo = ? ORDER BY ASIG.INV_Clave, ASIG.INV_Usuario"),
            {numero});
        if (!area) return PasoActivos::Fallido;
        if (!area->EOF_()) {
            r.claveDire = NuloATexto(area->Campo(0));
            r.claveDepa = NuloATexto(area->Campo(1));
            r.nombreDire = NuloATexto(area->Campo(2));
            r.nombreDepa = NuloATexto(area->Campo(3));
        }
        // DISTINCT lists an employee once even when several assets of the receipt are assigned to
        // the same person.
        auto quienes = c.Ejecuta(QStringLiteral("SELECT DISTINCT PER.CAT_Clave AS Clave, PER.CAT_Nombre AS Nombre "
                                                "FROM INV_Asigna ASIG INNER JOIN GEN_Personal PER ON ASIG.INV_Usuario = "
                                                "PER.CAT_Clave INNER JOIN INV_Activo ACT ON ACT.ACT_Clave = ASIG.INV_Clave "
                                                "WHERE ACT.ACT_NResguardo = ? ORDER BY PER.CAT_Clave"),
                                 {numero});
        if (!quienes) return PasoActivos::Fallido;
        for (; !quienes->EOF_(); quienes->MoveNext())
            r.responsables.push_back({NuloATexto(quienes->Campo(0)), NuloATexto(quienes->Campo(1))});
        return PasoActivos::Hecho;
    });
    if (!ok) return std::nullopt;
    return r;
}

// Works in three passes over one string: line breaks become padding, words that cross a
// 100-character boundary are pushed past it, and the string is cut into pieces of 100. The later
// passes see no line breaks, just positions.
QStringList LineasObservacionResguardo(const QString& texto)
{
    const int ancho = kAnchoObservacionResguardo;
    QString t = texto.trimmed();
    // A line break ends the line: the text after it starts the next 100-character line.
    QString s;
    s.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // A carriage return followed by a line feed is one break, so the second character is
            // skipped.
            if (ch == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) ++i;
            // Break after 130 characters: the remainder is 30 and 70 blanks bring the length to
            // 200. At an exact multiple of 100 nothing is added, so a second break in a row leaves
            // no empty line.
            const qsizetype resto = s.size() % ancho;
            if (resto != 0) s += QString(ancho - resto, QLatin1Char(' '));
            continue;
        }
        s += ch;
    }
    // Word wrap: a word that would run past the end of a line starts the next one; a run
    // without a blank is cut at the line's end.
    for (qsizetype inicio = 0; inicio + ancho < s.size(); inicio += ancho) {
        if (s[inicio + ancho] == QLatin1Char(' ')) continue;  // the line ends between two words
        // Last blank within the current line, searched backwards from its final character.
        const qsizetype blanco = s.lastIndexOf(QLatin1Char(' '), inicio + ancho - 1);
        // A blank before the line's start, or none at all, means one unbroken run, which is left
        // to be cut. A blank in the final position means the next word already starts on the next
        // line.
        if (blanco < inicio || blanco == inicio + ancho - 1) continue;
        s.insert(blanco + 1, QString(inicio + ancho - (blanco + 1), QLatin1Char(' ')));
    }
    QStringList lineas;
    for (qsizetype inicio = 0; inicio < s.size(); inicio += ancho) {
        QString linea = s.mid(inicio, ancho);
        // When a line ended exactly between two words, their separating blank opens the next line.
        // One blank is removed; further ones stay as indentation.
        if (linea.startsWith(QLatin1Char(' '))) linea.remove(0, 1);
        if (linea.trimmed().isEmpty()) continue;
        lineas << linea;
    }
    return lineas;
}

// Prints the receipt and returns true when the printer finishes the document. A number of 0 or
// less returns false without a message, while failed reads and an excessive total show one first.
bool ImprimeResguardo(sql::Conexion& con, const ImpresionResguardo& d)
{
    const ResguardoImp& r = d.resguardo;
    if (r.numero <= 0) return false;
    LecturaResguardoImp l;
    const PasoActivos leido = RepiteUnidadActivos(con, [&](sql::Conexion& c) {
        // Emptied at each run, since the earlier receipts are appended and a repeated run would
        // otherwise list them twice.
        l = LecturaResguardoImp{};
        // The test for assets also protects the IN list, which would be empty without them.
        if (d.observaciones && !r.activos.empty()) {
            QVariantList valores;
            for (const ActivoResguardoImp& a : r.activos) valores << a.clave;
            auto rs = c.Ejecuta(QStringLiteral("SELECT ACT_Clave, ACT_Observacion FROM INV_Activo WHERE ACT_Clave IN (%1)")
                                    .arg(PlaceholdersResguardo(r.activos.size())),
                                valores);
            if (!rs) return PasoActivos::Fallido;
            for (; !rs->EOF_(); rs->MoveNext()) l.observaciones[NuloALargo(rs->Campo(0))] = rs->Campo(1);
        }
        if (d.historial && !LeeAnterioresResguardo(c, r.numero, l)) return PasoActivos::Fallido;
        return PasoActivos::Hecho;
    });
    if (leido != PasoActivos::Hecho) {
        MuestraFallaImpresionResguardo(con);
        return false;
    }
    // The total of the amounts shown; a total beyond the money type stops the printout.
    const std::optional<Moneda> suma =
        SumaExacta(r.activos, [](const ActivoResguardoImp& a) { return TextoAMoneda(a.importe); });
    if (!suma) {
        Mensaje(QStringLiteral("El total del resguardo excede el importe máximo que se puede imprimir."),
                Icono::Informacion);
        return false;
    }
    const Moneda total = *suma;

    // No use chosen (the asset records none) prints no word: "COLECTIVO" would say something
    // the receipt never said.
    const QString uso = d.uso == 0   ? QStringLiteral("PERSONAL")
                        : d.uso == 1 ? QStringLiteral("COMPARTIDO")
                        : d.uso == 2 ? QStringLiteral("COLECTIVO")
                                     : QString();
    QStringList parrafo;
    if (!ContieneEmpresaResguardo(d.empresa, "Vardesca")) {
        parrafo << QStringLiteral("LOS BIENES QUE HAN SIDO ENLISTADOS ANTERIORMENTE SE ASIGNAN PARA SU RESGUARDO A ")
                << QStringLiteral("HACIENDOSE RESPONSABLE DE CONSERVAR DICHOS BIENES EN BUEN ESTADO Y A DARLES UN USO Y "
                                  "MANEJO ADECUADO, APEGANDOSE A LA POLITICAS DE CONTROL")
                << QStringLiteral("DE ACTIVO FIJO QUE LE HAN SIDO PROPORCIONADAS, COMPROMETIENDOSE A REPORTAR A LA "
                                  "PERSONA RESPONSABLE DEL CONTROL DE INVENTARIO,")
                << QStringLiteral("CUALQUIER DETERIORO O DAÑOS QUE SUFRAN LOS MISMOS, ASI COMO A DAR AVISO OPORTUNO EN "
                                  "CASO DE ROBO O EXTRAVÍO.")
                << QStringLiteral("ENTERADAS AMBAS PARTES DEL CONTENIDO Y ALCANCE DEL PRESENTE RESGUARDO FIRMAN  A LOS   ") +
                       d.hoy.toString(QStringLiteral("dd")) + QStringLiteral(" DIAS DEL  MES DE  ") +
                       Mes2Letra(d.hoy.month(), 3) + QStringLiteral("  DE   ") + d.hoy.toString(QStringLiteral("yyyy")) +
                       QStringLiteral("  ");
    } else {
        parrafo << QStringLiteral("EL PRESENTE RESGUARDO DEBIDAMENTE FIRMADO ANULA CUALQUIER OTRO EMITIDO CON "
                                  "ANTERIORIDAD. EL QUE RECIBE LOS BIENES SE OBLIGA A RESPONDER ")
                << QStringLiteral("DEL MANEJO, CUIDADO O CUALQUIER DAÑO QUE SUFRAN LOS MISMOS, EN BASE A LO ESTABLECIDO "
                                  "EN EL ARTICULO 26 FRACCION XVIII Y 30 DEL REGLAMENTO")
                << QStringLiteral("INTERNO DE LA VDNK, ASI COMO EN LAS POLITICAS APLICABLES A ESTE ORGANISMO")
                << QString() << QString();
    }
    // Adds the three-column margin of the tables, also to the empty lines.
    for (QString& linea : parrafo) linea.prepend(QStringLiteral("   "));

    impresion::Impresora& p = gImpresora;
    const CParametros& par = Parametros();
    p.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    p.IniciaDocumento();
    p.ConfiguraPagina(20);
    p.Titulo(QStringLiteral("RESGUARDO DE BIENES"));
    p.AgregaEncabezado(par.PAR_IdDoctoResguardo.trimmed() + QString(15, QLatin1Char(' ')), 1, 0, 10);
    p.AgregaEncabezado(QString());
    p.AgregaEncabezado(QStringLiteral("   RESGUARDO FOLIO: %1").arg(r.numero) + QString(81, QLatin1Char(' ')) +
                       QStringLiteral("FECHA: ") + d.fecha);
    p.AgregaEncabezado(QStringLiteral("    "));
    p.AgregaEncabezado(QStringLiteral("   DIRECCION: ") + r.nombreDire + QStringLiteral("  DEPARTAMENTO: ") + r.nombreDepa);
    p.AgregaEncabezado(QStringLiteral("    "));
    p.AgregaEncabezado(QStringLiteral("   USO: ") + uso);
    p.AgregaEncabezado(QStringLiteral("    "));
    p.AgregaEncabezado(LineaDivisoraResguardo());
    p.AgregaEncabezado(EncabezadoColumnasResguardo());
    p.AgregaEncabezado(LineaDivisoraResguardo());
    // Before anything is printed the printer stands on the first body line of a page.
    const int primerRenglon = p.Renglon();

    for (const ActivoResguardoImp& a : r.activos) {
        // The logo is drawn when an asset is about to take the first body line, so on later pages
        // too if they begin with an asset. A page that begins with a continued observation gets
        // none.
        if (p.Renglon() == primerRenglon && !par.EMP_Logotipo.isEmpty())
            p.ImprimeImagen(par.EMP_Logotipo, 1.5, 0, 1.5, 1.5, true);
        ImprimeActivoResguardo(p, a);
        if (d.observaciones) {
            // An asset with no row in the map is passed as a null variant and prints "Sin
            // Observaciones", the same as a NULL column.
            const auto o = l.observaciones.find(a.clave);
            ImprimeObservacionResguardo(p, o == l.observaciones.end() ? QVariant() : o->second, true);
        }
    }
    p.ImprimeLinea(QStringLiteral(" "));
    // Uses the sum checked before printing began, so nothing here can overflow halfway through the
    // document.
    p.ImprimeFormato(PlantillaTotalResguardo(), total.Texto());
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(QStringLiteral(" "));

    p.ImprimeLinea(QStringLiteral("RESPONSABLES"));
    p.ImprimeLinea(QStringLiteral("   Clave     Nombre"));
    p.ImprimeLinea(LineaDivisoraResguardo());
    for (const ResponsableResguardoImp& h : r.responsables)
        p.ImprimeFormato(PlantillaResponsableResguardo(), h.clave, h.nombre);

    if (d.historial) {
        if (!l.conHistorial) {
            // The message appears while the document is open; the printout goes on without the
            // section.
            Mensaje(QStringLiteral("No existe un historial de ese resguardo"), Icono::Informacion);
        } else {
            p.ImprimeLinea(QStringLiteral(" "));
            p.ImprimeLinea(QStringLiteral(" "));
            p.ImprimeLinea(QStringLiteral("    RESGUARDOS ANTERIORES "));
            p.ImprimeLinea(QStringLiteral("    "));
            for (const AnteriorResguardoImp& a : l.anteriores) {
                p.ImprimeLinea(QStringLiteral("    Fecha de Cambio: ") + a.fecha);
                p.ImprimeLinea(EncabezadoColumnasResguardo());
                p.ImprimeLinea(LineaDivisoraResguardo());
                for (const ActivoHistorialImp& h : a.activos) {
                    ImprimeActivoResguardo(p, h.activo);
                    // Passes false to get plain slices. The observation was read together with the
                    // earlier receipt's lines, not from the map used above.
                    if (d.observaciones) ImprimeObservacionResguardo(p, h.observacion, false);
                }
                p.ImprimeLinea(QStringLiteral(" "));
                p.ImprimeLinea(QStringLiteral("    RESPONSABLES "));
                p.ImprimeLinea(QStringLiteral("   Clave     Nombre"));
                for (const ResponsableResguardoImp& h : a.responsables)
                    p.ImprimeFormato(PlantillaResponsableResguardo(), h.clave, h.nombre);
                p.ImprimeLinea(LineaDivisoraResguardo());
                p.ImprimeLinea(QStringLiteral(" "));
            }
        }
    }

    p.AvanzaLineas(3);
    // Holders with a blank key are left out of the pledge and of the signature blocks, though the
    // table of holders above lists them.
    QStringList nombres;
    for (const ResponsableResguardoImp& h : r.responsables)
        if (!h.clave.trimmed().isEmpty()) nombres << QLatin1Char(' ') + h.nombre;
    // The names join the first pledge line in a single call, so the line grows with the number of
    // holders.
    p.ImprimeLinea(parrafo[0] + nombres.join(QStringLiteral(", ")));
    p.ImprimeLinea(parrafo[1]);
    p.ImprimeLinea(parrafo[2]);
    p.ImprimeLinea(parrafo[3]);
    p.ImprimeLinea(QString());
    p.ImprimeLinea(parrafo[4]);
    p.AvanzaLineas(3);
    // One signature block per holder with a key, followed by four lines of space so that the next
    // block does not run into it.
    for (const ResponsableResguardoImp& h : r.responsables) {
        if (h.clave.trimmed().isEmpty()) continue;
        p.ImprimeLinea(Blancos70Resguardo(kFirmaResguardo));
        p.ImprimeLinea(Blancos70Resguardo(QStringLiteral("RESPONSABLE:      ") + h.clave + QStringLiteral("  ") + h.nombre));
        p.AvanzaLineas(4);
    }
    p.ImprimeLinea(Blancos70Resguardo(kFirmaResguardo));
    p.ImprimeLinea(Blancos70Resguardo(QStringLiteral("ELABORO:             ") + d.elaboro));
    // The company name decides how many signatures follow the preparer's. Two names stop there;
    // the others add the inventory manager, and the nested test adds the authorising signature
    // unless the company is the one that has its own pledge text.
    if (!ContieneEmpresaResguardo(d.empresa, "Nelvaro") && !ContieneEmpresaResguardo(d.empresa, "MUNICIPIO DE Torvale")) {
        p.AvanzaLineas(4);
        p.ImprimeLinea(Blancos70Resguardo(kFirmaResguardo));
        p.ImprimeLinea(Blancos70Resguardo(QString(10, QLatin1Char(' ')) + par.EMP_NombreControldeInventarios));
        p.ImprimeLinea(Blancos70Resguardo(QStringLiteral("                   RESPONSABLE DE INVENTARIO")));
        if (!ContieneEmpresaResguardo(d.empresa, "Vardesca")) {
            p.AvanzaLineas(4);
            p.ImprimeLinea(Blancos70Resguardo(QStringLiteral("FIRMA   : _____________________________________________")));
            p.ImprimeLinea(Blancos70Resguardo(QStringLiteral("AUTORIZO:")));
        }
    }
    p.SaltoPagina();
    // The printer's own result is returned, so a failure at the end reaches the caller even though
    // the whole receipt was sent.
    return p.TerminaDocumento();
}

}  // namespace provexa::activos
