/*
 * Runs the asset movement report: the user fills in the filters, Consulta reads the matching
 * movements into modelo_, the grid shows that model and Imprime prints the same rows. Filtro is
 * the one place where the widgets become a query filter. An asset can be typed, picked through
 * Busca, or arrive from another window through the global gActivoBuscado, which changeEvent
 * collects when this window becomes active. Printing stays disabled until a first consultation has
 * been asked for.
 */
#include "assets/forms/frm_activo_rep_mov.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

using controles::sText;

// The base class gets the text and buttons of the exit question. modelo_ gets its headings here,
// before the body runs, because ListaActivos needs the finished model to build the grid.
frmActivo_Rep_Mov::frmActivo_Rep_Mov(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de Consulta de Movimientos?  "), Botones::AceptarCancelar, 0,
                      Respuesta::Aceptar},
                     padre),
      modelo_({QStringLiteral("Inventario"), QStringLiteral("Descripcion"), QStringLiteral("Ubicacion Anterior"),
               QStringLiteral("Ubicacion Actual"), QStringLiteral("Fecha Movimiento"), QStringLiteral("Motivo")})
{
    setObjectName(QStringLiteral("frmActivo_Rep_Mov"));
    setWindowTitle(QStringLiteral("Reporte de Movimiento de Activos"));
    setProperty("HelpContextID", 1047);
    auto* raiz = new QVBoxLayout(this);
    auto* piel = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    piel->setCaption(QStringLiteral("Reporte de Movimientos"));
    raiz->addWidget(piel);
    auto* arriba = new QHBoxLayout;
    // Adds a titled frame to the top row and returns its grid. Frames stand from left to right in
    // the order of the calls, so moving a call moves the frame on screen.
    auto marco = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        arriba->addWidget(g);
        return new QGridLayout(g);
    };
    auto campo = [this](QGridLayout* capa, const QString& nombre, int tipo, const QString& etiqueta, int fila) {
        auto* t = ui::Campo(this, nombre, tipo);
        t->setMinimumWidth(90);
        capa->addWidget(ui::Rotulo(this, etiqueta), fila, 0);
        capa->addWidget(t, fila, 1);
        return t;
    };
    auto boton = [this](const QString& texto, const QString& nombre, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setToolTip(ayuda);
        // In a dialog an auto-default button is pressed by Enter; this keeps Enter in a field from
        // starting a search or a consultation.
        b->setAutoDefault(false);
        return b;
    };

    QGridLayout* generales = marco(QStringLiteral("Datos Generales"));
    txtClave = campo(generales, QStringLiteral("txtClave"), sText::Numero, QStringLiteral("Clave"), 0);
    txtInventario = campo(generales, QStringLiteral("txtInventario"), sText::Texto, QStringLiteral("Inventario"), 1);
    cmdBuscaClave = boton(QStringLiteral("..."), QStringLiteral("cmdBuscaClave"), QStringLiteral("Buscar Resguardos"));
    cmdBuscaInventario =
        boton(QStringLiteral("..."), QStringLiteral("cmdBuscaInventario"), QStringLiteral("Buscar Resguardos"));
    generales->addWidget(cmdBuscaClave, 0, 2);
    generales->addWidget(cmdBuscaInventario, 1, 2);

    QGridLayout* fechas = marco(QStringLiteral("Rango De Fechas"));
    txtDesde = campo(fechas, QStringLiteral("txtDesde"), sText::Fecha, QStringLiteral("Desde"), 0);
    txtHasta = campo(fechas, QStringLiteral("txtHasta"), sText::Fecha, QStringLiteral("Hasta"), 1);
    txtDesde->setText(QDate::currentDate());
    txtHasta->setText(QDate::currentDate());

    // Builds one direction and department pair. The two pointers come in by reference so that the
    // same code fills the origin members and then the destination ones. The suffix completes the
    // object names: "Origen" gives txtDireOrigen and txtDepaOrigen, whose labels become
    // lblDireOrigen and lblDepaOrigen.
    auto par = [&](const QString& titulo, const QString& sufijo, sText*& direccion, sText*& departamento) {
        QGridLayout* capa = marco(titulo);
        direccion = campo(capa, QStringLiteral("txtDire") + sufijo, sText::Catalogo, QStringLiteral("Dirección"), 0);
        departamento = campo(capa, QStringLiteral("txtDepa") + sufijo, sText::Catalogo, QStringLiteral("Depto."), 1);
        direccion->setCatalogo(QStringLiteral("GEN_DirecDepa"));
        direccion->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
        departamento->setCatalogo(QStringLiteral("DEPARTAMENTO"));
        for (auto [t, fila] : {std::pair{direccion, 0}, std::pair{departamento, 1}}) {
            auto* l = ui::Etiqueta(this, QStringLiteral("lbl") + t->objectName().mid(3));
            l->setMinimumWidth(150);
            t->setLabel(l);
            capa->addWidget(l, fila, 2);
        }
        // The department look-up follows the direction; keys go in as numbers.
        auto restringe = [direccion, departamento] {
            // A direction that is 0 or does not fit in 32 bits gets a condition on negative keys
            // instead of being written into the SQL. Thus 3000000000 gives DYD_ClaveDepa < 0,
            // while 12 gives DYD_ClaveDire = 12 AND DYD_ClaveDEPA <> 0.
            const double dire = Val(direccion->text().trimmed());
            departamento->setCatRestriccion(
                dire == 0 || dire < -2147483648.0 || dire > 2147483647.0
                    ? QStringLiteral("DYD_ClaveDepa < 0")
                    : QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDEPA <> 0").arg(qlonglong(dire)));
        };
        // restringe holds its own copies of the two pointers, because it runs long after this call
        // to par has ended. It runs again on focus, so the look-up opens with the direction as it
        // is then.
        connect(direccion, &sText::Cambio, this, restringe);
        connect(departamento, &sText::GotFocus, this, restringe);
    };
    par(QStringLiteral("Origen"), QStringLiteral("Origen"), txtDireOrigen, txtDepaOrigen);
    par(QStringLiteral("Destino"), QStringLiteral("Destino"), txtDireDestino, txtDepaDestino);
    raiz->addLayout(arriba);

    FG = ListaActivos(this, &modelo_);
    FG->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(FG, 1);

    auto* botones = new QHBoxLayout;
    cmdConsultar = boton(QStringLiteral("Consultar"), QStringLiteral("cmdConsultar"), QStringLiteral("Consultar Reporte"));
    cmdImprimir = boton(QStringLiteral("Imprimir"), QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir consulta"));
    // There are no rows to print yet; Consulta enables the button.
    cmdImprimir->setEnabled(false);
    cmdSalir = boton(QStringLiteral("Salir"), QStringLiteral("cmdSalir"), QStringLiteral("Salir"));
    botones->addWidget(cmdConsultar);
    botones->addWidget(cmdImprimir);
    botones->addStretch(1);
    botones->addWidget(cmdSalir);
    raiz->addLayout(botones);
    resize(1150, 560);

    // "Hasta" never before "Desde".
    auto sigue = [this] {
        // An empty or unreadable date is invalid and leaves both fields alone. With Desde on the
        // 10th and Hasta on the 5th, Hasta becomes the 10th. If that setText raises Cambio again,
        // the dates are equal and the second pass does nothing.
        const QDate desde = txtDesde->Text().toDate(), hasta = txtHasta->Text().toDate();
        if (desde.isValid() && hasta.isValid() && desde > hasta) txtHasta->setText(desde);
    };
    connect(txtDesde, &sText::Cambio, this, sigue);
    connect(txtHasta, &sText::Cambio, this, sigue);
    connect(cmdBuscaClave, &QPushButton::clicked, this, [this] { Busca(false); });
    connect(cmdBuscaInventario, &QPushButton::clicked, this, [this] { Busca(true); });
    connect(cmdConsultar, &QPushButton::clicked, this, [this] { Consulta(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
}

FiltroMovimientosActivos frmActivo_Rep_Mov::Filtro() const
{
    // The values fill the struct by position, so their order has to follow the fields of
    // FiltroMovimientosActivos. Keys go as typed text and dates as QDate, invalid when the field
    // holds none.
    return {txtDesde->Text().toDate(),  txtHasta->Text().toDate(),  txtClave->text(),       txtInventario->text(),
            txtDireOrigen->text(),      txtDepaOrigen->text(),      txtDireDestino->text(), txtDepaDestino->text()};
}

void frmActivo_Rep_Mov::Consulta()
{
    cmdImprimir->setEnabled(true);
    // Empties the grid before the connection check, so rows of an earlier filter do not stay on
    // screen when nothing can be read.
    modelo_.Pon({});
    if (!gConexion) return;
    PonResultadoReporteActivos(modelo_, FG, LeeMovimientosActivos(*gConexion, Filtro()));
}

void frmActivo_Rep_Mov::Imprime()
{
    // Prints the rows the model holds from the last consultation; it does not query again.
    ImprimeMovimientosActivos(modelo_.Filas(), txtDesde->text(), txtHasta->text());
}

// Opens the same search over INV_Activo for either field. The flag decides which column is
// returned, how long a key may be, the sort order and which field receives the choice.
void frmActivo_Rep_Mov::Busca(bool porInventario)
{
    ui::Localizar l(this);
    l.FldTipoDB = false;
    l.FldEnca = QStringLiteral("INVENTARIOS");
    l.DabaseName = QStringLiteral("INV_Activo");
    l.FldName = QStringLiteral("ACT_Descripcion");
    l.FldCve = porInventario ? QStringLiteral("ACT_Inventario") : QStringLiteral("ACT_Clave");
    l.FldCveMaxLen = porInventario ? 15 : 10;
    if (porInventario) l.FldFiltro = QStringLiteral("ACT_Eliminado = 0 ");
    l.OrderBy = porInventario ? QStringLiteral("ACT_Inventario ASC") : QStringLiteral("ACT_Clave ASC");
    l.FldFind = 1;
    // Starts from 0 so that leaving the dialog without a choice can be told apart below, where
    // both an empty result and "0" leave the field as it was.
    l.CodigoSalida = 0;
    l.exec();
    l.FldFind = 0;
    const QString elegido = l.CodigoSalida.toString().trimmed();
    if (elegido.isEmpty() || elegido == QStringLiteral("0")) return;
    (porInventario ? txtInventario : txtClave)->setText(elegido);
}

void frmActivo_Rep_Mov::changeEvent(QEvent* e)
{
    VentanaActivos::changeEvent(e);
    // An asset picked in the asset search comes back when the window is active again.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || gActivoBuscado == 0) return;
    // ActivationChange is also sent when the window loses activation, hence the isActiveWindow
    // test above. The pick is consumed: with the globals reset, the next activation does not write
    // over a key typed in the meantime.
    txtClave->setText(QString::number(gActivoBuscado));
    gActivoBuscado = 0;
    gActivoBuscadoDesc.clear();
}

}  // namespace provexa::activos
