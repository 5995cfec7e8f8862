// The requisition toolbar on both engines: ALTA by a user without a warehouse, BAJA under the
// supervisor's password (nothing written when refused, all or nothing when it runs), CANCELAR
// of a new capture and of changes to a stored one, and the moves within the user's warehouse.

#include "core/clave_supervisor.h"
#include "inventory/base_guardado_rq.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/documento_stock/reclamo_documento_stock.h"
#include "core/version_documento.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;
namespace txr = requisiciones::textos;
using ui::BotonBarra;

// Drives the toolbar functions through the controller ctl, with no window. A test stores
// requisitions with Requisicion (folio, warehouse, date, then status and lines), opens with Abre,
// queues the answers its dialogs will get, and then checks both what ctl shows and what the tables
// hold.
class BarraRq : public PruebaGuardadoRq {
protected:
    // Clave leaves a callback installed outside the fixture, so it is replaced by empty ones
    // before the base class tears down; otherwise the next test would inherit this one's password
    // answer.
    void TearDown() override
    {
        InstalaDialogosSupervisor({}, {});
        PruebaGuardadoRq::TearDown();
    }
    // Stands in for the password dialog: the callback just sets gClaveSupervisorOK, the flag that
    // carries the outcome. The value is captured by copy because the callback runs after this
    // method has returned.
    void Clave(bool correcta)
    {
        InstalaDialogosSupervisor([correcta] { gClaveSupervisorOK = correcta; }, {});
    }
    // Reads the status from the table, not from ctl, so it shows what was really stored. In these
    // tests "" is captured, "A" processed and "B" cancelled. The warehouse is part of the search
    // because two warehouses can hold the same folio.
    QString Estatus(int folio, int almacen = 1)
    {
        return Valor(QStringLiteral("SELECT CRQ_Estatus FROM INV_CuerpoRequisicion WHERE CRQ_Folio = ? AND ALM_Clave = ?"),
                     {folio, almacen})
            .toString()
            .trimmed();
    }
};

TEST_P(BarraRq, AltaDeUsuarioSinAlmacenPreguntaYProponeElMayorDeTodos)
{
    Requisicion(3, 1, QDate(2026, 11, 5));
    Requisicion(7, 2, QDate(2026, 11, 5));
    Abre();
    ctl->BuscaFolio(3);
    // Answering No must leave the window exactly as it was: folio 3 still shown and no ALTA state.
    dialogos.respuestas.push_back(Respuesta::No);
    EXPECT_FALSE(AltaRequisicion(*ctl));
    EXPECT_EQ(ctl->enc.folio, QStringLiteral("3"));
    EXPECT_FALSE(ctl->estado.mensajeALTA);
    EXPECT_EQ(dialogos.Cuenta(txr::kAltaSinAlmacen), 1);

    dialogos.respuestas.push_back(Respuesta::Si);
    EXPECT_TRUE(AltaRequisicion(*ctl));
    // The highest folio of both warehouses is 7, so 7 + 1 = 8 is proposed, although folio 3 of
    // warehouse 1 was on display.
    EXPECT_EQ(ctl->enc.folio, QStringLiteral("8"));
    EXPECT_TRUE(ctl->estado.mensajeALTA);
    EXPECT_TRUE(ctl->Documento.DocumentoNuevo());
    // The proposed folio is recorded as used by ALTA itself, before any requisition is saved under
    // it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE FOU_ForClave = 4")).toInt(), 8);

    // A user with a warehouse is not asked and gets his warehouse's next folio.
    gAlmacenUsuario = 1;
    Abre();
    dialogos.Limpia();
    EXPECT_TRUE(AltaRequisicion(*ctl));
    // Warehouse 1 holds just folio 3, so 3 + 1 = 4; the 7 of warehouse 2 does not count here.
    EXPECT_EQ(ctl->enc.folio, QStringLiteral("4"));
    EXPECT_EQ(dialogos.Cuenta(txr::kAltaSinAlmacen), 0);
}

TEST_P(BarraRq, BajaSoloConClaveYUnaVez)
{
    // One row per way BAJA can end. queda is the status expected in the table afterwards, and
    // auditorias doubles as the expected result: BAJA returns true exactly in the case that writes
    // one audit row.
    struct Caso {
        const char* nombre;
        const char* estatus;
        Respuesta respuesta;
        bool clave;
        const char* queda;
        int auditorias;
    } casos[] = {
        {"capturada", "", Respuesta::Si, true, "B", 1},
        {"contestada no", "", Respuesta::No, true, "", 0},
        {"clave incorrecta", "", Respuesta::Si, false, "", 0},
        {"ya cancelada", "B", Respuesta::Si, true, "B", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case stores folio 5 again and counts audit rows from zero, so the three tables are
        // emptied first.
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; DELETE FROM GEN_Bitacora"));
        Requisicion(5, 1, QDate(2026, 11, 5), c.estatus, {{"A1", "3", "2", "6"}});
        Abre();
        ctl->BuscaFolio(5);
        Clave(c.clave);
        dialogos.respuestas.push_back(c.respuesta);
        EXPECT_EQ(BajaRequisicion(ContextoSesion(), *ctl), c.auditorias == 1);
        EXPECT_EQ(Estatus(5), QString::fromLatin1(c.queda));
        EXPECT_EQ(Auditorias(2), c.auditorias);
        // Compares the first character, which is the terminator when queda is "". The already
        // cancelled case shows the BAJA label too, although its call returned false.
        EXPECT_EQ(ctl->estado.mensajeBAJA, *c.queda == 'B');
    }
    // The log was emptied at the start of the last case, and that case audits nothing, so no row
    // may remain.
    const QStringList texto = Filas(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora"));
    EXPECT_TRUE(texto.isEmpty());
}

// OTRO clears the window to look up another folio: BAJA then has nothing shown to cancel, and
// the requisition shown before stays as it was.
TEST_P(BarraRq, BajaTrasOtroNoCancelaLaQueYaNoSeMuestra)
{
    Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
    Abre();
    ctl->BuscaFolio(5);
    // Proves that a requisition was loaded, so the refusal below comes from OTRO having cleared it
    // and not from a failed search.
    ASSERT_FALSE(ctl->llaveCargada.isEmpty());
    OtraRequisicion(*ctl);
    Clave(true);
    // With a correct password and Yes to whatever is asked, nothing but the cleared window can
    // stop the cancellation.
    dialogos.porOmision = Respuesta::Si;
    EXPECT_FALSE(BajaRequisicion(ContextoSesion(), *ctl));
    EXPECT_EQ(Estatus(5), QString());
    EXPECT_EQ(Auditorias(2), 0);
}

TEST_P(BarraRq, BajaDeUnaProcesadaFallidaLaDejaProcesada)
{
    // The kardex rebuild fails: the requisition stays processed and nothing is audited.
    Requisicion(5, 1, QDate(2026, 11, 5), "A", {{"A1", "3", "2", "6"}});
    Abre();
    ctl->BuscaFolio(5);
    Clave(true);
    dialogos.respuestas.push_back(Respuesta::Si);
    // The queued Yes confirms the cancellation; a further question raised by the failure gets No.
    dialogos.porOmision = Respuesta::No;
    // Renaming the table makes the statements that use INV_Kardex fail on either engine. The check
    // that follows is an EXPECT, which does not end the test, so the name is restored even when it
    // fails.
    Ejecuta(QStringLiteral("ALTER TABLE INV_Kardex RENAME TO INV_KardexX"));
    EXPECT_FALSE(BajaRequisicion(ContextoSesion(), *ctl));
    Ejecuta(QStringLiteral("ALTER TABLE INV_KardexX RENAME TO INV_Kardex"));
    EXPECT_EQ(Estatus(5), QStringLiteral("A"));
    EXPECT_EQ(Auditorias(2), 0);
    EXPECT_FALSE(ctl->estado.mensajeBAJA);
}

TEST_P(BarraRq, BajaDeUnaProcesadaRehaceElKardexSinElla)
{
    const DescriptorDocumentoStock* d = &DescriptorRequisicion();
    Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
    Abre();
    ctl->BuscaFolio(5);
    ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, {d, LlaveRequisicion(*ctl, *d), QDateTime(QDate(2026, 11, 5), QTime(9, 0))},
                                    QStringLiteral("5")),
              ResultadoStock::Procesado);
    // Without this row to start from, the count of 0 after BAJA would prove nothing.
    ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_Folio = 5")).toInt(), 1);
    // Processing changed the stored requisition behind the window. It is loaded again so that BAJA
    // works on the processed state and is not turned away as in the stale window test below.
    ctl->BuscaFolio(5);
    Clave(true);
    dialogos.respuestas.push_back(Respuesta::Si);
    EXPECT_TRUE(BajaRequisicion(ContextoSesion(), *ctl));
    EXPECT_EQ(Estatus(5), QStringLiteral("B"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_Folio = 5")).toInt(), 0);
    EXPECT_EQ(Auditorias(2), 1);
}

// BAJA from a window that loaded the requisition before another workstation saved, processed or
// cancelled it: the "modified" message, nothing cancelled, and the requisition shown again as it
// is now (a cancelled one as DADO DE BAJA).
TEST_P(BarraRq, BajaDesdeUnaVentanaViejaSeRechazaYRecarga)
{
    const DescriptorDocumentoStock* d = &DescriptorRequisicion();
    enum class Otra { Guarda, Procesa, DaDeBaja };
    for (Otra otra : {Otra::Guarda, Otra::Procesa, Otra::DaDeBaja}) {
        SCOPED_TRACE(int(otra));
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; DELETE FROM "
                               "GEN_Bitacora; DELETE FROM INV_Kardex; DELETE FROM INV_Existencias; DELETE FROM INV_ExiGlobal"));
        Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
        Abre();
        ctl->BuscaFolio(5);
        if (otra == Otra::Guarda) {
            // Imitates a save elsewhere: the content changes and VersionFila goes up by one, while
            // ctl still holds the version it read.
            Ejecuta(QStringLiteral("UPDATE INV_CuerpoRequisicion SET CRQ_Observaciones = 'OTRA', VersionFila = VersionFila + 1"));
        } else if (otra == Otra::Procesa) {
            // Another workstation's window processes the version it loaded.
            PasosDocumentoStock pasos;
            const DocumentoStock doc{d, LlaveRequisicion(*ctl, *d), QDateTime(QDate(2026, 11, 5), QTime(9, 0))};
            // Runs as the first step of processing and claims the document with the version the
            // window loaded. The lambda captures by reference, which is enough because it is used
            // within the call below.
            pasos.antes = [&](sql::Conexion& c) { return stock::ReclamaDocumentoCargado(c, doc, ctl->Documento.VersionCargada()); };
            ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, doc, QStringLiteral("5"), {}, pasos), ResultadoStock::Procesado);
        } else {
            // This statement changes the status and leaves VersionFila alone, so the refusal
            // cannot rest on the version number by itself.
            Ejecuta(QStringLiteral("UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = 'B'"));
        }
        // Both are taken after the other workstation's change and before BAJA, so the later
        // comparisons isolate what BAJA did.
        const QString estatus = Estatus(5);
        const QStringList foto = Foto();
        Clave(true);
        dialogos.Limpia();
        dialogos.respuestas.push_back(Respuesta::Si);
        EXPECT_FALSE(BajaRequisicion(ContextoSesion(), *ctl));
        EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
        // The refusal has to be told as a modified document, not as a processing error.
        EXPECT_EQ(dialogos.Cuenta(kErrorProcesoStock), 0);
        EXPECT_EQ(Estatus(5), estatus);
        EXPECT_EQ(Foto(), foto);
        EXPECT_EQ(Auditorias(2), 0);
        EXPECT_EQ(ctl->estado.mensajeBAJA, otra == Otra::DaDeBaja);
        // Rebuilding the kardex from the stored documents must give the same picture, which shows
        // that the refused BAJA left stock and documents in agreement.
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Foto(), foto);
    }
}

TEST_P(BarraRq, BajaFueraDeLaFechaDeProcesoNoEscribe)
{
    Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}});
    Abre();
    ctl->BuscaFolio(5);
    // The requisition is of 5 November and the process date moves to the 6th once it is loaded.
    // The first question gets Yes and the second No, and nothing may be written.
    gFechaProceso = QDate(2026, 11, 6);
    Clave(true);
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(BajaRequisicion(ContextoSesion(), *ctl));
    EXPECT_EQ(Estatus(5), QString());
    EXPECT_EQ(Auditorias(2), 0);
}

TEST_P(BarraRq, CancelarLiberaElFolioNuevoYRestauraLaGuardada)
{
    Abre();
    NuevaRq({{"A1", "2", "2", "4"}});
    // The new capture holds one reserved folio; CANCELAR has to give it back, or the number would
    // stay taken with no requisition behind it.
    ASSERT_EQ(ReservasRequisicion(), 1);
    CancelarRequisicion(*ctl);
    EXPECT_EQ(ReservasRequisicion(), 0);
    EXPECT_FALSE(ctl->estado.mensajeALTA);
    EXPECT_TRUE(ctl->enc.folio.isEmpty());
    EXPECT_TRUE(ctl->Rejilla().Celda(0, col_rq::kProducto).isEmpty());
    EXPECT_FALSE(ctl->estado.barra.viCANCELAR());
    EXPECT_TRUE(ctl->estado.barra.up(BotonBarra::Alta));
    EXPECT_FALSE(ctl->estado.barra.up(BotonBarra::Baja));

    // The same folio in two warehouses: the one edited comes back, not the other.
    Requisicion(5, 1, QDate(2026, 11, 5), "", {{"A1", "3", "2", "6"}, {"B2", "1", "2", "2"}});
    Requisicion(5, 2, QDate(2026, 11, 7), "", {{"B2", "9", "1", "9"}});
    // Folio 5 now exists in both warehouses, and the user's warehouse decides that the one of
    // warehouse 2 is loaded.
    gAlmacenUsuario = 2;
    Abre();
    ctl->BuscaFolio(5);
    const EncabezadoRequisicion antes = ctl->enc;
    // Reads the whole grid anew at each call, so the list taken before the edit can be compared
    // with the one after the restore.
    auto celdas = [&] {
        QStringList r;
        for (int f = 0; f < ctl->Rejilla().Renglones(); ++f)
            for (int c = 0; c < ctl->Rejilla().Columnas(); ++c) r << ctl->Rejilla().Celda(f, c);
        return r;
    };
    const QStringList rejilla = celdas();
    ctl->enc.observaciones = QStringLiteral("CAMBIADA");
    // The edited warehouse is 1, which has its own folio 5. Restoring by what the box says would
    // bring that one back with its lines A1 and B2; the restore has to use the requisition as
    // loaded.
    ctl->enc.almacen = QStringLiteral("1");
    ctl->Rejilla().PonCelda(0, ctl->diseno.colCantidad, QStringLiteral("1"));
    ctl->MarcaEdicion();
    CancelarRequisicion(*ctl);
    EXPECT_EQ(ctl->enc.observaciones, antes.observaciones);
    EXPECT_EQ(ctl->enc.almacen, QStringLiteral("2"));
    EXPECT_EQ(ctl->enc.fecha, antes.fecha);
    EXPECT_EQ(celdas(), rejilla);
    EXPECT_FALSE(ctl->estado.documentoModificado);
}

TEST_P(BarraRq, MovimientosDentroDelAlmacenDelUsuario)
{
    Requisicion(2, 1, QDate(2026, 11, 5));
    Requisicion(4, 2, QDate(2026, 11, 5));
    Requisicion(6, 1, QDate(2026, 11, 5));
    Requisicion(8, 2, QDate(2026, 11, 5));
    // A warehouse of 0 means a user without one. Warehouse 1 sees folios 2 and 6, so Siguiente on
    // 6 stays on 6; user 0 walks 2, 4, 6, 8, so Anterior from 8 gives 6.
    struct Caso {
        int almacen;
        std::vector<std::pair<BotonBarra, int>> pasos;  // button, folio shown after it
    } casos[] = {
        {1, {{BotonBarra::Inicio, 2}, {BotonBarra::Siguiente, 6}, {BotonBarra::Siguiente, 6}, {BotonBarra::Fin, 6}}},
        {0, {{BotonBarra::Inicio, 2}, {BotonBarra::Siguiente, 4}, {BotonBarra::Fin, 8}, {BotonBarra::Anterior, 6}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.almacen);
        gAlmacenUsuario = c.almacen;
        Abre();
        ctl->config.almacenUsuario = c.almacen;
        for (const auto& [boton, folio] : c.pasos) {
            NavegaRequisicion(*ctl, boton);
            EXPECT_EQ(ctl->enc.folio.toInt(), folio) << int(boton);
            // The toolbar's default button follows the one just used, even when the folio did not
            // move.
            EXPECT_EQ(ctl->estado.barra.btnDEFAULT(), int(boton));
        }
    }
    // With no movement type nothing moves.
    ctl->enc.tipoMovimiento = QStringLiteral("0");
    NavegaRequisicion(*ctl, BotonBarra::Inicio);
    EXPECT_EQ(ctl->enc.folio.toInt(), 6);
}

PROVEXA_INSTANCIA_MOTORES(BarraRq);

}  // namespace
}  // namespace provexa::pruebas
