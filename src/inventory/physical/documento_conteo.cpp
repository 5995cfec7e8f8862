#include "inventory/physical/documento_conteo.h"

#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/busca_clave.h"
#include "core/consultas_empresa.h"
#include "core/version_documento.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/physical/textos_conteo.h"
#include "platform/dialogs/dialogos.h"
#include "requests/folio_solicitud.h"

namespace provexa::conteo {

namespace {

const QString kCuerpo = QStringLiteral("INV_CuerpoInventarioFisico");
const QString kDetalle = QStringLiteral("INV_DetalleInventarioFisico");
const QString kFolio = QStringLiteral("CIF_Folio");
const QString kFecha = QStringLiteral("CIF_Fecha");

// A count has no movement type (its header names only its warehouse), is keyed by company and
// folio, and is posted by its application, not from its capture window.
const stock::TipoDocumentoStock& TipoConteo()
{
    static const stock::TipoDocumentoStock t = [] {
        stock::TipoDocumentoStock c;
        c.tablas = {kCuerpo, kDetalle, kFolio, QStringLiteral("DIF_Consecutivo"), false};
        c.columnaFecha = kFecha;
        c.columnaEstatus = QStringLiteral("CIF_Estatus");
        c.titulo = textos::kTituloForma;
        c.columnaFormato.clear();
        c.botonTrasMover = false;
        return c;
    }();
    return t;
}

}  // namespace

DocumentoConteo::DocumentoConteo(const ContextoSesion& ctx, QObject* padre)
    : ControlDocumentoStock(ctx.empresa, ctx.claveEmpresa, ctx.usuario, TipoConteo(), padre), empresa_(ctx.claveEmpresa)
{
    mascaras = gSegmentosProducto;
}

void DocumentoConteo::Abre() { Documento.UltimoDocumento(DeEmpresaYFormato(), kFecha, QStringLiteral("CIF_ForClave")); }

LlaveConteo DocumentoConteo::Llave()
{
    return {int(NuloALargo(Documento.Campo(QStringLiteral("EMP_Clave"))->ValorActual)),
            int(NuloALargo(Documento.Campo(QStringLiteral("CIF_ForClave"))->ValorActual)),
            int(NuloALargo(Documento.Campo(kFolio)->ValorActual))};
}

// ---------------------------------------------------------------------------------------------
// Loads

void DocumentoConteo::LimpiaPantalla()
{
    estado.LimpiaPantalla();
    encabezado.fecha = hoy;
    encabezado.almacen = 0;
    encabezado.nombreAlmacen.clear();
    encabezado.observaciones.clear();
    encabezado.estatus.clear();
    lineas.Limpia();
    guardadoCompleto_ = false;
}

void DocumentoConteo::CargaDocumento() { MuestraConteo(ConteoCargado(Documento), encabezado, lineas); }

ConteoFisico DocumentoConteo::Conteo() const { return ConteoDePantalla(empresa_, encabezado, lineas); }

void DocumentoConteo::NuevoDocumento(int folio, const QDate& fecha)
{
    Documento.Restaura();
    Documento.Campo(kFolio)->ValorActual = folio;
    Documento.Campo(QStringLiteral("EMP_Clave"))->ValorActual = empresa_;
    Documento.Campo(kFecha)->ValorActual = fecha;
}

void DocumentoConteo::SinDocumento()
{
    const int folio = encabezado.folio;
    LimpiaPantalla();
    estado.Nuevo();
    encabezado.folio = folio;
    NuevoDocumento(1, encabezado.fecha);
    emit Mostrar();
    emit Foco(FocoConteo::Fecha);
}

void DocumentoConteo::SinDocumentos()
{
    LimpiaPantalla();
    estado.PrimerDocumento();
    encabezado.folio = 1;
    NuevoDocumento(1, hoy);
    emit Mostrar();
}

void DocumentoConteo::Alta()
{
    estado.barra.EscribeBtnDEFAULT(int(ui::BotonBarra::Otro));
    LimpiaPantalla();
    estado.LimpiaPantalla();
    Documento.Restaura();
    emit Mostrar();
    emit Foco(FocoConteo::Folio);
}

void DocumentoConteo::Otro()
{
    Alta();
    encabezado.folio = 0;
    emit Mostrar();
}

void DocumentoConteo::Cancelar()
{
    const int folio = encabezado.folio;
    switch (estado.Cancelar()) {
    case EstadoConteo::Cancelacion::PrimerDocumento: SinDocumentos(); return;
    case EstadoConteo::Cancelacion::Nuevo:
        LimpiaPantalla();
        encabezado.folio = folio;
        emit Mostrar();
        emit Foco(FocoConteo::Folio);
        return;
    case EstadoConteo::Cancelacion::Limpia:
        LimpiaPantalla();
        encabezado.folio = folio;
        estado.EstadoBarra(true);
        emit Mostrar();
        emit Foco(FocoConteo::Barra);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Header

void DocumentoConteo::EncabezadoCambiado() { estado.EstadoBarra(false); }

bool DocumentoConteo::ValidaAlmacen(int clave)
{
    if (clave == 0) {
        Mensaje(textos::kFaltaAlmacen, Icono::Critico, textos::kTituloERROR);
        return false;
    }
    QString nombre;
    cBuscaCLAVE busca;
    const ResultadoBusca r = busca.Busca(con_, QStringLiteral("INV_Almacen"), QStringLiteral("ALM_Clave"),
                                         QStringLiteral("ALM_Nombre"), {}, clave, nombre, true);
    if (r == ResultadoBusca::Falla) return false;
    if (r == ResultadoBusca::NoExiste) {
        Mensaje(textos::kAlmacenNoExiste.arg(clave), Icono::Critico, textos::kTituloERROR);
        encabezado.nombreAlmacen.clear();
        return false;
    }
    encabezado.almacen = clave;
    encabezado.nombreAlmacen = nombre.trimmed();
    return true;
}

std::optional<FocoConteo> DocumentoConteo::ValidaEncabezado()
{
    if (encabezado.folio == 0) return FocoConteo::Folio;
    if (!encabezado.fecha.isValid()) return FocoConteo::Fecha;
    if (encabezado.almacen == 0) {
        Mensaje(textos::kFaltaAlmacen, Icono::Critico, textos::kTituloERROR);
        return FocoConteo::Almacen;
    }
    estado.EncabezadoCompleto();
    return std::nullopt;
}

void DocumentoConteo::PasaEncabezadoADocumento()
{
    if (estado.mensajeALTA) {
        Documento.Restaura();
    } else {
        // The lines are written again; the header keeps the version it was loaded with.
        VaciaDetalle();
    }
    const ConteoFisico& c = *porGuardar_;
    Documento.Campo(QStringLiteral("EMP_Clave"))->ValorActual = c.empresa;
    Documento.Campo(kFolio)->ValorActual = c.folio;
    Documento.Campo(kFecha)->ValorActual = c.fecha;
    Documento.Campo(QStringLiteral("ALM_Clave"))->ValorActual = c.almacen;
    Documento.Campo(QStringLiteral("CIF_Observaciones"))->ValorActual = c.observaciones.left(100);
    Documento.Campo(QStringLiteral("CIF_Estatus"))->ValorActual = QStringLiteral("");
    Documento.Campo(QStringLiteral("CIF_FechaProcesada"))->ValorActual = QDate(1900, 1, 1);
}

void DocumentoConteo::PasaDetalleADocumento()
{
    const ConteoFisico& c = *porGuardar_;
    for (int n = int(c.lineas.size()); n >= 1; --n) {
        const LineaConteo& l = c.lineas[size_t(n - 1)];
        const QString k = ClaveRenglon(n);
        Documento.AgregaDetalle(k);
        Documento.SetCampoDetalle(k, QStringLiteral("EMP_Clave"), c.empresa);
        Documento.SetCampoDetalle(k, kFolio, Documento.Campo(kFolio)->ValorActual);
        Documento.SetCampoDetalle(k, kFecha, Documento.Campo(kFecha)->ValorActual);
        Documento.SetCampoDetalle(k, QStringLiteral("DIF_Consecutivo"), n);
        Documento.SetCampoDetalle(k, QStringLiteral("PRD_Codigo"), l.codigo);
        Documento.SetCampoDetalle(k, QStringLiteral("DIF_ExiTeorica"), l.teorica.Texto());
        Documento.SetCampoDetalle(k, QStringLiteral("DIF_ExiFisica"), l.fisica.Texto());
        Documento.SetCampoDetalle(k, QStringLiteral("DIF_Costo"), l.costo.Texto());
    }
}

// ---------------------------------------------------------------------------------------------
// Save and cancellation

void DocumentoConteo::Bitacora(long accion, const QString& prefijo)
{
    RecordTrace(*con_, usuario_, modulo_bitacora::kInventarioFisico, accion,
                prefijo + QString::number(encabezado.folio) + QStringLiteral(" Fecha: ") +
                    catalogos::FechaDiaMesAnio(encabezado.fecha) + QStringLiteral(" Alm: ") +
                    QString::number(encabezado.almacen) + lineas.DatosBITdeIF());
}

bool DocumentoConteo::Guarda(const ConteoFisico& c)
{
    MuestraConteo(c, encabezado, lineas);
    emit Mostrar();
    return GuardaConteo(c);
}

bool DocumentoConteo::GuardaConteo(const ConteoFisico& c)
{
    porGuardar_ = c;
    // A count this holds is of its company, whatever the value was made with.
    porGuardar_->empresa = empresa_;
    const bool guardado = Guardar();
    porGuardar_.reset();
    return guardado;
}

void DocumentoConteo::Rehusa(const RechazoConteo& r)
{
    Mensaje(r.mensaje, Icono::Critico, r.titulo);
    emit Foco(r.foco);
}

bool DocumentoConteo::RevisaGuardado()
{
    if (!porGuardar_) porGuardar_ = Conteo();
    FaltanRenglones = porGuardar_->lineas.empty();
    if (const std::optional<RechazoConteo> r = RevisaConteo(*porGuardar_)) {
        Rehusa(*r);
        return false;
    }
    return ValidaAlmacenUsuario(porGuardar_->almacen);
}

bool DocumentoConteo::EscribeDocumento(bool) { return Documento.ActualizaDocumento(); }

void DocumentoConteo::AvisaFolioMovido(int folio, int mostrado)
{
    Mensaje(solicitudes::MensajeFolioMovido(folio, mostrado), Icono::Informacion, textos::kTituloForma);
}

void DocumentoConteo::Guardado(bool nuevo)
{
    encabezado.estatus.clear();
    guardadoCompleto_ = false;
    Bitacora(nuevo ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
             nuevo ? textos::kBitacoraAlta : textos::kBitacoraCambio);
    // A count just saved is browsed with Localizar too, and the company has a document now.
    estado.Guardado();
}

bool DocumentoConteo::Baja()
{
    // Only a stored document is cancelled.
    if (encabezado.folio == 0 || estado.mensajeALTA) return false;
    if (!ValidaAlmacenUsuario(encabezado.almacen)) return false;
    if (Pregunta(textos::kPreguntaBaja, textos::kTituloBorrar, Botones::SiNo, Icono::Critico, 1) != Respuesta::Si) {
        emit Foco(FocoConteo::Barra);
        return false;
    }
    if (!Documento.Eliminar(QStringLiteral("CIF_Estatus"))) return false;
    encabezado.estatus = QStringLiteral("B");
    estado.mensajeBAJA = true;
    estado.HabilitaCaptura(false);
    Bitacora(accion_bitacora::kCancelacion, textos::kBitacoraBaja);
    emit Mostrar();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lines

void DocumentoConteo::CambiaCelda(int fila, int columna, const QString& texto, bool* fallida)
{
    if (fallida) *fallida = false;
    const QString antes = lineas.Texto(fila, columna);
    lineas.PonTexto(fila, columna, texto);
    lineas.Resalta(fila, columna);
    estado.EstadoBarra(false);
    if (columna == kColClave) {
        // A stored line given another product: its stored line is no longer found by product.
        if (!estado.mensajeALTA && fila <= lineas.Total() && !antes.trimmed().isEmpty() &&
            antes.trimmed() != texto.trimmed())
            guardadoCompleto_ = true;
        ExistenciaConteo x;
        if (texto.trimmed().isEmpty()) {
            for (int c : {kColDescripcion, kColTeorica, kColCosto}) lineas.PonTexto(fila, c, QString());
        } else if (BuscaExistenciaConteo(con_, empresa_, encabezado.almacen, encabezado.fecha, texto.trimmed(), x)) {
            lineas.PonTexto(fila, kColDescripcion, x.descripcion);
            lineas.PonTexto(fila, kColTeorica, TextoCantidad(x.existencia));
            lineas.PonTexto(fila, kColCosto, TextoCantidad(x.costo));
        }
    } else if (columna == kColFisica) {
        if (texto.trimmed().isEmpty()) return;
        if (fila > lineas.Total()) lineas.PonTotal(fila);
        // A document not stored yet keeps its lines until it is saved.
        if (!estado.mensajeALTA && !EscribeRenglon(fila) && fallida) *fallida = true;
    }
    emit Mostrar();
}

bool DocumentoConteo::EscribeRenglon(int fila)
{
    if (guardadoCompleto_) return Guarda();
    const ConteoFisico c = Conteo();
    if (const std::optional<RechazoConteo> rechazo = RevisaLineaConteo(c, fila)) {
        Rehusa(*rechazo);
        return false;
    }
    if (fila < 1 || fila > int(c.lineas.size()) || !ValidaAlmacenUsuario(c.almacen)) return false;
    const LineaConteo& l = c.lineas[size_t(fila - 1)];
    const RenglonConteo r{l.codigo, l.teorica, l.fisica, l.costo};
    const QVariant v = Documento.Campo(kColumnaVersion)->ValorActual;
    const std::optional<int64_t> version =
        v.isNull() ? std::nullopt : std::optional<int64_t>(v.toLongLong());
    for (int intento = 1;; ++intento) {
        switch (EscribeRenglonConteo(*con_, Llave(), version, encabezado.fecha, r)) {
        case EscrituraRenglon::Escrito:
            Documento.CuentaEscrituraPropia();
            estado.EstadoBarra(true);
            return true;
        case EscrituraRenglon::Modificado: AvisaDocumentoModificado(textos::kTituloForma); return false;
        case EscrituraRenglon::Rehusado: return false;
        case EscrituraRenglon::Falla: {
            bool reintentar = false;
            long nativo = 0;
            ManejaErrorBD(con_, reintentar, nativo);
            if (!reintentar || intento >= kMaxReintentos) return false;
            break;
        }
        }
    }
}

bool DocumentoConteo::EliminaRenglon(int fila)
{
    if (lineas.Texto(fila, kColClave).trimmed().isEmpty()) return false;
    if (Pregunta(textos::kEliminarRenglon, textos::kTituloBorrarRenglon, Botones::SiNo, Icono::Pregunta, 1) !=
        Respuesta::Si)
        return false;
    if (fila <= lineas.Total() && !estado.mensajeALTA) guardadoCompleto_ = true;
    lineas.EliminaFila(fila);
    estado.EstadoBarra(false);
    emit Mostrar();
    return true;
}

}  // namespace provexa::conteo
