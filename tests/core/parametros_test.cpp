/*
 * Checks how the settings of a company are loaded from its row in GEN_Empresa and from the
 * optional rows of parameters and labels. The fixture inserts company 1, each test changes rows or
 * globals, and LeerParametros then fills the object given by Parametros() together with globals
 * such as gNomLinea and gSegmentosProducto. Fields are often given an old value before the load,
 * so that a default can be told from a field that was not touched. Failed loads, the institution
 * data and the lengths of account levels are checked as well.
 */
#include "core/parametros.h"

#include "base_nucleo.h"

using namespace provexa;
using namespace provexa::pruebas;

class ParametrosEmpresa : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (IsSkipped()) return;
        // The blanks around the provider and the accounting database are deliberate: the load has
        // to trim them. No rows are added for parameters or labels, which leaves the defaults to
        // be tested.
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre, EMP_RFC, EMP_CalleNumero, EMP_Colonia, "
                               "EMP_CodigoPostal, EMP_Ciudad, EMP_SegmentoProducto, EMP_EnlaceContable, EMP_DBaseContable, "
                               "EMP_Provider) VALUES (1, 'Municipio de Prueba', 'MPR010101AA1', 'Calle 1', 'Centro', "
                               "'83000', 'Hermosillo', '99 XX 999', 1, '  2 srv @a@ @b@ conta  ', ' QPSQL ')"));
    }
};

TEST_P(ParametrosEmpresa, SinRenglonesDeParametrosNiEtiquetasTomaLosValoresPorOmision)
{
    CParametros& p = Parametros();
    // Old values that the load must replace: 7 becomes the default 2 and the label becomes empty.
    p.PAR_DecimalesRedondeo = 7;
    p.EMP_NomSSLinea = QStringLiteral("viejo");
    ASSERT_TRUE(p.LeerParametros(gConexion, gEmpClave)) << sql::Err().Description.toStdString();
    EXPECT_EQ(p.EMP_Provider, QStringLiteral("QPSQL"));
    EXPECT_TRUE(p.EMP_EnlaceContable);
    EXPECT_EQ(p.EMP_DBaseContableCta, QStringLiteral("2 srv @a@ @b@ conta"));
    EXPECT_TRUE(p.EMP_CambiarPartida);
    EXPECT_EQ(p.PAR_DecimalesRedondeo, 2);
    EXPECT_EQ(p.EMP_NombreAlmacenista, QString());
    EXPECT_FALSE(p.PAR_SepararIVA);
    EXPECT_EQ(p.PAR_AnioEjercicio, 0);
    EXPECT_TRUE(p.EMP_Linea);
    EXPECT_TRUE(p.EMP_Slinea);
    EXPECT_FALSE(p.EMP_SSlinea);
    EXPECT_FALSE(p.EMP_SSSlinea);
    EXPECT_EQ(p.EMP_NomLinea, QStringLiteral("CAPITULO"));
    EXPECT_EQ(p.EMP_NomSLinea, QStringLiteral("PARTIDA"));
    EXPECT_EQ(p.EMP_NomSSLinea, QString());
    EXPECT_EQ(p.EMP_NombreDireccion, QStringLiteral("Dirección"));
    EXPECT_EQ(p.EMP_NombreSMSTipoAsignadaUrgente, QStringLiteral("Asignada Urgente"));
    EXPECT_EQ(gNomLinea, QStringLiteral("CAPITULO"));
    // Segments of the product-code mask from index 1.
    EXPECT_EQ(gSegmentosProducto[0], QString());
    EXPECT_EQ(gSegmentosProducto[1], QStringLiteral("99"));
    EXPECT_EQ(gSegmentosProducto[2], QStringLiteral("XX"));
    EXPECT_EQ(gSegmentosProducto[3], QStringLiteral("999"));
    EXPECT_EQ(gSegmentosProducto[4], QString());
}

TEST_P(ParametrosEmpresa, NuloEnColumnasConValorPorOmisionYRenglonesPropios)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa, PAR_ModificarPartida, "
                           "PAR_NombreAlmacenista, PAR_NombreControlInventarios, PAR_DecimalesRedondeo, PAR_SepararIVA, "
                           "PAR_LimiteCajaPagadora, PAR_AnioEjercicio) VALUES (1, 0, ' Juan ', 'Ana', NULL, 1, 1500.25, 2026)"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_EtiquetasNombres (EMP_Clave, EMP_SSlinea, EMP_NomLinea, EMP_NomSSLinea, "
                           "EMP_CtaNivel2, EMP_NivelImprimirNombreCta) VALUES (1, 1, ' GENERO ', 'GRUPO', 'Subcuenta', 3)"));
    // Null in columns of the company row itself: a flag then reads as false and a text as empty.
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_UsaMetas = NULL, EMP_Logotipo = NULL"));
    CParametros& p = Parametros();
    // Set to true so that the false expected below can come only from the Null.
    p.EMP_UsaMetas = true;
    ASSERT_TRUE(p.LeerParametros(gConexion, gEmpClave)) << sql::Err().Description.toStdString();
    EXPECT_FALSE(p.EMP_UsaMetas);
    EXPECT_EQ(p.EMP_Logotipo, QString());
    EXPECT_FALSE(p.EMP_CambiarPartida);
    EXPECT_EQ(p.EMP_NombreAlmacenista, QStringLiteral(" Juan "));  // not trimmed on load
    EXPECT_EQ(p.PAR_DecimalesRedondeo, 2);                        // Null gives 2, not 0
    EXPECT_TRUE(p.PAR_SepararIVA);
    EXPECT_DOUBLE_EQ(p.PAR_LimiteCajaPagadora, 1500.25);
    EXPECT_EQ(p.PAR_AnioEjercicio, 2026);
    EXPECT_TRUE(p.EMP_SSlinea);
    // Labels are trimmed on load, unlike the name of the storekeeper above.
    EXPECT_EQ(p.EMP_NomLinea, QStringLiteral("GENERO"));
    EXPECT_EQ(gNomSSLinea, QStringLiteral("GRUPO"));
    // The number at the end of the column name is the index in the array, so EMP_CtaNivel2 lands
    // in position 2.
    EXPECT_EQ(p.EMP_CtaNivel[2], QStringLiteral("Subcuenta"));
    EXPECT_EQ(p.EMP_NivelImprimirNombreCta, 3);
    EXPECT_EQ(p.EMP_NombreDepartamento, QStringLiteral("Departamento"));  // column default of a new row

    // A second load replaces what other screens overwrote.
    p.EMP_EnlaceContable = false;
    p.PAR_RFCProveedor = true;
    ASSERT_TRUE(p.LeerParametros(gConexion, gEmpClave));
    EXPECT_TRUE(p.EMP_EnlaceContable);
    EXPECT_FALSE(p.PAR_RFCProveedor);
}

TEST_P(ParametrosEmpresa, SinEmpresaOSinColumnaRequeridaEsUnErrorParaElLlamador)
{
    // There is no company 2. The load returns false and leaves the error in sql::Err() without
    // showing a message, so telling the user is up to the caller.
    gEmpClave = 2;
    EXPECT_FALSE(Parametros().LeerParametros(gConexion, gEmpClave));
    EXPECT_EQ(sql::Err().Number, 3021);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A required column missing: what was copied before it stays, the rest keeps old values.
    gEmpClave = 1;
    Ejecuta(QStringLiteral("ALTER TABLE GEN_Empresa DROP COLUMN EMP_CombinaCCostoSLI"));
    gConexion = base->Abre();  // statements prepared before the change are not reused
    CParametros& p = Parametros();
    // The two fields lie on either side of the missing column in the order of the load: the
    // provider is copied before the failure and changes, while EMP_UsaMetas comes later and keeps
    // the true set here. A failed load can therefore leave a mix of new and old values.
    p.EMP_Provider = QStringLiteral("viejo");
    p.EMP_UsaMetas = true;
    EXPECT_FALSE(p.LeerParametros(gConexion, gEmpClave));
    EXPECT_EQ(p.EMP_Provider, QStringLiteral("QPSQL"));
    EXPECT_TRUE(p.EMP_UsaMetas);
}

// Leer fills these fields from the same company row that the fixture inserts, so each expected
// text is the one given there.
TEST_P(ParametrosEmpresa, DatosDeLaInstitucion)
{
    ASSERT_TRUE(DBINSGRAL().Leer(gConexion, gEmpClave));
    EXPECT_EQ(DBINSGRAL().CIANOM, QStringLiteral("Municipio de Prueba"));
    EXPECT_EQ(DBINSGRAL().ERFC1, QStringLiteral("MPR010101AA1"));
    EXPECT_EQ(DBINSGRAL().CIADIR, QStringLiteral("Calle 1"));
    EXPECT_EQ(DBINSGRAL().CIACOL, QStringLiteral("Centro"));
    EXPECT_EQ(DBINSGRAL().CIACODP, QStringLiteral("83000"));
    EXPECT_EQ(DBINSGRAL().CIAPOB, QStringLiteral("Hermosillo"));
}

// Levels index gLongitudesCuenta from 0: with {4, 2, 3}, level 1 gives 2 and level 3 is one past
// the end. That shows error 9 and returns 0 instead of stopping the program.
TEST_P(ParametrosEmpresa, LongitudDeUnNivelFueraDeLaMascaraDaCeroTrasElAviso)
{
    gLongitudesCuenta = {4, 2, 3};
    EXPECT_EQ(Parametros().EMP_LongitudCuenta(1), 2);
    EXPECT_EQ(Parametros().EMP_LongitudCuenta(3), 0);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de ejecución del Programa"));
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 9, ")));
    // The lengths are global and would otherwise carry over into the next test.
    gLongitudesCuenta.clear();
}

PROVEXA_INSTANCIA_MOTORES(ParametrosEmpresa);
