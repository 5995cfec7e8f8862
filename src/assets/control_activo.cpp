/*
 * Keeps the state of the asset register and moves it between a new asset under a proposed key and
 * a loaded one. A changed key or inventory number goes through CargaActivo, which finds the row
 * and lets LlenaActivo fill datos and work out what may be edited; when that returns false the
 * callers fall back to Nuevo. The receipt number sits in datos.resguardo, and how it was chosen in
 * registro_.resguardoElegido. Saves copy the responsibles' keys into registro_ first and start a
 * new asset only after it succeeds. The free functions convert amounts between typed text and
 * ten-thousandths.
 */
#include "assets/control_activo.h"

#include "assets/captura_resguardo.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa::activos {

namespace {

// The columns the register shows (the picture itself is read by the picture panel).
const QString kColumnasCargaActivo = QStringLiteral(
    "ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Fecha, LIN_Clave, SLI_Clave, ACT_Tipo, ACT_Marca, ACT_Modelo, "
    "ACT_Serie, ACT_NResguardo, ACT_Conjunto, ACT_Cantidad, ACT_Observacion, ACT_Importe, ACT_Cuenta, ACT_Proveedor, "
    "ACT_Factura, ACT_OrdenCompra, ACT_Color, ACT_Ubicacion, ACT_Placas, ACT_Aseguradora, ACT_NoPoliza, ACT_Cobertura, "
    "ACT_TelAsignado, CLS_Clave, ACT_Eliminado, ACT_FechaCaptura, ACT_ExtensionImagen, VersionFila");

}  // namespace

// Works on digits, not on floating point. "$1,234.56789" splits into 1234 and 56789; the fifth
// decimal, 9, rounds up, so d is 1234 * 10000 + 5678 + 1 = 12345679, that is 1234.5679.
std::optional<Moneda> ImporteActivo(const QString& texto)
{
    QString t = texto;
    // Dropped before the sign is looked for, so "$-5" and "-$5" both read as -5.
    t.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    // An empty box gives the default amount and counts as valid; a new asset shows its amount
    // empty and can be saved so.
    if (t.isEmpty()) return Moneda();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = true;
        t.remove(0, 1);
    }
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    QString entero = punto < 0 ? t : t.left(punto);
    QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
    // "-" and "." have no digits and are refused, while ".5" and "5." pass.
    if (entero.isEmpty() && decimales.isEmpty()) return std::nullopt;
    // Also refuses a second minus sign or a second point, which are still in the two parts here.
    for (const QString& parte : {entero, decimales})
        for (const QChar c : parte)
            if (!c.isDigit()) return std::nullopt;
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0'))) entero.remove(0, 1);
    // Leading zeros are gone, so only significant digits count. Fourteen of them times 10000 stay
    // below 10^18, which fits in int64_t.
    if (entero.size() > 14) return std::nullopt;
    // The carry is added to the whole value, so it can run into the integer part: 0.99995 gives
    // 9999 + 1 = 10000, which is 1.0000.
    bool sube = decimales.size() > 4 && decimales[4] >= QLatin1Char('5');
    // Padded on the right so that the digits count as ten-thousandths: "5" becomes "5000", not 5.
    decimales = decimales.left(4).leftJustified(4, QLatin1Char('0'));
    int64_t d = (entero.isEmpty() ? 0 : entero.toLongLong()) * 10000 + decimales.toLongLong() + (sube ? 1 : 0);
    const Moneda m = Moneda::DeDiezmilesimos(negativo ? -d : d);
    // Tested after rounding, because the carry can lengthen the amount: 99999999999999.99995
    // passes the 14 digit test and becomes 100000000000000.0000.
    if (!Moneda::CabeColumna(m)) return std::nullopt;
    return m;
}

QString TextoImporteActivo(Moneda importe)
{
    QString t = importe.Texto();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    // The sign is set aside because the grouping counts characters; left in, "-123" would become
    // "-,123".
    if (negativo) t.remove(0, 1);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    QString entero = punto < 0 ? t : t.left(punto);
    QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
    while (decimales.size() > 2 && decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    decimales = decimales.leftJustified(2, QLatin1Char('0'));
    // Runs from right to left so that a comma just inserted does not shift the positions still to
    // come: 1234567 becomes 1234,567 and then 1,234,567.
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char(','));
    return (negativo ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') + decimales;
}

// Replaces one character with one, so the text keeps its length, and a second pass changes
// nothing.
QString SinApostrofosActivo(const QString& texto)
{
    QString t = texto;
    return t.replace(QLatin1Char('\''), QChar(0x00B4));
}

ControlActivo::ControlActivo(sql::ConexionRef con, long usuario) : con_(con), registro_(con, usuario) {}

// enlaceContable must be set before the call. Nuevo runs before the mask is read, so a new asset
// is ready whether the result is SinEnlace, SinMascara or ConNiveles.
AperturaActivo ControlActivo::Abre(const sql::ConexionRef& contable)
{
    const RecordsetRef rs = EjecutaSP(con_, true, QStringLiteral("ACT_ListaClasificaciones"));
    // A null result is a failed read, kept apart from an empty list, which means that no
    // classification has been set up.
    if (!rs) return AperturaActivo::Fallida;
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se puede dar de alta activos si no se establecen las clasificaciones primero"),
                Icono::Informacion);
        return AperturaActivo::SinClasificaciones;
    }
    Nuevo();
    if (!enlaceContable) return AperturaActivo::SinEnlace;
    // Left in the global from which frmActivo::PreparaCuentas builds the account level boxes.
    gMascaraCuenta = LeeMascaraContable(contable, 1);
    if (gMascaraCuenta.trimmed().isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"),
                Icono::Informacion, QStringLiteral("Mantenimiento de Activos"));
        return AperturaActivo::SinMascara;
    }
    return AperturaActivo::ConNiveles;
}

// Resets the state but puts the inventory number back, because CambiaInventario relies on it to
// keep a typed number. Callers that want it empty clear datos.inventario first.
void ControlActivo::Nuevo()
{
    const QString inventario = datos.inventario;
    datos = DatosActivo{};
    datos.inventario = inventario;
    datos.fecha = QDate::currentDate();
    cargado = false;
    extensionImagen.clear();
    responsables.clear();
    unir = false;
    registro_.resguardoElegido = {};
    resguardoHabilitado = false;
    cuentaHabilitada = true;
    clasificacionHabilitada = true;
    restriccionClasificacion.clear();
    // A key equal to clavePropuesta is what CambiaClave and CargaActivo take as "new asset", so
    // both values are set together.
    registro_.clavePropuesta = registro_.NuevaClaveActivo();
    datos.clave = registro_.clavePropuesta;
}

void ControlActivo::CambiaClave(int32_t clave)
{
    // Cleared first, or Nuevo would carry the previous asset's number over to the new one.
    datos.inventario.clear();
    if (clave == registro_.clavePropuesta) {
        Nuevo();
        return;
    }
    // The empty inventory number makes the search go by key. An unknown key does not stay in the
    // box, as Nuevo puts the proposed one back.
    if (!CargaActivo(QString(), clave)) Nuevo();
}

void ControlActivo::CambiaInventario(const QString& inventario)
{
    const QString inv = SinApostrofosActivo(inventario);
    // Stored before the load so that Nuevo finds it. datos.clave still holds the key on the
    // screen, which CargaActivo needs to offer a change of number.
    datos.inventario = inv;
    // Not loaded: a new asset keeps the typed number (a deleted one has emptied it).
    if (!CargaActivo(inv, datos.clave)) Nuevo();
}

// A non-blank inventory number wins over the key, which then serves only for the question of
// renumbering the loaded asset.
bool ControlActivo::CargaActivo(const QString& inventario, int32_t clave)
{
    RecordsetRef rs;
    const bool porInventario = !inventario.trimmed().isEmpty();
    if (porInventario) {
        rs = LeeConReintento(con_, QStringLiteral("SELECT %1 FROM INV_Activo ACT WHERE ACT_Inventario = ?").arg(kColumnasCargaActivo),
                             {inventario.trimmed()});
    } else {
        // The proposed key stands for the new asset, so there is no row to look for.
        if (clave == registro_.clavePropuesta) return false;
        rs = LeeConReintento(con_, QStringLiteral("SELECT %1 FROM INV_Activo ACT WHERE ACT.ACT_Clave = ?").arg(kColumnasCargaActivo),
                             {clave});
    }
    if (!rs) return false;
    if (rs->EOF_()) {
        if (!porInventario) {
            resguardoHabilitado = false;
            return false;
        }
        // The number belongs to no asset. Renumbering is offered only if `clave` is the asset now
        // loaded and its row still exists; otherwise the number is left for a new asset.
        const std::optional<bool> existe =
            ExisteConReintento(con_, QStringLiteral("SELECT 1 FROM INV_Activo WHERE ACT_Clave = ?"), {clave});
        if (!existe || !*existe || !cargado || datos.clave != clave) return false;
        // The loaded asset stays, to be changed with the new number.
        if (Pregunta(QStringLiteral("Desea modificar la clave de Inventario del Activo?"), QString(), Botones::SiNo) ==
            Respuesta::Si) {
            // Changes the state only; nothing is written until the user saves.
            datos.inventario = inventario;
            return true;
        }
        return false;
    }
    if (NuloABooleano(rs->Campo(QStringLiteral("ACT_Eliminado")))) {
        // Taken from the row, because in a search by inventory number `clave` may be another
        // asset's key.
        const int32_t k = NuloALargo(rs->Campo(QStringLiteral("ACT_Clave")));
        const std::optional<bool> enBodega =
            ExisteConReintento(con_, QStringLiteral("SELECT ACT_Clave FROM INV_Bodega WHERE ACT_Clave = ?"), {k});
        if (!enBodega) return false;
        Mensaje(*enBodega ? QStringLiteral("El activo se encuentra actualmente en la bodega")
                          : QStringLiteral("El activo ha sido eliminado"),
                Icono::Informacion);
        // With the key back at the proposal and the number emptied, the caller's Nuevo does not
        // give the deleted asset's number to the new one.
        datos.clave = registro_.clavePropuesta;
        datos.inventario.clear();
        return false;
    }
    return LlenaActivo(rs);
}

// A failure after datos has been replaced returns false with cargado already true; CambiaClave and
// CambiaInventario answer it with Nuevo, which resets both.
bool ControlActivo::LlenaActivo(const RecordsetRef& rs)
{
    const auto texto = [&](const char* c) { return NuloATexto(rs->Campo(QLatin1String(c))); };
    const auto numero = [&](const char* c) { return NuloALargo(rs->Campo(QLatin1String(c))); };
    DatosActivo d;
    d.clave = numero("ACT_Clave");
    d.inventario = texto("ACT_Inventario");
    d.descripcion = texto("ACT_Descripcion");
    d.fecha = NuloAFecha(rs->Campo(QStringLiteral("ACT_Fecha")));
    d.grupo = numero("LIN_Clave");
    d.subgrupo = numero("SLI_Clave");
    d.tipo = texto("ACT_Tipo");
    d.marca = texto("ACT_Marca");
    d.modelo = texto("ACT_Modelo");
    d.serie = texto("ACT_Serie");
    d.resguardo = numero("ACT_NResguardo");
    d.conjunto = NuloABooleano(rs->Campo(QStringLiteral("ACT_Conjunto")));
    d.piezas = numero("ACT_Cantidad");
    d.observacion = texto("ACT_Observacion");
    d.importe = LeeMoneda(rs->Campo(QStringLiteral("ACT_Importe")));
    d.cuenta = texto("ACT_Cuenta");
    d.proveedor = numero("ACT_Proveedor");
    d.factura = texto("ACT_Factura");
    d.ordenCompra = texto("ACT_OrdenCompra");
    d.color = texto("ACT_Color");
    d.ubicacion = numero("ACT_Ubicacion");
    d.placas = texto("ACT_Placas");
    d.aseguradora = texto("ACT_Aseguradora");
    d.poliza = texto("ACT_NoPoliza");
    d.cobertura = texto("ACT_Cobertura");
    d.telAsignado = texto("ACT_TelAsignado");
    d.clasificacion = numero("CLS_Clave");
    // Kept from this read so that Modifica can pass it back with the changes.
    d.version = rs->Campo(QStringLiteral("VersionFila")).toLongLong();
    const QVariant captura = rs->Campo(QStringLiteral("ACT_FechaCaptura"));
    const QVariant extension = rs->Campo(QStringLiteral("ACT_ExtensionImagen"));
    datos = d;
    cargado = true;
    responsables.clear();
    unir = false;
    registro_.resguardoElegido = {};
    extensionImagen = extension.isNull() ? QString() : extension.toString().trimmed();

    // Account, amount and date change only on the capture day, for this client.
    cuentaHabilitada = true;
    if (empresa.contains(QStringLiteral("MUNICIPIO DE Torvale"))) {
        // The day comes from the database server, so the workstation's clock plays no part.
        const RecordsetRef hoy = LeeConReintento(con_, QStringLiteral("SELECT GETDATE() AS FechaAct"));
        if (!hoy) return false;
        cuentaHabilitada = NuloAFecha(hoy->Campo(0)) == NuloAFecha(captura);
    }

    // Reclassification.
    const RecordsetRef habilita = EjecutaSP(con_, true, QStringLiteral("ACT_HabilitarReclasificacion"), {d.clave});
    if (!habilita) return false;
    // One returned row is enough to allow the change; an empty result locks the classification.
    clasificacionHabilitada = !habilita->EOF_();
    restriccionClasificacion.clear();
    if (clasificacionHabilitada) {
        const RecordsetRef permitidas = EjecutaSP(con_, true, QStringLiteral("ACT_ClasificacionesPermitidas"), {d.clave});
        if (!permitidas) return false;
        if (!permitidas->EOF_()) restriccionClasificacion = NuloATexto(permitidas->Campo(QStringLiteral("Restriccion")));
    }
    // These entries unlock the classification whatever the procedure answered; a restriction read
    // above stays in force.
    const QString nombreEntrada = entrada.toUpper();
    if (nombreEntrada.contains(QStringLiteral("DE QUENDARA")) || nombreEntrada.contains(QStringLiteral("MUNICIPIO DE MARSENO")))
        clasificacionHabilitada = true;

    // Responsibles: an asset without a receipt loses assignment rows left behind.
    const std::optional<bool> asignado =
        ExisteConReintento(con_, QStringLiteral("SELECT 1 FROM INV_Asigna WHERE INV_Clave = ?"), {d.clave});
    if (!asignado) return false;
    // Receipt 12 with assignment rows is settled: the box is locked and its people are listed.
    // With receipt 0 the rows are deleted, so loading can write to the database. Receipt 12
    // without rows is treated as just typed, and may bring up the question of joining.
    if (d.resguardo > 0 && *asignado) {
        resguardoHabilitado = false;
        // The result is not needed: a failed read has shown its errors, and the asset stays loaded
        // with an empty list.
        CargaResponsables(d.clave);
    } else {
        if (*asignado && !EjecutaSP(con_, false, QStringLiteral("DELETE FROM INV_Asigna WHERE INV_Clave = ?"), {d.clave}))
            return false;
        CambiaResguardo(d.resguardo);
        resguardoHabilitado = true;
    }
    return true;
}

bool ControlActivo::CargaResponsables(int32_t clave)
{
    responsables.clear();
    // GEN_DirecDepa is joined twice: its row with department 0 gives the directorate's name, and
    // the row of the person's department gives the other. The department keys are compared as
    // integers, so "01" matches "1".
    const QString sql = QStringLiteral(
        "SELECT DISTINCT PER.CAT_Clave, PER.CAT_Nombre, Dire.DYD_NombreDD AS Dire, Depa.DYD_NombreDD AS Dpto"
        " FROM INV_Asigna ASIG"
        " INNER JOIN GEN_Personal PER ON ASIG.INV_Usuario = PER.CAT_Clave"
        " INNER JOIN GEN_PersonalDpto PD ON PER.CAT_Clave = PD.CAT_Clave"
        " INNER JOIN GEN_DirecDepa Dire ON PD.DYD_ClaveDire = Dire.DYD_ClaveDire AND CAST(Dire.DYD_ClaveDepa AS INT) = 0"
        " INNER JOIN GEN_DirecDepa Depa ON PD.DYD_ClaveDire = Depa.DYD_ClaveDire AND CAST(PD.DYD_ClaveDepa AS INT) = "
        "CAST(Depa.DYD_ClaveDepa AS INT)"
        " WHERE ASIG.INV_Clave = ? ORDER BY PER.CAT_Clave");
    // Earlier errors are cleared so that the loop below shows those of this query.
    sql::Err().Clear();
    con_->LimpiaErrores();
    const RecordsetRef rs = con_->Ejecuta(sql, {clave});
    if (!rs) {
        for (const sql::ErrorBD& e : con_->Errors())
            Mensaje(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), Icono::Critico,
                    QStringLiteral("ERROR"));
        return false;
    }
    // Fields are read by position, so this order must follow the SELECT list.
    for (; !rs->EOF_(); rs->MoveNext())
        responsables.push_back({NuloALargo(rs->Campo(0)), NuloATexto(rs->Campo(1)), NuloATexto(rs->Campo(2)),
                                NuloATexto(rs->Campo(3))});
    return true;
}

namespace {

// The proposed receipt number was taken by another workstation before the save.
void AvisaResguardoCambiado(int32_t elegido, int32_t guardado)
{
    if (elegido == guardado) return;
    Mensaje(QStringLiteral("El número de resguardo %1 fue tomado en otra estación; el activo quedó en el resguardo %2.")
                .arg(elegido)
                .arg(guardado),
            Icono::Informacion, QStringLiteral("ACTIVOS"));
}

}  // namespace

// The choice recorded is empty for 0, Libre when the query finds no holders, Unido with their keys
// when the user joins, and Propuesto with another number when the user declines.
void ControlActivo::CambiaResguardo(int32_t n)
{
    using Origen = ResguardoElegido::Origen;
    datos.resguardo = n;
    registro_.resguardoElegido = {};
    if (n == 0) {
        responsables.clear();
        unir = false;
        return;
    }
    const RecordsetRef rs = LeeConReintento(con_, ConsultaTitularesResguardo(), {datos.clave, n});
    if (!rs) return;
    if (rs->EOF_()) {
        responsables.clear();
        unir = false;
        registro_.resguardoElegido = {Origen::Libre, n, {}};
        return;
    }
    if (Pregunta(QStringLiteral("¿Desea agregar el activo a este resguardo?"), QString(), Botones::SiNo) == Respuesta::Si) {
        responsables.clear();
        ResguardoElegido unido{Origen::Unido, n, {}};
        for (; !rs->EOF_(); rs->MoveNext()) {
            responsables.push_back({NuloALargo(rs->Campo(0)), NuloATexto(rs->Campo(1)), {}, {}});
            unido.titulares.push_back(responsables.back().clave);
        }
        registro_.resguardoElegido = unido;
        unir = true;
        return;
    }
    // Not joined: the asset takes a receipt number of its own.
    unir = false;
    // Set to 0 first, because NuevoNumeroResguardo does nothing while a number is held.
    datos.resguardo = 0;
    NuevoNumeroResguardo();
}

void ControlActivo::NuevoNumeroResguardo()
{
    if (datos.resguardo != 0) return;
    // Only a proposal: the save may end with another number, which AvisaResguardoCambiado then
    // tells.
    datos.resguardo = PropuestaResguardo(*con_);
    if (datos.resguardo > 0) registro_.resguardoElegido = {ResguardoElegido::Origen::Propuesto, datos.resguardo, {}};
}

bool ControlActivo::Graba(DatosActivo d)
{
    registro_.responsables.clear();
    for (const ResponsableActivo& r : responsables) registro_.responsables.push_back(r.clave);
    // Noted before the write, since d may come back with a different receipt number.
    const int32_t elegido = d.resguardo;
    if (!registro_.Graba(d)) return false;
    Aviso(QStringLiteral("Activo %1 guardado.").arg(d.clave));
    AvisaResguardoCambiado(elegido, d.resguardo);
    // unir has to be read before Nuevo sets it to false. The receipt opened is the one in d after
    // the save.
    if (unir && Pregunta(QStringLiteral("El activo ha generado un nuevo resguardo. ¿Desea verificarlo?"), QString(),
                         Botones::SiNo) == Respuesta::Si &&
        verResguardo)
        verResguardo(d.resguardo);
    datos.inventario.clear();
    Nuevo();
    return true;
}

bool ControlActivo::Modifica(DatosActivo d)
{
    registro_.responsables.clear();
    for (const ResponsableActivo& r : responsables) registro_.responsables.push_back(r.clave);
    // The version always comes from the loaded asset, whatever the caller put in d.
    d.version = datos.version;
    const int32_t elegido = d.resguardo;
    if (!registro_.Modifica(d)) return false;
    Aviso(QStringLiteral("Activo %1 modificado.").arg(d.clave));
    AvisaResguardoCambiado(elegido, d.resguardo);
    datos.inventario.clear();
    Nuevo();
    return true;
}

bool ControlActivo::Borra()
{
    if (!registro_.Borra(datos)) return false;
    // Told before Nuevo replaces datos.clave with a new proposal.
    Aviso(QStringLiteral("Activo %1 borrado.").arg(datos.clave));
    datos.inventario.clear();
    Nuevo();
    return true;
}

}  // namespace provexa::activos
