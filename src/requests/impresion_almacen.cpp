#include "requests/impresion_almacen.h"

#include <algorithm>

#include "budget/mascaras_contables.h"
#include "budget/nombres_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "requests/carga_solicitud.h"
#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes::almacen {

bool LeeAlmacenImpreso(const ConexionRef& con, int32_t folio, AlmacenImpreso& a)
{
    a = AlmacenImpreso();
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT SOL_Folio, SOL_Fecha, SOL_Direccion, SOL_SubDireccion, "
                                                     "SOL_Departamento, SOL_Recibe, SOL_Usuaruio FROM INV_SolicitudAlmacen "
                                                     "WHERE SOL_Folio = ?"),
                                      {folio});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    a.folio = NuloALargo(rs->Campo(QStringLiteral("SOL_Folio")));
    a.fecha = NuloAFecha(rs->Campo(QStringLiteral("SOL_Fecha")));
    a.direccion = NuloALargo(rs->Campo(QStringLiteral("SOL_Direccion")));
    a.subdireccion = std::max<int32_t>(0, NuloALargo(rs->Campo(QStringLiteral("SOL_SubDireccion"))));
    a.departamento = NuloALargo(rs->Campo(QStringLiteral("SOL_Departamento")));
    a.recibe = NuloATexto(rs->Campo(QStringLiteral("SOL_Recibe")));
    const int32_t usuario = NuloALargo(rs->Campo(QStringLiteral("SOL_Usuaruio")), -1);

    const RecordsetRef dire = EjecutaSP(con, false,
                                        QStringLiteral("SELECT DYD_ClaveDepa, DYD_TitularDD FROM GEN_DirecDepa "
                                                       "WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa IN (0, ?)"),
                                        {a.direccion, a.departamento});
    if (!dire) return false;
    for (; !dire->EOF_(); dire->MoveNext()) {
        const int32_t depa = NuloALargo(dire->Campo(QStringLiteral("DYD_ClaveDepa")));
        const QString titular = NuloATexto(dire->Campo(QStringLiteral("DYD_TitularDD")));
        if (depa == 0) a.titularDire = titular;
        if (depa != 0 && depa == a.departamento) a.titularDepa = titular;
    }
    if (a.subdireccion > 0) {
        const RecordsetRef sd = EjecutaSP(con, false,
                                          QStringLiteral("SELECT SDD_NombreSD, SDD_TitularSD FROM GEN_SubDirecDepa "
                                                         "WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                                          {a.direccion, a.subdireccion});
        if (!sd) return false;
        if (!sd->EOF_()) {
            a.nombreSD = NuloATexto(sd->Campo(QStringLiteral("SDD_NombreSD")));
            a.titularSD = NuloATexto(sd->Campo(QStringLiteral("SDD_TitularSD")));
        }
    }
    const RecordsetRef u =
        EjecutaSP(con, false, QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = ?"), {usuario});
    if (!u) return false;
    if (!u->EOF_()) a.nombreUsuario = NuloATexto(u->Campo(QStringLiteral("Usuario_Nombre")));
    return true;
}

DocumentoAlmacen::DocumentoAlmacen(ConexionRef con, const SolicitudAlmacen& s, Datos datos)
    : con_(std::move(con)), s_(s), d_(std::move(datos))
{
    // The document's lines are the rows with a product code.
    for (const LineaSolicitud& l : s_.lineas.Todas())
        if (!l.Vacia()) lineas_.push_back(&l);
    envuelve_ = d_.nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale"));
}

bool DocumentoAlmacen::EsCampoRenglon(int c) const { return (c >= 2 && c <= 15) && c != 4 && c != 8 && c != 9; }

QDate DocumentoAlmacen::FechaEncabezado(int codigo)
{
    // The request's date; a warehouse request keeps no time of its own for code 17.
    return codigo == 16 ? d_.guardado.fecha : QDate();
}

QVariant DocumentoAlmacen::ValorEncabezado(int c)
{
    const EncabezadoAlmacen& e = s_.encabezado;
    const AlmacenImpreso& g = d_.guardado;
    // "Quien recibe" is printed in pieces of 100 characters.
    if (c >= 37 && c <= 45) return e.recibe.mid((c - 36) * 100, 100);
    switch (c) {
    case 1: return g.folio;
    case 8: return e.almacen > 0 ? QString::number(e.almacen) : QString();
    case 9: return e.nombreAlmacen;
    case 18: return g.direccion;
    case 19: return g.titularDire;
    case 20: return g.departamento;
    case 21: return g.titularDepa;
    case 22: return g.subdireccion;
    case 23: return g.nombreSD;
    case 24: return g.titularSD;
    case 25: return g.recibe;
    case 28: return e.direccion > 0 ? e.etiquetaDire : QString();
    case 29: return e.departamento > 0 ? e.etiquetaDepa : QString();
    case 31: return e.centroCosto.trimmed();
    case 32:
    case 35: return e.etiquetaDestino;
    case 33: return e.recibe.left(100);
    case 34: return e.destino;
    case 48: {
        const QString fecha =
            e.fechaSituacion.isValid() ? e.fechaSituacion.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        return fecha + QLatin1Char(' ') + e.horaSituacion;
    }
    case 68: return d_.nombreCCosto;
    case 69: return g.nombreUsuario;
    // Purchasing codes (type, ledger account, assignment, totals, purchasing number, order
    // folio, request time) have no data on a warehouse request: nothing is printed.
    default: return {};
    }
}

std::optional<int> DocumentoAlmacen::PartidaAlmacen(const LineaSolicitud& l)
{
    const RecordsetRef rs =
        EjecutaSP(con_, false, QStringLiteral("SELECT SLI_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {l.codigo.trimmed()});
    if (!rs) {
        fallo_ = true;
        return std::nullopt;
    }
    if (rs->EOF_()) return std::nullopt;
    if (!partidaDestino_) {
        FuentesCargaSMS fuentes(con_);
        QString p;
        if (!fuentes.PartidaAlterna(s_.encabezado.destino, p)) {
            ManejaErrorBD(con_);
            fallo_ = true;
            return std::nullopt;
        }
        partidaDestino_ = p.trimmed();
    }
    const QString partida = partidaDestino_->isEmpty() ? NuloATexto(rs->Campo(QStringLiteral("SLI_Clave"))).trimmed()
                                                       : *partidaDestino_;
    return int(partida.toDouble());
}

QVariant DocumentoAlmacen::ValorRenglon(int c, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla)
{
    if (renglon < 1 || renglon > int(lineas_.size())) return {};
    const LineaSolicitud& l = *lineas_[size_t(renglon - 1)];
    const int nivelesGrid = s_.lineas.disposicion.nivelesCuenta;
    const auto nivel = [&](int k) -> QVariant {
        // A level the grid does not have prints nothing.
        if (!d_.enlaceContable || k > nivelesGrid || k > l.nivelesCuenta.size()) return {};
        const QString t = l.nivelesCuenta[k - 1];
        return t.trimmed().isEmpty() ? QVariant() : QVariant(t);
    };
    switch (c) {
    case 2: return l.codigo;
    case 3: return l.unidad.trimmed().isEmpty() ? QVariant() : QVariant(l.unidad);
    case 5: return l.cantidad == Moneda() ? QVariant() : QVariant(l.cantidad.ADoble());
    case 10: return nivel(2);
    case 11: return nivel(3);
    case 12: return nivel(4);
    case 13: {
        if (l.descripcion.trimmed().isEmpty()) return {};
        if (!envuelve_) return l.descripcion;
        const int ancho = std::max(0, int(plantilla.size()) - 2);
        const int columna = entrada.Posicion.trimmed().toInt();
        if (columna != 0) columnaEnvoltura_ = columna;
        plantillaEnvoltura_ = plantilla;
        anchoEnvoltura_ = ancho;
        descripcionPendiente_ = l.descripcion.trimmed().size() > ancho && ancho >= 1 ? l.descripcion.trimmed().mid(ancho)
                                                                                     : QString();
        return l.descripcion.left(ancho);
    }
    case 14:
        if (!d_.enlaceContable) return QString();
        return ClaveDeNiveles(l.nivelesCuenta, kTipoCuenta).trimmed();
    case 15: {
        const auto p = PartidaAlmacen(l);
        if (!p) return {};
        return *p;
    }
    // Unit price and amount (06, 07): a warehouse request has none.
    default: return {};
    }
}

int DocumentoAlmacen::FinRenglon(impresion::Impresora& imp, int)
{
    if (descripcionPendiente_.isEmpty()) return 0;
    int lineas = 0;
    for (int i = 0; i < descripcionPendiente_.size(); i += anchoEnvoltura_) {
        imp.Columna(columnaEnvoltura_);
        imp.ImprimeFormato(plantillaEnvoltura_, descripcionPendiente_.mid(i, anchoEnvoltura_));
        ++lineas;
    }
    descripcionPendiente_.clear();
    return lineas;
}

bool ImprimeSolicitudAlmacen(const ConexionRef& con, const SolicitudAlmacen& s, const ConfiguracionAlmacen& config,
                             const std::function<bool()>& eligeFormato, impresion::Impresora& impresora)
{
    if (!eligeFormato || !eligeFormato()) return false;
    const QString formato = gFormatoImpresion;
    DocumentoAlmacen::Datos datos;
    if (!LeeAlmacenImpreso(con, s.encabezado.folio, datos.guardado)) return false;
    datos.nombreEmpresa = config.nombreEmpresa;
    datos.enlaceContable = config.enlaceContable;
    if (config.enlaceContable && !s.encabezado.centroCosto.trimmed().isEmpty())
        datos.nombreCCosto = BuscaNombreCCosto(s.encabezado.centroCosto.trimmed());
    DocumentoAlmacen doc(con, s, std::move(datos));
    return ui::InterpretaFormatoImpresion(formato, ui::clases_formato::Solicitud(), doc, textos::kTituloAlmacen,
                                          impresora) == ui::ResultadoFormato::Impreso;
}

bool LimpiaTrasImprimir(const SolicitudAlmacen& s, const AperturaSolicitud& apertura)
{
    if (apertura.gSMSDesdeCompras) return false;
    const int sit = s.encabezado.situacion;
    return sit == situacion::kAutorizadaDireccion || sit == situacion::kAutorizadaSubdireccion;
}

}  // namespace provexa::solicitudes::almacen
