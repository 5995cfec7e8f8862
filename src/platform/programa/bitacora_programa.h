#pragma once
// The program log (Provexa.log in the program folder). It would grow by every start and notice
// for as long as the workstation is used: once it passes its limit it is kept as Provexa.log.1
// (the older copies moving on to .2, .3 …, the oldest dropped) and a new one is started.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace provexa {

class BitacoraPrograma {
public:
    static constexpr qint64 kLimiteBytes = 1 << 20;
    static constexpr int kCopias = 3;

    explicit BitacoraPrograma(QString ruta, qint64 limite = kLimiteBytes, int copias = kCopias);

    // Appends `linea`; the log is turned over first when it would pass the limit. A log that
    // cannot be written loses the line (the terminal still shows it).
    void Escribe(const QByteArray& linea);

private:
    void Rota();

    QString ruta_;
    qint64 limite_;
    int copias_;
    QFile archivo_;
};

}  // namespace provexa
