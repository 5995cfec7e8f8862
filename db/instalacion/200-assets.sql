-- Fixed assets and custody receipts: asset classifications, groups and subgroups, personnel,
-- the asset register with its warehouse, storage and movement rows, and the custody tables.
-- (Comments on a table go inside its CREATE statement.)
GO

CREATE TABLE INV_Clasificacion (
    -- Classifications an asset can take. Exactly one row should be the base classification;
    -- usable and restorable never go together; default rows are neither changed nor deleted
    -- by the classification screen.
    CLS_Clave INT NOT NULL PRIMARY KEY,
    CLS_Descripcion VARCHAR(50) NULL,
    CLS_Base BIT NULL DEFAULT 0,
    CLS_Utilizable BIT NULL DEFAULT 0,
    CLS_Restaurable BIT NULL DEFAULT 0,
    CLS_Default BIT NULL DEFAULT 0
);
GO

CREATE TABLE GEN_Grupo (
    -- First level of the asset grouping. Key 0 is the reserved row. Assets and subgroups refer
    -- to a group, so changing or deleting a key they use is refused (547).
    LIN_Clave SMALLINT NOT NULL PRIMARY KEY,
    LIN_Descripcion VARCHAR(50) NULL,
    LIN_Activo BIT NULL
);
GO

CREATE TABLE GEN_SubGrupo (
    -- Second level of the asset grouping, numbered within its group. Key 0 is reserved.
    LIN_Clave SMALLINT NOT NULL,
    SLI_Clave SMALLINT NOT NULL,
    SLI_Descripcion VARCHAR(50) NULL,
    SLI_Activo BIT NULL,
    PRIMARY KEY (LIN_Clave, SLI_Clave),
    FOREIGN KEY (LIN_Clave) REFERENCES GEN_Grupo (LIN_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE GEN_Personal (
    -- Employees who hold assets. Key 0 is the reserved row; a withdrawn employee keeps his row
    -- with CAT_Eliminado 1.
    CAT_Clave INT NOT NULL PRIMARY KEY,
    CAT_Nombre VARCHAR(50) NULL,
    CAT_Eliminado BIT NOT NULL DEFAULT 0
);
GO

CREATE TABLE GEN_PersonalDpto (
    -- The direction and department of an employee, at most one row per employee. The
    -- department key is kept as text, zero-padded to six digits, and compared with the
    -- directions-and-departments catalogue by numeric value.
    CAT_Clave INT NOT NULL PRIMARY KEY,
    DYD_ClaveDire INT NULL,
    DYD_ClaveDepa VARCHAR(6) NULL,
    FOREIGN KEY (CAT_Clave) REFERENCES GEN_Personal (CAT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_Activo (
    -- The asset register. An asset is never deleted: a deleted asset or one in storage has
    -- ACT_Eliminado 1 (storage also has its INV_Bodega row). ACT_NResguardo is the number of
    -- the custody receipt the asset belongs to (0 or Null for none): receipts have no row of
    -- their own. DYD_ClaveD and CAT_Departamento (the asset's own direction and department)
    -- are read by the situation report and written by no window.
    ACT_Clave INT NOT NULL PRIMARY KEY,
    ACT_Inventario VARCHAR(15) NULL,
    ACT_Descripcion VARCHAR(100) NULL,
    ACT_Fecha DATETIME NULL,
    ACT_Uso VARCHAR(20) NULL,
    LIN_Clave SMALLINT NULL,
    SLI_Clave SMALLINT NULL,
    ACT_Tipo VARCHAR(50) NULL,
    ACT_Marca VARCHAR(50) NULL,
    ACT_Modelo VARCHAR(50) NULL,
    ACT_Serie VARCHAR(50) NULL,
    ACT_NResguardo INT NULL,
    ACT_Conjunto BIT NULL DEFAULT 0,
    ACT_Cantidad INT NULL DEFAULT 0,
    ACT_Observacion VARCHAR(500) NULL,
    ACT_Importe NUMERIC(18,4) NULL DEFAULT 0,
    ACT_Cuenta VARCHAR(50) NULL,
    ACT_Eliminado BIT NOT NULL DEFAULT 0,
    ACT_Proveedor INT NULL,
    ACT_Factura VARCHAR(30) NULL,
    ACT_OrdenCompra VARCHAR(30) NULL,
    ACT_Color VARCHAR(30) NULL,
    ACT_Ubicacion INT NULL,
    ACT_Placas VARCHAR(20) NULL,
    ACT_Aseguradora VARCHAR(100) NULL,
    ACT_NoPoliza VARCHAR(30) NULL,
    ACT_Cobertura VARCHAR(100) NULL,
    ACT_TelAsignado VARCHAR(30) NULL,
    ACT_FechaCaptura DATETIME NULL,
    CLS_Clave INT NULL,
    ACT_Imagen IMAGE NULL,
    ACT_ExtensionImagen VARCHAR(10) NULL,
    DYD_ClaveD INT NULL,
    CAT_Departamento INT NULL,
    -- Goes up with every write of the row, so a change or delete from a register that loaded
    -- the asset before another workstation changed it is refused.
    VersionFila INT NOT NULL DEFAULT 1,
    FOREIGN KEY (LIN_Clave) REFERENCES GEN_Grupo (LIN_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (LIN_Clave, SLI_Clave) REFERENCES GEN_SubGrupo (LIN_Clave, SLI_Clave)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (CLS_Clave) REFERENCES INV_Clasificacion (CLS_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (ACT_Proveedor) REFERENCES GEN_Proveedor (PRO_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (ACT_Ubicacion) REFERENCES INV_Ubicaciones (UBI_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_ActivoAlmacen (
    -- Assets in the warehouse (no holder), at most one row per asset, with the direction and
    -- department the asset came back from when custody ended.
    ACT_Clave INT NOT NULL PRIMARY KEY,
    ALM_FechaIngreso DATETIME NULL,
    DYD_ClaveDire INT NULL,
    DYD_ClaveDepa INT NULL,
    FOREIGN KEY (ACT_Clave) REFERENCES INV_Activo (ACT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_Bodega (
    -- Assets in storage, one row per stored asset. ACT_Descripcion is read by the storage
    -- look-up of the main window; the storage screens do not write it.
    ACT_Clave INT NOT NULL PRIMARY KEY,
    BOD_FechaIngreso DATETIME NULL,
    BOD_Motivo VARCHAR(255) NULL,
    BOD_NuevaUbicacion VARCHAR(100) NULL,
    BOD_Sirve BIT NULL DEFAULT 0,
    ACT_Descripcion VARCHAR(100) NULL,
    FOREIGN KEY (ACT_Clave) REFERENCES INV_Activo (ACT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_Movimiento (
    -- Movements of an asset; its current location is MOV_UbicacionActual of its latest
    -- movement.
    ACT_Clave INT NOT NULL,
    MOV_Fecha DATETIME NULL,
    MOV_UbicacionAnterior VARCHAR(100) NULL,
    MOV_UbicacionActual VARCHAR(100) NULL,
    MOV_Motivo VARCHAR(255) NULL,
    -- A custody movement names the holder's direction as its location; the direction and the
    -- department are also kept as numbers, for the movement report.
    MOV_ClaveDire INT NULL,
    MOV_ClaveDepa INT NULL,
    FOREIGN KEY (ACT_Clave) REFERENCES INV_Activo (ACT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_Asigna (
    -- Current holders: one row per asset and employee. An asset without rows is in the
    -- warehouse. INV_NResguardo is read by the register's receipt search and written by no
    -- window.
    INV_Clave INT NOT NULL,
    INV_Usuario INT NOT NULL,
    INV_NResguardo INT NULL,
    PRIMARY KEY (INV_Clave, INV_Usuario),
    FOREIGN KEY (INV_Clave) REFERENCES INV_Activo (ACT_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (INV_Usuario) REFERENCES GEN_Personal (CAT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE INV_Resguardo (
    -- Lines of the custody receipts as issued, one per receipt, asset and holder; a replaced
    -- line stays, stamped with INV_FechaCambio (Null while current). No key: the same line
    -- may be issued again after its asset left the receipt and came back, and a line may name
    -- holder 0 (none).
    INV_Resguardo INT NOT NULL,
    INV_Clave INT NOT NULL,
    INV_Usuario INT NOT NULL,
    INV_FechaCambio DATETIME NULL,
    FOREIGN KEY (INV_Clave) REFERENCES INV_Activo (ACT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- A receipt's lines are found by its number (a replacement stamps them, the next number is the
-- highest one): without it both read every line the company ever issued.
CREATE INDEX IX_INV_Resguardo_Numero ON INV_Resguardo (INV_Resguardo);
GO

CREATE TABLE INV_ResguardoHistorial (
    -- The chain of replaced receipts: the rows of a receipt list every receipt that led to it,
    -- ordered by INV_Indice (1 for the oldest); INV_Anterior 0 names no receipt. No key: a
    -- receipt number can be given out again, and its chain is then relabelled onto rows that
    -- already carry that number.
    INV_Resguardo INT NOT NULL,
    INV_Anterior INT NOT NULL,
    INV_Indice INT NOT NULL
);
GO

-- A receipt's assets and its chain of replaced receipts are found by its number too (loading and
-- replacing it), and so is the next number, the highest one any asset or chain names: without
-- these each reads every asset and every replacement the company ever had.
CREATE INDEX IX_INV_Activo_ACT_NResguardo ON INV_Activo (ACT_NResguardo);
CREATE INDEX IX_INV_ResguardoHistorial_Numero ON INV_ResguardoHistorial (INV_Resguardo);
CREATE INDEX IX_INV_ResguardoHistorial_Anterior ON INV_ResguardoHistorial (INV_Anterior);
GO

CREATE TABLE INV_ActivosEnAsignacion (
    -- Assets added to a receipt on a capture screen and not saved yet. The key on the asset
    -- is the lock: a second workstation cannot add the same asset until the row is removed.
    RTM_Activo INT NOT NULL PRIMARY KEY,
    RTM_Resguardo INT NOT NULL,
    RTM_Usuario INT NULL,
    RTM_Fecha DATETIME NULL,
    RTM_Equipo VARCHAR(30) NULL,
    FOREIGN KEY (RTM_Activo) REFERENCES INV_Activo (ACT_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_INV_Activo_LIN_Clave_SLI_Clave ON INV_Activo (LIN_Clave, SLI_Clave);
CREATE INDEX IX_INV_Activo_CLS_Clave ON INV_Activo (CLS_Clave);
CREATE INDEX IX_INV_Activo_ACT_Proveedor ON INV_Activo (ACT_Proveedor);
CREATE INDEX IX_INV_Activo_ACT_Ubicacion ON INV_Activo (ACT_Ubicacion);
CREATE INDEX IX_INV_Asigna_INV_Usuario ON INV_Asigna (INV_Usuario);
CREATE INDEX IX_INV_Movimiento_ACT_Clave ON INV_Movimiento (ACT_Clave);
CREATE INDEX IX_INV_Resguardo_INV_Clave ON INV_Resguardo (INV_Clave);
GO
