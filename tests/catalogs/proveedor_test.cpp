// The stored supplier as one value: its one list of columns against the table, the exchange
// file's field order, and a row written and read back through the list.
#include "catalogs/base_proveedores.h"
#include "catalogs/proveedor.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class ProveedorGuardado : public PruebaProveedores {};

Proveedor ProveedorConTodo()
{
    Proveedor p;
    p.clave = 77;
    p.tipoProveedor = 3;
    int n = 0;
    for (QString* t : {&p.nombre, &p.domicilio, &p.numExterior, &p.numInterior, &p.colonia, &p.ciudad, &p.municipio,
                       &p.estado, &p.pais, &p.codigoPostal, &p.telefono, &p.fax, &p.correo, &p.web, &p.rfc, &p.curp,
                       &p.contactoNombre, &p.contactoDomicilio, &p.contactoColonia, &p.contactoCiudad,
                       &p.contactoMunicipio, &p.contactoEstado, &p.contactoPais, &p.contactoCodigoP, &p.contactoTel,
                       &p.contactoFax, &p.contactoCorreo, &p.contactoRFC, &p.clabeBancaria, &p.sucursal, &p.banco,
                       &p.cuentaContab})
        *t = QStringLiteral("v'%1").arg(++n);
    p.entidadFed = 18;
    p.tipo = 2;
    p.grupo = 3;
    p.tipoMoneda = 1;
    p.diasCredito = 45;
    p.tiempoEntrega = 9;
    for (size_t i = 0; i < p.descuentos.size(); ++i) p.descuentos[i] = 1.25 * double(i + 1);
    p.fechaAlta = QDate(2022, 2, 28);
    p.tipoPago = 1;
    return p;
}

}  // namespace

// A column added to the table and not to the list would be lost by the window's save and the
// exchange file alike: the list names every column of the table, each once.
TEST_P(ProveedorGuardado, LaListaNombraCadaColumnaDeLaTablaUnaVez)
{
    const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = -1"));
    ASSERT_TRUE(rs);
    QStringList tabla;
    for (const QString& c : rs->Columnas()) tabla << c.toLower();
    QStringList lista;
    for (const ColumnaProveedor& c : ColumnasProveedor()) lista << QString::fromLatin1(c.nombre).toLower();
    EXPECT_EQ(QSet<QString>(lista.begin(), lista.end()).size(), lista.size());
    tabla.sort();
    lista.sort();
    EXPECT_EQ(lista, tabla);
}

// Files written by other offices name the fields by position: their order and kinds stay.
TEST(ProveedorIntercambio, LosCamposDelArchivoGuardanSuOrden)
{
    EXPECT_EQ(CamposIntercambioProveedor().toLower(),
              QStringLiteral(
                  "PRO_TipoProveedor PRO_Clave PRO_Nombre:t PRO_Domicilio:t PRO_NumExterior:t PRO_NumInterior:t "
                  "PRO_ClabeBancaria PRO_Colonia:t PRO_Ciudad:t PRO_Municipio:t PRO_Estado:t PRO_EntidadFed PRO_Pais:t "
                  "PRO_CodigoPostal PRO_Telefono:t PRO_FAX:t PRO_Correo:t PRO_WEB:t PRO_RFC PRO_CURP PRO_Tipo "
                  "PRO_Grupo PRO_TipoMoneda PRO_DiasCredito PRO_TiempoEntrega PRO_Descuento1 PRO_Descuento2 "
                  "PRO_Descuento3 PRO_Descuento4 PRO_Descuento5 PRO_Descuento6 PRO_FechaAlta:d PRO_ContactoNombre:t "
                  "PRO_ContactoDomicilio:t PRO_ContactoColonia:t PRO_ContactoCiudad:t PRO_ContactoMunicipio:t "
                  "PRO_ContactoEstado:t PRO_ContactoPais:t PRO_ContactoCodigoP PRO_ContactoTel:t PRO_ContactoFAX:t "
                  "PRO_ContactoCorreo:t PRO_ContactoRFC PRO_TipoPago:f PRO_Sucursal PRO_Banco:t PRO_CuentaContab")
                  .toLower());
}

// Written by the list and read back by the one reader, a supplier is the value it was; numbers
// a row leaves empty read as empty, not as 0; an unknown key is no supplier, and no failure.
TEST_P(ProveedorGuardado, SeLeeComoSeGuardo)
{
    const Proveedor p = ProveedorConTodo();
    ASSERT_EQ(con->EjecutaCambio(InsertaProveedorSql(kRegistroCompleto), ValoresProveedor(p, kRegistroCompleto)), 1);
    LecturaProveedor l = LeeProveedor(con, 77, ReintentoLectura::Ninguno);
    ASSERT_TRUE(l.ok);
    ASSERT_TRUE(l.proveedor);
    const Proveedor& q = *l.proveedor;
    for (const ColumnaProveedor& c : ColumnasProveedor()) {
        // The transfer's own column is not the window's to write.
        if (!(c.usos & kRegistroCompleto)) continue;
        EXPECT_EQ(c.valor(q), c.valor(p)) << c.nombre;
    }

    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Proveedor SET PRO_TipoMoneda = NULL, PRO_DiasCredito = "
                                                "NULL, PRO_Descuento3 = NULL, PRO_FechaAlta = NULL WHERE PRO_Clave = 77")),
              1);
    l = LeeProveedor(con, 77, ReintentoLectura::Pregunta);
    ASSERT_TRUE(l.ok && l.proveedor);
    EXPECT_FALSE(l.proveedor->tipoMoneda);
    EXPECT_FALSE(l.proveedor->diasCredito);
    EXPECT_FALSE(l.proveedor->descuentos[2]);
    EXPECT_EQ(l.proveedor->descuentos[3], 5.0);
    EXPECT_FALSE(l.proveedor->fechaAlta.isValid());
    EXPECT_EQ(l.proveedor->tiempoEntrega, 9);

    l = LeeProveedor(con, 78, ReintentoLectura::Ninguno);
    EXPECT_TRUE(l.ok);
    EXPECT_FALSE(l.proveedor);
}

PROVEXA_INSTANCIA_MOTORES(ProveedorGuardado);
