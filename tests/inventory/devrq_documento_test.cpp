// The requisition return without a window: which requisition can be returned, how much of a
// line may come back, the lines renumbered at the save, a new return never written over a
// stored one, BAJA all or nothing, and the processing (destination, kardex text, no audit, a
// failing line).

#include <QThread>
#include <atomic>
#include <thread>

#include "base_devrq.h"
#include "core/version_documento.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/devoluciones/textos_devrq.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/movements/guarda_documento_stock.h"
#include "inventory/movements/textos_oes.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

namespace txd = devrq::textos;

class DocumentoDevRqPrueba : public PruebaDevRq {};

TEST_P(DocumentoDevRqPrueba, QueRequisicionSePuedeDevolver)
{
    Requisicion(1, 1, QDate(2026, 3, 2), "", {{"A1", "1", "1", "1"}});
    Requisicion(2, 1, QDate(2026, 3, 2), "", {{"A1", "1", "1", "1"}});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = ' ' WHERE CRQ_Folio = 2"));
    Requisicion(3, 1, QDate(2026, 3, 2), "", {{"A1", "1", "1", "1"}});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoRequisicion SET CRQ_Estatus = NULL WHERE CRQ_Folio = 3"));
    Requisicion(4, 1, QDate(2026, 3, 2), "B", {{"A1", "1", "1", "1"}});
    RequisicionDevRq(5, 1);
    RequisicionDevRq(5, 2);
    struct Caso {
        const char* nombre;
        int folio;
        int almacenUsuario;
        QString mensaje;  // empty: accepted
        int almacen;
    };
    const Caso casos[] = {
        {"cero", 0, 0, txd::kFolioReqRequerido, 0},
        {"no existe", 9, 0, txd::kReqNoExiste.arg(9), 0},
        {"capturada vacía", 1, 0, txd::kReqNoProcesada.arg(1), 0},
        {"capturada un blanco", 2, 0, txd::kReqNoProcesada.arg(2), 0},
        {"capturada nula", 3, 0, txd::kReqNoProcesada.arg(3), 0},
        {"cancelada", 4, 0, txd::kReqDadaDeBaja.arg(4), 0},
        {"procesada, sin almacén propio: el menor", 5, 0, {}, 1},
        {"procesada, del almacén del usuario", 5, 2, {}, 2},
    };
    for (const Caso& c : casos) {
        gAlmacenUsuario = c.almacenUsuario;
        auto d = AbreDevRq();
        d->Alta();
        dialogos.Limpia();
        const bool acepta = d->ValidaCampo(devrq::CampoDevRq::Requisicion, c.folio);
        EXPECT_EQ(acepta, c.mensaje.isEmpty()) << c.nombre;
        EXPECT_EQ(dialogos.Textos(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje}) << c.nombre;
        EXPECT_EQ(d->encabezado.almacen, c.almacen) << c.nombre;
        EXPECT_EQ(d->encabezado.origen, acepta ? 1 : 0) << c.nombre;
        if (acepta) {
            EXPECT_EQ(d->encabezado.direccion, 12) << c.nombre;
            EXPECT_EQ(d->encabezado.departamento, 3) << c.nombre;
            EXPECT_EQ(d->encabezado.cuentaMayor, 5101) << c.nombre;
            EXPECT_EQ(d->encabezado.observaciones, QStringLiteral("RECIBE 5")) << c.nombre;
        }
    }
}

TEST_P(DocumentoDevRqPrueba, CantidadHastaLoQueFaltaPorDevolver)
{
    RequisicionDevRq();
    struct Caso {
        const char* cantidad;
        bool acepta;
        const char* limite;
    };
    const auto prueba = [&](const char* etapa, std::initializer_list<Caso> casos) {
        for (const Caso& c : casos) {
            auto d = AbreDevRq();
            EncabezadoDevRq(*d, 5);
            dialogos.Limpia();
            EXPECT_EQ(LineaDevRq(*d, 0, QStringLiteral("A1"), QString::fromLatin1(c.cantidad)), c.acepta)
                << etapa << " " << c.cantidad;
            EXPECT_EQ(dialogos.Textos(),
                      c.acepta ? QStringList{} : QStringList{txd::kCantidadMayor.arg(QString::fromLatin1(c.limite))})
                << etapa << " " << c.cantidad;
        }
    };
    prueba("sin devoluciones", {{"10", true, ""}, {"11", false, "10"}});

    auto d = AbreDevRq();
    EncabezadoDevRq(*d, 5);
    ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("6"))) << dialogos.Textos().join("\n").toStdString();
    ASSERT_TRUE(d->Guardar());
    prueba("tras devolver 6", {{"4", true, ""}, {"5", false, "4"}});

    // The product offered fills what is still to be returned.
    auto otra = AbreDevRq();
    EncabezadoDevRq(*otra, 5);
    ASSERT_TRUE(LineaDevRq(*otra, 0, QStringLiteral("A1")));
    EXPECT_EQ(otra->datos.Celda(0, otra->diseno.colCantidad), QStringLiteral("4"));

    // Its own lines do not count against a stored return.
    EXPECT_TRUE(d->datos.MueveA(0, d->diseno.colCantidad));
    d->datos.PonTextoEditor(QStringLiteral("10"));
    EXPECT_TRUE(d->datos.MueveA(1, devrq::col::kProducto));

    Ejecuta(QStringLiteral("UPDATE INV_CuerpoDEVRequisicion SET CRQ_Estatus = 'B'"));
    prueba("la devolución cancelada no cuenta", {{"10", true, ""}});
}

// A return saved as its value below the window (a loader, another window) is refused what the
// window refuses, in its words, and nothing stored changes; the stored return read straight into
// its value is saved again as it was.
TEST_P(DocumentoDevRqPrueba, DevolucionGuardadaComoValorRechazaLoQueLaVentanaRechaza)
{
    RequisicionDevRq();
    {
        auto d = AbreDevRq();
        EncabezadoDevRq(*d, 5);
        ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("6")));
        ASSERT_TRUE(d->Guardar());
    }
    auto d = AbreDevRq();
    d->BuscaFolio(1);
    const devrq::DevolucionRq guardada = devrq::DevolucionCargada(d->Documento);
    ASSERT_EQ(guardada.documento.renglones.size(), 1u);
    EXPECT_EQ(guardada.documento.renglones[0].cantidad, Moneda::DeDiezmilesimos(60000));
    EXPECT_EQ(guardada.folioRequisicion, 5);
    ASSERT_EQ(guardada.cuentas.size(), 1u);
    const QStringList cuerpos = CuerposDevRq(), lineas = LineasGuardadasDevRq(1);
    const auto guarda = [&](const devrq::DevolucionRq& v) {
        return EscribeDocumentoStock(
            con, d->Documento, v.documento, devrq::PasosDevRq(),
            [&](cCuerpoDetalle& m) { devrq::PonDevolucionEnMotor(v, m); }, DescriptorDevolucionRequisicion(), false,
            oes::textos::kCaption);
    };
    struct Caso {
        const char* nombre;
        std::function<void(devrq::DevolucionRq&)> cambia;
        QString mensaje;
    };
    const Caso casos[] = {
        {"sin destino", [](devrq::DevolucionRq& v) { v.documento.encabezado.origen = 0; }, txd::kDestinoRequerido},
        {"sin renglones", [](devrq::DevolucionRq& v) { v.documento.renglones.clear(); v.cuentas.clear(); },
         txd::kSinProductos},
        {"producto repetido",
         [](devrq::DevolucionRq& v) {
             v.documento.renglones.push_back(v.documento.renglones[0]);
             v.cuentas.push_back(v.cuentas[0]);
         },
         oes::textos::kProductoRepetido},
        {"cantidad negativa",
         [](devrq::DevolucionRq& v) { v.documento.renglones[0].cantidad = Moneda::DeDiezmilesimos(-10000); },
         QStringLiteral("La cantidad del renglón 1 no puede ser negativa.")},
        {"costo con letras", [](devrq::DevolucionRq& v) { v.documento.renglones[0].costoNoNumero = QStringLiteral("2x"); },
         QStringLiteral("El costo del renglón 1 debe ser un número: «2x» no lo es.")},
        {"fecha del año 2100", [](devrq::DevolucionRq& v) { v.documento.encabezado.fecha = QDate(2100, 1, 1); },
         QStringLiteral("La fecha 01/01/2100 está fuera del rango que se puede registrar (del 01/01/1900 al 31/12/2099).")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        devrq::DevolucionRq v = guardada;
        c.cambia(v);
        dialogos.Limpia();
        EXPECT_FALSE(guarda(v));
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_EQ(CuerposDevRq(), cuerpos);
        EXPECT_EQ(LineasGuardadasDevRq(1), lineas);
        EXPECT_FALSE(con->EnTransaccion());
    }
    dialogos.Limpia();
    EXPECT_TRUE(guarda(guardada));
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    EXPECT_EQ(CuerposDevRq(), cuerpos);
    EXPECT_EQ(LineasGuardadasDevRq(1), lineas);
}

// A line whose amount does not fit its column is refused where the product is offered, naming
// the line, and again at save (a grid filled otherwise): nothing is written.
TEST_P(DocumentoDevRqPrueba, ImporteQueNoCabeSeRechaza)
{
    RequisicionDevRq();
    Ejecuta(QStringLiteral("UPDATE INV_DetalleRequisicion SET DRQ_Costo = 99999999999999 WHERE PRD_Codigo = 'A1'"));
    const QString mensaje = stock::kImporteRenglonExcedeStock.arg(1);
    auto d = AbreDevRq();
    EncabezadoDevRq(*d, 5);
    dialogos.Limpia();
    EXPECT_FALSE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("10")));
    EXPECT_TRUE(dialogos.Textos().contains(mensaje)) << dialogos.Textos().join(QLatin1Char('|')).toStdString();

    d->datos.PonCelda(0, devrq::col::kProducto, QStringLiteral("A1"));
    d->datos.PonCelda(0, d->diseno.colCantidad, QStringLiteral("10"));
    d->datos.PonCelda(0, d->diseno.colCosto, QStringLiteral("99999999999999"));
    d->datos.PonCelda(0, d->diseno.colImporte, QStringLiteral("999,999,999,999,990.00"));
    const QStringList antes = Filas(QStringLiteral("SELECT CRQ_Folio FROM INV_CuerpoDEVRequisicion ORDER BY CRQ_Folio"));
    dialogos.Limpia();
    EXPECT_FALSE(d->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{mensaje});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CRQ_Folio FROM INV_CuerpoDEVRequisicion ORDER BY CRQ_Folio")), antes);
}

TEST_P(DocumentoDevRqPrueba, CostoQueNoCabeSeAvisa)
{
    // A cost past its column on its own is refused with the line's message, not without a word;
    // so is one past the money type, which a plain reading takes for 0.
    RequisicionDevRq();
    auto d = AbreDevRq();
    EncabezadoDevRq(*d, 5);
    ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("1")));
    for (const QString& costo : {QStringLiteral("100000000000000"), QStringLiteral("1000000000000000")}) {
        SCOPED_TRACE(costo.toStdString());
        ASSERT_TRUE(d->datos.MueveA(0, d->diseno.colCosto));
        dialogos.Limpia();
        d->datos.PonTextoEditor(costo);
        d->datos.MueveA(1, devrq::col::kProducto);
        EXPECT_EQ(dialogos.Textos(), QStringList{stock::kImporteRenglonExcedeStock.arg(1)});
        EXPECT_NE(d->datos.Celda(0, d->diseno.colCosto), costo);
    }
}

TEST_P(DocumentoDevRqPrueba, RenglonBorradoSeRenumeraYSeProcesanLosDemas)
{
    RequisicionDevRq();
    auto d = AbreDevRq();
    EncabezadoDevRq(*d, 5);
    ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("1")));
    ASSERT_TRUE(LineaDevRq(*d, 1, QStringLiteral("B2"), QStringLiteral("2")));
    ASSERT_TRUE(LineaDevRq(*d, 2, QStringLiteral("C3"), QStringLiteral("3")));
    EXPECT_EQ(d->lineas.TextoTotalCantidad(), QStringLiteral("6.00"));
    EXPECT_EQ(d->lineas.TextoTotalImporte(), QStringLiteral("12.50"));
    d->datos.PonCursor(0, devrq::col::kProducto);
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(d->lineas.AntesBorrarRenglon());
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(CuerposDevRq(), QStringList{QStringLiteral("1|5|1|1|")});
    // Without the accounting link the account and cost centre are "SC" and the levels 0.
    const QStringList guardadas{QStringLiteral("0|B2|2|3|6|0|0|0|SC|SC|1"), QStringLiteral("1|C3|3|1.5|4.5|0|0|0|SC|SC|1")};
    EXPECT_EQ(LineasGuardadasDevRq(1), guardadas);

    auto r = AbreDevRq();
    EXPECT_EQ(r->lineas.Renglones(), 2);
    EXPECT_EQ(r->datos.Celda(1, devrq::col::kProducto), QStringLiteral("C3"));
    EXPECT_EQ(r->encabezado.folioRequisicion, 5);
    ASSERT_TRUE(r->Procesar());
    EXPECT_EQ(CuerposDevRq(), QStringList{QStringLiteral("1|5|1|1|A")});
    for (const char* p : {"B2", "C3"})
        EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Tipo, KAR_Observacion, KAR_VendidoOCompradoA FROM INV_Kardex WHERE "
                                       "PRD_Codigo = ?"),
                        {QString::fromLatin1(p)}),
                  QStringList{QStringLiteral("2|Entrada:Dev.Requisición/NOSOTROS MISMOS|RECIBE 5")})
            << p;
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE PRD_Codigo = 'A1'")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora")).toInt(), 0);
    EXPECT_TRUE(r->estado.mensajeACTUALIZADA);
    EXPECT_FALSE(r->estado.rejilla);
}

TEST_P(DocumentoDevRqPrueba, AltaSobreDevolucionProcesadaTomaOtroFolio)
{
    RequisicionDevRq();
    {
        auto d = AbreDevRq();
        EncabezadoDevRq(*d, 5);
        ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("1")));
        ASSERT_TRUE(d->Procesar());
    }
    auto d = AbreDevRq();
    ASSERT_TRUE(d->estado.mensajeACTUALIZADA);
    EncabezadoDevRq(*d, 5);
    EXPECT_EQ(d->encabezado.folio, 1);  // the folio field keeps the return shown
    ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("B2"), QStringLiteral("1")));
    dialogos.Limpia();
    ASSERT_TRUE(d->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{oes::textos::kFolioMovido.arg(2).arg(1)});
    EXPECT_EQ(CuerposDevRq(), (QStringList{QStringLiteral("1|5|1|1|A"), QStringLiteral("2|5|1|1|")}));
    EXPECT_EQ(LineasGuardadasDevRq(1).size(), 1);
    EXPECT_TRUE(LineasGuardadasDevRq(1).first().contains(QStringLiteral("|A1|")));
}

TEST_P(DocumentoDevRqPrueba, BajaConClaveYFallaDeLaReconstruccion)
{
    RequisicionDevRq();
    {
        auto d = AbreDevRq();
        EncabezadoDevRq(*d, 5);
        ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("3")));
        ASSERT_TRUE(d->Procesar());
    }
    const QStringList kardex = Kardex(QStringLiteral("A1"));
    ASSERT_EQ(kardex.size(), 1);
    // The rebuild fails: the return stays processed, its kardex as it was.
    InstalaDialogosSupervisor([] { gClaveSupervisorOK = true; }, {});
    auto d = AbreDevRq();
    Ejecuta(QStringLiteral("ALTER TABLE INV_ExiGlobal RENAME TO INV_ExiGlobalX"));
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_FALSE(d->Baja());
    Ejecuta(QStringLiteral("ALTER TABLE INV_ExiGlobalX RENAME TO INV_ExiGlobal"));
    EXPECT_EQ(CuerposDevRq(), QStringList{QStringLiteral("1|5|1|1|A")});
    EXPECT_EQ(Kardex(QStringLiteral("A1")), kardex);
    EXPECT_FALSE(d->estado.mensajeBAJA);

    // Accepted: 'B', its movement gone, no audit entry.
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(d->Baja());
    EXPECT_EQ(CuerposDevRq(), QStringList{QStringLiteral("1|5|1|1|B")});
    // Its movement gone. The requisition before it was marked processed here without a posting
    // of its own: the cancel recomputes from the return's date and leaves earlier days alone.
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Tipo, KAR_Folio FROM INV_Kardex WHERE PRD_Codigo = 'A1'")), QStringList{});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora")).toInt(), 0);
    EXPECT_TRUE(d->estado.mensajeBAJA);
}

TEST_P(DocumentoDevRqPrueba, ProcesoSinDestinoYFallaEnElTercerRenglon)
{
    RequisicionDevRq();
    auto d = AbreDevRq();
    EncabezadoDevRq(*d, 5);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LineaDevRq(*d, i, QStringLiteral("ABC").mid(i, 1) + QString::number(i + 1), QStringLiteral("1")));
    ASSERT_TRUE(d->Guardar());

    // Destination 0: refused before anything is saved or posted.
    d->encabezado.origen = 0;
    dialogos.Limpia();
    EXPECT_FALSE(d->Procesar());
    EXPECT_EQ(dialogos.Textos(), QStringList{txd::kDestinoRequerido});
    d->encabezado.origen = 1;

    // The third line names no warehouse: nothing of the first two remains, still captured.
    Ejecuta(QStringLiteral("UPDATE INV_DetalleDEVRequisicion SET ALM_Clave = NULL WHERE DRQ_Consecutivo = 2"));
    dialogos.Limpia();
    EXPECT_FALSE(d->Procesar());
    EXPECT_EQ(dialogos.Textos(), QStringList{txd::kErrorProceso});
    EXPECT_EQ(dialogos.mostrados.front().titulo, txd::kBanner);
    EXPECT_EQ(CuerposDevRq(), QStringList{QStringLiteral("1|5|1|1|")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Existencias")).toInt(), 0);
    EXPECT_FALSE(d->estado.mensajeACTUALIZADA);
}

// A return saved, processed or cancelled at another workstation since this window loaded it is
// neither saved, processed nor cancelled from here: the "modified" message, nothing written.
TEST_P(DocumentoDevRqPrueba, VentanaViejaNoGuardaNiProcesaNiDaDeBaja)
{
    InstalaDialogosSupervisor([] { gClaveSupervisorOK = true; }, {});
    enum class Accion { Guardar, Procesar, Baja };
    for (Accion accion : {Accion::Guardar, Accion::Procesar, Accion::Baja}) {
        SCOPED_TRACE(int(accion));
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleDEVRequisicion; DELETE FROM INV_CuerpoDEVRequisicion; "
                               "DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; "
                               "DELETE FROM INV_Kardex; DELETE FROM INV_Existencias; DELETE FROM INV_ExiGlobal"));
        RequisicionDevRq();
        auto d = AbreDevRq();
        EncabezadoDevRq(*d, 5);
        ASSERT_TRUE(LineaDevRq(*d, 0, QStringLiteral("A1"), QStringLiteral("6")));
        ASSERT_TRUE(d->Guardar());
        const int folio = d->encabezado.folio;
        // Another workstation brings back 5 instead while this window's user pauses.
        auto otra = AbreDevRq(devrq::DisenaDevRq(false, {}, {}, false), base->Abre());
        otra->Modificado(devrq::CampoDevRq::Folio, folio);
        ASSERT_TRUE(otra->datos.MueveA(0, otra->diseno.colCantidad));
        otra->datos.PonTextoEditor(QStringLiteral("5"));
        ASSERT_TRUE(otra->datos.MueveA(1, devrq::col::kProducto));
        ASSERT_TRUE(otra->Guardar());
        const QStringList cuerpos = CuerposDevRq();
        const QStringList lineas = LineasGuardadasDevRq(folio);
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};
        if (accion == Accion::Guardar) {
            d->Modificado(devrq::CampoDevRq::Observaciones, QStringLiteral("VIEJA"));
            EXPECT_FALSE(d->Guardar());
        } else {
            EXPECT_FALSE(accion == Accion::Procesar ? d->Procesar() : d->Baja());
        }
        EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
        EXPECT_EQ(CuerposDevRq(), cuerpos);
        EXPECT_EQ(LineasGuardadasDevRq(folio), lineas);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex")).toInt(), 0);
    }
}

// Two returns of one requisition never bring back more than it issued: the second window
// checked its line before the first saved, and its save is refused with the line's message;
// a stored return beyond what is left is not processed.
TEST_P(DocumentoDevRqPrueba, DosDevolucionesNoRegresanMasDeLoEntregado)
{
    RequisicionDevRq();
    auto a = AbreDevRq();
    EncabezadoDevRq(*a, 5);
    ASSERT_TRUE(LineaDevRq(*a, 0, QStringLiteral("A1"), QStringLiteral("6")));
    auto b = AbreDevRq(devrq::DisenaDevRq(false, {}, {}, false), base->Abre());
    EncabezadoDevRq(*b, 5);
    ASSERT_TRUE(LineaDevRq(*b, 0, QStringLiteral("A1"), QStringLiteral("6")));
    ASSERT_TRUE(a->Guardar());
    dialogos.Limpia();
    EXPECT_FALSE(b->Guardar());
    EXPECT_EQ(dialogos.Textos(), QStringList{txd::kCantidadMayor.arg(QStringLiteral("4"))});
    EXPECT_EQ(CuerposDevRq().size(), 1);

    // What is left is accepted; a line made larger behind the window's back is not processed.
    ASSERT_TRUE(b->datos.MueveA(0, b->diseno.colCantidad));
    b->datos.PonTextoEditor(QStringLiteral("4"));
    ASSERT_TRUE(b->datos.MueveA(1, devrq::col::kProducto));
    ASSERT_TRUE(b->Guardar());
    ASSERT_TRUE(a->Procesar());
    Ejecuta(QStringLiteral("UPDATE INV_DetalleDEVRequisicion SET DRQ_Cantidad = 6, DRQ_Importe = 12 WHERE CRQ_Folio = %1")
                .arg(b->encabezado.folio));
    // The requisition was written as processed without its posting: the stock as a rebuild
    // leaves it, before and after the refused processing.
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    const QStringList foto = Foto();
    dialogos.Limpia();
    EXPECT_FALSE(b->Procesar());
    EXPECT_EQ(dialogos.Textos(), QStringList{txd::kCantidadMayor.arg(QStringLiteral("4"))});
    EXPECT_EQ(Foto(), foto);
    EXPECT_FALSE(b->estado.mensajeACTUALIZADA);
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Foto(), foto);
}

// The same at two workstations at once: B's save waits while A's return holds the requisition,
// then counts A's 6 and refuses its own; B's user types the 4 left and saves. Every statement of
// B's window runs on B's own connection.
TEST_P(DocumentoDevRqPrueba, DosEstacionesDevuelvenALaVez)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite sirve una transacción de escritura a la vez";
    RequisicionDevRq();
    auto a = AbreDevRq();
    EncabezadoDevRq(*a, 5);
    ASSERT_TRUE(LineaDevRq(*a, 0, QStringLiteral("A1"), QStringLiteral("6")));
    std::atomic<bool> lista{false};
    bool refusada = false, guardada = false, editada = false;
    std::thread estacion([&] {
        auto b = AbreDevRq(devrq::DisenaDevRq(false, {}, {}, false), base->Abre());
        EncabezadoDevRq(*b, 5);
        const bool linea = LineaDevRq(*b, 0, QStringLiteral("A1"), QStringLiteral("6"));
        lista = true;
        if (!linea) return;
        refusada = !b->Guardar();  // waits for A
        editada = b->datos.MueveA(0, b->diseno.colCantidad);
        b->datos.PonTextoEditor(QStringLiteral("4"));
        editada = editada && b->datos.MueveA(1, devrq::col::kProducto) &&
                  b->datos.Celda(0, b->diseno.colCantidad).trimmed() == QStringLiteral("4");
        guardada = b->Guardar();
    });
    // A's save holds the requisition until its transaction ends, kept open a moment here.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(a->Guardar());
    while (!lista) QThread::msleep(10);
    QThread::msleep(300);  // B's save waits on the requisition
    ASSERT_TRUE(con->CommitTrans());
    estacion.join();
    EXPECT_TRUE(refusada);
    EXPECT_TRUE(editada);
    EXPECT_TRUE(guardada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(DRQ_Cantidad) FROM INV_DetalleDEVRequisicion")).toInt(), 10);
}

TEST_P(DocumentoDevRqPrueba, DepartamentosDeSeisDigitosDeLaDireccion)
{
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (12, 10203, 'CINCO DIGITOS');"
        "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (12, 120304, 'SEIS DIGITOS');"
        "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (12, 1203045, 'SIETE DIGITOS');"
        "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (13, 130304, 'OTRA DIRECCION')"));
    RequisicionDevRq();
    auto d = AbreDevRq();
    d->Alta();
    ASSERT_TRUE(d->ValidaCampo(devrq::CampoDevRq::Requisicion, 5));
    const CondicionSQL c = d->RestriccionDepartamento();
    EXPECT_EQ(Filas(QStringLiteral("SELECT DYD_ClaveDepa FROM GEN_DirecDepa WHERE ") + c.texto +
                        QStringLiteral(" ORDER BY DYD_ClaveDepa"),
                    c.valores),
              (QStringList{"10203", "120304"}));
}

PROVEXA_INSTANCIA_MOTORES(DocumentoDevRqPrueba);

}  // namespace
