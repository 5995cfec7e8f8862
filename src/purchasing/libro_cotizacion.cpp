/*
 * Lays out each supplier's request for quotation as a worksheet and saves it as its own workbook.
 * GenerarArchivos goes through the suppliers by their 1-based number, gets the path from
 * ArchivoCotizacion, makes the folder, and only then fills and saves a new workbook.
 * HojaCotizacion::Llena writes the sheet from top to bottom: a heading at fixed rows down to 14,
 * one row per product line, and a foot whose rows are counted from the last product row. Texts
 * pass through Celda and figures through Numero, which decides how Excel takes them.
 */
#include "purchasing/libro_cotizacion.h"

#include "core/hoja_calculo.h"
#include "core/rutas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::compras {
namespace {

// Keeps references to the workbook and the documents, not copies, so an object must not outlive
// either; LlenaLibroCotizacion uses it as a temporary for a single call.
class HojaCotizacion {
public:
    HojaCotizacion(LibroExcel& libro, const DocumentosCotizacion& d) : libro_(libro), d_(d) {}

    // `n` is 1-based and not checked here: it must lie between 1 and the number of suppliers.
    // Three row marks place what follows the heading: `e` the last product row, `g` the last row
    // of the supplier's answers, `h` the last row of the closing text. With 3 lines, e = 17, g =
    // 24 and h = 32, so the signature starts at row 34; with `nelvaro` set, g = 25, h = 39 and it
    // starts at row 41.
    void Llena(int n)
    {
        const ProveedorCotizacion& p = d_.proveedores[size_t(n - 1)];
        const char* columnas[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
        const double anchos[] = {16, 36, 10, 11, 11, 9, 11, 11};
        for (int i = 0; i < 8; ++i) {
            const QString c = QString::fromLatin1(columnas[i]);
            AnchoColumnas(libro_, c + QLatin1Char(':') + c, anchos[i]);
        }
        Celda(QStringLiteral("A1"), d_.empresa.institucion, 11, true);
        CombinaCeldas(libro_, QStringLiteral("A1:H1"), xl::Centro, xl::Centro);
        Celda(QStringLiteral("A2"), QStringLiteral("SOLICITUD DE COTIZACION"), 10, true);
        CombinaCeldas(libro_, QStringLiteral("A2:H2"), xl::Centro, xl::Centro);
        Celda(QStringLiteral("F3"), d_.FechaHora());
        CombinaCeldas(libro_, QStringLiteral("F3:G3"), xl::Centro, xl::Centro);
        Celda(QStringLiteral("A4"), QStringLiteral("Cotización No."));
        Numero(QStringLiteral("B4"), QString::number(d_.consecCOM));
        Numero(QStringLiteral("C4"), QString::number(d_.grupo));
        Numero(QStringLiteral("D4"), QString::number(n));
        Celda(QStringLiteral("F4"), QStringLiteral("Tipo:"));
        Celda(QStringLiteral("G4"), d_.TextoTipo());
        Celda(QStringLiteral("A6"), p.nombre);
        Celda(QStringLiteral("A7"), p.domicilio);
        Celda(QStringLiteral("A8"), p.lugar);
        Celda(QStringLiteral("A9"), p.telefono);
        Celda(QStringLiteral("A11"), QStringLiteral("EL DEPARTAMENTO DE COMPRAS SOLICITA DE LA MANERA MAS ATENTA"));
        Celda(QStringLiteral("A12"), QStringLiteral("LA COTIZACION DE LOS SIGUIENTES PRODUCTOS:"));
        const char* titulos[] = {"P R O D U C T O", "CANTIDAD", "UNID.", "MARCA", "T.ENTREGA", "P.UNITARIO", "IMPORTE"};
        // The titles start one column to the right, B14 to H14: the product code in column A has
        // no title of its own.
        for (int i = 0; i < 7; ++i) Celda(QString::fromLatin1(columnas[i + 1]) + QStringLiteral("14"), QString::fromLatin1(titulos[i]));
        BordeCeldas(libro_, QStringLiteral("A14:H14"), xl::Continua, xl::Delgada, xl::BordeInferior);

        // Starts on the title row and is raised before each line, so the first product lands on
        // row 15. Without lines it stays at 14 and the foot follows the titles directly.
        int e = 14;
        // The lines are written as they come, with no selection made here. Columns F to H have
        // titles but receive no value.
        for (const LineaCotizacion& l : d_.lineas) {
            ++e;
            Celda(A(e), l.codigo.trimmed());
            Celda(QStringLiteral("B%1").arg(e), l.descripcion);
            Numero(QStringLiteral("C%1").arg(e), l.cantidad.Texto());
            FormatoNumeroCeldas(libro_, QStringLiteral("C%1").arg(e), QStringLiteral("#,###,##0.00"));
            Celda(QStringLiteral("D%1").arg(e), l.unidad.trimmed());
            Celda(QStringLiteral("E%1").arg(e), l.marcaProducto.trimmed());
        }
        const bool nelvaro = d_.empresa.nelvaro;
        // The extra row for "Vigencia de la cotización:" pushes the whole foot down by one, which
        // is why everything below counts from `g` and not from `e`.
        const int g = e + (nelvaro ? 8 : 7);
        Celda(A(e + 2), QStringLiteral("ESPECIFICACIONES:"));
        Celda(QStringLiteral("B%1").arg(e + 2), d_.Especificacion1());
        Celda(A(e + 3), d_.Especificacion2());
        Celda(QStringLiteral("G%1").arg(e + 3), QStringLiteral("SUBTOTAL :"));
        Celda(QStringLiteral("G%1").arg(e + 4), QStringLiteral("I.V.A.   :"));
        Celda(QStringLiteral("G%1").arg(e + 5), QStringLiteral("T O T A L:"));
        Celda(A(e + 6), QStringLiteral("Cotizó (Nombre y Firma)  :"));
        Celda(QStringLiteral("E%1").arg(e + 6), QStringLiteral("Tipo Moneda:"));
        Celda(A(e + 7), QStringLiteral("Forma de Pago:"));
        Celda(QStringLiteral("E%1").arg(e + 7), QStringLiteral("Fecha y Hora de Cotización:"));
        if (nelvaro) Celda(A(e + 8), QStringLiteral("Vigencia de la cotización:"));
        Celda(A(g + 1), QStringLiteral("OBSERVACIONES:"));
        Celda(A(g + 4), QStringLiteral("LAS PROPUESTAS QUE NO CONTEMPLEN ALGUN REQUISITO SOLICITADO, NO SE TOMARAN EN CUENTA "
                                       "PARA LA PRESENTE COMPRA."));
        int h = 0;
        if (nelvaro) {
            // Writes a fixed number of foot rows, empty where `pie` has fewer entries, so `h` can
            // be a fixed distance from `g` however short the foot is.
            for (int i = 0; i < kLineasPieCotizacion; ++i)
                Celda(A(g + 5 + i), i < d_.empresa.pie.size() ? d_.empresa.pie[i] : QString());
            h = g + 14;
        } else {
            Celda(A(g + 5), QStringLiteral("AGRADECEMOS SU ATENCION"));
            Celda(A(g + 6), QStringLiteral("SI LA COTIZACION SE ELABORA EN HOJA PROPIA MEMBRETADA FAVOR DE RESPONDER O "
                                           "COMPLETAR LA INFORMACION REQUERIDA EN ESTA SOLICITUD."));
            Celda(A(g + 7), QStringLiteral("SU COTIZACION LA PUEDE HACER LLEGAR A ESTA OFICINA:"));
            Celda(A(g + 8), d_.empresa.oficina);
            h = g + 8;
        }
        Celda(A(h + 2), QStringLiteral("ATENTAMENTE:   DEPARTAMENTO DE COMPRAS."));
        Celda(A(h + 3), QStringLiteral("ELABORO: ") + d_.elaboro);

        ConfiguraPaginaExcel(libro_, true, false, xl::Vertical, xl::PapelCarta, 1, 1);
        libro_.HojaActiva().MuestraCuadricula(false);
    }

private:
    static QString A(int fila) { return QStringLiteral("A%1").arg(fila); }
    // Texts are written as texts: a description or a name that begins with "=" or looks like a
    // number is shown as typed, never taken as a formula.
    void Celda(const QString& celda, const QString& valor, float tamano = 9, bool negrita = false)
    {
        // The leading apostrophe makes Excel take the content as text: "=A1" goes in as "'=A1". An
        // empty value goes without it, so that the cell does not receive a lone apostrophe.
        FuenteCeldas(libro_, celda, valor.isEmpty() ? valor : QLatin1Char('\'') + valor, tamano, negrita, false,
                     xl::Ninguno);
    }
    // Passes the value without the apostrophe, so the cell can hold a number and take a number
    // format. Meant for figures only: a free text sent through here would lose the protection
    // Celda gives.
    void Numero(const QString& celda, const QString& valor) { FuenteCeldas(libro_, celda, valor, 9, false, false, xl::Ninguno); }

    LibroExcel& libro_;
    const DocumentosCotizacion& d_;
};

}  // namespace

void LlenaLibroCotizacion(LibroExcel& libro, const DocumentosCotizacion& d, int n) { HojaCotizacion(libro, d).Llena(n); }

QString ArchivoCotizacion(const QString& carpetaPrograma, const DocumentosCotizacion& d, int n)
{
    // The relative path is joined with "/", the same separator GenerarArchivos uses to cut the
    // folder off the finished path; change both together.
    return RutaCompletaArchivo(kCarpetaCotizaciones + QStringLiteral("/Cotizacion No. ") + d.Numero(n) +
                                   QStringLiteral(".xlsx"),
                               carpetaPrograma);
}

// A result shorter than the supplier list means that something failed. If the second of three
// workbooks cannot be saved, the first and third are returned; with no suppliers the list is empty
// and no folder is made.
QStringList GenerarArchivos(const DocumentosCotizacion& d, const QString& carpetaPrograma)
{
    QStringList escritos;
    for (int n = 1; n <= int(d.proveedores.size()); ++n) {
        const QString archivo = ArchivoCotizacion(carpetaPrograma, d, n);
        // All the files share one folder, so a failure here would repeat for the rest: the loop
        // ends and returns what was already written.
        if (!CreaRutaCompleta(RutaHastaSeparador(archivo, QStringLiteral("/")))) return escritos;
        // A new workbook for each supplier, so nothing from the previous sheet remains in the next
        // one.
        LibroExcel libro;
        LlenaLibroCotizacion(libro, d, n);
        QString error;
        if (!libro.Guarda(archivo, &error)) {
            Mensaje(textos::cotizacion::kLibroNoGuardado + archivo, Icono::Exclamacion, textos::cotizacion::kTituloLibro);
            continue;
        }
        escritos << archivo;
    }
    return escritos;
}

}  // namespace provexa::compras
