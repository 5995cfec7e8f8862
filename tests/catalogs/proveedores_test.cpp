/*
 * Drives the supplier window's logic through RegistroProveedor, with an in-memory window in place
 * of a real one and a database beneath. A test fills campos, runs one action through
 * ManejaProveedor and then looks at the fields, the flags, the buttons, the dialogs shown and the
 * stored rows. RevisaGuardadoProveedor, the check made before a save, is also called on its own,
 * because ManejaProveedor saves without its required-field rules. The fixture starts with the
 * reserved row 0 and suppliers 1 and 2, so the key proposed next is 3. State such as
 * ErrorAlGuardar and MensajeALTA stays in the record between actions, and some tests set it by
 * hand first.
 */
#include <functional>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/base_proveedores.h"
#include "core/basedatos.h"

using namespace provexa;
using namespace provexa::pruebas;
using ui::BotonBarra;
namespace ap = accion_proveedor;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own to
// instantiate.
class Proveedores : public PruebaProveedores {};

// Every field with a value of its own; texts carry a quote.
CamposProveedor CamposCompletos(const QString& clave, const QString& marca)
{
    // The marker tells two sets of values apart: with "a" the street is a'2, with "b" it is b'2.
    // The running number makes every text differ, so two columns swapped in a save or a read show
    // up, and the quote breaks any statement that pastes a value in unescaped.
    CamposProveedor c;
    c.Clave = clave;
    c.OpcionTipo = kExtranjero;
    int n = 0;
    for (QString* t :
         {&c.Nombre, &c.Calle, &c.NumExterior, &c.NumInterior, &c.Colonia, &c.Ciudad, &c.Municipio, &c.Pais,
          &c.CodigoPostal, &c.Telefono, &c.Fax, &c.Correo, &c.Web, &c.RFC, &c.CURP, &c.ClabeBancaria, &c.Banco,
          &c.Sucursal, &c.Cuenta, &c.ContactoNombre, &c.ContactoDomicilio, &c.ContactoColonia, &c.ContactoCiudad,
          &c.ContactoMunicipio, &c.ContactoEstado, &c.ContactoPais, &c.ContactoCodigoP, &c.ContactoTel,
          &c.ContactoFax, &c.ContactoCorreo, &c.ContactoRFC})
        *t = QStringLiteral("%1'%2").arg(marca).arg(++n);
    // Replaces the numbered text given by the loop, so the name checks can look for O'Brien with
    // the marker.
    c.Nombre = QStringLiteral("O'Brien %1").arg(marca);
    // Key and text have to agree: 26 is SONORA in GEN_Estado. A test that changes one must change
    // the other, or the values read back will not match.
    c.Estado = 26;
    c.EstadoTexto = QStringLiteral("SONORA");
    c.Tipo = 2;
    c.Grupo = 3;
    c.Moneda = QStringLiteral("1");
    c.FechaAlta = QDate(2021, 3, 14);
    c.OpcionPago = kCredito;
    c.DiasCredito = QStringLiteral("30");
    c.TiempoEntrega = QStringLiteral("8");
    // Gives 1.5, 2.5 and so on up to 6.5, so a discount read into the wrong position is noticed.
    for (int i = 0; i < 6; ++i) c.Descuento[size_t(i)] = QStringLiteral("%1.5").arg(i + 1);
    return c;
}

// Compares field by field with EXPECT, so one run reports every difference instead of stopping at
// the first. A field added to CamposProveedor needs a line here, or its loss in a save goes
// unnoticed.
void ComparaCampos(const CamposProveedor& a, const CamposProveedor& b)
{
    EXPECT_EQ(a.Clave, b.Clave);
    EXPECT_EQ(a.OpcionTipo, b.OpcionTipo);
    EXPECT_EQ(a.Nombre, b.Nombre);
    EXPECT_EQ(a.Calle, b.Calle);
    EXPECT_EQ(a.NumExterior, b.NumExterior);
    EXPECT_EQ(a.NumInterior, b.NumInterior);
    EXPECT_EQ(a.Colonia, b.Colonia);
    EXPECT_EQ(a.Ciudad, b.Ciudad);
    EXPECT_EQ(a.Municipio, b.Municipio);
    EXPECT_EQ(a.Estado, b.Estado);
    EXPECT_EQ(a.EstadoTexto, b.EstadoTexto);
    EXPECT_EQ(a.Pais, b.Pais);
    EXPECT_EQ(a.CodigoPostal, b.CodigoPostal);
    EXPECT_EQ(a.Telefono, b.Telefono);
    EXPECT_EQ(a.Fax, b.Fax);
    EXPECT_EQ(a.Correo, b.Correo);
    EXPECT_EQ(a.Web, b.Web);
    EXPECT_EQ(a.RFC, b.RFC);
    EXPECT_EQ(a.CURP, b.CURP);
    EXPECT_EQ(a.Tipo, b.Tipo);
    EXPECT_EQ(a.Grupo, b.Grupo);
    EXPECT_EQ(a.Moneda, b.Moneda);
    EXPECT_EQ(a.FechaAlta, b.FechaAlta);
    EXPECT_EQ(a.ClabeBancaria, b.ClabeBancaria);
    EXPECT_EQ(a.Banco, b.Banco);
    EXPECT_EQ(a.Sucursal, b.Sucursal);
    EXPECT_EQ(a.Cuenta, b.Cuenta);
    EXPECT_EQ(a.ContactoNombre, b.ContactoNombre);
    EXPECT_EQ(a.ContactoDomicilio, b.ContactoDomicilio);
    EXPECT_EQ(a.ContactoColonia, b.ContactoColonia);
    EXPECT_EQ(a.ContactoCiudad, b.ContactoCiudad);
    EXPECT_EQ(a.ContactoMunicipio, b.ContactoMunicipio);
    EXPECT_EQ(a.ContactoEstado, b.ContactoEstado);
    EXPECT_EQ(a.ContactoPais, b.ContactoPais);
    EXPECT_EQ(a.ContactoCodigoP, b.ContactoCodigoP);
    EXPECT_EQ(a.ContactoTel, b.ContactoTel);
    EXPECT_EQ(a.ContactoFax, b.ContactoFax);
    EXPECT_EQ(a.ContactoCorreo, b.ContactoCorreo);
    EXPECT_EQ(a.ContactoRFC, b.ContactoRFC);
    EXPECT_EQ(a.OpcionPago, b.OpcionPago);
    EXPECT_EQ(a.DiasCredito, b.DiasCredito);
    EXPECT_EQ(a.TiempoEntrega, b.TiempoEntrega);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.Descuento[size_t(i)], b.Descuento[size_t(i)]) << i;
}

}  // namespace

TEST_P(Proveedores, MovimientosYLecturas)
{
    // Row 0 (reserved), suppliers 1 and 2.
    const struct {
        const char* clave;  // key field before the step
        int accion;
        const char* mostrada;  // key field after it
        const char* nombre;    // name shown after it
        bool conteo;           // the count step ran
    } casos[] = {
        {"2", ap::kPrimero, "1", "Papelera del Norte", true},
        {"1", ap::kUltimo, "2", "Sin documentos", true},
        {"2", ap::kAnterior, "1", "Papelera del Norte", true},
        {"1", ap::kSiguiente, "2", "Sin documentos", true},
        {"0", ap::kSiguiente, "1", "Papelera del Norte", true},
        // Past either end nothing changes, not even the count.
        {"1", ap::kAnterior, "1", "sin cambio", false},
        {"2", ap::kSiguiente, "2", "sin cambio", false},
        {"2", ap::kLeer, "2", "Sin documentos", true},
        {"1", 0, "1", "Papelera del Norte", true},  // any other code reads
    };
    // Each case gets a fresh window and record, so no case leans on the fields or focus left by
    // the one before. The name "sin cambio" and the count "?" are marks: if they survive the
    // action, nothing was read or counted.
    for (const auto& c : casos) {
        VentanaProveedorMemoria v;
        RegistroProveedor r(con, v);
        r.campos.Clave = QString::fromLatin1(c.clave);
        r.campos.Nombre = QStringLiteral("sin cambio");
        r.TOTALREG = QStringLiteral("?");
        // Steps start from the key in the field, not from a remembered position. From 0, next
        // gives 1; from 1, previous stays on 1, as row 0 is not reached by stepping back.
        r.ManejaProveedor(c.accion);
        EXPECT_FALSE(r.ErrorAlGuardar);
        EXPECT_EQ(r.campos.Clave, QString::fromLatin1(c.mostrada)) << c.clave << " " << c.accion;
        EXPECT_EQ(r.campos.Nombre, QString::fromUtf8(c.nombre)) << c.clave << " " << c.accion;
        // The count is 2 although the table has three rows, since the reserved row 0 is left out.
        EXPECT_EQ(r.TOTALREG, c.conteo ? QStringLiteral("2") : QStringLiteral("?")) << c.clave << " " << c.accion;
        EXPECT_FALSE(r.MensajeALTA);
        // Focus is checked just for the cases that read a supplier; a step past the end is not
        // held to any focus.
        if (c.conteo) {
            EXPECT_EQ(v.foco, FocoProveedor::Barra);
        }
    }
    // Running past either end is silent: no case may have opened a dialog.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Proveedores, UnaClaveQueNoExisteEsUnProveedorNuevoConLosValoresQueQuedan)
{
    VentanaProveedorMemoria v;
    RegistroProveedor r(con, v);
    // Loads supplier 2 first, so the record holds a stored supplier's values before the unknown
    // key is typed.
    r.ManejaProveedor(ap::kUltimo);
    ASSERT_EQ(r.campos.Clave, QStringLiteral("2"));
    // City, country and type are to survive into the new supplier; the name, the telephone and the
    // first discount, set next, are to be cleared.
    r.campos.Ciudad = QStringLiteral("Hermosillo");
    r.campos.Pais = QStringLiteral("México");
    r.campos.Tipo = 1;
    r.campos.Nombre = QStringLiteral("se va");
    r.campos.Telefono = QStringLiteral("se va");
    r.campos.Descuento[0] = QStringLiteral("3");
    r.campos.Clave = QStringLiteral("77");
    r.TOTALREG = QStringLiteral("?");
    // Key 77 is not stored, so reading it starts a new supplier instead of failing. The key typed
    // stays in the field.
    r.ManejaProveedor(ap::kLeer);
    EXPECT_TRUE(r.MensajeALTA);
    EXPECT_EQ(r.campos.Clave, QStringLiteral("77"));
    EXPECT_EQ(r.campos.Ciudad, QStringLiteral("Hermosillo"));
    EXPECT_EQ(r.campos.Pais, QStringLiteral("México"));
    EXPECT_EQ(r.campos.Tipo, 1);
    EXPECT_TRUE(r.campos.Nombre.isEmpty());
    EXPECT_TRUE(r.campos.Telefono.isEmpty());
    EXPECT_TRUE(r.campos.Descuento[0].isEmpty());
    EXPECT_EQ(r.campos.FechaAlta, QDate::currentDate());
    EXPECT_EQ(r.TOTALREG, QStringLiteral("?"));  // no count step
    // While a new supplier is being entered, moving between suppliers and the Otro button are off;
    // cancelling and saving are on.
    EXPECT_FALSE(v.Navegacion());
    EXPECT_FALSE(v.barra.Habilitado(BotonBarra::Otro));
    EXPECT_TRUE(v.barra.viCANCELAR());
    EXPECT_TRUE(v.barra.Habilitado(BotonBarra::Guardar));
}

TEST_P(Proveedores, AltaYCambioGuardanCadaColumna)
{
    VentanaProveedorMemoria v;
    RegistroProveedor r(con, v);
    // The highest stored key is 2, so 3 is proposed.
    r.ManejaProveedor(ap::kNuevaClave);
    ASSERT_EQ(r.campos.Clave, QStringLiteral("3"));
    // MensajeALTA marks the record as new, and the save reads it to choose between adding and
    // changing. It is set by hand here and must be false again after a successful save, or a
    // second save would try to add the same key.
    r.MensajeALTA = true;
    // Replaces the whole set of fields, the proposed key included, so the key is passed in again.
    r.campos = CamposCompletos(QStringLiteral("3"), QStringLiteral("a"));
    r.ManejaProveedor(ap::kGuardar);
    ASSERT_FALSE(r.ErrorAlGuardar);
    EXPECT_FALSE(r.MensajeALTA);
    EXPECT_EQ(r.TOTALREG, QStringLiteral("3"));
    EXPECT_EQ(r.TipoProveedor, kExtranjero);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 3")).toString(),
              QStringLiteral("O'Brien a"));
    // The state's key, not a position, and the payment terms as 1 for credit.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_EntidadFed FROM GEN_Proveedor WHERE PRO_Clave = 3")).toInt(), 26);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_TipoPago FROM GEN_Proveedor WHERE PRO_Clave = 3")).toInt(), 1);

    // A second record with its own window reads the row, so the comparison sees what the table
    // holds and not what the first record still has in memory.
    VentanaProveedorMemoria v2;
    RegistroProveedor leido(con, v2);
    leido.campos.Clave = QStringLiteral("3");
    leido.ManejaProveedor(ap::kLeer);
    ComparaCampos(leido.campos, CamposCompletos(QStringLiteral("3"), QStringLiteral("a")));
    // The description comes with the read: it is not among the fields that were saved, which carry
    // the currency's key 1.
    EXPECT_EQ(leido.DescripcionMoneda, QStringLiteral("PESOS"));
    EXPECT_EQ(leido.TipoProveedor, kExtranjero);

    // A change of every column but the key, saved over the stored row.
    CamposProveedor cambio = CamposCompletos(QStringLiteral("3"), QStringLiteral("b"));
    // The changes go to the other choice of each option, so a save that left the old value in
    // place would be caught by the comparison at the end.
    cambio.OpcionTipo = kNacional;
    cambio.OpcionPago = kContado;
    cambio.Estado = 9;
    cambio.EstadoTexto = QStringLiteral("CIUDAD DE MÉXICO");
    cambio.Tipo = 1;
    cambio.Grupo = 2;
    cambio.Moneda = QStringLiteral("0");
    cambio.FechaAlta = QDate(2022, 12, 31);
    cambio.DiasCredito = QStringLiteral("0");
    // leido read an existing supplier, so its MensajeALTA is not set and this save changes the row
    // instead of adding one.
    leido.campos = cambio;
    leido.ManejaProveedor(ap::kGuardar);
    ASSERT_FALSE(leido.ErrorAlGuardar);
    // Rows 0, 1, 2 and 3: the change did not add a fifth.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor")).toInt(), 4);

    VentanaProveedorMemoria v3;
    // A third fresh record, for the same reason as the second: the change has to be seen from the
    // table.
    RegistroProveedor otraVez(con, v3);
    otraVez.campos.Clave = QStringLiteral("3");
    otraVez.ManejaProveedor(ap::kLeer);
    ComparaCampos(otraVez.campos, cambio);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Proveedores, ConSoloLaFilaReservadaLaPrimeraClaveEs1)
{
    // Removes suppliers 1 and 2 and leaves row 0, the state of a catalogue with no supplier yet.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Proveedor WHERE PRO_Clave <> 0")), 2);
    VentanaProveedorMemoria v;
    RegistroProveedor r(con, v);
    // The last step shows row 0, the count finds no supplier: only a first one can be saved.
    r.ManejaProveedor(ap::kUltimo);
    EXPECT_EQ(r.campos.Clave, QStringLiteral("0"));
    EXPECT_EQ(r.TOTALREG, QStringLiteral("0"));
    // The window must be in the state of a new supplier though row 0 was found, as the reserved
    // row is not one to edit. The focus goes to the key so that another can be typed.
    EXPECT_TRUE(r.MensajeALTA);
    EXPECT_FALSE(v.Navegacion());
    EXPECT_FALSE(v.barra.Habilitado(BotonBarra::Otro));
    EXPECT_TRUE(v.barra.Habilitado(BotonBarra::Guardar));
    EXPECT_EQ(v.foco, FocoProveedor::Clave);
    r.ManejaProveedor(ap::kNuevaClave);
    EXPECT_EQ(r.campos.Clave, QStringLiteral("1"));
    // First on an empty catalogue proposes 1 too.
    r.campos.Clave = QStringLiteral("9");
    // Key 9 is put in the field first so that the 1 seen afterwards has to come from this step.
    r.ManejaProveedor(ap::kPrimero);
    EXPECT_EQ(r.campos.Clave, QStringLiteral("1"));

    // A table without even row 0: the last step leaves the window ready for supplier 1.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Proveedor")), 1);
    VentanaProveedorMemoria vacia;
    RegistroProveedor r2(con, vacia);
    r2.ManejaProveedor(ap::kUltimo);
    EXPECT_EQ(r2.campos.Clave, QStringLiteral("1"));
    EXPECT_TRUE(r2.MensajeALTA);
    // TablaVacia tells this state from the one above: with no row at all the key is already 1,
    // Otro stays enabled and there is nothing to cancel.
    EXPECT_TRUE(r2.TablaVacia);
    EXPECT_TRUE(vacia.barra.Habilitado(BotonBarra::Otro));
    EXPECT_FALSE(vacia.barra.viCANCELAR());
    EXPECT_FALSE(r2.ErrorAlGuardar);
}

TEST_P(Proveedores, UnProveedorConDocumentosNoSeBorra)
{
    // One row naming supplier 2 in another table is enough to hold back its delete.
    Inserta(QStringLiteral("INV_ProveedorProducto"),
            {{QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}, {QStringLiteral("PRO_Clave"), 2}});
    VentanaProveedorMemoria v;
    RegistroProveedor r(con, v);
    r.campos.Clave = QStringLiteral("2");
    r.ManejaProveedor(ap::kLeer);
    // The mark shows whether the count ran: it must survive a refused delete and be replaced after
    // a successful one.
    r.TOTALREG = QStringLiteral("?");
    r.ManejaProveedor(ap::kBorrar);
    EXPECT_TRUE(r.ErrorAlGuardar);
    EXPECT_EQ(r.TOTALREG, QStringLiteral("?"));
    // The fields stay as they were, so the window still shows the supplier that was not deleted.
    EXPECT_EQ(r.campos.Nombre, QStringLiteral("Sin documentos"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos_proveedor::kBorradoRelacionado);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 2")).toInt(), 1);
    // A failed delete has to close its transaction; one left open on this connection would swallow
    // the work that follows.
    EXPECT_FALSE(con->EnTransaccion());

    // Supplier 1 has no documents: it goes, and the count follows.
    r.ErrorAlGuardar = false;
    r.campos.Clave = QStringLiteral("1");
    r.ManejaProveedor(ap::kBorrar);
    EXPECT_FALSE(r.ErrorAlGuardar);
    // Supplier 2 is the one left; row 0 is again not counted.
    EXPECT_EQ(r.TOTALREG, QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 1")).toInt(), 0);
}

TEST_P(Proveedores, DosEstacionesConLaMismaClaveNueva)
{
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    VentanaProveedorMemoria va, vb;
    // Each record has its own connection, and the second uses the fixture's con, so the
    // transaction check at the end looks at the station that failed.
    RegistroProveedor a(otra, va), b(con, vb);
    // Neither has saved yet, so both are given key 3: proposing a key does not reserve it.
    a.ManejaProveedor(ap::kNuevaClave);
    b.ManejaProveedor(ap::kNuevaClave);
    ASSERT_EQ(a.campos.Clave, b.campos.Clave);
    a.campos = CamposCompletos(a.campos.Clave, QStringLiteral("a"));
    b.campos = CamposCompletos(b.campos.Clave, QStringLiteral("b"));
    a.MensajeALTA = b.MensajeALTA = true;

    a.ManejaProveedor(ap::kGuardar);
    ASSERT_FALSE(a.ErrorAlGuardar);
    b.ManejaProveedor(ap::kGuardar);
    // The second save fails with the duplicate-key message and stays a new supplier; the first
    // workstation's supplier is untouched.
    EXPECT_TRUE(b.ErrorAlGuardar);
    // Staying marked as new lets the user pick another key and save again without typing the rest;
    // were it cleared, the next save would be taken as a change of the other station's supplier.
    EXPECT_TRUE(b.MensajeALTA);
    EXPECT_EQ(b.campos.Nombre, QStringLiteral("O'Brien b"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kClaveDuplicada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 3")).toString(),
              QStringLiteral("O'Brien a"));
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(Proveedores, UnGuardadoRechazadoPorReferenciaNoSeDaPorHecho)
{
    VentanaProveedorMemoria v;
    RegistroProveedor r(con, v);
    r.campos = CamposCompletos(QStringLiteral("5"), QStringLiteral("a"));
    // The remaining fields are acceptable to the save, so the currency is what makes the database
    // refuse the row.
    r.campos.Moneda = QStringLiteral("99");  // no such currency
    r.MensajeALTA = true;
    r.TOTALREG = QStringLiteral("?");
    r.ManejaProveedor(ap::kGuardar);
    EXPECT_TRUE(r.ErrorAlGuardar);
    // A refusal must not look like a save: the record is still new, the count did not run and no
    // row 5 exists.
    EXPECT_TRUE(r.MensajeALTA);
    EXPECT_EQ(r.TOTALREG, QStringLiteral("?"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    // 547 is SQL Server's number for a foreign-key conflict, and the message must start with it on
    // whichever engine the test runs. The end of the text is left unchecked.
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 547, ")));
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos_proveedor::kTituloDesconocido);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 5")).toInt(), 0);
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(Proveedores, RevisionDelGuardadoEnSuOrden)
{
    // A complete set that passes the check, so that in each case below the refusal comes from the
    // change made to it and from nothing else.
    CamposProveedor completo = CamposCompletos(QStringLiteral("5"), QStringLiteral("a"));
    // The helper gives a'3 as exterior number, while the check asks for a number from 1 or S/N.
    completo.NumExterior = QStringLiteral("12");
    const ContextoSesion ctx;
    EXPECT_FALSE(RevisaGuardadoProveedor(ctx, completo, QString()));

    const struct {
        // Spoils a copy of the complete fields. A key of "0" counts as missing just like an empty
        // one, and a name of spaces like no name.
        std::function<void(CamposProveedor&)> cambia;
        // With one gap the message is that field's own sentence; with two or more it becomes a
        // list under a common heading. The order is that of the checks and not of the changes:
        // clearing Grupo and Clave names Grupo first.
        const char* mensaje;
        FocoProveedor foco;
        // True in the cases whose first gap is the street, exterior number, telephone, fax or
        // city; false for the group, type, state, key and name.
        bool focoCiudad;
    } casos[] = {
        // Several gaps are named at once, in the checks' order; the focus goes to the first.
        {[](CamposProveedor& c) { c.Grupo = 0; c.Clave = QStringLiteral("0"); },
         "Faltan estos datos requeridos. Favor de verificar su captura...\n- Grupo\n- Clave", FocoProveedor::Grupo,
         false},
        {[](CamposProveedor& c) { c.Tipo = 0; c.Grupo = 0; },
         "Faltan estos datos requeridos. Favor de verificar su captura...\n- Tipo\n- Grupo", FocoProveedor::Tipo, false},
        {[](CamposProveedor& c) { c.NumExterior.clear(); c.Fax.clear(); },
         "Faltan estos datos requeridos. Favor de verificar su captura...\n- No.Exterior (un número desde 1, o S/N)\n- Fax",
         FocoProveedor::NumExterior, true},
        {[](CamposProveedor& c) { c.Grupo = 0; }, "Seleccione un Grupo, por favor...", FocoProveedor::Grupo, false},
        {[](CamposProveedor& c) { c.Tipo = 0; }, "Seleccione un Tipo de Proveedor, por favor...", FocoProveedor::Tipo,
         false},
        {[](CamposProveedor& c) { c.Estado = 0; }, "Seleccione un Estado, por favor...", FocoProveedor::Estado, false},
        {[](CamposProveedor& c) { c.Clave = QString(); }, "La clave es dato requerido. Favor de verificar su captura...",
         FocoProveedor::Clave, false},
        {[](CamposProveedor& c) { c.Nombre = QStringLiteral("  "); },
         "El nombre es dato requerido. Favor de verificar su captura...", FocoProveedor::Nombre, false},
        {[](CamposProveedor& c) { c.Calle.clear(); }, "El campo calle es dato requerido. Favor de verificar su captura...",
         FocoProveedor::Calle, true},
        {[](CamposProveedor& c) { c.NumExterior = QStringLiteral("0"); },
         "El campo numero exterior es dato requerido. Favor de verificar su captura...", FocoProveedor::NumExterior, true},
        {[](CamposProveedor& c) { c.NumExterior.clear(); },
         "El campo numero exterior es dato requerido. Favor de verificar su captura...", FocoProveedor::NumExterior, true},
        {[](CamposProveedor& c) { c.Telefono.clear(); }, "El teléfono es dato requerido. Favor de verificar su captura...",
         FocoProveedor::Telefono, true},
        {[](CamposProveedor& c) { c.Fax.clear(); }, "El campo fax es dato requerido. Favor de verificar su captura...",
         FocoProveedor::Fax, true},
        {[](CamposProveedor& c) { c.Ciudad.clear(); }, "La Ciudad es dato requerido. Favor de verificar su captura...",
         FocoProveedor::Ciudad, true},
    };
    for (const auto& c : casos) {
        // Works on a copy, so the gaps of one case do not reach the next.
        CamposProveedor campos = completo;
        c.cambia(campos);
        const auto rechazo = RevisaGuardadoProveedor(ctx, campos, QString());
        // Stops here if nothing was refused, as the lines below read through the result.
        ASSERT_TRUE(rechazo) << c.mensaje;
        EXPECT_EQ(rechazo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(rechazo->foco, c.foco) << c.mensaje;
        EXPECT_EQ(rechazo->focoCiudad, c.focoCiudad) << c.mensaje;
    }
    // S/N is taken in any mix of upper and lower case, but the slash is needed: SN is refused, as
    // are zero, a negative number and an empty text.
    for (const char* sn : {"S/N", "s/n", "S/n", "1"}) EXPECT_TRUE(NumeroExteriorValido(QString::fromLatin1(sn))) << sn;
    for (const char* no : {"0", "", "-3", "SN"}) EXPECT_FALSE(NumeroExteriorValido(QString::fromLatin1(no))) << no;

    // The RFC only when the company asks for it.
    completo.RFC.clear();
    // With the parameter still off, an empty RFC passes.
    EXPECT_FALSE(RevisaGuardadoProveedor(ctx, completo, QString()));
    // The parameter is shared state outside the record and stays on for the rest of this test, so
    // the RFC has to be filled in again before the account is checked.
    Parametros().PAR_RFCProveedor = true;
    const auto rfc = RevisaGuardadoProveedor(ctx, completo, QString());
    ASSERT_TRUE(rfc);
    EXPECT_EQ(rfc->mensaje, QStringLiteral("El campo RFC es dato requerido. Favor de verificar su captura..."));

    // With the accounting link the account needs a name, except for the entity that keeps none.
    completo.RFC = QStringLiteral("x");
    Parametros().EMP_EnlaceContable = true;
    // The third argument is the account's name. Empty, it is refused now that the link is on; the
    // earlier checks also passed it empty and were not refused for it.
    const auto cuenta = RevisaGuardadoProveedor(ctx, completo, QString());
    ASSERT_TRUE(cuenta);
    EXPECT_EQ(cuenta->foco, FocoProveedor::PrimeraCuenta);
    EXPECT_FALSE(RevisaGuardadoProveedor(ctx, completo, QStringLiteral("PROVEEDORES")));
    // The exception depends on the name in the company row: once it is stored, the same call with
    // an empty account name passes.
    Inserta(QStringLiteral("GEN_Empresa"),
            {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("EMP_Nombre"), QStringLiteral("Agua de Marseno")}});
    EXPECT_FALSE(RevisaGuardadoProveedor(ctx, completo, QString()));
}

TEST_P(Proveedores, LoQueSusColumnasNoPuedenSignificarSeRechazaNombrandoElCampo)
{
    // Refused by the window's check and by the save below it alike, on both engines, naming
    // the field; nothing is written. What fits is stored as typed.
    const ContextoSesion ctx;
    const struct {
        // Each case changes a complete, valid set, so the message names the fields spoiled here
        // and no others.
        std::function<void(CamposProveedor&)> cambia;
        const char* mensaje;  // of the save; the window's check tells the same
        FocoProveedor foco;
        // Counted from 0, while the message counts from 1: position 5 is % Descuento 6. It stays 0
        // in the cases that are not about a discount.
        int descuento = 0;  // which discount field takes the focus
    } casos[] = {
        {[](CamposProveedor& c) { c.DiasCredito = QStringLiteral("-3"); },
         "El campo Días de crédito no puede ser negativo; tiene -3. No se guardó nada.", FocoProveedor::DiasCredito},
        {[](CamposProveedor& c) { c.DiasCredito = QStringLiteral("1.5"); },
         "El campo Días de crédito admite solo números enteros; 1.5 tiene decimales. No se guardó nada.",
         FocoProveedor::DiasCredito},
        {[](CamposProveedor& c) { c.TiempoEntrega = QStringLiteral("2.000"); },
         "El campo Tiempo de entrega admite solo números enteros; 2.000 tiene decimales. No se guardó nada.",
         FocoProveedor::TiempoEntrega},
        {[](CamposProveedor& c) { c.TiempoEntrega = QStringLiteral("3000000000"); },
         "El campo Tiempo de entrega no cabe: admite valores de 0 a 2147483647. No se guardó nada.",
         FocoProveedor::TiempoEntrega},
        {[](CamposProveedor& c) { c.Descuento[0] = QStringLiteral("-5"); },
         "El campo % Descuento 1 debe estar entre 0 y 100; tiene -5. No se guardó nada.", FocoProveedor::Descuento, 0},
        {[](CamposProveedor& c) { c.Descuento[5] = QStringLiteral("150"); },
         "El campo % Descuento 6 debe estar entre 0 y 100; tiene 150. No se guardó nada.", FocoProveedor::Descuento, 5},
        {[](CamposProveedor& c) { c.Descuento[1] = QStringLiteral("1.00005"); },
         "El campo % Descuento 2 admite hasta 4 decimales; 1.00005 tiene más. No se guardó nada.",
         FocoProveedor::Descuento, 1},
        {[](CamposProveedor& c) { c.Descuento[2] = QStringLiteral("abc"); },
         "El campo % Descuento 3 debe ser un número; «abc» no lo es. No se guardó nada.", FocoProveedor::Descuento, 2},
        {[](CamposProveedor& c) { c.Colonia = QStringLiteral("CENTRO") + QChar(0) + QStringLiteral("X"); },
         "El campo Colonia contiene un carácter nulo (código 0), que no se puede guardar. Bórrelo y vuelva a escribir "
         "el texto. No se guardó nada.",
         FocoProveedor::Ninguno},
        // Every one is named at once.
        {[](CamposProveedor& c) {
             // With two faults the closing sentence "No se guardó nada" moves to the head of the
             // list and is said once. The focus goes to the first one named, the credit days.
             c.DiasCredito = QStringLiteral("-3");
             c.Descuento[0] = QStringLiteral("150");
         },
         "No se guardó nada:\n- El campo Días de crédito no puede ser negativo; tiene -3.\n- El campo % Descuento 1 "
         "debe estar entre 0 y 100; tiene 150.",
         FocoProveedor::DiasCredito},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // Key 5 is free in the fixture, so a row found under it afterwards can only come from the
        // save being tested.
        CamposProveedor campos = CamposCompletos(QStringLiteral("5"), QStringLiteral("a"));
        campos.NumExterior = QStringLiteral("12");
        c.cambia(campos);
        const auto rechazo = RevisaGuardadoProveedor(ctx, campos, QString());
        ASSERT_TRUE(rechazo);
        EXPECT_EQ(rechazo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(rechazo->foco, c.foco);
        EXPECT_EQ(rechazo->descuento, c.descuento);

        // The save is then run without the check before it, to show that the refusal also holds
        // for a caller that skips the check.
        VentanaProveedorMemoria v;
        RegistroProveedor r(con, v);
        r.campos = campos;
        r.MensajeALTA = true;
        // The list of dialogs is shared by the cases, so it is emptied for the count of one below
        // to belong to this case.
        dialogos.mostrados.clear();
        r.ManejaProveedor(ap::kGuardar);
        EXPECT_TRUE(r.ErrorAlGuardar);
        EXPECT_TRUE(r.MensajeALTA);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        // Looks for the message inside the dialog's text instead of comparing the whole, so other
        // words around it are allowed.
        EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QString::fromUtf8(c.mensaje))) << dialogos.mostrados[0].texto.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 5")).toInt(), 0);
        // The refusal must leave no transaction open, or the next case would start inside it.
        EXPECT_FALSE(con->EnTransaccion());
    }

    // At the edges it fits, and is read back as typed.
    CamposProveedor borde = CamposCompletos(QStringLiteral("5"), QStringLiteral("a"));
    borde.NumExterior = QStringLiteral("12");
    borde.DiasCredito = QStringLiteral("0");
    // 2147483647 is the largest signed 32-bit integer and the upper limit named in the refusal
    // above.
    borde.TiempoEntrega = QStringLiteral("2147483647");
    // The values sit on the limits: 0 and 100 for the range, 1.0001 and 99.9999 for four decimals,
    // where 1.00005 was refused for having five. The empty fifth shows that a discount may be left
    // out.
    borde.Descuento = {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("1.0001"), QStringLiteral("99.9999"),
                       QString(), QStringLiteral("12")};
    EXPECT_FALSE(RevisaGuardadoProveedor(ctx, borde, QString()));
    VentanaProveedorMemoria v;
    RegistroProveedor r(con, v);
    r.campos = borde;
    r.MensajeALTA = true;
    r.ManejaProveedor(ap::kGuardar);
    ASSERT_FALSE(r.ErrorAlGuardar);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_TiempoEntrega FROM GEN_Proveedor WHERE PRO_Clave = 5")).toLongLong(),
              2147483647LL);
    // Compared exactly and without a tolerance: the four decimals have to come back unrounded.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Descuento3 FROM GEN_Proveedor WHERE PRO_Clave = 5")).toDouble(), 1.0001);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Descuento4 FROM GEN_Proveedor WHERE PRO_Clave = 5")).toDouble(), 99.9999);
}

// The fixture's data is already seeded when the test starts, so the first checks look at that run
// and the later ones at a second run over a gap.
TEST_P(Proveedores, SiembraSoloLoQueFalta)
{
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Estado")).toInt(), 32);
    EXPECT_EQ(Valor(QStringLiteral("SELECT ESA_Descripcion FROM GEN_Estado WHERE ESA_Clave = 26")).toString(),
              QStringLiteral("SONORA"));
    // Supplier 1 of the fixture keeps its name; row 0 was added.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 1")).toString(),
              QStringLiteral("Papelera del Norte"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 0")).toInt(), 1);
    // Takes out one state to make a gap; the other 31 remain.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Estado WHERE ESA_Clave = 5")), 1);
    // Seeding again must fill that gap alone: 32 states once more, and the suppliers still three,
    // rows 0, 1 and 2, with no second row 0.
    ASSERT_TRUE(SiembraDatosCatalogos(*con));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Estado")).toInt(), 32);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor")).toInt(), 3);
}

// Runs the suite once for each engine; the expected messages and counts above are the same for
// them all.
PROVEXA_INSTANCIA_MOTORES(Proveedores);
