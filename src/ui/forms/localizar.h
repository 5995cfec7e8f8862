#pragma once
// The search dialogs. `Localizar` lists the rows of any catalogue of the company or the
// accounting database whose description holds every word the user types; `LocalizarProd`
// lists products by exact code or by a fragment of their description. The caller sets the
// public fields, sets CodigoSalida to 0, shows the dialog modally (exec), and then reads
// CodigoSalida (a non-empty text when a row was chosen, else the caller's 0) and Descripcion.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <QVariant>

#include "platform/controls/controles_basicos.h"  // sText needs sLabel complete
#include "platform/controls/stext.h"
#include "ui/busqueda.h"

class QLabel;
class QTableView;

namespace provexa::controles {
class NewSkin;
}

namespace provexa::ui {

class BotonMultiEstilo;
class ModeloBusqueda;

// The window, controls, choice of a row and keys the two dialogs share.
class BaseLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit BaseLocalizar(QWidget* parent = nullptr);

    QVariant CodigoSalida = 0;
    QString Descripcion;

    // row × number of grid columns + column.
    int faIndice(int fila, int columna) const;
    // What the grid shows in a cell (empty beyond its rows).
    QString TextoCelda(int fila, int columna) const;
    virtual void RealizaBusqueda() = 0;

    controles::NewSkin* NewSkin1;
    controles::sText* rtxtbox1;
    QTableView* Fg;
    BotonMultiEstilo* Command1;
    QLabel* Cantidad;

protected:
    // Fills the grid with the first page of rows (titles given), at least `minimoFilas` data
    // rows; the next pages are read with `siguiente` as the grid scrolls; shows the count.
    void LlenaRejilla(const sql::RecordsetRef& primera, const QStringList& titulos, long cantidad, int minimoFilas,
                      std::function<sql::RecordsetRef(int desde, int cuantas)> siguiente);
    void VaciaRejilla();
    void EligeRenglon();
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    virtual void AlDescargar() {}

private:
    bool descargando_ = false;
    // The window the search was opened over: it has the keys again when the search closes.
    QPointer<QWidget> abridor_;
    ModeloBusqueda* modelo_;
};

class Localizar : public BaseLocalizar, public BusquedaCatalogo {
    Q_OBJECT
public:
    explicit Localizar(QWidget* parent = nullptr);
    void RealizaBusqueda() override;

protected:
    void showEvent(QShowEvent* e) override;
    void AlDescargar() override;

private:
    void AnchoColumnas(int extra);
    QString ultimoTexto_;
};

class LocalizarProd : public BaseLocalizar {
    Q_OBJECT
public:
    explicit LocalizarProd(QWidget* parent = nullptr);
    void RealizaBusqueda() override;

    QString FldTxtBUS;
    int FldFind = 0;

protected:
    void AlDescargar() override { FldTxtBUS.clear(); }
};

// The accounting connection of one search of the accounting database, and what holds it open
// (the search's own context) until the search ends.
struct EnlaceBusqueda {
    sql::ConexionRef contable;
    std::shared_ptr<void> dueno;
};
// How a search makes its context with the accounting connection open, installed by the program
// at start-up (this area does not include the accounting link); a search calls it when the
// company works with the accounting link.
void InstalaEnlaceContableBusqueda(std::function<EnlaceBusqueda()> abre);

// The catalogue search of catalogue-key entry fields (F2, F3), answered with Localizar; the
// main window installs it with controles::InstalaBuscadorCatalogo.
std::optional<QString> BuscaCatalogoConLocalizar(const controles::PeticionBusqueda& p);

// The payee directory of the accounting database ("Directorio Proveedores"), modal over
// `padre`: the key and name chosen, or nothing.
std::optional<std::pair<QString, QString>> BuscaDirectorioProveedores(QWidget* padre);

}  // namespace provexa::ui
