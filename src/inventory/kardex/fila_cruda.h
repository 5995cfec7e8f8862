#pragma once
// Rows of a statement copied as the engine gave them, to be read on a thread of their own: each
// value by its kind, texts by their bytes and, when they are not ASCII, as the driver decodes
// them too. A reader sees each value as LecturaDirecta gives it, while the thread that owns the
// connection reads on.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "platform/sql/lectura_directa.h"

namespace provexa {

class LoteCrudo {
public:
    explicit LoteCrudo(int columnas = 0) : columnas_(columnas) {}
    // Copies the row the statement stands on.
    void Captura(const sql::LecturaDirecta& l);
    size_t Filas() const { return columnas_ > 0 ? valores_.size() / size_t(columnas_) : 0; }
    void Reserva(size_t filas) { valores_.reserve(filas * size_t(columnas_)); }

private:
    friend class FilaCruda;
    struct Valor {
        sql::LecturaDirecta::Clase clase;
        int32_t texto;  // in textos_ (a text that is no ASCII), -1 otherwise
        union {
            int64_t entero;
            double real;
            struct {
                uint32_t desde, largo;  // in bytes_
            } bytes;
        };
    };
    int columnas_;
    std::vector<sql::LecturaDirecta::ValorDirecto> directos_;  // the row being copied
    std::vector<Valor> valores_;
    QByteArray bytes_;
    std::vector<QString> textos_;
    QHash<QByteArray, int32_t> decodificados_;  // each text of textos_ by its bytes
};

// One row of a batch, read as LecturaDirecta reads the row it stands on. Each value is read by
// its kind, as the readers of the movements read them: a whole number's Entero, a double's Real,
// a text's or binary value's Bytes and a text's Texto.
class FilaCruda {
public:
    explicit FilaCruda(QStringList columnas) : columnas_(std::move(columnas)) {}
    void Pon(const LoteCrudo& lote, size_t fila)
    {
        lote_ = &lote;
        base_ = fila * size_t(lote.columnas_);
    }
    const QStringList& Columnas() const { return columnas_; }
    sql::LecturaDirecta::Clase ClaseDe(int i) const { return V(i).clase; }
    qint64 Entero(int i) const { return V(i).clase == sql::LecturaDirecta::Clase::Entero ? V(i).entero : 0; }
    double Real(int i) const { return V(i).clase == sql::LecturaDirecta::Clase::Real ? V(i).real : 0.0; }
    QByteArrayView Bytes(int i) const;
    QString Texto(int i) const;
    QVariant Valor(int i) const;

private:
    const LoteCrudo::Valor& V(int i) const { return lote_->valores_[base_ + size_t(i)]; }

    QStringList columnas_;
    const LoteCrudo* lote_ = nullptr;
    size_t base_ = 0;
};

}  // namespace provexa
