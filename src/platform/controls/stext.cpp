#include "platform/controls/stext.h"

#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/foco_diferido.h"
#include "platform/controls/newskin.h"
#include "platform/controls/teclas.h"
#include "platform/datos/sado.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QAction>
#include <QCompleter>
#include <QIcon>
#include <QDate>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTime>
#include <QTimer>
#include <QValidator>
#include <QWindow>
#include <optional>

namespace provexa::controles {

namespace {

BuscadorCatalogo& Buscador()
{
    static BuscadorCatalogo b;
    return b;
}

ManejadorErrorCatalogo& ManejadorError()
{
    static ManejadorErrorCatalogo m;
    return m;
}

// A look-up that could not be made: the error goes to the program's handler.
void FallaCatalogo(const sql::ConexionRef& con, const QString& catalogo)
{
    if (!con) sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
    if (ManejadorError()) {
        ManejadorError()(con);
        return;
    }
    QString detalle = sql::Err().Description;
    if (con && !con->Errors().isEmpty()) detalle = con->Errors().constFirst().descripcion;
    EscribeLog(QStringLiteral("Falló la consulta del catálogo %1: %2").arg(catalogo, detalle));
}

const QDate kFechaVacia(1899, 12, 30);

// Dates as users type them: d/m/yy, dd/mm/yyyy, ddmmyy, ddmmyyyy. Two-digit years run from
// 1930 to 2029.
std::optional<QDate> LeeFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    int d = 0, m = 0, a = 0;
    int digitosAnio = 0;
    static const QRegularExpression conBarras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression sinBarras(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch r = conBarras.match(t);
    if (!r.hasMatch()) r = sinBarras.match(t);
    if (!r.hasMatch()) return std::nullopt;
    d = r.captured(1).toInt();
    m = r.captured(2).toInt();
    a = r.captured(3).toInt();
    digitosAnio = r.captured(3).size();
    if (digitosAnio == 2) a += a < 30 ? 2000 : 1900;
    const QDate f(a, m, d);
    if (!f.isValid() || a < 1900) return std::nullopt;
    return f;
}

std::optional<QString> LeeHora(const QString& texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression hora(QStringLiteral("^(\\d{1,2}):?(\\d{2})(?::(\\d{2}))?$"));
    const auto r = hora.match(t);
    if (!r.hasMatch()) return std::nullopt;
    const QTime h(r.captured(1).toInt(), r.captured(2).toInt(), r.captured(3).isEmpty() ? 0 : r.captured(3).toInt());
    if (!h.isValid()) return std::nullopt;
    return h.toString(r.captured(3).isEmpty() ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

QString NumeroComoTexto(double v)
{
    QString s = QString::number(v, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// Keeps to the characters a kind takes; RFC and CURP are upper-cased as typed.
class ValidadorTipo final : public QValidator {
public:
    ValidadorTipo(int tipo, bool signo, QObject* padre) : QValidator(padre), tipo_(tipo), signo_(signo) {}
    State validate(QString& entrada, int&) const override
    {
        if (tipo_ == sText::RFC || tipo_ == sText::CURP) entrada = entrada.toUpper();
        for (int i = 0; i < entrada.size(); ++i) {
            const QChar c = entrada[i];
            bool ok = false;
            switch (tipo_) {
            case sText::Numero:
                ok = c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || (signo_ && c == QLatin1Char('-') && i == 0);
                break;
            case sText::Fecha: ok = c.isDigit() || c == QLatin1Char('/'); break;
            case sText::Hora: ok = c.isDigit() || c == QLatin1Char(':'); break;
            case sText::RFC: ok = c.isLetterOrNumber() || c == QLatin1Char('&') || c == QLatin1Char('-'); break;
            case sText::CURP: ok = c.isLetterOrNumber(); break;
            default: ok = true;
            }
            if (!ok) return Invalid;
        }
        return Acceptable;
    }

private:
    int tipo_;
    bool signo_;
};

// The window a field belongs to: its sub-window in the main window, or its top-level window.
QWidget* MarcoDe(const QWidget* campo)
{
    for (QWidget* p = campo->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow()) return p;
    return campo->window();
}

// The buttons that leave a window ("Salir", "Cerrar"), by their name or their caption.
bool EsSalida(const QWidget* w)
{
    static const QRegularExpression nombre(QStringLiteral("^(s?btn|cmd)?(salir|cerrar)(\\(\\d+\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (nombre.match(w->objectName()).hasMatch()) return true;
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b) return false;
    QString t = b->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    return t.compare(QLatin1String("Salir"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("Cerrar"), Qt::CaseInsensitive) == 0;
}

// Where the focus goes when it leaves a field. Only a move to another control of the field's
// own window leaves the field for work there and runs its checks. The exit of the window lets
// it go unchecked; the frame of its sub-window (the title bar, the close box) and another window
// do not leave the field at all: the checks run when the user leaves it within its window.
// No control at all is not another control of the window either: the focus is cleared so when
// the main window brings another of its windows forward, and then the field has not been left.
enum class DestinoFoco { Ventana, Salida, Fuera };
DestinoFoco ClaseDestino(const QWidget* campo, const QWidget* destino)
{
    if (!destino) return DestinoFoco::Fuera;
    if (destino == campo) return DestinoFoco::Ventana;
    const QWidget* marco = MarcoDe(campo);
    if (destino != marco && !marco->isAncestorOf(destino)) return DestinoFoco::Fuera;
    if (destino == marco && qobject_cast<const QMdiSubWindow*>(marco)) return DestinoFoco::Fuera;
    if (EsSalida(destino)) return DestinoFoco::Salida;
    return DestinoFoco::Ventana;
}

// Leaving a field with the mouse or a button's access key: the change is checked before the
// other control gets the focus or the click, so a refused value keeps the focus and the click is
// dropped.
class FiltroRaton final : public QObject {
public:
    using QObject::QObject;
    // Set when a click already moved the focus out of a field whose value was then refused:
    // that click (press, release) is dropped.
    static inline bool descartaClic = false;

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        const auto tipo = ev->type();
        // A button's access key (Alt+letter) takes the focus and clicks: the change is checked
        // first, and a refused value keeps the focus and drops the click, as with the mouse.
        if (tipo == QEvent::Shortcut && obj->isWidgetType()) {
            auto* destino = static_cast<QWidget*>(obj);
            auto* campo = qobject_cast<sText*>(QApplication::focusWidget());
            if (!campo || !campo->HayCambioPendiente() || destino->focusPolicy() == Qt::NoFocus) return false;
            if (destino == campo || campo->isAncestorOf(destino)) return false;
            if (ClaseDestino(campo, destino) != DestinoFoco::Ventana) return false;
            return !campo->AceptaCambio();
        }
        if (descartaClic && obj->isWidgetType()) {
            if (tipo == QEvent::MouseButtonRelease) {
                descartaClic = false;
                return true;
            }
            if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick) return true;
        }
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick) return false;
        if (!obj->isWindowType()) return false;
        descartaClic = false;
        auto* campo = qobject_cast<sText*>(QApplication::focusWidget());
        if (!campo || !campo->HayCambioPendiente()) return false;
        auto* ventana = static_cast<QWindow*>(obj);
        QWidget* superior = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == ventana) { superior = w; break; }
        if (!superior || superior->windowType() == Qt::Popup) return false;
        const QPoint p = static_cast<QMouseEvent*>(ev)->position().toPoint();
        QWidget* destino = superior->childAt(p);
        if (!destino) destino = superior;
        // The widget that the click would give the focus to.
        QWidget* toma = destino;
        while (toma) {
            if (toma->isEnabled() && (toma->focusPolicy() & Qt::ClickFocus)) break;
            if (toma->isWindow()) { toma = nullptr; break; }
            toma = toma->parentWidget();
        }
        if (!toma) return false;
        if (toma->focusProxy()) toma = toma->focusProxy();
        if (toma == campo || campo->isAncestorOf(toma)) return false;
        if (ClaseDestino(campo, toma) != DestinoFoco::Ventana) return false;
        return !campo->AceptaCambio();
    }
};

void InstalaFiltroRaton()
{
    static QPointer<FiltroRaton> filtro;
    if (filtro || !qApp) return;
    filtro = new FiltroRaton(qApp);
    qApp->installEventFilter(filtro);
}

// The arrow of a list's button, in the field's text colour.
QIcon FlechaLista(const QColor& color)
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(color);
    pintor.drawPolygon(QPolygonF{QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)});
    return QIcon(p);
}

}  // namespace

void InstalaBuscadorCatalogo(BuscadorCatalogo buscador) { Buscador() = std::move(buscador); }
void InstalaManejadorErrorCatalogo(ManejadorErrorCatalogo manejador) { ManejadorError() = std::move(manejador); }

bool SaleDentroDeSuVentana(const QWidget* control)
{
    if (!control) return false;
    if (control->hasFocus()) return true;
    // The window closing (a form in the main window hides before its sub-window does).
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (!w->isVisible()) return false;
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)) break;
    }
    return ClaseDestino(control, QApplication::focusWidget()) == DestinoFoco::Ventana;
}

void AlDejarCampo(QLineEdit* campo, QObject* contexto, std::function<void()> accion)
{
    QObject::connect(campo, &QLineEdit::returnPressed, contexto, accion);
    // Enter is told above; this is the field left.
    QObject::connect(campo, &QLineEdit::editingFinished, contexto, [campo, accion] {
        if (!campo->hasFocus() && SaleDentroDeSuVentana(campo)) accion();
    });
}

sText::sText(QWidget* padre, const QString& nombre, int tipo) : QLineEdit(padre)
{
    auto leeIndice = [this](const QString& n) {
        static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)$"));
        const auto r = re.match(n);
        indice_ = r.hasMatch() ? r.captured(1).toInt() : -1;
    };
    connect(this, &QObject::objectNameChanged, this, leeIndice);
    if (!nombre.isEmpty()) setObjectName(nombre);
    // The user's edits (typing, pasting, undo) are announced by textEdited just before
    // textChanged; any other change came from code (also through the line edit's own clear()
    // or setText()) and is accepted as it is, without Validar or Modificado.
    connect(this, &QLineEdit::textEdited, this, [this] { editado_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!editado_ && !eleccionUsuario_) {
            aceptado_ = text();
            // A value set by the program (a window cleared, a document loaded) starts afresh.
            if (!aceptando_ && !enSalida_) rechazo_ = Rechazo::Ninguno;
        }
        editado_ = false;
        emit Cambio();
    });
    InstalaFiltroRaton();
    setEdit(tipo);
}

sText::~sText() = default;

void sText::setEdit(int tipo)
{
    tipo_ = tipo;
    AplicaTipo();
}

void sText::setEditPermiteSigno(bool p)
{
    permiteSigno_ = p;
    AplicaTipo();
}

void sText::setSoloDigitos()
{
    soloDigitos_ = true;
    AplicaTipo();
}

void sText::AplicaTipo()
{
    delete validator();
    const bool conValidador = tipo_ == Numero || tipo_ == Fecha || tipo_ == Hora || tipo_ == RFC || tipo_ == CURP;
    if (conValidador) setValidator(new ValidadorTipo(tipo_, permiteSigno_, this));
    else if (soloDigitos_) setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    else setValidator(nullptr);
    if (tipo_ == Fecha && maxLength() > 10) QLineEdit::setMaxLength(10);
    if (tipo_ == Hora && maxLength() > 8) QLineEdit::setMaxLength(8);
    if (tipo_ == RFC && maxLength() > 13) QLineEdit::setMaxLength(13);
    if (tipo_ == CURP && maxLength() > 18) QLineEdit::setMaxLength(18);
    if (tipo_ == Numero) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setReadOnly(tipo_ == ListaFija);
    const bool lista = tipo_ == ListaLibre || tipo_ == ListaFija;
    // A list looks like one: an arrow at its end opens its choices, as a click on a fixed list
    // does, and the field is not mistaken for a text box.
    if (lista && !botonLista_) {
        botonLista_ = addAction(FlechaLista(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
        botonLista_->setObjectName(QStringLiteral("btnLista"));
        botonLista_->setToolTip(QStringLiteral("Ver la lista (F4)"));
        connect(botonLista_, &QAction::triggered, this, [this] {
            setFocus(Qt::MouseFocusReason);
            AbreLista();
        });
    }
    if (botonLista_) botonLista_->setVisible(lista);
    if (lista && !completador_) {
        modeloLista_ = new QStringListModel(this);
        completador_ = new QCompleter(modeloLista_, this);
        completador_->setCaseSensitivity(Qt::CaseInsensitive);
        completador_->setWidget(this);
        completador_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        connect(completador_, qOverload<const QString&>(&QCompleter::activated), this,
                [this](const QString& t) { EligeTexto(t); });
    }
}

void sText::setAlineacion(int a)
{
    setAlignment((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

QVariant sText::ValorDe(const QString& texto) const
{
    switch (tipo_) {
    case Numero: {
        QString t = texto;
        t.remove(QLatin1Char(','));
        t = t.trimmed();
        return t.isEmpty() ? 0.0 : t.toDouble();
    }
    case Fecha: {
        if (texto.trimmed().isEmpty()) return kFechaVacia;
        auto f = LeeFecha(texto);
        return f ? *f : kFechaVacia;
    }
    case Catalogo: {
        const QString t = texto.trimmed();
        return t.isEmpty() ? QVariant(0) : QVariant(t);
    }
    default:
        return texto;
    }
}

QString sText::TextoDe(const QVariant& valor) const
{
    if (valor.isNull()) return {};
    switch (tipo_) {
    case Numero: {
        if (valor.typeId() == QMetaType::QString) {
            QString t = valor.toString().trimmed();
            t.remove(QLatin1Char(','));
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (!ok) return valor.toString();
            return (v == 0 && !permiteCero_) ? QString() : t;
        }
        const double v = valor.toDouble();
        return (v == 0 && !permiteCero_) ? QString() : NumeroComoTexto(v);
    }
    case Fecha: {
        QDate f;
        if (valor.typeId() == QMetaType::QDate) f = valor.toDate();
        else if (valor.typeId() == QMetaType::QDateTime) f = valor.toDateTime().date();
        else {
            const QString t = valor.toString();
            if (t.trimmed().isEmpty()) return {};
            auto leida = LeeFecha(t);
            if (!leida) return t;
            f = *leida;
        }
        if (!f.isValid() || f.year() < 1900) return {};
        return f.toString(QStringLiteral("dd/MM/yyyy"));
    }
    case Hora:
        if (valor.typeId() == QMetaType::QTime) return valor.toTime().toString(QStringLiteral("HH:mm"));
        if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().time().toString(QStringLiteral("HH:mm"));
        return valor.toString();
    case RFC:
    case CURP:
        return valor.toString().toUpper();
    case Catalogo:
        if (valor.typeId() == QMetaType::Double) return NumeroComoTexto(valor.toDouble());
        return valor.toString().trimmed();
    default:
        return valor.toString();
    }
}

QVariant sText::Text() const { return ValorDe(aceptado_); }

void sText::setText(const QVariant& valor)
{
    QLineEdit::setText(TextoDe(valor));
    // What the field shows (cut to MaxLength) is the accepted value, also when the shown text
    // did not change and so no change was announced.
    aceptado_ = text();
    if (tipo_ == Catalogo) ActualizaDescripcion();
}

QString sText::TextoSinFormato() const
{
    QString t = text();
    if (tipo_ == Numero) t.remove(QLatin1Char(','));
    return t;
}

void sText::EligeTexto(const QString& t)
{
    eleccionUsuario_ = true;
    QLineEdit::setText(t);
    eleccionUsuario_ = false;
}

void sText::clear() { setText(QVariant()); }

void sText::setEstaModificado(bool m)
{
    estaModificado_ = m;
    if (!colorModificado_.isValid()) return;
    QPalette p = palette();
    p.setColor(QPalette::Text, m ? colorModificado_ : QApplication::palette(this).color(QPalette::Text));
    setPalette(p);
}

QString sText::RestriccionCompleta() const
{
    QStringList partes;
    if (!restriccionFija_.trimmed().isEmpty()) partes << QLatin1Char('(') + restriccionFija_ + QLatin1Char(')');
    if (!catRestriccion_.trimmed().isEmpty()) partes << QLatin1Char('(') + catRestriccion_ + QLatin1Char(')');
    return partes.join(QStringLiteral(" AND "));
}

void sText::MuestraDescripcion(const QString& descripcion)
{
    if (etiqueta_) etiqueta_->setCaption(descripcion);
}

void sText::ActualizaDescripcion()
{
    const QString clave = text().trimmed();
    if (clave.isEmpty()) {
        MuestraDescripcion(QString());
        return;
    }
    auto& ado = datos::AdoPrincipal();
    const auto* cat = ado.Catalogo(catalogo_);
    if (!cat) {
        EscribeLog(QStringLiteral("Catálogo no registrado: ") + catalogo_);
        MuestraDescripcion(QString());
        return;
    }
    if (!ado.Conexion()) {
        MuestraDescripcion(QString());
        FallaCatalogo(ado.Conexion(), catalogo_);
        return;
    }
    emit AntesCatalogo();
    const auto r = datos::BuscaDescripcion(*ado.Conexion(), *cat, clave, RestriccionCompleta(), adoCampo_);
    MuestraDescripcion(r.encontrado ? r.descripcion : QString());
    if (r.error) FallaCatalogo(ado.Conexion(), catalogo_);
}

void sText::Aviso(const QString& texto) { Mensaje(texto, Icono::Exclamacion, TituloFormulario(this)); }

void sText::RechazaValor(const QString& texto, const QString& motivo)
{
    Aviso(motivo);
    rechazado_ = texto;
    rechazo_ = Rechazo::Valor;
}

std::optional<QString> sText::RevisaTipo(const QString& texto)
{
    switch (tipo_) {
    case Numero: {
        QString t = texto;
        t.remove(QLatin1Char(','));
        t = t.trimmed();
        if (t.isEmpty()) return QString();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) {
            RechazaValor(texto, QStringLiteral("El valor capturado no es un número válido."));
            return std::nullopt;
        }
        if (v == 0 && !permiteCero_) return QString();
        return texto.trimmed();
    }
    case Fecha: {
        if (texto.trimmed().isEmpty()) return QString();
        auto f = LeeFecha(texto);
        if (!f) {
            RechazaValor(texto, QStringLiteral("La fecha capturada no es válida. Escríbala como dd/mm/aaaa."));
            return std::nullopt;
        }
        return f->toString(QStringLiteral("dd/MM/yyyy"));
    }
    case Hora: {
        if (texto.trimmed().isEmpty()) return QString();
        auto h = LeeHora(texto);
        if (!h) {
            RechazaValor(texto, QStringLiteral("La hora capturada no es válida. Escríbala como hh:mm."));
            return std::nullopt;
        }
        return *h;
    }
    case Catalogo: {
        const QString clave = texto.trimmed();
        descripcionPendiente_.clear();
        if (clave.isEmpty()) return QString();
        auto& ado = datos::AdoPrincipal();
        const auto* cat = ado.Catalogo(catalogo_);
        if (!cat) {
            // A key that cannot be checked is not taken as valid.
            EscribeLog(QStringLiteral("Catálogo no registrado: ") + catalogo_);
            Aviso(QStringLiteral("No se puede verificar la clave: el catálogo \"%1\" no está registrado.").arg(catalogo_));
            return std::nullopt;
        }
        if (!ado.Conexion()) {
            FallaCatalogo(ado.Conexion(), catalogo_);
            return std::nullopt;
        }
        emit AntesCatalogo();
        const auto r = datos::BuscaDescripcion(*ado.Conexion(), *cat, clave, RestriccionCompleta(), adoCampo_);
        if (r.error) {
            FallaCatalogo(ado.Conexion(), catalogo_);
            return std::nullopt;
        }
        if (!r.encontrado && !catalogoNuevos_) {
            RechazaValor(texto, QStringLiteral("La clave capturada no existe en el catálogo."));
            return std::nullopt;
        }
        descripcionPendiente_ = r.descripcion;
        return clave;
    }
    default:
        return texto;
    }
}

bool sText::AceptaCambio()
{
    devuelto_ = false;
    if (aceptando_ || !HayCambioPendiente()) return true;
    aceptando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{aceptando_};

    if (rechazo_ == Rechazo::Valor && text() == rechazado_) {
        // Told once already: the user leaves anyway, so the refused text is dropped, saying so.
        // A click or a form's action that caused this leave does nothing more: it must not go
        // on with a value the user did not type and has not seen yet. The leave itself goes
        // on (Tab moves), and the checks of what is shown again do not stop the user a second
        // time.
        const QString refusado = text();
        EligeTexto(aceptado_);
        rechazado_ = text();
        rechazo_ = Rechazo::Salida;
        ::provexa::Aviso(refusado.trimmed().isEmpty()
                             ? QStringLiteral("El campo no se dejó vacío: se dejó su valor anterior.")
                             : QStringLiteral("No se tomó \"%1\": se dejó el valor anterior del campo.").arg(refusado));
        devuelto_ = true;
        return false;
    }
    rechazo_ = Rechazo::Ninguno;
    const int cajas = CajasDeAvisoMostradas();
    // A check that told its problem in a box: leaving again with the same text does not tell
    // it again.
    const auto recuerdaRechazo = [&] {
        if (CajasDeAvisoMostradas() == cajas || !HayCambioPendiente()) return;
        rechazado_ = text();
        rechazo_ = Rechazo::Valor;
    };
    const auto normal = RevisaTipo(text());
    if (!normal) return false;
    if (*normal != text()) EligeTexto(*normal);
    if (!HayCambioPendiente()) return true;  // the normal form is what was already accepted

    bool cancelar = false;
    emit Validar(ValorDe(*normal), &cancelar);
    if (cancelar) {
        recuerdaRechazo();
        return false;
    }
    if (!HayCambioPendiente()) return true;  // the handler wrote the value back: edit undone

    aceptado_ = text();
    setEstaModificado(true);
    if (tipo_ == Catalogo) MuestraDescripcion(descripcionPendiente_);
    emit Modificado();
    return true;
}

bool sText::focusNextPrevChild(bool siguiente)
{
    ultimaTecla_ = kTeclaTab;
    // Refused: the focus stays here; a text refused before and now put back: the user goes on.
    if (!AceptaCambio() && !devuelto_) return true;
    // The form's own handling of the accepted value already chose the next field (a direction
    // with sub-directions sends the user to them): Tab is not applied a second time from there.
    if (QWidget* foco = window()->focusWidget(); foco && foco != this) return true;
    return QLineEdit::focusNextPrevChild(siguiente);
}

void sText::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    ultimaTecla_ = CodigoTecla(k);
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (enter && !AceptaCambio()) {
        e->accept();
        return;
    }

    int codigo = ultimaTecla_;
    emit KeyDown(&codigo, EstadoShift(e->modifiers()));
    if (codigo == 0 && ultimaTecla_ != 0) {
        e->accept();
        return;
    }

    if (tipo_ == Catalogo && (codigo == kTeclaF2 || codigo == kTeclaF3)) {
        BuscaEnCatalogo(codigo == kTeclaF3);
        e->accept();
        return;
    }
    if (tipo_ == Catalogo && codigo == kTeclaInsert && catalogoNuevos_) {
        emit NuevaClave();
        e->accept();
        return;
    }
    const bool lista = tipo_ == ListaLibre || tipo_ == ListaFija;
    if (lista && (k == Qt::Key_F4 || (k == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)))) {
        AbreLista();
        e->accept();
        return;
    }
    if (tipo_ == ListaFija) {
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            MueveSeleccion(k == Qt::Key_Up ? -1 : 1);
            e->accept();
            return;
        }
        if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
            EligeTexto(QString());
            e->accept();
            return;
        }
        const QString t = e->text();
        if (t.size() == 1 && t[0].isLetterOrNumber()) {
            int ascii = t[0].unicode();
            emit KeyPress(&ascii);
            if (ascii == 0) return;
            const QString letra = QString(QChar(ascii));
            const int n = int(elementos_.size());
            const int actual = Seleccion();
            for (int paso = 1; paso <= n; ++paso) {
                const int i = (actual - 1 + paso) % n;
                if (elementos_[i].texto.startsWith(letra, Qt::CaseInsensitive)) {
                    EligeTexto(elementos_[i].texto);
                    break;
                }
            }
            e->accept();
            return;
        }
    }

    int ascii = 0;
    const QString t = e->text();
    if (tipo_ == Numero && !permiteSigno_ && t == QLatin1String("-")) {
        // The field's validator would drop the sign without a word, taking "-50" for 50.
        ::provexa::Aviso(QStringLiteral("No se tomó \"-\": este campo no acepta cantidades negativas."));
        e->accept();
        return;
    }
    if (enter) ascii = kTeclaEnter;
    else if (k == Qt::Key_Backspace) ascii = kTeclaRetroceso;
    else if (k == Qt::Key_Escape) ascii = kTeclaEsc;
    else if (t.size() == 1 && t[0].isPrint()) ascii = t[0].unicode();
    if (ascii != 0) {
        const int original = ascii;
        emit KeyPress(&ascii);
        if (ascii == 0) {
            e->accept();
            return;
        }
        if (ascii != original && QChar(ascii).isPrint()) {
            QKeyEvent otra(e->type(), Qt::Key_unknown, Qt::NoModifier, QString(QChar(ascii)));
            QLineEdit::keyPressEvent(&otra);
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void sText::keyReleaseEvent(QKeyEvent* e)
{
    emit KeyUp(CodigoTecla(e->key()), EstadoShift(e->modifiers()));
    QLineEdit::keyReleaseEvent(e);
}

void sText::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const int boton = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    emit MouseDown(boton, EstadoShift(e->modifiers()), p.x(), p.y());
    QLineEdit::mousePressEvent(e);
    // Nothing is typed into a fixed list: a click shows its choices.
    if (tipo_ == ListaFija && e->button() == Qt::LeftButton && isEnabled()) AbreLista();
}

void sText::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;
    // The window coming back (after a message box, another program) gives the focus back to
    // the field that had it: no entry. The first field of a window being shown gets its focus
    // the same way, and that is an entry like any other.
    if (e->reason() == Qt::ActiveWindowFocusReason && enPausa_) {
        enPausa_ = false;
        return;
    }
    enPausa_ = false;
    ultimaTecla_ = 0;
    MuestraAyuda(help_);
    emit GotFocus();
}

bool sText::VentanaQueSeCierra() const
{
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (w->isWindow()) return !w->isVisible();
        // A form in the main window closes itself, hiding before its sub-window does.
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
            return !w->isVisible() || !sub->isVisible();
    }
    return false;
}

void sText::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (soltando_) return;  // the field is letting the user go on (below)
    const auto razon = e->reason();
    if (razon == Qt::PopupFocusReason) return;
    if (razon == Qt::ActiveWindowFocusReason) {
        enPausa_ = true;  // the window went away with the focus here; the field is not left
        return;
    }
    // The window closes with the focus here: the user did not leave the field, so its checks,
    // and the messages of a field never typed in, do not run. Only the window itself counts (a
    // top-level window or its sub-window in the main window): a tab or frame of it hidden while
    // the window stays leaves the field as any other move does, or the value would reach a save
    // unchecked.
    if (VentanaQueSeCierra()) return;
    const QPointer<QWidget> destino = QApplication::focusWidget();
    switch (ClaseDestino(this, destino)) {
    case DestinoFoco::Fuera:
        // The frame of its window (its title bar, its close box) or another window: not left.
        enPausa_ = true;
        return;
    case DestinoFoco::Salida:
        // Leaving for the window's exit: the window goes, and no check holds it back (a save
        // still checks what it saves).
        MuestraAyuda(QString());
        return;
    case DestinoFoco::Ventana: break;
    }
    // Tab and mouse were checked before the focus moved; a move made by the program or a
    // shortcut is checked now, and a refused value takes the focus back.
    if (HayCambioPendiente() && !AceptaCambio()) {
        if (razon == Qt::MouseFocusReason) FiltroRaton::descartaClic = true;
        PonFocoAlTerminar(this);
        return;
    }
    Sale(destino, razon);
}

void sText::Sale(QWidget* destino, Qt::FocusReason razon)
{
    // Leaving again with the text whose problem the form's check told: the check runs, but
    // its boxes go to the status line and it does not keep the user here.
    const bool repetido = rechazo_ == Rechazo::Salida && text() == rechazado_;
    const int cajas = CajasDeAvisoMostradas();
    const QPointer<sText> vivo = this;
    {
        std::optional<CajasComoAvisos> comoAvisos;
        if (repetido) comoAvisos.emplace();
        enSalida_ = true;
        MuestraAyuda(QString());
        emit LostFocus();
    }
    if (vivo) enSalida_ = false;
    if (!vivo) return;
    if (repetido) {
        // Where the check takes the focus back, at once or once its handler has ended, the
        // focus goes on where the user was going.
        const QPointer<QWidget> a = destino;
        const auto sigue = [this, a, razon] {
            if (!a || !a->isVisible() || !a->isEnabled() || window()->focusWidget() != this) return;
            soltando_ = true;
            a->setFocus(razon);
            soltando_ = false;
        };
        sigue();
        QTimer::singleShot(0, this, sigue);
        return;
    }
    // The check told a problem in a box (and kept the user here, at once or after its handler):
    // told once.
    if (CajasDeAvisoMostradas() != cajas) {
        rechazado_ = text();
        rechazo_ = Rechazo::Salida;
    } else {
        rechazo_ = Rechazo::Ninguno;
    }
}

void sText::AgregaElemento(const QString& texto, const QString&, const QVariant& codigo, const QVariant& numero)
{
    elementos_.push_back({texto, codigo, numero});
    if (modeloLista_) {
        QStringList l = modeloLista_->stringList();
        l << texto;
        modeloLista_->setStringList(l);
    }
}

void sText::LimpiaElementos()
{
    elementos_.clear();
    if (modeloLista_) modeloLista_->setStringList({});
    if (tipo_ == ListaFija) setText(QString());
}

int sText::Seleccion() const
{
    const QString t = text();
    if (t.isEmpty()) return 0;
    for (size_t i = 0; i < elementos_.size(); ++i)
        if (elementos_[i].texto == t) return int(i) + 1;
    return 0;
}

void sText::setSeleccion(int i)
{
    if (i >= 1 && i <= int(elementos_.size())) setText(elementos_[i - 1].texto);
    else setText(QString());
}

QVariant sText::ClaveElemento(int i) const
{
    if (i < 1 || i > int(elementos_.size())) return {};
    const auto& el = elementos_[i - 1];
    if (el.codigo.isValid() && !el.codigo.toString().isEmpty()) return el.codigo;
    if (el.numero.isValid() && !el.numero.toString().isEmpty()) return el.numero;
    return i;
}

QString sText::Elemento(int i) const
{
    if (i < 1 || i > int(elementos_.size())) return {};
    return elementos_[i - 1].texto;
}

void sText::AbreLista()
{
    if (!completador_ || elementos_.empty()) return;
    completador_->setCompletionPrefix(QString());
    completador_->complete();
}

void sText::MueveSeleccion(int paso)
{
    const int n = int(elementos_.size());
    if (n == 0) return;
    int i = Seleccion() + paso;
    if (i < 1) i = 1;
    if (i > n) i = n;
    EligeTexto(elementos_[i - 1].texto);
}

void sText::BuscaEnCatalogo(bool porClave)
{
    emit AntesCatalogo();
    auto& ado = datos::AdoPrincipal();
    const auto* cat = ado.Catalogo(catalogo_);
    if (!cat || !Buscador()) return;
    PeticionBusqueda p;
    p.catalogo = cat;
    p.columnaClave = adoCampo_;
    p.restriccion = RestriccionCompleta();
    p.porClave = porClave;
    p.textoInicial = text();
    p.padre = window();
    const auto elegida = Buscador()(p);
    if (!elegida) return;
    EligeTexto(elegida->trimmed());
    AceptaCambio();
}

}  // namespace provexa::controles
