-- What each entry this system writes books: the kind of run or payout and its source (a day
-- with the documents it posted, a payout). The key is what keeps one source from being booked
-- twice by two workstations or by a retry after a crash between the accounting and the company
-- commit: a run that finds its source here completes the company's marks instead of writing a
-- second entry. Accounting databases made before this table existed get it when a run or
-- payout first opens them to write (CREATE ... IF NOT EXISTS).
GO

CREATE TABLE IF NOT EXISTS ORIGENPOL (
    OCLASE VARCHAR(20) NOT NULL,
    OORIGEN VARCHAR(100) NOT NULL,
    PTPOL VARCHAR(5) NOT NULL,
    PNPOL INT NOT NULL,
    PMUSUARIO INT NOT NULL,
    PFEC DATETIME NULL,
    -- The documents booked, as the run listed them (cut to the column): the trace to reconcile.
    ODOCUMENTOS VARCHAR(2000) NULL,
    -- The identity the entry's own rows carry in REFERENCIA2: the key stands for the entry only
    -- while rows carrying it stand (Vantrel hands a deleted entry's number out again and
    -- renumbers entries). Null on keys recorded before entries carried one. A database whose
    -- table came before the column gets it with the table's check.
    OPOLIZA VARCHAR(40) NULL,
    PRIMARY KEY (OCLASE, OORIGEN)
);
GO

-- The entries a kind wrote for a day (a daily run's check of days already posted, a cancel's
-- list of the day's entries) are read by kind and date: without this index each of those reads
-- would go through the kind's whole history. A database whose table came before the index gets
-- it with the table's check.
CREATE INDEX IF NOT EXISTS IX_ORIGENPOL_Dia ON ORIGENPOL (OCLASE, PFEC);
GO
