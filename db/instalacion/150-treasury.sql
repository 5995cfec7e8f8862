-- Treasury: official receipts, payment requests and payment marks, the supplier invoices of
-- all payable documents, and the payouts (cheques, cash desk, factoring chains, paying cash
-- office). Payout detail rows name their documents by kind, year and folio as typed: a folio of
-- kind 1 is an order, of kind 2 a receipt, of kinds 3 and 4 a prior-year document, so those
-- columns carry no reference. (Comments on a table go inside its CREATE statement.)
GO

CREATE TABLE COM_VDReciboSolicPago (
    -- Official receipt header. SPA_Estatus: '' committed, 'A' exercised, 'B' cancelled.
    -- SPA_Poliza is the number of the journal entry that exercised the receipt: written as
    -- text and compared as a number elsewhere, it is a whole number here; no entry is 0 or
    -- Null. SPA_Referencia is the numeric reference of the earlier receipt form, SPA_Cuenta
    -- its header account; SPA_ReferenciaAlt is the reference the payout forms type.
    -- VersionFila counts the header's changes: a window that saves or cancels a receipt claims
    -- the version it loaded.
    SPA_Folio INT NOT NULL PRIMARY KEY,
    SPA_Referencia INT NULL DEFAULT 0,
    SPA_ReferenciaAlt VARCHAR(20) NULL,
    SPA_UnidadResp VARCHAR(100) NULL,
    SPA_Concepto VARCHAR(300) NULL,
    SPA_FechaComprometido DATETIME NULL,
    SPA_Nombre VARCHAR(255) NULL,
    SPA_Beneficiario VARCHAR(255) NULL,
    SPA_Cuenta VARCHAR(50) NULL,
    SPA_Poliza INT NULL DEFAULT 0,
    SPA_TipoPol VARCHAR(5) NULL DEFAULT '',
    SPA_FechaEjercido DATETIME NULL,
    SPA_Estatus VARCHAR(1) NOT NULL DEFAULT '',
    SPA_CuentaProv VARCHAR(50) NULL,
    SPA_CuentaXComprobar VARCHAR(50) NULL,
    SPA_Tipo SMALLINT NULL,
    SPA_CuentaIVA VARCHAR(50) NULL,
    SPA_ImporteIVA NUMERIC(18,4) NULL DEFAULT 0,
    VersionFila INT NOT NULL DEFAULT 1,
    -- 1 while the receipt's lines are added to the committed budget: its save committed them
    -- (a new receipt in normal capture) and no cancellation has given them back.
    SPA_PptoComprometido SMALLINT NOT NULL DEFAULT 0
);
GO

CREATE TABLE COM_VDReciboSolicPagoD (
    -- Budget lines of an official receipt; the receipt total is the sum of SPD_ImporteActual.
    -- No key: with goals in use two lines may share account and cost centre. SPD_Renglon is
    -- the line's place on the receipt (from 1): lines are read back in that order.
    SPA_Folio INT NOT NULL,
    SPD_Renglon INT NOT NULL DEFAULT 0,
    SPD_Cuenta VARCHAR(50) NULL,
    SPD_CCosto VARCHAR(50) NULL,
    SPD_Partida VARCHAR(20) NULL,
    SPD_AsignadoAnual NUMERIC(18,4) NULL DEFAULT 0,
    SPD_Ejercido NUMERIC(18,4) NULL DEFAULT 0,
    SPD_Comprometido NUMERIC(18,4) NULL DEFAULT 0,
    SPD_ImporteActual NUMERIC(18,4) NULL DEFAULT 0,
    SPD_Saldo NUMERIC(18,4) NULL DEFAULT 0,
    SPD_Meta INT NULL,
    SPD_Actividad INT NULL,
    FOREIGN KEY (SPA_Folio) REFERENCES COM_VDReciboSolicPago (SPA_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_VDReciboSolicPagoRet (
    -- Retentions and deductions of an official receipt (types 3 and 5), subtracted from its
    -- line total wherever a net amount is shown or paid.
    SPA_Folio INT NOT NULL,
    SPA_CuentaRet VARCHAR(50) NULL,
    SPA_Importe NUMERIC(18,4) NULL DEFAULT 0,
    FOREIGN KEY (SPA_Folio) REFERENCES COM_VDReciboSolicPago (SPA_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE CXP_DetalleFacturas (
    -- Supplier invoices of every current-year payable document: CXP_Tipo 1 purchase receipt,
    -- 2 official receipt, 3 purchase order with a payment request; CXP_Folio is that
    -- document's folio. Paid mark: CXP_Pagado 1 with the payout's journal entry and folio,
    -- CXP_Estatus 'P'; unpaid: 0, 0, '', 1900-01-01, 0, ''. CXP_Estatus 'B' goes with a
    -- cancelled document and is never Null, since readers leave out the rows <> 'B'.
    CXP_Tipo SMALLINT NOT NULL,
    CXP_Folio INT NOT NULL,
    CXP_Factura VARCHAR(30) NULL,
    CXP_FechaFac DATETIME NULL,
    CXP_FechaVen DATETIME NULL,
    CXP_PorcIVA VARCHAR(5) NULL,
    CXP_Importe NUMERIC(18,4) NULL DEFAULT 0,
    CXP_ClaveDirectorio INT NULL,
    CXP_Pagado BIT NOT NULL DEFAULT 0,
    CXP_NoPoliza INT NULL DEFAULT 0,
    CXP_TipoPoliza VARCHAR(5) NULL DEFAULT '',
    CXP_FechaPoliza DATETIME NULL,
    CXP_FolioCheque INT NULL DEFAULT 0,
    CXP_Estatus VARCHAR(1) NOT NULL DEFAULT '',
    CXP_UUID VARCHAR(36) NULL,
    CXP_RetISR BIT NULL DEFAULT 0
);
GO

CREATE INDEX IX_CXP_DetalleFacturas_Documento ON CXP_DetalleFacturas (CXP_Tipo, CXP_Folio);
GO

CREATE TABLE COM_OrdenCompraSolPago (
    -- Payment request of a direct-delivery purchase order: the order is marked while its row
    -- exists. One row per order: a second mark of the same order is refused.
    SPA_FolioOC INT NOT NULL PRIMARY KEY,
    SPA_Fecha DATETIME NULL,
    SPA_Factura VARCHAR(30) NULL,
    FOREIGN KEY (SPA_FolioOC) REFERENCES COM_OrdenCOMPRA (SMSC_FolioORC) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_BitacoraFacturas (
    -- Invoice log: one row per supplier and invoice. BF_Estatus R received, F being signed,
    -- O official, E sent, C cancelled. BF_OrdenCompra names an order by folio without a
    -- reference: the log outlives the orders when the company's documents are initialised.
    BF_Proveedor INT NOT NULL,
    BF_FolioFac VARCHAR(30) NOT NULL,
    BF_Fecha DATETIME NULL,
    BF_FechaFac DATETIME NULL,
    BF_TotalFac NUMERIC(18,4) NULL DEFAULT 0,
    BF_Observaciones VARCHAR(255) NULL,
    BF_Estatus VARCHAR(1) NOT NULL DEFAULT 'R',
    BF_OrdenCompra INT NULL,
    PRIMARY KEY (BF_Proveedor, BF_FolioFac),
    FOREIGN KEY (BF_Proveedor) REFERENCES GEN_Proveedor (PRO_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_PagoDocumentos (
    -- Orders (PAG_Tipo 1) and official receipts (2) marked paid on a day. PAG_Folio is the
    -- document's folio, PAG_Referencia the number the user typed; PAG_Cancelado 1 once the
    -- mark was withdrawn. A day's rows are replaced whole when the day is saved.
    PAG_Fecha DATETIME NOT NULL,
    PAG_Tipo SMALLINT NOT NULL,
    PAG_Folio INT NULL,
    PAG_Nombre VARCHAR(255) NULL,
    PAG_Importe NUMERIC(18,4) NULL DEFAULT 0,
    PAG_Referencia VARCHAR(10) NULL,
    PAG_Cancelado BIT NOT NULL DEFAULT 0
);
GO

CREATE TABLE COM_PagoDocumentosCancela (
    -- Paid marks withdrawn on a day (a document enters here once, on any date).
    CAN_Fecha DATETIME NOT NULL,
    CAN_Tipo SMALLINT NOT NULL,
    CAN_Folio INT NULL,
    CAN_Nombre VARCHAR(255) NULL,
    CAN_Importe NUMERIC(18,4) NULL DEFAULT 0,
    CAN_Referencia VARCHAR(10) NULL
);
GO

CREATE TABLE COM_EjercidoDocumentos (
    -- Orders (EJE_Tipo 1) and official receipts (2) marked exercised on a day; the same
    -- design as the paid marks.
    EJE_Fecha DATETIME NOT NULL,
    EJE_Tipo SMALLINT NOT NULL,
    EJE_Folio INT NULL,
    EJE_Nombre VARCHAR(255) NULL,
    EJE_Importe NUMERIC(18,4) NULL DEFAULT 0,
    EJE_Referencia VARCHAR(10) NULL,
    EJE_Cancelado BIT NOT NULL DEFAULT 0
);
GO

CREATE TABLE COM_EjercidoDocumentosCancela (
    -- Exercised marks withdrawn on a day.
    CAN_Fecha DATETIME NOT NULL,
    CAN_Tipo SMALLINT NOT NULL,
    CAN_Folio INT NULL,
    CAN_Nombre VARCHAR(255) NULL,
    CAN_Importe NUMERIC(18,4) NULL DEFAULT 0,
    CAN_Referencia VARCHAR(10) NULL
);
GO

CREATE TABLE COM_Etapas (
    -- Stages an order passes through on its way to payment (stage 5 is the cheque).
    CET_IdEtapa INT NOT NULL PRIMARY KEY,
    CET_EtaDescripcion VARCHAR(50) NULL
);
GO

CREATE TABLE COM_EtapasDetalle (
    -- States within each stage.
    CET_IdEtapa INT NOT NULL,
    CED_IdDetalle INT NOT NULL,
    CED_Descripcion VARCHAR(50) NULL,
    PRIMARY KEY (CET_IdEtapa, CED_IdDetalle),
    FOREIGN KEY (CET_IdEtapa) REFERENCES COM_Etapas (CET_IdEtapa) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_OrdenesEtapa (
    -- An order's entry in a stage and state, with its estimated and real dates (1900-01-01
    -- or Null for none). The stage report keeps only entries whose stage and state exist.
    SMSC_FolioORC INT NOT NULL,
    CET_IdEtapa INT NULL,
    CED_IdDetalle INT NULL,
    COE_FechaEnt DATETIME NULL,
    COE_FechaReal DATETIME NULL
);
GO

CREATE TABLE COM_SolCheque (
    -- Cheque requests of orders, as the cheque reports read them.
    SMSC_FolioORC INT NOT NULL,
    CSC_SolCheque INT NULL,
    CSC_FechaSol DATETIME NULL,
    PRO_Clave INT NULL,
    SMSC_Consecutivo INT NULL,
    DYD_ClaveDire INT NULL,
    DYD_ClaveDepa INT NULL,
    SDD_ClaveSubDire INT NULL
);
GO

CREATE TABLE COM_Factura (
    -- Invoices of orders for the cheque reports; a number or amount of -1 means none.
    SMSC_FolioORC INT NOT NULL,
    CFA_NumFactura INT NULL,
    CFA_Importe NUMERIC(18,4) NULL
);
GO

CREATE TABLE COM_Cheque (
    -- Cheques of orders for the cheque reports; a number of -1 means none.
    SMSC_FolioORC INT NOT NULL,
    CCH_FolioCheque INT NULL,
    CCH_FechaCheque DATETIME NULL,
    CCH_Banco VARCHAR(30) NULL,
    CCH_Recibio VARCHAR(50) NULL
);
GO

CREATE TABLE CXP_Cheques (
    -- Cheques and transfers. CHE_Estatus: G generated, C at the cash desk, E delivered to the
    -- supplier, B cancelled. Account keys hold their levels separated by one blank.
    CHE_Folio INT NOT NULL PRIMARY KEY,
    CHE_Fecha DATETIME NULL,
    CHE_TipoPoliza VARCHAR(5) NULL DEFAULT 'E',
    CHE_NoPoliza INT NULL DEFAULT 0,
    CHE_CtaBanco VARCHAR(50) NULL,
    CHE_NoCheque INT NULL DEFAULT 0,
    CHE_CtaProveedor VARCHAR(50) NULL,
    CHE_Concepto VARCHAR(300) NULL,
    CHE_Beneficiario VARCHAR(255) NULL,
    CHE_Total NUMERIC(18,4) NULL DEFAULT 0,
    CHE_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    CHE_Transferencia BIT NULL DEFAULT 0,
    CHE_ParaAbono BIT NULL DEFAULT 0,
    VersionFila INT NOT NULL DEFAULT 1
);
GO

-- The next cheque or transfer number of a bank account is its counter's highest stored number:
-- read from the top of the account's counter, never over every cheque of the account.
CREATE INDEX IX_CXP_Cheques_NoCheque ON CXP_Cheques (CHE_CtaBanco, COALESCE(CHE_Transferencia, 0), CHE_NoCheque);
GO

CREATE TABLE CXP_ChequesDet (
    -- Documents paid by a cheque. A document is its kind (1 order, 2 official receipt, 3 and 4
    -- their prior-year kinds), year (0 for the current-year kinds) and folio as typed; a
    -- cheque pays a document once.
    CHD_Folio INT NOT NULL,
    CHD_Tipo SMALLINT NOT NULL,
    CHD_Anio INT NOT NULL DEFAULT 0,
    CHD_Referencia VARCHAR(20) NOT NULL,
    CHD_FolioDoc INT NULL,
    CHD_Nombre VARCHAR(255) NULL,
    CHD_Importe NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia),
    FOREIGN KEY (CHD_Folio) REFERENCES CXP_Cheques (CHE_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- The live-payout check finds a document by its kind, year and key as typed, or by its folio
-- (keys typed in another spelling, and the orders' marks, which know only the folio).
CREATE INDEX IX_CXP_ChequesDet_Documento ON CXP_ChequesDet (CHD_Tipo, CHD_Anio, CHD_Referencia);
GO
CREATE INDEX IX_CXP_ChequesDet_FolioDoc ON CXP_ChequesDet (CHD_FolioDoc, CHD_Tipo, CHD_Anio);
GO

CREATE TABLE CXP_ChequesEntCaja (
    -- Cheques handed to the cash desk; a list is the rows of one CHC_Folio. CHC_Estatus: ''
    -- at the cash desk, 'E' delivered to the supplier, 'B' list cancelled. CHC_Concepto is
    -- read by the delivery search and filled by no window.
    CHC_Folio INT NOT NULL,
    CHC_FolioCheque INT NOT NULL,
    CHC_Fecha DATETIME NULL,
    CHC_TipoPoliza VARCHAR(5) NULL,
    CHC_NoPoliza INT NULL DEFAULT 0,
    CHC_FechaPoliza DATETIME NULL,
    CHC_Beneficiario VARCHAR(255) NULL,
    CHC_Importe NUMERIC(18,4) NULL DEFAULT 0,
    CHC_Estatus VARCHAR(1) NOT NULL DEFAULT '',
    CHC_Concepto VARCHAR(300) NULL,
    PRIMARY KEY (CHC_Folio, CHC_FolioCheque),
    FOREIGN KEY (CHC_FolioCheque) REFERENCES CXP_Cheques (CHE_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE CXP_ChequesEntProv (
    -- Cheques delivered to suppliers; a day's list is the rows of one CHP_Fecha.
    CHP_Fecha DATETIME NOT NULL,
    CHP_FolioCheque INT NOT NULL,
    CHP_TipoPoliza VARCHAR(5) NULL,
    CHP_NoPoliza INT NULL DEFAULT 0,
    CHP_FechaPoliza DATETIME NULL,
    CHP_Beneficiario VARCHAR(255) NULL,
    CHP_Importe NUMERIC(18,4) NULL DEFAULT 0,
    CHP_Estatus VARCHAR(1) NOT NULL DEFAULT '',
    PRIMARY KEY (CHP_Fecha, CHP_FolioCheque),
    FOREIGN KEY (CHP_FolioCheque) REFERENCES CXP_Cheques (CHE_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE CXP_CadenaProductiva (
    -- Factoring chains. CAP_Estatus: 'G' saved, 'B' cancelled, 'P' a document was paid (its row
    -- 'P' too) by a live chain payment.
    CAP_Folio INT NOT NULL PRIMARY KEY,
    CAP_Fecha DATETIME NULL,
    CAP_FechaVence DATETIME NULL,
    CAP_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE CXP_CadenaProductivaDet (
    -- Documents of a factoring chain, each once per chain (kind, year, folio as typed).
    CPD_Folio INT NOT NULL,
    CPD_TipoDoc SMALLINT NOT NULL,
    CPD_Anio INT NOT NULL DEFAULT 0,
    CPD_Referencia VARCHAR(20) NOT NULL,
    CPD_FolioDoc INT NULL,
    CPD_Beneficiario VARCHAR(255) NULL,
    CPD_CtaProveedor VARCHAR(50) NULL,
    CPD_Total NUMERIC(18,4) NULL DEFAULT 0,
    CPD_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    PRIMARY KEY (CPD_Folio, CPD_TipoDoc, CPD_Anio, CPD_Referencia),
    FOREIGN KEY (CPD_Folio) REFERENCES CXP_CadenaProductiva (CAP_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE INDEX IX_CXP_CadenaProductivaDet_Documento ON CXP_CadenaProductivaDet (CPD_TipoDoc, CPD_Anio, CPD_Referencia);
GO
CREATE INDEX IX_CXP_CadenaProductivaDet_FolioDoc ON CXP_CadenaProductivaDet (CPD_FolioDoc, CPD_TipoDoc, CPD_Anio);
GO

CREATE TABLE CXP_CadenaProductivaPago (
    -- Payments of documents in factoring chains. CPP_Estatus: 'G' saved, 'B' cancelled.
    CPP_Folio INT NOT NULL PRIMARY KEY,
    CPP_Fecha DATETIME NULL,
    CPP_FechaVen DATETIME NULL,
    CPP_TipoPoliza VARCHAR(5) NULL,
    CPP_NoPoliza INT NULL DEFAULT 0,
    CPP_CtaBanco VARCHAR(50) NULL,
    CPP_Concepto VARCHAR(300) NULL,
    CPP_Total NUMERIC(18,4) NULL DEFAULT 0,
    CPP_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE CXP_CadenaProductivaPagoDet (
    -- Documents paid by a chain payment, each once per payment; a year above 0 marks a paid
    -- prior-year obligation.
    CPPD_Folio INT NOT NULL,
    CPPD_Tipo SMALLINT NOT NULL,
    CPPD_Anio INT NOT NULL DEFAULT 0,
    CPPD_Referencia VARCHAR(20) NOT NULL,
    CPPD_FolioDoc INT NULL,
    CPPD_Nombre VARCHAR(255) NULL,
    CPPD_Importe NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (CPPD_Folio, CPPD_Tipo, CPPD_Anio, CPPD_Referencia),
    FOREIGN KEY (CPPD_Folio) REFERENCES CXP_CadenaProductivaPago (CPP_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE INDEX IX_CXP_CadenaProductivaPagoDet_Documento ON CXP_CadenaProductivaPagoDet (CPPD_Tipo, CPPD_Anio, CPPD_Referencia);
GO
CREATE INDEX IX_CXP_CadenaProductivaPagoDet_FolioDoc ON CXP_CadenaProductivaPagoDet (CPPD_FolioDoc, CPPD_Tipo, CPPD_Anio);
GO

CREATE TABLE CXP_CajaPagadora (
    -- Lists of documents sent to the paying cash office. CAJ_Estatus: 'G' saved, 'P' a
    -- document was paid, 'B' cancelled.
    CAJ_Folio INT NOT NULL PRIMARY KEY,
    CAJ_Fecha DATETIME NULL,
    CAJ_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    -- Goes up with every change of the list: a window cancels only the list it loaded.
    VersionFila INT NOT NULL DEFAULT 1
);
GO

CREATE TABLE CXP_CajaPagadoraDet (
    -- Documents of a cash-office list, each once per list. CJD_Estatus: 'G' saved, 'P' paid.
    CJD_Folio INT NOT NULL,
    CJD_TipoDoc SMALLINT NOT NULL,
    CJD_Anio INT NOT NULL DEFAULT 0,
    CJD_Referencia VARCHAR(20) NOT NULL,
    CJD_FolioDoc INT NULL,
    CJD_Beneficiario VARCHAR(255) NULL,
    CJD_CtaProveedor VARCHAR(50) NULL,
    CJD_Total NUMERIC(18,4) NULL DEFAULT 0,
    CJD_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    PRIMARY KEY (CJD_Folio, CJD_TipoDoc, CJD_Anio, CJD_Referencia),
    FOREIGN KEY (CJD_Folio) REFERENCES CXP_CajaPagadora (CAJ_Folio) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE INDEX IX_CXP_CajaPagadoraDet_Documento ON CXP_CajaPagadoraDet (CJD_TipoDoc, CJD_Anio, CJD_Referencia);
GO
CREATE INDEX IX_CXP_CajaPagadoraDet_FolioDoc ON CXP_CajaPagadoraDet (CJD_FolioDoc, CJD_TipoDoc, CJD_Anio);
GO

CREATE TABLE CXP_CajaPagadoraPago (
    -- Days on which the paying cash office paid documents, one row per day. CJP_Estatus: ''
    -- paid and not replenished, 'P' replenished; the replenishment fills the journal entry
    -- and the cash-office account ('', 0, 1900-01-01 and '' while there is none).
    CJP_Fecha DATETIME NOT NULL PRIMARY KEY,
    CJP_TipoPoliza VARCHAR(5) NULL DEFAULT '',
    CJP_NoPoliza INT NULL DEFAULT 0,
    CJP_FechaPoliza DATETIME NULL,
    CJP_CtaCaja VARCHAR(50) NULL DEFAULT '',
    CJP_Total NUMERIC(18,4) NULL DEFAULT 0,
    CJP_Estatus VARCHAR(1) NOT NULL DEFAULT '',
    -- Goes up with every save or replenishment of the day: a window saves only the day it loaded.
    VersionFila INT NOT NULL DEFAULT 1,
    -- The number of the day's payments entry in accounting; 0 while the day is not posted.
    CJP_PolizaPagos INT NOT NULL DEFAULT 0
);
GO

CREATE TABLE CXP_CajaPagadoraPagoDet (
    -- Documents paid by the cash office on a day. No key: a document of a cancelled list may
    -- be offered and paid again on the same day.
    CPD_Fecha DATETIME NOT NULL,
    CPD_TipoDoc SMALLINT NOT NULL,
    CPD_FolioDoc INT NULL,
    CPD_Beneficiario VARCHAR(255) NULL,
    CPD_CtaProveedor VARCHAR(50) NULL,
    CPD_Total NUMERIC(18,4) NULL DEFAULT 0,
    CPD_Estatus VARCHAR(1) NOT NULL DEFAULT '',
    CPD_Referencia VARCHAR(20) NULL,
    CPD_Anio INT NOT NULL DEFAULT 0,
    FOREIGN KEY (CPD_Fecha) REFERENCES CXP_CajaPagadoraPago (CJP_Fecha) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE CXP_CajaPagadoraReposicion (
    -- Replenishment cheques of the paying cash office. CPR_Estatus: 'G' saved, 'B' cancelled.
    CPR_Folio INT NOT NULL PRIMARY KEY,
    CPR_Fecha DATETIME NULL,
    CPR_TipoPoliza VARCHAR(5) NULL,
    CPR_NoPoliza INT NULL DEFAULT 0,
    CPR_CtaBanco VARCHAR(50) NULL,
    CPR_NoCheque INT NULL DEFAULT 0,
    CPR_CtaCajaPagadora VARCHAR(50) NULL,
    CPR_Concepto VARCHAR(300) NULL,
    CPR_Beneficiario VARCHAR(255) NULL,
    CPR_Total NUMERIC(18,4) NULL DEFAULT 0,
    CPR_Estatus VARCHAR(1) NOT NULL DEFAULT 'G',
    CPR_Transferencia BIT NULL DEFAULT 0,
    CPR_ParaAbono BIT NULL DEFAULT 0,
    VersionFila INT NOT NULL DEFAULT 1
);
GO

-- The replenishments' numbers come from the same counters (as the cheques' index).
CREATE INDEX IX_CXP_CajaPagadoraReposicion_NoCheque ON CXP_CajaPagadoraReposicion (CPR_CtaBanco,
    COALESCE(CPR_Transferencia, 0), CPR_NoCheque);
GO

CREATE TABLE CXP_CajaPagadoraReposicionDet (
    -- Paid days covered by a replenishment, with the day's amount as shown.
    CPRD_Folio INT NOT NULL,
    CPRD_Fecha DATETIME NOT NULL,
    CPRD_Importe NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (CPRD_Folio, CPRD_Fecha),
    FOREIGN KEY (CPRD_Folio) REFERENCES CXP_CajaPagadoraReposicion (CPR_Folio)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (CPRD_Fecha) REFERENCES CXP_CajaPagadoraPago (CJP_Fecha) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_COM_VDReciboSolicPagoD_SPA_Folio ON COM_VDReciboSolicPagoD (SPA_Folio);
CREATE INDEX IX_COM_VDReciboSolicPagoRet_SPA_Folio ON COM_VDReciboSolicPagoRet (SPA_Folio);
CREATE INDEX IX_CXP_ChequesEntCaja_CHC_FolioCheque ON CXP_ChequesEntCaja (CHC_FolioCheque);
CREATE INDEX IX_CXP_ChequesEntProv_CHP_FolioCheque ON CXP_ChequesEntProv (CHP_FolioCheque);
CREATE INDEX IX_CXP_CajaPagadoraPagoDet_CPD_Fecha ON CXP_CajaPagadoraPagoDet (CPD_Fecha);
CREATE INDEX IX_CXP_CajaPagadoraReposicionDet_CPRD_Fecha ON CXP_CajaPagadoraReposicionDet (CPRD_Fecha);
GO

-- The daily journal runs of receipts and of direct orders read the payment requests of one day.
CREATE INDEX IX_COM_VDReciboSolicPago_SPA_FechaComprometido ON COM_VDReciboSolicPago (SPA_FechaComprometido);
CREATE INDEX IX_COM_OrdenCompraSolPago_SPA_Fecha ON COM_OrdenCompraSolPago (SPA_Fecha);
GO
