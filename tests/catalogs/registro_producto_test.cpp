// The product record routine and the window's states without widgets, on both engines: saves
// with and without a change of code (the question, its answers, a save failing after the
// change), two workstations saving one new code, deletes, the first-product state, a code
// handed over by the purchase receipt, saves that are refused or fail inside a move, the
// supervisor check of a changed subline, and the entry rules of the level boxes and keys.

#include "base_productos.h"

#include "platform/sql/errores.h"

namespace provexa::pruebas {
namespace {

using namespace catalogos::accion_producto;
using ui::BotonBarra;

// Fixture that drives a real RegistroProducto against a database and an in-memory window, so the
// record's behaviour can be checked without widgets. A test opens a product with Abre, edits it
// with Cambia or CambiaCodigo, and calls Guarda, Baja or Navega. It then compares three things:
// the record's own fields and flags, what dialogos and ventana recorded, and the rows read back by
// SQL. Answers to questions have to be queued in dialogos->respuestas before the call that asks
// them. Tests that need other data change the tables first and then call Carga.
class RegistroProductos : public PruebaProductos {
protected:
    void SetUp() override
    {
        PruebaProductos::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be tested here before con is used to build the record.
        if (IsSkipped() || HasFatalFailure()) return;
        registro = std::make_unique<RegistroProducto>(con, ventana);
    }
    void TearDown() override
    {
        // The record works on the connection and the window, so it goes before the base takes its
        // own state down. GoogleTest runs TearDown even after a skipped SetUp; resetting the empty
        // pointer then does nothing.
        registro.reset();
        PruebaProductos::TearDown();
    }
    // The window opened on a product and ready to be changed.
    void Abre(const QString& codigo)
    {
        // An unknown code does not fail in AbreConCodigo, it starts a new product, hence the check
        // of MensajeALTA. Short codes are padded, so codigo must be given in full, "000002" and
        // not "2". A failed ASSERT here leaves only this helper; the calling test goes on.
        registro->Carga();
        registro->AbreConCodigo(codigo);
        ASSERT_FALSE(registro->MensajeALTA) << codigo.toStdString();
        ASSERT_EQ(registro->campos.Codigo, codigo);
    }
    // A typed change of a field.
    void Cambia(QString CamposProducto::*campo, const QString& valor)
    {
        // Takes a pointer to member so that one helper serves any plain text field. The assignment
        // alone tells the record nothing; MarcaCambio does what typing in the window would.
        registro->campos.*campo = valor;
        registro->MarcaCambio();
    }
    // The code changed through the change button.
    void CambiaCodigo(const QString& nuevo)
    {
        // Follows the order of the window: the change button first, then the new text, then
        // leaving the field, which must accept the code. Nothing is written to the database until
        // Guarda.
        registro->Cambio();
        registro->campos.Codigo = nuevo;
        ASSERT_TRUE(registro->SaleCodigo());
    }
    long Referencias(const QString& codigo)
    {
        // Counts price list rows, the references that make a change of code ask its question and a
        // delete be refused.
        return NuloALargo(Valor(QStringLiteral("SELECT COUNT(*) FROM FAC_DetalleListaPrecio WHERE PRD_Codigo = ?"),
                                {codigo}));
    }
    // Rows of the reorder history, which names products without a foreign key.
    long Historia(const QString& codigo)
    {
        // The code is bound twice, once for each subquery. A product with one row in each table
        // gives 2.
        return NuloALargo(Valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM PSR_ProductoGenerado WHERE PRD_Codigo = ?) "
                                               "+ (SELECT COUNT(*) FROM PSR_ProductoDescartado WHERE PRD_Codigo = ?)"),
                                {codigo, codigo}));
    }
    QString Descripcion(const QString& codigo)
    {
        // A product that does not exist reads as an empty text, which one test uses to show that a
        // code is gone.
        return NuloATexto(Valor(QStringLiteral("SELECT PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = ?"), {codigo}));
    }

    // Declared before registro so that it outlives it: members are destroyed in reverse order.
    VentanaProductoMemoria ventana;
    std::unique_ptr<RegistroProducto> registro;
};

// With the code untouched, Guarda must ask nothing, give one notice and write one audit row.
TEST_P(RegistroProductos, GuardarConElMismoCodigoNoPreguntaYDejaSuAuditoria)
{
    Abre(QStringLiteral("000002"));
    EXPECT_EQ(registro->campos.Proveedor, QStringLiteral("2"));
    EXPECT_EQ(registro->campos.NivelDescripcion[1], QStringLiteral("SubLINEA 1"));
    Cambia(&CamposProducto::Descripcion, QStringLiteral("HOJAS OFICIO"));
    EXPECT_TRUE(registro->HayCambios());
    registro->Guarda();
    EXPECT_FALSE(registro->GuardadoRechazado);
    // The save is told in the status line, with the product's code.
    EXPECT_EQ(dialogos->avisos, QStringList{QStringLiteral("Producto 000002 guardado.")});
    EXPECT_FALSE(registro->HayCambios());
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Descripcion(QStringLiteral("000002")), QStringLiteral("HOJAS OFICIO"));
    EXPECT_EQ(AuditoriasProducto(), 1);
    // Read without a filter, which works because the count just above proves there is a single
    // audit row. A save of an existing product is action 3; the delete test finds 2.
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora"))), QStringLiteral("3"));
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora"))),
              QStringLiteral("Codigo: 000002 Desc: HOJAS OFICIO Lin: 1 SLi: 1 SSL: 0 SSS: 0"));
}

TEST_P(RegistroProductos, CambiosDeCodigoConYSinFilasQueLoNombran)
{
    struct Caso {
        const char* anterior;
        const char* nuevo;
        std::optional<Respuesta> respuesta;  // nothing: no question is asked
        const char* queda;                   // the code the product ends with
        const char* descripcion;             // and its description
    };
    // The cases share one database and their order matters. The refused change leaves 000003 in
    // place for the accepted one to start from; the other way round, 000003 would no longer exist
    // when opened.
    const Caso casos[] = {
        {"000001", "000008", std::nullopt, "000008", "RENOMBRADO"},  // nothing names it: changed directly
        {"000003", "000009", Respuesta::No, "000003", "TONER NEGRO"},  // a price list names it: kept
        {"000003", "000009", Respuesta::Si, "000009", "RENOMBRADO"},   // ... or carried everywhere
    };
    // One row in each history table for both products, so Historia starts at 2. No foreign key
    // carries these rows along, so the save itself has to move them. Those of 000001 also show
    // that history alone does not raise the question.
    Ejecuta(QStringLiteral("INSERT INTO PSR_ProductoGenerado (ALM_Clave, SMSC_Consecutivo, PRD_Codigo) VALUES (1, 7, '000001');"
                           "INSERT INTO PSR_ProductoDescartado (ALM_Clave, PRD_Codigo) VALUES (1, '000001');"
                           "INSERT INTO PSR_ProductoGenerado (ALM_Clave, SMSC_Consecutivo, PRD_Codigo) VALUES (1, 7, '000003');"
                           "INSERT INTO PSR_ProductoDescartado (ALM_Clave, PRD_Codigo) VALUES (1, '000003')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.anterior) + " -> " + c.nuevo);
        const QString anterior = QString::fromLatin1(c.anterior), nuevo = QString::fromLatin1(c.nuevo),
                      queda = QString::fromLatin1(c.queda);
        // Taken before the save: the references must be the same in number afterwards, whichever
        // code ends up holding them.
        const long referencias = Referencias(anterior);
        const long auditorias = AuditoriasProducto();
        dialogos->Limpia();
        if (c.respuesta) dialogos->respuestas = {*c.respuesta};
        Abre(anterior);
        Cambia(&CamposProducto::Descripcion, QStringLiteral("RENOMBRADO"));
        CambiaCodigo(nuevo);
        registro->Guarda();
        // A question that was not expected would also be counted here, so the direct change is
        // proved silent.
        EXPECT_EQ(dialogos->mostrados.size(), c.respuesta ? 1u : 0u);
        if (c.respuesta && !dialogos->mostrados.empty()) {
            EXPECT_EQ(dialogos->mostrados.at(0).texto,
                      QStringLiteral("El código %1 sera cambiado por el %2 y todos los datos que se relacionen con dicho "
                                     "código (Facturas, Listas de PRecios, Pedidos, Cotizaciones, etc). ¿DESEA REALIZAR "
                                     "EL CAMBIO? ")
                          .arg(anterior, nuevo));
            EXPECT_EQ(dialogos->mostrados.at(0).titulo, QStringLiteral("CAMBIO DE CODIGO"));
        }
        // The code that must be left with nothing. When 000003 is kept, otro is 000009; when the
        // change is accepted, queda is 000009 and otro is 000003.
        const QString otro = queda == anterior ? nuevo : anterior;
        EXPECT_FALSE(Codigos().contains(otro));
        EXPECT_TRUE(Codigos().contains(queda));
        EXPECT_EQ(Referencias(queda), referencias);
        EXPECT_EQ(Referencias(otro), 0);
        EXPECT_EQ(Historia(queda), 2);
        EXPECT_EQ(Historia(otro), 0);
        EXPECT_EQ(registro->campos.Codigo, queda);
        // Both fields must agree after either answer, so that no change of code is left pending.
        EXPECT_EQ(registro->campos.CodigoOLD, queda);
        EXPECT_FALSE(registro->HayCambios());
        // Answering No drops the whole save and not just the new code: RENOMBRADO had been typed,
        // yet the product keeps TONER NEGRO, has no pending changes and gets no audit row.
        EXPECT_EQ(Descripcion(queda), QString::fromLatin1(c.descripcion));
        EXPECT_EQ(AuditoriasProducto(), auditorias + (queda == anterior ? 0 : 1));
        EXPECT_FALSE(con->EnTransaccion());
    }
    EXPECT_EQ(Descripcion(QStringLiteral("000003")), QString());  // gone
}

// The change of code and the save of the fields must stand or fall together: when the second
// fails, the first is undone, no audit row remains and no transaction is left open.
TEST_P(RegistroProductos, UnGuardadoQueFallaTrasElCambioDejaElCodigoAnteriorEnTodo)
{
    Abre(QStringLiteral("000001"));
    Cambia(&CamposProducto::Agrupador, QStringLiteral("99"));  // no such product group: the save fails
    CambiaCodigo(QStringLiteral("000008"));
    registro->Guarda();
    EXPECT_TRUE(registro->GuardadoRechazado);
    EXPECT_TRUE(registro->HayCambios());
    EXPECT_FALSE(dialogos->mostrados.empty());
    EXPECT_EQ(dialogos->mostrados.at(0).titulo, QStringLiteral("ERROR DESCONOCIDO DE BASE DE DATOS"));
    EXPECT_TRUE(Codigos().contains(QStringLiteral("000001")));
    EXPECT_FALSE(Codigos().contains(QStringLiteral("000008")));
    EXPECT_EQ(AuditoriasProducto(), 0);
    EXPECT_FALSE(con->EnTransaccion());

    // Put right, the same change is saved once, under the new code.
    registro->GuardadoRechazado = false;
    registro->campos.Agrupador.clear();
    registro->Guarda();
    EXPECT_FALSE(registro->GuardadoRechazado);
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("000002"), QStringLiteral("000003"), QStringLiteral("000008")}));
    EXPECT_EQ(AuditoriasProducto(), 1);
}

TEST_P(RegistroProductos, DosEstacionesGuardanElMismoCodigoNuevo)
{
    // A second connection to the same database plays the other workstation.
    const sql::ConexionRef otra = base->Abre();
    VentanaProductoMemoria ventana2;
    RegistroProducto segundo(otra, ventana2);
    registro->Carga();
    registro->Alta();
    // gConexion is global, so it is pointed at the connection of whichever workstation acts next.
    // Both call Alta before either saves, which is why both are offered 000004, the one after
    // 000003.
    gConexion = otra;
    segundo.Carga();
    segundo.Alta();
    ASSERT_EQ(registro->campos.Codigo, QStringLiteral("000004"));
    ASSERT_EQ(segundo.campos.Codigo, QStringLiteral("000004"));
    registro->campos.Descripcion = QStringLiteral("PRIMERO");
    segundo.campos.Descripcion = QStringLiteral("SEGUNDO");

    gConexion = con;
    registro->Guarda();
    EXPECT_FALSE(registro->GuardadoRechazado);
    gConexion = otra;
    segundo.Guarda();
    // Set back to the fixture's connection before the checks, and before otra and segundo go out
    // of scope.
    gConexion = con;
    EXPECT_TRUE(segundo.GuardadoRechazado);
    // The late workstation must not overwrite the first. It stays in the new-product state with
    // its typed text, so nothing entered is lost.
    EXPECT_TRUE(segundo.MensajeALTA);
    EXPECT_TRUE(segundo.HayCambios());
    EXPECT_EQ(segundo.campos.Descripcion, QStringLiteral("SEGUNDO"));
    EXPECT_EQ(Descripcion(QStringLiteral("000004")), QStringLiteral("PRIMERO"));
    EXPECT_EQ(AuditoriasProducto(), 1);
}

TEST_P(RegistroProductos, UnProductoNombradoEnOtrosArchivosNoSeBorra)
{
    Abre(QStringLiteral("000003"));
    // Even with Si queued, a product named by a price list is kept, and the record stays on it.
    dialogos->respuestas = {Respuesta::Si};
    registro->Baja();
    EXPECT_EQ(dialogos->Cuenta(textos_producto::kBorradoRelacionado), 1);
    EXPECT_TRUE(Codigos().contains(QStringLiteral("000003")));
    EXPECT_EQ(registro->campos.Codigo, QStringLiteral("000003"));
    EXPECT_EQ(AuditoriasProducto(), 0);

    // No price list names 000001, so the same answer deletes it. The refused delete left no audit
    // row, so the one read below belongs to this delete.
    Abre(QStringLiteral("000001"));
    dialogos->respuestas = {Respuesta::Si};
    registro->Baja();
    EXPECT_FALSE(Codigos().contains(QStringLiteral("000001")));
    EXPECT_EQ(registro->campos.Codigo, QStringLiteral("000003"));  // the last product
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT BIT_Accion FROM GEN_Bitacora"))), QStringLiteral("2"));
}

TEST_P(RegistroProductos, UnaTablaVaciaAbreEnElPrimerProducto)
{
    // Rows that name products go first, then the products. The row with code '0' stays and does
    // not count as a product: TotalREG is still 0.
    Ejecuta(QStringLiteral("DELETE FROM FAC_DetalleListaPrecio; DELETE FROM INV_ProveedorProducto; "
                           "DELETE FROM GEN_Producto WHERE PRD_Codigo <> '0'"));
    registro->Carga();
    EXPECT_TRUE(registro->MensajeALTA);
    EXPECT_EQ(registro->campos.Codigo, QStringLiteral("000001"));
    EXPECT_EQ(registro->campos.Clave, QStringLiteral("1"));
    EXPECT_EQ(registro->TotalREG, 0);
    EXPECT_EQ(ventana.Habilitados(), QStringLiteral("btnGUARDAR"));

    // The first product is saved with the code shown.
    registro->campos.Descripcion = QStringLiteral("PRIMERO");
    for (auto* t : {&registro->campos.Impuesto[0], &registro->campos.Moneda, &registro->campos.UnidadCompra,
                    &registro->campos.UnidadVenta})
        *t = QStringLiteral("1");
    registro->MarcaCambio();
    registro->Guarda();
    EXPECT_FALSE(registro->GuardadoRechazado) << dialogos->Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("000001")}));
    EXPECT_EQ(registro->TotalREG, 1);
    EXPECT_FALSE(registro->MensajeALTA);
}

TEST_P(RegistroProductos, AltaProponeElSiguienteCodigoEnLosSegmentosDeLaMascara)
{
    struct Caso {
        const char* mascara;
        const char* mayor;      // the highest code stored
        const char* propuesto;  // "": none proposed, the code field stays empty
    };
    // The next code is the stored digits plus one, taken across the separators and laid out again
    // in the mask: 002 999 is 2999, so 3000 gives 003 000, and 01 02 09 gives 01 02 10. At 999 999
    // nothing is proposed, yet the new-product state is still entered.
    const Caso casos[] = {
        {"999 999", "002 001", "002 002"},
        {"999 999", "002 999", "003 000"},
        {"99 99 99", "01 02 09", "01 02 10"},
        {"999999", "000041", "000042"},
        {"999 999", "999 999", ""},  // the mask holds no further code
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.mayor);
        Ejecuta(QStringLiteral("DELETE FROM FAC_DetalleListaPrecio; DELETE FROM INV_ProveedorProducto; "
                               "DELETE FROM GEN_Producto WHERE PRD_Codigo <> '0'"));
        Mascara(QString::fromLatin1(c.mascara), true);
        // The only product stored, so Carga opens on it and Alta counts from it.
        Producto(QString::fromLatin1(c.mayor), QStringLiteral("MAYOR"), 0);
        registro->Carga();
        ASSERT_EQ(registro->campos.Codigo, QString::fromLatin1(c.mayor));
        registro->Alta();
        EXPECT_TRUE(registro->MensajeALTA);
        EXPECT_EQ(registro->campos.Codigo, QString::fromLatin1(c.propuesto));
    }
}

TEST_P(RegistroProductos, UnCodigoDesconocidoDeLaRecepcionEsUnProductoNuevoConLosValoresDelAnterior)
{
    registro->Carga();
    ASSERT_EQ(registro->campos.Codigo, QStringLiteral("000003"));
    // Set in the record and never saved, so finding it in the new product shows that the values
    // come from the fields on screen and not from the stored row.
    registro->campos.Agrupador = QStringLiteral("1");
    // The code arrives short and is padded to 000055. Abre cannot be used, as it requires an
    // existing product.
    registro->AbreConCodigo(QStringLiteral("55"));
    const CamposProducto& c = registro->campos;
    EXPECT_EQ(c.Codigo, QStringLiteral("000055"));
    EXPECT_TRUE(registro->MensajeALTA);
    EXPECT_TRUE(registro->HayCambios());
    EXPECT_TRUE(c.Descripcion.isEmpty());
    EXPECT_EQ(c.FechaAlta, QDate::currentDate());
    EXPECT_EQ(c.Nivel[0], QStringLiteral("1"));
    EXPECT_EQ(c.Nivel[1], QStringLiteral("1"));
    EXPECT_EQ(c.UnidadCompra, QStringLiteral("1"));
    EXPECT_EQ(c.Impuesto[0], QStringLiteral("1"));
    EXPECT_EQ(c.Moneda, QStringLiteral("1"));
    EXPECT_EQ(c.Agrupador, QStringLiteral("1"));
    EXPECT_EQ(ventana.Habilitados(), QStringLiteral("btnOTRO btnGUARDAR"));
}

TEST_P(RegistroProductos, UnGuardadoRehusadoOFallidoAbandonaElMovimiento)
{
    struct Caso {
        const char* nombre;
        QString CamposProducto::*campo;
        const char* valor;
        bool tomado;
    };
    // The valid case stores HOJAS in 000002, the text that the last check of the test expects to
    // find untouched.
    const Caso casos[] = {
        {"sin descripción", &CamposProducto::Descripcion, "", false},
        {"moneda inexistente", &CamposProducto::Moneda, "99", false},
        {"válido", &CamposProducto::Descripcion, "HOJAS", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->Limpia();
        Abre(QStringLiteral("000002"));
        Cambia(c.campo, QString::fromUtf8(c.valor));
        // Si answers the question Navega asks about pending changes, so the move depends on the
        // outcome of the save: on success it goes on to 000003, otherwise it stays on 000002 with
        // the change pending.
        dialogos->respuestas = {Respuesta::Si};
        registro->Navega(kSiguiente);
        EXPECT_EQ(dialogos->Cuenta(textos_producto::kGuardarCambios), 1);
        EXPECT_EQ(registro->campos.Codigo, QString::fromLatin1(c.tomado ? "000003" : "000002"));
        EXPECT_EQ(registro->HayCambios(), !c.tomado);
        // Unlike a direct Guarda, Navega must leave the flag lowered even after a refused save, or
        // it would affect the next action.
        EXPECT_FALSE(registro->GuardadoRechazado);
    }
    // Declining the question discards the change and moves.
    Abre(QStringLiteral("000002"));
    Cambia(&CamposProducto::Descripcion, QStringLiteral("DESCARTADA"));
    dialogos->respuestas = {Respuesta::No};
    registro->Navega(kAnterior);
    EXPECT_EQ(registro->campos.Codigo, QStringLiteral("000001"));
    EXPECT_FALSE(registro->HayCambios());
    EXPECT_EQ(Descripcion(QStringLiteral("000002")), QStringLiteral("HOJAS"));
}

// A new company has no units, tax or currency types, yet a new product proposes them as 1: the save
// names every empty catalogue at once, or the missing key when the catalogue has others, and keeps
// the product to be saved, rather than failing in the database.
TEST_P(RegistroProductos, UnaClavePropuestaQueNoExisteSeNombraAlGuardar)
{
    struct Caso {
        const char* sql;
        QString mensaje;
        FocoProducto foco;
    };
    // The deletions add up from case to case, so the order is fixed. First currency 1 is missing
    // while 2 exists, which names the key; then currencies are empty; then taxes too; then units.
    // The focus goes to the first field lacking its catalogue, with units before taxes and taxes
    // before currency. Unit 0 stays but does not count as registered.
    const Caso casos[] = {
        {"INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (2, 'DOLARES'); "
         "DELETE FROM GEN_TipoMoneda WHERE TIM_Clave = 1",
         QStringLiteral("No existe el Tipo de Moneda registrado con la clave 1. Favor de verificar su captura..."),
         FocoProducto::Moneda},
        {"DELETE FROM GEN_TipoMoneda WHERE TIM_Clave = 2",
         QStringLiteral("Para guardar el producto falta registrar, cada uno en su opción del menú: tipos de moneda (uno "
                        "señalado como moneda base)."),
         FocoProducto::Moneda},
        // Several empty catalogues are named at once, before any field is checked.
        {"DELETE FROM GEN_TipoImpuesto WHERE TII_Clave = 1",
         QStringLiteral("Para guardar el producto falta registrar, cada uno en su opción del menú: tipos de impuesto y "
                        "tipos de moneda (uno señalado como moneda base)."),
         FocoProducto::Impuesto1},
        {"DELETE FROM GEN_Unidad WHERE UNI_Clave <> 0",
         QStringLiteral("Para guardar el producto falta registrar, cada uno en su opción del menú: unidades, tipos de "
                        "impuesto y tipos de moneda (uno señalado como moneda base)."),
         FocoProducto::UnidadCompra},
    };
    // The products name the units, taxes and currencies the cases delete, so they have to go
    // first. With none left, each Carga starts a new product.
    Ejecuta(QStringLiteral("DELETE FROM FAC_DetalleListaPrecio; DELETE FROM INV_ProveedorProducto; "
                           "DELETE FROM GEN_Producto WHERE PRD_Codigo <> '0'"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        dialogos->Limpia();
        Ejecuta(QString::fromLatin1(c.sql));
        registro->Carga();
        ASSERT_TRUE(registro->MensajeALTA);
        registro->campos.Descripcion = QStringLiteral("PRIMERO");
        for (auto* t : {&registro->campos.Impuesto[0], &registro->campos.Moneda, &registro->campos.UnidadCompra,
                        &registro->campos.UnidadVenta})
            *t = QStringLiteral("1");
        registro->MarcaCambio();
        registro->Guarda();
        EXPECT_TRUE(registro->GuardadoRechazado);
        // Compares the whole list, so a second message for the same save would fail the test.
        EXPECT_EQ(dialogos->Textos(), QStringList{c.mensaje});
        EXPECT_TRUE(dialogos->avisos.isEmpty());
        EXPECT_EQ(ventana.foco, c.foco);
        EXPECT_TRUE(registro->HayCambios());
        EXPECT_TRUE(Codigos().isEmpty());
    }
}

TEST_P(RegistroProductos, CambiarLaPartidaPideLaClaveDelSupervisor)
{
    Parametros().EMP_CambiarPartida = true;
    // The refusal has to come first: once accepted, 2101 is the stored subline, and entering it
    // again would be no change.
    for (const bool acepta : {false, true}) {
        SCOPED_TRACE(acepta ? "aceptada" : "rehusada");
        dialogos->Limpia();
        int pedidas = 0;
        // Set again in each round because it captures that round's counter by reference.
        registro->PideSupervisor = [&] {
            ++pedidas;
            return acepta;
        };
        Abre(QStringLiteral("000002"));
        registro->campos.Nivel[1] = QStringLiteral("2101");
        registro->MarcaCambio();
        registro->Guarda();
        EXPECT_EQ(pedidas, 1);
        EXPECT_EQ(dialogos->Cuenta(textos_producto::kPartida), 1);
        EXPECT_EQ(registro->GuardadoRechazado, !acepta);
        // Nivel[1] is stored as SLI_Clave: a refused key must leave the old value 1 in the table.
        EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT SLI_Clave FROM GEN_Producto WHERE PRD_Codigo = '000002'"))),
                  QString::fromLatin1(acepta ? "2101" : "1"));
        if (!acepta) {
            EXPECT_EQ(ventana.foco, FocoProducto::Codigo);
        }
        registro->GuardadoRechazado = false;
    }
    // The subline as loaded asks nothing.
    int pedidas = 0;
    // Would accept if called, so only the counter can show that nobody was asked. The product now
    // holds 2101, which proves the comparison is with the subline as loaded.
    registro->PideSupervisor = [&] { return ++pedidas > 0; };
    Abre(QStringLiteral("000002"));
    Cambia(&CamposProducto::Descripcion, QStringLiteral("SIN PARTIDA NUEVA"));
    registro->Guarda();
    EXPECT_EQ(pedidas, 0);
}

// TEST_P only defines the tests; this supplies the engines they run on.
PROVEXA_INSTANCIA_MOTORES(RegistroProductos);

}  // namespace
}  // namespace provexa::pruebas
