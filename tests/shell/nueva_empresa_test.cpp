// A new company from the wizard's values: created with its accounting database file and logged
// into, an existing database adopted, a repeated short name refused, and a failing install
// script or accounting file that leaves nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "accountinglink/enlace_contable.h"
#include "accountinglink/base_contable.h"
#include "core/bitacora.h"
#include "core/cifrado.h"
#include "core/rol_estaciones.h"
#include "core/sesion.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/hash_clave.h"
#include "core/texto_ansi.h"
#include "platform/programa/carpeta.h"
#include "shell/actualizacion_bd.h"
#include "shell/claves_maestras.h"
#include "shell/arranque.h"
#include "shell/nueva_empresa.h"
#include "shell/usuarios.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "base_menus.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class NuevaEmpresa : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosDelSistema();
        QFile::remove(ArchivoEmpresas());
        QFile::remove(ArchivoContable());
        dialogos = std::make_unique<DialogosGuionados>();
        d = EmpresaDeAlamos(EsPostgres(), carpeta.path(), QStringLiteral("alamos"), QStringLiteral("datos/contabilidad.db"));
    }
    void TearDown() override
    {
        dialogos.reset();
        LiberaConexionesSesion();
        RestableceSesionUsuario();
        QFile::remove(ArchivoEmpresas());
        QFile::remove(ArchivoContable());
        BorraBaseDeEmpresa(d);
        PruebaConMotor::TearDown();
    }

    // The accounting file the wizard proposes, in the program folder.
    static QString ArchivoContable() { return CarpetaPrograma() + QStringLiteral("datos/contabilidad.db"); }
    static QString MascaraContable(const QString& id)
    {
        sql::Conexion c(sql::DatosConexion::SQLite(ArchivoContable()));
        if (!c.Abre()) return QStringLiteral("(no abre)");
        const auto rs = c.Ejecuta(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = ?"), {id});
        const QString v = rs && !rs->EOF_() ? rs->Campo(0).toString() : QString();
        c.Cierra();
        return v;
    }
    bool BaseExiste()
    {
        if (!EsPostgres()) return QFile::exists(carpeta.filePath(QStringLiteral("alamos.db")));
        const auto rs = ConexionAdministrativaPG()->Ejecuta(
            QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {d.nombreBD});
        return rs && rs->Campo(0).toInt() == 1;
    }
    sql::ConexionRef AbreEmpresa()
    {
        CEmpresa e;
        e.DataSource = d.servidor;
        e.NombreBD = NombreBDDeLista(d);
        e.Usuario = d.usuario;
        e.Contrasena = d.contrasena;
        sql::ConexionRef c;
        EXPECT_TRUE(AbreConexionEmpresa(e, c));
        return c;
    }
    static QVariant Valor(const sql::ConexionRef& c, const QString& sql)
    {
        const auto rs = c->Ejecuta(sql);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }
    CollEmpresas Lista()
    {
        CollEmpresas l;
        CargaEmpresasMNU(ArchivoEmpresas());
        for (const auto& e : gEmpresas.Empresas()) l.Add(e->Nombre, e->NombreCorto, e->DataSource, e->NombreBD, e->Clave,
                                                         e->ImageFile, e->Usuario, e->Contrasena, e->NombreCorto);
        gEmpresas.Clear();
        return l;
    }

    QTemporaryDir carpeta;
    DatosNuevaEmpresa d;
    std::unique_ptr<DialogosGuionados> dialogos;
};

TEST_P(NuevaEmpresa, SeCreaDePrincipioAFinYSeEntraEnElla)
{
    EXPECT_TRUE(VerificaNuevaEmpresa(d, gEmpresas).ok());
    std::vector<int> avance;

    ASSERT_EQ(GeneraEmpresa(d, [&](int p) { avance.push_back(p); }), ResultadoGeneracion::Creada)
        << dialogos->Textos().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(dialogos->Textos(), (QStringList{textos::kMenuActualizado, textos::kBaseCreada}));
    EXPECT_EQ(avance.back(), 0);
    EXPECT_NE(std::find(avance.begin(), avance.end(), 100), avance.end());
    // The company list holds the new company.
    const CollEmpresas lista = Lista();
    ASSERT_EQ(lista.Count(), 1);
    const CEmpresaRef e = lista.Item(0);
    EXPECT_EQ(e->Nombre, QStringLiteral("Municipio de Álamos"));
    EXPECT_EQ(e->NombreCorto, QStringLiteral("ALAMOS"));
    EXPECT_EQ(e->DataSource, d.servidor);
    EXPECT_EQ(e->NombreBD, EsPostgres() ? d.nombreBD : QStringLiteral("alamos.db"));
    EXPECT_EQ(e->Clave, 1);
    // On a server the list keeps this workstation's own login, never the owner's typed in the wizard.
    if (EsPostgres()) { EXPECT_EQ(e->Usuario, LoginEstacion(d.nombreBD, NombreEstacionSistema())); }
    // The update at login has nothing to do for it.
    EXPECT_FALSE(ActualizacionNecesaria(*e, GuionInstalacion()));

    {
        const auto c = AbreEmpresa();
        ASSERT_TRUE(c);
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT EMP_Nombre FROM GEN_Empresa WHERE EMP_Clave = 1")).toString(),
                  QStringLiteral("Municipio de Álamos"));
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString(),
                  QStringLiteral("1 datos/contabilidad.db"));
        // No shipped value opens the warehouse supervisor's consent: an administrator sets it.
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT EMP_ClaveSupervisorBodega FROM GEN_Empresa")).toString().trimmed(), QString());
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT COUNT(*) FROM INV_Clasificacion")).toInt(), 6);
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = 1")).toString(),
                  QStringLiteral("ALMACEN GENERAL"));
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT COUNT(*) FROM GEN_SubSubSubLinea WHERE LIN_Clave = 1 AND SLI_Clave = 1 "
                                          "AND ((SSL_Clave = 1 AND SSS_Clave = 1) OR (SSL_Clave = 0 AND SSS_Clave = 0))"))
                      .toInt(),
                  2);
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT COUNT(*) FROM GEN_Proveedor WHERE PRO_Clave = 1")).toInt(), 1);
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT Grupo_Nombre FROM AU_GrupoUsuarios WHERE Grupo_ID = 1")).toString(),
                  QStringLiteral("Supervisores"));
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT COUNT(*) FROM AU_Usuario")).toInt(), 0);
        c->Cierra();
    }
    // The accounting database the link names is there, empty but for the default masks.
    EXPECT_EQ(MascaraContable(QStringLiteral("RCTA")), kMascaraCuentaOmision);
    EXPECT_EQ(MascaraContable(QStringLiteral("RCCTO")), kMascaraCCostoOmision);

    // The first login creates user 1 and opens the session. A company made by this version takes
    // nothing in from the program folder: a password file placed there now opens nothing.
    const QString plantado = CarpetaPrograma() + QStringLiteral("AutDIR1.PSW");
    ASSERT_FALSE(QFile::exists(plantado));
    {
        QFile f(plantado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(HashClave(QStringLiteral("Plantada")).toUtf8());
    }
    dialogos->Limpia();
    gEmpresaActual = e;
    PasosVentana pasos;
    pasos.actualiza = [&] { return PasoActualizacion(*gEmpresaActual); };
    const auto r = IniciaSesionEmpresa(QStringLiteral("admin"), QStringLiteral("secreto"), pasos);
    EXPECT_EQ(r.fin, FinPaso::Continua);
    EXPECT_EQ(gUsuarioID, 1);
    EXPECT_EQ(gEmpClave, 1);
    // The accounting link works from the first login, with the masks of the new file; the first
    // user (an administrator) is told that he was made so, then warned of the master passwords.
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_EQ(gLongitudesCuenta, (std::vector<int>{4, 2, 3}));
    ASSERT_EQ(dialogos->mostrados.size(), 2u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos->mostrados[0].texto, textos::PrimerAdministradorCreado(QStringLiteral("admin")));
    EXPECT_EQ(dialogos->mostrados[1].titulo, textos::kTituloClavesDeFabrica);
    EXPECT_EQ(Valor(gConexion, QStringLiteral("SELECT COUNT(*) FROM GEN_Claves")).toInt(), 0);
    QFile::remove(plantado);
    if (gConexion) gConexion->Cierra();
}

TEST_P(NuevaEmpresa, UnaBaseExistenteSeAdopta)
{
    ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Creada);
    QFile::remove(ArchivoEmpresas());
    {
        const auto c = AbreEmpresa();
        ASSERT_TRUE(c);
        ASSERT_GE(c->EjecutaCambio(QStringLiteral("DELETE FROM INV_Almacen")), 0);
        c->Cierra();
    }
    DatosNuevaEmpresa leida;
    ASSERT_TRUE(LeeEmpresaExistente(d, leida));
    EXPECT_EQ(leida.nombre, QStringLiteral("Municipio de Álamos"));
    EXPECT_EQ(leida.nombreCorto, QStringLiteral("Municipio"));
    EXPECT_FALSE(leida.contaServidor);
    EXPECT_EQ(leida.rutaConta, QStringLiteral("datos/contabilidad.db"));

    d.nombre = QStringLiteral("Ayuntamiento de Álamos");
    d.nombreCorto = QStringLiteral("AYTO");
    d.contaServidor = true;
    d.servidorConta = QStringLiteral("conta.local:5433");
    d.usuarioConta = QStringLiteral("lector");
    d.contrasenaConta = QStringLiteral("s3creto");
    d.baseConta = QStringLiteral("vantrel");
    dialogos->Limpia();

    ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Adoptada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();

    const auto c = AbreEmpresa();
    ASSERT_TRUE(c);
    EXPECT_EQ(Valor(c, QStringLiteral("SELECT EMP_Nombre FROM GEN_Empresa")).toString(), QStringLiteral("Ayuntamiento de Álamos"));
    const QStringList enlace = Valor(c, QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString().split(QLatin1Char(' '));
    ASSERT_EQ(enlace.size(), 5);
    EXPECT_EQ(enlace[0], QStringLiteral("2"));
    // The row every workstation's login reads holds no login of the link: this workstation does.
    EXPECT_TRUE(enlace[2].isEmpty() && enlace[3].isEmpty()) << enlace.join(QLatin1Char('|')).toStdString();
    const auto leido = LeeEnlaceContable(enlace.join(QLatin1Char(' ')));
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->usuario, QStringLiteral("lector"));
    EXPECT_EQ(leido->contrasena, QStringLiteral("s3creto"));
    ASSERT_TRUE(GuardaAccesoEnlaceContable({.servidor = true, .servidorConta = leido->servidorConta, .base = leido->base}));
    // An adopted database gets no first rows again.
    EXPECT_EQ(Valor(c, QStringLiteral("SELECT COUNT(*) FROM INV_Almacen")).toInt(), 0);
    c->Cierra();
    const CEmpresaRef listada = Lista().Item(0);
    ASSERT_TRUE(listada);
    EXPECT_EQ(listada->NombreCorto, QStringLiteral("AYTO"));
}

// What the workstations' login of a server company may do, tried as a workstation's user would
// with psql: the daily work on every table's rows, nothing on their definitions, read the
// users, rights and passwords without changing them, add to the password log without taking
// anything out of it, and open no other company's database; a rebuild and an adoption leave it
// so.
TEST_P(NuevaEmpresa, EnElServidorLaEstacionSoloTrabajaLasFilas)
{
    if (!EsPostgres()) GTEST_SKIP() << "an embedded company has no database logins";
    ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    const CEmpresaRef e = Lista().Item(0);
    ASSERT_TRUE(e);
    ASSERT_NE(e->Usuario, d.usuario);
    int anotadas = 0;
    const auto comoEstacion = [&](const CEmpresa& em) {
        auto c = std::make_shared<sql::Conexion>(sql::DatosConexion::Servidor(em.DataSource, em.NombreBD, em.Usuario, em.Contrasena));
        EXPECT_TRUE(c->Abre()) << c->DescripcionError().toStdString();
        return c;
    };
    const auto revisa = [&](const CEmpresa& em) {
        const auto c = comoEstacion(em);
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa")).toInt(), 1);
        for (const QString& leida : {QStringLiteral("AU_Usuario"), QStringLiteral("AU_GrupoUsuarios"),
                                     QStringLiteral("AU_DerechosUsuario"), QStringLiteral("GEN_Claves"),
                                     QStringLiteral("GEN_BitacoraClaves")})
            EXPECT_TRUE(Valor(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(leida)).isValid()) << leida.toStdString();
        for (const QString& diaria :
             {QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (77, 'Almacén')"),
              QStringLiteral("UPDATE INV_Almacen SET ALM_Nombre = 'Compras' WHERE ALM_Clave = 77"),
              QStringLiteral("DELETE FROM INV_Almacen WHERE ALM_Clave = 77"),
              QStringLiteral("INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_FechaCambio) VALUES (now(), now())"),
              QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = EMP_Nombre, EMP_DBaseContable = EMP_DBaseContable"),
              QStringLiteral("INSERT INTO GEN_BitacoraClaves (BCL_Clave, BCL_Accion, BCL_Usuario, BCL_Fecha) "
                             "VALUES ('AutCOMPRAS', 'no aceptada', 3, now())"),
              QStringLiteral("CREATE TEMPORARY TABLE tmp_meses (m INT)"),
              // A company's first menu, which a workstation may be the one to bring in.
              QStringLiteral("INSERT INTO AU_OpcionesMenu (Menu_ID, Menu_Nombre) VALUES (-777, 'Barra')"),
              QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_Imagen = NULL WHERE Menu_ID = -777")})
            EXPECT_GE(c->EjecutaCambio(diaria), 0) << diaria.toStdString() << ": " << c->DescripcionError().toStdString();
        for (const QString& ajena :
             {QStringLiteral("ALTER TABLE GEN_Empresa ADD COLUMN intrusa INT"), QStringLiteral("DROP TABLE AU_GrupoUsuarios"),
              QStringLiteral("TRUNCATE GEN_FechaProceso"), QStringLiteral("CREATE TABLE public.intrusa (x INT)"),
              QStringLiteral("CREATE ROLE intrusa LOGIN SUPERUSER"), QStringLiteral("DROP DATABASE %1").arg(em.NombreBD),
              // The doors to every password and every right.
              QStringLiteral("INSERT INTO GEN_Claves (CLA_Nombre, CLA_Hash, CLA_Usuario, CLA_Fecha) "
                             "VALUES ('AutCOMPRAS', 'INTRUSA-X', 3, now())"),
              QStringLiteral("UPDATE GEN_Claves SET CLA_Hash = 'INTRUSA-X'"), QStringLiteral("DELETE FROM GEN_Claves"),
              QStringLiteral("UPDATE AU_Usuario SET Grupo_ID = 1"), QStringLiteral("UPDATE AU_Usuario SET Usuario_Password = ''"),
              QStringLiteral("INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre) VALUES (77, 'Intrusos')"),
              QStringLiteral("UPDATE AU_GrupoUsuarios SET grupo_su = NULL"), QStringLiteral("DELETE FROM AU_DerechosUsuario"),
              QStringLiteral("UPDATE GEN_BitacoraClaves SET BCL_Accion = 'fijada'"),
              QStringLiteral("DELETE FROM GEN_BitacoraClaves"), QStringLiteral("TRUNCATE GEN_BitacoraClaves"),
              // A right is held on an option for the window its internal name opens: a
              // workstation that renamed an option it may use would open any other window.
              QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_NombreInterno = 'USUARIOS'"),
              QStringLiteral("UPDATE AU_OpcionesMenu SET Menu_ID = -778 WHERE Menu_ID = -777"),
              QStringLiteral("DELETE FROM AU_OpcionesMenu"),
              // Nor whether an update is due.
              QStringLiteral("DELETE FROM GEN_MarcaActualizacion"), QStringLiteral("UPDATE GEN_MarcaActualizacion SET MAC_Huella = ''"),
              // The supervisor's hash, which cancels requisitions and moves the process date,
              // neither changed nor put back in a row made again.
              QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = 'INTRUSA-X'"),
              QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = 'x', EMP_ClaveSupervisorBodega = 'INTRUSA-X'"),
              QStringLiteral("DELETE FROM GEN_Empresa"),
              QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_ClaveSupervisorBodega) VALUES (2, 'INTRUSA-X')")})
            EXPECT_LT(c->EjecutaCambio(ajena), 0) << ajena.toStdString();
        // Nor does it move the log's numbering back onto earlier entries.
        EXPECT_FALSE(Valor(c, QStringLiteral("SELECT setval(pg_get_serial_sequence('gen_bitacoraclaves', 'bcl_id'), 1)")).isValid());
        EXPECT_TRUE(Valor(c, QStringLiteral("SELECT nextval(pg_get_serial_sequence('gen_bitacoraclaves', 'bcl_id'))")).isValid());
        c->Cierra();
        const auto dueno = AbreEmpresa();
        ASSERT_TRUE(dueno);
        EXPECT_EQ(Valor(dueno, QStringLiteral("SELECT COUNT(*) FROM AU_GrupoUsuarios")).toInt(), 1);
        EXPECT_EQ(Valor(dueno, QStringLiteral("SELECT COUNT(*) FROM GEN_BitacoraClaves WHERE BCL_Clave = 'AutCOMPRAS'")).toInt(),
                  ++anotadas);
        EXPECT_EQ(dueno->EjecutaCambio(QStringLiteral("DELETE FROM AU_OpcionesMenu WHERE Menu_ID = -777")), 1);
        EXPECT_EQ(Valor(dueno, QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE column_name = 'intrusa'")).toInt(), 0);
        dueno->Cierra();
    };
    revisa(*e);

    // A rebuild makes every table anew and grants the rights on them again.
    CEmpresa comoDueno = *e;
    comoDueno.Usuario = d.usuario;
    comoDueno.Contrasena = d.contrasena;
    const ResultadoRebuild r = ReconstruyeBaseDatos(comoDueno, GuionInstalacion());
    ASSERT_EQ(r.estado, EstadoActualizacion::Ejecutada) << r.textoErrores.toStdString();
    QFile::remove(r.respaldo);
    revisa(*e);

    // Adopted again, the workstation's login is the same role with a new password.
    QFile::remove(ArchivoEmpresas());
    ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Adoptada);
    const CEmpresaRef adoptada = Lista().Item(0);
    ASSERT_TRUE(adoptada);
    EXPECT_EQ(adoptada->Usuario, e->Usuario);
    EXPECT_NE(adoptada->Contrasena, e->Contrasena);
    revisa(*adoptada);

    // Another company of the same server: neither workstation's login opens the other's database.
    DatosNuevaEmpresa otra = EmpresaDeAlamos(true, carpeta.path(), QStringLiteral("otra"), QStringLiteral("datos/contabilidad.db"));
    otra.nombreCorto = QStringLiteral("OTRA");
    ASSERT_EQ(GeneraEmpresa(otra), ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    const CEmpresaRef deOtra = Lista().Item(QStringLiteral("OTRA"));
    ASSERT_TRUE(deOtra);
    for (const auto& [login, base] : {std::pair{adoptada, deOtra->NombreBD}, std::pair{deOtra, adoptada->NombreBD}}) {
        sql::Conexion ajena(sql::DatosConexion::Servidor(login->DataSource, base, login->Usuario, login->Contrasena));
        EXPECT_FALSE(ajena.Abre()) << login->Usuario.toStdString() << " entró a " << base.toStdString();
        EXPECT_TRUE(ajena.DescripcionError().contains(QLatin1String("permission denied"))) << ajena.DescripcionError().toStdString();
        ajena.Cierra();
    }
    BorraBaseDeEmpresa(otra);
}

TEST_P(NuevaEmpresa, UnNombreCortoRepetidoSeRechaza)
{
    // The list as a file holds it: a company, and a repeated line of another short name.
    const QString linea1 = LineaEmpresa(CEmpresa{QStringLiteral("Uno"), QStringLiteral("UNO"), QStringLiteral("sqlite:datos"),
                                                 QStringLiteral("uno.db"), 1, QStringLiteral("default"), {}, {}});
    const QString linea2 = LineaEmpresa(CEmpresa{QStringLiteral("Dos"), QStringLiteral("DOS"), QStringLiteral("sqlite:datos"),
                                                 QStringLiteral("dos.db"), 1, QStringLiteral("default"), {}, {}});
    {
        QFile f(ArchivoEmpresas());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CodificaAnsi(linea1 + QStringLiteral("\r\n") + linea2 + QStringLiteral("\r\n") + linea2 + QStringLiteral("\r\n")));
    }
    ASSERT_TRUE(CargaEmpresasMNU(ArchivoEmpresas()));
    for (const char* nombre : {"UNO", " uno ", "Dos"}) {
        SCOPED_TRACE(nombre);
        d.nombreCorto = QString::fromUtf8(nombre);
        const Verificacion v = VerificaNuevaEmpresa(d, gEmpresas);
        EXPECT_EQ(v.campo, CampoNuevaEmpresa::NombreCorto);
        EXPECT_EQ(v.mensaje, QStringLiteral("Ya existe una empresa registrada bajo el nombre ") + d.nombreCorto.trimmed() +
                                 QStringLiteral(" en el menú de empresas.  Favor de verificar"));
    }
    // A repeated line left in the file alone still names its company.
    CollEmpresas soloRepetida;
    soloRepetida.ConservaRenglon(CodificaAnsi(linea2));
    EXPECT_TRUE(NombreCortoRepetido(soloRepetida, QStringLiteral("dos")));
    gEmpresas.Clear();

    // Values the list cannot carry, and database names that are not plain names.
    struct Caso {
        DatosNuevaEmpresa cambio;
        CampoNuevaEmpresa campo;
    };
    DatosNuevaEmpresa conPuntoYComa = d;
    conPuntoYComa.nombreCorto = QStringLiteral("TRES");
    conPuntoYComa.nombre = QStringLiteral("Tres; cuatro");
    DatosNuevaEmpresa baseMala = d;
    baseMala.nombreCorto = QStringLiteral("TRES");
    baseMala.nombreBD = QStringLiteral("x\"; DROP DATABASE postgres; --");
    DatosNuevaEmpresa sinConta = d;
    sinConta.nombreCorto = QStringLiteral("TRES");
    sinConta.rutaConta.clear();
    // A password of blanks only would be kept as no password at all.
    DatosNuevaEmpresa claveEnBlanco = d;
    claveEnBlanco.nombreCorto = QStringLiteral("TRES");
    claveEnBlanco.contrasena = QStringLiteral("   ");
    for (const Caso& c : {Caso{conPuntoYComa, CampoNuevaEmpresa::Nombre}, Caso{baseMala, CampoNuevaEmpresa::BaseDatos},
                          Caso{sinConta, CampoNuevaEmpresa::RutaConta}, Caso{claveEnBlanco, CampoNuevaEmpresa::Contrasena}})
        EXPECT_EQ(VerificaNuevaEmpresa(c.cambio, gEmpresas).campo, c.campo);
    EXPECT_EQ(VerificaNuevaEmpresa(claveEnBlanco, gEmpresas).mensaje, textos::kContrasenaEnBlanco);
}

TEST_P(NuevaEmpresa, UnaRutaContableConBlancosSeGuardaEnteraYLaSesionLaAbre)
{
    d.rutaConta = carpeta.filePath(QStringLiteral("Mis datos/Mis cuentas.db"));
    ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    {
        const auto c = AbreEmpresa();
        ASSERT_TRUE(c);
        EXPECT_EQ(Valor(c, QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString(),
                  QStringLiteral("1 ") + d.rutaConta);
        c->Cierra();
    }
    DatosNuevaEmpresa leida;
    ASSERT_TRUE(LeeEmpresaExistente(d, leida));
    EXPECT_FALSE(leida.contaServidor);
    EXPECT_EQ(leida.rutaConta, d.rutaConta);

    // The login finds the accounting file the wizard made there.
    dialogos->Limpia();
    gEmpresaActual = Lista().Item(0);
    PasosVentana pasos;
    pasos.actualiza = [&] { return PasoActualizacion(*gEmpresaActual); };
    EXPECT_EQ(IniciaSesionEmpresa(QStringLiteral("admin"), QStringLiteral("secreto"), pasos).fin, FinPaso::Continua);
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_EQ(Parametros().EMP_DBaseContableCta, QStringLiteral("1 ") + d.rutaConta);
    for (const auto& m : dialogos->mostrados) {
        if (m.texto == textos::PrimerAdministradorCreado(QStringLiteral("admin"))) continue;
        EXPECT_EQ(m.titulo, textos::kTituloClavesDeFabrica) << m.texto.toStdString();
    }
    if (gConexion) gConexion->Cierra();
}

TEST_P(NuevaEmpresa, UnArchivoContableExistenteSeConserva)
{
    QDir().mkpath(QFileInfo(ArchivoContable()).absolutePath());
    {
        QFile f(ArchivoContable());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos de la entidad");
    }

    ASSERT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();

    QFile f(ArchivoContable());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("datos de la entidad"));
}

TEST_P(NuevaEmpresa, UnArchivoContableQueNoSePuedeCrearNoDejaNada)
{
    // The folder of the file is taken by a plain file.
    const QString estorbo = carpeta.filePath(QStringLiteral("estorbo"));
    {
        QFile f(estorbo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    d.rutaConta = estorbo + QStringLiteral("/contabilidad.db");

    EXPECT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Fallida);

    ASSERT_EQ(dialogos->mostrados.size(), 1u) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogos->mostrados[0].texto.startsWith(textos::kGeneracionFallida));
    EXPECT_TRUE(dialogos->mostrados[0].texto.contains(QLatin1String("contabilidad.db")));
    EXPECT_FALSE(BaseExiste());
    EXPECT_FALSE(QFile::exists(ArchivoEmpresas()));
}

TEST_P(NuevaEmpresa, UnGuionQueFallaNoDejaNada)
{
    const QString guion = GuionInstalacion() + QStringLiteral("CREATE TABLE GEN_Rota (x INT,, y INT)\nGO\n");

    EXPECT_EQ(GeneraEmpresa(d, {}, guion), ResultadoGeneracion::Fallida);

    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_TRUE(dialogos->mostrados[0].texto.startsWith(textos::kGeneracionFallida));
    EXPECT_FALSE(dialogos->Textos().contains(textos::kBaseCreada));
    EXPECT_FALSE(BaseExiste());
    EXPECT_FALSE(QFile::exists(ArchivoEmpresas()));
    // The same values work once the script is sound.
    dialogos->Limpia();
    EXPECT_EQ(GeneraEmpresa(d), ResultadoGeneracion::Creada);
}

TEST_P(NuevaEmpresa, UnCaracterQueLaListaNoDevuelveIgualSeRechazaNombrandolo)
{
    struct Caso {
        QString DatosNuevaEmpresa::*campo;
        const char* valor;
        CampoNuevaEmpresa esperado;
        const char* caracter;
    };
    const Caso casos[] = {
        {&DatosNuevaEmpresa::contrasena, "clave€2024", CampoNuevaEmpresa::Usuario, "€"},
        {&DatosNuevaEmpresa::usuario, "ad\tmin", CampoNuevaEmpresa::Usuario, "\t"},
        {&DatosNuevaEmpresa::usuario, "o’brien", CampoNuevaEmpresa::Usuario, "’"},
        {&DatosNuevaEmpresa::nombre, "Ωmega del Norte", CampoNuevaEmpresa::Nombre, "Ω"},
        {&DatosNuevaEmpresa::nombreCorto, "Ωmega", CampoNuevaEmpresa::NombreCorto, "Ω"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        DatosNuevaEmpresa x = d;
        x.*c.campo = QString::fromUtf8(c.valor);
        const Verificacion v = VerificaNuevaEmpresa(x, gEmpresas);
        EXPECT_EQ(v.campo, c.esperado);
        EXPECT_EQ(v.mensaje, TextoCaracterNoAdmitido(QString::fromUtf8(c.caracter)));
    }
    // What the list keeps as it is passes: a "€" in a name, accents in a password.
    d.nombre = QStringLiteral("Agua € Potable de Álamos");
    d.contrasena = QStringLiteral("Ñandú#2024");
    EXPECT_TRUE(VerificaNuevaEmpresa(d, gEmpresas).ok());
}

// Two instances of the program on one program folder, each adding the first company of a fresh
// installation: the second one writes after the first, and the first one's company stays.
TEST_P(NuevaEmpresa, DosInstanciasQueAgreganLaPrimeraEmpresaConservanAmbas)
{
    const CEmpresa otra{QStringLiteral("Otra"), QStringLiteral("OTRA"), QStringLiteral("sqlite:datos"),
                        QStringLiteral("otra.db"), 1, QStringLiteral("default"), {}, {}};
    // The other instance holds the list while it writes it; no list exists yet.
    QLockFile bloqueo(ArchivoEmpresas() + QStringLiteral(".lock"));
    ASSERT_TRUE(bloqueo.tryLock(0));
    ASSERT_FALSE(QFile::exists(ArchivoEmpresas()));
    std::atomic<bool> enLista{false};
    ResultadoGeneracion r = ResultadoGeneracion::Fallida;
    std::thread esta([&] {
        r = GeneraEmpresa(d, [&](int p) {
            if (p == 90) enLista = true;  // the database is written; the list comes next
        });
    });
    for (int espera = 0; !enLista && espera < 1200; ++espera) QThread::msleep(50);
    EXPECT_TRUE(enLista);
    QThread::msleep(500);  // this instance now waits for the list
    {
        QFile f(ArchivoEmpresas());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CodificaAnsi(LineaEmpresa(otra) + QStringLiteral("\r\n")));
    }
    bloqueo.unlock();
    esta.join();

    EXPECT_EQ(r, ResultadoGeneracion::Creada) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    const CollEmpresas lista = Lista();
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_TRUE(lista.Item(QStringLiteral("OTRA")));
    EXPECT_TRUE(lista.Item(QStringLiteral("ALAMOS")));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(NuevaEmpresa);
