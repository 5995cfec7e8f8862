#pragma once
// The authorisation key of the receipt windows, without widgets: what authorises, for one
// receipt, what those windows otherwise refuse (the NO VALIDAR mode, a negative line). The
// company's key is kept in "ValidaPptosInRO.PSW" of the program folder as a hash (an older
// scrambled line is accepted once and replaced by the hash). The maintenance login (user 0)
// may instead give a one-time code built from the receipt's folio, the minute and the day.

#include <QDateTime>
#include <QString>

#include "core/archivo_psw.h"

namespace provexa::recibos {

// The one-time code: the folio text, then the minute and the day of the month, two digits each.
QString CodigoAutorizacion(const QString& folio, const QDateTime& momento);

// The key file in the program folder.
QString ArchivoClaveAutorizacion();

class ClaveAutorizacionRecibo {
public:
    explicit ClaveAutorizacionRecibo(QString archivo = ArchivoClaveAutorizacion());

    // Each activation of the dialog: the code for the folio at that moment, and the kept key
    // read again (the file is created empty when missing).
    void Activa(const QString& folio, const QDateTime& ahora);

    // Accept: the kept key (any user), or the code built at activation (user 0 only). With no
    // kept key only the maintenance login's code is accepted; an empty entry never is. An older
    // scrambled file is replaced by the hash of its key once the key is accepted. A refusal is
    // written to the log, never what was typed.
    bool Acepta(const QString& tecleado, long usuario);
    // Modify: the kept key (any user), or for user 0 the code built now.
    bool PermiteModificar(const QString& tecleado, long usuario, const QDateTime& ahora) const;
    // Writes the new key (trimmed, not empty) at once; the key read at activation stays in force
    // for this opening. False when it could not be written.
    bool GrabaNueva(const QString& nueva);

    bool HayClave() const { return !contenido_.vacio; }
    QString Codigo() const { return codigo_; }

private:
    bool EsClaveGuardada(const QString& texto) const;

    QString archivo_;
    QString folio_;
    QString codigo_;
    ContenidoPSW contenido_;
};

namespace textos {
inline const QString kTituloClaveAutorizacion = QStringLiteral("Clave de Autorización");
inline const QString kClaveIncorrecta = QStringLiteral("La Clave Capturada es Incorrecta.");
inline const QString kClaveIncorrectaModificar =
    QStringLiteral("La Clave capturada es incorrecta, favor de verificar y corregir");
inline const QString kClaveNoGrabada = QStringLiteral("No se pudo grabar la nueva clave de autorización.");
}  // namespace textos

}  // namespace provexa::recibos
