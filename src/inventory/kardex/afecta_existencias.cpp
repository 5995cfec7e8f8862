#include "inventory/kardex/afecta_existencias.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <iterator>
#include <set>

#include "core/bitacora.h"
#include "core/valores.h"
#include "inventory/kardex/escritor_kardex.h"
#include "inventory/kardex/regenera_kardex.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa {
namespace {

// "K1 = ? AND K2 = ? ..." over the descriptor's key, columns qualified by `alias` when given.
QString CondicionLlave(const DescriptorDocumentoStock& d, const QString& alias = {})
{
    QStringList partes;
    for (const QString& c : d.llave) partes << (alias.isEmpty() ? c : alias + QLatin1Char('.') + c) + QStringLiteral(" = ?");
    return partes.join(QStringLiteral(" AND "));
}

QString Marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The balance rows a movement touches (as PlegadoKardex::Aplica writes them).
void LlavesDe(const MovimientoLeido& m, std::set<LlaveSaldo>& llaves)
{
    llaves.insert({m.producto, kPeriodoTotal, 0});
    llaves.insert({m.producto, PeriodoAnio(m.fecha), 0});
    if (m.mov.tipo == kKardexAjuste) llaves.insert({m.producto, PeriodoMes(m.fecha), 0});
    llaves.insert({m.producto, kPeriodoTotal, m.almacen});
    llaves.insert({m.producto, PeriodoMes(m.fecha), m.almacen});
}

bool InsertaFaltantes(sql::Conexion& con, int empresa, const std::set<LlaveSaldo>& llaves)
{
    for (const QString tabla : {QStringLiteral("INV_Existencias"), QStringLiteral("INV_ExiGlobal")}) {
        LoteFilas lote(con, QStringLiteral("INSERT INTO ") + tabla +
                                QStringLiteral(" (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) VALUES "),
                       {TipoValor::Entero, TipoValor::Texto, TipoValor::Entero, TipoValor::Entero},
                       QStringLiteral(" ON CONFLICT DO NOTHING"), 250);
        for (const LlaveSaldo& k : llaves)
            if (!lote.Agrega({empresa, k.producto, k.periodo, k.almacen})) return false;
        if (!lote.Termina()) return false;
    }
    return true;
}

// Locks the touched rows that exist, in key order, seeds the fold with the current states,
// which the (999999, …) rows hold, and notes which rows exist.
bool LeeEstados(sql::Conexion& con, int empresa, const std::set<LlaveSaldo>& llaves, PlegadoKardex& plegado,
                std::set<LlaveSaldo>& existentes)
{
    QStringList productos;
    std::set<int> periodos;
    for (const LlaveSaldo& k : llaves) {
        if (productos.isEmpty() || productos.last() != k.producto) productos << k.producto;
        periodos.insert(k.periodo);
    }
    QVariantList valores{empresa};
    for (const QString& p : productos) valores << p;
    for (int p : periodos) valores << p;
    QString sql = QStringLiteral("SELECT PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
                                 "EXI_CostoActual, EXI_ImporteActual, EXI_UltimoMovKardex FROM INV_Existencias "
                                 "WHERE EMP_Clave = ? AND PRD_Codigo IN (%1) AND EXI_AAAAMMProceso IN (%2) "
                                 "ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave")
                      .arg(Marcas(int(productos.size())), Marcas(int(periodos.size())));
    if (con.motor() == sql::Motor::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");
    const auto rs = con.Ejecuta(sql, valores);
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const LlaveSaldo k{NuloATexto(rs->Campo(0)).trimmed(), int(NuloALargo(rs->Campo(1))), int(NuloALargo(rs->Campo(2)))};
        if (!llaves.count(k)) continue;
        existentes.insert(k);
        if (k.periodo != kPeriodoTotal) continue;
        const EstadoKardex e{LeeMoneda(rs->Campo(3)), LeeMoneda(rs->Campo(4)), LeeMoneda(rs->Campo(5))};
        if (k.almacen == 0) plegado.SiembraAlmacenes(k.producto, e);
        else plegado.SiembraAlmacen(k.producto, k.almacen, e, NuloALargo(rs->Campo(6)));
    }
    return true;
}

// The touched rows, locked and read: those that exist first; the missing ones are inserted
// (another workstation may insert one meanwhile: it is kept) and then locked and read too.
bool PreparaSaldos(sql::Conexion& con, int empresa, const std::set<LlaveSaldo>& llaves, PlegadoKardex& plegado)
{
    std::set<LlaveSaldo> existentes;
    if (!LeeEstados(con, empresa, llaves, plegado, existentes)) return false;
    std::set<LlaveSaldo> faltantes;
    std::set_difference(llaves.begin(), llaves.end(), existentes.begin(), existentes.end(),
                        std::inserter(faltantes, faltantes.end()));
    if (faltantes.empty()) return true;
    return InsertaFaltantes(con, empresa, faltantes) && LeeEstados(con, empresa, faltantes, plegado, existentes);
}

// Dates as stored text: a QDate bound would cost a time-zone look-up per value.
QVariant Fecha(bool hay, const OrigenMovimiento& o) { return hay ? QVariant(TextoFecha(o.fecha)) : QVariant(); }
QVariant Entero(bool hay, int v) { return hay ? QVariant(v) : QVariant(); }
QVariant Importe(bool hay, Moneda m, sql::Motor motor) { return hay ? ValorMoneda(m, motor) : QVariant(); }

// Writes what the fold left: the balance as computed, the period's entries and exits added to
// what the row held, the last entry, exit and count replaced when the document has one.
bool EscribeSaldos(sql::Conexion& con, int empresa, const PlegadoKardex& plegado)
{
    using T = TipoValor;
    const sql::Motor motor = con.motor();
    LoteFilas existencias(
        con,
        QStringLiteral("UPDATE INV_Existencias SET EXI_ExistenciaActual = v.column5, EXI_CostoActual = v.column6, "
                       "EXI_ImporteActual = v.column7, EXI_UltimoMovKardex = v.column8, "
                       "EXI_CantidadEntrada = ROUND(COALESCE(EXI_CantidadEntrada, 0) + v.column9, 4), "
                       "EXI_ImporteEntrada = ROUND(COALESCE(EXI_ImporteEntrada, 0) + v.column10, 4), "
                       "EXI_CantidadSalida = ROUND(COALESCE(EXI_CantidadSalida, 0) + v.column11, 4), "
                       "EXI_ImporteSalida = ROUND(COALESCE(EXI_ImporteSalida, 0) + v.column12, 4), "
                       "ENS_FechaEntrada = CASE WHEN v.column13 IS NULL THEN ENS_FechaEntrada ELSE v.column13 END, "
                       "ENS_FolioEntrada = CASE WHEN v.column13 IS NULL THEN ENS_FolioEntrada ELSE v.column14 END, "
                       "ENS_ForClaveEntrada = CASE WHEN v.column13 IS NULL THEN ENS_ForClaveEntrada ELSE v.column15 END, "
                       "EXI_CostoUltimaEntrada = CASE WHEN v.column13 IS NULL THEN EXI_CostoUltimaEntrada ELSE v.column16 END, "
                       "ENS_FechaSalida = CASE WHEN v.column17 IS NULL THEN ENS_FechaSalida ELSE v.column17 END, "
                       "ENS_FolioSalida = CASE WHEN v.column17 IS NULL THEN ENS_FolioSalida ELSE v.column18 END, "
                       "ENS_ForClaveSalida = CASE WHEN v.column17 IS NULL THEN ENS_ForClaveSalida ELSE v.column19 END, "
                       "EXI_CostoUltimaSalida = CASE WHEN v.column17 IS NULL THEN EXI_CostoUltimaSalida ELSE v.column20 END, "
                       "EXI_FechaInvFisico = CASE WHEN v.column21 IS NULL THEN EXI_FechaInvFisico ELSE v.column21 END, "
                       "EXI_FolioInvFisico = CASE WHEN v.column21 IS NULL THEN EXI_FolioInvFisico ELSE v.column22 END, "
                       "EXI_ForClaveInvFisico = CASE WHEN v.column21 IS NULL THEN EXI_ForClaveInvFisico ELSE v.column23 END, "
                       "EXI_CantidadAjustada = CASE WHEN v.column21 IS NULL THEN EXI_CantidadAjustada ELSE v.column24 END, "
                       "EXI_ImporteAjustado = CASE WHEN v.column21 IS NULL THEN EXI_ImporteAjustado ELSE v.column25 END "
                       "FROM (VALUES "),
        {T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Entero, T::Decimal,
         T::Decimal, T::Decimal, T::Decimal, T::Fecha, T::Entero, T::Entero, T::Decimal, T::Fecha, T::Entero,
         T::Entero, T::Decimal, T::Fecha, T::Entero, T::Entero, T::Decimal, T::Decimal},
        QStringLiteral(") AS v WHERE INV_Existencias.EMP_Clave = v.column1 AND INV_Existencias.PRD_Codigo = v.column2 "
                       "AND INV_Existencias.EXI_AAAAMMProceso = v.column3 AND INV_Existencias.ALM_Clave = v.column4"),
        100);
    LoteFilas global(con,
                     QStringLiteral("UPDATE INV_ExiGlobal SET EXI_ExistenciaActual = v.column5, "
                                    "EXI_CostoActual = v.column6, EXI_ImporteActual = v.column7, "
                                    "EXI_UltimoMovKardex = v.column8 FROM (VALUES "),
                     {T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Entero},
                     QStringLiteral(") AS v WHERE INV_ExiGlobal.EMP_Clave = v.column1 AND INV_ExiGlobal.PRD_Codigo = "
                                    "v.column2 AND INV_ExiGlobal.EXI_AAAAMMProceso = v.column3 AND "
                                    "INV_ExiGlobal.ALM_Clave = v.column4"),
                     200);
    for (const auto& [k, f] : plegado.Filas()) {
        const AcumuladoPeriodo& a = f.acumulado;
        const QVariantList llave{empresa, k.producto, k.periodo, k.almacen};
        const QVariantList saldo{ValorMoneda(f.estado.existencia, motor), ValorMoneda(f.estado.costo, motor),
                                 ValorMoneda(f.estado.importe, motor), f.contador};
        if (!existencias.Agrega(llave + saldo +
                                QVariantList{ValorMoneda(a.cantidadEntrada, motor), ValorMoneda(a.importeEntrada, motor),
                                             ValorMoneda(a.cantidadSalida, motor), ValorMoneda(a.importeSalida, motor),
                                             Fecha(a.hayEntrada, a.ultimaEntrada), Entero(a.hayEntrada, a.ultimaEntrada.folio),
                                             Entero(a.hayEntrada, a.ultimaEntrada.forClave),
                                             Importe(a.hayEntrada, a.costoUltimaEntrada, motor),
                                             Fecha(a.haySalida, a.ultimaSalida), Entero(a.haySalida, a.ultimaSalida.folio),
                                             Entero(a.haySalida, a.ultimaSalida.forClave),
                                             Importe(a.haySalida, a.costoUltimaSalida, motor),
                                             Fecha(a.hayAjuste, a.ultimoAjuste), Entero(a.hayAjuste, a.ultimoAjuste.folio),
                                             Entero(a.hayAjuste, a.ultimoAjuste.forClave),
                                             Importe(a.hayAjuste, a.cantidadAjustada, motor),
                                             Importe(a.hayAjuste, a.importeAjustado, motor)}))
            return false;
        if (!global.Agrega(llave + saldo)) return false;
    }
    return existencias.Termina() && global.Termina();
}

// True when movements of the products already lie after the document's place in the kardex
// order: a later date, or a count of its date (counts close their day).
std::optional<bool> EsRetroactivo(sql::Conexion& con, int empresa, const QStringList& productos, const QDate& fecha)
{
    QVariantList v{empresa};
    for (const QString& p : productos) v << p;
    v << fecha << fecha;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT 1 FROM INV_Kardex WHERE EMP_Clave = ? AND PRD_Codigo IN (%1) "
                                               "AND (KAR_Fecha > ? OR (KAR_Fecha = ? AND KAR_Tipo = 99))")
                                    .arg(Marcas(int(productos.size()))),
                                v);
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

}  // namespace

ResultadoStock AfectaExistencias(sql::Conexion& con, const DocumentoStock& doc)
{
    const DescriptorDocumentoStock& d = *doc.descriptor;
    if (doc.llave.size() != d.llave.size()) return ResultadoStock::Fallido;
    const int empresa = doc.llave.value(0).toInt();

    // The claim: only a saved document that nobody posted or cancelled meanwhile. A kind
    // without a status of its own (count adjustments) is claimed by its caller.
    if (!d.columnaEstatus.isEmpty()) {
        const int reclamadas = con.EjecutaCambio(
            QStringLiteral("UPDATE %1 SET %2 = 'A', %3 = ? WHERE %4 AND COALESCE(%2, '') NOT IN ('A', 'B')")
                .arg(d.tablaCuerpo, d.columnaEstatus, d.columnaFechaProcesada, CondicionLlave(d)),
            QVariantList{doc.momento} + doc.llave);
        if (reclamadas < 0) return ResultadoStock::Fallido;
        if (reclamadas == 0) return ResultadoStock::Silencioso;
    }

    // Read as the rebuild reads: dates as the stored text, without a local-time conversion each.
    QSqlQuery q(con.db());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql::AdaptaSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Renglon")
                                           .arg(d.columnas, d.origen, CondicionLlave(d, QStringLiteral("H"))),
                                       con.motor()));
    for (int i = 0; ok && i < doc.llave.size(); ++i) q.bindValue(i, sql::ValorParaMotor(doc.llave[i]));
    if (ok) ok = q.exec();
    std::vector<QVariantList> filas;
    QStringList nombres;
    for (int i = 0; ok && i < q.record().count(); ++i) nombres << q.record().fieldName(i);
    while (ok && q.next()) {
        QVariantList fila;
        for (int i = 0; i < nombres.size(); ++i) fila << q.value(i);
        filas.push_back(std::move(fila));
    }
    if (!ok || q.lastError().isValid()) {
        con.RegistraError(q.lastError().nativeErrorCode().toLong(), q.lastError().text(), 0);
        return ResultadoStock::Fallido;
    }
    q.finish();
    std::vector<MovimientoLeido> movimientos;
    const std::vector<int> indices = IndicesMovimiento(nombres);
    for (const auto& fila : filas) {
        MovimientoLeido m = LeeMovimiento(fila, indices);
        if (EsTodoCeros(m.producto)) continue;  // code 0 moves nothing
        if (m.almacen == 0 || !m.fecha.isValid()) return ResultadoStock::Fallido;
        m.fechaProcesada = doc.momento;
        movimientos.push_back(std::move(m));
    }
    if (movimientos.empty()) return ResultadoStock::Procesado;

    std::set<LlaveSaldo> llaves;
    QStringList productos;
    for (const MovimientoLeido& m : movimientos) {
        LlavesDe(m, llaves);
        if (!productos.contains(m.producto)) productos << m.producto;
    }
    productos.sort();
    const auto retroactivo = EsRetroactivo(con, empresa, productos, movimientos.front().fecha);
    if (!retroactivo) return ResultadoStock::Fallido;

    PlegadoKardex plegado;
    if (!PreparaSaldos(con, empresa, llaves, plegado)) return ResultadoStock::Fallido;
    EscritorKardex kardex(con, empresa);
    for (const MovimientoLeido& m : movimientos)
        if (!kardex.Agrega(plegado.Aplica(m))) return ResultadoStock::Fallido;
    if (!kardex.Termina() || !EscribeSaldos(con, empresa, plegado)) return ResultadoStock::Fallido;
    // Posted among earlier movements: what follows it is computed again.
    if (*retroactivo && !RecalculaKardex(con, empresa, productos, movimientos.front().fecha))
        return ResultadoStock::Fallido;
    return ResultadoStock::Procesado;
}

ResultadoStock ProcesaDocumentoStock(const ConexionRef& con, const DocumentoStock& doc, const QString& folioBitacora,
                                     const QString& detalleBitacora, const PasosDocumentoStock& pasos)
{
    if (!con || !doc.descriptor || !con->BeginTrans()) return ResultadoStock::Fallido;
    ResultadoStock r = pasos.antes && !pasos.antes(*con) ? ResultadoStock::Fallido : AfectaExistencias(*con, doc);
    if (r == ResultadoStock::Procesado && pasos.despues && !pasos.despues(*con)) r = ResultadoStock::Fallido;
    if (r != ResultadoStock::Procesado) {
        con->RollbackTrans();
        return r;
    }
    if (doc.descriptor->moduloBitacora > 0)
        RecordTrace(*con, doc.descriptor->moduloBitacora, 5, doc.descriptor->textoBitacora + folioBitacora + detalleBitacora);
    if (!con->CommitTrans()) return ResultadoStock::Fallido;
    return ResultadoStock::Procesado;
}

bool CancelaDocumentoStock(const ConexionRef& con, const DocumentoStock& doc, const std::function<bool()>& devoluciones,
                           int modulo, const QString& textoBitacora)
{
    if (!con || !doc.descriptor || !con->BeginTrans()) return false;
    const DescriptorDocumentoStock& d = *doc.descriptor;
    bool ok = true;
    const auto rs = con->Ejecuta(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(d.columnaEstatus, d.tablaCuerpo, CondicionLlave(d)),
                                 doc.llave);
    ok = rs && !rs->EOF_();
    const bool posteado = ok && NuloATexto(rs->Campo(0)).trimmed() == QStringLiteral("A");
    if (ok)
        ok = con->EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = 'B' WHERE %3 AND COALESCE(%2, '') <> 'B'")
                                    .arg(d.tablaCuerpo, d.columnaEstatus, CondicionLlave(d)),
                                doc.llave) == 1;
    if (ok && devoluciones) ok = devoluciones();
    if (ok && posteado) ok = RegeneraKardexDocumento(*con, d.clase, doc.llave);
    if (ok && modulo > 0) ok = RecordTrace(*con, modulo, 2, textoBitacora);
    if (!ok) {
        con->RollbackTrans();
        return false;
    }
    return con->CommitTrans();
}

}  // namespace provexa
