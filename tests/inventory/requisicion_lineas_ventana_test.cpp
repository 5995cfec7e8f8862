// A requisition line typed in each window, headless: the product fills its line, the quantity
// its amount, and leaving the line writes it into the document; the extended window shows the
// stock per warehouse while the product is chosen. Key sequences on each grid: where a line is
// committed, insert mode, where the cursor is held, Enter and Esc.

#include <QApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/documento_stock/lineas_stock.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_requisiciones.h"
#include "inventory/movements/lineas_oes.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/teclas.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

class LineasVentanaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmRequisiciones*>(w)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaRequisiciones::TearDown();
    }
    FrmRequisiciones* AbreLineasRq(const char* empresa)
    {
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, '%1')").arg(QString::fromLatin1(empresa)));
        RegistraFormasInventario();
        const QString nombre = NombreForma(VariantePorEmpresa(NombreEmpresa(gConexion, gEmpClave)));
        QPointer<FrmRequisiciones> f = qobject_cast<FrmRequisiciones*>(
            AbreForma(nombre, QStringLiteral("Inventario5"), ContextoApertura{}, Presentacion::Propia));
        if (!f) return nullptr;
        f->resize(1200, 700);
        f->activateWindow();
        QApplication::setActiveWindow(f);
        for (int i = 0; i < 200 && f && !f->isActiveWindow(); ++i) QTest::qWait(10);
        return f;
    }
};

TEST_P(LineasVentanaRq, UnaLineaEnCadaVariante)
{
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                "ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual) VALUES "
                                                "(1, 'A1', 999999, 1, 10, 2.5)")),
              1);
    for (const char* empresa : {"Municipio de Prueba", "MUNICIPIO DE Quendara"}) {
        SCOPED_TRACE(empresa);
        FrmRequisiciones* f = AbreLineasRq(empresa);
        ASSERT_TRUE(f);
        ControladorRequisicion& c = f->Controlador();
        const bool ext = c.config.Extendida();
        EXPECT_EQ(ext, f->FgALMACEN != nullptr);
        c.enc.almacen = QStringLiteral("1");
        c.enc.tipoES = QStringLiteral("S");
        catalogos::RejillaDatos& r = c.Rejilla();
        const int fila = c.PrimeraFila();
        r.PonCursor(fila, col_rq::kProducto);
        ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("a1"))) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.Celda(fila, col_rq::kProducto), QStringLiteral("A1"));
        EXPECT_EQ(r.Celda(fila, col_rq::kDescripcion), QStringLiteral("A1"));
        EXPECT_EQ(r.Celda(fila, col_rq::kUnidad), QStringLiteral("PIEZA"));
        EXPECT_EQ(TextoAMoneda(r.Celda(fila, c.diseno.colCosto)), TextoAMoneda(QStringLiteral("2.5")));
        if (ext) {
            EXPECT_TRUE(f->FgALMACEN->isVisible());
        }
        r.PonCursor(fila, c.diseno.colCantidad);
        ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("4")));
        EXPECT_EQ(r.Celda(fila, c.diseno.colImporte), QStringLiteral("10.00"));
        if (ext) {
            EXPECT_FALSE(f->FgALMACEN->isVisible());
        }
        r.PonCursor(fila + 1, col_rq::kProducto);
        ASSERT_EQ(f->Documento().CountDetalle(), 1);
        auto campo = [&](const char* n) {
            return f->Documento().GetCampoDetalle(QStringLiteral("Row0"), QString::fromLatin1(n))->ValorActual.toString().trimmed();
        };
        EXPECT_EQ(campo("PRD_Codigo"), QStringLiteral("A1"));
        EXPECT_EQ(TextoAMoneda(campo("DRQ_Cantidad")), TextoAMoneda(QStringLiteral("4")));
        EXPECT_EQ(TextoAMoneda(campo("DRQ_Importe")), TextoAMoneda(QStringLiteral("10")));
        EXPECT_EQ(campo("DRQ_Cuenta"), QStringLiteral("SC"));
        EXPECT_EQ(c.estado.renglones, QStringLiteral("1"));
        // One more than the existence is refused; the line leaves the grid and the document.
        dialogos.porOmision = Respuesta::Si;
        // Back to the quantity: the extended grid holds the cursor on an empty code cell, and its
        // Esc there goes to the quantity of the line above.
        if (ext) r.Tecla(catalogos::tecla::kEsc);
        else r.PonCursor(fila, c.diseno.colCantidad);
        ASSERT_EQ(std::pair(r.Fila(), r.Col()), std::pair(fila, c.diseno.colCantidad));
        r.EscribeEnCelda(QStringLiteral("11"));
        EXPECT_EQ(dialogos.Cuenta(requisiciones::textos::kMayorExistencia), 1);
        EXPECT_EQ(f->Documento().CountDetalle(), 0);
        EXPECT_TRUE(r.Celda(fila, col_rq::kProducto).isEmpty());
        dialogos.Limpia();
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ejecuta(QStringLiteral("DELETE FROM GEN_Empresa"));
    }
}

// A quantity whose amount would not fit its column is refused where typed, naming the line: the
// line never shows 0.00 for it.
TEST_P(LineasVentanaRq, CantidadCuyoImporteNoCabeSeRechaza)
{
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                "ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual) VALUES "
                                                "(1, 'A1', 999999, 1, 10, 99999999999999)")),
              1);
    FrmRequisiciones* f = AbreLineasRq("Municipio de Prueba");
    ASSERT_TRUE(f);
    ControladorRequisicion& c = f->Controlador();
    c.enc.almacen = QStringLiteral("1");
    c.enc.tipoES = QStringLiteral("S");
    catalogos::RejillaDatos& r = c.Rejilla();
    const int fila = c.PrimeraFila();
    r.PonCursor(fila, col_rq::kProducto);
    ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("a1"))) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    r.PonCursor(fila, c.diseno.colCantidad);
    dialogos.Limpia();
    EXPECT_FALSE(r.EscribeEnCelda(QStringLiteral("2")));
    EXPECT_EQ(dialogos.Cuenta(stock::kImporteRenglonExcedeStock.arg(1)), 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(r.Celda(fila, c.diseno.colImporte), QStringLiteral("0.00"));
    // A quantity past the money type, which a plain reading takes for 0, is refused alike.
    dialogos.Limpia();
    EXPECT_FALSE(r.EscribeEnCelda(QStringLiteral("1000000000000000")));
    EXPECT_EQ(dialogos.Cuenta(stock::kImporteRenglonExcedeStock.arg(1)), 1) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(r.Celda(fila, c.diseno.colImporte), QStringLiteral("0.00"));
    EXPECT_TRUE(r.EscribeEnCelda(QStringLiteral("1")));
    EXPECT_EQ(r.Celda(fila, c.diseno.colImporte), QStringLiteral("99,999,999,999,999.00"));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace tecla = catalogos::tecla;

void TecleaRq(catalogos::RejillaDatos& r, const char* texto)
{
    for (const char* p = texto; *p; ++p) r.Teclea(QLatin1Char(*p));
}

// The document's lines by their keys "Row0", "Row1"...: code@position.
QStringList LineasDocRq(cCuerpoDetalle& doc)
{
    QStringList r;
    for (int i = 0; i < doc.CountDetalle(); ++i) {
        const QString k = ClaveRenglonRq(i);
        r << doc.GetCampoDetalle(k, QStringLiteral("PRD_Codigo"))->ValorActual.toString().trimmed() + QLatin1Char('@') +
                 doc.GetCampoDetalle(k, QStringLiteral("DRQ_Consecutivo"))->ValorActual.toString();
    }
    return r;
}

TEST_P(LineasVentanaRq, EstandarConfirmaAlBajarInsertaYPasaLasCeldasDeSoloLectura)
{
    for (const char* p : {"A1", "B2", "C3"})
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                    "ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual) VALUES "
                                                    "(1, ?, 999999, 1, 10, 2)"),
                                     {QString::fromLatin1(p)}),
                  1);
    FrmRequisiciones* f = AbreLineasRq("Municipio de Prueba");
    ASSERT_TRUE(f);
    ControladorRequisicion& c = f->Controlador();
    ASSERT_FALSE(c.config.Extendida());
    c.enc.almacen = QStringLiteral("1");
    c.enc.tipoES = QStringLiteral("S");
    catalogos::RejillaDatos& r = c.Rejilla();
    const int cant = c.diseno.colCantidad;
    QList<FocoRequisicion> focos;
    QObject::connect(&c, &ControladorRequisicion::PideFoco, f, [&](FocoRequisicion foco, int) { focos << foco; });

    // A product typed: its cell shows the edit, the window is modified.
    r.PonCursor(0, col_rq::kProducto);
    TecleaRq(r, "a1");
    r.Tecla(tecla::kEnter);
    EXPECT_EQ(r.Celda(0, col_rq::kDescripcion), QStringLiteral("A1"));
    EXPECT_EQ(r.ColorFondo(0, col_rq::kProducto), oes::kCianEditada);
    EXPECT_TRUE(c.estado.documentoModificado);
    // Only figures reach the quantity; Enter passes the read-only cost and amount and, going
    // down to the empty row, writes the line into the document.
    r.PonCursor(0, cant);
    TecleaRq(r, "x4");
    EXPECT_EQ(r.TextoEditor(), QStringLiteral("4"));
    r.Tecla(tecla::kEnter);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(1, int(col_rq::kProducto)));
    EXPECT_EQ(LineasDocRq(f->Documento()), QStringList{QStringLiteral("A1@0")});
    EXPECT_EQ(c.estado.renglones, QStringLiteral("1"));

    // A line left upwards is not written; moving down from it to the empty row is.
    TecleaRq(r, "b2");
    r.Tecla(tecla::kEnter);
    r.PonCursor(1, cant);
    TecleaRq(r, "2");
    r.Tecla(tecla::kArriba);
    EXPECT_EQ(r.Fila(), 0);
    EXPECT_EQ(f->Documento().CountDetalle(), 1);
    r.PonCursor(1, cant);
    r.Tecla(tecla::kAbajo);
    EXPECT_EQ(LineasDocRq(f->Documento()), (QStringList{QStringLiteral("A1@0"), QStringLiteral("B2@1")}));
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(2, int(col_rq::kProducto)));

    // Zero units: the message, and the cursor back on the quantity.
    r.PonCursor(0, cant);
    TecleaRq(r, "0");
    r.Tecla(tecla::kDerecha);
    EXPECT_EQ(dialogos.Cuenta(oes::textos::kSinUnidades), 1);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(0, cant));
    TecleaRq(r, "3");
    r.Tecla(tecla::kEnter);

    // Ins opens a row where the line goes in at its position; an inserted row left empty goes.
    r.PonCursor(1, col_rq::kProducto);
    r.Tecla(tecla::kInsertar);
    EXPECT_EQ(c.estado.renglones, QStringLiteral("3"));
    TecleaRq(r, "c3");
    r.Tecla(tecla::kEnter);
    EXPECT_EQ(LineasDocRq(f->Documento()),
              (QStringList{QStringLiteral("A1@0"), QStringLiteral("C3@1"), QStringLiteral("B2@2")}));
    r.PonCursor(2, col_rq::kProducto);
    r.Tecla(tecla::kInsertar);
    EXPECT_TRUE(r.Celda(2, col_rq::kProducto).isEmpty());
    r.Tecla(tecla::kArriba);
    EXPECT_EQ(r.Celda(2, col_rq::kProducto), QStringLiteral("B2"));
    EXPECT_EQ(c.estado.renglones, QStringLiteral("3"));

    // Enter on the empty row once there are lines: on to saving.
    r.PonCursor(3, col_rq::kProducto);
    r.Tecla(tecla::kEnter);
    EXPECT_EQ(f->BtnBarra1->btnDEFAULT(), int(ui::BotonBarra::Guardar));
    // Esc in the editor of the first cell: back to the movement type.
    r.PonCursor(0, col_rq::kProducto);
    TecleaRq(r, "z");
    r.Tecla(tecla::kEsc);
    ASSERT_FALSE(focos.isEmpty());
    EXPECT_EQ(focos.last(), FocoRequisicion::TipoMovimiento);
    EXPECT_EQ(r.Celda(0, col_rq::kProducto), QStringLiteral("A1"));
}

TEST_P(LineasVentanaRq, ExtendidaEnterEscYCursorRetenido)
{
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                "ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual) VALUES "
                                                "(1, 'A1', 999999, 1, 10, 2)")),
              1);
    FrmRequisiciones* f = AbreLineasRq("MUNICIPIO DE Quendara");
    ASSERT_TRUE(f);
    ControladorRequisicion& c = f->Controlador();
    ASSERT_TRUE(c.config.Extendida());
    c.enc.almacen = QStringLiteral("1");
    c.enc.tipoES = QStringLiteral("S");
    catalogos::RejillaDatos& r = c.Rejilla();
    const int cant = c.diseno.colCantidad;
    QList<FocoRequisicion> focos;
    QObject::connect(&c, &ControladorRequisicion::PideFoco, f, [&](FocoRequisicion foco, int) { focos << foco; });

    r.PonCursor(1, col_rq::kProducto);
    TecleaRq(r, "a1");
    r.Tecla(tecla::kEnter);
    EXPECT_EQ(r.Celda(1, col_rq::kDescripcion), QStringLiteral("A1"));
    // Right from the code passes the description.
    r.PonCursor(1, col_rq::kProducto);
    r.Tecla(tecla::kDerecha);
    EXPECT_EQ(r.Col(), int(col_rq::kUnidad));
    // Enter on a quantity of 0: the message, the cursor stays; a quantity of 0 holds the cursor
    // when it would move right.
    r.PonCursor(1, cant);
    r.Tecla(tecla::kEnter);
    EXPECT_EQ(dialogos.Cuenta(requisiciones::textos::kFaltaCantidadRq), 1);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(1, cant));
    r.Tecla(tecla::kDerecha);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(1, cant));
    // A quantity and Enter: on to the next line's code, the line written; the toolbar in its
    // capture state shows Save.
    TecleaRq(r, "3");
    r.Tecla(tecla::kEnter);
    EXPECT_TRUE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Guardar));
    EXPECT_FALSE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Inicio));
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(2, int(col_rq::kProducto)));
    EXPECT_EQ(LineasDocRq(f->Documento()), QStringList{QStringLiteral("A1@0")});
    // An empty code cell holds the cursor; Left there goes to the quantity of the line above.
    r.Tecla(tecla::kDerecha);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(2, int(col_rq::kProducto)));
    r.Tecla(tecla::kIzquierda);
    EXPECT_EQ(std::pair(r.Fila(), r.Col()), std::pair(1, cant));
    // Esc outside the code steps left past unit and description; in the first line's code it
    // goes to the purchase order.
    r.Tecla(tecla::kEsc);
    EXPECT_EQ(r.Col(), int(col_rq::kProducto));
    r.Tecla(tecla::kEsc);
    ASSERT_FALSE(focos.isEmpty());
    EXPECT_EQ(focos.last(), FocoRequisicion::OrdenCompra);
}

// The window's grid events over a host that answers the product search.
class AnfitrionBusquedaRq : public AnfitrionLineasRq {
public:
    bool NoProcesadas() const override { return false; }
    void MuestraAlmacenes(const std::optional<std::vector<QStringList>>&) override {}
    void MarcaCambio() override {}
    void Refresca() override {}
    std::optional<QString> BuscaProducto(bool n, const QString& t) override
    {
        numerico = n;
        tecleado = t;
        return QStringLiteral(" A1 ");
    }
    void LineaAyuda(const QString&) override {}
    void TooltipRejilla(const QString&) override {}
    void FocoABarra() override {}
    void FocoATipo() override {}
    std::optional<bool> numerico;
    QString tecleado;
};

TEST_P(LineasVentanaRq, BusquedaDeProductoPorVariante)
{
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                "ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual) VALUES "
                                                "(1, 'A1', 999999, 1, 10, 2)")),
              1);
    struct Caso {
        const char* empresa;
        int tecla;
        bool busca;
        bool numerico;
        const char* tecleado;  // what the search starts from
    };
    const Caso casos[] = {
        {"Municipio de Prueba", controles::kTeclaF2, true, false, "a"},
        {"Municipio de Prueba", controles::kTeclaF3, true, true, ""},
        // The extended grid searches by code only, on F3.
        {"MUNICIPIO DE Quendara", controles::kTeclaF2, false, false, ""},
        {"MUNICIPIO DE Quendara", controles::kTeclaF3, true, true, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.empresa) + " " + std::to_string(k.tecla));
        FrmRequisiciones* f = AbreLineasRq(k.empresa);
        ASSERT_TRUE(f);
        ControladorRequisicion& c = f->Controlador();
        c.enc.almacen = QStringLiteral("1");
        c.enc.tipoES = QStringLiteral("S");
        catalogos::RejillaDatos& r = c.Rejilla();
        AnfitrionBusquedaRq anfitrion;
        EventosLineasRq ev(c, anfitrion, gConexion);
        const int fila = c.PrimeraFila();
        r.PonEventos(nullptr);
        r.PonCursor(fila, c.diseno.colCantidad);
        r.PonEventos(&ev);
        EXPECT_FALSE(ev.TeclaBusqueda(k.tecla));  // only in the code column
        r.PonCursor(fila, col_rq::kProducto);
        if (!c.config.Extendida()) TecleaRq(r, "a");
        EXPECT_EQ(ev.TeclaBusqueda(k.tecla), k.busca);
        EXPECT_EQ(anfitrion.numerico.has_value(), k.busca);
        if (k.busca) {
            EXPECT_EQ(*anfitrion.numerico, k.numerico);
            EXPECT_EQ(anfitrion.tecleado.toStdString(), k.tecleado);
            if (c.config.Extendida()) {
                // Typed into the code cell for the user to confirm.
                EXPECT_TRUE(r.Editando());
                EXPECT_EQ(r.TextoEditor(), QStringLiteral("A1"));
            } else {
                // Taken and the cursor moved on.
                EXPECT_EQ(r.Celda(fila, col_rq::kDescripcion), QStringLiteral("A1"));
                EXPECT_EQ(r.Col(), int(col_rq::kDescripcion));
            }
        }
        r.PonEventos(&f->EventosLineas());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ejecuta(QStringLiteral("DELETE FROM GEN_Empresa"));
    }
}

PROVEXA_INSTANCIA_MOTORES(LineasVentanaRq);

}  // namespace
}  // namespace provexa::pruebas
