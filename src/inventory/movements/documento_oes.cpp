/*
 * Holds the header and grid lines of an other entry or exit and moves them between the window and
 * the document engine. A field offered by the user passes through ValidaCampo, which stores an
 * accepted catalogue key, and then Modificado, which marks the change. Loading fills the header,
 * the line context and the grid from one value; ValorOES goes the other way and feeds the engine,
 * the audit text and the printout. The movement kind in the header also picks the folio
 * reservation key, so changing kind means moving the reservation.
 */
#include "inventory/movements/documento_oes.h"

#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/busca_clave.h"
#include "core/clave_supervisor.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/movements/impresion_oes.h"
#include "inventory/movements/catalogos_movimientos.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::oes {

using ui::BotonBarra;

namespace {

const QString kCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
const QString kDetalle = QStringLiteral("INV_DetalleEntradaSalida");
const QString kFolio = QStringLiteral("CES_Folio");
const QString kFecha = QStringLiteral("CES_Fecha");
// Format given whenever a movement type is set, and the one whose folios BuscaUltimo searches.
constexpr int kFormatoNuevo = 1;

void ErrorCampo(const QString& texto) { Mensaje(texto, Icono::Critico, textos::kTituloERROR); }

const stock::TipoDocumentoStock& TipoOES()
{
    // Built on the first call and shared by all documents, so the reference passed to the base
    // class stays valid after the constructor.
    static const stock::TipoDocumentoStock t{{kCuerpo, kDetalle, kFolio, QStringLiteral("DES_Consecutivo")},
                                             kFecha,
                                             QStringLiteral("CES_Estatus"),
                                             &DescriptorOtrasEntradasSalidas,
                                             textos::kCaption,
                                             kErrorProcesoStock,
                                             textos::kCaption,
                                             modulo_bitacora::kOtraEntradaSalida,
                                             textos::kBitacoraBaja};
    return t;
}

}  // namespace

DocumentoOES::DocumentoOES(const ContextoSesion& ctx, QObject* padre)
    : ControlLineasMovimiento(ctx.empresa, ctx.claveEmpresa, ctx.usuario, TipoOES(), padre),
      datos(ColumnasOES()),
      lineas(datos, static_cast<AnfitrionLineasOES&>(*this), contexto, ctx.empresa)
{
    // Members are built in declaration order, so datos and contexto already exist when lineas
    // receives them.
    contexto.empresa = ctx.claveEmpresa;
    datos.PonEncabezados(EncabezadosOES());
    datos.PonEventos(&lineas);
    encabezado.fecha = hoy;
    lineas.Limpia();
}

// Members are destroyed in reverse order, lineas before datos. Detaching the handler first keeps
// the grid from holding a pointer to an object already gone.
DocumentoOES::~DocumentoOES() { datos.PonEventos(nullptr); }

bool DocumentoOES::Activa(const ContextoSesion&)
{
    contexto.capturaCosto = contexto.actualizaCosto = false;
    if (!oes::RevisaCatalogosMovimientos(con_)) return false;
    // Both keys are released, whichever kind is chosen now. A failed release is reported but does
    // not stop the activation.
    LiberaReserva(tipo_folio::kOtraEntrada);
    LiberaReserva(tipo_folio::kOtraSalida);
    Documento.UltimoDocumento(CondicionSQL(QStringLiteral("EMP_Clave = ?"), {claveEmpresa_}), kFecha,
                              QStringLiteral("FOR_Clave"));
    return true;
}

long DocumentoOES::ClaveReserva() const
{
    // Reads the kind at the moment of the call. Code that changes tipoES must take the old key
    // beforehand, or it can no longer release it.
    return encabezado.Entrada() ? tipo_folio::kOtraEntrada : tipo_folio::kOtraSalida;
}

void DocumentoOES::LiberaReserva(long clave)
{
    QString campo;
    if (!ReservaFolio(*con_, claveEmpresa_, campo, false, 0, clave)) ManejaErrorBD(con_);
}

bool DocumentoOES::ReservaFolioActual()
{
    QString campo;
    if (!ReservaFolio(*con_, claveEmpresa_, campo, true, encabezado.folio, ClaveReserva())) {
        ManejaErrorBD(con_);
        return false;
    }
    // The header takes the number that comes back in campo, not the one it asked for. After a
    // failure it keeps the folio it had.
    encabezado.folio = campo.toInt();
    return true;
}

std::optional<int32_t> DocumentoOES::BuscaUltimo()
{
    // The condition names no movement kind because entries and exits share one sequence. An empty
    // result counts as 0, which makes the first folio 1; a failed read returns nothing, so it
    // cannot be taken for an empty table.
    const RecordsetRef rs =
        LeeConReintento(con_,
                        QStringLiteral("SELECT ") + UltimoFolioDe(con_->motor(), QStringLiteral("INV_CuerpoEntradaSalida"),
                                                                  QStringLiteral("CES_Folio"),
                                                                  QStringLiteral("EMP_Clave = ? AND FOR_Clave = ?")),
                        {claveEmpresa_, kFormatoNuevo});
    if (!rs) return std::nullopt;
    return rs->EOF_() ? 0 : NuloALargo(rs->Campo(0));
}

// ---------------------------------------------------------------------------------------------
// Loads

void DocumentoOES::LimpiaFormulario()
{
    // Leaves the folio, the entry or exit kind and ClaveFormato untouched. In the three catalogue
    // keys 0 stands for not chosen, which is what FaltaEnEncabezado and RevisaProceso test.
    estado.mensajeBAJA = estado.mensajeACTUALIZADA = false;
    estado.HabilitaCaptura(true);
    encabezado.observaciones.clear();
    encabezado.fecha = hoy;
    encabezado.tipo = encabezado.origen = encabezado.almacen = 0;
    encabezado.nombreTipo.clear();
    encabezado.nombreOrigen.clear();
    encabezado.nombreAlmacen.clear();
    contexto.almacen = 0;
    almacenes.reset();
    lineas.Limpia();
}

void DocumentoOES::CargaDocumento()
{
    // The stored document read once as its value; the window is made from it.
    const stock::ValorDocumentoStock v = stock::ValorCargadoStock(Documento, kColumnasValorOES);
    ClaveFormato = v.formato;
    encabezado = v.encabezado;
    // The whole header was just replaced, so the kind and warehouse copied in contexto must follow
    // it before the lines are loaded.
    contexto.entrada = encabezado.Entrada();
    contexto.almacen = encabezado.almacen;

    // The lines, each with its product's tax, item and unit of this kind of movement.
    const QString unidad = encabezado.Entrada() ? QStringLiteral("PRD_UnidadCompra") : QStringLiteral("PRD_UnidadVenta");
    std::vector<QStringList> renglones;
    for (const stock::RenglonStock& l : v.renglones) {
        // Lines whose product code is all zeros are not shown, so the grid can hold fewer lines
        // than the stored document.
        if (EsTodoCeros(l.producto)) continue;
        // Tax, item and unit start blank. If the product read below fails or finds no row they
        // stay blank, and the line is loaded all the same.
        QStringList r{l.producto,
                      l.descripcion,
                      TextoCeldaNumero(l.cantidad),
                      TextoCeldaNumero(l.costo),
                      TextoImporte(l.importe),
                      QString(),
                      QString(),
                      QString()};
        // The joins are inner: a product without a matching tax type or unit gives no row, which
        // blanks all three cells and not just the missing one. The unit column comes from the two
        // constants above, while the product code is bound.
        if (const RecordsetRef rs = LeeConReintento(
                con_,
                QStringLiteral("SELECT I.TII_Porcentaje, P.SLI_Clave, U.UNI_Descripcion FROM GEN_Producto P INNER JOIN "
                               "GEN_TipoImpuesto I ON P.TII_Clave = I.TII_Clave INNER JOIN GEN_Unidad U ON P.") +
                    unidad + QStringLiteral(" = U.UNI_Clave WHERE P.PRD_Codigo = ?"),
                {l.producto});
            rs && !rs->EOF_()) {
            r[col::kIva] = TextoCeldaNumero(LeeMoneda(rs->Campo(0)));
            r[col::kPartida] = NuloATexto(rs->Campo(1));
            r[col::kUnidad] = NuloATexto(rs->Campo(2));
        }
        renglones.push_back(r);
    }
    lineas.Carga(renglones);
}

// ---------------------------------------------------------------------------------------------
// Header

bool DocumentoOES::ValidaCampo(CampoOES campo, const QVariant& valor)
{
    const bool entrada = encabezado.Entrada();
    switch (campo) {
    case CampoOES::Folio: return ValidaFolio(valor);
    case CampoOES::Fecha: return ValidaFecha(valor);
    case CampoOES::Observaciones: return true;
    default: break;
    }
    const int clave = NuloALargo(valor);
    // Key 0 is the catalogues' reserved row: never a value of a document.
    if (clave == 0) {
        // Limpiando silences only the message; key 0 is refused either way.
        if (!Limpiando)
            ErrorCampo(campo == CampoOES::Tipo     ? (entrada ? textos::kTipoEntradaRequerido : textos::kTipoSalidaRequerido)
                       : campo == CampoOES::Origen ? textos::kOrigenDestinoRequerido
                                                   : textos::kAlmacenRequerido);
        return false;
    }
    QString nombre;
    cBuscaCLAVE busca;
    ResultadoBusca r = ResultadoBusca::Falla;
    if (campo == CampoOES::Tipo) {
        // The search is limited to the kind chosen, so the key of an exit type is answered as
        // nonexistent while the header is an entry.
        r = busca.Busca(con_, QStringLiteral("INV_TipoEntradaSalida"), QStringLiteral("TES_Clave"),
                        QStringLiteral("TES_Descripcion"), CondicionSQL(QStringLiteral("TES_Tipo = ?"), {encabezado.tipoES}),
                        clave, nombre, true);
    } else if (campo == CampoOES::Origen) {
        // Users of a warehouse of their own (2 or more) do not see the workshops.
        const CondicionSQL sinTalleres =
            gAlmacenUsuario >= 2 ? CondicionSQL(QStringLiteral("COALESCE(TOD_Ubicacion, '') <> ?"), {QStringLiteral("TALLERES")})
                                 : CondicionSQL();
        r = busca.Busca(con_, QStringLiteral("INV_TipoOrigenDestino"), QStringLiteral("TOD_Clave"),
                        QStringLiteral("TOD_Descripcion"), sinTalleres, clave, nombre, true);
    } else {
        r = busca.Busca(con_, QStringLiteral("INV_Almacen"), QStringLiteral("ALM_Clave"), QStringLiteral("ALM_Nombre"), {},
                        clave, nombre, true);
    }
    // A failed search refuses the value without the "does not exist" message, since nothing is
    // known about the key.
    if (r == ResultadoBusca::Falla) return false;
    if (r == ResultadoBusca::NoExiste) {
        ErrorCampo((campo == CampoOES::Tipo     ? (entrada ? textos::kTipoEntradaNoExiste : textos::kTipoSalidaNoExiste)
                    : campo == CampoOES::Origen ? textos::kOrigenDestinoNoExiste
                                                : textos::kAlmacenNoExiste)
                       .arg(clave));
        return false;
    }
    // Key and name are written only from here on, after the row was found, so a refused value
    // leaves the previous one in place. The warehouse goes to contexto as well, to keep the lines
    // in step with the header.
    nombre = nombre.trimmed();
    if (campo == CampoOES::Tipo) {
        encabezado.tipo = clave;
        encabezado.nombreTipo = nombre;
        ClaveFormato = kFormatoNuevo;
        LeeBanderas();
    } else if (campo == CampoOES::Origen) {
        encabezado.origen = clave;
        encabezado.nombreOrigen = nombre;
    } else {
        encabezado.almacen = clave;
        encabezado.nombreAlmacen = nombre;
        contexto.almacen = clave;
    }
    return true;
}

void DocumentoOES::Modificado(CampoOES campo, const QVariant& valor)
{
    switch (campo) {
    // Returns before MarcaModificado: a folio selects a document and is not an edit of the current
    // one.
    case CampoOES::Folio: CambiaFolio(valor); return;
    case CampoOES::Tipo:
        ClaveFormato = kFormatoNuevo;
        estado.mensajeALTA = true;
        PonEncabezadoOES();
        break;
    case CampoOES::Fecha: encabezado.fecha = ReglaFecha(NuloAFecha(valor)); break;
    case CampoOES::Observaciones: encabezado.observaciones = NuloATexto(valor).left(100); break;
    // Origin and warehouse were already stored by ValidaCampo, so for them only the modified mark
    // remains to be set.
    default: break;
    }
    MarcaModificado();
}

std::optional<FocoOES> DocumentoOES::FaltaEnEncabezado()
{
    // Offering key 0 to ValidaCampo is how the required-field message is shown. The origin is
    // tested first, so with both missing only the origin is told and takes the focus.
    if (encabezado.origen == 0) {
        ValidaCampo(CampoOES::Origen, 0);
        return FocoOES::Origen;
    }
    if (encabezado.almacen == 0) {
        ValidaCampo(CampoOES::Almacen, 0);
        return FocoOES::Almacen;
    }
    return std::nullopt;
}

void DocumentoOES::EligeTipo(bool entrada)
{
    // Taken before tipoES changes, because ClaveReserva answers for the kind now in the header.
    const long anterior = ClaveReserva();
    encabezado.tipoES = entrada ? QStringLiteral("E") : QStringLiteral("S");
    contexto.entrada = entrada;
    // Movement types belong to one kind, so the type chosen for the other kind cannot be kept.
    encabezado.tipo = 0;
    encabezado.nombreTipo.clear();
    Documento.Campo(QStringLiteral("TES_Tipo"))->ValorActual = encabezado.tipoES;
    // The folio is reserved under the new key before the old one is released, so a successful
    // change never leaves it unreserved in between. Going from entry to exit reserves under key 3
    // and then frees key 2; choosing the same kind again does neither.
    if (anterior != ClaveReserva()) {
        ReservaFolioActual();
        LiberaReserva(anterior);
    }
    PonEncabezadoOES();
    emit Mostrar();
}

stock::ValorDocumentoStock DocumentoOES::ValorOES() const
{
    stock::ValorDocumentoStock v;
    v.empresa = claveEmpresa_;
    v.formato = ClaveFormato;
    v.encabezado = encabezado;
    v.encabezado.observaciones = encabezado.observaciones.left(100);
    // The grid's lines up to the first without a product, each figure read once from its cell.
    for (int i = 0; i < datos.Renglones() && !datos.Celda(i, col::kProducto).trimmed().isEmpty(); ++i) {
        // Rows after a gap are not read: products in rows 0, 1 and 3 give two lines, and row 3 is
        // left out of the value.
        stock::RenglonStock r;
        QString codigo = datos.Celda(i, col::kProducto).trimmed();
        int16_t modo = 0;
        r.producto = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        r.descripcion = datos.Celda(i, col::kDescripcion);
        r.cantidad = stock::CifraDeCelda(datos.Celda(i, col::kCantidad), r.cantidadNoNumero);
        r.costo = stock::CifraDeCelda(datos.Celda(i, col::kCosto), r.costoNoNumero);
        // What CifraDeCelda writes to its second argument stays in the line for quantity and cost;
        // for the amount it goes to this local and is dropped.
        QString importeNoNumero;
        r.importe = stock::CifraDeCelda(datos.Celda(i, col::kImporte), importeNoNumero);
        v.renglones.push_back(r);
    }
    return v;
}

void DocumentoOES::PonEncabezadoOES() { stock::PonEncabezadoEnMotor(ValorOES(), Documento, kColumnasValorOES); }

DocumentoOES::ValorEnMotor DocumentoOES::ValorDeVentana() const
{
    stock::ValorDocumentoStock v = ValorOES();
    // The lambda holds its own copy of the value, so it puts into the engine the same document as
    // the value returned beside it, whatever the grid holds when it runs.
    return {v, [v](cCuerpoDetalle& m) { stock::PonValorEnMotor(v, m, kColumnasValorOES); }};
}

// ---------------------------------------------------------------------------------------------
// Toolbar

void DocumentoOES::Alta()
{
    EmpiezaAlta();
    // Key 0 is refused here and the result is not used. Modificado then sets the format, raises
    // mensajeALTA and puts the empty type into the engine.
    ValidaCampo(CampoOES::Tipo, 0);
    Modificado(CampoOES::Tipo, 0);
    if (const std::optional<int32_t> ultimo = BuscaUltimo()) {
        // With 41 as the highest folio the document asks for 42, and the reservation may hand back
        // another. If the search failed nothing is reserved, yet TerminaAlta still runs.
        encabezado.folio = *ultimo + 1;
        ReservaFolioActual();
    }
    TerminaAlta(FocoOES::Fecha);
}

void DocumentoOES::Guardado(bool nuevo)
{
    // The audit text is built from the window's current fields and grid, so this must run before
    // anything clears them.
    RecordTrace(*con_, usuario_, modulo_bitacora::kOtraEntradaSalida,
                nuevo ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
                (nuevo ? textos::kBitacoraGrabar : textos::kBitacoraModificar) + QString::number(encabezado.folio) +
                    DatosBITdeOES());
}

bool DocumentoOES::RevisaProceso()
{
    // The user's warehouse check comes first; with no warehouse chosen, the required message
    // appears only if that check lets 0 through.
    if (!ValidaAlmacenUsuario(encabezado.almacen)) return false;
    if (encabezado.almacen == 0) {
        ErrorCampo(textos::kAlmacenRequerido);
        return false;
    }
    return true;
}

bool DocumentoOES::Imprime(const ContextoSesion&)
{
    // What is printed is what is stored: the document is loaded again by its key.
    Limpiando = true;
    // Copied because loading replaces the whole header, folio included. Edits not yet saved are
    // lost from the window here.
    const int folio = encabezado.folio;
    LimpiaFormulario();
    BuscaFolio(folio);
    Limpiando = false;
    emit Mostrar();
    // Still marked as new after the search: no stored document was loaded under that folio, so
    // there is nothing to print.
    if (estado.mensajeALTA) return false;
    OtraEntradaSalidaImpresa d;
    d.entrada = encabezado.Entrada();
    d.nombreTipo = encabezado.nombreTipo;
    d.folio = encabezado.folio;
    d.fecha = encabezado.fecha;
    d.nombreOrigen = encabezado.nombreOrigen;
    d.nombreAlmacen = encabezado.nombreAlmacen;
    d.observaciones = encabezado.observaciones;
    d.estatus = NuloATexto(Documento.Campo(QStringLiteral("CES_Estatus"))->ValorActual);
    // The figures of the document as shown, read once; the item and unit are the product's names.
    const stock::ValorDocumentoStock v = ValorOES();
    for (size_t i = 0; i < v.renglones.size(); ++i) {
        // ValorOES reads the grid from row 0 and skips none, so line i of the value is row i of
        // the grid. The cells taken here by index rely on that.
        const int f = int(i);
        const stock::RenglonStock& r = v.renglones[i];
        d.renglones.push_back({datos.Celda(f, col::kPartida), datos.Celda(f, col::kProducto),
                               datos.Celda(f, col::kUnidad), datos.Celda(f, col::kDescripcion), r.cantidad, r.costo,
                               r.importe});
    }
    d.total = lineas.TotalImporte();
    return ImprimeOtraEntradaSalida(con_, claveEmpresa_, d);
}

void DocumentoOES::MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas)
{
    // Stored before Mostrar is raised, because the window draws the panel from this member.
    almacenes = filas;
    emit Mostrar();
}

}  // namespace provexa::oes
