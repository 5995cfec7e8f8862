-- Stores and destinations: the columns the shared form look-ups read (store officers, alternate
-- budget item of a destination; the company row is in 010-nucleo.sql). The catalogues that
-- own these tables add their other columns.
CREATE TABLE INV_Almacen (
    ALM_Clave SMALLINT NOT NULL PRIMARY KEY,
    ALM_Nombre VARCHAR(50),
    ALM_NombreControlInventarios VARCHAR(50),
    ALM_NombreAlmacenista VARCHAR(50),
    EMP_Clave SMALLINT
);
GO
CREATE TABLE INV_DestinosPartidas (
    INV_DestinoClave SMALLINT NOT NULL PRIMARY KEY,
    INV_DestinoNombre VARCHAR(50),
    INV_DestinoPartidaAlterna VARCHAR(50),
    EMP_Clave SMALLINT
);
GO
