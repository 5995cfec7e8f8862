#include "shell/actualizacion_bd.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/rol_estaciones.h"
#include "core/esquema_tabla.h"
#include "core/login_dueno.h"
#include "core/rutas.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/programa/secreto.h"
#include "platform/sql/backup/copia_tablas.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/backup/nombres_actualizacion.h"
#include "platform/sql/backup/restos_actualizacion.h"
#include "platform/sql/backup/turno_actualizacion.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/estadisticas.h"
#include "shell/sesiones.h"
#include "shell/siembra_datos.h"

namespace provexa {

using sql::Conexion;
using sql::ConexionRef;

namespace {

// The failures of one run in the layout of the error log.
QString TextoBitacora(const sql::FallasActualizacion& fallas)
{
    if (fallas.Vacio()) return {};
    QString texto = textos::kEncabezadoErrores + QStringLiteral("\r\n\r\n");
    for (const sql::FallaActualizacion& f : fallas.Lista())
        texto += f.lote + QStringLiteral("\r\n") + QString::number(f.numero) + QLatin1Char(' ') + f.descripcion +
                 QStringLiteral("\r\n\r\n\r\n");
    return texto;
}

QString EscribeBitacora(const QString& texto)
{
    const QString archivo = CarpetaPrograma() + QStringLiteral("ActErrLog_") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".log");
    QString error;
    if (GrabaArchivoCompleto(archivo, (texto + QStringLiteral("\r\n")).toUtf8(), &error)) return archivo;
    EscribeLog(QStringLiteral("No se pudo escribir la bitácora de la actualización %1: %2").arg(archivo, error));
    return {};
}

void Avanza(const AvanceActualizacion& avance, int porcentaje, const QString& etiqueta = {})
{
    if (avance) avance(porcentaje, etiqueta);
}

bool Contiene(const QStringList& lista, const QString& nombre)
{
    return lista.contains(nombre, Qt::CaseInsensitive);
}

// The backup folder of the company (company 1's setting); the program folder when none is set.
QString CarpetaRespaldo(Conexion& con)
{
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT EMP_RutaFisicaRespaldo FROM GEN_Empresa WHERE EMP_Clave = 1"));
    QString carpeta;
    if (rs && !rs->EOF_()) carpeta = NuloATexto(rs->Campo(0)).trimmed();
    if (carpeta.isEmpty()) {
        Mensaje(textos::kConfigureRutas, Icono::Informacion, textos::kTituloAcceso);
        carpeta = CarpetaPrograma();
    }
    return NormalizaSeparadores(carpeta);
}

// Other workstations with a live session, or (on PostgreSQL) other client connections to the
// database; the server's own workers (autovacuum) come and go on their own and are not users.
// `ok` false when it could not be asked. Who they are goes to `quienes` when given.
bool HayOtrosConectados(Conexion& con, bool& ok, std::vector<OcupanteBase>* quienes = nullptr)
{
    const std::vector<OcupanteBase> otros = OcupantesDeBase(con, &ok);
    if (quienes) *quienes = otros;
    return ok && !otros.empty();
}

// Whether a column holds exact decimals (amounts): read as text, never through a double.
bool EsDecimalExacto(const ColumnaEsquema& c)
{
    const QString t = c.tipoDeclarado.trimmed().toLower();
    return t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"));
}

// The columns of a table that the copy carries: all of the old table's; false when the new
// table lacks one of them (that table's rows could not be carried whole). `lectura` holds what
// each column is read as when its rows pass through the program: exact decimals as their text.
bool ColumnasDeCopia(Conexion& vieja, Conexion& nueva, const QString& tabla, QStringList& columnas, QStringList& lectura,
                     QString& falta)
{
    EsquemaTabla ev, en;
    if (!LeeEsquemaTabla(vieja, tabla, ev) || !LeeEsquemaTabla(nueva, tabla, en)) return false;
    QStringList nuevas;
    for (const auto& c : en.columnas) nuevas << c.nombre;
    columnas.clear();
    lectura.clear();
    for (const auto& c : ev.columnas) {
        if (!sql::EsIdentificador(c.nombre)) {
            falta = c.nombre;
            return false;
        }
        if (!Contiene(nuevas, c.nombre)) {
            falta = c.nombre;
            return false;
        }
        columnas << c.nombre;
        lectura << (EsDecimalExacto(c) ? QStringLiteral("CAST(%1 AS TEXT)").arg(c.nombre) : c.nombre);
    }
    return true;
}

// Numbers that a unique index of the current script guards but that a database made before the
// index may repeat. The copy keeps the number of the first row in the order of `orden` and
// gives every repeat the next number after the highest; 0 is "none" and stays.
struct NumeroUnicoDeCopia {
    const char* tabla;
    const char* columna;
    const char* orden;
};
constexpr NumeroUnicoDeCopia kNumerosUnicosDeCopia[] = {
    {"GEN_Producto", "PRD_Clave", "PRD_Codigo"},
};

// Marks only one row of a table may hold (value 1), which older databases did not guard: the
// row first in `orden` keeps it, the others are copied without it.
struct MarcaUnicaDeCopia {
    const char* tabla;
    const char* columna;
    const char* orden;
};
constexpr MarcaUnicaDeCopia kMarcasUnicasDeCopia[] = {
    {"GEN_TipoMoneda", "TIM_Activo", "TIM_Clave"},  // the base currency
};

// The select list and the source a table's rows are read with: its columns from `origen` as
// `lectura` says, except a number of the list above, renumbered where it repeats, and a mark
// of the list above kept by one row.
void LecturaDeCopia(const QString& tabla, const QStringList& columnas, const QStringList& lectura, const QString& origen,
                    QString& seleccion, QString& desde)
{
    QStringList items = lectura;
    for (const MarcaUnicaDeCopia& m : kMarcasUnicasDeCopia) {
        const QString columna = QLatin1String(m.columna), orden = QLatin1String(m.orden);
        const int i = int(std::find_if(columnas.begin(), columnas.end(),
                                       [&](const QString& c) { return c.compare(columna, Qt::CaseInsensitive) == 0; }) -
                          columnas.begin());
        if (tabla.compare(QLatin1String(m.tabla), Qt::CaseInsensitive) != 0 || i >= columnas.size() ||
            !Contiene(columnas, orden))
            continue;
        items[i] = QStringLiteral("CASE WHEN %1 = 1 AND %2 <> (SELECT MIN(%2) FROM %3 WHERE %1 = 1) THEN 0 ELSE %1 END")
                       .arg(columna, orden, origen);
    }
    seleccion = items.join(QStringLiteral(", "));
    desde = origen;
    for (const NumeroUnicoDeCopia& n : kNumerosUnicosDeCopia) {
        const QString columna = QLatin1String(n.columna), orden = QLatin1String(n.orden);
        const auto posicion = std::find_if(columnas.begin(), columnas.end(), [&](const QString& c) {
            return c.compare(columna, Qt::CaseInsensitive) == 0;
        });
        if (tabla.compare(QLatin1String(n.tabla), Qt::CaseInsensitive) != 0 || posicion == columnas.end() ||
            !Contiene(columnas, orden))
            continue;
        QStringList lista = items;
        lista[int(posicion - columnas.begin())] =
            QStringLiteral("CASE WHEN provexa_repeticion > 1 THEN provexa_mayor + SUM(CASE WHEN provexa_repeticion > 1 "
                           "THEN 1 ELSE 0 END) OVER (ORDER BY %1 ROWS UNBOUNDED PRECEDING) ELSE %2 END")
                .arg(orden, columna);
        seleccion = lista.join(QStringLiteral(", "));
        desde = QStringLiteral("(SELECT *, CASE WHEN COALESCE(%1, 0) = 0 THEN 1 ELSE ROW_NUMBER() OVER (PARTITION BY %1 "
                               "ORDER BY %2) END AS provexa_repeticion, MAX(%1) OVER () AS provexa_mayor FROM %3) "
                               "provexa_origen")
                    .arg(columna, orden, origen);
    }
}

// Copies every table the old database and the new one both have, each with all of the old
// table's columns (sql::CopiaTablas carries the rows the engine's way).
bool CopiaDatosTablas(Conexion& vieja, Conexion& nueva, sql::FallasActualizacion& errores, const AvanceActualizacion& avance)
{
    QStringList viejas, nuevas;
    if (!LeeTablas(vieja, viejas) || !LeeTablas(nueva, nuevas)) {
        errores.Agrega(QStringLiteral("Lectura del catálogo de tablas"), vieja.Errors().isEmpty() ? nueva : vieja);
        return false;
    }
    std::vector<sql::TablaDeCopia> copia;
    int hechas = 0;
    for (const QString& tabla : viejas) {
        ++hechas;
        if (!Contiene(nuevas, tabla) || !sql::EsIdentificador(tabla)) continue;
        sql::TablaDeCopia t;
        t.tabla = tabla;
        t.porcentaje = int(40 + 40 * hechas / std::max<qsizetype>(1, viejas.size()));
        QStringList lectura;
        QString falta;
        if (!ColumnasDeCopia(vieja, nueva, tabla, t.columnas, lectura, falta)) {
            errores.Agrega(tabla, 207, QStringLiteral("La columna %1 no existe en la tabla nueva.").arg(falta));
            return false;
        }
        // Read by the program, an amount passes as its text, so 12345678901234.5678 is not
        // rounded through a double.
        LecturaDeCopia(tabla, t.columnas, sql::CopiaPasaPorElPrograma(nueva) ? lectura : t.columnas,
                       sql::OrigenDeCopia(nueva, tabla), t.seleccion, t.desde);
        copia.push_back(std::move(t));
    }
    return sql::CopiaTablas(vieja, nueva, copia, errores, avance);
}

// The script, every area's seed and the session rows of the rebuilt database.
bool PreparaBaseNueva(Conexion& vieja, Conexion& nueva, const QString& guion, sql::FallasActualizacion& errores,
                      const AvanceActualizacion& avance)
{
    Avanza(avance, 10, QStringLiteral("Base de datos..."));
    const sql::ResultadoGuion r = sql::EjecutaGuion(nueva, guion, true);
    if (!r.ok) {
        // No statement failed: its commit did, and the connection holds why.
        if (r.sentenciaFallida.isEmpty()) errores.Agrega(QStringLiteral("COMMIT"), nueva);
        else errores.Agrega(r.sentenciaFallida, r.error);
        return false;
    }
    Avanza(avance, 40, QStringLiteral("Actualizando..."));
    if (!CopiaDatosTablas(vieja, nueva, errores, avance)) return false;
    Avanza(avance, 85, QStringLiteral("Verificando datos, espere por favor..."));
    if (!SiembraDatosDelSistema(nueva)) {
        errores.Agrega(QStringLiteral("Datos iniciales"), nueva);
        return false;
    }
    // The sessions of other workstations ended before the update (it does not run while any is
    // live); this workstation's own row is kept.
    if (nueva.EjecutaCambio(QStringLiteral("DELETE FROM AU_Usuario_Hostname WHERE HostName <> ?"), {EstacionActual()}) <
        0) {
        errores.Agrega(QStringLiteral("DELETE FROM AU_Usuario_Hostname"), nueva);
        return false;
    }
    // The rebuilt database says itself which script it holds: the swap that puts it in place
    // brings its marker with it, and a run that fails leaves the old one's.
    if (!EscribeMarcadorActualizacion(nueva, guion)) {
        errores.Agrega(QStringLiteral("GEN_MarcaActualizacion"), nueva);
        return false;
    }
    // Every table was filled in bulk: the server counts them before the first workstation's
    // statements plan on them.
    if (!sql::ActualizaEstadisticas(nueva)) {
        errores.Agrega(QStringLiteral("ANALYZE"), nueva);
        return false;
    }
    return true;
}

// Frees every connection of this program to the company database (a previous session's), so
// that nothing of ours holds it during the swap.
void CierraConexionesPropias()
{
    if (gConexion) gConexion->Cierra();
    if (gConexionMenu) gConexionMenu->Cierra();
    LiberaRecordsetGlobal();
}

// The program's side of the rebuild of a company's database.
class EtapasActualizacion final : public sql::EtapasReconstruccion {
public:
    EtapasActualizacion(const CEmpresa& e, const QString& guion, const AvanceActualizacion& avance, ResultadoRebuild& r)
        : empresa_(e), guion_(guion), avance_(avance), r_(r)
    {
    }

    bool AbreVieja(ConexionRef& vieja) override { return AbreConexionEmpresa(empresa_, vieja); }
    bool OtrosConectados(Conexion& vieja, bool& ok, bool primera) override
    {
        return HayOtrosConectados(vieja, ok, primera ? &r_.conectados : nullptr);
    }
    QString CarpetaRespaldo(Conexion& vieja) override { return provexa::CarpetaRespaldo(vieja); }
    void RespaldoEnCarpetaPrograma() override
    {
        Mensaje(QStringLiteral("Rutas del respaldo incorrectas.\r") + textos::kConfigureRutas.trimmed(), Icono::Informacion,
                textos::kTituloAcceso);
    }
    bool LlenaNueva(Conexion& vieja, Conexion& nueva, sql::FallasActualizacion& errores) override
    {
        if (!PreparaBaseNueva(vieja, nueva, guion_, errores, avance_)) return false;
        if (OtorgaDerechosEstaciones(nueva, empresa_.NombreBD.trimmed())) return true;
        errores.Agrega(QStringLiteral("GRANT"), nueva);
        return false;
    }
    // A run that failed for want of room says so in words, with the file (or server database)
    // it could not write; the engine's own text only names a page or a statement.
    void AnotaDiscoLleno(const QString& destino, sql::FallasActualizacion& errores) override
    {
        if (errores.TomaDiscoLleno()) errores.Agrega(destino, 0, textos::kDiscoLleno.arg(destino));
    }
    void Avanza(int porcentaje, const QString& etiqueta) override { provexa::Avanza(avance_, porcentaje, etiqueta); }

private:
    const CEmpresa& empresa_;
    const QString& guion_;
    const AvanceActualizacion& avance_;
    ResultadoRebuild& r_;
};

}  // namespace

QString HuellaGuion(const QString& guion)
{
    QCryptographicHash suma(QCryptographicHash::Sha256);
    QString texto = guion;
    QTextStream lineas(&texto, QIODevice::ReadOnly);
    while (!lineas.atEnd()) {
        suma.addData(lineas.readLine().trimmed().toUtf8());
        suma.addData(QByteArrayView("\n"));
    }
    return QString::fromLatin1(suma.result().toHex());
}

bool ActualizacionNecesaria(Conexion& con, const QString& guion)
{
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT MAC_Huella FROM GEN_MarcaActualizacion WHERE MAC_ID = 1"));
    if (!rs) {
        // A database made before the marker was kept in it has no such table: it is due.
        bool sinTabla = false;
        for (const sql::ErrorBD& e : con.Errors()) sinTabla = sinTabla || e.nativo == sql::nativo::kObjetoInexistente;
        con.LimpiaErrores();
        return sinTabla;
    }
    return rs->EOF_() || NuloATexto(rs->Campo(0)).trimmed() != HuellaGuion(guion);
}

bool ActualizacionNecesaria(const CEmpresa& e, const QString& guion)
{
    ConexionRef con;
    if (!AbreConexionEmpresa(e, con)) return false;
    const bool necesaria = ActualizacionNecesaria(*con, guion);
    con->Cierra();
    return necesaria;
}

bool EscribeMarcadorActualizacion(Conexion& con, const QString& guion)
{
    const bool ok = con.Atomico([&] {
        return con.EjecutaCambio(QStringLiteral("DELETE FROM GEN_MarcaActualizacion")) >= 0 &&
               con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_MarcaActualizacion (MAC_ID, MAC_Huella, MAC_Fecha) "
                                                "VALUES (1, ?, ?)"),
                                 {HuellaGuion(guion), QDateTime::currentDateTime()}) == 1;
    });
    if (!ok) EscribeLog(QStringLiteral("No se pudo escribir el marcador de actualización: ") + con.DescripcionError());
    return ok;
}

bool ReabreBaseDeActualizacionInterrumpida(const sql::DatosConexion& datos, bool* interrumpida)
{
    std::optional<sql::DatosConexion> dueno;
    if (interrumpida) *interrumpida = false;
    const bool reabierta = sql::ReabreBaseCerrada(datos, [&](const sql::DatosConexion& servidor) {
        // Asked only when no update of the database runs.
        if (interrumpida) *interrumpida = true;
        dueno = DatosDelDueno(servidor, textos::kOperacionReabrir, datos.base);
        return dueno;
    });
    if (dueno) BorraTexto(dueno->contrasena);
    return reabierta;
}

QStringList RetiraRestosDeActualizacion(const CEmpresa& e) { return sql::RetiraRestosActualizacion(DatosConexionEmpresa(e)); }

bool NombreBaseValido(const QString& nombre) { return sql::NombreBaseDatosValidoEnTodoMotor(nombre); }

QString SentenciaCreaBasePG(const QString& nombre) { return sql::SentenciaCreaBaseDatosPG(nombre); }

ResultadoRebuild ReconstruyeBaseDatos(const CEmpresa& e, const QString& guion, const AvanceActualizacion& avance)
{
    CierraConexionesPropias();
    ResultadoRebuild r;
    sql::PlanReconstruccion plan;
    plan.datos = DatosConexionEmpresa(e);
    plan.base = sql::NombreBaseSinFecha(e.NombreBD.trimmed());
    plan.momento = QDateTime::currentDateTime();
    plan.carpetaPrograma = CarpetaPrograma();
    EtapasActualizacion etapas(e, guion, avance, r);
    sql::FallasActualizacion errores;
    const sql::ResultadoReconstruccion hecha = sql::ReconstruyeBD(plan, etapas, errores);
    r.estado = hecha.estado;
    r.respaldo = hecha.respaldo;
    r.archivoAbierto = hecha.archivoAbierto;
    if (r.estado == EstadoActualizacion::Fallida && errores.Vacio())
        errores.Agrega(QString(), 0, QStringLiteral("La actualización no se completó."));
    r.textoErrores = TextoBitacora(errores);
    if (r.estado == EstadoActualizacion::Fallida) r.bitacora = EscribeBitacora(r.textoErrores);
    return r;
}

namespace {

// Asks each workstation to leave, on a connection of its own (the update closed the session's).
void PideSalidaDeEstaciones(const CEmpresa& e, const QStringList& estaciones)
{
    ConexionRef con;
    bool ok = AbreConexionEmpresa(e, con);
    for (const QString& estacion : estaciones) ok = ok && PideSalidaEstacion(*con, estacion);
    if (con) con->Cierra();
    if (ok) {
        EscribeLog(QStringLiteral("Se pidió a las estaciones %1 que salgan del sistema.").arg(estaciones.join(QStringLiteral(", "))));
        Mensaje(textos::kSalidaPedidaEnviada, Icono::Informacion, textos::kTituloActualizacionAcento);
    } else {
        Mensaje(textos::kSalidaNoPedida, Icono::Exclamacion, textos::kTituloActualizacionAcento);
    }
}

}  // namespace

ResultadoActualizacion PasoActualizacion(const CEmpresa& e, const AvanceActualizacion& avance,
                                         const std::function<void()>& alIniciar)
{
    const QString guion = GuionInstalacion();
    if (!ActualizacionNecesaria(e, guion)) return ResultadoActualizacion::SinCambios;
    const Respuesta respuesta =
        Mensaje(QStringLiteral("Se detectaron cambios en la base de datos de ") + e.Nombre +
                    QStringLiteral(".\r\n¿Desea llevar a cabo la actualización?"),
                Icono::Informacion, textos::kTituloActualizacion, Botones::SiNoCancelar);
    if (respuesta == Respuesta::No) return ResultadoActualizacion::Declinada;
    if (respuesta != Respuesta::Si) return ResultadoActualizacion::Cancelada;
    // The rebuild needs the database's owner; without that login the login goes on with the
    // database as it is, and the question comes again next time.
    const std::optional<sql::DatosConexion> dueno = DatosDelDueno(DatosConexionEmpresa(e), textos::kOperacionActualizacion);
    if (!dueno) return ResultadoActualizacion::Declinada;
    const BorraAlSalir borraDueno(dueno->contrasena);
    CEmpresa comoDueno = e;
    comoDueno.Usuario = dueno->usuario;
    comoDueno.Contrasena = dueno->contrasena;
    if (alIniciar) alIniciar();
    const ResultadoRebuild r = ReconstruyeBaseDatos(comoDueno, guion, avance);
    switch (r.estado) {
    case EstadoActualizacion::UsuariosConectados: {
        QString quienes = DescribeOcupantes(r.conectados);
        if (r.archivoAbierto) quienes += (quienes.isEmpty() ? QString() : QStringLiteral("\r\n")) + textos::kArchivoAbierto;
        const QString texto = quienes.isEmpty() ? textos::kUsuariosConectados
                                                : textos::kUsuariosConectados + QStringLiteral("\r\n\r\n") + quienes;
        QStringList estaciones;
        for (const OcupanteBase& o : r.conectados)
            if (o.sesion && !estaciones.contains(o.estacion, Qt::CaseInsensitive)) estaciones << o.estacion;
        if (estaciones.isEmpty()) {
            Mensaje(texto, Icono::Informacion, textos::kTituloActualizacionAcento);
            return ResultadoActualizacion::Rechazada;
        }
        if (Mensaje(texto + QStringLiteral("\r\n\r\n") + textos::kPideSalida, Icono::Pregunta,
                    textos::kTituloActualizacionAcento, Botones::SiNo) == Respuesta::Si)
            PideSalidaDeEstaciones(e, estaciones);
        return ResultadoActualizacion::Rechazada;
    }
    case EstadoActualizacion::Fallida:
        Mensaje(r.bitacora.isEmpty() ? textos::kActualizacionFallidaSinBitacora + r.textoErrores.left(2000)
                                     : textos::kActualizacionFallida + r.bitacora,
                Icono::Critico, textos::kTituloActualizacionAcento);
        return ResultadoActualizacion::Fallida;
    case EstadoActualizacion::Ejecutada: return ResultadoActualizacion::Ejecutada;
    }
    return ResultadoActualizacion::Fallida;
}

}  // namespace provexa
