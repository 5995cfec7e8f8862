#pragma once
// What the payout windows share in their layout and fields: the labels, the grid with its total
// and the buttons; for those with a journal entry, the texts when the company has no accounting database or account mask, the journal type typed (its name and the
// number proposed), the dates typed, the account level boxes (keys, padding, the account checked and named), and
// the fields that type in upper case.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLayout;
class QWidget;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::pagos {

namespace textos_campos_poliza_pago {
inline const QString kSinContabilidad = QStringLiteral(
    "NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de Vantrel, entre a DATOS GENERALES - "
    "EMPRESA y registre la base de datos...");
inline const QString kSinMascara = QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta");
inline const QString kCuentaNoExiste = QStringLiteral("La cuenta especificada no existe");
}  // namespace textos_campos_poliza_pago

class RejillaDocumentos;

// A label of a payout window with its caption (named when given).
controles::sLabel* EtiquetaPago(QWidget* ventana, const QString& texto, const QString& nombre = {});
// The hidden "* * CANCELADO * *" label of a stored payout shown.
controles::sLabel* EtiquetaCanceladoPago(QWidget* ventana);

// Lays the payout window out: its fields (`encabezado`) on top, the document grid (`fg`,
// growing with the window), the total under it (`lblTotal`, kept by the grid) and the buttons
// in a row at the right. Buttons do not take Enter as the default.
void DisponeVentanaPago(QWidget* ventana, QLayout* encabezado, RejillaDocumentos& rejilla,
                        const QList<controles::sButton*>& botones, catalogos::VistaRejilla*& fg,
                        controles::sLabel*& lblTotal);

// The total's row: "Total" and `lblTotal` ("0.00", right-aligned) at the right.
QHBoxLayout* FilaTotalPago(QWidget* ventana, controles::sLabel*& lblTotal);
// The buttons in a row at the right, none taking Enter as the default.
QHBoxLayout* FilaBotonesPago(const QList<controles::sButton*>& botones);

// Whether the company names an accounting database; when not, the window is told why
// (critical, "ERROR") and does not open.
bool HayContabilidadPago();

// The journal type typed: an empty one becomes `porOmision`; a type of the accounting list shows
// its name (an unknown one leaves the name shown); the number becomes the next of the type in the
// month of the date field (today when it holds none).
void CambiaTipoPolizaPago(controles::sText* tipo, controles::sLabel* nombre, controles::sText* numero,
                          controles::sText* fecha, const QString& porOmision);

// Level box `i` of an account changed: the later boxes emptied, the box zero-padded, the account
// checked (it exists and reaches this level) and named in `nombre` (its long name when asked).
// The account when it has a name; empty after a refusal, shown under `titulo`.
QString CambiaNivelCuentaPago(const QList<controles::sText*>& cajas, int i, controles::sLabel* nombre, bool nombreLargo,
                              const QString& titulo);

// The level boxes take digits, blank, Backspace, Enter and Esc; a box left is zero-padded;
// `alModificar` (box index) runs when a box's value changes.
void ConectaCajasCuentaPago(QWidget* ventana, const QList<controles::sText*>& cajas,
                            const std::function<void(int)>& alModificar);

// The date a date field holds; none while it holds the empty date (before 1900) or shows a text
// that is no date.
QDate FechaCampoPago(const controles::sText* campo);

// The field shows what is typed in upper case.
void MayusculasPago(controles::sText* campo);

}  // namespace provexa::pagos
