#pragma once
// Moves the workstation to another time zone for the life of the object, for tests of values
// read as local dates and times.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace provexa::pruebas {

class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona) : previa_(qgetenv("TZ")), habia_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria()
    {
        if (habia_) qputenv("TZ", previa_);
        else qunsetenv("TZ");
        tzset();
    }
    ZonaHoraria(const ZonaHoraria&) = delete;
    ZonaHoraria& operator=(const ZonaHoraria&) = delete;

private:
    QByteArray previa_;
    bool habia_;
};

}  // namespace provexa::pruebas
