-- Quotations, purchase orders with their extra data, payment schedule, follow-up (cancelled
-- lines, release, paid marks, instalments) and energy orders. (Comments on a table go inside
-- its CREATE statement.)
GO

CREATE TABLE COM_SolicCOTC (
    -- Request for quotation: one row per supplier asked, found by the purchasing number of the
    -- request, the group of one generation and the supplier's number inside the group.
    -- SMSC_FolioORC is the order made from it (0 none); SCOC_Estatus is 'D' once that order was
    -- cancelled. VersionFila goes up with every write of the row or of its lines, so a capture
    -- loaded before another write is refused instead of writing old values back.
    SMSC_ConsecCOM INT NOT NULL,
    SCOC_Grupo INT NOT NULL,
    SCOC_Numero INT NOT NULL,
    SCOC_FechaELAB DATETIME NULL,
    SCOC_HoraELAB DATETIME NULL,
    PRO_Clave INT NOT NULL
        REFERENCES GEN_Proveedor (PRO_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    SMSC_Consecutivo INT NOT NULL
        REFERENCES COM_SolicMaterialC (SMSC_Consecutivo) DEFERRABLE INITIALLY IMMEDIATE,
    SCOC_Cotizo VARCHAR(60) NULL,
    TIM_Clave INT NULL,
    SCOC_FormaPAGO VARCHAR(250) NULL,
    SCOC_Observaciones VARCHAR(250) NULL,
    SCOC_FechaCOT DATETIME NULL,
    SCOC_HoraCOT DATETIME NULL,
    SMSC_FolioORC INT NULL DEFAULT 0,
    SCOC_SenCuadro BIT NULL DEFAULT 0,
    SCOC_Estatus VARCHAR(1) NULL DEFAULT '',
    SCOC_ElabCuadro VARCHAR(60) NULL,
    SCOC_FechaCuadro DATETIME NULL,
    SCOC_HoraCuadro DATETIME NULL,
    SCOC_ObseCuadro VARCHAR(250) NULL,
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero)
);
GO

CREATE TABLE COM_SolicCOTD (
    -- Lines of a quotation, one per request line sent to the supplier.
    SMSC_ConsecCOM INT NOT NULL,
    SCOC_Grupo INT NOT NULL,
    SCOC_Numero INT NOT NULL,
    SCOC_Renglon INT NOT NULL,
    SCOC_FechaELAB DATETIME NULL,
    PRD_Codigo VARCHAR(24) NOT NULL
        REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    SMSD_Descripcion VARCHAR(250) NULL,
    SMSD_SubCta INT NULL,
    SMSD_SSubCta INT NULL,
    SMSD_SSSubCta INT NULL,
    SCOC_Cantidad NUMERIC(18,4) NULL,
    SCOC_UnidadM VARCHAR(8) NULL,
    SCOC_Marca VARCHAR(10) NULL,
    SCOC_TiempoENT INT NULL,
    SCOC_PrecioUNITARIO NUMERIC(18,4) NULL,
    SCOC_Importe NUMERIC(18,4) NULL,
    SCOC_Impuesto NUMERIC(18,4) NULL,
    SCOC_Total NUMERIC(18,4) NULL,
    SCOC_Estatus VARCHAR(1) NULL DEFAULT '',
    SMSD_Cuenta VARCHAR(50) NULL,
    SMSD_CCostos VARCHAR(50) NULL,
    SMSD_Partida VARCHAR(30) NULL,
    PRIMARY KEY (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SCOC_Renglon),
    FOREIGN KEY (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero)
        REFERENCES COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_FormaPagoCotizacion (
    -- Payment terms of one quotation: one row per line of the scheme (1 the form of payment,
    -- 2 the remaining balance), written by COM_GuardaFormaPago after the quotation is stored.
    -- Besides the columns read back it keeps what the procedure receives: the line number
    -- (PAG_Consecutivo), the amount per period (PAG_ImportePeriodo) and the quotation's total
    -- (PAG_Total); PAG_FechaEstimada is the estimated payment date the orders copy.
    SMSC_ConsecCOM INT NOT NULL,
    SCOC_Grupo INT NOT NULL,
    SCOC_Numero INT NOT NULL,
    PAG_Consecutivo INT NOT NULL,
    PAG_FormaPago SMALLINT NULL,
    PAG_PorcAnticipo NUMERIC(18,4) NULL,
    PAG_ImporteAnticipo NUMERIC(18,4) NULL,
    PAG_DiasCredito INT NULL,
    PAG_Periodos INT NULL,
    PAG_ImportePeriodo NUMERIC(18,4) NULL,
    PAG_Detalle VARCHAR(250) NULL,
    TIM_Clave INT NULL,
    PAG_Total NUMERIC(18,4) NULL,
    PAG_FechaEstimada DATETIME NULL,
    PRIMARY KEY (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, PAG_Consecutivo),
    FOREIGN KEY (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero)
        REFERENCES COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_OrdenCOMPRA (
    -- Purchase order header, found by its folio. Columns the generation does not write take
    -- these defaults: the release date and time 1900-01-01 (not released), not released, not
    -- for several requests. ORDC_EstatusC: '' issued, 'P' partly received, 'T' totally
    -- received, 'C' cancelled. ORDC_EntregarEN: the key of the delivery warehouse, negative for
    -- a direct charge, 0 none.
    -- Orders reach remote sites without their requests, so SMSC_Consecutivo carries no
    -- reference.
    SMSC_FolioORC INT NOT NULL PRIMARY KEY,
    ORDC_FechaELAB DATETIME NULL,
    ORDC_HoraELAB DATETIME NULL,
    DYD_ClaveDire INT NULL,
    DYD_ClaveDepa INT NULL,
    SDD_ClaveSubDire INT NULL,
    SMSC_Tipo1SolMA SMALLINT NULL,
    SMSC_Tipo2SolMA SMALLINT NULL,
    ORDC_TipoORDEN SMALLINT NULL,
    ORDC_EntregarEN INT NULL,
    SMSC_ConsecCOM INT NULL,
    SCOC_Grupo INT NULL,
    SCOC_Numero INT NULL,
    SMSC_Consecutivo INT NULL,
    PRO_Clave INT NOT NULL
        REFERENCES GEN_Proveedor (PRO_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    ORDC_FormaPago VARCHAR(500) NULL,
    TIM_Clave INT NULL,
    ORDC_EstatusC VARCHAR(1) NULL DEFAULT '',
    ORDC_SinValidarPpto BIT NULL DEFAULT 0,
    ORDC_FechaLib DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
    ORDC_HoraLib DATETIME NULL DEFAULT '1900-01-01 00:00:00',
    ORDC_Liberada BIT NULL DEFAULT 0,
    ORDC_FechaCan DATETIME NULL,
    ORDC_MulSolic BIT NULL DEFAULT 0,
    -- 1 when the order committed its lines with their tax, 0 without (PAR_SepararIVA as it was
    -- when the order was issued): a cancellation gives back what was committed. Null on orders
    -- issued before it was kept.
    ORDC_PptoConImpuesto BIT NULL,
    -- Goes up with every reprint that rewrites the order, so a window that loaded it before
    -- another workstation's change cannot write over it.
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE COM_OrdenCOMPRAD (
    -- Lines of a purchase order, numbered 1, 2, 3 ... over the lines written. The receipts find
    -- a line by order and product code; the line number stays the key.
    -- The DOC_ columns count, per line, what was received, returned, cancelled and returned for
    -- good, with the folio and date of the last of each; DOC_CantSaldo is what is still pending.
    -- ORDC_EstatusD is the line's status (one reader calls it the line's ORDC_EstatusC).
    SMSC_FolioORC INT NOT NULL
        REFERENCES COM_OrdenCOMPRA (SMSC_FolioORC) DEFERRABLE INITIALLY IMMEDIATE,
    ORDC_Renglon INT NOT NULL,
    ORDC_FechaELAB DATETIME NULL,
    PRD_Codigo VARCHAR(24) NOT NULL
        REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    SMSD_Descripcion VARCHAR(250) NULL,
    SMSD_Cuenta VARCHAR(50) NULL,
    SMSD_CCostos VARCHAR(50) NULL,
    SMSD_Partida VARCHAR(30) NULL,
    SMSD_SubCta INT NULL,
    SMSD_SSubCta INT NULL,
    SMSD_SSSubCta INT NULL,
    ORDC_UnidadM VARCHAR(8) NULL,
    ORDC_Marca VARCHAR(10) NULL,
    ORDC_TiempoENT INT NULL,
    ORDC_Cantidad NUMERIC(18,4) NULL,
    ORDC_PrecioUNITARIO NUMERIC(18,4) NULL,
    ORDC_Importe NUMERIC(18,4) NULL,
    ORDC_Impuesto NUMERIC(18,4) NULL,
    ORDC_Total NUMERIC(18,4) NULL,
    ORDC_EstatusD VARCHAR(1) NULL DEFAULT '',
    DOC_CantEntrada NUMERIC(18,4) NULL DEFAULT 0,
    DOC_FolioUltEntrada INT NULL DEFAULT 0,
    DOC_FechaUltEntrada DATETIME NULL,
    DOC_CantDevuelta NUMERIC(18,4) NULL DEFAULT 0,
    DOC_FolioUltDevol INT NULL DEFAULT 0,
    DOC_FechaUltDevol DATETIME NULL,
    DOC_CantCancelada NUMERIC(18,4) NULL DEFAULT 0,
    DOC_FolioUltCancel INT NULL DEFAULT 0,
    DOC_FechaUltCancel DATETIME NULL,
    DOC_CantDevueltaDef NUMERIC(18,4) NULL DEFAULT 0,
    DOC_FolioUltDevolDef INT NULL DEFAULT 0,
    DOC_FechaUltDevolDef DATETIME NULL,
    DOC_CantSaldo NUMERIC(18,4) NULL,
    PRIMARY KEY (SMSC_FolioORC, ORDC_Renglon)
);
GO

CREATE TABLE COM_OrdenCompra_Datos (
    -- Extra printed data of an order, at most one row per order. NombreProg, NombreSprog and
    -- NombreObra hold the programme, sub-programme and work keys, not their names. Formulo and
    -- ControlPresupuestal are the signers accepted when the order was issued (Null for orders
    -- issued before they were kept: a reprint then prints the names of the counter file).
    SMSC_FolioORC INT NOT NULL PRIMARY KEY
        REFERENCES COM_OrdenCOMPRA (SMSC_FolioORC) DEFERRABLE INITIALLY IMMEDIATE,
    NombreProg VARCHAR(30) NULL,
    NombreSprog VARCHAR(30) NULL,
    NombreObra VARCHAR(30) NULL,
    Solicito VARCHAR(100) NULL,
    Dependencia VARCHAR(100) NULL,
    Unidad VARCHAR(100) NULL,
    NumReq VARCHAR(50) NULL,
    Unidad1 VARCHAR(100) NULL,
    NumReq1 VARCHAR(50) NULL,
    FechaCompromiso DATETIME NULL,
    TipoMaterial VARCHAR(100) NULL,
    Laboratorio BIT NULL DEFAULT 0,
    ChequeUrgente BIT NULL DEFAULT 0,
    Formulo VARCHAR(100) NULL,
    ControlPresupuestal VARCHAR(100) NULL
);
GO

CREATE TABLE COM_FormaPagoOC (
    -- Payment schedule of an order: copied from the first line of the quotation's terms, or
    -- made by COM_GeneraListaPagosOC for the orders of contract and assigned requests.
    -- SCH_Folio is the cheque request that pays the row (0 none). The database initialisation
    -- does not empty this table, so it carries no reference to the order.
    SMSC_FolioORC INT NOT NULL,
    SMSC_Consecutivo INT NULL,
    SMSC_ConsecCOM INT NULL,
    SCOC_Grupo INT NULL,
    SCOC_Numero INT NULL,
    PAG_FormaPago SMALLINT NULL,
    PAG_Consecutivo INT NOT NULL,
    PAG_ImportePago NUMERIC(18,4) NULL,
    PAG_ImporteDcto NUMERIC(18,4) NULL,
    PAG_FechaEstimada DATETIME NULL,
    PAG_Generada BIT NULL DEFAULT 0,
    PAG_ImportePagado NUMERIC(18,4) NULL DEFAULT 0,
    PAG_PermiteActualizarPago BIT NULL DEFAULT 0,
    SCH_Folio INT NULL DEFAULT 0,
    PRIMARY KEY (SMSC_FolioORC, PAG_Consecutivo)
);
GO

CREATE TABLE COM_OrdenCompraD_DatosCancel (
    -- Log of cancelled order lines: one row per cancellation of a line's pending quantity,
    -- never updated or deleted. A line whose balance comes back may be cancelled again, so the
    -- order and line do not form a key.
    SMSC_FolioORC INT NOT NULL,
    ORDC_Renglon INT NOT NULL,
    DAT_Motivo VARCHAR(250) NULL,
    DAT_CAncelPor VARCHAR(10) NULL,
    DAT_Pendiente NUMERIC(18,4) NULL,
    DAT_PUnitario NUMERIC(18,4) NULL,
    DAT_Importe NUMERIC(18,4) NULL,
    DAT_Impuesto NUMERIC(18,4) NULL,
    DAT_Total NUMERIC(18,4) NULL,
    DAT_Cuenta VARCHAR(50) NULL,
    DAT_CCostos VARCHAR(50) NULL,
    DAT_Fecha DATETIME NULL
);
GO

CREATE TABLE COM_LiberacionORDENCOMPRA (
    -- Release date of each released order (the release date 1900-01-01 means not released).
    -- The release window inserts the order's row or updates it; the unique index keeps two
    -- workstations releasing the same order at once from leaving two rows.
    SMSC_FolioORC INT NOT NULL,
    COM_FechaLIBERACION DATETIME NOT NULL
);
GO

CREATE UNIQUE INDEX UX_LiberacionORDENCOMPRA_Folio ON COM_LiberacionORDENCOMPRA (SMSC_FolioORC);
GO

CREATE TABLE COM_OrdenCompraPagada (
    -- Paid marks of an order, written only by COM_DefineOCPagada. The live mark of an order is
    -- its newest row whose PAG_Estatus is not 'C' ('T' paid in full, 'P' partly paid). The
    -- journal-entry type is as wide as the payouts that pass theirs.
    PAG_FolioOC INT NOT NULL
        REFERENCES COM_OrdenCOMPRA (SMSC_FolioORC) DEFERRABLE INITIALLY IMMEDIATE,
    PAG_Consecutivo INT NOT NULL,
    PAG_Estatus VARCHAR(1) NULL,
    PAG_Total NUMERIC(18,4) NULL,
    PAG_Poliza INT NULL,
    PAG_Tipo VARCHAR(5) NULL,
    PAG_Fecha DATETIME NULL,
    -- The purchase receipt (format and folio) a partial mark settled; Null on a payment in full
    -- and on partial marks written before receipts were recorded (such a mark kept as 'C'
    -- beneath a payment in full takes format 0 with no folio: it stands for its day's receipts).
    PAG_ForClaveEntrada INT NULL,
    PAG_FolioEntrada INT NULL,
    PRIMARY KEY (PAG_FolioOC, PAG_Consecutivo)
);
GO

CREATE TABLE COM_OrdenCompraParcialidades (
    -- Instalments of a partly received order: one row per purchase receipt marked with a
    -- payment request, numbered 1, 2, 3 ... within the order. OCP_Entrada is the receipt's
    -- folio (the receipts are created later in the script, so it carries no reference); the
    -- database initialisation does not empty this table, so it carries none to the order.
    OCP_Folio INT NOT NULL,
    OCP_Parcialidad INT NOT NULL,
    OCP_Entrada INT NULL,
    OCP_Importe NUMERIC(18,4) NULL,
    OCP_Impuesto NUMERIC(18,4) NULL,
    OCP_Total NUMERIC(18,4) NULL,
    PRIMARY KEY (OCP_Folio, OCP_Parcialidad)
);
GO

CREATE TABLE COM_OrdenEnergeticos (
    -- Energy (fuel and lubricant) order header, found by its folio. OEN_Estatus 'G' saved,
    -- 'C' cancelled. The order's cost centre lives in its lines.
    -- Supplier, vehicle and driver are 0 when none (a private vehicle is described in free
    -- text), so they carry no references; the vehicle and driver tables are also created later
    -- in the script.
    OEN_Folio INT NOT NULL PRIMARY KEY,
    OEN_Fecha DATETIME NULL,
    OEN_Direccion INT NULL,
    OEN_SubDireccion INT NULL DEFAULT 0,
    OEN_Departamento INT NULL,
    OEN_Proveedor INT NULL DEFAULT 0,
    OEN_Vehiculo INT NULL DEFAULT 0,
    OEN_Conductor INT NULL DEFAULT 0,
    OEN_Observaciones VARCHAR(250) NULL,
    OEN_SubTotal NUMERIC(18,4) NULL,
    OEN_Impuestos NUMERIC(18,4) NULL,
    OEN_Total NUMERIC(18,4) NULL,
    OEN_Estatus VARCHAR(1) NULL,
    OEN_Observaciones2 VARCHAR(250) NULL,
    OEN_Observaciones3 VARCHAR(250) NULL,
    OEN_Tipo SMALLINT NULL DEFAULT 0,
    OEN_Cuenta SMALLINT NULL DEFAULT 0,
    OEN_Particular BIT NULL DEFAULT 0,
    OEN_VehiculoDesc VARCHAR(100) NULL,
    OEN_ConductorNom VARCHAR(100) NULL,
    -- Row version: a change or cancel claims the order as it was loaded (no lost updates).
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE COM_OrdenEnergeticosDet (
    -- Lines of an energy order, numbered by the grid row they came from (skipped rows leave
    -- gaps).
    OED_Folio INT NOT NULL
        REFERENCES COM_OrdenEnergeticos (OEN_Folio) DEFERRABLE INITIALLY IMMEDIATE,
    OED_Renglon INT NOT NULL,
    OED_Producto VARCHAR(24) NOT NULL
        REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    OED_Descripcion VARCHAR(250) NULL,
    OED_Unidad VARCHAR(30) NULL,
    OED_Cuenta VARCHAR(50) NULL,
    OED_CCostos VARCHAR(50) NULL,
    OED_Cantidad NUMERIC(18,4) NULL,
    OED_PrecioUnitario NUMERIC(18,4) NULL,
    OED_Importe NUMERIC(18,4) NULL,
    OED_Impuesto NUMERIC(18,4) NULL,
    OED_Total NUMERIC(18,4) NULL,
    OED_Meta INT NULL DEFAULT 0,
    OED_Actividad INT NULL DEFAULT 0,
    PRIMARY KEY (OED_Folio, OED_Renglon)
);
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_COM_OrdenCOMPRA_PRO_Clave ON COM_OrdenCOMPRA (PRO_Clave);
CREATE INDEX IX_COM_OrdenCOMPRAD_PRD_Codigo ON COM_OrdenCOMPRAD (PRD_Codigo);
CREATE INDEX IX_COM_OrdenEnergeticosDet_OED_Producto ON COM_OrdenEnergeticosDet (OED_Producto);
CREATE INDEX IX_COM_SolicCOTC_SMSC_Consecutivo ON COM_SolicCOTC (SMSC_Consecutivo);
CREATE INDEX IX_COM_SolicCOTC_PRO_Clave ON COM_SolicCOTC (PRO_Clave);
CREATE INDEX IX_COM_SolicCOTD_PRD_Codigo ON COM_SolicCOTD (PRD_Codigo);
GO

-- The orders of a request: issuing an order checks what the request's live orders already take,
-- which would otherwise read every order header of the company.
CREATE INDEX IX_COM_OrdenCOMPRA_SMSC_Consecutivo ON COM_OrdenCOMPRA (SMSC_Consecutivo);
GO
