-- Material and service requests, their assignment and payment terms, the purchasing staff and
-- the warehouse requests. (Comments on a table go inside its CREATE statement.)
GO

CREATE TABLE COM_FormaPago (
    -- Forms of payment offered by the assignment dialog and the quotation terms; the flags drive
    -- which fields those dialogs ask for. A Null flag counts as false. The five fixed rows are
    -- seed rows, not part of this script.
    PAG_FormaPago SMALLINT NOT NULL PRIMARY KEY,
    PAG_Descripcion VARCHAR(50) NULL,
    PAG_Porcentaje BIT NULL DEFAULT 0,
    PAG_Plazo BIT NULL DEFAULT 0,
    PAG_DefineRestante BIT NULL DEFAULT 0,
    PAG_SinDefinicionDePago BIT NULL DEFAULT 0,
    PAG_UnaSolaExibicion BIT NULL DEFAULT 0,
    PAG_RedefineImporte BIT NULL DEFAULT 0,
    PAG_Indeterminado BIT NULL DEFAULT 0
);
GO

CREATE TABLE COM_PersonalCOMPRAS (
    -- Purchasing staff. One key may exist once per kind: 1 attends requests, 2 authorises the
    -- comparison table; both kinds are read and written by key and kind, so the kind is part of
    -- the key. Key 0 is the reserved row the look-ups leave out.
    PCO_Clave INT NOT NULL,
    PCO_Tipo SMALLINT NOT NULL,
    PCO_Nombre VARCHAR(60) NULL,
    PRIMARY KEY (PCO_Clave, PCO_Tipo)
);
GO

CREATE TABLE COM_SolicMaterialC (
    -- Header of a material and service request, found by its folio.
    -- SMSC_ParaUsoEn holds the key of the warehouse that delivers (negative: direct charge).
    -- One reader describes it as text, but every reader takes its whole-number value and the
    -- purchase orders copy it as a warehouse key, so it is stored as a number.
    -- SMSC_FolioORC is the folio of the purchase order made from the request; 0 none, 8888888
    -- concluded as quotation only, 9999999 concluded as paid by petty cash (no reference).
    -- PRO_Clave is 0 for requests without a supplier, so it carries no reference.
    SMSC_Consecutivo INT NOT NULL PRIMARY KEY,
    SMSC_FechaSolMA DATETIME NULL,
    SMSC_HoraSolMA DATETIME NULL,
    SMSC_Tipo1SolMA SMALLINT NULL,
    SMSC_Tipo2SolMA SMALLINT NULL,
    SMSC_FechaElab DATETIME NULL,
    SMSC_HoraElab DATETIME NULL,
    DYD_ClaveDire INT NULL,
    SMSC_TitularDire VARCHAR(60) NULL,
    DYD_ClaveDepa INT NULL,
    SMSC_TitularDepa VARCHAR(60) NULL,
    SDD_ClaveSubDire INT NULL,
    SMSC_NombreSD VARCHAR(40) NULL,
    SMSC_TitularSD VARCHAR(60) NULL,
    SMSC_ParaUsoEn INT NULL,
    SMSC_Observaciones VARCHAR(1000) NULL,
    SMSC_CuentaMayor INT NULL,
    SMSC_CentroCosto VARCHAR(50) NULL,
    SMSC_Situacion SMALLINT NULL,
    SMSC_FechaSituac DATETIME NULL,
    SMSC_HoraSituac DATETIME NULL,
    SMSC_ConsecCOM INT NULL DEFAULT 0,
    SMSC_FechaREC DATETIME NULL,
    SMSC_HoraREC DATETIME NULL,
    SMSC_Recibio VARCHAR(60) NULL,
    SMSC_FolioORC INT NULL DEFAULT 0,
    PRO_Clave INT NULL DEFAULT 0,
    SMSC_Estatus VARCHAR(1) NULL DEFAULT '',
    SMSC_GSR BIT NULL DEFAULT 0,
    ALM_Clave INT NULL,
    SMSC_ValidaPresupuesto BIT NULL,
    TOD_Clave INT NULL,
    SMSC_ObsDirector VARCHAR(1000) NULL,
    Usuario_ID INT NULL,
    SMSC_Concentrado BIT NULL DEFAULT 0,
    SMSC_FolioConcentra INT NULL DEFAULT 0,
    AGP_Clave INT NULL,
    -- Row version: every write of the request (its save, an authorisation, a mark, a
    -- conclusion, an attendant) adds one, so a form that loaded an older one cannot save.
    VersionFila INT NOT NULL DEFAULT 1
);
GO

-- A purchasing number is given to one request only; 0 is "none" and may repeat.
CREATE UNIQUE INDEX COM_SolicMaterialC_ConsecCOM ON COM_SolicMaterialC (SMSC_ConsecCOM) WHERE SMSC_ConsecCOM > 0;
GO

CREATE TABLE COM_SolicMaterialD (
    -- Lines of a request, numbered by the grid row they came from (skipped rows leave gaps).
    -- SMSC_FechaSolMA repeats the header's capture date; some readers join on both columns.
    -- The three sub-accounts are numbers: a line written with an empty sub-account stores 0
    -- or Null. SMSD_Estatus: 'X' still to be quoted, '*' sent to quotation.
    SMSC_Consecutivo INT NOT NULL
        REFERENCES COM_SolicMaterialC (SMSC_Consecutivo) DEFERRABLE INITIALLY IMMEDIATE,
    SMSD_Renglon INT NOT NULL,
    SMSC_FechaSolMA DATETIME NULL,
    PRD_Codigo VARCHAR(24) NOT NULL
        REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    SMSD_Descripcion VARCHAR(250) NULL,
    SMSD_Cuenta VARCHAR(50) NULL,
    SMSD_CCostos VARCHAR(50) NULL,
    SMSD_Partida VARCHAR(30) NULL,
    SMSD_SubCta INT NULL,
    SMSD_SSubCta INT NULL,
    SMSD_SSSubCta INT NULL,
    SMSD_UnidadM VARCHAR(8) NULL,
    SMSD_Marca VARCHAR(10) NULL,
    SMSD_TiempoENT INT NULL,
    SMSD_Cantidad NUMERIC(18,4) NULL,
    SMSD_PrecioUNITARIO NUMERIC(18,4) NULL,
    SMSD_Importe NUMERIC(18,4) NULL,
    SMSD_Impuesto NUMERIC(18,4) NULL,
    SMSD_Total NUMERIC(18,4) NULL,
    SMSD_Estatus VARCHAR(1) NULL,
    PRIMARY KEY (SMSC_Consecutivo, SMSD_Renglon)
);
GO

CREATE TABLE COM_SolicMaterialDxMetas (
    -- Goal and activity of each grid line of a request, one row per grid line (a line merged
    -- into an earlier one keeps its own row). The request's save writes these rows before its
    -- header, so they carry no reference to the header; the product code does.
    SMSC_Consecutivo INT NOT NULL,
    SMSD_Renglon INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL
        REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    SMSD_Descripcion VARCHAR(250) NULL,
    SMSD_Cuenta VARCHAR(50) NULL,
    SMSD_CCostos VARCHAR(50) NULL,
    SMSD_UnidadM VARCHAR(8) NULL,
    SMSD_Cantidad NUMERIC(18,4) NULL,
    SMSD_Meta INT NULL,
    SMSD_Actividad INT NULL,
    PRIMARY KEY (SMSC_Consecutivo, SMSD_Renglon)
);
GO

CREATE TABLE COM_CuadroASIG (
    -- Assignment of a contract or assigned request to a supplier, one row per request.
    -- The database initialisation empties it after the request headers, so it carries no
    -- reference to them.
    SMSC_Consecutivo INT NOT NULL PRIMARY KEY,
    CUAA_Motivo VARCHAR(250) NULL,
    PRO_Clave INT NULL,
    CUAA_Monto NUMERIC(18,4) NULL,
    CUAA_FormaPago SMALLINT NULL,
    CUAA_TipoMoneda INT NULL,
    CUAA_DiasCredito INT NULL,
    CUAA_PorcAnticipo NUMERIC(18,4) NULL,
    CUAA_ImpoAnticipo NUMERIC(18,4) NULL
);
GO

CREATE TABLE COM_FormaPagoCuadroAsignacion (
    -- Payment schedule of a request's assignment: one row per line of the scheme (1 the form of
    -- payment, 2 the remaining balance), written by COM_GuardaFormaPago with group 0 and
    -- number 0 and read back by COM_ObtenerFormaPago. Besides the columns read back it keeps
    -- what the procedure receives: the line number (PAG_Consecutivo), the amount per period
    -- (PAG_ImportePeriodo) and the request's total (PAG_Total).
    SMSC_Consecutivo INT NOT NULL,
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
    PRIMARY KEY (SMSC_Consecutivo, PAG_Consecutivo)
);
GO

CREATE TABLE INV_SolicitudAlmacen (
    -- Warehouse request header, found by its folio. The processing date and time are written
    -- empty and set by nothing else.
    SOL_Folio INT NOT NULL PRIMARY KEY,
    SOL_Fecha DATETIME NULL,
    SOL_Direccion INT NULL,
    SOL_SubDireccion INT NULL DEFAULT 0,
    SOL_Departamento INT NULL,
    SOL_Almacen INT NULL,
    SOL_Destino INT NULL,
    SOL_Recibe VARCHAR(1000) NULL,
    SOL_Situacion SMALLINT NULL,
    SOL_FechaSituacion DATETIME NULL,
    SOL_HoraSituacion DATETIME NULL,
    SOL_FechaProcesada DATETIME NULL,
    SOL_HoraProcesada DATETIME NULL,
    SOL_Usuaruio INT NULL,
    SOL_Estatus VARCHAR(1) NULL DEFAULT '',
    -- Row version: every save of the request adds one (see COM_SolicMaterialC).
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE INV_SolicitudAlmacenDet (
    -- Lines of a warehouse request, numbered 1, 2, 3 ... over the lines written.
    SAD_Folio INT NOT NULL
        REFERENCES INV_SolicitudAlmacen (SOL_Folio) DEFERRABLE INITIALLY IMMEDIATE,
    SAD_Renglon INT NOT NULL,
    SAD_Producto VARCHAR(24) NOT NULL
        REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    SAD_Cuenta VARCHAR(50) NULL,
    SAD_CCostos VARCHAR(50) NULL,
    SAD_Unidad VARCHAR(8) NULL,
    SAD_Cantidad NUMERIC(18,4) NULL,
    SAD_NoOC INT NULL DEFAULT 0,
    SAD_Estatus VARCHAR(1) NULL DEFAULT '',
    PRIMARY KEY (SAD_Folio, SAD_Renglon)
);
GO

CREATE TABLE PSR_PreSolicitud (
    -- Work rows of the automatic reorder: the pre-requests of the proposal one session computed
    -- for a warehouse, one per product line, numbered from 1 within the proposal. PSR_Sesion is
    -- the session's key (kept through a reconnection), so proposals of several sessions live
    -- side by side; PSR_Fecha is when the proposal was computed (old rows of sessions that
    -- ended without dropping them are removed by the next proposal).
    PSR_Sesion VARCHAR(80) NOT NULL,
    PSR_SolAuto INT NOT NULL,
    ALM_Clave SMALLINT NOT NULL,
    LIN_Clave SMALLINT NOT NULL,
    PSR_ParaUsoEn VARCHAR(50) NULL,
    PSR_Linea VARCHAR(50) NULL,
    PSR_Generar BIT NOT NULL DEFAULT 1,
    PSR_Fecha DATETIME NULL,
    PRIMARY KEY (PSR_Sesion, PSR_SolAuto)
);
GO

CREATE TABLE PSR_PreSolicitudProd (
    -- Work rows: the products of a session's proposal, each in one pre-request, with the
    -- existence found and the quantity proposed; PSR_Generar the user's tick, PSR_Generado set
    -- once a stored request took the product.
    PSR_Sesion VARCHAR(80) NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    PSR_SolAuto INT NOT NULL,
    PSR_Existencia NUMERIC(18,4) NULL DEFAULT 0,
    PSR_Cantidad NUMERIC(18,4) NOT NULL DEFAULT 0,
    PSR_Generar BIT NOT NULL DEFAULT 1,
    PSR_Generado BIT NOT NULL DEFAULT 0,
    PSR_Fecha DATETIME NULL,
    PRIMARY KEY (PSR_Sesion, PRD_Codigo)
);
GO

CREATE TABLE PSR_RecibidoSR (
    -- Work rows: the lines of a purchase receipt of reorder products, summed per product,
    -- between their posting and the update of the requests behind the order.
    PSR_Sesion VARCHAR(80) NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    PSR_Cantidad NUMERIC(18,4) NOT NULL DEFAULT 0,
    PSR_Fecha DATETIME NULL,
    PRIMARY KEY (PSR_Sesion, PRD_Codigo)
);
GO

CREATE TABLE PSR_SolicitudGenerada (
    -- Reorder history: a request generated from a pre-request of the warehouse. PSR_Creado is
    -- the request's capture date, PSR_GeneradaEn the pre-request's destination and line,
    -- PSR_Fecha when it was recorded. The history outlives requests and products, so it holds
    -- no reference.
    ALM_Clave SMALLINT NOT NULL,
    SMSC_Consecutivo INT NOT NULL,
    PSR_Creado DATETIME NULL,
    PSR_GeneradaEn VARCHAR(60) NULL,
    PSR_Productos INT NOT NULL DEFAULT 0,
    PSR_Fecha DATETIME NULL,
    PRIMARY KEY (ALM_Clave, SMSC_Consecutivo)
);
GO

CREATE TABLE PSR_ProductoGenerado (
    -- Reorder history: a product taken into a generated request, with the request's quantity
    -- and what purchase receipts brought of it since.
    ALM_Clave SMALLINT NOT NULL,
    SMSC_Consecutivo INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    PSR_Cantidad NUMERIC(18,4) NOT NULL DEFAULT 0,
    PSR_CantidadRecibida NUMERIC(18,4) NOT NULL DEFAULT 0,
    PSR_Fecha DATETIME NULL,
    PRIMARY KEY (ALM_Clave, SMSC_Consecutivo, PRD_Codigo)
);
GO

CREATE TABLE PSR_ProductoDescartado (
    -- Reorder history: a product proposed for the warehouse that went into no request, with
    -- the quantity proposed and when the proposal was closed or computed again.
    PSR_Id INT IDENTITY(1,1) PRIMARY KEY,
    ALM_Clave SMALLINT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    PSR_Cantidad NUMERIC(18,4) NOT NULL DEFAULT 0,
    PSR_Fecha DATETIME NULL
);
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_COM_SolicMaterialD_PRD_Codigo ON COM_SolicMaterialD (PRD_Codigo);
CREATE INDEX IX_COM_SolicMaterialDxMetas_PRD_Codigo ON COM_SolicMaterialDxMetas (PRD_Codigo);
CREATE INDEX IX_INV_SolicitudAlmacenDet_SAD_Producto ON INV_SolicitudAlmacenDet (SAD_Producto);
GO

-- A product's lines in one request: the check of an order's quantities reads these, not every
-- line of the request.
CREATE INDEX IX_COM_SolicMaterialD_Solicitud_Producto ON COM_SolicMaterialD (SMSC_Consecutivo, PRD_Codigo);
GO
