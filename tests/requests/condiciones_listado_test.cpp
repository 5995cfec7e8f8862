// The request list and the concentrate's candidates: which requests each filter lists, the
// cells the grids show, and the products balloon of a request.

#include <QTime>
#include <set>

#include "requests/base_solicitudes.h"
#include "requests/condiciones_listado.h"
#include "requests/listado_solicitudes.h"

namespace provexa::pruebas {
namespace {

namespace sol = provexa::solicitudes;

const QDate kDiaListado(2026, 3, 10);

// Requests of directorate 3 (department 1, sub-direction 1 unless said) on 10/03/2026 unless
// said; directorate 12 has no direction row.
class CondicionesListado : public PruebaSolicitudes {
protected:
    // Filled by position. The defaults describe a request of department 1 without order,
    // concentrate, attendant or group, so a row names just what sets it apart.
    struct PedidoListado {
        int folio, tipo, situacion, direccion;
        QTime hora;
        QDate fecha = kDiaListado;
        int folioORC = 0;
        int concentrado = 0;
        QString recibio = QString();
        int agrupador = 0;
        int departamento = 1;
    };
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Statuses 2 and 5 count as authorised. Folio 8 lies 40 days before the day and is the one
        // in group 2; folio 10 lies 30 days after it, in department 2, and has an order number.
        const PedidoListado pedidos[] = {
            {1, 1, 2, 3, QTime(7, 0)},
            {2, 3, 5, 3, QTime(8, 30), kDiaListado, 0, 0, QStringLiteral("ANA LOPEZ")},
            {3, 1, 1, 3, QTime(9, 0)},                       // not authorised
            {4, 2, 3, 3, QTime(9, 30)},                      // rejected
            {5, 1, 4, 3, QTime(10, 0)},                      // cancelled
            {6, 1, 2, 3, QTime(11, 0), kDiaListado, 77},     // has an order
            {7, 1, 2, 3, QTime(12, 0), kDiaListado, 0, 1},   // already in a concentrate
            {8, 4, 2, 3, QTime(6, 0), kDiaListado.addDays(-40), 0, 0, QString(), 2},
            {9, 1, 2, 12, QTime(13, 0)},                     // direction without its row
            {10, 2, 2, 3, QTime(23, 59), kDiaListado.addDays(30), 8888888, 0, QString(), 0, 2},
        };
        // The observations are stored with two spaces on either side, so the cells expected
        // further down ("Obs 1", "Obs 2") also prove that they are trimmed.
        for (const PedidoListado& p : pedidos)
            Inserta(QStringLiteral("COM_SolicMaterialC"),
                    {{QStringLiteral("SMSC_Consecutivo"), p.folio},
                     {QStringLiteral("SMSC_FechaSolMA"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                     {QStringLiteral("SMSC_Tipo1SolMA"), p.tipo},
                     {QStringLiteral("SMSC_Situacion"), p.situacion},
                     {QStringLiteral("DYD_ClaveDire"), p.direccion},
                     {QStringLiteral("DYD_ClaveDepa"), p.departamento},
                     {QStringLiteral("SDD_ClaveSubDire"), 1},
                     {QStringLiteral("SMSC_FechaSituac"), QDateTime(p.fecha, QTime(0, 0))},
                     {QStringLiteral("SMSC_HoraSituac"), QDateTime(p.fecha, p.hora)},
                     {QStringLiteral("SMSC_FolioORC"), p.folioORC},
                     {QStringLiteral("SMSC_Concentrado"), p.concentrado},
                     {QStringLiteral("SMSC_Recibio"), p.recibio},
                     {QStringLiteral("SMSC_Observaciones"), QStringLiteral("  Obs %1  ").arg(p.folio)},
                     {QStringLiteral("AGP_Clave"), p.agrupador}});
    }
    // Runs the query for the concentrate's candidates. A failed query is reported by the EXPECT
    // and gives an empty set, so the caller can go on to its next case.
    std::set<int> Candidatos(const sol::FiltroListado& f)
    {
        const auto filas = sol::ConsultaCandidatos(con, f);
        EXPECT_TRUE(filas.has_value());
        std::set<int> r;
        if (filas)
            for (const auto& fila : *filas) r.insert(fila.folio);
        return r;
    }
    // The same for the request list, which goes through another query with rules of its own: it
    // keeps requests with an order or already in a concentrate.
    std::set<int> Listados(const sol::FiltroListado& f)
    {
        const auto filas = sol::ConsultaListado(con, f);
        EXPECT_TRUE(filas.has_value());
        std::set<int> r;
        if (filas)
            for (const auto& fila : *filas) r.insert(fila.folio);
        return r;
    }
};

// One whole working day, from 7:00 to 23:59. Areas, types and attendant stay unset, which the
// cases below expect to mean no limit.
sol::FiltroListado FiltroDelDiaListado()
{
    sol::FiltroListado f;
    f.fechaInicial = f.fechaFinal = kDiaListado;
    f.horaInicial = QStringLiteral("7");
    f.horaFinal = QStringLiteral("23:59");
    return f;
}

}  // namespace

// The cases share one filter that is changed step by step and copied into the list, so the lines
// that clear a field matter as much as those that set one.
TEST_P(CondicionesListado, LosCandidatosSonAutorizadasSinOrdenNiConcentradoDeLosFiltros)
{
    struct Caso {
        const char* nombre;
        sol::FiltroListado filtro;
        std::set<int> folios;
    };
    std::vector<Caso> casos;
    sol::FiltroListado f = FiltroDelDiaListado();
    // Of the ten requests, 3, 4 and 5 fall by status, 6 by its order, 7 by its concentrate, and 8
    // and 10 by date. With no type marked, types 1 and 3 both pass.
    casos.push_back({"el día de 7 a 23:59, sin tipos", f, {1, 2, 9}});
    f.tipos[3] = true;
    casos.push_back({"sólo contratos", f, {2}});
    f.tipos = {};
    f.fechaInicial = f.fechaFinal = QDate();
    f.horaInicial.clear();
    f.horaFinal.clear();
    // Folio 8 enters now that neither its date nor its time (6:00) is limited. Folio 10 stays out
    // because of its order, not because of its date.
    casos.push_back({"fechas y horas vacías: sin límite", f, {1, 2, 8, 9}});
    f.fechaInicial = QDate(1999, 12, 31);
    // The end on 9 March is what drops 1, 2 and 9. Folio 8 is from 29 January 2026, so it passes
    // whether or not the start in 1999 is applied.
    f.fechaFinal = kDiaListado.addDays(-1);
    casos.push_back({"inicio antes de 2000 sin límite, fin la víspera", f, {8}});
    f.fechaInicial = kDiaListado;
    f.fechaFinal = QDate();
    casos.push_back({"desde el día, sin fin", f, {1, 2, 9}});
    // Folio 9 is the one this removes: it belongs to directorate 12.
    f.direccion = 3;
    f.departamento = 1;
    f.subdireccion = 1;
    casos.push_back({"dirección, departamento y subdirección", f, {1, 2}});
    f.direccion = 0;
    // Sub-direction 9 matches no stored row, so applying it would empty the list. The department
    // stays at 1, which the three expected requests have anyway.
    f.subdireccion = 9;
    casos.push_back({"una subdirección sin dirección no filtra", f, {1, 2, 9}});
    f.subdireccion = 0;
    f.persona = QStringLiteral(" ana ");
    casos.push_back({"quien atiende empieza con el nombre", f, {2}});
    f.persona.clear();
    // The start date has to go as well: folio 8, the one in group 2, is older than the day and
    // would be cut off by it.
    f.fechaInicial = QDate();
    f.agrupador = 2;
    casos.push_back({"sólo las del agrupador", f, {8}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Candidatos(c.filtro), c.folios);
    }
    // Oldest authorisation first, shown as the purchasing queue shows them with "Incluir" at 0.
    sol::FiltroListado todos;
    const auto filas = sol::ConsultaCandidatos(con, todos);
    ASSERT_TRUE(filas);
    std::vector<int> orden;
    for (const auto& fila : *filas) orden.push_back(fila.folio);
    EXPECT_EQ(orden, (std::vector<int>{8, 1, 2, 9}));
    // Row 2 of the order above is folio 2. Its type 3 reads "Cont." and its stored status 5 reads
    // "Aut.S.".
    EXPECT_EQ(sol::CeldasCandidato((*filas)[2]),
              (QStringList{QStringLiteral("000002"), QStringLiteral("02/mar/2026"), QStringLiteral("10/mar/2026"),
                           QStringLiteral("08:30"), QStringLiteral("Cont."), QStringLiteral("Aut.S."), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("ANA LOPEZ"), QStringLiteral("Obs 2")}));
}

TEST_P(CondicionesListado, ElListadoMuestraLasAutorizadasConSuDireccion)
{
    struct Caso {
        const char* nombre;
        sol::FiltroListado filtro;
        std::set<int> folios;
    };
    std::vector<Caso> casos;
    sol::FiltroListado f;
    // Folio 9 is authorised and still missing: its directorate has no row to give the name this
    // list shows. The candidates' query does list it.
    casos.push_back({"fechas vacías: todas las autorizadas, con orden o concentradas también", f, {1, 2, 6, 7, 8, 10}});
    f.fechaInicial = f.fechaFinal = kDiaListado;
    casos.push_back({"el día", f, {1, 2, 6, 7}});
    f.fechaInicial = f.fechaFinal = QDate();
    // Folio 10 is the one request of department 2. It lies 30 days after the day, so the dates are
    // cleared first.
    f.direccion = 3;
    f.departamento = 2;
    casos.push_back({"dirección con su departamento", f, {10}});
    f.departamento = 0;
    f.subdireccion = 4;
    casos.push_back({"subdirección sin solicitudes", f, {}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Listados(c.filtro), c.folios);
    }
    const auto filas = sol::ConsultaListado(con, sol::FiltroListado{});
    ASSERT_TRUE(filas && !filas->empty());
    // The first row is folio 1 and not folio 8, the oldest authorisation, so the list is not
    // ordered as the candidates are.
    EXPECT_EQ(sol::CeldasListado(filas->front()),
              (QStringList{QStringLiteral("000001"), QStringLiteral("02/mar/2026"), QStringLiteral("Obras Públicas"),
                           QStringLiteral("Obs 1"), QStringLiteral("0")}));
    sol::FilaListado sinFecha;
    // The date is left unset. An empty date is shown as 30 December 1899, the day zero of OLE
    // Automation dates, rather than as an empty cell.
    sinFecha.folio = 3;
    EXPECT_EQ(sol::CeldasListado(sinFecha)[1], QStringLiteral("30/dic/1899"));
}

TEST_P(CondicionesListado, ElGloboDeProductosAlineaLaCantidadYCortaLaDescripcion)
{
    // Seventy characters pass the 65 the list's balloon keeps, but with the code and its dash they
    // make 76, which fits in the concentrate's line.
    const QString larga = QString(70, QLatin1Char('a'));
    Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), 1},
                                                   {QStringLiteral("SMSD_Renglon"), 1},
                                                   {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                                                   {QStringLiteral("SMSD_Descripcion"), larga},
                                                   {QStringLiteral("SMSD_Cantidad"), 1234.5}});
    // No quantity is given here and the balloon is expected to show 0.00. The spaces around the
    // description are there to be trimmed.
    Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), 1},
                                                   {QStringLiteral("SMSD_Renglon"), 2},
                                                   {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")},
                                                   {QStringLiteral("SMSD_Descripcion"), QStringLiteral(" Hojas, carta ")}});
    const auto texto = sol::ProductosListadoSMS(con, 1);
    ASSERT_TRUE(texto);
    const QStringList l = texto->split(QStringLiteral("\r\n"));
    // The checks below read up to index 6, so a shorter text has to stop the test here.
    ASSERT_GE(l.size(), 7);
    EXPECT_EQ(l[0], QStringLiteral("AREA: 3-Obras Públicas"));
    EXPECT_EQ(l[1], QStringLiteral("DEPTO: 1-Bacheo"));
    EXPECT_EQ(l[2], QString());
    // The rule is as wide as the lines under it: 73 columns for the product and 8 for a quantity
    // such as "1,234.50".
    EXPECT_EQ(l[4], QString(81, QLatin1Char('-')));
    // Code, "-" and at most 65 characters of description in 73 columns, then the quantity.
    EXPECT_EQ(l[5], (QStringLiteral("P-016-") + QString(65, QLatin1Char('a'))).leftJustified(73) + QStringLiteral("1,234.50"));
    EXPECT_EQ(l[6], QStringLiteral("P-001-Hojas, carta").leftJustified(73) + QStringLiteral("0.00"));
    // The candidates' balloon has the same heading but neither the rule nor the quantities, so its
    // products begin right after the blank line.
    const auto candidato = sol::ProductosCandidatoSMS(con, 1);
    ASSERT_TRUE(candidato);
    EXPECT_EQ(*candidato, QStringLiteral("AREA: 3-Obras Públicas\r\nDEPTO: 1-Bacheo\r\n\r\nP-016-") + larga +
                              QStringLiteral("\r\nP-001-Hojas, carta\r\n"));
    // A request without lines shows no balloon.
    const auto vacio = sol::ProductosListadoSMS(con, 2);
    // A request without lines gives an empty text, which is not the same as no value: the query
    // worked and there was nothing to show.
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->isEmpty());
    EXPECT_EQ(sol::TituloProductosSMS(QStringLiteral("000001")), QStringLiteral("PRODUCTOS DE LA SOLICITUD : 000001"));
}

TEST_P(CondicionesListado, ElGloboDelConcentradoCortaCadaLineaEnCientoDosCaracteres)
{
    // "P-016-" and 96 characters fill the 102; longer descriptions lose only what goes beyond.
    const struct {
        int largo;
        int ancho;
    } casosGloboConcentrado[] = {{96, 102}, {97, 102}, {120, 102}, {90, 96}};
    int renglon = 0;
    // The row number is raised inside the braces, and a braced list is evaluated from left to
    // right. The description therefore already uses the new number: row 1 is filled with 'b', row
    // 2 with 'c'.
    for (const auto& c : casosGloboConcentrado)
        Inserta(QStringLiteral("COM_SolicMaterialD"),
                {{QStringLiteral("SMSC_Consecutivo"), 1},
                 {QStringLiteral("SMSD_Renglon"), ++renglon},
                 {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                 {QStringLiteral("SMSD_Descripcion"), QString(c.largo, QLatin1Char('a' + renglon))},
                 {QStringLiteral("SMSD_Cantidad"), 1}});
    const auto texto = sol::ProductosCandidatoSMS(con, 1);
    ASSERT_TRUE(texto);
    const QStringList l = texto->split(QStringLiteral("\r\n"));
    ASSERT_GE(l.size(), 7);
    renglon = 0;
    for (const auto& c : casosGloboConcentrado) {
        SCOPED_TRACE(c.largo);
        // Area, department and a blank line come first, so the first product is at index 3. The
        // counter goes up after the line is taken, to arrive at the letter stored for that row.
        const QString linea = l[3 + renglon];
        ++renglon;
        // With the 6 characters of "P-016-", 97 make 103 and lose one, 120 make 126 and lose 24,
        // and 90 make 96 and stay whole.
        EXPECT_EQ(linea, (QStringLiteral("P-016-") + QString(c.largo, QLatin1Char('a' + renglon))).left(c.ancho));
    }
}

PROVEXA_INSTANCIA_MOTORES(CondicionesListado);

}  // namespace provexa::pruebas
