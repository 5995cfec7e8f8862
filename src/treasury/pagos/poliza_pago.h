#pragma once
// The journal entry of a payout (a cheque or transfer, a factoring-chain payment, a cash-office
// replenishment) in the accounting database. The payout's procedure on the company database
// gives the lines; the entry takes exactly the number the payout carries, and is refused when
// its type, number and accounting user are already in [Polizas Diario].

#include <QDate>
#include <QString>
#include <cstdint>

#include "budget/poliza_diario.h"

namespace provexa {

// What the payout's window holds when its entry is written.
struct DatosPolizaPago {
    QString tipo;          // journal type letter
    int32_t numero = 0;    // journal number
    int32_t usuario = 0;   // accounting user number
    QDate fecha;           // the payout's date
    QDate escrita;         // the workstation's date
    QString concepto;      // header pieces 1 to 10
    QString beneficiario;  // header pieces 11 to 20, only when not blank
    bool transferencia = false;  // PCONCILIA '1' on every row, else '0'
    bool paraAbono = false;      // PDH '1' on the beneficiary's rows ("Para abono en cuenta del beneficiario")
    int moduloBitacora = 0;      // the audit entry written after the entry (action 4)
    QString textoBitacora;
};

// Runs `procedimiento` (folio) on gConexion, then writes the entry on the accounting connection
// (opened here and closed after it) with the number of `datos`, then the audit entry. Failures
// have been reported (ManejaErrorBD, or the accounting-link message) when Falla comes back; the
// window shows the other outcomes' messages (textos_poliza_pago).
ResultadoPoliza EscribePolizaPago(const QString& procedimiento, int32_t folio, const DatosPolizaPago& datos);

// CON_SP_PolizaCheques (cheque folio): the lines of a cheque's entry.
void RegistraProcedimientosPolizaPago();

namespace textos_poliza_pago {
inline const QString kYaExiste = QStringLiteral("Ya existe la póliza. No se genero. Verifique...");
}  // namespace textos_poliza_pago

// The entry of a payout that issues a cheque or transfer (`d` with its folio, type, number,
// accounting user, date, concept, beneficiary and the transfer and "Para abono" marks), written
// as EscribePolizaPago does with today as the date written. The message to show: "Ya existe"
// when the entry exists, `generada` when it was written or there was nothing to book, empty
// after a failure already reported.
template <typename Pago>
QString EscribePolizaDeCheque(const QString& procedimiento, const Pago& d, int moduloBitacora,
                              const QString& textoBitacora, const QString& generada)
{
    DatosPolizaPago p;
    p.tipo = d.tipoPoliza;
    p.numero = d.numeroPoliza;
    p.usuario = d.usuario;
    p.fecha = d.fecha;
    p.escrita = QDate::currentDate();
    p.concepto = d.concepto;
    p.beneficiario = d.beneficiario;
    p.transferencia = d.transferencia;
    p.paraAbono = d.paraAbono;
    p.moduloBitacora = moduloBitacora;
    p.textoBitacora = textoBitacora;
    switch (EscribePolizaPago(procedimiento, d.folio, p).estado) {
    case ResultadoPoliza::Estado::Falla: return {};
    case ResultadoPoliza::Estado::Existe:
    case ResultadoPoliza::Estado::Asentada: return textos_poliza_pago::kYaExiste;
    case ResultadoPoliza::Estado::Escrita:
    case ResultadoPoliza::Estado::NadaQueAsentar: break;
    }
    return generada;
}

}  // namespace provexa
