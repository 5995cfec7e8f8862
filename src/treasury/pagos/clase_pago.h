#pragma once
// The one course of a payout's save, Generar and Cancelar, shared by the three payouts that book
// an entry of their own (cheques and transfers, factoring-chain payments, cash-office
// replenishments). What a kind does its own way (its tables and texts, its checks, the writes of
// its save and of its cancellation, the marks its entry's number renumbers) it states once, in
// its subclass of ClasePago; the order of the steps, the payout turn, the folio re-chosen, the bank number
// taken last, the row versions and the order of the commits against the accounting database
// (poliza_pago.h) are written here once.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/poliza_de_documento.h"
#include "accountinglink/polizas_bancos.h"
#include "core/bitacora.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/numero_banco.h"
#include "treasury/pagos/poliza_pago.h"
#include "treasury/pagos/polizas_diarias_pago.h"
#include "treasury/pagos/resultado_pago.h"

namespace provexa::pagos {

// Which payouts' numbers a payout's own cheque or transfer number stays above (numero_banco.h);
// Ninguno: the payout takes no number from a bank counter.
enum class NumeroBancoPago { Ninguno, DeCheque, DeReposicion };

// What a kind of payout states as data: its tables and texts, and how Generar and Cancelar tell
// their notes.
struct RasgosPago {
    // Its header table and the prefix of its columns Folio, Estatus, NoPoliza and NoCheque ("CHE_").
    QString tabla;
    QString prefijo;
    QString clase;          // ORIGENPOL.OCLASE of its entries ("CHEQUE")
    QString procedimiento;  // gives its entry's lines from its folio
    QString titulo;
    int moduloBitacora = 0;
    QString bitacora;        // its audit texts before the folio ("Cheque No.: ")
    QString bitacoraPoliza;  // the audit text of its entry before the folio
    QString generada;        // Generar's message when the entry was written or there was nothing to book
    QString otro;            // what took a folio, in the note ("otro cheque")
    NumeroBancoPago numeroBanco = NumeroBancoPago::Ninguno;
    // Generar tells the note of a re-chosen folio after any message (else only after `generada`
    // itself), and the note of a bank number taken meanwhile after `generada` followed by a note
    // of the entry's own (else only after `generada` itself).
    bool notaFolioSiempre = false;
    bool notaNumeroTrasOtra = false;
    QString pregunta1, pregunta2;
    std::vector<std::pair<QString, QString>> noCancelable{};  // a status that a cancel finds, and what is told
    QString cancelado;  // told after a cancellation, before the entry to cancel
};

// A kind of payout: a subclass gives its RasgosPago and the field a save refused inside its
// transaction sends the focus to, and overrides the hooks below; the pure ones are what every
// kind owes. `Datos` is what its window holds when Generar is pressed (folio, fecha, tipoPoliza,
// numeroPoliza, usuario, concepto, textoTotal; a payout from a bank counter also ctaBanco,
// numeroCheque, beneficiario, transferencia and paraAbono); `Campo` where a refusal sends the focus.
template <typename Datos, typename Campo>
class ClasePago {
public:
    virtual ~ClasePago() = default;
    ClasePago(const ClasePago&) = delete;
    ClasePago& operator=(const ClasePago&) = delete;

    const RasgosPago& Rasgos() const { return rasgos_; }
    Campo CampoRechazo() const { return campoRechazo_; }

    // The checks before Generar, in their order (`cancelado`: the payout shown is cancelled).
    virtual std::optional<RechazoPago<Campo>> Valida(const Datos& d, bool cancelado) const = 0;
    // Before the saving transaction: why the save is refused, empty when it is not.
    virtual QString Revisa(const Datos&) const { return {}; }
    // Inside the saving transaction, under the payout turn, with the folio and the journal number
    // the payout is stored with: the live checks, the header 'G', its detail and what it marks.
    // Why it is refused (empty when saved so far); nothing after a failure (errors on the connection).
    // `empresa`: the company whose documents it pays.
    virtual std::optional<QString> Guarda(const ConexionRef& con, int empresa, Datos& d, int32_t folio,
                                          int32_t numero) const = 0;
    // Inside the cancelling transaction, the header turned from 'G' to 'B': undoes what the save
    // marked; `d` (its folio) becomes the payout the message names. False after a failure.
    virtual bool Cancela(const ConexionRef& con, int empresa, Datos& d) const = 0;
    // The payout's marks take the entry's number, inside Generar's company transaction.
    virtual bool Renumera(sql::Conexion& c, int empresa, const Datos& d, int32_t numero) const = 0;

protected:
    ClasePago(RasgosPago rasgos, Campo campoRechazo) : rasgos_(std::move(rasgos)), campoRechazo_(campoRechazo) {}

private:
    RasgosPago rasgos_;
    Campo campoRechazo_;
};

// "Cheque No.: 5 Total: 1,500.75".
QString TextoBitacoraPago(const QString& prefijo, int32_t folio, const QString& total);

// Generar's message: the entry's, then the notes of the save as the kind tells them.
QString MensajeGeneraPago(QString mensaje, const QString& generada, const QString& notaFolio, const QString& notaNumero,
                          bool notaFolioSiempre, bool notaNumeroTrasOtra);

// The message of the entry written (poliza_pago.h): "Ya existe" when the entry exists, `generada`
// when it was written or there was nothing to book (with the note of another number taken, and
// `numeroPoliza` then the entry's), empty after a failure already reported.
QString MensajePolizaPago(const ResultadoPoliza& r, int32_t& numeroPoliza, const QString& generada);

// Whether the kind's payout takes a cheque or transfer number from a bank counter.
template <typename Datos>
constexpr bool kPagoConBanco = requires(Datos d) {
    d.numeroCheque;
    d.ctaBanco;
    d.beneficiario;
    d.transferencia;
    d.paraAbono;
};

// Saves a new payout in one transaction under the payout turn: the folio typed, or the highest
// + 1 when another workstation took it (the journal number then from `numeroPolizaNuevo` when
// it gives one); the kind's checks and writes; the audit entry; then, last, the cheque or
// transfer number through `tomaNumero` (empty: the counter of the accounting connection
// `ctx.contable`, which the caller holds open; a caller that hands `tomaNumero` may hand none).
// Nothing is stored on a refusal or a failure (reported). `d.folio`, `d.numeroPoliza` and
// `d.numeroCheque` become the stored ones. The payout is written on `ctx.empresa` for the
// context's company, the audit entry under its user.
template <typename Datos, typename Campo>
ResultadoGuardaPago GuardaPago(const ContextoSesion& ctx, const ClasePago<Datos, Campo>& clase, Datos& d,
                               const std::function<int32_t()>& numeroPolizaNuevo, const TomaNumeroBanco& tomaNumero)
{
    const RasgosPago& k = clase.Rasgos();
    ResultadoGuardaPago r;
    r.folioTecleado = d.folio;
    if constexpr (kPagoConBanco<Datos>) r.numeroTecleado = d.numeroCheque;
    if (const QString rechazo = clase.Revisa(d); !rechazo.isEmpty()) {
        r.estado = ResultadoGuardaPago::Estado::Rechazado;
        r.mensaje = rechazo;
        return r;
    }
    const ConexionRef& con = ctx.empresa;
    sql::Conexion& c = *con;
    // Every payout save and cancellation takes its turn: what is checked here stays as checked
    // until this transaction ends.
    TransaccionPago t(con);
    if (!t) return r;
    const auto falla = [&] {
        t.Falla();
        return r;
    };
    const auto folio = FolioLibrePago(c, {k.tabla, k.prefijo + QStringLiteral("Folio")}, d.folio);
    if (!folio) return falla();
    int32_t numero = d.numeroPoliza;
    if (*folio != d.folio && numeroPolizaNuevo) {
        // The payout that took the folio may have taken the journal number too.
        const int32_t siguiente = numeroPolizaNuevo();
        if (siguiente > 0) numero = siguiente;
    }
    const std::optional<QString> rechazo = clase.Guarda(con, ctx.claveEmpresa, d, *folio, numero);
    if (!rechazo) return falla();
    if (!rechazo->isEmpty()) {
        t.Deshace();
        r.estado = ResultadoGuardaPago::Estado::Rechazado;
        r.mensaje = *rechazo;
        return r;
    }
    // The audit entry runs in a savepoint: its failure is told and the save goes on.
    RecordTrace(c, ctx.usuario, k.moduloBitacora, accion_bitacora::kNuevo,
                TextoBitacoraPago(k.bitacora, *folio, d.textoTotal));
    std::optional<int32_t> numeroCheque;
    if constexpr (kPagoConBanco<Datos>) {
        if (k.numeroBanco != NumeroBancoPago::Ninguno) {
            // Last of the save, so a save refused or failed before it takes no number; see numero_banco.h.
            const bool deCheque = k.numeroBanco == NumeroBancoPago::DeCheque;
            numeroCheque = NumeroBancoDePago(c, d.ctaBanco, d.transferencia, d.numeroCheque,
                                             tomaNumero ? tomaNumero : TomaNumeroBancoContable(ctx.contable), deCheque ? *folio : 0,
                                             deCheque ? 0 : *folio);
            if (!numeroCheque) return falla();
            // Each kind writes its header with the number typed (Guarda): only another number
            // is written again, so the usual save costs no statement here.
            if (*numeroCheque != d.numeroCheque &&
                c.EjecutaCambio(QStringLiteral("UPDATE ") + k.tabla + QStringLiteral(" SET ") + k.prefijo +
                                    QStringLiteral("NoCheque = ? WHERE ") + k.prefijo + QStringLiteral("Folio = ?"),
                                {*numeroCheque, *folio}) != 1)
                return falla();
        }
    }
    if (!t.Confirma()) return r;
    if constexpr (kPagoConBanco<Datos>) {
        if (numeroCheque) d.numeroCheque = *numeroCheque;
    }
    r.mensaje = NotaFolioTomadoPago(d.folio, *folio, k.otro);
    d.folio = *folio;
    d.numeroPoliza = numero;
    r.folio = *folio;
    r.estado = ResultadoGuardaPago::Estado::Guardado;
    return r;
}

// The entry of the payout `d` as Generar books it (poliza_pago.h): its marks follow the entry's
// number. `version`: the one the window loaded; none right after this workstation's own save.
template <typename Datos, typename Campo>
QString EscribePolizaDePago(const ContextoSesion& ctx, const ClasePago<Datos, Campo>& clase, Datos& d,
                            std::optional<int64_t> version)
{
    const RasgosPago& k = clase.Rasgos();
    DatosPolizaPago p;
    p.tipo = d.tipoPoliza;
    p.numero = d.numeroPoliza;
    p.usuario = d.usuario;
    p.fecha = d.fecha;
    p.escrita = QDate::currentDate();
    p.concepto = d.concepto;
    if constexpr (kPagoConBanco<Datos>) {
        p.beneficiario = d.beneficiario;
        p.transferencia = d.transferencia;
        p.paraAbono = d.paraAbono;
    }
    p.moduloBitacora = k.moduloBitacora;
    p.usuarioBitacora = ctx.usuario;
    p.textoBitacora = TextoBitacoraPago(k.bitacoraPoliza, d.folio, d.textoTotal);
    PagoGuardado guardado;
    guardado.clase = k.clase;
    guardado.titulo = k.titulo;
    guardado.tabla = k.tabla;
    guardado.columnaFolio = k.prefijo + QStringLiteral("Folio");
    guardado.columnaEstatus = k.prefijo + QStringLiteral("Estatus");
    guardado.columnaNumero = k.prefijo + QStringLiteral("NoPoliza");
    guardado.version = version;
    guardado.renumera = [&clase, &d, empresa = ctx.claveEmpresa](sql::Conexion& c, int32_t numero) {
        return clase.Renumera(c, empresa, d, numero);
    };
    return MensajePolizaPago(EscribePolizaPago(ctx.empresa, ctx.contable, k.procedimiento, d.folio, p, &guardado),
                             d.numeroPoliza, k.generada);
}

// Generar: the checks, the save of a new payout (`nuevo`), then for the payout saved or the live
// one shown its entry, on the accounting connection `ctx.contable` the caller holds open from the
// save to the entry. `version`: the one the window loaded the payout shown at.
template <typename Datos, typename Campo>
ResultadoGeneraPago<Campo> GeneraPago(const ContextoSesion& ctx, const ClasePago<Datos, Campo>& clase, Datos& d,
                                      bool nuevo, bool cancelado, int64_t version)
{
    const RasgosPago& k = clase.Rasgos();
    ResultadoGeneraPago<Campo> g;
    g.rechazo = clase.Valida(d, cancelado);
    if (g.rechazo) return g;
    QString notaFolio, notaNumero;
    if (nuevo) {
        const ResultadoGuardaPago r = GuardaPago(
            ctx, clase, d, [&d, &ctx] { return int32_t(SiguienteNumeroPoliza(ctx.contable, d.tipoPoliza, d.fecha)); },
            {});
        if (r.estado == ResultadoGuardaPago::Estado::Rechazado) {
            g.rechazo = RechazoPago<Campo>{r.mensaje, clase.CampoRechazo()};
            return g;
        }
        if (r.estado == ResultadoGuardaPago::Estado::Falla) return g;
        notaFolio = r.mensaje;
        if constexpr (kPagoConBanco<Datos>) {
            if (k.numeroBanco != NumeroBancoPago::Ninguno) notaNumero = NotaNumeroBancoTomado(r.numeroTecleado, d.numeroCheque);
        }
    }
    g.limpia = true;
    g.mensaje = MensajeGeneraPago(EscribePolizaDePago(ctx, clase, d, nuevo ? std::nullopt : std::optional(version)),
                                  k.generada, notaFolio, notaNumero, k.notaFolioSiempre, k.notaNumeroTrasOtra);
    return g;
}

// Cancelar: asks the two questions, then in one transaction under the payout turn turns the
// payout `d.folio` loaded at `version` from 'G' to 'B' and undoes what its save marked, with its
// audit entry under the context's user; shows the outcome. The entry and the bank counter stay.
// True when cancelled.
template <typename Datos, typename Campo>
bool CancelaPago(const ContextoSesion& ctx, const ClasePago<Datos, Campo>& clase, Datos d, int64_t version,
                 const QString& textoTotal)
{
    const RasgosPago& k = clase.Rasgos();
    if (Pregunta(k.pregunta1, k.titulo, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return false;
    if (Pregunta(k.pregunta2, k.titulo, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return false;
    const ConexionRef& con = ctx.empresa;
    const ConexionRef& contable = ctx.contable;
    sql::Conexion& c = *con;
    // After another payout's save or cancellation, never in the middle of one.
    TransaccionPago t(con);
    if (!t) return false;
    const auto falla = [&] {
        t.Falla();
        return false;
    };
    const QString& p = k.prefijo;
    // Only a saved payout, as the window loaded it, is cancelled.
    const int cambiados = c.EjecutaCambio(QStringLiteral("UPDATE ") + k.tabla + QStringLiteral(" SET ") + p +
                                              QStringLiteral("Estatus = 'B', ") + SumaVersion() + QStringLiteral(" WHERE ") +
                                              p + QStringLiteral("Folio = ? AND ") + p +
                                              QStringLiteral("Estatus = 'G' AND VersionFila = ?"),
                                          {d.folio, qlonglong(version)});
    if (cambiados < 0) return falla();
    if (cambiados == 0) {
        const RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT ") + p + QStringLiteral("Estatus FROM ") + k.tabla +
                                              QStringLiteral(" WHERE ") + p + QStringLiteral("Folio = ?"),
                                          {d.folio});
        if (!rs) return falla();
        t.Deshace();
        if (rs->EOF_()) return false;
        const QString estatus = NuloATexto(rs->Campo(0)).trimmed();
        for (const auto& [estado, aviso] : k.noCancelable) {
            if (estatus == estado) {
                Mensaje(aviso, Icono::Informacion, k.titulo);
                return false;
            }
        }
        AvisaDocumentoModificado(k.titulo);
        return false;
    }
    if (!clase.Cancela(con, ctx.claveEmpresa, d)) return falla();
    RecordTrace(c, ctx.usuario, k.moduloBitacora, accion_bitacora::kCancelacion,
                TextoBitacoraPago(k.bitacora, d.folio, textoTotal));
    if (!t.Confirma()) return false;
    // The payout stays cancelled with its entry, which is named (see accountinglink/poliza_de_documento.h),
    // and so do the daily entries that booked its payment (polizas_diarias_pago.h).
    QString aviso = textos_poliza_documento::CancelarPolizaDelPago(contable, k.clase, d.folio, d.tipoPoliza, d.numeroPoliza, d.fecha);
    if constexpr (requires { DocumentosAPagarDe(d.documentos); }) {
        const std::optional<QStringList> diarias =
            PolizasDiariasDelPago(con, contable, DocumentosAPagarDe(d.documentos), d.numeroPoliza, d.fecha);
        const QString corregir = textos_poliza_documento::CorregirPolizasDiarias(diarias.value_or(QStringList()));
        if (!corregir.isEmpty()) aviso = aviso.isEmpty() ? corregir : aviso + QLatin1Char('\n') + corregir;
    }
    Mensaje(ConAvisoDePoliza(k.cancelado, aviso), Icono::Informacion, k.titulo);
    return true;
}

}  // namespace provexa::pagos
