#include "catalogs/proveedor.h"

#include <QStringList>

#include "core/basedatos.h"
#include "core/valores.h"

namespace provexa {

namespace {

bool NuloDeFila(const QVariant& v) { return !v.isValid() || v.isNull(); }

// One column of the list over a member of the value, read and bound as its kind is.
template <QString Proveedor::*M>
ColumnaProveedor TextoDeProveedor(const char* nombre, char clase, unsigned usos)
{
    return {nombre, clase, usos, [](const Proveedor& p) { return QVariant(p.*M); },
            [](Proveedor& p, const QVariant& v) { p.*M = NuloATexto(v); }};
}

template <int Proveedor::*M>
ColumnaProveedor EnteroDeProveedor(const char* nombre, char clase, unsigned usos)
{
    return {nombre, clase, usos, [](const Proveedor& p) { return QVariant(p.*M); },
            [](Proveedor& p, const QVariant& v) { p.*M = int(NuloALargo(v)); }};
}

template <std::optional<long> Proveedor::*M>
ColumnaProveedor LargoDeProveedor(const char* nombre, unsigned usos)
{
    return {nombre, 0, usos,
            [](const Proveedor& p) {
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

constexpr unsigned kAmbosProveedor = kRegistroCompleto | kEnTraspaso;
constexpr unsigned kCompletoProveedor = kRegistroCompleto;

std::vector<ColumnaProveedor> ListaColumnasProveedor()
{
    using P = Proveedor;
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

bool EsClaveProveedor(const ColumnaProveedor& c) { return qstrcmp(c.nombre, "PRO_Clave") == 0; }

}  // namespace

const std::vector<ColumnaProveedor>& ColumnasProveedor()
{
    static const std::vector<ColumnaProveedor> columnas = ListaColumnasProveedor();
    return columnas;
}

QVariantList ValoresProveedor(const Proveedor& p, UsoColumnaProveedor uso)
{
    QVariantList valores;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if (c.usos & uso) valores << c.valor(p);
    return valores;
}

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

QString ActualizaProveedorSql()
{
    QStringList columnas;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if ((c.usos & kRegistroCompleto) && !EsClaveProveedor(c)) columnas << QString::fromLatin1(c.nombre) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE GEN_Proveedor SET ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE PRO_Clave = ?");
}

QVariantList ValoresActualizaProveedor(const Proveedor& p)
{
    QVariantList valores;
    for (const ColumnaProveedor& c : ColumnasProveedor())
        if ((c.usos & kRegistroCompleto) && !EsClaveProveedor(c)) valores << c.valor(p);
    valores << qlonglong(p.clave);
    return valores;
}

QString CamposIntercambioProveedor()
{
    QStringList campos;
    for (const ColumnaProveedor& c : ColumnasProveedor()) {
        if (!(c.usos & kRegistroCompleto)) continue;
        QString campo = QString::fromLatin1(c.nombre);
        if (c.claseIntercambio) {
            campo += QLatin1Char(':');
            campo += QLatin1Char(c.claseIntercambio);
        }
        campos << campo;
    }
    return campos.join(QLatin1Char(' '));
}

Proveedor ProveedorDeFila(const sql::Recordset& rs)
{
    Proveedor p;
    for (const ColumnaProveedor& c : ColumnasProveedor()) c.lee(p, rs.Campo(QString::fromLatin1(c.nombre)));
    return p;
}

LecturaProveedor LeeProveedor(const sql::ConexionRef& con, long clave, ReintentoLectura reintento)
{
    static const QString sql = QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = ?");
    const QVariantList valores{qlonglong(clave)};
    const sql::RecordsetRef rs =
        reintento == ReintentoLectura::Pregunta ? LeeConReintento(con, sql, valores) : con->Ejecuta(sql, valores);
    LecturaProveedor l;
    if (!rs) return l;
    l.ok = true;
    if (!rs->EOF_()) l.proveedor = ProveedorDeFila(*rs);
    return l;
}

}  // namespace provexa
