#pragma once
// Computes the results of a sheet's formulas, so the saved workbook carries them.
//
// A saved .xlsx keeps, next to each formula, the value it last gave. Excel computes the
// formulas again when it opens the file; LibreOffice, as installed, shows the stored values,
// so a formula saved without its value reads 0 there. The workbook layer asks this evaluator
// for every formula cell and stores the result with the formula.
//
// It computes what a spreadsheet program computes, over the sheet's own cells: numbers, text
// in double quotes, TRUE and FALSE, cell references and ranges ($ allowed, whole rows and
// columns), other formula cells (in the order their references require), + - * /, unary
// minus and plus, parentheses, the comparisons = <> < > <= >=, and the functions SUM,
// AVERAGE, MIN, MAX, COUNT, COUNTA, ROUND, TRUNC, INT, ABS, IF, AND, OR, SUMIF, COUNTIF,
// VLOOKUP, CONCATENATE, SUBTOTAL, TODAY and NOW.
//
// Whatever it cannot compute exactly as the spreadsheet programs would gives no value, with
// the reason: anything outside that set (another sheet, other functions or operators), a
// circular reference, a spreadsheet error (#DIV/0!, #VALUE!, #N/A ...), a TRUE/FALSE result,
// and every case whose answer depends on the reader's language settings (text read as a
// number, text formatted from a number, text ordering beyond plain letters and digits).

#include "platform/workbook/libro_excel.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <utility>

namespace provexa {

struct ValorFormula {
    enum class Tipo { Numero, Texto, SinValor };
    Tipo tipo = Tipo::SinValor;
    double numero = 0;
    QString texto;   // the text result
    QString motivo;  // why there is no value
};

class EvaluadorFormulas {
public:
    // Computes every formula cell of the sheet. `ahora` is the moment TODAY and NOW give.
    explicit EvaluadorFormulas(const HojaExcel& hoja, const QDateTime& ahora = QDateTime::currentDateTime());
    ~EvaluadorFormulas();
    EvaluadorFormulas(const EvaluadorFormulas&) = delete;
    EvaluadorFormulas& operator=(const EvaluadorFormulas&) = delete;

    // The result of the formula at that cell (0-based); no value when the cell holds no formula.
    ValorFormula Resultado(int fila, int columna) const;

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

}  // namespace provexa
