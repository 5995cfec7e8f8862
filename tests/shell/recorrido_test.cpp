// The road of a new user, on screen (headless): the company wizard, the first login, the first
// catalogue rows, the sample accounting data, a request with two lines saved and printed, and
// its authorisation queues, the opening stock, a requisition and the kardex report; each step
// checks what the user sees, on a 1366x768 screen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <string>

#include "base_menus.h"
#include "support/caja_cierre.h"
#include "accountinglink/base_contable.h"
#include "core/parametros.h"
#include "platform/programa/carpeta.h"
#include "shell/actualizacion_bd.h"
#include "shell/arranque.h"
#include "shell/claves_maestras.h"
#include "shell/comando_contable.h"
#include "core/forms/registro_formas.h"
#include "shell/despacho_menu.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/formas_sistema.h"
#include "shell/forms/frm_agregar_empresa.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/frm_main.h"
#include "shell/inicio_sesion.h"
#include "catalogs/direcciones.h"
#include "catalogs/forms/frm_producto.h"
#include "catalogs/forms/mant_direc_depa.h"
#include "catalogs/forms/mant_proveedores.h"
#include "catalogs/forms/mant_sub_direc_depa.h"
#include "catalogs/forms/vista_rejilla.h"
#include "inventory/forms/cap_inv_fisico.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/forms/frm_requisiciones.h"
#include "inventory/movements/documento_oes.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/forms/colas_autorizacion.h"
#include "requests/forms/dialogos_autorizacion.h"
#include "requests/forms/solmaterial.h"
#include "platform/printing/forms/impresion_pantalla.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/forms/boton_multi_estilo.h"

using namespace provexa;
using namespace provexa::pruebas;


namespace {

// The button that leaves a window ("Salir", "Cerrar", by name or caption), shown and enabled.
QWidget* RecorridoBotonSalir(QWidget* forma)
{
    static const QRegularExpression nombre(QStringLiteral("^(s?btn|cmd)?(salir|cerrar)(\\(\\d+\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (QWidget* b : forma->findChildren<QWidget*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        QString texto;
        if (auto* boton = qobject_cast<QAbstractButton*>(b)) texto = boton->text().remove(QLatin1Char('&')).trimmed();
        if (nombre.match(b->objectName()).hasMatch() || texto.compare(QLatin1String("Salir"), Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

class Recorrido : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosDelSistema();
        RegistraFormasDelSistema();
        PreparaCarpetaPrograma();
        QFile::remove(ArchivoEmpresas());
        QFile::remove(ArchivoContable());
        dialogos = std::make_unique<DialogosGuionados>();
        anteriorNueva = gAbreNuevaEmpresa;
        gAbreNuevaEmpresa = [](QWidget*) {};
        base = EsPostgres() ? QStringLiteral("ruta_%1").arg(QRandomGenerator::global()->generate(), 0, 16)
                            : QStringLiteral("recorrido");
    }
    void TearDown() override
    {
        if (IsSkipped()) {
            PruebaConMotor::TearDown();
            return;
        }
        if (ventana) {
            dialogos->porOmision = Respuesta::Si;
            ventana->close();
            delete ventana.data();
        }
        Libera();
        delete login;
        delete fondo;
        QApplication::processEvents();
        gAbreNuevaEmpresa = anteriorNueva;
        LiberaConexionesSesion();
        RestableceSesionUsuario();
        dialogos.reset();
        QFile::remove(ArchivoEmpresas());
        QFile::remove(ArchivoContable());
        if (EsPostgres()) {
            if (auto admin = ConexionAdministrativaPG())
                admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base));
        } else {
            QFile::remove(CarpetaPrograma() + QStringLiteral("datos/recorrido.db"));
        }
        gEmpresas.Clear();
        PruebaConMotor::TearDown();
    }
    static QString ArchivoContable() { return CarpetaPrograma() + QStringLiteral("datos/contabilidad.db"); }
    QString Dialogos() const { return dialogos->Textos().join(QStringLiteral(" | ")); }
    QWidget* Activa() const
    {
        QMdiSubWindow* sub = ventana->Area()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Opens a window from the main window's menu: the window shown.
    QWidget* Abre(const char* clave, const char* forma)
    {
        ventana->DespachaMenu(QString::fromLatin1(clave));
        QApplication::processEvents();
        QWidget* w = Activa();
        EXPECT_TRUE(w && w->objectName() == QString::fromLatin1(forma)) << clave << " " << Dialogos().toStdString();
        return w && w->objectName() == QString::fromLatin1(forma) ? w : nullptr;
    }

    // 1. The wizard on a fresh installation: a company name and a database name.
    void Asistente()
    {
        frmAgregarEmpresa asistente;
        asistente.show();
        const auto campo = [&](const char* n) { return asistente.findChild<QLineEdit*>(QString::fromLatin1(n)); };
        if (EsPostgres()) {
            const sql::DatosConexion pg = sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG"));
            campo("RTxtServerNAME")->setText(pg.servidor + QLatin1Char(':') + QString::number(pg.puerto));
            campo("txtUsuario")->setText(DuenoDePrueba().usuario);
            campo("txtContrasena")->setText(DuenoDePrueba().contrasena);
        }
        campo("RtxtNombreEMPRESA")->setText(QStringLiteral("Municipio de Álamos"));
        emit campo("RtxtNombreEMPRESA")->editingFinished();
        asistente.findChild<QComboBox*>(QStringLiteral("CmBBD"))->setEditText(base);
        // The accounting step proposes the embedded file.
        EXPECT_EQ(campo("Rtxt(1)")->text(), QStringLiteral("datos/contabilidad.db"));
        Captura(&asistente, "asistente");
        QTest::mouseClick(asistente.findChild<QPushButton*>(QStringLiteral("Generar(0)")), Qt::LeftButton);
        ASSERT_EQ(asistente.Resultado(), ResultadoGeneracion::Creada) << Dialogos().toStdString();
        EXPECT_EQ(dialogos->Textos(), (QStringList{textos::kMenuActualizado, textos::kBaseCreada}));
        EXPECT_TRUE(QFile::exists(ArchivoContable()));
        dialogos->Limpia();
    }

    // 2. The first login: user 1 is created with the name and password typed; the main window.
    void PrimerLogin()
    {
        gEmpresas.Clear();
        ASSERT_TRUE(CargaEmpresasMNU(ArchivoEmpresas()));
        fondo = new FrmInicioSesion;
        fondo->show();
        QApplication::processEvents();
        SeleccionaEmpresa(QStringLiteral("Municipio"));
        ASSERT_TRUE(gEmpresaActual);
        login = new FrmLogin(fondo);
        login->pausaAnimacion = 0;
        login->show();
        login->findChild<QLineEdit*>(QStringLiteral("TxtUserNM"))->setText(QStringLiteral("Marta"));
        login->findChild<QLineEdit*>(QStringLiteral("PwCompany"))->setText(QStringLiteral("secreto"));
        QList<QWidget*> antes = QApplication::topLevelWidgets();
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnACEPTAR")), Qt::LeftButton);
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmMAIN*>(w); v && v->isVisible() && !antes.contains(w)) ventana = v;
        ASSERT_TRUE(ventana) << Dialogos().toStdString();
        // A 1366x768 screen less its panel.
        ventana->showNormal();
        ventana->resize(1366, 728);
        QApplication::processEvents();
        Captura(ventana, "principal");
        EXPECT_EQ(gUsuarioID, 1);
        // The accounting link works from the first login.
        EXPECT_TRUE(gEnlaceContableOK);
        // The company has a budget validation method (its editor saves) and places the product's
        // line and sub-line in the account, so a requisition line finds its account.
        EXPECT_TRUE(Parametros().EMP_PttosValidarMixto);
        EXPECT_EQ(Parametros().EMP_PttosNivelLineaenCuenta, 2);
        EXPECT_EQ(Parametros().EMP_PttosNivelSubLineaenCuenta, 3);
        // The login told the administrator that the masters are not set; the administrator sets
        // the directions' prefixes with the command the README gives (on the server, where the
        // workstation's login changes no password, giving the owner's login as well).
        EXPECT_TRUE(Dialogos().contains(QStringLiteral("Autorizacion/PrefijoDireccion"))) << Dialogos().toStdString();
        for (const auto& [clave, valor] : {std::pair{"Autorizacion/PrefijoSubdireccion", "QSUBDIR"},
                                           std::pair{"Autorizacion/PrefijoDireccion", "QDIRECC"}}) {
            QStringList respuestas{QStringLiteral("Marta"), QStringLiteral("secreto"), QString::fromLatin1(valor),
                                   QString::fromLatin1(valor)};
            if (EsPostgres()) respuestas << DuenoDePrueba().usuario << DuenoDePrueba().contrasena;
            QString dicho;
            QTextStream salida(&dicho);
            const int r = ComandoClave(
                QString::fromLatin1(clave), QString(), false,
                [&](const QString&) { return respuestas.isEmpty() ? QString() : respuestas.takeFirst(); }, salida);
            salida.flush();
            // Without the masters the authorisations further on would wait for a password.
            ASSERT_EQ(r, 0) << clave << ": " << dicho.toStdString();
        }
        dialogos->Limpia();
    }

    // Types a row into a catalogue grid window: a new row, then each cell's text and Enter.
    void FilaNueva(QWidget* forma, const QStringList& celdas, int primeraColumna = 1)
    {
        auto* dtb = forma->findChild<QTableView*>(QStringLiteral("dtb"));
        auto* barra = forma->findChild<ui::BtnBarra*>(QStringLiteral("BtnBarra1"));
        ASSERT_TRUE(dtb && barra);
        emit barra->btnALTAClick();
        QApplication::processEvents();
        const int fila = dtb->currentIndex().row();
        for (int i = 0; i < celdas.size(); ++i) EscribeCelda(forma, fila, primeraColumna + i, celdas[i]);
    }
    // Types into one cell of a catalogue grid window, as a click, the text and Enter.
    static void EscribeCelda(QWidget* forma, int fila, int columna, const QString& texto)
    {
        auto* dtb = forma->findChild<QTableView*>(QStringLiteral("dtb"));
        QTest::mouseClick(dtb->viewport(), Qt::LeftButton, {}, dtb->visualRect(dtb->model()->index(fila, columna)).center());
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    static QString Celda(QWidget* forma, int fila, int columna)
    {
        auto* dtb = forma->findChild<QTableView*>(QStringLiteral("dtb"));
        return dtb->model()->index(fila, columna).data().toString();
    }
    QVariant Valor(const QString& sql)
    {
        const auto rs = gConexion->Ejecuta(sql);
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
    }
    // With PROVEXA_CAPTURAS naming a folder, the window is saved there as a picture.
    static void Captura(QWidget* w, const char* nombre)
    {
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (!carpeta.isEmpty() && w) w->grab().save(QDir(carpeta).filePath(QString::fromLatin1(nombre) + QStringLiteral(".png")));
    }

    // A window of the road on the 1366x768 screen: its frame lies whole inside the main
    // window's area, and it is saved as a picture like the other steps.
    void Cabe(QWidget* forma, const char* nombre)
    {
        ASSERT_TRUE(forma) << nombre;
        QApplication::processEvents();
        auto* marco = qobject_cast<QMdiSubWindow*>(forma->parentWidget());
        ASSERT_TRUE(marco) << nombre;
        const QRect area = ventana->Area()->viewport()->rect();
        EXPECT_TRUE(area.contains(marco->geometry()))
            << nombre << ": " << marco->geometry().width() << "x" << marco->geometry().height() << " at "
            << marco->geometry().x() << "," << marco->geometry().y() << " in " << area.width() << "x" << area.height();
        Captura(ventana, nombre);
    }

    // The text of a PDF file as pdftotext reads it, columns kept.
    static QString TextoPdf(const QString& archivo)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static void Libera()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Answers the next password dialog with `clave` and presses its Aceptar.
    static void ContestaClave(const QString& clave)
    {
        QTimer::singleShot(0, [clave] {
            auto* d = qobject_cast<solicitudes::DialogoClaveAutorizacion*>(QApplication::activeModalWidget());
            if (!d) return;
            d->txtCONTRASENA->setText(clave);
            d->CompruebaContrasena();
            if (d->btnACEPTAR->isEnabled()) d->btnACEPTAR->click();
        });
    }
    static void Teclea(controles::sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        campo->AceptaCambio();
        QApplication::processEvents();
    }

    std::unique_ptr<DialogosGuionados> dialogos;
    std::function<void(QWidget*)> anteriorNueva;
    QString base;
    FrmInicioSesion* fondo = nullptr;
    FrmLogin* login = nullptr;
    QPointer<frmMAIN> ventana;
    QTemporaryDir carpetaPdf;
};

TEST_P(Recorrido, DeUnaMaquinaVaciaHastaCompras)
{
    Asistente();
    if (HasFatalFailure()) return;
    PrimerLogin();
    if (HasFatalFailure()) return;

    // 3. The first catalogue rows, each typed into its grid window: a unit of measure, a
    // currency and a tax type (the product and supplier windows need both).
    QWidget* unidades = Abre("UNIDINV1", "frmUNIDADINV");
    ASSERT_TRUE(unidades);
    FilaNueva(unidades, {QStringLiteral("PIEZA")});
    EXPECT_EQ(Celda(unidades, 0, 1), QStringLiteral("PIEZA"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT UNI_Descripcion FROM GEN_Unidad WHERE UNI_Clave = 1")).toString(), QStringLiteral("PIEZA"));
    Captura(unidades, "unidades");
    QWidget* monedas = Abre("TipoMon1", "frmTipoMoneda");
    ASSERT_TRUE(monedas);
    FilaNueva(monedas, {QStringLiteral("PESO MEXICANO"), QStringLiteral("1")});
    EXPECT_EQ(Celda(monedas, 0, 2), QStringLiteral("1.00"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIM_Descripcion FROM GEN_TipoMoneda WHERE TIM_Clave = 1")).toString(),
              QStringLiteral("PESO MEXICANO"));
    QWidget* impuestos = Abre("TipoIMP1", "FrmTipoImpuesto");
    ASSERT_TRUE(impuestos);
    FilaNueva(impuestos, {QStringLiteral("IVA"), QStringLiteral("16")});
    EXPECT_EQ(Celda(impuestos, 0, 2), QStringLiteral("16.00"));
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();

    // 4. A warehouse, before any accounting data: its ledger account is refused plainly, and the
    // row waits unsaved.
    QWidget* almacenes = Abre("Inventario1", "frmALMACEN");
    ASSERT_TRUE(almacenes);
    FilaNueva(almacenes, {QStringLiteral("ALMACEN NORTE"), QStringLiteral("AV. JUAREZ 10"), QStringLiteral("LUIS PEREZ"),
                          QStringLiteral("ANA RUIZ"), QStringLiteral("1112 01 001")});
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("La cuenta no esta registrada")});
    EXPECT_EQ(Celda(almacenes, 1, 1), QStringLiteral("ALMACEN NORTE"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Almacen WHERE ALM_Clave = 2")).toInt(), 0);
    Captura(almacenes, "almacenes");
    dialogos->Limpia();

    // 5. The sample accounting data, through the program's command.
    QString salida;
    QTextStream flujo(&salida);
    EXPECT_EQ(ComandoImportaContable(CarpetaPrograma() + QStringLiteral("ejemplo"), QString(), flujo), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("cuentas.csv: 28 renglones"))) << salida.toStdString();
    EXPECT_TRUE(salida.endsWith(QStringLiteral("Datos contables cargados en la empresa Municipio.\n"))) << salida.toStdString();

    // 6. Back in the warehouse window the account is found: its name is asked to confirm, and
    // the warehouse is saved.
    ASSERT_TRUE(Abre("Inventario1", "frmALMACEN"));
    dialogos->respuestas = {Respuesta::Si};
    EscribeCelda(almacenes, 1, 5, QStringLiteral("1112 01 001"));
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral("El nombre de la cuenta seleccionada es CUENTA DE CHEQUES 0123\n ¿Está correcto?")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT ALM_CuentaContab FROM INV_Almacen WHERE ALM_Clave = 2")).toString(),
              QStringLiteral("1112 01 001"));
    dialogos->Limpia();

    // 7. A product: a new code, a description, saved with the toolbar.
    auto* producto = qobject_cast<FrmProducto*>(Abre("Productos1", "frmPRODUCTO"));
    ASSERT_TRUE(producto);
    Teclea(producto->RtxtPRD_Codigo, QStringLiteral("2"));
    EXPECT_EQ(producto->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000002"));
    EXPECT_TRUE(producto->MensajeALTA->isVisible());
    Teclea(producto->RtxtPRD_Descripcion, QStringLiteral("HOJAS BLANCAS CARTA"));
    ASSERT_TRUE(producto->BtnBarra1->Boton(ui::BotonBarra::Guardar)->PulsaTeclaAcceso());
    QApplication::processEvents();
    EXPECT_FALSE(producto->MensajeALTA->isVisible());
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = '000002'")).toString(),
              QStringLiteral("HOJAS BLANCAS CARTA"));
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    // The save is told in the status line.
    EXPECT_EQ(ventana->statusBar()->currentMessage(), QStringLiteral("Producto 000002 guardado."));
    Captura(producto, "producto");

    // 8. A supplier, with its ledger account from the loaded chart (one box per level).
    auto* proveedores = qobject_cast<MantProveedores*>(Abre("MantProv1", "MantProveedores"));
    ASSERT_TRUE(proveedores);
    ASSERT_TRUE(proveedores->BtnBarra1->Boton(ui::BotonBarra::Alta)->PulsaTeclaAcceso());
    QApplication::processEvents();
    EXPECT_TRUE(proveedores->MensajeALTA->isVisible());
    EXPECT_EQ(proveedores->txtClave->CurrentText(), QStringLiteral("2"));
    Teclea(proveedores->txtNombre, QStringLiteral("PAPELERIA LA ESTRELLA SA DE CV"));
    // A mistyped check digit is put to the user, whose No keeps the field for the right one.
    Teclea(proveedores->txtRFC, QStringLiteral("PES010101AB1"));
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("ERROR en Dígito Verificador, ¿Desea dejarlo así?")});
    dialogos->Limpia();
    Teclea(proveedores->txtRFC, QStringLiteral("PES010101AB2"));
    proveedores->optLocal->click();
    for (controles::sText* lista : {proveedores->txtTipo, proveedores->txtGrupo, proveedores->txtEstado}) {
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Down);
    }
    EXPECT_EQ(proveedores->txtTipo->CurrentText(), QStringLiteral("PERSONA"));
    Teclea(proveedores->txtCalle, QStringLiteral("AV. HIDALGO"));
    Teclea(proveedores->txtNumExterior, QStringLiteral("120"));
    Teclea(proveedores->txtTelefono, QStringLiteral("6424210000"));
    Teclea(proveedores->txtFax, QStringLiteral("6424210001"));
    Teclea(proveedores->txtCiudad, QStringLiteral("ALAMOS"));
    auto* nivel1 = proveedores->findChild<controles::sText*>(QStringLiteral("txtCuentaContable(0)"));
    auto* nivel2 = proveedores->findChild<controles::sText*>(QStringLiteral("txtCuentaContable(1)"));
    ASSERT_TRUE(nivel1 && nivel2);
    Teclea(nivel1, QStringLiteral("2112"));
    Teclea(nivel2, QStringLiteral("01"));
    QTest::keyClick(nivel2, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(proveedores->lblCuenta->text(), QStringLiteral("PROVEEDORES LOCALES"));
    ASSERT_TRUE(proveedores->BtnBarra1->Boton(ui::BotonBarra::Guardar)->PulsaTeclaAcceso());
    QApplication::processEvents();
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = 2")).toString(),
              QStringLiteral("PAPELERIA LA ESTRELLA SA DE CV"));
    Captura(proveedores, "proveedor");

    // 9. A direction: its header in the window (the major account is checked against the
    // loaded chart), its department row through the function the window's save calls; then a
    // sub-direction in its own window.
    auto* direcciones = qobject_cast<MantDirecDepa*>(Abre("DIRECCDEPA", "MantDirecDepa"));
    ASSERT_TRUE(direcciones);
    Teclea(direcciones->ClaveDire, QStringLiteral("X1"));  // the key takes digits only
    EXPECT_EQ(direcciones->ClaveDire->CurrentText(), QStringLiteral("1"));
    EXPECT_TRUE(direcciones->MensajeALTA->isVisible());
    Teclea(direcciones->NombreDire, QStringLiteral("PRESIDENCIA MUNICIPAL"));
    Teclea(direcciones->TitularDire, QStringLiteral("JUAN LOPEZ"));
    Teclea(direcciones->txtCuentaMayor, QStringLiteral("5000"));
    QTest::keyClick(direcciones->txtCuentaMayor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(direcciones->lblNomctas->text(), QStringLiteral("MATERIALES Y SUMINISTROS"));
    EXPECT_TRUE(direcciones->FG->isEnabled());
    Captura(direcciones, "direcciones");
    DireccionCaptura d;
    d.clave = direcciones->ClaveDire->CurrentText();
    d.nombre = direcciones->NombreDire->CurrentText();
    d.titular = direcciones->TitularDire->CurrentText();
    d.cuentaMayor = direcciones->txtCuentaMayor->CurrentText();
    d.nueva = true;
    d.cuenta = 1;
    // Function 1: with the direction and the department it gives the requests the cost centre
    // 01 01 01 that the sample accounting data carries.
    d.filas = {{QStringLiteral("1"), QStringLiteral("OFICINA DE LA PRESIDENCIA"), QStringLiteral("MARIA SOTO"), QStringLiteral("1")}};
    ASSERT_TRUE(GrabaDireccion(gConexion, d)) << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_DirecDepa WHERE DYD_ClaveDire = 1")).toInt(), 2);
    auto* subdirecciones = qobject_cast<MantSubDirecDepa*>(Abre("SUBDIR", "MantSubDirecDepa"));
    ASSERT_TRUE(subdirecciones);
    Teclea(subdirecciones->ClaveDire, QStringLiteral("1"));
    subdirecciones->BuscaDireccion();
    EXPECT_EQ(subdirecciones->NombreDire->CurrentText(), QStringLiteral("PRESIDENCIA MUNICIPAL"));
    Teclea(subdirecciones->ClaveSubDire, QStringLiteral("1"));
    subdirecciones->BuscaSubDireccion();
    EXPECT_TRUE(subdirecciones->MensajeALTA->isVisible());
    Teclea(subdirecciones->NombreSubDire, QStringLiteral("SUBDIRECCION ADMINISTRATIVA"));
    Teclea(subdirecciones->TitularDire, QStringLiteral("ROSA DIAZ"));
    subdirecciones->btnGuardar->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SDD_NombreSD FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = 1 AND SDD_ClaveSubDire = 1")).toString(),
              QStringLiteral("SUBDIRECCION ADMINISTRATIVA"));
    EXPECT_EQ(ventana->statusBar()->currentMessage(), QStringLiteral("Subdirección 1 de la dirección 1 guardada."));
    Captura(subdirecciones, "subdirecciones");

    // 10. A request with two lines on the budgeted account and cost centre. Its header and lines
    // go into the window's model (what its fields and grid hold once typed); the toolbar saves.
    QPointer<solicitudes::Solmaterial> solicitud = qobject_cast<solicitudes::Solmaterial*>(Abre("SolMat1", "Solmaterial"));
    ASSERT_TRUE(solicitud);
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    emit solicitud->BtnBarra1->btnALTAClick();
    QApplication::processEvents();
    solicitudes::ControladorSolicitud& c = solicitud->Controlador();
    solicitudes::EncabezadoSolicitud& e = c.encabezado;
    // The requesting area typed, each key left with Tab: the department gives the cost centre,
    // which the sample data holds, so nothing is said.
    for (controles::sText* campo : {solicitud->txtClaveDire, solicitud->txtClaveSubDire, solicitud->txtClaveDepa}) {
        ASSERT_TRUE(campo->isEnabled()) << campo->objectName().toStdString() << " " << Dialogos().toStdString();
        Teclea(campo, QStringLiteral("1"));
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(e.departamento, 1);
    EXPECT_EQ(e.centroCosto, QStringLiteral("01 01 01"));
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    e.entregarEn = 2;
    e.destino = 1;
    // The company's first product and the one typed above, described as the grid's look-up shows them.
    const struct {
        const char* codigo;
        double cantidad, precio;
    } lineas[] = {{"000001", 10, 95.5}, {"000002", 4, 120}};
    QStringList descripciones;
    for (int i = 0; i < 2; ++i) {
        solicitudes::LineaSolicitud& l = c.lineas.Fila(i + 1);
        l.codigo = QString::fromLatin1(lineas[i].codigo);
        l.descripcion = Valor(QStringLiteral("SELECT PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = '%1'").arg(l.codigo)).toString();
        descripciones << l.descripcion;
        l.unidad = QStringLiteral("PIEZA");
        l.cantidad = Moneda::DeDoble(lineas[i].cantidad);
        l.precio = Moneda::DeDoble(lineas[i].precio);
        l.esPRSE = true;
        l.nivelesCuenta = {QStringLiteral("5000"), QStringLiteral("21"), QStringLiteral("111")};
        l.nivelesCCosto = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01")};
    }
    c.lineas.RenglonesSMS = 2;
    emit c.Cambio();
    Captura(solicitud, "solicitud");
    // Saved, it offers to print: the chooser offers the preview and a PDF file (this
    // workstation has no printer) and the shipped layouts.
    const QString pdf = carpetaPdf.filePath(QStringLiteral("solicitud.pdf"));
    impresion::EstableceListaImpresoras([] { return QStringList(); });
    impresion::EstablecePideArchivoPdf([pdf](const QString&) { return pdf; });
    dialogos->respuestas = {Respuesta::Si};
    QStringList destinos, formatos;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<ui::FrmFormatoImpresion*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        for (int i = 0; i < f->cmbImpresora->count(); ++i) destinos << f->cmbImpresora->itemText(i);
        for (int i = 0; i < f->cmbFormato->count(); ++i) formatos << f->cmbFormato->itemText(i);
        f->cmbImpresora->setCurrentText(impresion::kArchivoPdf);
        f->cmbFormato->setCurrentText(QStringLiteral("Solicitud de materiales"));
        f->btnACEPTAR->click();
    });
    emit solicitud->BtnBarra1->btnGUARDARClick();
    QApplication::processEvents();
    impresion::EstableceListaImpresoras({});
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("Deseas Imprimir la Solicitud ")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Situacion FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 1")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 1")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(SMSD_Cuenta) FROM COM_SolicMaterialD")).toString(), QStringLiteral("5000 21 111"));
    EXPECT_EQ(destinos, (QStringList{impresion::kVistaPrevia, impresion::kArchivoPdf}));
    EXPECT_TRUE(formatos.contains(QStringLiteral("Solicitud de materiales")));
    const QString impreso = TextoPdf(pdf);
    for (const QString& texto : QStringList{QStringLiteral("SOLICITUD DE MATERIALES Y SERVICIOS"), QStringLiteral("Centro de costo: 01 01 01"),
                                            descripciones[0], descripciones[1], QStringLiteral("955.00"), QStringLiteral("480.00"),
                                            QStringLiteral("Subtotal:             1,435.00"), QStringLiteral("Capturó: Marta")})
        EXPECT_TRUE(impreso.contains(texto)) << texto.toStdString() << "\n" << impreso.toStdString();
    dialogos->Limpia();
    dialogos->porOmision = Respuesta::Si;
    solicitud->close();
    Libera();
    dialogos->porOmision = Respuesta::Aceptar;

    // 11. The sub-direction's queue lists it; the sub-direction's password opens it, and it is
    // authorised there.
    QPointer<solicitudes::SolicAutSubDIRECCION> subdir =
        qobject_cast<solicitudes::SolicAutSubDIRECCION*>(Abre("SUBDIRECCION0", "SolicAutSubDIRECCION"));
    ASSERT_TRUE(subdir);
    subdir->txtClaveDire->setText(1);
    subdir->txtClaveSubDire->setText(1);
    // The queue opens on the day's working hours; the request may have been saved outside them.
    subdir->txtHoraINI->clear();
    subdir->txtHoraFIN->clear();
    QTest::mouseClick(subdir->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(subdir->FG->rowCount(), 1) << Dialogos().toStdString();
    Captura(subdir, "cola_subdireccion");
    ContestaClave(QStringLiteral("qsubdir1"));
    subdir->AbreRenglonActual();
    Libera();
    QPointer<solicitudes::Solmaterial> autoriza = qobject_cast<solicitudes::Solmaterial*>(Activa());
    ASSERT_TRUE(autoriza) << Dialogos().toStdString();
    EXPECT_EQ(autoriza->Controlador().encabezado.folio, 1);
    QTest::mouseClick(autoriza->Option3[5], Qt::LeftButton);
    emit autoriza->BtnBarra1->btnGUARDARClick();
    Libera();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Situacion FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 1")).toInt(), 5)
        << Dialogos().toStdString();
    EXPECT_EQ(ventana->statusBar()->currentMessage(), QStringLiteral("Solicitud 000001 guardada: Autorizada por Subdirección."));
    // Back in the queue, now empty: it says the request was authorised, not that nothing was found.
    dialogos->porOmision = Respuesta::Si;
    if (autoriza) autoriza->close();
    Libera();
    if (subdir) subdir->Activacion();
    EXPECT_TRUE(Dialogos().contains(QStringLiteral("La solicitud 000001 quedó Autorizada por Subdirección.")))
        << Dialogos().toStdString();
    if (subdir) subdir->close();
    Libera();
    dialogos->Limpia();
    dialogos->porOmision = Respuesta::Aceptar;

    // 12. The direction's queue: authorised there, it takes its purchasing number.
    QPointer<solicitudes::SolicAutDIRECCION> dir = qobject_cast<solicitudes::SolicAutDIRECCION*>(Abre("Direccion1", "SolicAutDIRECCION"));
    ASSERT_TRUE(dir);
    dir->txtClaveDire->setText(1);
    dir->Check2[2]->setValue(true);
    dir->txtHoraINI->clear();
    dir->txtHoraFIN->clear();
    QTest::mouseClick(dir->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(dir->FG->rowCount(), 1) << Dialogos().toStdString();
    Captura(dir, "cola_direccion");
    ContestaClave(QStringLiteral("QDIRECC1"));
    dir->AbreRenglonActual();
    Libera();
    QPointer<solicitudes::Solmaterial> autorizaDir = qobject_cast<solicitudes::Solmaterial*>(Activa());
    ASSERT_TRUE(autorizaDir) << Dialogos().toStdString();
    QTest::mouseClick(autorizaDir->Option3[2], Qt::LeftButton);
    emit autorizaDir->BtnBarra1->btnGUARDARClick();
    Libera();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_Situacion FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 1")).toInt(), 2)
        << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SMSC_ConsecCOM FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 1")).toInt(), 1);
    EXPECT_EQ(ventana->statusBar()->currentMessage(), QStringLiteral("Solicitud 000001 guardada: Autorizada x Direcc Area."));
    dialogos->porOmision = Respuesta::Si;
    if (autorizaDir) autorizaDir->close();
    if (dir) dir->close();
    Libera();
    dialogos->porOmision = Respuesta::Aceptar;

    // 13. Purchasing's queue lists it, authorised, with its purchasing number.
    auto* compras = qobject_cast<solicitudes::SolicAutCOMPRASSub*>(Abre("Compras1", "SolicAutCOMPRASSub"));
    ASSERT_TRUE(compras);
    compras->txtHoraINI->clear();
    compras->txtHoraFIN->clear();
    QTest::mouseClick(compras->btnPROCESAR, Qt::LeftButton);
    ASSERT_EQ(compras->FG->rowCount(), 1) << Dialogos().toStdString();
    EXPECT_EQ(compras->FG->item(0, 0)->text(), QStringLiteral("000001"));
    EXPECT_EQ(compras->FG->item(0, 5)->text(), QStringLiteral("Autor."));
    EXPECT_EQ(compras->FG->item(0, 6)->text(), QStringLiteral("1"));
    Captura(compras, "cola_compras");
    compras->close();
    Libera();

    // 14. The windows of the road fit the screen: the request, the receipt and the existences.
    QPointer<QWidget> otraSolicitud = Abre("SolMat1", "Solmaterial");
    Cabe(otraSolicitud, "solicitud_pantalla");
    dialogos->porOmision = Respuesta::Si;
    if (otraSolicitud) otraSolicitud->close();
    Libera();
    dialogos->porOmision = Respuesta::Aceptar;
    QPointer<QWidget> entrada = Abre("Inventario4", "EntradaXCompra");
    Cabe(entrada, "entrada_compra");
    if (entrada) entrada->close();
    Libera();
    QPointer<QWidget> existencias = Abre("RepInvfisico1", "ReporteInventarios");
    Cabe(existencias, "existencias");
    if (existencias) existencias->close();
    Libera();
    dialogos->Limpia();

    // 15. The opening stock of the first product: an entry of "INVENTARIO INICIAL" typed in
    // "Otras Entradas/Salidas", saved and processed.
    QPointer<oes::frmOtrasEntradasSalidas> oes = qobject_cast<oes::frmOtrasEntradasSalidas*>(Abre("Inventario7", "frmOtrasEntradasSalidas"));
    ASSERT_TRUE(oes) << Dialogos().toStdString();
    emit oes->BtnBarra1->btnALTAClick();
    QApplication::processEvents();
    oes->opcENTRADA->click();
    for (int i = 0; i < 3; ++i) {
        bool cancelar = false;
        emit oes->stxtCES[i]->Validar(1, &cancelar);
        ASSERT_FALSE(cancelar) << i << Dialogos().toStdString();
        oes->stxtCES[i]->setText(1);
        emit oes->stxtCES[i]->Modificado();
    }
    EXPECT_EQ(oes->slblCES[0]->text(), QStringLiteral("INVENTARIO INICIAL"));
    auto& lineasOes = oes->Documento().datos;
    oes->dtb->setFocus();
    emit oes->dtb->GanoFoco();
    lineasOes.PonCursor(0, oes::col::kProducto);
    for (const char* texto : {"1", "20", "95.50"}) {
        QTest::keyClicks(oes->dtb, QString::fromLatin1(texto));
        QTest::keyClick(oes->dtb, Qt::Key_Return);
    }
    EXPECT_EQ(oes->TOTAL->text(), QStringLiteral("1,910.00"))
        << lineasOes.Celda(0, oes::col::kProducto).toStdString() << "|" << lineasOes.Celda(0, oes::col::kCantidad).toStdString()
        << "|" << lineasOes.Celda(0, oes::col::kCosto).toStdString() << " " << Dialogos().toStdString();
    oes->BtnBarra1->btnGUARDARClick();
    emit oes->btnPROCESAR->Click();
    Libera();
    EXPECT_TRUE(oes->MensajeACTUALIZADA->isVisible()) << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT EXI_ExistenciaActual FROM INV_Existencias WHERE PRD_Codigo = '000001' AND "
                                   "ALM_Clave = 1 AND EXI_AAAAMMProceso = 999999")).toInt(), 20)
        << Dialogos().toStdString();
    dialogos->porOmision = Respuesta::Si;
    oes->close();
    Libera();
    dialogos->porOmision = Respuesta::Aceptar;
    dialogos->Limpia();

    // 16. A requisition of 6 of them: the line's budget account comes from the product's
    // classification and is found, with its budget, in the sample chart; saved and processed.
    QPointer<requisiciones::FrmRequisiciones> rq = qobject_cast<requisiciones::FrmRequisiciones*>(Abre("Inventario5", "frmREQUISICIONES"));
    ASSERT_TRUE(rq) << Dialogos().toStdString();
    dialogos->respuestas.push_back(Respuesta::Si);
    rq->BtnBarra1->btnALTAClick();
    QApplication::processEvents();
    requisiciones::ControladorRequisicion& crq = rq->Controlador();
    ASSERT_TRUE(crq.estado.mensajeALTA) << Dialogos().toStdString();
    // The first user has no warehouse of his own: he is told so, and goes on.
    EXPECT_TRUE(Dialogos().contains(QStringLiteral("no tiene asigando almacen"))) << Dialogos().toStdString();
    dialogos->Limpia();
    crq.enc.destino = crq.enc.almacen = QStringLiteral("1");
    crq.enc.direccion = QStringLiteral("1");
    crq.enc.departamento = QStringLiteral("1");
    crq.enc.cuentaMayor = QStringLiteral("5100");
    catalogos::RejillaDatos& lineasRq = crq.Rejilla();
    const int filaRq = crq.PrimeraFila();
    lineasRq.PonCursor(filaRq, requisiciones::col_rq::kProducto);
    ASSERT_TRUE(lineasRq.EscribeEnCelda(QStringLiteral("1"))) << Dialogos().toStdString();
    lineasRq.PonCursor(filaRq, crq.diseno.colCantidad);
    ASSERT_TRUE(lineasRq.EscribeEnCelda(QStringLiteral("6"))) << Dialogos().toStdString();
    lineasRq.PonCursor(filaRq + 1, requisiciones::col_rq::kProducto);
    QApplication::processEvents();
    EXPECT_EQ(lineasRq.Celda(filaRq, crq.diseno.colImporte), QStringLiteral("573.00"));
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    Cabe(rq, "requisicion");
    rq->BtnBarra1->btnGUARDARClick();
    Libera();
    EXPECT_FALSE(crq.GuardadoRechazado) << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT DRQ_Cuenta FROM INV_DetalleRequisicion")).toString(), QStringLiteral("5100 01 001"))
        << Dialogos().toStdString();
    // "Sí" to the question asked before the stock is posted.
    dialogos->respuestas = {Respuesta::Si};
    emit rq->btnPROCESAR->Click();
    Libera();
    EXPECT_EQ(Valor(QStringLiteral("SELECT CRQ_Estatus FROM INV_CuerpoRequisicion")).toString(), QStringLiteral("A"))
        << Dialogos().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT EXI_ExistenciaActual FROM INV_Existencias WHERE PRD_Codigo = '000001' AND "
                                   "ALM_Clave = 1 AND EXI_AAAAMMProceso = 999999")).toInt(), 14);
    dialogos->porOmision = Respuesta::Si;
    if (rq) rq->close();
    Libera();
    dialogos->porOmision = Respuesta::Aceptar;
    dialogos->Limpia();

    // 17. The kardex report of the month: the chooser offers the destinations with the PDF file
    // chosen for the request preselected; the file holds the entry, the requisition and what is left.
    QPointer<QWidget> kardex = Abre("RepInvfisico2", "Kardex");
    Cabe(kardex, "kardex");
    ASSERT_TRUE(kardex);
    const QString pdfKardex = carpetaPdf.filePath(QStringLiteral("kardex.pdf"));
    impresion::EstablecePideArchivoPdf([pdfKardex](const QString&) { return pdfKardex; });
    QString preseleccion;
    impresion::EstableceEligeDestino([&preseleccion](const QString&, const QString& propuesto) {
        preseleccion = propuesto;
        return impresion::kArchivoPdf;
    });
    kardex->findChild<QPushButton*>(QStringLiteral("IMPRIMIR"))->click();
    Libera();
    impresion::EstableceEligeDestino({});
    EXPECT_EQ(preseleccion, impresion::kArchivoPdf);
    const QString textoKardex = TextoPdf(pdfKardex);
    for (const QString& texto : {QStringLiteral("PRODUCTO 1"), QStringLiteral("1,910.00"), QStringLiteral("573.00")})
        EXPECT_TRUE(textoKardex.contains(texto)) << texto.toStdString() << "\n" << textoKardex.toStdString();
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    if (kardex) kardex->close();
    Libera();

    // 18. The count capture: a company without counts starts its first one, folio 1, with the
    // warehouse and its lines to be typed, on the same screen.
    QPointer<conteo::CapInvFisico> conteoFisico =
        qobject_cast<conteo::CapInvFisico*>(Abre("Invfisico2", "CapInvFisico"));
    ASSERT_TRUE(conteoFisico) << Dialogos().toStdString();
    Cabe(conteoFisico, "conteo");
    EXPECT_TRUE(conteoFisico->Documento().estado.primerDocumento);
    EXPECT_EQ(conteoFisico->Documento().encabezado.folio, 1);
    EXPECT_TRUE(conteoFisico->MensajeALTA->isVisible());
    EXPECT_TRUE(dialogos->mostrados.empty()) << Dialogos().toStdString();
    if (conteoFisico) conteoFisico->close();
    Libera();
}


// Every option of the shipped menu, clicked in turn on the wizard's company with the sample
// accounting data, opens the window its key names (none left to the "not available" stand-in),
// and the window closes again untouched.
TEST_P(Recorrido, CadaOpcionDelMenuAbreSuVentana)
{
    Asistente();
    if (HasFatalFailure()) return;
    PrimerLogin();
    if (HasFatalFailure()) return;
    QString salida;
    QTextStream flujo(&salida);
    ASSERT_EQ(ComandoImportaContable(CarpetaPrograma() + QStringLiteral("ejemplo"), QString(), flujo), 0)
        << salida.toStdString();
    dialogos->porOmision = Respuesta::Si;

    // A window shown modal is closed as soon as it shows, and remembered.
    QStringList modales, rehusos, alCerrar, sinSalida;
    QTimer cierraModales;
    QObject::connect(&cierraModales, &QTimer::timeout, [&modales] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modales << m->objectName();
            m->close();
        }
    });
    cierraModales.start(20);

    QStringList claves;
    const auto rs = gConexion->Ejecuta(QStringLiteral(
        "SELECT Menu_NombreInterno FROM AU_OpcionesMenu WHERE Menu_ID > 0 ORDER BY Menu_ID"));
    ASSERT_TRUE(rs);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString k = rs->Campo(0).toString().trimmed();
        if (!k.isEmpty()) claves << k;
    }
    ASSERT_TRUE(claves.contains(QStringLiteral("SALIR")));
    claves.removeAll(QStringLiteral("SALIR"));
    // The nine windows a new user could not reach, and the asset situation report.
    for (const char* k : {"Especiales1", "Especiales2", "Especiales3", "Utilerias2", "Utilerias4", "Utilerias5",
                          "ReporteSolCheques", "ReporteEtapasCheque", "ResumenInventario", "Act10"})
        EXPECT_TRUE(claves.contains(QString::fromLatin1(k))) << k;

    const auto abierta = [&](const QString& forma) -> QWidget* {
        QList<QWidget*> candidatas;
        for (QMdiSubWindow* sub : ventana->Area()->subWindowList()) candidatas << sub->widget();
        candidatas << QApplication::topLevelWidgets();
        for (QWidget* w : candidatas)
            if (w && w->objectName().compare(forma, Qt::CaseInsensitive) == 0) return w;
        return nullptr;
    };
    // Another window opened over each one from the menu (an order's release date) takes the
    // keys at once: the window below says nothing, as its checks run only when the user leaves
    // a field for another control of its own window, and the folio typed lands in the new one.
    QStringList alAbrirOtra;
    QAction* otraAccion = nullptr;
    for (QAction* a : ventana->findChildren<QAction*>(QStringLiteral("OrdenCOMPRA3")))
        if (a->isEnabled()) otraAccion = a;
    ASSERT_TRUE(otraAccion);
    const auto encimaAbreOtra = [&](const QString& clave, QMdiSubWindow* debajo) {
        if (debajo->widget() && debajo->widget()->objectName() == QStringLiteral("SFechaLiberacionOC")) return;
        dialogos->Limpia();
        otraAccion->trigger();
        QApplication::processEvents();
        QPointer<QWidget> otra = abierta(QStringLiteral("SFechaLiberacionOC"));
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (otra && campo && otra->isAncestorOf(campo)) {
            QTest::keyClicks(campo, QStringLiteral("7"));
            if (!campo->text().contains(QLatin1Char('7'))) alAbrirOtra << clave + QStringLiteral(": folio lost");
        } else {
            alAbrirOtra << clave + QStringLiteral(": the window over it does not hold the keys");
        }
        for (const MensajeCaja& m : dialogos->mostrados) alAbrirOtra << clave + QStringLiteral(": ") + m.texto;
        if (otra) {
            if (auto* marco = qobject_cast<QMdiSubWindow*>(otra->parentWidget())) marco->close();
            Libera();
        }
        dialogos->Limpia();
        if (ventana->Area()->subWindowList().contains(debajo)) ventana->Area()->setActiveSubWindow(debajo);
        QApplication::processEvents();
    };

    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        const AccionMenu accion = ResuelveClaveMenu(clave, SituacionActual());
        if (accion.tipo != AccionMenu::Tipo::Forma) continue;  // the keys that do nothing
        QAction* herramienta = nullptr;
        for (QAction* a : ventana->findChildren<QAction*>(clave))
            if (a->isEnabled()) herramienta = a;
        ASSERT_TRUE(herramienta);
        modales.clear();
        dialogos->Limpia();
        herramienta->trigger();
        QApplication::processEvents();
        // A window may close and delete itself while events run (after its own message, say):
        // it is only reached while it still exists.
        QPointer<QWidget> w = abierta(accion.forma);
        // A window may refuse to open on a company that lacks what it needs: once, saying so.
        const bool rehusada = !w && dialogos->mostrados.size() == 1;
        if (rehusada) rehusos << clave + QStringLiteral(": ") + Dialogos();
        EXPECT_TRUE((w && !EsFormaNoDisponible(w.data())) || modales.contains(accion.forma, Qt::CaseInsensitive) || rehusada)
            << accion.forma.toStdString() << " " << Dialogos().toStdString();
        // A window inside the main window: its first field left empty, then with a wrong key,
        // may tell its problem once; "Salir" and the close box then close it without a word
        // (an empty catalogue's own question to leave aside).
        for (int pasada = 0; pasada < 2; ++pasada) {
            SCOPED_TRACE(pasada == 0 ? "nothing typed, Salir" : "a wrong key, the close box");
            if (pasada == 1) {
                herramienta->trigger();
                QApplication::processEvents();
                w = abierta(accion.forma);
            }
            if (!w || !qobject_cast<QMdiSubWindow*>(w->parentWidget())) break;
            QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            const QRect area = ventana->Area()->viewport()->rect();
            EXPECT_TRUE(area.contains(sub->geometry())) << sub->width() << "x" << sub->height() << " in "
                                                        << area.width() << "x" << area.height();
            w->window()->activateWindow();
            QApplication::processEvents();
            if (pasada == 0) {
                encimaAbreOtra(clave, sub);
                if (!w || !sub) break;
            }
            if (auto* campo = qobject_cast<controles::sText*>(QApplication::focusWidget()); campo && w->isAncestorOf(campo)) {
                if (pasada == 1) {
                    campo->selectAll();
                    QTest::keyClicks(campo, QStringLiteral("99999"));
                }
                QTest::keyClick(campo, Qt::Key_Tab);
                QApplication::processEvents();
                if (w) w->window()->activateWindow();
                QApplication::processEvents();
            }
            if (!w || !sub) continue;
            dialogos->Limpia();
            // Leaving, the user keeps nothing of the wrong key: asked to save, "No"; asked to
            // leave, "Sí".
            dialogos->contesta = [](const MensajeCaja& m) -> std::optional<Respuesta> {
                if (m.texto.contains(QStringLiteral("salir"), Qt::CaseInsensitive)) return Respuesta::Si;
                if (m.texto.contains(QStringLiteral("guardar"), Qt::CaseInsensitive) ||
                    m.texto.contains(QStringLiteral("grabar"), Qt::CaseInsensitive))
                    return Respuesta::No;
                return std::nullopt;
            };
            QWidget* salir = pasada == 0 ? RecorridoBotonSalir(w) : nullptr;
            if (salir) QTest::mouseClick(salir, Qt::LeftButton, {}, salir->rect().center());
            else PulsaCajaDeCierre(sub);
            // A form that closes itself takes its frame with it one turn of the loop later.
            Libera();
            Libera();
            for (const MensajeCaja& m : dialogos->mostrados)
                if (m.icono != Icono::Pregunta)
                    alCerrar << clave + (pasada == 0 ? QStringLiteral(" (Salir): ") : QStringLiteral(" (caja de cierre): ")) + m.texto;
            dialogos->contesta = nullptr;
            EXPECT_FALSE(sub) << (salir ? salir->objectName().toStdString() : std::string("close box")) << " "
                              << Dialogos().toStdString();
            if (sub) return;  // the next window would open over this one
        }
        if (w) {
            w->window()->activateWindow();
            QApplication::processEvents();
        }
        dialogos->Limpia();
        // A window of its own (not inside the main window) has no close box where no window
        // manager draws one: its "Salir" or Esc must close it.
        if (w && w->isWindow() && w != ventana && !w->isModal()) {
            QWidget* salir = RecorridoBotonSalir(w);
            QWidget* foco = QApplication::focusWidget();
            if (salir) QTest::mouseClick(salir, Qt::LeftButton, {}, salir->rect().center());
            else QTest::keyClick(foco && w->isAncestorOf(foco) ? foco : w.data(), Qt::Key_Escape);
            Libera();
            if (w && w->isVisible()) sinSalida << clave + QStringLiteral(": ") + w->objectName();
        }
        if (w && w->isWindow() && w != ventana) w->close();
        QList<QPointer<QMdiSubWindow>> subventanas;
        for (QMdiSubWindow* sub : ventana->Area()->subWindowList()) subventanas << sub;
        for (const QPointer<QMdiSubWindow>& sub : subventanas)
            if (sub) sub->close();
        Libera();
        for (const MensajeCaja& m : dialogos->mostrados)
            if (m.icono != Icono::Pregunta) alCerrar << clave + QStringLiteral(": ") + m.texto;
        EXPECT_TRUE(ventana->Area()->subWindowList().isEmpty()) << Dialogos().toStdString();
    }
    cierraModales.stop();
    EXPECT_EQ(alAbrirOtra, QStringList()) << alAbrirOtra.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(alCerrar, QStringList()) << alCerrar.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(sinSalida, QStringList()) << sinSalida.join(QStringLiteral("\n")).toStdString();
    // The menus the new options went into, as pictures like the other steps.
    for (const char* menu : {"201", "221", "76"}) {
        QMenu* m = ventana->findChild<QMenu*>(QString::fromLatin1(menu));
        ASSERT_TRUE(m) << menu;
        m->popup(ventana->mapToGlobal(QPoint(400, 30)));
        QApplication::processEvents();
        Captura(m, (std::string("menu_") + menu).c_str());
        m->hide();
    }
    // What a company fresh from the wizard still lacks is told by the window that needs it.
    EXPECT_EQ(rehusos, QStringList{QStringLiteral(
                           "MantProv1: NO Existen Tipos de Moneda, Verifique en Catálogos-Tipos de Moneda")})
        << rehusos.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(Recorrido);
