#pragma once
// The asset label: seven text lines, each after the company's margin of blanks, and the Code 39
// picture of the asset key at (700, 1350) twips from the page's top left corner. The label is
// painted on any paged device (a printer, a PDF file), at the device's default font.

#include <QString>
#include <QStringList>
#include <cstdint>

class QPagedPaintDevice;

namespace provexa::activos {

// What the label prints of the asset on the register.
struct DatosEtiquetaActivo {
    int32_t clave = 0;
    QString descripcion, marca, modelo, serie, inventario;
};

// The company's texts and margin of the label.
struct FormatoEtiquetaActivo {
    QString idDocumento, linea1, linea2;
    int espacios = 0;  // blanks before every line (0 to 255)
};
// From the company parameters loaded in the session.
FormatoEtiquetaActivo FormatoEtiquetaDeSesion();

// The seven lines, margin included: the document id, the two company lines, the first 13
// characters of the description, "," and the brand, the model, "S/N: " and the serial, the
// inventory number.
QStringList LineasEtiquetaActivo(const DatosEtiquetaActivo& d, const FormatoEtiquetaActivo& f);

// Paints one label on the device (which is not ended). false when it cannot be painted.
bool PintaEtiquetaActivo(QPagedPaintDevice& dispositivo, const DatosEtiquetaActivo& d, const FormatoEtiquetaActivo& f);

// One label written to a PDF file (written whole, through the program's file writer). false
// when it could not be written.
bool EtiquetaActivoEnPdf(const QString& ruta, const DatosEtiquetaActivo& d, const FormatoEtiquetaActivo& f);

// The two clicks of the label button: the first offers the printer list (nothing chosen yet:
// false, nothing printed); with a destination chosen the label goes to it.
class EtiquetaActivo {
public:
    // Whether a destination is chosen; false leaves the list to the user.
    static bool ListoParaImprimir(const QString& destino) { return !destino.trimmed().isEmpty(); }
};

}  // namespace provexa::activos
