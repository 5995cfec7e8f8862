/*
 * Builds the descriptions that drive the catalogue grid for the stock tables, and checks or
 * searches the accounting account typed in such a grid. A builder names its table and columns,
 * calls Comunes for the shared limits, texts and queries, overrides what differs, then adds its
 * own columns and the parameter list. Parameters point at own columns by position, so the two
 * lists have to change together. The builders return fresh values and share no changing state. The
 * account functions look the account up through the accounting connection and answer with a bool:
 * true when an account was confirmed or chosen.
 */
#include "catalogs/miembros_almacen.h"

#include "accountinglink/consulta_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "core/parametros.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::catalogos {
namespace {

// Begins with a blank and "o" because it is joined to a help text that has no closing full stop:
// "Clave de 1 a 999" becomes "Clave de 1 a 999 o <F2> Para modificar el contenido de la celda."
const QString kF2Almacen = QStringLiteral(" o <F2> Para modificar el contenido de la celda.");

// Takes the name before the index, so that the common roles need neither index nor value; the
// braces below put them back in field order. `indice` counts from 0: for Propia it is a place in
// m.propias, for Fijo a place in m.columnasFijas. For example, Par(Propia, "TOD_Direccion", 1)
// refers to the second own column. `valor` is passed here for Constante.
ParametroCatalogo Par(ParametroCatalogo::Rol rol, const QString& nombre, int indice = 0, QVariant valor = {})
{
    return {rol, indice, nombre, std::move(valor)};
}

// A text column starts as optional, and a builder that needs a value sets `requerida` back to true
// afterwards. `ancho` is in twips, 1440 to the inch, so 2700 gives a column 1.875 inches wide;
// `caracteres` limits the typed length. Fields not set here keep the defaults of ColumnaPropia.
ColumnaPropia Texto(const QString& columna, const QString& boton, const QString& leyenda, int ancho, int caracteres)
{
    ColumnaPropia c;
    c.clase = ClasePropia::Texto;
    c.columna = columna;
    c.boton = boton;
    c.leyenda = leyenda;
    c.anchoTwips = ancho;
    c.maxCaracteres = caracteres;
    c.requerida = false;
    return c;
}

// Gives the number of rows and the highest key in one query, leaving out key 0. With ALM_CLAVE and
// INV_Almacen it reads SELECT COUNT(ALM_CLAVE) AS REGISTROS, MAX(ALM_CLAVE) as ULTCLAVE FROM
// INV_Almacen WHERE ALM_CLAVE <> 0. On a table without such rows REGISTROS is 0 and ULTCLAVE is
// NULL. Both names go in as SQL text, so they must be fixed names from the code.
QString Conteo(const QString& clave, const QString& tabla)
{
    return QStringLiteral("SELECT COUNT(%1) AS REGISTROS, MAX(%1) as ULTCLAVE FROM %2 WHERE %1 <> 0").arg(clave, tabla);
}

// Key and name (or description) columns of the stock catalogues.
void Comunes(MiembroCatalogo& m, int limite, int propuesta, const QString& nombreDescripcion, int anchoDescripcion)
{
    // The two limits serve different texts: `limite` goes into the refusal message, `propuesta`
    // into the help lines. With 9999 and 999, the message speaks of 9999 while the help says
    // "Clave de 1 a 999." Where a member passes the same number twice, both texts agree.
    m.limiteClave = limite;
    m.limitePropuesta = propuesta;
    const QString l = QString::number(propuesta);
    m.mensajeLimite = QStringLiteral("La clave no debe de excederse de %1, Verifique...").arg(limite);
    m.ayudaClave = QStringLiteral("Clave de 1 a %1.").arg(l);
    m.ayudaClaveF2 = QStringLiteral("Clave de 1 a %1").arg(l) + kF2Almacen;
    m.caracteresClave = 4;
    // The 50 here also stands written out in the three description help texts below. A member with
    // another length has to replace those texts as well as the number, as MiembroTipoEntradaSalida
    // does with 20.
    m.caracteresDescripcion = 50;
    m.anchoClaveTwips = 690;
    m.anchoDescripcionTwips = anchoDescripcion;
    m.maxDescripcionParametro = 50;
    m.tooltipRejilla = kTooltipOprima;
    m.tooltipClave = QStringLiteral("Haga CLICK para ordenar por CLAVE.");
    m.ayudaDescripcionFoco = QStringLiteral("%1: de 1 a 50 caracteres").arg(nombreDescripcion);
    m.ayudaDescripcion = QStringLiteral("%1: de 1 a 50 caracteres.").arg(nombreDescripcion);
    m.ayudaDescripcionF2 = QStringLiteral("%1: de 1 a 50 caracteres").arg(nombreDescripcion) + kF2Almacen;
    m.tinteCian = false;
    m.indicadorNuevo = true;
    // The notices of these windows carry their text alone.
    m.avisoSinDatos = QStringLiteral("El renglón que trata de ELIMINAR NO TIENE DATOS...");
    m.iconoSinDatos = Icono::Ninguno;
    m.preguntaSalirEsc = QStringLiteral("Desea SALIR del programa ?");
    // From here on the table and column names are copied out of `m`, so a builder must have set
    // tabla, columnaClave and columnaDescripcion before it calls Comunes. Called earlier, the
    // search and the count query would be built from empty names, and setting the names later
    // would not repair them.
    m.tablaBusqueda = m.tabla;
    m.claveBusqueda = m.columnaClave;
    m.descripcionBusqueda = m.columnaDescripcion;
    m.consultaConteo = Conteo(m.columnaClave.toUpper(), m.tabla);
}

}  // namespace

// Origins and destinations have two own columns, the location at index 0 and the directorate at
// index 1. The flag parameter stands between them in the procedure's list, so the order of the
// grid and the order of the parameters are not the same.
MiembroCatalogo MiembroTipoOrigenDestino()
{
    MiembroCatalogo m;
    m.forma = QStringLiteral("frmTipoOrigenDestino");
    m.titulo = QStringLiteral("Mantenimineto de Tipos de ORIGENES/DESTINOS");
    m.tituloPiel = QStringLiteral("Mantenimiento de  ORIGENES/DESTINOS");
    m.contextoAyuda = 1029;
    m.tabla = QStringLiteral("INV_TipoOrigenDestino");
    m.columnaClave = QStringLiteral("TOD_Clave");
    m.columnaDescripcion = QStringLiteral("TOD_Descripcion");
    m.columnaIndicador = QStringLiteral("TOD_Activo");
    m.procedimiento = QStringLiteral("INV_SP_TipoOrigenDestino");
    // The grid takes four digits and nothing refuses them; new rows are proposed up to 999.
    Comunes(m, 9999, 999, QStringLiteral("Descripción"), 5160);
    m.consultaConteo = Conteo(QStringLiteral("TOD_CLAVE"), m.tabla);
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por DESCRIPCION.");
    m.leyendaIndicador = QStringLiteral("Activo");
    m.tooltipIndicador = QStringLiteral("Indica si el Tipo de ORIGEN/DESTINO se encuentra activo.");

    ColumnaPropia ubicacion =
        Texto(QStringLiteral("TOD_Ubicacion"), QStringLiteral("btnParidad"), QStringLiteral("Ubicación"), 2970, 30);
    ubicacion.tooltip = QStringLiteral("Ubicación del ORIGEN/DESTINO.");
    ubicacion.guardaVacia = true;
    ubicacion.ayudaFoco = QStringLiteral("Ubicación: hasta a 30 caracteres");
    ubicacion.ayudaCambio = QStringLiteral("Ubicación: hasta 30 carateres");
    ubicacion.ayudaCambioConValor = QStringLiteral("Ubicacion: hasta 30 caracteres <F2> Para modificar el contenido de la celda.");
    // The place in this list is what the parameters below refer to. The location has to go in
    // first, because TOD_Ubicacion is listed with index 0 and TOD_Direccion with index 1.
    m.propias.push_back(ubicacion);

    ColumnaPropia direccion =
        Texto(QStringLiteral("TOD_Direccion"), QStringLiteral("Command1"), QStringLiteral("Dirección"), 990, 4);
    // Texto serves as the starting point for its captions, width and length; the class is then
    // changed, so the cell holds a whole number of up to four characters instead of text.
    direccion.clase = ClasePropia::Entero;
    direccion.tooltip = QStringLiteral("Dirección a la que pertenece el ORIGEN/DESTINO, 0 (cero) ninguna.");
    direccion.guardaVacia = true;
    direccion.ayudaFoco = QStringLiteral("No. de la direccion a la que pertenece la unidad ó 0 (cero)");
    direccion.ayudaCambio = QStringLiteral("Dirección: 0 a 99.");
    direccion.ayudaCambioConValor = QStringLiteral("Dirección: 0 a 99") + kF2Almacen;
    m.propias.push_back(direccion);

    // The directorate goes after the flag.
    m.parametros = {
        Par(ParametroCatalogo::Accion, QStringLiteral("Accion")),
        Par(ParametroCatalogo::Clave, QStringLiteral("TOD_Clave")),
        Par(ParametroCatalogo::ClaveOld, QStringLiteral("TOD_ClaveOLD")),
        Par(ParametroCatalogo::Descripcion, QStringLiteral("TOD_Descripcion")),
        Par(ParametroCatalogo::Propia, QStringLiteral("TOD_Ubicacion"), 0),
        Par(ParametroCatalogo::Indicador, QStringLiteral("TOD_Activo")),
        Par(ParametroCatalogo::Propia, QStringLiteral("TOD_Direccion"), 1),
        Par(ParametroCatalogo::Orden, QStringLiteral("orden")),
    };
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el Origen/Destino con clave ");
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el Tipo de Origen/Destino ");
    m.tituloSinDatos = QStringLiteral("MENSAJE");
    // Replaces the Icono::Ninguno that Comunes put here, so it has to stay after that call; moved
    // above it, the notice would lose its icon again.
    m.iconoSinDatos = Icono::Informacion;
    m.mensajeReferencia = {QStringLiteral("El Origen/Destino  NO PUEDE  ser modificado o eliminado ya que alguno de "
                                          "los movimientos de inventario hacen referencia a él.")};
    m.preguntaSalirVacio = QStringLiteral("No se registraron ORIGENES/DESTINOS, desea SALIR del programa ?");
    m.tituloSalirVacio = QStringLiteral("ADVERTENCIA");
    m.avisoDescripcionVacia = QStringLiteral("Debe teclear Descripción, verifique...");
    m.ayudaIndicadorFoco = QStringLiteral("Indique si el Tipo Origen/Destino se encuentra activo.");
    m.ayudaIndicador = m.ayudaIndicadorFoco;
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Tipos de ORIGEN/DESTINO");
    m.anchoClaveBusqueda = 3;
    m.ayudaOrdenDescripcion = QStringLiteral("Click para ordenar por Descripción");
    m.formaImpresion = QStringLiteral("frmCatTipoOrigenDestino");
    return m;
}

// Warehouses carry four own columns, and their parameters do not follow the order of the grid: the
// names of the person in charge and the storekeeper go first, then the location, and the account
// closes the list after the flag, the company and the order. The indices 1, 2, 0 and 3 in the
// parameter list express exactly this.
MiembroCatalogo MiembroAlmacen()
{
    MiembroCatalogo m;
    m.forma = QStringLiteral("frmALMACEN");
    m.titulo = QStringLiteral("Mantenimiento a ALMACENES");
    m.contextoAyuda = 1027;
    m.tabla = QStringLiteral("INV_Almacen");
    m.columnaClave = QStringLiteral("ALM_Clave");
    m.columnaDescripcion = QStringLiteral("ALM_Nombre");
    m.columnaIndicador = QStringLiteral("ALM_Activo");
    m.procedimiento = QStringLiteral("INV_SP_Almacen");
    // Proposal and limit are both 9999 here, so the help line and the refusal message name the
    // same highest key. The captions that follow say "Nombre" because the description column of
    // this table is a name.
    Comunes(m, 9999, 9999, QStringLiteral("Nombre"), 4170);
    m.consultaConteo = Conteo(QStringLiteral("ALM_CLAVE"), m.tabla);
    m.leyendaDescripcion = QStringLiteral("Nombre");
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por NOMBRE.");
    m.leyendaIndicador = QStringLiteral("Activo");
    m.tooltipIndicador = QStringLiteral("Indica si el almacén se encuentra activo.");
    m.anchoIndicadorTwips = 480;

    ColumnaPropia ubicacion =
        Texto(QStringLiteral("ALM_Ubicacion"), QStringLiteral("btnParidad"), QStringLiteral("Ubicación"), 2700, 50);
    ubicacion.tooltip = QStringLiteral("Ubicación del almacén.");
    ubicacion.guardaVacia = true;
    ubicacion.ayudaFoco = QStringLiteral("Ubicación: hasta a 50 caracteres");
    ubicacion.ayudaCambio = QStringLiteral("Ubicación: hasta 50 carateres");
    ubicacion.ayudaCambioConValor = QStringLiteral("Ubicacion: hasta 50 caracteres <F2> Para modificar el contenido de la celda.");
    ColumnaPropia encargado = Texto(QStringLiteral("ALM_NombreControlInventarios"), QStringLiteral("BtnEncargado"),
                                    QStringLiteral("Encargado"), 2400, 30);
    encargado.tooltip = QStringLiteral("Encargado del control de inventarios.");
    ColumnaPropia almacenista = Texto(QStringLiteral("ALM_NombreAlmacenista"), QStringLiteral("BtnAlmacenista"),
                                      QStringLiteral("Almacenista"), 1950, 50);
    almacenista.tooltip = QStringLiteral("Nombre del almacenista.");
    // The loop goes over pointers so that the settings reach the two local columns themselves. It
    // has to run before m.propias is filled, since that list takes copies and later changes to the
    // locals would not show in the grid.
    for (ColumnaPropia* c : {&encargado, &almacenista}) {
        // An emptied name is kept in the grid and goes to the table with the next save of the row.
        c->marcaTecleo = false;
        c->ayudaFoco = QStringLiteral("Nombre: de 1 a 50 caracteres");
        c->ayudaCambio = c->ayudaCambioConValor = c->ayudaFoco;
    }
    ColumnaPropia cuenta = Texto(QStringLiteral("ALM_CuentaContab"), QStringLiteral("Command1"),
                                 QStringLiteral("Cuenta contable"), 1980, 30);
    cuenta.tooltip = QStringLiteral("Cuenta contable del almacén, <F3> para buscarla.");
    // An account must be present, which undoes the optional default set by Texto; the check
    // assigned next then decides whether the typed one is accepted.
    cuenta.requerida = true;
    // The lambda picks the overload that takes the session context, so the check uses the
    // accounting connection of the context it is handed at that moment. Nothing is captured, and
    // the description can therefore outlive the window that uses it.
    cuenta.confirma = [](const ContextoSesion& ctx, const QString& texto) { return ConfirmaCuentaAlmacen(ctx, texto); };
    cuenta.ayudaFoco =
        QStringLiteral("Cuenta: Cuenta contable a la que se integrarán las entradas y salidas a este almacén");
    cuenta.ayudaCambio = QStringLiteral("Cuenta: hasta 30 caracteres");
    cuenta.ayudaCambioConValor = QStringLiteral("Cuenta: hasta 30 caracteres <F2> Para modificar el contenido de la celda.");
    // This order fixes the indices used below: location 0, person in charge 1, storekeeper 2,
    // account 3. A column inserted in the middle shifts those behind it, and their parameters
    // would then send the value of a neighbouring column.
    m.propias = {ubicacion, encargado, almacenista, cuenta};

    m.parametros = {
        Par(ParametroCatalogo::Accion, QStringLiteral("Accion")),
        Par(ParametroCatalogo::Clave, QStringLiteral("ALM_Clave")),
        Par(ParametroCatalogo::ClaveOld, QStringLiteral("ALM_ClaveOLD")),
        Par(ParametroCatalogo::Descripcion, QStringLiteral("ALM_Nombre")),
        Par(ParametroCatalogo::Propia, QStringLiteral("ALM_NombreControlInventarios"), 1),
        Par(ParametroCatalogo::Propia, QStringLiteral("ALM_NombreAlmacenista"), 2),
        Par(ParametroCatalogo::Propia, QStringLiteral("ALM_Ubicacion"), 0),
        Par(ParametroCatalogo::Indicador, QStringLiteral("ALM_Activo")),
        Par(ParametroCatalogo::Empresa, QStringLiteral("EMP_Clave")),
        Par(ParametroCatalogo::Orden, QStringLiteral("orden")),
        Par(ParametroCatalogo::Propia, QStringLiteral("ALM_CuentaContab"), 3),
    };
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el almacén con clave ");
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el Almacen ");
    m.tituloSinDatos = QString();
    // The notice is held as separate lines, here one sentence cut in three. Another member may
    // give a single element instead, as the origins and destinations do.
    m.mensajeReferencia = {QStringLiteral("El Almacen  NO PUEDE  ser"), QStringLiteral("modificado o eliminado  ya  que "),
                           QStringLiteral(" alguno de los PRODUCTOS hacen referencia a él.")};
    m.preguntaSalirVacio = QStringLiteral("No se registraron ALMACENES, desea SALIR del programa ?");
    m.avisoDescripcionVacia = QStringLiteral("Debe teclear nombre, verifique...");
    m.ayudaIndicadorFoco = QStringLiteral("Indique si el almacén se encuentra activo.");
    m.ayudaIndicador = QStringLiteral("Indique si el almacen se encuentra activo.");
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Almacenes");
    m.anchoClaveBusqueda = 4;
    m.ayudaOrdenDescripcion = QStringLiteral("Click para ordenar por nombre");
    m.formaImpresion = QStringLiteral("frmCatAlmacen");
    return m;
}

// Destinations with an alternate budget item have a key, a name and one own column. Two further
// parameters of the procedure are not shown in the grid: they are passed as the constants " " for
// INV_DestinoCuentaMayor and "A" for INV_DestinoTipo, the same for any row.
MiembroCatalogo MiembroPartidasAlternas()
{
    MiembroCatalogo m;
    m.forma = QStringLiteral("frmPartidasAlternas");
    m.titulo = QStringLiteral("Mantenimiento a Partidas Alternas en Destinos");
    m.tituloPiel = QStringLiteral("Mantenimiento a Destinos con partidas alternas");
    m.tabla = QStringLiteral("INV_DestinosPartidas");
    m.columnaClave = QStringLiteral("INV_DestinoClave");
    m.columnaDescripcion = QStringLiteral("INV_DestinoNombre");
    m.procedimiento = QStringLiteral("INV_SP_DestinosPartidasAlternas");
    // Goes together with two omissions: no columnaIndicador is named and the parameter list has no
    // Indicador entry. Turning the flag on would need all three. In the same way conClaveOculta is
    // false and no ClaveOld parameter is listed.
    m.conIndicador = false;
    m.conClaveOculta = false;
    Comunes(m, 9999, 9999, QStringLiteral("Nombre"), 6000);
    m.consultaConteo = Conteo(QStringLiteral("INV_DestinoClave"), m.tabla);
    m.leyendaDescripcion = QStringLiteral("Nombre");
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por NOMBRE.");

    ColumnaPropia partida = Texto(QStringLiteral("INV_DestinoPartidaAlterna"), QStringLiteral("btnParidad"),
                                  QStringLiteral("Partida Alterna"), 2700, 50);
    partida.tooltip = QStringLiteral("Partida presupuestal alterna del destino, <F3> para buscar la cuenta.");
    // A destination without its alternate item is not a complete row in this catalogue, so the
    // optional default of Texto is switched off.
    partida.requerida = true;
    partida.ayudaFoco = QStringLiteral("Partida Alterna: hasta 50 caracteres, <F3> para buscar la cuenta.");
    partida.ayudaCambio = QStringLiteral("Partida Alterna: hasta 50 caracteres.");
    partida.ayudaCambioConValor = QStringLiteral("Partida Alterna: hasta 50 caracteres") + kF2Almacen;
    m.propias.push_back(partida);

    // No old key, flag or order: a row is saved under the key it shows.
    m.parametros = {
        Par(ParametroCatalogo::Accion, QStringLiteral("Accion")),
        Par(ParametroCatalogo::Clave, QStringLiteral("INV_DestinoClave")),
        Par(ParametroCatalogo::Descripcion, QStringLiteral("INV_DestinoNombre")),
        Par(ParametroCatalogo::Constante, QStringLiteral("INV_DestinoCuentaMayor"), 0, QStringLiteral(" ")),
        Par(ParametroCatalogo::Propia, QStringLiteral("INV_DestinoPartidaAlterna"), 0),
        Par(ParametroCatalogo::Constante, QStringLiteral("INV_DestinoTipo"), 0, QStringLiteral("A")),
        Par(ParametroCatalogo::Empresa, QStringLiteral("EMP_Clave")),
    };
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el Origen/Destino con clave ");
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el registro ");
    m.tituloSinDatos = QString();
    m.mensajeReferencia = {QStringLiteral("El Registro  NO PUEDE  ser"), QStringLiteral("modificado o eliminado  ya  que "),
                           QStringLiteral(" alguno de los PRODUCTOS hacen referencia a él.")};
    m.preguntaSalirVacio = QStringLiteral("No se registraron Destinos, desea SALIR del programa ?");
    m.avisoDescripcionVacia = QStringLiteral("Debe teclear nombre, verifique...");
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Destinos con Partidas alternas ");
    m.anchoClaveBusqueda = 4;
    m.ayudaOrdenDescripcion = QStringLiteral("Click para ordenar por nombre");
    return m;
}

// Entry and exit types live in the same table and are told apart by TES_Tipo, so one builder
// describes both. `entradas` chooses the word used in the messages, the filter of the search
// dialog and whether the two cost boxes can be changed. No procedure name is set, which is why
// this member is absent from MiembrosAlmacen.
MiembroCatalogo MiembroTipoEntradaSalida(bool entradas)
{
    const QString tipo = entradas ? QStringLiteral("ENTRADA") : QStringLiteral("SALIDA");
    MiembroCatalogo m;
    m.forma = QStringLiteral("frmTipoEntradaSalida");
    m.titulo = QStringLiteral("Mantenimiento a Tipos de ENTRADA/SALIDA");
    m.tituloPiel = QStringLiteral("Mantenimiento a Tipos de otras ENTRADAS/SALIDAS");
    m.contextoAyuda = 1028;
    m.tabla = QStringLiteral("INV_TipoEntradaSalida");
    m.columnaClave = QStringLiteral("TES_Clave");
    m.columnaDescripcion = QStringLiteral("TES_Descripcion");
    m.columnaIndicador = QStringLiteral("TES_Activo");
    // The Fijo parameter at the end of the list refers to this column by index 0. The kind is not
    // typed in the grid; its value comes from outside the description, as it does for the
    // placeholder of the count query.
    m.columnasFijas = {QStringLiteral("TES_Tipo")};
    Comunes(m, 999, 999, QStringLiteral("Descripción"), 3990);
    // Comunes has just set four digits and 50 characters. These lines bring them down to 3 and 20
    // and rewrite the description help texts, which would otherwise go on promising 50. The key
    // texts need no change, as they were built from the 999 passed in.
    m.caracteresClave = 3;
    m.caracteresDescripcion = 20;
    m.maxDescripcionParametro = 20;
    m.ayudaDescripcionFoco = QStringLiteral("Descripción: de 1 a 20 caracteres");
    m.ayudaDescripcion = QStringLiteral("Descripción: de 1 a 20 caracteres.");
    m.ayudaDescripcionF2 = QStringLiteral("Descripción: de 1 a 20 caracteres") + kF2Almacen;
    // Written out instead of using Conteo because it needs a second condition. The caller must
    // bind one value, the kind, to the placeholder; counting both kinds together would mix the
    // highest key of the entries with that of the exits.
    m.consultaConteo = QStringLiteral("SELECT COUNT(TES_CLAVE) AS REGISTROS, MAX(TES_CLAVE) as ULTCLAVE FROM "
                                      "INV_TipoEntradaSalida WHERE TES_CLAVE <> 0 AND TES_Tipo = ?");
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por NOMBRE.");
    m.leyendaIndicador = QStringLiteral("Activo");
    m.tooltipIndicador = QStringLiteral("Indica si el registro se encuentra activo en el sistema.");

    ColumnaPropia captura;
    captura.clase = ClasePropia::Casilla;
    captura.columna = QStringLiteral("TES_CapturaCosto");
    captura.boton = QStringLiteral("btnParidad");
    captura.leyenda = QStringLiteral("C.C.");
    captura.tooltip = QStringLiteral("Capturar costo");
    captura.anchoTwips = 570;
    captura.maxCaracteres = 0;
    captura.requerida = false;
    // Exit types neither type a cost nor change the average cost.
    captura.protegida = !entradas;
    // Copied once class, width, length and protection are set, so the second box behaves like the
    // first. Column, button, caption and tooltip must then be replaced one by one, or both boxes
    // would write to TES_CapturaCosto.
    ColumnaPropia actualiza = captura;
    actualiza.columna = QStringLiteral("TES_ActualizaCosto");
    actualiza.boton = QStringLiteral("Command1");
    actualiza.leyenda = QStringLiteral("A.C.");
    actualiza.tooltip = QStringLiteral("Afectar el costo promedio");
    // `tipo` completes the sentence: for entries the help ends in "para este tipo de ENTRADA", for
    // exits in "SALIDA". The focus texts below are derived from these, so they have to be assigned
    // first.
    captura.ayudaCambio = captura.ayudaCambioConValor =
        QStringLiteral("Indique si se capturará el costo para este tipo de ") + tipo;
    actualiza.ayudaCambio = actualiza.ayudaCambioConValor =
        QStringLiteral("Indique si se actualizará el costo para este tipo de ") + tipo;
    // On a protected column the help line is cleared.
    if (entradas) {
        captura.ayudaFoco = captura.ayudaCambio + QLatin1Char(' ');
        actualiza.ayudaFoco = actualiza.ayudaCambio + QLatin1Char(' ');
    }
    // The list takes copies, so it is filled after the help texts are final. The cost capture box
    // gets index 0 and the average cost box index 1, as the parameters expect.
    m.propias = {captura, actualiza};

    // Rows are written with their kind and document format 1.
    m.parametros = {
        Par(ParametroCatalogo::Accion, QStringLiteral("Accion")),
        Par(ParametroCatalogo::Clave, QStringLiteral("TES_Clave")),
        Par(ParametroCatalogo::ClaveOld, QStringLiteral("TES_ClaveOLD")),
        Par(ParametroCatalogo::Descripcion, QStringLiteral("TES_Descripcion")),
        Par(ParametroCatalogo::Propia, QStringLiteral("TES_CapturaCosto"), 0),
        Par(ParametroCatalogo::Propia, QStringLiteral("TES_ActualizaCosto"), 1),
        Par(ParametroCatalogo::Indicador, QStringLiteral("TES_Activo")),
        Par(ParametroCatalogo::Constante, QStringLiteral("FOR_Clave"), 0, 1),
        Par(ParametroCatalogo::Orden, QStringLiteral("orden")),
        Par(ParametroCatalogo::Fijo, QStringLiteral("TES_Tipo"), 0),
    };
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO el  tipo de %1 con clave ").arg(tipo);
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR el Tipo de %1 ").arg(tipo);
    m.tituloSinDatos = QString();
    m.mensajeReferencia = {QStringLiteral("El Tipo de %1 NO PUEDE  ser").arg(tipo),
                           QStringLiteral("modificado o eliminado  ya  que "),
                           QStringLiteral(" algun documento de %1 hace referencia a él.").arg(tipo)};
    // The S after the marker makes the plural: "%1S" turns into "ENTRADAS" or "SALIDAS". The
    // marker ends at the digit, so the letter is kept as text.
    m.preguntaSalirVacio = QStringLiteral("No se registraron Tipos de %1S, desea SALIR del programa ?").arg(tipo);
    m.tituloSalirVacio = QStringLiteral("ADVERTENCIA");
    m.avisoDescripcionVacia = QStringLiteral("Debe teclear Descripción, verifique...");
    m.ayudaIndicadorFoco = m.ayudaIndicador = QStringLiteral("Indique si el registro se encuentra activo.");
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Tipos de %1S").arg(tipo);
    // The search dialog gets the kind as a finished condition, while the count query takes it as a
    // bound value. Both must select the same kind, or the dialog would offer keys that the grid
    // does not show.
    m.filtroBusqueda = entradas ? QStringLiteral("TES_Tipo = 'E'") : QStringLiteral("TES_Tipo = 'S'");
    m.anchoClaveBusqueda = 3;
    m.correccionFlechaIzquierda = false;
    m.formaImpresion = QStringLiteral("frmCatTipoEntradaSalida");
    return m;
}

// Asset locations have no flag column, so neither columnaIndicador nor an Indicador parameter is
// given. As with the entry and exit types, no procedure is named. The old key is still passed, so
// a row whose key was changed can be found under its former one.
MiembroCatalogo MiembroUbicaciones()
{
    MiembroCatalogo m;
    m.forma = QStringLiteral("frmUbicaciones");
    m.titulo = QStringLiteral("Mantenimiento a Tipos de UBICACIONES");
    m.contextoAyuda = 1028;
    m.tabla = QStringLiteral("INV_Ubicaciones");
    m.columnaClave = QStringLiteral("UBI_Clave");
    m.columnaDescripcion = QStringLiteral("UBI_Descripcion");
    m.conIndicador = false;
    // Keys run up to 999999, which is why the four characters and 690 twips that Comunes sets are
    // widened to six characters and 780 twips right after it.
    Comunes(m, 999999, 999999, QStringLiteral("Descripción"), 3000);
    m.caracteresClave = 6;
    m.anchoClaveTwips = 780;
    m.ayudaDescripcionFoco = QStringLiteral("Descripción: de 3 a 40 caracteres");
    m.ayudaDescripcion = m.ayudaDescripcionF2 = QStringLiteral("Descripción: de 1 a 40 caracteres.");
    m.consultaConteo = Conteo(QStringLiteral("UBI_Clave"), m.tabla);
    m.tooltipDescripcion = QStringLiteral("Haga CLICK para ordenar por Descripción.");

    ColumnaPropia responsable = Texto(QStringLiteral("UBI_Responsable"), QStringLiteral("btnParidad"),
                                      QStringLiteral("Responsable"), 3990, 60);
    responsable.tooltip = QStringLiteral("Haga CLICK para ordenar por Responsable.");
    responsable.requerida = true;
    // Lets the grid be ordered by this own column too, which is what its tooltip announces; the
    // other own columns of the stock catalogues do not set this.
    responsable.ordena = true;
    responsable.mensajeVacia = QStringLiteral("Debe capturar un Responsable para esta ubicación, verifique...");
    responsable.ayudaFoco = QStringLiteral("Responsable: de 3 a 40 caracteres");
    responsable.ayudaCambio = responsable.ayudaCambioConValor = QStringLiteral("Responsable: Capturar el Nombre de la Persona");
    m.propias.push_back(responsable);

    m.parametros = {
        Par(ParametroCatalogo::Accion, QStringLiteral("Accion")),
        Par(ParametroCatalogo::Clave, QStringLiteral("UBI_Clave")),
        Par(ParametroCatalogo::ClaveOld, QStringLiteral("UBI_ClaveOLD")),
        Par(ParametroCatalogo::Descripcion, QStringLiteral("UBI_Descripcion")),
        Par(ParametroCatalogo::Propia, QStringLiteral("UBI_Responsable"), 0),
        Par(ParametroCatalogo::Orden, QStringLiteral("orden")),
    };
    m.prefijoDuplicado = QStringLiteral("YA CAPTURO esa clave ");
    m.prefijoBorrar = QStringLiteral("¿Desea ELIMINAR la Ubicación ");
    m.tituloSinDatos = QString();
    m.mensajeReferencia = {QStringLiteral("LA Ubicación NO PUEDE  ser"), QStringLiteral("modificado o eliminado  ya  que "),
                           QStringLiteral(" algun documento hace referencia a ella.")};
    m.preguntaSalirVacio = QStringLiteral("No se registraron Ubicaciones, desea SALIR del programa ?");
    m.tituloSalirVacio = QStringLiteral("ADVERTENCIA");
    m.avisoDescripcionVacia = QStringLiteral("Debe teclear Descripción, verifique...");
    // Replaces the general question that Comunes put here with one that names this window, so it
    // must come after that call.
    m.preguntaSalirEsc = QStringLiteral("Desea SALIR del la captura de Ubicaciones?");
    m.encabezadoBusqueda = QStringLiteral("Catálogo de Ubicaciones");
    m.anchoClaveBusqueda = 6;
    m.correccionFlechaIzquierda = false;
    return m;
}

// The list is built on the first call and kept until the program ends, so references and pointers
// to its elements stay valid. The builders use the strings at the top of the file; a call from
// another file's static initialiser might run before those exist.
const std::vector<MiembroCatalogo>& MiembrosAlmacen()
{
    static const std::vector<MiembroCatalogo> miembros = {MiembroTipoOrigenDestino(), MiembroAlmacen(),
                                                          MiembroPartidasAlternas()};
    return miembros;
}

// Asks for the accounting connection first, so that the look-up below is not attempted without
// one. A false answer leaves the account unconfirmed, the same result as a refusal by the user.
bool ConfirmaCuentaAlmacen(const ContextoSesion& ctx, const QString& cuenta)
{
    // Without accounting database the account cannot be checked: the row waits for it.
    if (!ConexionContableParaVentana()) return false;
    return ConfirmaCuentaAlmacen(ctx.contable, cuenta);
}

// Returns true in one case: the account exists and the user answers Yes to its name. A failed
// query, an unknown account or any other answer gives false.
bool ConfirmaCuentaAlmacen(const sql::ConexionRef& contable, const QString& cuenta)
{
    // Outer blanks are dropped before comparing, so " 1101 " is looked up as "1101". The text goes
    // in as a bound value, and "%" or quotes in it have no special meaning.
    const QString texto = cuenta.trimmed();
    const RecordsetRef rs = contable::Consulta(contable, QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ?"), {texto});
    // A null record set means that the query itself failed, which is different from an unknown
    // account. Leaving here avoids telling the user that the account is not registered when nobody
    // could find out.
    if (!rs) return false;
    const bool existe = !rs->EOF_();
    // The name is read while the record set is open, and just when there is a row; a NULL name
    // passes through NuloATexto. Both results are kept in locals so that the record set can be
    // closed before a dialog waits for the user.
    const QString nombre = existe ? NuloATexto(rs->Campo(QStringLiteral("CNOM"))) : QString();
    CierraRecordset(rs);
    if (!existe) {
        Mensaje(QStringLiteral("La cuenta no esta registrada"), Icono::Informacion);
        return false;
    }
    // Comparing with Si means that anything else, including a dialog closed without an answer,
    // counts as a refusal.
    return Pregunta(QStringLiteral("El nombre de la cuenta seleccionada es ") + nombre + QStringLiteral("\n ¿Está correcto?"),
                    QString(), Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
}

// Sets up the search over the same table and columns that ConfirmaCuentaAlmacen reads, CUENTAS
// with CCTAS as key and CNOM as name, so an account picked here can be found again by that check.
// The cell is written just when something was chosen; otherwise it keeps its content.
bool BuscaCuentaEnCelda(const sql::ConexionRef& contable, RejillaDatos& rejilla, VistaCatalogo& vista, int anchoClave)
{
    ui::BusquedaCatalogo b;
    b.FldTipoDB = false;
    b.FldEnca = QStringLiteral("Catálogo de CUENTAS");
    b.DabaseName = QStringLiteral("CUENTAS");
    b.FldName = QStringLiteral("CNOM");
    b.FldCve = QStringLiteral("CCTAS");
    b.BDConta = 1;
    // Looks at the first character of the company setting alone: "1" gives 1, any other first
    // character gives 0. An empty setting also gives 0, because left(1) of an empty text is empty.
    b.TipoBD = Parametros().EMP_DBaseContableCta.left(1) == QStringLiteral("1") ? 1 : 0;
    b.FldVal = 0;
    b.FldCveMaxLen = anchoClave;
    b.FldSCveMaxLen = 0;
    b.FldFind = 1;
    b.TipoFldCve = 1;
    b.contable = contable;
    // The connection is tested first and the dialog opens when it is available. Without it
    // `codigo` stays empty and takes the same way out as a search closed without a choice.
    const QString codigo = ConexionContableParaVentana() ? vista.Localiza(b).trimmed() : QString();
    // Both an empty text and "0" count as no choice, so an account whose key is "0" cannot be
    // brought into the cell this way.
    if (codigo.isEmpty() || codigo == QStringLiteral("0")) return false;
    rejilla.EscribeEnCelda(codigo);
    return true;
}

}  // namespace provexa::catalogos
