/*
 * Builds the grid descriptions of the four classification levels from a level number and the level
 * names. MiembroNivel looks up the tables, prefix, writer and key limit by level, derives the
 * column names, parameters and queries from them, and calls DiferenciasDeNivel for the titles,
 * icon and closing question that vary. The rest of what DiferenciasDeNivel returns, such as the
 * navigation buttons and the refusal messages, is not copied into the member, so a window gets it
 * by calling that function itself. Both need a level from 1 to 4, because it indexes four-element
 * arrays as nivel - 1.
 */
#include "catalogs/miembros_niveles.h"

#include "core/sesion.h"

namespace provexa::catalogos {
namespace {

// These three arrays run parallel to kTablasNivel, kPrefijosNivel and kLimitesNivel in the header:
// position 0 is level 1, and a change of order must be made in all of them.
const char* const kFormas[] = {"frmLINEA", "frmSLINEA", "frmSSLinea", "frmSSSLinea"};
// The same names as kTablasNivel except for letter case, so the two lists should not be compared
// as exact text.
const char* const kTablasBusqueda[] = {"GEN_Linea", "GEN_Sublinea", "GEN_SubSublinea", "GEN_SubSubSublinea"};
const char* const kProcedimientos[] = {"GEN_SP_Linea", "GEN_SP_SLinea", "GEN_SP_SSLinea", "GEN_SP_SSSLinea"};

// Takes one byte as one character, which fits the ASCII names in the arrays; accented texts go
// through QStringLiteral instead.
QString L(const char* t) { return QString::fromLatin1(t); }

// "N2, N3, N4": the names of the levels under one.
QString Inferiores(int nivel, const NombresNiveles& n)
{
    // Level 2 gives "N3, N4". At level 4 the loop does not run and the result is empty, which
    // DiferenciasDeNivel tests when it words the key change question.
    QStringList nombres;
    for (int s = nivel + 1; s <= 4; ++s) nombres << n(s);
    return nombres.join(QStringLiteral(", "));
}

}  // namespace

// Takes the names as they stand at the call; a description built earlier keeps the old names in
// its texts.
NombresNiveles NombresDeSesion() { return {{gNomLinea, gNomSLinea, gNomSSLinea, gNomSSSLinea}}; }

MiembroCatalogo MiembroNivel(int nivel, const NombresNiveles& nombres)
{
    const QString nx = nombres(nivel);
    // Every column name of the level is this prefix plus a suffix: level 2 gives SLI_Clave,
    // SLI_Descripcion and SLI_Activo.
    const QString p = L(kPrefijosNivel[nivel - 1]);
    MiembroCatalogo m;
    m.forma = L(kFormas[nivel - 1]);
    m.titulo = QStringLiteral("Mantenimiento de ") + nx;
    m.contextoAyuda = nivel <= 2 ? 1015 : 0;
    m.tabla = L(kTablasNivel[nivel - 1]);
    m.columnaClave = p + QStringLiteral("_Clave");
    m.columnaDescripcion = p + QStringLiteral("_Descripcion");
    m.columnaIndicador = p + QStringLiteral("_Activo");
    // The parents travel line first; the writer takes them nearest first, after the old key.
    for (int s = 1; s < nivel; ++s) m.columnasFijas << L(kPrefijosNivel[s - 1]) + QStringLiteral("_Clave");
    m.procedimiento = L(kProcedimientos[nivel - 1]);
    // The list follows the order of the procedure's values, so entries cannot be moved freely.
    // Level 3 ends up as Accion, SSL_Clave, SSL_ClaveOLD, SLI_Clave, LIN_Clave, SSL_Descripcion,
    // SSL_Activo, orden.
    m.parametros = {{ParametroCatalogo::Accion, 0, QStringLiteral("Accion")},
                    {ParametroCatalogo::Clave, 0, m.columnaClave},
                    {ParametroCatalogo::ClaveOld, 0, p + QStringLiteral("_ClaveOLD")}};
    // Walks the parents backwards while s - 1 still points into columnasFijas, which is line
    // first. At level 3, s = 2 takes fixed value 1 (SLI) and then s = 1 takes fixed value 0 (LIN);
    // level 1 has no parents and adds nothing.
    for (int s = nivel - 1; s >= 1; --s)
        m.parametros.push_back({ParametroCatalogo::Fijo, s - 1, L(kPrefijosNivel[s - 1]) + QStringLiteral("_Clave")});
    m.parametros.push_back({ParametroCatalogo::Descripcion, 0, m.columnaDescripcion});
    m.parametros.push_back({ParametroCatalogo::Indicador, 0, m.columnaIndicador});
    m.parametros.push_back({ParametroCatalogo::Orden, 0, QStringLiteral("orden")});
    // Goes together with caracteresDescripcion and the help texts below, which also say 50.
    m.maxDescripcionParametro = 50;
    QString filtro;
    // One "?" per parent, in the order of columnasFijas, because the fixed values fill them by
    // position. Level 3 gives " AND LIN_Clave = ? AND SLI_Clave = ?"; the leading blank separates
    // it from the 0 before %3.
    for (int s = 1; s < nivel; ++s) filtro += QStringLiteral(" AND %1_Clave = ?").arg(L(kPrefijosNivel[s - 1]));
    // With no stored rows the count is 0 and the MAX is NULL.
    m.consultaConteo =
        QStringLiteral("SELECT COUNT(%1_CLAVE) AS REGISTROS, MAX(%1_CLAVE) as ULTCLAVE FROM %2 WHERE %1_Clave <> 0%3")
            .arg(p, m.tabla, filtro);

    // Level 2 allows 99999 and therefore six typed characters; the other levels allow 9999 and
    // five.
    m.limiteClave = kLimitesNivel[nivel - 1];
    // One digit more than the limit, so a key past it is typed and refused with its message.
    m.caracteresClave = QString::number(m.limiteClave).size() + 1;
    m.caracteresDescripcion = 50;
    m.leyendaIndicador = QStringLiteral("Vigente");
    m.mensajeLimite = QStringLiteral("La clave no debe de excederse de %1, Verifique...").arg(m.limiteClave);
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el registro de %1 con clave ").arg(nx);
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el registro de %1 con clave  ").arg(nx);
    // The level's notices put their text first and the blanks after the line break.
    const DiferenciasNivel d = DiferenciasDeNivel(nivel, nombres);
    m.tituloSinDatos = QStringLiteral("BORRAR");
    m.avisoSinDatos = QStringLiteral("El renglón que trata de ELIMINAR NO TIENE DATOS...\n") + QString(41, QLatin1Char(' '));
    m.iconoSinDatos = d.iconoSinDatos;
    m.avisoDescripcionVacia = QStringLiteral("Debe teclear descripción, verifique...\n") + QString(38, QLatin1Char(' '));
    m.preguntaSalirEsc = QStringLiteral("Desea SALIR del programa ?\n") + QString(26, QLatin1Char(' '));
    m.tituloSalirEsc = d.tituloSalirEsc;
    m.tituloBorrar = d.tituloBorrar;
    // Replaces the default "ERROR" with an empty title for the key limit, repeated key and empty
    // description notices.
    m.tituloAvisos.clear();
    // Left empty at level 2, which makes the window close without asking when it has no rows.
    if (d.preguntaAlCerrar) m.preguntaSalirVacio = QStringLiteral("No se registraron %1, desea SALIR del programa ?").arg(nx);
    m.tituloSalirVacio = d.tituloCerrar;

    // The key texts name 9999 at every level.
    m.ayudaClave = QStringLiteral("Clave de 1 a 9999.");
    m.ayudaClaveF2 = QStringLiteral("Clave de 1 a 9999") + kAyudaF2;
    m.ayudaDescripcionFoco = QStringLiteral("Descripción: de 1 a 50 caracteres");
    m.ayudaDescripcion = QStringLiteral("Descripción: de 1 a 50 caracteres.");
    m.ayudaDescripcionF2 = QStringLiteral("Descripción: de 1 a 50 caracteres") + kAyudaF2;
    m.ayudaIndicadorFoco = QStringLiteral("Indique si es el registro de %1 se encuentra activo en el sistema").arg(nx);
    m.ayudaIndicador = QStringLiteral("Indique si el registro de %1 se encuentra activo dentro del sistema.").arg(nx);

    m.encabezadoBusqueda = QStringLiteral("Catálogo de ") + nx;
    m.tablaBusqueda = L(kTablasBusqueda[nivel - 1]);
    m.claveBusqueda = m.columnaClave;
    m.descripcionBusqueda = m.columnaDescripcion;
    m.anchoClaveBusqueda = 3;

    m.recargaAlActivar = false;
    // Levels 3 and 4 rest the duplicate check while the description notice is handled; levels 1
    // and 2 keep checking.
    m.duplicadoOmiteConAviso = nivel >= 3;
    m.indicadorNuevo = true;
    m.formaImpresion = QStringLiteral("frmCatLinea");
    return m;
}

// Fields a case does not set keep the defaults of the struct, so each case lists only its
// departures from them and its texts.
DiferenciasNivel DiferenciasDeNivel(int nivel, const NombresNiveles& n)
{
    DiferenciasNivel d;
    d.nivel = nivel;
    // Lands in a different place at each level: the closing question at 1, the first delete
    // question at 2, the Esc question at 3, and nowhere at 4.
    const QString titulo = TituloAplicacion();
    d.nombresInferiores = Inferiores(nivel, n);
    switch (nivel) {
    case 1:
        d.drillDown = QStringLiteral("btnSublineas");
        d.mensajeProductos = QStringLiteral("La %1 seleccionada no puede ser eliminada ya que existen productos "
                                            "registrados bajo esta %1. Si desea eliminar la %1, tendra que cambiar "
                                            "o quitar la %1 de los productos relacionados.")
                                 .arg(n(1));
        d.tituloSegundaPregunta = QStringLiteral("BORRAR");
        // Both names go in through a single arg call, so a name that itself contained "%2" would
        // not be replaced again.
        d.mensajeReferencia = QStringLiteral("El registro de %1 seleccionado no puede ser eliminado ya que tiene %2 "
                                             "registrados(as). Si desea eliminar el registro de %1, tendra que "
                                             "eliminar primero los registros de %2 relacionados.")
                                  .arg(n(1), n(2));
        d.tituloBorrar = QStringLiteral("BORRAR");
        d.tituloSalirEsc = QStringLiteral("SALIR");
        d.tituloCerrar = titulo;
        break;
    case 2:
        d.drillDown = QStringLiteral("btnSSublineas");
        d.atras = {QStringLiteral("btnLineas")};
        d.mensajeProductos = QStringLiteral("La %1 seleccionada no puede ser eliminada ya que existen productos "
                                            "registrados bajo esta %1. Si desea eliminar el registro de %1, tendra "
                                            "que cambiar o quitar la %1 de los productos relacionados.")
                                 .arg(n(2));
        d.tituloSegundaPregunta = QStringLiteral("MENSAJE DEL SISTEMA");
        d.mensajeReferencia = QStringLiteral("El registro de %1 seleccionada no puede ser eliminada ya que tiene %2 "
                                             "registrados(as). Si desea eliminar el registro de %1, tendra que "
                                             "eliminar primero los registros de %2 relacionados.")
                                  .arg(n(2), n(3));
        d.tituloBorrar = titulo;
        d.tituloSalirEsc = QStringLiteral("SALIR");
        // With no closing question, tituloCerrar stays empty at this level.
        d.preguntaAlCerrar = false;
        break;
    case 3:
        d.drillDown = QStringLiteral("btnSSSublineas");
        d.atras = {QStringLiteral("btnSublineas")};
        d.mensajeProductos = QStringLiteral("El registro de %1 seleccionado no puede ser eliminado ya que existen "
                                            "productos registrados bajo este(a) %1. Si desea eliminar el registro "
                                            "de %1, tendra que cambiar o quitar el(la) %1 de los productos "
                                            "relacionados.")
                                 .arg(n(3));
        d.tituloSegundaPregunta = QStringLiteral("BORRAR");
        d.mensajeReferencia = QStringLiteral("El registro de %1 seleccionado no puede ser eliminado ya que tiene %2 "
                                             "registrados(as). Si desea eliminar el registro de %1, tendra que "
                                             "eliminar primero los registros de %2 relacionados.")
                                  .arg(n(3), n(4));
        d.tituloBorrar = QStringLiteral("BORRAR");
        d.tituloSalirEsc = titulo;
        d.tituloCerrar = QStringLiteral("SALIR");
        d.iconoErrorDesconocido = Icono::Critico;
        break;
    // Level 4 has nothing beneath it: drillDown stays empty, and the reference message speaks of
    // products instead of a lower level.
    default:
        d.atras = {QStringLiteral("btnSSublineas"), QStringLiteral("btnLineas")};
        d.cambioConIntento = false;
        d.productosConAnterior = true;
        d.mensajeProductos = QStringLiteral("El registro de %1 seleccionado no puede ser eliminado ya que existen "
                                            "productos registrados bajo este(a) %1. Si desea eliminar el registro "
                                            "de %1, tendra que cambiar o quitar le registro de %1 en los productos "
                                            "relacionados.")
                                 .arg(n(4));
        // No second question is asked here, so its title is not set.
        d.segundaPregunta = false;
        d.mensajeReferencia = QStringLiteral("El registro de %1 seleccionado no puede ser eliminado ya que tiene "
                                             "Productos registrados. Si desea eliminar el registro de %1, tendra "
                                             "que eliminar primero los registros de los Productos relacionados.")
                                  .arg(n(4));
        d.tituloBorrar = QStringLiteral("BORRAR");
        d.iconoSinDatos = Icono::Pregunta;
        d.tituloSalirEsc = QStringLiteral("SALIR");
        d.tituloCerrar = QStringLiteral("SALIR");
        d.iconoErrorDesconocido = Icono::Critico;
        break;
    }
    // Level 3 gives "N4 y Productos"; level 4, with no lower names, just "Productos".
    const QString cambio = d.nombresInferiores.isEmpty() ? QStringLiteral("Productos")
                                                         : d.nombresInferiores + QStringLiteral(" y Productos");
    // Starts with a blank because it continues a sentence after the key.
    d.preguntaCambio = QStringLiteral(" y todos los datos que se relacionen con dicha clave (%1). ¿DESEA REALIZAR EL "
                                      "CAMBIO? ")
                           .arg(cambio);
    return d;
}

}  // namespace provexa::catalogos
