/*
 * Prints the differences of one warehouse as a report with control breaks. ImprimeDiferencias
 * reads the whole listing, then walks it once, and Reporte prints each row while adding it to
 * three running totals: sub-line, line and general. A change of line or sub-line closes the
 * finished group and opens the next headings, so rows of one group must arrive together. Output
 * goes to the shared gImpresora, and a flag in Reporte remembers whether a figure was left blank.
 */
#include "inventory/physical/impresion_diferencias.h"

#include "core/parametros.h"
#include "inventory/physical/impresion_conteo.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::conteo {

namespace {

// A total line; a total that does not fit the money type takes a blank field as wide.
QString PlantillaTotal(bool importeConocido)
{
    const QString imagen = QStringLiteral("##,###,###.##0");
    // The label field is 15 wide, exactly the length of "Total SubLINEA:", so a longer label needs
    // a wider field. The whole line takes 1 + 90 + 15 + 15 + 14 = 135 characters, as wide as the
    // dashed rule of the headings.
    return QStringLiteral(" ") + QString(90, QLatin1Char(' ')) + QStringLiteral("\\") + QString(13, QLatin1Char(' ')) +
           QStringLiteral("\\  Regs. ##,### ") + (importeConocido ? imagen : impresion::CampoTexto(int(imagen.size())));
}

struct Total {
    int renglones = 0;
    TotalExacto importe;
};

class Reporte {
public:
    explicit Reporte(sql::Conexion& con) : con_(con) {}

    void Renglon(const RenglonDiferencia& r, bool noCapturados)
    {
        // A product without a cost has no value: it prints and adds 0, as it always has.
        const Moneda costo = r.costo.value_or(Moneda());
        // Both existences are stored NUMERIC(18,4) values, so their difference always fits.
        const Moneda diferencia = Moneda::Resta(r.fisica, r.teorica).value_or(Moneda());
        // An amount past the money type prints blank and leaves its totals unknown, never 0.00.
        const std::optional<Moneda> importe = Moneda::Producto(diferencia, costo);
        if (!importe) excedido_ = true;
        const QString texto = r.codigo + QLatin1Char(' ') + r.descripcion;
        const QString monto = importe ? importe->Texto() : QString();
        // For products not captured, r.fisica fills both the theoretical and the difference
        // columns and the physical one prints zero; the other listings print each figure in its
        // own column.
        if (noCapturados)
            gImpresora.ImprimeFormato(PlantillaRenglon(importe.has_value()),
                                      {texto, r.fisica.Texto(), Moneda().Texto(), r.fisica.Texto(), costo.Texto(), monto});
        else
            gImpresora.ImprimeFormato(PlantillaRenglon(importe.has_value()), {texto, r.teorica.Texto(), r.fisica.Texto(),
                                                                              diferencia.Texto(), costo.Texto(), monto});
        // The loop takes addresses so that the three totals change in place. A row whose amount
        // did not fit still counts as a row in each of them.
        for (Total* t : {&sublinea_, &linea_, &general_}) {
            ++t->renglones;
            t->importe.Agrega(importe);
        }
    }

    void EncabezadoLinea(int linea)
    {
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(QStringLiteral("LINEA: ") + QString::number(linea) + QLatin1Char(' ') +
                                (linea > 0 ? Nombre(QStringLiteral("SELECT LIN_Descripcion FROM GEN_Linea WHERE LIN_Clave = ?"),
                                                    {linea})
                                           : QStringLiteral("* SIN LINEA *")));
    }

    // The lookup needs both keys, because a sub-line is identified within its line; if either is 0
    // the catalogue is not read.
    void EncabezadoSublinea(int linea, int sublinea)
    {
        gImpresora.ImprimeLinea(
            QStringLiteral("     SubLINEA: ") + QString::number(sublinea) + QLatin1Char(' ') +
            (linea > 0 && sublinea > 0
                 ? Nombre(QStringLiteral("SELECT SLI_Descripcion FROM GEN_SubLinea WHERE LIN_Clave = ? AND SLI_Clave = ?"),
                          {linea, sublinea})
                 : QStringLiteral("* SIN SubLINEA *")));
        gImpresora.AvanzaLineas();
    }

    void CierraSublinea() { Cierra(sublinea_, QStringLiteral("Total SubLINEA:")); }
    void CierraLinea() { Cierra(linea_, QStringLiteral("Total LINEA:")); }
    void CierraGeneral() { Cierra(general_, QStringLiteral("Total General:")); }

private:
    // A catalogue name, or the not-found text when the row is missing.
    QString Nombre(const QString& sql, const QVariantList& v)
    {
        const auto rs = con_.Ejecuta(sql, v);
        // A failed query and a missing row give the same text, so a heading problem does not stop
        // the report.
        if (!rs || rs->EOF_()) return QStringLiteral("* NO ESTA DADA DE ALTA *");
        return NuloATexto(rs->Campo(0)).trimmed();
    }
    // Prints the total of a finished group and resets it, which lets the same member serve the
    // next group. A total without rows prints nothing.
    void Cierra(Total& t, const QString& etiqueta)
    {
        const std::optional<Moneda> importe = t.importe.Valor();
        if (t.renglones > 0) {
            // A total may not fit although its rows did, so it raises the flag too.
            if (!importe) excedido_ = true;
            gImpresora.ImprimeFormato(PlantillaTotal(importe.has_value()),
                                      {etiqueta, t.renglones, importe ? importe->Texto() : QString()});
        }
        t = {};
    }

    sql::Conexion& con_;
    Total sublinea_, linea_, general_;
    bool excedido_ = false;

public:
    // Whether an amount or total was left blank because it did not fit the money type.
    bool Excedido() const { return excedido_; }
};

}  // namespace

QString TituloDiferencias(OpcionDiferencias opcion, const QDate& fecha)
{
    // The enumerator's value is the index, so the suffixes must keep the order of
    // OpcionDiferencias and a new option needs its own entry.
    static const QString kSufijos[] = {QStringLiteral(" (TODOS los productos)"), QStringLiteral(" (SOLO lo capturado)"),
                                       QStringLiteral(" (NO capturados)")};
    return QStringLiteral("Diferencias de Inventario Físico al ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) +
           kSufijos[int(opcion)];
}

ResultadoImpresion ImprimeDiferencias(sql::Conexion& con, int empresa, int almacen, OpcionDiferencias opcion, int orden,
                                      const QDate& fecha)
{
    const bool noCapturados = opcion == OpcionDiferencias::NoCapturado;
    // Options other than NoCapturado read the listing with the same argument 0; within this
    // function only the title tells them apart.
    const auto renglones = LeeListado(con, empresa, noCapturados ? 1 : 0, orden, almacen);
    if (!renglones) return ResultadoImpresion::Fallo;
    // An empty listing starts no job.
    if (renglones->empty()) return ResultadoImpresion::SinRenglones;

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(TituloDiferencias(opcion, fecha));
    gImpresora.AgregaEncabezado(
        QStringLiteral(" ----------------------- P R O D U C T O ------------------------      --------------------- "
                       "E X I S T E N C I A ----------------------"));
    gImpresora.AgregaEncabezado(
        QStringLiteral(" Codigo   D e s c r i p c i ó n                                         Teórica        Física    "
                       "Diferencia         Costo       Importe"));
    gImpresora.AgregaEncabezado(QStringLiteral(" ") + QString(134, QLatin1Char('-')));
    gImpresora.AvanzaLineas(1);

    Reporte reporte(con);
    bool primero = true;
    int linea = 0, sublinea = 0;
    for (const RenglonDiferencia& r : *renglones) {
        if (primero || r.linea != linea) {
            if (!primero) {
                // The inner total goes first, so it prints above the total of the line that
                // contains it.
                reporte.CierraSublinea();
                reporte.CierraLinea();
            }
            linea = r.linea;
            sublinea = r.sublinea;
            reporte.EncabezadoLinea(linea);
            reporte.EncabezadoSublinea(linea, sublinea);
        } else if (r.sublinea != sublinea) {
            reporte.CierraSublinea();
            sublinea = r.sublinea;
            reporte.EncabezadoSublinea(linea, sublinea);
        }
        // Cleared only after the break test, which must not close totals before the first row.
        primero = false;
        reporte.Renglon(r, noCapturados);
    }
    // No later row closes the last groups, so they are closed here. The empty listing has already
    // returned, so each of the three totals has at least one row.
    reporte.CierraSublinea();
    reporte.CierraLinea();
    gImpresora.AvanzaLineas();
    reporte.CierraGeneral();
    const bool impreso = gImpresora.TerminaDocumento();
    if (reporte.Excedido()) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, TituloDiferencias(opcion, fecha));
    // A job that does not end well gives Fallo as a failed read does, although rows were already
    // sent to the printer object.
    return impreso ? ResultadoImpresion::Impreso : ResultadoImpresion::Fallo;
}

}  // namespace provexa::conteo
