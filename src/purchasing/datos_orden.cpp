/*
 * Fills and checks the additional data of a purchase order. The proposal first gets the keys, from
 * the stored row of the folio or from a stored procedure, and then resolves their names through
 * the same catalogue lookups that callers can use alone. Acceptance judges by those names, so the
 * lookups have to run before FaltaProgramaObra and PreparaDatosAceptados. A failed read travels up
 * as nullopt or false, apart from a description that is simply absent.
 */
#include "purchasing/datos_orden.h"

#include "core/folios.h"

#include "core/basedatos.h"
#include "core/valores.h"

namespace provexa::compras::orden {

namespace {

// The trimmed description the statement answers; empty for no row or Null.
std::optional<QString> DescripcionOrden(const sql::ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    // A null recordset means the read failed; it must stay distinct from the empty text, which is
    // a valid answer and lets the caller go on.
    const auto rs = LeeConReintento(con, sql, valores);
    if (!rs) return std::nullopt;
    return rs->EOF_() ? QString() : NuloATexto(rs->Campo(0)).trimmed();
}

QVariant ClaveTextoOrden(const QString& clave) { return sql::ClaveBD(clave.trimmed()); }

}  // namespace

std::optional<QString> NombrePrograma(const sql::ConexionRef& con, const QString& prog)
{
    if (prog.trimmed().isEmpty()) return QString();
    return DescripcionOrden(con, QStringLiteral("SELECT PRG_Descripcion FROM GEN_Programa WHERE PRG_Clave = ?"), {ClaveTextoOrden(prog)});
}

std::optional<QString> NombreSubPrograma(const sql::ConexionRef& con, const QString& prog, const QString& sprog)
{
    if (prog.trimmed().isEmpty() || sprog.trimmed().isEmpty()) return QString();
    // The values follow the order of the placeholders, sub-programme before programme, which is
    // the reverse of the function's parameters.
    return DescripcionOrden(con, QStringLiteral("SELECT SPRG_Descripcion FROM GEN_SubPrograma WHERE SPRG_Clave = ? AND PRG_Clave = ?"),
                       {ClaveTextoOrden(sprog), ClaveTextoOrden(prog)});
}

std::optional<QString> NombreObra(const sql::ConexionRef& con, const QString& prog, const QString& sprog, const QString& obra)
{
    if (obra.trimmed().isEmpty()) return QString();
    return DescripcionOrden(con,
                       QStringLiteral("SELECT OBR_Descripcion FROM GEN_Obra WHERE SPRG_Clave = ? AND PRG_Clave = ? "
                                      "AND OBR_Clave = ?"),
                       {ClaveTextoOrden(sprog), ClaveTextoOrden(prog), ClaveTextoOrden(obra)});
}

bool PropuestaDatosOrden(const sql::ConexionRef& con, int32_t solicitud, DatosAdicionalesOrden& d)
{
    // Without a folio above zero nothing is read, and the names are not looked up either: `d`
    // stays as the caller left it.
    if (d.folio <= 0) return true;
    const auto rs = LeeConReintento(con, QStringLiteral("SELECT * FROM COM_OrdenCompra_Datos WHERE SMSC_FolioORC = ?"), {d.folio});
    if (!rs) return false;
    if (rs->EOF_()) {
        const auto prop = EjecutaSP(con, true, QStringLiteral("COM_ObtenerClavePrgSPrg"), {solicitud});
        if (!prop) return false;
        // With no proposal the keys and names in `d` are left untouched and the lookups below are
        // skipped.
        if (prop->EOF_()) return true;
        d.claveProg = NuloATexto(prop->Campo(QStringLiteral("PRG_Clave"))).trimmed();
        d.claveSProg = NuloATexto(prop->Campo(QStringLiteral("SPRG_Clave"))).trimmed();
    } else {
        const auto texto = [&](const char* c) { return NuloATexto(rs->Campo(QLatin1String(c))); };
        d.autoriza = texto("Solicito");
        // NombreProg, NombreSProg and NombreObra hold keys despite their column names; the
        // descriptions come from the catalogues below.
        d.claveProg = texto("NombreProg").trimmed();
        d.claveSProg = texto("NombreSProg").trimmed();
        d.claveObra = texto("NombreObra").trimmed();
        d.nomUnidad = texto("Unidad");
        d.numReq = texto("NumReq");
        d.nomUnidad1 = texto("Unidad1");
        d.numReq1 = texto("NumReq1");
        d.dependencia = texto("Dependencia");
        d.fechaCompromiso = NuloAFecha(rs->Campo(QStringLiteral("FechaCompromiso")));
        d.tipoMaterial = texto("TipoMaterial");
        d.laboratorio = NuloABooleano(rs->Campo(QStringLiteral("Laboratorio")));
        d.chequeUrgente = NuloABooleano(rs->Campo(QStringLiteral("ChequeUrgente")));
    }
    // Both branches meet here, so names always follow the keys now in `d`. Each is stored as soon
    // as it is read, so a later failure keeps the earlier ones.
    const auto p = NombrePrograma(con, d.claveProg);
    if (!p) return false;
    d.nombreProg = *p;
    const auto s = NombreSubPrograma(con, d.claveProg, d.claveSProg);
    if (!s) return false;
    d.nombreSProg = *s;
    const auto o = NombreObra(con, d.claveProg, d.claveSProg, d.claveObra);
    if (!o) return false;
    d.nombreObra = *o;
    return true;
}

bool FaltaProgramaObra(const DatosAdicionalesOrden& d)
{
    // Testing names instead of keys also catches a key that was filled in but got no description.
    return d.nombreProg.trimmed().isEmpty() || d.nombreSProg.trimmed().isEmpty() || d.nombreObra.trimmed().isEmpty();
}

void PreparaDatosAceptados(DatosAdicionalesOrden& d)
{
    const auto prepara = [](QString& clave, QString& nombre) {
        // The blank test comes before the cut: a name starting with 30 blanks would otherwise look
        // empty and lose its key.
        if (nombre.trimmed().isEmpty()) clave.clear();
        nombre = nombre.left(kLargoNombrePrograma);
    };
    prepara(d.claveProg, d.nombreProg);
    prepara(d.claveSProg, d.nombreSProg);
    prepara(d.claveObra, d.nombreObra);
}

QString RechazoFolioOrden(int32_t folio)
{
    // Zero and negatives count as no folio given; kFolioTecleadoMaximo itself is still accepted.
    if (folio < 1) return textos::kFaltaFolioOrden;
    if (folio > kFolioTecleadoMaximo) return textos_folios::kFolioMayorMaximo;
    return {};
}

}  // namespace provexa::compras::orden
