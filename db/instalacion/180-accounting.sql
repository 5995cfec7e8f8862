-- Journal entries and prior-year obligations. The daily entries of the commitment ledger post
-- to memorandum accounts; the prior-year obligations link to the previous fiscal year's company
-- database, map the supplier accounts to this year's obligations accounts, and hold the orders,
-- instalments, official receipts and invoices imported from that year. A column copied from the
-- previous year has the type and width of the column it comes from (that year's database has
-- this year's schema), so no copy is cut or refused.
GO

CREATE TABLE CON_CuentasOrdenPoliza (
    -- The memorandum accounts of the daily entries that post the commitment ledger, one row per
    -- kind: 1 commitments, 2 memorandum accounts, 3 exercised, 4 paid. Each movement of the day
    -- is a debit on CCO_CuentaCargo and a credit on CCO_CuentaAbono (accounts of the accounting
    -- database, formatted). A kind without a row writes no entry.
    CCO_Tipo SMALLINT NOT NULL PRIMARY KEY,
    CCO_CuentaCargo VARCHAR(50) NOT NULL DEFAULT '',
    CCO_CuentaAbono VARCHAR(50) NOT NULL DEFAULT ''
);
GO

CREATE TABLE CXP_ADEFASConfiguracion (
    -- Connection to the previous year's database: no row until the first save and never more
    -- than one, read as the first row and updated without a condition, so it has no key. The
    -- password is kept enciphered by the system's reversible cipher.
    CNF_Anio INT NULL,
    CNF_Servidor VARCHAR(128) NULL,
    CNF_Usuario VARCHAR(128) NULL,
    CNF_Contra VARCHAR(255) NULL,
    CNF_BaseDatos VARCHAR(128) NULL
);
GO

CREATE TABLE CXP_ADEFASCuentas (
    -- A supplier's payable account of the previous year (formatted, one blank between levels)
    -- and the obligations account of this year assigned to it; empty until the user assigns one.
    AC_CuentaProv VARCHAR(50) NOT NULL PRIMARY KEY,
    AC_CuentaADEFAS VARCHAR(50) NOT NULL DEFAULT ''
);
GO

CREATE TABLE CXP_ADEFASOrdenes (
    -- A purchase order imported from the previous year.
    OCE_Anio INT NOT NULL,
    OCE_Folio INT NOT NULL,
    OCE_Fecha DATETIME NULL,
    OCE_ProvNombre VARCHAR(100) NULL,
    OCE_CtaProv VARCHAR(50) NULL,
    PRIMARY KEY (OCE_Anio, OCE_Folio)
);
GO

CREATE TABLE CXP_ADEFASOrdenesD (
    -- Lines of an imported order, numbered as in the order of the previous year. The product code
    -- is that year's and refers to no product of this one.
    OCD_Anio INT NOT NULL,
    OCD_Folio INT NOT NULL,
    OCD_Renglon INT NOT NULL,
    OCD_Producto VARCHAR(24) NULL,
    OCD_DescripcionProd VARCHAR(250) NULL,
    OCD_Cuenta VARCHAR(50) NULL,
    OCD_CCostos VARCHAR(50) NULL,
    OCD_Importe NUMERIC(18,4) NULL DEFAULT 0,
    OCD_Impuesto NUMERIC(18,4) NULL DEFAULT 0,
    OCD_Total NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (OCD_Anio, OCD_Folio, OCD_Renglon),
    FOREIGN KEY (OCD_Anio, OCD_Folio) REFERENCES CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE CXP_ADEFASOrdenesParcialidades (
    -- An instalment (partial delivery) of a previous-year order, paid on its own.
    OCP_Anio INT NOT NULL,
    OCP_Folio INT NOT NULL,
    OCP_Parcialidad INT NOT NULL,
    OCP_Entrada INT NULL,
    OCP_Importe NUMERIC(18,4) NULL DEFAULT 0,
    OCP_Impuesto NUMERIC(18,4) NULL DEFAULT 0,
    OCP_Total NUMERIC(18,4) NULL DEFAULT 0,
    OCP_ProvNombre VARCHAR(100) NULL,
    OCP_CtaProv VARCHAR(50) NULL,
    PRIMARY KEY (OCP_Anio, OCP_Folio, OCP_Parcialidad)
);
GO

CREATE TABLE CXP_ADEFASRecibos (
    -- An official receipt imported from the previous year.
    ROE_Anio INT NOT NULL,
    ROE_Folio INT NOT NULL,
    ROE_Tipo SMALLINT NULL,
    ROE_Referencia VARCHAR(20) NULL,
    ROE_Concepto VARCHAR(300) NULL,
    ROE_Nombre VARCHAR(255) NULL,
    ROE_Fecha DATETIME NULL,
    ROE_CtaProv VARCHAR(50) NULL,
    ROE_CtaXCobrar VARCHAR(50) NULL,
    ROE_CtaIVA VARCHAR(50) NULL,
    ROE_ImporteIVA NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (ROE_Anio, ROE_Folio)
);
GO

CREATE TABLE CXP_ADEFASRecibosD (
    -- Lines of an imported receipt. They carry no line number and two may be alike, so the
    -- receipt's year and folio address them without a key of their own.
    ROD_Anio INT NOT NULL,
    ROD_Folio INT NOT NULL,
    ROD_Cuenta VARCHAR(50) NULL,
    ROD_CentroCostos VARCHAR(50) NULL,
    ROD_Importe NUMERIC(18,4) NULL DEFAULT 0,
    FOREIGN KEY (ROD_Anio, ROD_Folio) REFERENCES CXP_ADEFASRecibos (ROE_Anio, ROE_Folio)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE INDEX IX_CXP_ADEFASRecibosD_Recibo ON CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio);
GO

CREATE TABLE CXP_ADEFASRecibosRet (
    -- Retentions of an imported receipt, addressed like its lines.
    ROR_Anio INT NOT NULL,
    ROR_Folio INT NOT NULL,
    ROR_CtaRet VARCHAR(50) NULL,
    ROR_Importe NUMERIC(18,4) NULL DEFAULT 0,
    FOREIGN KEY (ROR_Anio, ROR_Folio) REFERENCES CXP_ADEFASRecibos (ROE_Anio, ROE_Folio)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE INDEX IX_CXP_ADEFASRecibosRet_Recibo ON CXP_ADEFASRecibosRet (ROR_Anio, ROR_Folio);
GO

CREATE TABLE CXP_ADEFASDetalleFacturas (
    -- Supplier invoices of an imported document, copied from the previous year's invoice rows:
    -- kind 1 an order (its folio), 2 an official receipt (its folio), 3 an instalment (the folio
    -- of its purchase receipt). A document may hold several invoices; they are addressed by
    -- year, kind and document folio. The paid mark takes the same values as an invoice of this
    -- year ('19000101' and 0 when unpaid).
    FAC_Anio INT NOT NULL,
    FAC_FolioDoc INT NOT NULL,
    FAC_TipoDoc SMALLINT NOT NULL,
    FAC_Factura VARCHAR(30) NULL,
    FAC_FechaFac DATETIME NULL,
    FAC_FechaVen DATETIME NULL,
    FAC_PorcIVA VARCHAR(5) NULL,
    FAC_Importe NUMERIC(18,4) NULL DEFAULT 0,
    FAC_ClaveDirectorio INT NULL,
    FAC_Pagado BIT NULL DEFAULT 0,
    FAC_NoPoliza INT NULL DEFAULT 0,
    FAC_TipoPoliza VARCHAR(5) NULL,
    FAC_FechaPoliza DATETIME NULL,
    FAC_UUID VARCHAR(36) NULL,
    FAC_FolioCheque INT NULL DEFAULT 0,
    FAC_Estatus VARCHAR(1) NULL DEFAULT '',
    FAC_RetISR BIT NULL DEFAULT 0
);
GO

CREATE INDEX IX_CXP_ADEFASDetalleFacturas_Documento
    ON CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_TipoDoc, FAC_FolioDoc);
GO

CREATE TABLE CON_PolizaReclamo (
    -- A daily run's claim on what one journal entry books, committed before the entry is
    -- written in the accounting database: the kind (as ORIGENPOL.OCLASE), the entry's source key
    -- there (the day and, for a kind written on every run, the claim's turn of the day), the
    -- day, 'P' while the entry may not be in accounting yet and 'A' once its number is here.
    -- PRC_Datos keeps the entry as the claim listed it (header, lines, documents), so a run that
    -- died after the claim is completed from it, never from a new read of the day.
    PRC_Clase VARCHAR(20) NOT NULL,
    PRC_Origen VARCHAR(100) NOT NULL,
    PRC_Dia DATETIME NOT NULL,
    PRC_Estatus VARCHAR(1) NOT NULL DEFAULT 'P',
    PRC_Tipo VARCHAR(5) NOT NULL DEFAULT '',
    PRC_Numero INT NOT NULL DEFAULT 0,
    PRC_Usuario INT NOT NULL DEFAULT 0,
    PRC_Datos TEXT NULL,
    PRIMARY KEY (PRC_Clase, PRC_Origen)
);
GO

CREATE INDEX IX_CON_PolizaReclamo_Dia ON CON_PolizaReclamo (PRC_Clase, PRC_Dia, PRC_Estatus);
GO

CREATE TABLE CON_PolizaReclamoDoc (
    -- The documents of a pending claim (one claim at a time per kind and document): a daily
    -- run lists none of them again until its claim is booked.
    PRD_Clase VARCHAR(20) NOT NULL,
    PRD_Documento VARCHAR(60) NOT NULL,
    PRD_Origen VARCHAR(100) NOT NULL,
    PRIMARY KEY (PRD_Clase, PRD_Documento)
);
GO
