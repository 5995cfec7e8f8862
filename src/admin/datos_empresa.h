#pragma once
// The company record as the company data editor reads and writes it: the GEN_Empresa row, the
// company's parameters row, its label names and its three account lists. The editor keeps the
// values by column; the load gives the defaults of a company without parameters row, and the
// save writes everything in one transaction or nothing.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/sesion.h"

namespace provexa::admin {

// How a column's value is kept and written: a text ('' for an empty one, never Null), a whole
// number, a switch (1 / 0) or an amount with cents.
enum class ClaseColumna { Texto, Numero, Logico, Dinero };

struct ColumnaEmpresa {
    const char* nombre;
    ClaseColumna clase;
};

// GEN_Empresa_Parametros in the order of the 61 values of GEN_ActualizaParametros.
constexpr int kTotalParametros = 61;
extern const std::array<ColumnaEmpresa, kTotalParametros> kColumnasParametros;
// The GEN_Empresa columns the editor writes, in the order of its update.
extern const std::vector<ColumnaEmpresa> kColumnasEmpresa;
// The ten label names of GEN_Empresa_EtiquetasNombres, in the order of GEN_ActualizaNombresLabels.
extern const std::array<const char*, 10> kColumnasEtiquetas;
// The four product grouping levels: flag and name columns of GEN_Empresa.
extern const std::array<const char*, 4> kColumnasNivel;
extern const std::array<const char*, 4> kColumnasNombreNivel;

// Position of a parameter column; -1 for none.
int PosicionParametro(const QString& columna);

// A value as its class keeps it: QString (trimmed, never null), qlonglong, bool, or the amount's
// text with two decimals. Null and unreadable values give the class's empty value.
QVariant ValorDeClase(const QVariant& valor, ClaseColumna clase);

struct DatosEmpresa {
    // By kColumnasEmpresa. EMP_TipoCodigoProducto invalid: neither code-type box is checked and
    // the stored value is kept.
    std::vector<QVariant> empresa = std::vector<QVariant>(kColumnasEmpresa.size());
    std::array<QVariant, kTotalParametros> parametros;
    std::array<QString, 10> etiquetas;
    QStringList cuentasAcopladas, cuentasNoValidar;
    // Rewritten only when set (the retention list is kept with a known account mask only).
    std::optional<QStringList> cuentasRetenciones;
    bool conParametros = false;  // the company has its parameters row
    // The company row as it was loaded: its key and its row version. A save claims that
    // version, so an editor loaded before another workstation saved cannot write over it.
    int clave = 0;
    std::optional<int64_t> version;

    QVariant& Empresa(const char* columna);
    const QVariant& Empresa(const char* columna) const;
    QVariant& Parametro(const char* columna);
    const QVariant& Parametro(const char* columna) const;
};

// The fields of a company that has no parameters row yet.
std::array<QVariant, kTotalParametros> ParametrosPorOmision(int claveEmpresa);

enum class ResultadoCarga { Cargada, SinEmpresa, Fallo };

// Reads the company (the first row of GEN_Empresa), its parameters (defaults when it has none),
// its label row (created with the company key alone when missing) and its lists. Backup paths
// that are Null read as the program folder. Fallo after a database failure (reported).
// `claveEmpresa` is the session's company (its parameters and labels).
ResultadoCarga LeeDatosEmpresa(const ConexionRef& con, int claveEmpresa, DatosEmpresa& d);

enum class ResultadoGuardado { Guardado, SinModoValidacion, Rechazado, Modificado, Fallo };

// Saves the company. First every check: one budget-validation mode must be set
// (SinModoValidacion), then `verificacion`, the caller's own (false: Rechazado), then a server
// link with a blank in its server or database (told, Rechazado). Then one
// transaction claims the company row with the version it was
// loaded with and writes GEN_Empresa, the coupled and exempt lists, the parameters, the labels
// and the retention list. A row another workstation saved meanwhile writes nothing (Modificado,
// not reported: the caller tells the user); a failure rolls all of it back (reported, Fallo).
// After the commit `d.version` is the row's new version, the company parameters are loaded
// again and the login's accounting step runs, so a changed link takes effect at once.
ResultadoGuardado GuardaDatosEmpresa(const ConexionRef& con, int claveEmpresa, DatosEmpresa& d,
                                     const std::function<bool()>& verificacion = {});

namespace textos_empresa {
inline const QString kTitulo = QStringLiteral("Datos de la EMPRESA");
inline const QString kSinEmpresa = QStringLiteral("No hay empresas dadas de alta, favor de hacerlo....");
inline const QString kSinModoValidacion = QStringLiteral(
    "Debe seleccionar el metodo de validación del presupuesto. En la pestaña PRESUPUESTOS");
inline const QString kAlmacenistaPorOmision = QStringLiteral("Nombre Almacenista ");
inline const QString kControlInventariosPorOmision = QStringLiteral(" Nombre del Encargado de Inventarios");
}  // namespace textos_empresa

}  // namespace provexa::admin
