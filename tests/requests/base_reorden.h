#pragma once
// A company database for the automatic reorder: warehouses 1 and 2, product lines 1 and 2, and
// products with their stock limits and balances (company 1, period 999999), with the reorder
// procedures registered:
//
//   code      line  reorder  max  stock (warehouse)  proposed for warehouse 1
//   BAJ 001     1      10      50    4 (1)             46 (below the reorder point)
//   IGU 001     1      10      30   10 (1)             20 (at it)
//   ALT 001     1      10      30   11 (1)             -  (above it)
//   LIN 002     2       5       8    0 (1)              8 (second pre-request)
//   SIN 001     1       0      10    0 (1)             -  (no reorder point)
//   INA 001     1      10      20    1 (1)             -  (inactive)
//   OTR 001     1      10      20    3 (2)             -  (17 for warehouse 2)
//
// A month row (period 202601) gives ALT 001 an existence of 1, which the proposal must not read.

#include "core/codigo_segmentado.h"
#include "requests/base_guardado.h"
#include "requests/procedimientos_reorden.h"
#include "platform/sql/procedimientos.h"

namespace provexa::pruebas {

class PruebaReorden : public PruebaGuardado {
protected:
    void SetUp() override
    {
        PruebaGuardado::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosReorden();
        // Codes of three letters and three digits.
        int segmentos = 0;
        DivideSegmentos(QStringLiteral("XXX 999"), gSegmentosProducto, segmentos);
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 2}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén de obras")}});
        Inserta(QStringLiteral("GEN_Linea"), {{QStringLiteral("LIN_Clave"), 2}, {QStringLiteral("LIN_Descripcion"), QStringLiteral("LIMPIEZA")}});
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Linea SET LIN_Descripcion = 'PAPELERIA' WHERE LIN_Clave = 1")));
        const ValoresFila nivel = {{QStringLiteral("LIN_Clave"), 2}, {QStringLiteral("SLI_Clave"), 1}};
        Inserta(QStringLiteral("GEN_SubLinea"), nivel);
        Inserta(QStringLiteral("GEN_SubSubLinea"), {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}});
        Inserta(QStringLiteral("GEN_SubSubSubLinea"),
                {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}, {QStringLiteral("SSS_Clave"), 0}});
        struct Fila {
            const char* codigo;
            int linea;
            double reorden, maximo, existencia;
            int almacen;
            bool activo;
        };
        for (const Fila& f : {Fila{"BAJ 001", 1, 10, 50, 4, 1, true}, Fila{"IGU 001", 1, 10, 30, 10, 1, true},
                              Fila{"ALT 001", 1, 10, 30, 11, 1, true}, Fila{"LIN 002", 2, 5, 8, 0, 1, true},
                              Fila{"SIN 001", 1, 0, 10, 0, 1, true}, Fila{"INA 001", 1, 10, 20, 1, 1, false},
                              Fila{"OTR 001", 1, 10, 20, 3, 2, true}}) {
            ProductoReorden(QString::fromLatin1(f.codigo), f.linea, f.reorden, f.maximo, f.activo);
            Existencia(QString::fromLatin1(f.codigo), f.almacen, f.existencia);
        }
        Existencia(QStringLiteral("ALT 001"), 1, 1, 202601);
    }

    void TearDown() override
    {
        gSegmentosProducto = {};
        PruebaGuardado::TearDown();
    }

    void ProductoReorden(const QString& codigo, int linea, double reorden, double maximo, bool activo = true)
    {
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), codigo}, {QStringLiteral("PRD_Descripcion"), QStringLiteral("Producto ") + codigo},
                 {QStringLiteral("LIN_Clave"), linea}, {QStringLiteral("SLI_Clave"), 1},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), 0}, {QStringLiteral("TIM_Clave"), 1},
                 {QStringLiteral("PRD_EsProducto"), 1}, {QStringLiteral("PRD_Activo"), activo ? 1 : 0},
                 {QStringLiteral("PRD_Reorden"), reorden}, {QStringLiteral("PRD_Maximo"), maximo},
                 {QStringLiteral("PRD_Minimo"), 1}});
    }
    void Existencia(const QString& codigo, int almacen, double existencia, int periodo = 999999)
    {
        Inserta(QStringLiteral("INV_Existencias"),
                {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("PRD_Codigo"), codigo},
                 {QStringLiteral("EXI_AAAAMMProceso"), periodo}, {QStringLiteral("ALM_Clave"), almacen},
                 {QStringLiteral("EXI_ExistenciaActual"), existencia}});
    }

    // A procedure on a connection; fails the test when it fails.
    sql::RecordsetRef Procedimiento(sql::Conexion& c, const char* nombre, const QVariantList& valores = {})
    {
        sql::RecordsetRef rs = sql::EjecutaProcedimiento(c, QString::fromLatin1(nombre), valores);
        EXPECT_TRUE(rs) << nombre << ": " << (c.Errors().isEmpty() ? std::string() : c.Errors().first().descripcion.toStdString());
        return rs;
    }
    sql::RecordsetRef Procedimiento(const char* nombre, const QVariantList& valores = {})
    {
        return Procedimiento(*con, nombre, valores);
    }
    // The rows of a result as texts, one "a|b|c" per row (numbers without trailing zeros).
    static QStringList FilasReorden(const sql::RecordsetRef& rs, int columnas = -1)
    {
        QStringList r;
        if (!rs) return r;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            const int n = columnas < 0 ? int(rs->Columnas().size()) : columnas;
            for (int c = 0; c < n; ++c) {
                const QString t = rs->Campo(c).toString().trimmed();
                bool esNumero = false;
                const double d = t.toDouble(&esNumero);
                f << (esNumero ? QString::number(d) : t);
            }
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }
    static std::string UneReorden(const QStringList& l) { return l.join(QStringLiteral(" / ")).toStdString(); }
};

}  // namespace provexa::pruebas
