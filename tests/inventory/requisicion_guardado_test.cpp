// Saving a requisition on both engines: each check that refuses it (its message, nothing
// written, no audit entry, the refusal flag set), a new one under the next free folio of its
// warehouse when another workstation took its own, a stored one refused when another
// workstation changed, processed or cancelled it since it was loaded, and the audit summary.

#include "inventory/base_guardado_rq.h"
#include "inventory/documento_stock/lineas_stock.h"
#include "inventory/requisitions/presupuesto_requisicion.h"
#include "platform/sql/errores.h"
#include "support/recurso_agotado.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;
namespace txr = requisiciones::textos;

// Drives the save of a requisition end to end, once per database engine. The saving tests seed
// rows with SQL, open the controller, fill in or load a requisition and call Guarda, then compare
// the tables, the dialogs shown and the controller's flags with what the case expects; the last
// test only builds the audit text. Opening comes first, since the steps after it work on ctl.
// Cases of one test share the database and the session globals, so each loop has to undo or empty
// what the previous case left.
class GuardadoRq : public PruebaGuardadoRq {};

TEST_P(GuardadoRq, CadaRechazoAvisaYNoEscribeNada)
{
    // Destination 3 exists but under address 13, while the header's address is 12 in the audit
    // text expected further down. That separates a destination of another area from one that does
    // not exist at all (99); both must give the same message.
    Ejecuta(QStringLiteral("INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Direccion) "
                           "VALUES (3, 'SOLO SERVICIOS', 13)"));
    struct Caso {
        const char* nombre;
        // Takes the fixture as an argument because the header it spoils is reached through ctl,
        // which the loop opens only later.
        std::function<void(PruebaGuardadoRq&)> prepara;
        std::vector<RenglonGuardadoRq> lineas;
        // Looked for as a case-insensitive fragment of the dialogs, so part of a word is enough.
        QString mensaje;
    };
    const std::vector<RenglonGuardadoRq> buenas{{"A1", "2", "2", "4"}, {"B2", "1", "2", "2"}};
    const Caso casos[] = {
        {"almacen", [](PruebaGuardadoRq&) { gAlmacenUsuario = 2; }, buenas, QStringLiteral("almac")},
        {"fecha de proceso", [](PruebaGuardadoRq& t) { gFechaProceso = t.ctl->enc.fecha.addDays(1); }, buenas,
         txr::kFechaProcesoMayorRq},
        {"destino de otra direccion", [](PruebaGuardadoRq& t) { t.ctl->enc.destino = QStringLiteral("3"); }, buenas,
         txr::kDestinoDeOtraArea},
        {"destino inexistente", [](PruebaGuardadoRq& t) { t.ctl->enc.destino = QStringLiteral("99"); }, buenas,
         txr::kDestinoDeOtraArea},
        {"existencia", [](PruebaGuardadoRq&) {}, {{"A1", "51", "2", "102"}}, txr::kMayorExistencia},
        {"sin lineas", [](PruebaGuardadoRq&) {}, {}, txr::kSinProductosRq},
        {"linea incompleta", [](PruebaGuardadoRq&) {}, {{"A1", "2", "", "4"}}, txr::kDatosIncompletosRq},
        {"encabezado", [](PruebaGuardadoRq& t) { t.ctl->enc.departamento.clear(); }, buenas, txr::kFaltanDatos},
        // An amount past its column: SQLite would keep it, PostgreSQL refuse it raw.
        {"importe que no cabe", [](PruebaGuardadoRq&) {}, {{"A1", "1", "2", "2"}, {"B2", "2", "99999999999999", "199,999,999,999,998"}},
         stock::kImporteRenglonExcedeStock.arg(2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abre();
        NuevaRq(c.lineas);
        // Runs after the requisition is filled in and just before the save, so the case alters a
        // document that is otherwise as NuevaRq left it.
        c.prepara(*this);
        EXPECT_FALSE(Guarda());
        EXPECT_TRUE(ctl->GuardadoRechazado);
        const QStringList vistos = dialogos.Textos();
        EXPECT_TRUE(std::any_of(vistos.begin(), vistos.end(), [&](const QString& t) {
            return t.contains(c.mensaje, Qt::CaseInsensitive);
        })) << vistos.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Cabeceras().isEmpty());
        EXPECT_EQ(Auditorias(1), 0);
        // These globals outlive the case; left changed, they would make later cases fail a check
        // that is not theirs.
        gAlmacenUsuario = 0;
        gFechaProceso = QDate(2026, 1, 1);
        ctl->GuardadoRechazado = false;
    }
}

// The database's machine out of disk, memory or connections while the requisition is written:
// the user reads in Spanish what ran out and that nothing was lost, and nothing is written.
TEST_P(GuardadoRq, UnServidorSinRecursosLoDiceYNoEscribeNada)
{
    // Each engine reports exhaustion with its own codes, so the list depends on the engine under
    // test.
    const QStringList estados = EsPostgres() ? QStringList{QStringLiteral("53100"), QStringLiteral("53200"), QStringLiteral("53300")}
                                             : QStringList{QStringLiteral("13")};
    // The failure is set on the detail table, not on the header. The empty header check below
    // therefore also proves that no header stays behind without its lines.
    ASSERT_TRUE(AgotaRecursoAlEscribir(*con, QStringLiteral("INV_CuerpoRequisicion"), estados.first()));
    for (const QString& estado : estados) {
        SCOPED_TRACE(estado.toStdString());
        // The first state was already set up before the loop, so only the later ones are set here.
        if (estado != estados.first()) { ASSERT_TRUE(AgotaRecursoAlEscribir(*con, QStringLiteral("INV_CuerpoRequisicion"), estado)); }
        Abre();
        NuevaRq({{"A1", "2", "2", "4"}});
        EXPECT_FALSE(Guarda());
        EXPECT_TRUE(ctl->GuardadoRechazado);
        EXPECT_EQ(dialogos.Cuenta(sql::TextoRecursoAgotado(GetParam(), estado)), 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        // Besides the Spanish text appearing once, no dialog may carry fragments of the engine's
        // raw error.
        for (const QString& texto : dialogos.Textos())
            for (const char* ingles : {"Error número", "could not", "ERROR:", "No space", "HINT"})
                EXPECT_FALSE(texto.contains(QLatin1String(ingles))) << texto.toStdString();
        EXPECT_TRUE(Cabeceras().isEmpty());
        ctl->GuardadoRechazado = false;
    }
}

TEST_P(GuardadoRq, NuevaTomaElSiguienteFolioSiOtraEstacionGuardoElSuyo)
{
    struct Caso {
        const char* tipoES;
        int almacenOtra;  // the warehouse of the requisition another workstation saved meanwhile
        // Folios count per warehouse. With folio 1 taken in warehouse 1 the new requisition
        // becomes 2, whichever its movement type; taken in warehouse 2, it keeps 1.
        int folioEsperado;
    } casos[] = {{"S", 1, 2}, {"E", 1, 2}, {"S", 2, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipoES) + " " + std::to_string(c.almacenOtra));
        // Each case needs numbering to start again at 1, which the assertion after NuevaRq checks.
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; "
                               "DELETE FROM GEN_Bitacora; DELETE FROM GEN_FolioUtilizado"));
        Abre();
        NuevaRq({{"A1", "2", "2", "4"}}, c.tipoES);
        ASSERT_EQ(ctl->enc.folio, QStringLiteral("1"));
        // Inserted after the new requisition was offered folio 1 and before it is saved. Earlier,
        // there would be no clash to resolve.
        Requisicion(1, c.almacenOtra, QDate(2026, 10, 1), "", {{"B2", "7", "1", "7"}});
        // The only detail row at this point, kept whole so that any column altered by the save
        // shows up afterwards.
        const QStringList otra = Filas(QStringLiteral("SELECT * FROM INV_DetalleRequisicion"));
        ASSERT_TRUE(Guarda());
        EXPECT_FALSE(ctl->GuardadoRechazado);
        EXPECT_EQ(ctl->enc.folio.toInt(), c.folioEsperado);
        // The notice of a changed folio appears once when 1 became 2, and not at all when the
        // folio was kept.
        EXPECT_EQ(dialogos.Cuenta(txr::FolioCambiadoRq(2, 1)), c.folioEsperado == 2 ? 1 : 0);
        EXPECT_EQ(Filas(QStringLiteral("SELECT CRQ_Folio, TES_Tipo, ALM_Clave FROM INV_CuerpoRequisicion WHERE "
                                       "CRQ_Folio = ? AND ALM_Clave = 1"),
                        {c.folioEsperado}),
                  QStringList{QStringLiteral("%1|%2|1").arg(c.folioEsperado).arg(QString::fromLatin1(c.tipoES))});
        EXPECT_EQ(Filas(QStringLiteral("SELECT CRQ_Folio, PRD_Codigo, DRQ_Consecutivo FROM INV_DetalleRequisicion "
                                       "WHERE ALM_Clave = 1 AND CRQ_Folio = ?"),
                        {c.folioEsperado}),
                  QStringList{QStringLiteral("%1|A1|0").arg(c.folioEsperado)});
        // The other workstation's requisition is as it saved it.
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM INV_DetalleRequisicion WHERE ALM_Clave = ? AND CRQ_Folio = 1"),
                        {c.almacenOtra}).size(),
                  1);
        EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM INV_DetalleRequisicion")).contains(otra.first()));
        // Comparing the whole list also proves there is a single entry, and that it names the
        // final folio, not the one first offered.
        EXPECT_EQ(Filas(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 3 AND BIT_Accion = 1")),
                  QStringList{txr::kBitacoraGrabarRq + QString::number(c.folioEsperado) +
                              QStringLiteral(" con Renglones = 1 Cantidad de Prods: 2  Importe Total REQ = $ 4 "
                                             "Dirección : 12 Departamento : 3 Cuenta Mayor : 5101")});
        EXPECT_EQ(ReservasRequisicion(), 0);
        // After the save the controller must treat the requisition as stored, the same state
        // BuscaFolio leaves, with deletion available.
        EXPECT_FALSE(ctl->estado.mensajeALTA);
        EXPECT_TRUE(ctl->estado.barra.up(ui::BotonBarra::Baja));
    }
}

// A stored requisition saved under another warehouse moves there: it is not left behind under
// the warehouse it was loaded from as a second requisition.
TEST_P(GuardadoRq, OtroAlmacenMueveLaRequisicion)
{
    // Stock for A1 in warehouse 2, so that the existence check does not refuse the 3 units there.
    Ejecuta(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, "
                           "EXI_ExistenciaActual, EXI_CostoActual) VALUES (1, 'A1', 999999, 2, 50, 2)"));
    Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
    Abre();
    ctl->BuscaFolio(5);
    ASSERT_FALSE(ctl->estado.mensajeALTA);
    ctl->enc.almacen = QStringLiteral("2");
    ctl->MarcaEdicion();
    ASSERT_TRUE(Guarda()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // The query has no filter, so a row left in warehouse 1 would appear as a second entry.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Clave, CRQ_Folio FROM INV_CuerpoRequisicion")), QStringList{QStringLiteral("2|5")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Clave, PRD_Codigo FROM INV_DetalleRequisicion")),
              QStringList{QStringLiteral("2|A1")});
    // Element 3 of the loaded key is the warehouse; it has to follow the move, or the key would
    // still point to the old place.
    EXPECT_EQ(ctl->llaveCargada.value(3).toInt(), 2);
}

TEST_P(GuardadoRq, NoSeGuardaSobreElCambioDeOtraEstacion)
{
    struct Caso {
        const char* nombre;
        // Null means nobody interfered, and the save must succeed. The processed and cancelled
        // statements set only the status, while the modified one also raises VersionFila.
        const char* cambio;
    } casos[] = {
        {"nadie", nullptr},
        {"modificada", "UPDATE INV_CuerpoRequisicion SET CRQ_Observaciones = 'OTRA', VersionFila = VersionFila + 1"},
        {"procesada", "UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = 'A'"},
        {"cancelada", "UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = 'B'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; DELETE FROM GEN_Bitacora"));
        Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
        Abre();
        ctl->BuscaFolio(5);
        ASSERT_FALSE(ctl->estado.mensajeALTA);
        // The pending edit raises the quantity from 3 to 4 and the amount to 4 x 2 = 8. The stored
        // quantity later tells whether it was written.
        ctl->Rejilla().PonCelda(0, ctl->diseno.colCantidad, QStringLiteral("4"));
        ctl->Rejilla().PonCelda(0, ctl->diseno.colImporte, QStringLiteral("8"));
        if (c.cambio) {
            // A separate connection plays the other workstation, after the load. The update needs
            // no WHERE because only one requisition exists, and the assertion makes sure it
            // reached a row.
            const ConexionRef otra = base->Abre();
            ASSERT_GE(otra->EjecutaCambio(QString::fromLatin1(c.cambio)), 1);
        }
        // Read after the other change, so a refused save must leave that change intact.
        const QStringList antes = Filas(QStringLiteral("SELECT CRQ_Estatus, CRQ_Observaciones FROM INV_CuerpoRequisicion"));
        const bool guardada = Guarda();
        EXPECT_EQ(guardada, c.cambio == nullptr);
        EXPECT_EQ(ctl->GuardadoRechazado, c.cambio != nullptr);
        EXPECT_EQ(Auditorias(3), c.cambio ? 0 : 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT DRQ_Cantidad FROM INV_DetalleRequisicion")).toDouble(), c.cambio ? 3 : 4);
        if (c.cambio) { EXPECT_EQ(Filas(QStringLiteral("SELECT CRQ_Estatus, CRQ_Observaciones FROM INV_CuerpoRequisicion")), antes); }
    }
}

// A quantity left typed with letters or below zero is refused at save, naming its line; the stored
// requisition keeps its quantity.
TEST_P(GuardadoRq, UnaCantidadNegativaOConLetrasNoSeGuarda)
{
    const struct {
        const char* cantidad;
        const char* mensaje;
    } casos[] = {
        {"-3", "La cantidad del renglón 1 no puede ser negativa."},
        {"abc", "La cantidad del renglón 1 debe ser un número: «abc» no lo es."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; DELETE FROM GEN_Bitacora"));
        Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
        Abre();
        ctl->BuscaFolio(5);
        // Written straight into the cell: keys typed in the standard window drop letters from this
        // column, so this reaches the check made on saving.
        ctl->Rejilla().PonCelda(0, ctl->diseno.colCantidad, QString::fromLatin1(c.cantidad));
        // Drops earlier dialogs, so the message found must come from the save.
        dialogos.Limpia();
        EXPECT_FALSE(Guarda());
        EXPECT_TRUE(dialogos.Textos().contains(QString::fromUtf8(c.mensaje))) << dialogos.Textos().join(u'|').toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT DRQ_Cantidad FROM INV_DetalleRequisicion")).toDouble(), 3);
    }
}

TEST_P(GuardadoRq, ResumenDeBitacora)
{
    struct Caso {
        std::vector<RenglonGuardadoRq> lineas;
        // Only the start of the text is compared. In the second case 1.5 rounds to 2, then 2 + 2.5
        // = 4.5 rounds to 4; rounding halves up would give 5.
        const char* esperado;
    } casos[] = {
        {{{"A1", "10", "20.05", "200.50"}, {"B2", "5", "30.05", "150.25"}},
         " con Renglones = 2 Cantidad de Prods: 15  Importe Total REQ = $ 350.75"},
        // The running quantity is rounded to a whole number after every line, halves to even.
        {{{"A1", "1.5", "1", "1.5"}, {"B2", "2.5", "1", "2.5"}}, " con Renglones = 2 Cantidad de Prods: 4  Importe"},
        {{{"A1", "2.5", "1", "2.5"}}, " con Renglones = 1 Cantidad de Prods: 2  Importe"},
    };
    Abre(VarianteRequisicion::Extendida);
    NuevaRq({});
    for (const Caso& c : casos) {
        // Replaces the lines of the previous case, as the last one expects a count of 1 after a
        // case with two.
        Renglones(c.lineas);
        EXPECT_TRUE(DatosBITdeRQA(ContextoSesion().contable, *ctl).startsWith(QString::fromUtf8(c.esperado))) << DatosBITdeRQA(ContextoSesion().contable, *ctl).toStdString();
    }
}

// Supplies the engines as the test parameter; the TEST_P bodies above do not run without it.
PROVEXA_INSTANCIA_MOTORES(GuardadoRq);

}  // namespace
}  // namespace provexa::pruebas
