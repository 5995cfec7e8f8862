/*
 * Prepares a request in memory and a GuardadoSolicitud over it, so that derived tests can save it
 * and look at the outcome in the database. A test calls Nueva or Carga first: both open a
 * controller into ctl, write the header fields and only then build guardado from *ctl. Linea works
 * on that same controller and needs it to exist. The counting and column queries read the
 * database, not the controller.
 */
#pragma once
// A company database ready for saving requests: warehouses 0 (the reserved row) and 1,
// destinations 5 (of no direction) and 6 (of direction 4), and a controller with its save over a
// new or a stored request of direction 3, department 1, delivered to warehouse 1 for destination 5.

#include <memory>

#include "requests/base_solicitudes.h"
#include "requests/guardado_solicitud.h"

namespace provexa::pruebas {

using namespace provexa::solicitudes;

class PruebaGuardado : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // An ASSERT or a skip inside the base SetUp ends only that function, so this one has to
        // look for itself before inserting rows.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [clave, nombre] : {std::pair{0, ""}, std::pair{1, "Almacén general"}})
            Inserta(QStringLiteral("INV_Almacen"),
                    {{QStringLiteral("ALM_Clave"), clave}, {QStringLiteral("ALM_Nombre"), QString::fromUtf8(nombre)}});
        for (const auto& [clave, direccion] : {std::pair{5, 0}, std::pair{6, 4}})
            Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), clave},
                                                              {QStringLiteral("TOD_Descripcion"), QStringLiteral("Oficinas")},
                                                              {QStringLiteral("TOD_Direccion"), direccion}});
    }

    static ConfiguracionGuardado Config()
    {
        ConfiguracionGuardado c;
        c.usuario = 7;
        c.centrosUsuario = {QStringLiteral("00")};
        return c;
    }
    // A new request of direction 3, department 1, delivered to warehouse 1 for destination 5.
    void Nueva(const AperturaSolicitud& apertura = AperturaSolicitud::Captura(), ConfiguracionSolicitud config = {})
    {
        ctl = Abre(apertura, config);
        ctl->Alta();
        ASSERT_TRUE(ctl->estado.mensajeALTA);
        Encabezado();
        guardado = std::make_unique<GuardadoSolicitud>(*ctl, Config());
    }
    // The stored request `folio` opened from `apertura`.
    void Carga(int folio, const AperturaSolicitud& apertura, ConfiguracionSolicitud config = {})
    {
        ctl = Abre(apertura, config);
        ctl->BuscaFolio(folio);
        // ASSERT_TRUE returns from Carga alone; the caller runs on, with guardado still as it was
        // before the call.
        ASSERT_TRUE(ctl->Cargada());
        // Overwrites the loaded header in memory; the stored row is not touched here.
        Encabezado();
        guardado = std::make_unique<GuardadoSolicitud>(*ctl, Config());
    }
    void Encabezado() { Encabezado(*ctl); }
    static void Encabezado(ControladorSolicitud& c)
    {
        EncabezadoSolicitud& e = c.encabezado;
        e.direccion = 3;
        e.departamento = 1;
        e.entregarEn = 1;
        e.destino = 5;
    }
    void Linea(int fila, const QString& codigo, double cantidad, double precio = 10, bool producto = true)
    {
        LineaSolicitud& l = ctl->lineas.Fila(fila);
        l.codigo = codigo;
        l.descripcion = QStringLiteral("Renglón %1").arg(fila);
        l.unidad = QStringLiteral("PIEZA");
        l.cantidad = Moneda::DeDoble(cantidad);
        l.precio = Moneda::DeDoble(precio);
        l.esPRSE = producto;
        ctl->lineas.RenglonesSMS = std::max(ctl->lineas.RenglonesSMS, fila);
    }
    int Bitacora() { return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora")).toInt(); }
    int Solicitudes() { return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC")).toInt(); }
    QVariant Columna(const QString& columna, int folio)
    {
        // A column name cannot be bound as a parameter, so it is put into the text, while folio
        // goes in through the ?.
        return Valor(QStringLiteral("SELECT %1 FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?").arg(columna), {folio});
    }

    // Declared before guardado, so it is destroyed after the save object built over it.
    std::unique_ptr<ControladorSolicitud> ctl;
    std::unique_ptr<GuardadoSolicitud> guardado;
};


}  // namespace provexa::pruebas
