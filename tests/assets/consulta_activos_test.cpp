// The asset query over a small register: filters to rows (assigned, unassigned, both, deleted,
// group, location, account, texts with a quote and a "%"), each asset's amount counted once,
// the filter boxes' exclusions, the printed report read back from its PDF, and the CSV export
// read back field by field (commas, quotes and line breaks in the data, Windows-1252, a full
// disk that leaves no file).

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "assets/consulta_activos.h"
#include "base_activos.h"
#include "core/disco_lleno.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/conexion.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

using C = CasillaConsultaActivos;

// The shared register is built so that each asset separates some filters from others: 1 has two
// holders, 2 has one, 3 and 6 have none, and 4 and 5 are deleted, with 5 also in the store. Tests
// run the query through Filas and compare whole rows with the constants below, so changing this
// data affects nearly every expected list.
class ConsultaDeActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        // A failed or skipped base SetUp does not stop this one by itself, and the inserts below
        // need a working connection.
        if (HasFatalFailure() || IsSkipped()) return;
        // The live amounts are 1500.50, 200.25, 99.99 and 1.00. Asset 6, "SILLA 100 PIEL", exists
        // to catch a "%" taken as a wildcard. Receipt 0 on the unassigned assets must come out as
        // an empty text, not as "0".
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (1, 'MOBILIARIO'), (2, 'EQUIPO');"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, 'SILLAS'), (1, 2, 'MESAS');"
            "INSERT INTO INV_Ubicaciones (UBI_Clave, UBI_Descripcion) VALUES (1, 'PALACIO MUNICIPAL');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
            "(3, 0, 'DIRECCION DE OBRAS'), (3, 12, 'PAVIMENTOS'), (5, 0, 'OBRAS PUBLICAS'), (5, 7, 'PARQUES');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (10, 'PEREZ, JUAN'), (11, 'NUÑEZ ANA');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (10, 3, '000012'), "
            "(11, 5, '000007');"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Fecha, ACT_Marca, ACT_Modelo, "
            "ACT_Serie, ACT_NResguardo, ACT_Importe, ACT_Cuenta, ACT_Ubicacion, LIN_Clave, SLI_Clave, CLS_Clave, "
            "ACT_Eliminado, ACT_Aseguradora, ACT_Observacion, ACT_Conjunto, ACT_Cantidad) VALUES "
            "(1, 'INV-1', 'ESCRITORIO', '2025-03-10 00:00:00', 'ACME \"PRO\"', 'E-1', 'S1', 4, 1500.50, '005-01', 1, "
            "1, 1, 1, 0, 'GNP, SEGUROS', 'USO, DIARIO', 1, 2),"
            "(2, 'INV-2', 'SILLA D''ORO 100%', '2025-04-01 00:00:00', 'OFFI', 'S-2', 'S2', 5, 200.25, '006', NULL, "
            "2, NULL, 1, 0, NULL, NULL, 0, 0),"
            "(3, NULL, 'ARCHIVERO', '2025-05-01 00:00:00', NULL, NULL, "
            "NULL, 0, 99.99, '005-02', 1, 1, 2, 1, 0, NULL, NULL, 0, 0),"
            "(4, 'INV-4', 'MESA', '2026-01-10 00:00:00', 'PINO', NULL, NULL, 0, 10, '007', NULL, 1, 2, 2, 1, NULL, "
            "NULL, 0, 0),"
            "(5, 'INV-5', 'TELEFONO', '2026-06-01 00:00:00', NULL, NULL, NULL, 0, 20, '008', NULL, 2, NULL, 1, 1, "
            "NULL, NULL, 0, 0),"
            "(6, 'INV-6', 'SILLA 100 PIEL', '2025-06-01 00:00:00', NULL, NULL, NULL, 0, 1, '009', NULL, 2, NULL, 1, "
            "0, NULL, NULL, 0, 0);"
            "INSERT INTO INV_Bodega (ACT_Clave, BOD_Motivo) VALUES (5, 'RESGUARDO');"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 10), (1, 11), (2, 10)"));
        // A comma and a line break inside a description.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Descripcion = ? WHERE ACT_Clave = 3"),
                                     {QStringLiteral("ARCHIVERO, METAL\r\nGRIS")}),
                  1);
        // Code that takes the session from the global and not from an argument must see this same
        // register.
        gConexion = con;
    }

    // The rows as "key|employee|holder|direction|department|receipt|amount".
    QStringList Filas(const FiltrosConsultaActivos& f, Moneda* total = nullptr)
    {
        const ResultadoConsultaActivos r = ConsultaActivos(*con, f);
        // The recorded dialog texts are printed on failure, since an error of the query is
        // reported there and not in the result.
        EXPECT_TRUE(r.ok) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        if (total) *total = r.total;
        QStringList l;
        // Keys go in one by one, but the texts are passed in a single arg call, which replaces all
        // markers at once, so a "%" followed by a digit in a name could not be mistaken for a
        // marker.
        for (const FilaConsultaActivo& x : r.filas)
            l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(x.clave)
                     .arg(x.empleado)
                     .arg(x.responsable, x.direccion, x.departamento, x.resguardo, x.importe.Texto());
        return l;
    }
};

// This asset takes two rows, one per holder. The amount stands on the first and 0.0000 on the
// second, so adding up the rows counts the asset once.
const QString kEscritorio10 = QStringLiteral("1|10|PEREZ, JUAN|DIRECCION DE OBRAS|PAVIMENTOS|4|1500.5000");
const QString kEscritorio11 = QStringLiteral("1|11|NUÑEZ ANA|OBRAS PUBLICAS|PARQUES|4|0.0000");
const QString kSilla10 = QStringLiteral("2|10|PEREZ, JUAN|DIRECCION DE OBRAS|PAVIMENTOS|5|200.2500");
// An asset without a holder shows employee key 0 and fixed texts in place of names, and its
// receipt is empty because 0 is stored.
const QString kArchivero = QStringLiteral("3|0|SIN RESPONSABLE|SIN DIRECCION|SIN DEPARTAMENTO||99.9900");
const QString kSillaPiel = QStringLiteral("6|0|SIN RESPONSABLE|SIN DIRECCION|SIN DEPARTAMENTO||1.0000");

TEST_P(ConsultaDeActivos, FiltrosAFilas)
{
    struct Caso {
        const char* nombre;
        FiltrosConsultaActivos f;
        QStringList filas;
    };
    FiltrosConsultaActivos sinAsignar, asignados, eliminados, eliminadosTodos, grupo, subgrupo, ubicacionCero, cuenta,
        comilla, porciento, direccion, departamento, usuario, serie, fecha;
    sinAsignar.sinAsignar = true;
    asignados.asignados = true;
    // Asset 4 is dated 10 January 2026 and asset 5 is dated 1 June 2026. The limit of 1 March
    // lists only the first, and the limit of 1 June lists both, so the day itself is included.
    eliminados.eliminadosA = QDate(2026, 3, 1);
    eliminadosTodos.eliminadosA = QDate(2026, 6, 1);
    grupo.grupo = 1;
    subgrupo.grupo = 1;
    subgrupo.subgrupo = 2;
    // Location 0 selects nothing in particular: all five live rows come back, including those
    // whose location is Null.
    ubicacionCero.ubicacion = 0;
    // A part of the account is enough: "005" finds 005-01 and 005-02, the accounts of assets 1 and
    // 3.
    cuenta.cuenta = QStringLiteral("005");
    comilla.descripcion = QStringLiteral("D'ORO");
    // Read as a wildcard, the "%" would also let in "SILLA 100 PIEL"; only the description that
    // really contains "100%" may match.
    porciento.descripcion = QStringLiteral("100%");
    direccion.direccion = 3;
    departamento.direccion = 5;
    // Department numbers are taken together with their direction, so this is department 7 of
    // direction 5, that of employee 11. His row is then the first one listed for asset 1 and
    // carries 1500.5000, not the 0.0000 it has in the full list.
    departamento.departamento = 7;
    usuario.usuario = 11;
    serie.serie = QStringLiteral("S");
    // Both ends count: asset 2 is dated on the first day and asset 3 on the last, while 10 March
    // and 1 June fall outside.
    fecha.fecha = std::pair{QDate(2025, 4, 1), QDate(2025, 5, 1)};
    // Each case copies its filter, so the list has to be built after all the fields above are set.
    const std::vector<Caso> casos = {
        {"ninguno", {}, {kEscritorio10, kEscritorio11, kSilla10, kArchivero, kSillaPiel}},
        {"Sin Asignar", sinAsignar, {kArchivero, kSillaPiel}},
        {"Asignados", asignados, {kEscritorio10, kEscritorio11, kSilla10}},
        {"Eliminados a: antes del almacenado", eliminados,
         {QStringLiteral("4|0|SIN RESPONSABLE|SIN DIRECCION|SIN DEPARTAMENTO||10.0000")}},
        {"Eliminados a: el día del almacenado", eliminadosTodos,
         {QStringLiteral("4|0|SIN RESPONSABLE|SIN DIRECCION|SIN DEPARTAMENTO||10.0000"),
          QStringLiteral("5|0|SIN RESPONSABLE|SIN DIRECCION|SIN DEPARTAMENTO||20.0000")}},
        {"grupo", grupo, {kEscritorio10, kEscritorio11, kArchivero}},
        {"grupo y subgrupo", subgrupo, {kArchivero}},
        {"ubicación 0", ubicacionCero, {kEscritorio10, kEscritorio11, kSilla10, kArchivero, kSillaPiel}},
        {"cuenta 005", cuenta, {kEscritorio10, kEscritorio11, kArchivero}},
        {"comilla", comilla, {kSilla10}},
        {"por ciento literal", porciento, {kSilla10}},
        {"dirección", direccion, {kEscritorio10, kSilla10}},
        {"departamento", departamento, {QStringLiteral("1|11|NUÑEZ ANA|OBRAS PUBLICAS|PARQUES|4|1500.5000")}},
        {"usuario", usuario, {QStringLiteral("1|11|NUÑEZ ANA|OBRAS PUBLICAS|PARQUES|4|1500.5000")}},
        {"serie", serie, {kEscritorio10, kEscritorio11, kSilla10}},
        {"fecha de alta", fecha, {kSilla10, kArchivero}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Filas(c.f), c.filas) << c.nombre;

    Moneda total;
    Filas({}, &total);
    // 1500.50 + 200.25 + 99.99 + 1.00 is 1801.74. Counting asset 1 on both its rows would give
    // 3302.24.
    EXPECT_EQ(total.Texto(), QStringLiteral("1801.7400"));
    // The value is 1,234,567,890,123.4567, which the format rounds to two decimals, giving .46 and
    // not .45.
    EXPECT_EQ(FormatoImporteConsultaActivos(Moneda::DeDiezmilesimos(12345678901234567)),
              QStringLiteral("1,234,567,890,123.46"));
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

// The grid's texts are those every other read of the same columns gives: blanks trimmed, a
// text outside ASCII whole, a text shaped like a stored date read as one, Null as empty.
TEST_P(ConsultaDeActivos, LosTextosSonLosDeLaLecturaGeneral)
{
    // The four columns cover a padded text with letters outside ASCII, a text that looks like a
    // stored date, one made of blanks only, and Null.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Marca = ?, ACT_Modelo = ?, ACT_Serie = ?, "
                                                "ACT_Inventario = NULL WHERE ACT_Clave = 3"),
                                 {QStringLiteral("  ÁGUILA Ñ  "), QStringLiteral("2024-01-01 00:00:00"), QStringLiteral("   ")}),
              1);
    FiltrosConsultaActivos f;
    // Unassigned rows start with asset 3, the one just changed, so the first row is the one to
    // inspect.
    f.sinAsignar = true;
    const ResultadoConsultaActivos r = ConsultaActivos(*con, f);
    ASSERT_TRUE(r.ok);
    ASSERT_FALSE(r.filas.empty());
    const FilaConsultaActivo& x = r.filas.front();
    ASSERT_EQ(x.clave, 3);
    // A plain read of the same columns gives the reference values, so the query's own way of
    // reading is compared with the conversion functions used elsewhere.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT ACT_Inventario, ACT_Marca, ACT_Modelo, ACT_Serie, ACT_Fecha "
                                                "FROM INV_Activo WHERE ACT_Clave = 3"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(x.inventario, NuloATexto(rs->Campo(0)));
    EXPECT_EQ(x.marca, NuloATexto(rs->Campo(1)));
    EXPECT_EQ(x.modelo, NuloATexto(rs->Campo(2)));
    EXPECT_EQ(x.serie, NuloATexto(rs->Campo(3)));
    EXPECT_EQ(x.fecha, NuloAFecha(rs->Campo(4)));
    // Literal values follow the comparisons, since two reads that went wrong in the same way would
    // still agree with each other.
    EXPECT_EQ(x.marca, QStringLiteral("ÁGUILA Ñ"));
    EXPECT_TRUE(x.inventario.isEmpty());
    EXPECT_TRUE(x.serie.isEmpty());
    EXPECT_EQ(x.fecha, QDate(2025, 5, 1));
}

// Amounts, dates and keys are those every other read of the same columns gives: cents, a
// negative amount, Null, fifteen digits and the column's largest amount (which a read through a
// binary number rounds; the query must round it alike, never differently from the register).
TEST_P(ConsultaDeActivos, ImportesYFechasComoLosDeLaLecturaGeneral)
{
    struct Caso {
        int clave;
        QVariant importe;
    };
    // Amounts are passed as text, so no binary number rounds them on the way to the column. Asset
    // 3 gets Null, which must read like the general conversion of Null.
    const std::vector<Caso> casos = {
        {1, QStringLiteral("99999999999999.9999")}, {2, QStringLiteral("-200.0001")}, {3, QVariant()},
        {6, QStringLiteral("12345678901.2345")},
    };
    for (const Caso& c : casos)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Importe = ?, ACT_Fecha = NULL "
                                                    "WHERE ACT_Clave = ?"),
                                     {c.importe, c.clave}),
                  1)
            << c.clave;
    const ResultadoConsultaActivos r = ConsultaActivos(*con, {});
    ASSERT_TRUE(r.ok);
    Moneda total;
    for (const FilaConsultaActivo& x : r.filas) {
        // The second row of an asset carries a zero by rule, so comparing it with the stored
        // amount would fail.
        if (x.repetido) continue;
        const auto rs = con->Ejecuta(
            QStringLiteral("SELECT ACT_Importe, ACT_Fecha, ACT_NResguardo FROM INV_Activo WHERE ACT_Clave = ?"), {x.clave});
        ASSERT_TRUE(rs && !rs->EOF_());
        EXPECT_EQ(x.importe, QuitaComasMoneda(rs->Campo(0))) << x.clave;
        EXPECT_EQ(x.fecha, NuloAFecha(rs->Campo(1))) << x.clave;
        // Only a receipt above 0 is shown as a number; 0 and Null both become an empty text.
        EXPECT_EQ(x.resguardo, NuloALargo(rs->Campo(2)) > 0 ? QString::number(NuloALargo(rs->Campo(2))) : QString())
            << x.clave;
        total = *Moneda::Suma(total, x.importe);
    }
    EXPECT_EQ(r.total, total);
    EXPECT_FALSE(r.filas.front().fecha.isValid());
    // Index 2 is asset 2, because the two holders of asset 1 take the rows 0 and 1.
    EXPECT_EQ(r.filas[2].importe.Texto(), QStringLiteral("-200.0001"));
}

// An unassigned asset without a description is left out of the unassigned rows, with or
// without a description filter; an assigned one without a description still lists.
TEST_P(ConsultaDeActivos, SinDescripcionNoEntraSinAsignar)
{
    // Asset 2 is assigned and asset 6 is not, so the same missing description is tried on both
    // sides of the query.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Descripcion = NULL WHERE ACT_Clave IN (2, 6)")),
              2);
    FiltrosConsultaActivos conTexto;
    // An empty text that has been set is still a filter, unlike one left unset. The second
    // expectation below loses asset 2 as well, since a Null description does not match even an
    // empty text.
    conTexto.descripcion = QString();
    const QStringList esperadas{kEscritorio10, kEscritorio11,
                                QStringLiteral("2|10|PEREZ, JUAN|DIRECCION DE OBRAS|PAVIMENTOS|5|200.2500"), kArchivero};
    EXPECT_EQ(Filas({}), esperadas);
    EXPECT_EQ(Filas(conTexto), QStringList({kEscritorio10, kEscritorio11, kArchivero}));
}

// Assigned and unassigned assets come in one order by key, the holders of an asset by their
// key whatever order they were assigned in, the asset's amount on its first row.
TEST_P(ConsultaDeActivos, AsignadosYSinAsignarEnUnOrden)
{
    // The holders of asset 7 are stored as 11 and then 10, so rows in insertion order would come
    // out reversed.
    Ejecuta(QStringLiteral(
        "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Fecha, ACT_Marca, ACT_Modelo, "
        "ACT_Serie, ACT_NResguardo, ACT_Importe, ACT_Cuenta, ACT_Ubicacion, LIN_Clave, SLI_Clave, CLS_Clave, "
        "ACT_Eliminado, ACT_Aseguradora, ACT_Observacion, ACT_Conjunto, ACT_Cantidad) VALUES "
        "(7, 'INV-7', 'LAMPARA', '2025-07-01 00:00:00', NULL, NULL, NULL, 6, 30.05, '010', NULL, 2, NULL, 1, 0, "
        "NULL, NULL, 0, 0);"
        "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (7, 11);"
        "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (7, 10)"));
    const QString lampara10 = QStringLiteral("7|10|PEREZ, JUAN|DIRECCION DE OBRAS|PAVIMENTOS|6|30.0500");
    const QString lampara11 = QStringLiteral("7|11|NUÑEZ ANA|OBRAS PUBLICAS|PARQUES|6|0.0000");
    FiltrosConsultaActivos grupo;
    grupo.grupo = 2;
    struct Caso {
        const char* nombre;
        FiltrosConsultaActivos f;
        QStringList filas;
    };
    // Unassigned assets 3 and 6 must stand between assigned 2 and 7. Listing all assigned rows
    // first and the unassigned ones after them would fail here.
    const std::vector<Caso> casos = {
        {"ninguno", {}, {kEscritorio10, kEscritorio11, kSilla10, kArchivero, kSillaPiel, lampara10, lampara11}},
        {"grupo", grupo, {kSilla10, kSillaPiel, lampara10, lampara11}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Filas(c.f), c.filas) << c.nombre;
}

// Over a register of a few hundred assets whose keys were stored out of order (negative ones too),
// each with none or several holders assigned in falling key order and some without a holder, the
// rows come exactly in the order the ordered statement gives, with each asset's amount on its
// first row and the total of every asset once.
TEST_P(ConsultaDeActivos, OrdenDeLaSentenciaEnUnRegistroDesordenado)
{
    // Odd keys go to department 7 of direction 5 and even ones to department 12 of direction 3,
    // both already named in the fixture.
    for (int e = 20; e < 30; ++e) {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (?, ?)"),
                                     {e, QStringLiteral("EMPLEADO %1").arg(e)}),
                  1);
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, "
                                                    "DYD_ClaveDepa) VALUES (?, ?, ?)"),
                                     {e, e % 2 ? 5 : 3, e % 2 ? QStringLiteral("000007") : QStringLiteral("000012")}),
                  1);
    }
    ASSERT_TRUE(con->BeginTrans());
    // Since 7919 shares no factor with 1000, the remainders do not repeat within 300 steps. The
    // first keys are -2000, 3919, 3838 and -1243, so insertion order says nothing about key order.
    for (int i = 0; i < 300; ++i) {
        // Distinct keys in a scattered order: negative ones, and positive ones far above the rest.
        const int clave = (i * 7919) % 1000 + (i % 3 == 0 ? -2000 : 3000);
        // Every eleventh amount starts with a minus sign and the cents are i % 100 in two digits:
        // i = 11 gives -11143.11 and i = 1 gives 1013.01.
        const QString importe = QStringLiteral("%1%2.%3")
                                    .arg(i % 11 == 0 ? QStringLiteral("-") : QString())
                                    .arg(i * 1013 % 100000)
                                    .arg(i % 100, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Importe, "
                                     "ACT_Cuenta, LIN_Clave, CLS_Clave, ACT_Eliminado, ACT_NResguardo) "
                                     "VALUES (?, ?, ?, ?, '005', ?, 1, 0, 0)"),
                      {clave, QStringLiteral("INV-%1").arg(clave), QStringLiteral("BIEN %1").arg(i), importe, 1 + i % 2}),
                  1)
            << clave;
        // An asset gets i % 4 holders, from none to three. For i = 3 they are 29, 26 and 23, in
        // that order. Steps of 3 keep the holders of one asset distinct, because 0, 3 and 6 differ
        // modulo 10.
        for (int k = i % 4; k-- > 0;)
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (?, ?)"),
                                         {clave, 20 + (i + 3 * k) % 10}),
                      1);
    }
    ASSERT_TRUE(con->CommitTrans());

    FiltrosConsultaActivos grupo;
    grupo.grupo = 2;
    FiltrosConsultaActivos asignados;
    asignados.asignados = true;
    FiltrosConsultaActivos sinAsignar;
    sinAsignar.sinAsignar = true;
    const std::pair<const char*, FiltrosConsultaActivos> casos[] = {
        {"ninguno", {}}, {"grupo", grupo}, {"asignados", asignados}, {"sin asignar", sinAsignar}};
    for (const auto& [nombre, f] : casos) {
        // The same filter is turned into its ordered statement and run directly. Its rows are the
        // reference for both the order and the content of ConsultaActivos.
        const CondicionSQL s = SentenciaConsultaActivos(f);
        const auto rs = con->Ejecuta(s.texto, s.valores);
        ASSERT_TRUE(rs) << nombre;
        QStringList esperadas;
        Moneda total;
        // Remembers the assets already met, so the reference also puts the amount on the first row
        // of an asset and zero on the rest. It works by key, whichever holder comes first.
        QSet<int32_t> contados;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const int32_t clave = NuloALargo(rs->Campo(QStringLiteral("ACT_Clave")));
            const Moneda importe = contados.contains(clave) ? Moneda() : QuitaComasMoneda(rs->Campo(QStringLiteral("ACT_Importe")));
            contados.insert(clave);
            total = *Moneda::Suma(total, importe);
            esperadas << QStringLiteral("%1|%2|%3")
                             .arg(clave)
                             .arg(NuloALargo(rs->Campo(QStringLiteral("CAT_Clave"))))
                             .arg(importe.Texto());
        }
        const ResultadoConsultaActivos r = ConsultaActivos(*con, f);
        ASSERT_TRUE(r.ok) << nombre;
        QStringList filas;
        for (const FilaConsultaActivo& x : r.filas)
            filas << QStringLiteral("%1|%2|%3").arg(x.clave).arg(x.empleado).arg(x.importe.Texto());
        EXPECT_EQ(filas, esperadas) << nombre;
        EXPECT_EQ(r.total, total) << nombre;
        // Two empty lists would be equal, so this makes sure each filter really selected
        // something.
        EXPECT_FALSE(esperadas.isEmpty()) << nombre;
    }
}

// A department key that is no number fails the server's read part-way (SQLite reads it as 0):
// the query reports the failure and hands no rows, the session is left
// with no transaction, and once the key is mended the next read is whole.
TEST_P(ConsultaDeActivos, LecturaFallidaSinFilasAMedias)
{
    const bool servidor = con->motor() == sql::Motor::PostgreSQL;
    // Asset 6 had no holder, and assigning it to the employee with department "X7" brings the
    // unreadable key into a query without filters.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (12, 'LOPEZ, EVA');"
                           "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (12, 5, 'X7');"
                           "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (6, 12)"));
    const ResultadoConsultaActivos r = ConsultaActivos(*con, {});
    // Checked before the two engines part ways, since neither a failed nor a finished read may
    // leave a transaction open.
    EXPECT_FALSE(con->EnTransaccion());
    if (servidor) {
        EXPECT_FALSE(r.ok);
        // Rows read before the failure must not reach the caller, who could take them for the
        // whole register.
        EXPECT_TRUE(r.filas.empty());
        EXPECT_FALSE(dialogos.Textos().isEmpty());
    } else {
        EXPECT_TRUE(r.ok);
    }
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_PersonalDpto SET DYD_ClaveDepa = '000007' WHERE CAT_Clave = 12")),
              1);
    // Asset 6 now has a holder, so it shows his names and no SIN texts, but its receipt stays
    // empty because the stored number is still 0.
    EXPECT_EQ(Filas({}), QStringList({kEscritorio10, kEscritorio11, kSilla10, kArchivero,
                                      QStringLiteral("6|12|LOPEZ, EVA|OBRAS PUBLICAS|PARQUES||1.0000")}));
}

// The read leaves the connection as it found it: no transaction open, and on the server none
// of the settings it read with.
TEST_P(ConsultaDeActivos, LaLecturaNoDejaAjustes)
{
    const bool servidor = con->motor() == sql::Motor::PostgreSQL;
    // SHOW takes the setting's name as part of the statement and not as a bound value, so the name
    // is put in with arg. It is called only on PostgreSQL.
    auto ajustes = [&] {
        QStringList l;
        for (const char* a : {"work_mem", "max_parallel_workers_per_gather"}) {
            const auto rs = con->Ejecuta(QStringLiteral("SHOW %1").arg(QLatin1String(a)));
            l << (rs && !rs->EOF_() ? NuloATexto(rs->Campo(0)) : QStringLiteral("?"));
        }
        return l;
    };
    // Read over the same connection the query uses, because these settings belong to a session and
    // another one would not show a change left behind.
    const QStringList antes = servidor ? ajustes() : QStringList();
    EXPECT_EQ(Filas({}), QStringList({kEscritorio10, kEscritorio11, kSilla10, kArchivero, kSillaPiel}));
    EXPECT_FALSE(con->EnTransaccion());
    if (servidor) {
        EXPECT_EQ(ajustes(), antes);
    }
}

TEST_P(ConsultaDeActivos, Casillas)
{
    CasillasConsultaActivos k;
    // Subgroup and department depend on group and direction: their boxes stay disabled until the
    // box they depend on is checked.
    EXPECT_FALSE(k.CasillaHabilitada(C::Subgrupo));
    EXPECT_FALSE(k.CasillaHabilitada(C::Departamento));

    k.Cambia(C::Grupo, true);
    k.Cambia(C::Subgrupo, true);
    EXPECT_TRUE(k.CampoHabilitado(C::Subgrupo));
    // Unchecking the group takes the subgroup with it, and the returned effects name both fields
    // to be cleared, the group first.
    auto e = k.Cambia(C::Grupo, false);
    EXPECT_FALSE(k.Marcada(C::Subgrupo));
    EXPECT_FALSE(k.CasillaHabilitada(C::Subgrupo));
    EXPECT_FALSE(k.CampoHabilitado(C::Subgrupo));
    EXPECT_EQ(e.limpiar, (std::vector<C>{C::Grupo, C::Subgrupo}));

    k.Cambia(C::Direccion, true);
    EXPECT_TRUE(k.CasillaHabilitada(C::Departamento));
    k.Cambia(C::Departamento, true);
    k.Cambia(C::Usuario, true);
    // Unassigned assets have no holder, so this box unchecks and disables the filters by employee,
    // direction and department.
    k.Cambia(C::SinAsignar, true);
    for (C c : {C::Usuario, C::Direccion, C::Departamento}) {
        EXPECT_FALSE(k.Marcada(c));
        EXPECT_FALSE(k.CasillaHabilitada(c));
    }
    // Assigned and unassigned exclude each other: checking one drops the other and makes the
    // holder filters available again.
    k.Cambia(C::Asignados, true);
    EXPECT_FALSE(k.Marcada(C::SinAsignar));
    EXPECT_TRUE(k.CasillaHabilitada(C::Usuario));

    k.Cambia(C::Serie, true);
    // Checking the brand unchecks the series but leaves its field enabled. The field is disabled
    // and cleared only when the brand is unchecked, and the effects then name the series alone.
    k.Cambia(C::Marca, true);
    EXPECT_FALSE(k.Marcada(C::Serie));
    EXPECT_TRUE(k.Marcada(C::Marca));
    EXPECT_TRUE(k.CampoHabilitado(C::Serie));
    e = k.Cambia(C::Marca, false);
    EXPECT_FALSE(k.CampoHabilitado(C::Serie));
    EXPECT_EQ(e.limpiar, std::vector<C>{C::Serie});

    k.Cambia(C::Descripcion, true);
    k.Cambia(C::Clasificacion, true);
    // Three boxes are checked beforehand to show that the deleted-assets box drops them. It also
    // disables the direction, enables its own date field and asks for today's date through
    // fechaHoy.
    e = k.Cambia(C::Eliminados, true);
    EXPECT_TRUE(e.fechaHoy);
    for (C c : {C::Asignados, C::Descripcion, C::Clasificacion}) EXPECT_FALSE(k.Marcada(c));
    EXPECT_FALSE(k.CasillaHabilitada(C::Direccion));
    EXPECT_TRUE(k.CampoHabilitado(C::Eliminados));
}

// The printed report, read back from its PDF.
class ReporteConsultaActivos : public ConsultaDeActivos {
protected:
    void SetUp() override
    {
        ConsultaDeActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The heading name is fixed and the logo path emptied, so the printed page does not depend
        // on parameters set elsewhere or on an image file.
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        Parametros().EMP_Logotipo.clear();
        pdf = dir.filePath(QStringLiteral("reporte.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    }
    void TearDown() override
    {
        // The printer is global, so the PDF destination is taken off before the temporary folder
        // goes; otherwise a later test would print into a path that no longer exists.
        gImpresora.EstableceDestino({});
        ConsultaDeActivos::TearDown();
    }
    QString Texto()
    {
        QProcess p;
        // The -layout option keeps columns side by side on their lines, which the search for the
        // total line relies on, and "-" sends the text to standard output. If the tool cannot
        // start the text is empty, and the searches for expected words fail.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QTemporaryDir dir;
    QString pdf;
};

TEST_P(ReporteConsultaActivos, AmbosFormatos)
{
    const QDate hoy(2026, 12, 16);
    const ResultadoConsultaActivos r = ConsultaActivos(*con, {});
    // Only two of the texts are filled in, and the heading must join them with a single blank and
    // leave no trace of the empty ones.
    InstantaneaConsultaActivos s{QStringLiteral("DIRECCION DE OBRAS"), {}, QStringLiteral("MOBILIARIO"), {}, {}, {}, {}};
    ASSERT_TRUE(ImprimeConsultaActivos(r.filas, s, false, hoy));
    // (pdftotext reads a run of blanks inside a centred line as one.)
    QString t = Texto();
    for (const char* esperado : {"REPORTE DE ACTIVOS al 16/Dic/2026", "CONSULTA: DIRECCION DE OBRAS MOBILIARIO",
                                 "CLASIFICACION: TODAS", "Deptartamento", "TOTAL DE REGISTROS: 5", "1,801.74",
                                 "PALACIO MUNICIPAL"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // The direction's word dropped in the blocks, a name without it printed whole.
    EXPECT_EQ(t.count(QStringLiteral("DIRECCION DE OBRAS")), 1) << t.toStdString();
    // One comes from the heading, which keeps the full name, and two from the rows of employee 10,
    // who holds assets 1 and 2. The name "OBRAS PUBLICAS" does not contain the searched text.
    EXPECT_EQ(t.count(QStringLiteral(" DE OBRAS")), 3) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("OBRAS PUBLICAS"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QString(130, QLatin1Char('-')))) << t.toStdString();

    FiltrosConsultaActivos f;
    // The date lies after both deleted assets, so the report must show two records and 10 + 20 =
    // 30.00.
    f.eliminadosA = QDate(2026, 12, 31);
    s.clasificacion = QStringLiteral("ACTIVO");
    ASSERT_TRUE(ImprimeConsultaActivos(ConsultaActivos(*con, f).filas, s, true, hoy));
    t = Texto();
    for (const char* esperado : {"CLASIFICACION: ACTIVO", "Eliminado", "10/01/2026", "TELEFONO", "TOTAL DE REGISTROS: 2",
                                 "30.00", "No. Emp"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    ASSERT_FALSE(gImpresora.UltimoDocumento().paginas.empty());
    // The layout for deleted assets is landscape, which is visible only in the kept document, not
    // in the extracted text.
    EXPECT_EQ(gImpresora.UltimoDocumento().diseno.orientation(), QPageLayout::Landscape);

    // An empty list still prints a complete report with a count of 0, and an empty classification
    // is printed as TODAS.
    ASSERT_TRUE(ImprimeConsultaActivos({}, {}, false, hoy));
    t = Texto();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DE REGISTROS: 0"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CLASIFICACION: TODAS"))) << t.toStdString();
}

// Amounts the register accepts whose sum the money type cannot hold: every row is still listed,
// but the total is marked as exceeded instead of silently leaving an amount out, and the report
// prints no figure for it. The asset held by two employees counts once: one asset short of the
// limit the total is exact, though counting that asset on both its rows would exceed it.
TEST_P(ReporteConsultaActivos, TotalQueExcedeElTipo)
{
    // Whole amounts read alike on both engines: nine of them fit the money type, ten do not.
    const QString grande = QStringLiteral("99999999999999");
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Importe = ? WHERE ACT_Clave = 1"), {grande}),
              1);
    // The added assets have a description and no holder, so each one gives exactly one row and one
    // amount.
    const auto agrega = [&](int clave) {
        ASSERT_EQ(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Importe, "
                                     "ACT_Cuenta, LIN_Clave, CLS_Clave, ACT_Eliminado, ACT_NResguardo) "
                                     "VALUES (?, ?, 'BIEN DE ALTO VALOR', ?, '005', 1, 1, 0, 0)"),
                      {clave, QStringLiteral("INV-%1").arg(clave), grande}),
                  1)
            << clave;
    };
    // The figure printed after "Total" on the report's total line.
    const auto totalImpreso = [](const QString& t) {
        // The match is case-sensitive, so the line "TOTAL DE REGISTROS" is not taken for the total
        // line.
        static const QRegularExpression linea(QStringLiteral("^\\s*Total(.*)$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = linea.match(t);
        // A missing total line gives a marker text, so it cannot pass for a line that is present
        // without a figure.
        return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("(sin línea de total)");
    };
    const QDate hoy(2026, 12, 16);
    // Keys 20 to 27 add eight large amounts, nine with asset 1. That asset has two rows, so
    // counting it on each would make ten and exceed the type.
    for (int clave = 20; clave < 28; ++clave) agrega(clave);
    ResultadoConsultaActivos r = ConsultaActivos(*con, {});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.totalExcedido);
    // Nine times the amount, and the 200.25, 99.99 and 1.00 of the other assets.
    EXPECT_EQ(r.total.Texto(), QStringLiteral("900000000000292.2400"));
    ASSERT_TRUE(ImprimeConsultaActivos(r.filas, {}, false, hoy));
    EXPECT_FALSE(totalImpreso(Texto()).isEmpty()) << Texto().toStdString();

    // The tenth large amount: ten times 99,999,999,999,999 no longer fits the money type.
    agrega(28);
    r = ConsultaActivos(*con, {});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.totalExcedido);
    // The total is zero when the flag is set, so a caller has to look at totalExcedido before
    // using the figure.
    EXPECT_EQ(r.total, Moneda());
    // Two rows for asset 1, one each for 2, 3 and 6, and nine for the added assets make 14.
    EXPECT_EQ(r.filas.size(), 14u);
    int grandes = 0;
    // Ten rows carry the large amount: the first row of asset 1 and the nine added assets. The
    // second row of asset 1 has zero.
    for (const FilaConsultaActivo& x : r.filas) grandes += x.importe == Moneda::DeDiezmilesimos(999999999999990000) ? 1 : 0;
    EXPECT_EQ(grandes, 10);
    // The report receives only the rows and not the flag, so it has to find out by itself that
    // their sum does not fit.
    ASSERT_TRUE(ImprimeConsultaActivos(r.filas, {}, false, hoy));
    const QString t = Texto();
    EXPECT_EQ(totalImpreso(t), QString()) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DE REGISTROS: 14"))) << t.toStdString();
    // The deleted assets' layout alike.
    ASSERT_TRUE(ImprimeConsultaActivos(r.filas, {}, true, hoy));
    EXPECT_EQ(totalImpreso(Texto()), QString());
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

// The fields of one CSV line, quoted fields unquoted.
QStringList CamposCsvActivos(const QString& linea)
{
    QStringList campos;
    QString campo;
    bool comillas = false;
    for (int i = 0; i < linea.size(); ++i) {
        const QChar c = linea[i];
        if (comillas) {
            // Inside quotes, a doubled quote stands for one character and the second is skipped. A
            // field written as "ACME ""PRO""" comes back as ACME "PRO", and only a single quote
            // closes the field.
            if (c == QLatin1Char('"') && i + 1 < linea.size() && linea[i + 1] == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                comillas = false;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            comillas = true;
        } else if (c == QLatin1Char(',')) {
            // Reached only outside quotes, so the comma in "PEREZ, JUAN" does not split the name.
            campos << campo;
            campo.clear();
        } else {
            campo += c;
        }
    }
    // The last field has no comma after it and is added here, so a line with 31 separating commas
    // gives 32 fields.
    campos << campo;
    return campos;
}

TEST_P(ConsultaDeActivos, ExportacionCsv)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("activos.csv"));
    const QDate hoy(2026, 12, 16);
    // A line break inside a holder's name travels quoted.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Personal SET CAT_Nombre = ? WHERE CAT_Clave = 10"),
                                 {QStringLiteral("PEREZ, JUAN\nJR")}),
              1);
    // Keeps the last count reported by the progress callback, which must end at the five exported
    // rows.
    int avance = 0;
    ASSERT_EQ(ExportaConsultaActivos(*con, {}, archivo, QStringLiteral("MUNICIPIO DE PRUEBA"), hoy, nullptr,
                                     [&](int n) { avance = n; }),
              FinExportacionActivos::Escrita);
    EXPECT_EQ(avance, 5);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // "Ñ" in Windows-1252.
    EXPECT_TRUE(bytes.contains("NU\xD1" "EZ ANA"));
    // Latin-1 turns each byte into one character and cannot fail on any byte, so the text can be
    // split and compared without a UTF-8 decoder altering it.
    const QString texto = QString::fromLatin1(bytes);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("MUNICIPIO DE PRUEBA\r\nOFICINA DE CONTROL ACTIVOS\r\nREPORTE DE "
                                                "ACTIVOS\r\nFECHA: Mie 16/12/2026\r\nClave,No. Inv.,Alta,")));
    // Lines end in CR LF; a line break inside a quoted field is a bare LF.
    QStringList lineas = texto.split(QStringLiteral("\r\n"));
    // The file ends with a line break, so the split leaves an empty last piece, which is checked
    // and removed before counting.
    ASSERT_EQ(lineas.takeLast(), QString());
    // Four heading lines, one line of column names and five rows.
    ASSERT_EQ(lineas.size(), 10);
    for (int i = 4; i < lineas.size(); ++i) EXPECT_EQ(CamposCsvActivos(lineas[i]).size(), 32) << lineas[i].toStdString();
    const QStringList e10 = CamposCsvActivos(lineas[5]);
    EXPECT_EQ(e10[0], QStringLiteral("1"));
    // The inventory number is written behind an apostrophe, and a Null one, as in asset 3 below,
    // leaves the apostrophe alone.
    EXPECT_EQ(e10[1], QStringLiteral("'INV-1"));
    EXPECT_EQ(e10[2], QStringLiteral("10/03/2025"));
    EXPECT_EQ(e10[4], QStringLiteral("ACME \"PRO\""));
    EXPECT_EQ(e10[8], QStringLiteral("PEREZ, JUAN\nJR"));
    EXPECT_EQ(e10[9], QStringLiteral("DIRECCION DE OBRAS"));
    EXPECT_EQ(e10[11], QStringLiteral("4"));
    EXPECT_EQ(e10[16], QStringLiteral("SI"));
    EXPECT_EQ(e10[24], QStringLiteral("USO, DIARIO"));
    // The amount is written without trailing zeros, unlike the four decimals that Texto gives.
    EXPECT_EQ(e10[26], QStringLiteral("1500.5"));
    // The insurer's comma becomes a blank, which next to the blank already there makes two. The
    // observation above keeps its comma inside quotes.
    EXPECT_EQ(e10[28], QStringLiteral("GNP  SEGUROS"));
    EXPECT_EQ(CamposCsvActivos(lineas[6])[26], QStringLiteral("0"));  // the same asset again
    const QStringList archivero = CamposCsvActivos(lineas[8]);
    EXPECT_EQ(archivero[1], QStringLiteral("'"));
    // The carriage return and line feed in the description are dropped without a blank in their
    // place, so METAL and GRIS run together.
    EXPECT_EQ(archivero[3], QStringLiteral("ARCHIVERO, METALGRIS"));
    EXPECT_EQ(archivero[7], QStringLiteral("0"));
    EXPECT_EQ(archivero[8], QStringLiteral("SIN RESPONSABLE"));

    // "Sin Asignar" alone names its columns as the union does.
    FiltrosConsultaActivos sinAsignar;
    sinAsignar.sinAsignar = true;
    ASSERT_EQ(ExportaConsultaActivos(*con, sinAsignar, archivo, QStringLiteral("MUNICIPIO"), hoy),
              FinExportacionActivos::Escrita);
    // The file was rewritten while this handle was still open at its end. It has to be closed
    // first, since opening a QFile that is already open fails.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    f.close();
    // Four heading lines, the column names and assets 3 and 6; the empty last piece is skipped by
    // the split this time.
    ASSERT_EQ(lineas.size(), 7);
    for (int i = 5; i < 7; ++i) {
        const QStringList c = CamposCsvActivos(lineas[i]);
        EXPECT_EQ(c[7], QStringLiteral("0"));
        EXPECT_EQ(c[8], QStringLiteral("SIN RESPONSABLE"));
        EXPECT_EQ(c[11], QString());
    }

    // Nothing found: the heading lines only.
    FiltrosConsultaActivos nada;
    nada.descripcion = QStringLiteral("NO EXISTE");
    // Finding no rows has a result of its own, so the caller can tell it from a written file and
    // from a failed one.
    EXPECT_EQ(ExportaConsultaActivos(*con, nada, archivo, {}, hoy), FinExportacionActivos::SinRegistros);
}

TEST_P(ConsultaDeActivos, ExportacionEnDiscoLleno)
{
    CarpetaLlena lleno;
    const QString archivo = lleno.Ruta() + QStringLiteral("activos.csv");
    lleno.Limita(0, 200);
    QString error;
    EXPECT_EQ(ExportaConsultaActivos(*con, {}, archivo, QStringLiteral("MUNICIPIO DE PRUEBA"), QDate(2026, 12, 16),
                                     &error),
              FinExportacionActivos::FallaArchivo);
    // The limit is lifted before the checks, so they look at the folder in its normal state.
    lleno.Libera();
    // A partly written file must not stay behind, where it could be taken for a complete export.
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_FALSE(error.isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(ConsultaDeActivos);
// The derived fixture needs its own instantiation. Its two report tests run under it, while the
// tests written for ConsultaDeActivos are not repeated.
PROVEXA_INSTANCIA_MOTORES(ReporteConsultaActivos);

}  // namespace
