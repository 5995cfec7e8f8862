#pragma once
// Request lines with the accounting link: the fixture accounting database (accounts
// "XXXX XX XXX", cost centres "XX XX XX"; see budget/base_contable.h) plus, for the lines'
// budget, account 5101 01 003 (posting level, no budget of its own) with a registered budget row
// of account 95101 01 003, whose key contains its digits, and an unregistered row of account
// 5101 01 002. The company database holds the purchasing catalogues, product codes "XXX 999",
// unit 1 "PIEZAS DE PAPELERIA", the 16 % product "PAP 016" (subline 1) and the account cases'
// product "HOJ 441" (subline 4411) and service "SER 211" (subline 2111).
// The controller is a capture request of directorate 3, department 1, ledger account 5101.

#include <memory>

#include "../budget/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "requests/base_compras.h"
#include "requests/controlador_solicitud.h"
#include "requests/cuentas_renglones.h"
#include "requests/reglas_renglones.h"
#include "requests/contexto_abierto.h"

namespace provexa::pruebas {

class PruebaRenglones : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        InsertaCatalogosDeCompras(*con, relleno_);
        gUsuarioIDCorto = 7;
        gNombreComputadora = QStringLiteral("ESTACION1");
        gCCostosUsuario = QStringList{QStringLiteral("01 02 03")};
        int segmentos = 0;
        DivideSegmentos(QStringLiteral("XXX 999"), gSegmentosProducto, segmentos);
        EjecutaContable(QStringLiteral(
            "INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
            "('5101 01 003', 'PAPEL PARA IMPRESORA', '', 'N', 'D', 3, 1);"
            "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) VALUES "
            "('95101 01 003', 'P', 'S', 100), ('5101 01 002', 'P', 'N', 100)"));
        con->EjecutaCambio(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZAS DE PAPELERIA' WHERE UNI_Clave = 1"));
        Inserta(QStringLiteral("GEN_TipoImpuesto"), {{QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TII_Porcentaje"), 16}});
        for (const auto& [sl, nombre] : {std::pair{4411, "Papelería"}, std::pair{2111, "Sueldos"}})
        {
            const ValoresFila nivel = {{QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), sl}};
            Inserta(QStringLiteral("GEN_SubLinea"), {nivel[0], nivel[1], {QStringLiteral("SLI_Descripcion"), QString::fromUtf8(nombre)}});
            Inserta(QStringLiteral("GEN_SubSubLinea"), {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}});
            Inserta(QStringLiteral("GEN_SubSubSubLinea"),
                    {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}, {QStringLiteral("SSS_Clave"), 0}});
        }
        Producto(QStringLiteral("PAP 016"), QStringLiteral("Engrapadora"), true, 1, 1);
        Producto(QStringLiteral("HOJ 441"), QStringLiteral("Hojas blancas"), true, 4411, 0);
        Producto(QStringLiteral("SER 211"), QStringLiteral("Servicio de limpieza"), false, 2111, 0);
        for (const auto& [depa, nombre] : {std::pair{0, "Obras Públicas"}, std::pair{1, "Bacheo"}})
            Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 3},
                                                      {QStringLiteral("DYD_ClaveDepa"), depa},
                                                      {QStringLiteral("DYD_NombreDD"), QString::fromUtf8(nombre)}});
    }
    void TearDown() override
    {
        ctl.reset();
        gLongitudesCuenta.clear();
        gLongitudesCCosto.clear();
        gCCostosUsuario.clear();
        gSegmentosProducto = {};
        PruebaContable::TearDown();
    }

    void Producto(const QString& codigo, const QString& descripcion, bool esProducto, int subLinea, int impuesto)
    {
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), codigo}, {QStringLiteral("PRD_Descripcion"), descripcion},
                 {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), subLinea},
                 {QStringLiteral("SSL_Clave"), 0}, {QStringLiteral("SSS_Clave"), 0},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), impuesto}, {QStringLiteral("TIM_Clave"), 1},
                 {QStringLiteral("PRD_EsProducto"), esProducto ? 1 : 0}});
    }
    void Inserta(const QString& tabla, const ValoresFila& valores)
    {
        EXPECT_TRUE(InsertaFilaDePrueba(*con, tabla, valores, relleno_))
            << tabla.toStdString() << ": "
            << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    }

    // The controller of a capture request with the company's link and grid.
    solicitudes::ControladorSolicitud& Controlador(bool enlace = true)
    {
        solicitudes::ConfiguracionSolicitud config;
        config.enlaceContable = enlace;
        config.usaMetas = Parametros().EMP_UsaMetas;
        ctl = std::make_unique<solicitudes::ControladorSolicitud>(con, solicitudes::AperturaSolicitud::Captura(), pruebas::ConSesion(config));
        EXPECT_TRUE(ctl->Inicia());
        ctl->encabezado.direccion = 3;
        ctl->encabezado.departamento = 1;
        ctl->encabezado.entregarEn = 1;
        ctl->encabezado.cuentaMayor = 5101;
        ctl->encabezado.centroCosto = QStringLiteral("01 02 03");
        dialogos.Limpia();
        return *ctl;
    }
    // A line with its account and cost-centre levels and quantity.
    void Linea(int fila, const QString& codigo, const QStringList& cuenta, const QStringList& ccosto, double cantidad)
    {
        solicitudes::LineaSolicitud& l = ctl->lineas.Fila(fila);
        l.codigo = codigo;
        l.nivelesCuenta = cuenta;
        l.nivelesCCosto = ccosto;
        l.cantidad = Moneda::DeDoble(cantidad);
        l.esPRSE = true;
        if (cantidad > 0) ctl->lineas.RenglonesSMS = std::max(ctl->lineas.RenglonesSMS, fila);
    }
    // Renames a table of the accounting database (or one of its columns) out of the way, so that
    // every look-up of it fails, and back again.
    void RompeContable(const QString& tabla, const QString& columna = {})
    {
        CierraConexionContable();
        if (columna.isEmpty()) EjecutaContable(QStringLiteral("ALTER TABLE %1 RENAME TO Rota").arg(tabla));
        else EjecutaContable(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO Rota").arg(tabla, columna));
    }
    void ReparaContable(const QString& tabla, const QString& columna = {})
    {
        CierraConexionContable();
        if (columna.isEmpty()) EjecutaContable(QStringLiteral("ALTER TABLE Rota RENAME TO %1").arg(tabla));
        else EjecutaContable(QStringLiteral("ALTER TABLE %1 RENAME COLUMN Rota TO %2").arg(tabla, columna));
    }
    // Whether a message calls the accounting data missing or wrong.
    static bool HablaDeDatosContables(const QStringList& textos)
    {
        for (const QString& t : textos)
            for (const char* frase : {"no está registrad", "NO EXISTE PRESUPUESTO", "No existe presupuesto",
                                      "Los datos contables", "Centro de Costos no existe", "CENTRO de COSTO válido"})
                if (t.contains(QString::fromUtf8(frase))) return true;
        return false;
    }

    // The validation mode: 1 by account, 2 by account and cost centre, 3 mixed, 0 none.
    static void Modo(int modo)
    {
        Parametros().EMP_PttosValidarSoloCuenta = modo == 1;
        Parametros().EMP_PttosValidarCuentayCCosto = modo == 2;
        Parametros().EMP_PttosValidarMixto = modo == 3;
    }

    std::unique_ptr<solicitudes::ControladorSolicitud> ctl;
    int relleno_ = 0;
};

}  // namespace provexa::pruebas
