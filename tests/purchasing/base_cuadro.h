/*
 * Builds the stored quotations a comparison table is made from and reads the results back. SetUp
 * completes the request and the currencies on top of the quotation fixture; a test then adds
 * headers with Cot and lines with Lin, or both with Cotizada, before it loads the group. Impreso
 * follows the same path as a printout, loading the group and then its columns, and fills in fixed
 * signatures and dates. The keys 57 and 10 are written into the helpers, and Cabeza and Impreso
 * look only at group 1.
 */
#pragma once
// Quotation groups for the comparison table: request 10 (purchasing number 57) with its
// direction, department and account, currencies 1 PESOS and 2 DOLARES, and helpers that add
// quotations of group 57-1 with their lines, read a quotation header back and prepare what a
// printout of the group receives.

#include "purchasing/base_cotizacion.h"
#include "purchasing/cuadro_cotizaciones.h"
#include "purchasing/forma_pago.h"
#include "purchasing/impresion_cuadro.h"

namespace provexa::pruebas {

// Parses the amount from text, so an expected value is built as Moneda and not from a binary
// literal.
inline Moneda MonCuadro(const char* texto) { return TextoAMoneda(QString::fromLatin1(texto)); }

// Group 57-1 of request 10: quotations are added by number with three lines each unless told.
class PruebaCuadro : public PruebaCotizacion {
protected:
    void SetUp() override
    {
        PruebaCotizacion::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosCompras();
        // Currency 1 is renamed while currency 2 is inserted, so this relies on the base fixture
        // having stored row 1.
        Ejecuta(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Descripcion = 'PESOS' WHERE TIM_Clave = 1"));
        Inserta(QStringLiteral("GEN_TipoMoneda"), {{QStringLiteral("TIM_Clave"), 2}, {QStringLiteral("TIM_Descripcion"), QStringLiteral("DOLARES")}});
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_TitularDire = 'Ing. Luna', SMSC_TitularDepa = 'Arq. Vega', "
                               "SMSC_ParaUsoEn = 2, SMSC_CuentaMayor = 5110, SMSC_CentroCosto = '01 02' WHERE SMSC_Consecutivo = 10"));
    }

    // Adds the header alone; a quotation has no lines until Lin is called with the same number and
    // group. The seller and remarks carry the number, so a test can tell which quotation a text
    // came from.
    void Cot(int n, int proveedor, bool marcada, int folioOrden = 0, int moneda = 1, int grupo = 1)
    {
        Inserta(QStringLiteral("COM_SolicCOTC"),
                {{QStringLiteral("SMSC_ConsecCOM"), 57},
                 {QStringLiteral("SCOC_Grupo"), grupo},
                 {QStringLiteral("SCOC_Numero"), n},
                 {QStringLiteral("PRO_Clave"), proveedor},
                 {QStringLiteral("SMSC_Consecutivo"), 10},
                 {QStringLiteral("SCOC_SenCuadro"), marcada},
                 {QStringLiteral("SMSC_FolioORC"), folioOrden},
                 {QStringLiteral("TIM_Clave"), moneda},
                 {QStringLiteral("SCOC_Cotizo"), QStringLiteral("Vendedor %1").arg(n)},
                 {QStringLiteral("SCOC_Observaciones"), QStringLiteral("Entrega inmediata %1").arg(n)}});
    }

    // The amount is stored as given and not worked out from the fixed quantity of 2, so the caller
    // keeps price and amount in step. Only the total is derived, as amount plus tax: "22" and
    // "3.52" give 25.52.
    void Lin(int n, int renglon, const char* producto, const char* precio, const char* importe, const char* impuesto,
             const QString& marca = QStringLiteral("Acme"), int grupo = 1)
    {
        const double p = TextoAMoneda(QString::fromLatin1(precio)).ADoble();
        const double i = TextoAMoneda(QString::fromLatin1(importe)).ADoble();
        const double t = TextoAMoneda(QString::fromLatin1(impuesto)).ADoble();
        Inserta(QStringLiteral("COM_SolicCOTD"),
                {{QStringLiteral("SMSC_ConsecCOM"), 57},
                 {QStringLiteral("SCOC_Grupo"), grupo},
                 {QStringLiteral("SCOC_Numero"), n},
                 {QStringLiteral("SCOC_Renglon"), renglon},
                 {QStringLiteral("PRD_Codigo"), QString::fromLatin1(producto)},
                 {QStringLiteral("SMSD_Descripcion"), QStringLiteral("Producto %1").arg(renglon)},
                 {QStringLiteral("SMSD_Cuenta"), QStringLiteral("511 21 0%1").arg(renglon)},
                 {QStringLiteral("SCOC_Cantidad"), 2},
                 {QStringLiteral("SCOC_Marca"), marca},
                 {QStringLiteral("SCOC_TiempoENT"), 5},
                 {QStringLiteral("SCOC_PrecioUNITARIO"), p},
                 {QStringLiteral("SCOC_Importe"), i},
                 {QStringLiteral("SCOC_Impuesto"), t},
                 {QStringLiteral("SCOC_Total"), i + t}});
    }

    // Quotation n with three lines at a unit price of `precio` (amount twice it, no tax).
    void Cotizada(int n, int proveedor, bool marcada, int precio, int folioOrden = 0)
    {
        Cot(n, proveedor, marcada, folioOrden);
        const char* productos[] = {"P-001", "P-002", "P-016"};
        for (int r = 1; r <= 3; ++r) {
            // The line number is added to the price so that no two lines cost the same: with
            // `precio` 10 the unit prices are 11, 12 and 13 and the amounts 22, 24 and 26. The
            // byte arrays are named variables because Lin takes raw pointers, which must stay
            // valid during the call.
            const QByteArray p = QByteArray::number(precio + r), i = QByteArray::number(2 * (precio + r));
            Lin(n, r, productos[r - 1], p.constData(), i.constData(), "0", QStringLiteral("Marca%1").arg(n));
        }
    }

    // Returns the chosen columns of one header joined by "|". The column list is spliced into the
    // SQL text, so it takes column names and not values.
    QString Cabeza(int n, const char* columnas = "SCOC_ElabCuadro, SCOC_ObseCuadro, SCOC_HoraCuadro, VersionFila")
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT %1 FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = 57 AND SCOC_Grupo = 1 "
                                                    "AND SCOC_Numero = ?")
                                         .arg(QString::fromLatin1(columnas)),
                                     {n});
        // A failed query and a missing row both give "-".
        if (!rs || rs->EOF_()) return QStringLiteral("-");
        QStringList s;
        for (int i = 0; i < int(rs->Columnas().size()); ++i) {
            const QVariant v = rs->Campo(i);
            // Null is tested first so that it reads "null" and stays distinct from an empty text,
            // which gives an empty field.
            s << (v.isNull() ? QStringLiteral("null")
                 : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                      : NuloATexto(v).trimmed());
        }
        return s.join(QLatin1Char('|'));
    }

    // The product codes in one segment; the account's first level three characters wide.
    static compras::OpcionesCuadro Opciones()
    {
        compras::OpcionesCuadro o;
        o.anchoPrimerNivel = 3;
        o.segmentos[1] = QStringLiteral("XXXXXXXXXX");
        return o;
    }

    // The `empresa` argument only decides the two company flags; the institution printed stays the
    // same whatever is passed.
    compras::CuadroImpreso Impreso(const QString& empresa = QStringLiteral("MUNICIPIO DE PRUEBA"))
    {
        const compras::OpcionesCuadro o = Opciones();
        const compras::CargaCuadro c = compras::CargaGrupoCuadro(con, 57, 1, o);
        EXPECT_EQ(c.estado, compras::CargaCuadro::Estado::Cargado);
        compras::CuadroImpreso d;
        d.grupo = c.grupo;
        // The group has to be loaded before this call, because the number of products sizes the
        // columns that are read.
        EXPECT_TRUE(compras::LeeColumnasCuadro(con, 57, 1, int(d.grupo.productos.size()), d.columnas));
        d.elaboro = QStringLiteral("Ana Ruiz");
        d.autorizo = QStringLiteral("LIC. PEDRO SOTO");
        d.elaboracion = QDate(2026, 12, 14);
        d.empresa.institucion = QStringLiteral("MUNICIPIO DE PRUEBA");
        d.empresa.calvessa = empresa.contains(compras::kEmpresaCalvessa);
        d.empresa.nelvaro = empresa.contains(compras::kEmpresaNelvaroCorto);
        return d;
    }
};

}  // namespace provexa::pruebas
