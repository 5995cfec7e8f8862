/*
 * Carries a stock document between the storage engine and a plain value, and judges that value
 * before it is written. ValorCargadoStock builds the value from the engine's current fields, and
 * PonValorEnMotor writes one back, replacing the engine's detail rows. Both name the rows ROW0,
 * ROW1 and so on, and build document-specific column names from the prefixes in
 * ColumnasValorStock. Each Paso function returns one check as a closure, and RevisaValorStock runs
 * a list of them. A text that is no number travels beside its figure, so it can still be refused
 * after the figure became 0.
 */
#include "inventory/documento_stock/valor_documento_stock.h"

#include <QSet>
#include <limits>
#include <tuple>

#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "inventory/documento_stock/lineas_stock.h"

namespace provexa::stock {

// Splits a cell's text into a figure and a refusal: "12.50" gives 12.50 with `noNumero` empty,
// while a text that cannot be read gives 0 and is kept in `noNumero` for PasoCifrasStock to
// refuse.
Moneda CifraDeCelda(const QString& texto, QString& noNumero)
{
    // Cleared first so that a text left from an earlier cell does not condemn a good figure.
    noNumero.clear();
    // A text past its column is no figure either, as the window tells it where it is typed.
    if (const std::optional<Moneda> leido = ImporteCapturado(texto)) return *leido;
    noNumero = texto;
    return Moneda();
}

PasoStock PasoFechaStock()
{
    return {kPasoFecha, [](const ValorDocumentoStock& v) -> std::optional<RechazoStock> {
                const QDate fecha = v.encabezado.fecha;
                // Only a valid date is judged here; with any other the step gives no refusal.
                if (!fecha.isValid()) return std::nullopt;
                // A value returned is the message of the refusal; nothing returned means the date
                // is accepted.
                if (auto fuera = RevisaFechaDocumento(fecha, QStringLiteral("fecha")))
                    return RechazoStock{kPasoFecha, *fuera, Icono::Critico, QStringLiteral("ERROR"), FocoStock::Fecha};
                return std::nullopt;
            }};
}

PasoStock PasoRenglonesStock(const QString& mensaje)
{
    // The message is captured by copy, because the check runs after this function has returned.
    return {kPasoRenglones, [mensaje](const ValorDocumentoStock& v) -> std::optional<RechazoStock> {
                if (!v.renglones.empty()) return std::nullopt;
                return RechazoStock{kPasoRenglones, mensaje, Icono::Critico, QStringLiteral("ERROR"), FocoStock::Rejilla};
            }};
}

PasoStock PasoProductosStock(const QString& mensaje)
{
    return {kPasoProductos, [mensaje](const ValorDocumentoStock& v) -> std::optional<RechazoStock> {
                QSet<QString> vistos;
                for (const RenglonStock& r : v.renglones) {
                    // Codes are compared as LineasStock::ProductoRepetido does, trimmed and in
                    // upper case, so "ab1 " and "AB1" are the same product. The second of the pair
                    // is what triggers the refusal.
                    const QString codigo = r.producto.trimmed().toUpper();
                    if (vistos.contains(codigo))
                        return RechazoStock{kPasoProductos, mensaje, Icono::Critico, QStringLiteral("ERROR"), FocoStock::Rejilla};
                    vistos.insert(codigo);
                }
                return std::nullopt;
            }};
}

PasoStock PasoCifrasStock()
{
    // Refusals from this step name no control to focus; the line number in the message tells the
    // user where to look.
    return {kPasoCifras, [](const ValorDocumentoStock& v) -> std::optional<RechazoStock> {
                int numero = 0;
                for (const RenglonStock& r : v.renglones) {
                    ++numero;
                    // Quantity goes before cost, so a line with both wrong is told about its
                    // quantity. The last two items are the wording of the message and its Spanish
                    // gender.
                    for (const auto& [cifra, noNumero, que, femenino] :
                         {std::tuple{r.cantidad, r.cantidadNoNumero, QStringLiteral("La cantidad"), true},
                          std::tuple{r.costo, r.costoNoNumero, QStringLiteral("El costo"), false}}) {
                        // The figure held is judged as the window judges a text typed: a
                        // negative one as any negative text, one kept as no number as typed.
                        const QString texto = !noNumero.isEmpty() ? noNumero
                                              : cifra < Moneda()  ? QStringLiteral("-1")
                                                                  : QString();
                        if (auto rechazo = RevisaCifraDeRenglon(texto, que, femenino, numero))
                            return RechazoStock{kPasoCifras, *rechazo, Icono::Critico, QStringLiteral("ERROR"), std::nullopt};
                    }
                    // Runs after both texts are judged, because a figure that could not be read is
                    // held as 0 and would fit. The amount is tested as held, not recomputed, since
                    // that is the figure written.
                    if (!RenglonCabeStock(r.cantidad, r.costo) || !Moneda::CabeColumna(r.importe))
                        return RechazoStock{kPasoCifras, kImporteRenglonExcedeStock.arg(numero), Icono::Critico,
                                            QStringLiteral("ERROR"), std::nullopt};
                }
                return std::nullopt;
            }};
}

std::optional<RechazoStock> RevisaValorStock(const ValorDocumentoStock& v, const PasosStock& pasos)
{
    // The order of `pasos` decides which message the user gets when several checks would fail;
    // those after the first refusal do not run.
    for (const PasoStock& p : pasos)
        if (auto r = p.revisa(v)) return r;
    return std::nullopt;
}

namespace {

QString ColumnaValorStock(const QString& prefijo, const char* nombre)
{
    // A prefix "PRD" with "Codigo" gives "PRD_Codigo".
    return prefijo + QLatin1Char('_') + QString::fromLatin1(nombre);
}

}  // namespace

// Reads the engine's current values, so the document must already be loaded in it. The fields are
// used without a null test, so the header columns named here, and the figure columns of a row that
// has a product, must exist in the engine.
ValorDocumentoStock ValorCargadoStock(cCuerpoDetalle& motor, const ColumnasValorStock& c)
{
    const auto cuerpo = [&](const QString& columna) { return motor.Campo(columna); };
    ValorDocumentoStock v;
    v.empresa = NuloALargo(cuerpo(QStringLiteral("EMP_Clave"))->ValorActual);
    v.formato = NuloALargo(cuerpo(QStringLiteral("FOR_Clave"))->ValorActual);
    EncabezadoStock& e = v.encabezado;
    e.folio = NuloALargo(cuerpo(ColumnaValorStock(c.cuerpo, "Folio"))->ValorActual);
    e.fecha = NuloAFecha(cuerpo(ColumnaValorStock(c.cuerpo, "Fecha"))->ValorActual);
    // Whatever is not exactly "E", a null included, is taken as "S", so the value holds one of the
    // two.
    e.tipoES = NuloATexto(cuerpo(QStringLiteral("TES_Tipo"))->ValorActual) == QLatin1String("E") ? QStringLiteral("E")
                                                                                                : QStringLiteral("S");
    // Key and name come from the same field: its current value and the description the engine
    // holds with it.
    const auto clave = [&](const char* columna, int& valor, QString& nombre) {
        cCampo* campo = cuerpo(QString::fromLatin1(columna));
        valor = NuloALargo(campo->ValorActual);
        nombre = campo->Descripcion.trimmed();
    };
    clave("TES_Clave", e.tipo, e.nombreTipo);
    clave("TOD_Clave", e.origen, e.nombreOrigen);
    clave("ALM_Clave", e.almacen, e.nombreAlmacen);
    e.observaciones = NuloATexto(cuerpo(ColumnaValorStock(c.cuerpo, "Observaciones"))->ValorActual);
    v.estatus = NuloATexto(cuerpo(ColumnaValorStock(c.cuerpo, "Estatus"))->ValorActual).trimmed();
    // Rows are looked up by the names PonValorEnMotor gives them; a name without a row is skipped.
    for (int i = 0; i < motor.CountDetalle(); ++i) {
        const QString k = QStringLiteral("ROW") + QString::number(i);
        cCampo* codigo = motor.GetCampoDetalle(k, QStringLiteral("PRD_Codigo"));
        if (!codigo) continue;
        RenglonStock r;
        r.producto = NuloATexto(codigo->ValorActual);
        if (r.producto.isEmpty()) continue;
        r.descripcion = codigo->Descripcion.trimmed();
        const auto monto = [&](const char* columna) {
            return LeeMoneda(motor.GetCampoDetalle(k, ColumnaValorStock(c.detalle, columna))->ValorActual);
        };
        r.cantidad = monto("Cantidad");
        r.costo = monto("Costo");
        // Taken as stored, not worked out again from quantity and cost.
        r.importe = monto("Importe");
        v.renglones.push_back(r);
    }
    return v;
}

void PonEncabezadoEnMotor(const ValorDocumentoStock& v, cCuerpoDetalle& motor, const ColumnasValorStock& c)
{
    const EncabezadoStock& e = v.encabezado;
    const auto pon = [&](const QString& columna, const QVariant& valor) { motor.Campo(columna)->ValorActual = valor; };
    pon(QStringLiteral("EMP_Clave"), v.empresa);
    pon(ColumnaValorStock(c.cuerpo, "Fecha"), e.fecha);
    pon(QStringLiteral("FOR_Clave"), v.formato);
    pon(ColumnaValorStock(c.cuerpo, "Folio"), e.folio);
    pon(QStringLiteral("TES_Tipo"), e.tipoES);
    pon(QStringLiteral("TES_Clave"), e.tipo);
    pon(QStringLiteral("TOD_Clave"), e.origen);
    pon(QStringLiteral("ALM_Clave"), e.almacen);
    // Written blank whatever `v.estatus` holds; the loaded status is not carried back.
    pon(ColumnaValorStock(c.cuerpo, "Estatus"), QStringLiteral(""));
    // Longer remarks are cut to their first 100 characters, without a message.
    pon(ColumnaValorStock(c.cuerpo, "Observaciones"), e.observaciones.left(100));
    pon(ColumnaValorStock(c.cuerpo, "FechaProcesada"), QDate(1900, 1, 1));
}

void PonValorEnMotor(const ValorDocumentoStock& v, cCuerpoDetalle& motor, const ColumnasValorStock& c,
                     const std::function<void(const QString&, size_t)>& propiasRenglon)
{
    PonEncabezadoEnMotor(v, motor, c);
    const EncabezadoStock& e = v.encabezado;

    // All the old rows go before any is added, so a shorter document leaves none behind: going
    // from five lines to three must not keep ROW3 and ROW4.
    for (const QString& k : motor.ClavesDetalle()) motor.EliminaDetalle(k, std::numeric_limits<int>::max());
    for (size_t i = 0; i < v.renglones.size(); ++i) {
        const RenglonStock& r = v.renglones[i];
        const QString k = QStringLiteral("ROW") + QString::number(i);
        const auto renglon = [&](const QString& columna, const QVariant& valor) { motor.SetCampoDetalle(k, columna, valor); };
        // The row is added before its columns are set, as the setter addresses it by this key.
        motor.AgregaDetalle(k);
        // Company, date, format and folio are repeated from the header in each row, with the same
        // values PonEncabezadoEnMotor wrote, so that the rows match their header.
        renglon(QStringLiteral("EMP_Clave"), v.empresa);
        renglon(ColumnaValorStock(c.cuerpo, "Fecha"), e.fecha);
        renglon(QStringLiteral("FOR_Clave"), v.formato);
        renglon(ColumnaValorStock(c.cuerpo, "Folio"), e.folio);
        renglon(QStringLiteral("PRD_Codigo"), r.producto);
        // Numbered from 0 in the order of `renglones`: the third line gets 2.
        renglon(ColumnaValorStock(c.detalle, "Consecutivo"), int(i));
        // The figures go as text rather than floating point, so a decimal such as 0.10 is not
        // altered on the way.
        renglon(ColumnaValorStock(c.detalle, "Cantidad"), r.cantidad.Texto());
        renglon(ColumnaValorStock(c.detalle, "Costo"), r.costo.Texto());
        renglon(ColumnaValorStock(c.detalle, "Importe"), r.importe.Texto());
        renglon(ColumnaValorStock(c.detalle, "Estatus"), QStringLiteral(""));
        for (const char* b : {"TieneLote", "TieneCaducidad", "TieneSerie"}) renglon(ColumnaValorStock(c.detalle, b), 0);
        // Runs last in each row, so the document can add its own columns or replace those set
        // above. It gets the row's key and the line's index in `renglones`, and may be left empty.
        if (propiasRenglon) propiasRenglon(k, i);
    }
}

}  // namespace provexa::stock
