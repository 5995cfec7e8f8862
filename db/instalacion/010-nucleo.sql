-- Core data services: the company's own rows, folio reservations, the audit log and the
-- remembered captures. (Comments on a table go inside its CREATE statement.)
GO

CREATE TABLE GEN_Empresa (
    -- The company described by this database (one row). Columns the parameters read without a
    -- default are NOT NULL with a default, so a company created with only its key and name loads.
    -- VersionFila goes up with every save of the company data editor (which writes this row, the
    -- company's parameters, labels and account lists together) and with every other write of a
    -- setting that editor shows, so an editor opened before such a write cannot save over it.
    EMP_Clave SMALLINT NOT NULL PRIMARY KEY,
    EMP_Nombre VARCHAR(100) NOT NULL DEFAULT '',
    EMP_CalleNumero VARCHAR(50) NOT NULL DEFAULT '',
    EMP_Referencia VARCHAR(50) NOT NULL DEFAULT '',
    EMP_Colonia VARCHAR(30) NOT NULL DEFAULT '',
    EMP_CodigoPostal VARCHAR(5) NOT NULL DEFAULT '',
    EMP_Ciudad VARCHAR(30) NOT NULL DEFAULT '',
    EMP_Estado VARCHAR(30) NOT NULL DEFAULT '',
    EMP_Pais VARCHAR(10) NOT NULL DEFAULT '',
    EMP_Telefono VARCHAR(40) NOT NULL DEFAULT '',
    EMP_Fax VARCHAR(20) NOT NULL DEFAULT '',
    EMP_Email VARCHAR(50) NOT NULL DEFAULT '',
    EMP_RFC VARCHAR(13) NOT NULL DEFAULT '',
    EMP_RutaFisicaRespaldo VARCHAR(255) NULL,
    EMP_RutaLogicaRespaldo VARCHAR(255) NULL,
    EMP_Provider VARCHAR(50) NOT NULL DEFAULT '',
    EMP_DataSource VARCHAR(255) NOT NULL DEFAULT '',
    EMP_UserID VARCHAR(100) NOT NULL DEFAULT '',
    EMP_Password VARCHAR(255) NOT NULL DEFAULT '',
    EMP_NombreBD VARCHAR(128) NOT NULL DEFAULT '',
    EMP_ClaveSupervisorBodega VARCHAR(255) NULL,
    EMP_TipoCodigoProducto BIT NOT NULL DEFAULT 1,
    EMP_SegmentoProducto VARCHAR(24) NOT NULL DEFAULT '999999',
    EMP_EnlaceContable BIT NOT NULL DEFAULT 0,
    EMP_DBaseContable VARCHAR(255) NOT NULL DEFAULT '',
    EMP_CombinaCCostoSLI BIT NOT NULL DEFAULT 0,
    EMP_NivelDeAcoplamientoEnContab SMALLINT NOT NULL DEFAULT 0,
    EMP_ComparaPresupuestoAcumulado SMALLINT NOT NULL DEFAULT 0,
    EMP_CapturarSolicitudesSinPresupuesto BIT NOT NULL DEFAULT 0,
    EMP_SolicAutorizaAutomaticoDireccion BIT NULL DEFAULT 0,
    EMP_PttosValidarSoloCuenta BIT NULL DEFAULT 0,
    EMP_PttosValidarCuentayCCosto BIT NULL DEFAULT 0,
    EMP_PttosValidarMixto BIT NULL DEFAULT 0,
    EMP_UsaMetas BIT NULL DEFAULT 0,
    EMP_PttosNivelDeptoenCuenta SMALLINT NULL DEFAULT 0,
    EMP_PttosNivelPartidaenCuenta SMALLINT NULL DEFAULT 0,
    EMP_PttosNivelLineaenCuenta SMALLINT NULL DEFAULT 0,
    EMP_PttosNivelSubLineaenCuenta SMALLINT NULL DEFAULT 0,
    EMP_PttosNivelSubSubLineaenCuenta SMALLINT NULL DEFAULT 0,
    EMP_PttosNivelSubSubSubLineaenCuenta SMALLINT NULL DEFAULT 0,
    EMP_PttosValidarRequisiciones BIT NULL DEFAULT 0,
    EMP_Logotipo VARCHAR(255) NULL,
    EMP_Linea BIT NULL DEFAULT 1,
    EMP_SLinea BIT NULL DEFAULT 1,
    EMP_SSLinea BIT NULL DEFAULT 0,
    EMP_SSSLinea BIT NULL DEFAULT 0,
    EMP_NomLinea VARCHAR(30) NULL DEFAULT 'CAPITULO',
    EMP_NomSLinea VARCHAR(30) NULL DEFAULT 'PARTIDA',
    EMP_NomSSLinea VARCHAR(30) NULL DEFAULT '',
    EMP_NomSSSLinea VARCHAR(30) NULL DEFAULT '',
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE GEN_Empresa_Parametros (
    -- Operating parameters, one row per company. The keys of a warehouse
    -- (PAR_AlmacenEntregaDirecta, PAR_CONEntregarEn), an origin or destination (PAR_CONUsarEn)
    -- and an asset group (PAR_GrupoVehiculos) live in tables created after this one and hold 0
    -- for "none", so they carry no reference.
    PAR_ClaveEmpresa SMALLINT NOT NULL PRIMARY KEY,
    PAR_ModificarPartida BIT NOT NULL DEFAULT 1,
    PAR_NombreAlmacenista VARCHAR(100) NOT NULL DEFAULT '',
    PAR_NombreControlInventarios VARCHAR(100) NOT NULL DEFAULT '',
    PAR_IdDoctoSMS VARCHAR(50) NULL,
    PAR_IdDoctoSolCot VARCHAR(50) NULL,
    PAR_IdDoctoCuadroCot VARCHAR(50) NULL,
    PAR_IdDoctoOC VARCHAR(50) NULL,
    PAR_IdDoctoRO VARCHAR(50) NULL,
    PAR_IdDoctoEC VARCHAR(50) NULL,
    PAR_IdDoctoRQ VARCHAR(50) NULL,
    PAR_IdDoctoDRQ VARCHAR(50) NULL,
    PAR_IdDoctoOE VARCHAR(50) NULL,
    PAR_IdDoctoOS VARCHAR(50) NULL,
    PAR_RFCProveedor BIT NULL DEFAULT 0,
    PAR_TextoPiePaginaCuadroCot TEXT NULL,
    PAR_MaxRenCapturaSMS SMALLINT NULL DEFAULT 0,
    PAR_CapturaCtasSinRegEnPptos BIT NULL DEFAULT 0,
    PAR_NoPermiteSMS BIT NULL DEFAULT 0,
    PAR_NoPermiteSMSMensaje VARCHAR(255) NULL,
    PAR_AlmacenEntregaDirecta SMALLINT NULL DEFAULT 0,
    PAR_FolioInicialSMS INT NULL DEFAULT 0,
    PAR_CONClaveDire INT NULL DEFAULT 0,
    PAR_CONClaveSubDire INT NULL DEFAULT 0,
    PAR_CONClaveDepa INT NULL DEFAULT 0,
    PAR_CONEntregarEn INT NULL DEFAULT 0,
    PAR_CONUsarEn INT NULL DEFAULT 0,
    PAR_GenPolCtasOrdenConCC BIT NULL DEFAULT 0,
    PAR_SepararIVA BIT NULL DEFAULT 0,
    PAR_CuentaIVA VARCHAR(50) NULL,
    PAR_CuentaAlmacenDeProductos BIT NULL DEFAULT 0,
    PAR_TrimCapturaAvance SMALLINT NULL DEFAULT 0,
    PAR_TrimBlock SMALLINT NULL DEFAULT 0,
    PAR_AgrupadorEnSMS BIT NULL DEFAULT 0,
    PAR_DecimalesRedondeo SMALLINT NULL DEFAULT 2,
    PAR_IdDoctoResguardo VARCHAR(50) NULL,
    PAR_IVARecuperacion BIT NULL DEFAULT 0,
    PAR_CarteraCtaProveedor BIT NULL DEFAULT 0,
    PAR_CtaIVARecuperacion VARCHAR(50) NULL,
    PAR_CapturaFacturas BIT NULL DEFAULT 0,
    PAR_CtaIVARecuperacion0 VARCHAR(50) NULL,
    PAR_CtaIVARecuperacionE VARCHAR(50) NULL,
    PAR_CtaIVARecuperacionAbono VARCHAR(50) NULL,
    PAR_CtaISRHonorarios VARCHAR(50) NULL,
    PAR_CtaISRArrendamientos VARCHAR(50) NULL,
    PAR_CtaAsimilableSueldo VARCHAR(50) NULL,
    PAR_CtaOtrasRetenciones VARCHAR(50) NULL,
    PAR_RetencionesEnCheque BIT NULL DEFAULT 0,
    PAR_CtasOrdenGtosXComp BIT NULL DEFAULT 0,
    PAR_IdDoctoEtiquetaActivo VARCHAR(50) NULL,
    PAR_EtiquetaActivo1 VARCHAR(100) NULL,
    PAR_EtiquetaActivo2 VARCHAR(100) NULL,
    PAR_EspaciosInicioEtiquetaActivo SMALLINT NULL DEFAULT 0,
    PAR_LimiteCajaPagadora NUMERIC(18,4) NULL DEFAULT 0,
    PAR_CtaCajaPagadora VARCHAR(50) NULL,
    PAR_GrupoVehiculos SMALLINT NULL DEFAULT 0,
    PAR_CtaGastoADEFAS VARCHAR(50) NULL,
    PAR_CCGastoADEFAS VARCHAR(50) NULL,
    PAR_MomentoPagadoCheque BIT NULL DEFAULT 0,
    PAR_CtaGastoAlmacen BIT NULL DEFAULT 0,
    PAR_AnioEjercicio SMALLINT NULL DEFAULT 0
);
GO

CREATE TABLE GEN_Empresa_EtiquetasNombres (
    -- Names the company gives to its levels, organisational units and request types.
    EMP_Clave SMALLINT NOT NULL PRIMARY KEY,
    EMP_Linea BIT NOT NULL DEFAULT 1,
    EMP_Slinea BIT NOT NULL DEFAULT 1,
    EMP_SSlinea BIT NOT NULL DEFAULT 0,
    EMP_SSSlinea BIT NOT NULL DEFAULT 0,
    EMP_NomLinea VARCHAR(30) NOT NULL DEFAULT 'CAPITULO',
    EMP_NomSLinea VARCHAR(30) NOT NULL DEFAULT 'PARTIDA',
    EMP_NomSSLinea VARCHAR(30) NOT NULL DEFAULT '',
    EMP_NOMSSSLinea VARCHAR(30) NOT NULL DEFAULT '',
    EMP_NombreDireccion VARCHAR(50) NOT NULL DEFAULT 'Dirección',
    EMP_NombreSubDireccion VARCHAR(50) NOT NULL DEFAULT 'SubDirección',
    EMP_NombreDepartamento VARCHAR(50) NOT NULL DEFAULT 'Departamento',
    EMP_NombreEntregarEn VARCHAR(50) NOT NULL DEFAULT 'Entregar en',
    EMP_NombreParaUsarEn VARCHAR(50) NOT NULL DEFAULT 'Para usar en',
    EMP_NombreSMSTipoOrdinaria VARCHAR(50) NOT NULL DEFAULT 'Ordinaria',
    EMP_NombreSMSTipoUrgente VARCHAR(50) NOT NULL DEFAULT 'Urgente',
    EMP_NombreSMSTipoContrato VARCHAR(50) NOT NULL DEFAULT 'Contrato',
    EMP_NombreSMSTipoAsignadaOrdinaria VARCHAR(50) NOT NULL DEFAULT 'Asignada Ordinaria',
    EMP_NombreSMSTipoAsignadaUrgente VARCHAR(50) NOT NULL DEFAULT 'Asignada Urgente',
    EMP_CtaNivel1 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel2 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel3 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel4 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel5 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel6 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel7 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel8 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CtaNivel9 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CCNivel1 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CCNivel2 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CCNivel3 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CCNivel4 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_CCNivel5 VARCHAR(50) NOT NULL DEFAULT '',
    EMP_NivelImprimirNombreCta SMALLINT NOT NULL DEFAULT 0
);
GO

CREATE TABLE GEN_FolioUtilizado (
    -- Folios held by each workstation while it captures a new document. A folio of a company and
    -- document kind is held by one workstation at a time.
    EMP_Clave SMALLINT NOT NULL,
    FOU_NombreComputadora VARCHAR(30) NOT NULL,
    FOU_ForClave INT NOT NULL,
    FOU_Folio INT NOT NULL,
    PRIMARY KEY (EMP_Clave, FOU_ForClave, FOU_Folio)
);
GO

CREATE TABLE GEN_RememberLastCaptured (
    -- The last value each user captured in a remembered field of a window.
    REM_UserID INT NOT NULL,
    REM_Form VARCHAR(100) NOT NULL,
    REM_Key VARCHAR(100) NOT NULL,
    REM_Value VARCHAR(255) NULL,
    REM_DateLastCaptured VARCHAR(8) NULL,
    PRIMARY KEY (REM_UserID, REM_Form, REM_Key)
);
GO

CREATE TABLE GEN_Bitacora (
    -- Audit log, written only through BIT_InsertarRegistroBitacora.
    BIT_ID INT IDENTITY(1,1) PRIMARY KEY,
    BIT_Modulo SMALLINT NOT NULL,
    BIT_Fecha DATETIME NOT NULL,
    BIT_UsuarioID INT NOT NULL,
    BIT_Accion INT NOT NULL,
    BIT_Descripcion VARCHAR(255) NULL,
    BIT_Computadora VARCHAR(30) NULL
);
GO
