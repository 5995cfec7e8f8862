/*
 * Prints the comparison of the quotations received for one group of products, with suppliers side
 * by side and the chosen offer of a product marked. ImprimeCuadroCotizaciones sets up the job and
 * runs HojaCuadro, which prints a head, one or two tables of supplier columns and a closing part.
 * While the tables print, Renglon adds the marked offers to elegidos, which the closing part then
 * totals, so the tables must come first. A sum without a value prints blank and raises excedido,
 * which becomes a single message at the end. Everything lines up by character count: a fixed part
 * of 72 and 44 for each supplier.
 */
#include "purchasing/impresion_cuadro.h"

#include <functional>

#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa::compras {
namespace {

using impresion::AplicaPlantilla;
using impresion::CampoTexto;

const QString kSepCuadro = QStringLiteral("  -  ");
// The fixed part of a line is 67 characters plus the 5 of the separator, 72 in all. The contact,
// heading and continuation strings below add up to the same 72, as do a product's own fields: 9 +
// 42 + 16 + 5. Changing one width means changing them all.
const QString kFijoCuadro = QString(67, QLatin1Char(' ')) + kSepCuadro;
const QString kFijoContactoCuadro = QString(56, QLatin1Char(' ')) + CampoTexto(11) + kSepCuadro;
const QString kEncabezadoCuadro1 = QStringLiteral(" Cantidad           P r o d u c t o                    C u e n t a ") + kSepCuadro;
const QString kEncabezadoCuadro2 = QStringLiteral(" Cantidad           P r o d u c t o                      CUENTA    ") + kSepCuadro;
// 39 characters and the separator make 44, the width of one supplier's column throughout the
// table.
const QString kEncabezadoColumnaCuadro = QStringLiteral(" Marca   T.E.      Precio      Importe ") + kSepCuadro;
const QString kContinuacionCuadro = QString(10, QLatin1Char(' ')) + CampoTexto(45) + QString(12, QLatin1Char(' ')) + kSepCuadro;
constexpr int kAnchoTextoCuadro = 42;
constexpr int kPiezaContinuacionCuadro = 43;
constexpr int kPiezasContinuacionCuadro = 5;
constexpr int kAnchoPieCuadro = 180;

// The width of one supplier's group of a product row: brand, days, price and amount.
int AnchoGrupoCuadro(const QString& precio, const QString& importe)
{
    return int(CampoTexto(8).size() + QStringLiteral("#0 ").size() + precio.size() + importe.size());
}

// An amount as its exact text, which a numeric field prints digit for digit.
QVariant CifraCuadro(Moneda m) { return QVariant(m.Texto()); }

// Serves one printout: elegidos and excedido build up during Imprime and are read by the caller
// afterwards. The printer and the data are held by reference and must outlive it.
class HojaCuadro {
public:
    HojaCuadro(impresion::Impresora& imp, const CuadroImpreso& c) : imp_(imp), c_(c) {}

    TotalesElegidos elegidos;
    bool excedido = false;  // a sum printed blank

    // The first table takes up to kColumnasPorTabla suppliers and the second the rest. Renglon
    // prints no more than kColumnasPorTabla columns per table, so the layout counts on at most two
    // tables' worth of suppliers.
    void Imprime()
    {
        Cabeza();
        const int n = int(c_.columnas.size());
        Tabla(0, std::min(n, kColumnasPorTabla));
        if (n > kColumnasPorTabla) {
            imp_.AvanzaLineas(4);
            Tabla(kColumnasPorTabla, n);
        }
        Final();
    }

private:
    // Null for a position past the last supplier, which Renglon meets when a table is not full.
    // Only the upper end is checked, so k must not be negative.
    const ColumnaCuadro* Columna(int k) const { return k < int(c_.columnas.size()) ? &c_.columnas[size_t(k)] : nullptr; }

    void Cabeza()
    {
        const GrupoCuadro& g = c_.grupo;
        imp_.Titulo(QStringLiteral("CUADRO DE COTIZACIONES"));
        imp_.AgregaEncabezado(QStringLiteral("Cons-Grupo :%1-%2").arg(g.consecCOM).arg(g.grupo));
        const QDate f = c_.elaboracion;
        // With calvessa the document's identifier goes to the page foot and no preparation date
        // prints; otherwise both share a line of the page head.
        if (c_.empresa.calvessa) {
            imp_.PiePagina(QString(180, QLatin1Char(' ')) + c_.empresa.idDocumento, 1);
        } else {
            imp_.AgregaEncabezado(QStringLiteral("Elaboración:%1/%2/%3")
                                      .arg(f.day(), 2, 10, QLatin1Char('0'))
                                      .arg(Mes2Letra(f.month(), 1))
                                      .arg(f.year(), 4, 10, QLatin1Char('0')) +
                                  QString(130, QLatin1Char(' ')) + c_.empresa.idDocumento);
        }
        // Without a request the number and date stay empty, but their labels still print, so the
        // head keeps the same number of lines.
        const QString folio = g.haySolicitud ? QString::number(g.solicitud) : QString();
        const QString fecha = g.haySolicitud ? g.fechaSolicitud.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        imp_.ImprimeLinea(QStringLiteral("SOLICITUD : ") + folio + QStringLiteral("  FECHA :") + fecha);
        imp_.ImprimeLinea(QStringLiteral("Cuenta-C.C: ") + g.cuentaCCosto);
        imp_.ImprimeLinea(QStringLiteral("SOLICITO  : ") + g.departamento);
        imp_.ImprimeLinea(QStringLiteral("DIRECCION : ") + g.direccion);
        if (!c_.empresa.logotipo.isEmpty()) imp_.ImprimeImagen(c_.empresa.logotipo, 2.6, 0.1, 1.5, 1.5, true);
    }

    // A line of the fixed part followed by one field per existing column of the table.
    void LineaColumnas(const QString& fijo, int desde, int hasta, const QString& campo,
                       const std::function<QString(const ColumnaCuadro&)>& valor)
    {
        // fijo must be 72 characters wide and campo 44, or the columns drift from the headings.
        QString linea = fijo;
        for (int k = desde; k < hasta; ++k) linea += AplicaPlantilla(campo, {valor(c_.columnas[size_t(k)])});
        imp_.ImprimeLinea(linea);
    }

    void Tabla(int desde, int hasta)
    {
        const bool primera = desde == 0;
        // The second table gives names 38 characters and a blank instead of 39; both forms fill 39
        // before the separator.
        const QString nombre = primera ? CampoTexto(39) + kSepCuadro : CampoTexto(38) + QStringLiteral(" ") + kSepCuadro;
        LineaColumnas(kFijoCuadro, desde, hasta, nombre, [](const ColumnaCuadro& k) { return k.proveedor; });
        LineaColumnas(kFijoCuadro, desde, hasta, nombre, [](const ColumnaCuadro& k) { return k.etiqueta; });
        QString encabezado = primera ? kEncabezadoCuadro1 : kEncabezadoCuadro2;
        for (int k = desde; k < hasta; ++k) encabezado += kEncabezadoColumnaCuadro;
        imp_.ImprimeLinea(encabezado);
        // As long as the whole heading: with three suppliers, 72 + 3 × 44 = 204 underscores. The
        // same rule closes the sums further down.
        const QString raya(encabezado.size(), QLatin1Char('_'));
        imp_.ImprimeLinea(raya);
        // Each table repeats all the products; desde tells Renglon which suppliers to show beside
        // them.
        for (int i = 0; i < int(c_.grupo.productos.size()); ++i) Renglon(i, desde);
        QString guiones = kFijoCuadro;
        for (int k = desde; k < hasta; ++k)
            guiones += primera ? QStringLiteral("                          ------------ ") + kSepCuadro
                               : QStringLiteral("                         ------------- ") + kSepCuadro;
        imp_.ImprimeLinea(guiones);
        const struct {
            const char* etiqueta;
            std::optional<Moneda> ColumnaCuadro::*valor;
        } totales[] = {{"SubTOTAL ", &ColumnaCuadro::subtotal}, {"I.V.A.   ", &ColumnaCuadro::impuesto},
                       {"TOTAL    ", &ColumnaCuadro::total}};
        for (const auto& t : totales) {
            QString linea = kFijoCuadro;
            for (int k = desde; k < hasta; ++k) {
                // The pointer to member picks subtotal, tax or total from the column, so one loop
                // prints the three lines.
                const std::optional<Moneda>& v = c_.columnas[size_t(k)].*t.valor;
                // A sum past the money type is no amount: its field stays blank.
                if (!v) excedido = true;
                // The blank field is 14 characters, as wide as the picture it replaces, and takes
                // no value from the list; the columns to its right therefore stay in place.
                const QString cifra = v ? QStringLiteral("##,###,##0.00 ") : QString(14, QLatin1Char(' '));
                const QVariantList valor = v ? QVariantList{CifraCuadro(*v)} : QVariantList{};
                // Only the table's first column carries the label: 16 + 8 + 1 blank makes the 25
                // characters that the other columns leave empty before the figure.
                linea += k == desde ? AplicaPlantilla(QString(16, QLatin1Char(' ')) + CampoTexto(8) + QLatin1Char(' ') +
                                                          cifra + kSepCuadro,
                                                      QVariantList{QString::fromLatin1(t.etiqueta)} + valor)
                                    : AplicaPlantilla(QString(25, QLatin1Char(' ')) + cifra + kSepCuadro, valor);
            }
            imp_.ImprimeLinea(linea);
        }
        imp_.ImprimeLinea(raya);
        const QString contacto = primera ? CampoTexto(39) + kSepCuadro : CampoTexto(38) + QStringLiteral(" ") + kSepCuadro;
        const struct {
            const char* etiqueta;
            QString ColumnaCuadro::*valor;
        } contactos[] = {{"COTIZO   ", &ColumnaCuadro::cotizo}, {"TELEFONO ", &ColumnaCuadro::telefono},
                         {"MONEDA", &ColumnaCuadro::moneda},    {"COND.PAGO", &ColumnaCuadro::pago1},
                         {"", &ColumnaCuadro::pago2}};
        for (const auto& t : contactos)
            LineaColumnas(AplicaPlantilla(kFijoContactoCuadro, {QString::fromLatin1(t.etiqueta)}), desde, hasta, contacto,
                          [&t](const ColumnaCuadro& k) { return k.*t.valor; });
        LineaColumnas(AplicaPlantilla(kFijoContactoCuadro, {QStringLiteral("OBSERVACIONES")}), desde, hasta, CampoTexto(39) + kSepCuadro,
                      [](const ColumnaCuadro& k) { return k.observaciones; });
    }

    // Prints one product across one table, field by field on the same line, then the rest of its
    // text below.
    void Renglon(int i, int desde)
    {
        const ProductoCuadro& p = c_.grupo.productos[size_t(i)];
        std::vector<Moneda> precios, importes;
        // Prices are gathered from all the suppliers, not just those of this table, so both tables
        // get the same choice for a product. A supplier without this line enters as zero, which
        // keeps the vector positions equal to the column numbers.
        for (const ColumnaCuadro& k : c_.columnas) {
            const bool hay = i < int(k.celdas.size());
            precios.push_back(hay ? k.celdas[size_t(i)].precio : Moneda());
            importes.push_back(hay ? k.celdas[size_t(i)].importe : Moneda());
        }
        const EleccionRenglon e = EligeRenglon(precios, importes);
        imp_.ImprimeCampo(QStringLiteral("#,##0.00 "), CifraCuadro(p.cantidad));
        const QString texto = p.texto.trimmed();
        imp_.ImprimeCampo(CampoTexto(kAnchoTextoCuadro), texto);
        imp_.ImprimeCampo(QStringLiteral("\\12345678901234\\") + kSepCuadro, p.cuenta);
        // With nelvaro the price has two decimals instead of four, and the amount's picture is one
        // character wider to make up for the narrower price.
        const QString precio = c_.empresa.nelvaro ? QStringLiteral("##,###,##0.00 ") : QStringLiteral("#,###,##0.0000 ");
        const QString importe = c_.empresa.nelvaro ? QStringLiteral("##,###,##0.00 ") + kSepCuadro : QStringLiteral("#,###,##0.00 ") + kSepCuadro;
        for (int k = desde; k < desde + kColumnasPorTabla; ++k) {
            const ColumnaCuadro* col = Columna(k);
            // A column no quotation fills, or a line its quotation does not have, keeps its place
            // blank: there is no brand, time or price to show.
            if (!col || i >= int(col->celdas.size())) {
                imp_.ImprimeTexto(QString(AnchoGrupoCuadro(precio, importe) - kSepCuadro.size(), QLatin1Char(' ')) + kSepCuadro);
                continue;
            }
            const CeldaCuadro celda = col->celdas[size_t(i)];
            // e.columna is an index over all the suppliers and is read only when resalta is set.
            const bool negrita = e.resalta && *e.columna == k;
            if (negrita) {
                imp_.ModoImpresion(11);
                // The product's row prints once per table, but its chosen column falls in just one
                // of them, so the offer is added once. Adding it outside this loop would count it
                // twice when there are two tables.
                elegidos.subtotal = SumaCifras(elegidos.subtotal, celda.importe);
                elegidos.impuesto = SumaCifras(elegidos.impuesto, celda.impuesto);
            }
            imp_.ImprimeCampo(CampoTexto(8), celda.marca);
            imp_.ImprimeCampo(QStringLiteral("#0 "), celda.dias);
            imp_.ImprimeCampo(precio, CifraCuadro(celda.precio));
            imp_.ImprimeCampo(importe, CifraCuadro(celda.importe));
            if (negrita) imp_.ModoImpresion(12);
        }
        // Ends the line that the ImprimeCampo calls were filling; the continuation pieces need
        // lines of their own.
        imp_.AvanzaLineas(1);
        for (const QString& pieza : ContinuacionesCuadro(texto)) imp_.ImprimeFormato(kContinuacionCuadro, pieza);
    }

    void Final()
    {
        imp_.AvanzaLineas(1);
        const QString obs = c_.observaciones.trimmed();
        if (!obs.isEmpty()) {
            // Two lines of 125 characters at most; text past character 250 is not printed.
            imp_.ImprimeLinea(QStringLiteral("OBSERVACIONES : ") + obs.left(125));
            if (obs.size() > 125) imp_.ImprimeLinea(QString(15, QLatin1Char(' ')) + obs.mid(125, 125));
        }
        imp_.ImprimeLinea(QStringLiteral(" "));
        imp_.ImprimeLinea(QStringLiteral(" "));
        const QString plantilla = CampoTexto(9) + QStringLiteral(" #,###,##0.00");
        // There is a total only when both parts have a value; a missing one leaves the total blank
        // too, rather than showing a partial figure.
        const std::optional<Moneda> total =
            elegidos.subtotal && elegidos.impuesto ? SumaCifras(elegidos.subtotal, *elegidos.impuesto) : std::nullopt;
        for (const auto& [etiqueta, valor] : {std::pair{QStringLiteral("SubTotal:"), elegidos.subtotal},
                                              std::pair{QStringLiteral("I.V.A.  :"), elegidos.impuesto},
                                              std::pair{QStringLiteral("Total   :"), total}}) {
            if (valor) {
                imp_.ImprimeFormato(plantilla, etiqueta, *valor);
            } else {
                excedido = true;
                imp_.ImprimeFormato(CampoTexto(9), etiqueta);
            }
        }
        if (!c_.empresa.calvessa) {
            const QString b20(20, QLatin1Char(' ')), b60(60, QLatin1Char(' '));
            imp_.ImprimeLinea(QStringLiteral(" "));
            imp_.ImprimeLinea(QStringLiteral(" "));
            imp_.ImprimeLinea(b20 + QStringLiteral("               Elaboró                 ") + b60 +
                              QStringLiteral("                Autorizó"));
            imp_.ImprimeLinea(QStringLiteral(" "));
            imp_.ImprimeLinea(QStringLiteral(" "));
            imp_.ImprimeLinea(b20 + QString(39, QLatin1Char('_')) + b60 + QString(39, QLatin1Char('_')));
            const QString elaboro = c_.elaboro.trimmed();
            // The second name starts at column 120 whatever the length of the first: a first name
            // of 30 characters is followed by 65 blanks. From 95 characters on, a single blank
            // still parts the two.
            imp_.ImprimeLinea(QString(25, QLatin1Char(' ')) + elaboro +
                              QString(std::max<qsizetype>(1, 95 - elaboro.size()), QLatin1Char(' ')) + c_.autorizo);
        }
        const QStringList pie = LineasPieCuadro(c_.empresa.pie);
        // Counted after everything else has printed, to push the foot down the page with three
        // lines to spare. With 20 lines free and a foot of 2, 15 blank lines go first; a result of
        // zero or less adds none.
        const int blancos = imp_.RenglonesLibres() - int(pie.size()) - 3;
        for (int j = 0; j < blancos; ++j) imp_.ImprimeLinea(QStringLiteral(" "));
        for (const QString& l : pie) imp_.ImprimeLinea(l);
    }

    impresion::Impresora& imp_;
    const CuadroImpreso& c_;
};

}  // namespace

// The data come from the session's settings, but the two flags depend on whether nombreEmpresa
// contains the constants, not on the name that prints. The tests are separate, so one flag does
// not rule out the other.
EmpresaCuadro EmpresaCuadro::DeSesion(const QString& nombreEmpresa)
{
    const CParametros& p = Parametros();
    EmpresaCuadro e;
    e.institucion = DBINSGRAL().CIANOM;
    e.rfc = DBINSGRAL().ERFC1;
    e.idDocumento = p.PAR_IdDoctoCuadroCot.trimmed();
    // Trimmed so that a setting made up of blanks counts as no logo when the head tests for it.
    e.logotipo = p.EMP_Logotipo.trimmed();
    e.pie = p.PAR_TextoPiePaginaCuadroCot;
    e.calvessa = nombreEmpresa.contains(kEmpresaCalvessa);
    e.nelvaro = nombreEmpresa.contains(kEmpresaNelvaroCorto);
    return e;
}

// Returns what does not fit in the first 42 characters, in up to five pieces of 43. A text of 100
// gives indexes 42 to 84 and 85 to 99; the next start, 128, is past the end and stops the loop. A
// text of 42 or fewer gives an empty list, and anything past character 257 is dropped.
QStringList ContinuacionesCuadro(const QString& texto)
{
    QStringList piezas;
    const QString t = texto.trimmed();
    for (int j = 0; j < kPiezasContinuacionCuadro; ++j) {
        const int desde = kAnchoTextoCuadro + j * kPiezaContinuacionCuadro;
        if (t.size() <= desde) break;
        piezas << t.mid(desde, kPiezaContinuacionCuadro);
    }
    return piezas;
}

// Cuts by position, not by word. Up to 180 characters come back as one line, even when the text is
// empty. 400 characters give 400 / 180 + 1 = 3 lines of 180, 180 and 40; an exact 360 also gives
// three, the last one empty, and Final counts it when it places the foot.
QStringList LineasPieCuadro(const QString& texto)
{
    const int largo = int(texto.size());
    if (largo <= kAnchoPieCuadro) return {texto};
    QStringList lineas;
    for (int j = 0; j < largo / kAnchoPieCuadro + 1; ++j) lineas << texto.mid(j * kAnchoPieCuadro, kAnchoPieCuadro);
    return lineas;
}

// The job must be started and its page configured before HojaCuadro prints. elegidos may be null
// when the caller does not need the chosen sums; otherwise it is filled even if the function then
// returns false.
bool ImprimeCuadroCotizaciones(impresion::Impresora& imp, const CuadroImpreso& c, TotalesElegidos* elegidos)
{
    imp.DatosEmpresa(c.empresa.institucion, c.empresa.rfc);
    imp.IniciaDocumento();
    imp.ConfiguraPagina(-1, -1, 2);
    HojaCuadro hoja(imp, c);
    hoja.Imprime();
    if (elegidos) *elegidos = hoja.elegidos;
    // Asked after the whole sheet is composed, so several blank sums give one message; the job is
    // still ended and its result returned.
    if (hoja.excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("CUADRO DE COTIZACIONES"));
    return imp.TerminaDocumento();
}

}  // namespace provexa::compras
