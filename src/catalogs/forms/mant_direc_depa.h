#pragma once
// MantDirecDepa: the directorates and their departments (the accounting cost centres). One
// directorate at a time with its department grid; a stored directorate is saved whole at every
// change of a department, a new one when its first responsible is entered (GrabaDireccion).

#include <QTableWidget>
#include <QWidget>

#include "catalogs/direcciones.h"

class QLabel;

namespace provexa {

namespace controles {
class NewSkin;
class sCheck;
class sLabel;
class sText;
}  // namespace controles
namespace ui {
class BtnBarra;
}  // namespace ui

class MantDirecDepa : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilasMinimas = 15;
    static constexpr int kUltimaColumna = 3;

    explicit MantDirecDepa(QWidget* padre = nullptr);
    ~MantDirecDepa() override;

    int Cuenta() const { return cuenta_; }
    bool Modificado() const { return modificado_; }

    // The grid's steps, by grid row counted from 0 (the heading is the grid's header).
    bool AntesDeEditar(int fila, int columna);
    bool ValidaEdicion(int fila, int columna, const QString& texto);
    void CeldaCambiada(int fila, int columna);
    void DespuesDeEditar(int fila, int columna);
    void SiguienteCelda(int ultimaColumna);
    // Delete in the key column: asks, removes the row and saves.
    void BorraRenglon();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* ClaveDire = nullptr;
    controles::sText* NombreDire = nullptr;
    controles::sText* TitularDire = nullptr;
    controles::sText* txtCuentaMayor = nullptr;
    controles::sLabel* lblNomctas = nullptr;
    QLabel* lblCuentaMayor = nullptr;
    QWidget* Shape2 = nullptr;
    controles::sCheck* sCheck1 = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* Tregistros = nullptr;
    QTableWidget* FG = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void Abre();
    void CargaDireccion();
    void NuevaDireccion();
    void Mueve(MovimientoDireccion m);
    bool Graba();
    void LimpiaForma();
    void HabilitaBarra(bool habilitar);
    void EstadoCierre();
    bool RevisaCuentaMayor();
    void AjustaFilas(int filas);
    QString Celda(int fila, int columna) const;
    void PonCelda(int fila, int columna, const QString& texto);
    bool Enlace() const;
    void Mensaje(const QString& texto, const QString& titulo);

    // Toolbar.
    void Guardar();
    void Otro();
    void Cambio();
    void Baja();
    void Cancelar();

    // The session's company connection as the window found it when it opened: its reads and
    // saves run on it.
    sql::ConexionRef con_;
    bool modificado_ = false;
    bool cargando_ = false;
    int cuenta_ = 0;
    bool gridSiguiente_ = false;
    bool primerFoco_ = false;
    int silencio_ = 0;
};

}  // namespace provexa
