// The life of a count document without its window: the toolbar and banners after each load and
// event, the save of its lines, its audit text, two workstations on one new folio, and saves
// and line writes over a document another workstation changed or applied.

#include "base_conteo.h"
#include "core/version_documento.h"
#include "inventory/physical/textos_conteo.h"
#include "requests/folio_solicitud.h"

using namespace provexa;
using namespace provexa::conteo;
using namespace provexa::pruebas;
using ui::BotonBarra;

namespace {

class DocumentoConteoPrueba : public PruebaConteo {
protected:
    // The record buttons enabled, in toolbar order, and whether Cancel shows.
    static QString Barra(const EstadoConteo& e)
    {
        QString r;
        for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Baja, BotonBarra::Cambio, BotonBarra::Inicio,
                             BotonBarra::Anterior, BotonBarra::Siguiente, BotonBarra::Fin, BotonBarra::Localizar,
                             BotonBarra::Otro, BotonBarra::Guardar, BotonBarra::Cerrar})
            r += e.barra.Habilitado(b) && e.barra.Visible(b) ? QLatin1Char('1') : QLatin1Char('0');
        return r + (e.barra.Visible(BotonBarra::Cancelar) ? QStringLiteral(" cancelar") : QString());
    }
    void Documento(int folio, const char* estatus)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoInventarioFisico (EMP_Clave, CIF_ForClave, "
                                                    "CIF_Folio, CIF_Fecha, ALM_Clave, CIF_Observaciones, CIF_Estatus) "
                                                    "VALUES (1, 0, ?, ?, 1, 'OBS', ?)"),
                                     {folio, QDate(2026, 3, folio), QString::fromLatin1(estatus)}),
                  1);
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleInventarioFisico (EMP_Clave, CIF_ForClave, "
                                                    "CIF_Folio, CIF_Fecha, DIF_Consecutivo, PRD_Codigo, DIF_ExiTeorica, "
                                                    "DIF_ExiFisica, DIF_Costo) VALUES (1, 0, ?, ?, 1, 'A1', 3, 4, 2.5)"),
                                     {folio, QDate(2026, 3, folio)}),
                  1);
    }
};

TEST_P(DocumentoConteoPrueba, PrimerDocumentoSoloCierraHastaQueSeGuarda)
{
    auto d = Abre();
    // No document: folio 1 and the day, only Close.
    EXPECT_TRUE(d->estado.primerDocumento);
    EXPECT_TRUE(d->estado.mensajeALTA);
    EXPECT_EQ(d->encabezado.folio, 1);
    EXPECT_EQ(d->encabezado.fecha, QDate(2026, 3, 15));
    EXPECT_EQ(Barra(d->estado), QStringLiteral("00000000001"));
    EXPECT_FALSE(d->estado.imprimir);
    // The header complete: editing; Cancel starts folio 1 again.
    ASSERT_TRUE(d->ValidaAlmacen(1));
    EXPECT_FALSE(d->ValidaEncabezado());
    EXPECT_EQ(Barra(d->estado), QStringLiteral("00000000010 cancelar"));
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("4")));
    d->Cancelar();
    EXPECT_EQ(d->encabezado.folio, 1);
    EXPECT_EQ(d->lineas.Total(), 0);
    EXPECT_EQ(Barra(d->estado), QStringLiteral("00000000001"));

    ASSERT_TRUE(d->ValidaAlmacen(1));
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("4")));
    ASSERT_TRUE(d->Guarda());
    EXPECT_FALSE(d->estado.primerDocumento);
    EXPECT_FALSE(d->estado.mensajeALTA);
    EXPECT_EQ(Barra(d->estado), QStringLiteral("11111111101"));
    // Cancel no longer offers folio 1 as a new document.
    ASSERT_TRUE(Captura(*d, 2, QStringLiteral("B2"), QStringLiteral("1")));
    d->Cancelar();
    EXPECT_FALSE(d->estado.mensajeALTA);
    EXPECT_FALSE(d->estado.primerDocumento);
    EXPECT_EQ(Barra(d->estado), QStringLiteral("11111111101"));
    EXPECT_EQ(Cuerpos().size(), 1);
}

TEST_P(DocumentoConteoPrueba, AplicadoYCanceladoSeMuestranConSuLeyendaYSinCambios)
{
    Documento(1, "");
    Documento(2, "A");
    Documento(3, "B");
    auto d = Abre();
    // The latest capture date shows first.
    EXPECT_EQ(d->encabezado.folio, 3);
    struct Caso {
        int folio;
        bool actualizada, baja;
    } const casos[] = {{1, false, false}, {2, true, false}, {3, false, true}};
    for (const Caso& c : casos) {
        d->BuscaFolio(c.folio);
        SCOPED_TRACE(c.folio);
        EXPECT_EQ(d->estado.mensajeACTUALIZADA, c.actualizada);
        EXPECT_EQ(d->estado.mensajeBAJA, c.baja);
        EXPECT_EQ(d->estado.RejillaEditable(), !c.actualizada && !c.baja);
        EXPECT_FALSE(d->estado.fecha);
        EXPECT_TRUE(d->estado.imprimir);
        EXPECT_EQ(Barra(d->estado), QStringLiteral("11111110101"));
        EXPECT_EQ(d->lineas.Texto(1, kColClave), QStringLiteral("A1"));
        EXPECT_EQ(d->lineas.Texto(1, kColDescripcion), QStringLiteral("A1"));
        EXPECT_EQ(d->lineas.Texto(1, kColCosto), QStringLiteral("2.5"));
    }
    // An unknown folio starts a new document with it.
    d->BuscaFolio(9);
    EXPECT_TRUE(d->estado.mensajeALTA);
    EXPECT_EQ(d->encabezado.folio, 9);
    EXPECT_EQ(d->lineas.Total(), 0);
}

TEST_P(DocumentoConteoPrueba, RenglonBorradoYGuardadoDejaLosDemasNumerados)
{
    auto d = Abre();
    Nuevo(*d, 1, {{"A1", "1"}, {"B2", "2"}, {"C3", "3"}});
    // Two more lines of the stored document, each written at once.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                           "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('D4', 'D4', 1, 2101, 1, 1, 1, 1);"
                           "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                           "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('E5', 'E5', 1, 2101, 1, 1, 1, 1)"));
    ASSERT_TRUE(Captura(*d, 4, QStringLiteral("D4"), QStringLiteral("4")));
    ASSERT_TRUE(Captura(*d, 5, QStringLiteral("E5"), QStringLiteral("5")));
    EXPECT_FALSE(d->estado.Edicion());
    EXPECT_EQ(Lineas(1).size(), 5);

    dialogos.porOmision = Respuesta::Si;
    ASSERT_TRUE(d->EliminaRenglon(2));
    EXPECT_TRUE(d->estado.Edicion());
    EXPECT_EQ(d->lineas.Total(), 4);
    ASSERT_TRUE(d->Guarda());
    EXPECT_EQ(Lineas(1), (QStringList{"1|A1|0|1|0", "2|C3|0|3|0", "3|D4|0|4|0", "4|E5|0|5|0"}));
    // A count after a deletion saves the whole document: the stored lines keep the grid's order.
    ASSERT_TRUE(d->EliminaRenglon(1));
    ASSERT_TRUE(Captura(*d, 3, QStringLiteral("E5"), QStringLiteral("7")));
    EXPECT_FALSE(d->estado.Edicion());
    EXPECT_EQ(Lineas(1), (QStringList{"1|C3|0|3|0", "2|D4|0|4|0", "3|E5|0|7|0"}));
    // A line given another product: its count saves the whole document too, the old product gone.
    ASSERT_TRUE(Captura(*d, 2, QStringLiteral("A1"), QStringLiteral("8")));
    EXPECT_EQ(Lineas(1), (QStringList{"1|C3|0|3|0", "2|A1|0|8|0", "3|E5|0|7|0"}));
    // Then single lines again.
    ASSERT_TRUE(Captura(*d, 3, QStringLiteral("E5"), QStringLiteral("9")));
    EXPECT_EQ(Lineas(1), (QStringList{"1|C3|0|3|0", "2|A1|0|8|0", "3|E5|0|9|0"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Accion = 3")).toInt(), 3);
}

TEST_P(DocumentoConteoPrueba, BitacoraCuentaRenglonesYSumaEnteraDeLoContado)
{
    auto d = Abre();
    Nuevo(*d, 1, {{"A1", "10"}, {"B2", "2.5"}});
    dialogos.respuestas = {Respuesta::Si};
    ASSERT_TRUE(d->Baja());
    EXPECT_TRUE(d->estado.mensajeBAJA);
    EXPECT_EQ(Filas(QStringLiteral("SELECT BIT_Modulo, BIT_Accion, BIT_Descripcion FROM GEN_Bitacora ORDER BY BIT_Accion")),
              (QStringList{"30|1|Inv. Físico - Alta - Folio: 1 Fecha: 15/Mar/2026 Alm: 1 con Renglones = 2 Cantidad "
                           "Existecia Física: 12",
                           "30|2|Inv. Físico - Baja - Folio: 1 Fecha: 15/Mar/2026 Alm: 1 con Renglones = 2 Cantidad "
                           "Existecia Física: 12"}));
    EXPECT_EQ(Cuerpos().value(0).section(QLatin1Char('|'), 2, 2), QStringLiteral("B"));
}

TEST_P(DocumentoConteoPrueba, DosEstacionesConElMismoFolioNuevoGuardanAmbos)
{
    auto a = Abre();
    auto b = Abre(base->Abre());
    ASSERT_EQ(a->encabezado.folio, 1);
    ASSERT_EQ(b->encabezado.folio, 1);
    ASSERT_TRUE(a->ValidaAlmacen(1));
    ASSERT_TRUE(b->ValidaAlmacen(1));
    ASSERT_TRUE(Captura(*a, 1, QStringLiteral("A1"), QStringLiteral("1")));
    ASSERT_TRUE(Captura(*b, 1, QStringLiteral("B2"), QStringLiteral("2")));
    ASSERT_TRUE(a->Guarda());
    dialogos.Limpia();
    ASSERT_TRUE(b->Guarda());
    EXPECT_EQ(b->encabezado.folio, 2);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::MensajeFolioMovido(2, 1)), 1);
    EXPECT_EQ(Lineas(1), QStringList{"1|A1|0|1|0"});
    EXPECT_EQ(Lineas(2), QStringList{"1|B2|0|2|0"});
    // The second one is a stored document from now on: its changes update folio 2.
    ASSERT_TRUE(Captura(*b, 1, QStringLiteral("B2"), QStringLiteral("5")));
    EXPECT_EQ(Lineas(2), QStringList{"1|B2|0|5|0"});
    EXPECT_EQ(Lineas(1), QStringList{"1|A1|0|1|0"});
}

// What another workstation does to the stored document meanwhile.
enum class OtraEstacion { Cambia, Aplica };

TEST_P(DocumentoConteoPrueba, OtraEstacionCambiaOAplicaYNadaSeEscribe)
{
    for (OtraEstacion otra : {OtraEstacion::Cambia, OtraEstacion::Aplica}) {
        SCOPED_TRACE(int(otra));
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleInventarioFisico; DELETE FROM INV_CuerpoInventarioFisico"));
        auto a = Abre();
        Nuevo(*a, 1, {{"A1", "1"}, {"B2", "2"}});
        auto segunda = base->Abre();
        auto b = Abre(segunda);
        b->BuscaFolio(1);
        if (otra == OtraEstacion::Cambia) {
            ASSERT_TRUE(Captura(*b, 2, QStringLiteral("B2"), QStringLiteral("9")));
        } else {
            // The application of the counts marks the document as any write outside its form does.
            ASSERT_EQ(segunda->EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoInventarioFisico SET CIF_Estatus = 'A', ") +
                                             SumaVersion() + QStringLiteral(" WHERE CIF_Folio = 1")),
                      1);
        }
        const QStringList cuerpos = Cuerpos(), lineas = Lineas(1);
        dialogos.Limpia();
        // The line written at once is refused, and so is the save.
        EXPECT_FALSE(Captura(*a, 1, QStringLiteral("A1"), QStringLiteral("7")));
        EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
        EXPECT_FALSE(a->Guarda());
        EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 2);
        EXPECT_EQ(Cuerpos(), cuerpos);
        EXPECT_EQ(Lineas(1), lineas);
        // Nor is its cancellation.
        dialogos.respuestas = {Respuesta::Si};
        EXPECT_FALSE(a->Baja());
        EXPECT_EQ(Cuerpos(), cuerpos);
    }
}

TEST_P(DocumentoConteoPrueba, AlmacenAjenoNoSeGuardaNiEscribe)
{
    auto d = Abre();
    Nuevo(*d, 1, {{"A1", "1"}});
    const QStringList antes = Lineas(1);
    gAlmacenUsuario = 2;
    EXPECT_FALSE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("6")));
    EXPECT_FALSE(d->Guarda());
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_FALSE(d->Baja());
    EXPECT_EQ(Lineas(1), antes);
    EXPECT_EQ(Cuerpos().value(0).section(QLatin1Char('|'), 2, 2), QString());
}

// What the count's editor refuses never reaches the tables by another road: cells written
// straight (a loader, a future window) are refused at the save and at a counted line's write,
// with the window's own message, and nothing is stored.
TEST_P(DocumentoConteoPrueba, GuardadoRehusaLoQueLaVentanaRehusa)
{
    const struct {
        const char* fisica;
        QDate fecha;
        QString mensaje;
    } casos[] = {
        {"-3", QDate(2026, 3, 15), QStringLiteral("No es posible capturar inventario físico negativo, Verifique...")},
        {"abc", QDate(2026, 3, 15), QStringLiteral("La cantidad física del renglón 1 debe ser un número: «abc» no lo es.")},
        {"1000000000000000", QDate(2026, 3, 15),
         QStringLiteral("La cantidad excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...")},
        {"4", QDate(9999, 12, 31),
         QStringLiteral("La fecha 31/12/9999 está fuera del rango que se puede registrar (del 01/01/1900 al 31/12/2099).")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fisica);
        auto d = Abre();
        d->BuscaFolio(1);
        ASSERT_TRUE(d->ValidaAlmacen(1));
        d->encabezado.fecha = c.fecha;
        d->CambiaCelda(1, kColClave, QStringLiteral("A1"));
        d->CambiaCelda(1, kColFisica, QString::fromLatin1(c.fisica));
        dialogos.Limpia();
        EXPECT_FALSE(d->Guarda());
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_TRUE(Cuerpos().isEmpty());
    }
    // A count made elsewhere, saved as the value it is.
    for (const char* fisica : {"-3", "100000000000000"}) {
        SCOPED_TRACE(fisica);
        auto d = Abre();
        d->BuscaFolio(1);
        ConteoFisico c = d->Conteo();
        c.almacen = 1;
        c.lineas.push_back({QStringLiteral("A1"), QString(), Moneda(), TextoAMoneda(QString::fromLatin1(fisica)), Moneda()});
        dialogos.Limpia();
        EXPECT_FALSE(d->Guarda(c));
        EXPECT_EQ(dialogos.Textos().size(), 1);
        EXPECT_TRUE(Cuerpos().isEmpty());
    }
    // A stored count's line written as it is counted.
    auto d = Abre();
    Nuevo(*d, 1, {{"A1", "1"}});
    const QStringList antes = Lineas(1);
    for (const char* fisica : {"-3", "abc", "1000000000000000"}) {
        SCOPED_TRACE(fisica);
        dialogos.Limpia();
        bool fallida = false;
        d->CambiaCelda(1, kColFisica, QString::fromLatin1(fisica), &fallida);
        EXPECT_TRUE(fallida);
        EXPECT_EQ(dialogos.Textos().size(), 1);
        EXPECT_EQ(Lineas(1), antes);
    }
    // The line's write itself, as a loader would call it.
    EXPECT_EQ(EscribeRenglonConteo(*con, d->Llave(), d->Documento.VersionCargada(), QDate(2026, 3, 15),
                                   {QStringLiteral("A1"), Moneda(), TextoAMoneda(QStringLiteral("-3")), Moneda()}),
              EscrituraRenglon::Rehusado);
    EXPECT_EQ(Lineas(1), antes);
}

TEST_P(DocumentoConteoPrueba, ConteoHechoFueraDeLaVentanaRehusaUnProductoRepetido)
{
    // The window refuses a product counted on a second line; a count made elsewhere with one
    // product twice (whatever the case of its code) is refused alike, in the window's words, and
    // nothing is stored, on both engines.
    for (const QString& segundo : {QStringLiteral("A1"), QStringLiteral(" a1 ")}) {
        SCOPED_TRACE(segundo.toStdString());
        auto d = Abre();
        d->BuscaFolio(1);
        ConteoFisico c = d->Conteo();
        c.almacen = 1;
        c.lineas.push_back({QStringLiteral("A1"), QString(), Moneda(), TextoAMoneda(QStringLiteral("4")), Moneda()});
        c.lineas.push_back({segundo, QString(), Moneda(), TextoAMoneda(QStringLiteral("2")), Moneda()});
        dialogos.Limpia();
        EXPECT_FALSE(d->Guarda(c));
        EXPECT_EQ(dialogos.Textos(), QStringList{conteo::textos::kProductoRepetido});
        EXPECT_TRUE(Cuerpos().isEmpty());
    }
}

PROVEXA_INSTANCIA_MOTORES(DocumentoConteoPrueba);

}  // namespace
