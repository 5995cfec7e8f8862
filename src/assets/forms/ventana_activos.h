#pragma once
// What the asset windows share: centred in the main window the first time they show, the help
// line cleared when they close, and Esc asking whether to leave under "CONFIRMAR SALIDA".
// `ModeloFilasActivos` is the list model of a window over rows read by its rules.

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QTableView;

#include "platform/dialogs/dialogos.h"

namespace provexa::activos {

// A read-only list "FG" over the model: whole rows chosen one at a time.
QTableView* ListaActivos(QWidget* padre, QAbstractItemModel* modelo);

class VentanaActivos : public QWidget {
public:
    // The question Esc asks, its buttons, the default button and the answer that closes.
    struct SalidaActivos {
        QString pregunta;
        Botones botones = Botones::SiNo;
        int predeterminado = 0;
        Respuesta cierra = Respuesta::Si;
    };

    VentanaActivos(const SalidaActivos& salida, QWidget* padre);
    ~VentanaActivos() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    SalidaActivos salida_;
    bool centrada_ = false;
};

template <typename Fila>
class ModeloFilasActivos : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(filas_.size()); }

    void Pon(std::vector<Fila> filas)
    {
        beginResetModel();
        filas_ = std::move(filas);
        endResetModel();
    }
    const std::vector<Fila>& Filas() const { return filas_; }
    // The row of the key; -1 when the list does not hold it.
    int FilaDe(int32_t clave) const
    {
        for (size_t i = 0; i < filas_.size(); ++i)
            if (filas_[i].clave == clave) return int(i);
        return -1;
    }

protected:
    const Fila* FilaEn(const QModelIndex& i) const
    {
        return i.isValid() && i.row() < rowCount() ? &filas_[size_t(i.row())] : nullptr;
    }

private:
    std::vector<Fila> filas_;
};

}  // namespace provexa::activos
