// Budget checks of a whole order: lines within and beyond the available budget, the refused
// lines printed, and the order's budget lines gathered from its request or quotation.
#include <gtest/gtest.h>

#include <optional>

#include <QFile>
#include <QTemporaryDir>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/validacion_orden.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "platform/printing/documento.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QString kCuentaOrden = QStringLiteral("5101 01 001");

class ValidacionOrden : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        ASSERT_TRUE(carpeta_.isValid());
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(carpeta_.filePath(QStringLiteral("r.pdf"))));
        // Products and suppliers are not what these tests look at.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // Request 77 (purchasing consecutive 12): two lines on the account with cost centre, one
        // on an account without budget; its quotation 12/1/2 quotes the first line twice over.
        Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_ConsecCOM) VALUES (77, 12)"));
        struct L {
            int renglon;
            const char *producto, *cuenta, *cc;
            double cantidad, precio, total;
        };
        const L lineas[] = {
            {1, "001 001", "5101 01 001", "01 02 03", 10, 15, 17.4},
            {3, "SERV", "5101 01 001", "01 02 03 ", 1, 200, 232},
            {4, "SERV", "5101 01 002", "01 02 03", 2, 10, 11.6},
        };
        for (const L& l : lineas) {
            const QVariantList v{l.renglon, QString::fromLatin1(l.producto), QString::fromLatin1(l.cuenta),
                                 QString::fromLatin1(l.cc), l.cantidad, l.precio, l.cantidad * l.precio,
                                 l.cantidad * l.total};
            Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                   "SMSD_CCostos, SMSD_Cantidad, SMSD_PrecioUNITARIO, SMSD_Importe, SMSD_Total) "
                                   "VALUES (77, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v);
            Ejecuta(QStringLiteral("INSERT INTO COM_SolicCOTD (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SCOC_Renglon, "
                                   "PRD_Codigo, SMSD_Cuenta, SMSD_CCostos, SCOC_Cantidad, SCOC_PrecioUNITARIO, SCOC_Importe, "
                                   "SCOC_Total) VALUES (12, 1, 2, ?, ?, ?, ?, ?, ? * 2, ? * 2, ? * 2)"),
                    v);
        }
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        PruebaContable::TearDown();
    }
    void Ejecuta(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString();
    }
    // The lines of the last printout on the printer's grid, blanks collapsed.
    static QStringList Impreso()
    {
        QStringList r;
        for (const auto& pagina : gImpresora.UltimoDocumento().paginas)
            for (const QString& l : impresion::TextoDePagina(pagina))
                if (!l.simplified().isEmpty()) r << l.simplified();
        return r;
    }
    static QString Linea(const QStringList& lineas, const QString& inicio)
    {
        for (const QString& l : lineas)
            if (l.startsWith(inicio)) return l;
        return {};
    }
    // Whether a printout was delivered since the last look (the file is removed).
    bool Impresa()
    {
        const QString pdf = carpeta_.filePath(QStringLiteral("r.pdf"));
        const bool hay = QFile::exists(pdf);
        QFile::remove(pdf);
        return hay;
    }

    QTemporaryDir carpeta_;
};

TEST_P(ValidacionOrden, OrdenDentroYFueraDelPresupuesto)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    // By account, March: assigned 1000, nothing exercised, 300 committed.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                           "VALUES ('5101 01 001', '', 300)"));
    const QDate fecha(2026, 3, 10);

    // Every line fits: true, nothing shown or printed.
    const std::vector<LineaPresupuestoOrden> dentro{{kCuentaOrden, QString(), 600.0}, {kCuentaOrden, QVariant(), 100.0}};
    EXPECT_TRUE(ValidaPresupuestoOrden(ctx, 2, fecha, 5, 1, 2, 77, dentro));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_FALSE(Impresa());
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    sesion.emplace();
    sesion->AbreContable();

    // One cent over on the first line, an account without budget on the second (the line
    // beyond the count passed is not looked at).
    const std::vector<LineaPresupuestoOrden> fuera{{QStringLiteral("5101 01' 001"), QStringLiteral("01 02 03"), 700.01},
                                                   {QStringLiteral("5101 01 002"), QString(), 25.0},
                                                   {QStringLiteral("9999"), QString(), 1.0}};
    EXPECT_FALSE(ValidaPresupuestoOrden(ctx, 2, fecha, 5, 1, 2, 77, fuera));
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No existe un registro de presupuesto para la cuenta especificada"));
    EXPECT_EQ(dialogos.mostrados[1].texto, QStringLiteral("No hay suficiente presupuesto para una o mas de las cuentas. "
                                                          "La orden de compra no puede ser generada."));
    EXPECT_EQ(dialogos.mostrados[1].icono, Icono::Informacion);

    EXPECT_TRUE(Impresa());
    const QStringList p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("Cuentas Sin Presupuesto para la solicitud 77"))) << p.join('\n').toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Cotización: 5, Grupo: 1 y No.: 2")));
    EXPECT_TRUE(p.contains(QStringLiteral("Cuenta Centro de Costo Faltante")));
    EXPECT_EQ(Linea(p, QStringLiteral("5101 01 001")),
              QStringLiteral("5101 01 001 PAPELERIA 01 02 03 PRESIDENCIA, CAJA GENERAL 0.01"));
    EXPECT_EQ(Linea(p, QStringLiteral("5101 01 002")), QStringLiteral("5101 01 002 ARTICULOS DE LIMPIEZA 25.00"));
    EXPECT_TRUE(Linea(p, QStringLiteral("9999")).isEmpty());
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());

    // Columns: the cost centre at column 59 under its heading, the shortfall ending at 130.
    QStringList rejilla;
    for (const auto& pagina : gImpresora.UltimoDocumento().paginas) rejilla << impresion::TextoDePagina(pagina);
    const auto fila = [&](const QString& inicio) {
        for (const QString& l : rejilla)
            if (l.trimmed().startsWith(inicio) && !l.contains(QStringLiteral("Sin Presupuesto"))) return l;
        return QString();
    };
    const QString encabezado = fila(QStringLiteral("Cuenta"));
    const QString renglon = fila(QStringLiteral("5101 01 001"));
    const int margen = encabezado.indexOf(QStringLiteral("Cuenta"));
    EXPECT_EQ(encabezado.indexOf(QStringLiteral("Centro de Costo")) - margen, 58);
    EXPECT_EQ(renglon.indexOf(QStringLiteral("01 02 03")) - margen, 58);
    EXPECT_EQ(renglon.trimmed().size() + renglon.indexOf(QStringLiteral("5101")) - margen, 130);
}

TEST_P(ValidacionOrden, LineasDeLaOrdenDesdeSolicitudYCotizacion)
{
    struct Caso {
        int grupo, numero;
        bool separar;
        double cuenta1, cuenta2;  // 5101 01 001 and 5101 01 002
    };
    // Request lines: 150 + 200 before tax (174 + 232 with it) and 20 (23.2); the quotation
    // doubles each.
    const Caso casos[] = {
        {0, 0, true, 350, 20},
        {0, 0, false, 406, 23.2},
        {1, 2, true, 700, 40},
    };
    for (const Caso& c : casos) {
        Parametros().PAR_SepararIVA = c.separar;
        const auto rs = EjecutaSP(con, true, QStringLiteral("COM_CuentasImportesOC"),
                                  {c.grupo == 0 ? 77 : 12, c.grupo, c.numero});
        ASSERT_TRUE(rs);
        ASSERT_FALSE(rs->EOF_());
        EXPECT_EQ(rs->Campo(QStringLiteral("Cuenta")).toString(), kCuentaOrden);
        EXPECT_EQ(rs->Campo(QStringLiteral("CCosto")).toString(), QStringLiteral("01 02 03"));
        EXPECT_NEAR(rs->Campo(QStringLiteral("Importe")).toDouble(), c.cuenta1, 1e-9) << c.grupo << c.separar;
        rs->MoveNext();
        ASSERT_FALSE(rs->EOF_());
        EXPECT_NEAR(rs->Campo(QStringLiteral("Importe")).toDouble(), c.cuenta2, 1e-9);
        rs->MoveNext();
        EXPECT_TRUE(rs->EOF_());
    }

    // One order line: the quantity ordered at the line's price (the quotation's price is twice
    // the request's); a service by its line number.
    Parametros().PAR_SepararIVA = true;
    struct Linea {
        QVariantList valores;
        const char* cuenta;
        double importe;
    };
    const Linea lineas[] = {
        {{77, 0, 0, QStringLiteral("001 001"), 4}, "5101 01 001", 60},
        // A quantity as the order hands it, its exact text: 2.3333 x 15.
        {{77, 0, 0, QStringLiteral("001 001"), QStringLiteral("2.3333")}, "5101 01 001", 34.9995},
        {{12, 1, 2, QStringLiteral("001 001 "), 4}, "5101 01 001", 120},
        {{77, 0, 0, QStringLiteral("SERV"), 3, 4}, "5101 01 002", 30},
        {{77, 0, 0, QStringLiteral("SERV"), 1, 3}, "5101 01 001", 200},
    };
    for (const Linea& l : lineas) {
        const auto rs = EjecutaSP(con, true, QStringLiteral("COM_CuentasImportesOCXProducto"), l.valores);
        ASSERT_TRUE(rs);
        ASSERT_FALSE(rs->EOF_());
        EXPECT_EQ(rs->Campo(QStringLiteral("Cuenta")).toString(), QString::fromLatin1(l.cuenta));
        EXPECT_NEAR(rs->Campo(QStringLiteral("Importe")).toDouble(), l.importe, 1e-9);
    }
    EXPECT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_CuentasImportesOCXProducto"),
                          {77, 0, 0, QStringLiteral("NADA"), 1})
                    ->EOF_());
}

TEST_P(ValidacionOrden, OrdenDeCompraDeLaSolicitud)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    // By account and cost centre (the account needs one), February: assigned 400 to 01 02 03.
    Parametros().PAR_SepararIVA = true;
    // The account without budget refuses the order with it; alone the first account fits.
    EXPECT_FALSE(ValidaPresupuestoOrdenCompra(ctx, 3, QStringLiteral("01 02 03"), QStringLiteral("10/02/2026"), 77, 0, 0, 12));
    QStringList p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("Cuentas Sin Presupuesto para la solicitud 77"))) << p.join('\n').toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Consecutivo de Compras: 12")));
    EXPECT_EQ(Linea(p, QStringLiteral("5101 01 002")),
              QStringLiteral("5101 01 002 ARTICULOS DE LIMPIEZA 01 02 03 PRESIDENCIA, CAJA GENERAL 20.00"));
    EXPECT_TRUE(Linea(p, kCuentaOrden).isEmpty());

    Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSD_Renglon = 4"));
    dialogos.Limpia();
    EXPECT_TRUE(ValidaPresupuestoOrdenCompra(ctx, 3, QString(), QStringLiteral("10/02/2026"), 77, 0, 0, 12));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // 50 more committed on the cost centre: short by 0.
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                           "VALUES ('5101 01 001', '01 02 03', 50)"));
    EXPECT_TRUE(ValidaPresupuestoOrdenCompra(ctx, 3, QString(), QStringLiteral("10/02/2026"), 77, 0, 0, 12));
    Ejecuta(QStringLiteral("UPDATE COM_VDPresupuestoComprometido SET PRE_Importe = 50.5"));
    EXPECT_FALSE(ValidaPresupuestoOrdenCompra(ctx, 3, QString(), QStringLiteral("10/02/2026"), 77, 0, 0, 12));
    p = Impreso();
    EXPECT_EQ(Linea(p, kCuentaOrden), QStringLiteral("5101 01 001 PAPELERIA 01 02 03 PRESIDENCIA, CAJA GENERAL 0.50"));
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
}

TEST_P(ValidacionOrden, MasRechazadasQueRenglonesEsFalla)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_Cuenta, "
                           "SMSD_CCostos, SMSD_Cantidad, SMSD_Importe, SMSD_Total) VALUES "
                           "(77, 5, 'X', '2101 01', '', 1, 5, 5), (77, 6, 'X', '1102 01 001', '', 1, 5, 5)"));
    // Three accounts refused, room for two.
    EXPECT_FALSE(ValidaPresupuestoOrdenCompra(ctx, 1, QString(), QStringLiteral("10/03/2026"), 77, 0, 0, 12));
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("VALIDAR PRESUPUESTO"));
    EXPECT_TRUE(dialogos.mostrados.back().texto.startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(Impresa());
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
}

TEST_P(ValidacionOrden, CuentasSinRegistroEnPresupuesto)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    EXPECT_FALSE(ValidaCuentasRegistradas(ctx, 3, 77, 0, 0));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Una o mas de las cuentas no esta registrada en Presupuestos. "
                                                          "La orden de compra no puede ser generada."));
    const QStringList p = Impreso();
    EXPECT_TRUE(p.contains(QStringLiteral("Cuentas sin Registro en Presupuesto 77, grupo 0 y numero 0")))
        << p.join('\n').toStdString();
    EXPECT_EQ(Linea(p, QStringLiteral("5101 01 002")),
              QStringLiteral("5101 01 002 ARTICULOS DE LIMPIEZA 01 02 03 PRESIDENCIA, CAJA GENERAL"));
    EXPECT_TRUE(Linea(p, kCuentaOrden).isEmpty());

    Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSD_Renglon = 4"));
    EXPECT_TRUE(ValidaCuentasRegistradas(ctx, 3, 77, 0, 0));
}

PROVEXA_INSTANCIA_MOTORES(ValidacionOrden);

}  // namespace
