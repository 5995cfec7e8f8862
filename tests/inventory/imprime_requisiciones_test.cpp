// The requisition listing's filter window: its defaults with and without a warehouse of the
// user, the detail box and the "Producto" options, F3 and the catalogue labels, the product list
// laid out as it is typed (the key filter the three listing windows share), and the filter it
// hands the listing with the lists written back as applied.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/imprime_requisiciones.h"
#include "inventory/listings/lista_codigos.h"
#include "inventory/texto_pdf.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/printing/sesion_impresion.h"
#include "ui/forms/localizar.h"

namespace provexa::pruebas {
namespace {

using listados::FrmImprimeRequisiciones;

// Drives the listing's filter window through its controls and checks what they turn into. Some
// tests open it by name from the form registry, others construct it directly; either way the
// fields are reached by their index in sText1 and the options by their index in OpcAgrupador,
// OpcOrden and optEstatus. Filtro gathers the controls into a FiltroListado, and the IMPRIMIR
// button runs the listing into a temporary PDF and may rewrite the fields. The product field also
// depends on global segments and company parameters, which SetUp prepares before any window
// exists.
class FiltroListadoRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("relacion.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        // The mask is divided into the global segments that the product key filter uses to lay out
        // codes; the expected "A 12" relies on it.
        Parametros().EMP_SegmentoProducto = QStringLiteral("X XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba')"));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaRequisiciones::TearDown();
    }
    // Returns the whole style sheet, so the colour checks are exact: one more rule in a widget's
    // sheet would break them.
    static QString Fondo(const QWidget* w) { return w->styleSheet(); }

    DialogosGuionados dialogos_;
    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(FiltroListadoRq, ValoresInicialesPorAlmacenDelUsuario)
{
    RegistraFormasInventario();
    struct Caso {
        int almacen;
        const char* campo;
        int agrupa;
    };
    // With no warehouse, field 3 stays empty and grouping 0 is chosen; with warehouse 2 the field
    // holds "2" and grouping 1 is chosen.
    for (const Caso& c : {Caso{0, "", 0}, Caso{2, "2", 1}}) {
        // Must be set before the window opens, because the defaults checked below depend on it.
        gAlmacenUsuario = c.almacen;
        // The pointer owns the window and destroys it at the end of each pass, before the next one
        // is opened for another warehouse.
        std::unique_ptr<QWidget> w(AbreForma(QStringLiteral("frmImprimeREQUISICIONES"), QStringLiteral("RepInvfisico4"),
                                             {}, Presentacion::Propia));
        auto* f = qobject_cast<FrmImprimeRequisiciones*>(w.get());
        ASSERT_TRUE(f) << c.almacen;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Relación de REQUISICIONES AL ALMACEN"));
        EXPECT_EQ(f->sText1[3]->TextoSinFormato(), QString::fromLatin1(c.campo));
        EXPECT_TRUE(f->OpcAgrupador[size_t(c.agrupa)]->isChecked()) << c.almacen;
        EXPECT_TRUE(f->OpcOrden[1]->isChecked());
        EXPECT_TRUE(f->optEstatus[0]->isChecked());
        EXPECT_TRUE(f->Check2->isChecked());
        EXPECT_EQ(f->sText1[5]->Text().toDate(), QDate::currentDate());
        EXPECT_EQ(f->sText1[6]->Text().toDate(), QDate::currentDate());
        // Selected or ticked yellow, the rest light grey.
        EXPECT_EQ(Fondo(f->Check2), QStringLiteral("background-color: #ffff00"));
        EXPECT_EQ(Fondo(f->OpcOrden[1]), QStringLiteral("background-color: #ffff00"));
        EXPECT_EQ(Fondo(f->OpcOrden[0]), QStringLiteral("background-color: #f5f5f5"));
    }
}

TEST_P(FiltroListadoRq, DetalleYOpcionesProducto)
{
    FrmImprimeRequisiciones f;
    // Option 5 of both groups depends on the detail box, which starts ticked. Selecting it first
    // shows that unticking moves the selection to option 0 as well as disabling option 5.
    f.OpcAgrupador[5]->setChecked(true);
    f.OpcOrden[5]->setChecked(true);
    f.Check2->click();
    for (auto* grupo : {&f.OpcAgrupador, &f.OpcOrden}) {
        EXPECT_TRUE((*grupo)[0]->isChecked());
        EXPECT_FALSE((*grupo)[5]->isEnabled());
    }
    EXPECT_FALSE(f.Filtro().detalle);
    // Ticking the box again enables option 5 but doesn't give the selection back; option 0 stays
    // chosen.
    f.Check2->click();
    for (auto* grupo : {&f.OpcAgrupador, &f.OpcOrden}) {
        EXPECT_TRUE((*grupo)[5]->isEnabled());
        EXPECT_FALSE((*grupo)[5]->isChecked());
        EXPECT_TRUE((*grupo)[0]->isChecked());
    }
    // A status caption selects its option.
    QTest::mouseClick(f.lblModo[2], Qt::LeftButton);
    EXPECT_TRUE(f.optEstatus[2]->isChecked());
    EXPECT_EQ(f.Filtro().estatus, listados::EstatusListado::SinProcesar);
}

// A focused option or box is green; leaving its group paints the group grey with the selected
// one yellow; Enter moves on, Esc back.
TEST_P(FiltroListadoRq, ColoresYTeclasDeLasOpciones)
{
    FrmImprimeRequisiciones f;
    f.show();
    f.activateWindow();
    // Focus takes effect only in an active window, and the colours checked here follow focus.
    QApplication::setActiveWindow(&f);
    const QString verde = QStringLiteral("background-color: #00c000");
    const QString amarillo = QStringLiteral("background-color: #ffff00");
    const QString gris = QStringLiteral("background-color: #f5f5f5");
    f.OpcOrden[2]->setFocus();
    EXPECT_EQ(Fondo(f.OpcOrden[2]), verde);
    // The click moves the selection from option 1, the default, to option 2; the former choice
    // goes grey at once, while the group still has the focus.
    QTest::mouseClick(f.OpcOrden[2], Qt::LeftButton);
    EXPECT_TRUE(f.OpcOrden[2]->isChecked());
    EXPECT_EQ(Fondo(f.OpcOrden[1]), gris);
    f.Check2->setFocus();
    EXPECT_EQ(Fondo(f.Check2), verde);
    EXPECT_EQ(Fondo(f.OpcOrden[2]), amarillo);
    for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(Fondo(f.OpcOrden[size_t(i)]), gris) << i;
    // Enter moves the focus and leaves the box ticked, hence yellow and not grey.
    QTest::keyClick(f.Check2, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(f.Check2->hasFocus());
    EXPECT_EQ(Fondo(f.Check2), amarillo);
    f.Check2->setFocus();
    QTest::keyClick(f.Check2, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(f.Check2->hasFocus());
    // Esc steps back to another control; it must not close the window.
    EXPECT_TRUE(f.isVisible());
}

// F3 opens the field's catalogue and appends the key chosen; the folio, number and date fields
// have none, nor do the direction labels.
TEST_P(FiltroListadoRq, BusquedasAgreganClaves)
{
    FrmImprimeRequisiciones f;
    f.show();
    QStringList abiertas;
    // The catalogue is modal and blocks the key press in its own event loop, so the answer is
    // queued beforehand and runs inside that loop. It notes the heading and filter of the dialog,
    // then accepts it with the given key. If no dialog is open it does nothing and abiertas keeps
    // its size.
    const auto responde = [&](const char* clave) {
        QTimer::singleShot(0, [&abiertas, clave] {
            auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
            if (!d) return;
            abiertas << d->FldEnca + QLatin1Char('|') + d->FldFiltro;
            d->CodigoSalida = QString::fromLatin1(clave);
            d->accept();
        });
    };
    // An answer is queued for these fields too: a catalogue opened by mistake would be recorded
    // and closed instead of blocking the test.
    for (int campo : {4, 5, 6, 8}) {
        responde("9");
        f.sText1[size_t(campo)]->setFocus();
        QTest::keyClick(f.sText1[size_t(campo)], Qt::Key_F3);
        // Uses up the queued answer, so it can't reach a dialog of the next step.
        QApplication::processEvents();
    }
    EXPECT_TRUE(abiertas.isEmpty()) << abiertas.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(f.sText1[4]->TextoSinFormato(), QString());

    f.sText1[2]->setText(QStringLiteral("1"));
    responde("2");
    f.sText1[2]->setFocus();
    QTest::keyClick(f.sText1[2], Qt::Key_F3);
    QApplication::processEvents();
    // The key is added after a comma when the field already has one; the empty field 1 below
    // receives "12" alone.
    EXPECT_EQ(f.sText1[2]->TextoSinFormato(), QStringLiteral("1,2"));

    responde("12");
    f.sText1[1]->setFocus();
    QTest::keyClick(f.sText1[1], Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(f.sText1[1]->TextoSinFormato(), QStringLiteral("12"));

    // The warehouse label searches; nothing chosen leaves the field as it was.
    responde("0");
    QTest::mouseClick(f.Label1[3], Qt::LeftButton);
    QApplication::processEvents();
    // The dialog was accepted with the key "0", which counts as no choice and is not appended.
    EXPECT_EQ(f.sText1[3]->TextoSinFormato(), QString());
    responde("5");
    QTest::mouseClick(f.Label1[1], Qt::LeftButton);
    QApplication::processEvents();
    // Closes a dialog that may still be open, so the test doesn't leave it behind.
    QTimer::singleShot(0, [] {
        if (auto* d = QApplication::activeModalWidget()) d->close();
    });
    QApplication::processEvents();
    // Three entries, in the order opened; the click on the direction label added none. The
    // directions catalogue is the only one of them opened with a filter.
    EXPECT_EQ(abiertas, (QStringList{QStringLiteral("Catálogo de Tipos de Destinos|"),
                                     QStringLiteral("Catálogo de DIRECCIONES|DYD_ClaveDepa = 0"),
                                     QStringLiteral("Catálogo de Almacenes|")}));
}

// The mask "X XX": a code of three characters, cut after the first.
TEST_P(FiltroListadoRq, TeclasDeLaListaDeProductos)
{
    struct Caso {
        const char* texto;
        char tecla;
        bool numericos;
        bool acepta;
        const char* nuevo;  // nullptr: the field is not rewritten
    };
    // For '-' and ',' the filter adds the character to the rebuilt text itself and refuses the
    // key, as otherwise it would be typed twice: "a 12" plus '-' gives "A 12-". Enter is accepted
    // and rebuilds without adding anything. With numeric codes a letter is refused once the field
    // has text.
    const Caso casos[] = {
        {"a 12", '-', false, false, "A 12-"},
        {"a 12,b", ',', false, false, "A 12,B,"},
        {"a 12,,c 34", ',', false, false, "A 12,"},  // the rebuild stops at the first empty code
        {"a 12", '\r', false, true, "A 12"},
        {"1", 'a', true, false, nullptr},
        {"1", 'a', false, true, nullptr},
        {"", 'a', true, true, nullptr},  // an empty field takes any key
        {"1", '7', true, true, nullptr},
        {"1", '*', false, false, nullptr},
        {"1", ' ', true, true, nullptr},
    };
    for (const Caso& c : casos) {
        const int tecla = c.tecla == '\r' ? 13 : c.tecla;
        const listados::TeclaListaCodigos r =
            listados::FiltraTeclaCodigos(QString::fromLatin1(c.texto), tecla, c.numericos);
        EXPECT_EQ(r.acepta, c.acepta) << c.texto << " " << c.tecla;
        // An optional without a value means the field is left alone, which is not the same as
        // rewriting it to an empty text.
        EXPECT_EQ(r.texto.has_value(), c.nuevo != nullptr) << c.texto << " " << c.tecla;
        if (c.nuevo && r.texto) { EXPECT_EQ(*r.texto, QString::fromLatin1(c.nuevo)) << c.texto; }
    }

    // Typed into the window's field.
    FrmImprimeRequisiciones f;
    f.show();
    controles::sText* t = f.sText1[7];
    t->setFocus();
    QTest::keyClicks(t, QStringLiteral("b 34-c"));
    // The hyphen triggers the rebuild and capitalises what stands before it; the "c" typed
    // afterwards stays in lower case until another key rebuilds the text.
    EXPECT_EQ(t->TextoSinFormato(), QStringLiteral("B 34-c"));
    // Changed with the window already open, so the filter has to read the parameter as keys
    // arrive; the "x" is then dropped.
    Parametros().EMP_TipoCodigoProducto = true;
    t->setText(QString());
    QTest::keyClicks(t, QStringLiteral("12x3"));
    EXPECT_EQ(t->TextoSinFormato(), QStringLiteral("123"));
}

TEST_P(FiltroListadoRq, ImprimirEntregaElFiltro)
{
    Requisicion(5, 1, QDate(2026, 3, 2), "A", {{"A1", "2", "10", "20"}});
    Requisicion(6, 2, QDate(2026, 3, 3), "A", {{"B2", "1", "5", "5"}});
    FrmImprimeRequisiciones f;
    // Each field is paired with the member of the filter it must fill, so one table serves both to
    // type the values and to check them.
    const struct {
        int campo;
        const char* texto;
        QString listados::FiltroListado::*miembro;
    } campos[] = {
        {0, "3", &listados::FiltroListado::departamentos}, {1, "12", &listados::FiltroListado::direcciones},
        {2, "1", &listados::FiltroListado::destinos},      {3, "2-1", &listados::FiltroListado::almacenes},
        {4, "5,6", &listados::FiltroListado::folios},      {7, "", &listados::FiltroListado::productos},
        {8, "905-906", &listados::FiltroListado::requisiciones},
    };
    for (const auto& c : campos) f.sText1[size_t(c.campo)]->setText(QString::fromLatin1(c.texto));
    f.sText1[5]->setText(QDate(2026, 3, 1));
    f.sText1[6]->setText(QDate(2026, 3, 31));
    f.OpcAgrupador[4]->setChecked(true);
    f.OpcOrden[0]->setChecked(true);
    // Taken before printing: the reversed range "2-1" is still as typed here, and becomes "1-2"
    // only when the listing applies it.
    const listados::FiltroListado filtro = f.Filtro();
    for (const auto& c : campos) EXPECT_EQ(filtro.*(c.miembro), QString::fromLatin1(c.texto)) << c.campo;
    EXPECT_EQ(filtro.inicial, QDate(2026, 3, 1));
    EXPECT_EQ(filtro.final_, QDate(2026, 3, 31));
    EXPECT_EQ(filtro.agrupa, listados::AgrupaListado::SinAgrupar);
    EXPECT_EQ(filtro.orden, listados::OrdenListado::Fecha);

    f.IMPRIMIR->click();
    // The lists as the listing applied them.
    EXPECT_EQ(f.sText1[3]->TextoSinFormato(), QStringLiteral("1-2"));
    const QString todo = LineasDePdf(pdf_).join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("REQUISICIONES"))) << todo.toStdString();

    // An empty value clears the starting date; printing must then answer with the message for the
    // missing date.
    f.sText1[5]->setText(QVariant());
    f.IMPRIMIR->click();
    EXPECT_EQ(dialogos_.Cuenta(listados::textos::kFaltaFechaInicial), 1);
}

PROVEXA_INSTANCIA_MOTORES(FiltroListadoRq);

}  // namespace
}  // namespace provexa::pruebas
