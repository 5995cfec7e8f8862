#include "platform/programa/bitacora_programa.h"

#include <QFileInfo>
#include <utility>

namespace provexa {

BitacoraPrograma::BitacoraPrograma(QString ruta, qint64 limite, int copias)
    : ruta_(std::move(ruta)), limite_(limite), copias_(copias), archivo_(ruta_)
{
}

void BitacoraPrograma::Rota()
{
    archivo_.close();
    QFile::remove(ruta_ + QLatin1Char('.') + QString::number(copias_));
    for (int i = copias_ - 1; i >= 1; --i)
        QFile::rename(ruta_ + QLatin1Char('.') + QString::number(i), ruta_ + QLatin1Char('.') + QString::number(i + 1));
    if (copias_ > 0) QFile::rename(ruta_, ruta_ + QStringLiteral(".1"));
    else QFile::remove(ruta_);
}

namespace {

// The log tells what the program did with the company's data: its OS user's alone.
bool AbreBitacoraPropia(QFile& f)
{
    return f.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

void BitacoraPrograma::Escribe(const QByteArray& linea)
{
    // Another process of the program (a second window, a scheduled backup) may have turned it
    // over meanwhile: the line goes to the log under its name, not to the copy kept.
    if (archivo_.isOpen() && QFileInfo(ruta_).size() != archivo_.size()) archivo_.close();
    if (!archivo_.isOpen()) AbreBitacoraPropia(archivo_);
    const qint64 tamano = archivo_.isOpen() ? archivo_.size() : 0;
    if (archivo_.isOpen() && tamano > 0 && tamano + linea.size() > limite_) {
        Rota();
        AbreBitacoraPropia(archivo_);
    }
    if (!archivo_.isOpen()) return;
    archivo_.write(linea);
    archivo_.flush();
}

}  // namespace provexa
