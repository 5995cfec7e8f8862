/*
 * Prints the ledger rows that a stored procedure returns for an account, cost centre and period,
 * one line each, on the shared printer object gImpresora. The head takes its texts from the first
 * row, so it is built before the loop moves the recordset on. Helpers turn fields into text for
 * the line template, and one of them decides whether a cost-centre line belongs in the head. The
 * budget rules in Parametros() settle whether the cost centre counts at all. Nothing goes to the
 * printer until the query has succeeded and holds a row.
 */
#include "budget/reporte_compromisos.h"

#include <QDate>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa {
namespace {

// Column titles spaced by hand over the fields of Plantilla(): a field made wider or narrower
// there needs the same change here and in the two 184-character rules.
const QString kEncabezado = QStringLiteral(
    "Comp.      Ejer.      Refer.    Poliza    Part Beneficiario                       Movimien"
    "to       Liquidado           Saldo  Mes           Asignado         Acumulado        Disponible");


// Dates, reference, journal entry, item, payee, movement, exercised, balance, month and the
// three amounts already formatted: 184 characters.
QString Plantilla()
{
    // Fourteen characters wide. The line adds up as 77 up to the payee, 47 for the three numeric
    // amounts with their gaps, and 60 from there to the end: 184.
    const QString importe = QStringLiteral("###,###,###.#0");
    return impresion::CampoTexto(11) + impresion::CampoTexto(11) + impresion::CampoTexto(10) + QLatin1Char(' ') + impresion::CampoTexto(7) + QStringLiteral("  #### ") + impresion::CampoTexto(30) +
           QLatin1Char(' ') + importe + QStringLiteral("  ") + importe + QStringLiteral("  ") + importe +
           QStringLiteral("  ") + impresion::CampoTexto(4) + QLatin1Char(' ') + impresion::CampoTexto(17) + QLatin1Char(' ') + impresion::CampoTexto(17) +
           QLatin1Char(' ') + impresion::CampoTexto(17);
}

// An amount in the picture, right-aligned to the 17 characters of its field.
QString Alineado(const QVariant& v)
{
    // rightJustified pads but does not cut, so an amount whose text passes 17 characters stays
    // longer than its field.
    return impresion::FormatoImagen(LeeMoneda(v).Texto(), QStringLiteral("###,###,###.#0")).rightJustified(17, QLatin1Char(' '));
}

// A ledger date as printed: empty when none or the "not exercised" date of 1 January 1900.
QString Fecha(const QVariant& v)
{
    // Dates before 1 January 1900 come out empty too; the first one printed is 02/01/1900.
    const QDate d = NuloAFecha(v);
    if (!d.isValid() || d <= QDate(1900, 1, 1)) return {};
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The cost-centre line, when the company's budget rule keeps the account's figures by cost
// centre.
QString LineaCCosto(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    const CParametros& p = Parametros();
    // Under the mixed rule the account itself decides, and CuentaUsaCCosto is asked only then. The
    // empty result tells the caller to leave the line out of the head.
    if (!(p.EMP_PttosValidarCuentayCCosto || (p.EMP_PttosValidarMixto && CuentaUsaCCosto(contable, cuenta)))) return {};
    bool ok = true;
    const QVariant nombre =
        contable::Valor(contable, QStringLiteral("SELECT CCTO_NOM FROM [Centros de Costo] WHERE CCTO_CVE = ?"),
                        {ccosto.trimmed().isEmpty() ? QStringLiteral("") : ccosto.trimmed()}, ok);
    QString t = QStringLiteral("CENTRO DE COSTO: ") + ccosto;
    // A failed lookup or a centre without a name does not stop the report: the line then shows the
    // code alone.
    if (ok && !nombre.isNull()) t += QStringLiteral(" - ") + NuloATexto(nombre);
    return t;
}

}  // namespace

bool ImprimirReporteCompromisos(const ContextoSesion& ctx, const QString& cuenta, const QString& ccosto,
                                const QString& fechaInicial, const QString& fechaFinal)
{
    const CParametros& p = Parametros();
    const QString cta = cuenta.trimmed();
    // When the budget is held by account alone the cost centre is dropped here, so the annual
    // assignment and the ledger query are both asked for the account without it.
    const QString cc = p.EMP_PttosValidarSoloCuenta ? QString() : ccosto.trimmed();
    const Moneda anual = AsignacionAnual(ctx.contable, cta, cc);
    const RecordsetRef rs = EjecutaSP(ctx.empresa, true, QStringLiteral("COM_VD_ReporteSolicPago"),
                                      {cta, cc, NuloAFecha(fechaInicial), NuloAFecha(fechaFinal)});
    if (!rs) return false;
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontraron coincidencias para mostrar"), Icono::Informacion,
                QStringLiteral("SALDOS COMPROMETIDOS"));
        return false;
    }
    const auto campo = [&](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
    // The head shows the account and cost centre as the first ledger row holds them, not as the
    // caller passed them.
    const QString cuentaFila = NuloATexto(campo("QPC_Cuenta"));
    const QString lineaCC = LineaCCosto(ctx.contable, cuentaFila, NuloATexto(campo("QPC_CCosto")));

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 1);
    gImpresora.Titulo(QStringLiteral("SALDOS COMPROMETIDOS"));
    gImpresora.AgregaEncabezado(QStringLiteral("OBRA: ") + NuloATexto(campo("QPC_Obra")));
    gImpresora.AgregaEncabezado(QStringLiteral("PROGRAMA: ") + NuloATexto(campo("QPC_Programa")));
    gImpresora.AgregaEncabezado(QStringLiteral("SUBPROGRAMA: ") + NuloATexto(campo("QPC_SubPrograma")));
    gImpresora.AgregaEncabezado(QStringLiteral("ASIGNACION ANUAL ORIGINAL: $") +
                                impresion::FormatoImagen(anual.Texto(), QStringLiteral("#,###,###,###.#0")));
    gImpresora.AgregaEncabezado(QString());
    gImpresora.AgregaEncabezado(QStringLiteral("PARTIDA: ") + NuloATexto(campo("QPC_Partida")) + QStringLiteral(" - ") +
                                BuscaNombreCuenta(ctx.contable, cuentaFila));
    gImpresora.AgregaEncabezado(QStringLiteral("CUENTA: ") + cuentaFila);
    if (!lineaCC.isEmpty()) gImpresora.AgregaEncabezado(lineaCC);
    gImpresora.AgregaEncabezado(QString());
    gImpresora.AgregaEncabezado(kEncabezado);
    gImpresora.AgregaEncabezado(QString(184, QLatin1Char('=')));

    const QString plantilla = Plantilla();
    QString prefijo;
    // The recordset has not moved yet, so the row that filled the head is also the first one
    // printed.
    for (; !rs->EOF_(); rs->MoveNext()) {
        switch (NuloAEntero(campo("QPC_Tipo"))) {
        case 1: prefijo = QStringLiteral("RO-"); break;
        case 2: prefijo = QStringLiteral("OC-"); break;
        case 3: prefijo = QStringLiteral("OB-"); break;
        default: break;
        }
        // The reference follows the prefix of its kind: type 2 with reference 145 prints OC-145,
        // and with a null reference OC----.
        const QVariant ref = campo("SPA_Referencia");
        // Thirteen values in the order of the thirteen fields of Plantilla(). Movement, exercised
        // and balance go as money into numeric pictures; the last three amounts go into text
        // fields, so Alineado formats them first.
        gImpresora.ImprimeFormato(plantilla, Fecha(campo("QPC_FechaComprometido")), Fecha(campo("QPC_FechaEjercido")),
                                  prefijo + (ref.isNull() ? QStringLiteral("---") : NuloATexto(ref)),
                                  NuloATexto(campo("QPC_Poliza")), campo("QPC_Partida"),
                                  NuloATexto(campo("QPC_Beneficiario")), LeeMoneda(campo("QPC_Comprometido")),
                                  LeeMoneda(campo("QPC_Liquidado")), LeeMoneda(campo("QPC_Saldo")),
                                  NuloATexto(campo("QPC_Mes")), Alineado(campo("QPC_Asignado")),
                                  Alineado(campo("qpc_acumulado")), Alineado(campo("QPC_Disponible")));
        gImpresora.ImprimeLinea(QString(184, QLatin1Char('-')));
    }
    gImpresora.TerminaDocumento();
    return true;
}

}  // namespace provexa
