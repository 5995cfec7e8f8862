#pragma once
// Custody receipt capture: a new receipt, or assets and holders added to a stored one. An asset
// added on the screen is held for this workstation by its pending row (keyed by the asset) until
// the receipt is saved or the addition is dropped, so no other workstation can add it meanwhile.
// A save is one transaction (lines, holders, receipt number, warehouse rows, movements, the
// pending rows and the audit entry); the number of a new receipt is taken there, above every
// number ever given, and the number shown before is only a proposal.
//
// `compartido` false is the one-holder twin: one holder, and on a stored receipt only the added
// assets are written.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

inline constexpr int kModuloBitacoraResguardos = 16;

// The highest receipt number used anywhere (assets, receipt lines, receipt chains) + 1: what a
// screen proposes. 0 when the read failed (errors on the connection).
int32_t PropuestaResguardo(sql::Conexion& con);
// The highest receipt number the assets hold (0 none, or the read failed): the receipt a capture
// screen opens on.
int32_t UltimoResguardoActivos(sql::Conexion& con);
// Inside the caller's transaction: the number a new receipt takes, chosen under the receipt turn
// so two workstations never take the same one. 0 on failure.
int32_t NumeroResguardoNuevo(sql::Conexion& con);

struct ActivoCaptura {
    int32_t clave = 0;
    QString inventario, descripcion, marca, modelo, serie, tipo;
    bool nuevo = false;  // added on the screen, not saved yet
};

// The assets of receipt n that have holders and are not deleted, by key, unmarked; false when
// the read failed (errors on the connection).
bool LeeActivosResguardo(sql::Conexion& con, int32_t n, std::vector<ActivoCaptura>& activos);

struct ResponsableCaptura {
    int32_t clave = 0;
    QString nombre, direccion, departamento;
    int claveDire = 0, claveDepa = 0;
};

class CapturaResguardo {
public:
    // `usuario`: the user the pending rows are taken and released under.
    CapturaResguardo(sql::ConexionRef con, bool compartido, long usuario)
        : con_(std::move(con)), compartido_(compartido), usuario_(usuario)
    {
    }
    ~CapturaResguardo();

    int32_t numero = 0;
    bool esNuevo = true;
    std::vector<ActivoCaptura> activos;
    std::vector<ResponsableCaptura> responsables;
    bool responsablesAgregados = false;

    bool HayPendientes() const { return pendientes_; }

    // Drops this screen's pending rows, then a new receipt under the proposed number.
    void Nuevo();
    // A stored receipt with its assets and holders; false (told) when it has no assets in custody.
    bool Carga(int32_t n);
    // The employee with his direction and department; nothing without a department row.
    std::optional<ResponsableCaptura> LeeResponsable(int32_t clave);
    // Appends a holder (refused, told, when listed already).
    bool AgregaResponsable(const ResponsableCaptura& r);
    // Checks the asset, takes its pending row and lists it; false (told) when it cannot be added.
    bool AgregaActivo(int32_t clave);
    // The save, with its checks; afterwards a new receipt starts. The stored number is in
    // `guardado`.
    bool Guarda();
    int32_t guardado = 0;
    // Drops the pending rows of this screen.
    bool DescartaPendientes();
    // " con Activos = n Anterior = n Nuevos n".
    QString DatosBITResguardo() const;

    // The pending rows this user left on this workstation (a screen closed by a failure): dropped
    // when a capture screen opens again.
    static bool DescartaPendientesPropios(sql::Conexion& con, long usuario);

private:
    bool CargaResponsables();

    sql::ConexionRef con_;
    bool compartido_;
    long usuario_;
    bool pendientes_ = false;
};

}  // namespace provexa::activos
