#pragma once
// The company chooser FrmEmpresas, shown by the backdrop: lists the companies of Provexa.MNU
// with their pictures, remembers the last company and the view per user, opens a company (the
// login), adds one (the new-company wizard) or deletes one from the list behind the
// administrator password, and changes a company's picture with the icon picker.

#include <QDialog>
#include <QPointer>

#include "shell/forms/frm_cambia_icono.h"
#include "shell/forms/lista_imagenes.h"

class QLabel;
class QPushButton;

namespace provexa {

class VistaEmpresas;

class FrmEmpresas : public QDialog {
    Q_OBJECT
public:
    // The form code the password dialog answers to.
    static constexpr int kCodigoForma = 28;

    explicit FrmEmpresas(QWidget* propietario = nullptr);
    ~FrmEmpresas() override;

    // Settings of the user.
    void ObtenEmpresa();
    void ObtenVista();
    void GrabaEmpresa();
    void GrabaVista();

    // Shows the icon picker, or closes it when it is open.
    void MuestraFrmCambiaIcono();
    FrmCambiaIcono* IconoPicker() const { return picker_; }

    // Reads the view from the list's tag, advances it when asked and shows it.
    void CambiaVistaLista(bool avanza);
    bool SeleccionaEmpresaEnLista(const QString& nombreCorto);
    void LlenaListaEmpresas();

    // A picture of the icon picker dropped on a company.
    void CambiaIconoEmpresa(int fila, const QString& claveImagen);

    VistaEmpresas* Lista() const { return lista_; }
    const ListaImagenes& ImageList1() const { return imagenes1_; }
    const ListaImagenes& ImageList2() const { return imagenes2_; }
    QLabel* lblEntrada() const { return lblEntrada_; }
    QPushButton* Boton(int indice) const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void reject() override;

private:
    void IniciaListaEmpresas();
    void CargaEmpresas();
    void HabilitaBotonesEmpresa();
    void NuevaEmpresa();
    void EliminaEmpresaSeleccionada();
    void AbreAcceso();

    void Agregar();
    void Eliminar(bool conTecla);
    void Vistas();
    void Salir();
    // Closes the backdrop and ends the program (once).
    void TerminaPrograma();
    void Info();
    void AbreSeleccionada(int fila);
    bool PideClave();
    void CierraIconos();
    void CierraFondo();
    QWidget* Propietario() const;

    VistaEmpresas* lista_;
    ListaImagenes imagenes1_;
    ListaImagenes imagenes2_;
    QPushButton* botones_[6];
    QLabel* lblEntrada_;
    QPointer<FrmCambiaIcono> picker_;
    QPointer<QWidget> acerca_;
    bool activado_ = false;
    // What the chooser does once, when it is first shown or activated, whichever comes first.
    void PrimeraVez();
    bool terminando_ = false;
};

// Creates the chooser owned by `propietario` (shown by the caller).
QWidget* CreaSelectorEmpresas(QWidget* propietario);

// Moves `forma` to the middle of `referencia`'s size, measured from the screen's top-left corner.
void CentraEnForma(QWidget* forma, const QWidget* referencia);

// Panel 1 of the backdrop's status bar.
void AyudaFondo(const QString& texto);

namespace textos {
inline const QString kSeleccioneEmpresa = QStringLiteral("Seleccione una Empresa de la lista para Entrar");
inline const QString kClaveEliminar = QStringLiteral("Teclee la clave para Eliminar la Empresa");
inline const QString kClaveAbrir = QStringLiteral("Teclee la clave para Abrir la Empresa");
inline const QString kDatosNuevaEmpresa = QStringLiteral("Teclee los datos de la Nueva Empresa");
}  // namespace textos

}  // namespace provexa
