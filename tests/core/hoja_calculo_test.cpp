/*
 * Builds a workbook with the cell helpers, saves it, and checks the XML inside the file against
 * what was asked for. The reader shares no code with the writer: it pulls three parts out of the
 * package with the external unzip program and parses them into lists. A cell's look is then found
 * by following indexes, from the cell to its style record and from there to the font, fill, border
 * and number format, so the lists must keep the order of the file. The second test looks at the
 * sheet in memory and saves nothing.
 */
#include <gtest/gtest.h>

#include "core/hoja_calculo.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

using namespace provexa;

namespace {

// The parts of a saved .xlsx that the checks need, read back with unzip.
struct LibroLeido {
    // The strings of one cell as the file holds them. With tipo "s", valor is a position in textos
    // and not the text itself; an empty tipo marks a number. estilo is a position in xfs.
    struct Celda {
        int estilo = 0;
        QString tipo, valor, formula;
    };
    // One style record, with the attributes of the xf element and of its alignment child merged
    // into a single map.
    struct Xf {
        QMap<QString, QString> atributos;  // numFmtId, fontId, fillId, borderId, horizontal, vertical
    };
    // Keyed by reference such as "B2". Cells that the file does not contain have no entry, so at()
    // on them throws and fails the test.
    std::map<QString, Celda> celdas;
    QStringList combinadas;
    QString hoja;  // sheet1.xml as text
    QStringList textos;
    // Filled in file order, because fontId, fillId and borderId are positions in these lists.
    std::vector<QMap<QString, QString>> fuentes, rellenos, bordes;
    std::vector<Xf> xfs;
    // Holds the formats the file defines itself, by numFmtId. Built-in formats have an id but no
    // definition, so they read as empty text.
    QMap<QString, QString> formatos;

    // Returns one part of the package as bytes: -p makes unzip write it to standard output, so
    // nothing is unpacked on disk. If unzip cannot be started, the result is empty.
    static QByteArray Extrae(const QString& archivo, const QString& parte)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, parte});
        p.waitForFinished();
        return p.readAllStandardOutput();
    }

    // Reads sheet, shared strings and styles in three separate passes. The accessors below join
    // them later, so the passes do not depend on one another.
    explicit LibroLeido(const QString& archivo)
    {
        const QByteArray hojaXml = Extrae(archivo, QStringLiteral("xl/worksheets/sheet1.xml"));
        hoja = QString::fromUtf8(hojaXml);
        QXmlStreamReader x(hojaXml);
        QString actual;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto n = x.name();
            if (n == QLatin1String("c")) {
                // The value and formula elements come nested after their cell's start tag and do
                // not repeat its reference, so it is remembered for them.
                actual = x.attributes().value(QLatin1String("r")).toString();
                // A missing style attribute converts to 0, which is the default style.
                celdas[actual].estilo = x.attributes().value(QLatin1String("s")).toInt();
                celdas[actual].tipo = x.attributes().value(QLatin1String("t")).toString();
            } else if (n == QLatin1String("v")) {
                celdas[actual].valor = x.readElementText();
            } else if (n == QLatin1String("f")) {
                celdas[actual].formula = x.readElementText();
            } else if (n == QLatin1String("mergeCell")) {
                combinadas << x.attributes().value(QLatin1String("ref")).toString();
            }
        }
        QXmlStreamReader s(Extrae(archivo, QStringLiteral("xl/sharedStrings.xml")));
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t")) textos << s.readElementText();

        QXmlStreamReader e(Extrae(archivo, QStringLiteral("xl/styles.xml")));
        // Remembers which list the parser is in, since element names alone do not tell: color
        // occurs under both fonts and borders, and xf under two lists.
        QString seccion;
        while (!e.atEnd()) {
            e.readNext();
            if (!e.isStartElement()) continue;
            const QString n = e.name().toString();
            const auto a = e.attributes();
            // cellStyleXfs is listed although no branch below reads it: its xf elements would
            // otherwise be taken as part of the section before, and they must not enter xfs, where
            // they would shift the positions cells refer to.
            if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("borders") ||
                n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs")) {
                seccion = n;
            } else if (n == QLatin1String("numFmt")) {
                formatos[a.value(QLatin1String("numFmtId")).toString()] = a.value(QLatin1String("formatCode")).toString();
            } else if (seccion == QLatin1String("fonts")) {
                // A font element opens a new entry and its children fill it. Flags such as b or i
                // often come without a val attribute and are stored as "1", so contains() tells
                // whether they are present.
                if (n == QLatin1String("font")) fuentes.emplace_back();
                else fuentes.back()[n] = a.hasAttribute(QLatin1String("val")) ? a.value(QLatin1String("val")).toString()
                                                                              : QStringLiteral("1");
            } else if (seccion == QLatin1String("fills")) {
                // The pattern type and the two colours go into one map under their element names;
                // the colours come from the rgb attribute.
                if (n == QLatin1String("fill")) rellenos.emplace_back();
                else if (n == QLatin1String("patternFill")) rellenos.back()[n] = a.value(QLatin1String("patternType")).toString();
                else rellenos.back()[n] = a.value(QLatin1String("rgb")).toString();
            } else if (seccion == QLatin1String("borders")) {
                if (n == QLatin1String("border")) {
                    bordes.emplace_back();
                    for (const auto& at : a) bordes.back()[at.name().toString()] = at.value().toString();
                } else if (n != QLatin1String("color")) {
                    // Each edge is stored under its own name with its line style, which is empty
                    // when the edge has no line. The nested color is skipped so that it does not
                    // pass for an edge.
                    bordes.back()[n] = a.value(QLatin1String("style")).toString();
                }
            } else if (seccion == QLatin1String("cellXfs")) {
                if (n == QLatin1String("xf")) xfs.emplace_back();
                // Runs for child elements too, which is how horizontal and vertical from the
                // alignment element end up in the record of their xf.
                for (const auto& at : a) xfs.back().atributos[at.name().toString()] = at.value().toString();
            }
        }
    }

    // A cell the writer left out has the default style.
    const Xf& XfDe(const QString& ref) const
    {
        const auto it = celdas.find(ref);
        // at() throws on a style number beyond the list, so a broken index fails the test instead
        // of reading past the end.
        return xfs.at(it == celdas.end() ? 0 : size_t(it->second.estilo));
    }
    // This and the next two go from reference to style record to list entry. An id missing from
    // the record converts to 0 and gives the first entry.
    QMap<QString, QString> Fuente(const QString& ref) const { return fuentes.at(XfDe(ref).atributos.value(QStringLiteral("fontId")).toUInt()); }
    QMap<QString, QString> Relleno(const QString& ref) const { return rellenos.at(XfDe(ref).atributos.value(QStringLiteral("fillId")).toUInt()); }
    QMap<QString, QString> Borde(const QString& ref) const { return bordes.at(XfDe(ref).atributos.value(QStringLiteral("borderId")).toUInt()); }
    QString Formato(const QString& ref) const { return formatos.value(XfDe(ref).atributos.value(QStringLiteral("numFmtId"))); }
    QString Alineacion(const QString& ref, const char* eje) const { return XfDe(ref).atributos.value(QLatin1String(eje)); }
};

}  // namespace

TEST(HojaCalculo, ElLibroGuardadoConservaCeldasCombinadasBordesYFormatos)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("presupuesto.xlsx"));
    LibroExcel app;

    // Title merged over A1:D1, twice on the same range: one merged area.
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("A1:D1"), QStringLiteral("PRESUPUESTO 2026"), 14, true, false,
                             xl::SubrayadoSimple));
    ASSERT_TRUE(CombinaCeldas(app, QStringLiteral("A1:D1"), xl::Centro, xl::Centro));
    ASSERT_TRUE(CombinaCeldas(app, QStringLiteral("A1:D1"), xl::Centro, xl::Centro));
    // A merge later undone by the plain alignment helper.
    ASSERT_TRUE(CombinaCeldas(app, QStringLiteral("A6:B6"), xl::Izquierda, xl::Abajo));
    // Cancels the merge made just above, so A6:B6 must be missing from the merged areas of the
    // saved file.
    ASSERT_TRUE(AlineaCeldas(app, QStringLiteral("A6:B6"), xl::Izquierda, xl::Abajo));

    // Amounts, a Spanish sum formula and a number format.
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("B2"), QStringLiteral("1234.5"), 10, false, false, xl::Ninguno));
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("B3"), QStringLiteral("-20"), 10, false, true, xl::Ninguno));
    // Entered with the Spanish function name; the file must hold SUM, the name the format stores
    // whatever the user's language. The result saved with it is 1234.5 - 20 = 1214.5.
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("B4"), QStringLiteral("=SUMA(B2:B3)"), 10, true, false, xl::Ninguno));
    // The leading apostrophe forces text: it is not stored itself, and the zeros of 0012 survive
    // instead of the cell becoming the number 12.
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("C2"), QStringLiteral("'0012"), 10, false, false, xl::Ninguno));
    ASSERT_TRUE(FormatoNumeroCeldas(app, QStringLiteral("B2:B4"), QStringLiteral("#,###,##0.00")));

    // A frame without inside lines around B2:C4, a bottom rule on D2:D3, a yellow fill.
    ASSERT_TRUE(BordesCeldas(app, QStringLiteral("B2:C4"), xl::Continua, xl::Delgada, xl::Ninguno, xl::Ninguno));
    // The rule belongs to the range and not to each cell: D3 gets the medium line and D2 gets
    // none.
    ASSERT_TRUE(BordeCeldas(app, QStringLiteral("D2:D3"), xl::Continua, xl::Media, xl::BordeInferior));
    // The colour has red in its lowest byte: 65535 is 00FFFF in hexadecimal, so red and green are
    // FF and blue is 00. The file puts alpha first and then red, green and blue, hence FFFFFF00
    // further down.
    ASSERT_TRUE(ColorFondoCeldas(app, QStringLiteral("B4"), 65535));
    ASSERT_TRUE(AnchoColumnas(app, QStringLiteral("B:C"), 20));
    // The address of a single cell is enough to set the height of its whole row.
    ASSERT_TRUE(AltoFilas(app, QStringLiteral("A1"), 30));
    ASSERT_TRUE(ConfiguraPaginaExcel(app, true, false, xl::Apaisada, xl::PapelCarta, 1, 1));

    // An address that cannot be parsed is refused and changes nothing: B2 must still read 1234.5
    // after saving.
    EXPECT_FALSE(FuenteCeldas(app, QStringLiteral("B2:"), QStringLiteral("x"), 10, false, false, xl::Ninguno));
    EXPECT_FALSE(BordesCeldas(app, QStringLiteral("no es rango"), 1, 2, 1, 1));

    QString error;
    ASSERT_TRUE(app.Guarda(archivo, &error)) << error.toStdString();
    // No temporary file may stay beside the workbook after a successful save.
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".tmp")));
    const LibroLeido l(archivo);

    // A single entry proves both points: merging the same range twice adds no second area, and the
    // undone A6:B6 is gone.
    EXPECT_EQ(l.combinadas, QStringList{QStringLiteral("A1:D1")});
    // Text in the first cell only; the whole range carries the font and the alignment.
    EXPECT_EQ(l.celdas.at(QStringLiteral("A1")).tipo, QStringLiteral("s"));
    EXPECT_EQ(l.textos.at(l.celdas.at(QStringLiteral("A1")).valor.toInt()), QStringLiteral("PRESUPUESTO 2026"));
    // D1 has no value but must still be in the file, since it carries the style of its part of the
    // merged title; at() would throw if it were left out.
    EXPECT_TRUE(l.celdas.at(QStringLiteral("D1")).valor.isEmpty());
    for (const char* ref : {"A1", "D1"}) {
        const auto f = l.Fuente(QLatin1String(ref));
        EXPECT_EQ(f.value(QStringLiteral("name")), QStringLiteral("Arial")) << ref;
        EXPECT_EQ(f.value(QStringLiteral("sz")), QStringLiteral("14")) << ref;
        EXPECT_TRUE(f.contains(QStringLiteral("b"))) << ref;
        EXPECT_TRUE(f.contains(QStringLiteral("u"))) << ref;
        EXPECT_FALSE(f.contains(QStringLiteral("i"))) << ref;
        EXPECT_EQ(l.Alineacion(QLatin1String(ref), "horizontal"), QStringLiteral("center")) << ref;
        EXPECT_EQ(l.Alineacion(QLatin1String(ref), "vertical"), QStringLiteral("center")) << ref;
    }

    EXPECT_DOUBLE_EQ(l.celdas.at(QStringLiteral("B2")).valor.toDouble(), 1234.5);
    EXPECT_TRUE(l.celdas.at(QStringLiteral("B2")).tipo.isEmpty());  // a number
    EXPECT_DOUBLE_EQ(l.celdas.at(QStringLiteral("B3")).valor.toDouble(), -20);
    EXPECT_TRUE(l.Fuente(QStringLiteral("B3")).contains(QStringLiteral("i")));
    EXPECT_EQ(l.celdas.at(QStringLiteral("B4")).formula, QStringLiteral("SUM(B2:B3)"));
    // Stored with its result, which programs that do not compute on opening show.
    EXPECT_DOUBLE_EQ(l.celdas.at(QStringLiteral("B4")).valor.toDouble(), 1214.5);
    EXPECT_EQ(l.textos.at(l.celdas.at(QStringLiteral("C2")).valor.toInt()), QStringLiteral("0012"));
    for (const char* ref : {"B2", "B3", "B4"}) EXPECT_EQ(l.Formato(QLatin1String(ref)), QStringLiteral("#,###,##0.00")) << ref;

    // Only the outer frame: corners carry two edges, the middle cell B3 only its left one.
    const struct {
        const char* ref;
        const char* izquierdo;
        const char* superior;
        const char* inferior;
        const char* derecho;
    } marcos[] = {
        {"B2", "thin", "thin", "", ""}, {"C2", "", "thin", "", "thin"}, {"B3", "thin", "", "", ""},
        {"C3", "", "", "", "thin"},     {"B4", "thin", "", "thin", ""}, {"C4", "", "", "thin", "thin"},
        {"D2", "", "", "", ""},         {"D3", "", "", "medium", ""},
    };
    // An empty expected style matches an edge that is absent as well as one without a line,
    // because value() returns empty text for both. B3 has no right edge as inside lines were not
    // asked for, and D2 stays bare beside the frame.
    for (const auto& m : marcos) {
        const auto b = l.Borde(QLatin1String(m.ref));
        EXPECT_EQ(b.value(QStringLiteral("left")), QLatin1String(m.izquierdo)) << m.ref;
        EXPECT_EQ(b.value(QStringLiteral("top")), QLatin1String(m.superior)) << m.ref;
        EXPECT_EQ(b.value(QStringLiteral("bottom")), QLatin1String(m.inferior)) << m.ref;
        EXPECT_EQ(b.value(QStringLiteral("right")), QLatin1String(m.derecho)) << m.ref;
        EXPECT_TRUE(b.value(QStringLiteral("diagonal")).isEmpty()) << m.ref;
    }

    const auto amarillo = l.Relleno(QStringLiteral("B4"));
    EXPECT_EQ(amarillo.value(QStringLiteral("patternFill")), QStringLiteral("solid"));
    EXPECT_EQ(amarillo.value(QStringLiteral("fgColor")), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(amarillo.value(QStringLiteral("bgColor")), QStringLiteral("FF333333"));
    // The fill was asked for B4 alone and must not spread to other cells of the same column.
    EXPECT_NE(l.Relleno(QStringLiteral("B2")).value(QStringLiteral("patternFill")), QStringLiteral("solid"));

    // Columns are numbered from 1 in the file, so B:C becomes 2 and 3, each in an element of its
    // own. The pattern admits decimals after 20, as the stored width need not be the exact figure
    // requested.
    for (const char* c : {"2", "3"})
        EXPECT_TRUE(l.hoja.contains(QRegularExpression(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"20[.0-9]*\" customWidth=\"1\"").arg(QLatin1String(c)))))
            << c;
    EXPECT_TRUE(l.hoja.contains(QRegularExpression(QStringLiteral("<row r=\"1\"[^>]* ht=\"30\" customHeight=\"1\""))));
    // Of the two centring flags passed, true and false, just the horizontal one may appear; a
    // vertical attribute would break this exact match.
    EXPECT_TRUE(l.hoja.contains(QStringLiteral("<printOptions horizontalCentered=\"1\"/>")));
    // Margins were not passed, so these are the helper's own. The file stores inches: 2 / 2.54 =
    // 0.787401575 at the sides and 2.5 / 2.54 = 0.984251969 at top and bottom, that is 2 cm and
    // 2.5 cm.
    EXPECT_TRUE(l.hoja.contains(QStringLiteral("left=\"0.787401575\" right=\"0.787401575\" top=\"0.984251969\" bottom=\"0.984251969\"")));
    // One page wide and tall is the file format's default fitting: only the flag is written.
    EXPECT_TRUE(l.hoja.contains(QStringLiteral("<pageSetup paperSize=\"1\" orientation=\"landscape\"/>")))
        << l.hoja.toStdString();
    EXPECT_TRUE(l.hoja.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")));
}

TEST(HojaCalculo, CombinarSobreOtraCombinacionLaDeshace)
{
    // The merge first sets the cells as not merged, which undoes a merged area it touches.
    LibroExcel app;
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("A1"), QStringLiteral("uno"), 10, false, false, xl::Ninguno));
    ASSERT_TRUE(FuenteCeldas(app, QStringLiteral("C1"), QStringLiteral("se pierde"), 10, false, false, xl::Ninguno));
    ASSERT_TRUE(CombinaCeldas(app, QStringLiteral("A1:B2"), xl::Centro, xl::Centro));
    // Overlaps the first area at B1 alone, which is enough to dissolve all of A1:B2. B1 becomes
    // the first cell of the new area, so the text in C1 is dropped.
    ASSERT_TRUE(CombinaCeldas(app, QStringLiteral("B1:C1"), xl::Centro, xl::Centro));
    const auto& m = app.HojaActiva().Combinaciones();
    ASSERT_EQ(m.size(), 1);
    // The survivor must be the new area exactly, neither the old one nor a union of the two.
    EXPECT_EQ(m[0], *RangoCeldas::DeDireccion(QStringLiteral("B1:C1")));
    // Row and column count from 0, so (0, 0) is A1 and (0, 2) is C1. A1 keeps its text because it
    // was the first cell of the old area and lies outside the new one.
    EXPECT_EQ(app.HojaActiva().Busca(0, 0)->texto, QStringLiteral("uno"));
    EXPECT_EQ(app.HojaActiva().Busca(0, 2)->tipo, Celda::Tipo::Vacia);  // only the first cell keeps a value
}
