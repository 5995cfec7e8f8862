/*
 * Prints catalogues as text reports on the shared gImpresora. Most are described by a table of
 * ImpresionCatalogo entries that ImprimeCatalogo can print without knowing which one it has;
 * entry/exit types, locations and alternate items have functions of their own. Each print function
 * follows the same path: build the query, leave on a database error, deal with an empty result,
 * then Comienza, the rows, and Termina. Comienza must come before any line and Termina after the
 * last, because they open and close the document.
 */
#include "catalogs/impresion_almacen.h"

#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::catalogos {
namespace {

const QString kCancelada = QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **");
const QString kAvisoMinusculas = QStringLiteral("Aviso: no se encontraron registros por mostrar");

// The report layouts: heading and template of each.
struct Formato {
    // The template needs one field for each value printed on a line, in the same order, and its
    // fields stand under the words of the heading.
    QString encabezado, plantilla;
    // Length of the dashed rule under the heading; 69 for kA is exactly the length of its heading
    // text.
    int guiones;
};
// Four fields: key, description, a number with decimals and the indicator text.
const Formato kA = {QStringLiteral("Clave       D e s c r i p c i ó n        T.Cambio        Moneda Base "),
                    QStringLiteral("####        \\                     \\     #,###.#0            \\   \\    "), 69};
const Formato kB = {QStringLiteral("Clave       D e s c r i p c i ó n       Porcentaje            Vigente "),
                    QStringLiteral("####        \\                     \\       #0.00%                \\   \\ "), 70};
// Three fields, for the catalogues that print just a description between the key and the
// indicator.
const Formato kC = {QStringLiteral("Clave       D e s c r i p c i ó n        Vigente"),
                    QStringLiteral("####        \\                     \\       \\   \\ "), 48};
const Formato kD = {QStringLiteral("Clave       N  o  m  b  r  e                             U  b  i  c  a  c  i  ó  n  "
                                   "                    Activo    "),
                    QStringLiteral("####        \\                                          \\ \\                        "
                                   "                  \\    \\   \\    "),
                    114};
// Five fields, used by ImprimeTiposEntradaSalida: key, description and three yes/no flags.
const Formato kE = {QStringLiteral("Clave   Descripción           Captura Costo  Actualiza Costo  Activo  "),
                    QStringLiteral("####    \\                   \\     \\   \\            \\   \\        \\  \\  "), 70};

// Fills an entry from the naming pattern of the tables: prefix TIM gives TIM_Clave as the key
// column and TIM_Activo as the indicator. The first name in `linea` is also the column of the
// alphabetical order, ALM_Nombre for the warehouses, so the list must not be empty.
ImpresionCatalogo Simple(const QString& forma, const QString& titulo, int contexto, const QString& campo,
                         const QString& etiqueta, const QString& tabla, const QString& prefijo,
                         const QString& tituloReporte, const Formato& f, int sangria, const QStringList& linea,
                         const QString& no, bool reloj, ImpresionCatalogo::SinFilas sinFilas, const QString& aviso)
{
    ImpresionCatalogo c;
    c.forma = forma;
    c.titulo = titulo;
    c.contextoAyuda = contexto;
    c.campoLista = campo;
    c.etiquetaLista = etiqueta;
    c.tabla = tabla;
    c.columnaClave = prefijo + QStringLiteral("_Clave");
    c.columnaAlfabetica = linea.first();
    c.columnasLinea = linea;
    c.columnaIndicador = prefijo + QStringLiteral("_Activo");
    c.tituloReporte = tituloReporte;
    c.encabezado = f.encabezado;
    c.plantilla = f.plantilla;
    c.guiones = f.guiones;
    c.sangria = sangria;
    c.textoNo = no;
    c.textoSi = QStringLiteral("SI");
    c.reloj = reloj;
    c.sinFilas = sinFilas;
    c.aviso = aviso;
    return c;
}

// Builds the table of catalogues. A setting that Simple does not take is written through v.back(),
// so it has to come right after the push_back of its own entry and before the next one.
std::vector<ImpresionCatalogo> Arma()
{
    using S = ImpresionCatalogo::SinFilas;
    const QString no = QStringLiteral("NO"), No = QStringLiteral("No");
    std::vector<ImpresionCatalogo> v;
    v.push_back(Simple(QStringLiteral("frmCatTipoMoneda"), QStringLiteral("Catálogo de TIPOS DE MONEDAS"), 1006,
                       QStringLiteral("RtxtTIM"), QStringLiteral("Tipos de Moneda:"), QStringLiteral("GEN_TipoMoneda"),
                       QStringLiteral("TIM"), QStringLiteral("CATALOGO DE TIPOS DE MONEDAS al "), kA, 30,
                       {QStringLiteral("TIM_Descripcion"), QStringLiteral("TIM_Paridad")}, No, true, S::Aviso,
                       QStringLiteral("Aviso: No se encotraron registros por mostrar")));
    v.push_back(Simple(QStringLiteral("frmCatTipoImpuesto"), QStringLiteral("Catálogo de TIPOS de IMPUESTOS"), 1007,
                       QStringLiteral("RtxtTII"), QStringLiteral("Tipos de Impuestos:"),
                       QStringLiteral("GEN_TipoImpuesto"), QStringLiteral("TII"),
                       QStringLiteral("CATALOGO DE TIPOS DE IMPUESTOS al "), kB, 30,
                       {QStringLiteral("TII_Descripcion"), QStringLiteral("TII_Porcentaje")}, no, true, S::Aviso,
                       QStringLiteral("Aviso: No se encontraron registros por mostrar")));
    // With S::Imprime an empty catalogue is still printed, with headings and a total of 0, so this
    // entry needs no warning text.
    v.push_back(Simple(QStringLiteral("frmCatTipoProducto"), QStringLiteral("Catálogo de GENEROS DE PRODUCTOS"), 1013,
                       QStringLiteral("RtxtTIP"), QStringLiteral("Género:"), QStringLiteral("GEN_TipoProducto"),
                       QStringLiteral("TIP"), QStringLiteral("CATALOGO DE GENEROS DE PRODUCTOS al "), kC, 43,
                       {QStringLiteral("TIP_Descripcion")}, no, false, S::Imprime, QString()));
    v.push_back(Simple(QStringLiteral("frmCatUnidadINV"), QStringLiteral("Catálogo de UNIDADES de MEDIDA"), 1014,
                       QStringLiteral("RtxtUNI"), QStringLiteral("Unidad:"), QStringLiteral("GEN_Unidad"),
                       QStringLiteral("UNI"), QStringLiteral("CATALOGO DE UNIDADES DE MEDIDA DE INVENTARIO al "), kC, 43,
                       {QStringLiteral("UNI_Descripcion")}, no, false, S::Imprime, QString()));
    v.back().tituloPiel = QStringLiteral("Catálogo de UNIDADES DE MEDIDA DE INV.");
    v.push_back(Simple(QStringLiteral("FrmCatAgrupProducto"), QStringLiteral("Catálogo de AGRUPADORES DE PRODUCTOS"),
                       1012, QStringLiteral("RtxtTIP"), QStringLiteral("Agrupador:"),
                       QStringLiteral("GEN_AgrupadorProducto"), QStringLiteral("AGP"),
                       QStringLiteral("CATALOGO DE AGRUPADORES DE PRODUCTOS al "), kC, 43,
                       {QStringLiteral("AGP_Descripcion")}, no, true, S::Aviso, kAvisoMinusculas));
    // With S::Nada an empty catalogue ends with neither a report nor a message, which is why the
    // warning text is empty.
    v.push_back(Simple(QStringLiteral("frmCatTipoOrigenDestino"), QStringLiteral("Catálogo de Tipos de ORIGENES/DESTINOS"),
                       1029, QStringLiteral("RTxtTOD"), QStringLiteral("Origenes/Destinos:"),
                       QStringLiteral("INV_TipoOrigenDestino"), QStringLiteral("TOD"),
                       QStringLiteral("CATALOGO DE ORIGENES/DESTINOS al "), kD, 10,
                       {QStringLiteral("TOD_Descripcion"), QStringLiteral("TOD_Ubicacion")}, No, true, S::Nada,
                       QString()));
    v.back().tituloPiel = QStringLiteral("Catálogo de ORIGENES/DESTINOS");
    v.back().botonBusqueda = QStringLiteral("btnBuscaTOD");
    v.back().encabezadoBusqueda = QStringLiteral("Catálogo de Tipos de ORIGENES/DESTINOS");
    v.push_back(Simple(QStringLiteral("frmCatAlmacen"), QStringLiteral("Catálogo de ALMACENES"), 1027,
                       QStringLiteral("RTxtALM"), QStringLiteral("Almacenes:"), QStringLiteral("INV_Almacen"),
                       QStringLiteral("ALM"), QStringLiteral("CATALOGO DE ALMACENES al "), kD, 10,
                       {QStringLiteral("ALM_Nombre"), QStringLiteral("ALM_Ubicacion")}, No, true, S::Aviso,
                       kAvisoMinusculas));
    v.back().botonBusqueda = QStringLiteral("btnBuscaALM");
    v.back().encabezadoBusqueda = QStringLiteral("Catálogo de ALMACENES");
    return v;
}

// Today's date, which Comienza puts after the title; that is why the report titles end in "al "
// with a space.
QString Hoy() { return FechaDiaMesAnio(QDate::currentDate()); }

// Opens the document and sets the title and the two heading lines. The heading and the dashes get
// the same indent that callers put before their template; with a different one the columns would
// no longer stand under their names.
void Comienza(const QString& titulo, int sangria, const QString& encabezado, int guiones)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo + Hoy());
    gImpresora.AgregaEncabezado(Blancos(sangria) + encabezado);
    gImpresora.AgregaEncabezado(Blancos(sangria) + QString(guiones, QLatin1Char('-')));
}

// Prints the total, ends the page and closes the document. The state becomes Impreso whatever
// TerminaDocumento returns; its result is kept apart in r.entregado, so a caller that cares about
// delivery must look at both.
void Termina(ResultadoImpresion& r, int sangria, int total)
{
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(Blancos(sangria) + QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(total));
    gImpresora.SaltoPagina();
    r.entregado = gImpresora.TerminaDocumento();
    r.estado = EstadoImpresion::Impreso;
}

// A typed list as a condition on its own; the list as read.
QString Lista(CondicionSQL& c, const QString& columna, const QString& lista)
{
    return CondicionLista(c, columna, lista, false);
}

// Mind the argument order: the text for false comes before the text for true. Both are QString, so
// swapping them would compile and turn every flag around.
QString Indicador(const RecordsetRef& rs, const QString& columna, const QString& no, const QString& si)
{
    return NuloABooleano(rs->Campo(columna)) ? si : no;
}

}  // namespace

const std::vector<ImpresionCatalogo>& ImpresionesCatalogo()
{
    // Built at the first call and constant from then on, so references to its entries, and the
    // pointers that ImpresionPorForma returns, stay valid while the program runs.
    static const std::vector<ImpresionCatalogo> v = Arma();
    return v;
}

// Finds the entry by window name without regard to case, so "frmcatalmacen" finds frmCatAlmacen.
// An unknown name gives a null pointer, which the caller has to test.
const ImpresionCatalogo* ImpresionPorForma(const QString& forma)
{
    for (const ImpresionCatalogo& c : ImpresionesCatalogo())
        if (c.forma.compare(forma, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Prints one catalogue, limited to the typed list of keys. The result tells the endings apart:
// ErrorBD when the query gives no recordset, Impreso after printing, and the initial state of
// ResultadoImpresion when there were no rows and nothing was printed.
ResultadoImpresion ImprimeCatalogo(const sql::ConexionRef& con, const ImpresionCatalogo& c, const QString& lista, bool alfabetico)
{
    ResultadoImpresion r;
    // The row with key 0 is left out of the report. Lista then adds the typed keys to this same
    // condition and returns the list as it was read, for the caller.
    CondicionSQL where(c.columnaClave + QStringLiteral(" <> 0"));
    r.listas << Lista(where, c.columnaClave, lista);
    // For the warehouses the alphabetical order becomes ORDER BY ALM_Nombre COLLATE ESPANOL NULLS
    // FIRST, ALM_Clave. The key at the end gives rows with equal names a fixed order.
    const QString orden = alfabetico ? QStringLiteral(" ORDER BY %1 COLLATE ESPANOL NULLS FIRST, %2").arg(c.columnaAlfabetica, c.columnaClave)
                                     : QStringLiteral(" ORDER BY ") + c.columnaClave;
    // Only names from the entry are joined into the statement here; the values of the condition
    // travel separately in where.valores.
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT * FROM ") + c.tabla + TextoWhere(where) + orden, where.valores);
    if (!rs) {
        r.estado = EstadoImpresion::ErrorBD;
        return r;
    }
    // An entry with Imprime skips this block and prints an empty report. For the other two the
    // recordset is closed before leaving, and only Aviso shows a message.
    if (rs->EOF_() && c.sinFilas != ImpresionCatalogo::SinFilas::Imprime) {
        RestauraPuntero();
        // tituloPiel, when it is set, takes the place of titulo as the caption of the message.
        if (c.sinFilas == ImpresionCatalogo::SinFilas::Aviso)
            Mensaje(c.aviso, Icono::Informacion, c.tituloPiel.isEmpty() ? c.titulo : c.tituloPiel);
        CierraRecordset(rs);
        return r;
    }

    Comienza(c.tituloReporte, c.sangria, c.encabezado, c.guiones);
    const QString plantilla = Blancos(c.sangria) + c.plantilla;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The values follow the template's fields: key, then the entry's columns, then the
        // indicator. Currency types give key, TIM_Descripcion, TIM_Paridad and SI or No, four
        // values for the four fields of kA.
        QVariantList valores = {NuloALargo(rs->Campo(c.columnaClave))};
        for (const QString& columna : c.columnasLinea) {
            const QVariant v = rs->Campo(columna);
            // Text and nulls go through NuloATexto, while other values keep their type, so that a
            // number reaches a numeric field of the template as a number.
            valores << (v.typeId() == QMetaType::QString || v.isNull() ? QVariant(NuloATexto(v)) : v);
        }
        valores << Indicador(rs, c.columnaIndicador, c.textoNo, c.textoSi);
        gImpresora.ImprimeFormato(plantilla, valores);
        ++r.registros;
    }
    CierraRecordset(rs);
    Termina(r, c.sangria, r.registros);
    return r;
}

// Prints entries and exits as two groups of one report. With both lists empty both kinds are
// printed in full; with only one filled, only that kind is printed.
ResultadoImpresion ImprimeTiposEntradaSalida(const sql::ConexionRef& con, const QString& entradas, const QString& salidas, bool alfabetico,
                                             const QString& tituloAviso)
{
    ResultadoImpresion r;
    constexpr int kSangria = 33;
    // Each typed list limits its own kind; a kind whose field is empty is then not printed.
    CondicionSQL tipos;
    const QString listas[2] = {entradas, salidas};
    const QString letras[2] = {QStringLiteral("E"), QStringLiteral("S")};
    for (int i = 0; i < 2; ++i) {
        if (listas[i].trimmed().isEmpty()) {
            // The empty text holds the place, so r.listas has the entries' list first and the
            // exits' list second in every case.
            r.listas << QString();
            continue;
        }
        CondicionSQL clave;
        r.listas << Lista(clave, QStringLiteral("TES_Clave"), listas[i]);
        // If the typed text yields no condition on the key, this one stands alone and the whole
        // kind is printed.
        CondicionSQL una(QStringLiteral("TES_Tipo = ?"), {letras[i]});
        // The question marks are matched by position: the keys come first in the text and first in
        // the values, and the letter of the kind comes last in both.
        if (!clave.Vacia()) una = CondicionSQL(QStringLiteral("(") + clave.texto + QStringLiteral(") AND TES_Tipo = ?"),
                                               clave.valores + QVariantList{letras[i]});
        if (tipos.Vacia()) {
            tipos = CondicionSQL(QStringLiteral("(") + una.texto + QStringLiteral(")"), una.valores);
        } else {
            // With both lists filled the text becomes (keys AND kind) OR (keys AND kind), and the
            // values are added in that same order.
            tipos.texto += QStringLiteral(" OR (") + una.texto + QStringLiteral(")");
            tipos.valores += una.valores;
        }
    }
    CondicionSQL where(QStringLiteral("TES_Clave <> 0"));
    // The outer parentheses are needed because AND binds tighter than OR; without them the test
    // for key 0 would apply to the last kind only.
    if (!tipos.Vacia()) where = CondicionSQL(QStringLiteral("(") + tipos.texto + QStringLiteral(") AND TES_Clave <> 0"), tipos.valores);
    // Both orders start with TES_Tipo. The grouping below depends on it: rows of mixed kinds would
    // start a new group at each change.
    const QString orden = alfabetico ? QStringLiteral(" ORDER BY TES_Tipo, TES_Descripcion COLLATE ESPANOL NULLS FIRST, TES_Clave")
                                     : QStringLiteral(" ORDER BY TES_Tipo, TES_Clave");
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT * FROM INV_TipoEntradaSalida") + TextoWhere(where) + orden,
                                      where.valores);
    if (!rs) {
        r.estado = EstadoImpresion::ErrorBD;
        return r;
    }
    if (rs->EOF_()) {
        RestauraPuntero();
        Mensaje(kAvisoMinusculas, Icono::Informacion, tituloAviso);
        CierraRecordset(rs);
        return r;
    }

    Comienza(QStringLiteral("CATALOGO DE TIPOS DE OTRAS ENTRADAS/SALIDAS al "), kSangria, kE.encabezado, kE.guiones);
    const QString plantilla = Blancos(kSangria) + kE.plantilla;
    const QString no = QStringLiteral("No"), si = QStringLiteral("SI");
    // Both loops move the same recordset: this one starts a group at the current row and the inner
    // one advances to the first row of another kind. The inner test holds for the row just read,
    // so each pass moves on by at least one row.
    while (!rs->EOF_()) {
        const QString tipo = NuloATexto(rs->Campo(QStringLiteral("TES_Tipo"))).trimmed();
        // Any kind other than "E" is headed and totalled as an exit.
        const bool entrada = tipo == QStringLiteral("E");
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ModoImpresion(11);
        gImpresora.ModoImpresion(1);
        gImpresora.ImprimeLinea(Blancos(28) + (entrada ? QStringLiteral("Entradas") : QStringLiteral("Salidas")));
        gImpresora.ImprimeLinea(QString());
        gImpresora.ModoImpresion(12);
        gImpresora.ModoImpresion(2);
        int grupo = 0;
        for (; !rs->EOF_() && NuloATexto(rs->Campo(QStringLiteral("TES_Tipo"))).trimmed() == tipo; rs->MoveNext()) {
            gImpresora.ImprimeFormato(plantilla, NuloALargo(rs->Campo(QStringLiteral("TES_Clave"))),
                                      NuloATexto(rs->Campo(QStringLiteral("TES_Descripcion"))),
                                      Indicador(rs, QStringLiteral("TES_CapturaCosto"), no, si),
                                      Indicador(rs, QStringLiteral("TES_ActualizaCosto"), no, si),
                                      Indicador(rs, QStringLiteral("TES_Activo"), no, si));
            ++grupo;
        }
        gImpresora.ImprimeLinea(Blancos(35) + (entrada ? QStringLiteral("TOTAL POR ENTRADAS: ")
                                                        : QStringLiteral("TOTAL POR SALIDAS: ")) +
                                QString::number(grupo));
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        // The overall count grows by whole groups, so the final total is the sum of the group
        // totals printed above it.
        r.registros += grupo;
        // Cancelling is checked between groups: the group being printed is finished and totalled
        // first. The loop then ends, but the recordset is still closed and Termina still closes
        // the document.
        if (gImpresora.Cancelado()) {
            gImpresora.ImprimeLinea(Blancos(kSangria) + kCancelada);
            break;
        }
    }
    CierraRecordset(rs);
    Termina(r, kSangria, r.registros);
    return r;
}

// Prints the locations. An ordenActual of 2 sorts by description and 3 by the person responsible;
// any other value keeps the order by key. Both text orders end with the key, to settle equal
// names.
ResultadoImpresion ImprimeUbicaciones(const sql::ConexionRef& con, int ordenActual, const QString& tituloAviso)
{
    ResultadoImpresion r;
    constexpr int kSangria = 33;
    QString orden = QStringLiteral(" ORDER BY UBI_Clave");
    if (ordenActual == 2) orden = QStringLiteral(" ORDER BY UBI_Descripcion COLLATE ESPANOL NULLS FIRST, UBI_Clave");
    if (ordenActual == 3) orden = QStringLiteral(" ORDER BY UBI_Responsable COLLATE ESPANOL NULLS FIRST, UBI_Clave");
    const RecordsetRef rs = EjecutaSP(con, false, QStringLiteral("SELECT * FROM INV_Ubicaciones") + orden);
    if (!rs) {
        r.estado = EstadoImpresion::ErrorBD;
        return r;
    }
    if (rs->EOF_()) {
        RestauraPuntero();
        Mensaje(kAvisoMinusculas, Icono::Informacion, tituloAviso);
        CierraRecordset(rs);
        return r;
    }
    Comienza(QStringLiteral("CATALOGO DE UBICACIONES al "), kSangria,
             QStringLiteral("Clave      Descripción                                Responsable                             "),
             94);
    const QString plantilla =
        Blancos(kSangria) +
        QStringLiteral("####    \\                                      \\   \\                                         \\");
    for (; !rs->EOF_(); rs->MoveNext()) {
        gImpresora.ModoImpresion(2);
        gImpresora.ImprimeFormato(plantilla, NuloALargo(rs->Campo(QStringLiteral("UBI_Clave"))),
                                  NuloATexto(rs->Campo(QStringLiteral("UBI_Descripcion"))),
                                  NuloATexto(rs->Campo(QStringLiteral("UBI_Responsable"))));
        ++r.registros;
        // Checked after each row, so a cancelled report counts the row just printed: stopping
        // during the fifth gives a total of 5. The notice comes before that total.
        if (gImpresora.Cancelado()) {
            gImpresora.ImprimeLinea(Blancos(kSangria) + kCancelada);
            break;
        }
    }
    CierraRecordset(rs);
    Termina(r, kSangria, r.registros);
    return r;
}

// Prints the destinations with their alternate item, in key order and without key 0. There is no
// list or order to choose, so r.listas stays as it was created.
ResultadoImpresion ImprimePartidasAlternas(const sql::ConexionRef& con, const QString& tituloAviso)
{
    ResultadoImpresion r;
    constexpr int kSangria = 10;
    const RecordsetRef rs =
        EjecutaSP(con, false,
                  QStringLiteral("SELECT * FROM INV_DestinosPartidas WHERE INV_DestinoClave <> 0 ORDER BY INV_DestinoClave"));
    if (!rs) {
        r.estado = EstadoImpresion::ErrorBD;
        return r;
    }
    // An empty result ends here with the warning and no document opened; r keeps its initial state
    // and a count of 0.
    if (rs->EOF_()) {
        RestauraPuntero();
        Mensaje(kAvisoMinusculas, Icono::Informacion, tituloAviso);
        CierraRecordset(rs);
        return r;
    }
    Comienza(QStringLiteral("CATALOGO DE DESTINOS CON PARTIDAS ALTERNAS al "), kSangria,
             QStringLiteral("Clave       N  o  m  b  r  e                                      Partida Alterna"), 94);
    // Each pair of backslashes marks a text field. With 48 and 28 blanks between them, the name
    // field spans 50 characters and the item field 30, counting the backslashes.
    const QString plantilla = Blancos(kSangria) + QStringLiteral("####        \\") + Blancos(48) + QStringLiteral("\\ \\") +
                              Blancos(28) + QStringLiteral("\\");
    for (; !rs->EOF_(); rs->MoveNext()) {
        gImpresora.ImprimeFormato(plantilla, NuloALargo(rs->Campo(QStringLiteral("INV_DestinoClave"))),
                                  NuloATexto(rs->Campo(QStringLiteral("INV_DestinoNombre"))),
                                  NuloATexto(rs->Campo(QStringLiteral("INV_DestinoPartidaAlterna"))));
        ++r.registros;
    }
    CierraRecordset(rs);
    Termina(r, kSangria, r.registros);
    return r;
}

}  // namespace provexa::catalogos
