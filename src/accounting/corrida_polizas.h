#pragma once
// The daily journal-entry run that every kind of daily entry shares: the range is walked one
// calendar day at a time; the kind's procedure gives the day's lines and a day with lines gets
// one entry in [Polizas Diario], numbered from the first free number, after which the kind's
// addition runs with the number written (marks on the day's documents).
//
// A day is one unit. Its entry is written inside a transaction of the accounting connection and
// the procedure and the addition inside one of the main connection; the accounting side commits
// first, then the main side. A failure before the accounting commit leaves nothing of the day in
// either database (earlier days stay written); a main commit that fails after the accounting one
// is told with the entry's number and day, since the entry then stays without its marks.
// Locks are always taken main first, then accounting, so two runs never wait for each other in
// a circle.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>

#include "budget/poliza_diario.h"

namespace provexa {

// The entry a day got, as its addition sees it.
struct PolizaDelDia {
    QDate dia;
    int32_t numero = 0;
    QString tipo;
    int32_t usuario = 0;
};

// What tells one kind of daily entry from another.
struct ClasePoliza {
    QString forma;          // the form's name, as the menu opens it
    QString caption;        // the window's caption, the title of its messages
    QString encabezado;     // the banner's title
    QString procedimiento;  // the day's lines: (day, valores...)
    QVariantList valores;   // values the kind passes after the day
    // Before any day: a text to show (information icon) when the kind cannot run, nothing when
    // it can. A failed read has been reported and answers an empty text: the run ends quietly.
    std::function<std::optional<QString>()> requisito;
    // When set, the day's lines in place of `procedimiento`, on gConexion inside the day's
    // transaction (day, the typed concept); nothing after a failure it has told the user.
    std::function<std::optional<LineasDePoliza>(const QDate&, const QString&)> lineas;
    // The closing message after the count of entries written; empty: kGeneradas.
    QString cierre;
    // After the day's entry is written, on gConexion inside the day's transaction: the kind's
    // marks. False after a failure (errors on gConexion): the day is undone.
    std::function<bool(const PolizaDelDia&)> DespuesDePoliza;
};

// The dialog's fields as the run reads them.
struct DatosCorridaPolizas {
    QDate inicio;  // invalid: the field is blank
    QDate fin;
    QString tipo;
    int32_t numero = 0;  // where the number search of the first day begins
    QString concepto;
    int32_t usuario = 0;
    QDate hoy;  // the workstation's date, written on every row
};

struct ResultadoCorridaPolizas {
    enum class Fin {
        Rechazada,  // a check failed: nothing was opened
        Terminada,  // the range was walked; the form is reset
        Fallida,    // a day failed and was told; the fields stay
    };
    Fin fin = Fin::Rechazada;
    int polizas = 0;  // entries written
    // Rechazada: the field that takes the focus ("txtFechaIni", "txtNumero"), or empty.
    QString foco;
};

// GenerarPoliza: checks the fields, walks the range and tells the outcome (its messages go
// through the dialogs interface, titled with the kind's caption).
ResultadoCorridaPolizas CorrePolizasDiarias(const ClasePoliza& clase, const DatosCorridaPolizas& datos);

namespace textos_polizas {
inline const QString kFaltanFechas = QStringLiteral("Debe especificar las fechas de inicio y final");
inline const QString kFechasInvertidas = QStringLiteral("La fecha inicial debe de ser menor a la fecha final");
inline const QString kFaltaNumero = QStringLiteral("Debe especificar el número de poliza");
inline const QString kGeneradas = QStringLiteral(" Pólizas de entrada generada correctamente");
inline const QString kSinInformacion = QStringLiteral("No se encontro información que procesar.");
// A day that failed before its entry was committed: nothing of it was written.
inline const QString kDiaNoGenerado = QStringLiteral("No se generó la póliza del día %1.");
// The entry was committed in the accounting database, the marks of the main one were not.
inline const QString kSinMarcar =
    QStringLiteral("La póliza %1 del día %2 quedó en contabilidad sin marcar sus documentos.");
}  // namespace textos_polizas

}  // namespace provexa
