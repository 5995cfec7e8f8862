#pragma once
// What the asset register screen decides, without its widgets: opening, the two modes (a new
// asset under the proposed key, or a loaded one), loading by key or inventory number, the
// custody receipt box with its list of responsibles and the question of joining another
// asset's receipt, and the three writes (through RegistroActivo), each ending in a new asset.
// The window shows this state and hands typed values to it.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "assets/registro_activo.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

struct ResponsableActivo {
    int32_t clave = 0;
    QString nombre, direccion, departamento;
};

enum class AperturaActivo {
    SinClasificaciones,  // told; the screen closes
    SinMascara,          // told; the screen works without account boxes
    ConNiveles,          // the account boxes follow the mask in gMascaraCuenta
    SinEnlace,           // one account box
    Fallida,             // the classifications could not be read (told)
};

class ControlActivo {
public:
    // `usuario`: the window's user, whom the audit log records the writes under.
    ControlActivo(sql::ConexionRef con, long usuario);

    // The company's name (client rules compared as written) and the name of the company-list
    // entry in use (compared upper-cased).
    QString empresa, entrada;
    bool enlaceContable = false;

    // The screen's state.
    bool cargado = false;
    DatosActivo datos;
    QString extensionImagen;
    std::vector<ResponsableActivo> responsables;
    // The asset joins the receipt of other assets: the save records their holders for it.
    bool unir = false;
    bool resguardoHabilitado = false;
    // Date, amount and account may be changed (the capture day rule of one client).
    bool cuentaHabilitada = true;
    bool clasificacionHabilitada = true;
    QString restriccionClasificacion;

    // Opens the receipt of a joined asset (the receipt window); the window installs it.
    std::function<void(int32_t)> verResguardo;

    int32_t ClavePropuesta() const { return registro_.clavePropuesta; }
    RegistroActivo& Registro() { return registro_; }

    // `contable`: the accounting connection the account mask is read on (with the link on).
    AperturaActivo Abre(const sql::ConexionRef& contable);
    // New-asset mode under a new proposed key; the inventory number is kept.
    void Nuevo();
    // The key box changed to `clave`: the proposed key starts a new asset without a query; any
    // other key loads its asset, or starts a new one.
    void CambiaClave(int32_t clave);
    // The inventory box changed ("'" becomes "´"): its asset loads, or a new asset keeps it.
    void CambiaInventario(const QString& inventario);
    // Loads the asset of `inventario` (when not empty) or of `clave`; true when an asset is on
    // the screen afterwards.
    bool CargaActivo(const QString& inventario, int32_t clave);
    // The responsibles of the asset as recorded; false when the read failed (shown).
    bool CargaResponsables(int32_t clave);
    // The receipt box changed: 0 empties the list; a receipt of other assets with holders asks
    // whether to join it.
    void CambiaResguardo(int32_t n);
    // The next receipt number, when the box holds 0.
    void NuevoNumeroResguardo();

    // The writes of the window's values; each ends in a new asset when done.
    bool Graba(DatosActivo d);
    bool Modifica(DatosActivo d);
    bool Borra();

private:
    bool LlenaActivo(const sql::RecordsetRef& rs);
    sql::ConexionRef con_;
    RegistroActivo registro_;
};

// The amount typed in the register, read exactly ("$", "," and blanks dropped; more than four
// decimals rounded half away from zero); nothing when it is no number or does not fit its column.
std::optional<Moneda> ImporteActivo(const QString& texto);

// An amount as the register shows it: grouped, at least two decimals ("1,234.56", "0.125").
QString TextoImporteActivo(Moneda importe);

// "'" becomes "´" in the texts the register stores.
QString SinApostrofosActivo(const QString& texto);

}  // namespace provexa::activos
