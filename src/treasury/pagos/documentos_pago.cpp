#include "treasury/pagos/documentos_pago.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <limits>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/textos_moneda.h"
#include "platform/sql/conexion.h"
#include "platform/sql/listas_claves.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::pagos {

namespace {

using namespace textos_documentos;

// The folio and instalment of a typed order key: digits, or digits, a hyphen and digits.
// Instalments are numbered from 1, so a zero sub-number ("100-0", "100-00") names the order
// itself, as "100" does.
struct ClaveOrdenPago {
    int32_t folio = 0;
    std::optional<int32_t> parcialidad;
};
// 1 to 10 ASCII digits from `i` of `t`, moving `i` past them; none when there are none or more.
std::optional<qlonglong> CifrasClave(QStringView t, qsizetype& i)
{
    qlonglong v = 0;
    const qsizetype inicio = i;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        if (i - inicio == 10) return std::nullopt;
        v = v * 10 + (t[i].unicode() - '0');
    }
    if (i == inicio) return std::nullopt;
    return v;
}

// "folio" or "folio-instalment", digits only. Read by hand: a cheque's save reads the key of
// every document it pays several times over.
std::optional<ClaveOrdenPago> ClaveOrdenDePago(const QString& clave)
{
    const QStringView t = QStringView(clave).trimmed();
    qsizetype i = 0;
    const auto folio = CifrasClave(t, i);
    if (!folio || *folio > std::numeric_limits<int32_t>::max()) return std::nullopt;
    ClaveOrdenPago c;
    c.folio = int32_t(*folio);
    if (i == t.size()) return c;
    if (t[i] != QLatin1Char('-')) return std::nullopt;
    ++i;
    const auto p = CifrasClave(t, i);
    if (!p || i != t.size() || *p > std::numeric_limits<int32_t>::max()) return std::nullopt;
    if (*p > 0) c.parcialidad = int32_t(*p);
    return c;
}

Busqueda RechazoDocumento(const QString& mensaje)
{
    Busqueda b;
    b.estado = Busqueda::Estado::Rechazado;
    b.mensaje = mensaje;
    return b;
}

Busqueda EncontradoDocumento(DocumentoPago d)
{
    Busqueda b;
    b.estado = Busqueda::Estado::Encontrado;
    b.documento = std::move(d);
    return b;
}

bool OtroProveedorDocumento(const PoliticaGrid& politica, const QString& cuenta, const QString& cuentaProveedor)
{
    return politica.comparaProveedor && sql::ClaveBD(cuenta) != sql::ClaveBD(cuentaProveedor);
}

// A receipt found (current or prior year, its columns named alike): its supplier, then its
// amount (its lines, less its retentions, plus its value-added tax when the grid takes it). The
// sums the statement made are read with their check: one past the money type is no amount, never 0.
Busqueda ReciboEncontradoPago(const sql::Recordset& rs, const PoliticaGrid& politica, const QString& cuentaProveedor)
{
    DocumentoPago d;
    d.cuenta = NuloATexto(rs.Campo(QStringLiteral("Cuenta")));
    if (OtroProveedorDocumento(politica, d.cuenta, cuentaProveedor)) return RechazoDocumento(kReciboOtroProveedor);
    const std::optional<Moneda> lineas = ImporteSumadoLeido(rs.Campo(QStringLiteral("Lineas")));
    const std::optional<Moneda> retenciones =
        ImporteSumadoLeido(rs.Campo(QStringLiteral("Retenciones")));
    std::optional<Moneda> importe = lineas && retenciones ? Moneda::Resta(*lineas, *retenciones) : std::nullopt;
    if (importe && politica.conIva) importe = Moneda::Suma(*importe, LeeMoneda(rs.Campo(QStringLiteral("Iva"))));
    if (!CabeEnColumna(importe)) return RechazoDocumento(kImporteDocumentoExcedido);
    d.nombre = NuloATexto(rs.Campo(QStringLiteral("Nombre"))).trimmed();
    d.importe = *importe;
    d.folioDoc = NuloALargo(rs.Campo(QStringLiteral("Folio")));
    d.referencia = QString::number(d.folioDoc);
    return EncontradoDocumento(d);
}

Busqueda BuscaOrdenPago(const ConexionRef& con, const PoliticaGrid& politica, const ClaveOrdenPago& c,
                        const QString& cuentaProveedor)
{
    const qlonglong parcialidad = c.parcialidad.value_or(-1);
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT o.ORDC_EstatusC AS Estatus, p.PRO_Nombre AS Nombre, p.PRO_CuentaContab AS Cuenta, "
                       "(SELECT SUM(d.ORDC_Total) FROM COM_OrdenCOMPRAD d WHERE d.SMSC_FolioORC = o.SMSC_FolioORC) AS Total, "
                       "(SELECT COUNT(*) FROM COM_OrdenCompraParcialidades x WHERE x.OCP_Folio = o.SMSC_FolioORC) "
                       "AS Parcialidades, "
                       "(SELECT COUNT(*) FROM COM_OrdenCompraParcialidades x WHERE x.OCP_Folio = o.SMSC_FolioORC AND "
                       "x.OCP_Parcialidad = ?) AS HayParcialidad, "
                       "(SELECT MAX(x.OCP_Total) FROM COM_OrdenCompraParcialidades x WHERE x.OCP_Folio = o.SMSC_FolioORC "
                       "AND x.OCP_Parcialidad = ?) AS TotalParcialidad "
                       "FROM COM_OrdenCOMPRA o LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                       "WHERE o.SMSC_FolioORC = ?"),
        {parcialidad, parcialidad, c.folio});
    if (!rs) return {};
    if (rs->EOF_()) return RechazoDocumento(kNoExiste);
    if (NuloATexto(rs->Campo(QStringLiteral("Estatus"))) == QLatin1String("C")) return RechazoDocumento(kOrdenCancelada);
    DocumentoPago d;
    d.cuenta = NuloATexto(rs->Campo(QStringLiteral("Cuenta")));
    // An order whose supplier has no account is no other supplier's: the account is what is
    // missing, and the user is told where it is set.
    if (politica.comparaProveedor && d.cuenta.trimmed().isEmpty() && !cuentaProveedor.trimmed().isEmpty())
        return RechazoDocumento(ProveedorOrdenSinCuenta(NuloATexto(rs->Campo(QStringLiteral("Nombre"))).trimmed()));
    if (OtroProveedorDocumento(politica, d.cuenta, cuentaProveedor)) return RechazoDocumento(kOrdenOtroProveedor);
    // A grid without instalments takes the key as a whole order folio.
    const bool conParcialidades =
        politica.conParcialidades && NuloALargo(rs->Campo(QStringLiteral("Parcialidades"))) > 0;
    if (c.parcialidad && !conParcialidades) return RechazoDocumento(kSinParcialidades);
    if (c.parcialidad && NuloALargo(rs->Campo(QStringLiteral("HayParcialidad"))) == 0)
        return RechazoDocumento(kParcialidadInexistente);
    if (!c.parcialidad && conParcialidades) return RechazoDocumento(kTieneParcialidades);
    // The order's total is a sum the statement made: past the column it is refused, never read as 0.
    const std::optional<Moneda> importe = ImporteSumadoLeido(
        rs->Campo(c.parcialidad ? QStringLiteral("TotalParcialidad") : QStringLiteral("Total")));
    if (!CabeEnColumna(importe)) return RechazoDocumento(kImporteDocumentoExcedido);
    d.nombre = NuloATexto(rs->Campo(QStringLiteral("Nombre"))).trimmed();
    d.importe = *importe;
    d.folioDoc = c.folio;
    d.referencia = QString::number(c.folio);
    return EncontradoDocumento(d);
}

Busqueda BuscaReciboPago(const ConexionRef& con, const PoliticaGrid& politica, const QString& clave,
                         const QString& cuentaProveedor)
{
    // Of receipts sharing the reference, the live one comes first ('' before 'A' before 'B').
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT r.SPA_Folio AS Folio, r.SPA_Estatus AS Estatus, r.SPA_Nombre AS Nombre, "
                       "r.SPA_CuentaProv AS Cuenta, r.SPA_ImporteIVA AS Iva, "
                       "(SELECT SUM(d.SPD_ImporteActual) FROM COM_VDReciboSolicPagoD d WHERE d.SPA_Folio = r.SPA_Folio) "
                       "AS Lineas, "
                       "(SELECT SUM(t.SPA_Importe) FROM COM_VDReciboSolicPagoRet t WHERE t.SPA_Folio = r.SPA_Folio) "
                       "AS Retenciones "
                       "FROM COM_VDReciboSolicPago r WHERE r.SPA_ReferenciaAlt = ? "
                       "ORDER BY r.SPA_Estatus, r.SPA_Folio LIMIT 1"),
        {clave});
    if (!rs) return {};
    if (rs->EOF_()) return RechazoDocumento(kNoExiste);
    if (NuloATexto(rs->Campo(QStringLiteral("Estatus"))) == QLatin1String("B")) return RechazoDocumento(kReciboCancelado);
    return ReciboEncontradoPago(*rs, politica, cuentaProveedor);
}

Busqueda BuscaOrdenAnteriorPago(const ConexionRef& con, const PoliticaGrid& politica, int anio,
                                const ClaveOrdenPago& c, const QString& cuentaProveedor)
{
    DocumentoPago d;
    d.folioDoc = c.folio;
    if (c.parcialidad) {
        const RecordsetRef rs = LeeConReintento(
            con,
            QStringLiteral("SELECT OCP_Total AS Total, OCP_ProvNombre AS Nombre, OCP_CtaProv AS Cuenta FROM "
                           "CXP_ADEFASOrdenesParcialidades WHERE OCP_Anio = ? AND OCP_Folio = ? AND OCP_Parcialidad = ?"),
            {anio, c.folio, *c.parcialidad});
        if (!rs) return {};
        if (rs->EOF_()) return RechazoDocumento(kNoExiste);
        d.cuenta = NuloATexto(rs->Campo(QStringLiteral("Cuenta")));
        if (OtroProveedorDocumento(politica, d.cuenta, cuentaProveedor)) return RechazoDocumento(kOrdenOtroProveedor);
        d.nombre = NuloATexto(rs->Campo(QStringLiteral("Nombre"))).trimmed();
        d.importe = LeeMoneda(rs->Campo(QStringLiteral("Total")));
        d.referencia = QStringLiteral("%1-%2").arg(c.folio).arg(*c.parcialidad);
        return EncontradoDocumento(d);
    }
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT o.OCE_ProvNombre AS Nombre, o.OCE_CtaProv AS Cuenta, "
                       "(SELECT SUM(d.OCD_Total) FROM CXP_ADEFASOrdenesD d WHERE d.OCD_Anio = o.OCE_Anio AND "
                       "d.OCD_Folio = o.OCE_Folio) AS Total, "
                       "(SELECT COUNT(*) FROM CXP_ADEFASOrdenesParcialidades x WHERE x.OCP_Anio = o.OCE_Anio AND "
                       "x.OCP_Folio = o.OCE_Folio) AS Parcialidades "
                       "FROM CXP_ADEFASOrdenes o WHERE o.OCE_Anio = ? AND o.OCE_Folio = ?"),
        {anio, c.folio});
    if (!rs) return {};
    if (rs->EOF_()) return RechazoDocumento(kNoExiste);
    if (politica.conParcialidadesAnteriores && NuloALargo(rs->Campo(QStringLiteral("Parcialidades"))) > 0)
        return RechazoDocumento(kTieneParcialidades);
    d.cuenta = NuloATexto(rs->Campo(QStringLiteral("Cuenta")));
    if (OtroProveedorDocumento(politica, d.cuenta, cuentaProveedor)) return RechazoDocumento(kOrdenOtroProveedor);
    // The order's total is a sum the statement made: past the column it is refused, never read as 0.
    const std::optional<Moneda> importe = ImporteSumadoLeido(rs->Campo(QStringLiteral("Total")));
    if (!CabeEnColumna(importe)) return RechazoDocumento(kImporteDocumentoExcedido);
    d.nombre = NuloATexto(rs->Campo(QStringLiteral("Nombre"))).trimmed();
    d.importe = *importe;
    d.referencia = QString::number(c.folio);
    return EncontradoDocumento(d);
}

Busqueda BuscaReciboAnteriorPago(const ConexionRef& con, const PoliticaGrid& politica, int anio, const QString& clave,
                                 const QString& cuentaProveedor)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT r.ROE_Folio AS Folio, r.ROE_Nombre AS Nombre, r.ROE_CtaProv AS Cuenta, "
                       "r.ROE_ImporteIVA AS Iva, "
                       "(SELECT SUM(d.ROD_Importe) FROM CXP_ADEFASRecibosD d WHERE d.ROD_Anio = r.ROE_Anio AND "
                       "d.ROD_Folio = r.ROE_Folio) AS Lineas, "
                       "(SELECT SUM(t.ROR_Importe) FROM CXP_ADEFASRecibosRet t WHERE t.ROR_Anio = r.ROE_Anio AND "
                       "t.ROR_Folio = r.ROE_Folio) AS Retenciones "
                       "FROM CXP_ADEFASRecibos r WHERE r.ROE_Anio = ? AND r.ROE_Referencia = ? ORDER BY r.ROE_Folio LIMIT 1"),
        {anio, clave});
    if (!rs) return {};
    if (rs->EOF_()) return RechazoDocumento(kNoExiste);
    return ReciboEncontradoPago(*rs, politica, cuentaProveedor);
}

}  // namespace

QString textos_documentos::ProveedorOrdenSinCuenta(const QString& proveedor)
{
    return QStringLiteral("El proveedor de la Orden de Compra (") + proveedor +
           QStringLiteral(") no tiene cuenta contable; asígnela en Catálogos › Proveedores › Mantenimiento, campo "
                          "\"Cuenta Contable\", Verifique...");
}

const std::vector<TipoDocumentoPago>& TiposDocumentoPago()
{
    static const std::vector<TipoDocumentoPago> tipos = {
        {tipo_documento::kOrden, QStringLiteral("Orden de Compra"), false},
        {tipo_documento::kRecibo, QStringLiteral("Recibo Oficial"), false},
        {tipo_documento::kOrdenAnterior, QStringLiteral("OC Ant."), true},
        {tipo_documento::kReciboAnterior, QStringLiteral("RO Ant."), true},
    };
    return tipos;
}

std::optional<TipoDocumentoPago> TipoDocumentoDeTexto(const QString& texto)
{
    for (const auto& t : TiposDocumentoPago())
        if (t.texto == texto) return t;
    return std::nullopt;
}

std::optional<TipoDocumentoPago> TipoDocumentoDeCodigo(int codigo)
{
    for (const auto& t : TiposDocumentoPago())
        if (t.codigo == codigo) return t;
    return std::nullopt;
}

int AnioDocumento(int codigo, int anioTecleado)
{
    const auto t = TipoDocumentoDeCodigo(codigo);
    return t && t->deAnioAnterior ? anioTecleado : 0;
}

std::optional<QString> ClaveCanonicaDocumento(int tipo, const QString& clave)
{
    if (tipo == tipo_documento::kOrden || tipo == tipo_documento::kOrdenAnterior) {
        const auto c = ClaveOrdenDePago(clave);
        if (!c) return std::nullopt;
        return c->parcialidad ? QStringLiteral("%1-%2").arg(c->folio).arg(*c->parcialidad) : QString::number(c->folio);
    }
    if (tipo == tipo_documento::kRecibo || tipo == tipo_documento::kReciboAnterior) {
        const QString t = clave.trimmed();
        if (t.isEmpty()) return std::nullopt;
        return t;
    }
    return std::nullopt;
}

QString ClaveDocumentoGuardada(int tipo, const QString& clave)
{
    return ClaveCanonicaDocumento(tipo, clave).value_or(clave);
}

PoliticaGrid PoliticaCheque() { return {}; }

PoliticaGrid PoliticaCadena()
{
    PoliticaGrid p;
    p.ordenVigentes = {PagoRetenedor::Cadena, PagoRetenedor::Cheque, PagoRetenedor::Caja};
    p.conIva = p.comparaProveedor = p.conParcialidades = p.conParcialidadesAnteriores = false;
    p.columnaCta = true;
    p.anioEnDuplicado = true;
    p.anioSimpleAlBorrar = true;
    return p;
}

PoliticaGrid PoliticaPagoCadena()
{
    // The document is looked up as the chain's grid does, only to see it exists and is live; its
    // values come from its chain row.
    PoliticaGrid p = PoliticaCadena();
    p.ordenVigentes = {PagoRetenedor::PagoCadena, PagoRetenedor::Cheque, PagoRetenedor::Caja};
    p.columnaCta = false;
    p.anioEnDuplicado = false;
    p.desdeCadena = true;
    return p;
}

Busqueda BuscaDocumento(const ConexionRef& con, const PoliticaGrid& politica, int tipo, int anio, const QString& clave,
                        const QString& cuentaProveedor)
{
    const auto t = TipoDocumentoDeCodigo(tipo);
    if (!t) return RechazoDocumento(kNoExiste);
    if (t->deAnioAnterior && (anio < 2000 || anio > 2050)) return RechazoDocumento(kFaltaAnio);
    const auto busca = [&]() -> Busqueda {
        if (tipo == tipo_documento::kRecibo) return BuscaReciboPago(con, politica, clave, cuentaProveedor);
        if (tipo == tipo_documento::kReciboAnterior)
            return BuscaReciboAnteriorPago(con, politica, anio, clave, cuentaProveedor);
        const auto c = ClaveOrdenDePago(clave);
        if (!c) return RechazoDocumento(kNoExiste);
        // Where the grid takes no instalments, a hyphenated key names no order.
        const bool admite = tipo == tipo_documento::kOrden ? politica.conParcialidades : politica.conParcialidadesAnteriores;
        if (c->parcialidad && !admite) return RechazoDocumento(kNoExiste);
        if (tipo == tipo_documento::kOrden) return BuscaOrdenPago(con, politica, *c, cuentaProveedor);
        return BuscaOrdenAnteriorPago(con, politica, anio, *c, cuentaProveedor);
    };
    Busqueda b = busca();
    // An amount equal to the limit is accepted.
    if (b.estado == Busqueda::Estado::Encontrado && politica.limite &&
        b.documento.importe > *politica.limite) {
        const bool esOrden = tipo == tipo_documento::kOrden || tipo == tipo_documento::kOrdenAnterior;
        return RechazoDocumento((esOrden ? kOrdenExcedeLimite : kReciboExcedeLimite) + QLatin1Char('\n') +
                                kDondeLimiteCaja.arg(ImagenMoneda(*politica.limite, QStringLiteral("#,##0.00"))));
    }
    return b;
}

std::optional<QString> PagoVigente(const ConexionRef& con, int tipo, int anio, const QString& clave, bool& ok)
{
    return PagoVigente(con, tipo, anio, clave, PoliticaCheque().ordenVigentes, ok);
}

namespace {

QString FechaPagoVigente(const QVariant& v)
{
    return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The live rows of one payout kind that hold documents: its rows (alias d), each with its
// payout (alias c), and the columns that name a row's document.
struct FilasPago {
    QString columnas;  // what is read, on d and c
    QString detalle, cabeza;
    QString union_;    // c is d's payout
    QString vigente;   // c is live
    QString tipo, anio, referencia, folioDoc, folio;
};

// Each payout kind: the live rows holding a document (its kind, year and key first) and what
// the message says of the payout. Every kind reads the same six columns, alike in type (the
// key's three, a journal type or Null, a number, a date), so the kinds of one check are read
// together in one statement.
struct PagoQueRetiene {
    FilasPago filas;
    std::function<QString(const sql::Recordset&)> texto;  // from the columns after the key's three
};

// A payout with a journal entry: its type, number and date.
QString TextoPagadoConPoliza(const sql::Recordset& rs)
{
    return QStringLiteral(" Ya fue pagado. ") + NuloATexto(rs.Campo(3)).trimmed() + QLatin1Char(' ') +
           QString::number(NuloALargo(rs.Campo(4))) + QLatin1Char(' ') + FechaPagoVigente(rs.Campo(5));
}

const PagoQueRetiene& PagoRetenedorDe(PagoRetenedor p)
{
    static const PagoQueRetiene pagos[] = {
        {{QStringLiteral("d.CHD_Tipo, d.CHD_Anio, d.CHD_Referencia, c.CHE_TipoPoliza, c.CHE_NoPoliza, c.CHE_Fecha"),
          QStringLiteral("CXP_ChequesDet"), QStringLiteral("CXP_Cheques"), QStringLiteral("c.CHE_Folio = d.CHD_Folio"),
          QStringLiteral("c.CHE_Estatus <> 'B'"), QStringLiteral("d.CHD_Tipo"), QStringLiteral("d.CHD_Anio"),
          QStringLiteral("d.CHD_Referencia"), QStringLiteral("d.CHD_FolioDoc"), QStringLiteral("c.CHE_Folio")},
         TextoPagadoConPoliza},
        {{QStringLiteral("d.CPD_TipoDoc, d.CPD_Anio, d.CPD_Referencia, NULL, c.CAP_Folio, c.CAP_Fecha"),
          QStringLiteral("CXP_CadenaProductivaDet"), QStringLiteral("CXP_CadenaProductiva"),
          QStringLiteral("c.CAP_Folio = d.CPD_Folio"), QStringLiteral("c.CAP_Estatus <> 'B'"),
          QStringLiteral("d.CPD_TipoDoc"), QStringLiteral("d.CPD_Anio"), QStringLiteral("d.CPD_Referencia"),
          QStringLiteral("d.CPD_FolioDoc"), QStringLiteral("c.CAP_Folio")},
         [](const sql::Recordset& rs) {
             return QStringLiteral(" Ya fue subido a cadena productiva: ") + QString::number(NuloALargo(rs.Campo(4))) +
                    QStringLiteral(" - ") + FechaPagoVigente(rs.Campo(5));
         }},
        {{QStringLiteral("d.CJD_TipoDoc, d.CJD_Anio, d.CJD_Referencia, NULL, c.CAJ_Folio, c.CAJ_Fecha"),
          QStringLiteral("CXP_CajaPagadoraDet"), QStringLiteral("CXP_CajaPagadora"),
          QStringLiteral("c.CAJ_Folio = d.CJD_Folio"), QStringLiteral("c.CAJ_Estatus <> 'B'"),
          QStringLiteral("d.CJD_TipoDoc"), QStringLiteral("d.CJD_Anio"), QStringLiteral("d.CJD_Referencia"),
          QStringLiteral("d.CJD_FolioDoc"), QStringLiteral("c.CAJ_Folio")},
         [](const sql::Recordset& rs) {
             return QStringLiteral(" Ya fue enviado a caja pagadora : ") + QString::number(NuloALargo(rs.Campo(4))) +
                    QStringLiteral(" - ") + FechaPagoVigente(rs.Campo(5));
         }},
        {{QStringLiteral("d.CPPD_Tipo, d.CPPD_Anio, d.CPPD_Referencia, c.CPP_TipoPoliza, c.CPP_NoPoliza, c.CPP_Fecha"),
          QStringLiteral("CXP_CadenaProductivaPagoDet"), QStringLiteral("CXP_CadenaProductivaPago"),
          QStringLiteral("c.CPP_Folio = d.CPPD_Folio"), QStringLiteral("c.CPP_Estatus <> 'B'"),
          QStringLiteral("d.CPPD_Tipo"), QStringLiteral("d.CPPD_Anio"), QStringLiteral("d.CPPD_Referencia"),
          QStringLiteral("d.CPPD_FolioDoc"), QStringLiteral("c.CPP_Folio")},
         TextoPagadoConPoliza},
    };
    return pagos[int(p)];
}

QString AperturaPagoVigente(const TipoDocumentoPago& t, int anio, const QString& clave)
{
    return QStringLiteral("Este Documento ") + t.texto + (anio > 0 ? QStringLiteral(" - ") + QString::number(anio) : QString()) +
           QStringLiteral(" - ") + clave;
}

// Documents a statement: a payout's few hundred stay far below every engine's limit of values.
constexpr size_t kDocumentosPorConsultaVigente = 100;

}  // namespace

std::optional<QString> PagoVigente(const ConexionRef& con, int tipo, int anio, const QString& clave,
                                   const std::vector<PagoRetenedor>& orden, bool& ok)
{
    return PrimerPagoVigente(con, {{tipo, anio, clave, 0}}, orden, ok);
}

QString CondicionDocumentosPago(const QString& tipo, const QString& anio, const QString& referencia,
                                const std::vector<DocumentoAPagar>& documentos, QVariantList& valores,
                                const QString& folioDoc)
{
    // One alternative per key, each a few equalities: every engine reads each through an index
    // of the rows' documents, however long the payouts' history.
    QStringList partes;
    const QString exacta = QLatin1Char('(') + tipo + QStringLiteral(" = ? AND ") + anio + QStringLiteral(" = ? AND ") +
                           referencia + QStringLiteral(" = ?)");
    for (const DocumentoAPagar& d : documentos) {
        const int anioDoc = AnioDocumento(d.tipo, d.anio);
        const auto orden = d.tipo == tipo_documento::kOrden || d.tipo == tipo_documento::kOrdenAnterior
                               ? ClaveOrdenDePago(d.clave)
                               : std::nullopt;
        if (!folioDoc.isEmpty() && orden) {
            // Rows typed before keys were kept in one spelling ("0100") are found by their folio.
            partes << QLatin1Char('(') + tipo + QStringLiteral(" = ? AND ") + anio + QStringLiteral(" = ? AND ") +
                          folioDoc + QStringLiteral(" = ? AND ") + referencia +
                          (orden->parcialidad ? QStringLiteral(" LIKE '%-%')") : QStringLiteral(" NOT LIKE '%-%')"));
            valores << d.tipo << anioDoc << orden->folio;
            partes << exacta;
            valores << d.tipo << anioDoc << ClaveDocumentoGuardada(d.tipo, d.clave);
            continue;
        }
        // Without the folio column an order's key is compared as given: a caller passing stored
        // rows' keys finds them.
        partes << exacta;
        valores << d.tipo << anioDoc << (orden ? d.clave : ClaveDocumentoGuardada(d.tipo, d.clave));
    }
    if (partes.isEmpty()) return QStringLiteral("1 = 0");
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString CondicionClavesDocumentosPago(sql::Motor motor, const QString& tipo, const QString& anio,
                                      const QString& referencia, const std::vector<DocumentoAPagar>& documentos,
                                      QVariantList& valores)
{
    std::vector<sql::LlaveMixta> llaves;
    llaves.reserve(documentos.size());
    for (const DocumentoAPagar& d : documentos) {
        const bool orden = (d.tipo == tipo_documento::kOrden || d.tipo == tipo_documento::kOrdenAnterior) &&
                           ClaveOrdenDePago(d.clave);
        llaves.push_back(
            {{d.tipo, AnioDocumento(d.tipo, d.anio)}, {orden ? d.clave : ClaveDocumentoGuardada(d.tipo, d.clave)}});
    }
    return sql::CondicionTuplasMixtas(motor, {tipo, anio}, {referencia}, llaves, valores);
}

namespace {

// The documents of a known kind, each with the year it is kept under.
std::vector<DocumentoAPagar> DocumentosConocidosPago(const std::vector<DocumentoAPagar>& documentos)
{
    std::vector<DocumentoAPagar> v;
    for (const DocumentoAPagar& d : documentos)
        if (TipoDocumentoDeCodigo(d.tipo)) v.push_back({d.tipo, AnioDocumento(d.tipo, d.anio), d.clave, d.folioDoc});
    return v;
}

// One document, however its key was spelt.
QString LlaveDocumentoPago(int tipo, int anio, const QString& clave)
{
    return QString::number(tipo) + QLatin1Char('|') + QString::number(anio) + QLatin1Char('|') +
           ClaveDocumentoGuardada(tipo, clave);
}

// The rows of `f` holding the documents, for a PostgreSQL server: the documents bound as arrays,
// one a column, so the statement and its plan stay small whatever their count (a list of
// hundreds of alternatives costs the server more to plan than to run). Each document's rows are
// looked up on their own, through the index of the documents' keys or of their folios, and each
// row's payout through its key: look-ups the server cannot fold into a join ("OFFSET 0"), so no
// count it keeps of the payouts' history, fresh, stale or never taken, turns the read into a
// walk over every row ever paid.
QString DocumentosPagoServidor(const FilasPago& f, const std::vector<DocumentoAPagar>& documentos, QVariantList& valores,
                               const QString& detras)
{
    std::vector<int> tipos, anios, folios, porFolio;
    QStringList referencias;
    for (const DocumentoAPagar& d : documentos) {
        const int anioDoc = AnioDocumento(d.tipo, d.anio);
        const auto orden = d.tipo == tipo_documento::kOrden || d.tipo == tipo_documento::kOrdenAnterior
                               ? ClaveOrdenDePago(d.clave)
                               : std::nullopt;
        tipos.push_back(d.tipo);
        anios.push_back(anioDoc);
        referencias << ClaveDocumentoGuardada(d.tipo, d.clave);
        // Rows typed before keys were kept in one spelling ("0100") are found by an order's folio:
        // 0 no folio, 1 an order paid whole, 2 an instalment.
        folios.push_back(orden ? orden->folio : 0);
        porFolio.push_back(!orden ? 0 : orden->parcialidad ? 2 : 1);
    }
    valores << sql::ArregloEnterosPostgres(tipos) << sql::ArregloEnterosPostgres(anios)
            << sql::ArregloTextosPostgres(referencias) << sql::ArregloEnterosPostgres(folios)
            << sql::ArregloEnterosPostgres(porFolio);
    // Two look-ups a document, each with every column of its index equal (a condition with OR
    // lets the planner share the kind and year between them and walk every row of those).
    // Each look-up names the columns it gives (those read and those that join the payout): a
    // statement whose text names every column is kept prepared on the session, so it is neither
    // parsed nor planned again at the next payout.
    const auto columnasDe = [&f](QLatin1Char alias, const QString& como) {
        static const QRegularExpression nombre(QStringLiteral("\\b([cd])\\.(\\w+)"));
        QStringList v;
        for (const QString* t : {&f.columnas, &f.union_, &f.folio})
            for (auto m = nombre.globalMatch(*t); m.hasNext();) {
                const auto n = m.next();
                const QString c = como + n.captured(2);
                if (n.captured(1) == QString(alias) && !v.contains(c, Qt::CaseInsensitive)) v << c;
            }
        return v.join(QStringLiteral(", "));
    };
    const QString fila = QStringLiteral("SELECT ") + columnasDe(QLatin1Char('d'), QStringLiteral("x.")) +
                         QStringLiteral(" FROM ") + f.detalle + QStringLiteral(" x WHERE ");
    const QString deTipoYAnio = QStringLiteral(" AND ") + f.tipo + QStringLiteral(" = k.t AND ") + f.anio +
                                QStringLiteral(" = k.a");
    QString porClave = fila + f.referencia + QStringLiteral(" = k.r") + deTipoYAnio;
    QString porSuFolio = fila + QStringLiteral("k.p > 0 AND ") + f.folioDoc + QStringLiteral(" = k.f") + deTipoYAnio +
                         QStringLiteral(" AND ") + f.referencia + QStringLiteral(" <> k.r AND (") + f.referencia +
                         QStringLiteral(" LIKE '%-%') = (k.p = 2)");
    porClave.replace(QStringLiteral("d."), QStringLiteral("x."));
    porSuFolio.replace(QStringLiteral("d."), QStringLiteral("x."));
    return QStringLiteral("SELECT ") + f.columnas + detras +
           QStringLiteral(" FROM unnest(CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), CAST(? AS VARCHAR ARRAY), "
                          "CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY)) AS k(t, a, r, f, p) CROSS JOIN LATERAL "
                          "(SELECT ") +
           columnasDe(QLatin1Char('d'), QString()) + QStringLiteral(" FROM (") +
           porClave + QStringLiteral(" UNION ALL ") + porSuFolio +
           QStringLiteral(") u OFFSET 0) d CROSS JOIN LATERAL (SELECT ") + columnasDe(QLatin1Char('c'), QStringLiteral("c.")) +
           QStringLiteral(" FROM ") + f.cabeza + QStringLiteral(" c WHERE ") +
           f.union_ + QStringLiteral(" AND ") + f.vigente + QStringLiteral(" OFFSET 0) c");
}

// The rows of each of `filas` holding the documents, kind after kind in their order and each
// kind's by payout folio. On a server every kind's rows come in one statement for all the
// documents (each statement is a round trip; every kind's columns are alike in number and
// type); on SQLite, which has none, a statement a kind and a hundred documents. `fila` sees
// each row with the index of its kind in `filas`. False after a failure (errors on the
// connection).
bool RecorreDocumentosPago(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos,
                           const std::vector<const FilasPago*>& filas,
                           const std::function<void(size_t, const sql::Recordset&)>& fila)
{
    if (filas.empty()) return true;
    const bool servidor = sql::TomaArreglos(con->motor());
    const size_t porConsulta = servidor ? std::max<size_t>(documentos.size(), 1) : kDocumentosPorConsultaVigente;
    // After each kind's own columns, its payout's folio and the kind's index: the rows are put
    // in order by them.
    const int columnas = int(filas.front()->columnas.count(QLatin1Char(','))) + 1;
    const QString orden = QStringLiteral(" ORDER BY ") + QString::number(columnas + 2) + QStringLiteral(", ") +
                          QString::number(columnas + 1);
    for (size_t i = 0; i < documentos.size(); i += porConsulta) {
        const std::vector<DocumentoAPagar> tramo(documentos.begin() + i,
                                                 documentos.begin() + std::min(documentos.size(), i + porConsulta));
        // Each kind's statement and its values.
        std::vector<std::pair<QString, QVariantList>> partes;
        for (size_t k = 0; k < filas.size(); ++k) {
            const FilasPago& f = *filas[k];
            const QString detras = QStringLiteral(", ") + f.folio + QStringLiteral(", ") + QString::number(k);
            QVariantList valores;
            QString sql = servidor ? DocumentosPagoServidor(f, tramo, valores, detras)
                                   : QStringLiteral("SELECT ") + f.columnas + detras + QStringLiteral(" FROM ") + f.detalle +
                                         QStringLiteral(" d JOIN ") + f.cabeza + QStringLiteral(" c ON ") + f.union_ +
                                         QStringLiteral(" WHERE ") + f.vigente + QStringLiteral(" AND ") +
                                         CondicionDocumentosPago(f.tipo, f.anio, f.referencia, tramo, valores, f.folioDoc);
            partes.emplace_back(std::move(sql), std::move(valores));
        }
        if (servidor && partes.size() > 1) {
            QStringList textos;
            QVariantList valores;
            for (const auto& [sql, v] : partes) {
                textos << sql;
                valores << v;
            }
            partes = {{textos.join(QStringLiteral(" UNION ALL ")), valores}};
        }
        for (const auto& [sql, valores] : partes) {
            const RecordsetRef rs = LeeConReintento(con, sql + orden, valores);
            if (!rs) return false;
            for (; !rs->EOF_(); rs->MoveNext()) fila(size_t(NuloALargo(rs->Campo(columnas + 1))), *rs);
        }
    }
    return true;
}

}  // namespace

std::optional<QString> PrimerPagoVigente(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos,
                                         const std::vector<PagoRetenedor>& orden, bool& ok)
{
    ok = true;
    const std::vector<DocumentoAPagar> buscados = DocumentosConocidosPago(documentos);
    if (buscados.empty()) return std::nullopt;
    // One document twice in one payout, however typed, would be paid twice.
    {
        QHash<QString, bool> vistos;
        for (const DocumentoAPagar& b : buscados) {
            const QString l = LlaveDocumentoPago(b.tipo, b.anio, b.clave);
            if (vistos.contains(l))
                return AperturaPagoVigente(*TipoDocumentoDeCodigo(b.tipo), b.anio, b.clave) +
                       QStringLiteral(" ya esta Registrado, Verifique...");
            vistos.insert(l, true);
        }
    }
    // Per payout kind, the message of the first live payout (by folio) holding each document.
    std::vector<QHash<QString, QString>> retenidos(orden.size());
    std::vector<const FilasPago*> filas;
    for (const PagoRetenedor p : orden) filas.push_back(&PagoRetenedorDe(p).filas);
    ok = RecorreDocumentosPago(con, buscados, filas, [&](size_t k, const sql::Recordset& rs) {
        if (k >= orden.size()) return;
        const QString l = LlaveDocumentoPago(NuloALargo(rs.Campo(0)), NuloALargo(rs.Campo(1)), NuloATexto(rs.Campo(2)));
        if (!retenidos[k].contains(l)) retenidos[k].insert(l, PagoRetenedorDe(orden[k]).texto(rs));
    });
    if (!ok) return std::nullopt;
    for (const DocumentoAPagar& b : buscados)
        for (size_t k = 0; k < orden.size(); ++k)
            if (const auto it = retenidos[k].constFind(LlaveDocumentoPago(b.tipo, b.anio, b.clave));
                it != retenidos[k].cend())
                return AperturaPagoVigente(*TipoDocumentoDeCodigo(b.tipo), b.anio, b.clave) + *it +
                       QStringLiteral(", Verifique...");
    return std::nullopt;
}

std::optional<QString> PrimeraClaveSinForma(const std::vector<DocumentoAPagar>& documentos)
{
    for (const DocumentoAPagar& d : documentos) {
        const auto t = TipoDocumentoDeCodigo(d.tipo);
        if (!t) continue;
        const bool esOrden = d.tipo == tipo_documento::kOrden || d.tipo == tipo_documento::kOrdenAnterior;
        const auto orden = esOrden ? ClaveOrdenDePago(d.clave) : std::nullopt;
        const bool canonica = esOrden ? orden && (d.folioDoc == 0 || orden->folio == d.folioDoc)
                                      : ClaveCanonicaDocumento(d.tipo, d.clave).has_value();
        if (!canonica)
            return AperturaPagoVigente(*t, AnioDocumento(d.tipo, d.anio), d.clave) +
                   QStringLiteral(" no existe, Verifique...");
    }
    return std::nullopt;
}

std::optional<QString> PrimerReciboAjeno(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos, bool& ok)
{
    ok = true;
    // The stored reference of each receipt named by its folio, by kind, year and folio.
    QHash<QString, QString> referencias;
    const auto llave = [](int tipo, int anio, qint64 folio) {
        return QStringLiteral("%1|%2|%3").arg(tipo).arg(anio).arg(folio);
    };
    std::vector<std::vector<qint64>> actuales, anteriores;
    for (const DocumentoAPagar& d : documentos) {
        if (d.folioDoc == 0) continue;
        if (d.tipo == tipo_documento::kRecibo) actuales.push_back({d.folioDoc});
        if (d.tipo == tipo_documento::kReciboAnterior) anteriores.push_back({AnioDocumento(d.tipo, d.anio), d.folioDoc});
    }
    const auto lee = [&](int tipo, const QString& consulta, const QStringList& columnas,
                         const std::vector<std::vector<qint64>>& claves) {
        if (claves.empty()) return true;
        QVariantList valores;
        const RecordsetRef rs =
            LeeConReintento(con, consulta + sql::CondicionTuplasEnteras(con->motor(), columnas, claves, valores), valores);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext())
            referencias.insert(llave(tipo, int(NuloALargo(rs->Campo(0))), NuloALargo(rs->Campo(1))),
                               NuloATexto(rs->Campo(2)).trimmed());
        return true;
    };
    ok = lee(tipo_documento::kRecibo,
             QStringLiteral("SELECT 0, SPA_Folio, SPA_ReferenciaAlt FROM COM_VDReciboSolicPago WHERE "),
             {QStringLiteral("SPA_Folio")}, actuales) &&
         lee(tipo_documento::kReciboAnterior,
             QStringLiteral("SELECT ROE_Anio, ROE_Folio, ROE_Referencia FROM CXP_ADEFASRecibos WHERE "),
             {QStringLiteral("ROE_Anio"), QStringLiteral("ROE_Folio")}, anteriores);
    if (!ok) return std::nullopt;
    for (const DocumentoAPagar& d : documentos) {
        if (d.tipo != tipo_documento::kRecibo && d.tipo != tipo_documento::kReciboAnterior) continue;
        const int anio = AnioDocumento(d.tipo, d.anio);
        const QString clave = ClaveDocumentoGuardada(d.tipo, d.clave);
        bool propio = false;
        if (d.folioDoc != 0) {
            const auto it = referencias.constFind(llave(d.tipo, anio, d.folioDoc));
            propio = it != referencias.cend() && *it == clave;
        } else {
            // A row without its folio names its receipt by the reference alone.
            const RecordsetRef rs =
                d.tipo == tipo_documento::kRecibo
                    ? LeeConReintento(con, QStringLiteral("SELECT 1 FROM COM_VDReciboSolicPago WHERE SPA_ReferenciaAlt = ?"),
                                      {clave})
                    : LeeConReintento(con,
                                      QStringLiteral("SELECT 1 FROM CXP_ADEFASRecibos WHERE ROE_Anio = ? AND "
                                                     "ROE_Referencia = ?"),
                                      {anio, clave});
            if (!rs) {
                ok = false;
                return std::nullopt;
            }
            propio = !rs->EOF_();
        }
        if (!propio)
            return AperturaPagoVigente(*TipoDocumentoDeCodigo(d.tipo), anio, d.clave) +
                   QStringLiteral(" no existe, Verifique...");
    }
    return std::nullopt;
}

namespace {

// Each document as the first live chain holding it keeps it, in the documents' order; a document
// no live chain holds is refused. Nothing after a reported failure.
std::optional<std::vector<Busqueda>> LeeDocumentosEnCadena(const ConexionRef& con,
                                                           const std::vector<DocumentoAPagar>& documentos)
{
    const std::vector<DocumentoAPagar> buscados = DocumentosConocidosPago(documentos);
    QHash<QString, Busqueda> enCadena;
    static const FilasPago filas{
        QStringLiteral("d.CPD_TipoDoc, d.CPD_Anio, d.CPD_Referencia, d.CPD_Estatus, d.CPD_Beneficiario, d.CPD_Total, "
                       "d.CPD_FolioDoc, d.CPD_CtaProveedor"),
        QStringLiteral("CXP_CadenaProductivaDet"), QStringLiteral("CXP_CadenaProductiva"),
        QStringLiteral("c.CAP_Folio = d.CPD_Folio"), QStringLiteral("c.CAP_Estatus <> 'B'"), QStringLiteral("d.CPD_TipoDoc"),
        QStringLiteral("d.CPD_Anio"), QStringLiteral("d.CPD_Referencia"), QStringLiteral("d.CPD_FolioDoc"),
        QStringLiteral("c.CAP_Folio")};
    const bool ok = RecorreDocumentosPago(
        con, buscados, {&filas}, [&](size_t, const sql::Recordset& rs) {
            const int tipo = NuloALargo(rs.Campo(0));
            const int anio = NuloALargo(rs.Campo(1));
            const QString clave = NuloATexto(rs.Campo(2));
            const QString llave = LlaveDocumentoPago(tipo, anio, clave);
            if (enCadena.contains(llave)) return;
            const QString apertura = AperturaPagoVigente(*TipoDocumentoDeCodigo(tipo), anio, clave);
            if (NuloATexto(rs.Campo(3)).trimmed() == QLatin1String("P")) {
                enCadena.insert(llave, RechazoDocumento(apertura + kPagadoEnCadena));
                return;
            }
            DocumentoPago d;
            d.nombre = NuloATexto(rs.Campo(4)).trimmed();
            d.importe = LeeMoneda(rs.Campo(5));
            d.folioDoc = NuloALargo(rs.Campo(6));
            d.referencia = QString::number(d.folioDoc);
            d.cuenta = NuloATexto(rs.Campo(7));
            enCadena.insert(llave, EncontradoDocumento(d));
        });
    if (!ok) return std::nullopt;
    std::vector<Busqueda> v;
    for (const DocumentoAPagar& b : buscados) {
        const auto t = TipoDocumentoDeCodigo(b.tipo);
        v.push_back(enCadena.value(LlaveDocumentoPago(b.tipo, b.anio, b.clave),
                                   RechazoDocumento(AperturaPagoVigente(*t, b.anio, b.clave) + kNoEnCadena)));
    }
    return v;
}

}  // namespace

Busqueda DocumentoEnCadena(const ConexionRef& con, int tipo, int anio, const QString& clave)
{
    if (!TipoDocumentoDeCodigo(tipo)) return RechazoDocumento(kNoExiste);
    const auto v = LeeDocumentosEnCadena(con, {{tipo, anio, clave, 0}});
    if (!v) return {};
    return v->front();
}

std::optional<QString> PrimerFueraDeCadena(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos,
                                           bool& ok)
{
    const auto v = LeeDocumentosEnCadena(con, documentos);
    ok = v.has_value();
    if (!v) return std::nullopt;
    for (const Busqueda& b : *v)
        if (b.estado != Busqueda::Estado::Encontrado) return b.mensaje;
    return std::nullopt;
}

namespace {

// The processed receipts of company `empresa` against the orders (one folio each), through the
// receipts' index of their order's folio. On the server each order's receipts are looked up on
// their own ("OFFSET 0" keeps the look-up out of a join): planned from counts never taken, the
// server would go through the receipts' key instead and read every receipt of the company.
QString RecibosProcesadosDeOrdenes(sql::Motor motor, int empresa, const std::vector<std::vector<int>>& ordenes,
                                   QVariantList& valores)
{
    const QString recibos = QStringLiteral("SELECT e.CEC_Folio FROM INV_CuerpoEntradaCompra e WHERE e.EMP_Clave = ? AND "
                                           "e.CEC_ForClave = 1 AND e.CEC_Estatus = 'A' AND ");
    if (sql::TomaArreglos(motor)) {
        std::vector<qint64> folios;
        folios.reserve(ordenes.size());
        for (const std::vector<int>& o : ordenes) folios.push_back(o.front());
        valores << sql::ArregloEnterosPostgres(folios) << empresa;
        return QStringLiteral("SELECT e.CEC_Folio FROM unnest(CAST(? AS BIGINT ARRAY)) AS k(o) CROSS JOIN LATERAL (") +
               recibos + QStringLiteral("e.COC_Folio = k.o OFFSET 0) e");
    }
    valores << empresa;
    return recibos + sql::CondicionTuplasEnteras(motor, {QStringLiteral("e.COC_Folio")}, ordenes, valores);
}

// The invoice sets of the documents, each rule one UPDATE with `asignacion` (its values first).
// `propias` (unmarking): only rows whose mark names the payout of folio `folioPago`, and an order's
// payment-request rows only while no live cheque still pays an instalment of that order.
bool MarcaDocumentosPago(sql::Conexion& con, int empresa, const std::vector<DocumentoAPagar>& documentos,
                         const QString& asignacionActual, const QString& asignacionAnterior, const QVariantList& valores,
                         bool propias = false, int32_t folioPago = 0)
{
    std::vector<DocumentoAPagar> ordenes, planas, parcialidades, recibos, anteriores, parcialidadesAnt, recibosAnt;
    for (const DocumentoAPagar& d : documentos) {
        const auto c = ClaveOrdenDePago(d.clave);
        switch (d.tipo) {
        case tipo_documento::kOrden:
            if (!c) break;
            ordenes.push_back(d);
            (c->parcialidad ? parcialidades : planas).push_back(d);
            break;
        case tipo_documento::kRecibo: recibos.push_back(d); break;
        case tipo_documento::kOrdenAnterior:
            if (!c) break;
            (c->parcialidad ? parcialidadesAnt : anteriores).push_back(d);
            break;
        case tipo_documento::kReciboAnterior: recibosAnt.push_back(d); break;
        default: break;
        }
    }
    const auto folio = [](const DocumentoAPagar& d) { return std::vector<int>{d.folioDoc}; };
    const auto anioFolio = [](const DocumentoAPagar& d) { return std::vector<int>{d.anio, d.folioDoc}; };
    const auto parcialidad = [](const DocumentoAPagar& d) {
        const auto c = ClaveOrdenDePago(d.clave);
        return std::vector<int>{c->folio, *c->parcialidad};
    };
    const auto parcialidadAnt = [](const DocumentoAPagar& d) {
        const auto c = ClaveOrdenDePago(d.clave);
        return std::vector<int>{d.anio, c->folio, *c->parcialidad};
    };
    // An invoice cancelled together with its document keeps its state.
    const QString actual = QStringLiteral("UPDATE CXP_DetalleFacturas SET ") + asignacionActual +
                           QStringLiteral(" WHERE CXP_Estatus <> 'B' AND ") +
                           (propias ? QStringLiteral("CXP_FolioCheque = ? AND ") : QString());
    const QString anterior = QStringLiteral("UPDATE CXP_ADEFASDetalleFacturas SET ") + asignacionAnterior +
                             QStringLiteral(" WHERE COALESCE(FAC_Estatus, '') <> 'B' AND ") +
                             (propias ? QStringLiteral("FAC_FolioCheque = ? AND ") : QString());
    const QVariantList propio = propias ? QVariantList{folioPago} : QVariantList{};
    // The instalments of one order share its payment-request invoices.
    const QString otraParcialidadViva =
        propias ? QStringLiteral("NOT EXISTS (SELECT 1 FROM CXP_ChequesDet x JOIN CXP_Cheques y ON y.CHE_Folio = "
                                 "x.CHD_Folio WHERE y.CHE_Estatus <> 'B' AND x.CHD_Tipo = 1 AND x.CHD_FolioDoc = "
                                 "CXP_DetalleFacturas.CXP_Folio) AND ")
                : QString();
    // Each rule's documents by the columns that find them (the engine's form of the list).
    struct Regla {
        const std::vector<DocumentoAPagar>* docs;
        QString antes;
        QStringList columnas;
        QString despues;
        std::function<std::vector<int>(const DocumentoAPagar&)> valores;
        QVariantList previos;
        // In place of the tuples of `columnas`, a condition of the rule's own over its documents.
        std::function<QString(const std::vector<std::vector<int>>&, QVariantList&)> condicion = {};
    };
    const std::vector<Regla> reglas = {
        // The orders' payment requests.
        {&ordenes, actual + otraParcialidadViva + QStringLiteral("CXP_Tipo = 3 AND EXISTS (SELECT 1 FROM COM_OrdenCompraSolPago s WHERE "
                                           "s.SPA_FolioOC = CXP_DetalleFacturas.CXP_Folio) AND ("),
         {QStringLiteral("CXP_Folio")}, QStringLiteral(")"), folio, {}},
        // The processed receipts of the orders paid whole.
        {&planas, actual + QStringLiteral("CXP_Tipo = 1 AND CXP_Folio IN ("), {}, QStringLiteral(")"), folio, {},
         [&con, empresa](const std::vector<std::vector<int>>& ordenes, QVariantList& v) {
             return RecibosProcesadosDeOrdenes(con.motor(), empresa, ordenes, v);
         }},
        // The receipt of each instalment paid, when processed.
        {&parcialidades,
         actual + QStringLiteral("CXP_Tipo = 1 AND CXP_Folio IN (SELECT p.OCP_Entrada FROM COM_OrdenCompraParcialidades p "
                                 "JOIN INV_CuerpoEntradaCompra e ON e.EMP_Clave = ? AND e.CEC_ForClave = 1 AND "
                                 "e.CEC_Folio = p.OCP_Entrada AND e.CEC_Estatus = 'A' WHERE "),
         {QStringLiteral("p.OCP_Folio"), QStringLiteral("p.OCP_Parcialidad")}, QStringLiteral(")"), parcialidad, {empresa}},
        {&recibos, actual + QStringLiteral("CXP_Tipo = 2 AND ("), {QStringLiteral("CXP_Folio")}, QStringLiteral(")"),
         folio, {}},
        {&anteriores, anterior + QStringLiteral("FAC_TipoDoc = 1 AND ("), {QStringLiteral("FAC_Anio"), QStringLiteral("FAC_FolioDoc")},
         QStringLiteral(")"), anioFolio, {}},
        // A prior-year instalment's receipt, found by year, folio and instalment.
        {&parcialidadesAnt,
         anterior + QStringLiteral("FAC_TipoDoc = 3 AND EXISTS (SELECT 1 FROM CXP_ADEFASOrdenesParcialidades p WHERE "
                                   "p.OCP_Anio = CXP_ADEFASDetalleFacturas.FAC_Anio AND "
                                   "p.OCP_Entrada = CXP_ADEFASDetalleFacturas.FAC_FolioDoc AND ("),
         {QStringLiteral("p.OCP_Anio"), QStringLiteral("p.OCP_Folio"), QStringLiteral("p.OCP_Parcialidad")}, QStringLiteral("))"),
         parcialidadAnt, {}},
        {&recibosAnt, anterior + QStringLiteral("FAC_TipoDoc = 2 AND ("), {QStringLiteral("FAC_Anio"), QStringLiteral("FAC_FolioDoc")},
         QStringLiteral(")"), anioFolio, {}},
    };
    for (const Regla& r : reglas) {
        if (r.docs->empty()) continue;
        QVariantList v = valores;
        v << propio << r.previos;
        std::vector<std::vector<int>> filas;
        filas.reserve(r.docs->size());
        for (const DocumentoAPagar& d : *r.docs) filas.push_back(r.valores(d));
        const QString sql = r.antes +
                            (r.condicion ? r.condicion(filas, v) : sql::CondicionTuplasEnteras(con.motor(), r.columnas, filas, v)) +
                            r.despues;
        if (con.EjecutaCambio(sql, v) < 0) return false;
    }
    return true;
}

}  // namespace

bool MarcaPagado(sql::Conexion& con, int empresa, const std::vector<DocumentoAPagar>& documentos,
                 const DatosMarcaPago& pago)
{
    return MarcaDocumentosPago(
        con, empresa, documentos,
        QStringLiteral("CXP_Pagado = 1, CXP_NoPoliza = ?, CXP_TipoPoliza = ?, CXP_FechaPoliza = ?, CXP_FolioCheque = ?, "
                       "CXP_Estatus = 'P'"),
        QStringLiteral("FAC_Pagado = 1, FAC_NoPoliza = ?, FAC_TipoPoliza = ?, FAC_FechaPoliza = ?, FAC_FolioCheque = ?, "
                       "FAC_Estatus = 'P'"),
        {pago.poliza, pago.tipoPoliza.isNull() ? QStringLiteral("") : pago.tipoPoliza, pago.fecha, pago.folioPago});
}

namespace {

// The payment-request invoices of the orders that the payout of `folioPago` marked and that a
// live cheque still pays through another instalment: the mark becomes that cheque's (the lowest
// folio), so cancelling it later unmarks them.
bool RetomaSolicitudesPago(sql::Conexion& con, const std::vector<DocumentoAPagar>& documentos, int32_t folioPago)
{
    std::vector<std::vector<int>> folios;
    for (const DocumentoAPagar& d : documentos) {
        if (d.tipo != tipo_documento::kOrden) continue;
        const auto c = ClaveOrdenDePago(d.clave);
        if (!c) continue;
        folios.push_back({c->folio});
    }
    if (folios.empty()) return true;
    const QString vivo = QStringLiteral("(SELECT MIN(y.CHE_Folio) FROM CXP_ChequesDet x JOIN CXP_Cheques y ON y.CHE_Folio = "
                                        "x.CHD_Folio WHERE y.CHE_Estatus <> 'B' AND x.CHD_Tipo = 1 AND x.CHD_FolioDoc = "
                                        "CXP_DetalleFacturas.CXP_Folio)");
    const auto delVivo = [&vivo](const char* columna) {
        return QStringLiteral("(SELECT z.%1 FROM CXP_Cheques z WHERE z.CHE_Folio = %2)").arg(QLatin1String(columna), vivo);
    };
    QVariantList v{folioPago};
    const QString enFolios = sql::CondicionTuplasEnteras(con.motor(), {QStringLiteral("CXP_Folio")}, folios, v);
    return con.EjecutaCambio(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_FolioCheque = ") + vivo +
                                 QStringLiteral(", CXP_NoPoliza = ") + delVivo("CHE_NoPoliza") +
                                 QStringLiteral(", CXP_TipoPoliza = ") + delVivo("CHE_TipoPoliza") +
                                 QStringLiteral(", CXP_FechaPoliza = ") + delVivo("CHE_Fecha") +
                                 QStringLiteral(" WHERE CXP_Estatus <> 'B' AND CXP_Tipo = 3 AND CXP_FolioCheque = ? AND ") +
                                 vivo + QStringLiteral(" IS NOT NULL AND ") + enFolios,
                             v) >= 0;
}

}  // namespace

bool MarcaNoPagado(sql::Conexion& con, int empresa, const std::vector<DocumentoAPagar>& documentos,
                   const DatosMarcaPago& pago)
{
    if (!RetomaSolicitudesPago(con, documentos, pago.folioPago)) return false;
    return MarcaDocumentosPago(
        con, empresa, documentos,
        QStringLiteral("CXP_Pagado = 0, CXP_NoPoliza = 0, CXP_TipoPoliza = '', CXP_FechaPoliza = ?, CXP_FolioCheque = 0, "
                       "CXP_Estatus = ''"),
        QStringLiteral("FAC_Pagado = 0, FAC_NoPoliza = 0, FAC_TipoPoliza = '', FAC_FechaPoliza = ?, FAC_FolioCheque = 0, "
                       "FAC_Estatus = ''"),
        {QDate(1900, 1, 1)}, true, pago.folioPago);
}

}  // namespace provexa::pagos
