#pragma once
// Replacing the holders of a custody receipt: the receipt R on screen with its assets (each with
// a selection mark), its current holders, the new ones, the last holder removed and the
// direction and department that a reassignment goes to. The save retires R: the selected assets
// go to a new receipt M with the new holders (or back to the warehouse when nobody is left), the
// others to a receipt P of their own. It is one transaction: receipt lines, chain of replaced
// receipts, holders, receipt numbers, warehouse rows and movements are written whole or not at
// all, and a lost connection redoes it from its start. M and P are taken at save under the
// receipt turn, above every number ever given; the number shown before is only a proposal.
// A window that loaded the receipt before another workstation changed its assets or holders is
// refused at save, writing nothing.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "assets/captura_resguardo.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

inline const QString kUsoCompartido = QStringLiteral("COMPARTIDO");
// The company whose partial saves only stamp the lines of the assets left out.
inline const QString kEmpresaSoloFechaResguardo = QStringLiteral("VARDESCA");

struct ActivoReemplazo : ActivoCaptura {
    bool seleccionado = true;
};

// One asset of the receipt with its row version and one of its holders.
struct HuellaReemplazo {
    qint64 activo = 0, version = 0, responsable = 0;
    bool operator==(const HuellaReemplazo&) const = default;
};

struct ResponsableReemplazo {
    int32_t clave = 0;
    QString nombre;
};

enum class CargaReemplazo {
    Cargado,
    NoExiste,         // "No existe el resguardo especificado" shown, screen emptied
    SinResponsables,  // "Estos activos no se encuentran asignados..." shown, screen emptied
    Fallido           // the read failed (shown)
};

enum class ResultadoReemplazo {
    Guardado,
    SinCambio,   // nothing selected, no receipt or no change: nothing written, nothing told
    Modificado,  // another workstation changed the receipt since it was loaded (told)
    Fallido      // a statement failed (shown); nothing written
};

class ReemplazoResguardo {
public:
    explicit ReemplazoResguardo(sql::ConexionRef con);

    int32_t resguardo = 0;  // R; 0 none loaded
    int32_t propuesta = 0;  // the new receipt number proposed
    std::vector<ActivoReemplazo> activos;
    std::vector<ResponsableReemplazo> actuales;  // current holders still kept
    std::vector<ResponsableReemplazo> nuevos;    // new holders
    bool todos = true;                           // "Seleccionar Todos"
    int32_t ultimoQuitado = 0;
    int claveDire = 0, claveDepa = 0;  // destination of a reassignment
    bool areaHabilitada = false;       // direction and department may be typed
    // The company's name (the partial-save rule of one client), as the window's company tables
    // give it.
    QString empresa;

    // After a save: the new receipt M (0 when every asset went back to the warehouse) and the
    // receipt P of the assets left out (0 none).
    int32_t guardado = 0;
    int32_t parcial = 0;

    // The empty screen with a fresh proposal.
    void Limpia();
    // Loads receipt n (messages as the screen gives them); any other result leaves the screen
    // empty.
    CargaReemplazo Carga(int32_t n);

    // Selection marks. AlternaSeleccion refuses (told) while "Seleccionar Todos" is ticked.
    void SeleccionaTodos(bool marcado);
    bool AlternaSeleccion(int fila);
    int Seleccionados() const;

    // Removes the current holder on row `fila` (-1: none chosen, told); false when nothing was
    // removed.
    bool QuitaResponsable(int fila);
    // The employee as a new holder, or back among the current ones; messages as the screen
    // gives them. false when nothing was added.
    bool AsignaResponsable(int32_t clave);
    // The number typed as the new receipt: false (told) when it is a stored receipt of another
    // holder than the first new one.
    bool NuevoResguardoValido(int32_t n);

    // Look-up restrictions of the department field and the employee field (`alEnfocar`: also
    // leaving out the current holders). Keys are whole numbers written by this code.
    QString RestriccionDepartamento() const;
    QString RestriccionEmpleado(bool alEnfocar) const;

    // 0 none, 1 new holders listed, 2 holders only removed.
    int TipoCambio() const;
    ResultadoReemplazo Guarda();

private:
    // Assets, versions and holders of the receipt; `bloquea`: locked until the transaction ends.
    std::vector<HuellaReemplazo> Huella(sql::Conexion& c, bool bloquea, bool& ok) const;

    sql::ConexionRef con_;
    std::vector<ResponsableReemplazo> cargados_;  // holders as loaded
    std::vector<HuellaReemplazo> huella_;         // assets, versions and holders as loaded
};

}  // namespace provexa::activos
