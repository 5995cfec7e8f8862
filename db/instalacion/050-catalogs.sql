-- General catalogues (currencies, taxes, genres, units, groupers, origins and destinations,
-- warehouses, alternate budget items, entry and exit types, locations), the four product
-- classification levels, products, suppliers, states and the organisational units. In every
-- catalogue the row with key 0 is reserved (a seed row, never listed); products, suppliers and
-- documents refer to it where they hold "none".
GO

CREATE TABLE GEN_TipoMoneda (
    -- Currencies; TIM_Activo marks the base currency.
    TIM_Clave SMALLINT NOT NULL PRIMARY KEY,
    TIM_Descripcion VARCHAR(30) NULL,
    TIM_Paridad NUMERIC(18,4) NOT NULL DEFAULT 0,
    TIM_Activo BIT NOT NULL DEFAULT 0
);
GO

-- One base currency per company: two workstations marking two currencies at once cannot both
-- commit.
CREATE UNIQUE INDEX GEN_TipoMoneda_Base ON GEN_TipoMoneda (TIM_Activo) WHERE TIM_Activo = 1;
GO

CREATE TABLE GEN_TipoImpuesto (
    -- Tax types with their percentage; TII_Activo: in force.
    TII_Clave SMALLINT NOT NULL PRIMARY KEY,
    TII_Descripcion VARCHAR(30) NULL,
    TII_Porcentaje NUMERIC(18,4) NOT NULL DEFAULT 0,
    TII_Activo BIT NOT NULL DEFAULT 1
);
GO

CREATE TABLE GEN_TipoProducto (
    -- Product genres.
    TIP_Clave SMALLINT NOT NULL PRIMARY KEY,
    TIP_Descripcion VARCHAR(30) NULL,
    TIP_Activo BIT NOT NULL DEFAULT 1
);
GO

CREATE TABLE GEN_Unidad (
    -- Units of measure (the grid takes 20 characters, the writer 30).
    UNI_Clave SMALLINT NOT NULL PRIMARY KEY,
    UNI_Descripcion VARCHAR(30) NULL,
    UNI_Activo BIT NOT NULL DEFAULT 1
);
GO

CREATE TABLE GEN_AgrupadorProducto (
    -- Product groupers.
    AGP_Clave SMALLINT NOT NULL PRIMARY KEY,
    AGP_Descripcion VARCHAR(30) NULL,
    AGP_Activo BIT NOT NULL DEFAULT 1
);
GO

CREATE TABLE INV_TipoOrigenDestino (
    -- Origins and destinations of goods. TOD_Ubicacion "TALLERES" marks a workshop;
    -- TOD_Direccion is the directorate the destination belongs to (0 = none), and so holds no
    -- reference. TOD_TipoRegistro and TOD_Estatus travel with the data exchange.
    TOD_Clave SMALLINT NOT NULL PRIMARY KEY,
    TOD_Descripcion VARCHAR(50) NULL,
    TOD_Ubicacion VARCHAR(30) NULL,
    TOD_Direccion SMALLINT NOT NULL DEFAULT 0,
    TOD_TipoRegistro BIT NOT NULL DEFAULT 0,
    TOD_Activo BIT NOT NULL DEFAULT 1,
    TOD_Estatus SMALLINT NULL
);
GO

CREATE TABLE INV_Almacen (
    -- Warehouses, with the two officers that warehouse documents print. ALM_CuentaContab is a
    -- ledger account of the accounting database (the grid takes 50 characters). ALM_Prioridad
    -- travels with the data exchange.
    ALM_Clave SMALLINT NOT NULL PRIMARY KEY,
    ALM_Nombre VARCHAR(50),
    ALM_Ubicacion VARCHAR(50) NULL,
    ALM_NombreControlInventarios VARCHAR(50),
    ALM_NombreAlmacenista VARCHAR(50),
    ALM_CuentaContab VARCHAR(50) NULL,
    ALM_Activo BIT NOT NULL DEFAULT 1,
    ALM_Prioridad SMALLINT NULL,
    EMP_Clave SMALLINT
);
GO

CREATE TABLE INV_DestinosPartidas (
    -- Alternate budget item of an origin or destination: free text or a ledger account. The key
    -- and the name are typed by the user and need no row of INV_TipoOrigenDestino.
    INV_DestinoClave SMALLINT NOT NULL PRIMARY KEY,
    INV_DestinoNombre VARCHAR(50),
    INV_DestinoPartidaAlterna VARCHAR(50),
    INV_DestinoCuentaMayor VARCHAR(50) NULL,
    INV_DestinoTipo VARCHAR(50) NULL,
    EMP_Clave SMALLINT
);
GO

CREATE TABLE INV_TipoEntradaSalida (
    -- Kinds of other entries ("E") and other exits ("S"), numbered apart within each kind.
    -- TES_CapturaCosto: the unit cost is typed; TES_ActualizaCosto: movements of the kind
    -- change the moving-average cost; FOR_Clave: document format number.
    TES_Tipo VARCHAR(1) NOT NULL,
    TES_Clave SMALLINT NOT NULL,
    TES_Descripcion VARCHAR(20) NULL,
    TES_CapturaCosto BIT NOT NULL DEFAULT 0,
    TES_ActualizaCosto BIT NOT NULL DEFAULT 0,
    TES_Activo BIT NOT NULL DEFAULT 1,
    FOR_Clave SMALLINT NOT NULL DEFAULT 1,
    PRIMARY KEY (TES_Tipo, TES_Clave)
);
GO

CREATE TABLE INV_Ubicaciones (
    -- Locations of fixed assets and the person responsible for each.
    UBI_Clave INT NOT NULL PRIMARY KEY,
    UBI_Descripcion VARCHAR(50) NULL,
    UBI_Responsable VARCHAR(60) NULL
);
GO

CREATE TABLE GEN_Linea (
    -- Product classification, level 1 (its key is the level's own). A key change or a delete
    -- is refused while lower levels or products refer to the key.
    LIN_Clave SMALLINT NOT NULL PRIMARY KEY,
    LIN_Descripcion VARCHAR(50) NULL,
    LIN_Activo BIT NOT NULL DEFAULT 1
);
GO

CREATE TABLE GEN_SubLinea (
    -- Level 2, the budget item, within its line; keys reach 99999.
    SLI_Clave INT NOT NULL,
    LIN_Clave SMALLINT NOT NULL REFERENCES GEN_Linea (LIN_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    SLI_Descripcion VARCHAR(50) NULL,
    SLI_Activo BIT NOT NULL DEFAULT 1,
    PRIMARY KEY (LIN_Clave, SLI_Clave)
);
GO

CREATE TABLE GEN_SubSubLinea (
    -- Level 3 within its line and sub-line. Key 0 of a sub-line stands for "no level 3".
    SSL_Clave SMALLINT NOT NULL,
    SLI_Clave INT NOT NULL,
    LIN_Clave SMALLINT NOT NULL,
    SSL_Descripcion VARCHAR(50) NULL,
    SSL_Activo BIT NOT NULL DEFAULT 1,
    PRIMARY KEY (LIN_Clave, SLI_Clave, SSL_Clave),
    FOREIGN KEY (LIN_Clave, SLI_Clave) REFERENCES GEN_SubLinea (LIN_Clave, SLI_Clave)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE GEN_SubSubSubLinea (
    -- Level 4 within its line, sub-line and level 3. Key 0 stands for "no level 4".
    SSS_Clave SMALLINT NOT NULL,
    SSL_Clave SMALLINT NOT NULL,
    SLI_Clave INT NOT NULL,
    LIN_Clave SMALLINT NOT NULL,
    SSS_Descripcion VARCHAR(50) NULL,
    SSS_Activo BIT NOT NULL DEFAULT 1,
    PRIMARY KEY (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave),
    FOREIGN KEY (LIN_Clave, SLI_Clave, SSL_Clave) REFERENCES GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave)
        DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE TABLE GEN_Estado (
    -- The federal states a supplier's address may name, in key order.
    ESA_Clave SMALLINT NOT NULL PRIMARY KEY,
    ESA_Descripcion VARCHAR(50) NULL
);
GO

CREATE TABLE GEN_Proveedor (
    -- Suppliers (key 1 to 99999). PRO_TipoProveedor: 1 local, 2 national, 3 foreign; PRO_Tipo:
    -- 1 person, 2 company; PRO_Grupo: 1 goods, 2 services, 3 both; PRO_TipoPago: 0 cash,
    -- 1 credit. PRO_EntidadFed is the chosen state's ESA_Clave (0 when none was chosen); it
    -- holds no reference to GEN_Estado, and PRO_Estado keeps the state's name.
    PRO_Clave INT NOT NULL PRIMARY KEY,
    PRO_TipoProveedor SMALLINT NOT NULL DEFAULT 1,
    PRO_Nombre VARCHAR(100) NULL,
    PRO_Domicilio VARCHAR(100) NULL,
    PRO_NumExterior VARCHAR(20) NULL,
    PRO_NumInterior VARCHAR(20) NULL,
    PRO_Referencia VARCHAR(100) NULL,
    PRO_Colonia VARCHAR(60) NULL,
    PRO_Ciudad VARCHAR(60) NULL,
    PRO_Municipio VARCHAR(60) NULL,
    PRO_Estado VARCHAR(50) NULL,
    PRO_EntidadFed SMALLINT NULL DEFAULT 0,
    PRO_Pais VARCHAR(50) NULL,
    PRO_CodigoPostal VARCHAR(10) NULL,
    PRO_Telefono VARCHAR(50) NULL,
    PRO_Fax VARCHAR(30) NULL,
    PRO_Correo VARCHAR(100) NULL,
    PRO_WEB VARCHAR(100) NULL,
    PRO_RFC VARCHAR(20) NULL,
    PRO_CURP VARCHAR(20) NULL,
    PRO_Tipo SMALLINT NULL DEFAULT 0,
    PRO_Grupo SMALLINT NULL DEFAULT 0,
    PRO_TipoMoneda SMALLINT NULL REFERENCES GEN_TipoMoneda (TIM_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRO_DiasCredito INT NULL DEFAULT 0,
    PRO_TiempoEntrega INT NULL DEFAULT 0,
    PRO_Descuento1 NUMERIC(18,4) NULL DEFAULT 0,
    PRO_Descuento2 NUMERIC(18,4) NULL DEFAULT 0,
    PRO_Descuento3 NUMERIC(18,4) NULL DEFAULT 0,
    PRO_Descuento4 NUMERIC(18,4) NULL DEFAULT 0,
    PRO_Descuento5 NUMERIC(18,4) NULL DEFAULT 0,
    PRO_Descuento6 NUMERIC(18,4) NULL DEFAULT 0,
    PRO_FechaAlta DATETIME NULL,
    PRO_ContactoNombre VARCHAR(100) NULL,
    PRO_ContactoDomicilio VARCHAR(100) NULL,
    PRO_ContactoColonia VARCHAR(60) NULL,
    PRO_ContactoCiudad VARCHAR(60) NULL,
    PRO_ContactoMunicipio VARCHAR(60) NULL,
    PRO_ContactoEstado VARCHAR(50) NULL,
    PRO_ContactoPais VARCHAR(50) NULL,
    PRO_ContactoCodigoP VARCHAR(10) NULL,
    PRO_ContactoTel VARCHAR(50) NULL,
    PRO_ContactoFax VARCHAR(30) NULL,
    PRO_ContactoCorreo VARCHAR(100) NULL,
    PRO_ContactoRFC VARCHAR(20) NULL,
    PRO_TipoPago SMALLINT NULL DEFAULT 0,
    PRO_ClabeBancaria VARCHAR(30) NULL,
    PRO_Sucursal VARCHAR(50) NULL,
    PRO_Banco VARCHAR(60) NULL,
    PRO_CuentaContab VARCHAR(50) NULL
);
GO

CREATE TABLE GEN_Producto (
    -- Products and services. PRD_Codigo, stored formatted (upper case, the segments of the
    -- company's code mask joined by one blank), is the key every other table refers to;
    -- PRD_Clave is an internal number that imports leave at 0. A classification level the
    -- product does not use holds key 0 of that level under its parents. The usual supplier
    -- lives in INV_ProveedorProducto. Keys of genre, taxes, currency and grouper hold 0 for
    -- "none" (the catalogues' reserved rows). The product procedure declares its codes and
    -- texts as fixed-width text and PRD_Clave as a 16-bit number: here the texts vary in width
    -- (stored right-trimmed, as every key) and PRD_Clave is INT, as wide as the product count
    -- it numbers may grow.
    PRD_Codigo VARCHAR(24) NOT NULL PRIMARY KEY,
    PRD_Clave INT NOT NULL DEFAULT 0,
    PRD_Descripcion VARCHAR(100) NOT NULL,
    PRD_Observaciones VARCHAR(250) NULL,
    PRD_EsProducto BIT NOT NULL DEFAULT 1,
    PRD_Activo BIT NOT NULL DEFAULT 1,
    PRD_FechaAlta DATETIME NULL,
    PRD_UsaTipo BIT NOT NULL DEFAULT 0,
    TIP_Clave SMALLINT NOT NULL DEFAULT 0 REFERENCES GEN_TipoProducto (TIP_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRD_UsaLinea BIT NOT NULL DEFAULT 1,
    LIN_Clave SMALLINT NOT NULL REFERENCES GEN_Linea (LIN_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRD_UsaSLinea BIT NOT NULL DEFAULT 1,
    SLI_Clave INT NOT NULL,
    PRD_UsaSSLinea BIT NOT NULL DEFAULT 0,
    SSL_Clave SMALLINT NOT NULL DEFAULT 0,
    PRD_UsaSSSLinea BIT NOT NULL DEFAULT 0,
    SSS_Clave SMALLINT NOT NULL DEFAULT 0,
    PRD_UnidadCompra SMALLINT NOT NULL REFERENCES GEN_Unidad (UNI_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRD_UnidadVenta SMALLINT NOT NULL REFERENCES GEN_Unidad (UNI_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRD_UnidadEXC NUMERIC(18,4) NOT NULL DEFAULT 1,
    PRD_Factor NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRD_Operacion SMALLINT NOT NULL DEFAULT 0,
    TII_Clave SMALLINT NOT NULL REFERENCES GEN_TipoImpuesto (TII_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    TII_Clave2 SMALLINT NOT NULL DEFAULT 0 REFERENCES GEN_TipoImpuesto (TII_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    TIM_Clave SMALLINT NOT NULL REFERENCES GEN_TipoMoneda (TIM_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    AGP_Clave SMALLINT NOT NULL DEFAULT 0 REFERENCES GEN_AgrupadorProducto (AGP_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRD_CodigoProveedor VARCHAR(30) NULL,
    PRD_CodigoAlterno VARCHAR(50) NULL,
    PRD_Ubicacion VARCHAR(10) NULL,
    PRD_Maximo NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRD_Reorden NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRD_Minimo NUMERIC(18,4) NOT NULL DEFAULT 0,
    PRD_CuentaContab VARCHAR(50) NULL,
    PRD_TipoCosteo SMALLINT NOT NULL DEFAULT 1,
    PRD_Atributo BIT NOT NULL DEFAULT 0,
    PRD_UsaSerie BIT NOT NULL DEFAULT 0,
    PRD_UsaLote BIT NOT NULL DEFAULT 0,
    PRD_KIT BIT NOT NULL DEFAULT 0,
    PRD_Sustituto BIT NOT NULL DEFAULT 0,
    PRD_UsaFechaCad BIT NOT NULL DEFAULT 0,
    FOREIGN KEY (LIN_Clave, SLI_Clave) REFERENCES GEN_SubLinea (LIN_Clave, SLI_Clave)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (LIN_Clave, SLI_Clave, SSL_Clave) REFERENCES GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave)
        DEFERRABLE INITIALLY IMMEDIATE,
    FOREIGN KEY (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave)
        REFERENCES GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) DEFERRABLE INITIALLY IMMEDIATE
);
GO

-- The internal number a product save gives (the highest plus one) belongs to one product only;
-- the 0 that imports and the reserved product carry is no number and may repeat.
CREATE UNIQUE INDEX GEN_Producto_Clave ON GEN_Producto (PRD_Clave) WHERE PRD_Clave <> 0;
GO

CREATE TABLE INV_ProveedorProducto (
    -- The suppliers of each product (supplier 0, the reserved row, when none is known). The
    -- product record names the product and supplier columns; the product import adds a remark.
    PRD_Codigo VARCHAR(24) NOT NULL REFERENCES GEN_Producto (PRD_Codigo) DEFERRABLE INITIALLY IMMEDIATE,
    PRO_Clave INT NOT NULL REFERENCES GEN_Proveedor (PRO_Clave) DEFERRABLE INITIALLY IMMEDIATE,
    PRP_Observacion VARCHAR(100) NULL,
    PRIMARY KEY (PRD_Codigo, PRO_Clave)
);
GO

CREATE TABLE GEN_DirecDepa (
    -- Directorates and their departments: the directorate's own row has DYD_ClaveDepa 0 and
    -- carries its major account (4 digits); a department row carries its function code, from
    -- which with the directorate and department keys its cost centre is built.
    DYD_ClaveDire INT NOT NULL,
    DYD_ClaveDepa INT NOT NULL DEFAULT 0,
    DYD_NombreDD VARCHAR(40) NULL,
    DYD_TitularDD VARCHAR(60) NULL,
    DYD_CuentaMayor INT NULL DEFAULT 0,
    DYD_Funcion INT NULL DEFAULT 0,
    PRIMARY KEY (DYD_ClaveDire, DYD_ClaveDepa)
);
GO

CREATE TABLE GEN_SubDirecDepa (
    -- Sub-directorates of a directorate. The directorate must exist when a row is saved, but a
    -- directorate may be deleted and leave its sub-directorates, so no reference binds them.
    SDD_ClaveDire INT NOT NULL,
    SDD_ClaveSubDire INT NOT NULL,
    SDD_NombreSD VARCHAR(40) NULL,
    SDD_TitularSD VARCHAR(60) NULL,
    PRIMARY KEY (SDD_ClaveDire, SDD_ClaveSubDire)
);
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_GEN_Producto_LIN_Clave_SLI_Clave_SSL_Clave_SSS_Clave ON GEN_Producto (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave);
CREATE INDEX IX_GEN_Producto_AGP_Clave ON GEN_Producto (AGP_Clave);
CREATE INDEX IX_GEN_Producto_TIM_Clave ON GEN_Producto (TIM_Clave);
CREATE INDEX IX_GEN_Producto_TII_Clave ON GEN_Producto (TII_Clave);
CREATE INDEX IX_GEN_Producto_TII_Clave2 ON GEN_Producto (TII_Clave2);
CREATE INDEX IX_GEN_Producto_PRD_UnidadCompra ON GEN_Producto (PRD_UnidadCompra);
CREATE INDEX IX_GEN_Producto_PRD_UnidadVenta ON GEN_Producto (PRD_UnidadVenta);
CREATE INDEX IX_GEN_Producto_TIP_Clave ON GEN_Producto (TIP_Clave);
CREATE INDEX IX_GEN_Proveedor_PRO_TipoMoneda ON GEN_Proveedor (PRO_TipoMoneda);
CREATE INDEX IX_INV_ProveedorProducto_PRO_Clave ON INV_ProveedorProducto (PRO_Clave);
GO
