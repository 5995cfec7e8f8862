#include "exchange/traspasos/traspaso_activos.h"

#include <QDate>

#include "core/folios.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "exchange/traspasos/campos_fijos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"
#include "platform/sql/procedimientos.h"

namespace provexa::traspasos {
namespace {

const QString kPrefijoErrorActivos = QStringLiteral("Error Número: ");

void ErrorArchivoActivos(int linea, const QString& razon)
{
    Mensaje(QStringLiteral("Se encontró un error en el archivo, línea ") + QString::number(linea) +
                QStringLiteral("\r\n") + razon,
            Icono::Critico);
}

bool PreparaPersonal(const QStringList& lineas, std::vector<QVariantList>& llamadas)
{
    for (int i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas[i];
        const auto clave = NumeroCompleto(CampoFijo(l, 1, 4));
        if (!clave || !(*clave > 0)) {
            ErrorArchivoActivos(i + 1, QStringLiteral("La clave especificada debe ser numérica y mayor que cero (0)"));
            return false;
        }
        const auto direccion = NumeroCompleto(CampoFijo(l, 5, 6));
        if (!direccion) {
            ErrorArchivoActivos(i + 1, QStringLiteral("La Dirección especificada debe ser numérica"));
            return false;
        }
        const auto departamento = NumeroCompleto(CampoFijo(l, 7, 12));
        if (!departamento) {
            ErrorArchivoActivos(i + 1, QStringLiteral("El Departamento especificado debe ser numérica"));
            return false;
        }
        QString nombre = CampoFijo(l, 13, 62);
        nombre.replace(QStringLiteral(", "), QStringLiteral(" ")).replace(QLatin1Char(','), QLatin1Char(' '));
        nombre.remove(QLatin1Char('\''));
        llamadas.push_back({*clave, *direccion, *departamento, nombre});
    }
    return true;
}

// The date as the workstations write it, day first.
QString FechaTraspaso(const QString& texto, bool& ok)
{
    ok = true;
    if (texto.isEmpty()) return texto;
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(texto, QString::fromLatin1(formato));
        if (d.isValid()) return d.toString(QStringLiteral("yyyy/MM/dd"));
    }
    ok = false;
    return texto;
}

bool PreparaActivos(const QStringList& lineas, std::vector<QVariantList>& llamadas)
{
    // Columns of arguments 2 to 15; the last runs to the end of the line.
    static const int kColumnas[][2] = {{1, 10},    {11, 90},   {91, 100},  {101, 111}, {112, 113},
                                       {114, 115}, {116, 150}, {151, 200}, {201, 250}, {251, 285},
                                       {286, 286}, {287, 288}, {289, 297}};
    for (int i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas[i];
        QVariantList args;
        for (const auto& c : kColumnas) args << CampoFijo(l, c[0], c[1]).trimmed();
        args << CampoFijoResto(l, 298).trimmed() << 1;
        bool ok = true;
        args[2] = FechaTraspaso(args[2].toString(), ok);
        if (!ok) {
            ErrorArchivoActivos(i + 1, QStringLiteral("La fecha %1 no es una fecha válida (DD/MM/AAAA)")
                                           .arg(CampoFijo(l, 91, 100).trimmed()));
            return false;
        }
        llamadas.push_back(std::move(args));
    }
    return true;
}

bool PreparaAsignaciones(const QStringList& lineas, std::vector<QVariantList>& llamadas)
{
    for (const QString& l : lineas)
        llamadas.push_back({CampoFijo(l, 1, 10).trimmed(), CampoFijo(l, 11, 14).trimmed(), 1});
    return true;
}

// The table emptied on request, with the rows of the loader's own that refer to it.
QStringList BorradoActivos(ArchivoActivos tipo)
{
    switch (tipo) {
    case ArchivoActivos::Personal:
        return {QStringLiteral("DELETE FROM GEN_PersonalDpto"), QStringLiteral("DELETE FROM GEN_Personal")};
    case ArchivoActivos::Activos:
        return {QStringLiteral("DELETE FROM INV_ActivoAlmacen"), QStringLiteral("DELETE FROM INV_Activo")};
    case ArchivoActivos::Asignaciones: break;
    }
    return {QStringLiteral("DELETE FROM INV_Asigna")};
}

// A refused call: counted, told when it is no integrity rule; false when the run must end.
bool LlamadaFallida(sql::Conexion& con, ArchivoActivos tipo, int linea, ResultadoTraspaso& r)
{
    const FallaLinea f = ClasificaFalla(con);
    if (f == FallaLinea::Perdida) {
        MuestraFallaTraspaso(con, kPrefijoErrorActivos);
        AbandonaTraspaso(con);
        return false;
    }
    ++r.omitidos;
    if (f == FallaLinea::Integridad) return true;
    if (tipo == ArchivoActivos::Personal && NativoFalla(con) == sql::nativo::kErrorGeneral)
        Mensaje(QStringLiteral("La Dirección y Departamento especificado no existen. ") + gNomLinea +
                    QStringLiteral(" ") + QString::number(linea),
                Icono::Critico);
    else
        MuestraFallaTraspaso(con, kPrefijoErrorActivos);
    return true;
}

}  // namespace

const TextosTraspasoActivos& TextosActivos(ArchivoActivos tipo)
{
    static const TextosTraspasoActivos textos[] = {
        {QStringLiteral("TRASPASO DEL CATALOGO DE PERSONAL"),
         QStringLiteral("Realmente desea ejecutar el proceso de PERSONAL ? "),
         QStringLiteral("Borrar el personal que exista"), QStringLiteral("ACT_InsertaPersonal"),
         QStringLiteral("GEN_Personal")},
        {QStringLiteral("TRASPASO DEL CATALOGO DE ACTIVOS"),
         QStringLiteral("Realmente desea ejecutar el proceso de Importación de ACTIVOS? "),
         QStringLiteral("Borrar los registros de Activos que existan"), QStringLiteral("ACT_ImportaActivos"),
         QStringLiteral("INV_Activo")},
        {QStringLiteral("TRASPASO DE ASIGNACIONES DE ACTIVOS"),
         QStringLiteral("Realmente desea ejecutar el proceso de Importación de ASIGNACIONES? "),
         QStringLiteral("Borrar los registros de Asignaciones que existan"), QStringLiteral("ACT_ImportaAsignaciones"),
         QStringLiteral("INV_Asigna")}};
    return textos[int(tipo)];
}

QString MensajeFinActivos(const ResultadoTraspaso& r)
{
    return QStringLiteral("FIN DE PROCESO, SE GENERARON ") + QString::number(r.generados) +
           QStringLiteral(" REGISTROS. FALLIDOS ") + QString::number(r.omitidos);
}

bool PreparaTraspasoActivos(ArchivoActivos tipo, const QStringList& lineas, std::vector<QVariantList>& llamadas)
{
    llamadas.clear();
    llamadas.reserve(size_t(lineas.size()));
    switch (tipo) {
    case ArchivoActivos::Personal: return PreparaPersonal(lineas, llamadas);
    case ArchivoActivos::Activos: return PreparaActivos(lineas, llamadas);
    case ArchivoActivos::Asignaciones: break;
    }
    return PreparaAsignaciones(lineas, llamadas);
}

bool LeeTraspasoActivos(ArchivoActivos tipo, const QString& ruta, std::vector<QVariantList>& llamadas)
{
    llamadas.clear();
    QStringList lineas;
    QString error;
    if (!LeeLineasArchivo(ruta, lineas, error)) {
        Mensaje(error, Icono::Critico, QStringLiteral("ERROR"));
        return false;
    }
    return PreparaTraspasoActivos(tipo, lineas, llamadas);
}

ResultadoTraspaso TraspasaActivos(sql::Conexion& con, ArchivoActivos tipo, const std::vector<QVariantList>& llamadas,
                                  bool borrarAntes, const AvanceTraspaso& avance)
{
    ResultadoTraspaso r;
    if (!con.BeginTrans()) {
        MuestraFallaTraspaso(con, kPrefijoErrorActivos);
        return r;
    }
    // A delete that fails (rows elsewhere still name them) ends the run with nothing changed.
    if (borrarAntes)
        for (const QString& sentencia : BorradoActivos(tipo))
            if (con.EjecutaCambio(sentencia) < 0) {
                MuestraFallaTraspaso(con, kPrefijoErrorActivos);
                AbandonaTraspaso(con);
                return r;
            }
    int32_t clave = 0;
    if (tipo == ArchivoActivos::Activos) {
        // New keys are taken under the asset turn, so no register saves one of them meanwhile.
        const auto rs = BloqueaEleccionFolio(con, QStringLiteral("INV_Activo"))
                            ? con.Ejecuta(QStringLiteral("SELECT ISNULL(MAX(ACT_Clave),0) ACT_Clave FROM INV_Activo"))
                            : nullptr;
        if (!rs) {
            MuestraFallaTraspaso(con, kPrefijoErrorActivos);
            AbandonaTraspaso(con);
            return r;
        }
        clave = NuloALargo(rs->Campo(0)) + 1;
    }
    const QString procedimiento = TextosActivos(tipo).procedimiento;
    for (size_t i = 0; i < llamadas.size(); ++i) {
        QVariantList args = llamadas[i];
        if (tipo == ArchivoActivos::Activos) args.prepend(clave);
        sql::Err().Clear();
        if (!sql::EjecutaProcedimiento(con, procedimiento, args)) {
            if (!LlamadaFallida(con, tipo, int(i) + 1, r)) return r;
            continue;
        }
        ++r.generados;
        if (tipo == ArchivoActivos::Activos) ++clave;
        if (avance) avance(args.value(0).toString() + QStringLiteral("  Reg: ") + QString::number(r.generados));
    }
    r.hecho = ConfirmaTraspaso(con);
    if (r.hecho) Mensaje(MensajeFinActivos(r), Icono::Informacion, kTituloFinTraspaso);
    return r;
}

}  // namespace provexa::traspasos
