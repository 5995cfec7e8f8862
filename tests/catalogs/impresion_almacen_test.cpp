// The printed lists of the small catalogues read back from their PDF: key lists, both orders,
// the columns, totals, what an empty selection does, the entry and exit groups, the locations
// and the alternate budget items.

#include "impresion_base.h"

#include <QRegularExpression>

#include "catalogs/impresion_almacen.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// Prints small catalogues from seeded rows and reads the resulting PDF back to check rows, order,
// columns and totals. SetUp fills the tables; a test calls a print function or drives a print
// window, then takes the text either as plain lines through LineasPdf or with its blanks kept
// through LineasRejilla. Claves reduces the plain lines to the row keys, so that selection and
// order can be compared as a list. The document and the recorded messages carry over between
// prints within a test, so a test must read or clear them before it expects none.
class ImpresionAlmacen : public PruebaImpresionCatalogos {
protected:
    void SetUp() override
    {
        PruebaImpresionCatalogos::SetUp();
        // The rows below need a working database, so nothing is inserted when the base class
        // skipped or failed.
        if (IsSkipped() || HasFatalFailure()) return;
        // The rows are chosen so that key order and name order differ: by name the origins run 5,
        // 6, 8, 1, 3. Key 0 is the reserved row of most tables here, inactive rows are mixed in,
        // and origin 5 has a null location. Changing a row shifts the expected lists and totals of
        // several tests.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Ubicacion, TOD_Activo) VALUES "
            "(0, '', '', 0), (1, 'NOSOTROS MISMOS', 'PALACIO', 1), (3, 'TALLER MECANICO', 'TALLERES', 1), "
            "(5, 'ALUMBRADO', NULL, 0), (6, 'BOMBEROS', 'ESTACION 1', 1), (8, 'DIF', 'CENTRO', 1);"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Ubicacion, ALM_Activo, EMP_Clave) VALUES "
            "(0, '', '', 0, 1), (1, 'ALMACEN GENERAL', 'BODEGA 1', 1, 1), (2, 'COMBUSTIBLES', 'PATIO', 0, 1);"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto, "
            "TES_ActualizaCosto, TES_Activo) VALUES "
            "('E', 0, '', 0, 0, 0), ('S', 0, '', 0, 0, 0), ('E', 1, 'INVENTARIO INICIAL', 1, 1, 1), "
            "('E', 2, 'DONACION', 0, 1, 1), ('E', 3, 'AJUSTE', 1, 0, 0), ('S', 1, 'CONSUMO INTERNO', 0, 0, 1), "
            "('S', 2, 'BAJA', 0, 0, 1);"
            "INSERT INTO INV_Ubicaciones (UBI_Clave, UBI_Descripcion, UBI_Responsable) VALUES "
            "(0, 'SIN UBICACION', 'NADIE'), (2, 'OFICINA', 'ZOILA'), (1000, 'ARCHIVO', 'ANA'), (7, 'BODEGA', 'MARIO');"
            "INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoNombre, INV_DestinoPartidaAlterna, "
            "EMP_Clave) VALUES (3, 'TALLER MECANICO', '5101 01 002', 1), (1, 'NOSOTROS MISMOS', '2101', 1)"));
    }

    // The keys of the body lines, in order (a body line is the key and then text).
    static QStringList Claves(const QStringList& lineas)
    {
        // Digits, one blank and then something that is no digit: "3 TALLER MECANICO 5101 01 002"
        // yields 3, while headings and totals do not begin with a digit and are passed over.
        static const QRegularExpression cuerpo(QStringLiteral("^(\\d+) \\D"));
        QStringList r;
        for (const QString& l : lineas)
            if (const auto m = cuerpo.match(l); m.hasMatch()) r << m.captured(1);
        return r;
    }
    // The name must belong to a known list, because the pointer found is dereferenced at once.
    static const ImpresionCatalogo& De(const char* forma) { return *ImpresionPorForma(QString::fromLatin1(forma)); }
};

TEST_P(ImpresionAlmacen, ListasYOrdenes)
{
    // The field normal is the list as the printer reports it back: "8, 1,7-5" loses its blank and
    // has its range turned round, giving "8,1,5-7" in the order typed. The rows do not follow that
    // order. By key they come as 1, 5, 6, 8 and by name as 5, 6, 8, 1; key 7 does not exist and is
    // simply absent. "0,2" selects nothing, as 0 is reserved and 2 is not stored.
    const struct {
        const char* forma;
        const char* lista;
        bool alfabetico;
        const char* normal;
        QStringList claves;
    } casos[] = {
        {"frmCatTipoOrigenDestino", "", false, "", {"1", "3", "5", "6", "8"}},
        {"frmCatTipoOrigenDestino", "8,1,5-7", false, "8,1,5-7", {"1", "5", "6", "8"}},
        {"frmCatTipoOrigenDestino", "8, 1,7-5", true, "8,1,5-7", {"5", "6", "8", "1"}},
        {"frmCatTipoOrigenDestino", "0,2", false, "0,2", {}},
        {"frmCatAlmacen", "", true, "", {"1", "2"}},
        {"frmCatAlmacen", "2", false, "2", {"2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.forma) + " [" + c.lista + "] " + (c.alfabetico ? "alfa" : "num"));
        const ResultadoImpresion r = ImprimeCatalogo(con, De(c.forma), QString::fromLatin1(c.lista), c.alfabetico);
        // The tidied list is reported even when no row matches, so this is checked before the two
        // outcomes part.
        EXPECT_EQ(r.listas, QStringList{QString::fromLatin1(c.normal)});
        if (c.claves.isEmpty()) {
            EXPECT_EQ(r.estado, EstadoImpresion::SinRegistros);
            // Nothing may be left from the case before either, whose document was taken by
            // LineasPdf.
            EXPECT_FALSE(HayDocumento());
            continue;
        }
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        EXPECT_TRUE(r.entregado);
        const QStringList lineas = LineasPdf();
        EXPECT_EQ(Claves(lineas), c.claves);
        EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL DE REGISTROS: %1").arg(c.claves.size())));
    }
    // Holds for the whole table of cases, including the empty selection: origins and destinations
    // give no notice.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ImpresionAlmacen, AlfabeticoEnOrdenEspanol)
{
    // Byte order would give ZAPATERIA, azucarera, ACOPIO CENTRAL (accented), ESCUELA (accented), ÑUÑOA.
    Ejecuta(QStringLiteral("INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Activo) VALUES "
                           "(10, 'ZAPATERIA', 1), (11, 'azucarera', 1), (12, 'ÁREA DE ACOPIO', 1), "
                           "(13, 'ÉXITO ESCOLAR', 1), (14, 'ÑUÑOA', 1), (15, 'NORTE', 1)"));
    // The range takes in just the six rows added here and keeps those of SetUp out of the
    // comparison.
    const ResultadoImpresion r = ImprimeCatalogo(con, De("frmCatTipoOrigenDestino"), QStringLiteral("10-15"), true);
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    // Accents and case do not count: ÁREA stands before azucarera because R precedes Z, and ÉXITO
    // sorts under E. Ñ is a letter of its own after N, so NORTE (15) comes before ÑUÑOA (14), and
    // ZAPATERIA closes the list.
    EXPECT_EQ(Claves(LineasPdf()), (QStringList{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("13"),
                                                QStringLiteral("15"), QStringLiteral("14"), QStringLiteral("10")}));
}

TEST_P(ImpresionAlmacen, RenglonesEnSusColumnas)
{
    ASSERT_EQ(ImprimeCatalogo(con, De("frmCatTipoOrigenDestino"), QStringLiteral("3,5"), false).estado,
              EstadoImpresion::Impreso);
    // This reading keeps the blanks between texts, which is what makes column positions
    // comparable.
    const QStringList rejilla = LineasRejilla();
    const QString sangria = Blancos(10);
    const QString titulo = QStringLiteral("CATALOGO DE ORIGENES/DESTINOS al ") + FechaDiaMesAnio(QDate::currentDate());
    // The title is trimmed first, so its text is checked but not its position on the line.
    EXPECT_TRUE(std::any_of(rejilla.begin(), rejilla.end(), [&](const QString& l) { return l.trimmed() == titulo; }));
    // The blanks place the headings over their columns: the name at 12, then 16 characters and 29
    // blanks lead to 57 for the location, and 25 characters and 22 blanks to 104 for the flag, one
    // place before its texts.
    EXPECT_TRUE(rejilla.contains(sangria + QStringLiteral("Clave       N  o  m  b  r  e")
                                 + Blancos(29) + QStringLiteral("U  b  i  c  a  c  i  ó  n") + Blancos(22)
                                 + QStringLiteral("Activo")));
    EXPECT_TRUE(rejilla.contains(sangria + QString(114, QLatin1Char('-'))));
    // Key right-aligned in four places, name from 12, location from 57, flag text from 105.
    const QString taller = sangria + QStringLiteral("   3") + Blancos(8) + QStringLiteral("TALLER MECANICO").leftJustified(45) +
                           QStringLiteral("TALLERES").leftJustified(48) + QStringLiteral("SI");
    // Origin 5 has no location, so its name is filled to 93 places, the 45 of the name and the 48
    // of the location together. The flag thus still falls at 105, and an inactive row is printed
    // with No.
    const QString alumbrado = sangria + QStringLiteral("   5") + Blancos(8) + QStringLiteral("ALUMBRADO").leftJustified(93) +
                              QStringLiteral("No");
    EXPECT_TRUE(rejilla.contains(taller)) << rejilla.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rejilla.contains(alumbrado));
    EXPECT_TRUE(rejilla.contains(sangria + QStringLiteral("TOTAL DE REGISTROS: 2")));
}

TEST_P(ImpresionAlmacen, SinRenglones)
{
    // Origins and destinations say nothing, warehouses give notice, genres print the empty list;
    // only a list that prints begins a job.
    const struct {
        const char* forma;
        QStringList avisos;
        bool documento;
    } casos[] = {
        {"frmCatTipoOrigenDestino", {}, false},
        {"frmCatAlmacen", {QStringLiteral("Aviso: no se encontraron registros por mostrar")}, false},
        {"frmCatTipoMoneda", {QStringLiteral("Aviso: No se encotraron registros por mostrar")}, false},
        {"frmCatTipoProducto", {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        // The messages are recorded across cases, so each case starts from an empty record.
        dialogos.Limpia();
        // No seeded key lies between 900 and 950, which makes the selection valid but empty.
        const ResultadoImpresion r = ImprimeCatalogo(con, De(c.forma), QStringLiteral("900-950"), false);
        // Texts are compared letter for letter, and the two lists that give notice word it
        // differently.
        EXPECT_EQ(dialogos.Textos(), c.avisos);
        // The notice is titled by the window.
        for (const MensajeCaja& m : dialogos.mostrados) EXPECT_EQ(m.titulo, De(c.forma).titulo);
        EXPECT_EQ(HayDocumento(), c.documento);
        // The printer object is shared. A job left open by an empty list would take in whatever is
        // printed next.
        EXPECT_FALSE(gImpresora.EnDocumento());
        if (!c.documento) continue;
        // A list that prints without rows counts as printed, not as one without records.
        EXPECT_EQ(r.estado, EstadoImpresion::Impreso);
        const QStringList lineas = LineasPdf();
        EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL DE REGISTROS: 0")));
        EXPECT_TRUE(Claves(lineas).isEmpty());
    }
}

TEST_P(ImpresionAlmacen, EntradasYSalidasPorGrupo)
{
    // Two empty lists mean both groups in full, but one empty list beside a filled one leaves its
    // group out, as the third case shows. There "2,0" counts one row, since the reserved key 0 is
    // not printed. The order works inside each group: by name the entries run AJUSTE, DONACION,
    // INVENTARIO INICIAL, that is 3, 2, 1.
    const struct {
        const char* entradas;
        const char* salidas;
        bool alfabetico;
        QStringList lineas;  // group titles, keys and totals in order
    } casos[] = {
        {"", "", false,
         {"Entradas", "1", "2", "3", "TOTAL POR ENTRADAS: 3", "Salidas", "1", "2", "TOTAL POR SALIDAS: 2",
          "TOTAL DE REGISTROS: 5"}},
        {"", "", true,
         {"Entradas", "3", "2", "1", "TOTAL POR ENTRADAS: 3", "Salidas", "2", "1", "TOTAL POR SALIDAS: 2",
          "TOTAL DE REGISTROS: 5"}},
        {"", "2,0", false, {"Salidas", "2", "TOTAL POR SALIDAS: 1", "TOTAL DE REGISTROS: 1"}},
        {"3,1", "1", false,
         {"Entradas", "1", "3", "TOTAL POR ENTRADAS: 2", "Salidas", "1", "TOTAL POR SALIDAS: 1",
          "TOTAL DE REGISTROS: 3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entradas) + " / " + c.salidas);
        const ResultadoImpresion r = ImprimeTiposEntradaSalida(con, QString::fromLatin1(c.entradas),
                                                               QString::fromLatin1(c.salidas), c.alfabetico, QString());
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        QStringList vistas;
        static const QRegularExpression clave(QStringLiteral("^(\\d+) "));
        // Collects group titles, keys and totals into one sequence, so that a row under the wrong
        // group or a total out of place breaks the comparison. Column headings and other lines are
        // ignored.
        for (const QString& l : LineasPdf()) {
            if (l == QStringLiteral("Entradas") || l == QStringLiteral("Salidas") || l.startsWith(QStringLiteral("TOTAL")))
                vistas << l;
            else if (const auto m = clave.match(l); m.hasMatch())
                vistas << m.captured(1);
        }
        EXPECT_EQ(vistas, c.lineas);
    }
    // The line of a type: capture, update and active texts under their headings.
    ASSERT_EQ(ImprimeTiposEntradaSalida(con, QStringLiteral("3"), QString(), false, QString()).estado, EstadoImpresion::Impreso);
    const QString sangria = Blancos(33);
    const QStringList rejilla = LineasRejilla();
    // Type 3 captures the cost but neither updates it nor is active, hence SI, No, No. Key and
    // name take 14 places, so the three texts start at 34, 51 and 64 after the margin.
    EXPECT_TRUE(rejilla.contains(sangria + QStringLiteral("   3    AJUSTE") + Blancos(20) + QStringLiteral("SI") +
                                 Blancos(15) + QStringLiteral("No") + Blancos(11) + QStringLiteral("No")))
        << rejilla.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rejilla.contains(Blancos(35) + QStringLiteral("TOTAL POR ENTRADAS: 1")));
    // Called for its effect and not its result: the document of the line check has to be taken
    // away before the last check expects none.
    LineasPdf();
    // Nothing of the lists exists.
    dialogos.Limpia();
    EXPECT_EQ(ImprimeTiposEntradaSalida(con, QStringLiteral("9"), QString(), false, QStringLiteral("Tipos")).estado,
              EstadoImpresion::SinRegistros);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Aviso: no se encontraron registros por mostrar")});
    EXPECT_FALSE(HayDocumento());
}

TEST_P(ImpresionAlmacen, UbicacionesYPartidasAlternas)
{
    // Order 1 goes by key, 2 by description and 3 by the person in charge. For the third, ANA,
    // MARIO, NADIE and ZOILA give 1000, 7, the reserved row and 2. Keys are ordered as numbers, so
    // 1000 comes last and not before 2.
    const struct {
        int orden;
        QStringList claves;
    } casos[] = {
        // The reserved row's key 0 prints blank in its digits.
        {1, {"SIN UBICACION NADIE", "2", "7", "1000"}},
        {2, {"1000", "7", "2", "SIN UBICACION NADIE"}},
        {3, {"1000", "7", "SIN UBICACION NADIE", "2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        const ResultadoImpresion r = ImprimeUbicaciones(con, c.orden, QString());
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        QStringList lineas = LineasPdf();
        // Without digits the reserved row would be missed by Claves, so a 0 is put in front of it
        // before the keys are taken.
        for (QString& l : lineas)
            if (l == QStringLiteral("SIN UBICACION NADIE")) l = QStringLiteral("0 ") + l;
        QStringList claves = Claves(lineas);
        // Turns that 0 back into the text expected in the cases. The pattern is tied to both ends,
        // otherwise the zeros of 1000 would be replaced too.
        claves.replaceInStrings(QRegularExpression(QStringLiteral("^0$")), QStringLiteral("SIN UBICACION NADIE"));
        EXPECT_EQ(claves, c.claves);
        // The reserved row is printed and counted.
        EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL DE REGISTROS: 4")));
    }
    ASSERT_EQ(ImprimeUbicaciones(con, 1, QString()).estado, EstadoImpresion::Impreso);
    // A key of four digits fills its column completely, so this row shows that the name still
    // starts four blanks after it.
    EXPECT_TRUE(LineasRejilla().contains(Blancos(33) + QStringLiteral("1000    ARCHIVO") + Blancos(36) + QStringLiteral("ANA")));

    const ResultadoImpresion r = ImprimePartidasAlternas(con, QString());
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    const QStringList lineas = LineasPdf();
    // The rows were inserted as 3 and then 1, so this order comes from the list itself. The digits
    // of the budget item do not disturb it, as only the number at the start of a line is taken.
    EXPECT_EQ(Claves(lineas), (QStringList{"1", "3"}));
    EXPECT_TRUE(lineas.contains(QStringLiteral("3 TALLER MECANICO 5101 01 002")));
    EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL DE REGISTROS: 2")));

    // These two lists take no selection of keys, so the tables have to be emptied to reach the
    // case without records.
    Ejecuta(QStringLiteral("DELETE FROM INV_Ubicaciones; DELETE FROM INV_DestinosPartidas"));
    dialogos.Limpia();
    EXPECT_EQ(ImprimeUbicaciones(con, 1, QStringLiteral("UBICACIONES")).estado, EstadoImpresion::SinRegistros);
    EXPECT_EQ(ImprimePartidasAlternas(con, QStringLiteral("DESTINOS")).estado, EstadoImpresion::SinRegistros);
    // One notice from each of the two lists.
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Aviso: no se encontraron registros por mostrar")), 2);
    EXPECT_FALSE(HayDocumento());
}

}  // namespace

// The instantiation also covers the tests defined further down, because the test framework
// combines tests and parameters when the program starts, whatever their order in the source.
PROVEXA_INSTANCIA_MOTORES(ImpresionAlmacen);

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "catalogs/forms/frm_cat_impresion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

namespace {

using provexa::controles::sText;

TEST_P(ImpresionAlmacen, VentanaConBusquedaDeClaves)
{
    // The window is built from the same description that the print functions receive, which
    // supplies its title, field names and search data.
    FrmCatImpresion forma(*ImpresionPorForma(QStringLiteral("frmCatAlmacen")));
    forma.show();
    EXPECT_EQ(forma.windowTitle(), QStringLiteral("Catálogo de ALMACENES"));
    // Controls are found by object name, which gives null for an unknown one; the assertions stop
    // the test before such a pointer is used.
    auto* campo = forma.findChild<sText*>(QStringLiteral("RTxtALM"));
    ASSERT_TRUE(campo);
    ASSERT_TRUE(forma.findChild<QPushButton*>(QStringLiteral("btnBuscaALM")));
    ASSERT_TRUE(forma.findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
    ui::BusquedaCatalogo pedida;
    QString respuesta = QStringLiteral("4");
    // Takes the place of the search dialog: it keeps the last request for the checks and returns
    // whatever respuesta holds at that moment.
    forma.buscador = [&](const ui::BusquedaCatalogo& b) {
        pedida = b;
        return respuesta;
    };
    campo->setText(QStringLiteral("1,2"));
    // F3 lists by key, F2 alphabetically; the chosen key goes to the end of the list.
    QTest::keyClick(campo, Qt::Key_F3);
    // The chosen key is appended as it comes, without asking whether the catalogue has it: no
    // warehouse 4 is stored.
    EXPECT_EQ(campo->CurrentText(), QStringLiteral("1,2,4"));
    EXPECT_TRUE(pedida.FldClasiF);
    EXPECT_EQ(pedida.FldEnca, QStringLiteral("Catálogo de ALMACENES"));
    EXPECT_EQ(pedida.DabaseName, QStringLiteral("INV_Almacen"));
    EXPECT_EQ(pedida.FldName, QStringLiteral("ALM_Nombre"));
    EXPECT_EQ(pedida.FldCve, QStringLiteral("ALM_Clave"));
    QTest::keyClick(campo, Qt::Key_F2);
    EXPECT_FALSE(pedida.FldClasiF);
    // A key already in the list is added again; the field does not remove duplicates.
    EXPECT_EQ(campo->CurrentText(), QStringLiteral("1,2,4,4"));
    // Nothing chosen leaves the list; the button keeps the last choice of order.
    respuesta = QStringLiteral("0");
    campo->clear();
    QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("btnBuscaALM")), Qt::LeftButton);
    // F2 was the last search key used, so the button asks for the alphabetical order as well.
    EXPECT_FALSE(pedida.FldClasiF);
    // The answer 0 stands for nothing chosen and must not be written into the list.
    EXPECT_EQ(campo->CurrentText(), QString());
    respuesta = QStringLiteral("2");
    QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("btnBuscaALM")), Qt::LeftButton);
    // The first key of an empty list gets no comma in front.
    EXPECT_EQ(campo->CurrentText(), QStringLiteral("2"));
    forma.findChild<QRadioButton*>(QStringLiteral("Option1(2)"))->setChecked(true);
    campo->setText(QStringLiteral("2, 1"));
    QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("Imprimir")), Qt::LeftButton);
    // Printing writes the tidied list back into the field, here without the blank after the comma.
    EXPECT_EQ(campo->CurrentText(), QStringLiteral("2,1"));
    // The rows do not follow the typed 2,1. For these two warehouses name order and key order
    // agree, so either option gives 1 and then 2.
    EXPECT_EQ(Claves(LineasPdf()), (QStringList{"1", "2"}));
}

// Checks that the search of one group sees only that group, and that a key chosen there limits the
// printed list to it.
TEST_P(ImpresionAlmacen, VentanaDeEntradasYSalidas)
{
    frmCatTipoEntradaSalida forma;
    forma.show();
    ui::BusquedaCatalogo pedida;
    forma.buscador = [&](const ui::BusquedaCatalogo& b) {
        pedida = b;
        return QStringLiteral("2");
    };
    QTest::keyClick(forma.rtxtSALIDAS, Qt::Key_F3);
    // Entries and exits share one table and may have equal keys, as 1 and 2 do here. Without this
    // filter the search would offer both kinds.
    EXPECT_EQ(pedida.FldFiltro, QStringLiteral("TES_Tipo = 'S'"));
    EXPECT_EQ(pedida.FldEnca, QStringLiteral("Catálogo de Tipos de SALIDAS"));
    EXPECT_EQ(forma.rtxtSALIDAS->CurrentText(), QStringLiteral("2"));
    QTest::mouseClick(forma.findChild<QPushButton*>(QStringLiteral("Imprimir")), Qt::LeftButton);
    const QStringList lineas = LineasPdf();
    EXPECT_TRUE(lineas.contains(QStringLiteral("TOTAL POR SALIDAS: 1")));
    // The field of the entries stayed empty while the exits have a key, so the group of entries is
    // left out altogether, title included.
    EXPECT_FALSE(lineas.contains(QStringLiteral("Entradas")));
}

}  // namespace
