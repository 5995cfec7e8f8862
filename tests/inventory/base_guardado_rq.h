/*
 * Drives a requisition through its controller with no window on screen. A test calls Abre to load
 * the controller and attach the line events, NuevaRq to start a document and fill header and grid,
 * and Guarda to save; Auditorias and Cabeceras then read back what reached the database. The
 * controller and the events live in the fixture and are rebuilt by each Abre, so Abre comes before
 * the steps that use them.
 */
#pragma once
// A requisition window's rules without the window: the controller, its lines' events over a
// host that shows nothing, and a new requisition typed into them (header and grid lines).

#include "core/codigo_segmentado.h"
#include "inventory/base_requisiciones.h"
#include "inventory/requisitions/barra_requisicion.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "inventory/requisitions/guardado_requisicion.h"

#include "anfitrion_mudo_rq.h"

namespace provexa::pruebas {

// One grid line: product, quantity, cost, amount.
struct RenglonGuardadoRq {
    // A line without a product takes "" here, not a null pointer, because Renglones reads the
    // first character to decide whether there is a description.
    const char* producto;
    const char* cantidad;
    const char* costo;
    const char* importe;
};

class PruebaGuardadoRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gFechaProceso = QDate(2026, 1, 1);
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        // A1 and B2 get a balance of 50 at cost 2 in warehouse 1 by direct insert, with no kardex
        // row written behind it; C3 gets none here.
        for (const char* p : {"A1", "B2"})
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, "
                                                        "EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
                                                        "EXI_CostoActual) VALUES (1, ?, 999999, 1, 50, 2)"),
                                         {QString::fromLatin1(p)}),
                      1);
    }
    void TearDown() override
    {
        // The events were built over *ctl, so they go first, and both go before the base TearDown
        // because they were given its connection.
        eventos.reset();
        ctl.reset();
        gFechaProceso = QDate();
        gSegmentosProducto = {};
        PruebaRequisiciones::TearDown();
    }

    void Abre(requisiciones::VarianteRequisicion v = requisiciones::VarianteRequisicion::Estandar)
    {
        // Assigning ctl below destroys the old controller, so events built over it must be gone by
        // then.
        eventos.reset();
        ctl = std::make_unique<requisiciones::ControladorRequisicion>(con, requisiciones::ConfiguracionRequisicion::DeSesion(ContextoSesion(), v));
        ASSERT_EQ(ctl->Inicia(ContextoSesion(), 11800), requisiciones::ControladorRequisicion::Carga::Lista);
        eventos = std::make_unique<requisiciones::EventosLineasRq>(*ctl, anfitrion, con);
    }
    // The grid holds exactly these lines.
    void Renglones(const std::vector<RenglonGuardadoRq>& lineas)
    {
        auto& r = ctl->Rejilla();
        const auto& d = ctl->diseno;
        // One blank row is left after the lines: with a first row of 1 and two lines the grid gets
        // 4 rows, of which 1 and 2 are filled and 3 stays empty.
        r.PonRenglones(ctl->PrimeraFila() + int(lineas.size()) + 1);
        for (int f = ctl->PrimeraFila(); f < r.Renglones(); ++f)
            for (int c = 0; c < r.Columnas(); ++c) r.PonCelda(f, c, QString());
        int f = ctl->PrimeraFila();
        for (const RenglonGuardadoRq& l : lineas) {
            r.PonCelda(f, requisiciones::col_rq::kProducto, QString::fromLatin1(l.producto));
            r.PonCelda(f, requisiciones::col_rq::kDescripcion, *l.producto ? QStringLiteral("DESC ") + l.producto : QString());
            r.PonCelda(f, d.colCantidad, QString::fromLatin1(l.cantidad));
            r.PonCelda(f, d.colCosto, QString::fromLatin1(l.costo));
            r.PonCelda(f, d.colImporte, QString::fromLatin1(l.importe));
            ++f;
        }
    }
    // ALTA (answered Yes for a user without a warehouse), then the header and the lines typed.
    void NuevaRq(const std::vector<RenglonGuardadoRq>& lineas, const char* tipoES = "S")
    {
        // The answer is queued before AltaRequisicion because the question comes up during that
        // call.
        dialogos.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(requisiciones::AltaRequisicion(*ctl));
        auto& e = ctl->enc;
        e.tipoES = QString::fromLatin1(tipoES);
        e.tipoMovimiento = QStringLiteral("1");
        e.destino = QStringLiteral("1");
        e.almacen = QStringLiteral("1");
        e.fecha = QDate(2026, 11, 5);
        e.direccion = QStringLiteral("12");
        e.departamento = QStringLiteral("3");
        e.cuentaMayor = QStringLiteral("5101");
        Renglones(lineas);
        // Cleared last, so that what ALTA asked is not mixed with the dialogs of the save under
        // test.
        dialogos.Limpia();
    }
    // Both pointers are dereferenced, so Abre must have succeeded first.
    bool Guarda() { return requisiciones::GuardaRequisicion(ContextoSesion(), *ctl, *eventos); }
    int Auditorias(int accion)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 3 AND BIT_Accion = ?"), {accion})
            .toInt();
    }
    // Header rows: folio, warehouse, status, observations.
    QStringList Cabeceras()
    {
        return Filas(QStringLiteral("SELECT CRQ_Folio, ALM_Clave, CRQ_Estatus, CRQ_Observaciones FROM "
                                    "INV_CuerpoRequisicion ORDER BY CRQ_Folio, ALM_Clave"));
    }

public:
    AnfitrionMudoRq anfitrion;
    std::unique_ptr<requisiciones::ControladorRequisicion> ctl;
    std::unique_ptr<requisiciones::EventosLineasRq> eventos;
};

}  // namespace provexa::pruebas
