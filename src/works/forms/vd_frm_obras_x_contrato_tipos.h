#pragma once
// vdfrmobrasxcontratotipos: the catalogue of investment types and their funds. The grid is the
// working copy of the shown type's funds; the save replaces the type with what it shows.

#include <QWidget>
#include <cstdint>

#include "platform/sql/conexion.h"

class QStandardItemModel;
class QTableView;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::obras {

class VDfrmObrasXContratoTipos : public QWidget {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoTipos(QWidget* padre = nullptr);

    // Shows the type of the key with its funds; false for a new key (nothing shown) or a key
    // of 0 or less (nothing changed).
    bool CargarDatos(int32_t clave);
    // The fund of the grid row (from 0) asked about and, on Yes, removed, the later ones moving up.
    void EliminaFondo(int fila);
    void BtnGrabar();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText *txtClaveInversion = nullptr, *txtNombreInversion = nullptr, *TxtFondo = nullptr;
    QTableView* FG = nullptr;
    QStandardItemModel* modelo = nullptr;
    controles::sButton *BtnGrabarBoton = nullptr, *BtnSalir = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The steps of the constructor, top to bottom.
    void MarcoTipo(QVBoxLayout* raiz);
    void FilaFondo(QVBoxLayout* raiz);
    void RejillaFondos(QVBoxLayout* raiz);
    void FilaBotones(QVBoxLayout* raiz);
    void Conecta();
    void AgregaFondo();
    int32_t Clave() const;
    sql::ConexionRef con_;
};

}  // namespace provexa::obras
