#pragma once
// The designer of print layouts (the text files of the program folder that the layout
// printouts read): the user picks a layout by name, edits its entries in a grid choosing each
// field from the kind's code table (F2), and saves. One window serves every kind of layout;
// what sets a kind apart (extension, code table, caption, date codes, which rows are complete)
// comes in its configuration.
//
// Files are written whole or not at all, under plain names only; a mask "X0" or a column of more
// than three characters is refused before anything is written, and the designer stays open
// after a failed save. Unsaved changes are asked about before a new layout (tool or Ctrl+N),
// another layout or closing. Listing the layouts reads only the one that stays shown and
// creates no file: a kind without layouts offers its usual name, written at the first save.

#include <QWidget>
#include <array>

#include "ui/disenador_formato.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;
class QToolBar;

namespace provexa::ui {


class DisenadorFormato : public QWidget {
    Q_OBJECT
public:
    DisenadorFormato(ConfiguracionDisenador config, QWidget* padre = nullptr);

    const ConfiguracionDisenador& Configuracion() const { return config_; }

    QToolBar* Barra = nullptr;
    QAction* tbNuevo = nullptr;
    QAction* tbGuardar = nullptr;
    QAction* tbEliminar = nullptr;
    QAction* tbSalir = nullptr;
    QLabel* Encabezado = nullptr;
    QComboBox* cboFormato = nullptr;
    QCheckBox* chImpresoraLaser = nullptr;
    QTableWidget* fgDetalles = nullptr;
    QListWidget* lstCampos = nullptr;

    // Stored, not consulted.
    bool Agregar = false, Modificar = false, Eliminar = false;

    // The designer's operations (the tool bar and the Ctrl keys call them).
    void CargarArchivosCombo();
    void CargarArchivo(const QString& nombre);
    // False when nothing was written (the user has been told why).
    bool GrabarArchivo();
    void EliminarArchivo();
    void Nuevo();
    // Asks whether to save unsaved changes; false when the user cancelled or the save failed.
    bool ConfirmaGuardarCambios();

    bool HayCambios() const { return cambios_; }
    // Data rows (the grid's rows below its heading).
    int Renglones() const;
    // Cell `columna` (1 to 5) of data row `renglon` (from 1).
    QString Celda(int renglon, int columna) const;
    void PonCelda(int renglon, int columna, const QString& texto);
    // Fills data row `renglon` from a list text (what a click or Enter on the list does).
    void EligeCampo(int renglon, const QString& textoLista);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void IniciaForma();
    void LimpiaRenglones();
    void LimpiaContenido();
    void ActualizaBotonGuardar();
    void AgregaRenglon();
    void InsertaRenglon(int renglon);
    void AjustaCeldas(int renglon);
    void CeldaCambiada(int fila, int columna);
    void CambiaFormato(int indice);
    void MuestraLista();
    void EnterEnLista();
    void Ayuda(int renglon, int columna);
    bool TeclaControl(int tecla);
    int Codigo(int renglon) const;

    ConfiguracionDisenador config_;
    bool cambios_ = false;
    bool cargando_ = false;
    bool completo_ = false;     // the last edit completed its row: Down may append
    bool sinParametros_ = false;
    QString nombreActual_;
};

namespace textos {
inline const QString kSinNombreFormato = QStringLiteral("Favor de especificar el nombre del formato");
inline const QString kGuardarCambiosFormato = QStringLiteral("Se realizaron cambios, ¿Desea guardarlos?");
inline const QString kEliminarRenglonFormato = QStringLiteral("¿Desea eliminar el renglón?");
inline const QString kBorrarFormato = QStringLiteral("¿Desea borrar el formato: %1?");
}  // namespace textos

}  // namespace provexa::ui
