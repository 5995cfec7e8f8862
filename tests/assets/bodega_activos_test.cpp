// Storage: the list, the return of a stored asset by its classification (asked for one that
// cannot be reused), all or nothing, a second return of the same asset, and the report read
// back from its PDF.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "assets/bodega_activos.h"
#include "assets/movimientos_activos.h"
#include "base_movimientos_activos.h"
#include "core/sesion.h"
#include "platform/printing/impresora.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class BodegaDeActivos : public PruebaMovimientosActivos {
protected:
    // The asset of that classification sent to storage by the movement screen.
    void ActivoEnBodega(int clave, int clasificacion)
    {
        ActivoEnAlmacen(clave, clasificacion);
        DatosMovimiento d;
        d.clave = clave;
        d.destino = DestinoMovimiento::Bodega;
        d.observaciones = QStringLiteral("SIN USO");
        ASSERT_EQ(GuardaMovimiento(*con, d), ResultadoMovimiento::Guardado);
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaMovimientosActivos::TearDown();
    }
};

// ROBADO (neither usable nor restorable) asks: No changes nothing, Yes returns it with its own
// reason; OBSOLETO (usable) returns without asking.
TEST_P(BodegaDeActivos, Regreso)
{
    ActivoEnBodega(1, 3);
    ActivoEnBodega(2, 5);
    std::vector<FilaBodega> filas;
    ASSERT_TRUE(ListaBodega(*con, filas));
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].motivo, QStringLiteral("SIN USO"));
    EXPECT_EQ(filas[1].marca, QStringLiteral("ACME"));

    const QStringList antes = EstadoMovimientosActivos();
    dialogos.respuestas = {Respuesta::No};
    EXPECT_EQ(RegresaDeBodega(*con, 1), ResultadoRegreso::Cancelado);
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("El Activo esta clasificado como No Restaurable. Si lo envía al almacén no "
                                             "podrá reasignarlo. ¿Aun desea modificar su ubicación?")),
              1);
    EXPECT_EQ(EstadoMovimientosActivos(), antes);

    dialogos.Limpia();
    EXPECT_EQ(RegresaDeBodega(*con, 2), ResultadoRegreso::Regresado);
    EXPECT_TRUE(dialogos.mostrados.empty());
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_EQ(RegresaDeBodega(*con, 1), ResultadoRegreso::Regresado);
    EXPECT_EQ(EstadoMovimientosActivos(),
              (QStringList{"1|0|3,2|0|5", "1,2", "",
                           "1||BODEGA|SIN USO,1|BODEGA|ALMACEN|SALIDA DE BODEGA,2||BODEGA|SIN USO,"
                           "2|BODEGA|ALMACEN|REACTIVADO PARA REASIGNACION"}));
    // Back in the warehouse, the movement screen may move it again.
    ActivoParaMover a;
    EXPECT_EQ(LeeActivoParaMover(*con, 2, a), LecturaMovible::Movible);
    // Returned meanwhile by another workstation: nothing more is written.
    EXPECT_EQ(RegresaDeBodega(*con, 2), ResultadoRegreso::YaNoEstaba);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Movimiento WHERE ACT_Clave = 2")).toInt(), 2);
}

// A failure at the last write (the movement) leaves the asset in storage as it was.
TEST_P(BodegaDeActivos, RegresoTodoONada)
{
    ActivoEnBodega(1, 5);
    const QStringList antes = EstadoMovimientosActivos();
    FallaEnTablaActivos(QStringLiteral("INV_Movimiento"), QStringLiteral("INSERT"));
    EXPECT_EQ(RegresaDeBodega(*con, 1), ResultadoRegreso::Fallido);
    EXPECT_EQ(EstadoMovimientosActivos(), antes);
}

// The report: heading, one line per stored asset, the count; the empty storage's count.
TEST_P(BodegaDeActivos, Reporte)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("bodega.pdf"));
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    const auto lineas = [&] {
        QStringList r;
        for (const auto& p : gImpresora.UltimoDocumento().paginas) r << impresion::TextoDePagina(p);
        return r;
    };
    std::vector<FilaBodega> filas;
    ASSERT_TRUE(ListaBodega(*con, filas));
    ASSERT_TRUE(ImprimeBodega(filas));
    EXPECT_TRUE(lineas().contains(QStringLiteral("TOTAL DE REGISTROS: ") + QString(13, QLatin1Char(' ')) +
                                  QStringLiteral("0")));

    ActivoEnBodega(7, 3);
    ASSERT_TRUE(ListaBodega(*con, filas));
    ASSERT_TRUE(ImprimeBodega(filas));
    const QStringList l = lineas();
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL DE REGISTROS: ") + QString(13, QLatin1Char(' ')) + QStringLiteral("1")));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE ACTIVOS EN BODEGA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSULTA: ACTIVOS EN BODEGA")));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/"));
    EXPECT_TRUE(texto.contains(QStringLiteral("7 INV-7 SILLA 7 ACME"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("SIN USO")));
    EXPECT_TRUE(texto.contains(hoy));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL DE REGISTROS: 1")));
}

PROVEXA_INSTANCIA_MOTORES(BodegaDeActivos);

}  // namespace
