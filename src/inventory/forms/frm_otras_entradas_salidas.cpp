/*
 * Puts a window over a DocumentoOES, the document that holds the movement and its rules. Construye
 * creates the header fields, the grid and a side panel of stock per warehouse, Conecta ties the
 * fields to the document's check and change functions, and Muestra copies the document's state
 * back to the widgets. Busca sends a catalogue choice through the same check and change as typing.
 * The panel and the product search are free functions, which the requisitions window uses too.
 */
#include "inventory/forms/frm_otras_entradas_salidas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogs/forms/vista_rejilla.h"
#include "core/parametros.h"
#include "inventory/forms/partes_ventana_stock.h"
#include "inventory/movements/textos_oes.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::oes {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

namespace {

constexpr int kAyudaOES = 1033;
const CampoOES kCampos[] = {CampoOES::Tipo, CampoOES::Origen, CampoOES::Almacen, CampoOES::Observaciones,
                            CampoOES::Folio, CampoOES::Fecha};

}  // namespace

// Both table headers are hidden and the headings are ordinary cells in row 0, which is why
// LlenaFgALMACEN starts writing at row 1.
QTableWidget* CreaFgALMACEN(QWidget* padre)
{
    auto* t = new QTableWidget(1, 3, padre);
    t->setObjectName(QStringLiteral("FgALMACEN"));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without a focus policy, neither a click nor Tab on the panel can take the focus from the
    // line being captured.
    t->setFocusPolicy(Qt::NoFocus);
    const char* titulos[] = {"Alm.", "Nombre", "Exist."};
    const int anchos[] = {30, 152, 40};  // 450, 2280 and 600 twips
    for (int c = 0; c < 3; ++c) {
        t->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(titulos[c])));
        // At 15 twips to the pixel the widths are 30, 152 and 40; half as much again gives 45, 228
        // and 60. They add up to 333, which fits the 360 that Construye allows the panel.
        t->setColumnWidth(c, anchos[c] * 3 / 2);
    }
    t->hide();
    return t;
}

void LlenaFgALMACEN(QTableWidget* panel, const std::vector<QStringList>& filas)
{
    // One row more than the data, for the headings, and rows are not removed. Five warehouses need
    // 6 rows; a later call with two keeps the 6 and blanks rows 3 to 5.
    panel->setRowCount(std::max(panel->rowCount(), int(filas.size()) + 1));
    for (int f = 1; f < panel->rowCount(); ++f)
        for (int c = 0; c < 3; ++c) {
            const QString texto = f - 1 < int(filas.size()) ? filas[size_t(f - 1)].value(c) : QString();
            // A cell has no item until one is set. An existing item is reused, and a new one
            // passes to the table, which deletes it.
            if (auto* item = panel->item(f, c)) item->setText(texto);
            else panel->setItem(f, c, new QTableWidgetItem(texto));
        }
    panel->show();
}

frmOtrasEntradasSalidas::frmOtrasEntradasSalidas(QWidget* padre)
    : VentanaDocumentoStock(QStringLiteral("frmOtrasEntradasSalidas"), textos::kCaption, kAyudaOES, padre)
{
    ContextoSesion ctx;
    // Called from this constructor because a base constructor could not reach the overrides of
    // this class.
    Inicia(std::make_unique<DocumentoOES>(ctx));
}

void frmOtrasEntradasSalidas::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    QGridLayout* g = CreaEncabezado(
        raiz, textos::kCaption,
        {{0, sText::Numero, "Clave del formato: de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
         {1, sText::Numero,
          "Clave del Tipo de Origen/Destino: Numerico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
         {2, sText::Numero, "Clave del Almacen a Afectar: Numerico de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."},
         {3, sText::Texto, "Observaciones: Hasta 100 caracteres."},
         {6, sText::Numero, "Indique el folio de la Entrada / Salida"},
         {7, sText::Fecha, "Indique la fecha de la Entrada / Salida"}});
    Label6 = Etiqueta(QStringLiteral("Clave de ORIGEN"), QStringLiteral("Label6(1)"));
    stock::FilaClaveStock(g, 2, Label6, stxtCES[1], slblCES[1]);
    stock::FilaClaveStock(g, 3, Etiqueta(QStringLiteral("A l m a c é n:")), stxtCES[2], slblCES[2]);
    g->addWidget(Etiqueta(QStringLiteral("Observaciones:")), 4, 0);
    g->addWidget(stxtCES[3], 4, 1, 1, 4);
    CreaBanners(g, 2, 2);

    auto* medio = new QHBoxLayout;
    medio->addWidget(CreaRejilla(Documento().datos), 1);
    FgALMACEN = CreaFgALMACEN(this);
    FgALMACEN->setMaximumWidth(360);
    medio->addWidget(FgALMACEN);
    raiz->addLayout(medio, 1);
    CreaPie(raiz);
    resize(900, 600);
}

void frmOtrasEntradasSalidas::Conecta()
{
    // The field is captured by value, since the handlers run long after the loop variable is gone.
    // Its enumerator is also the index in stxtCES.
    for (CampoOES campo : kCampos)
        ConectaCampo(
            stxtCES[size_t(campo)], [this, campo](const QVariant& v) { return Documento().ValidaCampo(campo, v); },
            [this, campo](const QVariant& v) { Documento().Modificado(campo, v); });
    for (CampoOES campo : {CampoOES::Tipo, CampoOES::Origen, CampoOES::Almacen})
        connect(stxtCES[size_t(campo)], &sText::KeyDown, this, [this, campo](int* tecla, int) {
            if (*tecla == controles::kTeclaF2 || *tecla == controles::kTeclaF3) {
                // The choice is noted before the key is set to zero, which marks it as used for
                // code that looks at it after the handler.
                const bool numerico = *tecla == controles::kTeclaF3;
                *tecla = 0;
                Busca(campo, numerico);
            }
        });
}

void frmOtrasEntradasSalidas::Muestra()
{
    if (!Preparada()) return;
    const DocumentoOES& d = Documento();
    const EstadoOES& s = d.estado;
    // The earlier value is put back at the end and not simply false, so a nested call does not end
    // the display of the outer one.
    const bool antes = mostrando_;
    mostrando_ = true;
    MuestraComun();
    Label6->setCaption(d.encabezado.Entrada() ? QStringLiteral("Clave de ORIGEN") : QStringLiteral("Clave de DESTINO"));
    stxtCES[1]->setEnabled(s.origen);
    stxtCES[2]->setEnabled(s.almacen);
    if (d.almacenes) LlenaFgALMACEN(FgALMACEN, *d.almacenes);
    else FgALMACEN->hide();
    mostrando_ = antes;
}

// Gives null for a focus that is neither the origin nor the warehouse field.
QWidget* frmOtrasEntradasSalidas::CampoDeFoco(FocoOES foco)
{
    return foco == FocoOES::Origen ? stxtCES[1] : foco == FocoOES::Almacen ? stxtCES[2] : nullptr;
}

// Offers the catalogue that belongs to the field. The exit code starts at 0, so a dialog closed
// without a choice changes nothing. A code above 0 must still pass the document's check before it
// is stored, and the focus returns to the field in either case.
void frmOtrasEntradasSalidas::Busca(CampoOES campo, bool numerico)
{
    ui::Localizar dlg(this);
    PreparaCatalogo(dlg, numerico);
    if (campo == CampoOES::Tipo) {
        PonCatalogoTipos(dlg);
    } else if (campo == CampoOES::Origen) {
        dlg.FldEnca = QStringLiteral("Catálogo de Tipos de ORIGENES/DESTINOS");
        dlg.DabaseName = QStringLiteral("INV_TipoOrigenDestino");
        dlg.FldName = QStringLiteral("TOD_Descripcion");
        dlg.FldCve = QStringLiteral("TOD_Clave");
        // COALESCE turns a missing location into an empty text, which keeps the row in the list.
        // Comparing NULL with a value is not true in SQL and would drop it.
        if (gAlmacenUsuario > 1) {
            dlg.FldFiltro = QStringLiteral("COALESCE(TOD_Ubicacion, '') <> ?");
            dlg.FldFiltroValores = {QStringLiteral("TALLERES")};
        }
    } else {
        dlg.FldEnca = QStringLiteral("Catálogo de Almacenes");
        dlg.DabaseName = QStringLiteral("INV_Almacen");
        dlg.FldName = QStringLiteral("ALM_Nombre");
        dlg.FldCve = QStringLiteral("ALM_Clave");
    }
    dlg.CodigoSalida = 0;
    dlg.exec();
    sText* t = stxtCES[size_t(campo)];
    const int clave = dlg.CodigoSalida.toInt();
    if (clave > 0 && Documento().ValidaCampo(campo, clave)) {
        Documento().Modificado(campo, clave);
        Muestra();
    }
    t->setFocus();
}

std::optional<QString> BuscaProductoMovimiento(QWidget* padre, bool numerico, const QString& texto)
{
    ui::Localizar dlg(padre);
    dlg.FldTipoDB = false;
    dlg.FldEnca = textos::kCatalogoProductos;
    dlg.DabaseName = QStringLiteral("GEN_Producto");
    dlg.FldName = QStringLiteral("PRD_Descripcion");
    dlg.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    dlg.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
    dlg.FldFind = 1;
    dlg.FldClasiF = numerico;
    dlg.FldTxtBUS = texto;
    dlg.CodigoSalida = 0;
    dlg.exec();
    // The exit code starts as the integer 0, so only a text that is not blank counts as a product
    // chosen.
    if (dlg.CodigoSalida.typeId() != QMetaType::QString || dlg.CodigoSalida.toString().trimmed().isEmpty())
        return std::nullopt;
    return dlg.CodigoSalida.toString().trimmed();
}

}  // namespace provexa::oes
