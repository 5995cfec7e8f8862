// The kardex regeneration's rules: the opening range, the process-date rule, the refusals, the
// printed list of captured documents, and runs with and without a product, empty and failed.

#include "base_generacion_kardex.h"
#include "catalogs/impresion_comun.h"
#include "core/consultas_empresa.h"
#include "inventory/reports/consulta_inv.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

using GeneracionKardexReglas = PruebaGeneracionKardex;

// The range runs from the earliest to the latest document that counts, here 10/01/2026 to
// 15/08/2026. That last date is also the end written in the log entries of the runs below.
TEST_P(GeneracionKardexReglas, RangoDeLosDocumentosDeLaEmpresa)
{
    // The cancelled document (20/09/2026) and the other company's (01/12/2025) do not count.
    auto r = RangoRegeneracion(*con, gEmpClave);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inicio, QDate(2026, 1, 10));
    EXPECT_EQ(r->fin, QDate(2026, 8, 15));

    // A company without documents: today at both ends.
    gEmpClave = 3;
    // The company is a global, so it is put back before the assertion: a failed ASSERT leaves the
    // test at once and would skip a later reset.
    r = RangoRegeneracion(*con, gEmpClave);
    gEmpClave = 1;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->inicio, QDate::currentDate());
    EXPECT_EQ(r->fin, QDate::currentDate());
}

// A start before the process date is moved up to it with a notice, unless the company's name holds
// the exempt word. The comparison minds case: the same name in lower case is not exempt, and
// 01/03/2026 becomes 01/05/2026. A start equal to the process date is accepted as it is.
TEST_P(GeneracionKardexReglas, FechaMinimaSalvoVardesca)
{
    gFechaProceso = QDate(2026, 5, 1);
    const QString aviso = QStringLiteral("La fecha mínima para regenerar kardex es 01/05/2026");
    struct Caso {
        const char* empresa;
        QDate desde;
        QDate queda;
    };
    for (const Caso& c : {Caso{"Municipio de Prueba", QDate(2026, 3, 1), QDate(2026, 5, 1)},
                          Caso{"Agua Vardesca del Norte", QDate(2026, 3, 1), QDate(2026, 3, 1)},
                          Caso{"agua vardesca del norte", QDate(2026, 3, 1), QDate(2026, 5, 1)},
                          Caso{"Municipio de Prueba", QDate(2026, 5, 1), QDate(2026, 5, 1)}}) {
        SCOPED_TRACE(c.empresa);
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1' WHERE EMP_Clave = 1").arg(QString::fromUtf8(c.empresa)));
        dialogos.Limpia();
        EXPECT_EQ(FechaMinimaRegeneracion(Sesion(), c.desde), c.queda);
        // The notice is expected exactly when the date was changed, so an exempt company must not
        // see it either.
        EXPECT_EQ(dialogos.Cuenta(aviso), c.queda == c.desde ? 0 : 1);
    }
}

// Each case sets up one reason for refusal, and the run must stop with its message before it
// touches a row or writes to the log.
TEST_P(GeneracionKardexReglas, RechazosNoCambianNada)
{
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        QDate desde;
        QString producto;
        QString mensaje;
    };
    const std::vector<Caso> casos{
        {"almacén del usuario", [] { gAlmacenUsuario = 2; }, QDate(2026, 6, 1), {}, provexa::textos::kAlmacenNoAutorizado},
        {"producto desconocido", [] {}, QDate(2026, 6, 1), QStringLiteral("ZZ9"), kProductoNoRegistrado},
        {"antes de la fecha de proceso", [] { gFechaProceso = QDate(2026, 7, 1); }, QDate(2026, 6, 1), {},
         QStringLiteral("La fecha mínima para regenerar kardex es 01/07/2026")},
    };
    // The kardex is spoiled first so that the snapshots can tell: over an intact kardex, a run
    // that should have been refused would rebuild the same rows and go unnoticed.
    EstropeaKardex();
    const QStringList antes = Foto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        dialogos.Limpia();
        const ResultadoGeneracion r = EjecutaRegeneracion(Sesion(), c.desde, c.producto);
        // The globals a case may have set are cleared right after the run, so that the next case
        // is refused for its own reason and not for this one.
        gAlmacenUsuario = 0;
        gFechaProceso = QDate();
        EXPECT_EQ(r.estado, EstadoGeneracion::Rechazada);
        EXPECT_EQ(dialogos.Cuenta(c.mensaje), 1);
        EXPECT_EQ(Diferencia(Foto(), antes), "");
    }
    // Checked once after the loop, as entries from any of the cases would have piled up.
    EXPECT_EQ(BitacoraGeneracion(), QStringList());
}

// One unprocessed document stops the whole run, even though it is dated 2019 and the run starts on
// 01/06/2026. The user gets a message and a printed list, and the log gets no start entry.
TEST_P(GeneracionKardexReglas, UnDocumentoCapturadoRechazaLaCorridaYSeImprime)
{
    // A requisition captured years before the range, in warehouse 2.
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, CRQ_Estatus, "
                           "ALM_Clave) VALUES (1, '2019-02-01 00:00:00', 3, 44, '', 2)"));
    EstropeaKardex();
    const QStringList antes = Foto();
    const ResultadoGeneracion r = EjecutaRegeneracion(Sesion(), QDate(2026, 6, 1), {});
    EXPECT_EQ(r.estado, EstadoGeneracion::SinProcesar);
    EXPECT_EQ(dialogos.Cuenta(inventario::textos::kHaySinProcesar), 1);
    EXPECT_EQ(Diferencia(Foto(), antes), "");
    EXPECT_EQ(BitacoraGeneracion(), QStringList());

    const QStringList l = LineasPdf();
    const QString titulo = QStringLiteral("Documentos sin procesar al ") + provexa::catalogos::FechaDiaMesAnio(QDate::currentDate());
    EXPECT_TRUE(l.contains(titulo)) << l.join(QLatin1Char('\n')).toStdString();
    // The row reads warehouse 2, folio 44, day/month/year date and kind of document, matching the
    // values inserted above.
    EXPECT_TRUE(l.contains(QStringLiteral("2 44 01/02/2019 Requisición"))) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL DE DOCUMENTOS SIN PROCESAR: 1"))) << l.join(QLatin1Char('\n')).toStdString();
}

// A run for one product rebuilds that product and leaves the spoiled rows of the others alone. The
// code is trimmed and put in upper case first, so " b2 " runs as B2, and that form also goes to
// the log.
TEST_P(GeneracionKardexReglas, ConProductoLosDemasConservanSusFilas)
{
    EstropeaKardex();
    // Taken after the spoiling, so the later comparison proves that A1 was left spoiled, not that
    // it was repaired.
    const QStringList a1 = Kardex(QStringLiteral("A1"));
    const ResultadoGeneracion r = EjecutaRegeneracion(Sesion(), QDate(2026, 6, 1), QStringLiteral(" b2 "));
    ASSERT_EQ(r.estado, EstadoGeneracion::Concluida);
    EXPECT_EQ(r.producto, QStringLiteral("B2"));
    EXPECT_EQ(r.contadores, (ContadoresGeneracion{0, 2, 1, 0, 0}));
    EXPECT_EQ(Diferencia(Kardex(QStringLiteral("B2")), kardexB2_), "") << "B2 como lo dejaron sus documentos";
    EXPECT_EQ(Kardex(QStringLiteral("A1")), a1);
    EXPECT_EQ(BitacoraGeneracion(),
              QStringList({"5|Generación Kardex : 20260601 - 20260815 - B2 - INICIO",
                           "5|Generación Kardex : 20260601 - 20260815 - B2 - FIN"}));
}

TEST_P(GeneracionKardexReglas, SinProductoSoloLosQueSeMovieronDesdeElInicio)
{
    // C3 moved only before the start: its current rows stay, and it is not computed at all (a
    // mark on its kardex stays).
    const QStringList c3 = Saldos(QStringLiteral("C3"));
    // Makes sure C3 has current rows to lose; without them the later comparison could hold between
    // two empty lists.
    ASSERT_EQ(c3.filter(QStringLiteral("999999|")).size(), 2);
    // Equal balances alone would not show whether C3 was skipped or recomputed to the same
    // figures. The mark settles it, since rebuilt rows would carry their own observation again.
    Ejecuta(QStringLiteral("UPDATE INV_Kardex SET KAR_Observacion = 'MARCA' WHERE PRD_Codigo = 'C3'"));
    EstropeaKardex();
    std::vector<AvanceGeneracion> avances;
    const ResultadoGeneracion r =
        EjecutaRegeneracion(Sesion(), QDate(2026, 6, 1), {}, [&](const AvanceGeneracion& a) { avances.push_back(a); });
    ASSERT_EQ(r.estado, EstadoGeneracion::Concluida);
    EXPECT_EQ(r.contadores, (ContadoresGeneracion{0, 3, 2, 0, 0}));
    EXPECT_EQ(Saldos(QStringLiteral("C3")), c3);
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Observacion FROM INV_Kardex WHERE PRD_Codigo = 'C3'")),
              QStringList{"MARCA"});
    // The mark is replaced by the original text before the full snapshot is compared, or C3 would
    // show up as a difference from the posted state.
    Ejecuta(QStringLiteral("UPDATE INV_Kardex SET KAR_Observacion = 'Entrada:INVENTARIO INICIAL/TALLER' "
                           "WHERE PRD_Codigo = 'C3'"));
    EXPECT_EQ(Diferencia(Foto(), posteado_), "");
    // The counters first, then each product, then the end.
    ASSERT_GE(avances.size(), 3u);
    EXPECT_EQ(avances.front().contadores, r.contadores);
    QStringList productos;
    for (const auto& a : avances)
        if (!a.producto.isEmpty()) productos << a.producto;
    // C3 is missing here too, which shows that progress is reported for the products the run
    // computes.
    EXPECT_EQ(productos, QStringList({"A1", "B2"}));
    EXPECT_EQ(avances.back().porcentaje, 100);
}

// The start, 02/09/2026, falls after the last document that counts, so the logged range runs
// backwards, 20260902 to 20260815. The start entry is written before the run finds nothing to do,
// and no end entry follows. The snapshot does not cover the log, which is why it matches in spite
// of that entry.
TEST_P(GeneracionKardexReglas, CorridaVaciaNoCambiaNada)
{
    // Lines only before the start (and a cancelled document after it).
    EstropeaKardex();
    const QStringList antes = Foto();
    const ResultadoGeneracion r = EjecutaRegeneracion(Sesion(), QDate(2026, 9, 2), {});
    EXPECT_EQ(r.estado, EstadoGeneracion::SinRegistros);
    EXPECT_EQ(r.contadores, ContadoresGeneracion{});
    EXPECT_EQ(dialogos.Cuenta(inventario::textos::kSinRegistrosGeneracion), 1);
    EXPECT_EQ(Diferencia(Foto(), antes), "");
    EXPECT_EQ(BitacoraGeneracion(), QStringList({"5|Generación Kardex : 20260902 - 20260815 -  - INICIO"}));
}

// The run has to be all or nothing: when a late step fails, the rows already deleted and rewritten
// come back as they were before it, spoiled ones included.
TEST_P(GeneracionKardexReglas, UnaFallaEnElRecalculoNoCambiaNada)
{
    // The balance mirror refuses its rows: the run fails after its deletes and kardex rows.
    if (EsPostgres()) {
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("CREATE FUNCTION falla_generacion() RETURNS trigger AS "
                                                    "$$ BEGIN RAISE EXCEPTION 'sin espejo'; END $$ LANGUAGE plpgsql")),
                  0);
        // Refused by the statement: the server updates only the mirror rows that differ and
        // inserts only new ones, and here every balance stays as it was.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("CREATE TRIGGER falla_generacion BEFORE INSERT OR UPDATE ON "
                                                    "INV_ExiGlobal FOR EACH STATEMENT EXECUTE FUNCTION falla_generacion()")),
                  0);
    } else {
        // SQLite has row triggers alone, so this one needs a row to be inserted into the mirror in
        // order to fail the run.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("CREATE TRIGGER falla_generacion BEFORE INSERT ON INV_ExiGlobal "
                                                    "BEGIN SELECT RAISE(ABORT, 'sin espejo'); END")),
                  0);
    }
    EstropeaKardex();
    const QStringList antes = Foto();
    const ResultadoGeneracion r = EjecutaRegeneracion(Sesion(), QDate(2026, 6, 1), {});
    EXPECT_EQ(r.estado, EstadoGeneracion::Fallida);
    EXPECT_EQ(Diferencia(Foto(), antes), "");
    // The failure is audited after the rollback, then told.
    EXPECT_EQ(BitacoraGeneracion(), QStringList({"5|Generación Kardex : 20260601 - 20260815 -  - INICIO",
                                                 "5|Generación Kardex : 20260601 - 20260815 -  - ERROR"}));
    // The next line subtracts 2 from an unsigned or signed size, so at least two dialogs must be
    // there before it is used as an index.
    ASSERT_GE(dialogos.mostrados.size(), 2u);
    const auto& error = dialogos.mostrados[dialogos.mostrados.size() - 2];
    EXPECT_EQ(error.titulo, QStringLiteral("Error"));
    // The database's own message reaches the user in the error dialog; the plain notice that the
    // kardex was not updated comes last.
    EXPECT_TRUE(error.texto.contains(QStringLiteral("sin espejo"))) << error.texto.toStdString();
    EXPECT_EQ(dialogos.mostrados.back().texto, inventario::textos::kKardexNoActualizado);
}

PROVEXA_INSTANCIA_MOTORES(GeneracionKardexReglas);

}  // namespace
