#include "inventory/kardex/lectura_partida.h"

#include "core/lotes_en_hilo.h"
#include "inventory/kardex/fila_cruda.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace provexa {

namespace {

using Clase = sql::LecturaDirecta::Clase;

// Lines a batch carries to the thread that reads them, and batches waiting at most.
constexpr size_t kLineasLote = 2000;
constexpr size_t kLotesLineasEnEspera = 8;

// A document's key after its company (at most three columns).
struct LlaveDocumento {
    std::array<int64_t, 3> v{};
    // Compared once a line: three whole numbers, not a call to compare their bytes.
    bool operator==(const LlaveDocumento& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }
};
size_t qHash(const LlaveDocumento& k, size_t semilla = 0) { return qHashRange(k.v.begin(), k.v.end(), semilla); }

// The key in the first columns of the row. The key columns hold whole numbers; any other value
// would compare in the engine's join by rules this reading does not follow.
template <typename Fuente>
bool LeeLlave(const Fuente& l, int n, LlaveDocumento& k)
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
    LlaveDocumento llave;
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
                          ClavesLectura& claves, bool enHilo)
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
            c.llave = k;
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
    const QStringList columnas = l.Columnas();
    const int nColumnas = int(columnas.size());
    // The statement is read here, its rows copied a batch at a time; they are matched to their
    // headers and read (on a thread of their own when there are many), which costs more than
    // the engine's reading of them.
    FilaCruda fila(columnas);
    LectorFilaDe<FilaCruda> lector(fila, textos);
    MovimientoLeido linea;
    const int producto = nLlave;
    // A document's lines lie together, or, where they were written a line of each document at
    // a time, the documents follow one another in the same order again and again: the header of
    // the line before, then the one that followed it last time, are tried before the look-up by
    // the key (a million look-ups cost more than reading the lines' amounts).
    std::optional<LlaveDocumento> anterior;
    // A key read twice (a look-up's join giving two rows) is the last header's, as the look-up
    // gives it: then only the look-up says which.
    const bool unicas = size_t(porLlave.size()) == cabeceras.size();
    constexpr uint32_t kNinguna = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> siguiente(unicas ? cabeceras.size() : 0, kNinguna);
    std::optional<uint32_t> cabecera;  // the header of the line before; none when not read
    bool noSirve = false;
    const auto empareja = [&](LoteCrudo&& lote) {
        for (size_t i = 0; i < lote.Filas(); ++i) {
            fila.Pon(lote, i);
            LlaveDocumento k;
            if (!LeeLlave(fila, nLlave, k)) {
                noSirve = true;
                return false;
            }
            if (anterior != k) {
                const std::optional<uint32_t> previa = std::exchange(cabecera, std::nullopt);
                const uint32_t supuesta = unicas && previa ? siguiente[*previa] : kNinguna;
                if (supuesta != kNinguna && cabeceras[supuesta].llave == k) {
                    cabecera = supuesta;
                } else if (const auto it = porLlave.constFind(k); it != porLlave.constEnd()) {
                    cabecera = *it;
                    if (unicas && previa) siguiente[*previa] = *it;
                }
                anterior = k;
            }
            if (!cabecera) continue;
            const Clase clase = fila.ClaseDe(producto);
            if (clase == Clase::Nulo) continue;  // no product is Null
            if (clase != Clase::Texto) {
                noSirve = true;
                return false;
            }
            const QByteArrayView b = fila.Bytes(producto);
            if (!productos.contains(QByteArray::fromRawData(b.data(), b.size()))) continue;
            const Cabecera& c = cabeceras[*cabecera];
            // What the line does not give is its header's: of its key, all but the product and
            // the line (the only key columns a line may give) are its document's.
            linea.almacen = c.almacen;
            linea.mov = c.mov;
            ClaveOrden clave = c.clave;
            lector.Completa(linea, clave);
            clave.posicion = leidos.Agrega({c.numero, uint32_t(clave.producto), linea.almacen, linea.mov.cantidad,
                                            linea.mov.costo, linea.mov.importe});
            claves.Agrega(c.documento, clave);
        }
        return true;
    };
    bool fallo = false;
    const auto lee = [&](const LotesEnHilo<LoteCrudo>::Entrega& entrega) {
        LoteCrudo lote(nColumnas);
        lote.Reserva(kLineasLote);
        while (l.Siguiente()) {
            lote.Captura(l);
            if (lote.Filas() < kLineasLote) continue;
            if (!entrega(std::exchange(lote, LoteCrudo(nColumnas)))) return false;
            lote.Reserva(kLineasLote);
        }
        if (l.Fallo()) {
            fallo = true;
            return false;
        }
        return entrega(std::move(lote));
    };
    if (LotesEnHilo<LoteCrudo>::Ejecuta(enHilo, LadoEnHilo::Consumo, kLotesLineasEnEspera, lee, empareja))
        return LecturaPartida::Leida;
    // A line read apart is found not to serve a few batches after the statement read it: a
    // statement that failed meanwhile fails the run, as it would have failed the joined reading.

    return noSirve && !fallo ? LecturaPartida::NoSirve : LecturaPartida::Fallo;
}

}  // namespace provexa
