// The product procedure on both engines: reads by code and by position past both ends, the
// proposed code, inserts and updates with every value in its column, the supplier row, code
// changes carried to every row that names the product, and the columns that name a product.

#include "base_productos.h"

#include <QRegularExpression>
#include <atomic>
#include <set>
#include <thread>

#include "platform/sql/errores.h"

namespace provexa::pruebas {
namespace {

namespace v = catalogos::valor_producto;
using catalogos::accion_producto::kGuardar;

// Gives each test a complete call to the product procedure. Valores builds a valid argument list,
// the test changes the positions it cares about, Llama runs it, and Nativo, Columna and Cuenta
// read back the error or the stored rows. The anterior code decides what a save means: empty
// inserts, equal to the code rewrites, different from it renames.
class ProcedimientoProducto : public PruebaProductos {
protected:
    // The 44 values of a product of line 1, subline 1, one unit, tax type 1 and currency 1.
    static QVariantList Valores(int accion, const QString& codigo, const QString& anterior = QString())
    {
        // Positions not set below stay at 0, and tests rely on that: supplier 0 stands for no
        // supplier, and the internal number is left for the procedure to assign.
        QVariantList x(v::kTotal, 0);
        x[v::kAccion] = accion;
        x[v::kCodigo] = codigo;
        x[v::kCodigoOLD] = anterior;
        x[v::kDescripcion] = QStringLiteral("LAPIZ");
        x[v::kImpuesto] = 1;
        // The purchase and sale units differ on purpose, as do the four quantities further down,
        // so that two values stored in each other's columns would show.
        x[v::kUnidadCompra] = 2;
        x[v::kUnidadVenta] = 1;
        x[v::kUsaLinea] = x[v::kUsaSLinea] = 1;
        x[v::kLinea] = x[v::kSLinea] = 1;
        x[v::kActivo] = 1;
        x[v::kMoneda] = 1;
        x[v::kTipoCosteo] = 1;
        x[v::kEsProducto] = 1;
        x[v::kFechaAlta] = QDate(2026, 3, 4);
        x[v::kMaximo] = 10.0;
        x[v::kMinimo] = 2.0;
        x[v::kReorden] = 5.0;
        x[v::kUnidadEXC] = 12.0;
        return x;
    }
    // Uses c when one is given and the fixture's connection otherwise. A false result means the
    // call was refused; Nativo reads the reason from the fixture's connection only.
    sql::RecordsetRef Llama(const QVariantList& x, sql::ConexionRef c = {})
    {
        return sql::EjecutaProcedimiento(c ? *c : *con, QStringLiteral("GEN_SP_Producto"), x);
    }
    // Code of the first error on the connection, or 0 when there is none, so it also serves as the
    // message of a failed assertion.
    long Nativo() const { return con->Errors().isEmpty() ? 0 : con->Errors().first().nativo; }
    // A column name cannot be a bound parameter, so it is put into the text of the query, while
    // the code is bound. Pass only names written in the tests.
    QString Columna(const QString& codigo, const QString& columna)
    {
        return TextoValor(Valor(QStringLiteral("SELECT %1 FROM GEN_Producto WHERE PRD_Codigo = ?").arg(columna), {codigo}));
    }
    // The table must have a PRD_Codigo column, since the count filters on it.
    long Cuenta(const QString& tabla, const QString& codigo)
    {
        return NuloALargo(Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRD_Codigo = ?").arg(tabla), {codigo}));
    }
};

TEST_P(ProcedimientoProducto, LasColumnasQueNombranUnProductoSonLasDelGuionDeInstalacion)
{
    // Every column of the install script whose foreign key names a product code, and every
    // other column named PRD_Codigo (histories and work rows without a foreign key).
    std::set<QString> guion;
    const QString texto = GuionInstalacion();
    // A table may end with a storage clause before its ";" (WITH (FILLFACTOR = n)).
    const QRegularExpression tablaRe(QStringLiteral("CREATE TABLE (\\w+) \\((.*?)\\n\\)[^;\\n]*;"),
                                     QRegularExpression::DotMatchesEverythingOption);
    // Finds a foreign key written on the column's own line. The [^,] keeps the match inside one
    // column definition; without it, a VARCHAR(24) column could be paired with the REFERENCES of a
    // later one.
    const QRegularExpression columnaRe(QStringLiteral("\\n\\s+(\\w+) VARCHAR\\(24\\)[^,]*?REFERENCES GEN_Producto \\(PRD_Codigo\\)"));
    // Finds the foreign keys declared apart from their column, as a separate clause of the table.
    const QRegularExpression llaveRe(QStringLiteral("FOREIGN KEY \\((\\w+)\\) REFERENCES GEN_Producto \\(PRD_Codigo\\)"));
    const QRegularExpression nombreRe(QStringLiteral("\\n\\s+(PRD_Codigo) VARCHAR"));
    for (auto t = tablaRe.globalMatch(texto); t.hasNext();) {
        const auto m = t.next();
        // The product table itself is left out: its PRD_Codigo is the code and not a reference to
        // it.
        if (m.captured(1) == QStringLiteral("GEN_Producto")) continue;
        // One column can match more than one pattern, for instance a PRD_Codigo with its foreign
        // key on the same line. The set keeps it once.
        for (const QRegularExpression* re : {&columnaRe, &llaveRe, &nombreRe})
            for (auto c = re->globalMatch(m.captured(2)); c.hasNext();)
                guion.insert((m.captured(1) + QLatin1Char('.') + c.next().captured(1)).toLower());
    }
    // Stops the test if the patterns no longer fit the script, before the comparison reports a
    // confusing difference. The two tables that follow check that columns without a foreign key
    // are found as well.
    ASSERT_GE(guion.size(), 10u);
    ASSERT_TRUE(guion.count(QStringLiteral("psr_productogenerado.prd_codigo")));
    ASSERT_TRUE(guion.count(QStringLiteral("psr_productodescartado.prd_codigo")));

    std::vector<std::pair<QString, QString>> columnas;
    ASSERT_TRUE(catalogos::ColumnasQueNombranProducto(*con, columnas));
    std::set<QString> leidas;
    // Both sides are put in lower case, so the case in which an engine reports its names does not
    // count.
    for (const auto& [tabla, columna] : columnas) leidas.insert((tabla + QLatin1Char('.') + columna).toLower());
    // Equality fails both ways: on a column of the script that the code change would miss, and on
    // one it would touch without reason.
    EXPECT_EQ(leidas, guion);
}

TEST_P(ProcedimientoProducto, LeePorCodigoYPorPosicionSinPasarDeLosExtremos)
{
    struct Caso {
        int accion;
        const char* codigo;
        const char* esperado;  // "" no row
    };
    // Action 1 reads by code, 6 gives the first product, 7 the one before, 8 the one after and 9
    // the last. Going back from 000001 gives no row, although the reserved product 0 sorts before
    // it, and going on from 000003 does not wrap round.
    const Caso casos[] = {
        {1, "000002", "000002"}, {1, "999999", ""},       {1, "0", ""},  // the reserved product is never read
        {6, "", "000001"},       {7, "000001", ""},       {7, "000003", "000002"},
        {8, "000002", "000003"}, {8, "000003", ""},       {9, "", "000003"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.accion) + " " + c.codigo);
        const auto rs = Llama(Valores(c.accion, QString::fromLatin1(c.codigo)));
        // No row is not a failure: the call must return a recordset, and its being at the end is
        // what says that nothing was found.
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->EOF_() ? QString() : rs->Campo(QStringLiteral("PRD_Codigo")).toString(),
                  QString::fromLatin1(c.esperado));
    }

    // The descriptions of the keys and the supplier come with the row.
    const auto rs = Llama(Valores(1, QStringLiteral("000002")));
    ASSERT_TRUE(rs && !rs->EOF_());
    const std::pair<const char*, const char*> columnas[] = {
        {"PRD_Descripcion", "HOJAS CARTA"}, {"UnidadCompra", "PIEZA"},     {"UnidadVenta", "PIEZA"},
        {"TII_Descripcion", "IVA 16"},      {"TIM_Descripcion", "PESOS"},  {"LIN_Descripcion", "LINEA 1"},
        {"SLI_Descripcion", "SubLINEA 1"},  {"PRO_Clave", "2"},           {"PRO_Nombre", "PAPELERA DEL NORTE"}};
    for (const auto& [columna, valor] : columnas)
        EXPECT_EQ(TextoValor(rs->Campo(QString::fromLatin1(columna))), QString::fromUtf8(valor)) << columna;
    // A product without a supplier must still be read, with the supplier's columns null. If the
    // query demanded a supplier, this product would vanish from the results.
    const auto sin = Llama(Valores(1, QStringLiteral("000003")));
    ASSERT_TRUE(sin && !sin->EOF_());
    EXPECT_TRUE(sin->Campo(QStringLiteral("PRO_Clave")).isNull());
}

TEST_P(ProcedimientoProducto, ProponeElMayorCodigoNumericoMasUnoYNuloSinNinguno)
{
    // ABC is there to be ignored: the highest numeric code is 000003, so the proposal is 4. A
    // conversion applied to every code would fail on this row.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                           "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('ABC', 'X', 1, 1, 1, 1, 1, 1)"));
    auto rs = Llama(Valores(5, QString()));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(QStringLiteral("Folio")).toLongLong(), 4);

    // The rows that refer to products go first, since their foreign keys would stop the last
    // delete. Only the reserved product 0 stays, and it must not count as a numeric code: the
    // proposal is null and not 1.
    Ejecuta(QStringLiteral("DELETE FROM FAC_DetalleListaPrecio; DELETE FROM INV_ProveedorProducto; "
                           "DELETE FROM GEN_Producto WHERE PRD_Codigo <> '0'"));
    rs = Llama(Valores(5, QString()));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_TRUE(rs->Campo(QStringLiteral("Folio")).isNull());
}

TEST_P(ProcedimientoProducto, UnProductoNuevoGuardaCadaValorEnSuColumnaYSoloSeInserta)
{
    QVariantList x = Valores(kGuardar, QStringLiteral("000010"));
    // The supplier has no column in the product's row. It is stored as a link in
    // INV_ProveedorProducto and is checked there.
    x[v::kProveedor] = 2;
    x[v::kObservaciones] = QStringLiteral("PARA OFICINA");
    x[v::kImpuesto2] = 1;
    x[v::kCuenta] = QStringLiteral("5101 01 001");
    ASSERT_TRUE(Llama(x)) << Nativo();

    // PRD_Clave was sent as 0 and comes back as 4, the number after the highest one in use, so the
    // procedure assigns it.
    const std::pair<const char*, const char*> esperado[] = {
        {"PRD_Clave", "4"},          {"PRD_Descripcion", "LAPIZ"}, {"PRD_Observaciones", "PARA OFICINA"},
        {"PRD_UnidadCompra", "2"},   {"PRD_UnidadVenta", "1"},     {"PRD_Maximo", "10"},
        {"PRD_Minimo", "2"},         {"PRD_Reorden", "5"},         {"PRD_UnidadEXC", "12"},
        {"TII_Clave2", "1"},         {"PRD_TipoCosteo", "1"},      {"PRD_CuentaContab", "5101 01 001"},
        {"PRD_Activo", "1"},         {"PRD_UsaSSLinea", "0"}};
    for (const auto& [columna, valor] : esperado)
        EXPECT_EQ(Columna(QStringLiteral("000010"), QString::fromLatin1(columna)), QString::fromUtf8(valor)) << columna;
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT PRD_FechaAlta FROM GEN_Producto WHERE PRD_Codigo = '000010'"))),
              QDate(2026, 3, 4));
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT PRO_Clave FROM INV_ProveedorProducto WHERE PRD_Codigo = '000010'"))),
              QStringLiteral("2"));

    // Stored meanwhile by another workstation: a new product never overwrites it.
    x[v::kDescripcion] = QStringLiteral("OTRO");
    // The old code is still empty, so this is a second insert of 000010 and not an update. It must
    // fail as a duplicate key and leave LAPIZ in place.
    EXPECT_FALSE(Llama(x));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    EXPECT_EQ(Columna(QStringLiteral("000010"), QStringLiteral("PRD_Descripcion")), QStringLiteral("LAPIZ"));
}

TEST_P(ProcedimientoProducto, ConElMismoCodigoReescribeElProductoYSuProveedor)
{
    // The old code equals the new one, which makes this a rewrite of the existing row.
    QVariantList x = Valores(kGuardar, QStringLiteral("000002"), QStringLiteral("000002"));
    x[v::kClave] = 77;  // the internal number stays as stored
    ASSERT_TRUE(Llama(x)) << Nativo();
    EXPECT_EQ(Columna(QStringLiteral("000002"), QStringLiteral("PRD_Descripcion")), QStringLiteral("LAPIZ"));
    EXPECT_EQ(Columna(QStringLiteral("000002"), QStringLiteral("PRD_Clave")), QStringLiteral("2"));
    EXPECT_EQ(Cuenta(QStringLiteral("INV_ProveedorProducto"), QStringLiteral("000002")), 0);  // supplier 0: none

    x[v::kProveedor] = 1;
    // The save before this one had removed the link, so this one must create it. The count of 1
    // below rules out a second link beside it.
    ASSERT_TRUE(Llama(x));
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT PRO_Clave FROM INV_ProveedorProducto WHERE PRD_Codigo = '000002'"))),
              QStringLiteral("1"));
    EXPECT_EQ(Cuenta(QStringLiteral("INV_ProveedorProducto"), QStringLiteral("000002")), 1);
}

TEST_P(ProcedimientoProducto, GuardarSoloTocaElProveedorMostradoYConservaLosDemas)
{
    // Product 000002 is supplied by 2 (the one shown) and by 3 and 4, each with a remark.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (3, 'TERCERO');"
                           "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (4, 'CUARTO');"
                           "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (5, 'QUINTO');"
                           "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave, PRP_Observacion) "
                           "VALUES ('000002', 3, 'PRECIO ESPECIAL');"
                           "INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave, PRP_Observacion) "
                           "VALUES ('000002', 4, 'ALTERNO')"));
    // Gives the links as "supplier|remark" in order of supplier, separated by spaces. A null
    // remark reads as empty, so a plain link to supplier 2 is "2|".
    auto enlaces = [&] {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PRO_Clave, PRP_Observacion FROM INV_ProveedorProducto "
                                                    "WHERE PRD_Codigo = '000002' ORDER BY PRO_Clave"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << TextoValor(rs->Campo(0)) + QLatin1Char('|') + NuloATexto(rs->Campo(1));
        return r.join(QLatin1Char(' '));
    };
    struct Caso {
        int proveedor;
        const char* enlaces;
    };
    // The cases run in order, and each starts from the links the one before left. The shown
    // supplier is the one with the lowest key: after saving 5 the links are 3, 4 and 5, so 3 is
    // shown. Saving 4 then removes 3 and keeps the existing link to 4 with its remark. Reordering
    // the cases breaks the expected texts.
    const Caso casos[] = {
        {2, "2| 3|PRECIO ESPECIAL 4|ALTERNO"},  // only the description changed
        {1, "1| 3|PRECIO ESPECIAL 4|ALTERNO"},  // the shown supplier changed
        {5, "3|PRECIO ESPECIAL 4|ALTERNO 5|"},  // ... and again, now shown after the others
        {4, "4|ALTERNO 5|"},                    // the shown one gives way to a supplier it already has
        {0, "5|"},                              // the field emptied: the shown link goes
        {0, ""},
        {2, "2|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.proveedor);
        // The values are built afresh for each case, so only the supplier differs from one save to
        // the next.
        QVariantList x = Valores(kGuardar, QStringLiteral("000002"), QStringLiteral("000002"));
        x[v::kProveedor] = c.proveedor;
        ASSERT_TRUE(Llama(x)) << Nativo();
        EXPECT_EQ(enlaces(), QString::fromUtf8(c.enlaces));
    }
}

TEST_P(ProcedimientoProducto, UnCambioDeCodigoLlegaACadaFilaQueNombraAlProducto)
{
    // Gives 000003 a supplier link, so that the change of code has a row to carry in this table
    // too.
    Ejecuta(QStringLiteral("INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES ('000003', 1)"));
    // The reorder history names the product without a foreign key.
    Ejecuta(QStringLiteral("INSERT INTO PSR_ProductoGenerado (ALM_Clave, SMSC_Consecutivo, PRD_Codigo) VALUES (1, 7, '000003');"
                           "INSERT INTO PSR_ProductoDescartado (ALM_Clave, PRD_Codigo) VALUES (1, '000003')"));
    // Old and new code differ, so the product is renamed from 000003 to 000009.
    QVariantList x = Valores(kGuardar, QStringLiteral("000009"), QStringLiteral("000003"));
    // The supplier already linked is sent again. With 0 the save would drop the link, and there
    // would be nothing to count under the new code.
    x[v::kProveedor] = 1;
    ASSERT_TRUE(Llama(x)) << Nativo();
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000009")}));
    // No foreign key leads to these two tables, so a cascade could not reach them; the procedure
    // has to update them itself. Both codes are counted, because a row copied instead of changed
    // would pass the first check alone.
    for (const char* tabla : {"PSR_ProductoGenerado", "PSR_ProductoDescartado"}) {
        EXPECT_EQ(Cuenta(QString::fromLatin1(tabla), QStringLiteral("000009")), 1) << tabla;
        EXPECT_EQ(Cuenta(QString::fromLatin1(tabla), QStringLiteral("000003")), 0) << tabla;
    }
    EXPECT_EQ(Cuenta(QStringLiteral("FAC_DetalleListaPrecio"), QStringLiteral("000009")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("FAC_DetalleListaPrecio"), QStringLiteral("000003")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("INV_ProveedorProducto"), QStringLiteral("000009")), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("INV_ProveedorProducto"), QStringLiteral("000003")), 0);

    // A code another product holds is refused, and nothing moves.
    x = Valores(kGuardar, QStringLiteral("000002"), QStringLiteral("000009"));
    // Code 000002 belongs to another product, so the rename must fail as a whole. The price list
    // row still under 000009 shows that the dependent rows were not moved before the refusal.
    EXPECT_FALSE(Llama(x));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    EXPECT_EQ(Cuenta(QStringLiteral("FAC_DetalleListaPrecio"), QStringLiteral("000009")), 1);
    EXPECT_EQ(Columna(QStringLiteral("000009"), QStringLiteral("PRD_Descripcion")), QStringLiteral("LAPIZ"));
}

TEST_P(ProcedimientoProducto, VariasEstacionesAgregandoProductosALaVezTomanNumerosInternosDistintos)
{
    // Eight workstations, each on its own connection, add products at the same moment; products
    // imported with internal number 0 are no obstacle.
    Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_Clave = 0 WHERE PRD_Codigo = '000003'"));
    constexpr int kEstaciones = 8;
    constexpr int kPorEstacion = 12;
    std::atomic<int> fallas{0};
    std::atomic<bool> salida{false};
    // Runs on its own thread and captures by reference, so the locals it uses must outlive it; the
    // joins below see to that. Failures go into an atomic counter and are checked afterwards on
    // the main thread.
    auto estacion = [&](int e) {
        // Each station opens its own connection, so the inserts really compete in the database
        // instead of queueing on a shared one.
        auto propia = std::make_shared<sql::Conexion>(base->Datos());
        if (!propia->Abre()) {
            ++fallas;
            return;
        }
        while (!salida.load()) std::this_thread::yield();
        for (int i = 0; i < kPorEstacion; ++i) {
            // The codes never collide: station 0 writes 000100 to 000111 and station 7 writes
            // 000184 to 000195. A failure can then come only from something other than a repeated
            // code, such as the internal number.
            const QString codigo = QStringLiteral("%1").arg(100 + e * kPorEstacion + i, 6, 10, QLatin1Char('0'));
            if (!sql::EjecutaProcedimiento(*propia, QStringLiteral("GEN_SP_Producto"), Valores(kGuardar, codigo)))
                ++fallas;
        }
        propia->Cierra();
    };
    std::vector<std::thread> hilos;
    for (int e = 0; e < kEstaciones; ++e) hilos.emplace_back(estacion, e);
    salida = true;
    // The counter and the table are read only after all the threads have ended.
    for (auto& h : hilos) h.join();

    EXPECT_EQ(fallas.load(), 0);
    const int total = kEstaciones * kPorEstacion;
    // The comparison is between texts, and it works because the new codes are all padded to six
    // digits.
    const QString nuevos = QStringLiteral(" FROM GEN_Producto WHERE PRD_Codigo >= '000100'");
    EXPECT_EQ(NuloALargo(Valor(QStringLiteral("SELECT COUNT(*)") + nuevos)), total);
    EXPECT_EQ(NuloALargo(Valor(QStringLiteral("SELECT COUNT(DISTINCT PRD_Clave)") + nuevos)), total);
    // They follow the highest number there was (product 000002's), without gaps.
    EXPECT_EQ(NuloALargo(Valor(QStringLiteral("SELECT MIN(PRD_Clave)") + nuevos)), 3);
    // With 96 new products, the numbers run from 3 to 98. Together with the 96 distinct values
    // counted above, that range leaves no room for a gap.
    EXPECT_EQ(NuloALargo(Valor(QStringLiteral("SELECT MAX(PRD_Clave)") + nuevos)), 2 + total);
}

TEST_P(ProcedimientoProducto, UnNumeroInternoRepetidoSeRechazaYElCeroPuedeRepetirse)
{
    struct Caso {
        const char* nombre;
        int clave;
        bool entra;
    };
    // Number 2 belongs to product 000002. The three cases change the same product one after
    // another, and the refused first one must not prevent the two that follow.
    const Caso casos[] = {{"el número de otro producto", 2, false}, {"cero", 0, true}, {"uno libre", 50, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The update goes straight to the table and not through the procedure, so the refusal
        // comes from the database's own rule on PRD_Clave.
        const int cambiadas =
            con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET PRD_Clave = ? WHERE PRD_Codigo = '000003'"), {c.clave});
        EXPECT_EQ(cambiadas == 1, c.entra);
        if (!c.entra) { EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada); }
    }
}

PROVEXA_INSTANCIA_MOTORES(ProcedimientoProducto);

// Starts from a copy of the installed schema with the base catalogue data, but does not run the
// product seeding. Each test does that itself, after preparing the company it needs.
class SiembraProductos : public PruebaConMotor {
protected:
    void SetUp() override
    {
        const auto r = CopiaEsquemaInstalado();
        // A skip inside the helper ends only the helper, so SetUp has to look for it and return;
        // otherwise it would go on to judge a copy that was not made.
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString();
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
    }
    // Joins the fields of each row with "|" and trims them, so padding does not count and a null
    // reads the same as an empty text. The loop checks rs again because EXPECT_TRUE does not stop
    // a failed query.
    QStringList Filas(const QString& sql)
    {
        QStringList r;
        const auto rs = con->Ejecuta(sql);
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs->Columnas().size(); ++i) campos << NuloATexto(rs->Campo(i)).trimmed();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_P(SiembraProductos, UnaEmpresaNuevaRecibeLasFilasReservadasLaPrimeraLineaYElPrimerProducto)
{
    ASSERT_TRUE(SiembraDatosProductos(*con));
    // The exact lists below would show a duplicate if the second run inserted its rows again.
    ASSERT_TRUE(SiembraDatosProductos(*con));  // a second run adds nothing
    EXPECT_EQ(Filas(QStringLiteral("SELECT LIN_Clave, LIN_Descripcion FROM GEN_Linea ORDER BY 1")),
              QStringList({QStringLiteral("0|"), QStringLiteral("1|LINEA 1")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave, SSS_Descripcion "
                                   "FROM GEN_SubSubSubLinea ORDER BY 1, 2, 3, 4")),
              QStringList({QStringLiteral("0|0|0|0|"), QStringLiteral("1|1|0|0|SinSubSubSubLINEA"),
                           QStringLiteral("1|1|1|0|SinSubSubSubLINEA"), QStringLiteral("1|1|1|1|SubSubSubLINEA 1")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, SSL_Clave, "
                                   "PRD_UsaLinea, PRD_UsaSLinea, PRD_UsaSSLinea FROM GEN_Producto ORDER BY 1")),
              QStringList({QStringLiteral("0||0|0|0|0|0|0"), QStringLiteral("000001|PRODUCTO 1|1|1|0|1|1|0")}));
}

TEST_P(SiembraProductos, UnaEmpresaConLineasPropiasSoloRecibeLasFilasReservadas)
{
    // The line must exist before the seeding, because finding one is what keeps LINEA 1 and
    // PRODUCTO 1 from being added.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (5, 'PAPELERIA')"));
    ASSERT_TRUE(SiembraDatosProductos(*con));
    EXPECT_EQ(Filas(QStringLiteral("SELECT LIN_Clave FROM GEN_Linea ORDER BY 1")),
              QStringList({QStringLiteral("0"), QStringLiteral("5")}));
    // Only the reserved product 0 is added; the first product comes only with the first line.
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto")), QStringList({QStringLiteral("0")}));
}

// Runs the seeding tests once per engine, apart from those of the procedure, because this suite
// has its own fixture.
PROVEXA_INSTANCIA_MOTORES(SiembraProductos);

}  // namespace
}  // namespace provexa::pruebas
