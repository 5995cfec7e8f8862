#pragma once
// A company database with the whole install script, set as the main connection, and the
// catalogue rows that requests, quotations and orders name: products P-001 and P-002 and
// suppliers 1 and 2.

#include <utility>
#include <vector>

#include "core/base_nucleo.h"
#include "core/esquema_tabla.h"

namespace provexa::pruebas {

using ValoresFila = std::vector<std::pair<QString, QVariant>>;

// Inserts one row with the values given; any other column that refuses Null takes a plain
// value of its kind (a distinct number, counted by `relleno`, when it belongs to the key), so
// the rows do not depend on the columns the owning area adds. True when the row was stored.
inline bool InsertaFilaDePrueba(sql::Conexion& con, const QString& tabla, const ValoresFila& valores, int& relleno)
{
    EsquemaTabla e;
    if (!LeeEsquemaTabla(con, tabla, e) || !e.existe) {
        ADD_FAILURE() << "no existe la tabla " << tabla.toStdString();
        return false;
    }
    QStringList columnas, marcas;
    QVariantList datos;
    for (const auto& [columna, valor] : valores) {
        columnas << columna;
        marcas << QStringLiteral("?");
        datos << valor;
    }
    for (const auto& c : e.columnas) {
        if (c.admiteNulo || columnas.contains(c.nombre, Qt::CaseInsensitive)) continue;
        QVariant v;
        if (c.tipo == kTipoTexto) v = QStringLiteral("x%1").arg(++relleno).left(c.tamano > 0 ? c.tamano : 10);
        else if (c.tipo == kTipoFecha) v = QDate(2000, 1, 1);
        else v = e.llavePrimaria.contains(c.nombre, Qt::CaseInsensitive) ? QVariant(++relleno) : QVariant(0);
        columnas << c.nombre;
        marcas << QStringLiteral("?");
        datos << v;
    }
    return con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                             datos) == 1;
}

// The catalogue rows that requests, quotations and orders name (see above).
inline void InsertaCatalogosDeCompras(sql::Conexion& con, int& relleno)
{
    const auto Inserta = [&](const QString& tabla, const ValoresFila& valores) {
        EXPECT_TRUE(InsertaFilaDePrueba(con, tabla, valores, relleno)) << tabla.toStdString();
    };
    using Valores = ValoresFila;
    // What a product names: genre, grouper and taxes 0 (none), line 1 with its sub-line,
    // unit 1 and currency 1.
    Inserta(QStringLiteral("GEN_TipoProducto"), {{QStringLiteral("TIP_Clave"), 0}});
    Inserta(QStringLiteral("GEN_AgrupadorProducto"), {{QStringLiteral("AGP_Clave"), 0}});
    Inserta(QStringLiteral("GEN_TipoImpuesto"), {{QStringLiteral("TII_Clave"), 0}});
    Inserta(QStringLiteral("GEN_TipoMoneda"), {{QStringLiteral("TIM_Clave"), 1}});
    Inserta(QStringLiteral("GEN_Unidad"), {{QStringLiteral("UNI_Clave"), 1}});
    Inserta(QStringLiteral("GEN_Linea"), {{QStringLiteral("LIN_Clave"), 1}});
    const Valores nivel = {{QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1}};
    Inserta(QStringLiteral("GEN_SubLinea"), nivel);
    Inserta(QStringLiteral("GEN_SubSubLinea"), {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}});
    Inserta(QStringLiteral("GEN_SubSubSubLinea"),
            {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}, {QStringLiteral("SSS_Clave"), 0}});
    for (const auto& [codigo, descripcion] : {std::pair{"P-001", "Papel bond"}, std::pair{"P-002", "Tóner"}})
        Inserta(QStringLiteral("GEN_Producto"),
                {{QStringLiteral("PRD_Codigo"), QString::fromUtf8(codigo)},
                 {QStringLiteral("PRD_Descripcion"), QString::fromUtf8(descripcion)},
                 nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}, {QStringLiteral("SSS_Clave"), 0},
                 {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                 {QStringLiteral("TII_Clave"), 0}, {QStringLiteral("TIM_Clave"), 1}});
    Inserta(QStringLiteral("GEN_Proveedor"),
            {{QStringLiteral("PRO_Clave"), 1}, {QStringLiteral("PRO_Nombre"), QStringLiteral("Papelera del Norte")}});
    Inserta(QStringLiteral("GEN_Proveedor"),
            {{QStringLiteral("PRO_Clave"), 2}, {QStringLiteral("PRO_Nombre"), QStringLiteral("Sin documentos")}});
}

class PruebaCompras : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        InsertaCatalogosDeCompras(*con, relleno_);
    }

    using Valores = ValoresFila;

    bool IntentaInsertar(const QString& tabla, const Valores& valores)
    {
        return InsertaFilaDePrueba(*con, tabla, valores, relleno_);
    }
    void Inserta(const QString& tabla, const Valores& valores)
    {
        EXPECT_TRUE(IntentaInsertar(tabla, valores)) << tabla.toStdString() << ": " << UltimoError().toStdString();
    }
    // Native number of the last failure on the connection (0 when none).
    long Nativo() const { return con->Errors().isEmpty() ? 0 : con->Errors().first().nativo; }
    QString UltimoError() const { return con->Errors().isEmpty() ? QString() : con->Errors().first().descripcion; }
    qlonglong Filas(const QString& tabla) { return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong(); }

    // A request with one line, a quotation of it with one line, an order of that quotation with
    // one line: what most of the purchasing documents name.
    void Solicitud(int folio, const QString& producto = QStringLiteral("P-001"))
    {
        Inserta(QStringLiteral("COM_SolicMaterialC"),
                {{QStringLiteral("SMSC_Consecutivo"), folio}, {QStringLiteral("SMSC_FechaSolMA"), QDate(2019, 5, 2)}});
        Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), folio},
                                                       {QStringLiteral("SMSD_Renglon"), 1},
                                                       {QStringLiteral("SMSC_FechaSolMA"), QDate(2019, 5, 2)},
                                                       {QStringLiteral("PRD_Codigo"), producto},
                                                       {QStringLiteral("SMSD_Cantidad"), 3}});
    }
    void Cotizacion(int consecutivo, int folioSolicitud, int proveedor = 1)
    {
        Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), consecutivo},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), 1},
                                                  {QStringLiteral("PRO_Clave"), proveedor},
                                                  {QStringLiteral("SMSC_Consecutivo"), folioSolicitud}});
        Inserta(QStringLiteral("COM_SolicCOTD"), {{QStringLiteral("SMSC_ConsecCOM"), consecutivo},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), 1},
                                                  {QStringLiteral("SCOC_Renglon"), 1},
                                                  {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}});
    }
    void Orden(int folio, int proveedor = 1)
    {
        Inserta(QStringLiteral("COM_OrdenCOMPRA"),
                {{QStringLiteral("SMSC_FolioORC"), folio}, {QStringLiteral("PRO_Clave"), proveedor}});
        Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                     {QStringLiteral("ORDC_Renglon"), 1},
                                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")},
                                                     {QStringLiteral("ORDC_Cantidad"), 3}});
    }

private:
    int relleno_ = 0;
};

}  // namespace provexa::pruebas
