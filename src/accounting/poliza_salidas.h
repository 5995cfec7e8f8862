#pragma once
// The daily issues journal entry ("Poliza de Salida" of Cont_GenPoliza): the day's processed
// requisitions posted with debit lines for the receiving destinations and credit lines for the
// warehouse, each side from its own procedure, called with (day, day, first warehouse, last
// warehouse, client flag):
//
// INV_DatosPolizaSalida_Destinos: a debit ("C") per line account and cost centre of the Σ line
//   amounts (DRQ_Importe) of the company's requisitions processed ('A') that day in the
//   warehouse range; an empty result when the day has none.
// INV_DatosPolizaSalida_Almacen: a credit ("A") per inventory account of the same lines
//   (ALM_CuentaContab of the line's warehouse under PAR_CuentaAlmacenDeProductos, else
//   PRD_CuentaContab of its product).
// Sums of 0 give no line. The client flag is accepted and changes nothing. A sixth value, the
// run's list of requisitions ("form-folio-warehouse"), keeps the lines to those (Null: all); the
// seventh is the company key.
//
// The entry marks no requisition: like the kinds that mark nothing, a run over days already
// posted asks before it writes them again.
// The run refuses to start while a requisition of the range is still captured. On request each
// open purchase order behind the day's processed requisitions is paid in full with the day's
// entry, inside the unit of the day.

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "accounting/corrida_polizas.h"
#include "accounting/ordenes_abiertas.h"
#include "accounting/poliza_entradas.h"
#include "core/sesion.h"
#include "inventory/kardex/documentos_regeneracion.h"

namespace provexa {

// The five values both procedures take for `dia`: the client flag is 1 when `empresa` contains
// "Torvale" (case matters).
QVariantList ValoresPolizaSalida(const QDate& dia, const RangoAlmacenes& rango, const QString& empresa);

// The day's lines of the issues entry: the debit lines, then the credit lines, all with PCNC1 1
// and PCNC2 counting both sides, no PBCU, no cost centre on the credit side, and single quotes
// taken out of the concept. nadaQueAsentar when the debit side has nothing (the credit procedure
// is then not called). `documentos`: only the requisitions of the run's list ("form-folio-
// warehouse"). Read on `con`. Nothing after a failure the user has been told of.
std::optional<LineasDePoliza> LineasPolizaSalida(const ConexionRef& con, int empresa, const QDate& dia,
                                                const RangoAlmacenes& rango, const QString& concepto,
                                                const std::optional<QStringList>& documentos = std::nullopt);

// The open orders behind the day's processed requisitions (of the warehouse, when one is given;
// those the entry listed, when it listed them) paid in full with the day's entry. On `con` inside the day's transaction,
// under the run's context (its company).
bool DescomprometeSalidasDelDia(const ContextoSesion& ctx, sql::Conexion& con, const PolizaDelDia& poliza, int almacen,
                                const AvanceDescompromiso& avance = {});

// Whether a requisition of the company dated in [inicio, fin] is still captured; nothing when the
// read failed (the user has been told).
std::optional<bool> HayRequisicionesSinProcesar(const ConexionRef& con, int empresa, const QDate& inicio, const QDate& fin);

// The captured purchase receipts and requisitions of the company dated in [inicio, fin], the
// newest first; nothing when the read failed (reported).
std::optional<std::vector<inventario::DocumentoSinProcesar>> DocumentosSinProcesarDelRango(const ConexionRef& con,
                                                                                         int empresa,
                                                                                         const QDate& inicio,
                                                                                         const QDate& fin);

// The check before the issues entry runs: while a requisition of the range is captured, the
// refusal is shown (titled `caption`) and the list of the range's captured documents printed.
// The kind's `Requisito` (PolizaDeSalidasRevisadas): nothing when the run may go on, an empty
// text otherwise.
std::optional<QString> RevisaSalidasSinProcesar(const ConexionRef& con, int empresa, const QDate& inicio,
                                                const QDate& fin, const QString& caption);

// The kind of the issues entry for the dialog's warehouse value and switch.
class PolizaDeSalidas : public ClasePolizaDeDocumentos {
public:
    PolizaDeSalidas(int almacen, bool descomprometer, AvanceDescompromiso avance = {});
    std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                         const std::optional<QStringList>& documentos) const override;
    std::optional<QStringList> Documentos(const ConexionesPoliza& cx, const QDate& dia) const override;
    std::optional<QStringList> SinCuenta(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                                         const QStringList& fueraDeCatalogo) const override;
    QVariantMap Alcance() const override;
    bool DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& poliza) const override;
    bool PreguntaSiYaPosteo() const override { return true; }

private:
    int almacen_;
    bool descomprometer_;
    RangoAlmacenes rango_;
    AvanceDescompromiso avance_;
};
std::unique_ptr<PolizaDeSalidas> ClasePolizaSalidas(int almacen, bool descomprometer, AvanceDescompromiso avance = {});

// The same, checked first for the requisitions of [inicio, fin] still captured
// (RevisaSalidasSinProcesar), as the dialog runs it.
class PolizaDeSalidasRevisadas : public PolizaDeSalidas {
public:
    PolizaDeSalidasRevisadas(int almacen, bool descomprometer, const QDate& inicio, const QDate& fin,
                             AvanceDescompromiso avance = {});
    std::optional<QString> Requisito(const ConexionesPoliza& cx) const override;

private:
    QDate inicio_;
    QDate fin_;
};

// INV_DatosPolizaSalida_Destinos and INV_DatosPolizaSalida_Almacen.
void RegistraProcedimientosPolizaSalidas();

namespace textos_polizas {
inline const QString kSalidasGeneradas = QStringLiteral(" Pólizas de salida generada correctamente.");
inline const QString kDocumentosSinProcesar = QStringLiteral(
    "Existen documentos sin procesar. la generación de pólizas no puede continuar. Verifique...");
}  // namespace textos_polizas

}  // namespace provexa
