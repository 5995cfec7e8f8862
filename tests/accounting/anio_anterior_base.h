#pragma once
// Two company databases for the prior-year tests: the current one (`con`, with the accounting
// database of PruebaContable) and the previous year's (`anterior`, a second copy of the
// installed schema on the same engine), and the configuration that names the second one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QVariantList>
#include <memory>

#include "support/enlace_prueba.h"
#include "../budget/base_contable.h"
#include "accounting/anio_anterior.h"
#include "core/sesion.h"

namespace provexa::pruebas {

class PruebaAnioAnterior : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        baseAnterior = BaseDePrueba::CopiaDe(GetParam(), PlantillaEmpresa()).base;
        ASSERT_TRUE(baseAnterior);
        anterior = baseAnterior->Abre();
        ASSERT_TRUE(anterior && anterior->EstaAbierta());
        // The fixture rows name suppliers, cheques and receipts without the rest of their data.
        ASSERT_TRUE(anterior->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                                   : QStringLiteral("PRAGMA foreign_keys = OFF")));
    }
    void TearDown() override
    {
        CierraConexionADEFAS();
        anterior.reset();
        baseAnterior.reset();
        PruebaContable::TearDown();
    }

    // The configuration that names the previous year's database as a company names its own.
    ConfiguracionAnioAnterior ConfiguracionDePrueba() const
    {
        const sql::DatosConexion& d = baseAnterior->Datos();
        ConfiguracionAnioAnterior c;
        c.anio = 2025;
        if (d.motor == sql::Motor::SQLite) {
            const QFileInfo archivo(d.archivo);
            c.servidor = QStringLiteral("sqlite:") + archivo.absolutePath();
            c.baseDatos = archivo.fileName();
        } else {
            // The login a site gives the link, not the server's superuser (which the window refuses).
            const sql::DatosConexion enlace = LoginDeEnlacePrueba(d);
            c.servidor = QStringLiteral("%1:%2").arg(d.servidor).arg(d.puerto);
            c.usuario = enlace.usuario;
            c.contrasena = enlace.contrasena;
            c.baseDatos = d.base;
        }
        if (c.usuario.isEmpty()) c.usuario = QStringLiteral("SA");
        return c;
    }
    void GuardaConfiguracionDePrueba() { ASSERT_TRUE(GuardaConfiguracionAnioAnterior(*con, ConfiguracionDePrueba())); }

    void EnAnterior(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(anterior->Ejecuta(sql, v)) << sql.toStdString();
    }
    void Proveedor(int clave, const QString& nombre, const QString& cuenta)
    {
        EnAnterior(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES (?, ?, ?)"),
                   {clave, nombre, cuenta});
    }
    void Orden(int folio, int proveedor, const char* total, const char* estatus = "")
    {
        EnAnterior(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (?, ?, ?)"),
                   {folio, proveedor, QString::fromLatin1(estatus)});
        EnAnterior(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                                  "VALUES (?, 1, 'P1', ?)"),
                   {folio, QString::fromLatin1(total)});
    }
    void Parcialidad(int folio, int parcialidad, int entrada, const char* total)
    {
        EnAnterior(QStringLiteral("INSERT INTO COM_OrdenCompraParcialidades (OCP_Folio, OCP_Parcialidad, OCP_Entrada, "
                                  "OCP_Total) VALUES (?, ?, ?, ?)"),
                   {folio, parcialidad, entrada, QString::fromLatin1(total)});
    }
    void Recibo(int folio, const QString& referencia, const QString& nombre, const QString& cuenta)
    {
        EnAnterior(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Nombre, "
                                  "SPA_CuentaProv, SPA_Estatus) VALUES (?, ?, ?, ?, '')"),
                   {folio, referencia, nombre, cuenta});
        EnAnterior(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_ImporteActual) VALUES (?, 100)"),
                   {folio});
    }
    // A payout of kind 1 (order) or 2 (receipt) naming a document by folio and reference, through
    // a cheque ("cheque"), a factoring chain ("cadena") or the cash office ("caja").
    void Pago(const char* medio, int folioPago, const char* estatus, int tipo, int folioDoc, const QString& referencia)
    {
        const QString m = QString::fromLatin1(medio);
        const QString e = QString::fromLatin1(estatus);
        if (m == QLatin1String("cheque")) {
            EnAnterior(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Estatus) VALUES (?, ?)"), {folioPago, e});
            EnAnterior(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Referencia, CHD_FolioDoc) "
                                      "VALUES (?, ?, ?, ?)"),
                       {folioPago, tipo, referencia, folioDoc});
        } else if (m == QLatin1String("cadena")) {
            EnAnterior(QStringLiteral("INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Estatus) VALUES (?, ?)"),
                       {folioPago, e});
            EnAnterior(QStringLiteral("INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Referencia, "
                                      "CPD_FolioDoc) VALUES (?, ?, ?, ?)"),
                       {folioPago, tipo, referencia, folioDoc});
        } else {
            EnAnterior(QStringLiteral("INSERT INTO CXP_CajaPagadora (CAJ_Folio, CAJ_Estatus) VALUES (?, ?)"), {folioPago, e});
            EnAnterior(QStringLiteral("INSERT INTO CXP_CajaPagadoraDet (CJD_Folio, CJD_TipoDoc, CJD_Referencia, "
                                      "CJD_FolioDoc) VALUES (?, ?, ?, ?)"),
                       {folioPago, tipo, referencia, folioDoc});
        }
    }

    std::unique_ptr<BaseDePrueba> baseAnterior;
    sql::ConexionRef anterior;
};

}  // namespace provexa::pruebas
