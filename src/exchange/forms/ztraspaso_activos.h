#pragma once
// ZTraspasoPersonal, ZTraspasoActivos and ZTraspasoAsignaciones: the windows of the asset-side
// loaders: the input file's path with "Buscar", the check box that empties the table first, and
// "Procesar" / "Salir".

#include <QWidget>
#include <functional>
#include <optional>

#include "exchange/traspasos/traspaso_activos.h"

class QLineEdit;

namespace provexa::controles {
class sButton;
class sCheck;
class sFrame;
}  // namespace provexa::controles

namespace provexa::traspasos {

class ZTraspasoActivosForma : public QWidget {
    Q_OBJECT
public:
    explicit ZTraspasoActivosForma(ArchivoActivos tipo, QWidget* padre = nullptr);

    controles::sFrame* sFrame1 = nullptr;
    QLineEdit* txtRuta = nullptr;
    controles::sButton* btnBuscar = nullptr;
    controles::sCheck* chkEliminar = nullptr;
    controles::sButton* btnProcesar = nullptr;
    controles::sButton* btnSalir = nullptr;
    // The open-file dialog (tests replace it): the file chosen, or nothing.
    std::function<std::optional<QString>(const QString& carpeta)> CD;

    void Busca();
    // "Procesar": the question, the file read and checked, the delete question, the run; the
    // window closes after a run that ended.
    void Procesa();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ArchivoActivos tipo_;
};

}  // namespace provexa::traspasos
