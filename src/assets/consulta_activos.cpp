#include "assets/consulta_activos.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "assets/unidad_activos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/sesion.h"
#include "core/texto_ansi.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/ajustes_transaccion.h"
#include "platform/sql/fecha_hora.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/textos_postgres.h"
#include "platform/sql/transaccion.h"
#include "ui/busqueda.h"

namespace provexa::activos {

using C = CasillaConsultaActivos;

// ---------------------------------------------------------------- the filter boxes

CasillasConsultaActivos::CasillasConsultaActivos()
{
    casilla_.fill(true);
    // Boxes that need another one ticked first.
    casilla_[i(C::Subgrupo)] = false;
    casilla_[i(C::Departamento)] = false;
}

CasillasConsultaActivos::Efectos CasillasConsultaActivos::Cambia(C c, bool marcada)
{
    Efectos e;
    Pon(c, marcada, e);
    return e;
}

void CasillasConsultaActivos::Pon(C c, bool marcada, Efectos& e)
{
    if (marcada_[i(c)] == marcada) return;
    marcada_[i(c)] = marcada;
    Aplica(c, e);
}

void CasillasConsultaActivos::Limpia(C c, Efectos& e)
{
    campo_[i(c)] = false;
    e.limpiar.push_back(c);
}

void CasillasConsultaActivos::Aplica(C c, Efectos& e)
{
    const bool m = marcada_[i(c)];
    switch (c) {
    case C::SinAsignar:
        for (C o : {C::Usuario, C::Departamento, C::Direccion}) Pon(o, false, e);
        if (m) Pon(C::Asignados, false, e);
        for (C o : {C::Usuario, C::Departamento, C::Direccion}) casilla_[i(o)] = !m;
        return;
    case C::Asignados:
        Pon(C::Usuario, false, e);
        Pon(C::Departamento, false, e);
        Pon(C::Direccion, false, e);
        if (m) {
            Pon(C::SinAsignar, false, e);
            for (C o : {C::Usuario, C::Direccion, C::Departamento}) casilla_[i(o)] = true;
        }
        return;
    case C::Direccion:
        if (m) {
            campo_[i(c)] = true;
            e.foco = c;
        } else {
            Limpia(C::Direccion, e);
            Limpia(C::Departamento, e);
        }
        Pon(C::Departamento, false, e);
        casilla_[i(C::Departamento)] = m;
        return;
    case C::Grupo:
        casilla_[i(C::Subgrupo)] = m;
        if (m) {
            campo_[i(c)] = true;
            e.foco = c;
        } else {
            Limpia(C::Grupo, e);
            Pon(C::Subgrupo, false, e);
        }
        return;
    case C::Eliminados:
        if (m) {
            for (C o : {C::SinAsignar, C::Asignados, C::Descripcion, C::Direccion, C::Usuario, C::Grupo, C::Subgrupo,
                        C::Departamento, C::Clasificacion})
                Pon(o, false, e);
            campo_[i(c)] = true;
            e.fechaHoy = true;
            for (C o : {C::Usuario, C::Departamento, C::Direccion}) casilla_[i(o)] = false;
        } else {
            Limpia(C::Eliminados, e);
        }
        return;
    case C::Cuenta:
        if (m) {
            campo_[i(c)] = true;
            e.foco = c;
        } else {
            Limpia(C::Cuenta, e);
            e.limpiaNombreCuenta = true;
        }
        return;
    case C::Serie:
    case C::Marca:
    case C::Modelo:
        // The three share one text: ticking one unticks the other two, unticking one leaves
        // none ticked and the text empty.
        for (C o : {C::Serie, C::Marca, C::Modelo})
            if (o != c) marcada_[i(o)] = false;
        for (C o : {C::Serie, C::Marca, C::Modelo}) campo_[i(o)] = m;
        if (m)
            e.foco = c;
        else
            e.limpiar.push_back(C::Serie);
        return;
    default:
        if (c == C::Clasificacion) e.limpiar.push_back(c);
        if (m) {
            campo_[i(c)] = true;
            if (c == C::Descripcion) e.limpiar.push_back(c);
            e.foco = c;
        } else if (c != C::Clasificacion) {
            Limpia(c, e);
        } else {
            campo_[i(c)] = false;
        }
        return;
    }
}

// ---------------------------------------------------------------- the statement

namespace {

// The LIKE pattern of a prefix, its "%", "_" and "!" taken literally (ESCAPE '!').
QString PatronPrefijoConsultaActivos(const QString& texto)
{
    return ui::PatronContiene(texto).mid(1);
}

// A day of the query's date bounds: its midnight, compared with the stored date and time as they
// are (an upper bound leaves out a later hour of that day).
QVariant DiaConsultaActivos(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

struct PartesConsultaActivos {
    CondicionSQL asignada, sinAsignar;
};

}  // namespace

bool ParteSinAsignarConsultaActivos(const FiltrosConsultaActivos& f)
{
    return f.sinAsignar || (!f.asignados && !f.usuario && !f.direccion && !f.departamento);
}

bool SoloSinAsignarConsultaActivos(const FiltrosConsultaActivos& f)
{
    return ParteSinAsignarConsultaActivos(f) && (f.sinAsignar || f.eliminadosA);
}

namespace {

// The statement without its order: the rows of both parts as they come.
CondicionSQL SentenciaSinOrdenConsultaActivos(const FiltrosConsultaActivos& f, bool exportacion)
{
    // Both parts name their columns alike, so every column reads by one name whichever part a
    // row came from, also when the unassigned part runs alone. Neither part can repeat a row (an
    // employee has one department row, a custody row is one asset and one employee, every other
    // join is by a whole key), so they are not made DISTINCT: that sort cost more than the read.
    // The assigned part takes the asset and the holder from the custody row (equal to theirs by
    // the joins) and starts from it: read by its key, the custody rows already come in the
    // result's order, and SQLite merges the two parts without sorting the whole result.
    const QString comunesA = exportacion
                                 ? QStringLiteral(
                                       "SELECT INV_Asigna.INV_Clave AS ACT_Clave, INV_Activo.ACT_Ubicacion, "
                                       "INV_Activo.ACT_Inventario, INV_Activo.ACT_Descripcion, INV_Activo.ACT_Fecha, "
                                       "INV_Activo.ACT_Marca, INV_Activo.ACT_Modelo, INV_Activo.ACT_Serie, "
                                       "INV_Activo.ACT_Uso, INV_Asigna.INV_Usuario AS CAT_Clave, GEN_Personal.CAT_Nombre, "
                                       "D2.DYD_NombreDD AS Dire, D.DYD_NombreDD AS Depa, ")
                                 : QStringLiteral(
                                       "SELECT INV_Asigna.INV_Clave AS ACT_Clave, INV_Activo.ACT_Inventario, "
                                       "INV_Activo.ACT_Descripcion, INV_Activo.ACT_Fecha, INV_Activo.ACT_Marca, "
                                       "INV_Activo.ACT_Modelo, INV_Activo.ACT_Serie, INV_Asigna.INV_Usuario AS CAT_Clave, "
                                       "GEN_Personal.CAT_Nombre, D2.DYD_NombreDD AS Dire, D.DYD_NombreDD AS Depa, ");
    const QString resguardoA = QStringLiteral(
        "CASE WHEN INV_Activo.ACT_NResguardo > 0 THEN CAST(INV_Activo.ACT_NResguardo AS VARCHAR(10)) ELSE '' END "
        "AS ACT_NResguardo, ");
    const QString finA =
        exportacion ? QStringLiteral("INV_Activo.LIN_Clave, INV_Activo.SLI_Clave, INV_Activo.ACT_Conjunto, "
                                     "INV_Activo.ACT_Cantidad, INV_Activo.ACT_Proveedor, INV_Activo.ACT_Factura, "
                                     "INV_Activo.ACT_OrdenCompra, INV_Activo.ACT_Color, INV_Activo.ACT_Observacion, "
                                     "INV_Activo.ACT_Tipo, CLS.CLS_Descripcion, INV_Activo.ACT_Cuenta, "
                                     "U.UBI_Descripcion, INV_Activo.ACT_Importe, INV_Activo.ACT_Placas, "
                                     "INV_Activo.ACT_Aseguradora, INV_Activo.ACT_NoPoliza, INV_Activo.ACT_Cobertura, "
                                     "INV_Activo.ACT_TelAsignado")
                    : QStringLiteral("INV_Activo.ACT_Cuenta, U.UBI_Descripcion, INV_Activo.ACT_Importe");
    CondicionSQL a(comunesA + resguardoA + finA +
                   QStringLiteral(
                       " FROM INV_Asigna CROSS JOIN GEN_PersonalDpto P"
                       " INNER JOIN GEN_DirecDepa D ON P.DYD_ClaveDire = D.DYD_ClaveDire"
                       " AND CAST(P.DYD_ClaveDepa AS INT) = D.DYD_ClaveDepa"
                       " INNER JOIN GEN_Personal ON GEN_Personal.CAT_Clave = INV_Asigna.INV_Usuario"
                       " INNER JOIN INV_Activo ON INV_Activo.ACT_Clave = INV_Asigna.INV_Clave"
                       " INNER JOIN GEN_DirecDepa D2 ON P.DYD_ClaveDire = D2.DYD_ClaveDire AND D2.DYD_ClaveDepa = 0"
                       " LEFT JOIN INV_Ubicaciones U ON INV_Activo.ACT_Ubicacion = U.UBI_Clave"
                       " INNER JOIN INV_Clasificacion CLS ON INV_Activo.CLS_Clave = CLS.CLS_Clave"
                       " WHERE P.CAT_Clave = INV_Asigna.INV_Usuario AND INV_Activo.ACT_Eliminado = 0"));

    const QString comunesU =
        exportacion ? QStringLiteral("SELECT ACT.ACT_Clave, ACT.ACT_Ubicacion, ACT.ACT_Inventario, "
                                     "ACT.ACT_Descripcion, ACT.ACT_Fecha, ACT.ACT_Marca, ACT.ACT_Modelo, ACT.ACT_Serie, "
                                     "ACT.ACT_Uso, ")
                    : QStringLiteral("SELECT ACT.ACT_Clave, ACT.ACT_Inventario, ACT.ACT_Descripcion, "
                                     "ACT.ACT_Fecha, ACT.ACT_Marca, ACT.ACT_Modelo, ACT.ACT_Serie, ");
    const QString finU =
        exportacion ? QStringLiteral("ACT.LIN_Clave, ACT.SLI_Clave, ACT.ACT_Conjunto, ACT.ACT_Cantidad, "
                                     "ACT.ACT_Proveedor, ACT.ACT_Factura, ACT.ACT_OrdenCompra, ACT.ACT_Color, "
                                     "ACT.ACT_Observacion, ACT.ACT_Tipo, CLS.CLS_Descripcion, ACT.ACT_Cuenta, "
                                     "U.UBI_Descripcion, ACT.ACT_Importe, ACT.ACT_Placas, ACT.ACT_Aseguradora, "
                                     "ACT.ACT_NoPoliza, ACT.ACT_Cobertura, ACT.ACT_TelAsignado")
                    : QStringLiteral("ACT.ACT_Cuenta, U.UBI_Descripcion, ACT.ACT_Importe");
    // The description condition is always there: without a description filter it leaves out
    // the unassigned assets that have no description at all, as the pattern "%%" would, without
    // matching a pattern against every description.
    const QString descripcionU = f.descripcion ? QStringLiteral(" AND ACT.ACT_Descripcion LIKE ? ESCAPE '!'")
                                               : QStringLiteral(" AND ACT.ACT_Descripcion IS NOT NULL");
    QVariantList valoresU;
    if (f.descripcion) valoresU << ui::PatronContiene(*f.descripcion);
    valoresU << (f.eliminadosA ? 1 : 0);
    CondicionSQL u(comunesU +
                       QStringLiteral("0 AS CAT_Clave, 'SIN RESPONSABLE' AS CAT_Nombre, 'SIN DIRECCION' AS Dire, "
                                      "'SIN DEPARTAMENTO' AS Depa, '' AS ACT_NResguardo, ") +
                       finU +
                       QStringLiteral(" FROM INV_Activo ACT"
                                      " INNER JOIN INV_Clasificacion CLS ON ACT.CLS_Clave = CLS.CLS_Clave"
                                      " LEFT JOIN INV_Asigna ASI ON ACT.ACT_Clave = ASI.INV_Clave"
                                      " LEFT JOIN INV_Ubicaciones U ON ACT.ACT_Ubicacion = U.UBI_Clave"
                                      " WHERE ASI.INV_Clave IS NULL") +
                       descripcionU + QStringLiteral(" AND ACT.ACT_Eliminado = ?"),
                   valoresU);

    const bool conSinAsignar = ParteSinAsignarConsultaActivos(f);
    auto ambas = [&](const QString& ta, const QString& tu, const QVariantList& v) {
        a.texto += ta;
        a.valores += v;
        u.texto += tu;
        u.valores += v;
    };
    auto asignadaYQuizas = [&](const QString& ta, const QString& tu, const QVariantList& v) {
        a.texto += ta;
        a.valores += v;
        if (conSinAsignar) {
            u.texto += tu;
            u.valores += v;
        }
    };
    if (f.eliminadosA)
        ambas(QStringLiteral(" AND INV_Activo.ACT_Fecha <= ?"), QStringLiteral(" AND ACT.ACT_Fecha <= ?"),
              {DiaConsultaActivos(*f.eliminadosA)});
    if (f.cuenta)
        ambas(QStringLiteral(" AND INV_Activo.ACT_Cuenta LIKE ? ESCAPE '!'"),
              QStringLiteral(" AND ACT.ACT_Cuenta LIKE ? ESCAPE '!'"), {PatronPrefijoConsultaActivos(*f.cuenta)});
    if (f.usuario) {
        a.texto += QStringLiteral(" AND GEN_Personal.CAT_Clave = ?");
        a.valores << *f.usuario;
    }
    if (f.direccion) {
        a.texto += QStringLiteral(" AND D.DYD_ClaveDire = ?");
        a.valores << *f.direccion;
    }
    if (f.departamento) {
        a.texto += QStringLiteral(" AND D.DYD_ClaveDepa = ?");
        a.valores << *f.departamento;
    }
    if (f.grupo)
        asignadaYQuizas(QStringLiteral(" AND INV_Activo.LIN_Clave = ?"), QStringLiteral(" AND ACT.LIN_Clave = ?"),
                        {*f.grupo});
    if (f.subgrupo)
        asignadaYQuizas(QStringLiteral(" AND INV_Activo.SLI_Clave = ?"), QStringLiteral(" AND ACT.SLI_Clave = ?"),
                        {*f.subgrupo});
    if (f.descripcion) {
        // The unassigned part already holds the pattern.
        a.texto += QStringLiteral(" AND INV_Activo.ACT_Descripcion LIKE ? ESCAPE '!'");
        a.valores << ui::PatronContiene(*f.descripcion);
    }
    if (f.clasificacion)
        asignadaYQuizas(QStringLiteral(" AND CLS.CLS_Clave = ?"), QStringLiteral(" AND CLS.CLS_Clave = ?"),
                        {*f.clasificacion});
    if (f.fecha)
        ambas(QStringLiteral(" AND INV_Activo.ACT_Fecha >= ? AND INV_Activo.ACT_Fecha <= ?"),
              QStringLiteral(" AND ACT.ACT_Fecha >= ? AND ACT.ACT_Fecha <= ?"),
              {DiaConsultaActivos(f.fecha->first), DiaConsultaActivos(f.fecha->second)});
    if (f.ubicacion && *f.ubicacion > 0)
        ambas(QStringLiteral(" AND INV_Activo.ACT_Ubicacion = ?"), QStringLiteral(" AND ACT.ACT_Ubicacion = ?"),
              {*f.ubicacion});
    if (f.fechaCaptura)
        ambas(QStringLiteral(" AND INV_Activo.ACT_FechaCaptura >= ? AND INV_Activo.ACT_FechaCaptura <= ?"),
              QStringLiteral(" AND ACT.ACT_FechaCaptura >= ? AND ACT.ACT_FechaCaptura <= ?"),
              {DiaConsultaActivos(f.fechaCaptura->first), DiaConsultaActivos(f.fechaCaptura->second)});
    if (!exportacion) {
        const std::pair<const std::optional<QString>*, const char*> textos[] = {
            {&f.serie, "ACT_Serie"}, {&f.marca, "ACT_Marca"}, {&f.modelo, "ACT_Modelo"}};
        for (const auto& [valor, columna] : textos)
            if (*valor)
                asignadaYQuizas(QStringLiteral(" AND INV_Activo.%1 LIKE ? ESCAPE '!'").arg(QLatin1String(columna)),
                                QStringLiteral(" AND ACT.%1 LIKE ? ESCAPE '!'").arg(QLatin1String(columna)),
                                {ui::PatronContiene(**valor)});
    }

    CondicionSQL s;
    if (!conSinAsignar)
        s = a;
    else if (SoloSinAsignarConsultaActivos(f))
        s = u;
    else
        s = CondicionSQL(a.texto + QStringLiteral(" UNION ALL ") + u.texto, a.valores + u.valores);
    return s;
}

}  // namespace

CondicionSQL SentenciaConsultaActivos(const FiltrosConsultaActivos& f, bool exportacion)
{
    CondicionSQL s = SentenciaSinOrdenConsultaActivos(f, exportacion);
    // Asset and holder name one row at most (a custody row per pair, an asset without one in the
    // unassigned part alone, with holder 0), so the rows keep one order on both engines. Ordering
    // the compound itself, not a select wrapped round it, lets SQLite merge the ordered parts.
    s.texto += QStringLiteral(" ORDER BY ACT_Clave, CAT_Clave");
    return s;
}

// ---------------------------------------------------------------- running it

namespace {

// The values of the rows as Conexion::Ejecuta's rows give them, read from its recordset.
struct ValoresRecordsetConsultaActivos {
    const sql::Recordset& rs;
    QString Texto(int i) const { return NuloATexto(rs.Campo(i)); }
    int32_t Entero(int i) const { return NuloALargo(rs.Campo(i)); }
    QDate Fecha(int i) const { return NuloAFecha(rs.Campo(i)); }
    Moneda Importe(int i) const { return LeeMoneda(rs.Campo(i)); }
};

// The same values read in place on SQLite's own handle: a hundred thousand rows are not first
// copied into a recordset, and a plain text goes straight to its field.
struct ValoresDirectosConsultaActivos {
    const sql::LecturaDirecta& l;
    QString Texto(int i) const
    {
        if (l.ClaseDe(i) == sql::LecturaDirecta::Clase::Texto) {
            const QByteArrayView b = l.Bytes(i);
            // A text of a stored date's length may be read as a date: that one as the recordset.
            if (b.size() != 19 && b.size() != 23) {
                const bool ascii = std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
                return (ascii ? QString::fromLatin1(b) : l.Texto(i)).trimmed();
            }
        }
        return NuloATexto(l.ValorLeido(i));
    }
    int32_t Entero(int i) const { return NuloALargo(l.ValorLeido(i)); }
    QDate Fecha(int i) const { return NuloAFecha(l.ValorLeido(i)); }
    Moneda Importe(int i) const { return LeeMoneda(l.ValorLeido(i)); }
};

// The same values taken from the server's own text of each value: a whole number, a stored
// date and an amount are read from their digits, a text decoded once. Anything of another shape
// goes the recordset's way, from the value Qt's driver would give.
// A column's text of the row before: the same bytes again (a holder's name, a direction, a
// brand down many rows) share its string instead of decoding a new one.
struct TextosAnterioresConsultaActivos {
    std::array<QByteArrayView, 15> bytes;
    std::array<QString, 15> textos;
};

struct ValoresServidorConsultaActivos {
    using Clase = sql::TextosPostgres::Clase;
    const sql::TextosPostgres& t;
    int fila;
    TextosAnterioresConsultaActivos& anteriores;

    QString Texto(int i) const
    {
        if (t.Nulo(fila, i)) return QString();
        if (t.ClaseDe(i) != Clase::Texto) return NuloATexto(t.Valor(fila, i));
        const QByteArrayView b = t.Texto(fila, i);
        QByteArrayView& antes = anteriores.bytes[size_t(i)];
        QString& texto = anteriores.textos[size_t(i)];
        if (antes.data() && antes == b) return texto;
        const bool ascii = std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
        antes = b;
        texto = (ascii ? QString::fromLatin1(b) : QString::fromUtf8(b)).trimmed();
        return texto;
    }
    int32_t Entero(int i) const
    {
        if (t.Nulo(fila, i)) return 0;
        const QByteArrayView b = t.Texto(fila, i);
        int32_t n = 0;
        const auto [fin, ec] = std::from_chars(b.data(), b.data() + b.size(), n);
        if (t.ClaseDe(i) == Clase::Entero && ec == std::errc() && fin == b.data() + b.size()) return n;
        return NuloALargo(t.Valor(fila, i));
    }
    QDate Fecha(int i) const
    {
        if (t.Nulo(fila, i)) return QDate();
        const QByteArrayView b = t.Texto(fila, i);
        // A stored date and time is its day's text and a time of day.
        if (t.ClaseDe(i) == Clase::FechaHora && b.size() == 19) {
            const QDate d = sql::FechaDeTexto(b.first(10));
            if (d.isValid() && sql::PareceFechaHora(b)) return d;
        }
        return NuloAFecha(t.Valor(fila, i));
    }
    Moneda Importe(int i) const
    {
        if (t.Nulo(fila, i)) return Moneda();
        // A plain decimal of at most fifteen digits reads to the same amount as the number the
        // driver gives; a longer one goes that way too, so the amount never depends on the read.
        const QByteArrayView b = t.Texto(fila, i);
        int digitos = 0;
        bool plano = t.ClaseDe(i) == Clase::Numero && !b.empty();
        for (qsizetype k = 0; plano && k < b.size(); ++k) {
            const char c = b[k];
            if (c >= '0' && c <= '9') {
                if (digitos > 0 || c != '0') ++digitos;
            } else {
                plano = c == '.' || (c == '-' && k == 0);
            }
        }
        return LeeMoneda(plano && digitos <= 15 ? QVariant(QString::fromLatin1(b)) : t.Valor(fila, i));
    }
};

// The grid's row of the statement's current row, with its amount as stored.
template <typename Valores>
FilaConsultaActivo FilaConsultaActivos(const Valores& v)
{
    FilaConsultaActivo x;
    x.clave = v.Entero(0);
    x.inventario = v.Texto(1);
    x.descripcion = v.Texto(2);
    x.fecha = v.Fecha(3);
    x.marca = v.Texto(4);
    x.modelo = v.Texto(5);
    x.serie = v.Texto(6);
    x.empleado = v.Entero(7);
    x.responsable = v.Texto(8);
    x.direccion = v.Texto(9);
    x.departamento = v.Texto(10);
    x.resguardo = v.Texto(11);
    x.cuenta = v.Texto(12);
    x.ubicacion = v.Texto(13);
    x.importe = v.Importe(14);
    return x;
}

// The rows put in the statement's order (asset, then holder; the pair names one row at most).
// They come as a few runs already in that order (each part of the statement as its joins read
// it), which are merged pairwise.
void OrdenaConsultaActivos(std::vector<FilaConsultaActivo>& filas)
{
    const auto antes = [](const FilaConsultaActivo& a, const FilaConsultaActivo& b) {
        return a.clave != b.clave ? a.clave < b.clave : a.empleado < b.empleado;
    };
    std::vector<size_t> cortes{0};
    for (size_t k = 1; k < filas.size(); ++k)
        if (antes(filas[k], filas[k - 1])) cortes.push_back(k);
    cortes.push_back(filas.size());
    while (cortes.size() > 2) {
        std::vector<size_t> siguientes{0};
        for (size_t j = 0; j + 1 < cortes.size(); j += 2) {
            const size_t fin = cortes[std::min(j + 2, cortes.size() - 1)];
            std::inplace_merge(filas.begin() + ptrdiff_t(cortes[j]), filas.begin() + ptrdiff_t(cortes[j + 1]),
                               filas.begin() + ptrdiff_t(fin), antes);
            siguientes.push_back(fin);
        }
        cortes = std::move(siguientes);
    }
}

// The total of rows whose repeated assets already carry zero.
std::optional<Moneda> TotalFilasConsultaActivos(const std::vector<FilaConsultaActivo>& filas)
{
    return SumaExacta(filas, [](const FilaConsultaActivo& x) { return x.importe; });
}

// With the rows in key order: an asset's amount counts on its first row only, and the total.
void CuentaImportesConsultaActivos(ResultadoConsultaActivos& r)
{
    for (size_t k = 0; k < r.filas.size(); ++k) {
        FilaConsultaActivo& x = r.filas[k];
        x.repetido = k > 0 && x.clave == r.filas[k - 1].clave;
        if (x.repetido) x.importe = Moneda();
    }
    const std::optional<Moneda> total = TotalFilasConsultaActivos(r.filas);
    // Never shown as 0: totalExcedido leaves it blank, told.
    r.total = total.value_or(Moneda());
    r.totalExcedido = !total;
}

}  // namespace

ResultadoConsultaActivos ConsultaActivos(sql::Conexion& con, const FiltrosConsultaActivos& f)
{
    ResultadoConsultaActivos r;
    r.ok = UnidadActivos(con, [&](sql::Conexion& c) {
        r.filas.clear();
        r.total = Moneda();
        r.totalExcedido = false;
        // Read on SQLite's own handle where it can be reached (elsewhere the reader is not valid).
        {
            const CondicionSQL s = SentenciaConsultaActivos(f);
            sql::LecturaDirecta l(c, s.texto);
            if (l.Valida()) {
                if (!l.Ejecuta(s.valores)) return PasoActivos::Fallido;
                while (l.Siguiente()) r.filas.push_back(FilaConsultaActivos(ValoresDirectosConsultaActivos{l}));
                if (l.Fallo()) return PasoActivos::Fallido;
                CuentaImportesConsultaActivos(r);
                return PasoActivos::Hecho;
            }
        }
        // On the server the read has a transaction of its own, whose settings end with it: a
        // hash of the whole register stays in memory instead of spilling to disk, and one process
        // reads it (workers only added their start-up and merge to a read this size).
        const bool propia = sql::AjustaPorTransaccion(c.motor()) && !c.EnTransaccion();
        std::optional<sql::Transaccion> lectura;
        if (propia) {
            lectura.emplace(c);
            if (!*lectura || !sql::MemoriaDeTrabajo(c, 64) || !sql::SinLecturaParalela(c)) return PasoActivos::Fallido;
        }
        // The server sends the rows as its joins give them and they are put in order here: its
        // sort of the whole wide result cost more than the rest of the read.
        const CondicionSQL sinOrden = SentenciaSinOrdenConsultaActivos(f, false);
        sql::TextosPostgres t(c, sinOrden.texto, sinOrden.valores);
        switch (t.Estado()) {
        case sql::TextosPostgres::Fin::Fallida: return PasoActivos::Fallido;
        case sql::TextosPostgres::Fin::Leida:
        {
            r.filas.reserve(size_t(t.Filas()));
            TextosAnterioresConsultaActivos anteriores;
            for (int k = 0, n = t.Filas(); k < n; ++k)
                r.filas.push_back(FilaConsultaActivos(ValoresServidorConsultaActivos{t, k, anteriores}));
            OrdenaConsultaActivos(r.filas);
            break;
        }
        case sql::TextosPostgres::Fin::NoAplica: {
            const CondicionSQL s = SentenciaConsultaActivos(f);
            const auto rs = c.Ejecuta(s.texto, s.valores);
            if (!rs) return PasoActivos::Fallido;
            for (; !rs->EOF_(); rs->MoveNext()) r.filas.push_back(FilaConsultaActivos(ValoresRecordsetConsultaActivos{*rs}));
            break;
        }
        }
        CuentaImportesConsultaActivos(r);
        return !propia || lectura->Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    return r;
}

QString FormatoImporteConsultaActivos(Moneda m)
{
    // Exact: the amount's own digits, rounded to cents and grouped by thousands.
    const Moneda c = Redondea2Moneda(m);
    int64_t d = c.Diezmilesimos();
    const bool negativo = d < 0;
    const uint64_t abs = negativo ? uint64_t(-(d + 1)) + 1 : uint64_t(d);
    const uint64_t centavos = (abs / 100) % 100;
    QString entero = QString::number(abs / 10000);
    for (int p = entero.size() - 3; p > 0; p -= 3) entero.insert(p, QLatin1Char(','));
    return (negativo ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') +
           QStringLiteral("%1").arg(centavos, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- the report

namespace {

// A line of texts placed at columns counted from 1.
QString EnColumnasConsultaActivos(std::initializer_list<std::pair<int, QString>> partes)
{
    QString l;
    for (const auto& [columna, texto] : partes) {
        if (l.size() < columna - 1) l += QString(columna - 1 - l.size(), QLatin1Char(' '));
        l += texto;
    }
    return l;
}

const QString kImporteConsultaActivos = QStringLiteral("###,###,###.#0");

QString PlantillaBloque1ConsultaActivos()
{
    static const QString p = EnColumnasConsultaActivos(
        {{3, QStringLiteral("######")}, {10, impresion::CampoTexto(16)}, {26, impresion::CampoTexto(34)},
         {61, impresion::CampoTexto(18)}, {80, impresion::CampoTexto(20)}, {101, impresion::CampoTexto(20)}});
    return p;
}

QString PlantillaBloque2ConsultaActivos()
{
    static const QString p = EnColumnasConsultaActivos(
        {{6, QStringLiteral("#####")}, {13, impresion::CampoTexto(27)}, {41, impresion::CampoTexto(22)},
         {64, impresion::CampoTexto(22)}, {87, QStringLiteral("########")}, {97, impresion::CampoTexto(18)},
         {116, kImporteConsultaActivos}});
    return p;
}

QString PlantillaEliminadosConsultaActivos()
{
    static const QString p = EnColumnasConsultaActivos(
        {{3, QStringLiteral("######")}, {10, impresion::CampoTexto(16)}, {27, impresion::CampoTexto(39)},
         {67, impresion::CampoTexto(12)}, {80, impresion::CampoTexto(18)}, {99, impresion::CampoTexto(18)},
         {118, impresion::CampoTexto(17)}, {136, impresion::CampoTexto(19)}, {156, kImporteConsultaActivos}});
    return p;
}

// "DIRECCION DE OBRAS" prints " DE OBRAS": the word is dropped, the blank after it kept.
QString DireccionReporteConsultaActivos(const QString& nombre)
{
    return nombre.startsWith(QLatin1String("DIRECCION")) ? nombre.mid(9) : nombre;
}

}  // namespace

bool ImprimeConsultaActivos(const std::vector<FilaConsultaActivo>& filas, const InstantaneaConsultaActivos& s,
                            bool eliminados, const QDate& hoy)
{
    impresion::Impresora& p = gImpresora;
    p.DatosEmpresa(DBINSGRAL().CIANOM, QStringLiteral(" "));
    p.IniciaDocumento();
    if (eliminados) p.ConfiguraPagina(-1, 10, 2, 0);
    p.Titulo(QStringLiteral("REPORTE  DE  ACTIVOS al ") + QStringLiteral("%1/%2/%3")
                                                              .arg(hoy.day(), 2, 10, QLatin1Char('0'))
                                                              .arg(Mes2Letra(hoy.month(), 1))
                                                              .arg(hoy.year()));
    const QString regla = eliminados ? QString(170, QLatin1Char('-')) : QString(130, QLatin1Char('_'));
    p.AgregaEncabezado(QStringLiteral(" "));
    p.AgregaEncabezado(QStringLiteral(" CONSULTA: ") + QStringList{s.direccion, s.departamento, s.grupo, s.subgrupo,
                                                                    s.empleado, s.descripcion}
                                                           .join(QLatin1Char(' ')));
    p.AgregaEncabezado(QStringLiteral(" CLASIFICACION: ") +
                       (s.clasificacion.trimmed().isEmpty() ? QStringLiteral("TODAS") : s.clasificacion));
    p.AgregaEncabezado(regla);
    if (eliminados)
        p.AgregaEncabezado(EnColumnasConsultaActivos(
            {{4, QStringLiteral("Clave No. Invt.")}, {27, QStringLiteral("Descripción")}, {67, QStringLiteral("Eliminado")},
             {80, QStringLiteral("Marca")}, {99, QStringLiteral("Modelo")}, {118, QStringLiteral("Serie")},
             {136, QStringLiteral("Cuenta Contab.")}, {156, QStringLiteral("Importe")}}));
    else
        p.AgregaEncabezado(EnColumnasConsultaActivos({{4, QStringLiteral("Clave No. Invt.")},
                                                      {26, QStringLiteral("Descripción")},
                                                      {61, QStringLiteral("Marca")},
                                                      {80, QStringLiteral("Modelo")},
                                                      {101, QStringLiteral("Serie")}}));
    p.AgregaEncabezado(EnColumnasConsultaActivos(
        {{4, QStringLiteral("No. Emp")}, {13, QStringLiteral("Nombre")}, {41, QStringLiteral("Dirección")},
         {64, QStringLiteral("Deptartamento")}, {87, QStringLiteral("No. Resg.")}, {97, QStringLiteral("Cuenta Contab.")},
         {116, QStringLiteral("Importe")}}));
    p.AgregaEncabezado(EnColumnasConsultaActivos({{4, QStringLiteral("Ubicación")}}));
    p.AgregaEncabezado(regla);

    const QString logo = Parametros().EMP_Logotipo.trimmed();
    int paginaLogo = 0;
    for (const FilaConsultaActivo& f : filas) {
        // The logo once on every page, beside its first block.
        if (!logo.isEmpty() && p.Pagina() != paginaLogo) {
            paginaLogo = p.Pagina();
            p.ImprimeImagen(logo, 1.5, 0, 1.5, 1.5, true);
        }
        const QString importe = f.importe.Texto();
        if (eliminados) {
            p.ImprimeFormato(PlantillaEliminadosConsultaActivos(), f.clave, f.inventario, f.descripcion,
                             f.fecha.isValid() ? f.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString(), f.marca,
                             f.modelo, f.serie, f.cuenta, importe);
        } else {
            p.ImprimeFormato(PlantillaBloque1ConsultaActivos(), f.clave, f.inventario, f.descripcion, f.marca, f.modelo,
                             f.serie);
            p.ImprimeFormato(PlantillaBloque2ConsultaActivos(), f.empleado, f.responsable,
                             DireccionReporteConsultaActivos(f.direccion), f.departamento, f.resguardo, f.cuenta,
                             importe);
            p.ImprimeFormato(EnColumnasConsultaActivos({{4, impresion::CampoTexto(40)}}), f.ubicacion);
            p.ImprimeLinea(QString(130, QLatin1Char('-')));
        }
    }
    p.ImprimeLinea(QStringLiteral(" "));
    const QString lineaTotal =
        eliminados ? EnColumnasConsultaActivos({{149, QStringLiteral("Total")}, {156, kImporteConsultaActivos}})
                   : EnColumnasConsultaActivos({{109, QStringLiteral("Total")}, {116, kImporteConsultaActivos}});
    // A sum beyond the money type prints no figure rather than one short of an amount.
    if (const std::optional<Moneda> total = TotalFilasConsultaActivos(filas))
        p.ImprimeFormato(lineaTotal, total->Texto());
    else
        p.ImprimeFormato(lineaTotal);
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(filas.size()));
    p.SaltoPagina();
    return p.TerminaDocumento();
}

// ---------------------------------------------------------------- the CSV export

namespace {

QString SinSaltosConsultaActivos(QString t)
{
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t.trimmed();
}

// A stored amount as plain text, without trailing zeros ("1500.5", "0").
QString ImporteCsvConsultaActivos(Moneda m)
{
    QString t = m.Texto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

}  // namespace

QString CampoCsvConsultaActivos(const QString& valor, bool entreComillas)
{
    static const QRegularExpression especiales(QStringLiteral("[,\"\r\n]"));
    if (!entreComillas && !valor.contains(especiales)) return valor;
    QString v = valor;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QByteArray EncabezadoCsvConsultaActivos(const QString& institucion, const QDate& hoy)
{
    const QStringList lineas{
        institucion,
        QStringLiteral("OFICINA DE CONTROL ACTIVOS"),
        QStringLiteral("REPORTE DE ACTIVOS"),
        QStringLiteral("FECHA: ") + DiaSemanaCorto(hoy) + QLatin1Char(' ') + hoy.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Clave,No. Inv.,Alta,Descripcion,Marca,Modelo,Serie,Empleado,Responsable,Direccion,"
                       "Departamento,No. de Resg.,Uso,Cuenta Contable,Tipo,Clasificacion,Conjunto,Piezas,Grupo,"
                       "SubGrupo,Proveedor,Factura,Orden/Compra,Color,Observaciones,Ubicación,Importe,Placas,"
                       "Aseguradora,NoPoliza,Cobertura,TelAsignado")};
    QByteArray b;
    for (const QString& l : lineas) b += CodificaAnsi(l) + "\r\n";
    return b;
}

QByteArray LineaCsvConsultaActivos(const sql::Recordset& rs, int32_t claveAnterior)
{
    auto texto = [&](const char* c) { return NuloATexto(rs.Campo(QLatin1String(c))); };
    auto numero = [&](const char* c) { return QString::number(NuloALargo(rs.Campo(QLatin1String(c)))); };
    auto limpio = [&](const char* c) { return SinSaltosConsultaActivos(texto(c)); };
    auto sinComillas = [&](const char* c) { return limpio(c).remove(QLatin1Char('"')); };
    auto q = [](const QString& v) { return CampoCsvConsultaActivos(v, true); };
    auto p = [](const QString& v) { return CampoCsvConsultaActivos(v); };

    const int32_t clave = NuloALargo(rs.Campo(QStringLiteral("ACT_Clave")));
    const QDate fecha = NuloAFecha(rs.Campo(QStringLiteral("ACT_Fecha")));
    QString aseguradora = texto("ACT_Aseguradora"), cobertura = texto("ACT_Cobertura");
    aseguradora.replace(QLatin1Char(','), QLatin1Char(' '));
    cobertura.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList campos{
        QString::number(clave),
        p(QLatin1Char('\'') + limpio("ACT_Inventario")),
        fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("01/01/1900"),
        q(sinComillas("ACT_Descripcion")),
        q(limpio("ACT_Marca")),
        q(sinComillas("ACT_Modelo")),
        q(limpio("ACT_Serie")),
        numero("CAT_Clave"),
        p(texto("CAT_Nombre")),
        p(limpio("Dire")),
        q(limpio("Depa")),
        p(texto("ACT_NResguardo")),
        p(texto("ACT_Uso")),
        p(texto("ACT_Cuenta")),
        p(limpio("ACT_Tipo")),
        p(texto("CLS_Descripcion")),
        NuloABooleano(rs.Campo(QStringLiteral("ACT_Conjunto"))) ? QStringLiteral("SI") : QStringLiteral("NO"),
        numero("ACT_Cantidad"),
        numero("LIN_Clave"),
        numero("SLI_Clave"),
        numero("ACT_Proveedor"),
        q(texto("ACT_Factura")),
        p(texto("ACT_OrdenCompra")),
        q(texto("ACT_Color")),
        q(sinComillas("ACT_Observacion")),
        numero("ACT_Ubicacion"),
        clave == claveAnterior ? QStringLiteral("0")
                               : ImporteCsvConsultaActivos(LeeMoneda(rs.Campo(QStringLiteral("ACT_Importe")))),
        p(texto("ACT_Placas")),
        p(aseguradora),
        p(texto("ACT_NoPoliza")),
        p(cobertura),
        p(texto("ACT_TelAsignado")),
    };
    return CodificaAnsi(campos.join(QLatin1Char(',')));
}

FinExportacionActivos ExportaConsultaActivos(sql::Conexion& con, const FiltrosConsultaActivos& f,
                                             const QString& archivo, const QString& institucion, const QDate& hoy,
                                             QString* error, const std::function<void(int)>& avance)
{
    const CondicionSQL s = SentenciaConsultaActivos(f, true);
    QByteArray contenido = EncabezadoCsvConsultaActivos(institucion, hoy);
    int lineas = 0;
    const bool ok = UnidadActivos(con, [&](sql::Conexion& c) {
        const auto rs = c.Ejecuta(s.texto, s.valores);
        if (!rs) return PasoActivos::Fallido;
        lineas = 0;
        QByteArray cuerpo;
        int32_t anterior = 0;
        for (bool primera = true; !rs->EOF_(); rs->MoveNext(), primera = false) {
            cuerpo += LineaCsvConsultaActivos(*rs, primera ? -1 : anterior) + "\r\n";
            anterior = NuloALargo(rs->Campo(QStringLiteral("ACT_Clave")));
            ++lineas;
            if (avance) avance(lineas);
        }
        contenido += cuerpo;
        return PasoActivos::Hecho;
    });
    if (!ok) return FinExportacionActivos::FallaBD;
    if (!GrabaArchivoCompleto(archivo, contenido, error)) return FinExportacionActivos::FallaArchivo;
    return lineas == 0 ? FinExportacionActivos::SinRegistros : FinExportacionActivos::Escrita;
}

}  // namespace provexa::activos
