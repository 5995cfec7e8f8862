/*
 * Lets the user type or search for keys and prints one of the small catalogues with them.
 * FrmCatImpresionBase holds what is shared: the layout, the key search and the option-button keys.
 * A subclass sets its title properties, creates its list fields, calls Completa and then
 * ConBusqueda for each field with a search. A chosen key travels from the dialog through buscador
 * to BuscaClaveLista, which adds it to the field; ImprimirClick sends the field's text to the
 * print function and writes back the lists it returns.
 */
#include "catalogs/forms/frm_cat_impresion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/forms/partes_impresion.h"
#include "core/forms/teclado.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/localizar.h"

namespace provexa::catalogos {

using controles::sText;

namespace {

const QString kConFoco = QStringLiteral("background-color: rgb(0, 255, 0);");

// Describes a search by a table's name and key columns. FldClasiF is not set here, since the sort
// order is known only when the search starts; BuscaClaveLista fills it in.
ui::BusquedaCatalogo Busqueda(const QString& encabezado, const QString& tabla, const QString& nombre,
                              const QString& clave, const QString& filtro = {})
{
    ui::BusquedaCatalogo b;
    b.FldFiltro = filtro;
    b.FldTipoDB = false;
    b.FldEnca = encabezado;
    b.DabaseName = tabla;
    b.FldName = nombre;
    b.FldCve = clave;
    b.FldVal = 0;
    b.FldCveMaxLen = 3;
    b.FldSCveMaxLen = 0;
    b.FldFind = 1;
    return b;
}

QString MuestraLocalizar(QWidget* padre, const ui::BusquedaCatalogo& b)
{
    ui::Localizar dialogo(padre);
    // Only the search description is copied into the dialog, through its base class. CodigoSalida
    // is set to 0 before exec(), so a dialog closed without setting it answers "0", which
    // BuscaClaveLista drops.
    static_cast<ui::BusquedaCatalogo&>(dialogo) = b;
    dialogo.CodigoSalida = 0;
    dialogo.exec();
    dialogo.FldFind = 0;
    return dialogo.CodigoSalida.toString();
}

sText* CampoLista(QWidget* padre, const QString& nombre)
{
    return ui::Campo(padre, nombre, sText::Texto,
                     QStringLiteral("Escriba las claves o los rangos de claves que desee imprimir."));
}

}  // namespace

QString AgregaClaveALista(const QString& lista, const QString& clave)
{
    // Blanks alone count as an empty list and are replaced by the key. Otherwise the text stays as
    // typed: "1,3" and "12" give "1,3,12". A key already in the list is added again.
    return lista.trimmed().isEmpty() ? clave : lista + QLatin1Char(',') + clave;
}

FrmCatImpresionBase::FrmCatImpresionBase(QWidget* padre) : QWidget(padre)
{
    buscador = [this](const ui::BusquedaCatalogo& b) { return MuestraLocalizar(this, b); };
}

// Call it once per window, after the window title and tituloPiel are set, because the skin's
// caption is read here. Option1_1, Option1_2, Imprimir and Salir are null until the helpers called
// here fill them in.
void FrmCatImpresionBase::Completa(QLayout* campos, bool navegacionOpciones)
{
    navegacion_ = navegacionOpciones;
    auto* capa = new QVBoxLayout(this);
    auto* piel = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    piel->setCaption(property("tituloPiel").toString().isEmpty() ? windowTitle() : property("tituloPiel").toString());
    capa->addWidget(piel);
    capa->addLayout(campos);
    auto* pista = ui::Etiqueta(this, QStringLiteral("Label5"),
                               QStringLiteral("Escriba los rangos separados por guión       o los  intervalos separados "
                                              "por coma.     Ejemplo 1,3,5-12,14,20-23"));
    pista->setWordWrap(true);
    capa->addWidget(pista);
    Frame1 = MarcoOrden(this, QStringLiteral("Orden "), Option1_1, Option1_2);
    capa->addWidget(Frame1);
    capa->addLayout(FilaImprimirSalir(this, Imprimir, Salir));
    // The lambda makes a virtual call at click time, so the subclass's ImprimirClick runs.
    connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    connect(Salir, &QPushButton::clicked, this, [this] {
        controles::MuestraAyuda(QString());
        close();
    });
    resize(620, 260);
}

void FrmCatImpresionBase::ConBusqueda(sText* campo, QPushButton* boton, ui::BusquedaCatalogo busqueda)
{
    // The search is kept twice: here for F2 and F3 in the field, and in the lambda for the button.
    // Both ways end in BuscaClaveLista.
    busquedas_.push_back({campo, busqueda});
    campo->installEventFilter(this);
    connect(boton, &QPushButton::clicked, this, [this, campo, busqueda] { BuscaClaveLista(campo, busqueda); });
}

void FrmCatImpresionBase::BuscaClaveLista(sText* campo, const ui::BusquedaCatalogo& busqueda)
{
    ui::BusquedaCatalogo b = busqueda;
    // Set on a copy, because the order changes from call to call. clasificacion_ starts false, the
    // alphabetic order of F2, and is shared by the window's fields: after F3 in one list, the
    // button of the other also searches by key.
    b.FldClasiF = clasificacion_;
    const QString codigo = buscador ? buscador(b).trimmed() : QString();
    // "0", a negative number and text that is not a number (which converts to 0) count as no
    // choice, like an empty answer, and leave the field untouched.
    if (codigo.isEmpty() || codigo.toLongLong() <= 0) return;
    campo->setText(AgregaClaveALista(campo->CurrentText(), codigo));
    campo->setFocus();
    // The cursor goes to the end so that typing continues after the added key.
    campo->setCursorPosition(int(campo->CurrentText().size()));
}

bool FrmCatImpresionBase::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        for (const BusquedaCampo& b : busquedas_) {
            if (o != b.campo || (k != Qt::Key_F2 && k != Qt::Key_F3)) continue;
            // F2 lists alphabetically, F3 by key; the choice stays for the search button.
            clasificacion_ = k == Qt::Key_F3;
            BuscaClaveLista(b.campo, b.b);
            return true;
        }
    }
    auto* opcion = qobject_cast<QRadioButton*>(o);
    if (opcion && (opcion == Option1_1 || opcion == Option1_2)) {
        if (e->type() == QEvent::FocusIn) opcion->setStyleSheet(kConFoco);
        else if (e->type() == QEvent::FocusOut) opcion->setStyleSheet(ui::EstiloSinFoco());
        else if (navegacion_ && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            int codigo = k == Qt::Key_Return || k == Qt::Key_Enter ? controles::kTeclaEnter
                         : k == Qt::Key_Escape                      ? controles::kTeclaEsc
                                                                    : 0;
            if (codigo != 0) {
                // TeclaNavegacion can change codigo: 0 afterwards means the key was used, and the
                // event stops here. Otherwise it goes on to QWidget.
                TeclaNavegacion(codigo);
                if (codigo == 0) return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmCatImpresionBase::closeEvent(QCloseEvent* e)
{
    // Also reached when the window is closed from its frame, which bypasses the Salir button, so
    // the help text does not outlive the window.
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

FrmCatImpresion::FrmCatImpresion(const ImpresionCatalogo& catalogo, QWidget* padre)
    : FrmCatImpresionBase(padre), c_(catalogo)
{
    setObjectName(c_.forma);
    setWindowTitle(c_.titulo);
    setProperty("HelpContextID", c_.contextoAyuda);
    setProperty("tituloPiel", c_.tituloPiel);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = ui::Etiqueta(this, QStringLiteral("Label1"), c_.etiquetaLista);
    campo = CampoLista(this, c_.campoLista);
    fila->addWidget(etiqueta);
    fila->addWidget(campo, 1);
    if (!c_.botonBusqueda.isEmpty()) {
        btnBusca = new QPushButton(QStringLiteral("..."), this);
        btnBusca->setObjectName(c_.botonBusqueda);
        fila->addWidget(btnBusca);
    }
    // The windows without a search carry the option-button navigation of the skin; so does the
    // warehouse printout.
    Completa(fila, c_.botonBusqueda.isEmpty() || c_.forma == QStringLiteral("frmCatAlmacen"));
    // btnBusca is null when the catalogue names no search button; the field then takes typed keys
    // only.
    if (btnBusca)
        ConBusqueda(campo, btnBusca,
                    Busqueda(c_.encabezadoBusqueda, c_.tabla, c_.columnaAlfabetica, c_.columnaClave));
}

void FrmCatImpresion::ImprimirClick()
{
    if (c_.reloj) QApplication::setOverrideCursor(Qt::WaitCursor);
    ultimo = ImprimeCatalogo(gConexion, c_, campo->CurrentText(), Option1_2->isChecked());
    RestauraPuntero();
    campo->setText(ultimo.listas.value(0));
}

frmCatTipoEntradaSalida::frmCatTipoEntradaSalida(QWidget* padre) : FrmCatImpresionBase(padre)
{
    setObjectName(QStringLiteral("frmCatTipoEntradaSalida"));
    setWindowTitle(QStringLiteral("Catálogo de tipos otras de Entradas/Salidas"));
    setProperty("HelpContextID", 1028);
    setProperty("tituloPiel", QStringLiteral("Catálogo Tipos  otras  Entradas/Salidas"));
    auto* rejilla = new QGridLayout;
    auto* lblE = ui::Etiqueta(this, QStringLiteral("Label1"), QStringLiteral("Entradas:"));
    auto* lblS = ui::Etiqueta(this, QStringLiteral("Label2"), QStringLiteral("Salidas:"));
    RTxtENTRADAS = CampoLista(this, QStringLiteral("RTxtENTRADAS"));
    rtxtSALIDAS = CampoLista(this, QStringLiteral("rtxtSALIDAS"));
    btnBuscaENT = new QPushButton(QStringLiteral("..."), this);
    btnBuscaENT->setObjectName(QStringLiteral("btnBuscaENT"));
    btnBuscaSAL = new QPushButton(QStringLiteral("..."), this);
    btnBuscaSAL->setObjectName(QStringLiteral("btnBuscaSAL"));
    rejilla->addWidget(lblE, 0, 0);
    rejilla->addWidget(RTxtENTRADAS, 0, 1);
    rejilla->addWidget(btnBuscaENT, 0, 2);
    rejilla->addWidget(lblS, 1, 0);
    rejilla->addWidget(rtxtSALIDAS, 1, 1);
    rejilla->addWidget(btnBuscaSAL, 1, 2);
    Completa(rejilla, false);
    // Both searches read the same table; the filter on TES_Tipo keeps entries ('E') and exits
    // ('S') apart.
    const QString tabla = QStringLiteral("INV_TipoEntradaSalida");
    ConBusqueda(RTxtENTRADAS, btnBuscaENT,
                Busqueda(QStringLiteral("Catálogo de Tipos de ENTRADAS"), tabla, QStringLiteral("TES_Descripcion"),
                         QStringLiteral("TES_Clave"), QStringLiteral("TES_Tipo = 'E'")));
    ConBusqueda(rtxtSALIDAS, btnBuscaSAL,
                Busqueda(QStringLiteral("Catálogo de Tipos de SALIDAS"), tabla, QStringLiteral("TES_Descripcion"),
                         QStringLiteral("TES_Clave"), QStringLiteral("TES_Tipo = 'S'")));
}

void frmCatTipoEntradaSalida::ImprimirClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ultimo = ImprimeTiposEntradaSalida(gConexion, RTxtENTRADAS->CurrentText(), rtxtSALIDAS->CurrentText(), Option1_2->isChecked(),
                                       property("tituloPiel").toString());
    RestauraPuntero();
    // Index 0 holds the entries and 1 the exits, the order in which the lists were passed;
    // swapping them would put keys in the wrong field.
    RTxtENTRADAS->setText(ultimo.listas.value(0));
    rtxtSALIDAS->setText(ultimo.listas.value(1));
}

}  // namespace provexa::catalogos
