#include "works/forms/vd_frm_obras_x_contrato_cambio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/reloj_arena.h"

namespace provexa::obras {

using controles::sLabel;
using controles::sText;
namespace d = dato_obra;
namespace dc = dato_cambio;

namespace {

constexpr int kReprogramacionCambio = 0, kAmpliacionCambio = 1, kReduccionCambio = 2;

}  // namespace

VDfrmObrasXContratoCambio::VDfrmObrasXContratoCambio(QWidget* padre)
    : VDfrmObrasBase(QStringLiteral("VDfrmObrasXContratoCambio"), textos_movimiento::kTituloCambios, padre)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    ConstruyeCabecera(raiz);

    // The movement frame: the kind boxes and the fields of one change.
    auto* marco = new controles::sFrame(QStringLiteral("Movimiento"), this, QStringLiteral("fraMovimiento"));
    auto* g = new QGridLayout(marco);
    g->setVerticalSpacing(2);
    const auto etiqueta = [this](const QString& t) {
        auto* l = new sLabel(this);
        l->setCaption(t);
        return l;
    };
    lblFolioInterno = new sLabel(this, QStringLiteral("lblFolioInterno"));
    lblFolioInterno->setMinimumWidth(50);
    g->addWidget(etiqueta(QStringLiteral("Folio Movto:")), 0, 0);
    g->addWidget(lblFolioInterno, 0, 1);
    auto* cajas = new QHBoxLayout;
    const char* textos[] = {"Reprogramación", "Ampliación", "Reducción"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(textos[i]), this);
        c->setObjectName(QStringLiteral("CheckTipoCambio(%1)").arg(i));
        connect(c, &QCheckBox::clicked, this, [this, i] { ClickCaja(i); });
        CheckTipoCambio[size_t(i)] = c;
        cajas->addWidget(c);
    }
    g->addLayout(cajas, 0, 2, 1, 3);
    const struct {
        const char* caption;
        int tipo, largo, fila, col;
    } campos[] = {{"Oficio Modif.:", sText::Texto, 30, 1, 0},      {"Acuerdo Modif.:", sText::Texto, 30, 1, 2},
                  {"Fecha:", sText::Fecha, 0, 2, 0},               {"Periodo de ejecucion:", sText::Fecha, 0, 3, 0},
                  {"Al:", sText::Fecha, 0, 3, 2},                  {"Importe:", sText::Texto, 20, 2, 2}};
    for (int i = 0; i < 6; ++i) {
        const auto& c = campos[i];
        auto* t = new sText(this, QStringLiteral("txtDato(%1)").arg(dc::kOficioModif + i), c.tipo);
        if (c.largo > 0) t->setMaxLength(c.largo);
        t->setMinimumWidth(110);
        txtDato.push_back(t);
        g->addWidget(etiqueta(QString::fromUtf8(c.caption)), c.fila, c.col);
        g->addWidget(t, c.fila, c.col + 1);
        if (c.tipo == sText::Texto)
            connect(t, &sText::KeyPress, this, [](int* tecla) {
                if (*tecla > 0) *tecla = int(QChar(*tecla).toUpper().unicode());
            });
    }
    txtDato[dc::kImporte]->setAlineacion(1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    ConstruyeCifras(raiz, marco);
    ConstruyeBarra(raiz);

    connect(txtFolio, &sText::Modificado, this, [this] {
        if (silencio_ > 0) return;
        const int32_t folio = FolioEnPantalla();
        if (folio <= 0 || CargaContrato(folio, QString())) return;
        LimpiaContrato();
        txtDato[d::kContrato]->setFocus();
    });
    connect(txtDato[d::kContrato], &sText::Modificado, this, [this] {
        if (silencio_ > 0 || cargado_) return;
        const QString numero = txtDato[d::kContrato]->TextoSinFormato().trimmed();
        if (!numero.isEmpty()) CargaContrato(0, numero);
    });
    connect(txtDato[dc::kFin], &sText::LostFocus, this, &VDfrmObrasXContratoCambio::SaleFin);
    connect(txtDato[dc::kImporte], &sText::KeyPress, this, [](int* tecla) {
        const QChar c(*tecla);
        if (*tecla >= 32 && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',')) *tecla = 0;
    });
    connect(txtDato[dc::kImporte], &sText::LostFocus, this, &VDfrmObrasXContratoCambio::SaleImporte);

    // Opening: the last active contract.
    BARRA->setUpALTA(false);
    BARRA->setUpBAJA(false);
    Banner(QString());
    LimpiaContrato();
    Otro();
    const std::optional<int32_t> ultimo = UltimoFolioActivoObra(*con_);
    if (!ultimo) {
        ManejaErrorBD(con_);
        return;
    }
    if (*ultimo > 0) CargaContrato(*ultimo, QString());
}

bool VDfrmObrasXContratoCambio::Ticked(int i) const { return CheckTipoCambio[size_t(i)]->isChecked(); }

TipoMovimientoObra VDfrmObrasXContratoCambio::TipoDeCajas() const
{
    return TipoMovto(Ticked(kReprogramacionCambio), Ticked(kAmpliacionCambio), Ticked(kReduccionCambio));
}

int32_t VDfrmObrasXContratoCambio::InternoEnPantalla() const { return lblFolioInterno->text().trimmed().toInt(); }

void VDfrmObrasXContratoCambio::LimpiaContrato()
{
    LimpiaCabecera();
    ui::Silencio s(silencio_);
    HabilitaCabecera(false);
    for (int i = dc::kOficioModif; i <= dc::kImporte; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(false);
    }
    for (QCheckBox* c : CheckTipoCambio) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    lblFolioInterno->clear();
    BARRA->setUpGUARDAR(false);
    cajas_ = false;
    mostrado_.reset();
}

bool VDfrmObrasXContratoCambio::CargaContrato(int32_t folio, const QString& numero)
{
    ui::RelojDeArena reloj;
    bool ok = false;
    std::optional<DatosContrato> c;
    if (!numero.trimmed().isEmpty()) {
        c = ContratoConNumero(*con_, numero, ok);
        if (!ok) {
            ManejaErrorBD(con_);
            return false;
        }
        if (!c) {
            Banner(QString());
            return false;
        }
        Mensaje(textos_contrato::kContratoUtilizado, Icono::Informacion);
    } else if (folio > 0) {
        c = LeeContratoObra(*con_, folio, ok);
        if (!ok) {
            ManejaErrorBD(con_);
            return false;
        }
    }
    if (!c) return false;
    const std::optional<MovimientoLeido> fila = LeeMovimientoObra(*con_, c->folio, 0, ok);
    if (!ok) {
        ManejaErrorBD(con_);
        return false;
    }

    ui::Silencio s(silencio_);
    LimpiaContrato();
    MuestraCabecera(*c);
    if (fila) txtDato[dc::kOficioModif]->setText(fila->oficioModificatorio);
    const bool activo = c->estatus != QLatin1String("B");
    BARRA->setUpALTA(activo);
    // Baja waits for a shown change.
    BARRA->setUpBAJA(false);
    BARRA->setUpCAMBIO(false);
    Banner(activo ? QString() : textos_contrato::kBannerBaja);
    cargado_ = c;
    if (!MuestraCifrasContrato(c->folio)) return false;
    BARRA->setUpGUARDAR(false);
    BARRA->setBtnDEFAULT(9);
    txtFolio->setEnabled(true);
    return true;
}

void VDfrmObrasXContratoCambio::Alta()
{
    if (!cargado_ || cargado_->estatus == QLatin1String("B")) return;
    const std::optional<int32_t> interno = SiguienteInternoObra(*con_, cargado_->folio);
    if (!interno) {
        ManejaErrorBD(con_);
        return;
    }
    ui::Silencio s(silencio_);
    mostrado_.reset();
    lblFolioInterno->setText(QString::number(*interno));
    Banner(textos_movimiento::kBannerNuevo);
    BARRA->setUpGUARDAR(false);
    BARRA->setUpBAJA(false);
    for (int i = dc::kAcuerdo; i <= dc::kImporte; ++i) txtDato[size_t(i)]->clear();
    for (int i = dc::kOficioModif; i <= dc::kImporte; ++i) txtDato[size_t(i)]->setEnabled(false);
    for (QCheckBox* c : CheckTipoCambio) {
        c->setChecked(false);
        c->setEnabled(true);
    }
    cajas_ = true;
    CheckTipoCambio[0]->setFocus();
}

void VDfrmObrasXContratoCambio::AbreCampos()
{
    const bool re = Ticked(kReprogramacionCambio), am = Ticked(kAmpliacionCambio), rd = Ticked(kReduccionCambio);
    txtDato[dc::kInicio]->setEnabled(re);
    txtDato[dc::kFin]->setEnabled(re);
    for (int i : {dc::kOficioModif, dc::kAcuerdo, dc::kFecha}) txtDato[size_t(i)]->setEnabled(re || am || rd);
    txtDato[dc::kImporte]->setEnabled(am || rd);
}

void VDfrmObrasXContratoCambio::ClickCaja(int i)
{
    if (!cajas_) return;
    AbreCampos();
    if (Ticked(kAmpliacionCambio) && Ticked(kReduccionCambio)) {
        Mensaje(textos_movimiento::kSimultaneo, Icono::Informacion);
        CheckTipoCambio[size_t(i)]->setChecked(false);
    }
    AbreCampos();
    // Boxes that give no kind leave nothing to save.
    if (TipoDeCajas().codigo.isEmpty()) BARRA->setUpGUARDAR(false);
}

void VDfrmObrasXContratoCambio::SaleFin()
{
    if (silencio_ > 0 || !cajas_) return;
    if (Ticked(kAmpliacionCambio) || Ticked(kReduccionCambio)) return;
    ui::Silencio s(silencio_);
    if (txtDato[dc::kFin]->text().trimmed().isEmpty()) {
        Mensaje(textos_movimiento::kCapturarFechas, Icono::Informacion);
        txtDato[dc::kInicio]->setFocus();
        return;
    }
    BARRA->setUpGUARDAR(!TipoDeCajas().codigo.isEmpty());
    BARRA->setBtnDEFAULT(10);
    BARRA->setFocus();
}

void VDfrmObrasXContratoCambio::SaleImporte()
{
    if (silencio_ > 0 || !cajas_ || !txtDato[dc::kImporte]->isEnabled()) return;
    ui::Silencio s(silencio_);
    const QString texto = txtDato[dc::kImporte]->TextoSinFormato().trimmed();
    const std::optional<Moneda> importe = ImporteObra(texto);
    QString aviso;
    if (texto.isEmpty())
        aviso = textos_movimiento::kCapturarImporte;
    else if (Ticked(kAmpliacionCambio) && (!importe || *importe > TextoAMoneda(LblDisponible->text())))
        aviso = textos_movimiento::kSinSaldoDisponible;
    else if (Ticked(kReduccionCambio) && (!importe || *importe > TextoAMoneda(lblComprometido->text())))
        aviso = textos_movimiento::kReduccionMayor;
    else if (!importe)
        aviso = textos_movimiento::kCapturarImporte;
    if (!aviso.isEmpty()) {
        BARRA->setUpGUARDAR(false);
        Mensaje(aviso, Icono::Informacion);
        txtDato[dc::kImporte]->setFocus();
        return;
    }
    txtDato[dc::kImporte]->setText(TextoCifra(*importe));
    BARRA->setUpGUARDAR(!TipoDeCajas().codigo.isEmpty());
    BARRA->setBtnDEFAULT(10);
    BARRA->setFocus();
}

void VDfrmObrasXContratoCambio::Guardar()
{
    if (!cajas_ || !cargado_) return;
    for (int i : {dc::kAcuerdo, dc::kFecha})
        if (txtDato[size_t(i)]->text().trimmed().isEmpty()) {
            Mensaje(textos_contrato::kCapturarCampo, Icono::Informacion);
            txtDato[size_t(i)]->setFocus();
            return;
        }
    if (Ticked(kReprogramacionCambio) &&
        !PeriodoEjecucionCorrecto(txtDato[dc::kInicio]->Text().toDate(), txtDato[dc::kFin]->Text().toDate())) {
        Mensaje(textos_movimiento::kFechasIncorrectas, Icono::Informacion);
        txtDato[dc::kInicio]->setFocus();
        return;
    }
    GrabaCambio();
}

void VDfrmObrasXContratoCambio::GrabaCambio()
{
    const TipoMovimientoObra tipo = TipoDeCajas();
    CambioObra c;
    c.tipo = tipo.codigo;
    c.descripcion = tipo.descripcion;
    c.oficioModificatorio = txtDato[dc::kOficioModif]->TextoSinFormato().trimmed();
    c.acuerdo = txtDato[dc::kAcuerdo]->TextoSinFormato().trimmed();
    c.fecha = txtDato[dc::kFecha]->Text().toDate();
    c.inicio = txtDato[dc::kInicio]->text().trimmed().isEmpty() ? QDate() : txtDato[dc::kInicio]->Text().toDate();
    c.fin = txtDato[dc::kFin]->text().trimmed().isEmpty() ? QDate() : txtDato[dc::kFin]->Text().toDate();
    c.importe = ImporteObra(txtDato[dc::kImporte]->TextoSinFormato()).value_or(Moneda());
    if (c.tipo.isEmpty()) return;
    MovimientosObra reglas(*con_);
    reglas.presupuestado = presupuestado;
    reglas.hoy = hoy;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = reglas.GrabaCambio(*cargado_, c, lblCuenta->text());
    }
    if (r.ok || r.rechazo == RechazoMovimiento::ImporteCero) {
        if (!r.ok) Mensaje(TextoRechazoMovimiento(r.rechazo), Icono::Informacion);
        TerminaCaptura();
        return;
    }
    // Nothing was written: the change stays as typed.
    if (r.rechazo == RechazoMovimiento::Ninguno) {
        ManejaErrorBD(con_);
        return;
    }
    Mensaje(TextoRechazoMovimiento(r.rechazo), Icono::Informacion);
    if (r.rechazo == RechazoMovimiento::FechasIncorrectas)
        txtDato[dc::kInicio]->setFocus();
    else
        txtDato[dc::kImporte]->setFocus();
}

void VDfrmObrasXContratoCambio::TerminaCaptura()
{
    BARRA->setBtnDEFAULT(9);
    Banner(QString());
    BARRA->setUpGUARDAR(false);
    LimpiaContrato();
    Otro();
}

void VDfrmObrasXContratoCambio::Baja()
{
    BARRA->setUpBAJA(false);
    if (!cargado_ || !mostrado_ || mostrado_->estatus == QLatin1String("B") || lblProceso->isVisibleTo(this)) return;
    if (EsAmpliacionObra(mostrado_->tipo) && TextoAMoneda(lblComprometido->text()) < mostrado_->importe) {
        Mensaje(textos_movimiento::kAmpliacionMayor, Icono::Informacion);
        BARRA->setUpBAJA(true);
        return;
    }
    CancelaCambio();
    MuestraCifrasContrato(cargado_->folio);
    CargarDatosCambios(cargado_->folio, InternoEnPantalla());
}

void VDfrmObrasXContratoCambio::CancelaCambio()
{
    if (Pregunta(textos_movimiento::kSeguroBaja, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    CambioObra c;
    c.tipo = mostrado_->tipo;
    c.interno = mostrado_->interno;
    c.version = mostrado_->version;
    MovimientosObra reglas(*con_);
    reglas.presupuestado = presupuestado;
    reglas.hoy = hoy;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = reglas.CancelaCambio(*cargado_, c, lblCuenta->text());
    }
    if (!r.ok) {
        if (r.rechazo == RechazoMovimiento::Modificado)
            AvisaDocumentoModificado();
        else if (r.rechazo != RechazoMovimiento::Ninguno)
            Mensaje(TextoRechazoMovimiento(r.rechazo), Icono::Informacion);
        else
            ManejaErrorBD(con_);
    }
    BARRA->setFocus();
}

int VDfrmObrasXContratoCambio::CargarDatosCambios(int32_t folio, int32_t interno)
{
    ui::Silencio s(silencio_);
    for (int i = dc::kOficioModif; i <= dc::kImporte; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(false);
    }
    for (QCheckBox* c : CheckTipoCambio) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    cajas_ = false;
    mostrado_.reset();
    BARRA->setUpBAJA(false);
    BARRA->setUpGUARDAR(false);
    bool ok = false;
    const std::optional<MovimientoLeido> mov = interno > 0 ? LeeMovimientoObra(*con_, folio, interno, ok) : std::nullopt;
    if (interno > 0 && !ok) ManejaErrorBD(con_);
    // A payment, or nothing: the frame stays empty.
    if (!mov || mov->tipo == u"PG" || mov->tipo == u"ALTA") {
        Banner(QString());
        return 0;
    }
    lblFolioInterno->setText(QString::number(mov->interno));
    txtDato[dc::kAcuerdo]->setText(mov->autorizacion);
    txtDato[dc::kOficioModif]->setText(mov->oficioModificatorio);
    txtDato[dc::kFecha]->setText(mov->fecha);
    if (mov->inicio.isValid() && mov->inicio.year() > 1900) txtDato[dc::kInicio]->setText(mov->inicio);
    if (mov->fin.isValid() && mov->fin.year() > 1900) txtDato[dc::kFin]->setText(mov->fin);
    txtDato[dc::kImporte]->setText(TextoCifra(mov->importe));
    const bool activo = mov->estatus != QLatin1String("B");
    Banner(activo ? QString() : textos_contrato::kBannerBaja);
    BARRA->setUpBAJA(activo && cargado_ && cargado_->estatus != QLatin1String("B"));
    const QString& t = mov->tipo;
    CheckTipoCambio[kReprogramacionCambio]->setChecked(t.startsWith(QLatin1Char('R')) && t != u"RD");
    CheckTipoCambio[kAmpliacionCambio]->setChecked(EsAmpliacionObra(t));
    CheckTipoCambio[kReduccionCambio]->setChecked(EsReduccionObra(t));
    mostrado_ = mov;
    return 0;
}

void VDfrmObrasXContratoCambio::Navega(int modo)
{
    if (!cargado_) return;
    const RecordsetRef rs = EjecutaSP(con_, true, QStringLiteral("COM_VD_BusquedaObraCambios"),
                                      {modo, cargado_->folio, InternoEnPantalla()});
    if (!rs || rs->EOF_()) return;
    const int32_t interno = NuloALargo(rs->Campo(QStringLiteral("OBR_FolioInterno")));
    CargarDatosCambios(cargado_->folio, interno);
    lblFolioInterno->setText(QString::number(interno));
}

void VDfrmObrasXContratoCambio::Otro()
{
    LimpiaContrato();
    BARRA->setUpALTA(false);
    BARRA->setUpBAJA(false);
    Banner(QString());
    {
        ui::Silencio s(silencio_);
        txtFolio->clear();
    }
    txtFolio->setEnabled(true);
    txtDato[d::kContrato]->setEnabled(true);
    txtFolio->setFocus();
}

}  // namespace provexa::obras
