/*
 * Builds a small company and gives tests the two halves of a stock check: writing documents and
 * reading back what the engine made of them. Documento only inserts header and lines; stock moves
 * when Procesa hands the same folio and kind to the engine. Saldos, Kardex and Foto then read the
 * stock tables through Filas, which turns each row into one text, so expected and actual states
 * compare as string lists and Diferencia can name the first mismatch. Procesa must follow the
 * Documento of its folio, and the order of the Procesa calls is the order of posting.
 */
#pragma once
// A company with three products, two warehouses and the movement types of other entries and
// exits, for the tests of the stock engine: documents are written as their form saves them and
// the stock tables are read back as comparable texts.

#include <gtest/gtest.h>

#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/base_nucleo.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/plegado_kardex.h"
#include "inventory/siembra_inventory.h"

namespace provexa::pruebas {

// The amount is stored as given and not derived from quantity and cost, so a line of 10 at 5 needs
// "50" written out.
struct LineaPrueba {
    QString producto;
    QString cantidad;
    QString costo;
    QString importe;
};

// "" when both lists are equal; else the first line where they part.
inline std::string Diferencia(const QStringList& a, const QStringList& b)
{
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("línea %1: %2 | %3").arg(i).arg(a.value(i), b.value(i)).toStdString();
    return {};
}

// Helpers that use ASSERT return void, since a fatal assertion can only leave a void function; a
// failure inside one ends that helper, not its caller.
class PruebaKardex : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
        ASSERT_TRUE(SiembraDatosProductos(*con));
        ASSERT_TRUE(SiembraDatosInventario(*con));
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16');"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2101, 'MATERIALES');"
            "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1, 2101, 0);"
            "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1, 2101, 0, 0);"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (2, 'NORTE', 1, 1);"
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto, "
            "TES_ActualizaCosto, FOR_Clave) VALUES ('E', 2, 'DONACION', 1, 0, 19);"
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion) VALUES (2, 'TALLER')"));
        for (const char* p : {"A1", "B2", "C3"})
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, "
                                                        "LIN_Clave, SLI_Clave, PRD_UnidadCompra, PRD_UnidadVenta, "
                                                        "TII_Clave, TIM_Clave) VALUES (?, ?, 1, 2101, 1, 1, 1, 1)"),
                                         {QString::fromLatin1(p), QString::fromLatin1(p)}),
                      1)
                << p;
    }

    // A saved other entry ("E", movement type 1 updates the cost, 2 does not) or exit ("S").
    void Documento(int folio, const QDate& fecha, const char* tipo, int tes, int almacen,
                   const std::vector<LineaPrueba>& lineas, int empresa = 1)
    {
        // Format 19 is for entries and 20 for any other kind. Doc makes the same choice, and the
        // two must agree or Procesa looks for a key that was never written: an entry with folio 1
        // is stored and looked up as company 1, format 19, folio 1.
        const int formato = *tipo == 'E' ? 19 : 20;
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, "
                                                    "CES_Folio, TES_Tipo, TES_Clave, TOD_Clave, CES_Observaciones, "
                                                    "CES_Estatus, ALM_Clave) VALUES (?, ?, ?, ?, ?, ?, 2, ?, '', ?)"),
                                     {empresa, fecha, formato, folio, QString::fromLatin1(tipo), tes,
                                      QStringLiteral("DOC %1").arg(folio), almacen}),
                  1);
        int i = 0;
        for (const LineaPrueba& l : lineas) {
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, "
                                                        "FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo, DES_Cantidad, "
                                                        "DES_Costo, DES_Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                         {empresa, fecha, formato, folio, l.producto, i++, l.cantidad, l.costo, l.importe}),
                      1);
        }
    }
    // Without a moment the posting is stamped 01/12/2026 09:00, a fixed time that keeps results
    // repeatable; documents posted that way share the same instant, so a test that depends on
    // their times passes its own.
    static DocumentoStock Doc(int folio, const char* tipo, const QDateTime& momento = {}, int empresa = 1)
    {
        return {&DescriptorOtrasEntradasSalidas(), {empresa, *tipo == 'E' ? 19 : 20, folio},
                momento.isValid() ? momento : QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
    }
    ResultadoStock Procesa(int folio, const char* tipo, const QDateTime& momento = {}, int empresa = 1)
    {
        return ProcesaDocumentoStock(con, gUsuarioID, Doc(folio, tipo, momento, empresa), QString::number(folio));
    }

    QStringList Filas(const QString& sql, const QVariantList& v = {})
    {
        QStringList r;
        const auto rs = con->Ejecuta(sql, v);
        // A failed query becomes a single marked line instead of an empty list, so it cannot pass
        // for a table without rows.
        if (!rs) return {QStringLiteral("<error> ") + (con->Errors().isEmpty() ? QString() : con->Errors().first().descripcion)};
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                const QVariant x = rs->Campo(i);
                const QString n = rs->Columnas()[i].toUpper();
                // The order of the cases matters. Null is taken first and shows as a dash, apart
                // from zero or empty text; a date column is taken before the prefixes, which would
                // otherwise catch a name such as KAR_E followed by FECHA. Amounts go through a
                // number so that 10.5000 and 10.5 read the same. QString::number keeps six
                // significant digits, which is just enough for a period such as 202603; larger
                // figures come out rounded.
                if (x.isNull()) c << QStringLiteral("-");
                else if (n.contains(QStringLiteral("FECHA"))) c << NuloAFecha(x).toString(Qt::ISODate);
                else if (n.startsWith(QStringLiteral("EXI_")) || n.startsWith(QStringLiteral("KAR_C")) ||
                         n.startsWith(QStringLiteral("KAR_I")) || n.startsWith(QStringLiteral("KAR_E")))
                    c << QString::number(LeeMoneda(x).ADoble());
                else c << NuloATexto(x).trimmed();
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // Balance rows of a product: period, warehouse, existence, cost, value, counter.
    QStringList Saldos(const QString& producto, int empresa = 1)
    {
        return Filas(QStringLiteral("SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual, "
                                    "EXI_ImporteActual, EXI_UltimoMovKardex FROM INV_Existencias WHERE EMP_Clave = ? "
                                    "AND PRD_Codigo = ? ORDER BY EXI_AAAAMMProceso, ALM_Clave"),
                     {empresa, producto});
    }
    // Kardex rows of a product: warehouse, number, kind, quantity, amount, cost, existence.
    QStringList Kardex(const QString& producto, int empresa = 1)
    {
        return Filas(QStringLiteral("SELECT ALM_Clave, KAR_Consecutivo, KAR_Tipo, KAR_Cantidad, KAR_Importe, KAR_Costo, "
                                    "KAR_Existencia FROM INV_Kardex WHERE EMP_Clave = ? AND PRD_Codigo = ? "
                                    "ORDER BY ALM_Clave, KAR_Consecutivo"),
                     {empresa, producto});
    }
    // Everything the stock engine keeps, to compare two ways of reaching it.
    QStringList Foto(int empresa = 1)
    {
        // Every column is read, so a column added to these tables enters the comparison by itself.
        // The ordering keeps two snapshots aligned row by row, whatever order the rows were
        // inserted in.
        QStringList r = Filas(QStringLiteral("SELECT * FROM INV_Existencias WHERE EMP_Clave = ? "
                                             "ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave"),
                              {empresa});
        r << Filas(QStringLiteral("SELECT * FROM INV_ExiGlobal WHERE EMP_Clave = ? "
                                  "ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave"),
                   {empresa});
        r << Filas(QStringLiteral("SELECT * FROM INV_Kardex WHERE EMP_Clave = ? ORDER BY PRD_Codigo, ALM_Clave, "
                                  "KAR_Consecutivo"),
                   {empresa});
        return r;
    }
};

}  // namespace provexa::pruebas
