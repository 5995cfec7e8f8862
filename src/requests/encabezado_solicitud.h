#pragma once
// The header of a request as the form shows it: the stored columns and the names and heads the
// form keeps beside them.

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

namespace provexa::solicitudes {

// The header as it is stored (COM_SolicMaterialC), one typed field a column: the value a save
// writes and a load reads, checked by the header's steps (pasos_encabezado.h) before it is
// written (escritura_encabezado.h).
struct ValorEncabezadoSMS {
    int32_t folio = 0;
    QDate fechaCaptura;   // SMSC_FechaSolMA
    QTime horaCaptura;    // SMSC_HoraSolMA, to the second (invalid: none)
    QDate fechaElab;      // SMSC_FechaElab
    QTime horaElab;
    int tipo = 1;    // SMSC_Tipo1SolMA
    int clase = 2;   // SMSC_Tipo2SolMA
    int situacion = 1;
    int32_t direccion = 0;
    QString titularDire;
    int32_t subdireccion = 0;  // SDD_ClaveSubDire (-1 stored: none)
    QString nombreSD, titularSD;
    int32_t departamento = 0;
    QString titularDepa;
    int32_t entregarEn = 0;  // SMSC_ParaUsoEn (warehouse key)
    QString observaciones;
    int32_t cuentaMayor = 0;
    QString centroCosto;
    int32_t destino = 0;  // TOD_Clave, "Para usar en"
    int32_t proveedor = 0;
    int32_t agrupador = 0;
    bool paraStock = false;  // bought for stock: stored as SMSC_ValidaPresupuesto 0
    QDate fechaSituacion;
    QTime horaSituacion;  // to the minute (invalid: none)
    int32_t consecCOM = 0;
    QDate fechaRecepcion;   // invalid: empty
    QString horaRecepcion;  // "HH:mm", empty with the date
    QString recibio;
    QString obsDirector;
    int32_t folioORC = 0;
    QString estatus;
    bool generada = false;  // SMSC_GSR
    int32_t almacen = 0;    // ALM_Clave
    int32_t usuario = -1;   // Usuario_ID, -1 when Null
};

// The header as the form shows it: the stored value (as the form holds it: a stored -1
// sub-direction shown as 0, the situation chosen) with the names and labels the form keeps
// beside it.
struct EncabezadoSolicitud : ValorEncabezadoSMS {
    QString etiquetaDire;
    QString etiquetaSubDire;
    QString etiquetaDepa;
    QString etiquetaDestino;
};

// The time now to the minute, as a situation's time is kept.
inline QTime MinutoActualSolicitud()
{
    const QTime t = QTime::currentTime();
    return QTime(t.hour(), t.minute());
}

}  // namespace provexa::solicitudes
