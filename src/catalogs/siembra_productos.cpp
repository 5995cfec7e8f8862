#include "catalogs/siembra_productos.h"

#include "core/siembra_nucleo.h"

namespace provexa {

bool SiembraDatosProductos(sql::Conexion& con)
{
    const QString lin = QStringLiteral("LIN_Clave"), sli = QStringLiteral("SLI_Clave"), ssl = QStringLiteral("SSL_Clave"),
                  sss = QStringLiteral("SSS_Clave");
    // Key 0 of each level, under key 0 of the levels above, is what a product that uses no line
    // names; "Sin..." rows are the key-0 rows the first line's products name below the levels
    // they use (one under every row, as the level writers give each new row).
    // A company that has no line of its own yet is new: it is given the first line, its lower
    // levels and the first product. A company that has lines keeps them as they are.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Linea WHERE LIN_Clave <> 0"));
    if (!rs) return false;
    const bool nueva = rs->EOF_() || rs->Campo(0).toLongLong() == 0;
    auto filas = [nueva](std::vector<QVariantList> todas) {
        if (!nueva) todas.resize(1);
        return todas;
    };
    const std::vector<QVariantList> lineas = filas({{0, QString()}, {1, QStringLiteral("LINEA 1")}});
    const std::vector<QVariantList> sublineas = filas({{0, 0, QString()}, {1, 1, QStringLiteral("SubLINEA 1")}});
    const std::vector<QVariantList> subsublineas = filas({{0, 0, 0, QString()},
                                                          {1, 1, 1, QStringLiteral("SubSubLINEA 1")},
                                                          {1, 1, 0, QStringLiteral("SinSubSubLINEA")}});
    const std::vector<QVariantList> subsubsublineas = filas({{0, 0, 0, 0, QString()},
                                                             {1, 1, 1, 1, QStringLiteral("SubSubSubLINEA 1")},
                                                             {1, 1, 0, 0, QStringLiteral("SinSubSubSubLINEA")},
                                                             {1, 1, 1, 0, QStringLiteral("SinSubSubSubLINEA")}});
    if (!SiembraFilas(con, QStringLiteral("GEN_Linea"), {lin, QStringLiteral("LIN_Descripcion")}, 1, lineas) ||
        !SiembraFilas(con, QStringLiteral("GEN_SubLinea"), {lin, sli, QStringLiteral("SLI_Descripcion")}, 2, sublineas) ||
        !SiembraFilas(con, QStringLiteral("GEN_SubSubLinea"), {lin, sli, ssl, QStringLiteral("SSL_Descripcion")}, 3,
                      subsublineas) ||
        !SiembraFilas(con, QStringLiteral("GEN_SubSubSubLinea"),
                      {lin, sli, ssl, sss, QStringLiteral("SSS_Descripcion")}, 4, subsubsublineas))
        return false;

    // The reserved product names every reserved key; a new company's first product uses the first line and
    // its subline, and names the reserved tax type, units and currency until the company gives
    // its own.
    const QStringList columnas = {QStringLiteral("PRD_Codigo"),    QStringLiteral("PRD_Clave"),
                                  QStringLiteral("PRD_Descripcion"), QStringLiteral("TIP_Clave"),
                                  QStringLiteral("TII_Clave"),     QStringLiteral("PRD_UnidadCompra"),
                                  QStringLiteral("PRD_UnidadVenta"), QStringLiteral("TIM_Clave"),
                                  QStringLiteral("PRD_UsaLinea"),  QStringLiteral("PRD_UsaSLinea"),
                                  QStringLiteral("PRD_UsaSSLinea"), QStringLiteral("PRD_UsaSSSLinea"),
                                  lin, sli, ssl, sss};
    const std::vector<QVariantList> productos = filas({
        {QStringLiteral("0"), 0, QStringLiteral(""), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {QStringLiteral("000001"), 1, QStringLiteral("PRODUCTO 1"), 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}});
    return SiembraFilas(con, QStringLiteral("GEN_Producto"), columnas, 1, productos);
}

}  // namespace provexa
