#pragma once
// The authorisation key of the receipt windows, without widgets: what authorises, for one
// receipt, what those windows otherwise refuse (the NO VALIDAR mode, a negative line). The
// company keeps the key in its database (core/claves_empresa.h, kNombreClaveRecibos) as a hash, compared without the blanks around it; older versions kept it
// in "ValidaPptosInRO.PSW" of the program folder, which an administrator's first login takes in
// once and which is never read after that. The maintenance login (user 0) may instead give a
// one-time code built from the receipt's folio, the minute and the day.

#include <QDateTime>
#include <QString>

#include "platform/sql/conexion.h"

namespace provexa::recibos {

// The one-time code: the folio text, then the minute and the day of the month, two digits each.
QString CodigoAutorizacion(const QString& folio, const QDateTime& momento);

class ClaveAutorizacionRecibo {
public:
    // The key of the company of `con`, which must outlive this object.
    explicit ClaveAutorizacionRecibo(sql::Conexion& con);

    // Each activation of the dialog: the code for the folio at that moment, and the kept key
    // read again.
    void Activa(const QString& folio, const QDateTime& ahora);

    // Accept: the kept key (any user), or the code built at activation (user 0 only). With no
    // kept key only the maintenance login's code is accepted; an empty entry never is. A refusal
    // goes to the company's log of passwords (who, where, when), never what was typed.
    bool Acepta(const QString& tecleado, long usuario);
    // Modify: the kept key (any user), or for user 0 the code built now.
    bool PermiteModificar(const QString& tecleado, long usuario, const QDateTime& ahora) const;
    // Writes the new key (trimmed, not empty) at once as `usuario`, logged; the key read at
    // activation stays in force for this opening. False when it could not be written.
    bool GrabaNueva(const QString& nueva, long usuario);

    bool HayClave() const { return !hash_.isEmpty(); }
    QString Codigo() const { return codigo_; }

private:
    bool EsClaveGuardada(const QString& texto) const;

    sql::Conexion& con_;
    QString folio_;
    QString codigo_;
    QString hash_;
};

namespace textos {
inline const QString kTituloClaveAutorizacion = QStringLiteral("Clave de Autorización");
inline const QString kClaveIncorrecta = QStringLiteral("La Clave Capturada es Incorrecta.");
inline const QString kClaveIncorrectaModificar =
    QStringLiteral("La Clave capturada es incorrecta, favor de verificar y corregir");
inline const QString kClaveNoGrabada = QStringLiteral("No se pudo grabar la nueva clave de autorización.");
}  // namespace textos

}  // namespace provexa::recibos
