/*
 * Prints a document by walking a layout's entries in order, as many times as its lines need pages.
 * InterpretaFormatoImpresion reads the layout and hands it to ImprimeConFormato, which turns
 * control characters into mode entries, refuses layouts that cannot print, opens the job and runs
 * the walk. Recorrido keeps the state that lasts from page to page: the last line taken, the line
 * template and the current print template. Values come from the DocumentoFormato, whose Fallo is
 * asked after they are read, and a failure abandons the whole job.
 */
#include "ui/interpreta_formato.h"

#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "platform/dialogs/dialogos.h"
#include "ui/formatos_impresion.h"

#include <algorithm>
#include <array>

namespace provexa::ui {

namespace {

// The width counts both backslashes: 6 gives a backslash, four blanks and a backslash. Widths
// below 2 still give the two backslashes.
QString CampoTexto(int ancho) { return QLatin1Char('\\') + QString(std::max(0, ancho - 2), QLatin1Char(' ')) + QLatin1Char('\\'); }

// The code must lie in 50 to 59, since the index is not checked here; Campo tests the range first.
// Code 53 takes index 3 and gives mode 6.
int ModoDeCodigo(int codigo)
{
    static constexpr std::array<int, 10> kModos{0, 1, 2, 6, 11, 8, 12, 9, 3, 4};  // 50 .. 59
    return kModos[size_t(codigo - 50)];
}

// The walk of one printout.
class Recorrido {
public:
    Recorrido(const std::vector<EntradaFormato>& entradas, DocumentoFormato& doc, impresion::Impresora& imp)
        : entradas_(entradas), doc_(doc), imp_(imp)
    {
    }

    // Looks ahead without moving `cursor_`. Lines left that are not printable do not count, so
    // they cause no extra page.
    bool QuedanRenglones() const
    {
        for (int r = cursor_ + 1; r <= doc_.Renglones(); ++r)
            if (doc_.RenglonImprimible(r)) return true;
        return false;
    }

    // False when the document failed.
    bool Recorre()
    {
        bool enBloque = false;
        for (const EntradaFormato& e : entradas_) {
            const int c = e.Codigo;
            if (c == 0) {
                imp_.ImprimeLinea(QStringLiteral(" "));
                continue;
            }
            if (c == 77) {
                enBloque = true;
                // Kept in a member because Bloque needs it only later, when the 88 entry is
                // reached.
                renglonesPorHoja_ = e.RenglonesPorHoja;
                continue;
            }
            if (c == 88) {
                // An 88 with no open block is passed over. Such a layout gets this far only for a
                // document without printable lines.
                if (!enBloque) continue;
                enBloque = false;
                if (!Bloque()) return false;
                continue;
            }
            if (enBloque) {
                // The line template is collected on the first walk only; collecting it again on
                // later pages would print each field of a line repeatedly.
                if (primera_) detalle_.push_back(e);
                continue;
            }
            // Codes 77 and 88 were handled above, so a CodigoMaximoCampo beyond them does not turn
            // them into fields.
            if (c >= 1 && c <= doc_.CodigoMaximoCampo()) {
                if (!Campo(e)) return false;
            } else if (c == 99) {
                const int col = NumeroInicial(e.Posicion);
                if (col != 0) imp_.Columna(col);
                imp_.ImprimeTexto(e.Mascara);
            }
        }
        primera_ = false;
        return true;
    }

private:
    bool Campo(const EntradaFormato& e)
    {
        const int c = e.Codigo;
        // The template is carried from entry to entry: a mask with neither "#" nor "X" prints
        // through the last one set. This runs before the code is examined, so an entry that prints
        // nothing can still change it.
        plantilla_ = PlantillaDeMascara(e.Mascara, false, plantilla_);
        if (!doc_.SinColumna(c)) imp_.Columna(NumeroInicial(e.Posicion));
        if (c == doc_.CodigoLogotipo()) {
            const QString logo = Parametros().EMP_Logotipo;
            if (!logo.trimmed().isEmpty()) imp_.ImprimeImagen(logo, 1.0, 0.2, 1.8, 1.8, true);
            return true;
        }
        if (c >= 50 && c <= 59) {
            imp_.ModoImpresion(ModoDeCodigo(c));
            return true;
        }
        if (c == 60) {
            imp_.SaltoPagina();
            return true;
        }
        if (!doc_.EsCampoEncabezado(c)) return true;  // a line field prints nothing in the header
        // Worked out again for each field because Bloque moves `cursor_` in the middle of a walk.
        // With 30 printable lines at 20 per page, a field after the block finds 10 left on the
        // first page and none on the second.
        doc_.FijaUltimaPagina(!QuedanRenglones());
        if (doc_.EsCodigoFecha(c)) {
            // A format that is not a number becomes 0, which prints dd/MM/yyyy through the
            // template of the mask.
            const int tipo = e.TipoFecha.toInt();
            const QDate fecha = doc_.FechaEncabezado(c);
            if (doc_.Fallo()) return false;
            // The date's template replaces `plantilla_` and so passes to later entries without a
            // mask of their own; the one from PlantillaDeValor below serves a single value.
            plantilla_ = doc_.PlantillaDeFecha(c, tipo, plantilla_);
            imp_.ImprimeCampo(plantilla_, doc_.TextoFecha(c, fecha, tipo));
            return true;
        }
        const QVariant v = doc_.ValorEncabezado(c);
        if (doc_.Fallo()) return false;
        if (v.isValid()) imp_.ImprimeCampo(doc_.PlantillaDeValor(c, v, plantilla_), v);
        return true;
    }

    // Prints the next document lines through `detalle_`, going on from where the previous page
    // left `cursor_`. False means that the document failed.
    bool Bloque()
    {
        int filas = 0, continuaciones = 0;
        const bool unica = doc_.PasadaUnica();
        // `filas` counts printable lines only, so skipped ones take no room on the page. A
        // single-pass document ignores the limit and prints its remaining lines here.
        while ((unica || filas < renglonesPorHoja_) && cursor_ < doc_.Renglones()) {
            ++cursor_;
            if (!doc_.RenglonImprimible(cursor_)) continue;
            ++filas;
            for (const EntradaFormato& t : detalle_) {
                plantilla_ = PlantillaDeMascara(t.Mascara, true, plantilla_);
                if (t.Codigo == 99 && doc_.ConstantesEnDetalle()) {
                    const int col = NumeroInicial(t.Posicion);
                    if (col != 0) imp_.Columna(col);
                    imp_.ImprimeTexto(t.Mascara);
                    continue;
                }
                if (!doc_.EsCampoRenglon(t.Codigo)) continue;
                const QVariant v = doc_.ValorRenglon(t.Codigo, cursor_, t, plantilla_);
                if (doc_.Fallo()) return false;
                // Tested before the column is set, so that a line without this value leaves the
                // print position where it was.
                if (!v.isValid()) continue;
                const int col = NumeroInicial(t.Posicion);
                if (col != 0) imp_.Columna(col);
                imp_.ImprimeCampo(plantilla_, v);
            }
            imp_.ImprimeLinea(QStringLiteral(" "));
            continuaciones += doc_.FinRenglon(imp_, cursor_);
            if (doc_.Fallo()) return false;
        }
        // The block keeps its height whatever number of lines it holds.
        const int altura = doc_.AlturaBloque(renglonesPorHoja_);
        // Continuation lines use up height but not the row limit. With a height of 20, 12 lines
        // and 3 continuations leave 5 blanks; 18 lines and 3 continuations leave none.
        for (int k = filas + continuaciones; k < altura; ++k) imp_.ImprimeLinea(QStringLiteral(" "));
        return true;
    }

    // Held by reference, as are the document and the printer: the caller's list must outlive the
    // walk.
    const std::vector<EntradaFormato>& entradas_;
    DocumentoFormato& doc_;
    impresion::Impresora& imp_;
    std::vector<EntradaFormato> detalle_;
    QString plantilla_;
    // Number of the last document line taken, printable or not; 0 before the first.
    int cursor_ = 0;
    int renglonesPorHoja_ = 0;
    bool primera_ = true;
};

}  // namespace

// A "#" wins over an "X", and only a capital X counts. "X10" gives a field 10 wide in the header
// and 12 in the block; an "X" without a positive number counts as 0 and gives 2 in both.
QString PlantillaDeMascara(const QString& mascara, bool enDetalle, const QString& actual)
{
    if (mascara.contains(QLatin1Char('#'))) return mascara;
    const int x = int(mascara.indexOf(QLatin1Char('X')));
    if (x < 0) return actual;
    const int n = std::max(0, NumeroInicial(mascara.mid(x + 1)));
    if (enDetalle) return CampoTexto(n + 2);
    return CampoTexto(std::max(n, 2));
}

QString TextoFechaFormato(const QDate& f, int tipo)
{
    if (!f.isValid()) return {};
    switch (tipo) {
    case 1: return f.toString(QStringLiteral("dd"));
    case 2: return f.toString(QStringLiteral("MM"));
    case 3: return f.toString(QStringLiteral("yy"));
    case 4: return Mes2Letra(f.month(), 2);
    case 5: return f.toString(QStringLiteral("yyyy"));
    case 6: return TextoRangoFechas(f, f);
    case 8:
        return QStringLiteral("%1/%2/%3").arg(f.day(), 2, 10, QLatin1Char('0')).arg(Mes2Letra(f.month(), 1)).arg(f.year());
    default: return f.toString(QStringLiteral("dd/MM/yyyy"));
    }
}

// These widths include the two backslashes, so format 1 gets 4 for its two digits and format 5
// gets 6 for a four-digit year.
QString PlantillaFecha(int tipo, const QString& actual)
{
    if (tipo >= 1 && tipo <= 3) return CampoTexto(4);
    if (tipo == 4) return CampoTexto(5);
    if (tipo == 5) return CampoTexto(6);
    return actual;
}

std::vector<EntradaFormato> EntradasParaImprimir(const std::vector<EntradaFormato>& entradas)
{
    struct Control {
        QString secuencia;
        int codigo;
    };
    // The order of this table, not the order inside the constant, decides the order of the modes:
    // a text with SO before SI still gives 52 and then 53.
    static const std::array<Control, 6> kControles{{{QString(QChar(15)), 52},
                                                    {QString(QChar(18)), 50},
                                                    {QString(QChar(27)) + QLatin1Char('2'), 58},
                                                    {QString(QChar(27)) + QLatin1Char('0'), 59},
                                                    {QString(QChar(27)) + QLatin1Char('M'), 51},
                                                    {QString(QChar(14)), 53}}};
    std::vector<EntradaFormato> r;
    r.reserve(entradas.size());
    for (const EntradaFormato& e : entradas) {
        if (e.Codigo != 99) {
            r.push_back(e);
            continue;
        }
        bool control = false;
        for (const Control& k : kControles) {
            if (!e.Mascara.contains(k.secuencia)) continue;
            EntradaFormato modo;
            modo.Codigo = k.codigo;
            r.push_back(modo);
            control = true;
        }
        if (!control) r.push_back(e);
    }
    return r;
}

ResultadoFormato ImprimeConFormato(const FormatoLeido& formato, const QString& nombre, DocumentoFormato& documento,
                                   const QString& titulo, impresion::Impresora& imp)
{
    std::vector<EntradaFormato> entradas = EntradasParaImprimir(formato.entradas);
    // A kind that passes over the first entries checks and prints only the ones it walks.
    entradas.erase(entradas.begin(), entradas.begin() + std::min<ptrdiff_t>(std::max(0, documento.PrimeraEntrada()),
                                                                           ptrdiff_t(entradas.size())));

    // The block of lines: a 77 with its 88, and the rows per page of each.
    bool abierto = false, sinFin = false, sinRenglones = false, hayBloque = false, sinInicio = false;
    bool imprimeAlgo = false;
    int porHoja = 0;
    for (const EntradaFormato& e : entradas) {
        if (e.Codigo == 77) {
            // A second 77 before any 88 also leaves the first block without its end.
            if (abierto) sinFin = true;
            abierto = true;
            porHoja = e.RenglonesPorHoja;
        } else if (e.Codigo == 88) {
            if (!abierto) sinInicio = true;
            abierto = false;
            hayBloque = true;
            // An 88 with no 77 before it sets this flag too, as `porHoja` is still 0; the missing
            // start is tested first below, so its message is the one shown.
            if (porHoja <= 0) sinRenglones = true;
        } else if (!abierto && documento.EsCampoEncabezado(e.Codigo) &&
                   (e.Codigo == 99 ||
                    (e.Codigo >= 1 && e.Codigo <= documento.CodigoMaximoCampo() && (e.Codigo < 50 || e.Codigo > 60)))) {
            imprimeAlgo = true;  // a header field, the logo or a constant
        }
    }
    // Catches a block still open when the entries run out.
    if (abierto) sinFin = true;

    Recorrido recorrido(entradas, documento, imp);
    // Asked before the walk starts, so it tells whether the document has any printable line.
    // Without one, the faults of the block do not matter and the layout may still print its header
    // fields.
    const bool conRenglones = recorrido.QuedanRenglones();
    if (conRenglones && sinInicio) {
        Mensaje(textos::kFormatoSinInicioDetalle.arg(nombre), Icono::Exclamacion, titulo);
        return ResultadoFormato::Rechazado;
    }
    if (conRenglones && sinFin) {
        Mensaje(textos::kFormatoSinFinDetalle.arg(nombre), Icono::Exclamacion, titulo);
        return ResultadoFormato::Rechazado;
    }
    if (conRenglones && sinRenglones && !documento.PasadaUnica()) {
        Mensaje(textos::kFormatoSinRenglones.arg(nombre), Icono::Exclamacion, titulo);
        return ResultadoFormato::Rechazado;
    }

    // A layout that prints nothing would end as a job without pages, taken for a printout.
    if (!imprimeAlgo && !(conRenglones && hayBloque && !sinInicio)) {
        Mensaje(textos::kFormatoSinContenido.arg(nombre), Icono::Exclamacion, titulo);
        return ResultadoFormato::Rechazado;
    }
    imp.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    imp.IniciaDocumento(false, false, false);
    imp.ModoDocumento(true);
    imp.NombreTrabajo(documento.NombreDocumento());
    for (;;) {
        if (!recorrido.Recorre()) {
            imp.AbandonaDocumento();
            return ResultadoFormato::Fallo;
        }
        // Every walk through a block takes at least one line (the checks above), so the pages
        // end; a layout without a block prints once.
        if (!hayBloque || documento.PasadaUnica() || imp.Cancelado() || !recorrido.QuedanRenglones()) break;
        // The page break comes only between two walks, so the loop adds none after the last page.
        imp.SaltoPagina();
    }
    return imp.TerminaDocumento() ? ResultadoFormato::Impreso : ResultadoFormato::NoEntregado;
}

ResultadoFormato InterpretaFormatoImpresion(const QString& nombre, const ClaseFormato& clase, DocumentoFormato& documento,
                                            const QString& titulo, impresion::Impresora& imp)
{
    FormatoLeido formato;
    // The file is looked up by the trimmed name, while the messages show the name as it was given.
    const QString archivo = ArchivoFormato(nombre.trimmed(), clase.extension);
    switch (LeeFormatoImpresion(archivo, clase, formato)) {
    case LecturaFormato::Leido: break;
    case LecturaFormato::NoExiste:
        Mensaje(textos::kFormatoNoExiste.arg(nombre), Icono::Exclamacion, titulo);
        return ResultadoFormato::SinFormato;
    case LecturaFormato::Vacio:
        Mensaje(textos::kFormatoVacio.arg(nombre), Icono::Exclamacion, titulo);
        return ResultadoFormato::SinFormato;
    case LecturaFormato::Error:
        Mensaje(textos::MotivoIlegible(nombre, formato.motivo), Icono::Exclamacion, titulo);
        return ResultadoFormato::SinFormato;
    }
    return ImprimeConFormato(formato, nombre, documento, titulo, imp);
}

}  // namespace provexa::ui
