#pragma once
// The database of a benchmark: a SQLite file in a temporary folder, or, when PROVEXA_PG names a
// PostgreSQL server, a schema of its own there, dropped at the end.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/esquema.h"
#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "inventory/siembra_inventory.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/memoria.h"
#include "platform/sql/conexion.h"

namespace provexa::bench {

// A print destination that takes a finished job and writes nothing: what a report costs without
// its PDF.
class SinSalida final : public impresion::DestinoImpresion {
public:
    bool Entrega(const impresion::Documento&, const QString&) override { return true; }
};

// Times a report: `imprime` (true when it printed) once per iteration with the printer writing to
// `destino`; the best time in seconds goes to `mejor`, the pages of the last job to a counter.
template <typename Imprime>
void MideImpresion(benchmark::State& estado, std::shared_ptr<impresion::DestinoImpresion> destino, double& mejor,
                   Imprime imprime)
{
    gImpresora.EstableceDestino(std::move(destino));
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        if (!imprime()) estado.SkipWithError("el reporte no se imprimió");
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
    estado.counters["paginas"] = double(gImpresora.UltimoDocumento().paginas.size());
    gImpresora.EstableceDestino(nullptr);
}

// The three tables of a stock document (products, headers, lines) the document benches save into.
inline void CreaTablasDocumentoStock(sql::Conexion& con)
{
    for (const char* ddl :
         {"CREATE TABLE INV_Producto (EMP_Clave SMALLINT NOT NULL, PRD_Codigo VARCHAR(20) NOT NULL, "
          "PRD_Descripcion VARCHAR(60), PRD_Unidad VARCHAR(10), PRIMARY KEY (EMP_Clave, PRD_Codigo))",
          "CREATE TABLE INV_CuerpoEntradaSalida (EMP_Clave SMALLINT NOT NULL, FOR_Clave INT NOT NULL, "
          "CES_Folio INT NOT NULL, CES_Fecha DATETIME, TES_Clave INT, CES_Observaciones VARCHAR(100), "
          "CES_Estatus VARCHAR(1), CES_Total NUMERIC(18,4), PRIMARY KEY (EMP_Clave, FOR_Clave, CES_Folio))",
          "CREATE TABLE INV_DetalleEntradaSalida (EMP_Clave SMALLINT NOT NULL, FOR_Clave INT NOT NULL, "
          "CES_Folio INT NOT NULL, DES_Consecutivo INT NOT NULL, PRD_Codigo VARCHAR(20) NOT NULL, "
          "DES_Cantidad NUMERIC(18,4), DES_Costo NUMERIC(18,4), "
          "PRIMARY KEY (EMP_Clave, FOR_Clave, CES_Folio, DES_Consecutivo), "
          "FOREIGN KEY (EMP_Clave, FOR_Clave, CES_Folio) REFERENCES INV_CuerpoEntradaSalida "
          "(EMP_Clave, FOR_Clave, CES_Folio) DEFERRABLE INITIALLY IMMEDIATE, "
          "FOREIGN KEY (EMP_Clave, PRD_Codigo) REFERENCES INV_Producto (EMP_Clave, PRD_Codigo) "
          "DEFERRABLE INITIALLY IMMEDIATE)"})
        con.Ejecuta(QString::fromLatin1(ddl));
}

// Says at the head of the run's output that the bench's connection checks no references for its
// whole session: the rows it loads leave out catalogue rows they name. Both sides of each
// comparison run so, alike, but neither time includes checking the written rows' references.
inline void AvisaReferenciasApagadas()
{
    benchmark::AddCustomContext("referencias",
                                "sin comprobar en toda la sesión (las filas cargadas no traen los catálogos que "
                                "nombran); ningún lado de la comparación las comprueba");
}

struct BaseBench {
    QTemporaryDir carpeta;
    sql::ConexionRef con;
    QString esquema;
    bool pg = false;

    explicit BaseBench(const QString& archivo)
    {
        // As the program does at start, so the figures are the program's.
        AjustaMemoriaDelProceso();
        const QString url = qEnvironmentVariable("PROVEXA_PG");
        pg = !url.isEmpty();
        if (!pg) {
            con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(archivo)));
            con->Abre();
            return;
        }
        // Named after the file too, so one benchmark may hold two databases (a company and its
        // accounting database).
        esquema = QStringLiteral("bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(QFileInfo(archivo).baseName());
        auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(url));
        admin->Abre();
        admin->Ejecuta(QStringLiteral("CREATE SCHEMA ") + esquema);
        auto datos = sql::DatosConexion::PostgreSQL(url);
        // The schema's option would hide the settings PGOPTIONS gives (a run with the server's
        // JIT off, a statement log): they go with it.
        QString opciones = QStringLiteral("-csearch_path=") + esquema;
        const QString pgOpciones = qEnvironmentVariable("PGOPTIONS").trimmed();
        if (!pgOpciones.isEmpty()) opciones += QLatin1Char(' ') + pgOpciones;
        opciones.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        datos.opciones = QStringLiteral("options='") + opciones + QLatin1Char('\'');
        con = std::make_shared<sql::Conexion>(datos);
        con->Abre();
    }
    // "WITH s(i) AS (0 .. n - 1) " on either engine.
    QString Serie(int n) const
    {
        if (pg) return QStringLiteral("WITH s(i) AS (SELECT generate_series(0, %1)) ").arg(n - 1);
        return QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ").arg(n - 1);
    }
    // The product code "P0000" .. "P9999" of a number expression.
    QString Codigo(const QString& i) const
    {
        return pg ? QStringLiteral("'P' || lpad(CAST(%1 AS TEXT), 4, '0')").arg(i)
                  : QStringLiteral("'P' || substr('0000' || (%1), -4)").arg(i);
    }
    // The date a number of days after 01/01/2024, as each engine keeps dates.
    QString Fecha(const QString& dias) const
    {
        return pg ? QStringLiteral("CAST(DATE '2024-01-01' + (%1) AS TIMESTAMP)").arg(dias)
                  : QStringLiteral("date('2024-01-01', '+' || (%1) || ' days') || ' 00:00:00'").arg(dias);
    }
    // The company of the stock benchmarks, as the main connection: the schema, the seed rows,
    // the catalogue rows the products name (unit, tax, currency, one classification, a second
    // warehouse) and `productos` products P0000 ...
    void EmpresaStock(int productos)
    {
        InstalaEsquema(*con);
        RegistraProcedimientosNucleo();
        SiembraDatosCatalogos(*con);
        SiembraDatosProductos(*con);
        SiembraDatosInventario(*con);
        gConexion = con;
        gEmpClave = 1;
        for (const char* s :
             {"INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA')",
              "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16')",
              "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS')",
              "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2101, 'MATERIALES')",
              "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1, 2101, 0)",
              "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1, 2101, 0, 0)",
              "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (2, 'NORTE', 1, 1)"})
            con->Ejecuta(QString::fromUtf8(s));
        con->Ejecuta(Serie(productos) +
                     QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                                    "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) SELECT %1, 'PRODUCTO', 1, "
                                    "2101, 1, 1, 1, 1 FROM s")
                         .arg(Codigo(QStringLiteral("i"))));
    }

    ~BaseBench()
    {
        // The program's connection must close while Qt's connection registry still exists: a
        // static benchmark database outlives main, and the globals would close after Qt.
        if (gConexion == con) gConexion.reset();
        gConexionContable.reset();
        if (esquema.isEmpty()) return;
        con.reset();
        auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG")));
        if (admin->Abre()) admin->Ejecuta(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE"));
    }
};

}  // namespace provexa::bench
