#pragma once
// The company of the custody-receipt benchmarks: the assets' catalogue rows, two employees of
// the same department, receipt 1 of 1,000 assets held by employee 1, and 1,000 assets of the
// bare writes on a receipt of their own with the rows a replacement of holder writes, as plain
// statements.

#include <QDateTime>
#include <QString>

#include "assets/procedimientos_activos.h"
#include "assets/siembra_assets.h"
#include "base_bench.h"
#include "core/esquema.h"
#include "core/sesion.h"
#include "platform/sql/lote_filas.h"

namespace provexa::bench {

constexpr int kActivosResguardo = 1000;

struct BaseResguardos : BaseBench {
    // The bare writes' assets (`primerActivoDesnudo` on), their receipt and their holder.
    const int primerActivoDesnudo;
    int32_t resguardoDesnudo;
    int32_t responsableDesnudo = 1;

    BaseResguardos(const QString& archivo, int primerActivoDesnudo, int32_t resguardoDesnudo)
        : BaseBench(archivo), primerActivoDesnudo(primerActivoDesnudo), resguardoDesnudo(resguardoDesnudo)
    {
        InstalaEsquema(*con);
        RegistraProcedimientosActivos();
        SiembraDatosActivos(*con);
        gConexion = con;
        gEmpClave = 1;
    }

    // The catalogue rows, the two employees and receipt 1 (assets 1 .. 1,000, employee 1).
    void Empresa()
    {
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (1, 'MOBILIARIO')"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, "
                                    "'SILLAS')"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
                                    "(3, 0, 'OBRAS')"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
                                    "(3, 7, 'ALUMBRADO')"));
        for (int k : {1, 2}) {
            con->Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (?, 'EMPLEADO')"), {k});
            con->Ejecuta(QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES "
                                        "(?, 3, '000007')"),
                         {k});
        }
        con->Ejecuta(Serie(kActivosResguardo) +
                     QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, LIN_Clave, "
                                    "SLI_Clave, CLS_Clave, ACT_NResguardo, ACT_Uso, ACT_Eliminado) SELECT i + 1, "
                                    "'INV-' || i, 'ACTIVO ' || i, 1, 1, 1, 1, 'PERSONAL', 0 FROM s"));
        con->Ejecuta(Serie(kActivosResguardo) + QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT i + 1, "
                                                               "1 FROM s"));
        con->Ejecuta(Serie(kActivosResguardo) + QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, "
                                                               "INV_Usuario) SELECT 1, i + 1, 1 FROM s"));
    }

    // The bare writes' 1,000 assets, on their receipt, held by employee 1.
    void ActivosDesnudos()
    {
        con->Ejecuta(Serie(kActivosResguardo) +
                     QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, LIN_Clave, "
                                    "SLI_Clave, CLS_Clave, ACT_NResguardo, ACT_Uso, ACT_Eliminado) SELECT i + %1, "
                                    "'INV-' || (i + %1), 'ACTIVO ' || i, 1, 1, 1, %2, 'PERSONAL', 0 FROM s")
                         .arg(primerActivoDesnudo)
                         .arg(resguardoDesnudo));
        con->Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT ACT_Clave, 1 FROM INV_Activo "
                                    "WHERE ACT_Clave >= ?"),
                     {primerActivoDesnudo});
        con->Ejecuta(QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) SELECT ?, ACT_Clave, "
                                    "1 FROM INV_Activo WHERE ACT_Clave >= ?"),
                     {resguardoDesnudo, primerActivoDesnudo});
    }

    // Every row a replacement of holder writes, as plain statements on the bare writes' assets,
    // in one transaction: the new receipt's lines, the old receipt's lines stamped, the holders
    // deleted and inserted again, the assets' receipt number and version. The next one starts
    // from the receipt and the holder this one left.
    bool EscrituraDesnuda()
    {
        sql::Conexion& c = *con;
        const QString reloj = pg ? QStringLiteral("CAST(? AS TIMESTAMP)") : QStringLiteral("?");
        const int32_t anterior = resguardoDesnudo, nuevo = anterior + 1;
        const int32_t quien = 3 - responsableDesnudo;
        const int ultimo = primerActivoDesnudo + kActivosResguardo - 1;
        bool ok = c.BeginTrans();
        {
            LoteFilas lote(c, QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES "),
                           {TipoValor::Entero, TipoValor::Entero, TipoValor::Entero}, {}, 500);
            for (int a = 0; ok && a < kActivosResguardo; ++a) ok = lote.Agrega({nuevo, primerActivoDesnudo + a, quien});
            ok = ok && lote.Termina();
        }
        ok = ok && c.EjecutaCambio(QStringLiteral("UPDATE INV_Resguardo SET INV_FechaCambio = %1 WHERE INV_Resguardo = ? "
                                                  "AND INV_FechaCambio IS NULL")
                                       .arg(reloj),
                                   {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    anterior}) == kActivosResguardo;
        ok = ok && c.EjecutaCambio(QStringLiteral("DELETE FROM INV_Asigna WHERE INV_Clave BETWEEN ? AND ?"),
                                   {primerActivoDesnudo, ultimo}) == kActivosResguardo;
        {
            LoteFilas lote(c, QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES "),
                           {TipoValor::Entero, TipoValor::Entero}, {}, 500);
            for (int a = 0; ok && a < kActivosResguardo; ++a) ok = lote.Agrega({primerActivoDesnudo + a, quien});
            ok = ok && lote.Termina();
        }
        ok = ok && c.EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_NResguardo = ?, VersionFila = VersionFila + 1 "
                                                  "WHERE ACT_Clave BETWEEN ? AND ?"),
                                   {nuevo, primerActivoDesnudo, ultimo}) == kActivosResguardo;
        ok = ok && c.CommitTrans();
        if (!ok) {
            if (c.EnTransaccion()) c.RollbackTrans();
            return false;
        }
        resguardoDesnudo = nuevo;
        responsableDesnudo = quien;
        return true;
    }
};

}  // namespace provexa::bench
