#pragma once
// A working company for the login tests: the whole install script on the company's own
// database, its company row and parameters, and three users (1 Supervisor "clave1" in the
// administrators' group, 2 Ana "ana" current, 3 Pedro "p" no longer current).

#include <QDir>

#include "base_menus.h"
#include "core/esquema.h"
#include "core/hash_clave.h"
#include "core/parametros.h"
#include "shell/actualizacion_bd.h"
#include "shell/arranque.h"
#include "shell/inicio_sesion.h"

namespace provexa::pruebas {

class PruebaLogin : public PruebaEmpresa {
protected:
    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosDelSistema();
        // The shell's piece is in already.
        const QDir piezas(QStringLiteral(":/db/instalacion"));
        for (const QString& pieza : piezas.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            if (pieza == QLatin1String("020-shell.sql")) continue;
            const auto r = sql::EjecutaArchivoGuion(*con, piezas.filePath(pieza), true);
            ASSERT_TRUE(r.ok) << pieza.toStdString() << ": " << r.error.descripcion.toStdString();
        }
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre, EMP_RFC) VALUES (1, 'Municipio de prueba', 'MPR010101AAA');"
            "INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa) VALUES (1);"
            "INSERT INTO GEN_Empresa_EtiquetasNombres (EMP_Clave) VALUES (1)"));
        ASSERT_TRUE(con->Atomico([&] {
            return con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, "
                                                     "Usuario_Password, Usuario_Vigente) VALUES (1, 'Supervisor', ?, 1)"),
                                      {HashClave(QStringLiteral("clave1"))}) == 1 &&
                   AseguraGrupoSupervisores(*con) &&
                   con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, "
                                                     "Usuario_Password, Usuario_Vigente) VALUES (2, 'Ana', ?, 1)"),
                                      {HashClave(QStringLiteral("ana"))}) == 1 &&
                   con->EjecutaCambio(QStringLiteral("INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, "
                                                     "Usuario_Password, Usuario_Vigente) VALUES (3, 'Pedro', ?, 0)"),
                                      {HashClave(QStringLiteral("p"))}) == 1;
        }));
        // The database is at the program's script: no update is due unless a test says so.
        ASSERT_TRUE(EscribeMarcadorActualizacion(*con, GuionInstalacion()));
        gConexion.reset();
        gConexionMenu.reset();
    }
    void TearDown() override
    {
        if (gConexion && gConexion != con) gConexion->Cierra();
        LiberaConexionesSesion();
        PruebaEmpresa::TearDown();
    }

    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        const auto rs = con->Ejecuta(sql, valores);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }
    int Cuenta(const QString& tabla) { return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }

    // The steps of the login window, written down.
    PasosVentana Pasos()
    {
        PasosVentana p;
        p.actualiza = [this] {
            diario << QStringLiteral("actualiza");
            return respuestaActualizacion;
        };
        p.titulo = [this](const QString& t) { titulos << t; };
        p.muestraVentana = [this] {
            diario << QStringLiteral("ventana");
            return true;
        };
        return p;
    }

    ResultadoActualizacion respuestaActualizacion = ResultadoActualizacion::SinCambios;
    QStringList diario;
    QStringList titulos;
};

}  // namespace provexa::pruebas
