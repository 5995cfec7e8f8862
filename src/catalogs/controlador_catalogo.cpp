/*
 * Drives the editing grid of one catalogue, whose columns, texts, limits and parameters come from
 * a MiembroCatalogo. Keys and cursor moves reach the handlers at the end; ValidaCelda saves a row
 * once its key, description and required columns are filled. ManejaCatalogo runs the listing or
 * the write and refreshes registros_, the row count and so the index of the free row below the
 * stored ones. Listing takes two steps: ManejaCatalogo leaves the rows in lista_, then Llena
 * copies them and releases it. The snapshot kept for a row marks it as stored and is what a failed
 * save goes back to.
 */
#include "catalogs/controlador_catalogo.h"

#include "catalogs/procedimientos_catalogos.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

#include <algorithm>

namespace provexa::catalogos {
namespace {

// Action codes sent to the database as the Accion parameter. ManejaCatalogo treats kGuardar and
// kBorrar as writes, with a transaction, and the other two as listings that fill lista_.
constexpr int kListar = 0;
constexpr int kGuardar = 3;
constexpr int kBorrar = 4;
constexpr int kListarOrdenado = 10;
// Value of ultimaFlecha_ when no arrow is pending. It must differ from 37 (left) and 39 (right),
// the two values CambioColumna acts on.
constexpr int kSinFlecha = 48;
// Native error number that ReportaFalla tells with a fixed text instead of its number and
// description.
constexpr long kOperacionCancelada = 3621;

// The order fixed here is the one the rest of the class counts on: key at 0, description at 1, own
// columns from 2, then the flag, then the hidden stored key. With two own columns, a flag and a
// hidden key, the own ones are 2 and 3, the flag 4 and the hidden key 5.
std::vector<ColumnaRejilla> ColumnasDe(const MiembroCatalogo& m)
{
    std::vector<ColumnaRejilla> c;
    c.push_back({TipoColumna::Digitos, m.caracteresClave});
    c.push_back({TipoColumna::Texto, m.caracteresDescripcion});
    for (const ColumnaPropia& p : m.propias) {
        // Entero and Importe share the Numero type in the grid; what tells them apart later is the
        // column's clase, which decides how the text is read, formatted and sent.
        const TipoColumna tipo = p.clase == ClasePropia::Texto     ? TipoColumna::Texto
                                 : p.clase == ClasePropia::Casilla ? TipoColumna::Casilla
                                                                   : TipoColumna::Numero;
        c.push_back({tipo, p.maxCaracteres});
    }
    if (m.conIndicador) c.push_back({TipoColumna::Casilla, 0});
    if (m.conClaveOculta) c.push_back({TipoColumna::Oculta, 0});
    return c;
}

// Takes an int so that key codes and QChar code units can both be tested. Digits of other scripts
// are refused.
bool EsDigito(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// The grid is built from m_ because `miembro` has already been moved from, so m_ has to be
// declared before rejilla_ in the class. Nothing is listed here: the rows come with Carga.
ControladorCatalogo::ControladorCatalogo(MiembroCatalogo miembro, sql::ConexionRef con, int claveEmpresa,
                                         VistaCatalogo& vista)
    : m_(std::move(miembro)), con_(std::move(con)), claveEmpresa_(claveEmpresa), vista_(vista), rejilla_(ColumnasDe(m_))
{
    rejilla_.PonEventos(this);
    AplicaProtecciones();
}

// Passes the false values too, so that a column protected by the previous member is opened again
// when PonMiembro brings one that does not protect it.
void ControladorCatalogo::AplicaProtecciones()
{
    for (size_t i = 0; i < m_.propias.size(); ++i) rejilla_.ProtegeColumna(2 + int(i), m_.propias[i].protegida);
}

// The grid's columns are not rebuilt, so the new member must have the same number and kinds of
// them; otherwise cells would be read at the wrong positions.
void ControladorCatalogo::PonMiembro(MiembroCatalogo miembro, QVariantList fijos)
{
    // The same columns with other rows, texts and protections: the grid is emptied and listed again.
    m_ = std::move(miembro);
    // Set before Carga, since both the listing's Fijo parameters and the count query take their
    // values from here.
    fijos_ = std::move(fijos);
    AplicaProtecciones();
    rejilla_.PonRenglones(0);
    // Cleared before listing: if the listing fails, ManejaCatalogo returns without touching the
    // counts, and the previous member's totals would otherwise be taken for this one's.
    registros_ = 0;
    ultimaClave_ = 0;
    Carga();
}

// Runs the catalogue's command, either its stored procedure or, when it names none, its own
// statements. A null result means failure to the callers, which look at nothing else to tell.
sql::RecordsetRef ControladorCatalogo::Corre(const QVariantList& valores)
{
    if (!m_.procedimiento.isEmpty()) return sql::EjecutaProcedimiento(*con_, m_.procedimiento, valores);
    // Written by the catalogue's own statements, as atomically as a procedure.
    con_->LimpiaErrores();
    if (!con_->VerificaAbierta()) return nullptr;
    sql::LlamadaProcedimiento llamada(*con_, valores);
    if (!con_->Atomico([&] { return EjecutaProcedimientoCatalogo(m_, llamada); })) return nullptr;
    // Statements that give no rows still return an empty recordset, so that a write that worked is
    // not taken for a failure.
    return llamada.resultado ? llamada.resultado : std::make_shared<sql::Recordset>();
}

// ---------------------------------------------------------------------------------------------
// Reading the grid

int ControladorCatalogo::Clave(int fila) const { return static_cast<int>(Val(rejilla_.Celda(fila, 0))); }

// Trimmed, so a description of blanks counts as empty in the completeness tests.
QString ControladorCatalogo::Descripcion(int fila) const { return rejilla_.Celda(fila, 1).trimmed(); }

// `salvo` is the index of an own column to leave out of the test. ValidaCelda passes the column
// being validated, whose new text is still in the editor and not yet in the cell.
bool ControladorCatalogo::PropiasLlenas(int fila, int salvo) const
{
    for (size_t i = 0; i < m_.propias.size(); ++i)
        if (int(i) != salvo && m_.propias[i].requerida && rejilla_.Celda(fila, 2 + int(i)).trimmed().isEmpty())
            return false;
    return true;
}

// Used by Ayuda to choose between two help texts. Zero and negative numbers count as no value, for
// integers and for amounts alike.
bool ControladorCatalogo::PropiaConValor(int propia, int fila) const
{
    const int columna = 2 + propia;
    const QString texto = rejilla_.Celda(fila, columna);
    switch (m_.propias[propia].clase) {
    case ClasePropia::Texto: return !texto.trimmed().isEmpty();
    case ClasePropia::Entero: return Val(texto) > 0;
    case ClasePropia::Casilla: return texto == QStringLiteral("1");
    case ClasePropia::Importe: break;
    }
    return rejilla_.Figura(fila, columna) > Moneda();
}

// Brings typed text to the form that is confirmed and saved: texts lose their outer blanks and
// integers their fraction, so 12.7 becomes 12. Amounts stay as typed, because Formatea gives them
// their display form after the save.
QString ControladorCatalogo::ValorPropia(int propia, const QString& texto) const
{
    switch (m_.propias[propia].clase) {
    case ClasePropia::Texto: return texto.trimmed();
    case ClasePropia::Entero: return QString::number(static_cast<long long>(Val(texto)));
    case ClasePropia::Casilla:
    case ClasePropia::Importe: break;
    }
    return texto;
}

// What the flag column asks of a row before saving it. The key, description and own columns make
// the same test in parts, since one of those cells is still being typed when they are validated.
bool ControladorCatalogo::Completo(int fila) const
{
    return Clave(fila) > 0 && !Descripcion(fila).isEmpty() && PropiasLlenas(fila);
}

// Inverse of the 2 + i used to address own columns; -1 for the key, the description, the flag and
// the hidden key. With two own columns, column 3 gives 1 and column 4 gives -1.
int ControladorCatalogo::ColPropia(int columna) const
{
    const int i = columna - 2;
    return i >= 0 && i < int(m_.propias.size()) ? i : -1;
}

// Text already formatted comes through here again when CambioColumna leaves a cell, so it is first
// read back as a figure and then put through the template. A column without a template keeps its
// text untouched.
QString ControladorCatalogo::Formatea(int propia, const QString& texto) const
{
    const QString& plantilla = m_.propias[propia].plantilla;
    if (plantilla.isEmpty()) return texto;
    return impresion::FormatoImagen(RejillaDatos::FiguraDe(texto).Texto(), plantilla);
}

// ---------------------------------------------------------------------------------------------
// The database

bool ControladorCatalogo::ManejaCatalogo(int fila, int accion, int orden)
{
    // Listings and writes both pass through this method. For a write, False with errorAlGuardar_
    // set means it was refused or failed and the row must be restored; False without it means
    // nothing was sent, because there is no connection or the row is incomplete. A write whose
    // later count fails still returns True.
    LiberaRecordsetGlobal();
    if (!con_) return false;  // no company open: nothing to read or write
    const bool escribe = accion == kGuardar || accion == kBorrar;
    // Covers deletes as well as saves. A required column saved empty under guardaVacia passes the
    // test in ValidaCelda, which leaves that column out, and is stopped here.
    if (escribe && m_.guardaIncompletos && (Descripcion(fila).isEmpty() || !PropiasLlenas(fila))) {
        Mensaje(m_.mensajeIncompletos, Icono::Informacion);
        return false;
    }

    QVariantList valores;
    // Index in `valores` of the stored key, handed to the write rules with the values; -1 when the
    // catalogue has no such parameter. For parameters Accion, Clave, ClaveOld it is 2.
    int posicionAnterior = -1;
    // The values are positional, so their order is that of m_.parametros. Listings go through the
    // same loop with the cells of row 0.
    for (const ParametroCatalogo& p : m_.parametros) {
        switch (p.rol) {
        case ParametroCatalogo::Accion: valores << accion; break;
        case ParametroCatalogo::Clave: valores << Clave(fila); break;
        // The key the row is stored under; 0 for a row never stored, so its save is an insert
        // and never overwrites a row another workstation stored under the same key.
        case ParametroCatalogo::ClaveOld:
            posicionAnterior = int(valores.size());
            valores << (ColOculta() < 0 ? 0 : static_cast<int>(Val(rejilla_.Celda(fila, ColOculta()))));
            break;
        // Sent as the cell holds it. When the description is what was typed, ValidaCelda has put
        // the trimmed text in the cell before calling.
        case ParametroCatalogo::Descripcion: valores << rejilla_.Celda(fila, 1); break;
        case ParametroCatalogo::Propia: {
            const int columna = 2 + p.indice;
            const QString celda = rejilla_.Celda(fila, columna);
            switch (m_.propias[p.indice].clase) {
            case ClasePropia::Texto: valores << celda.trimmed(); break;
            case ClasePropia::Entero: valores << static_cast<int>(Val(celda)); break;
            case ClasePropia::Casilla: valores << (celda == QStringLiteral("1")); break;
            case ClasePropia::Importe: valores << rejilla_.Figura(fila, columna).ADoble(); break;
            }
            break;
        }
        case ParametroCatalogo::Indicador: {
            const bool marcada = rejilla_.Celda(fila, ColIndicador()) == QStringLiteral("1");
            // When the flag itself is being toggled the cell still holds the old value, so its
            // opposite is sent: a cell with 0 and cambioIndicador_ set sends True.
            valores << (cambioIndicador_ ? !marcada : marcada);
            break;
        }
        case ParametroCatalogo::Orden: valores << orden; break;
        case ParametroCatalogo::Fijo: valores << fijos_.value(p.indice); break;
        case ParametroCatalogo::Constante: valores << p.valor; break;
        case ParametroCatalogo::Empresa: valores << claveEmpresa_; break;
        }
    }
    // The inversion serves one call. It is dropped before the write runs, so that a failed save
    // does not send the next one with the flag reversed.
    cambioIndicador_ = false;

    // Both error stores are emptied so that ReportaFalla tells the errors of this operation and
    // not those left by an earlier one.
    sql::Err().Clear();
    con_->LimpiaErrores();
    if (escribe) {
        EscrituraCatalogo e{accion, fila, Clave(fila),
                            ColOculta() < 0 ? 0 : static_cast<int>(Val(rejilla_.Celda(fila, ColOculta()))),
                            valores, posicionAnterior};
        // A catalogue with rules of its own decides how the row is written; they can call
        // EscribeEnTransaccion, or send the command themselves inside a transaction they manage.
        const ResultadoEscritura r = reglas_ ? reglas_->Escribe(*this, e) : EscribeEnTransaccion(e);
        // No message is shown for a refusal. A transaction the rules left open is undone here, and
        // errorAlGuardar_ makes the caller put the row back.
        if (r == ResultadoEscritura::Rechazada) {
            if (con_->EnTransaccion()) con_->RollbackTrans();
            errorAlGuardar_ = true;
            return false;
        }
        if (r == ResultadoEscritura::Fallida) {
            ReportaFalla(accion);
            return false;
        }
        // Told in the status line: the key, its description and the catalogue it went to.
        const QString titulo = m_.tituloPiel.isEmpty() ? m_.titulo : m_.tituloPiel;
        provexa::Aviso(QStringLiteral("Clave %1 «%2» %3 (%4).")
                  .arg(Clave(fila))
                  .arg(Descripcion(fila).trimmed(),
                       accion == kGuardar ? QStringLiteral("guardada en el catálogo")
                                          : QStringLiteral("eliminada del catálogo"),
                       titulo.trimmed()));
        if (accion == kGuardar) {
            // The hidden key must follow the new key before the snapshot is taken. With the order
            // reversed, restoring the row later would bring back a key the table no longer has,
            // and the next save would look for that one.
            if (ColOculta() >= 0) rejilla_.PonCelda(fila, ColOculta(), QString::number(Clave(fila)));
            GuardaInstantanea(fila);
        }
    } else {
        lista_ = Corre(valores);
        if (!lista_) {
            ReportaFalla(accion);
            return false;
        }
        // The global recordset and lista_ share the same rows until Llena, which reads lista_,
        // lets go of both.
        gRecordset = lista_;
    }

    // The count query takes as many of the fixed values as it has question marks, from the first
    // on: with two marks, fijos_[0] and fijos_[1]. The fixed values must therefore come in the
    // query's order.
    const int marcas = int(m_.consultaConteo.count(QLatin1Char('?')));
    const auto conteo = con_->Ejecuta(m_.consultaConteo, fijos_.mid(0, marcas));
    if (!conteo) {
        // What was written stays written; only the count could not be read.
        ReportaFalla(-1);
        // A listing whose count failed returns False, so Reordena does not refill the grid. The
        // action -1 given to ReportaFalla is no write, so it neither rolls back nor marks the save
        // as failed.
        return escribe;
    }
    if (!conteo->EOF_()) {
        registros_ = NuloALargo(conteo->Campo(QStringLiteral("REGISTROS")));
        ultimaClave_ = NuloALargo(conteo->Campo(QStringLiteral("ULTCLAVE")));
        vista_.MuestraRegistros(QString::number(registros_));
        // Makes room for the counted rows and the free one below them, before Llena fills the
        // grid.
        AjustaRenglones();
    }
    CierraRs(conteo);
    return true;
}

// Behaves as having no rules object does: one transaction around the command. The write arrives by
// non-const reference, so the values can be adjusted before they are sent.
ResultadoEscritura ReglasCatalogo::Escribe(ControladorCatalogo& c, EscrituraCatalogo& e)
{
    return c.EscribeEnTransaccion(e);
}

// Tells whether the command ran and drops the rows it returned. It does not commit the surrounding
// transaction, which belongs to the caller.
bool ControladorCatalogo::EnviaProcedimiento(const EscrituraCatalogo& e)
{
    return con_ && Corre(e.valores) != nullptr;
}

// The steps are tried in order: nothing is sent unless the transaction opened, and nothing is
// committed unless the command ran. On Fallida, ManejaCatalogo goes to ReportaFalla, which rolls
// back whatever is still open.
ResultadoEscritura ControladorCatalogo::EscribeEnTransaccion(const EscrituraCatalogo& e)
{
    if (!con_) return ResultadoEscritura::Fallida;
    sql::Transaccion t(*con_);
    if (!t || !EnviaProcedimiento(e) || !t.Confirma()) return ResultadoEscritura::Fallida;
    return ResultadoEscritura::Hecha;
}

void ControladorCatalogo::ReportaFalla(int accion)
{
    // Copied before the rollback below, so that the messages are those of the failure whatever the
    // rollback does to the error lists.
    const QList<sql::ErrorBD> errores = con_->Errors();
    const sql::ErrorEjecucion ejecucion = sql::Err();
    if (accion == kGuardar || accion == kBorrar) {
        if (con_->EnTransaccion()) con_->RollbackTrans();
        errorAlGuardar_ = true;
    }
    // The rules see the failure first. When they answer that they have shown it, none of the
    // general messages follows.
    if (reglas_ && reglas_->MuestraFalla(accion, errores, ejecucion)) {
        tecleando_ = false;
        return;
    }
    for (const sql::ErrorBD& e : errores) {
        // A row still referenced elsewhere gets the catalogue's own message, and the loop ends
        // there, so the errors listed after it are not shown.
        if (e.nativo == sql::nativo::kConflictoReferencia) {
            tecleando_ = false;
            Error(m_.mensajeReferencia.join(QLatin1Char('\n')));
            return;
        }
        if (e.nativo == kOperacionCancelada)
            Error(QStringLiteral("Operación cancelada, el registro NO SERA ACTUALIZADO..."), textos::kTituloAccesoBD);
        else
            Error(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), textos::kTituloAccesoBD);
    }
    // The general execution error is added to the native ones, except for an integrity violation,
    // which is left to the native messages shown above.
    if (ejecucion.Number != 0 && ejecucion.Number != sql::hresult::kViolacionIntegridad)
        Error(QStringLiteral("Error número: %1, %2").arg(ejecucion.Number).arg(ejecucion.Description));
}

// Keeps a text copy of every cell. Having this copy is what makes a row count as stored in Borra,
// CambioCelda, Llena and TeclaEditor, so it must be taken only for rows the table holds.
void ControladorCatalogo::GuardaInstantanea(int fila) { rejilla_.PonGuardado(fila, rejilla_.Valores(fila)); }

void ControladorCatalogo::RestauraRenglon(int fila)
{
    const auto& guardado = rejilla_.Guardado(fila);
    if (guardado) {
        // Copied out of the grid, because `guardado` refers to the grid's own data and PonCelda is
        // about to change that grid.
        const QStringList valores = *guardado;
        for (int c = 0; c < valores.size(); ++c) rejilla_.PonCelda(fila, c, valores[c]);
    } else {
        // Nothing of the row is stored: its key goes back to none and the user types another.
        rejilla_.PonCelda(fila, 0, QString());
        if (ColOculta() >= 0) rejilla_.PonCelda(fila, ColOculta(), QString());
    }
    // ValidaCelda changes hayIndicador_ before the save is known to work, so after a restore it is
    // worked out again.
    RecalculaIndicador();
}

// Looks at the snapshots and not at the cells, so a flag marked on a row not yet saved does not
// count as the catalogue's flagged row.
void ControladorCatalogo::RecalculaIndicador()
{
    if (!m_.indicadorUnico) return;
    hayIndicador_ = false;
    for (int r = 0; r < rejilla_.Renglones(); ++r) {
        const auto& g = rejilla_.Guardado(r);
        if (g && g->value(ColIndicador()) == QStringLiteral("1")) hayIndicador_ = true;
    }
}

// Copies lista_ into the grid from row 0, with n as the next row to fill. Records whose key is
// null or 0 are skipped without leaving a gap: keys 3, 0 and 7 fill rows 0 and 1. With no list,
// the rows stored before are cleared and none is added.
void ControladorCatalogo::Llena()
{
    RejillaDatos::Lote lote(rejilla_);
    // While this is on, ValidaRenglon does not hold back the cursor moves the filling causes.
    cargando_ = true;
    if (m_.indicadorUnico) hayIndicador_ = false;
    int n = 0;
    if (lista_) {
        for (lista_->MoveFirst(); !lista_->EOF_(); lista_->MoveNext()) {
            const int clave = NuloALargo(lista_->Campo(m_.columnaClave));
            if (clave == 0) continue;
            // The grid was sized from the separate count query, or just to the minimum, so the
            // listing can bring more rows than there are.
            if (rejilla_.Renglones() <= n) rejilla_.AgregaRenglon();
            rejilla_.PonCelda(n, 0, QString::number(clave));
            rejilla_.PonCelda(n, 1, NuloATexto(lista_->Campo(m_.columnaDescripcion)));
            for (size_t i = 0; i < m_.propias.size(); ++i) {
                const QVariant v = lista_->Campo(m_.propias[i].columna);
                QString texto;
                switch (m_.propias[i].clase) {
                case ClasePropia::Texto: texto = NuloATexto(v); break;
                case ClasePropia::Entero: texto = QString::number(NuloALargo(v)); break;
                case ClasePropia::Casilla: texto = NuloABooleano(v) ? QStringLiteral("1") : QStringLiteral("0"); break;
                case ClasePropia::Importe:
                    texto = Formatea(int(i), TextoNumero(LeeMoneda(v).ADoble()));
                    break;
                }
                rejilla_.PonCelda(n, 2 + int(i), texto);
            }
            if (ColIndicador() >= 0) {
                const bool marcada = NuloABooleano(lista_->Campo(m_.columnaIndicador));
                rejilla_.PonCelda(n, ColIndicador(), marcada ? QStringLiteral("1") : QStringLiteral("0"));
                if (marcada && m_.indicadorUnico) hayIndicador_ = true;
            }
            if (ColOculta() >= 0) rejilla_.PonCelda(n, ColOculta(), QString::number(clave));
            // Taken once the row's cells are all in place, the hidden key included, since a
            // restore writes back exactly what is here.
            GuardaInstantanea(n);
            ++n;
        }
    }
    // Rows listed before that the table no longer holds are cleared, so no row looks stored
    // that is not.
    for (int r = n; r < rejilla_.Renglones(); ++r) {
        // A row without a snapshot was not stored, so whatever the user has typed in it stays.
        if (!rejilla_.Guardado(r)) continue;
        for (int c = 0; c < rejilla_.Columnas(); ++c) rejilla_.PonCelda(r, c, QString());
        rejilla_.PonGuardado(r, std::nullopt);
    }
    // The global reference and lista_ are both dropped, so the recordset is not held after its
    // rows are in the grid.
    LiberaRecordsetGlobal();
    lista_.reset();
    rejilla_.PonCursor(n > 0 ? n - 1 : 0, rejilla_.Col());
    cargando_ = false;
}

// Grows the grid and does not shrink it. Past the minimum, 40 stored rows in a grid of 40 make it
// 41. A grid under the minimum grows to the minimum in this call; further rows come from Llena or
// from a later call.
void ControladorCatalogo::AjustaRenglones()
{
    if (rejilla_.Renglones() < kRenglonesMinimos)
        rejilla_.PonRenglones(kRenglonesMinimos);
    else if (registros_ + 1 > rejilla_.Renglones())
        // The empty row below the stored ones always exists.
        rejilla_.PonRenglones(registros_ + 1);
    TineIndicadores();
}

// Tints the first kRenglonesMinimos + 1 rows at most. Rows further down get the colour as the
// cursor passes, in CambioColumna and DespuesCambioRenglon.
void ControladorCatalogo::TineIndicadores()
{
    if (!m_.tinteCian || ColIndicador() < 0) return;
    for (int r = 0; r <= kRenglonesMinimos && r < rejilla_.Renglones(); ++r)
        rejilla_.PonColorFondo(r, ColIndicador(), kCianClaro);
}

// ---------------------------------------------------------------------------------------------
// Window and toolbar

void ControladorCatalogo::Carga()
{
    // The view learns of the whole load at its end: the listed rows, their colours and the cursor.
    RejillaDatos::Lote lote(rejilla_);
    // One above the order number sent to the database, as Reordena also stores it: 1 stands for
    // order 0, by key.
    ordenActual_ = 1;
    errorAlGuardar_ = false;
    borrando_ = false;
    agregando_ = false;
    hayIndicador_ = false;
    TineIndicadores();
    rejilla_.PonCursor(0, 0);
    ManejaCatalogo(0, kListar, 0);
    TineIndicadores();
    // Llena and the moves below put the cursor on rows that may have no key, and Ayuda would
    // answer by opening a new row. The flag holds that back until the cursor is in its final
    // place.
    sinAltaAutomatica_ = true;
    Llena();
    if (registros_ > 0) {
        // The window opens on the free row below the stored ones, with no key proposed yet and the
        // focus on the toolbar. A digit typed there opens the row through TecleoFueraDeRejilla.
        rejilla_.PonCursor(registros_, 0);
        rejilla_.PonColorRenglonCursor(m_.tinteCian ? kCianClaro : kBlanco);
        rejilla_.RecolocaCursor();
        rejilla_.AbandonaEdicion();
        sinAltaAutomatica_ = false;
        vista_.FocoBarra();
    } else {
        sinAltaAutomatica_ = false;
        vista_.FocoRejilla();
    }
}

void ControladorCatalogo::Nuevo()
{
    // Keeps the cursor move below from starting a second new row through Ayuda, and keeps
    // CambioColumna from taking the row without a key for an abandoned one.
    agregando_ = true;
    // The new row is the one at index registros_, which has to exist: with 5 stored rows in a grid
    // of 5, a sixth is added at index 5.
    if (rejilla_.Renglones() == 0 || rejilla_.Renglones() == registros_) rejilla_.AgregaRenglon();
    rejilla_.PonCursor(registros_, 0);
    // Proposes the last key plus one, 13 after 12, while the last key is under limitePropuesta or,
    // when that is not set, under limiteClave. At the limit the key is left for the user to type.
    if (ultimaClave_ < (m_.limitePropuesta > 0 ? m_.limitePropuesta : m_.limiteClave))
        rejilla_.PonCelda(registros_, 0, QString::number(ultimaClave_ + 1));
    PonIndicadorNuevo(registros_);
    rejilla_.PonColorRenglonCursor(kBlanco);
    rejilla_.RecolocaCursor();
    vista_.FocoRejilla();
    agregando_ = false;
}

void ControladorCatalogo::Borra()
{
    const int f = rejilla_.Fila();
    if (f == registros_ && Clave(f) == 0) {
        Mensaje(m_.avisoSinDatos, m_.iconoSinDatos, m_.tituloSinDatos);
        return;
    }
    // borrando_ is on from the next lines until the row is gone, and every way out must turn it
    // off. AntesBorrarRenglon reads it so as not to start this method again.
    borrando_ = false;
    if (registros_ == 0) return;
    borrando_ = true;
    // A row never stored has nothing in the table: the key typed into it may be another
    // workstation's row, so it only leaves the grid.
    if (Clave(f) > 0 && !Descripcion(f).isEmpty() && rejilla_.Guardado(f).has_value()) {
        const Respuesta r = Pregunta(m_.prefijoBorrar + QString::number(Clave(f)) + QStringLiteral(" ?\n    \n") +
                                         QStringLiteral("Una vez eliminado el registro no se podrá recuperar "),
                                     m_.tituloBorrar, Botones::SiNo, Icono::Pregunta, 1);
        if (r != Respuesta::Si) {
            vista_.FocoRejilla();
            borrando_ = false;
            return;
        }
        // A delete refused, failed or not sent at all leaves the row as the table holds it.
        if (!ManejaCatalogo(f, kBorrar, 0)) errorAlGuardar_ = true;
    }
    // The row stays in the grid. The mark is cleared so that the next delete or save is not taken
    // for a failed one.
    if (errorAlGuardar_) {
        errorAlGuardar_ = false;
        borrando_ = false;
        return;
    }
    rejilla_.QuitaRenglon(f);
    sinAltaAutomatica_ = false;
    tecleando_ = false;
    // When the row was stored, registros_ already holds the new count, read by ManejaCatalogo
    // after the delete, so the grid is sized to it.
    AjustaRenglones();
    borrando_ = false;
    rejilla_.PonCursor(rejilla_.Fila(), 0);
    vista_.FocoRejilla();
}

// Goes to the key of the last stored row. omitirValidacion_ is on during the move so that a
// description or a required cell left empty behind is accepted without its warning.
void ControladorCatalogo::Cambio()
{
    omitirValidacion_ = true;
    rejilla_.PonCursor(registros_ - 1, 0);
    rejilla_.PonColorRenglonCursor(kBlanco);
    rejilla_.RecolocaCursor();
    omitirValidacion_ = false;
    vista_.FocoRejilla();
}

// Lands on the key cell by stepping back from the description, so the cursor arrives through the
// grid's own step. Fin does the same on the last stored row.
void ControladorCatalogo::Inicio()
{
    rejilla_.PonCursor(0, 1);
    rejilla_.PasoAtras();
    vista_.FocoRejilla();
}

void ControladorCatalogo::Fin()
{
    // With no stored rows the last one would be row -1, so the cursor stays where it is.
    if (registros_ > 0) {
        rejilla_.PonCursor(registros_ - 1, 1);
        rejilla_.PasoAtras();
    }
    vista_.FocoRejilla();
}

// The step back changes row when taken from the key cell, hence the move to column 0 first. The
// column the user was in is put back afterwards.
void ControladorCatalogo::Anterior()
{
    const int columna = rejilla_.Col();
    rejilla_.PonCursor(rejilla_.Fila(), 0);
    rejilla_.PasoAtras();
    rejilla_.PonCursor(rejilla_.Fila(), columna);
    vista_.FocoRejilla();
}

void ControladorCatalogo::Siguiente()
{
    // A row without a key is the free one at the bottom, so there is nothing further to go to.
    if (Clave(rejilla_.Fila()) != 0) {
        const int columna = rejilla_.Col();
        rejilla_.PonCursor(rejilla_.Fila(), rejilla_.UltimaColumnaVisible());
        rejilla_.PasoAdelante();
        rejilla_.PonCursor(rejilla_.Fila(), columna);
    }
    vista_.FocoRejilla();
}

void ControladorCatalogo::Localiza()
{
    vista_.FocoRejilla();
    ui::BusquedaCatalogo b;
    b.FldTipoDB = false;
    b.FldEnca = m_.encabezadoBusqueda;
    b.FldFiltro = m_.filtroBusqueda;
    b.DabaseName = m_.tablaBusqueda;
    b.FldName = m_.descripcionBusqueda;
    b.FldCve = m_.claveBusqueda;
    b.FldVal = 0;
    b.FldCveMaxLen = m_.anchoClaveBusqueda;
    b.FldSCveMaxLen = 0;
    b.FldSCve.clear();
    // A catalogue under parents searches among the rows under them.
    QString* columnas[] = {&b.FldSCve, &b.FldSSCve, &b.FldSSSCve};
    QVariant* valores[] = {&b.FldSVal, &b.FldSSVal, &b.FldSSSVal};
    // The search form has room for three parent columns with their values; any beyond the third
    // are not passed.
    const int padres = std::min<int>(int(m_.columnasFijas.size()), 3);
    for (int i = 0; i < padres; ++i) {
        *columnas[i] = m_.columnasFijas[i];
        *valores[i] = fijos_.value(i);
    }
    // One for the catalogue itself plus one for each parent passed: with two parents, 3.
    b.FldFind = 1 + padres;
    const QString codigo = vista_.Localiza(b);
    LiberaRecordsetGlobal();
    const int clave = static_cast<int>(Val(codigo));
    if (clave <= 0) return;
    // The key is looked for among the rows in the grid, without reading the table again. If it is
    // not there, the cursor does not move.
    for (int r = 0; r < registros_; ++r) {
        if (Clave(r) != clave) continue;
        // Passing through column 1 makes the cursor change column even when it already stood on
        // the key cell of that row.
        rejilla_.PonCursor(r, 1);
        rejilla_.PonCursor(r, 0);
        vista_.FocoRejilla();
        break;
    }
}

// Order 0 is by key. When the listing fails the grid keeps its rows and ordenActual_ its value, so
// both still agree.
void ControladorCatalogo::Reordena(int orden)
{
    RejillaDatos::Lote lote(rejilla_);
    if (ManejaCatalogo(0, kListarOrdenado, orden)) {
        Llena();
        ordenActual_ = orden + 1;
    }
    vista_.FocoRejilla();
}

void ControladorCatalogo::Imprime() { vista_.AbreImpresion(m_.formaImpresion); }

bool ControladorCatalogo::PuedeCerrar()
{
    vista_.MuestraAyuda(QString());
    // The two checks exclude each other: an empty catalogue that has a question gets the question
    // and is not asked for a flagged row. In the others, a catalogue with a unique flag cannot be
    // left until hayIndicador_ says a stored row carries it.
    if (registros_ == 0 && !m_.preguntaSalirVacio.isEmpty()) {
        vista_.FocoRejilla();
        if (Pregunta(m_.preguntaSalirVacio, m_.tituloSalirVacio, Botones::SiNo, Icono::Pregunta, 1) !=
            Respuesta::Si) {
            rejilla_.PonCursor(0, 0);
            vista_.FocoRejilla();
            return false;
        }
    } else if (m_.indicadorUnico && !hayIndicador_) {
        Error(m_.mensajeSinIndicador);
        rejilla_.PonCursor(0, ColIndicador());
        vista_.FocoRejilla();
        return false;
    }
    LiberaRecordsetGlobal();
    return true;
}

void ControladorCatalogo::FocoEnRejilla() { Ayuda(false); }

void ControladorCatalogo::FocoFueraRejilla() { vista_.MuestraAyuda(QString()); }

// Takes off the tint given to the cursor's row when the focus was sent to the toolbar by Carga or
// CambioColumna.
void ControladorCatalogo::BarraPierdeFoco() { rejilla_.PonColorRenglonCursor(kBlanco); }

void ControladorCatalogo::FocoEnBotonOrden(int orden)
{
    vista_.MuestraAyuda(orden == 0 ? QStringLiteral("Click para ordenar por clave") : m_.ayudaOrdenDescripcion);
}

// ---------------------------------------------------------------------------------------------
// Helpers of the handlers

void ControladorCatalogo::Error(const QString& texto, const QString& titulo) { Mensaje(texto, Icono::Critico, titulo); }

// `alCambiar` is true when the cursor has moved and false when the grid just takes the focus; the
// help texts differ. With true it can also open a new row, so callers compare the cursor before
// and after and stop if it moved.
void ControladorCatalogo::Ayuda(bool alCambiar)
{
    const int f = rejilla_.Fila();
    const int c = rejilla_.Col();
    QString texto;
    if (c == 0) {
        texto = alCambiar && Clave(f) > 0 ? m_.ayudaClaveF2 : m_.ayudaClave;
    } else if (c == 1) {
        texto = !alCambiar ? m_.ayudaDescripcionFoco
                           : (Descripcion(f).isEmpty() ? m_.ayudaDescripcion : m_.ayudaDescripcionF2);
    } else if (const int p = ColPropia(c); p >= 0) {
        const ColumnaPropia& propia = m_.propias[p];
        texto = !alCambiar ? propia.ayudaFoco
                           : (PropiaConValor(p, f) ? propia.ayudaCambioConValor : propia.ayudaCambio);
    } else if (c == ColIndicador()) {
        texto = alCambiar ? m_.ayudaIndicador : m_.ayudaIndicadorFoco;
    }
    vista_.MuestraAyuda(texto);
    // Reaching a key cell without a key opens the new row without pressing "Alta".
    // sinAltaAutomatica_ holds it back during moves made by the code, and agregando_ while Nuevo
    // is already running.
    if (alCambiar && c == 0 && Clave(f) <= 0 && !sinAltaAutomatica_ && !agregando_) Nuevo();
}

void ControladorCatalogo::BloqueaBarra() { vista_.HabilitaBarra(false); }

// Called at the end of the cursor changes. With 5 stored rows, row 5 with nothing in it frees the
// toolbar, but row 5 with a proposed key and no description keeps it locked.
void ControladorCatalogo::DesbloqueaBarra()
{
    if (vista_.BarraHabilitada()) return;
    // A row with its description, or the empty row reached with nothing typed in it yet: the
    // row left was complete, so nothing is pending and the toolbar is the user's again.
    const int f = rejilla_.Fila();
    const bool vacio = f >= registros_ && !tecleando_ && Clave(f) <= 0 && Descripcion(f).isEmpty();
    if (!Descripcion(f).isEmpty() || vacio) vista_.HabilitaBarra(true);
}

// Takes the row out of the grid without touching the table. Its callers use it on rows lacking a
// key or a description.
void ControladorCatalogo::QuitaRenglonCursor()
{
    rejilla_.QuitaRenglon(rejilla_.Fila());
    sinAltaAutomatica_ = false;
    tecleando_ = false;
    AjustaRenglones();
}

// omitirValidacion_ goes on before the message, so that a validation raised while it shows accepts
// the empty cell and does not warn again. The caller must turn it off afterwards, or the next
// empty cell would pass.
void ControladorCatalogo::AvisaDescripcionVacia()
{
    tecleando_ = false;
    omitirValidacion_ = true;
    Aviso(m_.avisoDescripcionVacia);
}

// Same protocol as AvisaDescripcionVacia: the caller turns omitirValidacion_ off once the message
// has been answered.
void ControladorCatalogo::AvisaPropiaVacia(int propia)
{
    tecleando_ = false;
    omitirValidacion_ = true;
    Error(m_.propias[propia].mensajeVacia);
}

// ---------------------------------------------------------------------------------------------
// Grid notifications

void ControladorCatalogo::PonIndicadorNuevo(int fila)
{
    // Fills the flag only when its cell is empty, so a 0 or 1 already there is kept.
    if (ColIndicador() >= 0 && rejilla_.Celda(fila, ColIndicador()).isEmpty())
        rejilla_.PonCelda(fila, ColIndicador(), m_.indicadorNuevo ? QStringLiteral("1") : QStringLiteral("0"));
}

void ControladorCatalogo::CambioCelda(int fila, int columna)
{
    // ValidaCelda saves a cell only when this is set, and clears it, so passing through a cell
    // without changing it writes nothing.
    celdaModificada_ = true;
    // A row typed without "Alta" (the row the window opens on, say) starts with the flag a new
    // row takes, as one added with "Alta" does.
    if (columna != ColIndicador() && !rejilla_.Guardado(fila)) PonIndicadorNuevo(fila);
    // The key cell still holds the stored key here. A row never stored keeps old key 0, so a
    // proposed key is not taken for a stored one.
    if (columna == 0 && ColOculta() >= 0 && rejilla_.Guardado(fila))
        rejilla_.PonCelda(fila, ColOculta(), QString::number(Clave(fila)));
}

// Acepta leaves the typed text to the grid; Rechaza keeps the cell from taking it; Escrita says
// this method has already put the right text in the cell. Each column is checked first, then
// skipped if unchanged, then saved if the rest of the row is filled. An incomplete row is accepted
// without saving and is written when its last missing cell is validated.
Validacion ControladorCatalogo::ValidaCelda(int fila, int columna, const QString& texto)
{
    if (columna == 0) {
        const int v = static_cast<int>(Val(texto));
        if (v > m_.limiteClave) {
            Aviso(m_.mensajeLimite);
            tecleando_ = false;
            rejilla_.AbandonaEdicion();
            vista_.FocoRejilla();
            return Validacion::Rechaza;
        }
        if (v < 1) {
            // Without a description there is no row to protect yet, so a missing key is let
            // through and the row can be abandoned.
            if (Descripcion(fila).isEmpty()) return Validacion::Acepta;
            tecleando_ = false;
            // Makes CambioColumna send the cursor back to the key if it lands on the description
            // after this refusal.
            ultimaFlecha_ = 39;
            rejilla_.AbandonaEdicion();
            rejilla_.RecolocaCursor();
            return Validacion::Rechaza;
        }
        if (!(m_.duplicadoOmiteConAviso && omitirValidacion_)) {
            // Goes up to registros_ inclusive, so the new row is compared too; the cursor's own
            // row is skipped. With 7 in row 2, typing 7 in row 5 is refused. This sees the grid's
            // rows only, not those another workstation has added since.
            for (int r = 0; r <= registros_ && r < rejilla_.Renglones(); ++r) {
                if (r == rejilla_.Fila() || Clave(r) != v) continue;
                Aviso(m_.prefijoDuplicado + QString::number(v) + QStringLiteral(" anteriormente, Verifique..."));
                tecleando_ = false;
                rejilla_.AbandonaEdicion();
                vista_.FocoRejilla();
                return Validacion::Rechaza;
            }
        }
        if (!celdaModificada_) return Validacion::Acepta;
        celdaModificada_ = false;
        if (!Descripcion(fila).isEmpty() && PropiasLlenas(fila)) {
            // Written before the save because ManejaCatalogo reads the key from the cell. The
            // hidden column still holds the stored key, which tells the table which row changes.
            rejilla_.PonCelda(fila, 0, texto);
            if (!ManejaCatalogo(fila, kGuardar, 0) && errorAlGuardar_) {
                errorAlGuardar_ = false;
                RestauraRenglon(fila);
                rejilla_.AbandonaEdicion();
                vista_.FocoRejilla();
                return Validacion::Rechaza;
            }
            return Validacion::Escrita;
        }
        return Validacion::Acepta;
    }

    if (columna == 1) {
        const QString recortado = texto.trimmed();
        if (recortado.isEmpty()) {
            if (omitirValidacion_) {
                // The permission to leave the cell empty serves once.
                omitirValidacion_ = false;
                return Validacion::Acepta;
            }
            AvisaDescripcionVacia();
            // Drops the edit so that the cell shows its earlier description again; a cell that was
            // empty has nothing to go back to.
            if (!rejilla_.Celda(fila, 1).isEmpty()) rejilla_.AbandonaEdicion();
            omitirValidacion_ = false;
            vista_.FocoRejilla();
            return Validacion::Rechaza;
        }
        if (!celdaModificada_) return Validacion::Acepta;
        celdaModificada_ = false;
        if (Clave(fila) > 0 && PropiasLlenas(fila)) {
            rejilla_.PonCelda(fila, 1, recortado);
            if (!ManejaCatalogo(fila, kGuardar, 0) && errorAlGuardar_) {
                errorAlGuardar_ = false;
                RestauraRenglon(fila);
            }
            // Also the answer after a failed save: the row has been restored, and the grid must
            // not put the typed text over it.
            return Validacion::Escrita;
        }
        return Validacion::Acepta;
    }

    if (const int p = ColPropia(columna); p >= 0) {
        const ColumnaPropia& propia = m_.propias[p];
        // The maximum itself is allowed: with a maximum of 100, 100 passes and 100.01 is refused.
        if (propia.clase == ClasePropia::Importe && RejillaDatos::FiguraDe(texto) > Moneda::DeDoble(propia.maximo)) {
            Error(propia.mensajeMaximo);
            tecleando_ = false;
            rejilla_.AbandonaEdicion();
            vista_.FocoRejilla();
            return Validacion::Rechaza;
        }
        if (!propia.mensajeVacia.isEmpty() && texto.trimmed().isEmpty()) {
            if (omitirValidacion_) {
                omitirValidacion_ = false;
                return Validacion::Acepta;
            }
            AvisaPropiaVacia(p);
            if (!rejilla_.Celda(fila, columna).isEmpty()) rejilla_.AbandonaEdicion();
            omitirValidacion_ = false;
            vista_.FocoRejilla();
            return Validacion::Rechaza;
        }
        if (!celdaModificada_) return Validacion::Acepta;
        celdaModificada_ = false;
        const QString valor = ValorPropia(p, texto);
        // Only blanks around a text changed: nothing to save.
        if (propia.clase == ClasePropia::Texto && rejilla_.Guardado(fila) &&
            valor == rejilla_.Celda(fila, columna).trimmed()) {
            rejilla_.PonCelda(fila, columna, valor);
            return Validacion::Escrita;
        }
        // A value that must be confirmed is confirmed whenever it is typed, so a row saved later
        // (when its other cells are filled) never carries one that was refused.
        if (propia.confirma && !texto.trimmed().isEmpty() &&
            !vista_.EnTrabajo([&](const ContextoSesion& ctx) { return propia.confirma(ctx, valor); })) {
            // The typed text is dropped and the cell keeps what it had, so a later save of the row
            // sends the earlier value.
            tecleando_ = false;
            rejilla_.AbandonaEdicion();
            vista_.FocoRejilla();
            return Validacion::Rechaza;
        }
        // The column being typed is left out of the test because its cell still has the old text.
        // An empty value is saved only in columns with guardaVacia.
        if (Clave(fila) > 0 && !Descripcion(fila).isEmpty() && (propia.guardaVacia || !texto.trimmed().isEmpty()) &&
            PropiasLlenas(fila, p)) {
            rejilla_.PonCelda(fila, columna, valor);
            if (!ManejaCatalogo(fila, kGuardar, 0) && errorAlGuardar_) {
                errorAlGuardar_ = false;
                RestauraRenglon(fila);
                return Validacion::Escrita;
            }
            // The save has read the plain value from the cell; now the cell takes its display
            // form. The snapshot is taken again so that a later restore shows that form too.
            rejilla_.PonCelda(fila, columna, Formatea(p, texto));
            if (rejilla_.Guardado(fila)) GuardaInstantanea(fila);
            return Validacion::Escrita;
        }
        return Validacion::Acepta;
    }

    // The first test keeps a negative column from matching a catalogue without a flag, where
    // ColIndicador is negative.
    if (columna >= 0 && columna == ColIndicador()) {
        if (!celdaModificada_) return Validacion::Acepta;
        celdaModificada_ = false;
        if (!Completo(fila)) return Validacion::Acepta;
        // The cell still has the value from before the toggle, so True here means the flag is
        // being taken off.
        const bool marcada = rejilla_.Celda(fila, columna) == QStringLiteral("1");
        if (m_.indicadorUnico) {
            if (!marcada) {
                // A second flag is refused, not moved. If row 1 has it, it must be cleared there
                // before row 4 can take it; until then hayIndicador_ is false and PuedeCerrar does
                // not let the window go.
                for (int r = 0; r <= registros_ && r < rejilla_.Renglones(); ++r) {
                    if (r == fila || rejilla_.Celda(r, columna) != QStringLiteral("1")) continue;
                    Error(m_.mensajeIndicadorUnico);
                    return Validacion::Rechaza;
                }
            }
            hayIndicador_ = !marcada;
        }
        // Tells ManejaCatalogo to send the opposite of what the cell shows.
        cambioIndicador_ = true;
        if (!ManejaCatalogo(fila, kGuardar, 0)) {
            if (errorAlGuardar_) {
                errorAlGuardar_ = false;
                RestauraRenglon(fila);
            }
            return Validacion::Rechaza;
        }
        rejilla_.PonCelda(fila, columna, texto);
        // ManejaCatalogo took its snapshot while the cell still had the old flag, so it is taken
        // again now that the cell has the new one.
        GuardaInstantanea(fila);
        return Validacion::Escrita;
    }
    return Validacion::Acepta;
}

// True holds the cursor in its row. A row with neither key nor description can be left, and so can
// one that has both; one with just half of them cannot, unless the grid has no rows.
bool ControladorCatalogo::ValidaRenglon(int fila)
{
    if (Clave(fila) == 0 && Descripcion(fila).isEmpty()) return false;
    if (cargando_) return false;
    const int cursor = rejilla_.Fila();
    bool cancela;
    if (Clave(cursor) > 0 && !Descripcion(cursor).isEmpty())
        cancela = false;
    else
        cancela = !(registros_ == 0 && rejilla_.Renglones() == 0);
    if (!cancela) {
        // A move that is let through does not open a new row on arrival, and the toolbar stays
        // locked until DesbloqueaBarra has looked at the row reached.
        sinAltaAutomatica_ = true;
        BloqueaBarra();
    }
    return cancela;
}

// A target at or below the free row is replaced by the free row's key cell, and True says the move
// has been dealt with. With 5 stored rows, a click on row 9 goes to row 5.
bool ControladorCatalogo::AntesMoverCelda(int filaDestino)
{
    if (filaDestino < registros_) return false;
    rejilla_.PonCursor(registros_, 0);
    return true;
}

// A removal asked of the grid goes through Borra, with its question and its delete in the table.
// When borrando_ is on, the removal comes from this class and Borra is not started again.
bool ControladorCatalogo::AntesBorrarRenglon()
{
    if (!borrando_) Borra();
    return true;
}

void ControladorCatalogo::CambioColumna(int columnaDejada)
{
    AjustaRenglones();
    if (m_.tinteCian && ColIndicador() >= 0) rejilla_.PonColorFondo(rejilla_.Fila(), ColIndicador(), kCianClaro);
    const int filaAntes = rejilla_.Fila();
    const int colAntes = rejilla_.Col();
    Ayuda(true);
    // Ayuda may have run Nuevo, and what follows would then work on a row the user has already
    // left.
    if (rejilla_.Fila() != filaAntes || rejilla_.Col() != colAntes) return;  // a new row took the cursor
    const int f = rejilla_.Fila();
    const int c = rejilla_.Col();
    if (c >= 0 && c == ColIndicador()) rejilla_.PonColorTexto(f, c, kBlanco);
    if (tecleando_) {
        tecleando_ = false;
        rejilla_.PonColorTexto(f, columnaDejada, kAzul);
        rejilla_.PonColorFondo(f, columnaDejada, kCian);
    }
    const int ultima = rejilla_.UltimaColumnaVisible();
    // The 39 comes from a right arrow pressed on the last visible column or from a refused key. A
    // cursor landing on the description is taken back to the key. The mark is cleared before
    // PonCursor, since that move can bring control here again.
    if (c == 1 && ultimaFlecha_ == 39) {
        ultimaFlecha_ = kSinFlecha;
        rejilla_.PonCursor(f, 0);
        return;
    }
    // The mirror case, for catalogues that ask for it: after a left arrow from the key cell, a
    // cursor landing one column short of the last visible one is moved on to the last.
    if (m_.correccionFlechaIzquierda && c == ultima - 1 && ultimaFlecha_ == 37) {
        ultimaFlecha_ = kSinFlecha;
        rejilla_.PonCursor(f, ultima);
        return;
    }
    if (!agregando_) {
        // The key cell was left without a key. On the free row the cursor returns to it and the
        // focus goes to the toolbar; on a row among the others, that row is taken out of the grid.
        if (columnaDejada == 0 && Clave(f) == 0 && registros_ > 0) {
            if (f == registros_) {
                rejilla_.PonCursor(registros_, 0);
                rejilla_.PonColorRenglonCursor(m_.tinteCian ? kCianClaro : kBlanco);
                rejilla_.RecolocaCursor();
                vista_.FocoBarra();
            } else {
                QuitaRenglonCursor();
            }
            return;
        }
        if (const int p = ColPropia(columnaDejada); p >= 0) {
            const QString valor = rejilla_.Celda(f, columnaDejada);
            if (!valor.trimmed().isEmpty()) {
                rejilla_.PonCelda(f, columnaDejada, Formatea(p, valor));
                // The stored row's snapshot follows the new format, so a restore does not bring
                // back the unformatted text.
                if (rejilla_.Guardado(f)) GuardaInstantanea(f);
            }
        }
    }
    DesbloqueaBarra();
}

void ControladorCatalogo::DespuesCambioRenglon(int filaDejada)
{
    if (m_.tinteCian && ColIndicador() >= 0) rejilla_.PonColorFondo(filaDejada, ColIndicador(), kCianClaro);
    const int filaAntes = rejilla_.Fila();
    Ayuda(true);
    if (rejilla_.Fila() != filaAntes) return;  // a new row took the cursor
    // Below the stored rows only the key cell of the free row may hold the cursor. It is moved
    // only if it is elsewhere, so this handler does not set off another move for nothing.
    if (rejilla_.Fila() >= registros_) {
        if (rejilla_.Fila() != registros_ || rejilla_.Col() != 0) rejilla_.PonCursor(registros_, 0);
        vista_.FocoRejilla();
        DesbloqueaBarra();
        return;
    }
    AjustaRenglones();
    if (tecleando_) {
        tecleando_ = false;
        rejilla_.PonColorTexto(filaDejada, rejilla_.Col(), kAzul);
        rejilla_.PonColorFondo(filaDejada, rejilla_.Col(), kCian);
    }
    // The row left behind lacks its key or its description, so it goes out of the grid. borrando_
    // is on meanwhile so that AntesBorrarRenglon does not ask or delete in the table.
    if (filaDejada < rejilla_.Renglones() && (Clave(filaDejada) == 0 || Descripcion(filaDejada).isEmpty())) {
        const bool ultima = filaDejada == rejilla_.Renglones() - 1;
        borrando_ = true;
        rejilla_.QuitaRenglon(filaDejada);
        borrando_ = false;
        sinAltaAutomatica_ = false;
        tecleando_ = false;
        // Removing the last row of the grid would take away the empty one at the bottom, so
        // another is added in its place.
        if (ultima) rejilla_.AgregaRenglon();
        AjustaRenglones();
    }
    DesbloqueaBarra();
}

// Setting `caracter` to 0 swallows the key. tecleando_ records that the cell is being edited, and
// the first key that counts locks the toolbar until the row is resolved.
void ControladorCatalogo::KeyPress(int& caracter)
{
    const int c = rejilla_.Col();
    // Kept because `caracter` is set to 0 before the message that names the refused key.
    const int tecleado = caracter;
    if (c == 0) {
        if (EsDigito(caracter) || caracter == tecla::kRetroceso) {
            tecleando_ = true;
        } else if (caracter != tecla::kEnter) {
            caracter = 0;
            tecleando_ = false;
            AvisaCaracterRechazado(tecleado, QStringLiteral("La clave sólo admite números"));
        }
    } else if (c == 1) {
        tecleando_ = true;
    } else if (const int p = ColPropia(c); p >= 0 && m_.propias[p].clase != ClasePropia::Importe) {
        // Free text, and numbers read from whatever was typed.
        if (m_.propias[p].marcaTecleo) tecleando_ = true;
    } else if (p >= 0) {
        if (EsDigito(caracter) || caracter == tecla::kRetroceso || caracter == '.') {
            tecleando_ = true;
        } else {
            caracter = 0;
            tecleando_ = false;
            AvisaCaracterRechazado(tecleado, QStringLiteral("Esta columna sólo admite números y punto"));
        }
    } else {
        // The flag and any other column take no characters from the keyboard here.
        caracter = 0;
    }
    if (tecleando_ && vista_.BarraHabilitada()) BloqueaBarra();
}

void ControladorCatalogo::AvisaCaracterRechazado(int caracter, const QString& regla)
{
    // A character the cell does not take is never lost without a word.
    if (caracter < 32) return;
    vista_.MuestraAyuda(QStringLiteral("%1: «%2» no se escribe.").arg(regla, QString(QChar(caracter))));
}

void ControladorCatalogo::AbreRenglonCon(QChar digito)
{
    // Nuevo must go first: it puts the cursor on the key cell of the new row, where the digit is
    // then typed.
    Nuevo();
    rejilla_.Teclea(digito);
}

// True when the key was used. With the toolbar disabled a row is still pending, so no new one is
// opened; other printable characters just bring up the hint.
bool ControladorCatalogo::TecleoFueraDeRejilla(QChar caracter)
{
    // The window left the keys on its toolbar (after a stored row, or when it opened): a key
    // typed there opens the new row and is its first digit.
    if (EsDigito(caracter.unicode()) && vista_.BarraHabilitada()) {
        AbreRenglonCon(caracter);
        return true;
    }
    if (caracter.isPrint())
        vista_.MuestraAyuda(QStringLiteral("Para capturar un renglón nuevo teclee su clave u oprima Alta."));
    return false;
}

void ControladorCatalogo::CaracterNoAdmitido(int fila, int columna, QChar caracter)
{
    // The flag cell of a stored row (where Enter leaves the cursor after the row's last cell)
    // takes no character: a key typed there starts the next row, as Enter and a key would.
    if (columna == ColIndicador() && fila < registros_ && Completo(fila) && EsDigito(caracter.unicode())) {
        AbreRenglonCon(caracter);
        return;
    }
    AvisaCaracterRechazado(caracter.unicode(), QStringLiteral("La casilla se marca o desmarca con la barra espaciadora"));
}

// True when the key has been dealt with here. The order of the cases matters: those for an
// incomplete row come after the arrows at both ends of the row, which have to work whatever the
// editor holds.
bool ControladorCatalogo::TeclaEditor(int codigo)
{
    // Each key starts without a pending arrow, so the corrections in CambioColumna apply to the
    // last key pressed and not to an earlier one.
    ultimaFlecha_ = kSinFlecha;
    const int f = rejilla_.Fila();
    const int c = rejilla_.Col();
    if (codigo == tecla::kDerecha && c == rejilla_.UltimaColumnaVisible()) {
        rejilla_.PasoAdelante();
        ultimaFlecha_ = 39;
        return true;
    }
    if (codigo == tecla::kIzquierda && c == 0) {
        rejilla_.PasoAtras();
        ultimaFlecha_ = 37;
        return true;
    }
    if (codigo == tecla::kAbajo && f != registros_ && f + 1 < rejilla_.Renglones() && Clave(f + 1) == 0) {
        // Through the grid's own move, so what is being typed is validated (and saved) first.
        rejilla_.MueveA(registros_, 0);
        vista_.FocoRejilla();
        return true;
    }
    // Esc abandons a row never stored that is not complete, whatever its editor holds: the
    // keys typed into it are dropped, the toolbar is the user's again, and the window can be
    // left (the row had no key or no description, so there was nothing to save).
    if (codigo == tecla::kEsc && f >= registros_ && !rejilla_.Guardado(f).has_value() &&
        (Clave(f) == 0 || Descripcion(f).isEmpty()) && !rejilla_.TextoEditor().isEmpty()) {
        // The editor is emptied before the row is removed, so the abandoned text is not left
        // behind to be validated.
        rejilla_.PonTextoEditor(QString());
        vista_.FocoRejilla();
        QuitaRenglonCursor();
        vista_.HabilitaBarra(true);
        return true;
    }
    if (rejilla_.TextoEditor().isEmpty() && codigo != tecla::kSuprimir) {
        // The cursor stays on the cell the message asks for, with the key kept: what the user
        // types after answering it (often typed ahead, before the message shows) is that cell's.
        if ((codigo == tecla::kEnter || codigo == tecla::kDerecha) && c == 1 && Descripcion(f).isEmpty()) {
            AvisaDescripcionVacia();
            omitirValidacion_ = false;
            vista_.FocoRejilla();
            return true;
        }
        if (const int p = ColPropia(c); (codigo == tecla::kEnter || codigo == tecla::kDerecha) && p >= 0 &&
                                        !m_.propias[p].mensajeVacia.isEmpty() && rejilla_.Celda(f, c).trimmed().isEmpty()) {
            AvisaPropiaVacia(p);
            omitirValidacion_ = false;
            vista_.FocoRejilla();
            return true;
        }
        // Leaving an incomplete row with an empty editor drops the row. Esc also gives the toolbar
        // back; the arrows leave that to the cursor change that follows.
        if ((codigo == tecla::kEsc || codigo == tecla::kIzquierda || codigo == tecla::kArriba ||
             codigo == tecla::kAbajo) &&
            (Clave(f) == 0 || Descripcion(f).isEmpty())) {
            vista_.FocoRejilla();
            QuitaRenglonCursor();
            if (codigo == tecla::kEsc) vista_.HabilitaBarra(true);
            return true;
        }
    }
    return false;
}

bool ControladorCatalogo::TeclaEditor2(int codigo)
{
    const int f = rejilla_.Fila();
    const int c = rejilla_.Col();
    if (codigo == tecla::kEnter || codigo == tecla::kAbajo) {
        // The key being typed counts: on an empty catalogue it is not in the cell until the
        // cursor leaves it, and staying put would send the description into the key cell.
        const bool tecleada = c == 0 && rejilla_.Editando() && Val(rejilla_.TextoEditor()) > 0;
        // On an empty catalogue, Enter with 1 in the key's editor moves on to the description,
        // while Enter with nothing typed stays on the key.
        if (!(registros_ == 0 && Clave(f) == 0 && !tecleada)) rejilla_.PasoAdelante();
        return true;
    }
    if (codigo != tecla::kEsc) return false;
    if (f != 0 || c != 0) {
        // When sinAltaAutomatica_ is set, this Esc just clears it and the cursor does not step
        // back; the next one does.
        if (!sinAltaAutomatica_) rejilla_.PasoAtras();
        sinAltaAutomatica_ = false;
        // With the toolbar still locked, it is given back if the row reached has a description;
        // otherwise the cursor goes one step further back.
        if (!vista_.BarraHabilitada()) {
            if (!Descripcion(rejilla_.Fila()).isEmpty())
                vista_.HabilitaBarra(true);
            else
                rejilla_.PasoAtras();
        }
        return true;
    }
    // Esc on the first cell leaves the window. The question is asked only when there are stored
    // rows; an empty catalogue goes straight to Descarga.
    if (registros_ > 0) {
        const Respuesta r = Pregunta(m_.preguntaSalirEsc, m_.tituloSalirEsc, Botones::SiNo, Icono::Pregunta, 1);
        if (r == Respuesta::Si)
            vista_.Descarga();
        else
            vista_.FocoRejilla();
    } else {
        vista_.Descarga();
    }
    return true;
}

}  // namespace provexa::catalogos
