#pragma once
// Which of the two requisition windows a company works with and the company values that shape
// them. Every client-specific behaviour of the requisitions is decided here, by the company's
// name (a case-sensitive substring test), so no other file of the area looks at the name.

#include <QString>

#include "accountinglink/contexto_sesion.h"

namespace provexa::requisiciones {

enum class VarianteRequisicion {
    Estandar,   // frmREQUISICIONES: lines in grid rows from 0
    Extendida,  // frmRequisicionesNueva: a title row 0, lines from row 1, stock per warehouse
};

// The window a company opens from the menu: the extended one for two client municipalities.
VarianteRequisicion VariantePorEmpresa(const QString& nombreEmpresa);
// The registered name of the window of a variant.
QString NombreForma(VarianteRequisicion variante);

struct ConfiguracionRequisicion {
    VarianteRequisicion variante = VarianteRequisicion::Estandar;
    bool enlaceContable = false;
    bool soloCuenta = false;     // EMP_PttosValidarSoloCuenta
    bool cuentaYCCosto = false;  // EMP_PttosValidarCuentayCCosto
    bool mixto = false;          // EMP_PttosValidarMixto
    bool sinPresupuesto = false; // EMP_CapturarSolicitudesSinPresupuesto
    bool validarRequisiciones = false;  // EMP_PttosValidarRequisiciones
    int nivelDepto = 0;          // EMP_PttosNivelDeptoenCuenta
    QString nombreEmpresa;
    // Account levels that hold the product's line, sub-line, sub-sub-line and sub-sub-sub-line.
    int nivelLinea = 0, nivelSubLinea = 0, nivelSubSubLinea = 0, nivelSubSubSubLinea = 0;
    int nivelPartida = 0;  // EMP_PttosNivelPartidaenCuenta: which of the four is the budget item
    int decimalesRedondeo = 2;
    int almacenUsuario = 0;  // the user's warehouse; 0 none
    int empresa = 0;         // the company's key
    long usuario = 0;        // the user its saves, postings and cancels are audited under

    // From the company parameters, the company's name, the context's company and user and the
    // session's warehouse of the user.
    static ConfiguracionRequisicion DeSesion(const ContextoSesion& ctx, VarianteRequisicion variante);

    bool Extendida() const { return variante == VarianteRequisicion::Extendida; }
    // The grid's first line row (the extended grid's row 0 holds the titles).
    int PrimeraFila() const { return Extendida() ? 1 : 0; }
    // The cost-centre columns of the lines are hidden.
    bool CCostoOcultoEnRejilla() const;
    // The standard grid lets the user type the account and cost-centre levels.
    bool NivelesEditables() const;
    // The standard grid checks the account and cost centre of a line as the cursor leaves them.
    bool RevisaCuentasAlSalir() const { return enlaceContable && !Extendida() && !NivelesEditables(); }
    // The account level that shows the budget item; 0 none.
    int NivelPartida() const;

    // How a line's account is derived from its product and the destination.
    enum class Derivacion {
        Ninguna,           // nothing derived
        RespetaTecleadas,  // the classification keys and level 1 go only into empty cells
        Sobrescribe,       // every derived level written
        VaciaNivel1,       // (extended) only level 1 emptied
    };
    Derivacion DerivacionCuenta() const;
};

}  // namespace provexa::requisiciones
