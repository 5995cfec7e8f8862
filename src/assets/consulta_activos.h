#pragma once
// The asset query: assets chosen by any combination of filters, each with its holder, the
// holder's direction and department, its receipt, account, location and amount. Assets held
// by nobody come from a second statement joined by UNION ALL; an asset listed on several rows
// (two holders, a holder in two departments) carries its amount on the first row only, so the
// total counts it once. The same filters feed the printed report and the CSV export.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/condiciones.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

// The filter boxes of the query window.
enum class CasillaConsultaActivos {
    Grupo,
    Subgrupo,
    Descripcion,
    Cuenta,
    Fecha,
    FechaCaptura,
    Usuario,
    Direccion,
    Departamento,
    Ubicacion,
    Clasificacion,
    Serie,
    Marca,
    Modelo,
    SinAsignar,
    Asignados,
    Eliminados,
};
inline constexpr int kCasillasConsultaActivos = 17;

// The boxes' ticks and which boxes and fields are enabled, with the rules by which one box
// unticks, enables or disables others. A window mirrors it into its widgets.
class CasillasConsultaActivos {
public:
    CasillasConsultaActivos();

    bool Marcada(CasillaConsultaActivos c) const { return marcada_[i(c)]; }
    bool CasillaHabilitada(CasillaConsultaActivos c) const { return casilla_[i(c)]; }
    bool CampoHabilitado(CasillaConsultaActivos c) const { return campo_[i(c)]; }

    // What one tick or untick did besides the ticks and enables: the fields to empty (in the
    // order the rules name them), the field that takes the focus, whether the account name is
    // emptied and whether the deletion date takes today.
    struct Efectos {
        std::vector<CasillaConsultaActivos> limpiar;
        std::optional<CasillaConsultaActivos> foco;
        bool limpiaNombreCuenta = false;
        bool fechaHoy = false;
    };
    // The user ticks or unticks a box (nothing happens when it already holds that value).
    Efectos Cambia(CasillaConsultaActivos c, bool marcada);

private:
    static int i(CasillaConsultaActivos c) { return int(c); }
    void Pon(CasillaConsultaActivos c, bool marcada, Efectos& e);
    void Aplica(CasillaConsultaActivos c, Efectos& e);
    void Limpia(CasillaConsultaActivos c, Efectos& e);
    std::array<bool, kCasillasConsultaActivos> marcada_{}, casilla_{}, campo_{};
};

// The filters as the query reads them: a value counts only while its box is ticked.
struct FiltrosConsultaActivos {
    bool sinAsignar = false, asignados = false;
    std::optional<int32_t> grupo, subgrupo, usuario, direccion, departamento, ubicacion, clasificacion;
    std::optional<QString> descripcion;
    // The account prefix (the level boxes joined, or the single box), trimmed.
    std::optional<QString> cuenta;
    std::optional<std::pair<QDate, QDate>> fecha, fechaCaptura;
    // The shared serial / brand / model text and which of the three it is for.
    std::optional<QString> serie, marca, modelo;
    // "Eliminados a:": deleted assets dated up to this day.
    std::optional<QDate> eliminadosA;
};

// The statement of the query's grid (exportacion false) or of the CSV export (true: the wider
// column list, without the serial / brand / model conditions), ordered by asset key.
CondicionSQL SentenciaConsultaActivos(const FiltrosConsultaActivos& f, bool exportacion = false);
// Whether the statement holds the part of the unassigned assets, and holds it alone.
bool ParteSinAsignarConsultaActivos(const FiltrosConsultaActivos& f);
bool SoloSinAsignarConsultaActivos(const FiltrosConsultaActivos& f);

struct FilaConsultaActivo {
    int32_t clave = 0;
    QString inventario, descripcion;
    QDate fecha;
    QString marca, modelo, serie;
    int32_t empleado = 0;
    QString responsable, direccion, departamento;
    QString resguardo;  // empty for none
    QString cuenta, ubicacion;
    // Zero on a row that repeats the asset of the row before it.
    Moneda importe;
    bool repetido = false;
};

struct ResultadoConsultaActivos {
    bool ok = false;
    std::vector<FilaConsultaActivo> filas;
    // The sum of the rows' amounts, each asset once; zero and `totalExcedido` set when that sum
    // falls outside the money type, so no total short of an amount is ever shown.
    Moneda total;
    bool totalExcedido = false;
};

// Runs the query on the asset windows' error path (a lost connection is reopened and the read
// repeated; any other failure shown under "ERROR").
ResultadoConsultaActivos ConsultaActivos(sql::Conexion& con, const FiltrosConsultaActivos& f);

// An amount as the query's total shows it ("#,###,###,###.#0": grouped, two decimals).
QString FormatoImporteConsultaActivos(Moneda m);

// The filter texts the report heads its pages with, as they stood when the query ran.
struct InstantaneaConsultaActivos {
    QString direccion, departamento, grupo, subgrupo, empleado, descripcion;
    QString clasificacion;
};

// The report of the grid's rows through the report printer: three-line blocks (130 wide) or,
// for deleted assets, one landscape line (170 wide); the grand total's figure is left blank when
// the amounts' sum falls outside the money type. false when the printer did not deliver.
bool ImprimeConsultaActivos(const std::vector<FilaConsultaActivo>& filas, const InstantaneaConsultaActivos& s,
                            bool eliminados, const QDate& hoy = QDate::currentDate());

// The CSV export: five heading lines and one line of 32 fields per asset row, in
// Windows-1252 with CR LF.
QByteArray EncabezadoCsvConsultaActivos(const QString& institucion, const QDate& hoy);
// One data line (without its CR LF) of a row of the export's statement; `claveAnterior` the
// asset key of the row before (its amount is then written "0").
QByteArray LineaCsvConsultaActivos(const sql::Recordset& rs, int32_t claveAnterior);
// A field of the file: one holding a comma, a double quote or a line break is quoted with its
// quotes doubled, so every line keeps its 32 fields.
QString CampoCsvConsultaActivos(const QString& valor, bool entreComillas = false);

enum class FinExportacionActivos { Escrita, SinRegistros, FallaBD, FallaArchivo };
// Reads the export's rows and writes the file whole (nothing is left of it when it cannot be
// written; `error` says why). `avance` is told the count of lines written.
FinExportacionActivos ExportaConsultaActivos(sql::Conexion& con, const FiltrosConsultaActivos& f,
                                             const QString& archivo, const QString& institucion, const QDate& hoy,
                                             QString* error = nullptr,
                                             const std::function<void(int)>& avance = {});

namespace textos_consulta_activos {
inline const QString kSinRegistros = QStringLiteral("No existen registros");
inline const QString kVerificarSeleccion = QStringLiteral("VERIFICAR SELECCIÓN");
inline const QString kFaltaFechaEliminacion = QStringLiteral("Debe especificar la fecha de eliminacion");
inline const QString kFaltaArchivo = QStringLiteral("Debe indicar en donde quiere guardar el archivo.");
inline const QString kTotalExcedido = textos_importes::kTotalExcedido;
}  // namespace textos_consulta_activos

}  // namespace provexa::activos
