/*
 * Stores and reads back a request's assignment to a supplier: one COM_CuadroASIG row plus a
 * payment schedule of one or two lines. A save first runs every amount through
 * ImportesAsignacionFallan, then writes the row, deletes the old schedule and lets GuardaEsquema
 * write the new lines. ImportePeriodo supplies the same period amount to the check and to the
 * write, so what was checked is what is stored. Reading reverses this, with nulls in the schedule
 * deciding which options are on and LeeFormaPago adding the flags of the first form. Failures come
 * back as false and the functions open no transaction, so the caller must undo a partial write.
 */
#include "requests/cuadro_asignacion.h"

#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa::solicitudes {

// An empty result has two meanings that only `ok` tells apart: false when the query failed, true
// when no form has that key.
std::optional<BanderasFormaPago> LeeFormaPago(sql::Conexion& con, int32_t forma, bool& ok)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT PAG_Descripcion, PAG_Porcentaje, PAG_Plazo, PAG_DefineRestante, "
                                               "PAG_SinDefinicionDePago FROM COM_FormaPago WHERE PAG_FormaPago = ?"),
                                {forma});
    ok = bool(rs);
    if (!rs || rs->EOF_()) return std::nullopt;
    BanderasFormaPago b;
    b.descripcion = NuloATexto(rs->Campo(0)).trimmed();
    b.porcentaje = NuloABooleano(rs->Campo(1));
    b.plazo = NuloABooleano(rs->Campo(2));
    b.defineRestante = NuloABooleano(rs->Campo(3));
    b.sinDefinicionDePago = NuloABooleano(rs->Campo(4));
    return b;
}

bool DatosCompletos(const CuadroAsignacion& c)
{
    // Each option is written as "filled in, or not asked for", so figures left behind by a
    // disabled option do not matter. With the days of the first line enabled, 30 days and 0
    // periods is incomplete; with them disabled, the same values pass.
    const EsquemaPago& a = c.esquemas[0];
    const EsquemaPago& b = c.esquemas[1];
    return (c.moneda != 0 || c.sinDefinicionDePago) && a.forma != 0 &&
           ((c.porcentaje != Moneda() && b.forma != 0) || !c.porcentajeHabilitado) &&
           ((a.dias != 0 && a.periodos != 0) || !a.diasHabilitado) && ((b.dias != 0 && b.periodos != 0) || !b.diasHabilitado);
}

// For a total of 1160.0000, an advance of 160.0000 and 4 periods, the base is 11,600,000 less
// 1,600,000 ten-thousandths; divided by 4 that gives 2,500,000, or 250.0000 a period. Both scheme
// lines start from this same base and differ only in their periods.
std::optional<Moneda> ImportePeriodo(const CuadroAsignacion& c, int esquema, Moneda total)
{
    const int32_t periodos = c.esquemas[size_t(esquema)].periodos;
    if (periodos <= 0) return std::nullopt;
    // The total less the advance is worked in 128 bits: it may leave the money type.
    __int128 base = total.Diezmilesimos();
    // An advance with a percentage but no amount yet subtracts nothing, so the periods then share
    // the whole total.
    if (c.porcentajeHabilitado && c.importe) base -= c.importe->Diezmilesimos();
    return Moneda::Cociente(base, periodos);
}

// The order decides which message the user gets when several amounts are too large: subtotal and
// total first, then the advance, then the periods.
std::optional<QString> ImportesAsignacionFallan(const CuadroAsignacion& c, Moneda total)
{
    if (!Moneda::CabeColumna(c.monto) || !Moneda::CabeColumna(total)) return textos::kMontoAsignacionExcede;
    if (c.porcentajeHabilitado &&
        (!Moneda::CabeColumna(c.porcentaje) || (c.importe && !Moneda::CabeColumna(*c.importe))))
        return textos::kAnticipoAsignacionExcede;
    // The second line is checked only when it will be written.
    for (int i = 0; i < (c.segundaForma ? 2 : 1); ++i) {
        // ImportePeriodo also answers nothing for a line without periods; skipping it here keeps
        // that from being reported as an excess.
        if (c.esquemas[size_t(i)].periodos <= 0) continue;
        const std::optional<Moneda> cada = ImportePeriodo(c, i, total);
        if (!cada || !Moneda::CabeColumna(*cada)) return textos::kPeriodoAsignacionExcede;
    }
    return std::nullopt;
}

namespace {

// An absent amount becomes a null QVariant, so it is stored as no value and not as zero.
QVariant Opcional(const std::optional<Moneda>& v) { return v ? QVariant(v->Texto()) : QVariant(); }

// The values are positional and must keep the order of the procedure's parameters. Nulls carry
// meaning: LeeCuadroAsignacion takes a null percentage as no advance and null days as days not
// asked for, so a zero in their place would switch the option on when read back.
bool GuardaEsquema(sql::Conexion& con, int32_t folio, const CuadroAsignacion& c, int i, Moneda total)
{
    const EsquemaPago& e = c.esquemas[size_t(i)];
    // The advance belongs to the first line alone; the second is sent with null percentage and
    // amount.
    const bool anticipo = i == 0 && c.porcentajeHabilitado;
    const std::optional<Moneda> cada = ImportePeriodo(c, i, total);
    const QVariantList valores{folio,
                               0,
                               0,
                               i + 1,
                               e.forma,
                               anticipo ? QVariant(c.porcentaje.Texto()) : QVariant(),
                               anticipo ? Opcional(c.importe) : QVariant(),
                               e.diasHabilitado ? QVariant(e.dias) : QVariant(),
                               e.periodos > 0 ? QVariant(e.periodos) : QVariant(),
                               Opcional(cada),
                               c.detalle,
                               c.moneda,
                               total.Texto()};
    return sql::EjecutaProcedimiento(con, QStringLiteral("COM_GuardaFormaPago"), valores) != nullptr;
}

}  // namespace

bool GuardaCuadroAsignacion(sql::Conexion& con, int32_t folio, const CuadroAsignacion& c, Moneda total)
{
    const QString motivo = c.motivo.trimmed();
    // Success without any change: an assignment already stored for the request stays as it is,
    // since removing one is the work of BorraCuadroAsignacion.
    if (motivo.isEmpty()) return true;
    // Nothing written rather than an amount stored past its column (or cut by one engine); the
    // reason is left on the connection for the save's failure message.
    if (const std::optional<QString> falla = ImportesAsignacionFallan(c, total)) {
        con.RegistraError(sql::nativo::kErrorGeneral, *falla, sql::hresult::kErroresEnComando);
        return false;
    }
    // Only the existence of the row matters here; it chooses between the insert and the update
    // below.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT SMSC_Consecutivo FROM COM_CuadroASIG WHERE SMSC_Consecutivo = ?"),
                                {folio});
    if (!rs) return false;
    // The order matches the markers of both statements: the insert puts the folio in front of
    // these values, the update puts it after them for its WHERE. A reason longer than 250
    // characters is cut to its first 250.
    const QVariantList datos{motivo.left(250), c.proveedor, c.monto.Texto(), c.moneda};
    if (rs->EOF_()) {
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO COM_CuadroASIG (SMSC_Consecutivo, CUAA_Motivo, PRO_Clave, "
                                             "CUAA_Monto, CUAA_FormaPago, CUAA_TipoMoneda, CUAA_DiasCredito, "
                                             "CUAA_PorcAnticipo, CUAA_ImpoAnticipo) VALUES (?, ?, ?, ?, 0, ?, 0, 0, 0)"),
                              QVariantList{folio} + datos) < 0)
            return false;
    } else if (con.EjecutaCambio(QStringLiteral("UPDATE COM_CuadroASIG SET CUAA_Motivo = ?, PRO_Clave = ?, CUAA_Monto = ?, "
                                                "CUAA_FormaPago = 0, CUAA_TipoMoneda = ?, CUAA_DiasCredito = 0, "
                                                "CUAA_PorcAnticipo = 0, CUAA_ImpoAnticipo = 0 WHERE SMSC_Consecutivo = ?"),
                                 datos + QVariantList{folio}) < 0 ||
               con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET PRO_Clave = ? WHERE SMSC_Consecutivo = ?"),
                                 {c.proveedor, folio}) < 0) {
        return false;
    }
    // Deleting first keeps a second line of an earlier save from surviving when the new scheme has
    // only one. Having no lines to delete is no failure, as only a negative result counts as one.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_FormaPagoCuadroAsignacion WHERE SMSC_Consecutivo = ?"), {folio}) < 0)
        return false;
    if (!GuardaEsquema(con, folio, c, 0, total)) return false;
    if (c.segundaForma) return GuardaEsquema(con, folio, c, 1, total);
    // A single line: it carries the first form (ActualizaFormaPagoUnica).
    return con.EjecutaCambio(QStringLiteral("UPDATE COM_FormaPagoCuadroAsignacion SET PAG_FormaPago = ? "
                                            "WHERE SMSC_Consecutivo = ?"),
                             {c.esquemas[0].forma, folio}) >= 0;
}

// Deleting nothing counts as success, so this can be called for a request that never had an
// assignment. If the second delete fails the first has already run, and the caller's rollback has
// to restore the row.
bool BorraCuadroAsignacion(sql::Conexion& con, int32_t folio)
{
    return con.EjecutaCambio(QStringLiteral("DELETE FROM COM_CuadroASIG WHERE SMSC_Consecutivo = ?"), {folio}) >= 0 &&
           con.EjecutaCambio(QStringLiteral("DELETE FROM COM_FormaPagoCuadroAsignacion WHERE SMSC_Consecutivo = ?"),
                             {folio}) >= 0;
}

// Without a stored row it returns true with `hay` false and leaves `c` untouched. When there is
// one, `monto`, `aplicado` and `folio` still keep the caller's values, because they are not read
// here.
bool LeeCuadroAsignacion(sql::Conexion& con, int32_t folio, CuadroAsignacion& c, bool& hay)
{
    hay = false;
    // The left join keeps the assignment readable when its supplier is not in the catalogue; name
    // and telephone are then empty.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT A.CUAA_Motivo, A.PRO_Clave, A.CUAA_TipoMoneda, P.PRO_Nombre, "
                                               "P.PRO_Telefono FROM COM_CuadroASIG A LEFT JOIN GEN_Proveedor P "
                                               "ON P.PRO_Clave = A.PRO_Clave WHERE A.SMSC_Consecutivo = ?"),
                                {folio});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    hay = true;
    c.motivo = NuloATexto(rs->Campo(0)).trimmed();
    c.proveedor = NuloALargo(rs->Campo(1));
    c.moneda = NuloALargo(rs->Campo(2));
    c.nombreProveedor = NuloATexto(rs->Campo(3)).trimmed();
    c.telefonoProveedor = NuloATexto(rs->Campo(4)).trimmed();

    // CargaFormaPago: the stored lines, line 1 first.
    const auto fp = sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerFormaPago"), {false, folio});
    if (!fp) return false;
    // The previous scheme is cleared before the lines are read, so that a request without a
    // schedule does not show the terms of the one loaded earlier.
    c.esquemas = {};
    c.segundaForma = c.porcentajeHabilitado = false;
    c.porcentaje = Moneda();
    c.importe.reset();
    if (fp->EOF_()) return true;
    c.esquemas[0].forma = NuloALargo(fp->Campo(QStringLiteral("PAG_FormaPago")));
    const QVariant porc = fp->Campo(QStringLiteral("PAG_PorcAnticipo"));
    if (!porc.isNull()) {
        c.porcentajeHabilitado = true;
        // Stored figures read as their decimal digits.
        c.porcentaje = LeeMoneda(porc);
        const QVariant imp = fp->Campo(QStringLiteral("PAG_ImporteAnticipo"));
        // A null amount leaves `importe` empty, which is different from an advance of zero typed
        // by the user.
        if (!imp.isNull()) c.importe = LeeMoneda(imp);
    }
    // Reads whichever row the recordset stands on, so it must run for the first line before
    // MoveNext and for the second after it.
    auto dias = [&](EsquemaPago& e) {
        const QVariant d = fp->Campo(QStringLiteral("PAG_DiasCredito"));
        if (d.isNull()) return;
        e.diasHabilitado = true;
        e.dias = NuloALargo(d);
        e.periodos = NuloALargo(fp->Campo(QStringLiteral("PAG_Periodos")));
    };
    dias(c.esquemas[0]);
    c.detalle = NuloATexto(fp->Campo(QStringLiteral("PAG_Detalle"))).trimmed();
    const QVariant moneda = fp->Campo(QStringLiteral("TIM_Clave"));
    // The schedule's currency wins over the row's: with 1 in COM_CuadroASIG and 2 in the schedule,
    // the result is 2.
    if (!moneda.isNull()) c.moneda = NuloALargo(moneda);
    fp->MoveNext();
    if (!fp->EOF_()) {
        c.segundaForma = true;
        c.esquemas[1].forma = NuloALargo(fp->Campo(QStringLiteral("PAG_FormaPago")));
        dias(c.esquemas[1]);
    }
    // The flags of the first form decide what the terms need (the balance line and the currency).
    bool ok = false;
    // `ok` is tested before the flags because a failed read must fail the load, while a form no
    // longer in the catalogue only leaves the flags unapplied.
    const auto banderas = LeeFormaPago(con, c.esquemas[0].forma, ok);
    if (!ok) return false;
    if (banderas) {
        c.sinDefinicionDePago = banderas->sinDefinicionDePago;
        // A first form that leaves a balance turns the second line on even if only one was stored;
        // its form then stays 0 until the user picks one.
        c.segundaForma = c.segundaForma || banderas->defineRestante;
    }
    return true;
}

}  // namespace provexa::solicitudes
