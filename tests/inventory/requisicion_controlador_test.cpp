// The requisition window's controller on both engines: what the first activation loads, the
// folio reservation of a new requisition, the folio look-up by a user bound to a warehouse or
// to none, a missing catalogue, the processing button of a plain user and the movement type's
// flags of a loaded requisition.

#include <QSignalSpy>

#include "inventory/base_requisiciones.h"
#include "inventory/requisitions/controlador_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;
using ui::BotonBarra;

// Fixture for the tests below, which run once per database engine. The rows, the dialog recorder
// and the warehouse of the user come from the base; the helpers here build a controller and read
// its grid.
class ControladorRq : public PruebaRequisiciones {
protected:
    // Builds a controller and initialises it, but leaves the activation to the caller, so that a
    // test can set UsuarioComun or attach a signal spy first. A failed Inicia is recorded with
    // EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value.
    std::unique_ptr<ControladorRequisicion> Nuevo(VarianteRequisicion v = VarianteRequisicion::Estandar)
    {
        auto c = std::make_unique<ControladorRequisicion>(con, ConfiguracionRequisicion::DeSesion(ContextoSesion(), v));
        EXPECT_EQ(c->Inicia(ContextoSesion(), 11800), ControladorRequisicion::Carga::Lista);
        return c;
    }
    static QStringList CeldasRq(const ControladorRequisicion& c, int fila)
    {
        QStringList r;
        const auto& d = c.diseno;
        // Quantity, cost and amount are looked up through the controller's layout instead of at
        // fixed columns. The int casts give the braced list one element type, without which the
        // loop could not deduce it.
        for (int col : {int(col_rq::kProducto), int(col_rq::kDescripcion), int(col_rq::kUnidad), d.colCantidad,
                        d.colCosto, d.colImporte})
            r << c.Rejilla().Celda(fila, col);
        return r;
    }
};

TEST_P(ControladorRq, TablaVaciaEmpiezaNuevaConFolioUnoReservado)
{
    auto c = Nuevo();
    ASSERT_TRUE(c->Activacion(ContextoSesion()));
    EXPECT_TRUE(c->estado.mensajeALTA);
    EXPECT_EQ(c->enc.folio.toStdString(), "1");
    EXPECT_EQ(ReservasRequisicion(), 1);
    // Reads the reservation itself, since the count above would also be 1 if a folio other than
    // the one on screen were held.
    EXPECT_EQ(Valor(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE FOU_ForClave = 4")).toInt(), 1);
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Baja, BotonBarra::Cambio, BotonBarra::Inicio, BotonBarra::Anterior,
                         BotonBarra::Siguiente, BotonBarra::Fin, BotonBarra::Localizar, BotonBarra::Otro})
        EXPECT_FALSE(c->estado.barra.up(b)) << int(b);
    EXPECT_TRUE(c->estado.barra.up(BotonBarra::Cerrar));
    EXPECT_FALSE(c->estado.imprimir);
    EXPECT_FALSE(c->estado.btnPROCESAR);
    // Coming back to the window keeps the new requisition's folio held.
    ASSERT_TRUE(c->Activacion(ContextoSesion()));
    EXPECT_EQ(ReservasRequisicion(), 1);
    // Another workstation holding folio 1 makes the next one start from 2.
    Ejecuta(QStringLiteral("DELETE FROM GEN_FolioUtilizado;"
                           "INSERT INTO GEN_FolioUtilizado (EMP_Clave, FOU_NombreComputadora, FOU_ForClave, FOU_Folio) "
                           "VALUES (1, 'ESTACION2', 4, 1)"));
    // The first controller's reservation was deleted too, so the only row left is the one of
    // ESTACION2. Folio 1 is taken there and the new controller has to settle on 2.
    auto otro = Nuevo();
    ASSERT_TRUE(otro->Activacion(ContextoSesion()));
    EXPECT_EQ(otro->enc.folio.toStdString(), "2");
}

TEST_P(ControladorRq, UsuarioDeAlmacenVeSoloLasDeSuAlmacen)
{
    // Folio 7 has the latest date of all, but in warehouse 1. Within warehouse 2, folio 3 is dated
    // a day after folio 4, so opening on 3 shows that the latest goes by date and not by the
    // highest folio.
    Requisicion(7, 1, QDate(2026, 11, 20), "", {{"A1", "1", "10", "10"}});
    Requisicion(3, 2, QDate(2026, 11, 2), "", {{"B2", "2", "5", "10"}});
    Requisicion(4, 2, QDate(2026, 11, 1));
    // Has to be set before Nuevo and Activacion, which both receive the session context.
    gAlmacenUsuario = 2;
    auto c = Nuevo();
    ASSERT_TRUE(c->Activacion(ContextoSesion()));
    // The latest of his warehouse, not the company's latest.
    EXPECT_EQ(c->enc.folio.toStdString(), "3");
    EXPECT_EQ(c->enc.almacen.toStdString(), "2");
    EXPECT_EQ(c->enc.descAlmacen.toStdString(), "NORTE");
    EXPECT_EQ(CeldasRq(*c, 0).join(QLatin1Char('|')).toStdString(), "B2|B2|PIEZA|2|5|10");
    EXPECT_FALSE(c->estado.mensajeALTA);
    EXPECT_TRUE(c->estado.btnPROCESAR);
    EXPECT_TRUE(c->estado.barra.up(BotonBarra::Otro));
    EXPECT_FALSE(c->estado.barra.up(BotonBarra::Localizar));
    // Showing a stored requisition reserves nothing; a reservation belongs to a new one.
    EXPECT_EQ(ReservasRequisicion(), 0);
    // Warehouse 1's folio 7 is out of his reach: a new requisition under that folio.
    c->BuscaFolio(7);
    EXPECT_TRUE(c->estado.mensajeALTA);
    EXPECT_EQ(c->enc.folio.toStdString(), "7");
    EXPECT_TRUE(c->enc.almacen.isEmpty());
    // The line of folio 3 was on screen a moment ago, so both the document and the grid must be
    // emptied, not just the header.
    EXPECT_EQ(c->Documento.CountDetalle(), 0);
    EXPECT_TRUE(c->Rejilla().Celda(0, col_rq::kProducto).isEmpty());
    EXPECT_FALSE(c->estado.btnPROCESAR);
}

TEST_P(ControladorRq, UsuarioSinAlmacenCargaElAlmacenMenorDelFolio)
{
    // Folio 5 in warehouse 2 (written first) and in warehouse 1.
    Requisicion(5, 2, QDate(2026, 11, 3), "", {{"C3", "9", "1", "9"}});
    Requisicion(5, 1, QDate(2026, 11, 4), "", {{"A1", "1", "10", "10"}, {"B2", "2", "5", "10"}});
    auto c = Nuevo();
    ASSERT_TRUE(c->Activacion(ContextoSesion()));
    c->BuscaFolio(5);
    EXPECT_EQ(c->enc.almacen.toStdString(), "1");
    EXPECT_EQ(c->enc.fecha, QDate(2026, 11, 4));
    ASSERT_EQ(c->Documento.CountDetalle(), 2);
    EXPECT_EQ(CeldasRq(*c, 0).join(QLatin1Char('|')).toStdString(), "A1|A1|PIEZA|1|10|10");
    EXPECT_EQ(CeldasRq(*c, 1).join(QLatin1Char('|')).toStdString(), "B2|B2|PIEZA|2|5|10");
    // The totals add up both lines: 1 x 10 + 2 x 5 = 20.00 for the amount and 1 + 2 = 3.00 for the
    // quantity.
    EXPECT_EQ(c->estado.renglones.toStdString(), "2");
    EXPECT_EQ(c->estado.totales.importe.toStdString(), "20.00");
    EXPECT_EQ(c->estado.totales.cantidad.toStdString(), "3.00");
    EXPECT_EQ(c->enc.nombreDireccion.toStdString(), "OBRAS - ING. RUIZ");
    EXPECT_EQ(c->enc.nombreDepartamento.toStdString(), "ALUMBRADO - ING. PAZ");
    // Compared as SQL text, so spacing and the order of the conditions count. It keeps the
    // departments of direction 12 and leaves out department 0.
    EXPECT_EQ(c->enc.restriccionDepartamento.toStdString(), "DYD_ClaveDire = 12 AND DYD_ClaveDepa <> 0");
}

TEST_P(ControladorRq, SinCatalogoSeCierra)
{
    struct Caso {
        const char* borra;
        const QString& mensaje;
    };
    // Deletions add up from one pass to the next, so the cases run against the order in which the
    // controller looks: entry types, then exit types, then destinations. In the second pass the
    // destinations are still missing, yet the exit types are reported. Reordering the cases would
    // hide the later ones behind an earlier message.
    const Caso casos[] = {
        // Each case takes one more catalogue away: the message is the first one missing.
        {"DELETE FROM INV_TipoOrigenDestino", requisiciones::textos::kSinDestinos},
        {"DELETE FROM INV_TipoEntradaSalida WHERE TES_Tipo = 'S'", requisiciones::textos::kSinTiposSalida},
        {"DELETE FROM INV_TipoEntradaSalida", requisiciones::textos::kSinTiposEntrada},
    };
    for (const Caso& caso : casos) {
        Ejecuta(QString::fromLatin1(caso.borra));
        // Forgets the dialog of the previous pass, as exactly one is expected below and it is read
        // at index 0.
        dialogos.Limpia();
        auto c = Nuevo();
        // Connected before the activation, because the close request is emitted during that call.
        QSignalSpy cierre(c.get(), &ControladorRequisicion::PideCierre);
        EXPECT_FALSE(c->Activacion(ContextoSesion())) << caso.borra;
        EXPECT_EQ(cierre.count(), 1) << caso.borra;
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << caso.borra;
        EXPECT_EQ(dialogos.mostrados[0].texto, caso.mensaje);
        EXPECT_EQ(dialogos.mostrados[0].titulo.toStdString(), "MENSAJE DEL SISTEMA");
        // The catalogues are checked before a folio is taken, so a window that closes at once
        // leaves no reservation behind.
        EXPECT_EQ(ReservasRequisicion(), 0);
    }
}

TEST_P(ControladorRq, UsuarioComunNoProcesa)
{
    // Folio 9 has the latest date and is what the activation opens. Folio 10 has the highest
    // number but the earliest date, so the processed requisition is reached only through
    // BuscaFolio.
    Requisicion(8, 1, QDate(2026, 11, 5), "", {{"A1", "1", "10", "10"}});
    Requisicion(9, 1, QDate(2026, 11, 6), "", {{"A1", "1", "10", "10"}});
    Requisicion(10, 1, QDate(2026, 11, 1), "A");
    for (bool comun : {true, false}) {
        auto c = Nuevo();
        // Set before the activation, which already decides the state of the processing button.
        c->UsuarioComun = comun;
        ASSERT_TRUE(c->Activacion(ContextoSesion()));
        EXPECT_EQ(c->enc.folio.toStdString(), "9");
        EXPECT_EQ(c->estado.btnPROCESAR, !comun) << comun;
        EXPECT_EQ(c->PuedeProcesar(), !comun);
        // The look-up works the button out again, so the user's restriction must hold after it as
        // well as after the activation.
        c->BuscaFolio(8);
        EXPECT_EQ(c->enc.folio.toStdString(), "8");
        EXPECT_EQ(c->estado.btnPROCESAR, !comun) << comun;
        // Nobody processes a processed requisition.
        c->BuscaFolio(10);
        EXPECT_TRUE(c->estado.mensajeACTUALIZADA);
        EXPECT_FALSE(c->estado.rejilla);
        EXPECT_FALSE(c->estado.btnPROCESAR);
        EXPECT_FALSE(c->PuedeProcesar());
    }
}

TEST_P(ControladorRq, LaCargaLeeLasBanderasDeSuTipoDeMovimiento)
{
    // Entry type 2 captures the cost and does not update it; exit type 1 does neither.
    Requisicion(11, 1, QDate(2026, 11, 5), "", {}, "E", 2);
    Requisicion(12, 1, QDate(2026, 11, 6));
    auto c = Nuevo();
    ASSERT_TRUE(c->Activacion(ContextoSesion()));
    // Both flags start as the opposite of what folio 11 must give, so the checks pass only if the
    // load writes each of them. Folio 12 then has to bring CapturaCosto back from true to false.
    c->CapturaCosto = false;
    c->ActualizaCosto = true;
    c->BuscaFolio(11);
    EXPECT_EQ(c->enc.tipoES.toStdString(), "E");
    EXPECT_EQ(c->enc.descTipo.toStdString(), "DONACION");
    EXPECT_TRUE(c->CapturaCosto);
    EXPECT_FALSE(c->ActualizaCosto);
    c->BuscaFolio(12);
    EXPECT_FALSE(c->CapturaCosto);
    EXPECT_FALSE(c->ActualizaCosto);
}

// Parameterised tests do not run until their suite is instantiated; this line supplies the
// engines.
PROVEXA_INSTANCIA_MOTORES(ControladorRq);

}  // namespace
}  // namespace provexa::pruebas
