/*
 * Turns raw account and cost-centre keys into the blank-separated form the accounting database
 * stores, and takes them apart again by level. The mask loads fill gLongitudesCuenta and
 * gLongitudesCCosto, which the formatting and position functions read through Anchos, so a load
 * must come before them. Formatting asks MaxNivel how deep the catalogue goes under the first
 * segment and hands that limit to Corta. The level tables and the coupling procedures run on
 * gConexion, the catalogue look-ups on the accounting connection.
 */
#include "accountinglink/mascaras_contables.h"

#include <climits>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/sql/listas_claves.h"

namespace provexa {
namespace {

const std::vector<int>& Anchos(int tipo) { return tipo == kTipoCCosto ? gLongitudesCCosto : gLongitudesCuenta; }

// Without the widths of a kind its keys cannot be cut: the failure is reported as a subscript
// error (9) and the caller answers its empty value.
bool HayAnchos(const ConexionRef& contable, int tipo)
{
    if (!Anchos(tipo).empty()) return true;
    LevantaSubindiceFuera();
    ManejaErrorBD(contable);
    return false;
}

// Cuts a raw key into levels of the given widths, at most `limite` levels. A text that ends
// inside a level gets one "0" in front of the whole raw text and is cut again, until the last
// level it reaches is complete.
QString Corta(QString& crudo, const std::vector<int>& anchos, int limite)
{
    // With widths 3 and 2, "12345" gives "123 45"; "1234" ends inside level 2, becomes "01234" and
    // gives "012 34". A limit of 0 gives "" and leaves the text alone; characters past the last
    // level cut are left out of the result.
    const int niveles = int(anchos.size());
    for (;;) {
        QString r;
        int consumido = 0;
        bool completo = true;
        for (int i = 1; i <= niveles && consumido < crudo.size() && i <= limite; ++i) {
            const int ancho = anchos[size_t(i - 1)];
            const QString pieza = crudo.mid(consumido, ancho);
            r += pieza;
            if (pieza.size() < ancho) {
                crudo.prepend(QLatin1Char('0'));
                completo = false;
                break;
            }
            consumido += ancho;
            // The blank goes in only when another level follows within the mask, the limit and the
            // text; otherwise the key would end in a separator and not match the stored form.
            if (i < niveles && i < limite && consumido < crudo.size()) r += QLatin1Char(' ');
        }
        if (completo) return r;
    }
}

QString IdMascara(int tipo) { return tipo == kTipoCCosto ? QStringLiteral("RCCTO") : QStringLiteral("RCTA"); }

// Reads a mask into the widths of its kind, on the accounting connection as it is. True when a
// mask row was read.
bool LeeAnchos(const ConexionRef& contable, int tipo)
{
    LiberaRecordsetGlobal();
    if (!contable || !contable->EstaAbierta()) return false;
    const RecordsetRef rs = contable::Consulta(contable,
        QStringLiteral("SELECT ID,VALOR FROM [Configuracion de Empresa] WHERE ID = ?"), {IdMascara(tipo)});
    if (!rs || rs->EOF_()) return false;
    const std::vector<int> anchos = AnchosDeMascara(NuloATexto(rs->Campo(QStringLiteral("VALOR"))));
    CParametros& p = Parametros();
    if (tipo == kTipoCCosto) {
        gLongitudesCCosto = anchos;
        p.EMP_NivelesCCosto = int(anchos.size());
    } else {
        gLongitudesCuenta = anchos;
        p.EMP_NivelesCuenta = int(anchos.size());
        // Levels count from 1, so index 0 is left alone. Levels the mask does not have are set to
        // 0, or widths of an earlier, deeper mask would remain.
        for (int n = 1; n < int(gCaracteresNivelCuenta.size()); ++n)
            gCaracteresNivelCuenta[size_t(n)] = n <= int(anchos.size()) ? anchos[size_t(n - 1)] : 0;
    }
    return true;
}

}  // namespace

bool ReescribeNiveles(const QString& tabla, const QString& procedimiento, const std::vector<int>& anchos)
{
    if (!gConexion) return true;
    // Tells a failed statement, taken as already reported by EjecutaSP, from a failure of the
    // transaction itself, which is reported after Atomico returns.
    bool reportado = false;
    const bool ok = gConexion->Atomico([&] {
        if (!EjecutaSP(gConexion, false, QStringLiteral("DELETE FROM ") + tabla)) {
            reportado = true;
            return false;
        }
        for (int i = 0; i < int(anchos.size()); ++i) {
            if (!EjecutaSP(gConexion, true, procedimiento, {i + 1, anchos[size_t(i)]})) {
                reportado = true;
                return false;
            }
        }
        return true;
    });
    if (!ok && !reportado) ManejaErrorBD(gConexion);
    return ok;
}

std::vector<int> AnchosDeMascara(const QString& mascara)
{
    // The added blank closes the last segment like the others. "XXX XX" then has blanks at
    // positions 4 and 7: 4 - 0 - 1 = 3 and 7 - 4 - 1 = 2, giving {3, 2}. An empty mask gives {0},
    // not an empty list.
    const QString texto = mascara + QLatin1Char(' ');
    std::vector<int> anchos;
    int previo = 0;
    for (int pos = 1; pos <= texto.size(); ++pos) {
        if (texto[pos - 1] != QLatin1Char(' ')) continue;
        anchos.push_back(pos - previo - 1);
        previo = pos;
        if (pos >= mascara.size()) break;
    }
    return anchos;
}

namespace {

bool EsTipoMascara(int tipo) { return tipo == kTipoCuenta || tipo == kTipoCCosto; }

}  // namespace

QString LeeMascaraContable(const ConexionRef& contable, int tipo)
{
    QString mascara;
    if (EsTipoMascara(tipo) && !Parametros().EMP_DBaseContableCta.isEmpty() && contable && contable->EstaAbierta()) {
        const RecordsetRef rs = contable::Consulta(contable,
            QStringLiteral("SELECT ID,VALOR FROM [Configuracion de Empresa] WHERE ( ID = ?)"), {IdMascara(tipo)});
        if (rs && !rs->EOF_()) mascara = NuloATexto(rs->Campo(QStringLiteral("VALOR"))).trimmed();
    }
    // Runs even when nothing was read, so a skipped or failed account look-up empties the stored
    // mask. A cost-centre mask is only returned.
    if (tipo == kTipoCuenta) gMascaraCuenta = mascara;
    return mascara;
}

void CargaMascaraCuentas(const ConexionRef& contable) { LeeAnchos(contable, kTipoCuenta); }

void CargaMascaraCCostos(const ConexionRef& contable)
{
    if (!contable || !contable->EstaAbierta()) return;
    // The company table is rewritten only from a mask just read with at least one level. The
    // reload below runs either way, so the widths per level come from the table even when no mask
    // was found.
    if (LeeAnchos(contable, kTipoCCosto) && !gLongitudesCCosto.empty())
        ReescribeNiveles(QStringLiteral("GEN_Empresa_NivelesCCosto"), QStringLiteral("GEN_ActualizaNivelesCCosto"),
                         gLongitudesCCosto);
    if (!CargaNivelesCCosto()) ManejaErrorBD(gConexion);
    LiberaRecordsetGlobal();
}

bool CargaNivelesCCosto()
{
    gCaracteresNivelCCosto.fill(0);
    if (!gConexion) return false;
    const RecordsetRef rs =
        gConexion->Ejecuta(QStringLiteral("SELECT EMP_NivelCCosto, EMP_NumCaracteresCCosto FROM GEN_Empresa_NivelesCCosto"));
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int nivel = NuloALargo(rs->Campo(QStringLiteral("EMP_NivelCCosto")));
        if (nivel >= 1 && nivel <= 4)
            gCaracteresNivelCCosto[size_t(nivel)] = NuloALargo(rs->Campo(QStringLiteral("EMP_NumCaracteresCCosto")));
    }
    return true;
}

int MaxNivel(const ConexionRef& contable, const QString& clave, int tipo)
{
    if (clave.trimmed().isEmpty()) return 0;
    // The front() below needs at least one width; on an empty vector it is undefined.
    if (!HayAnchos(contable, tipo)) return 0;
    const QString sql = tipo == kTipoCCosto
                            ? QStringLiteral("SELECT MAX(NIVEL) AS MaxNivel FROM [Centros de Costo] WHERE CCTO_CVE LIKE ? ESCAPE '!'")
                            : QStringLiteral("SELECT MAX(NIVEL) AS MaxNivel FROM CUENTAS WHERE CCTAS LIKE ? ESCAPE '!'");
    // The key typed is matched as written: its own "%" and "_" are no wildcards.
    QString patron;
    // With a first level 3 wide, "1_2345" gives "1!_2%". The "!" marks are added after the cut, so
    // they take none of the segment's width.
    for (const QChar c : clave.left(Anchos(tipo).front())) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')) patron += QLatin1Char('!');
        patron += c;
    }
    patron += QLatin1Char('%');
    for (int intento = 0;; ++intento) {
        const ConexionRef& con = contable;
        if (con && con->EstaAbierta()) {
            sql::Err().Clear();
            // MAX over no matching rows still gives one row, holding Null, so a missing account
            // reaches NuloALargo and not the EOF test.
            if (const RecordsetRef rs = con->Ejecuta(sql, {patron}))
                return rs->EOF_() ? 0 : NuloALargo(rs->Campo(0));
            bool reintentar = false;
            long nativo = 0;
            ManejaErrorBD(con, reintentar, nativo);
            // Only a lost connection that the user asks to retry is worth the same statement
            // again; any other failure would fail the same way.
            if (!reintentar || intento >= kMaxReintentos || !con->Reabre()) return 0;
        } else {
            contable::Consulta(con, sql, {patron});  // reports the closed connection
            return 0;
        }
    }
}

QString FormateaCuenta(const ConexionRef& contable, QString& crudo)
{
    // Tested here although MaxNivel tests it too: leaving now keeps missing widths from being
    // reported twice.
    if (!HayAnchos(contable, kTipoCuenta)) return {};
    const int limite = MaxNivel(contable, crudo.trimmed(), kTipoCuenta);
    return Corta(crudo, gLongitudesCuenta, limite);
}

QString FormateaCCosto(const ConexionRef& contable, QString& crudo)
{
    if (!HayAnchos(contable, kTipoCCosto)) return {};
    const int limite = MaxNivel(contable, crudo, kTipoCCosto);
    return Corta(crudo, gLongitudesCCosto, limite);
}

QString FormateaCCostoConSubLinea(const QString& cuenta, QString& crudoCCosto, int subLinea)
{
    // INT_MAX leaves the mask and the text as the only limits, so the cut needs no query. Without
    // loaded widths it gives "" and reports nothing.
    QString r = Corta(crudoCCosto, gLongitudesCCosto, INT_MAX);
    if (Parametros().EMP_CombinaCCostoSLI && subLinea > 0) {
        const RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("GEN_CuentaAcopladaConCCosto"), {cuenta});
        // Both procedures must agree, and the second is called only after the first gave a row.
        // "110 02" with subline 7 becomes "110 02 7".
        if (rs && !rs->EOF_() && EsCuentaAcoplada(cuenta)) r += QLatin1Char(' ') + QString::number(subLinea);
    }
    return r;
}

namespace {

// The raw key of ClaveDeNiveles: the level texts joined up to the first blank or 0.
QString CrudoDeNiveles(const QStringList& niveles, int tipo)
{
    QString crudo;
    const int n = std::min(int(niveles.size()), int(Anchos(tipo).size()));
    for (int i = 0; i < n; ++i) {
        const QString& t = niveles[i];
        // A level of zeros ends the key just as a blank one does: {"110", "02", "00", "05"} gives
        // "11002" and the "05" is never reached.
        if (t.trimmed().isEmpty() || Val(t) == 0) break;
        crudo += t;
    }
    return crudo;
}

}  // namespace

QString ClaveDeNiveles(const ConexionRef& contable, const QStringList& niveles, int tipo)
{
    QString crudo = CrudoDeNiveles(niveles, tipo);
    if (crudo.trimmed().isEmpty()) return {};
    return tipo == kTipoCCosto ? FormateaCCosto(contable, crudo) : FormateaCuenta(contable, crudo);
}

int PosicionNivel(const QString& /*clave*/, int nivel, int tipo)
{
    const std::vector<int>& anchos = Anchos(tipo);
    if (nivel < 1 || nivel > int(anchos.size())) return 0;
    int posicion = 1;
    // Each earlier level takes its width plus one blank: with widths 3, 2 and 4, level 3 starts at
    // 1 + 4 + 3 = 8.
    for (int k = 1; k < nivel; ++k) posicion += anchos[size_t(k - 1)] + 1;
    return posicion;
}

QString ExtraeNivel(const QString& clave, int nivel, int tipo)
{
    const int posicion = PosicionNivel(clave, nivel, tipo);
    // Position 0 means the level is outside the mask; leaving here also keeps the index into the
    // widths valid.
    if (posicion == 0) return {};
    return clave.mid(posicion - 1, Anchos(tipo)[size_t(nivel - 1)]);
}

std::optional<QStringList> CuentasFueraDeCatalogo(sql::Conexion& contable, const QStringList& cuentas)
{
    QStringList claves;
    for (const QString& c : cuentas)
        if (const QString t = c.trimmed(); !t.isEmpty() && !claves.contains(t)) claves << t;
    if (claves.isEmpty()) return claves;
    QVariantList v;
    const QString filas = sql::FilasDeClaves(contable.motor(), claves, v);
    const RecordsetRef rs = contable.Ejecuta(
        QStringLiteral("SELECT CCTAS FROM CUENTAS WHERE NIVELA = 1 AND CCTAS IN (") + filas + QLatin1Char(')'), v);
    if (!rs) return std::nullopt;
    // The list starts with all the keys and loses those found, so what stays is missing or not a
    // posting level. Found keys are trimmed like the requested ones, or padded column text would
    // not match.
    for (; !rs->EOF_(); rs->MoveNext()) claves.removeAll(NuloATexto(rs->Campo(0)).trimmed());
    claves.sort();
    return claves;
}

namespace {

QVariant NivelAfectable(const ConexionRef& contable, const QString& clave, int tipo, bool& ok)
{
    return tipo == kTipoCCosto
               ? contable::Valor(contable, QStringLiteral("SELECT NIVELA AS UltimoNivel FROM [Centros de Costo] WHERE CCTO_CVE = ?"),
                                 {clave}, ok)
               : contable::Valor(contable, QStringLiteral("SELECT NIVELA AS UltimoNivel FROM CUENTAS WHERE CCTAS = ?"),
                                 {clave.trimmed()}, ok);
}

QVariant CCostoDeNivel1(const ConexionRef& contable, const QString& cuenta, bool& ok)
{
    return contable::Valor(contable, QStringLiteral("SELECT CCCTO FROM CUENTAS WHERE CCTAS = ? AND NIVELA = 1"),
                           {cuenta.trimmed()}, ok);
}

}  // namespace

bool EsUltimoNivel(const ConexionRef& contable, const QString& clave, int tipo)
{
    // The flag is not passed on, so a caller cannot tell a failed read from a missing key.
    bool ok = false;
    return NuloABooleano(NivelAfectable(contable, clave, tipo, ok));
}

bool CuentaUsaCCosto(const ConexionRef& contable, const QString& cuenta)
{
    bool ok = false;
    const QVariant v =
        contable::Valor(contable, QStringLiteral("SELECT CCCTO FROM CUENTAS WHERE CCTAS = ?"), {cuenta.trimmed()}, ok);
    return NuloATexto(v) == QLatin1String("S");
}

QString CuentaUsaCCostoNivel1(const ConexionRef& contable, const QString& cuenta)
{
    bool ok = false;
    return NuloATexto(CCostoDeNivel1(contable, cuenta, ok));
}

int NivelPartidaEnCuenta(int nivelPartida)
{
    const CParametros& p = Parametros();
    switch (nivelPartida) {
    case 1: return p.EMP_PttosNivelLineaenCuenta;
    case 2: return p.EMP_PttosNivelSubLineaenCuenta;
    case 3: return p.EMP_PttosNivelSubSubLineaenCuenta;
    case 4: return p.EMP_PttosNivelSubSubSubLineaenCuenta;
    default: return 0;
    }
}

bool EsCuentaAcoplada(const QString& cuenta)
{
    const RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("GEN_CuentaAcoplada"), {cuenta});
    if (!rs || rs->EOF_()) return false;
    return NuloABooleano(rs->Campo(QStringLiteral("EsCuentaAcoplada")));
}

int AnchoCajaNivel(int tipo, int caracteres)
{
    if (tipo == kTipoCCosto) return 2800;
    if (tipo != kTipoCuenta) return 0;
    // The tests run upward, so each needs only its upper bound: 6 characters fail the test for 4
    // and get 1000. A count of 0 gets 200, and above 24 the answer is 0.
    if (caracteres <= 1) return 200;
    if (caracteres == 2) return 400;
    if (caracteres == 3) return 600;
    if (caracteres == 4) return 800;
    if (caracteres <= 8) return 1000;
    if (caracteres <= 12) return 1500;
    if (caracteres <= 16) return 1900;
    if (caracteres <= 20) return 2200;
    if (caracteres <= 24) return 3000;
    return 0;
}

}  // namespace provexa
