#pragma once
// Stored purchase receipts written as a save leaves them (discounts, expenses, sale prices, any
// warehouse and date), posted at given moments, and the tables the posting writes read back as
// comparable texts.

#include <QRegularExpression>

#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "inventory/base_orden_entrada.h"
#include "inventory/receipts/procesa_entrada.h"

namespace provexa::pruebas {

// Quantities and amounts are decimal text and are bound as strings, so none passes through a
// double on its way to the database. The subtotal is whatever the test gives; it is not worked out
// from quantity and cost.
struct RenglonRecibidoPrueba {
    const char* producto;
    int almacen;
    const char* cantidad;
    const char* costo;
    const char* subtotal;
    const char* porDescuento = "0";
    const char* precioVenta = "0";
};

// A receipt whose lineas is left empty is stored as a header alone.
struct RecepcionPrueba {
    int folio;
    QDate fecha;
    int proveedor = 101;
    std::vector<RenglonRecibidoPrueba> lineas;
    const char* descuento1 = "0";  // the supplier's first discount, percent
    const char* flete = "0";       // freight before tax
    const char* maniobras = "0";   // handling before tax
};

class PruebaProcesoEntrada : public PruebaOrdenEntrada {
protected:
    // A skip or fatal failure in the base SetUp only ends that function, so both are tested here
    // before more SQL runs.
    void SetUp() override
    {
        PruebaOrdenEntrada::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (3, 'SUR', 1, 1)"));
    }
    // ASSERT_EQ returns from Graba only: after a failed insert the calling test goes on with an
    // incomplete receipt unless it checks HasFatalFailure.
    void Graba(const RecepcionPrueba& r)
    {
        // COC_Folio is 700 plus the folio, so receipt 5 carries 705. The status is stored as empty
        // text, not null.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, "
                                                    "CEC_Folio, CEC_Fecha, COC_Folio, PRO_Clave, CEC_Descuento1, "
                                                    "CEC_FleteFacturado, CEC_IVAFleteFacturado, CEC_Maniobras, "
                                                    "CEC_Estatus) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                                     {r.folio, r.fecha, 700 + r.folio, r.proveedor, QString::fromLatin1(r.descuento1),
                                      QString::fromLatin1(r.flete), QStringLiteral("16"),
                                      QString::fromLatin1(r.maniobras)}),
                  1);
        // Line numbers start at 0 and follow the order of r.lineas.
        int i = 0;
        for (const RenglonRecibidoPrueba& l : r.lineas)
            ASSERT_EQ(con->EjecutaCambio(
                          QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                         "CEC_Fecha, DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, "
                                         "DEC_Subtotal, DEC_PorImpuesto1, DEC_ClaveImpuesto1, ALM_Clave, DEC_PorDesc, "
                                         "DEC_PrecioVenta) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?, 16, 1, ?, ?, ?)"),
                          {r.folio, r.fecha, i++, QString::fromLatin1(l.producto), QString::fromLatin1(l.cantidad),
                           QString::fromLatin1(l.costo), QString::fromLatin1(l.subtotal), l.almacen,
                           QString::fromLatin1(l.porDescuento), QString::fromLatin1(l.precioVenta)}),
                      1);
    }
    // Posted at 9:00 plus `minuto` of 1 December 2026.
    static QDateTime Momento(int minuto) { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(60 * minuto); }
    // The moment is passed in rather than read from a clock, so a test can expect an exact text:
    // minuto 90 gives 2026-12-01 10:30. Calls that omit minuto share 9:00.
    entradas::FinProceso Procesa(int folio, int minuto = 0)
    {
        return entradas::ProcesaEntrada(con, gEmpClave, gUsuarioID, folio, Momento(minuto));
    }

    // The rows of a query: Null "-", dates as yyyy-MM-dd, numbers without trailing zeros.
    QStringList Tabla(const QString& sql, const QVariantList& v = {})
    {
        // Matches 12 and -3.50 but not .5 or 1e3. A text column holding only digits matches too
        // and is formatted as a number, while a code with a space, such as 001 001, stays text.
        static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        QStringList r;
        const auto rs = con->Ejecuta(sql, v);
        // A failed query gives one row of its own, so it cannot be mistaken for an empty result.
        if (!rs) return {QStringLiteral("<error>")};
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                const QVariant x = rs->Campo(i);
                const QString texto = NuloATexto(x).trimmed();
                // The order of these cases matters: CEC_FechaProcesada contains both "procesada"
                // and "fecha", and testing "fecha" first would drop its time. The choice goes by
                // column name, so an alias in the SQL changes the format.
                if (x.isNull()) c << QStringLiteral("-");
                else if (rs->Columnas()[i].contains(QStringLiteral("procesada"), Qt::CaseInsensitive))
                    c << LeeFechaHora(x).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                else if (rs->Columnas()[i].contains(QStringLiteral("fecha"), Qt::CaseInsensitive))
                    c << NuloAFecha(x).toString(Qt::ISODate);
                else if (numero.match(texto).hasMatch()) c << TextoCeldaNumero(LeeMoneda(x));
                else c << texto;
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    int Cuenta(const QString& tabla)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
    int Procesos()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 6 AND BIT_Accion = 5")).toInt();
    }
    // Status, processing time and version of a receipt.
    QString Cabecera(int folio)
    {
        // With no such receipt, value(0) gives an empty string instead of failing on the index.
        return Tabla(QStringLiteral("SELECT CEC_Estatus, CEC_FechaProcesada, VersionFila FROM INV_CuerpoEntradaCompra "
                                    "WHERE EMP_Clave = 1 AND CEC_ForClave = 1 AND CEC_Folio = ?"),
                     {folio})
            .value(0);
    }
    // Everything a posting writes, to show that nothing was.
    QStringList TodoLoEscrito()
    {
        // The ORDER BY clauses keep two snapshots comparable; without them the database may return
        // equal rows in a different order.
        QStringList r = Tabla(QStringLiteral("SELECT CEC_Folio, CEC_Estatus, CEC_FechaProcesada, VersionFila FROM "
                                             "INV_CuerpoEntradaCompra ORDER BY CEC_Folio"));
        r << Tabla(QStringLiteral("SELECT CEC_Folio, DEC_Consecutivo, DEC_CostoKardex, DEC_ImporteKardex FROM "
                                  "INV_DetalleEntradaCompra ORDER BY CEC_Folio, DEC_Consecutivo"));
        // These seven tables contribute their row counts only, unlike the receipt headers and
        // lines above, which contribute values.
        for (const char* t : {"INV_Existencias", "INV_ExiGlobal", "INV_Kardex", "INV_AcumComprasProveedor",
                              "FAC_TablaPrecioCriterio", "FAC_DetalleListaPrecio", "FAC_TablaPrecio"})
            r << QString::fromLatin1(t) + QLatin1Char(' ') + QString::number(Cuenta(QString::fromLatin1(t)));
        r << QStringLiteral("bitacora %1").arg(Procesos());
        return r;
    }
};

}  // namespace provexa::pruebas
