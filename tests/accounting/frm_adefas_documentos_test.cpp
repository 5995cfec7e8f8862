// The prior-year documents window: opening with the candidates, the totals as boxes change, the
// save and its reload, the search by folio and by name, and the opening without a configuration;
// a picture at 1366x768 is written when PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>

#include "accounting/anio_anterior.h"
#include "accounting/anio_anterior_documentos.h"
#include "accounting/forms/formas_contabilidad.h"
#include "accounting/forms/frm_adefas_documentos.h"
#include "anio_anterior_base.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "pantalla_polizas.h"
#include "platform/controls/controles_basicos.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class VentanaDocumentosADEFAS : public PruebaAnioAnterior {
protected:
    void SetUp() override
    {
        PruebaAnioAnterior::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasContabilidad();
        Proveedor(1, QStringLiteral("ZAPATA HNOS"), QStringLiteral("2111 001"));
        Proveedor(2, QStringLiteral("ÁLVAREZ Y CIA"), QStringLiteral("2111 002"));
        for (const char* c : {"2111 001", "2111 002", "2111 009"})
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) "
                                                    "VALUES (?, '2112 01 001')"),
                                     {QString::fromLatin1(c)}));
    }
    void Candidatos()
    {
        Orden(20, 2, "1000");
        Orden(15, 1, "800");
        Parcialidad(15, 2, 600, "500");
        Recibo(7, QStringLiteral("R-7"), QStringLiteral("ZAPATA BENITO"), QStringLiteral("2111 009"));
        Recibo(8, QStringLiteral("R-8"), QStringLiteral("ZAPATA CARMEN"), QStringLiteral("2111 009"));
    }
    frmADEFAS_Documentos* Abre()
    {
        auto* f = qobject_cast<frmADEFAS_Documentos*>(AbreForma(QStringLiteral("frmADEFAS_Documentos")));
        EXPECT_TRUE(f);
        return f;
    }
    static QStringList Folios(const frmADEFAS_Documentos& f)
    {
        QStringList r;
        for (const DocumentoADEFAS& d : f.Modelo()->Documentos()) r << d.folioVisible;
        return r;
    }
};

TEST_P(VentanaDocumentosADEFAS, ListaLosCandidatosGuardaLosMarcadosYRecarga)
{
    Candidatos();
    GuardaConfiguracionDePrueba();
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("ADEFAS Documentos"));
    EXPECT_EQ(Folios(*f), (QStringList{QStringLiteral("20"), QStringLiteral("15-2"), QStringLiteral("R-7"),
                                      QStringLiteral("R-8")}));
    EXPECT_EQ(f->lblTotalOC->text(), QStringLiteral("Total OC: 1,500.00"));
    EXPECT_EQ(f->lblTotalRO->text(), QStringLiteral("Total RO: 200.00"));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total : 1,700.00"));
    EXPECT_EQ(f->fgDocs->model()->rowCount(), 6);

    // Unticking order 20 lowers the selected totals; the listed ones stay.
    ModeloDocumentosADEFAS* m = f->Modelo();
    ASSERT_TRUE(m->setData(m->index(0, m->ColumnaMarca()), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(f->lblTotalOCSel->text(), QStringLiteral("Total Sel. OC: 500.00"));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total : 700.00"));
    EXPECT_EQ(f->lblTotalOC->text(), QStringLiteral("Total OC: 1,500.00"));

    {
        QMainWindow ventana;
        MuestraPolizaEn1366x768(ventana, f);
        QApplication::processEvents();
        if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
            EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") +
                                            QStringLiteral("/frmADEFAS_Documentos.png")));
        }
        EXPECT_LE(f->window()->width(), 1366);

        // Guardar imports the ticked ones without a question, then the list is built again.
        dialogos.Limpia();
        f->btnGUARDAR->click();
        EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Documentos guardados con éxito.")});
        EXPECT_EQ(Folios(*f), QStringList{QStringLiteral("20")});
        EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total : 1,000.00"));
        EXPECT_EQ(f->fgDocs->model()->rowCount(), 6);
        EXPECT_FALSE(gConexionADEFAS);
    }
}

TEST_P(VentanaDocumentosADEFAS, BuscaPorFolioExactoYPorNombreRenglonTrasRenglon)
{
    Candidatos();
    GuardaConfiguracionDePrueba();
    auto* f = Abre();
    ASSERT_TRUE(f);
    QPointer<QWidget> cierre = f;

    // The dialog hands its choice to the window; Cancelar leaves no search.
    {
        frmADEFAS_DocumentosBuscar b(f);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Buscar ADEFAS"));
        EXPECT_TRUE(b.optFolio->isChecked());
        b.optNombre->setChecked(true);
        b.txtBusqueda->setText(QStringLiteral("  zapata "));
        b.btnAceptar->click();
        EXPECT_EQ(f->mnTipoBusqueda, 2);
        EXPECT_EQ(f->msBusqueda, QStringLiteral("zapata"));
        frmADEFAS_DocumentosBuscar otra(f);
        otra.btnCancelar->click();
        EXPECT_EQ(f->mnTipoBusqueda, 0);
        EXPECT_EQ(f->msBusqueda, QString());
    }

    struct Paso {
        int tipo;
        const char* texto;
        int fila;         // the cursor's row after the search
        bool noEncontro;  // "No se encontro." shown
    };
    // Rows: 0 "20" ÁLVAREZ, 1 "15-2" ZAPATA HNOS, 2 "R-7" ZAPATA BENITO, 3 "R-8" ZAPATA CARMEN.
    const Paso pasos[] = {
        {1, "15", 0, true},         // a folio is found whole only
        {1, "R-8", 3, false},       // a receipt by its reference
        {1, "8", 3, true},          // not by its folio; the cursor stays
        {2, "zapata", 0, true},     // from the row after the cursor: none after the last
        {2, "zapata", 1, false},    // from row 0, then walking down
        {2, "zapata", 2, false},
        {2, "zapata", 3, false},
        {2, "zapata", 0, true},     // past the last match: back to the first row
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(std::string(p.texto) + " / " + std::to_string(p.fila));
        dialogos.Limpia();
        f->mnTipoBusqueda = p.tipo;
        f->msBusqueda = QString::fromLatin1(p.texto);
        f->Busca();
        EXPECT_EQ(f->fgDocs->currentIndex().row(), p.fila);
        EXPECT_EQ(dialogos.Cuenta(QStringLiteral("No se encontro.")), p.noEncontro ? 1 : 0);
    }
    f->close();
}

TEST_P(VentanaDocumentosADEFAS, SinCandidatosSeisRenglonesVaciosYTotalesEnCero)
{
    GuardaConfiguracionDePrueba();
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fgDocs->model()->rowCount(), 6);
    EXPECT_TRUE(f->Modelo()->Documentos().empty());
    for (QLabel* l : {f->lblTotalOC, f->lblTotalRO, f->lblTotal, f->lblTotalOCSel, f->lblTotalROSel})
        EXPECT_TRUE(l->text().endsWith(QStringLiteral(": 0.00"))) << l->text().toStdString();
    // Saving with nothing ticked still says so.
    f->btnGUARDAR->click();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Documentos guardados con éxito.")), 1);
    f->close();
}

TEST_P(VentanaDocumentosADEFAS, SinConfiguracionSeCierraConSuMensaje)
{
    auto* f = Abre();
    ASSERT_TRUE(f);
    QPointer<QWidget> w = f;
    f->show();
    QApplication::setActiveWindow(f);
    QApplication::processEvents();
    EXPECT_GE(dialogos.Cuenta(kSinConfiguracionADEFAS), 1) << dialogos.Textos().join(u'\n').toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || FormaCerrada(w));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(VentanaDocumentosADEFAS);
