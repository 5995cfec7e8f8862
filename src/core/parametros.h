#pragma once
// The company parameters and the institution data, one process-wide record each, loaded at
// login from GEN_Empresa, GEN_Empresa_Parametros and GEN_Empresa_EtiquetasNombres.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

class CParametros {
public:
    // GEN_Empresa
    QString EMP_Provider, EMP_DataSource, EMP_UserID, EMP_Password, EMP_NombreBD;
    bool EMP_TipoCodigoProducto = false;
    QString EMP_SegmentoProducto;
    bool EMP_EnlaceContable = false;
    QString EMP_DBaseContableCta;
    bool EMP_CombinaCCostoSLI = false;
    int EMP_NivelDeAcoplamientoEnContab = 0;
    int EMP_ComparaPresupuestoAcumulado = 0;
    bool EMP_CapturarSolicitudesSinPresupuesto = false;
    bool EMP_SolicAutorizaAutomaticoPorDireccion = false;
    bool EMP_PttosValidarSoloCuenta = false;
    bool EMP_PttosValidarCuentayCCosto = false;
    bool EMP_PttosValidarMixto = false;
    bool EMP_UsaMetas = false;
    int EMP_PttosNivelDeptoenCuenta = 0;
    int EMP_PttosNivelPartidaenCuenta = 0;
    int EMP_PttosNivelLineaenCuenta = 0;
    int EMP_PttosNivelSubLineaenCuenta = 0;
    int EMP_PttosNivelSubSubLineaenCuenta = 0;
    int EMP_PttosNivelSubSubSubLineaenCuenta = 0;
    bool EMP_PttosValidarRequisiciones = false;
    QString EMP_CalleNumero, EMP_Referencia, EMP_Colonia, EMP_Telefono, EMP_Fax, EMP_Email, EMP_Logotipo;

    // GEN_Empresa_Parametros
    bool EMP_CambiarPartida = false;
    QString EMP_NombreAlmacenista, EMP_NombreControldeInventarios;
    QString PAR_IdDoctoSMS, PAR_IdDoctoSolCot, PAR_IdDoctoCuadroCot, PAR_IdDoctoOC, PAR_IdDoctoRO, PAR_IdDoctoEC,
        PAR_IdDoctoRQ, PAR_IdDoctoDRQ, PAR_IdDoctoOE, PAR_IdDoctoOS;
    bool PAR_RFCProveedor = false;
    QString PAR_TextoPiePaginaCuadroCot;
    int PAR_MaxRenCapturaSMS = 0;
    bool PAR_CapturaCtasSinRegEnPptos = false;
    bool PAR_NoPermiteSMS = false;
    QString PAR_NoPermiteSMSMensaje;
    int PAR_AlmacenEntregaDirecta = 0;
    long PAR_FolioInicialSMS = 0;
    long PAR_CONClaveDire = 0, PAR_CONClaveSubDire = 0, PAR_CONClaveDepa = 0, PAR_CONEntregarEn = 0, PAR_CONUsarEn = 0;
    bool PAR_GenPolCtasOrdenConCC = false;
    bool PAR_SepararIVA = false;
    QString PAR_CuentaIVA;
    int PAR_TrimCapturaAvance = 0;
    int PAR_TrimBlock = 0;
    bool PAR_AgrupadorEnSMS = false;
    int PAR_DecimalesRedondeo = 0;
    QString PAR_IdDoctoResguardo;
    bool PAR_IVARecuperacion = false;
    bool PAR_CarteraCtaProveedor = false;
    QString PAR_CtaIVARecuperacion;
    bool PAR_CapturaFacturas = false;
    QString PAR_CtaIVARecuperacion0, PAR_CtaIVARecuperacionE, PAR_CtaIVARecuperacionAbono;
    QString PAR_IdDoctoEtiquetaActivo, PAR_EtiquetaActivo1, PAR_EtiquetaActivo2;
    int PAR_EspaciosInicioEtiquetaActivo = 0;
    double PAR_LimiteCajaPagadora = 0;
    QString PAR_CtaCajaPagadora;
    int PAR_GrupoVehiculos = 0;
    bool PAR_MomentoPagadoCheque = false;
    int PAR_AnioEjercicio = 0;

    // GEN_Empresa_EtiquetasNombres
    bool EMP_Linea = false, EMP_Slinea = false, EMP_SSlinea = false, EMP_SSSlinea = false;
    QString EMP_NomLinea, EMP_NomSLinea, EMP_NomSSLinea, EMP_NOMSSSLinea;
    QString EMP_NombreDireccion, EMP_NombreSubDireccion, EMP_NombreDepartamento, EMP_NombreEntregarEn,
        EMP_NombreParaUsarEn;
    QString EMP_NombreSMSTipoOrdinaria, EMP_NombreSMSTipoUrgente, EMP_NombreSMSTipoContrato,
        EMP_NombreSMSTipoAsignadaOrdinaria, EMP_NombreSMSTipoAsignadaUrgente;
    QString EMP_CtaNivel[10];  // captions of account levels 1 to 9 (index 0 unused)
    QString EMP_CCNivel[6];    // captions of cost-centre levels 1 to 5 (index 0 unused)
    int EMP_NivelImprimirNombreCta = 0;

    // Set by the accounting link when it reads the masks.
    int EMP_NivelesCuenta = 0;
    int EMP_NivelesCCosto = 0;

    // Loads every field above for company `empresa` from `con`. A missing company row, a Null
    // in a required column or a missing column is an error left in Err() for the caller
    // (false); the fields already copied keep their new values.
    bool LeerParametros(const sql::ConexionRef& con, int empresa);

    // Width of an account (cost-centre) level counted from 0; out of range: the error handler
    // speaks and the result is 0.
    int EMP_LongitudCuenta(int nivel) const;
    int EMP_LongitudCCosto(int nivel) const;
};

class CDBINSGRAL {
public:
    QString CIANOM, ERFC1, CIADIR, CIACOL, CIACODP, CIAPOB;
    // Loads the six fields from the row of company `empresa` on `con`; false (error in Err())
    // when it cannot.
    bool Leer(const sql::ConexionRef& con, int empresa);
};

// The process-wide records, created on first use.
CParametros& Parametros();
CDBINSGRAL& DBINSGRAL();

// The number of product classification levels in use (levels are used from the first down:
// 0 to 4).
int NivelesEnUso();

}  // namespace provexa
