/*
 * Sets up purchase orders and carries receipts made from them through reading, editing and saving.
 * The usual path is Orden to store the order, DeOrden to read it and copy its lines into a new
 * receipt, Recibe to change a received quantity, and Guarda or GuardaTextos to save. LineaOrden
 * and EstatusOrden then show what the save did to the order. The receipt stays in the test's hands
 * as the form's texts and is converted to a document at each save, so the same object can be
 * edited and saved again.
 */
#pragma once
// Purchase orders for the receipt tests, and a receipt filled from one as the form fills it.

#include "accountinglink/contexto_sesion.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/textos_moneda.h"
#include "inventory/base_entradas.h"
#include "inventory/kardex/paso_kardex.h"
#include "inventory/receipts/guarda_entrada.h"
#include "inventory/receipts/orden_entrada.h"

namespace provexa::pruebas {

// The accounting connection as a cancel's handler holds it, for one statement.
struct ContableDeBajaEntrada {
    ContextoSesion ctx;
    // Opening in the constructor lets a test build the object and pass its ctx on within a single
    // expression.
    ContableDeBajaEntrada() { ctx.AbreContable(); }
};

struct LineaOrdenPrueba {
    int renglon;
    const char* producto;
    const char* cantidad;
    const char* precio = "100";
    // Received, balance and cancelled are stored as given, with no check against cantidad: an
    // order line of 10 with 6 already received needs "6" and "4" written by the test.
    const char* entrada = "0";
    const char* saldo = "0";
    const char* cancelada = "0";
    const char* importe = nullptr;  // cantidad x precio when not given
};

class PruebaOrdenEntrada : public PruebaEntradas {
protected:
    void SetUp() override
    {
        PruebaEntradas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // These are global parameters, so they are set again for each test instead of relying on
        // what an earlier one left.
        Parametros().PAR_AlmacenEntregaDirecta = 5;
        Parametros().PAR_SepararIVA = true;
        Parametros().PAR_CapturaFacturas = false;
        gFechaProceso = QDate(2026, 1, 1);
    }

    void Orden(int folio, const std::vector<LineaOrdenPrueba>& lineas, int entregar = 1, const char* estatus = "")
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_EntregarEN, "
                                                    "ORDC_EstatusC, PRO_Clave) VALUES (?, ?, ?, 101)"),
                                     {folio, entregar, QString::fromLatin1(estatus)}),
                  1);
        for (const LineaOrdenPrueba& l : lineas) {
            // A given amount may carry thousands commas, which are removed; otherwise 10 at the
            // default price of 100 gives 1000, and the tax below is 160. An explicit amount lets a
            // test store one that differs from quantity times price.
            const Moneda importe = l.importe ? QuitaComasMoneda(QString::fromLatin1(l.importe))
                                             : Moneda::DeDoble(QString::fromLatin1(l.cantidad).toDouble() *
                                                               QString::fromLatin1(l.precio).toDouble());
            const Moneda iva = Moneda::DeDoble(importe.ADoble() * 0.16);
            ASSERT_EQ(con->EjecutaCambio(
                          QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, "
                                         "SMSD_Descripcion, ORDC_Cantidad, ORDC_PrecioUNITARIO, ORDC_Importe, "
                                         "ORDC_Impuesto, DOC_CantEntrada, DOC_CantSaldo, DOC_CantCancelada) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {folio, l.renglon, QString::fromLatin1(l.producto), QStringLiteral("DESCRIPCION"),
                           QString::fromLatin1(l.cantidad), QString::fromLatin1(l.precio), importe.Texto(), iva.Texto(),
                           QString::fromLatin1(l.entrada), QString::fromLatin1(l.saldo),
                           QString::fromLatin1(l.cancelada)}),
                      1);
        }
    }

    // A new receipt under `folio` with the order's lines copied, each receiving what is pending.
    entradas::EntradaCompra DeOrden(int folio, int orden)
    {
        entradas::EntradaCompra e = entradas::EntradaNueva(folio, QDate(2026, 11, 3));
        const std::optional<entradas::OrdenEntrada> o = entradas::LeeOrdenEntrada(con, orden);
        // EXPECT is used because a function that returns a value cannot hold an ASSERT. A missing
        // order returns the receipt without lines; an order that was read but rejected marks the
        // test failed and is still copied.
        EXPECT_TRUE(o && o->rechazo == entradas::RechazoOrden::Ninguno);
        if (!o) return e;
        e.campos[entradas::campo::kOrden] = QString::number(orden);
        entradas::CopiaOrden(*o, e);
        return e;
    }

    // Sets the quantity received of a row, its amount following at the row's price.
    static void Recibe(entradas::EntradaCompra& e, int fila, const char* cantidad)
    {
        using namespace entradas;
        // The row counts from 0 and is not checked, so it must be below the number of lines
        // copied.
        RenglonEntrada& r = e.renglones[size_t(fila)];
        // The received text is written first because the amount reads it back from the row: a cost
        // of 100 and 6 received give 600.
        r[col::kRecibido] = QString::fromLatin1(cantidad);
        r[col::kImporte] =
            TextoCeldaNumero(MultiplicaMoneda(QuitaComasMoneda(r[col::kCosto]), QuitaComasMoneda(r[col::kRecibido])));
    }

    // The window's texts saved as the window saves them: made the document, saved, and the texts
    // taking what the save gave it.
    entradas::ResultadoGuardado GuardaTextos(entradas::EntradaCompra& e, bool nueva, const ConexionRef& c = {})
    {
        entradas::DocumentoEntrada d = entradas::DocumentoDe(e);
        const entradas::ResultadoGuardado r = entradas::GuardaEntrada(c ? *c : *con, gEmpClave, gUsuarioID, d, nueva, facturas);
        // Only a completed save is written back into the texts; after any other outcome e stays as
        // it was, so a test can check it or try again. Passing c saves over another connection
        // than the fixture's.
        if (r.fin == entradas::FinGuardado::Hecho) entradas::TomaGuardado(e, d, r.costosNuevos);
        return r;
    }
    entradas::FinGuardado Guarda(entradas::EntradaCompra& e, bool nueva, const ConexionRef& c = {})
    {
        return GuardaTextos(e, nueva, c).fin;
    }

    // Received and pending of an order line: "6|4".
    QString LineaOrden(int orden, int renglon)
    {
        const RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT DOC_CantEntrada, DOC_CantSaldo FROM COM_OrdenCOMPRAD "
                                                            "WHERE SMSC_FolioORC = ? AND ORDC_Renglon = ?"),
                                             {orden, renglon});
        // A failed query and a missing line give the same text, which no pair of quantities can
        // equal.
        if (!rs || rs->EOF_()) return QStringLiteral("<none>");
        return TextoCeldaNumero(LeeMoneda(rs->Campo(0))) + QLatin1Char('|') +
               TextoCeldaNumero(LeeMoneda(rs->Campo(1)));
    }
    QString EstatusOrden(int orden)
    {
        return Valor(QStringLiteral("SELECT ORDC_EstatusC FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {orden})
            .toString()
            .trimmed();
    }

    // Handed to each save of the test, so it lives as long as the fixture and is shared by
    // successive saves.
    entradas::FacturasEntrada facturas;
};

}  // namespace provexa::pruebas
