-- Budget control: the account and cost-centre levels of the accounting link, the committed
-- budget and its ledger, programmes, sub-programmes and works, goals and activities.
-- Accounts and cost centres are stored formatted (levels joined by one blank), right-trimmed.
GO

CREATE TABLE GEN_Empresa_NivelesCuenta (
    -- One row per level of the account mask, rewritten at every login with the accounting link.
    EMP_NivelCuenta INT NOT NULL PRIMARY KEY,
    EMP_NumCaracteresCuenta SMALLINT NOT NULL DEFAULT 0
);
GO

CREATE TABLE GEN_Empresa_NivelesCCosto (
    -- One row per level of the cost-centre mask, rewritten at every login with the accounting
    -- link.
    EMP_NivelCCosto INT NOT NULL PRIMARY KEY,
    EMP_NumCaracteresCCosto SMALLINT NOT NULL DEFAULT 0
);
GO

CREATE TABLE GEN_Empresa_CuentasAcopladasConCCosto (
    -- The major accounts coupled with a cost centre: their committed rows and ledger rows carry
    -- the cost centre followed by the budget item. Rewritten whole by the company data editor.
    EMP_Cuenta VARCHAR(50) NOT NULL PRIMARY KEY
);
GO

CREATE TABLE COM_PresupuestoComprometido (
    -- Committed budget by month: the committed balance of an account and cost centre at the end
    -- of the month PRE_AAAAMM (year * 100 + month). The cost centre is empty when the budget is
    -- validated by account only.
    PRE_Cuenta VARCHAR(50) NOT NULL,
    PRE_CCosto VARCHAR(50) NOT NULL DEFAULT '',
    PRE_Importe NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRE_AAAAMM INT NOT NULL,
    PRIMARY KEY (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM)
);
GO

CREATE TABLE COM_VDPresupuestoComprometido (
    -- Current committed balance of each account and cost centre.
    PRE_Cuenta VARCHAR(50) NOT NULL,
    PRE_CCosto VARCHAR(50) NOT NULL DEFAULT '',
    PRE_Importe NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (PRE_Cuenta, PRE_CCosto)
);
GO

CREATE TABLE COM_VDReporteSolicPago (
    -- Commitment ledger: one row per budget movement of a document (QPC_Tipo 1 official
    -- receipt, 2 purchase order, 3 public-works contract) on an account, cost centre and budget
    -- item. QPC_Saldo, qpc_acumulado and QPC_Disponible are running figures within one account,
    -- cost centre and budget item, recomputed by the regeneration. A row not exercised carries
    -- no exercise date (or 1 January 1900).
    QPC_Cuenta VARCHAR(50) NOT NULL,
    QPC_CCosto VARCHAR(50) NOT NULL DEFAULT '',
    QPC_Partida VARCHAR(50) NOT NULL DEFAULT '',
    QPC_Consecutivo INT NOT NULL,
    SPA_Folio INT NOT NULL DEFAULT 0,
    QPC_Tipo SMALLINT NOT NULL DEFAULT 0,
    QPC_FechaComprometido DATETIME NULL,
    QPC_FechaEjercido DATETIME NULL,
    QPC_Mes VARCHAR(2) NULL,
    QPC_Poliza VARCHAR(20) NULL,
    QPC_Beneficiario VARCHAR(150) NULL,
    QPC_Obra VARCHAR(150) NULL,
    QPC_Programa VARCHAR(150) NULL,
    QPC_SubPrograma VARCHAR(150) NULL,
    QPC_Comprometido NUMERIC(18,4) NOT NULL DEFAULT 0,
    QPC_Liquidado NUMERIC(18,4) NOT NULL DEFAULT 0,
    QPC_Saldo NUMERIC(18,4) NOT NULL DEFAULT 0,
    qpc_acumulado NUMERIC(18,4) NOT NULL DEFAULT 0,
    QPC_Asignado NUMERIC(18,4) NOT NULL DEFAULT 0,
    QPC_Disponible NUMERIC(18,4) NOT NULL DEFAULT 0,
    QPC_Cancelacion BIT NOT NULL DEFAULT 0,
    -- 1 on an order row whose budget item is the alternate item of the destination of the
    -- order's request rather than the item of the order line: the regeneration leaves it alone.
    QPC_PartidaAlterna BIT NOT NULL DEFAULT 0,
    PRIMARY KEY (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo)
);
GO

-- The daily journal runs read the ledger by the day of commitment or of exercise: a day's rows
-- are found through these, whatever years of history lie beside them.
CREATE INDEX IX_COM_VDReporteSolicPago_FechaComprometido ON COM_VDReporteSolicPago (QPC_FechaComprometido);
CREATE INDEX IX_COM_VDReporteSolicPago_FechaEjercido ON COM_VDReporteSolicPago (QPC_FechaEjercido);
GO

CREATE TABLE COM_VDReporteSolicPagoSaldo (
    -- Where each account, cost centre and budget item of the commitment ledger stands: its last
    -- row number, the sum of committed less exercised over its rows and its exercised total (an
    -- opening row counting its qpc_acumulado). Kept by the ledger's writer in the transaction of
    -- every row it writes and rebuilt from the ledger by the regeneration, so a document reads
    -- where its groups stand in one row each, whatever years of rows lie beneath them.
    QPC_Cuenta VARCHAR(50) NOT NULL,
    QPC_CCosto VARCHAR(50) NOT NULL DEFAULT '',
    QPC_Partida VARCHAR(50) NOT NULL DEFAULT '',
    QPC_Ultimo INT NOT NULL DEFAULT 0,
    QPC_Saldo NUMERIC(18,4) NOT NULL DEFAULT 0,
    QPC_Acumulado NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (QPC_Cuenta, QPC_CCosto, QPC_Partida)
);
GO

CREATE TABLE GEN_Programa (
    -- Programmes; deleting one deletes its sub-programmes and works.
    PRG_Clave VARCHAR(20) NOT NULL PRIMARY KEY,
    PRG_Descripcion VARCHAR(150) NULL
);
GO

CREATE TABLE GEN_SubPrograma (
    -- Sub-programmes of a programme. SPRG_CCosto is the two-character cost-centre code that the
    -- warehouse requisitions match against a department key.
    PRG_Clave VARCHAR(20) NOT NULL REFERENCES GEN_Programa (PRG_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    SPRG_Clave VARCHAR(20) NOT NULL,
    SPRG_Descripcion VARCHAR(150) NULL,
    SPRG_CCosto VARCHAR(2) NULL,
    PRIMARY KEY (PRG_Clave, SPRG_Clave)
);
GO

CREATE TABLE GEN_Obra (
    -- Works of a sub-programme.
    PRG_Clave VARCHAR(20) NOT NULL,
    SPRG_Clave VARCHAR(20) NOT NULL,
    OBR_Clave VARCHAR(20) NOT NULL,
    OBR_Descripcion VARCHAR(150) NULL,
    PRIMARY KEY (PRG_Clave, SPRG_Clave, OBR_Clave),
    FOREIGN KEY (PRG_Clave, SPRG_Clave) REFERENCES GEN_SubPrograma (PRG_Clave, SPRG_Clave)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE PPT_Metas (
    -- Goals of a cost centre (goal number 1 to 999). A quarter's mark is set once its progress
    -- was recorded; a goal saved again starts its marks afresh.
    MET_CCostos VARCHAR(50) NOT NULL,
    MET_Clave INT NOT NULL,
    MET_Descripcion VARCHAR(250) NULL,
    MET_Meta NUMERIC(18,4) NOT NULL DEFAULT 0,
    MET_AvanceTrim1 BIT NOT NULL DEFAULT 0,
    MET_AvanceTrim2 BIT NOT NULL DEFAULT 0,
    MET_AvanceTrim3 BIT NOT NULL DEFAULT 0,
    MET_AvanceTrim4 BIT NOT NULL DEFAULT 0,
    PRIMARY KEY (MET_CCostos, MET_Clave)
);
GO

CREATE TABLE PPT_Actividades (
    -- Activities of a goal, with the events achieved in each quarter.
    ACT_CCostos VARCHAR(50) NOT NULL,
    ACT_Meta INT NOT NULL,
    ACT_Clave INT NOT NULL,
    ACT_Descripcion VARCHAR(250) NULL,
    ACT_NoEventos NUMERIC(18,4) NOT NULL DEFAULT 0,
    ACT_Costo NUMERIC(18,4) NOT NULL DEFAULT 0,
    ACT_Meses VARCHAR(30) NULL,
    ACT_Responsable VARCHAR(30) NULL,
    ACT_Trim1 NUMERIC(18,4) NOT NULL DEFAULT 0,
    ACT_Trim2 NUMERIC(18,4) NOT NULL DEFAULT 0,
    ACT_Trim3 NUMERIC(18,4) NOT NULL DEFAULT 0,
    ACT_Trim4 NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (ACT_CCostos, ACT_Meta, ACT_Clave),
    FOREIGN KEY (ACT_CCostos, ACT_Meta) REFERENCES PPT_Metas (MET_CCostos, MET_Clave)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO
