#include "treasury/pagos/cadena_productiva.h"

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"

namespace provexa::pagos {

namespace {

using namespace textos_cadena;

const TablaFolioPago kTablaCadena{QStringLiteral("CXP_CadenaProductiva"), QStringLiteral("CAP_Folio")};

QString TextoBitacoraCadena(int32_t folio, const QString& total)
{
    return QStringLiteral("Cadena productiva No.: ") + QString::number(folio) + QStringLiteral(" Total: ") + total;
}

}  // namespace

std::optional<RechazoCadena> ValidaCadena(const DatosCadena& d, bool cancelada)
{
    const std::pair<bool, RechazoCadena> reglas[] = {
        {d.folio <= 0, {kFaltaFolioCadena, CampoCadena::Folio}},
        {!d.fecha.isValid(), {kFaltaFechaCadena, CampoCadena::Fecha}},
        {!d.fechaVence.isValid(), {kFaltaVence, CampoCadena::FechaVence}},
        {cancelada, {kCadenaCancelada, CampoCadena::Folio}},
    };
    for (const auto& [falla, rechazo] : reglas)
        if (falla) return rechazo;
    return std::nullopt;
}

int32_t SiguienteFolioCadena(const ConexionRef& con) { return SiguienteFolioPago(con, kTablaCadena); }

std::optional<CadenaGuardada> LeeCadena(const ConexionRef& con, int32_t folio, bool& ok)
{
    ok = false;
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT CAP_Fecha, CAP_FechaVence, CAP_Estatus, VersionFila FROM CXP_CadenaProductiva WHERE "
                       "CAP_Folio = ?"),
        {folio});
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    CadenaGuardada c;
    c.datos.folio = folio;
    c.datos.fecha = NuloAFecha(rs->Campo(QStringLiteral("CAP_Fecha")));
    c.datos.fechaVence = NuloAFecha(rs->Campo(QStringLiteral("CAP_FechaVence")));
    c.estatus = NuloATexto(rs->Campo(QStringLiteral("CAP_Estatus"))).trimmed();
    c.version = rs->Campo(QStringLiteral("VersionFila")).toLongLong();
    // The chain's detail has no line number: its documents come in the order of their key.
    const RecordsetRef det = LeeConReintento(
        con,
        QStringLiteral("SELECT CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc, CPD_Beneficiario, CPD_Total, "
                       "CPD_CtaProveedor FROM CXP_CadenaProductivaDet WHERE CPD_Folio = ? ORDER BY CPD_TipoDoc, "
                       "CPD_Anio, CPD_Referencia"),
        {folio});
    if (!det) {
        ok = false;
        return std::nullopt;
    }
    c.datos.documentos = RenglonesDocumentoPago(*det, true);
    return c;
}

ResultadoGuardaCadena GuardaCadena(const ConexionRef& con, DatosCadena& d)
{
    ResultadoGuardaCadena r;
    sql::Conexion& c = *con;
    // Under the payout turn a document checked free here stays free until this transaction ends.
    TransaccionPago t(con);
    if (!t.Abierta()) return r;
    const auto falla = [&] {
        t.Falla();
        return r;
    };
    const auto folio = FolioLibrePago(c, kTablaCadena, d.folio);
    if (!folio) return falla();
    const std::vector<DocumentoAPagar> documentos = DocumentosAPagarDe(d.documentos);
    bool ok = false;
    const auto vigente = PrimerPagoVigente(con, documentos, PoliticaCadena().ordenVigentes, ok);
    if (!ok) return falla();
    if (vigente) {
        t.Deshace();
        r.estado = ResultadoGuardaCadena::Estado::Rechazada;
        r.mensaje = *vigente;
        return r;
    }
    if (c.EjecutaCambio(QStringLiteral("INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Fecha, CAP_FechaVence, "
                                       "CAP_Estatus, VersionFila) VALUES (?, ?, ?, 'G', ?)"),
                        {*folio, d.fecha, d.fechaVence, qlonglong(VersionInicial())}) != 1)
        return falla();
    std::vector<QVariantList> filas;
    for (const RenglonDocumento& x : d.documentos)
        filas.push_back({*folio, x.tipo, x.folioDoc, x.nombre, x.cuenta, x.importe.Texto(), QStringLiteral("G"), x.clave,
                         AnioDocumento(x.tipo, x.anio)});
    if (!InsertaRenglonesPago(c, QStringLiteral("CXP_CadenaProductivaDet"),
                              {QStringLiteral("CPD_Folio"), QStringLiteral("CPD_TipoDoc"), QStringLiteral("CPD_FolioDoc"),
                               QStringLiteral("CPD_Beneficiario"), QStringLiteral("CPD_CtaProveedor"),
                               QStringLiteral("CPD_Total"), QStringLiteral("CPD_Estatus"), QStringLiteral("CPD_Referencia"),
                               QStringLiteral("CPD_Anio")},
                              filas))
        return falla();
    // The audit entry runs in a savepoint: its failure is told and the save goes on.
    RecordTrace(c, modulo_bitacora::kCadenaProductiva, accion_bitacora::kNuevo, TextoBitacoraCadena(*folio, d.textoTotal));
    if (!t.Confirma()) return r;
    r.mensaje = NotaFolioTomadoPago(d.folio, *folio, kOtraCadena);
    d.folio = *folio;
    r.estado = ResultadoGuardaCadena::Estado::Guardada;
    return r;
}

bool CancelaCadena(const ConexionRef& con, int32_t folio, int64_t version, const QString& textoTotal)
{
    if (Pregunta(kPreguntaCadena1, kTituloCadena, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return false;
    if (Pregunta(kPreguntaCadena2, kTituloCadena, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return false;
    sql::Conexion& c = *con;
    // After a chain payment's save or cancellation, never in the middle of one.
    TransaccionPago t(con);
    if (!t.Abierta()) return false;
    const auto falla = [&] {
        t.Falla();
        return false;
    };
    // Only a saved chain, as this window loaded it, is cancelled; its rows stay (its status frees them).
    const int cambiados = c.EjecutaCambio(QStringLiteral("UPDATE CXP_CadenaProductiva SET CAP_Estatus = 'B', ") +
                                              SumaVersion() +
                                              QStringLiteral(" WHERE CAP_Folio = ? AND CAP_Estatus = 'G' AND VersionFila = ?"),
                                          {folio, qlonglong(version)});
    if (cambiados < 0) return falla();
    if (cambiados == 0) {
        const RecordsetRef rs =
            c.Ejecuta(QStringLiteral("SELECT CAP_Estatus FROM CXP_CadenaProductiva WHERE CAP_Folio = ?"), {folio});
        if (!rs) return falla();
        t.Deshace();
        if (rs->EOF_()) return false;
        if (NuloATexto(rs->Campo(0)).trimmed() == QLatin1String("P"))
            Mensaje(kCadenaPagada, Icono::Informacion, kTituloCadena);
        else
            AvisaDocumentoModificado(kTituloCadena);
        return false;
    }
    RecordTrace(c, modulo_bitacora::kCadenaProductiva, accion_bitacora::kCancelacion, TextoBitacoraCadena(folio, textoTotal));
    if (!t.Confirma()) return false;
    Mensaje(kCadenaCanceladaExito, Icono::Informacion, kTituloCadena);
    return true;
}

}  // namespace provexa::pagos
