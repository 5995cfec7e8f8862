// Factoring chains on a small company with an accounting database: a chain of three documents
// saved, refused to another chain and cancelled, a folio taken by another workstation, and the
// window as a user on a 1366x768 screen drives it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

#include "../budget/base_contable.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/sql/conexion.h"
#include "platform/sql/guion.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_cadenas_productivas.h"
#include "treasury/pagos/cadena_productiva.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;
using namespace pagos::textos_cadena;

// Supplier 1 (2101 01). Order 100 (600.50 + 400.25) with a payment request and processed
// receipt 500; official receipt 11 of reference "77" (100 and 16 of tax); prior-year order
// 2024-120 (700); order 140 of supplier 2 (2101 02, 10.05).
const char* const kEmpresaCadenas =
    "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES (1, 'PAPELERA DEL NORTE', '2101 01'), "
    "(2, 'FERRETERIA SUR', '2101 02');"
    "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (100, 1, ''), (140, 2, '');"
    "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES "
    "(100, 1, 'P1', 600.50), (100, 2, 'P2', 400.25), (140, 1, 'P1', 10.05);"
    "INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (100);"
    "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio, CEC_Estatus) VALUES "
    "(1, 1, 500, 100, 'A');"
    "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
    "SPA_ImporteIVA) VALUES (11, '77', 'A', 'JUAN PEREZ', '2101 01', 16);"
    "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES (11, 1, 100);"
    "INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv) VALUES "
    "(2024, 120, 'PAPELERA ANTERIOR', '2101 01');"
    "INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Total) VALUES (2024, 120, 1, 700);"
    "INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Estatus) VALUES "
    "(3, 100, 'F-OC100', ''), (1, 500, 'F-500', ''), (2, 11, 'F-R11', '');"
    "INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, FAC_Factura, FAC_Estatus) VALUES "
    "(2024, 120, 1, 'A-120', '')";

class CadenaProductivaPrueba : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        gUsuarioID = 7;
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kEmpresaCadenas));
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        if (EsPostgres()) {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("SET session_replication_role = origin")));
        }
    }

    static RenglonDocumento Doc(int tipo, int anio, const char* clave, int32_t folioDoc, const char* importe)
    {
        return {tipo, anio, QString::fromUtf8(clave), folioDoc, QStringLiteral("PAPELERA DEL NORTE"),
                TextoAMoneda(QString::fromUtf8(importe)), QStringLiteral("2101 01")};
    }
    static DatosCadena Cadena(int32_t folio, std::vector<RenglonDocumento> docs)
    {
        DatosCadena d;
        d.folio = folio;
        d.fecha = QDate(2026, 4, 1);
        d.fechaVence = QDate(2026, 6, 30);
        d.documentos = std::move(docs);
        d.textoTotal = QStringLiteral("1,800.75");
        return d;
    }
    QStringList Filas(const QString& sql)
    {
        QStringList l;
        const auto rs = con->Ejecuta(sql);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < int(rs->Columnas().size()); ++i) c << rs->Campo(i).toString();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    QStringList Pagadas()
    {
        return Filas(QStringLiteral("SELECT CXP_Factura, CXP_FolioCheque, CXP_NoPoliza FROM CXP_DetalleFacturas WHERE "
                                    "CXP_Pagado = 1 UNION ALL SELECT FAC_Factura, FAC_FolioCheque, FAC_NoPoliza FROM "
                                    "CXP_ADEFASDetalleFacturas WHERE FAC_Pagado = 1 ORDER BY 1"));
    }
    // The chain's state, then each row's key and state.
    QString Estados(int32_t cadena)
    {
        return Valor(QStringLiteral("SELECT CAP_Estatus FROM CXP_CadenaProductiva WHERE CAP_Folio = ?"), {cadena})
                   .toString() +
               QLatin1Char(':') +
               Filas(QStringLiteral("SELECT CPD_Referencia, CPD_Estatus FROM CXP_CadenaProductivaDet WHERE CPD_Folio = ") +
                     QString::number(cadena) + QStringLiteral(" ORDER BY CPD_TipoDoc, CPD_Referencia"))
                   .join(QLatin1Char(','));
    }
    int64_t VersionCadena(int32_t folio)
    {
        return Valor(QStringLiteral("SELECT VersionFila FROM CXP_CadenaProductiva WHERE CAP_Folio = ?"), {folio})
            .toLongLong();
    }
    int Auditorias(int modulo, int accion)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = ? AND BIT_Accion = ?"),
                     {modulo, accion})
            .toInt();
    }
    // Chain 1: order 100, receipt 77 and the prior-year order 2024-120.
    void GuardaCadenaDeTres()
    {
        DatosCadena c = Cadena(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(2, 0, "77", 11, "100"),
                                   Doc(3, 2024, "120", 120, "700")});
        const ResultadoGuardaCadena r = GuardaCadena(con, c);
        ASSERT_EQ(r.estado, ResultadoGuardaCadena::Estado::Guardada) << r.mensaje.toStdString();
    }
};

TEST_P(CadenaProductivaPrueba, CadenaGuardaRechazaYCancela)
{
    // The checks before a chain's save, in their order.
    EXPECT_EQ(ValidaCadena(Cadena(0, {}), false)->mensaje, kFaltaFolioCadena);
    DatosCadena sinFecha = Cadena(1, {});
    sinFecha.fecha = {};
    sinFecha.fechaVence = {};
    EXPECT_EQ(ValidaCadena(sinFecha, false)->mensaje, kFaltaFechaCadena);
    sinFecha.fecha = QDate(2026, 4, 1);
    EXPECT_EQ(ValidaCadena(sinFecha, false)->campo, CampoCadena::FechaVence);
    EXPECT_EQ(ValidaCadena(Cadena(1, {}), true)->mensaje, kCadenaCancelada);

    GuardaCadenaDeTres();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAP_Folio, CAP_Estatus FROM CXP_CadenaProductiva")),
              QStringList{QStringLiteral("1|G")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc, CPD_CtaProveedor, "
                                   "CAST(CPD_Total * 100 AS INTEGER), CPD_Estatus FROM CXP_CadenaProductivaDet ORDER BY "
                                   "CPD_TipoDoc")),
              (QStringList{QStringLiteral("1|0|100|100|2101 01|100075|G"), QStringLiteral("2|0|77|11|2101 01|10000|G"),
                           QStringLiteral("3|2024|120|120|2101 01|70000|G")}));
    EXPECT_EQ(Auditorias(17, 1), 1);
    // A chain marks nothing paid.
    EXPECT_TRUE(Pagadas().isEmpty());
    bool ok = false;
    const auto cargada = LeeCadena(con, 1, ok);
    ASSERT_TRUE(ok && cargada);
    ASSERT_EQ(cargada->datos.documentos.size(), 3u);
    EXPECT_EQ(cargada->datos.documentos[2].anio, 2024);
    EXPECT_EQ(cargada->datos.documentos[2].cuenta, QStringLiteral("2101 01"));

    // A second chain with one of its documents is refused at its save, whatever its grid saw;
    // so is a cheque.
    DatosCadena otra = Cadena(2, {Doc(1, 0, "140", 140, "10.05"), Doc(2, 0, "77", 11, "100")});
    const ResultadoGuardaCadena r2 = GuardaCadena(con, otra);
    EXPECT_EQ(r2.estado, ResultadoGuardaCadena::Estado::Rechazada);
    EXPECT_EQ(r2.mensaje,
              QStringLiteral("Este Documento Recibo Oficial - 77 Ya fue subido a cadena productiva: 1 - 01/04/2026, "
                             "Verifique..."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductiva")).toInt(), 1);
    bool libre = false;
    EXPECT_TRUE(PagoVigente(con, 1, 0, QStringLiteral("100"), libre)->contains(QStringLiteral("cadena productiva: 1")));

    // Cancelled after two Yes; its rows stay, its documents are free again.
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(CancelaCadena(con, 1, cargada->version, QStringLiteral("1,800.75")));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaCadena(con, 1, cargada->version, QStringLiteral("1,800.75")));
    EXPECT_EQ(dialogos.Textos().last(), kCadenaCanceladaExito);
    EXPECT_EQ(Estados(1), QStringLiteral("B:100|G,77|G,120|G"));
    EXPECT_EQ(Auditorias(17, 2), 1);
    EXPECT_FALSE(PagoVigente(con, 1, 0, QStringLiteral("100"), libre));
    EXPECT_TRUE(libre);
    // The same window pressing Cancelar again: told the chain changed.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaCadena(con, 1, cargada->version, QString()));
    EXPECT_EQ(dialogos.Textos().last(), kDocumentoModificado);
    EXPECT_EQ(GuardaCadena(con, otra).estado, ResultadoGuardaCadena::Estado::Guardada);
}

TEST_P(CadenaProductivaPrueba, FolioDeCadenaTomadoPorOtraEstacion)
{
    auto otra = base->Abre();
    // Another workstation saves chain 1 first: this one's chain is saved under 2, with the note.
    DatosCadena suya = Cadena(1, {Doc(1, 0, "140", 140, "10.05")});
    ASSERT_EQ(GuardaCadena(otra, suya).estado, ResultadoGuardaCadena::Estado::Guardada);
    DatosCadena c = Cadena(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(3, 2024, "120", 120, "700")});
    const ResultadoGuardaCadena r = GuardaCadena(con, c);
    ASSERT_EQ(r.estado, ResultadoGuardaCadena::Estado::Guardada);
    EXPECT_EQ(r.mensaje, QStringLiteral("El folio 1 ya ha sido utilizado por otra cadena productiva. El folio actual se "
                                        "cambiará a: 2"));
    EXPECT_EQ(c.folio, 2);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPD_Folio, CPD_Referencia FROM CXP_CadenaProductivaDet ORDER BY CPD_Folio, "
                                   "CPD_Referencia")),
              (QStringList{QStringLiteral("1|140"), QStringLiteral("2|100"), QStringLiteral("2|120")}));
}

PROVEXA_INSTANCIA_MOTORES(CadenaProductivaPrueba);

void TecleaCampoCadena(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
    else QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// Both windows, as a user on a 1366x768 screen drives them.
class VentanasCadenas : public CadenaProductivaPrueba {
protected:
    void SetUp() override
    {
        CadenaProductivaPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasTesoreria();
        gNombreComputadora = QStringLiteral("ESTACION1");
        gUsuarioContable = 1;
        CargaAnchosDePrueba();
    }
    template <typename Forma>
    Forma* Abre(const QString& nombre, const QString& clave)
    {
        auto* f = qobject_cast<Forma*>(AbreForma(nombre, clave, {}, Presentacion::Propia));
        if (f) {
            f->resize(1340, 700);
            f->show();
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    static void DocumentoEnRejilla(RejillaDocumentos& r, int fila, const QString& tipo, const QString& anio,
                                   const QString& folio)
    {
        catalogos::RejillaDatos& d = r.Datos();
        d.PonCursor(fila, columna_documentos::kTipo);
        d.EscribeEnCelda(tipo);
        for (const auto& [columna, texto] : {std::pair{columna_documentos::kAnio, anio}, std::pair{columna_documentos::kFolio, folio}}) {
            if (texto.isEmpty()) continue;
            d.PonCursor(fila, columna);
            for (QChar c : texto) d.Teclea(c);
            d.Tecla(catalogos::tecla::kEnter);
        }
    }
    static void CapturaCadena(QWidget* f, const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        EXPECT_TRUE(f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png")));
    }
};

TEST_P(VentanasCadenas, CadenaCapturadaMostradaYCancelada)
{
    QPointer<frmCadenasProductivas> c = Abre<frmCadenasProductivas>(QStringLiteral("frmCadenasProductivas"),
                                                                   QStringLiteral("CADENAPROD"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->txtFolio->CurrentText(), QStringLiteral("1"));
    EXPECT_FALSE(c->btnNuevo->isEnabled());
    EXPECT_FALSE(c->btnCancelar->isEnabled());
    // Documents of two suppliers; a receipt without its tax.
    DocumentoEnRejilla(c->Rejilla(), 0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"));
    DocumentoEnRejilla(c->Rejilla(), 1, QStringLiteral("Orden de Compra"), {}, QStringLiteral("140"));
    DocumentoEnRejilla(c->Rejilla(), 2, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    DocumentoEnRejilla(c->Rejilla(), 3, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("1,810.80"));
    if (!EsPostgres()) CapturaCadena(c, QStringLiteral("frmCadenasProductivas"));
    // No due date: refused, nothing stored.
    c->txtFechaVence->setText(QString());
    c->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kFaltaVence});
    c->txtFechaVence->setText(QDate(2026, 6, 30));
    dialogos.Limpia();
    c->btnGrabar->click();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(c->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAP_Folio, CAP_FechaVence FROM CXP_CadenaProductiva")).size(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductivaDet WHERE CPD_Folio = 1")).toInt(), 4);

    // Chain 1 shown read-only; Grabar on it writes nothing.
    TecleaCampoCadena(c->txtFolio, QStringLiteral("1"));
    c->txtFecha->setFocus();
    EXPECT_TRUE(c->btnCancelar->isEnabled());
    EXPECT_FALSE(c->txtFecha->isEnabled());
    EXPECT_EQ(c->txtFechaVence->Text().toDate(), QDate(2026, 6, 30));
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("1,810.80"));
    EXPECT_EQ(c->Rejilla().Datos().Celda(3, columna_documentos::kAnio), QStringLiteral("2024"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    c->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos(), (QStringList{kPreguntaCadena1, kPreguntaCadena2, kCadenaCanceladaExito}));
    EXPECT_EQ(Estados(1).left(2), QStringLiteral("B:"));
    // Shown again: cancelled, and Grabar says so.
    TecleaCampoCadena(c->txtFolio, QStringLiteral("1"));
    c->txtFecha->setFocus();
    EXPECT_TRUE(c->lblCancelado->isVisible());
    dialogos.Limpia();
    c->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kCadenaCancelada});
    delete c;
}

PROVEXA_INSTANCIA_MOTORES(VentanasCadenas);

}  // namespace
}  // namespace provexa::pruebas
