/*
 * Lets a prior-year window go on only if the link's configuration row and, where asked, the
 * company's accounting database name are present, and otherwise stops it or queues its close.
 */
#include "accounting/forms/apertura_adefas.h"

#include <QTimer>
#include <QWidget>
#include <optional>

#include "accounting/anio_anterior.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"

namespace provexa {

bool VerificaVentanaADEFAS(QWidget* forma, bool alAbrir, BaseContableADEFAS baseContable, bool& cerrando)
{
    if (cerrando) return false;
    std::optional<ConfiguracionAnioAnterior> fila;
    if (gConexion && !LeeConfiguracionAnioAnterior(*gConexion, fila)) {
        Mensaje(QString::number(sql::Err().Number) + QLatin1Char(' ') + sql::Err().Description, Icono::Critico,
                QStringLiteral("ERROR"));
        return true;
    }
    const auto cierra = [forma, &cerrando](const QString& texto, const QString& titulo) {
        // Set before the message so that an activation arriving while it is up stops at the first
        // check instead of telling and closing again.
        cerrando = true;
        Mensaje(texto, Icono::Critico, titulo);
        // The close waits for the event loop, so the caller gets its false first; the timer is
        // dropped if the window is destroyed before then.
        QTimer::singleShot(0, forma, &QWidget::close);
        return false;
    };
    if (!fila) return alAbrir ? false : cierra(kSinConfiguracionADEFAS, forma->windowTitle());
    const bool revisa = baseContable == BaseContableADEFAS::Siempre || (alAbrir && baseContable == BaseContableADEFAS::AlAbrir);
    if (revisa && Parametros().EMP_DBaseContableCta.trimmed().isEmpty())
        return cierra(textos_adefas::kSinBaseContable, QStringLiteral("ERROR"));
    return true;
}

}  // namespace provexa
