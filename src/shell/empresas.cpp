#include "shell/empresas.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "core/cifrado.h"
#include "core/rutas.h"
#include "core/texto_ansi.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {

CollEmpresas gEmpresas;
CEmpresaRef gEmpresaActual;

namespace {

const char* const kArchivo = "Provexa.MNU";
const char* const kRespaldo = "MNUResp.mnu";

// The classic numeric reading of "0" + the key field: blanks are ignored and the leading
// number is taken (an empty or non-numeric field gives 0). A minus sign is honoured so the
// written form of a negative key reads back. False when the number does not fit a key.
bool LeeClave(const QString& campo, short& clave)
{
    QString t = campo;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+"));
    const QRegularExpressionMatch m = numero.match(t);
    if (!m.hasMatch()) {
        clave = 0;
        return true;
    }
    bool ok = false;
    const qlonglong v = m.captured(0).toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767) return false;
    clave = static_cast<short>(v);
    return true;
}

QString ClaveEscrita(short clave)
{
    return clave >= 0 ? QStringLiteral(" ") + QString::number(clave) : QString::number(clave);
}

}  // namespace

// ---- CollEmpresas ----

int CollEmpresas::Posicion(int indice) const
{
    if (indice < 0) return -1;
    int n = 0;
    for (int i = 0; i < int(renglones_.size()); ++i) {
        if (!renglones_[i].empresa) continue;
        if (n == indice) return i;
        ++n;
    }
    return -1;
}

int CollEmpresas::Posicion(const QString& clave) const
{
    if (clave.isEmpty()) return -1;
    for (int i = 0; i < int(renglones_.size()); ++i)
        if (renglones_[i].empresa && renglones_[i].clave.compare(clave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

CEmpresaRef CollEmpresas::Add(const QString& Nombre, const QString& NombreCorto, const QString& DataSource,
                              const QString& NombreBD, short Clave, const QString& Imagen, const QString& Usuario,
                              const QString& Contrasena, const QString& sKey)
{
    if (Posicion(sKey) >= 0) return nullptr;
    auto e = std::make_shared<CEmpresa>(
        CEmpresa{Nombre, NombreCorto, DataSource, NombreBD, Clave, Imagen, Usuario, Contrasena});
    renglones_.push_back({e, sKey, {}});
    return e;
}

CEmpresaRef CollEmpresas::Item(int indice) const
{
    const int p = Posicion(indice);
    return p < 0 ? nullptr : renglones_[p].empresa;
}

CEmpresaRef CollEmpresas::Item(const QString& clave) const
{
    const int p = Posicion(clave);
    return p < 0 ? nullptr : renglones_[p].empresa;
}

int CollEmpresas::Count() const
{
    int n = 0;
    for (const auto& r : renglones_) n += r.empresa != nullptr;
    return n;
}

bool CollEmpresas::Remove(int indice)
{
    const int p = Posicion(indice);
    if (p < 0) return false;
    renglones_.erase(renglones_.begin() + p);
    return true;
}

bool CollEmpresas::Remove(const QString& clave)
{
    const int p = Posicion(clave);
    if (p < 0) return false;
    renglones_.erase(renglones_.begin() + p);
    return true;
}

std::vector<CEmpresaRef> CollEmpresas::Empresas() const
{
    std::vector<CEmpresaRef> r;
    for (const auto& g : renglones_)
        if (g.empresa) r.push_back(g.empresa);
    return r;
}

void CollEmpresas::ConservaRenglon(const QByteArray& renglon) { renglones_.push_back({nullptr, {}, renglon}); }

QByteArray CollEmpresas::Contenido() const
{
    QByteArray r;
    for (const auto& g : renglones_) {
        r += g.empresa ? CodificaAnsi(LineaEmpresa(*g.empresa)) : g.crudo;
        r += "\r\n";
    }
    return r;
}

// ---- the session pair ----

const CEmpresa& EmpresaActual()
{
    static const CEmpresa vacia;
    return gEmpresaActual ? *gEmpresaActual : vacia;
}

QString ArchivoEmpresas() { return CarpetaPrograma() + QLatin1String(kArchivo); }

QString ArchivoRespaldoEmpresas(const QString& archivo)
{
    const QString carpeta = CarpetaDeArchivo(archivo);
    return (carpeta.isEmpty() ? CarpetaPrograma() : carpeta) + QLatin1String(kRespaldo);
}

QString UsuarioOmisionEmpresas() { return ValorConfiguracion(QStringLiteral("Empresas/UsuarioOmision")).toString(); }

// ---- the file ----

QString LineaEmpresa(const CEmpresa& e)
{
    const QString clave = ClaveCifradoEmpresas();
    const QString sep = QStringLiteral(";");
    return e.Nombre + sep + e.NombreCorto + sep + e.DataSource + sep + e.NombreBD + sep + ClaveEscrita(e.Clave) + sep +
           e.ImageFile + sep + Cifra(e.Usuario, clave) + sep + Cifra(e.Contrasena, clave) + sep;
}

bool LeeLineaEmpresa(const QString& linea, CEmpresa& e)
{
    QString campos[8];
    int pos = 0;
    for (int i = 0; i < 8; ++i) {
        const int fin = int(linea.indexOf(QLatin1Char(';'), pos));
        if (fin < 0) {
            // The first five fields must be closed; the last three may run to the end or be missing.
            if (i < 5) return false;
            campos[i] = linea.mid(pos).trimmed();
            pos = int(linea.size());
            continue;
        }
        campos[i] = linea.mid(pos, fin - pos).trimmed();
        pos = fin + 1;
    }
    short numero = 0;
    if (!LeeClave(campos[4], numero)) return false;
    const QString clave = ClaveCifradoEmpresas();
    e = CEmpresa{};
    e.Nombre = campos[0];
    e.NombreCorto = campos[1];
    e.DataSource = campos[2];
    e.NombreBD = campos[3];
    e.Clave = numero;
    e.ImageFile = campos[5].isEmpty() ? QStringLiteral("default") : campos[5];
    e.Usuario = campos[6].isEmpty() ? UsuarioOmisionEmpresas() : Descifra(campos[6], clave);
    e.Contrasena = Descifra(campos[7], clave);
    return true;
}

bool CargaEmpresasMNU(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        EscribeLog(QStringLiteral("No se pudo leer la lista de empresas %1: %2").arg(archivo, f.errorString()));
        return false;
    }
    const QByteArray todo = f.readAll();
    f.close();
    QList<QByteArray> lineas = todo.split('\n');
    int numero = 0;
    for (QByteArray crudo : lineas) {
        ++numero;
        if (crudo.endsWith('\r')) crudo.chop(1);
        const QString linea = DecodificaAnsi(crudo);
        if (linea.trimmed().isEmpty()) continue;
        CEmpresa e;
        if (!LeeLineaEmpresa(linea, e)) {
            EscribeLog(QStringLiteral("Lista de empresas %1: el renglón %2 no es válido; se omite y se conserva")
                           .arg(archivo)
                           .arg(numero));
            gEmpresas.ConservaRenglon(crudo);
            continue;
        }
        if (!gEmpresas.Add(e.Nombre, e.NombreCorto, e.DataSource, e.NombreBD, e.Clave, e.ImageFile, e.Usuario,
                           e.Contrasena, e.NombreCorto)) {
            EscribeLog(QStringLiteral("Lista de empresas %1: el renglón %2 repite la empresa \"%3\"; se omite y se conserva")
                           .arg(archivo)
                           .arg(numero)
                           .arg(e.NombreCorto));
            gEmpresas.ConservaRenglon(crudo);
        }
    }
    return true;
}

bool GrabaEmpresasMNU(const QString& archivo, const CollEmpresas& empresas)
{
    if (QFile::exists(archivo)) {
        const QString respaldo = ArchivoRespaldoEmpresas(archivo);
        const QString temporal = respaldo + QStringLiteral(".tmp");
        QFile::remove(temporal);
        if (!QFile::copy(archivo, temporal)) {
            EscribeLog(QStringLiteral("No se pudo respaldar la lista de empresas en %1").arg(respaldo));
            return false;
        }
        QFile::remove(respaldo);
        if (!QFile::rename(temporal, respaldo)) {
            QFile::remove(temporal);
            EscribeLog(QStringLiteral("No se pudo respaldar la lista de empresas en %1").arg(respaldo));
            return false;
        }
    }
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) {
        EscribeLog(QStringLiteral("No se pudo grabar la lista de empresas %1: %2").arg(archivo, f.errorString()));
        return false;
    }
    f.write(empresas.Contenido());
    if (!f.commit()) {
        EscribeLog(QStringLiteral("No se pudo grabar la lista de empresas %1: %2").arg(archivo, f.errorString()));
        return false;
    }
    return true;
}

bool GrabaEmpresasMNU(const QString& archivo) { return GrabaEmpresasMNU(archivo, gEmpresas); }

void SeleccionaEmpresa(const QString& nombreCorto) { gEmpresaActual = gEmpresas.Item(nombreCorto); }

bool EliminaEmpresaMNU(const QString& archivo, const QString& textoElemento)
{
    if (!gEmpresaActual) return false;
    if (Pregunta(QStringLiteral("Desea eliminar: ") + textoElemento + QStringLiteral("?"), textos::kTituloEliminar1,
                 Botones::SiNo, Icono::Exclamacion, 1) != Respuesta::Si)
        return false;
    if (Pregunta(textos::kConfirmaEliminar, textos::kTituloEliminar2, Botones::SiNo, Icono::Exclamacion, 1) !=
        Respuesta::Si)
        return false;
    const QString clave = EmpresaActual().NombreCorto;
    CollEmpresas sinEmpresa = gEmpresas;
    sinEmpresa.Remove(clave);
    // The old file must exist to be backed up, as before the list is rewritten.
    if (!QFile::exists(archivo) || !GrabaEmpresasMNU(archivo, sinEmpresa)) {
        Mensaje(textos::kNoSePuedeEliminar, Icono::Informacion, textos::kTituloEliminarFalla);
        return false;
    }
    gEmpresas = sinEmpresa;
    gEmpresaActual.reset();
    return true;
}

}  // namespace provexa
