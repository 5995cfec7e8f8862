/*
 * Loads one supplier's quotation, picked by its three-part key, into a value and writes an edited
 * value back. The load reads the header with its names, then the tax rates by line, then the
 * lines, and treats a missing quotation differently from a failed read. The save first runs its
 * checks on the value alone and only then opens a transaction, where it looks for an order, claims
 * the version, updates header and lines and stores the payment terms. The version taken at load
 * ties the two halves together: a save goes through only while the stored header still carries it.
 */
#include "purchasing/cotizacion_capturada.h"

#include <QHash>
#include <tuple>

#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "core/esquema_tabla.h"
#include "core/limites_columna.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa::compras {

namespace {

// Earliest quotation date the load accepts: 2000-01-01 itself is kept, while 1999-12-31 leaves the
// date unset, just as a null does.
const QDate kSinFecha(2000, 1, 1);

// Amounts written as their decimal digits (and read with LeeMoneda): through a double a figure
// of more than 15 digits came back, and was saved again, with other cents.
QVariant Valor(Moneda m) { return m.Texto(); }

// The tax rate of each line's product, by line, in one query; a product without a tax type or
// rate has none.
bool LeeTasas(sql::Conexion& con, const LlaveCotizacion& llave, QHash<int32_t, Moneda>& tasas)
{
    // The inner joins leave out a line whose product has no tax type, so that line simply gets no
    // entry in the map. LeeCotizacion looks entries up by line number, which is why the key is
    // SCOC_Renglon and not the product code.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT D.SCOC_Renglon, T.TII_Porcentaje FROM COM_SolicCOTD D "
                                               "INNER JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo "
                                               "INNER JOIN GEN_TipoImpuesto T ON T.TII_Clave = P.TII_Clave "
                                               "WHERE D.SMSC_ConsecCOM = ? AND D.SCOC_Grupo = ? AND D.SCOC_Numero = ? "
                                               "AND T.TII_Porcentaje IS NOT NULL"),
                                {llave.consecCOM, llave.grupo, llave.numero});
    // False means only that the query failed; a quotation in which no product has a rate returns
    // true with the map empty.
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) tasas.insert(NuloALargo(rs->Campo(0)), LeeMoneda(rs->Campo(1)));
    return true;
}

}  // namespace

// Text and values go together: the three values follow the order of the three placeholders, so a
// statement that adds its own must put SET values before them and later conditions after them. The
// columns carry no alias, which suits statements on one table; the joined queries here spell out
// the key themselves.
CondicionSQL CondicionCotizacion(const LlaveCotizacion& llave)
{
    return CondicionSQL(QStringLiteral("SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                        {llave.consecCOM, llave.grupo, llave.numero});
}

std::optional<CotizacionCapturada> LeeCotizacion(sql::Conexion& con, const LlaveCotizacion& llave, bool& ok)
{
    // Stays false until an outcome is certain, so an early return after a failed query is reported
    // as a failure without further code.
    ok = false;
    // Left joins keep the quotation readable when its supplier, currency or request row is gone.
    // The request's own key is selected again as Solicitud so that an absent request can be told
    // from one that is there.
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT C.SMSC_Consecutivo, C.PRO_Clave, P.PRO_Nombre, C.TIM_Clave, M.TIM_Descripcion, "
                       "C.SCOC_HoraELAB, C.SMSC_FolioORC, C.SCOC_Cotizo, C.SCOC_FormaPAGO, C.SCOC_Observaciones, "
                       "C.SCOC_FechaCOT, C.SCOC_HoraCOT, C.SCOC_SenCuadro, C.") +
            kColumnaVersion +
            QStringLiteral(", S.SMSC_Tipo1SolMA, S.SMSC_Consecutivo AS Solicitud FROM COM_SolicCOTC C "
                           "LEFT JOIN GEN_Proveedor P ON P.PRO_Clave = C.PRO_Clave "
                           "LEFT JOIN GEN_TipoMoneda M ON M.TIM_Clave = C.TIM_Clave "
                           "LEFT JOIN COM_SolicMaterialC S ON S.SMSC_Consecutivo = C.SMSC_Consecutivo "
                           "WHERE C.SMSC_ConsecCOM = ? AND C.SCOC_Grupo = ? AND C.SCOC_Numero = ?"),
        {llave.consecCOM, llave.grupo, llave.numero});
    if (!rs) return std::nullopt;
    // No row is a valid answer, not an error: the caller gets an empty result with `ok` true.
    if (rs->EOF_()) {
        ok = true;
        return std::nullopt;
    }
    const auto campo = [&](const char* nombre) { return rs->Campo(QString::fromLatin1(nombre)); };
    CotizacionCapturada c;
    c.llave = llave;
    c.solicitud = NuloALargo(campo("SMSC_Consecutivo"));
    c.proveedor = NuloALargo(campo("PRO_Clave"));
    c.nombreProveedor = NuloATexto(campo("PRO_Nombre")).trimmed();
    c.nombreMoneda = NuloATexto(campo("TIM_Descripcion")).trimmed();
    c.elaboracion = campo("SCOC_HoraELAB").toDateTime();
    c.folioOrden = NuloALargo(campo("SMSC_FolioORC"));
    DatosCotizacion& d = c.datos;
    d.cotizo = NuloATexto(campo("SCOC_Cotizo")).trimmed();
    d.moneda = NuloALargo(campo("TIM_Clave"));
    d.formaPago = NuloATexto(campo("SCOC_FormaPAGO")).trimmed();
    d.observaciones = NuloATexto(campo("SCOC_Observaciones")).trimmed();
    const QDate fecha = NuloAFecha(campo("SCOC_FechaCOT"));
    if (fecha.isValid() && fecha >= kSinFecha) d.fecha = fecha;
    // The column holds a full date and time, but only hour and minute are taken: 14:35:48 is
    // loaded as 14:35. The day comes from SCOC_FechaCOT alone.
    const QDateTime hora = campo("SCOC_HoraCOT").toDateTime();
    if (hora.isValid()) d.hora = QTime(hora.time().hour(), hora.time().minute());
    d.enCuadro = NuloABooleano(campo("SCOC_SenCuadro"));
    // A null version leaves the field empty instead of 0, and GuardaCotizacion treats an empty one
    // differently once it has committed.
    if (const QVariant v = rs->Campo(kColumnaVersion); !v.isNull()) c.version = v.toLongLong();
    // A request that is not there reads as not the ordinary type.
    c.urgente = campo("Solicitud").isNull() || NuloALargo(campo("SMSC_Tipo1SolMA")) != 1;

    // Read before the lines so that the loop below needs one lookup per line and no query of its
    // own.
    QHash<int32_t, Moneda> tasas;
    if (!LeeTasas(con, llave, tasas)) return std::nullopt;
    const auto d2 = con.Ejecuta(QStringLiteral("SELECT SCOC_Renglon, PRD_Codigo, SMSD_Descripcion, SCOC_UnidadM, SCOC_Marca, "
                                               "SCOC_TiempoENT, SCOC_Cantidad, SCOC_PrecioUNITARIO, SCOC_Importe, "
                                               "SCOC_Impuesto, SCOC_Total FROM COM_SolicCOTD WHERE ") +
                                    CondicionCotizacion(llave).texto + QStringLiteral(" ORDER BY SCOC_Renglon"),
                                CondicionCotizacion(llave).valores);
    if (!d2) return std::nullopt;
    for (; !d2->EOF_(); d2->MoveNext()) {
        const auto celda = [&](const char* nombre) { return d2->Campo(QString::fromLatin1(nombre)); };
        LineaCapturada l;
        l.cantidad = LeeMoneda(celda("SCOC_Cantidad"));
        // A stored line without quantity is not captured; the save leaves it as it is.
        if (!(l.cantidad > Moneda())) continue;
        l.renglon = NuloALargo(celda("SCOC_Renglon"));
        l.codigo = NuloATexto(celda("PRD_Codigo")).trimmed();
        l.descripcion = NuloATexto(celda("SMSD_Descripcion")).trimmed();
        l.unidad = NuloATexto(celda("SCOC_UnidadM")).trimmed();
        l.marca = NuloATexto(celda("SCOC_Marca")).trimmed();
        l.tiempoEntrega = NuloALargo(celda("SCOC_TiempoENT"));
        l.precio = LeeMoneda(celda("SCOC_PrecioUNITARIO"));
        l.importe = LeeMoneda(celda("SCOC_Importe"));
        l.impuesto = LeeMoneda(celda("SCOC_Impuesto"));
        l.total = LeeMoneda(celda("SCOC_Total"));
        // The lookup tests for presence first, so a stored rate of 0 is set as 0 while a line
        // without a rate keeps the field's initial value.
        if (tasas.contains(l.renglon)) l.porcentajeImpuesto = tasas.value(l.renglon);
        c.lineas.push_back(std::move(l));
    }
    ok = true;
    return c;
}

GuardadoCotizacion GuardaCotizacion(sql::Conexion& con, CotizacionCapturada& c, const TerminosPago& t, Moneda total)
{
    using Estado = GuardadoCotizacion::Estado;
    // The result starts as Falla, so the returns below that do not set a state, such as a header
    // text that is too wide or a transaction that does not open, already report a failure.
    GuardadoCotizacion r;
    const CondicionSQL llave = CondicionCotizacion(c.llave);
    // What the window refuses of the value is refused here too, with its message, before anything
    // is written: a loader or another window cannot store it either.
    // A blank brand is stored as "N/A" (MarcaAGuardar).
    if (const auto f = RevisaCotizacion(RevisionCotizacion{c.lineas, c.datos, false, true}, true)) {
        Mensaje(f->faltas.join(QLatin1Char('\n')), Icono::Critico, textos::captura::kTituloError);
        r.estado = Estado::Rechazada;
        return r;
    }
    // Checked here as well as before the window saves: SQLite would store an amount past its
    // column (PostgreSQL refuses it with its own error), so both engines refuse it alike.
    std::optional<QString> excedido;
    // The terms are checked only when the lines fit, so the user is told of one excess at a time,
    // lines first.
    if (const auto f = ImportesGuardadosFallan(c.lineas)) excedido = f->mensaje;
    else excedido = ImportesTerminosFallan(t, total);
    if (excedido) {
        Mensaje(*excedido, Icono::Critico, textos::captura::kTituloError);
        r.estado = Estado::Excedida;
        return r;
    }
    // The header's texts within their columns, alike on both engines (the window's boxes hold no more).
    QStringList noCaben;
    // The texts are measured trimmed because they are written trimmed: 60 characters and two
    // trailing spaces still fit SCOC_Cotizo. The loop does not stop at the first misfit, so one
    // report names each of them.
    for (const auto& [texto, caracteres, columna] :
         {std::tuple{c.datos.cotizo.trimmed(), 60, "SCOC_Cotizo"}, std::tuple{c.datos.formaPago.trimmed(), 250, "SCOC_FormaPAGO"},
          std::tuple{c.datos.observaciones.trimmed(), 250, "SCOC_Observaciones"}}) {
        LimiteColumna limite;
        limite.tipo = kTipoTexto;
        limite.caracteres = caracteres;
        if (const auto m = RevisaValorColumna(limite, texto, EtiquetaDeColumna(QString::fromLatin1(columna)))) noCaben << *m;
    }
    if (!noCaben.isEmpty()) {
        RegistraValorNoCabe(con, MensajeValoresNoCaben(noCaben));
        return r;
    }
    sql::Transaccion tx(con);
    if (!tx) return r;
    // Common way out once the transaction is open. It recognises a modified document among the
    // connection's errors and turns Falla into Modificada, so call sites pass plain Falla for
    // both. The errors and the error number are copied before the rollback and registered again
    // afterwards, so nothing the rollback does can alter what the caller reads.
    auto falla = [&](Estado e) {
        r.estado = e;
        if (e == Estado::Falla && EsDocumentoModificado(con.Errors())) r.estado = Estado::Modificada;
        const QList<sql::ErrorBD> errores = con.Errors();
        const long numero = sql::Err().Number;
        tx.Deshace();
        // The reason stays on the connection for the caller's report.
        con.LimpiaErrores();
        for (const sql::ErrorBD& x : errores) con.RegistraError(x.nativo, x.descripcion, numero);
        return r;
    };
    // An order made from the quotation meanwhile: the capture is over.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicCOTC WHERE ") + llave.texto, llave.valores);
    if (!rs) return falla(Estado::Falla);
    // A null folio counts as 0 and lets the save go on. A quotation deleted in the meantime gives
    // no row and also passes here; the version claim below is what catches it.
    if (!rs->EOF_() && NuloALargo(rs->Campo(0)) > 0) {
        r.folioOrden = NuloALargo(rs->Campo(0));
        return falla(Estado::Ordenada);
    }

    // The quotation must still be the one read: its version, claimed, goes up by one.
    const ReclamoVersion reclamo = ReclamaVersion(con, QStringLiteral("COM_SolicCOTC"), llave, c.version);
    // A deleted quotation is registered as a modified document, so `falla` answers Modificada and
    // not a plain statement failure.
    if (reclamo == ReclamoVersion::NoExiste) RegistraDocumentoModificado(con);
    if (reclamo != ReclamoVersion::Hecho) return falla(Estado::Falla);

    const DatosCotizacion& d = c.datos;
    // The values follow the order of the SET list. The time is stored joined to the date, so 14
    // December 2026 with 09:05 becomes 2026-12-14 09:05:00. Without a valid date both columns are
    // written as null, even if a time was typed.
    QVariantList cabecera{d.cotizo.trimmed(),
                          d.moneda,
                          d.formaPago.trimmed(),
                          d.observaciones.trimmed(),
                          d.fecha.isValid() ? QVariant(QDateTime(d.fecha, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime)),
                          d.fecha.isValid() && d.hora.isValid() ? QVariant(QDateTime(d.fecha, d.hora))
                                                                : QVariant(QMetaType(QMetaType::QDateTime)),
                          d.enCuadro ? 1 : 0};
    cabecera << llave.valores;
    // Exactly one row must change. Zero rows is treated as a failure just like a failed statement,
    // because the claim has just found this header.
    if (con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Cotizo = ?, TIM_Clave = ?, SCOC_FormaPAGO = ?, "
                                         "SCOC_Observaciones = ?, SCOC_FechaCOT = ?, SCOC_HoraCOT = ?, SCOC_SenCuadro = ? "
                                         "WHERE ") + llave.texto,
                          cabecera) != 1)
        return falla(Estado::Falla);
    // Lines are only updated, never inserted or deleted, so each one must still exist under the
    // line number it was read with.
    for (const LineaCapturada& l : c.lineas) {
        QVariantList v{l.codigo.trimmed(),
                       Valor(l.cantidad),
                       l.unidad.trimmed().left(kAnchoUnidadCaptura),
                       MarcaAGuardar(l.marca).left(kAnchoMarcaCaptura),
                       l.tiempoEntrega,
                       Valor(l.precio),
                       Valor(l.importe),
                       Valor(l.impuesto),
                       Valor(l.total)};
        // The key's values and then the line number, matching the WHERE clause, which comes after
        // the nine SET columns.
        v << llave.valores << l.renglon;
        const int n = con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTD SET PRD_Codigo = ?, SCOC_Cantidad = ?, "
                                                       "SCOC_UnidadM = ?, SCOC_Marca = ?, SCOC_TiempoENT = ?, "
                                                       "SCOC_PrecioUNITARIO = ?, SCOC_Importe = ?, SCOC_Impuesto = ?, "
                                                       "SCOC_Total = ? WHERE ") +
                                            llave.texto + QStringLiteral(" AND SCOC_Renglon = ?"),
                                        v);
        if (n < 0) return falla(Estado::Falla);
        // A line the quotation no longer has: it was renewed since it was read.
        if (n == 0) {
            RegistraDocumentoModificado(con);
            return falla(Estado::Falla);
        }
    }
    // Runs on the same connection inside the open transaction, so terms that fail to store also
    // undo the header and the lines.
    if (!GuardaTerminosPago(con, c.llave, t, total)) return falla(Estado::Falla);
    if (!tx.Confirma()) return falla(Estado::Falla);
    // The claim raised the stored version by one, and the value follows so that it can be saved
    // again without a reload: read as 7, stored as 8, held as 8. This waits for the commit because
    // a save that was undone must keep the version it read.
    if (c.version) ++*c.version;
    else {
        // A value that came without a version takes the stored one now. The save is already
        // committed, so the outcome of this read does not change the result.
        bool ok = false;
        c.version = LeeVersion(con, QStringLiteral("COM_SolicCOTC"), llave, ok);
    }
    r.estado = Estado::Guardada;
    Aviso(textos::captura::kGuardada.arg(c.llave.consecCOM).arg(c.llave.grupo).arg(c.llave.numero).arg(c.proveedor));
    return r;
}

}  // namespace provexa::compras
