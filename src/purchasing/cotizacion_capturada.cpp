#include "purchasing/cotizacion_capturada.h"

#include <QHash>

#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa::compras {

namespace {

const QDate kSinFecha(2000, 1, 1);

// Amounts written as their decimal digits (and read with LeeMoneda): through a double a figure
// of more than 15 digits came back, and was saved again, with other cents.
QVariant Valor(Moneda m) { return m.Texto(); }

// The tax rate of each line's product, by line, in one query; a product without a tax type or
// rate has none.
bool LeeTasas(sql::Conexion& con, const LlaveCotizacion& llave, QHash<int32_t, Moneda>& tasas)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT D.SCOC_Renglon, T.TII_Porcentaje FROM COM_SolicCOTD D "
                                               "INNER JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo "
                                               "INNER JOIN GEN_TipoImpuesto T ON T.TII_Clave = P.TII_Clave "
                                               "WHERE D.SMSC_ConsecCOM = ? AND D.SCOC_Grupo = ? AND D.SCOC_Numero = ? "
                                               "AND T.TII_Porcentaje IS NOT NULL"),
                                {llave.consecCOM, llave.grupo, llave.numero});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) tasas.insert(NuloALargo(rs->Campo(0)), LeeMoneda(rs->Campo(1)));
    return true;
}

}  // namespace

bool PreparaDocumentoCotizacion(cCuerpoDetalle& doc, const ConexionRef& con)
{
    doc.TablaCuerpo = QStringLiteral("COM_SolicCOTC");
    doc.TablaDetalle = QStringLiteral("COM_SolicCOTD");
    doc.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"), QStringLiteral("GEN_Producto"));
    if (!doc.INICIALIZA(con)) return false;
    doc.CampoFOLIOCuerpo = QStringLiteral("SMSC_ConsecCOM");
    doc.CampoORDENDetalle = QStringLiteral("SCOC_Renglon");
    doc.RelacionaFK(QStringLiteral("PRO_Clave"), QStringLiteral("PRO_Nombre"), QStringLiteral("GEN_Proveedor"));
    doc.RelacionaFK(QStringLiteral("TIM_Clave"), QStringLiteral("TIM_Descripcion"), QStringLiteral("GEN_TipoMoneda"));
    return true;
}

CondicionSQL CondicionCotizacion(const LlaveCotizacion& llave)
{
    return CondicionSQL(QStringLiteral("SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                        {llave.consecCOM, llave.grupo, llave.numero});
}

bool LeeCotizacion(cCuerpoDetalle& doc, sql::Conexion& con, CotizacionCapturada& c)
{
    auto campo = [&](const char* nombre) { return doc.Campo(QString::fromLatin1(nombre)); };
    c = {};
    c.llave = {NuloALargo(campo("SMSC_ConsecCOM")->ValorActual), NuloALargo(campo("SCOC_Grupo")->ValorActual),
               NuloALargo(campo("SCOC_Numero")->ValorActual)};
    c.solicitud = NuloALargo(campo("SMSC_Consecutivo")->ValorActual);
    c.proveedor = NuloALargo(campo("PRO_Clave")->ValorActual);
    c.nombreProveedor = campo("PRO_Clave")->Descripcion.trimmed();
    c.nombreMoneda = campo("TIM_Clave")->Descripcion.trimmed();
    c.elaboracion = campo("SCOC_HoraELAB")->ValorActual.toDateTime();
    c.folioOrden = NuloALargo(campo("SMSC_FolioORC")->ValorActual);
    DatosCotizacion& d = c.datos;
    d.cotizo = NuloATexto(campo("SCOC_Cotizo")->ValorActual).trimmed();
    d.moneda = NuloALargo(campo("TIM_Clave")->ValorActual);
    d.formaPago = NuloATexto(campo("SCOC_FormaPAGO")->ValorActual).trimmed();
    d.observaciones = NuloATexto(campo("SCOC_Observaciones")->ValorActual).trimmed();
    const QDate fecha = NuloAFecha(campo("SCOC_FechaCOT")->ValorActual);
    if (fecha.isValid() && fecha >= kSinFecha) d.fecha = fecha;
    const QDateTime hora = campo("SCOC_HoraCOT")->ValorActual.toDateTime();
    if (hora.isValid()) d.hora = QTime(hora.time().hour(), hora.time().minute());
    d.enCuadro = NuloABooleano(campo("SCOC_SenCuadro")->ValorActual);

    const auto tipo = con.Ejecuta(QStringLiteral("SELECT SMSC_Tipo1SolMA FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                                  {c.solicitud});
    if (!tipo) return false;
    c.urgente = tipo->EOF_() || NuloALargo(tipo->Campo(0)) != 1;
    QHash<int32_t, Moneda> tasas;
    if (!LeeTasas(con, c.llave, tasas)) return false;
    for (const QString& clave : doc.ClavesDetalle()) {
        auto celda = [&](const char* nombre) { return doc.GetCampoDetalle(clave, QString::fromLatin1(nombre))->ValorActual; };
        LineaCapturada l;
        l.cantidad = LeeMoneda(celda("SCOC_Cantidad"));
        // A stored line without quantity is not captured; the save writes it back as it is.
        if (!(l.cantidad > Moneda())) continue;
        l.claveDetalle = clave;
        l.renglon = NuloALargo(celda("SCOC_Renglon"));
        l.codigo = NuloATexto(celda("PRD_Codigo")).trimmed();
        l.descripcion = NuloATexto(celda("SMSD_Descripcion")).trimmed();
        l.unidad = NuloATexto(celda("SCOC_UnidadM")).trimmed();
        l.marca = NuloATexto(celda("SCOC_Marca")).trimmed();
        l.tiempoEntrega = NuloALargo(celda("SCOC_TiempoENT"));
        l.precio = LeeMoneda(celda("SCOC_PrecioUNITARIO"));
        l.importe = LeeMoneda(celda("SCOC_Importe"));
        l.impuesto = LeeMoneda(celda("SCOC_Impuesto"));
        l.total = LeeMoneda(celda("SCOC_Total"));
        if (tasas.contains(l.renglon)) l.porcentajeImpuesto = tasas.value(l.renglon);
        c.lineas.push_back(std::move(l));
    }
    return true;
}

GuardadoCotizacion GuardaCotizacion(cCuerpoDetalle& doc, sql::Conexion& con, const CotizacionCapturada& c,
                                    const TerminosPago& t, Moneda total)
{
    using Estado = GuardadoCotizacion::Estado;
    GuardadoCotizacion r;
    const CondicionSQL llave = CondicionCotizacion(c.llave);
    // What the window refuses of the value is refused here too, with its message, before anything
    // is written: a loader or another window cannot store it either.
    // A blank brand is stored as "N/A" (MarcaAGuardar).
    if (const auto f = RevisaCotizacion(RevisionCotizacion{c.lineas, c.datos, false, true}, true)) {
        Mensaje(f->faltas.join(QLatin1Char('\n')), Icono::Critico, textos::captura::kTituloError);
        r.estado = Estado::Rechazada;
        return r;
    }
    // Checked here as well as before the window saves: SQLite would store an amount past its
    // column (PostgreSQL refuses it with its own error), so both engines refuse it alike.
    std::optional<QString> excedido;
    if (const auto f = ImportesGuardadosFallan(c.lineas)) excedido = f->mensaje;
    else excedido = ImportesTerminosFallan(t, total);
    if (excedido) {
        Mensaje(*excedido, Icono::Critico, textos::captura::kTituloError);
        r.estado = Estado::Excedida;
        return r;
    }
    sql::Transaccion tx(con);
    if (!tx) return r;
    auto falla = [&](Estado e) {
        r.estado = e;
        if (e == Estado::Falla && EsDocumentoModificado(con.Errors())) r.estado = Estado::Modificada;
        const QList<sql::ErrorBD> errores = con.Errors();
        const long numero = sql::Err().Number;
        tx.Deshace();
        // The reason stays on the connection for the caller's report.
        con.LimpiaErrores();
        for (const sql::ErrorBD& x : errores) con.RegistraError(x.nativo, x.descripcion, numero);
        return r;
    };
    // An order made from the quotation meanwhile: the capture is over.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicCOTC WHERE ") + llave.texto, llave.valores);
    if (!rs) return falla(Estado::Falla);
    if (!rs->EOF_() && NuloALargo(rs->Campo(0)) > 0) {
        r.folioOrden = NuloALargo(rs->Campo(0));
        return falla(Estado::Ordenada);
    }

    const DatosCotizacion& d = c.datos;
    auto pon = [&](const char* nombre, const QVariant& v) { doc.Campo(QString::fromLatin1(nombre))->ValorActual = v; };
    pon("SCOC_Cotizo", d.cotizo.trimmed());
    pon("TIM_Clave", d.moneda);
    pon("SCOC_FormaPAGO", d.formaPago.trimmed());
    pon("SCOC_Observaciones", d.observaciones.trimmed());
    pon("SCOC_FechaCOT", d.fecha.isValid() ? QVariant(QDateTime(d.fecha, QTime(0, 0))) : QVariant());
    pon("SCOC_HoraCOT", d.fecha.isValid() && d.hora.isValid() ? QVariant(QDateTime(d.fecha, d.hora)) : QVariant());
    pon("SCOC_SenCuadro", d.enCuadro ? 1 : 0);
    for (const LineaCapturada& l : c.lineas) {
        auto celda = [&](const char* nombre, const QVariant& v) { doc.SetCampoDetalle(l.claveDetalle, QString::fromLatin1(nombre), v); };
        celda("PRD_Codigo", l.codigo.trimmed());
        celda("SCOC_Cantidad", Valor(l.cantidad));
        celda("SCOC_UnidadM", l.unidad.trimmed().left(kAnchoUnidadCaptura));
        celda("SCOC_Marca", MarcaAGuardar(l.marca).left(kAnchoMarcaCaptura));
        celda("SCOC_TiempoENT", l.tiempoEntrega);
        celda("SCOC_PrecioUNITARIO", Valor(l.precio));
        celda("SCOC_Importe", Valor(l.importe));
        celda("SCOC_Impuesto", Valor(l.impuesto));
        celda("SCOC_Total", Valor(l.total));
    }
    if (!doc.GuardaEnTransaccion()) return falla(Estado::Falla);
    if (!GuardaTerminosPago(con, c.llave, t, total)) return falla(Estado::Falla);
    if (!tx.Confirma()) return falla(Estado::Falla);
    doc.ConfirmaGuardado();
    r.estado = Estado::Guardada;
    Aviso(textos::captura::kGuardada.arg(c.llave.consecCOM).arg(c.llave.grupo).arg(c.llave.numero).arg(c.proveedor));
    return r;
}

}  // namespace provexa::compras
