#include "core/cuerpo_detalle.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "core/basedatos.h"
#include "core/folios.h"
#include "core/lectura_interna.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/claves_por_sentencia.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

using interno::NumeroDe;
using interno::ValorEnlazable;

constexpr int kMaxIntentosFolio = 50;
// Values per multi-row insert on PostgreSQL, which pays a round trip per statement. SQLite has
// none to save: there each row runs through one statement prepared once on the engine's handle.
constexpr int kMaxValoresPorSentenciaPG = 30000;
constexpr int kMaxFilasPorSentencia = 500;

const QString kTituloBorrar = QStringLiteral("BORRAR / CAMBIAR");
const QString kConflictoReferencia = QStringLiteral(
    "La clave del Formato seleccionado no puede ser eliminado/cambiado ya que tiene movimientos registrados "
    "(Facturas, Pedidos, Cotizaciones y/o Documentos de Crédito.)");
const QString kOperacionCancelada = QStringLiteral("Operacion cancelada, el registro no sera actualizado");
const QString kTituloValorNoCabe = QStringLiteral("No se guardó");

bool EnHiloPrincipal()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// A date value as it is bound: dates as they are; texts "yyyyMMdd", "yyyyMMdd HH:mm:ss",
// "dd/MM/yyyy[ HH:mm:ss]" or ISO read as dates; empty is Null. `ok` false for anything else.
QVariant FechaParaEnlazar(const QVariant& v, bool& ok)
{
    ok = true;
    if (v.isNull()) return QVariant();
    if (v.typeId() == QMetaType::QDateTime) return v;
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return QVariant();
    if (const std::optional<QDateTime> d = FechaDeTextoColumna(t)) return *d;
    ok = false;
    return v;
}

// Whether a value is a plain decimal text (sign, digits, one point) with more significant digits
// than a double holds, as the widest amounts of an 18-digit column have.
bool DecimalAnchoCuerpo(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString) return false;
    const QString t = static_cast<const QString*>(v.constData())->trimmed();
    qsizetype i = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    int cifras = 0;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch == QLatin1Char('.') && !punto) {
            punto = true;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            if (cifras > 0 || ch != QLatin1Char('0')) ++cifras;
        } else {
            return false;
        }
    }
    return cifras > 15;
}

// The value a field is bound with, by its kind; `ok` false for a date that cannot be read.
QVariant ValorParaEnlazar(const cCampo& c, bool& ok)
{
    ok = true;
    const QVariant& v = c.ValorActual;
    switch (c.tipo) {
    case kTipoNumerico:
        if (v.isNull()) return QVariant();
        // An exact amount's text wider than a double goes as that text: the column keeps every digit.
        if (DecimalAnchoCuerpo(v)) return QVariant(static_cast<const QString*>(v.constData())->trimmed());
        return ValorEnlazable(NumeroDe(v));
    case kTipoFecha: return FechaParaEnlazar(v, ok);
    case kTipoTexto:
        if (v.isNull()) return QVariant();
        return v.typeId() == QMetaType::QString ? v : QVariant(TextoValor(v));
    default: return v;
    }
}

// Whether a number is held as ValorEnlazable binds it: a whole number of the integer kind
// within its range, or a fraction.
bool NumeroEnlazable(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong: {
        const qlonglong n = *static_cast<const qlonglong*>(v.constData());
        return n > -9000000000000000LL && n < 9000000000000000LL;
    }
    case QMetaType::Double: {
        const double d = *static_cast<const double*>(v.constData());
        return std::isfinite(d) && d != std::trunc(d);
    }
    default: return false;
    }
}

// A key value reduced to comparable text: numbers by value, texts without trailing blanks,
// dates to the second.
QString TextoLlave(int tipo, const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("\x01");
    switch (tipo) {
    case kTipoNumerico: {
        const double d = NumeroDe(v);
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    case kTipoFecha: {
        bool ok = false;
        const QVariant d = FechaParaEnlazar(v, ok);
        return d.toDateTime().toString(Qt::ISODate);
    }
    default: return sql::ClaveBD(v.toString());
    }
}

// The kind of a catalogue's key column; the field's own kind when the catalogue's is none of
// the known ones.
int TipoLlave(const EsquemaTabla& catalogo, const QString& columna, int tipoCampo)
{
    for (const ColumnaEsquema& c : catalogo.columnas)
        if (c.nombre.compare(columna, Qt::CaseInsensitive) == 0) return c.tipo == kTipoOtro ? tipoCampo : c.tipo;
    return tipoCampo;
}

// A key value bound and compared as a column of kind `tipo` holds it: a text field holding
// "01" finds the numeric key 1, as the database itself does.
QVariant ValorLlaveComo(const QVariant& v, int tipo)
{
    bool ok = true;
    switch (tipo) {
    case kTipoNumerico: return ValorEnlazable(NumeroDe(v));
    case kTipoFecha: return FechaParaEnlazar(v, ok);
    case kTipoTexto:
        if (v.isNull()) return QVariant();
        return v.typeId() == QMetaType::QString ? v : QVariant(TextoValor(v));
    default: return v;
    }
}

QString TextoOrden(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    default: break;
    }
    bool esNumero = false;
    v.toDouble(&esNumero);
    return esNumero && v.typeId() != QMetaType::QString ? TextoNumero(v.toDouble()) : v.toString().trimmed();
}

std::unique_ptr<cCampo> CampoDeColumna(const ColumnaEsquema& c)
{
    auto campo = std::make_unique<cCampo>();
    campo->Nombre = c.nombre;
    campo->tipo = c.tipo;
    campo->Tamano = c.tamano;
    campo->ValorActual = QString();
    return campo;
}

// A key's values as comparable texts.
QStringList FirmaLlave(const CondicionSQL& llave)
{
    QStringList r;
    for (const QVariant& v : llave.valores) r << TextoValor(v).trimmed();
    return r;
}

QString Parentesis(const CondicionSQL& c) { return QLatin1Char('(') + c.texto + QLatin1Char(')'); }

// "(filter) AND " when a filter is given.
QString FiltroY(const CondicionSQL& f) { return f.Vacia() ? QString() : Parentesis(f) + QStringLiteral(" AND "); }

const QString kDescripcion1 = QStringLiteral("provexa_descripcion1");
const QString kDescripcion2 = QStringLiteral("provexa_descripcion2");

}  // namespace

cCuerpoDetalle::cCuerpoDetalle(QObject* padre) : QObject(padre)
{
    campoBlanco_.CampoNoExiste = true;
}

cCuerpoDetalle::~cCuerpoDetalle() = default;

bool cCuerpoDetalle::Falla(const QString& texto, long nativo, long hresultado)
{
    if (con_) {
        con_->LimpiaErrores();
        con_->RegistraError(nativo, texto, hresultado);
    } else {
        sql::Err().Raise(hresultado, texto);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Schema and fields

bool cCuerpoDetalle::Listo()
{
    if (!inicializado_) return Falla(QStringLiteral("El documento no está inicializado."));
    // The folio and order columns are given after the schema is read.
    for (const QString* n : {&CampoFOLIOCuerpo, &CampoORDENDetalle})
        if (!sql::EsIdentificador(*n)) return Falla(QStringLiteral("Nombre de columna no válido: '%1'").arg(*n));
    return true;
}

bool cCuerpoDetalle::INICIALIZA(const ConexionRef& conexion)
{
    con_ = conexion;
    cuerpo_.Limpia();
    plantilla_.Limpia();
    filas_.clear();
    indiceFilas_.clear();
    inicializado_ = false;
    for (const QString* n : {&TablaCuerpo, &TablaDetalle}) {
        if (!sql::EsIdentificador(*n)) {
            Falla(QStringLiteral("Nombre de tabla o columna no válido: '%1'").arg(*n));
            ManejaErrorBD(con_);
            return false;
        }
    }
    for (int intento = 0;; ++intento) {
        if (con_ && LeeEsquemaTabla(*con_, TablaCuerpo, esquemaCuerpo_) &&
            LeeEsquemaTabla(*con_, TablaDetalle, esquemaDetalle_))
            break;
        long nativo = 0;
        reintentar_ = false;
        ManejaErrorBD(con_, reintentar_, nativo);
        if (!reintentar_ || intento >= kMaxReintentos || !con_) return false;
        con_->Reabre();
    }
    if (!esquemaCuerpo_.existe || !esquemaDetalle_.existe) {
        Falla(QStringLiteral("No existe la tabla %1.").arg(esquemaCuerpo_.existe ? TablaDetalle : TablaCuerpo));
        ManejaErrorBD(con_);
        return false;
    }
    esquemas_.insert(TablaCuerpo.toLower(), esquemaCuerpo_);
    esquemas_.insert(TablaDetalle.toLower(), esquemaDetalle_);

    QStringList columnas, marcas, sets, llave;
    const QStringList& pk = esquemaCuerpo_.llavePrimaria;
    columnaVersion_ = -1;
    version_.reset();
    limitesCuerpo_.clear();
    limitesDetalle_.clear();
    for (const ColumnaEsquema& c : esquemaCuerpo_.columnas) {
        cuerpo_.Agrega(CampoDeColumna(c));
        limitesCuerpo_.push_back(LimiteDe(c));
        columnas << c.nombre;
        marcas << QStringLiteral("?");
        // The row version is the engine's own: claimed before the update, never written by it.
        if (c.nombre.compare(kColumnaVersion, Qt::CaseInsensitive) == 0) columnaVersion_ = cuerpo_.Count() - 1;
        else sets << c.nombre + QStringLiteral(" = ?");
        // Without a primary key every column identifies the row.
        if (pk.isEmpty() || pk.contains(c.nombre, Qt::CaseInsensitive)) llave << c.nombre + QStringLiteral(" = ?");
    }
    sqlUpdate_ = QStringLiteral("UPDATE ") + TablaCuerpo + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE ") + llave.join(QStringLiteral(" AND "));
    sqlInsertCuerpo_ = QStringLiteral("INSERT INTO ") + TablaCuerpo + QStringLiteral(" (") +
                       columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                       marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const ColumnaEsquema& c : esquemaDetalle_.columnas) {
        cCampo& campo = plantilla_.Agrega(CampoDeColumna(c));
        limitesDetalle_.push_back(LimiteDe(c));
        if (!refDetalle_.clave.isEmpty() && c.nombre.compare(refDetalle_.clave, Qt::CaseInsensitive) == 0) {
            campo.FK = true;
            campo.TablaRef = refDetalle_.tabla;
        }
    }
    inicializado_ = true;
    return true;
}

void cCuerpoDetalle::RelacionaFK(const QString& CampoClave, const QString& CampoDescripcion,
                                 const QString& TablaReferencia, const QString& CampoDescripcion2)
{
    cCampo* c = cuerpo_.Busca(CampoClave);
    if (!c) return;
    c->FK = true;
    c->TablaRef = TablaReferencia;
    c->CampoRef = CampoDescripcion;
    c->CampoRef2 = CampoDescripcion2;
}

void cCuerpoDetalle::RelacionaFKDetalle(const QString& CampoClave, const QString& CampoDescripcion,
                                        const QString& TablaReferencia, const QString& CampoDescripcion2)
{
    refDetalle_ = {CampoClave, CampoDescripcion, TablaReferencia, CampoDescripcion2};
    if (cCampo* c = plantilla_.Busca(CampoClave)) {
        c->FK = true;
        c->TablaRef = TablaReferencia;
    }
}

cCampo* cCuerpoDetalle::CampoBlanco()
{
    campoBlanco_ = cCampo();
    campoBlanco_.CampoNoExiste = true;
    return &campoBlanco_;
}

cCampo* cCuerpoDetalle::Campo(const QString& nombre)
{
    cCampo* c = cuerpo_.Busca(nombre);
    return c ? c : CampoBlanco();
}

cCampo* cCuerpoDetalle::Campo(int posicion)
{
    if (posicion >= 1 && posicion <= cuerpo_.Count()) return &cuerpo_[posicion - 1];
    return CampoBlanco();
}

cCampo* cCuerpoDetalle::Registro(const QString& nombre)
{
    cCampo* c = plantilla_.Busca(nombre);
    return c ? c : CampoBlanco();
}

const EsquemaTabla* cCuerpoDetalle::Esquema(const QString& tabla)
{
    const QString clave = tabla.toLower();
    auto it = esquemas_.constFind(clave);
    if (it != esquemas_.constEnd()) return &*it;
    EsquemaTabla e;
    if (!con_ || !LeeEsquemaTabla(*con_, tabla, e)) return nullptr;  // not remembered: a later look may succeed
    return &*esquemas_.insert(clave, std::move(e));
}

const QStringList& cCuerpoDetalle::LlavePrimaria(const QString& tabla)
{
    static const QStringList vacia;
    const EsquemaTabla* e = Esquema(tabla);
    return e ? e->llavePrimaria : vacia;
}

CondicionSQL cCuerpoDetalle::CondicionReferencia(const QString& tabla, const ColeccionCampos& campos)
{
    CondicionSQL r;
    QStringList partes;
    for (const QString& columna : LlavePrimaria(tabla)) {
        const cCampo* c = campos.Busca(columna);
        if (!c || c->tipo == kTipoOtro) continue;
        bool ok = true;
        QVariant v = c->tipo == kTipoNumerico ? ValorEnlazable(NumeroDe(c->ValorActual)) : ValorParaEnlazar(*c, ok);
        partes << c->Nombre + QStringLiteral(" = ?");
        r.valores << v;
    }
    r.texto = partes.join(QStringLiteral(" AND "));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Detail rows

ColeccionCampos* cCuerpoDetalle::FilaPorClave(const QString& clave) const
{
    Fila* f = indiceFilas_.value(clave.toLower(), nullptr);
    return f ? &f->campos : nullptr;
}

cCuerpoDetalle::Fila* cCuerpoDetalle::NuevaFila(const QString& clave, std::vector<std::unique_ptr<Fila>>* libres)
{
    const QString minusculas = clave.toLower();
    if (indiceFilas_.contains(minusculas)) return nullptr;
    const int ref = refDetalle_.clave.isEmpty() ? -1 : plantilla_.Posicion(refDetalle_.clave);
    const auto ajusta = [&](cCampo& c, int i) {
        if (i == ref) {
            c.CampoRef = refDetalle_.descripcion;
            c.TablaRef = refDetalle_.tabla;
            c.CampoRef2 = refDetalle_.descripcion2;
        } else {
            c.CampoRef.clear();
            c.CampoRef2.clear();
        }
    };
    std::unique_ptr<Fila> fila;
    // A row of the document loaded before (made from the same template) is filled afresh
    // instead of being freed and made again.
    if (libres && !libres->empty() && libres->back()->campos.Count() == plantilla_.Count()) {
        fila = std::move(libres->back());
        libres->pop_back();
        for (int i = 0; i < plantilla_.Count(); ++i) {
            cCampo& c = fila->campos[i];
            c = plantilla_[i];
            ajusta(c, i);
        }
    } else {
        fila = std::make_unique<Fila>();
        fila->campos = ColeccionCampos::ConIndiceDe(plantilla_);
        for (int i = 0; i < plantilla_.Count(); ++i) {
            auto c = std::make_unique<cCampo>(plantilla_[i]);
            ajusta(*c, i);
            fila->campos.AgregaEnOrden(std::move(c));
        }
    }
    fila->clave = clave;
    Fila* r = fila.get();
    indiceFilas_.insert(minusculas, r);
    filas_.push_back(std::move(fila));
    return r;
}

void cCuerpoDetalle::AgregaDetalle(const QString& RegKey) { NuevaFila(RegKey); }

void cCuerpoDetalle::Reclave(const QString& de, const QString& a)
{
    Fila* f = indiceFilas_.value(de.toLower(), nullptr);
    if (!f || indiceFilas_.contains(a.toLower())) return;
    // A re-keyed row goes to the end of the stored order.
    auto it = std::find_if(filas_.begin(), filas_.end(), [f](const auto& p) { return p.get() == f; });
    std::unique_ptr<Fila> propia = std::move(*it);
    filas_.erase(it);
    indiceFilas_.remove(de.toLower());
    propia->clave = a;
    indiceFilas_.insert(a.toLower(), propia.get());
    filas_.push_back(std::move(propia));
}

void cCuerpoDetalle::InsertaDetalle(const QString& RegKey, int fila)
{
    const int n = CountDetalle();
    for (int k = n; k >= fila + 1; --k) {
        const QString nueva = QStringLiteral("Row%1").arg(k);
        Reclave(QStringLiteral("Row%1").arg(k - 1), nueva);
        SetCampoDetalle(nueva, CampoORDENDetalle, k);
    }
    AgregaDetalle(RegKey);
}

void cCuerpoDetalle::EliminaDetalle(const QString& RegKey, int fila)
{
    Fila* f = indiceFilas_.value(RegKey.toLower(), nullptr);
    if (!f) return;
    indiceFilas_.remove(RegKey.toLower());
    filas_.erase(std::find_if(filas_.begin(), filas_.end(), [f](const auto& p) { return p.get() == f; }));
    const int m = CountDetalle();
    for (int k = fila; k <= m - 1; ++k) {
        const QString nueva = QStringLiteral("Row%1").arg(k);
        Reclave(QStringLiteral("Row%1").arg(k + 1), nueva);
        SetCampoDetalle(nueva, CampoORDENDetalle, k);
    }
}

cCampo* cCuerpoDetalle::GetCampoDetalle(const QString& RegKey, const QString& FieldName)
{
    if (ColeccionCampos* f = FilaPorClave(RegKey))
        if (cCampo* c = f->Busca(FieldName)) return c;
    return CampoBlanco();
}

void cCuerpoDetalle::SetCampoDetalle(const QString& RegKey, const QString& FieldName, const QVariant& valor)
{
    ColeccionCampos* f = FilaPorClave(RegKey);
    cCampo* c = f ? f->Busca(FieldName) : nullptr;
    if (!c) return;
    c->ValorActual = valor;
    if (c->FK && !c->CampoRef.isEmpty()) CargaDescripciones({f}, c->Nombre);
}

QStringList cCuerpoDetalle::ClavesDetalle() const
{
    QStringList r;
    for (const auto& f : filas_) r << f->clave;
    return r;
}

void cCuerpoDetalle::Restaura()
{
    filas_.clear();
    indiceFilas_.clear();
    version_.reset();
    llaveCargada_.clear();
    for (int i = 0; i < cuerpo_.Count(); ++i) {
        cCampo& c = cuerpo_[i];
        c.ValorActual = c.tipo == kTipoNumerico ? QVariant(0) : QVariant(QString());
    }
}

// ---------------------------------------------------------------------------------------------
// Descriptions of references

bool cCuerpoDetalle::CargaDescripciones(const std::vector<ColeccionCampos*>& registros, const QString& columna)
{
    if (registros.empty()) return true;
    const cCampo* modelo = registros.front()->Busca(columna);
    if (!modelo || !modelo->FK || modelo->CampoRef.isEmpty()) return true;
    const QString tabla = modelo->TablaRef, ref = modelo->CampoRef, ref2 = modelo->CampoRef2;
    auto limpia = [&](ColeccionCampos* r) {
        if (cCampo* c = r->Busca(columna)) {
            c->Descripcion.clear();
            c->Descripcion2.clear();
        }
    };
    // The key columns of the catalogue present as fields of the record.
    std::vector<const cCampo*> llave;
    std::vector<int> tipos;
    const bool nombresValidos = sql::EsIdentificador(tabla) && sql::EsIdentificador(ref) &&
                                (ref2.isEmpty() || sql::EsIdentificador(ref2)) && sql::EsIdentificador(modelo->Nombre);
    const EsquemaTabla* catalogo = nombresValidos ? Esquema(tabla) : nullptr;
    if (!nombresValidos)
        Falla(QStringLiteral("Referencia a un catálogo con un nombre no válido: %1.%2").arg(tabla, ref));
    else if (!catalogo)
        ;  // the catalogue could not be read: its errors are on the connection
    else if (!catalogo->existe)
        Falla(QStringLiteral("No existe la tabla %1.").arg(tabla), sql::nativo::kObjetoInexistente,
              sql::hresult::kObjetoInexistente);
    else {
        for (const QString& k : catalogo->llavePrimaria) {
            const cCampo* c = registros.front()->Busca(k);
            if (!c || c->tipo == kTipoOtro) continue;
            llave.push_back(c);
            tipos.push_back(TipoLlave(*catalogo, k, c->tipo));
        }
        if (llave.empty())
            Falla(QStringLiteral("Las columnas llave de %1 no están en el documento.").arg(tabla));
    }
    if (llave.empty()) {
        for (ColeccionCampos* r : registros) limpia(r);
        ManejaErrorBD(con_);
        sql::Err().Clear();
        return false;
    }
    // Records grouped by their key values: each distinct key is asked for once. The records
    // share one column layout, so key fields are reached by position.
    const int nLlave = int(llave.size());
    std::vector<int> posiciones;
    for (const cCampo* k : llave) posiciones.push_back(registros.front()->Posicion(k->Nombre));
    const int posColumna = registros.front()->Posicion(columna);
    QHash<QString, std::vector<ColeccionCampos*>> porLlave;
    QStringList orden;
    std::vector<QVariantList> valoresLlave;
    std::vector<bool> constante(size_t(nLlave), true);
    porLlave.reserve(qsizetype(registros.size()));
    for (ColeccionCampos* r : registros) {
        cCampo& f = (*r)[posColumna];
        f.Descripcion.clear();
        f.Descripcion2.clear();
        QString texto;
        QVariantList valores;
        for (int i = 0; i < nLlave; ++i) {
            const cCampo& c = (*r)[posiciones[size_t(i)]];
            const QVariant v = ValorLlaveComo(c.ValorActual, tipos[size_t(i)]);
            texto += TextoLlave(tipos[size_t(i)], v);
            texto += QLatin1Char('\x1f');
            valores << v;
        }
        auto& lista = porLlave[texto];
        if (lista.empty()) {
            if (!valoresLlave.empty())
                for (int i = 0; i < nLlave; ++i)
                    if (constante[size_t(i)] && valores[i] != valoresLlave.front()[i]) constante[size_t(i)] = false;
            orden << texto;
            valoresLlave.push_back(valores);
        }
        lista.push_back(r);
    }
    QStringList seleccion;
    for (const cCampo* k : llave) seleccion << k->Nombre;
    seleccion << modelo->Nombre << ref;
    if (!ref2.isEmpty()) seleccion << ref2;
    // Key columns whose value is the same in every record are bound once; when a single column
    // varies, its values go in one IN list, else each key is one parenthesised condition.
    const int variables = int(std::count(constante.begin(), constante.end(), false));
    QStringList fijas;
    QVariantList valoresFijos;
    for (int i = 0; i < nLlave; ++i)
        if (constante[size_t(i)] && variables <= 1) {
            fijas << llave[size_t(i)]->Nombre + QStringLiteral(" = ?");
            valoresFijos << valoresLlave.front()[i];
        }
    const int limite = sql::ClavesPorSentencia(con_->motor(), sql::UsoDeClaves::Condiciones);
    const int porConsulta = std::max(1, variables <= 1 ? limite : limite / nLlave);
    QStringList una;
    for (const cCampo* k : llave) una << k->Nombre + QStringLiteral(" = ?");
    const QString condicionUna = QLatin1Char('(') + una.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    for (int desde = 0; desde < orden.size(); desde += porConsulta) {
        const int hasta = std::min<int>(int(orden.size()), desde + porConsulta);
        QString condicion;
        QVariantList valores;
        if (variables <= 1) {
            condicion = fijas.join(QStringLiteral(" AND "));
            valores = valoresFijos;
            int varia = -1;
            for (int i = 0; i < nLlave; ++i)
                if (!constante[size_t(i)]) varia = i;
            if (varia >= 0) {
                QStringList marcas;
                for (int i = desde; i < hasta; ++i) {
                    marcas << QStringLiteral("?");
                    valores << valoresLlave[size_t(i)][varia];
                }
                condicion += (condicion.isEmpty() ? QString() : QStringLiteral(" AND ")) + llave[size_t(varia)]->Nombre +
                             QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
        } else {
            QStringList condiciones;
            for (int i = desde; i < hasta; ++i) {
                condiciones << condicionUna;
                valores += valoresLlave[size_t(i)];
            }
            condicion = condiciones.join(QStringLiteral(" OR "));
        }
        const RecordsetRef rs = ConsultaManejada(QStringLiteral("SELECT ") + seleccion.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + condicion,
                                                 valores);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QString texto;
            for (int i = 0; i < nLlave; ++i) {
                texto += TextoLlave(tipos[size_t(i)], rs->Campo(i));
                texto += QLatin1Char('\x1f');
            }
            const auto it = porLlave.constFind(texto);
            if (it == porLlave.constEnd()) continue;
            const QString d1 = rs->Campo(nLlave + 1).toString().trimmed();
            const QString d2 = ref2.isEmpty() ? QString() : rs->Campo(nLlave + 2).toString().trimmed();
            for (ColeccionCampos* r : *it) {
                cCampo& c = (*r)[posColumna];
                c.Descripcion = d1;
                if (!ref2.isEmpty()) c.Descripcion2 = d2;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

RecordsetRef cCuerpoDetalle::ConsultaManejada(const QString& texto, const QVariantList& valores)
{
    for (int intento = 0;; ++intento) {
        sql::Err().Clear();
        if (!con_) {
            sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        } else if (RecordsetRef rs = con_->Ejecuta(texto, valores)) {
            return rs;
        }
        long nativo = 0;
        reintentar_ = false;
        ManejaErrorBD(con_, reintentar_, nativo);
        if (!reintentar_ || intento >= kMaxReintentos || !con_) {
            sql::Err().Clear();
            return nullptr;
        }
        con_->Reabre();
    }
}

void cCuerpoDetalle::CopiaCuerpo(const RecordsetRef& rs)
{
    // The whole row first, so every reference is looked up with this document's keys.
    for (int i = 0; i < cuerpo_.Count(); ++i) {
        cCampo& c = cuerpo_[i];
        c.ValorActual = rs->Campo(c.Nombre);
    }
    if (columnaVersion_ >= 0) {
        version_ = int64_t(cuerpo_[columnaVersion_].ValorActual.toLongLong());
        llaveCargada_ = FirmaLlave(CondicionReferencia(TablaCuerpo, cuerpo_));
    }
    // A description that cannot be read has been reported by the look-up; the document still
    // loads, with its rows, so header and rows never belong to different documents.
    for (int i = 0; i < cuerpo_.Count(); ++i) {
        cCampo& c = cuerpo_[i];
        if (c.FK) CargaDescripciones({&cuerpo_}, c.Nombre);
    }
}

bool cCuerpoDetalle::CargaDetalle(const QString& condicion, const QVariantList& valores)
{
    // The rows loaded before, to be filled again by this load (in reverse, so they are taken
    // from the back in their order).
    std::vector<std::unique_ptr<Fila>> libres = std::move(filas_);
    std::reverse(libres.begin(), libres.end());
    filas_.clear();
    indiceFilas_.clear();
    const QString donde = condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
    // The description of the detail reference comes with the rows, joined on the catalogue's
    // key: one statement for the whole document.
    const int ref = refDetalle_.clave.isEmpty() || refDetalle_.descripcion.isEmpty() ? -1
                                                                                    : plantilla_.Posicion(refDetalle_.clave);
    // The join needs the catalogue's key columns of the same kinds as the line's fields; else
    // (or when the catalogue cannot be used) the descriptions are looked up after the rows.
    QStringList union_;
    const EsquemaTabla* catalogo = nullptr;
    if (ref >= 0 && sql::EsIdentificador(refDetalle_.tabla) && sql::EsIdentificador(refDetalle_.descripcion) &&
        (refDetalle_.descripcion2.isEmpty() || sql::EsIdentificador(refDetalle_.descripcion2)))
        catalogo = Esquema(refDetalle_.tabla);
    if (catalogo && catalogo->existe) {
        for (const QString& k : catalogo->llavePrimaria) {
            const cCampo* c = plantilla_.Busca(k);
            if (!c || c->tipo == kTipoOtro) continue;
            if (TipoLlave(*catalogo, k, c->tipo) != c->tipo) {
                union_.clear();
                break;
            }
            union_ << QStringLiteral("r.") + k + QStringLiteral(" = x.") + c->Nombre;
        }
    }
    const QString sencillo =
        QStringLiteral("SELECT * FROM ") + TablaDetalle + donde + QStringLiteral(" ORDER BY ") + CampoORDENDetalle;
    QString texto;
    if (union_.isEmpty()) {
        texto = sencillo;
    } else {
        texto = QStringLiteral("SELECT x.*, r.") + refDetalle_.descripcion + QStringLiteral(" AS ") + kDescripcion1;
        if (!refDetalle_.descripcion2.isEmpty())
            texto += QStringLiteral(", r.") + refDetalle_.descripcion2 + QStringLiteral(" AS ") + kDescripcion2;
        texto += QStringLiteral(" FROM (SELECT * FROM ") + TablaDetalle + donde + QStringLiteral(") x LEFT JOIN ") +
                 refDetalle_.tabla + QStringLiteral(" r ON ") + union_.join(QStringLiteral(" AND ")) +
                 QStringLiteral(" ORDER BY x.") + CampoORDENDetalle;
    }
    RecordsetRef rs = con_ ? con_->Ejecuta(texto, valores) : nullptr;
    if (!rs && con_ && !union_.isEmpty()) {
        // The catalogue's descriptions could not be read with the rows: when the rows alone can
        // be, they load without descriptions and the failure is reported as a failed look-up.
        const QList<sql::ErrorBD> errores = con_->Errors();
        const sql::ErrorEjecucion err = sql::Err();
        rs = con_->Ejecuta(sencillo, valores);
        if (rs) {
            con_->LimpiaErrores();
            for (const sql::ErrorBD& e : errores) con_->RegistraError(e.nativo, e.descripcion, err.Number);
            sql::Err() = err;
            ManejaErrorBD(con_);
            sql::Err().Clear();
        }
    }
    if (!rs) return false;
    filas_.reserve(size_t(rs->RecordCount()));
    indiceFilas_.reserve(rs->RecordCount());
    std::vector<int> indices;
    for (int i = 0; i < plantilla_.Count(); ++i) indices.push_back(rs->IndiceColumna(plantilla_[i].Nombre));
    const int orden = rs->IndiceColumna(CampoORDENDetalle);
    const int d1 = rs->IndiceColumna(kDescripcion1), d2 = rs->IndiceColumna(kDescripcion2);
    for (const QVariantList& fila : rs->Filas()) {
        Fila* f = NuevaFila(QStringLiteral("ROW") + TextoOrden(orden >= 0 ? fila[orden] : QVariant()), &libres);
        if (!f) continue;
        for (int i = 0; i < f->campos.Count(); ++i)
            f->campos[i].ValorActual = indices[size_t(i)] >= 0 ? fila[indices[size_t(i)]] : QVariant();
        if (ref >= 0) {
            cCampo& c = f->campos[ref];
            c.Descripcion = d1 >= 0 ? fila[d1].toString().trimmed() : QString();
            c.Descripcion2 = d2 >= 0 ? fila[d2].toString().trimmed() : QString();
        }
    }
    if (ref >= 0 && union_.isEmpty() && !filas_.empty()) {
        // A failed look-up has been reported; the rows stay loaded.
        std::vector<ColeccionCampos*> registros;
        registros.reserve(filas_.size());
        for (const auto& f : filas_) registros.push_back(&f->campos);
        CargaDescripciones(registros, refDetalle_.clave);
    }
    return true;
}

bool cCuerpoDetalle::CargaRenglonesDelCuerpo(const CondicionSQL& FiltroSQL)
{
    // The lines of a document are those under its header's whole key, the same the save
    // deletes and writes again: a filter that leaves out a key column must not bring in the
    // lines of other headers with the same folio.
    CondicionSQL llave = CondicionReferencia(TablaCuerpo, cuerpo_);
    if (llave.Vacia()) {
        // A header table without a primary key: the filter and the folio of the header loaded.
        const cCampo* folio = cuerpo_.Busca(CampoFOLIOCuerpo);
        llave = CondicionSQL(FiltroY(FiltroSQL) + CampoFOLIOCuerpo + QStringLiteral(" = ?"),
                             FiltroSQL.valores + QVariantList{qint64(folio ? NumeroDe(folio->ValorActual) : 0)});
    }
    return CargaDetalle(llave.texto, llave.valores);
}

bool cCuerpoDetalle::Buscar(const CondicionSQL& FiltroSQL)
{
    if (!Listo()) return false;
    const QString donde = FiltroSQL.Vacia() ? QString() : QStringLiteral(" WHERE ") + Parentesis(FiltroSQL);
    const RecordsetRef rs = ConsultaManejada(QStringLiteral("SELECT * FROM ") + TablaCuerpo + donde, FiltroSQL.valores);
    if (!rs) return false;
    if (rs->EOF_()) {
        Avisa(0);
        return true;
    }
    CopiaCuerpo(rs);
    for (int intento = 0;; ++intento) {
        if (CargaRenglonesDelCuerpo(FiltroSQL)) break;
        long nativo = 0;
        reintentar_ = false;
        ManejaErrorBD(con_, reintentar_, nativo);
        if (!reintentar_ || intento >= kMaxReintentos) {
            sql::Err().Clear();
            return false;
        }
        con_->Reabre();
    }
    nuevo_ = false;
    Avisa(1);
    return true;
}

bool cCuerpoDetalle::Inicio(const CondicionSQL& FiltroSQL) { return CargaVecino(FiltroSQL, nullptr, false, 0); }
bool cCuerpoDetalle::Fin(const CondicionSQL& FiltroSQL) { return CargaVecino(FiltroSQL, nullptr, true, 4); }
bool cCuerpoDetalle::Anterior(const CondicionSQL& FiltroSQL) { return CargaVecino(FiltroSQL, " < ?", true, 2); }
bool cCuerpoDetalle::Siguiente(const CondicionSQL& FiltroSQL) { return CargaVecino(FiltroSQL, " > ?", false, 4); }

bool cCuerpoDetalle::CargaVecino(const CondicionSQL& FiltroSQL, const char* comparacion, bool descendente,
                                 int codigoNinguno)
{
    if (!Listo()) return false;
    QString donde = FiltroY(FiltroSQL);
    QVariantList valores = FiltroSQL.valores;
    if (comparacion) {
        const cCampo* folio = cuerpo_.Busca(CampoFOLIOCuerpo);
        donde += CampoFOLIOCuerpo + QLatin1String(comparacion);
        valores << qint64(folio ? NumeroDe(folio->ValorActual) : 0);
    } else if (donde.endsWith(QStringLiteral(" AND "))) {
        donde.chop(5);
    }
    const RecordsetRef rs = con_->Ejecuta(QStringLiteral("SELECT TOP 1 * FROM ") + TablaCuerpo +
                                              (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde) +
                                              QStringLiteral(" ORDER BY ") + CampoFOLIOCuerpo +
                                              (descendente ? QStringLiteral(" DESC") : QString()),
                                          valores);
    if (!rs) return false;
    if (rs->EOF_()) {
        Avisa(codigoNinguno);
        return true;
    }
    CopiaCuerpo(rs);
    if (!CargaRenglonesDelCuerpo(FiltroSQL)) return false;
    nuevo_ = false;
    Avisa(1);
    return true;
}

bool cCuerpoDetalle::UltimoDocumento(const CondicionSQL& FiltroSQL, const QString& CampoFecha, const QString& CampoFormato)
{
    if (!Listo()) return false;
    if (!sql::EsIdentificador(CampoFecha) || !sql::EsIdentificador(CampoFormato)) {
        Falla(QStringLiteral("Nombre de columna no válido."));
        ManejaErrorBD(con_);
        return false;
    }
    const QString filtro = FiltroSQL.Vacia() ? QString() : QStringLiteral(" AND ") + Parentesis(FiltroSQL);
    // A document without a date is not the latest one (PostgreSQL would put it first when
    // ordering downwards), and no date could find it again below.
    const RecordsetRef u = ConsultaManejada(
        QStringLiteral("SELECT TOP 1 ") + CampoFecha + QStringLiteral(" AS Fecha, ") + CampoFOLIOCuerpo +
            QStringLiteral(" AS Folio, ") + CampoFormato + QStringLiteral(" AS Formato FROM ") + TablaCuerpo +
            QStringLiteral(" WHERE ") + CampoFecha + QStringLiteral(" IS NOT NULL") + filtro +
            QStringLiteral(" ORDER BY ") + CampoFecha + QStringLiteral(" DESC"),
        FiltroSQL.valores);
    if (!u) return false;
    if (u->EOF_()) {
        Avisa(3);
        return true;
    }
    const QVariantList llave{u->Campo(1), u->Campo(0), u->Campo(2)};
    const RecordsetRef rs = ConsultaManejada(QStringLiteral("SELECT * FROM ") + TablaCuerpo + QStringLiteral(" WHERE ") +
                                                 CampoFOLIOCuerpo + QStringLiteral(" = ? AND ") + CampoFecha +
                                                 QStringLiteral(" = ? AND ") + CampoFormato + QStringLiteral(" = ?") + filtro,
                                             llave + FiltroSQL.valores);
    if (!rs) return false;
    if (rs->EOF_()) {
        Avisa(3);
        return true;
    }
    CopiaCuerpo(rs);
    if (!CargaRenglonesDelCuerpo(FiltroSQL)) {
        ManejaErrorBD(con_);
        return false;
    }
    nuevo_ = false;
    Avisa(1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving and cancelling

bool cCuerpoDetalle::PreparaValores(ColeccionCampos& campos, const std::vector<LimiteColumna>& limites)
{
    for (int i = 0; i < campos.Count(); ++i) {
        cCampo& c = campos[i];
        // Texts and other kinds are bound as they are held; a number already held as it is
        // bound (a value saved or loaded before) needs no conversion but to the column's
        // decimals, which the engines would keep or round each its own way.
        if (c.tipo == kTipoNumerico && NumeroEnlazable(c.ValorActual)) {
            if (i < int(limites.size())) c.ValorActual = RedondeaADecimalesDeColumna(limites[size_t(i)], c.ValorActual);
            continue;
        }
        if (c.tipo != kTipoNumerico && c.tipo != kTipoFecha) continue;
        bool ok = true;
        QVariant v = ValorParaEnlazar(c, ok);
        if (c.tipo == kTipoNumerico && i < int(limites.size())) v = RedondeaADecimalesDeColumna(limites[size_t(i)], v);
        if (!ok) return Falla(QStringLiteral("La fecha '%1' de %2 no es válida.").arg(c.ValorActual.toString(), c.Nombre));
        // The fields keep the values as they were written.
        if (c.tipo == kTipoNumerico || c.tipo == kTipoFecha) c.ValorActual = v;
    }
    return true;
}

QVariantList cCuerpoDetalle::ValoresCuerpo(int64_t version) const
{
    QVariantList valores;
    for (int i = 0; i < cuerpo_.Count(); ++i)
        valores << (i == columnaVersion_ ? QVariant(qlonglong(version)) : cuerpo_[i].ValorActual);
    return valores;
}

bool cCuerpoDetalle::InsertaCuerpo(int64_t version)
{
    if (con_->EjecutaCambio(sqlInsertCuerpo_, ValoresCuerpo(version)) < 0) return false;
    versionGuardada_ = version;
    return true;
}

bool cCuerpoDetalle::AsignaFolioNuevo()
{
    // One workstation at a time chooses a new folio of this kind of document, until its save
    // ends: what it reads under the turn is final, so it asks whether the proposed folio is
    // taken instead of trying it, and the insert leaves out a row a unique key refuses rather
    // than failing (a failed statement costs a savepoint and, on the server, an aborted
    // statement and a driver warning per save).
    if (!BloqueaEleccionFolio(*con_, TablaCuerpo)) return false;
    cCampo* folio = cuerpo_.Busca(CampoFOLIOCuerpo);
    // The highest folio among the documents that share the other key columns.
    QStringList otras;
    QVariantList valoresOtras;
    for (const QString& k : esquemaCuerpo_.llavePrimaria) {
        if (k.compare(CampoFOLIOCuerpo, Qt::CaseInsensitive) == 0) continue;
        const cCampo* c = cuerpo_.Busca(k);
        otras << k + QStringLiteral(" = ?");
        valoresOtras << (c ? c->ValorActual : QVariant());
    }
    const QString maximo = UltimoFolioDe(con_->motor(), TablaCuerpo, CampoFOLIOCuerpo, otras.join(QStringLiteral(" AND ")));
    // Whether the folio in the field is taken (without one, it counts as taken) and the highest
    // folio, in one round trip; false after a failure.
    bool tomado = false;
    qint64 mayor = 0;
    const auto consulta = [&] {
        const qint64 n = qint64(NumeroDe(folio->ValorActual));
        const CondicionSQL llave = CondicionReferencia(TablaCuerpo, cuerpo_);
        const RecordsetRef rs =
            n > 0 ? con_->Ejecuta(QStringLiteral("SELECT (SELECT COUNT(*) FROM ") + TablaCuerpo + QStringLiteral(" WHERE ") +
                                      llave.texto + QStringLiteral("), ") + maximo,
                                  llave.valores + valoresOtras)
                  : con_->Ejecuta(QStringLiteral("SELECT 1, ") + maximo, valoresOtras);
        if (!rs) return false;
        tomado = rs->EOF_() || rs->Campo(0).toLongLong() > 0;
        mayor = rs->EOF_() ? 0 : qint64(NumeroDe(rs->Campo(1)));
        return true;
    };
    const QString inserta = sqlInsertCuerpo_ + QStringLiteral(" ON CONFLICT DO NOTHING");
    for (int intento = 0; intento < kMaxIntentosFolio; ++intento) {
        if (!consulta()) return false;
        if (tomado) {
            folio->ValorActual = std::max(qint64(NumeroDe(folio->ValorActual)) + 1, mayor + 1);
        } else if (intento > 0) {
            // Its folio free, yet the row was left out: another unique key of the document.
            con_->LimpiaErrores();
            con_->RegistraError(sql::nativo::kClaveDuplicada,
                                QStringLiteral("Otro registro ya tiene los datos únicos del documento."),
                                sql::hresult::kViolacionIntegridad);
            return false;
        }
        const int64_t version = VersionInicial();
        const int insertadas = con_->EjecutaCambio(inserta, ValoresCuerpo(version));
        if (insertadas < 0) return false;
        if (insertadas > 0) {
            versionGuardada_ = version;
            return true;
        }
        // Left out: its folio was taken outside the turn meanwhile, or another unique key
        // refused it; asked again above.
    }
    return Falla(QStringLiteral("No se pudo obtener un folio libre para el documento."));
}

bool cCuerpoDetalle::InsertaFilas()
{
    const int nCol = plantilla_.Count();
    if (filas_.empty() || nCol == 0) return true;
    QStringList columnas;
    for (int i = 0; i < nCol; ++i) columnas << plantilla_[i].Nombre;
    const QString cabeza = QStringLiteral("INSERT INTO ") + TablaDetalle + QStringLiteral(" (") +
                           columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    QString grupo = QStringLiteral("(") + QString(QStringLiteral("?, ")).repeated(nCol - 1) + QStringLiteral("?)");
    // Every row belongs to its header: the folio and each key column the detail shares with
    // the header take the header's values, whatever the rows held (a new document's folio is
    // known only now, and a host may have re-keyed the header after the rows were filled).
    QStringList compartidas = esquemaCuerpo_.llavePrimaria;
    if (!compartidas.contains(CampoFOLIOCuerpo, Qt::CaseInsensitive)) compartidas << CampoFOLIOCuerpo;
    std::vector<std::pair<const cCampo*, int>> deCuerpo;
    for (const QString& k : compartidas) {
        const cCampo* c = cuerpo_.Busca(k);
        const int enFila = plantilla_.Posicion(k);
        if (c && enFila >= 0) deCuerpo.emplace_back(c, enFila);
    }
    // A row's values as they are bound, every row belonging to the header.
    const auto valoresFila = [&](ColeccionCampos& campos, QVariantList& valores) {
        for (const auto& [c, enFila] : deCuerpo) campos[enFila].ValorActual = c->ValorActual;
        if (!PreparaValores(campos, limitesDetalle_)) return false;
        for (int i = 0; i < nCol; ++i) valores << campos[i].ValorActual;
        return true;
    };
    if (!sql::CadaSentenciaEsUnViaje(con_->motor())) {
        sql::SentenciaRepetida inserta(*con_, cabeza + grupo);
        QVariantList valores;
        valores.reserve(nCol);
        for (const auto& f : filas_) {
            valores.clear();
            if (!valoresFila(f->campos, valores) || inserta.Ejecuta(valores) < 0) return false;
        }
        return true;
    }
    const int porSentencia = std::max(1, std::min(kMaxFilasPorSentencia, kMaxValoresPorSentenciaPG / nCol));
    QString texto;
    int enTexto = -1;
    for (size_t desde = 0; desde < filas_.size(); desde += size_t(porSentencia)) {
        const int cuantas = int(std::min(filas_.size() - desde, size_t(porSentencia)));
        if (cuantas != enTexto) {
            QStringList grupos;
            for (int i = 0; i < cuantas; ++i) grupos << grupo;
            texto = cabeza + grupos.join(QStringLiteral(", "));
            enTexto = cuantas;
        }
        QVariantList valores;
        valores.reserve(cuantas * nCol);
        for (int f = 0; f < cuantas; ++f)
            if (!valoresFila(filas_[desde + size_t(f)]->campos, valores)) return false;
        if (con_->EjecutaCambio(texto, valores) < 0) return false;
    }
    return true;
}

void cCuerpoDetalle::RevisaLimitesDe(const ColeccionCampos& campos, const std::vector<LimiteColumna>& limites,
                                     int renglon, QStringList& rechazos) const
{
    for (int i = 0; i < campos.Count() && i < int(limites.size()); ++i) {
        const cCampo& c = campos[i];
        // A number or a date is checked as it will be bound (a text reads as Val reads it).
        bool ok = true;
        QVariant v =
            (c.tipo == kTipoNumerico && !NumeroEnlazable(c.ValorActual)) || c.tipo == kTipoFecha ? ValorParaEnlazar(c, ok)
                                                                                                 : c.ValorActual;
        // A plain number typed with a point into an integer column is checked as typed: "2.000"
        // is no whole number the user meant (it may be two thousand), though it reads as 2.
        const LimiteColumna& limite = limites[size_t(i)];
        if (c.tipo == kTipoNumerico && (limite.minimo != 0 || limite.maximo != 0) &&
            c.ValorActual.typeId() == QMetaType::QString) {
            static const QRegularExpression numeroConPunto(QStringLiteral("^[+-]?([0-9]*\\.[0-9]*)$"));
            const QString t = c.ValorActual.toString().trimmed();
            if (numeroConPunto.match(t).hasMatch() && t != QStringLiteral(".")) v = t;
        }
        // The field is named only when it is refused: most values fit. What names it is reached
        // through one pointer, so the callable is built in place, not allocated, for every value.
        const struct {
            const QHash<QString, QString>& etiquetas;
            const cCampo& campo;
            int renglon;
        } nombre{etiquetas_, c, renglon};
        const auto etiqueta = [n = &nombre] {
            QString e = n->etiquetas.value(n->campo.Nombre.toLower());
            if (e.isEmpty()) e = EtiquetaDeColumna(n->campo.Nombre);
            if (n->renglon > 0) e += QStringLiteral(" del renglón %1").arg(n->renglon);
            return e;
        };
        if (!ok) {
            rechazos << QStringLiteral("El campo %1 no tiene una fecha válida («%2»).")
                            .arg(etiqueta(), c.ValorActual.toString().trimmed().left(30));
            continue;
        }
        if (const auto r = RevisaValorColumna(limite, v, etiqueta)) rechazos << *r;
    }
}

bool cCuerpoDetalle::RevisaLimites()
{
    QStringList rechazos;
    RevisaLimitesDe(cuerpo_, limitesCuerpo_, 0, rechazos);
    int renglon = 0;
    for (const auto& f : filas_) RevisaLimitesDe(f->campos, limitesDetalle_, ++renglon, rechazos);
    if (rechazos.isEmpty()) return true;
    return RegistraValorNoCabe(*con_, MensajeValoresNoCaben(rechazos));
}

bool cCuerpoDetalle::IntentaGuardar()
{
    if (!con_ || !Listo()) return false;
    sql::Err().Clear();
    if (!RevisaLimites()) return false;
    sql::Transaccion t(*con_);
    if (!t) return false;
    // Reference checks wait for the whole document, inside this transaction only.
    if (!HabilitaRelacion(con_, TablaCuerpo, false)) return false;
    if (!PreparaValores(cuerpo_, limitesCuerpo_)) return false;
    const bool folioEnLlave = esquemaCuerpo_.llavePrimaria.contains(CampoFOLIOCuerpo, Qt::CaseInsensitive);
    if (nuevo_ && folioEnLlave) {
        if (!AsignaFolioNuevo()) return false;
    } else {
        const CondicionSQL llave = CondicionReferencia(TablaCuerpo, cuerpo_);
        bool existe = true;
        if (columnaVersion_ >= 0) {
            // The row must still be the one the form loaded; one never loaded is written over.
            const ReclamoVersion r = ReclamaVersion(*con_, TablaCuerpo, llave, version_);
            if (r == ReclamoVersion::Falla || r == ReclamoVersion::Modificado) return false;
            // The document loaded was deleted meanwhile: it is not written back (its marks,
            // lines and folio may have gone elsewhere). A header the host moved to a new key
            // is inserted there.
            if (r == ReclamoVersion::NoExiste && version_ && FirmaLlave(llave) == llaveCargada_) {
                RegistraDocumentoModificado(*con_);
                return false;
            }
            existe = r == ReclamoVersion::Hecho;
            if (existe) {
                if (version_) {
                    versionGuardada_ = *version_ + 1;
                } else {
                    bool ok = false;
                    const std::optional<int64_t> v = LeeVersion(*con_, TablaCuerpo, llave, ok);
                    if (!ok) return false;
                    versionGuardada_ = v.value_or(1);
                }
            }
        }
        int cambiadas = 0;
        if (existe) {
            QVariantList valores;
            for (int i = 0; i < cuerpo_.Count(); ++i)
                if (i != columnaVersion_) valores << cuerpo_[i].ValorActual;
            const QStringList& pk = esquemaCuerpo_.llavePrimaria;
            for (int i = 0; i < cuerpo_.Count(); ++i)
                if (pk.isEmpty() || pk.contains(cuerpo_[i].Nombre, Qt::CaseInsensitive)) valores << cuerpo_[i].ValorActual;
            cambiadas = con_->EjecutaCambio(sqlUpdate_, valores);
            if (cambiadas < 0) return false;
        }
        if (cambiadas == 0 && !InsertaCuerpo(VersionInicial())) return false;
    }
    const CondicionSQL llave = CondicionReferencia(TablaCuerpo, cuerpo_);
    if (llave.Vacia()) return Falla(QStringLiteral("La tabla %1 no tiene llave primaria.").arg(TablaCuerpo));
    if (con_->EjecutaCambio(QStringLiteral("DELETE FROM ") + TablaDetalle + QStringLiteral(" WHERE ") + llave.texto,
                            llave.valores) < 0)
        return false;
    if (!InsertaFilas()) return false;
    if (!HabilitaRelacion(con_, TablaCuerpo, true)) return false;
    return t.Confirma();
}

void cCuerpoDetalle::ReportaFalla()
{
    const QList<sql::ErrorBD> errores = con_ ? con_->Errors() : QList<sql::ErrorBD>{};
    const sql::ErrorEjecucion err = sql::Err();
    if (con_) HabilitaRelacion(con_, TablaCuerpo, true);
    if (EsDocumentoModificado(errores)) {
        // Trying again would be refused the same way: the user reloads the document.
        AvisaDocumentoModificado();
        reintentar_ = false;
        return;
    }
    for (const sql::ErrorBD& e : errores)
        if (e.nativo == sql::nativo::kValorNoCabe) {
            // What the user typed does not fit: he corrects it; nothing to try again.
            Mensaje(e.descripcion, Icono::Informacion, kTituloValorNoCabe);
            reintentar_ = false;
            return;
        }
    Mensaje(QStringLiteral("Error número: %1, %2").arg(err.Number).arg(err.Description), Icono::Critico,
            textos::kTituloAccesoBD);
    for (const sql::ErrorBD& e : errores) {
        if (e.nativo == sql::nativo::kConflictoReferencia) {
            Mensaje(kConflictoReferencia, Icono::Critico, kTituloBorrar);
            reintentar_ = false;
            return;
        }
        if (e.nativo == 3621) Mensaje(kOperacionCancelada, Icono::Critico, textos::kTituloAccesoBD);
        else
            Mensaje(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), Icono::Critico,
                    textos::kTituloAccesoBD);
    }
    if (con_) {
        con_->LimpiaErrores();
        for (const sql::ErrorBD& e : errores) con_->RegistraError(e.nativo, e.descripcion, err.Number);
    }
    sql::Err() = err;
    long nativo = 0;
    reintentar_ = false;
    ManejaErrorBD(con_, reintentar_, nativo);
}

bool cCuerpoDetalle::ActualizaDocumento()
{
    for (int intento = 0;; ++intento) {
        if (IntentaGuardar()) {
            // Committed: the document is saved whatever happens next.
            ConfirmaGuardado();
            return true;
        }
        ReportaFalla();
        if (!reintentar_ || intento >= kMaxReintentos || !con_) return false;
        con_->Reabre();
    }
}

void cCuerpoDetalle::ConfirmaGuardado()
{
    nuevo_ = false;
    if (columnaVersion_ < 0) return;
    version_ = versionGuardada_;
    cuerpo_[columnaVersion_].ValorActual = qlonglong(versionGuardada_);
}

void cCuerpoDetalle::VersionEscrita(int64_t version)
{
    if (columnaVersion_ < 0) return;
    version_ = version;
    cuerpo_[columnaVersion_].ValorActual = qlonglong(version);
}

void cCuerpoDetalle::CuentaEscrituraPropia()
{
    if (columnaVersion_ < 0 || !version_) return;
    ++*version_;
    cuerpo_[columnaVersion_].ValorActual = qlonglong(*version_);
}

bool cCuerpoDetalle::GuardaEnTransaccion()
{
    if (!con_ || !con_->EnTransaccion()) return Falla(QStringLiteral("El documento se guarda dentro de una transacción."));
    return IntentaGuardar();
}

bool cCuerpoDetalle::IntentaCancelar(const QString& campoEstatus)
{
    if (!con_ || !Listo()) return false;
    cCampo* estatus = cuerpo_.Busca(campoEstatus);
    if (!estatus || !sql::EsIdentificador(campoEstatus))
        return Falla(QStringLiteral("La tabla %1 no tiene la columna %2.").arg(TablaCuerpo, campoEstatus));
    const CondicionSQL llave = CondicionReferencia(TablaCuerpo, cuerpo_);
    if (llave.Vacia()) return Falla(QStringLiteral("La tabla %1 no tiene llave primaria.").arg(TablaCuerpo));
    if (EnHiloPrincipal()) LiberaRecordsetGlobal();
    sql::Err().Clear();
    sql::Transaccion t(*con_);
    if (!t) return false;
    if (!HabilitaRelacion(con_, TablaCuerpo, false)) return false;
    if (columnaVersion_ >= 0) {
        const ReclamoVersion r = ReclamaVersion(*con_, TablaCuerpo, llave, version_);
        if (r == ReclamoVersion::Falla || r == ReclamoVersion::Modificado) return false;
        if (r == ReclamoVersion::NoExiste && version_) {
            RegistraDocumentoModificado(*con_);
            return false;
        }
    }
    if (con_->EjecutaCambio(QStringLiteral("UPDATE ") + TablaCuerpo + QStringLiteral(" SET ") + estatus->Nombre +
                                QStringLiteral(" = ? WHERE ") + llave.texto,
                            QVariantList{QStringLiteral("B")} + llave.valores) < 0)
        return false;
    if (!HabilitaRelacion(con_, TablaCuerpo, true)) return false;
    if (!t.Confirma()) return false;
    if (EnHiloPrincipal()) LiberaRecordsetGlobal();
    estatus->ValorActual = QStringLiteral("B");
    CuentaEscrituraPropia();
    return true;
}

bool cCuerpoDetalle::Eliminar(const QString& CampoEstatus)
{
    for (int intento = 0;; ++intento) {
        if (IntentaCancelar(CampoEstatus)) return true;
        const bool modificado = con_ && EsDocumentoModificado(con_->Errors());
        if (con_) HabilitaRelacion(con_, TablaCuerpo, true);
        if (modificado) {
            AvisaDocumentoModificado();
            return false;
        }
        long nativo = 0;
        reintentar_ = false;
        ManejaErrorBD(con_, reintentar_, nativo);
        if (!reintentar_ || intento >= kMaxReintentos || !con_) return false;
        con_->Reabre();
    }
}

}  // namespace provexa
