// The asset-side loaders on both engines: the employee file's checks (nothing loaded), employees
// of an unknown direction counted failed while the run goes on, assets numbered from 1 after the
// delete and placed in the warehouse, a date that is no date, assignments of unknown assets or
// employees, a delete refused while other rows name the assets, and the window's run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "base_traspasos.h"
#include "core/forms/registro_formas.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "exchange/forms/formas_intercambio.h"
#include "exchange/forms/ztraspaso_activos.h"
#include "exchange/traspasos/traspaso_activos.h"

using namespace provexa;
using namespace provexa::traspasos;
using namespace provexa::pruebas;

namespace {

// Runs the employee, asset and assignment loaders against a test database seeded with a minimal
// catalogue. Tests build fixed-column lines with the helpers below, pass them through Corre, then
// compare the dialog texts and the table rows. Work has two stages: LeeTraspasoActivos checks the
// layout of the whole file and gathers the calls, and TraspasaActivos performs the optional delete
// and the inserts. A layout error therefore stops everything, while a value missing from a
// catalogue costs only its own line. Assignments need their employee and asset stored first, so
// tests fill those tables before loading them.
class TraspasoDeActivos : public PruebaTraspasos {
protected:
    // Adds the direction, department, group and subgroup that the sample lines refer to, on top of
    // what the base fixture prepares.
    void SetUp() override
    {
        PruebaTraspasos::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here before the database is used.
        if (HasFatalFailure() || IsSkipped()) return;
        // These rows decide which sample lines load: direction 3 with department 7, and group 1
        // with subgroup 1, exist. Direction 4 and group 5 do not, and the tests use them as
        // unknown values. Adding either here would turn expected failures into loaded rows.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 0, 'OBRAS');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 7, 'ALUMBRADO');"
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (1, 'MOBILIARIO', 1);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (1, 1, 'SILLAS', 1)"));
    }
    // Reads the file and runs it, as the window does.
    ResultadoTraspaso Corre(ArchivoActivos tipo, const QStringList& lineas, bool borrar = false)
    {
        // Clears the dialogs of earlier runs, so that Textos() afterwards holds only what this run
        // showed and can be compared as a whole list.
        dialogos.Limpia();
        std::vector<QVariantList> llamadas;
        // When the layout check fails the loader is not called at all, whatever borrar says, and
        // the caller gets a default result, which the tests expect to have hecho false. The
        // reasons are then found in the dialogs.
        if (!LeeTraspasoActivos(tipo, Archivo(QStringLiteral("traspaso.txt"), lineas), llamadas)) return {};
        return TraspasaActivos(*con, tipo, llamadas, borrar);
    }
    // Builds an employee line: key in columns 1-4, direction in 5-6, department in 7-12 and name
    // from 13. The arguments must already have their full width, as in "0001", "03" and "000007",
    // because a shorter text sits at the left of its field.
    static QString Empleado(const char* clave, const char* direccion, const char* departamento, const QString& nombre)
    {
        return Linea({{1, QString::fromLatin1(clave)},
                      {5, QString::fromLatin1(direccion)},
                      {7, QString::fromLatin1(departamento)},
                      {13, nombre}});
    }
    // Builds an asset line. The parameters are the fields the tests vary; the rest are constant,
    // so each loaded asset shows the same direction 3, department 7 and remarks. The department is
    // nine characters wide and fills columns 289-297, and the remarks start at 298, which is why a
    // line must reach at least column 297.
    static QString Activo(const QString& inventario, const QString& descripcion, const QString& fecha,
                          const QString& importe, const QString& grupo, const QString& subgrupo)
    {
        return Linea({{1, inventario},
                      {11, descripcion},
                      {91, fecha},
                      {101, importe},
                      {112, grupo},
                      {114, subgrupo},
                      {116, QStringLiteral("ACME")},
                      {151, QStringLiteral("X-1")},
                      {201, QStringLiteral("S123")},
                      {251, QStringLiteral("MUEBLE")},
                      {286, QStringLiteral("1")},
                      {287, QStringLiteral(" 3")},
                      {289, QStringLiteral("        7")},
                      {298, QStringLiteral("DE LA SALA 2")}});
    }
    // Builds an assignment line: inventory number from column 1 and the employee's key in columns
    // 11-14, so the key is passed with four characters.
    static QString Asignacion(const QString& inventario, const QString& empleado)
    {
        return Linea({{1, inventario}, {11, empleado}});
    }
    // Returns one text per asset in key order, with the columns joined by "|". The left join keeps
    // assets that have no warehouse row, and the last column tells them apart: "almacen" when the
    // row exists, "sin almacen" when it does not. Tests read that last section to see whether an
    // assignment took the asset out.
    QStringList Activos()
    {
        return Filas(QStringLiteral(
            "SELECT A.ACT_Clave, A.ACT_Inventario, A.ACT_Descripcion, A.LIN_Clave, A.SLI_Clave, A.ACT_Eliminado, "
            "A.CLS_Clave, A.ACT_Conjunto, A.DYD_ClaveD, A.CAT_Departamento, A.ACT_Observacion, "
            "CASE WHEN W.ACT_Clave IS NULL THEN 'sin almacen' ELSE 'almacen' END FROM INV_Activo A "
            "LEFT JOIN INV_ActivoAlmacen W ON W.ACT_Clave = A.ACT_Clave ORDER BY A.ACT_Clave"));
    }
};

// Every check of the employee file stops at its line and loads nothing of the file.
TEST_P(TraspasoDeActivos, PersonalConLineaErronea)
{
    // Each case is a bad second line and the reason expected for it. Letters and zero give the
    // same key message, and a blank department counts as not numeric. "-3" is a number, so it
    // passes the numeric check and is refused by a separate one that names the columns and the
    // value found.
    struct Caso {
        QString linea;
        const char* razon;
    } casos[] = {
        {Empleado("ABCD", "03", "000007", QStringLiteral("LETRAS")),
         "La clave especificada debe ser numérica y mayor que cero (0)"},
        {Empleado("0000", "03", "000007", QStringLiteral("CERO")),
         "La clave especificada debe ser numérica y mayor que cero (0)"},
        {Empleado("0005", "X3", "000007", QStringLiteral("DIRECCION")), "La Dirección especificada debe ser numérica"},
        {Empleado("0005", "03", "      ", QStringLiteral("SIN DEPTO")), "El Departamento especificado debe ser numérica"},
        {Empleado("0005", "-3", "000007", QStringLiteral("NEGATIVA")),
         "la dirección (columnas 5-6) debe ser un número mayor o igual a cero y tiene \"-3\""},
    };
    // Employee 9 is the witness: it must survive each refused run, although every one of them asks
    // for the delete.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (9, 'ANTES')"));
    for (const Caso& c : casos) {
        EXPECT_FALSE(
            Corre(ArchivoActivos::Personal,
                  {Empleado("0001", "03", "000007", QStringLiteral("PRIMERO")), c.linea,
                   Empleado("0003", "03", "000007", QStringLiteral("TERCERO"))},
                  true)
                .hecho);
        // The reason is decoded as UTF-8 because the case holds it as a plain char string with
        // accented letters. Comparing the whole list also proves that no totals dialog follows a
        // refusal.
        EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Se encontró un error en el archivo, línea 2\r\n") +
                                                 QString::fromUtf8(c.razon) +
                                                 QStringLiteral("\r\nNo se borró ni se cargó nada.")});
        // Asked to delete first, yet nothing was deleted either.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CAT_Clave FROM GEN_Personal WHERE CAT_Clave > 0")), QStringList{"9"});
    }
    // Every line that does not fit is named, not only the first.
    EXPECT_FALSE(Corre(ArchivoActivos::Personal,
                       {casos[0].linea, Empleado("0002", "03", "000007", QStringLiteral("BIEN")),
                        Empleado("0003", "03", "000007", QStringLiteral("X")).leftJustified(70, QLatin1Char('X'))},
                       true)
                     .hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("Se encontró un error en el archivo, línea 1\r\nLa clave especificada debe ser "
                                         "numérica y mayor que cero (0)\r\nSe encontró un error en el archivo, línea "
                                         "3\r\ntiene 70 caracteres y el formato termina en la columna 62\r\nNo se "
                                         "borró ni se cargó nada.")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAT_Clave FROM GEN_Personal WHERE CAT_Clave > 0")), QStringList{"9"});
}

TEST_P(TraspasoDeActivos, Personal)
{
    // The dialog for the unknown direction is expected to end in "LINEA 3", with the word set
    // here.
    gNomLinea = QStringLiteral("LINEA");
    const ResultadoTraspaso r =
        Corre(ArchivoActivos::Personal, {Empleado("0001", "03", "000007", QStringLiteral("PEREZ, JUAN")),
                                         Empleado("   2", " 3", "     7", QStringLiteral("LOPEZ,ANA O'NEIL")),
                                         Empleado("0003", "04", "000001", QStringLiteral("SIN DIRECCION")),
                                         Empleado("0001", "03", "000007", QStringLiteral("REPETIDO"))});
    // The run counts as done although two of its four lines failed: hecho tells that the run
    // reached its end, not that every line was loaded.
    ASSERT_TRUE(r.hecho);
    // The unknown direction gets a dialog of its own during the run and a line in the totals; the
    // repeated employee appears only in the totals. Four lines read are two stored plus two
    // failed.
    EXPECT_EQ(dialogos.Textos(),
              (QStringList{QStringLiteral("La Dirección y Departamento especificado no existen. LINEA 3"),
                           QStringLiteral("FIN DE PROCESO, SE GENERARON 2 REGISTROS. FALLIDOS 2\nLíneas leídas: 4\n"
                                          "Líneas que no se cargaron:\n"
                                          "Línea 3: la dirección 4 con el departamento 1 no existe (Catálogos - "
                                          "Direcciones y Departamentos)\n"
                                          "Línea 4: el empleado 1 ya existe")}));
    // The closing dialog carries the exclamation icon when some line failed and the information
    // icon when none did.
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);
    EXPECT_EQ(Filas(QStringLiteral("SELECT P.CAT_Clave, P.CAT_Nombre, P.CAT_Eliminado, D.DYD_ClaveDire, D.DYD_ClaveDepa "
                                   "FROM GEN_Personal P JOIN GEN_PersonalDpto D ON D.CAT_Clave = P.CAT_Clave "
                                   "ORDER BY P.CAT_Clave")),
              (QStringList{QStringLiteral("1|PEREZ JUAN|0|3|000007"), QStringLiteral("2|LOPEZ ANA ONEIL|0|3|000007")}));

    // An empty file loads nothing; the delete empties the table.
    ASSERT_TRUE(Corre(ArchivoActivos::Personal, {}, true).hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 0 REGISTROS. FALLIDOS 0\nLíneas leídas: 0")});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Informacion);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM GEN_Personal")), QStringList{"0"});
}

// Keys padded with any blank the file's check accepts are the keys the employee and his
// assignment get, never 0.
TEST_P(TraspasoDeActivos, ClavesConCualquierBlancoSeLeenComoLasAceptaLaRevision)
{
    // The asset is inserted directly, with key 1, so that the assignment file has something to
    // point at and INV_Clave can be checked as 1.
    Ejecuta(QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Eliminado) VALUES (1, 'INV-001', 0)"));
    // Each round pads all numeric keys with a different blank character. The check and the loader
    // must agree on what a blank is: if only the check accepted it, the key "5" behind it could be
    // converted to 0 and stored without any error.
    for (const QChar blanco : BlancosDeRelleno()) {
        const QString b(blanco);
        const QString personal = ArchivoConBlanco(
            QStringLiteral("personal.txt"),
            {Linea({{1, b + QStringLiteral("  5")}, {5, b + QStringLiteral("3")}, {7, b + QStringLiteral("    7")},
                    {13, QStringLiteral("PEREZ JUAN")}})},
            blanco);
        const QString asignaciones = ArchivoConBlanco(
            QStringLiteral("asignaciones.txt"), {Linea({{1, QStringLiteral("INV-001")}, {11, b + QStringLiteral("  5")}})},
            blanco);
        // The order matters: the assignment names employee 5, who exists only after the employee
        // file has been loaded.
        for (const auto& [tipo, ruta] : {std::pair{ArchivoActivos::Personal, personal},
                                         std::pair{ArchivoActivos::Asignaciones, asignaciones}}) {
            dialogos.Limpia();
            std::vector<QVariantList> llamadas;
            ASSERT_TRUE(LeeTraspasoActivos(tipo, ruta, llamadas)) << int(blanco.unicode());
            ASSERT_TRUE(TraspasaActivos(*con, tipo, llamadas, true).hecho) << int(blanco.unicode());
            // The information icon means that no line failed. Checking hecho alone would not show
            // it, because a run with failed lines is also done.
            EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Informacion) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        }
        // The inner joins return a row only if employee, department link and assignment all carry
        // the same key, so one row "5|3|000007|1" proves that the three fields were read alike.
        EXPECT_EQ(Filas(QStringLiteral("SELECT P.CAT_Clave, D.DYD_ClaveDire, D.DYD_ClaveDepa, A.INV_Clave FROM "
                                       "GEN_Personal P JOIN GEN_PersonalDpto D ON D.CAT_Clave = P.CAT_Clave JOIN "
                                       "INV_Asigna A ON A.INV_Usuario = P.CAT_Clave")),
                  QStringList{QStringLiteral("5|3|000007|1")})
            << int(blanco.unicode());
        // Removes the assignment so that the next round deletes and reloads employee 5 with no row
        // naming him.
        Ejecuta(QStringLiteral("DELETE FROM INV_Asigna"));
    }
}

// A run cut short after its delete and first employee (the connection lost) leaves the table as
// it was.
TEST_P(TraspasoDeActivos, FallaAMitadDeCorrida)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (9, 'ANTES')"));
    std::vector<QVariantList> llamadas;
    // The two stages are called directly because Corre has no parameter for the progress callback.
    // The file itself is valid, so the failure can come only from the run.
    ASSERT_TRUE(LeeTraspasoActivos(ArchivoActivos::Personal,
                                   Archivo(QStringLiteral("personal.txt"),
                                           {Empleado("0001", "03", "000007", QStringLiteral("UNO")),
                                            Empleado("0002", "03", "000007", QStringLiteral("DOS"))}),
                                   llamadas));
    // The callback closes the very connection the loader is using. The delete and the inserts must
    // belong to one transaction for this to leave no trace.
    EXPECT_FALSE(TraspasaActivos(*con, ArchivoActivos::Personal, llamadas, true, [&](const QString&) { con->Cierra(); })
                     .hecho);
    // The fixture's connection is closed by now, so the table is read through a new one, which
    // sees only what was committed.
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAT_Clave, CAT_Nombre FROM GEN_Personal WHERE CAT_Clave > 0"), otra),
              QStringList{QStringLiteral("9|ANTES")});
}

TEST_P(TraspasoDeActivos, ActivosYAsignaciones)
{
    // Three lines with three outcomes: complete, blank date and group, and a group that is not in
    // the catalogue. Blank means no group and is accepted; a 5 that does not exist fails its line.
    const QStringList archivo = {
        Activo(QStringLiteral("INV-001"), QStringLiteral("SILLA SECRETARIAL"), QStringLiteral("05/03/2020"),
               QStringLiteral("1234.56"), QStringLiteral(" 1"), QStringLiteral(" 1")),
        Activo(QStringLiteral("INV-002"), QStringLiteral("ESCRITORIO"), QString(), QStringLiteral("0.10"), QString(),
               QString()),
        Activo(QStringLiteral("INV-003"), QStringLiteral("MESA"), QStringLiteral("01/01/2021"), QString(),
               QStringLiteral(" 5"), QStringLiteral(" 1"))};
    // Assets stored before are deleted with their warehouse rows; the new ones count from 1.
    ASSERT_TRUE(Corre(ArchivoActivos::Activos, archivo).hecho);
    // The second run loads the same file with the delete. Keys 1 and 2 in the rows below show that
    // the old assets went and that numbering started over, rather than going on from 3.
    ASSERT_TRUE(Corre(ArchivoActivos::Activos, archivo, true).hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 2 REGISTROS. FALLIDOS 1\nLíneas leídas: 3\n"
                                         "Líneas que no se cargaron:\n"
                                         "Línea 3: el grupo 5 no existe (Activo fijo - Grupos)")});
    EXPECT_EQ(dialogos.mostrados.back().icono, Icono::Exclamacion);
    EXPECT_EQ(Activos(),
              (QStringList{QStringLiteral("1|INV-001|SILLA SECRETARIAL|1|1|0|1|1|3|7|DE LA SALA 2|almacen"),
                           QStringLiteral("2|INV-002|ESCRITORIO|||0|1|1|3|7|DE LA SALA 2|almacen")}));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT ACT_Fecha, ACT_Importe, VersionFila FROM INV_Activo ORDER BY "
                                                "ACT_Clave"));
    ASSERT_TRUE(rs && !rs->EOF_());
    // The date is read day first: "05/03/2020" is 5 March, not 3 May.
    EXPECT_EQ(rs->Campo(0).toDate(), QDate(2020, 3, 5));
    // Amounts are compared as text with four decimals, so "1234.56" must come back as exactly
    // "1234.5600" with no rounding from a floating-point step.
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(1)).Texto(), QStringLiteral("1234.5600"));
    EXPECT_NE(rs->Campo(2).toLongLong(), 1);
    rs->MoveNext();
    // A blank date is stored as null, not as some default day.
    EXPECT_TRUE(rs->Campo(0).isNull());
    EXPECT_EQ(QuitaComasMoneda(rs->Campo(1)).Texto(), QStringLiteral("0.1000"));

    // A line that does not fit its layout (a date that is no date, an amount or a key that is no
    // number, a line separated by commas) loads nothing of the file and deletes nothing.
    struct Caso {
        ArchivoActivos tipo;
        QString linea;
        // The reason quotes what the fixed columns really contain. In "INV-001,0001,2020" columns
        // 11-14 hold "01,2", since the first key digits fall in columns 9 and 10.
        // "INV-004,SILLA,01/01/2020,100.00" is only 31 characters long, so it fails on length
        // before any field is named.
        QString razon;
    } const casos[] = {
        {ArchivoActivos::Activos,
         Activo(QStringLiteral("INV-004"), QStringLiteral("SILLA"), QStringLiteral("31/02/2020"), QString(), QString(),
                QString()),
         QStringLiteral("la fecha (columnas 91-100) debe ser una fecha DD/MM/AAAA y tiene \"31/02/2020\"")},
        {ArchivoActivos::Activos,
         Activo(QStringLiteral("INV-004"), QStringLiteral("SILLA"), QString(), QStringLiteral("$1,00"), QString(),
                QString()),
         QStringLiteral("el importe (columnas 101-111) debe ser un importe y tiene \"$1,00\"")},
        {ArchivoActivos::Activos, QStringLiteral("INV-004,SILLA,01/01/2020,100.00"),
         QStringLiteral("tiene 31 caracteres y debe llegar al menos a la columna 297 (los campos vacíos van en blanco)")},
        {ArchivoActivos::Asignaciones, Asignacion(QStringLiteral("INV-001"), QStringLiteral("JUAN")),
         QStringLiteral("la clave del empleado (columnas 11-14) debe ser un número mayor que cero y tiene \"JUAN\"")},
        {ArchivoActivos::Asignaciones, QStringLiteral("INV-001,0001,2020"),
         QStringLiteral("la clave del empleado (columnas 11-14) debe ser un número mayor que cero y tiene \"01,2\"")},
    };
    for (const Caso& c : casos) {
        const QString buena = c.tipo == ArchivoActivos::Activos
                                  ? archivo[0]
                                  : Asignacion(QStringLiteral("INV-001"), QStringLiteral("0001"));
        EXPECT_FALSE(Corre(c.tipo, {buena, c.linea}, true).hecho);
        EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Se encontró un error en el archivo, línea 2\r\n") +
                                                 c.razon + QStringLiteral("\r\nNo se borró ni se cargó nada.")})
            << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Activos().size(), 2);
    }

    // Assignments: the asset leaves the warehouse; unknown assets and employees, and a repeated
    // assignment, count as failed.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (1, 'JUAN')"));
    // Keeps the version of asset 1 from before the assignment, to measure how much the run raises
    // it.
    const qlonglong version = Valor(QStringLiteral("SELECT VersionFila FROM INV_Activo WHERE ACT_Clave = 1")).toLongLong();
    ASSERT_TRUE(Corre(ArchivoActivos::Asignaciones,
                      {Asignacion(QStringLiteral("INV-001"), QStringLiteral("0001")),
                       Asignacion(QStringLiteral("INV-999"), QStringLiteral("0001")),
                       Asignacion(QStringLiteral("INV-002"), QStringLiteral("0099")),
                       Asignacion(QStringLiteral("INV-001"), QStringLiteral("0001"))})
                    .hecho);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("FIN DE PROCESO, SE GENERARON 1 REGISTROS. FALLIDOS 3\nLíneas leídas: 4\n"
                                         "Líneas que no se cargaron:\n"
                                         "Línea 2: No existe un activo con el número de inventario INV-999.\n"
                                         "Línea 3: el empleado 99 no existe (Activo fijo - Personal)\n"
                                         "Línea 4: el activo INV-001 ya está asignado al empleado 1")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT INV_Clave, INV_Usuario FROM INV_Asigna")), QStringList{"1|1"});
    EXPECT_EQ(Activos()[0].section(QLatin1Char('|'), -1), QStringLiteral("sin almacen"));
    EXPECT_EQ(Activos()[1].section(QLatin1Char('|'), -1), QStringLiteral("almacen"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VersionFila FROM INV_Activo WHERE ACT_Clave = 1")).toLongLong(), version + 1);

    // Assets that custody rows name are not deleted: the run stops with the reason, nothing changed.
    EXPECT_FALSE(Corre(ArchivoActivos::Activos, {archivo[1]}, true).hecho);
    // A single dialog means the error replaces the totals. The size is asserted first because the
    // next lines index element 0.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    // 547 is SQL Server's number for a constraint conflict; the test expects the same text on
    // whichever engine it runs.
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error Número: 547")));
    EXPECT_EQ(Activos().size(), 2);
}

// The window: path, both questions, the run in one go, and the window closed after it; a file
// that cannot be read keeps it open.
TEST_P(TraspasoDeActivos, Ventana)
{
    RegistraFormasIntercambio();
    // QPointer turns null when the widget is destroyed, which lets the test ask later whether the
    // window is gone without touching freed memory.
    QPointer<QWidget> w = AbreForma(QStringLiteral("ZTraspasoActivos"));
    auto* forma = qobject_cast<ZTraspasoActivosForma*>(w.data());
    ASSERT_TRUE(forma);
    EXPECT_EQ(forma->windowTitle(), QStringLiteral("TRASPASO DEL CATALOGO DE ACTIVOS"));
    // CD supplies the path that the search button puts in txtRuta, so no file dialog opens. The
    // date "1/2/2024" also shows that day and month may have one digit.
    forma->CD = [&](const QString&) -> std::optional<QString> {
        return Archivo(QStringLiteral("activos.txt"),
                       {Activo(QStringLiteral("INV-010"), QStringLiteral("SILLA"), QStringLiteral("1/2/2024"),
                               QStringLiteral("99.99"), QStringLiteral(" 1"), QStringLiteral(" 1"))});
    };
    forma->btnBuscar->click();
    EXPECT_TRUE(forma->txtRuta->text().endsWith(QStringLiteral("activos.txt")));

    const QString ruta = forma->txtRuta->text();
    forma->txtRuta->setText(ruta + QStringLiteral(".falta"));
    // One answer is enough here, as the delete box is not checked and only the question about
    // running is asked.
    dialogos.respuestas = {Respuesta::Si};
    forma->btnProcesar->click();
    // Stops the test if the window closed, because forma is a plain pointer and would be dangling
    // in the lines that follow.
    ASSERT_TRUE(w);
    EXPECT_TRUE(dialogos.Textos().last().startsWith(QStringLiteral("No se pudo leer el archivo ")));

    forma->txtRuta->setText(ruta);
    forma->chkEliminar->setChecked(true);
    dialogos.Limpia();
    // With the box checked there are two questions, answered in order: run the import, then delete
    // the existing rows.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    forma->btnProcesar->click();
    EXPECT_EQ(dialogos.Textos(),
              (QStringList{QStringLiteral("Realmente desea ejecutar el proceso de Importación de ACTIVOS? "),
                           kPreguntaEliminarTraspaso,
                           QStringLiteral("FIN DE PROCESO, SE GENERARON 1 REGISTROS. FALLIDOS 0\nLíneas leídas: 1")}));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    // Qt destroys a widget released with deleteLater only when its deferred delete event is
    // delivered. No event loop runs in the test, so the event is sent by hand; without this the
    // pointer could still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(Activos(), QStringList{QStringLiteral("1|INV-010|SILLA|1|1|0|1|1|3|7|DE LA SALA 2|almacen")});
}

// A TEST_P body runs only through an instantiation, so without this line none of the tests above
// would be executed.
PROVEXA_INSTANCIA_MOTORES(TraspasoDeActivos);

}  // namespace
