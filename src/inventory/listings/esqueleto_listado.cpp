/*
 * Prints a listing of inventory documents whose query, columns, labels and line printers come from
 * a ConfigListado, so one walk serves several listings. ImprimeListado turns the filter into a
 * bound condition, reads the rows in the order OrdenListadoSQL sets, folds them to one row per
 * document in summary mode, loads the names for the closing summary, sets the page headings and
 * hands it all to CaminoListado. That class walks the rows once, opening and closing sections,
 * groups and documents whenever a neighbouring row differs, so the SQL order and the break rules
 * must agree. Totals are exact or unknown: an unknown one prints blank and sets a flag that brings
 * one message at the end.
 */
#include "inventory/listings/esqueleto_listado.h"

#include <QDateTime>
#include <array>
#include <map>

#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "inventory/reports/impresion_stock.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::listados {

namespace {

const QString kTituloErrorListado = QStringLiteral("ERROR");

// A running total of the listing: exact, or unknown for good once a sum leaves the money type.
void SumaListado(TotalExacto& a, const std::optional<Moneda>& b) { a.Agrega(b); }

// Turns the row's overflow flag into an empty value, so that a sum fed from it becomes unknown
// instead of taking the partial figure still held in importe.
std::optional<Moneda> ImporteFila(const FilaListado& r)
{
    return r.importeExcedido ? std::nullopt : std::optional<Moneda>(r.importe);
}
std::optional<Moneda> CantidadFila(const FilaListado& r)
{
    return r.cantidadExcedida ? std::nullopt : std::optional<Moneda>(r.cantidad);
}

// Heading text for a list filter: the caller's wording when the list is blank, otherwise its first
// 25 characters, so a long list of keys cannot overrun the heading. The cut affects the heading
// alone; the condition uses the full list.
QString EncabezadoLista(const QString& normalizada, const QString& vacio)
{
    return normalizada.trimmed().isEmpty() ? vacio : normalizada.left(25);
}

// The listing's columns by position, found once for the whole read rather than by name on
// every line (a listing reads tens of thousands of lines).
struct ColumnasListado {
    // The order here must match kNombres one for one, because the enumerator is the index into
    // both arrays. Cuantas stays last: it is the count that sizes them, not a column.
    enum Columna {
        Empresa, Fecha, Formato, Folio, Almacen, Estatus, Observaciones, Tipo, TesClave, TesDescripcion, TodClave,
        TodDescripcion, AlmNombre, Producto, PrdDescripcion, Cuenta, CCosto, Cantidad, Costo, Importe, Linea,
        Agrupador, Referencia, OrdenCompra, Direccion, Partida, Programa, Cuantas
    };
    std::array<int, Cuantas> indice{};

    // The listing's query must give its columns these names, whatever the table columns behind
    // them are called.
    explicit ColumnasListado(const sql::Recordset& rs)
    {
        // Adding a column means adding it at the same position in the enum. A name too few would
        // still compile and leave a null pointer at the end; a name too many would not compile.
        static const char* const kNombres[Cuantas] = {
            "Empresa",  "Fecha",   "Formato",        "Folio",  "Almacen",  "Estatus",  "Observaciones",
            "Tipo",     "TesClave", "TesDescripcion", "TodClave", "TodDescripcion", "AlmNombre", "Producto",
            "PrdDescripcion", "Cuenta", "CCosto", "Cantidad", "Costo", "Importe", "Linea", "Agrupador",
            "Referencia", "OrdenCompra", "Direccion", "Partida", "Programa"};
        for (int i = 0; i < Cuantas; ++i) indice[size_t(i)] = rs.IndiceColumna(QString::fromLatin1(kNombres[i]));
    }
};

// Builds one row from the recordset's current record without moving it. Text is trimmed here so
// that later comparisons, such as tipo with "E" or estatus with "A", and the breaks on names do
// not depend on trailing padding in the database.
FilaListado LeeFilaListado(const sql::Recordset& rs, const ColumnasListado& k)
{
    using C = ColumnasListado;
    const auto v = [&](C::Columna c) { return rs.Campo(k.indice[size_t(c)]); };
    // Keeps a NULL key apart from a stored 0: AlResumen skips a row with no key, whereas
    // NuloALargo alone would give it a number.
    const auto opcional = [&v](C::Columna c) -> std::optional<int> {
        const QVariant x = v(c);
        if (x.isNull()) return std::nullopt;
        return NuloALargo(x);
    };
    FilaListado r;
    r.empresa = NuloALargo(v(C::Empresa));
    r.fecha = NuloAFecha(v(C::Fecha));
    r.formato = NuloALargo(v(C::Formato));
    r.folio = NuloALargo(v(C::Folio));
    r.almacen = NuloALargo(v(C::Almacen));
    r.estatus = NuloATexto(v(C::Estatus)).trimmed();
    r.observaciones = NuloATexto(v(C::Observaciones)).trimmed();
    r.tipo = NuloATexto(v(C::Tipo)).trimmed();
    r.tesClave = NuloALargo(v(C::TesClave));
    r.tesDescripcion = NuloATexto(v(C::TesDescripcion)).trimmed();
    r.todClave = NuloALargo(v(C::TodClave));
    r.todDescripcion = NuloATexto(v(C::TodDescripcion)).trimmed();
    r.almNombre = NuloATexto(v(C::AlmNombre)).trimmed();
    r.producto = NuloATexto(v(C::Producto)).trimmed();
    r.prdDescripcion = NuloATexto(v(C::PrdDescripcion)).trimmed();
    r.cuenta = NuloATexto(v(C::Cuenta)).trimmed();
    r.ccosto = NuloATexto(v(C::CCosto)).trimmed();
    r.cantidad = LeeMoneda(v(C::Cantidad));
    r.costo = LeeMoneda(v(C::Costo));
    r.importe = LeeMoneda(v(C::Importe));
    r.linea = opcional(C::Linea);
    r.agrupador = opcional(C::Agrupador);
    r.referencia = NuloALargo(v(C::Referencia));
    r.ordenCompra = NuloALargo(v(C::OrdenCompra));
    r.direccion = NuloALargo(v(C::Direccion));
    r.partida = NuloATexto(v(C::Partida)).trimmed();
    r.programa = NuloATexto(v(C::Programa)).trimmed();
    return r;
}

// Tells whether two rows are lines of one document. Documento applies it to neighbouring rows, so
// the sort must keep a document's lines together; lines split by another document would print as
// two documents. The programme is not compared here, unlike in ResumeDocumentos.
bool MismoDocumento(const FilaListado& a, const FilaListado& b)
{
    return a.empresa == b.empresa && a.fecha == b.fecha && a.formato == b.formato && a.folio == b.folio &&
           a.almacen == b.almacen;
}

// Summary mode: one row per document (per sub-programme where several match), its quantity and
// amount the sums of its listed lines.
std::vector<FilaListado> ResumeDocumentos(const std::vector<FilaListado>& lineas)
{
    // Documents keep the order in which their first line was read, so the SQL order survives the
    // folding. The map only finds the position of a document already seen, which lets lines that
    // are not neighbours still join.
    std::vector<FilaListado> docs;
    std::map<std::tuple<int, QDate, int, int, int, QString>, size_t> indice;
    for (const FilaListado& l : lineas) {
        const auto llave = std::make_tuple(l.empresa, l.fecha, l.formato, l.folio, l.almacen, l.programa);
        // docs.size() is the index the new row is about to take. If the key exists, emplace
        // changes nothing and gives back the stored index.
        const auto [it, nuevo] = indice.emplace(llave, docs.size());
        if (nuevo) {
            // The first line supplies everything that is not summed, including status, product and
            // cost. Lines of 10.00 and 5.00 of one document give a single row with an amount of
            // 15.00 and the first line's cost.
            docs.push_back(l);
            continue;
        }
        FilaListado& d = docs[it->second];
        const std::optional<Moneda> cantidad = Moneda::Suma(d.cantidad, l.cantidad);
        const std::optional<Moneda> importe = Moneda::Suma(d.importe, l.importe);
        // When the sum does not fit, the last figure that did is left in place and the flag marks
        // it as unusable. The flag is not cleared by later lines, even if a later sum fits again;
        // CantidadFila and ImporteFila then report the figure as unknown.
        if (cantidad) d.cantidad = *cantidad;
        else d.cantidadExcedida = true;
        if (importe) d.importe = *importe;
        else d.importeExcedido = true;
    }
    return docs;
}

// Walks the sorted rows once and prints them, keeping the totals of the group, the section and the
// whole run. It serves one run: Imprime does not reset the run totals.
class CaminoListado {
public:
    CaminoListado(const ConfigListado& c, const FiltroListado& f, std::vector<FilaListado> filas, bool agrupador,
                  std::map<int, QString> nombres)
        : c_(c), f_(f), filas_(std::move(filas)), agrupador_(agrupador), nombres_(std::move(nombres))
    {
        conGrupo_ = f_.agrupa != AgrupaListado::SinAgrupar;
        // Product grouping changes the layout only in detail mode, where each row then prints by
        // itself instead of under a document heading. In summary mode this stays false whatever
        // the grouping.
        porProducto_ = f_.detalle && f_.agrupa == AgrupaListado::Producto;
    }

    // Three nested levels share the index i: section, group, document. Only Documento moves it,
    // and by at least one row, so the walk ends. With no rows the loops are skipped and Cierre
    // still prints a total of zero and ends the document.
    void Imprime()
    {
        size_t i = 0;
        while (i < filas_.size() && !detenido_) {
            const QString tipo = filas_[i].tipo;
            if (c_.secciones) AbreSeccion(tipo);
            // Without sections the type is ignored and this loop runs over all the rows.
            while (i < filas_.size() && !detenido_ && (!c_.secciones || filas_[i].tipo == tipo)) {
                const QString grupo = ValorGrupo(filas_[i]);
                if (conGrupo_) CabezaGrupo(filas_[i]);
                // The group's figures start afresh here, and its name is kept because i will
                // already point at the next group when PieGrupo prints it.
                docsGrupo_ = 0;
                importeGrupo_ = cantidadGrupo_ = TotalExacto();
                grupoNombre_ = NombreGrupo(filas_[i]);
                // Without grouping the condition fails after one pass, so each document makes a
                // round of its own and Revisa runs after it. With grouping, a change of section
                // also ends the group, even if the next section opens with the same group value.
                do {
                    i = Documento(i);
                } while (i < filas_.size() && !detenido_ && conGrupo_ && (!c_.secciones || filas_[i].tipo == tipo) &&
                         ValorGrupo(filas_[i]) == grupo);
                if (conGrupo_) PieGrupo();
                Revisa();
            }
            if (c_.secciones) {
                PieSeccion(tipo);
                // Resumen empties its sums when it finishes, so each section's summary holds that
                // section's rows alone.
                if (c_.resumenPorSeccion && f_.detalle) Resumen();
                Revisa();
            }
        }
        // Reached after a cancelled walk too, so the print job is ended either way.
        Cierre();
    }

private:
    // Polls the printer for a cancellation by the user. It stops nothing by itself: it prints the
    // notice and sets detenido_, which the loops in Imprime test before taking another row, so
    // footings and Cierre still run.
    bool Revisa()
    {
        if (!gImpresora.Cancelado()) return false;
        gImpresora.ImprimeLinea(textos::kCanceladaUsuario);
        detenido_ = true;
        return true;
    }

    QString NombreGrupo(const FilaListado& r) const
    {
        switch (f_.agrupa) {
            case AgrupaListado::Fecha: return r.fecha.toString(QStringLiteral("dd/MM/yyyy"));
            case AgrupaListado::Almacen: return r.almNombre;
            case AgrupaListado::Destino: return r.todDescripcion;
            case AgrupaListado::TipoMovimiento: return r.tesDescripcion;
            case AgrupaListado::Producto: return r.prdDescripcion;
            case AgrupaListado::SinAgrupar: break;
        }
        return {};
    }
    // Date grouping falls to the default and has no key, because NombreGrupo already gives the
    // date itself.
    QString ClaveGrupo(const FilaListado& r) const
    {
        switch (f_.agrupa) {
            case AgrupaListado::Almacen: return QString::number(r.almacen);
            case AgrupaListado::Destino: return QString::number(r.todClave);
            case AgrupaListado::TipoMovimiento: return QString::number(r.tesClave);
            case AgrupaListado::Producto: return r.producto;
            default: return {};
        }
    }
    // Groups break on the key and its name together: two warehouses of one name stay apart.
    QString ValorGrupo(const FilaListado& r) const
    {
        if (!conGrupo_) return {};
        // The separator keeps key and name from running together: key 1 with name "2A" and key 12
        // with name "A" would otherwise both read "12A".
        QString v = ClaveGrupo(r) + QChar(0x1f) + NombreGrupo(r);
        // Movement type keys are told apart by class, so key 4 among the entries and key 4 among
        // the exits form two groups.
        if (f_.agrupa == AgrupaListado::TipoMovimiento) v.prepend(r.tipo);
        // This must be the same condition that puts the warehouse first in OrdenListadoSQL. There
        // a date comes back under each warehouse; without the prefix, the last date of one
        // warehouse and an equal first date of the next would merge into one group.
        if (c_.almacenPrimero && f_.agrupa == AgrupaListado::Fecha && f_.orden == OrdenListado::Fecha)
            v.prepend(QString::number(r.almacen) + QChar(0x1f));
        return v;
    }

    // Prints the section's title and starts its count and amount from zero. Any type other than
    // "E" is titled as exits, as it is in PieSeccion.
    void AbreSeccion(const QString& tipo)
    {
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ModoImpresion(11);
        gImpresora.ModoImpresion(8);
        gImpresora.ModoImpresion(1);
        gImpresora.ImprimeTexto(tipo == QLatin1String("E") ? QStringLiteral("OTRAS ENTRADAS") : QStringLiteral("OTRAS SALIDAS"));
        gImpresora.ModoImpresion(12);
        gImpresora.ModoImpresion(2);
        gImpresora.ModoImpresion(9);
        gImpresora.ImprimeLinea();
        gImpresora.AvanzaLineas(2);
        docsSeccion_ = 0;
        importeSeccion_ = TotalExacto();
    }

    void PieSeccion(const QString& tipo)
    {
        gImpresora.ImprimeLinea(c_.rayaDocumento, 0, c_.columnaRayaDocumento);
        gImpresora.ImprimeTexto((tipo == QLatin1String("E") ? QStringLiteral("DOCUMENTOS POR OTRAS ENTRADAS: ")
                                                            : QStringLiteral("DOCUMENTOS POR OTRAS SALIDAS : ")) +
                                QString::number(docsSeccion_));
        Campo(QStringLiteral("###,###,##0.00"), importeSeccion_.Valor(), c_.columnaImporte);
        gImpresora.ImprimeLinea(QString());
    }

    // Prints the label and then the key and name, or just the date for date groups, which have no
    // key. etiquetaGrupo is indexed by the grouping's enum value, so the configured labels must
    // follow the order of AgrupaListado.
    void CabezaGrupo(const FilaListado& r)
    {
        const QString etiqueta = c_.etiquetaGrupo[size_t(f_.agrupa)];
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ModoImpresion(11);
        gImpresora.ModoImpresion(1);
        gImpresora.ImprimeTexto(f_.agrupa == AgrupaListado::Fecha
                                    ? etiqueta + QLatin1Char(' ') + NombreGrupo(r)
                                    : etiqueta + QLatin1Char(' ') + ClaveGrupo(r).trimmed() + QLatin1Char(' ') +
                                          NombreGrupo(r).trimmed());
        gImpresora.ModoImpresion(12);
        gImpresora.ModoImpresion(2);
        gImpresora.ImprimeLinea();
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    }

    // Closes a group with its document count and totals. It relies on grupoNombre_ and the group
    // sums set in Imprime, as the current row may already belong to another group.
    void PieGrupo()
    {
        // Summary listings of this kind have a footing of their own, with quantity and amount and
        // no document count.
        if (!f_.detalle && c_.totalesRequisicion) {
            PieResumenRequisicion(cantidadGrupo_.Valor(), importeGrupo_.Valor());
            return;
        }
        if (porProducto_) gImpresora.ImprimeTexto(c_.rayaDocumento.left(12), 0, c_.columnaRayaProducto);
        gImpresora.ImprimeLinea(c_.rayaDocumento, 0, c_.columnaRayaDocumento);
        gImpresora.ImprimeTexto((f_.agrupa == AgrupaListado::Fecha ? QStringLiteral("DOCUMENTOS AL ")
                                                                   : QStringLiteral("DOCUMENTOS POR ")) +
                                grupoNombre_.trimmed() + QStringLiteral(": ") + QString::number(docsGrupo_));
        // Product groups show their quantity at a column of their own. Other groups show it only
        // in detail mode and when the listing sets a quantity column; 0 there means the listing
        // has none.
        if (porProducto_)
            Campo(QStringLiteral("##,###,##0.000"), cantidadGrupo_.Valor(), c_.columnaCantidadProducto);
        else if (c_.columnaCantidad > 0 && f_.detalle)
            Campo(QStringLiteral("###,###,##0.000"), cantidadGrupo_.Valor(), c_.columnaCantidad);
        Campo(QStringLiteral("###,###,##0.00"), importeGrupo_.Valor(), c_.columnaImporte);
        gImpresora.ImprimeLinea(QString());
    }

    // Shared by PieGrupo, for a group's totals, and Cierre, for the run's totals when there are no
    // groups. The picture and the text are both derived from the same optional value, so an
    // unknown total leaves its place blank without shifting the other.
    void PieResumenRequisicion(const std::optional<Moneda>& cantidad, const std::optional<Moneda>& importe)
    {
        gImpresora.ImprimeLinea(QStringLiteral("                        -------------                    -------------"));
        if (!cantidad || !importe) excedido_ = true;
        gImpresora.ImprimeFormato(QStringLiteral("\\                     \\ ") +
                                      inventario::ImagenTotalStock(cantidad, QStringLiteral("##,###,##0.00")) +
                                      QString(20, QLatin1Char(' ')) +
                                      inventario::ImagenTotalStock(importe, QStringLiteral("##,###,##0.00")),
                                  QString(), inventario::TextoTotalStock(cantidad), inventario::TextoTotalStock(importe));
    }

    // An amount's field at its column; blank (told at the end) when the total is unknown.
    void Campo(const QString& imagen, const std::optional<Moneda>& m, int columna)
    {
        if (!m) excedido_ = true;
        gImpresora.ImprimeCampo(inventario::ImagenTotalStock(m, imagen), inventario::TextoTotalStock(m), columna);
    }

    // Steps the three counts together. They differ in where they restart: the group's in Imprime,
    // the section's in AbreSeccion, the run's nowhere. Documento calls this once per call, so with
    // product grouping it counts rows.
    void Cuenta()
    {
        ++docsTotal_;
        ++docsSeccion_;
        ++docsGrupo_;
    }

    // Adds the row's amount to the closing summary, under its grouper or its product line
    // depending on agrupador_.
    void AlResumen(const FilaListado& r)
    {
        const std::optional<int> clave = agrupador_ ? r.agrupador : r.linea;
        // Rows with no key or a key outside 0 to 999 are left out: 999 is summed, 1000 is not.
        // Resumen prints the key in a three-digit field.
        if (!clave || *clave >= 1000 || *clave < 0) return;
        SumaListado(resumen_[*clave], ImporteFila(r));
    }

    // Adds one document or row to the run's totals. The amount goes to the general total and to
    // exactly one of processed, cancelled or not processed, where any status other than "A" or "B"
    // lands, a blank one included. An unknown amount therefore spoils the general total and its
    // own status total, while the other two remain exact.
    void AlFinal(const QString& estatus, const std::optional<Moneda>& cantidad, const std::optional<Moneda>& importe)
    {
        SumaListado(general_, importe);
        SumaListado(estatus == QLatin1String("A") ? procesadas_ : estatus == QLatin1String("B") ? bajas_ : noProcesadas_,
                    importe);
        SumaListado(cantidadTotal_, cantidad);
    }

    // Prints the company logo at most once per page. Documento calls it before printing anything,
    // so the page is checked when a document or row begins. The page is noted even if no logo is
    // configured, which saves repeating the test on that page.
    void Logotipo()
    {
        if (!c_.logotipo || gImpresora.Pagina() == paginaLogo_) return;
        paginaLogo_ = gImpresora.Pagina();
        if (!Parametros().EMP_Logotipo.trimmed().isEmpty())
            gImpresora.ImprimeImagen(Parametros().EMP_Logotipo, 1.5, 0.15, 1.5, 1.5, true);
    }

    // Prints the document (or, in summary mode and the product grouping, the row) at i and
    // returns the index after it.
    size_t Documento(size_t i)
    {
        Logotipo();
        // A reference into filas_, valid for the whole call because printing does not alter the
        // vector.
        const FilaListado& r = filas_[i];
        const QString marca = MarcaListado(r.estatus);
        Cuenta();
        // One row per call: in summary mode the row already stands for a document, and in product
        // grouping a document's lines are spread among the products.
        if (!f_.detalle || porProducto_) {
            (f_.detalle ? c_.lineaAgrupada : c_.lineaResumen)(r, marca, f_.agrupa == AgrupaListado::Fecha);
            // The line printer shows the figure, but the flag for the closing message has to be
            // set here.
            if (r.importeExcedido) excedido_ = true;
            SumaListado(importeGrupo_, ImporteFila(r));
            SumaListado(importeSeccion_, ImporteFila(r));
            SumaListado(cantidadGrupo_, CantidadFila(r));
            // Run totals are added here for summary rows and below for product rows. The two
            // cannot both happen for one row, since porProducto_ implies detail mode.
            if (!f_.detalle) AlFinal(r.estatus, CantidadFila(r), ImporteFila(r));
            if (porProducto_ && c_.resumenPorProducto) {
                AlResumen(r);
                AlFinal(r.estatus, CantidadFila(r), ImporteFila(r));
            }
            return i + 1;
        }
        gImpresora.ModoImpresion(11);
        c_.lineaDocumento(r, marca, f_.agrupa == AgrupaListado::Fecha);
        gImpresora.ModoImpresion(12);
        TotalExacto importe, cantidad;
        int lineas = 0;
        size_t j = i;
        // The first pass compares the row with itself, so at least one line prints and the
        // returned index lies beyond i.
        for (; j < filas_.size() && MismoDocumento(filas_[j], r); ++j) {
            const FilaListado& l = filas_[j];
            c_.lineaProducto(l, marca, false);
            AlResumen(l);
            SumaListado(importe, l.importe);
            SumaListado(cantidad, l.cantidad);
            ++lineas;
        }
        // The document's totals go up to the group and section as they are; one that overflowed
        // arrives empty and makes those totals unknown as well.
        SumaListado(importeGrupo_, importe.Valor());
        SumaListado(importeSeccion_, importe.Valor());
        SumaListado(cantidadGrupo_, cantidad.Valor());
        AlFinal(r.estatus, cantidad.Valor(), importe.Valor());
        // A document of one line gets no total, as it would repeat the figure just printed; a
        // blank line separates it from the next instead.
        if (lineas > 1) {
            gImpresora.ImprimeLinea(c_.rayaDocumento, 0, c_.columnaRayaDocumento);
            gImpresora.ImprimeTexto(c_.textoTotalDocumento);
            if (c_.columnaCantidad > 0) Campo(QStringLiteral("###,###,##0.000"), cantidad.Valor(), c_.columnaCantidad);
            Campo(QStringLiteral("###,###,##0.00"), importe.Valor(), c_.columnaImporte);
            gImpresora.ImprimeLinea(QString());
            Revisa();
        } else {
            gImpresora.AvanzaLineas(1);
        }
        return j;
    }

    // Prints the amounts gathered by AlResumen, in ascending key order because the map is sorted,
    // then their total. It empties the sums at the end, so a second call starts from nothing.
    void Resumen()
    {
        const QString blancos30(30, QLatin1Char(' '));
        gImpresora.AvanzaLineas(2);
        gImpresora.ModoImpresion(11);
        gImpresora.ImprimeLinea(QString(38, QLatin1Char(' ')) + (agrupador_ ? QStringLiteral("R E S U M E N   P O R   A G R U P A D O R")
                                                                           : QStringLiteral("R E S U M E N   P O R   L I N E A")));
        gImpresora.ModoImpresion(12);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(blancos30 + QStringLiteral("        N o m b r e                       Importe "));
        gImpresora.ImprimeLinea(blancos30 + QString(50, QLatin1Char('-')));
        TotalExacto total;
        for (const auto& [clave, suma] : resumen_) {
            // An unknown amount is not skipped: it prints its name with a blank figure.
            const std::optional<Moneda> importe = suma.Valor();
            // Key 0 and amounts of a thousandth or less stay out.
            if (clave < 1 || (importe && *importe <= Moneda::DeDiezmilesimos(10))) continue;
            // A key without a name in the table still prints, with a fixed text in its place, so
            // its amount is not lost from the listing.
            const auto n = nombres_.find(clave);
            if (!importe) excedido_ = true;
            gImpresora.ImprimeFormato(blancos30 + QStringLiteral(" ###   \\                           \\ ") +
                                          inventario::ImagenTotalStock(importe, QStringLiteral("##,###,###.#0")),
                                      clave, n == nombres_.end() ? textos::kSinNombre : n->second,
                                      inventario::TextoTotalStock(importe));
            // Only the rows that were printed reach the total, so it matches the column above it.
            // One unknown amount makes it unknown too.
            SumaListado(total, importe);
        }
        gImpresora.AvanzaLineas();
        if (!total.Valor()) excedido_ = true;
        gImpresora.ImprimeFormato(blancos30 + QString(37, QLatin1Char(' ')) +
                                      inventario::ImagenTotalStock(total.Valor(), QStringLiteral("##,###,###.#0")),
                                  inventario::TextoTotalStock(total.Valor()));
        resumen_.clear();
    }

    // Prints the closing totals, ends the print job and, last of all, tells the user if any figure
    // was left blank. The message waits until the document is finished so that it appears once,
    // however many totals overflowed.
    void Cierre()
    {
        if (c_.totalesRequisicion) {
            // With groups, each group has printed this footing already. Without them PieGrupo is
            // not called, so the run's totals go here.
            if (!conGrupo_ && !f_.detalle) PieResumenRequisicion(cantidadTotal_.Valor(), general_.Valor());
            gImpresora.AvanzaLineas();
            if (f_.detalle) {
                const QString blancos10(10, QLatin1Char(' '));
                gImpresora.ImprimeFormato(blancos10 + QStringLiteral("TOTAL DE DOCUMENTOS     :  ###,###,###,##0"),
                                          docsTotal_);
                // Prints one labelled total. The labels are padded to one width so that the
                // figures line up.
                const auto linea = [&](const QString& etiqueta, const TotalExacto& t) {
                    if (!t.Valor()) excedido_ = true;
                    gImpresora.ImprimeFormato(blancos10 + etiqueta +
                                                  inventario::ImagenTotalStock(t.Valor(), QStringLiteral("#,###,###,##0.00")),
                                              inventario::TextoTotalStock(t.Valor()));
                };
                linea(QStringLiteral("TOTAL DE CANTIDAD PRODS : "), cantidadTotal_);
                linea(QStringLiteral("IMPORTE GENERAL         : "), general_);
                linea(QStringLiteral("IMPORTE PROCESADAS      : "), procesadas_);
                linea(QStringLiteral("IMPORTE BAJAS           : "), bajas_);
                linea(QStringLiteral("IMPORTE NO PROCESADAS   : "), noProcesadas_);
                Resumen();
            }
        } else {
            gImpresora.AvanzaLineas();
            gImpresora.ImprimeLinea(QStringLiteral("TOTAL DE DOCUMENTOS: ") + QString::number(docsTotal_));
            if (c_.resumenSiempre) {
                gImpresora.AvanzaLineas(2);
                Resumen();
            }
        }
        gImpresora.SaltoPagina();
        gImpresora.TerminaDocumento();
        if (excedido_) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, c_.titulo(f_));
    }

    // The configuration and filter are held by reference and must outlive this object; the rows
    // and names are owned.
    const ConfigListado& c_;
    const FiltroListado& f_;
    std::vector<FilaListado> filas_;
    bool agrupador_;
    std::map<int, QString> nombres_;
    // conGrupo_ and porProducto_ are fixed by the constructor; detenido_ goes from false to true
    // once and ends the walk.
    bool conGrupo_ = false, porProducto_ = false, detenido_ = false;
    // paginaLogo_ starts at -1, a value meant to match no page, so that the first document prints
    // the logo.
    int docsTotal_ = 0, docsSeccion_ = 0, docsGrupo_ = 0, paginaLogo_ = -1;
    QString grupoNombre_;
    // These restart with each group or section, whereas the totals declared next run through the
    // whole listing.
    TotalExacto importeGrupo_, cantidadGrupo_, importeSeccion_;
    TotalExacto general_, procesadas_, bajas_, noProcesadas_, cantidadTotal_;
    std::map<int, TotalExacto> resumen_;  // cleared for every run: it belongs to the run
    bool excedido_ = false;  // a figure was left blank: told once at the end
};

}  // namespace

// Hands the amount to the printer as text, so its decimals do not pass through a floating-point
// number.
QVariant CifraListado(Moneda m) { return m.Texto(); }

// To be used together with CifraImporteListado: both go through ImporteFila, so picture and value
// agree on whether the amount is known.
QString ImagenImporteListado(const FilaListado& r, const QString& imagen)
{
    return inventario::ImagenTotalStock(ImporteFila(r), imagen);
}

QVariant CifraImporteListado(const FilaListado& r) { return inventario::TextoTotalStock(ImporteFila(r)); }

// Short status mark for a printed line. Blanks and case are ignored, and anything but A or B, an
// empty status included, is marked as not processed.
QString MarcaListado(const QString& estatus)
{
    const QString e = estatus.trimmed().toUpper();
    return e == QLatin1String("A") ? QStringLiteral("Proc.") : e == QLatin1String("B") ? QStringLiteral("Baja")
                                                                                        : QStringLiteral("S/Pr.");
}

// Builds the WHERE condition and, along the way, the heading lines that describe it. The filter is
// changed: its lists are replaced by the text CondicionLista returns, which later steps then see.
// On a missing movement type or date it shows a message, sets fin to the reason and returns
// nothing; fin is untouched on success.
std::optional<CondicionSQL> CondicionListado(int empresa, const ConfigListado& c, FiltroListado& f,
                                             QStringList& cabeza, FinListado& fin)
{
    // Column names come from the configuration and are joined into the text, while values travel
    // as parameters. Text and values must therefore grow in the same order.
    CondicionSQL w(c.colEmpresa + QStringLiteral(" = ?"), {empresa});
    switch (f.estatus) {
        case EstatusListado::Procesados:
        case EstatusListado::Eliminados:
            w.Y(CondicionSQL(QStringLiteral("COALESCE(") + c.colEstatus + QStringLiteral(", '') = ?"),
                             {f.estatus == EstatusListado::Procesados ? QStringLiteral("A") : QStringLiteral("B")}));
            break;
        // In SQL a NULL compared with NOT IN is neither true nor false, so without COALESCE the
        // rows with no status would drop out of the result.
        case EstatusListado::SinProcesar:
            // A stored blank counts as captured.
            w.Y(CondicionSQL(QStringLiteral("COALESCE(") + c.colEstatus + QStringLiteral(", '') NOT IN (?, ?)"),
                             {QStringLiteral("A"), QStringLiteral("B")}));
            break;
    }
    if (c.tiposMovimiento) {
        // Describes one movement class, entries or exits. lista points into the filter so that the
        // rewritten list is stored back there.
        struct Clase {
            bool marcada;
            QString* lista;
            const char* letra;
            const char* etiqueta;
        };
        std::vector<CondicionSQL> clases;
        for (const Clase& k : {Clase{f.entradas, &f.tiposEntrada, "E", "Entrada(s)           : "},
                               Clase{f.salidas, &f.tiposSalida, "S", "Salida(s)            : "}}) {
            // A class left out still gets a heading line, so the page shows that it was excluded.
            if (!k.marcada) {
                cabeza << QString::fromLatin1(k.etiqueta) + QStringLiteral("NINGUNA");
                continue;
            }
            CondicionSQL e(c.colTipo + QStringLiteral(" = ?"), {QString::fromLatin1(k.letra)});
            *k.lista = CondicionLista(e, c.colTipoClave, *k.lista, false);
            cabeza << QString::fromLatin1(k.etiqueta) + EncabezadoLista(*k.lista, QStringLiteral("TODAS"));
            clases.push_back(e);
        }
        // With both classes chosen the result has the shape ((type E and its list) OR (type S and
        // its list)). The outer parentheses keep the OR from swallowing the other conditions, and
        // the values are joined in the order of their placeholders. With neither, nothing is added
        // and the check further down refuses the listing.
        if (clases.size() == 2)
            w.Y(CondicionSQL(QStringLiteral("((") + clases[0].texto + QStringLiteral(") OR (") + clases[1].texto +
                                 QStringLiteral("))"),
                             clases[0].valores + clases[1].valores));
        else if (clases.size() == 1)
            w.Y(CondicionSQL(QStringLiteral("(") + clases[0].texto + QStringLiteral(")"), clases[0].valores));
    }
    // Each configured list names the filter member it works on through a member pointer, so a
    // listing can add filters without changes here. A list with no label filters without appearing
    // in the heading.
    for (const ListaListado& l : c.listas) {
        QString& texto = f.*(l.campo);
        texto = CondicionLista(w, l.columna, texto, l.citado);
        if (!l.etiqueta.isEmpty()) cabeza << l.etiqueta + EncabezadoLista(texto, l.vacio);
    }
    if ((c.tiposMovimiento || c.exigeTipo) && !f.entradas && !f.salidas) {
        Mensaje(textos::kSinTipoMovimiento, Icono::Critico, kTituloErrorListado);
        fin = FinListado::SinTipoMovimiento;
        return std::nullopt;
    }
    // Both dates must be valid before the range is built. It runs from midnight of the first day
    // to 23:59:59 of the last, so movements recorded during the last day are included.
    if (!f.inicial.isValid()) {
        Mensaje(textos::kFaltaFechaInicial, Icono::Critico, kTituloErrorListado);
        fin = FinListado::SinFechaInicial;
        return std::nullopt;
    }
    if (!f.final_.isValid()) {
        Mensaje(textos::kFaltaFechaFinal, Icono::Critico, kTituloErrorListado);
        fin = FinListado::SinFechaFinal;
        return std::nullopt;
    }
    // A start after the end selects nothing.
    w.Y(CondicionSQL(c.colFecha + QStringLiteral(" BETWEEN ? AND ?"),
                     {QDateTime(f.inicial, QTime(0, 0)), QDateTime(f.final_, QTime(23, 59, 59))}));
    // Leaves out lines with product "0". Lines whose product is NULL fall out too, since the
    // comparison is not true for them.
    w.Y(CondicionSQL(c.colProducto + QStringLiteral(" <> ?"), {QStringLiteral("0")}));
    return w;
}

// Builds the ORDER BY from the outermost break to the innermost: type, warehouse, group key,
// chosen order, tie-break. CaminoListado only compares neighbouring rows, so a level missing here
// would make the same section or group open several times.
QString OrdenListadoSQL(const ConfigListado& c, const FiltroListado& f)
{
    QStringList columnas;
    // Adds columns from a comma-separated text, keeping a repeated one at its first place: "A, B"
    // followed by "B, C" gives A, B, C. The split is on plain commas, so a configured expression
    // cannot contain one, and the comparison is of exact text, case included.
    const auto agrega = [&columnas](const QString& texto) {
        for (const QString& col : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!columnas.contains(col.trimmed())) columnas << col.trimmed();
    };
    if (c.ordenPorTipo) agrega(c.colTipo);
    const bool conGrupo = f.agrupa != AgrupaListado::SinAgrupar;
    // Ungrouped listings also start with the warehouse here. The grouped case must stay in step
    // with ValorGrupo, which adds the warehouse to the group value under the same condition.
    if (c.almacenPrimero && (!conGrupo || (f.agrupa == AgrupaListado::Fecha && f.orden == OrdenListado::Fecha)))
        agrega(c.columnaOrden[size_t(OrdenListado::Almacen)]);
    if (conGrupo) agrega(c.claveGrupo[size_t(f.agrupa)]);
    agrega(c.columnaOrden[size_t(f.orden)]);
    agrega(c.desempate);
    return QStringLiteral(" ORDER BY ") + columnas.join(QStringLiteral(", "));
}

// Runs a listing from filter to printed document and returns how it ended. Everything is read
// before the printer is touched, so a failed read leaves no document half open. The filter comes
// back with its lists rewritten by CondicionListado.
FinListado ImprimeListado(const ContextoSesion& ctx, const ConfigListado& c, FiltroListado& f)
{
    const ConexionRef& con = ctx.empresa;
    if (!con) return FinListado::Falla;
    QStringList cabeza;
    FinListado fin = FinListado::Impreso;
    const std::optional<CondicionSQL> w = CondicionListado(ctx.claveEmpresa, c, f, cabeza, fin);
    if (!w) return fin;

    bool ok = true;
    // The company's name decides whether the closing summary goes by grouper or by product line.
    // The same flag picks the table of names, the key used in AlResumen and the title in Resumen,
    // so they must all receive this value.
    const bool agrupador = NombreEmpresa(con, ctx.claveEmpresa, &ok).contains(QStringLiteral("Nelvaro"));
    if (!ok) {
        ManejaErrorBD(con);
        return FinListado::Falla;
    }
    // The condition is appended to the configured query, which must therefore end where a WHERE
    // can follow. It can hold no placeholders of its own, because only the condition's values are
    // bound.
    const RecordsetRef rs =
        LeeConReintento(con, c.consulta(f) + QStringLiteral(" WHERE ") + w->texto + OrdenListadoSQL(c, f), w->valores);
    if (!rs) return FinListado::Falla;
    std::vector<FilaListado> filas;
    const ColumnasListado columnas(*rs);
    for (; !rs->EOF_(); rs->MoveNext()) filas.push_back(LeeFilaListado(*rs, columnas));
    // Folding comes after the sorted read, so summary rows keep the order that the breaks depend
    // on.
    if (!f.detalle) filas = ResumeDocumentos(filas);

    // The names of the summary in one read.
    const RecordsetRef n = LeeConReintento(
        con, agrupador ? QStringLiteral("SELECT AGP_Clave AS Clave, AGP_Descripcion AS Nombre FROM GEN_AgrupadorProducto")
                       : QStringLiteral("SELECT LIN_Clave AS Clave, LIN_Descripcion AS Nombre FROM GEN_Linea"));
    if (!n) return FinListado::Falla;
    std::map<int, QString> nombres;
    for (; !n->EOF_(); n->MoveNext())
        nombres[NuloALargo(n->Campo(QStringLiteral("Clave")))] = NuloATexto(n->Campo(QStringLiteral("Nombre"))).trimmed();

    const QString ahora = catalogos::FechaDiaMesAnio(QDate::currentDate()) + QLatin1Char(' ') +
                          QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // The rule is anchoRaya dashes closed by a bar, and is used above and below the column
    // headings.
    const QString raya = QString(c.anchoRaya, QLatin1Char('-')) + QLatin1Char('|');
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(c.titulo(f));
    gImpresora.AgregaEncabezado(ahora, 1);
    gImpresora.AgregaEncabezado((f.detalle ? QStringLiteral("DETALLADO: ") : QStringLiteral("RESUMEN: ")) +
                                    QStringLiteral("DEL ") + catalogos::FechaDiaMesAnio(f.inicial) +
                                    QStringLiteral(" AL ") + catalogos::FechaDiaMesAnio(f.final_),
                                2, 0, 10);
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    // The filter lines appear in the order CondicionListado gathered them.
    for (const QString& l : cabeza) gImpresora.AgregaEncabezado(l);
    gImpresora.AgregaEncabezado(raya);
    for (const QString& l : c.encabezados(f)) gImpresora.AgregaEncabezado(l);
    gImpresora.AgregaEncabezado(raya);

    // The walker lives just for this statement, so its references to c and f stay valid. The rows
    // and names are moved into it and must not be used afterwards.
    CaminoListado(c, f, std::move(filas), agrupador, std::move(nombres)).Imprime();
    // Also returned when the user cancelled the printing or no row matched, as Imprime reports
    // nothing back.
    return FinListado::Impreso;
}

}  // namespace provexa::listados
