// The asset register screen: the two modes (the proposed key never loads an asset stored under
// it meanwhile), loading by key and inventory number, deleted and stored assets, the unknown
// inventory question, the capture-day rule of one client, stale assignments removed on load,
// joining another asset's receipt (its holders copied, the receipt offered after the save),
// reclassification, amounts read exactly, and the window on a 1366x768 screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "assets/control_activo.h"
#include "assets/procedimientos_activos.h"
#include "assets/reemplazo_resguardo.h"
#include "assets/forms/frm_activo.h"
#include "assets/forms/imagen_activo.h"
#include "base_resguardos_activos.h"
#include "catalogs/siembra_proveedores.h"
#include "core/valores.h"
#include "pantalla_activos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class RegistroEnPantalla : public PruebaResguardosActivos {
protected:
    void SetUp() override
    {
        PruebaResguardosActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // A company's supplier rows (an asset without supplier names row 0).
        ASSERT_TRUE(SiembraDatosProveedores(*con));
    }
    std::unique_ptr<ControlActivo> Control(const QString& empresa = QStringLiteral("MUNICIPIO DE PRUEBA"),
                                           sql::ConexionRef conexion = {})
    {
        auto c = std::make_unique<ControlActivo>(conexion ? conexion : con, gUsuarioID);
        c->empresa = c->entrada = empresa;
        EXPECT_EQ(c->Abre(nullptr), AperturaActivo::SinEnlace);
        return c;
    }
};

TEST_P(RegistroEnPantalla, Modos)
{
    auto c = Control();
    EXPECT_FALSE(c->cargado);
    EXPECT_EQ(c->ClavePropuesta(), 5);
    EXPECT_EQ(c->datos.clave, 5);
    // Another workstation stores an asset under the proposed key: typing that key stays new.
    ActivoResguardo(5, QStringLiteral("OTRA"), 0, QStringLiteral("1"), QString());
    c->CambiaClave(5);
    EXPECT_FALSE(c->cargado);
    EXPECT_TRUE(dialogos.mostrados.empty());

    c->CambiaClave(1);
    ASSERT_TRUE(c->cargado);
    EXPECT_EQ(c->datos.descripcion, QStringLiteral("SILLA EJECUTIVA"));
    EXPECT_EQ(c->datos.importe, *ImporteActivo(QStringLiteral("1234.56")));
    EXPECT_EQ(c->datos.resguardo, 5);
    EXPECT_FALSE(c->resguardoHabilitado);
    ASSERT_EQ(c->responsables.size(), 2u);
    EXPECT_EQ(c->responsables[0].nombre, QStringLiteral("ANA"));
    EXPECT_EQ(c->responsables[0].direccion, QStringLiteral("OBRAS"));
    EXPECT_EQ(c->responsables[0].departamento, QStringLiteral("ALUMBRADO"));

    // An unknown key starts a new asset.
    c->CambiaClave(77);
    EXPECT_FALSE(c->cargado);
    EXPECT_EQ(c->datos.clave, 6);

    // By inventory number.
    c->CambiaInventario(QStringLiteral("INV-2"));
    ASSERT_TRUE(c->cargado);
    EXPECT_EQ(c->datos.clave, 2);
}

// Without classifications the screen says so and does not open; Esc asks before leaving.
TEST_P(RegistroEnPantalla, AperturaYSalida)
{
    sql::RegistraProcedimiento(QStringLiteral("ACT_ListaClasificaciones"), [](sql::LlamadaProcedimiento& p) {
        auto rs = p.Ejecuta(QStringLiteral("SELECT CLS_Clave FROM INV_Clasificacion WHERE CLS_Clave < 0"));
        if (!rs) return false;
        p.Devuelve(rs);
        return true;
    });
    {
        ControlActivo c(con, gUsuarioID);
        const AperturaActivo a = c.Abre(nullptr);
        RegistraProcedimientosActivos();
        EXPECT_EQ(a, AperturaActivo::SinClasificaciones);
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{"No se puede dar de alta activos si no se establecen las clasificaciones primero"});
    }
    dialogos.Limpia();
    frmActivo f;
    ASSERT_TRUE(f.Abre());
    f.show();
    dialogos.respuestas = {Respuesta::No};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Deseas Salir de activos?  "});
    EXPECT_TRUE(f.isVisible());
    // Typing a key loads its asset; typing the proposed key again is a new asset.
    f.txtClave->setFocus();
    f.txtClave->selectAll();
    QTest::keyClicks(f.txtClave, QStringLiteral("2"));
    QTest::keyClick(f.txtClave, Qt::Key_Return);
    EXPECT_EQ(f.txtDesc->text(), QStringLiteral("MESA REDONDA"));
    EXPECT_TRUE(f.btnModificar->isEnabled());
    EXPECT_FALSE(f.lblNuevo->isVisible());
    QTest::mouseClick(f.btnNuevo, Qt::LeftButton);
    EXPECT_EQ(f.txtClave->text(), QStringLiteral("5"));
    EXPECT_TRUE(f.txtDesc->text().isEmpty());
    EXPECT_TRUE(f.btnGrabar->isEnabled());
    EXPECT_FALSE(f.btnModificar->isEnabled());
}

TEST_P(RegistroEnPantalla, InventarioDesconocido)
{
    auto c = Control();
    c->CambiaClave(1);
    ASSERT_TRUE(c->cargado);
    dialogos.respuestas = {Respuesta::Si};
    c->CambiaInventario(QStringLiteral("NUEVO'1"));
    EXPECT_EQ(dialogos.Textos(), QStringList{"Desea modificar la clave de Inventario del Activo?"});
    EXPECT_TRUE(c->cargado);
    EXPECT_EQ(c->datos.clave, 1);
    EXPECT_EQ(c->datos.inventario, QStringLiteral("NUEVO´1"));

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    c->CambiaInventario(QStringLiteral("OTRO"));
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_FALSE(c->cargado);
    EXPECT_EQ(c->datos.inventario, QStringLiteral("OTRO"));
    EXPECT_EQ(c->datos.clave, c->ClavePropuesta());
    // In new-asset mode an unknown number asks nothing.
    dialogos.Limpia();
    c->CambiaInventario(QStringLiteral("OTRO2"));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(RegistroEnPantalla, EliminadosYEnBodega)
{
    auto c = Control();
    c->CambiaClave(4);
    EXPECT_FALSE(c->cargado);
    EXPECT_EQ(dialogos.Textos(), QStringList{"El activo ha sido eliminado"});
    Ejecuta(QStringLiteral("INSERT INTO INV_Bodega (ACT_Clave, BOD_Motivo) VALUES (4, 'REPARACION')"));
    dialogos.Limpia();
    c->CambiaInventario(QStringLiteral("INV-4"));
    EXPECT_FALSE(c->cargado);
    EXPECT_EQ(dialogos.Textos(), QStringList{"El activo se encuentra actualmente en la bodega"});
    EXPECT_EQ(c->datos.clave, c->ClavePropuesta());
    EXPECT_TRUE(c->datos.inventario.isEmpty());
}

// Account, amount and date of this client change only on the capture day; the name is compared
// as written.
TEST_P(RegistroEnPantalla, DiaDeCaptura)
{
    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_FechaCaptura = GETDATE() WHERE ACT_Clave = 1;"
                           "UPDATE INV_Activo SET ACT_FechaCaptura = '2020-01-02 00:00:00' WHERE ACT_Clave = 2"));
    struct Caso {
        const char* empresa;
        int32_t clave;
        bool habilitada;
    };
    for (const Caso& k : {Caso{"MUNICIPIO DE Torvale", 1, true}, Caso{"MUNICIPIO DE Torvale", 2, false},
                          Caso{"MUNICIPIO DE TORVALE", 2, true}}) {
        SCOPED_TRACE(std::string(k.empresa) + " " + std::to_string(k.clave));
        auto c = Control(QString::fromUtf8(k.empresa));
        c->CambiaClave(k.clave);
        ASSERT_TRUE(c->cargado);
        EXPECT_EQ(c->cuentaHabilitada, k.habilitada);
    }
}

TEST_P(RegistroEnPantalla, AsignacionesViejasYReclasificacion)
{
    // Asset 3 has no receipt but an assignment left behind, and a restorable classification.
    Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (3, 42);"
                           "UPDATE INV_Activo SET CLS_Clave = 4 WHERE ACT_Clave = 3"));
    auto c = Control();
    c->CambiaClave(3);
    ASSERT_TRUE(c->cargado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Asigna WHERE INV_Clave = 3")).toInt(), 0);
    EXPECT_TRUE(c->resguardoHabilitado);
    EXPECT_TRUE(c->responsables.empty());
    EXPECT_TRUE(c->clasificacionHabilitada);
    EXPECT_EQ(c->restriccionClasificacion, QStringLiteral("CLS_Utilizable = 1"));
    // Not restorable: disabled, except for two clients whatever the case of the entry's name.
    c->CambiaClave(1);
    EXPECT_FALSE(c->clasificacionHabilitada);
    for (const char* entrada : {"Municipio de Quendara", "municipio de marseno"}) {
        auto q = Control();
        q->entrada = QString::fromUtf8(entrada);
        q->CambiaClave(1);
        EXPECT_TRUE(q->clasificacionHabilitada) << entrada;
    }
}

// A new asset typed with receipt 5 joins it: the holders are copied, the save records them and
// offers the receipt; No to joining gives the asset a number of its own.
TEST_P(RegistroEnPantalla, UnirseAUnResguardo)
{
    auto c = Control();
    int32_t visto = 0;
    c->verResguardo = [&](int32_t n) { visto = n; };
    dialogos.respuestas = {Respuesta::No};
    c->CambiaResguardo(5);
    EXPECT_FALSE(c->unir);
    EXPECT_EQ(c->datos.resguardo, 6);
    EXPECT_TRUE(c->responsables.empty());

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    c->CambiaResguardo(5);
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Desea agregar el activo a este resguardo?"});
    ASSERT_TRUE(c->unir);
    ASSERT_EQ(c->responsables.size(), 2u);
    EXPECT_EQ(c->responsables[1].nombre, QStringLiteral("LUIS"));
    DatosActivo d = c->datos;
    d.descripcion = QStringLiteral("LAMPARA");
    d.grupo = d.subgrupo = 1;
    d.clasificacion = 1;
    ASSERT_TRUE(c->Graba(d)) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.Textos().last(), QStringLiteral("El activo ha generado un nuevo resguardo. ¿Desea verificarlo?"));
    EXPECT_EQ(visto, 5);
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT INV_Usuario FROM INV_Asigna WHERE INV_Clave = 5 ORDER BY 1")),
              (QStringList{"40", "41"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ACT_NResguardo FROM INV_Activo WHERE ACT_Clave = 5")).toInt(), 5);
    // The save is told in the status line and ends in a new asset.
    EXPECT_TRUE(dialogos.avisos.contains(QStringLiteral("Activo 5 guardado."))) << dialogos.avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(c->cargado);
    EXPECT_EQ(c->ClavePropuesta(), 6);
    EXPECT_FALSE(c->unir);

    // Receipt 0 empties the list.
    c->responsables.push_back({40, QStringLiteral("ANA"), {}, {}});
    c->CambiaResguardo(0);
    EXPECT_TRUE(c->responsables.empty());
}

// Another workstation uses the receipt the box chose before the save. A proposed number gives
// way to the next one, so two registers proposing the same number store two receipts; a joined
// receipt whose holders changed, and a typed free number that now names a receipt, are refused
// and write nothing.
TEST_P(RegistroEnPantalla, ElResguardoElegidoSeVuelveAMirarAlGuardar)
{
    const auto nuevo = [](ControlActivo& c, const char* descripcion) {
        DatosActivo d = c.datos;
        d.descripcion = QString::fromUtf8(descripcion);
        d.grupo = d.subgrupo = 1;
        d.clasificacion = 1;
        return d;
    };
    auto a = Control();
    auto b = Control(QStringLiteral("MUNICIPIO DE PRUEBA"), base->Abre());
    dialogos.respuestas = {Respuesta::No, Respuesta::No};
    a->CambiaResguardo(5);
    b->CambiaResguardo(5);
    ASSERT_EQ(a->datos.resguardo, 6);
    ASSERT_EQ(b->datos.resguardo, 6);
    a->responsables.push_back({42, QStringLiteral("EVA"), {}, {}});
    b->responsables.push_back({41, QStringLiteral("LUIS"), {}, {}});
    ASSERT_TRUE(a->Graba(nuevo(*a, "LAMPARA")));
    dialogos.Limpia();
    ASSERT_TRUE(b->Graba(nuevo(*b, "PERCHERO")));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{"El número de resguardo 6 fue tomado en otra estación; el activo quedó en el resguardo 7."});
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Clave, ACT_NResguardo FROM INV_Activo WHERE ACT_Clave >= 5 ORDER "
                                          "BY ACT_Clave")),
              (QStringList{"5|6", "6|7"}));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT INV_Resguardo, INV_Clave, INV_Usuario FROM INV_Resguardo WHERE "
                                          "INV_Resguardo >= 6 ORDER BY INV_Resguardo")),
              (QStringList{"6|5|42", "7|6|41"}));

    const QStringList antes = FilasActivos(QStringLiteral("SELECT ACT_Clave FROM INV_Activo ORDER BY ACT_Clave"));
    // Joined to receipt 5 with its two holders; meanwhile a third one signs for one of its assets.
    auto c = Control();
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    c->CambiaResguardo(5);
    ASSERT_TRUE(c->unir);
    Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (2, 42)"));
    dialogos.Limpia();
    EXPECT_FALSE(c->Graba(nuevo(*c, "ESPEJO")));
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    // Typed receipt 9 named none; meanwhile another workstation gives it to an asset with a holder.
    c->CambiaResguardo(9);
    ASSERT_FALSE(c->unir);
    c->responsables.push_back({40, QStringLiteral("ANA"), {}, {}});
    ActivoResguardo(20, QStringLiteral("OTRA"), 9, QStringLiteral("1"), QString());
    Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (20, 41)"));
    dialogos.Limpia();
    EXPECT_FALSE(c->Graba(nuevo(*c, "ESPEJO")));
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Clave FROM INV_Activo WHERE ACT_Clave <> 20 ORDER BY ACT_Clave")),
              antes);
}

// The receipt joined in the box is replaced at another workstation before the save (its assets go
// to a new receipt with other holders): the asset is not saved into the retired receipt.
TEST_P(RegistroEnPantalla, UnResguardoReemplazadoEnOtraEstacionNoRecibeElActivo)
{
    auto c = Control();
    dialogos.respuestas = {Respuesta::Si};
    c->CambiaResguardo(5);
    ASSERT_TRUE(c->unir);
    {
        ReemplazoResguardo r(base->Abre());
        ASSERT_EQ(r.Carga(5), CargaReemplazo::Cargado);
        ASSERT_TRUE(r.AsignaResponsable(42));
        ASSERT_EQ(r.Guarda(), ResultadoReemplazo::Guardado);
    }
    const QStringList antes = FilasActivos(QStringLiteral("SELECT ACT_Clave, ACT_NResguardo FROM INV_Activo ORDER BY 1"));
    const QStringList custodia = FilasActivos(QStringLiteral("SELECT INV_Clave, INV_Usuario FROM INV_Asigna ORDER BY 1, 2"));
    DatosActivo d = c->datos;
    d.descripcion = QStringLiteral("ESPEJO");
    d.grupo = d.subgrupo = 1;
    d.clasificacion = 1;
    dialogos.Limpia();
    EXPECT_FALSE(c->Graba(d));
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT ACT_Clave, ACT_NResguardo FROM INV_Activo ORDER BY 1")), antes);
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT INV_Clave, INV_Usuario FROM INV_Asigna ORDER BY 1, 2")), custodia);
}

TEST(ImporteActivo, LecturaExacta)
{
    struct Caso {
        const char* texto;
        std::optional<int64_t> diezmilesimos;
    };
    for (const Caso& k : {Caso{"1,234.56", 12345600}, Caso{"$ 0.00005", 1}, Caso{"", 0}, Caso{"-3.5", -35000},
                          Caso{"99999999999999.9999", 999999999999999999}, Caso{"100000000000000", std::nullopt},
                          Caso{"12a", std::nullopt}, Caso{".", std::nullopt}}) {
        const std::optional<Moneda> m = ImporteActivo(QString::fromUtf8(k.texto));
        ASSERT_EQ(m.has_value(), k.diezmilesimos.has_value()) << k.texto;
        if (m) {
            EXPECT_EQ(m->Diezmilesimos(), *k.diezmilesimos) << k.texto;
        }
    }
    // Shown grouped with at least two decimals, and read back the same.
    for (const char* t : {"1,234,567.125", "0.00", "-5.50", "99,999,999,999,999.9999"})
        EXPECT_EQ(TextoImporteActivo(*ImporteActivo(QString::fromLatin1(t))), QString::fromLatin1(t));
}

// A save that comes while the amount box still holds an amount too large for its column (its
// check runs when the box is left; a button's access key saves without leaving it) is refused
// with the amount's message and writes nothing, never the asset with 0.00.
TEST_P(RegistroEnPantalla, ImporteQueNoCabeNoSeGuarda)
{
    const auto leido = [&] {
        auto rs = con->Ejecuta(QStringLiteral("SELECT ACT_Importe, VersionFila, (SELECT COUNT(*) FROM INV_Activo) "
                                              "FROM INV_Activo WHERE ACT_Clave = 1"));
        return rs && !rs->EOF_() ? QStringLiteral("%1|%2|%3")
                                       .arg(QuitaComasMoneda(rs->Campo(0)).Texto())
                                       .arg(NuloALargo(rs->Campo(1)))
                                       .arg(NuloALargo(rs->Campo(2)))
                                 : QString();
    };
    // Both saves otherwise complete, so only the amount can stop them.
    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_Fecha = '2026-03-02 00:00:00' WHERE ACT_Clave = 1"));
    const QString antes = leido();
    ASSERT_TRUE(antes.startsWith(QStringLiteral("1234.5600|"))) << antes.toStdString();
    const QStringList aviso{"El importe no es válido o excede el máximo permitido (99,999,999,999,999.9999)."};
    frmActivo f;
    ASSERT_TRUE(f.Abre());
    f.show();
    struct Caso {
        const char* nombre;
        QPushButton* boton;
    };
    for (const Caso& k : {Caso{"modificar", f.btnModificar}, Caso{"grabar nuevo", f.btnGrabar}}) {
        SCOPED_TRACE(k.nombre);
        if (k.boton == f.btnModificar) {
            f.txtClave->setFocus();
            f.txtClave->selectAll();
            QTest::keyClicks(f.txtClave, QStringLiteral("1"));
            QTest::keyClick(f.txtClave, Qt::Key_Return);
            ASSERT_EQ(f.txtDesc->text(), QStringLiteral("SILLA EJECUTIVA"));
        } else {
            f.btnNuevo->click();
            f.txtDesc->setText(QStringLiteral("LAMPARA"));
            f.txtFecha->setText(QStringLiteral("05/03/2026"));
            f.txtGpo->setText(QStringLiteral("1"));
            f.txtSGpo->setText(QStringLiteral("1"));
        }
        ASSERT_TRUE(k.boton->isEnabled());
        f.txtImporte->setFocus();
        f.txtImporte->setText(QStringLiteral("100000000000000"));
        dialogos.Limpia();
        k.boton->click();
        EXPECT_EQ(dialogos.Textos(), aviso);
        EXPECT_EQ(leido(), antes);
    }
}

// The window with an asset, its picture and its responsibles, on a 1366x768 screen.
TEST_P(RegistroEnPantalla, VentanaEn1366x768)
{
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    QTemporaryDir carpeta;
    qputenv("PROVEXA_DIR", carpeta.path().toUtf8());
    QImage imagen(240, 160, QImage::Format_RGB32);
    imagen.fill(QColor(40, 110, 170));
    const QString archivo = carpeta.filePath(QStringLiteral("silla.png"));
    ASSERT_TRUE(imagen.save(archivo));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(GuardaImagen(*con, 1, archivo));
    ASSERT_TRUE(con->CommitTrans());

    // The look-ups the main window registers, so the labels show names.
    datos::sAdo& ado = datos::AdoPrincipal();
    ado.LimpiaCatalogos();
    ado.EstableceConexion(con);
    for (const char* d : {"GEN_Grupo|LIN_Clave,4|LIN_Descripcion,50", "GEN_SubGrupo|SLI_Clave,4|SLI_Descripcion,50",
                          "INV_Clasificacion|CLS_Clave,4|CLS_Descripcion,50", "GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80"})
        ASSERT_TRUE(ado.AgregaCatalogo(QString::fromLatin1(d))) << d;
    Ejecuta(QStringLiteral("UPDATE INV_Activo SET ACT_Fecha = '2026-03-02 00:00:00', ACT_Tipo = 'SILLA GIRATORIA', "
                           "ACT_Color = 'NEGRO', ACT_Observacion = 'RESPALDO ALTO CON CODERAS' WHERE ACT_Clave = 1"));

    QMainWindow ventana;
    auto* f = new frmActivo;
    ASSERT_TRUE(f->Abre());
    QMdiSubWindow* sub = MuestraActivosEn1366x768(ventana, f);
    EXPECT_TRUE(f->lblNuevo->isVisible());
    EXPECT_TRUE(f->btnGrabar->isEnabled());
    EXPECT_FALSE(f->btnModificar->isEnabled());
    f->txtClave->setText(QStringLiteral("1"));
    f->Control().CambiaClave(1);
    f->Muestra();
    QApplication::processEvents();
    EXPECT_FALSE(f->lblNuevo->isVisible());
    EXPECT_FALSE(f->btnGrabar->isEnabled());
    EXPECT_TRUE(f->btnModificar->isEnabled());
    EXPECT_EQ(f->txtDesc->text(), QStringLiteral("SILLA EJECUTIVA"));
    EXPECT_EQ(f->txtResg->text(), QStringLiteral("5"));
    EXPECT_EQ(f->FGResponsables->model()->rowCount(), 2);
    EXPECT_FALSE(f->fraImagen->Archivo().isEmpty());
    EXPECT_TRUE(sub->mdiArea()->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    for (auto* t : f->findChildren<controles::sText*>())
        if (t->isVisible()) {
            EXPECT_GE(t->width(), 40) << t->objectName().toStdString();
        }
    GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmActivo"));
    // The picture tab.
    f->TabStrip1->setTabActual(2);
    emit f->TabStrip1->Click();
    QApplication::processEvents();
    EXPECT_TRUE(f->fraImagen->isVisible());
    GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmActivo_Imagen"));
    EXPECT_EQ(ImporteActivo(f->txtImporte->text()), ImporteActivo(QStringLiteral("1234.56")));
    EXPECT_EQ(f->txtGpo->Label()->text(), QStringLiteral("MOBILIARIO"));
    delete sub;
    ado.LimpiaCatalogos();
    ado.EstableceConexion(nullptr);
    qunsetenv("PROVEXA_DIR");
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(RegistroEnPantalla);
