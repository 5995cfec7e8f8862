/*
 * Stores one authorised request in the test database and turns it into the values the quotation
 * code takes. SetUp writes the rows through the inherited helpers, Carga reads the request back
 * through CargaSolicitudACotizar, Emision adds suppliers, company texts and a fixed clock to it,
 * and Marcas shows the line statuses left afterwards. They share the connection `con` and request
 * 10 unless told, so a test loads first, builds the emission from that result, and reads the marks
 * last.
 */
#pragma once
// Requests ready for quotation: request 10 of purchasing number 57, ordinary, authorised by the
// direction, attended by "Ana Ruiz", with lines 1 to 3 (P-001 5, P-002 2, P-016 4), and
// suppliers 1, 2 and 3 with their address.

#include "purchasing/carga_cotizacion.h"
#include "purchasing/emision_cotizacion.h"
#include "requests/base_solicitudes.h"

namespace provexa::pruebas {

class PruebaCotizacion : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it is checked
        // again before writing rows.
        if (IsSkipped() || HasFatalFailure()) return;
        Inserta(QStringLiteral("GEN_Proveedor"),
                {{QStringLiteral("PRO_Clave"), 3}, {QStringLiteral("PRO_Nombre"), QStringLiteral("Ferretería Ruiz")}});
        // There is no WHERE, so supplier 3 must be inserted before this to get the address too.
        Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Domicilio = 'Av. Juárez', PRO_NumExterior = '120', "
                               "PRO_Colonia = 'Centro', PRO_Ciudad = 'Monterrey', PRO_Estado = 'N.L.', "
                               "PRO_Telefono = '81 8340 1122', PRO_Fax = '81 8340 1123'"));
        Ejecuta(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA GRANDE' WHERE UNI_Clave = 1"));
        Pedido(10, 57);
    }

    // An ordinary request authorised by the direction, with three lines.
    void Pedido(int folio, int consecCOM, int situacion = 2, int tipo = 1)
    {
        Cabecera c;
        c.situacion = situacion;
        c.tipo = tipo;
        c.consecCOM = consecCOM;
        GuardaSolicitud(folio, c);
        // The header must be saved by now: an UPDATE that matches no row raises no error.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Recibio = 'Ana Ruiz', "
                               "SMSC_Observaciones = 'Entrega en almacén central' WHERE SMSC_Consecutivo = %1")
                    .arg(folio));
        int r = 0;
        for (const auto& [codigo, cantidad] : {std::pair{"P-001", 5.0}, std::pair{"P-002", 2.0}, std::pair{"P-016", 4.0}}) {
            Renglon l;
            l.renglon = ++r;
            l.producto = QString::fromLatin1(codigo);
            l.cantidad = cantidad;
            GuardaLinea(folio, l);
        }
    }

    compras::SolicitudACotizar Carga(int folio = 10)
    {
        const auto c = compras::CargaSolicitudACotizar(con, folio);
        // EXPECT does not stop the test, so a failed load still returns its `solicitud`.
        EXPECT_EQ(c.estado, compras::CargaCotizacion::Estado::Cargada) << c.aviso.texto.toStdString();
        return c.solicitud;
    }

    compras::PedidoEmision Emision(const compras::SolicitudACotizar& s, std::vector<int32_t> proveedores)
    {
        compras::PedidoEmision p;
        p.proveedores = std::move(proveedores);
        p.lineas = s.lineas;
        p.especificacion = QStringLiteral("Material de primera calidad");
        p.empresa.institucion = QStringLiteral("MUNICIPIO DE PRUEBA");
        p.empresa.oficina = QStringLiteral("Zaragoza 1000 Palacio Municipal Centro  O VIA FAX AL:   8130, 8100");
        p.ahora = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 42));
        return p;
    }

    QString Marcas(int folio = 10)
    {
        QString m;
        const auto rs = con->Ejecuta(
            QStringLiteral("SELECT SMSD_Estatus FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ? ORDER BY SMSD_Renglon"),
            {folio});
        // A null or empty status becomes "_", so three unmarked lines read "___" and each position
        // is a line.
        for (; rs && !rs->EOF_(); rs->MoveNext()) m += rs->Campo(0).toString().isEmpty() ? QStringLiteral("_") : rs->Campo(0).toString();
        return m;
    }
};

}  // namespace provexa::pruebas
