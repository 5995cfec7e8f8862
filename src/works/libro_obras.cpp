/*
 * Builds cell addresses from zero-based column numbers and applies the formatting that the works
 * workbooks share. EncabezaLibroObras lays out the top of the active sheet through the address and
 * text helpers, and ArchivoLibroObras separately picks a free file name. Nothing is kept between
 * calls.
 */
#include "works/libro_obras.h"

#include <QDir>
#include <QFileInfo>

#include "accountinglink/enlace_contable.h"
#include "core/hoja_calculo.h"
#include "core/sesion.h"

namespace provexa::obras {

// Yields a single letter, so col must stay within 0 to 25: 1 gives B, while 26 would give '[' and
// not AA.
QString ColumnaLibroObras(int col) { return QString(QChar(u'A' + col)); }

QString CeldaLibroObras(int col, int fila) { return ColumnaLibroObras(col) + QString::number(fila); }

QString RangoLibroObras(int c1, int c2, int fila)
{
    // Columns 1 and 5 on row 3 give "B3:F3".
    return CeldaLibroObras(c1, fila) + QLatin1Char(':') + CeldaLibroObras(c2, fila);
}

void TextoLibroObras(LibroExcel& libro, const QString& celda, const QString& texto, float tamano, bool negrita)
{
    FuenteCeldas(libro, celda, texto, tamano, negrita, false, xl::Ninguno);
}

void EnmarcaLibroObras(LibroExcel& libro, const QString& rango)
{
    BordesCeldas(libro, rango, xl::Continua, xl::Delgada, xl::Ninguno, xl::Continua);
}

void EncabezaLibroObras(LibroExcel& libro, const std::vector<double>& anchos, const std::vector<TituloLibroObras>& titulos,
                        int ultima)
{
    libro.HojaActiva().MuestraCuadricula(false);
    // Row 1 merely completes the address; the width is meant for the column.
    for (int c = 0; c < int(anchos.size()); ++c) AnchoColumnas(libro, CeldaLibroObras(c, 1), anchos[size_t(c)]);
    for (int i = 0; i < int(titulos.size()); ++i) {
        const int fila = i + 1;
        const TituloLibroObras& t = titulos[size_t(i)];
        TextoLibroObras(libro, CeldaLibroObras(col_libro_obras::kB, fila), t.texto, t.tamano, t.negrita);
        AlineaCeldas(libro, CeldaLibroObras(col_libro_obras::kB, fila), xl::Izquierda, xl::Abajo);
        CombinaCeldas(libro, RangoLibroObras(col_libro_obras::kB, ultima, fila), xl::Centro, xl::Centro);
    }
}

QString ArchivoLibroObras(const QString& carpeta, const QString& base)
{
    const QDir dir(carpeta);
    QString ruta = dir.filePath(base + QStringLiteral(".xlsx"));
    // With base.xlsx and "base (2).xlsx" present, n reaches 3 and "base (3).xlsx" is returned.
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = dir.filePath(base + QStringLiteral(" (%1).xlsx").arg(n));
    return ruta;
}


}  // namespace provexa::obras
