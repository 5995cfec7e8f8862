#include "ui/disenador_formato.h"

namespace provexa::ui {

void TablaCodigosFormato::Define(int codigo, const QString& descripcion, const QString& mascara)
{
    if (codigo < 0 || codigo > 99) return;
    descripciones_[size_t(codigo)] = descripcion;
    mascaras_[size_t(codigo)] = mascara;
}

QString TablaCodigosFormato::TextoLista(int codigo) const
{
    if (codigo < 0 || codigo > 99 || descripciones_[size_t(codigo)].isEmpty()) return {};
    const int ancho = codigo < 10 ? 31 : 30;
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

bool CeldaEditable(int codigo, int columna, int codigoFecha1, int codigoFecha2)
{
    if (columna == 2 || columna == 4) return !CodigoSinParametros(codigo) && codigo != 98;
    if (columna == 3) return codigo == codigoFecha1 || codigo == codigoFecha2;
    return false;
}

bool RenglonCompleto(int codigo, const std::array<QString, 5>& celdas, int codigoFechaHora)
{
    const auto lleno = [&](int i) { return !celdas[size_t(i)].trimmed().isEmpty(); };
    if (codigo == 0 || codigo == 88 || (codigo >= 50 && codigo <= 60)) return true;
    if (codigo == codigoFechaHora) return lleno(1) && lleno(2) && lleno(3) && lleno(4);
    if (codigo == 77) return lleno(1) && lleno(2);
    if ((codigo >= 1 && codigo <= 49) || (codigo >= 61 && codigo <= 99)) return lleno(1) && lleno(2) && lleno(4);
    return false;
}

}  // namespace provexa::ui
