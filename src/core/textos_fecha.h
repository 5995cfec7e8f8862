#pragma once
// Spanish month, weekday and period texts for report headings. An empty (null) date stands
// for day zero of the stored date numbers, 30/12/1899.

#include <QDate>
#include <QString>

namespace provexa {

// Month 1..12 in one of three forms: 1 the first three letters ("Ene"), 2 the name ("Enero"),
// any other the ten-character slot with its trailing blanks ("Enero     "). Another month
// shows "Error En fecha {Funcion Mes2Letra} Mes=<month>" and gives the empty text.
QString Mes2Letra(int mes, int forma);
// "ENERO" .. "DICIEMBRE", "ERROR" for another number.
QString NombreMesMayusculas(int mes);
// "Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab".
QString DiaSemanaCorto(const QDate& fecha);
// Days of the month of that year (29 for February of a leap year); 30 for a number that is
// no month.
int DiasDelMes(int mes, int anio);

// "5 al 20 de Marzo de 2018", "28 de Diciembre de 2017 al 3 de Enero de 2018", ... An empty
// first date shows "No trae la primer fecha para convertir..." and goes on.
QString TextoRangoFechas(const QDate& fecha1, const QDate& fecha2);
// "5 al 20 Mar 2018", "5 Mar al 20 Abr 2018", "28 Dic 2017 al 3 Ene 2018".
QString TextoPeriodo(const QDate& fecha1, const QDate& fecha2);
// One date in one of 13 styles:
//  1 dd, 2 mm, 3 Mmm, 4 month name, 5 yy, 6 yyyy, 7 ddmmyy, 8 dd/mm/yy, 9 dd/mm/yyyy,
// 10 "d de Mmm del yyyy", 11 "d de <month> del yyyy", 12 "dd Mmm yyyy", 13 weekday name.
// An empty date gives the empty text (six blanks in style 7); another style shows
// "FECHA NO IMPLEMENTADA <n>" and gives the empty text.
QString FechaEnLetra(const QDate& fecha, int tipo);

}  // namespace provexa
