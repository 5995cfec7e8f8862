#pragma once
// frmActivo_Grupo and frmActivo_SubGrupo: the asset groups, and the subgroups of one group, as
// catalogue grid windows with their rules. The group window goes down to the subgroups of its
// current row (button or double-click) and waits hidden; the subgroup window, given its group
// through lee_LINEA, shows the group window again when it closes.

#include <QString>

#include "assets/reglas_grupos.h"
#include "catalogs/forms/frm_catalogo.h"
#include "core/forms/registro_formas.h"

namespace provexa::activos {

class FrmGrupoActivos : public catalogos::FrmCatalogo {
    Q_OBJECT
public:
    explicit FrmGrupoActivos(int nivel, QWidget* padre = nullptr);

    ReglasGrupoActivos& Reglas() { return reglas_; }

private:
    ReglasGrupoActivos reglas_;
};

class frmActivo_Grupo : public FrmGrupoActivos {
    Q_OBJECT
public:
    explicit frmActivo_Grupo(QWidget* padre = nullptr);

    QPushButton* btnSubGrupos = nullptr;

    // The subgroups of the current row's group; nothing when its key cell is empty.
    void AbreSubGrupos();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class frmActivo_SubGrupo : public FrmGrupoActivos, public FormaConContexto {
    Q_OBJECT
public:
    explicit frmActivo_SubGrupo(QWidget* padre = nullptr);

    QPushButton* btnGrupos = nullptr;
    QLabel* lblLIN = nullptr;
    QLabel* lblLINEA = nullptr;
    QLabel* lblLDescripcion = nullptr;

    // The group whose subgroups the window keeps; when already shown its rows are listed again.
    void lee_LINEA(int grupo, const QString& descripcion);
    int GrupoActual() const { return grupo_; }

    void AplicaAntesDeMostrar(const ContextoApertura& contexto) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int grupo_ = 0;
    bool mostrada_ = false;
};

}  // namespace provexa::activos
