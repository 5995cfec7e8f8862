-- Company administration: the account lists of the company record that belong to this area.
-- (Comments on a table go inside its CREATE statement.)
GO

CREATE TABLE GEN_Empresa_CuentasRetenciones (
    -- Accounts of the retentions that go into the cheque journal entry, rewritten whole at
    -- every save of the company data.
    EMP_Cuenta VARCHAR(50) NULL
);
GO
