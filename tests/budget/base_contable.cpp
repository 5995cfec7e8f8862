/*
 * Gives each test two databases on the engine it runs with: a copy of the installed schema on
 * `con`, and an accounting database copied from a template, reached through `contable`. SetUp
 * opens both, points the program's global connection and parameters at them and clears the link
 * state that would outlast a test. The helpers then run SQL on one side or the other, and TearDown
 * checks the entries left in the accounting database before letting everything go.
 */
#include "support/enlace_prueba.h"
#include "base_contable.h"

#include "core/cifrado.h"
#include "core/procedimientos_nucleo.h"
#include "core/valores.h"
#include "platform/sql/guion.h"

namespace provexa::pruebas {
namespace {

// Account keys follow the mask 'XXXX XX XXX': '5101 01 001' is a third-level key under '5101 01',
// which is under '5101'. CCCTO appears both as 'S' and 's', and CNOMLARGO as filled, empty and
// blanks only, so tests meet each form.
const char* const kContenido =
    "INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('RCTA', 'XXXX XX XXX');"
    "INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('RCCTO', 'XX XX XX');"
    "INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
    "('5101', 'MATERIALES Y SUMINISTROS', '', 'N', 'D', 1, 0),"
    "('5101 01', 'MATERIALES DE OFICINA', '', 'N', 'D', 2, 0),"
    "('5101 01 001', 'PAPELERIA', 'PAPELERIA Y ARTICULOS DE ESCRITORIO', 'S', 'D', 3, 1),"
    "('5101 01 002', 'ARTICULOS DE LIMPIEZA', '   ', 's', 'D', 3, 1),"
    "('2101', 'PROVEEDORES', '', 'N', 'A', 1, 0),"
    "('2101 01', 'PROVEEDORES LOCALES', '', 'N', 'A', 2, 1),"
    "('1102', 'BANCOS', '', 'N', 'D', 1, 0),"
    "('1102 01', 'BANCO DEL CENTRO', '', 'N', 'D', 2, 0),"
    "('1102 01 001', 'CUENTA DE CHEQUES', '', 'N', 'D', 3, 1);"
    "INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
    "('01', 'PRESIDENCIA', 1, 0), ('01 02', 'TESORERIA', 2, 0), ('01 02 03', 'CAJA GENERAL', 3, 1);"
    "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01, PPVAL02, PPVAL03, PPVAL12) VALUES "
    "('5101 01 001', 'P', 'S', 1000, 1000, 1000, 500), ('5101 01 001', 'R', 'S', 0, 250, 0, 0);"
    "INSERT INTO [Presupuestos Adicionales] (PCTAS, PCONTAD, PPTIPO, PPREG, PPVAL01, PPVAL02) VALUES "
    "('5101 01 001', '01 02 03', 'P', 'S', 400, 400);"
    "INSERT INTO [Saldos Mensuales] (EECTAS, EEREG, EEMOVD01, EEMOVH01, EEMOVD02) VALUES "
    "('5101 01 001', 'S', 300, 20, 150.5);"
    "INSERT INTO [Saldos Mensuales CA] (EECTAS, EECONTAD, EEREG, EEMOVD01) VALUES "
    "('5101 01 001', '01 02 03', 'S', 120);"
    "INSERT INTO Directorio (DIR_CVE, DIR_NOM) VALUES (7, 'PAPELERA DEL NORTE');"
    "INSERT INTO BANCOS (CUENTA, FOLIO, FOLIOT) VALUES ('1102 01 001', 150, 20);"
    "INSERT INTO REGISTRO (CLAVE, VALOR) VALUES ('TPOL1', 'DDIARIO        EEGRESOS       IINGRESOS      ');"
    "INSERT INTO TIPOPOL (TIPPOL1) VALUES ('DDIARIO     EEGRESOS    IINGRESOS   ')";

// The accounting database every test starts from: the shipped script and the contents above.
Plantilla PlantillaContable()
{
    const QString contenido = QString::fromUtf8(kContenido);
    // The contents go both into the template's text and into the function that fills it, so an
    // edit of kContenido reaches the two together. The function keeps its own copy of the string
    // because it outlives this call.
    return {QStringLiteral("contable"), GuionBaseContable() + contenido, [contenido](sql::Conexion& c) {
                const auto r = CreaBaseContable(c);
                // The contents run only on a base that was created; otherwise the creation's own
                // result is returned, with the statement that failed there.
                return r.ok ? sql::EjecutaGuion(c, contenido, true) : r;
            }};
}

}  // namespace

void PruebaContable::SetUp()
{
    const auto r = CopiaEsquemaInstalado();
    // Asked before r.ok, so that a skipped test is not reported as failed.
    if (IsSkipped()) return;
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    ASSERT_TRUE(con);
    RegistraProcedimientosNucleo();
    RegistraProcedimientosPresupuesto();
    gConexion = con;
    gEmpClave = 1;

    CopiaPlantilla copia = BaseDePrueba::CopiaDe(GetParam(), PlantillaContable());
    ASSERT_TRUE(copia.base) << copia.resultado.sentenciaFallida.toStdString() << ": "
                            << copia.resultado.error.descripcion.toStdString();
    baseContable_ = std::move(copia.base);
    datosContable = baseContable_->Datos();
    // The link setting depends on the engine: for SQLite it is "1 ", then the file of this test's
    // copy; for a server it is built from the login made for that copy.
    if (GetParam() == sql::Motor::SQLite) {
        ajuste = QStringLiteral("1 ") + datosContable.archivo;
    } else {
        ajuste = pruebas::AjusteServidorContable(pruebas::LoginDeEnlacePrueba(datosContable));
    }
    contable = AbreContable();
    ASSERT_TRUE(contable);

    // The parameters are replaced whole before the link is switched on, so nothing set by an
    // earlier test remains.
    Parametros() = CParametros{};
    Parametros().EMP_EnlaceContable = true;
    Parametros().EMP_DBaseContableCta = ajuste;
    // The product segments follow the parameters, as a login leaves them.
    gSegmentosProducto = {};
    // The program's own accounting connection starts closed and marked unavailable, although
    // `contable` is already open: a test that needs the link has to make the program open it.
    gConexionContable.reset();
    gContabilidadDisponible = false;
    gTipoConexionContable = 0;
    gEnlaceContableOK = false;
    gLongitudesCuenta.clear();
    // The cost centre widths start as a single 0, while the account widths start as an empty list.
    gLongitudesCCosto.assign(1, 0);
    gNivelesCuenta = gNivelesCCosto = 0;
    gCaracteresNivelCCosto.fill(0);
    gCaracteresNivelCuenta.fill(0);
    gMascaraCuenta.clear();
    sql::Err().Clear();
}

void PruebaContable::TearDown()
{
    // Every entry a test leaves in the accounting database balances: debits equal credits.
    if (contable) {
        // Grouped by type, number and user. Debits of 100 against credits of 100 give 0 and drop
        // out; 100 against 90 leave 10 and are reported. Rounding to two decimals keeps floating
        // point residue from counting as a difference.
        const auto rs = contable->Ejecuta(QStringLiteral(
            "SELECT PTPOL, PNPOL, PMUSUARIO, ROUND(SUM(CASE WHEN PDH = 'D' THEN PIMP ELSE 0 END), 2), "
            "ROUND(SUM(CASE WHEN PDH = 'H' THEN PIMP ELSE 0 END), 2) FROM [Polizas Diario] GROUP BY PTPOL, PNPOL, "
            "PMUSUARIO HAVING ROUND(SUM(CASE WHEN PDH = 'D' THEN PIMP WHEN PDH = 'H' THEN -PIMP ELSE 0 END), 2) <> 0"));
        // A test that put another file in the accounting database's place has no entries to check.
        for (; rs && !rs->EOF_(); rs->MoveNext())
            ADD_FAILURE() << "La póliza " << NuloATexto(rs->Campo(0)).toStdString() << " " << NuloALargo(rs->Campo(1))
                          << " del usuario " << NuloALargo(rs->Campo(2)) << " no cuadra: cargos "
                          << NuloATexto(rs->Campo(3)).toStdString() << ", abonos " << NuloATexto(rs->Campo(4)).toStdString();
    }
    // Both accounting connections are dropped before the database they use. This also runs after a
    // SetUp that stopped halfway, when `contable` may still be null.
    gConexionContable.reset();
    contable.reset();
    baseContable_.reset();
    gConexion.reset();
    gRecordset.reset();
    gComando.reset();
    Parametros() = CParametros{};
    PruebaConMotor::TearDown();
}

// Each call opens a separate connection, so a test can look at the data from a second session.
// Null when it cannot be opened.
sql::ConexionRef PruebaContable::AbreContable() const
{
    auto c = std::make_shared<sql::Conexion>(datosContable);
    if (!c->Abre()) return nullptr;
    return c;
}

// A failure here ends only this helper; the calling test goes on, marked as failed.
void PruebaContable::EjecutaContable(const QString& guion)
{
    const auto r = sql::EjecutaGuion(*contable, guion);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
}

void PruebaContable::EjecutaContable(const QString& sql, const QVariantList& valores)
{
    ASSERT_TRUE(contable->Ejecuta(sql, valores))
        << sql.toStdString() << ": "
        << (contable->Errors().isEmpty() ? std::string() : contable->Errors().first().descripcion.toStdString());
}

// First column of the first row. A failed query, no rows and a stored NULL can all come back as a
// null value, so an expected null does not prove that the query ran.
QVariant PruebaContable::ValorContable(const QString& sql, const QVariantList& valores)
{
    const auto rs = contable->Ejecuta(sql, valores);
    return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
}

// The same reading on `con`, the installed schema, not the accounting database.
QVariant PruebaContable::Valor(const QString& sql, const QVariantList& valores)
{
    const auto rs = con->Ejecuta(sql, valores);
    return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
}

void PruebaContable::CatalogoDePolizas()
{
    QStringList cuentas{QStringLiteral("1101 01"), QStringLiteral("1150 02"), QStringLiteral("1151 01"),
                        QStringLiteral("1151 02"), QStringLiteral("1190 01"), QStringLiteral("5101 01"),
                        QStringLiteral("5101 02")};
    for (int i = 0; i <= 9; ++i) cuentas << QStringLiteral("2101 01 00%1").arg(i);
    // Four accounts for each type: type 1 gives '8101', '8101 01', '8102' and '8102 01'.
    for (int tipo = 1; tipo <= 5; ++tipo)
        for (const QString& lado : {QStringLiteral("01"), QStringLiteral("02")})
            cuentas << QStringLiteral("8") + QString::number(tipo) + lado
                    << QStringLiteral("8") + QString::number(tipo) + lado + QStringLiteral(" 01");
    for (const QString& c : cuentas) {
        // Update first, then insert if absent. '5101 01' is already in the template with NIVELA 0,
        // so it is raised to 1 and the insert adds nothing; a second call adds no duplicates.
        EjecutaContable(QStringLiteral("UPDATE CUENTAS SET NIVELA = 1 WHERE CCTAS = ?"), {c});
        EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CCCTO, CNAT, NIVEL, NIVELA) SELECT ?, 'CUENTA DE "
                                       "POLIZAS', 'N', 'D', 2, 1 WHERE NOT EXISTS (SELECT 1 FROM CUENTAS WHERE CCTAS = ?)"),
                        {c, c});
    }
}

// Sets the widths without opening the link: 4, 2, 3 split '5101 01 001' and 2, 2, 2 split '01 02
// 03'. To be called after SetUp, which clears them.
void PruebaContable::CargaAnchosDePrueba()
{
    gLongitudesCuenta = {4, 2, 3};
    gLongitudesCCosto = {2, 2, 2};
    Parametros().EMP_NivelesCuenta = 3;
    Parametros().EMP_NivelesCCosto = 3;
}

// Counted by the dialog's title alone, whatever its text, among those shown since the list was
// last cleared.
int PruebaContable::MensajesDeEnlace() const
{
    int n = 0;
    for (const auto& m : dialogos.mostrados)
        if (m.titulo == QStringLiteral("Conexión con Vantrel")) ++n;
    return n;
}

}  // namespace provexa::pruebas
