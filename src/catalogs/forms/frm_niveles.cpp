#include "catalogs/forms/frm_niveles.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "catalogs/forms/rejilla_catalogo.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"

namespace provexa::catalogos {
namespace {

const char* const kFormas[] = {"frmLINEA", "frmSLINEA", "frmSSLinea", "frmSSSLinea"};
const char* const kEtiquetasNivel[] = {"lblLIN", "lblSLI", "lblSSL"};
const char* const kEtiquetasClave[] = {"lblLINEA", "lblSLINEA", "lblSSLinea"};
const char* const kEtiquetasDescripcion[] = {"lblLDescripcion", "lblSLDescripcion", "lblSSLDescripcion"};

// The parents handed down by a drill-down or a way back, until the window they go to takes them.
struct Padres {
    QVariantList claves;
    QStringList descripciones;
};
std::optional<Padres>& EntregaPendiente()
{
    static std::optional<Padres> pendiente;
    return pendiente;
}

// Whether the level (2 to 4) is in use in the company.
bool NivelEnUso(int nivel)
{
    const CParametros& p = Parametros();
    switch (nivel) {
    case 2: return p.EMP_Slinea;
    case 3: return p.EMP_SSlinea;
    case 4: return p.EMP_SSSlinea;
    default: return false;
    }
}

// The window's frame inside the main window, or the window itself.
QWidget* Marco(QWidget* forma)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(forma->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : forma;
}

// Hands the parents to a level window through its own operation.
void Entrega(FrmNivel* forma, const QVariantList& c, const QStringList& d)
{
    if (auto* f = qobject_cast<frmSLINEA*>(forma)) f->lee_LINEA(c.value(0).toInt(), d.value(0));
    else if (auto* f = qobject_cast<frmSSLinea*>(forma))
        f->lee_SLINEA(c.value(0).toInt(), d.value(0), c.value(1).toInt(), d.value(1));
    else if (auto* f = qobject_cast<frmSSSLinea*>(forma))
        f->lee_SSLINEA(c.value(0).toInt(), d.value(0), c.value(1).toInt(), d.value(1), c.value(2).toInt(), d.value(2));
}

// Shows the window of a level under the parents given (line first), the loaded one or a new one.
void MuestraNivel(int nivel, const QVariantList& claves, const QStringList& descripciones)
{
    EntregaPendiente() = Padres{claves.mid(0, nivel - 1), descripciones.mid(0, nivel - 1)};
    AbreForma(FormaNivel(nivel));
    EntregaPendiente().reset();
}

}  // namespace

QString FormaNivel(int nivel) { return QString::fromLatin1(kFormas[nivel - 1]); }

FrmNivel::FrmNivel(int nivel, QWidget* padre)
    : FrmCatalogo(MiembroNivel(nivel, NombresDeSesion()), gConexion, padre),
      nivel_(nivel),
      nombres_(NombresDeSesion()),
      reglas_(DiferenciasDeNivel(nivel, nombres_), nombres_)
{
    Controlador().PonReglas(&reglas_);
    const DiferenciasNivel& d = reglas_.Diferencias();

    // The header: one line per parent level.
    if (nivel > 1) {
        auto* encabezado = new QGridLayout;
        for (int s = 1; s < nivel; ++s) {
            auto* n = new QLabel(nombres_(s) + QStringLiteral(":"), this);
            n->setObjectName(QString::fromLatin1(kEtiquetasNivel[s - 1]));
            auto* k = new QLabel(this);
            k->setObjectName(QString::fromLatin1(kEtiquetasClave[s - 1]));
            auto* t = new QLabel(this);
            t->setObjectName(QString::fromLatin1(kEtiquetasDescripcion[s - 1]));
            encabezado->addWidget(n, s - 1, 0);
            encabezado->addWidget(k, s - 1, 1);
            encabezado->addWidget(t, s - 1, 2);
            EtiquetasNivel.push_back(n);
            EtiquetasClave.push_back(k);
            EtiquetasDescripcion.push_back(t);
        }
        encabezado->setColumnStretch(2, 1);
        Raiz()->insertLayout(1, encabezado);
    }

    // The way down and the ways back, beside the print button.
    QHBoxLayout* pie = Pie();
    int lugar = pie->indexOf(btnIMPRIMIR);
    if (!d.drillDown.isEmpty()) {
        BotonBajada = new QPushButton(nombres_(nivel + 1), this);
        BotonBajada->setObjectName(d.drillDown);
        // Levels 2 and 3 show it only when the next level is in use; the lines always do.
        BotonBajada->setVisible(nivel == 1 || NivelEnUso(nivel + 1));
        pie->insertWidget(lugar++, BotonBajada);
        connect(BotonBajada, &QPushButton::clicked, this, [this] { Baja(); });
        BotonBajada->installEventFilter(this);
    }
    if (!d.atras.isEmpty()) {
        FraAtras = new QFrame(this);
        FraAtras->setObjectName(QStringLiteral("FraAtras"));
        auto* atras = new QHBoxLayout(FraAtras);
        atras->setContentsMargins(0, 0, 0, 0);
        pie->insertWidget(lugar++, FraAtras);
        if (nivel == 4) {
            FraAdeleate = new QFrame(this);
            FraAdeleate->setObjectName(QStringLiteral("FraAdeleate"));
            auto* l = new QHBoxLayout(FraAdeleate);
            l->setContentsMargins(0, 0, 0, 0);
            pie->insertWidget(lugar++, FraAdeleate);
        }
        for (int i = 0; i < d.atras.size(); ++i) {
            // Level 4 goes back to level 3 and to the lines; the others to the level above.
            const int destino = nivel == 4 && i == 1 ? 1 : nivel - 1;
            auto* b = new QPushButton(nombres_(destino), i == 1 ? FraAdeleate : FraAtras);
            b->setObjectName(d.atras[i]);
            b->parentWidget()->layout()->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, destino] { Atras(destino); });
            BotonesAtras.push_back(b);
        }
    }

    // A double-click goes down at levels 1 to 3; at level 4 it edits the cell.
    if (nivel < 4)
        dtb->alDobleClic = [this] {
            Baja();
            return true;
        };
}

bool FrmNivel::eventFilter(QObject* o, QEvent* e)
{
    if (o == BotonBajada && nivel_ == 1 && e->type() == QEvent::FocusIn)
        MuestraAyuda(QStringLiteral("Click para capturar ") + nombres_(2));
    return FrmCatalogo::eventFilter(o, e);
}

void FrmNivel::PonPadres(QVariantList claves, QStringList descripciones)
{
    padres_ = std::move(claves);
    descripciones_ = std::move(descripciones);
    for (size_t s = 0; s < EtiquetasClave.size(); ++s) {
        EtiquetasClave[s]->setText(QStringLiteral("%1").arg(padres_.value(int(s)).toLongLong(), 3, 10, QLatin1Char('0')));
        EtiquetasDescripcion[s]->setText(descripciones_.value(int(s)));
    }
    Controlador().PonValoresFijos(padres_);
    // A window left loaded from an earlier drill-down never keeps the rows of other parents.
    if (mostrada_) Controlador().Carga();
}

void FrmNivel::AplicaAntesDeMostrar(const ContextoApertura&)
{
    // Nothing handed down: opened from the menu, or brought forward as it is.
    if (!EntregaPendiente()) return;
    if (nivel_ == 1) {
        if (mostrada_) Controlador().Carga();
        return;
    }
    Entrega(this, EntregaPendiente()->claves, EntregaPendiente()->descripciones);
}

void FrmNivel::showEvent(QShowEvent* e)
{
    FrmCatalogo::showEvent(e);
    mostrada_ = true;
}

void FrmNivel::Baja()
{
    if (nivel_ >= 4 || !NivelEnUso(nivel_ + 1)) return;
    const RejillaDatos& g = Controlador().Rejilla();
    const int fila = g.Fila();
    const int clave = g.Celda(fila, Controlador().Miembro().ColumnaOculta()).toInt();
    // Only a stored row has rows beneath it.
    if (g.Celda(fila, 0).trimmed().isEmpty() || clave <= 0) return;
    QVariantList claves = padres_;
    QStringList descripciones = descripciones_;
    claves << clave;
    descripciones << g.Celda(fila, 1).trimmed();
    Marco(this)->hide();
    MuestraNivel(nivel_ + 1, claves, descripciones);
}

void FrmNivel::Atras(int destino)
{
    const QVariantList claves = padres_;
    const QStringList descripciones = descripciones_;
    volviendo_ = true;
    const bool cerrada = close();
    volviendo_ = false;
    if (!cerrada) return;
    // Shown again under its parents, its rows listed afresh.
    MuestraNivel(destino, claves, descripciones);
}

void FrmNivel::closeEvent(QCloseEvent* e)
{
    // A window hidden under a lower level closes without asking.
    if (!Marco(this)->isVisible() && mostrada_) {
        controles::MuestraAyuda(QString());
        e->accept();
        return;
    }
    FrmCatalogo::closeEvent(e);
    if (!e->isAccepted() || nivel_ != 2 || volviendo_) return;
    // Leaving the sublines leaves the lines too, when they wait hidden beneath.
    QWidget* lineas = FormaPorNombre(FormaNivel(1));
    if (lineas && !Marco(lineas)->isVisible()) lineas->close();
}

void FrmNivel::AbreImpresion(const QString& forma) { AbreForma(forma); }

frmLINEA::frmLINEA(QWidget* padre) : FrmNivel(1, padre) {}
frmSLINEA::frmSLINEA(QWidget* padre) : FrmNivel(2, padre) {}
frmSSLinea::frmSSLinea(QWidget* padre) : FrmNivel(3, padre) {}
frmSSSLinea::frmSSSLinea(QWidget* padre) : FrmNivel(4, padre) {}

void frmSLINEA::lee_LINEA(int linea, const QString& descripcionLinea)
{
    PonPadres({linea}, {descripcionLinea});
}

void frmSSLinea::lee_SLINEA(int linea, const QString& descripcionLinea, int sublinea, const QString& descripcionSublinea)
{
    PonPadres({linea, sublinea}, {descripcionLinea, descripcionSublinea});
}

void frmSSSLinea::lee_SSLINEA(int linea, const QString& descripcionLinea, int sublinea,
                              const QString& descripcionSublinea, int subsublinea,
                              const QString& descripcionSubsublinea)
{
    PonPadres({linea, sublinea, subsublinea}, {descripcionLinea, descripcionSublinea, descripcionSubsublinea});
}

}  // namespace provexa::catalogos
