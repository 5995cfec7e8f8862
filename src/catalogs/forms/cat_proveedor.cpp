#include "catalogs/forms/cat_proveedor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalogs/impresion_proveedores.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/teclado.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "ui/busqueda.h"
#include "ui/forms/localizar.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::catalogos {

using controles::sButton;
using controles::sCheck;
using controles::sFrame;
using controles::sLabel;
using controles::sText;

using ui::Opcion;

namespace {


// A date field counts as empty while it holds the empty date (before 1900).
QDate FechaDe(const sText* campo)
{
    const QDate d = campo->Text().toDate();
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

}  // namespace

CatProveedor::CatProveedor(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("CatProveedor"));
    auto* capa = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this);
    NewSkin1->setCaption(QStringLiteral("Catálgo de Proveedores"));
    setWindowTitle(QStringLiteral("Catálogo de Proveedores"));
    capa->addWidget(NewSkin1);

    auto* arriba = new QHBoxLayout;
    auto* catalogo = new sFrame(QStringLiteral(" Catálogo:"), this, QStringLiteral("Frame1"));
    auto* capaCatalogo = new QVBoxLayout(catalogo);
    optCompleto = Opcion(QStringLiteral("Completo"), QStringLiteral("optCompleto"), catalogo);
    optClaveNombre = Opcion(QStringLiteral("Clave y   Nombre"), QStringLiteral("optClaveNombre"), catalogo);
    optCompleto->setChecked(true);
    capaCatalogo->addWidget(optCompleto);
    capaCatalogo->addWidget(optClaveNombre);
    arriba->addWidget(catalogo);

    auto* tipos = new sFrame(QStringLiteral(" Tipo de Proveedor:"), this, QStringLiteral("Frame2"));
    auto* capaTipos = new QVBoxLayout(tipos);
    chkLocal = new sCheck(QStringLiteral("Local"), tipos, QStringLiteral("chkLocal"));
    chkNacional = new sCheck(QStringLiteral("Nacional"), tipos, QStringLiteral("chkNacional"));
    chkExtranjero = new sCheck(QStringLiteral("Extranjero"), tipos, QStringLiteral("chkExtranjero"));
    for (sCheck* c : {chkLocal, chkNacional, chkExtranjero}) capaTipos->addWidget(c);
    arriba->addWidget(tipos);

    auto* orden = new sFrame(QStringLiteral(" Orden:"), this, QStringLiteral("Frame4"));
    auto* capaOrden = new QVBoxLayout(orden);
    optNumerico = Opcion(QStringLiteral("Numérico"), QStringLiteral("optNumerico"), orden);
    optAlfabetico = Opcion(QStringLiteral("Alfabético"), QStringLiteral("optAlfabetico"), orden);
    optNumerico->setChecked(true);
    capaOrden->addWidget(optNumerico);
    capaOrden->addWidget(optAlfabetico);
    arriba->addWidget(orden);
    capa->addLayout(arriba);

    auto* instruccion = new sLabel(this, QStringLiteral("Label1"));
    instruccion->setCaption(QStringLiteral(
        "Si deja los recuadros de abajo vacios, se asumirá que quiere imprimir todos los proveedores. O puede "
        "imprimir solo algunos seleccionándolos de acuerdo a la opción que más le convenga"));
    instruccion->setWordWrap(true);
    capa->addWidget(instruccion);

    auto* seleccion = new sFrame(QStringLiteral(" Selección:"), this, QStringLiteral("Frame3"));
    auto* rejilla = new QGridLayout(seleccion);
    int fila = 0;
    auto campo = [&](const QString& etiqueta, const QString& nombre, sLabel** descripcion = nullptr,
                     const QString& nombreDescripcion = {}) {
        auto* l = new sLabel(seleccion);
        l->setCaption(etiqueta);
        auto* c = new sText(seleccion, nombre);
        rejilla->addWidget(l, fila, 0);
        rejilla->addWidget(c, fila, 1);
        if (descripcion) {
            *descripcion = new sLabel(seleccion, nombreDescripcion);
            rejilla->addWidget(*descripcion, fila, 2);
        }
        ++fila;
        return c;
    };
    stClave = campo(QStringLiteral("Clave"), QStringLiteral("stClave"));
    stNombre = campo(QStringLiteral("Nombre"), QStringLiteral("stNombre"));
    stCiudad = campo(QStringLiteral("Ciudad"), QStringLiteral("stCiudad"));
    stMunicipio = campo(QStringLiteral("Municipio"), QStringLiteral("stMunicipio"));
    stEntidad = campo(QStringLiteral("Entidad Fed."), QStringLiteral("stEntidad"), &lblEntidad, QStringLiteral("lblEntidad"));
    stPais = campo(QStringLiteral("País"), QStringLiteral("stPais"));
    stCodigoPostal = campo(QStringLiteral("Código Postal"), QStringLiteral("stCodigoPostal"));
    stFechaAlta = campo(QStringLiteral("Fecha de Alta"), QStringLiteral("stFechaAlta"));
    stTipoPersona = campo(QStringLiteral("Tipo de Persona"), QStringLiteral("stTipoPersona"), &lblTipoPersona,
                          QStringLiteral("lblTipoPersona"));
    stTipoPersona->setEdit(sText::ListaLibre);
    stTipoPersona->AgregaElemento(QStringLiteral("PERSONA"));
    stTipoPersona->AgregaElemento(QStringLiteral("EMPRESA"));
    stGrupo = campo(QStringLiteral("Grupo"), QStringLiteral("stGrupo"), &lblGrupo, QStringLiteral("lblGrupo"));
    auto* rango = new sLabel(seleccion);
    rango->setCaption(QStringLiteral("Fecha de alta"));
    stFecha1 = new sText(seleccion, QStringLiteral("stFecha1"), sText::Fecha);
    stFecha2 = new sText(seleccion, QStringLiteral("stFecha2"), sText::Fecha);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(stFecha1);
    fechas->addWidget(stFecha2);
    rejilla->addWidget(rango, fila, 0);
    rejilla->addLayout(fechas, fila, 1, 1, 2);
    capa->addWidget(seleccion);

    auto* ejemplo = new sLabel(this, QStringLiteral("Label2"));
    ejemplo->setCaption(QStringLiteral("Escriba los rangos separados por guión       ó los  intervalos separados por coma.     "
                                       "Ejemplo 1,3,5-12,14,20-23"));
    ejemplo->setWordWrap(true);
    capa->addWidget(ejemplo);

    auto* botones = new QHBoxLayout;
    Imprimir = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("Imprimir"));
    Salir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("Salir"));
    botones->addStretch();
    botones->addWidget(Imprimir);
    botones->addWidget(Salir);
    capa->addLayout(botones);

    connect(Imprimir, &QPushButton::clicked, this, &CatProveedor::ImprimirClick);
    connect(Salir, &QPushButton::clicked, this, &QWidget::close);
    connect(stEntidad, &sText::Modificado, this, &CatProveedor::EntidadAceptada);
    connect(stTipoPersona, &sText::Modificado, this, &CatProveedor::TipoPersonaAceptado);
    connect(stGrupo, &sText::Modificado, this, &CatProveedor::GrupoAceptado);
    connect(stEntidad, &sText::KeyDown, this, [this](int* codigo, int) {
        if (*codigo != controles::kTeclaF3) return;
        *codigo = 0;
        BuscaEntidad();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{optCompleto, optClaveNombre, optNumerico, optAlfabetico, chkLocal,
                                                      chkNacional, chkExtranjero, Imprimir, Salir})
        w->installEventFilter(this);

    resize(640, 560);
}

void CatProveedor::EntidadAceptada()
{
    const QString t = stEntidad->TextoSinFormato().trimmed();
    if (!ui::EsNumerico(t)) {
        stEntidad->setText(QString());
        lblEntidad->setCaption(QString());
        return;
    }
    lblEntidad->setCaption(QString());
    if (Val(t) <= 0) return;
    const RecordsetRef rs = EjecutaSP(gConexion, false, QStringLiteral("SELECT ESA_Descripcion FROM GEN_Estado WHERE ESA_Clave = ?"),
                                      {qint64(Val(t))});
    if (rs && !rs->EOF_()) lblEntidad->setCaption(NuloATexto(rs->Campo(QStringLiteral("ESA_Descripcion"))));
    CierraRecordset(rs);
}

void CatProveedor::TipoPersonaAceptado()
{
    QString t = stTipoPersona->TextoSinFormato().trimmed();
    // A choice of the list stands for its number.
    if (t.compare(QLatin1String("PERSONA"), Qt::CaseInsensitive) == 0) t = QStringLiteral("1");
    else if (t.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0) t = QStringLiteral("2");
    const int valor = ui::EsNumerico(t) ? int(Val(t)) : 0;
    if (valor == 1 || valor == 2) {
        stTipoPersona->setText(QString::number(valor));
        lblTipoPersona->setCaption(valor == 1 ? QStringLiteral("PERSONA") : QStringLiteral("EMPRESA"));
        return;
    }
    stTipoPersona->setText(QString());
    lblTipoPersona->setCaption(QString());
}

void CatProveedor::GrupoAceptado()
{
    const QString t = stGrupo->TextoSinFormato().trimmed();
    const int valor = ui::EsNumerico(t) ? int(Val(t)) : 0;
    static const QString nombres[4] = {QString(), QStringLiteral("Prov. de BIENES"), QStringLiteral("Prov. de SERVICIOS"),
                                       QStringLiteral("Varios")};
    if (valor >= 1 && valor <= 3 && Val(t) == valor) {
        lblGrupo->setCaption(nombres[valor]);
        return;
    }
    stGrupo->setText(QString());
    lblGrupo->setCaption(QString());
}

void CatProveedor::BuscaEntidad()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::Localizar buscar(this);
    buscar.FldTipoDB = false;
    buscar.FldEnca = QStringLiteral("ENTIDAD FEDERATIVA");
    buscar.DabaseName = QStringLiteral("GEN_Estado");
    buscar.FldName = QStringLiteral("ESA_Descripcion");
    buscar.FldCve = QStringLiteral("ESA_Clave");
    buscar.FldCveMaxLen = 10;
    buscar.OrderBy = QStringLiteral("ESA_DEscripcion ASC");
    buscar.FldFind = 1;
    buscar.CodigoSalida = 0;
    QApplication::restoreOverrideCursor();
    buscar.exec();
    buscar.FldFind = 0;
    const QString clave = buscar.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || Val(clave) <= 0) return;
    stEntidad->setText(clave);
    EntidadAceptada();
    stEntidad->end(false);
}

void CatProveedor::ImprimirClick()
{
    FiltroCatalogoProveedores f;
    f.clave = stClave->TextoSinFormato();
    f.nombre = stNombre->TextoSinFormato();
    f.ciudad = stCiudad->TextoSinFormato();
    f.municipio = stMunicipio->TextoSinFormato();
    f.entidad = stEntidad->TextoSinFormato();
    f.pais = stPais->TextoSinFormato();
    f.codigoPostal = stCodigoPostal->TextoSinFormato();
    f.fechasAlta = stFechaAlta->TextoSinFormato();
    f.tipoPersona = stTipoPersona->TextoSinFormato();
    f.grupo = stGrupo->TextoSinFormato();
    f.local = chkLocal->isChecked();
    f.nacional = chkNacional->isChecked();
    f.extranjero = chkExtranjero->isChecked();
    f.altaDesde = FechaDe(stFecha1);
    f.altaHasta = FechaDe(stFecha2);
    f.completo = optCompleto->isChecked();
    f.alfabetico = optAlfabetico->isChecked();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    Imprimir->setEnabled(false);
    Salir->setEnabled(false);
    const ResultadoCatalogoProveedores r = ImprimeCatalogoProveedores(f);
    RestauraPuntero();
    Imprimir->setEnabled(true);
    Salir->setEnabled(true);

    // Each list field shows the list as the report read it.
    const std::pair<sText*, QString> listas[] = {{stClave, r.clave},           {stEntidad, r.entidad},
                                                 {stCodigoPostal, r.codigoPostal}, {stFechaAlta, r.fechasAlta},
                                                 {stTipoPersona, r.tipoPersona}, {stGrupo, r.grupo}};
    for (const auto& [campo, lista] : listas)
        if (!campo->TextoSinFormato().trimmed().isEmpty()) campo->setText(lista);
    if (r.estado == EstadoImpresion::SinRegistros) PonFoco(Imprimir);
}

bool CatProveedor::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn && w) {
        // Options and boxes show their tip on the help line; the print button clears it.
        controles::MuestraAyuda(w == Imprimir || w == Salir ? QString() : w->toolTip());
    } else if (e->type() == QEvent::KeyPress && w) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        const bool esc = k == Qt::Key_Escape;
        if (w == Imprimir && esc) {
            PonFoco(stClave);
            return true;
        }
        if (w == Salir && esc) {
            PonFoco(Imprimir);
            return true;
        }
        if (w != Imprimir && w != Salir && (enter || esc)) {
            int codigo = enter ? controles::kTeclaEnter : controles::kTeclaEsc;
            TeclaNavegacion(codigo);
            if (codigo == 0) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void CatProveedor::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::catalogos
