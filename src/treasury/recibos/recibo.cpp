/*
 * Holds the receipt rules that need no window: the type and status tables, the reading and writing
 * of invoice grid rows, the key filter of the header fields and the reads of the header table.
 * Invoice checks are delegated to the purchase receipt's rules after the grid is converted to
 * their layout. The repository separates a failed read from an empty answer, and TotalRetenciones
 * relies on that to tell a missing figure from a zero one.
 */
#include "treasury/recibos/recibo.h"

#include "core/basedatos.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "inventory/receipts/facturas_entrada.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/procedimientos.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::recibos {

namespace {

// The purchase receipt's invoice rules read the same row without the ISR column: a receipt's
// row is handed to them in their own layout.
entradas::FacturasEntrada ComoFacturasEntrada(const FacturasRecibo& f)
{
    // Same number of rows as the grid, with row 0 left blank, so a row number means the same on
    // both sides and can be passed on unchanged.
    entradas::FacturasEntrada e;
    e.filas.resize(f.filas.size());
    for (size_t i = 1; i < f.filas.size(); ++i) {
        // The cells are matched by position. Leaving out kRetIsr moves the amount, directory key
        // and UUID one place to the left of their colfac index.
        const RenglonFacturaRecibo& r = f.filas[i];
        e.filas[i] = {r[colfac::kFactura], r[colfac::kFecha], r[colfac::kVencimiento], r[colfac::kPorIva],
                      r[colfac::kImporte],  r[colfac::kDirectorio], r[colfac::kUuid]};
    }
    return e;
}

}  // namespace

// The entries must stay in code order without gaps, because BuscaTipoRecibo finds a type by its
// position.
const std::array<TipoRecibo, kTiposRecibo>& TiposRecibo()
{
    // codigo, texto, invoice total checked, retentions, expenses to verify, budget relaxed
    static const std::array<TipoRecibo, kTiposRecibo> tipos = {{
        {1, QStringLiteral("Normal"), true, false, false, false},
        {2, QStringLiteral("Gastos por comprobar"), false, false, true, false},
        {3, QStringLiteral("Retenciones o Deducciones"), true, true, false, false},
        {4, QStringLiteral("Normal - Sin factura"), false, false, false, false},
        {5, QStringLiteral("Retenciones o Deducciones - Sin factura"), false, true, false, false},
        {6, QStringLiteral("Otras cuentas por pagar"), true, false, false, true},
        {7, QStringLiteral("Otras cuentas por pagar - Sin factura"), false, false, false, true},
        {8, QStringLiteral("Obras"), false, false, false, false},
        {9, QStringLiteral("Traspaso cuenta"), false, false, false, true},
    }};
    return tipos;
}

const TipoRecibo* BuscaTipoRecibo(int codigo)
{
    // Code 9 reads index 8; 0 and 10 answer nullptr. The pointer leads into the static table, so
    // the caller does not own it and it stays valid.
    return codigo >= 1 && codigo <= kTiposRecibo ? &TiposRecibo()[size_t(codigo - 1)] : nullptr;
}

// The order must follow the enum Estatus: DatosEstatus uses the enum value as the index.
const std::array<EstatusRecibo, 3>& EstatusRecibos()
{
    static const std::array<EstatusRecibo, 3> estatus = {{
        {Estatus::Comprometido, QString(), QStringLiteral("**COMPROMETIDO**"), QStringLiteral("lblComprometido")},
        {Estatus::Ejercido, QStringLiteral("A"), QStringLiteral("**EJERCIDO**"), QStringLiteral("lblActualizado")},
        {Estatus::Baja, QStringLiteral("B"), QStringLiteral("**BAJA**"), QStringLiteral("lblBaja")},
    }};
    return estatus;
}

const EstatusRecibo* BuscaEstatus(const QString& valor)
{
    const QString v = valor.trimmed();
    for (const EstatusRecibo& e : EstatusRecibos())
        if (e.valor == v) return &e;
    return nullptr;
}

const EstatusRecibo& DatosEstatus(Estatus e) { return EstatusRecibos()[size_t(e)]; }

QString FacturasRecibo::Celda(int fila, int columna) const
{
    // Row 0, the heading, is refused like a row past the end, so callers may ask for a
    // neighbouring cell without checking the range first.
    if (fila < 1 || fila > Ultima() || columna < 0 || columna >= kColumnasFacturaRecibo) return {};
    return filas[size_t(fila)][size_t(columna)];
}

bool FacturaCompleta(const FacturasRecibo& f, int fila)
{
    // The ISR cell is tested here because the shared rule's layout has no such column. Testing it
    // first also spares copying the grid for a row that already fails.
    return !f.Celda(fila, colfac::kRetIsr).isEmpty() && entradas::ValidaFactura(ComoFacturasEntrada(f), fila);
}

bool FacturaRepetida(const FacturasRecibo& f, int fila)
{
    return entradas::FacturaDuplicada(ComoFacturasEntrada(f), fila);
}

std::optional<Moneda> TotalFacturas(const FacturasRecibo& f)
{
    return entradas::TotalFacturasEntrada(ComoFacturasEntrada(f));
}

std::vector<FacturaRecibo> FacturasDeRejilla(const FacturasRecibo& f)
{
    std::vector<FacturaRecibo> r;
    for (int fila = 1; fila <= f.Ultima(); ++fila) {
        const auto celda = [&](int c) { return f.Celda(fila, c).trimmed(); };
        // Rows without a number are skipped but still counted: with rows 1 and 3 filled, the
        // result has two invoices whose renglon is 1 and 3.
        if (celda(colfac::kFactura).isEmpty()) continue;
        FacturaRecibo x;
        x.factura = celda(colfac::kFactura);
        x.fecha = NuloAFecha(celda(colfac::kFecha));
        x.vencimiento = NuloAFecha(celda(colfac::kVencimiento));
        x.porIva = celda(colfac::kPorIva);
        // "si" and "SI" count as well; other text, a blank included, means no retention.
        x.retIsr = celda(colfac::kRetIsr).compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0;
        x.importe = TextoAMoneda(f.Celda(fila, colfac::kImporte));
        x.directorio = TextoALargo(celda(colfac::kDirectorio));
        x.uuid = celda(colfac::kUuid);
        x.renglon = fila;
        r.push_back(std::move(x));
    }
    return r;
}

// The counterpart of FacturasDeRejilla: the cells must stand in colfac order. An invalid date or
// an absent directory key becomes an empty cell, and renglon is left out because the position in
// the grid carries it.
RenglonFacturaRecibo RenglonDeFactura(const FacturaRecibo& f)
{
    const auto fecha = [](const QDate& d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    return {f.factura,
            fecha(f.fecha),
            fecha(f.vencimiento),
            f.porIva,
            f.retIsr ? QStringLiteral("Si") : QStringLiteral("No"),
            ImagenMoneda(f.importe, QStringLiteral("#,###,###,###.#0")),
            f.directorio ? QString::number(*f.directorio) : QString(),
            f.uuid};
}

int FiltraTeclaDatoRecibo(int campo, int tecla, const QString& textoSinFormato, int maxLength, bool haySeleccion,
                          bool vacio)
{
    constexpr int kRetrocesoDato = 8, kEnterDato = 13;
    int t = tecla;
    // Raised before the tests below, so the policy type takes a typed "d" as "D". Only a to z are
    // raised; an accented letter passes as typed.
    if (t >= 'a' && t <= 'z') t = t - 'a' + 'A';
    const bool control = t == kRetrocesoDato || t == kEnterDato;
    // A maxLength of 0, or of 32767 and more, sets no limit. A selection lifts the limit because
    // the typed key replaces it.
    if (maxLength > 0 && maxLength < 32767 && !control && !haySeleccion && textoSinFormato.size() >= maxLength) return 0;
    const bool digito = t >= '0' && t <= '9';
    if (campo == 0 || campo == 9) return digito || control ? t : 0;
    if (campo >= 6 && campo <= 8) {
        // Enter has its own branch, ahead of the control test that would otherwise let it through
        // on an empty account level.
        if (t == kEnterDato) return vacio ? 0 : t;
        return digito || control || t == ' ' ? t : 0;
    }
    if (campo == 10) return (t >= 'A' && t <= 'Z') || control ? t : 0;
    return t;
}

// Asks the filter again with no length limit, which leaves just the field's character rule. In
// field 10 a "5" gets the letters-only text, while an "x" refused there gets the text for a full
// field.
QString MotivoTeclaDatoRecibo(int campo, QChar caracter)
{
    // Taken by an empty field: it was refused because the field is full.
    if (FiltraTeclaDatoRecibo(campo, caracter.unicode(), QString(), 0, false, false) != 0)
        return QStringLiteral("No se tomó \"%1\": el campo ya está completo.").arg(caracter);
    QString que;
    switch (campo) {
    case 0: que = QStringLiteral("la Referencia acepta solo números"); break;
    case 9: que = QStringLiteral("la Póliza acepta solo números"); break;
    case 10: que = QStringLiteral("el Tipo de póliza acepta solo letras"); break;
    case 6:
    case 7:
    case 8: que = QStringLiteral("la cuenta acepta solo números y espacios"); break;
    default: que = QStringLiteral("el campo ya está completo"); break;
    }
    return QStringLiteral("No se tomó \"%1\": %2.").arg(caracter, que);
}

std::optional<int32_t> RepositorioRecibos::BuscaUltimo() const
{
    const RecordsetRef rs =
        con_ ? con_->Ejecuta(QStringLiteral("SELECT MAX(SPA_Folio) AS Ultimo FROM COM_VDReciboSolicPago")) : nullptr;
    if (!rs) {
        ManejaErrorBD(con_);
        return std::nullopt;
    }
    // MAX over an empty table still returns one row, holding Null, so that case goes through
    // NuloALargo and not through the end-of-data test.
    return rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Ultimo")));
}

RepositorioRecibos::Busqueda RepositorioRecibos::Busca(Accion accion, int32_t folioActual) const
{
    Busqueda r;
    QVariantList valores{int(accion)};
    // The procedure takes the current folio only for the previous and next moves; first and last
    // send the action alone.
    if (accion == Accion::Anterior || accion == Accion::Siguiente) valores << folioActual;
    const RecordsetRef rs =
        con_ ? sql::EjecutaProcedimiento(*con_, QStringLiteral("COM_VD_Busqueda"), valores) : nullptr;
    if (!rs) {
        ManejaErrorBD(con_);
        return r;
    }
    r.ok = true;
    // With ok already true, an unset folio means that the search ran and found no receipt.
    if (!rs->EOF_() && !rs->Campo(QStringLiteral("SPA_Folio")).isNull())
        r.folio = NuloALargo(rs->Campo(QStringLiteral("SPA_Folio")));
    return r;
}

std::optional<int32_t> RepositorioRecibos::NuevoFolio(int empresa) const
{
    const std::optional<int32_t> ultimo = BuscaUltimo();
    if (!ultimo) return std::nullopt;
    // The text goes in as the proposed folio and is read back after the reservation. With 120 as
    // the highest folio it asks for 121, and what the call leaves in the text is the answer. con_
    // can be dereferenced because BuscaUltimo answers nothing without a connection.
    QString campoFolio = QString::number(*ultimo + 1);
    if (!ReservaFolio(*con_, empresa, campoFolio, true, *ultimo + 1, tipo_folio::kReciboOficial)) {
        ManejaErrorBD(con_);
        return std::nullopt;
    }
    return campoFolio.toInt();
}

bool RepositorioRecibos::LiberaFolios(int empresa) const
{
    QString sinUso;
    if (!con_ || !ReservaFolio(*con_, empresa, sinUso, false, 0, tipo_folio::kReciboOficial)) {
        ManejaErrorBD(con_);
        return false;
    }
    return true;
}

RepositorioRecibos::Encabezado RepositorioRecibos::EstatusDe(int32_t folio) const
{
    Encabezado r;
    const RecordsetRef rs =
        con_ ? con_->Ejecuta(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"),
                             {folio})
             : nullptr;
    if (!rs) {
        ManejaErrorBD(con_);
        return r;
    }
    r.ok = true;
    // estatus stays unset when there is no row, which keeps an absent receipt apart from one whose
    // status is blank.
    if (!rs->EOF_()) r.estatus = NuloATexto(rs->Campo(0)).trimmed();
    return r;
}

std::optional<Moneda> RepositorioRecibos::RetencionesGuardadas(int32_t folio) const
{
    const RecordsetRef rs =
        con_ ? con_->Ejecuta(QStringLiteral("SELECT SUM(COALESCE(SPA_Importe, 0)) AS TotalRet "
                                            "FROM COM_VDReciboSolicPagoRet WHERE SPA_Folio = ?"),
                             {folio})
             : nullptr;
    if (!rs) {
        ManejaErrorBD(con_);
        return std::nullopt;
    }
    // SUM over no rows also returns one row with Null, so a receipt without retentions is answered
    // by LeeMoneda.
    return rs->EOF_() ? Moneda() : LeeMoneda(rs->Campo(QStringLiteral("TotalRet")));
}

std::optional<Moneda> TotalRetenciones(const RepositorioRecibos& repo, int32_t folio,
                                       const std::vector<LineaRecibo>& lineas, Moneda importeIva,
                                       const QString& titulo)
{
    TotalExacto total;
    for (const LineaRecibo& l : lineas) total.Agrega(l.importe);
    total.Agrega(importeIva);
    const std::optional<Moneda> retenido = repo.RetencionesGuardadas(folio);
    // The failed read was already reported by the repository, so no second message is shown.
    if (!retenido) return std::nullopt;
    // The gross must fit the money type before the subtraction, even if the net would fit. Lines
    // of 1000.00 and 500.00 with VAT of 240.00 and retentions of 150.00 give 1590.00.
    const std::optional<Moneda> neto = total.Valor() ? Moneda::Resta(*total.Valor(), *retenido) : std::nullopt;
    if (!neto) Mensaje(reportes_tesoreria::kTotalesExcedidos, Icono::Informacion, titulo);
    return neto;
}

QString TextoTotalRecibo(Moneda total) { return ImagenMoneda(total, QStringLiteral("#,###,###,###.#0")); }

}  // namespace provexa::recibos
