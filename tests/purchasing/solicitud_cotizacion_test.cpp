// Requests for quotation: the load and its refusals, the lines' rules, the one-transaction
// generation (groups, line numbers, marks, a failure that stores nothing, two workstations at
// once) and the printed pages read back with pdftotext.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>

#include "purchasing/base_cotizacion.h"
#include "purchasing/cursor_cotizacion.h"
#include "purchasing/domicilios_impresos.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// The empty class gives these cases a suite name of their own, which the instantiation macro
// further down needs to run each TEST_P once per engine.
class SolicitudesCotizacion : public PruebaCotizacion {};

// The pages of a PDF as pdftotext reads them, each line with its blanks collapsed.
std::vector<QStringList> PaginasPdf(const QString& pdf)
{
    // The "-" sends the text to standard output, and -layout keeps what shares a printed row on
    // one text line; the checks on a product line's description, quantity and unit together depend
    // on that.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
    // recorded here and the function goes on with whatever output it got.
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
    std::vector<QStringList> paginas;
    // pdftotext ends every page with a form feed, so three pages split into four pieces, the last
    // of them empty.
    QStringList paginasTexto = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Removes just that last piece. A blank page in the middle still counts as a page, and no
    // output at all gives an empty vector, which makes the callers' page counts fail.
    if (!paginasTexto.isEmpty() && paginasTexto.last().trimmed().isEmpty()) paginasTexto.removeLast();
    for (const QString& t : paginasTexto) {
        QStringList lineas;
        // Blank lines are dropped, so the entry after a given one is the next printed text and not
        // the next row of the sheet.
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty()) lineas << l.simplified();
        paginas.push_back(lineas);
    }
    return paginas;
}

// Returns the first match. An empty string means no match, since the page lists hold no blank
// lines, and the tests use isEmpty() on it to state that a text was not printed.
QString LineaCon(const QStringList& lineas, const QString& texto)
{
    for (const QString& l : lineas)
        if (l.contains(texto)) return l;
    return {};
}

}  // namespace

TEST_P(SolicitudesCotizacion, LaCargaRechazaLoQueNoSeCotiza)
{
    // Request 20 has a situation that is not refused by itself but is given no purchasing number,
    // so the missing number is the one reason left to refuse it.
    Cabecera sinNumero;
    sinNumero.situacion = 2;
    GuardaSolicitud(20, sinNumero);
    const QString estaComo = QStringLiteral("Esa SOLICITUD DE MATERIALES Y SERVICIOS está como ");
    const QString directa = QStringLiteral(", debe de generar la ORDEN DE COMPRA directamente.");
    const QString autorizada = QStringLiteral(", debe de estar señalada como AUTORIZADA...");
    // Situation 0 marks a row that stores nothing: 99 must not exist and 20 was stored above. Rows
    // 31 to 33 have the accepted situation 2 and are refused by their type; rows 41 to 45 have an
    // accepted type and are refused by their situation. The title is the same state name that the
    // text quotes.
    const struct {
        int folio, situacion, tipo;
        QString titulo, texto;
    } casos[] = {
        {99, 0, 0, QStringLiteral("ERROR"), QStringLiteral("No existe la SOLICITUD DE MATERIALES Y SERVICIOS, Verifique...")},
        {20, 0, 0, QStringLiteral("ERROR"),
         QStringLiteral("Esa SOLICITUD DE MATERIALES Y SERVICIOS no tiene asignado CONSECUTIVO DE COMPRAS, Verifique...")},
        {31, 2, 3, QStringLiteral("*CONTRATO*"), estaComo + QStringLiteral("*CONTRATO*") + directa},
        {32, 2, 4, QStringLiteral("*ASIGNADA ORDINARIA*"), estaComo + QStringLiteral("*ASIGNADA ORDINARIA*") + directa},
        {33, 2, 5, QStringLiteral("*ASIGNADA URGENTE*"), estaComo + QStringLiteral("*ASIGNADA URGENTE*") + directa},
        {41, 1, 1, QStringLiteral("*VALORACION*"), estaComo + QStringLiteral("*VALORACION*") + autorizada},
        {43, 3, 2, QStringLiteral("*RECHAZADA*"), estaComo + QStringLiteral("*RECHAZADA*") + autorizada},
        {44, 4, 1, QStringLiteral("*CANCELADA*"), estaComo + QStringLiteral("*CANCELADA*") + autorizada},
        {45, 5, 1, QStringLiteral("*AUTORIZADA POR SUBDIRECCION*"),
         estaComo + QStringLiteral("*AUTORIZADA POR SUBDIRECCION*") + autorizada},
    };
    // Each stored request takes the next number, 101 for folio 31 up to 107 for folio 45, so none
    // of them can be refused for lacking one.
    int consec = 100;
    for (const auto& c : casos) {
        if (c.situacion > 0) Pedido(c.folio, ++consec, c.situacion, c.tipo);
        // The messages of the checks below do not name the request; the trace adds its folio to
        // any failure in this pass.
        SCOPED_TRACE(c.folio);
        const CargaCotizacion r = CargaSolicitudACotizar(con, c.folio);
        EXPECT_EQ(r.estado, CargaCotizacion::Estado::Rechazada);
        EXPECT_EQ(r.aviso.titulo, c.titulo);
        EXPECT_EQ(r.aviso.texto, c.texto);
        // This tells a folio that does not exist from one that exists and is refused: both end as
        // Rechazada, but just 99 is not found.
        EXPECT_EQ(r.encontrada, c.folio != 99);
    }

    // A request without lines is not loaded either.
    Cabecera sinLineas;
    // Situation and number are both in order here, so the refusal can come from the missing lines
    // alone; it uses the same text as a folio that does not exist.
    sinLineas.situacion = 2;
    sinLineas.consecCOM = 300;
    GuardaSolicitud(50, sinLineas);
    EXPECT_EQ(CargaSolicitudACotizar(con, 50).aviso.texto, QStringLiteral("No existe la SOLICITUD DE MATERIALES Y SERVICIOS, Verifique..."));
}

// The request loaded has purchasing number 57 and no quotation yet, so the group proposed is 1.
TEST_P(SolicitudesCotizacion, LaCargaTraeLineasYPropuestaDeGrupo)
{
    const SolicitudACotizar s = Carga();
    EXPECT_EQ(s.consecCOM, 57);
    EXPECT_EQ(s.grupoPropuesto, 1);
    EXPECT_EQ(s.recibio, QStringLiteral("Ana Ruiz"));
    // Fatal, because the checks below index the vector and would read past its end if lines were
    // missing.
    ASSERT_EQ(s.lineas.size(), 3u);
    EXPECT_EQ(s.lineas[0].codigo, QStringLiteral("P-001"));
    EXPECT_EQ(s.lineas[0].cantidad, Moneda::DeDoble(5));
    // The loaded quantity starts equal to the requested one. They are separate fields because the
    // quantity can be edited later while the requested one stays as its upper limit.
    EXPECT_EQ(s.lineas[0].solicitada, Moneda::DeDoble(5));
    // The mark of a line ticked by the load differs from kRemarcada, the mark of a line cleared
    // and ticked again by hand.
    EXPECT_EQ(s.lineas[0].marca, marca_cotizar::kCargada);
    EXPECT_EQ(s.lineas[0].unidad, QStringLiteral("PIEZA GR"));  // cut to 8
}

// These rules live in the model of lines alone, so the case is a plain TEST with no database and
// no window.
TEST(LineasCotizacion, CantidadUnidadMarcaYSeleccion)
{
    LineaCotizacion a;
    a.solicitada = a.cantidad = Moneda::DeDoble(5);
    LineaCotizacion b = a;
    LineasSolicitudCotizacion m({a, b});
    // A refused change returns something that holds the notice; an accepted one returns an empty
    // result, as the 2.5 below shows. Zero is refused and the line keeps its 5.
    EXPECT_EQ(m.CambiaCantidad(0, Moneda())->texto, compras::textos::cotizacion::kCantidadCero);
    EXPECT_EQ(m.Linea(0).cantidad, Moneda::DeDoble(5));
    // Lowering to 3 first makes the next refusal tell two outcomes apart: 5.5 is above the
    // requested 5, and the line must end at 5, not at the 3 it had before the attempt.
    m.CambiaCantidad(0, Moneda::DeDoble(3));
    EXPECT_EQ(m.CambiaCantidad(0, Moneda::DeDoble(5.5))->texto, compras::textos::cotizacion::kCantidadMayor);
    EXPECT_EQ(m.Linea(0).cantidad, Moneda::DeDoble(5));  // the requested quantity put back
    EXPECT_FALSE(m.CambiaCantidad(0, Moneda::DeDoble(2.5)));
    EXPECT_EQ(m.Linea(0).cantidad, Moneda::DeDoble(2.5));
    // The unit is trimmed before it is cut to 8 characters: " KILOGRAMOS " gives KILOGRAM. Cutting
    // first would spend one of the 8 on the leading blank. The brand is cut to 10, so "Truper
    // Industrial" ends as "Truper Ind".
    m.CambiaUnidad(0, QStringLiteral(" KILOGRAMOS "));
    m.CambiaMarcaProducto(0, QStringLiteral("Truper Industrial"));
    EXPECT_EQ(m.Linea(0).unidad, QStringLiteral("KILOGRAM"));
    EXPECT_EQ(m.Linea(0).marcaProducto, QStringLiteral("Truper Ind"));

    // Neither line was given a mark, so this also fixes that a line built with defaults counts as
    // ticked.
    EXPECT_EQ(m.RevisaSeleccion(), EstadoSeleccion::Lista);
    m.CambiaMarca(0, false);
    m.CambiaMarca(1, false);
    EXPECT_EQ(m.RevisaSeleccion(), EstadoSeleccion::SinSeleccion);
    EXPECT_TRUE(m.ACotizar().empty());
    // Ticking a cleared line does not bring back its loaded mark but sets kRemarcada, and the line
    // is again among those to quote.
    m.CambiaMarca(1, true);
    EXPECT_EQ(m.Linea(1).marca, marca_cotizar::kRemarcada);
    ASSERT_EQ(m.ACotizar().size(), 1u);
}

// The group is the greatest stored under the number plus one, with no filling of gaps and no
// counting of rows.
TEST_P(SolicitudesCotizacion, GrupoUnoYDespuesElMayorMasUno)
{
    const SolicitudACotizar s = Carga();
    impresion::Impresora imp;
    QTemporaryDir dir;
    // The target is a PDF in a temporary folder, so nothing reaches a printer and the file goes
    // away with the folder.
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("c.pdf"))));
    EXPECT_EQ(EmiteSolicitudesCotizacion(con, s, Emision(s, {1}), imp).generacion.grupo, 1);
    // Group 3 is stored by hand with no group 2. The next must be 4; taking the first free group
    // would give 2, and counting the two groups would give 3.
    Ejecuta(QStringLiteral("INSERT INTO COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, PRO_Clave, SMSC_Consecutivo) "
                           "VALUES (57, 3, 1, 1, 10)"));
    // Asking for the next group does not reserve it: the emission that follows still gets 4.
    EXPECT_EQ(*GrupoSiguiente(con, 57), 4);
    EXPECT_EQ(EmiteSolicitudesCotizacion(con, s, Emision(s, {2}), imp).generacion.grupo, 4);
}

TEST_P(SolicitudesCotizacion, LasMarcasDecidenRenglonesNumerosYAsteriscos)
{
    SolicitudACotizar s = Carga();
    // The row version is read before the emission, to be compared with the one left after the
    // marks are written.
    const qlonglong version = Valor(QStringLiteral("SELECT VersionFila FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10")).toLongLong();
    // Line 1 ticked as loaded, line 2 cleared, line 3 cleared and ticked again with 3 of 4.
    LineasSolicitudCotizacion m(s.lineas);
    m.CambiaMarca(1, false);
    m.CambiaMarca(2, false);
    m.CambiaMarca(2, true);
    m.CambiaCantidad(2, Moneda::DeDoble(3));
    m.CambiaMarcaProducto(0, QStringLiteral("Scribe"));
    // The order of the supplier fields decides the quotation numbers: 2, 1, 2 become numbers 1, 2
    // and 3, and the repeated supplier is not merged.
    compras::PedidoEmision p = Emision(s, {2, 1, 2});
    // The edits were made on the model's own lines and not on the request, so they take part in
    // the emission because they are copied into it here.
    p.lineas = m.Lineas();
    impresion::Impresora imp;
    QTemporaryDir dir;
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("c.pdf"))));
    const EmisionCotizacion r = EmiteSolicitudesCotizacion(con, s, p, imp);
    ASSERT_EQ(r.generacion.estado, ResultadoGeneracion::Estado::Guardada) << UltimoError().toStdString();
    EXPECT_EQ(r.generacion.cuenta, 3);

    // One quotation per supplier field, the same supplier twice included.
    QStringList encabezados;
    auto rs = con->Ejecuta(QStringLiteral("SELECT SCOC_Grupo, SCOC_Numero, PRO_Clave, SMSC_Consecutivo, TIM_Clave, "
                                          "SMSC_FolioORC, SCOC_FechaCOT, SCOC_HoraCOT, SCOC_HoraELAB FROM COM_SolicCOTC "
                                          "WHERE SMSC_ConsecCOM = 57 ORDER BY SCOC_Numero"));
    // The test on rs keeps a failed query from crashing the case: the list stays empty and the
    // comparison below fails instead.
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        // One text per quotation: group-number, p supplier, s request, m TIM_Clave, o order folio.
        // A null reads as 0 through toInt, so o0 means no order, whether stored as 0 or as null.
        encabezados << QStringLiteral("%1-%2 p%3 s%4 m%5 o%6").arg(rs->Campo(0).toInt()).arg(rs->Campo(1).toInt()).arg(rs->Campo(2).toInt())
                               .arg(rs->Campo(3).toInt()).arg(rs->Campo(4).toInt()).arg(rs->Campo(5).toInt());
        // The quotation's date and hour must be stored as null, not as a blank or a default date.
        EXPECT_TRUE(rs->Campo(6).isNull());
        EXPECT_TRUE(rs->Campo(7).isNull());
        // A fixed moment is expected, so the time has to come from the data handed to the emission
        // and not from the clock.
        EXPECT_EQ(rs->Campo(8).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    }
    EXPECT_EQ(encabezados, QStringList({QStringLiteral("1-1 p2 s10 m1 o0"), QStringLiteral("1-2 p1 s10 m1 o0"),
                                        QStringLiteral("1-3 p2 s10 m1 o0")}));
    // The lines sent, numbered 1, 2 in request order, with the quantity to quote.
    QStringList lineas;
    rs = con->Ejecuta(QStringLiteral("SELECT SCOC_Numero, SCOC_Renglon, PRD_Codigo, SCOC_Cantidad, SCOC_Marca, SCOC_UnidadM "
                                     "FROM COM_SolicCOTD WHERE SMSC_ConsecCOM = 57 ORDER BY SCOC_Numero, SCOC_Renglon"));
    for (; rs && !rs->EOF_(); rs->MoveNext())
        lineas << QStringLiteral("%1.%2 %3 %4 %5 %6").arg(rs->Campo(0).toInt()).arg(rs->Campo(1).toInt())
                      .arg(rs->Campo(2).toString()).arg(rs->Campo(3).toDouble()).arg(rs->Campo(4).toString(), rs->Campo(5).toString());
    // Each supplier gets the same two lines. The cleared middle line leaves no gap, so the third
    // requested line is number 2, with the edited 3 and not its 4. The two blanks after that 3
    // surround its empty brand.
    EXPECT_EQ(lineas, QStringList({QStringLiteral("1.1 P-001 5 Scribe PIEZA GR"), QStringLiteral("1.2 P-016 3  PIEZA GR"),
                                   QStringLiteral("2.1 P-001 5 Scribe PIEZA GR"), QStringLiteral("2.2 P-016 3  PIEZA GR"),
                                   QStringLiteral("3.1 P-001 5 Scribe PIEZA GR"), QStringLiteral("3.2 P-016 3  PIEZA GR")}));
    // One character per line of the request: the first and third were sent and carry the asterisk,
    // the cleared second does not.
    EXPECT_EQ(Marcas(), QStringLiteral("*_*"));
    // The marks are a change of the request: a form that loaded it before cannot save over them.
    EXPECT_GT(Valor(QStringLiteral("SELECT VersionFila FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 10")).toLongLong(), version);
    ASSERT_TRUE(r.documentos);
    // The printed data carries the lines once, so it holds 2 and not the 6 rows stored for three
    // suppliers.
    EXPECT_EQ(r.documentos->lineas.size(), 2u);
}

// The bad supplier goes last on purpose of the check: two quotations precede it, so finding no
// rows afterwards shows that the earlier inserts were undone with the failing one.
TEST_P(SolicitudesCotizacion, UnaFallaEnElTercerProveedorNoGuardaNiMarcaNiImprime)
{
    const SolicitudACotizar s = Carga();
    impresion::Impresora imp;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    // Supplier 99 was deleted after it was typed: its quotation refers to no supplier.
    const EmisionCotizacion r = EmiteSolicitudesCotizacion(con, s, Emision(s, {1, 2, 99}), imp);
    EXPECT_EQ(r.generacion.estado, ResultadoGeneracion::Estado::Falla);
    EXPECT_FALSE(r.documentos);
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTC")), 0);
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTD")), 0);
    EXPECT_EQ(Marcas(), QStringLiteral("___"));
    // No file at all means that printing does not begin until the generation is stored.
    EXPECT_FALSE(QFile::exists(pdf));
    // The printer must not be left inside an open document, because the emission below uses the
    // same object again.
    EXPECT_FALSE(imp.EnDocumento());
    // Comparing the whole list also proves that the failure is told once and with no second
    // notice.
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::cotizacion::kReferenciaRota});
    // The next try starts at group 1: no gap.
    EXPECT_EQ(EmiteSolicitudesCotizacion(con, s, Emision(s, {1, 2, 3}), imp).generacion.grupo, 1);
}

TEST_P(SolicitudesCotizacion, DosEstacionesSobreElMismoNumeroTomanGruposDistintos)
{
    if (!EsPostgres()) GTEST_SKIP() << "two connections writing at once: the server";
    const SolicitudACotizar s = Carga();
    // Both threads read this one structure and neither changes it; asking for the same number 57
    // is what makes them compete for the same groups.
    DatosGeneracion d;
    d.folio = 10;
    d.consecCOM = 57;
    d.proveedores = {1, 2};
    d.lineas = s.lineas;
    d.ahora = QDateTime::currentDateTime();
    constexpr int kVueltas = 6;
    // Each thread appends to its own vector, so no lock is needed, and the vectors are read after
    // both joins.
    std::vector<int> grupos[2];
    const auto estacion = [&](int i) {
        // Each station opens and closes a connection inside its own thread; the fixture's con is
        // not shared with them.
        const auto c = base->Abre();
        for (int k = 0; k < kVueltas; ++k) {
            const ResultadoGeneracion r = GeneraSolicitudesCotizacion(*c, d);
            // A generation that fails is left out rather than checked here, and the total of 12
            // required after the joins shows it.
            if (r.estado == ResultadoGeneracion::Estado::Guardada) grupos[i].push_back(r.grupo);
        }
        c->Cierra();
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    ASSERT_EQ(grupos[0].size() + grupos[1].size(), size_t(2 * kVueltas));
    std::vector<int> todos = grupos[0];
    todos.insert(todos.end(), grupos[1].begin(), grupos[1].end());
    std::sort(todos.begin(), todos.end());
    // Sorted together, the 12 groups must be exactly 1 to 12: a repeated one would mean two
    // stations shared a group, a missing one would mean a gap.
    for (int k = 0; k < 2 * kVueltas; ++k) EXPECT_EQ(todos[size_t(k)], k + 1);
    // Two stations, six rounds and two suppliers give 24 quotation rows.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicCOTC")), 4 * kVueltas);
}

TEST_P(SolicitudesCotizacion, LasPaginasImpresas)
{
    // With group 1 already stored the emission takes group 2, so the printed key 57-2-n cannot
    // match by accident with a fixed 1.
    Ejecuta(QStringLiteral("INSERT INTO COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, PRO_Clave, SMSC_Consecutivo) "
                           "VALUES (57, 1, 1, 1, 10)"));
    const QString larga = QStringLiteral("Hojas blancas tamaño carta de 75 gramos en paquete de quinientas");  // 64
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialD SET SMSD_Descripcion = '%1' WHERE SMSD_Renglon = 1").arg(larga));
    const SolicitudACotizar s = Carga();
    compras::PedidoEmision p = Emision(s, {1, 2, 3});
    // The text is 110 + 130 + 60 characters, a letter for each stretch: the first row beside the
    // label takes 110, the second 130, and the 60 past 240 must not appear.
    p.especificacion = QString(110, QLatin1Char('a')) + QString(130, QLatin1Char('b')) + QString(60, QLatin1Char('c'));
    impresion::Impresora imp;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    ASSERT_EQ(EmiteSolicitudesCotizacion(con, s, p, imp).generacion.grupo, 2);
    if (!EsPostgres()) {
        // QFile::copy does not overwrite an existing file, so the copy of an earlier run has to be
        // removed first.
        QFile::remove(QStringLiteral("/tmp/solicitudes_cotizacion.pdf"));
        QFile::copy(pdf, QStringLiteral("/tmp/solicitudes_cotizacion.pdf"));
    }
    const auto paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 3u);
    const char* nombres[] = {"Papelera del Norte", "Sin documentos", "Ferretería Ruiz"};
    for (int n = 1; n <= 3; ++n) {
        const QStringList& l = paginas[size_t(n - 1)];
        SCOPED_TRACE(l.join(QLatin1Char('\n')).toStdString());
        EXPECT_FALSE(LineaCon(l, QStringLiteral("Cotización No.57-2-%1 Tipo: ORDINARIA.").arg(n)).isEmpty());
        EXPECT_FALSE(LineaCon(l, QString::fromUtf8(nombres[n - 1])).isEmpty());
        EXPECT_EQ(LineaCon(l, QStringLiteral("Av. Juárez")), QStringLiteral("Av. Juárez 120 Centro"));
        // The 64-character description: code and the first 47 characters, then from the 47th.
        const QString primera = LineaCon(l, QStringLiteral("P-001 Hojas"));
        // The first row holds characters 1 to 47 and ends in "paqu"; the second starts at index
        // 46, which is the 47th character, and reads "uete de quinientas".
        EXPECT_TRUE(primera.startsWith(QStringLiteral("P-001 ") + larga.left(47))) << primera.toStdString();
        EXPECT_TRUE(primera.contains(QStringLiteral("5.00 PIEZA GR __________")));
        const int i = int(l.indexOf(primera));
        // Fatal, because a line not found gives -1 and the check below would then look at the
        // first line of the page.
        ASSERT_GE(i, 0);
        EXPECT_EQ(l[i + 1], larga.mid(46).simplified());
        EXPECT_EQ(LineaCon(l, QStringLiteral("ESPECIFICACIONES:")), QStringLiteral("ESPECIFICACIONES: ") + QString(110, QLatin1Char('a')));
        EXPECT_TRUE(l.contains(QString(130, QLatin1Char('b'))));
        EXPECT_TRUE(LineaCon(l, QStringLiteral("ccc")).isEmpty());  // past 240: not printed
        EXPECT_FALSE(LineaCon(l, QStringLiteral("AGRADECEMOS SU ATENCION")).isEmpty());
        // The validity line belongs to the other page form, the one with the file footer; this
        // form closes with the thanks text.
        EXPECT_TRUE(LineaCon(l, QStringLiteral("Vigencia")).isEmpty());
        EXPECT_EQ(LineaCon(l, QStringLiteral("ELABORO:")), QStringLiteral("ELABORO: Ana Ruiz"));
    }
}

// The address lines hold the parts the supplier and the company have: no gap for a blank inside
// number, no "0" for the postal code the supplier loader stores for none, no fax clause without
// a fax.
TEST(DomiciliosImpresos, SoloLasPartesQueHay)
{
    // Parts are trimmed and joined by one blank, and an empty part adds none. In the second row
    // the interior is all blanks and the postal code all zeros, so "JUAREZ ", " 10" and "CENTRO"
    // give JUAREZ 10 CENTRO.
    const struct {
        const char* calle;
        const char* exterior;
        const char* interior;
        const char* colonia;
        const char* cp;
        const char* linea;
    } domicilios[] = {
        {"REFORMA", "300", "", "", "0", "REFORMA 300"},
        {"JUAREZ ", " 10", "  ", "CENTRO", "00000", "JUAREZ 10 CENTRO"},
        {"JUAREZ", "10", "B", "CENTRO", "64000", "JUAREZ 10 B CENTRO 64000"},
        {"", "", "", "", "", ""},
    };
    for (const auto& d : domicilios)
        EXPECT_EQ(compras::LineaDomicilioProveedor(QString::fromUtf8(d.calle), QString::fromUtf8(d.exterior),
                                                   QString::fromUtf8(d.interior), QString::fromUtf8(d.colonia),
                                                   QString::fromUtf8(d.cp)),
                  QString::fromUtf8(d.linea));
    // The separators depend on what is there: a fax brings its clause, a phone follows it after a
    // comma, and a phone alone follows two blanks. The comparison is exact, so the double blanks
    // count here, while the PDF checks collapse them.
    const struct {
        const char* calle;
        const char* referencia;
        const char* fax;
        const char* telefono;
        const char* linea;
    } oficinas[] = {
        {"Zaragoza 1000", "Palacio Municipal", "8130", "8100", "Zaragoza 1000 Palacio Municipal Centro  O VIA FAX AL:   8130, 8100"},
        {"Zaragoza 1000", "", "", "", "Zaragoza 1000 Centro"},
        {"Zaragoza 1000", "", "", "8100", "Zaragoza 1000 Centro  8100"},
        {"Zaragoza 1000", "", "8130", "", "Zaragoza 1000 Centro  O VIA FAX AL:   8130"},
    };
    for (const auto& o : oficinas)
        EXPECT_EQ(compras::LineaOficinaCotizacion(QString::fromUtf8(o.calle), QString::fromUtf8(o.referencia),
                                                  QStringLiteral("Centro"), QString::fromUtf8(o.fax),
                                                  QString::fromUtf8(o.telefono)),
                  QString::fromUtf8(o.linea));
}

TEST_P(SolicitudesCotizacion, ElDomicilioYLaOficinaImpresosNoLlevanCerosNiComas)
{
    // The absent parts are stored in three ways, a null interior number, an empty colonia and a
    // postal code of 0, and none of them may leave a trace in the printed line.
    Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Domicilio = 'JUAREZ', PRO_NumExterior = '10', PRO_NumInterior = NULL, "
                           "PRO_Colonia = '', PRO_CodigoPostal = '0' WHERE PRO_Clave = 1"));
    const SolicitudACotizar s = Carga();
    compras::PedidoEmision p = Emision(s, {1});
    p.empresa.oficina = compras::LineaOficinaCotizacion(QStringLiteral("Zaragoza 1000"), QString(), QStringLiteral("Centro"),
                                                        QString(), QString());
    impresion::Impresora imp;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    EmiteSolicitudesCotizacion(con, s, p, imp);
    const auto paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList& l = paginas[0];
    SCOPED_TRACE(l.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(LineaCon(l, QStringLiteral("JUAREZ")), QStringLiteral("JUAREZ 10"));
    EXPECT_EQ(LineaCon(l, QStringLiteral("Zaragoza")), QStringLiteral("Zaragoza 1000 Centro"));
    EXPECT_TRUE(LineaCon(l, QStringLiteral("FAX")).isEmpty());
}

TEST_P(SolicitudesCotizacion, ElClienteConPieDeArchivo)
{
    QTemporaryDir carpeta;
    // No footer file: it is created empty and ten empty lines print.
    EmpresaCotizacion e = EmpresaCotizacion::DeSesion(QStringLiteral("MUNICIPIO Nelvaro DE Torvale"), carpeta.path());
    // The name is compared with regard to case: the mixed-case spelling turns this form on and the
    // all-capitals one below does not.
    EXPECT_TRUE(e.nelvaro);
    EXPECT_EQ(e.pie, QStringList(10, QString()));
    EXPECT_TRUE(QFile::exists(carpeta.filePath(QStringLiteral("SolCotizacionPieDePagina.txt"))));
    EXPECT_FALSE(EmpresaCotizacion::DeSesion(QStringLiteral("MUNICIPIO NELVARO DE TORVALE"), carpeta.path()).nelvaro);
    {
        // The inner block closes the file, which writes its text out, before the company data is
        // read again.
        QFile f(carpeta.filePath(QStringLiteral("SolCotizacionPieDePagina.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("Entregar en Tesoreria Municipal\nHorario de 9 a 14 horas\n");
    }
    e = EmpresaCotizacion::DeSesion(QStringLiteral("MUNICIPIO Nelvaro DE Torvale"), carpeta.path());
    const SolicitudACotizar s = Carga();
    // The request's observations are the requirements text: no input box.
    EXPECT_EQ(TextoEspecificacion(s, true), QStringLiteral("Entrega en almacén central"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    compras::PedidoEmision p = Emision(s, {1});
    p.empresa = e;
    p.especificacion = TextoEspecificacion(s, true);
    impresion::Impresora imp;
    const QString pdf = carpeta.filePath(QStringLiteral("c.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    // Fatal, since without documents there would be no PDF to read.
    ASSERT_TRUE(EmiteSolicitudesCotizacion(con, s, p, imp).documentos);
    // Its footer of ten lines may take the page's last lines to a second sheet.
    QStringList l;
    // The pages are joined into one list because a line checked below may fall on either sheet.
    for (const QStringList& pagina : PaginasPdf(pdf)) l << pagina;
    SCOPED_TRACE(l.join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(LineaCon(l, QStringLiteral("Vigencia de la cotización:")).isEmpty());
    EXPECT_FALSE(LineaCon(l, QStringLiteral("Horario de 9 a 14 horas")).isEmpty());
    // The file's footer takes the place of the usual thanks text; the two must not print together.
    EXPECT_TRUE(LineaCon(l, QStringLiteral("AGRADECEMOS")).isEmpty());
    EXPECT_EQ(LineaCon(l, QStringLiteral("ESPECIFICACIONES:")), QStringLiteral("ESPECIFICACIONES: Entrega en almacén central"));
}

PROVEXA_INSTANCIA_MOTORES(SolicitudesCotizacion);

TEST(CursorCotizacion, TeclasDeLaRejilla)
{
    using T = TeclaCotizacion;
    using M = MovimientoCotizacion::Tipo;
    namespace c = columna_cotizacion;
    // The grid has three lines. Moving on from the last column goes to the first of the next line,
    // or to FinDeLineas after the last one. Left and Esc go back the same way and part at the
    // first cell, where Left does nothing and Esc goes to the first supplier.
    const struct {
        int fila, columna;
        T tecla;
        M tipo;
        int aFila, aColumna;
    } casos[] = {
        {0, c::kMarca, T::Enter, M::Celda, 0, c::kCantidad},
        {0, c::kCodigo, T::Derecha, M::Celda, 0, c::kCantidad},  // code and description are skipped
        {0, c::kMarcaProducto, T::Enter, M::Celda, 1, c::kMarca},
        {1, c::kMarcaProducto, T::Derecha, M::Celda, 2, c::kMarca},
        {2, c::kMarcaProducto, T::Enter, M::FinDeLineas, 2, c::kMarcaProducto},
        {2, c::kUnidad, T::Izquierda, M::Celda, 2, c::kCantidad},
        {2, c::kMarca, T::Izquierda, M::Celda, 1, c::kMarcaProducto},
        {1, c::kMarca, T::Esc, M::Celda, 0, c::kMarcaProducto},
        {0, c::kMarca, T::Esc, M::PrimerProveedor, 0, c::kMarca},
        {0, c::kMarca, T::Izquierda, M::Nada, 0, 0},
    };
    for (const auto& k : casos) {
        const MovimientoCotizacion m = MueveCursorCotizacion(k.fila, k.columna, k.tecla, 3);
        EXPECT_EQ(m.tipo, k.tipo) << k.fila << "," << k.columna;
        // Other kinds of move do not lead to a cell, so the last two values of their rows are not
        // compared.
        if (m.tipo == M::Celda) {
            EXPECT_EQ(m.fila, k.aFila) << k.fila << "," << k.columna;
            EXPECT_EQ(m.columna, k.aColumna) << k.fila << "," << k.columna;
        }
    }
}
