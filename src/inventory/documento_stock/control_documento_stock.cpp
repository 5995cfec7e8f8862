/*
 * Drives a stock document through its life for windows of several kinds: search and navigation,
 * new document, save, cancellation and posting. Searches and moves run on the engine `Documento`,
 * whose DatosNuevos signal brings the result back here, where the form is filled and Mostrar and
 * Foco tell the window to redraw. Estado() holds whether the document is new, changed, posted or
 * cancelled, and tipo_ the tables, columns and texts that differ by kind. Writes compare the
 * version loaded with the stored one and check the stock limits again inside their transaction.
 */
#include "inventory/documento_stock/control_documento_stock.h"

#include <limits>

#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/clave_supervisor.h"
#include "core/consultas_empresa.h"
#include "core/limites_columna.h"
#include "core/version_documento.h"
#include "inventory/documento_stock/reclamo_documento_stock.h"
#include "inventory/movements/guarda_documento_stock.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::stock {

using ui::BotonBarra;
namespace txo = oes::textos;

ControlDocumentoStock::ControlDocumentoStock(ConexionRef con, int claveEmpresa, long usuario,
                                             const TipoDocumentoStock& tipo, QObject* padre)
    : QObject(padre), tipo_(tipo), con_(std::move(con)), claveEmpresa_(claveEmpresa), usuario_(usuario)
{
    // Loads are answered through this signal: BuscaFolio and the toolbar moves only start a
    // search, and the form is filled in DatosNuevos.
    connect(&Documento, &cCuerpoDetalle::DatosNuevos, this, &ControlDocumentoStock::DatosNuevos);
}

ControlDocumentoStock::~ControlDocumentoStock() = default;

bool PreparaDocumentoStock(cCuerpoDetalle& documento, const ConexionRef& con, const TablasDocumentoStock& t)
{
    documento.TablaCuerpo = t.cuerpo;
    documento.TablaDetalle = t.detalle;
    documento.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"),
                                 QStringLiteral("GEN_Producto"));
    // A failure here leaves the document half prepared, without its folio and order columns or its
    // header relations, so the caller must not go on with it.
    if (!documento.INICIALIZA(con)) return false;
    documento.CampoFOLIOCuerpo = t.columnaFolio;
    documento.CampoORDENDetalle = t.columnaOrden;
    // Only kinds with a movement type relate the TES_Clave and TOD_Clave columns; the warehouse
    // relation below is common to them all.
    if (t.tipoMovimiento) {
        documento.RelacionaFK(QStringLiteral("TES_Clave"), QStringLiteral("TES_Descripcion"),
                              QStringLiteral("INV_TipoEntradaSalida"));
        documento.RelacionaFK(QStringLiteral("TOD_Clave"), QStringLiteral("TOD_Descripcion"),
                              QStringLiteral("INV_TipoOrigenDestino"));
    }
    documento.RelacionaFK(QStringLiteral("ALM_Clave"), QStringLiteral("ALM_Nombre"), QStringLiteral("INV_Almacen"));
    return true;
}

bool ControlDocumentoStock::Prepara()
{
    if (!PreparaDocumentoStock(Documento, con_, tipo_.tablas)) return false;
    // Today's date is put both in the header and in the engine's field, so the two agree before
    // the first save.
    Encabezado().fecha = hoy;
    Documento.Campo(QStringLiteral("EMP_Clave"))->ValorActual = claveEmpresa_;
    Documento.Campo(tipo_.columnaFecha)->ValorActual = hoy;
    return true;
}

// This is the filter for both searches and toolbar moves, which keeps them within one company. A
// kind without a format column is filtered by company alone.
CondicionSQL ControlDocumentoStock::DeEmpresaYFormato() const
{
    CondicionSQL c(QStringLiteral("EMP_Clave = ?"), {claveEmpresa_});
    if (!tipo_.columnaFormato.isEmpty()) c.Y(CondicionSQL(tipo_.columnaFormato + QStringLiteral(" = ?"), {ClaveFormato}));
    return c;
}

QVariantList ControlDocumentoStock::Llave() const { return {claveEmpresa_, ClaveFormato, FolioEncabezado()}; }

QString ControlDocumentoStock::Estatus() const
{
    // The cast is needed because Campo is not const; the field is only read. Trimming lets a
    // status stored with padding compare equal to "A" or "B".
    return NuloATexto(const_cast<cCuerpoDetalle&>(Documento).Campo(tipo_.columnaEstatus)->ValorActual).trimmed();
}

// ---------------------------------------------------------------------------------------------
// Loads

void ControlDocumentoStock::DatosNuevos(long codigo)
{
    // Code 1 is a document found, 0 none for the search and 3 none at all. For a found one the
    // form is cleared before loading, so nothing of the previous document remains, and the window
    // is told to redraw only once the state is set from the status.
    switch (codigo) {
    case 1: {
        LimpiaFormulario();
        CargaDocumento();
        Estado().Cargado(Estatus());
        EstadoFijado();
        emit Mostrar();
        emit Foco(FocoStock::Barra);
        break;
    }
    case 0: SinDocumento(); break;
    case 3: SinDocumentos(); break;
    default: break;  // no previous or next document: the one shown stays
    }
}

void ControlDocumentoStock::SinDocumento()
{
    // The folio typed starts a new document under it, not reserved.
    Estado().Nuevo();
    Documento.Restaura();
    emit Mostrar();
}

void ControlDocumentoStock::SinDocumentos()
{
    // Unlike SinDocumento, which keeps the typed folio on the form, this also clears the form and
    // sends the focus to the type.
    Estado().Nuevo();
    Documento.Restaura();
    LimpiaFormulario();
    Estado().SinDocumentos();
    emit Mostrar();
    emit Foco(FocoStock::Tipo);
}

void ControlDocumentoStock::BuscaFolio(int folio)
{
    // The folio goes into the header before the search, so when nothing is found the header
    // already holds the folio for the new document.
    PonFolioEncabezado(folio);
    CondicionSQL c = DeEmpresaYFormato();
    c.Y(CondicionSQL(tipo_.tablas.columnaFolio + QStringLiteral(" = ?"), {folio}));
    Documento.Buscar(c);
}

void ControlDocumentoStock::RecargaGuardado() { BuscaFolio(FolioEncabezado()); }

void ControlDocumentoStock::RecargaModificado()
{
    // The user is told first, then the form is cleared and the document searched again by the
    // folio the header holds after the clearing. Limpiando stays raised through the load, which
    // runs within the search.
    AvisaDocumentoModificado(tipo_.titulo);
    Limpiando = true;
    LimpiaFormulario();
    RecargaGuardado();
    Limpiando = false;
    emit Mostrar();
}

// ---------------------------------------------------------------------------------------------
// Header

void ControlDocumentoStock::MarcaModificado()
{
    Estado().Modificado();
    emit Mostrar();
}

// Opens a pair with TerminaAlta: Limpiando stays raised between the two while the caller fills in
// the new document. Each path after this call must reach TerminaAlta, or the flag stays up and the
// window is not told to redraw.
void ControlDocumentoStock::EmpiezaAlta()
{
    Limpiando = true;
    Estado().HabilitaTipoYFecha(true);
    LimpiaFormulario();
    Documento.Restaura();
}

void ControlDocumentoStock::TerminaAlta(FocoStock foco)
{
    Limpiando = false;
    emit Mostrar();
    emit Foco(foco);
}

// ---------------------------------------------------------------------------------------------
// Toolbar

void ControlDocumentoStock::Otro()
{
    // Empties the form and waits for a folio, with type and date open to entry. The flag is
    // lowered before the signals, so the window handles them as in normal use.
    Limpiando = true;
    LimpiaFormulario();
    Documento.Restaura();
    Estado().HabilitaTipoYFecha(true);
    Limpiando = false;
    emit Mostrar();
    emit Foco(FocoStock::Folio);
}

void NavegaDocumentoStock(cCuerpoDetalle& documento, BotonBarra boton, const CondicionSQL& filtro,
                          const ConexionRef& con)
{
    // Starts as true so that a button other than the four moves does nothing and reports nothing.
    // Only a move that returns false is treated as a database error; reaching the first or last
    // document comes back as a DatosNuevos code instead.
    bool ok = true;
    switch (boton) {
    case BotonBarra::Inicio: ok = documento.Inicio(filtro); break;
    case BotonBarra::Anterior: ok = documento.Anterior(filtro); break;
    case BotonBarra::Siguiente: ok = documento.Siguiente(filtro); break;
    case BotonBarra::Fin: ok = documento.Fin(filtro); break;
    default: break;
    }
    if (!ok) ManejaErrorBD(con);
}

// Asks for confirmation, runs the kind's own check, then asks for the supervisor's password, and
// writes only after all three. NoConfirmada is kept apart from Detenida because Baja returns the
// focus to the toolbar only for the first. A failure is returned without a message, for the caller
// to report.
BajaStock BajaDocumentoStock(const ConexionRef& con, long usuario, const DocumentoStock& doc,
                             std::optional<int64_t>& version, int modulo, const QString& bitacora,
                             const QString& titulo,
                             const std::function<bool()>& revisa)
{
    if (Pregunta(txo::kPreguntaBaja, txo::kTituloBorrar, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si)
        return BajaStock::NoConfirmada;
    if (revisa && !revisa()) return BajaStock::Detenida;
    Mensaje(txo::kClaveSupervisorBaja, Icono::Informacion, titulo);
    if (!PideClaveSupervisor()) return BajaStock::Detenida;
    // The document as this window loaded it is marked 'B' and its products' stock computed again
    // without it, with its audit entry: all or nothing.
    switch (CancelaDocumentoCargado(con, usuario, doc, version, {}, modulo, bitacora)) {
    case FinBajaStock::Hecha: return BajaStock::Hecha;
    case FinBajaStock::Modificada: return BajaStock::Modificada;
    case FinBajaStock::Falla: break;
    }
    return BajaStock::Falla;
}

void ControlDocumentoStock::Navega(BotonBarra boton)
{
    // Kinds differ in when the default button is set. Here it is set before the move, and without
    // a document nothing happens at all. In the other branch the move comes first, and the button
    // and the redraw follow even when there is no document.
    if (!tipo_.botonTrasMover) {
        if (!HayDocumento()) return;
        Estado().barra.EscribeBtnDEFAULT(int(boton));
        if (boton == BotonBarra::Fin) LiberaFolio();
        NavegaDocumentoStock(Documento, boton, DeEmpresaYFormato(), con_);
        return;
    }
    // Going to the last document gives up the folio held for a new one before the move replaces it
    // on screen.
    if (boton == BotonBarra::Fin) LiberaFolio();
    if (HayDocumento()) NavegaDocumentoStock(Documento, boton, DeEmpresaYFormato(), con_);
    Estado().barra.EscribeBtnDEFAULT(int(boton));
    emit Mostrar();
}

// The returned function keeps a reference to `limite`, so the caller's variable must live until
// the write has ended. It is set only when the limits refuse the save, which lets the caller tell
// that from a database failure.
std::function<bool(sql::Conexion&)> ControlDocumentoStock::DentroDeLaEscritura(bool nuevo, bool& limite)
{
    // The limits are checked again inside the save's transaction: another workstation may have
    // moved the stock since the window checked them.
    return [this, nuevo, &limite](sql::Conexion& c) {
        if (RevisaLimites(c)) return EscribeConDocumento(c, nuevo);
        // RevisaLimites returns false in both cases: with no errors on the connection a limit was
        // exceeded, with errors the query itself failed.
        limite = c.Errors().isEmpty();
        return false;
    };
}

bool ControlDocumentoStock::EscribeDocumento(bool nuevo)
{
    bool limite = false;
    const bool ok = EscribeDocumentoStock(con_, Documento, tipo_.descriptor(), Llave(), nuevo, tipo_.titulo,
                                          DentroDeLaEscritura(nuevo, limite));
    // The limit is announced only after EscribeDocumentoStock has returned, so the message does
    // not wait for the user inside the transaction.
    if (!ok && limite) AvisaLimite();
    return ok;
}

// Writes from a document value instead of from an engine already filled: the steps and `pon`,
// which puts the value into the engine, are handed to the write. The limits are checked and
// announced as in EscribeDocumento.
bool ControlDocumentoStock::EscribeValor(const ValorDocumentoStock& v, const PasosStock& pasos,
                                         const std::function<void(cCuerpoDetalle&)>& pon, bool nuevo)
{
    bool limite = false;
    const bool ok = EscribeDocumentoStock(con_, Documento, v, pasos, pon, tipo_.descriptor(), nuevo, tipo_.titulo,
                                          DentroDeLaEscritura(nuevo, limite));
    if (!ok && limite) AvisaLimite();
    return ok;
}

bool ControlDocumentoStock::AceptaValor(const ValorDocumentoStock& v, const PasosStock& pasos)
{
    // Reset on each check, so that it is true only if the latest rejection was for missing lines
    // and not for, say, a missing destination.
    FaltanRenglones = false;
    const std::optional<RechazoStock> r = RevisaValorStock(v, pasos);
    if (!r) return true;
    Mensaje(r->mensaje, r->icono, r->titulo);
    // Some steps name no control; then the message is shown and the focus does not move.
    if (r->foco) emit Foco(*r->foco);
    FaltanRenglones = r->paso == kPasoRenglones;
    return false;
}

void ControlDocumentoStock::AvisaFolioMovido(int folio, int mostrado)
{
    // A document typed without a folio just takes the next one; a folio typed and found taken is told.
    if (mostrado != 0) Mensaje(txo::kFolioMovido.arg(folio).arg(mostrado), Icono::Ninguno, tipo_.titulo);
}

bool ControlDocumentoStock::Guardar()
{
    // A date the field let through (typed and saved without leaving it) is refused here too;
    // a missing one is each document's own check.
    if (const QDate fecha = Encabezado().fecha; fecha.isValid())
        if (const auto fuera = RevisaFechaDocumento(fecha, QStringLiteral("fecha"))) {
            Mensaje(*fuera, Icono::Critico, txo::kTituloERROR);
            emit Foco(FocoStock::Fecha);
            return false;
        }
    if (!RevisaGuardado()) return false;
    // Only a document still in entry, neither posted nor cancelled, is inserted as new. This is
    // worked out before the write because Estado().Guardado() changes the state afterwards.
    const bool nuevo = Estado().mensajeALTA && !Estado().mensajeACTUALIZADA && !Estado().mensajeBAJA;
    // Kept now because PonFolioEncabezado overwrites the header's folio after the write, and
    // AvisaFolioMovido needs the one the user saw.
    const int folioMostrado = FolioEncabezado();
    LiberaFolio();
    if (!RevisaEscritura()) return false;
    // Header and lines are passed to the engine only after both reviews have accepted them, so a
    // refused save leaves the engine as it was loaded.
    PasaEncabezadoADocumento();
    PasaDetalleADocumento();
    Documento.EstableceDocumentoNuevo(nuevo);
    if (!EscribeDocumento(nuevo)) return false;
    // The folio is read back from the engine, since the write may have given a new document
    // another one. The header must take it before anything else uses Llave() or searches again.
    const int folio = NuloALargo(Documento.Campo(tipo_.tablas.columnaFolio)->ValorActual);
    PonFolioEncabezado(folio);
    if (nuevo && folio != folioMostrado) AvisaFolioMovido(folio, folioMostrado);
    RenglonesGuardados();
    Estado().Guardado();
    EstadoFijado();
    Guardado(nuevo);
    emit Mostrar();
    emit Foco(FocoStock::Barra);
    return true;
}

bool ControlDocumentoStock::Baja()
{
    if (!ValidaAlmacenUsuario(AlmacenEncabezado()) || !HayDocumento()) return false;
    const QVariantList llave = Llave();
    if (llave.isEmpty()) return false;
    const DocumentoStock doc{&tipo_.descriptor(), llave, QDateTime::currentDateTime()};
    // A copy, passed by reference to the cancellation; it goes back to the engine only once that
    // has succeeded.
    std::optional<int64_t> version = Documento.VersionCargada();
    // The audit text is built only for kinds with an audit module; the others pass an empty one.
    const QString bitacora =
        tipo_.moduloBitacora > 0 ? tipo_.bitacoraBaja + QString::number(FolioEncabezado()) + DatosBitacora() : QString();
    switch (BajaDocumentoStock(con_, usuario_, doc, version, tipo_.moduloBitacora, bitacora, tipo_.titulo,
                               [this] { return RevisaBaja(); })) {
    case BajaStock::Hecha: break;
    case BajaStock::NoConfirmada: emit Foco(FocoStock::Barra); return false;
    case BajaStock::Detenida: return false;
    case BajaStock::Modificada:
        // Written or cancelled elsewhere since it was loaded: shown again as it is now.
        RecargaModificado();
        return false;
    case BajaStock::Falla: ManejaErrorBD(con_); return false;
    }
    // The engine takes the version left by the cancellation, so that a later write from this
    // window is not mistaken for a change made elsewhere.
    if (version) Documento.VersionEscrita(*version);
    Estado().mensajeALTA = Estado().mensajeACTUALIZADA = false;
    Estado().mensajeBAJA = true;
    HabilitaCaptura(false);
    // The stored row is already marked; the engine's copy follows by hand because the document is
    // not loaded again, and Estatus() reads this field.
    Documento.Campo(tipo_.columnaEstatus)->ValorActual = QStringLiteral("B");
    EstadoFijado();
    emit Mostrar();
    return true;
}

void ControlDocumentoStock::Cancelar()
{
    Limpiando = true;
    // A document never saved has nothing to reload: its folio is released, the form emptied and
    // the focus put on the folio. A stored one is read again below, which drops the changes typed.
    if (Estado().mensajeALTA) {
        LiberaFolio();
        LimpiaFormulario();
        NuevoDescartado();
        Estado().NuevoCancelado();
        Limpiando = false;
        emit Mostrar();
        emit Foco(FocoStock::Folio);
        return;
    }
    LimpiaFormulario();
    RecargaGuardado();
    Limpiando = false;
    emit Mostrar();
    emit Foco(FocoStock::Barra);
}

bool ControlDocumentoStock::Procesar()
{
    // A kind without a descriptor cannot be posted. The kind's own review runs before any save, so
    // its refusal writes nothing.
    if (!tipo_.descriptor || !RevisaProceso()) return false;
    // A new document, or a stored one with changes, is saved first: what is posted is what is
    // stored.
    if (Estado().mensajeALTA || Estado().documentoModificado) {
        if (!Guardar()) {
            // Guardar may have failed for lack of lines and raised this flag; it is cleared so
            // that it does not outlast a posting attempt.
            FaltanRenglones = false;
            return false;
        }
    }
    // Tested after the possible save and before anything is posted, so a document already posted
    // does not move the stock twice.
    if (Estado().mensajeACTUALIZADA) return false;
    // Built after the save, because saving a new document may change the folio that forms part of
    // the key.
    const DocumentoStock doc{&tipo_.descriptor(), Llave(), QDateTime::currentDateTime()};
    // What is posted is the document as this window loaded or saved it, within the limits left
    // by what other workstations wrote.
    bool limite = false;
    std::optional<int64_t> version;
    PasosDocumentoStock pasos;
    // Runs inside the posting's transaction. The document is claimed first, against the version
    // loaded, so the limits are checked for a document known to be unchanged. `limite` again tells
    // an exceeded limit from a failed query.
    pasos.antes = [&](sql::Conexion& c) {
        if (!ReclamaDocumentoCargado(c, doc, Documento.VersionCargada())) return false;
        if (RevisaLimites(c)) return true;
        limite = c.Errors().isEmpty();
        return false;
    };
    // Posting changes the stored version, so it is read again in the same transaction. Without a
    // version the step fails, which is why the Procesado case can use *version without a test.
    pasos.despues = [&](sql::Conexion& c) {
        version = VersionActualStock(c, doc);
        return version.has_value();
    };
    switch (ProcesaDocumentoStock(con_, usuario_, doc, QString::number(FolioEncabezado()), DatosBitacora(), pasos)) {
    case ResultadoStock::Procesado:
        Documento.VersionEscrita(*version);
        Documento.Campo(tipo_.columnaEstatus)->ValorActual = QStringLiteral("A");
        Estado().mensajeALTA = false;
        Estado().mensajeACTUALIZADA = true;
        HabilitaCaptura(false);
        Estado().barra.EscribeBtnDEFAULT(int(BotonBarra::Otro));
        emit Mostrar();
        emit Foco(FocoStock::Barra);
        return true;
    case ResultadoStock::Silencioso: return false;
    // Failures are sorted out below, one message at most from here: a document changed elsewhere
    // is reloaded, a save cut short is reported by its own function, and an exceeded limit is
    // announced. The general error is shown for the rest, and also when AvisaLimite returns false.
    case ResultadoStock::Fallido: break;
    }
    // Rolled back before any message is shown.
    if (EsDocumentoModificado(con_->Errors())) RecargaModificado();
    else if (ReportaGuardadoCortado(con_)) return false;
    else if (!limite || !AvisaLimite()) Mensaje(tipo_.errorProceso, Icono::Informacion, tipo_.tituloErrorProceso);
    return false;
}

// ---------------------------------------------------------------------------------------------
// What every kind's header and toolbar do alike

void ControlDocumentoStock::CambiaFolio(const QVariant& folio)
{
    // The form is cleared first because BuscaFolio then writes the new folio into the header; in
    // the other order the clearing would run over a document just loaded.
    LimpiaFormulario();
    BuscaFolio(NuloALargo(folio));
}

bool ControlDocumentoStock::ValidaFolio(const QVariant& folio)
{
    // Folios start at 1, so 0 and negative numbers are refused with the same message as a missing
    // one.
    if (NuloALargo(folio) >= 1) return true;
    Mensaje(txo::kFolioRequerido, Icono::Critico, txo::kTituloERROR);
    return false;
}

bool ControlDocumentoStock::ValidaFecha(const QVariant& fecha)
{
    const QDate f = NuloAFecha(fecha);
    // An invalid date or a year such as 1899 counts as no date and gets the "required" message; a
    // real date outside the permitted years gets the text of the range check below.
    if (!f.isValid() || f.year() < 1900) {
        Mensaje(txo::kFechaRequerida, Icono::Critico, txo::kTituloERROR);
        return false;
    }
    // The years every document may carry (cheques and receipts alike).
    if (const auto fuera = RevisaFechaDocumento(f, QStringLiteral("fecha"))) {
        Mensaje(*fuera, Icono::Critico, txo::kTituloERROR);
        return false;
    }
    return true;
}

bool ControlDocumentoStock::HayRenglones(const QString& mensaje)
{
    // The same flag AceptaValor keeps, for kinds that count the lines in the grid instead of
    // checking a value.
    FaltanRenglones = false;
    if (CuentaRenglones() > 0) return true;
    Mensaje(mensaje, Icono::Critico, txo::kTituloERROR);
    emit Foco(FocoStock::Rejilla);
    FaltanRenglones = true;
    return false;
}

// Numbering starts at 0, so the first line is "ROW0"; code that reads the engine's lines by index
// must build the same key.
QString ControlDocumentoStock::ClaveRenglon(int i) { return QStringLiteral("ROW") + QString::number(i); }

void ControlDocumentoStock::VaciaDetalle()
{
    // Goes by the keys the engine holds and not by counting from ROW0, so a gap in the numbering
    // leaves no line behind.
    for (const QString& k : Documento.ClavesDetalle()) Documento.EliminaDetalle(k, std::numeric_limits<int>::max());
}

}  // namespace provexa::stock
