// The list-building grids without a window: the minimum rows and growth, a row moved down into
// the first empty row, a key listed already, a row removed after the question, and the total of
// amounts with cents on exact money.

#include <gtest/gtest.h>

#include <optional>

#include "core/valores.h"
#include "support/dialogos_guion.h"
#include "treasury/pagos/lista_documentos.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;

DefinicionLista DefinicionPruebaLista(bool claveTexto)
{
    DefinicionLista d;
    d.columnas = {{QStringLiteral("Folio"), 960, false, false},
                  {QStringLiteral("Nombre"), 3000, false, false},
                  {QStringLiteral("Importe"), 960, true, false},
                  {QStringLiteral("Oculta"), 0, false, true}};
    d.columnaClave = 0;
    d.claveTexto = claveTexto;
    d.columnaImporte = 2;
    d.titulo = QStringLiteral("Lista");
    d.duplicado = QStringLiteral("Ya esta agregado.");
    d.pregunta = QStringLiteral("¿Lo quita?");
    return d;
}

QStringList RenglonPruebaLista(int n, const char* importe = "10.00")
{
    return {QString::number(n), QStringLiteral("NOMBRE %1").arg(n), QString::fromLatin1(importe), QStringLiteral("x")};
}

TEST(ListaDocumentos, RenglonesMinimosCrecimientoYLimpieza)
{
    ListaDocumentos l(DefinicionPruebaLista(false));
    EXPECT_EQ(l.Datos().Renglones(), kRenglonesListaMinimo);
    QString total;
    l.alCambiarTotal = [&total](const QString& t) { total = t; };

    std::vector<QStringList> treinta;
    for (int i = 1; i <= 30; ++i) treinta.push_back(RenglonPruebaLista(i, "1,000.05"));
    l.Llena(treinta);
    // A filled grid ends with one empty row.
    EXPECT_EQ(l.Datos().Renglones(), 31);
    EXPECT_TRUE(l.Vacio(30));
    EXPECT_EQ(l.Renglones().size(), 30u);
    EXPECT_EQ(total, QStringLiteral("30,001.50"));
    EXPECT_EQ(l.Renglones().back().value(3), QStringLiteral("x"));

    // Emptied: the rows stay, the total is 0.
    l.Limpia();
    EXPECT_EQ(l.Datos().Renglones(), 31);
    EXPECT_TRUE(l.Renglones().empty());
    EXPECT_EQ(total, QStringLiteral("0.00"));
}

TEST(ListaDocumentos, PasaAlPrimerVacioRechazaDuplicadoYQuitaConPregunta)
{
    DialogosGuionados dialogos;
    ListaDocumentos busqueda(DefinicionPruebaLista(false));
    ListaDocumentos lista(DefinicionPruebaLista(false));
    std::vector<QStringList> encontrados;
    for (int i = 1; i <= 23; ++i) encontrados.push_back(RenglonPruebaLista(i, i == 1 ? "1,000.30" : "0.10"));
    busqueda.Llena(encontrados);

    // An empty search row: nothing.
    busqueda.Datos().PonCursor(23, 0);
    busqueda.PasaActualA(lista);
    EXPECT_TRUE(lista.Renglones().empty());

    // The first two, each into the first empty row of the list.
    busqueda.Datos().PonCursor(0, 0);
    busqueda.PasaActualA(lista);
    busqueda.PasaActualA(lista);  // the row below moved up under the cursor
    EXPECT_EQ(lista.Datos().Celda(0, 0), QStringLiteral("1"));
    EXPECT_EQ(lista.Datos().Celda(1, 0), QStringLiteral("2"));
    EXPECT_EQ(lista.TextoTotal(), QStringLiteral("1,000.40"));

    // Listed already (compared as numbers): told, not added, gone from the search grid.
    busqueda.Llena({RenglonPruebaLista(3), {QStringLiteral("002"), QStringLiteral("OTRO"), QStringLiteral("5.00")}});
    busqueda.Datos().PonCursor(1, 0);
    busqueda.PasaActualA(lista);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Ya esta agregado.")});
    EXPECT_EQ(lista.Renglones().size(), 2u);
    EXPECT_EQ(busqueda.Renglones().size(), 1u);

    // 21 rows filled: the 22nd adds a row at the end.
    for (int i = 3; i <= 22; ++i) lista.Agrega(RenglonPruebaLista(i));
    EXPECT_EQ(lista.Datos().Renglones(), 22);
    EXPECT_EQ(lista.Datos().Celda(21, 0), QStringLiteral("22"));

    // Removal: No keeps the row, Yes takes it out; an empty row asks nothing.
    QString total;
    lista.alCambiarTotal = [&total](const QString& t) { total = t; };
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    lista.Datos().PonCursor(0, 0);
    lista.QuitaActual();
    EXPECT_EQ(total, QStringLiteral("1,200.40"));
    lista.QuitaActual();
    EXPECT_EQ(dialogos.Textos(), (QStringList{QStringLiteral("¿Lo quita?"), QStringLiteral("¿Lo quita?")}));
    EXPECT_EQ(lista.Datos().Celda(0, 0), QStringLiteral("2"));
    EXPECT_EQ(total, QStringLiteral("200.10"));
    EXPECT_EQ(lista.Datos().Renglones(), kRenglonesListaMinimo);
    dialogos.Limpia();
    lista.Limpia();
    lista.QuitaActual();
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

TEST(ListaDocumentos, ClaveDeTextoSeComparaExacta)
{
    DialogosGuionados dialogos;
    ListaDocumentos lista(DefinicionPruebaLista(true));
    EXPECT_EQ(lista.Agrega({QStringLiteral("120-1"), QString(), QStringLiteral("1.00")}),
              ListaDocumentos::Agregado::Agregado);
    EXPECT_EQ(lista.Agrega({QStringLiteral("120"), QString(), QStringLiteral("1.00")}),
              ListaDocumentos::Agregado::Agregado);
    EXPECT_EQ(lista.Agrega({QStringLiteral("RA-7"), QString(), QStringLiteral("1.00")}),
              ListaDocumentos::Agregado::Agregado);
    EXPECT_EQ(lista.Agrega({QStringLiteral("120-1"), QString(), QStringLiteral("1.00")}),
              ListaDocumentos::Agregado::Duplicado);
    EXPECT_EQ(lista.Renglones().size(), 3u);
}

// Amounts summing past the money type leave the list no total: it shows blank, never what was
// left of it.
TEST(ListaDocumentos, TotalMasAllaDelTipoQuedaEnBlanco)
{
    ListaDocumentos l(DefinicionPruebaLista(false));
    QString total = QStringLiteral("sin avisar");
    l.alCambiarTotal = [&total](const QString& t) { total = t; };
    std::vector<QStringList> renglones;
    for (int i = 1; i <= 9; ++i) renglones.push_back(RenglonPruebaLista(i, "99,999,999,999,999.99"));
    l.Llena(renglones);
    EXPECT_EQ(l.Total(), Moneda::DeDiezmilesimos(8999999999999999100));
    renglones.push_back(RenglonPruebaLista(10, "99,999,999,999,999.99"));
    l.Llena(renglones);
    EXPECT_EQ(l.Total(), std::nullopt);
    EXPECT_EQ(total, QString());
    EXPECT_EQ(l.TextoTotal(), QString());
}

}  // namespace
}  // namespace provexa::pruebas
