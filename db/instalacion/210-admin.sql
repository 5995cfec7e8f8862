-- Company administration: the account lists of the company record that belong to this area.
-- (Comments on a table go inside its CREATE statement.)
GO

CREATE TABLE GEN_Empresa_CuentasRetenciones (
    -- Accounts of the retentions that go into the cheque journal entry, rewritten whole at
    -- every save of the company data.
    EMP_Cuenta VARCHAR(50) NULL
);
GO

CREATE TABLE GEN_RespaldoProgramado (
    -- The automatic backup of this company database: at most one row, kept by the backup
    -- scheduler window and read by the program's scheduled backup pass, which writes the last
    -- run and its result. RPR_Tipo 4 daily, 8 weekly, 16 monthly; RPR_Intervalo every how many
    -- days, the week days summed (Domingo 1 ... Sabado 64) or the day of the month;
    -- RPR_Factor every how many weeks or months; RPR_HoraInicio HHMMSS.
    RPR_NombreBD VARCHAR(128) NOT NULL PRIMARY KEY,
    RPR_Tipo SMALLINT NOT NULL,
    RPR_Intervalo SMALLINT NOT NULL,
    RPR_Factor SMALLINT NOT NULL,
    RPR_FechaInicio DATETIME NOT NULL,
    RPR_HoraInicio INT NOT NULL,
    RPR_UltimaEjecucion DATETIME NULL,
    RPR_Resultado VARCHAR(400) NULL
);
GO
