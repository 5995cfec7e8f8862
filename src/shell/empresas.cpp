#include "shell/empresas.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include "core/cifrado.h"
#include "core/cifrado_credencial.h"
#include "platform/programa/escritura_archivo.h"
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

// The numeric reading of "0" + the key field: blanks are ignored and the leading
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

// How long a rewrite waits for another instance of the program that is rewriting the list.
constexpr int kEsperaBloqueoMs = 10000;

QString ArchivoBloqueo(const QString& archivo) { return archivo + QStringLiteral(".lock"); }

bool MismosValores(const CEmpresa& a, const CEmpresa& b)
{
    return a.Nombre == b.Nombre && a.NombreCorto == b.NombreCorto && a.DataSource == b.DataSource &&
           a.NombreBD == b.NombreBD && a.Clave == b.Clave && a.ImageFile == b.ImageFile && a.Usuario == b.Usuario &&
           a.Contrasena == b.Contrasena;
}

// The short name of a line that gives no company, as far as it can be told: its second field.
QString NombreCortoDeRenglon(const QString& linea)
{
    const qsizetype i = linea.indexOf(QLatin1Char(';'));
    if (i < 0) return {};
    const qsizetype j = linea.indexOf(QLatin1Char(';'), i + 1);
    return (j < 0 ? linea.mid(i + 1) : linea.mid(i + 1, j - i - 1)).trimmed();
}

// The lines of the file: CR LF, a CR alone or a LF alone end a line.
QList<QByteArray> Renglones(const QByteArray& bytes)
{
    QList<QByteArray> r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        r << bytes.mid(inicio, i - inicio);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < bytes.size()) r << bytes.mid(inicio);
    return r;
}

// Reads the file's bytes into `destino`. `avisa`: each skipped line is noted in the log.
void LeeContenidoEmpresas(const QByteArray& bytes, CollEmpresas& destino, const QString& archivo, bool avisa)
{
    int numero = 0;
    for (const QByteArray& crudo : Renglones(bytes)) {
        ++numero;
        const QString linea = DecodificaAnsi(crudo);
        if (linea.trimmed().isEmpty()) continue;
        CEmpresa e;
        bool entera = true;
        if (!LeeLineaEmpresa(linea, e, &entera)) {
            if (avisa)
                EscribeLog(QStringLiteral("Lista de empresas %1: el renglón %2 no es válido; se omite y se conserva")
                               .arg(archivo)
                               .arg(numero));
            destino.ConservaRenglon(crudo);
            continue;
        }
        if (!entera && avisa)
            EscribeLog(QStringLiteral("Lista de empresas %1: el renglón %2 no se leyó completo; se conserva como está")
                           .arg(archivo)
                           .arg(numero));
        if (!destino.AgregaLeida(e, crudo, entera)) {
            if (avisa)
                EscribeLog(
                    QStringLiteral("Lista de empresas %1: el renglón %2 repite la empresa \"%3\"; se omite y se conserva")
                        .arg(archivo)
                        .arg(numero)
                        .arg(e.NombreCorto));
            destino.ConservaRenglon(crudo);
        }
    }
}

// Writes the list while the caller holds the lock: the previous content (when there was a
// file) becomes the backup, then the new content replaces the file.
bool EscribeEmpresas(const QString& archivo, const QByteArray* anterior, const CollEmpresas& empresas)
{
    bool valido = true;
    const QByteArray contenido = empresas.Contenido(&valido);
    if (!valido) {
        EscribeLog(QStringLiteral("No se grabó la lista de empresas %1: una empresa tiene \";\" o un salto de línea")
                       .arg(archivo));
        return false;
    }
    QString error;
    if (anterior && !GrabaArchivoCompleto(ArchivoRespaldoEmpresas(archivo), *anterior, &error)) {
        EscribeLog(QStringLiteral("No se pudo respaldar la lista de empresas en %1: %2")
                       .arg(ArchivoRespaldoEmpresas(archivo), error));
        return false;
    }
    if (!GrabaArchivoCompleto(archivo, contenido, &error)) {
        EscribeLog(QStringLiteral("No se pudo grabar la lista de empresas %1: %2").arg(archivo, error));
        return false;
    }
    return true;
}

bool Bloquea(QLockFile& bloqueo, const QString& archivo)
{
    if (bloqueo.tryLock(kEsperaBloqueoMs)) return true;
    EscribeLog(QStringLiteral("La lista de empresas %1 está ocupada por otra sesión del programa").arg(archivo));
    return false;
}

// The file's content; false when it cannot be read (`existe` false when it is missing).
bool LeeArchivo(const QString& archivo, QByteArray& bytes, bool& existe)
{
    QFile f(archivo);
    existe = f.exists();
    if (!existe || !f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

}  // namespace

bool CampoEmpresaValido(const QString& valor)
{
    return !valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('\r')) && !valor.contains(QLatin1Char('\n')) &&
           CaracterNoAdmitidoEmpresa(valor, false).isEmpty();
}

bool CredencialEmpresaValida(const QString& valor)
{
    return !valor.contains(QLatin1Char('\r')) && !valor.contains(QLatin1Char('\n')) &&
           CaracterNoAdmitidoEmpresa(valor, true).isEmpty();
}

QString CaracterNoAdmitidoEmpresa(const QString& valor, bool credencial)
{
    return credencial ? PrimerCaracterNoCifrable(valor) : PrimerCaracterNoAnsi(valor);
}

QString TextoCaracterNoAdmitido(const QString& caracter)
{
    // The code too: a tab or a no-break space cannot be told from a blank on the screen.
    const uint codigo = caracter.isEmpty() ? 0 : caracter.toUcs4().value(0);
    return QStringLiteral("El carácter \"%1\" (U+%2) no se puede guardar en el menú de empresas. Favor de verificar")
        .arg(caracter, QStringLiteral("%1").arg(codigo, 4, 16, QLatin1Char('0')).toUpper());
}

bool EmpresaValida(const CEmpresa& e)
{
    return CampoEmpresaValido(e.Nombre) && CampoEmpresaValido(e.NombreCorto) && CampoEmpresaValido(e.DataSource) &&
           CampoEmpresaValido(e.NombreBD) && CampoEmpresaValido(e.ImageFile) && CredencialEmpresaValida(e.Usuario) &&
           CredencialEmpresaValida(e.Contrasena);
}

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
    if (!EmpresaValida(*e) || !CampoEmpresaValido(sKey)) return nullptr;
    renglones_.push_back({e, sKey, {}, true});
    return e;
}

CEmpresaRef CollEmpresas::AgregaLeida(const CEmpresa& e, const QByteArray& renglon, bool entera)
{
    if (Posicion(e.NombreCorto) >= 0) return nullptr;
    auto r = std::make_shared<CEmpresa>(e);
    renglones_.push_back({r, e.NombreCorto, renglon, entera});
    return r;
}

bool CollEmpresas::Reescribible(const QString& clave) const
{
    const int p = Posicion(clave);
    return p >= 0 && renglones_[size_t(p)].entera;
}

int CollEmpresas::QuitaRenglones(const QString& nombreCorto)
{
    if (nombreCorto.isEmpty()) return 0;
    const auto antes = renglones_.size();
    std::erase_if(renglones_, [&](const Renglon& r) { return r.clave.compare(nombreCorto, Qt::CaseInsensitive) == 0; });
    return int(antes - renglones_.size());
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

void CollEmpresas::ConservaRenglon(const QByteArray& renglon)
{
    renglones_.push_back({nullptr, NombreCortoDeRenglon(DecodificaAnsi(renglon)), renglon, false});
}

QByteArray CollEmpresas::Contenido(bool* ok) const
{
    if (ok) *ok = true;
    QByteArray r;
    for (const auto& g : renglones_) {
        if (g.empresa && g.entera) {
            if (!EmpresaValida(*g.empresa) && ok) *ok = false;
            r += CodificaAnsi(LineaEmpresa(*g.empresa));
        } else {
            r += g.crudo;
        }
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
    const QString sep = QStringLiteral(";");
    return e.Nombre + sep + e.NombreCorto + sep + e.DataSource + sep + e.NombreBD + sep + ClaveEscrita(e.Clave) + sep +
           e.ImageFile + sep + CifraCredencial(e.Usuario) + sep + CifraCredencial(e.Contrasena) + sep;
}

namespace {

// A field in the earlier cipher's form: "@" + text + "@". A sealed field whose prefix was damaged
// is not of that form (the sealed text's alphabet holds no "@").
bool CredencialDeFormaAnterior(const QString& campo)
{
    return campo.size() >= 2 && campo.startsWith(QLatin1Char('@')) && campo.endsWith(QLatin1Char('@'));
}

// A login or password field: the sealed form, or the form of the earlier cipher ("@...@"), read
// once and sealed again when the list is rewritten. `legible` false when a sealed one does not
// open, and when the field is of neither form (damaged): the line is then kept as it was.
QString LeeCredencialDeLista(const QString& campo, bool& legible)
{
    if (CredencialDeFormaAnterior(campo)) {
        // Without the installation's own key the field is kept as it is: read under another
        // key it would come out wrong and be sealed so.
        const std::optional<QString> valor = DescifraValorAnterior(campo, QStringLiteral("Cifrado/Empresas"));
        legible = legible && valor.has_value();
        return valor.value_or(QString());
    }
    bool ok = false;
    const QString valor = DescifraCredencial(campo, &ok);
    legible = legible && ok;
    return valor;
}

// Whether a line of the file still holds a login or password in the earlier cipher's form.
bool CredencialAntiguaEnLinea(const QString& linea)
{
    const QStringList campos = linea.split(QLatin1Char(';'));
    // A line of more fields is kept as it was: it cannot be written again anyway.
    if (campos.size() > 9) return false;
    for (int i = 6; i < 8 && i < campos.size(); ++i) {
        const QString c = campos[i].trimmed();
        if (CredencialDeFormaAnterior(c)) return true;
    }
    return false;
}

}  // namespace

bool LeeLineaEmpresa(const QString& linea, CEmpresa& e, bool* entera)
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
    e = CEmpresa{};
    e.Nombre = campos[0];
    e.NombreCorto = campos[1];
    e.DataSource = campos[2];
    e.NombreBD = campos[3];
    e.Clave = numero;
    e.ImageFile = campos[5].isEmpty() ? QStringLiteral("default") : campos[5];
    bool legible = true;
    e.Usuario = campos[6].isEmpty() ? UsuarioOmisionEmpresas() : LeeCredencialDeLista(campos[6], legible);
    e.Contrasena = LeeCredencialDeLista(campos[7], legible);
    if (entera) {
        // A line with more fields than eight (a ";" inside a value) or whose values would not
        // read back the same once written again must be kept as it is: rewriting it would lose
        // what follows, the password above all; so must a line whose login does not open here
        // (its key file is missing or another one).
        CEmpresa vuelta;
        *entera = legible && linea.mid(pos).trimmed().isEmpty() && EmpresaValida(e) &&
                  LeeLineaEmpresa(DecodificaAnsi(CodificaAnsi(LineaEmpresa(e))), vuelta) && MismosValores(e, vuelta);
    }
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
    LeeContenidoEmpresas(todo, gEmpresas, archivo, true);
    // Logins of the earlier cipher are sealed again at once, the backup of the list included
    // (it would keep them otherwise).
    bool antiguas = false;
    for (const QByteArray& renglon : todo.split('\n')) antiguas = antiguas || CredencialAntiguaEnLinea(DecodificaAnsi(renglon));
    if (antiguas && ClaveCifradoEmpresas().isEmpty()) {
        // Their lines stay as they are until the earlier installation's Provexa.conf is back.
        antiguas = false;
        EscribeLog(QStringLiteral("La lista de empresas %1 guarda accesos con el cifrado anterior y el Provexa.conf de esta "
                                  "estación no tiene su llave ([Cifrado] Empresas): esos renglones no se abren ni se "
                                  "reescriben.")
                       .arg(archivo));
    }
    if (antiguas && ModificaEmpresasMNU(archivo, [](CollEmpresas&) { return true; })) {
        QFile nuevo(archivo);
        QString error;
        if (!nuevo.open(QIODevice::ReadOnly) ||
            !GrabaArchivoCompleto(ArchivoRespaldoEmpresas(archivo), nuevo.readAll(), &error))
            EscribeLog(QStringLiteral("No se pudo reescribir el respaldo de la lista de empresas %1: %2")
                           .arg(ArchivoRespaldoEmpresas(archivo), error));
        EscribeLog(QStringLiteral("Los accesos de la lista de empresas %1 se cifraron de nuevo con la llave %2.")
                       .arg(archivo, ArchivoLlaveCredenciales()));
    }
    return true;
}

bool GrabaEmpresasMNU(const QString& archivo, const CollEmpresas& empresas)
{
    QLockFile bloqueo(ArchivoBloqueo(archivo));
    if (!Bloquea(bloqueo, archivo)) return false;
    QByteArray anterior;
    bool existe = false;
    if (!LeeArchivo(archivo, anterior, existe) && existe) {
        EscribeLog(QStringLiteral("No se pudo leer la lista de empresas %1 para respaldarla").arg(archivo));
        return false;
    }
    return EscribeEmpresas(archivo, existe ? &anterior : nullptr, empresas);
}

bool ModificaEmpresasMNU(const QString& archivo, const std::function<bool(CollEmpresas&)>& cambio, bool creaSiFalta)
{
    QLockFile bloqueo(ArchivoBloqueo(archivo));
    if (!Bloquea(bloqueo, archivo)) return false;
    QByteArray anterior;
    bool existe = false;
    if (!LeeArchivo(archivo, anterior, existe) && (existe || !creaSiFalta)) {
        EscribeLog(QStringLiteral("No se pudo leer la lista de empresas %1").arg(archivo));
        return false;
    }
    CollEmpresas empresas;
    LeeContenidoEmpresas(anterior, empresas, archivo, false);
    if (!cambio(empresas)) return false;
    return EscribeEmpresas(archivo, existe ? &anterior : nullptr, empresas);
}

bool CambiaImagenEmpresaMNU(const QString& archivo, const QString& nombreCorto, const QString& imagen)
{
    if (!CampoEmpresaValido(imagen)) return false;
    return ModificaEmpresasMNU(archivo, [&](CollEmpresas& empresas) {
        const CEmpresaRef e = empresas.Item(nombreCorto);
        if (!e || !empresas.Reescribible(nombreCorto)) {
            EscribeLog(QStringLiteral("Lista de empresas %1: la empresa \"%2\" no está o su renglón no se puede reescribir")
                           .arg(archivo, nombreCorto));
            return false;
        }
        e->ImageFile = imagen;
        return true;
    });
}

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
    // Every line of that short name goes: a repeated line left behind would bring the company
    // back at the next start.
    if (!ModificaEmpresasMNU(archivo, [&](CollEmpresas& empresas) {
            empresas.QuitaRenglones(clave);
            return true;
        })) {
        Mensaje(textos::kNoSePuedeEliminar, Icono::Informacion, textos::kTituloEliminarFalla);
        return false;
    }
    gEmpresas.QuitaRenglones(clave);
    gEmpresaActual.reset();
    return true;
}

}  // namespace provexa
