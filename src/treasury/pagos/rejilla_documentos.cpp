/*
 * Drives the grid in which a payout's documents are typed by kind, year and key, looks each one up
 * and hands the accepted rows back. The cells are the only store: totals, duplicate checks and the
 * document list are all read back from their text. ValidaCelda receives what was typed, and a key
 * goes on to ValidaFolio, which fills the rest of the row or refuses it. Changing a kind or year
 * drops the document found before, so its key must be validated again. The methods here that
 * change amounts report the new total through alCambiarTotal, except QuitaDocumento, which leaves
 * that to its caller.
 */
#include "treasury/pagos/rejilla_documentos.h"

#include <algorithm>

#include "core/textos_moneda.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::pagos {

namespace {

using namespace columna_documentos;
using namespace textos_rejilla_documentos;
using namespace textos_documentos;

const QString kImagenImporteDocumentos = QStringLiteral("###,###,##0.00");

// The order must match the column constants used as cell indexes. Cta comes last and exists only
// when the policy asks for it, which is why the code that reads or writes kCta tests
// politica_.columnaCta first.
std::vector<catalogos::ColumnaRejilla> ColumnasRejillaDocumentos(const PoliticaGrid& politica)
{
    QStringList tipos;
    for (const TipoDocumentoPago& t : TiposDocumentoPago()) tipos << t.texto;
    std::vector<catalogos::ColumnaRejilla> c = {
        {catalogos::TipoColumna::Texto, 15, tipos}, {catalogos::TipoColumna::Texto, 4, {}},
        {catalogos::TipoColumna::Texto, 20, {}},    {catalogos::TipoColumna::Texto, 0, {}},
        {catalogos::TipoColumna::Numero, 0, {}},    {catalogos::TipoColumna::Oculta, 0, {}},
    };
    if (politica.columnaCta) c.push_back({catalogos::TipoColumna::Oculta, 0, {}});
    return c;
}

}  // namespace

// The columns are built from the parameter that is then moved into politica_. Members initialise
// in the order the class declares them, so datos_ belongs before politica_ there.
RejillaDocumentos::RejillaDocumentos(ConexionRef con, PoliticaGrid politica, QString titulo,
                                     std::function<QString()> cuentaProveedor)
    : con_(std::move(con)), datos_(ColumnasRejillaDocumentos(politica)), politica_(std::move(politica)), titulo_(std::move(titulo)),
      cuentaProveedor_(std::move(cuentaProveedor))
{
    datos_.PonEncabezados({{QStringLiteral("Tipo"), 2100},
                           {QStringLiteral("Año"), 700},
                           {QStringLiteral("Folio"), 1500},
                           {QStringLiteral("Nombre"), 6795},
                           {QStringLiteral("Importe"), 1500},
                           {QStringLiteral("Referencia"), 960},
                           {QStringLiteral("Cta"), 960}});
    // Only Tipo, Año and Folio take typing; the rest is the grid's to fill.
    datos_.BloqueaColumna(kNombre, true);
    datos_.BloqueaColumna(kImporte, true);
    datos_.PonEventos(this);
    datos_.PonRenglones(kRenglonesRejillaDocumentos);
}

// Reads the cell as an amount in ten-thousandths and drops the fraction: "2023" gives 20230000,
// then 2023. Callers that show the year test for a value above 0 first.
int RejillaDocumentos::AnioDe(int fila) const
{
    return int(TextoAMoneda(datos_.Celda(fila, kAnio)).Diezmilesimos() / 10000);
}

// The pending edit is dropped before the cells are blanked, so its text cannot land in a cleared
// row. The batch covers the whole reset.
void RejillaDocumentos::Limpia()
{
    catalogos::RejillaDatos::Lote lote(datos_);
    datos_.AbandonaEdicion();
    datos_.PonRenglones(kRenglonesRejillaDocumentos);
    for (int f = 0; f < datos_.Renglones(); ++f)
        for (int c = 0; c < datos_.Columnas(); ++c) datos_.PonCelda(f, c, QString());
    datos_.PonCursor(0, kTipo);
    AvisaTotal();
}

void RejillaDocumentos::Carga(const std::vector<RenglonDocumento>& renglones)
{
    // While this is set ValidaCelda accepts whatever it is given, so stored rows are not looked up
    // or refused as already paid. It is cleared only after the batch below has closed.
    cargando_ = true;
    {
        catalogos::RejillaDatos::Lote lote(datos_);
        datos_.AbandonaEdicion();
        // At least one blank row stays after the last document: 40 documents get 41 rows, or the
        // usual count when that is larger.
        datos_.PonRenglones(std::max<int>(kRenglonesRejillaDocumentos, int(renglones.size()) + 1));
        for (int f = 0; f < datos_.Renglones(); ++f)
            for (int c = 0; c < datos_.Columnas(); ++c) datos_.PonCelda(f, c, QString());
        for (size_t i = 0; i < renglones.size(); ++i) {
            const RenglonDocumento& r = renglones[i];
            const int f = int(i);
            const auto tipo = TipoDocumentoDeCodigo(r.tipo);
            datos_.PonCelda(f, kTipo, tipo ? tipo->texto : QString());
            // Only kinds of an earlier year show one; for the others the cell stays blank, as
            // ValidaFolio leaves it too.
            datos_.PonCelda(f, kAnio, tipo && tipo->deAnioAnterior ? QString::number(r.anio) : QString());
            datos_.PonCelda(f, kFolio, r.clave);
            datos_.PonCelda(f, kNombre, r.nombre);
            // Total and Documentos parse the amount back from this text, so the picture must stay
            // readable to TextoAMoneda.
            datos_.PonCelda(f, kImporte, ImagenMoneda(r.importe, QStringLiteral("#,###,###,###.#0")));
            datos_.PonCelda(f, kReferencia, QString::number(r.folioDoc));
            if (politica_.columnaCta) datos_.PonCelda(f, kCta, r.cuenta);
        }
        datos_.PonCursor(0, kTipo);
    }
    cargando_ = false;
    AvisaTotal();
}

// Touches only the three typing columns; Nombre and Importe stay locked from the constructor on.
// An edit under way is given up, not validated, when the grid closes.
void RejillaDocumentos::PonEditable(bool editable)
{
    editable_ = editable;
    if (!editable) datos_.AbandonaEdicion();
    for (int c : {kTipo, kAnio, kFolio}) datos_.BloqueaColumna(c, !editable);
}

// Adds up the Importe cell of every row, whatever its kind. The result is empty when the
// accumulator gives no value, and TextoTotal then shows an empty text instead of a wrong figure.
std::optional<Moneda> RejillaDocumentos::Total() const
{
    TotalExacto total;
    for (int f = 0; f < datos_.Renglones(); ++f) total.Agrega(TextoAMoneda(datos_.Celda(f, kImporte)));
    return total.Valor();
}

QString RejillaDocumentos::TextoTotal() const
{
    const std::optional<Moneda> total = Total();
    return total ? ImagenMoneda(*total, kImagenImporteDocumentos) : QString();
}

void RejillaDocumentos::AvisaTotal()
{
    if (alCambiarTotal) alCambiarTotal(TextoTotal());
}

// Rows come out in grid order. One without a known kind or with an amount of zero or less is
// skipped, which is how blank rows and refused keys stay out of the payment.
std::vector<RenglonDocumento> RejillaDocumentos::Documentos() const
{
    std::vector<RenglonDocumento> v;
    for (int f = 0; f < datos_.Renglones(); ++f) {
        const Moneda importe = TextoAMoneda(datos_.Celda(f, kImporte));
        const auto tipo = TipoDocumentoDeTexto(datos_.Celda(f, kTipo));
        if (importe <= Moneda() || !tipo) continue;
        RenglonDocumento r;
        r.tipo = tipo->codigo;
        r.anio = AnioDocumento(tipo->codigo, AnioDe(f));
        r.clave = datos_.Celda(f, kFolio);
        // The reference goes through the same conversion as the year: "345" is 3450000
        // ten-thousandths, then 345.
        r.folioDoc = int32_t(TextoAMoneda(datos_.Celda(f, kReferencia)).Diezmilesimos() / 10000);
        r.nombre = datos_.Celda(f, kNombre);
        r.importe = importe;
        if (politica_.columnaCta) r.cuenta = datos_.Celda(f, kCta);
        v.push_back(std::move(r));
    }
    return v;
}

// Kind, year and key stay as typed. With Importe blank the row no longer counts in Total or
// Documentos, but the caller still has to call AvisaTotal.
void RejillaDocumentos::QuitaDocumento(int fila)
{
    datos_.PonCelda(fila, kNombre, QString());
    datos_.PonCelda(fila, kImporte, QString());
    datos_.PonCelda(fila, kReferencia, QString());
    if (politica_.columnaCta) datos_.PonCelda(fila, kCta, QString());
}

void RejillaDocumentos::CompletaRenglones()
{
    if (datos_.Renglones() < kRenglonesRejillaDocumentos) datos_.PonRenglones(kRenglonesRejillaDocumentos);
}

// Acepta lets the typed text into the cell, Rechaza keeps it out, and Escrita, which only
// ValidaFolio returns, means the cells have been filled here. Comparisons with datos_.Celda see
// the old value, because the typed text is not in the cell yet.
catalogos::Validacion RejillaDocumentos::ValidaCelda(int fila, int columna, const QString& tecleado)
{
    // The editor's own text: it goes when the edit is abandoned below.
    const QString texto = tecleado;
    if (cargando_) return catalogos::Validacion::Acepta;
    if (!editable_) {
        datos_.AbandonaEdicion();
        return catalogos::Validacion::Rechaza;
    }
    const auto rechaza = [&](const QString& mensaje, Icono icono, const QString& titulo) {
        Mensaje(mensaje, icono, titulo);
        datos_.AbandonaEdicion();
        return catalogos::Validacion::Rechaza;
    };
    switch (columna) {
    case kTipo: {
        if (!TipoDocumentoDeTexto(texto)) return rechaza(kFaltaTipo, Icono::Informacion, kTituloError);
        // Another kind names another document: the one found for the old kind goes.
        if (texto != datos_.Celda(fila, kTipo)) {
            QuitaDocumento(fila);
            AvisaTotal();
        }
        return catalogos::Validacion::Acepta;
    }
    case kAnio: {
        // The year matters only for kinds of an earlier year: 2000 and 2050 pass, 1999 and 2051
        // are refused. For other kinds the text is let through, and ValidaFolio blanks it once a
        // document is found.
        const auto tipo = TipoDocumentoDeTexto(datos_.Celda(fila, kTipo));
        if (tipo && tipo->deAnioAnterior) {
            bool ok = false;
            const int anio = texto.trimmed().toInt(&ok);
            if (!ok || anio < 2000 || anio > 2050) return rechaza(kFaltaAnio, Icono::Informacion, kTituloError);
            // Retyping the same year keeps the document already found; a different text drops it.
            if (texto != datos_.Celda(fila, kAnio)) {
                QuitaDocumento(fila);
                AvisaTotal();
            }
        }
        return catalogos::Validacion::Acepta;
    }
    case kFolio: return ValidaFolio(fila, texto);
    default: return catalogos::Validacion::Acepta;
    }
}

// Checks run from the cheapest to the most specific: kind and key, duplicates in the grid, a live
// payment, the document itself, its chain row, its amount. Nothing of the new document is written
// until all have passed, so a failed query leaves the row's cells as they were.
catalogos::Validacion RejillaDocumentos::ValidaFolio(int fila, const QString& texto)
{
    const QString tipoTexto = datos_.Celda(fila, kTipo);
    const auto tipo = TipoDocumentoDeTexto(tipoTexto);
    const QString anioTexto = datos_.Celda(fila, kAnio);
    // 10000 ten-thousandths is 1, so a key that reads as 0 or 0.5 is refused, as is a row whose
    // kind is not known.
    if (TextoAMoneda(texto) < Moneda::DeDiezmilesimos(10000) || !tipo) {
        Mensaje(kFaltaFolio, Icono::Critico, kTituloError);
        datos_.AbandonaEdicion();
        return catalogos::Validacion::Rechaza;
    }
    // A refusal of the document leaves the typed key in the cell, the row without a document.
    const auto deja = [&](const QString& mensaje, Icono icono, const QString& titulo) {
        Mensaje(mensaje, icono, titulo);
        datos_.AbandonaEdicion();
        datos_.PonCelda(fila, kFolio, texto);
        QuitaDocumento(fila);
        AvisaTotal();
        return catalogos::Validacion::Rechaza;
    };
    // One document however its key is typed ("100", "0100", " 100"; "120-2", "120-02").
    const auto llave = [this](int f, const QString& folio) {
        const auto t = TipoDocumentoDeTexto(datos_.Celda(f, kTipo));
        // Without a known kind there is nothing to normalise by, so the raw texts are compared.
        if (!t) return datos_.Celda(f, kTipo) + QLatin1Char('|') + datos_.Celda(f, kAnio) + QLatin1Char('|') + folio;
        return QString::number(t->codigo) + QLatin1Char('|') + QString::number(AnioDocumento(t->codigo, AnioDe(f))) +
               QLatin1Char('|') + ClaveDocumentoGuardada(t->codigo, folio);
    };
    // The typed text is passed in because this row's Folio cell still holds the earlier key.
    const QString propio = llave(fila, texto);
    for (int f = 0; f < datos_.Renglones(); ++f) {
        if (f == fila || datos_.Celda(f, kTipo).isEmpty()) continue;
        if (llave(f, datos_.Celda(f, kFolio)) != propio) continue;
        const int anio = AnioDe(f);
        // With anioEnDuplicado the message names the kind and key just typed, with the year of the
        // matching row when it has one ("... - 2023 - 120 ..."). Otherwise it quotes the kind and
        // key of the matching row and no year.
        const QString mensaje =
            politica_.anioEnDuplicado
                ? QStringLiteral("Este Documento ") + tipoTexto +
                      (anio > 0 ? QStringLiteral(" - ") + QString::number(anio) : QString()) + QStringLiteral(" - ") +
                      texto + QStringLiteral(" ya esta Registrado, Verifique...")
                : QStringLiteral("Este Documento ") + datos_.Celda(f, kTipo) + QStringLiteral(" - ") +
                      datos_.Celda(f, kFolio) + QStringLiteral(" ya esta Registrado, Verifique...");
        return deja(mensaje, Icono::Critico, kTituloDuplicado);
    }
    const int anio = AnioDocumento(tipo->codigo, AnioDe(fila));
    bool ok = false;
    const auto vigente = PagoVigente(con_, tipo->codigo, anio, texto, politica_.ordenVigentes, ok);
    // Has to be tested before `vigente`: an empty result means "not paid" only when the query
    // succeeded.
    if (!ok) {
        datos_.AbandonaEdicion();
        return catalogos::Validacion::Rechaza;
    }
    if (vigente) return deja(*vigente, Icono::Informacion, titulo_);
    // The supplier account is asked for at each validation, so a change made in the window counts
    // from the next key typed.
    Busqueda b = BuscaDocumento(con_, politica_, tipo->codigo, anio, texto,
                                cuentaProveedor_ ? cuentaProveedor_() : QString());
    // Where the document must stand in a chain, the chain row gives the row's values.
    if (b.estado == Busqueda::Estado::Encontrado && politica_.desdeCadena) {
        // Replaces the first result completely. A refusal here keeps the typed key whatever its
        // message, while a failure falls through to the common test below.
        b = DocumentoEnCadena(con_, tipo->codigo, anio, texto);
        if (b.estado == Busqueda::Estado::Rechazado) return deja(b.mensaje, Icono::Informacion, titulo_);
    }
    if (b.estado == Busqueda::Estado::Falla) {
        datos_.AbandonaEdicion();
        return catalogos::Validacion::Rechaza;
    }
    if (b.estado == Busqueda::Estado::Rechazado) {
        // A document that does not exist is the one refusal that leaves the row's earlier document
        // in place. It is recognised by its message text, so kNoExiste must stay distinct from the
        // other refusals.
        if (b.mensaje != kNoExiste) return deja(b.mensaje, Icono::Informacion, titulo_);
        Mensaje(b.mensaje, Icono::Informacion, titulo_);
        datos_.AbandonaEdicion();
        return catalogos::Validacion::Rechaza;
    }
    // A document that pays nothing or takes money back (a receipt whose retentions exceed its
    // lines) is no payment: counted in the total, it would not be among the documents stored.
    if (b.documento.importe <= Moneda()) return deja(kImporteNoPositivo, Icono::Informacion, titulo_);
    // Clears a year left over from another kind, which would otherwise still be read by AnioDe.
    if (!tipo->deAnioAnterior) datos_.PonCelda(fila, kAnio, QString());
    // Kept in the one spelling every payout stores and compares.
    datos_.PonCelda(fila, kFolio, ClaveDocumentoGuardada(tipo->codigo, texto));
    datos_.PonCelda(fila, kNombre, b.documento.nombre);
    datos_.PonCelda(fila, kImporte, ImagenMoneda(b.documento.importe, kImagenImporteDocumentos));
    datos_.PonCelda(fila, kReferencia, b.documento.referencia);
    if (politica_.columnaCta) datos_.PonCelda(fila, kCta, b.documento.cuenta);
    AvisaTotal();
    // Tells the grid the cell is already written, so the typed spelling does not replace the
    // stored one.
    return catalogos::Validacion::Escrita;
}

// True stops the edit. A year or key cannot be edited before the row has a kind; the cursor then
// goes to the first row's Tipo.
bool RejillaDocumentos::AntesEditar(int fila, int columna)
{
    if (!editable_ || columna > kFolio) return true;
    if (columna != kTipo && datos_.Celda(fila, kTipo).isEmpty()) {
        datos_.PonCursor(0, kTipo);
        return true;
    }
    return false;
}

void RejillaDocumentos::KeyPress(int& caracter)
{
    // A zero discards the key, so typing has no effect in the filled columns or in a closed grid.
    if (!editable_ || datos_.Col() > kFolio) caracter = 0;
}

// True means the key was used up here. Enter walks Tipo, Año, Folio and then the next row's Tipo;
// Esc walks the same path backwards.
bool RejillaDocumentos::TeclaEditor(int tecla)
{
    const int fila = datos_.Fila();
    const int col = datos_.Col();
    if (tecla == catalogos::tecla::kEnter) {
        if (col == kFolio) {
            // The row must exist before the cursor can move to it, so Enter on the last Folio adds
            // one first.
            if (fila == datos_.Renglones() - 1) datos_.AgregaRenglon();
            datos_.MueveA(fila + 1, kTipo);
            return true;
        }
        if (col < kFolio) {
            datos_.MueveA(fila, col + 1);
            return true;
        }
        return false;
    }
    // During an edit Esc is left to the grid. On the first row's Tipo it is consumed without
    // moving.
    if (tecla == catalogos::tecla::kEsc && !datos_.Editando()) {
        if (col > kTipo)
            datos_.MueveA(fila, col - 1);
        else if (fila > 0)
            datos_.MueveA(fila - 1, kFolio);
        return true;
    }
    return false;
}

// Returns true on every path because the removal is done here, after the question, and the grid
// must not delete a row itself.
bool RejillaDocumentos::AntesBorrarRenglon()
{
    const int fila = datos_.Fila();
    if (!editable_ || datos_.Col() != kTipo || datos_.Celda(fila, kTipo).isEmpty()) return true;
    const QString tipoTexto = datos_.Celda(fila, kTipo);
    const auto tipo = TipoDocumentoDeTexto(tipoTexto);
    QString anio;
    // Two wordings of the year: for 2023 the simple one gives " - 2023 - ", the other " - Año:
    // 2023 - ", and only for kinds of an earlier year.
    if (politica_.anioSimpleAlBorrar) {
        if (AnioDe(fila) > 0) anio = QStringLiteral(" - ") + QString::number(AnioDe(fila));
        anio += QStringLiteral(" - ");
    } else {
        anio = QStringLiteral(" - ");
        if (tipo && tipo->deAnioAnterior) anio += QStringLiteral("Año: ") + datos_.Celda(fila, kAnio) + QStringLiteral(" - ");
    }
    const QString pregunta = QStringLiteral("Desea ELIMINAR el Registro...") + tipoTexto + anio +
                             datos_.Celda(fila, kFolio) + QStringLiteral(" ?");
    if (Pregunta(pregunta, titulo_, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return true;
    {
        catalogos::RejillaDatos::Lote lote(datos_);
        datos_.AbandonaEdicion();
        datos_.QuitaRenglon(fila);
        CompletaRenglones();
        // After the removal this index names the row that moved up. If that row has no key, the
        // cursor returns to the first row.
        datos_.PonCursor(datos_.Celda(fila, kFolio).isEmpty() ? 0 : fila, kTipo);
    }
    AvisaTotal();
    return true;
}

}  // namespace provexa::pagos
