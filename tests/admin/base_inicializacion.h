/*
 * Builds a small company in the test database and gives the tests the means to see what an
 * initialisation did to it. SetUp seeds the rows through the inherited connection in one
 * transaction, using FilaCompleta for generic rows and Sql for the payments and obligations that
 * need chosen keys. A test can then read the state with Foto, Cuenta or Claves before and after
 * the run. InstalaEstacionesDePrueba and FallaAlBorrar change the conditions of a run, so they
 * must be called before it. TearDown takes the station query away again, since it is held outside
 * the fixture.
 */
#pragma once
// A company holding one row in every table the initialisation empties, catalogues, a user, an
// asset in custody, and prior-year obligations paid in every way:
//   orders   2025/10 by a live cheque, 2025/11 by a cancelled cheque only, 2025/12 by a live
//            chain payment, 0/13 named by a payment of year 0, 2025/14 and 2025/20 unpaid;
//   receipts 2025/20 paid at the cash office, 2025/10 unpaid;
// each with a line and an invoice of its kind (receipts also a retention).

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <map>

#include "../budget/base_contable.h"
#include "admin/inicializa_bd.h"
#include "admin/respaldo_bd.h"

namespace provexa::pruebas {

class PruebaInicializacion : public PruebaContable {
protected:
    // The seed has to keep some folios common to both kinds: order 2025/10 is paid while receipt
    // 2025/10 is not, and receipt 2025/20 is paid while order 2025/20 is not. A match on year and
    // folio that ignored the document type would therefore give a wrong result for both pairs.
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or fatal failure in the base set-up only returns from that method, so it has to
        // be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(con->DifiereRelaciones(false));
        // Kept rows: catalogues, a user, an employee and an asset in his custody.
        for (const char* t : {"GEN_Unidad", "GEN_TipoImpuesto", "GEN_TipoMoneda", "GEN_TipoProducto",
                              "GEN_AgrupadorProducto", "GEN_Linea", "GEN_SubLinea", "GEN_SubSubLinea",
                              "GEN_SubSubSubLinea", "GEN_Producto", "GEN_Proveedor", "INV_Almacen", "GEN_DirecDepa",
                              "AU_Usuario", "GEN_Grupo", "GEN_SubGrupo", "INV_Clasificacion", "GEN_Personal", "INV_Activo",
                              "INV_Asigna", "INV_Resguardo"})
            FilaCompleta(QString::fromLatin1(t));
        // These rows take key 1 as well, so a table named in the list above must not be in this
        // one too, or its second row would repeat the first one's key.
        for (const QString& t : admin::TablasInicializadas()) FilaCompleta(t);
        const QDateTime dia(QDate(2026, 2, 10), QTime(0, 0));
        Sql(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Estatus) VALUES (501, 'G'), (502, 'B'), (503, 'E')"));
        // The detail ties a cheque to an order by type 3, year and document folio: cheque 501 pays
        // 2025/10, and the cancelled 502 names 2025/11. Cheque 503 carries year 0, which matches
        // the order stored as 0/13.
        Sql(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc) VALUES "
                           "(501, 3, 2025, 'R1', 10), (502, 3, 2025, 'R2', 11), (503, 3, 0, 'R3', 13)"));
        Sql(QStringLiteral("INSERT INTO CXP_CadenaProductivaPago (CPP_Folio, CPP_Estatus) VALUES (601, 'G')"));
        Sql(QStringLiteral("INSERT INTO CXP_CadenaProductivaPagoDet (CPPD_Folio, CPPD_Tipo, CPPD_Anio, CPPD_Referencia, "
                           "CPPD_FolioDoc) VALUES (601, 3, 2025, 'R4', 12)"));
        Sql(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha, CJP_Estatus) VALUES (?, '')"), {dia});
        // Header and detail are joined by date here, not by a folio, so both inserts bind the same
        // value. Type 4 makes document 2025/20 a receipt, where the cheque and chain details use 3
        // for orders.
        Sql(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_Anio, CPD_FolioDoc) VALUES "
                           "(?, 4, 2025, 20)"),
            {dia});
        for (const auto& [anio, folio] : std::initializer_list<std::pair<int, int>>{
                 {2025, 10}, {2025, 11}, {2025, 12}, {0, 13}, {2025, 14}, {2025, 20}}) {
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio) VALUES (?, ?)"), {anio, folio});
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon) VALUES (?, ?, 1)"),
                {anio, folio});
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc) VALUES (?, ?, "
                               "1)"),
                {anio, folio});
        }
        for (int folio : {10, 20}) {
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASRecibos (ROE_Anio, ROE_Folio) VALUES (2025, ?)"), {folio});
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio) VALUES (2025, ?)"), {folio});
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASRecibosRet (ROR_Anio, ROR_Folio) VALUES (2025, ?)"), {folio});
            // Both kinds share the invoice table, with type 1 for orders and 2 for receipts, so
            // 2025/10 and 2025/20 each appear there twice.
            Sql(QStringLiteral("INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc) VALUES (2025, "
                               "?, 2)"),
                {folio});
        }
        // A reference check put off to the end of the transaction fails here and not at the insert
        // that caused it, hence the database's message in the assertion.
        ASSERT_TRUE(con->CommitTrans()) << Error().toStdString();
    }
    void TearDown() override
    {
        // An empty query replaces the one a test may have installed, so it does not reach the next
        // test.
        admin::InstalaConsultaEstaciones({});
        PruebaContable::TearDown();
    }

    QString Error() const
    {
        return con->Errors().isEmpty() ? QString() : con->Errors().constFirst().descripcion;
    }
    // The assertion returns from this helper only and the caller goes on. When several inserts
    // fail in a row, the first message is the one to read, because PostgreSQL refuses the rest of
    // a transaction after an error.
    void Sql(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString() << " " << Error().toStdString();
    }

    // Every table of the database, lower-cased.
    QStringList TablasBase()
    {
        // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written, so
        // lower-casing gives the same names on both. The SQLite filter leaves out its internal
        // tables.
        const auto rs = con->Ejecuta(
            EsPostgres() ? QStringLiteral("SELECT table_name AS nombre FROM information_schema.tables WHERE table_schema = "
                                          "current_schema() AND table_type = 'BASE TABLE'")
                         : QStringLiteral("SELECT name AS nombre FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite%'"));
        QStringList r;
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(QStringLiteral("nombre")).toString().toLower();
        r.sort();
        return r;
    }

    // A row with a value in every column that must have one (those with a default too), each
    // key 1, so the rows of one document's tables and the catalogue rows they name refer to one
    // another.
    void FilaCompleta(const QString& tabla)
    {
        struct Columna {
            QString nombre, tipo;
        };
        std::vector<Columna> columnas;
        if (EsPostgres()) {
            const auto rs = con->Ejecuta(
                QStringLiteral("SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = "
                               "current_schema() AND table_name = ? AND is_nullable = 'NO'"),
                {tabla.toLower()});
            for (; rs && !rs->EOF_(); rs->MoveNext())
                columnas.push_back({rs->Campo(0).toString(), rs->Campo(1).toString().toLower()});
        } else {
            // SQLite can report a primary key column as nullable, so the key position is read too:
            // it is 0 outside the key and counts from 1 within it.
            const auto rs = con->Ejecuta(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"),
                                         {tabla});
            for (; rs && !rs->EOF_(); rs->MoveNext())
                if (rs->Campo(2).toInt() == 1 || rs->Campo(3).toInt() > 0)
                    columnas.push_back({rs->Campo(0).toString(), rs->Campo(1).toString().toLower()});
        }
        QStringList nombres, marcas;
        QVariantList valores;
        for (const Columna& c : columnas) {
            nombres << c.nombre;
            marcas << QStringLiteral("?");
            // The type is matched by fragments because the engines name types differently:
            // "character varying" and "varchar(10)" both get the text "1", and "timestamp without
            // time zone" gets the date. Whatever matches nothing is taken as a number.
            if (c.tipo.contains(QLatin1String("char")) || c.tipo.contains(QLatin1String("text")))
                valores << QStringLiteral("1");
            else if (c.tipo.contains(QLatin1String("date")) || c.tipo.contains(QLatin1String("time")))
                valores << QDateTime(QDate(2026, 1, 5), QTime(0, 0));
            else if (c.tipo.contains(QLatin1String("bool")))
                valores << true;
            else
                valores << 1;
        }
        // No columns means that the table is missing or has no required column, and the insert
        // below would have an empty column list.
        ASSERT_FALSE(columnas.empty()) << tabla.toStdString();
        Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabla, nombres.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
            valores);
    }

    // The rows of every table, each table's rows sorted, by lower-cased table name.
    std::map<QString, QStringList> Foto()
    {
        std::map<QString, QStringList> r;
        for (const QString& t : TablasBase()) {
            QStringList filas;
            const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM ") + t);
            for (; rs && !rs->EOF_(); rs->MoveNext()) {
                QStringList campos;
                for (int i = 0; i < rs->Columnas().size(); ++i) campos << rs->Campo(i).toString();
                filas << campos.join(QLatin1Char('|'));
            }
            // Without ORDER BY the engine promises no row order, so sorting is what makes two
            // snapshots of unchanged data equal. Repeated rows stay in the list and an empty table
            // keeps its entry.
            filas.sort();
            r[t] = filas;
        }
        return r;
    }

    // Gives -1 when the query fails, so that a failure is not mistaken for an empty table.
    long Cuenta(const QString& tabla)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
        return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
    }

    // Year/folio keys of a prior-year table, "2025/10 0/13", in order.
    QString Claves(const QString& tabla, const QString& anio, const QString& folio, const QString& condicion = {})
    {
        // The condition is pasted in as SQL, without the word WHERE; the invoice table needs one
        // on FAC_TipoDoc to tell the two kinds apart. Year sorts before folio, so 0/13 comes ahead
        // of 2025/10.
        const auto rs = con->Ejecuta(QStringLiteral("SELECT %2, %3 FROM %1 %4 ORDER BY %2, %3")
                                         .arg(tabla, anio, folio, condicion.isEmpty() ? QString()
                                                                                       : QStringLiteral("WHERE ") + condicion));
        QStringList r;
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(0).toString() + QLatin1Char('/') + rs->Campo(1).toString();
        return r.join(QLatin1Char(' '));
    }

    // The session rows of other workstations count as connected (as the program's query does).
    void InstalaEstacionesDePrueba()
    {
        admin::InstalaConsultaEstaciones([](sql::Conexion& c, bool* ok) {
            QStringList r;
            const auto rs = c.Ejecuta(QStringLiteral("SELECT HostName FROM AU_Usuario_Hostname WHERE HostName <> ? ORDER BY "
                                                     "HostName"),
                                      {QStringLiteral("ESTA")});
            // Tells a failed query from a list that is empty because no other workstation is
            // connected.
            if (ok) *ok = rs != nullptr;
            for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(0).toString();
            return r;
        });
    }

    // Makes every delete of the table fail from now on.
    void FallaAlBorrar(const QString& tabla)
    {
        // Both triggers fire per row, so the delete fails only if the table holds a row, which
        // SetUp gives each initialised table. Use it for one table per test: trigger names are
        // unique across a SQLite database, and a second call would be refused.
        if (EsPostgres()) {
            Sql(QStringLiteral("CREATE OR REPLACE FUNCTION falla_inicializacion() RETURNS trigger AS $$ BEGIN RAISE "
                               "EXCEPTION 'sin borrado'; END $$ LANGUAGE plpgsql"));
            Sql(QStringLiteral("CREATE TRIGGER falla_inicializacion BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                               "falla_inicializacion()")
                    .arg(tabla));
        } else {
            Sql(QStringLiteral("CREATE TRIGGER falla_inicializacion BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'sin "
                               "borrado'); END")
                    .arg(tabla));
        }
    }
};

}  // namespace provexa::pruebas
