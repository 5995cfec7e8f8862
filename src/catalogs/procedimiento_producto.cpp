#include "catalogs/procedimiento_producto.h"

#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/catalogo.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/errores.h"

#include <QDate>

namespace provexa::catalogos {
namespace {

using sql::LlamadaProcedimiento;
namespace v = valor_producto;

// The row every read answers: the product, the descriptions of its keys and its supplier.
const QString kFilaProducto = QStringLiteral(
    "SELECT p.*, t.TIP_Descripcion, i.TII_Descripcion, uc.UNI_Descripcion AS UnidadCompra, "
    "uv.UNI_Descripcion AS UnidadVenta, l.LIN_Descripcion, s.SLI_Descripcion, ss.SSL_Descripcion, "
    "sss.SSS_Descripcion, m.TIM_Descripcion, a.AGP_Descripcion, pp.PRO_Clave, pr.PRO_Nombre "
    "FROM GEN_Producto p "
    "LEFT JOIN GEN_TipoProducto t ON t.TIP_Clave = p.TIP_Clave "
    "LEFT JOIN GEN_TipoImpuesto i ON i.TII_Clave = p.TII_Clave "
    "LEFT JOIN GEN_Unidad uc ON uc.UNI_Clave = p.PRD_UnidadCompra "
    "LEFT JOIN GEN_Unidad uv ON uv.UNI_Clave = p.PRD_UnidadVenta "
    "LEFT JOIN GEN_Linea l ON l.LIN_Clave = p.LIN_Clave "
    "LEFT JOIN GEN_SubLinea s ON s.LIN_Clave = p.LIN_Clave AND s.SLI_Clave = p.SLI_Clave "
    "LEFT JOIN GEN_SubSubLinea ss ON ss.LIN_Clave = p.LIN_Clave AND ss.SLI_Clave = p.SLI_Clave "
    "AND ss.SSL_Clave = p.SSL_Clave "
    "LEFT JOIN GEN_SubSubSubLinea sss ON sss.LIN_Clave = p.LIN_Clave AND sss.SLI_Clave = p.SLI_Clave "
    "AND sss.SSL_Clave = p.SSL_Clave AND sss.SSS_Clave = p.SSS_Clave "
    "LEFT JOIN GEN_TipoMoneda m ON m.TIM_Clave = p.TIM_Clave "
    "LEFT JOIN GEN_AgrupadorProducto a ON a.AGP_Clave = p.AGP_Clave "
    "LEFT JOIN (SELECT PRD_Codigo, MIN(PRO_Clave) AS PRO_Clave FROM INV_ProveedorProducto GROUP BY PRD_Codigo) pp "
    "ON pp.PRD_Codigo = p.PRD_Codigo "
    "LEFT JOIN GEN_Proveedor pr ON pr.PRO_Clave = pp.PRO_Clave "
    "WHERE p.PRD_Codigo = ");

// The columns a save writes (the code and the internal number apart), with the position of
// each one's value and its width when it is text (0 otherwise).
struct ColumnaGuardada {
    const char* columna;
    int posicion;
    int ancho;
};
const ColumnaGuardada kColumnas[] = {
    {"TIP_Clave", v::kTipo, 0},
    {"TII_Clave", v::kImpuesto, 0},
    {"PRD_UsaTipo", v::kUsaTipo, 0},
    {"PRD_UnidadCompra", v::kUnidadCompra, 0},
    {"PRD_UnidadVenta", v::kUnidadVenta, 0},
    {"PRD_Descripcion", v::kDescripcion, 100},
    {"PRD_Observaciones", v::kObservaciones, 250},
    {"PRD_UsaLinea", v::kUsaLinea, 0},
    {"PRD_UsaSLinea", v::kUsaSLinea, 0},
    {"PRD_UsaSSLinea", v::kUsaSSLinea, 0},
    {"PRD_UsaSSSLinea", v::kUsaSSSLinea, 0},
    {"LIN_Clave", v::kLinea, 0},
    {"SLI_Clave", v::kSLinea, 0},
    {"SSL_Clave", v::kSSLinea, 0},
    {"SSS_Clave", v::kSSSLinea, 0},
    {"PRD_Atributo", v::kAtributo, 0},
    {"PRD_Activo", v::kActivo, 0},
    {"PRD_CodigoAlterno", v::kCodigoAlterno, 50},
    {"PRD_UsaSerie", v::kUsaSerie, 0},
    {"PRD_UsaLote", v::kUsaLote, 0},
    {"PRD_Factor", v::kFactor, 0},
    {"PRD_Operacion", v::kOperacion, 0},
    {"PRD_EsProducto", v::kEsProducto, 0},
    {"PRD_FechaAlta", v::kFechaAlta, 0},
    {"PRD_KIT", v::kKit, 0},
    {"PRD_Sustituto", v::kSustituto, 0},
    {"PRD_CodigoProveedor", v::kCodigoProveedor, 30},
    {"PRD_UsaFechaCad", v::kUsaFechaCad, 0},
    {"TIM_Clave", v::kMoneda, 0},
    {"PRD_TipoCosteo", v::kTipoCosteo, 0},
    {"TII_Clave2", v::kImpuesto2, 0},
    {"AGP_Clave", v::kAgrupador, 0},
    {"PRD_UnidadEXC", v::kUnidadEXC, 0},
    {"PRD_Ubicacion", v::kUbicacion, 10},
    {"PRD_Maximo", v::kMaximo, 0},
    {"PRD_Minimo", v::kMinimo, 0},
    {"PRD_Reorden", v::kReorden, 0},
    {"PRD_CuentaContab", v::kCuenta, 50},
};

bool EsImporte(int posicion)
{
    return posicion == v::kFactor || posicion == v::kUnidadEXC || posicion == v::kMaximo || posicion == v::kMinimo ||
           posicion == v::kReorden;
}

bool EsIndicador(int posicion)
{
    switch (posicion) {
    case v::kUsaTipo: case v::kUsaLinea: case v::kUsaSLinea: case v::kUsaSSLinea: case v::kUsaSSSLinea:
    case v::kAtributo: case v::kActivo: case v::kUsaSerie: case v::kUsaLote: case v::kEsProducto: case v::kKit:
    case v::kSustituto: case v::kUsaFechaCad:
        return true;
    default:
        return false;
    }
}

// The value written for a column, as its kind takes it.
QVariant ValorColumna(const LlamadaProcedimiento& p, const ColumnaGuardada& c)
{
    const QVariant crudo = p.Arg(c.posicion);
    if (c.ancho > 0) return NuloATexto(crudo).left(c.ancho);
    if (c.posicion == v::kFechaAlta) {
        const QDate fecha = crudo.typeId() == QMetaType::QDateTime ? crudo.toDateTime().date() : crudo.toDate();
        return fecha.isValid() ? QVariant(fecha) : QVariant(QMetaType(QMetaType::QDate));
    }
    if (EsImporte(c.posicion)) return LeeMoneda(crudo).ADoble();
    if (EsIndicador(c.posicion)) return NuloABooleano(crudo) ? 1 : 0;
    return qlonglong(NuloALargo(crudo));
}

QString Codigo(const LlamadaProcedimiento& p, int posicion) { return sql::ClaveBD(NuloATexto(p.Arg(posicion))); }

bool Lee(LlamadaProcedimiento& p, const QString& condicion, const QVariantList& valores)
{
    auto rs = p.Ejecuta(kFilaProducto + condicion, valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool NuevoCodigo(LlamadaProcedimiento& p)
{
    // Codes made only of digits (blanks between segments apart) and short enough to be a number.
    const QString sinBlancos = QStringLiteral("REPLACE(PRD_Codigo, ' ', '')");
    const QString soloDigitos = sql::SoloDigitosSQL(sinBlancos, p.con.motor());
    auto rs = p.Ejecuta(QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) + 1 AS Folio FROM GEN_Producto "
                                       "WHERE PRD_Codigo <> ? AND %1 <> '' AND LENGTH(%1) <= 18 AND %2")
                            .arg(sinBlancos, soloDigitos),
                        {QStringLiteral("0")});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// Moves the product and every row that names it from `anterior` to `codigo`.
bool CambiaCodigo(LlamadaProcedimiento& p, const QString& codigo, const QString& anterior)
{
    if (!p.con.DifiereRelaciones(false)) return false;
    if (p.con.EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET PRD_Codigo = ? WHERE PRD_Codigo = ?"),
                            {codigo, anterior}) < 0)
        return false;
    if (!LlevaCodigoAFilas(p.con, codigo, anterior)) return false;
    return p.con.DifiereRelaciones(true);
}

bool Inserta(LlamadaProcedimiento& p, const QString& codigo)
{
    // The internal number is the highest plus one: one workstation at a time reads it, until its
    // save ends, so two products added at once never take the same one (a unique index guards
    // it). The procedure always runs inside a transaction, which holds the turn.
    if (!BloqueaEleccionFolio(p.con, QStringLiteral("GEN_Producto"))) return false;
    QStringList nombres = {QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Clave")};
    QStringList marcas = {QStringLiteral("?"),
                          QStringLiteral("(SELECT COALESCE(MAX(PRD_Clave), 0) + 1 FROM GEN_Producto)")};
    QVariantList valores = {codigo};
    for (const ColumnaGuardada& c : kColumnas) {
        nombres << QString::fromLatin1(c.columna);
        marcas << QStringLiteral("?");
        valores << ValorColumna(p, c);
    }
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Producto (%1) VALUES (%2)")
                                   .arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                               valores) >= 0;
}

// The supplier the form shows is the product's first one (the read answers the lowest key); the
// product may have further suppliers, each with its own remark, which the form never shows and
// a save must keep. Only the shown link follows the field: it takes the new supplier (or gives
// way to that supplier's own link when the product already had one), is added when the product
// had no supplier, and is removed when the field was emptied.
bool GuardaProveedor(LlamadaProcedimiento& p, const QString& codigo, qlonglong proveedor)
{
    auto rs = p.Ejecuta(QStringLiteral("SELECT MIN(PRO_Clave) FROM INV_ProveedorProducto WHERE PRD_Codigo = ?"),
                        {codigo});
    if (!rs) return false;
    const QVariant primero = rs->EOF_() ? QVariant() : rs->Campo(0);
    if (primero.isNull())
        return proveedor <= 0 ||
               p.con.EjecutaCambio(QStringLiteral("INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES (?, ?)"),
                                   {codigo, proveedor}) >= 0;
    const qlonglong mostrado = NuloALargo(primero);
    if (proveedor == mostrado) return true;
    bool yaEsta = false;
    if (proveedor > 0) {
        rs = p.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM INV_ProveedorProducto WHERE PRD_Codigo = ? AND PRO_Clave = ?"),
                       {codigo, proveedor});
        if (!rs) return false;
        yaEsta = !rs->EOF_() && rs->Campo(0).toLongLong() > 0;
    }
    if (proveedor <= 0 || yaEsta)
        return p.con.EjecutaCambio(QStringLiteral("DELETE FROM INV_ProveedorProducto WHERE PRD_Codigo = ? AND PRO_Clave = ?"),
                                   {codigo, mostrado}) >= 0;
    return p.con.EjecutaCambio(
               QStringLiteral("UPDATE INV_ProveedorProducto SET PRO_Clave = ? WHERE PRD_Codigo = ? AND PRO_Clave = ?"),
               {proveedor, codigo, mostrado}) >= 0;
}

bool Guarda(LlamadaProcedimiento& p)
{
    const QString codigo = Codigo(p, v::kCodigo);
    const QString anterior = Codigo(p, v::kCodigoOLD);
    if (codigo.isEmpty() || codigo == QStringLiteral("0"))
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("El código %1 no es válido.").arg(codigo));

    bool insertar = anterior.isEmpty();
    if (!insertar) {
        auto rs = p.Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ?"), {anterior});
        if (!rs) return false;
        insertar = rs->EOF_();
    }
    if (insertar) {
        if (!Inserta(p, codigo)) return false;
    } else {
        if (codigo != anterior && !CambiaCodigo(p, codigo, anterior)) return false;
        QStringList asignaciones;
        QVariantList valores;
        for (const ColumnaGuardada& c : kColumnas) {
            asignaciones << QString::fromLatin1(c.columna) + QStringLiteral(" = ?");
            valores << ValorColumna(p, c);
        }
        valores << codigo;
        if (p.con.EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET %1 WHERE PRD_Codigo = ?")
                                    .arg(asignaciones.join(QStringLiteral(", "))),
                                valores) < 0)
            return false;
    }

    return GuardaProveedor(p, codigo, NuloALargo(p.Arg(v::kProveedor)));
}

}  // namespace

bool ColumnasQueNombranProducto(sql::Conexion& con, std::vector<std::pair<QString, QString>>& columnas)
{
    // A product code is held by every column whose foreign key names the product, and by every
    // column called PRD_Codigo: the histories and work rows that outlive a product carry its
    // code without a foreign key, and a code change must reach them as well.
    if (!sql::ColumnasQueGuardan(con, QStringLiteral("gen_producto"), QStringLiteral("prd_codigo"), columnas)) return false;
    for (const auto& [tabla, columna] : columnas) {
        // Names read from the catalogue go into statements: only plain identifiers are taken.
        if (!sql::EsIdentificador(tabla) || !sql::EsIdentificador(columna)) {
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("Nombre de columna no válido: %1.%2").arg(tabla, columna), 0);
            return false;
        }
    }
    return true;
}

bool LlevaCodigoAFilas(sql::Conexion& con, const QString& codigo, const QString& anterior)
{
    std::vector<std::pair<QString, QString>> columnas;
    if (!ColumnasQueNombranProducto(con, columnas)) return false;
    for (const auto& [tabla, columna] : columnas)
        if (con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(tabla, columna),
                              {codigo, anterior}) < 0)
            return false;
    return true;
}

bool EjecutaProcedimientoProducto(LlamadaProcedimiento& p)
{
    using namespace accion_producto;
    const QString cero = QStringLiteral("0");
    switch (NuloAEntero(p.Arg(v::kAccion))) {
    case kLeer:
        return Lee(p, QStringLiteral("? AND p.PRD_Codigo <> ?"), {Codigo(p, v::kCodigo), cero});
    case kGuardar:
        return Guarda(p);
    case kNuevoCodigo:
        return NuevoCodigo(p);
    case kPrimero:
        return Lee(p, QStringLiteral("(SELECT MIN(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo <> ?)"), {cero});
    case kAnterior:
        return Lee(p, QStringLiteral("(SELECT MAX(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo < ? AND PRD_Codigo <> ?)"),
                   {Codigo(p, v::kCodigo), cero});
    case kSiguiente:
        return Lee(p, QStringLiteral("(SELECT MIN(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo > ? AND PRD_Codigo <> ?)"),
                   {Codigo(p, v::kCodigo), cero});
    case kUltimo:
        return Lee(p, QStringLiteral("(SELECT MAX(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo <> ?)"), {cero});
    default:
        return true;
    }
}

}  // namespace provexa::catalogos

namespace provexa {

void RegistraProcedimientoProducto()
{
    sql::RegistraProcedimiento(QStringLiteral("GEN_SP_Producto"), catalogos::EjecutaProcedimientoProducto);
}

}  // namespace provexa
