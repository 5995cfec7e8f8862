#include "requests/forms/solalmacen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>

#include "budget/enlace_contable.h"
#include "budget/mascaras_contables.h"
#include "budget/nombres_contables.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/codigos_solicitud.h"
#include "requests/folio_solicitud.h"
#include "requests/impresion_almacen.h"
#include "requests/impresion_solicitud.h"
#include "requests/reglas_encabezado.h"
#include "requests/validaciones_solicitud.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/forms/localizar.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

int32_t ClaveDeCampo(const sText* t) { return t->TextoSinFormato().trimmed().toInt(); }

}  // namespace

SolAlmacen::SolAlmacen(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("SolAlmacen"));
    setWindowTitle(almacen::textos::kCaptionAlmacen);
    setAttribute(Qt::WA_DeleteOnClose);
    con_ = gConexion;
    apertura_ = AperturaSolicitud::Captura();
    config_ = almacen::ConfiguracionAlmacen::DeSesion();
    lineas_ = std::make_unique<ControladorSolicitud>(con_, apertura_, ConfiguracionSolicitud::DeSesion());
    lineas_->MaxRenglonesSMS = MaxRenglonesDe(config_.maxRenCaptura);
    if (config_.enlaceContable) {
        AbreConexionContable();
        if (!ConexionContableAbierta()) {
            Mensaje(QStringLiteral("NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de "
                                   "Vantrel, entre a DATOS GENERALES - EMPRESA y registre la base de datos..."),
                    Icono::Critico, QStringLiteral("ERROR"));
            return;
        }
        if (LeeMascaraContable(kTipoCCosto).isEmpty()) config_.cajasCCostoVisibles = false;
    }
    const CParametros& p = Parametros();
    const bool ocultaCC = p.EMP_PttosValidarSoloCuenta || p.EMP_PttosValidarCuentayCCosto;
    lineas_->lineas.disposicion = almacen::DisponeRejillaAlmacen(config_.enlaceContable, gLongitudesCuenta,
                                                                 gLongitudesCCosto, ocultaCC, config_.usaMetas, 12800);
    lineas_->config.nivelesCuenta = std::max(1, lineas_->lineas.disposicion.nivelesCuenta);
    lineas_->config.nivelesCCosto = std::max(1, lineas_->lineas.disposicion.nivelesCCosto);
    // The request form's quotation check goes by the material request's folio: the host has none.
    lineas_->encabezado.folio = 0;
    Construye();
    Conecta();
    FG->Dispone();
    preparada_ = true;
    Alta();
}

SolAlmacen::~SolAlmacen() = default;

void SolAlmacen::Construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(almacen::textos::kTituloAlmacen);
    raiz->addWidget(NewSkin1);
    auto etiqueta = [this](const QString& nombre, const QString& texto = {}) {
        auto* l = new sLabel(this, nombre);
        l->setCaption(texto);
        return l;
    };
    auto campo = [this](const QString& nombre, int tipo, int ancho = 0) {
        auto* t = new sText(this, nombre, tipo);
        if (ancho > 0) t->setMaximumWidth(ancho);
        return t;
    };
    const CParametros& p = Parametros();
    auto caption = [](const QString& parametro, const QString& omision) {
        return parametro.trimmed().isEmpty() ? omision : parametro;
    };

    auto* g = new QGridLayout;
    g->addWidget(etiqueta(QString(), QStringLiteral("Folio")), 0, 0);
    txtConsecutivo = campo(QStringLiteral("txtConsecutivo"), sText::Numero, 90);
    txtConsecutivo->setAlineacion(1);
    txtConsecutivo->setHelp(QStringLiteral("Número del consecutivo de la SOLICITUD de MATERIALES y SERVICIOS"));
    g->addWidget(txtConsecutivo, 0, 1);
    MensajeALTA = etiqueta(QStringLiteral("MensajeALTA"), QStringLiteral("ALTA DE SOLICITUD"));
    MensajeALTA->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    g->addWidget(MensajeALTA, 0, 2);
    g->addWidget(etiqueta(QString(), QStringLiteral("Fecha captura")), 0, 3);
    lblFechaCaptura = etiqueta(QStringLiteral("lblFechaCaptura"));
    g->addWidget(lblFechaCaptura, 0, 4);
    g->setColumnStretch(5, 1);
    raiz->addLayout(g);

    auto* u = new QGridLayout;
    int r = 0;
    auto fila = [&](const QString& nombreCaption, const QString& texto, QWidget* clave, QWidget* nombre) {
        u->addWidget(etiqueta(nombreCaption, texto), r, 0);
        u->addWidget(clave, r, 1);
        if (nombre) u->addWidget(nombre, r, 2);
        ++r;
    };
    txtClaveDire = campo(QStringLiteral("txtClaveDire"), sText::Numero, 70);
    txtClaveDire->setHelp(QStringLiteral("Clave de la dirección de área, de 1 a 9999."));
    lblNomTitDire = etiqueta(QStringLiteral("lblNomTitDire"));
    txtClaveSubDire = campo(QStringLiteral("txtClaveSubDire"), sText::Numero, 70);
    lblNomTitSubDire = etiqueta(QStringLiteral("lblNomTitSubDire"));
    txtClaveDepa = campo(QStringLiteral("txtClaveDepa"), sText::Numero, 70);
    txtClaveDepa->setHelp(QStringLiteral("Clave del centro de costo, de 1 a 9999."));
    lblNomTitDepa = etiqueta(QStringLiteral("lblNomTitDepa"));
    TxtSolicitud[1] = campo(QStringLiteral("TxtSolicitud(1)"), sText::Numero, 70);
    TxtSolicitud[1]->setHelp(QStringLiteral("Especifique en donde se utilizará lo solicitado, hasta 250 caracteres."));
    lblUsoEn = etiqueta(QStringLiteral("lblUsoEn"));
    stxtCES = campo(QStringLiteral("stxtCES(1)"), sText::Numero, 70);
    stxtCES->setHelp(QStringLiteral("Clave del Tipo de Destino:  de 1 a 999. Catálogo <F2> Alfabético  <F3> Numérico."));
    slblCES = etiqueta(QStringLiteral("slblCES(1)"));
    TxtSolicitud[2] = campo(QStringLiteral("TxtSolicitud(2)"), sText::Texto);
    TxtSolicitud[2]->setMaxLength(1000);
    TxtSolicitud[2]->setHelp(QStringLiteral("Observaciones que desee añadir a la solicitud, hasta 1000 caracteres."));
    fila(QStringLiteral("lblCaption0"), caption(p.EMP_NombreDireccion, QStringLiteral("Dirección")), txtClaveDire,
         lblNomTitDire);
    fila(QStringLiteral("lblCaption1"), caption(p.EMP_NombreSubDireccion, QStringLiteral("SubDirección")),
         txtClaveSubDire, lblNomTitSubDire);
    fila(QStringLiteral("lblCaption2"), caption(p.EMP_NombreDepartamento, QStringLiteral("Departamento")), txtClaveDepa,
         lblNomTitDepa);
    fila(QStringLiteral("lblCaption3"), caption(p.EMP_NombreEntregarEn, QStringLiteral("Almacen")), TxtSolicitud[1],
         lblUsoEn);
    fila(QStringLiteral("sLabel1"), caption(p.EMP_NombreParaUsarEn, QStringLiteral("Para usar en")), stxtCES, slblCES);
    u->addWidget(etiqueta(QString(), QStringLiteral("Quien recibe")), r, 0);
    u->addWidget(TxtSolicitud[2], r++, 1, 1, 2);
    txtCentroCOSTO = campo(QStringLiteral("txtCentroCOSTO(0)"), sText::Texto, 160);
    txtCentroCOSTO->setHelp(QStringLiteral("Centro de costo,  6 dígitos, ejemplo : 050200"));
    auto* lblCentro = etiqueta(QStringLiteral("lblCentroCosto"), QStringLiteral("Centro de Costo"));
    u->addWidget(lblCentro, r, 0);
    u->addWidget(txtCentroCOSTO, r++, 1);
    lblCentro->setVisible(config_.cajasCCostoVisibles);
    txtCentroCOSTO->setVisible(config_.cajasCCostoVisibles);
    u->setColumnStretch(2, 1);
    raiz->addLayout(u);

    lblNOMCTAS = etiqueta(QStringLiteral("lblNOMCTAS"));
    raiz->addWidget(lblNOMCTAS);
    FG = new RejillaSMS(*lineas_, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setMinimumHeight(9 * 20 + 26);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    auto* marco = new controles::sFrame(QStringLiteral("Situación"), this);
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(4, 2, 4, 2);
    for (int i = 1; i <= 5; ++i) {
        auto* o = new QRadioButton(kNombresSituacion[size_t(i)], marco);
        o->setObjectName(QStringLiteral("Option3(%1)").arg(i));
        o->setEnabled(false);
        Option3[size_t(i)] = o;
        h->addWidget(o);
    }
    pie->addWidget(marco);
    pie->addWidget(etiqueta(QString(), QStringLiteral("Fecha")));
    lblFechaSituacion = etiqueta(QStringLiteral("lblFechaSituacion"));
    pie->addWidget(lblFechaSituacion);
    pie->addWidget(etiqueta(QString(), QStringLiteral("Hora")));
    lblHoraSituacion = etiqueta(QStringLiteral("lblHoraSituacion"));
    pie->addWidget(lblHoraSituacion);
    pie->addStretch(1);
    BtnObservacionesDirector = new sButton(QStringLiteral("Observaciones"), this, QStringLiteral("BtnObservacionesDirector"));
    BtnObservacionesDirector->setVisible(false);
    pie->addWidget(BtnObservacionesDirector);
    btnIMPRIMIR = new sButton(QStringLiteral("Imp.SMS"), this, QStringLiteral("btnIMPRIMIR"));
    btnIMPRIMIR->setEnabled(false);
    pie->addWidget(btnIMPRIMIR);
    raiz->addLayout(pie);

    FraObervaciones = new controles::sFrame(QString(), this, QStringLiteral("FraObervaciones"));
    auto* ho = new QHBoxLayout(FraObervaciones);
    txtObservaciones = campo(QStringLiteral("txtObservaciones"), sText::Texto);
    txtObservaciones->setReadOnly(true);
    ho->addWidget(txtObservaciones);
    FraObervaciones->setVisible(false);
    raiz->addWidget(FraObervaciones);

    BtnBarra1 = new ui::BtnBarra(this);
    BtnBarra1->setObjectName(QStringLiteral("BtnBarra1"));
    BtnBarra1->setMinimumHeight(44);
    raiz->addWidget(BtnBarra1);
    resize(900, 620);
}

void SolAlmacen::Conecta()
{
    connect(txtConsecutivo, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_) return;
        const QString t = txtConsecutivo->TextoSinFormato().trimmed();
        if (!t.isEmpty() && t.toInt() < 1) {
            Mensaje(almacen::textos::kFolioMenorAUno, Icono::Informacion, almacen::textos::kTituloAlmacen);
            *cancelar = true;
        }
    });
    connect(txtConsecutivo, &sText::Modificado, this, [this] {
        if (mostrando_) return;
        const QString t = txtConsecutivo->TextoSinFormato().trimmed();
        if (t.isEmpty()) Alta();
        else if (t.toInt() != sol_.encabezado.folio || sol_.nueva) BuscaFolio(t.toInt());
    });
    connect(txtConsecutivo, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == Qt::Key_Escape) {
            *tecla = 0;
            close();
        }
    });
    auto clave = [this](sText* t, auto asigna) {
        connect(t, &sText::Modificado, this, [this, t, asigna] {
            if (mostrando_) return;
            asigna(ClaveDeCampo(t));
            CambioEncabezado();
        });
    };
    clave(txtClaveDire, [this](int32_t v) {
        sol_.encabezado.direccion = v;
        sol_.encabezado.subdireccion = 0;
    });
    clave(txtClaveSubDire, [this](int32_t v) { sol_.encabezado.subdireccion = v; });
    clave(txtClaveDepa, [this](int32_t v) { sol_.encabezado.departamento = v; });
    clave(TxtSolicitud[1], [this](int32_t v) { sol_.encabezado.almacen = v; });
    clave(stxtCES, [this](int32_t v) { sol_.encabezado.destino = v; });
    connect(TxtSolicitud[2], &sText::Modificado, this, [this] {
        if (mostrando_) return;
        sol_.encabezado.recibe = TxtSolicitud[2]->Text().toString();
        cambios_ = true;
        MuestraBarra();
    });
    connect(txtCentroCOSTO, &sText::Modificado, this, [this] {
        if (mostrando_) return;
        sol_.encabezado.centroCosto = txtCentroCOSTO->Text().toString().trimmed();
        CambioEncabezado();
    });
    // The refusals of the header keys.
    connect(txtClaveDire, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_ || ClaveDeCampo(txtClaveDire) >= 1) return;
        Mensaje(textos::cabecera::kFaltaDireccion, Icono::Critico, textos::cabecera::kTituloERROR);
        *cancelar = true;
    });
    connect(txtClaveDepa, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_ || ClaveDeCampo(txtClaveDepa) >= 1) return;
        Mensaje(textos::cabecera::kFaltaDepartamento, Icono::Critico, textos::cabecera::kTituloERROR);
        *cancelar = true;
    });
    connect(TxtSolicitud[1], &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_ || !TxtSolicitud[1]->TextoSinFormato().trimmed().isEmpty()) return;
        Mensaje(textos::cabecera::kFaltaEntregarEn, Icono::Critico, textos::cabecera::kTituloERROR);
        *cancelar = true;
    });
    connect(stxtCES, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_) return;
        const ValidacionDestino v =
            ValidaDestino(con_, ClaveDeCampo(stxtCES), ClaveDeCampo(txtClaveDire), config_.almacenUsuario);
        if (v.resultado == ResultadoDestino::Valido || v.resultado == ResultadoDestino::Fallo) return;
        if (v.resultado == ResultadoDestino::SinClave)
            Mensaje(textos::kFaltaDestino, Icono::Informacion, textos::kTituloFaltaDestino);
        else
            Mensaje(MensajeDestino(v.resultado), Icono::Informacion, almacen::textos::kTituloAlmacen);
        *cancelar = true;
    });
    connect(txtCentroCOSTO, &sText::Validar, this, [this](const QVariant&, bool* cancelar) {
        if (mostrando_ || txtCentroCOSTO->Text().toString().trimmed().isEmpty()) return;
        const PermisoCCosto permiso =
            CentroCostoPermitido(txtCentroCOSTO->Text().toString().trimmed(), config_.centrosUsuario);
        if (permiso == PermisoCCosto::Permitido) return;
        Mensaje(MensajePermisoCCosto(permiso), Icono::Critico, QStringLiteral("Válida Centros de Costos"));
        *cancelar = true;
    });
    for (int i = 1; i <= 5; ++i)
        connect(Option3[size_t(i)], &QRadioButton::clicked, this, [this, i] { EligeSituacion(i); });

    // The grid: the request form's line rules over the host.
    connect(FG, &RejillaSMS::Efecto, this, [this](const EfectoRenglon& e) {
        if (e.ayuda) controles::MuestraAyuda(*e.ayuda);
        if (e.nombre) lblNOMCTAS->setCaption(*e.nombre);
        if (e.barraCaptura || lineas_->HayCambiosSMS) cambios_ = true;
        MuestraBarra();
        if (e.foco == FocoRenglon::Barra) BtnBarra1->setFocus();
        if (e.busqueda != BusquedaRenglon::Producto) return;
        const CeldaRejilla celda = FG->Cursor();
        ui::Localizar dlg(this);
        dlg.FldTipoDB = false;
        dlg.FldEnca = QStringLiteral("Catálogo de PRODUCTOS");
        dlg.DabaseName = QStringLiteral("GEN_Producto");
        dlg.FldName = QStringLiteral("PRD_Descripcion");
        dlg.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
        dlg.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
        dlg.FldFind = 1;
        dlg.CodigoSalida = 0;
        lineas_->lineas.SinValidarSMS = true;
        dlg.exec();
        lineas_->lineas.SinValidarSMS = false;
        if (dlg.CodigoSalida.typeId() == QMetaType::QString && !dlg.CodigoSalida.toString().trimmed().isEmpty())
            FG->TecleaEnCelda(celda.fila, 0, dlg.CodigoSalida.toString());
        if (FG->isEnabled()) FG->setFocus();
    });
    connect(FG, &RejillaSMS::EncabezadoIncompleto, this, [this](ReglasRenglonesSMS::FaltaEncabezado falta) {
        QApplication::beep();
        QWidget* campo = falta == ReglasRenglonesSMS::FaltaEncabezado::Direccion      ? txtClaveDire
                         : falta == ReglasRenglonesSMS::FaltaEncabezado::Departamento ? txtClaveDepa
                         : falta == ReglasRenglonesSMS::FaltaEncabezado::EntregarEn   ? TxtSolicitud[1]
                                                                                      : txtCentroCOSTO;
        if (campo && campo->isEnabled() && campo->isVisible()) PonFoco(campo);
    });

    connect(BtnBarra1, &ui::BtnBarra::btnALTAClick, this, [this] { Alta(); });
    connect(BtnBarra1, &ui::BtnBarra::btnOTROClick, this, [this] { Otro(); });
    connect(BtnBarra1, &ui::BtnBarra::btnGUARDARClick, this, [this] { Grabar(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCERRARClick, this, [this] { close(); });
    connect(BtnBarra1, &ui::BtnBarra::btnCambioClick, this, [this] {
        if (!FG->isEnabled()) return;
        FG->PonCursor({std::max(1, lineas_->lineas.RenglonesSMS), 0});
        FG->setFocus();
    });
    connect(btnIMPRIMIR, &sButton::clicked, this, [this] { Imprime(); });
    connect(BtnObservacionesDirector, &sButton::clicked, this,
            [this] { FraObervaciones->setVisible(!FraObervaciones->isVisible()); });
}

void SolAlmacen::Limpia()
{
    const DisposicionRejilla disposicion = lineas_->lineas.disposicion;
    sol_ = almacen::SolicitudAlmacen();
    sol_.lineas.disposicion = disposicion;
    lineas_->lineas.Limpia();
    lineas_->lineas.filasRejilla = ModeloLineasSMS::kFilasVisibles;
    lineas_->HayCambiosSMS = false;
    cambios_ = false;
    lblNOMCTAS->setCaption(QString());
}

void SolAlmacen::Nueva(int32_t folio)
{
    Limpia();
    bool ok = false;
    const int32_t reservado = ReservaFolioSMS(*con_, folio, ok);
    if (!ok) ManejaErrorBD(con_);
    almacen::EncabezadoAlmacen& e = sol_.encabezado;
    e.folio = ok ? reservado : folio;
    e.fecha = e.fechaSituacion = QDate::currentDate();
    e.horaSituacion = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    e.situacion = situacion::kEnValoracion;
    sol_.nueva = true;
    Muestra();
}

void SolAlmacen::Alta()
{
    if (cambios_ && !PreguntaGuardar()) return;
    bool ok = false;
    const int32_t folio = almacen::SiguienteDOCTO(*con_, ok);
    if (!ok) {
        const QList<sql::ErrorBD> errores = con_->Errors();
        Mensaje(QStringLiteral("Proc: SiguienteDOCTO: %1 %2")
                    .arg(errores.isEmpty() ? 0 : errores.first().nativo)
                    .arg(errores.isEmpty() ? QString() : errores.first().descripcion),
                Icono::Critico, QStringLiteral("ERROR-3"));
        return;
    }
    Nueva(folio);
    if (txtClaveDire->isVisible()) PonFoco(txtClaveDire);
}

void SolAlmacen::Otro()
{
    if (cambios_ && !PreguntaGuardar()) return;
    Alta();
    PonFoco(txtConsecutivo);
}

bool SolAlmacen::PreguntaGuardar()
{
    if (lineas_->lineas.RenglonesSMS < 1) return true;
    if (Pregunta(textos::kPreguntaGuardar, textos::kTituloGuardar, Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return true;
    // The question saves directly, without the toolbar's checks.
    sol_.lineas = lineas_->lineas;
    return almacen::GuardaDATOS(con_, sol_, apertura_, config_).guardada;
}

void SolAlmacen::BuscaFolio(int32_t folio)
{
    if (folio < 1) return;
    almacen::SolicitudAlmacen cargada;
    cargada.lineas.disposicion = lineas_->lineas.disposicion;
    switch (almacen::CargaSolicitudAlmacen(con_, folio, apertura_, config_, cargada)) {
    case almacen::ResultadoBusqueda::Fallo: return;
    case almacen::ResultadoBusqueda::NoCorresponde:
        Mensaje(textos::kNoCorrespondeUsuario, Icono::Informacion, almacen::textos::kCaptionAlmacen);
        Alta();
        PonFoco(txtConsecutivo);
        return;
    case almacen::ResultadoBusqueda::NoExiste: Alta(); return;
    case almacen::ResultadoBusqueda::Cargada: break;
    }
    LiberaFolioSMS(*con_);
    Limpia();
    sol_ = cargada;
    lineas_->lineas = sol_.lineas;
    Muestra();
    const int sit = sol_.encabezado.situacion;
    if (sit == situacion::kAutorizadaDireccion || sit == situacion::kAutorizadaSubdireccion) {
        const QString texto = sit == situacion::kAutorizadaDireccion ? textos::kAutorizadaDirector : textos::kAutorizadaSubdirector;
        if (Pregunta(texto, textos::kTituloAutorizada, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si) Imprime();
        else Alta();
    }
}

bool SolAlmacen::Grabar()
{
    sol_.lineas = lineas_->lineas;
    if (const auto falla = almacen::ValidaGuardado(con_, sol_, apertura_, config_)) {
        if (!falla->mensaje.isEmpty()) Mensaje(falla->mensaje, falla->icono, falla->titulo);
        QWidget* foco = nullptr;
        switch (falla->foco) {
        case CampoEncabezado::Direccion: foco = txtClaveDire; break;
        case CampoEncabezado::Departamento: foco = txtClaveDepa; break;
        case CampoEncabezado::EntregarEn: foco = TxtSolicitud[1]; break;
        case CampoEncabezado::Destino: foco = stxtCES; break;
        case CampoEncabezado::CentroCosto: foco = txtCentroCOSTO; break;
        case CampoEncabezado::Rejilla: foco = FG; break;
        default: break;
        }
        if (foco && foco->isVisible() && foco->isEnabled()) PonFoco(foco);
        return false;
    }
    const bool nueva = sol_.nueva;
    if (!almacen::GuardaDATOS(con_, sol_, apertura_, config_).guardada) return false;
    lineas_->lineas = sol_.lineas;
    cambios_ = false;
    Muestra();
    if (config_.nombreEmpresa.contains(QStringLiteral("Brastemo"))) return true;
    if (nueva && Pregunta(textos::guardado::kPreguntaImprimir, textos::guardado::kTituloImprimir, Botones::SiNo,
                          Icono::Pregunta, 1) == Respuesta::Si)
        Imprime();
    Alta();
    PonFoco(txtConsecutivo);
    return true;
}

void SolAlmacen::Imprime()
{
    sol_.lineas = lineas_->lineas;
    controles::MuestraAyuda(QString());
    const bool impreso = almacen::ImprimeSolicitudAlmacen(
        con_, sol_, config_,
        [this] { return ui::EligeFormatoImpresion(QStringLiteral(".SOL"), textos::kTituloImpresionSolicitud, this); },
        gImpresora);
    if (impreso && almacen::LimpiaTrasImprimir(sol_, apertura_)) Alta();
}

void SolAlmacen::EligeSituacion(int i)
{
    if (mostrando_) return;
    almacen::EncabezadoAlmacen& e = sol_.encabezado;
    e.situacion = i;
    e.fechaSituacion = QDate::currentDate();
    e.horaSituacion = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    cambios_ = true;
    Muestra();
}

void SolAlmacen::CambioEncabezado()
{
    cambios_ = true;
    Nombra();
    Muestra();
}

void SolAlmacen::Nombra()
{
    if (!almacen::NombraEncabezadoAlmacen(con_, sol_.encabezado, config_.almacenUsuario)) return;
    if (config_.enlaceContable && !sol_.encabezado.centroCosto.isEmpty())
        lblNOMCTAS->setCaption(BuscaNombreCCosto(sol_.encabezado.centroCosto));
}

void SolAlmacen::MuestraBarra()
{
    // A new request offers only Salir until a line has its quantity.
    const bool edicion = !sol_.nueva || lineas_->lineas.RenglonesSMS > 0;
    BtnBarra1->setViCANCELAR(false);
    BtnBarra1->setUpALTA(edicion);
    BtnBarra1->setUpBAJA(false);
    BtnBarra1->setUpCAMBIO(edicion && FG->isEnabled());
    BtnBarra1->setUpINICIO(false);
    BtnBarra1->setUpANTERIOR(false);
    BtnBarra1->setUpSIGUIENTE(false);
    BtnBarra1->setUpFIN(false);
    BtnBarra1->setUpBUSCAR(false);
    BtnBarra1->setUpOTRO(edicion);
    BtnBarra1->setUpGUARDAR(edicion);
    BtnBarra1->setUpCERRAR(true);
}

void SolAlmacen::Muestra()
{
    mostrando_ = true;
    const almacen::EncabezadoAlmacen& e = sol_.encabezado;
    auto clave = [](int32_t v) { return v > 0 ? QVariant(v) : QVariant(QString()); };
    txtConsecutivo->setText(e.folio > 0 ? QVariant(e.folio) : QVariant(QString()));
    MensajeALTA->setVisible(sol_.nueva);
    lblFechaCaptura->setCaption(e.fecha.isValid() ? e.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    txtClaveDire->setText(clave(e.direccion));
    lblNomTitDire->setCaption(e.direccion > 0 ? e.etiquetaDire : QString());
    txtClaveSubDire->setText(clave(e.subdireccion));
    lblNomTitSubDire->setCaption(e.subdireccion > 0 ? e.etiquetaSubDire : QString());
    txtClaveDepa->setText(clave(e.departamento));
    lblNomTitDepa->setCaption(e.departamento > 0 ? e.etiquetaDepa : QString());
    TxtSolicitud[1]->setText(clave(e.almacen));
    lblUsoEn->setCaption(e.almacen > 0 ? e.nombreAlmacen : QString());
    stxtCES->setText(clave(e.destino));
    slblCES->setCaption(e.destino > 0 ? e.etiquetaDestino : QString());
    TxtSolicitud[2]->setText(e.recibe);
    txtCentroCOSTO->setText(e.centroCosto);
    // Only a stored request "En valoración" is edited outside the authorisation and purchasing modes.
    const bool editable = sol_.nueva || e.situacion == situacion::kEnValoracion;
    for (QWidget* w : std::initializer_list<QWidget*>{txtClaveDire, txtClaveSubDire, txtClaveDepa})
        w->setEnabled(editable);
    TxtSolicitud[1]->setEnabled(editable && e.direccion > 0);
    TxtSolicitud[2]->setEnabled(editable && e.direccion > 0);
    for (int i = 1; i <= 5; ++i) {
        Option3[size_t(i)]->setChecked(e.situacion == i);
        Option3[size_t(i)]->setStyleSheet(e.situacion == i && !sol_.nueva ? QStringLiteral("background: #FFFF00;")
                                                                          : QString());
    }
    lblFechaSituacion->setCaption(e.fechaSituacion.isValid() ? e.fechaSituacion.toString(QStringLiteral("dd/MM/yyyy"))
                                                             : QString());
    lblHoraSituacion->setCaption(e.horaSituacion);
    btnIMPRIMIR->setEnabled(!sol_.nueva);
    // The host carries the header keys the line rules read.
    EncabezadoSolicitud& h = lineas_->encabezado;
    h.folio = 0;
    h.direccion = e.direccion;
    h.departamento = e.departamento;
    h.entregarEn = e.almacen;
    h.destino = e.destino;
    h.centroCosto = e.centroCosto;
    h.cuentaMayor = 1;  // a warehouse request has no ledger account of its own
    h.fechaCaptura = e.fecha;
    FG->setEnabled(editable && e.departamento > 0 && e.almacen > 0);
    FG->Modelo()->Refresca();
    MuestraBarra();
    mostrando_ = false;
}

void SolAlmacen::closeEvent(QCloseEvent* e)
{
    if (cambios_ && Pregunta(textos::kPreguntaSalir, textos::kTituloSalir, Botones::SiNo, Icono::Pregunta, 1) !=
                        Respuesta::Si) {
        e->ignore();
        BtnBarra1->setFocus();
        return;
    }
    LiberaFolioSMS(*con_);
    if (config_.enlaceContable) CierraConexionContable();
    controles::MuestraAyuda(QString());
    e->accept();
}

}  // namespace provexa::solicitudes
