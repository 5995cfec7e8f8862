#pragma once
// A company with three products (A1, B2, C3, a two-character code mask), two warehouses and
// kardex rows written as the postings leave them, for the tests of the physical count capture:
// a count document is driven as its window drives it, one cell at a time.

#include "base_kardex.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "inventory/physical/documento_conteo.h"

namespace provexa::pruebas {

class PruebaConteo : public PruebaKardex {
protected:
    void SetUp() override
    {
        PruebaKardex::SetUp();
        if (IsSkipped()) return;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        gAlmacenUsuario = 0;
    }
    // A test that bound the user to a warehouse leaves the session unbound for the next ones.
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaKardex::TearDown();
    }

    // A kardex row of a product in a warehouse: existence and cost after the movement.
    void Kardex(const QString& producto, int almacen, const QDate& fecha, int numero, const QString& existencia,
                const QString& costo)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                    "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, KAR_Cantidad, "
                                                    "KAR_Importe, KAR_Costo, KAR_Existencia) "
                                                    "VALUES (1, ?, ?, ?, ?, 19, ?, 2, 1, 1, ?, ?)"),
                                     {producto, almacen, fecha, numero, numero, costo, existencia}),
                  1);
    }

    // A count window's document on a connection (another workstation when given), opened.
    std::unique_ptr<conteo::DocumentoConteo> Abre(sql::ConexionRef c = {})
    {
        const ContextoSesion ctx(c ? c : con, {}, int(gEmpClave), gUsuarioID);
        auto d = std::make_unique<conteo::DocumentoConteo>(ctx);
        d->hoy = QDate(2026, 3, 15);
        EXPECT_TRUE(d->Prepara());
        d->Abre();
        return d;
    }

    // The user types a code and a count into a row; false when one of them was refused.
    bool Captura(conteo::DocumentoConteo& d, int fila, const QString& codigo, const QString& fisica)
    {
        using namespace conteo;
        const EfectoConteo c = d.lineas.ValidaClave(d.Conexion(), fila, codigo, d.mascaras);
        if (c.rechazada) return false;
        d.CambiaCelda(fila, kColClave, c.texto.value_or(codigo));
        const EfectoConteo f = d.lineas.ValidaFisica(fisica);
        if (f.rechazada) return false;
        bool fallida = false;
        d.CambiaCelda(fila, kColFisica, f.texto.value_or(fisica), &fallida);
        return !fallida;
    }

    // A new document with the lines given (code, count), saved in warehouse 1.
    void Nuevo(conteo::DocumentoConteo& d, int folio, const std::vector<std::pair<QString, QString>>& lineas)
    {
        d.BuscaFolio(folio);
        ASSERT_TRUE(d.estado.mensajeALTA);
        ASSERT_TRUE(d.ValidaAlmacen(1));
        int fila = 0;
        for (const auto& [codigo, fisica] : lineas) ASSERT_TRUE(Captura(d, ++fila, codigo, fisica)) << codigo.toStdString();
        ASSERT_TRUE(d.Guarda());
    }

    // The stored lines of a document: number, code, theoretical, physical, cost.
    QStringList Lineas(int folio)
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT DIF_Consecutivo, PRD_Codigo, DIF_ExiTeorica, DIF_ExiFisica, "
                                                    "DIF_Costo FROM INV_DetalleInventarioFisico WHERE EMP_Clave = 1 "
                                                    "AND CIF_Folio = ? ORDER BY DIF_Consecutivo"),
                                     {folio});
        if (!rs) return {QStringLiteral("<error>")};
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(NuloALargo(rs->Campo(0)))
                     .arg(NuloATexto(rs->Campo(1)), conteo::TextoCantidad(LeeMoneda(rs->Campo(2))),
                          conteo::TextoCantidad(LeeMoneda(rs->Campo(3))), conteo::TextoCantidad(LeeMoneda(rs->Campo(4))));
        return r;
    }
    QStringList Cuerpos()
    {
        return Filas(QStringLiteral("SELECT CIF_Folio, ALM_Clave, CIF_Estatus, VersionFila FROM INV_CuerpoInventarioFisico "
                                    "ORDER BY CIF_Folio"));
    }
};

}  // namespace provexa::pruebas
