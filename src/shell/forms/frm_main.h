#pragma once
// frmMAIN, the one main window of a session: an MDI area that holds every working form, the
// menu bar built from the menu options with the user's rights, a status line (help text, time,
// date), and the window's own fixed menu. While it is open it takes the help line, the print
// preview and the place of the main window from the backdrop; closing it asks every working
// form to close, ends the session in the database, gives them back and shows the company
// chooser again.
//
// Every click of a menu tool, of a quick-start bar or of the window's own menu is checked
// against the user's right for its key: without it nothing opens.

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QProgressBar;
class QTimer;

namespace provexa {

struct AccionMenu;

class frmMAIN : public QMainWindow {
    Q_OBJECT
public:
    // The load: publishes the window, sets gRutaSistema, the catalogue look-ups and the
    // settings "Generales". Deleted when closed.
    explicit frmMAIN(QWidget* parent = nullptr);
    ~frmMAIN() override;

    // The menu bar of the logged user, built once per session (called by the login while the
    // window is still hidden). False when the program cannot go on (no menu at all).
    bool MostrarMenuInicial(QProgressBar* progreso = nullptr);

    // The tool-click dispatcher: a tool of the menu or of a quick-start bar (its object name
    // is its key), or a key.
    void DespachaMenu(QAction* herramienta);
    void DespachaMenu(const QString& clave);
    // A click on an entry of the window's own menu ("TipoMon(1)", "mnuareas").
    void MenuFijo(const QString& entrada);

    QMdiArea* Area() const { return area_; }
    QLabel* Panel(int n) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Ejecuta(const AccionMenu& accion);
    void CreaMenuFijo();
    void ActualizaHora();
    // Asks every working form to close; false when one refused.
    bool CierraFormasDeTrabajo();
    void DevuelveAlFondo();

    QMdiArea* area_;
    QLabel* paneles_[3];
    QTimer* reloj_;
    bool cerrada_ = false;
};

// The program folder as gRutaSistema holds it: with exactly one separator at its end.
QString RutaConSeparador(const QString& carpeta);

// The 27 catalogue look-ups every catalogue-key field may name, in their order.
const QStringList& DefinicionesCatalogos();
// What the user calls each of them, in the same order: the heading of its searches.
QStringList TitulosCatalogos();

}  // namespace provexa
