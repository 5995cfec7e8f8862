#pragma once
// The stored codes of a material and service request and the captions of their options, in
// the order of their codes (entry 0 unused).

#include <QString>
#include <array>
#include <cstdint>

namespace provexa::solicitudes {

// SMSC_Situacion.
namespace situacion {
constexpr int kEnValoracion = 1;
constexpr int kAutorizadaDireccion = 2;
constexpr int kRechazada = 3;
constexpr int kCancelada = 4;
constexpr int kAutorizadaSubdireccion = 5;
}  // namespace situacion

// SDD_ClaveSubDire of a request without sub-direction: older rows carry -1, a request saved
// without one in a direction that has sub-directions carries 0. Both mean none, everywhere.
constexpr bool SinSubdireccion(int32_t clave) { return clave <= 0; }

// SMSC_Tipo1SolMA.
namespace tipo {
constexpr int kOrdinaria = 1;
constexpr int kUrgente = 2;
constexpr int kContrato = 3;
constexpr int kAsignadaOrdinaria = 4;
constexpr int kAsignadaUrgente = 5;
}  // namespace tipo

// SMSC_Tipo2SolMA.
namespace clase {
constexpr int kCotizar = 1;
constexpr int kComprar = 2;
constexpr int kActivoFijo = 3;
}  // namespace clase

// SMSC_FolioORC of a request concluded without a purchase order.
constexpr int32_t kConcluidaSoloCotizar = 8888888;
constexpr int32_t kConcluidaCajaChica = 9999999;

inline const std::array<QString, 6> kNombresTipo = {
    QString(), QStringLiteral("Ordinaria"), QStringLiteral("Urgente"), QStringLiteral("Contrato"),
    QStringLiteral("Asignada Ordinaria"), QStringLiteral("Asignada Urgente")};
inline const std::array<QString, 4> kNombresClase = {QString(), QStringLiteral("Cotizar"), QStringLiteral("Comprar"),
                                                     QStringLiteral("Activo fijo")};
inline const std::array<QString, 6> kNombresSituacion = {
    QString(), QStringLiteral("En valoración"), QStringLiteral("Autorizada x Direcc Area"),
    QStringLiteral("Rechazada"), QStringLiteral("Cancelada"), QStringLiteral("Autorizada por Subdirección")};

// Contract and the two assigned types skip quotation.
inline bool EsContratoOAsignada(int t)
{
    return t == tipo::kContrato || t == tipo::kAsignadaOrdinaria || t == tipo::kAsignadaUrgente;
}
inline bool EsAsignada(int t) { return t == tipo::kAsignadaOrdinaria || t == tipo::kAsignadaUrgente; }

// Back colours of the options: a loaded value, one chosen by the user, the others.
constexpr uint32_t kColorOpcionCargada = 0xFFFF00;   // yellow
constexpr uint32_t kColorOpcionElegida = 0x00FF00;   // green
constexpr uint32_t kColorOpcionNormal = 0xF5F5F5;    // 16119285, light grey

}  // namespace provexa::solicitudes
