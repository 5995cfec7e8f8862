#pragma once
// The menu options of the company with the logged user's access to each, loaded into memory
// for the build of the menu bars: every option of AU_OpcionesMenu and its access value
// ("PERMITIR", "NEGAR" for options; "BARRAVISIBLE", "BARRAOCULTA" for quick-start bars). A
// missing or empty value counts as "NEGAR"; an unrestricted user gets "PERMITIR" for every
// option. Access values are stored enciphered under the user number text followed by the
// option number text.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sql/recordset.h"

namespace provexa {

inline const QString kAccesoPermitir = QStringLiteral("PERMITIR");
inline const QString kAccesoNegar = QStringLiteral("NEGAR");
inline const QString kAccesoBarraVisible = QStringLiteral("BARRAVISIBLE");
inline const QString kAccesoBarraOculta = QStringLiteral("BARRAOCULTA");

// One option of the menu (a bar when its level is 0).
struct OpcionMenu {
    int32_t nivel = 0;
    int32_t posicion = 0;
    QString nombre;
    QString extensionImagen;
    QString descripcion;
    QString nombreInterno;
    QString tooltip;
    uint8_t controlType = 0;
    uint8_t style = 0;
    uint8_t captionPos = 0;
    uint8_t alignment = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    bool beginGroup = false;
    int32_t padre = 0;
    bool tieneHijos = false;  // another option names this one as its parent
    QString acceso;
    QByteArray imagen;  // the picture's bytes as stored (empty: none)
    bool cargada = false;
};

// The options by number: half 0 holds the positive numbers, half 1 the numbers 0 and below
// (quick-start bars and their copies of options), each indexed by the number without sign.
// It starts with room for numbers up to 500 and grows by 100 at a time.
class ArregloOpcionesMenu {
public:
    static constexpr int kCotaInicial = 500;
    static constexpr int kAumento = 100;

    ArregloOpcionesMenu() { Dimensiona(); }
    void Dimensiona();  // empty, room up to kCotaInicial
    void Amplia();      // kAumento more, keeping the content
    int Cota() const { return cota_; }

    static int Mitad(int32_t numero) { return numero > 0 ? 0 : 1; }
    // The record of an option number (grown as needed); Busca gives nullptr for a number that
    // was not loaded.
    OpcionMenu& En(int32_t numero);
    const OpcionMenu* Busca(int32_t numero) const;

private:
    std::array<std::vector<OpcionMenu>, 2> mitades_;
    int cota_ = 0;
};

// The options of the last load, and their numbers in load order (menu level, then position).
extern ArregloOpcionesMenu gMenuOpciones;
extern std::vector<int32_t> gMenuIds;

// gMenuOpciones emptied with its first bounds; gMenuIds emptied.
void DimensionaArreglosMenu();
void AmpliaArregloMenu();

// Copies the current row of an options result (the columns of AU_OpcionesMenu) and its access
// value into gMenuOpciones, and marks its parent as having children.
void AgregaOpcionMenuArreglo(const sql::Recordset& fila, const QString& acceso);

// Loads every option with user u's access, on gConexionMenu. Unrestricted (every option
// "PERMITIR"): the maintenance login (u = 0), a company without users, a member of an
// administrators' group. No user (u below 0) may use nothing. A failed statement is reported
// and ends the load; what was loaded stays. False on a failure.
bool CargaDerechosUsuario(long u);

// The access value stored for (user, option) deciphered; "NEGAR" when missing or empty.
QString AccesoDescifrado(const QVariant& almacenado, long usuario, int32_t opcion);
// The stored form of an access value for (user, option).
QString AccesoCifrado(const QString& acceso, long usuario, int32_t opcion);

}  // namespace provexa
