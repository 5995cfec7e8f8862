#include "treasury/pagos/poliza_pago.h"

#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/version_documento.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

// CON_SP_PolizaCheques (cheque folio): one debit line on the supplier's account per paid
// document, then one credit line on the bank's account for the cheque's total, the exact sum of
// the documents (the writer rounds each line once and evens the sides out); no concept, no
// cost centre, no mark. A cheque without documents gives no row: nothing to book. The documents
// come in the order of their key (kind, year, folio as typed).
bool PolizaChequesPago(sql::LlamadaProcedimiento& p)
{
    const qlonglong folio = NuloALargo(p.Arg(0));
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral(
            "SELECT TOTAL, Cuenta, CentroCosto, Concepto, tipo, Senal FROM ("
            "SELECT ROUND(d.CHD_Importe, 4) AS TOTAL, c.CHE_CtaProveedor AS Cuenta, '' AS CentroCosto, '' AS Concepto, "
            "'C' AS tipo, '' AS Senal, 0 AS Lado, d.CHD_Tipo AS Clase, d.CHD_Anio AS Anio, d.CHD_Referencia AS Referencia "
            "FROM CXP_Cheques c JOIN CXP_ChequesDet d ON d.CHD_Folio = c.CHE_Folio WHERE c.CHE_Folio = ? "
            "UNION ALL "
            "SELECT (SELECT ROUND(SUM(x.CHD_Importe), 4) FROM CXP_ChequesDet x WHERE x.CHD_Folio = c.CHE_Folio), "
            "c.CHE_CtaBanco, '', '', 'A', '', 1, 0, 0, '' FROM CXP_Cheques c WHERE c.CHE_Folio = ? "
            "AND EXISTS (SELECT 1 FROM CXP_ChequesDet d WHERE d.CHD_Folio = c.CHE_Folio)"
            ") x ORDER BY Lado, Clase, Anio, Referencia"),
        {folio, folio});
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

}  // namespace

namespace {

// The entry's rows from the payout's procedure and the window's data.
void PreparaPolizaPago(const DatosPolizaPago& datos, EncabezadoPoliza& e, LineasDePoliza& lineas)
{
    e.tipo = datos.tipo;
    e.numero = datos.numero;
    e.usuario = datos.usuario;
    e.fecha = datos.fecha;
    e.escrita = datos.escrita;
    e.cabecera = PiezasConcepto(datos.concepto, 1);
    if (!datos.beneficiario.trimmed().isEmpty()) {
        for (FilaPoliza& f : PiezasConcepto(datos.beneficiario, 11)) {
            if (datos.paraAbono) f.PDH = QStringLiteral("1");
            e.cabecera.push_back(std::move(f));
        }
    }
    const QString concilia = datos.transferencia ? QStringLiteral("1") : QStringLiteral("0");
    for (FilaPoliza& f : e.cabecera) f.PCONCILIA = concilia;
    for (FilaPoliza& f : lineas.filas) f.PCONCILIA = concilia;
}

// Generar of a stored payout, in the order of the header: the company side on `con`, the entry on
// `contable`.
ResultadoPoliza AsientaPagoGuardado(const ConexionRef& con, const ConexionRef& contable, const QString& procedimiento,
                                    int32_t folio, const DatosPolizaPago& datos, const PagoGuardado& pago)
{
    ResultadoPoliza r;
    sql::Conexion& c = *con;
    sql::Conexion& a = *contable;
    // Reported; each transaction still open rolls back as it ends (the accounting one first).
    const auto falla = [&](const ConexionRef& en) {
        ManejaErrorBD(en);
        return ResultadoPoliza{};
    };
    // An accounting database made before the source table gets it here, outside any transaction.
    if (!AseguraOrigenPolizas(a)) return falla(contable);
    sql::Transaccion tc(c);
    if (!tc) return falla(con);
    int32_t guardado = 0;
    {
        QString lee = QStringLiteral("SELECT TRIM(COALESCE(%1, '')), VersionFila, COALESCE(%2, 0) FROM %3 WHERE %4 = ?")
                          .arg(pago.columnaEstatus, pago.columnaNumero, pago.tabla, pago.columnaFolio);
        lee += sql::BloqueaFilasLeidas(c.motor());
        const RecordsetRef rs = c.Ejecuta(lee, {folio});
        if (!rs) return falla(con);
        // Cancelled or changed at another workstation since the window read it: nothing is written.
        if (rs->EOF_() || NuloATexto(rs->Campo(0)) == QLatin1String("B") ||
            (pago.version && rs->Campo(1).toLongLong() != *pago.version)) {
            tc.Deshace();
            AvisaDocumentoModificado(pago.titulo);
            return r;
        }
        guardado = NuloALargo(rs->Campo(2));
    }
    // EjecutaSP has told the user what failed.
    const RecordsetRef rs = EjecutaSP(con, true, procedimiento, {folio});
    if (!rs) return r;
    LineasDePoliza lineas = LineasPoliza(*rs, datos.concepto);
    EncabezadoPoliza e;
    PreparaPolizaPago(datos, e, lineas);
    e.numero = guardado;
    e.origen.clase = pago.clase;
    e.origen.origen = QString::number(folio);
    sql::Transaccion ta(a);
    if (!ta) return falla(contable);
    r = EscribePoliza(a, e, lineas, NumeracionPoliza::DesdeNumero);
    if (r.estado == ResultadoPoliza::Estado::Falla) return falla(contable);
    if (r.estado == ResultadoPoliza::Estado::NadaQueAsentar) return r;
    if (r.estado == ResultadoPoliza::Estado::Asentada) r.numero = r.asentada.numero;
    if (r.numero != guardado) {
        if (c.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ?, ").arg(pago.tabla, pago.columnaNumero) + SumaVersion() +
                                QStringLiteral(" WHERE %1 = ?").arg(pago.columnaFolio),
                            {r.numero, folio}) != 1)
            return falla(con);
        if (pago.renumera && !pago.renumera(c, r.numero)) return falla(con);
    }
    if (!ta.Confirma()) return falla(contable);
    // From here the entry stands: a company commit that fails is completed by the next Generar.
    if (gEntreConfirmacionesPago && !gEntreConfirmacionesPago()) return ResultadoPoliza{};
    if (!tc.Confirma()) return falla(con);
    if (r.estado == ResultadoPoliza::Estado::Escrita)
        RecordTrace(c, datos.usuarioBitacora, datos.moduloBitacora, accion_bitacora::kPolizaOImpresion, datos.textoBitacora);
    return r;
}

}  // namespace

ResultadoPoliza EscribePolizaPago(const ConexionRef& con, const ConexionRef& contable, const QString& procedimiento,
                                  int32_t folio, const DatosPolizaPago& datos, const PagoGuardado* pago)
{
    ResultadoPoliza r;
    // A failed opening was told where the connection was opened; a company without accounting
    // database is told here.
    if (!contable || !contable->EstaAbierta()) {
        if (gContabilidadDisponible)
            Mensaje(MensajeSinBaseContable(), Icono::Informacion, QStringLiteral("Conexión con Vantrel"));
        return r;
    }
    if (pago) return AsientaPagoGuardado(con, contable, procedimiento, folio, datos, *pago);
    const RecordsetRef rs = EjecutaSP(con, true, procedimiento, {folio});
    if (!rs) return r;
    LineasDePoliza lineas = LineasPoliza(*rs, datos.concepto);
    EncabezadoPoliza e;
    PreparaPolizaPago(datos, e, lineas);

    r = EscribePoliza(*contable, e, lineas, NumeracionPoliza::NumeroExacto);
    if (r.estado == ResultadoPoliza::Estado::Falla) {
        ManejaErrorBD(contable);
    } else if (r.estado == ResultadoPoliza::Estado::Escrita) {
        RecordTrace(*con, datos.usuarioBitacora, datos.moduloBitacora, accion_bitacora::kPolizaOImpresion, datos.textoBitacora);
    }
    return r;
}

void RegistraProcedimientosPolizaPago()
{
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaCheques"), PolizaChequesPago);
}

}  // namespace provexa
