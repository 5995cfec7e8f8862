#pragma once
// The rows of the request list report and of the concentrate's candidate list, and the text of
// a request's products that both windows show in a balloon.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "requests/colas_solicitudes.h"
#include "requests/condiciones_listado.h"

namespace provexa::solicitudes {

// One request of the list report.
struct FilaListado {
    int32_t folio = 0;
    QDateTime fechaSolicitud;
    QString direccion;  // the name of its direction
    QString observaciones;
};

// The list report's requests for the filter, by folio; nothing when the statement failed (the
// error handler has spoken).
std::optional<std::vector<FilaListado>> ConsultaListado(const ConexionRef& con, const FiltroListado& filtro);

// Columns 0 to 4 of the list: folio of 6 digits, request date "DD/mmm/YYYY" (no date as
// 30/dic/1899), direction, observations, "0" in "Sel".
QStringList CeldasListado(const FilaListado& fila);

// The concentrate's candidates for the filter, oldest authorisation first; nothing when the
// statement failed.
std::optional<std::vector<FilaCola>> ConsultaCandidatos(const ConexionRef& con, const FiltroListado& filtro);

// Columns 0 to 9 of the candidate grid ("Incluir", column 7, "0").
QStringList CeldasCandidato(const FilaCola& fila);

// The products of one request as the list report's balloon shows them, for a fixed-width
// font: area and department, the heading and a rule, then per line the code, "-" and the
// description cut at 65 characters, all in 73 columns, followed by the quantity. Empty when
// the request has no line; nothing when a statement failed.
std::optional<QString> ProductosListadoSMS(const ConexionRef& con, int32_t folio);

// The products of one request as the concentrate's balloon shows them: area, department and
// per line the code, "-" and the description, each line cut at 102 characters. Empty when the
// request has no line; nothing when a statement failed.
std::optional<QString> ProductosCandidatoSMS(const ConexionRef& con, int32_t folio);

// The balloon's title for the folio as the grid shows it.
QString TituloProductosSMS(const QString& folioMostrado);

namespace textos::listado {
inline const QString kTitulo = QStringLiteral(" Solicitudes de MATERIALES y SERVICIOS");
inline const QString kNadaEncontrado =
    QStringLiteral("No se encontraron SOLICITUDES DE MATERIALES Y SERVICIOS con esos criterios, Verifique...");
inline const QString kTituloAviso = QStringLiteral("AVISO");
}  // namespace textos::listado

}  // namespace provexa::solicitudes
