/*
 * Builds and runs the modal form that gathers an order's folio, date, signatures and programme
 * data. The constructor lays out the fields and fills them with the caller's proposal; the first
 * showing then replaces them with what PropuestaDatosOrden finds. The programme, sub-programme and
 * obra keys form a chain: changing an upper key clears those below it, and a key's name comes
 * either from the lookup made when the field is left or from the F3 search. Acepta reads the
 * fields back, checks them and stores the result before closing, while cancelling goes through
 * Cancela, which drops the result.
 */
#include "purchasing/forms/sordencompra1.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include "core/clave_supervisor.h"
#include "core/folios.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/datos_orden.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/localizar.h"

namespace provexa::compras {

using controles::sButton;
using controles::sText;
namespace tor = compras::orden::textos;

namespace {
const QString kFormatoFechaOrden1 = QStringLiteral("dd/MM/yyyy");
// An invalid date becomes an empty text, so a date that is not set shows a blank field; 5 March
// 2024 shows as "05/03/2024".
QString TextoFechaOrden1(const QDate& f) { return f.isValid() ? f.toString(kFormatoFechaOrden1) : QString(); }
}  // namespace

// Construye has to run before Muestra, which writes through the field pointers that Construye
// sets. The proposal is kept in inicial_ because Activa starts again from it when the dialog is
// shown.
SOrdenCOMPRA1::SOrdenCOMPRA1(const orden::DatosAdicionalesOrden& inicial, int32_t solicitud, QWidget* padre)
    : QDialog(padre), inicial_(inicial), solicitud_(solicitud)
{
    setObjectName(QStringLiteral("SOrdenCOMPRA1"));
    setWindowTitle(textos::orden1::kCaption);
    setModal(true);
    Construye();
    Muestra(inicial_);
}

SOrdenCOMPRA1::~SOrdenCOMPRA1() = default;

void SOrdenCOMPRA1::Construye()
{
    auto* g = new QGridLayout(this);
    int fila = 0;
    // A text field holds `largo` characters at most.
    auto campo = [this](const QString& nombre, int tipo = sText::Texto, int largo = 100) {
        return ui::Campo(this, nombre, tipo, {}, tipo == sText::Texto ? largo : 0);
    };
    auto renglon = [&](const QString& etiqueta, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(ui::Etiqueta(this, QString(), etiqueta), fila, 0);
        g->addWidget(a, fila, 1, 1, b ? 1 : 2);
        if (b) g->addWidget(b, fila, 2);
        ++fila;
    };
    txtFolioORDEN = campo(QStringLiteral("txtFolioORDEN"), sText::Numero);
    renglon(QStringLiteral("Folio de la ORDEN DE COMPRA a IMPRIMIR (consecutivo)"), txtFolioORDEN);
    txtFecha = campo(QStringLiteral("txtFecha"), sText::Fecha);
    renglon(QStringLiteral("Fecha"), txtFecha);
    txtDireccion = campo(QStringLiteral("txtDireccion"));
    renglon(QStringLiteral("Formuló"), txtDireccion);
    txtAutorizacion = campo(QStringLiteral("txtAutorizacion"));
    renglon(QStringLiteral("Control Presupuestal"), txtAutorizacion);
    txtAutoriza = campo(QStringLiteral("txtAutoriza"));
    renglon(QStringLiteral("Autoriza"), txtAutoriza);
    txtDependencia = campo(QStringLiteral("txtDependencia"));
    renglon(QStringLiteral("Dependencia"), txtDependencia);
    // Creates a key and its name together and stores both in the members passed by reference. The
    // name cannot be typed or focused, so it changes only through Muestra, a lookup, a search or
    // the clearing of the chain.
    auto clave = [&](const QString& nombreClave, const QString& nombre, sText*& t, sText*& n) {
        t = campo(nombreClave, sText::Texto, 20);
        n = campo(nombre, sText::Texto, 150);
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
    };
    clave(QStringLiteral("txtClavePrograma"), QStringLiteral("txtPrograma"), txtClavePrograma, txtPrograma);
    renglon(QStringLiteral("Programa"), txtClavePrograma, txtPrograma);
    clave(QStringLiteral("txtClaveSubPrograma"), QStringLiteral("txtSubPrograma"), txtClaveSubPrograma, txtSubPrograma);
    renglon(QStringLiteral("Sub Programa"), txtClaveSubPrograma, txtSubPrograma);
    clave(QStringLiteral("txtClaveObra"), QStringLiteral("txtObra"), txtClaveObra, txtObra);
    renglon(QStringLiteral("Obra"), txtClaveObra, txtObra);
    txtRequisicion = campo(QStringLiteral("txtRequisicion"), sText::Texto, 50);
    txtUnidad = campo(QStringLiteral("txtUnidad"));
    renglon(QStringLiteral("Número de Requisicion / Unidad"), txtRequisicion, txtUnidad);
    txtRequisicion1 = campo(QStringLiteral("txtRequisicion1"), sText::Texto, 50);
    txtUnidad1 = campo(QStringLiteral("txtUnidad1"));
    renglon(QStringLiteral("Número de Requisicion / Unidad"), txtRequisicion1, txtUnidad1);
    txtFechaCompromiso = campo(QStringLiteral("txtFechaCompromiso"), sText::Fecha);
    renglon(QStringLiteral("Fecha compromiso"), txtFechaCompromiso);
    txtTipoMaterial = campo(QStringLiteral("txtTipoMaterial"));
    renglon(QStringLiteral("Tipo de material"), txtTipoMaterial);
    // Index 0 is "Si" and index 1 is "No", the mapping that Muestra and Lee depend on. The button
    // group keeps one of the two checked, so checking one is enough to release the other.
    auto par = [&](const QString& nombre, const QString& etiqueta, std::array<QRadioButton*, 2>& o) {
        auto* caja = new QWidget(this);
        auto* h = new QHBoxLayout(caja);
        h->setContentsMargins(0, 0, 0, 0);
        auto* grupo = new QButtonGroup(caja);
        for (int i : {0, 1}) {
            o[size_t(i)] = ui::Opcion(i == 0 ? QStringLiteral("Si") : QStringLiteral("No"),
                                      QStringLiteral("%1(%2)").arg(nombre).arg(i), caja);
            grupo->addButton(o[size_t(i)]);
            h->addWidget(o[size_t(i)]);
        }
        o[1]->setChecked(true);
        renglon(etiqueta, caja);
    };
    par(QStringLiteral("optLab"), QStringLiteral("Laboratorio"), optLab);
    par(QStringLiteral("optCheque"), QStringLiteral("Cheque urgente"), optCheque);
    auto* botones = new QHBoxLayout;
    btnACEPTAR = new sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnACEPTAR"));
    btnCORREGIR = new sButton(QStringLiteral("Corregir"), this, QStringLiteral("btnCORREGIR"));
    btnCANCELAR = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    botones->addStretch();
    for (sButton* b : {btnACEPTAR, btnCORREGIR, btnCANCELAR}) {
        // QDialog would otherwise let Enter in a field press one of these buttons, which could
        // close the form in the middle of typing.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    g->addLayout(botones, fila, 0, 1, 3);
    g->setColumnMinimumWidth(1, 110);
    g->setColumnMinimumWidth(2, 280);

    connect(btnACEPTAR, &QPushButton::clicked, this, &SOrdenCOMPRA1::Acepta);
    connect(btnCANCELAR, &QPushButton::clicked, this, &SOrdenCOMPRA1::Cancela);
    connect(btnCORREGIR, &QPushButton::clicked, this, [this] { PonFoco(txtFolioORDEN); });
    connect(txtFolioORDEN, &sText::LostFocus, this, [this] {
        // Leaving the folio by Esc or towards Cancelar skips the check, so a wrong folio cannot
        // hold back a user who wants to give up.
        if (txtFolioORDEN->UltimaTecla() == Qt::Key_Escape || btnCANCELAR->underMouse()) return;
        const QString rechazo = orden::RechazoFolioOrden(FolioTecleado(txtFolioORDEN->Text().toString()));
        if (!rechazo.isEmpty()) {
            Mensaje(rechazo, Icono::Critico, textos::orden1::kTituloError);
            PonFoco(txtFolioORDEN);
        }
    });
    connect(txtClavePrograma, &sText::LostFocus, this, &SOrdenCOMPRA1::SaleClavePrograma);
    connect(txtClaveSubPrograma, &sText::LostFocus, this, &SOrdenCOMPRA1::SaleClaveSubPrograma);
    connect(txtClaveObra, &sText::LostFocus, this, &SOrdenCOMPRA1::SaleClaveObra);
    // textEdited is raised by typing and not by setText, so Muestra can fill the whole chain
    // without one key wiping those below it. For the same reason the searches have to clear the
    // lower levels themselves.
    connect(txtClavePrograma, &QLineEdit::textEdited, this, [this] { LimpiaSubPrograma(); });
    connect(txtClaveSubPrograma, &QLineEdit::textEdited, this, [this] { LimpiaObra(); });
    const std::pair<sText*, void (SOrdenCOMPRA1::*)()> busquedas[] = {
        {txtClavePrograma, &SOrdenCOMPRA1::BuscaPrograma},
        {txtClaveSubPrograma, &SOrdenCOMPRA1::BuscaSubPrograma},
        {txtClaveObra, &SOrdenCOMPRA1::BuscaObra}};
    for (const auto& [t, busca] : busquedas)
        connect(t, &sText::KeyDown, this, [this, busca](int* tecla, int) {
            // Only F3 is taken; other keys pass with their code unchanged. Zeroing the code marks
            // F3 as used before the search opens.
            if (*tecla != Qt::Key_F3) return;
            *tecla = 0;
            (this->*busca)();
        });
}

void SOrdenCOMPRA1::Muestra(const orden::DatosAdicionalesOrden& d)
{
    txtFolioORDEN->setText(d.folio > 0 ? QString::number(d.folio) : QString());
    txtFecha->setText(TextoFechaOrden1(d.fecha));
    txtDireccion->setText(d.formulo);
    txtAutorizacion->setText(d.controlPresupuestal);
    txtAutoriza->setText(d.autoriza);
    txtDependencia->setText(d.dependencia);
    txtClavePrograma->setText(d.claveProg);
    txtPrograma->setText(d.nombreProg);
    txtClaveSubPrograma->setText(d.claveSProg);
    txtSubPrograma->setText(d.nombreSProg);
    txtClaveObra->setText(d.claveObra);
    txtObra->setText(d.nombreObra);
    txtRequisicion->setText(d.numReq);
    txtUnidad->setText(d.nomUnidad);
    txtRequisicion1->setText(d.numReq1);
    txtUnidad1->setText(d.nomUnidad1);
    txtFechaCompromiso->setText(TextoFechaOrden1(d.fechaCompromiso));
    txtTipoMaterial->setText(d.tipoMaterial);
    optLab[d.laboratorio ? 0 : 1]->setChecked(true);
    optCheque[d.chequeUrgente ? 0 : 1]->setChecked(true);
}

// Starts from a new record, not from inicial_, so what leaves is what the fields hold. The three
// keys are trimmed and the other texts are taken as they stand.
orden::DatosAdicionalesOrden SOrdenCOMPRA1::Lee() const
{
    orden::DatosAdicionalesOrden d;
    d.folio = FolioTecleado(txtFolioORDEN->Text().toString());
    d.fecha = NuloAFecha(txtFecha->TextoSinFormato());
    d.formulo = txtDireccion->TextoSinFormato();
    d.controlPresupuestal = txtAutorizacion->TextoSinFormato();
    d.autoriza = txtAutoriza->TextoSinFormato();
    d.dependencia = txtDependencia->TextoSinFormato();
    d.claveProg = txtClavePrograma->TextoSinFormato().trimmed();
    d.nombreProg = txtPrograma->TextoSinFormato();
    d.claveSProg = txtClaveSubPrograma->TextoSinFormato().trimmed();
    d.nombreSProg = txtSubPrograma->TextoSinFormato();
    d.claveObra = txtClaveObra->TextoSinFormato().trimmed();
    d.nombreObra = txtObra->TextoSinFormato();
    d.numReq = txtRequisicion->TextoSinFormato();
    d.nomUnidad = txtUnidad->TextoSinFormato();
    d.numReq1 = txtRequisicion1->TextoSinFormato();
    d.nomUnidad1 = txtUnidad1->TextoSinFormato();
    // An empty commitment date is none.
    d.fechaCompromiso = NuloAFecha(txtFechaCompromiso->TextoSinFormato());
    d.tipoMaterial = txtTipoMaterial->TextoSinFormato();
    d.laboratorio = optLab[0]->isChecked();
    d.chequeUrgente = optCheque[0]->isChecked();
    return d;
}

void SOrdenCOMPRA1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Activa();
}

// Runs once per showing: activado_ stops a repeated show event from overwriting what the user has
// typed, and Acepta and Cancela lower it so that the next showing loads again.
void SOrdenCOMPRA1::Activa()
{
    if (activado_) return;
    activado_ = true;
    SWCancelar = false;
    // Without a positive folio nothing is looked up: the values from the constructor stay and the
    // focus is not moved.
    if (inicial_.folio <= 0) return;
    PonFoco(txtAutoriza);
    orden::DatosAdicionalesOrden d = inicial_;
    if (!orden::PropuestaDatosOrden(gConexion, solicitud_, d)) return;
    Muestra(d);
}

// Clears downwards: a sub-programme is searched within its programme, so a changed programme also
// empties the obra. The names go with the keys, or an old name would stand beside an empty key.
void SOrdenCOMPRA1::LimpiaSubPrograma()
{
    txtClaveSubPrograma->setText(QString());
    txtSubPrograma->setText(QString());
    LimpiaObra();
}

void SOrdenCOMPRA1::LimpiaObra()
{
    txtClaveObra->setText(QString());
    txtObra->setText(QString());
}

// The three lookups work alike: the key is read together with the keys above it, and the name is
// written only when an answer comes back. Without one the name field is left as it was.
void SOrdenCOMPRA1::SaleClavePrograma()
{
    if (const auto n = orden::NombrePrograma(gConexion, txtClavePrograma->TextoSinFormato())) txtPrograma->setText(*n);
}

void SOrdenCOMPRA1::SaleClaveSubPrograma()
{
    if (const auto n = orden::NombreSubPrograma(gConexion, txtClavePrograma->TextoSinFormato(),
                                                txtClaveSubPrograma->TextoSinFormato()))
        txtSubPrograma->setText(*n);
}

void SOrdenCOMPRA1::SaleClaveObra()
{
    if (const auto n = orden::NombreObra(gConexion, txtClavePrograma->TextoSinFormato(),
                                         txtClaveSubPrograma->TextoSinFormato(), txtClaveObra->TextoSinFormato()))
        txtObra->setText(*n);
}

// Runs the shared search window on one catalogue. `filtro` holds "?" marks that stand for the
// entries of `valores`, so the key values stay out of the condition's text. The answer is the key
// with its description, or nothing when none is picked.
std::optional<std::pair<QString, QString>> SOrdenCOMPRA1::Busca(const QString& tabla, const QString& clave,
                                                                const QString& nombre, const QString& encabezado,
                                                                const QString& filtro, const QVariantList& valores)
{
    ui::Localizar buscar(this);
    buscar.DabaseName = tabla;
    buscar.FldCve = clave;
    buscar.FldName = nombre;
    buscar.FldEnca = encabezado;
    buscar.FldFiltro = filtro;
    buscar.FldFiltroValores = valores;
    buscar.FldCveMaxLen = 4;
    buscar.FldSCveMaxLen = 0;
    buscar.FldFind = 1;
    buscar.CodigoSalida = 0;
    buscar.exec();
    buscar.FldFind = 0;
    const QString elegida = buscar.CodigoSalida.toString().trimmed();
    // CodigoSalida is set to 0 before the window opens, so "0" afterwards means that nothing was
    // chosen; an empty text is read the same way.
    if (elegida.isEmpty() || elegida == QLatin1String("0")) return std::nullopt;
    return std::pair{elegida, buscar.Descripcion};
}

// The old sub-programme and obra are cleared only when a programme is chosen; leaving the search
// without a choice keeps the whole chain. The focus returns to the key field in both cases.
void SOrdenCOMPRA1::BuscaPrograma()
{
    if (const auto r = Busca(QStringLiteral("GEN_Programa"), QStringLiteral("PRG_Clave"), QStringLiteral("PRG_Descripcion"),
                             QStringLiteral("Catálogo de programas"), {}, {})) {
        txtClavePrograma->setText(r->first);
        txtPrograma->setText(r->second);
        LimpiaSubPrograma();
    }
    PonFoco(txtClavePrograma);
}

void SOrdenCOMPRA1::BuscaSubPrograma()
{
    if (const auto r = Busca(QStringLiteral("GEN_SubPrograma"), QStringLiteral("SPRG_Clave"),
                             QStringLiteral("SPRG_Descripcion"), QStringLiteral("Catálogo de subprogramas"),
                             QStringLiteral("PRG_Clave = ?"), {txtClavePrograma->TextoSinFormato().trimmed()})) {
        txtClaveSubPrograma->setText(r->first);
        txtSubPrograma->setText(r->second);
        LimpiaObra();
    }
    PonFoco(txtClaveSubPrograma);
}

void SOrdenCOMPRA1::BuscaObra()
{
    if (const auto r = Busca(QStringLiteral("GEN_Obra"), QStringLiteral("OBR_Clave"), QStringLiteral("OBR_Descripcion"),
                             QStringLiteral("Catálogo de subprogramas"), QStringLiteral("PRG_Clave = ? AND SPRG_Clave = ?"),
                             {txtClavePrograma->TextoSinFormato().trimmed(), txtClaveSubPrograma->TextoSinFormato().trimmed()})) {
        txtClaveObra->setText(r->first);
        txtObra->setText(r->second);
    }
    PonFoco(txtClaveObra);
}

// Nothing is stored until the checks have passed: a refused folio, or an answer other than Si,
// leaves the dialog open with the typed values and resultado_ untouched.
void SOrdenCOMPRA1::Acepta()
{
    orden::DatosAdicionalesOrden d = Lee();
    // A folio below 1, or one with no folio after it, never leaves the dialog.
    const QString rechazo = orden::RechazoFolioOrden(d.folio);
    if (!rechazo.isEmpty()) {
        Mensaje(rechazo, Icono::Critico, textos::orden1::kTituloError);
        PonFoco(txtFolioORDEN);
        return;
    }
    if (orden::FaltaProgramaObra(d) && Pregunta(tor::kFaltaProgramaObra, {}, Botones::SiNo) != Respuesta::Si) return;
    orden::PreparaDatosAceptados(d);
    const QDate hoy = QDate::currentDate();
    // The accepted date may differ from the typed one, so it is written back to the field and the
    // caller gets the same date that was last shown.
    d.fecha = AplicaFechaMinimaProceso(d.fecha, false, hoy, tor::kFechaMinimaOrden);
    txtFecha->setText(TextoFechaOrden1(d.fecha));
    resultado_ = d;
    SWCancelar = false;
    activado_ = false;
    for (sButton* b : {btnACEPTAR, btnCORREGIR, btnCANCELAR}) b->setEnabled(false);
    accept();
}

// Drops any earlier result, so a cancelled dialog returns nothing. The base class's reject is
// named explicitly because the override below calls Cancela, and a plain reject() would call back
// here without end.
void SOrdenCOMPRA1::Cancela()
{
    resultado_.reset();
    SWCancelar = true;
    activado_ = false;
    QDialog::reject();
}

// Qt also calls reject() when the window's own close button is used, so that way out clears the
// result just as Cancelar does.
void SOrdenCOMPRA1::reject() { Cancela(); }

void SOrdenCOMPRA1::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc in the folio cancels; on a button it goes back to the folio.
        if (focusWidget() == txtFolioORDEN) Cancela();
        else PonFoco(txtFolioORDEN);
        // Returning here keeps Esc from QDialog, which would close the dialog wherever the focus
        // is.
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace provexa::compras
