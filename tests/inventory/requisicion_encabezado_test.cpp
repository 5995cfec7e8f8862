// The requisition header: the key checks of movement type, destination and warehouse, the
// copy into the document, the completeness check, the totals, and the requesting area (the
// direction's major account, the department's cost centre, the lines emptied on a change).

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/base_requisiciones.h"
#include "inventory/requisitions/controlador_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

// Exercises the requisition header through free functions (key checks, missing data, totals, last
// folio) and through a controller started on seeded tables. The tests put texts straight into enc,
// as typing would, call one controller step and then look at enc, estado, the grid and Documento,
// which have to change together. Messages are recorded in dialogos, so it is cleared before a step
// whose messages are counted. The user's warehouse and the process date are globals, set by the
// tests that depend on them.
class EncabezadoRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the inserts run on a connection that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // Type 3 exists for exits and not for entries. Destination 5 carries the workshop location
        // and destination 6 a NULL one, the two sides of the warehouse rule.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion, FOR_Clave) "
            "VALUES ('S', 3, 'MERMA', 20);"
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Ubicacion) VALUES (5, 'TALLER CENTRAL', "
            "'TALLERES');"
            "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Ubicacion) VALUES (6, 'OFICINAS', NULL)"));
    }
    std::unique_ptr<ControladorRequisicion> NuevoRq()
    {
        auto c = std::make_unique<ControladorRequisicion>(con, ConfiguracionRequisicion::DeSesion(ContextoSesion(), VarianteRequisicion::Estandar));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(c->Inicia(ContextoSesion(), 11800), ControladorRequisicion::Carga::Lista);
        return c;
    }
};

TEST_P(EncabezadoRq, ClavesDelEncabezado)
{
    struct Caso {
        ClaveEncabezado campo;
        const char* tecleado;
        const char* tipoES;
        // In the table, 0 and 1 both reach destination 5, while 2 is refused it and is also
        // refused warehouse 1.
        int almacenUsuario;
        bool acepta;
        const char* descripcion;  // or the message shown
    };
    const Caso casos[] = {
        {ClaveEncabezado::TipoMovimiento, "3", "S", 0, true, "MERMA"},
        // An exit type typed with "Entradas" selected does not exist for it.
        {ClaveEncabezado::TipoMovimiento, "3", "E", 0, false,
         "La clave 3 del Tipo de ENTRADA no existe. Favor de verificar su captura..."},
        {ClaveEncabezado::TipoMovimiento, "", "S", 0, false,
         "La clave del Tipo de SALIDA es dato requerido. Favor de verificar su captura..."},
        // Workshops are out of reach of a user of warehouse 2 or more; a destination without a
        // location is none.
        {ClaveEncabezado::Destino, "5", "S", 1, true, "TALLER CENTRAL"},
        {ClaveEncabezado::Destino, "5", "S", 0, true, "TALLER CENTRAL"},
        {ClaveEncabezado::Destino, "5", "S", 2, false,
         "La clave 5 del Tipo de ORIGEN/DESTINO no existe. Favor de verificar su captura..."},
        {ClaveEncabezado::Destino, "6", "S", 2, true, "OFICINAS"},
        {ClaveEncabezado::Almacen, "2", "S", 0, true, "NORTE"},
        {ClaveEncabezado::Almacen, "9", "S", 0, false,
         "La clave 9 del ALMACEN no existe. Favor de verificar su captura..."},
        {ClaveEncabezado::Almacen, "1", "S", 2, false,
         "El usuario no esta autorizado para modificar, consultar o procesar documentos en este almacén"},
    };
    for (const Caso& c : casos) {
        dialogos.Limpia();
        // The global and the argument get the same value, so the check sees one user whichever of
        // them it reads.
        gAlmacenUsuario = c.almacenUsuario;
        const auto r = ValidaClaveEncabezado(con, c.campo, QString::fromLatin1(c.tecleado), QString::fromLatin1(c.tipoES),
                                             c.almacenUsuario);
        const std::string caso = std::to_string(int(c.campo)) + " " + c.tecleado + " " + c.tipoES + " " +
                                 std::to_string(c.almacenUsuario);
        EXPECT_EQ(r.acepta, c.acepta) << caso;
        if (c.acepta) {
            EXPECT_EQ(r.descripcion.toStdString(), c.descripcion) << caso;
            // An accepted key must be silent: its name comes back in the result and no dialog
            // appears.
            EXPECT_TRUE(dialogos.mostrados.empty()) << caso;
        } else {
            // Exactly one message for a refusal; the assertion is fatal because the next line
            // reads element 0.
            ASSERT_EQ(dialogos.mostrados.size(), 1u) << caso;
            EXPECT_EQ(dialogos.mostrados[0].texto.toStdString(), c.descripcion) << caso;
        }
    }
}

TEST_P(EncabezadoRq, CopiaAlDocumentoYDatosFaltantes)
{
    auto c = NuevoRq();
    // A reference to the controller's own header, so PasaEncabezadoADocumento sees these
    // assignments without another step.
    EncabezadoRequisicion& e = c->enc;
    e.tipoES = QStringLiteral("E");
    e.tipoMovimiento = QStringLiteral("2");
    e.destino = QStringLiteral("1");
    e.almacen = QStringLiteral("2");
    e.folio = QStringLiteral("14");
    e.fecha = QDate(2026, 11, 9);
    e.direccion = QStringLiteral("12");
    e.departamento = QStringLiteral("3");
    e.cuentaMayor = QString();
    e.referencia = QStringLiteral("77.9");
    e.ordenCompra = QString();
    e.observaciones = QStringLiteral("JUAN");
    // The cancelled flag lives in estado and not in enc; the copy turns it into the status "B"
    // checked below.
    c->estado.mensajeBAJA = true;
    c->PasaEncabezadoADocumento();
    auto v = [&](const char* col) { return c->Documento.Campo(QString::fromLatin1(col))->ValorActual; };
    EXPECT_EQ(v("TES_Tipo").toString().toStdString(), "E");
    EXPECT_EQ(v("CRQ_Folio").toInt(), 14);
    EXPECT_EQ(v("ALM_Clave").toInt(), 2);
    // An empty box is copied as 0, here for the major account and below for the purchase order.
    EXPECT_EQ(v("CRQ_CuentaMayor").toInt(), 0);
    // "77.9" is copied as 77: decimals are cut off, where rounding would give 78.
    EXPECT_EQ(v("CRQ_Referencia").toInt(), 77);
    EXPECT_EQ(v("CRQ_OrdenCompra").toInt(), 0);
    EXPECT_EQ(v("CRQ_Estatus").toString().toStdString(), "B");
    // No processed date was set, and the expected reading of that is 1 January 1900.
    EXPECT_EQ(NuloAFecha(v("CRQ_FechaProcesada")), QDate(1900, 1, 1));
    EXPECT_EQ(v("EMP_Clave").toInt(), 1);
    EXPECT_EQ(v("FOR_Clave").toInt(), 1);

    // The same header is complete or not depending on the second argument, which makes the empty
    // major account count as missing.
    EXPECT_TRUE(FaltantesEncabezado(e, false).isEmpty());
    EXPECT_EQ(FaltantesEncabezado(e, true), QStringList{QStringLiteral(" Cuenta mayor")});
    e.tipoMovimiento.clear();
    e.fecha = QDate();
    dialogos.Limpia();
    // Two empty fields produce a single dialog that names both, not one dialog per field.
    EXPECT_FALSE(VerificaEncabezados(e, false, ControladorRequisicion::Titulo()));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto.toStdString(), "Falto capturar los siguientes datos\n\n Tipo de E/S , Fecha");
    EXPECT_EQ(dialogos.mostrados[0].titulo.toStdString(), "REQUISICIONES de ALMACEN");
}

TEST_P(EncabezadoRq, TotalesEnMoneda)
{
    auto c = NuevoRq();
    catalogos::RejillaDatos& r = c->Rejilla();
    r.PonRenglones(4);
    // The column positions come from the controller's layout, so the test does not depend on a
    // fixed column order.
    const int cant = c->diseno.colCantidad, imp = c->diseno.colImporte;
    r.PonCelda(0, cant, QStringLiteral("1.005"));
    r.PonCelda(0, imp, QStringLiteral("1,234.50"));
    r.PonCelda(1, cant, QStringLiteral("0.10"));
    r.PonCelda(1, imp, QStringLiteral("10.00"));
    // An empty cell counts 0; rows up to the line count are read.
    const TotalesRequisicion t = CalculaTotales(RenglonesDePantalla(r, 0, 2, c->diseno));
    // The thousands comma in a cell is understood: 1,234.50 + 10.00 gives 1,244.50. Row 2 is
    // inside the range and empty.
    EXPECT_EQ(t.importe.toStdString(), "1,244.50");
    // 1.005 + 0.10 is 1.105, shown with two decimals as 1.11, the half going up.
    EXPECT_EQ(t.cantidad.toStdString(), "1.11");
    // Ten amounts of 0.1 add up exactly.
    for (int f = 0; f < 4; ++f) r.PonCelda(f, imp, QStringLiteral("0.10"));
    r.PonRenglones(10);
    for (int f = 0; f < 10; ++f) r.PonCelda(f, imp, QStringLiteral("0.10"));
    EXPECT_EQ(CalculaTotales(RenglonesDePantalla(r, 0, 9, c->diseno)).importe.toStdString(), "1.00");
    // Amounts whose sum leaves the money type: the total is blank, never short of a line.
    for (int f = 0; f < 10; ++f) r.PonCelda(f, imp, QStringLiteral("99,999,999,999,999.99"));
    // Each amount is valid alone, but ten of them make 999,999,999,999,999.90.
    const TotalesRequisicion excedido = CalculaTotales(RenglonesDePantalla(r, 0, 9, c->diseno));
    EXPECT_EQ(excedido.importe.toStdString(), "");
    // Rows 0 and 1 still hold the quantities typed at the start. The quantity total stays visible,
    // so an overflow blanks just the total it affects.
    EXPECT_EQ(excedido.cantidad.toStdString(), "1.11");
}

TEST_P(EncabezadoRq, CentroDeCostoDelDepartamento)
{
    // Function 5, direction 12, department 3.
    struct Caso {
        // One width per level of the cost centre mask. Function, direction and department fill the
        // first three in that order, padded with zeros on the left: 5 in a width of 3 becomes 005.
        std::vector<int> anchos;
        const char* esperado;
    };
    const Caso casos[] = {
        {{2, 2, 2}, "05|12|03"},
        {{3, 2, 2, 2}, "005|12|03|77"},  // a fourth level keeps what it holds
        {{2, 2}, "05|12"},               // fewer levels: those the mask has
        {{1, 1, 1}, "5|12|3"},           // a longer value stays as it is
    };
    for (const Caso& k : casos) {
        auto c = NuevoRq();
        c->anchosCCosto = k.anchos;
        // Creates one empty box per level, so that the boxes and the widths have the same length.
        c->enc.cajasCCosto = QStringList(qsizetype(k.anchos.size()));
        // The fourth box is filled beforehand, otherwise "kept" could not be told from "emptied".
        if (k.anchos.size() == 4) c->enc.cajasCCosto[3] = QStringLiteral("77");
        // Set before the department is validated, because the direction supplies the second level,
        // the 12 in the expected text.
        c->enc.direccion = QStringLiteral("12");
        ASSERT_TRUE(c->ValidaDepartamento(QStringLiteral("3")));
        EXPECT_EQ(c->enc.cajasCCosto.join(QLatin1Char('|')).toStdString(), k.esperado);
    }
    // A department without a function leaves the boxes alone.
    auto c = NuevoRq();
    c->anchosCCosto = {2, 2, 2};
    // Values that differ from anything the department could supply, so an overwritten box would
    // show.
    c->enc.cajasCCosto = QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    c->enc.direccion = QStringLiteral("12");
    ASSERT_TRUE(c->ValidaDepartamento(QStringLiteral("4")));
    EXPECT_EQ(c->enc.cajasCCosto.join(QLatin1Char('|')).toStdString(), "01|02|03");
    dialogos.Limpia();
    EXPECT_FALSE(c->ValidaDepartamento(QStringLiteral("0")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto.toStdString(), "Debe de especificar la clave del Departamento.  ejem: 10");
    // The refusal also empties the box: department 4, accepted just before, does not stay.
    EXPECT_TRUE(c->enc.departamento.isEmpty());
}

TEST_P(EncabezadoRq, CambioDeDireccionVaciaRenglonesYDocumento)
{
    Requisicion(21, 1, QDate(2026, 11, 5), "", {{"A1", "1", "10", "10"}, {"B2", "2", "5", "10"}});
    // Each pass loads the same stored requisition in a new controller. The second again expects
    // two lines, so emptying them in the first must not have touched the saved rows.
    for (const char* cambio : {"direccion", "departamento"}) {
        auto c = NuevoRq();
        ASSERT_TRUE(c->Activacion(ContextoSesion()));
        ASSERT_EQ(c->Documento.CountDetalle(), 2);
        // The cursor on the first line.
        c->Rejilla().PonCursor(0, 0);
        // The same key changes nothing.
        ASSERT_TRUE(std::string(cambio) == "direccion" ? c->ValidaDireccion(QStringLiteral("12"))
                                                       : c->ValidaDepartamento(QStringLiteral("3")));
        // Validating an unchanged key has to be harmless, since a user may pass through the box
        // without editing it and would otherwise lose the captured lines.
        EXPECT_EQ(c->Documento.CountDetalle(), 2) << cambio;
        EXPECT_EQ(c->Rejilla().Celda(1, col_rq::kProducto).toStdString(), "B2");
        ASSERT_TRUE(std::string(cambio) == "direccion" ? c->ValidaDireccion(QStringLiteral("13"))
                                                       : c->ValidaDepartamento(QStringLiteral("4")));
        // The document's detail and the grid are emptied together; if one kept its lines, the
        // screen and a later save would disagree.
        EXPECT_EQ(c->Documento.CountDetalle(), 0) << cambio;
        for (int f = 0; f < c->Rejilla().Renglones(); ++f)
            for (int col = 0; col < c->Rejilla().Columnas(); ++col)
                EXPECT_TRUE(c->Rejilla().Celda(f, col).isEmpty()) << cambio << " " << f << "," << col;
        EXPECT_EQ(c->estado.renglones.toStdString(), "0");
        // With no lines the amount total is blank, not "0.00", while the line count is the text
        // "0".
        EXPECT_TRUE(c->estado.totales.importe.isEmpty());
        if (std::string(cambio) == "direccion") {
            // A new direction also drops the department, which then has to be chosen again.
            EXPECT_TRUE(c->enc.departamento.isEmpty());
            // Leaving it brings the direction's name and major account.
            c->SaleDireccion(ContextoSesion());
            EXPECT_EQ(c->enc.nombreDireccion.toStdString(), "SERVICIOS - LIC. MORA");
            EXPECT_EQ(c->enc.cuentaMayor.toStdString(), "2101");
            // The department box is expected to be enabled once the direction has been left.
            EXPECT_TRUE(c->estado.departamentoHabilitado);
        } else {
            EXPECT_EQ(c->enc.departamento.toStdString(), "4");
        }
    }
}

TEST_P(EncabezadoRq, TipoDeMovimientoYOpcion)
{
    Requisicion(22, 1, QDate(2026, 11, 5), "", {{"A1", "1", "10", "10"}});
    auto c = NuevoRq();
    ASSERT_TRUE(c->Activacion(ContextoSesion()));
    // The program's own selection of the option while showing a requisition is ignored once.
    EXPECT_TRUE(c->IgnorarEvento);
    // This call uses up the flag: nothing is emptied and folio 22 stays. Without the flag, showing
    // a stored requisition would wipe its own folio.
    c->EligeTipoES(QStringLiteral("S"));
    EXPECT_EQ(c->enc.folio.toStdString(), "22");
    // The user's: the movement type, its name and the folio are emptied.
    c->EligeTipoES(QStringLiteral("E"));
    EXPECT_EQ(c->enc.tipoES.toStdString(), "E");
    EXPECT_TRUE(c->enc.tipoMovimiento.isEmpty() && c->enc.descTipo.isEmpty() && c->enc.folio.isEmpty());
    // The document's type follows the option at once, without waiting for
    // PasaEncabezadoADocumento.
    EXPECT_EQ(c->Documento.Campo(QStringLiteral("TES_Tipo"))->ValorActual.toString().toStdString(), "E");
    // A movement type changed starts a new requisition under the folio shown.
    c->BuscaFolio(22);
    // The new type is put in enc first, as typing would, and CambiaTipoMovimiento then reacts to
    // it.
    c->enc.tipoMovimiento = QStringLiteral("1");
    c->CambiaTipoMovimiento();
    EXPECT_TRUE(c->estado.mensajeALTA);
    EXPECT_EQ(c->enc.folio.toStdString(), "22");
    EXPECT_TRUE(c->enc.almacen.isEmpty() && c->enc.direccion.isEmpty());
    EXPECT_TRUE(c->Rejilla().Celda(0, col_rq::kProducto).isEmpty());
    // The new requisition counts as modified from the start, so cancelling is offered, while
    // printing, processing and the button for another one stay off.
    EXPECT_TRUE(c->estado.documentoModificado);
    EXPECT_TRUE(c->estado.barra.viCANCELAR());
    EXPECT_FALSE(c->estado.barra.up(ui::BotonBarra::Otro));
    EXPECT_FALSE(c->estado.imprimir);
    EXPECT_FALSE(c->estado.btnPROCESAR);
    // A folio below 1 is refused.
    dialogos.Limpia();
    EXPECT_FALSE(c->ValidaFolio(QStringLiteral("0")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto.toStdString(),
              "Debe de especificar el NUMERO DE FOLIO del movimiento, verifique...");
}

TEST_P(EncabezadoRq, FechaDelProceso)
{
    auto c = NuevoRq();
    // Dates are taken relative to today, so the cases hold on whatever day the test runs. The
    // process date is set 10 days back: 2 days ago falls after it and 20 days ago before it.
    const QDate hoy = QDate::currentDate();
    const QDate antes = gFechaProceso;
    gFechaProceso = hoy.addDays(-10);
    struct Caso {
        QDate fecha;
        bool procesada;
        QDate queda;
        bool pregunta;
    };
    const Caso casos[] = {
        {hoy.addDays(3), false, hoy, false},             // after today: today, without a question
        {hoy.addDays(-2), false, hoy.addDays(-2), false},  // on or after the process date: kept
        {hoy.addDays(-20), false, hoy, true},              // before it: the question; "No" gives today
        {hoy.addDays(-20), true, hoy.addDays(-20), false}, // a processed requisition keeps it
    };
    for (const Caso& k : casos) {
        dialogos.Limpia();
        // One "No" is ready for each case, and the dialog count below tells whether the question
        // was really asked.
        dialogos.respuestas = {Respuesta::No};
        // The processed state is what separates the last two cases: the same date, 20 days ago, is
        // questioned in one and left alone in the other.
        c->estado.mensajeACTUALIZADA = k.procesada;
        c->enc.fecha = k.fecha;
        c->SaleFecha();
        EXPECT_EQ(c->enc.fecha, k.queda) << k.fecha.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dialogos.mostrados.size(), k.pregunta ? 1u : 0u);
        if (k.pregunta) {
            EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("La fecha mínima de proceso es mayor")));
        }
    }
    // The process date is a global that outlives the controller, so the earlier value is put back
    // for whatever runs next.
    gFechaProceso = antes;
}

TEST_P(EncabezadoRq, EntrarALosRenglones)
{
    // The standard window: the first empty of date, movement type, destination and warehouse,
    // with its own message.
    auto c = NuevoRq();
    // Date, type and warehouse are filled, which leaves the destination as the one empty field and
    // therefore the expected focus.
    c->enc.fecha = QDate(2026, 11, 5);
    c->enc.tipoMovimiento = QStringLiteral("1");
    c->enc.almacen = QStringLiteral("1");
    // Turned on beforehand so that the checks below can see it turned off and the cost column
    // locked, even though entry to the lines is refused.
    c->CapturaCosto = true;
    dialogos.Limpia();
    auto r = c->EntraLineas(ContextoSesion(), false, false);
    EXPECT_EQ(r.foco, FocoRequisicion::Destino);
    EXPECT_FALSE(r.pita);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral(
                  "La clave del Tipo de ORIGEN/DESTINO es dato requerido. Favor de verificar su captura...")});
    EXPECT_FALSE(c->CapturaCosto);
    EXPECT_TRUE(c->Rejilla().Bloqueada(c->diseno.colCosto));
    c->enc.destino = QStringLiteral("1");
    dialogos.Limpia();
    // Ninguno means nothing is missing and the cursor may stay in the lines.
    EXPECT_EQ(c->EntraLineas(ContextoSesion(), false, false).foco, FocoRequisicion::Ninguno);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The extended window beeps and sends the focus, without a message.
    auto x = std::make_unique<ControladorRequisicion>(con, ConfiguracionRequisicion::DeSesion(ContextoSesion(), VarianteRequisicion::Extendida));
    ASSERT_EQ(x->Inicia(ContextoSesion(), 11800), ControladorRequisicion::Carga::Lista);
    // With direction and department given, the folio is the next thing this variant asks for;
    // type, destination and warehouse were not filled in here.
    x->enc.direccion = QStringLiteral("12");
    x->enc.departamento = QStringLiteral("3");
    dialogos.Limpia();
    r = x->EntraLineas(ContextoSesion(), false, false);
    EXPECT_EQ(r.foco, FocoRequisicion::Folio);
    EXPECT_TRUE(r.pita);
    EXPECT_TRUE(dialogos.mostrados.empty());
    x->enc.folio = QStringLiteral("3");
    r = x->EntraLineas(ContextoSesion(), false, false);
    EXPECT_EQ(r.foco, FocoRequisicion::Ninguno);
    // Once the lines are entered, the change button goes off.
    EXPECT_FALSE(x->estado.barra.up(ui::BotonBarra::Cambio));
}

TEST_P(EncabezadoRq, UltimoFolioYAnioDeUnaFecha)
{
    Requisicion(7, 1, QDate(2026, 11, 5));
    Requisicion(3, 2, QDate(2026, 11, 6));
    // 0 looks across warehouses and returns the highest folio: 7, although folio 3 was added later
    // and has a later date. With 2 the search keeps to that warehouse and finds 3.
    EXPECT_EQ(BuscaUltimo(con, gEmpClave, 0), 7);
    EXPECT_EQ(BuscaUltimo(con, gEmpClave, 2), 3);
    // A warehouse without requisitions gives 0, not an error.
    EXPECT_EQ(BuscaUltimo(con, gEmpClave, 5), 0);
    // The range runs from the given date to 31 December of its year, with both ends passed as
    // bound values in the order of the two marks.
    const CondicionSQL f = FechaIniFin(QDate(2026, 3, 9));
    EXPECT_EQ(f.texto.toStdString(), "  BETWEEN ? AND ?");
    EXPECT_EQ(f.valores, (QVariantList{QDate(2026, 3, 9), QDate(2026, 12, 31)}));
    // The range works as a condition on both engines.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoRequisicion WHERE CRQ_Fecha") + f.texto, f.valores)
                  .toInt(),
              2);
}

PROVEXA_INSTANCIA_MOTORES(EncabezadoRq);

}  // namespace
}  // namespace provexa::pruebas
