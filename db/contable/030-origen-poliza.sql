-- The keys of one entry are found by the identity its rows carry: to clear them once Vantrel no
-- longer holds the entry, and to follow it to the number Vantrel gave it.
GO

CREATE INDEX IF NOT EXISTS IX_ORIGENPOL_Poliza ON ORIGENPOL (OPOLIZA);
GO
