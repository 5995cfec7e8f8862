/*
 * Keeps the lines of a count as grid texts, judges edits to them, and reads and writes the
 * database for a single line. AntesDeEditar decides whether a cell may open; ValidaClave and
 * ValidaFisica judge the typed text. All three are const and answer with an EfectoConteo (refusal,
 * text to keep, next cell) that the caller must apply. Rows count from 1 and columns from 0, and
 * total_, the number of counted lines, is kept apart from the rows stored.
 */
#include "inventory/physical/lineas_conteo.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/physical/textos_conteo.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa::conteo {

namespace {

constexpr int kLongitudCantidad = 12;
const QString kTablaCuerpoConteo = QStringLiteral("INV_CuerpoInventarioFisico");

// The values follow the order of the question marks; a statement that embeds this text must place
// them at the same point among its own.
CondicionSQL CondicionLlave(const LlaveConteo& l)
{
    return CondicionSQL(QStringLiteral("EMP_Clave = ? AND CIF_ForClave = ? AND CIF_Folio = ?"),
                        {l.empresa, l.formato, l.folio});
}

}  // namespace

QString TextoCantidad(Moneda m) { return TextoCeldaNumero(m); }

bool BuscaExistenciaConteo(const ConexionRef& con, int empresa, int almacen, const QDate& fecha, const QString& codigo,
                           ExistenciaConteo& r)
{
    r = ExistenciaConteo();
    // The product with its last movement in the warehouse up to the date, when it has one.
    const CondicionSQL saldo = ExistenciaAFecha(
        fecha, CondicionSQL(QStringLiteral("EMP_Clave = ? AND ALM_Clave = ? AND PRD_Codigo = ?"), {empresa, almacen, codigo}));
    // The left join keeps a product that has no movement, with null existence and cost. The values
    // of the inner query go first because its placeholders come before the final code.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT P.PRD_Descripcion, E.Existencia, E.Costo FROM GEN_Producto P LEFT JOIN (") + saldo.texto +
            QStringLiteral(") E ON E.PRD_Codigo = P.PRD_Codigo WHERE P.PRD_Codigo = ?"),
        saldo.valores + QVariantList{codigo});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    r.existe = true;
    r.descripcion = NuloATexto(rs->Campo(0));
    r.existencia = LeeMoneda(rs->Campo(1));
    r.costo = LeeMoneda(rs->Campo(2));
    return true;
}

EscrituraRenglon EscribeRenglonConteo(sql::Conexion& con, const LlaveConteo& llave, std::optional<int64_t> version,
                                      const QDate& fecha, const RenglonConteo& renglon)
{
    // Refused before a transaction is opened. A physical count of 0 passes, since only values
    // below zero are rejected.
    if (renglon.fisica < Moneda() || !CabeEnColumna(renglon.fisica) || !CabeEnColumna(renglon.teorica) ||
        !CabeEnColumna(renglon.costo))
        return EscrituraRenglon::Rehusado;
    sql::Transaccion t(con);
    if (!t) return EscrituraRenglon::Falla;
    const CondicionSQL clave = CondicionLlave(llave);
    // The claim comes before the line is touched, so that nothing is written over a document that
    // is no longer the one loaded.
    const ReclamoVersion reclamo = ReclamaVersion(con, kTablaCuerpoConteo, clave, version);
    if (reclamo == ReclamoVersion::Falla) return EscrituraRenglon::Falla;
    if (reclamo != ReclamoVersion::Hecho) {
        // Changed, applied, cancelled or removed at another workstation since it was loaded.
        t.Deshace();
        RegistraDocumentoModificado(con);
        return EscrituraRenglon::Modificado;
    }
    const sql::Motor motor = con.motor();
    // Only the physical existence changes on a line already stored; its theoretical existence and
    // cost stay as they were inserted.
    const int cambiadas = con.EjecutaCambio(
        QStringLiteral("UPDATE INV_DetalleInventarioFisico SET DIF_ExiFisica = ? WHERE ") + clave.texto +
            QStringLiteral(" AND PRD_Codigo = ?"),
        QVariantList{ValorMoneda(renglon.fisica, motor)} + clave.valores + QVariantList{renglon.codigo});
    if (cambiadas < 0) return EscrituraRenglon::Falla;
    // Zero rows changed is taken as a product without a line yet, which is then inserted; a
    // negative result has already left as a failure.
    if (cambiadas == 0) {
        const RecordsetRef m = con.Ejecuta(
            QStringLiteral("SELECT MAX(DIF_Consecutivo) FROM INV_DetalleInventarioFisico WHERE ") + clave.texto, clave.valores);
        if (!m) return EscrituraRenglon::Falla;
        const int siguiente = (m->EOF_() ? 0 : NuloALargo(m->Campo(0))) + 1;
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleInventarioFisico (EMP_Clave, CIF_ForClave, CIF_Folio, "
                                             "CIF_Fecha, DIF_Consecutivo, PRD_Codigo, DIF_ExiTeorica, DIF_ExiFisica, "
                                             "DIF_Costo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {llave.empresa, llave.formato, llave.folio, fecha, siguiente, renglon.codigo,
                               ValorMoneda(renglon.teorica, motor), ValorMoneda(renglon.fisica, motor),
                               ValorMoneda(renglon.costo, motor)}) != 1)
            return EscrituraRenglon::Falla;
    }
    if (!t.Confirma()) return EscrituraRenglon::Falla;
    return EscrituraRenglon::Escrito;
}

// ---------------------------------------------------------------------------------------------

int LineasConteo::Filas() const
{
    // The extra row leaves room for the next product: 40 counted lines need at least 41 rows.
    return std::max({kFilasMinimas, int(filas_.size()), total_ + 1});
}

// Grows the storage and never shrinks it, so a smaller n loses no rows.
void LineasConteo::AseguraFilas(int n)
{
    if (n > int(filas_.size())) filas_.resize(size_t(n));
}

// A cell outside the stored rows or columns reads as empty, which lets callers ask for rows not
// yet created.
QString LineasConteo::Texto(int fila, int columna) const
{
    if (fila < 1 || fila > int(filas_.size()) || columna < 0 || columna >= kColumnasConteo) return {};
    return filas_[size_t(fila - 1)][size_t(columna)];
}

// Writing beyond the stored rows creates the ones in between, but total_ does not move: storing
// text does not by itself count a line.
void LineasConteo::PonTexto(int fila, int columna, const QString& texto)
{
    if (fila < 1 || columna < 0 || columna >= kColumnasConteo) return;
    AseguraFilas(fila);
    filas_[size_t(fila - 1)][size_t(columna)] = texto;
}

void LineasConteo::Limpia()
{
    filas_.clear();
    resaltadas_.clear();
    total_ = 0;
}

// Rows below move up one, and the highlights must move with them. Taking out row 3 drops its
// highlights, leaves those of row 2 and carries those of row 5 to row 4.
void LineasConteo::EliminaFila(int fila)
{
    if (fila < 1) return;
    if (fila <= int(filas_.size())) filas_.erase(filas_.begin() + (fila - 1));
    // Removing a row past the counted ones leaves the total as it was.
    if (fila <= total_) --total_;
    QSet<int> movidas;
    for (int k : std::as_const(resaltadas_)) {
        const int f = k / kColumnasConteo, c = k % kColumnasConteo;
        if (f < fila) movidas.insert(k);
        else if (f > fila) movidas.insert(Llave(f - 1, c));
    }
    resaltadas_ = movidas;
}

Moneda LineasConteo::Monto(int fila, int columna) const { return TextoAMoneda(Texto(fila, columna)); }

EfectoConteo LineasConteo::AntesDeEditar(int fila, int columna, int longitudClave) const
{
    EfectoConteo e;
    // With 4 counted lines, row 5 may be opened but row 6 may not, unless its code reads as a
    // number of 1 or more.
    const bool lejos = fila > total_ + 1 && Val(Texto(fila, kColClave)) < 1;
    // A quantity needs a product first, so a row without a code accepts only the code column.
    const bool sinClave = columna != kColClave && Texto(fila, kColClave).trimmed().isEmpty();
    if (lejos || sinClave || columna == kColDescripcion || columna == kColTeorica) {
        e.rechazada = true;
        e.cursor = CeldaConteo{total_ + 1, kColClave};
        return e;
    }
    e.longitudEditor = columna == kColClave ? longitudClave : kLongitudCantidad;
    return e;
}

// Returns 0 when no other line has the product, which is unambiguous because rows start at 1.
// Stored codes pass through the mask before comparing, so the code given must already be in that
// form; excepto leaves out the row being edited.
int LineasConteo::FilaConProducto(const QString& codigo, int excepto, const SegmentosMascara& mascaras) const
{
    for (int f = 1; f <= total_; ++f) {
        if (f == excepto) continue;
        QString otro = Texto(f, kColClave);
        int16_t modo = 0;
        if (ValidaCodigoSegmentado(otro, modo, mascaras) == codigo) return f;
    }
    return 0;
}

EfectoConteo LineasConteo::ValidaClave(const ConexionRef& con, int fila, const QString& texto,
                                       const SegmentosMascara& mascaras) const
{
    EfectoConteo e;
    // A blank code is neither refused nor given a replacement text.
    if (texto.trimmed().isEmpty()) return e;
    QString codigo = texto;
    int16_t modo = 0;
    codigo = ValidaCodigoSegmentado(codigo, modo, mascaras);
    const std::optional<bool> existe = ExisteConReintento(
        con, QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ?"), {codigo});
    // No answer means the query failed, so the edit is refused without claiming that the product
    // does not exist.
    if (!existe) {
        e.rechazada = e.cancelaEditor = true;
        return e;
    }
    if (!*existe) {
        Mensaje(textos::kProductoNoExiste, Icono::Critico, textos::kTituloERROR);
        e.rechazada = e.cancelaEditor = true;
        return e;
    }
    e.texto = codigo;
    // The normalised text set above is withdrawn when another line has the product, and the cursor
    // goes to that line's physical count instead.
    if (const int otra = FilaConProducto(codigo, fila, mascaras)) {
        Mensaje(textos::kProductoRepetido, Icono::Critico, textos::kTituloActualizar);
        e.rechazada = e.cancelaEditor = true;
        e.texto.reset();
        e.cursor = CeldaConteo{otra, kColFisica};
    }
    return e;
}

EfectoConteo LineasConteo::ValidaFisica(const QString& texto) const
{
    EfectoConteo e;
    QString t = texto;
    // Separators go before reading, so "1,250.5" is taken as 1250.5.
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    const double v = Val(t);
    if (v < 0) {
        Mensaje(textos::kFisicoNegativo, Icono::Critico, textos::kTituloERROR);
        e.rechazada = e.cancelaEditor = true;
        return e;
    }
    // A plain number is read exactly: through a double the column's largest quantity and the
    // first one past it (100,000,000,000,000) are the same value. Any other text keeps its
    // numeric reading, refused from the first value past the column on.
    const std::optional<Moneda> exacta = ImporteCapturado(t);
    if (!exacta && v >= 1e14) {
        Mensaje(textos::kCantidadExcedida, Icono::Critico, textos::kTituloERROR);
        e.rechazada = e.cancelaEditor = true;
        return e;
    }
    // Zero is a valid count and is kept as "0"; only this branch sets abajo.
    if (v == 0) {
        e.texto = QStringLiteral("0");
        e.abajo = true;
    } else {
        // Kept as the amount the column will hold.
        e.texto = TextoCantidad(exacta ? *exacta : Moneda::DeDoble(v));
    }
    return e;
}

QString LineasConteo::DatosBITdeIF() const
{
    int renglones = 0;
    // A sum past the money type is left out of the text, never written short of a line.
    std::optional<Moneda> suma = Moneda();
    for (int f = 1; f <= int(filas_.size()); ++f) {
        if (Texto(f, kColClave).trimmed().isEmpty()) continue;
        ++renglones;
        // Once the sum overflows it stays empty, while the rows go on being counted.
        if (suma) suma = Moneda::Suma(*suma, Monto(f, kColFisica));
        // Applied to the running sum after each line; moving it out of the loop could change the
        // figure.
        if (suma) suma = EnteroPar(*suma);
    }
    return QStringLiteral(" con Renglones = ") + QString::number(renglones) +
           QStringLiteral(" Cantidad Existecia Física: ") + (suma ? TextoCantidad(*suma) : QString());
}

}  // namespace provexa::conteo
