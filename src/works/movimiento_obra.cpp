/*
 * Records and cancels the changes and payments of a works contract, keeping its rows in
 * COM_VD_ControldeObra in step with the committed budget and the commitment report. The contract
 * is the row with internal folio 0, and its movements take the numbers after it. The five
 * public-facing operations share one path: check the input, open a transaction, lock the
 * contract's budget keys, test versions and balances against stored data, write, and confirm. The
 * result's ok becomes true only after Confirma succeeds. A failure with rejection Ninguno means
 * that a step could not be carried out, not that a business rule refused it.
 */
#include "works/movimiento_obra.h"

#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/version_documento.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "works/procedimientos_obras.h"

namespace provexa::obras {

namespace {

// Names the table for ReclamaVersion; the queries below spell it out themselves, so a rename has
// to reach both.
const QString kTablaMovimientos = QStringLiteral("COM_VD_ControldeObra");

// Gives day-first text, such as 05/03/2024 for 5 March 2024. An invalid date becomes 01/01/1900,
// so a movement without execution dates still sends a well-formed value.
QString FechaMovimientoObra(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("01/01/1900");
}

// The values of a movement row that differ from the contract's.
struct CapturaMovimiento {
    // inicio and fin stay invalid unless the movement reprograms the works; FechaMovimientoObra
    // then turns them into 01/01/1900.
    QDate inicio, fin, fecha;
    QString oficio, autorizacion, referencia, orden, concepto, tipo;
    // Number of the movement within its contract. It must come from SiguienteInternoObra under the
    // lock, since 0 belongs to the contract row.
    int32_t interno = 0;
    // Stored without sign, for reductions too; the movement's type tells which way it counts.
    Moneda importe;
};

// Repeats the contract's data in the movement row and takes from k what is particular to the
// movement. The list is positional, 35 values in the order COM_VD_SPCapturaControldeObra receives
// them, so a value inserted or moved shifts the meaning of those after it. The closing "A" is the
// same letter the cancelling updates look for in OBR_Estatus.
QVariantList ValoresCaptura(const DatosContrato& c, const CapturaMovimiento& k)
{
    return {c.folio,
            FechaMovimientoObra(c.fecha),
            ClaveObra(c.contrato),
            ClaveObra(c.programa),
            ClaveObra(c.programa),
            ClaveObra(c.fondo),
            ClaveObra(c.origen),
            ClaveObra(c.tipoInversion),
            ClaveObra(c.numeroObra),
            ClaveObra(c.nombreObra),
            FechaMovimientoObra(k.inicio),
            FechaMovimientoObra(k.fin),
            ClaveObra(c.rfc),
            ClaveObra(c.contratista),
            ClaveObra(c.cuenta),
            ClaveObra(c.ccosto),
            ClaveObra(c.cuentaSupervision),
            ClaveObra(c.ccostoSupervision),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            0,
            0,
            0,
            ClaveObra(k.oficio),
            ClaveObra(k.autorizacion),
            k.interno,
            ClaveObra(k.referencia),
            FechaMovimientoObra(k.fecha),
            ClaveObra(k.orden),
            ClaveObra(k.concepto),
            k.importe.Texto(),
            k.tipo,
            QStringLiteral(" "),
            QStringLiteral("A")};
}

}  // namespace

// Keeps two empty results apart: ok false means that the query failed, while ok true with nullopt
// means that there is no such movement.
std::optional<MovimientoLeido> LeeMovimientoObra(sql::Conexion& con, int32_t folio, int32_t interno, bool& ok)
{
    ok = false;
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT OBR_TipoObra, OBR_Estatus, OBR_OficioModificatorio, OBR_OficioAutorizacion, "
                       "OBR_NoReferencia, OBR_ConceptoMov, OBR_NoOrdendePago, OBR_FechaMov, OBR_FechadeEjecucionIni, "
                       "OBR_FechadeEjecucionFin, OBR_ImporteMOV, VersionFila FROM COM_VD_ControldeObra "
                       "WHERE OBR_Folio = ? AND OBR_FolioInterno = ?"),
        {folio, interno});
    if (!rs) return std::nullopt;
    ok = true;
    // Folio 0 is the contract itself, so it is answered as not found even though the query may
    // have returned its row.
    if (interno <= 0 || rs->EOF_()) return std::nullopt;
    // Nulls become text and padding is trimmed, so that types and statuses can be compared with
    // plain literals such as "PG" or "A".
    const auto t = [&](int i) { return NuloATexto(rs->Campo(i)).trimmed(); };
    MovimientoLeido m;
    m.interno = interno;
    m.tipo = t(0);
    m.estatus = t(1);
    m.oficioModificatorio = t(2);
    m.autorizacion = t(3);
    m.referencia = t(4);
    m.concepto = t(5);
    m.orden = t(6);
    m.fecha = NuloAFecha(rs->Campo(7));
    m.inicio = NuloAFecha(rs->Campo(8));
    m.fin = NuloAFecha(rs->Campo(9));
    m.importe = LeeMoneda(rs->Campo(10));
    // The version goes back to the cancelling or ordering call, where ReclamaVersion compares it
    // to detect that somebody else changed the row in between.
    m.version = rs->Campo(11).toLongLong();
    return m;
}

// Takes the highest number plus one: a contract with rows 0, 1 and 2 gets 3. Cancelled rows count
// as well, so cancelling a movement does not free its number. Call it with the contract's keys
// locked, or two sessions could obtain the same number.
std::optional<int32_t> SiguienteInternoObra(sql::Conexion& con, int32_t folio)
{
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT COALESCE(MAX(OBR_FolioInterno), 0) FROM COM_VD_ControldeObra WHERE OBR_Folio = ?"), {folio});
    if (!rs) return std::nullopt;
    return int32_t((rs->EOF_() ? 0 : rs->Campo(0).toLongLong()) + 1);
}

// Looks at contract rows alone and passes over cancelled ones. A result of 0 means that no
// contract qualifies, and nullopt that the query failed. A null status is passed over too, because
// in SQL the comparison with 'B' is then not true.
std::optional<int32_t> UltimoFolioActivoObra(sql::Conexion& con)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(OBR_Folio), 0) FROM COM_VD_ControldeObra "
                                               "WHERE OBR_FolioInterno = 0 AND OBR_Estatus <> 'B'"));
    if (!rs) return std::nullopt;
    return int32_t(rs->EOF_() ? 0 : rs->Campo(0).toLongLong());
}

// Turns the three marks (reprogramming, extension, reduction) into a code and its description.
// Extension and reduction exclude each other, so both together give an empty type, which
// GrabaCambio refuses as SinTipo. The pairs are tested before the single marks; otherwise re with
// am would end as plain RE and lose the amount.
TipoMovimientoObra TipoMovto(bool re, bool am, bool rd)
{
    if (am && rd) return {};
    if (re && am) return {QStringLiteral("RA"), QStringLiteral("REPROG-AMPLIACION")};
    if (re && rd) return {QStringLiteral("RR"), QStringLiteral("REPROG-REDUCCION")};
    if (re) return {QStringLiteral("RE"), QStringLiteral("REPROGRAMACION")};
    if (am) return {QStringLiteral("AM"), QStringLiteral("AMPLIACION")};
    if (rd) return {QStringLiteral("RD"), QStringLiteral("REDUCCION")};
    return {};
}

// The combined codes count by their effect on the amount: RR is a reduction and RA an extension,
// while RE is neither. The sign of the budget entries rests on these two tests.
bool EsReduccionObra(const QString& codigo) { return codigo == u"RD" || codigo == u"RR"; }
bool EsAmpliacionObra(const QString& codigo) { return codigo == u"AM" || codigo == u"RA"; }

QString TextoRechazoMovimiento(RechazoMovimiento r)
{
    switch (r) {
    case RechazoMovimiento::ImporteCero: return textos_movimiento::kImporteCero;
    case RechazoMovimiento::SinDisponible: return textos_movimiento::kSinSaldoDisponible;
    case RechazoMovimiento::ReduccionMayor: return textos_movimiento::kReduccionMayor;
    case RechazoMovimiento::AmpliacionMayor: return textos_movimiento::kAmpliacionMayor;
    case RechazoMovimiento::FechasIncorrectas: return textos_movimiento::kFechasIncorrectas;
    case RechazoMovimiento::PagoMayor: return textos_movimiento::kPagoMayor;
    case RechazoMovimiento::Modificado: return kDocumentoModificado;
    case RechazoMovimiento::FaltaCampo: return textos_contrato::kCapturarCampo;
    // Neither has a text of its own, so the caller gets an empty string and must look at ok to
    // notice the failure.
    case RechazoMovimiento::SinTipo:
    case RechazoMovimiento::Ninguno: break;
    }
    return {};
}

// Checks that the contract row is still active and, when the caller holds a version, that it is
// the same one. False with rechazo Ninguno means that the read failed; false with Modificado means
// that the contract is gone, no longer active or changed. It has to run after BloqueaClavesObra,
// or the answer could expire before the write.
bool MovimientosObra::ContratoVigente(const DatosContrato& c, RechazoMovimiento& rechazo)
{
    // A cancellation of the contract holds the same budget keys as a movement's save, so what
    // is read here stays so until the commit.
    rechazo = RechazoMovimiento::Ninguno;
    const auto rs = con_.Ejecuta(QStringLiteral("SELECT OBR_Estatus, VersionFila FROM COM_VD_ControldeObra "
                                                "WHERE OBR_Folio = ? AND OBR_FolioInterno = 0"),
                                 {c.folio});
    if (!rs) return false;
    if (rs->EOF_() || NuloATexto(rs->Campo(0)).trimmed() != u"A" ||
        (c.version && rs->Campo(1).toLongLong() != *c.version)) {
        RegistraDocumentoModificado(con_);
        rechazo = RechazoMovimiento::Modificado;
        return false;
    }
    return true;
}

// What is left to exercise: a total of 1000 with 300 exercised gives 700. If either figure cannot
// be read the result is empty, which callers must treat as a failure and not as a zero balance.
std::optional<Moneda> MovimientosObra::SaldoContrato(int32_t folio)
{
    CifrasObra cifras(con_);
    const std::optional<Moneda> total = cifras.TotalContrato(folio);
    const std::optional<Moneda> ejercido = total ? cifras.EjercidoContrato(folio) : std::nullopt;
    if (!ejercido) return std::nullopt;
    return CifraObraCabe(con_, Moneda::Resta(*total, *ejercido));
}

// Adds one entry to the commitment report through its stored procedure. Amounts arrive already
// signed, so a reversal is simply an entry with a negative or opposite amount. Callers run it
// inside their transaction, so a false return must stop them before Confirma.
bool MovimientosObra::EscribeLibro(const DatosContrato& c, const PreviosObra& p, const QString& cuentaNombre,
                                   const Asiento& a)
{
    const QString cc = c.ccosto.trimmed();
    // Positional, in the order the procedure receives them. The month comes from fechaFinal and
    // not from fecha, which matters when a cancelled payment passes two different dates. The pago
    // flag also chooses the budget figure: presupuesto for payments, asignado for changes to the
    // commitment.
    const QVariantList v{ClaveObra(c.programa),
                         ClaveObra(c.programa),
                         ClaveObra(cuentaNombre),
                         ClaveObra(c.cuenta),
                         ClaveObra(cc.left(8)),
                         FechaMovimientoObra(a.fecha),
                         FechaMovimientoObra(a.fechaFinal),
                         c.folio,
                         ClaveObra(a.referencia),
                         PartidaObra(c.cuenta, cc, p.acoplada),
                         ClaveObra(a.concepto),
                         a.comprometido.Texto(),
                         a.ejercido.Texto(),
                         a.fechaFinal.month(),
                         (a.pago ? p.presupuesto : p.asignado).Texto(),
                         a.pago ? 1 : 0,
                         p.acoplada ? 1 : 0,
                         0};
    return sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ActualizaReporteCompromisoObra"), v) != nullptr;
}

// Saves a reprogramming, an extension, a reduction or a permitted combination as a new row, then
// moves the committed budget and the report by the signed amount. Input is checked before the
// transaction opens, so a plain capture error takes no locks.
ResultadoMovimiento MovimientosObra::GrabaCambio(const DatosContrato& c, const CambioObra& m,
                                                 const QString& cuentaNombre)
{
    ResultadoMovimiento r;
    con_.LimpiaErrores();
    if (m.tipo.isEmpty()) {
        r.rechazo = RechazoMovimiento::SinTipo;
        return r;
    }
    // The change window asks for the agreement and the date before it saves; so does the save.
    if (m.acuerdo.trimmed().isEmpty() || !m.fecha.isValid()) {
        r.rechazo = RechazoMovimiento::FaltaCampo;
        return r;
    }
    // True for RE, RA and RR, the codes that bring new execution dates. RD also begins with R but
    // changes just the amount, hence the exception.
    const bool reprograma = m.tipo.startsWith(QLatin1Char('R')) && m.tipo != u"RD";
    // A pure reprogramming carries no money, so whatever amount came in m is replaced by zero and
    // the zero-amount check below passes it by.
    const Moneda importe = m.tipo == u"RE" ? Moneda() : m.importe;
    if (m.tipo != u"RE" && !(importe > Moneda())) {
        r.rechazo = RechazoMovimiento::ImporteCero;
        return r;
    }
    if (reprograma && !PeriodoEjecucionCorrecto(m.inicio, m.fin)) {
        r.rechazo = RechazoMovimiento::FechasIncorrectas;
        return r;
    }
    const std::optional<PreviosObra> previos = LeePreviosObra(con_, c, presupuestado);
    if (!previos) return r;

    // Every movement of the contract is written under this lock: the folio and the figures read
    // now stay so until the commit.
    sql::Transaccion t(con_);
    if (!t || !BloqueaClavesObra(con_, c)) return r;
    // Clears the folio along with giving the reason, so the caller cannot take a number that was
    // assigned but not saved for a real movement.
    const auto falla = [&](RechazoMovimiento rechazo = RechazoMovimiento::Ninguno) {
        r.rechazo = rechazo;
        r.interno = 0;
        return r;
    };
    RechazoMovimiento vigente = RechazoMovimiento::Ninguno;
    if (!ContratoVigente(c, vigente)) return falla(vigente);
    const QString cc = c.ccosto.trimmed();
    if (EsAmpliacionObra(m.tipo)) {
        // An extension commits more money, so the account and cost centre must have it available.
        // An exact match passes: with 500 available, 500 is accepted and 500.01 refused.
        const std::optional<Moneda> disponible = CifrasObra(con_).Disponible(c.cuenta, cc, previos->presupuesto);
        if (!disponible) return falla();
        if (*disponible < importe)
            return falla(RechazoMovimiento::SinDisponible);
    } else if (EsReduccionObra(m.tipo)) {
        // A reduction may take at most what the contract has not yet exercised; otherwise its
        // amount would fall below what was already paid.
        const std::optional<Moneda> saldo = SaldoContrato(c.folio);
        if (!saldo) return falla();
        if (*saldo < importe) return falla(RechazoMovimiento::ReduccionMayor);
    }
    const std::optional<int32_t> interno = SiguienteInternoObra(con_, c.folio);
    if (!interno) return falla();
    r.interno = *interno;

    CapturaMovimiento k;
    k.inicio = reprograma ? m.inicio : QDate();
    k.fin = reprograma ? m.fin : QDate();
    k.oficio = m.oficioModificatorio;
    k.autorizacion = m.acuerdo;
    k.interno = r.interno;
    k.referencia = QStringLiteral(" ");
    k.fecha = m.fecha;
    k.orden = QStringLiteral("NoREF");
    k.concepto = QStringLiteral(" ");
    k.importe = importe;
    k.tipo = m.tipo;
    const QVariantList captura = ValoresCaptura(c, k);
    if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_SPCapturaControldeObra"), captura)) return falla();
    // A pure reprogramming stops here with its row captured, since zero moves neither budget nor
    // report.
    if (importe > Moneda()) {
        // The row keeps the positive amount, but budget and report need the direction: a reduction
        // of 200 is sent as -200 and an extension of 200 as 200.
        const Moneda firmado = EsReduccionObra(m.tipo) ? Menos(Moneda(), importe) : importe;
        if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ComprometePresupuestoObra"),
                                       {ClaveObra(c.cuenta), ClaveObra(cc), firmado.Texto(), hoy,
                                        previos->acoplada ? 1 : 0}))
            return falla();
        if (!EscribeLibro(c, *previos, cuentaNombre,
                          {m.fecha, m.fecha, QStringLiteral(" POLIZA "), c.contratista, firmado, Moneda(), false}))
            return falla();
    }
    // Without the commit the number belongs to no stored row, so it is withdrawn.
    if (!t.Confirma()) {
        r.interno = 0;
        return r;
    }
    r.ok = true;
    return r;
}

// Marks a change as cancelled and books the opposite of its effect. The result keeps the folio
// even on failure, unlike GrabaCambio, because here the row already exists.
ResultadoMovimiento MovimientosObra::CancelaCambio(const DatosContrato& c, const CambioObra& m,
                                                   const QString& cuentaNombre)
{
    ResultadoMovimiento r;
    r.interno = m.interno;
    con_.LimpiaErrores();
    // Keeps out the contract's own row and the types PG and ALTA. Payments have to go through
    // CancelaPago, which reverses exercised amounts rather than commitments alone.
    if (m.interno <= 0 || m.tipo.isEmpty() || m.tipo == u"PG" || m.tipo == u"ALTA") {
        r.rechazo = RechazoMovimiento::SinTipo;
        return r;
    }
    const std::optional<PreviosObra> previos = LeePreviosObra(con_, c, presupuestado);
    if (!previos) return r;

    sql::Transaccion t(con_);
    if (!t || !BloqueaClavesObra(con_, c)) return r;
    const auto falla = [&](RechazoMovimiento rechazo = RechazoMovimiento::Ninguno) {
        r.rechazo = rechazo;
        return r;
    };
    const CondicionSQL llave(QStringLiteral("OBR_Folio = ? AND OBR_FolioInterno = ?"), {c.folio, m.interno});
    // Claimed inside the transaction, before the amount is read, so the row that is reversed is
    // the one the user saw. A changed or vanished row is reported as Modificado, while another
    // failure carries no reason.
    const ReclamoVersion v = ReclamaVersion(con_, kTablaMovimientos, llave, m.version);
    if (v == ReclamoVersion::Modificado || v == ReclamoVersion::NoExiste) return falla(RechazoMovimiento::Modificado);
    if (v != ReclamoVersion::Hecho) return falla();
    // The amount as stored, not as shown.
    const auto rs = con_.Ejecuta(QStringLiteral("SELECT OBR_ImporteMOV FROM COM_VD_ControldeObra "
                                                "WHERE OBR_Folio = ? AND OBR_FolioInterno = ? AND OBR_TipoObra = ?"),
                                 {c.folio, m.interno, m.tipo});
    if (!rs) return falla();
    if (rs->EOF_()) return falla(RechazoMovimiento::Modificado);
    const Moneda importe = LeeMoneda(rs->Campo(0));
    // Undoing an extension lowers the contract's amount, so the unexercised balance must cover it.
    // With 100 left, an extension of 200 cannot be cancelled because part of it is already spent.
    // The balance is read while the row is still active.
    if (EsAmpliacionObra(m.tipo)) {
        const std::optional<Moneda> saldo = SaldoContrato(c.folio);
        if (!saldo) return falla();
        if (*saldo < importe) return falla(RechazoMovimiento::AmpliacionMayor);
    }
    // The condition on 'A' lets a movement be cancelled once. No row touched means that it was no
    // longer active, and stopping there prevents a second reversal. A negative count is a failed
    // statement.
    const int cambiadas = con_.EjecutaCambio(QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_Estatus = 'B' "
                                                            "WHERE OBR_Folio = ? AND OBR_FolioInterno = ? "
                                                            "AND OBR_Estatus = 'A'"),
                                             {c.folio, m.interno});
    if (cambiadas < 0) return falla();
    if (cambiadas == 0) return falla(RechazoMovimiento::Modificado);
    // The opposite sign of the one GrabaCambio used: a reduction of 200 returns 200 to the
    // commitment and an extension of 200 takes it away. A stored zero, as for RE, skips budget and
    // report.
    const Moneda reverso = EsReduccionObra(m.tipo) ? importe : Menos(Moneda(), importe);
    if (!(reverso == Moneda())) {
        if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ComprometePresupuestoObra"),
                                       {ClaveObra(c.cuenta), ClaveObra(c.ccosto.trimmed()), reverso.Texto(), hoy,
                                        previos->acoplada ? 1 : 0}))
            return falla();
        // Rebuilds the three marks from the code to recover its description: RA gives "** C A N C
        // E L A REPROG-AMPLIACION **".
        const QString concepto = QStringLiteral("** C A N C E L A ") + TipoMovto(m.tipo.startsWith(QLatin1Char('R')) && m.tipo != u"RD",
                                                                             EsAmpliacionObra(m.tipo), EsReduccionObra(m.tipo))
                                                                        .descripcion +
                                 QStringLiteral(" **");
        if (!EscribeLibro(c, *previos, cuentaNombre,
                          {c.fecha, c.fecha, QStringLiteral(" POLIZA "), concepto, reverso, Moneda(), false}))
            return falla();
    }
    if (!t.Confirma()) return r;
    r.ok = true;
    return r;
}

// Claims the payment's version and returns its stored amount and order number, so that later
// entries do not depend on what the window held. Requiring type PG keeps a change's folio from
// being handled as a payment. Empty with rechazo Ninguno is a failure of the database step. Call
// it inside the transaction that will modify the row.
std::optional<MovimientosObra::PagoGuardado> MovimientosObra::ReclamaPago(const DatosContrato& c, const PagoObra& p,
                                                                        RechazoMovimiento& rechazo)
{
    rechazo = RechazoMovimiento::Ninguno;
    const CondicionSQL llave(QStringLiteral("OBR_Folio = ? AND OBR_FolioInterno = ?"), {c.folio, p.interno});
    const ReclamoVersion v = ReclamaVersion(con_, kTablaMovimientos, llave, p.version);
    if (v == ReclamoVersion::Modificado || v == ReclamoVersion::NoExiste) rechazo = RechazoMovimiento::Modificado;
    if (v != ReclamoVersion::Hecho) return std::nullopt;
    // The amount and order number as stored, not as shown.
    const auto rs = con_.Ejecuta(QStringLiteral("SELECT OBR_ImporteMOV, OBR_NoOrdendePago FROM COM_VD_ControldeObra "
                                                "WHERE OBR_Folio = ? AND OBR_FolioInterno = ? AND OBR_TipoObra = 'PG'"),
                                 {c.folio, p.interno});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) {
        rechazo = RechazoMovimiento::Modificado;
        return std::nullopt;
    }
    // Trimming makes a blank or null order number come out empty, the test CancelaPago uses to
    // know whether the payment was ever booked.
    return PagoGuardado{LeeMoneda(rs->Campo(0)), NuloATexto(rs->Campo(1)).trimmed()};
}

// Registers a payment as a row without an order number. Budget and report are left alone here;
// RegistraOrdenPago moves them when the order arrives.
ResultadoMovimiento MovimientosObra::GrabaPago(const DatosContrato& c, const PagoObra& p)
{
    ResultadoMovimiento r;
    con_.LimpiaErrores();
    if (!(p.importe > Moneda())) {
        r.rechazo = RechazoMovimiento::ImporteCero;
        return r;
    }
    sql::Transaccion t(con_);
    if (!t || !BloqueaClavesObra(con_, c)) return r;
    const auto falla = [&](RechazoMovimiento rechazo = RechazoMovimiento::Ninguno) {
        r.rechazo = rechazo;
        r.interno = 0;
        return r;
    };
    RechazoMovimiento vigente = RechazoMovimiento::Ninguno;
    if (!ContratoVigente(c, vigente)) return falla(vigente);
    // Each payment alone against the balance: registered payments without an order number do
    // not lower it until they are ordered.
    const std::optional<Moneda> saldo = SaldoContrato(c.folio);
    if (!saldo) return falla();
    if (*saldo < p.importe) return falla(RechazoMovimiento::PagoMayor);
    const std::optional<int32_t> interno = SiguienteInternoObra(con_, c.folio);
    if (!interno) return falla();
    r.interno = *interno;
    CapturaMovimiento k;
    k.oficio = QString();
    k.autorizacion = p.autorizacion;
    k.interno = r.interno;
    k.referencia = p.referencia;
    k.fecha = p.fecha;
    // Left empty on purpose: RegistraOrdenPago accepts a payment just while its order number is
    // blank.
    k.orden = QString();
    k.concepto = p.concepto;
    k.importe = p.importe;
    k.tipo = QStringLiteral("PG");
    if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_SPCapturaControldeObra"), ValoresCaptura(c, k)))
        return falla();
    if (!t.Confirma()) {
        r.interno = 0;
        return r;
    }
    r.ok = true;
    return r;
}

// Gives a registered payment its order number, and with it moves the amount from committed to
// exercised. It uses the stored amount, so p supplies the order number, the date and the version,
// but not the sum.
ResultadoMovimiento MovimientosObra::RegistraOrdenPago(const DatosContrato& c, const PagoObra& p,
                                                       const QString& cuentaNombre)
{
    ResultadoMovimiento r;
    r.interno = p.interno;
    con_.LimpiaErrores();
    if (p.interno <= 0 || p.orden.trimmed().isEmpty()) {
        r.rechazo = RechazoMovimiento::SinTipo;
        return r;
    }
    const std::optional<PreviosObra> previos = LeePreviosObra(con_, c, presupuestado);
    if (!previos) return r;
    sql::Transaccion t(con_);
    if (!t || !BloqueaClavesObra(con_, c)) return r;
    const auto falla = [&](RechazoMovimiento rechazo = RechazoMovimiento::Ninguno) {
        r.rechazo = rechazo;
        return r;
    };
    RechazoMovimiento rechazo = RechazoMovimiento::Ninguno;
    if (!ContratoVigente(c, rechazo)) return falla(rechazo);
    const std::optional<PagoGuardado> guardado = ReclamaPago(c, p, rechazo);
    if (!guardado) return falla(rechazo);
    const Moneda importe = guardado->importe;
    // Ordered payments never exercise the contract past its amount.
    const std::optional<Moneda> saldo = SaldoContrato(c.folio);
    // Checked again because several payments may have been registered against the same balance.
    // With 1000 left, two of 600 both register; ordering the first leaves 400, and the second is
    // refused here as PagoMayor.
    if (!saldo) return falla();
    if (*saldo < importe) return falla(RechazoMovimiento::PagoMayor);
    // Touches the row just while it is active and has no order number. A second order for the same
    // payment therefore changes no row and is refused before anything is booked twice.
    const int cambiadas = con_.EjecutaCambio(
        QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_NoOrdendePago = ? WHERE OBR_Folio = ? "
                       "AND OBR_FolioInterno = ? AND OBR_Estatus = 'A' AND TRIM(COALESCE(OBR_NoOrdendePago, '')) = ''"),
        {ClaveObra(p.orden.trimmed()), c.folio, p.interno});
    if (cambiadas < 0) return falla();
    if (cambiadas == 0) return falla(RechazoMovimiento::Modificado);
    if (importe > Moneda()) {
        // The order number serves as the reference and the amount goes in as exercised, with
        // committed at zero.
        if (!EscribeLibro(c, *previos, cuentaNombre, {p.fecha, p.fecha, p.orden.trimmed(), c.contratista, Moneda(), importe, true}))
            return falla();
        // The same amount leaves the commitment: a payment of 600 is sent as -600, since it is now
        // exercised and would otherwise weigh on the budget twice.
        if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ComprometePresupuestoObra"),
                                       {ClaveObra(c.cuenta), ClaveObra(c.ccosto.trimmed()), Menos(Moneda(), importe).Texto(),
                                        hoy, previos->acoplada ? 1 : 0}))
            return falla();
    }
    if (!t.Confirma()) return r;
    r.ok = true;
    return r;
}

// Cancels a payment whether or not it has been ordered. The stored order number decides how much
// must be undone, so p.orden plays no part.
ResultadoMovimiento MovimientosObra::CancelaPago(const DatosContrato& c, const PagoObra& p, const QString& cuentaNombre)
{
    ResultadoMovimiento r;
    r.interno = p.interno;
    con_.LimpiaErrores();
    if (p.interno <= 0) {
        r.rechazo = RechazoMovimiento::SinTipo;
        return r;
    }
    const std::optional<PreviosObra> previos = LeePreviosObra(con_, c, presupuestado);
    if (!previos) return r;
    sql::Transaccion t(con_);
    if (!t || !BloqueaClavesObra(con_, c)) return r;
    const auto falla = [&](RechazoMovimiento rechazo = RechazoMovimiento::Ninguno) {
        r.rechazo = rechazo;
        return r;
    };
    RechazoMovimiento rechazo = RechazoMovimiento::Ninguno;
    const std::optional<PagoGuardado> guardado = ReclamaPago(c, p, rechazo);
    if (!guardado) return falla(rechazo);
    const Moneda importe = guardado->importe;
    const QString orden = guardado->orden;
    // As with changes, the row must still be active; if another session has cancelled it, the
    // count is 0 and no reversal is written.
    const int cambiadas = con_.EjecutaCambio(QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_Estatus = 'B' "
                                                            "WHERE OBR_Folio = ? AND OBR_FolioInterno = ? "
                                                            "AND OBR_Estatus = 'A'"),
                                             {c.folio, p.interno});
    if (cambiadas < 0) return falla();
    if (cambiadas == 0) return falla(RechazoMovimiento::Modificado);
    // A payment that was never ordered moved neither budget nor report, so marking its row is
    // enough. Reversing it anyway would return money to the commitment that had not left it.
    if (!orden.isEmpty() && !(importe == Moneda())) {
        // Takes the payment out of the exercised column with a negative amount. fechaFinal is the
        // payment's date, so the entry falls in that month even though fecha is the contract's.
        if (!EscribeLibro(c, *previos, cuentaNombre,
                          {c.fecha, p.fecha, p.referencia,
                           QStringLiteral("** C A N C E L A  ESTIMACION **") + QStringLiteral(" **"), Moneda(),
                           Menos(Moneda(), importe), true}))
            return falla();
        // The counterpart of the entry made on ordering: that one sent -600, so this one sends 600
        // and the money is committed again.
        if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ComprometePresupuestoObra"),
                                       {ClaveObra(c.cuenta), ClaveObra(c.ccosto.trimmed()), importe.Texto(), hoy,
                                        previos->acoplada ? 1 : 0}))
            return falla();
    }
    if (!t.Confirma()) return r;
    r.ok = true;
    return r;
}

}  // namespace provexa::obras
