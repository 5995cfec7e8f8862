// A document that a day's entry booked is never cancelled under that entry, whatever happened to
// the run that booked it: afterwards, and after the day's next run, what the accounting database
// books is exactly what the company database says is booked.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "requests/contexto_abierto.h"
#include "base_poliza_entradas.h"
#include "proceso_estacion.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/poliza_de_documento.h"
#include "core/version_documento.h"
#include "inventory/receipts/guarda_entrada.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/guarda_recibo.h"
#include "treasury/solicitudes_pago/solicitud_pago_oc.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// The work's user, whom the audit entries name.
constexpr long kUsuarioBajas = 7;

// The accounting connection as a cancel's handler holds it, for one statement.
struct ContableBajaConPoliza {
    ContextoSesion ctx;
    ContableBajaConPoliza() { ctx.AbreContable(); }
};


// Where the day's run stopped before the window's cancel.
enum class FinCorridaBaja {
    Ninguna,   // it never ran, or died before its accounting commit (both sides rolled back)
    Entre,     // it died between the accounting and the company commit
    Completa,  // it committed both sides
};

struct BajaHecha {
    bool hecha = false;
    QString mensaje;  // the refusal (or notice) the window shows
};

// One kind of booked document of its own folio and day: its cancel, as a window that loaded it
// before the run makes it, and what each side says about it.
struct ClaseBaja {
    const char* origen;
    std::function<std::unique_ptr<ClasePoliza>()> clase;
    std::function<void(int folio, const QDate& dia)> crea;
    std::function<void(int folio)> carga;  // the window loads it (before the run)
    std::function<BajaHecha(int folio)> cancela;
    std::function<QString(int folio)> documento;  // its part of the source key
    const char* marcado;  // SQL (folio): 1 when the company database has it live and booked
    const char* vivo;     // SQL (folio): 1 when it is not cancelled
    const char* queHacer;  // the start of what the refusal tells to do; empty: refused before any entry
};

class BajasConPoliza : public PolizaEntradas {
protected:
    void SetUp() override
    {
        PolizaEntradas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        recibos::RegistraProcedimientosCargaRecibo();
    }
    void TearDown() override
    {
        gEntreConfirmacionesPoliza = nullptr;
        PolizaEntradas::TearDown();
    }

    std::vector<ClaseBaja> Clases()
    {
        return {
            // A receipt as the receipt window saves it, of an order of its own.
            {"ENTRADAS", [] { return ClasePolizaEntradas(0); },
             [this](int folio, const QDate& dia) {
                 Orden(folio, QStringLiteral("01 02 03"), "100", "16", "116");
                 Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                        "CEC_Fecha, COC_Folio, PRO_Clave, CEC_Estatus) VALUES (1, 1, ?, ?, ?, 7, 'A')"),
                         {folio, dia.startOfDay(), folio});
                 Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                        "CEC_Fecha, DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, DEC_Subtotal, DEC_Total, "
                                        "ALM_Clave, ORDC_Renglon) VALUES (1, 1, ?, ?, 0, 'P 01', 1, 100, 116, 1, 1)"),
                         {folio, dia.startOfDay()});
             },
             [this](int folio) {
                 entrada_ = entradas::LeeEntrada(con, gEmpClave, folio).entrada;
                 ASSERT_TRUE(entrada_);
             },
             [this](int) {
                 dialogos.Limpia();
                 const bool hecha = entradas::CancelaEntrada(*con, ContableBajaConPoliza().ctx.contable, gEmpClave, gUsuarioID, *entrada_) == entradas::FinGuardado::Hecho;
                 return BajaHecha{hecha, dialogos.Textos().join(QLatin1Char('|'))};
             },
             [](int folio) { return QStringLiteral("1-%1").arg(folio); },
             "SELECT CASE WHEN CEC_PolizaGenerada <> 0 AND CEC_Estatus <> 'B' THEN 1 ELSE 0 END FROM "
             "INV_CuerpoEntradaCompra WHERE CEC_Folio = ?",
             "SELECT CASE WHEN CEC_Estatus <> 'B' THEN 1 ELSE 0 END FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?",
             "Para regresar la mercancía"},
            {"RECIBOS", [] { return ClasePolizaRO(0); },
             [this](int folio, const QDate& dia) {
                 Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, "
                                        "SPA_Beneficiario, SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, "
                                        "SPA_CuentaIVA, SPA_ImporteIVA) VALUES (?, ?, 'PAPELERA', '', 0, '', 1, "
                                        "'2101 01 007', '1190 01', 0)"),
                         {folio, dia.startOfDay()});
                 Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, "
                                        "SPD_CCosto, SPD_Partida, SPD_ImporteActual) VALUES (?, 1, '5101 01 001', "
                                        "'01 02 03', '211', 250)"),
                         {folio});
             },
             [this](int folio) {
                 bool ok = false;
                 recibo_ = recibos::CargaRecibo(*con, folio, QString(), ok);
                 ASSERT_TRUE(recibo_);
             },
             [this](int) {
                 const recibos::ResultadoCancelacion c = recibos::CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *recibo_);
                 return BajaHecha{c.ok, c.mensaje};
             },
             [](int folio) { return QString::number(folio); },
             "SELECT CASE WHEN SPA_Poliza <> 0 AND SPA_Estatus = 'A' THEN 1 ELSE 0 END FROM COM_VDReciboSolicPago "
             "WHERE SPA_Folio = ?",
             "SELECT CASE WHEN SPA_Estatus <> 'B' THEN 1 ELSE 0 END FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?",
             "Para revertirlo"},
            // A direct order is booked through its payment request, which keeps it from being
            // cancelled whether or not an entry booked it.
            {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); },
             [this](int folio, const QDate& dia) {
                 Orden(folio, QStringLiteral("01 02 03"), "10", "0", "10");
                 Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (?, ?)"),
                         {folio, dia.startOfDay()});
             },
             [](int) {},
             [this](int folio) {
                 compras::seguimiento::OrdenACancelar o;
                 o.folio = folio;
                 const bool hecha = compras::seguimiento::CancelaOrden(pruebas::ContextoAbierto(), *con, o, QDate(2026, 4, 20)) ==
                                    compras::seguimiento::FinAccionOC::Hecha;
                 return BajaHecha{hecha, {}};
             },
             [](int folio) { return QString::number(folio); },
             "SELECT CASE WHEN EXISTS (SELECT 1 FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND "
             "PAG_Estatus = 'T') AND COALESCE(MAX(ORDC_EstatusC), '') <> 'C' THEN 1 ELSE 0 END FROM COM_OrdenCOMPRA "
             "WHERE SMSC_FolioORC = ?",
             "SELECT CASE WHEN COALESCE(MAX(ORDC_EstatusC), '') <> 'C' THEN 1 ELSE 0 END FROM COM_OrdenCOMPRA "
             "WHERE SMSC_FolioORC = ?",
             ""},
        };
    }

    // The entry the accounting database holds for the document: 0 when none.
    int Asentada(const ClaseBaja& k, int folio, const QDate& dia)
    {
        return ValorContable(QStringLiteral("SELECT COALESCE(MAX(PNPOL), 0) FROM ORIGENPOL WHERE OCLASE = ? AND OORIGEN = ?"),
                             {QString::fromLatin1(k.origen), OrigenDocumentoDelDia(dia, k.documento(folio))})
            .toInt();
    }
    int DelDocumento(const char* sql, int folio)
    {
        const int marcas = int(QString::fromLatin1(sql).count(QLatin1Char('?')));
        QVariantList v;
        for (int i = 0; i < marcas; ++i) v << folio;
        return Valor(QString::fromLatin1(sql), v).toInt();
    }

    std::optional<entradas::EntradaCompra> entrada_;
    std::optional<recibos::Recibo> recibo_;
};

TEST_P(BajasConPoliza, UnDocumentoAsentadoNoSeCancelaBajoSuPolizaAunqueSuCorridaHayaMuerto)
{
    int caso = 0;
    for (const FinCorridaBaja fin : {FinCorridaBaja::Ninguna, FinCorridaBaja::Entre, FinCorridaBaja::Completa}) {
        for (const ClaseBaja& k : Clases()) {
            SCOPED_TRACE(std::string(k.origen) + " " + std::to_string(int(fin)));
            // A day and a document of its own.
            const QDate dia = kDiaEntradas.addDays(caso);
            const int folio = 800 + caso++;
            DatosCorridaPolizas datos = Datos(1, 1);
            datos.inicio = datos.fin = dia;
            k.crea(folio, dia);
            // A window loads the document, then the day's run books it (or dies).
            k.carga(folio);
            ASSERT_FALSE(HasFatalFailure());
            if (fin != FinCorridaBaja::Ninguna) {
                if (fin == FinCorridaBaja::Entre) gEntreConfirmacionesPoliza = [] { return false; };
                dialogos.Limpia();
                CorrePolizasDiariasDeSesion(*k.clase(), datos);
                gEntreConfirmacionesPoliza = nullptr;
            }
            const int poliza = Asentada(k, folio, dia);
            ASSERT_EQ(poliza != 0, fin != FinCorridaBaja::Ninguna) << dialogos.Textos().join('|').toStdString();

            // The window's cancel: refused while an entry books the document, naming it and what
            // to do instead.
            BajaHecha baja = k.cancela(folio);
            const bool nuestra = *k.queHacer != 0;
            if (nuestra && fin != FinCorridaBaja::Ninguna) {
                // The run's claim (committed before its entry) or its marks changed it under the
                // window: refused as changed. Loaded again, it is refused for its entry.
                EXPECT_FALSE(baja.hecha);
                EXPECT_EQ(baja.mensaje, QString());
                k.carga(folio);
                baja = k.cancela(folio);
            }
            EXPECT_EQ(baja.hecha, nuestra && poliza == 0) << baja.mensaje.toStdString();
            if (nuestra && poliza != 0) {
                const QString nombre = textos_poliza_documento::NombrePoliza(QStringLiteral("D"), poliza, dia);
                EXPECT_TRUE(baja.mensaje.contains(QStringLiteral("la póliza ") + nombre + QStringLiteral(" ya lo registró")))
                    << baja.mensaje.toStdString();
                EXPECT_TRUE(baja.mensaje.contains(QString::fromUtf8(k.queHacer))) << baja.mensaje.toStdString();
            }
            EXPECT_EQ(DelDocumento(k.vivo, folio), baja.hecha ? 0 : 1);

            // The day's next run completes or books what is live, and nothing else: accounting
            // books the document exactly when the company database has it booked.
            dialogos.Limpia();
            CorrePolizasDiariasDeSesion(*k.clase(), datos);
            const int despues = Asentada(k, folio, dia);
            EXPECT_EQ(despues != 0, DelDocumento(k.marcado, folio) == 1) << dialogos.Textos().join('|').toStdString();
            EXPECT_EQ(despues != 0, !baja.hecha);
            if (poliza != 0) {
                EXPECT_EQ(despues, poliza);
            }
            EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = ? AND OORIGEN LIKE ?"),
                                    {QString::fromLatin1(k.origen), dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('%')})
                          .toInt(),
                      baja.hecha ? 0 : 1);
        }
    }
}

// A document under a run's claim that has not finished (its pending mark) is refused too,
// naming the day; nothing is written.
TEST_P(BajasConPoliza, UnDocumentoReclamadoPorSuCorridaNoSeCancela)
{
    const std::vector<std::pair<const char*, const char*>> pendientes = {
        {"ENTRADAS", "UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = 2 WHERE CEC_Folio = ?"},
        {"RECIBOS", "UPDATE COM_VDReciboSolicPago SET SPA_TipoPol = 'D', SPA_Poliza = -1 WHERE SPA_Folio = ?"},
    };
    int folio = 900;
    for (const ClaseBaja& k : Clases()) {
        const auto p = std::find_if(pendientes.cbegin(), pendientes.cend(),
                                    [&](const auto& x) { return qstrcmp(x.first, k.origen) == 0; });
        if (p == pendientes.cend()) continue;
        SCOPED_TRACE(k.origen);
        ++folio;
        k.crea(folio, kDiaEntradas);
        Ejecuta(QString::fromLatin1(p->second), {folio});
        k.carga(folio);
        ASSERT_FALSE(HasFatalFailure());
        const BajaHecha baja = k.cancela(folio);
        EXPECT_FALSE(baja.hecha);
        EXPECT_TRUE(baja.mensaje.contains(QStringLiteral("la póliza del día 06/04/2026 lo está registrando")))
            << baja.mensaje.toStdString();
        EXPECT_TRUE(baja.mensaje.contains(QString::fromUtf8(k.queHacer)));
        EXPECT_EQ(DelDocumento(k.vivo, folio), 1);
    }
}

// A direct order whose day's run has claimed it and not finished (its entry may be written
// already) keeps its payment request, is not cancelled and is not paid under another entry: a
// window loaded before the claim is refused as changed, one loaded after it is refused naming the
// day. The day's next run then completes the claim with the one entry.
TEST_P(BajasConPoliza, UnaOrdenDirectaReclamadaPorSuCorridaNoCambia)
{
    namespace sg = compras::seguimiento;
    enum Fin { Hecha, Modificada, Rechazada, Otra };
    const auto fin = [](sg::FinAccionOC f) {
        return f == sg::FinAccionOC::Hecha ? Hecha
               : f == sg::FinAccionOC::Modificada ? Modificada
               : f == sg::FinAccionOC::EnPoliza  ? Rechazada
                                                  : Otra;
    };
    struct Accion {
        const char* nombre;
        std::function<Fin(int folio, std::optional<int64_t> version, QString& mensaje)> hace;
    };
    const std::vector<Accion> acciones = {
        {"quitar la solicitud de pago",
         [&](int folio, std::optional<int64_t> version, QString& mensaje) {
             const solicitudes_pago::ResultadoMarca r =
                 solicitudes_pago::QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioBajas, folio, version, false, QString(), kDiaEntradas);
             mensaje = r.mensaje;
             using solicitudes_pago::FinMarca;
             return r.fin == FinMarca::Hecha ? Hecha
                    : r.fin == FinMarca::Modificada ? Modificada
                    : r.fin == FinMarca::EnPago     ? Rechazada
                                                    : Otra;
         }},
        {"cancelar la orden",
         [&](int folio, std::optional<int64_t> version, QString& mensaje) {
             sg::OrdenACancelar o;
             o.folio = folio;
             o.version = version;
             const Fin f = fin(sg::CancelaOrden(pruebas::ContextoAbierto(), *con, o, kDiaEntradas));
             mensaje = dialogos.Textos().join('|');
             return f;
         }},
        {"pagarla bajo otra poliza",
         [&](int folio, std::optional<int64_t> version, QString& mensaje) {
             const Fin f = fin(sg::PagarOC(pruebas::ContextoAbierto(), *con, folio, QLatin1Char('T'), TextoAMoneda(QStringLiteral("10")),
                                           sg::PolizaPago{77, QStringLiteral("E"), kDiaEntradas},
                                           QStringLiteral("PAPELERA DEL NORTE"), version));
             mensaje = dialogos.Textos().join('|');
             return f;
         }},
    };
    const std::vector<ClaseBaja> clases = Clases();
    const ClaseBaja& k = *std::find_if(clases.cbegin(), clases.cend(),
                                       [](const ClaseBaja& c) { return qstrcmp(c.origen, "OCDIRECTAS") == 0; });
    const QString version = QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?");
    int caso = 0;
    for (const Accion& a : acciones) {
        SCOPED_TRACE(a.nombre);
        const QDate dia = kDiaEntradas.addDays(caso);
        const int folio = 950 + caso++;
        DatosCorridaPolizas datos = Datos(1, 1);
        datos.inicio = datos.fin = dia;
        k.crea(folio, dia);
        const int64_t antes = Valor(version, {folio}).toLongLong();

        // The run dies between its accounting commit and its marks: the claim stays pending.
        gEntreConfirmacionesPoliza = [] { return false; };
        dialogos.Limpia();
        CorrePolizasDiariasDeSesion(*k.clase(), datos);
        gEntreConfirmacionesPoliza = nullptr;
        const int poliza = Asentada(k, folio, dia);
        ASSERT_NE(poliza, 0) << dialogos.Textos().join('|').toStdString();

        QString mensaje;
        dialogos.Limpia();
        EXPECT_EQ(a.hace(folio, antes, mensaje), Modificada) << mensaje.toStdString();
        dialogos.Limpia();
        EXPECT_EQ(a.hace(folio, Valor(version, {folio}).toLongLong(), mensaje), Rechazada) << mensaje.toStdString();
        EXPECT_TRUE(mensaje.contains(QStringLiteral("la orden de compra %1: la póliza del día %2 lo está registrando")
                                         .arg(folio)
                                         .arg(dia.toString(QStringLiteral("dd/MM/yyyy")))))
            << mensaje.toStdString();
        EXPECT_EQ(DelDocumento(k.vivo, folio), 1);
        EXPECT_EQ(DelDocumento("SELECT COUNT(*) FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?", folio), 1);
        EXPECT_EQ(DelDocumento("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ?", folio), 0);

        // The next run completes the claim: the one entry, and the order paid under it.
        dialogos.Limpia();
        CorrePolizasDiariasDeSesion(*k.clase(), datos);
        EXPECT_EQ(Asentada(k, folio, dia), poliza);
        EXPECT_EQ(DelDocumento(k.marcado, folio), 1) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL WHERE OCLASE = ? AND OORIGEN LIKE ?"),
                                {QString::fromLatin1(k.origen), dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('%')})
                      .toInt(),
                  1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Clase = 'OCDIRECTAS' AND "
                                       "PRC_Estatus = 'P'"))
                      .toInt(),
                  0);
    }
}

// While the entry of a day's run stands, what it booked keeps its day and its paid mark: the
// direct order's payment request is not removed (it could be marked again on another day), the
// official receipt is not saved with another committed date, the paid mark that the receipts'
// entry wrote on the order is not undone; each refusal names the entry, and nothing changes.
TEST_P(BajasConPoliza, UnDocumentoAsentadoNoCambiaDeDiaNiPierdeSuPago)
{
    namespace sg = compras::seguimiento;
    namespace tp = textos_poliza_documento;
    recibos::RegistraProcedimientosRecibo();
    struct Cambio {
        const char* origen;
        // Tries the change of the booked document; true when it was refused with `mensaje`.
        std::function<bool(int folio, QString& mensaje)> intenta;
        std::function<QString(int folio, const QString& poliza)> rechazo;
        const char* sinCambio;  // SQL (folio): 1 while the document is as the entry booked it
    };
    const std::vector<Cambio> cambios = {
        {"OCDIRECTAS",
         [&](int folio, QString& mensaje) {
             const std::optional<int64_t> version =
                 Valor(QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {folio})
                     .toLongLong();
             const solicitudes_pago::ResultadoMarca r =
                 solicitudes_pago::QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioBajas, folio, version, false, QString(), kDiaEntradas);
             mensaje = r.mensaje;
             return r.fin == solicitudes_pago::FinMarca::EnPago;
         },
         [](int folio, const QString& poliza) { return solicitudes_pago::textos::SolicitudAsentada(folio, poliza); },
         "SELECT COUNT(*) FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"},
        {"RECIBOS",
         [&](int folio, QString& mensaje) {
             bool ok = false;
             std::optional<recibos::Recibo> r = recibos::CargaRecibo(*con, folio, QString(), ok);
             EXPECT_TRUE(r);
             if (!r) return false;
             r->fecha = r->fecha.addDays(1);
             recibos::OpcionesGuardado o;
             o.nuevo = false;
             const recibos::ResultadoGuardado g = recibos::GuardaRecibo(pruebas::ContextoAbierto(), *con, *r, o);
             mensaje = con->Errors().isEmpty() ? QString() : con->Errors().first().descripcion;
             return !g.ok;
         },
         [this](int folio, const QString& poliza) {
             return recibos::textos::ReciboAsentadoEnSuDia(folio, poliza, kDiaEntradas.addDays(1));
         },
         "SELECT COUNT(*) FROM COM_VDReciboSolicPago WHERE SPA_Folio = ? AND SPA_FechaComprometido = '2026-04-07 00:00:00'"},
        {"ENTRADAS",
         [&](int folio, QString& mensaje) {
             const QStringList marca = Filas(
                 QStringLiteral("SELECT PAG_Poliza, PAG_Tipo FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = %1").arg(folio));
             EXPECT_EQ(marca.size(), 1);
             if (marca.size() != 1) return false;
             dialogos.Limpia();
             const sg::FinAccionOC f = sg::CancelaPagoOC(
                 pruebas::ContextoAbierto(), *con, folio, TextoAMoneda(QStringLiteral("116")),
                 sg::PolizaPago{marca[0].section(QLatin1Char('|'), 0, 0).toInt(), marca[0].section(QLatin1Char('|'), 1),
                                kDiaEntradas.addDays(2)});
             mensaje = dialogos.Textos().join(QLatin1Char('|'));
             return f == sg::FinAccionOC::EnPoliza;
         },
         [](int folio, const QString& poliza) {
             return tp::BajaRegistrada(QStringLiteral("el pago de la orden de compra ") + QString::number(folio), poliza,
                                       sg::textos::kPagoAsentado);
         },
         "SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND PAG_Estatus = 'T'"},
    };
    const std::vector<ClaseBaja> clases = Clases();
    int caso = 0;
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.origen);
        const ClaseBaja& k = *std::find_if(clases.cbegin(), clases.cend(),
                                           [&](const ClaseBaja& x) { return qstrcmp(x.origen, c.origen) == 0; });
        const QDate dia = kDiaEntradas.addDays(caso);
        const int folio = 970 + caso++;
        DatosCorridaPolizas datos = Datos(1, 1);
        datos.inicio = datos.fin = dia;
        k.crea(folio, dia);
        dialogos.Limpia();
        ASSERT_EQ(CorrePolizasDiariasDeSesion(*k.clase(), datos).polizas, 1) << dialogos.Textos().join('|').toStdString();
        const int poliza = Asentada(k, folio, dia);
        ASSERT_NE(poliza, 0);
        ASSERT_EQ(DelDocumento(c.sinCambio, folio), 1);

        QString mensaje;
        EXPECT_TRUE(c.intenta(folio, mensaje));
        EXPECT_EQ(mensaje, c.rechazo(folio, tp::NombrePoliza(QStringLiteral("D"), poliza, dia)));
        EXPECT_EQ(DelDocumento(c.sinCambio, folio), 1);
        EXPECT_EQ(DelDocumento(k.marcado, folio), 1);
        EXPECT_FALSE(gConexion->EnTransaccion());
    }
}

// A receipt's or an official receipt's cancel at one workstation while the day's run at another
// (a real process) holds the day longer than SQLite's busy timeout lets a transaction wait (made
// short here): the cancel waits for the run, on SQLite as on the server, and is then told the
// document changed, never a database error; the document stays live and booked once. While the
// entry is written in accounting (the company database free) it is told at once.
TEST_P(BajasConPoliza, UnaBajaMientrasLaCorridaTieneElDiaEsperaYSeLeDice)
{
    struct Caso {
        PuntoCorridaPoliza punto;
        bool espera;
    };
    if (!EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("PRAGMA busy_timeout = 300")));
    }
    int caso = 0;
    for (const Caso& c : {Caso{PuntoCorridaPoliza::EntreLineasYMarcas, true}, Caso{PuntoCorridaPoliza::EscribiendoContable, false}})
    for (const ClaseBaja& k : Clases()) {
        if (!*k.queHacer) continue;
        SCOPED_TRACE(std::string(k.origen) + " " + std::to_string(int(c.punto)));
        const QDate dia = kDiaEntradas.addDays(caso);
        const int folio = 700 + caso++;
        DatosCorridaPolizas datos = Datos(1, 1);
        datos.inicio = datos.fin = dia;
        k.crea(folio, dia);
        k.carga(folio);
        ASSERT_FALSE(HasFatalFailure());
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        // The other workstation holds the day (or writes its entry) for a second and a half.
        EstacionHija otra(base->Datos(),
                          EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                       : QStringLiteral("PRAGMA foreign_keys = OFF"),
                          [&](const std::function<void()>&) {
                              gPuntoCorridaPoliza = [&](PuntoCorridaPoliza p) {
                                  if (p != c.punto) return;
                                  gPuntoCorridaPoliza = nullptr;
                                  const char x = 'x';
                                  if (write(tubo[1], &x, 1) != 1) _exit(92);
                                  usleep(1500000);
                              };
                              return CorrePolizasDiariasDeSesion(*k.clase(), datos).polizas == 1 ? 0 : 1;
                          });
        ASSERT_TRUE(otra.Inicio());
        pollfd p{tubo[0], POLLIN, 0};
        char x = 0;
        ASSERT_TRUE(poll(&p, 1, 60000) == 1 && read(tubo[0], &x, 1) == 1);
        QElapsedTimer reloj;
        reloj.start();
        const BajaHecha baja = k.cancela(folio);
        const qint64 espera = reloj.elapsed();
        const QString error = con->DescripcionError();
        EXPECT_EQ(otra.Termina(), 0);
        close(tubo[0]);
        close(tubo[1]);
        EXPECT_FALSE(baja.hecha);
        EXPECT_EQ(error, kDocumentoModificado);
        if (c.espera) {
            EXPECT_GE(espera, 1000);
        } else {
            EXPECT_LT(espera, 1000);
        }
        EXPECT_EQ(DelDocumento(k.vivo, folio), 1);
        EXPECT_EQ(DelDocumento(k.marcado, folio), 1);
        EXPECT_NE(Asentada(k, folio, dia), 0);
    }
    if (!EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("PRAGMA busy_timeout = 15000")));
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(BajasConPoliza);
