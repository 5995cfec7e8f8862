/*
 * Holds the grid that maps each supplier account of the previous year to an ADEFAS account of this
 * year, both split into level cells. Carga splits the stored accounts, edits reach the cells
 * through PonTexto, and Cambios joins the right half again and compares it with the account stored
 * at load. Loaded rows live in filas_ and spare ones in libres_, so a row number past the first
 * list falls into the second. Only Carga renews the stored accounts, so after a save the same rows
 * count as changed until it runs again.
 */
#include "accounting/anio_anterior_cuentas.h"

#include <QColor>

#include "accountinglink/mascaras_contables.h"
#include "core/valores.h"

namespace provexa {

ModeloCuentasADEFAS::ModeloCuentasADEFAS(std::vector<int> anchos, QObject* padre)
    : QAbstractTableModel(padre), anchos_(std::move(anchos))
{
    libres_.assign(kFilasMinimas, CeldasVacias());
}

int ModeloCuentasADEFAS::AnchoNivel(int columna) const
{
    if (Niveles() == 0 || columna < 0 || columna >= 2 * Niveles()) return 0;
    // Both halves repeat the same levels: with widths {3, 2, 4}, column 4 is level index 4 % 3 =
    // 1, whose width is 2.
    return anchos_[size_t(columna % Niveles())];
}

QStringList ModeloCuentasADEFAS::CeldasVacias() const
{
    QStringList c;
    for (int i = 0; i < 2 * Niveles(); ++i) c << QString();
    return c;
}

void ModeloCuentasADEFAS::Carga(const std::vector<provexa::CuentaADEFAS>& filas)
{
    beginResetModel();
    filas_.clear();
    for (const provexa::CuentaADEFAS& f : filas) {
        // The trimmed account is kept whole beside its cells because Cambios compares against that
        // text. An empty account leaves its half of the row blank.
        RenglonCuenta r{f.cuentaProv.trimmed(), f.cuentaADEFAS.trimmed(), CeldasVacias()};
        for (int n = 0; n < Niveles(); ++n) {
            if (!r.cuentaProv.isEmpty()) r.celdas[n] = ExtraeNivel(r.cuentaProv, n + 1, kTipoCuenta);
            if (!r.guardada.isEmpty()) r.celdas[Niveles() + n] = ExtraeNivel(r.guardada, n + 1, kTipoCuenta);
        }
        filas_.push_back(std::move(r));
    }
    // Spares fill the grid up to its minimum, and one remains when the data already reach it: 3
    // loaded rows get 2 spares, 8 get 1.
    libres_.assign(size_t(std::max(1, kFilasMinimas - int(filas_.size()))), CeldasVacias());
    filaCursor_ = 0;
    colCursor_ = PrimeraColumnaADEFAS();
    endResetModel();
}

int ModeloCuentasADEFAS::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(filas_.size() + libres_.size());
}

int ModeloCuentasADEFAS::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 2 * Niveles(); }

QString ModeloCuentasADEFAS::Texto(int fila, int columna) const
{
    if (fila < 0 || columna < 0 || columna >= 2 * Niveles()) return {};
    if (fila < int(filas_.size())) return filas_[size_t(fila)].celdas[columna];
    const size_t libre = size_t(fila) - filas_.size();
    return libre < libres_.size() ? libres_[libre][columna] : QString();
}

void ModeloCuentasADEFAS::PonTexto(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= 2 * Niveles()) return;
    // The rowCount check above keeps the second index inside libres_.
    QStringList& celdas = fila < int(filas_.size()) ? filas_[size_t(fila)].celdas : libres_[size_t(fila) - filas_.size()];
    if (celdas[columna] == texto) return;
    celdas[columna] = texto;
    emit dataChanged(index(fila, columna), index(fila, columna));
}

QVariant ModeloCuentasADEFAS::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid()) return {};
    const bool actual = i.row() == filaCursor_;
    const bool celda = actual && i.column() == colCursor_;
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Texto(i.row(), i.column());
    case Qt::BackgroundRole:
        if (celda) return EsColumnaADEFAS(i.column()) ? colores_adefas::kEditable : colores_adefas::kNoEditable;
        return actual ? colores_adefas::kRenglon : QColor(Qt::white);
    case Qt::ForegroundRole:
        if (celda) return EsColumnaADEFAS(i.column()) ? QColor(Qt::black) : QColor(Qt::white);
        return actual ? QColor(Qt::white) : QColor(Qt::black);
    default: return {};
    }
}

bool ModeloCuentasADEFAS::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || !EsColumnaADEFAS(i.column())) return false;
    // Longer input is cut to the level's width here, since PonTexto stores whatever it is given,
    // in either half.
    PonTexto(i.row(), i.column(), valor.toString().left(AnchoNivel(i.column())));
    return true;
}

Qt::ItemFlags ModeloCuentasADEFAS::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (EsColumnaADEFAS(i.column())) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloCuentasADEFAS::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || seccion < 0 || seccion >= 2 * Niveles()) return QAbstractTableModel::headerData(seccion, o, rol);
    if (rol == kRolGrupo) return EsColumnaADEFAS(seccion) ? QStringLiteral("ADEFAS") : QStringLiteral("Cuentas");
    if (rol != Qt::DisplayRole) return {};
    const int nivel = seccion % Niveles() + 1;
    return (AnchoNivel(seccion) > 2 ? QStringLiteral("Niv ") : QStringLiteral("N")) + QString::number(nivel);
}

void ModeloCuentasADEFAS::AvisaFila(int fila)
{
    if (fila >= 0 && fila < rowCount()) emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloCuentasADEFAS::PonCursor(int fila, int columna)
{
    // The row left must be repainted too, as data() colours by the cursor alone. Within one row a
    // single notice is enough, because it spans all the columns.
    const int antes = filaCursor_;
    filaCursor_ = fila;
    colCursor_ = columna;
    AvisaFila(antes);
    if (fila != antes) AvisaFila(fila);
}

void ModeloCuentasADEFAS::AjustaNivel(int fila, int columna)
{
    if (!EsColumnaADEFAS(columna) || columna == PrimeraColumnaADEFAS()) return;
    const QString t = Texto(fila, columna);
    PonTexto(fila, columna, Val(t) > 0 ? RellenaCeros(t, AnchoNivel(columna)) : QString());
}

bool ModeloCuentasADEFAS::CopiaDeArriba(int fila, int columna)
{
    if (!EsColumnaADEFAS(columna) || columna == PrimeraColumnaADEFAS() || fila < 1) return false;
    if (!Texto(fila, columna).isEmpty()) return false;
    // An empty cell above still answers true, although PonTexto then finds nothing to change.
    PonTexto(fila, columna, Texto(fila - 1, columna));
    return true;
}

QString ModeloCuentasADEFAS::CuentaADEFAS(const ConexionRef& contable, int fila) const
{
    QStringList niveles;
    for (int n = 0; n < Niveles(); ++n) niveles << Texto(fila, Niveles() + n);
    return ClaveDeNiveles(contable, niveles, kTipoCuenta);
}

QString ModeloCuentasADEFAS::CuentaADEFASUnida(const ConexionRef& contable, int fila) const
{
    QString crudo;
    // A gap does not stop the joining here, unlike in CuentaADEFAS: "101", "" and "05" give
    // "10105" before formatting.
    for (int n = 0; n < Niveles(); ++n) crudo += Texto(fila, Niveles() + n);
    if (crudo.trimmed().isEmpty()) return {};
    return FormateaCuenta(contable, crudo);
}

std::vector<provexa::CuentaADEFAS> ModeloCuentasADEFAS::Cambios(const ConexionRef& contable, std::vector<int>* filas) const
{
    std::vector<provexa::CuentaADEFAS> cambios;
    if (filas) filas->clear();
    for (int i = 0; i < int(filas_.size()); ++i) {
        const QString cuenta = CuentaADEFAS(contable, i).trimmed();
        // Clearing a stored account is a change as well, returned with an empty text.
        if (cuenta == filas_[size_t(i)].guardada) continue;
        cambios.push_back({filas_[size_t(i)].cuentaProv, cuenta});
        // Position k holds the grid row of cambios[k]: changes in rows 0 and 3 leave {0, 3}, so an
        // index found among the changes leads back to its row.
        if (filas) filas->push_back(i);
    }
    return cambios;
}

}  // namespace provexa
