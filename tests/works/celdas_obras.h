#pragma once
// What the works workbook and window tests share: the text of a cell of the active sheet as the
// workbook holds it (numbers in their shortest form), and a box typed into and accepted.

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include "platform/controls/stext.h"
#include "platform/workbook/libro_excel.h"

namespace provexa::pruebas {

inline QString TextoCeldaObras(LibroExcel& libro, const QString& direccion)
{
    const auto r = RangoCeldas::DeDireccion(direccion);
    const provexa::Celda* c = libro.HojaActiva().Busca(r->fila1, r->columna1);
    if (!c) return {};
    return c->tipo == provexa::Celda::Tipo::Numero ? QString::number(c->numero) : c->texto;
}

inline void EscribeCajaObras(controles::sText* t, const QString& texto)
{
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, texto);
    QTest::keyClick(t, Qt::Key_Return);
    QCoreApplication::processEvents();
}

}  // namespace provexa::pruebas
