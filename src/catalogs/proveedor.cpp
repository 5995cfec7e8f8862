/*
 * Ties the Proveedor value to its GEN_Proveedor row through one ordered column list, in which each
 * entry carries a name, an exchange class, the uses it takes part in, and a pair of functions that
 * take the value out of a Proveedor and put it back. The INSERT, the UPDATE, their bound values,
 * the exchange field list and the reading of a row all walk that list, so names and values line up
 * by position. Typed numbers are first parsed into optional values, with refusals added to a
 * caller's list, and RevisaProveedor then checks the assembled record. Neither the parsing nor the
 * check touches the database; only LeeProveedor runs a statement here.
 */
#include "catalogs/proveedor.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "core/basedatos.h"
#include "core/limites_columna.h"
#include "core/valores.h"

namespace provexa {

namespace {

// True for a variant with no value at all as well as for a typed null. The optional columns test
// it before converting, so that a stored NULL does not turn into a number.
bool NuloDeFila(const QVariant& v) { return !v.isValid() || v.isNull(); }

// One column of the list over a member of the value, read and bound as its kind is.
template <QString Proveedor::*M>
ColumnaProveedor TextoDeProveedor(const char* nombre, char clase, unsigned usos)
{
    // The member is a template argument, so neither function captures anything and each instance
    // is fixed to its own member.
    return {nombre, clase, usos, [](const Proveedor& p) { return QVariant(p.*M); },
            [](Proveedor& p, const QVariant& v) { p.*M = NuloATexto(v); }};
}

// For int members that have no empty state: the value is bound as a number every time, never as
// NULL.
template <int Proveedor::*M>
ColumnaProveedor EnteroDeProveedor(const char* nombre, char clase, unsigned usos)
{
    return {nombre, clase, usos, [](const Proveedor& p) { return QVariant(p.*M); },
            [](Proveedor& p, const QVariant& v) { p.*M = int(NuloALargo(v)); }};
}

// For whole numbers that may be missing. No value and 0 stay different in both directions: nullopt
// is bound as NULL and 0 as 0.
template <std::optional<long> Proveedor::*M>
ColumnaProveedor LargoDeProveedor(const char* nombre, unsigned usos)
{
    return {nombre, 0, usos,
            [](const Proveedor& p) {
                // The cast is needed because QVariant has no constructor for long. The empty case
                // is a null that still carries the LongLong type, not an invalid variant.
                return (p.*M) ? QVariant(qlonglong(*(p.*M))) : QVariant(QMetaType(QMetaType::LongLong));
            },
            [](Proveedor& p, const QVariant& v) {
                p.*M = NuloDeFila(v) ? std::nullopt : std::optional<long>(NuloALargo(v));
            }};
}

template <size_t I>
ColumnaProveedor DescuentoDeProveedor(const char* nombre, unsigned usos)
{
    return {nombre, 0, usos,
            [](const Proveedor& p) {
                return p.descuentos[I] ? QVariant(*p.descuentos[I]) : QVariant(QMetaType(QMetaType::Double));
            },
            [](Proveedor& p, const QVariant& v) {
                p.descuentos[I] = NuloDeFila(v) ? std::nullopt : std::optional<double>(v.toDouble());
            }};
}

// The uses are bits tested with &, so a column with both belongs to the complete record and to the
// transfer.
constexpr unsigned kAmbosProveedor = kRegistroCompleto | kEnTraspaso;
constexpr unsigned kCompletoProveedor = kRegistroCompleto;

// The order here is the order of the columns in the generated SQL and of the values bound to it.
// Both sides come from this list, so a column added or moved here changes them together.
std::vector<ColumnaProveedor> ListaColumnasProveedor()
{
    using P = Proveedor;
    // PRO_Referencia is the one column marked for the transfer alone: the UPDATE and the exchange
    // list leave it out. The bank data, the account, the credit days and the delivery time are the
    // opposite case, present in the complete record and absent from the transfer.
    return {
        EnteroDeProveedor<&P::tipoProveedor>("PRO_TipoProveedor", 0, kAmbosProveedor),
        {"PRO_Clave", 0, kAmbosProveedor, [](const Proveedor& p) { return QVariant(qlonglong(p.clave)); },
         [](Proveedor& p, const QVariant& v) { p.clave = NuloALargo(v); }},
        TextoDeProveedor<&P::nombre>("PRO_Nombre", 't', kAmbosProveedor),
        TextoDeProveedor<&P::domicilio>("PRO_Domicilio", 't', kAmbosProveedor),
        TextoDeProveedor<&P::numExterior>("PRO_NumExterior", 't', kAmbosProveedor),
        TextoDeProveedor<&P::numInterior>("PRO_NumInterior", 't', kAmbosProveedor),
        TextoDeProveedor<&P::referencia>("PRO_Referencia", 't', kEnTraspaso),
        TextoDeProveedor<&P::clabeBancaria>("PRO_ClabeBancaria", 0, kCompletoProveedor),
        TextoDeProveedor<&P::colonia>("PRO_Colonia", 't', kAmbosProveedor),
        TextoDeProveedor<&P::ciudad>("PRO_Ciudad", 't', kAmbosProveedor),
        TextoDeProveedor<&P::municipio>("PRO_Municipio", 't', kAmbosProveedor),
        TextoDeProveedor<&P::estado>("PRO_Estado", 't', kAmbosProveedor),
        EnteroDeProveedor<&P::entidadFed>("PRO_EntidadFed", 0, kAmbosProveedor),
        TextoDeProveedor<&P::pais>("PRO_Pais", 't', kAmbosProveedor),
        TextoDeProveedor<&P::codigoPostal>("PRO_CodigoPostal", 0, kAmbosProveedor),
        TextoDeProveedor<&P::telefono>("PRO_Telefono", 't', kAmbosProveedor),
        TextoDeProveedor<&P::fax>("PRO_Fax", 't', kAmbosProveedor),
        TextoDeProveedor<&P::correo>("PRO_Correo", 't', kAmbosProveedor),
        TextoDeProveedor<&P::web>("PRO_WEB", 't', kAmbosProveedor),
        TextoDeProveedor<&P::rfc>("PRO_RFC", 0, kAmbosProveedor),
        TextoDeProveedor<&P::curp>("PRO_CURP", 0, kAmbosProveedor),
        EnteroDeProveedor<&P::tipo>("PRO_Tipo", 0, kAmbosProveedor),
        EnteroDeProveedor<&P::grupo>("PRO_Grupo", 0, kAmbosProveedor),
        {"PRO_TipoMoneda", 0, kAmbosProveedor,
         [](const Proveedor& p) { return p.tipoMoneda ? QVariant(*p.tipoMoneda) : QVariant(QMetaType(QMetaType::Int)); },
         [](Proveedor& p, const QVariant& v) {
             // A NULL currency stays nullopt, apart from any currency numbered 0.
             p.tipoMoneda = NuloDeFila(v) ? std::nullopt : std::optional<int>(int(NuloALargo(v)));
         }},
        LargoDeProveedor<&P::diasCredito>("PRO_DiasCredito", kCompletoProveedor),
        LargoDeProveedor<&P::tiempoEntrega>("PRO_TiempoEntrega", kCompletoProveedor),
        DescuentoDeProveedor<0>("PRO_Descuento1", kAmbosProveedor),
        DescuentoDeProveedor<1>("PRO_Descuento2", kAmbosProveedor),
        DescuentoDeProveedor<2>("PRO_Descuento3", kAmbosProveedor),
        DescuentoDeProveedor<3>("PRO_Descuento4", kAmbosProveedor),
        DescuentoDeProveedor<4>("PRO_Descuento5", kAmbosProveedor),
        DescuentoDeProveedor<5>("PRO_Descuento6", kAmbosProveedor),
        {"PRO_FechaAlta", 'd', kAmbosProveedor,
         [](const Proveedor& p) {
             // An invalid QDate is how the record says it has no registration date; it is bound as
             // a null of type QDate.
             return p.fechaAlta.isValid() ? QVariant(p.fechaAlta) : QVariant(QMetaType(QMetaType::QDate));
         },
         [](Proveedor& p, const QVariant& v) { p.fechaAlta = NuloAFecha(v); }},
        TextoDeProveedor<&P::contactoNombre>("PRO_ContactoNombre", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoDomicilio>("PRO_ContactoDomicilio", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoColonia>("PRO_ContactoColonia", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoCiudad>("PRO_ContactoCiudad", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoMunicipio>("PRO_ContactoMunicipio", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoEstado>("PRO_ContactoEstado", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoPais>("PRO_ContactoPais", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoCodigoP>("PRO_ContactoCodigoP", 0, kAmbosProveedor),
        TextoDeProveedor<&P::contactoTel>("PRO_ContactoTel", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoFax>("PRO_ContactoFax", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoCorreo>("PRO_ContactoCorreo", 't', kAmbosProveedor),
        TextoDeProveedor<&P::contactoRFC>("PRO_ContactoRFC", 0, kAmbosProveedor),
        EnteroDeProveedor<&P::tipoPago>("PRO_TipoPago", 'f', kAmbosProveedor),
        TextoDeProveedor<&P::sucursal>("PRO_Sucursal", 0, kCompletoProveedor),
        TextoDeProveedor<&P::banco>("PRO_Banco", 't', kCompletoProveedor),
        TextoDeProveedor<&P::cuentaContab>("PRO_CuentaContab", 0, kCompletoProveedor),
    };
}

// Compares the characters, since nombre is a plain C string and == would compare addresses. The
// UPDATE uses it to keep the key out of the SET part.
bool EsClaveProveedor(const ColumnaProveedor& c) { return qstrcmp(c.nombre, "PRO_Clave") == 0; }

// The window's labels of the text columns, by column; a column not listed is named after it.
const QHash<QString, QString>& EtiquetasTextoProveedor()
{
    // PRO_Referencia is the text column without an entry, so its messages use the label that
    // EtiquetaDeColumna gives.
    static const QHash<QString, QString> etiquetas{
        {QStringLiteral("PRO_Nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("PRO_Domicilio"), QStringLiteral("Calle")},
        {QStringLiteral("PRO_NumExterior"), QStringLiteral("No.Exterior")},
        {QStringLiteral("PRO_NumInterior"), QStringLiteral("No.Interior")},
        {QStringLiteral("PRO_Colonia"), QStringLiteral("Colonia")},
        {QStringLiteral("PRO_Ciudad"), QStringLiteral("Ciudad")},
        {QStringLiteral("PRO_Municipio"), QStringLiteral("Municipio")},
        {QStringLiteral("PRO_Estado"), QStringLiteral("Estado")},
        {QStringLiteral("PRO_Pais"), QStringLiteral("País")},
        {QStringLiteral("PRO_CodigoPostal"), QStringLiteral("C.P.")},
        {QStringLiteral("PRO_Telefono"), QStringLiteral("Teléfono")},
        {QStringLiteral("PRO_Fax"), QStringLiteral("Fax")},
        {QStringLiteral("PRO_Correo"), QStringLiteral("Correo")},
        {QStringLiteral("PRO_WEB"), QStringLiteral("Pág. Web")},
        {QStringLiteral("PRO_RFC"), QStringLiteral("R.F.C.")},
        {QStringLiteral("PRO_CURP"), QStringLiteral("C.U.R.P.")},
        {QStringLiteral("PRO_ContactoNombre"), QStringLiteral("Nombre del contacto")},
        {QStringLiteral("PRO_ContactoDomicilio"), QStringLiteral("Domicilio del contacto")},
        {QStringLiteral("PRO_ContactoColonia"), QStringLiteral("Colonia del contacto")},
        {QStringLiteral("PRO_ContactoCiudad"), QStringLiteral("Ciudad del contacto")},
        {QStringLiteral("PRO_ContactoMunicipio"), QStringLiteral("Municipio del contacto")},
        {QStringLiteral("PRO_ContactoEstado"), QStringLiteral("Estado del contacto")},
        {QStringLiteral("PRO_ContactoPais"), QStringLiteral("País del contacto")},
        {QStringLiteral("PRO_ContactoCodigoP"), QStringLiteral("C.P. del contacto")},
        {QStringLiteral("PRO_ContactoTel"), QStringLiteral("Teléfono del contacto")},
        {QStringLiteral("PRO_ContactoFax"), QStringLiteral("Fax del contacto")},
        {QStringLiteral("PRO_ContactoCorreo"), QStringLiteral("Correo del contacto")},
        {QStringLiteral("PRO_ContactoRFC"), QStringLiteral("R.F.C. del contacto")},
        {QStringLiteral("PRO_ClabeBancaria"), QStringLiteral("Clabe Bancaria")},
        {QStringLiteral("PRO_Sucursal"), QStringLiteral("Sucursal")},
        {QStringLiteral("PRO_Banco"), QStringLiteral("Banco")},
        {QStringLiteral("PRO_CuentaContab"), QStringLiteral("Cuenta Contable")},
    };
    return etiquetas;
}

const QString kDiasCreditoProveedor = QStringLiteral("Días de crédito");
const QString kTiempoEntregaProveedor = QStringLiteral("Tiempo de entrega");

// A number of days: at least 0 and within the INT column.
void RevisaDiasProveedor(const std::optional<long>& dias, const QString& campo, QStringList& rechazos)
{
    // No value is accepted, as the column may be NULL. Otherwise 0 to 2147483647 passes; the
    // comparison is made in 64 bits so that it holds whatever the width of long.
    if (!dias) return;
    if (*dias < 0)
        rechazos << QStringLiteral("El campo %1 no puede ser negativo; tiene %2.").arg(campo).arg(*dias);
    else if (qint64(*dias) > qint64(std::numeric_limits<qint32>::max()))
        rechazos << QStringLiteral("El campo %1 no cabe: admite valores de 0 a %2.")
                        .arg(campo)
                        .arg(std::numeric_limits<qint32>::max());
}

}  // namespace

// Takes the zero-based position: 0 gives "% Descuento 1". The first % is followed by a space, so
// arg() does not take it for a marker.
QString EtiquetaDescuentoProveedor(size_t k) { return QStringLiteral("% Descuento %1").arg(k + 1); }

// Returns no value both for a blank field and for refused text; only the refusal adds to rechazos,
// so a caller must look there to tell them apart. The sign and the range are not judged here: "-5"
// comes back as -5 and is refused later by RevisaProveedor.
std::optional<long> EnteroTecleadoProveedor(const QString& texto, const QString& campo, QStringList& rechazos)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    // Any decimal point counts as decimals, even with nothing but zeros after it: "30." and "30.0"
    // are refused, not rounded to 30.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
    if (entero.match(t).hasMatch()) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // Past 64 bits is past the column too.
        if (!ok) return t.startsWith(QLatin1Char('-')) ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
        return long(qBound(qlonglong(std::numeric_limits<long>::min()), n, qlonglong(std::numeric_limits<long>::max())));
    }
    // Choosing between the two patterns only picks the message: "2.5" is told it has decimals,
    // while "2,5" or "abc" is told it is not a number. The quoted text is cut to 40 characters.
    if (decimal.match(t).hasMatch())
        rechazos << QStringLiteral("El campo %1 admite solo números enteros; %2 tiene decimales.").arg(campo, t.left(40));
    else
        rechazos << QStringLiteral("El campo %1 debe ser un número; «%2» no lo es.").arg(campo, t.left(40));
    return std::nullopt;
}

// Same contract as EnteroTecleadoProveedor: blank and refused text both give no value, and only
// the refusal leaves a message. The limits of 0 to 100 and four decimals are left to
// RevisaProveedor.
std::optional<double> DescuentoTecleadoProveedor(const QString& texto, const QString& campo, QStringList& rechazos)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!numero.match(t).hasMatch()) {
        // Both texts go in with a single arg() call, so a "%1" typed by the user is shown as typed
        // and not replaced.
        rechazos << QStringLiteral("El campo %1 debe ser un número; «%2» no lo es.").arg(campo, t.left(40));
        return std::nullopt;
    }
    return t.toDouble();
}

// Gathers every refusal instead of stopping at the first; an empty list means the record passed.
// It covers the texts, the two day counts and the discounts, and leaves the key, the plain int
// columns, the currency and the date unchecked.
QStringList RevisaProveedor(const Proveedor& p)
{
    QStringList rechazos;
    // A NUL in any text: PostgreSQL cannot hold it and SQLite cuts the text there on the way back.
    const LimiteColumna texto{kTipoTexto};
    for (const ColumnaProveedor& c : ColumnasProveedor()) {
        const QVariant v = c.valor(p);
        // The type of the bound value selects the text columns, so a new text column in the list
        // is checked without any change here.
        if (v.typeId() != QMetaType::QString) continue;
        const QString nombre = QString::fromLatin1(c.nombre);
        if (const auto r = RevisaValorColumna(texto, v, [&] {
                return EtiquetasTextoProveedor().value(nombre, EtiquetaDeColumna(nombre));
            }))
            rechazos << *r;
    }
    RevisaDiasProveedor(p.diasCredito, kDiasCreditoProveedor, rechazos);
    RevisaDiasProveedor(p.tiempoEntrega, kTiempoEntregaProveedor, rechazos);
    for (size_t k = 0; k < p.descuentos.size(); ++k) {
        if (!p.descuentos[k]) continue;
        const double d = *p.descuentos[k];
        const QString campo = EtiquetaDescuentoProveedor(k);
        // The shortest fixed-point text that reads back as the same double. Fixed notation matters
        // for the count of decimals below: 0.00001 is written out in full instead of as 1e-05.
        const QString escrito = QString::number(d, 'f', QLocale::FloatingPointShortest);
        // The isfinite test is needed for NaN, which is neither below 0 nor above 100 and would
        // pass the two comparisons.
        if (!std::isfinite(d) || d < 0 || d > 100) {
            rechazos << QStringLiteral("El campo %1 debe estar entre 0 y 100; tiene %2.").arg(campo, escrito);
            // An out-of-range discount gets that one message and is not also tested for decimals.
            continue;
        }
        // The column keeps four decimals: SQLite would keep 1.00005 as typed and PostgreSQL 1.0001.
        const qsizetype punto = escrito.indexOf(QLatin1Char('.'));
        // Counts the characters after the point: "1.00005" has 7 characters with the point at 1,
        // so 7 - 1 - 1 = 5 and it is refused, while "12.5" gives 1 and passes.
        if (punto >= 0 && escrito.size() - punto - 1 > 4)
            rechazos << QStringLiteral("El campo %1 admite hasta 4 decimales; %2 tiene más.").arg(campo, escrito);
    }
    return rechazos;
}

const std::vector<ColumnaProveedor>& ColumnasProveedor()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<ColumnaProveedor> columnas = ListaColumnasProveedor();
    return columnas;
}

// The values for InsertaProveedorSql called with the same uso. A different uso in the two calls
// would give another number of values than there are markers.
QVariantList ValoresProveedor(const Proveedor& p, UsoColumnaProveedor uso)
{
    QVariantList valores;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if (c.usos & uso) valores << c.valor(p);
    return valores;
}

// Names and markers are added in the same pass, one marker for each name. Only the fixed column
// names enter the text; the data is bound through ValoresProveedor.
QString InsertaProveedorSql(UsoColumnaProveedor uso)
{
    QStringList columnas, marcas;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if (c.usos & uso) {
            columnas << QString::fromLatin1(c.nombre);
            marcas << QStringLiteral("?");
        }
    return QStringLiteral("INSERT INTO GEN_Proveedor (") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// The key is left out of SET and appears only in WHERE, so its marker is the last one and this
// statement cannot change a supplier's key.
QString ActualizaProveedorSql()
{
    QStringList columnas;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if ((c.usos & kRegistroCompleto) && !EsClaveProveedor(c)) columnas << QString::fromLatin1(c.nombre) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE GEN_Proveedor SET ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE PRO_Clave = ?");
}

// Must keep the same filter as ActualizaProveedorSql, since the values are matched to the markers
// by position alone.
QVariantList ValoresActualizaProveedor(const Proveedor& p)
{
    QVariantList valores;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if ((c.usos & kRegistroCompleto) && !EsClaveProveedor(c)) valores << c.valor(p);
    // Goes after the loop because the marker of WHERE PRO_Clave is the last in the statement.
    valores << qlonglong(p.clave);
    return valores;
}

// Gives the complete record's columns separated by spaces, each with its class after a colon when
// it has one. The result starts "PRO_TipoProveedor PRO_Clave PRO_Nombre:t PRO_Domicilio:t".
QString CamposIntercambioProveedor()
{
    QStringList campos;
    for (const ColumnaProveedor& c : ColumnasProveedor()) {
        if (!(c.usos & kRegistroCompleto)) continue;
        QString campo = QString::fromLatin1(c.nombre);
        // A class of 0 means none, and the name then goes out without a colon.
        if (c.claseIntercambio) {
            campo += QLatin1Char(':');
            campo += QLatin1Char(c.claseIntercambio);
        }
        campos << campo;
    }
    return campos.join(QLatin1Char(' '));
}

// Asks the row for every column of the list, whatever its uses, so it is meant for a row that
// carries them all and not for a query with a shorter selection.
Proveedor ProveedorDeFila(const sql::Recordset& rs)
{
    Proveedor p;
    for (const ColumnaProveedor& c : ColumnasProveedor()) c.lee(p, rs.Campo(QString::fromLatin1(c.nombre)));
    return p;
}

// Has three outcomes: ok false when no record set came back, ok true with proveedor left unset
// when no row has the key, and ok true with the supplier filled in. A caller must test ok first,
// or a failed read looks like a missing supplier.
LecturaProveedor LeeProveedor(const sql::ConexionRef& con, long clave, ReintentoLectura reintento)
{
    static const QString sql = QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = ?");
    const QVariantList valores{qlonglong(clave)};
    // Only Pregunta goes through LeeConReintento; any other choice runs the query once, directly
    // on the connection.
    const sql::RecordsetRef rs =
        reintento == ReintentoLectura::Pregunta ? LeeConReintento(con, sql, valores) : con->Ejecuta(sql, valores);
    LecturaProveedor l;
    if (!rs) return l;
    l.ok = true;
    if (!rs->EOF_()) l.proveedor = ProveedorDeFila(*rs);
    return l;
}

}  // namespace provexa
