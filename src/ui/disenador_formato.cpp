/*
 * Keeps the descriptions, masks and widths of field codes 0 to 99, and decides which cells of a
 * designer row can be edited and when the row is complete. A list text carries its code in its
 * last two characters, so TextoLista and CodigoDeTexto depend on the same layout. The row rules
 * hold no state: what differs between kinds comes in through CodigosDisenador.
 */
#include "ui/disenador_formato.h"

#include <algorithm>

namespace provexa::ui {

void TablaCodigosFormato::Define(int codigo, const QString& descripcion, const QString& mascara, int ancho)
{
    if (codigo < 0 || codigo > 99) return;
    descripciones_[size_t(codigo)] = descripcion;
    mascaras_[size_t(codigo)] = mascara;
    anchos_[size_t(codigo)] = ancho;
}

QString TablaCodigosFormato::TextoLista(int codigo) const
{
    if (codigo < 0 || codigo > 99 || descripciones_[size_t(codigo)].isEmpty()) return {};
    const int propio = anchos_[size_t(codigo)];
    const int ancho = propio > 0 ? propio : codigo < 10 ? 31 : 30;
    // The last argument cuts longer descriptions to the width, so the code starts at the same
    // place for a given width. Adding 100 keeps the leading zero: 7 becomes "107", then "07".
    return descripciones_[size_t(codigo)].leftJustified(ancho, QLatin1Char(' '), true) +
           QString::number(100 + codigo).right(2);
}

QStringList TablaCodigosFormato::Lista() const
{
    QStringList r;
    for (int c = 0; c <= 99; ++c) {
        const QString t = TextoLista(c);
        if (!EsVacio(t)) r << t;
    }
    return r;
}

int TablaCodigosFormato::CodigoDeTexto(const QString& texto)
{
    bool ok = false;
    const int c = texto.right(2).toInt(&ok);
    return ok ? c : -1;
}

QString TablaCodigosFormato::Mascara(int codigo) const
{
    return codigo < 0 || codigo > 99 ? QString() : mascaras_[size_t(codigo)];
}

bool EsVacio(const QString& valor)
{
    const QString t = valor.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

bool CodigoSinParametros(int codigo) { return codigo == 0 || (codigo >= 50 && codigo <= 60); }

std::vector<int> RangoCodigos(int desde, int hasta)
{
    std::vector<int> r;
    for (int c = desde; c <= hasta; ++c) r.push_back(c);
    return r;
}

namespace {
bool ContieneCodigo(const std::vector<int>& codigos, int codigo)
{
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}
}  // namespace

bool CodigosDisenador::EsFecha(int codigo) const { return ContieneCodigo(fecha, codigo); }
bool CodigosDisenador::SinCeldas(int codigo) const { return ContieneCodigo(sinCeldas, codigo); }

bool CeldaEditable(int codigo, int columna, const CodigosDisenador& codigos)
{
    if (columna == 2 || columna == 4) return !CodigoSinParametros(codigo) && codigo != 98;
    if (columna == 3) return codigos.EsFecha(codigo);
    return false;
}

bool RenglonCompleto(int codigo, const std::array<QString, 5>& celdas, const CodigosDisenador& codigos)
{
    const auto lleno = [&](int i) { return !celdas[size_t(i)].trimmed().isEmpty(); };
    // The order settles codes found in several sets: always complete wins over needing a date
    // format, and that wins over never complete.
    if (ContieneCodigo(codigos.siempreCompletos, codigo)) return true;
    if (ContieneCodigo(codigos.fechaObligatoria, codigo)) return lleno(1) && lleno(2) && lleno(3) && lleno(4);
    if (ContieneCodigo(codigos.nuncaCompletos, codigo)) return false;
    // Tested before the general range, which includes 77 and would also demand a mask.
    if (codigo == 77) return lleno(1) && lleno(2);
    if (codigo >= 1 && codigo <= 99) return lleno(1) && lleno(2) && lleno(4);
    return false;
}

}  // namespace provexa::ui
