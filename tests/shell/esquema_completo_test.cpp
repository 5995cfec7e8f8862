// The whole company database: the install script on each engine, every table's column types
// through a round trip of awkward values, and the seeding of a new company.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/esquema.h"
#include "core/esquema_tabla.h"
#include "core/siembra_nucleo.h"
#include "platform/sql/dialecto.h"
#include "shell/siembra_datos.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// How a column holds its values, from the type the engine declares.
enum class Clase { Entero, EnteroCorto, Bit, EnteroLargo, Exacto, Flotante, Texto, Fecha, SoloFecha, Binario, Logico };

bool ClaseDe(const ColumnaEsquema& c, Clase& clase)
{
    const QString t = c.tipoDeclarado.trimmed().toLower();
    const auto empieza = [&](const char* patron) {
        return QRegularExpression(QStringLiteral("^(%1)\\b").arg(QLatin1String(patron))).match(t).hasMatch();
    };
    if (empieza("smallint|int2|tinyint")) clase = Clase::EnteroCorto;
    else if (empieza("bigint|int8")) clase = Clase::EnteroLargo;
    else if (empieza("int|integer|int4|mediumint")) clase = Clase::Entero;
    else if (empieza("bit")) clase = Clase::Bit;
    else if (empieza("bool|boolean")) clase = Clase::Logico;
    else if (empieza("numeric|decimal|money")) clase = Clase::Exacto;
    else if (empieza("real|float|float4|float8|double|double precision")) clase = Clase::Flotante;
    else if (empieza("date")) clase = Clase::SoloFecha;
    else if (empieza("datetime|smalldatetime|timestamp")) clase = Clase::Fecha;
    else if (t.contains(QLatin1String("char")) || empieza("text|clob")) clase = Clase::Texto;
    else if (empieza("blob|bytea|image|varbinary|binary")) clase = Clase::Binario;
    else return false;
    return true;
}

// The three rows each table takes in turn: every column at its largest (a date after 2038); at
// its smallest (a date before 2000, one character, a negative amount); and Null wherever the
// column allows it.
enum class Pasada { Alta, Baja, Nulos };

const char* NombrePasada(Pasada p)
{
    return p == Pasada::Alta ? "alta" : p == Pasada::Baja ? "baja" : "nulos";
}

// A text of exactly `n` characters with accents, an apostrophe and digits, ending in a letter
// (texts are stored right-trimmed).
QString TextoLargo(int n)
{
    static const QString muestra = QStringLiteral("Ñandú O'Brien áéíóú ÁÉÍÓÚ ü 0123456789 ");
    QString t;
    while (t.size() < n) t += muestra;
    t.truncate(n);
    if (t.endsWith(QLatin1Char(' '))) t[n - 1] = QLatin1Char('z');
    return t;
}

struct Exacto {
    int digitos = 18;  // significant digits a double carries without loss are 15
    int decimales = 4;
};

Exacto ExactoDe(const ColumnaEsquema& c)
{
    Exacto e;
    if (c.precision > 0) {
        e.digitos = c.precision;
        e.decimales = c.escala;
    }
    e.digitos = std::min(e.digitos, 15);
    e.decimales = std::min(e.decimales, e.digitos);
    return e;
}

QVariant ValorDe(const ColumnaEsquema& c, Clase clase, Pasada p, bool postgres)
{
    if (p == Pasada::Nulos && c.admiteNulo) return QVariant();
    const bool alta = p == Pasada::Alta;
    switch (clase) {
    case Clase::Entero: return alta ? 2147483647 : 32768;  // a key past 16 bits either way
    case Clase::EnteroCorto:
        // TINYINT stays as declared on SQLite only; PostgreSQL makes it SMALLINT.
        if (!postgres && c.tipoDeclarado.startsWith(QLatin1String("tinyint"), Qt::CaseInsensitive))
            return alta ? 255 : 0;
        return alta ? 32767 : -32768;
    case Clase::Bit: return alta ? 1 : 0;
    case Clase::Logico: return alta;
    case Clase::EnteroLargo: return alta ? qlonglong(9007199254740991LL) : qlonglong(2147483648LL);
    case Clase::Exacto: {
        const Exacto e = ExactoDe(c);
        // Largest: every digit a nine, e.g. 99999999999.9999; smallest: minus one unit of the
        // last decimal, e.g. -0.0001.
        const double unidad = std::pow(10.0, -e.decimales);
        return alta ? (std::pow(10.0, e.digitos) - 1) * unidad : -unidad;
    }
    case Clase::Flotante: return alta ? 123456.789 : -0.001;
    case Clase::Texto: return alta ? TextoLargo(c.tamano > 0 ? c.tamano : 8000) : QStringLiteral("ñ");
    case Clase::Fecha:
        return alta ? QDateTime(QDate(2040, 2, 29), QTime(23, 59, 59)) : QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40));
    case Clase::SoloFecha: return alta ? QDateTime(QDate(2040, 2, 29), QTime()) : QDateTime(QDate(1969, 7, 20), QTime());
    case Clase::Binario: {
        QByteArray b;
        for (int i = 0; i < 256; ++i) b.append(char(i));
        return alta ? b : QByteArray(1, '\0');
    }
    }
    return QVariant();
}

// Empty when the value read back equals the one written; else what came back.
QString Diferencia(const ColumnaEsquema& c, Clase clase, const QVariant& escrito, const QVariant& leido)
{
    const auto texto = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("Null") : QStringLiteral("%1 (%2)").arg(v.toString(), QLatin1String(v.typeName()));
    };
    if (escrito.isNull() || leido.isNull())
        return escrito.isNull() == leido.isNull() ? QString() : texto(leido);
    bool igual = false;
    switch (clase) {
    case Clase::Entero:
    case Clase::EnteroCorto:
    case Clase::EnteroLargo:
    case Clase::Bit: {
        bool ok = false;
        igual = leido.toLongLong(&ok) == escrito.toLongLong() && ok;
        break;
    }
    case Clase::Logico: igual = leido.toBool() == escrito.toBool(); break;
    case Clase::Exacto: {
        bool ok = false;
        const double v = leido.toDouble(&ok);
        const double escala = std::pow(10.0, ExactoDe(c).decimales);
        igual = ok && std::llround(v * escala) == std::llround(escrito.toDouble() * escala);
        break;
    }
    case Clase::Flotante: {
        bool ok = false;
        const double v = leido.toDouble(&ok);
        igual = ok && std::abs(v - escrito.toDouble()) <= 1e-6 * std::max(1.0, std::abs(escrito.toDouble()));
        break;
    }
    case Clase::Texto: igual = leido.toString() == escrito.toString(); break;
    case Clase::Fecha:
    case Clase::SoloFecha: {
        const QDateTime d = leido.toDateTime();
        igual = d.isValid() && d.date() == escrito.toDateTime().date() && d.time() == escrito.toDateTime().time();
        break;
    }
    case Clase::Binario: igual = leido.toByteArray() == escrito.toByteArray(); break;
    }
    return igual ? QString() : texto(leido);
}

// A foreign key or an index of a table: its columns in order.
struct ColumnasDe {
    QString tabla;
    QString nombre;
    QStringList columnas;
};

// Every foreign key of the installed tables, and every index a key's check may use (whole
// indexes only: a partial one serves only the rows its condition picks).
bool LlavesForaneasEIndices(sql::Conexion& c, std::vector<ColumnasDe>& llaves, std::vector<ColumnasDe>& indices)
{
    // Rows (table, name, column) in column order, gathered by table and name.
    const auto junta = [&](const QString& consulta, const QVariantList& valores, std::vector<ColumnasDe>& en) {
        const auto rs = c.Ejecuta(consulta, valores);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString tabla = rs->Campo(0).toString().toLower(), nombre = rs->Campo(1).toString();
            if (en.empty() || en.back().tabla != tabla || en.back().nombre != nombre) en.push_back({tabla, nombre, {}});
            en.back().columnas << rs->Campo(2).toString().toLower();
        }
        return true;
    };
    if (c.motor() == sql::Motor::PostgreSQL) {
        return junta(QStringLiteral("SELECT k.conrelid::regclass::text, k.conname, a.attname FROM pg_constraint k "
                                    "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS o(num, pos) "
                                    "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = o.num "
                                    "WHERE k.contype = 'f' AND k.connamespace = current_schema()::regnamespace "
                                    "ORDER BY 1, 2, o.pos"),
                     {}, llaves) &&
               // An expression's place in an index has no column (attnum 0): it matches none.
               junta(QStringLiteral("SELECT i.indrelid::regclass::text, i.indexrelid::regclass::text, "
                                    "COALESCE(a.attname, '') FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
                                    "CROSS JOIN LATERAL unnest(i.indkey) "
                                    "WITH ORDINALITY AS o(num, pos) "
                                    "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = o.num "
                                    "WHERE t.relnamespace = current_schema()::regnamespace AND i.indpred IS NULL "
                                    "ORDER BY 1, 2, o.pos"),
                     {}, indices);
    }
    QStringList tablas;
    if (!LeeTablas(c, tablas)) return false;
    for (const QString& t : tablas) {
        if (!junta(QStringLiteral("SELECT ?, id, \"from\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {t, t}, llaves) ||
            !junta(QStringLiteral("SELECT ?, l.name, i.name FROM pragma_index_list(?) l "
                                  "JOIN pragma_index_info(l.name) i WHERE l.partial = 0 ORDER BY l.name, i.seqno"),
                   {t, t}, indices) ||
            // A whole-number key of one column is the row's own number: looked up directly.
            !junta(QStringLiteral("SELECT ?, 'rowid', name FROM pragma_table_info(?) WHERE pk = 1 AND "
                                  "upper(type) = 'INTEGER' AND (SELECT COUNT(*) FROM pragma_table_info(?) WHERE pk > 0) = 1"),
                   {t, t, t}, indices))
            return false;
    }
    return true;
}

// An index serves a key's check when its leading columns are the key's columns, in any order.
bool IndiceSirve(const ColumnasDe& indice, const ColumnasDe& llave)
{
    const qsizetype n = llave.columnas.size();
    if (indice.tabla != llave.tabla || indice.columnas.size() < n) return false;
    QStringList primeras = indice.columnas.mid(0, n), propias = llave.columnas;
    primeras.sort();
    propias.sort();
    return primeras == propias;
}

QString Citado(const QString& nombre)
{
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

class EsquemaCompleto : public PruebaConMotor {
protected:
    void Instala(sql::Conexion& c)
    {
        const auto r = InstalaEsquema(c);
        ASSERT_TRUE(r.ok) << "lote " << r.loteFallido << ": " << r.sentenciaFallida.toStdString() << "\n"
                          << r.error.descripcion.toStdString();
    }
    // Rows of every table, by table.
    std::map<QString, qlonglong> Cuentas(sql::Conexion& c)
    {
        std::map<QString, qlonglong> r;
        QStringList tablas;
        EXPECT_TRUE(LeeTablas(c, tablas));
        for (const QString& t : tablas) {
            const auto rs = c.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Citado(t)));
            EXPECT_TRUE(rs) << t.toStdString();
            r[t.toLower()] = rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
        }
        return r;
    }
};

}  // namespace

TEST_P(EsquemaCompleto, SeInstalaDesdeCeroYOtraVezEnUnaBaseNuevaTrasLlenarLaPrimera)
{
    Instala(*con);
    QStringList tablas, vistas;
    ASSERT_TRUE(LeeTablas(*con, tablas));
    ASSERT_TRUE(LeeTablas(*con, vistas, true));
    ASSERT_FALSE(tablas.isEmpty());
    // A view refers to columns only by name: each must answer on this engine.
    for (const QString& v : vistas)
        EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT * FROM %1").arg(Citado(v))))
            << v.toStdString() << ": " << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    // The install leaves every table empty: seed rows are the seeding's business.
    for (const auto& [tabla, filas] : Cuentas(*con)) EXPECT_EQ(filas, 0) << tabla.toStdString();

    ASSERT_TRUE(SiembraDatosDelSistema(*con));

    BaseDePrueba otra(GetParam());
    auto segunda = otra.Abre();
    ASSERT_TRUE(segunda);
    Instala(*segunda);
    QStringList tablas2, vistas2;
    ASSERT_TRUE(LeeTablas(*segunda, tablas2));
    ASSERT_TRUE(LeeTablas(*segunda, vistas2, true));
    EXPECT_EQ(tablas2, tablas);
    EXPECT_EQ(vistas2, vistas);
    for (const auto& [tabla, filas] : Cuentas(*segunda)) EXPECT_EQ(filas, 0) << tabla.toStdString();
}

TEST_P(EsquemaCompleto, CadaColumnaDeCadaTablaGuardaYDevuelveSusValoresExtremos)
{
    Instala(*con);
    QStringList tablas;
    ASSERT_TRUE(LeeTablas(*con, tablas));
    for (const QString& tabla : tablas) {
        EsquemaTabla e;
        ASSERT_TRUE(LeeEsquemaTabla(*con, tabla, e)) << tabla.toStdString();
        ASSERT_TRUE(e.existe) << tabla.toStdString();
        std::vector<Clase> clases;
        QStringList columnas, marcas;
        for (const auto& c : e.columnas) {
            Clase clase;
            ASSERT_TRUE(ClaseDe(c, clase)) << tabla.toStdString() << "." << c.nombre.toStdString()
                                           << ": tipo desconocido " << c.tipoDeclarado.toStdString();
            clases.push_back(clase);
            columnas << Citado(c.nombre);
            marcas << QStringLiteral("?");
        }
        const QString inserta = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(Citado(tabla), columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        for (const Pasada p : {Pasada::Alta, Pasada::Baja, Pasada::Nulos}) {
            SCOPED_TRACE(tabla.toStdString() + ", fila " + NombrePasada(p));
            QVariantList valores;
            for (size_t i = 0; i < e.columnas.size(); ++i)
                valores << ValorDe(e.columnas[i], clases[i], p, EsPostgres());
            // References are not the point here: checked at a commit that never comes.
            ASSERT_TRUE(con->BeginTrans());
            ASSERT_TRUE(con->DifiereRelaciones(false));
            const bool guardado = con->EjecutaCambio(inserta, valores) == 1;
            EXPECT_TRUE(guardado) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
            if (guardado) {
                const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM %1").arg(Citado(tabla)));
                ASSERT_TRUE(rs);
                ASSERT_EQ(rs->RecordCount(), 1);
                for (size_t i = 0; i < e.columnas.size(); ++i) {
                    const QString d = Diferencia(e.columnas[i], clases[i], valores[i], rs->Campo(e.columnas[i].nombre));
                    EXPECT_TRUE(d.isEmpty()) << e.columnas[i].nombre.toStdString() << " ("
                                             << e.columnas[i].tipoDeclarado.toStdString() << ") escrito "
                                             << valores[i].toString().left(60).toStdString() << ", leído "
                                             << d.left(80).toStdString();
                }
            }
            con->RollbackTrans();
        }
    }
}

// Every posting rewrites the balance rows: on the server their pages keep room for the new
// versions; SQLite installs the same table without the option.
TEST_P(EsquemaCompleto, LasTablasDeSaldosDejanSitioEnSusPaginasDelServidor)
{
    Instala(*con);
    for (const char* tabla : {"INV_Existencias", "INV_ExiGlobal"})
        EXPECT_EQ(OpcionesTabla(*con, QString::fromLatin1(tabla)),
                  std::optional<QString>(EsPostgres() ? QStringLiteral("fillfactor=60") : QString()))
            << tabla;
}

// Deleting or re-keying a referenced row checks every table that refers to it: without an
// index led by the referring columns each check reads the whole table.
TEST_P(EsquemaCompleto, CadaLlaveForaneaTieneUnIndiceQueSuRevisionPuedeUsar)
{
    Instala(*con);
    std::vector<ColumnasDe> llaves, indices;
    ASSERT_TRUE(LlavesForaneasEIndices(*con, llaves, indices))
        << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    ASSERT_GT(llaves.size(), 100u);
    QStringList sinIndice;
    for (const ColumnasDe& k : llaves)
        if (std::none_of(indices.begin(), indices.end(), [&](const ColumnasDe& i) { return IndiceSirve(i, k); }))
            sinIndice << k.tabla + QStringLiteral(" (") + k.columnas.join(QStringLiteral(", ")) + QStringLiteral(")");
    EXPECT_TRUE(sinIndice.isEmpty()) << sinIndice.size() << " sin índice:\n"
                                     << sinIndice.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EsquemaCompleto, SembrarDosVecesDejaUnaSolaCopiaDeCadaFila)
{
    Instala(*con);
    ASSERT_TRUE(SiembraDatosDelSistema(*con));
    const auto primera = Cuentas(*con);
    ASSERT_TRUE(SiembraDatosDelSistema(*con));
    EXPECT_EQ(Cuentas(*con), primera);

    const auto rs = con->Ejecuta(QStringLiteral("SELECT CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, "
                                                "CLS_Restaurable, CLS_Default FROM INV_Clasificacion ORDER BY CLS_Clave"));
    ASSERT_TRUE(rs);
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList f;
        for (int i = 0; i < 6; ++i) f << rs->Campo(i).toString();
        filas << f.join(QLatin1Char(','));
    }
    EXPECT_EQ(filas, QStringList({QStringLiteral("1,ACTIVO,1,1,0,1"), QStringLiteral("2,VENDIDO,0,0,0,1"),
                                  QStringLiteral("3,ROBADO,0,0,0,1"), QStringLiteral("4,PERDIDO,0,0,1,1"),
                                  QStringLiteral("5,OBSOLETO,0,1,0,1"), QStringLiteral("6,DESCOMPUESTO,0,0,1,1")}));
}

TEST_P(EsquemaCompleto, LaSiembraRespetaLoQueYaExiste)
{
    Instala(*con);
    // A classification the company renamed keeps its name; only the missing ones are added.
    Ejecuta(QStringLiteral("INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, "
                           "CLS_Restaurable, CLS_Default) VALUES (2, 'ENAJENADO', 0, 0, 0, 1)"));
    ASSERT_TRUE(SiembraDatosDelSistema(*con));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CLS_Descripcion FROM INV_Clasificacion WHERE CLS_Clave = ?"), {2});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("ENAJENADO"));
    EXPECT_EQ(Cuentas(*con)[QStringLiteral("inv_clasificacion")], 6);
}

TEST_P(EsquemaCompleto, SembrarFallaSinLaTablaYNoDejaNada)
{
    Instala(*con);
    EsquemaTabla e;
    ASSERT_TRUE(LeeEsquemaTabla(*con, QStringLiteral("INV_Clasificacion"), e));
    ASSERT_TRUE(e.existe);
    // PostgreSQL drops the references to it too; SQLite checks them only when rows are written.
    Ejecuta(EsPostgres() ? QStringLiteral("DROP TABLE INV_Clasificacion CASCADE")
                         : QStringLiteral("DROP TABLE INV_Clasificacion"));
    const auto antes = Cuentas(*con);
    EXPECT_FALSE(SiembraDatosDelSistema(*con));
    EXPECT_FALSE(con->Errors().isEmpty());
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Cuentas(*con), antes);
}

PROVEXA_INSTANCIA_MOTORES(EsquemaCompleto);
