/*
 * Gathers what a printed request shows and hands it to the layout interpreter. ImprimeSolicitud
 * reads the assignment, asks for the layout, reads the stored header and builds a
 * DocumentoSolicitud, which answers field codes one by one from the form's state, the stored data
 * and the rows with a product code. The database readers reset their output first; a failed query
 * gives false, while a missing row gives true and leaves defaults. The document holds a reference
 * to the controller and pointers to its rows, so the rows must not be added, removed or moved
 * while it prints.
 */
#include "requests/impresion_solicitud.h"

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "platform/sql/procedimientos.h"
#include "requests/carga_solicitud.h"
#include "requests/codigos_solicitud.h"
#include "requests/controlador_solicitud.h"
#include "requests/impuestos_solicitud.h"
#include "requests/textos_solicitud.h"
#include "ui/formatos_impresion.h"

#include <algorithm>

namespace provexa::solicitudes {

namespace {

const QString kProcedimientoFormaPago = QStringLiteral("COM_ObtenerTextoFormaPago");

// A key of zero or below becomes an empty string, so an unset key prints as a blank instead of
// "0"; a key of 7 stays the number 7.
QVariant Clave(int32_t v) { return v > 0 ? QVariant(v) : QVariant(QString()); }

}  // namespace

QString AutorizacionSegunMonto(double monto)
{
    // The two ranges meet at 50001: 50000.99 still gets the first text and 50001 the second. Zero,
    // negatives and amounts up to 0.001 reach the empty return.
    if (monto > 0.001 && monto < 50001) return QStringLiteral("DIRECCION ADMINISTRATIVA.");
    if (monto >= 50001) return QStringLiteral("COMITE DE COMPRAS.");
    return {};
}

bool TextoFormaPagoSolicitud(const ConexionRef& con, int32_t folio, QString& texto)
{
    texto.clear();
    // The payment-terms procedures belong to purchasing; until they are installed a request
    // prints no payment-terms text.
    if (!sql::ExisteProcedimiento(kProcedimientoFormaPago)) return true;
    // The second argument is true here, where a procedure name is passed, and false for the SQL
    // texts elsewhere in these readers.
    const RecordsetRef rs = EjecutaSP(con, true, kProcedimientoFormaPago, {folio});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    // R1 "CREDITO" with R2 "30 DIAS" gives "CREDITO, 30 DIAS"; with an empty R2 no separator is
    // added.
    texto = NuloATexto(rs->Campo(QStringLiteral("R1")));
    const QString r2 = NuloATexto(rs->Campo(QStringLiteral("R2")));
    if (!r2.isEmpty()) texto += QStringLiteral(", ") + r2;
    return true;
}

// Chains up to four reads: the assignment, its currency, the payment terms and the supplier.
// Without an assignment row it stops at once with true and `hay` false. A later read that fails
// leaves `a` partly filled, so its values count only after a true result.
bool LeeAsignacionImpresa(const ConexionRef& con, int32_t folio, AsignacionImpresa& a)
{
    a = AsignacionImpresa();
    const RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT CUAA_Motivo, PRO_Clave, CUAA_Monto FROM COM_CuadroASIG WHERE SMSC_Consecutivo = ?"),
        {folio});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    a.hay = true;
    a.motivo = NuloATexto(rs->Campo(QStringLiteral("CUAA_Motivo")));
    const int32_t proveedor = NuloALargo(rs->Campo(QStringLiteral("PRO_Clave")));
    const Moneda monto = LeeMoneda(rs->Campo(QStringLiteral("CUAA_Monto")));
    a.montoTexto = TextoMiles(monto, 2);

    // Only the first row is looked at, so the ORDER BY decides which payment's currency captions
    // the whole amount: the one with the lowest PAG_Consecutivo.
    const RecordsetRef moneda = EjecutaSP(
        con, false,
        QStringLiteral("SELECT T.TIM_Clave, T.TIM_Descripcion FROM COM_FormaPagoCuadroAsignacion FC "
                       "INNER JOIN GEN_TipoMoneda T ON FC.TIM_Clave = T.TIM_Clave WHERE FC.SMSC_Consecutivo = ? "
                       "ORDER BY FC.PAG_Consecutivo"),
        {folio});
    if (!moneda) return false;
    // For 12500, no payment row gives "12,500.00 (antes de impuestos).", currency key 1 gives
    // "12,500.00/M.N. (antes de impuestos)." and another key puts that currency's description
    // after the slash.
    if (moneda->EOF_()) {
        a.montoTexto += QStringLiteral(" (antes de impuestos).");
    } else if (NuloALargo(moneda->Campo(QStringLiteral("TIM_Clave"))) == 1) {
        a.montoTexto += QStringLiteral("/M.N. (antes de impuestos).");
    } else {
        a.montoTexto += QLatin1Char('/') + NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion"))) +
                        QStringLiteral(" (antes de impuestos).");
    }
    if (!TextoFormaPagoSolicitud(con, folio, a.formaPago)) return false;
    const RecordsetRef prov = EjecutaSP(
        con, false, QStringLiteral("SELECT PRO_Nombre, PRO_Telefono FROM GEN_Proveedor WHERE PRO_Clave = ?"), {proveedor});
    if (!prov) return false;
    // A supplier key without a matching row is no failure: name and telephone stay empty and the
    // rest of the assignment still prints.
    if (!prov->EOF_()) {
        a.proveedor = NuloATexto(prov->Campo(QStringLiteral("PRO_Nombre")));
        a.telefono = NuloATexto(prov->Campo(QStringLiteral("PRO_Telefono")));
    }
    a.autorizacion = AutorizacionSegunMonto(monto.ADoble());  // compared with its limits only
    return true;
}

bool LeeEncabezadoImpreso(const ConexionRef& con, int32_t folio, EncabezadoImpreso& e)
{
    e = EncabezadoImpreso();
    const RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT C.SMSC_Consecutivo, C.SMSC_FechaSolMA, C.SMSC_HoraSolMA, C.DYD_ClaveDire, C.SMSC_TitularDire, "
                       "C.DYD_ClaveDepa, C.SMSC_TitularDepa, C.SDD_ClaveSubDire, C.SMSC_TitularSD, C.SMSC_NombreSD, "
                       "C.SMSC_Recibio, C.SMSC_FolioORC, C.Usuario_ID FROM COM_SolicMaterialC C "
                       "WHERE C.SMSC_Consecutivo = ?"),
        {folio});
    if (!rs) return false;
    // Stays 0 when the request has no stored header. The user query below runs all the same, and
    // finding no user leaves the name empty.
    int32_t usuario = 0;
    if (!rs->EOF_()) {
        e.folio = NuloALargo(rs->Campo(QStringLiteral("SMSC_Consecutivo")));
        e.fecha = NuloAFecha(rs->Campo(QStringLiteral("SMSC_FechaSolMA")));
        e.hora = NuloAFecha(rs->Campo(QStringLiteral("SMSC_HoraSolMA")));
        e.direccion = NuloALargo(rs->Campo(QStringLiteral("DYD_ClaveDire")));
        e.titularDire = NuloATexto(rs->Campo(QStringLiteral("SMSC_TitularDire")));
        e.departamento = NuloALargo(rs->Campo(QStringLiteral("DYD_ClaveDepa")));
        e.titularDepa = NuloATexto(rs->Campo(QStringLiteral("SMSC_TitularDepa")));
        const int32_t subdireccion = NuloALargo(rs->Campo(QStringLiteral("SDD_ClaveSubDire")));
        // Keys that SinSubdireccion takes as no subdirection are stored as 0, so code 22 has one
        // value for all of them.
        e.subdireccion = SinSubdireccion(subdireccion) ? 0 : subdireccion;
        e.titularSD = NuloATexto(rs->Campo(QStringLiteral("SMSC_TitularSD")));
        e.nombreSD = NuloATexto(rs->Campo(QStringLiteral("SMSC_NombreSD")));
        e.recibio = NuloATexto(rs->Campo(QStringLiteral("SMSC_Recibio")));
        e.folioORC = NuloALargo(rs->Campo(QStringLiteral("SMSC_FolioORC")));
        usuario = NuloALargo(rs->Campo(QStringLiteral("Usuario_ID")));
    }
    const RecordsetRef u =
        EjecutaSP(con, false, QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = ?"), {usuario});
    if (!u) return false;
    if (!u->EOF_()) e.nombreUsuario = NuloATexto(u->Campo(QStringLiteral("Usuario_Nombre")));
    return true;
}

// Members are initialised in the order the class declares them, so `datos` has already been moved
// into d_ when renglones_ is built. That is why renglones_ takes its arguments from ctl_ and d_;
// keep both declared before it.
DocumentoSolicitud::DocumentoSolicitud(const ControladorSolicitud& ctl, Datos datos)
    : ctl_(ctl), d_(std::move(datos)),
      renglones_(ctl_.Conexion(), ctl_.config.empresa, ctl_.encabezado.destino, d_.nombreEmpresa, d_.enlaceContable, d_.contable)
{
    // The document's lines are the rows with a product code.
    for (const LineaSolicitud& l : ctl_.lineas.Todas())
        if (!l.Vacia()) lineas_.push_back(&l);
}

QString DocumentoSolicitud::NombreDocumento() const
{
    return QStringLiteral("Solicitud %1").arg(d_.guardado.folio);
}

bool DocumentoSolicitud::EsCampoRenglon(int c) const
{
    // Codes 8 and 9 lie inside the range but have their cases in ValorEncabezado; 4 has no case
    // there and gives an empty value. SinColumna takes the whole range 2 to 15, these three
    // included.
    return (c >= 2 && c <= 15) && c != 4 && c != 8 && c != 9;
}

QDate DocumentoSolicitud::FechaEncabezado(int codigo)
{
    // EsCodigoFecha accepts 16 and 17 alone, so a code other than 16 is taken as 17, the `hora`
    // value, which is also held as a QDate.
    return codigo == 16 ? d_.guardado.fecha : d_.guardado.hora;
}

// Each code has one source: `e` is what the form holds now, `g` the header as stored and `a` the
// assignment. A code without a case gives an invalid QVariant, not an error.
QVariant DocumentoSolicitud::ValorEncabezado(int c)
{
    const EncabezadoSolicitud& e = ctl_.encabezado;
    const EncabezadoImpreso& g = d_.guardado;
    const AsignacionImpresa& a = d_.asignacion;
    // The observations print in slices of 100 characters: code 33 takes the first, code 37 starts
    // at (37 - 36) * 100 = 100 and code 45 at 900. Characters from position 1000 on have no code,
    // and a slice past the end of the text is empty.
    if (c >= 37 && c <= 45) return e.observaciones.mid((c - 36) * 100, 100);
    switch (c) {
    case 1: return g.folio;
    case 8: return Clave(e.entregarEn).toString();
    case 9: return d_.nombreAlmacen;
    case 18: return g.direccion;
    case 19: return g.titularDire;
    case 20: return g.departamento;
    case 21: return g.titularDepa;
    case 22: return g.subdireccion;
    case 23: return g.nombreSD;
    case 24: return g.titularSD;
    case 25: return g.recibio;
    case 26: return g.folioORC;
    case 27: return d_.textoTipo;
    // The label prints only with a key above 0, whatever text it holds; code 29 follows the same
    // rule.
    case 28: return e.direccion > 0 ? e.etiquetaDire : QString();
    case 29: return e.departamento > 0 ? e.etiquetaDepa : QString();
    case 30: return Clave(e.cuentaMayor).toString();
    case 31: return e.centroCosto.trimmed();
    case 32:
    case 35: return e.etiquetaDestino;
    case 33: return e.observaciones.left(100);
    case 34: return e.destino;
    // Amounts go as their exact digits, which the numeric fields print digit for digit.
    case 46: return ImporteImpreso(ctl_.totales.subtotal);
    case 47: return a.motivo;
    // Without a valid date the separating space remains, so 14:30 comes out as " 14:30".
    case 48: {
        const QString fecha = e.fechaSituacion.isValid() ? e.fechaSituacion.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        return fecha + QLatin1Char(' ') + e.horaSituacion.toString(QStringLiteral("HH:mm"));
    }
    case 49: return a.proveedor;
    case 61: return a.telefono;
    case 62: return a.montoTexto;
    case 63: return a.formaPago;
    case 64: return a.autorizacion;
    // A positive key stays a number here, while codes 8 and 30 turn theirs into text.
    case 65: return Clave(e.consecCOM);
    case 66: return ImporteImpreso(ctl_.totales.impuesto);
    case 67: return ImporteImpreso(ctl_.totales.total);
    case 68: return d_.nombreCCosto;
    case 69: return g.nombreUsuario;
    default: return {};
    }
}

// `renglon` counts from 1 over lineas_, which skips blank rows, so it can differ from the grid's
// row: with codes in grid rows 1 and 3, `renglon` 2 is grid row 3. A number outside the list gives
// an empty value.
QVariant DocumentoSolicitud::ValorRenglon(int c, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla)
{
    if (renglon < 1 || renglon > int(lineas_.size())) return {};
    const LineaSolicitud& l = *lineas_[size_t(renglon - 1)];
    switch (c) {
    // A zero price gives an empty value, whereas a zero amount (code 7) goes through
    // ImporteImpreso like any other.
    case 6: return l.precio == Moneda() ? QVariant() : QVariant(ImporteImpreso(l.precio));
    case 7: return ImporteImpreso(l.importe);
    default: return renglones_.Valor(c, l, d_.nivelesCuenta, entrada, plantilla);
    }
}

// Goes to the same renglones_ object that answers the line codes and reports Fallo; the row number
// is not used.
int DocumentoSolicitud::FinRenglon(impresion::Impresora& imp, int) { return renglones_.FinRenglon(imp); }

// False covers a failed read, a cancelled choice and an interpreter result other than Impreso, so
// the caller cannot tell from it which one happened.
bool ImprimeSolicitud(const ConexionRef& contable, const ControladorSolicitud& ctl, const QString& textoTipo, const QString& nombreAlmacen,
                      const std::function<bool()>& eligeFormato, impresion::Impresora& impresora)
{
    const ConexionRef& con = ctl.Conexion();
    const int32_t folio = ctl.encabezado.folio;
    DocumentoSolicitud::Datos datos;
    // The assignment is gathered before anything else.
    if (!LeeAsignacionImpresa(con, folio, datos.asignacion)) return false;
    // A missing function counts as a cancelled choice. The name in gFormatoImpresion must be read
    // after this call and is copied, so a later change to the global does not reach this printing.
    if (!eligeFormato || !eligeFormato()) return false;
    const QString formato = gFormatoImpresion;
    if (!LeeEncabezadoImpreso(con, folio, datos.guardado)) return false;
    datos.textoTipo = textoTipo;
    datos.nombreAlmacen = nombreAlmacen;
    datos.nombreEmpresa = ctl.config.nombreEmpresa;
    datos.enlaceContable = ctl.config.enlaceContable;
    datos.contable = contable;
    datos.nivelesCuenta = ctl.lineas.disposicion.nivelesCuenta;
    // The cost centre's name is looked up only with the accounting link on and a centre that is
    // not blank; otherwise code 68 stays empty.
    if (ctl.config.enlaceContable && !ctl.encabezado.centroCosto.trimmed().isEmpty())
        datos.nombreCCosto = BuscaNombreCCosto(contable, ctl.encabezado.centroCosto.trimmed());
    // `datos` is moved from here, so every field must be filled before this line.
    DocumentoSolicitud doc(ctl, std::move(datos));
    return ui::InterpretaFormatoImpresion(formato, ui::clases_formato::Solicitud(), doc, ControladorSolicitud::Titulo(),
                                          impresora) == ui::ResultadoFormato::Impreso;
}

}  // namespace provexa::solicitudes
