#pragma once
// The comparison table of one quotation group: which quotations of a purchasing number and group
// exist and enter the table, the product rows (the lines of quotation 1), the request they
// answer, the columns of the marked quotations side by side, the cheapest supplier of each row,
// and what a printout records on the quotations. Plain rules: the window and its tests use them
// alike.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/codigo_segmentado.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::compras {

// At most six suppliers are asked per group, so at most six columns print.
constexpr int kColumnasCuadro = 6;
constexpr int kColumnasPorTabla = 3;

// --- The comparison rule ---

struct EleccionRenglon {
    std::optional<int> columna;  // 0-based: the lowest price above zero, the lower column on a tie
    bool resalta = false;        // printed bold and added to the chosen totals: its amount is above 0
};

// `precios[k]` and `importes[k]` of column k of one product row (columns without a line: 0).
EleccionRenglon EligeRenglon(const std::vector<Moneda>& precios, const std::vector<Moneda>& importes);

// --- Entering the key ---

// Whether any quotation has that purchasing number; nothing after a failed read (reported).
std::optional<bool> ExisteConsecutivoCuadro(const sql::ConexionRef& con, int32_t consecCOM);

// The quotations 1, 2, 3 ... of a group up to the first missing number.
struct ExploracionGrupo {
    int encontradas = 0;
    bool haySenalada = false;
    int32_t folioOrden = 0;   // the order of the highest quotation that has one (0 none)
    int32_t numeroOrden = 0;  // that quotation's number
};
// Nothing after a failed read (reported).
std::optional<ExploracionGrupo> ExploraGrupo(const sql::ConexionRef& con, int32_t consecCOM, int32_t grupo);

// --- Loading a group ---

struct ProductoCuadro {
    QString codigo;
    QString descripcion;
    Moneda cantidad;
    QString unidad;
    QString texto;   // code laid out by segments, a blank and the line text
    QString cuenta;  // the line's account without its first level ("" without the accounting link)
};

struct GrupoCuadro {
    int32_t consecCOM = 0;
    int32_t grupo = 0;
    QString elaboro;        // SCOC_ElabCuadro of quotation 1
    QString observaciones;  // SCOC_ObseCuadro of quotation 1
    QDateTime horaCuadro;   // the stored date and time of the first printout
    bool impresoAntes = false;  // horaCuadro is a real print (after 2000-01-01)
    // The request.
    bool haySolicitud = false;
    int32_t solicitud = 0;
    QDate fechaSolicitud;
    bool urgente = false;
    QString usoEn;
    QString direccion;     // "name / titular"; empty without its row
    QString departamento;  // idem
    QString cuentaCCosto;
    std::vector<ProductoCuadro> productos;
    // The table was printed before or an order exists: no print date is stamped.
    bool impreso = false;
    QStringList avisos;  // information messages shown after the load, in order
};

struct CargaCuadro {
    enum class Estado {
        Cargado,
        SinGrupo,      // no quotation 1: the group field is emptied
        SinLineas,     // quotation 1 has no lines: the group field keeps its value
        SinSenaladas,  // no quotation is marked for the table
        Falla          // a read failed (reported)
    } estado = Estado::Falla;
    GrupoCuadro grupo;
};

struct OpcionesCuadro {
    int anchoPrimerNivel = 0;  // width of the account's first level; 0: no accounting link
    SegmentosMascara segmentos{};
    QDate hoy;
};

CargaCuadro CargaGrupoCuadro(const sql::ConexionRef& con, int32_t consecCOM, int32_t grupo, const OpcionesCuadro& o);

// The account of a line without its first level: the characters after that level's width,
// trimmed; "" without the accounting link.
QString CuentaSinPrimerNivel(const QString& cuenta, int anchoPrimerNivel);

// --- The columns of a printout ---

struct CeldaCuadro {
    QString marca;
    int32_t dias = 0;
    Moneda precio, importe, impuesto;
};

struct ColumnaCuadro {
    int32_t numero = 0;
    QString proveedor;
    QString etiqueta;  // "Cotización No.: 57-1-2"
    QString cotizo;
    QString telefono;
    QString moneda;
    QString pago1, pago2;
    QString observaciones;  // first 42 characters
    std::vector<CeldaCuadro> celdas;  // row i of the table, at most the product rows
    // The sums of the lines read; none when one leaves the money type (printed blank).
    std::optional<Moneda> subtotal, impuesto, total;
};

// The marked quotations of the group in ascending number (reading stops at the first missing
// number; six at most), with the first `productos` lines of each. False after a failed read
// (reported).
bool LeeColumnasCuadro(const sql::ConexionRef& con, int32_t consecCOM, int32_t grupo, int productos,
                       std::vector<ColumnaCuadro>& columnas);

// --- After the printout ---

// Records the preparer and the observations on every printed quotation and, unless
// `impreso`, the date and time of the first printout on those that have none and no order, in
// one transaction; every written quotation's version goes up. False after a failure (rolled
// back; the error is on the connection).
bool GuardaImpresionCuadro(sql::Conexion& con, int32_t consecCOM, int32_t grupo, const std::vector<int32_t>& numeros,
                           const QString& elaboro, const QString& observaciones, bool impreso, const QDateTime& ahora);

namespace textos::cuadro {
inline const QString kCaption = QStringLiteral("Cuadro de COTIZACIONES");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kTituloMensaje = QStringLiteral("MENSAJE");
inline const QString kTituloSenalar = QStringLiteral("SEÑALAR COTIZACIONES");
inline const QString kAyudaConsecutivo = QStringLiteral("Número del consecutivo asignado por el departamento de COMPRAS");
inline const QString kNoExisteConsecutivo =
    QStringLiteral("No existe ese número CONSECUTIVO asignado por COMPRAS, Verifique...");
inline const QString kNoExisteGrupo =
    QStringLiteral("No existe ese número de GRUPO para el CONSECUTIVO de COMPRAS, Verifique...");
inline const QString kSinSenaladas = QStringLiteral(
    "No hay Solicitudes de Cotización señaladas para generar cuadro de cotizaciones para ese GRUPO...");
inline const QString kOrdenGenerada =
    QStringLiteral("Ya se generó LA ORDEN DE COMPRA %1 para la cotización %2-%3-%4  de este grupo de cotizaciones....");
inline const QString kYaImpreso = QStringLiteral("Ya se imprimió el CUADRO DE COTIZACIONES con fecha ");
inline const QString kErrorGuardado = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\r\nNo se llevó a cabo la inserción, favor de verificar");
}  // namespace textos::cuadro

}  // namespace provexa::compras
