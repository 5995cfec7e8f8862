// The printed other entry or exit, read back from its PDF and from the printer's character grid:
// the two quantity templates, lines without quantity, long descriptions, the status, the
// document identifier, the signers and the centred preparer's name, and the window's button.

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "base_oes.h"
#include "core/parametros.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/movements/impresion_oes.h"
#include "inventory/texto_pdf.h"
#include "platform/controls/stext.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"
#include "support/texto_pagina.h"
#include "ui/forms/boton_multi_estilo.h"

namespace provexa::pruebas {
namespace {

// 60 characters: 53 on the product's line, 7 on the next.
const QString kDescripcion60 = QStringLiteral("TORNILLO DE ACERO INOXIDABLE CABEZA HEXAGONAL 3/8 X 2") +
                               QStringLiteral(" PULGAD");

// Stores document 900, opens it as the window's document and prints it, then reads the result in
// two ways. The PDF lines serve for the wording and figures; the character grid in rejilla_ keeps
// the blanks, which the centred name needs. ImprimeOES fills both, so LineaNombres has a meaning
// only after it. Printer destination, user's warehouse and parameters are globals: SetUp prepares
// what the prints read, and TearDown clears the destination and the warehouse.
class ImpresionOES : public PruebaOES {
protected:
    void SetUp() override
    {
        PruebaOES::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("oes.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        // The two warehouses carry different names, so a printed name tells which row was read.
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'MUNICIPIO DE PRUEBA');"
                               "UPDATE INV_Almacen SET ALM_NombreAlmacenista = 'JUAN ALMACEN', "
                               "ALM_NombreControlInventarios = 'ANA CONTROL' WHERE ALM_Clave = 1;"
                               "UPDATE INV_Almacen SET ALM_NombreAlmacenista = 'PABLO NORTE', "
                               "ALM_NombreControlInventarios = 'RITA NORTE' WHERE ALM_Clave = 2"));
        // Exactly one product must change; with none, the long description would be missing and
        // the split could not be tested.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET PRD_Descripcion = ? WHERE PRD_Codigo = 'B2'"),
                                     {kDescripcion60}),
                  1);
        // Entries print this identifier and exits the next one. The blanks around it are
        // deliberate: the paper must show it trimmed.
        Parametros().PAR_IdDoctoOE = QStringLiteral(" FOE-01 ");
        Parametros().PAR_IdDoctoOS = QStringLiteral("FOS-02");
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        gAlmacenUsuario = 0;
        PruebaOES::TearDown();
    }

    // The stored document 900 shown by a window's document and printed; the preparer's name
    // answered (nothing: cancelled).
    QStringList ImprimeOES(std::optional<QString> elaboro = QStringLiteral("PEDRO"))
    {
        // Opened anew on each call, so changes a test made directly in the tables are in the
        // document printed.
        auto d = AbreOES();
        DialogosGuionados g;
        g.textos.push_back(std::move(elaboro));
        ContextoSesion ctx(con, {}, int(gEmpClave));
        EXPECT_TRUE(d->Imprime(ctx));
        // The pages are appended, and LineaNombres returns the first match; without emptying the
        // grid, a second print in the same test would be compared with the names of the first.
        rejilla_.clear();
        for (const auto& p : gImpresora.UltimoDocumento().paginas) rejilla_ += impresion::TextoDePagina(p);
        return LineasDePdf(pdf_);
    }
    // The grid line just above the signature captions.
    QString LineaNombres() const
    {
        // Starts at 1 because the result is the line before the caption.
        for (qsizetype i = 1; i < rejilla_.size(); ++i)
            if (rejilla_[i].contains(QStringLiteral("ELABORO"))) return rejilla_[i - 1];
        return QStringLiteral("<none>");
    }
    static QString Linea(const QStringList& l, const QString& inicio)
    {
        for (const QString& s : l)
            if (s.startsWith(inicio)) return s;
        return QStringLiteral("<none: ") + inicio + QLatin1Char('>');
    }

    QTemporaryDir carpeta_;
    QString pdf_;
    QStringList rejilla_;
};

TEST_P(ImpresionOES, RenglonesPlantillasYTotal)
{
    Documento(900, QDate(2026, 2, 1), "E", 1, 1,
              {{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("7")},
               {QStringLiteral("B2"), QStringLiteral("2.5"), QStringLiteral("10.125"), QStringLiteral("25.31")},
               {QStringLiteral("C3"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("4")}});
    const QStringList l = ImprimeOES();
    EXPECT_EQ(Linea(l, QStringLiteral("INVENTARIO INICIAL")), QStringLiteral("INVENTARIO INICIAL No. 900 - 01/Feb/2026"));
    EXPECT_EQ(Linea(l, QStringLiteral("Tipo de Origen")), QStringLiteral("Tipo de Origen/Destino: TALLER"));
    EXPECT_EQ(Linea(l, QStringLiteral("Almacén")), QStringLiteral("Almacén: ALMACEN GENERAL FOE-01"));
    EXPECT_EQ(Linea(l, QStringLiteral("Partida")),
              QStringLiteral("Partida Prod. Unidad D e s c r i p c i ó n Cant. Costo Importe"));
    // Whole quantity without decimals; a fraction with two; the line without quantity left out.
    EXPECT_EQ(Linea(l, QStringLiteral("2101 A1")), QStringLiteral("2101 A1 PIEZA A1 2 3.5000 7.00"));
    // 2.5 prints as 2.50, with two decimals, where a receipt uses three. The description fills its
    // 53 characters, and what is left goes under it.
    EXPECT_EQ(Linea(l, QStringLiteral("2101 B2")),
              QStringLiteral("2101 B2 PIEZA ") + kDescripcion60.left(53) + QStringLiteral(" 2.50 10.1250 25.31"));
    ASSERT_EQ(kDescripcion60.size(), 60);
    // The remainder is " PULGAD", read back without its leading blank, and it must be the very
    // next line. If neither line were found this would compare -1 with 0 and still fail.
    EXPECT_EQ(l.indexOf(QStringLiteral("PULGAD")), l.indexOf(QRegularExpression(QStringLiteral("^2101 B2.*"))) + 1);
    EXPECT_EQ(Linea(l, QStringLiteral("2101 C3")), QStringLiteral("<none: 2101 C3>"));
    // The window's total counts every line.
    EXPECT_EQ(Linea(l, QStringLiteral("Total Documento")), QStringLiteral("Total Documento: 36.31"));
}

TEST_P(ImpresionOES, EstatusEIdentificador)
{
    struct Caso {
        const char* tipo;
        const char* estatus;
        const char* almacen;  // the warehouse line
        const char* palabra;  // after the observations
        bool compacto;        // the lines in compact letters
    };
    const Caso casos[] = {
        {"E", "", "Almacén: ALMACEN GENERAL FOE-01", "", false},
        {"E", "A", "Almacén: ALMACEN GENERAL FOE-01", " ACTUALIZADO", true},
        {"S", "B", "Almacén: ALMACEN GENERAL FOS-02", " DADO DE BAJA", true},
    };
    for (const Caso& c : casos) {
        // The cases reuse number 900, so the previous document has to go before the next is
        // stored.
        VaciaOES();
        Documento(900, QDate(2026, 2, 1), c.tipo, 1, 1,
                  {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")}});
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = '%1'").arg(QString::fromLatin1(c.estatus)));
        const QStringList l = ImprimeOES();
        // These expectations hold an accented letter in UTF-8; reading them as Latin-1 would turn
        // it into two characters.
        EXPECT_EQ(Linea(l, QStringLiteral("Almacén")), QString::fromUtf8(c.almacen)) << c.estatus;
        EXPECT_EQ(Linea(l, QStringLiteral("Observaciones")), QStringLiteral("Observaciones: DOC 900") + QString::fromUtf8(c.palabra))
            << c.estatus;
        // Letter width does not show in the PDF's text, so it is taken from the runs of the
        // printed page. The product's line is recognised by its code and its amount being in one
        // run.
        bool compacto = false;
        for (const auto& corrida : gImpresora.UltimoDocumento().paginas.front().corridas)
            if (corrida.texto.contains(QStringLiteral("A1")) && corrida.texto.contains(QStringLiteral("2.00")))
                compacto = corrida.estilo.paso == impresion::Paso::Compacto;
        EXPECT_EQ(compacto, c.compacto) << c.estatus;
    }
}

TEST_P(ImpresionOES, FirmantesYNombreCentrado)
{
    struct Caso {
        const char* empresa;
        short almacenUsuario;
        std::optional<QString> elaboro;
        int blancos;             // before the preparer's name
        const char* impreso;     // the preparer's name as printed
        const char* almacenista;
        const char* control;
    };
    // The "#", comma, zero and backslash are there to show that a name is printed as text and not
    // taken for a template.
    Parametros().EMP_NombreAlmacenista = QStringLiteral("ALM. #1, 0");
    Parametros().EMP_NombreControldeInventarios = QStringLiteral("CONTROL \\0.5");
    const QString largo = QStringLiteral("MARIA GUADALUPE FERNANDEZ DE LA ROSA ORT");  // 40
    const Caso casos[] = {
        // A user of all warehouses gets warehouse 1's names; 11 characters: 9.5 blanks, 10.
        {"MUNICIPIO DE PRUEBA", 0, QStringLiteral("pedro lópez"), 10, "PEDRO LÓPEZ", "JUAN ALMACEN", "ANA CONTROL"},
        {"MUNICIPIO DE PRUEBA", 2, QStringLiteral("JUAN PEREZ"), 10, "JUAN PEREZ", "PABLO NORTE", "RITA NORTE"},
        // Cancelled: no name, 15 blanks.
        {"MUNICIPIO DE PRUEBA", 0, std::nullopt, 15, "", "JUAN ALMACEN", "ANA CONTROL"},
        // Longer than the field: cut, from its start.
        {"MUNICIPIO DE PRUEBA", 0, largo, 0, "MARIA GUADALUPE FERNANDEZ DE LA ", "JUAN ALMACEN", "ANA CONTROL"},
        // The company's own names, whatever the warehouse, printed as written.
        {"AGUAS DE Vardesca", 2, QStringLiteral("LUIS"), 13, "LUIS", "ALM. #1, 0", "CONTROL \\0.5"},
    };
    // Stored once: between cases only the company's name, the user's warehouse and the answer
    // change.
    Documento(900, QDate(2026, 2, 1), "E", 1, 1,
              {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")}});
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(c.empresa)));
        gAlmacenUsuario = c.almacenUsuario;
        ImprimeOES(c.elaboro);
        // A margin of 3, then a name field of 32 made of the blanks and the padded name: for
        // "LUIS", 13 blanks and 19 characters. The padding does not cut, so the long name is
        // listed already cut to 32. The 15 blanks after the storekeeper follow his name directly,
        // so the last name has no fixed column.
        const QString esperada = QString(3 + c.blancos, QLatin1Char(' ')) +
                                 QString::fromUtf8(c.impreso).leftJustified(32 - c.blancos) + QString(17, QLatin1Char(' ')) +
                                 QString::fromUtf8(c.almacenista) + QString(15, QLatin1Char(' ')) +
                                 QString::fromUtf8(c.control);
        EXPECT_EQ(LineaNombres(), esperada) << c.empresa << " " << c.almacenUsuario;
        // Holds for the user of all warehouses too: 0 is read as warehouse 1 but stays 0.
        EXPECT_EQ(gAlmacenUsuario, c.almacenUsuario);
    }
}

TEST(ImpresionOESReglas, BlancosDelNombreYTrozos)
{
    // 15 − n/2, halves to the even number, never below 0.
    const std::pair<int, int> casos[] = {{0, 15}, {10, 10}, {1, 14}, {3, 14}, {5, 12}, {25, 2}, {27, 2},
                                         {29, 0}, {30, 0}, {31, 0}, {33, 0}, {40, 0}};
    // Lengths 1 and 3 both give 14, since 14.5 goes down and 13.5 goes up; 25 and 27 meet at 2 in
    // the same way. From 29 on, where 0.5 goes to 0, the name starts at the field's edge.
    for (auto [n, k] : casos) EXPECT_EQ(oes::BlancosCentrado(n), k) << n;
    // A text that fills the width exactly makes one piece, with no empty one after it.
    EXPECT_EQ(oes::TrozosTexto(QString(53, QLatin1Char('x')), 53).size(), 1);
    EXPECT_EQ(oes::TrozosTexto(QString(107, QLatin1Char('x')), 53),
              (QStringList{QString(53, QLatin1Char('x')), QString(53, QLatin1Char('x')), QStringLiteral("x")}));
    // An empty text still gives one piece, so whoever takes the first piece has one to take.
    EXPECT_EQ(oes::TrozosTexto(QString(), 53), QStringList{QString()});
}

// The button prints the document as stored: a change another workstation saved meanwhile is
// printed and shown.
TEST_P(ImpresionOES, BotonDeLaVentanaImprimeLoGuardado)
{
    Documento(900, QDate(2026, 2, 1), "S", 1, 1,
              {{QStringLiteral("A1"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("8")}});
    // The pointer becomes null by itself if the form is deleted, so it never points at a form that
    // is gone.
    QPointer<oes::frmOtrasEntradasSalidas> f = new oes::frmOtrasEntradasSalidas;
    ASSERT_TRUE(f->Preparada());
    // The day is fixed before the form is shown and activated, so the outcome does not depend on
    // the date of the run.
    f->Documento().hoy = kHoyOES;
    f->show();
    f->Form_Activate();
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
    // Made after the window loaded the document, so what it holds in memory is now old; only a
    // fresh read on the click can print the new text.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = 'CAMBIADO'"));
    DialogosGuionados g;
    g.textos.push_back(QStringLiteral("PEDRO"));
    QTest::mouseClick(f->btnIMPRIMIR, Qt::LeftButton);
    const QStringList l = LineasDePdf(pdf_);
    EXPECT_EQ(Linea(l, QStringLiteral("CONSUMO INTERNO")), QStringLiteral("CONSUMO INTERNO No. 900 - 01/Feb/2026"));
    EXPECT_EQ(Linea(l, QStringLiteral("Observaciones")), QStringLiteral("Observaciones: CAMBIADO"));
    EXPECT_EQ(Linea(l, QStringLiteral("2101 A1")), QStringLiteral("2101 A1 PIEZA A1 4 2.0000 8.00"));
    // The field must change as well, so that the screen agrees with the paper just printed.
    EXPECT_EQ(f->stxtCES[3]->text(), QStringLiteral("CAMBIADO"));
    f->close();
}

PROVEXA_INSTANCIA_MOTORES(ImpresionOES);

}  // namespace
}  // namespace provexa::pruebas
