#include "requests/forms/frm_listado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/colas_solicitudes.h"
#include "requests/listado_solicitudes.h"
#include "ui/forms/frm_tip.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

constexpr int kTwipsListado = 15;

int ClaveListado(const sText* t) { return t->TextoSinFormato().trimmed().toInt(); }

QDate FechaListado(const sText* t)
{
    const QDate d = t->Text().toDate();
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

}  // namespace

// --- The area filter ---

FiltroAreaSMS::FiltroAreaSMS(QWidget* ventana, QGridLayout* rejilla, int fila) : QObject(ventana), ventana_(ventana)
{
    auto clave = [ventana](const QString& nombre, const QString& catalogo, const QString& columna, const QString& ayuda) {
        auto* t = new sText(ventana, nombre, sText::Catalogo);
        t->setCatalogo(catalogo);
        t->setAdoCampo(columna);
        t->setMaxLength(4);
        t->setMaximumWidth(70);
        t->setHelp(ayuda);
        return t;
    };
    txtClaveDire = clave(QStringLiteral("txtClaveDire"), QStringLiteral("GEN_DirecDepa"), QStringLiteral("DYD_ClaveDire"),
                         QStringLiteral("Clave de la dirección de área, de 1 a 9999,  0/Nada y Enter = Todas las direcciones."));
    txtClaveDire->setCatRestriccionFija(QStringLiteral("DYD_ClaveDepa = 0"));
    txtClaveSubDire = clave(QStringLiteral("txtClaveSubDire"), QStringLiteral("GEN_SubDirecDepa"), QStringLiteral("SDD_ClaveSubDire"),
                            QStringLiteral("Clave de la SubDirección de área, de 1 a 9999,  0/Nada y Enter = Todas las SubDirecciones."));
    txtClaveDepa = clave(QStringLiteral("txtClaveDepa"), QStringLiteral("DEPARTAMENTO"), QStringLiteral("DYD_ClaveDepa"),
                         QStringLiteral("Clave del departamento, de 1 a 9999,  0/Nada y Enter = Todos los departamentos."));
    const auto etiqueta = [ventana](const QString& nombre, const QString& texto = {}) {
        auto* l = new sLabel(ventana, nombre);
        l->setCaption(texto);
        return l;
    };
    lblNomTitDire = etiqueta(QStringLiteral("lblNomTitDire"));
    lblNomTitSubDire = etiqueta(QStringLiteral("lblNomTitSubDire"));
    lblNomTitDepa = etiqueta(QStringLiteral("lblNomTitDepa"));
    txtClaveDire->setLabel(lblNomTitDire);
    txtClaveSubDire->setLabel(lblNomTitSubDire);
    txtClaveDepa->setLabel(lblNomTitDepa);
    txtClaveSubDire->setEnabled(false);
    txtClaveDepa->setEnabled(false);
    const CParametros& p = Parametros();
    const auto caption = [](const QString& parametro, const char* omision) {
        return parametro.trimmed().isEmpty() ? QString::fromUtf8(omision) : parametro;
    };
    const struct {
        const char* nombre;
        QString texto;
        sText* campo;
        sLabel* nombreCampo;
    } filas[] = {
        {"lblDireccion", caption(p.EMP_NombreDireccion, "Dirección Solicitante"), txtClaveDire, lblNomTitDire},
        {"lblSubDireccion", caption(p.EMP_NombreSubDireccion, "SubDirección Solicitante"), txtClaveSubDire, lblNomTitSubDire},
        {"lblDepartamento", caption(p.EMP_NombreDepartamento, "Departamento"), txtClaveDepa, lblNomTitDepa},
    };
    for (const auto& f : filas) {
        rejilla->addWidget(etiqueta(QString::fromLatin1(f.nombre), f.texto), fila, 0);
        rejilla->addWidget(f.campo, fila, 1);
        f.nombreCampo->setMinimumWidth(240);
        rejilla->addWidget(f.nombreCampo, fila, 2, 1, 2);
        ++fila;
    }
    connect(txtClaveDire, &sText::Modificado, this, &FiltroAreaSMS::CambioDireccion);
    connect(txtClaveSubDire, &sText::Modificado, this, [this] {
        if (Subdireccion() > 0) {
            txtClaveDepa->setEnabled(true);
            txtClaveDepa->setFocus();
        }
    });
    for (QWidget* w : std::initializer_list<QWidget*>{txtClaveDire, txtClaveSubDire, txtClaveDepa}) w->installEventFilter(this);
}

int FiltroAreaSMS::Direccion() const { return ClaveListado(txtClaveDire); }
int FiltroAreaSMS::Subdireccion() const { return txtClaveSubDire->isEnabled() ? ClaveListado(txtClaveSubDire) : 0; }
int FiltroAreaSMS::Departamento() const { return txtClaveDepa->isEnabled() ? ClaveListado(txtClaveDepa) : 0; }

void FiltroAreaSMS::CambioDireccion()
{
    const int clave = Direccion();
    if (clave <= 0) {
        txtClaveSubDire->setCatRestriccion(QString());
        return;
    }
    const auto tiene = DireccionConSubdirecciones(gConexion, clave);
    if (!tiene) return;
    // The restrictions are written by the program from the numeric key.
    if (!*tiene) {
        txtClaveSubDire->clear();
        lblNomTitSubDire->setCaption(QString());
        txtClaveSubDire->setCatRestriccion(QString());
        txtClaveSubDire->setEnabled(false);
        txtClaveDepa->setEnabled(true);
        txtClaveDepa->setFocus();
    } else {
        txtClaveDepa->setEnabled(true);
        txtClaveSubDire->setEnabled(true);
        txtClaveSubDire->setCatRestriccion(QStringLiteral("SDD_ClaveDire = %1").arg(clave));
        txtClaveSubDire->setFocus();
    }
}

bool FiltroAreaSMS::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        (o == txtClaveDire || o == txtClaveSubDire)) {
        ventana_->close();
        return true;
    }
    if (o == txtClaveDepa && e->type() == QEvent::FocusIn) {
        if (Direccion() < 1) PonFoco(txtClaveDire);
        else txtClaveDepa->setCatRestriccion(QStringLiteral("DYD_ClaveDire = %1 AND DYD_ClaveDEPA <> 0").arg(Direccion()));
    }
    return QObject::eventFilter(o, e);
}

void MuestraProductosSMS(QWidget* padre, QWidget* ancla, const QString& titulo, const QString& texto, bool letraFija,
                         long altoTwips, long anchoTwips)
{
    if (texto.size() < 2) return;
    const QPoint esquina = ancla->mapToGlobal(QPoint(0, ancla->height()));
    ui::FrmTip tip(padre);
    QString icono = QStringLiteral("i");
    // Liberation Mono and Sans stand for the fixed-width and the plain letters of the balloons.
    tip.SetBalloon(titulo, texto, esquina.x() * kTwipsListado, esquina.y() * kTwipsListado, icono, true, 0, altoTwips,
                   anchoTwips, letraFija ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    if (letraFija) {
        tip.Texto()->setLineWrapMode(QPlainTextEdit::NoWrap);
        const QFontMetrics m(tip.Texto()->font());
        int ancho = 0;
        for (const QString& linea : texto.split(QStringLiteral("\r\n"))) ancho = std::max(ancho, m.horizontalAdvance(linea));
        if (ancho + 60 > tip.width()) tip.resize(ancho + 60, tip.height());
    }
    tip.exec();
}

// --- The list ---

frmListadoSMS::frmListadoSMS(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmListadoSMS"));
    setWindowTitle(textos::listado::kTitulo);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    auto* opciones = new controles::sFrame(QStringLiteral("Seleccione Opciones"), this);
    auto* go = new QGridLayout(opciones);
    Area = new FiltroAreaSMS(this, go, 0);
    const auto fecha = [this](const QString& nombre, const QString& ayuda) {
        auto* t = new sText(this, nombre, sText::Fecha);
        t->setMaximumWidth(100);
        t->setHelp(ayuda);
        return t;
    };
    txtFechaINI = fecha(QStringLiteral("txtFechaINI"), QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    txtFechaFIN = fecha(QStringLiteral("txtFechaFIN"), QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(new sLabel(this));
    static_cast<sLabel*>(fechas->itemAt(0)->widget())->setCaption(QStringLiteral("Fecha...  del"));
    fechas->addWidget(txtFechaINI);
    auto* al = new sLabel(this);
    al->setCaption(QStringLiteral("al"));
    fechas->addWidget(al);
    fechas->addWidget(txtFechaFIN);
    fechas->addStretch();
    go->addLayout(fechas, 3, 0, 1, 4);
    raiz->addWidget(opciones);

    FG = new QTableWidget(this);
    FG->setObjectName(QStringLiteral("FG"));
    const QStringList encabezados = {QStringLiteral("Solicitud"), QStringLiteral("Fecha Sol."), QStringLiteral("Dirección"),
                                     QStringLiteral("O b s e r v a c i o n e s"), QStringLiteral("Sel")};
    const int anchos[] = {855, 1125, 3075, 4995, 960};
    FG->setColumnCount(5);
    FG->setHorizontalHeaderLabels(encabezados);
    QFont negrita = FG->horizontalHeader()->font();
    negrita.setBold(true);
    FG->horizontalHeader()->setFont(negrita);
    const QFontMetrics medidas(negrita);
    for (int c = 0; c < 5; ++c)
        FG->setColumnWidth(c, std::max(anchos[c] * 4 / (3 * kTwipsListado), medidas.horizontalAdvance(encabezados[c]) + 14));
    FG->verticalHeader()->setVisible(false);
    FG->setWordWrap(false);
    FG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG->setSelectionMode(QAbstractItemView::SingleSelection);
    FG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FG->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(243, 249, 253); } "
                                     "QTableWidget::item:selected { background: rgb(0, 150, 255); color: white; }"));
    FG->setAlternatingRowColors(true);
    FG->setMinimumSize(760, 260);
    FG->setEnabled(false);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    auto* solicitudes = new sLabel(this);
    solicitudes->setCaption(QStringLiteral("Solicitudes."));
    pie->addWidget(solicitudes);
    lblSolicitudes = new sLabel(this, QStringLiteral("lblSolicitudes"));
    pie->addWidget(lblSolicitudes);
    pie->addStretch();
    btnListar = new sButton(QStringLiteral("Ver Solicitudes"), this, QStringLiteral("btnListar"));
    btnPROCESAR = new sButton(QStringLiteral("Procesar"), this, QStringLiteral("btnPROCESAR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    pie->addWidget(btnListar);
    pie->addWidget(btnPROCESAR);
    pie->addWidget(btnSALIR);
    raiz->addLayout(pie);

    connect(btnListar, &QPushButton::clicked, this, &frmListadoSMS::Listar);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);
    connect(FG, &QTableWidget::cellDoubleClicked, this, [this](int fila, int columna) {
        if (columna != 4) VerProductos(fila);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{btnPROCESAR, btnSALIR, txtFechaINI}) w->installEventFilter(this);

    txtFechaINI->setText(QDate::currentDate());
    txtFechaFIN->setText(QDate::currentDate());
    lblSolicitudes->setCaption(QStringLiteral("0"));
}

frmListadoSMS::~frmListadoSMS() { controles::MuestraAyuda(QString()); }

void frmListadoSMS::Listar()
{
    FiltroListado f;
    f.fechaInicial = FechaListado(txtFechaINI);
    f.fechaFinal = FechaListado(txtFechaFIN);
    f.direccion = Area->Direccion();
    f.subdireccion = Area->Subdireccion();
    f.departamento = Area->Departamento();
    const auto filas = ConsultaListado(gConexion, f);
    if (!filas) return;  // the error handler has spoken
    llenando_ = true;
    FG->clearContents();
    FG->setRowCount(0);
    if (filas->empty()) {
        llenando_ = false;
        lblSolicitudes->setCaption(QStringLiteral("0"));
        Mensaje(textos::listado::kNadaEncontrado, Icono::Informacion, textos::listado::kTituloAviso);
        PonFoco(Area->txtClaveDire);
        return;
    }
    FG->setEnabled(true);
    FG->setRowCount(int(filas->size()));
    for (int i = 0; i < int(filas->size()); ++i) {
        const QStringList celdas = CeldasListado((*filas)[size_t(i)]);
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            // Only "Sel" is editable; nothing of the window reads it.
            if (c != 4) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            FG->setItem(i, c, item);
        }
    }
    llenando_ = false;
    lblSolicitudes->setCaption(QString::number(filas->size()));
    FG->setCurrentCell(0, 0);
    FG->setFocus();
}

void frmListadoSMS::VerProductos(int fila)
{
    if (fila < 0 || fila >= FG->rowCount() || !FG->item(fila, 0)) return;
    const QString mostrado = FG->item(fila, 0)->text();
    const int32_t folio = mostrado.trimmed().toInt();
    if (folio <= 0) return;
    const auto texto = ProductosListadoSMS(gConexion, folio);
    if (!texto) return;
    MuestraProductosSMS(this, txtFechaINI, TituloProductosSMS(mostrado), *texto, true, 4000, 9400);
    FG->setFocus();
}

bool frmListadoSMS::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (o == btnPROCESAR) {
            PonFoco(txtFechaFIN);
            return true;
        }
        if (o == btnSALIR) {
            PonFoco(btnPROCESAR);
            return true;
        }
    } else if (o == txtFechaINI && e->type() == QEvent::FocusOut) {
        if (!FechaListado(txtFechaINI).isValid() || FechaListado(txtFechaINI) < QDate(2000, 1, 1)) txtFechaFIN->clear();
    }
    return QWidget::eventFilter(o, e);
}

void RegistraFormaListadoSMS()
{
    RegistraForma(QStringLiteral("frmListadoSMS"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmListadoSMS; });
}

}  // namespace provexa::solicitudes
