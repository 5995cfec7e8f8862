/*
 * Loads a folder of up to six CSV files into the accounting database and, for the memorandum
 * accounts, into the company's database. Ejecuta reads the files into Archivo records, then the
 * stored masks and keys, then runs the checks, and writes if errores_ is still empty. Messages are
 * gathered so that one attempt reports many faults. The account and cost-centre checks run first
 * because they fill the key sets the later checks consult. The accounting rows go in one Atomico
 * call and the company's rows in a second, which can fail after the first succeeded.
 */
#include "budget/importa_contable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "core/lector_csv.h"
#include "core/texto_ansi.h"
#include "core/valores.h"
#include "platform/log.h"
#include "platform/sql/estadisticas.h"

namespace provexa {
// Named apart: the library compiles several files in one unit.
namespace importacion_contable {

// "cuentas.csv: 3 renglones", "cuentas.csv: 1 renglón".
QString RenglonesCargadosContable(const QString& archivo, qsizetype renglones)
{
    return renglones == 1 ? QStringLiteral("%1: 1 renglón").arg(archivo)
                          : QStringLiteral("%1: %2 renglones").arg(archivo).arg(renglones);
}

// These names are looked up in the folder as they stand and are also quoted in the messages, so
// renaming one changes both what the user must supply and what the user reads.
const QString kCuentas = QStringLiteral("cuentas.csv");
const QString kCentros = QStringLiteral("centros_costo.csv");
const QString kPresupuestos = QStringLiteral("presupuestos.csv");
const QString kBeneficiarios = QStringLiteral("beneficiarios.csv");
const QString kBancos = QStringLiteral("bancos.csv");
const QString kCuentasOrden = QStringLiteral("cuentas_orden.csv");

// The order matters twice: these are the header names of the monthly columns, and
// EscribePresupuestos pairs them by position with PPVAL01 to PPVAL12, so "ene" lands in PPVAL01
// and "dic" in PPVAL12.
const QStringList kMeses = {QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
                            QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
                            QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};

// Rows per insert statement: few round trips on a server, far below the engines' limit of
// bound values.
constexpr int kRenglonesPorSentencia = 200;

// A column a file may have. The name must be written in lower case, since Lee lowers the header
// before comparing; a column that is not required may be left out and then reads as blank.
struct Columna {
    QString nombre;
    bool requerida = false;
};

// One CSV file of the folder, its header mapped to the column positions.
struct Archivo {
    QString nombre;
    // True as soon as the file exists, even if it cannot be read or has no rows. It is what
    // separates a file left out of the folder, which is allowed, from one that is there but empty.
    bool presente = false;
    std::vector<RegistroCSV> renglones;  // without the header
    // Header name, trimmed and in lower case, to its position in the row; columns may therefore
    // come in whatever order the file has them.
    QHash<QString, int> posicion;

    // Gives the trimmed text of a column, or an empty text when the header lacks it. A caller
    // cannot tell an omitted column from a blank cell, and the checks and the writing treat both
    // alike.
    QString Campo(const RegistroCSV& r, const QString& columna) const
    {
        const int i = posicion.value(columna, -1);
        return i >= 0 && i < r.campos.size() ? r.campos[i].trimmed() : QString();
    }
};

// A key mask and the width of each of its levels: the text "000 00 000" gives the widths 3, 2 and
// 3. An empty text means the database has no mask, and then there are no widths.
struct Mascara {
    QString texto;
    std::vector<int> anchos;
};

// A whole number within the range given, or nothing.
std::optional<qint64> Entero(const QString& texto, qint64 minimo, qint64 maximo)
{
    // Eighteen digits at most fit in a qint64, so the conversion below cannot overflow. Signs
    // other than a leading minus, decimals and thousands separators are refused; leading zeros are
    // accepted, so "007" gives 7.
    static const QRegularExpression forma(QStringLiteral("^-?\\d{1,18}$"));
    if (!forma.match(texto).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    if (!ok || v < minimo || v > maximo) return std::nullopt;
    return v;
}

// One object serves one run: the files, key sets and messages pile up in its fields and are not
// cleared, so a second Ejecuta would find the header columns already registered and report them as
// repeated. ImportaContable builds a new one per call.
class Importacion {
public:
    Importacion(sql::Conexion& con, const QString& carpeta, sql::Conexion* empresa)
        : con_(con), empresa_(empresa), carpeta_(carpeta)
    {
    }

    // Runs the load from start to end. Failures come back as texts in the result, and ok is set
    // just on the last path, when both databases have been written.
    ResultadoImportacionContable Ejecuta()
    {
        ResultadoImportacionContable r;
        // Checked apart, because in a missing folder each file would also be missing and the user
        // would get the message about the file names instead.
        if (!QDir(carpeta_).exists()) {
            r.errores << QStringLiteral("No existe la carpeta %1.").arg(carpeta_);
            return r;
        }
        // The six files are read one after another even if an earlier one had errors, so their
        // format faults are reported together.
        Lee(kCuentas, {{QStringLiteral("cuenta"), true}, {QStringLiteral("nombre"), true},
                       {QStringLiteral("nombre_largo"), false}, {QStringLiteral("naturaleza"), true},
                       {QStringLiteral("usa_centro_costo"), false}},
            cuentas_);
        Lee(kCentros, {{QStringLiteral("centro_costo"), true}, {QStringLiteral("nombre"), true}}, centros_);
        std::vector<Columna> columnasPresupuesto = {{QStringLiteral("cuenta"), true},
                                                    {QStringLiteral("centro_costo"), false},
                                                    {QStringLiteral("tipo"), true}};
        // The months are optional columns; a file that brings just "ene" and "feb" is accepted and
        // the other ten months are stored as 0.
        for (const QString& m : kMeses) columnasPresupuesto.push_back({m, false});
        Lee(kPresupuestos, columnasPresupuesto, presupuestos_);
        Lee(kBeneficiarios, {{QStringLiteral("clave"), true}, {QStringLiteral("nombre"), true}}, beneficiarios_);
        Lee(kBancos, {{QStringLiteral("cuenta"), true}, {QStringLiteral("folio_cheque"), false},
                      {QStringLiteral("folio_transferencia"), false}},
            bancos_);
        Lee(kCuentasOrden, {{QStringLiteral("tipo"), true}, {QStringLiteral("cuenta_cargo"), true},
                            {QStringLiteral("cuenta_abono"), true}},
            cuentasOrden_);
        // One file is enough to go on. With none there is nothing to check or write, and the run
        // would otherwise end as a successful load of nothing.
        if (!cuentas_.presente && !centros_.presente && !presupuestos_.presente && !beneficiarios_.presente &&
            !bancos_.presente && !cuentasOrden_.presente) {
            r.errores << QStringLiteral("La carpeta %1 no tiene ninguno de los archivos %2.")
                             .arg(carpeta_, QStringList{kCuentas, kCentros, kPresupuestos, kBeneficiarios, kBancos,
                                                        kCuentasOrden}
                                                .join(QStringLiteral(", ")));
            return r;
        }
        // The database is read only when the files had no format faults. A failed read returns at
        // once, since without masks and known keys the checks would report good rows as wrong.
        if (errores_.isEmpty() && !LeeBase()) {
            r.errores = errores_;
            return r;
        }
        if (errores_.isEmpty()) {
            // RevisaCuentas and RevisaCentros must stay ahead of the others: they fill
            // cuentasArchivo_ and centrosArchivo_, without which a budget or bank row naming an
            // account that is new in this same folder would be refused.
            RevisaCuentas();
            RevisaCentros();
            RevisaPresupuestos();
            RevisaBeneficiarios();
            RevisaBancos();
            RevisaCuentasOrden();
        }
        // A single message stops the whole load, so a folder is never written in part because of a
        // faulty row. This also catches the format faults found by Lee, for which the checks above
        // were skipped.
        if (!errores_.isEmpty()) {
            r.errores = errores_;
            r.errores << QStringLiteral("No se cargó nada.");
            return r;
        }
        if (!Escribe()) {
            r.errores << QStringLiteral("No se pudo escribir en la base de datos de Vantrel: %1. No se cargó nada.")
                             .arg(con_.DescripcionError());
            return r;
        }
        // The catalogues were written in bulk: the server counts them before anything plans on
        // them. The rows stay whatever this finds.
        QStringList cargadas;
        // The names are those of the tables written, not of the files. The budget file names two
        // because its rows are split between them by whether they carry a cost centre.
        if (cuentas_.presente) cargadas << QStringLiteral("CUENTAS");
        if (centros_.presente) cargadas << QStringLiteral("[Centros de Costo]");
        if (presupuestos_.presente) cargadas << QStringLiteral("Presupuestos") << QStringLiteral("[Presupuestos Adicionales]");
        if (beneficiarios_.presente) cargadas << QStringLiteral("Directorio");
        if (bancos_.presente) cargadas << QStringLiteral("BANCOS");
        if (!cargadas.isEmpty() && !sql::ActualizaEstadisticas(con_, cargadas))
            EscribeLog(QStringLiteral("No se pudieron actualizar las estadísticas de los catálogos cargados: ") +
                       con_.DescripcionError());
        // The company's rows go last: a failure here leaves the accounting data loaded, and a
        // second load of the same folder writes them (every row is brought up to the file).
        if (!EscribeCuentasOrden()) {
            // The list of loaded files goes back together with the error, and ok is not set: the
            // caller can receive both at once and should show both.
            for (const Archivo* a : {&cuentas_, &centros_, &presupuestos_, &beneficiarios_, &bancos_})
                if (a->presente) r.cargados << RenglonesCargadosContable(a->nombre, a->renglones.size());
            r.errores << QStringLiteral("No se pudieron guardar las cuentas de %1 en la empresa: %2. Los demás archivos "
                                        "sí se cargaron; vuelva a cargar la carpeta.")
                             .arg(kCuentasOrden, empresa_->DescripcionError());
            return r;
        }
        for (const Archivo* a : {&cuentas_, &centros_, &presupuestos_, &beneficiarios_, &bancos_, &cuentasOrden_})
            if (a->presente) r.cargados << RenglonesCargadosContable(a->nombre, a->renglones.size());
        r.ok = true;
        return r;
    }

private:
    void Error(const QString& archivo, int linea, const QString& motivo)
    {
        // The reason goes in last because it may quote text from the file: a "%1" inside it would
        // be taken as a place marker by a later arg call.
        errores_ << QStringLiteral("%1, línea %2: %3").arg(archivo).arg(linea).arg(motivo);
    }

    // Reads one file into `a`, leaving there the rows that have the shape of the header and adding
    // a message for each fault. A damaged encoding, an open quote or a missing header ends the
    // reading; faults in columns or rows do not, so they can be reported together.
    void Lee(const QString& nombre, const std::vector<Columna>& columnas, Archivo& a)
    {
        a.nombre = nombre;
        QFile f(QDir(carpeta_).filePath(nombre));
        // A file that is not there is no error: its record keeps the name, stays not present and
        // has no rows, so the loops over it later do nothing.
        if (!f.exists()) return;
        a.presente = true;
        if (!f.open(QIODevice::ReadOnly)) {
            errores_ << QStringLiteral("%1: no se pudo leer el archivo.").arg(nombre);
            return;
        }
        const QByteArray bytes = f.readAll();
        // Saved partly in UTF-8 and partly in another code page: the first UTF-8 text and the
        // first byte UTF-8 cannot read.
        if (const LecturaUtf8 m = LeeComoUtf8(bytes); m.Mezclada()) {
            Error(nombre, m.lineaInvalida,
                  QStringLiteral("el archivo tiene letras en UTF-8 (la primera en la línea %1) y en esta línea letras "
                                 "en otra codificación; guárdelo completo en UTF-8 o en Windows-1252")
                      .arg(m.lineaPropia));
            return;
        }
        TextoCSV texto = LeeCSV(bytes);
        if (texto.lineaComillaAbierta > 0) {
            Error(nombre, texto.lineaComillaAbierta, QStringLiteral("unas comillas abiertas no se cierran"));
            return;
        }
        if (texto.registros.empty()) {
            errores_ << QStringLiteral("%1: falta el renglón de encabezados.").arg(nombre);
            return;
        }
        const RegistroCSV encabezado = texto.registros.front();
        QStringList conocidas;
        for (const Columna& c : columnas) conocidas << c.nombre;
        for (int i = 0; i < encabezado.campos.size(); ++i) {
            // Header names match whatever their case and outer blanks: " Cuenta " counts as
            // "cuenta".
            const QString n = encabezado.campos[i].trimmed().toLower();
            // An unknown column is an error rather than ignored: a misspelt optional column would
            // otherwise read as blank through Campo and be stored with its default without notice.
            if (!conocidas.contains(n)) {
                Error(nombre, encabezado.linea,
                      QStringLiteral("la columna \"%1\" no es de este archivo (columnas: %2)")
                          .arg(encabezado.campos[i].trimmed(), conocidas.join(QStringLiteral(", "))));
            } else if (a.posicion.contains(n)) {
                Error(nombre, encabezado.linea, QStringLiteral("la columna \"%1\" está repetida").arg(n));
            } else {
                a.posicion.insert(n, i);
            }
        }
        // Required columns are looked for in the header alone; whether a row has something in them
        // is left to the check of each file.
        for (const Columna& c : columnas)
            if (c.requerida && !a.posicion.contains(c.nombre))
                Error(nombre, encabezado.linea, QStringLiteral("falta la columna \"%1\"").arg(c.nombre));
        const int campos = int(encabezado.campos.size());
        // Starts at 1 because record 0 is the header. Messages use the line kept in the record,
        // not this index.
        for (size_t i = 1; i < texto.registros.size(); ++i) {
            const RegistroCSV& r = texto.registros[i];
            // Fields are found by position, so in a row with one field more or fewer the values
            // could be read under the wrong column. The row is reported and left out.
            if (r.campos.size() != campos) {
                Error(nombre, r.linea,
                      QStringLiteral("tiene %1 campos y el encabezado %2").arg(r.campos.size()).arg(campos));
                continue;
            }
            // Neither engine stores a NUL in a text: it is named here rather than failing the
            // whole write without a line.
            bool guardable = true;
            // The loop goes on after a hit so that each affected column of the row gets its own
            // message.
            for (int k = 0; k < campos; ++k) {
                if (!r.campos[k].contains(QChar(0))) continue;
                Error(nombre, r.linea,
                      QStringLiteral("la columna \"%1\" tiene el carácter nulo (U+0000), que no se puede guardar")
                          .arg(encabezado.campos[k].trimmed()));
                guardable = false;
            }
            if (guardable) a.renglones.push_back(r);
        }
    }

    // Returns false so that a failed query can add its message and leave LeeBase in one statement.
    bool Falla()
    {
        errores_ << QStringLiteral("No se pudo leer la base de datos de Vantrel: %1")
                        .arg(con_.DescripcionError());
        return false;
    }

    // The masks and the keys already in the accounting database.
    bool LeeBase()
    {
        // The pairs hold pointers, so although the loop copies each pair, what it reads goes into
        // the two mask fields. The same device fills the two key sets below.
        for (auto [id, mascara] : {std::pair{QStringLiteral("RCTA"), &mascaraCuenta_},
                                   std::pair{QStringLiteral("RCCTO"), &mascaraCCosto_}}) {
            const auto rs = con_.Ejecuta(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = ?"), {id});
            if (!rs) return Falla();
            // No row for the id leaves the mask empty without a message here; RevisaClaves
            // complains only if the folder brings a file that needs that mask.
            mascara->texto = rs->EOF_() ? QString() : NuloATexto(rs->Campo(0)).trimmed();
            // The text is trimmed before the split, since a blank at the end would add a level of
            // width 0.
            if (!mascara->texto.isEmpty())
                for (const QString& s : mascara->texto.split(QLatin1Char(' '))) mascara->anchos.push_back(int(s.size()));
        }
        // The stored keys are loaded whole into sets, so the checks need no query per row. They
        // are trimmed like the fields of the files, or equal keys would not match.
        for (auto [sql, claves] : {std::pair{QStringLiteral("SELECT CCTAS FROM CUENTAS"), &cuentasBD_},
                                   std::pair{QStringLiteral("SELECT CCTO_CVE FROM [Centros de Costo]"), &centrosBD_}}) {
            const auto rs = con_.Ejecuta(sql);
            if (!rs) return Falla();
            for (; !rs->EOF_(); rs->MoveNext()) claves->insert(NuloATexto(rs->Campo(0)).trimmed());
        }
        return true;
    }

    // Why a key does not follow a mask; empty when it does.
    static QString MotivoClave(const QString& clave, const Mascara& m, const QString& que)
    {
        if (clave.isEmpty()) return QStringLiteral("falta %1").arg(que);
        static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
        const QStringList segmentos = clave.split(QLatin1Char(' '));
        // Comparing the number of levels first also protects the loop: ok is false for a key that
        // is too deep, so m.anchos is not read past its end.
        bool ok = segmentos.size() <= int(m.anchos.size());
        for (int i = 0; ok && i < segmentos.size(); ++i)
            ok = segmentos[i].size() == m.anchos[i] && digitos.match(segmentos[i]).hasMatch();
        if (ok) return {};
        return QStringLiteral("%1 \"%2\" no sigue la máscara \"%3\" (niveles de dígitos separados por un espacio)")
            .arg(que, clave, m.texto);
    }

    // The key of the level above; empty for a first-level key.
    static QString ClaveSuperior(const QString& clave)
    {
        // "100 01 003" gives "100 01", and "100" gives an empty text, which RevisaClaves takes as
        // having no level above to look for.
        const int i = clave.lastIndexOf(QLatin1Char(' '));
        return i < 0 ? QString() : clave.left(i);
    }

    void RevisaLongitud(const Archivo& a, const RegistroCSV& r, const QString& valor, int maximo, const QString& que)
    {
        // A text of exactly the maximum passes. The size counts UTF-16 units, so a character
        // outside the basic plane, such as an emoji, counts as two.
        if (valor.size() > maximo)
            Error(a.nombre, r.linea, QStringLiteral("%1 pasa de %2 caracteres").arg(que).arg(maximo));
    }

    // Keys of a file: the mask, repeated keys and the level above (in the file or the database).
    void RevisaClaves(const Archivo& a, const QString& columna, const Mascara& m, const QString& que,
                      const QSet<QString>& enBase, QSet<QString>& claves)
    {
        // Leaving before the mask is looked at lets a database without a cost-centre mask load
        // folders that have no cost-centre file.
        if (!a.presente) return;
        if (m.texto.isEmpty()) {
            errores_ << QStringLiteral("%1: la base de datos de Vantrel no tiene máscara para %2.").arg(a.nombre, que);
            return;
        }
        // Accepted key to the line where it first appeared, so that a repeated one can point to
        // it.
        QHash<QString, int> lineas;
        for (const RegistroCSV& r : a.renglones) {
            const QString clave = a.Campo(r, columna);
            const QString motivo = MotivoClave(clave, m, que);
            if (!motivo.isEmpty()) {
                Error(a.nombre, r.linea, motivo);
                continue;
            }
            if (lineas.contains(clave)) {
                Error(a.nombre, r.linea, QStringLiteral("%1 \"%2\" ya está en la línea %3").arg(que, clave).arg(lineas[clave]));
                continue;
            }
            // Just the keys that passed are recorded. One refused for its form or as a repetition
            // adds nothing, so rows that hang from a refused key can get a message of their own.
            lineas.insert(clave, r.linea);
            claves.insert(clave);
        }
        for (const RegistroCSV& r : a.renglones) {
            const QString superior = ClaveSuperior(a.Campo(r, columna));
            if (!superior.isEmpty() && !claves.contains(superior) && !enBase.contains(superior))
                Error(a.nombre, r.linea, QStringLiteral("falta el nivel superior \"%1\"").arg(superior));
        }
    }

    // Checks the keys first and then the other fields of each row, so one row can give several
    // messages. The letters are compared in upper case, as EscribeCuentasYCentros stores them.
    void RevisaCuentas()
    {
        RevisaClaves(cuentas_, QStringLiteral("cuenta"), mascaraCuenta_, QStringLiteral("la cuenta"), cuentasBD_,
                     cuentasArchivo_);
        for (const RegistroCSV& r : cuentas_.renglones) {
            const QString nombre = cuentas_.Campo(r, QStringLiteral("nombre"));
            if (nombre.isEmpty()) Error(cuentas_.nombre, r.linea, QStringLiteral("falta el nombre"));
            RevisaLongitud(cuentas_, r, nombre, 100, QStringLiteral("el nombre"));
            RevisaLongitud(cuentas_, r, cuentas_.Campo(r, QStringLiteral("nombre_largo")), 250, QStringLiteral("el nombre largo"));
            const QString naturaleza = cuentas_.Campo(r, QStringLiteral("naturaleza")).toUpper();
            if (naturaleza != QLatin1String("D") && naturaleza != QLatin1String("A"))
                Error(cuentas_.nombre, r.linea, QStringLiteral("la naturaleza debe ser D (deudora) o A (acreedora)"));
            // A blank is accepted here and stored as "N".
            const QString cc = cuentas_.Campo(r, QStringLiteral("usa_centro_costo")).toUpper();
            if (!cc.isEmpty() && cc != QLatin1String("S") && cc != QLatin1String("N"))
                Error(cuentas_.nombre, r.linea, QStringLiteral("usa_centro_costo debe ser S o N"));
        }
    }

    // Follows the same steps as the accounts with the cost-centre mask, and leaves the accepted
    // keys in centrosArchivo_ for RevisaPresupuestos.
    void RevisaCentros()
    {
        RevisaClaves(centros_, QStringLiteral("centro_costo"), mascaraCCosto_, QStringLiteral("el centro de costo"),
                     centrosBD_, centrosArchivo_);
        for (const RegistroCSV& r : centros_.renglones) {
            const QString nombre = centros_.Campo(r, QStringLiteral("nombre"));
            if (nombre.isEmpty()) Error(centros_.nombre, r.linea, QStringLiteral("falta el nombre"));
            RevisaLongitud(centros_, r, nombre, 100, QStringLiteral("el nombre"));
        }
    }

    // A key counts as known if this folder brings it or the database already has it, so a folder
    // with budgets alone can refer to accounts loaded earlier.
    bool CuentaConocida(const QString& c) const { return cuentasArchivo_.contains(c) || cuentasBD_.contains(c); }
    bool CentroConocido(const QString& c) const { return centrosArchivo_.contains(c) || centrosBD_.contains(c); }

    // Checks that each row names a known account, a known cost centre or none, a valid kind and
    // well-formed amounts, and that no combination of the three comes twice.
    void RevisaPresupuestos()
    {
        // One to fourteen digits, then optionally a point with one or two decimals: "1234.5" and
        // "-20.00" have the right form, while "1,234.50", ".5" and "10.125" do not.
        static const QRegularExpression importe(QStringLiteral("^-?\\d{1,14}(\\.\\d{1,2})?$"));
        QHash<QString, int> lineas;
        for (const RegistroCSV& r : presupuestos_.renglones) {
            const QString cuenta = presupuestos_.Campo(r, QStringLiteral("cuenta"));
            const QString cc = presupuestos_.Campo(r, QStringLiteral("centro_costo"));
            const QString tipo = presupuestos_.Campo(r, QStringLiteral("tipo")).toUpper();
            if (!CuentaConocida(cuenta))
                Error(presupuestos_.nombre, r.linea, QStringLiteral("la cuenta \"%1\" no está en el catálogo de cuentas").arg(cuenta));
            if (!cc.isEmpty() && !CentroConocido(cc))
                Error(presupuestos_.nombre, r.linea,
                      QStringLiteral("el centro de costo \"%1\" no está en el catálogo de centros de costo").arg(cc));
            if (tipo != QLatin1String("P") && tipo != QLatin1String("R"))
                Error(presupuestos_.nombre, r.linea,
                      QStringLiteral("el tipo debe ser P (presupuesto asignado) o R (ampliación o reducción)"));
            for (const QString& m : kMeses) {
                const QString v = presupuestos_.Campo(r, m);
                // A blank month is valid and is written as 0 by EscribePresupuestos.
                if (v.isEmpty()) continue;
                if (!importe.match(v).hasMatch())
                    Error(presupuestos_.nombre, r.linea,
                          QStringLiteral("el importe de %1 (\"%2\") no es una cantidad con punto decimal y hasta dos "
                                         "decimales, sin comas")
                              .arg(m, v));
                else if (v.startsWith(QLatin1Char('-')) && tipo == QLatin1String("P"))
                    Error(presupuestos_.nombre, r.linea,
                          QStringLiteral("el importe de %1 es negativo: solo una reducción (tipo R) puede serlo").arg(m));
            }
            // The three fields that identify a stored budget. A blank centre takes part as a
            // value, so "100 01||P" and "100 01|001|P" are different budgets and go to different
            // tables; a true repetition would give two sets of amounts for one stored row.
            const QString llave = cuenta + QLatin1Char('|') + cc + QLatin1Char('|') + tipo;
            if (lineas.contains(llave))
                Error(presupuestos_.nombre, r.linea,
                      QStringLiteral("la cuenta, el centro de costo y el tipo ya están en la línea %1").arg(lineas[llave]));
            else
                lineas.insert(llave, r.linea);
        }
    }

    void RevisaBeneficiarios()
    {
        // Keyed by the number and not by its text, so "7" and "007" are found to be the same
        // payee.
        QHash<qint64, int> lineas;
        for (const RegistroCSV& r : beneficiarios_.renglones) {
            // The upper limit is the largest signed 32-bit integer. Text that is not a number,
            // zero and negatives come back as nothing and get the same message.
            const auto clave = Entero(beneficiarios_.Campo(r, QStringLiteral("clave")), 1, 2147483647);
            const QString nombre = beneficiarios_.Campo(r, QStringLiteral("nombre"));
            if (!clave)
                Error(beneficiarios_.nombre, r.linea, QStringLiteral("la clave debe ser un número entero mayor que 0"));
            else if (lineas.contains(*clave))
                Error(beneficiarios_.nombre, r.linea, QStringLiteral("la clave %1 ya está en la línea %2").arg(*clave).arg(lineas[*clave]));
            else
                lineas.insert(*clave, r.linea);
            if (nombre.isEmpty()) Error(beneficiarios_.nombre, r.linea, QStringLiteral("falta el nombre"));
            RevisaLongitud(beneficiarios_, r, nombre, 150, QStringLiteral("el nombre"));
        }
    }

    // Each row must name a known account, once per file; its two folios may be blank but not zero
    // or negative.
    void RevisaBancos()
    {
        QHash<QString, int> lineas;
        for (const RegistroCSV& r : bancos_.renglones) {
            const QString cuenta = bancos_.Campo(r, QStringLiteral("cuenta"));
            // An unknown account is not recorded in lineas, so if it comes twice both rows are
            // reported as unknown rather than the second as repeated.
            if (!CuentaConocida(cuenta))
                Error(bancos_.nombre, r.linea, QStringLiteral("la cuenta \"%1\" no está en el catálogo de cuentas").arg(cuenta));
            else if (lineas.contains(cuenta))
                Error(bancos_.nombre, r.linea, QStringLiteral("la cuenta \"%1\" ya está en la línea %2").arg(cuenta).arg(lineas[cuenta]));
            else
                lineas.insert(cuenta, r.linea);
            for (const QString& columna : {QStringLiteral("folio_cheque"), QStringLiteral("folio_transferencia")}) {
                const QString v = bancos_.Campo(r, columna);
                if (!v.isEmpty() && !Entero(v, 1, 2147483647))
                    Error(bancos_.nombre, r.linea, QStringLiteral("%1 debe ser un número entero mayor que 0").arg(columna));
            }
        }
    }

    // The memorandum accounts of the four daily entries: a known kind once, two known accounts.
    void RevisaCuentasOrden()
    {
        // This must come before the test of empresa_: a load without a company is valid as long as
        // the folder does not have this file.
        if (!cuentasOrden_.presente) return;
        if (!empresa_) {
            errores_ << QStringLiteral("%1: sus cuentas se guardan en la empresa, y no se indicó ninguna.").arg(kCuentasOrden);
            return;
        }
        QHash<qint64, int> lineas;
        for (const RegistroCSV& r : cuentasOrden_.renglones) {
            const auto tipo = Entero(cuentasOrden_.Campo(r, QStringLiteral("tipo")), 1, 4);
            if (!tipo)
                Error(cuentasOrden_.nombre, r.linea,
                      QStringLiteral("el tipo debe ser 1 (compromiso), 2 (cuentas de orden), 3 (ejercido) o 4 (pagado)"));
            else if (lineas.contains(*tipo))
                Error(cuentasOrden_.nombre, r.linea,
                      QStringLiteral("el tipo %1 ya está en la línea %2").arg(*tipo).arg(lineas[*tipo]));
            else
                lineas.insert(*tipo, r.linea);
            // Both accounts are checked even if the kind was wrong. They may be accounts this same
            // folder adds, since the accounting rows are written before the company's.
            for (const QString& columna : {QStringLiteral("cuenta_cargo"), QStringLiteral("cuenta_abono")}) {
                const QString cuenta = cuentasOrden_.Campo(r, columna);
                if (cuenta.isEmpty())
                    Error(cuentasOrden_.nombre, r.linea, QStringLiteral("falta %1").arg(columna));
                else if (!CuentaConocida(cuenta))
                    Error(cuentasOrden_.nombre, r.linea,
                          QStringLiteral("%1 \"%2\" no está en el catálogo de cuentas").arg(columna, cuenta));
            }
        }
    }

    bool EscribeCuentasOrden()
    {
        // With nothing to write it returns before touching empresa_, which may be null when the
        // file is absent. RevisaCuentasOrden has already refused the file without a company, so
        // the pointer is valid past this point.
        if (!cuentasOrden_.presente || cuentasOrden_.renglones.empty()) return true;
        return empresa_->Atomico([this] {
            for (const RegistroCSV& r : cuentasOrden_.renglones) {
                // The kind was checked to be a whole number from 1 to 4, so the conversion cannot
                // fail here.
                const QVariantList valores{int(cuentasOrden_.Campo(r, QStringLiteral("tipo")).toInt()),
                                           cuentasOrden_.Campo(r, QStringLiteral("cuenta_cargo")),
                                           cuentasOrden_.Campo(r, QStringLiteral("cuenta_abono"))};
                // Deleting and then inserting replaces the row of a kind already stored and also
                // covers one that is new, so the file can be loaded again. Kinds the file does not
                // mention keep their accounts. A negative count means failure, whereas 0 deleted
                // rows is normal.
                if (empresa_->EjecutaCambio(QStringLiteral("DELETE FROM CON_CuentasOrdenPoliza WHERE CCO_Tipo = ?"),
                                            {valores[0]}) < 0 ||
                    empresa_->EjecutaCambio(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, "
                                                           "CCO_CuentaAbono) VALUES (?, ?, ?)"),
                                            valores) < 0)
                    return false;
            }
            return true;
        });
    }

    // Inserts the rows in statements of many rows each; `fin` settles a key already there.
    bool Inserta(const QString& inicio, const QString& fin, const std::vector<QVariantList>& filas)
    {
        // Goes in steps of kRenglonesPorSentencia: 450 rows make statements of 200, 200 and 50.
        // With no rows the loop does not run and the result is true, which is why callers need not
        // ask whether the file was present.
        for (size_t i = 0; i < filas.size(); i += kRenglonesPorSentencia) {
            QStringList marcas;
            QVariantList valores;
            // Builds one group of marks per row and appends its values in the same order: two rows
            // of three values give "(?, ?, ?), (?, ?, ?)" and six bound values. Each row must
            // therefore follow the column list in `inicio`.
            for (size_t j = i; j < filas.size() && j < i + kRenglonesPorSentencia; ++j) {
                QStringList signos;
                for (int k = 0; k < filas[j].size(); ++k) signos << QStringLiteral("?");
                marcas << QLatin1Char('(') + signos.join(QStringLiteral(", ")) + QLatin1Char(')');
                valores += filas[j];
            }
            if (con_.EjecutaCambio(inicio + marcas.join(QStringLiteral(", ")) + QLatin1Char(' ') + fin, valores) < 0)
                return false;
        }
        return true;
    }

    // Counts the blanks between levels, so it relies on keys that passed MotivoClave: "100" is
    // level 1 and "100 01 003" is level 3.
    static int Nivel(const QString& clave) { return int(clave.count(QLatin1Char(' '))) + 1; }

    // Inserts or updates both catalogues and then works out NIVELA over each whole table, not just
    // the rows loaded: adding "100 01" turns a stored "100" from 1 to 0. The blank in the LIKE
    // pattern keeps a key such as "1000" from counting as a child of "100". Stored keys that the
    // file does not bring are kept.
    bool EscribeCuentasYCentros()
    {
        std::vector<QVariantList> cuentas, centros;
        for (const RegistroCSV& r : cuentas_.renglones) {
            const QString clave = cuentas_.Campo(r, QStringLiteral("cuenta"));
            const QString cc = cuentas_.Campo(r, QStringLiteral("usa_centro_costo")).toUpper();
            // The values follow the column order of the INSERT below. The last 0 is a provisional
            // NIVELA; the update on conflict leaves that column out, and the later UPDATE sets it
            // for new and old rows alike.
            cuentas.push_back({clave, cuentas_.Campo(r, QStringLiteral("nombre")), cuentas_.Campo(r, QStringLiteral("nombre_largo")),
                               cc.isEmpty() ? QStringLiteral("N") : cc, cuentas_.Campo(r, QStringLiteral("naturaleza")).toUpper(),
                               Nivel(clave), 0});
        }
        for (const RegistroCSV& r : centros_.renglones) {
            const QString clave = centros_.Campo(r, QStringLiteral("centro_costo"));
            centros.push_back({clave, centros_.Campo(r, QStringLiteral("nombre")), Nivel(clave), 0});
        }
        // A posting level is a key with no key under it.
        return Inserta(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "),
                       QStringLiteral("ON CONFLICT (CCTAS) DO UPDATE SET CNOM = excluded.CNOM, CNOMLARGO = excluded.CNOMLARGO, "
                                      "CCCTO = excluded.CCCTO, CNAT = excluded.CNAT, NIVEL = excluded.NIVEL"),
                       cuentas) &&
               Inserta(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "),
                       QStringLiteral("ON CONFLICT (CCTO_CVE) DO UPDATE SET CCTO_NOM = excluded.CCTO_NOM, NIVEL = excluded.NIVEL"),
                       centros) &&
               (!cuentas_.presente ||
                con_.EjecutaCambio(QStringLiteral("UPDATE CUENTAS SET NIVELA = CASE WHEN EXISTS (SELECT 1 FROM CUENTAS h "
                                                  "WHERE h.CCTAS LIKE CUENTAS.CCTAS || ' %') THEN 0 ELSE 1 END")) >= 0) &&
               (!centros_.presente ||
                con_.EjecutaCambio(QStringLiteral("UPDATE [Centros de Costo] SET NIVELA = CASE WHEN EXISTS (SELECT 1 FROM "
                                                  "[Centros de Costo] h WHERE h.CCTO_CVE LIKE [Centros de Costo].CCTO_CVE "
                                                  "|| ' %') THEN 0 ELSE 1 END")) >= 0);
    }

    // Splits the rows in two: those without a cost centre go to Presupuestos and the others to
    // [Presupuestos Adicionales], whose key has the centre as well. A budget already stored has
    // its twelve months replaced, not added to.
    bool EscribePresupuestos()
    {
        std::vector<QVariantList> porCuenta, porCentro;
        for (const RegistroCSV& r : presupuestos_.renglones) {
            const QString cc = presupuestos_.Campo(r, QStringLiteral("centro_costo"));
            // The row is put together in the order of the INSERT columns: account, centre if there
            // is one, kind, "S" for PPREG and the twelve months. Adding a column means changing
            // both places.
            QVariantList fila{presupuestos_.Campo(r, QStringLiteral("cuenta"))};
            if (!cc.isEmpty()) fila << cc;
            fila << presupuestos_.Campo(r, QStringLiteral("tipo")).toUpper() << QStringLiteral("S");
            for (const QString& m : kMeses) {
                const QString v = presupuestos_.Campo(r, m);
                // The amount is bound as the text that was checked, with no passage through a
                // floating-point number here. A blank month becomes 0 and so overwrites an amount
                // stored earlier.
                fila << (v.isEmpty() ? QStringLiteral("0") : v);
            }
            (cc.isEmpty() ? porCuenta : porCentro).push_back(fila);
        }
        QStringList meses, actualiza;
        for (int m = 1; m <= 12; ++m) {
            // Two digits with a leading zero: month 3 gives PPVAL03, and its update part is
            // "PPVAL03 = excluded.PPVAL03".
            const QString c = QStringLiteral("PPVAL%1").arg(m, 2, 10, QLatin1Char('0'));
            meses << c;
            actualiza << c + QStringLiteral(" = excluded.") + c;
        }
        const QString columnas = meses.join(QStringLiteral(", "));
        // Begins with a blank because it is joined to the conflict clause, which differs between
        // the two tables while the list of months is shared.
        const QString fin = QStringLiteral(" DO UPDATE SET ") + actualiza.join(QStringLiteral(", "));
        return Inserta(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, %1) VALUES ").arg(columnas),
                       QStringLiteral("ON CONFLICT (PCTAS, PPTIPO, PPREG)") + fin, porCuenta) &&
               Inserta(QStringLiteral("INSERT INTO [Presupuestos Adicionales] (PCTAS, PCONTAD, PPTIPO, PPREG, %1) VALUES ")
                           .arg(columnas),
                       QStringLiteral("ON CONFLICT (PCTAS, PCONTAD, PPTIPO, PPREG)") + fin, porCentro);
    }

    // Writes the payees and the bank accounts, updating those already stored. The conversions to
    // numbers have no test of their own because RevisaBeneficiarios and RevisaBancos accepted the
    // same texts before.
    bool EscribeBeneficiariosYBancos()
    {
        std::vector<QVariantList> beneficiarios, bancos;
        for (const RegistroCSV& r : beneficiarios_.renglones)
            beneficiarios.push_back({beneficiarios_.Campo(r, QStringLiteral("clave")).toLongLong(),
                                     beneficiarios_.Campo(r, QStringLiteral("nombre"))});
        for (const RegistroCSV& r : bancos_.renglones) {
            const QString cheque = bancos_.Campo(r, QStringLiteral("folio_cheque"));
            const QString transferencia = bancos_.Campo(r, QStringLiteral("folio_transferencia"));
            // A blank or omitted folio is written as 1, both for a new bank account and for one
            // already stored.
            bancos.push_back({bancos_.Campo(r, QStringLiteral("cuenta")), cheque.isEmpty() ? 1 : cheque.toLongLong(),
                              transferencia.isEmpty() ? 1 : transferencia.toLongLong()});
        }
        return Inserta(QStringLiteral("INSERT INTO Directorio (DIR_CVE, DIR_NOM) VALUES "),
                       QStringLiteral("ON CONFLICT (DIR_CVE) DO UPDATE SET DIR_NOM = excluded.DIR_NOM"), beneficiarios) &&
               Inserta(QStringLiteral("INSERT INTO BANCOS (CUENTA, FOLIO, FOLIOT) VALUES "),
                       QStringLiteral("ON CONFLICT (CUENTA) DO UPDATE SET FOLIO = excluded.FOLIO, FOLIOT = excluded.FOLIOT"),
                       bancos);
    }

    bool Escribe()
    {
        // The && stops at the first step that fails, and its false result reaches Atomico, so the
        // three groups succeed or fail as one. Ejecuta reads the error text from con_ afterwards.
        return con_.Atomico([this] { return EscribeCuentasYCentros() && EscribePresupuestos() && EscribeBeneficiariosYBancos(); });
    }

    // Held by reference and not owned: the connection must outlive the object.
    sql::Conexion& con_;
    // Not owned, and null when no company was given. It is used only for the memorandum accounts,
    // after RevisaCuentasOrden has tested it.
    sql::Conexion* empresa_;
    QString carpeta_;
    // Shared by the reading and the checks. Ejecuta tests it between stages, and one entry is
    // enough to prevent the writing.
    QStringList errores_;
    Archivo cuentas_, centros_, presupuestos_, beneficiarios_, bancos_, cuentasOrden_;
    Mascara mascaraCuenta_, mascaraCCosto_;
    // The first two hold the keys found in the database, the last two those accepted from the
    // files. They are kept apart so that a stored key that comes again in a file is an update,
    // while one that comes twice in the file is an error.
    QSet<QString> cuentasBD_, centrosBD_, cuentasArchivo_, centrosArchivo_;
};

}  // namespace importacion_contable

// `empresa` may be null if the folder has no cuentas_orden.csv; with that file present a null
// gives an error and nothing is loaded.
ResultadoImportacionContable ImportaContable(sql::Conexion& contable, const QString& carpeta, sql::Conexion* empresa)
{
    return importacion_contable::Importacion(contable, carpeta, empresa).Ejecuta();
}

}  // namespace provexa
