/*
 * Checks typed passwords against hashes kept in a table, and changes, removes and logs them there.
 * A check reads the hash over the caller's connection and expects the typed text already in its
 * compared form. A change goes over a second connection obtained through ConexionDerechos, where
 * the password row and its log row share one transaction. The masters are a list fixed in code
 * that only describes them, while their hashes come from the table.
 */
#include "core/claves_empresa.h"

#include "core/bitacora.h"
#include "core/conexion_derechos.h"
#include "core/hash_clave.h"
#include "platform/log.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/transaccion.h"

namespace provexa {

const QList<ClaveMaestraEmpresa>& ClavesMaestrasEmpresa()
{
    // Built once and never changed, so the pointers BuscaClaveMaestra gives into it stay good for
    // the rest of the program.
    static const QList<ClaveMaestraEmpresa> claves{
        {QStringLiteral("Autorizacion/PrefijoSubdireccion"), FormaClave::Mayusculas,
         QStringLiteral("prefijo de la maestra de subdirección (la maestra es el prefijo seguido de la clave de la "
                        "dirección)")},
        {QStringLiteral("Autorizacion/PrefijoDireccion"), FormaClave::Mayusculas,
         QStringLiteral("prefijo de la maestra de dirección (la maestra es el prefijo seguido de la clave de la "
                        "dirección)")},
        {QStringLiteral("Autorizacion/MaestraCompras"), FormaClave::Mayusculas,
         QStringLiteral("maestra de Compras (asignar quién atiende una solicitud)")},
        {QStringLiteral("Autorizacion/MaestraStock"), FormaClave::Mayusculas,
         QStringLiteral("maestra de la autorización de compras de stock")},
        // Optional: without it there is no maintenance login.
        {QStringLiteral("Usuarios/ClaveMantenimiento"), FormaClave::Exacta,
         QStringLiteral("entrada de mantenimiento (todas las opciones y el archivo de menú)"), false},
        {QStringLiteral("Administracion/ClaveInicializacion"), FormaClave::Exacta,
         QStringLiteral("inicialización de la base de datos")},
        {QStringLiteral("Recibos/ClaveAnterior"), FormaClave::Exacta,
         QStringLiteral("captura de recibos oficiales de un periodo anterior")},
        {QStringLiteral("Recibos/ClaveSaldosIniciales"), FormaClave::Exacta,
         QStringLiteral("captura de saldos iniciales en recibos oficiales")},
        {QStringLiteral("Recibos/ClaveNoValidar"), FormaClave::Exacta,
         QStringLiteral("recibos oficiales sin validar el presupuesto")},
        {QStringLiteral("Compras/CancelacionAlmacenGeneral"), FormaClave::SinBlancos,
         QStringLiteral("cancelación de renglones de órdenes de compra del almacén general")},
        {QStringLiteral("Compras/CancelacionAlmacenPapeleria"), FormaClave::SinBlancos,
         QStringLiteral("cancelación de renglones de órdenes de compra del almacén de papelería")},
        {QStringLiteral("Compras/CancelacionCompras"), FormaClave::SinBlancos,
         QStringLiteral("cancelación de renglones de órdenes de compra de Compras")},
    };
    return claves;
}

const ClaveMaestraEmpresa* BuscaClaveMaestra(const QString& nombre)
{
    for (const ClaveMaestraEmpresa& c : ClavesMaestrasEmpresa())
        if (c.nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString TextoComprobadoClave(FormaClave forma, const QString& valor)
{
    // Typing " aB1 " gives "AB1" under Mayusculas, "aB1" under SinBlancos, and stays as typed
    // under Exacta. The text hashed when a password is set and the text checked later must both
    // come through the same form, or they will not match.
    switch (forma) {
    case FormaClave::Exacta: return valor;
    case FormaClave::SinBlancos: return valor.trimmed();
    case FormaClave::Mayusculas: break;
    }
    return valor.trimmed().toUpper();
}

QString HashClaveEmpresa(sql::Conexion& con, const QString& nombre, bool& ok)
{
    ok = false;
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT CLA_Hash FROM GEN_Claves WHERE CLA_Nombre = ?"), {nombre});
    // A failed query leaves here with `ok` still false, while a missing row goes on and gives an
    // empty text with `ok` true. Callers need that difference to tell "none set" from "could not
    // be read".
    if (!rs) return {};
    ok = true;
    return rs->EOF_() ? QString() : rs->Campo(QStringLiteral("CLA_Hash")).toString().trimmed();
}

bool VerificaClaveEmpresa(sql::Conexion& con, const QString& nombre, const QString& comprobado)
{
    bool ok = false;
    const QString hash = HashClaveEmpresa(con, nombre, ok);
    // The tests run from left to right, so VerificaHashClave only gets a stored text that
    // EsHashClave accepted and a typed text that is not empty.
    return ok && EsHashClave(hash) && !comprobado.isEmpty() && VerificaHashClave(hash, comprobado);
}

QString AvisoClaveSinFijar(sql::Conexion& con, const QString& nombre)
{
    bool ok = false;
    // The call must stand before `!ok`, since it is what fills `ok`. A failed read also gives an
    // empty text, and the second test keeps it from being announced as a password nobody has set.
    if (!HashClaveEmpresa(con, nombre, ok).isEmpty() || !ok) return {};
    const ClaveMaestraEmpresa* m = BuscaClaveMaestra(nombre);
    // A name outside the master list still gets a notice, with the bare name in place of the
    // description.
    return QStringLiteral("Aún no hay contraseña de %1: nada la abre hasta que un administrador de la empresa la fije "
                          "(provexa --clave %2).")
        .arg(m ? m->descripcion : nombre, m ? m->nombre : nombre);
}

bool AnotaBitacoraClave(sql::Conexion& con, const QString& nombre, const QString& accion, long usuario)
{
    // The time is an SQL expression for the connection's engine, placed in the statement text; the
    // other four values are bound. Anything but one inserted row counts as failure.
    return con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_BitacoraClaves (BCL_Clave, BCL_Accion, BCL_Usuario, "
                                            "BCL_Estacion, BCL_Fecha) VALUES (?, ?, ?, ?, %1)")
                                 .arg(sql::RelojLocalSQL(con.motor())),
                             {nombre, accion, qlonglong(usuario), NombreEstacionSistema()}) == 1;
}

void AnotaRechazoClave(sql::Conexion& con, const QString& nombre, long usuario)
{
    if (AnotaBitacoraClave(con, nombre, accion_clave::kNoAceptada, usuario)) return;
    EscribeLog(QStringLiteral("Contraseña rechazada (%1, usuario %2, estación %3); no se pudo anotar en la base de datos: %4")
                   .arg(nombre)
                   .arg(usuario)
                   .arg(NombreEstacionSistema(), con.DescripcionError()));
}

bool GuardaHashClaveEmpresa(sql::Conexion& diaria, const QString& nombre, const QString& hash, const QString& accion,
                            long usuario)
{
    // Tested before the writing connection is asked for, so an unusable hash does not bother the
    // user for a login.
    if (!EsHashClave(hash)) return false;
    // The workstations' login only reads the passwords: the owner's login writes them.
    const ConexionDerechos escritura(diaria, textos::kOperacionClaves);
    if (!escritura) return false;
    sql::Conexion& con = *escritura;
    const QString reloj = sql::RelojLocalSQL(con.motor());
    // One list serves both statements, so its order matters: the name goes last because the UPDATE
    // has it in its WHERE, and the INSERT lists CLA_Nombre last to match.
    const QVariantList valores{hash, qlonglong(usuario), NombreEstacionSistema(), nombre};
    sql::Transaccion t(con);
    if (!t) return false;
    int cambiadas = con.EjecutaCambio(
        QStringLiteral("UPDATE GEN_Claves SET CLA_Hash = ?, CLA_Usuario = ?, CLA_Estacion = ?, CLA_Fecha = %1 "
                       "WHERE CLA_Nombre = ?")
            .arg(reloj),
        valores);
    // Only an update that touched no row leads to an insert. Any other count goes to the test
    // below, which accepts exactly 1.
    if (cambiadas == 0)
        cambiadas = con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Claves (CLA_Hash, CLA_Usuario, CLA_Estacion, "
                                                     "CLA_Fecha, CLA_Nombre) VALUES (?, ?, ?, %1, ?)")
                                          .arg(reloj),
                                      valores);
    // Confirma is reached only after one password row and its log row went in. Both use `con`, the
    // connection of the transaction; logging over `diaria` would put the row outside it.
    return cambiadas == 1 && AnotaBitacoraClave(con, nombre, accion, usuario) && t.Confirma();
}

bool GuardaClaveEmpresa(sql::Conexion& con, const QString& nombre, const QString& comprobado, const QString& accion,
                        long usuario)
{
    // Blanks alone are refused, but the hash is taken of the text as it came: under Exacta the
    // blanks around it are part of the password.
    if (comprobado.trimmed().isEmpty()) return false;
    return GuardaHashClaveEmpresa(con, nombre, HashClave(comprobado), accion, usuario);
}

bool QuitaClaveEmpresa(sql::Conexion& diaria, const QString& nombre, const QString& accion, long usuario)
{
    const ConexionDerechos escritura(diaria, textos::kOperacionClaves);
    if (!escritura) return false;
    sql::Conexion& con = *escritura;
    sql::Transaccion t(con);
    // Removing a password that is not set deletes no row, and still succeeds and is logged; only a
    // negative count stops it.
    return t && con.EjecutaCambio(QStringLiteral("DELETE FROM GEN_Claves WHERE CLA_Nombre = ?"), {nombre}) >= 0 &&
           AnotaBitacoraClave(con, nombre, accion, usuario) && t.Confirma();
}

}  // namespace provexa
