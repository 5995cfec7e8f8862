/*
 * Moves the passwords kept in the program folder into the company database, once per company. The
 * folder's settings and .PSW files are gathered into pairs of name and hash, and those the company
 * lacks are stored in one transaction together with a mark in the password log. That mark is the
 * only state that says the folder is closed: it is looked for before reading the folder and again
 * before committing. A new company gets the mark directly, so its folder is never read here.
 */
#include "shell/toma_claves_carpeta.h"

#include <QDir>
#include <QRegularExpression>

#include "core/archivo_psw.h"
#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

// The log's name for the row that closes the folder for the company: once it is there, nothing
// of the folder is taken in again.
const QString kMarcaToma = QStringLiteral("*");

// The hashes older versions shipped in Provexa.conf: their passwords are public.
bool EsHashEnviado(const QString& hash)
{
    static const QStringList enviados{
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$tW2P7eZ31VQFM5A14ongTQ$qW/ATajYGvC259pNqasqsx9A9wwlWd8AHfZP2CY9dmI"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$FuA/Dr1Ah9ZPsN1sl1KdVQ$kuN918kmsoH9mfuHrueqfICt7iyQb1OJr9soZtBsf34"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$shRLHuzsJKWWX56M4mFEVQ$Jnu6BoiU2cScIC7JETwSWF8nAtTkzHLs1WyzEiF4zjs"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$tzwSl1V8u90EiDSZ7fSGQQ$M9ay5t1e9TiEsSKr/m0/h11WtdQGxGipQSnQ/ulonfM"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$A4cNm9iNUROScr2sS6mohw$w2WKFHHLolZ6e54Y/JyI4A6PJ8JTjAWBAD9ntqnwjjE"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$N2ZeyAJs8+IIprlblAVVPw$Bjr6jFBOQXezhKJ9CHzhVeLAu8Mgua3rsMvliOvF7Go"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$THKQEA5Xa4P0jqT4cBotgA$xCR/3MQaGSMbms1+UyQW75izm49O3bPvFvc1ClTqAeQ"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$tIbYpMfSGs68TPj+2biDIA$l9BS/k7qJfP9H2An16gzmvTwoCQxu+OoN1fRT68rkfg"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$VE3JcdGJ74apIxMGn9Q3VQ$mD0U4cDGTg2+30z+PKDgiFMcU9t1pKoZoyEAc0iOJ1g"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$X42uPoCtESbDhv6VM3LYoA$nlh7QXbwdi2lKty1cy+6pcdl+thriEidsgDJv2VFI2Y"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$tDqdPsriafeJG7kvoZAeHg$MW/39hF3muXXqn940VtyPIj3OtlkzJXFWPl5ZnBz2Q4"),
    };
    return enviados.contains(hash);
}

// The hashes of the folder, by the company's name of each password.
QList<std::pair<QString, QString>> ClavesDeLaCarpeta()
{
    // Settings come first and files after them, so a name present in both appears twice in the
    // list, with the setting's hash ahead.
    QList<std::pair<QString, QString>> r;
    for (const ClaveMaestraEmpresa& m : ClavesMaestrasEmpresa()) {
        const QString hash = ValorConfiguracion(m.nombre).toString().trimmed();
        // A setting counts only when it already has the form of a hash; plain text in its place is
        // skipped, unlike an old line in a .PSW file, which is hashed below.
        if (EsHashClave(hash) && !EsHashEnviado(hash)) r.append({m.nombre, hash});
    }
    // The file masks below let through any Aut*.PSW; this pattern narrows them to the known names.
    // The captured part is the password's name: "AutDIR3.PSW" gives "AutDIR3".
    static const QRegularExpression archivo(
        QStringLiteral("^(AutS?DIR[0-9]+|AutCOMPRAS|AutSTOCK|%1)\\.PSW$").arg(kNombreClaveRecibos));
    const QStringList archivos =
        QDir(CarpetaPrograma()).entryList({QStringLiteral("Aut*.PSW"), kNombreClaveRecibos + QStringLiteral(".PSW")},
                                          QDir::Files, QDir::Name);
    for (const QString& a : archivos) {
        const QRegularExpressionMatch m = archivo.match(a);
        if (!m.hasMatch()) continue;
        const ContenidoPSW c = LeeArchivoPSW(CarpetaPrograma() + a);
        if (c.vacio) continue;
        // An older scrambled line: the dialogs compared it trimmed.
        const QString hash = c.esHash ? c.hash : c.claveAnterior.trimmed().isEmpty() ? QString() : HashClave(c.claveAnterior.trimmed());
        if (EsHashClave(hash)) r.append({m.captured(1), hash});
    }
    return r;
}

}  // namespace

TomaClaves TomaClavesDeLaCarpeta(sql::Conexion& con, long usuario)
{
    TomaClaves t;
    const sql::RecordsetRef hecha =
        con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Clave = ?"), {kMarcaToma});
    if (!hecha) {
        t.ok = false;
        return t;
    }
    // With the mark present the result leaves `hecha` unset and `tomadas` empty, so
    // TextoTomaClaves has nothing to tell.
    if (!hecha->EOF_() && hecha->Campo(0).toLongLong() > 0) return t;
    // Done before the transaction opens, so that reading files and hashing old passwords do not
    // lengthen it.
    const auto deLaCarpeta = ClavesDeLaCarpeta();
    sql::Transaccion tr(con);
    if (!tr) {
        t.ok = false;
        return t;
    }
    for (const auto& [nombre, hash] : deLaCarpeta) {
        bool ok = false;
        const QString actual = HashClaveEmpresa(con, nombre, ok);
        // `ok` tells a failed read from a password not yet set: both could give an empty hash, and
        // only the second may be filled from the folder.
        if (!ok) {
            t.ok = false;
            return t;
        }
        // What the company already holds was set through the program: it stands.
        if (!actual.isEmpty()) continue;
        if (!GuardaHashClaveEmpresa(con, nombre, hash, accion_clave::kTomada, usuario)) {
            t.ok = false;
            return t;
        }
        t.tomadas << nombre;
    }
    // Another workstation's administrator may have taken its folder in meanwhile: only one does.
    const sql::RecordsetRef otra =
        con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Clave = ?"), {kMarcaToma});
    // This count has to come before our own mark is written, or it would find that one. If another
    // mark is there, the passwords stored above are undone and the outcome is that of a folder
    // already taken; only a failed query makes it an error.
    if (!otra || (!otra->EOF_() && otra->Campo(0).toLongLong() > 0)) {
        tr.Deshace();
        t.tomadas.clear();
        t.ok = otra != nullptr;
        return t;
    }
    // The mark commits with the passwords, so neither stays without the other. It is written even
    // when the folder gave nothing, which closes the folder all the same.
    if (!AnotaBitacoraClave(con, kMarcaToma, accion_clave::kTomaCarpeta, usuario) || !tr.Confirma()) {
        t.ok = false;
        t.tomadas.clear();
        return t;
    }
    // Set only after the commit, so `hecha` means that this very call closed the folder.
    t.hecha = true;
    return t;
}

bool CierraTomaEmpresaNueva(sql::Conexion& con)
{
    // Writes the same mark under another action, which is enough for TomaClavesDeLaCarpeta to
    // return at its first check.
    return AnotaBitacoraClave(con, kMarcaToma, accion_clave::kEmpresaNueva, -1);
}

QString TextoTomaClaves(const TomaClaves& t)
{
    // A folder closed without any password taken gives an empty text too.
    if (!t.hecha || t.tomadas.isEmpty()) return {};
    return QStringLiteral("Estas contraseñas estaban en la carpeta del programa (Provexa.conf y archivos .PSW) y ahora "
                          "las guarda la empresa:\n") +
           t.tomadas.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nDesde ahora los archivos y las líneas de la carpeta ya no cuentan para esta empresa.");
}

}  // namespace provexa
