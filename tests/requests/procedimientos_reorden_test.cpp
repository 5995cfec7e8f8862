// The reorder procedures: which products a warehouse's proposal takes and how much, one
// pre-request per product line, the products of a pre-request in their long and short forms,
// proposals of two sessions side by side and through a reconnection, the history of generated
// and discarded products with its reports and clean-up, and the receipt bookkeeping.

#include "requests/base_reorden.h"

namespace {

class ProcedimientosReorden : public provexa::pruebas::PruebaReorden {};

}  // namespace

TEST_P(ProcedimientosReorden, LaPropuestaTomaLaExistenciaEnOBajoElPuntoDeReordenHastaElMaximo)
{
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    // One pre-request per line: "Para Uso En" is the warehouse, every one ticked.
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes")),
              (QStringList{QStringLiteral("1|Almacén general|PAPELERIA|1"), QStringLiteral("2|Almacén general|LIMPIEZA|1")}));
    // Below (4 of 10) and at (10 of 10) the reorder point, up to the maximum; above it (11),
    // without a reorder point, inactive or stocked elsewhere, nothing. The month row is not read.
    const QStringList largos = FilasReorden(Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1}));
    ASSERT_EQ(largos.size(), 2) << UneReorden(largos);
    const auto largo = Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1});
    ASSERT_EQ(largo->Columnas().size(), 9);
    struct Caso {
        const char* codigo;
        double cantidad, reorden, maximo, existencia;
    };
    int fila = 0;
    for (const Caso& c : {Caso{"BAJ 001", 46, 10, 50, 4}, Caso{"IGU 001", 20, 10, 30, 10}}) {
        largo->Move(fila++);
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(largo->Campo(0).toString().trimmed(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(largo->Campo(1).toString().trimmed(), QStringLiteral("Producto ") + QString::fromLatin1(c.codigo));
        EXPECT_DOUBLE_EQ(largo->Campo(3).toDouble(), c.cantidad);
        EXPECT_DOUBLE_EQ(largo->Campo(4).toDouble(), c.reorden);
        EXPECT_DOUBLE_EQ(largo->Campo(6).toDouble(), c.maximo);
        EXPECT_EQ(largo->Campo(7).toInt(), 1);
        EXPECT_DOUBLE_EQ(largo->Campo(8).toDouble(), c.existencia);
    }
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {2, 1})),
              QStringList{QStringLiteral("1|LIN 002|8")});

    // An unticked product stays in the long form and leaves the short one.
    ASSERT_TRUE(Procedimiento("PSR_GenerarProd", {QStringLiteral("IGU 001  "), 0}));
    const auto corto = Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1, 1});
    ASSERT_TRUE(corto);
    EXPECT_TRUE(corto->TieneColumna(QStringLiteral("ALM_Clave")) && corto->TieneColumna(QStringLiteral("PRD_Codigo")) &&
                corto->TieneColumna(QStringLiteral("PRD_Cantidad")));
    EXPECT_EQ(FilasReorden(corto), QStringList{QStringLiteral("1|BAJ 001|46")});
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1})).size(), 2);

    // A new proposal replaces the session's previous one.
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {2, int(gEmpClave)}));
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes")),
              QStringList{QStringLiteral("1|Almacén de obras|PAPELERIA|1")});
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1, 1})),
              QStringList{QStringLiteral("2|OTR 001|17")});
}

TEST_P(ProcedimientosReorden, UnAlmacenSinProductosBajoSuPuntoDaUnaPropuestaVacia)
{
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ExistenciaActual = 30 WHERE ALM_Clave = 1")));
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    EXPECT_TRUE(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes")).isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_PreSolicitudProd")).toInt(), 0);
}

TEST_P(ProcedimientosReorden, DosSesionesProponenALaVezSinVerseYLaPropuestaSobreviveUnaReconexion)
{
    const provexa::sql::ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    ASSERT_TRUE(con->CommitTrans());
    ASSERT_TRUE(Procedimiento(*otra, "PSR_ProcesoGSR", {2, int(gEmpClave)}));
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes"), 2),
              (QStringList{QStringLiteral("1|Almacén general"), QStringLiteral("2|Almacén general")}));
    EXPECT_EQ(FilasReorden(Procedimiento(*otra, "PSR_ObtenerListaPreSolicitudes"), 2),
              QStringList{QStringLiteral("1|Almacén de obras")});
    // The same product code and number in both proposals: each session ticks its own.
    ASSERT_TRUE(Procedimiento(*otra, "PSR_GenerarProd", {QStringLiteral("BAJ 001"), 0}));
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaProductos_PreSolicitud", {1, 1})).size(), 2);

    // Reconnected, the session finds its proposal; the other's drop leaves it alone.
    ASSERT_TRUE(con->Reabre());
    ASSERT_TRUE(Procedimiento(*otra, "PSR_EliminaTemporalesGSR"));
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes")).size(), 2);
    EXPECT_TRUE(FilasReorden(Procedimiento(*otra, "PSR_ObtenerListaPreSolicitudes")).isEmpty());
    ASSERT_TRUE(Procedimiento("PSR_EliminaTemporalesGSR"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_PreSolicitud")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_PreSolicitudProd")).toInt(), 0);
}

TEST_P(ProcedimientosReorden, ElHistorialGuardaLoGeneradoYLoDescartadoSeReportaYSeLimpiaPorAlmacen)
{
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    // Request 10 took BAJ 001 (with its own quantity) of pre-request 1, not IGU 001.
    GuardaSolicitud(10, {});
    GuardaLinea(10, {.renglon = 1, .producto = QStringLiteral("BAJ 001"), .cantidad = 40});
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 10, 1}));
    // What is left of the pre-request stays in it.
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_RemueveSR", {1})), QStringList{QStringLiteral("IGU 001|20")});
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes"), 1),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Request 11 takes the rest: the pre-request leaves the list. Recording it twice changes
    // nothing.
    GuardaSolicitud(11, {});
    GuardaLinea(11, {.renglon = 1, .producto = QStringLiteral("IGU 001"), .cantidad = 20});
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 11, 1}));
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 11, 1}));
    EXPECT_TRUE(FilasReorden(Procedimiento("PSR_RemueveSR", {1})).isEmpty());
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ObtenerListaPreSolicitudes"), 1), QStringList{QStringLiteral("2")});

    // Closing records what no request took, under the proposal's warehouse.
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdNoGeneradosGSR", {1}));
    ASSERT_TRUE(Procedimiento("PSR_EliminaTemporalesGSR"));

    // Requests: folio, capture date, the pre-request's destination and line, products, when.
    const auto sr = Procedimiento("PSR_ReporteSR", {1});
    ASSERT_TRUE(sr);
    ASSERT_EQ(sr->RecordCount(), 2);
    for (const int folio : {10, 11}) {
        SCOPED_TRACE(folio);
        EXPECT_EQ(sr->Campo(0).toInt(), folio);
        EXPECT_EQ(sr->Campo(1).toDate(), QDate(2026, 3, 2));
        EXPECT_EQ(sr->Campo(2).toString().trimmed(), QStringLiteral("Almacén general - PAPELERIA"));
        EXPECT_EQ(sr->Campo(3).toInt(), 1);
        EXPECT_TRUE(sr->Campo(4).toDateTime().isValid());
        sr->MoveNext();
    }
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ReporteProdSR", {1}), 4),
              (QStringList{QStringLiteral("BAJ 001|Producto BAJ 001|40|10"), QStringLiteral("IGU 001|Producto IGU 001|20|11")}));
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ReporteProdDescartados", {1}), 3),
              QStringList{QStringLiteral("LIN 002|Producto LIN 002|8")});

    // The clean-up of warehouse 1 leaves warehouse 2's history.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO PSR_ProductoDescartado (ALM_Clave, PRD_Codigo, PSR_Cantidad) "
                                            "VALUES (2, 'OTR 001', 17)")));
    ASSERT_TRUE(Procedimiento("PSR_LimpiarHistorialPSR", {1}));
    for (const char* reporte : {"PSR_ReporteSR", "PSR_ReporteProdSR", "PSR_ReporteProdDescartados"})
        EXPECT_TRUE(FilasReorden(Procedimiento(reporte, {1})).isEmpty()) << reporte;
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_ReporteProdDescartados", {2}), 3),
              QStringList{QStringLiteral("OTR 001|Producto OTR 001|17")});
}

TEST_P(ProcedimientosReorden, LaRecepcionDeUnaOrdenSeAnotaEnLosProductosDeLaSolicitudGenerada)
{
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    GuardaSolicitud(10, {.consecCOM = 31});
    GuardaLinea(10, {.renglon = 1, .producto = QStringLiteral("BAJ 001"), .cantidad = 46});
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_GSR = 1, ALM_Clave = 1 "
                                            "WHERE SMSC_Consecutivo = 10")));
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 10, 1}));
    // The warehouse behind a purchasing number: only a reorder request has one.
    EXPECT_EQ(FilasReorden(Procedimiento("PSR_AlmacenSolicSR", {31})), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(FilasReorden(Procedimiento("PSR_AlmacenSolicSR", {32})).isEmpty());
    EXPECT_TRUE(FilasReorden(Procedimiento("PSR_AlmacenSolicSR", {0})).isEmpty());

    // An order of purchasing number 31 receives BAJ 001 in two lines, inside the posting's
    // transaction.
    Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                {QStringLiteral("PRO_Clave"), 1},
                                                {QStringLiteral("SMSC_ConsecCOM"), 31}});
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdSR", {QStringLiteral("BAJ 001"), 30}));
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdSR", {QStringLiteral("BAJ 001"), 6.5}));
    ASSERT_TRUE(Procedimiento("PSR_ActualizaProdSolic_ExC", {500}));
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT PSR_CantidadRecibida FROM PSR_ProductoGenerado "
                                          "WHERE SMSC_Consecutivo = 10 AND PRD_Codigo = 'BAJ 001'"))
                         .toDouble(),
                     36.5);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PSR_RecibidoSR")).toInt(), 0);
}

PROVEXA_INSTANCIA_MOTORES(ProcedimientosReorden);
