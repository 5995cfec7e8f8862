/*
 * Finds a purchase order, works out the amount to request for it, and prints the request on a
 * pre-printed sheet. The amount comes from the request's assignment when there is one, and
 * otherwise from the order's payment terms applied to the sum of its lines. Printing lays the data
 * out as lines of fixed indents, sends them to the global printer and, once the document is
 * complete, stores the folio in a small text file. Database reads report failure apart from an
 * amount out of range, since both leave the amount empty.
 */
#include "treasury/solicitudes_pago/solicitud_cheque.h"

#include <QFile>
#include <QRegularExpression>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/importe_letra.h"
#include "core/moneda_bd.h"
#include "core/porcentajes_moneda.h"
#include "core/valores.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"
#include "requests/impuestos_solicitud.h"

namespace provexa::solicitudes_pago {

namespace {

// Σ ORDC_Total of the order's lines; nothing after a failure (`falla` set) or an overflow.
std::optional<Moneda> SumaLineasSolicitudCheque(const ConexionRef& con, int32_t folioOrden, bool& falla)
{
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT ORDC_Total FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ?"), {folioOrden});
    if (!rs) {
        falla = true;
        return std::nullopt;
    }
    TotalExacto suma;
    // Stops at the first addition that leaves the money range. `falla` stays false then, which is
    // how callers tell an overflow from a failed read.
    for (; suma.Valor() && !rs->EOF_(); rs->MoveNext()) suma.Agrega(LeeMoneda(rs->Campo(0)));
    return suma.Valor();
}

QString BlancosSolicitudCheque(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

// `orden` is filled only for Encontrada; with the other two results it keeps what it held.
OrdenLocalizada LeeOrdenSolicitudCheque(const ConexionRef& con, int32_t folio, OrdenSolicitudCheque& orden)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SMSC_Consecutivo, ORDC_FormaPago, ORDC_EstatusC "
                       "FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
        {folio});
    if (!rs) return OrdenLocalizada::Falla;
    if (rs->EOF_()) return OrdenLocalizada::NoExiste;
    orden.consecCOM = NuloALargo(rs->Campo(0));
    orden.grupo = NuloALargo(rs->Campo(1));
    orden.numero = NuloALargo(rs->Campo(2));
    orden.solicitud = NuloALargo(rs->Campo(3));
    orden.formaPago = NuloATexto(rs->Campo(4));
    // Trimmed and raised to capitals, so "c " also counts as cancelled.
    orden.cancelada = NuloATexto(rs->Campo(5)).trimmed().toUpper() == QLatin1String("C");
    return OrdenLocalizada::Encontrada;
}

std::optional<Moneda> ImportePorTerminos(const QString& terminos, Moneda suma)
{
    const QString t = terminos.toUpper();
    // "CONT" is tested first and wins when both appear: "50% ANT, RESTO CONTADO" asks for the
    // whole sum. Both are searched as fragments, so they also match inside longer words such as
    // "ANTICIPO".
    if (t.contains(QStringLiteral("CONT")) || !t.contains(QStringLiteral("ANT"))) return suma;
    static const QRegularExpression numero(QStringLiteral("\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch m = numero.match(t);
    if (!m.hasMatch()) return suma;
    // For a sum of 2,000.00, "ANT. 50% CRED 30 DIAS" takes 50 and gives 1,000.00; the 30 is never
    // looked at.
    return ImporteDePorcentaje(suma, TextoAMoneda(m.captured(0)));
}

namespace {

std::optional<Moneda> ImporteSolicitudLeido(const ConexionRef& con, int32_t sms, int32_t folioOrden, Moneda totalMostrado,
                                            bool& falla)
{
    const RecordsetRef a = LeeConReintento(
        con,
        QStringLiteral("SELECT CUAA_FormaPago, CUAA_PorcANTICIPO, CUAA_ImpoAnticipo FROM COM_CuadroASIG "
                       "WHERE SMSC_Consecutivo = ?"),
        {sms});
    if (!a) {
        falla = true;
        return std::nullopt;
    }
    // Only the first assignment row is used; with none, control falls through to the payment terms
    // below.
    if (!a->EOF_()) {
        switch (NuloALargo(a->Campo(0))) {
        case 1: return totalMostrado;
        case 2: return SumaLineasSolicitudCheque(con, folioOrden, falla);
        // With a shown total of 10,000.00 and 30 %, the amount is 3,000.00; a fixed advance of
        // 2,500.00 replaces it, even if the percentage overflowed. With neither above zero the
        // amount is zero.
        case 3: {
            std::optional<Moneda> importe = Moneda();
            const Moneda porcentaje = LeeMoneda(a->Campo(1));
            const Moneda fijo = LeeMoneda(a->Campo(2));
            if (porcentaje > Moneda()) importe = ImporteDePorcentaje(totalMostrado, porcentaje);
            if (fijo > Moneda()) importe = fijo;
            return importe;
        }
        default: return Moneda();
        }
    }
    const RecordsetRef o = LeeConReintento(
        con, QStringLiteral("SELECT ORDC_FormaPago FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {folioOrden});
    if (!o) {
        falla = true;
        return std::nullopt;
    }
    // An order not found gives empty terms, which ImportePorTerminos answers with the whole sum.
    const QString terminos = o->EOF_() ? QString() : NuloATexto(o->Campo(0));
    const std::optional<Moneda> suma = SumaLineasSolicitudCheque(con, folioOrden, falla);
    if (!suma) return std::nullopt;
    return ImportePorTerminos(terminos, *suma);
}

}  // namespace

std::optional<Moneda> ImporteSolicitud(const ConexionRef& con, int32_t sms, int32_t folioOrden, Moneda totalMostrado,
                                       bool* fallaBD)
{
    bool falla = false;
    const std::optional<Moneda> importe = ImporteSolicitudLeido(con, sms, folioOrden, totalMostrado, falla);
    // Written on success as well, so a caller may reuse its variable; an empty amount with false
    // here means out of range.
    if (fallaBD) *fallaBD = falla;
    return importe;
}


QString TextoImporteSolicitud(Moneda m) { return solicitudes::TextoMiles(m, 2); }

// The order of the lines and the blank ones between them set where each text falls on the sheet,
// so adding or removing one moves everything below it.
QStringList LineasSolicitud(const DatosSolicitudCheque& d)
{
    QStringList l;
    const auto blancas = [&l](int n) {
        for (int i = 0; i < n; ++i) l << QString();
    };
    l << BlancosSolicitudCheque(40) + d.folio;
    blancas(5);
    const QString& b = d.beneficiario;
    const bool unaLinea = b.size() <= 70;
    l << BlancosSolicitudCheque(51) + b.left(70);
    // A name of 80 characters prints 70 here and the other 10 on a line of their own; the cut
    // ignores word ends.
    if (!unaLinea) {
        blancas(1);
        l << BlancosSolicitudCheque(10) + b.mid(70);
    }
    blancas(unaLinea ? 4 : 3);
    const QString w = ImporteConLetra(d.importe);
    l << BlancosSolicitudCheque(35) + TextoImporteSolicitud(d.importe) + BlancosSolicitudCheque(8) + w.left(60);
    blancas(1);
    if (w.size() > 60) l << BlancosSolicitudCheque(15) + w.mid(60);
    blancas(2);
    const QString& c = d.concepto;
    // The concept is cut at 75 and 175: one of 200 characters prints as 75 beside the order
    // number, then 100, then 25. The last piece takes whatever remains.
    l << BlancosSolicitudCheque(28) + QStringLiteral("No. Orden: ") + d.orden + QLatin1Char(' ') + c.left(75);
    blancas(1);
    if (c.size() > 75) l << BlancosSolicitudCheque(15) + c.mid(75, 100);
    blancas(1);
    if (c.size() > 175) l << BlancosSolicitudCheque(15) + c.mid(175);
    blancas(5);
    l << BlancosSolicitudCheque(20) + d.fecha;
    return l;
}

bool ImprimeSolicitudCheque(const DatosSolicitudCheque& d, int32_t folio, QString* error)
{
    // Blank institution texts keep a heading off the pre-printed sheet.
    gImpresora.DatosEmpresa(QStringLiteral(" "), QStringLiteral(" "));
    gImpresora.IniciaDocumento(false, false, false);
    for (const QString& linea : LineasSolicitud(d)) gImpresora.ImprimeLinea(linea);
    gImpresora.SaltoPagina();
    // The document is closed before asking about cancellation, and a cancelled one counts as not
    // printed even if it closed well.
    if (!gImpresora.TerminaDocumento() || gImpresora.Cancelado()) {
        if (error) *error = gImpresora.Cancelado() ? QString() : QStringLiteral("No se pudo imprimir la solicitud.");
        return false;
    }
    // A false from here means the sheet was printed but its folio was not stored. The folio stored
    // is the number passed in, while the sheet shows the text in `d`, so the caller must keep the
    // two in step.
    return ContadorSolicitudes::Graba(folio, error);
}

// The name is joined directly, so the folder must already end in its separator.
QString ContadorSolicitudes::Ruta() { return CarpetaPrograma() + QStringLiteral("SolChe.FOL"); }

int32_t ContadorSolicitudes::Ultimo()
{
    QFile f(Ruta());
    if (!f.exists()) {
        GrabaArchivoCompleto(Ruta(), QByteArray());
        return 0;
    }
    if (!f.open(QIODevice::ReadOnly)) return 0;
    QString primera = QString::fromLatin1(f.readLine()).trimmed();
    // Without a comma the whole line is taken; "1234,5" gives 1234.
    primera = primera.left(primera.indexOf(QLatin1Char(',')) < 0 ? primera.size() : primera.indexOf(QLatin1Char(',')));
    bool ok = false;
    const int32_t v = primera.trimmed().toInt(&ok);
    // Negative numbers and those too large for an int count as 0, like text.
    return ok && v > 0 ? v : 0;
}

// The folio is stored as given, without comparing it with the one already there.
bool ContadorSolicitudes::Graba(int32_t folio, QString* error)
{
    return GrabaArchivoCompleto(Ruta(), QByteArray::number(folio) + "\r\n", error);
}

}  // namespace provexa::solicitudes_pago
