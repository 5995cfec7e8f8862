// A day's run commits its claim (the list, the pending marks) before the entry and the booked
// marks after it: a workstation killed at either point leaves its documents closed, and the next
// run books exactly what was claimed, once. The other workstation here is a real process killed
// with SIGKILL.
#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "requests/contexto_abierto.h"
#include "base_poliza_entradas.h"
#include "proceso_estacion.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/poliza_salidas.h"
#include "accounting/polizas_diarias.h"
#include "cuentas_orden_de_prueba.h"
#include "accounting/polizas_sin_documento.h"
#include "core/version_documento.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/conexion.h"
#include "platform/sql/procedimientos.h"
#include "treasury/caja/dia_pago_caja.h"
#include "treasury/recibos/guarda_recibo.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// The work's user, whom the audit entries name.
constexpr long kUsuarioReclamo = 7;

// One kind of run and its documents on a day of their own.
struct ClaseReclamo {
    const char* nombre;
    std::function<std::unique_ptr<ClasePoliza>()> clase;
    std::function<void(int folio, const QDate& dia, const char* importe)> documento;
    // The document's mark as the cancellation and the "is it booked" checks read it: 0 open.
    const char* marca;
    // The document booked with entry `numero` (SQL: folio, day; answers 1).
    const char* asentado;
    // A window that loaded the document (or day) before the claim saves it: refused.
    std::function<bool(int folio, const QDate& dia, int64_t version)> guardaViejo;
    const char* version;  // SQL: the version a window loads (folio, day)
};

class PolizasReclamadas : public PolizaEntradas {
protected:
    void SetUp() override
    {
        PolizaEntradas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_CtaCajaPagadora = '1101 01'"));
    }
    void TearDown() override
    {
        gPuntoCorridaPoliza = nullptr;
        gEntreConfirmacionesPoliza = nullptr;
        gAntesDeConfirmacionContable = nullptr;
        PolizaEntradas::TearDown();
    }
    QString Preparacion() const
    {
        return EsPostgres() ? QStringLiteral("SET session_replication_role = replica") : QStringLiteral("PRAGMA foreign_keys = OFF");
    }
    // The days from `dia` to `fin` (none: `dia` alone).
    DatosCorridaPolizas DatosDelDia(const QDate& dia, const QDate& fin = {})
    {
        DatosCorridaPolizas d = Datos(1, 1);
        d.inicio = dia;
        d.fin = fin.isValid() ? fin : dia;
        return d;
    }
    // A run of `k` from `dia` to `fin` (none: `dia` alone), told afresh.
    ResultadoCorridaPolizas CorreDias(const ClaseReclamo& k, const QDate& dia, const QDate& fin = {})
    {
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(*k.clase(), DatosDelDia(dia, fin));
    }
    enum class Corte { AntesDeConfirmarContable, EntreConfirmaciones };
    // Another workstation (a process) runs `k` over `dia` and is killed at `corte`: before the
    // accounting commit of the day's entry, or between it and the booked marks. False when it did
    // not get there.
    bool EstacionMuerta(const ClaseReclamo& k, const QDate& dia, Corte corte = Corte::EntreConfirmaciones)
    {
        EstacionHija otra(base->Datos(), Preparacion(), [&](const std::function<void()>& avisa) {
            const auto muere = [&] {
                avisa();
                return true;
            };
            if (corte == Corte::AntesDeConfirmarContable) {
                gAntesDeConfirmacionContable = muere;
            } else {
                gEntreConfirmacionesPoliza = muere;
            }
            CorrePolizasDiariasDeSesion(*k.clase(), DatosDelDia(dia));
            return 0;
        });
        const bool empezo = otra.Inicio();
        EXPECT_TRUE(empezo) << "la otra estación no empezó";
        const bool murio = empezo && otra.MataAlAviso();
        EXPECT_TRUE(murio) << "la otra estación no llegó al punto de su muerte";
        return murio;
    }
    // Documents `folio` (100.00) and `folio + 1` (50.005) of `dia`, booked by another workstation
    // killed between the commits of their entry: that entry's number (0: none, told).
    int PolizaDeEstacionMuerta(const ClaseReclamo& k, int folio, const QDate& dia)
    {
        k.documento(folio, dia, "100");
        k.documento(folio + 1, dia, "50.005");
        if (!EstacionMuerta(k, dia)) return 0;
        const QStringList muerta = PolizasDelDia(dia);
        EXPECT_EQ(muerta.size(), 1);
        return muerta.size() == 1 ? muerta.first().toInt() : 0;
    }
    // Each of `folios` of `dia` carries entry `numero` as booked, for a kind that records it.
    void EsperaAsentados(const ClaseReclamo& k, const std::vector<int>& folios, const QDate& dia, int numero)
    {
        if (!k.asentado) return;
        for (const int f : folios) EXPECT_EQ(Valor(QString::fromLatin1(k.asentado), {f, dia.startOfDay(), numero}).toInt(), 1) << f;
    }
    int ReclamosSinAsentar()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Estatus <> 'A'")).toInt();
    }
    // The company database copied with the program's own backup (empty: it failed, told), and
    // put back from that copy.
    QString Respalda()
    {
        QuitaReferenciasParaRespaldo();
        const QString respaldo = carpeta.filePath(QStringLiteral("empresa.BAK"));
        QString error;
        const bool hecho = sql::RespaldaBD(con->datos(), respaldo, &error);
        EXPECT_TRUE(hecho) << error.toStdString();
        return hecho ? respaldo : QString();
    }
    bool Restaura(const QString& respaldo)
    {
        con->Cierra();
        const sql::ResultadoMantenimientoBD restaurada =
            sql::RestauraBD(con->datos(), respaldo, sql::NombreDeBase(con->datos()), true);
        EXPECT_TRUE(restaurada.ok) << restaurada.error.toStdString();
        return restaurada.ok && con->Abre() && con->Ejecuta(Preparacion());
    }
    QTemporaryDir carpeta;
    std::vector<ClaseReclamo> Clases()
    {
        const auto guardaVersion = [this](const char* tabla, const char* llave) {
            return [this, tabla, llave](int folio, const QDate&, int64_t version) {
                EXPECT_TRUE(con->BeginTrans());
                const ReclamoVersion r = ReclamaVersion(*con, QString::fromLatin1(tabla),
                                                        CondicionSQL(QString::fromLatin1(llave), {folio}), version);
                con->RollbackTrans();
                return r == ReclamoVersion::Hecho;
            };
        };
        return {
            {"ENTRADAS", [] { return ClasePolizaEntradas(0); },
             [this](int folio, const QDate& dia, const char* importe) {
                 Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                        "PRO_Clave, CEC_Estatus) VALUES (1, 3, ?, ?, 7, 'A')"),
                         {folio, dia.startOfDay()});
                 Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                        "DEC_Consecutivo, PRD_Codigo, DEC_Subtotal, DEC_Total, ALM_Clave) "
                                        "VALUES (1, 3, ?, ?, 1, 'P 01', ?, ?, 1)"),
                         {folio, dia.startOfDay(), QString::fromLatin1(importe), QString::fromLatin1(importe)});
             },
             "SELECT CEC_PolizaGenerada FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ? AND CEC_Fecha >= ?",
             "SELECT CASE WHEN CEC_PolizaGenerada = 1 THEN 1 ELSE 0 END FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ? "
             "AND CEC_Fecha >= ? AND ? > 0",
             guardaVersion("INV_CuerpoEntradaCompra", "EMP_Clave = 1 AND CEC_ForClave = 3 AND CEC_Folio = ?"),
             "SELECT VersionFila FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ? AND CEC_Fecha >= ?"},
            {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); },
             [this](int folio, const QDate& dia, const char* importe) {
                 Orden(folio, QStringLiteral("01 02 03"), importe, "0", importe);
                 Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (?, ?)"),
                         {folio, dia.startOfDay()});
             },
             "SELECT COUNT(*) FROM CON_PolizaReclamoDoc WHERE PRD_Clase = 'OCDIRECTAS' AND PRD_Documento = "
             "CAST(? AS VARCHAR(20)) AND CAST(? AS TIMESTAMP) IS NOT NULL",
             "SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND PAG_Fecha >= ? AND PAG_Poliza = ? AND "
             "PAG_Estatus = 'T'",
             nullptr, nullptr},
            {"RECIBOS", [] { return ClasePolizaRO(0); },
             [this](int folio, const QDate& dia, const char* importe) {
                 Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                        "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                        "SPA_ImporteIVA) VALUES (?, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 0)"),
                         {folio, dia.startOfDay()});
                 Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                        "SPD_Partida, SPD_ImporteActual) VALUES (?, 1, '5101 01 001', '01 02 03', '211', ?)"),
                         {folio, QString::fromLatin1(importe)});
             },
             "SELECT COALESCE(SPA_Poliza, 0) FROM COM_VDReciboSolicPago WHERE SPA_Folio = ? AND SPA_FechaComprometido >= ?",
             "SELECT COUNT(*) FROM COM_VDReciboSolicPago WHERE SPA_Folio = ? AND SPA_FechaEjercido >= ? AND SPA_Poliza = ? "
             "AND SPA_Estatus = 'A'",
             // Also a window that loaded the claimed receipt and exercises it by hand.
             [this, guardaVersion](int folio, const QDate& dia, int64_t version) {
                 const bool viejo = guardaVersion("COM_VDReciboSolicPago", "SPA_Folio = ?")(folio, dia, version);
                 recibos::Recibo r;
                 r.folio = folio;
                 r.version = Valor(QStringLiteral("SELECT VersionFila FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"),
                                   {folio})
                                 .toLongLong();
                 r.fecha = dia;
                 r.poliza = 9;
                 r.tipoPoliza = QStringLiteral("E");
                 r.fechaEjercido = dia;
                 recibos::OpcionesGuardado o;
                 o.nuevo = false;
                 const bool aMano = recibos::GuardaRecibo(pruebas::ContextoAbierto(), *con, r, o).ok;
                 EXPECT_FALSE(con->Errors().isEmpty());
                 if (!con->Errors().isEmpty()) {
                     EXPECT_EQ(con->Errors().first().descripcion, recibos::textos::ReciboEnContabilizacion(folio, dia));
                 }
                 return viejo || aMano;
             },
             "SELECT VersionFila FROM COM_VDReciboSolicPago WHERE SPA_Folio = ? AND SPA_FechaComprometido >= ?"},
            {"PAGOSCAJA", [] { return ClasePolizaPagosCaja(); },
             [this](int folio, const QDate& dia, const char* importe) {
                 if (Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraPago WHERE CJP_Fecha = ?"), {dia.startOfDay()})
                         .toInt() == 0)
                     Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {dia.startOfDay()});
                 Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_Anio, CPD_FolioDoc, "
                                        "CPD_CtaProveedor, CPD_Total, CPD_Estatus) VALUES (?, 2, 2026, ?, '2101 01 007', ?, '')"),
                         {dia.startOfDay(), folio, QString::fromLatin1(importe)});
             },
             "SELECT CJP_PolizaPagos FROM CXP_CajaPagadoraPago WHERE ? > 0 AND CJP_Fecha = ?",
             "SELECT COUNT(*) FROM CXP_CajaPagadoraPago WHERE ? > 0 AND CJP_Fecha = ? AND CJP_PolizaPagos = ?",
             [this](int, const QDate& dia, int64_t version) {
                 const caja::ResultadoDiaPago r = caja::GuardaDiaPago(con, kUsuarioReclamo, dia, {}, version, QStringLiteral("0.00"));
                 EXPECT_EQ(r.estado, caja::ResultadoDiaPago::Estado::Rechazado);
                 EXPECT_TRUE(r.mensaje.contains(dia.toString(QStringLiteral("dd/MM/yyyy")))) << r.mensaje.toStdString();
                 return r.estado == caja::ResultadoDiaPago::Estado::Guardado;
             },
             "SELECT VersionFila FROM CXP_CajaPagadoraPago WHERE ? > 0 AND CJP_Fecha = ?"},
            {"SALIDAS", [] { return ClasePolizaSalidas(0, false); },
             [this](int folio, const QDate& dia, const char* importe) {
                 Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                        "CRQ_Estatus, ALM_Clave) VALUES (1, ?, 5, ?, 'A', 1)"),
                         {dia.startOfDay(), folio});
                 Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                        "PRD_Codigo, DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) VALUES "
                                        "(1, ?, 5, ?, 'P 01', 1, ?, '5101 01', '01', 1)"),
                         {dia.startOfDay(), folio, QString::fromLatin1(importe)});
             },
             nullptr, nullptr, nullptr, nullptr},
        };
    }
    // Debits booked on the day, and its entries.
    double CargosDelDia(const QDate& dia)
    {
        return ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE PDH = 'D' AND PFEC >= ? "
                                            "AND PFEC < ?"),
                             {dia.startOfDay(), dia.addDays(1).startOfDay()})
            .toDouble();
    }
    QStringList PolizasDelDia(const QDate& dia)
    {
        return ColumnaContable(QStringLiteral("SELECT DISTINCT PNPOL FROM [Polizas Diario] WHERE PFEC >= ? AND PFEC < ? "
                                              "ORDER BY 1"),
                               {dia.startOfDay(), dia.addDays(1).startOfDay()});
    }
    // The first column of a statement on the accounting database, each row's value as text.
    QStringList ColumnaContable(const QString& sql, const QVariantList& valores)
    {
        QStringList r;
        const RecordsetRef rs = contable->Ejecuta(sql, valores);
        EXPECT_TRUE(rs) << sql.toStdString();
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << QString::number(NuloALargo(rs->Campo(0)));
        return r;
    }
};

// Kinds × the point the workstation is killed at: until the next run, the documents stay closed
// (a window that loaded one before cannot save it, the mark a cancellation reads is set); the
// next run books exactly what was claimed, in one entry, and every document carries its number.
TEST_P(PolizasReclamadas, UnaEstacionMuertaDejaSuReclamoYLaSiguienteCorridaLoAsientaUnaVez)
{
    int caso = 0;
    for (const ClaseReclamo& k : Clases()) {
        for (const Corte corte : {Corte::AntesDeConfirmarContable, Corte::EntreConfirmaciones}) {
            SCOPED_TRACE(std::string(k.nombre) + (corte == Corte::AntesDeConfirmarContable ? " antes" : " entre"));
            const QDate dia = kDiaEntradas.addDays(20 + caso);
            const int folio = 700 + 2 * caso;
            ++caso;
            k.documento(folio, dia, "100");
            k.documento(folio + 1, dia, "50.005");
            const int64_t version =
                k.version ? Valor(QString::fromLatin1(k.version), {folio, dia.startOfDay()}).toLongLong() : 0;

            ASSERT_TRUE(EstacionMuerta(k, dia, corte));
            EXPECT_EQ(PolizasDelDia(dia).size(), corte == Corte::EntreConfirmaciones ? 1 : 0);

            // Closed: the stale window is refused, the mark the cancellation reads is set.
            for (const int f : {folio, folio + 1}) {
                if (k.guardaViejo) {
                    const int64_t v = Valor(QString::fromLatin1(k.version), {f, dia.startOfDay()}).toLongLong();
                    EXPECT_GT(v, f == folio ? version : 0) << f;
                    EXPECT_FALSE(k.guardaViejo(f, dia, f == folio ? version : v - 1)) << f;
                }
                if (k.marca) {
                    EXPECT_NE(Valor(QString::fromLatin1(k.marca), {f, dia.startOfDay()}).toInt(), 0) << f;
                }
            }

            // The next run books what was claimed, once.
            const ResultadoCorridaPolizas r = CorreDias(k, dia);
            EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
            EXPECT_EQ(r.polizas + r.completadas, 1);
            const QStringList polizas = PolizasDelDia(dia);
            ASSERT_EQ(polizas.size(), 1);
            const int numero = polizas.first().toInt();
            EXPECT_DOUBLE_EQ(CargosDelDia(dia), 150.01);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Dia = ? AND PRC_Estatus = 'A' "
                                           "AND PRC_Numero = ?"),
                            {dia.startOfDay(), numero})
                          .toInt(),
                      1);
            EsperaAsentados(k, {folio, folio + 1}, dia, numero);
            // And the one after books nothing more (the issues entry, which marks nothing, asks
            // first: the answerer declines).
            const ResultadoCorridaPolizas otraVez = CorreDias(k, dia);
            EXPECT_EQ(otraVez.polizas + otraVez.completadas, 0);
            if (qstrcmp(k.nombre, "PAGOSCAJA") == 0) {
                const caja::ResultadoDiaPago g = caja::GuardaDiaPago(con, kUsuarioReclamo, dia, {}, version, QStringLiteral("0.00"));
                EXPECT_EQ(g.mensaje, caja::textos_dia_pago::DiaContabilizado(dia, numero));
            }
        }
    }
    EXPECT_EQ(ReclamosSinAsentar(), 0);
}

// Two workstations (processes) running a kind that marks nothing over the same days at once:
// each day gets one entry.
TEST_P(PolizasReclamadas, DosEstacionesConUnaClaseQueNoMarcaEscribenUnaPolizaPorDia)
{
    Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                           "(1, '8101', '8102'), (2, '8201', '8202'), (3, '8301', '8302'), (4, '8401', '8402')"));
    for (int d = 0; d < 3; ++d) {
        const QDateTime dia = kDiaEntradas.addDays(d).startOfDay();
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                               "QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, QPC_Comprometido, QPC_Liquidado) "
                               "VALUES ('5101 01 001', '01 02 03', '001', ?, ?, ?, '7', 123.45, 123.45)"),
                {d + 1, dia, dia});
    }
    for (const ClaseCuentasOrden clase : {ClaseCuentasOrden::Compromiso, ClaseCuentasOrden::CuentasOrden,
                                          ClaseCuentasOrden::Ejercido, ClaseCuentasOrden::Pagado}) {
        SCOPED_TRACE(int(clase));
        // The first holds its first claim while writing the entry; the second starts then.
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const auto corre = [&](bool primera) {
            return [&, primera](const std::function<void()>&) {
                if (primera) {
                    gPuntoCorridaPoliza = [&](PuntoCorridaPoliza p) {
                        if (p != PuntoCorridaPoliza::EscribiendoContable) return;
                        gPuntoCorridaPoliza = nullptr;
                        const char c = 'x';
                        if (write(tubo[1], &c, 1) != 1) _exit(92);
                        usleep(300000);
                    };
                }
                const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*ClasePolizaCuentasOrden(clase), Datos(1, 3));
                switch (r.fin) {
                    case ResultadoCorridaPolizas::Fin::Terminada: return 0;
                    case ResultadoCorridaPolizas::Fin::Rechazada: return 2;
                    case ResultadoCorridaPolizas::Fin::Fallida: break;
                }
                return 1;
            };
        };
        EstacionHija una(base->Datos(), Preparacion(), corre(true));
        ASSERT_TRUE(una.Inicio());
        pollfd p{tubo[0], POLLIN, 0};
        char c = 0;
        ASSERT_TRUE(poll(&p, 1, 60000) == 1 && read(tubo[0], &c, 1) == 1);
        EstacionHija otra(base->Datos(), Preparacion(), corre(false));
        ASSERT_TRUE(otra.Inicio());
        EXPECT_EQ(una.Termina(), 0);
        // The second meets the first's claim and waits for it; on a slow machine it may start
        // only once the first day is written, and is then asked whether to write the days
        // already posted again (its answerer declines). Either way it fails no day.
        const int segunda = otra.Termina();
        EXPECT_TRUE(segunda == 0 || segunda == 2) << segunda;
        close(tubo[0]);
        close(tubo[1]);
        const QString origen = ClasePolizaCuentasOrden(clase)->origen;
        EXPECT_EQ(ColumnaContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM ORIGENPOL WHERE OCLASE = ? GROUP BY "
                                                 "PFEC ORDER BY PFEC"),
                                  {origen}),
                  (QStringList{"1", "1", "1"}));
    }
}

// A cash-office day save that meets the payments run: while the run holds the day (its claim's
// transaction) the save waits for it, on SQLite as on the server, and is then told the day is
// being booked or booked; while the entry is written in accounting (the company database free)
// it is told at once. Never a database error.
TEST_P(PolizasReclamadas, UnGuardadoDelDiaDeCajaEsperaALaCorridaOSeRechazaAlMomento)
{
    struct Caso {
        PuntoCorridaPoliza punto;
        bool espera;
    };
    int caso = 0;
    for (const Caso& c : {Caso{PuntoCorridaPoliza::EntreLineasYMarcas, true}, Caso{PuntoCorridaPoliza::EscribiendoContable, false}}) {
        SCOPED_TRACE(int(c.punto));
        const QDate dia = kDiaEntradas.addDays(caso++);
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {dia.startOfDay()});
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_Anio, CPD_FolioDoc, "
                               "CPD_CtaProveedor, CPD_Total, CPD_Estatus) VALUES (?, 2, 2026, 70, '2101 01 007', 10, '')"),
                {dia.startOfDay()});
        const int64_t version =
            Valor(QStringLiteral("SELECT VersionFila FROM CXP_CajaPagadoraPago WHERE CJP_Fecha = ?"), {dia.startOfDay()})
                .toLongLong();
        caja::ResultadoDiaPago guardado;
        qint64 espera = -1;
        std::thread otra;
        gPuntoCorridaPoliza = [&](PuntoCorridaPoliza p) {
            if (p != c.punto || otra.joinable()) return;
            // Another workstation saves the day it loaded before the run. The run holds the day
            // for 400 ms counted from the moment the save starts, not from the thread's start:
            // opening a connection on a loaded server may take a good part of that.
            std::promise<void> empieza;
            std::future<void> empezo = empieza.get_future();
            otra = std::thread([&, datos = base->Datos(), empieza = std::move(empieza)]() mutable {
                auto o = std::make_shared<sql::Conexion>(datos);
                if (!o->Abre()) {
                    empieza.set_value();
                    return;
                }
                QElapsedTimer t;
                t.start();
                empieza.set_value();
                guardado = caja::GuardaDiaPago(o, kUsuarioReclamo, dia, {}, version, QStringLiteral("10.00"));
                espera = t.elapsed();
                o->Cierra();
            });
            if (c.espera) {
                empezo.wait_for(std::chrono::seconds(30));
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            } else {
                otra.join();
            }
        };
        dialogos.Limpia();
        const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*ClasePolizaPagosCaja(), DatosDelDia(dia));
        gPuntoCorridaPoliza = nullptr;
        if (otra.joinable()) otra.join();
        EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
        ASSERT_EQ(r.numeros.size(), 1);
        EXPECT_EQ(guardado.estado, caja::ResultadoDiaPago::Estado::Rechazado);
        EXPECT_TRUE(guardado.mensaje == caja::textos_dia_pago::DiaEnContabilizacion(dia) ||
                    guardado.mensaje == caja::textos_dia_pago::DiaContabilizado(dia, r.numeros.first()))
            << guardado.mensaje.toStdString();
        if (c.espera) {
            EXPECT_GE(espera, 300);
        } else {
            EXPECT_EQ(guardado.mensaje, caja::textos_dia_pago::DiaEnContabilizacion(dia));
        }
        EXPECT_LT(espera, 5000);
    }
}

// An entry the writer would refuse (its sides differ) is never claimed: the day fails with
// nothing in either database, and runs again once its lines are right.
TEST_P(PolizasReclamadas, UnaPolizaQueNoCuadraNoSeReclama)
{
    sql::RegistraProcedimiento(QStringLiteral("PRU_PolizaDescuadrada"), [](sql::LlamadaProcedimiento& p) {
        p.Devuelve(p.Ejecuta(QStringLiteral("SELECT 10 AS TOTAL, '8101' AS Cuenta, '' AS CentroCosto, '' AS Concepto, "
                                            "'C' AS tipo UNION ALL SELECT 9, '8102', '', '', 'A'")));
        return true;
    });
    CuentasOrdenDePrueba clase(ClaseCuentasOrden::Compromiso);
    clase.procedimiento = QStringLiteral("PRU_PolizaDescuadrada");
    clase.revisa = false;
    dialogos.Limpia();
    const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(clase, Datos(1, 1));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo")).toInt(), 0);
    EXPECT_EQ(RenglonesPoliza(), 0);
    EXPECT_FALSE(gConexion->EnTransaccion());
}

// A company whose entries booked documents that were cancelled afterwards: the run of their days
// names each such entry and its documents.
TEST_P(PolizasReclamadas, LaCorridaNombraLasPolizasDeDocumentosQueYaNoExisten)
{
    struct Caso {
        const char* nombre;
        const char* cancela;  // (folio)
    };
    const std::vector<Caso> casos = {
        {"ENTRADAS", "UPDATE INV_CuerpoEntradaCompra SET CEC_Estatus = 'B' WHERE CEC_Folio = ?"},
        {"OCDIRECTAS", "UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C' WHERE SMSC_FolioORC = ?"},
        {"RECIBOS", "UPDATE COM_VDReciboSolicPago SET SPA_Estatus = 'B' WHERE SPA_Folio = ?"},
        {"PAGOSCAJA", "UPDATE CXP_CajaPagadoraPagoDet SET CPD_Estatus = 'C' WHERE CPD_FolioDoc = ?"},
    };
    int caso = 0;
    for (const ClaseReclamo& k : Clases()) {
        const auto c = std::find_if(casos.cbegin(), casos.cend(), [&](const Caso& x) { return qstrcmp(x.nombre, k.nombre) == 0; });
        if (c == casos.cend()) continue;
        SCOPED_TRACE(k.nombre);
        const QDate dia = kDiaEntradas.addDays(40 + caso);
        const int folio = 800 + 2 * caso;
        ++caso;
        k.documento(folio, dia, "100");
        k.documento(folio + 1, dia, "50");
        ASSERT_EQ(CorrePolizasDiariasDeSesion(*k.clase(), DatosDelDia(dia)).polizas, 1) << dialogos.Textos().join('|').toStdString();
        const QStringList polizas = PolizasDelDia(dia);
        ASSERT_EQ(polizas.size(), 1);
        Ejecuta(QString::fromLatin1(c->cancela), {folio + 1});
        dialogos.Limpia();
        CorrePolizasDiariasDeSesion(*k.clase(), DatosDelDia(dia));
        const QString clave = k.clase()->origen == QLatin1String("PAGOSCAJA") ? QStringLiteral("2-2026-%1-").arg(folio + 1)
                              : k.clase()->origen == QLatin1String("ENTRADAS") ? QStringLiteral("3-%1").arg(folio + 1)
                                                                              : QString::number(folio + 1);
        EXPECT_TRUE(dialogos.Textos().contains(textos_polizas::kDocumentosIdos.arg(
            dia.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("D-") + polizas.first(), clave)))
            << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(PolizasDelDia(dia), polizas);
    }
}

// A workstation killed between the two commits leaves its claim pending, and an accountant then
// moves the entry's debits to another cost centre in Vantrel (same accounts and amounts). The next
// run over the day and the next takes that entry for its claim by the claim's own key (no second
// entry, the correction kept), books the day's new document in an entry of its own and the next
// day too. A kind that closes its day as a whole takes no new document while the claim is
// pending, and the issues entry posts its day once, so they get only the next day's.
TEST_P(PolizasReclamadas, UnaPolizaCorregidaEnContabilidadNoDetieneElDiaNiElRango)
{
    int caso = 0;
    for (const ClaseReclamo& k : Clases()) {
        SCOPED_TRACE(k.nombre);
        const QDate dia = kDiaEntradas.addDays(40 + 2 * caso);
        const int folio = 800 + 4 * caso;
        ++caso;
        const int numero = PolizaDeEstacionMuerta(k, folio, dia);
        ASSERT_NE(numero, 0);
        EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PCONTAD = '01 02' WHERE PNPOL = ? AND PDH = 'D'"), {numero});

        const bool nuevo = k.marca && qstrcmp(k.nombre, "PAGOSCAJA") != 0;
        if (nuevo) k.documento(folio + 2, dia, "40");
        k.documento(folio + 3, dia.addDays(1), "25");
        const ResultadoCorridaPolizas r = CorreDias(k, dia, dia.addDays(1));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(r.polizas, nuevo ? 2 : 1);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia), nuevo ? 190.01 : 150.01);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia.addDays(1)), 25);
        EXPECT_EQ(PolizasDelDia(dia).size(), nuevo ? 2 : 1);
        EXPECT_GT(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PNPOL = ? AND PDH = 'D' AND "
                                               "PCONTAD = '01 02'"),
                                {numero})
                      .toInt(),
                  0);
        EsperaAsentados(k, {folio, folio + 1}, dia, numero);
    }
    EXPECT_EQ(ReclamosSinAsentar(), 0);
}

// The same, but the entry recorded no claim key (written before claims recorded theirs) and its
// amounts were changed in Vantrel: the claim cannot be told from another entry's, so it is held
// back, naming that entry and what frees it, while the day's new document and the next day are
// booked.
TEST_P(PolizasReclamadas, UnReclamoRetenidoNoDetieneLosDemasDocumentosNiElRango)
{
    const ClaseReclamo k = Clases()[2];
    ASSERT_STREQ(k.nombre, "RECIBOS");
    const QDate dia = kDiaEntradas.addDays(50);
    k.documento(850, dia, "100");
    ASSERT_TRUE(EstacionMuerta(k, dia));
    const QStringList muerta = PolizasDelDia(dia);
    ASSERT_EQ(muerta.size(), 1);
    EjecutaContable(QStringLiteral("DELETE FROM ORIGENPOL WHERE OORIGEN LIKE 'reclamo %'"), {});
    EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PIMP = 90 WHERE PNPOL = ? AND PDH IN ('D', 'H')"),
                    {muerta.first().toInt()});
    k.documento(851, dia, "40");
    k.documento(852, dia.addDays(1), "25");

    const ResultadoCorridaPolizas r = CorreDias(k, dia, dia.addDays(1));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(r.polizas, 2);
    EXPECT_EQ(r.completadas, 0);
    const QString d = dia.toString(QStringLiteral("dd/MM/yyyy"));
    const QString entrada = QStringLiteral("D-%1 %2").arg(muerta.first(), d);
    EXPECT_EQ(dialogos.Cuenta(textos_poliza_diario::OtrosRenglones(QStringLiteral("RECIBOS ") + dia.toString(Qt::ISODate),
                                                                   entrada) +
                              QLatin1Char('\n') + textos_polizas::kReclamoRetenido.arg(d, entrada)),
              1)
        << dialogos.Textos().join('|').toStdString();
    EXPECT_TRUE(dialogos.Textos().last().endsWith(textos_polizas::kDiasRechazados.arg(d)));
    EXPECT_DOUBLE_EQ(CargosDelDia(dia), 130);
    EXPECT_DOUBLE_EQ(CargosDelDia(dia.addDays(1)), 25);
    EXPECT_EQ(Valor(QString::fromLatin1(k.marca), {850, dia.startOfDay()}).toInt(), kReciboPolizaPendiente);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Estatus = 'P'")).toInt(), 1);
}

// The company database put back, with the program's own backup and restore, to a copy taken
// after a document of day 1 was saved and before one of day 2 was: both were booked meanwhile.
// Accounting then holds day 2's entry for a document the copy does not have, and that entry is
// named. The next document of day 2 takes the old folio again with another amount: a run over
// days 1 to 3 marks day 1's document by its entry (same document, same amount: not booked
// twice), refuses day 2 naming the entry, the document and both amounts, and books day 3. Once
// the accountant brings that entry to the document's amount in Vantrel, the run marks it.
TEST_P(PolizasReclamadas, TrasRestaurarUnFolioQueVuelveNoSeDaPorAsentadoConOtroImporte)
{
    std::vector<ClaseReclamo> clases;
    for (const ClaseReclamo& k : Clases())
        if (k.marca) clases.push_back(k);
    const auto dia = [](size_t i, int d) { return kDiaEntradas.addDays(60 + 4 * int(i) + d); };
    const auto folio = [](size_t i) { return 900 + 10 * int(i); };
    for (size_t i = 0; i < clases.size(); ++i) clases[i].documento(folio(i), dia(i, 1), "50");
    const QString respaldo = Respalda();
    ASSERT_FALSE(respaldo.isEmpty());
    std::vector<int> primeras;
    std::vector<int> segundas;
    for (size_t i = 0; i < clases.size(); ++i) {
        SCOPED_TRACE(clases[i].nombre);
        clases[i].documento(folio(i) + 1, dia(i, 2), "100");
        const ResultadoCorridaPolizas r = CorreDias(clases[i], dia(i, 1), dia(i, 2));
        ASSERT_EQ(r.polizas, 2) << dialogos.Textos().join('|').toStdString();
        primeras.push_back(r.numeros.first());
        segundas.push_back(r.numeros.last());
    }

    ASSERT_TRUE(Restaura(respaldo));

    // What accounting holds for documents the copy does not have: each kind's day-2 entry.
    const auto clave = [&](int numero) {
        return ValorContable(QStringLiteral("SELECT OORIGEN FROM ORIGENPOL WHERE PNPOL = ? AND OORIGEN NOT LIKE 'reclamo %'"),
                             {numero})
            .toString()
            .mid(11);
    };
    ConexionesPoliza cx;
    cx.empresa = con;
    cx.contable = contable;
    const std::optional<std::vector<PolizaSinDocumento>> sinDocumento = PolizasSinDocumento(cx);
    ASSERT_TRUE(sinDocumento);
    ASSERT_EQ(sinDocumento->size(), clases.size());
    for (size_t i = 0; i < clases.size(); ++i) {
        const auto p = std::find_if(sinDocumento->cbegin(), sinDocumento->cend(),
                                    [&](const PolizaSinDocumento& s) { return s.poliza.numero == segundas[i]; });
        ASSERT_NE(p, sinDocumento->cend()) << clases[i].nombre;
        EXPECT_EQ(p->poliza.fecha, dia(i, 2));
        EXPECT_EQ(p->importe, Moneda::DeDoble(100));
        EXPECT_EQ(p->documentos, QStringList{clave(segundas[i])});
    }

    for (size_t i = 0; i < clases.size(); ++i) {
        const ClaseReclamo& k = clases[i];
        SCOPED_TRACE(k.nombre);
        k.documento(folio(i) + 1, dia(i, 2), "70");
        k.documento(folio(i) + 2, dia(i, 3), "25");
        ResultadoCorridaPolizas r = CorreDias(k, dia(i, 1), dia(i, 3));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(r.polizas, 1);
        const QString dos = dia(i, 2).toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(dialogos.Cuenta(textos_polizas::ImportesDistintos(QStringLiteral("D-%1").arg(segundas[i]), dos,
                                                                    {clave(segundas[i])}, QStringLiteral("100.00"),
                                                                    QStringLiteral("70.00"))),
                  1)
            << dialogos.Textos().join('|').toStdString();
        EXPECT_TRUE(dialogos.Textos().last().endsWith(textos_polizas::kDiasRechazados.arg(dos)))
            << dialogos.Textos().last().toStdString();
        EXPECT_DOUBLE_EQ(CargosDelDia(dia(i, 1)), 50);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia(i, 2)), 100);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia(i, 3)), 25);
        EXPECT_EQ(Valor(QString::fromLatin1(k.marca), {folio(i) + 1, dia(i, 2).startOfDay()}).toInt(), 0);
        EsperaAsentados(k, {folio(i)}, dia(i, 1), primeras[i]);

        // The entry brought to the document's amount in Vantrel frees the day.
        EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PIMP = PIMP * 0.7 WHERE PNPOL = ? AND PDH IN ('D', 'H')"),
                        {segundas[i]});
        r = CorreDias(k, dia(i, 2));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(r.polizas, 0);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia(i, 2)), 70);
        EsperaAsentados(k, {folio(i) + 1}, dia(i, 2), segundas[i]);
    }
}

// A workstation killed between the two commits leaves its claim pending, and the accountant then
// deletes the entry in Vantrel: accounting holds nothing of the claim, so the next run books it
// anew (its documents carry the entry now in accounting) and says so, rather than taking the
// deleted entry for it by the claim's key.
TEST_P(PolizasReclamadas, UnReclamoCuyaPolizaSeBorroEnContabilidadSeAsientaDeNuevo)
{
    int caso = 0;
    for (const ClaseReclamo& k : Clases()) {
        SCOPED_TRACE(k.nombre);
        const QDate dia = kDiaEntradas.addDays(90 + caso);
        const int folio = 1000 + 2 * caso;
        ++caso;
        const int muerta = PolizaDeEstacionMuerta(k, folio, dia);
        ASSERT_NE(muerta, 0);
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = ? AND PFEC >= ? AND PFEC < ?"),
                        {muerta, dia.startOfDay(), dia.addDays(1).startOfDay()});

        const ResultadoCorridaPolizas r = CorreDias(k, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, 1);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia), 150.01);
        const QStringList nueva = PolizasDelDia(dia);
        ASSERT_EQ(nueva.size(), 1);
        EXPECT_EQ(dialogos.Cuenta(textos_polizas::kAsentadaDeNuevo.arg(QStringLiteral("D-%1").arg(muerta),
                                                                       dia.toString(QStringLiteral("dd/MM/yyyy")),
                                                                       QStringLiteral("D-") + nueva.first())),
                  1)
            << dialogos.Textos().join('|').toStdString();
        // Only the new entry's keys are left for the day.
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE PFEC >= ? AND PFEC < ?"),
                                {dia.startOfDay(), dia.addDays(1).startOfDay()})
                      .toInt(),
                  k.marca ? 3 : 1);
        EsperaAsentados(k, {folio, folio + 1}, dia, nueva.first().toInt());
    }
    EXPECT_EQ(ReclamosSinAsentar(), 0);
}

// An entry deleted in Vantrel whose number another kind's entry takes then: the kind's next run
// does not take that entry for its own (by a claim left pending by a workstation killed between
// the commits, or by a document key after the company database was put back and the folio was
// captured again), whatever amount the other entry holds. It books its documents anew, and says
// so; the other entry stays as it was.
TEST_P(PolizasReclamadas, ElNumeroDeUnaPolizaBorradaQueTomaOtraNoLaHaceSuya)
{
    Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                           "(1, '8101', '8102')"));
    const std::vector<ClaseReclamo> clases = Clases();
    const ClaseReclamo compromiso{
        "COMPROMISO", [] { return ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso); },
        [this](int folio, const QDate& dia, const char* importe) {
            Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                   "QPC_Consecutivo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, "
                                   "QPC_Comprometido, QPC_Liquidado) VALUES ('5101 01 001', '01 02 03', '001', ?, ?, ?, "
                                   "'', ?, 0)"),
                    {folio, dia.startOfDay(), dia.startOfDay(), QString::fromLatin1(importe)});
        },
        nullptr, nullptr, nullptr, nullptr};
    const auto clase = [&](const char* nombre) {
        return *std::find_if(clases.cbegin(), clases.cend(), [&](const ClaseReclamo& k) { return qstrcmp(k.nombre, nombre) == 0; });
    };
    const ClaseReclamo entradas = clase("ENTRADAS");
    struct Caso {
        ClaseReclamo clase;
        bool restaura;       // false: the workstation killed between the commits
        const char* otra;    // the other entry's amount (the stock receipts of the day)
    };
    const std::vector<Caso> casos = {
        {clase("RECIBOS"), false, "60"},
        {compromiso, false, "60"},
        {clase("RECIBOS"), true, "60"},
        {clase("RECIBOS"), true, "100"},
        {clase("OCDIRECTAS"), true, "100"},
    };
    int i = 0;
    for (const Caso& c : casos) {
        const ClaseReclamo& k = c.clase;
        SCOPED_TRACE(std::string(k.nombre) + (c.restaura ? " restaurada " : " muerta ") + c.otra);
        const QDate dia = kDiaEntradas.addDays(130 + i);
        const int folio = 1300 + 10 * i;
        ++i;
        const auto cargos = [&](const QString& condicion, const QVariantList& valores) {
            return ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE PDH = 'D' AND "
                                                "PFEC >= ? AND PFEC < ? AND ") +
                                     condicion,
                                 QVariantList{dia.startOfDay(), dia.addDays(1).startOfDay()} + valores)
                .toDouble();
        };
        int borrada = 0;
        if (c.restaura) {
            const QString respaldo = Respalda();
            ASSERT_FALSE(respaldo.isEmpty());
            k.documento(folio, dia, "100");
            const ResultadoCorridaPolizas r = CorreDias(k, dia);
            ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
            borrada = r.numeros.first();
            ASSERT_TRUE(Restaura(respaldo));
            // The restore names the entry; the accountant reverses it as told.
            ConexionesPoliza cx;
            cx.empresa = con;
            cx.contable = contable;
            const std::optional<std::vector<PolizaSinDocumento>> sinDocumento = PolizasSinDocumento(cx);
            ASSERT_TRUE(sinDocumento);
            EXPECT_TRUE(std::any_of(sinDocumento->cbegin(), sinDocumento->cend(), [&](const PolizaSinDocumento& s) {
                return s.poliza.numero == borrada && s.poliza.fecha == dia;
            }));
        } else {
            k.documento(folio, dia, "100");
            ASSERT_TRUE(EstacionMuerta(k, dia));
            const QStringList muerta = PolizasDelDia(dia);
            ASSERT_EQ(muerta.size(), 1);
            borrada = muerta.first().toInt();
        }
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = ? AND PFEC >= ? AND PFEC < ?"),
                        {borrada, dia.startOfDay(), dia.addDays(1).startOfDay()});
        // The day's stock receipts take the number.
        entradas.documento(folio + 5, dia, c.otra);
        const ResultadoCorridaPolizas otra = CorreDias(entradas, dia);
        ASSERT_EQ(otra.numeros, QList<int32_t>{borrada}) << dialogos.Textos().join('|').toStdString();
        if (c.restaura) k.documento(folio, dia, "100");

        const ResultadoCorridaPolizas r = CorreDias(k, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.completadas, 0);
        ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
        const int nueva = r.numeros.first();
        EXPECT_NE(nueva, borrada);
        EXPECT_EQ(dialogos.Cuenta(textos_polizas::kAsentadaDeNuevo.arg(QStringLiteral("D-%1").arg(borrada),
                                                                       dia.toString(QStringLiteral("dd/MM/yyyy")),
                                                                       QStringLiteral("D-%1").arg(nueva))),
                  1)
            << dialogos.Textos().join('|').toStdString();
        // Accounting holds the documents, each in its own entry, to the cent.
        EXPECT_DOUBLE_EQ(cargos(QStringLiteral("PNPOL = ?"), {nueva}), 100);
        EXPECT_DOUBLE_EQ(cargos(QStringLiteral("PNPOL = ?"), {borrada}), QString::fromLatin1(c.otra).toDouble());
        if (!k.marca) {
            EXPECT_DOUBLE_EQ(cargos(QStringLiteral("PCUENTA = '8101'"), {}), 100);
        }
        EsperaAsentados(k, {folio}, dia, nueva);
        EsperaAsentados(entradas, {folio + 5}, dia, borrada);
        // And the next run books nothing more.
        const ResultadoCorridaPolizas otraVez = CorreDias(k, dia);
        EXPECT_EQ(otraVez.polizas + otraVez.completadas, 0) << dialogos.Textos().join('|').toStdString();
        EXPECT_DOUBLE_EQ(cargos(QStringLiteral("1 = 1"), {}), 100 + QString::fromLatin1(c.otra).toDouble());
    }
    EXPECT_EQ(ReclamosSinAsentar(), 0);
}

// A workstation killed between the two commits leaves its claim pending, and the accountant then
// renumbers the entry in Vantrel: the next run finds it by its rows under its new number, marks
// the documents with that number and writes no second entry; the day's keys name that number.
TEST_P(PolizasReclamadas, UnaPolizaRenumeradaEnContabilidadSeEncuentraPorSusRenglones)
{
    int caso = 0;
    for (const ClaseReclamo& k : Clases()) {
        SCOPED_TRACE(k.nombre);
        const QDate dia = kDiaEntradas.addDays(150 + caso);
        const int folio = 1500 + 2 * caso;
        const int renumerada = 60 + caso;
        ++caso;
        const int muerta = PolizaDeEstacionMuerta(k, folio, dia);
        ASSERT_NE(muerta, 0);
        EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PNPOL = ? WHERE PNPOL = ? AND PFEC >= ? AND PFEC < ?"),
                        {renumerada, muerta, dia.startOfDay(), dia.addDays(1).startOfDay()});

        const ResultadoCorridaPolizas r = CorreDias(k, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, 0);
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(dialogos.Cuenta(textos_polizas::kCompletada.arg(renumerada).arg(dia.toString(QStringLiteral("dd/MM/yyyy")))),
                  1)
            << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(PolizasDelDia(dia), QStringList{QString::number(renumerada)});
        EXPECT_DOUBLE_EQ(CargosDelDia(dia), 150.01);
        EsperaAsentados(k, {folio, folio + 1}, dia, renumerada);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Dia = ? AND PRC_Estatus = 'A' "
                                       "AND PRC_Numero = ?"),
                        {dia.startOfDay(), renumerada})
                      .toInt(),
                  1);
        EXPECT_EQ(ColumnaContable(QStringLiteral("SELECT DISTINCT PNPOL FROM ORIGENPOL WHERE PFEC >= ? AND PFEC < ?"),
                                  {dia.startOfDay(), dia.addDays(1).startOfDay()}),
                  QStringList{QString::number(renumerada)});
        const ResultadoCorridaPolizas otraVez = CorreDias(k, dia);
        EXPECT_EQ(otraVez.polizas + otraVez.completadas, 0) << dialogos.Textos().join('|').toStdString();
        EXPECT_DOUBLE_EQ(CargosDelDia(dia), 150.01);
    }
    EXPECT_EQ(ReclamosSinAsentar(), 0);
}

// The company database put back to a copy taken before a document was booked, and the folio
// captured again with the same amount on another account: the entry that booked the first one
// holds the same total but not on the document's account, so the day is refused naming the
// entry, what it holds and what the document gives, per account; accounting is left as it was
// and the document open. Once the accountant moves the entry to the document's account in
// Vantrel, the run marks the document by it.
TEST_P(PolizasReclamadas, UnFolioQueVuelveConElMismoImporteEnOtraCuentaNoSeDaPorAsentado)
{
    struct Caso {
        const char* nombre;
        const char* otraCuenta;  // (folio): the document's account moved
        const char* vieja;
        const char* nueva;
    };
    const std::vector<Caso> casos = {
        {"RECIBOS", "UPDATE COM_VDReciboSolicPagoD SET SPD_Cuenta = '5101 01 002' WHERE SPA_Folio = ?", "5101 01 001",
         "5101 01 002"},
        {"PAGOSCAJA", "UPDATE CXP_CajaPagadoraPagoDet SET CPD_CtaProveedor = '2101 01 008' WHERE CPD_FolioDoc = ?",
         "2101 01 007", "2101 01 008"},
    };
    const std::vector<ClaseReclamo> clases = Clases();
    const QString respaldo = Respalda();
    ASSERT_FALSE(respaldo.isEmpty());
    std::vector<int> numeros;
    for (size_t i = 0; i < casos.size(); ++i) {
        const ClaseReclamo& k = *std::find_if(clases.cbegin(), clases.cend(),
                                              [&](const ClaseReclamo& x) { return qstrcmp(x.nombre, casos[i].nombre) == 0; });
        const QDate dia = kDiaEntradas.addDays(170 + int(i));
        k.documento(8700 + int(i), dia, "100");
        const ResultadoCorridaPolizas r = CorreDias(k, dia);
        ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
        numeros.push_back(r.numeros.first());
    }
    ASSERT_TRUE(Restaura(respaldo));

    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nombre);
        const ClaseReclamo& k =
            *std::find_if(clases.cbegin(), clases.cend(), [&](const ClaseReclamo& x) { return qstrcmp(x.nombre, c.nombre) == 0; });
        const QDate dia = kDiaEntradas.addDays(170 + int(i));
        const int folio = 8700 + int(i);
        const QString d = dia.toString(QStringLiteral("dd/MM/yyyy"));
        const auto enCuenta = [&](const char* cuenta) {
            return ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE PCUENTA = ? AND "
                                                "PFEC >= ? AND PFEC < ?"),
                                 {QString::fromLatin1(cuenta), dia.startOfDay(), dia.addDays(1).startOfDay()})
                .toDouble();
        };
        k.documento(folio, dia, "100");
        Ejecuta(QString::fromLatin1(c.otraCuenta), {folio});

        ResultadoCorridaPolizas r = CorreDias(k, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
        EXPECT_EQ(r.polizas + r.completadas, 0);
        const QString poliza = QStringLiteral("D-%1").arg(numeros[i]);
        QStringList rechazos;
        for (const QString& t : dialogos.Textos())
            if (t.startsWith(QStringLiteral("La póliza %1 del día %2 asentó ").arg(poliza, d))) rechazos << t;
        ASSERT_EQ(rechazos.size(), 1) << dialogos.Textos().join('|').toStdString();
        const QString asentado = rechazos.first().section(QStringLiteral(", pero hoy "), 0, 0);
        const QString hoy = rechazos.first().section(QStringLiteral(", pero hoy "), 1);
        EXPECT_TRUE(asentado.contains(QString::fromLatin1(c.vieja) + QLatin1Char(' '))) << asentado.toStdString();
        EXPECT_FALSE(asentado.contains(QString::fromLatin1(c.nueva))) << asentado.toStdString();
        EXPECT_TRUE(hoy.contains(QString::fromLatin1(c.nueva) + QLatin1Char(' '))) << hoy.toStdString();
        EXPECT_TRUE(hoy.contains(QStringLiteral("corrija en Vantrel la póliza ") + poliza)) << hoy.toStdString();
        EXPECT_DOUBLE_EQ(CargosDelDia(dia), 100);
        EXPECT_DOUBLE_EQ(enCuenta(c.vieja), 100);
        EXPECT_DOUBLE_EQ(enCuenta(c.nueva), 0);
        EXPECT_EQ(Valor(QString::fromLatin1(k.marca), {folio, dia.startOfDay()}).toInt(), 0);

        // The entry moved to the document's account in Vantrel frees the day.
        EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PCUENTA = ? WHERE PCUENTA = ? AND PNPOL = ? AND "
                                       "PFEC >= ? AND PFEC < ?"),
                        {QString::fromLatin1(c.nueva), QString::fromLatin1(c.vieja), numeros[i], dia.startOfDay(),
                         dia.addDays(1).startOfDay()});
        r = CorreDias(k, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.completadas, 1);
        EXPECT_EQ(r.polizas, 0);
        EXPECT_DOUBLE_EQ(enCuenta(c.nueva), 100);
        EXPECT_DOUBLE_EQ(CargosDelDia(dia), 100);
        EsperaAsentados(k, {folio}, dia, numeros[i]);
    }
}

// The company database put back, with the program's own backup and restore, to a copy taken
// before a document was booked; in Vantrel the accountant then either deletes that entry or closes
// its period (the entry moves to [Polizas Ejercicio]). The restore names only the closed one (by
// its amount there), and so does a run of the day while the document is missing. A deleted entry
// holds nothing: the document saved again under its folio (70.00) is booked anew. A closed entry still holds the document saved again with its amount:
// it is marked by that entry, not booked a second time.
TEST_P(PolizasReclamadas, TrasRestaurarUnaPolizaBorradaEnContabilidadNoRetieneElDiaYUnaCerradaNoSeRepite)
{
    struct Caso {
        const ClaseReclamo* clase;
        bool borrada;
        QDate dia;
        int folio;
        int numero = 0;
    };
    const std::vector<ClaseReclamo> clases = Clases();
    std::vector<Caso> casos;
    for (const ClaseReclamo& k : clases)
        if (k.marca)
            for (const bool borrada : {true, false})
                casos.push_back({&k, borrada, kDiaEntradas.addDays(100 + 2 * int(casos.size())),
                                 1100 + 10 * int(casos.size())});
    const auto delDia = [](const Caso& c) {
        return QVariantList{c.numero, c.dia.startOfDay(), c.dia.addDays(1).startOfDay()};
    };
    const QString respaldo = Respalda();
    ASSERT_FALSE(respaldo.isEmpty());
    for (Caso& c : casos) {
        c.clase->documento(c.folio, c.dia, "100");
        const ResultadoCorridaPolizas r = CorreDias(*c.clase, c.dia);
        ASSERT_EQ(r.polizas, 1) << c.clase->nombre << dialogos.Textos().join('|').toStdString();
        c.numero = r.numeros.first();
    }

    ASSERT_TRUE(Restaura(respaldo));
    for (const Caso& c : casos) {
        if (!c.borrada)
            EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] SELECT * FROM [Polizas Diario] WHERE PNPOL = ? "
                                           "AND PFEC >= ? AND PFEC < ?"),
                            delDia(c));
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = ? AND PFEC >= ? AND PFEC < ?"), delDia(c));
    }

    ConexionesPoliza cx;
    cx.empresa = con;
    cx.contable = contable;
    const std::optional<std::vector<PolizaSinDocumento>> sinDocumento = PolizasSinDocumento(cx);
    ASSERT_TRUE(sinDocumento);
    std::vector<std::pair<int, QDate>> nombradas;
    for (const PolizaSinDocumento& s : *sinDocumento) {
        nombradas.emplace_back(s.poliza.numero, s.poliza.fecha);
        EXPECT_EQ(s.importe, Moneda::DeDoble(100)) << s.poliza.numero;
    }
    std::vector<std::pair<int, QDate>> cerradas;
    for (const Caso& c : casos)
        if (!c.borrada) cerradas.emplace_back(c.numero, c.dia);
    EXPECT_EQ(nombradas, cerradas);

    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase->nombre) + (c.borrada ? " borrada" : " cerrada"));
        // Before the folio comes back, a run of the day names the entry of the missing document
        // only while accounting holds it.
        CorreDias(*c.clase, c.dia);
        const QString ida = ValorContable(QStringLiteral("SELECT OORIGEN FROM ORIGENPOL WHERE PNPOL = ? AND PFEC >= ? AND "
                                                         "PFEC < ? AND OORIGEN NOT LIKE 'reclamo %'"),
                                          delDia(c))
                                .toString()
                                .mid(11);
        EXPECT_EQ(dialogos.Cuenta(textos_polizas::kDocumentosIdos.arg(c.dia.toString(QStringLiteral("dd/MM/yyyy")),
                                                                      QStringLiteral("D-%1").arg(c.numero), ida)),
                  c.borrada ? 0 : 1)
            << dialogos.Textos().join('|').toStdString();
        c.clase->documento(c.folio, c.dia, c.borrada ? "70" : "100");
        const ResultadoCorridaPolizas r = CorreDias(*c.clase, c.dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(r.polizas, c.borrada ? 1 : 0);
        EXPECT_EQ(r.completadas, c.borrada ? 0 : 1);
        EXPECT_DOUBLE_EQ(CargosDelDia(c.dia), c.borrada ? 70 : 0);
        const int numero = c.borrada ? r.numeros.value(0) : c.numero;
        EsperaAsentados(*c.clase, {c.folio}, c.dia, numero);
        EXPECT_EQ(dialogos.Cuenta(textos_polizas::kAsentadaDeNuevo.arg(QStringLiteral("D-%1").arg(c.numero),
                                                                       c.dia.toString(QStringLiteral("dd/MM/yyyy")),
                                                                       QStringLiteral("D-%1").arg(numero))),
                  c.borrada ? 1 : 0);
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizasReclamadas);
