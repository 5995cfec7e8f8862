#pragma once
// The grid windows of the stock catalogues: origins and destinations, warehouses and the
// alternate budget items of destinations. F3 in an account column searches the accounting
// database's accounts.

#include "catalogs/forms/frm_catalogo.h"

class QRadioButton;

namespace provexa::catalogos {

class frmTipoOrigenDestino : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmTipoOrigenDestino(QWidget* padre = nullptr);
};

// A catalogue window with an account column that F3 searches.
class FrmCatalogoConCuenta : public FrmCatalogo {
    Q_OBJECT
public:
    FrmCatalogoConCuenta(MiembroCatalogo miembro, int columnaCuenta, int anchoCuenta, QWidget* padre);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int columnaCuenta_;
    int anchoCuenta_;
};

class frmALMACEN : public FrmCatalogoConCuenta {
    Q_OBJECT
public:
    explicit frmALMACEN(QWidget* padre = nullptr);
};

class frmPartidasAlternas : public FrmCatalogoConCuenta {
    Q_OBJECT
public:
    explicit frmPartidasAlternas(QWidget* padre = nullptr);
    // Prints its own list.
    void AbreImpresion(const QString& forma) override;
};

// The entry and exit types: the kind chosen above the grid decides the rows listed and written.
class frmTipoEntradaSalida : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmTipoEntradaSalida(QWidget* padre = nullptr);

    QRadioButton* opcSALIDA = nullptr;
    QRadioButton* opcENTRADA = nullptr;
};

// The asset locations; the print button prints the list in the order last chosen.
class frmUbicaciones : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmUbicaciones(QWidget* padre = nullptr);
    void AbreImpresion(const QString& forma) override;
};

}  // namespace provexa::catalogos
