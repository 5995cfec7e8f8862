// What the accounting database books stays what the company database says is booked when users
// undo a mark, re-date a document, restore an older copy of the company database or run a kind
// at three workstations at once: each document and each day is booked once, to the cent.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "requests/contexto_abierto.h"
#include "base_poliza_entradas.h"
#include "proceso_estacion.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/poliza_salidas.h"
#include "accounting/polizas_diarias.h"
#include "accountinglink/poliza_de_documento.h"
#include "accountinglink/poliza_diario.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/ejercido_recibo.h"
#include "treasury/solicitudes_pago/solicitud_pago_oc.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// The work's user, whom the audit entries name.
constexpr long kUsuarioUnaVez = 7;

class PolizasUnaSolaVez : public PolizaEntradas {
protected:
    void SetUp() override
    {
        PolizaEntradas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        recibos::RegistraProcedimientosCargaRecibo();
        Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                               "(1, '8101', '8102')"));
    }
    QString Preparacion() const
    {
        return EsPostgres() ? QStringLiteral("SET session_replication_role = replica") : QStringLiteral("PRAGMA foreign_keys = OFF");
    }
    QDate Dia(int n) const { return kDiaEntradas.addDays(n - 1); }
    // The sum of one side of the entries of a kind (by their source), or of the day when `dia`.
    QString Lado(const char* dh, const QString& clase, std::optional<QDate> dia = std::nullopt)
    {
        QVariantList v{QString::fromLatin1(dh), clase};
        QString sql = QStringLiteral(
            "SELECT COALESCE(SUM(p.PIMP), 0) FROM [Polizas Diario] p WHERE p.PDH = ? AND EXISTS (SELECT 1 FROM "
            "ORIGENPOL o WHERE o.OCLASE = ? AND o.PTPOL = p.PTPOL AND o.PNPOL = p.PNPOL AND o.PMUSUARIO = p.PMUSUARIO)");
        if (dia) {
            sql += QStringLiteral(" AND p.PFEC >= ? AND p.PFEC < ?");
            v << dia->startOfDay() << dia->addDays(1).startOfDay();
        }
        return QString::number(ValorContable(sql, v).toDouble(), 'f', 2);
    }
    // The entries of the kind per day, "dd/MM: n", days in order.
    QStringList PolizasPorDia(const QString& clase)
    {
        QStringList r;
        const RecordsetRef rs = contable->Ejecuta(
            QStringLiteral("SELECT PFEC, COUNT(DISTINCT PNPOL) FROM ORIGENPOL WHERE OCLASE = ? GROUP BY PFEC ORDER BY PFEC"),
            {clase});
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << NuloAFecha(rs->Campo(0)).toString(QStringLiteral("dd/MM")) + QStringLiteral(": ") +
                     QString::number(NuloALargo(rs->Campo(1)));
        return r;
    }
    void Compromiso(int consecutivo, const QDate& dia, const char* importe)
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                               "QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, QPC_Comprometido, QPC_Liquidado) "
                               "VALUES ('5101 01 001', '01 02 03', '001', ?, ?, ?, '7', ?, ?)"),
                {consecutivo, dia.startOfDay(), dia.startOfDay(), QString::fromLatin1(importe), QString::fromLatin1(importe)});
    }
    void Requisicion(int folio, const QDate& dia, const char* importe)
    {
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, CRQ_Estatus, "
                               "ALM_Clave) VALUES (1, ?, 5, ?, 'A', 1)"),
                {dia.startOfDay(), folio});
        Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, "
                               "DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) VALUES "
                               "(1, ?, 5, ?, 'P 01', 1, ?, '5101 01', '01', 1)"),
                {dia.startOfDay(), folio, QString::fromLatin1(importe)});
    }
    ResultadoCorridaPolizas CorreDias(const ClasePoliza& clase, int primero, int ultimo, int numero = 10)
    {
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(clase, Datos(primero, ultimo, numero));
    }
};

// A document booked by its day's run: undoing its mark (an order's paid mark, a receipt's
// exercise) is refused naming the entry, so the document cannot be re-dated and booked again by
// another day's run; a receipt whose commitment date moved is still found booked under the day
// its mark carries, and its cancel is refused. Each document is credited once.
TEST_P(PolizasUnaSolaVez, DeshacerLaMarcaDeUnDocumentoAsentadoSeRechazaYSeAsientaUnaVez)
{
    struct Caso {
        const char* clase;
        std::function<std::unique_ptr<ClasePoliza>()> hazClase;
        std::function<void()> crea;
        // Undoes the mark as its window does: whether it was done, and the message shown.
        std::function<std::pair<bool, QString>()> deshace;
        const char* redata;  // SQL (day): the document moved to another day
        const char* marcado;  // SQL: 1 while the document is marked with its entry
        const char* importe;
    };
    const std::vector<Caso> casos = {
        {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); },
         [this] {
             Orden(901, QStringLiteral("01 02 03"), "100", "16", "116");
             Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (901, ?)"),
                     {Dia(1).startOfDay()});
         },
         [this] {
             dialogos.Limpia();
             const auto fin = compras::seguimiento::CancelaPagoOC(pruebas::ContextoAbierto(), *con, 901, Moneda::DeDiezmilesimos(1160000),
                                                                  PolizaDePago(901));
             return std::pair{fin == compras::seguimiento::FinAccionOC::Hecha, dialogos.Textos().join(QLatin1Char('|'))};
         },
         "UPDATE COM_OrdenCompraSolPago SET SPA_Fecha = ? WHERE SPA_FolioOC = 901",
         "SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = 901 AND PAG_Estatus = 'T'", "116.00"},
        {"RECIBOS", [] { return ClasePolizaRO(0); },
         [this] {
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                    "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                    "SPA_ImporteIVA) VALUES (902, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 0)"),
                     {Dia(1).startOfDay()});
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                    "SPD_Partida, SPD_ImporteActual) VALUES (902, 1, '5101 01 001', '01 02 03', '211', 100)"));
         },
         [this] {
             bool ok = false;
             const std::optional<recibos::Recibo> r = recibos::CargaRecibo(*con, 902, QString(), ok);
             EXPECT_TRUE(r);
             if (!r) return std::pair{false, QString()};
             const recibos::ResultadoQuitaEjercido q =
                 recibos::QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *r, {r->poliza, r->tipoPoliza, r->fechaEjercido}, {}, QString());
             return std::pair{q.ok, q.mensaje.value_or(QString())};
         },
         "UPDATE COM_VDReciboSolicPago SET SPA_FechaComprometido = ? WHERE SPA_Folio = 902",
         "SELECT COUNT(*) FROM COM_VDReciboSolicPago WHERE SPA_Folio = 902 AND SPA_Estatus = 'A' AND SPA_Poliza <> 0",
         "100.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        c.crea();
        const ResultadoCorridaPolizas r = CorreDias(*c.hazClase(), 1, 1);
        ASSERT_EQ(r.numeros.size(), 1) << dialogos.Textos().join('|').toStdString();
        const QString poliza = QStringLiteral("D-%1 06/04/2026").arg(r.numeros.first());

        const auto [hecho, mensaje] = c.deshace();
        EXPECT_FALSE(hecho);
        EXPECT_TRUE(mensaje.contains(QStringLiteral("la póliza ") + poliza + QStringLiteral(" ya lo registró en Vantrel")))
            << mensaje.toStdString();
        EXPECT_EQ(Valor(QString::fromLatin1(c.marcado)).toInt(), 1);

        // Moved to day 2 by hand: day 2's run finds nothing open, and the cancel of a receipt still
        // finds the entry of the day its mark carries.
        Ejecuta(QString::fromLatin1(c.redata), {Dia(2).startOfDay()});
        EXPECT_EQ(CorreDias(*c.hazClase(), 1, 2, 20).polizas, 0) << dialogos.Textos().join('|').toStdString();
        if (qstrcmp(c.clase, "RECIBOS") == 0) {
            bool ok = false;
            const std::optional<recibos::Recibo> cargado = recibos::CargaRecibo(*con, 902, QString(), ok);
            ASSERT_TRUE(cargado);
            const recibos::ResultadoCancelacion baja = recibos::CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *cargado);
            EXPECT_FALSE(baja.ok);
            EXPECT_TRUE(baja.mensaje.contains(poliza)) << baja.mensaje.toStdString();
        }
        EXPECT_EQ(Lado("H", QString::fromLatin1(c.clase)), QString::fromLatin1(c.importe));
        EXPECT_EQ(Lado("D", QString::fromLatin1(c.clase)), QString::fromLatin1(c.importe));
    }
}

// The company database put back to a copy taken before a day was posted: the next run of a kind
// that marks nothing, told to post the day again, writes the day as it is now (its claim never
// meets the older entry's key); and the writer refuses a claim whose key meets an entry of other
// lines, naming that entry, while the same lines are the claim's own entry (a retry).
TEST_P(PolizasUnaSolaVez, UnaCopiaRestauradaNoDaPorEscritaUnaPolizaQueNoSeEscribio)
{
    const PolizaDeCuentasOrden clase(ClaseCuentasOrden::Compromiso);
    Compromiso(1, Dia(1), "123.45");
    ResultadoCorridaPolizas r = CorreDias(clase, 1, 1);
    ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();

    // The copy: no claim of the day yet; the day has another 50.00 since.
    Ejecuta(QStringLiteral("DELETE FROM CON_PolizaReclamo"));
    Compromiso(2, Dia(1), "50");
    dialogos.respuestas = {Respuesta::Si};
    r = CorreDias(clase, 1, 1, 20);
    EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(r.completadas, 0);
    ASSERT_EQ(r.numeros.size(), 1);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT SUM(PIMP) FROM [Polizas Diario] WHERE PDH = 'D' AND PNPOL = ?"),
                            {r.numeros.first()})
                  .toDouble(),
              173.45);
    EXPECT_EQ(Lado("D", clase.origen, Dia(1)), QStringLiteral("296.90"));

    // The writer: a key met again. The claim's own key is the claim: a retry takes the entry
    // under it whatever its lines are now (an accountant may have corrected them). A document key
    // met without the claim's key (an entry that recorded none) is taken only with the same lines,
    // and refused naming the entry otherwise.
    struct Caso {
        const char* importe;
        ResultadoPoliza::Estado estado;
    };
    const auto lineas = [](const char* importe) {
        LineasDePoliza l;
        for (const char* dh : {"D", "H"}) {
            FilaPoliza f;
            f.PCUENTA = QString::fromLatin1(*dh == 'D' ? "8101" : "8102");
            f.PDH = QString::fromLatin1(dh);
            f.PIMP = Moneda::DeDoble(QString::fromLatin1(importe).toDouble());
            l.filas.push_back(f);
        }
        return l;
    };
    const auto encabezado = [&](bool documentos, bool conReclamo) {
        EncabezadoPoliza e;
        e.tipo = QStringLiteral("D");
        e.numero = 50;
        e.usuario = 1;
        e.fecha = e.escrita = Dia(3);
        e.cabecera = PiezasConcepto(QStringLiteral("PRUEBA"), 1);
        e.origen.clase = clase.origen;
        e.origen.mismasLineas = true;
        if (documentos) {
            e.origen.origen = QStringLiteral("2026-04-08");
            e.origen.claves = {QStringLiteral("2026-04-08 901")};
        } else {
            e.origen.origen = QStringLiteral("2026-04-08 #1 prueba");
        }
        if (conReclamo) e.origen.reclamo = QStringLiteral("2026-04-08 #1 prueba");
        return e;
    };
    const ResultadoPoliza primera = EscribePoliza(*contable, encabezado(false, true), lineas("10.00"), NumeracionPoliza::DesdeNumero);
    ASSERT_EQ(primera.estado, ResultadoPoliza::Estado::Escrita);
    const ResultadoPoliza conDocumentos =
        EscribePoliza(*contable, encabezado(true, false), lineas("20.00"), NumeracionPoliza::DesdeNumero);
    ASSERT_EQ(conDocumentos.estado, ResultadoPoliza::Estado::Escrita);
    for (const char* importe : {"10.00", "10.01"}) {
        SCOPED_TRACE(importe);
        const ResultadoPoliza otra = EscribePoliza(*contable, encabezado(false, true), lineas(importe), NumeracionPoliza::DesdeNumero);
        EXPECT_EQ(otra.estado, ResultadoPoliza::Estado::Asentada);
        EXPECT_EQ(otra.asentada.numero, primera.numero);
    }
    for (const Caso& c : {Caso{"20.00", ResultadoPoliza::Estado::Asentada}, Caso{"20.01", ResultadoPoliza::Estado::Falla}}) {
        SCOPED_TRACE(c.importe);
        contable->LimpiaErrores();
        const ResultadoPoliza otra = EscribePoliza(*contable, encabezado(true, true), lineas(c.importe), NumeracionPoliza::DesdeNumero);
        EXPECT_EQ(otra.estado, c.estado);
        EXPECT_EQ(otra.asentada.numero, conDocumentos.numero);
        EXPECT_EQ(otra.otrosRenglones, c.estado == ResultadoPoliza::Estado::Falla);
        if (c.estado == ResultadoPoliza::Estado::Falla) {
            ASSERT_FALSE(contable->Errors().isEmpty());
            EXPECT_EQ(contable->Errors().first().descripcion,
                      textos_poliza_diario::OtrosRenglones(QStringLiteral("%1 2026-04-08").arg(clase.origen),
                                                           QStringLiteral("D-%1 08/04/2026").arg(conDocumentos.numero)));
        }
    }
    EXPECT_EQ(Lado("D", clase.origen, Dia(3)), QStringLiteral("30.00"));
}

// Three workstations (processes) run a kind that marks nothing over ranges that overlap, each
// answering "No" when asked whether to post days already posted (the issues), or finding nothing
// new in a day already posted (the memorandum kinds): every day gets exactly one entry, with the
// day's amount, whatever the order in which they meet. A later run over the range writes nothing,
// and says why.
TEST_P(PolizasUnaSolaVez, TresEstacionesEnRangosQueSeCruzanDejanUnaPolizaPorDia)
{
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<ClasePoliza>()> clase;
        std::function<void(int dia)> documento;
        const char* importe;
        bool pregunta;  // asks before it posts a day again (else it books only what is new)
    };
    const std::vector<Caso> casos = {
        {"Compromiso", [] { return ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso); },
         [this](int dia) { Compromiso(dia, Dia(dia), "150.01"); }, "150.01", false},
        {"salida", [] { return ClasePolizaSalidas(0, false); }, [this](int dia) { Requisicion(dia, Dia(dia), "150.01"); },
         "150.01", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (int dia = 1; dia <= 3; ++dia) c.documento(dia);
        const QString origen = c.clase()->origen;
        std::vector<std::unique_ptr<EstacionHija>> estaciones;
        for (const auto& [primero, ultimo] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{1, 3}}) {
            estaciones.push_back(std::make_unique<EstacionHija>(
                base->Datos(), Preparacion(), [&, primero, ultimo](const std::function<void()>&) {
                    const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*c.clase(), Datos(primero, ultimo));
                    return r.fin == ResultadoCorridaPolizas::Fin::Terminada ? 0 : 1;
                }));
            ASSERT_TRUE(estaciones.back()->Inicio());
        }
        for (auto& e : estaciones) EXPECT_EQ(e->Termina(), 0);
        EXPECT_EQ(PolizasPorDia(origen), (QStringList{"06/04: 1", "07/04: 1", "08/04: 1"}));
        for (int dia = 1; dia <= 3; ++dia) {
            EXPECT_EQ(Lado("D", origen, Dia(dia)), QString::fromLatin1(c.importe)) << dia;
            EXPECT_EQ(Lado("H", origen, Dia(dia)), QString::fromLatin1(c.importe)) << dia;
        }

        const ResultadoCorridaPolizas r = CorreDias(*c.clase(), 1, 3, 40);
        EXPECT_EQ(r.polizas, 0);
        EXPECT_EQ(dialogos.Textos().last(),
                  c.pregunta ? textos_polizas::kNoGeneradasOtraVez.arg(QString::fromLatin1(c.nombre),
                                                                       QStringLiteral("06/04/2026, 07/04/2026, 08/04/2026"))
                             : textos_polizas::kSinInformacion);
        EXPECT_EQ(PolizasPorDia(origen), (QStringList{"06/04: 1", "07/04: 1", "08/04: 1"}));
    }
}

// An order's paid mark written by a day's run, whether the direct orders' entry booked the order
// or the receipts' entry settled it, follows one rule: it stays while an entry that holds it
// stands in accounting (in the open period, or in the year's table once Vantrel closed its month),
// and the refusal names that entry; once the accountant cancels the entry the mark may go, and the
// check names the entry that was cancelled.
TEST_P(PolizasUnaSolaVez, LaMarcaDePagadaSigueMientrasSuPolizaSigaEnContabilidad)
{
    namespace sg = compras::seguimiento;
    struct Caso {
        const char* clase;
        std::function<std::unique_ptr<ClasePoliza>()> hazClase;
        int folio;
        std::function<void()> crea;
        int numero;
    };
    const std::vector<Caso> casos = {
        {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); }, 901,
         [this] {
             Orden(901, QStringLiteral("01 02 03"), "100", "16", "116");
             Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (901, ?)"),
                     {Dia(1).startOfDay()});
         },
         10},
        {"ENTRADAS", [] { return ClasePolizaEntradas(0); }, 500,
         [this] {
             Orden(500, QStringLiteral("01 02 03"), "100", "16", "116");
             Entrada(1, 1, 500);
             LineaEntrada(1, 1, "100", "116");
         },
         20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        c.crea();
        const ResultadoCorridaPolizas r = CorreDias(*c.hazClase(), 1, 1, c.numero);
        ASSERT_EQ(r.numeros, QList<int32_t>{c.numero}) << dialogos.Textos().join('|').toStdString();
        const sg::PolizaPago marca = PolizaDePago(c.folio);
        ASSERT_EQ(marca.numero, c.numero);
        const QString poliza = QStringLiteral("D-%1 06/04/2026").arg(c.numero);
        const auto revisa = [&](std::vector<PolizaAsentada>* canceladas = nullptr) {
            dialogos.Limpia();
            ContextoSesion ctx;
            ctx.AbreContable();
            return sg::RevisaCancelacionPagoOC(ctx.contable, c.folio, marca, canceladas);
        };
        // Renumbered in Vantrel (D-70 now): refused naming the entry by its number now, not by the
        // number the mark quotes, which another entry may take.
        EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PNPOL = 70 WHERE PNPOL = ?"), {c.numero});
        EXPECT_EQ(revisa(), sg::FinAccionOC::EnPoliza);
        EXPECT_TRUE(dialogos.Textos().join('|').contains(QStringLiteral("la póliza D-70 06/04/2026 ya lo registró en Vantrel")))
            << dialogos.Textos().join('|').toStdString();
        EjecutaContable(QStringLiteral("UPDATE [Polizas Diario] SET PNPOL = ? WHERE PNPOL = 70"), {c.numero});
        // Standing in the open period, then in the year's table after the month's close: refused
        // naming the entry, here and under the undo's claim.
        for (const bool cerrado : {false, true}) {
            SCOPED_TRACE(cerrado ? "mes cerrado" : "periodo abierto");
            if (cerrado) {
                EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] SELECT * FROM [Polizas Diario] WHERE PNPOL = ?"),
                                {c.numero});
                EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PNPOL = ?"), {c.numero});
            }
            EXPECT_EQ(revisa(), sg::FinAccionOC::EnPoliza);
            EXPECT_TRUE(dialogos.Textos().join('|').contains(QStringLiteral("la póliza ") + poliza +
                                                             QStringLiteral(" ya lo registró en Vantrel")))
                << dialogos.Textos().join('|').toStdString();
            dialogos.Limpia();
            EXPECT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, c.folio, Moneda::DeDiezmilesimos(1160000), marca), sg::FinAccionOC::EnPoliza);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND "
                                           "PAG_Estatus = 'T'"),
                            {c.folio})
                          .toInt(),
                      1);
        }
        // Cancelled in Vantrel: the mark is freed, naming the entry that held it.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Ejercicio] WHERE PNPOL = ?"), {c.numero});
        std::vector<PolizaAsentada> canceladas;
        EXPECT_EQ(revisa(&canceladas), sg::FinAccionOC::Hecha) << dialogos.Textos().join('|').toStdString();
        QStringList nombres;
        for (const PolizaAsentada& p : canceladas) nombres << textos_poliza_documento::NombrePoliza(p);
        EXPECT_EQ(nombres, QStringList{poliza});
        EXPECT_EQ(sg::textos::PolizasCanceladasDelPago(nombres),
                  QStringLiteral("La póliza ") + poliza + QStringLiteral(", que registró este pago, ya no está en Vantrel."));
        dialogos.Limpia();
        EXPECT_EQ(sg::CancelaPagoOC(pruebas::ContextoAbierto(), *con, c.folio, Moneda::DeDiezmilesimos(1160000), marca), sg::FinAccionOC::Hecha)
            << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND "
                                       "PAG_Estatus = 'T'"),
                        {c.folio})
                      .toInt(),
                  0);
    }
}

// An entry the accountant cancelled in Vantrel, its number taken since by an entry typed there,
// no longer holds the document it booked: taking a direct order's payment request off or a
// receipt's exercise back is done (it was refused naming the typed entry, which books neither),
// and the day's next run books what the company still has, once.
TEST_P(PolizasUnaSolaVez, UnaPolizaCanceladaEnVantrelYaNoDetieneLoQueRegistraba)
{
    struct Caso {
        const char* clase;
        std::function<std::unique_ptr<ClasePoliza>()> hazClase;
        std::function<void()> crea;
        // Undoes the mark as its window does: whether it was done, and the message shown.
        std::function<std::pair<bool, QString>()> deshace;
        int polizasDespues;  // entries the day's next run writes
        const char* importe;  // what the kind's entries of the day hold then
    };
    const std::vector<Caso> casos = {
        {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); },
         [this] {
             Orden(901, QStringLiteral("01 02 03"), "100", "16", "116");
             Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (901, ?)"),
                     {Dia(1).startOfDay()});
         },
         [this] {
             const std::optional<int64_t> version =
                 Valor(QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 901")).toLongLong();
             const solicitudes_pago::ResultadoMarca r =
                 solicitudes_pago::QuitaMarcaSolicitud(pruebas::ContextoAbierto().contable, con, kUsuarioUnaVez, 901, version, false, QString(), Dia(1));
             return std::pair{r.fin == solicitudes_pago::FinMarca::Hecha, r.mensaje};
         },
         0, "0.00"},
        {"RECIBOS", [] { return ClasePolizaRO(0); },
         [this] {
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                                    "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                                    "SPA_ImporteIVA) VALUES (902, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 0)"),
                     {Dia(1).startOfDay()});
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                    "SPD_Partida, SPD_ImporteActual) VALUES (902, 1, '5101 01 001', '01 02 03', '211', 100)"));
         },
         [this] {
             bool ok = false;
             const std::optional<recibos::Recibo> r = recibos::CargaRecibo(*con, 902, QString(), ok);
             EXPECT_TRUE(r);
             if (!r) return std::pair{false, QString()};
             const recibos::ResultadoQuitaEjercido q =
                 recibos::QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *r, {r->poliza, r->tipoPoliza, r->fechaEjercido}, {}, QString());
             return std::pair{q.ok, q.mensaje.value_or(QString())};
         },
         1, "100.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        c.crea();
        const ResultadoCorridaPolizas r = CorreDias(*c.hazClase(), 1, 1);
        ASSERT_EQ(r.numeros.size(), 1) << dialogos.Textos().join('|').toStdString();
        const int numero = r.numeros.first();
        // Cancelled in Vantrel; an entry typed there takes its number on its day.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PTPOL = 'D' AND PNPOL = ?"), {numero});
        for (const char* dh : {"D", "H"})
            EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PDH, PIMP, "
                                           "PMUSUARIO, REFERENCIA2) VALUES (?, 4, 'D', ?, ?, ?, 7, 1, '')"),
                            {QString::fromLatin1(*dh == 'D' ? "1101" : "1102"), numero, Dia(1).startOfDay(),
                             QString::fromLatin1(dh)});

        const auto [hecho, mensaje] = c.deshace();
        EXPECT_TRUE(hecho) << mensaje.toStdString();
        EXPECT_EQ(mensaje, QString());
        const ResultadoCorridaPolizas despues = CorreDias(*c.hazClase(), 1, 1, 20);
        EXPECT_EQ(despues.polizas, c.polizasDespues) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COALESCE(SUM(PIMP), 0) FROM [Polizas Diario] WHERE PDH = 'D' AND "
                                               "REFERENCIA2 <> '' AND PFEC >= ? AND PFEC < ?"),
                                {Dia(1).startOfDay(), Dia(2).startOfDay()})
                      .toDouble(),
                  QString::fromLatin1(c.importe).toDouble());
        // The entry typed in Vantrel is left as it is.
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PNPOL = ? AND PIMP = 7"),
                                {numero})
                      .toInt(),
                  2);
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizasUnaSolaVez);
