#pragma once
// A company database with the catalogue tables, their reserved rows and procedures, and a grid
// controller driven as a user would (keys, toolbar buttons) through a recording view.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/controlador_catalogo.h"
#include "catalogs/procedimientos_catalogos.h"
#include "catalogs/siembra_catalogs.h"
#include "core/esquema.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {

class VistaPrueba : public catalogos::VistaCatalogo {
public:
    void MuestraAyuda(const QString& texto) override { ayuda = texto; }
    void FocoRejilla() override { foco = QStringLiteral("rejilla"); }
    void FocoBarra() override { foco = QStringLiteral("barra"); }
    bool BarraHabilitada() const override { return barra; }
    void HabilitaBarra(bool h) override { barra = h; }
    void MuestraRegistros(const QString& texto) override { registros = texto; }
    QString Localiza(const ui::BusquedaCatalogo& b) override
    {
        busqueda = b;
        return respuestaBusqueda;
    }
    void AbreImpresion(const QString& forma) override { impresion = forma; }
    void Descarga() override { ++descargas; }
    // As the window runs a step: on a context of its own.
    bool EnTrabajo(const std::function<bool(const ContextoSesion&)>& paso) override
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        return paso(ctx);
    }

    QString ayuda, foco, registros, impresion, respuestaBusqueda = QStringLiteral("0");
    bool barra = true;
    int descargas = 0;
    ui::BusquedaCatalogo busqueda;
};

// One workstation with a catalogue window open.
struct Estacion {
    Estacion(const catalogos::MiembroCatalogo& m, sql::ConexionRef c)
        : con(std::move(c)), ctl(std::make_unique<catalogos::ControladorCatalogo>(m, con, gEmpClave, vista))
    {
    }
    sql::ConexionRef con;
    VistaPrueba vista;
    std::unique_ptr<catalogos::ControladorCatalogo> ctl;

    catalogos::RejillaDatos& g() { return ctl->Rejilla(); }
    // Runs a script of user actions separated by blanks: "alta", "baja", "cambio", "inicio",
    // "fin", "anterior", "siguiente", "busca", "clave" / "descripcion" (sort buttons),
    // "enter", "tab", "esc", "izq", "der", "arriba", "abajo", "supr", "f2", "bs", "espacio",
    // "clic:F,C", "escribe:TEXT" (underscores stand for blanks).
    void Haz(const QString& guion);
};

class BaseCatalogos : public PruebaConMotor {
protected:
    void SetUp() override;
    void TearDown() override;
    // Stores rows (key, description[, own value], flag) through plain SQL.
    void Filas(const catalogos::MiembroCatalogo& m, const QList<QVariantList>& filas);
    // The stored rows as "key|description|own...|flag", keys above 0, by key.
    QStringList Tabla(const catalogos::MiembroCatalogo& m, sql::ConexionRef c = {});
    // A product that names genre, grouper, units, tax type and currency.
    void Producto(int genero, int agrupador, int unidad, int impuesto, int moneda);
    std::unique_ptr<Estacion> Abre(const catalogos::MiembroCatalogo& m, bool cargar = true);

    std::unique_ptr<DialogosGuionados> dialogos;
};

}  // namespace provexa::pruebas
