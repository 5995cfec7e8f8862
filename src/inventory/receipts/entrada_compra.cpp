/*
 * Moves purchase receipts between the database and the text model the form shows, and hands out
 * their folios. Both loading and navigation end in EnPantalla, so a stored receipt is first read
 * as values and its texts are made from those. A new receipt takes the other path: a folio is
 * proposed and reserved, then a cleared model gets that folio and the date. The checks report a
 * refusal themselves through a message and tell the caller only the outcome.
 */
#include "inventory/receipts/entrada_compra.h"

#include <cmath>

#include "core/basedatos.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/receipts/documento_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::entradas {
namespace {

const QString kCuerpoEntrada = QStringLiteral("SELECT * FROM INV_CuerpoEntradaCompra ");

// A stored receipt read as the window shows it, its totals worked out into its cells.
LecturaEntrada EnPantalla(LecturaEntradaGuardada d)
{
    // ok is copied before the document is tested, so callers can tell ok with no entrada (nothing
    // found) from ok false (the read failed).
    LecturaEntrada l;
    l.ok = d.ok;
    if (!d.documento) return l;
    l.entrada = PantallaDe(*d.documento);
    return l;
}

}  // namespace

LecturaEntrada CargaEntrada(const ConexionRef& con, const RecordsetRef& rs)
{
    return EnPantalla(LeeDocumentoEntrada(con, rs));
}

QString TextoCampoImporte(Moneda m)
{
    return m == Moneda() ? QString() : ImagenMoneda(m, QStringLiteral("#,##0.00"));
}

LecturaEntrada LeeEntrada(const ConexionRef& con, int empresa, int32_t folio)
{
    return EnPantalla(LeeDocumentoEntrada(con, empresa, folio));
}

LecturaEntrada LeeNavegacion(const ConexionRef& con, int empresa, Navegacion nav, int32_t folioActual)
{
    switch (nav) {
        case Navegacion::Primero:
        case Navegacion::Ultimo: {
            // Only this fixed word, MIN or MAX, goes into the SQL text; the values stay bound
            // parameters. The company and format filter is repeated inside the subquery because
            // folios repeat across companies. With no receipts the subquery yields NULL, which
            // equals no folio, so no row comes back.
            const QString extremo = nav == Navegacion::Primero ? QStringLiteral("MIN") : QStringLiteral("MAX");
            return CargaEntrada(
                con, LeeConReintento(
                         con,
                         kCuerpoEntrada + QStringLiteral("WHERE EMP_Clave = ? AND CEC_ForClave = ? AND CEC_Folio = "
                                                         "(SELECT %1(CEC_Folio) FROM INV_CuerpoEntradaCompra "
                                                         "WHERE EMP_Clave = ? AND CEC_ForClave = ?)")
                                              .arg(extremo),
                         {empresa, kForClaveEntrada, empresa, kForClaveEntrada}));
        }
        // The strict comparison with the descending order picks the nearest lower folio, so gaps
        // are skipped and folioActual need not exist: from 8, with 3 and 5 stored, it finds 5.
        // Values are bound in placeholder order: folio, format, company.
        case Navegacion::Anterior:
            return CargaEntrada(
                con, LeeConReintento(con,
                                     QStringLiteral("SELECT TOP 1 * FROM INV_CuerpoEntradaCompra WHERE CEC_Folio < ? "
                                                    "AND CEC_ForClave = ? AND EMP_Clave = ? ORDER BY CEC_Folio DESC"),
                                     {folioActual, kForClaveEntrada, empresa}));
        case Navegacion::Siguiente:
            return CargaEntrada(
                con, LeeConReintento(con,
                                     QStringLiteral("SELECT TOP 1 * FROM INV_CuerpoEntradaCompra WHERE CEC_Folio > ? "
                                                    "AND CEC_ForClave = ? AND EMP_Clave = ? ORDER BY CEC_Folio"),
                                     {folioActual, kForClaveEntrada, empresa}));
    }
    // Reached only by a value outside the enum; the default result has ok false.
    return {};
}

std::optional<int32_t> ProponeFolioEntrada(const ConexionRef& con, int empresa)
{
    const RecordsetRef rs =
        LeeConReintento(con,
                        QStringLiteral("SELECT ") +
                            UltimoFolioDe(con->motor(), QStringLiteral("INV_CuerpoEntradaCompra"), QStringLiteral("CEC_Folio"),
                                          QStringLiteral("CEC_ForClave = ? AND EMP_Clave = ?")) +
                            QStringLiteral(" + 1 AS Folio"),
                        {kForClaveEntrada, empresa});
    // A failed read must not fall through to folio 1, which could already be taken.
    if (!rs) return std::nullopt;
    const int32_t folio = rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Folio")));
    // No row, or a result of zero or less, starts the numbering at 1.
    return folio > 0 ? folio : 1;
}

// The folio returned is the one ReservaFolio leaves in campoFolio, which may differ from the
// proposal, so callers must use this result and not the proposed number.
std::optional<int32_t> NuevoFolioEntrada(const ConexionRef& con, int empresa)
{
    const std::optional<int32_t> propuesta = ProponeFolioEntrada(con, empresa);
    if (!propuesta || !con) return std::nullopt;
    QString campoFolio;
    if (!ReservaFolio(*con, empresa, campoFolio, true, *propuesta, tipo_folio::kEntradaCompra)) return std::nullopt;
    return campoFolio.toInt();
}

bool LiberaFolioEntrada(const ConexionRef& con, int empresa)
{
    if (!con) return false;
    // The call needs a text to write to even when freeing; its content is ignored here.
    QString sinUso;
    return ReservaFolio(*con, empresa, sinUso, false, 0, tipo_folio::kEntradaCompra);
}

EntradaCompra EntradaNueva(int32_t folio, const QDate& hoy)
{
    EntradaCompra e;
    // A default model has empty cells, so this call is what puts "0" in the computed columns of
    // its rows.
    LimpiaPantalla(e);
    e.campos[campo::kFolio] = QString::number(folio);
    e.campos[campo::kFecha] = hoy.toString(QStringLiteral("dd/MM/yyyy"));
    return e;
}

void LimpiaPantalla(EntradaCompra& e)
{
    // Starting at kOrden leaves fields 0 and 1, the folio and the date, as they were.
    for (int i = campo::kOrden; i < kCamposEntrada; ++i) e.campos[size_t(i)].clear();
    for (RenglonEntrada& r : e.renglones) {
        for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 16}) r[size_t(c)].clear();
        // These columns hold keys and computed figures and restart at "0" rather than empty.
        for (int c : {col::kClaveIva, col::kIva, col::kAcumulado, col::kDescuento, col::kProrrateo})
            r[size_t(c)] = QStringLiteral("0");
    }
    e.etiquetas = {};
    e.estatus.clear();
    e.lineas = 0;
    // Drops the links to order lines, so rows typed next do not move those of the previous
    // receipt.
    std::fill(e.renglonesOrden.begin(), e.renglonesOrden.end(), 0);
}

bool ValidaDatos(const std::vector<RenglonEntrada>& renglones)
{
    for (const RenglonEntrada& r : renglones) {
        // Rows after the first gap are not looked at: with warehouses in rows 0 and 2 only, row 2
        // goes unchecked.
        if (r[col::kAlmacen].trimmed().isEmpty()) return true;
        // Only a blank text fails; a typed "0" passes this check.
        if (r[col::kRecibido].trimmed().isEmpty()) {
            Mensaje(textos::kDatosIncompletos, Icono::Informacion);
            return false;
        }
    }
    return true;
}

bool ValidaFechaEntrada(const EntradaCompra& e)
{
    if (NuloAFecha(e.campos[campo::kFecha].trimmed()).isValid()) return true;
    Mensaje(textos::kFechaRequerida, Icono::Critico, QStringLiteral("ERROR"));
    return false;
}

QString NombreGastoEntrada(int k)
{
    static const char* const nombres[5] = {"Flete", "Maniobras", "Otros Gastos", "Importación", "Agencia Aduanal"};
    return k >= 0 && k < 5 ? QString::fromUtf8(nombres[k]) : QString();
}

int GastoNegativo(const DocumentoEntrada& d)
{
    // Even k is an amount and odd k its tax, in the same order as the header fields. For k = 3, k
    // / 2 = 1 names "Maniobras", the message speaks of its tax, and the field returned is 4 + 3 =
    // 7.
    for (int k = 0; k < 10; ++k) {
        if (d.gastos[size_t(k)] >= Moneda()) continue;
        const QString nombre = NombreGastoEntrada(k / 2);
        Mensaje(textos::GastoNegativo(k % 2 ? QStringLiteral("impuesto de ") + nombre : nombre), Icono::Critico,
                QStringLiteral("ERROR"));
        return campo::kFlete + k;
    }
    return -1;
}

// Writes only the totals' labels; the expense totals in label3 0 to 4 and the supplier name are
// left alone.
void EscribeTotales(const TotalesEntrada& t, EtiquetasEntrada& etiquetas)
{
    etiquetas.tCant[0] = TextoCeldaNumero(t.cantidadRecibida);
    etiquetas.tCant[1] = TextoCeldaNumero(t.cantidadPendiente);
    etiquetas.subTotal = TextoImporteEntrada(t.subtotal);
    etiquetas.impuestos = TextoImporteEntrada(t.impuestos);
    etiquetas.total = TextoImporteEntrada(t.total);
    etiquetas.label3[5] = TextoImporteEntrada(t.totalEntrada);
    // Once shown, the discount stays until the form is cleared. A discount whose sum does not
    // fit is one too: shown blank.
    if (t.descuento != Moneda()) {
        etiquetas.descuentoVisible = true;
        etiquetas.label3[6] = TextoImporteEntrada(t.descuento);
    }
}

}  // namespace provexa::entradas
