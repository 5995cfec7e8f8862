// A rebuild on the server reads its movements straight from the client library's rows: every
// value is the one the driver's reading gave (texts with accents and blanks, Nulls, whole
// numbers, dates in any zone), and amounts keep all the digits their columns hold.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <string>

#include "base_kardex.h"
#include "inventory/kardex/lectura_movimientos.h"
#include "support/sesion_observada.h"
#include "support/zona_horaria.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// A text with its Null told apart from the empty text.
QString TextoONulo(const QString& t) { return t.isNull() ? QStringLiteral("<nulo>") : QLatin1Char('[') + t + QLatin1Char(']'); }

// Every value the fold reads but the amounts, each with its kind of emptiness.
QString SinImportes(const MovimientoLeido& m)
{
    return QStringList{TextoONulo(m.producto), QString::number(m.almacen),
                       m.fecha.isValid() ? m.fecha.toString(Qt::ISODate) : QStringLiteral("<sin fecha>"),
                       QString::number(m.forClave), QString::number(m.folio), QString::number(m.mov.tipo),
                       QString::number(m.tesClave), QString::number(m.todClave), TextoONulo(m.observacion),
                       TextoONulo(m.vendidoA),
                       m.fechaProcesada.isValid() ? m.fechaProcesada.toString(Qt::ISODateWithMs) +
                                                        QString::number(int(m.fechaProcesada.timeSpec()))
                                                  : QStringLiteral("<sin momento>"),
                       QString::number(m.mov.actualizaCosto)}
        .join(QLatin1Char('|'));
}

QString Importes(const MovimientoLeido& m)
{
    return m.mov.cantidad.Texto() + QLatin1Char('|') + m.mov.costo.Texto() + QLatin1Char('|') + m.mov.importe.Texto();
}

class LecturaMovimientosPrueba : public PruebaKardex {};

TEST_P(LecturaMovimientosPrueba, EnElServidorCadaValorEsElDelControladorYLosImportesSonExactos)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL";
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_productos (PRD_Codigo VARCHAR(24) NOT NULL "
                           "PRIMARY KEY)"));
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_ajustes AS SELECT * FROM INV_Kardex WHERE 1 = 0"));
    Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_productos (PRD_Codigo) VALUES ('A1'), ('Ñ01'), ('B2 ')"));
    // A posted document line, read through its descriptor's columns.
    Documento(1, QDate(2024, 3, 5), "E", 1, 1, {{QStringLiteral("A1"), QStringLiteral("12345678901234.5678"),
                                                 QStringLiteral("0.0001"), QStringLiteral("-1234.5")}});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'A', "
                           "CES_FechaProcesada = '2024-03-05 08:09:10'"));
    // The counts' rows, one edge each: every value Null; zeros and empty texts, and the same
    // row with Nulls in place of the empty texts (its own header, not the other's); negatives,
    // accents, blanks around and the 15 digits a double holds; amounts of 18 digits; a moment
    // that one zone's clock skipped (2022-04-03 02:30 in Mexico City); a product with a
    // trailing blank.
    struct Cuenta {
        const char* valores;  // PRD_Codigo .. KAR_FechaProcesada, as listed below
        const char* importes; // as read: quantity (the counted existence), cost, amount
    };
    const Cuenta cuentas[] = {
        {"'A1', 1, '2024-02-29 00:00:00', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL", "0.0000|0.0000|0.0000"},
        {"'A1', 2, '2024-03-01 00:00:00', 0, 0, 0, '', 0, 0, 0, '', '2024-03-01 10:11:12'", "0.0000|0.0000|0.0000"},
        {"'A1', 2, '2024-03-01 00:00:00', 0, 0, 0, NULL, 0, 0, 0, NULL, '2024-03-01 10:11:12'", "0.0000|0.0000|0.0000"},
        {"'A1', 1, '2024-03-02 00:00:00', -7, 3, 2, '  ÁRBOL ñandú  ', -0.0001, -12.5, -99999999999.9999, "
         "'Compañía   ', '1999-12-31 23:59:59'",
         "-0.0001|-12.5000|-99999999999.9999"},
        {"'Ñ01', 1, '2024-03-03 00:00:00', 8, 1, 1, '   ', 12345678901234.5678, 99999999999999.9999, "
         "-99999999999999.9999, 'Ñ', '2022-04-03 02:30:00'",
         "12345678901234.5678|99999999999999.9999|-99999999999999.9999"},
        {"'B2 ', 2, '2026-12-31 23:59:59', 9, 2, 2, 'x', 1, 0.5, 98765432109876.5432, NULL, '2026-12-31 23:59:59'",
         "1.0000|0.5000|98765432109876.5432"},
    };
    for (const Cuenta& c : cuentas)
        Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_ajustes (EMP_Clave, KAR_Consecutivo, KAR_ForClave, KAR_Tipo, "
                               "PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Folio, TES_Clave, TOD_Clave, KAR_Observacion, "
                               "KAR_Existencia, KAR_Costo, KAR_Importe, KAR_VendidoOCompradoA, KAR_FechaProcesada) "
                               "VALUES (1, 1, 0, 99, ") +
                QString::fromUtf8(c.valores) + QLatin1Char(')'));
    QStringList exactos{QStringLiteral("12345678901234.5678|0.0001|-1234.5000")};
    for (const Cuenta& c : cuentas) exactos << QString::fromUtf8(c.importes);
    exactos.sort();

    const SesionObservada sesion(*base, *con);
    for (const char* zona : {"UTC", "America/Mexico_City"}) {
        const ZonaHoraria z(zona);
        SCOPED_TRACE(zona);
        auto lee = [&](QStringList& valores, QStringList& importes) {
            auto leidos = LeeMovimientosCorrida(*con, 1, QDate());
            ASSERT_TRUE(leidos);
            for (size_t i = 0; i < leidos->Cuantos(); ++i) {
                valores << SinImportes(leidos->EnOrden(i));
                importes << Importes(leidos->EnOrden(i));
            }
        };
        QStringList biblioteca, importesBiblioteca;
        lee(biblioteca, importesBiblioteca);
        EXPECT_TRUE(sesion.PorLaBiblioteca()) << sesion.Ultima().toStdString();
        // The same read while a read of the driver holds the session goes through the driver,
        // as every read on the server did before, with its amounts as their exact text.
        QSqlQuery abierta(con->db());
        abierta.setForwardOnly(true);
        ASSERT_TRUE(abierta.exec(QStringLiteral("SELECT PRD_Codigo FROM INV_Kardex UNION ALL SELECT 'x'")));
        ASSERT_TRUE(abierta.next());
        QStringList controlador, importesControlador;
        lee(controlador, importesControlador);
        EXPECT_FALSE(sesion.PorLaBiblioteca()) << sesion.Ultima().toStdString();
        abierta.finish();

        ASSERT_EQ(biblioteca.size(), 7) << biblioteca.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Diferencia(biblioteca, controlador), "");
        EXPECT_TRUE(biblioteca.contains(QStringLiteral("[A1]|1|2024-03-02|0|-7|99|3|2|[ÁRBOL ñandú]|[Compañía]|"
                                                       "1999-12-31T23:59:59.000Z1|0")))
            << biblioteca.join(QLatin1Char('\n')).toStdString();
        QStringList leidos = importesBiblioteca;
        leidos.sort();
        EXPECT_EQ(leidos, exactos);
        // The driver, asked for the exact text of each amount, gives the same amounts.
        EXPECT_EQ(Diferencia(importesBiblioteca, importesControlador), "");
    }
}

PROVEXA_INSTANCIA_MOTORES(LecturaMovimientosPrueba);

}  // namespace
