// The other entries and exits document without a window: what the window shows after each
// event, the date rule, the folios (proposal, reservations, a folio taken meanwhile), the saves
// that are refused, the audit texts, BAJA and a save over a document changed elsewhere.

#include <QThread>
#include <functional>
#include <thread>

#include "base_oes.h"
#include "core/consultas_empresa.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/movements/guarda_documento_stock.h"
#include "core/version_documento.h"
#include "inventory/movements/textos_oes.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives an oes::DocumentoOES through the calls its window would make and checks what each leaves
// behind: the view state, the dialog texts and the stored rows. Many tests start from an exit
// saved by SalidaGuardadaOES, then edit, post or cancel it, sometimes with a second document
// opened on its own connection as another workstation. Dialog answers are queued in dialogos
// before the call that asks, and dialogos is cleared first where the texts or counts that follow
// must belong to that call. The user's warehouse, the process date and the supervisor's answer are
// globals, so a test that depends on one sets it before acting.
class DocumentoOESPrueba : public PruebaOES {
protected:
    // Banner, enabled controls (type, origin, warehouse, observations, date, options, grid),
    // toolbar (Alta, Anterior, Baja, Localizar, Cambio, Fin, Inicio, Otro, Siguiente, Guardar),
    // Cancel shown and printing.
    static QString VistaOES(const oes::DocumentoOES& d)
    {
        const oes::EstadoOES& e = d.estado;
        // The first flag set wins, in the order ALTA, ACT, BAJA, so a state with two banners on
        // would show just the earlier one. The dash is a stored document neither processed nor
        // cancelled.
        QString s = e.mensajeALTA ? QStringLiteral("ALTA") : e.mensajeACTUALIZADA ? QStringLiteral("ACT")
                                                       : e.mensajeBAJA           ? QStringLiteral("BAJA")
                                                                                 : QStringLiteral("-");
        s += QLatin1Char(' ');
        // One digit per control in the order of this list. "0111001" reads as type locked, origin,
        // warehouse and observations open, date and options locked, grid open; reordering the list
        // changes the meaning of every expected string.
        for (bool b : {e.tipo, e.origen, e.almacen, e.observaciones, e.fecha, e.opciones, e.rejilla})
            s += b ? QLatin1Char('1') : QLatin1Char('0');
        s += QLatin1Char(' ');
        using ui::BotonBarra;
        // Ten digits in this order. "1110111110" has Localizar and Guardar off and the rest on,
        // while "0000000001" leaves Guardar alone, the view of a document with unsaved changes.
        for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                             BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro,
                             BotonBarra::Siguiente, BotonBarra::Guardar})
            s += e.barra.Habilitado(b) ? QLatin1Char('1') : QLatin1Char('0');
        s += QLatin1Char(' ');
        s += e.barra.viCANCELAR() ? QLatin1Char('C') : QLatin1Char('-');
        s += e.imprimir ? QLatin1Char('P') : QLatin1Char('-');
        return s;
    }
    // Replaces the supervisor password dialog with one that answers at once through the global
    // gClaveSupervisorOK. It has to be installed before the action that asks for the password.
    void ClaveSupervisorOES(bool acepta)
    {
        // The answer is captured by value because the callback runs after this function has
        // returned.
        InstalaDialogosSupervisor([acepta] { gClaveSupervisorOK = acepta; }, {});
    }
    // Writes a bare header straight to the table, without lines, reservation or audit row, as if
    // another program had taken the folio. Status is left empty, so it counts as not processed. A
    // failed ASSERT here leaves this helper but not the test that called it.
    void CuerpoOES(int empresa, int formato, int folio, const char* tipo)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, "
                                                    "CES_Folio, TES_Tipo, TES_Clave, TOD_Clave, CES_Estatus, ALM_Clave) "
                                                    "VALUES (?, ?, ?, ?, ?, 1, 1, '', 1)"),
                                     {empresa, QDate(2026, 3, 2), formato, folio, QString::fromLatin1(tipo)}),
                  1);
    }
    // Reservations as "computer|key|folio". The sort makes the lists comparable whatever the order
    // in which the rows were written.
    QStringList ReservasOES()
    {
        return Filas(QStringLiteral("SELECT FOU_NombreComputadora, FOU_ForClave, FOU_Folio FROM GEN_FolioUtilizado "
                                    "ORDER BY FOU_NombreComputadora, FOU_ForClave, FOU_Folio"));
    }
    // A saved exit of 4 units of A1 from warehouse 1 (with 10 in stock).
    std::unique_ptr<oes::DocumentoOES> SalidaGuardadaOES()
    {
        // Stock goes in before the document is opened, so that the exit of 4 has units to draw on.
        // The checks below are EXPECT because the fatal ASSERT macros cannot be used in a function
        // that returns a value.
        ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
        auto d = AbreOES();
        EncabezadoOES(*d, false, 1, 1, 1);
        EXPECT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("4")));
        EXPECT_TRUE(d->Guardar());
        return d;
    }
};

// The steps share one document and each starts from the state the previous one left, so they
// cannot be reordered or run alone. After a first failure the later ones may fail as a
// consequence.
TEST_P(DocumentoOESPrueba, CadaEventoDejaSuVista)
{
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    // Setting up the stock leaves a document of its own, so headers and lines are emptied
    // afterwards to give a company without documents. The stock tables are not touched.
    Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
    ClaveSupervisorOES(true);
    auto d = AbreOES();
    struct Paso {
        const char* nombre;
        std::function<void()> evento;
        QString vista;
    };
    // Each step has an event and the view expected after it, written in the code of VistaOES. An
    // ASSERT inside a lambda returns from that lambda alone; the loop still compares the view.
    const std::vector<Paso> pasos{
        {"empresa sin documentos", [] {}, QStringLiteral("ALTA 1111111 0000000000 --")},
        {"tipo tecleado", [&] { ASSERT_TRUE(d->ValidaCampo(oes::CampoOES::Tipo, 1)); d->Modificado(oes::CampoOES::Tipo, 1); },
         QStringLiteral("ALTA 1111111 0000000001 C-")},
        {"guardado",
         [&] {
             d->EligeTipo(false);
             // Each field is checked first and reported as changed only once accepted, the order
             // in which leaving a field in the window works. Key 1 is used for type, origin and
             // warehouse alike.
             for (auto c : {oes::CampoOES::Tipo, oes::CampoOES::Origen, oes::CampoOES::Almacen}) {
                 ASSERT_TRUE(d->ValidaCampo(c, 1));
                 d->Modificado(c, 1);
             }
             // Entering the grid answers false once type, origin and warehouse have been accepted;
             // the line is typed after that.
             ASSERT_FALSE(d->EntraRejilla());
             ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("4")));
             ASSERT_TRUE(d->Guardar());
         },
         QStringLiteral("- 0111001 1110111110 -P")},
        {"observaciones cambiadas", [&] { d->Modificado(oes::CampoOES::Observaciones, QStringLiteral("X")); },
         QStringLiteral("- 0111001 0000000001 C-")},
        {"cancelar guardado", [&] { d->Cancelar(); }, QStringLiteral("- 0111001 1110111110 -P")},
        {"procesado", [&] { ASSERT_TRUE(d->Procesar()); }, QStringLiteral("ACT 0000000 1110111110 -P")},
        {"otro y folio sin documento",
         [&] {
             // Folio 77 has no document, so the view stays in ALTA with the fields open, yet the
             // toolbar and printing are still those of the document shown before. The cancel in
             // the next step is what brings the toolbar of a new document.
             d->Otro();
             d->Modificado(oes::CampoOES::Folio, 77);
         },
         QStringLiteral("ALTA 1111111 1110111110 -P")},
        {"cancelar nuevo", [&] { d->Cancelar(); }, QStringLiteral("ALTA 1111111 1100011010 --")},
        {"procesado cargado", [&] { d->Modificado(oes::CampoOES::Folio, 1); }, QStringLiteral("ACT 0000000 1110111110 -P")},
        {"baja", [&] { dialogos.respuestas = {Respuesta::Si}; ASSERT_TRUE(d->Baja()); },
         QStringLiteral("BAJA 0000000 1110111110 -P")},
        {"cancelado cargado", [&] { d->Modificado(oes::CampoOES::Folio, 1); }, QStringLiteral("BAJA 0000000 1110111110 -P")},
    };
    // The event runs before the view is taken, so each expected string describes the state after
    // its step.
    for (const Paso& p : pasos) {
        p.evento();
        EXPECT_EQ(VistaOES(*d), p.vista) << p.nombre;
    }
    // The tables were empty when the exit was saved, so it got folio 1, and the last step loaded
    // that same folio again.
    EXPECT_EQ(d->encabezado.folio, 1);
}

// With the process date at 1 March, a document of 20 February is too early and raises the
// question. Answering yes and moving the process date to 10 February lets it stand; moving it to
// 25 February still leaves it too early, and the date falls back to today.
TEST_P(DocumentoOESPrueba, ReglaDeLaFecha)
{
    auto d = AbreOES();
    struct Caso {
        const char* nombre;
        QDate fecha;
        bool procesado;
        std::optional<Respuesta> respuesta;  // none: no question
        QDate movidaA;                       // the process date the dialog leaves (invalid: unchanged)
        QDate queda;
    };
    const QDate hoy = kHoyOES;
    // A future date becomes today without a question, even on a processed document. A processed
    // document keeps an earlier date without being asked, which is the one place where the flag
    // changes the result.
    const std::vector<Caso> casos{
        {"sí, movida antes", QDate(2026, 2, 20), false, Respuesta::Si, QDate(2026, 2, 10), QDate(2026, 2, 20)},
        {"sí, movida sin alcanzar", QDate(2026, 2, 20), false, Respuesta::Si, QDate(2026, 2, 25), hoy},
        {"sí, no movida", QDate(2026, 2, 20), false, Respuesta::Si, {}, hoy},
        {"no", QDate(2026, 2, 20), false, Respuesta::No, {}, hoy},
        {"cancelar", QDate(2026, 2, 20), false, Respuesta::Cancelar, {}, hoy},
        {"futura", QDate(2026, 3, 20), false, std::nullopt, {}, hoy},
        {"en rango", QDate(2026, 3, 10), false, std::nullopt, {}, QDate(2026, 3, 10)},
        {"procesado anterior", QDate(2026, 2, 20), true, std::nullopt, {}, QDate(2026, 2, 20)},
        {"procesado futura", QDate(2026, 3, 20), true, std::nullopt, {}, hoy},
    };
    for (const Caso& c : casos) {
        // Set again for each case because the dialog of an earlier case may have moved it.
        gFechaProceso = QDate(2026, 3, 1);
        const QDate movida = c.movidaA;
        // The second callback stands for the dialog that changes the process date. With an invalid
        // date it leaves the global alone, as a user who closes it without a change.
        InstalaDialogosSupervisor({}, [movida] {
            if (movida.isValid()) gFechaProceso = movida;
        });
        dialogos.Limpia();
        // An answer is queued only where a question is expected; the count below then shows that
        // none was asked in the other cases.
        if (c.respuesta) dialogos.respuestas = {*c.respuesta};
        // The flag is set directly on the state, so the rule is tested for a processed document
        // without having to post one.
        d->estado.mensajeACTUALIZADA = c.procesado;
        EXPECT_EQ(d->ReglaFecha(c.fecha), c.queda) << c.nombre;
        // Exactly one question even when the moved date still falls short: the rule does not ask a
        // second time, it returns today.
        EXPECT_EQ(dialogos.Cuenta(oes::textos::kFechaMinimaProceso), c.respuesta ? 1 : 0) << c.nombre;
    }
}

TEST_P(DocumentoOESPrueba, FoliosPropuestosReservadosYTomadosEntretanto)
{
    // Company 1 has folio 4 in format 1, so the next would be 5. The 9 of the other company and
    // the 30 of the other format must not raise it.
    CuerpoOES(1, 1, 4, "E");
    CuerpoOES(2, 1, 9, "E");   // another company
    CuerpoOES(1, 19, 30, "E");  // another format
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    // Folio 5 is held by another workstation for entries.
    Ejecuta(QStringLiteral("INSERT INTO GEN_FolioUtilizado (EMP_Clave, FOU_NombreComputadora, FOU_ForClave, FOU_Folio) "
                           "VALUES (1, 'OTRA', 2, 5)"));
    auto d = AbreOES();
    // The highest stored folio is 4 and 5 is reserved by OTRA, so the proposal is 6, and it is
    // reserved at once under this computer's name.
    d->Alta();
    EXPECT_EQ(d->encabezado.folio, 6);
    EXPECT_EQ(ReservasOES(), (QStringList{"ESTACION1|2|6", "OTRA|2|5"}));
    // Switching to exits moves the reservation to the exits' key.
    d->EligeTipo(false);
    // The folio stays 6 and only the key of the reservation goes from 2 to 3; the other computer's
    // row is left alone.
    EXPECT_EQ(ReservasOES(), (QStringList{"ESTACION1|3|6", "OTRA|2|5"}));

    // Meanwhile an entry of another workstation takes folio 6; this exit is saved as 7.
    CuerpoOES(1, 1, 6, "E");
    for (auto c : {oes::CampoOES::Tipo, oes::CampoOES::Origen, oes::CampoOES::Almacen}) {
        ASSERT_TRUE(d->ValidaCampo(c, 1));
        d->Modificado(c, 1);
    }
    // The grid is entered after the three fields are accepted and before the line is typed, as in
    // the window.
    ASSERT_FALSE(d->EntraRejilla());
    ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("2")));
    dialogos.Limpia();
    // Entries and exits share the numbering of format 1, so an entry with folio 6 blocks an exit
    // with folio 6. The save has to find this out itself, since the reservation did not stop the
    // other row.
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(d->encabezado.folio, 7);
    // The message names the new folio and the one it replaces, 7 and 6, and is the one dialog of
    // the whole save.
    EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kFolioMovido.arg(7).arg(6)});
    // Rows read format, folio, type, warehouse and status, for every company: "1|9|E|1|" is the
    // header of company 2. The entry that took folio 6 is still there, so the save moved to 7
    // without overwriting it.
    EXPECT_EQ(CuerposOES(), (QStringList{"1|4|E|1|", "1|6|E|1|", "1|7|S|1|", "1|9|E|1|", "19|30|E|1|",
                                         "19|900|E|1|A"}));
    EXPECT_EQ(LineasOES(7), QStringList{"0|A1|2|2|4"});
    // Saving releases this computer's reservation, while the one of OTRA stays.
    EXPECT_EQ(ReservasOES(), QStringList{"OTRA|2|5"});
    EXPECT_EQ(BitacoraOES().size(), 1);
    // The audit text must carry the folio actually stored, 7, not the 6 first proposed.
    EXPECT_TRUE(BitacoraOES().first().contains(QStringLiteral("Folio.  7SALIDA")));
}

TEST_P(DocumentoOESPrueba, LaNavegacionDejaPredeterminadoElBotonPulsado)
{
    // The load makes Otro the default; the button pressed is made the default after it, so that
    // Enter repeats the move.
    auto d = SalidaGuardadaOES();
    // Inicio, Anterior, Siguiente and Fin are each pressed on the same document, so a move at
    // either end of the list is covered too: it must leave a stored document on view, not a new
    // one.
    for (ui::BotonBarra b : {ui::BotonBarra::Inicio, ui::BotonBarra::Anterior, ui::BotonBarra::Siguiente,
                             ui::BotonBarra::Fin}) {
        d->Navega(b);
        // btnDEFAULT gives a number, hence the conversion of the button to int.
        EXPECT_EQ(d->estado.barra.btnDEFAULT(), int(b));
        EXPECT_FALSE(d->estado.mensajeALTA);
    }
}

// Each case opens a new exit, spoils one thing and saves. The refusal must give a single message,
// leave the document as a new one on screen and write neither header nor audit row.
TEST_P(DocumentoOESPrueba, GuardarRechazadoNoEscribeNada)
{
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    // A cell written without its check on leaving (the save pressed from it) stands for what the
    // clerk left typed.
    const auto celda = [](const char* texto) {
        // PonCelda puts the text in the cell directly, so a value that the field's own check would
        // have stopped reaches the save. The captured pointer is to a string literal and stays
        // valid for as long as the lambda does.
        return [texto](oes::DocumentoOES& d) { d.datos.PonCelda(0, oes::col::kCantidad, QString::fromUtf8(texto)); };
    };
    struct Caso {
        const char* nombre;
        int almacenUsuario;
        bool conLinea;
        std::function<void(oes::DocumentoOES&)> cambia;
        QString mensaje;
        bool faltanRenglones;
    };
    const std::vector<Caso> casos{
        {"sin renglones", 0, false, {}, oes::textos::kSinMovimientos, true},
        {"renglón incompleto", 0, true, celda(""), oes::textos::kDatosIncompletos, false},
        {"almacén de otro usuario", 2, true, {}, provexa::textos::kAlmacenNoAutorizado, false},
        {"cantidad negativa", 0, true, celda("-3"), QStringLiteral("La cantidad del renglón 1 no puede ser negativa."),
         false},
        {"cantidad con letras", 0, true, celda("abc"),
         QStringLiteral("La cantidad del renglón 1 debe ser un número: «abc» no lo es."), false},
        {"fecha del año 9999", 0, true, [](oes::DocumentoOES& d) { d.encabezado.fecha = QDate(9999, 12, 31); },
         QStringLiteral("La fecha 31/12/9999 está fuera del rango que se puede registrar (del 01/01/1900 al 31/12/2099)."),
         false},
    };
    // Taken once, because no case may write: any header that slipped through would show up in that
    // case and in the ones after it.
    const QStringList antes = CuerposOES();
    for (const Caso& c : casos) {
        // The user has no warehouse of their own while the document is filled in, so the header
        // with warehouse 1 is accepted. The case's user is set just before the save, which makes
        // the save itself do the refusing.
        gAlmacenUsuario = 0;
        auto d = AbreOES();
        EncabezadoOES(*d, false, 1, 1, 1);
        if (c.conLinea) { ASSERT_TRUE(LineaOES(*d, 0, QStringLiteral("A1"), QStringLiteral("3"))); }
        // Cases without a change carry an empty std::function, and calling one throws, so it is
        // tested first.
        if (c.cambia) c.cambia(*d);
        gAlmacenUsuario = c.almacenUsuario;
        dialogos.Limpia();
        EXPECT_FALSE(d->Guardar()) << c.nombre;
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje}) << c.nombre;
        // The flag is set just when the document has no lines; an incomplete or invalid line is
        // reported by its message alone.
        EXPECT_EQ(d->FaltanRenglones, c.faltanRenglones) << c.nombre;
        EXPECT_TRUE(d->estado.mensajeALTA) << c.nombre;
        EXPECT_EQ(CuerposOES(), antes) << c.nombre;
        EXPECT_TRUE(BitacoraOES().isEmpty()) << c.nombre;
    }
    // The last cases leave the global as they set it, so it is put back before the field check
    // below and for the tests that follow.
    gAlmacenUsuario = 0;
    // The date field refuses a year past the range where it is typed, naming it.
    auto d = AbreOES();
    dialogos.Limpia();
    // 1 January 2100 is the first day past the range, so this pins the upper limit exactly.
    EXPECT_FALSE(d->ValidaCampo(oes::CampoOES::Fecha, QDate(2100, 1, 1)));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral(
                  "La fecha 01/01/2100 está fuera del rango que se puede registrar (del 01/01/1900 al 31/12/2099).")});
}

TEST_P(DocumentoOESPrueba, ElDocumentoGuardadoSinLaVentanaRechazaLoQueLaVentanaRechaza)
{
    // The document saved below the window as its value (a loader, another window): a quantity or
    // cost below zero or not a number and a date past the range are refused with the window's own
    // messages, and what is stored stays as it was, on both engines.
    auto d = SalidaGuardadaOES();
    const int folio = d->EncabezadoDocumento().folio;
    // The stored document read straight into its value.
    const stock::ValorDocumentoStock guardado = stock::ValorCargadoStock(d->Documento, oes::kColumnasValorOES);
    // The cases below change the first line, so exactly one must have been loaded.
    ASSERT_EQ(guardado.renglones.size(), 1u);
    ASSERT_EQ(guardado.encabezado.folio, folio);
    struct Caso {
        const char* nombre;
        std::function<void(stock::ValorDocumentoStock&)> cambia;
        QString mensaje;
    };
    // Amounts are given in ten-thousandths: -30000 is a quantity of -3 and -10000 a cost of -1. A
    // quantity that is not a number travels as its text in cantidadNoNumero, which lets the
    // message quote it.
    const Caso casos[] = {
        {"cantidad negativa", [](stock::ValorDocumentoStock& v) { v.renglones[0].cantidad = Moneda::DeDiezmilesimos(-30000); },
         QStringLiteral("La cantidad del renglón 1 no puede ser negativa.")},
        {"cantidad con letras", [](stock::ValorDocumentoStock& v) { v.renglones[0].cantidadNoNumero = QStringLiteral("abc"); },
         QStringLiteral("La cantidad del renglón 1 debe ser un número: «abc» no lo es.")},
        {"costo negativo", [](stock::ValorDocumentoStock& v) { v.renglones[0].costo = Moneda::DeDiezmilesimos(-10000); },
         QStringLiteral("El costo del renglón 1 no puede ser negativo.")},
        {"fecha del año 9999", [](stock::ValorDocumentoStock& v) { v.encabezado.fecha = QDate(9999, 12, 31); },
         QStringLiteral("La fecha 31/12/9999 está fuera del rango que se puede registrar (del 01/01/1900 al 31/12/2099).")},
    };
    const QStringList cuerpos = CuerposOES(), lineas = LineasOES(folio);
    const QDate fecha = guardado.encabezado.fecha;
    // Writes a value with the steps, columns and descriptor of this kind of document. The callback
    // copies the value into the document engine, so nothing typed in a grid takes part.
    const auto guarda = [&](const stock::ValorDocumentoStock& v) {
        return EscribeDocumentoStock(
            con, d->Documento, v, oes::PasosOES(),
            [&](cCuerpoDetalle& m) { stock::PonValorEnMotor(v, m, oes::kColumnasValorOES); },
            DescriptorOtrasEntradasSalidas(), false, oes::textos::kCaption);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new copy of the stored value for each case, so that one bad field does not carry over
        // and hide the next.
        stock::ValorDocumentoStock v = guardado;
        c.cambia(v);
        dialogos.Limpia();
        EXPECT_FALSE(guarda(v));
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_EQ(CuerposOES(), cuerpos);
        EXPECT_EQ(LineasOES(folio), lineas);
        // The date is read separately because the rows from CuerposOES do not include it, and one
        // of the cases changes just the date.
        EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Fecha FROM INV_CuerpoEntradaSalida WHERE CES_Folio = ?"), {folio}).toDate(),
                  fecha);
        // A refusal must also leave no transaction open on the connection, or the next save would
        // run inside it.
        EXPECT_FALSE(con->EnTransaccion());
    }
    // The values the window lets through are saved as ever.
    dialogos.Limpia();
    // The same route with the unchanged value has to succeed. This shows that the refusals above
    // came from the altered field and not from the way the value is written.
    EXPECT_TRUE(guarda(guardado));
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    EXPECT_EQ(LineasOES(folio), lineas);
}

TEST_P(DocumentoOESPrueba, ElValorGuardadoSinLaVentanaRechazaUnProductoRepetido)
{
    // The window refuses a product typed on a second line; saved below it as its value (a
    // loader, another window) the same lines are refused alike, in the window's words, whatever
    // the case of the code, and nothing stored changes, on both engines.
    auto d = SalidaGuardadaOES();
    const int folio = d->EncabezadoDocumento().folio;
    const stock::ValorDocumentoStock guardado = stock::ValorCargadoStock(d->Documento, oes::kColumnasValorOES);
    ASSERT_EQ(guardado.renglones.size(), 1u);
    const QStringList cuerpos = CuerposOES(), lineas = LineasOES(folio);
    // Same route as a save from outside the window: the value is put into the engine by the
    // callback and no grid is involved.
    const auto guarda = [&](const stock::ValorDocumentoStock& v) {
        return EscribeDocumentoStock(
            con, d->Documento, v, oes::PasosOES(),
            [&](cCuerpoDetalle& m) { stock::PonValorEnMotor(v, m, oes::kColumnasValorOES); },
            DescriptorOtrasEntradasSalidas(), false, oes::textos::kCaption);
    };
    // The second code is tried as stored and as " a1 ", so the comparison has to ignore outer
    // spaces as well as case.
    for (const QString& segundo : {QStringLiteral("A1"), QStringLiteral(" a1 ")}) {
        SCOPED_TRACE(segundo.toStdString());
        stock::ValorDocumentoStock v = guardado;
        // The second line is a full copy, valid in quantity and cost, so the repeated product is
        // the one reason left to refuse it.
        v.renglones.push_back(v.renglones[0]);
        v.renglones[1].producto = segundo;
        dialogos.Limpia();
        EXPECT_FALSE(guarda(v));
        EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kProductoRepetido});
        EXPECT_EQ(CuerposOES(), cuerpos);
        EXPECT_EQ(LineasOES(folio), lineas);
        EXPECT_FALSE(con->EnTransaccion());
    }
}

TEST_P(DocumentoOESPrueba, TextosDeBitacora)
{
    auto d = SalidaGuardadaOES();
    // Quantities are summed as whole numbers: 2.5 counts 2.
    d->datos.PonCursor(0, oes::col::kCantidad);
    // The text goes into the cell's editor and the cursor then moves off the cell, which is how a
    // typed quantity is taken in and the amount worked out again: 2.5 at cost 2 gives 5.
    d->datos.PonTextoEditor(QStringLiteral("2.5"));
    d->datos.MueveA(1, oes::col::kProducto);
    ASSERT_TRUE(d->Guardar());
    ASSERT_TRUE(d->Procesar());
    // The quantity and the amount are filled in below. The first save has 4 units at cost 2, so 4
    // and 8; after the edit they are 2 and 5, since the amount keeps the fraction that the
    // quantity loses.
    const QString resumen = QStringLiteral("SALIDA con Renglones = 1 Cantidad de Prods: %1  Importe Total = $ %2 "
                                           "Tipo : 1 Origen/Destino : 1 Almacen : 1");
    // The leading number is the action: 1 for a first save, 3 for a later one, 5 for processing.
    // Processing a document without pending changes adds no further row for a save.
    EXPECT_EQ(BitacoraOES(),
              (QStringList{"1|Otra Entrada/Salida - Grabar-  Folio.  1" + resumen.arg(4).arg(8),
                           "3|Otra Entrada/Salida - Modificar -  Folio.  1" + resumen.arg(2).arg(5),
                           "5|Otra Entrada/Salida - Procesar -  Folio.  1" + resumen.arg(2).arg(5)}));
    // The line itself keeps 2.5; the truncation affects nothing but the audit text.
    EXPECT_EQ(LineasOES(1), QStringList{"0|A1|2.5|2|5"});
    // Stock goes from 10 to 7.5, worth 15 at cost 2.
    EXPECT_TRUE(Saldos(QStringLiteral("A1")).contains(QStringLiteral("999999|1|7.5|2|15|2")));
}

// Cancels a processed exit three ways: with the password refused, with it accepted, and with the
// rebuild of the stock failing halfway. Only the accepted one may change anything.
TEST_P(DocumentoOESPrueba, BajaConClaveRebuildYFalla)
{
    enum class Final { Rechazada, Aceptada, FallaReconstruccion };
    for (Final f : {Final::Rechazada, Final::Aceptada, Final::FallaReconstruccion}) {
        SCOPED_TRACE(int(f));
        // Emptied for each round so that the exit gets folio 1 again, the folio that the query and
        // the audit text below look for.
        VaciaOES();
        auto d = SalidaGuardadaOES();
        ASSERT_TRUE(d->Procesar());
        const QStringList kardex = Kardex(QStringLiteral("A1"));
        // Two movements: the one that brought in the stock and the exit just processed.
        ASSERT_EQ(kardex.size(), 2);
        ClaveSupervisorOES(f != Final::Rechazada);
        // With the table renamed, the rebuild that the cancel sets off fails after the cancel has
        // begun, which tests that everything is undone together.
        if (f == Final::FallaReconstruccion) Ejecuta(QStringLiteral("ALTER TABLE INV_ExiGlobal RENAME TO INV_ExiGlobalX"));
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};
        EXPECT_EQ(d->Baja(), f == Final::Aceptada);
        // The name is put back before the checks read the database and before the next round needs
        // the table.
        if (f == Final::FallaReconstruccion) Ejecuta(QStringLiteral("ALTER TABLE INV_ExiGlobalX RENAME TO INV_ExiGlobal"));
        const QString estatus = NuloATexto(Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida "
                                                                "WHERE FOR_Clave = 1 AND CES_Folio = 1")));
        if (f == Final::Aceptada) {
            EXPECT_EQ(estatus, QStringLiteral("B"));
            // The exit's movement is gone and the one that brought in the stock remains.
            EXPECT_EQ(Kardex(QStringLiteral("A1")), QStringList{kardex.first()});
            EXPECT_TRUE(d->estado.mensajeBAJA);
            EXPECT_TRUE(BitacoraOES().last().startsWith(QStringLiteral("2|Otra Entrada/Salida - Baja -  Folio.  1SALIDA")));
        } else {
            // Status A is that of a processed document. After a refusal or a failure, status,
            // movements and banner must all be as before, with no audit row for a cancel.
            EXPECT_EQ(estatus, QStringLiteral("A"));
            EXPECT_EQ(Kardex(QStringLiteral("A1")), kardex);
            EXPECT_FALSE(d->estado.mensajeBAJA);
            EXPECT_FALSE(BitacoraOES().last().startsWith(QStringLiteral("2|")));
        }
        if (f == Final::Rechazada) {
            EXPECT_EQ(dialogos.Cuenta(provexa::textos::kClaveSupervisorIncorrecta), 1);
        }
    }
}

// The window loads the document, another workstation changes it, and the window then tries to save
// its own edit. The stored rows must remain those the other workstation left.
TEST_P(DocumentoOESPrueba, GuardarSobreDocumentoCambiadoEnOtraEstacionSeRechaza)
{
    enum class Otra { Guarda, Procesa, DaDeBaja };
    ClaveSupervisorOES(true);
    int folio = 0;
    for (Otra otra : {Otra::Guarda, Otra::Procesa, Otra::DaDeBaja}) {
        SCOPED_TRACE(int(otra));
        VaciaOES();
        auto d = SalidaGuardadaOES();
        folio = d->encabezado.folio;
        // Loading the folio again makes the window start from the stored document, as one opened
        // to edit would.
        d->Modificado(oes::CampoOES::Folio, folio);
        // The second document gets its own connection, so its changes are committed apart from the
        // first one's.
        auto otraEstacion = AbreOES(base->Abre());
        otraEstacion->Modificado(oes::CampoOES::Folio, folio);
        ASSERT_EQ(otraEstacion->lineas.CuentaRenglones(), 1);
        if (otra == Otra::Guarda) {
            // Just the observations change, a difference that the header and line lists do not
            // show; the save still has to notice that the document is another.
            otraEstacion->Modificado(oes::CampoOES::Observaciones, QStringLiteral("OTRA"));
            ASSERT_TRUE(otraEstacion->Guardar());
        } else if (otra == Otra::Procesa) {
            ASSERT_TRUE(otraEstacion->Procesar());
        } else {
            dialogos.respuestas = {Respuesta::Si};
            ASSERT_TRUE(otraEstacion->Baja());
        }
        // Taken after the other workstation has finished, so the comparison protects its work
        // rather than the original state.
        const QStringList cuerpos = CuerposOES();
        const QStringList lineas = LineasOES(folio);
        // The window needs a change of its own, here quantity 1 in place of 4, so that there is
        // something to write over the other's version.
        d->datos.PonCursor(0, oes::col::kCantidad);
        d->datos.PonTextoEditor(QStringLiteral("1"));
        d->datos.MueveA(1, oes::col::kProducto);
        dialogos.Limpia();
        EXPECT_FALSE(d->Guardar());
        EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
        EXPECT_EQ(CuerposOES(), cuerpos);
        EXPECT_EQ(LineasOES(folio), lineas);
    }
}

// A window that loaded a document before another workstation saved, processed or cancelled it
// neither processes nor cancels it: the "modified" message, nothing posted or cancelled, and
// the document shown again as it is now (a cancelled one as DADO DE BAJA). The stock then holds
// what a rebuild from scratch writes.
TEST_P(DocumentoOESPrueba, ProcesarYBajaDesdeUnaVentanaViejaSeRechazan)
{
    enum class Otra { Guarda, Procesa, DaDeBaja };
    enum class Accion { Procesar, Baja };
    ClaveSupervisorOES(true);
    for (Otra otra : {Otra::Guarda, Otra::Procesa, Otra::DaDeBaja})
        for (Accion accion : {Accion::Procesar, Accion::Baja}) {
            if (otra == Otra::Procesa && accion == Accion::Procesar) continue;  // silent, as before
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(otra)).arg(int(accion)).toStdString());
            VaciaOES();
            auto d = SalidaGuardadaOES();
            const int folio = d->encabezado.folio;
            d->Modificado(oes::CampoOES::Folio, folio);
            // The other workstation works on it while this window's user pauses.
            auto otraEstacion = AbreOES(base->Abre());
            otraEstacion->Modificado(oes::CampoOES::Folio, folio);
            if (otra == Otra::Guarda) {
                // Quantity goes from 4 to 3, so the reload checked below can be told apart from
                // the old copy in the window.
                otraEstacion->datos.PonCursor(0, oes::col::kCantidad);
                otraEstacion->datos.PonTextoEditor(QStringLiteral("3"));
                otraEstacion->datos.MueveA(1, oes::col::kProducto);
                ASSERT_TRUE(otraEstacion->Guardar());
            } else if (otra == Otra::Procesa) {
                ASSERT_TRUE(otraEstacion->Procesar());
            } else {
                dialogos.respuestas = {Respuesta::Si};
                ASSERT_TRUE(otraEstacion->Baja());
            }
            const QStringList cuerpos = CuerposOES();
            // Taken after the other workstation's work, as the state that both the refused action
            // and the later rebuild must reproduce.
            const QStringList foto = Foto();
            dialogos.Limpia();
            dialogos.respuestas = {Respuesta::Si};
            EXPECT_FALSE(accion == Accion::Procesar ? d->Procesar() : d->Baja());
            // Counted rather than compared with the full list, because a cancel may also ask for
            // its confirmation.
            EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
            EXPECT_EQ(CuerposOES(), cuerpos);
            EXPECT_EQ(Foto(), foto);
            // Shown again as stored.
            EXPECT_EQ(d->estado.mensajeBAJA, otra == Otra::DaDeBaja);
            EXPECT_EQ(d->estado.mensajeACTUALIZADA, otra == Otra::Procesa);
            // In ten-thousandths: 30000 is the 3 units the other workstation saved, 40000 the
            // original 4. Seeing 3 proves that the window reloaded the line and not just the
            // banner.
            EXPECT_EQ(d->lineas.Monto(0, oes::col::kCantidad), Moneda::DeDiezmilesimos(otra == Otra::Guarda ? 30000 : 40000));
            ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
            EXPECT_EQ(Foto(), foto);
        }
}

// The window that processed or cancelled a document goes on from what it wrote: a cancel after
// its own processing is not taken for another workstation's change.
TEST_P(DocumentoOESPrueba, BajaTrasProcesarEnLaMismaVentana)
{
    ClaveSupervisorOES(true);
    auto d = SalidaGuardadaOES();
    ASSERT_TRUE(d->Procesar());
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(d->Baja());
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 0);
    // The exit's movement has been removed and the entry of stock is the one left.
    EXPECT_EQ(Kardex(QStringLiteral("A1")).size(), 1);
}

// The audit rows of a save, a posting and a cancel name the user of the context the window
// was opened with, not the session's.
TEST_P(DocumentoOESPrueba, LaBitacoraNombraAlUsuarioDelContexto)
{
    ClaveSupervisorOES(true);
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    // An id different from the session's, so that a row written with the global user would be
    // noticed.
    const long usuario = gUsuarioID + 40;
    const ContextoSesion ctx(con, {}, int(gEmpClave), usuario);
    // Built by hand because the context has to carry that other user. Prepara and then Activa come
    // before the first event, and hoy is fixed so the result does not depend on the clock.
    oes::DocumentoOES d(ctx);
    d.hoy = kHoyOES;
    ASSERT_TRUE(d.Prepara());
    ASSERT_TRUE(d.Activa(ctx));
    EncabezadoOES(d, false, 1, 1, 1);
    ASSERT_TRUE(LineaOES(d, 0, QStringLiteral("A1"), QStringLiteral("4")));
    ASSERT_TRUE(d.Guardar());
    ASSERT_TRUE(d.Procesar());
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(d.Baja());
    const QString u = QString::number(usuario);
    // Ordered by id, the rows follow the order of the work: save, processing, cancel.
    EXPECT_EQ(Filas(QStringLiteral("SELECT BIT_Accion, BIT_UsuarioID FROM GEN_Bitacora WHERE BIT_Modulo = 14 "
                                   "ORDER BY BIT_ID")),
              (QStringList{"1|" + u, "5|" + u, "2|" + u}));
}

// Two workstations process the same document at once: one posts it, the other waits on the
// claimed header and then posts nothing.
TEST_P(DocumentoOESPrueba, DosEstacionesProcesanALaVez)
{
    // The test needs a second writer that can wait on a locked row, so it runs on PostgreSQL
    // alone.
    if (!EsPostgres()) GTEST_SKIP() << "SQLite sirve una transacción de escritura a la vez";
    auto d = SalidaGuardadaOES();
    const int folio = d->encabezado.folio;
    ASSERT_TRUE(con->BeginTrans());
    // Setting the status to itself changes no data but locks the header row until the transaction
    // ends, which holds the other workstation back.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = CES_Estatus WHERE "
                                                "CES_Folio = ?"),
                                 {folio}),
              1);
    bool otraProceso = true;
    // Document and connection are created inside the thread, so neither is shared with this one.
    std::thread estacion([&] {
        auto otra = AbreOES(base->Abre());
        otra->Modificado(oes::CampoOES::Folio, folio);
        otraProceso = otra->Procesar();
    });
    QThread::msleep(300);  // the other workstation waits on the held header
    // Ending the transaction frees the header, and the other workstation goes on to post. Nothing
    // was changed, so there is nothing for it to find different.
    ASSERT_TRUE(con->RollbackTrans());
    // The join must come before otraProceso is read: the thread writes it without any other
    // synchronization.
    estacion.join();
    EXPECT_TRUE(otraProceso);
    // This window still holds the document as it was before the posting, so its attempt is
    // refused. Two movements remain, the stock entry and one exit; a double posting would give
    // three.
    EXPECT_FALSE(d->Procesar());
    EXPECT_EQ(Kardex(QStringLiteral("A1")).size(), 2);
    const QStringList foto = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Foto(), foto);
}

TEST_P(DocumentoOESPrueba, TalleresSoloParaUsuariosSinAlmacenPropio)
{
    // Key 2 becomes a workshop and key 1 is left with a null location, which must be read as an
    // ordinary one and not refused.
    Ejecuta(QStringLiteral("UPDATE INV_TipoOrigenDestino SET TOD_Ubicacion = 'TALLERES' WHERE TOD_Clave = 2;"
                           "UPDATE INV_TipoOrigenDestino SET TOD_Ubicacion = NULL WHERE TOD_Clave = 1"));
    auto d = AbreOES();
    for (int almacenUsuario : {0, 1, 2}) {
        gAlmacenUsuario = almacenUsuario;
        dialogos.Limpia();
        EXPECT_TRUE(d->ValidaCampo(oes::CampoOES::Origen, 1)) << almacenUsuario;
        // Users with warehouse 0 or 1 may use the workshop and the user of warehouse 2 may not.
        // The refusal is worded as a key that does not exist, with no mention of permission.
        EXPECT_EQ(d->ValidaCampo(oes::CampoOES::Origen, 2), almacenUsuario < 2) << almacenUsuario;
        EXPECT_EQ(dialogos.Textos(), almacenUsuario < 2 ? QStringList()
                                                        : QStringList{oes::textos::kOrigenDestinoNoExiste.arg(2)});
    }
}

// Processing works from what is stored, so an edit not yet saved has to be written first;
// otherwise 4 units would be posted while the screen shows 3.
TEST_P(DocumentoOESPrueba, ProcesarGuardaAntesLosCambiosDeUnDocumentoGuardado)
{
    auto d = SalidaGuardadaOES();
    d->datos.PonCursor(0, oes::col::kCantidad);
    d->datos.PonTextoEditor(QStringLiteral("3"));
    d->datos.MueveA(1, oes::col::kProducto);
    ASSERT_TRUE(d->estado.documentoModificado);
    ASSERT_TRUE(d->Procesar());
    EXPECT_EQ(LineasOES(1), QStringList{"0|A1|3|2|6"});
    // The movement is posted with the edited figures: 3 units, amount 6, cost 2, and 7 left of the
    // 10 in stock.
    EXPECT_TRUE(Kardex(QStringLiteral("A1")).contains(QStringLiteral("1|2|12|3|6|2|7")));
    EXPECT_FALSE(d->estado.documentoModificado);
}

TEST_P(DocumentoOESPrueba, AlmacenCeroSeRechazaEnCampoGuardadoYProceso)
{
    ExistenciaOES(QStringLiteral("A1"), QStringLiteral("10"));
    const QDate fecha(2026, 3, 2);
    // Written directly to the table because the window refuses warehouse 0, and the test needs a
    // stored document that already has it.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, "
                                                "CES_Folio, TES_Tipo, TES_Clave, TOD_Clave, CES_Estatus, ALM_Clave) "
                                                "VALUES (1, ?, 1, 50, 'S', 1, 1, '', 0)"),
                                 {fecha}),
              1);
    // One complete line, so that neither the save nor the processing can be refused for lack of
    // lines.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, "
                                                "CES_Folio, PRD_Codigo, DES_Consecutivo, DES_Cantidad, DES_Costo, "
                                                "DES_Importe) VALUES (1, ?, 1, 50, 'A1', 0, 1, 2, 2)"),
                                 {fecha}),
              1);
    auto d = AbreOES();
    d->Modificado(oes::CampoOES::Folio, 50);
    ASSERT_EQ(d->lineas.CuentaRenglones(), 1);
    const QStringList antes = Foto();
    dialogos.Limpia();
    EXPECT_FALSE(d->ValidaCampo(oes::CampoOES::Almacen, 0));
    EXPECT_FALSE(d->Guardar());
    EXPECT_FALSE(d->Procesar());
    // One message for each of the three attempts, the same text each time: field, save and
    // processing apply the same rule.
    EXPECT_EQ(dialogos.Textos(), QStringList(3, oes::textos::kAlmacenRequerido));
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(CuerposOES().value(0), QStringLiteral("1|50|S|0|"));
}

TEST_P(DocumentoOESPrueba, BanderasDelTipoDistintasDeCeroCuentanComoPuestas)
{
    // Flags stored as values other than 0 and 1 (a true written as -1, a 2 written by another
    // program): set when not 0, as processing reads them when it posts the movement.
    struct Caso {
        int captura;
        int actualiza;
        bool capturaLeida;
        bool actualizaLeida;
    };
    const std::vector<Caso> casos{
        {0, 0, false, false}, {1, 0, true, false}, {-1, 2, true, true}, {2, -1, true, true}, {0, 2, false, true}};
    // The flags are updated first and the document opened afterwards, so each case reads them
    // fresh. Type 2 of entries is the one updated and the one chosen in the header.
    for (const Caso& c : casos) {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_TipoEntradaSalida SET TES_CapturaCosto = ?, "
                                                    "TES_ActualizaCosto = ? WHERE TES_Tipo = 'E' AND TES_Clave = 2"),
                                     {c.captura, c.actualiza}),
                  1);
        auto d = AbreOES();
        EncabezadoOES(*d, true, 2, 1, 1);
        EXPECT_EQ(d->contexto.capturaCosto, c.capturaLeida) << c.captura;
        EXPECT_EQ(d->contexto.actualizaCosto, c.actualizaLeida) << c.actualiza;
    }
}

TEST_P(DocumentoOESPrueba, ImportesDeMuchasCifrasSeCarganAlCentavo)
{
    // Amounts of 16 and 17 significant digits, which SQLite holds as a double: read through text
    // they keep 15 digits and lose the cents. Each is written as the saves bind it, in every
    // amount column of a line, and the loaded grid shows it to the cent.
    struct Caso {
        const char* producto;
        const char* cantidad;
        const char* costo;
        const char* importe;
        QString celdas;  // quantity | cost | amount as the grid shows them
    };
    // Quantity and cost keep up to four decimals without separators, while the amount is grouped
    // and rounded to two: 1234567890123.456 shows as 1,234,567,890,123.46. The amounts for B2 and
    // C3 are not quantity by cost, so a load that recomputed them would fail.
    const std::vector<Caso> casos{
        {"A1", "1", "12345678901234.56", "12345678901234.56",
         QStringLiteral("1|12345678901234.56|12,345,678,901,234.56")},
        {"B2", "2345678901234.5625", "2", "45678901234567.89",
         QStringLiteral("2345678901234.5625|2|45,678,901,234,567.89")},
        {"C3", "123456789012.3456", "87654321098.7654", "1234567890123.456",
         QStringLiteral("123456789012.3456|87654321098.7654|1,234,567,890,123.46")},
    };
    // The lines are created with ones and then updated, so the large figures reach the table
    // through the same conversion that the saves use.
    Documento(5, QDate(2026, 3, 2), "E", 1, 1,
              {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
               {QStringLiteral("B2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
               {QStringLiteral("C3"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}});
    // Parses the text exactly and converts it to the form this engine stores. The result is used
    // unchecked, which holds as long as the texts in the cases are valid amounts.
    const auto valor = [this](const char* texto) {
        return ValorMoneda(*ImporteCapturado(QString::fromLatin1(texto)), con->motor());
    };
    for (const Caso& c : casos)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_DetalleEntradaSalida SET DES_Cantidad = ?, DES_Costo = ?, "
                                                    "DES_Importe = ? WHERE FOR_Clave = 19 AND CES_Folio = 5 AND "
                                                    "PRD_Codigo = ?"),
                                     {valor(c.cantidad), valor(c.costo), valor(c.importe), QString::fromLatin1(c.producto)}),
                  1)
            << c.producto;

    auto d = AbreOES();
    // The stored document is an entry, so that kind is chosen before its folio is typed.
    d->EligeTipo(true);
    d->Modificado(oes::CampoOES::Folio, 5);
    ASSERT_EQ(d->encabezado.folio, 5);
    // Grid row and case share the index because the lines were written in the order A1, B2, C3.
    for (int fila = 0; fila < int(casos.size()); ++fila) {
        const Caso& c = casos[size_t(fila)];
        // Trimmed because the code may come back from the grid with padding.
        EXPECT_EQ(d->datos.Celda(fila, oes::col::kProducto).trimmed(), QString::fromLatin1(c.producto));
        EXPECT_EQ(QStringList({d->datos.Celda(fila, oes::col::kCantidad), d->datos.Celda(fila, oes::col::kCosto),
                               d->datos.Celda(fila, oes::col::kImporte)})
                      .join(QLatin1Char('|')),
                  c.celdas)
            << c.producto;
    }
}

// Runs the whole suite once per database engine. The TEST_P bodies above do not run without an
// instantiation, so this line has to stay in step with the class name.
PROVEXA_INSTANCIA_MOTORES(DocumentoOESPrueba);

}  // namespace
