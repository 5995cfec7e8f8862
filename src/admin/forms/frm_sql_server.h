#pragma once
// SQLServer: back up, restore or delete a database of the company's server (for an embedded
// company, a database file of its folder). The backup step and every rule live in
// admin/respaldo_bd.h; the window reads its fields, calls them and shows the answers.

#include <QWidget>
#include <functional>
#include <optional>

#include "admin/respaldo_bd.h"

class QComboBox;
class QGridLayout;
class QKeyEvent;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace provexa {

namespace controles {
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace controles

class SQLServer : public QWidget {
    Q_OBJECT
public:
    explicit SQLServer(QWidget* padre = nullptr);
    ~SQLServer() override;

    int bytAccion = 1;
    long ErrorNumber = 0;
    QString ErrorDescription;

    // The file dialog (title, filter, initial path, open rather than save): the chosen path, or
    // nothing on cancel. Tests replace it.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&, bool)> ElegirArchivo;

    // The steps of the window, as its controls run them.
    void CargaListaBasesDatos();
    void CargaListaTablas();
    void EligeAccion(int accion);
    void EligeBaseDatos();
    void Examinar();
    bool Respaldar();
    bool Restaurar();
    bool Eliminar();
    void MuestraAyudaVentana();

    QTabWidget* tabAcciones = nullptr;
    QRadioButton* optRespaldar = nullptr;
    QRadioButton* optRestaurar = nullptr;
    QRadioButton* optEliminar = nullptr;
    QComboBox* stBaseDeDatos = nullptr;
    controles::sText* stBaseDeDatosNueva = nullptr;
    controles::sText* stDestino = nullptr;
    controles::sText* stDatos = nullptr;
    controles::sText* stTransacciones = nullptr;
    controles::sButton* cbExaminar = nullptr;
    controles::sButton* cbExaminarDatos = nullptr;
    controles::sButton* cbExaminarLog = nullptr;
    controles::sCheck* chkReemplazar = nullptr;
    controles::sLabel* slblAccion = nullptr;
    controles::sLabel* slblRespaldo = nullptr;
    controles::sLabel* lblLeyendoDB = nullptr;
    controles::sLabel* lblPrecaucion = nullptr;
    controles::sLabel* imgHelp = nullptr;
    controles::sButton* sbRespaldar = nullptr;
    controles::sButton* sbRestaurar = nullptr;
    controles::sButton* sbEliminar = nullptr;
    controles::sButton* sbSalir = nullptr;
    controles::sButton* sbSelectAll = nullptr;
    controles::sButton* sbClearAll = nullptr;
    controles::sFrame* sfrPorBD = nullptr;
    controles::sFrame* sfrPorTabla = nullptr;
    QTableWidget* fg = nullptr;
    QProgressBar* pgbProgreso = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Owned by the main window but a window of its own: Esc and "Salir" close it where no
    // window manager draws a close box.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The window's building steps, in the order the constructor runs them.
    void CreaCabeza(QVBoxLayout* raiz);
    void CreaPestanaBaseDatos();
    void CreaAccionYBase(QWidget* porBD, QGridLayout* rejilla);
    void CreaArchivosBase(QWidget* porBD, QGridLayout* rejilla);
    void CreaPestanaTabla();
    void CreaPie(QVBoxLayout* raiz);
    void ConectaControles();
    void PreparaApertura();

    void CambioDestino();
    void CambioPestana(int indice);
    void MarcaTablas(bool incluir);
    bool PorTabla() const;
    // Shows how the last step went: the focus, the list, the end of the session.
    void AplicaResultado(const admin::ResultadoMantenimiento& r);
    // The seconds waited for this program's own connections, on the progress bar.
    void MuestraEspera(int segundos);

    bool listaCargada_ = false;
    QString carpetaDialogo_;
};

}  // namespace provexa
