-- Application shell: users, groups, menu options and rights, the workstations of the open
-- sessions, and the process date.
GO

CREATE TABLE GEN_MarcaActualizacion (
    -- The install script the database was last brought to, as its fingerprint (SHA-256 of its
    -- lines, each trimmed): the update at login is due while it differs from the program's.
    -- One row, written by the update into the rebuilt database and by the new-company wizard.
    MAC_ID INT NOT NULL PRIMARY KEY,
    MAC_Huella VARCHAR(64) NOT NULL,
    MAC_Fecha DATETIME NOT NULL
);
GO

CREATE TABLE AU_OpcionesMenu (
    -- One row per menu bar, option and quick-start button. Positive numbers are the system's
    -- options and menu bars; 0 and below are quick-start bars and their copies of options. Bars
    -- have level 0 and parent 0.
    Menu_ID INT NOT NULL PRIMARY KEY,
    Menu_Posicion INT NOT NULL DEFAULT 0,
    Menu_Nombre VARCHAR(100) NULL,
    Menu_Padre INT NOT NULL DEFAULT 0,
    Menu_Nivel INT NULL DEFAULT 0,
    Menu_extensionimagen VARCHAR(10) NULL,
    Menu_Descripcion VARCHAR(250) NULL,
    Menu_NombreInterno VARCHAR(50) NULL,
    Menu_ToolTip VARCHAR(100) NULL,
    Menu_ControlType SMALLINT NULL DEFAULT 0,
    Menu_Style SMALLINT NULL DEFAULT 0,
    Menu_CaptionPos SMALLINT NULL DEFAULT 0,
    Menu_Alignment SMALLINT NULL DEFAULT 0,
    Menu_Width SMALLINT NULL DEFAULT 0,
    Menu_Height SMALLINT NULL DEFAULT 0,
    Menu_BeginGroup BIT NULL DEFAULT 0,
    Menu_Imagen VARBINARY(MAX) NULL
);
GO

CREATE TABLE AU_OpcionesGenerales (
    -- The single row of menu look settings and the version of the menu definition. Colours are
    -- 32-bit values in the platform's encoding (a system colour when the high bit is set).
    -- OpcionesMenu_Cambio moves at every save of the menu (editor or import), so a workstation
    -- can tell that the menu changed since it read it.
    OpcionesMenu_Version INT NULL DEFAULT 0,
    OpcionesMenu_Cambio INT NULL DEFAULT 0,
    OpcionesMenu_FontStyle SMALLINT NULL DEFAULT 0,
    OpcionesMenu_FontName VARCHAR(50) NULL,
    OpcionesMenu_ColorFondo INT NULL,
    OpcionesMenu_ColorLetras INT NULL,
    OpcionesMenu_ColorResalte INT NULL,
    OpcionesMenu_ColorSombra INT NULL,
    OpcionesMenu_XMLAutomatico BIT NULL DEFAULT 1,
    OpcionesMenu_AnchoBarraInicio SMALLINT NULL DEFAULT 80,
    OpcionesMenu_AltoBarraInicio SMALLINT NULL DEFAULT 64
);
GO

CREATE TABLE AU_GrupoUsuarios (
    -- User groups; grupo_su holds the enciphered privilege marker (Null: a normal group).
    Grupo_ID INT NOT NULL PRIMARY KEY,
    Grupo_Nombre VARCHAR(100) NULL,
    grupo_su VARCHAR(100) NULL
);
GO

CREATE TABLE AU_Usuario (
    -- One row per user; user 1 is the built-in "Supervisor". The login name is unique without
    -- regard to letter case. Usuario_Almacen is a key of INV_Almacen, a table created after this
    -- one, and 0 means every warehouse, so it carries no reference; Usuario_CCostos holds the
    -- cost-centre keys joined by "&" (Null: all). The password column keeps the password's
    -- stored form, never the password itself.
    Usuario_ID INT NOT NULL PRIMARY KEY,
    Usuario_Nombre VARCHAR(50) NOT NULL,
    Usuario_Password VARCHAR(255) NULL,
    Usuario_Vigente BIT NULL,
    Usuario_Almacen SMALLINT NULL DEFAULT 0,
    Usuario_CCostos TEXT NULL,
    Usuario_RememberLastCaptured BIT NULL DEFAULT 0,
    Usuario_NoUserConta SMALLINT NULL,
    Grupo_ID INT NULL REFERENCES AU_GrupoUsuarios (Grupo_ID) DEFERRABLE INITIALLY IMMEDIATE
);
GO

CREATE UNIQUE INDEX AU_Usuario_Nombre ON AU_Usuario (LOWER(Usuario_Nombre));
GO

CREATE TABLE AU_DerechosUsuario (
    -- One enciphered access value per user and menu option; a missing row denies the option.
    Usuario_ID INT NOT NULL REFERENCES AU_Usuario (Usuario_ID) DEFERRABLE INITIALLY IMMEDIATE,
    Menu_ID INT NOT NULL REFERENCES AU_OpcionesMenu (Menu_ID) DEFERRABLE INITIALLY IMMEDIATE,
    Usuario_Acceso VARCHAR(100) NULL,
    PRIMARY KEY (Usuario_ID, Menu_ID)
);
GO

CREATE TABLE AU_Usuario_Hostname (
    -- The workstations of the open sessions: one row per user and workstation, written when a
    -- session starts and removed when it ends. No reference to AU_Usuario: the first user of a
    -- company signs in before any user row exists. UltimaActividad is the server's time of the
    -- session's last sign of life, refreshed while it lasts: a row not refreshed for a while is
    -- a workstation that ended without closing its session. InicioSesion is when the session
    -- started; SalidaPedida, when an administrator asked the workstation to leave (its session
    -- sees it at its next sign of life and ends).
    Usuario_ID INT NOT NULL,
    HostName VARCHAR(128) NOT NULL,
    UltimaActividad DATETIME NULL,
    InicioSesion DATETIME NULL,
    SalidaPedida DATETIME NULL,
    PRIMARY KEY (Usuario_ID, HostName)
);
GO

CREATE TABLE GEN_FechaProceso (
    -- The process date (no document may be saved, processed or cancelled with an earlier date)
    -- and each change of it with its reason: the latest row holds the current date. The
    -- supervisor password that guards it is kept with the company (GEN_Empresa).
    FPR_ID INT IDENTITY(1,1) PRIMARY KEY,
    FPR_FechaProceso DATETIME NOT NULL,
    FPR_Motivo VARCHAR(255) NULL,
    FPR_FechaCambio DATETIME NOT NULL
);
GO

CREATE TABLE GEN_Claves (
    -- The checked passwords that belong to the company, as Argon2id hashes: the masters (the
    -- request authorisation's, the maintenance login's, the database initialisation's, the
    -- receipt capture modes', the order-line cancellation codes) and the authorisation dialogs'
    -- own passwords (AutDIR<key>, AutSDIR<key>, AutCOMPRAS, AutSTOCK).
    -- No row: not set yet (a master then opens nothing). Written only by the program; each
    -- change is in GEN_BitacoraClaves.
    CLA_Nombre VARCHAR(60) NOT NULL PRIMARY KEY,
    CLA_Hash VARCHAR(255) NOT NULL,
    CLA_Usuario INT NOT NULL,
    CLA_Estacion VARCHAR(30) NULL,
    CLA_Fecha DATETIME NOT NULL
);
GO

CREATE TABLE GEN_BitacoraClaves (
    -- Who set, changed, reset or took in a password of GEN_Claves, or was refused changing one:
    -- the password's name, what happened, the user, the workstation and the server's time;
    -- never a value.
    BCL_ID INT IDENTITY(1,1) PRIMARY KEY,
    BCL_Clave VARCHAR(60) NOT NULL,
    BCL_Accion VARCHAR(60) NOT NULL,
    BCL_Usuario INT NOT NULL,
    BCL_Estacion VARCHAR(30) NULL,
    BCL_Fecha DATETIME NOT NULL
);
GO

-- Each reference to another table has an index led by its columns: deleting or re-keying the
-- row it names checks this table through it instead of reading it whole.
CREATE INDEX IX_AU_DerechosUsuario_Menu_ID ON AU_DerechosUsuario (Menu_ID);
CREATE INDEX IX_AU_Usuario_Grupo_ID ON AU_Usuario (Grupo_ID);
GO
