// The queues' filters run on the database: which requests each combination of boxes, dates,
// times, area, acceptance and attendant lists.

#include <QTime>
#include <set>

#include "requests/base_solicitudes.h"
#include "requests/colas_solicitudes.h"
#include "requests/condiciones_colas.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

const QDate kDia(2026, 3, 10);

// Fixture for the queue filters. It stores ten requests chosen so that a single wrong condition
// (status, area, time, date, order or attendant) changes the set of folios a case expects.
class CondicionesColas : public PruebaSolicitudes {
protected:
    // Filled by position. A row that stops after the time falls on kDia, has no order, is outside
    // a concentrate and has nobody attending it.
    struct Pedido {
        int folio, tipo, situacion, direccion, subdireccion;
        QTime hora;
        QDate fecha = kDia;
        int folioORC = 0;
        int concentrado = 0;
        QString recibio{};
    };
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp ends just that function, so the state has to
        // be looked at here before anything is inserted.
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Rows 1, 7 and 8 sit on the time limits (7:00, 6:59, 23:59). Row 8 is the one with an
        // order and an attendant, row 9 the one in a concentrate and in directorate 12, and row 10
        // the one from another day.
        const Pedido pedidos[] = {
            {1, 1, 1, 3, 1, QTime(7, 0)},
            {2, 2, 5, 3, 1, QTime(8, 30)},
            {3, 1, 3, 3, 1, QTime(9, 0)},
            {4, 4, 4, 3, 1, QTime(10, 0)},
            {5, 1, 2, 3, 1, QTime(11, 0)},
            {6, 3, 1, 3, 1, QTime(12, 0)},
            {7, 1, 1, 3, -1, QTime(6, 59)},
            {8, 2, 2, 3, -1, QTime(23, 59), kDia, 500, 0, QStringLiteral("O'BRIEN PEREZ")},
            {9, 1, 2, 12, 0, QTime(13, 0), kDia, 0, 1},
            {10, 1, 1, 3, 1, QTime(14, 0), kDia.addDays(-40)},
        };
        // The moment of the status change is stored in two columns: the date at midnight, and the
        // date with its time.
        for (const Pedido& p : pedidos)
            Inserta(QStringLiteral("COM_SolicMaterialC"),
                    {{QStringLiteral("SMSC_Consecutivo"), p.folio},
                     {QStringLiteral("SMSC_Tipo1SolMA"), p.tipo},
                     {QStringLiteral("SMSC_Situacion"), p.situacion},
                     {QStringLiteral("DYD_ClaveDire"), p.direccion},
                     {QStringLiteral("DYD_ClaveDepa"), 1},
                     {QStringLiteral("SDD_ClaveSubDire"), p.subdireccion},
                     {QStringLiteral("SMSC_FechaSituac"), QDateTime(p.fecha, QTime(0, 0))},
                     {QStringLiteral("SMSC_HoraSituac"), QDateTime(p.fecha, p.hora)},
                     {QStringLiteral("SMSC_FolioORC"), p.folioORC},
                     {QStringLiteral("SMSC_Concentrado"), p.concentrado},
                     {QStringLiteral("SMSC_Recibio"), p.recibio}});
    }
    // Gives the folios as a set, so the order of the rows plays no part here. A failed query
    // yields an empty set, but the EXPECT has already marked the test as failed, even where no
    // folios are expected.
    std::set<int> Folios(const FiltroCola& f)
    {
        const auto filas = ConsultaCola(con, f);
        EXPECT_TRUE(filas.has_value());
        std::set<int> r;
        if (filas)
            for (const FilaCola& fila : *filas) r.insert(fila.folio);
        return r;
    }
};

// Box numbers index the array directly, so they must lie between 0 and 5. The callers use 1 to 5
// and entry 0 stays false.
std::array<bool, 6> Cajas(std::initializer_list<int> marcadas)
{
    std::array<bool, 6> c{};
    for (int i : marcadas) c[size_t(i)] = true;
    return c;
}

// The hours are text as the user types them: "7" means 7:00, so folio 7 (6:59) falls outside and
// folio 8 (23:59) is still inside.
FiltroCola Base(ColaSolicitud cola)
{
    FiltroCola f;
    f.cola = cola;
    f.fechaInicial = kDia;
    f.fechaFinal = kDia;
    f.horaInicial = QStringLiteral("7");
    f.horaFinal = QStringLiteral("23:59");
    return f;
}

}  // namespace

// Each block keeps changing one filter and pushes copies of it, so a case also carries whatever
// the cases before it left set. Moving or removing a case can change what the following ones ask.
TEST_P(CondicionesColas, CadaCombinacionDeFiltrosListaSusSolicitudes)
{
    const auto todos = Cajas({1, 2, 3, 4, 5});
    struct Caso {
        const char* nombre;
        FiltroCola filtro;
        std::set<int> folios;
    };
    std::vector<Caso> casos;
    {
        FiltroCola f = Base(ColaSolicitud::Subdireccion);
        f.direccion = 3;
        f.subdireccion = 1;
        f.situaciones = Cajas({1});
        casos.push_back({"subdirección sin tipo, sólo en valoración", f, {1, 6}});
        f.tipos = todos;
        // With types marked, box 3 alone lists the stored statuses 1, 2, 3 and 4 and leaves out
        // folio 2, whose status is 5. Without types, the next case, the same box lists status 3
        // alone.
        f.situaciones = Cajas({3});
        casos.push_back({"subdirección con tipos y sólo rechazadas: todo menos 5", f, {1, 3, 4, 5, 6}});
        f.tipos = {};
        casos.push_back({"subdirección sin tipo y sólo rechazadas", f, {3}});
        f.tipos = todos;
        // Box 2 here means the stored status 5: folio 2 is listed, while folio 5, stored with 2,
        // is not.
        f.situaciones = Cajas({2});
        casos.push_back({"subdirección con tipos y sólo autorizadas por subdirección", f, {2}});
    }
    {
        FiltroCola f = Base(ColaSolicitud::Direccion);
        f.direccion = 3;
        f.tipos = todos;
        f.situaciones = Cajas({1, 5});
        f.horaInicial.clear();
        f.horaFinal.clear();
        // With box 5 visible, status 1 counts just for a request without sub-direction: folio 7
        // (-1) is listed, folios 1 and 6 are not. Once the box is hidden both come back, although
        // it is still marked.
        f.caja5Visible = true;
        casos.push_back({"dirección con caja 5 visible: sólo autorizadas por subdirección o sin ella", f, {2, 7}});
        f.caja5Visible = false;
        casos.push_back({"dirección con caja 5 oculta y marcada", f, {1, 2, 6, 7}});
        f.caja5Visible = true;
        f.subdireccion = 1;
        f.departamento = 1;
        casos.push_back({"dirección con subdirección y departamento", f, {2}});
    }
    {
        FiltroCola f = Base(ColaSolicitud::Compras);
        f.fechaInicial = QDate();
        f.fechaFinal = QDate();
        f.horaInicial.clear();
        f.horaFinal.clear();
        // With both boxes marked and nothing else set, the purchasing queue lists the whole table,
        // folio 10 from another day included.
        f.sinAceptar = f.aceptadas = true;
        casos.push_back({"compras sin tipo ni situación ni fechas, ambas casillas", f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
        f.aceptadas = false;
        f.tipos = todos;
        // Folios 2, 5, 8 and 9 have status 2 or 5 on that day. Folio 8 has an order and an
        // attendant and folio 9 is in a concentrate, so neither counts as unaccepted.
        f.situaciones = Cajas({2, 5});
        f.fechaInicial = f.fechaFinal = kDia;
        f.horaInicial = QStringLiteral("7");
        f.horaFinal = QStringLiteral("23:59");
        casos.push_back({"compras por omisión: sin aceptar", f, {2, 5}});
        f.sinAceptar = false;
        f.aceptadas = true;
        f.tipos = {};
        f.situaciones = {};
        casos.push_back({"compras aceptadas", f, {8}});
        f.sinAceptar = true;
        // Spaces around the typed name and its case do not matter: " o'b " finds "O'BRIEN PEREZ".
        f.persona = QStringLiteral(" o'b ");
        casos.push_back({"compras con una comilla en el nombre de quien atiende", f, {8}});
        f.persona = QStringLiteral("O'BRIEN PEREZ Y GARCIA");
        casos.push_back({"un nombre más largo que el guardado no lo encuentra", f, {}});
        f.persona.clear();
        f.direccion = 12;
        casos.push_back({"compras de una dirección", f, {9}});
        f.direccion = 0;
        f.horaInicial.clear();
        // The limits are inclusive and work one without the other: up to 7 lists folio 7 (6:59)
        // and folio 1 (7:00 exactly).
        f.horaFinal = QStringLiteral("7");
        casos.push_back({"hora final 7 y sin inicial", f, {1, 7}});
        f.horaInicial = QStringLiteral("23:59");
        f.horaFinal.clear();
        casos.push_back({"hora inicial 23:59 y sin final", f, {8}});
        f.horaInicial = QStringLiteral("7");
        f.horaFinal = QStringLiteral("23:59");
        casos.push_back({"de las 7 a las 23:59", f, {1, 2, 3, 4, 5, 6, 8, 9}});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Folios(c.filtro), c.folios);
    }
}

TEST_P(CondicionesColas, LasFilasSeOrdenanPorLaHoraDelCambioYSeMuestranComoLaCola)
{
    FiltroCola f = Base(ColaSolicitud::Direccion);
    f.direccion = 3;
    f.situaciones = Cajas({1, 2});
    f.horaInicial.clear();
    const auto filas = ConsultaCola(con, f);
    ASSERT_TRUE(filas);
    std::vector<int> orden;
    for (const FilaCola& fila : *filas) orden.push_back(fila.folio);
    // The times run 6:59, 7:00, 11:00, 12:00 and 23:59. The folios are not ascending, so an order
    // by folio would fail here.
    EXPECT_EQ(orden, (std::vector<int>{7, 1, 5, 6, 8}));
    const QStringList celdas = CeldasCola(filas->back(), ColaSolicitud::Direccion);
    // Folio 8 is the last row. Its type 2 reads "Urg." and its stored status 2 reads "Aut.S." in
    // the direction queue.
    EXPECT_EQ(celdas, (QStringList{QStringLiteral("000008"), QString(), QStringLiteral("10/mar/2026"), QStringLiteral("23:59"),
                                   QStringLiteral("Urg."), QStringLiteral("Aut.S."), QStringLiteral("0"), QStringLiteral("500"),
                                   QStringLiteral("O'BRIEN PEREZ"), QString(), QStringLiteral("-1")}));
    // The purchasing queue shows the stored status.
    EXPECT_EQ(CeldasCola(filas->back(), ColaSolicitud::Compras)[5], QStringLiteral("Autor."));
}

PROVEXA_INSTANCIA_MOTORES(CondicionesColas);

// An hour becomes hour * 100 + minute, so "7:5" is 705 and not 750. Empty text, text that is no
// number and values beyond 23:59 give no hour at all.
TEST(HoraMinuto, LeeLasHorasComoSeTeclean)
{
    const std::pair<const char*, std::optional<int>> casos[] = {
        {"7", 700}, {"23:59", 2359}, {"0705", 705}, {"7:5", 705}, {" 07:00 ", 700}, {"", std::nullopt},
        {"24:00", std::nullopt}, {"7:60", std::nullopt}, {"siete", std::nullopt}};
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(HoraMinuto(QString::fromLatin1(texto)), esperado) << texto;
}

// Builds the condition without running it. The name holds a quote and SQL words; they must turn up
// among the values, in upper case, and nowhere in the text of the statement.
TEST(CondicionesColas, LosValoresVanAparteDelTexto)
{
    FiltroCola f;
    f.cola = ColaSolicitud::Compras;
    f.tipos = Cajas({1, 2});
    f.sinAceptar = true;
    f.persona = QStringLiteral("O'Brien'); DROP TABLE x; --");
    const CondicionSQL c = CondicionCola(f, sql::Motor::SQLite);
    EXPECT_FALSE(c.texto.contains(QLatin1Char('\'') + QStringLiteral("O")));
    EXPECT_FALSE(c.texto.contains(QStringLiteral("DROP")));
    EXPECT_TRUE(c.valores.contains(QStringLiteral("O'BRIEN'); DROP TABLE X; --")));
}
