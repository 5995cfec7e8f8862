// The prior-year link: its one configuration row, the read-only connection opened from it and
// its failures, the unpaid documents of the previous year and the supplier-account map.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

#include "../support/configuracion_prueba.h"
#include "../support/dialogos_guion.h"
#include "accounting/anio_anterior.h"
#include "anio_anterior_base.h"
#include "core/cifrado.h"
#include "core/sesion.h"
#include "platform/sql/conexion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Fixture shared by the tests below. The code uses con for the company's own tables, such as the
// configuration row and the account map, and anterior for the previous year's suppliers, orders
// and payouts. Keeping the two apart matters: a statement sent to the wrong one would test nothing
// about the link.
class AnioAnterior : public PruebaAnioAnterior {
protected:
    int FilasConfiguracion()
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASConfiguracion"));
        // A failed query gives -1, so it can't be taken for an empty table (0) or for the single
        // row the tests expect (1).
        return rs ? rs->Campo(0).toInt() : -1;
    }
    // The folios (or "folio-instalment" keys) a candidate statement returns.
    std::set<QString> Folios(const QString& sql, const char* folio, const char* parcialidad = nullptr)
    {
        // A set, so the order of the rows doesn't matter and a document returned twice counts
        // once.
        std::set<QString> r;
        const auto rs = anterior->Ejecuta(sql);
        EXPECT_TRUE(rs) << sql.toStdString();
        // EXPECT_TRUE records the failure but lets the function go on, so a null result must leave
        // here before the loop uses it.
        if (!rs) return r;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QString k = rs->Campo(QString::fromLatin1(folio)).toString();
            // With an instalment column, instalment 1 of order 20 becomes "20-1", the same form
            // that payouts use to name it.
            if (parcialidad) k += QLatin1Char('-') + rs->Campo(QString::fromLatin1(parcialidad)).toString();
            r.insert(k);
        }
        return r;
    }
};

TEST_P(AnioAnterior, SinFilaDaLosValoresPorOmisionYGuardarInsertaUnaSolaFila)
{
    // Must be set before the load: with no row stored, the default server is this workstation's
    // name.
    gNombreComputadora = QStringLiteral("ESTACION7");
    ConfiguracionAnioAnterior d;
    ASSERT_TRUE(CargarDatosAnioAnterior(*con, d));
    EXPECT_EQ(d.anio, QDate::currentDate().year() - 1);
    EXPECT_EQ(d.servidor, QStringLiteral("ESTACION7"));
    EXPECT_EQ(d.usuario, QStringLiteral("SA"));
    EXPECT_TRUE(d.contrasena.isEmpty());
    EXPECT_TRUE(d.baseDatos.isEmpty());

    // The database is still empty here too, yet the message is about the year, so the year is
    // checked first. Once 2025 is accepted, the check goes on to the database field.
    d.anio = 1999;
    EXPECT_EQ(VerificaConfiguracionAnioAnterior(d).texto, QStringLiteral("Debe indicar el año."));
    d.anio = 2025;
    EXPECT_EQ(VerificaConfiguracionAnioAnterior(d).campo, CampoAnioAnterior::BaseDatos);
    d.baseDatos = QStringLiteral("anterior");
    d.contrasena = QStringLiteral("s3creta");
    EXPECT_EQ(VerificaConfiguracionAnioAnterior(d).campo, CampoAnioAnterior::Ninguno);
    ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*con, d));
    // The row, which every workstation's login reads, keeps no password: this workstation does.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CNF_Contra FROM CXP_ADEFASConfiguracion"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_TRUE(rs->Campo(0).toString().isEmpty()) << rs->Campo(0).toString().toStdString();
    // Reading back joins two places: the column was just seen to be empty, so the password in the
    // result comes from what this workstation kept.
    std::optional<ConfiguracionAnioAnterior> guardada;
    ASSERT_TRUE(LeeConfiguracionAnioAnterior(*con, guardada));
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->contrasena, QStringLiteral("s3creta"));

    d.servidor = QStringLiteral("OTRO");
    // An empty password must replace the one kept by the first save. If the save skipped empty
    // values, the read below would still give the old password.
    d.contrasena.clear();
    ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*con, d));
    EXPECT_EQ(FilasConfiguracion(), 1);
    std::optional<ConfiguracionAnioAnterior> leida;
    ASSERT_TRUE(LeeConfiguracionAnioAnterior(*con, leida));
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->servidor, QStringLiteral("OTRO"));
    EXPECT_EQ(leida->anio, 2025);
    EXPECT_TRUE(leida->contrasena.isEmpty());
    const auto vacia = con->Ejecuta(QStringLiteral("SELECT CNF_Contra FROM CXP_ADEFASConfiguracion"));
    EXPECT_TRUE(vacia->Campo(0).toString().isEmpty());
}

// A row an earlier version wrote keeps the password in the earlier cipher. Where the installation
// still has that key it is read once, kept on this workstation and taken out of the row; where it
// has not, the row is left as it is and no password comes out.
TEST_P(AnioAnterior, LaContrasenaDelCifradoAnteriorPasaUnaVezALaEstacion)
{
    ConfiguracionAnioAnterior d = ConfiguracionDePrueba();
    // The first save carries no password, so whatever the reads below return comes from the old
    // value put in the row, not from one just kept on the workstation.
    d.contrasena.clear();
    ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*con, d));
    const QString vieja = Cifra(QStringLiteral("Vieja 1"), QStringLiteral("QUELTA"));
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE CXP_ADEFASConfiguracion SET CNF_Contra = ?"), {vieja}), 1);
    // Gives "?" when the query fails or there is no row, which keeps a lost row distinct from an
    // emptied password column.
    const auto contra = [&] {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT CNF_Contra FROM CXP_ADEFASConfiguracion"));
        return rs && !rs->EOF_() ? rs->Campo(0).toString() : QStringLiteral("?");
    };
    std::optional<ConfiguracionAnioAnterior> leida;
    {
        // The qualified name is the class that takes configuration text, not the unqualified call
        // above that returns the link's settings. It lives until the closing brace, so each block
        // reads under its own text; this one has no key for the old cipher.
        const pruebas::ConfiguracionDePrueba sinLlave("[General]\n");
        ASSERT_TRUE(LeeConfiguracionAnioAnterior(*con, leida));
        EXPECT_TRUE(leida->contrasena.isEmpty());
        EXPECT_EQ(contra(), vieja);
    }
    {
        const pruebas::ConfiguracionDePrueba anterior("[Cifrado]\nAnioAnterior=QUELTA\n");
        ASSERT_TRUE(LeeConfiguracionAnioAnterior(*con, leida));
        EXPECT_EQ(leida->contrasena, QStringLiteral("Vieja 1"));
        EXPECT_EQ(contra(), QString());
    }
    // Read again after both blocks, with the column already empty: the password can now come only
    // from what the previous read kept.
    ASSERT_TRUE(LeeConfiguracionAnioAnterior(*con, leida));
    EXPECT_EQ(leida->contrasena, QStringLiteral("Vieja 1"));
    d.contrasena.clear();
    d.usuario.clear();
    ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*con, d));
}

TEST_P(AnioAnterior, DosEstacionesGuardandoLaPrimeraVezDejanUnaFila)
{
    // A second connection to the same database plays the other workstation. The saves run one
    // after the other, and the second must find the first one's row and change it: one row for the
    // table, not one for each connection or year.
    const sql::ConexionRef otra = base->Abre();
    ConfiguracionAnioAnterior d = ConfiguracionDePrueba();
    ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*con, d));
    d.anio = 2024;
    ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*otra, d));
    EXPECT_EQ(FilasConfiguracion(), 1);
}

TEST_P(AnioAnterior, LaConexionSeAbreDeSoloLecturaSobreLaBaseDelAnioAnterior)
{
    Proveedor(1, QStringLiteral("ACME"), QStringLiteral("2111 001"));
    ASSERT_TRUE(AbreConexionADEFAS(ConfiguracionDePrueba()));
    const auto rs = gConexionADEFAS->Ejecuta(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 1"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("ACME"));
    // A negative result means the statement failed. The supplier above exists and there is no
    // WHERE, so a writable connection would have changed at least one row.
    EXPECT_LT(gConexionADEFAS->EjecutaCambio(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Nombre = 'X'")), 0);
    CierraConexionADEFAS();
    EXPECT_FALSE(gConexionADEFAS);
    // Read through the fixture's own connection, which shows that the refused update left the name
    // alone and that closing the link closed only the link.
    const auto sigue = anterior->Ejecuta(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 1"));
    EXPECT_EQ(sigue->Campo(0).toString(), QStringLiteral("ACME"));
}

TEST_P(AnioAnterior, LasFallasDelEnlaceDicenLoQueElUsuarioDebeRevisar)
{
    // A server (or folder) that is not there.
    ConfiguracionAnioAnterior d = ConfiguracionDePrueba();
    // Each engine gets a place that can't be reached: a host under .invalid, a domain reserved
    // never to resolve, or a folder that doesn't exist.
    d.servidor = EsPostgres() ? QStringLiteral("servidor-que-no-existe.invalid") : QStringLiteral("sqlite:/no/existe");
    EXPECT_FALSE(AbreConexionADEFAS(d));
    // The report receives the global connection just as the failed open left it, so it is called
    // before any other open or close.
    ReportaFallaADEFAS(gConexionADEFAS, d.servidor, QStringLiteral("Cuentas ADEFAS"));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("El servidor con nombre ") + d.servidor +
                              QStringLiteral(" no fué localizado. Imposible terminar la operación, verifique...")),
              1)
        << dialogos.Textos().join(u'\n').toStdString();
    // The database named with blanks around it is used as stored: it names nothing.
    d = ConfiguracionDePrueba();
    d.baseDatos = QStringLiteral(" ") + d.baseDatos;
    EXPECT_FALSE(AbreConexionADEFAS(d));
    CierraConexionADEFAS();

    if (!EsPostgres()) return;  // a database file asks for no login
    // Forgets the earlier dialogs, so the count of 1 below belongs to the refused login alone.
    dialogos.Limpia();
    d = ConfiguracionDePrueba();
    d.usuario = QStringLiteral("usuario_que_no_existe");
    d.contrasena = QStringLiteral("mala");
    EXPECT_FALSE(AbreConexionADEFAS(d));
    ReportaFallaADEFAS(gConexionADEFAS, d.servidor, QStringLiteral("Cuentas ADEFAS"));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Password")), 1) << dialogos.Textos().join(u'\n').toStdString();
}

TEST_P(AnioAnterior, ConectarListaLasBasesSinGuardarNada)
{
    const ConfiguracionAnioAnterior d = ConfiguracionDePrueba();
    // Set by the call: it starts false, so the first check needs the call to make it true, and it
    // is still true before the second call, which must therefore write false on failure.
    bool abierta = false;
    // Unlike the database name in the previous test, a server name with blanks around it still
    // connects.
    const ConexionRef prueba = ConexionPruebaAnioAnterior(QStringLiteral("  ") + d.servidor + QStringLiteral(" "),
                                                          d.usuario, d.contrasena, abierta);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(FilasConfiguracion(), 0);
    ConexionPruebaAnioAnterior(EsPostgres() ? QStringLiteral("servidor-que-no-existe.invalid")
                                            : QStringLiteral("sqlite:/no/existe"),
                               d.usuario, d.contrasena, abierta);
    EXPECT_FALSE(abierta);
}

// Which documents of the previous year are still unpaid.
TEST_P(AnioAnterior, LosCandidatosSonLosDocumentosQueNingunPagoVivoToca)
{
    Proveedor(1, QStringLiteral("ACME"), QStringLiteral("2111 001"));
    Proveedor(2, QStringLiteral("BETA"), QStringLiteral("2111 002"));
    struct Caso {
        int folio;
        const char* medio;  // nullptr: no payout
        // "G" is a live payout and takes the document off the unpaid list; "B" is a cancelled one
        // and leaves it there. Not used when medio is null, because no payout is created.
        const char* estatus;
        bool presente;
    };
    const Caso casos[] = {
        {10, nullptr, "", true},       {11, "cheque", "G", false}, {12, "cadena", "G", false},
        {13, "caja", "G", false},      {14, "cheque", "B", true},  {15, "cadena", "B", true},
        {16, "caja", "B", true},
    };
    // Every payout takes the next folio from 100 up, whatever its medium, so no two share one and
    // none equals an order's folio.
    int folioPago = 100;
    for (const Caso& c : casos) {
        Orden(c.folio, 1, "1000.50");
        // Kind 1 means the payout is for an order. The last argument is the key it pays: the bare
        // folio for a whole order, "folio-instalment" for a part.
        if (c.medio) Pago(c.medio, folioPago++, c.estatus, 1, c.folio, QString::number(c.folio));
    }
    Orden(17, 1, "10", "C");  // cancelled
    EnAnterior(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave) VALUES (18, 1)"));  // no lines
    // Order 20 goes by instalments: never whole; 20-1 unpaid, 20-2 paid by a live cheque, 20-3
    // named by a cancelled one.
    Orden(20, 2, "900");
    Parcialidad(20, 1, 501, "300");
    Parcialidad(20, 2, 502, "300");
    Parcialidad(20, 3, 503, "300");
    Pago("cheque", folioPago++, "G", 1, 20, QStringLiteral("20-2"));
    Pago("caja", folioPago++, "B", 1, 20, QStringLiteral("20-3"));
    // Order 21's instalment 2 is held by a live cheque whose key was saved as typed ("021-02"):
    // still paid; its instalments 1 and 12 are not.
    Orden(21, 2, "900");
    Parcialidad(21, 1, 511, "300");
    Parcialidad(21, 2, 512, "300");
    // Instalment 12 sits beside 1 and 2 to catch loose text matching: "021-02" has to be read as
    // order 21, instalment 2, and must not touch 21-12 or 21-1.
    Parcialidad(21, 12, 513, "300");
    Pago("cheque", folioPago++, "G", 1, 21, QStringLiteral("021-02"));
    // A payout of kind 2 with the folio of an order does not pay the order.
    Pago("cheque", folioPago++, "G", 2, 10, QStringLiteral("10"));

    // Orders 11 to 13 drop out through their live payouts, 17 as cancelled, 18 for having no
    // lines, and 20 and 21 because they are listed by instalment below. Order 10 stays despite the
    // kind 2 payout with its folio.
    EXPECT_EQ(Folios(SqlOrdenesSinPagarADEFAS(), "Folio"),
              (std::set<QString>{QStringLiteral("10"), QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")}));
    EXPECT_EQ(Folios(SqlParcialidadesSinPagarADEFAS(), "OCP_Folio", "OCP_Parcialidad"),
              (std::set<QString>{QStringLiteral("20-1"), QStringLiteral("20-3"), QStringLiteral("21-1"),
                                 QStringLiteral("21-12")}));
    // Relies on the statement ending in an open WHERE with the order table aliased as o, so that a
    // condition can be appended. Changing either breaks this use.
    const auto total = anterior->Ejecuta(SqlOrdenesSinPagarADEFAS() + QStringLiteral(" AND o.SMSC_FolioORC = 10"));
    ASSERT_TRUE(total && !total->EOF_());
    // The text must be exactly 1000.5: up to seven characters are kept and six are expected, so
    // "1000.50" would fail.
    EXPECT_EQ(total->Campo(QStringLiteral("Total")).toString().left(7), QStringLiteral("1000.5"));

    Recibo(30, QStringLiteral("R-30"), QStringLiteral("JUAN"), QStringLiteral("2112 001"));
    Recibo(31, QStringLiteral("R-31"), QStringLiteral("PEDRO"), QStringLiteral("2112 002"));
    Recibo(32, QStringLiteral("R-32"), QStringLiteral("LUIS"), QStringLiteral("2112 003"));
    Pago("cheque", folioPago++, "G", 2, 31, QStringLiteral("R-31"));
    Pago("cadena", folioPago++, "B", 2, 32, QStringLiteral("R-32"));
    // Receipt 30 has no payout and is excluded only by its own cancellation; 31 is paid by a live
    // cheque. That leaves 32, whose only payout is cancelled.
    EnAnterior(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Estatus = 'B' WHERE SPA_Folio = 30"));
    EXPECT_EQ(Folios(SqlRecibosSinPagarADEFAS(), "SPA_Folio"), (std::set<QString>{QStringLiteral("32")}));
}

TEST_P(AnioAnterior, CargarCuentasAgregaCadaCuentaUnaVezYConservaLasAsignadas)
{
    // The trailing blank is deliberate: it must be trimmed so that this account and the receipt's
    // "2111 001" make one row, not two.
    Proveedor(1, QStringLiteral("ACME"), QStringLiteral("2111 001 "));
    Proveedor(2, QStringLiteral("BETA"), QStringLiteral("2111 002"));
    Proveedor(3, QStringLiteral("SIN CUENTA"), QString());
    Proveedor(4, QStringLiteral("PAGADO"), QStringLiteral("2111 004"));
    Orden(10, 1, "100");
    Orden(11, 2, "100");
    Parcialidad(11, 1, 500, "50");
    Orden(12, 3, "100");
    Orden(13, 4, "100");
    Pago("cheque", 100, "G", 1, 13, QStringLiteral("13"));
    // The same account comes from a receipt too.
    Recibo(30, QStringLiteral("R-30"), QStringLiteral("ACME"), QStringLiteral("2111 001"));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) "
                                            "VALUES ('2111 002', '2119 002')")));
    // CargarCuentas is given only the company connection, and finds the previous year through the
    // saved configuration, so this must come before it.
    GuardaConfiguracionDePrueba();

    std::vector<CuentaADEFAS> filas;
    ASSERT_TRUE(CargarCuentas(*con, filas, QStringLiteral("Cuentas ADEFAS"))) << dialogos.Textos().join(u'\n').toStdString();
    // Order 10 and receipt 30 give 2111 001, instalment 11-1 gives 2111 002 and order 12 gives the
    // empty account. Supplier 4's only order is paid, so 2111 004 is missing. Rows come sorted by
    // account, the empty one first.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].cuentaProv, QString());
    EXPECT_EQ(filas[1].cuentaProv, QStringLiteral("2111 001"));
    EXPECT_EQ(filas[1].cuentaADEFAS, QString());
    EXPECT_EQ(filas[2].cuentaProv, QStringLiteral("2111 002"));
    EXPECT_EQ(filas[2].cuentaADEFAS, QStringLiteral("2119 002"));
    EXPECT_FALSE(gConexionADEFAS);

    // Loading again adds nothing.
    ASSERT_TRUE(CargarCuentas(*con, filas, QStringLiteral("Cuentas ADEFAS")));
    // The same vector is passed in already holding three rows, so a size of 3 also shows that the
    // load replaces its contents instead of appending.
    EXPECT_EQ(filas.size(), 3u);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'\n').toStdString();
}

TEST_P(AnioAnterior, GuardarCuentasEscribeSoloLosCambiosYExigeCuentasDeUltimoNivel)
{
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) VALUES "
                                            "('', '2119 000'), ('2111 001', ''), ('2111 002', '2119 002')")));
    // For this test an account is of last level when it has exactly one blank: "2119 001" passes,
    // while "2119" and the empty text don't.
    const auto esPosteo = [](const QString& c) { return c.count(u' ') == 1; };
    const std::vector<CuentaADEFAS> malas{{QStringLiteral("2111 001"), QStringLiteral("2119 001")},
                                          {QStringLiteral("2111 002"), QStringLiteral("2119")}};
    // The result is a zero-based index, so 1 points at the second pair, whose "2119" isn't of last
    // level.
    EXPECT_EQ(PrimeraCuentaNoPosteoADEFAS(malas, esPosteo), 1);
    const std::vector<CuentaADEFAS> buenas{{QStringLiteral("2111 001"), QStringLiteral("2119 001")},
                                           {QStringLiteral("2111 002"), QString()}};
    // The predicate would reject the empty text, so -1 shows that a pair with no account assigned
    // is skipped by the check.
    EXPECT_EQ(PrimeraCuentaNoPosteoADEFAS(buenas, esPosteo), -1);
    ASSERT_TRUE(GuardaCuentasADEFAS(*con, buenas));
    std::vector<CuentaADEFAS> filas;
    ASSERT_TRUE(LeeCuentasADEFAS(*con, filas));
    ASSERT_EQ(filas.size(), 3u);
    // The mapping of the empty supplier account survives a save.
    EXPECT_EQ(filas[0].cuentaADEFAS, QStringLiteral("2119 000"));
    EXPECT_EQ(filas[1].cuentaADEFAS, QStringLiteral("2119 001"));
    // Saving an empty account is a change like any other: it clears the 2119 002 stored before.
    EXPECT_EQ(filas[2].cuentaADEFAS, QString());
}

}  // namespace

// Runs each TEST_P above on the database engines; without an instantiation GoogleTest would run
// none of them. The EsPostgres() branches serve the differences between engines.
PROVEXA_INSTANCIA_MOTORES(AnioAnterior);
