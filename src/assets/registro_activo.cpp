/*
 * Stores, changes and deletes fixed assets in INV_Activo together with their picture, warehouse
 * row, holders and custody receipt lines. Graba and Modifica first run the checks that may talk to
 * the user, then do their writes in one unit passed to CorreRegistroActivo, which tells failures
 * in one place. Inside the unit the field widths are checked first, then ConfirmaResguardo settles
 * the receipt number, and only after that are rows written. Both work on a copy of the caller's
 * asset, handed back only when the unit succeeded. The list of responsables and the chosen receipt
 * are members that the save steps share, so they must be set before a save starts.
 */
#include "assets/registro_activo.h"

#include <QFile>
#include <QFileInfo>

#include "assets/captura_resguardo.h"
#include "assets/unidad_activos.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/condiciones.h"
#include "core/folios.h"
#include "core/limites_columna.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/errores.h"
#include "platform/sql/transaccion.h"

namespace provexa::activos {
namespace {

// Names the table both for the version claim and for the turn under which Graba picks a key.
const QString kTablaActivo = QStringLiteral("INV_Activo");

// The audit text of an operation on the asset.
QString TextoBitacoraActivo(const DatosActivo& d)
{
    // The description is substituted last, so a percent sign followed by a digit inside it stays
    // as typed instead of being taken for a placeholder.
    return QStringLiteral("Activo %1 Resg: %2 Desc: %3").arg(d.clave).arg(d.resguardo).arg(d.descripcion);
}

// A unit of the register: a failure is told as the register tells database errors, a row
// changed elsewhere with its own notice.
bool CorreRegistroActivo(const sql::ConexionRef& con, const UnidadDeTrabajoActivos& unidad)
{
    // Three outcomes come back here. Fallido is told below, from the errors left on the
    // connection; Rechazado gets no second message because the step that refused has already told
    // the user; only Hecho gives true.
    const PasoActivos paso = RepiteUnidadActivos(*con, unidad);
    if (paso == PasoActivos::Fallido) {
        if (EsDocumentoModificado(con->Errors())) AvisaDocumentoModificado();
        else ManejaErrorBD(con);
    }
    return paso == PasoActivos::Hecho;
}

// Claims the asset's row against the version the caller loaded, so a save or delete based on old
// data stops before it writes. It must run inside the caller's transaction and ahead of its
// UPDATE.
bool ReclamaActivo(sql::Conexion& con, const DatosActivo& d)
{
    switch (ReclamaVersion(con, kTablaActivo, CondicionSQL(QStringLiteral("ACT_Clave = ?"), {d.clave}), d.version)) {
    case ReclamoVersion::Hecho: return true;
    // A row that is gone is registered as a changed document, so CorreRegistroActivo shows the
    // notice for changes made elsewhere and not a database error.
    case ReclamoVersion::NoExiste: RegistraDocumentoModificado(con); return false;
    case ReclamoVersion::Modificado:
    case ReclamoVersion::Falla: break;
    }
    return false;
}

// The values of the columns both writers set, in the order of `kColumnasActivo`.
const QStringList kColumnasActivo = {
    QStringLiteral("ACT_Inventario"), QStringLiteral("ACT_Descripcion"), QStringLiteral("ACT_Fecha"),
    QStringLiteral("LIN_Clave"),      QStringLiteral("SLI_Clave"),       QStringLiteral("ACT_Tipo"),
    QStringLiteral("ACT_Marca"),      QStringLiteral("ACT_Modelo"),      QStringLiteral("ACT_Serie"),
    QStringLiteral("ACT_NResguardo"), QStringLiteral("ACT_Conjunto"),    QStringLiteral("ACT_Cantidad"),
    QStringLiteral("ACT_Observacion"), QStringLiteral("ACT_Importe"),    QStringLiteral("ACT_Cuenta"),
    QStringLiteral("ACT_Proveedor"),  QStringLiteral("ACT_Factura"),     QStringLiteral("ACT_OrdenCompra"),
    QStringLiteral("ACT_Color"),      QStringLiteral("ACT_Ubicacion"),   QStringLiteral("ACT_Placas"),
    QStringLiteral("ACT_Aseguradora"), QStringLiteral("ACT_NoPoliza"),   QStringLiteral("ACT_Cobertura"),
    QStringLiteral("ACT_TelAsignado"), QStringLiteral("CLS_Clave")};

// Builds the values by position: entry n belongs to column n of kColumnasActivo. The INSERT, the
// UPDATE and the width check all pair the two lists this way, so a column added to or moved in one
// must be added or moved in the other.
QVariantList ValoresActivo(const DatosActivo& d)
{
    const auto t = [](const QString& s) { return s.trimmed(); };
    // An empty location or classification names no row of its catalogue: stored Null, as the
    // references of the table allow (there is no reserved row 0 in either).
    const auto clave = [](int k) { return k > 0 ? QVariant(k) : QVariant(); };
    // The piece count is kept only for a set: with conjunto false and piezas 5, the stored pair is
    // 0 and 0. A location of 0 goes in as Null, while a supplier of 0 is written as 0.
    return {t(d.inventario), t(d.descripcion), d.fecha, d.grupo, d.subgrupo, t(d.tipo), t(d.marca), t(d.modelo),
            t(d.serie), d.resguardo, d.conjunto ? 1 : 0, d.conjunto ? d.piezas : 0, t(d.observacion),
            d.importe.Texto(), t(d.cuenta), d.proveedor, t(d.factura), t(d.ordenCompra), t(d.color), clave(d.ubicacion),
            t(d.placas), t(d.aseguradora), t(d.poliza), t(d.cobertura), t(d.telAsignado), clave(d.clasificacion)};
}

// The checks both saves begin with; false when one refused (told).
bool ResguardoIndicadoActivo(const DatosActivo& d, const std::vector<int32_t>& responsables)
{
    // Receipt 0 is accepted only for an asset without responsibles, since GuardaResponsables
    // writes the number into a receipt line for each new holder.
    if (d.resguardo == 0 && !responsables.empty()) {
        Mensaje(QStringLiteral("Debe indicar el numero de resguardo"), Icono::Informacion, QStringLiteral("ACTIVOS"));
        return false;
    }
    return true;
}

// Shared by both saves for their missing-field refusals, so the user gets the same notice from
// either.
void FaltanDatosActivo()
{
    Mensaje(QStringLiteral("Favor de completar datos..."), Icono::Informacion, QStringLiteral("VERIFICAR CAPTURA"));
}

// The register refuses an amount its column cannot hold before it saves; so do both saves, for
// any caller. False when refused (told, with the register's message).
bool ImporteCabeActivo(const DatosActivo& d)
{
    if (Moneda::CabeColumna(d.importe)) return true;
    Mensaje(QStringLiteral("El importe no es válido o excede el máximo permitido (99,999,999,999,999.9999)."),
            Icono::Informacion, QStringLiteral("VERIFICAR CAPTURA"));
    return false;
}

// Inside a save's unit: every field against its column (the register's boxes stop the key
// texts at their length; a caller without the register is held to the same), so both engines
// refuse alike, with the field named, what one would store and the other refuse in English.
PasoActivos ValoresCabenActivo(sql::Conexion& con, const DatosActivo& d)
{
    LimitesTabla limites;
    // Without the column limits nothing can be checked, so a failed read counts as a database
    // failure and not as a refusal of the values.
    if (!limites.Lee(con, QStringLiteral("INV_Activo"))) return PasoActivos::Fallido;
    QStringList noCaben;
    limites.Revisa(kColumnasActivo, ValoresActivo(d), noCaben);
    if (noCaben.isEmpty()) return PasoActivos::Hecho;
    Mensaje(MensajeValoresNoCaben(noCaben), Icono::Informacion, QStringLiteral("VERIFICAR CAPTURA"));
    return PasoActivos::Rechazado;
}

// The asset enters the warehouse, once.
bool EntraAlmacenActivo(sql::Conexion& con, int32_t clave)
{
    // Zero rows inserted means the asset was already in the warehouse and counts as success; only
    // a negative result is a failure. That lets Graba reach this insert twice for an asset without
    // responsibles.
    return con.EjecutaCambio(QStringLiteral("INSERT INTO INV_ActivoAlmacen (ACT_Clave, ALM_FechaIngreso) SELECT "
                                            "CAST(? AS INT), GETDATE() WHERE NOT EXISTS (SELECT 1 FROM "
                                            "INV_ActivoAlmacen WHERE ACT_Clave = ?)"),
                             {clave, clave}) >= 0;
}

}  // namespace

// The first parameter is the asset to leave out, the second the receipt number. DISTINCT is needed
// because a holder of three assets on the receipt would come back three times, and the order by
// key lets ConfirmaResguardo compare the result as a plain list.
QString ConsultaTitularesResguardo()
{
    return QStringLiteral("SELECT DISTINCT PER.CAT_Clave, PER.CAT_Nombre FROM GEN_Personal PER INNER JOIN GEN_PersonalDpto "
                          "PDEP ON PER.CAT_Clave = PDEP.CAT_Clave INNER JOIN INV_Asigna ASIG ON ASIG.INV_Usuario = "
                          "PER.CAT_Clave INNER JOIN INV_Activo ACT ON INV_Clave = ACT.ACT_Clave WHERE ACT.ACT_Clave <> ? AND "
                          "ACT.ACT_NResguardo = ? ORDER BY PER.CAT_Clave");
}

// No value means the query failed; an empty list means that no other asset on the receipt has a
// holder this query finds. Callers must keep the two apart, because an empty list is a valid
// answer for a free number.
std::optional<std::vector<int32_t>> TitularesResguardo(sql::Conexion& con, int32_t excepto, int32_t n)
{
    const auto rs = con.Ejecuta(ConsultaTitularesResguardo(), {excepto, n});
    if (!rs) return std::nullopt;
    std::vector<int32_t> titulares;
    for (; !rs->EOF_(); rs->MoveNext()) titulares.push_back(NuloALargo(rs->Campo(0)));
    return titulares;
}

// Takes what follows the first dot of the file name, cut to ten characters: "foto.jpg" gives
// "jpg", "foto.vista.jpg" gives "vista.jpg", and a name without a dot is used whole.
QString ExtensionImagenActivo(const QString& archivo)
{
    const QString nombre = QFileInfo(archivo).fileName();
    const int punto = nombre.indexOf(QLatin1Char('.'));
    return (punto < 0 ? nombre : nombre.mid(punto + 1)).left(10);
}

// Adds the slash only when the folder lacks one: "/tmp" and "/tmp/" with key 7 and "jpg" both give
// "/tmp/Imagen 7.jpg".
QString ArchivoImagenActivo(const QString& carpeta, int32_t clave, const QString& extension)
{
    QString ruta = carpeta;
    if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
    return ruta + QStringLiteral("Imagen %1.%2").arg(clave).arg(extension);
}

// Writes the picture and its extension together, so that one is not left describing the other's
// predecessor. It runs inside the save's transaction, and a false result makes the save return
// without confirming.
bool GuardaImagen(sql::Conexion& con, int32_t clave, const QString& archivo)
{
    // An empty path clears the stored picture. A Modifica whose archivoImagen is empty therefore
    // removes the picture the row had.
    if (archivo.isEmpty())
        return con.EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Imagen = NULL, ACT_ExtensionImagen = NULL "
                                                "WHERE ACT_Clave = ?"),
                                 {clave}) >= 0;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // The file error is put on the connection because CorreRegistroActivo reports from there;
        // a bare false would leave it without a reason to show.
        con.RegistraError(sql::nativo::kErrorGeneral,
                          QStringLiteral("No se pudo leer la imagen %1: %2").arg(archivo, f.errorString()),
                          sql::hresult::kFallaNoEspecificada);
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before a failure, so the error state is checked here to keep
    // a truncated picture out of the table.
    if (f.error() != QFileDevice::NoError) {
        con.RegistraError(sql::nativo::kErrorGeneral,
                          QStringLiteral("No se pudo leer la imagen %1: %2").arg(archivo, f.errorString()),
                          sql::hresult::kFallaNoEspecificada);
        return false;
    }
    return con.EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Imagen = ?, ACT_ExtensionImagen = ? WHERE "
                                            "ACT_Clave = ?"),
                             {bytes, ExtensionImagenActivo(archivo), clave}) >= 0;
}

// A failed query, an unknown asset and an asset without a picture all give false, with no message
// here; the caller cannot tell them apart from the result. The file is written only when there are
// bytes to write.
bool ExtraeImagen(sql::Conexion& con, int32_t clave, const QString& archivo)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT ACT_Imagen FROM INV_Activo WHERE ACT_Clave = ?"), {clave});
    if (!rs || rs->EOF_() || rs->Campo(0).isNull()) return false;
    return GrabaArchivoCompleto(archivo, rs->Campo(0).toByteArray());
}

// Proposes the highest key plus one: 42 when the highest is 41, and 1 for an empty table. Deleted
// assets count too, since their rows stay in the table. The number is not reserved; Graba checks
// it again under the table's turn. A result of 0 means no key could be obtained, and the user has
// been told.
int32_t RegistroActivo::NuevaClaveActivo()
{
    int32_t clave = 0;
    if (con_) {
        const auto rs = con_->Ejecuta(QStringLiteral("SELECT ISNULL(MAX(ACT_Clave),0) as CLAVE FROM INV_Activo"));
        if (rs) clave = rs->EOF_() ? 1 : NuloALargo(rs->Campo(QStringLiteral("CLAVE"))) + 1;
    }
    if (clave == 0)
        Mensaje(QStringLiteral("Ocurrió un error al intentar generar la clave para el Activo.\r\nSi los problemas "
                               "persisten, reinicie el programa y contacte al administrador"),
                Icono::Critico);
    clavePropuesta = clave;
    return clave;
}

// True stops the save. That happens when the user declines to go on, which also empties the serial
// in the caller's asset, and when the query fails, because a check that could not be made must not
// pass. Both saves call it before their unit, so the question is not left waiting inside a
// transaction.
bool RegistroActivo::SerieDuplicada(DatosActivo& d)
{
    const QString serie = d.serie.trimmed();
    // A blank serial is not compared; otherwise assets without one would be matched against each
    // other by description alone.
    if (serie.isEmpty() || !con_) return false;
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT ACT_Clave, ACT_Descripcion, ACT_Serie FROM INV_Activo WHERE "
                                                 "ACT_Serie = ? AND ACT_Descripcion = ? ORDER BY ACT_Clave"),
                                  {serie, d.descripcion.trimmed()});
    if (!rs) {
        ManejaErrorBD(con_);
        return true;
    }
    if (rs->EOF_() || NuloALargo(rs->Campo(0)) == d.clave) return false;
    const QString pregunta = QStringLiteral(" El Activo con descripción: %1, y Serie: %2 ya se encuentra registrado con "
                                            "la clave: %3 ¿Desea continuar? ")
                                 .arg(NuloATexto(rs->Campo(1)), NuloATexto(rs->Campo(2)))
                                 .arg(NuloALargo(rs->Campo(0)));
    if (Pregunta(pregunta, QStringLiteral("CONFIRMAR CAPTURA"), Botones::SiNo, Icono::Pregunta) == Respuesta::Si)
        return false;
    d.serie.clear();
    return true;
}

// No value means the check could not be made, which Borra treats as a reason to stop; it must not
// be read as "no responsibles".
std::optional<bool> RegistroActivo::TieneResponsables(int32_t clave)
{
    if (!con_) return std::nullopt;
    const auto rs = con_->Ejecuta(QStringLiteral("SELECT INV_Clave FROM INV_Asigna WHERE INV_Clave = ?"), {clave});
    if (!rs) {
        MuestraErroresActivos(*con_);
        return std::nullopt;
    }
    return !rs->EOF_();
}

// Keeps the warehouse in step with the list of responsibles: with someone listed the asset's row
// is deleted, with an empty list it is inserted if missing. enAlmacen reports which case applied
// and is set before the statement runs, so it means nothing when the result is false.
bool RegistroActivo::ActualizaAlmacen(sql::Conexion& con, int32_t clave, bool& enAlmacen)
{
    enAlmacen = responsables.empty();
    if (!enAlmacen)
        return con.EjecutaCambio(QStringLiteral("DELETE FROM INV_ActivoAlmacen WHERE ACT_Clave = ?"), {clave}) >= 0;
    return EntraAlmacenActivo(con, clave);
}

// Adds the listed responsibles and removes none. Each must have d.resguardo already settled by
// ConfirmaResguardo, because that number is written into the receipt lines.
bool RegistroActivo::GuardaResponsables(sql::Conexion& con, const DatosActivo& d)
{
    bool enAlmacen = false;
    if (!ActualizaAlmacen(con, d.clave, enAlmacen)) return false;
    for (const int32_t empleado : responsables) {
        // The affected-row count tells the cases apart: 1 is a new assignment and gets its receipt
        // line, 0 one that already existed. Saving an asset held by 5 with the list 5 and 8 writes
        // a line for 8 only.
        const int nuevas = con.EjecutaCambio(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT "
                                                            "CAST(? AS INT), CAST(? AS INT) WHERE NOT EXISTS (SELECT 1 "
                                                            "FROM INV_Asigna WHERE INV_Clave = ? AND INV_Usuario = ?)"),
                                             {d.clave, empleado, d.clave, empleado});
        if (nuevas < 0) return false;
        // Responsibles already recorded for the asset are left alone.
        if (nuevas == 0) continue;
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES "
                                             "(?, ?, ?)"),
                              {d.resguardo, d.clave, empleado}) < 0)
            return false;
    }
    return true;
}

// Settles the receipt number inside the save and may change d.resguardo. It needs the caller's
// transaction open, and must come before the rows that carry the number are written.
PasoActivos RegistroActivo::ConfirmaResguardo(sql::Conexion& con, DatosActivo& d)
{
    const ResguardoElegido& e = resguardoElegido;
    // Nothing needs confirming without responsibles or a receipt, or when the number is not the
    // one recorded as chosen.
    if (responsables.empty() || d.resguardo == 0 || d.resguardo != e.numero || e.origen == ResguardoElegido::Origen::Ninguno)
        return PasoActivos::Hecho;
    // The turn comes before either reading, so the number or the holders read next cannot be
    // changed by another save that takes the same turn.
    if (!BloqueaEleccionFolio(con, QStringLiteral("INV_Resguardo"))) return PasoActivos::Fallido;
    if (e.origen == ResguardoElegido::Origen::Propuesto) {
        // A proposal only: taken meanwhile, the asset gets the next number.
        const int32_t siguiente = PropuestaResguardo(con);
        if (siguiente <= 0) return PasoActivos::Fallido;
        // If 120 was proposed and the next number is now 122, the asset is saved under 122; if the
        // next is still 120, the number stays.
        if (siguiente > d.resguardo) d.resguardo = siguiente;
        return PasoActivos::Hecho;
    }
    // The asset being saved is left out, so its own present holders do not count as a change to
    // the receipt.
    const auto titulares = TitularesResguardo(con, d.clave, d.resguardo);
    if (!titulares) return PasoActivos::Fallido;
    // A joined receipt whose holders changed, or a free number that now names a receipt, would
    // put the asset where the user did not choose.
    const std::vector<int32_t> esperados = e.origen == ResguardoElegido::Origen::Unido ? e.titulares
                                                                                      : std::vector<int32_t>{};
    // The comparison is by position, so the holders remembered at the choice must be in ascending
    // key order, as the query returns them. For a free number the expected list is empty, and a
    // single holder found is enough to refuse.
    if (*titulares != esperados) {
        RegistraDocumentoModificado(con);
        return PasoActivos::Fallido;
    }
    return PasoActivos::Hecho;
}

// Stores a new asset. On success d comes back with the key and receipt number really used, which
// may differ from those shown; on failure both stay as they were, though SerieDuplicada may have
// emptied the serial.
bool RegistroActivo::Graba(DatosActivo& d)
{
    if (!ImporteCabeActivo(d) || !ResguardoIndicadoActivo(d, responsables)) return false;
    if (d.clave <= 0 || !d.fecha.isValid() || d.descripcion.trimmed().isEmpty() || d.grupo <= 0 || d.subgrupo <= 0) {
        FaltanDatosActivo();
        return false;
    }
    if (SerieDuplicada(d) || !con_) return false;
    DatosActivo guardado = d;
    const bool hecho = CorreRegistroActivo(con_, [&](sql::Conexion& con) {
        // The unit can be run again, so each run starts from the caller's values. Without this, a
        // receipt number moved from 120 to 122 in a first run would no longer match the chosen
        // one, and ConfirmaResguardo would skip its check in the second.
        guardado = d;
        sql::Transaccion t(con);
        // The turn on the asset table is taken before the keys are read, so two saves cannot
        // settle on the same one.
        if (!t || !BloqueaEleccionFolio(con, kTablaActivo)) return PasoActivos::Fallido;
        // The key shown is kept while it is free; otherwise the next one after the highest.
        const auto libre = con.Ejecuta(QStringLiteral("SELECT COUNT(*), ISNULL(MAX(ACT_Clave),0), GETDATE() FROM "
                                                      "INV_Activo WHERE ACT_Clave >= ?"),
                                       {d.clave});
        if (!libre) return PasoActivos::Fallido;
        // With 42 shown and 42 and 43 already stored, the count is 2 and the highest 43, so the
        // asset gets 44. With nothing stored from 42 up, the count is 0 and 42 is kept.
        if (NuloALargo(libre->Campo(0)) > 0) guardado.clave = NuloALargo(libre->Campo(1)) + 1;
        // The capture date comes from the database server, so it does not depend on the
        // workstation's clock.
        const QDate captura = NuloAFecha(libre->Campo(2));
        if (const PasoActivos paso = ValoresCabenActivo(con, guardado); paso != PasoActivos::Hecho) return paso;
        if (const PasoActivos paso = ConfirmaResguardo(con, guardado); paso != PasoActivos::Hecho) return paso;
        QStringList columnas = {QStringLiteral("ACT_Clave"), QStringLiteral("ACT_Uso"), QStringLiteral("ACT_Eliminado"),
                                QStringLiteral("ACT_FechaCaptura"), kColumnaVersion};
        QVariantList valores = {guardado.clave, QString(), 0, captura, QVariant::fromValue(VersionInicial())};
        columnas << kColumnasActivo;
        valores << ValoresActivo(guardado);
        // One placeholder per column: the repeated part gives all but the last, which the pattern
        // itself supplies.
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_Activo (%1) VALUES (%2?)")
                                  .arg(columnas.join(QStringLiteral(", ")),
                                       QStringLiteral("?, ").repeated(int(columnas.size()) - 1)),
                              valores) < 0)
            return PasoActivos::Fallido;
        if (!GuardaImagen(con, guardado.clave, guardado.archivoImagen)) return PasoActivos::Fallido;
        // A new asset enters the warehouse; its responsibles take it out again.
        if (!EntraAlmacenActivo(con, guardado.clave) || !GuardaResponsables(con, guardado)) return PasoActivos::Fallido;
        // The trace uses the settled copy, so it names the key and receipt actually stored.
        RecordTrace(con, usuario_, kModuloBitacoraActivos, 1, TextoBitacoraActivo(guardado));
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    if (hecho) d = guardado;
    return hecho;
}

// Rewrites an existing asset. The key is fixed and only the receipt number may move; the version
// in d must be the one loaded with the asset, or the claim refuses the save.
bool RegistroActivo::Modifica(DatosActivo& d)
{
    if (!ImporteCabeActivo(d) || !ResguardoIndicadoActivo(d, responsables)) return false;
    if (d.clave <= 0 || !d.fecha.isValid() || d.descripcion.trimmed().isEmpty()) {
        FaltanDatosActivo();
        return false;
    }
    if (SerieDuplicada(d) || !con_) return false;
    if (!d.conjunto) d.piezas = 0;
    DatosActivo guardado = d;
    const bool hecho = CorreRegistroActivo(con_, [&](sql::Conexion& con) {
        guardado = d;
        // The receipt turn before the asset's row, in the order the custody saves take them.
        sql::Transaccion t(con);
        if (!t) return PasoActivos::Fallido;
        if (const PasoActivos paso = ValoresCabenActivo(con, guardado); paso != PasoActivos::Hecho) return paso;
        if (const PasoActivos paso = ConfirmaResguardo(con, guardado); paso != PasoActivos::Hecho) return paso;
        if (!ReclamaActivo(con, guardado)) return PasoActivos::Fallido;
        QStringList asignaciones;
        for (const QString& c : kColumnasActivo) asignaciones << c + QStringLiteral(" = ?");
        // The key goes in after the column values because its placeholder, in the WHERE, is the
        // last of the statement.
        QVariantList valores = ValoresActivo(guardado);
        valores << guardado.clave;
        if (con.EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET %1 WHERE ACT_Clave = ?")
                                  .arg(asignaciones.join(QStringLiteral(", "))),
                              valores) < 0 ||
            !GuardaImagen(con, guardado.clave, guardado.archivoImagen) || !GuardaResponsables(con, guardado))
            return PasoActivos::Fallido;
        RecordTrace(con, usuario_, kModuloBitacoraActivos, 3, TextoBitacoraActivo(guardado));
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    if (hecho) d = guardado;
    return hecho;
}

// Marks the asset as deleted and keeps its row. It is refused while anyone is assigned, and asks
// for confirmation before the transaction opens, so no lock is held while the user decides.
bool RegistroActivo::Borra(const DatosActivo& d)
{
    const std::optional<bool> tiene = TieneResponsables(d.clave);
    // A check that could not be made stops the delete.
    if (!tiene) return false;
    if (*tiene) {
        Mensaje(QStringLiteral("Imposible Borrar activo, tiene asignado personal. Si desea eliminar activo, primero debe "
                               "quitar el responsable... Verifique"),
                Icono::Exclamacion, QStringLiteral("VERIFICAR ACCIÓN"));
        return false;
    }
    if (Pregunta(QStringLiteral("¿Esta seguro que desea eliminar el activo?"), QStringLiteral("Confirmacion"),
                 Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return false;
    return CorreRegistroActivo(con_, [&](sql::Conexion& con) {
        sql::Transaccion t(con);
        // The claim refuses the delete when the asset was changed after it was loaded, so the user
        // does not remove something other than what was on screen.
        if (!t || !ReclamaActivo(con, d)) return PasoActivos::Fallido;
        if (con.EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Eliminado = 1, ACT_Fecha = ? WHERE ACT_Clave = ?"),
                              {hoy, d.clave}) < 0)
            return PasoActivos::Fallido;
        RecordTrace(con, usuario_, kModuloBitacoraActivos, 2, TextoBitacoraActivo(d));
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
}

}  // namespace provexa::activos
