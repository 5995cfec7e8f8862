// Accounting data loaded from CSV files: the sample set of the program reaches every table and
// the budget look-ups; a bad row is named by file and line with its reason and loads nothing;
// a second load brings keys up to the file's values.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/importa_contable.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/lector_csv.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QString kEjemplo = QStringLiteral(":/db/ejemplo");

class ImportaContableCSV : public PruebaContable {
protected:
    int Filas(const QString& tabla) { return ValorContable(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
    // A folder holding the sample set with one file replaced (or added) by `texto`.
    QString CarpetaCon(const QString& archivo, const QString& texto) { return CarpetaCon(archivo, texto.toUtf8()); }
    QString CarpetaCon(const QString& archivo, const QByteArray& bytes)
    {
        for (const QString& n : QDir(carpeta.path()).entryList(QDir::Files)) QFile::remove(carpeta.filePath(n));
        for (const QString& n : QDir(kEjemplo).entryList(QDir::Files))
            QFile::copy(QDir(kEjemplo).filePath(n), carpeta.filePath(n));
        QFile::remove(carpeta.filePath(archivo));
        QFile f(carpeta.filePath(archivo));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return carpeta.path();
    }
    QTemporaryDir carpeta;
};

TEST_P(ImportaContableCSV, ElEjemploLlegaATodasLasTablasYAlPresupuesto)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const int cuentasAntes = Filas(QStringLiteral("CUENTAS"));

    const ResultadoImportacionContable r = ImportaContable(*contable, kEjemplo, con.get());

    ASSERT_TRUE(r.ok) << r.errores.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.cargados.first(), QStringLiteral("cuentas.csv: 28 renglones"));
    EXPECT_EQ(Filas(QStringLiteral("CUENTAS")), cuentasAntes + 28);
    // The paying cash office's account, a posting account to type into the company data.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM CUENTAS WHERE CCTAS = '1111 01 001'")).toInt(), 1);
    // The journal-entry kinds' accounts are the company's.
    EXPECT_EQ(r.cargados.last(), QStringLiteral("cuentas_orden.csv: 4 renglones"));
    // One bank: its count reads in the singular.
    EXPECT_TRUE(r.cargados.contains(QStringLiteral("bancos.csv: 1 renglón"))) << r.cargados.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT CCO_CuentaCargo || '/' || CCO_CuentaAbono FROM CON_CuentasOrdenPoliza "
                                   "WHERE CCO_Tipo = 3")).toString(),
              QStringLiteral("8200 04/8200 03"));
    EXPECT_EQ(Filas(QStringLiteral("Directorio")), 3);
    // Levels and posting levels follow the keys; a quoted name keeps its comma.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVEL FROM CUENTAS WHERE CCTAS = '5000 21'")).toInt(), 2);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM CUENTAS WHERE CCTAS = '5000 21'")).toInt(), 0);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM CUENTAS WHERE CCTAS = '5000 21 111'")).toInt(), 1);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM [Centros de Costo] WHERE CCTO_CVE = '01'")).toInt(), 0);
    // The cost centre direction 1's department 1 of function 1 gives a request, 01 01 01, is a
    // posting level under 01 01.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM [Centros de Costo] WHERE CCTO_CVE = '01 01'")).toInt(), 0);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM [Centros de Costo] WHERE CCTO_CVE = '01 01 01'")).toInt(), 1);
    // The database already held 01 02 03 under the loaded 01 02.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT NIVELA FROM [Centros de Costo] WHERE CCTO_CVE = '01 02'")).toInt(), 0);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOMLARGO FROM CUENTAS WHERE CCTAS = '5000 21 111'")).toString(),
              QStringLiteral("MATERIALES, UTILES Y EQUIPOS MENORES DE OFICINA"));
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT FOLIO FROM BANCOS WHERE CUENTA = '1112 01 001'")).toInt(), 1001);

    // The budget look-ups read what was loaded: by account and cost centre (the account needs
    // one), June with its extension, and by account alone.
    CargaAnchosDePrueba();
    EXPECT_EQ(PresupuestoAutorizado(ctx.contable, QStringLiteral("5000 21 111"), QStringLiteral("01 01 01"), 6),
              Moneda::DeDiezmilesimos(145005000));
    Parametros().EMP_PttosValidarSoloCuenta = true;
    EXPECT_EQ(PresupuestoAutorizado(ctx.contable, QStringLiteral("5000 21 161"), QString(), 1), Moneda::DeDiezmilesimos(80000000));
    EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 2), QStringLiteral("LIMPIEZA INTEGRAL DEL NORTE SA DE CV"));
}

TEST_P(ImportaContableCSV, UnRenglonMaloSeNombraYNoSeCargaNada)
{
    const QString presupuestos = QStringLiteral("cuenta,centro_costo,tipo,ene\n");
    struct Caso {
        const char* archivo;
        QString texto;
        const char* error;
    };
    const Caso casos[] = {
        {"cuentas.csv", QStringLiteral("cuenta,nombre,naturaleza\n5000,MATERIALES,D\n5000 2,MATERIALES DE ADMON,D\n"),
         "cuentas.csv, línea 3: la cuenta \"5000 2\" no sigue la máscara \"XXXX XX XXX\""},
        {"cuentas.csv", QStringLiteral("cuenta,nombre,naturaleza\n6000 21,GASTOS,D\n"),
         "cuentas.csv, línea 2: falta el nivel superior \"6000\""},
        {"cuentas.csv", QStringLiteral("cuenta,nombre,naturaleza\n6000,GASTOS,X\n"),
         "cuentas.csv, línea 2: la naturaleza debe ser D (deudora) o A (acreedora)"},
        {"cuentas.csv", QStringLiteral("cuenta,nombre,naturaleza\n6000,GASTOS,D\n6000,OTROS,D\n"),
         "cuentas.csv, línea 3: la cuenta \"6000\" ya está en la línea 2"},
        {"cuentas.csv", QStringLiteral("cuenta,nombre,naturalesa\n6000,GASTOS,D\n"),
         "cuentas.csv, línea 1: la columna \"naturalesa\" no es de este archivo"},
        {"cuentas.csv", QStringLiteral("cuenta,nombre,naturaleza\n6000,\"GASTOS,D\n"),
         "cuentas.csv, línea 2: unas comillas abiertas no se cierran"},
        {"centros_costo.csv", QStringLiteral("centro_costo,nombre\n01,ADMON\n\n01 03 01,CAJA,SOBRA\n"),
         "centros_costo.csv, línea 4: tiene 3 campos y el encabezado 2"},
        {"presupuestos.csv", presupuestos + QStringLiteral("5000 21 111,01 01,P,\"1,500.00\"\n"),
         "presupuestos.csv, línea 2: el importe de ene (\"1,500.00\") no es una cantidad"},
        {"presupuestos.csv", presupuestos + QStringLiteral("5000 21 111,01 01,P,10.005\n"),
         "presupuestos.csv, línea 2: el importe de ene (\"10.005\")"},
        {"presupuestos.csv", presupuestos + QStringLiteral("5000 21 111,01 01,P,-10\n"),
         "presupuestos.csv, línea 2: el importe de ene es negativo"},
        {"presupuestos.csv", presupuestos + QStringLiteral("9999 99 999,,P,10\n"),
         "presupuestos.csv, línea 2: la cuenta \"9999 99 999\" no está en el catálogo de cuentas"},
        {"presupuestos.csv", presupuestos + QStringLiteral("5000 21 111,09,P,10\n"),
         "presupuestos.csv, línea 2: el centro de costo \"09\" no está en el catálogo"},
        {"beneficiarios.csv", QStringLiteral("clave,nombre\nA1,PROVEEDOR\n"),
         "beneficiarios.csv, línea 2: la clave debe ser un número entero mayor que 0"},
        {"bancos.csv", QStringLiteral("cuenta,folio_cheque\n1112 01 001,0\n"),
         "bancos.csv, línea 2: folio_cheque debe ser un número entero mayor que 0"},
        {"cuentas_orden.csv", QStringLiteral("tipo,cuenta_cargo,cuenta_abono\n5,8200 02,8200 01\n"),
         "cuentas_orden.csv, línea 2: el tipo debe ser 1 (compromiso)"},
        {"cuentas_orden.csv", QStringLiteral("tipo,cuenta_cargo,cuenta_abono\n1,8200 02,8200 01\n1,8200 03,8200 02\n"),
         "cuentas_orden.csv, línea 3: el tipo 1 ya está en la línea 2"},
        {"cuentas_orden.csv", QStringLiteral("tipo,cuenta_cargo,cuenta_abono\n2,8299 01,8200 02\n"),
         "cuentas_orden.csv, línea 2: cuenta_cargo \"8299 01\" no está en el catálogo de cuentas"},
    };
    const int cuentasAntes = Filas(QStringLiteral("CUENTAS"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error);
        const ResultadoImportacionContable r = ImportaContable(*contable, CarpetaCon(QString::fromLatin1(c.archivo), c.texto), con.get());
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errores.isEmpty());
        EXPECT_TRUE(r.errores.first().startsWith(QString::fromUtf8(c.error))) << r.errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.errores.last(), QStringLiteral("No se cargó nada."));
        // The good files of the folder were not loaded either.
        EXPECT_EQ(Filas(QStringLiteral("CUENTAS")), cuentasAntes);
        EXPECT_EQ(Filas(QStringLiteral("Directorio")), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_CuentasOrdenPoliza")).toInt(), 0);
    }
    // Those accounts are the company's: a load that names no company refuses them.
    const ResultadoImportacionContable r = ImportaContable(*contable, kEjemplo);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errores.first().startsWith(QStringLiteral("cuentas_orden.csv: sus cuentas se guardan en la empresa")));
}

TEST_P(ImportaContableCSV, UnaFallaAlEscribirDeshaceLoYaEscrito)
{
    // The payees' table is gone: accounts and budgets are written before it fails.
    EjecutaContable(QStringLiteral("DROP TABLE Directorio"));
    const int cuentasAntes = Filas(QStringLiteral("CUENTAS"));

    const ResultadoImportacionContable r = ImportaContable(*contable, kEjemplo, con.get());

    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errores.size(), 1);
    EXPECT_TRUE(r.errores.first().startsWith(QStringLiteral("No se pudo escribir en la base de datos de Vantrel")));
    EXPECT_EQ(Filas(QStringLiteral("CUENTAS")), cuentasAntes);
    EXPECT_EQ(Filas(QStringLiteral("[Presupuestos Adicionales]")), 1);
}

TEST_P(ImportaContableCSV, UnaSegundaCargaPoneAlDiaLoQueYaEstaba)
{
    ASSERT_TRUE(ImportaContable(*contable, kEjemplo, con.get()).ok);
    const QString carpetaNueva =
        CarpetaCon(QStringLiteral("cuentas.csv"),
                   QStringLiteral("cuenta,nombre,naturaleza,usa_centro_costo\n5000 21 111,UTILES DE OFICINA,D,N\n"
                                  "5000 21 111 ,NO,D,N\n"));
    // A key with a trailing blank is the same key: the file repeats it.
    EXPECT_FALSE(ImportaContable(*contable, carpetaNueva, con.get()).ok);
    const QString buena = CarpetaCon(QStringLiteral("cuentas.csv"),
                                     QStringLiteral("cuenta,nombre,naturaleza,usa_centro_costo\n"
                                                    "5000 21 111,UTILES DE OFICINA,D,N\n5000 21 111 01,X,D,N\n"));
    EXPECT_FALSE(ImportaContable(*contable, buena, con.get()).ok);  // a fourth level the mask lacks

    const ResultadoImportacionContable r = ImportaContable(
        *contable, CarpetaCon(QStringLiteral("cuentas.csv"),
                              QStringLiteral("cuenta,nombre,naturaleza,usa_centro_costo\n5000 21 111,UTILES DE OFICINA,D,N\n")),
        con.get());

    ASSERT_TRUE(r.ok) << r.errores.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = '5000 21 111'")).toString(),
              QStringLiteral("UTILES DE OFICINA"));
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT CCCTO FROM CUENTAS WHERE CCTAS = '5000 21 111'")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(Filas(QStringLiteral("Presupuestos")), 5);
}

// Names with accents as a spreadsheet saves them: Windows-1252 on Windows, UTF-8 with or without
// its mark elsewhere; a file with letters of both is refused naming the first line UTF-8 cannot
// read, and nothing is loaded.
TEST_P(ImportaContableCSV, LosNombresLleganEnWindows1252OEnUtf8)
{
    const QByteArray encabezado = "cuenta,nombre,naturaleza,usa_centro_costo\n";
    const QByteArray ansi = "5000 21 111,\xDATILES DE PAPELER\xCD" "A,D,S\n5000 21 161,CA\xD1" "ERIA,D,S\n";
    const QByteArray utf8 = "5000 21 111,\xC3\x9ATILES DE PAPELER\xC3\x8D" "A,D,S\n5000 21 161,CA\xC3\x91" "ERIA,D,S\n";
    const struct {
        const char* que;
        QByteArray bytes;
        const char* error;  // empty: loaded
    } casos[] = {
        {"Windows-1252", encabezado + ansi, ""},
        {"UTF-8", encabezado + utf8, ""},
        {"UTF-8 con marca", "\xEF\xBB\xBF" + encabezado + utf8, ""},
        // "NÍº" pairs up as UTF-8 into a combining mark: the file is still Windows-1252.
        {"Windows-1252 con letras que se emparejan", encabezado + ansi + "5000 21 171,N\xCD\xBA" "MERO,D,S\n", ""},
        {"mezcla", encabezado + utf8.left(utf8.indexOf('\n') + 1) + ansi.mid(ansi.indexOf('\n') + 1),
         "cuentas.csv, línea 3: el archivo tiene letras en UTF-8 (la primera en la línea 2) y en esta línea letras en "
         "otra codificación; guárdelo completo en UTF-8 o en Windows-1252\nNo se cargó nada."},
    };
    ASSERT_TRUE(ImportaContable(*contable, kEjemplo, con.get()).ok);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EjecutaContable(QStringLiteral("UPDATE CUENTAS SET CNOM = 'ANTERIOR' WHERE CCTAS IN ('5000 21 111', '5000 21 161')"));
        const ResultadoImportacionContable r =
            ImportaContable(*contable, CarpetaCon(QStringLiteral("cuentas.csv"), c.bytes), con.get());
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(r.ok, error.isEmpty()) << r.errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.errores.join(QLatin1Char('\n')), error);
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = '5000 21 111'")).toString(),
                  error.isEmpty() ? QStringLiteral("ÚTILES DE PAPELERÍA") : QStringLiteral("ANTERIOR"));
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = '5000 21 161'")).toString(),
                  error.isEmpty() ? QStringLiteral("CAÑERIA") : QStringLiteral("ANTERIOR"));
    }
}

// A UTF-8 file holding one sign of the kind any text copied from a PDF or from elsewhere brings,
// with or without Spanish letters, loads each name as written; a NUL no engine stores is named
// with its line and column, and nothing loads.
TEST_P(ImportaContableCSV, UnSignoCualquieraEnUtf8LlegaTalCual)
{
    const QByteArray encabezado = "cuenta,nombre,naturaleza,usa_centro_costo\n";
    const char* const nombres[] = {
        "AJUSTE \xE2\x88\x92 REDONDEO",      // −
        "FACTURA \xE2\x84\x96 7",             // №
        "ENTRADA \xE2\x86\x92 ALMAC\xC3\x89N",  // →, É
        "HASTA \xE2\x89\xA4 1000",            // ≤
        "REVISADO \xE2\x9C\x93",              // ✓
        "O\xEF\xAC\x81" "CINA DE PA\xC3\x91OS",  // ﬁ, Ñ
        "PROVEEDOR \xC5\x81\xC3\x93" "D\xC5\xB9",  // Ł, Ó, Ź
    };
    ASSERT_TRUE(ImportaContable(*contable, kEjemplo, con.get()).ok);
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        const QByteArray bytes = encabezado + "5000 21 111," + n + ",D,S\n5000 21 161,CA\xC3\x91" "ERIA,D,S\n";
        const ResultadoImportacionContable r =
            ImportaContable(*contable, CarpetaCon(QStringLiteral("cuentas.csv"), bytes), con.get());
        EXPECT_TRUE(r.ok) << r.errores.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = '5000 21 111'")).toString(),
                  QString::fromUtf8(n));
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = '5000 21 161'")).toString(),
                  QStringLiteral("CAÑERIA"));
    }

    EjecutaContable(QStringLiteral("UPDATE CUENTAS SET CNOM = 'ANTERIOR' WHERE CCTAS = '5000 21 161'"));
    const ResultadoImportacionContable nulo = ImportaContable(
        *contable,
        CarpetaCon(QStringLiteral("cuentas.csv"), encabezado + "5000 21 111,UTILES,D,S\n" + QByteArray("5000 21 161,CA\0A,D,S\n", 21)),
        con.get());
    EXPECT_FALSE(nulo.ok);
    EXPECT_EQ(nulo.errores.join(QLatin1Char('\n')),
              QStringLiteral("cuentas.csv, línea 3: la columna \"nombre\" tiene el carácter nulo (U+0000), que no se puede "
                             "guardar\nNo se cargó nada."));
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = '5000 21 161'")).toString(),
              QStringLiteral("ANTERIOR"));
}

TEST(LectorCSV, ComillasSaltosYLineas)
{
    const TextoCSV t = LeeCSV(QByteArray("\xEF\xBB\xBF" "a,b\r\n\r\n\"x, \"\"y\"\"\",\"dos\nlineas\"\n3,\n"));
    ASSERT_EQ(t.registros.size(), 3u);
    EXPECT_EQ(t.registros[0].campos, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(t.registros[1].linea, 3);
    EXPECT_EQ(t.registros[1].campos, (QStringList{QStringLiteral("x, \"y\""), QStringLiteral("dos\nlineas")}));
    EXPECT_EQ(t.registros[2].linea, 5);
    EXPECT_EQ(t.registros[2].campos, (QStringList{QStringLiteral("3"), QString()}));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ImportaContableCSV);
