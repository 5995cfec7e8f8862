// The set-up a treasury window needs on a real display: the treasury's procedures and windows
// registered, a workstation and a user, and everything put back after the test.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <optional>

#include "budget/base_contable.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas::pantalla {

template <class Forma>
class TesoreriaEnPantalla : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        registro_ = CopiaRegistroFormas();
        RegistraFormasTesoreria();
        usuarioContable_ = gUsuarioContable;
        gNombreComputadora = QStringLiteral("ESTACION1");
        gUsuarioID = 7;
        CargaAnchosDePrueba();
    }
    void TearDown() override
    {
        if (forma) forma->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (registro_) RestableceRegistroFormas(*registro_);
        gNombreComputadora.clear();
        gUsuarioID = 0;
        gUsuarioContable = usuarioContable_;
        PruebaContable::TearDown();
    }
    QPointer<Forma> forma;

private:
    std::optional<QList<QPair<QString, FabricaForma>>> registro_;
    decltype(gUsuarioContable) usuarioContable_{};
};

}  // namespace provexa::pruebas::pantalla
