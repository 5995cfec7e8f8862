#pragma once
// Account and cost-centre keys in a row of level boxes (one text box per level of the mask) and
// in the level columns of a grid (one column per level, level 1 in the first column given).

#include <QList>
#include <QString>

#include "platform/sql/conexion.h"

class QLabel;
class QTableWidget;
class QWidget;

namespace provexa {

namespace controles {
class sText;
}

// Builds one box per segment of the mask (split at every blank, so a trailing blank gives one
// more, empty, level). `cajas` holds element 0 of the box array; the others are loaded beside it
// (named as element 0 with their index) or reused when already loaded. Accounts: each box as
// wide as AnchoCajaNivel for its segment's length, accepting that many characters (0: no
// limit), placed right after the previous one. Cost centres: boxes 2800 twips wide accepting 20
// characters per character of the segment, each under the previous one, with a label "Nivel n"
// beside each (element 0 of `etiquetas` reads "Nivel 1"). Tab order follows the levels from
// `primerTab`; `siguienteTab` receives `primerTab` + the number of segments.
void CreaCajasNiveles(int tipo, const QString& mascara, QList<controles::sText*>& cajas, QList<QLabel*>* etiquetas,
                      int& primerTab, int& siguienteTab);

// The account and cost-centre level boxes of the budget windows that filter by both: the account
// boxes from the account mask, the cost-centre boxes after them (with no cost-centre mask the first
// box and its caption are hidden); with the budget checked by account alone the cost-centre boxes
// and `ordenado` (when given) are disabled; the captions take the company's level names. The boxes lead the
// window's tab order and the first account box has the focus when the window opens.
// The same, the cost-centre mask read on the accounting connection `contable` as it is.
void DisponeCajasCuentaYCCosto(const sql::ConexionRef& contable, const QString& mascaraCuenta,
                               QList<controles::sText*>& cuenta, QList<QLabel*>& lblCuenta,
                               QList<controles::sText*>& ccosto, QList<QLabel*>& lblCCosto, QWidget* ordenado);

// The captions of cost-centre level boxes take the company's names of the levels, when the
// first level has one (a deeper level left unnamed then shows an empty caption).
void PonNombresNivelesCCosto(const QList<QLabel*>& etiquetas);

// The width of level i (from 0) of the account (kTipoCuenta) or cost-centre mask in use; 0 past
// its last level.
int AnchoNivel(int tipo, int i);
// A whole number above 0 typed shorter than its level is padded with zeros on the left ("7" in a
// level of 3 becomes "007"); anything else is left as typed.
void RellenaNivel(controles::sText* caja, int ancho);

// The holder of a row of level boxes: element 0 of the array named `nombre` ("sText2(0)"), for
// CreaCajasNiveles to place the other levels beside it.
QWidget* AreaCajasNiveles(QWidget* padre, QList<controles::sText*>& cajas, const QString& nombre);
// The same for a column of level boxes with their captions (cost centres: each level under the
// previous one with "Nivel n" beside it); element 0 of the captions array is named `etiqueta`.
QWidget* AreaCajasNivelesConEtiquetas(QWidget* padre, QList<controles::sText*>& cajas, QList<QLabel*>& etiquetas,
                                      const QString& caja, const QString& etiqueta);

// Empties every level box of the kind, then puts into box n the text of level n of the key.
void ReparteNivelesEnCajas(const QString& clave, const QList<controles::sText*>& cajas, int tipo);
// The typed texts of the level boxes joined without separators and formatted (FormateaCuenta or
// FormateaCCosto); a box holding fewer characters than its level shifts the levels after it.
// The same, the key formatted on the accounting connection `contable` as it is.
QString ObtenCuentaDeNiveles(const sql::ConexionRef& contable, const QList<controles::sText*>& cajas, int tipo);

// How a grid's cells are read: a flexible grid's text as it is, a data table's values trimmed.
enum class ClaseRejilla { Flexible, TablaDatos };

// The key in a grid row: the cells from the first column on, at most one per level, joined up to
// the first cell that is blank or whose numeric value is 0, then formatted; "" when nothing was
// joined.
QString ObtenCuentaDeGrid(const sql::ConexionRef& contable, const QTableWidget* grid, int tipo, int fila,
                          int primeraColumna, ClaseRejilla clase = ClaseRejilla::Flexible);
// Writes the text of each level of the key into the level's cell; cells beyond the key's last
// level become empty. Without `conserva` every level cell is emptied first.
void LlenaNivelesGrid(QTableWidget* grid, const QString& clave, int fila, int primeraColumna, int tipo,
                      bool conserva);

}  // namespace provexa
