/*
 * Handles the retentions grid, whose rows are account levels followed by one amount. AntesMoverA
 * tidies and names each level as the cursor leaves it sideways, and on leaving the last level
 * checks the whole account for repetition and existence. ValidaCelda formats an amount, adds a row
 * when needed and has SumaRetenciones refresh the total. CuentaDe joins the levels into the key
 * that these checks compare, and an empty key means the row has no account.
 */
#include "treasury/recibos/rejilla_retenciones_recibo.h"

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/contexto_sesion.h"
#include "core/textos_moneda.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/reportes/lineas_reportes.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"

namespace provexa::recibos {

RejillaRetencionesRecibo::RejillaRetencionesRecibo(catalogos::RejillaDatos& datos, AnfitrionRetencionesRecibo& anfitrion,
                                                   std::vector<int> anchosCuenta, HazBusquedasLineas busquedas)
    : d_(datos), anfitrion_(anfitrion), anchos_(std::move(anchosCuenta)), b_(std::move(busquedas))
{
}

QString RejillaRetencionesRecibo::CuentaDe(const BusquedasLineas& b, int fila) const
{
    QStringList niveles;
    // Importe() is both the number of levels and the index of the amount column: three widths give
    // levels 0 to 2 and the amount in column 3.
    for (int c = 0; c < Importe(); ++c) niveles << d_.Celda(fila, c).trimmed();
    return b.clave(niveles, kTipoCuenta).trimmed();
}

void RejillaRetencionesRecibo::SumaRetenciones()
{
    TotalExacto total;
    // Blank cells are skipped before conversion. The sum is kept in an exact total whose value is
    // absent when it does not fit, and then the host is given blank text.
    for (int f = 0; f < d_.Renglones(); ++f)
        if (!d_.Celda(f, Importe()).trimmed().isEmpty()) total.Agrega(TextoAMoneda(d_.Celda(f, Importe())));
    anfitrion_.MuestraTotalRetenciones(
        total.Valor() ? ImagenMoneda(*total.Valor(), QStringLiteral("#,###,###,##0.00")) : QString());
    // Told once each time the total stops fitting, not on every recount while it does not.
    if (!total.Valor() && !totalExcedido_)
        Mensaje(reportes_tesoreria::kTotalesExcedidos, Icono::Informacion, anfitrion_.TituloRecibo());
    totalExcedido_ = !total.Valor();
}

bool RejillaRetencionesRecibo::AntesMoverA(int fila, int columna, int filaDestino, int colDestino)
{
    // With no account levels there is nothing to check, and the amount would be column 0.
    if (decidiendo_ || !anfitrion_.ReciboEditable() || Importe() == 0) return false;
    const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
    const BusquedasLineas b = b_(*ctx);
    // A level left is padded, or emptied when it holds no key.
    if (colDestino != columna && columna < Importe()) {
        bool ok = false;
        const qlonglong v = d_.Celda(fila, columna).trimmed().toLongLong(&ok);
        // With a width of 4, 12 becomes 0012; 0, a negative number or letters empty the cell. The
        // cell must be written before CuentaDe reads the row for the name.
        d_.PonCelda(fila, columna, ok && v > 0 ? RellenaCeros(v, anchos_[size_t(columna)]) : QString());
        anfitrion_.MuestraCuentaRetencion(b.nombreCuenta(CuentaDe(b, fila)));
    }
    // The account is complete only at its last level, so leaving an earlier level or the amount
    // ends here without a refusal.
    if (columna != Importe() - 1) return false;
    decidiendo_ = true;
    // The flag stays set through the message box and the focus change, so a check they set off
    // returns early; it is cleared just before the refusal is returned.
    const auto rechaza = [&](const QString& texto, const QString& titulo) {
        Mensaje(texto, Icono::Informacion, titulo);
        anfitrion_.FocoRetenciones();
        decidiendo_ = false;
        return true;
    };
    const QString cuenta = CuentaDe(b, fila);
    if (fila > 0) {
        for (int f = 0; f < d_.Renglones(); ++f) {
            const QString otra = CuentaDe(b, f);
            // The first row without an account ends the search, so rows after a gap are not
            // compared. It also means that an empty account never counts as a repeat of another.
            if (otra.isEmpty()) break;
            if (f != fila && otra == cuenta) {
                // The whole row is emptied, amount included: if rows 0 and 2 hold the same account
                // and row 2 is being left, row 2 is the one cleared.
                for (int c = 0; c <= Importe(); ++c) d_.PonCelda(fila, c, QString());
                return rechaza(textos::kDuplicadoRetencion, textos::kTituloDuplicado);
            }
        }
    }
    const QString nombre = cuenta.isEmpty() ? QString() : b.nombreCuenta(cuenta);
    anfitrion_.MuestraCuentaRetencion(nombre);
    // An unknown or empty account is refused only on the way right. Going left, or straight up or
    // down where colDestino equals columna, is allowed, so the user can go back and correct a
    // level.
    if (nombre.isEmpty() && columna < colDestino) {
        d_.PonCelda(fila, Importe(), QString());
        d_.PonCursor(fila, 0);
        return rechaza(textos::kCuentasIncorrectas + QLatin1Char('\n') + textos::kSegundoTexto, textos::kTituloCuentas);
    }
    // The amount is rewritten in its standard form only for an account that is a last level in the
    // catalogue.
    if (!cuenta.isEmpty() && b.esUltimoNivel(cuenta, kTipoCuenta))
        d_.PonCelda(fila, Importe(), TextoCifra(TextoAMoneda(d_.Celda(fila, Importe()))));
    decidiendo_ = false;
    return false;
}

void RejillaRetencionesRecibo::CursorMovido(int filaAntes, int colAntes)
{
    const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
    const BusquedasLineas b = b_(*ctx);
    // Moving down from a row without an account brings the cursor back to that row's first level,
    // which prevents gaps while going down.
    if (filaAntes < d_.Fila() && CuentaDe(b, filaAntes).isEmpty()) {
        d_.PonCursor(filaAntes, 0);
        return;
    }
    // Reaching the amount from the same column or from its right goes to the first level: with
    // three levels, (1, 3) to (2, 3) ends at (2, 0). Coming from a level on its left, the cursor
    // stays on the amount.
    if (colAntes >= d_.Col() && d_.Col() == Importe()) d_.PonCursor(d_.Fila(), 0);
}

catalogos::Validacion RejillaRetencionesRecibo::ValidaCelda(int fila, int columna, const QString& texto)
{
    if (anfitrion_.CancelandoRecibo() || columna != Importe()) return catalogos::Validacion::Acepta;
    const QString t = texto.trimmed();
    if (!t.isEmpty() && ImporteReciboExcede(t)) {
        Mensaje(textos::kImporteExcede, Icono::Informacion, anfitrion_.TituloRecibo());
        return catalogos::Validacion::Rechaza;
    }
    d_.PonCelda(fila, columna,
                t.isEmpty() ? QString() : ImagenMoneda(TextoAMoneda(t), QStringLiteral("#,###,###,##0.00")));
    int colCursor = 0;
    // Adding the row first guarantees that fila + 1 exists for the cursor move after an accepted
    // amount.
    if (fila == d_.Renglones() - 1) {
        d_.AgregaRenglon();
        colCursor = 1;
    }
    if (t.isEmpty()) {
        d_.PonCursor(fila, colCursor);
        return catalogos::Validacion::Escrita;
    }
    SumaRetenciones();
    d_.PonCursor(fila + 1, 0);
    return catalogos::Validacion::Escrita;
}

bool RejillaRetencionesRecibo::AntesBorrarRenglon()
{
    const int fila = d_.Fila();
    if (!anfitrion_.ReciboEditable() || fila < 0 || fila >= d_.Renglones()) return true;
    if (Pregunta(textos::kEliminarRenglon, anfitrion_.TituloRecibo(), Botones::SiNo, Icono::Pregunta) !=
        Respuesta::Si)
        return true;
    d_.QuitaRenglon(fila);
    // The added row keeps the count unchanged, and the recount below must follow the removal so
    // the deleted amount leaves the total.
    d_.AgregaRenglon();
    d_.PonCursor(std::min(fila, d_.Renglones() - 1), 0);
    SumaRetenciones();
    anfitrion_.FocoRetenciones();
    return true;
}

void RejillaRetencionesRecibo::KeyPress(int& caracter) { FiltraTeclaRejillaRecibo(d_, caracter); }

bool RejillaRetencionesRecibo::TeclaEditor(int tecla)
{
    // Importe() is passed as the level count, so Enter can copy account levels from the row above
    // but not the amount.
    return tecla == catalogos::tecla::kEnter &&
           EnterRejillaRecibo(d_, Importe(), [this] { anfitrion_.FocoGuardar(); });
}

bool RejillaRetencionesRecibo::TeclaEditor2(int tecla)
{
    return EscAbajoRejillaRecibo(d_, tecla, anfitrion_.PermiteAgregarRenglon());
}

}  // namespace provexa::recibos
