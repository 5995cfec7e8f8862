#pragma once
// The exchange window: one frame for the four exchange forms (office-to-site and site-to-office
// files, each written at one place and read at the other). The path of the file, "...",
// Procesar and Salir, a progress bar and the caption of the current step; the work is done by
// the exporter and the importer of the exchange rules.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "exchange/tipos_intercambio.h"

class QProgressBar;

namespace provexa {

namespace controles {
class sButton;
class sLabel;
class sText;
}  // namespace controles

class frmIntercambio : public QWidget {
    Q_OBJECT
public:
    enum class Sentido { Exporta, Importa };
    frmIntercambio(const QString& nombre, const QString& titulo, Sentido sentido, const ArchivoIntercambio& archivo,
                   QWidget* padre = nullptr);

    // "...": the file dialog; Procesar then enabled when the path has 3 characters or more.
    void Examinar();
    // Procesar: writes or reads the file; "Proceso terminado con exito." only when it was done.
    void Procesar();

    Sentido sentido() const { return sentido_; }
    // The file dialog (tests replace it): the chosen path, nothing when cancelled.
    std::function<std::optional<QString>(const QString& actual)> ElegirArchivo;

    controles::sLabel* Label2 = nullptr;
    controles::sText* txtRuta = nullptr;  // txtDestino on the writers, txtOrigen on the readers
    controles::sButton* cmdExaminar = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnSALIR = nullptr;
    QProgressBar* PBMenu = nullptr;
    controles::sLabel* lblProceso = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // A run draws its progress with the events processed: the window stays until it ends.
    void closeEvent(QCloseEvent* e) override;

private:
    Sentido sentido_;
    const ArchivoIntercambio& archivo_;
    bool centrada_ = false;
    bool procesando_ = false;
};

// The four forms by their names.
frmIntercambio* NuevoFrmExportacionDatos();
frmIntercambio* NuevoFrmImportacionDatos();
frmIntercambio* NuevoFrmExportacionDatos2();
frmIntercambio* NuevoFrmImportacionDatos2();

}  // namespace provexa
