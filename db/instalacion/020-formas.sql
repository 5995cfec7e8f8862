-- Company, stores and destinations: the columns the shared form look-ups read (company name,
-- backup folders, store officers, alternate budget item of a destination). The catalogues that
-- own these tables add their other columns.
CREATE TABLE GEN_Empresa (
    EMP_Clave SMALLINT NOT NULL PRIMARY KEY,
    EMP_Nombre VARCHAR(100),
    EMP_RutaFisicaRespaldo VARCHAR(255),
    EMP_RutaLogicaRespaldo VARCHAR(255)
);
GO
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
