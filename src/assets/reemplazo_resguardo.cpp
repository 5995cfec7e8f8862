/*
 * Replaces an asset receipt by one or two new ones when its holders change. Carga reads the
 * assets, the holders and a fingerprint of the stored rows; the edits (selection, holders removed,
 * holders added) then change only the lists in memory. Guarda reads the fingerprint again under
 * lock, refuses if it differs, and otherwise rewrites receipt lines, assignments, receipt numbers,
 * the chain of replaced receipts, warehouse rows and movements in one transaction. The loaded
 * holders are kept apart from the edited ones, since comparing the two is how a removal is
 * recognised. A save clears everything, so the next one needs a new Carga.
 */
#include "assets/reemplazo_resguardo.h"

#include <QDateTime>
#include <algorithm>

#include "assets/catalogo_personal.h"
#include "assets/movimientos_activos.h"
#include "assets/unidad_activos.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/recorre_filas.h"
#include "platform/sql/transaccion.h"

namespace provexa::activos {
namespace {

const QString kMotivoReasignacion = QStringLiteral("REASIGNACION");
const QString kMotivoFinAsignacion = QStringLiteral("ELIMINACION DE ASIGNACIONES");

void AvisoReemplazo(const QString& texto, const QString& titulo = {})
{
    Mensaje(texto, Icono::Informacion, titulo);
}

bool ListaResponsable(const std::vector<ResponsableReemplazo>& lista, int32_t clave)
{
    return std::any_of(lista.begin(), lista.end(), [&](const ResponsableReemplazo& r) { return r.clave == clave; });
}

// The condition that `columna` holds one of `claves`, its value added to `valores`: one bound
// list whatever the count, so a statement over a thousand assets is one statement, planned once,
// with no marker a key.
QString EnClavesReemplazo(sql::Conexion& c, const QString& columna, const std::vector<int32_t>& claves,
                          QVariantList& valores)
{
    std::vector<std::vector<int32_t>> filas;
    filas.reserve(claves.size());
    for (int32_t k : claves) filas.push_back({k});
    return sql::CondicionTuplasEnteras(c.motor(), {columna}, filas, valores);
}

// Runs `antes` + the condition that `columna` holds one of `claves`, `valores` bound ahead of
// the keys; nothing when there are no keys.
bool PorClavesReemplazo(sql::Conexion& c, const QString& antes, QVariantList valores, const QString& columna,
                        const std::vector<int32_t>& claves)
{
    // No keys counts as success, so callers can pass an empty list without a test of their own.
    if (claves.empty()) return true;
    const QString condicion = EnClavesReemplazo(c, columna, claves, valores);
    return c.EjecutaCambio(antes + condicion, valores) >= 0;
}

// Lines (receipt, asset, holder) or assignments (asset, holder): every asset with every holder,
// asset by asset, many rows a statement.
bool InsertaParesReemplazo(sql::Conexion& c, const QString& antes, const QVariant& primero,
                           const std::vector<int32_t>& claves, const std::vector<int32_t>& personas)
{
    if (claves.empty() || personas.empty()) return true;
    // A default QVariant is not valid and means no leading column, so the rows have two integers
    // instead of three. The column list in `antes` must match.
    std::vector<TipoValor> tipos(primero.isValid() ? 3 : 2, TipoValor::Entero);
    LoteFilas lote(c, antes + QStringLiteral(" VALUES "), std::move(tipos), {}, 500);
    // Assets 10 and 11 with holders 5 and 6 give (10,5), (10,6), (11,5), (11,6), each led by the
    // receipt number when there is one.
    for (int32_t a : claves) {
        for (int32_t p : personas) {
            if (primero.isValid()) lote.Valor(primero);
            if (!lote.Valor(a).Valor(p).FinFila()) return false;
        }
    }
    return lote.Termina();
}

// How many of the receipt's assets the employee holds already, each asset looked up through the
// holders' key (asset, employee). On the server each look-up stands on its own ("OFFSET 0"
// keeps it out of a join): planned from counts never taken, the server would go through the
// employee's own index instead and read every asset he holds. SQLite's planner takes the key.
QString ConsultaYaTiene(sql::Conexion& c, int32_t empleado, const std::vector<int32_t>& activos, QVariantList& valores)
{
    // The two forms bind in different orders, the array before the employee here and the employee
    // before the keys below, so the text and `valores` must be used together.
    if (sql::TomaArreglos(c.motor())) {
        valores << sql::ArregloEnterosPostgres(activos) << empleado;
        return QStringLiteral("SELECT COUNT(*) FROM unnest(CAST(? AS BIGINT ARRAY)) AS k(a) CROSS JOIN LATERAL (SELECT 1 "
                              "AS x FROM INV_Asigna S WHERE S.INV_Clave = k.a AND S.INV_Usuario = ? OFFSET 0) s");
    }
    valores << empleado;
    return QStringLiteral("SELECT COUNT(*) FROM INV_Asigna WHERE INV_Usuario = ? AND ") +
           EnClavesReemplazo(c, QStringLiteral("INV_Clave"), activos, valores);
}

const QString kInsertaLineaReemplazo =
    QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario)");
const QString kInsertaAsignaReemplazo = QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario)");

std::vector<int32_t> ClavesResponsables(const std::vector<ResponsableReemplazo>& lista)
{
    std::vector<int32_t> claves;
    for (const ResponsableReemplazo& r : lista) claves.push_back(r.clave);
    return claves;
}

}  // namespace

ReemplazoResguardo::ReemplazoResguardo(sql::ConexionRef con) : con_(std::move(con)) {}

// Puts the window back to no receipt loaded: resguardo 0 makes Guarda answer SinCambio, and
// claveDire 0 stands for no direction chosen. The connection and the company text stay.
void ReemplazoResguardo::Limpia()
{
    resguardo = 0;
    activos.clear();
    actuales.clear();
    nuevos.clear();
    cargados_.clear();
    huella_.clear();
    todos = true;
    ultimoQuitado = 0;
    claveDire = claveDepa = 0;
    areaHabilitada = false;
    propuesta = PropuestaResguardo(*con_);
}

// One entry for each asset and holder of the receipt, with the asset's row version. Comparing two
// readings therefore shows a changed asset, a holder added or removed, and an asset that joined or
// left the receipt. The ORDER BY is needed because the lists are compared position by position. It
// reads the member resguardo, which must be set before the call.
std::vector<HuellaReemplazo> ReemplazoResguardo::Huella(sql::Conexion& c, bool bloquea, bool& ok) const
{
    std::vector<HuellaReemplazo> filas;
    QString lee = QStringLiteral("SELECT A.ACT_Clave, A.VersionFila, S.INV_Usuario FROM INV_Activo A INNER JOIN INV_Asigna "
                                 "S ON A.ACT_Clave = S.INV_Clave WHERE A.ACT_NResguardo = ? AND A.ACT_Eliminado = 0 ORDER "
                                 "BY A.ACT_Clave, S.INV_Usuario");
    if (bloquea) lee += sql::BloqueaFilasLeidas(c.motor());
    ok = sql::RecorreFilas(c, lee, {resguardo}, [&](const QStringList&, const QVariantList& fila) {
        filas.push_back({fila[0].toLongLong(), fila[1].toLongLong(), fila[2].toLongLong()});
    });
    return filas;
}

CargaReemplazo ReemplazoResguardo::Carga(int32_t n)
{
    Limpia();
    resguardo = n;
    bool hayArea = false;
    const bool ok = UnidadActivos(*con_, [&](sql::Conexion& c) {
        // Emptied inside the unit as well, so a second run of this body would not double the
        // lists.
        activos.clear();
        cargados_.clear();
        std::vector<ActivoCaptura> leidos;
        if (!LeeActivosResguardo(c, n, leidos)) return PasoActivos::Fallido;
        for (const ActivoCaptura& a : leidos) activos.push_back({a, true});
        // No assets is not a failure: the unit ends well, and the receipt is reported as missing
        // once outside it.
        if (activos.empty()) return PasoActivos::Hecho;
        // The area comes from the first holder, by asset and then by key, who has a department
        // row; the inner join skips the others. If the lowest asset is held by 4, who has no row,
        // and by 7, who has one, the area is 7's. With none found the area is left open for the
        // user to choose.
        const auto area = c.Ejecuta(QStringLiteral("SELECT PD.DYD_ClaveDire, %1 FROM INV_Asigna S INNER JOIN INV_Activo "
                                                   "A ON S.INV_Clave = A.ACT_Clave INNER JOIN GEN_PersonalDpto PD ON "
                                                   "S.INV_Usuario = PD.CAT_Clave WHERE A.ACT_NResguardo = ? ORDER BY "
                                                   "S.INV_Clave, S.INV_Usuario")
                                        .arg(DepartamentoPersonalComoNumero(QStringLiteral("PD.DYD_ClaveDepa"))),
                                    {n});
        if (!area) return PasoActivos::Fallido;
        hayArea = !area->EOF_();
        if (hayArea) {
            claveDire = NuloALargo(area->Campo(0));
            claveDepa = NuloALargo(area->Campo(1));
        }
        const auto quienes = c.Ejecuta(QStringLiteral("SELECT DISTINCT P.CAT_Clave, P.CAT_Nombre FROM INV_Asigna S INNER "
                                                      "JOIN GEN_Personal P ON S.INV_Usuario = P.CAT_Clave INNER JOIN "
                                                      "INV_Activo A ON A.ACT_Clave = S.INV_Clave AND A.ACT_NResguardo = ? "
                                                      "ORDER BY P.CAT_Clave"),
                                       {n});
        if (!quienes) return PasoActivos::Fallido;
        for (; !quienes->EOF_(); quienes->MoveNext())
            cargados_.push_back({NuloALargo(quienes->Campo(0)), NuloATexto(quienes->Campo(1))});
        bool leida = false;
        // Read without locking, in the same unit as the lists, so that it describes what the
        // window shows; Guarda compares against it.
        huella_ = Huella(c, false, leida);
        return leida ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    if (!ok) {
        Limpia();
        return CargaReemplazo::Fallido;
    }
    if (activos.empty()) {
        Limpia();
        AvisoReemplazo(QStringLiteral("No existe el resguardo especificado"), QStringLiteral("RESGUARDO"));
        return CargaReemplazo::NoExiste;
    }
    if (cargados_.empty()) {
        Limpia();
        AvisoReemplazo(QStringLiteral("Estos activos no se encuentran asignados. Utilice el módulo de 'Captura "
                                      "Corrección'"));
        return CargaReemplazo::SinResponsables;
    }
    // The edits work on this copy. cargados_ keeps the holders as loaded, which TipoCambio needs
    // to see who was removed.
    actuales = cargados_;
    areaHabilitada = !hayArea;
    todos = true;
    return CargaReemplazo::Cargado;
}

void ReemplazoResguardo::SeleccionaTodos(bool marcado)
{
    todos = marcado;
    for (ActivoReemplazo& a : activos) a.seleccionado = marcado;
}

bool ReemplazoResguardo::AlternaSeleccion(int fila)
{
    if (fila < 0 || fila >= int(activos.size())) return false;
    if (todos) {
        AvisoReemplazo(QStringLiteral("Debe cancelar la opción 'Seleccionar Todos'"));
        return false;
    }
    activos[size_t(fila)].seleccionado = !activos[size_t(fila)].seleccionado;
    return true;
}

int ReemplazoResguardo::Seleccionados() const
{
    return int(std::count_if(activos.begin(), activos.end(), [](const ActivoReemplazo& a) { return a.seleccionado; }));
}

bool ReemplazoResguardo::QuitaResponsable(int fila)
{
    if (actuales.empty()) return false;
    if (fila < 0 || fila >= int(actuales.size())) {
        AvisoReemplazo(QStringLiteral("Seleccione responsable a eliminar..."), QStringLiteral("VERIFICAR CAPTURA"));
        return false;
    }
    // Kept because Guarda needs the key after the holder has left the list; a later removal
    // overwrites it.
    ultimoQuitado = actuales[size_t(fila)].clave;
    actuales.erase(actuales.begin() + fila);
    areaHabilitada = nuevos.empty();
    return true;
}

// Reads everything it needs in one unit and decides afterwards, so no message is shown while the
// unit is open. An employee who already holds one of the assets goes back to the current holders;
// anyone else becomes a new holder. Each list takes a key once, and nothing is stored until
// Guarda.
bool ReemplazoResguardo::AsignaResponsable(int32_t clave)
{
    if (clave <= 0 || activos.empty()) return false;
    std::vector<int32_t> claves;
    for (const ActivoReemplazo& a : activos) claves.push_back(a.clave);
    bool yaTiene = false, existe = false;
    QString nombre, uso;
    bool hayActivo = false;
    const bool ok = UnidadActivos(*con_, [&](sql::Conexion& c) {
        QVariantList valores;
        const QString consulta = ConsultaYaTiene(c, clave, claves, valores);
        const auto tiene = c.Ejecuta(consulta, valores);
        // A COUNT gives one row even when nothing matches, so an empty rowset is treated as a
        // failure.
        if (!tiene || tiene->EOF_()) return PasoActivos::Fallido;
        yaTiene = NuloALargo(tiene->Campo(0)) > 0;
        const auto persona = c.Ejecuta(QStringLiteral("SELECT CAT_Nombre FROM GEN_Personal WHERE CAT_Clave = ?"), {clave});
        if (!persona) return PasoActivos::Fallido;
        existe = !persona->EOF_();
        nombre = existe ? NuloATexto(persona->Campo(0)) : QString();
        QVariantList deActivos;
        const QString enActivos = EnClavesReemplazo(c, QStringLiteral("ACT_Clave"), claves, deActivos);
        // The use of the asset with the lowest key stands for the whole receipt.
        const auto primero = c.Ejecuta(QStringLiteral("SELECT ACT_Uso FROM INV_Activo WHERE ") + enActivos +
                                           QStringLiteral(" ORDER BY ACT_Clave LIMIT 1"),
                                       deActivos);
        if (!primero) return PasoActivos::Fallido;
        hayActivo = !primero->EOF_();
        uso = hayActivo ? NuloATexto(primero->Campo(0)) : QString();
        return PasoActivos::Hecho;
    });
    // A key the catalogue does not hold is refused where it is typed.
    if (!ok || !existe) return false;
    if (yaTiene) {
        if (ListaResponsable(nuevos, clave)) {
            AvisoReemplazo(activos.size() == 1 ? QStringLiteral("El activo ya se encuentra asignado a este usuario")
                                               : QStringLiteral("Los activos ya se encuentran asignados a este usuario"));
            return false;
        }
        // A holder removed earlier comes back.
        if (!ListaResponsable(actuales, clave)) actuales.push_back({clave, nombre});
        areaHabilitada = false;
        return true;
    }
    if (ListaResponsable(nuevos, clave) || !hayActivo) return false;
    // The first new holder is accepted whatever the use; a second needs assets of shared use.
    // Blanks and letter case in the stored use do not matter.
    if (uso.trimmed().toUpper() != kUsoCompartido && !nuevos.empty()) {
        AvisoReemplazo(QStringLiteral("Los activos listados sólo pueden asignarse a un Reponsable"));
        return false;
    }
    nuevos.push_back({clave, nombre});
    return true;
}

// A number that is already in use is accepted only when its first holder, by key, is the first new
// holder. If receipt 120 belongs to 7, it is valid with 7 at the head of `nuevos` and refused with
// 9. Zero or a negative number passes without a query.
bool ReemplazoResguardo::NuevoResguardoValido(int32_t n)
{
    if (n <= 0) return true;
    QVariant dueno;
    const bool ok = UnidadActivos(*con_, [&](sql::Conexion& c) {
        const auto rs = c.Ejecuta(QStringLiteral("SELECT DISTINCT INV_Usuario FROM INV_Resguardo WHERE INV_Resguardo = ? "
                                                 "ORDER BY INV_Usuario"),
                                  {n});
        if (!rs) return PasoActivos::Fallido;
        dueno = rs->EOF_() ? QVariant() : rs->Campo(0);
        return PasoActivos::Hecho;
    });
    // Covers two cases with one result: a failed read gives false, and a receipt with no lines
    // gives true because the number is free.
    if (!ok || dueno.isNull()) return ok;
    const int32_t primero = nuevos.empty() ? 0 : nuevos.front().clave;
    if (NuloALargo(dueno) == primero) return true;
    AvisoReemplazo(QStringLiteral("El resguardo que eligió ya existe, pero no pertenece a responsable indicado"));
    return false;
}

// With direction 3 this gives "DYD_ClaveDire = 3 AND DYD_ClaveDepa <> 0", which leaves out
// department 0. With no direction chosen it asks for a negative department instead.
QString ReemplazoResguardo::RestriccionDepartamento() const
{
    return claveDire == 0 ? QStringLiteral("DYD_ClaveDepa < 0")
                          : QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa <> 0").arg(claveDire);
}

// Joins up to two conditions. With an area set and current holders 4 and 9, on focus, it gives the
// department's employees AND (CAT_Clave <> 4 AND CAT_Clave <> 9). Off focus the current holders
// are not excluded, and the text is empty when neither part applies.
QString ReemplazoResguardo::RestriccionEmpleado(bool alEnfocar) const
{
    QString r;
    if (claveDire != 0 && claveDepa != 0)
        r = QStringLiteral("CAT_Clave IN (SELECT CAT_Clave FROM GEN_PersonalDpto WHERE DYD_ClaveDire = %1 AND %2 = %3)")
                .arg(claveDire)
                .arg(DepartamentoPersonalComoNumero(QStringLiteral("DYD_ClaveDepa")))
                .arg(claveDepa);
    if (!alEnfocar || actuales.empty()) return r;
    QStringList fuera;
    for (const ResponsableReemplazo& p : actuales) fuera << QStringLiteral("CAT_Clave <> %1").arg(p.clave);
    const QString sinActuales = QStringLiteral("(") + fuera.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    return r.isEmpty() ? sinActuales : r + QStringLiteral(" AND ") + sinActuales;
}

// 1 when there are new holders, whatever was removed; 2 when a loaded holder is gone from the
// current list; 0 when nothing changed. With 4 and 7 loaded, removing 7 gives 2, and assigning him
// again gives 0.
int ReemplazoResguardo::TipoCambio() const
{
    if (!nuevos.empty()) return 1;
    for (const ResponsableReemplazo& r : cargados_)
        if (!ListaResponsable(actuales, r.clave)) return 2;
    return 0;
}

// R is the receipt loaded, M the new number for the selected assets and P the number for those
// left out. `quedan` says whether anyone will hold the selected assets afterwards: if not, they
// lose their receipt number and go to the warehouse. The checks before the unit touch no stored
// data. Inside it every failure returns before Confirma, so the steps are confirmed together or
// not at all.
ResultadoReemplazo ReemplazoResguardo::Guarda()
{
    guardado = parcial = 0;
    const bool quedan = !actuales.empty() || !nuevos.empty();
    if (!quedan) claveDire = claveDepa = 0;
    if (resguardo <= 0 || Seleccionados() == 0) return ResultadoReemplazo::SinCambio;
    // Assets ticked one by one until none is left out are the same case as 'select all'.
    if (Seleccionados() == int(activos.size())) SeleccionaTodos(true);
    if (TipoCambio() == 0) return ResultadoReemplazo::SinCambio;

    std::vector<int32_t> elegidos, fuera;
    for (const ActivoReemplazo& a : activos) (a.seleccionado ? elegidos : fuera).push_back(a.clave);
    // Empty when holders were only removed; the inserts of pairs below then write nothing.
    const std::vector<int32_t> personasNuevas = ClavesResponsables(nuevos);
    const std::vector<int32_t> personasActuales = ClavesResponsables(actuales);
    // Chooses how the old lines of the assets left out are closed. Only the company text is put in
    // upper case, so the constant is matched as it is written.
    const bool soloFecha = empresa.toUpper().contains(kEmpresaSoloFechaResguardo);
    const int32_t r = resguardo;

    bool modificado = false;
    int32_t m = 0, p = 0;
    const bool hecho = UnidadActivos(*con_, [&](sql::Conexion& c) {
        modificado = false;
        sql::Transaccion t(c);
        if (!t) return PasoActivos::Fallido;
        m = NumeroResguardoNuevo(c);
        if (m <= 0) return PasoActivos::Fallido;
        // The receipt's assets and holders are locked (another workstation changing them waits),
        // and what this window loaded must still be what is stored.
        bool leida = false;
        const std::vector<HuellaReemplazo> ahora = Huella(c, true, leida);
        if (!leida) return PasoActivos::Fallido;
        // An asset whose version went from 3 to 4, or a holder added elsewhere, is enough to stop
        // here. The flag tells this refusal from a failed statement once the unit has ended.
        if (ahora != huella_) {
            modificado = true;
            return PasoActivos::Rechazado;
        }

        // Where the selected assets come from: the first of their holders (by asset, then
        // holder), with his direction and department; Null when he has none.
        QVariant dire0, depa0;
        if (!elegidos.empty()) {
            // Every selected asset still has a holder (the check above): the first is a holder
            // of the lowest key.
            const int32_t primero = *std::min_element(elegidos.begin(), elegidos.end());
            const auto origen = c.Ejecuta(QStringLiteral("SELECT S.INV_Clave, S.INV_Usuario, PD.DYD_ClaveDire, %1 FROM "
                                                         "INV_Asigna S LEFT JOIN GEN_PersonalDpto PD ON S.INV_Usuario = "
                                                         "PD.CAT_Clave WHERE S.INV_Clave = ? ORDER BY S.INV_Usuario LIMIT 1")
                                              .arg(DepartamentoPersonalComoNumero(QStringLiteral("PD.DYD_ClaveDepa"))),
                                          {primero});
            if (!origen) return PasoActivos::Fallido;
            if (!origen->EOF_()) {
                // Null is kept apart from 0. The warehouse row stores it as it is, and with new
                // holders a Null on either side counts as a change of area, which writes a
                // movement. From direction 3, department 12 to the same pair no movement is
                // written; to 3 and 15 one is.
                dire0 = origen->Campo(2).isNull() ? QVariant() : QVariant(NuloALargo(origen->Campo(2)));
                depa0 = origen->Campo(3).isNull() ? QVariant() : QVariant(NuloALargo(origen->Campo(3)));
            }
        }
        // The stamp of the lines replaced and of the assets sent to the warehouse: the database's
        // clock read once, with the chain's last index, and bound (SQLite would work out its local
        // clock again for every row a statement changes).
        const auto indice = c.Ejecuta(QStringLiteral("SELECT MAX(INV_Indice), %1 FROM INV_ResguardoHistorial WHERE "
                                                     "INV_Resguardo = ?")
                                          .arg(sql::RelojLocalSQL(c.motor())),
                                      {r});
        if (!indice || indice->EOF_()) return PasoActivos::Fallido;
        // One above the highest index in R's chain: after 4 comes 5. It is read before the chain
        // is copied or relabelled, because after that R has no rows to count.
        const int32_t siguiente = NuloALargo(indice->Campo(0)) + 1;
        const QVariant reloj = indice->Campo(1);
        const QString anexa =
            QStringLiteral("INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) VALUES (?, ?, ?)");
        const QString numeroActivos =
            QStringLiteral("UPDATE INV_Activo SET ACT_NResguardo = ?, %1 WHERE ").arg(SumaVersion());

        // The chain of replaced receipts, and the lines of R that stop being current.
        if (fuera.empty()) {
            // With no asset left out, all of R's open lines are closed. The IS NULL test keeps the
            // date of lines closed earlier.
            if (c.EjecutaCambio(QStringLiteral("UPDATE INV_Resguardo SET INV_FechaCambio = ? WHERE INV_Resguardo = ? AND "
                                               "INV_FechaCambio IS NULL"),
                                {reloj, r}) < 0)
                return PasoActivos::Fallido;
            // The chain follows the assets to M. With nobody left there is no new receipt to carry
            // it, so it stays under R.
            if (quedan && c.EjecutaCambio(QStringLiteral("UPDATE INV_ResguardoHistorial SET INV_Resguardo = ? WHERE "
                                                         "INV_Resguardo = ?"),
                                          {m, r}) < 0)
                return PasoActivos::Fallido;
        } else {
            // M is above every number given, so M + 1 is free as well. With nobody left the
            // assets left out keep the new number M itself.
            p = quedan ? m + 1 : m;
            // The copy for P must come before the relabelling to M, which takes the rows away from
            // R. If R is 300 with the chain (250, index 1), and M is 501, then P is 502 and gets
            // (250, 1) and (300, 2); M ends with the same two. The CAST gives the bound number a
            // type, which the server cannot infer from a select list.
            if (p != m && (c.EjecutaCambio(QStringLiteral("INSERT INTO INV_ResguardoHistorial (INV_Resguardo, "
                                                          "INV_Anterior, INV_Indice) SELECT CAST(? AS INT), INV_Anterior, "
                                                          "INV_Indice FROM INV_ResguardoHistorial WHERE INV_Resguardo = ?"),
                                           {p, r}) < 0 ||
                           c.EjecutaCambio(anexa, {p, r, siguiente}) < 0))
                return PasoActivos::Fallido;
            if (c.EjecutaCambio(QStringLiteral("UPDATE INV_ResguardoHistorial SET INV_Resguardo = ? WHERE INV_Resguardo "
                                               "= ?"),
                                {m, r}) < 0)
                return PasoActivos::Fallido;
            // The same chain relabelled once: P is M here, and records R once.
            if (p == m && c.EjecutaCambio(anexa, {m, r, siguiente}) < 0) return PasoActivos::Fallido;
        }

        // Receipt lines.
        if (!InsertaParesReemplazo(c, kInsertaLineaReemplazo, m, elegidos, personasNuevas) ||
            !InsertaParesReemplazo(c, kInsertaLineaReemplazo, p, fuera, personasNuevas))
            return PasoActivos::Fallido;
        if (!fuera.empty()) {
            if ((quedan || !soloFecha) && !PorClavesReemplazo(c, numeroActivos, {p}, QStringLiteral("ACT_Clave"), fuera))
                return PasoActivos::Fallido;
            if (!soloFecha) {
                if (!PorClavesReemplazo(c, QStringLiteral("DELETE FROM INV_Resguardo WHERE INV_Resguardo = ? AND "
                                                          "INV_Usuario = ? AND "),
                                        {r, ultimoQuitado}, QStringLiteral("INV_Clave"), fuera) ||
                    !InsertaParesReemplazo(c, kInsertaLineaReemplazo, m, fuera, {ultimoQuitado}))
                    return PasoActivos::Fallido;
            } else if (!PorClavesReemplazo(c, QStringLiteral("UPDATE INV_Resguardo SET INV_FechaCambio = ? WHERE "
                                                             "INV_Resguardo = ? AND INV_FechaCambio IS NULL AND "),
                                           {reloj, r}, QStringLiteral("INV_Clave"), fuera)) {
                return PasoActivos::Fallido;
            }
        }
        // Records R as what M replaced. With nobody left this is skipped: either the branch above
        // has already added the row, or no receipt is made.
        if (quedan && c.EjecutaCambio(anexa, {m, r, siguiente}) < 0) return PasoActivos::Fallido;

        // Holders of the selected assets.
        if (nuevos.empty() && !actuales.empty()) {
            // With removals only, the assignments of those no longer listed are deleted and the
            // others stay: of holders 4, 7 and 9, with 4 and 9 still listed, 7 goes. Otherwise
            // every assignment of the selected assets is deleted, so new holders take the place of
            // all the current ones.
            QVariantList quedanValores;
            const QString quienesQuedan =
                EnClavesReemplazo(c, QStringLiteral("INV_Usuario"), personasActuales, quedanValores);
            if (!PorClavesReemplazo(c, QStringLiteral("DELETE FROM INV_Asigna WHERE NOT (%1) AND ").arg(quienesQuedan),
                                    quedanValores, QStringLiteral("INV_Clave"), elegidos))
                return PasoActivos::Fallido;
        } else if (!PorClavesReemplazo(c, QStringLiteral("DELETE FROM INV_Asigna WHERE "), {}, QStringLiteral("INV_Clave"),
                                       elegidos)) {
            return PasoActivos::Fallido;
        }
        // With nobody left the number becomes Null, given as a typed integer Null so that the
        // parameter keeps the column's type.
        if (!PorClavesReemplazo(c, numeroActivos, {quedan ? QVariant(m) : QVariant(QMetaType::fromType<int>())},
                                QStringLiteral("ACT_Clave"), elegidos))
            return PasoActivos::Fallido;
        // Comes after the deletion above, which would otherwise remove these new rows too. Assets
        // that now have a holder also leave the warehouse table.
        if (!nuevos.empty() && (!InsertaParesReemplazo(c, kInsertaAsignaReemplazo, {}, elegidos, personasNuevas) ||
                                !PorClavesReemplazo(c, QStringLiteral("DELETE FROM INV_ActivoAlmacen WHERE "), {},
                                                    QStringLiteral("ACT_Clave"), elegidos)))
            return PasoActivos::Fallido;

        // Warehouse rows and movements.
        if (!quedan) {
            // One clock for every row.
            LoteFilas almacen(c,
                              QStringLiteral("INSERT INTO INV_ActivoAlmacen (ACT_Clave, ALM_FechaIngreso, DYD_ClaveDire, "
                                             "DYD_ClaveDepa) VALUES "),
                              {TipoValor::Entero, TipoValor::Fecha, TipoValor::Entero, TipoValor::Entero}, {}, 500);
            // The values follow the column list. The area is that of the previous holder, Null
            // when he has none.
            for (int32_t k : elegidos)
                if (!almacen.Agrega({k, reloj, dire0, depa0})) return PasoActivos::Fallido;
            if (!almacen.Termina()) return PasoActivos::Fallido;
            if (!InsertaMovimientosActivos(c, elegidos, kUbicacionAlmacen, kMotivoFinAsignacion))
                return PasoActivos::Fallido;
        } else if (!nuevos.empty() && (dire0.isNull() || depa0.isNull() || NuloALargo(dire0) != claveDire ||
                                       NuloALargo(depa0) != claveDepa)) {
            // The location names the new holder's direction, kept as a number too.
            if (!InsertaMovimientosActivos(c, elegidos, QString::number(claveDire), kMotivoReasignacion,
                                           claveDire, claveDepa))
                return PasoActivos::Fallido;
        }
        // Nothing counts as saved until this succeeds.
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    // Told after the unit has ended, so the locked rows do not wait for the user to close the
    // message.
    if (modificado) {
        Mensaje(kDocumentoModificado, Icono::Informacion, kTituloDocumentoModificado);
        return ResultadoReemplazo::Modificado;
    }
    if (!hecho) return ResultadoReemplazo::Fallido;
    // Assets that all went back to the warehouse make no receipt.
    guardado = quedan || !fuera.empty() ? m : 0;
    // 0 when no asset was left out; otherwise the number given to them, which equals M when nobody
    // is left.
    parcial = fuera.empty() ? 0 : p;
    const int32_t g = guardado, pp = parcial;
    // The loaded fingerprint no longer matches what is stored, so the window is emptied and a
    // second Guarda finds nothing to do.
    Limpia();
    guardado = g;
    parcial = pp;
    return ResultadoReemplazo::Guardado;
}

}  // namespace provexa::activos
