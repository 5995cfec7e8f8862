#pragma once
// Goals (metas) of a cost centre and their activities, and the quarterly progress recorded
// against the activities: reading them, the checks of a capture, and the saves, apart from any
// widget. Cost centres are formatted keys of the accounting catalogue.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

class ContextoSesion;

// A goal as stored.
struct Meta {
    QString ccosto;
    int clave = 0;
    QString descripcion;
    Moneda meta;
    std::array<bool, 4> avance{};  // progress of that quarter recorded
};

// An activity of a goal as stored.
struct Actividad {
    int clave = 0;
    QString descripcion;
    Moneda eventos;
    Moneda costo;
    QString meses;
    QString responsable;
    std::array<Moneda, 4> trimestre{};  // events achieved in each quarter
};

enum class LecturaMeta { Existe, NoExiste, Fallo };

// Reads one goal. A failure is reported through the error handler.
LecturaMeta LeeMeta(const ConexionRef& con, const QString& ccosto, int clave, Meta& meta);
// The activities of a goal, by activity number. False on a failure (reported).
bool LeeActividades(const ConexionRef& con, const QString& ccosto, int meta, std::vector<Actividad>& actividades);

// A stored figure as the windows show it: its exact digits without trailing zeros ("1234.5", "0").
QString TextoCifraMeta(Moneda v);

// One row of the activities grid, as typed.
struct RenglonActividad {
    QString clave;
    QString descripcion;
    QString eventos;
    QString costo;
    QString meses;
    QString responsable;
    std::array<QString, 4> trimestre;  // the progress grid's quarter cells
};

// Key, description, months and responsible not blank, events and cost above 0.
bool RenglonCompleto(const RenglonActividad& r);
// A new row: the key given, "0" events and "0" cost, the texts blank.
RenglonActividad RenglonNuevo(const QString& clave = {});
// The key of a row added below `anterior`: its numeric value plus one.
QString ClaveSiguiente(const RenglonActividad& anterior);
// The number an activity key is stored as.
int NumeroActividad(const QString& clave);
// The row of a stored activity (the progress cells included).
RenglonActividad RenglonDeActividad(const Actividad& a);

// The cost centre as typed, on its acceptance: a number above 0 shorter than the first level is
// padded with zeros to that level's width ("1" becomes "01"); a longer one stays as typed, so
// the zeros that start it are kept; anything else empties the field.
QString RellenaCCostoMeta(const QString& texto, int anchoPrimerNivel);

// A refusal of a check: the message as shown and the field that takes the focus.
enum class CampoMeta { CCosto, Clave, Descripcion, Cantidad, Actividades };
struct RechazoMeta {
    QString texto;
    Icono icono = Icono::Informacion;
    QString titulo;  // "" for the form's caption
    CampoMeta foco = CampoMeta::CCosto;
};

// The cost centre typed in a goals window, already formatted: it must exist in the accounting
// catalogue ("Centro de Costos no existe" when the field is left, the save's own message when
// saving) and, at the last level, be one the logged user may use (AccesoCCostoUsuario).
// `nombre` receives its name.
// The same on the context's accounting connection as it is, for the context's user.
std::optional<RechazoMeta> ValidaCCostoMeta(const ContextoSesion& ctx, const QString& ccosto, bool alGuardar,
                                            QString* nombre = nullptr);

// What the goals window saves.
struct CapturaMeta {
    QString ccosto;  // formatted
    QString clave;
    QString descripcion;
    QString meta;
    std::vector<RenglonActividad> renglones;
};

// The checks before a goal is saved, in order: cost centre, goal number, description,
// quantity, at least one complete activity, no activity number twice.
std::optional<RechazoMeta> ValidaMeta(const ContextoSesion& ctx, const CapturaMeta& c);

// Saves a goal and its complete activities in one transaction. A goal saved again is updated
// in place: an activity that keeps its number keeps its recorded progress (and the goal its
// quarter marks); an activity whose number is no longer in the grid is deleted; an incomplete
// row is not written. False on a failure (the transaction rolled back; the error stays on the
// connection).
bool GuardaMeta(const ConexionRef& con, const CapturaMeta& c);

// Deletes a goal and its activities in one transaction. False on a failure (rolled back).
bool EliminaMeta(const ConexionRef& con, const QString& ccosto, int clave);

// What the progress window saves: the goal shown and its rows (only the key and the four
// quarter cells are written).
struct CapturaAvance {
    QString ccosto;
    QString clave;
    QString descripcion;  // as shown in its label
    QString meta;
    int trimestre = 0;  // the quarter open for capture
    std::vector<RenglonActividad> renglones;
};

// The checks before the progress is saved: cost centre, goal number, description, quantity,
// and a quarter open for capture (1 to 4).
std::optional<RechazoMeta> ValidaAvance(const ContextoSesion& ctx, const CapturaAvance& c);

// Marks the goal for the quarter open for capture and writes the four quarters of every row,
// in one transaction. False on a failure (rolled back).
bool GuardaAvance(const ConexionRef& con, const CapturaAvance& c);

// The quarterly progress rule of a document's products: in the quarter `trimBlock` (2 to 4) of
// the document's date, a goal of the cost centre (its first level, as typed) without progress
// captured for the previous quarter holds products back. `trimBlock` 1 names no previous quarter
// and 0 switches the rule off: neither holds anything back. True when the product must be
// refused; nothing after a failure (reported through ManejaErrorBD).
std::optional<bool> FaltaAvanceTrimestral(const ConexionRef& con, int trimBlock, const QDate& fecha,
                                          const QString& ccostoPrimerNivel);

// The text a failed save shows: "Error No. " number, a carriage return, "Descripción: " text.
QString TextoErrorGuardado(const ConexionRef& con);

namespace textos {
inline const QString kTituloCCostos = QStringLiteral("Válida Centros de Costos");
inline const QString kCCostoNoExiste = QStringLiteral("Centro de Costos no existe");
inline const QString kFaltaCCosto = QStringLiteral("Debe indicar el Centro de Costos.");
inline const QString kFaltaClaveMeta = QStringLiteral("Debe indicar la Clave de la Meta.");
inline const QString kFaltaDescripcionMeta = QStringLiteral("Debe indicar la Descripción de la Meta.");
inline const QString kFaltaCantidadMeta = QStringLiteral("Debe indicar la la Meta.");
// A figure of the goal or of an activity that is no number or does not fit its column.
inline const QString kCantidadMetaInvalida = QStringLiteral(
    "La cantidad de la Meta no es válida o excede el máximo que se puede guardar (99,999,999,999,999.9999).");
inline QString CifraActividadInvalida(const QString& clave)
{
    return QStringLiteral("Las cifras de la Actividad ") + clave +
           QStringLiteral(" no son válidas o exceden el máximo que se puede guardar (99,999,999,999,999.9999).");
}
inline const QString kFaltaActividad = QStringLiteral("Debe indicar por lo menos una Actividad.");
inline const QString kTituloDuplicado = QStringLiteral("DUPLICADO");
inline const QString kMetaNoExiste = QStringLiteral("La meta no existe. Verifique por favor.");
inline const QString kSinCentrosAutorizados =
    QStringLiteral("El Usuario no tiene registrado Centros de Costo autorizados, \n"
                   "Favor de cominicarse con su departamento de sistemas paa que le habilite cuando menos un centro de "
                   "costos");
inline const QString kCCostoNoValido = QStringLiteral("Centro de Costos no válido para este Usuario");
inline const QString kSinTrimestre = QStringLiteral("No hay un trimestre abierto para la captura del avance.");
// "La Actividad " + key + " ya esta Registrada, Verifique..."
QString ActividadDuplicada(const QString& clave);
}  // namespace textos

}  // namespace provexa
