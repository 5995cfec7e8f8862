-- Public works by contract: contracts with their changes and payments, investment types with
-- their funds, and the data of the expenses workbook. (Comments on a table go inside its
-- CREATE statement.)
GO

CREATE TABLE COM_VD_ControldeObra (
    -- One contract row per folio (OBR_FolioInterno 0, OBR_TipoObra 'ALTA') and its movement
    -- rows 1, 2, ...: 'AM' extension, 'RD' reduction, 'RE' rescheduling, 'RA' and 'RR'
    -- rescheduling with extension or reduction, 'PG' payment. Rows are never deleted: a
    -- cancelled contract or movement has OBR_Estatus 'B'. Accounts and cost centres are
    -- formatted keys (levels joined by one blank). Contracts keep the descriptions of their
    -- investment type and fund, not their keys. VersionFila: the contract row's version, claimed
    -- by its cancellation (a workstation that loaded the contract before another changed it is
    -- refused).
    OBR_Folio INT NOT NULL,
    OBR_FolioInterno INT NOT NULL,
    OBR_TipoObra VARCHAR(4) NULL,
    OBR_Estatus VARCHAR(1) NOT NULL DEFAULT 'A',
    OBR_Contrato VARCHAR(35) NULL,
    OBR_Fecha DATETIME NULL,
    OBR_OficioAutorizacion VARCHAR(30) NULL,
    OBR_OficioModificatorio VARCHAR(30) NULL,
    OBR_NumerodeObra VARCHAR(20) NULL,
    OBR_NombredeObra VARCHAR(100) NULL,
    OBR_FechadeEjecucionIni DATETIME NULL,
    OBR_FechadeEjecucionFin DATETIME NULL,
    OBR_RFCContratista VARCHAR(20) NULL,
    OBR_Contratista VARCHAR(80) NULL,
    OBR_Programa VARCHAR(50) NULL,
    OBR_Fondo VARCHAR(50) NULL,
    OBR_Origen VARCHAR(50) NULL,
    OBR_TipoInversion VARCHAR(50) NULL,
    OBR_Cuenta VARCHAR(50) NULL,
    OBR_CCosto VARCHAR(50) NULL,
    OBR_CuentaSupervision VARCHAR(50) NULL,
    OBR_CCostoSupervision VARCHAR(50) NULL,
    OBR_Importe NUMERIC(18,4) NULL DEFAULT 0,
    OBR_ImporteMOV NUMERIC(18,4) NULL DEFAULT 0,
    OBR_FechaMov DATETIME NULL,
    OBR_NoOrdendePago VARCHAR(30) NULL,
    OBR_NoReferencia VARCHAR(30) NULL,
    OBR_ConceptoMov VARCHAR(50) NULL,
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (OBR_Folio, OBR_FolioInterno)
);
GO

CREATE TABLE COM_VD_TipoInversionFondo (
    -- Investment types (TII_Renglon 0) and their funds (1, 2, ... in order); every fund row
    -- repeats the description of its type.
    TII_Clave INT NOT NULL,
    TII_Renglon INT NOT NULL,
    TII_TipoDescripcion VARCHAR(50) NULL,
    TII_FondoDescripcion VARCHAR(50) NULL,
    PRIMARY KEY (TII_Clave, TII_Renglon)
);
GO

CREATE TABLE COM_VDDatosRepGastos (
    -- What the expenses workbook was last built with, per account and cost centre (an empty
    -- cost centre when none was given); the investment workbook reads Ministrado. An empty
    -- rescheduled period is Null.
    Cuenta VARCHAR(50) NOT NULL,
    CCostos VARCHAR(50) NOT NULL,
    Acuerdo VARCHAR(50) NULL,
    FechaIni DATETIME NULL,
    FechaFin DATETIME NULL,
    TipoInversion VARCHAR(50) NULL,
    OficioAutorizacion VARCHAR(50) NULL,
    FechaIniRep DATETIME NULL,
    FechaFinRep DATETIME NULL,
    Ministrado NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (Cuenta, CCostos)
);
GO
