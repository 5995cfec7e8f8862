/*
 * Reads the prior-year documents already imported, shows them in a grid where they are ticked and
 * totalled, and withdraws one of them when no payment stands against it.
 * LeeDocumentosImportadosADEFAS builds the list that a caller hands to Carga, and Marcados returns
 * the ticked part, whose documents QuitaDocumentoADEFAS can take one at a time. In the model,
 * docs_ and marcas_ share their index, but marcas_ is longer by the spare rows and sets the row
 * count. Totals are derived from both, so a change of ticks has to be followed by PoneTotales.
 */
#include "accounting/anio_anterior_documentos.h"

#include <QColor>

#include "accounting/anio_anterior_cuentas.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "platform/sql/conexion.h"
#include "platform/sql/transaccion.h"

namespace provexa {
namespace {

const QString kImagenDocumentosADEFAS = QStringLiteral("#,##0.00");

// A total's label: its caption, then the amount, or nothing past the money type.
QString TextoTotalADEFAS(const QString& rotulo, const TotalExacto& total)
{
    return total.Valor() ? rotulo + ImagenMoneda(*total.Valor(), kImagenDocumentosADEFAS) : rotulo;
}

// The live payout lines of this year (cheques, factoring chains, cash-office lists) that meet
// `condicion`, written with "$" for the line table's column prefix ("$Anio = ?"); each of the
// three parts takes the condition's values again.
QString PagoVivoDocumentoADEFAS(const QString& condicion)
{
    // The cheque lines name the kind column differently: "$TipoDoc = 4" becomes "cd.CHD_Tipo = 4"
    // here but "pd.CPD_TipoDoc = 4" in the next part. The condition follows an AND, so a caller
    // that uses OR must bracket it. Each replace works on a copy, because it alters the string in
    // place.
    return QStringLiteral("SELECT 1 FROM CXP_ChequesDet cd JOIN CXP_Cheques ch ON ch.CHE_Folio = cd.CHD_Folio "
                          "WHERE ch.CHE_Estatus <> 'B' AND ") +
           QString(condicion).replace(QStringLiteral("$"), QStringLiteral("cd.CHD_")).replace(QStringLiteral("TipoDoc"), QStringLiteral("Tipo")) +
           QStringLiteral(" UNION ALL SELECT 1 FROM CXP_CadenaProductivaDet pd JOIN CXP_CadenaProductiva pc ON "
                          "pc.CAP_Folio = pd.CPD_Folio WHERE pc.CAP_Estatus <> 'B' AND ") +
           QString(condicion).replace(QStringLiteral("$"), QStringLiteral("pd.CPD_")) +
           QStringLiteral(" UNION ALL SELECT 1 FROM CXP_CajaPagadoraDet jd JOIN CXP_CajaPagadora cj ON "
                          "cj.CAJ_Folio = jd.CJD_Folio WHERE cj.CAJ_Estatus <> 'B' AND ") +
           QString(condicion).replace(QStringLiteral("$"), QStringLiteral("jd.CJD_"));
}

}  // namespace

QString DocumentoADEFAS::Referencia() const
{
    // An instalment is keyed by folio and number, as in "17-2"; orders and receipts are keyed by
    // the folio alone.
    switch (clase) {
    case ClaseDocumentoADEFAS::Orden: return QString::number(folio);
    case ClaseDocumentoADEFAS::Parcialidad: return QStringLiteral("%1-%2").arg(folio).arg(parcialidad);
    case ClaseDocumentoADEFAS::Recibo: break;
    }
    return QString::number(folio);
}

QString DocumentoADEFAS::Tipo() const
{
    // Instalments share the type of whole orders, so the type alone does not tell the two apart.
    return clase == ClaseDocumentoADEFAS::Recibo ? kTipoReciboADEFAS : kTipoOrdenADEFAS;
}

QString SqlImporteOrdenADEFAS()
{
    // A correlated subquery: the outer statement must call the order table "o". With no lines SUM
    // gives NULL, so the list below takes only orders that have some.
    return QStringLiteral("(SELECT SUM(d.OCD_Total) FROM CXP_ADEFASOrdenesD d WHERE d.OCD_Anio = o.OCE_Anio AND "
                          "d.OCD_Folio = o.OCE_Folio)");
}

QString SqlImporteReciboADEFAS()
{
    // The lines less the CXP_ADEFASRecibosRet amounts, with the outer table called "r". Each
    // COALESCE matters: lines of 1000 with no such rows give 1000 - 0, where a bare NULL would
    // make the whole amount NULL.
    return QStringLiteral("(COALESCE((SELECT SUM(d.ROD_Importe) FROM CXP_ADEFASRecibosD d WHERE d.ROD_Anio = r.ROE_Anio "
                          "AND d.ROD_Folio = r.ROE_Folio), 0) - COALESCE((SELECT SUM(t.ROR_Importe) FROM "
                          "CXP_ADEFASRecibosRet t WHERE t.ROR_Anio = r.ROE_Anio AND t.ROR_Folio = r.ROE_Folio), 0))");
}

bool LeeDocumentosImportadosADEFAS(sql::Conexion& con, std::vector<DocumentoADEFAS>& docs)
{
    // Emptied first, so a failure never leaves an earlier list. If only the receipts fail, the
    // orders already read stay in `docs`, and the false answer is what tells the caller the list
    // is incomplete.
    docs.clear();
    // Orders and instalments come from one UNION so that they sort together by supplier name. It
    // is wrapped in an outer SELECT because PostgreSQL takes only plain output columns, not a
    // COLLATE expression, in the ORDER BY of a UNION. Folios sort as text, so 10 comes before 9.
    const auto ordenes = con.Ejecuta(
        QStringLiteral("SELECT * FROM (SELECT 0 AS Clase, o.OCE_Anio AS Anio, o.OCE_Folio AS Folio, 0 AS Parcialidad, "
                       "o.OCE_ProvNombre AS Nombre, ") +
        SqlImporteOrdenADEFAS() +
        QStringLiteral(" AS Total, CAST(o.OCE_Folio AS VARCHAR(10)) AS FolioTexto FROM CXP_ADEFASOrdenes o WHERE EXISTS "
                       "(SELECT 1 FROM CXP_ADEFASOrdenesD d WHERE d.OCD_Anio = o.OCE_Anio AND d.OCD_Folio = o.OCE_Folio) "
                       "UNION ALL SELECT 1, p.OCP_Anio, p.OCP_Folio, p.OCP_Parcialidad, p.OCP_ProvNombre, p.OCP_Total, "
                       "CAST(p.OCP_Folio AS VARCHAR(10)) || '-' || CAST(p.OCP_Parcialidad AS VARCHAR(3)) "
                       "FROM CXP_ADEFASOrdenesParcialidades p) u "
                       "ORDER BY u.Nombre COLLATE ESPANOL NULLS FIRST, u.FolioTexto, u.Anio"));
    if (!ordenes) return false;
    for (; !ordenes->EOF_(); ordenes->MoveNext()) {
        DocumentoADEFAS d;
        // 0 and 1 are the literals that the two halves of the UNION put in Clase.
        d.clase = ordenes->Campo(QStringLiteral("Clase")).toInt() == 0 ? ClaseDocumentoADEFAS::Orden
                                                                        : ClaseDocumentoADEFAS::Parcialidad;
        d.anio = NuloALargo(ordenes->Campo(QStringLiteral("Anio")));
        d.folio = NuloALargo(ordenes->Campo(QStringLiteral("Folio")));
        d.parcialidad = NuloALargo(ordenes->Campo(QStringLiteral("Parcialidad")));
        // Needs the class, folio and instalment number set above, since Referencia() builds the
        // text from them.
        d.folioVisible = d.Referencia();
        d.nombre = NuloATexto(ordenes->Campo(QStringLiteral("Nombre"))).trimmed();
        d.importe = LeeMoneda(ordenes->Campo(QStringLiteral("Total")));
        docs.push_back(d);
    }
    const auto recibos = con.Ejecuta(
        QStringLiteral("SELECT r.ROE_Anio AS Anio, r.ROE_Folio AS Folio, r.ROE_Referencia AS Referencia, "
                       "r.ROE_Nombre AS Nombre, ") +
        SqlImporteReciboADEFAS() +
        QStringLiteral(" AS Total FROM CXP_ADEFASRecibos r WHERE EXISTS (SELECT 1 FROM CXP_ADEFASRecibosD d WHERE "
                       "d.ROD_Anio = r.ROE_Anio AND d.ROD_Folio = r.ROE_Folio) "
                       "ORDER BY r.ROE_Nombre COLLATE ESPANOL NULLS FIRST, r.ROE_Referencia, r.ROE_Anio, r.ROE_Folio"));
    if (!recibos) return false;
    for (; !recibos->EOF_(); recibos->MoveNext()) {
        DocumentoADEFAS d;
        d.clase = ClaseDocumentoADEFAS::Recibo;
        d.anio = NuloALargo(recibos->Campo(QStringLiteral("Anio")));
        d.folio = NuloALargo(recibos->Campo(QStringLiteral("Folio")));
        // A receipt shows its own reference text here, while Referencia() still answers its folio;
        // the two can differ.
        d.folioVisible = NuloATexto(recibos->Campo(QStringLiteral("Referencia"))).trimmed();
        d.nombre = NuloATexto(recibos->Campo(QStringLiteral("Nombre"))).trimmed();
        d.importe = LeeMoneda(recibos->Campo(QStringLiteral("Total")));
        docs.push_back(d);
    }
    return true;
}

// --- Grid model ---

ModeloDocumentosADEFAS::ModeloDocumentosADEFAS(bool conAnio, QObject* padre) : QAbstractTableModel(padre), conAnio_(conAnio)
{
    // rowCount() is the size of marcas_, so the grid has its minimum of blank rows before any
    // load.
    marcas_.assign(kFilasMinimas, false);
}

void ModeloDocumentosADEFAS::Carga(std::vector<DocumentoADEFAS> docs)
{
    beginResetModel();
    docs_ = std::move(docs);
    // Below the minimum the rows are padded up to it; from the minimum on, n documents get n + 1
    // rows, the last one a spare. Spare rows start unticked.
    marcas_.assign(std::max<size_t>(kFilasMinimas, docs_.size() + (docs_.size() >= kFilasMinimas ? 1 : 0)), false);
    totalOC_ = totalRO_ = sel_ = TotalExacto();
    for (size_t i = 0; i < docs_.size(); ++i) {
        // Each loaded document starts ticked, so the selection totals can simply be copied from
        // the full ones after the loop.
        marcas_[i] = true;
        (docs_[i].clase == ClaseDocumentoADEFAS::Recibo ? totalRO_ : totalOC_).Agrega(docs_[i].importe);
        sel_.Agrega(docs_[i].importe);
    }
    selOC_ = totalOC_;
    selRO_ = totalRO_;
    fila_ = 0;
    col_ = ColumnaFolio();
    endResetModel();
    // Sent after the reset ends, so a listener that reads the model finds rows, ticks and totals
    // in agreement.
    emit TotalesCambiados();
}

const DocumentoADEFAS* ModeloDocumentosADEFAS::Documento(int fila) const
{
    // Null for a spare row. The pointer goes into docs_, so it must not be kept across the next
    // Carga.
    return fila >= 0 && size_t(fila) < docs_.size() ? &docs_[size_t(fila)] : nullptr;
}

bool ModeloDocumentosADEFAS::Marcado(int fila) const
{
    return fila >= 0 && size_t(fila) < marcas_.size() && marcas_[size_t(fila)];
}

void ModeloDocumentosADEFAS::Marca(int fila, bool marcado)
{
    // The bound is marcas_, so a spare row can be ticked too; that changes no total and no result,
    // because those loops walk docs_. The totals are left as they were, and the caller must run
    // PoneTotales.
    if (fila < 0 || size_t(fila) >= marcas_.size() || marcas_[size_t(fila)] == marcado) return;
    marcas_[size_t(fila)] = marcado;
    emit dataChanged(index(fila, ColumnaMarca()), index(fila, ColumnaMarca()));
}

void ModeloDocumentosADEFAS::MarcaTodos(bool marcado)
{
    marcas_.assign(marcas_.size(), marcado);
    // One notice covers the whole column, and the totals are added up once instead of once per
    // row.
    if (!marcas_.empty()) emit dataChanged(index(0, ColumnaMarca()), index(rowCount() - 1, ColumnaMarca()));
    PoneTotales();
}

std::vector<DocumentoADEFAS> ModeloDocumentosADEFAS::Marcados() const
{
    std::vector<DocumentoADEFAS> r;
    // Walks docs_, not marcas_, which keeps ticked spare rows out. The result is a copy in list
    // order.
    for (size_t i = 0; i < docs_.size(); ++i)
        if (marcas_[i]) r.push_back(docs_[i]);
    return r;
}

void ModeloDocumentosADEFAS::PoneTotales()
{
    // The selection is summed again from zero, so repeated calls cannot drift. The full order and
    // receipt totals belong to Carga and are not touched here.
    selOC_ = selRO_ = sel_ = TotalExacto();
    for (size_t i = 0; i < docs_.size(); ++i) {
        if (!marcas_[i]) continue;
        (docs_[i].clase == ClaseDocumentoADEFAS::Recibo ? selRO_ : selOC_).Agrega(docs_[i].importe);
        sel_.Agrega(docs_[i].importe);
    }
    emit TotalesCambiados();
}

QString ModeloDocumentosADEFAS::TextoTotalOC() const
{
    return TextoTotalADEFAS(QStringLiteral("Total OC: "), totalOC_);
}
QString ModeloDocumentosADEFAS::TextoTotalRO() const
{
    return TextoTotalADEFAS(QStringLiteral("Total RO: "), totalRO_);
}
QString ModeloDocumentosADEFAS::TextoTotal() const
{
    // This label shows the ticked documents of both kinds together, unlike the OC and RO totals
    // above, which cover the whole list whatever is ticked.
    return TextoTotalADEFAS(QStringLiteral("Total : "), sel_);
}
QString ModeloDocumentosADEFAS::TextoSeleccionOC() const
{
    return TextoTotalADEFAS(QStringLiteral("Total Sel. OC: "), selOC_);
}
QString ModeloDocumentosADEFAS::TextoSeleccionRO() const
{
    return TextoTotalADEFAS(QStringLiteral("Total Sel. RO: "), selRO_);
}

int ModeloDocumentosADEFAS::BuscaFolio(const QString& texto) const
{
    // The match is exact and on the visible folio, so a receipt is found by its reference. When
    // several documents share the text, for instance in different years, the first in the list is
    // returned.
    for (size_t i = 0; i < docs_.size(); ++i)
        if (docs_[i].folioVisible == texto) return int(i);
    return -1;
}

int ModeloDocumentosADEFAS::BuscaNombre(const QString& texto, int desde) const
{
    // The search starts after `desde`, so passing the last hit finds the next one: 4 starts at row
    // 5, and -1 at row 0. It does not wrap round to the beginning.
    for (size_t i = size_t(std::max(0, desde + 1)); i < docs_.size(); ++i)
        if (docs_[i].nombre.contains(texto, Qt::CaseInsensitive)) return int(i);
    return -1;
}

void ModeloDocumentosADEFAS::PonCursor(int fila, int columna)
{
    const int antes = fila_;
    fila_ = fila;
    col_ = columna;
    // The cursor is stored as given, even outside the grid, so each repaint checks its own row.
    // The old row has to lose its colours as well as the new one gain them.
    if (antes >= 0 && antes < rowCount()) emit dataChanged(index(antes, 0), index(antes, columnCount() - 1));
    if (fila >= 0 && fila < rowCount()) emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

int ModeloDocumentosADEFAS::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(marcas_.size()); }

int ModeloDocumentosADEFAS::columnCount(const QModelIndex& padre) const
{
    // The reference is the last column, so its number plus one is the column count.
    return padre.isValid() ? 0 : ColumnaReferencia() + 1;
}

QString ModeloDocumentosADEFAS::Texto(int fila, int c) const
{
    // Spare rows have no document and show blank cells.
    const DocumentoADEFAS* d = Documento(fila);
    if (!d) return {};
    if (c == ColumnaTipo()) return d->Tipo();
    if (c == ColumnaAnio()) return QString::number(d->anio);
    if (c == ColumnaFolio()) return d->folioVisible;
    if (c == ColumnaNombre()) return d->nombre;
    if (c == ColumnaImporte()) return ImagenMoneda(d->importe, kImagenDocumentosADEFAS);
    if (c == ColumnaReferencia()) return d->Referencia();
    return {};
}

QVariant ModeloDocumentosADEFAS::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid()) return {};
    const bool actual = i.row() == fila_;
    const bool celda = actual && i.column() == col_;
    const bool marca = i.column() == ColumnaMarca();
    switch (rol) {
    // The tick column shows no text, only the check state of the next role.
    case Qt::DisplayRole: return marca ? QVariant() : QVariant(Texto(i.row(), i.column()));
    case Qt::CheckStateRole:
        if (!marca) return {};
        return Marcado(i.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (i.column() == ColumnaAnio() || i.column() == ColumnaFolio() || i.column() == ColumnaImporte())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // The current cell tells whether it can be changed: the tick cell takes the editable
        // colour, any other cell the read-only one.
        if (celda) return marca ? colores_adefas::kEditable : colores_adefas::kNoEditable;
        return actual ? colores_adefas::kRenglon : QColor(Qt::white);
    case Qt::ForegroundRole:
        if (celda) return marca ? QColor(Qt::black) : QColor(Qt::white);
        return actual ? QColor(Qt::white) : QColor(Qt::black);
    default: return {};
    }
}

bool ModeloDocumentosADEFAS::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    // Only the tick can be changed through the model; text given to any other column is refused.
    if (!i.isValid() || i.column() != ColumnaMarca() || rol != Qt::CheckStateRole) return false;
    Marca(i.row(), valor.toInt() == Qt::Checked);
    // Marca leaves the totals alone, so they are renewed here, before the view gets its answer.
    PoneTotales();
    return true;
}

Qt::ItemFlags ModeloDocumentosADEFAS::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // No column is given ItemIsEditable, so a view opens no text editor on these cells.
    if (i.column() == ColumnaMarca()) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloDocumentosADEFAS::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return QAbstractTableModel::headerData(seccion, o, rol);
    if (seccion == ColumnaTipo()) return QStringLiteral("Tipo");
    if (seccion == ColumnaAnio()) return QStringLiteral("Año");
    if (seccion == ColumnaFolio()) return QStringLiteral("Folio");
    if (seccion == ColumnaNombre()) return QStringLiteral("Nombre");
    if (seccion == ColumnaImporte()) return QStringLiteral("Importe");
    if (seccion == ColumnaReferencia()) return QStringLiteral("Referencia");
    return QString();
}

// --- Withdrawal ---

ResultadoRetiroADEFAS QuitaDocumentoADEFAS(sql::Conexion& con, const DocumentoADEFAS& d)
{
    using C = ClaseDocumentoADEFAS;
    // The payment check and the deletions share one transaction. Each early return below leaves
    // before Confirma, and none of them comes after a completed deletion except a failure in the
    // final loop.
    sql::Transaccion t(con);
    if (!t) return ResultadoRetiroADEFAS::Fallido;
    // The invoices of the document, and whether one of them or a payout line shows a payment.
    int tipoFactura = 1;
    // Invoices are found by kind and folio: 1 with the order's folio, 2 with the receipt's folio,
    // 3 with the entry of the instalment.
    QVariant folioFactura = d.folio;
    QString pago;
    QVariantList valoresPago;
    if (d.clase == C::Parcialidad) {
        const auto rs = con.Ejecuta(QStringLiteral("SELECT OCP_Entrada FROM CXP_ADEFASOrdenesParcialidades WHERE "
                                                   "OCP_Anio = ? AND OCP_Folio = ? AND OCP_Parcialidad = ?"),
                                    {d.anio, d.folio, d.parcialidad});
        if (!rs) return ResultadoRetiroADEFAS::Fallido;
        // An instalment that is no longer there counts as withdrawn, so a repeated request
        // succeeds. Nothing has been written at this point.
        if (rs->EOF_()) return ResultadoRetiroADEFAS::Quitado;  // already gone
        tipoFactura = 3;
        // The invoices of an instalment are filed under its OCP_Entrada, not its order folio, so
        // this must be read before the row is deleted.
        folioFactura = rs->Campo(0);
    } else if (d.clase == C::Recibo) {
        tipoFactura = 2;
    }
    if (d.clase == C::Recibo) {
        // Payout lines number the kinds differently from the invoices: 4 is a receipt here, and 3
        // is an order or an instalment.
        pago = PagoVivoDocumentoADEFAS(QStringLiteral("$TipoDoc = 4 AND $Anio = ? AND $FolioDoc = ?"));
        // Year and folio three times over, once for each part that PagoVivoDocumentoADEFAS writes.
        valoresPago = {d.anio, d.folio, d.anio, d.folio, d.anio, d.folio};
    } else if (d.clase == C::Parcialidad) {
        // A line names the instalment however its key was typed when it was saved ("17-2",
        // "017-02"): its key, or its order folio and what follows the folio and hyphen, zeros aside.
        pago = PagoVivoDocumentoADEFAS(
            QStringLiteral("$TipoDoc = 3 AND $Anio = ? AND ($Referencia = ? OR ($FolioDoc = ? AND $Referencia LIKE "
                           "'%-%' AND LTRIM(REPLACE($Referencia, ?, ''), '0') = ?))"));
        // Values in the order of the placeholders: for instalment 2 of folio 17 they are the year,
        // "17-2", 17, "17-" and "2". A line typed "017-02" misses the key, but taking out "17-"
        // leaves "002", and without its leading zeros that is "2".
        const QVariantList v{d.anio, d.Referencia(), d.folio, QString::number(d.folio) + QLatin1Char('-'),
                             QString::number(d.parcialidad)};
        valoresPago = v + v + v;
    } else {
        // The whole order ("15", "015"): its key, or its folio on a line that names no instalment.
        pago = PagoVivoDocumentoADEFAS(QStringLiteral(
            "$TipoDoc = 3 AND $Anio = ? AND ($Referencia = ? OR ($FolioDoc = ? AND $Referencia NOT LIKE '%-%'))"));
        // For folio 15 the key is "15". A line typed "015" is caught by its folio, and the hyphen
        // test keeps a payment of "15-1" from counting against the whole order.
        const QVariantList v{d.anio, d.Referencia(), d.folio};
        valoresPago = v + v + v;
    }
    // One count covers both signs of payment, an invoice marked as paid and a live payout line.
    // The three invoice values must come first, as their placeholders do in the text; an
    // instalment binds 3 + 15 = 18 values.
    const auto pagado = con.Ejecuta(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS x FROM CXP_ADEFASDetalleFacturas WHERE FAC_Anio = ? AND "
                       "FAC_TipoDoc = ? AND FAC_FolioDoc = ? AND FAC_Pagado = 1 UNION ALL ") +
            pago + QStringLiteral(") p"),
        QVariantList{d.anio, tipoFactura, folioFactura} + valoresPago);
    if (!pagado) return ResultadoRetiroADEFAS::Fallido;
    // A single payment is enough to refuse, and no row has been deleted yet.
    if (pagado->Campo(0).toInt() > 0) return ResultadoRetiroADEFAS::ConPagos;
    QStringList pasos;
    QList<QVariantList> valores;
    // The invoices go first for every class, with the same kind and folio that were checked above.
    pasos << QStringLiteral("DELETE FROM CXP_ADEFASDetalleFacturas WHERE FAC_Anio = ? AND FAC_TipoDoc = ? AND FAC_FolioDoc = ?");
    valores << QVariantList{d.anio, tipoFactura, folioFactura};
    switch (d.clase) {
    case C::Orden:
        // Lines are deleted before their header. Both lists must grow in step, because the loop
        // below pairs statement i with values i.
        pasos << QStringLiteral("DELETE FROM CXP_ADEFASOrdenesD WHERE OCD_Anio = ? AND OCD_Folio = ?")
              << QStringLiteral("DELETE FROM CXP_ADEFASOrdenes WHERE OCE_Anio = ? AND OCE_Folio = ?");
        valores << QVariantList{d.anio, d.folio} << QVariantList{d.anio, d.folio};
        break;
    case C::Parcialidad:
        pasos << QStringLiteral("DELETE FROM CXP_ADEFASOrdenesParcialidades WHERE OCP_Anio = ? AND OCP_Folio = ? AND "
                                "OCP_Parcialidad = ?");
        // Only this instalment goes; the others of the same order stay.
        valores << QVariantList{d.anio, d.folio, d.parcialidad};
        break;
    case C::Recibo:
        // Three statements share the same year and folio, so the values are added three times.
        pasos << QStringLiteral("DELETE FROM CXP_ADEFASRecibosD WHERE ROD_Anio = ? AND ROD_Folio = ?")
              << QStringLiteral("DELETE FROM CXP_ADEFASRecibosRet WHERE ROR_Anio = ? AND ROR_Folio = ?")
              << QStringLiteral("DELETE FROM CXP_ADEFASRecibos WHERE ROE_Anio = ? AND ROE_Folio = ?");
        valores << QVariantList{d.anio, d.folio} << QVariantList{d.anio, d.folio} << QVariantList{d.anio, d.folio};
        break;
    }
    // Only a negative answer is a failure. Deleting no rows is accepted, as for a receipt without
    // CXP_ADEFASRecibosRet rows.
    for (int i = 0; i < pasos.size(); ++i)
        if (con.EjecutaCambio(pasos[i], valores[i]) < 0) return ResultadoRetiroADEFAS::Fallido;
    // The document counts as withdrawn only once the commit succeeds; a commit that fails is
    // reported like a failed statement.
    return t.Confirma() ? ResultadoRetiroADEFAS::Quitado : ResultadoRetiroADEFAS::Fallido;
}

}  // namespace provexa
