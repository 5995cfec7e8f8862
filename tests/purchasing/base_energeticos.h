#pragma once
// Energy orders over the request lines' accounting fixture (see requests/base_renglones.h):
// direction 3 with department 1, supplier 1, the 16 % product "PAP 016", the untaxed "HOJ 441"
// (sub-line 4411) and the service "SER 211"; the user may charge cost centre 01 02 03. An order
// is made with the link on, budgets checked by account, and cost centre 01 02 03.

#include "purchasing/orden_energeticos.h"
#include "purchasing/renglones_energeticos.h"
#include "requests/base_renglones.h"

namespace provexa::pruebas {

class PruebaEnergeticos : public PruebaRenglones {
protected:
    void SetUp() override
    {
        PruebaRenglones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Modo(1);
        config = Config();
    }

    static compras::ConfiguracionOE Config(bool enlace = true)
    {
        compras::ConfiguracionOE c = compras::ConfiguracionOE::DeSesion(ContextoSesion());
        c.enlaceContable = enlace;
        c.usaMetas = false;
        c.nombreEmpresa = QStringLiteral("Municipio de Prueba");
        c.centrosUsuario = {QStringLiteral("01 02 03")};
        c.fechaProceso = QDate(2026, 1, 1);
        return c;
    }

    // A new order under `folio` with one line per (code, quantity, price).
    compras::OrdenEnergeticos Orden(int32_t folio, const std::vector<std::tuple<QString, double, double>>& lineas = {
                                                       {QStringLiteral("PAP 016"), 2, 10}})
    {
        compras::OrdenEnergeticos o;
        o.lineas.disposicion = compras::DisponeRejillaOE(config, 12800);
        compras::NuevaOrden(o, folio);
        o.encabezado.fecha = QDate(2026, 3, 2);
        o.encabezado.direccion = 3;
        o.encabezado.departamento = 1;
        o.encabezado.proveedor = 1;
        o.encabezado.centroCosto = QStringLiteral("01 02 03");
        int fila = 0;
        for (const auto& [codigo, cantidad, precio] : lineas) {
            solicitudes::LineaSolicitud& l = o.lineas.Fila(++fila);
            l.codigo = codigo;
            l.descripcion = codigo;
            l.nivelesCuenta = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
            l.nivelesCCosto = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
            l.cantidad = Moneda::DeDoble(cantidad);
            l.precio = Moneda::DeDoble(precio);
            l.esPRSE = true;
        }
        o.lineas.RenglonesSMS = fila;
        return o;
    }

    int Cuenta(const QString& sql, const QVariantList& v = {}) { return Valor(sql, v).toInt(); }
    int Bitacora() { return Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 22")); }

    compras::ConfiguracionOE config;
};

}  // namespace provexa::pruebas
