#pragma once
// Replenishments of the paying cash office: one cheque or transfer from a bank account to the
// cash office for paid days not yet replenished. The checks before a save, the days offered,
// the save of a new replenishment claiming its days and taking its number from the bank counter
// in one transaction, the journal entry after it, a stored replenishment read back, and its cancellation (days
// offered again). CON_SP_PolizaReposicion gives the entry's lines.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/pagos/lista_documentos.h"
#include "treasury/pagos/numero_banco.h"
#include "treasury/pagos/resultado_pago.h"

namespace provexa::caja {

// A paid day: its date, its total and the version it was read at.
struct DiaReposicion {
    QDate fecha;
    Moneda importe;
    int64_t version = 0;
};

// What the replenishment window holds when Generar is pressed.
struct DatosReposicion {
    int32_t folio = 0;
    QDate fecha;
    QString tipoPoliza;
    QString nombreTipo;  // lblTipo: empty when the type is unknown
    int32_t numeroPoliza = 0;
    int32_t usuario = 0;
    QString ctaBanco;
    QString nombreBanco;
    int32_t numeroCheque = 0;
    QString ctaCaja;
    QString nombreCaja;
    QString beneficiario;
    QString concepto;
    bool transferencia = false;
    bool paraAbono = false;
    std::vector<DiaReposicion> dias;  // the chosen days with an amount above 0
    Moneda total;
    QString textoTotal;  // lblTotal, for the audit texts
};

enum class CampoReposicion { Folio, Fecha, Tipo, Numero, Usuario, Banco, Cheque, Caja, Beneficiario, Dias };
using RechazoReposicion = pagos::RechazoPago<CampoReposicion>;
// The eleven checks before Generar, in their order (`cancelado`: the replenishment shown is cancelled).
std::optional<RechazoReposicion> ValidaReposicion(const DatosReposicion& d, bool cancelado);

// The window's two lists of days (the days to replenish and the days chosen): "Fecha" and
// "Importe", and the version the day was read at (hidden). A day is told apart by its date; a
// day of 0.00 is not chosen.
pagos::DefinicionLista DefinicionListaReposicion();
namespace columna_reposicion {
constexpr int kFecha = 0;
constexpr int kImporte = 1;
constexpr int kVersion = 2;
}  // namespace columna_reposicion
QStringList RenglonDiaReposicion(const DiaReposicion& dia);
// The days of the rows whose amount is above 0.
std::vector<DiaReposicion> DiasDeRenglones(const std::vector<QStringList>& renglones);

// The highest replenishment folio + 1 (1 when none; 0 after a reported failure).
int32_t SiguienteFolioReposicion(const ConexionRef& con);

// The paid days not yet replenished (state neither 'C' nor 'P'), by date, each with its total
// rounded to cents once: what the day's payments entry credits the cash office, so a
// replenishment of the days charges it back to the cent. Nothing after a reported failure.
std::optional<std::vector<DiaReposicion>> DiasPorReponer(const ConexionRef& con);

struct ReposicionGuardada {
    DatosReposicion datos;
    QString estatus;
    int64_t version = 0;
};
// The stored replenishment of the folio with its days; nothing when there is none (`ok` false
// after a reported failure).
std::optional<ReposicionGuardada> LeeReposicion(const ConexionRef& con, int32_t folio, bool& ok);

// Rechazado: a day replenished meanwhile.
using ResultadoGuardaReposicion = pagos::ResultadoGuardaPago;
// Saves a new replenishment in one transaction under the payout turn: the folio typed, or the
// highest + 1 when another workstation took it (the journal number then from
// `numeroPolizaNuevo`, when given); header 'G', its days, and the days claimed by one statement
// ('P' with the entry's data and the cash-office account) where each still holds the version
// read; the audit entry. Each day's amount and the total are read again from the stored days
// (as DiasPorReponer gives them) and `d.dias` and `d.total` become them. Nothing is stored on a
// refusal or a failure (reported). `d.folio` and `d.numeroPoliza` become the stored ones.
// The cheque or transfer number is taken last through `tomaNumero` (empty: the counter on the
// accounting connection `ctx.contable`, which the caller holds open) and `d.numeroCheque` becomes it
// (pagos::NumeroBancoDePago). The replenishment is written on `ctx.empresa`, its audit entries (here
// and below) under the context's user.
ResultadoGuardaReposicion GuardaReposicion(const ContextoSesion& ctx, DatosReposicion& d,
                                           const std::function<int32_t()>& numeroPolizaNuevo = {},
                                           const pagos::TomaNumeroBanco& tomaNumero = {});

// Generar: the checks, the save of a new replenishment (`nuevo`), then for
// the one saved or the live one shown its journal entry. The message to show (empty after a
// failure already reported) and whether the window clears.
using ResultadoGeneraReposicion = pagos::ResultadoGeneraPago<CampoReposicion>;
ResultadoGeneraReposicion GeneraReposicion(const ContextoSesion& ctx, DatosReposicion& d, bool nuevo, bool cancelado,
                                           int64_t version = 0);

// Cancelar: asks the two questions, then in one transaction turns the replenishment loaded at
// `version` from 'G' to 'B' and gives its days back (state '' and no entry data), with its
// audit entry; shows the outcome. The entry and the bank counter stay. True when cancelled.
bool CancelaReposicion(const ContextoSesion& ctx, const DatosReposicion& d, int64_t version);

// CON_SP_PolizaReposicion (replenishment folio): the lines of a replenishment's entry.
void RegistraProcedimientosReposicion();

namespace textos_reposicion {
inline const QString kTituloReposicion = QStringLiteral("Reposición de Caja Pagadora");
inline const QString kFaltaCaja = QStringLiteral("Debe indicar la cuenta contable de la caja pagadora.");
inline const QString kFaltaDias = QStringLiteral("Debe indicar los días que va a reponer.");
inline const QString kDiaYaRepuesto = QStringLiteral("Uno de los días ya fue repuesto, Verifique...");
inline const QString kReposicionCancelada = QStringLiteral("La reposición ya está cancelada.");
inline const QString kOtraReposicion = QStringLiteral("otra reposición");
inline const QString kDiaAgregado = QStringLiteral("El Documento ya esta agregado.");
inline const QString kQuitarDia = QStringLiteral("¿Desea quitar el documento de la lista de pagados?");
}  // namespace textos_reposicion

}  // namespace provexa::caja
