#pragma once
// The report printer: the one printing object of the program (gImpresora, sesion_impresion.h)
// through which every report and printed document goes. It composes pages on a character grid
// and hands the finished document to its destination (a PDF file here; the program installs
// the preview and real printers of the forms side).
//
// A report:
//   DatosEmpresa(name, tax id); IniciaDocumento(); [ConfiguraPagina(-1, -1, 2)];
//   Titulo(text); AgregaEncabezado(text, alignment) ...;
//   ImprimeFormato / ImprimeLinea / ImprimeTexto / ImprimeCampo / Columna / AvanzaLineas /
//   ModoImpresion ...; [SaltoPagina()]; TerminaDocumento().
// Each page of a report starts with the running head: the institution's name (bold, centred)
// with "Página n" at the right, the tax id, the title and the heading lines in the order they
// were added (in the letters of the body when the page starts; when the body fits the page, a
// head line too wide for them takes narrower ones; a body wider than the page narrows the whole
// document, head lines with it, so column headings stay over their columns; blanks before a
// right-aligned or centred line that do not fit are dropped). A line that no longer fits on the
// page starts the next one; blank lines that fall past the end of a page are dropped.
// `IniciaDocumento(false, false, false)` or `ModoDocumento(true)` (layout documents,
// pre-printed forms) print no running head.
//
// Units and codes:
//   Columns count characters of the current pitch from the left margin (`Columna(0)` is the
//   margin). Lines: 6 per inch, or 8 after `ModoImpresion(4)`. Paper: letter, portrait, 1/2 inch
//   margins; `ConfiguraPagina`'s orientation 2 is landscape (its other arguments are taken and
//   not used). Alignments of `Titulo`, `AgregaEncabezado` and `PiePagina`: 0 left, 1 right,
//   2 centred. `ImprimeImagen` positions and sizes are inches from the top-left corner of the
//   printable area.
//   `ModoImpresion`: 0 normal, 1 semi-compact, 2 compact, 6/7 double width on/off, 8/9
//   underline on/off, 11/12 bold on/off, 3 six and 4 eight lines per inch.
//   `AjustaEncabezado` clears the heading lines added so far (a printout that prints several
//   documents in one job sets title and headings again for each). `DefineColumnas` keeps the
//   list of column widths for the document; it does not move anything.
//
// Texts: control characters (a line break or a tab inside a value) print as blanks.
//
// Cancelling: `Cancela()` (the cancel dialog of the forms side) sets `Cancelado`; the job goes
// on as the report decides (reports print "** IMPRESION CANCELADA POR EL USUARIO **" and end
// the job, which is then delivered as far as it got).

#include "platform/printing/documento.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <concepts>
#include <memory>
#include <type_traits>

namespace provexa::impresion {

// Where a finished document goes.
class DestinoImpresion {
public:
    virtual ~DestinoImpresion() = default;
    // `titulo` is the report's title (may be empty). False when it could not be delivered.
    virtual bool Entrega(const Documento& documento, const QString& titulo) = 0;
};

// Writes each document to one PDF file (the same name every time).
class DestinoPdf final : public DestinoImpresion {
public:
    explicit DestinoPdf(QString archivo) : archivo_(std::move(archivo)) {}
    bool Entrega(const Documento& documento, const QString& titulo) override;
    const QString& Archivo() const { return archivo_; }

private:
    QString archivo_;
};

// Told how a job advances (the forms side shows a cancel dialog with it).
class ObservadorImpresion {
public:
    virtual ~ObservadorImpresion() = default;
    virtual void Inicia() {}
    virtual void Avanza(int pagina, int lineas) {}
    virtual void Termina() {}
};

// Any value a caller passes to a template, as a QVariant. An exact amount (a fixed-point type
// that gives its exact decimal text, as Moneda does) goes as that text, which the numeric
// fields print digit for digit.
template <typename T>
QVariant Variante(const T& v)
{
    if constexpr (requires { v.Diezmilesimos(); { v.Texto() } -> std::convertible_to<QString>; })
        return QVariant(QString(v.Texto()));
    else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, unsigned long>) return QVariant(qlonglong(v));
    else if constexpr (std::is_constructible_v<QVariant, const T&>) return QVariant(v);
    else return QVariant::fromValue(v);
}

class Impresora {
public:
    Impresora();
    ~Impresora();
    Impresora(const Impresora&) = delete;
    Impresora& operator=(const Impresora&) = delete;

    // Job.
    void DatosEmpresa(const QString& nombre, const QString& rfc);
    void IniciaDocumento(bool encabezado = true, bool titulos = true, bool numeroPagina = true);
    void ModoDocumento(bool activo);
    void ConfiguraPagina(int p1 = -1, int p2 = -1, int orientacion = -1, int p4 = -1);
    void Titulo(const QString& texto, int alineacion = 2);
    // The document's name, for the proposed file name and the preview (the title when empty).
    void NombreTrabajo(const QString& nombre) { nombreTrabajo_ = nombre; }
    void AgregaEncabezado(const QString& texto, int alineacion = 0, int p3 = 0, int p4 = 0);
    void AjustaEncabezado();
    void PiePagina(const QString& texto, int alineacion = 0);
    void DefineColumnas(const QString& lista);
    void SaltoPagina();
    // Ends the job and delivers the document; false when it could not be delivered (the PDF
    // file could not be written, the destination refused it). Nothing open: true.
    bool TerminaDocumento();
    // Drops the open job without delivering it: a document that failed half-way is neither
    // printed nor left open for the next job.
    void AbandonaDocumento();

    // Output.
    void ImprimeLinea(const QString& texto = {}, int ancho = 0, int columna = -1);
    void ImprimeTexto(const QString& texto, int ancho = 0, int columna = -1);
    void Columna(int n);
    void AvanzaLineas(int n = 1);
    void ImprimeFormato(const QString& plantilla, const QVariantList& valores);
    template <typename... V>
    void ImprimeFormato(const QString& plantilla, const V&... valores)
    {
        ImprimeFormato(plantilla, QVariantList{Variante(valores)...});
    }
    void ImprimeCampo(const QString& plantilla, const QVariant& valor, int columna = -1);
    void ModoImpresion(int codigo);
    void ImprimeImagen(const QString& archivo, double x, double y, double ancho, double alto, bool ajustar = true);

    // Read.
    int Pagina() const;
    int Renglon() const;
    int RenglonesLibres() const;
    bool Cancelado() const { return cancelado_; }
    bool EnDocumento() const { return enDocumento_; }
    QStringList Columnas() const { return columnas_; }

    // Control.
    void Cancela() { cancelado_ = true; }
    void EstableceDestino(std::shared_ptr<DestinoImpresion> destino) { destino_ = std::move(destino); }
    std::shared_ptr<DestinoImpresion> Destino() const { return destino_; }
    void EstableceObservador(ObservadorImpresion* o) { observador_ = o; }
    ObservadorImpresion* Observador() const { return observador_; }
    // The last document ended (for tests and re-sending).
    const Documento& UltimoDocumento() const { return ultimo_; }

private:
    struct LineaEncabezado {
        QString texto;
        int alineacion = 0;
    };
    // A head or foot line placed on a page: its run, the whole text and how it is aligned.
    struct LineaCabezaPuesta {
        size_t pagina = 0;
        size_t corrida = 0;
        QString texto;
        int alineacion = 0;
        Estilo pedido;
    };

    double AltoLinea() const { return ochoPorPulgada_ ? 9.0 : 12.0; }
    double Limite() const;             // bottom of the body area in points
    bool CabeLinea() const { return y_ + AltoLinea() <= Limite() + 1e-6; }
    bool ConCabeza() const { return !modoDocumento_ && (encabezado_ || titulos_ || numeroPagina_); }
    int LineasCabeza() const;
    void AsegurarTrabajo();
    void AsegurarPagina();             // a page open and the current line on it
    void AbrePagina();
    void CierraPagina();
    void ImprimeCabeza();
    void LineaAlineada(const QString& textoPedido, int alineacion, const Estilo& estilo);
    void ColocaCabeza(const LineaCabezaPuesta& l, double limite, bool angostar);
    void AcomodaCabezas();
    void Agrega(const QString& textoPedido);
    void FinLinea();
    void Avisa();
    void ReiniciaTrabajo();

    // Job state.
    bool enDocumento_ = false;
    bool cancelado_ = false;
    bool modoDocumento_ = false;
    bool encabezado_ = true, titulos_ = true, numeroPagina_ = true;
    QString nombre_, rfc_, titulo_, nombreTrabajo_;
    int alineacionTitulo_ = 2;
    std::vector<LineaEncabezado> encabezados_;
    LineaEncabezado pie_;
    std::vector<LineaCabezaPuesta> cabezas_;
    QStringList columnas_;
    bool horizontal_ = false;
    Documento doc_;
    Documento ultimo_;

    // Position.
    bool paginaAbierta_ = false;
    double y_ = 0;          // top of the current line
    double x_ = 0;          // current position on the line
    int renglon_ = 1;
    bool lineaAbierta_ = false;
    Estilo estilo_;
    bool ochoPorPulgada_ = false;
    int lineasDesdeAviso_ = 0;
    int lineasTotales_ = 0;

    std::shared_ptr<DestinoImpresion> destino_;
    ObservadorImpresion* observador_ = nullptr;
};

}  // namespace provexa::impresion
