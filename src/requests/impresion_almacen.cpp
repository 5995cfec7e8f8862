/*
 * Prints a warehouse request by filling the codes of a chosen layout. ImprimeSolicitudAlmacen
 * drives the job: it has the layout chosen, reads the stored header again, looks up the cost
 * centre's name and hands a DocumentoAlmacen to the layout interpreter, which asks that object for
 * its values code by code. Header values come from two sources, the stored copy in d_.guardado and
 * the request held by the form, so the two can differ when the form has unsaved changes. The
 * document refers to the form's request and its lines without copying them, so the request must
 * stay alive and unchanged until printing ends.
 */
#include "requests/impresion_almacen.h"

#include <algorithm>

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "requests/carga_solicitud.h"
#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes::almacen {

// Fills the result query by query, so after a false return it may be partly filled and should not
// be printed.
bool LeeAlmacenImpreso(const ConexionRef& con, int32_t folio, AlmacenImpreso& a)
{
    a = AlmacenImpreso();
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT SOL_Folio, SOL_Fecha, SOL_Direccion, SOL_SubDireccion, "
                                                     "SOL_Departamento, SOL_Recibe, SOL_Usuaruio FROM INV_SolicitudAlmacen "
                                                     "WHERE SOL_Folio = ?"),
                                      {folio});
    if (!rs) return false;
    // A null recordset means the query failed, while an empty one is a valid answer; here it ends
    // the read before the lookups that need the header's keys.
    if (rs->EOF_()) return true;
    a.folio = NuloALargo(rs->Campo(QStringLiteral("SOL_Folio")));
    a.fecha = NuloAFecha(rs->Campo(QStringLiteral("SOL_Fecha")));
    a.direccion = NuloALargo(rs->Campo(QStringLiteral("SOL_Direccion")));
    // A negative key becomes 0, which also skips the sub-direction lookup below.
    a.subdireccion = std::max<int32_t>(0, NuloALargo(rs->Campo(QStringLiteral("SOL_SubDireccion"))));
    a.departamento = NuloALargo(rs->Campo(QStringLiteral("SOL_Departamento")));
    a.recibe = NuloATexto(rs->Campo(QStringLiteral("SOL_Recibe")));
    const int32_t usuario = NuloALargo(rs->Campo(QStringLiteral("SOL_Usuaruio")), -1);

    // One query brings both holders: for direction 3 and department 12 it asks for rows (3, 0),
    // the direction itself, and (3, 12).
    const RecordsetRef dire = EjecutaSP(con, false,
                                        QStringLiteral("SELECT DYD_ClaveDepa, DYD_TitularDD FROM GEN_DirecDepa "
                                                       "WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa IN (0, ?)"),
                                        {a.direccion, a.departamento});
    if (!dire) return false;
    for (; !dire->EOF_(); dire->MoveNext()) {
        const int32_t depa = NuloALargo(dire->Campo(QStringLiteral("DYD_ClaveDepa")));
        const QString titular = NuloATexto(dire->Campo(QStringLiteral("DYD_TitularDD")));
        if (depa == 0) a.titularDire = titular;
        // Without the test for 0, a request with no department would match the direction's own row
        // and print its holder as the department's.
        if (depa != 0 && depa == a.departamento) a.titularDepa = titular;
    }
    if (a.subdireccion > 0) {
        const RecordsetRef sd = EjecutaSP(con, false,
                                          QStringLiteral("SELECT SDD_NombreSD, SDD_TitularSD FROM GEN_SubDirecDepa "
                                                         "WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                                          {a.direccion, a.subdireccion});
        if (!sd) return false;
        if (!sd->EOF_()) {
            a.nombreSD = NuloATexto(sd->Campo(QStringLiteral("SDD_NombreSD")));
            a.titularSD = NuloATexto(sd->Campo(QStringLiteral("SDD_TitularSD")));
        }
    }
    const RecordsetRef u =
        EjecutaSP(con, false, QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = ?"), {usuario});
    if (!u) return false;
    if (!u->EOF_()) a.nombreUsuario = NuloATexto(u->Campo(QStringLiteral("Usuario_Nombre")));
    return true;
}

// The parameters are moved from, so renglones_ is built from con_ and d_; this relies on both
// being declared before it in the class.
DocumentoAlmacen::DocumentoAlmacen(ConexionRef con, const SolicitudAlmacen& s, Datos datos)
    : con_(std::move(con)), s_(s), d_(std::move(datos)),
      renglones_(con_, d_.empresa, s_.encabezado.destino, d_.nombreEmpresa, d_.enlaceContable, d_.contable)
{
    // The document's lines are the rows with a product code.
    for (const LineaSolicitud& l : s_.lineas.Todas())
        if (!l.Vacia()) lineas_.push_back(&l);
}

// Leaves 2, 3, 5 to 7 and 10 to 15. Codes 8 and 9 fall inside the span but are header values,
// answered by ValorEncabezado.
bool DocumentoAlmacen::EsCampoRenglon(int c) const { return (c >= 2 && c <= 15) && c != 4 && c != 8 && c != 9; }

QDate DocumentoAlmacen::FechaEncabezado(int codigo)
{
    // The request's date; a warehouse request keeps no time of its own for code 17.
    return codigo == 16 ? d_.guardado.fecha : QDate();
}

QVariant DocumentoAlmacen::ValorEncabezado(int c)
{
    const EncabezadoAlmacen& e = s_.encabezado;
    const AlmacenImpreso& g = d_.guardado;
    // "Quien recibe" is printed in pieces of 100 characters.
    if (c >= 37 && c <= 45) return e.recibe.mid((c - 36) * 100, 100);
    switch (c) {
    case 1: return g.folio;
    // An unset warehouse prints blank, unlike the stored keys of codes 18, 20 and 22, which print
    // their 0.
    case 8: return e.almacen > 0 ? QString::number(e.almacen) : QString();
    case 9: return e.nombreAlmacen;
    case 18: return g.direccion;
    case 19: return g.titularDire;
    case 20: return g.departamento;
    case 21: return g.titularDepa;
    case 22: return g.subdireccion;
    case 23: return g.nombreSD;
    case 24: return g.titularSD;
    // The stored text, whole; code 33 and its continuations print the form's text instead.
    case 25: return g.recibe;
    case 28: return e.direccion > 0 ? e.etiquetaDire : QString();
    case 29: return e.departamento > 0 ? e.etiquetaDepa : QString();
    case 31: return e.centroCosto.trimmed();
    case 32:
    case 35: return e.etiquetaDestino;
    // The first piece, characters 0 to 99. Code 37 continues with 100 to 199 and code 45 ends with
    // 900 to 999; a piece past the end of the text is empty.
    case 33: return e.recibe.left(100);
    case 34: return e.destino;
    case 48: {
        const QString fecha =
            e.fechaSituacion.isValid() ? e.fechaSituacion.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        return fecha + QLatin1Char(' ') + e.horaSituacion;
    }
    case 68: return d_.nombreCCosto;
    case 69: return g.nombreUsuario;
    // Purchasing codes (type, ledger account, assignment, totals, purchasing number, order
    // folio, request time) have no data on a warehouse request: nothing is printed.
    default: return {};
    }
}

QVariant DocumentoAlmacen::ValorRenglon(int c, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla)
{
    // Rows count from 1, so row 1 is lineas_[0]; a row outside the range prints nothing.
    if (renglon < 1 || renglon > int(lineas_.size())) return {};
    // Unit price and amount (06, 07): a warehouse request has none.
    const int niveles = d_.enlaceContable ? s_.lineas.disposicion.nivelesCuenta : 0;
    return renglones_.Valor(c, *lineas_[size_t(renglon - 1)], niveles, entrada, plantilla);
}

int DocumentoAlmacen::FinRenglon(impresion::Impresora& imp, int) { return renglones_.FinRenglon(imp); }

bool ImprimeSolicitudAlmacen(const ConexionRef& contable, const ConexionRef& con, const SolicitudAlmacen& s, const ConfiguracionAlmacen& config,
                             const std::function<bool()>& eligeFormato, impresion::Impresora& impresora)
{
    if (!eligeFormato || !eligeFormato()) return false;
    // Read only after eligeFormato has returned, because that call is what sets the layout's name.
    const QString formato = gFormatoImpresion;
    DocumentoAlmacen::Datos datos;
    if (!LeeAlmacenImpreso(con, s.encabezado.folio, datos.guardado)) return false;
    datos.nombreEmpresa = config.nombreEmpresa;
    datos.empresa = config.empresa;
    datos.enlaceContable = config.enlaceContable;
    datos.contable = contable;
    // Without the accounting link or a cost centre there is nothing to look up, and code 68 prints
    // blank.
    if (config.enlaceContable && !s.encabezado.centroCosto.trimmed().isEmpty())
        datos.nombreCCosto = BuscaNombreCCosto(contable, s.encabezado.centroCosto.trimmed());
    DocumentoAlmacen doc(con, s, std::move(datos));
    return ui::InterpretaFormatoImpresion(formato, ui::clases_formato::Solicitud(), doc, textos::kTituloAlmacen,
                                          impresora) == ui::ResultadoFormato::Impreso;
}

// Only answers the question; clearing the form is left to the caller. The situation tested is the
// one on the form, not one read back from the database.
bool LimpiaTrasImprimir(const SolicitudAlmacen& s, const AperturaSolicitud& apertura)
{
    if (apertura.gSMSDesdeCompras) return false;
    const int sit = s.encabezado.situacion;
    return sit == situacion::kAutorizadaDireccion || sit == situacion::kAutorizadaSubdireccion;
}

}  // namespace provexa::solicitudes::almacen
