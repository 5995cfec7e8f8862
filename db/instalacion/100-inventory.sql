-- Warehouse: purchase receipts, requisitions, other entries and exits, requisition returns, the
-- stock balances and kardex, the physical count, supplier purchase totals and the sale-price
-- list. Products, warehouses, movement types, destinations, suppliers and organisational units
-- are in 050-catalogs.sql.
GO

CREATE TABLE INV_CuerpoEntradaCompra (
    -- Purchase receipt header: one row per receipt of goods against one purchase order. The
    -- receipt names its order by folio alone (COC_Folio, the order's SMSC_FolioORC); no
    -- reference to the orders is declared, because the database initialisation empties the
    -- orders before the receipts, one statement at a time. Columns in the order of the exchange
    -- file, then the two the exchange leaves out. The warehouse is on the lines only: the daily
    -- receipts entry names it unqualified over header and lines together.
    EMP_Clave SMALLINT NOT NULL,
    CEC_ForClave SMALLINT NOT NULL,
    CEC_Folio INT NOT NULL,
    CEC_Fecha DATETIME NULL,
    CEC_Referencia VARCHAR(50) NULL,
    COC_FORClave SMALLINT NULL DEFAULT 0,
    COC_Folio INT NULL,
    PRO_Clave INT NULL,
    CEC_Descuento1 NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Descuento2 NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Descuento3 NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Descuento4 NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Descuento5 NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Descuento6 NUMERIC(18,4) NULL DEFAULT 0,
    CEC_FleteFacturado NUMERIC(18,4) NULL DEFAULT 0,
    CEC_IVAFleteFacturado NUMERIC(18,4) NULL DEFAULT 0,
    CEC_FleteXPagar NUMERIC(18,4) NULL DEFAULT 0,
    CEC_IVAFleteXPagar NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Maniobras NUMERIC(18,4) NULL DEFAULT 0,
    CEC_IVAManiobras NUMERIC(18,4) NULL DEFAULT 0,
    CEC_OtrosGastos NUMERIC(18,4) NULL DEFAULT 0,
    CEC_IVAOtrosGastos NUMERIC(18,4) NULL DEFAULT 0,
    CEC_GastosdeImportacion NUMERIC(18,4) NULL DEFAULT 0,
    CEC_IVAGastosdeImportacion NUMERIC(18,4) NULL DEFAULT 0,
    CEC_AgenciaAduanal NUMERIC(18,4) NULL DEFAULT 0,
    CEC_IVAAgenciaAduanal NUMERIC(18,4) NULL DEFAULT 0,
    CEC_ImporteProductos NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Impuesto1Productos NUMERIC(18,4) NULL DEFAULT 0,
    CEC_Impuesto2Productos NUMERIC(18,4) NULL DEFAULT 0,
    -- '' captured, 'A' posted, 'B' cancelled.
    CEC_Estatus VARCHAR(1) NULL DEFAULT '',
    CEC_PorcentajeVenta NUMERIC(18,4) NULL DEFAULT 0,
    CEC_ObservacionesAdic VARCHAR(255) NULL,
    CEC_FechaProcesada DATETIME NULL,
    -- Place of its posting among all postings (taken under the posting's locks of its products):
    -- a day's movements are replayed in this order.
    CEC_OrdenKardex INT NULL,
    -- The daily receipts journal entry picks the posted receipts still at 0.
    CEC_PolizaGenerada BIT NOT NULL DEFAULT 0,
    -- Row version: every write of the receipt (its save, posting or cancellation) adds one, so a
    -- form that loaded an older one cannot save.
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (EMP_Clave, CEC_ForClave, CEC_Folio),
    FOREIGN KEY (PRO_Clave) REFERENCES GEN_Proveedor (PRO_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_DetalleEntradaCompra (
    -- Purchase receipt lines, one per received product, numbered 0, 1, 2 ... over the stored
    -- lines. The warehouse is the order's delivery warehouse.
    EMP_Clave SMALLINT NOT NULL,
    CEC_ForClave SMALLINT NOT NULL,
    CEC_Folio INT NOT NULL,
    CEC_Fecha DATETIME NULL,
    DEC_Consecutivo INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    DEC_Cantidad NUMERIC(18,4) NULL DEFAULT 0,
    DEC_CostoUnitario NUMERIC(18,4) NULL DEFAULT 0,
    DEC_Subtotal NUMERIC(18,4) NULL DEFAULT 0,
    DEC_Impuesto1 NUMERIC(18,4) NULL DEFAULT 0,
    DEC_Impuesto2 NUMERIC(18,4) NULL DEFAULT 0,
    DEC_Total NUMERIC(18,4) NULL DEFAULT 0,
    DEC_Estatus VARCHAR(1) NULL DEFAULT '',
    ALM_Clave SMALLINT NULL,
    DEC_PorImpuesto1 NUMERIC(18,4) NULL DEFAULT 0,
    DEC_PorImpuesto2 NUMERIC(18,4) NULL DEFAULT 0,
    DEC_ClaveImpuesto1 SMALLINT NULL,
    DEC_ClaveImpuesto2 SMALLINT NULL DEFAULT 0,
    DEC_CantEntrada NUMERIC(18,4) NULL DEFAULT 0,
    DEC_CantSaldo NUMERIC(18,4) NULL DEFAULT 0,
    DEC_PorDesc NUMERIC(18,4) NULL DEFAULT 0,
    DEC_CantidadVendida NUMERIC(18,4) NULL DEFAULT 0,
    DEC_PrecioVenta NUMERIC(18,4) NULL DEFAULT 0,
    -- The order line (COM_OrdenCOMPRAD.ORDC_Renglon of the receipt's order) this line moved: the
    -- one it was loaded from, or for a line typed by hand the first line of its product with a
    -- quantity pending; Null when the order has no line of the product.
    ORDC_Renglon INT NULL,
    -- What the posting put into stock: the net unit cost (cost less discount plus the share of
    -- the expenses) and the net amount of the line; Null on a line not posted. The kardex
    -- rebuild reads them as they are.
    DEC_CostoKardex NUMERIC(18,4) NULL,
    DEC_ImporteKardex NUMERIC(18,4) NULL,
    PRIMARY KEY (EMP_Clave, CEC_ForClave, CEC_Folio, DEC_Consecutivo),
    FOREIGN KEY (EMP_Clave, CEC_ForClave, CEC_Folio) REFERENCES INV_CuerpoEntradaCompra
        (EMP_Clave, CEC_ForClave, CEC_Folio) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (DEC_ClaveImpuesto1) REFERENCES GEN_TipoImpuesto (TII_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- A product's lines, by document: the recalculation after a back-dated posting looks the
-- product's line up in each document its kardex rows from the date name.
CREATE INDEX IX_INV_DetalleEntradaCompra_Producto ON INV_DetalleEntradaCompra (PRD_Codigo, EMP_Clave, CEC_ForClave,
    CEC_Folio);
GO

-- The next posting's place is one past the highest of every kind of document.
CREATE INDEX IX_INV_CuerpoEntradaCompra_OrdenKardex ON INV_CuerpoEntradaCompra (CEC_OrdenKardex);
GO

-- The receipts of an order, by its folio alone or with the company and format: a payout marks
-- the invoices of the receipts of the orders it pays.
CREATE INDEX IX_INV_CuerpoEntradaCompra_Orden ON INV_CuerpoEntradaCompra (COC_Folio, EMP_Clave, CEC_ForClave);
GO

CREATE TABLE INV_SerieLote (
    -- Serial and batch numbers of a product with the documents that brought each in and took it
    -- out (format, folio, date). Nothing reads it; purchase receipts record none.
    PRD_Codigo VARCHAR(24) NOT NULL,
    SEL_Serie VARCHAR(50) NOT NULL,
    FOR_ClaveEntrada INT NULL,
    SEL_FolioEntrada INT NULL,
    SEL_FechaEntrada DATETIME NULL,
    FOR_ClaveSalida INT NULL,
    SEL_FolioSalida INT NULL,
    SEL_FechaSalida DATETIME NULL,
    PRIMARY KEY (PRD_Codigo, SEL_Serie),
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE COM_EntradaSolPago (
    -- A partial receipt marked with a payment request: one row per marked receipt (receipts of
    -- format 1 of the current company; the table carries no company key). The order folio
    -- refers to no order: the database initialisation empties the orders and keeps these rows.
    SPE_FolioEnt INT NOT NULL PRIMARY KEY,
    SPE_FolioOC INT NULL,
    SPE_FechaSol DATETIME NULL,
    SPE_Factura VARCHAR(20) NULL
);
GO

CREATE TABLE INV_AcumComprasProveedor (
    -- Purchases of a product from a supplier: one running row (period 999999) and one row per
    -- month (YYYYMM), written only by the purchase posting.
    EMP_Clave SMALLINT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    PRO_Clave INT NOT NULL,
    ACP_AnoMesProceso INT NOT NULL,
    ACP_CantidadComprada NUMERIC(18,4) NULL DEFAULT 0,
    ACP_ImporteOriginal NUMERIC(18,4) NULL DEFAULT 0,
    ACP_Descuentos NUMERIC(18,4) NULL DEFAULT 0,
    ACP_FletesyGastos NUMERIC(18,4) NULL DEFAULT 0,
    ACP_FechaUltimaCompra DATETIME NULL,
    ACP_FORClave INT NULL,
    ACP_FolioCOmpra INT NULL,
    ACP_CantidadUltimaCompra NUMERIC(18,4) NULL DEFAULT 0,
    ACP_ImporteUltimaCompra NUMERIC(18,4) NULL DEFAULT 0,
    ACP_DescuentosUltimaCompra NUMERIC(18,4) NULL DEFAULT 0,
    ACP_FletesyGastosUltimaCompra NUMERIC(18,4) NULL DEFAULT 0,
    ACP_ImporteDevuelto NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (EMP_Clave, PRD_Codigo, PRO_Clave, ACP_AnoMesProceso),
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE FAC_TablaPrecioCriterio (
    -- Sale-price criteria; the purchase posting keeps criterion 1 "Precio Unico".
    TPC_Clave INT NOT NULL PRIMARY KEY,
    TPC_Descripcion VARCHAR(50) NULL,
    TPC_Limite NUMERIC(18,4) NULL DEFAULT 0,
    TPC_EsUnico BIT NULL DEFAULT 0
);
GO

CREATE TABLE FAC_DetalleListaPrecio (
    -- Products that take part in the sale-price list, one row each.
    PRD_Codigo VARCHAR(24) NOT NULL PRIMARY KEY,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE FAC_TablaPrecio (
    -- Sale price of a product under a criterion; once written it is not changed by later
    -- postings, so a product has one row per criterion.
    PRD_Clave INT NULL DEFAULT 0,
    TPC_Clave INT NOT NULL,
    TAP_Precio NUMERIC(18,4) NULL DEFAULT 0,
    PRD_Codigo VARCHAR(24) NOT NULL,
    TAP_FechaUltimoCambio DATETIME NULL,
    TAP_StatusCambio VARCHAR(1) NULL DEFAULT '0',
    PRIMARY KEY (PRD_Codigo, TPC_Clave),
    FOREIGN KEY (TPC_Clave) REFERENCES FAC_TablaPrecioCriterio (TPC_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_CuerpoRequisicion (
    -- Requisition header: an issue from (or an entry into) a warehouse for a requesting area.
    -- Folios are proposed per warehouse and repeat across warehouses, so the warehouse is part
    -- of the key (the posting and the rebuild identify a requisition by company, format, folio
    -- and warehouse). Warehouse keys are small integers throughout, as the warehouse catalogue
    -- holds them.
    EMP_Clave SMALLINT NOT NULL,
    CRQ_Fecha DATETIME NULL,
    FOR_Clave INT NOT NULL,
    CRQ_Folio INT NOT NULL,
    TES_Tipo VARCHAR(1) NULL,
    TES_Clave INT NULL,
    TOD_Clave INT NULL,
    CRQ_Observaciones VARCHAR(100) NULL,
    -- '' captured, 'A' processed, 'B' cancelled.
    CRQ_Estatus VARCHAR(1) NULL DEFAULT '',
    ALM_Clave SMALLINT NOT NULL,
    DYD_ClaveDire INT NULL,
    DYD_ClaveDepa INT NULL,
    CRQ_CuentaMayor INT NULL,
    CRQ_Referencia INT NULL,
    -- Folio of the purchase order whose goods are issued; Null or 0 when none, so it carries no
    -- reference to the orders.
    CRQ_OrdenCompra INT NULL,
    CRQ_FechaProcesada DATETIME NULL,
    -- Place of its posting among all postings (taken under the posting's locks of its products):
    -- a day's movements are replayed in this order.
    CRQ_OrdenKardex INT NULL,
    -- Row version: every save of the requisition adds one, so a window that loaded an older one
    -- cannot save over it.
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave),
    FOREIGN KEY (TES_Tipo, TES_Clave) REFERENCES INV_TipoEntradaSalida (TES_Tipo, TES_Clave)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (TOD_Clave) REFERENCES INV_TipoOrigenDestino (TOD_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (ALM_Clave) REFERENCES INV_Almacen (ALM_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (DYD_ClaveDire, DYD_ClaveDepa) REFERENCES GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_DetalleRequisicion (
    -- Requisition lines; each carries its header's company, date, format, folio and warehouse.
    EMP_Clave SMALLINT NOT NULL,
    CRQ_Fecha DATETIME NULL,
    FOR_Clave INT NOT NULL,
    CRQ_Folio INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    DRQ_Consecutivo INT NOT NULL,
    DRQ_Cantidad NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_Costo NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_Estatus VARCHAR(1) NULL DEFAULT '',
    DRQ_Importe NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_TieneLote SMALLINT NULL DEFAULT 0,
    DRQ_TieneCaducidad SMALLINT NULL DEFAULT 0,
    DRQ_TieneSerie SMALLINT NULL DEFAULT 0,
    DRQ_SubCta NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_SSubCta NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_SSSubCta NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_Cuenta VARCHAR(50) NULL,
    DRQ_CCosto VARCHAR(50) NULL,
    ALM_Clave SMALLINT NOT NULL,
    PRIMARY KEY (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, DRQ_Consecutivo),
    FOREIGN KEY (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave) REFERENCES INV_CuerpoRequisicion
        (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- A product's lines, by document (see IX_INV_DetalleEntradaCompra_Producto).
CREATE INDEX IX_INV_DetalleRequisicion_Producto ON INV_DetalleRequisicion (PRD_Codigo, EMP_Clave, FOR_Clave, CRQ_Folio,
    ALM_Clave);
GO

-- The next posting's place is one past the highest of every kind of document.
CREATE INDEX IX_INV_CuerpoRequisicion_OrdenKardex ON INV_CuerpoRequisicion (CRQ_OrdenKardex);
GO

-- The last requisition of a company, of every format, and of one warehouse: the key puts the
-- format before the folio and the warehouse after it.
CREATE INDEX IX_INV_CuerpoRequisicion_Folio ON INV_CuerpoRequisicion (EMP_Clave, CRQ_Folio);
GO

CREATE INDEX IX_INV_CuerpoRequisicion_Almacen ON INV_CuerpoRequisicion (EMP_Clave, ALM_Clave, CRQ_Folio);
GO

CREATE TABLE GEN_Empresa_CuentaNoValidar (
    -- Major accounts whose requisition lines skip the budget-existence checks.
    EMP_Cuenta VARCHAR(50) NOT NULL PRIMARY KEY
);
GO

CREATE TABLE INV_CuerpoEntradaSalida (
    -- Other entries and exits: one row per document. Entries and exits share one folio series;
    -- a document is identified by company, format and folio.
    EMP_Clave SMALLINT NOT NULL,
    CES_Fecha DATETIME NULL,
    FOR_Clave INT NOT NULL,
    CES_Folio INT NOT NULL,
    TES_Tipo VARCHAR(1) NULL,
    TES_Clave INT NULL,
    TOD_Clave INT NULL,
    CES_Observaciones VARCHAR(100) NULL,
    -- '' captured, 'A' processed, 'B' cancelled.
    CES_Estatus VARCHAR(1) NULL DEFAULT '',
    ALM_Clave SMALLINT NULL,
    CES_FechaProcesada DATETIME NULL,
    -- Place of its posting among all postings (taken under the posting's locks of its products):
    -- a day's movements are replayed in this order.
    CES_OrdenKardex INT NULL,
    -- Row version: every save of the document adds one, so a form that loaded an older one
    -- cannot save over it.
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (EMP_Clave, FOR_Clave, CES_Folio),
    FOREIGN KEY (TES_Tipo, TES_Clave) REFERENCES INV_TipoEntradaSalida (TES_Tipo, TES_Clave)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (TOD_Clave) REFERENCES INV_TipoOrigenDestino (TOD_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (ALM_Clave) REFERENCES INV_Almacen (ALM_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_DetalleEntradaSalida (
    -- Lines of an other entry or exit; each repeats its header's company, date, format and folio.
    EMP_Clave SMALLINT NOT NULL,
    CES_Fecha DATETIME NULL,
    FOR_Clave INT NOT NULL,
    CES_Folio INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    DES_Consecutivo INT NOT NULL,
    DES_Cantidad NUMERIC(18,4) NULL DEFAULT 0,
    DES_Costo NUMERIC(18,4) NULL DEFAULT 0,
    DES_Estatus VARCHAR(1) NULL DEFAULT '',
    DES_Importe NUMERIC(18,4) NULL DEFAULT 0,
    DES_TieneLote SMALLINT NULL DEFAULT 0,
    DES_TieneCaducidad SMALLINT NULL DEFAULT 0,
    DES_TieneSerie SMALLINT NULL DEFAULT 0,
    PRIMARY KEY (EMP_Clave, FOR_Clave, CES_Folio, DES_Consecutivo),
    FOREIGN KEY (EMP_Clave, FOR_Clave, CES_Folio) REFERENCES INV_CuerpoEntradaSalida
        (EMP_Clave, FOR_Clave, CES_Folio) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- A product's lines, by document (see IX_INV_DetalleEntradaCompra_Producto).
CREATE INDEX IX_INV_DetalleEntradaSalida_Producto ON INV_DetalleEntradaSalida (PRD_Codigo, EMP_Clave, FOR_Clave,
    CES_Folio);
GO

-- The next posting's place is one past the highest of every kind of document.
CREATE INDEX IX_INV_CuerpoEntradaSalida_OrdenKardex ON INV_CuerpoEntradaSalida (CES_OrdenKardex);
GO

CREATE TABLE INV_CuerpoDEVRequisicion (
    -- Return of a processed requisition to the warehouse: one row per return, identified by
    -- company, format and folio (every load and navigation names these three).
    EMP_Clave SMALLINT NOT NULL,
    CRQ_Fecha DATETIME NULL,
    FOR_Clave INT NOT NULL,
    CRQ_Folio INT NOT NULL,
    TES_Tipo VARCHAR(1) NULL,
    TES_Clave INT NULL,
    TOD_Clave INT NULL,
    CRQ_Observaciones VARCHAR(100) NULL,
    -- '' captured, 'A' processed, 'B' cancelled.
    CRQ_Estatus VARCHAR(1) NULL DEFAULT '',
    ALM_Clave SMALLINT NULL,
    DYD_ClaveDire INT NULL,
    DYD_ClaveDepa INT NULL,
    CRQ_CuentaMayor INT NULL,
    -- Folio of the returned requisition.
    CRQ_FolioREQ INT NULL,
    CRQ_FechaProcesada DATETIME NULL,
    -- Place of its posting among all postings (taken under the posting's locks of its products):
    -- a day's movements are replayed in this order.
    CRQ_OrdenKardex INT NULL,
    -- Row version: every save, processing and cancellation of the return adds one, so a window
    -- that loaded an older one cannot write over it.
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (EMP_Clave, FOR_Clave, CRQ_Folio),
    FOREIGN KEY (TES_Tipo, TES_Clave) REFERENCES INV_TipoEntradaSalida (TES_Tipo, TES_Clave)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (TOD_Clave) REFERENCES INV_TipoOrigenDestino (TOD_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (ALM_Clave) REFERENCES INV_Almacen (ALM_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (DYD_ClaveDire, DYD_ClaveDepa) REFERENCES GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_DetalleDEVRequisicion (
    -- Lines of a requisition return: the same nineteen columns as the requisition lines.
    EMP_Clave SMALLINT NOT NULL,
    CRQ_Fecha DATETIME NULL,
    FOR_Clave INT NOT NULL,
    CRQ_Folio INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    DRQ_Consecutivo INT NOT NULL,
    DRQ_Cantidad NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_Costo NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_Estatus VARCHAR(1) NULL DEFAULT '',
    DRQ_Importe NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_TieneLote SMALLINT NULL DEFAULT 0,
    DRQ_TieneCaducidad SMALLINT NULL DEFAULT 0,
    DRQ_TieneSerie SMALLINT NULL DEFAULT 0,
    DRQ_SubCta NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_SSubCta NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_SSSubCta NUMERIC(18,4) NULL DEFAULT 0,
    DRQ_Cuenta VARCHAR(50) NULL,
    DRQ_CCosto VARCHAR(50) NULL,
    ALM_Clave SMALLINT NULL,
    PRIMARY KEY (EMP_Clave, FOR_Clave, CRQ_Folio, DRQ_Consecutivo),
    FOREIGN KEY (EMP_Clave, FOR_Clave, CRQ_Folio) REFERENCES INV_CuerpoDEVRequisicion
        (EMP_Clave, FOR_Clave, CRQ_Folio) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- A product's lines, by document (see IX_INV_DetalleEntradaCompra_Producto).
CREATE INDEX IX_INV_DetalleDEVRequisicion_Producto ON INV_DetalleDEVRequisicion (PRD_Codigo, EMP_Clave, FOR_Clave,
    CRQ_Folio);
GO

-- The next posting's place is one past the highest of every kind of document.
CREATE INDEX IX_INV_CuerpoDEVRequisicion_OrdenKardex ON INV_CuerpoDEVRequisicion (CRQ_OrdenKardex);
GO

CREATE TABLE INV_Existencias (
    -- Stock balance rows of a product: period 999999 the current balance, YYYY00 a year, YYYYMM a
    -- month; warehouse 0 all warehouses together. The kardex counter lives on the (999999,
    -- warehouse) row. Numbers read as 0 when Null. The posting passes the product code as
    -- fixed-width text; here it varies in width, stored right-trimmed as every key.
    EMP_Clave SMALLINT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    EXI_AAAAMMProceso INT NOT NULL,
    ALM_Clave SMALLINT NOT NULL,
    EXI_ExistenciaActual NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CostoActual NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteActual NUMERIC(18,4) NULL DEFAULT 0,
    EXI_UltimoMovKardex INT NULL DEFAULT 0,
    EXI_CantidadEntrada NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteEntrada NUMERIC(18,4) NULL DEFAULT 0,
    ENS_FechaEntrada DATETIME NULL,
    ENS_FolioEntrada INT NULL,
    ENS_ForClaveEntrada INT NULL,
    EXI_CostoUltimaEntrada NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadSalida NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteSalida NUMERIC(18,4) NULL DEFAULT 0,
    ENS_FechaSalida DATETIME NULL,
    ENS_FolioSalida INT NULL,
    ENS_ForClaveSalida INT NULL,
    EXI_CostoUltimaSalida NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadRecibida NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteOriginal NUMERIC(18,4) NULL DEFAULT 0,
    EXI_Descuentos NUMERIC(18,4) NULL DEFAULT 0,
    EXI_FletesyGastos NUMERIC(18,4) NULL DEFAULT 0,
    -- The three latest purchase receipts, slot 1 the latest.
    EXI_FechaCompra1 DATETIME NULL,
    EXI_FechaCompra2 DATETIME NULL,
    EXI_FechaCompra3 DATETIME NULL,
    EXI_Folio1 INT NULL,
    EXI_Folio2 INT NULL,
    EXI_Folio3 INT NULL,
    FOR_Clave1 INT NULL,
    FOR_Clave2 INT NULL,
    FOR_Clave3 INT NULL,
    PRO_Clave1 INT NULL,
    PRO_Clave2 INT NULL,
    PRO_Clave3 INT NULL,
    EXI_CantidadCompra1 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadCompra2 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadCompra3 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteOriginal1 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteOriginal2 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteOriginal3 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_Descuentos1 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_Descuentos2 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_Descuentos3 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_FletesyGastos1 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_FletesyGastos2 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_FletesyGastos3 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteNeto1 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteNeto2 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteNeto3 NUMERIC(18,4) NULL DEFAULT 0,
    -- The last physical count applied to the row.
    EXI_FechaInvFisico DATETIME NULL,
    EXI_FolioInvFisico INT NULL,
    EXI_ForClaveInvFisico INT NULL,
    EXI_CantidadAjustada NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteAjustado NUMERIC(18,4) NULL DEFAULT 0,
    -- Shown by the stock enquiry, written by nothing.
    EXI_CantidadVendidaAcum NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadTraspasoE NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadTraspasoR NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadDevuelta NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteDevuelto NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CantidadDevuelta1 NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteDevuelto1 NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave),
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
    -- Every posted line rewrites four of these wide rows: room on their page lets the new
    -- version stay there without touching the key's index.
) WITH (FILLFACTOR = 60);
GO

CREATE TABLE INV_ExiGlobal (
    -- Mirror of the balance rows of INV_Existencias: same key, same four rows per posted line.
    EMP_Clave SMALLINT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    EXI_AAAAMMProceso INT NOT NULL,
    ALM_Clave SMALLINT NOT NULL,
    EXI_ExistenciaActual NUMERIC(18,4) NULL DEFAULT 0,
    EXI_CostoActual NUMERIC(18,4) NULL DEFAULT 0,
    EXI_ImporteActual NUMERIC(18,4) NULL DEFAULT 0,
    EXI_UltimoMovKardex INT NULL DEFAULT 0,
    PRIMARY KEY (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave),
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
    -- Rewritten with INV_Existencias, row for row.
) WITH (FILLFACTOR = 60);
GO

CREATE TABLE INV_Kardex (
    -- One row per stock movement, columns in insert order. KAR_Consecutivo numbers the movements
    -- of a product in a warehouse in kardex order (IX_INV_Kardex_Movimiento). TOD_Clave holds a
    -- destination, or the supplier on purchase receipts, so it refers to neither catalogue.
    EMP_Clave SMALLINT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    ALM_Clave SMALLINT NOT NULL,
    KAR_Fecha DATETIME NULL,
    KAR_Consecutivo INT NOT NULL,
    KAR_ForClave INT NULL,
    KAR_Folio INT NULL,
    -- 1 purchase receipt, 2 other entry, 11 purchase-side exit, 12 other exit, 99 count adjustment.
    KAR_Tipo SMALLINT NULL,
    TES_Clave INT NULL,
    TOD_Clave INT NULL,
    KAR_Observacion VARCHAR(120) NULL,
    KAR_Cantidad NUMERIC(18,4) NULL DEFAULT 0,
    KAR_Importe NUMERIC(18,4) NULL DEFAULT 0,
    KAR_Costo NUMERIC(18,4) NULL DEFAULT 0,
    KAR_Existencia NUMERIC(18,4) NULL DEFAULT 0,
    KAR_VendidoOCompradoA VARCHAR(100) NULL,
    KAR_FechaProcesada DATETIME NULL,
    -- All the product's warehouses after the movement: its number among all their movements in
    -- kardex order, and their existence, cost and value. A recalculation from a date starts from
    -- the row just before it instead of the year's first day. Null on rows written before these
    -- columns existed: such a product is computed again over its whole history, which fills them.
    KAR_ConsecutivoAlmacenes INT NULL,
    KAR_ExistenciaAlmacenes NUMERIC(18,4) NULL,
    KAR_CostoAlmacenes NUMERIC(18,4) NULL,
    KAR_ImporteAlmacenes NUMERIC(18,4) NULL,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- One number per movement of a product in a warehouse. The rebuilds set the counts' rows
-- (kind 99) aside under negative numbers while they number the movements again.
CREATE UNIQUE INDEX IX_INV_Kardex_Movimiento ON INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Consecutivo);
GO

-- Led by the product so it also serves the check of the product reference (a product deleted
-- reads its rows here); every look-up by date names company and product alike. The movement's
-- number last: a warehouse's last row on or before a date is one seek, however many follow it.
CREATE INDEX IX_INV_Kardex_Fecha ON INV_Kardex (PRD_Codigo, EMP_Clave, ALM_Clave, KAR_Fecha, KAR_Consecutivo);
GO

-- The count adjustments alone (kind 99, a few among many movements): a recalculation sets a
-- product's aside without reading the rest of its history.
CREATE INDEX IX_INV_Kardex_Ajustes ON INV_Kardex (EMP_Clave, PRD_Codigo, KAR_Fecha) WHERE KAR_Tipo = 99;
GO

CREATE TABLE INV_CuerpoInventarioFisico (
    -- Physical count document. Its key is company, format and folio (the lines carry these
    -- three), and a folio is unique within a company: documents are looked up by company and
    -- folio alone, and the count form always writes format 0.
    EMP_Clave SMALLINT NOT NULL,
    CIF_ForClave INT NOT NULL DEFAULT 0,
    CIF_Folio INT NOT NULL,
    CIF_Fecha DATETIME NULL,
    ALM_Clave SMALLINT NULL,
    CIF_Observaciones VARCHAR(100) NULL,
    -- '' captured, 'A' applied to the theoretical inventory, 'B' cancelled.
    CIF_Estatus VARCHAR(1) NULL DEFAULT '',
    CIF_FechaProcesada DATETIME NULL,
    -- Row version: every write of the count (its save, a line written at once, its
    -- cancellation, its application) adds one, so a form that loaded an older one cannot save.
    VersionFila INT NOT NULL DEFAULT 1,
    PRIMARY KEY (EMP_Clave, CIF_ForClave, CIF_Folio),
    UNIQUE (EMP_Clave, CIF_Folio),
    FOREIGN KEY (ALM_Clave) REFERENCES INV_Almacen (ALM_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_DetalleInventarioFisico (
    -- Count lines, numbered 1 to n in grid order; the capture date repeats the header's.
    EMP_Clave SMALLINT NOT NULL,
    CIF_ForClave INT NOT NULL DEFAULT 0,
    CIF_Folio INT NOT NULL,
    CIF_Fecha DATETIME NULL,
    DIF_Consecutivo INT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    DIF_ExiTeorica NUMERIC(18,4) NULL DEFAULT 0,
    DIF_ExiFisica NUMERIC(18,4) NULL DEFAULT 0,
    DIF_Costo NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (EMP_Clave, CIF_ForClave, CIF_Folio, DIF_Consecutivo),
    FOREIGN KEY (EMP_Clave, CIF_ForClave, CIF_Folio) REFERENCES INV_CuerpoInventarioFisico
        (EMP_Clave, CIF_ForClave, CIF_Folio) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_InventarioFisico (
    -- Work table of the count differences, rebuilt by every run: at most one row per product in
    -- a warehouse of a company. The count document is empty for a product no line covers.
    EMP_Clave SMALLINT NOT NULL,
    INF_Fecha DATETIME NULL,
    ALM_Clave SMALLINT NOT NULL,
    PRD_Codigo VARCHAR(24) NOT NULL,
    CIF_ForClave INT NULL,
    CIF_Folio INT NULL,
    INF_ExiTeorica NUMERIC(18,4) NULL DEFAULT 0,
    INF_ExiFisica NUMERIC(18,4) NULL DEFAULT 0,
    PRIMARY KEY (EMP_Clave, ALM_Clave, PRD_Codigo),
    FOREIGN KEY (PRD_Codigo) REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE VIEW INV_VW_DetalleEntradaCompra AS
    -- One row per purchase receipt line with its header and the supplier's and product's names,
    -- for the receipts report.
    SELECT H.EMP_Clave, H.CEC_ForClave, H.CEC_Folio, H.CEC_Fecha, H.CEC_Estatus,
           D.ALM_Clave, H.PRO_Clave, P.PRO_Nombre, H.COC_Folio, H.CEC_Referencia, H.CEC_ObservacionesAdic,
           D.DEC_Consecutivo, D.PRD_Codigo, R.PRD_Descripcion, D.DEC_Cantidad, D.DEC_CostoUnitario,
           D.DEC_Subtotal, D.DEC_Impuesto1, D.DEC_Total
      FROM INV_CuerpoEntradaCompra H
     INNER JOIN INV_DetalleEntradaCompra D
        ON D.EMP_Clave = H.EMP_Clave AND D.CEC_ForClave = H.CEC_ForClave AND D.CEC_Folio = H.CEC_Folio
      LEFT JOIN GEN_Proveedor P ON P.PRO_Clave = H.PRO_Clave
      LEFT JOIN GEN_Producto R ON R.PRD_Codigo = D.PRD_Codigo;
GO

CREATE VIEW INV_VW_ImprimeEntradasSalidas AS
    -- One row per line of an other entry or exit with its header and the descriptions of its
    -- movement type, origin or destination, warehouse and product, for the movements report.
    SELECT H.EMP_Clave, H.CES_Fecha, H.FOR_Clave, H.CES_Folio, H.CES_Estatus, H.CES_Observaciones,
           H.TES_Tipo, H.TES_Clave, T.TES_Descripcion, H.TOD_Clave, O.TOD_Descripcion,
           H.ALM_Clave, A.ALM_Nombre, D.DES_Consecutivo, D.PRD_Codigo, P.PRD_Descripcion,
           D.DES_Cantidad, D.DES_Costo, D.DES_Importe
      FROM INV_CuerpoEntradaSalida H
     INNER JOIN INV_DetalleEntradaSalida D
        ON D.EMP_Clave = H.EMP_Clave AND D.FOR_Clave = H.FOR_Clave AND D.CES_Folio = H.CES_Folio
      LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave
      LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave
      LEFT JOIN INV_Almacen A ON A.ALM_Clave = H.ALM_Clave
      LEFT JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo;
GO

CREATE VIEW INV_VW_ResumenExistencias AS
    -- Movements summary: every balance row of a product paired with the product's kardex
    -- movements (those of the row's warehouse, or of every warehouse for a row of warehouse 0);
    -- a balance row without movements gives one row with empty movement columns, and a product
    -- without balance rows one row with empty balance and movement columns. The report keeps
    -- the latest period up to its start date and the movements of its range.
    SELECT E.EMP_Clave, P.PRD_Codigo, P.PRD_Descripcion, E.ALM_Clave, E.EXI_AAAAMMProceso,
           E.EXI_ExistenciaActual, E.EXI_CostoActual,
           K.KAR_Fecha, K.KAR_Consecutivo, K.KAR_Tipo, K.TES_Clave,
           K.KAR_Cantidad, K.KAR_Importe, K.KAR_Costo,
           P.LIN_Clave, P.SLI_Clave, P.SSL_Clave, P.SSS_Clave,
           L1.LIN_Descripcion, L2.SLI_Descripcion, L3.SSL_Descripcion, L4.SSS_Descripcion
      FROM GEN_Producto P
      LEFT JOIN INV_Existencias E ON E.PRD_Codigo = P.PRD_Codigo
      LEFT JOIN INV_Kardex K
        ON K.EMP_Clave = E.EMP_Clave AND K.PRD_Codigo = E.PRD_Codigo
       AND (K.ALM_Clave = E.ALM_Clave OR E.ALM_Clave = 0)
      LEFT JOIN GEN_Linea L1 ON L1.LIN_Clave = P.LIN_Clave
      LEFT JOIN GEN_SubLinea L2 ON L2.LIN_Clave = P.LIN_Clave AND L2.SLI_Clave = P.SLI_Clave
      LEFT JOIN GEN_SubSubLinea L3
        ON L3.LIN_Clave = P.LIN_Clave AND L3.SLI_Clave = P.SLI_Clave AND L3.SSL_Clave = P.SSL_Clave
      LEFT JOIN GEN_SubSubSubLinea L4
        ON L4.LIN_Clave = P.LIN_Clave AND L4.SLI_Clave = P.SLI_Clave AND L4.SSL_Clave = P.SSL_Clave
       AND L4.SSS_Clave = P.SSS_Clave;
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_FAC_TablaPrecio_TPC_Clave ON FAC_TablaPrecio (TPC_Clave);
CREATE INDEX IX_INV_AcumComprasProveedor_PRD_Codigo ON INV_AcumComprasProveedor (PRD_Codigo);
CREATE INDEX IX_INV_CuerpoEntradaCompra_PRO_Clave ON INV_CuerpoEntradaCompra (PRO_Clave);
CREATE INDEX IX_INV_DetalleEntradaCompra_DEC_ClaveImpuesto1 ON INV_DetalleEntradaCompra (DEC_ClaveImpuesto1);
CREATE INDEX IX_INV_CuerpoRequisicion_TES_Tipo_TES_Clave ON INV_CuerpoRequisicion (TES_Tipo, TES_Clave);
CREATE INDEX IX_INV_CuerpoRequisicion_TOD_Clave ON INV_CuerpoRequisicion (TOD_Clave);
CREATE INDEX IX_INV_CuerpoRequisicion_ALM_Clave ON INV_CuerpoRequisicion (ALM_Clave);
CREATE INDEX IX_INV_CuerpoRequisicion_DYD_ClaveDire_DYD_ClaveDepa ON INV_CuerpoRequisicion (DYD_ClaveDire, DYD_ClaveDepa);
CREATE INDEX IX_INV_CuerpoEntradaSalida_TES_Tipo_TES_Clave ON INV_CuerpoEntradaSalida (TES_Tipo, TES_Clave);
CREATE INDEX IX_INV_CuerpoEntradaSalida_TOD_Clave ON INV_CuerpoEntradaSalida (TOD_Clave);
CREATE INDEX IX_INV_CuerpoEntradaSalida_ALM_Clave ON INV_CuerpoEntradaSalida (ALM_Clave);
CREATE INDEX IX_INV_CuerpoDEVRequisicion_TES_Tipo_TES_Clave ON INV_CuerpoDEVRequisicion (TES_Tipo, TES_Clave);
CREATE INDEX IX_INV_CuerpoDEVRequisicion_TOD_Clave ON INV_CuerpoDEVRequisicion (TOD_Clave);
CREATE INDEX IX_INV_CuerpoDEVRequisicion_ALM_Clave ON INV_CuerpoDEVRequisicion (ALM_Clave);
CREATE INDEX IX_INV_CuerpoDEVRequisicion_DYD_ClaveDire_DYD_ClaveDepa ON INV_CuerpoDEVRequisicion (DYD_ClaveDire, DYD_ClaveDepa);
CREATE INDEX IX_INV_Existencias_PRD_Codigo ON INV_Existencias (PRD_Codigo);
CREATE INDEX IX_INV_ExiGlobal_PRD_Codigo ON INV_ExiGlobal (PRD_Codigo);
CREATE INDEX IX_INV_InventarioFisico_PRD_Codigo ON INV_InventarioFisico (PRD_Codigo);
CREATE INDEX IX_INV_CuerpoInventarioFisico_ALM_Clave ON INV_CuerpoInventarioFisico (ALM_Clave);
CREATE INDEX IX_INV_DetalleInventarioFisico_PRD_Codigo ON INV_DetalleInventarioFisico (PRD_Codigo);
GO

-- The daily journal runs of receipts and issues read the documents of one day.
CREATE INDEX IX_INV_CuerpoEntradaCompra_CEC_Fecha ON INV_CuerpoEntradaCompra (CEC_Fecha);
CREATE INDEX IX_INV_CuerpoRequisicion_CRQ_Fecha ON INV_CuerpoRequisicion (CRQ_Fecha);
GO
