#pragma once
// The works tests' fixture: the company and accounting databases of PruebaContable with the
// session a login leaves (masks, level widths, the works procedures), and rows of
// COM_VD_ControldeObra written as the capture procedure writes them.

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "../budget/base_contable.h"
#include "budget/comprometido.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "works/procedimientos_obras.h"

namespace provexa::pruebas {

class PruebaObras : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosObras();
        CargaAnchosDePrueba();
        gCaracteresNivelCuenta = {0, 4, 2, 3};
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_NivelesCCosto (EMP_NivelCCosto, EMP_NumCaracteresCCosto) "
                               "VALUES (1, 2), (2, 2), (3, 2)"));
    }

    // One row of COM_VD_ControldeObra through the capture procedure.
    struct FilaObra {
        int folio = 1;
        int interno = 0;
        QString tipo = QStringLiteral("ALTA");
        QString importe = QStringLiteral("0");     // OBR_Importe
        QString importeMov = QStringLiteral("0");  // OBR_ImporteMOV
        QDate fechaMov = QDate(2026, 3, 1);
        QString orden = QStringLiteral("NoOrdPago");
        QString cuenta = QStringLiteral("5101 01 001");
        QString ccosto = QStringLiteral("01 02 03");
        QString contrato = QStringLiteral("C-1");
        QString estatus = QStringLiteral("A");
    };
    void InsertaFilaObra(const FilaObra& f)
    {
        QVariantList v;
        for (int i = 0; i < 35; ++i) v << QStringLiteral(" ");
        v[0] = f.folio;
        v[1] = QDate(2026, 2, 10);
        v[2] = f.contrato;
        v[3] = v[4] = QStringLiteral("PROGRAMA 1");
        v[5] = QStringLiteral("FISM");
        v[6] = QStringLiteral("FEDERAL");
        v[7] = QStringLiteral("INFRAESTRUCTURA");
        v[8] = QStringLiteral("OB-12");
        v[9] = QStringLiteral("PAVIMENTACION DE LA CALLE 5 DE MAYO");
        v[10] = QDate(2026, 3, 1);
        v[11] = QDate(2026, 9, 30);
        v[12] = QStringLiteral("CVA980101AB1");
        v[25] = QStringLiteral("OF-77/2026");
        v[13] = QStringLiteral("CONSTRUCTORA DEL VALLE");
        v[14] = f.cuenta;
        v[15] = f.ccosto;
        v[22] = f.importe;
        v[26] = f.interno;
        v[28] = f.fechaMov;
        v[29] = f.orden;
        v[31] = f.importeMov;
        v[32] = f.tipo;
        v[34] = f.estatus;
        ASSERT_TRUE(sql::EjecutaProcedimiento(*con, QStringLiteral("COM_VD_SPCapturaControldeObra"), v))
            << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    }
    // The committed amount of the account (all cost-centre keys) in the current table.
    Moneda ComprometidoCuentaObra(const QString& cuenta = QStringLiteral("5101 01 001"))
    {
        return TextoAMoneda(
            NuloATexto(Valor(QStringLiteral("SELECT ROUND(COALESCE(SUM(PRE_Importe), 0), 4) FROM COM_VDPresupuestoComprometido "
                                            "WHERE PRE_Cuenta = ?"),
                             {cuenta})));
    }
    // Adds to the committed store what a save of the works would have committed with the rows
    // a test writes directly (the key of the default account and cost centre).
    void ComprometeObraDePrueba(const char* importe, const QString& cuenta = QStringLiteral("5101 01 001"),
                                const QString& ccosto = QStringLiteral("01 02 03"), QDate fecha = QDate(2026, 3, 1))
    {
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(ComprometeLineas(*con, {{cuenta, ccosto, QString(), TextoAMoneda(QString::fromLatin1(importe)), false}},
                                     fecha, 1));
        ASSERT_TRUE(con->CommitTrans());
    }
    int CuentaFilasObra(const QString& tabla)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }
};

}  // namespace provexa::pruebas
