/*
 * Ties the name of each fixed-asset window to a function that creates it, so that the form
 * registry can open windows by name. The functions ignore both arguments and build the window
 * without a parent. Most only construct it, but frmActivo must also open successfully, and one
 * class serves two names with different constructor arguments.
 */
#include "assets/forms/formas_activos.h"

#include "assets/forms/frm_activo.h"
#include "assets/forms/frm_activo_bodega.h"
#include "assets/forms/frm_activo_buscar.h"
#include "assets/forms/frm_activo_clasificacion.h"
#include "assets/forms/frm_activo_grupo.h"
#include "assets/forms/frm_activo_movimientos.h"
#include "assets/forms/frm_activo_personal.h"
#include "assets/forms/frm_activo_personal_imp.h"
#include "assets/forms/frm_activo_rep_mov.h"
#include "assets/forms/frm_activo_rep_ubc.h"
#include "assets/forms/frm_activo_resguardo.h"
#include "assets/forms/frm_activo_resguardo_imp.h"
#include "assets/forms/frm_activo_resguardo_mtto.h"
#include "assets/forms/frm_activos_consulta.h"
#include "assets/forms/frm_activos_historial.h"
#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasActivos()
{
    using namespace activos;
    // The return type is written out so that the lambdas agree on QWidget* and not on their own
    // window class.
    RegistraForma(QStringLiteral("frmActivo_Clasificacion"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Clasificacion;
    });
    RegistraForma(QStringLiteral("frmActivo_Grupo"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Grupo;
    });
    RegistraForma(QStringLiteral("frmActivo_SubGrupo"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_SubGrupo;
    });
    RegistraForma(QStringLiteral("frmActivo_Buscar"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Buscar;
    });
    RegistraForma(QStringLiteral("frmActivo_Personal"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Personal;
    });
    RegistraForma(QStringLiteral("frmActivo_Movimientos"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Movimientos;
    });
    RegistraForma(QStringLiteral("frmActivo_Bodega"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Bodega;
    });
    RegistraForma(QStringLiteral("frmActivos_Consulta"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivos_Consulta;
    });
    RegistraForma(QStringLiteral("frmActivo_PersonalImp"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_PersonalImp;
    });
    RegistraForma(QStringLiteral("frmActivo_Rep_Ubc"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Rep_Ubc;
    });
    RegistraForma(QStringLiteral("frmActivo_Rep_Mov"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Rep_Mov;
    });
    // frmActivo::VerResguardo opens this window by this very name and then calls its VerResguardo
    // by name too. A renaming would compile and fail only at run time.
    RegistraForma(QStringLiteral("frmActivo_Resguardo"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_Resguardo;
    });
    RegistraForma(QStringLiteral("frmActivo_ResguardoMttoCompartidos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmActivo_ResguardoMttoCompartidos; });
    // The only window here with a second step: Abre reads the classifications and the accounting
    // mask and can refuse. The window has no owner yet, so it is deleted here, and the null
    // pointer tells the registry that nothing was opened. The explicit return type is required,
    // since one path returns the window and another returns nullptr.
    RegistraForma(QStringLiteral("frmActivo"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* f = new frmActivo;
        if (f->Abre()) return f;
        delete f;
        return nullptr;
    });
    RegistraForma(QStringLiteral("frmActivo_ResguardoImp"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_ResguardoImp;
    });
    RegistraForma(QStringLiteral("frmActivos_Historial"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivos_Historial;
    });
    // Same class as frmActivo_ResguardoMttoCompartidos above, but built with false where that one
    // takes the constructor's default. A change to the class therefore reaches both names.
    RegistraForma(QStringLiteral("frmActivo_ResguardoMtto"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmActivo_ResguardoMttoCompartidos(false);
    });
}

}  // namespace provexa
