#pragma once
// The company list of this installation: the file Provexa.MNU in the program folder, one
// company a line, and the session pair gEmpresas (the list read from the file) and
// gEmpresaActual (the company chosen in the chooser; the login reads everything from it).
//
// File layout: ANSI text (Windows-1252), lines ended by CR LF, eight fields each followed by
// ";": Nombre; NombreCorto; DataSource; NombreBD; Clave (" 3": one blank before a non-negative
// key); ImageFile; Usuario; Contrasena; the login and password sealed with the workstation's
// credential key (core/cifrado_credencial.h: "$sb1$..."). Fields 6 to 8 may be missing. A list
// written with the earlier cipher ("@...@" under the company-list key of the settings) is read
// once and written again sealed, its backup too.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace provexa {

// One company of the list (plain data; login and password in the clear in memory only).
struct CEmpresa {
    QString Nombre;       // full name: the login and the main window's title
    QString NombreCorto;  // short name: the item text in the chooser and the key of the entry
    QString DataSource;   // "sqlite:<folder>" (embedded) or a PostgreSQL server "host[:port]"
    QString NombreBD;     // database (file) name
    short Clave = 0;      // company key number
    QString ImageFile;    // picture key: a lower-case ".jpg" file name of the program folder, or "default"
    QString Usuario;      // database login
    QString Contrasena;   // password of that login
};
using CEmpresaRef = std::shared_ptr<CEmpresa>;

// Characters that would break a line of the file: ";" closes a field, CR and LF end the line.
// Fields written as they are (name, short name, server, database, picture) may hold none of
// them; the login and password are enciphered (a ";" is fine there) but may hold no line break.
// Nor may a value hold a character the file would not give back: fields written as they are
// hold only characters of Windows-1252, the login and password only characters of the
// cipher's alphabet (a "€", a "’" or a tab in a password would come back changed).
bool CampoEmpresaValido(const QString& valor);
bool CredencialEmpresaValida(const QString& valor);
bool EmpresaValida(const CEmpresa& e);
// The first character of a typed value that the file cannot give back as it is (for a login or
// password: `credencial`), empty when there is none; and the message that names it.
QString CaracterNoAdmitidoEmpresa(const QString& valor, bool credencial);
QString TextoCaracterNoAdmitido(const QString& caracter);

// The companies in insertion order, keyed by NombreCorto (compared without regard to case, so
// one short name names one company). Besides the companies it keeps, in place, the lines of
// the file that gave no company (malformed or repeated), so rewriting the file loses nothing;
// and a company whose line was not read whole (something follows its last field, or its fields
// would not read back the same once rewritten) keeps that line as it was.
class CollEmpresas {
public:
    // Creates and adds an entry under `sKey` (without a key when empty). No entry (nullptr) when
    // the key is already present or a value holds a character the file cannot carry.
    CEmpresaRef Add(const QString& Nombre, const QString& NombreCorto, const QString& DataSource,
                    const QString& NombreBD, short Clave, const QString& Imagen, const QString& Usuario,
                    const QString& Contrasena, const QString& sKey);
    // By position (0-based) or key; nullptr when there is none.
    CEmpresaRef Item(int indice) const;
    CEmpresaRef Item(const QString& clave) const;
    int Count() const;
    bool Remove(int indice);
    bool Remove(const QString& clave);
    void Clear() { renglones_.clear(); }
    std::vector<CEmpresaRef> Empresas() const;

    // A company read from the file, with its line as read; `entera` false keeps that line as it
    // was in every rewrite. nullptr when its short name is already listed.
    CEmpresaRef AgregaLeida(const CEmpresa& e, const QByteArray& renglon, bool entera);
    // A line of the file kept as it was, after the entries added so far.
    void ConservaRenglon(const QByteArray& renglon);
    // True when the company is listed and its line is written from its values.
    bool Reescribible(const QString& clave) const;
    // Removes the company and every kept line of the same short name; the number of lines
    // removed.
    int QuitaRenglones(const QString& nombreCorto);

    // Every line of the file in order: the companies in their layout, the kept lines as read.
    // `ok` false when a company holds a value the file cannot carry (nothing should be written).
    QByteArray Contenido(bool* ok = nullptr) const;

private:
    struct Renglon {
        CEmpresaRef empresa;  // a company, or nullptr for a line kept as it was
        QString clave;        // the short name (of a kept line, as far as it can be told)
        QByteArray crudo;     // the line as read
        bool entera = true;   // the company's line is written from its values
    };
    int Posicion(int indice) const;
    int Posicion(const QString& clave) const;
    std::vector<Renglon> renglones_;
};

// The session pair, created empty.
extern CollEmpresas gEmpresas;
extern CEmpresaRef gEmpresaActual;  // nullptr: no company chosen
// The current company, or an empty entry when none is chosen.
const CEmpresa& EmpresaActual();

// The file's full path in the program folder, and its backup.
QString ArchivoEmpresas();
QString ArchivoRespaldoEmpresas(const QString& archivo);

// Reads the file into gEmpresas (added to what is there). Lines end with CR LF, a CR or a LF
// alike. A missing or unreadable file adds nothing; a line that gives no company is skipped
// with a warning in the log and kept for the rewrite; a later line with a short name already
// listed is skipped the same way; blank lines are dropped. Returns false when the file could
// not be read.
bool CargaEmpresasMNU(const QString& archivo);

// One line of the file for a company (without CR LF), and the reading of one line. `entera`
// (when given) tells whether the line was read whole: nothing follows the eighth field and the
// company's own line would read back the same values.
QString LineaEmpresa(const CEmpresa& e);
bool LeeLineaEmpresa(const QString& linea, CEmpresa& e, bool* entera = nullptr);

// Rewrites the file with `empresas`, under the list's lock: the file's content becomes the
// backup MNUResp.mnu, then the new content replaces the file only when written whole (the file
// keeps its group and permissions). False when the lock, the backup or the writing failed, or
// when a company holds a value the file cannot carry; the file is then as it was.
bool GrabaEmpresasMNU(const QString& archivo, const CollEmpresas& empresas);

// Applies one change to the list as the file holds it now: under the list's lock the file is
// read again, `cambio` is applied to what was read and the result written as above. So what
// another instance of the program (sharing the program folder) wrote meanwhile stays. False,
// with the file as it was, when the file cannot be read, `cambio` returns false, or the
// writing fails. `creaSiFalta`: a missing file is an empty list (the first company of an
// installation), else a missing file is a failure.
bool ModificaEmpresasMNU(const QString& archivo, const std::function<bool(CollEmpresas&)>& cambio,
                         bool creaSiFalta = false);

// The icon change: the company's picture key in the file (the caller keeps gEmpresas). False
// when the key holds a character the file cannot carry, the company is no longer in the file,
// its line cannot be rewritten whole, or the file could not be rewritten.
bool CambiaImagenEmpresaMNU(const QString& archivo, const QString& nombreCorto, const QString& imagen);

// SeleccionaEmpresa: gEmpresaActual := the entry with that short name (none when missing).
void SeleccionaEmpresa(const QString& nombreCorto);

// Removes the current company from the list: asks twice ("Desea eliminar: " + item text +
// "?"), then rewrites the file without every line of its short name (backup first, the list as
// the file holds it now). When the file cannot be read, backed up or written it says so and
// nothing is removed. True when the company was removed from gEmpresas (the caller then
// removes the item from its list); its database is not touched.
bool EliminaEmpresaMNU(const QString& archivo, const QString& textoElemento);

// The cipher key of the list's logins and the login of a line without one, from the settings.
QString UsuarioOmisionEmpresas();

namespace textos {
inline const QString kTituloEliminar1 = QStringLiteral("Eliminar empresa");
inline const QString kTituloEliminar2 = QStringLiteral("Eliminar Empresa");
inline const QString kTituloEliminarFalla = QStringLiteral("Eliminar Empresa.");
inline const QString kConfirmaEliminar = QStringLiteral("Realmente desea eliminar la empresa del menú ?");
inline const QString kNoSePuedeEliminar = QStringLiteral("No se puede Eliminar la Empresa. Contacte a su proveedor");
inline const QString kTituloCambiarIcono = QStringLiteral("Cambiar Icono");
inline const QString kNoSeGraboIcono = QStringLiteral(
    "No se puede grabar el cambio de Icono, el archivo .MNU se esta utilizando.\r\nPuede continuar normalmente.");
inline const QString kImagenNoValida = QStringLiteral(
    "El nombre de la imagen no puede contener \";\" ni saltos de línea. Cambie el nombre del archivo y vuelva a "
    "intentarlo.");
}  // namespace textos

}  // namespace provexa
