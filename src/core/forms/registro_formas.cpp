#include "core/forms/registro_formas.h"

#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/forms/formas.h"
#include "core/forms/teclas_ventana.h"

namespace provexa {
namespace {

constexpr const char* kNoDisponible = "_provexaNoDisponible";

struct Registro {
    QString nombre;  // as registered: the object name of the forms it makes
    FabricaForma fabrica;
};

QHash<QString, Registro>& Fabricas()
{
    static QHash<QString, Registro> fabricas;
    return fabricas;
}

QString Llave(const QString& nombre) { return nombre.trimmed().toLower(); }

// Titled with the caption the user chose it by; the form's internal name means nothing to him.
QWidget* CreaFormaNoDisponible(const QString& titulo)
{
    auto* forma = new QWidget;
    forma->setWindowTitle(titulo.trimmed().isEmpty() ? QStringLiteral("Provexa") : titulo.trimmed());
    forma->setProperty(kNoDisponible, true);
    auto* texto = new QLabel(textos::kFormaNoDisponible, forma);
    texto->setObjectName(QStringLiteral("lblNoDisponible"));
    texto->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(forma);
    l->addWidget(texto);
    forma->resize(420, 160);
    return forma;
}

QMdiArea* AreaMdi()
{
    QWidget* v = VentanaPrincipal();
    return v ? v->findChild<QMdiArea*>() : nullptr;
}

void Coloca(QWidget* forma, Presentacion presentacion)
{
    if (presentacion == Presentacion::Interna) {
        if (QMdiArea* mdi = AreaMdi()) {
            // The sub-window is deleted on close too (the area sets it). A form that closes
            // itself (its own "Salir") takes its frame with it; when the frame was closed first,
            // the queued close finds it gone and is dropped.
            // The frame takes the size the form gave itself (never less than its contents
            // need); left alone it would shrink to the layout's bare hint. It never starts
            // larger than the area, so its title bar, close box and buttons are in reach (a
            // form with a scroll area scrolls there; the user may still enlarge another).
            const QSize deseado = TamanoDeseadoForma(forma);
            const bool propio = forma->testAttribute(Qt::WA_Resized) || deseado != forma->sizeHint();
            QMdiSubWindow* marco = mdi->addSubWindow(forma);
            const QSize borde = marco->sizeHint() - forma->sizeHint();
            QSize tamano = deseado.expandedTo(forma->minimumSizeHint()) + borde;
            const QSize area = mdi->viewport()->size();
            const bool grande = !area.isEmpty() && (tamano.width() > area.width() || tamano.height() > area.height());
            if (grande) tamano = tamano.boundedTo(area);
            if (propio || grande) marco->resize(tamano);
            QObject::connect(forma, &QObject::destroyed, marco, &QWidget::close, Qt::QueuedConnection);
            InstalaTeclasVentana(forma, marco);
            return;
        }
    }
    // A window of its own, owned by the main window (by the backdrop between sessions).
    forma->setParent(VentanaPrincipal(), forma->windowFlags() | Qt::Window);
    if (presentacion == Presentacion::Modal) forma->setWindowModality(Qt::ApplicationModal);
}

}  // namespace

void RegistraForma(const QString& nombre, FabricaForma fabrica)
{
    if (Llave(nombre).isEmpty()) return;
    Fabricas().insert(Llave(nombre), Registro{nombre.trimmed(), std::move(fabrica)});
}

bool FormaRegistrada(const QString& nombre)
{
    const auto f = Fabricas().constFind(Llave(nombre));
    return f != Fabricas().cend() && f->fabrica;
}

void QuitaRegistroForma(const QString& nombre) { Fabricas().remove(Llave(nombre)); }

QList<QPair<QString, FabricaForma>> CopiaRegistroFormas()
{
    QList<QPair<QString, FabricaForma>> copia;
    for (const Registro& r : std::as_const(Fabricas())) copia.append({r.nombre, r.fabrica});
    return copia;
}

void RestableceRegistroFormas(const QList<QPair<QString, FabricaForma>>& copia)
{
    Fabricas().clear();
    for (const auto& [nombre, fabrica] : copia) RegistraForma(nombre, fabrica);
}

bool EsFormaNoDisponible(const QWidget* forma) { return forma && forma->property(kNoDisponible).toBool(); }

void TraeAlFrente(QWidget* forma)
{
    if (!forma) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(forma->parentWidget())) {
        if (sub->isMinimized()) sub->showNormal();
        else sub->show();
        forma->show();
        if (QMdiArea* mdi = sub->mdiArea()) mdi->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    if (forma->isMinimized()) forma->showNormal();
    else forma->show();
    forma->raise();
    forma->activateWindow();
}

QWidget* AbreForma(const QString& nombre, const QString& clave, const ContextoApertura& contexto,
                   Presentacion presentacion)
{
    if (Llave(nombre).isEmpty()) return nullptr;
    QPointer<QWidget> forma = FormaPorNombre(nombre);
    const bool nueva = !forma;
    if (nueva) {
        const Registro r = Fabricas().value(Llave(nombre), Registro{nombre.trimmed(), {}});
        QWidget* hecha = r.fabrica ? r.fabrica(clave, contexto) : CreaFormaNoDisponible(contexto.titulo);
        if (!hecha) return nullptr;
        forma = hecha;
        forma->setObjectName(r.nombre);
        forma->setAttribute(Qt::WA_DeleteOnClose);
        Coloca(forma, presentacion);
    }
    if (auto* c = dynamic_cast<FormaConContexto*>(forma.data())) c->AplicaAntesDeMostrar(contexto);
    if (!forma) return nullptr;
    TraeAlFrente(forma);
    // Centred once, when it opens; a form brought forward stays where the user left it.
    if (nueva && forma) CentraForma(forma);
    // A form may refuse to stay open as it is shown (it told the user why).
    if (!forma || FormaCerrada(forma)) return nullptr;
    if (auto* c = dynamic_cast<FormaConContexto*>(forma.data())) c->AplicaDespuesDeMostrar(contexto);
    return forma;
}

}  // namespace provexa
