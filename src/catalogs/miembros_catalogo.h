#pragma once
// What one catalogue of the grid windows is: its table and columns, the procedure that writes
// it and the order of that procedure's values, its limits, formats, messages and help texts.
// The grid controller and the generic procedure work from this description alone, so a new
// catalogue is one more description (parent keys included, as fixed values).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/dialogs/dialogos.h"

namespace provexa {
class ContextoSesion;
}

namespace provexa::catalogos {

// Help texts the grid catalogues share.
inline const QString kAyudaF2 = QStringLiteral(" o <F2>Para modificar el contenido de la celda.");
inline const QString kTooltipOprima = QStringLiteral(
    "OPRIMA...<Ins>Para insertar renglón, <Supr>para borrarlo o <F2>para modificar el contenido de la celda.");

// What an own column holds: an amount (formatted by its picture), free text, a whole number
// read from whatever was typed (a text that is not a number is 0), or a check box.
enum class ClasePropia { Importe, Texto, Entero, Casilla };

// A column of the member between the description and the flag (exchange rate, percentage).
struct ColumnaPropia {
    ClasePropia clase = ClasePropia::Importe;
    QString columna;          // table column, also the procedure's value name
    QString boton;            // heading button objectName
    QString leyenda;          // heading caption
    QString tooltip;
    int anchoTwips = 900;
    int maxCaracteres = 7;
    double maximo = 0;        // values above are refused
    QString mensajeMaximo;
    QString plantilla;        // display picture ("#,###.00")
    bool requerida = true;    // a row is complete only with it
    QString ayudaFoco;        // help when the grid gets the focus in this column
    QString ayudaCambio;      // help after a move into this column
    QString ayudaCambioConValor;  // the same when the cell holds a value above 0 (text: not empty)
    bool guardaVacia = false;     // an emptied cell is saved too (a cleared location)
    bool marcaTecleo = true;      // typing in it locks the toolbar and colours the cell when left
    // Asks whether a typed value may be stored (an account the accounting database must know),
    // on the context the window makes for the check; false: the cell keeps what the table holds.
    std::function<bool(const ContextoSesion&, const QString&)> confirma;
    QString mensajeVacia;         // an emptied cell is refused with this notice
    bool ordena = false;          // its heading button sorts the list (orden 2 and on)
    bool protegida = false;       // the cursor does not stop on it and it cannot be changed
};

// The values a catalogue procedure takes, in its order.
struct ParametroCatalogo {
    enum Rol { Accion, Clave, ClaveOld, Descripcion, Propia, Indicador, Orden, Fijo, Constante, Empresa } rol;
    int indice = 0;   // Propia: which own column; Fijo: which fixed value
    QString nombre;   // the parameter's name, for reading and for the log
    QVariant valor{};  // Constante: the value always sent
};

struct MiembroCatalogo {
    QString forma;            // objectName of the window
    QString titulo;           // window caption
    QString tituloPiel;       // title of the window's skin; the caption when empty
    int contextoAyuda = 0;

    QString tabla;
    QString columnaClave;
    QString columnaDescripcion;
    QString columnaIndicador;
    std::vector<ColumnaPropia> propias;
    // Columns of the parent keys the rows live under, in the order of the fixed values.
    QStringList columnasFijas;

    QString procedimiento;
    std::vector<ParametroCatalogo> parametros;
    int maxDescripcionParametro = 30;
    // Count and highest key of the stored rows (key 0 left out); its "?" take the fixed values.
    QString consultaConteo;

    int limiteClave = 99;
    int limitePropuesta = 0;  // a new row proposes a key only below it; 0: the key limit
    int caracteresClave = 2;
    int caracteresDescripcion = 30;
    int anchoClaveTwips = 690;
    int anchoDescripcionTwips = 4980;
    int anchoIndicadorTwips = 570;

    QString tooltipRejilla;
    QString leyendaClave = QStringLiteral("Clave");
    QString tooltipClave;
    QString leyendaDescripcion = QStringLiteral("Descripción");
    QString tooltipDescripcion;
    QString botonIndicador = QStringLiteral("btnActivo");
    QString leyendaIndicador;
    QString tooltipIndicador;

    // Messages (the key and the rest of the sentence are added by the controller).
    QString mensajeLimite;         // "La clave no debe de excederse de 99, Verifique..."
    QString prefijoDuplicado;      // "YA CAPTURO el tipo de moneda "
    QString prefijoBorrar;         // "¿Desea ELIMINAR el tipo de moneda "
    QString tituloSinDatos;        // title of the "nothing to delete" message
    QStringList mensajeReferencia; // the three lines of the reference conflict
    QString preguntaSalirVacio;    // close with no rows; empty: it closes without asking
    QString tituloSalirVacio = QStringLiteral("SALIR");
    // Whole texts of the notices and questions whose layout differs between catalogues.
    QString avisoDescripcionVacia =
        QString(38, QLatin1Char(' ')) + QStringLiteral("\nDebe teclear descripción, verifique...");
    QString avisoSinDatos =
        QString(41, QLatin1Char(' ')) + QStringLiteral("\nEl renglón que trata de ELIMINAR NO TIENE DATOS...");
    Icono iconoSinDatos = Icono::Informacion;
    QString preguntaSalirEsc = QString(26, QLatin1Char(' ')) + QStringLiteral("\nDesea SALIR del programa ?");
    QString tituloSalirEsc = QStringLiteral("SALIR");
    QString tituloBorrar = QStringLiteral("BORRAR");  // the delete question
    QString tituloAvisos = QStringLiteral("ERROR");   // key limit, repeated key, empty description

    // Help line texts of the key, description and flag columns.
    QString ayudaClave, ayudaClaveF2;
    QString ayudaDescripcionFoco, ayudaDescripcion, ayudaDescripcionF2;
    QString ayudaIndicadorFoco, ayudaIndicador;

    // Search dialog.
    QString encabezadoBusqueda;
    QString tablaBusqueda, claveBusqueda, descripcionBusqueda;
    int anchoClaveBusqueda = 2;

    // Behaviour that differs between members.
    bool recargaAlActivar = true;       // lists again at every activation
    bool correccionFlechaIzquierda = true;  // Left arrow wrapped from the first column comes back to the last visible one
    bool duplicadoOmiteConAviso = false;    // the duplicate check rests while the description notice is handled
    bool guardaIncompletos = false;         // a row without description or own value is not sent
    QString mensajeIncompletos;
    // Only one row may carry the flag (the base currency), with its messages.
    bool indicadorUnico = false;
    QString mensajeIndicadorUnico;
    QString mensajeSinIndicador;  // close refused while rows exist and none carries the flag
    // The flag of a row the user starts.
    bool indicadorNuevo = true;

    QString formaImpresion;  // printout window opened by the print button

    // Catalogues without a flag column, or without the hidden old key (a row is saved under the
    // key it shows).
    bool conIndicador = true;
    bool conClaveOculta = true;
    // The flag cells are tinted light cyan and the cursor row at load too.
    bool tinteCian = true;
    QString ayudaOrdenDescripcion = QStringLiteral("Click para ordenar por descripción");
    QString filtroBusqueda;  // fixed condition of the search dialog
    // Without a procedure the rows are written by statements of the catalogue's own, built from
    // this description as a procedure would.

    int ColumnaIndicador() const { return conIndicador ? 2 + int(propias.size()) : -1; }
    int ColumnaOculta() const { return conClaveOculta ? 2 + int(propias.size()) + (conIndicador ? 1 : 0) : -1; }
    int Columnas() const { return 2 + int(propias.size()) + (conIndicador ? 1 : 0) + (conClaveOculta ? 1 : 0); }
};

MiembroCatalogo MiembroTipoMoneda();
MiembroCatalogo MiembroTipoImpuesto();
MiembroCatalogo MiembroTipoProducto();
MiembroCatalogo MiembroUnidad();
MiembroCatalogo MiembroAgrupadorProducto();

// The five members of this area, in menu order.
const std::vector<MiembroCatalogo>& MiembrosCatalogo();
// The member shown by a window (objectName, case ignored); nullptr when none.
const MiembroCatalogo* MiembroPorForma(const QString& forma);

}  // namespace provexa::catalogos
