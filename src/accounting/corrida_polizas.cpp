#include "accounting/corrida_polizas.h"

#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "accounting/cuentas_faltantes.h"
#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/poliza_de_documento.h"
#include "accountinglink/poliza_diario.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/textos_moneda.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/errores.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

QString DiaCorrida(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// "number - description" of the failure just recorded: the run-time error, else the first
// error of the connection.
QString ErrorCorrida(const ConexionRef& con)
{
    // The database's machine ran out of a resource: the user's words alone, without a number.
    if (con)
        for (const sql::ErrorBD& r : con->Errors())
            if (r.nativo == sql::nativo::kRecursoAgotado) return r.descripcion;
    const sql::ErrorEjecucion& e = sql::Err();
    if (e.Number != 0) return QString::number(e.Number) + QStringLiteral(" - ") + e.Description;
    if (con && !con->Errors().isEmpty())
        return QString::number(con->Errors().first().nativo) + QStringLiteral(" - ") + con->Errors().first().descripcion;
    return QStringLiteral("0 - ");
}

// Rechazada: the day was refused and told, naming what frees it; nothing of it was written and
// the run goes on with the next day.
enum class FinDia { SinLineas, Escrita, Completada, Omitida, Rechazada, Fallida, Muerta };

QString DiaOrigen(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }


// What the run tells: kept for the result, and handed to the caller as it arises.
struct VozCorrida {
    const DialogoCorrida& dialogo;
    QList<MensajeCorrida>& mensajes;
    void Mensaje(const QString& texto, Icono icono, const QString& titulo = {})
    {
        mensajes.push_back({texto, icono, titulo});
        if (dialogo.avisa) dialogo.avisa(mensajes.back());
    }
};

bool ContableAbierta(const ConexionesPoliza& cx) { return cx.contable && cx.contable->EstaAbierta(); }

// The last failure on one of the run's connections was its session being lost.
bool ConexionPerdida(const ConexionesPoliza& cx)
{
    for (const ConexionRef& c : {cx.empresa, cx.contable})
        if (c)
            for (const sql::ErrorBD& e : c->Errors())
                if (e.nativo == sql::nativo::kConexionPerdida) return true;
    return false;
}

// Before a day: both connections answer, or the user is asked (once for both) to connect again.
// False, told, when a lost one is not back.
bool ReanudaConexiones(const ConexionesPoliza& cx, VozCorrida& voz, const ClasePoliza& clase, const QDate& dia)
{
    const auto pregunta = [&voz]() {
        return voz.dialogo.pregunta && voz.dialogo.pregunta(textos::kConexionPerdida, textos::kTituloConexion);
    };
    if (cx.Reanuda(pregunta)) return true;
    voz.Mensaje(textos_polizas::kSinConexion.arg(DiaCorrida(dia)), Icono::Exclamacion, clase.caption);
    return false;
}

// One claim: the entry as the claim stored it.
struct ReclamoPoliza {
    QString origen;  // PRC_Origen: the claim's key (the day and its turn)
    QDate dia;
    EncabezadoPoliza encabezado;
    LineasDePoliza lineas;
    QStringList documentos;   // what the entry books (and the addition marks)
    QStringList listaDelDia;  // everything listed for the day with it
    QVariantMap alcance;      // the claiming run's scope (ClasePoliza::Alcance)
};

QString TextoMonedaReclamo(const Moneda& m) { return QString::number(m.Diezmilesimos()); }
Moneda MonedaReclamo(const QJsonValue& v) { return Moneda::DeDiezmilesimos(v.toString().toLongLong()); }

QJsonArray ArregloTextos(const QStringList& l)
{
    QJsonArray a;
    for (const QString& t : l) a.append(t);
    return a;
}

QStringList TextosArreglo(const QJsonValue& v)
{
    QStringList l;
    for (const QJsonValue& t : v.toArray()) l << t.toString();
    return l;
}

QString DatosReclamo(const ReclamoPoliza& r, const QString& concepto)
{
    const EncabezadoPoliza& e = r.encabezado;
    QJsonObject o;
    o[QStringLiteral("tipo")] = e.tipo;
    o[QStringLiteral("numero")] = int(e.numero);
    o[QStringLiteral("usuario")] = int(e.usuario);
    o[QStringLiteral("escrita")] = e.escrita.toString(Qt::ISODate);
    o[QStringLiteral("concepto")] = concepto;
    o[QStringLiteral("claves")] = ArregloTextos(e.origen.claves);
    o[QStringLiteral("origen")] = e.origen.origen;
    o[QStringLiteral("documentos")] = ArregloTextos(r.documentos);
    o[QStringLiteral("lista")] = ArregloTextos(r.listaDelDia);
    if (!r.alcance.isEmpty()) o[QStringLiteral("alcance")] = QJsonObject::fromVariantMap(r.alcance);
    QJsonArray lineas;
    for (const FilaPoliza& f : r.lineas.filas) {
        QJsonObject l;
        l[QStringLiteral("cuenta")] = f.PCUENTA;
        l[QStringLiteral("concepto")] = f.PCONC;
        l[QStringLiteral("dh")] = f.PDH;
        l[QStringLiteral("importe")] = TextoMonedaReclamo(f.PIMP);
        if (f.exacto) l[QStringLiteral("exacto")] = TextoMonedaReclamo(*f.exacto);
        l[QStringLiteral("bcu")] = f.PBCU;
        l[QStringLiteral("ccosto")] = f.PCONTAD;
        l[QStringLiteral("cnc1")] = int(f.PCNC1);
        l[QStringLiteral("cnc2")] = int(f.PCNC2);
        lineas.append(l);
    }
    o[QStringLiteral("lineas")] = lineas;
    if (r.lineas.centavosPuestos) o[QStringLiteral("centavos")] = true;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool LeeDatosReclamo(const QString& clase, const QString& texto, ReclamoPoliza& r)
{
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
    if (!d.isObject()) return false;
    const QJsonObject o = d.object();
    EncabezadoPoliza& e = r.encabezado;
    e.tipo = o.value(QStringLiteral("tipo")).toString();
    e.numero = o.value(QStringLiteral("numero")).toInt();
    e.usuario = o.value(QStringLiteral("usuario")).toInt();
    e.fecha = r.dia;
    e.escrita = QDate::fromString(o.value(QStringLiteral("escrita")).toString(), Qt::ISODate);
    e.cabecera = PiezasConcepto(o.value(QStringLiteral("concepto")).toString(), 1);
    e.origen.clase = clase;
    e.origen.origen = o.value(QStringLiteral("origen")).toString();
    e.origen.claves = TextosArreglo(o.value(QStringLiteral("claves")));
    r.documentos = TextosArreglo(o.value(QStringLiteral("documentos")));
    r.listaDelDia = TextosArreglo(o.value(QStringLiteral("lista")));
    r.alcance = o.value(QStringLiteral("alcance")).toObject().toVariantMap();
    e.origen.documentos = r.documentos.join(QLatin1Char(','));
    for (const QJsonValue& v : o.value(QStringLiteral("lineas")).toArray()) {
        const QJsonObject l = v.toObject();
        FilaPoliza f;
        f.PCUENTA = l.value(QStringLiteral("cuenta")).toString();
        f.PCONC = l.value(QStringLiteral("concepto")).toString();
        f.PDH = l.value(QStringLiteral("dh")).toString();
        f.PIMP = MonedaReclamo(l.value(QStringLiteral("importe")));
        if (l.contains(QStringLiteral("exacto"))) f.exacto = MonedaReclamo(l.value(QStringLiteral("exacto")));
        f.PBCU = l.value(QStringLiteral("bcu")).toString();
        f.PCONTAD = l.value(QStringLiteral("ccosto")).toString();
        f.PCNC1 = l.value(QStringLiteral("cnc1")).toInt();
        f.PCNC2 = l.value(QStringLiteral("cnc2")).toInt();
        r.lineas.filas.push_back(std::move(f));
    }
    r.lineas.centavosPuestos = o.value(QStringLiteral("centavos")).toBool();
    return true;
}

// The pending claims of the kind's day, oldest first. Nothing after a failure.
std::optional<std::vector<ReclamoPoliza>> ReclamosPendientes(sql::Conexion& con, const QString& clase, const QDate& dia)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT PRC_Origen, PRC_Datos FROM CON_PolizaReclamo WHERE PRC_Clase = ? AND PRC_Dia = ? AND "
                       "PRC_Estatus = 'P' ORDER BY PRC_Origen"),
        {sql::ClaveBD(clase), dia.startOfDay()});
    if (!rs) return std::nullopt;
    std::vector<ReclamoPoliza> v;
    for (; !rs->EOF_(); rs->MoveNext()) {
        ReclamoPoliza r;
        r.origen = NuloATexto(rs->Campo(0)).trimmed();
        r.dia = dia;
        if (!LeeDatosReclamo(clase, NuloATexto(rs->Campo(1)), r)) {
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("El reclamo %1 de la póliza de %2 no se puede leer.").arg(r.origen, clase),
                              sql::hresult::kErroresEnComando);
            return std::nullopt;
        }
        v.push_back(std::move(r));
    }
    return v;
}

// The next key of a claim of the kind's day: the day, its turn and a value of its own
// ("2026-04-06 #3 1f0c…"), under the day's claim. The turn alone is counted in the company
// database, which a restored backup rewinds, while the accounting database keeps the keys of the
// entries written since: the key of a kind that marks nothing would meet an older entry's and
// be taken for it. The value of its own never repeats.
std::optional<QString> SiguienteOrigenReclamo(sql::Conexion& con, const QString& clase, const QDate& dia)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo WHERE PRC_Clase = ? AND PRC_Dia = ?"),
        {sql::ClaveBD(clase), dia.startOfDay()});
    if (!rs || rs->EOF_()) return std::nullopt;
    return DiaOrigen(dia) + QStringLiteral(" #") + QString::number(NuloALargo(rs->Campo(0)) + 1) + QLatin1Char(' ') +
           QUuid::createUuid().toString(QUuid::Id128);
}

bool GuardaReclamo(const ConexionesPoliza& cx, const ClasePoliza& clase, const ReclamoPoliza& r, const QString& concepto)
{
    sql::Conexion& con = *cx.empresa;
    if (con.EjecutaCambio(QStringLiteral("INSERT INTO CON_PolizaReclamo (PRC_Clase, PRC_Origen, PRC_Dia, PRC_Estatus, "
                                         "PRC_Tipo, PRC_Numero, PRC_Usuario, PRC_Datos) VALUES (?, ?, ?, 'P', ?, 0, ?, ?)"),
                          {sql::ClaveBD(clase.origen), r.origen, r.dia.startOfDay(), sql::ClaveBD(r.encabezado.tipo),
                           r.encabezado.usuario, DatosReclamo(r, concepto)}) != 1)
        return false;
    const ClasePolizaQueMarca* marca = clase.QueMarca();
    if (!marca) return true;
    // Rows per statement: well under the bound values either engine takes.
    constexpr qsizetype kPorSentencia = 300;
    for (qsizetype inicio = 0; inicio < r.documentos.size(); inicio += kPorSentencia) {
        const qsizetype n = std::min(kPorSentencia, r.documentos.size() - inicio);
        QVariantList v;
        for (qsizetype i = inicio; i < inicio + n; ++i) v << sql::ClaveBD(clase.origen) << r.documentos[i] << r.origen;
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO CON_PolizaReclamoDoc (PRD_Clase, PRD_Documento, PRD_Origen) "
                                             "VALUES ") +
                                  QStringLiteral("(?, ?, ?), ").repeated(n - 1) + QStringLiteral("(?, ?, ?)"),
                              v) != n)
            return false;
    }
    return marca->MarcaPendiente(cx, r.dia, r.documentos, r.listaDelDia, true);
}

// The entries of older runs (of the kind's day) that booked listed documents: document → entry.
std::optional<QHash<QString, PolizaAsentada>> AsentadosDelDia(sql::Conexion& contable, const QString& clase, const QDate& dia)
{
    const QString prefijo = OrigenDocumentoDelDia(dia, QString());
    const RecordsetRef rs = contable.Ejecuta(
        // The keys of a day belong to that day's entries, which are dated that day: the day's
        // index finds them without reading the kind's other days (a pattern is served by no index
        // on either engine, case-insensitive as LIKE is). The prefix, of digits, dashes and a
        // blank, has no character LIKE reads as a pattern, and no collation of the accounting
        // database can move a key out of it.
        QStringLiteral("SELECT OORIGEN, PTPOL, PNPOL, PMUSUARIO, PFEC, OPOLIZA FROM ORIGENPOL WHERE OCLASE = ? AND "
                       "PFEC >= ? AND PFEC < ? AND OORIGEN LIKE ?"),
        {sql::ClaveBD(clase), dia.startOfDay(), dia.addDays(1).startOfDay(), prefijo + QLatin1Char('%')});
    if (!rs) return std::nullopt;
    QHash<QString, PolizaAsentada> v;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString clave = NuloATexto(rs->Campo(0)).trimmed();
        // Only the day's document keys (never a claim's own key).
        if (!clave.startsWith(prefijo)) continue;
        PolizaAsentada p;
        p.tipo = NuloATexto(rs->Campo(1)).trimmed();
        p.numero = int32_t(NuloALargo(rs->Campo(2)));
        p.usuario = int32_t(NuloALargo(rs->Campo(3)));
        p.fecha = NuloAFecha(rs->Campo(4));
        p.identidad = NuloATexto(rs->Campo(5)).trimmed();
        v.insert(clave.mid(prefijo.size()), p);
    }
    return v;
}

// The debits of an entry made of `lineas`, as the writer would write them.
Moneda CargosDeLineas(const LineasDePoliza& lineas)
{
    if (lineas.nadaQueAsentar) return Moneda();
    LineasDePoliza cuadradas = lineas;
    CuadraCentavosPoliza(cuadradas);
    TotalExacto cargos;
    for (const FilaPoliza& f : cuadradas.filas)
        if (f.PDH == QLatin1String("D")) cargos.Agrega(f.PIMP);
    return cargos.Valor().value_or(Moneda::MaximoColumna());
}

QString NombrePoliza(const QString& tipo, int32_t numero) { return tipo.trimmed() + QLatin1Char('-') + QString::number(numero); }

// The same type, number and user.
bool MismaNumeracion(const PolizaAsentada& a, const PolizaAsentada& b)
{
    return a.tipo == b.tipo && a.numero == b.numero && a.usuario == b.usuario;
}

// One entry, however its keys name it: by the identity its rows carry, else (keys recorded before
// entries carried one) by type, number and user.
bool MismaPolizaCorrida(const PolizaAsentada& a, const PolizaAsentada& b)
{
    if (!a.identidad.isEmpty() || !b.identidad.isEmpty()) return a.identidad == b.identidad;
    return MismaNumeracion(a, b);
}

// What one day's run did, for the closing message.
struct CuentaDia {
    int completadas = 0;
    bool rechazada = false;  // a claim or an older entry of the day was refused (told)
    std::vector<std::pair<int32_t, int32_t>> escritas;  // (where the search began, the number written)
};

class CorridaDia {
public:
    CorridaDia(const ConexionesPoliza& cx, VozCorrida& voz, const ClasePoliza& clase, const DatosCorridaPolizas& datos,
               const QDate& dia, int32_t& numero, bool& origenAsegurado, CuentaDia& cuenta)
        : cx_(cx), voz_(voz), clase_(clase), datos_(datos), dia_(dia), numero_(numero), origenAsegurado_(origenAsegurado),
          cuenta_(cuenta)
    {
    }

    // `conocidas`: for a kind that marks nothing, the day's entries the user was asked about.
    // `omitir`: a day the user chose not to post again: only claims left pending are completed.
    FinDia Corre(const QStringList* conocidas, bool omitir = false);

private:
    FinDia Falla(const ConexionRef& con, bool reportada)
    {
        // A session lost half-way: what the day wrote died with it (the server's own words
        // would say nothing more to the user).
        if (ConexionPerdida(cx_)) {
            Deshace();
            voz_.Mensaje(textos_polizas::kDiaCortado.arg(DiaCorrida(dia_)), Icono::Exclamacion, clase_.caption);
            return FinDia::Fallida;
        }
        const QString detalle = reportada ? QString() : ErrorCorrida(con) + QStringLiteral("\n\n");
        Deshace();
        voz_.Mensaje(detalle + textos_polizas::kDiaNoGenerado.arg(DiaCorrida(dia_)), Icono::Informacion, clase_.caption);
        return FinDia::Fallida;
    }
    // The accounting connection, with the source table on a database made before it; the day's
    // end when either fails (the opening has told the user why the connection is not there).
    std::optional<FinDia> AbreContable()
    {
        if (!ContableAbierta(cx_)) {
            if (!cx_.sinContable.isEmpty()) voz_.Mensaje(cx_.sinContable, Icono::Informacion, clase_.caption);
            return Falla(cx_.empresa, true);
        }
        if (!origenAsegurado_) {
            origenAsegurado_ = AseguraOrigenPolizas(*cx_.contable);
            if (!origenAsegurado_) return Falla(cx_.contable, false);
        }
        return std::nullopt;
    }
    // The day's transaction, on the company or the accounting database (one at a time): a
    // failure undoes it before the user is told, and the day's end undoes what it left open.
    bool Abre(sql::Conexion& con) { return bool(transaccion_.emplace(con)); }
    bool Confirma() { return transaccion_ && transaccion_->Confirma(); }
    void Deshace() { transaccion_.reset(); }
    void Punto(PuntoCorridaPoliza p)
    {
        if (gPuntoCorridaPoliza) gPuntoCorridaPoliza(p);
    }
    bool Marca(const PolizaDelDia& p) { return clase_.DespuesDePoliza(cx_, p); }
    // (b) and (c) of a claim committed as pending (see the header).
    FinDia Completa(const ReclamoPoliza& r, bool propia);
    FinDia ReportaIdos();
    // A day whose lines leave an amount on no account is refused, naming what to give one.
    std::optional<FinDia> RechazaSinCuenta(const ReclamoPoliza& r);
    // The lines the kind gives now for `documentos` (a kind that lists nothing: the day as it reads it),
    // on the company connection inside the day's transaction; nothing after a failure it told.
    std::optional<LineasDePoliza> LineasDe(const QStringList& documentos);
    // Older entries found for listed documents are taken for them only when the debits each
    // holds now are what those documents add up to today; otherwise the day is refused.
    // Those deleted in Vantrel are taken out of `previas`: their documents are to be booked.
    std::optional<FinDia> RevisaPrevias(std::vector<std::pair<PolizaAsentada, QStringList>>& previas);

    const ConexionesPoliza& cx_;
    VozCorrida& voz_;
    const ClasePoliza& clase_;
    const DatosCorridaPolizas& datos_;
    const QDate dia_;
    int32_t& numero_;
    bool& origenAsegurado_;
    CuentaDia& cuenta_;
    std::optional<sql::Transaccion> transaccion_;
};

FinDia CorridaDia::Completa(const ReclamoPoliza& r, bool propia)
{
    if (const std::optional<FinDia> fin = AbreContable()) return *fin;
    // (b): the entry, idempotent by its source keys.
    if (!Abre(*cx_.contable)) return Falla(cx_.contable, false);
    if (propia) Punto(PuntoCorridaPoliza::EscribiendoContable);
    // The claim's own key met already is this claim's entry (a retry after a crash, or another
    // workstation that completed it), whatever an accountant changed in it since; a document key
    // met without it only when that entry's lines are the claim's.
    EncabezadoPoliza encabezado = r.encabezado;
    encabezado.origen.reclamo = r.origen;
    encabezado.origen.mismasLineas = true;
    const ResultadoPoliza escrita = EscribePoliza(*cx_.contable, encabezado, r.lineas, NumeracionPoliza::DesdeNumero);
    int32_t numero = 0;
    QString tipo = r.encabezado.tipo;
    int32_t usuario = r.encabezado.usuario;
    if (escrita.estado == ResultadoPoliza::Estado::Escrita) {
        numero = escrita.numero;
    } else if (escrita.estado == ResultadoPoliza::Estado::Asentada) {
        numero = escrita.asentada.numero;
        tipo = escrita.asentada.tipo;
        usuario = escrita.asentada.usuario;
    } else if (escrita.otrosRenglones) {
        // Another entry holds the claim's documents: the claim stays pending, its documents
        // closed, and the day's other documents are booked all the same.
        Deshace();
        const QString otra = textos_poliza_documento::NombrePoliza(escrita.asentada);
        voz_.Mensaje(textos_poliza_diario::OtrosRenglones(r.encabezado.origen.Descripcion(), otra) + QLatin1Char('\n') +
                         textos_polizas::kReclamoRetenido.arg(DiaCorrida(dia_), otra),
                     Icono::Exclamacion, clase_.caption);
        cuenta_.rechazada = true;
        return FinDia::Rechazada;
    } else {
        return Falla(cx_.contable, false);
    }
    if (gAntesDeConfirmacionContable && !gAntesDeConfirmacionContable()) {
        Deshace();
        return FinDia::Muerta;
    }
    if (!Confirma()) {
        if (!ConexionPerdida(cx_)) return Falla(cx_.contable, false);
        Deshace();
        voz_.Mensaje(textos_polizas::kConfirmacionCortada.arg(DiaCorrida(dia_)), Icono::Exclamacion, clase_.caption);
        return FinDia::Fallida;
    }
    if (gEntreConfirmacionesPoliza && !gEntreConfirmacionesPoliza()) return FinDia::Muerta;

    // (c): the pending marks become the booked ones, under the day's claim.
    const auto sinMarcar = [&]() {
        const QString detalle = ConexionPerdida(cx_) ? textos_polizas::kConexionPerdidaMarcas : ErrorCorrida(cx_.empresa);
        Deshace();
        voz_.Mensaje(detalle + QStringLiteral("\n\n") + textos_polizas::kSinMarcar.arg(numero).arg(DiaCorrida(dia_)),
                Icono::Exclamacion, clase_.caption);
        return FinDia::Fallida;
    };
    sql::Err().Clear();
    if (!Abre(*cx_.empresa)) return sinMarcar();
    if (!ReclamaDiaPoliza(*cx_.empresa, clase_.origen, dia_)) return sinMarcar();
    const int tomado = cx_.empresa->EjecutaCambio(
        QStringLiteral("UPDATE CON_PolizaReclamo SET PRC_Estatus = 'A', PRC_Tipo = ?, PRC_Numero = ?, PRC_Usuario = ? "
                       "WHERE PRC_Clase = ? AND PRC_Origen = ? AND PRC_Estatus = 'P'"),
        {sql::ClaveBD(tipo), numero, usuario, sql::ClaveBD(clase_.origen), r.origen});
    if (tomado < 0) return sinMarcar();
    if (tomado == 1) {
        if (const ClasePolizaQueMarca* marca = clase_.QueMarca()) {
            if (cx_.empresa->EjecutaCambio(
                    QStringLiteral("DELETE FROM CON_PolizaReclamoDoc WHERE PRD_Clase = ? AND PRD_Origen = ?"),
                    {sql::ClaveBD(clase_.origen), r.origen}) < 0 ||
                !marca->MarcaPendiente(cx_, dia_, r.documentos, r.listaDelDia, false))
                return sinMarcar();
        }
        if (!Marca(PolizaDelDia{dia_, numero, tipo, usuario, r.documentos, r.listaDelDia, true, r.alcance})) return sinMarcar();
    }
    // Not taken: another workstation completed the same claim meanwhile.
    if (!Confirma()) return sinMarcar();
    if (escrita.estado == ResultadoPoliza::Estado::Escrita) {
        for (const PolizaAsentada& b : escrita.borradas)
            voz_.Mensaje(textos_polizas::kAsentadaDeNuevo.arg(NombrePoliza(b.tipo, b.numero), DiaCorrida(dia_),
                                                              NombrePoliza(tipo, numero)),
                         Icono::Informacion, clase_.caption);
        cuenta_.escritas.emplace_back(r.encabezado.numero, numero);
        numero_ = numero + 1;
        return FinDia::Escrita;
    }
    if (tomado == 1) {
        voz_.Mensaje(textos_polizas::kCompletada.arg(numero).arg(DiaCorrida(dia_)), Icono::Informacion, clase_.caption);
        ++cuenta_.completadas;
    }
    return FinDia::Completada;
}

std::optional<FinDia> CorridaDia::RechazaSinCuenta(const ReclamoPoliza& r)
{
    const auto lado = [](const FilaPoliza& f) {
        return (f.PDH == QLatin1String("H") ? QStringLiteral("abono de ") : QStringLiteral("cargo de ")) +
               ImagenMoneda(f.PIMP, QStringLiteral("#,##0.00"));
    };
    QStringList lineas;
    QStringList cuentas;
    for (const FilaPoliza& f : r.lineas.filas) {
        if (f.PIMP == Moneda()) continue;
        if (f.PCUENTA.trimmed().isEmpty()) lineas << lado(f);
        else cuentas << f.PCUENTA;
    }
    // A key the accountant deleted or restructured after it was set, or one a loader wrote, is
    // refused as a blank one is: the entry would post to an account the books do not have.
    QStringList fuera;
    if (!cuentas.isEmpty()) {
        if (const std::optional<FinDia> fin = AbreContable()) return *fin;
        const std::optional<QStringList> leidas = CuentasFueraDeCatalogo(*cx_.contable, cuentas);
        if (!leidas) return Falla(cx_.contable, false);
        fuera = *leidas;
    }
    if (lineas.isEmpty() && fuera.isEmpty()) return std::nullopt;
    QStringList faltan;
    {
        const std::optional<QStringList> leidas = clase_.SinCuenta(cx_, dia_, r.documentos, fuera);
        if (!leidas) return Falla(cx_.empresa, false);
        faltan = *leidas;
    }
    // An account that nothing the kind names carries is told by its lines.
    const bool nombradas = !faltan.isEmpty();
    for (const QString& c : fuera) {
        const QString nombrada = textos_cuentas_faltantes::ConCuenta(QString(), c);
        if (std::any_of(faltan.cbegin(), faltan.cend(), [&](const QString& t) {
                return t.contains(nombrada + QLatin1Char(':')) || t.endsWith(nombrada);
            }))
            continue;
        QStringList suyas;
        for (const FilaPoliza& f : r.lineas.filas)
            if (f.PIMP != Moneda() && f.PCUENTA.trimmed() == c) suyas << lado(f);
        (nombradas ? faltan : lineas) << textos_polizas::LineasDeCuenta(c, suyas.join(QStringLiteral(", ")));
    }
    Deshace();
    const QString dia = DiaCorrida(dia_);
    QString texto;
    if (fuera.isEmpty())
        texto = faltan.isEmpty() ? textos_polizas::kSinCuentaLineas.arg(dia, lineas.join(QStringLiteral(", ")))
                                 : textos_polizas::kSinCuenta.arg(dia, QStringLiteral("- ") + faltan.join(QStringLiteral("\n- ")));
    else
        texto = faltan.isEmpty()
                    ? textos_polizas::kFueraDeCatalogoLineas.arg(dia, fuera.join(QStringLiteral(", ")),
                                                                  lineas.join(QStringLiteral(", ")))
                    : textos_polizas::kFueraDeCatalogo.arg(dia, fuera.join(QStringLiteral(", ")),
                                                           QStringLiteral("- ") + faltan.join(QStringLiteral("\n- ")));
    voz_.Mensaje(texto, Icono::Exclamacion, clase_.caption);
    cuenta_.rechazada = true;
    return FinDia::Rechazada;
}

std::optional<LineasDePoliza> CorridaDia::LineasDe(const QStringList& documentos)
{
    return clase_.Lineas(cx_, dia_, datos_.concepto,
                         clase_.DeDocumentos() ? std::optional(documentos) : std::nullopt);
}

std::optional<FinDia> CorridaDia::RevisaPrevias(std::vector<std::pair<PolizaAsentada, QStringList>>& previas)
{
    // An entry keyed by a document's day and folio may have booked another document of that
    // folio (the company database put back to an older copy hands the folio out again) or the
    // same one with other amounts (corrected since): marked booked by it, accounting would hold
    // what the company's documents do not. One deleted in Vantrel holds nothing of them: they
    // are booked anew (the writer clears its keys).
    // What it holds is compared per account, cost centre and side: the same total on another
    // budget account is not what the documents say.
    QStringList distintas;
    for (auto p = previas.begin(); p != previas.end();) {
        auto& [previa, suyos] = *p;
        const std::optional<CargosDePoliza> asentado = CargosPoliza(*cx_.contable, previa);
        if (!asentado) return Falla(cx_.contable, false);
        if (!asentado->existe) {
            p = previas.erase(p);
            continue;
        }
        // Renumbered in Vantrel: named and marked by the number it has now, its keys with it.
        if (!MismaNumeracion(previa, asentado->donde) && !SigueOrigenPoliza(*cx_.contable, asentado->donde))
            return Falla(cx_.contable, false);
        previa = asentado->donde;
        const std::optional<LineasDePoliza> lineas = LineasDe(suyos);
        if (!lineas) return Falla(cx_.empresa, true);
        const Moneda hoy = CargosDeLineas(*lineas);
        LineasDePoliza cuadradas = *lineas;
        CuadraCentavosPoliza(cuadradas);
        const QStringList tiene = SumasPorCuenta(asentado->lineas);
        const QStringList dan = SumasPorCuenta(cuadradas);
        if (asentado->cargos != hoy)
            distintas << textos_polizas::ImportesDistintos(NombrePoliza(previa.tipo, previa.numero), DiaCorrida(dia_),
                                                           suyos, ImagenMoneda(asentado->cargos, QStringLiteral("#,##0.00")),
                                                           ImagenMoneda(hoy, QStringLiteral("#,##0.00")));
        else if (tiene != dan)
            distintas << textos_polizas::CuentasDistintas(NombrePoliza(previa.tipo, previa.numero), DiaCorrida(dia_), suyos,
                                                          tiene, dan);
        ++p;
    }
    if (distintas.isEmpty()) return std::nullopt;
    Deshace();
    for (const QString& t : distintas) voz_.Mensaje(t, Icono::Exclamacion, clase_.caption);
    cuenta_.rechazada = true;
    return FinDia::Rechazada;
}

FinDia CorridaDia::ReportaIdos()
{
    const ClasePolizaQueMarca* marca = clase_.QueMarca();
    if (!marca || !ContableAbierta(cx_)) return FinDia::SinLineas;
    const std::optional<QHash<QString, PolizaAsentada>> asentados =
        AsentadosDelDia(*cx_.contable, clase_.origen, dia_);
    if (!asentados) return Falla(cx_.contable, false);
    if (asentados->isEmpty()) return FinDia::SinLineas;
    const std::optional<QStringList> idos = marca->DocumentosIdos(cx_, dia_, asentados->keys());
    if (!idos) return Falla(cx_.empresa, false);
    // Per entry, in the order of their numbers.
    std::map<std::tuple<int32_t, QString, QString>, std::pair<PolizaAsentada, QStringList>> porPoliza;
    for (const QString& d : *idos) {
        const PolizaAsentada& p = (*asentados)[d];
        auto& [poliza, documentos] = porPoliza[{p.numero, p.tipo, p.identidad}];
        poliza = p;
        documentos << d;
    }
    for (auto& [poliza, entrada] : porPoliza) {
        auto& [asentada, documentos] = entrada;
        // One deleted in Vantrel already holds nothing to cancel; a renumbered one is named by
        // its number now.
        const std::optional<CargosDePoliza> hay = CargosPoliza(*cx_.contable, asentada);
        if (!hay) return Falla(cx_.contable, false);
        if (!hay->existe) continue;
        documentos.sort();
        voz_.Mensaje(textos_polizas::kDocumentosIdos.arg(DiaCorrida(dia_), NombrePoliza(hay->donde.tipo, hay->donde.numero),
                                                    documentos.join(QStringLiteral(", "))),
                Icono::Exclamacion, clase_.caption);
    }
    return FinDia::SinLineas;
}

FinDia CorridaDia::Corre(const QStringList* conocidas, bool omitir)
{
    LiberaRecordsetGlobal();
    sql::Err().Clear();
    // Claims an earlier run (or a workstation still at work) left pending are completed first,
    // each from its own stored list.
    bool completada = false;
    {
        if (!cx_.empresa || !Abre(*cx_.empresa)) return Falla(cx_.empresa, false);
        if (!ReclamaDiaPoliza(*cx_.empresa, clase_.origen, dia_)) return Falla(cx_.empresa, false);
        const std::optional<std::vector<ReclamoPoliza>> pendientes = ReclamosPendientes(*cx_.empresa, clase_.origen, dia_);
        if (!pendientes) return Falla(cx_.empresa, false);
        Deshace();
        for (const ReclamoPoliza& r : *pendientes) {
            const FinDia f = Completa(r, false);
            if (f == FinDia::Fallida || f == FinDia::Muerta) return f;
            // A claim held back (told) keeps its documents; the day's others are listed still.
            if (f != FinDia::Rechazada) completada = true;
        }
    }
    if (omitir) return completada ? FinDia::Completada : FinDia::Omitida;

    // (a): the claim.
    if (!Abre(*cx_.empresa)) return Falla(cx_.empresa, false);
    if (!ReclamaDiaPoliza(*cx_.empresa, clase_.origen, dia_)) return Falla(cx_.empresa, false);
    const bool marca = clase_.QueMarca() != nullptr;
    const ClasePolizaDeDocumentos* listadas = clase_.DeDocumentos();
    // A kind that marks nothing has its day's entry in the claim this run completed.
    if (!marca && completada) {
        Deshace();
        return FinDia::Completada;
    }
    if (!marca && clase_.PreguntaSiYaPosteo()) {
        // Posted since the user was asked: by a claim still pending, or an entry not asked about.
        const RecordsetRef otro = cx_.empresa->Ejecuta(
            QStringLiteral("SELECT 1 FROM CON_PolizaReclamo WHERE PRC_Clase = ? AND PRC_Dia = ? AND PRC_Estatus = 'P'"),
            {sql::ClaveBD(clase_.origen), dia_.startOfDay()});
        if (!otro) return Falla(cx_.empresa, false);
        const bool pendienteDeOtra = !otro->EOF_();
        QStringList nuevas;
        if (ContableAbierta(cx_)) {
            if (!origenAsegurado_) {
                origenAsegurado_ = AseguraOrigenPolizas(*cx_.contable);
                if (!origenAsegurado_) return Falla(cx_.contable, false);
            }
            const RecordsetRef rs = cx_.contable->Ejecuta(
                QStringLiteral("SELECT DISTINCT PTPOL, PNPOL FROM ORIGENPOL WHERE OCLASE = ? AND PFEC >= ? AND PFEC < ? "
                               "ORDER BY PNPOL, PTPOL"),
                {sql::ClaveBD(clase_.origen), dia_.startOfDay(), dia_.addDays(1).startOfDay()});
            if (!rs) return Falla(cx_.contable, false);
            for (; !rs->EOF_(); rs->MoveNext()) {
                const QString p = NombrePoliza(NuloATexto(rs->Campo(0)), int32_t(NuloALargo(rs->Campo(1))));
                if (!conocidas || !conocidas->contains(p)) nuevas << p;
            }
        }
        if (pendienteDeOtra && nuevas.isEmpty()) nuevas << textos_polizas::kEnProceso;
        if (!nuevas.isEmpty()) {
            Deshace();
            voz_.Mensaje(textos_polizas::kPosteadaEnOtra.arg(clase_.nombre, DiaCorrida(dia_), nuevas.join(QStringLiteral(", "))),
                    Icono::Informacion, clase_.caption);
            return FinDia::Omitida;
        }
    }
    ReclamoPoliza reclamo;
    reclamo.dia = dia_;
    reclamo.alcance = clase_.Alcance();
    OrigenPoliza& origen = reclamo.encabezado.origen;
    origen.clase = clase_.origen;
    // Entries of older runs that booked some of the listed documents without marking them.
    std::vector<std::pair<PolizaAsentada, QStringList>> previas;
    if (listadas) {
        Punto(PuntoCorridaPoliza::AntesDeLista);
        const std::optional<QStringList> documentos = listadas->Documentos(cx_, dia_);
        if (!documentos) return Falla(cx_.empresa, false);
        if (documentos->isEmpty()) {
            Deshace();
            return completada ? FinDia::Completada : ReportaIdos();
        }
        reclamo.listaDelDia = *documentos;
        if (marca) {
            if (const std::optional<FinDia> fin = AbreContable()) return *fin;
            const std::optional<QHash<QString, PolizaAsentada>> asentados =
                AsentadosDelDia(*cx_.contable, clase_.origen, dia_);
            if (!asentados) return Falla(cx_.contable, false);
            for (const QString& d : *documentos) {
                const auto previa = asentados->constFind(d);
                if (previa == asentados->constEnd()) continue;
                auto p = previas.begin();
                while (p != previas.end() && !MismaPolizaCorrida(p->first, *previa)) ++p;
                if (p == previas.end()) previas.emplace_back(*previa, QStringList{d});
                else p->second << d;
            }
            if (const std::optional<FinDia> fin = RevisaPrevias(previas)) return *fin;
            QSet<QString> tomados;
            for (const auto& [previa, suyos] : previas)
                for (const QString& d : suyos) tomados.insert(d);
            for (const QString& d : *documentos)
                if (!tomados.contains(d)) reclamo.documentos << d;
            for (const auto& [previa, suyos] : previas) {
                const bool ultima = reclamo.documentos.isEmpty() && &previa == &previas.back().first;
                if (!Marca(PolizaDelDia{dia_, previa.numero, previa.tipo, previa.usuario, suyos, *documentos, ultima, {}}))
                    return Falla(cx_.empresa, false);
            }
        } else {
            reclamo.documentos = *documentos;
        }
        Punto(PuntoCorridaPoliza::EntreListaYLineas);
    }
    const auto cierraPrevias = [&]() {
        if (previas.empty()) {
            Deshace();
            return completada ? FinDia::Completada : ReportaIdos();
        }
        if (!Confirma()) return Falla(cx_.empresa, false);
        for (const auto& [previa, suyos] : previas) {
            voz_.Mensaje(textos_polizas::kCompletada.arg(previa.numero).arg(DiaCorrida(dia_)), Icono::Informacion,
                    clase_.caption);
            ++cuenta_.completadas;
        }
        return FinDia::Completada;
    };
    if (listadas && reclamo.documentos.isEmpty()) return cierraPrevias();

    {
        std::optional<LineasDePoliza> propias = LineasDe(reclamo.documentos);
        if (!propias) return Falla(cx_.empresa, true);
        reclamo.lineas = std::move(*propias);
    }
    if (!reclamo.lineas.rehusa.isEmpty()) {
        Deshace();
        voz_.Mensaje(reclamo.lineas.rehusa, Icono::Exclamacion, clase_.caption);
        cuenta_.rechazada = true;
        return FinDia::Rechazada;
    }
    if (reclamo.lineas.nadaQueAsentar) return cierraPrevias();
    if (const std::optional<FinDia> fin = RechazaSinCuenta(reclamo)) return *fin;

    const std::optional<QString> clave = SiguienteOrigenReclamo(*cx_.empresa, clase_.origen, dia_);
    if (!clave) return Falla(cx_.empresa, false);
    reclamo.origen = *clave;
    EncabezadoPoliza& e = reclamo.encabezado;
    e.tipo = datos_.tipo;
    e.numero = numero_;
    e.usuario = datos_.usuario;
    e.fecha = dia_;
    e.escrita = datos_.hoy;
    e.cabecera = PiezasConcepto(datos_.concepto, 1);
    if (marca) {
        origen.origen = DiaOrigen(dia_);
        // Keyed per document, not per set: a document added to the day after an entry was
        // committed without its marks must not make the documents of that entry look new to the
        // next run.
        for (const QString& d : reclamo.documentos) origen.claves << OrigenDocumentoDelDia(dia_, d);
    } else {
        origen.origen = reclamo.origen;
    }
    origen.documentos = reclamo.documentos.join(QLatin1Char(','));
    // What the writer would refuse is refused before the claim: a claim is only ever made of an
    // entry that can be written.
    {
        LineasDePoliza cuadradas = reclamo.lineas;
        CuadraCentavosPoliza(cuadradas);
        std::optional<QString> rechazo;
        if (!cuadradas.rechazo.isEmpty()) rechazo = cuadradas.rechazo;
        else rechazo = DescuadrePoliza(cuadradas, origen.Descripcion());
        if (rechazo) {
            cx_.empresa->RegistraError(sql::nativo::kErrorGeneral, *rechazo, sql::hresult::kErroresEnComando);
            return Falla(cx_.empresa, false);
        }
    }
    if (listadas) Punto(PuntoCorridaPoliza::EntreLineasYMarcas);
    if (!GuardaReclamo(cx_, clase_, reclamo, datos_.concepto)) return Falla(cx_.empresa, false);
    if (!Confirma()) return Falla(cx_.empresa, false);
    for (const auto& [previa, suyos] : previas) {
        voz_.Mensaje(textos_polizas::kCompletada.arg(previa.numero).arg(DiaCorrida(dia_)), Icono::Informacion, clase_.caption);
        ++cuenta_.completadas;
    }
    const FinDia f = Completa(reclamo, true);
    if (f == FinDia::Escrita && ReportaIdos() == FinDia::Fallida) return FinDia::Fallida;
    return f;
}

// A day the kind already posted: the entries that posted it.
struct DiaYaPosteado {
    QDate dia;
    QStringList polizas;  // "type-number"
};

// The days of the range that the kind (one that marks nothing) already posted and that have
// lines to write again, from the source keys of its entries. Nothing after a failure it has
// told; an empty list when the accounting database is not open (the first day with lines tells
// why).
std::optional<std::vector<DiaYaPosteado>> DiasYaPosteados(const ConexionesPoliza& cx, VozCorrida& voz,
                                                          const ClasePoliza& clase, const DatosCorridaPolizas& datos,
                                                          bool& origenAsegurado, QHash<QDate, QStringList>& conocidas)
{
    std::vector<DiaYaPosteado> dias;
    if (!ContableAbierta(cx)) return dias;
    const auto falla = [&]() -> std::optional<std::vector<DiaYaPosteado>> {
        voz.Mensaje(ErrorCorrida(cx.contable), Icono::Informacion, clase.caption);
        return std::nullopt;
    };
    if (!origenAsegurado) {
        origenAsegurado = AseguraOrigenPolizas(*cx.contable);
        if (!origenAsegurado) return falla();
    }
    sql::Err().Clear();
    // An entry of a claim still pending is not asked about: the run completes it.
    QSet<QString> pendientes;
    {
        const RecordsetRef p = cx.empresa->Ejecuta(
            QStringLiteral("SELECT PRC_Origen FROM CON_PolizaReclamo WHERE PRC_Clase = ? AND PRC_Dia >= ? AND PRC_Dia < ? "
                           "AND PRC_Estatus = 'P'"),
            {sql::ClaveBD(clase.origen), datos.inicio.startOfDay(), datos.fin.addDays(1).startOfDay()});
        if (!p) {
            voz.Mensaje(ErrorCorrida(cx.empresa), Icono::Informacion, clase.caption);
            return std::nullopt;
        }
        for (; !p->EOF_(); p->MoveNext()) pendientes.insert(NuloATexto(p->Campo(0)).trimmed());
    }
    const RecordsetRef rs = cx.contable->Ejecuta(
        QStringLiteral("SELECT PFEC, PTPOL, PNPOL, OORIGEN FROM ORIGENPOL WHERE OCLASE = ? AND PFEC >= ? AND PFEC < ? "
                       "ORDER BY PFEC, PNPOL, PTPOL"),
        {sql::ClaveBD(clase.origen), datos.inicio.startOfDay(), datos.fin.addDays(1).startOfDay()});
    if (!rs) return falla();
    for (; !rs->EOF_(); rs->MoveNext()) {
        if (pendientes.contains(NuloATexto(rs->Campo(3)).trimmed())) continue;
        const QDate dia = NuloAFecha(rs->Campo(0));
        const QString poliza = NuloATexto(rs->Campo(1)).trimmed() + QLatin1Char('-') + QString::number(NuloALargo(rs->Campo(2)));
        if (dias.empty() || dias.back().dia != dia) dias.push_back({dia, {}});
        if (!dias.back().polizas.contains(poliza)) dias.back().polizas << poliza;
    }
    for (const DiaYaPosteado& d : dias) conocidas.insert(d.dia, d.polizas);
    // A posted day that has nothing to write today is not written again: no need to ask.
    std::vector<DiaYaPosteado> conLineas;
    for (DiaYaPosteado& d : dias) {
        // Every document of the day (no list is set outside a day's run).
        const std::optional<LineasDePoliza> propias = clase.Lineas(cx, d.dia, datos.concepto, std::nullopt);
        if (!propias) return std::nullopt;
        if (!propias->nadaQueAsentar) conLineas.push_back(std::move(d));
    }
    return conLineas;
}

// The kind's closing message: the count, the kind, the entries written and each number that was
// taken when the run reached it.
struct PolizaEscrita {
    QDate dia;
    int32_t buscado = 0;  // where the free-number search began
    int32_t numero = 0;
};

QString CierreCorrida(const ClasePoliza& clase, const DatosCorridaPolizas& datos, const std::vector<PolizaEscrita>& escritas)
{
    QString texto = QString::number(escritas.size());
    if (!clase.cierre.isEmpty()) texto += clase.cierre;
    else if (clase.nombre.isEmpty()) texto += textos_polizas::kGeneradas;
    else texto += textos_polizas::kGeneradasDe.arg(clase.nombre);
    QStringList numeros;
    QStringList ocupados;
    const QString tipo = datos.tipo.trimmed();
    for (const PolizaEscrita& e : escritas) {
        numeros << QStringLiteral("%1-%2 (%3)").arg(tipo).arg(e.numero).arg(DiaCorrida(e.dia));
        if (e.numero != e.buscado)
            ocupados << textos_polizas::kNumeroOcupado.arg(e.buscado).arg(e.numero).arg(DiaCorrida(e.dia));
    }
    texto += QLatin1Char('\n') + textos_polizas::kNumerosGenerados.arg(numeros.join(QStringLiteral(", ")));
    for (const QString& o : ocupados) texto += QLatin1Char('\n') + o;
    return texto;
}

}  // namespace

bool FoliosQueMarcaLaPoliza(sql::Conexion& con, const PolizaDelDia& poliza, QList<int32_t>& folios)
{
    if (!poliza.documentos.isEmpty())
        folios.removeIf([&](int32_t f) { return !poliza.documentos.contains(ClavesDeFolios({f}).first()); });
    const bool completos = poliza.documentos.isEmpty() ? !folios.isEmpty() : folios.size() == poliza.documentos.size();
    if (completos) return true;
    RegistraDocumentoModificado(con);
    return false;
}

QVariantList ValoresProcedimientoPoliza(const ConexionesPoliza& cx, const QDate& dia, const QVariantList& valores,
                                        const std::optional<QStringList>& documentos)
{
    QVariantList todos{dia.startOfDay()};
    todos += valores;
    todos << (documentos ? QVariant(*documentos) : QVariant()) << cx.claveEmpresa;
    return todos;
}

std::optional<LineasDePoliza> LineasDeProcedimientoPoliza(const ConexionesPoliza& cx, const QString& procedimiento,
                                                          const QVariantList& valores, const QDate& dia,
                                                          const QString& concepto,
                                                          const std::optional<QStringList>& documentos)
{
    // EjecutaSP has told the user what failed.
    const RecordsetRef rs =
        EjecutaSP(cx.empresa, true, procedimiento, ValoresProcedimientoPoliza(cx, dia, valores, documentos));
    if (!rs) return std::nullopt;
    return LineasPoliza(*rs, concepto);
}

bool ClaveEmpresaDeLaLlamada(sql::LlamadaProcedimiento& p, int posicion, int& empresa)
{
    const QVariant v = p.Arg(posicion);
    if (!v.isValid() || v.isNull()) return p.Falla(50000, QStringLiteral("Falta la empresa de la póliza."));
    empresa = int(NuloALargo(v));
    return true;
}

std::optional<QStringList> DocumentosDeLaLlamada(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    return valor.toStringList();
}

QString CondicionFoliosPoliza(sql::Motor motor, const QString& columna, const QStringList& documentos,
                              QVariantList& valores)
{
    return sql::CondicionTuplasEnteras(motor, {columna}, NumerosDeClaves(documentos, 1), valores);
}

QString CondicionDocumentoReclamado(const QString& origen, const QString& expresion, QVariantList& valores)
{
    valores << sql::ClaveBD(origen);
    return QStringLiteral("EXISTS (SELECT 1 FROM CON_PolizaReclamoDoc x WHERE x.PRD_Clase = ? AND x.PRD_Documento = ") +
           expresion + QLatin1Char(')');
}

bool ReclamaDiaPoliza(sql::Conexion& con, const QString& origen, const QDate& dia)
{
    return BloqueaEleccionFolio(con, QStringLiteral("Poliza diaria ") + origen + QLatin1Char(' ') + DiaOrigen(dia));
}

std::optional<std::vector<PolizaReclamada>> PolizasReclamadasDelDia(const ConexionesPoliza& cx, const QString& origen,
                                                                    const QDate& dia)
{
    const RecordsetRef rs = cx.empresa->Ejecuta(
        QStringLiteral("SELECT PRC_Origen, PRC_Datos, PRC_Estatus, PRC_Tipo, PRC_Numero, PRC_Usuario FROM CON_PolizaReclamo "
                       "WHERE PRC_Clase = ? AND PRC_Dia = ? AND PRC_Estatus IN ('P', 'A') ORDER BY PRC_Origen"),
        {sql::ClaveBD(origen), dia.startOfDay()});
    if (!rs) {
        ManejaErrorBD(cx.empresa);
        return std::nullopt;
    }
    std::vector<PolizaReclamada> v;
    std::vector<bool> asentadas;
    QStringList origenes;
    for (; !rs->EOF_(); rs->MoveNext()) {
        ReclamoPoliza r;
        r.origen = NuloATexto(rs->Campo(0)).trimmed();
        r.dia = dia;
        if (!LeeDatosReclamo(origen, NuloATexto(rs->Campo(1)), r)) {
            cx.empresa->RegistraError(sql::nativo::kErrorGeneral,
                                      QStringLiteral("El reclamo %1 de la póliza de %2 no se puede leer.").arg(r.origen, origen),
                                      sql::hresult::kErroresEnComando);
            ManejaErrorBD(cx.empresa);
            return std::nullopt;
        }
        const bool asentada = NuloATexto(rs->Campo(2)).trimmed() == QLatin1String("A");
        PolizaReclamada p;
        p.poliza = asentada ? PolizaAsentada{NuloATexto(rs->Campo(3)).trimmed(), int32_t(NuloALargo(rs->Campo(4))),
                                             int32_t(NuloALargo(rs->Campo(5))), dia}
                            : PolizaAsentada{r.encabezado.tipo.trimmed(), r.encabezado.numero, r.encabezado.usuario, dia};
        LineasDePoliza escritas = r.lineas;
        CuadraCentavosPoliza(escritas);
        p.escritas = std::move(escritas.filas);
        p.filas = std::move(r.lineas.filas);
        v.push_back(std::move(p));
        asentadas.push_back(asentada);
        origenes << r.origen;
    }
    if (v.empty()) return v;
    // A booked claim holds what its entry holds while rows carrying that entry's identity stand
    // (the key its claim recorded names it): a cancelled entry whose number was written again
    // holds nothing, and one renumbered in Vantrel or closed into the year's table still does.
    const bool contable = ContableAbierta(cx);
    if (contable && std::find(asentadas.cbegin(), asentadas.cend(), true) != asentadas.cend() &&
        !AseguraOrigenPolizas(*cx.contable)) {
        ManejaErrorBD(cx.contable);
        return std::nullopt;
    }
    std::vector<PolizaReclamada> quedan;
    for (size_t i = 0; i < v.size(); ++i) {
        if (contable && asentadas[i]) {
            const RecordsetRef rs = cx.contable->Ejecuta(
                QStringLiteral("SELECT PTPOL, PNPOL, PMUSUARIO, PFEC, OPOLIZA FROM ORIGENPOL WHERE OCLASE = ? AND "
                               "OORIGEN IN (?, ?)"),
                {sql::ClaveBD(origen), origenes[i], OrigenDelReclamo(origenes[i])});
            if (!rs) {
                ManejaErrorBD(cx.contable);
                return std::nullopt;
            }
            // Its keys cleared: its entry was found deleted.
            if (rs->EOF_()) continue;
            PolizaAsentada p{NuloATexto(rs->Campo(0)).trimmed(), int32_t(NuloALargo(rs->Campo(1))),
                             int32_t(NuloALargo(rs->Campo(2))), dia, NuloATexto(rs->Campo(4)).trimmed()};
            const std::optional<CargosDePoliza> hay = CargosPoliza(*cx.contable, p);
            if (!hay) {
                ManejaErrorBD(cx.contable);
                return std::nullopt;
            }
            // Cancelled: its keys go, so later runs of the day do not look for it again.
            if (!hay->existe) {
                if (!OlvidaOrigenPoliza(*cx.contable, p)) {
                    ManejaErrorBD(cx.contable);
                    return std::nullopt;
                }
                continue;
            }
            if (!MismaNumeracion(p, hay->donde) && !SigueOrigenPoliza(*cx.contable, hay->donde)) {
                ManejaErrorBD(cx.contable);
                return std::nullopt;
            }
            v[i].poliza = hay->donde;
        }
        quedan.push_back(std::move(v[i]));
    }
    std::stable_sort(quedan.begin(), quedan.end(), [](const PolizaReclamada& a, const PolizaReclamada& b) {
        return std::pair(a.poliza.numero, a.poliza.tipo) < std::pair(b.poliza.numero, b.poliza.tipo);
    });
    return quedan;
}

std::optional<ResultadoCorridaPolizas> RevisaCorridaPolizas(const ConexionesPoliza& conexiones, const ClasePoliza& clase,
                                                            const DatosCorridaPolizas& datos, const DialogoCorrida& dialogo)
{
    ResultadoCorridaPolizas r;
    VozCorrida voz{dialogo, r.mensajes};
    if (!datos.inicio.isValid() || !datos.fin.isValid()) {
        voz.Mensaje(textos_polizas::kFaltanFechas, Icono::Informacion);
        return r;
    }
    if (datos.inicio > datos.fin) {
        voz.Mensaje(textos_polizas::kFechasInvertidas, Icono::Informacion, clase.caption);
        r.foco = QStringLiteral("txtFechaIni");
        return r;
    }
    if (datos.numero == 0) {
        voz.Mensaje(textos_polizas::kFaltaNumero, Icono::Informacion);
        r.foco = QStringLiteral("txtNumero");
        return r;
    }
    if (const std::optional<QString> falta = clase.Requisito(conexiones)) {
        if (!falta->isEmpty()) voz.Mensaje(*falta, Icono::Informacion, clase.caption);
        return r;
    }
    return std::nullopt;
}

ResultadoCorridaPolizas CorrePolizasDiarias(const ConexionesPoliza& conexiones, const ClasePoliza& clase,
                                            const DatosCorridaPolizas& datos, const DialogoCorrida& dialogo)
{
    using Fin = ResultadoCorridaPolizas::Fin;
    ResultadoCorridaPolizas r;
    VozCorrida voz{dialogo, r.mensajes};
    int32_t numero = datos.numero;
    bool origenAsegurado = false;
    // A kind that marks nothing writes a day again on every run: a day it already posted is
    // written again only when the user says so, asked once for the whole range; "No" leaves those
    // days out (told at the end) and writes the others.
    bool sigue = true;
    QSet<QDate> omitir;
    // The entries of each day the user was asked about: a day posted since then is skipped.
    QHash<QDate, QStringList> conocidas;
    if (clase.PreguntaSiYaPosteo() && !ReanudaConexiones(conexiones, voz, clase, datos.inicio)) {
        r.fin = Fin::Fallida;
        sigue = false;
    } else if (clase.PreguntaSiYaPosteo()) {
        const std::optional<std::vector<DiaYaPosteado>> posteados =
            DiasYaPosteados(conexiones, voz, clase, datos, origenAsegurado, conocidas);
        if (!posteados) {
            r.fin = Fin::Fallida;
            sigue = false;
        } else if (!posteados->empty()) {
            QStringList dias;
            for (const DiaYaPosteado& d : *posteados)
                dias << DiaCorrida(d.dia) + QStringLiteral(": ") + d.polizas.join(QStringLiteral(", "));
            const bool otraVez =
                dialogo.pregunta &&
                dialogo.pregunta(textos_polizas::kYaGeneradas.arg(clase.nombre, dias.join(QLatin1Char('\n'))), clase.caption);
            if (!otraVez)
                for (const DiaYaPosteado& d : *posteados) omitir.insert(d.dia);
        }
    }
    std::vector<PolizaEscrita> escritas;
    QStringList omitidos;
    // Days refused (each told with what frees it): the others of the range are written.
    QStringList rechazados;
    if (sigue) {
        r.fin = Fin::Terminada;
        for (QDate dia = datos.inicio; dia <= datos.fin; dia = dia.addDays(1)) {
            // A server restarted since the last day (or since the window opened) is asked about
            // and reconnected before anything of the day is read.
            if (!ReanudaConexiones(conexiones, voz, clase, dia)) {
                r.fin = Fin::Fallida;
                break;
            }
            CuentaDia cuenta;
            const auto c = conocidas.constFind(dia);
            const bool omite = omitir.contains(dia);
            const FinDia f = CorridaDia(conexiones, voz, clase, datos, dia, numero, origenAsegurado, cuenta)
                                 .Corre(c == conocidas.constEnd() ? nullptr : &c.value(), omite);
            if (omite && f == FinDia::Omitida) omitidos << DiaCorrida(dia);
            r.completadas += cuenta.completadas;
            if (cuenta.rechazada) rechazados << DiaCorrida(dia);
            for (const auto& [buscado, escrita] : cuenta.escritas) {
                ++r.polizas;
                escritas.push_back({dia, buscado, escrita});
                r.numeros << escrita;
            }
            if (f == FinDia::Fallida || f == FinDia::Muerta) {
                r.fin = Fin::Fallida;
                break;
            }
        }
    }
    const QString noOtraVez =
        omitidos.isEmpty() ? QString()
                           : textos_polizas::kNoGeneradasOtraVez.arg(clase.nombre, omitidos.join(QStringLiteral(", ")));
    // A range with refused days keeps its fields for the run that follows what frees them; what
    // it wrote is told all the same.
    if (r.fin == Fin::Terminada && !rechazados.isEmpty()) {
        r.fin = Fin::Fallida;
        if (r.polizas > 0)
            voz.Mensaje(CierreCorrida(clase, datos, escritas) + QLatin1Char('\n') +
                            textos_polizas::kDiasRechazados.arg(rechazados.join(QStringLiteral(", "))) +
                            (noOtraVez.isEmpty() ? QString() : QLatin1Char('\n') + noOtraVez),
                        Icono::Informacion, clase.caption);
        else if (!noOtraVez.isEmpty())
            voz.Mensaje(noOtraVez, Icono::Informacion, clase.caption);
    }
    if (r.fin == Fin::Terminada) {
        if (r.polizas > 0)
            voz.Mensaje(CierreCorrida(clase, datos, escritas) + (noOtraVez.isEmpty() ? QString() : QLatin1Char('\n') + noOtraVez),
                        Icono::Informacion, clase.caption);
        else if (!noOtraVez.isEmpty())
            voz.Mensaje(noOtraVez, Icono::Informacion, clase.caption);
        else if (r.completadas == 0)
            voz.Mensaje(textos_polizas::kSinInformacion, Icono::Informacion, clase.caption);
    }
    return r;
}

}  // namespace provexa
