/*
 * Runs the asset situation report. Consulta turns the fields into a FiltroSituacionActivos, loads
 * the rows into modelo_ and keeps the filter texts in instantanea_; Imprime then works from those
 * two and does not look at the fields again. Keys pass through ClaveSituacionActivos, which gives
 * no value for a key it does not accept, and the callers decide whether that stops the work or
 * counts as 0. The holder's name and the asset's description are fetched as their keys change, and
 * F3 on the asset opens a search that answers through globals.
 */
#include "assets/forms/frm_activo_rep_ubc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "assets/forms/frm_activo_buscar.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

using controles::sText;

frmActivo_Rep_Ubc::frmActivo_Rep_Ubc(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Consulta de Ubicaciones?  "), Botones::AceptarCancelar, 0,
                      Respuesta::Aceptar},
                     padre),
      modelo_({QStringLiteral("Clave"), QStringLiteral("No. Inventario"), QStringLiteral("Descripción"),
               QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("Serie"), QStringLiteral("No. Empleado"),
               QStringLiteral("Nombre"), QStringLiteral("Dirección"), QStringLiteral("Departamento"),
               QStringLiteral("No. Resguardo"), QStringLiteral("Ubicación Actual")})
{
    setObjectName(QStringLiteral("frmActivo_Rep_Ubc"));
    setWindowTitle(QStringLiteral("Reporte de Situación de Activos"));
    auto* raiz = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Busqueda Especifica"), this);
    auto* capa = new QGridLayout(marco);
    auto campo = [&](const QString& nombre, sText::Tipo tipo, const QString& etiqueta, const QString& ayuda, int fila,
                     int columna) {
        auto* t = ui::Campo(this, nombre, tipo, ayuda);
        t->setMinimumWidth(80);
        capa->addWidget(ui::Rotulo(marco, etiqueta), fila, columna);
        capa->addWidget(t, fila, columna + 1);
        return t;
    };
    // Ties a catalogue field to the label that shows its name. The label is named after the field
    // without its first three letters, so txtDireccion gives lblDireccion.
    auto conNombre = [&](sText* t, const QString& catalogo, int fila, int columna) {
        t->setCatalogo(catalogo);
        auto* l = ui::Etiqueta(this, QStringLiteral("lbl") + t->objectName().mid(3));
        l->setMinimumWidth(260);
        t->setLabel(l);
        capa->addWidget(l, fila, columna);
    };
    txtDireccion = campo(QStringLiteral("txtDireccion"), sText::Catalogo, QStringLiteral("Dirección"),
                         QStringLiteral("Clave de la dirección de área"), 0, 0);
    conNombre(txtDireccion, QStringLiteral("GEN_DirecDepa"), 0, 2);
    // Only rows with department 0 are offered, which are the directions themselves.
    txtDireccion->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    txtDepartamento = campo(QStringLiteral("txtDepartamento"), sText::Catalogo, QStringLiteral("Departamento"),
                            QStringLiteral("Clave del departamento"), 1, 0);
    conNombre(txtDepartamento, QStringLiteral("DEPARTAMENTO"), 1, 2);
    txtUsuario = campo(QStringLiteral("txtUsuario"), sText::Catalogo, QStringLiteral("Usuario"),
                       QStringLiteral("Clave del personal asignado al activo"), 2, 0);
    txtUsuario->setCatalogo(QStringLiteral("GEN_Personal"));
    // The holder's name goes into a text field and not a catalogue label, so this window fills and
    // clears it itself in the Modificado handler of txtUsuario.
    txtNombre = ui::Campo(this, QStringLiteral("txtNombre"), sText::Texto,
                          QStringLiteral("Nombre del personal asignado al activo"));
    capa->addWidget(txtNombre, 2, 2);
    txtActivo = campo(QStringLiteral("txtActivo"), sText::Numero, QStringLiteral("Clave"),
                      QStringLiteral("Clave del Activo /  F3 Buscar"), 3, 0);
    lblDescripcion = ui::Etiqueta(this, QStringLiteral("lblDescripcion"));
    capa->addWidget(lblDescripcion, 3, 2);
    chkMovimientos = new controles::sCheck(QStringLiteral("Activos con Movimientos"), marco,
                                           QStringLiteral("chkMovimientos"));
    capa->addWidget(chkMovimientos, 4, 1, 1, 2);
    lblF3 = new QLabel(QStringLiteral("< F3 Buscar >"), marco);
    lblF3->setObjectName(QStringLiteral("lblF3"));
    // Hidden until txtActivo has the focus, the one field here that answers F3.
    lblF3->hide();
    capa->addWidget(lblF3, 4, 3);
    capa->setColumnStretch(4, 1);
    raiz->addWidget(marco);

    FG = ListaActivos(this, &modelo_);
    FG->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(FG, 1);

    auto* botones = new QHBoxLayout;
    // The buttons' help shows as their tool tips only.
    auto boton = [&](const QString& texto, const QString& nombre, const QString& ayuda) {
        QPushButton* b = ui::BotonDeFila(botones, this, texto, nombre);
        b->setToolTip(ayuda);
        return b;
    };
    cmdConsultar = boton(QStringLiteral("Consultar"), QStringLiteral("cmdConsultar"), QStringLiteral("Consultar Reporte"));
    cmdImprimir = boton(QStringLiteral("Imprimir"), QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir Consulta"));
    botones->addStretch(1);
    cmdSalir = boton(QStringLiteral("Salir"), QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
    raiz->addLayout(botones);
    resize(1100, 560);

    connect(cmdConsultar, &QPushButton::clicked, this, [this] { Consulta(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);

    // The department look-up follows the direction; keys go in as numbers.
    connect(txtDepartamento, &sText::GotFocus, this, [this] {
        // Built each time the field gets the focus, so it follows the current direction. A
        // direction of 7 gives DYD_ClaveDire = 7 AND DYD_ClaveDepa <> 0; a key that yields no
        // value counts as 0.
        txtDepartamento->setCatRestriccion(QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDepa <> 0")
                                               .arg(ClaveSituacionActivos(txtDireccion->text()).value_or(0)));
    });
    // An emptied key empties its name without asking the server.
    connect(txtUsuario, &sText::Modificado, this, [this] {
        if (txtUsuario->text().trimmed().isEmpty()) return txtNombre->clear();
        if (!gConexion) return;
        // The key goes to the query as a bound number, never as part of the SQL text. One that
        // yields no value is looked up as 0.
        const auto clave = ClaveSituacionActivos(txtUsuario->text());
        if (const auto nombre = BuscaTextoSituacionActivos(
                *gConexion, QStringLiteral("SELECT CAT_Nombre FROM GEN_Personal WHERE CAT_Clave = ?"), clave.value_or(0)))
            txtNombre->setText(*nombre);
    });
    connect(txtActivo, &sText::Modificado, this, [this] {
        // Follows the same path as the holder above: an empty key clears the description at once,
        // and otherwise the server is asked only if there is a connection.
        if (txtActivo->text().trimmed().isEmpty()) return lblDescripcion->clear();
        if (!gConexion) return;
        const auto clave = ClaveSituacionActivos(txtActivo->text());
        if (const auto descripcion = BuscaTextoSituacionActivos(
                *gConexion, QStringLiteral("SELECT ACT_Descripcion FROM INV_Activo WHERE ACT_Clave = ?"),
                clave.value_or(0)))
            lblDescripcion->setText(*descripcion);
    });
    connect(txtActivo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla != controles::kTeclaF3) return;
        *tecla = 0;
        // A value left over from another search would look like a pick after exec(), so the global
        // starts at 0. Any other value afterwards is the chosen asset.
        gActivoBuscado = 0;
        frmActivo_Buscar buscar(this);
        buscar.exec();
        if (gActivoBuscado != 0) {
            txtActivo->setText(QString::number(gActivoBuscado));
            // The search has already supplied the description, so it is shown without a query of
            // its own.
            lblDescripcion->setText(gActivoBuscadoDesc);
        }
        // Cleared after use as well, because other windows read the same globals:
        // frmActivo_Rep_Mov takes a non-zero value as its own asset when it becomes active.
        gActivoBuscado = 0;
        gActivoBuscadoDesc.clear();
    });
    connect(txtActivo, &sText::GotFocus, lblF3, &QWidget::show);
    connect(txtActivo, &sText::LostFocus, lblF3, &QWidget::hide);
}

// Checks the keys first and only then replaces the snapshot and the rows. When a key stops it, the
// earlier rows and the earlier filter texts both stay, so a printout still shows texts that belong
// to its rows.
void frmActivo_Rep_Ubc::Consulta()
{
    cmdImprimir->setEnabled(true);
    // A key of 99999999 or more stops the consultation without a word.
    const auto direccion = ClaveSituacionActivos(txtDireccion->text());
    if (!direccion) return;
    FiltroSituacionActivos f;
    f.direccion = *direccion;
    // A blank holder leaves f.empleado as the struct was built, which keeps "no holder given"
    // apart from a typed key.
    if (!txtUsuario->text().trimmed().isEmpty()) {
        const auto empleado = ClaveSituacionActivos(txtUsuario->text());
        if (!empleado) return;
        f.empleado = *empleado;
    }
    // Unlike the direction and the holder, a department or asset key that yields no value does not
    // stop the consultation: 99999999 becomes 0 here. A blank asset leaves f.activo untouched.
    f.departamento = ClaveSituacionActivos(txtDepartamento->text()).value_or(0);
    if (!txtActivo->text().trimmed().isEmpty()) f.activo = ClaveSituacionActivos(txtActivo->text()).value_or(0);
    f.conMovimientos = chkMovimientos->isChecked();
    // Keeps the texts as they stand now, for the printout. They fill the struct by position, so
    // the order has to match InstantaneaSituacionActivos.
    instantanea_ = {txtDepartamento->text(), txtNombre->text(), lblDescripcion->text(),
                    txtDireccion->text(),    txtUsuario->text(), txtActivo->text()};
    // Emptied before the connection check, so old rows are not shown under the new snapshot.
    modelo_.Pon({});
    if (!gConexion) return;
    PonResultadoReporteActivos(modelo_, FG, LeeSituacionActivos(*gConexion, f));
}

void frmActivo_Rep_Ubc::Imprime()
{
    // Changing a field after the consultation does not alter the printout, since both arguments
    // date from the last Consulta that got past its key checks.
    ImprimeSituacionActivos(modelo_.Filas(), instantanea_);
}

}  // namespace provexa::activos
