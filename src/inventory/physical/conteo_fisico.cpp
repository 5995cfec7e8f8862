#include "inventory/physical/conteo_fisico.h"

#include <array>

#include "core/moneda_bd.h"
#include "inventory/physical/textos_conteo.h"

namespace provexa::conteo {

namespace {

const QString kFolioConteo = QStringLiteral("CIF_Folio");
const QString kFechaConteo = QStringLiteral("CIF_Fecha");

// The grid columns that hold a line's figures, with the stored column of each.
constexpr std::array<std::pair<int, Moneda LineaConteo::*>, 3> kCifrasConteo = {{
    {kColTeorica, &LineaConteo::teorica},
    {kColFisica, &LineaConteo::fisica},
    {kColCosto, &LineaConteo::costo},
}};
const char* const kColumnasCifrasConteo[] = {"DIF_ExiTeorica", "DIF_ExiFisica", "DIF_Costo"};

std::optional<RechazoConteo> RenglonesConteo(const ConteoFisico& c)
{
    if (!c.lineas.empty()) return std::nullopt;
    return RechazoConteo{textos::kSinMovimientos, textos::kTituloERROR, FocoConteo::Rejilla};
}

constexpr PasoConteo kPasosConteo[] = {
    {"renglones", &RenglonesConteo},
};

}  // namespace

ConteoFisico ConteoDePantalla(int empresa, const EncabezadoConteo& e, const LineasConteo& l)
{
    ConteoFisico c;
    c.empresa = empresa;
    c.folio = e.folio;
    c.fecha = e.fecha;
    c.almacen = e.almacen;
    c.nombreAlmacen = e.nombreAlmacen;
    c.observaciones = e.observaciones;
    c.estatus = e.estatus;
    c.lineas.reserve(size_t(l.Total()));
    for (int n = 1; n <= l.Total(); ++n) {
        LineaConteo linea{l.Texto(n, kColClave).trimmed(), l.Texto(n, kColDescripcion), {}, {}, {}};
        for (const auto& [columna, cifra] : kCifrasConteo) linea.*cifra = l.Monto(n, columna);
        c.lineas.push_back(std::move(linea));
    }
    return c;
}

ConteoFisico ConteoCargado(cCuerpoDetalle& d)
{
    ConteoFisico c;
    c.empresa = int(NuloALargo(d.Campo(QStringLiteral("EMP_Clave"))->ValorActual));
    c.folio = int(NuloALargo(d.Campo(kFolioConteo)->ValorActual));
    c.fecha = NuloAFecha(d.Campo(kFechaConteo)->ValorActual);
    cCampo* almacen = d.Campo(QStringLiteral("ALM_Clave"));
    c.almacen = int(NuloALargo(almacen->ValorActual));
    c.nombreAlmacen = almacen->Descripcion.trimmed();
    c.observaciones = NuloATexto(d.Campo(QStringLiteral("CIF_Observaciones"))->ValorActual);
    c.estatus = NuloATexto(d.Campo(QStringLiteral("CIF_Estatus"))->ValorActual);
    for (const QString& k : d.ClavesDetalle()) {
        cCampo* codigo = d.GetCampoDetalle(k, QStringLiteral("PRD_Codigo"));
        LineaConteo linea{NuloATexto(codigo->ValorActual), codigo->Descripcion.trimmed(), {}, {}, {}};
        for (size_t i = 0; i < kCifrasConteo.size(); ++i)
            linea.*kCifrasConteo[i].second =
                LeeMoneda(d.GetCampoDetalle(k, QString::fromLatin1(kColumnasCifrasConteo[i]))->ValorActual);
        c.lineas.push_back(std::move(linea));
    }
    return c;
}

void MuestraConteo(const ConteoFisico& c, EncabezadoConteo& e, LineasConteo& l)
{
    e.folio = c.folio;
    e.fecha = c.fecha;
    e.almacen = c.almacen;
    e.nombreAlmacen = c.nombreAlmacen;
    e.observaciones = c.observaciones;
    e.estatus = c.estatus;
    l.Limpia();
    int n = 0;
    for (const LineaConteo& linea : c.lineas) {
        ++n;
        l.PonTexto(n, kColClave, linea.codigo);
        l.PonTexto(n, kColDescripcion, linea.descripcion);
        for (const auto& [columna, cifra] : kCifrasConteo) l.PonTexto(n, columna, TextoCantidad(linea.*cifra));
    }
    l.PonTotal(n);
}

std::span<const PasoConteo> PasosConteo() { return kPasosConteo; }

std::optional<RechazoConteo> RevisaConteo(const ConteoFisico& c)
{
    for (const PasoConteo& p : PasosConteo())
        if (std::optional<RechazoConteo> r = p.revisa(c)) return r;
    return std::nullopt;
}

std::optional<RechazoConteo> RevisaLineaConteo(const ConteoFisico&, int) { return std::nullopt; }

}  // namespace provexa::conteo
