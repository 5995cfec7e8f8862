// The printed requisition read back from its PDF, in both layouts: the header and programme
// block, the status word, the whole and fractional quantity templates, the extended layout's
// cost-centre column and its leaving out of quantity-0 lines, the totals block only for more
// than one line, the destination's alternate budget item, missing products, and the signature
// block (the storekeeper by warehouse or company parameter, the receiver at column 83).

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "core/consultas_empresa.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_requisiciones.h"
#include "inventory/requisitions/impresion_requisicion.h"
#include "inventory/texto_pdf.h"
#include "platform/printing/sesion_impresion.h"
#include "ui/forms/boton_multi_estilo.h"
#include "support/texto_pagina.h"

namespace provexa::pruebas {
namespace {

using requisiciones::RenglonRequisicionImpreso;
using requisiciones::RequisicionImpresa;

// Prints requisitions to a PDF in a temporary folder and checks the result in two ways: the words
// pdftotext gives, and the printer's own character grid. Rq and Linea build a document in memory,
// Imprime sends it to ImprimeRequisicion, returns the PDF's lines and refills rejilla_; De then
// searches the returned lines and Columna the grid. Columna therefore speaks for the latest
// Imprime, so a test has to print before it asks. The failed read and the window's button go round
// Imprime and look at the file directly. SetUp needs the base fixture's database, which it fills
// with the company and storekeepers the signature block depends on.
class ImpresionRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so without
        // this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("requisicion.pdf"));
        // The printer is global, so every print of a test lands in this one path and a later print
        // has to replace the earlier one.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
        Parametros().PAR_IdDoctoRQ = QStringLiteral(" FRQ-05 ");
        // The two warehouses get different storekeepers, so the name printed tells which warehouse
        // was consulted.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba');"
            "UPDATE INV_Almacen SET ALM_NombreAlmacenista = 'JUAN PEREZ' WHERE ALM_Clave = 1;"
            "UPDATE INV_Almacen SET ALM_NombreAlmacenista = 'ANA LUNA' WHERE ALM_Clave = 2"));
    }
    void TearDown() override
    {
        // The printer outlives the fixture while carpeta_ deletes its folder on destruction;
        // clearing the destination keeps a later test from printing into it.
        gImpresora.EstableceDestino(nullptr);
        PruebaRequisiciones::TearDown();
    }

    // Amounts come in as text and go through TextoAMoneda, so a value such as 0.5004 doesn't pass
    // through a double. The amount is given, not worked out from quantity and cost. "5101 01" is
    // the account; "05 01" shows up in the extended layout alone, as its cost-centre column.
    static RenglonRequisicionImpreso Linea(const char* codigo, const char* cantidad, const char* costo,
                                           const char* importe)
    {
        return {QString::fromLatin1(codigo), QStringLiteral("DESC ") + QString::fromLatin1(codigo),
                QStringLiteral("5101 01"), QStringLiteral("05 01"), TextoAMoneda(QString::fromLatin1(cantidad)),
                TextoAMoneda(QString::fromLatin1(costo)), TextoAMoneda(QString::fromLatin1(importe))};
    }
    // Values are picked so that a wrong source shows: the warehouse is 2 while a user of no
    // warehouse signs for 1, the receiver is in lower case but prints in capitals, and the area
    // has blanks around it. The cost centre is filled for the extended layout only.
    static RequisicionImpresa Rq(bool extendida, std::vector<RenglonRequisicionImpreso> renglones)
    {
        RequisicionImpresa r;
        r.extendida = extendida;
        r.folio = QStringLiteral("17");
        r.fecha = QDate(2026, 11, 5);
        r.destino = 1;
        r.almacen = 2;
        r.nombreDestino = QStringLiteral("OBRAS PUBLICAS");
        r.nombreAlmacen = QStringLiteral("NORTE");
        r.area = QStringLiteral(" OBRAS ");
        r.cuentaMayor = QStringLiteral("5101");
        r.centroCosto = extendida ? QStringLiteral("3") : QString();
        r.nombreDepartamento = QStringLiteral("ALUMBRADO");
        r.referencia = QStringLiteral("900");
        r.ordenCompra = QStringLiteral("44");
        r.recibe = QStringLiteral("pedro gil");
        r.renglones = std::move(renglones);
        return r;
    }
    // The lines as pdftotext reads them, and the same document on the printer's grid.
    QStringList Imprime(const RequisicionImpresa& r)
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(requisiciones::ImprimeRequisicion(ContextoSesion().contable, con, gEmpClave, r));
        EXPECT_FALSE(gImpresora.EnDocumento());
        // Without this, Columna could find a text left by the previous print of the same test.
        rejilla_.clear();
        for (const auto& p : gImpresora.UltimoDocumento().paginas) rejilla_ += impresion::TextoDePagina(p);
        return LineasDePdf(pdf_);
    }
    // Takes the first line that begins with the text, so "Programa" doesn't pick up the
    // "SubPrograma" line. When none matches, the marker returned equals no expected line and names
    // the missing one in the failure message.
    static QString De(const QStringList& l, const QString& inicio)
    {
        for (const QString& s : l)
            if (s.startsWith(inicio)) return s;
        return QStringLiteral("<none: ") + inicio + QLatin1Char('>');
    }
    // The grid line that holds the text, and where the text starts in it.
    int Columna(const QString& texto) const
    {
        // Columns count from 0, and the first line holding the text wins, so the text sought
        // should not appear higher up on the page.
        for (const QString& l : rejilla_)
            if (const int i = int(l.indexOf(texto)); i >= 0) return i;
        return -1;
    }

    QTemporaryDir carpeta_;
    QString pdf_;
    QStringList rejilla_;
    // As a member it is in place before the test body starts; the tests ask it which messages were
    // shown and how often.
    DialogosGuionados dialogos_;
};

TEST_P(ImpresionRq, EncabezadoRenglonSoloYFirmas)
{
    const QStringList l = Imprime(Rq(false, {Linea("A1", "3", "2.5", "7.5")}));
    const struct {
        const char* inicio;
        const char* linea;
    } esperadas[] = {
        {"REQUISICION", "REQUISICION DE ALMACEN No. 17 - 05/Nov/2026"},
        // pdftotext reads the spaced labels as words.
        {"Destino", "Destino : OBRAS PUBLICAS"},
        {"Almac", "Almacén : NORTE"},
        {"Area/", "Area/Dirección : OBRAS"},
        {"Cuenta de Mayor", "Cuenta de Mayor : 5101"},
        {"Centro de Costo", "Centro de Costo :"},
        {"No. Requisi", "No. Requisición : 900"},
        {"No. Orden", "No. Orden de Compra: 44"},
        // No work keyed by the warehouse.
        {"Programa", "Programa : NO EXISTE"},
        {"SubPrograma", "SubPrograma : NO EXISTE"},
        {"Obra", "Obra : NO EXISTE FRQ-05"},
        {"ESTATUS", "ESTATUS : ACTIVA"},
        {"Prod.", "Prod. D e s c r i p c i ó n Unidad Cuenta Partida Cant. Costo Importe"},
        // The product's unit and own budget item; a whole quantity.
        {"A1 ", "A1 DESC A1 PIEZA 5101 01 2101 3 2.5000 7.50"},
        {"ENTREGA", "ENTREGA RECIBE"},
    };
    // The expected lines hold accents as UTF-8 bytes; fromLatin1 would turn the é of "Almacén"
    // into two characters and the comparison would fail.
    for (const auto& e : esperadas) EXPECT_EQ(De(l, QString::fromUtf8(e.inicio)), QString::fromUtf8(e.linea));
    // One line: no totals and no count.
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_FALSE(todo.contains(QStringLiteral("Total Documento")));
    EXPECT_FALSE(todo.contains(QStringLiteral("Renglones.")));
    // A user of no warehouse signs for warehouse 1 and stays unbound; the receiver in upper case.
    EXPECT_EQ(gAlmacenUsuario, 0);
    EXPECT_EQ(Columna(QStringLiteral("JUAN PEREZ")), 28);
    EXPECT_EQ(Columna(QStringLiteral("PEDRO GIL")), 83);
    EXPECT_EQ(Columna(QStringLiteral("ENTREGA")), 31);
    EXPECT_EQ(Columna(QStringLiteral("RECIBE")), 87);

    // A "#" or a backslash in a name prints as typed, not as a template field.
    Ejecuta(QStringLiteral("UPDATE INV_Almacen SET ALM_NombreAlmacenista = 'ALMACEN #1' WHERE ALM_Clave = 1"));
    RequisicionImpresa r = Rq(false, {Linea("A1", "3", "2.5", "7.5")});
    r.recibe = QStringLiteral("taller \\ 0,5");
    Imprime(r);
    EXPECT_EQ(Columna(QStringLiteral("ALMACEN #1")), 28);
    EXPECT_EQ(Columna(QStringLiteral("TALLER \\ 0,5")), 83);
}

TEST_P(ImpresionRq, RenglonesTotalesYVariantes)
{
    // The work's key '2' equals the warehouse of Rq, and its row leads to programme P1 and
    // subprogramme S1. The same header prints NO EXISTE in the test above, where no such row is
    // added.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('P1', 'OBRA PUBLICA');"
                           "INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) VALUES ('P1', 'S1', 'CALLES');"
                           "INSERT INTO GEN_Obra (PRG_Clave, SPRG_Clave, OBR_Clave, OBR_Descripcion) VALUES ('P1', 'S1', '2', "
                           "'BACHEO NORTE')"));
    struct Caso {
        const char* nombre;
        bool extendida, baja, soloCuenta, alterna;
        std::vector<RenglonRequisicionImpreso> renglones;
        std::vector<const char*> lineas;  // each printed line expected, by its first characters
        const char* total;                // nullptr: no totals
        const char* cuenta;
    };
    // In the first case 2.5 + 0.5004 = 3.0004, whole to three decimals, so the total prints as 3
    // while the lines print 2.500 and 0.500. In the second, B2 has quantity 0: it is neither
    // printed nor counted, and 1 + 1.25 gives 2.250 over two lines. In the third, dropping B2
    // leaves a single line, so there are no totals although two lines were handed over. In the
    // last, 33901 replaces A1's own 2101, but ZZ, which has no product record, keeps its dashes.
    const Caso casos[] = {
        {"fraccion y total casi entero", false, true, false, false,
         {Linea("A1", "2.5", "2", "5"), Linea("B2", "0.5004", "2", "1")},
         {"A1 DESC A1 PIEZA 5101 01 2101 2.500 2.0000 5.00", "B2 DESC B2 PIEZA 5101 01 2101 0.500 2.0000 1.00"},
         "Total Documento: 3 6.00", "2 Renglones."},
        {"extendida sin cantidad cero", true, false, false, false,
         {Linea("A1", "1", "2", "2"), Linea("B2", "0", "2", "0"), Linea("C3", "1.25", "4", "5")},
         {"A1 DESC A1 PIEZA 5101 01 05 01 2101 1 2.0000 2.00", "C3 DESC C3 PIEZA 5101 01 05 01 2101 1.250 4.0000 5.00"},
         "Total Documento: 2.250 7.00", "2 Renglones."},
        {"extendida solo cuenta", true, false, true, false,
         {Linea("A1", "1", "2", "2"), Linea("B2", "0", "2", "0")},
         {"A1 DESC A1 PIEZA 5101 01 2101 1 2.0000 2.00"},
         nullptr, nullptr},
        {"partida alterna y producto faltante", false, false, false, true,
         {Linea("A1", "1", "2", "2"), Linea("ZZ", "1", "3", "3")},
         {"A1 DESC A1 PIEZA 5101 01 33901 1 2.0000 2.00", "ZZ DESC ZZ ---- 5101 01 ---- 1 3.0000 3.00"},
         "Total Documento: 2 5.00", "2 Renglones."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set in every pass, on or off, so that a case doesn't inherit the parameter from the one
        // before.
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        // The alternate item lives in the database and would otherwise carry over between cases;
        // the row added below matches Rq's destination 1 and company 1.
        Ejecuta(QStringLiteral("DELETE FROM INV_DestinosPartidas"));
        if (c.alterna)
            Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, EMP_Clave, "
                                   "INV_DestinoPartidaAlterna) VALUES (1, 1, '33901')"));
        RequisicionImpresa r = Rq(c.extendida, c.renglones);
        r.baja = c.baja;
        const QStringList l = Imprime(r);
        EXPECT_EQ(De(l, QStringLiteral("ESTATUS")), c.baja ? QStringLiteral("ESTATUS : BAJA") : QStringLiteral("ESTATUS : ACTIVA"));
        EXPECT_EQ(De(l, QStringLiteral("Obra")), QStringLiteral("Obra : 2 - BACHEO NORTE FRQ-05"));
        EXPECT_EQ(De(l, QStringLiteral("Programa")), QStringLiteral("Programa : P1 - OBRA PUBLICA"));
        // The cost centre "3" is padded to six digits. The CCto heading is expected even when
        // soloCuenta leaves that column out of the lines.
        if (c.extendida) {
            EXPECT_EQ(De(l, QStringLiteral("Centro de Costo")), QStringLiteral("Centro de Costo : 000003 ALUMBRADO"));
            EXPECT_EQ(De(l, QStringLiteral("Prod.")),
                      QStringLiteral("Prod. D e s c r i p c i ó n Unidad Cuenta CCto Partida Cant. Costo Importe"));
        }
        // The product lines are collected by code and compared as a whole list, so an extra line
        // or a changed order fails just as a missing one does.
        QStringList renglones;
        for (const QString& s : l)
            if (s.startsWith(QStringLiteral("A1 ")) || s.startsWith(QStringLiteral("B2 ")) ||
                s.startsWith(QStringLiteral("C3 ")) || s.startsWith(QStringLiteral("ZZ ")))
                renglones << s;
        QStringList esperados;
        for (const char* e : c.lineas) esperados << QString::fromLatin1(e);
        EXPECT_EQ(renglones, esperados);
        const QString todo = l.join(QLatin1Char('\n'));
        // A case with a total must also give its count: a null cuenta would become an empty text,
        // which every string contains.
        if (c.total) {
            EXPECT_EQ(De(l, QStringLiteral("Total Documento")), QString::fromLatin1(c.total));
            EXPECT_TRUE(todo.contains(QString::fromLatin1(c.cuenta)));
        } else {
            EXPECT_FALSE(todo.contains(QStringLiteral("Total Documento")));
            EXPECT_FALSE(todo.contains(QStringLiteral("Renglones.")));
        }
    }
}

// Lines whose amounts add up past the money type: the total amount prints blank, never short of
// a line, the quantity whole; the user is told once.
TEST_P(ImpresionRq, TotalQueNoCabeEnBlanco)
{
    // Ten copies of one line: the quantities add up to 10, the amounts to 999,999,999,999,990.
    // Each amount fits by itself; it is the sum that doesn't.
    const QStringList l = Imprime(Rq(false, std::vector<RenglonRequisicionImpreso>(10, Linea("A1", "1", "1", "99999999999999"))));
    EXPECT_EQ(De(l, QStringLiteral("Total Documento")), QStringLiteral("Total Documento: 10")) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogos_.Cuenta(textos_importes::kTotalExcedido), 1);
}

TEST_P(ImpresionRq, Almacenista)
{
    Ejecuta(QStringLiteral("UPDATE INV_Almacen SET ALM_NombreAlmacenista = "
                           "'MARIA DE LOS ANGELES FERNANDEZ RUIZ' WHERE ALM_Clave = 2"));
    // Set for both cases and with the same user's warehouse, so the company's name alone decides
    // between this name and the warehouse's storekeeper.
    Parametros().EMP_NombreAlmacenista = QStringLiteral("ROBERTO SALAZAR");
    struct Caso {
        const char* empresa;
        int almacenUsuario;
        const char* nombre;  // as printed
    };
    const Caso casos[] = {
        // The user's warehouse, its 35-character name cut at 30.
        {"Municipio de Prueba", 2, "MARIA DE LOS ANGELES FERNANDEZ"},
        {"Municipio de Vardesca", 2, "ROBERTO SALAZAR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(c.empresa)));
        gAlmacenUsuario = c.almacenUsuario;
        const QStringList l = Imprime(Rq(false, {Linea("A1", "1", "1", "1")}));
        // Names start at column 28 whatever their length; one of 30 characters ends at column 57,
        // well before the receiver at 83.
        EXPECT_EQ(Columna(QString::fromLatin1(c.nombre)), 28);
        // This is what proves the cut: Columna would also find the first 30 characters of an uncut
        // name, but here " RUIZ" would stand before the receiver.
        EXPECT_EQ(De(l, QString::fromLatin1(c.nombre)), QString::fromLatin1(c.nombre) + QStringLiteral(" PEDRO GIL"));
    }
}

// A failed read ends nothing half-printed: the error is reported and no job is left open.
TEST_P(ImpresionRq, LecturaFallida)
{
    // The header needs the work's row, so without its table the read fails before there is
    // anything to print.
    Ejecuta(QStringLiteral("DROP TABLE GEN_Obra"));
    // Called directly because Imprime expects success. The folder is new for each test, so a PDF
    // found afterwards could only come from this call.
    EXPECT_FALSE(requisiciones::ImprimeRequisicion(ContextoSesion().contable, con, gEmpClave, Rq(false, {Linea("A1", "1", "1", "1")})));
    EXPECT_FALSE(gImpresora.EnDocumento());
    EXPECT_FALSE(QFile::exists(pdf_));
    EXPECT_FALSE(dialogos_.mostrados.empty());
}

// The window's button prints the requisition it shows, in its company's layout.
TEST_P(ImpresionRq, BotonDeLaVentana)
{
    // Status B prints as BAJA. The quantity 0 of B2 tells the layouts apart: the first company's
    // prints the line, the second's leaves it out and adds a column.
    Requisicion(4, 1, QDate(2026, 11, 5), "B", {{"A1", "3", "2.5", "7.5"}, {"B2", "0", "1", "0"}});
    RegistraFormasInventario();
    struct Caso {
        const char* empresa;
        QStringList renglones;
    };
    const Caso casos[] = {
        {"Municipio de Prueba", {QStringLiteral("A1 A1 PIEZA SC 2101 3 2.5000 7.50"),
                                 QStringLiteral("B2 B2 PIEZA SC 2101 0 1.0000 0.00")}},
        {"Municipio DE Quendara", {QStringLiteral("A1 A1 PIEZA SC SC 2101 3 2.5000 7.50")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        // The name has to change before the window opens, since the form to open is chosen from
        // it.
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(c.empresa)));
        // A QPointer turns null if the window is destroyed while events run, which is why it is
        // asserted again after the wait.
        QPointer<requisiciones::FrmRequisiciones> f = qobject_cast<requisiciones::FrmRequisiciones*>(
            AbreForma(requisiciones::NombreForma(requisiciones::VariantePorEmpresa(NombreEmpresa(gConexion, gEmpClave))),
                      QStringLiteral("Inventario5"), {}, Presentacion::Propia));
        ASSERT_TRUE(f);
        f->activateWindow();
        QApplication::setActiveWindow(f);
        // Waits at most 200 x 10 ms, two seconds, for the window to become active.
        for (int i = 0; i < 200 && f && !f->isActiveWindow(); ++i) QTest::qWait(10);
        ASSERT_TRUE(f);
        // Emitting the signal would work on a disabled button too, so its state is checked first.
        ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
        emit f->btnIMPRIMIR->Click();
        const QStringList l = LineasDePdf(pdf_);
        EXPECT_EQ(De(l, QStringLiteral("REQUISICION")), QStringLiteral("REQUISICION DE ALMACEN No. 4 - 05/Nov/2026"));
        EXPECT_EQ(De(l, QStringLiteral("Almac")), QStringLiteral("Almacén : ALMACEN GENERAL"));
        EXPECT_EQ(De(l, QStringLiteral("No. Requisi")), QStringLiteral("No. Requisición : 904"));
        EXPECT_EQ(De(l, QStringLiteral("ESTATUS")), QStringLiteral("ESTATUS : BAJA"));
        EXPECT_EQ(De(l, QStringLiteral("JUAN")), QStringLiteral("JUAN PEREZ RECIBE 4"));
        QStringList renglones;
        for (const QString& s : l)
            if (s.startsWith(QStringLiteral("A1 ")) || s.startsWith(QStringLiteral("B2 "))) renglones << s;
        EXPECT_EQ(renglones, c.renglones);
        f->close();
        // Deferred deletions are delivered here explicitly, so a window that deletes itself on
        // closing is gone before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// TEST_P bodies run only through an instantiation; each engine listed by the macro repeats all the
// tests above.
PROVEXA_INSTANCIA_MOTORES(ImpresionRq);

}  // namespace
}  // namespace provexa::pruebas
