/*
 * Prints the supplier catalogue from GEN_Proveedor. CondicionCatalogoProveedores turns the filter
 * into one condition with bound values and leaves the normalised lists in the result;
 * ImprimeCatalogoProveedores runs the query and walks the recordset once, printing each supplier
 * on one line or, in the complete layout, on five or six. The column widths live in the templates,
 * whose fields are filled in the order of the arguments, so a template and its ImprimeFormato call
 * have to change together. Output goes through the shared gImpresora.
 */
#include "catalogs/impresion_proveedores.h"

#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "ui/busqueda.h"
#include "platform/printing/plantilla.h"

namespace provexa::catalogos {
namespace {

const QString kSinRegistrosProveedores =
    QStringLiteral("No se encontraron REGISTROS con los criterios seleccionados, verifique....");
const QString kTituloSinRegistros = QStringLiteral("ERROR FACTURAS");


// The line templates; columns counted from 1 as the fields are numbered.
const QString& PlantillaCorta()
{
    // The number with its blank takes 6 characters, the text fields 50, 52 and 24, and the blanks
    // between them 2: 134 in all, the length of the rule printed under the title.
    static const QString t = QStringLiteral("##### ") + impresion::CampoTexto(50) + QLatin1Char(' ') + impresion::CampoTexto(52) +
                             QLatin1Char(' ') + impresion::CampoTexto(24);
    return t;
}
// n counts from 1 and must stay within 1 to 6, as it indexes the array directly. The widths and
// fixed texts of each of the six lines add up to 131 characters, for example 8 + 102 + 1 + 20 in
// the first, so widening one field means narrowing another on its line.
const QString& PlantillaCompleta(int n)
{
    static const QString t[6] = {
        QStringLiteral(" ###### ") + impresion::CampoTexto(102) + QLatin1Char(' ') + impresion::CampoTexto(20),
        Blancos(8) + impresion::CampoTexto(123),
        // The postal code is printed as stored: read as a number it would lose its leading zero.
        Blancos(8) + QStringLiteral("C.Postal ") + impresion::CampoTexto(5) + QLatin1Char(' ') + impresion::CampoTexto(32) + QLatin1Char(' ') +
            impresion::CampoTexto(21) + QLatin1Char(' ') + impresion::CampoTexto(31) + QLatin1Char(' ') + impresion::CampoTexto(21),
        Blancos(8) + QStringLiteral("RFC: ") + impresion::CampoTexto(19) + QStringLiteral(" Alta: ") + impresion::CampoTexto(14) +
            QStringLiteral("  Tipo Persona: ") + impresion::CampoTexto(20) + QStringLiteral("   Grupo:  ") + impresion::CampoTexto(31),
        Blancos(8) + QStringLiteral("Clabe Bancaria: ") + impresion::CampoTexto(30) + QStringLiteral(" Banco: ") + impresion::CampoTexto(28) +
            QStringLiteral("  Sucursal: ") + impresion::CampoTexto(29),
        Blancos(8) + impresion::CampoTexto(22) + QLatin1Char(' ') + impresion::CampoTexto(21) + QLatin1Char(' ') + impresion::CampoTexto(41) +
            QLatin1Char(' ') + impresion::CampoTexto(36),
    };
    return t[n - 1];
}
const QString kPlantillaTotal = QStringLiteral(" Total Registros : ###,### ");

// LIKE on a bound pattern that finds the trimmed text anywhere, "%", "_" and quotes literally.
void AgregaContiene(CondicionSQL& where, const QString& columna, const QString& texto)
{
    const QString t = texto.trimmed();
    // A blank field adds no condition. Once a text is given, suppliers with a null in that column
    // drop out too, because LIKE never matches null.
    if (t.isEmpty()) return;
    where.Y(CondicionSQL(columna + QStringLiteral(" LIKE ? ESCAPE '!'"), {ui::PatronContiene(t)}));
}

// A key list appended as its own condition; the normalised list when the field was not empty.
QString AgregaLista(CondicionSQL& where, const QString& columna, const QString& lista)
{
    // The empty result tells the caller that the field did not filter.
    if (lista.trimmed().isEmpty()) return {};
    CondicionSQL c;
    const QString normalizada = CondicionLista(c, columna, lista, false);
    where.Y(c);
    return normalizada;
}

QString Campo(const RecordsetRef& rs, const char* columna) { return NuloATexto(rs->Campo(QString::fromLatin1(columna))); }

}  // namespace

// The codes must match the order of the check boxes in CondicionCatalogoProveedores, where 1 is
// local, 2 national and 3 foreign. Any other code prints as an empty field.
QString TextoTipoProveedor(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Local");
    case 2: return QStringLiteral("Nacional");
    case 3: return QStringLiteral("Extranjero");
    default: return {};
    }
}

QString TextoTipoPersona(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Persona");
    case 2: return QStringLiteral("Empresa");
    default: return {};
    }
}

QString TextoGrupoProveedor(int grupo)
{
    switch (grupo) {
    case 1: return QStringLiteral("Proveedor de Bienes");
    case 2: return QStringLiteral("Proveedor de Servicios");
    case 3: return QStringLiteral("Varios");
    default: return {};
    }
}

// Besides returning the condition, it writes the normalised lists into res, so res must be the
// result the caller goes on to return.
CondicionSQL CondicionCatalogoProveedores(const FiltroCatalogoProveedores& f, ResultadoCatalogoProveedores& res)
{
    // The reserved row 0 is never listed.
    CondicionSQL where(QStringLiteral("PRO_Clave > 0"));
    // The range counts only when both dates are valid; a single one is ignored. Both end days are
    // included.
    if (f.altaDesde.isValid() && f.altaHasta.isValid())
        where.Y(CondicionSQL(QStringLiteral("PRO_FechaAlta >= ? AND PRO_FechaAlta <= ?"), {f.altaDesde, f.altaHasta}));
    res.clave = AgregaLista(where, QStringLiteral("PRO_Clave"), f.clave);
    AgregaContiene(where, QStringLiteral("PRO_Nombre"), f.nombre);
    AgregaContiene(where, QStringLiteral("PRO_Ciudad"), f.ciudad);
    AgregaContiene(where, QStringLiteral("PRO_Municipio"), f.municipio);
    res.entidad = AgregaLista(where, QStringLiteral("PRO_EntidadFed"), f.entidad);
    AgregaContiene(where, QStringLiteral("PRO_Pais"), f.pais);
    // Postal codes are stored as text and may begin with a zero, so they go through a list
    // function of their own and not through AgregaLista.
    if (!f.codigoPostal.trimmed().isEmpty()) {
        CondicionSQL c;
        res.codigoPostal = CondicionListaNumeroEnTexto(c, QStringLiteral("PRO_CodigoPostal"), f.codigoPostal);
        where.Y(c);
    }
    // Added to the range above and not in place of it: when both are filled in, a supplier has to
    // meet both.
    if (!f.fechasAlta.trimmed().isEmpty()) {
        CondicionSQL c;
        res.fechasAlta = CondicionFechas(c, QStringLiteral("PRO_FechaAlta"), f.fechasAlta);
        where.Y(c);
    }
    res.tipoPersona = AgregaLista(where, QStringLiteral("PRO_Tipo"), f.tipoPersona);
    res.grupo = AgregaLista(where, QStringLiteral("PRO_Grupo"), f.grupo);

    QStringList tipos;
    QVariantList valores;
    // The position gives the stored type, i + 1. Local and foreign checked make two comparisons
    // joined by OR, with the values 1 and 3.
    const bool marcados[3] = {f.local, f.nacional, f.extranjero};
    for (int i = 0; i < 3; ++i) {
        if (!marcados[i]) continue;
        tipos << QStringLiteral("PRO_TipoProveedor = ?");
        valores << i + 1;
    }
    // With no box checked there is no condition and every type is listed. Checking all three is
    // not the same: it leaves out suppliers whose type is null or outside 1 to 3.
    if (!tipos.isEmpty()) where.Y(CondicionSQL(tipos.join(QStringLiteral(" OR ")), valores));
    return where;
}

ResultadoCatalogoProveedores ImprimeCatalogoProveedores(const sql::ConexionRef& con, const FiltroCatalogoProveedores& f)
{
    ResultadoCatalogoProveedores res;
    const CondicionSQL where = CondicionCatalogoProveedores(f, res);
    // The key settles the order of suppliers with equal names; those without a name come first.
    const QString orden = f.alfabetico ? QStringLiteral(" ORDER BY PRO_Nombre COLLATE ESPANOL NULLS FIRST, PRO_Clave")
                                       : QStringLiteral(" ORDER BY PRO_Clave");
    // Fields are read by name further on, so the column order of the table does not matter.
    const RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT * FROM GEN_Proveedor") + TextoWhere(where) + orden, where.valores);
    if (!rs) {
        res.estado = EstadoImpresion::ErrorBD;
        return res;
    }
    // Tested before the document is started, so an empty selection only shows the message.
    if (rs->EOF_()) {
        RestauraPuntero();
        Mensaje(kSinRegistrosProveedores, Icono::Critico, kTituloSinRegistros);
        res.estado = EstadoImpresion::SinRegistros;
        return res;
    }

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    // Read once, so both ends of the range in the title are the same day even if midnight passes
    // in between.
    const QDate hoy = QDate::currentDate();
    gImpresora.Titulo(QStringLiteral("Catálogo de Proveedores al ") + TextoRangoFechas(hoy, hoy));
    gImpresora.ImprimeLinea(QString(134, QLatin1Char('-')));
    gImpresora.AvanzaLineas(1);

    // Goes forward once; the continue of the short layout still runs MoveNext.
    for (; !rs->EOF_(); rs->MoveNext()) {
        const qint64 clave = NuloALargo(rs->Campo(QStringLiteral("PRO_Clave")));
        const QString nombre = Campo(rs, "PRO_Nombre");
        // The parts are joined with fixed blanks, so an empty street number leaves two blanks in a
        // row.
        const QString domicilio = Campo(rs, "PRO_Domicilio") + QLatin1Char(' ') + Campo(rs, "PRO_NumExterior") +
                                  QLatin1Char(' ') + Campo(rs, "PRO_Colonia");
        const QString telefono = Campo(rs, "PRO_Telefono");
        // The short layout has no city column, so the city is added to the address and shares its
        // 52 characters.
        if (!f.completo) {
            gImpresora.ImprimeFormato(PlantillaCorta(), clave, nombre,
                                      domicilio + QLatin1Char(' ') + Campo(rs, "PRO_Ciudad"), telefono);
            ++res.registros;
            continue;
        }
        gImpresora.ImprimeFormato(PlantillaCompleta(1), clave, nombre,
                                  TextoTipoProveedor(NuloAEntero(rs->Campo(QStringLiteral("PRO_TipoProveedor")))));
        gImpresora.ImprimeFormato(PlantillaCompleta(2), domicilio);
        gImpresora.ImprimeFormato(PlantillaCompleta(3), Campo(rs, "PRO_CodigoPostal"), Campo(rs, "PRO_Ciudad"),
                                  Campo(rs, "PRO_Municipio"), Campo(rs, "PRO_Estado"), Campo(rs, "PRO_Pais"));
        // Kept as a variant so that a missing date can be told apart and printed as an empty
        // field.
        const QVariant alta = rs->Campo(QStringLiteral("PRO_FechaAlta"));
        gImpresora.ImprimeFormato(PlantillaCompleta(4), Campo(rs, "PRO_RFC"),
                                  alta.isNull() ? QString() : FechaDiaMesAnio(NuloAFecha(alta)),
                                  TextoTipoPersona(NuloAEntero(rs->Campo(QStringLiteral("PRO_Tipo")))),
                                  TextoGrupoProveedor(NuloAEntero(rs->Campo(QStringLiteral("PRO_Grupo")))));
        gImpresora.ImprimeFormato(PlantillaCompleta(5), Campo(rs, "PRO_ClabeBancaria"), Campo(rs, "PRO_Banco"),
                                  Campo(rs, "PRO_Sucursal"));
        const QString fax = Campo(rs, "PRO_Fax"), correo = Campo(rs, "PRO_Correo"), web = Campo(rs, "PRO_WEB");
        // The contact line is left out only when all four values are empty; a single one is enough
        // to print it, with the others blank.
        if (!(telefono.isEmpty() && fax.isEmpty() && correo.isEmpty() && web.isEmpty()))
            gImpresora.ImprimeFormato(PlantillaCompleta(6), telefono, fax, correo, web);
        gImpresora.AvanzaLineas(1);
        ++res.registros;
    }
    gImpresora.AvanzaLineas(2);
    // registros is counted in both layouts, one per supplier whatever the number of lines it took.
    gImpresora.ImprimeFormato(kPlantillaTotal, res.registros);
    res.entregado = gImpresora.TerminaDocumento();
    CierraRecordset(rs);
    // Says that the listing ran to its end; whether the job was delivered is in entregado.
    res.estado = EstadoImpresion::Impreso;
    return res;
}

}  // namespace provexa::catalogos
