// The tracking report: its condition built from the filter window, each kind of request block
// as printed and read back from the PDF, the count of requests, and a filter that finds
// nothing.

#include "requests/base_gestiones_informe.h"
#include "requests/gestiones_informe.h"

namespace provexa::pruebas {

namespace {

// Fixed "today" handed to ImprimeGestiones, so the days printed come from plain subtraction and
// not from the clock: request 101 has a status date two days earlier and must print "2 días".
const QDate kHoyGestionesInforme(2026, 3, 10);

// Decodes the literal as UTF-8. The expected sentences carry accents, which a Latin-1 conversion
// would turn into two characters each, and no comparison would match.
QString TextoGestionesInforme(const char* t) { return QString::fromUtf8(t); }

// Inserts requests, quotations and orders, has the report printed, and compares what is read back
// from the PDF. SolicitudesDeBloques, FiltroTodas and CuerpoGestiones are shared by the two tests
// that print; the condition test needs none of them.
class GestionesInforme_ : public PruebaGestionesInforme {
protected:
    // The requests of the blocks (see the table of the test).
    void SolicitudesDeBloques()
    {
        // One base time for the six requests, each a minute after the last, so the time in a
        // heading also identifies the request: 101 prints 08:00 and 105 prints 08:04.
        const QDateTime elab(QDate(2026, 3, 1), QTime(8, 0));
        SolicitudDeInforme({.folio = 101, .situacion = 1, .elaborada = elab, .fechaSituacion = kHoyGestionesInforme.addDays(-2)});
        // The blanks around ANA are deliberate input: the block expects "Atención Compras: ANA",
        // trimmed. Without a purchasing number this rejected request gets the rejection sentences
        // and its waiting days.
        SolicitudDeInforme({.folio = 102, .situacion = 3, .elaborada = elab.addSecs(60),
                            .fechaSituacion = kHoyGestionesInforme.addDays(-3), .recibio = QStringLiteral(" ANA ")});
        // Same situation as 102 but with purchasing number 950, which leads to the quotation
        // inserted below. Its block then shows that quotation in place of the rejection sentences
        // and the waiting days.
        SolicitudDeInforme({.folio = 103, .situacion = 3, .elaborada = elab.addSecs(120),
                            .fechaSituacion = kHoyGestionesInforme.addDays(-3), .consecCOM = 950});
        // Its own number, 960, has no quotation here. The one expected in its block is 970, that
        // of request 110, so the block can only come out right by going through the concentrate.
        SolicitudDeInforme({.folio = 104, .situacion = 2, .elaborada = elab.addSecs(180),
                            .fechaSituacion = kHoyGestionesInforme.addDays(-4), .consecCOM = 960, .concentrado = 110});
        // Type 3 with an order folio and no purchasing number: the block takes the supplier from
        // the request and the order from folio 71, and passes through no quotation.
        SolicitudDeInforme({.folio = 105, .situacion = 2, .tipo = 3, .elaborada = elab.addSecs(240),
                            .fechaSituacion = kHoyGestionesInforme.addDays(-1), .folioORC = 71, .proveedor = 2});
        // The concentrate that 104 points to. It owns number 970, and no block case prints it
        // alone, but it does count as a request with purchasing steps in the counting test.
        SolicitudDeInforme({.folio = 110, .situacion = 2, .elaborada = elab.addSecs(300),
                            .fechaSituacion = kHoyGestionesInforme.addDays(-1), .consecCOM = 970});
        for (int folio : {101, 102, 103, 110}) LineaDeInforme(folio, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta"), 3);
        LineaDeInforme(104, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta"), 3);
        // Status X makes this line the pending product of 104, while P-001 above stays out of that
        // list. The blanks around the description must be gone in "P-002-Tóner negro 2.000".
        LineaDeInforme(104, 2, QStringLiteral("P-002"), QStringLiteral(" Tóner negro "), 2, QStringLiteral("X"));
        // This line is expected in the block of 105 although that case leaves the quotation detail
        // off: the flag hides quotation lines, not the lines of a request ordered directly.
        LineaDeInforme(105, 1, QStringLiteral("P-016"), QStringLiteral("Engrapadora"), 2);
        // The rejected request with a purchasing number: a quotation left out of the comparison.
        CotizacionDeInforme({.consecCOM = 950, .folioSolicitud = 103, .elaborada = QDateTime(QDate(2026, 3, 2), QTime(10, 15)),
                             .enCuadro = false, .orden = 0});
        // Printed in the block of 103 because that case turns the quotation detail on; it gives
        // the "P-001-Papel bond carta 3.000" line under the heading 950-1-1.
        LineaCotizacionDeInforme(950, 1, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta"), 3);
        // The concentrate: a quotation in a made comparison table, ordered.
        CotizacionDeInforme({.consecCOM = 970, .folioSolicitud = 110, .elaborada = QDateTime(QDate(2026, 3, 3), QTime(9, 30)),
                             .enCuadro = true, .cuadro = QDateTime(QDate(2026, 3, 4), QTime(12, 30)),
                             .elaboro = QStringLiteral(" LUIS "), .cotizada = QDateTime(QDate(2026, 3, 3), QTime(17, 0)),
                             .cotizo = QStringLiteral("PEDRO"), .orden = 80});
        // Case 104 runs with the detail off, so this quantity of 6 must not appear in its block.
        // If it did, the full comparison of the body would fail.
        LineaCotizacionDeInforme(970, 1, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta"), 6);
        // The last two numbers of an order come out as words: 1 and 1 give COMPRA and ALMACEN for
        // order 80, 2 and 3 give TRABAJO and CARGO DIRECTO for order 71.
        OrdenDeInforme(80, QDateTime(QDate(2026, 3, 5), QTime(16, 45)), 1, 1);
        OrdenDeInforme(71, QDateTime(QDate(2026, 3, 6), QTime(9, 5)), 2, 3);
    }
    // The widest filter, which each printing test then narrows. The dates are not set here, and a
    // filter without dates adds no date condition.
    solicitudes::FiltroGestiones FiltroTodas()
    {
        solicitudes::FiltroGestiones f;
        f.tipos.fill(true);
        f.situaciones.fill(true);
        // With both boxes ticked no condition on the purchasing number is added, as the first case
        // of CondicionDelFiltro shows. Clearing one of them is what restricts the report.
        f.sinTramitar = f.conTramites = true;
        return f;
    }
    // The body of the printout: what follows the title.
    QStringList CuerpoGestiones()
    {
        // Uses EXPECT and not ASSERT because the function returns a value. When the title is
        // missing it dumps the printed lines and returns an empty list, since mid(i + 1) with i =
        // -1 would hand back the whole printout as if it were the body.
        const QStringList l = LineasPdfInforme();
        const int i = l.indexOf(QStringLiteral("RELACION DE GESTIONES DE SOLICITUDES DE MATERIALES Y SERVICIOS."));
        EXPECT_GE(i, 0) << l.join(QLatin1Char('\n')).toStdString();
        return i < 0 ? QStringList() : l.mid(i + 1);
    }
};

}  // namespace

// Checks the text and the bound values of the condition without running it. Each case changes a
// common base filter, and the same text is expected for whatever engine the connection reports.
TEST_P(GestionesInforme_, CondicionDelFiltro)
{
    using solicitudes::FiltroGestiones;
    using solicitudes::InformeSolicitudes;
    const QDate ini(2026, 3, 1), fin(2026, 3, 31);
    // The upper limit is exclusive and falls on the day after the last one: for March 31 the value
    // bound is April 1 at 00:00, so requests made at any hour of the 31st are included.
    const QDateTime desde(ini, QTime(0, 0)), hasta(fin.addDays(1), QTime(0, 0));
    struct Caso {
        const char* nombre;
        std::function<void(FiltroGestiones&)> ajuste;
        QString texto;
        QVariantList valores;
    };
    // The values must follow the order of the question marks: types, situations, dates, direction
    // and department, subdirection, purchasing steps, person. A folio replaces the rest, which is
    // why its case binds just 77 although types, situations and dates remain set.
    const Caso casos[] = {
        {"tipos, situaciones y fechas", [](FiltroGestiones&) {},
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?) AND "
                        "((SMSC_FechaElab >= ?) AND (SMSC_FechaElab < ?))"),
         {1, 3, 1, desde, hasta}},
        {"un folio deja fuera todo lo demás", [](FiltroGestiones& f) { f.solicitud = 77; f.sinTramitar = true; },
         QStringLiteral("(SMSC_Consecutivo = ?)"), {77}},
        {"sin tipos ni situaciones: sólo las fechas",
         [](FiltroGestiones& f) { f.tipos.fill(false); f.situaciones.fill(false); },
         QStringLiteral("((SMSC_FechaElab >= ?) AND (SMSC_FechaElab < ?))"), {desde, hasta}},
        {"fecha inicial vacía: sin límite inferior", [](FiltroGestiones& f) { f.fechaInicial = QDate(); },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?) AND (SMSC_FechaElab < ?)"),
         {1, 3, 1, hasta}},
        {"fechas vacías o anteriores a 2000: sin condición",
         [](FiltroGestiones& f) { f.fechaInicial = QDate(); f.fechaFinal = QDate(1999, 12, 31); },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?)"), {1, 3, 1}},
        {"quinta casilla visible: situación 5",
         [](FiltroGestiones& f) { f.situaciones[5] = true; f.caja5Visible = true; },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ? OR SMSC_Situacion = ?) AND "
                        "((SMSC_FechaElab >= ?) AND (SMSC_FechaElab < ?))"),
         {1, 3, 1, 5, desde, hasta}},
        {"quinta casilla oculta: no cuenta", [](FiltroGestiones& f) { f.situaciones[5] = true; },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?) AND "
                        "((SMSC_FechaElab >= ?) AND (SMSC_FechaElab < ?))"),
         {1, 3, 1, desde, hasta}},
        {"dirección, departamento y subdirección; sin trámite",
         [](FiltroGestiones& f) { f.direccion = 3; f.departamento = 2; f.subdireccion = 4; f.conTramites = false; },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?) AND "
                        "((SMSC_FechaElab >= ?) AND (SMSC_FechaElab < ?)) AND (DYD_ClaveDire = ? AND DYD_ClaveDepa = ?) AND "
                        "(SDD_ClaveSubDire = ?) AND (COALESCE(SMSC_ConsecCOM, 0) = 0)"),
         {1, 3, 1, desde, hasta, 3, 2, 4}},
        {"subdirección sin dirección; con trámites",
         [](FiltroGestiones& f) { f.subdireccion = 4; f.sinTramitar = false; },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?) AND "
                        "((SMSC_FechaElab >= ?) AND (SMSC_FechaElab < ?)) AND (SDD_ClaveSubDire = ?) AND (SMSC_ConsecCOM > 0)"),
         {1, 3, 1, desde, hasta, 4}},
        {"tiempos: fecha de la solicitud, con trámites también con orden, persona",
         [](FiltroGestiones& f) {
             // This report moves the date condition from SMSC_FechaElab to SMSC_FechaSolMA, and
             // lets an order folio count as a purchasing step as well as a purchasing number.
             f.informe = InformeSolicitudes::Tiempos;
             f.sinTramitar = false;
             // Compared as a prefix, trimmed and in capitals: " ana " binds the length 3 and
             // "ANA", so a longer name beginning with ANA would match too.
             f.persona = QStringLiteral(" ana ");
         },
         QStringLiteral("(SMSC_Tipo1SolMA = ? OR SMSC_Tipo1SolMA = ?) AND (SMSC_Situacion = ?) AND "
                        "((SMSC_FechaSolMA >= ?) AND (SMSC_FechaSolMA < ?)) AND (SMSC_ConsecCOM > 0 OR SMSC_FolioORC > 0) AND "
                        "(UPPER(SUBSTR(SMSC_Recibio, 1, ?)) = ?)"),
         {1, 3, 1, desde, hasta, 3, QStringLiteral("ANA")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new filter for each case, so that what one adjustment changes does not reach the next.
        // The adjustment must run after the base values below, because several cases clear them.
        FiltroGestiones f;
        f.tipos[1] = f.tipos[3] = true;
        f.situaciones[1] = true;
        f.fechaInicial = ini;
        f.fechaFinal = fin;
        f.sinTramitar = f.conTramites = true;
        c.ajuste(f);
        const CondicionSQL r = solicitudes::CondicionGestiones(f, con->motor());
        EXPECT_EQ(r.texto.toStdString(), c.texto.toStdString());
        EXPECT_EQ(r.valores, c.valores);
    }
}

// Prints one request per case and compares the whole body, so a missing, extra or misplaced
// sentence fails. The waiting days are counted back from the fixed date: 102 was rejected on March
// 7, hence "3 días".
TEST_P(GestionesInforme_, BloquesDeCadaSolicitud)
{
    SolicitudesDeBloques();
    struct Caso {
        const char* nombre;
        int folio;
        bool detalle, pendientes;
        QStringList lineas;
    };
    // Case 103 has the detail on and 104 the pending products on; the other three have both off.
    // The 98-character rules tell the lists apart: equals signs open a product list, asterisks
    // open the pending products.
    const Caso casos[] = {
        {"en valoración", 101, false, false,
         {TextoGestionesInforme("Solicitud NO. 101 Fecha : 01/mar/2026 08:00"),
          TextoGestionesInforme("NO se han elaborado GESTIONES debido a que la Solicitud NO HA SIDO AUTORIZADA por la Dirección "
                                "del Area, está señalada como en \"VALORACION\"."),
          TextoGestionesInforme("La Solicitud a la fecha tiene 2 días en espera.")}},
        {"rechazada sin números", 102, false, false,
         {TextoGestionesInforme("Solicitud NO. 102 Fecha : 01/mar/2026 08:01"), TextoGestionesInforme("Atención Compras: ANA"),
          TextoGestionesInforme("La Solicitud está marcada como \"RECHAZADA\"."), TextoGestionesInforme("NO se le hicieron gestiones."),
          TextoGestionesInforme("La Solicitud a la fecha tiene 3 días que se rechazó.")}},
        {"rechazada con número de compras: su cotización fuera del cuadro", 103, true, false,
         {TextoGestionesInforme("Solicitud NO. 103 Fecha : 01/mar/2026 08:02"),
          TextoGestionesInforme("Cotización: 950-1-1 02/mar/2026 10:15"), TextoGestionesInforme("Proveedor : Papelera del Norte"),
          TextoGestionesInforme("* Esta Cotización no se consideró para el CUADRO DE COTIZACIONES."), QString(98, QLatin1Char('=')),
          TextoGestionesInforme("Cant."), TextoGestionesInforme("P-001-Papel bond carta 3.000")}},
        {"concentrada: las cotizaciones del concentrado y sus propios pendientes", 104, false, true,
         {TextoGestionesInforme("Solicitud NO. 104 Fecha : 01/mar/2026 08:03"),
          TextoGestionesInforme("La Solicitud paso a formar un CONCENTRADO DE COMPRAS (110)."),
          TextoGestionesInforme("Cotización: 970-1-1 03/mar/2026 09:30"), TextoGestionesInforme("Proveedor : Papelera del Norte"),
          TextoGestionesInforme("Se elaboró el CUADRO DE COTIZACIONES el 04/mar/2026 a las 12:30"),
          TextoGestionesInforme("LUIS elaboró el cuadro."),
          TextoGestionesInforme("Por el Proveedor cotizó PEDRO el 03/mar/2026 a las 17:00"),
          TextoGestionesInforme("Para esta cotización se elaboró la ORDEN DE COMPRA No. 80 el 05/mar/2026 a las 16:45."),
          TextoGestionesInforme("El tipo de orden fué COMPRA y la entrega sería en el ALMACEN."), QString(98, QLatin1Char('*')),
          TextoGestionesInforme("PRODUCTOS PENDIENTES DE COTIZAR:"), TextoGestionesInforme("P-002-Tóner negro 2.000")}},
        {"contrato con orden", 105, false, false,
         {TextoGestionesInforme("Solicitud NO. 105 Fecha : 01/mar/2026 08:04"),
          TextoGestionesInforme("Solicitud señalada como * CONTRATO *"), TextoGestionesInforme("Proveedor : Sin documentos"),
          TextoGestionesInforme("Para esta Solicitud se elaboró la ORDEN DE COMPRA No. 71 el 06/mar/2026 a las 09:05."),
          TextoGestionesInforme("El tipo de orden fué TRABAJO y la entrega sería CARGO DIRECTO."), QString(98, QLatin1Char('=')),
          TextoGestionesInforme("Cant."), TextoGestionesInforme("P-016-Engrapadora 2.000")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        solicitudes::FiltroGestiones f = FiltroTodas();
        // The folio makes the condition ignore the other fields, so the types and situations of
        // FiltroTodas play no part in choosing the request.
        f.solicitud = c.folio;
        f.detalleCotizaciones = c.detalle;
        f.pendientes = c.pendientes;
        // Stops the test when nothing was printed, as the body is read from the PDF this call
        // produces.
        ASSERT_EQ(solicitudes::ImprimeGestiones(con, f, kHoyGestionesInforme), solicitudes::FinInforme::Impreso);
        // The count closes each printout and keeps the plural for a single request: "1
        // Solicitudes."
        EXPECT_EQ(CuerpoGestiones(), c.lineas + QStringList{TextoGestionesInforme("1 Solicitudes.")});
    }
}

TEST_P(GestionesInforme_, CuentaLasSolicitudesYNadaSinResultados)
{
    SolicitudesDeBloques();
    solicitudes::FiltroGestiones f = FiltroTodas();
    f.conTramites = false;  // 101, 102 and 105 have no purchasing number
    ASSERT_EQ(solicitudes::ImprimeGestiones(con, f, kHoyGestionesInforme), solicitudes::FinInforme::Impreso);
    const QStringList cuerpo = CuerpoGestiones();
    ASSERT_FALSE(cuerpo.isEmpty());
    // The period in the search text matters: the block of 101 also says "la Solicitud NO HA SIDO
    // AUTORIZADA", which must not count as another heading.
    EXPECT_EQ(cuerpo.filter(QStringLiteral("Solicitud NO. ")).size(), 3);
    // The count is written with one leading blank.
    const QStringList rejilla = RejillaInforme();
    EXPECT_TRUE(rejilla.contains(QStringLiteral(" 3 Solicitudes."))) << rejilla.join(QLatin1Char('\n')).toStdString();

    // No request was given this direction, so the result is empty. The same test printed a PDF
    // just above, and even so none may be found afterwards.
    f.direccion = 9;
    EXPECT_EQ(solicitudes::ImprimeGestiones(con, f, kHoyGestionesInforme), solicitudes::FinInforme::SinDatos);
    EXPECT_FALSE(HayPdfInforme());
}

// Parameterized tests need an instantiation to run; without this line the TEST_P bodies above
// would compile but never be executed.
PROVEXA_INSTANCIA_MOTORES(GestionesInforme_);

}  // namespace provexa::pruebas
