// The request header's catalogue searches on screen: F2 and F3 on each kind of key field list
// its catalogue (sub-directions and departments those of the direction typed), and the key
// chosen is written into the field and runs the field's own rules once, as a typed key would.

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "requests/base_solicitudes.h"
#include "requests/codigos_solicitud.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;
using provexa::controles::sText;

namespace {

// Directions 3 (sub-direction 2, department 1) and 5 (sub-direction 9, department 7),
// warehouse 2, destination 6 and grouper 4 beside the purchasing fixture's suppliers 1 and 2,
// with the catalogues the main window registers for them.
class BusquedasEncabezado : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Starts from default settings, so that values left by an earlier test do not reach the
        // form; the grouper setting is then on before the form is built.
        Parametros() = CParametros{};
        Parametros().PAR_AgrupadorEnSMS = true;
        for (const auto& [dire, depa, nombre] : {std::tuple{5, 0, "Servicios"}, std::tuple{5, 7, "Limpia"}})
            Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), dire},
                                                      {QStringLiteral("DYD_ClaveDepa"), depa},
                                                      {QStringLiteral("DYD_NombreDD"), QString::fromUtf8(nombre)}});
        // Each direction gets a sub-direction key of its own, 2 for direction 3 and 9 for
        // direction 5, so a list not limited to the direction typed would show 9 as well.
        for (const auto& [dire, sub, nombre] : {std::tuple{3, 2, "Bacheo Norte"}, std::tuple{5, 9, "Barrido"}})
            Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), dire},
                                                         {QStringLiteral("SDD_ClaveSubDire"), sub},
                                                         {QStringLiteral("SDD_NombreSD"), QString::fromUtf8(nombre)},
                                                         {QStringLiteral("SDD_TitularSD"), QStringLiteral("C. Luna")}});
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 2}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén General")}});
        Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 6},
                                                          {QStringLiteral("TOD_Descripcion"), QStringLiteral("Oficinas")},
                                                          {QStringLiteral("TOD_Direccion"), 0}});
        Inserta(QStringLiteral("GEN_AgrupadorProducto"),
                {{QStringLiteral("AGP_Clave"), 4}, {QStringLiteral("AGP_Descripcion"), QStringLiteral("Papelería")}});
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        // As the main window registers them: each with what the user calls it.
        const std::pair<const char*, const char*> catalogos[] = {
            {"GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80", "PROVEEDORES"},
            {"GEN_AgrupadorProducto|AGP_Clave,2|AGP_Descripcion,50", "Agrupadores de Productos"},
            {"GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4", "SubDirecciones"},
            {"GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60", "Direcciones"},
            {"DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60", "Departamentos"},
            {"INV_Almacen|ALM_CLAVE,4|ALM_NOMBRE,50", "Almacenes"},
            {"INV_TipoOrigenDestino,INV_TipoOrigenDestino|TOD_CLave,4|TOD_Descripcion,50", "Orígenes y Destinos"}};
        // The title comes back in the search's heading: "Almacenes" is expected as "Catálogo de
        // Almacenes". A definition that is refused ends the setup and is named in the failure.
        for (const auto& [d, titulo] : catalogos)
            ASSERT_TRUE(ado.AgregaCatalogo(QString::fromLatin1(d), QString::fromUtf8(titulo))) << d;
    }
    void TearDown() override
    {
        datos::AdoPrincipal().LimpiaCatalogos();
        PruebaSolicitudes::TearDown();
    }
};

}  // namespace

// Walks one open form through the key fields in turn. For each it leaves the previous field, opens
// the search with a key, lets a timer read and answer the modal window, and then compares the
// heading, the keys listed, the text written and the number of signals. The fields share one
// request, so what an earlier field wrote is still there for the later ones.
TEST_P(BusquedasEncabezado, LaClaveElegidaSeEscribeYCorreLaReglaDelCampoUnaVez)
{
    // QPointer turns null when the form is destroyed, which is what the last check relies on.
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->resize(1100, 760);
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    // Focus and key handling need an active window, and activation comes through events, so the
    // test waits for it instead of going on at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    emit f->BtnBarra1->btnALTAClick();
    dialogos.mostrados.clear();
    const ControladorSolicitud& c = f->Controlador();
    const EncabezadoSolicitud& e = c.encabezado;

    struct Caso {
        sText* campo;
        Qt::Key tecla;
        QString encabezado;   // the search's heading
        QStringList listadas; // the keys it lists
        QString elegida;
        std::function<void()> revisa;  // what the field's rules did with it
    };
    // The order matters: direction 3 has to be chosen before sub-directions and departments are
    // searched, which then list 2 without 9 and 1 without 7. The keys F3 and F2 alternate, so each
    // field is tried with one of them.
    const Caso casos[] = {
        {f->txtClaveDire, Qt::Key_F3, QStringLiteral("Catálogo de Direcciones"), {QStringLiteral("3"), QStringLiteral("5")},
         QStringLiteral("3"), [&] { EXPECT_EQ(e.direccion, 3); }},
        {f->txtClaveSubDire, Qt::Key_F2, QStringLiteral("Catálogo de SubDirecciones"), {QStringLiteral("2")},
         QStringLiteral("2"), [&] { EXPECT_EQ(e.subdireccion, 2); }},
        {f->txtClaveDepa, Qt::Key_F3, QStringLiteral("Catálogo de Departamentos"), {QStringLiteral("1")}, QStringLiteral("1"),
         [&] { EXPECT_EQ(e.departamento, 1); }},
        {f->TxtSolicitud[1], Qt::Key_F2, QStringLiteral("Catálogo de Almacenes"), {QStringLiteral("2")},
         QStringLiteral("2"),
         [&] {
             EXPECT_EQ(e.entregarEn, 2);
             EXPECT_EQ(f->lblUsoEn->text(), QStringLiteral("Almacén General"));
         }},
        {f->stxtCES, Qt::Key_F3, QStringLiteral("Catálogo de Orígenes y Destinos"), {QStringLiteral("6")},
         QStringLiteral("6"),
         [&] {
             EXPECT_EQ(e.destino, 6);
             EXPECT_EQ(f->slblCES->text(), QStringLiteral("Oficinas"));
         }},
        {f->txtClavePROVEEDOR, Qt::Key_F2, QStringLiteral("Catálogo de PROVEEDORES"),
         {QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("1"),
         [&] {
             EXPECT_EQ(e.proveedor, 1);
             EXPECT_EQ(f->lblNombrePROVEEDOR->text(), QStringLiteral("Papelera del Norte"));
         }},
        {f->txtAgrupador, Qt::Key_F3, QStringLiteral("Catálogo de Agrupadores de Productos"), {QStringLiteral("4")},
         QStringLiteral("4"),
         [&] {
             EXPECT_EQ(e.agrupador, 4);
             EXPECT_EQ(f->lblNomAgrupador->text(), QStringLiteral("Papelería"));
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo->objectName().toStdString());
        // The field before is left as the user leaves it, with its own rules.
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // The supplier is taken for contract requests.
        if (caso.campo == f->txtClavePROVEEDOR) f->Option1[tipo::kContrato]->click();
        // A disabled field would take neither focus nor key, and the search would not open, so the
        // test stops here.
        ASSERT_TRUE(caso.campo->isEnabled());
        caso.campo->setFocus();
        QCoreApplication::processEvents();
        // Connected once the field has the focus, so that only the signals of the search are
        // counted.
        int validados = 0, modificados = 0;
        const auto v = QObject::connect(caso.campo, &sText::Validar, [&](const QVariant&, bool*) { ++validados; });
        const auto m = QObject::connect(caso.campo, &sText::Modificado, [&] { ++modificados; });
        QString encabezado;
        QStringList listadas;
        // The timer is set before the key is sent, because keyClick returns only after the modal
        // search has closed; the timer fires inside that window's own event loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            encabezado = d->FldEnca;
            for (int fila = 0; fila < d->Fg->model()->rowCount(); ++fila) {
                const QString clave = d->TextoCelda(fila, 0).trimmed();
                if (clave.isEmpty()) continue;
                listadas << clave;
                // Selects the row but goes on, since the whole list has to be gathered for the
                // comparison. For the direction the loop collects 3 and 5 and leaves 3 as the
                // current row.
                if (clave == caso.elegida) d->Fg->setCurrentIndex(d->Fg->model()->index(fila, 0));
            }
            QTest::keyClick(d->Fg, Qt::Key_Return);
        });
        QTest::keyClick(caso.campo, caso.tecla);
        // The slots hold references to this round's counters. Left connected, they would write to
        // dead variables when Tab leaves the field in the next round.
        QObject::disconnect(v);
        QObject::disconnect(m);
        EXPECT_EQ(encabezado, caso.encabezado);
        EXPECT_EQ(listadas, caso.listadas);
        EXPECT_EQ(caso.campo->text(), caso.elegida);
        // Exactly one: 0 would mean the key was written without running the field's rules, 2 that
        // they ran twice.
        EXPECT_EQ(validados, 1);
        EXPECT_EQ(modificados, 1);
        caso.revisa();
        EXPECT_TRUE(c.HayCambiosSMS);
        // The dialog took the activation with it.
        f->activateWindow();
        QApplication::setActiveWindow(f);
        // The next round takes its starting field from focusWidget, which is null while no window
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // Leaving the direction ran its own rule as after typing: its name and sub-directions.
    EXPECT_EQ(f->lblNomTitDire->text(), QStringLiteral("Obras Públicas - Ing. Ruiz"));
    EXPECT_EQ(f->lblNomTitSubDire->text(), QStringLiteral("Bacheo Norte - C. Luna"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();

    // Set only now, after the check that no message was shown, because closing with changes
    // pending asks a question.
    dialogos.porOmision = Respuesta::Si;  // leave without saving
    f->close();
    // An object marked with deleteLater goes only when its DeferredDelete event is handled;
    // sending it here destroys the form before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

// TEST_P only defines the test; it runs for the parameters this instantiation supplies.
PROVEXA_INSTANCIA_MOTORES(BusquedasEncabezado);
