/*
 * Turns a list of column entries into one INSERT or UPDATE with a "?" for each value, and runs it.
 * Entries gather in items_ in the order they were added; the statement builders walk that list
 * once, so names and values stay in step. Running a statement goes through Ejecuta, which refuses
 * one left empty by the name check and otherwise hands text and values to the connection.
 */
#include "core/columnas.h"

#include "core/lectura_interna.h"
#include "platform/sql/dialecto.h"

namespace provexa {

// The order of the tests decides the result: Null first, then dates, then texts, then numbers. A
// text "NULL" therefore stays a text in kind 1 but becomes Null in kind 0.
QVariant cColumnas::ValorParaEnlazar() const
{
    const QVariant& v = ValorColumna;
    if (v.isNull()) return QVariant();
    // Has to come before the kind 1 test, which would turn a date into a string.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return v;
    if (tipo == 1) return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    return interno::ValorEnlazable(interno::NumeroDe(v));
}

// The returned reference stays good while the list grows, because the list holds pointers to the
// entries. Repeated keys are accepted; a lookup by key finds the first.
cColumnas& CollColumnas::Add(const QString& NombreColumna, const QVariant& ValorColumna, int tipo, const QString& sKey)
{
    auto c = std::make_shared<cColumnas>();
    c->NombreColumna = NombreColumna;
    c->ValorColumna = ValorColumna;
    c->tipo = tipo;
    items_.append({sKey, c});
    return *c;
}

cColumnas* CollColumnas::Item(int posicion)
{
    return posicion >= 1 && posicion <= items_.size() ? items_[posicion - 1].columna.get() : nullptr;
}

// Case is ignored. An empty key matches nothing, not even entries added without one.
cColumnas* CollColumnas::Item(const QString& clave)
{
    for (const auto& e : items_)
        if (!clave.isEmpty() && e.clave.compare(clave, Qt::CaseInsensitive) == 0) return e.columna.get();
    return nullptr;
}

// Later entries move down one position: after Remove(1), the former entry 2 is entry 1.
void CollColumnas::Remove(int posicion)
{
    if (posicion >= 1 && posicion <= items_.size()) items_.removeAt(posicion - 1);
}

void CollColumnas::Remove(const QString& clave)
{
    for (int i = 0; i < items_.size(); ++i)
        if (!clave.isEmpty() && items_[i].clave.compare(clave, Qt::CaseInsensitive) == 0) {
            items_.removeAt(i);
            return;
        }
}

// The list is a copy but its entries are shared, so a value changed through it appears in the next
// statement built.
QList<std::shared_ptr<cColumnas>> CollColumnas::Entradas() const
{
    QList<std::shared_ptr<cColumnas>> r;
    for (const auto& e : items_) r << e.columna;
    return r;
}

// Names are joined into the SQL text and cannot be bound, hence this check before building.
bool CollColumnas::NombresValidos(const QString& tabla) const
{
    if (!sql::EsIdentificador(tabla) || items_.isEmpty()) return false;
    for (const auto& e : items_)
        if (!sql::EsIdentificador(e.columna->NombreColumna)) return false;
    return true;
}

CondicionSQL CollColumnas::SentenciaInsert(const QString& Tabla) const
{
    if (!NombresValidos(Tabla)) return {};
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& e : items_) {
        nombres << e.columna->NombreColumna;
        marcas << QStringLiteral("?");
        valores << e.columna->ValorParaEnlazar();
    }
    return CondicionSQL(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) +
                            QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        valores);
}

CondicionSQL CollColumnas::SentenciaUpdate(const QString& Tabla, const CondicionSQL& sqlWHERE) const
{
    if (!NombresValidos(Tabla)) return {};
    QStringList pares;
    QVariantList valores;
    for (const auto& e : items_) {
        pares << e.columna->NombreColumna + QStringLiteral(" = ?");
        valores << e.columna->ValorParaEnlazar();
    }
    QString texto = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + pares.join(QStringLiteral(", "));
    if (!sqlWHERE.Vacia()) {
        texto += QStringLiteral(" WHERE ") + sqlWHERE.texto;
        // The SET values are already in the list; those of the condition follow, as their "?"
        // marks do in the text.
        valores += sqlWHERE.valores;
    }
    return CondicionSQL(texto, valores);
}

bool CollColumnas::Ejecuta(const ConexionRef& con, const CondicionSQL& s) const
{
    if (!con) {
        sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        return false;
    }
    if (s.texto.isEmpty()) {
        con->LimpiaErrores();
        con->RegistraError(sql::nativo::kSintaxis, QStringLiteral("Sentencia sin columnas o con un nombre no válido."),
                           sql::hresult::kErroresEnComando);
        return false;
    }
    // Zero counts as success; only a negative result is a failure.
    return con->EjecutaCambio(s.texto, s.valores) >= 0;
}

bool CollColumnas::InsertSQL(const ConexionRef& Conexion, const QString& Tabla, const CondicionSQL&)
{
    return Ejecuta(Conexion, SentenciaInsert(Tabla));
}

bool CollColumnas::UpdateSQL(const ConexionRef& Conexion, const QString& Tabla, const CondicionSQL& sqlWHERE)
{
    return Ejecuta(Conexion, SentenciaUpdate(Tabla, sqlWHERE));
}

}  // namespace provexa
