/*
 * Prints a saved energy order through a layout. ImprimeOrdenEnergeticos checks the order's state,
 * has the caller choose a layout, reads the header back from the database and gives the
 * interpreter a DocumentoOrdenEnergeticos, which answers requests for values by numeric code.
 * Header codes draw on that stored copy or on the order in memory; line codes are answered from
 * the order's lines, partly through renglones_. The document keeps references to the order and the
 * configuration, so both must outlive it.
 */
#include "purchasing/impresion_energeticos.h"

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "requests/impuestos_solicitud.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::compras {

namespace {

// One statement for every engine: a private vehicle carries its own description and driver.
const QString kConsultaEncabezadoOE = QStringLiteral(
    "SELECT C.OEN_Folio, C.OEN_Fecha, C.OEN_Direccion, C.OEN_Departamento, C.OEN_SubDireccion, C.OEN_Proveedor, "
    "C.OEN_Conductor, C.OEN_Vehiculo, "
    "D.DYD_NombreDD AS NombreDire, S.SDD_NombreSD AS NombreSubDire, DD.DYD_NombreDD AS NombreDepa, "
    "CASE WHEN C.OEN_Particular = 1 THEN C.OEN_VehiculoDesc ELSE A.ACT_Descripcion END AS DescripcionVehiculo, "
    "CASE WHEN C.OEN_Particular = 1 THEN C.OEN_ConductorNom ELSE P.CAT_Nombre END AS NombreConductor "
    "FROM COM_OrdenEnergeticos C "
    "INNER JOIN GEN_DirecDepa D ON C.OEN_Direccion = D.DYD_ClaveDire AND D.DYD_ClaveDepa = 0 "
    "LEFT JOIN GEN_SubDirecDepa S ON C.OEN_Direccion = S.SDD_ClaveDire AND C.OEN_SubDireccion = S.SDD_ClaveSubDire "
    "INNER JOIN GEN_DirecDepa DD ON C.OEN_Direccion = DD.DYD_ClaveDire AND C.OEN_Departamento = DD.DYD_ClaveDepa "
    "LEFT JOIN INV_Activo A ON C.OEN_Vehiculo = A.ACT_Clave "
    "LEFT JOIN GEN_Personal P ON C.OEN_Conductor = P.CAT_Clave "
    "WHERE C.OEN_Folio = ?");

// The date formats of this layout: 1 to 8.
bool FormatoFechaOE(int tipo) { return tipo >= 1 && tipo <= 8; }

// An unmarked box is one space, not an empty value.
QString MarcaOE(bool marcada) { return marcada ? QStringLiteral("X") : QStringLiteral(" "); }

}  // namespace

// Runs two queries in sequence: the supplier lookup needs the supplier key that the first one
// found. An order that is not found is no failure: the result is still true and the header stays
// at its defaults.
bool LeeEncabezadoImpresoOE(const ConexionRef& con, int32_t folio, EncabezadoImpresoOE& e)
{
    // Clears the caller's structure first, because the branches below skip their assignments when
    // no row comes back and would otherwise leave another order's data in it.
    e = EncabezadoImpresoOE();
    // The unit and the department are inner joins, so an order whose keys are missing from
    // GEN_DirecDepa returns no row at all. The subunit, asset and employee are left joins and only
    // leave their own columns null.
    const RecordsetRef rs = EjecutaSP(con, false, kConsultaEncabezadoOE, {folio});
    if (!rs) return false;
    if (!rs->EOF_()) {
        const auto campo = [&](const char* nombre) { return rs->Campo(QString::fromLatin1(nombre)); };
        e.folio = NuloALargo(campo("OEN_Folio"));
        e.fecha = NuloAFecha(campo("OEN_Fecha"));
        e.direccion = NuloALargo(campo("OEN_Direccion"));
        e.departamento = NuloALargo(campo("OEN_Departamento"));
        e.subdireccion = NuloALargo(campo("OEN_SubDireccion"));
        e.nombreDire = NuloATexto(campo("NombreDire"));
        e.nombreDepa = NuloATexto(campo("NombreDepa"));
        e.nombreSubDire = NuloATexto(campo("NombreSubDire"));
        e.proveedor = NuloALargo(campo("OEN_Proveedor"));
        e.conductor = NuloALargo(campo("OEN_Conductor"));
        e.nombreConductor = NuloATexto(campo("NombreConductor"));
        e.vehiculo = NuloALargo(campo("OEN_Vehiculo"));
        e.descripcionVehiculo = NuloATexto(campo("DescripcionVehiculo"));
    }
    // Runs even when the order was not found, then with supplier 0. Without a matching row the
    // name and telephone stay empty.
    const RecordsetRef prov = EjecutaSP(
        con, false, QStringLiteral("SELECT PRO_Nombre, PRO_Telefono FROM GEN_Proveedor WHERE PRO_Clave = ?"), {e.proveedor});
    if (!prov) return false;
    if (!prov->EOF_()) {
        e.nombreProveedor = NuloATexto(prov->Campo(QStringLiteral("PRO_Nombre")));
        e.telefonoProveedor = NuloATexto(prov->Campo(QStringLiteral("PRO_Telefono")));
    }
    return true;
}

DocumentoOrdenEnergeticos::DocumentoOrdenEnergeticos(const ConexionRef& con, const ConexionRef& contable,
                                                     const OrdenEnergeticos& orden,
                                                     const ConfiguracionOE& config, EncabezadoImpresoOE guardado)
    : orden_(orden), config_(config), g_(std::move(guardado)),
      renglones_(con, 0, 0, config.nombreEmpresa, config.enlaceContable, contable), contable_(contable)
{
}

// Lines count from 1 while the vector counts from 0. With three lines, 0 and 4 are refused and 3
// reads index 2; the range test must stay ahead of the index.
bool DocumentoOrdenEnergeticos::RenglonImprimible(int renglon) const
{
    const auto& filas = orden_.lineas.Todas();
    return renglon >= 1 && renglon <= int(filas.size()) && !filas[size_t(renglon - 1)].Vacia();
}

QDate DocumentoOrdenEnergeticos::FechaEncabezado(int) { return g_.fecha; }

// The result depends on the order of calls: a type from 1 to 8 replaces ultimaFecha_, and another
// type returns it unchanged. Type 3 followed by type 0 gives the same text twice. The member is
// mutable because this method is const.
QString DocumentoOrdenEnergeticos::TextoFecha(int, const QDate& fecha, int tipo) const
{
    if (FormatoFechaOE(tipo)) ultimaFecha_ = ui::TextoFechaFormato(fecha, tipo);
    return ultimaFecha_;
}

QString DocumentoOrdenEnergeticos::PlantillaDeFecha(int, int tipo, const QString& actual) const
{
    // Without a format the text stands in the narrow field of the two-digit formats.
    return ui::PlantillaFecha(FormatoFechaOE(tipo) ? tipo : 1, actual);
}

// Keys and names come from g_, as stored; cost centre, observations, marks and totals come from
// the order in memory. A code without a case gives an invalid QVariant.
QVariant DocumentoOrdenEnergeticos::ValorEncabezado(int c)
{
    const EncabezadoOE& e = orden_.encabezado;
    switch (c) {
    case 1: return g_.folio;
    case 17: return g_.conductor;
    case 18: return g_.direccion;
    case 19: return g_.nombreDire;
    case 20: return g_.departamento;
    case 21: return g_.nombreDepa;
    case 22: return g_.subdireccion;
    case 23:
    case 24: return g_.nombreSubDire;
    case 25: return g_.nombreConductor;
    case 26: return g_.descripcionVehiculo;
    case 27: return g_.vehiculo;
    case 31: return e.centroCosto.trimmed();
    // Each observation field prints at most its first 100 characters; the rest is dropped.
    case 33: return e.observaciones.left(100);
    case 34: return e.observaciones2.left(100);
    case 35: return e.observaciones3.left(100);
    // The fund source is compared as a whole value, not bit by bit: 4 marks code 39 alone, and 3
    // marks none of the three.
    case 37: return MarcaOE(e.fondos == 1);
    case 38: return MarcaOE(e.fondos == 2);
    case 39: return MarcaOE(e.fondos == 4);
    // Codes 40 to 44 stand for kinds 1 to 5, so kind 3 marks code 42 and leaves the other four
    // blank.
    case 40:
    case 41:
    case 42:
    case 43:
    case 44: return MarcaOE(e.tipo == c - 39);
    // Listed by no designer: they print the number 1.
    case 45:
    case 47:
    case 48:
    case 63:
    case 64:
    case 65: return 1;
    case 46: return solicitudes::TextoEtiquetaTotal(orden_.totales.subtotal);
    case 49: return g_.nombreProveedor;
    case 61: return g_.telefonoProveedor;
    case 62: return QString();
    case 66: return solicitudes::TextoEtiquetaTotal(orden_.totales.impuesto);
    case 67: return solicitudes::TextoEtiquetaTotal(orden_.totales.total);
    default: return {};
    }
}

QVariant DocumentoOrdenEnergeticos::ValorRenglon(int c, int renglon, const ui::EntradaFormato& entrada,
                                                 const QString& plantilla)
{
    // Keeps the index below within range and gives no values for an empty line.
    if (!RenglonImprimible(renglon)) return {};
    const LineaSolicitud& l = orden_.lineas.Todas()[size_t(renglon - 1)];
    const auto noVacio = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    // Goal and activity print only when the order's line arrangement includes goals, and then only
    // when above 0.
    const bool conMetas = orden_.lineas.disposicion.metas;
    switch (c) {
    case 4: return noVacio(ClaveDeNiveles(contable_, l.nivelesCuenta, kTipoCuenta));
    case 6: return l.precio == Moneda() ? QVariant() : QVariant(l.precio.Texto());
    // A zero price prints nothing, whereas the amount in the next case prints even when it is
    // zero.
    case 7: return l.importe.Texto();
    case 8: return conMetas && l.meta > 0 ? QVariant(l.meta) : QVariant();
    case 9: return noVacio(ClaveDeNiveles(contable_, l.nivelesCCosto, kTipoCCosto));
    case 32: return conMetas && l.actividad > 0 ? QVariant(l.actividad) : QVariant();
    default: return renglones_.Valor(c, l, orden_.lineas.disposicion.nivelesCuenta, entrada, plantilla);
    }
}

// Must use the same renglones_ object that supplied the line's values in ValorRenglon.
int DocumentoOrdenEnergeticos::FinRenglon(impresion::Impresora& imp, int) { return renglones_.FinRenglon(imp); }

// The checks run from cheapest to dearest, so an unsaved order never opens the choice of layout
// and a cancelled choice never reaches the database.
bool ImprimeOrdenEnergeticos(const ConexionRef& con, const ConexionRef& contable, const OrdenEnergeticos& orden, const ConfiguracionOE& config,
                             const std::function<bool()>& eligeFormato, impresion::Impresora& impresora)
{
    if (orden.estado != EstadoOE::Guardada) return false;
    if (!eligeFormato || !eligeFormato()) return false;
    // Read only after eligeFormato has returned, since that call is what settles the layout; the
    // local copy then holds for the whole printout.
    const QString formato = gFormatoImpresion;
    EncabezadoImpresoOE guardado;
    if (!LeeEncabezadoImpresoOE(con, orden.encabezado.folio, guardado)) return false;
    DocumentoOrdenEnergeticos doc(con, contable, orden, config, std::move(guardado));
    // Any outcome other than Impreso counts as not printed.
    return ui::InterpretaFormatoImpresion(formato, ui::clases_formato::OrdenEnergeticos(), doc, textos::oe::kTituloImpresion,
                                          impresora) == ui::ResultadoFormato::Impreso;
}

}  // namespace provexa::compras
