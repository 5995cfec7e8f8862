#pragma once
// The record types of the exchange files, as data: per type its table, its captions, its fields
// in file order (column and how the field is written) and what a reader does with a line. The
// one exporter and the one importer serve both files from these tables; table and column names
// reach SQL text only from here.

#include <QString>
#include <QStringView>
#include <vector>

namespace provexa {

// How a field is written in the file.
enum class ClaseCampo {
    Llano,      // the value's own text: numbers, codes and keys as stored
    Texto,      // through CodificaTextoIntercambio
    Indicador,  // "1" or "0"
    Fecha,      // "YYYYMMDD"
    FechaHora,  // "YYYYMMDD HH:MM:SS"
};

struct CampoRegistro {
    QString columna;
    ClaseCampo clase = ClaseCampo::Llano;
};

// What an import does with a line whose row the database already holds.
enum class Existente {
    SeActualiza,  // every column but the key takes the file's value
    SeConserva,   // the line is passed over
};

struct TipoRegistro {
    int tipo = 0;
    QString tabla;
    QString leyendaExporta;
    QString leyendaImporta;
    std::vector<CampoRegistro> campos;  // field n of the line is campos[n - 1]
    std::vector<int> llave;             // the fields (indices into campos) that find a row
    Existente existente = Existente::SeActualiza;
    // A field (index into campos) holding a number unique among the table's non-zero values:
    // another row of the table holding the file's number gets 0. -1 when none.
    int numeroUnico = -1;
};

struct ArchivoIntercambio {
    QString nombre;       // the default file name in the program folder
    int baseAvance = 0;   // a line's place on the progress bar is its type less this
    int tiposEnAvance = 0;
    std::vector<TipoRegistro> tipos;  // in file order
    // The type written as `texto` ("7"; "07" or " 7" match none), or nullptr.
    const TipoRegistro* Tipo(QStringView texto) const;
};

// Office to site: catalogues, purchase orders and movement types, types 1 to 19.
const ArchivoIntercambio& ArchivoOficinaASitio();
// Site to office: the site's documents, headers and lines, types 20 to 29; only added.
const ArchivoIntercambio& ArchivoSitioAOficina();

namespace intercambio {
// Builds a type from its field list: columns separated by blanks, each with ":t" (text), ":f"
// (flag), ":d" (date) or ":h" (date and time) when not written plain; `llave` the field numbers
// (from 1) that find a row.
TipoRegistro Tipo(int tipo, const char* tabla, const char* leyendaExporta, const char* leyendaImporta,
                  const char* campos, std::vector<int> llave, Existente existente = Existente::SeActualiza);
}  // namespace intercambio

}  // namespace provexa
