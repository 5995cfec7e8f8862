// Processing a requisition on both engines: the refusals (each before anything is posted), the
// requisition of one warehouse among two with the same folio, the kardex texts and the audit,
// a requisition processed meanwhile elsewhere, the extended window's amounts, a failure rolled
// back, and the kardex rebuild replaying what the processing posted.

#include <QThread>
#include <thread>

#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "inventory/base_requisiciones.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/requisitions/existencia_requisicion.h"
#include "inventory/requisitions/procesa_requisicion.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

const QDate kFechaProcesoRq(2026, 11, 5);
// A day after the documents' date, so a test can tell the processing moment stored in a header
// from the date of the document.
const QDateTime kMomentoProcesoRq(QDate(2026, 11, 6), QTime(10, 30));

// Each test starts with 10 of A1, B2 and C3 at 2.50 in warehouses 1 and 2, posted through the real
// stock routine, so the kardex already holds a first movement per product. ProcesaRequisicion is
// then called with the routines from Rutinas, which stand for the window.
class ProcesaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Ten of each product at 2.50 in each warehouse, through other entries (type 1 updates
        // the cost).
        for (int almacen : {1, 2})
            Documento(almacen, QDate(2026, 11, 1), "E", 1, almacen,
                      {{"A1", "10", "2.5", "25"}, {"B2", "10", "2.5", "25"}, {"C3", "10", "2.5", "25"}});
        // Both must post: the quantities and balances expected below all start from these tens.
        ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
        ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
    }

    // Stand-ins of the window's routines, each recording its call; the stock check is the real
    // one over the stored lines.
    struct Ventana {
        // Read anew each time the routines ask for it, so a change made halfway, such as a save
        // clearing alta, is seen by the processing.
        PantallaProcesoRq pantalla;
        // By default each routine lets the requisition through; a case switches off the one it is
        // about.
        bool puede = true, guardaEscribe = true, presupuestoAlcanza = true, noProcesadas = false;
        // No grid row is -1, so by default no account is bad.
        int filaCuentaMala = -1;
        // The names of the routines in the order they were called. Asking for the screen or for
        // the audit text is not recorded.
        QStringList llamadas;
        // Runs when the audit text is asked for, which gives a test a way to change the database
        // in the middle of the processing.
        std::function<void()> antesDeBitacora;
    };
    // The lambdas keep a reference to v, and the stock one also keeps this, so the Ventana must
    // outlive the routines returned.
    RutinasProcesoRq Rutinas(Ventana& v)
    {
        RutinasProcesoRq r;
        r.puedeProcesar = [&v] { v.llamadas << QStringLiteral("puede"); return v.puede; };
        r.pantalla = [&v] { return v.pantalla; };
        // A save that writes turns the new requisition into a stored one; one that does not leaves
        // alta as it was, as the window would.
        r.guarda = [&v] {
            v.llamadas << QStringLiteral("guarda");
            if (v.guardaEscribe) v.pantalla.alta = false;
            return v.guardaEscribe;
        };
        r.cuentaValida = [&v](int fila) { v.llamadas << QStringLiteral("cuenta %1").arg(fila); return fila != v.filaCuentaMala; };
        // Uses the screen and the unprocessed switch as they are at the moment of the call, so a
        // case may set them after the routines are built.
        r.existencias = [this, &v] {
            v.llamadas << QStringLiteral("existencias");
            return ExistenciasReales(v.pantalla, v.noProcesadas);
        };
        r.presupuesto = [&v] { v.llamadas << QStringLiteral("presupuesto"); return v.presupuestoAlcanza; };
        r.datosBitacora = [&v] {
            if (v.antesDeBitacora) v.antesDeBitacora();
            return QStringLiteral(" con Renglones = 1");
        };
        // Records folio and warehouse, as in "recarga 7/2", because the folio alone does not say
        // which requisition was shown again.
        r.recarga = [&v](int32_t folio, int almacen) { v.llamadas << QStringLiteral("recarga %1/%2").arg(folio).arg(almacen); };
        return r;
    }
    // The check on the fixture's own connection; the static form below takes the connection as an
    // argument.
    bool ExistenciasReales(const PantallaProcesoRq& p, bool noProcesadas) { return ExistenciasReales(con, p, noProcesadas); }
    static bool ExistenciasReales(const sql::ConexionRef& con, const PantallaProcesoRq& p, bool noProcesadas)
    {
        // The warehouse is in both the join and the filter: two warehouses may hold the same
        // folio, and without it their lines would be mixed.
        const auto rs = con->Ejecuta(QStringLiteral("SELECT D.PRD_Codigo, D.DRQ_Cantidad, H.TES_Tipo FROM "
                                                    "INV_DetalleRequisicion D INNER JOIN INV_CuerpoRequisicion H ON "
                                                    "H.EMP_Clave = D.EMP_Clave AND H.FOR_Clave = D.FOR_Clave AND "
                                                    "H.CRQ_Folio = D.CRQ_Folio AND H.ALM_Clave = D.ALM_Clave WHERE "
                                                    "D.CRQ_Folio = ? AND D.ALM_Clave = ? ORDER BY D.DRQ_Consecutivo"),
                                     {p.folio, p.almacen});
        std::vector<ConsultaCantidadRq> lineas;
        // A query that fails gives no recordset and so no lines. Whatever is not an entry ("E")
        // counts as an exit, and the code is trimmed because a fixed-width column may pad it.
        for (; rs && !rs->EOF_(); rs->MoveNext())
            lineas.push_back({NuloATexto(rs->Campo(2)) != QLatin1String("E"), p.almacen, NuloATexto(rs->Campo(0)).trimmed(),
                              LeeMoneda(rs->Campo(1)), noProcesadas, p.folio});
        const RevisionLineasRq rev = RevisaLineas(con, gEmpClave, lineas);
        // A message is shown just when the stock itself is the reason; a failure while checking
        // returns false without one.
        if (!rev.Aceptadas() && !rev.falla) Mensaje(MensajeCantidad(rev.motivo), Icono::Informacion);
        return rev.Aceptadas();
    }
    // A saved requisition in a standard grid whose lines fill the rows from 0: two lines give rows
    // {0, 1}. Cases for the extended grid change the first row and the rows afterwards.
    static PantallaProcesoRq Pantalla(int32_t folio, int almacen, int lineas = 1)
    {
        PantallaProcesoRq p;
        p.folio = folio;
        p.almacen = almacen;
        p.lineasDocumento = lineas;
        for (int i = 0; i < lineas; ++i) p.filas.push_back(i);
        return p;
    }
    // A null or blank status comes back empty, and Qt treats a null and an empty string as equal,
    // so comparing with QString() means "not processed".
    QString Estatus(int folio, int almacen)
    {
        return Valor(QStringLiteral("SELECT CRQ_Estatus FROM INV_CuerpoRequisicion WHERE CRQ_Folio = ? AND ALM_Clave = ?"),
                     {folio, almacen})
            .toString()
            .trimmed();
    }
    // The opening entries carry another form code, so the count starts at 0 in each test.
    int KardexDeRequisiciones()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_ForClave = 1")).toInt();
    }
};

// Each case is refused at a different step, and the last routine called shows how far the
// processing got. The order is permission, question, save, accounts, stock, budget.
TEST_P(ProcesaRq, RechazosAntesDePostear)
{
    struct Caso {
        const char* nombre;
        // Runs after the two requisitions are stored and the screen is set, so it can alter
        // either.
        std::function<void(Ventana&)> prepara;
        QString mensaje;  // returned, or shown by the check itself when no title is expected
        QString titulo;
        // Since a reload would be recorded too, this also shows that a refused requisition is not
        // loaded again.
        QString ultimaLlamada;
        bool mostradoPorLaRevision = false;
    };
    const QString cuentas = requisiciones::textos::kTituloCuentasRq;
    const Caso casos[] = {
        {"otro almacén",
         [](Ventana& v) {
             // The user belongs to warehouse 1 and the requisition to 2. The permission routine
             // has already been asked by then, and the refusal carries no message.
             v.pantalla.almacen = 2;
             gAlmacenUsuario = 1;
         }, QString(), QString(), QStringLiteral("puede")},
        {"usuario común", [](Ventana& v) { v.puede = false; }, QString(), QString(), QStringLiteral("puede")},
        {"el guardado no la escribió",
         [](Ventana& v) {
             v.pantalla.alta = true;
             v.guardaEscribe = false;
         },
         QString(), QString(), QStringLiteral("guarda")},
        {"sin renglones", [](Ventana& v) { v.pantalla.lineasDocumento = 0; }, requisiciones::textos::kSinProductosRq,
         requisiciones::textos::kTituloError, QStringLiteral("puede")},
        {"cuenta mala, rejilla estándar fila 1",
         [](Ventana& v) {
             v.pantalla.enlaceContable = true;
             v.pantalla.filas = {0, 1};
             v.filaCuentaMala = 1;
         },
         requisiciones::textos::CuentasIncorrectasRq(2), cuentas, QStringLiteral("cuenta 1")},
        {"cuenta mala, rejilla extendida línea 3",
         [](Ventana& v) {
             v.pantalla.enlaceContable = true;
             v.pantalla.extendida = true;
             v.pantalla.primeraFila = 1;
             v.pantalla.filas = {1, 3};  // line 2 has no product
             v.filaCuentaMala = 3;
         },
         requisiciones::textos::CuentasIncorrectasRq(3), cuentas, QStringLiteral("cuenta 3")},
        {"salida mayor a la existencia",
         [this](Ventana&) { Ejecuta(QStringLiteral("UPDATE INV_DetalleRequisicion SET DRQ_Cantidad = 10.0001")); },
         requisiciones::textos::kMayorExistencia, QString(), QStringLiteral("existencias"), true},
        {"no procesadas del almacén suman de más",
         [this](Ventana& v) {
             v.noProcesadas = true;
             // The requisition's own 6 fits in the 10 on hand, but with these 5 still unprocessed
             // the sum is 11.
             Requisicion(8, 1, kFechaProcesoRq, "", {{"A1", "5", "2.5", "12.5"}});
         },
         requisiciones::textos::kNoProcesadasSuperan, QString(), QStringLiteral("existencias"), true},
        {"presupuesto excedido",
         [](Ventana& v) {
             // The budget is consulted just when the accounting link is on, and after the stock
             // check has passed.
             v.pantalla.enlaceContable = true;
             v.presupuestoAlcanza = false;
         },
         requisiciones::textos::kSinPresupuestoRq, requisiciones::textos::kTituloValidacionPresupuesto, QStringLiteral("presupuesto")},
        {"procesada en memoria", [](Ventana& v) { v.pantalla.estatus = QStringLiteral("A"); }, QString(), QString(),
         QStringLiteral("puede")},
        // Asked before anything is saved or posted, as the purchase receipt asks.
        {"no confirma el proceso",
         [this](Ventana& v) {
             // With a new requisition, a save made before the question would be recorded as
             // "guarda" and the last call would differ.
             v.pantalla.alta = true;
             dialogos.respuestas = {Respuesta::No};
         },
         QString(), QString(), QStringLiteral("puede")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The requisitions are stored afresh for each case; the stock is not, because a refused
        // one must not have touched it.
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion"));
        // The same folio in warehouse 2 goes in first, so code that looked up folio 7 without its
        // warehouse could take this one and the status checks would show it.
        Requisicion(7, 2, kFechaProcesoRq, "", {{"A1", "6", "2.5", "15"}});
        Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "6", "2.5", "15"}});
        // Undoes what the first case sets; the global would otherwise refuse or restrict the
        // following ones.
        gAlmacenUsuario = 0;
        dialogos.Limpia();
        Ventana v;
        v.pantalla = Pantalla(7, 1);
        c.prepara(v);
        const auto r = ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq);
        EXPECT_EQ(r.resultado, ResultadoProcesoRq::Rechazada);
        EXPECT_EQ(r.mensaje, c.mostradoPorLaRevision ? QString() : c.mensaje);
        EXPECT_EQ(r.titulo, c.titulo);
        if (c.mostradoPorLaRevision) {
            // The question comes first and the stock check's message second, so the user is asked
            // before the stock is looked at.
            EXPECT_EQ(dialogos.Textos(), (QStringList{requisiciones::textos::kPreguntaProcesoRq, c.mensaje}));
        }
        // value() gives an empty string when nothing was called, where indexing would fail.
        EXPECT_EQ(v.llamadas.value(v.llamadas.size() - 1), c.ultimaLlamada) << v.llamadas.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(KardexDeRequisiciones(), 0);
        EXPECT_EQ(Estatus(7, 1), QString());
        EXPECT_EQ(Estatus(7, 2), QString());
    }
}

// The limits just inside each refusal. Comparing the whole list of calls shows both the order of
// the steps and which of them are skipped.
TEST_P(ProcesaRq, PasaLoQueNingunaRevisionRechaza)
{
    // Each case issues its own product, so the earlier cases' postings do not touch its stock.
    struct Caso {
        const char* nombre;
        const char* producto;
        std::function<void(Ventana&)> prepara;
        QStringList llamadas;
    };
    const Caso casos[] = {
        {"igual a la existencia, sin enlace: ni cuentas ni presupuesto", "A1",
         [this](Ventana& v) {
             // Exactly the 10 on hand, the largest exit that passes.
             Ejecuta(QStringLiteral("UPDATE INV_DetalleRequisicion SET DRQ_Cantidad = 10"));
             // Both of these would refuse the requisition if they were asked; without the
             // accounting link they are not.
             v.filaCuentaMala = 0;
             v.presupuestoAlcanza = false;
         },
         {QStringLiteral("puede"), QStringLiteral("existencias"), QStringLiteral("recarga 7/1")}},
        {"no procesadas: la propia y la del mismo folio en otro almacén no cuentan", "B2",
         [](Ventana& v) { v.noProcesadas = true; },
         {QStringLiteral("puede"), QStringLiteral("existencias"), QStringLiteral("recarga 7/1")}},
        {"nueva: se guarda primero; con enlace", "C3",
         [](Ventana& v) {
             // The save comes before the other checks, so those work on what was stored.
             v.pantalla.alta = true;
             v.pantalla.enlaceContable = true;
         },
         {QStringLiteral("puede"), QStringLiteral("guarda"), QStringLiteral("cuenta 0"), QStringLiteral("existencias"),
          QStringLiteral("presupuesto"), QStringLiteral("recarga 7/1")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion"));
        Requisicion(7, 1, kFechaProcesoRq, "", {{c.producto, "6", "2.5", "15"}});
        // For the case of unprocessed quantities, 6 plus these 9 would be 15, and counting its own
        // 6 twice would be 12; both exceed 10, so it passes only if neither is added.
        Requisicion(7, 2, kFechaProcesoRq, "", {{c.producto, "9", "2.5", "22.5"}});
        Ventana v;
        v.pantalla = Pantalla(7, 1);
        c.prepara(v);
        const auto r = ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq);
        EXPECT_EQ(r.resultado, ResultadoProcesoRq::Procesada) << r.mensaje.toStdString();
        EXPECT_EQ(v.llamadas, c.llamadas) << v.llamadas.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(Estatus(7, 1), QStringLiteral("A"));
    }
}

TEST_P(ProcesaRq, MismoFolioEnDosAlmacenesPosteaSoloElSuyo)
{
    Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "3", "2.5", "7.5"}});
    Requisicion(7, 2, kFechaProcesoRq, "", {{"A1", "4", "2.5", "10"}});
    Ventana v;
    v.pantalla = Pantalla(7, 2);
    ASSERT_EQ(ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq).resultado, ResultadoProcesoRq::Procesada);
    EXPECT_EQ(Estatus(7, 2), QStringLiteral("A"));
    EXPECT_EQ(Estatus(7, 1), QString());
    // One movement, in warehouse 2: an exit of 4 that leaves 10 - 4 = 6. A movement for warehouse
    // 1 would add a second row.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Clave, KAR_Tipo, KAR_Cantidad, KAR_Existencia FROM INV_Kardex "
                                   "WHERE KAR_ForClave = 1")),
              QStringList{QStringLiteral("2|12|4|6")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT CRQ_FechaProcesada FROM INV_CuerpoRequisicion WHERE CRQ_Folio = 7 AND "
                                   "ALM_Clave = 2"))
                  .toDateTime(),
              kMomentoProcesoRq);
    EXPECT_EQ(v.llamadas.last(), QStringLiteral("recarga 7/2"));
}

// The three cases build on each other's stock in warehouse 1, so their order matters: the exit
// empties it, the first entry brings 10 without moving the cost, and the second brings 10 more.
TEST_P(ProcesaRq, TextosDelKardexYBitacora)
{
    // The blanks around the description must not reach the kardex text, which expects "/TALLER".
    Ejecuta(QStringLiteral("UPDATE INV_TipoOrigenDestino SET TOD_Descripcion = '  TALLER  ' WHERE TOD_Clave = 1"));
    struct Caso {
        int folio;
        const char* tipo;
        int tes;
        int destino;
        int karTipo;
        QString texto;
        // In the last case the 10 on hand at 2.5 and the 10 received at 12.5 average (25 + 125) /
        // 20 = 7.5.
        const char* costo;  // the warehouse's cost after it: only type 1 moves the average
    } casos[] = {
        {20, "S", 1, 1, 12, QStringLiteral("Salida:Requisición/TALLER"), "2.5"},
        {21, "E", 2, 1, 2, QStringLiteral("Entrada:DONACION/TALLER"), "2.5"},
        {22, "E", 1, 2, 2, QStringLiteral("Entrada:INVENTARIO INICIAL/TALLER"), "7.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.folio);
        Requisicion(c.folio, 1, kFechaProcesoRq, "", {{"A1", "10", "12.5", "125"}}, c.tipo, c.tes);
        // The origin or destination is set afterwards on the stored header; exactly one row must
        // change, as the folio is used once.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoRequisicion SET TOD_Clave = ? WHERE CRQ_Folio = ?"),
                                     {c.destino, c.folio}),
                  1);
        Ventana v;
        v.pantalla = Pantalla(c.folio, 1);
        ASSERT_EQ(ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq).resultado, ResultadoProcesoRq::Procesada);
        EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Tipo, KAR_Observacion, KAR_VendidoOCompradoA FROM INV_Kardex "
                                       "WHERE KAR_ForClave = 1 AND KAR_Folio = ?"),
                        {c.folio}),
                  QStringList{QStringLiteral("%1|%2|RECIBE %3").arg(c.karTipo).arg(c.texto).arg(c.folio)});
        EXPECT_EQ(Filas(QStringLiteral("SELECT EXI_CostoActual FROM INV_Existencias WHERE PRD_Codigo = 'A1' AND "
                                       "ALM_Clave = 1 AND EXI_AAAAMMProceso = 999999")),
                  QStringList{QString::fromLatin1(c.costo)});
    }
    // One audit row for each requisition processed; ordering by the text puts them in folio order.
    EXPECT_EQ(Filas(QStringLiteral("SELECT BIT_Modulo, BIT_Accion, BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 3 "
                                   "ORDER BY BIT_Descripcion")),
              (QStringList{QStringLiteral("3|5|Requisicion de Almacen - Procesar -  Folio.  20 con Renglones = 1"),
                           QStringLiteral("3|5|Requisicion de Almacen - Procesar -  Folio.  21 con Renglones = 1"),
                           QStringLiteral("3|5|Requisicion de Almacen - Procesar -  Folio.  22 con Renglones = 1")}));
}

// Someone else having processed it is not an error: the result is SinCambio, without a message,
// and the window is loaded again so that it shows the new status.
TEST_P(ProcesaRq, ProcesadaEntretantoEnOtraEstacionTerminaSinMensaje)
{
    struct Caso {
        const char* nombre;
        bool antesDeLeer;  // marked before the status is read again, or between that and the posting
    } casos[] = {{"antes de releer", true}, {"entre la relectura y el posteo", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion"));
        Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "3", "2.5", "7.5"}});
        auto marca = [this] { Ejecuta(QStringLiteral("UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = 'A'")); };
        if (c.antesDeLeer) marca();
        dialogos.Limpia();
        Ventana v;
        v.pantalla = Pantalla(7, 1);
        // The audit text is asked for after the status has been read again, so here just the
        // posting itself can notice the change.
        if (!c.antesDeLeer) v.antesDeBitacora = marca;
        const auto r = ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq);
        EXPECT_EQ(r.resultado, ResultadoProcesoRq::SinCambio);
        EXPECT_TRUE(r.mensaje.isEmpty());
        // Only the question before the posting.
        EXPECT_EQ(dialogos.Textos(), QStringList{requisiciones::textos::kPreguntaProcesoRq});
        EXPECT_EQ(v.llamadas.last(), QStringLiteral("recarga 7/1"));
        EXPECT_EQ(KardexDeRequisiciones(), 0);
        // The audit row must not remain either, although its text had already been prepared.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 3")).toInt(), 0);
    }
}

// A requisition changed at another workstation after this window loaded it is not processed:
// the "modified" message, nothing posted, the requisition shown again; the stock holds what a
// rebuild from scratch writes.
TEST_P(ProcesaRq, CambiadaEnOtraEstacionDesdeQueSeCargoNoSeProcesa)
{
    for (bool extendida : {false, true}) {
        SCOPED_TRACE(extendida);
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion"));
        Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "3", "2.5", "7.5"}});
        Ventana v;
        v.pantalla = Pantalla(7, 1);
        // The version the window loaded; the processing compares it with the stored one.
        v.pantalla.version = Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoRequisicion")).toLongLong();
        v.pantalla.extendida = extendida;
        // The amounts are in ten-thousandths: 30000 is 3 and 25000 is 2.5, the line as it was
        // before the other workstation's change.
        if (extendida) v.pantalla.lineasRejilla = {{0, Moneda::DeDiezmilesimos(30000), Moneda::DeDiezmilesimos(25000)}};
        // The other workstation saves 8 instead while this window's user pauses.
        Ejecuta(QStringLiteral("UPDATE INV_DetalleRequisicion SET DRQ_Cantidad = 8, DRQ_Importe = 20; "
                               "UPDATE INV_CuerpoRequisicion SET VersionFila = VersionFila + 1"));
        // Taken after the other workstation's change, so any later difference comes from the
        // processing or the rebuild.
        const QStringList foto = Foto();
        dialogos.Limpia();
        const auto r = ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq);
        EXPECT_EQ(r.resultado, ResultadoProcesoRq::Modificada);
        EXPECT_EQ(r.mensaje, kDocumentoModificado);
        EXPECT_EQ(v.llamadas.last(), QStringLiteral("recarga 7/1"));
        EXPECT_EQ(Estatus(7, 1), QString());
        EXPECT_EQ(Foto(), foto);
        // The extended window writes its grid's figures when it posts; the stored 8 shows that its
        // old 3 did not get that far.
        EXPECT_EQ(Valor(QStringLiteral("SELECT DRQ_Cantidad FROM INV_DetalleRequisicion")).toInt(), 8);
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Foto(), foto);
    }
    // The version as loaded posts.
    Ventana v;
    // The same stored requisition of 8, now with its current version. The 10 on hand cover it, so
    // the version was the reason for the refusals above.
    v.pantalla = Pantalla(7, 1);
    v.pantalla.version = Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoRequisicion")).toLongLong();
    EXPECT_EQ(ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq).resultado, ResultadoProcesoRq::Procesada);
}

// Ten of A1 in warehouse 1; two exit requisitions of 8, each covered by the stock when its window
// checked it. Processed at two workstations at once, the second one finds 2 under the posting's
// locks: the stock message, nothing of it posted, the existence never below 0.
TEST_P(ProcesaRq, DosRequisicionesNoLlevanElAlmacenANegativo)
{
    Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "8", "2.5", "20"}});
    // B2 comes first and has enough stock, so the refusal arises at the second line and anything
    // done for B2 must be undone too.
    Requisicion(8, 1, kFechaProcesoRq, "", {{"B2", "1", "2.5", "2.5"}, {"A1", "8", "2.5", "20"}});
    Ventana a, b;
    a.pantalla = Pantalla(7, 1);
    b.pantalla = Pantalla(8, 1, 2);
    // Both pass because neither is posted yet: each sees 10 against its 8.
    for (Ventana* v : {&a, &b}) ASSERT_TRUE(ExistenciasReales(v->pantalla, false));
    RutinasProcesoRq rutinasB = Rutinas(b);
    // A fresh check would already see the reduced stock and refuse early; the test needs the
    // refusal to come from the posting.
    rutinasB.existencias = [] { return true; };  // checked above, before the user's pause
    ProcesoRq segunda;
    if (EsPostgres()) {
        // A's processing holds A1's rows while B's processing starts.
        ASSERT_TRUE(con->BeginTrans());
        // Posts A's requisition directly inside the open transaction, so that its locks last until
        // the commit below.
        ASSERT_EQ(AfectaExistencias(*con, {&DescriptorRequisicion(), {1, kForClaveRequisicion, 7, 1}, kMomentoProcesoRq}),
                  ResultadoStock::Procesado);
        std::thread estacion([&] {
            // The thread needs a connection of its own, because con is inside the open
            // transaction. It writes segunda by reference, which is read after the join.
            auto con2 = base->Abre();
            segunda = ProcesaRequisicion(ContextoSesion(con2, {}, gEmpClave), rutinasB, kMomentoProcesoRq);
        });
        QThread::msleep(300);  // B waits on A1's rows
        ASSERT_TRUE(con->CommitTrans());
        estacion.join();
    } else {
        // Here the two run one after the other on the same connection; the second still finds 2,
        // since its own early check was replaced.
        ASSERT_EQ(ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(a), kMomentoProcesoRq).resultado, ResultadoProcesoRq::Procesada);
        segunda = ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), rutinasB, kMomentoProcesoRq);
    }
    EXPECT_EQ(segunda.resultado, ResultadoProcesoRq::Rechazada);
    EXPECT_EQ(segunda.mensaje, requisiciones::textos::kMayorExistencia);
    EXPECT_EQ(segunda.icono, Icono::Informacion);
    EXPECT_EQ(Estatus(7, 1), QStringLiteral("A"));
    EXPECT_EQ(Estatus(8, 1), QString());
    // Just A's movement, 10 - 8 = 2. No row for B2, so B's first line was not kept.
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Folio, PRD_Codigo, KAR_Existencia FROM INV_Kardex WHERE KAR_ForClave = 1")),
              QStringList{QStringLiteral("7|A1|2")});
    // The lowest over the stored rows of A1: warehouse 1 has 2 left and warehouse 2 still has its
    // 10.
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(EXI_ExistenciaActual) FROM INV_Existencias WHERE PRD_Codigo = 'A1'")).toInt(), 2);
    const QStringList posteado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    // An empty difference means the rebuild wrote the same stock as the processing.
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
}

// The stored line says 1 at 1 with amount 0, and the grid says 3 at 3.3333. The grid wins: 3 x
// 3.3333 = 9.9999, which rounds to 10.00.
TEST_P(ProcesaRq, ExtendidaPosteaCantidadPorCostoDeLaRejillaAlCentavo)
{
    // An entry: what it posts is the line's own amount.
    Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "1", "1", "0"}}, "E", 2);
    Ventana v;
    v.pantalla = Pantalla(7, 1);
    v.pantalla.extendida = true;
    v.pantalla.primeraFila = 1;
    v.pantalla.filas = {1};
    v.pantalla.lineasRejilla = {{0, TextoAMoneda(QStringLiteral("3")), TextoAMoneda(QStringLiteral("3.3333"))}};
    ASSERT_EQ(ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq).resultado, ResultadoProcesoRq::Procesada);
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Cantidad, KAR_Importe FROM INV_Kardex WHERE KAR_ForClave = 1")),
              QStringList{QStringLiteral("3|10")});
    // The rounded amount is also written back to the stored line, so document and kardex agree.
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT DRQ_Importe FROM INV_DetalleRequisicion"))).Texto(),
              QStringLiteral("10.0000"));
}

TEST_P(ProcesaRq, FallaEnLaTransaccionNoDejaRastro)
{
    // The grid shows a second line the store does not hold.
    Requisicion(7, 1, kFechaProcesoRq, "", {{"A1", "1", "2.5", "2.5"}});
    const QStringList antes = Foto();
    Ventana v;
    // Two lines on the screen against one stored: the first can be written and the second has no
    // row to go to, which makes the processing fail after it has begun.
    v.pantalla = Pantalla(7, 1, 2);
    v.pantalla.extendida = true;
    v.pantalla.lineasRejilla = {{0, TextoAMoneda(QStringLiteral("1")), TextoAMoneda(QStringLiteral("2.5"))},
                                {1, TextoAMoneda(QStringLiteral("1")), TextoAMoneda(QStringLiteral("2.5"))}};
    const auto r = ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq);
    EXPECT_EQ(r.resultado, ResultadoProcesoRq::Fallida);
    EXPECT_EQ(r.mensaje, kErrorProcesoStock);
    EXPECT_EQ(r.titulo, QStringLiteral("ERROR"));
    // Besides the stock, the line's amount, the status and the audit are checked below, since the
    // processing writes them as well.
    EXPECT_EQ(Diferencia(Foto(), antes), "");
    EXPECT_EQ(Estatus(7, 1), QString());
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT DRQ_Importe FROM INV_DetalleRequisicion"))).Texto(),
              QStringLiteral("2.5000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 3")).toInt(), 0);
}

// The rebuild must reach the same stock from the documents alone, including the average cost that
// the entry moves.
TEST_P(ProcesaRq, LaRegeneracionRepiteLoPosteado)
{
    // An entry at another cost and an exit in warehouse 1, an exit in warehouse 2.
    Requisicion(5, 1, QDate(2026, 11, 3), "", {{"A1", "4", "4", "16"}}, "E", 1);
    // The exits are stored with cost and amount 0.
    Requisicion(6, 1, QDate(2026, 11, 4), "", {{"A1", "5", "0", "0"}});
    Requisicion(6, 2, QDate(2026, 11, 2), "", {{"A1", "2", "0", "0"}});
    // Folio 6 exists in both warehouses, so each pair names folio and warehouse.
    for (const auto& [folio, almacen] : {std::pair{5, 1}, std::pair{6, 1}, std::pair{6, 2}}) {
        Ventana v;
        v.pantalla = Pantalla(folio, almacen);
        ASSERT_EQ(ProcesaRequisicion(ContextoSesion(con, {}, gEmpClave), Rutinas(v), kMomentoProcesoRq).resultado, ResultadoProcesoRq::Procesada)
            << folio << "/" << almacen;
    }
    const QStringList posteado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 1, 1), {}, {}).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
    // In warehouse 1 the balance goes 10 + 4 = 14 and 14 - 5 = 9; in warehouse 2 it is 10 - 2 = 8.
    // The numbering starts at 2 because the opening entry is each warehouse's first movement of
    // A1.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Clave, KAR_Consecutivo, KAR_Tipo, KAR_Existencia FROM INV_Kardex "
                                   "WHERE KAR_ForClave = 1 ORDER BY ALM_Clave, KAR_Consecutivo")),
              (QStringList{QStringLiteral("1|2|2|14"), QStringLiteral("1|3|12|9"), QStringLiteral("2|2|12|8")}));
}

}  // namespace

// Runs the tests above once for each engine it instantiates.
PROVEXA_INSTANCIA_MOTORES(ProcesaRq);

}  // namespace provexa::pruebas
