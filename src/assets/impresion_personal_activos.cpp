/*
 * Builds the personnel query from the filter and prints its rows as a catalogue with a closing
 * count. SentenciaPersonalActivos only composes text and bound values, so typed input reaches the
 * database as parameters. ImprimePersonalActivos runs that statement and touches the global
 * printer after the read has succeeded, so a database failure starts no document. The result tells
 * the caller whether the database or the printer failed.
 */
#include "assets/impresion_personal_activos.h"

#include "assets/unidad_activos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/errores.h"

namespace provexa::activos {

CondicionSQL SentenciaPersonalActivos(const FiltroPersonalActivos& f)
{
    // The left joins keep employees without an area row. GEN_DirecDepa is joined twice: D gives
    // the department name, and D2, with department 0, gives the direction name. Departments are
    // text on the personnel side and numbers in the catalogue, hence the cast. An employee with
    // two area rows comes out as two rows.
    CondicionSQL s(QStringLiteral(
        "SELECT P.CAT_Clave, P.CAT_Nombre,"
        " CAST(PD.DYD_ClaveDire AS VARCHAR(10)) || '-' || D2.DYD_NombreDD AS Dire,"
        " PD.DYD_ClaveDepa || '-' || D.DYD_NombreDD AS Depa"
        " FROM GEN_Personal P"
        " LEFT JOIN GEN_PersonalDpto PD ON P.CAT_Clave = PD.CAT_Clave"
        " LEFT JOIN GEN_DirecDepa D ON PD.DYD_ClaveDire = D.DYD_ClaveDire"
        " AND CAST(PD.DYD_ClaveDepa AS INT) = D.DYD_ClaveDepa"
        " LEFT JOIN GEN_DirecDepa D2 ON PD.DYD_ClaveDire = D2.DYD_ClaveDire AND D2.DYD_ClaveDepa = 0"
        " WHERE P.CAT_Eliminado = 0"));
    // An employee with no area row has NULL here through the left join, so this finds those as
    // well as rows whose direction is not filled in.
    if (f.sinDireccion) s.texto += QStringLiteral(" AND PD.DYD_ClaveDire IS NULL");
    if (f.sinDepartamento) s.texto += QStringLiteral(" AND PD.DYD_ClaveDepa IS NULL");
    const QString direccion = f.direccion.trimmed();
    if (!direccion.isEmpty()) {
        s.texto += QStringLiteral(" AND PD.DYD_ClaveDire = ?");
        const double v = Val(direccion);
        // A number outside the 32-bit range is bound as 0: 3000000000 becomes 0. Inside the range
        // a fraction is cut off by the cast.
        s.valores << (v >= -2147483648.0 && v <= 2147483647.0 ? qlonglong(v) : qlonglong(0));
    }
    const QString departamento = f.departamento.trimmed();
    if (!departamento.isEmpty()) {
        s.texto += QStringLiteral(" AND PD.DYD_ClaveDepa = ?");
        // The column is compared as text, so "12" has to become "000012" to match.
        s.valores << (departamento.size() < 6 ? RellenaCeros(departamento, 6) : departamento);
    }
    s.texto += QStringLiteral(" ORDER BY P.CAT_Nombre COLLATE ESPANOL, P.CAT_Clave");
    return s;
}

FinPersonalActivos ImprimePersonalActivos(sql::Conexion& con, const FiltroPersonalActivos& f, const QString& titulo)
{
    const CondicionSQL s = SentenciaPersonalActivos(f);
    sql::RecordsetRef rs;
    const PasoActivos paso = RepiteUnidadActivos(con, [&](sql::Conexion& c) {
        rs = c.Ejecuta(s.texto, s.valores);
        return rs ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    if (paso != PasoActivos::Hecho || !rs) {
        // With no database errors listed, the general error record is the one shown; otherwise the
        // loop below gives one message per listed error.
        if (con.Errors().isEmpty()) {
            const sql::ErrorEjecucion& e = sql::Err();
            Mensaje(QStringLiteral("Error %1 %2").arg(e.Number).arg(e.Description), Icono::Informacion, titulo);
        }
        for (const sql::ErrorBD& e : con.Errors())
            Mensaje(QStringLiteral("Error %1 %2").arg(e.nativo).arg(e.descripcion), Icono::Informacion, titulo);
        return FinPersonalActivos::FallaBD;
    }
    impresion::Impresora& p = gImpresora;
    p.ConfiguraPagina(-1, -1, -1, 1);
    p.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    p.IniciaDocumento();
    p.Titulo(QStringLiteral("CATALOGO DE PERSONAL"));
    QString encabezado = QStringLiteral("     Clave");
    // Each title is padded from the current length: "     Clave" has 10 characters, so 14 blanks
    // put the next title at column 25.
    encabezado += QString(24 - encabezado.size(), QLatin1Char(' ')) + QStringLiteral("N o m b r e");
    encabezado += QString(74 - encabezado.size(), QLatin1Char(' ')) + QStringLiteral("Dirección");
    encabezado += QString(107 - encabezado.size(), QLatin1Char(' ')) + QStringLiteral("Departamento");
    p.AgregaEncabezado(encabezado);
    p.AgregaEncabezado(QString(128, QLatin1Char('-')));
    // Key at 6 (6 digits), name at 16, direction at 74, department at 108.
    const QString completa = QStringLiteral("     ######    ") + impresion::CampoTexto(57) + QLatin1Char(' ') +
                             impresion::CampoTexto(33) + QLatin1Char(' ') + impresion::CampoTexto(25);
    const QString corta = QStringLiteral("     ######    ") + impresion::CampoTexto(57);
    int cuenta = 0;
    for (; !rs->EOF_(); rs->MoveNext(), ++cuenta) {
        const QVariant dire = rs->Campo(QStringLiteral("Dire"));
        // In standard SQL a concatenation with NULL is NULL, so this covers both an employee
        // without a direction and a direction without a name row. Such rows use the short layout
        // and print no department.
        if (!dire.isNull())
            p.ImprimeFormato(completa, rs->Campo(0), NuloATexto(rs->Campo(1)), dire.toString(),
                             NuloATexto(rs->Campo(QStringLiteral("Depa"))));
        else
            p.ImprimeFormato(corta, rs->Campo(0), NuloATexto(rs->Campo(1)));
    }
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(QString(20, QLatin1Char(' ')) + QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(cuenta));
    p.SaltoPagina();
    return p.TerminaDocumento() ? FinPersonalActivos::Impreso : FinPersonalActivos::FallaImpresora;
}

}  // namespace provexa::activos
