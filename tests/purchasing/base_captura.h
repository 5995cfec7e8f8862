/*
 * Builds the starting data for quotation capture tests and gives them short ways to fill in and
 * inspect it. Set-up runs the base fixture, stores the forms of payment and then generates
 * quotations through the purchasing code itself, so tests start from rows that code wrote. A test
 * typically opens a quotation, fills it in memory, saves it with the code under test and compares
 * the stored rows as one line of text. The database work goes through the connection inherited
 * from the base fixture, except where a test passes its own to the opening helper.
 */
#pragma once
// Quotations ready for capture and the forms of payment they are paid with, for the capture
// rules and the capture window.

#include "platform/sql/procedimientos.h"
#include "purchasing/base_cotizacion.h"
#include "purchasing/cotizacion_capturada.h"
#include "purchasing/forma_pago.h"
#include "purchasing/generacion_cotizacion.h"

namespace provexa::pruebas {

// Takes the amount as text so that a price such as 10.33 never passes through a binary double on
// its way to Moneda.
inline Moneda M(const char* texto) { return TextoAMoneda(QString::fromLatin1(texto)); }

// Quotations 57-1-1 (supplier 1) and 57-1-2 (supplier 2) of request 10, and 58-1-1 and 58-2-1
// of request 11; the forms of payment a company is created with plus one that needs no currency.
class PruebaCaptura : public PruebaCotizacion {
protected:
    void SetUp() override
    {
        PruebaCotizacion::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before anything uses the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosCompras();
        // Key 2 is the only one with a term, which is why Credito uses it; key 5 is the only one
        // that is a percentage and defines the remainder.
        const struct {
            int clave;
            const char* descripcion;
            bool porcentaje, plazo, restante, sinDefinicion;
        } formas[] = {{1, "NO DEFINIDA", false, false, false, false}, {2, "CREDITO", false, true, false, false},
                      {4, "CONTADO", false, false, false, false},     {5, "ANTICIPO", true, false, true, false},
                      {6, "SIN DEFINICION", false, false, false, true}};
        for (const auto& f : formas)
            Inserta(QStringLiteral("COM_FormaPago"),
                    {{QStringLiteral("PAG_FormaPago"), f.clave},
                     {QStringLiteral("PAG_Descripcion"), QString::fromLatin1(f.descripcion)},
                     {QStringLiteral("PAG_Porcentaje"), f.porcentaje},
                     {QStringLiteral("PAG_Plazo"), f.plazo},
                     {QStringLiteral("PAG_DefineRestante"), f.restante},
                     {QStringLiteral("PAG_SinDefinicionDePago"), f.sinDefinicion}});
        // Request 11 must exist before its quotations, because Genera loads the lines of the
        // request. Request 10 is not created here, so the base set-up has to supply it.
        Pedido(11, 58);
        // One call puts its suppliers in the same group, giving 57-1-1 and 57-1-2. The two
        // separate calls for request 11 open a group each, giving 58-1-1 and 58-2-1.
        Genera(10, 57, {1, 2});
        Genera(11, 58, {1});
        Genera(11, 58, {2});
    }
    void TearDown() override
    {
        RegistraProcedimientosCompras();
        PruebaCotizacion::TearDown();
    }
    void Genera(int folio, int consecCOM, std::vector<int32_t> proveedores)
    {
        compras::DatosGeneracion d;
        d.folio = folio;
        d.consecCOM = consecCOM;
        d.proveedores = std::move(proveedores);
        d.lineas = Carga(folio).lineas;
        // A fixed moment keeps the generated rows independent of the day the tests run.
        d.ahora = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
        // The assertion leaves only this method, so a caller that goes on to use the quotations
        // should check HasFatalFailure.
        ASSERT_EQ(compras::GeneraSolicitudesCotizacion(*con, d).estado, compras::ResultadoGeneracion::Estado::Guardada);
    }
    // What a reading of one quotation found: the stored lines under its own key.
    struct LecturaCotizacion {
        int lineas = 0;
        int CountDetalle() const { return lineas; }
    };
    // The quotation of `llave` read on `c` straight into `q`.
    std::unique_ptr<LecturaCotizacion> Abre(const sql::ConexionRef& c, const compras::LlaveCotizacion& llave,
                                            compras::CotizacionCapturada& q)
    {
        bool ok = false;
        auto leida = compras::LeeCotizacion(*c, llave, ok);
        // ok tells a failed read from a quotation that was not found. These are EXPECT checks
        // because ASSERT needs a void function; on failure q keeps its earlier content and the
        // count below still runs.
        EXPECT_TRUE(ok);
        EXPECT_TRUE(leida.has_value());
        if (leida) q = std::move(*leida);
        auto r = std::make_unique<LecturaCotizacion>();
        // Counted straight from the table, not from q, so a test can compare what was loaded with
        // what is stored. The result is never null, and lineas stays 0 if the query fails.
        const auto rs = c->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_SolicCOTD WHERE ") +
                                       compras::CondicionCotizacion(llave).texto,
                                   compras::CondicionCotizacion(llave).valores);
        if (rs && !rs->EOF_()) r->lineas = int(NuloALargo(rs->Campo(0)));
        return r;
    }
    // Captured: who quoted, currency, date and time, a brand and price on every line.
    static void Captura(compras::CotizacionCapturada& q)
    {
        // Changes only the object in memory; nothing reaches the database until the test saves it.
        q.datos.cotizo = QStringLiteral("Luis Pérez");
        q.datos.moneda = 1;
        q.datos.fecha = QDate(2026, 12, 10);
        q.datos.hora = QTime(11, 45);
        for (compras::LineaCapturada& l : q.lineas) {
            l.marca = QStringLiteral("Acme");
            l.precio = M("10.33");
            l.tiempoEntrega = 5;
        }
    }
    static compras::TerminosPago Credito(int dias, int periodos)
    {
        compras::TerminosPago t;
        // Fills just the first scheme and leaves the others at their defaults. Credito(30, 2)
        // gives form 2 with 30 days and 2 periods, in the same currency 1 that Captura sets.
        t.esquemas[0] = {2, true, dias, periodos};
        t.moneda = 1;
        return t;
    }
    QString Lineas(const compras::LlaveCotizacion& k)
    {
        QStringList s;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT SCOC_Renglon, PRD_Codigo, SCOC_Cantidad, SCOC_Marca, "
                                                    "SCOC_PrecioUNITARIO, SCOC_Impuesto FROM COM_SolicCOTD WHERE "
                                                    "SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ? "
                                                    "ORDER BY SCOC_Renglon"),
                                     {k.consecCOM, k.grupo, k.numero});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            s << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(NuloALargo(rs->Campo(0)))
                     .arg(NuloATexto(rs->Campo(1)).trimmed())
                     .arg(NuloADoble(rs->Campo(2)))
                     .arg(NuloATexto(rs->Campo(3)).trimmed())
                     .arg(NuloADoble(rs->Campo(4)))
                     .arg(NuloADoble(rs->Campo(5)));
        return s.join(QStringLiteral("; "));
    }
    QString Terminos(const compras::LlaveCotizacion& k)
    {
        // Consecutive 1, form 2, 30 days, 2 periods and an amount of 50 read "1:2 30x2 50";
        // further terms follow after "; ".
        QStringList s;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PAG_Consecutivo, PAG_FormaPago, PAG_DiasCredito, PAG_Periodos, "
                                                    "PAG_ImportePeriodo FROM COM_FormaPagoCotizacion WHERE SMSC_ConsecCOM = ? "
                                                    "AND SCOC_Grupo = ? AND SCOC_Numero = ? ORDER BY PAG_Consecutivo"),
                                     {k.consecCOM, k.grupo, k.numero});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            s << QStringLiteral("%1:%2 %3x%4 %5")
                     .arg(NuloALargo(rs->Campo(0)))
                     .arg(NuloALargo(rs->Campo(1)))
                     .arg(NuloALargo(rs->Campo(2)))
                     .arg(NuloALargo(rs->Campo(3)))
                     .arg(NuloADoble(rs->Campo(4)));
        return s.join(QStringLiteral("; "));
    }
    QString Cabecera(const compras::LlaveCotizacion& k)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT SCOC_Cotizo, SMSC_FolioORC, SCOC_Estatus, SCOC_FechaCuadro, "
                                                    "SCOC_ObseCuadro FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND "
                                                    "SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                     {k.consecCOM, k.grupo, k.numero});
        // A dash marks a missing header or a failed query, and cannot be confused with a row of
        // blank columns, which still shows its four bars.
        if (!rs || rs->EOF_()) return QStringLiteral("-");
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(NuloATexto(rs->Campo(0)).trimmed())
            .arg(NuloALargo(rs->Campo(1)))
            .arg(NuloATexto(rs->Campo(2)).trimmed())
            .arg(NuloAFecha(rs->Campo(3)).toString(Qt::ISODate))
            .arg(NuloATexto(rs->Campo(4)).trimmed());
    }
    // Key of the first quotation generated in SetUp, in the order consecCOM, grupo, numero.
    static constexpr compras::LlaveCotizacion k571{57, 1, 1};
};

}  // namespace provexa::pruebas
