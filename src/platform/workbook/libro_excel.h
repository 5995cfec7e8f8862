#pragma once
// Spreadsheet workbooks written as .xlsx files (Excel 2007 and later, LibreOffice).
//
// Reports build a workbook in memory the way they would drive a spreadsheet application:
// select a range by its address on the active sheet, write the first cell, set fonts,
// alignment, merges, borders, fills, widths, heights, number formats and the page set-up;
// then save it. The file is written by libxlsxwriter when the workbook is saved.
//
// Numbers that describe layout use the spreadsheet's published enumeration values (see `xl`),
// so report code reads like the layouts it reproduces.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace provexa {

namespace xl {
constexpr int Ninguno = -4142;     // no line, no underline
constexpr int Automatico = -4105;  // automatic colour
constexpr int OrdenPorContexto = -5002;
constexpr int PatronSolido = 1;
// Horizontal alignment.
constexpr int General = 1;
constexpr int Izquierda = -4131;
constexpr int Centro = -4108;  // also vertical
constexpr int Derecha = -4152;
constexpr int Rellenar = 5;
constexpr int Justificar = -4130;  // also vertical
constexpr int CentrarEnSeleccion = 7;
constexpr int Distribuido = -4117;  // also vertical
// Vertical alignment.
constexpr int Arriba = -4160;
constexpr int Abajo = -4107;
// Line styles.
constexpr int Continua = 1;
constexpr int Guiones = -4115;
constexpr int GuionPunto = 4;
constexpr int GuionPuntoPunto = 5;
constexpr int Puntos = -4118;
constexpr int Doble = -4119;
constexpr int GuionPuntoInclinado = 13;
// Line weights.
constexpr int Finisima = 1;
constexpr int Delgada = 2;
constexpr int Media = -4138;
constexpr int Gruesa = 4;
// Border indexes.
constexpr int DiagonalAbajo = 5;
constexpr int DiagonalArriba = 6;
constexpr int BordeIzquierdo = 7;
constexpr int BordeSuperior = 8;
constexpr int BordeInferior = 9;
constexpr int BordeDerecho = 10;
constexpr int InteriorVertical = 11;
constexpr int InteriorHorizontal = 12;
// Underline styles.
constexpr int SubrayadoSimple = 2;
constexpr int SubrayadoDoble = -4119;
constexpr int SubrayadoSimpleContable = 4;
constexpr int SubrayadoDobleContable = 5;
// Page orientation.
constexpr int Vertical = 1;
constexpr int Apaisada = 2;
// Paper sizes (the common ones).
constexpr int PapelCarta = 1;
constexpr int PapelOficio = 5;
constexpr int PapelA4 = 9;
}  // namespace xl

// A block of cells, 0-based and inclusive. Whole columns ("B:D") or rows ("3:5") are marked.
struct RangoCeldas {
    int fila1 = 0, columna1 = 0, fila2 = 0, columna2 = 0;
    bool columnasCompletas = false;
    bool filasCompletas = false;

    // "B2", "a5:h5", "$A$1:$C$3", "B:D", "3:5". nullopt for anything else.
    static std::optional<RangoCeldas> DeDireccion(const QString& direccion);
    bool Contiene(int fila, int columna) const;
    bool SeCruzaCon(const RangoCeldas& otro) const;
    bool operator==(const RangoCeldas& o) const = default;
};

// Column letters of a 0-based column ("A", "Z", "AA").
QString LetraColumna(int columna);

struct Borde {
    int estilo = xl::Ninguno;
    int peso = xl::Delgada;
    bool operator==(const Borde&) const = default;
};

struct EstiloCelda {
    QString fuente;  // empty: the workbook's default font
    double tamano = 11;
    bool negrita = false;
    bool cursiva = false;
    int subrayado = xl::Ninguno;
    int alineacionHorizontal = xl::General;
    int alineacionVertical = xl::Abajo;
    bool ajustaTexto = false;
    int orientacion = 0;
    int sangria = 0;
    bool reduceHastaAjustar = false;
    Borde izquierdo, superior, inferior, derecho, diagonalAbajo, diagonalArriba;
    std::optional<uint32_t> colorFondo;  // 0xRRGGBB, solid fill
    uint32_t colorTrama = 0x333333;      // pattern colour of the fill
    QString formatoNumero;               // empty: General
    bool operator==(const EstiloCelda&) const = default;
};

struct Celda {
    enum class Tipo { Vacia, Numero, Texto, Formula };
    Tipo tipo = Tipo::Vacia;
    double numero = 0;
    QString texto;  // the text, or the formula in its English form with its "="
    EstiloCelda estilo;
};

struct PaginaExcel {
    bool centraHorizontal = false;
    bool centraVertical = false;
    int orientacion = xl::Vertical;
    int papel = 0;  // 0: printer default
    double margenIzquierdo = 0.7, margenDerecho = 0.7, margenSuperior = 0.75, margenInferior = 0.75;
    int paginasAncho = 0, paginasAlto = 0;  // 0 and 0: no fitting
    bool imprimeCuadricula = false;
    bool imprimeEncabezados = false;
};

class HojaExcel {
public:
    explicit HojaExcel(QString nombre) : nombre_(std::move(nombre)) {}

    const QString& Nombre() const { return nombre_; }
    void Renombra(const QString& nombre) { nombre_ = nombre; }

    // The cell, created empty when missing.
    Celda& CeldaEn(int fila, int columna);
    const Celda* Busca(int fila, int columna) const;
    // What a spreadsheet application makes of a typed entry: "" empties the value, a text
    // beginning with "=" is a formula (Spanish function names and ";" separators are stored in
    // their English form: "=SUMA(A1;A2)" -> "=SUM(A1,A2)"), a plain decimal number ("." as
    // decimal point) is a number, a leading apostrophe keeps the rest as text, anything else
    // is text.
    void Escribe(int fila, int columna, const QString& entrada);

    // Merged areas. Merging a range that overlaps others takes them in; the cells other than
    // the first lose their values.
    void Combina(const RangoCeldas& rango);
    void Descombina(const RangoCeldas& rango);
    const QVector<RangoCeldas>& Combinaciones() const { return combinaciones_; }

    void AnchoColumna(int columna, double caracteres) { anchos_[columna] = caracteres; }
    void AltoFila(int fila, double puntos) { altos_[fila] = puntos; }
    std::optional<double> Ancho(int columna) const;
    std::optional<double> Alto(int fila) const;
    const std::map<int, double>& Anchos() const { return anchos_; }
    const std::map<int, double>& Altos() const { return altos_; }

    PaginaExcel& Pagina() { return pagina_; }
    const PaginaExcel& Pagina() const { return pagina_; }
    void MuestraCuadricula(bool muestra) { cuadricula_ = muestra; }
    bool Cuadricula() const { return cuadricula_; }

    const std::map<std::pair<int, int>, Celda>& Celdas() const { return celdas_; }

private:
    QString nombre_;
    std::map<std::pair<int, int>, Celda> celdas_;
    QVector<RangoCeldas> combinaciones_;
    std::map<int, double> anchos_;
    std::map<int, double> altos_;
    PaginaExcel pagina_;
    bool cuadricula_ = true;
};

class LibroExcel {
public:
    // A new workbook with that many sheets, named "Hoja1", "Hoja2", ...; the first is active.
    explicit LibroExcel(int hojas = 1);

    // Adds a sheet (named "Hoja" and the next number when no name is given) and activates it.
    HojaExcel& AgregaHoja(const QString& nombre = {});
    HojaExcel& HojaActiva() { return *hojas_[size_t(activa_)]; }
    HojaExcel* Hoja(const QString& nombre);
    bool ActivaHoja(const QString& nombre);
    int CuentaHojas() const { return int(hojas_.size()); }

    // Writes the .xlsx file (through a temporary file, so a failure leaves no half-written
    // workbook), readable by its OS user alone. False with the reason in *error when it cannot
    // be written.
    bool Guarda(const QString& ruta, QString* error = nullptr) const;

private:
    // Writes the workbook into `temporal`; the formulas stored without their result are
    // counted in `cuentaSinResultado`, the first ones described in `sinResultado`.
    bool EscribeLibro(const QString& temporal, const QString& ruta, QStringList& sinResultado, int& cuentaSinResultado,
                      QString* error) const;

    std::vector<std::unique_ptr<HojaExcel>> hojas_;
    int activa_ = 0;
    int siguiente_ = 1;
};

}  // namespace provexa
