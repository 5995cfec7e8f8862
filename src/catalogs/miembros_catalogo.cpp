/*
 * Describes the general catalogues (currencies, taxes, product genres, units and product groupers)
 * as data for one shared grid, and finds a description by its window name. Base derives columns,
 * parameters, limits and queries from a few names; Clasificador adds the wording common to three
 * of the catalogues. The member functions start from one of these two and then override single
 * fields, so what they assign has to come after that call. AgregaPropia keeps own columns and
 * their parameters in step. MiembrosCatalogo builds the finished list once, and MiembroPorForma
 * searches it.
 */
#include "catalogs/miembros_catalogo.h"

namespace provexa::catalogos {
namespace {

// Second and third lines of the notice shown when a row is still referred to. A member supplies
// the first line with its own name and adds two of these, so the sentence has to read on across
// the three.
const QString kSegundaReferencia = QStringLiteral("modificado o eliminado  ya  que los");
const QString kSegundaReferenciaFem = QStringLiteral("modificada o eliminada  ya  que los");
const QString kTerceraReferencia = QStringLiteral("o alguno de los PRODUCTOS hacen referencia a él.");
const QString kTooltipSeleccionado = QStringLiteral(
    "Cuando esté seleccionado un renglón puede utilizar las teclas <Ins>para insertar  ó  <Supr>para borrarlo.");

// The parts every member shares, from its column prefix and names.
MiembroCatalogo Base(const QString& forma, const QString& titulo, int contexto, const QString& tabla,
                     const QString& prefijoTabla, const QString& prefijoParametro, const QString& procedimiento,
                     int limite)
{
    MiembroCatalogo m;
    m.forma = forma;
    m.titulo = titulo;
    m.contextoAyuda = contexto;
    m.tabla = tabla;
    // The column names come from the table prefix, while the search and parameter names below come
    // from the parameter prefix. With "TIM" for both, they are TIM_Clave, TIM_Descripcion and
    // TIM_Activo throughout; for the units the prefixes are "UNI" and "uni" and the spelling
    // differs.
    m.columnaClave = prefijoTabla + QStringLiteral("_Clave");
    m.columnaDescripcion = prefijoTabla + QStringLiteral("_Descripcion");
    m.columnaIndicador = prefijoTabla + QStringLiteral("_Activo");
    m.procedimiento = procedimiento;
    m.limiteClave = limite;
    const QString l = QString::number(limite);
    m.mensajeLimite = QStringLiteral("La clave no debe de excederse de %1, Verifique...").arg(l);
    m.ayudaClave = QStringLiteral("Clave de 1 a %1.").arg(l);
    m.ayudaClaveF2 = QStringLiteral("Clave de 1 a %1").arg(l) + kAyudaF2;
    m.tablaBusqueda = tabla;
    m.claveBusqueda = prefijoParametro + QStringLiteral("_Clave");
    m.descripcionBusqueda = prefijoParametro + QStringLiteral("_Descripcion");
    // Accion, key, old key, description, own columns (added by the member), flag, order.
    m.parametros = {
        {ParametroCatalogo::Accion, 0, QStringLiteral("Accion")},
        {ParametroCatalogo::Clave, 0, prefijoParametro + QStringLiteral("_Clave")},
        {ParametroCatalogo::ClaveOld, 0, prefijoParametro + QStringLiteral("_ClaveOLD")},
        {ParametroCatalogo::Descripcion, 0, prefijoParametro + QStringLiteral("_Descripcion")},
        {ParametroCatalogo::Indicador, 0, prefijoParametro + QStringLiteral("_Activo")},
        {ParametroCatalogo::Orden, 0, QStringLiteral("orden")},
    };
    // Counts rows and finds the highest key, leaving out key 0. For the currencies it reads SELECT
    // COUNT(TIM_CLAVE) AS REGISTROS, MAX(TIM_CLAVE) as ULTCLAVE FROM GEN_TipoMoneda WHERE
    // TIM_CLAVE <> 0. The test for "uni" is case-sensitive and fits the prefix passed by
    // MiembroUnidad, whose query names GEN_unidad instead of `tabla`.
    const QString k = prefijoParametro + QStringLiteral("_CLAVE");
    m.consultaConteo = QStringLiteral("SELECT COUNT(%1) AS REGISTROS, MAX(%1) as ULTCLAVE FROM %2 WHERE %1 <> 0")
                           .arg(k, prefijoParametro == QStringLiteral("uni") ? QStringLiteral("GEN_unidad") : tabla);
    return m;
}

// Adds a column to the grid and its parameter to the procedure call in one step. It relies on the
// list that Base leaves, with action, key, old key and description in places 0 to 3: the first own
// column goes to place 4, a second one to place 5, and flag and order move back.
void AgregaPropia(MiembroCatalogo& m, ColumnaPropia c)
{
    // Own values go after the description, before the flag.
    const int posicion = 4 + int(m.propias.size());
    // Must come before the push_back: the size is still the index the new column is about to get,
    // 0 for the first. The column name is also read here, while `c` still holds it, since the next
    // statement moves `c` away.
    m.parametros.insert(m.parametros.begin() + posicion,
                        {ParametroCatalogo::Propia, int(m.propias.size()), c.columna});
    m.propias.push_back(std::move(c));
}

// Genres, units and groupers: four columns, "Vigente", the same tooltip and wording pattern.
MiembroCatalogo Clasificador(const QString& forma, const QString& titulo, int contexto, const QString& tabla,
                             const QString& prefijoTabla, const QString& prefijoParametro,
                             const QString& procedimiento, int limite, int caracteresClave, int caracteresDescripcion,
                             const QString& articuloNombre, const QString& nombre, const QString& encabezado,
                             const QString& plural, bool activa, const QString& impresion)
{
    // Base fills in the names and limits first; the lines that follow replace or complete its
    // values. Its parameter list is left as it is, because these catalogues have no own columns.
    MiembroCatalogo m =
        Base(forma, titulo, contexto, tabla, prefijoTabla, prefijoParametro, procedimiento, limite);
    m.caracteresClave = caracteresClave;
    m.caracteresDescripcion = caracteresDescripcion;
    m.anchoDescripcionTwips = 6060;
    m.tooltipRejilla = kTooltipSeleccionado;
    m.leyendaIndicador = QStringLiteral("Vigente");
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO %1 ").arg(articuloNombre);
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR %1 ").arg(articuloNombre);
    m.tituloSinDatos = QStringLiteral("BORRAR");
    // The gender is read from the article at the start of `articuloNombre`, blank included and in
    // lower case: "la unidad" is feminine, "el Agrupador de Productos" is not. The notice opens
    // with a capital article, so it is put together from `nombre`, which carries none: "La unidad
    // NO PUEDE  ser".
    const bool femenina = articuloNombre.startsWith(QStringLiteral("la "));
    m.mensajeReferencia = {QStringLiteral("%1 NO PUEDE  ser").arg(femenina ? QStringLiteral("La ") + nombre
                                                                           : QStringLiteral("El ") + nombre),
                           kSegundaReferenciaFem, kTerceraReferencia};
    m.preguntaSalirVacio = QStringLiteral("No se registraron %1, desea SALIR del programa ?").arg(plural);
    const QString d = QString::number(caracteresDescripcion);
    m.ayudaDescripcionFoco = QStringLiteral("Descripción: de 1 a %1 caracteres").arg(d);
    m.ayudaDescripcion = QStringLiteral("Descripción: de 1 a %1 caracteres.").arg(d);
    m.ayudaDescripcionF2 = QStringLiteral("Descripción: de 1 a %1 caracteres").arg(d) + kAyudaF2;
    // Chooses the word that closes the flag's help lines. With "la unidad" and `activa` true, the
    // second one reads "Indique si la unidad se encuentra activa dentro del sistema."
    const QString estado = activa ? QStringLiteral("activa") : QStringLiteral("vigente");
    m.ayudaIndicadorFoco = QStringLiteral("Indique si es %1 se encuentra %2 en el sistema").arg(articuloNombre, estado);
    m.ayudaIndicador = QStringLiteral("Indique si %1 se encuentra %2 dentro del sistema.").arg(articuloNombre, estado);
    m.encabezadoBusqueda = encabezado;
    // The search dialog takes its key width from the grid column; a member whose keys are shorter
    // than that column overrides it afterwards.
    m.anchoClaveBusqueda = caracteresClave;
    m.correccionFlechaIzquierda = false;
    m.indicadorNuevo = true;
    m.formaImpresion = impresion;
    return m;
}

}  // namespace

// For currencies the flag does not mean "in force" but marks the base currency of the system. That
// is why this member asks for a single flagged row and has messages both for a second one and for
// none at all.
MiembroCatalogo MiembroTipoMoneda()
{
    MiembroCatalogo m = Base(QStringLiteral("frmTipoMoneda"), QStringLiteral("Mantenimiento a TIPOS DE MONEDAS"), 1006,
                             QStringLiteral("GEN_TipoMoneda"), QStringLiteral("TIM"), QStringLiteral("TIM"),
                             QStringLiteral("GEN_SP_TipoMoneda"), 99);
    m.caracteresClave = 2;
    m.tooltipRejilla = kTooltipOprima;
    m.tooltipClave = QStringLiteral("Haga CLICK para ordenar por CLAVE.");
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por DESCRIPCION.");
    m.leyendaIndicador = QStringLiteral("Base");
    m.tooltipIndicador = QStringLiteral("Indica la MONDEDA BASE con que realizará las operaciones el Sistema.");
    ColumnaPropia paridad;
    paridad.columna = QStringLiteral("TIM_Paridad");
    paridad.boton = QStringLiteral("btnParidad");
    paridad.leyenda = QStringLiteral("T.Cambio");
    paridad.tooltip = QStringLiteral("Tipo de cambio de la Moneda.");
    paridad.maximo = 9999.99;
    paridad.mensajeMaximo = QStringLiteral("El tipo de cambio no debe de ser mayor a 9,999.99, verifique...");
    paridad.plantilla = QStringLiteral("#,###.00");
    paridad.ayudaFoco = QStringLiteral("Tipo de cambio: de 0.00=1.00 a 9,999.99");
    paridad.ayudaCambio = QStringLiteral("Tipo de cambio: de 0.00=1.00 a 9,999.99.");
    paridad.ayudaCambioConValor = QStringLiteral("Tipo de cambio: de 0.00=1.00 a 9,999.99") + kAyudaF2;
    // The column is passed by value, so its fields have to be complete by now. The call places
    // TIM_Paridad between TIM_Descripcion and TIM_Activo in the procedure's parameters.
    AgregaPropia(m, paridad);
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el tipo de moneda ");
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el tipo de moneda ");
    m.tituloSinDatos = QStringLiteral("MENSAJE");
    m.mensajeReferencia = {QStringLiteral("El tipo de Moneda  NO PUEDE  ser"), kSegundaReferencia, kTerceraReferencia};
    m.preguntaSalirVacio = QStringLiteral("No se registraron TIPOS DE MONEDAS, desea SALIR del programa ?");
    m.ayudaDescripcionFoco = QStringLiteral("Descripción: de 1 a 20 caracteres");
    m.ayudaDescripcion = QStringLiteral("Descripción: de 1 a 20 caracteres.");
    m.ayudaDescripcionF2 = QStringLiteral("Descripción: de 1 a 20 caracteres") + kAyudaF2;
    m.ayudaIndicadorFoco = QStringLiteral("Indique si es el tipo de moneda BASE para las operaciones del sistema.");
    m.ayudaIndicador = m.ayudaIndicadorFoco;
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Tipos de Monedas");
    m.anchoClaveBusqueda = 2;
    m.duplicadoOmiteConAviso = true;
    m.guardaIncompletos = true;
    m.mensajeIncompletos = QStringLiteral("Los datos estan incompletos");
    m.indicadorUnico = true;
    m.mensajeIndicadorUnico = QStringLiteral("No PUEDE señalar 2 tipos de moneda base, Verifique...");
    m.mensajeSinIndicador = QStringLiteral(
        "No se ha señalado el tipo de MONEDA BASE para las operaciones del sistema, favor de hacerlo.");
    // A new currency starts without the flag. Since one base currency at most is wanted, a row
    // that began flagged would clash with the existing base as soon as it was added.
    m.indicadorNuevo = false;
    m.formaImpresion = QStringLiteral("frmCatTipoMoneda");
    return m;
}

MiembroCatalogo MiembroTipoImpuesto()
{
    MiembroCatalogo m = Base(QStringLiteral("FrmTipoImpuesto"), QStringLiteral("Mantenimiento a TIPOS DE IMPUESTOS"),
                             1007, QStringLiteral("GEN_TipoImpuesto"), QStringLiteral("TII"), QStringLiteral("TII"),
                             QStringLiteral("GEN_SP_TipoImpuesto"), 99);
    m.tooltipRejilla = kTooltipOprima;
    m.tooltipClave = QStringLiteral("Haga CLICK para ordenar por CLAVE.");
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por DESCRIPCION.");
    m.leyendaIndicador = QStringLiteral("Vigente");
    ColumnaPropia porcentaje;
    porcentaje.columna = QStringLiteral("TII_Porcentaje");
    porcentaje.boton = QStringLiteral("btnParidad");
    porcentaje.leyenda = QStringLiteral("Porc.");
    // The ceiling, the message and the help texts each spell out 99.99, so a change of the highest
    // percentage has to be made in all of them. The currency rate repeats its 9999.99 in the same
    // way.
    porcentaje.maximo = 99.99;
    porcentaje.mensajeMaximo =
        QStringLiteral("El porcentaje del impuesto aplicado no debe de ser mayor a 99.99, verifique...");
    porcentaje.plantilla = QStringLiteral("#0.00");
    porcentaje.ayudaFoco = QStringLiteral("Tipo de Impuesto: de 0.00 99.99");
    porcentaje.ayudaCambio = QStringLiteral("Porcentaje de Impuesto a aplicar: de 0.00 a 99.99.");
    porcentaje.ayudaCambioConValor = QStringLiteral("Porcentaje de impuesto a aplicar: de 0.00 a 99.99") + kAyudaF2;
    AgregaPropia(m, porcentaje);
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el tipo de impuesto ");
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el tipo de impuesto ");
    m.tituloSinDatos = QStringLiteral("BORRAR");
    m.mensajeReferencia = {QStringLiteral("El tipo de Impuesto  NO PUEDE  ser"), kSegundaReferencia,
                           kTerceraReferencia};
    m.preguntaSalirVacio = QStringLiteral("No se registraron TIPOS DE IMPUESTO, desea SALIR del programa ?");
    m.ayudaDescripcionFoco = QStringLiteral("Descripción: de 1 a 20 caracteres");
    m.ayudaDescripcion = QStringLiteral("Descripción: de 1 a 20 caracteres.");
    m.ayudaDescripcionF2 = QStringLiteral("Descripción: de 1 a 20 caracteres") + kAyudaF2;
    m.ayudaIndicadorFoco = QStringLiteral("Indique si el tipo de impuesto se encuentra vigente");
    m.ayudaIndicador = QStringLiteral("Indique si el tipo de impuesto se encuentra vigente dentro del sistema.");
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Tipos de Impuestos");
    m.anchoClaveBusqueda = 2;
    // A new tax type starts in force.
    m.indicadorNuevo = true;
    m.formaImpresion = QStringLiteral("frmCatTipoImpuesto");
    return m;
}

MiembroCatalogo MiembroTipoProducto()
{
    MiembroCatalogo m = Clasificador(
        QStringLiteral("frmTipoProducto"), QStringLiteral("Mantenimiento a GENEROS de PRODUCTOS"), 1013,
        QStringLiteral("GEN_TipoProducto"), QStringLiteral("TIP"), QStringLiteral("TIP"),
        QStringLiteral("GEN_SP_TipoProducto"), 99, 3, 30, QStringLiteral("el Género de Producto"),
        QStringLiteral("Género de Producto"), QStringLiteral("Catálogo de Géneros de Productos"),
        QStringLiteral("Tipos de Productos"), false, QStringLiteral("frmCatTipoProducto"));
    // The grid column is three characters wide, but the limit of 99 allows two digits, so the
    // search dialog is narrowed from the 3 that Clasificador copied.
    m.anchoClaveBusqueda = 2;
    m.recargaAlActivar = false;
    return m;
}

// The one member whose two prefixes differ in case: the columns are UNI_Clave and so on, the
// parameters and search fields uni_Clave and so on. The lower-case prefix also selects GEN_unidad
// in the count query, and the search table is set to that spelling below.
MiembroCatalogo MiembroUnidad()
{
    MiembroCatalogo m = Clasificador(
        QStringLiteral("frmUNIDADINV"), QStringLiteral("Mantenimiento a UNIDADES de MEDIDA de INVENTARIOS"), 1014,
        QStringLiteral("GEN_Unidad"), QStringLiteral("UNI"), QStringLiteral("uni"), QStringLiteral("GEN_SP_unidad"),
        999, 3, 20, QStringLiteral("la unidad"), QStringLiteral("unidad"),
        QStringLiteral("Catálogo de Unidades de Inventario"), QStringLiteral("unidades"), true,
        QStringLiteral("frmCatUnidadINV"));
    m.tablaBusqueda = QStringLiteral("GEN_unidad");
    m.recargaAlActivar = true;
    return m;
}

MiembroCatalogo MiembroAgrupadorProducto()
{
    MiembroCatalogo m = Clasificador(
        QStringLiteral("frmAgrupProducto"), QStringLiteral("Mantenimiento a AGRUPADORES de PRODUCTOS"), 1012,
        QStringLiteral("GEN_AgrupadorProducto"), QStringLiteral("AGP"), QStringLiteral("AGP"),
        QStringLiteral("GEN_SP_AgrupadorProducto"), 9999, 4, 30, QStringLiteral("el Agrupador de Productos"),
        QStringLiteral("Agrupador de Productos"), QStringLiteral("Catálogo de Agrupadores de Productos"),
        QStringLiteral("Agrupadores de Productos"), false, QStringLiteral("FrmCatAgrupProducto"));
    m.recargaAlActivar = false;
    return m;
}

// Built on the first call and then kept unchanged until the program ends, which lets
// MiembroPorForma hand out pointers into it. A new general catalogue must be added here to be
// found by its window name.
const std::vector<MiembroCatalogo>& MiembrosCatalogo()
{
    static const std::vector<MiembroCatalogo> miembros = {MiembroTipoMoneda(), MiembroTipoImpuesto(),
                                                          MiembroTipoProducto(), MiembroUnidad(),
                                                          MiembroAgrupadorProducto()};
    return miembros;
}

// Compares without regard to case, so "frmunidadinv" finds the entry "frmUNIDADINV". The pointer
// leads into the static list and must not be deleted. A name that is not in this list, such as a
// window of the stock catalogues, gives nullptr, so the caller has to test the result.
const MiembroCatalogo* MiembroPorForma(const QString& forma)
{
    for (const MiembroCatalogo& m : MiembrosCatalogo())
        if (m.forma.compare(forma, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

}  // namespace provexa::catalogos
