#pragma once
// CatProveedor, "Catálogo de Proveedores": the window of the printed supplier catalogue. It
// reads the filters, layout, kinds and order, hands them to the report and shows back the
// lists as the report read them. The state, person-type and group fields show their names as
// they are accepted; F3 in the state field searches the states.

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QRadioButton;

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {

class CatProveedor : public QWidget {
    Q_OBJECT
public:
    explicit CatProveedor(QWidget* padre = nullptr);

    controles::NewSkin* NewSkin1;
    QRadioButton* optCompleto;
    QRadioButton* optClaveNombre;
    controles::sCheck* chkLocal;
    controles::sCheck* chkNacional;
    controles::sCheck* chkExtranjero;
    controles::sText* stClave;
    controles::sText* stNombre;
    controles::sText* stCiudad;
    controles::sText* stMunicipio;
    controles::sText* stEntidad;
    controles::sLabel* lblEntidad;
    controles::sText* stPais;
    controles::sText* stCodigoPostal;
    controles::sText* stFechaAlta;
    controles::sText* stTipoPersona;
    controles::sLabel* lblTipoPersona;
    controles::sText* stGrupo;
    controles::sLabel* lblGrupo;
    controles::sText* stFecha1;
    controles::sText* stFecha2;
    QRadioButton* optNumerico;
    QRadioButton* optAlfabetico;
    controles::sButton* Imprimir;
    controles::sButton* Salir;

    void ImprimirClick();
    // State search (F3 in the state field).
    void BuscaEntidad();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's build: the option frames on top, the filter fields, and the connections.
    QHBoxLayout* ConstruyeOpciones();
    controles::sFrame* ConstruyeSeleccion();
    controles::sText* Filtro(QGridLayout* rejilla, int fila, const QString& texto, const QString& nombre);
    controles::sLabel* Descripcion(QGridLayout* rejilla, int fila, const QString& nombre);
    void Conecta();

    void EntidadAceptada();
    void TipoPersonaAceptado();
    void GrupoAceptado();
};

}  // namespace provexa::catalogos
