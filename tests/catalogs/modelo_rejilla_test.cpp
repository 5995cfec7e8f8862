// The grid's table model and its view: what each change tells a Qt view (the one cell edited,
// the rows inserted or removed, the two rows of a cursor move, one block for a fill, never a
// reset), the sort (stable, Spanish order, blank rows below, the cursor on its row) and the
// keys the view hands the grid.

#include "base_catalogos.h"

#include <QSignalSpy>
#include <QTest>

#include "catalogs/forms/vista_rejilla.h"
#include "catalogs/modelo_rejilla.h"
#include "catalogs/miembros_catalogo.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// The tests that build their own RejillaDatos share this layout and address it by index: 0 takes
// digits, 1 text, 2 is the check box and 3 the hidden column. A notification for a whole row
// therefore ends at column 3, so adding or moving a column changes the expected blocks.
std::vector<ColumnaRejilla> ColumnasModelo()
{
    return {{TipoColumna::Digitos, 4}, {TipoColumna::Texto, 30}, {TipoColumna::Casilla, 0}, {TipoColumna::Oculta, 0}};
}

// Counts of what a model told its views.
struct AvisosDelModelo {
    // A spy counts only from its construction, so where this object is created decides what a test
    // measures: rows prepared before it leave no trace, rows prepared after it are counted.
    explicit AvisosDelModelo(QAbstractItemModel& m)
        : datos(&m, &QAbstractItemModel::dataChanged), insertadas(&m, &QAbstractItemModel::rowsInserted),
          quitadas(&m, &QAbstractItemModel::rowsRemoved), reinicios(&m, &QAbstractItemModel::modelReset),
          reordenes(&m, &QAbstractItemModel::layoutChanged)
    {
    }
    // The blocks of dataChanged as "row,col-row,col".
    QStringList Bloques() const
    {
        // Only the first two arguments of dataChanged, the top left and bottom right indexes, go
        // into the text; the roles are left out. A single cell gives the same pair twice, as in
        // "12,1-12,1".
        QStringList b;
        for (const QList<QVariant>& a : datos) {
            const auto i = a[0].value<QModelIndex>(), j = a[1].value<QModelIndex>();
            b << QStringLiteral("%1,%2-%3,%4").arg(i.row()).arg(i.column()).arg(j.row()).arg(j.column());
        }
        return b;
    }
    // Each spy is a list of argument lists. For rowsInserted and rowsRemoved, argument 0 is the
    // parent, 1 the first row and 2 the last, which is why the tests read [n][1] and [n][2].
    QSignalSpy datos, insertadas, quitadas, reinicios, reordenes;
};

// Sets the row count once and then fills the cells, so a model sees one insertion and not one per
// row. Column 0 gets the starting position plus one, which lets a test tell where a row came from
// after a sort: row 7 carries key 8.
void LlenaDescripciones(RejillaDatos& r, const QStringList& descripciones)
{
    r.PonRenglones(int(descripciones.size()));
    for (int f = 0; f < descripciones.size(); ++f) {
        r.PonCelda(f, 0, QString::number(f + 1));
        r.PonCelda(f, 1, descripciones[f]);
    }
}

// Reads through the model's display role and not through RejillaDatos, so it gives what a view
// would draw. A blank cell comes back as an empty string.
QStringList ColumnaDelModelo(const QAbstractItemModel& m, int c)
{
    QStringList v;
    for (int f = 0; f < m.rowCount(); ++f) v << m.index(f, c).data().toString();
    return v;
}

TEST(ModeloRejilla, UnaCeldaEscritaAvisaSoloEsaCelda)
{
    RejillaDatos r(ColumnasModelo());
    ModeloRejilla m(r);
    r.PonRenglones(30);
    AvisosDelModelo a(m);
    r.PonCelda(12, 1, QStringLiteral("CABLE"));
    r.PonCelda(12, 1, QStringLiteral("CABLE"));  // the same value: nothing to tell
    r.PonColorFondo(3, 2, kCianClaro);
    // Three writes leave two blocks, because the repeated CABLE tells nothing. A colour change is
    // announced through dataChanged like a value.
    EXPECT_EQ(a.Bloques(), (QStringList{QStringLiteral("12,1-12,1"), QStringLiteral("3,2-3,2")}));
    EXPECT_EQ(m.index(12, 1).data().toString(), QStringLiteral("CABLE"));
    EXPECT_EQ(m.index(3, 2).data(Qt::BackgroundRole).value<QColor>(), kCianClaro);
    EXPECT_EQ(a.reinicios.count(), 0);
}

TEST(ModeloRejilla, RenglonesInsertadosYQuitadosSeAvisanComoTales)
{
    RejillaDatos r(ColumnasModelo());
    ModeloRejilla m(r);
    AvisosDelModelo a(m);
    // Four rows added at once must arrive as one insertion from 0 to 3.
    LlenaDescripciones(r, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    ASSERT_EQ(a.insertadas.count(), 1);
    EXPECT_EQ(a.insertadas[0][1].toInt(), 0);
    EXPECT_EQ(a.insertadas[0][2].toInt(), 3);
    // Appending to four rows inserts at index 4, so the first and last row of this notification
    // are the same.
    r.AgregaRenglon();
    EXPECT_EQ(a.insertadas[1][1].toInt(), 4);
    EXPECT_EQ(a.insertadas[1][2].toInt(), 4);

    // Qt moves a persistent index only when the model announces its removals properly. This one
    // starts on D at row 3 and must end at row 2 once B is gone from above it.
    const QPersistentModelIndex d(m.index(3, 1));
    r.QuitaRenglon(1);
    ASSERT_EQ(a.quitadas.count(), 1);
    EXPECT_EQ(a.quitadas[0][1].toInt(), 1);
    EXPECT_EQ(a.quitadas[0][2].toInt(), 1);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(ColumnaDelModelo(m, 1), (QStringList{"A", "C", "D", ""}));
    EXPECT_EQ(d.row(), 2);  // a view's index follows its row
    // Four rows remain here, so shrinking to two removes rows 2 to 3 in a single notification.
    r.PonRenglones(2);
    EXPECT_EQ(a.quitadas[1][1].toInt(), 2);
    EXPECT_EQ(a.quitadas[1][2].toInt(), 3);
    EXPECT_EQ(a.reinicios.count(), 0);
}

TEST(ModeloRejilla, ElCursorRepintaLaFilaQueDejaYLaQueAlcanza)
{
    RejillaDatos r(ColumnasModelo());
    ModeloRejilla m(r);
    r.PonRenglones(10);
    // The cursor colour is set before the spies are created, so any repaint it causes stays out of
    // the count. The cursor starts on row 0, which makes that the row left behind below.
    r.PonColorRenglonCursor(kCianClaro);
    QSignalSpy cursor(&m, &ModeloRejilla::CursorMovido);
    AvisosDelModelo a(m);
    r.PonCursor(6, 1);
    EXPECT_EQ(a.Bloques(), (QStringList{QStringLiteral("0,0-0,3"), QStringLiteral("6,0-6,3")}));
    // Only a lower bound: the test needs the view to hear of the move and does not fix how many
    // times.
    EXPECT_GE(cursor.count(), 1);
    EXPECT_EQ(m.index(6, 0).data(Qt::BackgroundRole).value<QColor>(), kCianClaro);
    EXPECT_EQ(m.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    // Typing shows in the cursor cell only, in the editing colour and bold.
    a.datos.clear();
    // The typed letter belongs to the edit in progress and not yet to the cell. The display role
    // shows P while the edit role still gives the stored empty value, so a model that mixed the
    // two would show uncommitted text as stored.
    r.Teclea(QLatin1Char('P'));
    EXPECT_EQ(a.Bloques(), (QStringList{QStringLiteral("6,1-6,1")}));
    EXPECT_EQ(m.index(6, 1).data().toString(), QStringLiteral("P"));
    EXPECT_EQ(m.index(6, 1).data(Qt::EditRole).toString(), QString());
    EXPECT_EQ(m.index(6, 1).data(Qt::BackgroundRole).value<QColor>(), kFondoEdicion);
    EXPECT_TRUE(m.index(6, 1).data(Qt::FontRole).value<QFont>().bold());
}

TEST(ModeloRejilla, UnLoteAvisaUnSoloBloqueAlTerminar)
{
    RejillaDatos r(ColumnasModelo());
    ModeloRejilla m(r);
    r.PonRenglones(200);
    AvisosDelModelo a(m);
    {
        // The inner braces matter: the notifications held back by the batch go out when lote is
        // destroyed, so the count inside must still be 0 and the blocks are read only after the
        // scope closes.
        RejillaDatos::Lote lote(r);
        for (int f = 0; f < 200; ++f) {
            r.PonCelda(f, 0, QString::number(f + 1));
            r.PonCelda(f, 1, QStringLiteral("GRUPO %1").arg(f));
        }
        r.PonCursor(199, 0);
        EXPECT_EQ(a.datos.count(), 0);
    }
    // The 400 writes merge into the smallest block that holds them, rows 0 to 199 and columns 0 to
    // 1. The cursor's move from row 0 to 199 adds its two full rows after it.
    EXPECT_EQ(a.Bloques(), (QStringList{QStringLiteral("0,0-199,1"), QStringLiteral("0,0-0,3"), QStringLiteral("199,0-199,3")}));
}

TEST(ModeloRejilla, OrdenaEstableEnEspanolConLosVaciosAbajoYElCursorEnSuFila)
{
    RejillaDatos r(ColumnasModelo());
    ModeloRejilla m(r);
    // The list mixes accents, upper and lower case, a repeated word and two blanks, so that a
    // plain comparison of character codes could not produce the expected order.
    LlenaDescripciones(r, {"zapato", "ÉTER", "azúcar", "", "ÁCIDO", "ñora", "nube", "ÉTER", "", "BETA"});
    r.PonCursor(7, 1);  // the second ÉTER
    const QPersistentModelIndex segundoEter(m.index(7, 0));
    AvisosDelModelo a(m);
    m.sort(1);
    // Accents and case do not separate words here: ÁCIDO goes before azúcar because c precedes z.
    // The ñ is a letter of its own after n, so nube comes before ñora.
    EXPECT_EQ(ColumnaDelModelo(m, 1), (QStringList{"ÁCIDO", "azúcar", "BETA", "ÉTER", "ÉTER", "nube", "ñora", "zapato", "", ""}));
    // Equal descriptions keep their order: key 2 before key 8.
    EXPECT_EQ(ColumnaDelModelo(m, 0).mid(3, 2), (QStringList{"2", "8"}));
    // The cursor was on row 7. ÁCIDO, azúcar, BETA and the first ÉTER now stand above its row, so
    // it lands on row 4, and the view's persistent index must agree.
    EXPECT_EQ(r.Fila(), 4);
    EXPECT_EQ(r.Celda(r.Fila(), 0), QStringLiteral("8"));
    EXPECT_EQ(segundoEter.row(), 4);
    EXPECT_EQ(a.reordenes.count(), 1);
    EXPECT_EQ(a.reinicios.count(), 0);

    // Compared as text, descending order would begin with 9; compared as numbers, it begins with
    // 10.
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(ColumnaDelModelo(m, 0).first(), QStringLiteral("10"));
    EXPECT_EQ(ColumnaDelModelo(m, 0).mid(7), (QStringList{"3", "2", "1"}));  // by number, not by text
}

TEST(ModeloRejilla, RenglonInsertadoEnMedioYColumnaBloqueada)
{
    // The answers given here let moves and typing through, so what is refused further down comes
    // from the column lock and not from the host. The object is declared before the grid and so
    // outlives it.
    struct Eventos : EventosRejilla {
        void CambioCelda(int, int) override {}
        void MarcaCambioBorrada() override {}
        Validacion ValidaCelda(int, int, const QString&) override { return Validacion::Acepta; }
        bool ValidaRenglon(int) override { return false; }
        bool AntesMoverCelda(int) override { return false; }
        bool AntesBorrarRenglon() override { return false; }
        void CambioColumna(int) override {}
        void DespuesCambioRenglon(int) override {}
        void KeyPress(int&) override {}
        bool TeclaEditor(int) override { return false; }
        bool TeclaEditor2(int) override { return false; }
        void RenglonInsertado(int fila) override { insertados << fila; }
        QList<int> insertados;
    } eventos;
    RejillaDatos r(ColumnasModelo());
    r.PonEventos(&eventos);
    ModeloRejilla m(r);
    AvisosDelModelo a(m);
    LlenaDescripciones(r, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    r.PonCursor(2, 1);
    // The new blank row goes in above B. The cursor was on C at row 2 and must move to 3 to stay
    // with it.
    r.InsertaRenglon(1);
    EXPECT_EQ(eventos.insertados, QList<int>{1});
    EXPECT_EQ(ColumnaDelModelo(m, 1), (QStringList{"A", "", "B", "C"}));
    EXPECT_EQ(a.insertadas.last()[1].toInt(), 1);
    EXPECT_EQ(r.Fila(), 3);  // the cursor stays on its row

    // A locked column keeps the cursor but takes nothing typed; a search still writes it.
    r.BloqueaColumna(1, true);
    // The lock does not stop the cursor from entering the column. That keeps the next check
    // meaningful, since the key is typed on the locked cell itself.
    EXPECT_TRUE(r.MueveA(0, 1));
    r.Teclea(QLatin1Char('Z'));
    EXPECT_FALSE(r.Editando());
    EXPECT_EQ(r.Celda(0, 1), QStringLiteral("A"));
    // EscribeEnCelda goes past the lock that stopped Teclea, so a value chosen in a search can
    // still fill a column closed to typing.
    EXPECT_TRUE(r.EscribeEnCelda(QStringLiteral("Q")));
    EXPECT_EQ(r.Celda(0, 1), QStringLiteral("Q"));

    // Headings and widths, when the grid has them.
    r.PonEncabezados({{QStringLiteral("Clave"), 900}, {QStringLiteral("Descripción"), 3000}});
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    VistaRejilla v(r);
    v.AplicaColumnas();
    // The heading width of 900 becomes 60 pixels, fifteen units to the pixel.
    EXPECT_EQ(v.columnWidth(0), 60);
    EXPECT_TRUE(v.isColumnHidden(3));
}

TEST(ModeloRejilla, ElAnfitrionPuedeVetarUnMovimientoDeCelda)
{
    // The host sees every user move, within a row too, after the typed text became the cell's.
    struct Eventos : EventosRejilla {
        void CambioCelda(int, int) override {}
        void MarcaCambioBorrada() override {}
        Validacion ValidaCelda(int, int, const QString&) override { return Validacion::Acepta; }
        bool ValidaRenglon(int) override { return false; }
        bool AntesMoverCelda(int) override { return false; }
        bool AntesBorrarRenglon() override { return false; }
        void CambioColumna(int) override {}
        void DespuesCambioRenglon(int) override {}
        void KeyPress(int&) override {}
        bool TeclaEditor(int) override { return false; }
        bool TeclaEditor2(int) override { return false; }
        // Called with the cell being left and the one aimed at; true refuses the move. The typed
        // text is already stored by then, so the decision can rest on datos->Celda, and the
        // recorded line shows that value.
        bool AntesMoverA(int fila, int columna, int filaDestino, int colDestino) override
        {
            vistos << QStringLiteral("%1,%2>%3,%4 %5").arg(fila).arg(columna).arg(filaDestino).arg(colDestino).arg(
                          datos->Celda(fila, columna));
            if (datos->Celda(fila, columna) == QStringLiteral("X")) return true;
            if (datos->Celda(fila, columna) == QStringLiteral("Y")) {
                // PonCursor does not come back through this method, so placing the cursor from
                // inside the veto cannot recurse. The grid must then leave the cursor where the
                // host put it.
                datos->PonCursor(fila, 0);  // refused, and the cursor placed by the host
                return true;
            }
            return false;
        }
        // Must point at the grid before the first user move, since AntesMoverA reads it without a
        // check.
        RejillaDatos* datos = nullptr;
        QStringList vistos;
    } eventos;
    RejillaDatos r(ColumnasModelo());
    eventos.datos = &r;
    r.PonEventos(&eventos);
    r.PonRenglones(3);
    r.Teclea(QLatin1Char('X'));
    // The X is stored first and then vetoed, so the step returns false, the cursor stays in column
    // 0 and the host has seen "0,0>0,1 X".
    EXPECT_FALSE(r.PasoAdelante());
    EXPECT_EQ(r.Col(), 0);
    EXPECT_EQ(eventos.vistos, QStringList{QStringLiteral("0,0>0,1 X")});
    r.PonCelda(0, 0, QStringLiteral("1"));
    EXPECT_TRUE(r.MueveA(0, 1));
    r.Teclea(QLatin1Char('Y'));
    // Refused from 0,1 because of the Y. Column 0 below proves that the host's own PonCursor won,
    // since a plain refusal would have left the cursor in column 1.
    EXPECT_FALSE(r.MueveA(1, 1));
    EXPECT_EQ(r.Fila(), 0);
    EXPECT_EQ(r.Col(), 0);
    // A program move is not the user's: no veto.
    r.PonCursor(2, 1);
    // Three user attempts were seen: the refused step, the accepted move and the refused one.
    // Neither this PonCursor nor the one made inside the veto adds a fourth.
    EXPECT_EQ(eventos.vistos.size(), 3);
}

TEST(VistaRejilla, LasTeclasLleganALaRejillaYElCursorSeVe)
{
    struct Eventos : EventosRejilla {
        void CambioCelda(int, int) override {}
        void MarcaCambioBorrada() override {}
        Validacion ValidaCelda(int, int, const QString&) override { return Validacion::Acepta; }
        bool ValidaRenglon(int) override { return false; }
        bool AntesMoverCelda(int) override { return false; }
        bool AntesBorrarRenglon() override
        {
            // Counts the request and answers true, which keeps the row. The later move to row 2
            // needs all three rows still there.
            ++borrados;
            return true;
        }
        void CambioColumna(int) override {}
        void DespuesCambioRenglon(int) override {}
        void KeyPress(int&) override {}
        bool TeclaEditor(int) override { return false; }
        bool TeclaEditor2(int) override { return false; }
        int borrados = 0;
    } eventos;
    RejillaDatos r(ColumnasModelo());
    r.PonEventos(&eventos);
    r.PonRenglones(3);
    VistaRejilla v(r);
    v.show();
    v.setFocus();
    QTest::keyClicks(&v, QStringLiteral("12"));
    // The digits show in the view while they are still being typed; it is the Tab that follows
    // which stores them and moves one column right.
    EXPECT_EQ(v.model()->index(0, 0).data().toString(), QStringLiteral("12"));
    QTest::keyClick(&v, Qt::Key_Tab);
    EXPECT_EQ(r.Celda(0, 0), QStringLiteral("12"));
    EXPECT_EQ(v.currentIndex(), v.model()->index(0, 1));
    QTest::keyClick(&v, Qt::Key_Down);
    EXPECT_EQ(v.currentIndex(), v.model()->index(1, 1));
    QTest::keyClick(&v, Qt::Key_F2);
    EXPECT_TRUE(r.Editando());
    // Escape ends the edit opened by F2, so that the Delete after it is a request to remove the
    // row and not a key for the editor.
    QTest::keyClick(&v, Qt::Key_Escape);
    QTest::keyClick(&v, Qt::Key_Delete);
    EXPECT_EQ(eventos.borrados, 1);
    r.PonCursor(2, 2);
    // On a check box column the space bar marks the cell, and the view reads that state through
    // CheckStateRole and not as text.
    QTest::keyClick(&v, Qt::Key_Space);
    EXPECT_EQ(v.model()->index(2, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// Opening a catalogue tells the grid's view of its rows in a handful of notifications, not
// one a cell: the cost of drawing stays that of the rows, whatever their number.
class CargaDelModelo : public BaseCatalogos {};

TEST_P(CargaDelModelo, LaCargaAvisaPocasVecesSinReiniciar)
{
    QList<QVariantList> filas;
    // Descriptions run against the keys: key 1 is AGRUPADOR 60 and key 60 is AGRUPADOR 1. Loading
    // by key and sorting by description thus give opposite orders that one cell can tell apart.
    for (int i = 1; i <= 60; ++i) filas << QVariantList{i, QStringLiteral("AGRUPADOR %1").arg(61 - i), 1};
    Filas(MiembroAgrupadorProducto(), filas);
    auto e = Abre(MiembroAgrupadorProducto(), false);
    // The model and its spies are attached before Carga, so the whole load is counted.
    ModeloRejilla m(e->g());
    AvisosDelModelo a(m);
    e->ctl->Carga();
    // The grid holds one row more than the 60 stored.
    EXPECT_EQ(m.rowCount(), 61);
    EXPECT_EQ(m.index(59, 1).data().toString(), QStringLiteral("AGRUPADOR 1"));
    // The bound is fixed and does not depend on the rows: one notification per cell would already
    // give 180 for 60 rows of three values.
    EXPECT_LE(a.datos.count(), 8);
    EXPECT_EQ(a.reinicios.count(), 0);
    a.datos.clear();
    // Sorting by description brings AGRUPADOR 1 from row 59 to row 0, under the same small bound
    // as the load.
    e->Haz(QStringLiteral("descripcion"));
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("AGRUPADOR 1"));
    EXPECT_LE(a.datos.count(), 8);
}

// A TEST_P suite runs only when it is instantiated, and the name must be that of the fixture
// above.
PROVEXA_INSTANCIA_MOTORES(CargaDelModelo);

}  // namespace
