// The header of a request: the organisational units and what they fill, the dates, the
// destination, the ledger account and its budget, the cost-centre boxes and the stock box.

#include "../budget/base_contable.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "accountinglink/enlace_contable.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/base_compras.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/btn_barra.h"
#include "requests/controlador_solicitud.h"
#include "requests/reglas_encabezado.h"
#include "requests/validaciones_solicitud.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// The accounting fixture (accounts 4, 2, 3 wide; cost centres 2, 2, 2) with directorate 3
// "Obras Públicas" (major account 5101) and its departments 1 and 12 (function 5), directorate
// 4 with sub-direction 1, warehouse 2, destinations 5 (a workshop), 6 (no location), 7 (of
// directorate 9) and 8 (a workshop written in lower case), and the posting cost centre
// 01 02 04 beside the fixture's 01 02 03.
class CabeceraSolicitud : public PruebaContable {
protected:
    // Order matters throughout: the base opens the databases, then the catalogue rows and session
    // globals go in, and last the controller is built over them. A test starts with a new request
    // and no dialogs pending.
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before con is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        InsertaCatalogosDeCompras(*con, relleno_);
        // Recordado reads the remembered values of user 7, so this number and the one in its query
        // must stay equal.
        gUsuarioID = 7;
        gUsuarioIDCorto = 7;
        gAlmacenUsuario = 0;
        // The list "00" lets the user work with a cost centre it does not name: the user-list test
        // accepts 01 02 04 with it and refuses the same centre with an empty list.
        gCCostosUsuario = QStringList{QStringLiteral("00")};
        gNombreComputadora = QStringLiteral("ESTACION1");
        // Department 0 is the row of the directorate itself; a row with a department above 0
        // belongs to that directorate. An account or function of 0 means the unit has none to
        // propose.
        struct Unidad {
            int dire, depa;
            const char* nombre;
            const char* titular;
            int cuenta, funcion;
        };
        // Directorate 3 has departments and no sub-direction, and 4 is the reverse, so the two
        // cover both paths of leaving the direction. Department 12 has function 5, which gives
        // cost centre 05 03 12; department 1 has none.
        for (const Unidad& u : {Unidad{3, 0, "Obras Públicas", "Ing. Ruiz", 5101, 0}, Unidad{3, 1, "Bacheo", "Arq. Soto", 0, 0},
                                Unidad{3, 12, "Alumbrado", "Ing. Paz", 0, 5}, Unidad{4, 0, "Servicios", "Lic. Mora", 2101, 0}})
            Inserta(QStringLiteral("GEN_DirecDepa"),
                    {{QStringLiteral("DYD_ClaveDire"), u.dire},
                     {QStringLiteral("DYD_ClaveDepa"), u.depa},
                     {QStringLiteral("DYD_NombreDD"), QString::fromUtf8(u.nombre)},
                     {QStringLiteral("DYD_TitularDD"), QString::fromUtf8(u.titular)},
                     {QStringLiteral("DYD_CuentaMayor"), u.cuenta},
                     {QStringLiteral("DYD_Funcion"), u.funcion}});
        // This row is what makes leaving direction 4 send the focus to the sub-direction instead
        // of the department.
        Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 4},
                                                     {QStringLiteral("SDD_ClaveSubDire"), 1},
                                                     {QStringLiteral("SDD_NombreSD"), QStringLiteral("Limpia")},
                                                     {QStringLiteral("SDD_TitularSD"), QStringLiteral("C. Luna")}});
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 2}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén General")}});
        // The location is a QVariant so that a destination can be stored with a null one, which a
        // plain string could not tell from an empty text.
        struct Destino {
            int clave;
            const char* descripcion;
            QVariant ubicacion;
            int direccion;
        };
        // Destination 8 differs from 5 in letter case and a trailing space, so a plain string
        // comparison would let it pass as something other than a workshop. Destination 7 belongs
        // to directorate 9, which no test uses as its own.
        for (const Destino& d : {Destino{5, "Taller central", QStringLiteral("TALLERES"), 0},
                                 Destino{6, "Oficinas", QVariant(), 0}, Destino{7, "Panteón", QStringLiteral("CAMPO"), 9},
                                 Destino{8, "Taller norte", QStringLiteral("talleres "), 0}})
            Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), d.clave},
                                                              {QStringLiteral("TOD_Descripcion"), QString::fromUtf8(d.descripcion)},
                                                              {QStringLiteral("TOD_Ubicacion"), d.ubicacion},
                                                              {QStringLiteral("TOD_Direccion"), d.direccion}});
        // NIVELA 1 marks a centre that can be posted to; the same kind of row with 0 is refused as
        // a department's centre further down.
        EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                       "('01 02 04', 'CAJA NORTE', 3, 1)"));
        // Built after the rows and the globals above, so that the controller starts from the
        // finished data and session.
        ctl = std::make_unique<ControladorSolicitud>(con, AperturaSolicitud::Captura(), pruebas::ConSesion(ConfiguracionSolicitud{}));
        ASSERT_TRUE(ctl->Inicia());
        ctl->Alta();  // a new request under its reserved folio
        // Whatever opening and the new request may have shown is dropped, because the tests
        // compare the whole list of dialogs and not just the last one.
        dialogos.mostrados.clear();
    }
    void TearDown() override
    {
        // The authorisation is installed globally, and the stock test installs a lambda that
        // refers to its own local variable. Removing it here keeps a later test from calling it
        // after that variable is gone.
        InstalaAutorizacionStock({});
        // The widths, the cost-centre list and the warehouse are process-wide, so they are emptied
        // here or the next fixture would inherit them.
        gLongitudesCuenta.clear();
        gLongitudesCCosto.clear();
        gCCostosUsuario.clear();
        gAlmacenUsuario = 0;
        // The controller was given con, so it is released before the base takes the connection
        // down.
        ctl.reset();
        PruebaContable::TearDown();
    }
    // A failed insert is reported with its table name but does not stop the set-up, so one run
    // shows each row that could not be written.
    void Inserta(const QString& tabla, const ValoresFila& valores)
    {
        EXPECT_TRUE(InsertaFilaDePrueba(*con, tabla, valores, relleno_)) << tabla.toStdString();
    }
    // Each call gives a new rules object with an empty state of its own, working on the shared
    // controller. Names and visibility flags therefore start afresh, while the header values
    // written by an earlier call remain. Tests that follow a sequence keep one object; tests of
    // single answers call this anew.
    ReglasEncabezado Reglas(ModoPresupuesto modo = ModoPresupuesto::CuentaYCCosto, bool sinPresupuesto = false,
                            int almacen = 0)
    {
        // The accounting link is on in each configuration made here. The arguments vary the budget
        // mode, whether a capture may go on without a budget, and the user's warehouse, where 0
        // stands for a user without one.
        ConfiguracionEncabezado c;
        c.enlaceContable = true;
        c.modo = modo;
        c.capturaSinPresupuesto = sinPresupuesto;
        c.almacenUsuario = almacen;
        c.usuario = ContextoSesion().usuario;  // the opening context's, as DeSesion takes it
        return ReglasEncabezado(*ctl, con, c);
    }
    // Reads back what the header stored for the next capture, by key: DirClave and DepaClave for
    // the units, NivCCto02 for the cost-centre box at index 2.
    QString Recordado(const QString& clave)
    {
        return Valor(QStringLiteral("SELECT REM_Value FROM GEN_RememberLastCaptured WHERE REM_UserID = 7 AND "
                                    "REM_Form = 'Solmaterial' AND REM_Key = ?"),
                     {clave})
            .toString();
    }

    std::unique_ptr<ControladorSolicitud> ctl;
    // Handed to the row helpers on each insert, so that the catalogue rows and the rows of this
    // fixture share one counter.
    int relleno_ = 0;
};

}  // namespace

// Changing the direction stores the key; leaving it does the look-ups, fills the label and account
// and answers where the focus goes. The second case starts with the first one's 5101 still in the
// header and must end with 2101.
TEST_P(CabeceraSolicitud, LaDireccionLlenaSuCuentaYSoloConSubdireccionesLasOfrece)
{
    struct Caso {
        int direccion;
        bool subdirecciones;
        CampoEncabezado foco;
        int cuenta;
        QString etiqueta;
    } casos[] = {
        {3, false, CampoEncabezado::Departamento, 5101, QStringLiteral("Obras Públicas - Ing. Ruiz")},
        {4, true, CampoEncabezado::Subdireccion, 2101, QStringLiteral("Servicios - Lic. Mora")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direccion);
        ReglasEncabezado r = Reglas();
        // The two calls go in the order of the field's events. Leaving without the change would
        // work on the header's previous direction.
        r.CambiaDireccion(c.direccion);
        const EfectoEncabezado ef = r.SaleDireccion(pruebas::ContextoAbierto().contable);
        EXPECT_EQ(r.estado.tieneSubdirecciones, c.subdirecciones);
        EXPECT_EQ(ef.foco, c.foco);
        EXPECT_EQ(ctl->encabezado.etiquetaDire, c.etiqueta);
        EXPECT_EQ(ctl->encabezado.cuentaMayor, c.cuenta);
        EXPECT_TRUE(ctl->HayCambiosSMS);
        EXPECT_EQ(Recordado(QStringLiteral("DirClave")), QString::number(c.direccion));
    }
    // A direction below 1 is refused.
    dialogos.mostrados.clear();
    // The refusal comes back in the effect and the reason goes to the dialogs, so both are
    // checked.
    EXPECT_TRUE(Reglas().ValidaDireccion(0).rechaza);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("Debe de especificar la CLAVE de la DIRECCION del área solicitante...")});
}

// A key that names nothing is said by name and goes no further; a direction without departments,
// or a catalogue without directions, is named before the user looks for a department in an empty
// list.
TEST_P(CabeceraSolicitud, UnaClaveDesconocidaOUnCatalogoVacioSeNombran)
{
    namespace tx = solicitudes::textos::cabecera;
    // An empty sql leaves the catalogue as it is, and a department of 0 means the case stops after
    // the direction.
    struct Caso {
        const char* sql;  // what the catalogue holds
        int direccion, departamento;
        QStringList mensajes;
        CampoEncabezado foco;
    };
    // The case that deletes the units must stay last, because the rows are not put back within the
    // test. Direction 4 exists but has just its own row and a sub-direction, so it is told as
    // lacking departments while the focus still moves on to the sub-direction.
    const Caso casos[] = {
        {"", 9, 0, {tx::kNoExisteDireccion.arg(9)}, CampoEncabezado::Direccion},
        {"", 4, 0, {tx::kSinDepartamentos.arg(4)}, CampoEncabezado::Subdireccion},
        {"", 3, 7, {tx::kNoExisteDepartamento.arg(7).arg(3)}, CampoEncabezado::Departamento},
        {"DELETE FROM GEN_DirecDepa", 3, 0, {tx::kSinDirecciones}, CampoEncabezado::Direccion},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direccion);
        if (*c.sql) Ejecuta(QString::fromLatin1(c.sql));
        dialogos.Limpia();
        // Both flags live in the controller that the cases share. Without this reset, a direction
        // accepted in one case would leave the data enabled for the next.
        ctl->estado.datosHabilitados = false;
        ctl->estado.rejillaHabilitada = false;
        ReglasEncabezado r = Reglas();
        r.CambiaDireccion(c.direccion);
        EfectoEncabezado ef = r.SaleDireccion(pruebas::ContextoAbierto().contable);
        // Direction 3 is valid and has departments, so leaving it shows nothing and the one
        // message expected is the department's. Department 7 is unknown, and the grid must stay
        // disabled.
        if (c.departamento > 0) {
            r.CambiaDepartamento(c.departamento);
            ef = r.SaleDepartamento(pruebas::ContextoAbierto().contable);
            EXPECT_FALSE(ctl->estado.rejillaHabilitada);
        }
        EXPECT_EQ(dialogos.Textos(), c.mensajes);
        EXPECT_EQ(ef.foco, c.foco);
        // An unknown direction enables nothing below it.
        EXPECT_EQ(ctl->estado.datosHabilitados, c.foco != CampoEncabezado::Direccion);
    }
}

TEST_P(CabeceraSolicitud, SoloUnaCuentaDeMayorNuevaDeLaDireccionTocaLasLineas)
{
    // One rules object serves the three cases, because the point is the sequence: the first visit
    // brings 5101, the second finds 5101 already there, and the third replaces it with 2101.
    ReglasEncabezado r = Reglas();
    ctl->encabezado.departamento = 1;
    struct Caso {
        int direccion;
        bool cambia;  // the ledger account's change rules run on the lines
    } casos[] = {{3, true}, {3, false}, {4, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.direccion);
        r.CambiaDireccion(c.direccion);
        const EfectoEncabezado ef = r.SaleDireccion(pruebas::ContextoAbierto().contable);
        // The two flags go together: the lines lose their accounts and are validated again.
        // Raising them on the second visit would empty lines whose ledger account had not changed.
        EXPECT_EQ(ef.vaciaCuentasRenglones, c.cambia);
        EXPECT_EQ(ef.revalidaCuentas, c.cambia);
    }
}

// The direction's ledger account is a default: another direction replaces it, an account typed
// stays whichever direction is left afterwards, and the name shown is always the account's.
TEST_P(CabeceraSolicitud, LaCuentaDeLaDireccionEsUnaPropuestaYSuNombreLaSigue)
{
    // 5200 belongs to no direction of the fixture, so when it appears in the header it can only
    // have been typed.
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                   "('5200', 'MOBILIARIO', '', 'N', 'D', 1, 0)"));
    ReglasEncabezado r = Reglas();
    // Joins the account number with its refreshed name, so one comparison catches an account whose
    // name was left behind by the previous one. The std::string is there for readable failure
    // messages.
    auto cuenta = [&] {
        r.ActualizaNombres(pruebas::ContextoAbierto().contable);
        return QStringLiteral("%1 %2").arg(ctl->encabezado.cuentaMayor).arg(r.estado.nombreCuenta).toStdString();
    };
    r.CambiaDireccion(3);
    r.SaleDireccion(pruebas::ContextoAbierto().contable);
    EXPECT_EQ(cuenta(), "5101 MATERIALES Y SUMINISTROS");
    r.CambiaDireccion(4);
    r.SaleDireccion(pruebas::ContextoAbierto().contable);
    EXPECT_EQ(cuenta(), "2101 PROVEEDORES");
    // Validation comes first and the change second, as when a field is edited. From here on the
    // account counts as typed.
    ASSERT_FALSE(r.ValidaCuentaMayor(pruebas::ContextoAbierto().contable, QStringLiteral("5200")).rechaza);
    r.CambiaCuentaMayor(pruebas::ContextoAbierto().contable, 5200);
    EXPECT_EQ(cuenta(), "5200 MOBILIARIO");
    // Leaving direction 4 again would propose 2101; the typed 5200 must win, and so must it below
    // when direction 3 would propose 5101.
    r.SaleDireccion(pruebas::ContextoAbierto().contable);
    EXPECT_EQ(cuenta(), "5200 MOBILIARIO");
    r.CambiaDireccion(3);
    r.SaleDireccion(pruebas::ContextoAbierto().contable);
    EXPECT_EQ(cuenta(), "5200 MOBILIARIO");
}

TEST_P(CabeceraSolicitud, LaSubdireccionMuestraNombreYTitular)
{
    ReglasEncabezado r = Reglas();
    r.CambiaDireccion(4);
    r.CambiaSubdireccion(1);
    // The sub-direction fills its label from the name and the holder, joined with a dash, keeps
    // the holder apart as well, and hands the focus to the department.
    EXPECT_EQ(r.SaleSubdireccion().foco, CampoEncabezado::Departamento);
    EXPECT_EQ(ctl->encabezado.etiquetaSubDire, QStringLiteral("Limpia - C. Luna"));
    EXPECT_EQ(ctl->encabezado.titularSD, QStringLiteral("C. Luna"));
    // Changing the direction forgets it.
    r.CambiaDireccion(3);
    // Sub-direction 1 belonged to direction 4; kept under direction 3 it would point to a row that
    // does not exist.
    EXPECT_EQ(ctl->encabezado.subdireccion, 0);
    EXPECT_TRUE(ctl->encabezado.etiquetaSubDire.isEmpty());
}

// The cost centre is made of the function, the direction and the department, each padded to its
// level's width: function 5, direction 3 and department 12 give 05 03 12.
TEST_P(CabeceraSolicitud, ElDepartamentoConFuncionLlenaElCentroDeCosto)
{
    // Whether the boxes show depends on the mode and not on the centre being filled: the mixed
    // mode fills 05 03 12 with its boxes hidden. Department 1 has no function, so its centre stays
    // empty.
    struct Caso {
        int departamento;
        ModoPresupuesto modo;
        QString centro;
        bool cajasVisibles;
    } casos[] = {
        {12, ModoPresupuesto::CuentaYCCosto, QStringLiteral("05 03 12"), true},
        {12, ModoPresupuesto::Mixto, QStringLiteral("05 03 12"), false},
        {1, ModoPresupuesto::SoloCuenta, QString(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.departamento);
        // The header outlives the case, so a centre left by the previous one would hide that
        // department 1 gives none.
        ctl->encabezado.centroCosto.clear();
        ctl->estado.rejillaHabilitada = false;
        ReglasEncabezado r = Reglas(c.modo);
        r.CambiaDireccion(3);
        r.CambiaDepartamento(c.departamento);
        r.SaleDepartamento(pruebas::ContextoAbierto().contable);
        EXPECT_EQ(ctl->encabezado.centroCosto, c.centro);
        EXPECT_EQ(r.estado.cajasCCostoVisibles, c.cajasVisibles);
        EXPECT_TRUE(ctl->estado.rejillaHabilitada);
        EXPECT_EQ(Recordado(QStringLiteral("DepaClave")), QString::number(c.departamento));
    }
    // A department of 0 is refused by validation, before there is any change to leave.
    EXPECT_TRUE(Reglas().ValidaDepartamento(0).rechaza);
}

// The cost centre the department gives the request must be a posting cost centre of the
// accounting catalogue, or the direction cannot authorise the request: the clerk is told at
// capture, naming it and where it comes from, once for the request; without a function and with
// no boxes to type one, that the request has none.
TEST_P(CabeceraSolicitud, UnCentroDelDepartamentoQueNoExisteSeDiceAlCapturar)
{
    namespace tx = solicitudes::textos::cabecera;
    // The sql of a case goes to the accounting database and stays there for the cases after it.
    struct Caso {
        const char* nombre;
        const char* contable;  // written into the accounting database first
        int departamento;
        ModoPresupuesto modo;
        QStringList mensajes;
        CampoEncabezado foco;
    };
    // The order of the cases carries the data: 05 03 12 is absent in the first two, inserted with
    // NIVELA 0 in the third, which is still refused, and raised to 1 in the fourth, which is
    // accepted. With the boxes in view the focus goes to them so the clerk can correct the centre;
    // with them hidden there is nowhere to send it. For the same reason a department without a
    // function is silent when the boxes are shown.
    const Caso casos[] = {
        {"no existe, cajas ocultas", "", 12, ModoPresupuesto::Mixto,
         {tx::kCCostoDepartamentoNoExiste.arg(QStringLiteral("05 03 12")).arg(5).arg(3).arg(12)}, CampoEncabezado::Ninguno},
        {"no existe, cajas a la vista", "", 12, ModoPresupuesto::CuentaYCCosto,
         {tx::kCCostoDepartamentoNoExiste.arg(QStringLiteral("05 03 12")).arg(5).arg(3).arg(12)}, CampoEncabezado::CentroCosto},
        {"no es de último nivel",
         "INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES ('05 03 12', 'ALUMBRADO', 3, 0)", 12,
         ModoPresupuesto::Mixto, {tx::kCCostoDepartamentoNoExiste.arg(QStringLiteral("05 03 12")).arg(5).arg(3).arg(12)},
         CampoEncabezado::Ninguno},
        {"existe", "UPDATE [Centros de Costo] SET NIVELA = 1 WHERE CCTO_CVE = '05 03 12'", 12, ModoPresupuesto::Mixto, {},
         CampoEncabezado::Ninguno},
        {"sin función, cajas ocultas", "", 1, ModoPresupuesto::SoloCuenta, {tx::kDepartamentoSinFuncion.arg(1).arg(3)},
         CampoEncabezado::Ninguno},
        {"sin función, cajas a la vista", "", 1, ModoPresupuesto::CuentaYCCosto, {}, CampoEncabezado::Ninguno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (*c.contable) EjecutaContable(QString::fromLatin1(c.contable));
        ctl->encabezado.centroCosto.clear();
        ReglasEncabezado r = Reglas(c.modo);
        r.CambiaDireccion(3);
        r.SaleDireccion(pruebas::ContextoAbierto().contable);
        // Cleared after the direction is left, so that the list compared below holds the
        // department's messages alone.
        dialogos.Limpia();
        r.CambiaDepartamento(c.departamento);
        const EfectoEncabezado ef = r.SaleDepartamento(pruebas::ContextoAbierto().contable);
        EXPECT_EQ(dialogos.Textos(), c.mensajes);
        EXPECT_EQ(ef.foco, c.foco);
        if (!c.mensajes.isEmpty()) {
            EXPECT_EQ(dialogos.mostrados[0].titulo, tx::kTituloCentroCosto);
        }
        // Leaving the department again with the same cost centre says nothing more.
        dialogos.Limpia();
        // This second exit runs on the same rules object and header as the first. Focus can pass
        // through the field many times in one capture, and the warning must not come back each
        // time.
        r.SaleDepartamento(pruebas::ContextoAbierto().contable);
        EXPECT_TRUE(dialogos.mostrados.empty());
    }
}

// The capture date itself is the limit and is still allowed: with a capture on 2 March, 3 March is
// refused, while 2 March and 27 February pass.
TEST_P(CabeceraSolicitud, LaElaboracionPosteriorALaCapturaSeRechaza)
{
    const QDate captura(2026, 3, 2);
    ctl->encabezado.fechaCaptura = captura;
    struct Caso {
        QDate fecha;
        bool rechaza;
    } casos[] = {{captura.addDays(1), true}, {captura, false}, {captura.addDays(-3), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha.toString().toStdString());
        dialogos.mostrados.clear();
        EXPECT_EQ(Reglas().ValidaFechaElab(c.fecha).rechaza, c.rechaza);
        EXPECT_EQ(dialogos.Textos(), c.rechaza ? QStringList{QStringLiteral(
                                                     "La FECHA de ELABORACION no puede ser mayor a la de captura...")}
                                               : QStringList{});
    }
}

// Despite the broad name, the rule depends on the warehouse: a user of warehouse 1 may pick
// workshop 5, while a user of warehouse 2 is told that it does not exist.
TEST_P(CabeceraSolicitud, ElDestinoDeUnUsuarioDeAlmacenNoEsUnTaller)
{
    // The cases give the user's warehouse and the destination; the requesting direction is 3 in
    // all of them. Destination 7 belongs to directorate 9 and is refused as another direction's,
    // while 5 and 6 store 0 and are open to any. Destination 8 must be recognised as a workshop
    // despite its lower case and trailing space.
    struct Caso {
        int almacen, destino;
        ResultadoDestino esperado;
    } casos[] = {
        {1, 5, ResultadoDestino::Valido},        {2, 5, ResultadoDestino::NoExiste},
        {2, 8, ResultadoDestino::NoExiste},      {2, 6, ResultadoDestino::Valido},
        {0, 7, ResultadoDestino::OtraDireccion}, {0, 0, ResultadoDestino::SinClave},
        {0, 99, ResultadoDestino::NoExiste},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.almacen << " " << c.destino);
        EXPECT_EQ(ValidaDestino(con, c.destino, 3, c.almacen).resultado, c.esperado);
    }
    // The field: the message of each refusal; a missing key is told but not refused.
    ctl->encabezado.direccion = 3;
    // The same check seen from the field, for a user of warehouse 2. The free function returns a
    // result; the rules turn it into a message and a refusal, taking the direction from the
    // header.
    const struct {
        int destino;
        bool rechaza;
        QString mensaje;
    } campo[] = {
        {5, true, solicitudes::textos::kDestinoNoExiste},
        {7, true, solicitudes::textos::kDestinoOtraDireccion},
        {0, false, solicitudes::textos::kFaltaDestino},
    };
    for (const auto& c : campo) {
        dialogos.mostrados.clear();
        EXPECT_EQ(Reglas(ModoPresupuesto::CuentaYCCosto, false, 2).ValidaDestino(c.destino).rechaza, c.rechaza);
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
    }
    // A null location is not a workshop, so destination 6 passes for warehouse 2, and accepting it
    // also fills the label with its description.
    EXPECT_FALSE(Reglas(ModoPresupuesto::CuentaYCCosto, false, 2).ValidaDestino(6).rechaza);
    EXPECT_EQ(ctl->encabezado.etiquetaDestino, QStringLiteral("Oficinas"));
}

TEST_P(CabeceraSolicitud, EntregarEnGuardaLaClaveDelAlmacenYMuestraSuNombre)
{
    ReglasEncabezado r = Reglas();
    // A missing key and an unknown one are both refused, each with its own message. Warehouse 2 is
    // the one the fixture inserts.
    const struct {
        int almacen;
        bool rechaza;
        QStringList mensajes;
    } casos[] = {
        {0, true, {solicitudes::textos::cabecera::kFaltaEntregarEn}},
        {9, true, {solicitudes::textos::cabecera::kAlmacenInvalido}},
        {2, false, {}},
    };
    for (const auto& c : casos) {
        dialogos.mostrados.clear();
        EXPECT_EQ(r.ValidaEntregarEn(c.almacen).rechaza, c.rechaza) << c.almacen;
        EXPECT_EQ(dialogos.Textos(), c.mensajes);
    }
    // Validating does not store anything by itself; it is the change that puts the key in the
    // header, looks up the name and enables the grid.
    r.CambiaEntregarEn(2);
    EXPECT_EQ(ctl->encabezado.entregarEn, 2);
    EXPECT_EQ(r.estado.nombreEntregarEn, QStringLiteral("Almacén General"));
    EXPECT_TRUE(ctl->estado.rejillaHabilitada);
}

// Major accounts are stored at a fixed width of four, so a typed 51 has to be looked up as 0051.
TEST_P(CabeceraSolicitud, LaCuentaDeMayorSeBuscaRellenaConCeros)
{
    // The level 1 row holds the padded form, the one form that a search for 51 may find.
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, NIVEL, NIVELA) VALUES ('0051', 'FONDO FIJO', 1, 0)"));
    ReglasEncabezado r = Reglas();
    EXPECT_FALSE(r.ValidaCuentaMayor(pruebas::ContextoAbierto().contable, QStringLiteral("51")).rechaza);
    EXPECT_EQ(r.estado.nombreCuenta, QStringLiteral("FONDO FIJO"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(ReglasEncabezado::CuentaMayorRellena(51), QStringLiteral("0051"));

    // 510 is 0510: the major account 5101 begins with its digits but is another account.
    const EfectoEncabezado ef = r.ValidaCuentaMayor(pruebas::ContextoAbierto().contable, QStringLiteral("510"));
    // Refused and restored together: the field keeps the focus and gets back the value it had.
    EXPECT_TRUE(ef.rechaza);
    EXPECT_TRUE(ef.restaura);
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::cabecera::kCuentaMayorNoRegistrada});
    dialogos.mostrados.clear();
    // An empty text must not be padded into 0000 and reported as unregistered; it has its own
    // message for a missing account.
    EXPECT_TRUE(r.ValidaCuentaMayor(pruebas::ContextoAbierto().contable, QString()).rechaza);
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::cabecera::kFaltaCuentaMayor});
}

TEST_P(CabeceraSolicitud, PresupuestoDelEncabezadoPorModoYCaptura)
{
    // A row not registered (PPREG other than 'S') is no budget.
    EjecutaContable(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG) VALUES ('2101 01', 'P', ' ');"
                                   "INSERT INTO [Presupuestos Adicionales] (PCTAS, PCONTAD, PPTIPO, PPREG) VALUES "
                                   "('2101 01', '01 02 03', 'P', ' ')"));
    // existe says whether a registered budget is expected, and sinPresupuesto whether the user may
    // capture without one. Account 5101 has its budget in the four modes tried; 2101 has just the
    // unregistered rows inserted above.
    struct Caso {
        ModoPresupuesto modo;
        int cuenta;
        bool sinPresupuesto;
        bool existe;
    } casos[] = {
        {ModoPresupuesto::SoloCuenta, 5101, false, true},    {ModoPresupuesto::CuentaYCCosto, 5101, false, true},
        {ModoPresupuesto::Mixto, 5101, false, true},         {ModoPresupuesto::Ninguno, 5101, false, true},
        {ModoPresupuesto::SoloCuenta, 2101, false, false},   {ModoPresupuesto::CuentaYCCosto, 2101, false, false},
        {ModoPresupuesto::SoloCuenta, 2101, true, false},    {ModoPresupuesto::CuentaYCCosto, 2101, true, false},
        {ModoPresupuesto::Mixto, 2101, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.modo) << " " << c.cuenta << " " << c.sinPresupuesto);
        dialogos.mostrados.clear();
        // The header is reset for each case, since a refused account sets cuentaMayor to 0 and an
        // accepted one enables the grid.
        ctl->encabezado.departamento = 0;
        ctl->encabezado.centroCosto = QStringLiteral("01 02 03");
        ctl->estado.rejillaHabilitada = false;
        ReglasEncabezado r = Reglas(c.modo, c.sinPresupuesto);
        const EfectoEncabezado ef = r.CambiaCuentaMayor(pruebas::ContextoAbierto().contable, c.cuenta);
        EXPECT_TRUE(ef.vaciaCuentasRenglones);
        // The capture goes on with a budget or with leave to do without it. For 2101 without that
        // leave, the focus stays on the account, the grid stays disabled and the header holds 0
        // instead of 2101.
        const bool sigue = c.existe || c.sinPresupuesto;
        EXPECT_EQ(ef.foco, sigue ? CampoEncabezado::Rejilla : CampoEncabezado::CuentaMayor);
        EXPECT_EQ(ctl->estado.rejillaHabilitada, sigue);
        EXPECT_EQ(ctl->encabezado.cuentaMayor, sigue ? c.cuenta : 0);
        // The warning is shown even when the capture may continue without a budget: the permission
        // lifts the refusal, not the message. The account in the text is fixed because 2101 is the
        // one account here without a budget.
        EXPECT_EQ(dialogos.Textos(),
                  c.existe ? QStringList{}
                           : QStringList{QStringLiteral("No existe presupuesto para el CENTRO DE COSTO 01 02 03 y la "
                                                        "CUENTA 2101, Verifique...")});
    }
}

// A budget key begins with the account's digits, so a search by a loose prefix would take 510 for
// 5101. The account and the cost centre each have to match as a whole.
TEST_P(CabeceraSolicitud, OtraCuentaOCentroQueEmpiezaIgualNoEsPresupuesto)
{
    struct Caso {
        const char* cuenta;
        const char* centro;
        bool existe;
    } casos[] = {
        {"5101", "01 02 03", true},
        {"0051", "01 02 03", false},  // the account typed as 51: 5101 only begins with its digits
        {"510", "01 02 03", false},
        {"5101", "01 02", false},     // a cost centre above the budget's is not the budget's
        {"5101", "01 02 0", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        // The answer is an optional, and comparing it with a filled one also fails the test when
        // no answer was obtained, which a plain true or false would hide.
        EXPECT_EQ(ExistePresupuestoEncabezado(pruebas::ContextoAbierto().contable, QString::fromLatin1(c.cuenta), QString::fromLatin1(c.centro),
                                              ModoPresupuesto::CuentaYCCosto),
                  std::optional<bool>(c.existe));
    }
    // In the account-only mode the cost centre is passed empty and has no part in the result.
    EXPECT_EQ(ExistePresupuestoEncabezado(pruebas::ContextoAbierto().contable, QStringLiteral("0051"), QString(), ModoPresupuesto::SoloCuenta),
              std::optional<bool>(false));
    EXPECT_EQ(ExistePresupuestoEncabezado(pruebas::ContextoAbierto().contable, QStringLiteral("5101"), QString(), ModoPresupuesto::SoloCuenta),
              std::optional<bool>(true));
}

TEST_P(CabeceraSolicitud, CambiarElCentroConRenglonesPreguntaYNoConservaElAnterior)
{
    // The boxes as they stood before the edit. The new value travels apart, with the index of its
    // box, so box 2 goes from 03 to 04.
    const QStringList cajas{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    ctl->encabezado.centroCosto = QStringLiteral("01 02 03");
    // The lines receive a centre just when there are lines and the user says yes. A no refuses and
    // restores the box; without lines nothing is asked and the change is accepted.
    struct Caso {
        bool renglones;
        Respuesta respuesta;
        bool pregunta, rechaza;
        std::optional<QString> renglonesReciben;
    } casos[] = {
        {true, Respuesta::No, true, true, std::nullopt},
        {true, Respuesta::Si, true, false, QStringLiteral("01 02 04")},
        {false, Respuesta::Si, false, false, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.renglones);
        dialogos.mostrados.clear();
        // The answer is queued before the call because the dialog is answered from this list.
        dialogos.respuestas = {c.respuesta};
        const EfectoEncabezado ef = Reglas().ValidaCajaCCosto(pruebas::ContextoAbierto().contable, 2, QStringLiteral("4"), cajas, c.renglones);
        EXPECT_EQ(ef.rechaza, c.rechaza);
        EXPECT_EQ(ef.restaura, c.rechaza);
        // What the lines receive is the complete centre, 01 02 04, and not just the level that was
        // edited.
        EXPECT_EQ(ef.ccostoRenglones, c.renglonesReciben);
        if (c.pregunta) {
            ASSERT_EQ(dialogos.mostrados.size(), 1u);
            // The question names the level that changes, padded as in the catalogue: the 4 typed
            // appears as [04].
            EXPECT_EQ(dialogos.mostrados[0].texto,
                      QStringLiteral("Se cambio el Centro de Costo del [03] al [04] y ya tiene capturados productos  "
                                     "y/o servicios\nEstos se cambiaran al nuevo centro de costos, Continuamos  "));
            EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Validación de Centros de costo"));
        } else {
            EXPECT_TRUE(dialogos.mostrados.empty());
        }
    }
    // Accepted, the box takes its padded value and the header its cost centre.
    ReglasEncabezado r = Reglas();
    // Validation asked the question; this call does the writing. It pads 4 to 04, rebuilds the
    // centre from the three boxes and remembers the level for the next capture.
    r.CambiaCajaCCosto(2, QStringLiteral("4"), cajas);
    EXPECT_EQ(ctl->encabezado.centroCosto, QStringLiteral("01 02 04"));
    EXPECT_EQ(Recordado(QStringLiteral("NivCCto02")), QStringLiteral("04"));
    // A cost centre whose first level is unknown is reported.
    dialogos.mostrados.clear();
    const EfectoEncabezado ef = r.ValidaCajaCCosto(pruebas::ContextoAbierto().contable, 0, QStringLiteral("9"), cajas, true);
    // Unlike a declined change, this is not a refusal: the clerk is told and the focus goes back
    // to the boxes.
    EXPECT_FALSE(ef.rechaza);
    EXPECT_EQ(ef.foco, CampoEncabezado::CentroCosto);
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::cabecera::kCCostoInvalido});
}

// A failed read and an empty result must not be mistaken for each other: telling the clerk that a
// centre does not exist when the catalogue could not be read would have a valid one changed.
TEST_P(CabeceraSolicitud, UnaFallaDeLaContabilidadNoSeTomaPorUnCentroQueNoExiste)
{
    const QStringList cajas{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    // The cost centres, and then their posting level, cannot be read.
    for (const char* columna : {"", "NIVELA"}) {
        SCOPED_TRACE(columna);
        // The accounting connection is closed before the schema is altered, and again before it is
        // put back, so no open use of the table stands in the way of the rename.
        CierraConexionContable();
        // The two rounds break different reads: without the table no centre can be looked up, and
        // without NIVELA a centre is there but its posting level is unknown.
        EjecutaContable(*columna ? QStringLiteral("ALTER TABLE [Centros de Costo] RENAME COLUMN NIVELA TO Rota")
                                 : QStringLiteral("ALTER TABLE [Centros de Costo] RENAME TO Rota"));
        ctl->encabezado.centroCosto = QStringLiteral("01 02 03");
        dialogos.mostrados.clear();
        // A yes is ready in case the question about the lines is asked by mistake; the change
        // would then be accepted and the checks below would fail.
        dialogos.respuestas = {Respuesta::Si};
        ReglasEncabezado r = Reglas();
        // A new value that cannot be checked is not taken, and the lines are not asked about.
        const EfectoEncabezado ef = r.ValidaCajaCCosto(pruebas::ContextoAbierto().contable, 2, QStringLiteral("4"), cajas, true);
        EXPECT_TRUE(ef.rechaza);
        EXPECT_TRUE(ef.restaura);
        EXPECT_FALSE(ef.ccostoRenglones);
        // Leaving the boxes keeps them as they are.
        if (!*columna) r.SaleCajaCCosto(pruebas::ContextoAbierto().contable, 2, cajas);
        // The schema is restored before the remaining checks, so that the second round finds the
        // table whole.
        CierraConexionContable();
        EjecutaContable(*columna ? QStringLiteral("ALTER TABLE [Centros de Costo] RENAME COLUMN Rota TO NIVELA")
                                 : QStringLiteral("ALTER TABLE Rota RENAME TO [Centros de Costo]"));
        EXPECT_EQ(ctl->encabezado.centroCosto, QStringLiteral("01 02 03"));
        EXPECT_FALSE(dialogos.mostrados.empty());
        // Some message must appear, since the failure is not to be silent, but none may say that
        // the centre is unknown or invalid, nor ask about moving the lines.
        for (const QString& t : dialogos.Textos()) {
            EXPECT_NE(t, solicitudes::textos::cabecera::kCCostoNoExiste);
            EXPECT_NE(t, solicitudes::textos::cabecera::kCCostoInvalido);
            EXPECT_FALSE(t.startsWith(QStringLiteral("Se cambio el Centro de Costo")));
        }
    }
}

TEST_P(CabeceraSolicitud, UnCentroFueraDeLaListaDelUsuarioSeRechazaYVacia)
{
    // These boxes spell 01 02 04, a posting centre of the catalogue, so in the first four cases
    // the user's list alone decides. The last case uses 01 02 09, which does not exist.
    const QStringList cajas{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04")};
    // queda is the centre left in the header. A refusal drops the last level and keeps the ones
    // above it, so 01 02 04 becomes 01 02 and the clerk retypes one box.
    const struct {
        QStringList lista;
        QStringList cajas;
        QString queda;
        QString mensaje;
    } casos[] = {
        {{QStringLiteral("01 02 03")}, cajas, QStringLiteral("01 02"), QStringLiteral("Centro de Costos no válido para este Usuario")},
        {{}, cajas, QStringLiteral("01 02"), MensajePermisoCCosto(PermisoCCosto::SinCentrosAutorizados)},
        {{QStringLiteral("01 02 04")}, cajas, QStringLiteral("01 02 04"), QString()},
        {{QStringLiteral("00")}, cajas, QStringLiteral("01 02 04"), QString()},
        {{QStringLiteral("00")}, {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("09")}, QStringLiteral("01 02"),
         solicitudes::textos::cabecera::kCCostoNoExiste},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista.join(',').toStdString() + " " + c.cajas.join(' ').toStdString());
        // The list is a global read at the time of the check, so changing it between cases is
        // enough.
        gCCostosUsuario = c.lista;
        dialogos.mostrados.clear();
        // The header is given the full centre first, as it would be after typing; otherwise the
        // emptying of the refused level could not be seen.
        ctl->encabezado.centroCosto = ReglasEncabezado::CentroCostoDeCajas(c.cajas);
        // A new object for each case, so that a centre name left by one case cannot pass for the
        // name found in the next. A centre refused for the user still shows its name, since it
        // exists.
        ReglasEncabezado r = Reglas();
        const EfectoEncabezado ef = r.SaleCajaCCosto(pruebas::ContextoAbierto().contable, 2, c.cajas);
        EXPECT_EQ(ctl->encabezado.centroCosto, c.queda);
        EXPECT_EQ(dialogos.Textos(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
        EXPECT_EQ(ef.foco, c.mensaje.isEmpty() ? CampoEncabezado::Ninguno : CampoEncabezado::CentroCosto);
        // The cost centre's name goes beside its boxes, never into the ledger account's label.
        EXPECT_EQ(r.estado.nombreCCosto, c.mensaje == solicitudes::textos::cabecera::kCCostoNoExiste ? QString() : QStringLiteral("CAJA NORTE"));
        EXPECT_TRUE(r.estado.nombreCuenta.isEmpty());
    }
}

// The box stays marked when two conditions are met: the user confirms, and an installed
// authorisation grants it. With none installed the answer is no.
TEST_P(CabeceraSolicitud, LaCompraParaStockSoloQuedaConSuAutorizacion)
{
    struct Caso {
        Respuesta respuesta;
        std::optional<bool> autoriza;  // nothing: no authorisation installed
        bool queda;
    } casos[] = {
        {Respuesta::Si, std::nullopt, false},
        {Respuesta::Si, false, false},
        {Respuesta::Si, true, true},
        {Respuesta::No, true, false},
    };
    for (const Caso& c : casos) {
        // Stays 0 unless the authorisation is called, so it shows both that it was asked and for
        // which folio.
        int32_t folioPedido = 0;
        // The lambda copies the answer but refers to folioPedido, which lives for one round. Each
        // round installs its own or removes the previous one before the box is marked.
        if (c.autoriza)
            InstalaAutorizacionStock([&, r = *c.autoriza](int32_t folio) {
                folioPedido = folio;
                return r;
            });
        else
            InstalaAutorizacionStock({});
        // Both are reset because the controller is shared: a mark kept from the third case would
        // make the fourth start already marked.
        ctl->encabezado.paraStock = false;
        ctl->estado.barra.upGUARDAR = false;
        dialogos.mostrados.clear();
        dialogos.respuestas = {c.respuesta};
        const EfectoEncabezado ef = Reglas().MarcaParaStock(true);
        EXPECT_EQ(ctl->encabezado.paraStock, c.queda);
        EXPECT_EQ(ef.foco, CampoEncabezado::CuentaMayor);
        // Saving is enabled and the focus goes to the ledger account whether or not the mark was
        // kept.
        EXPECT_TRUE(ctl->estado.barra.upGUARDAR);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Marcar Solicitud para Stock"));
        // After a no from the user the authorisation must not be asked at all, so the folio stays
        // 0; after a yes it receives the folio of this request.
        EXPECT_EQ(folioPedido, c.autoriza && c.respuesta == Respuesta::Si ? ctl->encabezado.folio : 0);
    }
    // Clearing it asks nothing.
    dialogos.mostrados.clear();
    Reglas().MarcaParaStock(false);
    EXPECT_FALSE(ctl->encabezado.paraStock);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(CabeceraSolicitud, SinProveedorElMensajeSaleUnaVez)
{
    ReglasEncabezado r = Reglas();
    // Validation gives the message. Leaving the field afterwards sends the focus back without
    // repeating it, and so the list below holds a single text.
    EXPECT_TRUE(r.ValidaProveedor(0).rechaza);
    EXPECT_EQ(r.SaleProveedor().foco, CampoEncabezado::Proveedor);  // only clears the mark
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::cabecera::kFaltaProveedor});
    // Accepting a supplier also loads its name, with no separate call.
    EXPECT_FALSE(r.ValidaProveedor(1).rechaza);
    EXPECT_FALSE(r.estado.nombreProveedor.isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(CabeceraSolicitud);

namespace {

// The request form on screen over the same data.
class VentanaEncabezado : public CabeceraSolicitud {
protected:
    // Adds to the header data what the window needs for a whole capture: a posting cost centre for
    // department 12 and a budget for it.
    void SetUp() override
    {
        CabeceraSolicitud::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Set before the form is created, since the form takes its budget mode from the parameters
        // and not from the Reglas helper above. The boxes are expected to be visible because of
        // it.
        Parametros().EMP_PttosValidarCuentayCCosto = true;
        gCCostosUsuario = QStringList{QStringLiteral("05 03 12"), QStringLiteral("01 02 03")};
        // The centre is inserted with its parents, 05 and 05 03, because the boxes are checked
        // level by level. 05 03 13 is a second posting centre to change to, and the budget joins
        // 5101 with 05 03 12.
        EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                       "('05', 'FUNCION CINCO', 1, 0), ('05 03', 'OBRAS', 2, 0), "
                                       "('05 03 12', 'ALUMBRADO PUBLICO', 3, 1), ('05 03 13', 'ALUMBRADO NORTE', 3, 1);"
                                       "INSERT INTO [Presupuestos Adicionales] (PCTAS, PCONTAD, PPTIPO, PPREG) VALUES "
                                       "('5101 01 001', '05 03 12', 'P', 'S')"));
    }
    // Types a value into a field and leaves it for another.
    static void Teclea(controles::sText* campo, const QString& texto, QWidget* siguiente)
    {
        // Selecting the text first makes the typed keys replace the old value. Moving the focus
        // away is what fires the field's validation and exit, and the events are processed so that
        // a focus change queued by them is done before the checks.
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        siguiente->setFocus();
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_P(VentanaEncabezado, LaCapturaDelEncabezadoLlenaNombresCuentaYCentro)
{
    // A guarded pointer, because the form deletes itself on closing; it turns null then, which the
    // last check relies on.
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    f->resize(1100, 760);
    f->show();
    f->activateWindow();
    // Focus events reach the fields just in an active window, and the validations hang on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Raises the toolbar's signal directly, which starts a new request as a click on the button
    // would.
    emit f->BtnBarra1->btnALTAClick();
    dialogos.mostrados.clear();

    // The focus is handed to another field on purpose: the rules must redirect it to the
    // department, as direction 3 has no sub-directions to offer.
    Teclea(f->txtClaveDire, QStringLiteral("3"), f->stxtCES);
    EXPECT_EQ(f->lblNomTitDire->text(), QStringLiteral("Obras Públicas - Ing. Ruiz"));
    EXPECT_EQ(f->txtCuentaMAYOR->text(), QStringLiteral("5101"));
    EXPECT_FALSE(f->txtClaveSubDire->isEnabled());
    EXPECT_TRUE(f->Option3[5]->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), f->txtClaveDepa);

    Teclea(f->txtClaveDepa, QStringLiteral("12"), f->stxtCES);
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("Alumbrado - Ing. Paz"));
    ASSERT_EQ(f->txtCentroCOSTO.size(), 3);
    // The centre 05 03 12 is spread over one box per level, and the boxes are visible because the
    // budget is checked by account and cost centre.
    EXPECT_EQ(f->txtCentroCOSTO[0]->text(), QStringLiteral("05"));
    EXPECT_EQ(f->txtCentroCOSTO[1]->text(), QStringLiteral("03"));
    EXPECT_EQ(f->txtCentroCOSTO[2]->text(), QStringLiteral("12"));
    EXPECT_TRUE(f->txtCentroCOSTO[0]->isVisible());

    // Delivering to warehouse 2 shows its name and stores its key in the header, both from leaving
    // the field.
    Teclea(f->TxtSolicitud[1], QStringLiteral("2"), f->stxtCES);
    EXPECT_EQ(f->lblUsoEn->text(), QStringLiteral("Almacén General"));
    EXPECT_EQ(f->Controlador().encabezado.entregarEn, 2);

    // The ledger account typed again: 51 is not a major account; 5101 has a budget with the
    // department's cost centre, so the capture goes on in the grid.
    f->txtCuentaMAYOR->setFocus();
    f->txtCuentaMAYOR->selectAll();
    QTest::keyClicks(f->txtCuentaMAYOR, QStringLiteral("51"));
    // Return, and not a change of focus, ends the edit here. The refusal empties the field and
    // keeps the focus in it, so 5101 is typed next without selecting anything.
    QTest::keyClick(f->txtCuentaMAYOR, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::cabecera::kCuentaMayorNoRegistrada});
    EXPECT_TRUE(f->txtCuentaMAYOR->text().isEmpty());
    dialogos.mostrados.clear();
    QTest::keyClicks(f->txtCuentaMAYOR, QStringLiteral("5101"));
    QTest::keyClick(f->txtCuentaMAYOR, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->lblNOMCTAS->text(), QStringLiteral("MATERIALES Y SUMINISTROS"));
    EXPECT_TRUE(f->FG->isEnabled());
    // The account has a registered budget with 05 03 12, so the header is complete and the focus
    // passes to the grid.
    EXPECT_EQ(QApplication::focusWidget(), f->FG);
    // The picture goes to one fixed path, so it is taken on one side of the engine choice instead
    // of being overwritten by each run.
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/solmaterial_encabezado.png"));

    // With a line captured, another cost centre is asked about: No keeps the box as it was.
    f->Controlador().lineas.Fila(1).codigo = QStringLiteral("P-001");
    f->Controlador().lineas.Fila(1).cantidad = Moneda::DeDoble(2);
    // The line starts with the header's own levels, so that what it holds afterwards shows whether
    // the change was carried to it.
    f->Controlador().lineas.Fila(1).nivelesCCosto = QStringList{QStringLiteral("05"), QStringLiteral("03"), QStringLiteral("12")};
    // No goes first because it leaves 12 in the box and in the line, so the second round starts
    // from the same state and asks the same question.
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
        dialogos.mostrados.clear();
        dialogos.respuestas = {r};
        controles::sText* caja = f->txtCentroCOSTO[2];
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QStringLiteral("13"));
        QTest::keyClick(caja, Qt::Key_Return);
        QCoreApplication::processEvents();
        // One dialog exactly: Return validates the box and the exit follows, and the question must
        // not be repeated on the way.
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Validación de Centros de costo"));
        const bool si = r == Respuesta::Si;
        EXPECT_EQ(caja->text(), si ? QStringLiteral("13") : QStringLiteral("12"));
        EXPECT_EQ(f->Controlador().encabezado.centroCosto, si ? QStringLiteral("05 03 13") : QStringLiteral("05 03 12"));
        // Yes carries the new cost centre to the captured line.
        EXPECT_EQ(f->Controlador().lineas.Fila(1).nivelesCCosto,
                  (QStringList{QStringLiteral("05"), QStringLiteral("03"), si ? QStringLiteral("13") : QStringLiteral("12")}));
    }

    // Closing may ask about the unsaved capture, so a yes is queued to let the window go.
    dialogos.respuestas = {Respuesta::Si};
    f->close();
    // The deletion is deferred, and no event loop is running here to carry it out, so it is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

PROVEXA_INSTANCIA_MOTORES(VentanaEncabezado);
