#pragma once
// What the printed requests for quotation and their workbooks show: the quotations of one
// generation (purchasing number, group, one supplier each), the lines sent, the requirements
// text, who attends the request and the company's texts. Both read the same values, so a page
// and its workbook never disagree.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"
#include "purchasing/lineas_cotizacion.h"

namespace provexa::compras {

inline const QString kEmpresaNelvaro = QStringLiteral("Nelvaro DE Torvale");
inline const QString kArchivoPieCotizacion = QStringLiteral("SolCotizacionPieDePagina.txt");
constexpr int kLineasPieCotizacion = 10;

struct ProveedorCotizacion {
    QString nombre;
    QString domicilio;  // street, numbers, district and postal code
    QString lugar;      // city, municipality and state
    QString telefono;   // telephone and fax
};

// The supplier of a quotation; empty texts when it no longer exists; nothing after a failed read
// (reported by the error handler).
std::optional<ProveedorCotizacion> LeeProveedorCotizacion(const sql::ConexionRef& con, int32_t clave);

struct EmpresaCotizacion {
    QString institucion;  // CIANOM
    QString rfc;          // ERFC1
    QString idDocumento;  // PAR_IdDoctoSolCot
    QString logotipo;     // EMP_Logotipo
    QString oficina;      // where the supplier hands in the quotation
    bool nelvaro = false;  // the client whose footer comes from the footer file
    QStringList pie;       // its ten footer lines

    // From the company parameters and the institution data; the footer read (and created empty
    // when missing) from `carpeta` for that client only.
    static EmpresaCotizacion DeSesion(const QString& nombreEmpresa, const QString& carpeta);
};

// The first ten lines of the footer file in `carpeta`, a missing line empty; a missing file is
// created empty first.
QStringList LineasPieCotizacion(const QString& carpeta);

struct DocumentosCotizacion {
    int32_t consecCOM = 0;
    int32_t grupo = 0;
    bool urgente = false;
    std::vector<ProveedorCotizacion> proveedores;  // quotation n is proveedores[n - 1]
    std::vector<LineaCotizacion> lineas;            // the lines sent (LineasACotizar)
    QString especificacion;
    QString elaboro;  // the person attending the request
    EmpresaCotizacion empresa;
    QDateTime ahora;

    // "57-2-1".
    QString Numero(int n) const;
    QString TextoTipo() const { return urgente ? QStringLiteral("URGENTE.") : QStringLiteral("ORDINARIA."); }
    // "14/Dic/2026 09:05".
    QString FechaHora() const;
    // The two parts of the requirements text that are printed: characters 1 to 110 and 111 to 240.
    QString Especificacion1() const { return especificacion.left(110); }
    QString Especificacion2() const { return especificacion.mid(110, 130); }
};

}  // namespace provexa::compras
