// The official receipt window, headless: opening by its menu key, refusing without an
// accounting database, the degraded window without the accounting connection, New with a
// reserved folio, the navigation, a typed folio, closing, and the capture modes from the keys;
// the header, lines, invoices and retentions as typed; GUARDAR; a loaded receipt cancelled with
// its lines' figures read again, and one whose exercised data CAMBIO takes off.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "requests/contexto_abierto.h"
#include "accountinglink/contexto_sesion.h"
#include "../budget/base_contable.h"
#include "budget/presupuesto_cuenta.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/basedatos.h"
#include "core/folios.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "support/corte_sesion.h"
#include "support/recibo_de_prueba.h"
#include "treasury/forms/formas_tesoreria.h"
#include "inventory/receipts/facturas_entrada.h"
#include "treasury/forms/vd_frm_recibo_sol_pago_alt.h"
#include "treasury/procedimientos_tesoreria.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "support/claves_prueba.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;
using controles::sText;

class VentanaRecibo : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        FijaClavesRecibosDePrueba(*con);
        RegistraProcedimientosTesoreria();
        RegistraFormasTesoreria();
        gNombreComputadora = QStringLiteral("ESTACION1");
        gUsuarioID = 7;
        CargaAnchosDePrueba();
    }
    VDfrmReciboSolPagoAlt* Abre()
    {
        auto* f = qobject_cast<VDfrmReciboSolPagoAlt*>(AbreForma(QStringLiteral("VDfrmReciboSolPagoAlt"),
                                                                 QStringLiteral("mnuCapturaSolicPago"), {},
                                                                 Presentacion::Propia));
        if (f) {
            f->resize(1340, 620);
            f->show();
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    void Recibo(int folio, const char* estatus = "")
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Estatus, "
                                                    "SPA_Tipo) VALUES (?, ?, 1)"),
                                     {folio, QString::fromLatin1(estatus)}),
                  1);
    }
    // Folio 1 of 15 January with one line of 120.50 on account 5101 01 001, cost centre 01 02 03.
    static recibos::Recibo ReciboDePrueba(double asignado) { return ReciboDeUnaLinea(Moneda::DeDoble(asignado)); }
    int Reservas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado")).toInt(); }
    static std::string Folio(VDfrmReciboSolPagoAlt* f) { return f->txtFolio->text().toStdString(); }
    static void TecleaFolio(VDfrmReciboSolPagoAlt* f, const char* folio)
    {
        f->txtFolio->setFocus();
        f->txtFolio->selectAll();
        QTest::keyClicks(f->txtFolio, QString::fromLatin1(folio));
        QTest::keyClick(f->txtFolio, Qt::Key_Return);
    }
};

TEST_P(VentanaRecibo, AbrePorSuClaveConUnReciboNuevoYFolioReservado)
{
    // Another workstation holds folio 1.
    Ejecuta(QStringLiteral("INSERT INTO GEN_FolioUtilizado (EMP_Clave, FOU_NombreComputadora, FOU_ForClave, FOU_Folio) "
                           "VALUES (1, 'ESTACION2', 5, 1)"));
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(Folio(f), "2");
    EXPECT_TRUE(f->ReciboNuevo);
    EXPECT_EQ(Reservas(), 2);
    // The account level boxes follow the mask (4, 2, 3).
    EXPECT_EQ(f->txtCtaProveedor.size(), 3);
    EXPECT_EQ(f->txtCtaIVA.size(), 3);
    EXPECT_FALSE(f->txtCtaGastosXComprobar.first()->isVisibleTo(f));
    // Account levels, cost-centre levels and the five amounts.
    EXPECT_EQ(f->Lineas().Columnas(), 3 + 3 + 5);
    // Two heading rows: the groups, and the levels below them.
    EXPECT_EQ(f->GruposLineas(), (QStringList{"Cuentas", "Cuentas", "Cuentas", "Centro de Costo", "Centro de Costo",
                                              "Centro de Costo", "Presupuesto", "Presupuesto", "Presupuesto",
                                              "Presupuesto", "Presupuesto"}));
    EXPECT_EQ(f->Lineas().Encabezado(0).titulo, QStringLiteral("Niv 1"));
    EXPECT_EQ(f->Lineas().Encabezado(1).titulo, QStringLiteral("N2"));
    EXPECT_EQ(f->Lineas().Encabezado(8).titulo, QStringLiteral("Comprometido"));
    EXPECT_EQ(f->Lineas().Renglones(), kRenglonesLineas);
    EXPECT_EQ(f->Retenciones().Columnas(), 3 + 1);
    EXPECT_EQ(f->cboTipo->Seleccion(), 1);
    EXPECT_EQ(f->cboTipo->text(), QStringLiteral("Normal"));
    EXPECT_EQ(f->txtDato[dato::kNombre]->text(), QStringLiteral(" "));
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    EXPECT_FALSE(f->BARRA->upCAMBIO());
    for (QWidget* w : std::initializer_list<QWidget*>{f->lblComprometido, f->lblActualizado, f->lblBaja,
                                                      f->lblAnterior, f->lblSaldos, f->lblSinPresupuesto,
                                                      f->fraContrasena})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    EXPECT_TRUE(dialogos.mostrados.empty());
    // Closing releases this workstation's folio only.
    f->Cerrar();
    QCoreApplication::processEvents();
    EXPECT_EQ(Reservas(), 1);
}

TEST_P(VentanaRecibo, SinBaseContableNoSeQuedaAbierta)
{
    Parametros().EMP_DBaseContableCta.clear();
    EXPECT_FALSE(Abre());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, recibos::textos::kSinContabilidad);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(Reservas(), 0);
}

TEST_P(VentanaRecibo, SinConexionContableQuedaSinCuentasNiFolio)
{
    // A link to a database that is not there.
    Parametros().EMP_DBaseContableCta =
        EsPostgres() ? ajuste.section(QLatin1Char(' '), 0, 3) + QStringLiteral(" provexa_no_existe")
                     : QStringLiteral("1 ") + base->Datos().archivo + QStringLiteral(".no_existe");
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_TRUE(dialogos.Textos().contains(recibos::textos::kSinContabilidad));
    EXPECT_EQ(f->txtCtaProveedor.size(), 1);
    EXPECT_EQ(f->Lineas().Columnas(), 0);
    EXPECT_EQ(Folio(f), "");
    EXPECT_EQ(Reservas(), 0);
    f->close();
}

TEST_P(VentanaRecibo, NavegaYCargaUnFolioTecleado)
{
    for (int folio : {3, 8, 12}) Recibo(folio, folio == 8 ? "A" : folio == 12 ? "B" : "");
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(Folio(f), "13");
    EXPECT_EQ(Reservas(), 1);
    f->BARRA->btnINICIOClick();
    EXPECT_EQ(Folio(f), "3");
    EXPECT_TRUE(f->lblComprometido->isVisibleTo(f));
    EXPECT_FALSE(f->ReciboNuevo);
    EXPECT_FALSE(f->txtDato[dato::kReferencia]->isEnabled());
    // Loading a receipt releases the reservation.
    EXPECT_EQ(Reservas(), 0);
    f->BARRA->btnSIGUIENTEClick();
    EXPECT_EQ(Folio(f), "8");
    EXPECT_TRUE(f->lblActualizado->isVisibleTo(f));
    EXPECT_FALSE(f->lblComprometido->isVisibleTo(f));
    f->BARRA->btnFINClick();
    EXPECT_EQ(Folio(f), "12");
    EXPECT_TRUE(f->lblBaja->isVisibleTo(f));
    // Nothing after the last one: the screen stays.
    f->BARRA->btnSIGUIENTEClick();
    EXPECT_EQ(Folio(f), "12");
    EXPECT_TRUE(f->lblBaja->isVisibleTo(f));
    f->BARRA->btnANTERIORClick();
    EXPECT_EQ(Folio(f), "8");

    // A folio nobody stored keeps its number, clears the screen and is not reserved.
    TecleaFolio(f, "40");
    EXPECT_EQ(Folio(f), "40");
    EXPECT_TRUE(f->ReciboNuevo);
    EXPECT_FALSE(f->lblActualizado->isVisibleTo(f));
    EXPECT_TRUE(f->txtDato[dato::kReferencia]->isEnabled());
    EXPECT_EQ(Reservas(), 0);
    // A stored one loads.
    TecleaFolio(f, "3");
    EXPECT_TRUE(f->lblComprometido->isVisibleTo(f));
    EXPECT_TRUE(f->chkEjercer->isEnabled());
    // New proposes the next folio again.
    f->BARRA->btnALTAClick();
    EXPECT_EQ(Folio(f), "13");
    EXPECT_EQ(Reservas(), 1);
    f->close();
    EXPECT_EQ(Reservas(), 0);
}

TEST_P(VentanaRecibo, LosModosDesdeLaReferencia)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->show();
    QString folioDado;
    f->PideAutorizacion = [&](const QString& folio) {
        folioDado = folio;
        return false;
    };
    sText* referencia = f->txtDato[dato::kReferencia];
    referencia->setFocus();
    QTest::keyClick(referencia, Qt::Key_F9);
    EXPECT_TRUE(f->fraContrasena->isVisibleTo(f));
    // While nobody has set the mode's password, the window says so and who sets it.
    ASSERT_TRUE(QuitaClaveEmpresa(*con, QStringLiteral("Recibos/ClaveAnterior"), accion_clave::kQuitada, 1));
    f->txtContrasena->setText(QStringLiteral("QvLmz"));
    QTest::mouseClick(f->btnAceptarContra, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(
        QStringLiteral("Aún no hay contraseña de captura de recibos oficiales de un periodo anterior")))
        << dialogos.mostrados[0].texto.toStdString();
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("administrador")));
    EXPECT_FALSE(f->Modos().modoAnterior);
    FijaClavesDePrueba(*con, {{"Recibos/ClaveAnterior", "QvLmz"}});
    dialogos.Limpia();
    // The password of another mode is refused.
    f->txtContrasena->setText(QStringLiteral("KtWepuni"));
    QTest::mouseClick(f->btnAceptarContra, Qt::LeftButton);
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kContrasenaIncorrecta), 1);
    EXPECT_FALSE(f->Modos().modoAnterior);
    f->txtContrasena->setText(QStringLiteral("QvLmz"));
    QTest::mouseClick(f->btnAceptarContra, Qt::LeftButton);
    EXPECT_TRUE(f->Modos().modoAnterior);
    EXPECT_TRUE(f->lblAnterior->isVisibleTo(f));
    EXPECT_FALSE(f->fraContrasena->isVisibleTo(f));
    EXPECT_TRUE(f->chkEjercer->isEnabled());
    // F7 refused changes nothing; the dialog got the folio shown.
    QTest::keyClick(referencia, Qt::Key_F7);
    EXPECT_EQ(folioDado, f->txtFolio->text());
    EXPECT_TRUE(f->Modos().modoAnterior);
    EXPECT_TRUE(f->lblAnterior->isVisibleTo(f));
    // F8 and its password: initial balances, the beneficiary filled in.
    QTest::keyClick(referencia, Qt::Key_F8);
    f->txtContrasena->setText(QStringLiteral("KtWepuni"));
    QTest::keyClick(f->txtContrasena, Qt::Key_Return);
    EXPECT_TRUE(f->lblSaldos->isVisibleTo(f));
    EXPECT_FALSE(f->lblAnterior->isVisibleTo(f));
    EXPECT_FALSE(f->chkEjercer->isEnabled());
    EXPECT_EQ(f->txtDato[dato::kBeneficiario]->text(), QStringLiteral("SALDO INICIAL"));
    // F7 accepted: no validation.
    f->PideAutorizacion = [](const QString&) { return true; };
    QTest::keyClick(referencia, Qt::Key_F7);
    EXPECT_TRUE(f->lblSinPresupuesto->isVisibleTo(f));
    EXPECT_FALSE(f->lblSaldos->isVisibleTo(f));
    // New ends every mode.
    f->BARRA->btnOTROClick();
    EXPECT_EQ(f->Modos(), EstadoModos{});
    EXPECT_FALSE(f->lblSinPresupuesto->isVisibleTo(f));
    f->close();
}

// Types a value into a field as the user does and accepts it with Enter.
void TecleaReciboCampo(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
    else QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

TEST_P(VentanaRecibo, CuentasDelEncabezadoNivelPorNivel)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->show();
    QList<sText*>& cajas = f->txtCtaProveedor;
    TecleaReciboCampo(cajas[0], QStringLiteral("5101"));
    TecleaReciboCampo(cajas[1], QStringLiteral("1"));
    EXPECT_EQ(cajas[1]->text(), QStringLiteral("01"));
    TecleaReciboCampo(cajas[2], QStringLiteral("1"));
    EXPECT_EQ(cajas[2]->text(), QStringLiteral("001"));
    EXPECT_EQ(f->lblCuentaProveedor->text(), QStringLiteral("PAPELERIA"));
    // A level deeper than the catalogue has for that account is emptied.
    TecleaReciboCampo(cajas[0], QStringLiteral("2101"));
    EXPECT_EQ(cajas[1]->text(), QString());
    TecleaReciboCampo(cajas[1], QStringLiteral("01"));
    EXPECT_EQ(f->lblCuentaProveedor->text(), QStringLiteral("PROVEEDORES LOCALES"));
    TecleaReciboCampo(cajas[2], QStringLiteral("5"));
    EXPECT_EQ(cajas[2]->text(), QString());
    // An account the catalogue lacks.
    TecleaReciboCampo(cajas[0], QStringLiteral("9999"));
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kCuentaNoExiste), 1);
    // Letters never reach a level box.
    TecleaReciboCampo(cajas[0], QStringLiteral("5A1"));
    EXPECT_EQ(cajas[0]->text(), QStringLiteral("0051"));
    f->close();
}

TEST_P(VentanaRecibo, ElTipoMuestraLaCuentaPorComprobarYVaciaLaDeIva)
{
    Parametros().PAR_SepararIVA = true;
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->show();
    EXPECT_FALSE(f->txtCtaGastosXComprobar.first()->isVisibleTo(f));
    f->cboTipo->setSeleccion(2);
    f->ValidaTipo();
    EXPECT_TRUE(f->txtCtaGastosXComprobar.first()->isVisibleTo(f));
    EXPECT_TRUE(f->lblTituloGastosXComprobar->isVisibleTo(f));
    f->txtCtaGastosXComprobar.first()->setText(QStringLiteral("5101"));
    f->txtCtaIVA.first()->setText(QStringLiteral("1102"));
    f->cboTipo->setSeleccion(1);
    f->ValidaTipo();
    EXPECT_FALSE(f->txtCtaGastosXComprobar.first()->isVisibleTo(f));
    EXPECT_EQ(f->txtCtaGastosXComprobar.first()->text(), QString());
    EXPECT_EQ(f->txtCtaIVA.first()->text(), QString());
    EXPECT_TRUE(f->txtCtaIVA.first()->isVisibleTo(f));
    EXPECT_FALSE(f->cmdRetenciones->isVisibleTo(f));
    f->cboTipo->setSeleccion(3);
    f->ValidaTipo();
    EXPECT_TRUE(f->cmdRetenciones->isVisibleTo(f));
    f->close();
}

TEST_P(VentanaRecibo, CambiarLaFechaPreguntaYVaciaLasLineas)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->show();
    sText* fecha = f->txtDato[dato::kFecha];
    TecleaReciboCampo(fecha, QStringLiteral("03/03/2026"));
    // The date is remembered when its field gets the focus again.
    f->txtDato[dato::kBeneficiario]->setFocus();
    f->Lineas().PonCelda(0, 0, QStringLiteral("5101"));
    f->Lineas().PonCelda(0, 9, QStringLiteral("500.00"));
    // No: the old date comes back and the lines stay.
    dialogos.respuestas = {Respuesta::No};
    TecleaReciboCampo(fecha, QStringLiteral("04/04/2026"));
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kCambioFecha), 1);
    EXPECT_EQ(fecha->text(), QStringLiteral("03/03/2026"));
    EXPECT_EQ(f->Lineas().Celda(0, 0), QStringLiteral("5101"));
    // Yes: keys and figures go.
    dialogos.respuestas = {Respuesta::Si};
    f->txtDato[dato::kBeneficiario]->setFocus();
    TecleaReciboCampo(fecha, QStringLiteral("04/04/2026"));
    EXPECT_EQ(fecha->text(), QStringLiteral("04/04/2026"));
    EXPECT_EQ(f->Lineas().Celda(0, 0), QString());
    EXPECT_EQ(f->Lineas().Celda(0, 9), QString());
    // A name fills an empty beneficiary, once the field before it holds a value.
    TecleaReciboCampo(f->txtDato[dato::kNombre], QStringLiteral("juan perez"));
    EXPECT_EQ(f->txtDato[dato::kBeneficiario]->text(), QString());
    TecleaReciboCampo(f->txtDato[dato::kConcepto], QStringLiteral("viaticos"));
    TecleaReciboCampo(f->txtDato[dato::kNombre], QStringLiteral("juan perez"));
    EXPECT_EQ(f->txtDato[dato::kBeneficiario]->text(), QString());  // unchanged: nothing to copy
    TecleaReciboCampo(f->txtDato[dato::kNombre], QStringLiteral("jose perez"));
    EXPECT_EQ(f->txtDato[dato::kBeneficiario]->text(), QStringLiteral("JOSE PEREZ"));
    f->close();
}

TEST_P(VentanaRecibo, LaPolizaEjercidaSeBuscaEnContabilidad)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->show();
    f->chkEjercer->setChecked(true);
    sText* tipo = f->txtDato[dato::kTipoPoliza];
    ASSERT_TRUE(tipo->isEnabled());
    // 'TPOL1' read in 15-character slots.
    TecleaReciboCampo(tipo, QStringLiteral("e"));
    EXPECT_EQ(tipo->text(), QStringLiteral("E"));
    EXPECT_EQ(f->lblTipo->text(), QStringLiteral("EGRESOS"));
    TecleaReciboCampo(tipo, QString());
    EXPECT_EQ(tipo->text(), QStringLiteral("D"));
    TecleaReciboCampo(f->txtDato[dato::kPoliza], QStringLiteral("99"));
    TecleaReciboCampo(f->txtDato[dato::kFechaEjercido], QStringLiteral("05/03/2026"));
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kPolizaNoExiste), 1);
    for (int i : {dato::kPoliza, dato::kTipoPoliza, dato::kFechaEjercido})
        EXPECT_EQ(f->txtDato[size_t(i)]->text(), QString()) << i;
    EXPECT_EQ(f->lblTipo->text(), QString());
    f->close();
}

// A line of the grid typed level by level as the user does: each value then Enter.
void TecleaLineaRecibo(catalogos::VistaRejilla* fg, const QStringList& valores)
{
    for (const QString& v : valores) {
        if (!v.isEmpty()) QTest::keyClicks(fg, v);
        QTest::keyClick(fg, Qt::Key_Return);
    }
}

TEST_P(VentanaRecibo, UnaLineaTecleadaNivelPorNivelMuestraSusCifras)
{
    // A second posting account, without cost centre, with budget in January.
    EjecutaContable(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) "
                                   "VALUES ('5101 01 002', 'P', 'S', 300)"));
    Parametros().PAR_SepararIVA = true;
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    catalogos::RejillaDatos& g = f->Lineas();
    catalogos::VistaRejilla* fg = f->FG;
    const ColumnasLineas& col = f->EventosLineas()->Configuracion().columnas;
    // The grid takes no focus before the receipt date.
    fg->setFocus();
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kFechaPrimero), 1);
    EXPECT_TRUE(f->txtDato[dato::kFecha]->hasFocus());
    TecleaReciboCampo(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    dialogos.Limpia();

    fg->setFocus();
    ASSERT_TRUE(fg->hasFocus());
    TecleaLineaRecibo(fg, {"5101", "1", "1"});
    EXPECT_EQ(g.Celda(0, 1), QStringLiteral("01"));
    EXPECT_EQ(g.Celda(0, 2), QStringLiteral("001"));
    EXPECT_EQ(f->lblCuenta->text(), QStringLiteral("PAPELERIA"));
    EXPECT_EQ(g.Celda(0, col.Asignado()), QString());  // the cost centre is still missing
    // Letters never reach a key cell.
    TecleaLineaRecibo(fg, {"1a", "2", "3"});
    EXPECT_EQ(g.Celda(0, 3), QStringLiteral("01"));
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("CAJA GENERAL"));
    // Exercised up to this month: read as the grid reads it.
    const Moneda ejercido = [] {
        ContextoSesion ctx;
        ctx.AbreContable();
        return PresupuestoEjercido(ctx.contable, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"));
    }();
    EXPECT_EQ(g.Celda(0, col.Asignado()), QStringLiteral("400.00"));
    EXPECT_EQ(TextoAMoneda(g.Celda(0, col.Ejercido())), ejercido);
    EXPECT_EQ(g.Celda(0, col.Comprometido()), QStringLiteral("0"));
    const Moneda disponible = *Moneda::Resta(Moneda::DeDoble(400), ejercido);
    EXPECT_EQ(TextoAMoneda(g.Celda(0, col.Saldo())), disponible);
    // The cursor skipped the figures: it stands on the amount.
    EXPECT_EQ(g.Fila(), 0);
    EXPECT_EQ(g.Col(), col.Importe());

    // More than the balance: refused, emptied, the line's figures again.
    TecleaLineaRecibo(fg, {"500"});
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kNoEsSuficiente), 1);
    EXPECT_EQ(g.Celda(0, col.Importe()), QStringLiteral("0"));
    EXPECT_EQ(TextoAMoneda(g.Celda(0, col.Saldo())), disponible);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("0.00"));
    // Within it: accepted, the balance left, the total, the cursor on the next line.
    g.PonCursor(0, col.Importe());
    TecleaLineaRecibo(fg, {"250.50"});
    EXPECT_EQ(g.Celda(0, col.Importe()), QStringLiteral("250.50"));
    EXPECT_EQ(TextoAMoneda(g.Celda(0, col.Saldo())), *Moneda::Resta(disponible, Moneda::DeDoble(250.5)));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("250.50"));
    EXPECT_EQ(g.Fila(), 1);
    EXPECT_EQ(g.Col(), 0);

    // Enter on the empty levels copies the line above; the same cost centre makes a repeated line,
    // caught when it is left downwards.
    TecleaLineaRecibo(fg, {"", "", "", "1", "2"});
    QTest::keyClicks(fg, QStringLiteral("03"));
    QTest::keyClick(fg, Qt::Key_Down);
    EXPECT_EQ(g.Celda(1, 0), QStringLiteral("5101"));
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kDuplicado), 1);
    EXPECT_EQ(g.Fila(), 1);
    EXPECT_EQ(g.Celda(1, col.Asignado()), QString());
    // Delete asks; No keeps the line, Yes removes it and the grid keeps its rows.
    const int renglones = g.Renglones();
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    QTest::keyClick(fg, Qt::Key_Delete);
    EXPECT_EQ(g.Celda(1, 0), QStringLiteral("5101"));
    QTest::keyClick(fg, Qt::Key_Delete);
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kEliminarRenglon), 2);
    EXPECT_EQ(g.Celda(1, 0), QString());
    EXPECT_EQ(g.Renglones(), renglones);

    // A second account, which needs no cost centre: the cursor skips to the amount. The VAT
    // amount changes the total at once, as a deleted line does.
    g.PonCursor(1, 0);
    TecleaLineaRecibo(fg, {"5101", "1", "2", "100"});
    EXPECT_EQ(g.Celda(1, col.Asignado()), QStringLiteral("300.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("350.50"));
    TecleaReciboCampo(f->txtImporteIVA, QStringLiteral("16"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("366.50"));
    g.PonCursor(0, 0);
    dialogos.respuestas = {Respuesta::Si};
    fg->setFocus();
    QTest::keyClick(fg, Qt::Key_Delete);
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("116.00"));
    // Esc steps left; Down on the last row adds one, though an empty line is not left.
    g.PonCursor(0, 2);
    QTest::keyClick(fg, Qt::Key_Escape);
    EXPECT_EQ(g.Col(), 1);
    g.PonCursor(renglones - 1, 0);
    QTest::keyClick(fg, Qt::Key_Down);
    EXPECT_EQ(g.Renglones(), renglones + 1);
    EXPECT_EQ(g.Fila(), renglones - 1);
    f->close();
}

TEST_P(VentanaRecibo, LasCifrasDeLaLineaSeGuardanComoSeMuestran)
{
    // A budget of four decimals and an amount typed with three: the line shows its figures to
    // the cent, and the line and its ledger row store those very figures.
    EjecutaContable(QStringLiteral("UPDATE [Presupuestos Adicionales] SET PPVAL01 = 400.1234"));
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    TecleaReciboCampo(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    TecleaReciboCampo(f->txtDato[dato::kBeneficiario], QStringLiteral("papelera"));
    TecleaReciboCampo(f->txtCtaProveedor[0], QStringLiteral("2101"));
    TecleaReciboCampo(f->txtCtaProveedor[1], QStringLiteral("01"));
    f->FG->setFocus();
    TecleaLineaRecibo(f->FG, {"5101", "1", "1", "1", "2", "3", "100.555"});
    const ColumnasLineas& col = f->EventosLineas()->Configuracion().columnas;
    const catalogos::RejillaDatos& g = f->Lineas();
    EXPECT_EQ(QStringList({g.Celda(0, col.Asignado()), g.Celda(0, col.Importe()), g.Celda(0, col.Saldo()),
                           f->lblTOTAL->text()}),
              QStringList({"400.12", "100.56", "299.56", "100.56"}));
    dialogos.Limpia();
    f->BARRA->btnGUARDARClick();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'|').toStdString();
    const auto cifras = [&](const char* sql) {
        const RecordsetRef rs = con->Ejecuta(QString::fromLatin1(sql));
        QStringList r;
        if (!rs || rs->EOF_()) return r;
        for (int i = 0; i < rs->Columnas().size(); ++i) r << LeeMoneda(rs->Campo(i)).Texto();
        return r;
    };
    EXPECT_EQ(cifras("SELECT SPD_AsignadoAnual, SPD_ImporteActual, SPD_Saldo FROM COM_VDReciboSolicPagoD"),
              QStringList({"400.1200", "100.5600", "299.5600"}));
    EXPECT_EQ(cifras("SELECT QPC_Asignado, QPC_Comprometido FROM COM_VDReporteSolicPago"),
              QStringList({"400.1200", "100.5600"}));
    f->close();
}

TEST_P(VentanaRecibo, GuardarRevisaYGuardaElReciboYEmpiezaOtro)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    TecleaReciboCampo(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    TecleaReciboCampo(f->txtDato[dato::kBeneficiario], QStringLiteral("papelera"));
    f->FG->setFocus();
    TecleaLineaRecibo(f->FG, {"5101", "1", "1", "1", "2", "3", "100"});
    ASSERT_EQ(f->lblTOTAL->text(), QStringLiteral("100.00"));
    dialogos.Limpia();
    // Without the supplier's account: refused, the screen kept.
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kCapturarCuentaProveedor), 1);
    EXPECT_TRUE(f->txtCtaProveedor.first()->hasFocus());
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPago")).toInt(), 0);
    TecleaReciboCampo(f->txtCtaProveedor[0], QStringLiteral("2101"));
    TecleaReciboCampo(f->txtCtaProveedor[1], QStringLiteral("01"));
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_CuentaProv FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")).toString(),
              QStringLiteral("2101 01"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPD_CCosto FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = 1")).toString(),
              QStringLiteral("01 02 03"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 1);
    // A new receipt follows; the save was told in the status line.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1), QStringLiteral("Recibo oficial 1 guardado."));
    EXPECT_EQ(Folio(f), "2");
    EXPECT_EQ(f->Lineas().Celda(0, 0), QString());
    EXPECT_EQ(f->lblTOTAL->text(), QString());
    // A character the reference does not take is not dropped without a word.
    sText* referencia = f->txtDato[dato::kReferencia];
    referencia->setFocus();
    QTest::keyClicks(referencia, QStringLiteral("R-1"));
    EXPECT_EQ(referencia->text(), QStringLiteral("1"));
    EXPECT_EQ(dialogos.avisos.mid(dialogos.avisos.size() - 2),
              (QStringList{QStringLiteral("No se tomó \"R\": la Referencia acepta solo números."),
                           QStringLiteral("No se tomó \"-\": la Referencia acepta solo números.")}));
    f->close();
}

// The server cuts the window's session in the middle of the save (only a server's session is
// lost): asked once, the connection comes back and the user is told that nothing was saved; the
// screen keeps the receipt, and GUARDAR again stores it.
TEST_P(VentanaRecibo, UnGuardadoCortadoPorLaConexionDiceQueNoSeGuardoNada)
{
    if (!EsPostgres()) GTEST_SKIP() << "sólo en PostgreSQL se pierde una conexión";
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    TecleaReciboCampo(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    TecleaReciboCampo(f->txtDato[dato::kBeneficiario], QStringLiteral("papelera"));
    TecleaReciboCampo(f->txtCtaProveedor[0], QStringLiteral("2101"));
    TecleaReciboCampo(f->txtCtaProveedor[1], QStringLiteral("01"));
    f->FG->setFocus();
    TecleaLineaRecibo(f->FG, {"5101", "1", "1", "1", "2", "3", "100"});
    ASSERT_EQ(f->lblTOTAL->text(), QStringLiteral("100.00"));
    // Another workstation is choosing a receipt folio: the save waits for its turn inside its
    // transaction, and its session is cut there.
    auto otra = base->Abre();
    ASSERT_TRUE(otra && otra->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*otra, QStringLiteral("COM_VDReciboSolicPago")));
    {
        CorteDeSesion corte(*con);
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};
        f->BARRA->btnGUARDARClick();
        otra->RollbackTrans();
        ASSERT_TRUE(corte.Cortada());
    }
    EXPECT_EQ(dialogos.Textos(), (QStringList{provexa::textos::kConexionPerdida, provexa::textos::kOperacionInterrumpida}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPago")).toInt(), 0);
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("100.00"));

    dialogos.Limpia();
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")).toInt(), 1)
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1), QStringLiteral("Recibo oficial 1 guardado."));
    f->close();
}

// The folio and VAT boxes refuse, where typed, a folio or an amount their columns cannot hold
// (and a negative VAT), keeping the focus; what fits is taken.
TEST_P(VentanaRecibo, LasCajasDeFolioEIvaRechazanLoQueNoCabe)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->show();
    struct Caso {
        sText* caja;
        const char* texto;
        QString mensaje;
    } const casos[] = {
        {f->txtFolio, "99999999999", recibos::textos::kFolioNoValido},
        {f->txtImporteIVA, "1000000000000000", recibos::textos::kIvaExcede},
        {f->txtImporteIVA, "100000000000000", recibos::textos::kIvaExcede},
        {f->txtImporteIVA, "-5", recibos::textos::kIvaNegativo},
    };
    for (const Caso& c : casos) {
        dialogos.Limpia();
        const QVariant antes = c.caja->Text();
        TecleaReciboCampo(c.caja, QString::fromLatin1(c.texto));
        EXPECT_EQ(dialogos.Cuenta(c.mensaje), 1) << c.texto << " " << dialogos.Textos().join('|').toStdString();
        // Not taken: the box keeps the value it had (and the focus, where it is shown).
        EXPECT_EQ(c.caja->Text(), antes) << c.texto;
        EXPECT_TRUE(c.caja->hasFocus() || !c.caja->isVisible()) << c.texto;
        c.caja->setText(antes);
    }
    dialogos.Limpia();
    TecleaReciboCampo(f->txtImporteIVA, QStringLiteral("99999999999999.99"));
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("99,999,999,999,999.99"));
    f->close();
}

TEST_P(VentanaRecibo, LaRelacionDeFacturasRevisaCadaCelda)
{
    Parametros().PAR_CapturaFacturas = true;
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    catalogos::RejillaDatos& g = f->Facturas();
    catalogos::VistaRejilla* fg = f->fgFacturas;
    QTest::mouseClick(f->cmdFacturas, Qt::LeftButton);
    ASSERT_TRUE(f->fraFacturas->isVisibleTo(f));
    ASSERT_TRUE(fg->hasFocus());
    const auto teclea = [&](const QString& texto) {
        QTest::keyClicks(fg, texto);
        QTest::keyClick(fg, Qt::Key_Return);
    };
    teclea(QStringLiteral("F-1"));
    // 31 February is not a date.
    teclea(QStringLiteral("31/02/2026"));
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kFaltaFechaFactura), 1);
    EXPECT_EQ(g.Col(), colfac::kFecha);
    QTest::keyClick(fg, Qt::Key_Escape);
    for (const char* t : {"10/01/2026", "10/02/2026", "16", "No"}) teclea(QString::fromLatin1(t));
    // A total of 0 becomes "0" and is refused.
    teclea(QStringLiteral("0"));
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kFaltaImporte), 1);
    EXPECT_EQ(g.Celda(0, colfac::kImporte), QStringLiteral("0"));
    QTest::keyClick(fg, Qt::Key_Backspace);
    teclea(QStringLiteral("150"));
    // Down opens no row before the row is complete.
    QTest::keyClick(fg, Qt::Key_Down);
    EXPECT_EQ(g.Renglones(), 1);
    teclea(QStringLiteral("7"));
    EXPECT_EQ(f->lblNombreDirectorio->text(), QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_EQ(f->lblTotalFac->text(), QStringLiteral("150.00"));
    QTest::keyClick(fg, Qt::Key_Down);
    ASSERT_EQ(g.Renglones(), 2);
    EXPECT_EQ(g.Fila(), 1);
    // The same invoice for the same payee again is wiped.
    for (const char* t : {"F-1", "11/01/2026", "11/02/2026", "16", "Si", "90", "7"}) teclea(QString::fromLatin1(t));
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kFacturaRegistrada), 1);
    EXPECT_EQ(g.Celda(1, colfac::kFactura), QString());
    EXPECT_EQ(g.Celda(1, colfac::kRetIsr), QString());
    EXPECT_EQ(f->lblTotalFac->text(), QStringLiteral("150.00"));
    f->close();
}

TEST_P(VentanaRecibo, LasRetencionesRevisanSuCuentaYLlevanSuTotal)
{
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->cboTipo->setSeleccion(3);
    f->ValidaTipo();
    QTest::mouseClick(f->cmdRetenciones, Qt::LeftButton);
    catalogos::RejillaDatos& g = f->Retenciones();
    catalogos::VistaRejilla* fg = f->fgRetenciones;
    ASSERT_TRUE(fg->hasFocus());
    TecleaLineaRecibo(fg, {"2101", "1", "", "10"});
    EXPECT_EQ(g.Celda(0, 1), QStringLiteral("01"));
    EXPECT_EQ(f->lblCuentaRet->text(), QStringLiteral("PROVEEDORES LOCALES"));
    EXPECT_EQ(g.Celda(0, 3), QStringLiteral("10.00"));
    EXPECT_EQ(f->lblTotalRet->text(), QStringLiteral("10.00"));
    // The receipt total follows the retentions at once.
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("-10.00"));
    EXPECT_EQ(g.Fila(), 1);
    // Enter copies the levels above: the same account twice is wiped.
    TecleaLineaRecibo(fg, {"", "", ""});
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kDuplicadoRetencion), 1);
    EXPECT_EQ(g.Celda(1, 0), QString());
    // An account the catalogue lacks is refused when its row is left to the right.
    g.PonCursor(1, 0);
    TecleaLineaRecibo(fg, {"9999", "", ""});
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kCuentasIncorrectas + QLatin1Char('\n') + recibos::textos::kSegundoTexto),
              1);
    EXPECT_EQ(g.Col(), 0);
    // Deleting a retention changes both totals.
    g.PonCursor(0, 0);
    dialogos.respuestas = {Respuesta::Si};
    QTest::keyClick(fg, Qt::Key_Delete);
    EXPECT_EQ(f->lblTotalRet->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("0.00"));
    f->close();
}

TEST_P(VentanaRecibo, UnReciboEjercidoSeCargaYSeDaDeBaja)
{
    recibos::Recibo r = ReciboDePrueba(350);  // the budget has grown to 400 since
    r.poliza = 9;
    r.tipoPoliza = QStringLiteral("E");
    r.fechaEjercido = QDate(2026, 2, 3);
    OpcionesGuardado o;
    o.referencia = QStringLiteral("77");
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, o).ok);
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->BARRA->btnINICIOClick();
    EXPECT_TRUE(f->lblActualizado->isVisibleTo(f));
    EXPECT_EQ(f->txtDato[dato::kReferencia]->text(), QStringLiteral("77"));
    EXPECT_EQ(f->txtDato[dato::kPoliza]->text(), QStringLiteral("9"));
    EXPECT_EQ(f->lblTipo->text(), QStringLiteral("EGRESOS"));
    EXPECT_TRUE(f->chkEjercer->isChecked());
    EXPECT_FALSE(f->chkEjercer->isEnabled());
    EXPECT_TRUE(f->BARRA->upCAMBIO());
    EXPECT_EQ(f->BARRA->btnDEFAULT(), 9);
    EXPECT_EQ(f->Lineas().Celda(0, 2), QStringLiteral("001"));
    EXPECT_EQ(f->Lineas().Celda(0, 5), QStringLiteral("03"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("120.50"));
    EXPECT_EQ(f->lblCuentaProveedor->text(), QStringLiteral("PROVEEDORES LOCALES"));
    // No: nothing written, the screen cleared.
    dialogos.respuestas = {Respuesta::No};
    f->BARRA->btnBAJAClick();
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kEliminarDocumento), 1);
    EXPECT_EQ(Folio(f), "");
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString(), QStringLiteral("A"));
    // Yes: cancelled, the exercised amount reversed with the line's budget read again.
    f->BARRA->btnINICIOClick();
    dialogos.respuestas = {Respuesta::Si};
    f->BARRA->btnBAJAClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Asignado FROM COM_VDReporteSolicPago WHERE QPC_Liquidado < 0")).toDouble(),
              400);
    EXPECT_EQ(Folio(f), "");
    EXPECT_EQ(f->BARRA->btnDEFAULT(), 9);
    f->BARRA->btnINICIOClick();
    EXPECT_TRUE(f->lblBaja->isVisibleTo(f));
    EXPECT_FALSE(f->BARRA->upBAJA());
    f->close();
}

// The reversing row of a cancel carries the line's budget as it stands now, to the
// ten-thousandth, though the grid shows it to the cent.
TEST_P(VentanaRecibo, LaBajaLlevaElPresupuestoDeLaLineaSinRedondear)
{
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboDePrueba(400), {}).ok);
    EjecutaContable(QStringLiteral("UPDATE [Presupuestos Adicionales] SET PPVAL01 = 400.1234"));
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->BARRA->btnINICIOClick();
    ASSERT_TRUE(f->lblComprometido->isVisibleTo(f));
    dialogos.respuestas = {Respuesta::Si};
    f->BARRA->btnBAJAClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Comprometido = -120.5 AND "
                                   "QPC_Asignado = 400.1234"))
                  .toInt(),
              1)
        << Valor(QStringLiteral("SELECT QPC_Asignado FROM COM_VDReporteSolicPago WHERE QPC_Comprometido < 0"))
               .toString()
               .toStdString();
    f->close();
}

TEST_P(VentanaRecibo, CambioQuitaElEjercidoDeUnReciboEjercido)
{
    // Folio 1 committed, folio 2 exercised with entry E 9.
    recibos::Recibo r = ReciboDePrueba(400);
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, {}).ok);
    r.folio = 2;
    r.poliza = 9;
    r.tipoPoliza = QStringLiteral("E");
    r.fechaEjercido = QDate(2026, 2, 3);
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, r, {}).ok);
    const auto libro = [this] { return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(); };
    const auto estatus = [this] {
        return Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = 2")).toString();
    };
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);

    // CAMBIO on a committed receipt does nothing; ticking "Saldo Ejercido" opens the policy.
    f->BARRA->btnINICIOClick();
    ASSERT_TRUE(f->lblComprometido->isVisibleTo(f));
    f->BARRA->btnCambioClick();
    EXPECT_FALSE(f->CambioEjercido);
    EXPECT_TRUE(f->BARRA->upBAJA());
    QTest::mouseClick(f->chkEjercer, Qt::LeftButton, {}, QPoint(6, f->chkEjercer->height() / 2));
    ASSERT_TRUE(f->chkEjercer->isChecked());
    EXPECT_TRUE(f->txtDato[dato::kPoliza]->isEnabled());
    EXPECT_TRUE(f->txtDato[dato::kPoliza]->hasFocus());

    // On the exercised one: "Saldo Ejercido" may be unticked, BAJA is off.
    f->BARRA->btnSIGUIENTEClick();
    ASSERT_TRUE(f->lblActualizado->isVisibleTo(f));
    EXPECT_FALSE(f->chkEjercer->isEnabled());
    f->BARRA->btnCambioClick();
    EXPECT_TRUE(f->CambioEjercido);
    EXPECT_TRUE(f->chkEjercer->isEnabled());
    EXPECT_FALSE(f->BARRA->upBAJA());
    EXPECT_EQ(f->PolizaAnterior, 9);
    EXPECT_EQ(f->FechaEjercidoAnterior, QDate(2026, 2, 3));
    // Saved with the policy still there: nothing written, the screen kept.
    const int filas = libro();
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(estatus(), QStringLiteral("A"));
    EXPECT_EQ(libro(), filas);
    EXPECT_EQ(Folio(f), "2");
    // Unticked: the policy data go; saved, the receipt is committed again and a new one follows.
    QTest::mouseClick(f->chkEjercer, Qt::LeftButton, {}, QPoint(6, f->chkEjercer->height() / 2));
    EXPECT_EQ(f->txtDato[dato::kPoliza]->text(), QString());
    EXPECT_EQ(f->lblTipo->text(), QString());
    EXPECT_FALSE(f->txtDato[dato::kFechaEjercido]->isEnabled());
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(estatus().trimmed(), QString());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE SPA_Folio = 2 AND "
                                   "QPC_Cancelacion = 1 AND QPC_Liquidado = -120.5"))
                  .toInt(),
              1);
    EXPECT_EQ(Folio(f), "3");
    EXPECT_FALSE(f->CambioEjercido);
    TecleaFolio(f, "2");
    EXPECT_TRUE(f->lblComprometido->isVisibleTo(f));
    EXPECT_EQ(f->txtDato[dato::kPoliza]->text(), QString());
    EXPECT_TRUE(f->chkEjercer->isEnabled());
    f->close();
}

// A committed receipt given its policy but no exercise date is not saved: the status line says
// what is missing, the focus goes to it and the typed policy stays.
TEST_P(VentanaRecibo, UnReciboComprometidoSinFechaDeEjercidoDiceQueNoSeGuardo)
{
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboDePrueba(400), {}).ok);
    const auto estatus = [this] {
        return Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")).toString();
    };
    const auto libro = [this] { return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(); };
    const int filas = libro();
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->BARRA->btnINICIOClick();
    ASSERT_TRUE(f->lblComprometido->isVisibleTo(f));
    dialogos.Limpia();
    // Unticked, the save has nothing to store either, and says how a receipt is exercised.
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("No se guardó el recibo oficial 1: ya está comprometido; para ejercerlo marque \"Saldo "
                             "Ejercido\" y teclee la póliza y la fecha de ejercido."));
    QTest::mouseClick(f->chkEjercer, Qt::LeftButton, {}, QPoint(6, f->chkEjercer->height() / 2));
    ASSERT_TRUE(f->chkEjercer->isChecked());
    TecleaReciboCampo(f->txtDato[dato::kPoliza], QStringLiteral("9"));
    TecleaReciboCampo(f->txtDato[dato::kTipoPoliza], QStringLiteral("E"));
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("No se guardó el recibo oficial 1: para ejercerlo falta la fecha de ejercido."));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(f->txtDato[dato::kFechaEjercido]->hasFocus());
    EXPECT_EQ(f->txtDato[dato::kPoliza]->text(), QStringLiteral("9"));
    EXPECT_EQ(f->txtDato[dato::kTipoPoliza]->text(), QStringLiteral("E"));
    EXPECT_EQ(Folio(f), "1");
    EXPECT_EQ(estatus().trimmed(), QString());
    EXPECT_EQ(libro(), filas);
    f->close();
}

// Exercising a loaded receipt writes the ledger rows of its lines as stored: the grid shows the
// budget to the cent, the stored line holds it to the ten-thousandth.
TEST_P(VentanaRecibo, UnReciboComprometidoSeEjerceConSusLineasComoSeGuardaron)
{
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboDePrueba(400.1234), {}).ok);
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC) VALUES (?, ?, ?)"),
                    {QStringLiteral("E"), 9, QDate(2026, 2, 3).startOfDay()});
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    f->BARRA->btnINICIOClick();
    ASSERT_TRUE(f->lblComprometido->isVisibleTo(f));
    EXPECT_EQ(f->Lineas().Celda(0, f->Lineas().Columnas() - 5), QStringLiteral("400.12"));
    QTest::mouseClick(f->chkEjercer, Qt::LeftButton, {}, QPoint(6, f->chkEjercer->height() / 2));
    ASSERT_TRUE(f->chkEjercer->isChecked());
    TecleaReciboCampo(f->txtDato[dato::kPoliza], QStringLiteral("9"));
    TecleaReciboCampo(f->txtDato[dato::kTipoPoliza], QStringLiteral("E"));
    TecleaReciboCampo(f->txtDato[dato::kFechaEjercido], QStringLiteral("03/02/2026"));
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")).toString(),
              QStringLiteral("A"))
        << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Liquidado = 120.5 AND "
                                   "QPC_Asignado = 400.1234 AND QPC_Cuenta = '5101 01 001' AND QPC_CCosto = '01 02 03'"))
                  .toInt(),
              1)
        << Valor(QStringLiteral("SELECT QPC_Asignado FROM COM_VDReporteSolicPago WHERE QPC_Liquidado <> 0"))
               .toString()
               .toStdString();
    f->close();
}

TEST_P(VentanaRecibo, LasFacturasSeAbrenSobreElReciboConSuAyudaYSuRenglonResaltado)
{
    Parametros().PAR_CapturaFacturas = true;
    QString ayuda;
    controles::InstalaLineaAyuda([&ayuda](const QString& t) { ayuda = t; });
    QPointer<VDfrmReciboSolPagoAlt> f = Abre();
    ASSERT_TRUE(f);
    TecleaReciboCampo(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    TecleaReciboCampo(f->txtCtaProveedor[0], QStringLiteral("2101"));
    TecleaReciboCampo(f->txtCtaProveedor[1], QStringLiteral("01"));
    f->FG->setFocus();
    TecleaLineaRecibo(f->FG, {"5101", "1", "1", "1", "2", "3", "100"});

    // Opened: the rest of the receipt waits disabled; the cursor's row and cell stand out.
    QTest::mouseClick(f->cmdFacturas, Qt::LeftButton);
    EXPECT_FALSE(f->fraPrincipal->isEnabled());
    ASSERT_TRUE(f->fraFacturas->isVisibleTo(f));
    ASSERT_TRUE(f->fgFacturas->hasFocus());
    EXPECT_EQ(ayuda, QStringLiteral("Folio de la factura."));
    const QAbstractItemModel* m = f->fgFacturas->model();
    const auto color = [m](int c, int rol) { return m->index(0, c).data(rol).value<QColor>(); };
    EXPECT_EQ(color(0, Qt::BackgroundRole), QColor(0, 255, 255));
    EXPECT_EQ(color(0, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_EQ(color(3, Qt::BackgroundRole), QColor(0, 0, 255));
    EXPECT_EQ(color(3, Qt::ForegroundRole), QColor(Qt::white));
    for (const char* t : {"F-1", "10/01/2026", "10/02/2026", "16", "No", "150", "7"}) {
        QTest::keyClicks(f->fgFacturas, QString::fromLatin1(t));
        QTest::keyClick(f->fgFacturas, Qt::Key_Return);
    }
    // The read-only fiscal folio is red; its help says what it holds.
    EXPECT_EQ(f->Facturas().Col(), colfac::kUuid);
    EXPECT_EQ(color(colfac::kUuid, Qt::BackgroundRole), QColor(255, 0, 0));
    EXPECT_EQ(ayuda, QStringLiteral("Folio fiscal de la factura."));

    // Accepted: the receipt back, the invoices hidden, no highlight left.
    QTest::mouseClick(f->cmdAceptarFac, Qt::LeftButton);
    EXPECT_TRUE(f->fraPrincipal->isEnabled());
    EXPECT_FALSE(f->fraFacturas->isVisibleTo(f));
    EXPECT_EQ(color(3, Qt::BackgroundRole), QColor(Qt::white));
    EXPECT_EQ(color(3, Qt::ForegroundRole), QColor(Qt::black));
    // An invoice total other than the receipt's opens them again over a disabled receipt.
    f->BARRA->btnGUARDARClick();
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kTotalFacturasDistinto), 1);
    EXPECT_TRUE(f->fraFacturas->isVisibleTo(f));
    EXPECT_FALSE(f->fraPrincipal->isEnabled());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPago")).toInt(), 0);
    f->close();
    controles::InstalaLineaAyuda({});
}

PROVEXA_INSTANCIA_MOTORES(VentanaRecibo);

}  // namespace
}  // namespace provexa::pruebas
