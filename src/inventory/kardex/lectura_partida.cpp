#include "inventory/kardex/lectura_partida.h"

#include <array>
#include <optional>

namespace provexa {

namespace {

using Clase = sql::LecturaDirecta::Clase;

// A document's key after its company (at most three columns).
struct LlaveDocumento {
    std::array<int64_t, 3> v{};
    bool operator==(const LlaveDocumento&) const = default;
};
size_t qHash(const LlaveDocumento& k, size_t semilla = 0) { return qHashRange(k.v.begin(), k.v.end(), semilla); }

// The key in the first columns of the row. The key columns hold whole numbers; any other value
// would compare in the engine's join by rules this reading does not follow.
bool LeeLlave(const sql::LecturaDirecta& l, int n, LlaveDocumento& k)
{
    for (int i = 0; i < n; ++i) {
        if (l.ClaseDe(i) != Clase::Entero) return false;
        k.v[size_t(i)] = l.Entero(i);
    }
    return true;
}

// "<alias>.<key column> AS Llave<i>, ..." for the key after the company.
QString ColumnasLlave(const DescriptorDocumentoStock& d, const QString& alias)
{
    QStringList r;
    for (qsizetype i = 1; i < d.llave.size(); ++i)
        r << alias + QLatin1Char('.') + d.llave[i] + QStringLiteral(" AS Llave") + QString::number(i);
    return r.join(QStringLiteral(", "));
}

// The columns a line may give: what MovimientosCorrida::Linea holds.
bool LineaConocida(const QString& columna)
{
    static const QStringList conocidas{QStringLiteral("PRD_Codigo"), QStringLiteral("ALM_Clave"),
                                       QStringLiteral("KAR_Cantidad"), QStringLiteral("KAR_Costo"),
                                       QStringLiteral("KAR_Importe"), QStringLiteral("Renglon")};
    return conocidas.contains(columna);
}

struct Cabecera {
    uint32_t numero;
    uint32_t documento;  // the number ClavesLectura gave its key
    ClaveOrden clave{};
    int almacen;
    MovimientoKardex mov;
};

}  // namespace

std::optional<ProductosCorrida> LeeProductosCorrida(sql::Conexion& con)
{
    ProductosCorrida r;
    sql::LecturaDirecta l(con, QStringLiteral("SELECT PRD_Codigo FROM tmp_kardex_productos ORDER BY PRD_Codigo"));
    if (!l.Valida() || !l.Ejecuta({})) return std::nullopt;
    while (l.Siguiente()) {
        // The bytes first: the driver's decoding of the value may change the bytes the engine holds.
        if (l.ClaseDe(0) == Clase::Texto) r.codigos.insert(l.Bytes(0).toByteArray());
        else r.textos = false;
        r.valores << l.Valor(0);
    }
    if (l.Fallo()) return std::nullopt;
    return r;
}

LecturaPartida LeePartida(sql::Conexion& con, const DescriptorDocumentoStock& d, int empresa, const QDate& inicio,
                          const QSet<QByteArray>& productos, TextosLeidos& textos, MovimientosCorrida& leidos,
                          ClavesLectura& claves)
{
    const int nLlave = int(d.llave.size()) - 1;
    if (d.lectura.columnas.empty() || nLlave < 1 || nLlave > 3) return LecturaPartida::NoSirve;
    for (const ColumnaMovimiento& c : d.lectura.columnas)
        if (c.deLinea && !LineaConocida(c.nombre)) return LecturaPartida::NoSirve;

    // The posted headers, by their key.
    QString sql = QStringLiteral("SELECT ") + ColumnasLlave(d, QStringLiteral("H")) + QStringLiteral(", ") +
                  ColumnasMovimiento(d, [](const ColumnaMovimiento& c) { return !c.deLinea; }) + QStringLiteral(" FROM ") + d.tablaCuerpo + QStringLiteral(" H ") +
                  d.lectura.busquedas + QStringLiteral(" WHERE H.EMP_Clave = ? AND H.") + d.columnaEstatus +
                  QStringLiteral(" = 'A'");
    QVariantList v{empresa};
    if (inicio.isValid()) {
        sql += QStringLiteral(" AND ") + d.columnaFecha + QStringLiteral(" >= ?");
        v << inicio;
    }
    std::vector<Cabecera> cabeceras;
    QHash<LlaveDocumento, uint32_t> porLlave;
    {
        sql::LecturaDirecta l(con, sql);
        if (!l.Valida() || !l.Ejecuta(v)) return LecturaPartida::Fallo;
        LectorFila lector(l, textos);
        while (l.Siguiente()) {
            LlaveDocumento k;
            if (!LeeLlave(l, nLlave, k)) return LecturaPartida::NoSirve;
            MovimientoLeido m;
            Cabecera c;
            lector.Completa(m, c.clave);
            c.almacen = m.almacen;
            c.mov = m.mov;
            c.numero = leidos.AgregaCabecera(std::move(m));
            c.documento = claves.Documento(c.clave);
            porLlave.insert(k, uint32_t(cabeceras.size()));
            cabeceras.push_back(c);
        }
        if (l.Fallo()) return LecturaPartida::Fallo;
    }
    if (cabeceras.empty()) return LecturaPartida::Leida;

    // Every line of the company as it lies (an index would lead to each line apart). A line of
    // a header not read, or of a product outside the run, is passed over.
    QString lineas = QStringLiteral("SELECT ") + ColumnasLlave(d, QStringLiteral("D")) + QStringLiteral(", ") +
                     d.producto + QStringLiteral(" AS ProductoCorrida, ") + ColumnasMovimiento(d, [](const ColumnaMovimiento& c) { return c.deLinea; }) + QStringLiteral(" FROM ") +
                     d.tablaDetalle + QStringLiteral(" D NOT INDEXED WHERE D.EMP_Clave = ?");
    if (!d.lectura.condicionLineas.isEmpty()) lineas += QStringLiteral(" AND ") + d.lectura.condicionLineas;
    sql::LecturaDirecta l(con, lineas);
    if (!l.Valida() || !l.Ejecuta({empresa})) return LecturaPartida::Fallo;
    LectorFila lector(l, textos);
    MovimientoLeido linea;
    const int producto = nLlave;
    // A document's lines lie together: the header of the line before is looked up once for all.
    std::optional<LlaveDocumento> anterior;
    const uint32_t* cabecera = nullptr;
    while (l.Siguiente()) {
        LlaveDocumento k;
        if (!LeeLlave(l, nLlave, k)) return LecturaPartida::NoSirve;
        if (anterior != k) {
            const auto it = porLlave.constFind(k);
            cabecera = it == porLlave.constEnd() ? nullptr : &*it;
            anterior = k;
        }
        if (!cabecera) continue;
        const Clase clase = l.ClaseDe(producto);
        if (clase == Clase::Nulo) continue;  // no product is Null
        if (clase != Clase::Texto) return LecturaPartida::NoSirve;
        const QByteArrayView b = l.Bytes(producto);
        if (!productos.contains(QByteArray::fromRawData(b.data(), b.size()))) continue;
        const Cabecera& c = cabeceras[*cabecera];
        // What the line does not give is its header's: of its key, all but the product and the
        // line (the only key columns a line may give) are its document's.
        linea.almacen = c.almacen;
        linea.mov = c.mov;
        ClaveOrden clave = c.clave;
        lector.Completa(linea, clave);
        clave.posicion = leidos.Agrega({c.numero, uint32_t(clave.producto), linea.almacen, linea.mov.cantidad,
                                        linea.mov.costo, linea.mov.importe});
        claves.Agrega(c.documento, clave);
    }
    return l.Fallo() ? LecturaPartida::Fallo : LecturaPartida::Leida;
}

}  // namespace provexa
