// The three windows of the printed catalogues, headless: what they show for the levels in use,
// the nested boxes, the fields that check what is typed, the searches, the lists rebuilt as they
// are typed, and a print from the filled fields with the lists written back.
//
// With PROVEXA_CAPTURAS naming a folder, each window is also saved there as a picture with its
// filters filled.

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <memory>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "catalogs/forms/cat_proveedor.h"
#include "catalogs/forms/frm_cat_linea.h"
#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_cat_producto.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "impresion_base.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;
using controles::sText;

namespace {

// Types into a field and accepts it as leaving the field would.
void Teclea(sText* campo, const QString& texto)
{
    campo->setFocus();
    // Selecting first makes the typed text replace the old content instead of being added to it.
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    campo->AceptaCambio();
}

void Captura(QWidget* forma, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    // An unset or empty variable ends the call here, so ordinary test runs write no pictures.
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    // The result of save() is not checked; a picture that cannot be written does not fail the
    // test.
    forma->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

// Answers the next search dialog with a key, after noting what it was asked for.
struct RespuestaBusqueda {
    // The key handed back as if the user had picked it in the dialog.
    QString clave;
    QString filtro{};
    QVariantList valores{};
    QString encabezado{};
    // Stays false when no search dialog came up. Tests check it before the noted filter and
    // heading, which would otherwise just be empty.
    bool vista = false;
    // Call this before the action that opens the dialog, since that action does not return until
    // the dialog closes. The timer holds a pointer to this object, so the object must live until
    // the timer has fired.
    void Programa()
    {
        // A zero timer waits for the next event loop. Here that is the one the modal dialog runs,
        // so the code below executes while the dialog is open.
        QTimer::singleShot(0, [this] {
            auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
            if (!d) return;
            vista = true;
            filtro = d->FldFiltro;
            valores = d->FldFiltroValores;
            encabezado = d->FldEnca;
            // The key must be in place before accept(), because the caller reads it as soon as the
            // dialog ends.
            d->CodigoSalida = clave;
            d->accept();
        });
    }
};

}  // namespace

// Adds to the shared fixture what live windows need: no leftovers from earlier tests in the event
// queue, and a default answer for message boxes.
class FormasImpresionCatalogos : public PruebaImpresionCatalogos {
protected:
    void SetUp() override
    {
        // Windows that earlier tests closed wait to be freed by an event loop; the search
        // dialogs here run one, and those windows must not wake up on their old databases.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaImpresionCatalogos::SetUp();
        // The base SetUp returns here normally even after it has failed or skipped, so both states
        // are checked again.
        if (IsSkipped() || HasFatalFailure()) return;
        dialogos.Limpia();
        // No test below scripts an answer for a message box; they let it be accepted and read its
        // text afterwards.
        dialogos.porOmision = Respuesta::Aceptar;
    }
};

TEST_P(FormasImpresionCatalogos, ArbolNivelesEnUsoCasillasEImpresion)
{
    // Must precede the construction of the window, which is checked for hidden level-4 controls
    // straight after it is created.
    Parametros().EMP_SSSlinea = false;
    auto f = std::make_unique<FrmCatLinea>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Catálogo de LINEAS"));
    EXPECT_EQ(f->lblSLI->Caption(), QStringLiteral("PARTIDA:"));
    EXPECT_FALSE(f->RtxtSLI->isEnabled());
    // isHidden() rather than isVisible(): the window has not been shown yet, so isVisible() would
    // be false for every control in it, hidden on purpose or not.
    EXPECT_FALSE(f->RtxtSSL->isHidden());
    EXPECT_TRUE(f->RtxtSSS->isHidden());
    EXPECT_TRUE(f->chkSSS->isHidden());
    EXPECT_FALSE(f->lblCasilla->isHidden());
    EXPECT_TRUE(f->Option1_1->isChecked());

    // Nested boxes: level 3 brings level 2; clearing level 2 clears level 3.
    f->chkSSL->setChecked(true);
    EXPECT_TRUE(f->chkSLI->isChecked());
    EXPECT_TRUE(f->RtxtSLI->isEnabled());
    EXPECT_TRUE(f->RtxtSSL->isEnabled());
    f->chkSLI->setChecked(false);
    EXPECT_FALSE(f->chkSSL->isChecked());
    EXPECT_FALSE(f->RtxtSLI->isEnabled());
    EXPECT_FALSE(f->RtxtSSL->isEnabled());

    // Shown before the simulated typing and clicks, which need a visible widget to receive them.
    f->show();
    Teclea(f->RtxtLIN, QStringLiteral("1,5-3"));
    f->chkSLI->setChecked(true);
    f->Option1_2->setChecked(true);
    Captura(f.get(), QStringLiteral("frmCatLinea"));
    QTest::mouseClick(f->Imprimir, Qt::LeftButton);
    // Printing writes the normalised list back into the field: the reversed range 5-3 becomes 3-5,
    // and the single 1 keeps its place in front.
    EXPECT_EQ(f->RtxtLIN->TextoSinFormato(), QStringLiteral("1,3-5"));
    const QStringList l = LineasPdf();
    ASSERT_GE(l.size(), 6);
    EXPECT_EQ(l[2], QStringLiteral("CATALOGO DE CAPITULO y PARTIDA al ") + FechaDiaMesAnio(QDate::currentDate()));
    EXPECT_EQ(l[5], QStringLiteral("3 ALIMENTOS SI"));
    // Joining the texts makes a failure show which messages appeared; an empty string means there
    // were none.
    EXPECT_EQ(dialogos.Textos().join(QLatin1Char('\n')).toStdString(), std::string());

    // Nothing matches: the notice, and no document.
    Teclea(f->RtxtLIN, QStringLiteral("9"));
    QTest::mouseClick(f->Imprimir, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Aviso: No se encontraron registros por mostrar")});
    // Meaningful because LineasPdf deleted the first printout; a file here could only come from
    // the second attempt.
    EXPECT_FALSE(HayDocumento());
    // The path without rows must also leave no wait cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f->close();
}

TEST_P(FormasImpresionCatalogos, ArbolSoloLineasSinSubnivelesEnUso)
{
    // Just level 2 is switched off, while the flags of levels 3 and 4 stay on. Their controls must
    // disappear all the same, since a level cannot be used without the one above it.
    Parametros().EMP_Slinea = false;
    auto f = std::make_unique<FrmCatLinea>();
    // The element type is spelled out because the controls belong to different classes and would
    // not deduce to a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{f->RtxtSLI, f->RtxtSSL, f->RtxtSSS, f->chkSLI, f->chkSSL, f->chkSSS,
                                                      f->lblSLI, f->lblSSL, f->LblSSS, f->lblCasilla})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(f->RtxtLIN->isHidden());
}

TEST_P(FormasImpresionCatalogos, ProveedoresCamposRevisadosBusquedaEImpresion)
{
    // The suppliers refer to state 9, but the shared fixture loads no states. Without this row the
    // field could not accept 9 or show its name.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Estado VALUES (9, 'CIUDAD DE MEXICO')"));
    auto f = std::make_unique<CatProveedor>();
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Catálogo de Proveedores"));
    EXPECT_EQ(f->NewSkin1->Caption(), QStringLiteral("Catálgo de Proveedores"));

    // What is typed, what must remain in the field, and the name its label must show. A refused
    // entry leaves both field and label empty.
    struct Caso {
        sText* campo;
        const char* tecleado;
        const char* queda;
        controles::sLabel* etiqueta;
        const char* nombre;
    } const casos[] = {
        {f->stTipoPersona, "5-12", "", f->lblTipoPersona, ""},  // one value only
        {f->stTipoPersona, "2", "2", f->lblTipoPersona, "EMPRESA"},
        {f->stTipoPersona, "3", "", f->lblTipoPersona, ""},
        {f->stGrupo, "5-12", "", f->lblGrupo, ""},
        {f->stGrupo, "2", "2", f->lblGrupo, "Prov. de SERVICIOS"},
        {f->stEntidad, "5-12", "", f->lblEntidad, ""},
        {f->stEntidad, "9", "9", f->lblEntidad, "CIUDAD DE MEXICO"},
    };
    // The cases run in order on the same fields. For the person type, "2" is accepted and shows
    // EMPRESA, then "3" is refused and must also wipe that earlier name. "5-12" is refused
    // everywhere because these fields take a single key, not a range.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Teclea(c.campo, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(c.campo->TextoSinFormato(), QString::fromLatin1(c.queda));
        EXPECT_EQ(c.etiqueta->Caption(), QString::fromUtf8(c.nombre));
    }

    // F3 in the state field searches the states; the key chosen shows its name.
    Teclea(f->stEntidad, QString());
    RespuestaBusqueda r{QStringLiteral("9")};
    // Scheduled before F3 is pressed: the key click below returns after the dialog has closed.
    r.Programa();
    f->stEntidad->setFocus();
    QTest::keyClick(f->stEntidad, Qt::Key_F3);
    EXPECT_TRUE(r.vista);
    EXPECT_EQ(r.encabezado, QStringLiteral("ENTIDAD FEDERATIVA"));
    EXPECT_EQ(f->stEntidad->TextoSinFormato(), QStringLiteral("9"));
    EXPECT_EQ(f->lblEntidad->Caption(), QStringLiteral("CIUDAD DE MEXICO"));

    // The filters leave suppliers 1 and 4, the ones in group 1 with keys from 1 to 5. The
    // lowercase "a" must still find their uppercase names.
    Teclea(f->stClave, QStringLiteral("5-1"));
    Teclea(f->stNombre, QStringLiteral("a"));
    // The person type has to be empty for this print: supplier 1 has 2 and supplier 4 has 0, so
    // any value would lose one of them.
    Teclea(f->stTipoPersona, QString());
    Teclea(f->stGrupo, QStringLiteral("1"));
    f->chkLocal->setChecked(true);
    f->optClaveNombre->setChecked(true);
    f->optAlfabetico->setChecked(true);
    Captura(f.get(), QStringLiteral("CatProveedor"));
    QTest::mouseClick(f->Imprimir, Qt::LeftButton);
    EXPECT_EQ(f->stClave->TextoSinFormato(), QStringLiteral("1-5"));
    // Both buttons must be usable again once the print has ended.
    EXPECT_TRUE(f->Imprimir->isEnabled());
    EXPECT_TRUE(f->Salir->isEnabled());
    const QStringList l = LineasPdf();
    ASSERT_GE(l.size(), 7);
    // The heading takes four lines here. Supplier 4 precedes supplier 1 because the order is by
    // name, and its line ends at the city because it has no telephone.
    EXPECT_EQ(l.mid(4), (QStringList{
                            QStringLiteral("4 DISTRIBUIDORA SUR AV. JUAREZ 104 CENTRO CIUDAD DE MEXICO"),
                            QStringLiteral("1 PAPELERIA DEL NORTE AV. JUAREZ 101 CENTRO CIUDAD DE MEXICO 55 1234 5678"),
                            QStringLiteral("Total Registros : 2"),
                        }));
    EXPECT_EQ(dialogos.Textos().join(QLatin1Char('\n')).toStdString(), std::string());
    f->close();
}

TEST_P(FormasImpresionCatalogos, ProductosListasNivelesBusquedasEImpresion)
{
    Parametros().EMP_SSSlinea = false;
    auto f = std::make_unique<FrmCatProducto>();
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Imprimir Catalogo Productos"));
    EXPECT_EQ(f->lbl[kCritNivel2]->Caption(), QStringLiteral("PARTIDA:"));
    // The grouping options have an extra entry at index 0, the one checked at the start, so the
    // option of criterion i sits at 1 + i.
    EXPECT_EQ(f->opcAgrupar[1 + kCritNivel1]->text(), QStringLiteral("CAPITULO"));
    EXPECT_TRUE(f->txt[kCritNivel4]->isHidden());
    EXPECT_TRUE(f->opcAgrupar[1 + kCritNivel4]->isHidden());
    EXPECT_FALSE(f->txt[kCritNivel3]->isHidden());
    for (int i = 0; i < kCriterios; ++i) EXPECT_FALSE(f->txt[size_t(i)]->isEnabled());
    EXPECT_TRUE(f->opcAgrupar[0]->isChecked());

    // The product list is rebuilt on "," "-" and Enter; letters are dropped.
    f->sTxtCLI->setFocus();
    // A separator completes the code before it: "1 1," becomes "001 001,", the x is dropped, and
    // "2 5-" becomes "002 005-". The last code, "3 1", has no separator after it and stays as
    // typed until Enter turns it into "003 001".
    QTest::keyClicks(f->sTxtCLI, QStringLiteral("1 1,x2 5-3 1"));
    EXPECT_EQ(f->sTxtCLI->TextoSinFormato(), QStringLiteral("001 001,002 005-3 1"));
    QTest::keyClick(f->sTxtCLI, Qt::Key_Return);
    EXPECT_EQ(f->sTxtCLI->TextoSinFormato(), QStringLiteral("001 001,002 005-003 001"));

    // A lower level before the levels above it: the message, and the criterion goes off.
    f->chk[kCritNivel2]->setChecked(true);
    EXPECT_TRUE(f->txt[kCritNivel2]->isEnabled());
    f->txt[kCritNivel2]->setFocus();
    QTest::keyClick(f->txt[kCritNivel2], Qt::Key_5);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("! HAY QUE CAPTURAR EL NIVEL SUPERIOR PRIMERO ! ")});
    EXPECT_FALSE(f->chk[kCritNivel2]->isChecked());
    EXPECT_FALSE(f->txt[kCritNivel2]->isEnabled());
    EXPECT_FALSE(f->btnBusca[kCritNivel2]->isEnabled());
    EXPECT_TRUE(f->txt[kCritNivel2]->TextoSinFormato().isEmpty());
    // Forgets the expected message, so that the later check for no messages sees just those from
    // the print.
    dialogos.Limpia();

    // The level-2 search is limited to the lines of the level-1 list, written back normalised.
    f->chk[kCritNivel1]->setChecked(true);
    f->chk[kCritNivel2]->setChecked(true);
    // The reversed range is deliberate: the search must put it in order before using it as a
    // filter.
    Teclea(f->txt[kCritNivel1], QStringLiteral("2-1"));
    RespuestaBusqueda r{QStringLiteral("2110")};
    r.Programa();
    QTest::mouseClick(f->btnBusca[kCritNivel2], Qt::LeftButton);
    EXPECT_TRUE(r.vista);
    EXPECT_EQ(r.encabezado, QStringLiteral("Catálogo de Sublineas"));
    EXPECT_EQ(r.filtro, QStringLiteral("(LIN_Clave BETWEEN ? AND ?)"));
    // The bounds travel as numbers beside a filter that has placeholders, 1 and 2 after
    // reordering, so the typed text is not part of the condition.
    EXPECT_EQ(r.valores, (QVariantList{qint64(1), qint64(2)}));
    EXPECT_EQ(f->txt[kCritNivel1]->TextoSinFormato(), QStringLiteral("1-2"));
    EXPECT_EQ(f->txt[kCritNivel2]->TextoSinFormato(), QStringLiteral("2110"));

    // Print from the fields: grouped by supplier, the criteria written back.
    f->chk[kCritTipo]->setChecked(true);
    f->txt[kCritTipo]->setFocus();
    QTest::keyClicks(f->txt[kCritTipo], QStringLiteral("10,2"));
    QTest::keyClick(f->txt[kCritTipo], Qt::Key_Return);
    // Single values keep the order in which they were typed; 10 stays ahead of 2.
    EXPECT_EQ(f->txt[kCritTipo]->TextoSinFormato(), QStringLiteral("10,2"));
    f->opcAgrupar[1 + kCritProveedor]->setChecked(true);
    Captura(f.get(), QStringLiteral("frmcatproducto"));
    QTest::mouseClick(f->Imprimir, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos().join(QLatin1Char('\n')).toStdString(), std::string());
    EXPECT_EQ(f->txt[kCritTipo]->TextoSinFormato(), QStringLiteral("10,2"));
    const QStringList l = LineasPdf();
    ASSERT_GE(l.size(), 9);
    // The product list typed at the start still applies: 001 001, or 002 005 to 003 001. It shuts
    // out 001 002 and 002 001, and 003 001 falls out because its subline is 2120, not 2110. That
    // leaves 001 001, printed under each of its two suppliers but counted once in the final total.
    EXPECT_EQ(l.mid(8), (QStringList{
                            QStringLiteral("Proveedor: OFFICE 100% MAYOREO"),
                            QStringLiteral("001 001 BOND CARTA PIEZA 01/Feb/2023 PROV-001 OFFICE 100% MAYOREO"),
                            QStringLiteral("TOTAL POR OFFICE 100% MAYOREO: 1"),
                            QStringLiteral("Proveedor: PAPELERIA DEL NORTE"),
                            QStringLiteral("001 001 BOND CARTA PIEZA 01/Feb/2023 PROV-001 PAPELERIA DEL NORTE"),
                            QStringLiteral("TOTAL POR PAPELERIA DEL NORTE: 1"),
                            QStringLiteral("TOTAL DE PRODUCTOS: 1"),
                        }));
    // Switching a criterion off empties it.
    f->chk[kCritTipo]->setChecked(false);
    EXPECT_TRUE(f->txt[kCritTipo]->TextoSinFormato().isEmpty());
    f->close();
}

TEST_P(FormasImpresionCatalogos, SeAbrenPorSuNombre)
{
    // The names must be registered before AbreForma can find a window by them.
    RegistraFormasCatalogos();
    const std::pair<const char*, const char*> formas[] = {{"frmCatLinea", "provexa::catalogos::FrmCatLinea"},
                                                          {"CatProveedor", "provexa::catalogos::CatProveedor"},
                                                          {"frmcatproducto", "provexa::catalogos::FrmCatProducto"}};
    for (const auto& [nombre, clase] : formas) {
        SCOPED_TRACE(nombre);
        // A QPointer turns null when its widget is destroyed, which the last check of the loop
        // relies on.
        QPointer<QWidget> f = AbreForma(QString::fromLatin1(nombre));
        ASSERT_TRUE(f);
        EXPECT_STREQ(f->metaObject()->className(), clase);
        EXPECT_TRUE(FormaCargada(QString::fromLatin1(nombre)));
        f->close();
        // Closing leaves the deletion waiting in the event queue. No event loop runs here, so it
        // is carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Null now, which proves that the closed window was really freed and not just hidden.
        EXPECT_FALSE(f);
    }
}

// TEST_P only defines the tests; they run for the parameters this line supplies.
PROVEXA_INSTANCIA_MOTORES(FormasImpresionCatalogos);
