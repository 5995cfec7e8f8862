#include "accounting/corrida_polizas.h"

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "accounting/polizas_sin_documentos.h"
#include "budget/enlace_contable.h"
#include "budget/poliza_diario.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/arreglo_postgres.h"
#include "platform/sql/errores.h"

namespace provexa {

namespace {

QString DiaCorrida(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// "number - description" of the failure just recorded: the run-time error, else the first
// error of the connection.
QString ErrorCorrida(const ConexionRef& con)
{
    const sql::ErrorEjecucion& e = sql::Err();
    if (e.Number != 0) return QString::number(e.Number) + QStringLiteral(" - ") + e.Description;
    if (con && !con->Errors().isEmpty())
        return QString::number(con->Errors().first().nativo) + QStringLiteral(" - ") + con->Errors().first().descripcion;
    return QStringLiteral("0 - ");
}

// Ends an open transaction of the day without keeping anything.
void DeshaceDia(const ConexionRef& con)
{
    if (con && con->EnTransaccion()) con->RollbackTrans();
}

enum class FinDia { SinLineas, Escrita, Completada, Fallida, Muerta };

QString DiaOrigen(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The source key of one document a day's entry books: the day and the document. Keyed per
// document, not per set: a document added to the day after an entry was committed without its
// marks must not make the documents of that entry look new to the next run.
QString OrigenDocumentoDelDia(const QDate& dia, const QString& documento)
{
    return DiaOrigen(dia) + QLatin1Char(' ') + documento;
}

// One day: the claim, the procedure, the entry and the addition, as one unit (see the header).
FinDia CorreDia(const ClasePoliza& clase, const DatosCorridaPolizas& datos, const QDate& dia, int32_t& numero,
                bool& origenAsegurado, int& completadas)
{
    const auto falla = [&](const ConexionRef& con, bool reportada) {
        const QString detalle = reportada ? QString() : ErrorCorrida(con) + QStringLiteral("\n\n");
        DeshaceDia(gConexionContable);
        DeshaceDia(gConexion);
        Mensaje(detalle + textos_polizas::kDiaNoGenerado.arg(DiaCorrida(dia)), Icono::Informacion, clase.caption);
        return FinDia::Fallida;
    };
    // The accounting connection, with the source table on a database made before it; the day's
    // end when either fails (the opening has told the user why the connection is not there).
    const auto abreContable = [&]() -> std::optional<FinDia> {
        if (!ConexionContableParaVentana(clase.caption)) return falla(gConexion, true);
        if (!origenAsegurado) {
            origenAsegurado = AseguraOrigenPolizas(*gConexionContable);
            if (!origenAsegurado) return falla(gConexionContable, false);
        }
        return std::nullopt;
    };
    // The entries of earlier runs this day's unit completed, told once the main side committed.
    QStringList completada;
    const auto diceCompletadas = [&]() {
        for (const QString& texto : completada) Mensaje(texto, Icono::Informacion, clase.caption);
        completadas += int(completada.size());
    };

    LiberaRecordsetGlobal();
    sql::Err().Clear();
    if (!gConexion || !gConexion->BeginTrans()) return falla(gConexion, false);
    OrigenPoliza origen;
    origen.clase = clase.origen;
    // The documents the day's entry books, listed once under the claim (empty for the kinds
    // that mark nothing): the lines, the source keys and the marks all come from this list.
    QStringList listados;
    QStringList todos;
    const auto punto = [&](PuntoCorridaPoliza p) {
        if (gPuntoCorridaPoliza) gPuntoCorridaPoliza(p);
    };
    if (clase.documentos) {
        if (!ReclamaDiaPoliza(*gConexion, clase.origen, dia)) return falla(gConexion, false);
        punto(PuntoCorridaPoliza::AntesDeLista);
        const std::optional<QStringList> documentos = clase.documentos(dia);
        if (!documentos) return falla(gConexion, false);
        if (documentos->isEmpty()) {
            DeshaceDia(gConexion);
            return FinDia::SinLineas;
        }
        todos = *documentos;
        if (const std::optional<FinDia> fin = abreContable()) return *fin;
        // Entries that booked some of these documents in a run that never wrote its marks: each
        // one's marks are written now, with its number, on its own documents only.
        std::vector<std::pair<PolizaAsentada, QStringList>> previas;
        for (const QString& d : *documentos) {
            bool leido = false;
            const std::optional<PolizaAsentada> previa =
                BuscaOrigenPoliza(*gConexionContable, origen.clase, OrigenDocumentoDelDia(dia, d), leido);
            if (!leido) return falla(gConexionContable, false);
            if (!previa) {
                listados << d;
                continue;
            }
            auto p = previas.begin();
            while (p != previas.end() && (p->first.tipo != previa->tipo || p->first.numero != previa->numero)) ++p;
            if (p == previas.end()) previas.emplace_back(*previa, QStringList{d});
            else p->second << d;
        }
        for (const auto& [previa, suyos] : previas) {
            const bool ultima = listados.isEmpty() && &previa == &previas.back().first;
            if (clase.DespuesDePoliza &&
                !clase.DespuesDePoliza(
                    PolizaDelDia{dia, previa.numero, previa.tipo, previa.usuario, suyos, *documentos, ultima}))
                return falla(gConexion, false);
            completada << textos_polizas::kCompletada.arg(previa.numero).arg(DiaCorrida(dia));
        }
        // What is left of the list is what no earlier entry booked.
        if (listados.isEmpty()) {
            if (!gConexion->CommitTrans()) return falla(gConexion, false);
            diceCompletadas();
            return FinDia::Completada;
        }
        origen.origen = DiaOrigen(dia);
        for (const QString& d : listados) origen.claves << OrigenDocumentoDelDia(dia, d);
        origen.documentos = listados.join(QLatin1Char(','));
        punto(PuntoCorridaPoliza::EntreListaYLineas);
    } else {
        origen.origen = DiaOrigen(dia);
        origen.cadaCorrida = true;
    }
    LineasDePoliza lineas;
    if (clase.lineas) {
        std::optional<LineasDePoliza> propias = clase.lineas(dia, datos.concepto);
        if (!propias) return falla(gConexion, true);
        lineas = std::move(*propias);
    } else {
        QVariantList valores{dia.startOfDay()};
        valores += clase.valores;
        if (clase.documentos) valores << QVariant(listados);
        // EjecutaSP has told the user what failed.
        const RecordsetRef rs = EjecutaSP(gConexion, true, clase.procedimiento, valores);
        if (!rs) return falla(gConexion, true);
        lineas = LineasPoliza(*rs, datos.concepto);
    }
    if (lineas.nadaQueAsentar) {
        if (completada.isEmpty()) {
            DeshaceDia(gConexion);
            return FinDia::SinLineas;
        }
        // The rest of the day books nothing: the completed marks stand on their own.
        if (!gConexion->CommitTrans()) return falla(gConexion, false);
        diceCompletadas();
        return FinDia::Completada;
    }

    if (const std::optional<FinDia> fin = abreContable()) return *fin;
    if (!gConexionContable->BeginTrans()) return falla(gConexionContable, false);
    EncabezadoPoliza e;
    e.tipo = datos.tipo;
    e.numero = numero;
    e.usuario = datos.usuario;
    e.fecha = dia;
    e.escrita = datos.hoy;
    e.cabecera = PiezasConcepto(datos.concepto, 1);
    e.origen = origen;
    const ResultadoPoliza r = EscribePoliza(*gConexionContable, e, lineas, NumeracionPoliza::DesdeNumero);
    if (r.estado != ResultadoPoliza::Estado::Escrita) return falla(gConexionContable, false);

    if (clase.documentos) punto(PuntoCorridaPoliza::EntreLineasYMarcas);
    if (clase.DespuesDePoliza &&
        !clase.DespuesDePoliza(PolizaDelDia{dia, r.numero, datos.tipo, datos.usuario, listados, todos, true}))
        return falla(gConexion, false);
    if (!gConexionContable->CommitTrans()) return falla(gConexionContable, false);
    if (gEntreConfirmacionesPoliza && !gEntreConfirmacionesPoliza()) {
        DeshaceDia(gConexion);
        return FinDia::Muerta;
    }
    if (!gConexion->CommitTrans()) {
        const QString detalle = ErrorCorrida(gConexion);
        DeshaceDia(gConexion);
        Mensaje(detalle + QStringLiteral("\n\n") + textos_polizas::kSinMarcar.arg(r.numero).arg(DiaCorrida(dia)),
                Icono::Exclamacion, clase.caption);
        return FinDia::Fallida;
    }
    diceCompletadas();
    numero = r.numero + 1;
    return FinDia::Escrita;
}

// A day the kind already posted: the entries that posted it.
struct DiaYaPosteado {
    QDate dia;
    QStringList polizas;  // "type-number"
};

// The days of the range that the kind (one that marks nothing) already posted and that have
// lines to write again, from the source keys of its entries. Nothing after a failure it has
// told; an empty list when the accounting database is not open (the first day with lines tells
// why).
std::optional<std::vector<DiaYaPosteado>> DiasYaPosteados(const ClasePoliza& clase, const DatosCorridaPolizas& datos,
                                                          bool& origenAsegurado)
{
    std::vector<DiaYaPosteado> dias;
    if (!ConexionContableAbierta() || !gConexionContable) return dias;
    const auto falla = [&]() -> std::optional<std::vector<DiaYaPosteado>> {
        Mensaje(ErrorCorrida(gConexionContable), Icono::Informacion, clase.caption);
        return std::nullopt;
    };
    if (!origenAsegurado) {
        origenAsegurado = AseguraOrigenPolizas(*gConexionContable);
        if (!origenAsegurado) return falla();
    }
    sql::Err().Clear();
    const RecordsetRef rs = gConexionContable->Ejecuta(
        QStringLiteral("SELECT PFEC, PTPOL, PNPOL FROM ORIGENPOL WHERE OCLASE = ? AND PFEC >= ? AND PFEC < ? "
                       "ORDER BY PFEC, PNPOL, PTPOL"),
        {sql::ClaveBD(clase.origen), datos.inicio.startOfDay(), datos.fin.addDays(1).startOfDay()});
    if (!rs) return falla();
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QDate dia = NuloAFecha(rs->Campo(0));
        const QString poliza = NuloATexto(rs->Campo(1)).trimmed() + QLatin1Char('-') + QString::number(NuloALargo(rs->Campo(2)));
        if (dias.empty() || dias.back().dia != dia) dias.push_back({dia, {}});
        if (!dias.back().polizas.contains(poliza)) dias.back().polizas << poliza;
    }
    // A posted day that has nothing to write today is not written again: no need to ask.
    if (clase.lineas) return dias;
    std::vector<DiaYaPosteado> conLineas;
    for (DiaYaPosteado& d : dias) {
        QVariantList valores{d.dia.startOfDay()};
        valores += clase.valores;
        const RecordsetRef lineas = EjecutaSP(gConexion, true, clase.procedimiento, valores);
        if (!lineas) return std::nullopt;
        if (!LineasPoliza(*lineas, datos.concepto).nadaQueAsentar) conLineas.push_back(std::move(d));
    }
    return conLineas;
}

// The kind's closing message: the count, the kind, the entries written and each number that was
// taken when the run reached it.
struct PolizaEscrita {
    QDate dia;
    int32_t buscado = 0;  // where the free-number search began
    int32_t numero = 0;
};

QString CierreCorrida(const ClasePoliza& clase, const DatosCorridaPolizas& datos, const std::vector<PolizaEscrita>& escritas)
{
    QString texto = QString::number(escritas.size());
    if (!clase.cierre.isEmpty()) texto += clase.cierre;
    else if (clase.nombre.isEmpty()) texto += textos_polizas::kGeneradas;
    else texto += textos_polizas::kGeneradasDe.arg(clase.nombre);
    QStringList numeros;
    QStringList ocupados;
    const QString tipo = datos.tipo.trimmed();
    for (const PolizaEscrita& e : escritas) {
        numeros << QStringLiteral("%1-%2 (%3)").arg(tipo).arg(e.numero).arg(DiaCorrida(e.dia));
        if (e.numero != e.buscado)
            ocupados << textos_polizas::kNumeroOcupado.arg(e.buscado).arg(e.numero).arg(DiaCorrida(e.dia));
    }
    texto += QLatin1Char('\n') + textos_polizas::kNumerosGenerados.arg(numeros.join(QStringLiteral(", ")));
    for (const QString& o : ocupados) texto += QLatin1Char('\n') + o;
    return texto;
}

}  // namespace

bool FoliosQueMarcaLaPoliza(sql::Conexion& con, const PolizaDelDia& poliza, QList<int32_t>& folios)
{
    if (!poliza.documentos.isEmpty())
        folios.removeIf([&](int32_t f) { return !poliza.documentos.contains(QString::number(f)); });
    const bool completos = poliza.documentos.isEmpty() ? !folios.isEmpty() : folios.size() == poliza.documentos.size();
    if (completos) return true;
    RegistraDocumentoModificado(con);
    return false;
}

std::optional<QStringList> DocumentosDeLaLlamada(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    return valor.toStringList();
}

QString CondicionFoliosPoliza(sql::Motor motor, const QString& columna, const QStringList& documentos,
                              QVariantList& valores)
{
    std::vector<std::vector<qint64>> folios;
    folios.reserve(size_t(documentos.size()));
    for (const QString& d : documentos) folios.push_back({d.toLongLong()});
    return sql::CondicionTuplasEnteras(motor, {columna}, folios, valores);
}

bool ReclamaDiaPoliza(sql::Conexion& con, const QString& origen, const QDate& dia)
{
    return BloqueaEleccionFolio(con, QStringLiteral("Poliza diaria ") + origen + QLatin1Char(' ') + DiaOrigen(dia));
}

ResultadoCorridaPolizas CorrePolizasDiarias(const ClasePoliza& clase, const DatosCorridaPolizas& datos)
{
    using Fin = ResultadoCorridaPolizas::Fin;
    ResultadoCorridaPolizas r;
    if (!datos.inicio.isValid() || !datos.fin.isValid()) {
        Mensaje(textos_polizas::kFaltanFechas, Icono::Informacion);
        return r;
    }
    if (datos.inicio > datos.fin) {
        Mensaje(textos_polizas::kFechasInvertidas, Icono::Informacion, clase.caption);
        r.foco = QStringLiteral("txtFechaIni");
        return r;
    }
    if (datos.numero == 0) {
        Mensaje(textos_polizas::kFaltaNumero, Icono::Informacion);
        r.foco = QStringLiteral("txtNumero");
        return r;
    }
    if (clase.requisito) {
        if (const std::optional<QString> falta = clase.requisito()) {
            if (!falta->isEmpty()) Mensaje(*falta, Icono::Informacion, clase.caption);
            return r;
        }
    }

    AbreConexionContable();
    // The additions read the accounting database (account names, assigned budgets) between the
    // day's writes: their look-ups must not close the connection that holds the day's entry.
    const bool mantenia = gMantenerConexionContable;
    gMantenerConexionContable = true;
    int32_t numero = datos.numero;
    bool origenAsegurado = false;
    // A kind that marks nothing writes a day again on every run: a day it already posted is
    // written again only when the user says so, asked once for the whole range.
    bool sigue = true;
    if (clase.preguntaSiYaPosteo) {
        const std::optional<std::vector<DiaYaPosteado>> posteados = DiasYaPosteados(clase, datos, origenAsegurado);
        if (!posteados) {
            r.fin = Fin::Fallida;
            sigue = false;
        } else if (!posteados->empty()) {
            QStringList dias;
            for (const DiaYaPosteado& d : *posteados)
                dias << DiaCorrida(d.dia) + QStringLiteral(": ") + d.polizas.join(QStringLiteral(", "));
            if (Pregunta(textos_polizas::kYaGeneradas.arg(clase.nombre, dias.join(QLatin1Char('\n'))), clase.caption,
                         Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si)
                sigue = false;
        }
    }
    std::vector<PolizaEscrita> escritas;
    if (sigue) {
        r.fin = Fin::Terminada;
        for (QDate dia = datos.inicio; dia <= datos.fin; dia = dia.addDays(1)) {
            const int32_t buscado = numero;
            const FinDia f = CorreDia(clase, datos, dia, numero, origenAsegurado, r.completadas);
            if (f == FinDia::Fallida || f == FinDia::Muerta) {
                r.fin = Fin::Fallida;
                break;
            }
            if (f == FinDia::Escrita) {
                ++r.polizas;
                escritas.push_back({dia, buscado, numero - 1});
                r.numeros << numero - 1;
            }
        }
    }
    if (r.fin == Fin::Terminada) {
        if (r.polizas > 0)
            Mensaje(CierreCorrida(clase, datos, escritas), Icono::Informacion, clase.caption);
        else if (r.completadas == 0)
            Mensaje(textos_polizas::kSinInformacion, Icono::Informacion, clase.caption);
        // Entries of the range whose documents were cancelled or removed since they were booked.
        if (ConexionContableAbierta()) {
            const std::optional<QStringList> sinDocumentos = PolizasSinDocumentos(clase.origen, datos.inicio, datos.fin);
            if (sinDocumentos && !sinDocumentos->isEmpty())
                Mensaje(textos_polizas::kSinDocumentos.arg(sinDocumentos->join(QLatin1Char('\n'))), Icono::Exclamacion,
                        clase.caption);
        }
    }

    gMantenerConexionContable = mantenia;
    CierraConexionContable();
    return r;
}

}  // namespace provexa
