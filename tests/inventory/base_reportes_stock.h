#pragma once
// The catalogue of the product printouts (four products in two-segment codes, one with two
// suppliers, classification on four levels) with warehouses and kardex rows written directly,
// for the stock reports; the printer writes a PDF that the tests read back.

#include "catalogs/impresion_base.h"
#include "inventory/reports/filtro_stock.h"

namespace provexa::pruebas {

// Lines as one text, for failure messages.
inline std::string LineasTexto(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

class PruebaReportesStock : public PruebaImpresionCatalogos {
protected:
    void SetUp() override
    {
        PruebaImpresionCatalogos::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gAlmacenUsuario = 0;
        Parametros().PAR_DecimalesRedondeo = 2;
        Parametros().EMP_TipoCodigoProducto = false;
        Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, EMP_Clave) VALUES (1, 'CENTRAL', 1);"
                               "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, EMP_Clave) VALUES (3, 'SUR', 1);"
                               "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, EMP_Clave) VALUES (6, 'OBRA SEIS', 1)"));
    }
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        Parametros().EMP_TipoCodigoProducto = false;
        Parametros().PAR_DecimalesRedondeo = 2;
        PruebaImpresionCatalogos::TearDown();
    }

    // One kardex row as the stock engine leaves it.
    void Kardex(const char* producto, int almacen, const QDate& fecha, int consecutivo, const char* existencia,
                const char* costo = "0", int empresa = 1)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                    "KAR_Consecutivo, KAR_Tipo, KAR_Existencia, KAR_Costo) "
                                                    "VALUES (?, ?, ?, ?, ?, 2, ?, ?)"),
                                     {empresa, QString::fromLatin1(producto), almacen, fecha, consecutivo,
                                      QString::fromLatin1(existencia), QString::fromLatin1(costo)}),
                  1)
            << producto;
    }
    void CambiaProducto(const char* codigo, const char* sets)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET %1 WHERE PRD_Codigo = ?").arg(QString::fromLatin1(sets)),
                                     {QString::fromLatin1(codigo)}),
                  1);
    }
    static inventario::FiltroStock Filtro(inventario::FormaStock forma, const char* almacen = "")
    {
        inventario::FiltroStock f = inventario::FiltroInicial(forma);
        f.almacen = QString::fromLatin1(almacen);
        return f;
    }
};

}  // namespace provexa::pruebas
