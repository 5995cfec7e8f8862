#include "accounting/anio_anterior_importacion.h"

#include <QDate>
#include <QHash>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/conexion.h"
#include "platform/log.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/recordset.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/transaccion.h"

namespace provexa {
namespace {

using C = ClaseDocumentoADEFAS;
using Fin = ResultadoImportacionADEFAS::Fin;

// The previous year's rows are read a list of folios at a time.
constexpr int kFoliosPorLecturaADEFAS = 500;
// Documents written in one transaction: a commit per document would sync the embedded
// database's file a thousand times for a thousand documents, and each sync costs as much as
// writing hundreds of rows; a list of the usual size goes in one.
constexpr int kDocumentosPorTransaccionADEFAS = 1000;

// --- Copied values: the source's Nulls as the prior-year tables take them ---
QVariant TextoCopiadoADEFAS(const QVariant& v) { return sql::EsValorNulo(v) ? QString() : v.toString(); }
QVariant NumeroCopiadoADEFAS(const QVariant& v) { return sql::EsValorNulo(v) ? QVariant() : QVariant(v.toLongLong()); }
QVariant ImporteCopiadoADEFAS(const QVariant& v)
{
    return sql::EsValorNulo(v) ? QVariant() : QVariant(LeeMoneda(v).Texto());
}
QVariant FechaCopiadaADEFAS(const QVariant& v) { return sql::EsValorNulo(v) ? QVariant() : v; }
QVariant BanderaCopiadaADEFAS(const QVariant& v)
{
    // A bit column reads as a whole number: true as 1 (or -1), as NuloABooleano reads it.
    if (!v.isNull() && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)) {
        const qlonglong n = v.toLongLong();
        return n == 1 || n == -1 ? 1 : 0;
    }
    return NuloABooleano(v) ? 1 : 0;
}

QString MarcasADEFAS(int n)
{
    QString r;
    for (int i = 0; i < n; ++i) r += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return r;
}

// Runs `sql` (with "%1" where the "?" list goes, as often as it appears) over `folios` in slices,
// handing each row (its values in the order of the select) to `fila`. False when a statement
// failed.
template <typename Fila>
bool LeePorFoliosADEFAS(sql::Conexion& con, const QString& sql, int repeticiones, const std::vector<int>& folios,
                        Fila fila)
{
    for (size_t i = 0; i < folios.size(); i += kFoliosPorLecturaADEFAS) {
        const size_t fin = std::min(folios.size(), i + kFoliosPorLecturaADEFAS);
        QVariantList uno;
        for (size_t j = i; j < fin; ++j) uno << folios[j];
        QVariantList valores;
        for (int r = 0; r < repeticiones; ++r) valores += uno;
        const auto rs = con.Ejecuta(sql.arg(MarcasADEFAS(int(fin - i))), valores);
        if (!rs) return false;
        for (const QVariantList& r : rs->Filas()) fila(r);
    }
    return true;
}

// The invoice columns of the previous year, in the order of the prior-year invoice table. Each
// invoice select gives the document's folio first, then these.
const QString kColumnasFacturaADEFAS = QStringLiteral(
    "f.CXP_Factura, f.CXP_FechaFac, f.CXP_FechaVen, f.CXP_PorcIVA, f.CXP_Importe, f.CXP_ClaveDirectorio, f.CXP_Pagado, "
    "f.CXP_NoPoliza, f.CXP_TipoPoliza, f.CXP_FechaPoliza, f.CXP_UUID, f.CXP_FolioCheque, f.CXP_Estatus, f.CXP_RetISR");

// Everything one document writes, read from the previous year before the writing starts. Its
// rows are kept as they were read (the values of each select, in its order) and converted as
// they are written.
struct CopiaDocumentoADEFAS {
    bool hallado = false;
    QVariant cuentaProv;         // the supplier's (beneficiary's) account of the previous year
    QVariantList cabecera;       // without its ADEFAS account, which goes last
    int tipoFacturas = 1;        // the kind its invoices are filed under
    std::vector<QVariantList> facturas, lineas, retenciones;
};

using LlaveADEFAS = std::pair<int, int>;  // folio, instalment (0 for orders and receipts)

struct LecturaADEFAS {
    std::map<LlaveADEFAS, CopiaDocumentoADEFAS> ordenes, parcialidades, recibos;
};

bool LeeOrdenesADEFAS(sql::Conexion& ant, int anio, const std::vector<int>& folios, LecturaADEFAS& l)
{
    if (folios.empty()) return true;
    bool ok = LeePorFoliosADEFAS(
        ant,
        QStringLiteral("SELECT o.SMSC_FolioORC, o.ORDC_FechaELAB, p.PRO_Nombre, p.PRO_CuentaContab FROM COM_OrdenCOMPRA o "
                       "LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave WHERE o.SMSC_FolioORC IN (%1)"),
        1, folios, [&](const QVariantList& r) {
            const int folio = NuloALargo(r.at(0));
            CopiaDocumentoADEFAS& d = l.ordenes[{folio, 0}];
            d.cuentaProv = r.at(3);
            d.cabecera = {anio, folio, FechaCopiadaADEFAS(r.at(1)), TextoCopiadoADEFAS(r.at(2))};
        });
    // The lines (as the line writer takes them); an order without lines is not copied.
    ok = ok && LeePorFoliosADEFAS(
                   ant,
                   QStringLiteral("SELECT SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, SMSD_Cuenta, "
                                  "SMSD_CCostos, ORDC_Importe, ORDC_Impuesto, ORDC_Total FROM COM_OrdenCOMPRAD WHERE "
                                  "SMSC_FolioORC IN (%1) ORDER BY SMSC_FolioORC, ORDC_Renglon"),
                   1, folios, [&](const QVariantList& r) {
                       const auto it = l.ordenes.find({NuloALargo(r.at(0)), 0});
                       if (it == l.ordenes.end()) return;
                       it->second.hallado = true;
                       it->second.lineas.push_back(r);
                   });
    // The invoices of the order's purchase receipts, then the order's own, all of kind 1: each
    // read whole before the next, so a document's rows keep that order without a sort.
    const auto factura = [&](const QVariantList& r) {
        const auto it = l.ordenes.find({NuloALargo(r.at(0)), 0});
        if (it != l.ordenes.end()) it->second.facturas.push_back(r);
    };
    ok = ok && LeePorFoliosADEFAS(
                   ant,
                   QStringLiteral("SELECT e.COC_Folio AS Documento, ") + kColumnasFacturaADEFAS +
                       QStringLiteral(" FROM CXP_DetalleFacturas f JOIN (SELECT DISTINCT COC_Folio, CEC_Folio FROM "
                                      "INV_CuerpoEntradaCompra WHERE COC_Folio IN (%1)) e ON e.CEC_Folio = f.CXP_Folio "
                                      "WHERE f.CXP_Tipo = 1 AND f.CXP_Estatus <> 'B'"),
                   1, folios, factura);
    ok = ok && LeePorFoliosADEFAS(ant,
                                  QStringLiteral("SELECT f.CXP_Folio AS Documento, ") + kColumnasFacturaADEFAS +
                                      QStringLiteral(" FROM CXP_DetalleFacturas f WHERE f.CXP_Tipo = 3 AND f.CXP_Folio "
                                                     "IN (%1) AND f.CXP_Estatus <> 'B'"),
                                  1, folios, factura);
    return ok;
}

bool LeeParcialidadesADEFAS(sql::Conexion& ant, int anio, const std::set<LlaveADEFAS>& llaves, LecturaADEFAS& l)
{
    if (llaves.empty()) return true;
    std::set<int> unicos;
    for (const LlaveADEFAS& k : llaves) unicos.insert(k.first);
    const std::vector<int> folios(unicos.begin(), unicos.end());
    std::map<int, std::vector<LlaveADEFAS>> porEntrada;
    bool ok = LeePorFoliosADEFAS(
        ant,
        QStringLiteral("SELECT x.OCP_Folio, x.OCP_Parcialidad, x.OCP_Entrada, x.OCP_Importe, x.OCP_Impuesto, x.OCP_Total, "
                       "p.PRO_Nombre, p.PRO_CuentaContab FROM COM_OrdenCompraParcialidades x LEFT JOIN COM_OrdenCOMPRA o "
                       "ON o.SMSC_FolioORC = x.OCP_Folio LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                       "WHERE x.OCP_Folio IN (%1)"),
        1, folios, [&](const QVariantList& r) {
            const LlaveADEFAS k{NuloALargo(r.at(0)), NuloALargo(r.at(1))};
            if (!llaves.count(k)) return;
            CopiaDocumentoADEFAS& d = l.parcialidades[k];
            d.hallado = true;
            d.tipoFacturas = 3;
            d.cuentaProv = r.at(7);
            const QVariant& entrada = r.at(2);
            d.cabecera = {anio,
                          k.first,
                          k.second,
                          NumeroCopiadoADEFAS(entrada),
                          ImporteCopiadoADEFAS(r.at(3)),
                          ImporteCopiadoADEFAS(r.at(4)),
                          ImporteCopiadoADEFAS(r.at(5)),
                          TextoCopiadoADEFAS(r.at(6))};
            if (!sql::EsValorNulo(entrada)) porEntrada[NuloALargo(entrada)].push_back(k);
        });
    if (!ok || porEntrada.empty()) return ok;
    std::vector<int> entradas;
    for (const auto& [e, _] : porEntrada) entradas.push_back(e);
    // The invoices of the delivery's purchase receipt, filed under that receipt's folio (kind 3).
    return LeePorFoliosADEFAS(ant,
                              QStringLiteral("SELECT f.CXP_Folio AS Documento, ") + kColumnasFacturaADEFAS +
                                  QStringLiteral(" FROM CXP_DetalleFacturas f WHERE f.CXP_Tipo = 1 AND f.CXP_Estatus <> "
                                                 "'B' AND f.CXP_Folio IN (%1) ORDER BY f.CXP_Folio"),
                              1, entradas, [&](const QVariantList& r) {
                                  for (const LlaveADEFAS& k : porEntrada[NuloALargo(r.at(0))])
                                      l.parcialidades[k].facturas.push_back(r);
                              });
}

bool LeeRecibosADEFAS(sql::Conexion& ant, int anio, const std::vector<int>& folios, LecturaADEFAS& l)
{
    if (folios.empty()) return true;
    // The header's columns, then the line's from position 10 (as the line writer takes them).
    bool ok = LeePorFoliosADEFAS(
        ant,
        QStringLiteral("SELECT r.SPA_Folio, r.SPA_Tipo, r.SPA_ReferenciaAlt, r.SPA_Concepto, r.SPA_Nombre, "
                       "r.SPA_FechaComprometido, r.SPA_CuentaProv, r.SPA_CuentaXComprobar, r.SPA_CuentaIVA, "
                       "r.SPA_ImporteIVA, d.SPD_Cuenta, d.SPD_CCosto, d.SPD_ImporteActual FROM COM_VDReciboSolicPago r "
                       "JOIN COM_VDReciboSolicPagoD d ON d.SPA_Folio = r.SPA_Folio WHERE r.SPA_Estatus <> 'B' AND "
                       "r.SPA_Folio IN (%1) ORDER BY r.SPA_Folio, d.SPD_Renglon"),
        1, folios, [&](const QVariantList& r) {
            const int folio = NuloALargo(r.at(0));
            CopiaDocumentoADEFAS& d = l.recibos[{folio, 0}];
            if (!d.hallado) {
                d.hallado = true;
                d.tipoFacturas = 2;
                d.cuentaProv = r.at(6);
                d.cabecera = {anio,
                              folio,
                              NumeroCopiadoADEFAS(r.at(1)),
                              TextoCopiadoADEFAS(r.at(2)),
                              TextoCopiadoADEFAS(r.at(3)),
                              TextoCopiadoADEFAS(r.at(4)),
                              FechaCopiadaADEFAS(r.at(5)),
                              TextoCopiadoADEFAS(r.at(7)),
                              TextoCopiadoADEFAS(r.at(8)),
                              ImporteCopiadoADEFAS(r.at(9))};
            }
            d.lineas.push_back(r);
        });
    ok = ok && LeePorFoliosADEFAS(ant,
                                  QStringLiteral("SELECT SPA_Folio, SPA_CuentaRet, SPA_Importe FROM "
                                                 "COM_VDReciboSolicPagoRet WHERE SPA_Folio IN (%1)"),
                                  1, folios, [&](const QVariantList& r) {
                                      const auto it = l.recibos.find({NuloALargo(r.at(0)), 0});
                                      if (it != l.recibos.end()) it->second.retenciones.push_back(r);
                                  });
    ok = ok && LeePorFoliosADEFAS(ant,
                                  QStringLiteral("SELECT f.CXP_Folio AS Documento, ") + kColumnasFacturaADEFAS +
                                      QStringLiteral(" FROM CXP_DetalleFacturas f WHERE f.CXP_Tipo = 2 AND "
                                                     "f.CXP_Estatus <> 'B' AND f.CXP_Folio IN (%1) ORDER BY f.CXP_Folio"),
                                  1, folios, [&](const QVariantList& r) {
                                      const auto it = l.recibos.find({NuloALargo(r.at(0)), 0});
                                      if (it != l.recibos.end()) it->second.facturas.push_back(r);
                                  });
    return ok;
}

// --- Rows as read, written with the previous year's Nulls as the prior-year tables take them ---

void TextoEnLoteADEFAS(LoteFilas& l, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) l.Valor(v);
    else l.Valor(TextoCopiadoADEFAS(v));
}
void ImporteEnLoteADEFAS(LoteFilas& l, const QVariant& v)
{
    if (sql::EsValorNulo(v)) l.Valor(QVariant());
    else l.Decimal(LeeMoneda(v).Diezmilesimos());
}

// An invoice row: the document's folio, then the columns of kColumnasFacturaADEFAS.
bool FacturaEnLoteADEFAS(LoteFilas& l, int anio, int tipoDoc, const QVariantList& r)
{
    const QVariant& doc = r.at(0);
    l.Valor(anio).Valor(sql::EsValorNulo(doc) ? qlonglong(0) : doc.toLongLong()).Valor(tipoDoc);
    TextoEnLoteADEFAS(l, r.at(1));               // CXP_Factura
    l.Valor(FechaCopiadaADEFAS(r.at(2)));        // CXP_FechaFac
    l.Valor(FechaCopiadaADEFAS(r.at(3)));        // CXP_FechaVen
    TextoEnLoteADEFAS(l, r.at(4));               // CXP_PorcIVA
    ImporteEnLoteADEFAS(l, r.at(5));             // CXP_Importe
    l.Valor(NumeroCopiadoADEFAS(r.at(6)));       // CXP_ClaveDirectorio
    l.Valor(BanderaCopiadaADEFAS(r.at(7)));      // CXP_Pagado
    l.Valor(NumeroCopiadoADEFAS(r.at(8)));       // CXP_NoPoliza
    TextoEnLoteADEFAS(l, r.at(9));               // CXP_TipoPoliza
    l.Valor(FechaCopiadaADEFAS(r.at(10)));       // CXP_FechaPoliza
    TextoEnLoteADEFAS(l, r.at(11));              // CXP_UUID
    l.Valor(NumeroCopiadoADEFAS(r.at(12)));      // CXP_FolioCheque
    TextoEnLoteADEFAS(l, r.at(13));              // CXP_Estatus
    l.Valor(BanderaCopiadaADEFAS(r.at(14)));     // CXP_RetISR
    return l.FinFila();
}

// An order's line, as LeeOrdenesADEFAS reads it.
bool LineaOrdenEnLoteADEFAS(LoteFilas& l, int anio, const QVariantList& r)
{
    l.Valor(anio).Valor(NuloALargo(r.at(0))).Valor(NuloALargo(r.at(1)));
    for (int i = 2; i <= 5; ++i) TextoEnLoteADEFAS(l, r.at(i));  // product, description, account, cost centre
    for (int i = 6; i <= 8; ++i) ImporteEnLoteADEFAS(l, r.at(i));  // amount, tax, total
    return l.FinFila();
}

// A receipt's line, as LeeRecibosADEFAS reads it.
bool LineaReciboEnLoteADEFAS(LoteFilas& l, int anio, const QVariantList& r)
{
    l.Valor(anio).Valor(NuloALargo(r.at(0)));
    TextoEnLoteADEFAS(l, r.at(10));
    TextoEnLoteADEFAS(l, r.at(11));
    ImporteEnLoteADEFAS(l, r.at(12));
    return l.FinFila();
}

// A receipt's retention: folio, account, amount.
bool RetencionEnLoteADEFAS(LoteFilas& l, int anio, const QVariantList& r)
{
    l.Valor(anio).Valor(NuloALargo(r.at(0)));
    TextoEnLoteADEFAS(l, r.at(1));
    ImporteEnLoteADEFAS(l, r.at(2));
    return l.FinFila();
}

// --- Writing one document ---

const std::vector<TipoValor> kTiposFacturaADEFAS{
    TipoValor::Entero, TipoValor::Entero, TipoValor::Entero,  TipoValor::Texto, TipoValor::Fecha, TipoValor::Fecha,
    TipoValor::Texto,  TipoValor::Decimal, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Texto,
    TipoValor::Fecha,  TipoValor::Texto,  TipoValor::Entero, TipoValor::Texto, TipoValor::Entero};

enum class CopiaADEFAS { Copiado, Omitido, Falla };

// The header statement of each kind: "(...)" a row, the key that passes over a document already
// imported, and the key columns an insert of many headers returns for the rows it wrote.
struct SentenciaCabeceraADEFAS {
    QString antes, fila, conflicto, llave;
};

const SentenciaCabeceraADEFAS& CabeceraSqlADEFAS(ClaseDocumentoADEFAS clase)
{
    static const SentenciaCabeceraADEFAS orden{
        QStringLiteral("INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_Fecha, OCE_ProvNombre, OCE_CtaProv) "
                       "VALUES "),
        QStringLiteral("(?, ?, ?, ?, ?)"), QStringLiteral(" ON CONFLICT (OCE_Anio, OCE_Folio) DO NOTHING"),
        QStringLiteral("OCE_Folio, 0")};
    static const SentenciaCabeceraADEFAS parcialidad{
        QStringLiteral("INSERT INTO CXP_ADEFASOrdenesParcialidades (OCP_Anio, OCP_Folio, OCP_Parcialidad, OCP_Entrada, "
                       "OCP_Importe, OCP_Impuesto, OCP_Total, OCP_ProvNombre, OCP_CtaProv) VALUES "),
        QStringLiteral("(?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)), ?, ?)"),
        QStringLiteral(" ON CONFLICT (OCP_Anio, OCP_Folio, OCP_Parcialidad) DO NOTHING"),
        QStringLiteral("OCP_Folio, OCP_Parcialidad")};
    static const SentenciaCabeceraADEFAS recibo{
        QStringLiteral("INSERT INTO CXP_ADEFASRecibos (ROE_Anio, ROE_Folio, ROE_Tipo, ROE_Referencia, ROE_Concepto, "
                       "ROE_Nombre, ROE_Fecha, ROE_CtaProv, ROE_CtaXCobrar, ROE_CtaIVA, ROE_ImporteIVA) VALUES "),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,4)))"),
        QStringLiteral(" ON CONFLICT (ROE_Anio, ROE_Folio) DO NOTHING"), QStringLiteral("ROE_Folio, 0")};
    return clase == C::Orden ? orden : clase == C::Parcialidad ? parcialidad : recibo;
}

// Whether a run's headers pass over a key already taken and return the keys they wrote. On
// SQLite each row runs by itself and returning a key doubles the cost of a header: there a
// taken key fails the run instead, which is then written one document at a time, each passing
// over a key already taken; on PostgreSQL the run is one statement and passes over it at once.
bool CabecerasPasanTomadasADEFAS(const sql::Conexion& con)
{
    return sql::CadaSentenciaEsUnViaje(con.motor());
}

// A run's headers of one kind in few statements.
LoteFilas LoteCabecerasADEFAS(sql::Conexion& con, ClaseDocumentoADEFAS clase)
{
    using T = TipoValor;
    const SentenciaCabeceraADEFAS& s = CabeceraSqlADEFAS(clase);
    std::vector<T> tipos;
    if (clase == C::Orden) tipos = {T::Entero, T::Entero, T::Fecha, T::Texto, T::Texto};
    else if (clase == C::Parcialidad)
        tipos = {T::Entero, T::Entero, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Texto, T::Texto};
    else
        tipos = {T::Entero, T::Entero, T::Entero, T::Texto, T::Texto, T::Texto,
                 T::Fecha,  T::Texto,  T::Texto,  T::Texto, T::Decimal};
    const QString despues =
        CabecerasPasanTomadasADEFAS(con) ? s.conflicto + QStringLiteral(" RETURNING ") + s.llave : QString();
    return LoteFilas(con, s.antes, std::move(tipos), despues, 500);
}

// The statements of the headers and of the rows under them, prepared once for a run of
// documents: the headers and rows of the whole run go in a few statements, or, one document at
// a time, each document's rows are sent before its savepoint ends.
struct EscritorFilasADEFAS {
    EscritorFilasADEFAS(sql::Conexion& con, int anio)
        : anio(anio),
          pasaTomadas(CabecerasPasanTomadasADEFAS(con)),
          ordenes(LoteCabecerasADEFAS(con, C::Orden)),
          parcialidades(LoteCabecerasADEFAS(con, C::Parcialidad)),
          recibos(LoteCabecerasADEFAS(con, C::Recibo)),
          facturas(con,
                   QStringLiteral("INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, FAC_Factura, "
                                  "FAC_FechaFac, FAC_FechaVen, FAC_PorcIVA, FAC_Importe, FAC_ClaveDirectorio, FAC_Pagado, "
                                  "FAC_NoPoliza, FAC_TipoPoliza, FAC_FechaPoliza, FAC_UUID, FAC_FolioCheque, FAC_Estatus, "
                                  "FAC_RetISR) VALUES "),
                   kTiposFacturaADEFAS, {}, 500),
          lineasOrden(con,
                      QStringLiteral("INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Producto, "
                                     "OCD_DescripcionProd, OCD_Cuenta, OCD_CCostos, OCD_Importe, OCD_Impuesto, OCD_Total) "
                                     "VALUES "),
                      {TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Texto, TipoValor::Texto,
                       TipoValor::Texto, TipoValor::Texto, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal},
                      {}, 500),
          lineasRecibo(con,
                       QStringLiteral("INSERT INTO CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio, ROD_Cuenta, ROD_CentroCostos, "
                                      "ROD_Importe) VALUES "),
                       {TipoValor::Entero, TipoValor::Entero, TipoValor::Texto, TipoValor::Texto, TipoValor::Decimal}, {},
                       500),
          retenciones(con,
                      QStringLiteral("INSERT INTO CXP_ADEFASRecibosRet (ROR_Anio, ROR_Folio, ROR_CtaRet, ROR_Importe) "
                                     "VALUES "),
                      {TipoValor::Entero, TipoValor::Entero, TipoValor::Texto, TipoValor::Decimal}, {}, 500)
    {
    }
    LoteFilas& Cabeceras(ClaseDocumentoADEFAS clase)
    {
        return clase == C::Orden ? ordenes : clase == C::Parcialidad ? parcialidades : recibos;
    }
    int anio;
    bool pasaTomadas;  // the headers' statements pass over a key already taken
    LoteFilas ordenes, parcialidades, recibos;
    LoteFilas facturas, lineasOrden, lineasRecibo, retenciones;
};

// The values of a document's header, its ADEFAS account among them.
QVariantList CabeceraADEFAS(ClaseDocumentoADEFAS clase, const CopiaDocumentoADEFAS& d, const QString& cuentaADEFAS)
{
    QVariantList cabecera = d.cabecera;
    cabecera << cuentaADEFAS;
    // The receipt's beneficiary account goes between its date and the account to be accounted for.
    if (clase == C::Recibo) cabecera.insert(7, cabecera.takeLast());
    return cabecera;
}

// Hands the rows under a document's header to the statements of its kind.
bool AgregaFilasADEFAS(EscritorFilasADEFAS& filas, ClaseDocumentoADEFAS clase, const CopiaDocumentoADEFAS& d)
{
    const auto agrega = [&filas](LoteFilas& lote, const std::vector<QVariantList>& renglones, auto escribe) {
        for (const QVariantList& r : renglones)
            if (!escribe(lote, filas.anio, r)) return false;
        return true;
    };
    bool ok = agrega(filas.facturas, d.facturas, [&d](LoteFilas& l, int anio, const QVariantList& r) {
        return FacturaEnLoteADEFAS(l, anio, d.tipoFacturas, r);
    });
    if (clase == C::Orden) ok = ok && agrega(filas.lineasOrden, d.lineas, LineaOrdenEnLoteADEFAS);
    if (clase == C::Recibo)
        ok = ok && agrega(filas.lineasRecibo, d.lineas, LineaReciboEnLoteADEFAS) &&
             agrega(filas.retenciones, d.retenciones, RetencionEnLoteADEFAS);
    return ok;
}

bool TerminaFilasADEFAS(EscritorFilasADEFAS& filas)
{
    return filas.facturas.Termina() && filas.lineasOrden.Termina() && filas.lineasRecibo.Termina() &&
           filas.retenciones.Termina();
}

// Inside the caller's savepoint: the header (passed over when the key is taken: imported by
// another workstation or an earlier run), then invoices, lines and retentions.
CopiaADEFAS EscribeDocumentoADEFAS(sql::Conexion& con, EscritorFilasADEFAS& filas, ClaseDocumentoADEFAS clase,
                                   const CopiaDocumentoADEFAS& d, const QString& cuentaADEFAS)
{
    const SentenciaCabeceraADEFAS& s = CabeceraSqlADEFAS(clase);
    const int escritas = con.EjecutaCambio(s.antes + s.fila + s.conflicto, CabeceraADEFAS(clase, d, cuentaADEFAS));
    if (escritas < 0) return CopiaADEFAS::Falla;
    if (escritas == 0) return CopiaADEFAS::Omitido;
    return AgregaFilasADEFAS(filas, clase, d) && TerminaFilasADEFAS(filas) ? CopiaADEFAS::Copiado : CopiaADEFAS::Falla;
}

// A document whose account was found, ready to be written.
struct ListoADEFAS {
    ClaseDocumentoADEFAS clase;
    LlaveADEFAS llave;
    const CopiaDocumentoADEFAS* copia;
    QString cuenta;
};

// Writes a run of documents in a few statements: the headers of each kind in one statement,
// which either passes over a key already taken as the one-document insert does and returns the
// keys it wrote, or fails on it; then the rows under the headers written. Inside the caller's
// savepoint: false when a statement failed, and the caller writes the run again one document at
// a time, so that the failure stops at its own document and a taken key is passed over.
bool EscribeTandaADEFAS(sql::Conexion& con, EscritorFilasADEFAS& filas, const ListoADEFAS* desde,
                        const ListoADEFAS* hasta, int& copiados, int& omitidos)
{
    std::set<std::pair<ClaseDocumentoADEFAS, LlaveADEFAS>> escritos;
    for (const C clase : {C::Orden, C::Parcialidad, C::Recibo}) {
        LoteFilas& cabeceras = filas.Cabeceras(clase);
        std::set<LlaveADEFAS> enSentencia;  // a document ticked twice is written once
        for (const ListoADEFAS* d = desde; d != hasta; ++d) {
            if (d->clase != clase || !enSentencia.insert(d->llave).second) continue;
            if (!cabeceras.Agrega(CabeceraADEFAS(clase, *d->copia, d->cuenta))) return false;
        }
        if (!cabeceras.Termina()) return false;
        if (!filas.pasaTomadas) {
            for (const LlaveADEFAS& llave : enSentencia) escritos.insert({clase, llave});
            continue;
        }
        for (const QVariantList& llave : cabeceras.Devueltas())
            escritos.insert({clase, {NuloALargo(llave.value(0)), NuloALargo(llave.value(1))}});
        cabeceras.Devueltas().clear();
    }
    for (const ListoADEFAS* d = desde; d != hasta; ++d) {
        // Taken meanwhile by another workstation, or the second tick of one document.
        if (!escritos.erase({d->clase, d->llave})) {
            ++omitidos;
            continue;
        }
        if (!AgregaFilasADEFAS(filas, d->clase, *d->copia)) return false;
        ++copiados;
    }
    return TerminaFilasADEFAS(filas);
}

// The map of supplier accounts, keyed as keys compare (without trailing blanks).
bool LeeMapaCuentasADEFAS(sql::Conexion& con, QHash<QString, QString>& mapa)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT AC_CuentaProv, AC_CuentaADEFAS FROM CXP_ADEFASCuentas"));
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext())
        mapa.insert(sql::ClaveBD(NuloATexto(rs->Campo(0))), NuloATexto(rs->Campo(1)));
    return true;
}

QString ErrorNumeroADEFAS()
{
    return QStringLiteral("Error número: ") + QString::number(sql::Err().Number) + QStringLiteral(", ") +
           sql::Err().Description;
}

}  // namespace

bool CandidatosADEFAS(sql::Conexion& anterior, sql::Conexion& con, int anio, std::vector<DocumentoADEFAS>& docs,
                      bool* fallaEnAnterior)
{
    docs.clear();
    if (fallaEnAnterior) *fallaEnAnterior = false;
    // The keys already imported under this year, read once.
    std::set<std::tuple<int, int, int>> importados;
    const auto ya = con.Ejecuta(
        QStringLiteral("SELECT 0 AS Clase, OCE_Folio AS Folio, 0 AS Parcialidad FROM CXP_ADEFASOrdenes WHERE OCE_Anio = ? "
                       "UNION ALL SELECT 1, OCP_Folio, OCP_Parcialidad FROM CXP_ADEFASOrdenesParcialidades WHERE OCP_Anio = ? "
                       "UNION ALL SELECT 2, ROE_Folio, 0 FROM CXP_ADEFASRecibos WHERE ROE_Anio = ?"),
        {anio, anio, anio});
    if (!ya) return false;
    for (; !ya->EOF_(); ya->MoveNext())
        importados.insert({NuloALargo(ya->Campo(0)), NuloALargo(ya->Campo(1)), NuloALargo(ya->Campo(2))});

    const auto fallaAnterior = [fallaEnAnterior, &docs] {
        if (fallaEnAnterior) *fallaEnAnterior = true;
        docs.clear();
        return false;
    };
    const auto ordenes = anterior.Ejecuta(
        QStringLiteral("SELECT * FROM (SELECT 0 AS Clase, a.Folio AS Folio, 0 AS Parcialidad, a.PRO_Nombre AS Nombre, "
                       "a.Total AS Total, CAST(a.Folio AS VARCHAR(10)) AS FolioTexto FROM (") +
        SqlOrdenesSinPagarADEFAS() +
        QStringLiteral(") a UNION ALL SELECT 1, b.OCP_Folio, b.OCP_Parcialidad, b.PRO_Nombre, b.Total, "
                       "CAST(b.OCP_Folio AS VARCHAR(10)) || '-' || CAST(b.OCP_Parcialidad AS VARCHAR(3)) FROM (") +
        SqlParcialidadesSinPagarADEFAS() +
        QStringLiteral(") b) u ORDER BY u.Nombre COLLATE ESPANOL NULLS FIRST, u.FolioTexto"));
    if (!ordenes) return fallaAnterior();
    for (; !ordenes->EOF_(); ordenes->MoveNext()) {
        DocumentoADEFAS d;
        const int clase = NuloALargo(ordenes->Campo(QStringLiteral("Clase")));
        d.clase = clase == 0 ? C::Orden : C::Parcialidad;
        d.anio = anio;
        d.folio = NuloALargo(ordenes->Campo(QStringLiteral("Folio")));
        d.parcialidad = NuloALargo(ordenes->Campo(QStringLiteral("Parcialidad")));
        if (importados.count({clase, d.folio, d.parcialidad})) continue;
        d.folioVisible = d.Referencia();
        d.nombre = NuloATexto(ordenes->Campo(QStringLiteral("Nombre"))).trimmed();
        d.importe = LeeMoneda(ordenes->Campo(QStringLiteral("Total")));
        docs.push_back(d);
    }
    const auto recibos = anterior.Ejecuta(
        QStringLiteral("SELECT c.SPA_Folio, c.SPA_ReferenciaAlt, c.SPA_Nombre, COALESCE((SELECT SUM(d.SPD_ImporteActual) "
                       "FROM COM_VDReciboSolicPagoD d WHERE d.SPA_Folio = c.SPA_Folio), 0) - COALESCE((SELECT "
                       "SUM(t.SPA_Importe) FROM COM_VDReciboSolicPagoRet t WHERE t.SPA_Folio = c.SPA_Folio), 0) + "
                       "COALESCE(h.SPA_ImporteIVA, 0) AS Importe FROM (") +
        SqlRecibosSinPagarADEFAS() +
        QStringLiteral(") c JOIN COM_VDReciboSolicPago h ON h.SPA_Folio = c.SPA_Folio WHERE c.TieneLineas = 1 "
                       "ORDER BY c.SPA_Nombre COLLATE ESPANOL NULLS FIRST, c.SPA_ReferenciaAlt NULLS FIRST, c.SPA_Folio"));
    if (!recibos) return fallaAnterior();
    for (; !recibos->EOF_(); recibos->MoveNext()) {
        DocumentoADEFAS d;
        d.clase = C::Recibo;
        d.anio = anio;
        d.folio = NuloALargo(recibos->Campo(QStringLiteral("SPA_Folio")));
        if (importados.count({2, d.folio, 0})) continue;
        d.folioVisible = NuloATexto(recibos->Campo(QStringLiteral("SPA_ReferenciaAlt"))).trimmed();
        d.nombre = NuloATexto(recibos->Campo(QStringLiteral("SPA_Nombre"))).trimmed();
        d.importe = LeeMoneda(recibos->Campo(QStringLiteral("Importe")));
        docs.push_back(d);
    }
    return true;
}

// From how many imported documents the import counts its tables again.
constexpr int kImportadosMasivosADEFAS = 500;

ResultadoImportacionADEFAS ImportaDocumentosADEFAS(sql::Conexion& anterior, sql::Conexion& con, int anio,
                                                   const std::vector<DocumentoADEFAS>& docs)
{
    ResultadoImportacionADEFAS r;
    std::set<int> ordenes, recibos;
    std::set<LlaveADEFAS> parcialidades;
    for (const DocumentoADEFAS& d : docs) {
        if (d.clase == C::Orden) ordenes.insert(d.folio);
        else if (d.clase == C::Parcialidad) parcialidades.insert({d.folio, d.parcialidad});
        else recibos.insert(d.folio);
    }
    LecturaADEFAS l;
    if (!LeeOrdenesADEFAS(anterior, anio, std::vector<int>(ordenes.begin(), ordenes.end()), l) ||
        !LeeParcialidadesADEFAS(anterior, anio, parcialidades, l) ||
        !LeeRecibosADEFAS(anterior, anio, std::vector<int>(recibos.begin(), recibos.end()), l)) {
        r.fin = Fin::FallaAnterior;
        return r;
    }
    QHash<QString, QString> cuentas;
    if (!LeeMapaCuentasADEFAS(con, cuentas)) {
        r.fin = Fin::FallaActual;
        r.error = ErrorNumeroADEFAS();
        return r;
    }
    // The documents up to the first whose supplier has no ADEFAS account: those before it are
    // written, and the save stops there.
    std::vector<ListoADEFAS> listos;
    Fin alFinal = Fin::Completa;
    for (const DocumentoADEFAS& doc : docs) {
        const auto& tabla = doc.clase == C::Orden ? l.ordenes : doc.clase == C::Parcialidad ? l.parcialidades : l.recibos;
        const LlaveADEFAS llave{doc.folio, doc.clase == C::Parcialidad ? doc.parcialidad : 0};
        const auto it = tabla.find(llave);
        // Gone from the previous year (cancelled or removed after the list was built).
        if (it == tabla.end() || !it->second.hallado) {
            ++r.omitidos;
            continue;
        }
        const CopiaDocumentoADEFAS& d = it->second;
        const QString cuentaProv = NuloATexto(d.cuentaProv);
        const auto cuenta = cuentas.constFind(sql::ClaveBD(cuentaProv));
        if (cuenta == cuentas.constEnd() || cuenta->trimmed().isEmpty()) {
            r.cuenta = cuentaProv;
            alFinal = cuenta == cuentas.constEnd() ? Fin::SinCuenta : Fin::CuentaVacia;
            break;
        }
        listos.push_back({doc.clase, llave, &d, *cuenta});
    }
    // Documents are written in runs, each run one transaction: its headers and rows in a few
    // statements, or, when one of them fails, each document in a savepoint of its own, so a
    // failure undoes that document whole and the ones before it are committed.
    // `tanda`: the run open when the import ends, whose documents before the failing one are kept.
    std::optional<EscritorFilasADEFAS> filas;
    const auto termina = [&](Fin fin, sql::Transaccion* tanda = nullptr) {
        if (fin == Fin::FallaActual) r.error = ErrorNumeroADEFAS();
        if (tanda && !tanda->Confirma() && fin != Fin::FallaActual) {
            r.error = ErrorNumeroADEFAS();
            fin = Fin::FallaActual;
        }
        r.fin = fin;
        return r;
    };
    for (size_t i = 0; i < listos.size(); i += kDocumentosPorTransaccionADEFAS) {
        const ListoADEFAS* desde = listos.data() + i;
        const ListoADEFAS* hasta = listos.data() + std::min(listos.size(), i + kDocumentosPorTransaccionADEFAS);
        sql::Transaccion tanda(con);
        if (!tanda) return termina(Fin::FallaActual);
        if (!filas) filas.emplace(con, anio);
        int copiados = 0, omitidos = 0;
        if (con.Atomico([&] { return EscribeTandaADEFAS(con, *filas, desde, hasta, copiados, omitidos); })) {
            r.importados += copiados;
            r.omitidos += omitidos;
        } else {
            filas.emplace(con, anio);  // the statements of the undone run may hold rows not sent
            for (const ListoADEFAS* d = desde; d != hasta; ++d) {
                CopiaADEFAS copia = CopiaADEFAS::Falla;
                con.Atomico([&] {
                    copia = EscribeDocumentoADEFAS(con, *filas, d->clase, *d->copia, d->cuenta);
                    return copia != CopiaADEFAS::Falla;
                });
                if (copia == CopiaADEFAS::Falla) return termina(Fin::FallaActual, &tanda);
                ++(copia == CopiaADEFAS::Copiado ? r.importados : r.omitidos);
            }
        }
        if (!tanda.Confirma()) return termina(Fin::FallaActual);
    }
    // Many documents went into the obligation tables: the server counts them before the next
    // payment plans on them. The documents stay whatever this finds.
    if (r.importados >= kImportadosMasivosADEFAS &&
        !sql::ActualizaEstadisticas(con, {QStringLiteral("CXP_ADEFASOrdenes"), QStringLiteral("CXP_ADEFASOrdenesD"),
                                          QStringLiteral("CXP_ADEFASOrdenesParcialidades"), QStringLiteral("CXP_ADEFASRecibos"),
                                          QStringLiteral("CXP_ADEFASRecibosD"), QStringLiteral("CXP_ADEFASRecibosRet"),
                                          QStringLiteral("CXP_ADEFASDetalleFacturas")}))
        EscribeLog(QStringLiteral("No se pudieron actualizar las estadísticas de los documentos importados: ") +
                   con.DescripcionError());
    return termina(alFinal);
}

ResultadoImportacionADEFAS GrabarDocs(const std::vector<DocumentoADEFAS>& docs, const QString& tituloVentana)
{
    namespace tx = textos_adefas_importacion;
    ResultadoImportacionADEFAS r;
    std::optional<ConfiguracionAnioAnterior> cfg;
    if (!gConexion || !LeeConfiguracionAnioAnterior(*gConexion, cfg)) {
        ManejaErrorBD();
        r.fin = Fin::FallaActual;
        return r;
    }
    if (!cfg) {
        Mensaje(kSinConfiguracionADEFAS, Icono::Critico, tituloVentana);
        r.fin = Fin::FallaActual;
        return r;
    }
    if (!AbreConexionADEFAS(*cfg)) {
        ReportaFallaADEFAS(gConexionADEFAS, cfg->servidor, tituloVentana);
        CierraConexionADEFAS();
        r.fin = Fin::FallaAnterior;
        return r;
    }
    r = ImportaDocumentosADEFAS(*gConexionADEFAS, *gConexion, cfg->anio, docs);
    switch (r.fin) {
    case Fin::Completa: Mensaje(tx::kGuardados, Icono::Informacion, tituloVentana); break;
    case Fin::SinCuenta:
        Mensaje(tx::kSinCuentas + QLatin1Char('\n') + tx::kEntreACuentas, Icono::Informacion, tituloVentana);
        break;
    case Fin::CuentaVacia:
        Mensaje(tx::kSinCuentaPara + r.cuenta + QLatin1Char('\n') + tx::kEntreACuentas, Icono::Informacion,
                tituloVentana);
        break;
    case Fin::FallaAnterior: ReportaFallaADEFAS(gConexionADEFAS, cfg->servidor, tituloVentana); break;
    case Fin::FallaActual: Mensaje(r.error, Icono::Informacion, tituloVentana); break;
    }
    CierraConexionADEFAS();
    return r;
}

bool CargarDocumentosADEFAS(std::vector<DocumentoADEFAS>& docs, const QString& tituloVentana)
{
    docs.clear();
    std::optional<ConfiguracionAnioAnterior> cfg;
    if (!gConexion || !LeeConfiguracionAnioAnterior(*gConexion, cfg)) {
        ManejaErrorBD();
        return false;
    }
    if (!cfg) return false;
    bool enAnterior = true;
    const bool ok = AbreConexionADEFAS(*cfg) && CandidatosADEFAS(*gConexionADEFAS, *gConexion, cfg->anio, docs, &enAnterior);
    if (!ok) {
        if (enAnterior) ReportaFallaADEFAS(gConexionADEFAS, cfg->servidor, tituloVentana);
        else Mensaje(ErrorNumeroADEFAS(), Icono::Informacion, tituloVentana);
    }
    CierraConexionADEFAS();
    return ok;
}

// --- Printed list ---

std::optional<std::vector<RenglonImpresoADEFAS>> LeeImportadosImpresionADEFAS(sql::Conexion& con)
{
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT * FROM (SELECT 1 AS Clase, o.OCE_Anio AS Anio, CAST(o.OCE_Folio AS VARCHAR(10)) AS Folio, "
                       "o.OCE_ProvNombre AS Nombre, ") +
        SqlImporteOrdenADEFAS() +
        QStringLiteral(" AS Importe FROM CXP_ADEFASOrdenes o UNION ALL SELECT 1, p.OCP_Anio, CAST(p.OCP_Folio AS "
                       "VARCHAR(10)) || '-' || CAST(p.OCP_Parcialidad AS VARCHAR(3)), p.OCP_ProvNombre, p.OCP_Total "
                       "FROM CXP_ADEFASOrdenesParcialidades p UNION ALL SELECT 2, r.ROE_Anio, r.ROE_Referencia, "
                       "r.ROE_Nombre, ") +
        SqlImporteReciboADEFAS() +
        QStringLiteral(" FROM CXP_ADEFASRecibos r) u ORDER BY u.Clase, u.Anio, u.Nombre COLLATE ESPANOL NULLS FIRST, "
                       "u.Folio NULLS FIRST"));
    if (!rs) return std::nullopt;
    std::vector<RenglonImpresoADEFAS> r;
    for (; !rs->EOF_(); rs->MoveNext())
        r.push_back({NuloALargo(rs->Campo(QStringLiteral("Clase"))), NuloALargo(rs->Campo(QStringLiteral("Anio"))),
                     NuloATexto(rs->Campo(QStringLiteral("Folio"))).trimmed(),
                     NuloATexto(rs->Campo(QStringLiteral("Nombre"))).trimmed(),
                     LeeMoneda(rs->Campo(QStringLiteral("Importe")))});
    return r;
}

bool ImprimeADEFASImportadas(sql::Conexion& con, const QString& tituloVentana)
{
    namespace tx = textos_adefas_importacion;
    const auto renglones = LeeImportadosImpresionADEFAS(con);
    if (!renglones) {
        Mensaje(QStringLiteral("Error: ") + QString::number(sql::Err().Number) + QStringLiteral("\nDescripción: ") +
                    sql::Err().Description,
                Icono::Informacion, tituloVentana);
        return false;
    }
    if (renglones->empty()) {
        Mensaje(tx::kSinInformacion, Icono::Informacion, tituloVentana);
        return false;
    }
    const QString regla(130, QLatin1Char('_'));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 2, 0);
    gImpresora.Titulo(tx::kTituloReporte + catalogos::FechaDiaMesAnio(QDate::currentDate()));
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(regla);
    gImpresora.AgregaEncabezado(QStringLiteral("  Tipo               Año   Folio                 Nombre                                                              Importe      "));
    gImpresora.AgregaEncabezado(regla);
    // Kind (15) at 2, year (4) at 20, folio (21) at 27, name (60) at 49, amount at 110; 130 in all.
    const QString plantilla = QStringLiteral("  ") + impresion::CampoTexto(15) + QString(3, QLatin1Char(' ')) +
                              QStringLiteral("####") + QString(3, QLatin1Char(' ')) + impresion::CampoTexto(21) +
                              QStringLiteral(" ") + impresion::CampoTexto(60) + QString(1, QLatin1Char(' ')) +
                              QStringLiteral("###,###,###.#0") + QString(6, QLatin1Char(' '));
    TotalExacto total;
    for (const RenglonImpresoADEFAS& r : *renglones) {
        gImpresora.ImprimeFormato(plantilla,
                                  QVariantList{r.clase == 1 ? QStringLiteral("Orden de compra") : QStringLiteral("Recibo Oficial"),
                                               r.anio, r.folio, r.nombre, r.importe.Texto()});
        total.Agrega(r.importe);
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    // A total past the money type is left blank and told, never printed short of an amount.
    if (total.Valor())
        gImpresora.ImprimeFormato(QString(103, QLatin1Char(' ')) + QStringLiteral("Total  ") +
                                      QStringLiteral("###,###,###.#0") + QString(6, QLatin1Char(' ')),
                                  QVariantList{total.Valor()->Texto()});
    else
        gImpresora.ImprimeLinea(QString(103, QLatin1Char(' ')) + QStringLiteral("Total"));
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(renglones->size()));
    gImpresora.SaltoPagina();
    const bool entregado = gImpresora.TerminaDocumento();
    if (entregado && !total.Valor()) Mensaje(tx::kTotalExcedido, Icono::Informacion, tituloVentana);
    return entregado;
}

}  // namespace provexa
