/*
 * Applies the rules of a material request's header as the user enters, validates, changes and
 * leaves each field. The values live in the controller's header and control state, shared with the
 * rest of the screen, and methods answer an EfectoEncabezado that tells the caller where to put
 * the focus and whether to refuse, restore or recalculate. Validation comes before the change, and
 * leaving a field fills labels and opens what follows. The remembered keys say which key each
 * shown name belongs to, so ActualizaNombres reads again only what changed. Ledger accounts,
 * budgets and cost centres use a separate accounting connection.
 */
#include "requests/reglas_encabezado.h"

#include <QTime>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/recuerda_captura.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "requests/carga_solicitud.h"
#include "requests/codigos_solicitud.h"
#include "requests/controlador_solicitud.h"
#include "requests/pasos_encabezado.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::solicitudes {

namespace {

// Matched as a case-sensitive part of the company's name, in SaleDireccion only; an account typed
// by hand is checked for this company as well.
const QString kEmpresaSinRevisionCuenta = QStringLiteral("Nelvaro DE Torvale");

// One function for the whole process, shared by every ReglasEncabezado. Being a local static it is
// built on first use, whatever the order in which other globals start.
AutorizacionStock& Autorizacion()
{
    static AutorizacionStock a;
    return a;
}

// A statement on the accounting connection as it is; nothing after a failure (reported, a
// connection that is not open among them).
RecordsetRef ConsultaContable(const ConexionRef& contable, const QString& sql, const QVariantList& valores)
{
    if (!contable || !contable->EstaAbierta()) return contable::Consulta(contable, sql, valores);  // reports it
    // The error handler reports the failure and decides through `reintentar` whether to go on. The
    // first try counts: a limit of 3 means three executions at most.
    for (int intento = 1;; ++intento) {
        if (RecordsetRef rs = contable->Ejecuta(sql, valores)) return rs;
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(contable, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos) return nullptr;
    }
}

// A LIKE pattern for the keys that continue `clave` after a level separator, its wildcards
// taken literally (ESCAPE '!').
QString PatronNivelesBajo(const QString& clave)
{
    // "51_0" becomes "51!_0 %". The space before the final % is the level separator, so the
    // pattern for "5100" finds "5100 001" but not "51001".
    QString p;
    for (const QChar c : clave) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')) p += QLatin1Char('!');
        p += c;
    }
    return p + QStringLiteral(" %");
}

// A level outside the configured ones has width 0, which RellenaNivel takes as no padding.
int AnchoCCosto(int i) { return i >= 0 && i < int(gLongitudesCCosto.size()) ? gLongitudesCCosto[size_t(i)] : 0; }

// A whole number above 0 typed shorter than its level gets zeros on the left; anything else
// stays as typed.
QString RellenaNivel(const QString& texto, int ancho)
{
    // With a width of 3, "7" becomes "007", while "12A", "000" and "1234" stay as they are.
    const QString t = texto.trimmed();
    bool numero = !t.isEmpty();
    for (const QChar c : t) numero = numero && c.isDigit();
    // The conversion also answers 0 for a number too long to fit, so such a text is left as typed.
    if (!numero || ancho < 1 || t.toLongLong() <= 0) return t;
    return t.size() >= ancho ? t : QString(ancho - t.size(), QLatin1Char('0')) + t;
}

// A key that names no row goes no further: it is said, its label emptied and the field keeps
// the focus.
EfectoEncabezado ClaveDesconocida(const QString& mensaje, QString& etiqueta, CampoEncabezado campo)
{
    // The effect moves the focus but does not set `rechaza`: it is used on leaving a field, when
    // the value is already in the header.
    Mensaje(mensaje, Icono::Informacion, textos::cabecera::kTituloERROR);
    etiqueta.clear();
    EfectoEncabezado ef;
    ef.foco = campo;
    return ef;
}

// Clears all the colours first, so one option at most is highlighted. An index outside the array
// highlights none.
void PonColor(auto& colores, size_t elegida)
{
    colores.fill(kColorOpcionNormal);
    if (elegida < colores.size()) colores[elegida] = kColorOpcionElegida;
}

}  // namespace

// The order settles settings that overlap: with both account only and mixed switched on, account
// only wins.
ModoPresupuesto ModoPresupuestoDe(bool soloCuenta, bool cuentaYCCosto, bool mixto)
{
    if (soloCuenta) return ModoPresupuesto::SoloCuenta;
    if (cuentaYCCosto) return ModoPresupuesto::CuentaYCCosto;
    if (mixto) return ModoPresupuesto::Mixto;
    return ModoPresupuesto::Ninguno;
}

// Takes a copy of the parameters, so later changes to them do not reach a screen already open. The
// title, the form name and the switches for the ledger account and the department warning are not
// set here and keep the values of the structure unless the caller sets them.
ConfiguracionEncabezado ConfiguracionEncabezado::DeSesion(const ContextoSesion& ctx)
{
    const CParametros& p = Parametros();
    ConfiguracionEncabezado c;
    c.enlaceContable = p.EMP_EnlaceContable;
    c.modo = ModoPresupuestoDe(p.EMP_PttosValidarSoloCuenta, p.EMP_PttosValidarCuentayCCosto, p.EMP_PttosValidarMixto);
    c.capturaSinPresupuesto = p.EMP_CapturarSolicitudesSinPresupuesto;
    c.nombreEmpresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    c.almacenUsuario = gAlmacenUsuario;
    c.usuario = ctx.usuario;
    return c;
}

// Replaces the function asked by MarcaParaStock. Until one is installed, no request can be marked
// as a stock purchase.
void InstalaAutorizacionStock(AutorizacionStock autorizacion) { Autorizacion() = std::move(autorizacion); }

// Three answers: found, not found, or nothing when the read failed, which must not be taken for a
// missing budget. A budget on the account itself or on any account below it is enough.
std::optional<bool> ExistePresupuestoEncabezado(const ConexionRef& contable, const QString& cuentaMayor, const QString& centroCosto,
                                                ModoPresupuesto modo)
{
    const QString cuenta = cuentaMayor.trimmed();
    QVariantList valores{cuenta, PatronNivelesBajo(cuenta)};
    QString sql;
    // Account-only budgets are in a table of their own; every other mode looks for the pair of
    // account and cost centre in the additional budgets.
    if (modo == ModoPresupuesto::SoloCuenta) {
        sql = QStringLiteral("SELECT PCTAS FROM Presupuestos WHERE (PCTAS = ? OR PCTAS LIKE ? ESCAPE '!') "
                             "AND PPREG = 'S'");
    } else {
        sql = QStringLiteral("SELECT PCTAS FROM [Presupuestos Adicionales] WHERE (PCTAS = ? OR PCTAS LIKE ? "
                             "ESCAPE '!') AND PCONTAD = ? AND PPREG = 'S'");
        // Appended last because its placeholder follows the two for the account.
        valores << centroCosto.trimmed();
    }
    const RecordsetRef rs = ConsultaContable(contable, sql, valores);
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

// Keeps a reference to the controller, which must outlive this object; the connection and the
// settings are its own.
ReglasEncabezado::ReglasEncabezado(ControladorSolicitud& ctl, ConexionRef con, ConfiguracionEncabezado config)
    : ctl_(ctl), con_(std::move(con)), config_(std::move(config))
{
}

// Builds the one text of the cost centre from its level boxes. With level widths 2, 3 and 3, the
// boxes "1", "4" and "12" give 01004012 before the formatting puts in the separators. Padding each
// box first keeps a short value from shifting the levels after it.
QString ReglasEncabezado::CentroCostoDeCajas(const QStringList& cajas)
{
    QString crudo;
    for (int i = 0; i < cajas.size(); ++i) crudo += RellenaNivel(cajas[i], AnchoCCosto(i));
    crudo.remove(QLatin1Char(' '));
    // With every box empty there is no cost centre, and the answer is empty rather than a
    // formatted blank.
    if (crudo.isEmpty()) return {};
    return FormateaCCostoConSubLinea(QString(), crudo, 0);
}

// Key 0 is excluded in the query, so it answers no row even if the catalogue holds one.
RecordsetRef LeeAgrupadorSolicitud(const ConexionRef& con, int32_t clave)
{
    return LeeConReintento(
        con, QStringLiteral("SELECT AGP_Descripcion FROM GEN_AgrupadorProducto WHERE AGP_Clave = ? AND AGP_Clave <> 0"),
        {clave});
}

// Expects the account already padded to its first level. The order by account puts the major
// account before those under it, so the first row names the major account when it has a row of its
// own.
RecordsetRef LeeCuentaMayorSolicitud(const ConexionRef& contable, const QString& cuenta)
{
    // The major account itself, or an account under it: the digits are the whole first level,
    // never the beginning of another major account.
    return ConsultaContable(contable,
                            QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ? OR CCTAS LIKE ? ESCAPE '!' ORDER BY CCTAS"),
                            {cuenta, PatronNivelesBajo(cuenta)});
}

// With a first level of 4 digits, 51 becomes "0051"; without configured levels the width is 0.
QString ReglasEncabezado::CuentaMayorRellena(int32_t cuenta)
{
    return RellenaCeros(cuenta, gLongitudesCuenta.empty() ? 0 : gLongitudesCuenta.front());
}

// Every change of the header goes through here. The flag is set in any case, but the toolbar opens
// only for a loaded request.
void ReglasEncabezado::Cambios()
{
    ctl_.HayCambiosSMS = true;
    if (ctl_.Cargada()) ctl_.HabilitaBarraSMS(true);
}

// Stores the last value captured, under the user and form of the settings.
void ReglasEncabezado::Recuerda(const QString& clave, const QString& valor) const
{
    RecuerdaUltimaCaptura(con_, config_.usuario, config_.forma, clave, modo_recuerda::kGuarda, valor);
}

bool ReglasEncabezado::Nueva() const { return ctl_.estado.mensajeALTA; }

QString ReglasEncabezado::Titulo() const
{
    return config_.titulo.isEmpty() ? ControladorSolicitud::Titulo() : config_.titulo;
}

// The three conditions must hold together; EntraTexto and EntraCuentaMayor ask this before sending
// the focus there, since a closed field could not take it.
bool ReglasEncabezado::HabilitadoEntregarEn() const
{
    return ctl_.estado.datosHabilitados && !ctl_.estado.entregarBloqueado && !ctl_.estado.soloLectura;
}

// --- Direction, sub-direction, department ---

EfectoEncabezado ReglasEncabezado::ValidaDireccion(int32_t clave) const
{
    EfectoEncabezado ef;
    // Only the presence of a key is checked here. Whether it exists is found out in SaleDireccion,
    // which reads its row.
    if (clave < 1) {
        Mensaje(textos::cabecera::kFaltaDireccion, Icono::Informacion, textos::cabecera::kTituloERROR);
        ef.rechaza = true;
    }
    return ef;
}

// Decides, while the previous direction is still in the header, whether its ledger account may be
// replaced later; SaleDireccion uses the answer. The key must therefore be overwritten after that
// test.
EfectoEncabezado ReglasEncabezado::CambiaDireccion(int32_t clave)
{
    EncabezadoSolicitud& e = ctl_.encabezado;
    if (clave != e.direccion) {
        // The ledger account held is the previous direction's default (or none): the new
        // direction's replaces it when the field is left.
        cuentaReemplazable_ = e.cuentaMayor < 1;
        // With a default of 5100 in the previous direction, a header holding 5100 is replaceable
        // and one holding 5200 is taken as typed by the clerk.
        if (!cuentaReemplazable_ && e.direccion > 0) {
            const RecordsetRef rs = LeeConReintento(
                con_, QStringLiteral("SELECT DYD_CuentaMayor FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"),
                {e.direccion});
            // A failed read leaves this false, so the account is kept when its origin is unknown.
            cuentaReemplazable_ = rs && !rs->EOF_() && NuloALargo(rs->Campo(0)) == e.cuentaMayor;
        }
    }
    e.direccion = clave;
    // A sub-direction is keyed under its direction, so the one held means nothing under the new
    // key.
    e.subdireccion = 0;
    e.etiquetaSubDire.clear();
    e.nombreSD.clear();
    e.titularSD.clear();
    Cambios();
    return {};
}

// Completes a direction: its label, its default ledger account, whether it has sub-directions, and
// the fields that open next. Each failed read returns before the fields are enabled and before the
// key is remembered.
EfectoEncabezado ReglasEncabezado::SaleDireccion(const ConexionRef& contable)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    // Without a folio there is no request to fill in, so the focus goes back to it before anything
    // is read.
    if (e.folio < 1) {
        ef.foco = CampoEncabezado::Folio;
        return ef;
    }
    if (e.direccion > 0) {
        const RecordsetRef rs = LeeConReintento(con_,
                                                QStringLiteral("SELECT DYD_NombreDD, DYD_TitularDD, DYD_CuentaMayor FROM "
                                                        "GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"),
                                                {e.direccion});
        if (!rs) return ef;
        if (rs->EOF_()) {
            // An unknown key goes no further: the catalogue to fill first, or the key, is named.
            const RecordsetRef hay = LeeConReintento(
                con_, QStringLiteral("SELECT COUNT(*) FROM GEN_DirecDepa WHERE DYD_ClaveDire > 0 AND DYD_ClaveDepa = 0"), {});
            // The count only chooses the message: an empty catalogue and a wrong key ask for
            // different things from the user.
            if (!hay) return ef;
            return ClaveDesconocida(NuloALargo(hay->Campo(0)) == 0 ? textos::cabecera::kSinDirecciones
                                                                   : textos::cabecera::kNoExisteDireccion.arg(e.direccion),
                                    e.etiquetaDire, CampoEncabezado::Direccion);
        }
        const QString titular = NuloATexto(rs->Campo(QStringLiteral("DYD_TitularDD")));
        e.etiquetaDire = EtiquetaNombreTitular(NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD"))), titular);
        e.titularDire = titular;
        const int32_t cuentaDireccion = NuloALargo(rs->Campo(QStringLiteral("DYD_CuentaMayor")));
        // Its department list would open empty: said now, before the user looks for one there.
        const RecordsetRef depas = LeeConReintento(
            con_, QStringLiteral("SELECT COUNT(*) FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa <> 0"),
            {e.direccion});
        if (!depas) return ef;
        // Only a notice: a direction without departments goes on through the remaining steps.
        if (NuloALargo(depas->Campo(0)) == 0)
            Mensaje(textos::cabecera::kSinDepartamentos.arg(e.direccion), Icono::Informacion,
                    textos::cabecera::kTituloERROR);
        // The direction's ledger account is a default: it fills an empty header or replaces the
        // one the previous direction gave, never one the clerk typed; the name beside it is
        // looked up again for the account put there.
        const bool reemplaza = e.cuentaMayor < 1 || cuentaReemplazable_;
        // Used once. Leaving the field again without changing the direction must not replace an
        // account typed in between.
        cuentaReemplazable_ = false;
        if (config_.cuentaMayor && reemplaza) {
            // Kept because the check below may change the account again: without a budget,
            // RevisaPresupuesto can set it to 0.
            const int32_t anterior = e.cuentaMayor;
            e.cuentaMayor = cuentaDireccion;
            // A new ledger account from the direction is checked as if typed, except for the
            // client that fills it without a budget check. The same account again is no change:
            // the lines keep their accounting data.
            if (config_.enlaceContable && !config_.nombreEmpresa.contains(kEmpresaSinRevisionCuenta) &&
                e.cuentaMayor != anterior)
                ef = CambiaCuentaMayor(contable, e.cuentaMayor);
            // CambiaCuentaMayor notes the account as already named, which is true only for one
            // that ValidaCuentaMayor has read. Clearing the note makes ActualizaNombres look the
            // name up.
            if (e.cuentaMayor != anterior) nombradaCuenta_.reset();
        }
    }
    const RecordsetRef sub =
        LeeConReintento(con_, QStringLiteral("SELECT COUNT(*) FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"), {e.direccion});
    if (!sub) return ef;
    // Decides the next field: with no sub-direction to choose, the focus jumps straight to the
    // department.
    estado.tieneSubdirecciones = !sub->EOF_() && NuloALargo(sub->Campo(0)) > 0;
    // Saves ActualizaNombres from counting the sub-directions of this direction a second time.
    nombradaDireccion_ = e.direccion;
    Recuerda(QStringLiteral("DirClave"), QString::number(e.direccion));
    ctl_.estado.encabezadoHabilitado = true;
    ctl_.estado.datosHabilitados = true;
    // Replaces any focus set by the account check; the marks to revalidate or empty the lines'
    // accounts stay in the effect.
    ef.foco = estado.tieneSubdirecciones ? CampoEncabezado::Subdireccion : CampoEncabezado::Departamento;
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaSubdireccion(int32_t clave)
{
    ctl_.encabezado.subdireccion = clave;
    Cambios();
    return {};
}

EfectoEncabezado ReglasEncabezado::SaleSubdireccion()
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    // A sub-direction is optional: 0 empties the label and goes on to the department.
    if (e.subdireccion > 0) {
        const RecordsetRef rs = LeeConReintento(con_,
                                                QStringLiteral("SELECT SDD_NombreSD, SDD_TitularSD FROM GEN_SubDirecDepa "
                                                        "WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                                                {e.direccion, e.subdireccion});
        // Returns without a focus and without remembering the key, since it could not be looked
        // up.
        if (!rs) return ef;
        if (!rs->EOF_()) {
            e.nombreSD = NuloATexto(rs->Campo(QStringLiteral("SDD_NombreSD")));
            e.titularSD = NuloATexto(rs->Campo(QStringLiteral("SDD_TitularSD")));
            e.etiquetaSubDire = EtiquetaNombreTitular(e.nombreSD, e.titularSD);
        }
    } else {
        e.etiquetaSubDire.clear();
    }
    Recuerda(QStringLiteral("SubDirClave"), QString::number(e.subdireccion));
    ctl_.estado.datosHabilitados = true;
    ef.foco = CampoEncabezado::Departamento;
    return ef;
}

// As with the direction, only presence is checked; the row is looked for in SaleDepartamento.
EfectoEncabezado ReglasEncabezado::ValidaDepartamento(int32_t clave) const
{
    EfectoEncabezado ef;
    if (clave < 1) {
        Mensaje(textos::cabecera::kFaltaDepartamento, Icono::Critico, textos::cabecera::kTituloERROR);
        ef.rechaza = true;
    }
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaDepartamento(int32_t clave)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    e.departamento = clave;
    Cambios();
    // The lines' accounts need checking again only when both the department and the ledger account
    // are known.
    ef.revalidaCuentas = e.departamento > 0 && e.cuentaMayor > 0;
    return ef;
}

// Completes a department: its label, the line grid, the cost centre built from its function, and
// the warning about that cost centre. The cost centre has to be built before it is checked.
EfectoEncabezado ReglasEncabezado::SaleDepartamento(const ConexionRef& contable)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    // Stays 0 when no department is given or the department has no function, and then the cost
    // centre already held is kept.
    int32_t funcion = 0;
    if (e.departamento > 0) {
        const RecordsetRef rs = LeeConReintento(con_,
                                                QStringLiteral("SELECT DYD_NombreDD, DYD_TitularDD, DYD_Funcion FROM "
                                                        "GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
                                                {e.direccion, e.departamento});
        if (!rs) return ef;
        if (rs->EOF_())
            return ClaveDesconocida(textos::cabecera::kNoExisteDepartamento.arg(e.departamento).arg(e.direccion),
                                    e.etiquetaDepa, CampoEncabezado::Departamento);
        const QString titular = NuloATexto(rs->Campo(QStringLiteral("DYD_TitularDD")));
        e.etiquetaDepa = EtiquetaNombreTitular(NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD"))), titular);
        e.titularDepa = titular;
        funcion = NuloALargo(rs->Campo(QStringLiteral("DYD_Funcion")));
    }
    // The first department opens the line grid and, with it, the change button; if the grid is
    // open already, the button is left as it is.
    if (!ctl_.estado.rejillaHabilitada) {
        ctl_.estado.rejillaHabilitada = true;
        ctl_.estado.barra.upCAMBIO = true;
    }
    // Set before RevisaCentroDepartamento, which reads it to choose the message and the focus.
    estado.cajasCCostoVisibles = config_.modo == ModoPresupuesto::CuentaYCCosto;
    // With level widths 2, 3 and 3, function 4, direction 12 and department 7 give 04012007 before
    // formatting.
    if (funcion > 0) {
        // The department's cost centre: its function, direction and department, each as wide as
        // its level.
        QString crudo = RellenaCeros(funcion, AnchoCCosto(0)) + RellenaCeros(e.direccion, AnchoCCosto(1)) +
                        RellenaCeros(e.departamento, AnchoCCosto(2));
        e.centroCosto = FormateaCCostoConSubLinea(QString(), crudo, 0);
    }
    if (e.departamento > 0) RevisaCentroDepartamento(contable, funcion, ef);
    Recuerda(QStringLiteral("DepaClave"), QString::number(e.departamento));
    return ef;
}

void ReglasEncabezado::RevisaCentroDepartamento(const ConexionRef& contable, int32_t funcion, EfectoEncabezado& ef)
{
    // The direction's authorisation refuses a request whose cost centre is not a posting cost
    // centre of the accounting catalogue: the clerk hears it now, once for each request and cost
    // centre, with where the cost centre comes from. The request may still be captured.
    if (!config_.enlaceContable || !config_.avisaCentroDepartamento) return;
    // The header already holds the new cost centre at this point.
    const EncabezadoSolicitud& e = ctl_.encabezado;
    const QString centro = e.centroCosto.trimmed();
    QString mensaje;
    if (funcion > 0) {
        // Only a last-level cost centre passes; one that has levels below it is warned about like
        // a missing one.
        const std::optional<bool> existe = LecturaContable([&] { return EsUltimoNivel(contable, centro, kTipoCCosto); });
        if (!existe || *existe) return;  // a failure was reported already
        mensaje = textos::cabecera::kCCostoDepartamentoNoExiste.arg(centro).arg(funcion).arg(e.direccion).arg(
            e.departamento);
    } else if (centro.isEmpty() && !estado.cajasCCostoVisibles) {
        // Without a function nothing builds the cost centre, and no box is shown to type it.
        mensaje = textos::cabecera::kDepartamentoSinFuncion.arg(e.departamento).arg(e.direccion);
    } else {
        // Without a function, a cost centre already present, or boxes in which to type it, leave
        // nothing to warn about.
        return;
    }
    // The pair identifies the warning: folio 125 with the same cost centre is told once, and
    // another folio or another cost centre is told again. Only the latest pair is kept.
    const QString aviso = QStringLiteral("%1|%2").arg(e.folio).arg(centro);
    if (aviso == avisoCentro_) return;
    avisoCentro_ = aviso;
    Mensaje(mensaje, Icono::Exclamacion, textos::cabecera::kTituloCentroCosto);
    // The focus goes to the first box only when the boxes are shown; otherwise the effect keeps
    // what it had.
    if (estado.cajasCCostoVisibles) {
        ef.foco = CampoEncabezado::CentroCosto;
        ef.cajaFoco = 0;
    }
}

// --- Texts ---

EfectoEncabezado ReglasEncabezado::EntraTexto(int i) const
{
    EfectoEncabezado ef;
    const EncabezadoSolicitud& e = ctl_.encabezado;
    // Text 0 may be entered without a department; later ones send the user back with a beep.
    if (i > 0 && e.departamento < 1) {
        ef.pita = true;
        ef.foco = CampoEncabezado::Departamento;
    } else if (i == 2 && e.entregarEn < 1 && HabilitadoEntregarEn()) {
        // Index 2 is the observations, which wait for the delivery warehouse. There is no beep
        // here, and nothing happens if the delivery field is closed.
        ef.foco = CampoEncabezado::EntregarEn;
    }
    return ef;
}

EfectoEncabezado ReglasEncabezado::ValidaFechaElab(const QDate& fecha)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    // For a new request opened from purchasing, the capture date follows the one typed, so a later
    // date is not refused for being after the capture date. It is set before the comparison for
    // that reason.
    if (ctl_.apertura.gSMSDesdeCompras && Nueva()) e.fechaCaptura = fecha;
    // The rule runs on a copy, so a refused date never reaches the header; CambiaFechaElab stores
    // an accepted one.
    EncabezadoSolicitud tecleado = e;
    tecleado.fechaElab = fecha;
    if (const auto falla = ElaboracionNoPosteriorACaptura(tecleado)) {
        Mensaje(falla->mensaje, falla->icono, falla->titulo);
        ef.rechaza = true;
    }
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaFechaElab(const QDate& fecha)
{
    ctl_.encabezado.fechaElab = fecha;
    Cambios();
    return {};
}

// Refuses an empty key, a failed read and an unknown warehouse; only the first and the last show a
// message from here.
EfectoEncabezado ReglasEncabezado::ValidaEntregarEn(int32_t almacen)
{
    EfectoEncabezado ef;
    if (almacen < 1) {
        Mensaje(textos::cabecera::kFaltaEntregarEn, Icono::Ninguno, textos::cabecera::kTituloERROR);
        ef.rechaza = true;
        return ef;
    }
    const RecordsetRef rs =
        LeeConReintento(con_, QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = ?"), {almacen});
    if (!rs) {
        ef.rechaza = true;
        return ef;
    }
    if (rs->EOF_()) {
        Mensaje(textos::cabecera::kAlmacenInvalido, Icono::Informacion, Titulo());
        ef.rechaza = true;
        return ef;
    }
    estado.nombreEntregarEn = NuloATexto(rs->Campo(0)).trimmed();
    // Tells ActualizaNombres that the name shown already belongs to this key, so it is not read
    // again.
    nombradoAlmacen_ = almacen;
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaEntregarEn(int32_t almacen)
{
    ctl_.encabezado.entregarEn = almacen;
    Cambios();
    // The grid follows the warehouse in both directions: emptying the key closes it again.
    ctl_.estado.rejillaHabilitada = almacen > 0;
    return {};
}

EfectoEncabezado ReglasEncabezado::CambiaTexto(int i, const QVariant& valor)
{
    EncabezadoSolicitud& e = ctl_.encabezado;
    // The numbers are positions of the screen's texts. One without a case changes nothing and does
    // not mark the request as changed.
    switch (i) {
    case 2: e.observaciones = valor.toString(); break;
    case 3: e.fechaRecepcion = valor.toDate(); break;
    case 4: e.horaRecepcion = valor.toString(); break;
    case 5: e.recibio = valor.toString(); break;
    default: return {};
    }
    Cambios();
    return {};
}

// Warns and moves the focus, but does not refuse.
EfectoEncabezado ReglasEncabezado::PulsaDatosCompras() const
{
    EfectoEncabezado ef;
    // The delivery field holds a warehouse key: nothing says where to deliver while it is empty.
    if (ctl_.encabezado.entregarEn < 1) {
        Mensaje(textos::cabecera::kFaltaEntregarEn, Icono::Ninguno, textos::cabecera::kTituloERROR);
        ef.foco = CampoEncabezado::EntregarEn;
    }
    return ef;
}

// --- Destination, supplier, grouper ---

EfectoEncabezado ReglasEncabezado::ValidaDestino(int32_t destino)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    // The qualified name reaches the free function; without it the call would find this method.
    // The rule also weighs the header's direction and the user's warehouse.
    const ValidacionDestino v = solicitudes::ValidaDestino(con_, destino, e.direccion, config_.almacenUsuario);
    switch (v.resultado) {
    case ResultadoDestino::SinClave:
        // Reported, not refused: the save asks for it again.
        Mensaje(textos::kFaltaDestino, Icono::Informacion, textos::kTituloFaltaDestino);
        ef.foco = CampoEncabezado::Destino;
        break;
    case ResultadoDestino::NoExiste:
    case ResultadoDestino::OtraDireccion:
        Mensaje(MensajeDestino(v.resultado), Icono::Informacion, Titulo());
        ef.rechaza = true;
        break;
    // A destination that could not be checked is refused, without a second message from here.
    case ResultadoDestino::Fallo:
        ef.rechaza = true;
        break;
    case ResultadoDestino::Valido:
        // The label changes only for a valid key, so a refused one leaves the previous label in
        // place.
        e.etiquetaDestino = v.descripcion;
        break;
    }
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaDestino(int32_t destino)
{
    ctl_.encabezado.destino = destino;
    // Without a key no description applies, and ValidaDestino would not clear it.
    if (destino <= 0) ctl_.encabezado.etiquetaDestino.clear();
    Cambios();
    return {};
}

// An empty supplier is refused, but the message is shown every other time. Validating and leaving
// the field can both find it empty for one action of the user, and the flag they share lets only
// the first of the two speak.
EfectoEncabezado ReglasEncabezado::ValidaProveedor(int32_t clave)
{
    EfectoEncabezado ef;
    if (clave < 1) {
        ef.rechaza = true;
        ef.foco = CampoEncabezado::Proveedor;
        if (estado.mensajeProveedor) {
            estado.mensajeProveedor = false;
        } else {
            Mensaje(textos::cabecera::kFaltaProveedor, Icono::Critico, textos::cabecera::kTituloERROR);
            estado.mensajeProveedor = true;
        }
        return ef;
    }
    const RecordsetRef rs = LeeConReintento(
        con_, QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ? AND PRO_Clave <> 0"), {clave});
    if (!rs || rs->EOF_()) {
        // A result without rows is an unknown key and is told; no result at all is a failed read,
        // which is only refused.
        if (rs) Mensaje(textos::cabecera::kClaveInexistente, Icono::Exclamacion, Titulo());
        ef.rechaza = true;
        return ef;
    }
    estado.nombreProveedor = NuloATexto(rs->Campo(0)).trimmed();
    nombradoProveedor_ = clave;
    return ef;
}

EfectoEncabezado ReglasEncabezado::SaleProveedor()
{
    EfectoEncabezado ef;
    // The header is tested here, and not a typed value, because validation is over when the field
    // is left.
    if (ctl_.encabezado.proveedor >= 1) return ef;
    // The other half of the flag used in ValidaProveedor: if that method has just spoken, this one
    // stays silent and lowers it.
    if (estado.mensajeProveedor) {
        estado.mensajeProveedor = false;
    } else {
        Mensaje(textos::cabecera::kFaltaProveedor, Icono::Critico, textos::cabecera::kTituloERROR);
        estado.mensajeProveedor = true;
    }
    ef.foco = CampoEncabezado::Proveedor;
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaProveedor(int32_t clave)
{
    ctl_.encabezado.proveedor = clave;
    Cambios();
    return {};
}

// The grouper is optional: a key below 1 is accepted and empties the name. Any other key must have
// a row.
EfectoEncabezado ReglasEncabezado::ValidaAgrupador(int32_t clave)
{
    EfectoEncabezado ef;
    if (clave < 1) {
        estado.nombreAgrupador.clear();
        // Noted also for an empty key, so that ActualizaNombres finds name and key in step.
        nombradoAgrupador_ = clave;
        return ef;
    }
    const RecordsetRef rs = LeeAgrupadorSolicitud(con_, clave);
    if (!rs || rs->EOF_()) {
        if (rs) Mensaje(textos::cabecera::kClaveInexistente, Icono::Exclamacion, Titulo());
        ef.rechaza = true;
        return ef;
    }
    estado.nombreAgrupador = NuloATexto(rs->Campo(0)).trimmed();
    nombradoAgrupador_ = clave;
    return ef;
}

EfectoEncabezado ReglasEncabezado::CambiaAgrupador(int32_t clave)
{
    ctl_.encabezado.agrupador = clave;
    Cambios();
    return {};
}

// --- Options ---

EfectoEncabezado ReglasEncabezado::EligeTipo(int t)
{
    EfectoEncabezado ef;
    // While the grid is being filled, the options change by program and not by the user; acting on
    // them would mark a request just loaded as changed.
    if (ctl_.LlenandoGridSMS || t < 1 || t > 5) return ef;
    const int anterior = ctl_.encabezado.tipo;
    ctl_.encabezado.tipo = t;
    // The option's number is also its place in the colour array.
    PonColor(ctl_.estado.colorTipo, size_t(t));
    Cambios();
    // The supplier can be given in a contract, or in any type when the screen was opened for
    // contracts.
    ctl_.estado.proveedorHabilitado = t == tipo::kContrato || ctl_.apertura.gSMSEsContrato;
    // Contract and assigned requests need a price on every line: the lines and the buttons
    // that depend on them are checked again for the type chosen.
    if (anterior != t) {
        ctl_.CalculaImpuestosSMS();
        ef.recalculaTotales = true;
    }
    return ef;
}

EfectoEncabezado ReglasEncabezado::EligeClase(int c)
{
    // Clicks during loading and numbers outside the three classes are ignored, so neither the
    // header nor the colours change.
    if (ctl_.LlenandoGridSMS || c < 1 || c > 3) return {};
    ctl_.encabezado.clase = c;
    PonColor(ctl_.estado.colorClase, size_t(c));
    Cambios();
    return {};
}

// Besides the situation itself, sets the moment it was reached. Choosing another situation and
// coming back to the stored one must not lose its original date.
EfectoEncabezado ReglasEncabezado::EligeSituacion(int s)
{
    if (ctl_.LlenandoGridSMS || s < 1 || s > 5) return {};
    ctl_.EligeSituacion(s);
    EncabezadoSolicitud& e = ctl_.encabezado;
    // The situation's date and time: when it was stored for the situation chosen, else now.
    if (ctl_.Cargada() && folioGuardado_ == e.folio && s == situacionGuardada_) {
        // If situation 2 was stored at 09:30, choosing 3 puts the current time and going back to 2
        // restores 09:30. The folio is compared as well, because the stored values could belong to
        // the request shown before.
        e.fechaSituacion = fechaSituacionGuardada_;
        e.horaSituacion = horaSituacionGuardada_;
    } else {
        e.fechaSituacion = QDate::currentDate();
        e.horaSituacion = MinutoActualSolicitud();
    }
    Cambios();
    return {};
}

// --- Ledger account and budget ---

EfectoEncabezado ReglasEncabezado::EntraCuentaMayor() const
{
    // Sends the user to the first missing field in capture order: direction, department, delivery.
    // A field that is closed is not asked for, as the focus could not rest there.
    EfectoEncabezado ef;
    const EncabezadoSolicitud& e = ctl_.encabezado;
    const EstadoControles& s = ctl_.estado;
    const bool unidades = s.encabezadoHabilitado && !s.soloLectura;
    if (e.direccion < 1 && unidades) ef.foco = CampoEncabezado::Direccion;
    else if (e.departamento < 1 && unidades) ef.foco = CampoEncabezado::Departamento;
    else if (e.entregarEn < 1 && HabilitadoEntregarEn()) ef.foco = CampoEncabezado::EntregarEn;
    // The beep goes with a change of focus; when nothing is missing the account may be entered in
    // silence.
    ef.pita = ef.foco != CampoEncabezado::Ninguno;
    return ef;
}

// Checks that the account typed is in the accounting catalogue and takes its name. The number
// itself is stored afterwards by CambiaCuentaMayor.
EfectoEncabezado ReglasEncabezado::ValidaCuentaMayor(const ConexionRef& contable, const QString& texto)
{
    EfectoEncabezado ef;
    if (texto.trimmed().isEmpty()) {
        Mensaje(textos::cabecera::kFaltaCuentaMayor, Icono::Critico, textos::cabecera::kTituloERROR);
        ef.rechaza = true;
        return ef;
    }
    // Padded to the first level, because the catalogue is searched by text: with 4 digits, "51" is
    // looked for as "0051".
    const int ancho = gLongitudesCuenta.empty() ? 0 : gLongitudesCuenta.front();
    const QString cuenta = RellenaCeros(texto.trimmed(), ancho);
    const RecordsetRef rs = LeeCuentaMayorSolicitud(contable, cuenta);
    // A failed read refuses the value but keeps it in the field, unlike an unknown account, which
    // is emptied.
    if (!rs) {
        ef.rechaza = true;
        return ef;
    }
    if (rs->EOF_()) {
        Mensaje(textos::cabecera::kCuentaMayorNoRegistrada, Icono::Ninguno, textos::cabecera::kTituloERROR);
        ctl_.encabezado.cuentaMayor = 0;
        ef.rechaza = true;
        ef.restaura = true;  // the field is emptied
        return ef;
    }
    // The note of which account this name belongs to is made in CambiaCuentaMayor, once the value
    // is accepted.
    estado.nombreCuenta = NuloATexto(rs->Campo(0)).trimmed();
    return ef;
}

// Stores the account, marks what the lines must do about it and, when a cost centre is known,
// checks the budget. SaleDireccion calls it too, for an account that comes from the direction.
EfectoEncabezado ReglasEncabezado::CambiaCuentaMayor(const ConexionRef& contable, int32_t cuenta)
{
    EncabezadoSolicitud& e = ctl_.encabezado;
    e.cuentaMayor = cuenta;
    // Holds for an account that has just been validated; SaleDireccion undoes it, because there
    // the name has not been read.
    nombradaCuenta_ = cuenta;
    EfectoEncabezado ef;
    ef.revalidaCuentas = e.departamento > 0 && cuenta > 0;
    // The accounts on the lines were chosen under the previous major account and no longer belong
    // to it.
    ef.vaciaCuentasRenglones = true;
    Cambios();
    if (cuenta > 0 && !e.centroCosto.trimmed().isEmpty()) {
        // Only the focus is taken from the budget check; assigning its whole effect would lose the
        // two marks set above.
        const EfectoEncabezado p = RevisaPresupuesto(contable);
        ef.foco = p.foco;
        ef.cajaFoco = p.cajaFoco;
    } else {
        ef.foco = CampoEncabezado::CuentaMayor;
    }
    return ef;
}

// Looks for a budget of the header's account and cost centre. Without one, the settings decide
// whether the account is emptied or capture goes on after the message.
EfectoEncabezado ReglasEncabezado::RevisaPresupuesto(const ConexionRef& contable)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    const QString cuenta = CuentaMayorRellena(e.cuentaMayor);
    QString crudo = e.centroCosto;
    // The cost centre may be held with separators; they are removed so that it can be formatted
    // again together with the account.
    crudo.remove(QLatin1Char(' '));
    const QString centro = FormateaCCostoConSubLinea(cuenta, crudo, 0);
    const std::optional<bool> existe = ExistePresupuestoEncabezado(contable, cuenta, centro, config_.modo);
    // The check could not be made: the account stays and the focus remains on it, with no claim
    // that the budget is missing.
    if (!existe) {
        ef.foco = CampoEncabezado::CuentaMayor;
        return ef;
    }
    if (!*existe) {
        Mensaje(textos::cabecera::kSinPresupuesto.arg(centro, cuenta), Icono::Critico,
                textos::cabecera::kTituloCentroCosto);
        // The message has been shown either way. When capture without a budget is allowed, the
        // account is kept and the flow continues as if a budget existed.
        if (!config_.capturaSinPresupuesto) {
            e.cuentaMayor = 0;
            estado.nombreCuenta.clear();
            ef.foco = CampoEncabezado::CuentaMayor;
            return ef;
        }
    }
    ctl_.estado.rejillaHabilitada = true;
    ef.foco = CampoEncabezado::Rejilla;
    return ef;
}

// --- Cost-centre boxes ---

EfectoEncabezado ReglasEncabezado::ValidaCajaCCosto(const ConexionRef& contable, int i, const QString& texto, const QStringList& cajas,
                                                    bool hayRenglones)
{
    EfectoEncabezado ef;
    // The change is tried on a copy, with the new value in its box, before the header is touched.
    QStringList nuevas = cajas;
    const QString valor = RellenaNivel(texto, AnchoCCosto(i));
    if (i >= 0 && i < nuevas.size()) nuevas[i] = valor;
    const QString centro = CentroCostoDeCajas(nuevas);
    const std::optional<int> niveles = LecturaContable([&] { return MaxNivel(contable, centro, kTipoCCosto); });
    // A value that could not be checked (the failure was reported) is not taken: the box goes
    // back to what it held.
    if (!niveles) {
        ef.rechaza = ef.restaura = true;
        return ef;
    }
    // Not a refusal: the text stays in its box and the focus goes to the first one, where the cost
    // centre begins.
    if (*niveles == 0) {
        Mensaje(textos::cabecera::kCCostoInvalido, Icono::Informacion, Titulo());
        ef.foco = CampoEncabezado::CentroCosto;
        ef.cajaFoco = 0;
        return ef;
    }
    // The old value is needed as it was before the change, so it is taken from `cajas` and not
    // from the copy.
    const QString anterior = i >= 0 && i < cajas.size() ? cajas[i].trimmed() : QString();
    // The question below is only about lines already captured with another cost centre. A first
    // value, the same value again or a request without lines needs no answer: "007" typed over as
    // "7" is padded and counts as equal.
    if (centro.size() <= 1 || anterior.isEmpty() || anterior == valor || !hayRenglones) return ef;
    const std::optional<bool> ultimo = LecturaContable([&] { return EsUltimoNivel(contable, centro, kTipoCCosto); });
    if (!ultimo) {
        ef.rechaza = ef.restaura = true;
        return ef;
    }
    // A cost centre with levels still to fill in cannot go to the lines, so nothing is asked yet.
    if (!*ultimo) return ef;
    const Respuesta r = Pregunta(textos::cabecera::kCambioCCosto.arg(anterior, valor),
                                 textos::cabecera::kTituloCambioCCosto, Botones::SiNo, Icono::Pregunta);
    // Yes hands the new cost centre to the caller for the lines; any other answer puts the old
    // value back in the box, so header and lines stay in agreement.
    if (r == Respuesta::Si) {
        ef.ccostoRenglones = centro;
    } else {
        ef.rechaza = true;
        ef.restaura = true;
    }
    return ef;
}

// Runs after ValidaCajaCCosto and stores the whole cost centre again, not just the box, because
// the header keeps a single text.
EfectoEncabezado ReglasEncabezado::CambiaCajaCCosto(int i, const QString& texto, const QStringList& cajas)
{
    QStringList nuevas = cajas;
    // Zero-padded to its level; nothing for a value that is not above 0.
    const QString valor = Val(texto) > 0 ? RellenaCeros(texto.trimmed(), AnchoCCosto(i)) : QString();
    if (i >= 0 && i < nuevas.size()) nuevas[i] = valor;
    ctl_.encabezado.centroCosto = CentroCostoDeCajas(nuevas);
    // Each box has its own remembered key with a two-digit number: box 3 is stored as NivCCto03.
    // SaleCajaCCosto must build the same key.
    Recuerda(QStringLiteral("NivCCto%1").arg(i, 2, 10, QLatin1Char('0')), valor);
    Cambios();
    return {};
}

// Checks the cost centre that the boxes form together, in two steps: it must have a name in the
// catalogue and, once it is a last level, the user must be allowed to charge it. Failing either
// empties the box just left.
EfectoEncabezado ReglasEncabezado::SaleCajaCCosto(const ConexionRef& contable, int i, const QStringList& cajas)
{
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    const QString centro = CentroCostoDeCajas(cajas);
    const std::optional<QString> leido = LecturaContable([&] { return BuscaNombreCCosto(contable, centro); });
    // A failure (reported) is no missing cost centre: the boxes stay as they are.
    if (!leido) return ef;
    const QString nombre = *leido;
    // Empties only box `i` and builds the cost centre again from the others, so header and boxes
    // do not differ. The focus goes to the first box.
    auto vaciaCaja = [&] {
        QStringList nuevas = cajas;
        if (i >= 0 && i < nuevas.size()) nuevas[i].clear();
        e.centroCosto = CentroCostoDeCajas(nuevas);
        ef.foco = CampoEncabezado::CentroCosto;
        ef.cajaFoco = 0;
    };
    // The cost centre's name has a place of its own: the ledger account's label never shows it.
    if (nombre.isEmpty()) {
        // Cleared so the name of the previous cost centre is not left beside an empty box.
        estado.nombreCCosto.clear();
        Mensaje(textos::cabecera::kCCostoNoExiste, Icono::Informacion, textos::cabecera::kTituloValidaCCosto);
        vaciaCaja();
        return ef;
    }
    estado.nombreCCosto = nombre;
    Recuerda(QStringLiteral("NivCCto%1").arg(i, 2, 10, QLatin1Char('0')),
             i >= 0 && i < cajas.size() ? cajas[i].trimmed() : QString());
    const std::optional<bool> ultimo = LecturaContable([&] { return EsUltimoNivel(contable, centro, kTipoCCosto); });
    // The permission is asked only for a complete cost centre; an upper level may be left while
    // the rest is still to be typed. A failed read also ends here, with the boxes as they are.
    if (!ultimo || !*ultimo) return ef;
    const PermisoCCosto permiso = CentroCostoPermitido(centro);
    if (permiso != PermisoCCosto::Permitido) {
        // A cost centre the user may not charge does not stay in the request.
        Mensaje(MensajePermisoCCosto(permiso), Icono::Critico, textos::cabecera::kTituloValidaCCosto);
        vaciaCaja();
    }
    return ef;
}

// --- Stock purchase ---

EfectoEncabezado ReglasEncabezado::MarcaParaStock(bool marcada)
{
    // Unmarking is free, but marking needs a yes from the user and then the authorisation for this
    // folio.
    EfectoEncabezado ef;
    EncabezadoSolicitud& e = ctl_.encabezado;
    // Compared at the end, so a refused attempt on an unmarked request does not count as a change.
    const bool antes = e.paraStock;
    if (!marcada) {
        e.paraStock = false;
        if (antes) Cambios();
        return ef;
    }
    bool autorizada = false;
    if (Pregunta(textos::cabecera::kPreguntaStock, textos::cabecera::kTituloStock, Botones::SiNo, Icono::Pregunta, 1) ==
        Respuesta::Si) {
        const AutorizacionStock& a = Autorizacion();
        // An empty function is tested before it is called; calling it would throw.
        autorizada = a && a(e.folio);
    }
    // A refusal also unmarks a request that was marked before.
    e.paraStock = autorizada;
    if (e.paraStock != antes) Cambios();
    // Saving is opened whatever the answer was, and the capture continues at the ledger account.
    ctl_.estado.barra.upGUARDAR = true;
    ef.foco = CampoEncabezado::CuentaMayor;
    return ef;
}

// --- Names of the keys shown ---

bool ReglasEncabezado::NombreCuentaPendiente() const
{
    // True when ActualizaNombres would have to ask the accounting database for the account's name.
    // A cleared note differs from any account, so it counts as pending.
    return config_.enlaceContable && ctl_.encabezado.cuentaMayor > 0 && nombradaCuenta_ != ctl_.encabezado.cuentaMayor;
}

// Brings the names beside the keys up to date after a load or a change made outside the fields.
// Each name is read only when its key differs from the one noted, so calling it repeatedly costs
// no queries while nothing changes. It also keeps the stored situation for EligeSituacion.
void ReglasEncabezado::ActualizaNombres(const ConexionRef& contable)
{
    const EncabezadoSolicitud& e = ctl_.encabezado;
    // Answers an empty text for an empty key, an unknown one or a failed read, so an old name
    // never stays beside a new key.
    auto nombre = [this](const QString& sql, int32_t clave) {
        if (clave <= 0) return QString();
        const RecordsetRef rs = LeeConReintento(con_, sql, {clave});
        return rs && !rs->EOF_() ? NuloATexto(rs->Campo(0)).trimmed() : QString();
    };
    if (nombradoAlmacen_ != e.entregarEn) {
        estado.nombreEntregarEn = nombre(QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = ?"),
                                         e.entregarEn);
        // A request generated from a reorder proposal delivers to the proposal's warehouse.
        if (e.generada && !estado.nombreEntregarEn.isEmpty())
            estado.nombreEntregarEn += QStringLiteral(" - Máximos, mínimos y reorden");
        // Noted even when nothing was found, which keeps a missing key from being looked up on
        // each call.
        nombradoAlmacen_ = e.entregarEn;
    }
    if (nombradoProveedor_ != e.proveedor) {
        estado.nombreProveedor =
            nombre(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), e.proveedor);
        nombradoProveedor_ = e.proveedor;
    }
    if (nombradoAgrupador_ != e.agrupador) {
        estado.nombreAgrupador = nombre(
            QStringLiteral("SELECT AGP_Descripcion FROM GEN_AgrupadorProducto WHERE AGP_Clave = ?"), e.agrupador);
        nombradoAgrupador_ = e.agrupador;
    }
    if (nombradaCuenta_ != e.cuentaMayor) {
        // Cleared before the accounting link is tested: without the link, an account shows no name
        // rather than the one of the previous account.
        estado.nombreCuenta.clear();
        if (config_.enlaceContable && e.cuentaMayor > 0) {
            const QString cuenta = CuentaMayorRellena(e.cuentaMayor);
            if (const RecordsetRef rs = ConsultaContable(contable,
                    QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ? OR CCTAS LIKE ? ESCAPE '!' ORDER BY CCTAS"),
                    {cuenta, PatronNivelesBajo(cuenta)});
                rs && !rs->EOF_())
                estado.nombreCuenta = NuloATexto(rs->Campo(0)).trimmed();
        }
        nombradaCuenta_ = e.cuentaMayor;
    }
    // SaleDireccion notes the direction it has counted, so this serves directions that arrive by
    // loading a request.
    if (nombradaDireccion_ != e.direccion) {
        const RecordsetRef rs = e.direccion > 0
                                    ? LeeConReintento(con_, QStringLiteral("SELECT COUNT(*) FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"),
                                                      {e.direccion})
                                    : nullptr;
        // Without a direction, or when the count fails, the sub-direction is treated as not
        // available.
        estado.tieneSubdirecciones = rs && !rs->EOF_() && NuloALargo(rs->Campo(0)) > 0;
        nombradaDireccion_ = e.direccion;
    }
    // The situation stored with the request shown, as loaded.
    if (!ctl_.Cargada()) {
        // With no request loaded, the folio kept is 0, so the values of the last one are not taken
        // for those of the next.
        folioGuardado_ = 0;
        situacionGuardada_ = 0;
    } else if (!ctl_.HayCambiosSMS) {
        // Taken only while there are no changes, when the header still equals what was loaded.
        // After the first edit these values stay fixed, which lets EligeSituacion go back to them.
        folioGuardado_ = e.folio;
        situacionGuardada_ = e.situacion;
        fechaSituacionGuardada_ = e.fechaSituacion;
        horaSituacionGuardada_ = e.horaSituacion;
    }
}

}  // namespace provexa::solicitudes
