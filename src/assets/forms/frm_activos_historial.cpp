/*
 * Shows who holds one asset now and who held it before, on a window that is built whole in its
 * constructor. An edit of the key or inventory field, or a choice made in the search, leads to
 * Carga, which reads the history through gConexion and fills the fields and both grids. The record
 * read is kept in historial_, which Imprime later combines with the texts on the window. Values
 * written by code do not raise the fields' change signal, so code that sets a field must itself
 * call whatever depends on it.
 */
#include "assets/forms/frm_activos_historial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "assets/forms/localiza_activos.h"
#include "assets/forms/modelo_reporte_activos.h"
#include "assets/impresion_resguardo.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::activos {

frmActivos_Historial::frmActivos_Historial(QWidget* padre)
    : VentanaActivos({QStringLiteral("¿Deseas Salir de la Consulta de Historial de Resguardos?  ")}, padre)
{
    setObjectName(QStringLiteral("frmActivos_Historial"));
    setWindowTitle(QStringLiteral("Historial Resguardos"));
    setProperty("HelpContextID", 1043);
    auto* raiz = new QVBoxLayout(this);

    auto* marcoActivo = new controles::sFrame(QStringLiteral("Activo"), this, QStringLiteral("fraActivo"));
    auto* capaActivo = new QHBoxLayout(marcoActivo);
    // Builds one label, field and "..." button group and appends it to the row, so the order of
    // the calls is the order on screen. The button comes back through a reference to the member
    // pointer, which is why the connections further down can use it.
    auto busqueda = [&](const QString& etiqueta, const QString& nombre, int tipo, const QString& ayuda,
                        controles::sButton*& boton, const QString& nombreBoton) {
        capaActivo->addWidget(ui::Rotulo(marcoActivo, etiqueta));
        auto* t = ui::Campo(marcoActivo, nombre, tipo, ayuda);
        t->setFixedWidth(130);
        capaActivo->addWidget(t);
        boton = new controles::sButton(QStringLiteral("..."), marcoActivo, nombreBoton);
        boton->setHelp(QStringLiteral("Buscar Resguardos"));
        boton->setFixedWidth(30);
        capaActivo->addWidget(boton);
        capaActivo->addSpacing(16);
        return t;
    };
    txtClave = busqueda(QStringLiteral("Clave"), QStringLiteral("txtClave"), controles::sText::Numero,
                        QStringLiteral("Clave del Activo / F3 BUSCAR"), btnBuscaClave, QStringLiteral("btnBuscaClave"));
    // The same width of 8 is passed to the search in Busca; the inventory field pairs with it at
    // 15. Change both places together.
    txtClave->setMaxLength(8);
    txtInventario = busqueda(QStringLiteral("No. de Inventario"), QStringLiteral("txtInventario"),
                             controles::sText::Texto, QStringLiteral("No. de Inventario del Activo / F3 BUSCAR"),
                             btnBuscaInventario, QStringLiteral("btnBuscaInventario"));
    txtInventario->setMaxLength(15);
    // Rewrites the typed character in place, so the field receives capitals: 97 (a) becomes 65
    // (A), and 241 (ñ) becomes 209 (Ñ). A code of 0 is left alone.
    connect(txtInventario, &controles::sText::KeyPress, this, [](int* ascii) {
        if (*ascii > 0) *ascii = QChar(char16_t(*ascii)).toUpper().unicode();
    });
    capaActivo->addStretch(1);
    raiz->addWidget(marcoActivo);

    auto* marcoDatos = new controles::sFrame(QStringLiteral("Datos Generales"), this, QStringLiteral("fraDatos"));
    auto* datos = new QGridLayout(marcoDatos);
    // One catalogue row: caption, narrow code field and its description label, which spans columns
    // 2 to 4. The label's name is derived from the field's by dropping three letters, so txtGrupo
    // gives lblGrupo.
    auto catalogo = [&](const QString& etiqueta, const QString& nombre, const QString& cat, int fila) {
        auto* t = ui::CampoCatalogo(marcoDatos, nombre, cat, QStringLiteral("lbl") + nombre.mid(3));
        // Disabled because these codes only display the loaded asset; Carga writes them.
        t->setEnabled(false);
        t->setFixedWidth(70);
        datos->addWidget(ui::Rotulo(marcoDatos, etiqueta), fila, 0);
        datos->addWidget(t, fila, 1);
        datos->addWidget(t->Label(), fila, 2, 1, 3);
        return t;
    };
    txtGrupo = catalogo(QStringLiteral("Grupo"), QStringLiteral("txtGrupo"), QStringLiteral("GEN_Grupo"), 0);
    txtSubGrupo = catalogo(QStringLiteral("Subgrupo"), QStringLiteral("txtSubGrupo"), QStringLiteral("GEN_SubGrupo"), 1);
    // Places a caption and its framed value in one of two halves of the grid. With columna 0 the
    // value starts at column 1, spans two columns and is at least 300 wide; with columna 3 it
    // takes column 4 alone, at least 160 wide.
    auto etiqueta = [&](const QString& texto, const QString& nombre, int fila, int columna) {
        datos->addWidget(ui::Rotulo(marcoDatos, texto), fila, columna);
        auto* l = ui::Etiqueta(marcoDatos, nombre);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(columna == 0 ? 300 : 160);
        datos->addWidget(l, fila, columna + 1, 1, columna == 0 ? 2 : 1);
        return l;
    };
    lblDescripcion = etiqueta(QStringLiteral("Descripción"), QStringLiteral("lblDescripcion"), 2, 0);
    lblMarca = etiqueta(QStringLiteral("Marca"), QStringLiteral("lblMarca"), 3, 0);
    lblModelo = etiqueta(QStringLiteral("Modelo"), QStringLiteral("lblModelo"), 4, 0);
    lblSerie = etiqueta(QStringLiteral("No. Serie"), QStringLiteral("lblSerie"), 2, 3);
    lblTipo = etiqueta(QStringLiteral("Tipo"), QStringLiteral("lblTipo"), 3, 3);
    lblUso = etiqueta(QStringLiteral("Uso"), QStringLiteral("lblUso"), 4, 3);
    chkConjunto = new controles::sCheck(QStringLiteral("Conjunto"), marcoDatos, QStringLiteral("chkConjunto"));
    chkConjunto->setEnabled(false);
    datos->addWidget(chkConjunto, 5, 1);
    lblPiezas = etiqueta(QStringLiteral("Piezas"), QStringLiteral("lblPiezas"), 5, 3);
    datos->setColumnStretch(2, 1);
    raiz->addWidget(marcoDatos);

    auto* grids = new QHBoxLayout;
    auto* marcoActual = new controles::sFrame(QStringLiteral("Responsables"), this, QStringLiteral("fraResponsables"));
    auto* capaActual = new QVBoxLayout(marcoActual);
    // Both grid models have the window as parent, so Qt deletes them with it. Carga and Limpia
    // replace their rows through Pon.
    actuales_ = new ModeloReporteActivos({QStringLiteral("Clave"), QStringLiteral("Responsable"),
                                          QStringLiteral("Resguardo")},
                                         this);
    FGActuales = ListaActivos(marcoActual, actuales_);
    FGActuales->setObjectName(QStringLiteral("FGActuales"));
    FGActuales->setColumnWidth(0, 67);
    FGActuales->setColumnWidth(1, 260);
    FGActuales->horizontalHeader()->setStretchLastSection(true);
    capaActual->addWidget(FGActuales);
    auto* filaResg = new QHBoxLayout;
    filaResg->addWidget(new QLabel(QStringLiteral("No. Resguardo"), marcoActual));
    lblResguardo = new controles::sLabel(marcoActual, QStringLiteral("lblResguardo"));
    lblResguardo->setFrameShape(QFrame::StyledPanel);
    lblResguardo->setMinimumWidth(90);
    filaResg->addWidget(lblResguardo);
    filaResg->addStretch(1);
    capaActual->addLayout(filaResg);
    grids->addWidget(marcoActual, 4);
    auto* marcoAnterior =
        new controles::sFrame(QStringLiteral("Responsables Anteriores"), this, QStringLiteral("fraAnteriores"));
    auto* capaAnterior = new QVBoxLayout(marcoAnterior);
    anteriores_ = new ModeloReporteActivos({QStringLiteral("Clave"), QStringLiteral("Responsables"),
                                            QStringLiteral("Fecha Cambio"), QStringLiteral("No. Resguardo")},
                                           this);
    FGAnteriores = ListaActivos(marcoAnterior, anteriores_);
    FGAnteriores->setObjectName(QStringLiteral("FGAnteriores"));
    FGAnteriores->setColumnWidth(0, 67);
    FGAnteriores->setColumnWidth(1, 230);
    FGAnteriores->setColumnWidth(2, 150);
    FGAnteriores->horizontalHeader()->setStretchLastSection(true);
    capaAnterior->addWidget(FGAnteriores);
    grids->addWidget(marcoAnterior, 5);
    // The stretch of 1 gives the grids the extra height when the window grows.
    raiz->addLayout(grids, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    btnImprimir = new controles::sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnImprimir->setHelp(QStringLiteral("Imprimir Historial de Responsables del Activo"));
    btnSalir = new controles::sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    botones->addWidget(btnImprimir);
    botones->addWidget(btnSalir);
    raiz->addLayout(botones);
    resize(1100, 560);

    connect(txtClave, &controles::sText::Modificado, this, [this] { Carga(false); });
    connect(txtInventario, &controles::sText::Modificado, this, [this] { Carga(true); });
    // F3 in either field opens the same search as the button beside it. The flag is captured by
    // value, so each handler keeps its own field's mode after the loop ends.
    for (auto [campo, porInventario] : {std::pair{txtClave, false}, std::pair{txtInventario, true}})
        connect(campo, &controles::sText::KeyDown, this, [this, porInventario](int* tecla, int) {
            // The key code is set to 0 before the search opens, so whoever raised the signal gets
            // back 0 instead of F3.
            if (*tecla != controles::kTeclaF3) return;
            *tecla = 0;
            Busca(porInventario);
        });
    connect(btnBuscaClave, &QPushButton::clicked, this, [this] { Busca(false); });
    connect(btnBuscaInventario, &QPushButton::clicked, this, [this] { Busca(true); });
    connect(txtGrupo, &controles::sText::Modificado, this, [this] { RestringeSubGrupo(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    // Leaving through close() sends the window a close event, just as its title bar button does.
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

// Limits the subgroup catalogue to the group now in txtGrupo; with group 3 the condition is
// "LIN_Clave = 3". It reads the field, so the group must be written before the call.
void frmActivos_Historial::RestringeSubGrupo()
{
    // The group's number, never the box's text.
    txtSubGrupo->setCatRestriccion(QStringLiteral("LIN_Clave = %1").arg(qlonglong(Val(txtGrupo->text()))));
}

// Empties the window when the asset sought does not exist. The identifier just typed is erased
// too, and since setText raises no change signal, this does not lead back into Carga.
void frmActivos_Historial::Limpia()
{
    // The stored record goes as well, otherwise Imprime would still send the holders of the
    // previous asset.
    historial_ = HistorialActivo{};
    actuales_->Pon({});
    anteriores_->Pon({});
    for (controles::sLabel* l : {lblDescripcion, lblMarca, lblModelo, lblSerie, lblTipo, lblUso}) l->clear();
    txtGrupo->setText(QString());
    txtSubGrupo->setText(QString());
    txtGrupo->Label()->clear();
    txtSubGrupo->Label()->clear();
    txtClave->setText(QString());
    txtInventario->setText(QString());
    lblResguardo->clear();
}

// Reads the asset named by one of the two fields and shows it. There are three outcomes: without a
// connection or without a result the window stays as it was, an asset not found clears it, and a
// found one replaces what is shown.
void frmActivos_Historial::Carga(bool porInventario)
{
    if (!gConexion) return;
    const QString dato = (porInventario ? txtInventario : txtClave)->text();
    // An empty optional and a result with encontrado false are different answers: the first leaves
    // the window untouched, the second empties it.
    const std::optional<HistorialActivo> h = LeeHistorialActivo(*gConexion, dato, porInventario);
    if (!h) return;
    if (!h->encontrado) {
        Limpia();
        return;
    }
    // Kept for Imprime, which takes both lists of holders from here and not from the grids.
    historial_ = *h;
    // Both identifiers are written whichever one was used, so a search by inventory number also
    // fills in the key.
    txtClave->setText(QString::number(h->clave));
    txtInventario->setText(h->inventario);
    lblDescripcion->setText(h->descripcion);
    lblMarca->setText(h->marca);
    lblModelo->setText(h->modelo);
    lblSerie->setText(h->serie);
    lblTipo->setText(h->tipo);
    txtGrupo->setText(QString::number(h->grupo));
    txtGrupo->ActualizaDescripcion();
    // Called by hand because setText on the group raises no signal. It comes after the group is
    // written and before the subgroup is described, or the subgroup catalogue would still be
    // limited to the previous asset's group.
    RestringeSubGrupo();
    txtSubGrupo->setText(QString::number(h->subgrupo));
    txtSubGrupo->ActualizaDescripcion();
    if (const std::optional<QString> uso = UsoHistorialActivo(h->uso)) lblUso->setText(*uso);
    chkConjunto->setValue(h->conjunto);
    // The number of pieces is shown only for a set; for a single asset the label is blank.
    lblPiezas->setText(h->conjunto ? NuloATexto(h->cantidad) : QString());
    lblResguardo->setText(QString::number(h->resguardo));
    std::vector<QVariantList> actuales;
    // Current holders share the asset's one receipt number, so it is repeated on each row.
    // Previous holders below carry the number of their own receipt.
    for (const ResponsableHistorial& r : h->actuales) actuales.push_back({r.clave, r.nombre, h->resguardo});
    actuales_->Pon(std::move(actuales));
    std::vector<QVariantList> anteriores;
    for (const ResponsableHistorial& r : h->anteriores)
        anteriores.push_back({r.clave, r.nombre, FechaCambioResguardo(r.fecha), r.resguardo});
    anteriores_->Pon(std::move(anteriores));
}

// Lets the user pick an asset from INV_Activo by description and by the identifier of the chosen
// field, then loads it. The inventory search leaves out assets whose inventory number is blank, as
// they could not be found again by it.
void frmActivos_Historial::Busca(bool porInventario)
{
    const QString elegido = LocalizaActivos(
        this, {QStringLiteral("BUSCAR ACTIVO  "), QStringLiteral("INV_Activo"), QStringLiteral("ACT_Descripcion"),
               porInventario ? QStringLiteral("ACT_Inventario") : QStringLiteral("ACT_Clave"), porInventario ? 15 : 8,
               porInventario ? QStringLiteral("ACT_Inventario <> ''") : QString(), QString()});
    // With nothing chosen, the asset on the window stays.
    if (elegido.isEmpty()) return;
    controles::sText* campo = porInventario ? txtInventario : txtClave;
    campo->setText(elegido);
    campo->setFocus();
    campo->setCursorPosition(int(campo->text().size()));
    // A value written by code raises no change of its own: the chosen asset loads here.
    Carga(porInventario);
}

// Prints the asset as last loaded: identifiers and descriptive data come from the window's texts,
// the holders from historial_. Carga and Limpia update both sources together, which keeps the
// heading and the lists on the same asset.
void frmActivos_Historial::Imprime()
{
    ImpresionHistorial h;
    h.clave = txtClave->text();
    h.inventario = txtInventario->text();
    h.descripcion = lblDescripcion->text();
    h.marca = lblMarca->text();
    h.serie = lblSerie->text();
    h.resguardo = lblResguardo->text();
    h.actuales = historial_.actuales;
    h.anteriores = historial_.anteriores;
    ImprimeHistorialActivo(h);
}

}  // namespace provexa::activos
