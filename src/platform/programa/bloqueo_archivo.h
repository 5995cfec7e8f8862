#pragma once
// A lock a process holds on a small file of its own while it works alone on something other
// processes may reach (an embedded database being rebuilt): the others see that it is held and
// stay out. The system releases it when the process ends, however it ends, so a file left behind
// by a process that died holds nothing.

#include <QString>

namespace provexa {

class BloqueoArchivo {
public:
    // Creates the file when missing and takes its lock without waiting.
    explicit BloqueoArchivo(const QString& ruta);
    // Releases the lock and removes the file.
    ~BloqueoArchivo();
    BloqueoArchivo(const BloqueoArchivo&) = delete;
    BloqueoArchivo& operator=(const BloqueoArchivo&) = delete;

    // False when another process (or another BloqueoArchivo of this one) holds it, or the file
    // could not be made.
    bool Tomado() const { return descriptor_ >= 0; }

    // Whether someone holds the lock of `ruta` now (false when there is no such file).
    static bool Ocupado(const QString& ruta);

private:
    QString ruta_;
    int descriptor_ = -1;
};

}  // namespace provexa
