/*
 * Copies a request header between its typed value and the document engine's columns, and guards
 * the way in. On a load, EncabezadoDeMotor turns each column into a plain field, with helpers that
 * bring times of day into one form. On a save, EscribeSolicitudEnMotor asks RechazoEncabezadoSMS
 * first, and only an accepted value goes through PonEncabezadoEnMotor and then to the engine's own
 * write. The two copying functions mirror each other column by column, so a column added to one
 * normally needs its twin in the other, with the same convention for null, zero and empty.
 */
#include "requests/escritura_encabezado.h"

#include <QDateTime>
#include <algorithm>

#include "core/valores.h"
#include "requests/pasos_encabezado.h"

namespace provexa::solicitudes {

namespace {

QVariant CampoEncabezadoMotor(cCuerpoDetalle& motor, const char* columna)
{
    return motor.Campo(QString::fromLatin1(columna))->ValorActual;
}

// A stored time column's time of day, to the second (invalid when null or unreadable).
QTime HoraEncabezadoMotor(const QVariant& v)
{
    // A null column gives an invalid QTime, not midnight, so callers can tell "no time" from
    // 00:00.
    if (v.isNull()) return {};
    QTime t;
    // A value that does not convert to a date and time is read as text from its last eight
    // characters: "31/12/2020 08:15:30" leaves "08:15:30". Text that does not end in HH:mm:ss
    // comes out invalid.
    if (v.canConvert<QDateTime>() && v.toDateTime().isValid()) t = v.toDateTime().time();
    else t = QTime::fromString(v.toString().trimmed().right(8), QStringLiteral("HH:mm:ss"));
    // The time is rebuilt from its parts to drop the milliseconds a date-time value may carry.
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime();
}

// Builds on HoraEncabezadoMotor and then drops the seconds, so 08:15:30 is read as 08:15. An
// invalid time stays invalid.
QTime MinutoEncabezadoMotor(const QVariant& v)
{
    const QTime t = HoraEncabezadoMotor(v);
    return t.isValid() ? QTime(t.hour(), t.minute()) : QTime();
}

// A date as the header's date columns take it: at midnight, today when there is none.
QDateTime DiaEncabezadoMotor(const QDate& fecha)
{
    return QDateTime(fecha.isValid() ? fecha : QDate::currentDate(), QTime(0, 0));
}

// A date with a time of day, stored to the minute (midnight when there is none).
QDateTime FechaHoraEncabezadoMotor(const QDate& fecha, const QTime& hora)
{
    // An invalid time becomes midnight here, so a header stored without a time comes back on the
    // next load as 00:00, no longer as "none".
    return QDateTime(fecha, hora.isValid() ? QTime(hora.hour(), hora.minute()) : QTime(0, 0));
}

// The reception time as typed ("HH:mm", or with seconds).
QTime HoraRecepcionEncabezado(const QString& hora)
{
    QTime t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm:ss"));
    // The form with seconds is tried first, then the one without. Text that fits neither gives an
    // invalid time, which FechaHoraEncabezadoMotor stores as midnight.
    if (!t.isValid()) t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm"));
    return t;
}

}  // namespace

// Reads the columns the engine already holds; it runs no query of its own, so the request must
// have been loaded into the engine before.
ValorEncabezadoSMS EncabezadoDeMotor(cCuerpoDetalle& motor)
{
    auto campo = [&](const char* columna) { return CampoEncabezadoMotor(motor, columna); };
    ValorEncabezadoSMS v;
    v.folio = NuloALargo(campo("SMSC_Consecutivo"));
    const QVariant dueno = campo("Usuario_ID");
    // Null becomes -1 and not 0, because PonEncabezadoEnMotor turns a negative owner back into
    // Null.
    v.usuario = dueno.isNull() ? -1 : NuloALargo(dueno, -1);
    v.fechaCaptura = NuloAFecha(campo("SMSC_FechaSolMA"));
    v.horaCaptura = HoraEncabezadoMotor(campo("SMSC_HoraSolMA"));
    v.tipo = NuloAEntero(campo("SMSC_Tipo1SolMA"));
    v.proveedor = NuloALargo(campo("PRO_Clave"));
    v.clase = NuloAEntero(campo("SMSC_Tipo2SolMA"));
    v.fechaElab = NuloAFecha(campo("SMSC_FechaElab"));
    v.horaElab = HoraEncabezadoMotor(campo("SMSC_HoraElab"));
    v.direccion = NuloALargo(campo("DYD_ClaveDire"));
    v.titularDire = NuloATexto(campo("SMSC_TitularDire"));
    v.departamento = NuloALargo(campo("DYD_ClaveDepa"));
    v.titularDepa = NuloATexto(campo("SMSC_TitularDepa"));
    v.subdireccion = NuloALargo(campo("SDD_ClaveSubDire"));
    v.nombreSD = NuloATexto(campo("SMSC_NombreSD"));
    v.titularSD = NuloATexto(campo("SMSC_TitularSD"));
    v.entregarEn = NuloALargo(campo("SMSC_ParaUsoEn"));
    v.observaciones = NuloATexto(campo("SMSC_Observaciones"));
    v.cuentaMayor = NuloALargo(campo("SMSC_CuentaMayor"));
    v.centroCosto = NuloATexto(campo("SMSC_CentroCosto"));
    v.situacion = NuloAEntero(campo("SMSC_Situacion"));
    v.fechaSituacion = NuloAFecha(campo("SMSC_FechaSituac"));
    v.horaSituacion = MinutoEncabezadoMotor(campo("SMSC_HoraSituac"));
    v.consecCOM = NuloALargo(campo("SMSC_ConsecCOM"));
    v.fechaRecepcion = NuloAFecha(campo("SMSC_FechaREC"));
    const QTime recepcion = HoraEncabezadoMotor(campo("SMSC_HoraREC"));
    // Without a stored time the text stays empty, the form the rest of the program uses for "no
    // reception time".
    if (recepcion.isValid()) v.horaRecepcion = recepcion.toString(QStringLiteral("HH:mm"));
    v.recibio = NuloATexto(campo("SMSC_Recibio"));
    v.folioORC = NuloALargo(campo("SMSC_FolioORC"));
    v.estatus = NuloATexto(campo("SMSC_Estatus"));
    // The column says whether the budget is checked and the field says the opposite, so the flag
    // is inverted here and again when it is written: stored 0 reads as paraStock true.
    v.paraStock = !NuloABooleano(campo("SMSC_ValidaPresupuesto"));
    v.generada = NuloABooleano(campo("SMSC_GSR"));
    v.almacen = NuloALargo(campo("ALM_Clave"));
    v.destino = NuloALargo(campo("TOD_Clave"));
    v.obsDirector = NuloATexto(campo("SMSC_ObsDirector"));
    v.agrupador = NuloALargo(campo("AGP_Clave"));
    return v;
}

// Only fills the engine's fields; nothing reaches the database until GuardaEnTransaccion. A column
// that is skipped here keeps the value the engine already holds.
void PonEncabezadoEnMotor(const ValorEncabezadoSMS& v, cCuerpoDetalle& motor, const EscrituraSMS& w)
{
    auto pon = [&](const char* columna, const QVariant& valor) { motor.Campo(QString::fromLatin1(columna))->ValorActual = valor; };
    pon("SMSC_Consecutivo", v.folio);
    if (w.nueva) pon("Usuario_ID", v.usuario < 0 ? QVariant() : QVariant(v.usuario));
    // The day is settled once and used for both the date and the time column, so the two carry the
    // same day even when the date was empty. The elaboration and situation dates follow the same
    // pattern.
    const QDate captura = v.fechaCaptura.isValid() ? v.fechaCaptura : QDate::currentDate();
    pon("SMSC_FechaSolMA", DiaEncabezadoMotor(captura));
    pon("SMSC_HoraSolMA", FechaHoraEncabezadoMotor(captura, v.horaCaptura));
    pon("SMSC_Tipo1SolMA", v.tipo);
    pon("PRO_Clave", v.proveedor);
    pon("SMSC_Tipo2SolMA", v.clase);
    const QDate elab = v.fechaElab.isValid() ? v.fechaElab : QDate::currentDate();
    pon("SMSC_FechaElab", DiaEncabezadoMotor(elab));
    pon("SMSC_HoraElab", FechaHoraEncabezadoMotor(elab, v.horaElab));
    pon("DYD_ClaveDire", v.direccion);
    pon("SMSC_TitularDire", v.titularDire.left(60));
    pon("DYD_ClaveDepa", v.departamento);
    pon("SMSC_TitularDepa", v.titularDepa.left(60));
    pon("SDD_ClaveSubDire", v.subdireccion);
    pon("SMSC_NombreSD", v.nombreSD.left(40));
    pon("SMSC_TitularSD", v.titularSD.left(60));
    pon("SMSC_ParaUsoEn", v.entregarEn);
    pon("SMSC_Observaciones", v.observaciones.left(1000));
    pon("SMSC_CuentaMayor", v.cuentaMayor);
    pon("SMSC_CentroCosto", v.centroCosto);
    pon("SMSC_Situacion", v.situacion);
    const QDate situac = v.fechaSituacion.isValid() ? v.fechaSituacion : QDate::currentDate();
    pon("SMSC_FechaSituac", DiaEncabezadoMotor(situac));
    pon("SMSC_HoraSituac", FechaHoraEncabezadoMotor(situac, v.horaSituacion));
    // A negative purchasing number is stored as 0; positive ones pass unchanged.
    pon("SMSC_ConsecCOM", std::max<int32_t>(0, v.consecCOM));
    // The comparison is strict: 1 January 2000 itself is not written, 2 January 2000 is. When the
    // test fails both columns are left untouched, not cleared.
    if (v.fechaRecepcion.isValid() && v.fechaRecepcion > QDate(2000, 1, 1)) {
        pon("SMSC_FechaREC", DiaEncabezadoMotor(v.fechaRecepcion));
        pon("SMSC_HoraREC", FechaHoraEncabezadoMotor(v.fechaRecepcion, HoraRecepcionEncabezado(v.horaRecepcion)));
    }
    pon("SMSC_Recibio", v.recibio.left(60));
    pon("SMSC_FolioORC", v.folioORC);
    pon("SMSC_Estatus", v.estatus.left(1));
    pon("SMSC_ValidaPresupuesto", v.paraStock ? 0 : 1);
    pon("SMSC_GSR", v.generada ? 1 : 0);
    // Both conditions are needed: a request that is not generated never has its warehouse written
    // here, even when conAlmacen is set.
    if (v.generada && w.conAlmacen) pon("ALM_Clave", v.almacen);
    pon("TOD_Clave", v.destino);
    pon("SMSC_ObsDirector", v.obsDirector.left(1000));
    pon("AGP_Clave", v.agrupador);
}

std::optional<FallaGuardado> RechazoEncabezadoSMS(const ConexionRef& con, const ConexionRef& contable,
                                                  const ValorEncabezadoSMS& v, const ConfiguracionGuardado& config,
                                                  const EscrituraSMS& w)
{
    // The catalogue checks come first and end the review at the first refusal, so the user gets
    // one message at a time and the dates are looked at only when the catalogues pass.
    if (auto f = RevisaCatalogosEncabezado(con, contable, v, config, w.enlace)) return f;
    return RevisaFechasEncabezado(v, w.nueva, config.fechaProceso);
}

ResultadoEscrituraSMS EscribeSolicitudEnMotor(const ConexionRef& con, const ConexionRef& contable, cCuerpoDetalle& motor,
                                              const ValorEncabezadoSMS& v, const ConfiguracionGuardado& config,
                                              const EscrituraSMS& w)
{
    ResultadoEscrituraSMS r;
    // The check comes before any field is touched, so a refused value leaves the engine exactly as
    // it was. On a refusal `escrita` is false too, so the caller has to look at `rechazo` to tell
    // it from a failed write.
    r.rechazo = RechazoEncabezadoSMS(con, contable, v, config, w);
    if (r.rechazo) return r;
    PonEncabezadoEnMotor(v, motor, w);
    r.escrita = motor.GuardaEnTransaccion();
    return r;
}

}  // namespace provexa::solicitudes
