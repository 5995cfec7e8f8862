-- Install script of a company database, in pieces run in name order (each area owns its
-- pieces). Batches end with a line GO; statements inside a batch end with ";".
-- Portable subset: types INT, SMALLINT, VARCHAR(n), TEXT, NUMERIC(18,4) for amounts, DATETIME
-- for dates, BIT for flags, INT IDENTITY(1,1) PRIMARY KEY for auto-numbered keys; text keys
-- are stored right-trimmed. Every FOREIGN KEY ends with DEFERRABLE INITIALLY IMMEDIATE so a
-- save can defer its checks to the commit. A table whose rows are rewritten often may end with
-- WITH (FILLFACTOR = n): the server fills its pages to n percent only, keeping the rest for
-- the new versions of their rows; SQLite drops the clause.
GO
