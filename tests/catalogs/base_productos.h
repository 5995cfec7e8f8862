/*
 * Gives each product test a filled database and a known set of global settings. SetUp builds and
 * seeds the database first, then sets the parameters, code segments and level names, and last
 * inserts the products with the catalogue rows they name. TearDown clears those globals because
 * they outlive the fixture and would otherwise reach the next test in the process. The window
 * class works apart from the fixture and only records what it is told, while the query helpers
 * read results straight from the tables.
 */
#pragma once
// A company database for the product master: the installed schema with its reserved rows and
// first products, a genre, two units, a tax type, a currency, a grouper, supplier 2, a second
// subline under line 1, product 000002 supplied by supplier 2 and product 000003 named by a
// price list; numeric six-digit codes and levels 1 to 3 in use. A product window without
// widgets keeps the toolbar and the focus the routine asks for.

#include <QDate>

#include "catalogs/procedimiento_producto.h"
#include "catalogs/procedimientos_catalogos.h"
#include "catalogs/productos.h"
#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {

// Decides nothing itself: toolbar writes go on to ui::EstadoBarra, and a test reads the outcome
// from the public fields.
class VentanaProductoMemoria : public VentanaProducto {
public:
    void EscribeBarra(ui::BotonBarra boton, bool habilitado) override { barra.EscribeUp(boton, habilitado); }
    void EscribeViCANCELAR(bool valor) override { barra.EscribeViCANCELAR(valor); }
    void EscribeBtnDEFAULT(int boton) override { barra.EscribeBtnDEFAULT(boton); }
    // Only the latest focus is kept, and the second argument is dropped, so a test cannot check it
    // here.
    void Enfoca(FocoProducto f, int) override { foco = f; }

    // The enabled record buttons by name, in slot order, Close and Cancel apart.
    QString Habilitados() const
    {
        QStringList r;
        // Relies on the numeric order of ui::BotonBarra: a button numbered after Guardar is not
        // listed, and renumbering the others changes the order of the text. With none enabled the
        // result is an empty string.
        for (int b = 1; b <= int(ui::BotonBarra::Guardar); ++b)
            if (barra.Habilitado(ui::BotonBarra(b))) r << ui::NombreBotonBarra(ui::BotonBarra(b));
        return r.join(QLatin1Char(' '));
    }

    ui::EstadoBarra barra;
    FocoProducto foco = FocoProducto::Ninguno;
};

class PruebaProductos : public PruebaConMotor {
protected:
    void SetUp() override
    {
        const auto r = CopiaEsquemaInstalado();
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        ASSERT_TRUE(con);
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
        ASSERT_TRUE(SiembraDatosProductos(*con));
        RegistraProcedimientosNucleo();
        RegistraProcedimientosCatalogos();
        gConexion = con;
        dialogos = std::make_unique<DialogosGuionados>();
        // Must come before Mascara and the level switches, which write into this same object;
        // resetting later would wipe them.
        Parametros() = CParametros();
        Mascara(QStringLiteral("999999"), true);
        Parametros().EMP_Linea = Parametros().EMP_Slinea = Parametros().EMP_SSlinea = true;
        gNomLinea = QStringLiteral("LINEA");
        gNomSLinea = QStringLiteral("PARTIDA");
        gNomSSLinea = QStringLiteral("GRUPO");
        gNomSSSLinea = QStringLiteral("SUBGRUPO");
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_TipoProducto (TIP_Clave, TIP_Descripcion) VALUES (1, 'CONSUMIBLE');"
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (2, 'CAJA');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16');"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
            "INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion) VALUES (1, 'OFICINA');"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (2, 'PAPELERA DEL NORTE');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2101, 'MATERIALES');"
            "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1, 2101, 0);"
            "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1, 2101, 0, 0)"));
        Producto(QStringLiteral("000002"), QStringLiteral("HOJAS CARTA"), 2);
        Producto(QStringLiteral("000003"), QStringLiteral("TONER NEGRO"), 0);
        // Comes after product 000003 is stored, since the row refers to it by code. That product
        // has no supplier, while 000002 has a supplier and no price list row.
        Ejecuta(QStringLiteral("INSERT INTO FAC_DetalleListaPrecio (PRD_Codigo) VALUES ('000003')"));
    }
    void TearDown() override
    {
        LiberaRecordsetGlobal();
        gConexion.reset();
        dialogos.reset();
        // Default parameters and empty segments go together, so that no mask is left behind
        // without its segments or the other way round.
        Parametros() = CParametros();
        gSegmentosProducto = {};
        gNomLinea.clear();
        gNomSLinea.clear();
        gNomSSLinea.clear();
        gNomSSSLinea.clear();
        PruebaConMotor::TearDown();
    }

    // Changes the mask and the segments derived from it in one step. A test that wants another
    // mask should call this, because writing the parameter alone would leave gSegmentosProducto
    // split by the old one.
    static void Mascara(const QString& mascara, bool numerico)
    {
        Parametros().EMP_SegmentoProducto = mascara;
        Parametros().EMP_TipoCodigoProducto = numerico;
        int cuenta = 0;
        DivideSegmentos(mascara, gSegmentosProducto, cuenta);
    }

    // A product of line 1, subline 1, unit 1, tax 1, currency 1, with a supplier when given.
    void Producto(const QString& codigo, const QString& descripcion, int proveedor)
    {
        // PRD_Clave is the code read as a number, so "000002" is stored with key 2, and a code
        // with letters would get 0. The fixed date keeps the row the same whatever day the test
        // runs.
        ASSERT_GE(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Clave, PRD_Descripcion, LIN_Clave, "
                                     "SLI_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, "
                                     "PRD_FechaAlta) VALUES (?, ?, ?, 1, 1, 1, 1, 1, 1, ?)"),
                      {codigo, codigo.toInt(), descripcion, QDate(2026, 1, 15)}),
                  1);
        // A supplier of 0 leaves the product without a link row.
        if (proveedor > 0) {
            ASSERT_EQ(con->EjecutaCambio(
                          QStringLiteral("INSERT INTO INV_ProveedorProducto (PRD_Codigo, PRO_Clave) VALUES (?, ?)"),
                          {codigo, proveedor}),
                      1);
        }
    }

    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        // A failed query and one without rows both return an empty QVariant, but only the failed
        // one marks the test as failed.
        const auto rs = con->Ejecuta(sql, valores);
        EXPECT_TRUE(rs) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }
    // The stored product codes, in order, the reserved one apart.
    QStringList Codigos()
    {
        QStringList r;
        // The order is that of text, which matches the numeric order only while codes have equal
        // length: '000002' comes before '000010', but '10' would come before '2'.
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo <> '0' "
                                                    "ORDER BY PRD_Codigo"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(0).toString();
        return r;
    }
    long AuditoriasProducto()
    {
        // Counts every entry with this module number, whatever the product or action, so a test
        // looking for one new entry should compare the count before and after.
        return NuloALargo(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 5")));
    }

    std::unique_ptr<DialogosGuionados> dialogos;
};

}  // namespace provexa::pruebas
