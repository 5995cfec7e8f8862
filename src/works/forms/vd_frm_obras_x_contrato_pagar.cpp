#include "works/forms/vd_frm_obras_x_contrato_pagar.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/basedatos.h"
#include "core/valores.h"
#include "core/version_documento.h"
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
namespace dp = dato_pago;

VDfrmObrasXContratoPagar::VDfrmObrasXContratoPagar(QWidget* padre)
    : VDfrmObrasBase(QStringLiteral("VDfrmObrasXContratoPagar"), textos_movimiento::kTituloPagos, padre)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);
    ConstruyeCabecera(raiz);

    auto* marco = new controles::sFrame(QStringLiteral("Pago"), this, QStringLiteral("fraMovimiento"));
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
    const struct {
        const char* caption;
        int tipo, largo, fila, col, ancho;
    } campos[] = {{"No. de Orden de Pago:", sText::Texto, 30, 0, 2, 1}, {"Autorizacion de pago:", sText::Texto, 30, 1, 0, 1},
                  {"No.:", sText::Texto, 30, 1, 2, 1},                   {"Fecha:", sText::Fecha, 0, 2, 0, 1},
                  {"Concepto:", sText::Texto, 50, 3, 0, 3},             {"Importe", sText::Texto, 20, 2, 2, 1}};
    for (int i = 0; i < 6; ++i) {
        const auto& c = campos[i];
        auto* t = new sText(this, QStringLiteral("txtDato(%1)").arg(dp::kOrden + i), c.tipo);
        if (c.largo > 0) t->setMaxLength(c.largo);
        t->setMinimumWidth(110);
        txtDato.push_back(t);
        g->addWidget(etiqueta(QString::fromUtf8(c.caption)), c.fila, c.col);
        g->addWidget(t, c.fila, c.col + 1, 1, c.ancho);
        if (c.tipo == sText::Texto && dp::kOrden + i != dp::kImporte)
            connect(t, &sText::KeyPress, this, [](int* tecla) {
                if (*tecla > 0) *tecla = int(QChar(*tecla).toUpper().unicode());
            });
    }
    txtDato[dp::kImporte]->setAlineacion(1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    ConstruyeCifras(raiz, marco);
    ConstruyeBarra(raiz);

    connect(txtFolio, &sText::Modificado, this, [this] {
        if (silencio_ > 0) return;
        const int32_t folio = FolioEnPantalla();
        if (folio <= 0 || CargaContrato(folio, QString())) return;
        LimpiaContrato();
        txtDato[d::kContrato]->setEnabled(true);
    });
    connect(txtDato[d::kContrato], &sText::Modificado, this, [this] {
        if (silencio_ > 0 || cargado_) return;
        const QString numero = txtDato[d::kContrato]->TextoSinFormato().trimmed();
        if (!numero.isEmpty()) CargaContrato(0, numero);
    });
    connect(txtDato[dp::kImporte], &sText::KeyPress, this, [](int* tecla) {
        const QChar c(*tecla);
        if (*tecla >= 32 && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',')) *tecla = 0;
    });
    connect(txtDato[dp::kImporte], &sText::LostFocus, this, &VDfrmObrasXContratoPagar::SaleImporte);
    connect(txtDato[dp::kOrden], &sText::Modificado, this, &VDfrmObrasXContratoPagar::CambioOrden);

    Banner(QString());
    Otro();
    const std::optional<int32_t> ultimo = UltimoFolioActivoObra(*con_);
    if (!ultimo) {
        ManejaErrorBD(con_);
        return;
    }
    if (*ultimo > 0) CargaContrato(*ultimo, QString());
}

int32_t VDfrmObrasXContratoPagar::InternoEnPantalla() const { return lblFolioInterno->text().trimmed().toInt(); }

void VDfrmObrasXContratoPagar::LimpiaContrato()
{
    LimpiaCabecera();
    ui::Silencio s(silencio_);
    HabilitaCabecera(false);
    for (int i = dp::kOrden; i <= dp::kImporte; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(false);
    }
    lblFolioInterno->clear();
    BARRA->setUpGUARDAR(false);
    nuevo_ = false;
    mostrado_.reset();
}

bool VDfrmObrasXContratoPagar::CargaContrato(int32_t folio, const QString& numero)
{
    ui::RelojDeArena reloj;
    bool ok = true;
    std::optional<DatosContrato> c;
    const bool porNumero = !numero.trimmed().isEmpty();
    if (porNumero)
        c = ContratoConNumero(*con_, numero, ok);
    else if (folio > 0)
        c = LeeContratoObra(*con_, folio, ok);
    if (!ok) {
        ManejaErrorBD(con_);
        return false;
    }
    if (c && c->estatus == QLatin1String("B")) c.reset();
    if (!c) {
        BARRA->setUpALTA(false);
        if (porNumero) {
            Mensaje(textos_movimiento::kContratoNoRegistrado, Icono::Informacion);
            txtDato[d::kContrato]->setFocus();
        } else if (folio > 0) {
            Mensaje(textos_movimiento::kFolioNoRegistrado, Icono::Informacion);
            txtFolio->setFocus();
        }
        return false;
    }

    ui::Silencio s(silencio_);
    LimpiaContrato();
    Banner(QString());
    MuestraCabecera(*c);
    cargado_ = c;
    if (!MuestraCifrasContrato(c->folio)) return false;
    CargarDatosCambios(c->folio, 1);
    BARRA->setUpALTA(TextoAMoneda(lblComprometido->text()) > Moneda());
    BARRA->setUpGUARDAR(false);
    BARRA->setBtnDEFAULT(9);
    txtFolio->setEnabled(false);
    return true;
}

void VDfrmObrasXContratoPagar::Alta()
{
    if (!cargado_ || !(TextoAMoneda(lblComprometido->text()) > Moneda())) return;
    const std::optional<int32_t> interno = SiguienteInternoObra(*con_, cargado_->folio);
    if (!interno) {
        ManejaErrorBD(con_);
        return;
    }
    ui::Silencio s(silencio_);
    mostrado_.reset();
    nuevo_ = true;
    lblFolioInterno->setText(QString::number(*interno));
    Banner(textos_movimiento::kBannerNuevo);
    BARRA->setUpGUARDAR(false);
    BARRA->setUpCAMBIO(false);
    BARRA->setUpBAJA(false);
    for (int i = dp::kOrden; i <= dp::kImporte; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(i != dp::kOrden);
    }
    txtDato[dp::kAutorizacion]->setFocus();
}

void VDfrmObrasXContratoPagar::SaleImporte()
{
    if (silencio_ > 0 || !nuevo_) return;
    ui::Silencio s(silencio_);
    const QString texto = txtDato[dp::kImporte]->TextoSinFormato().trimmed();
    const std::optional<Moneda> importe = ImporteObra(texto);
    QString aviso;
    if (texto.isEmpty())
        aviso = textos_movimiento::kCapturarImporte;
    else if (!importe || *importe > TextoAMoneda(lblComprometido->text()))
        aviso = textos_movimiento::kPagoMayor;
    if (!aviso.isEmpty()) {
        BARRA->setUpGUARDAR(false);
        Mensaje(aviso, Icono::Informacion);
        txtDato[dp::kImporte]->setFocus();
        return;
    }
    txtDato[dp::kImporte]->setText(TextoCifra(*importe));
    BARRA->setUpGUARDAR(true);
    BARRA->setBtnDEFAULT(10);
    BARRA->setFocus();
}

void VDfrmObrasXContratoPagar::Cambio()
{
    // Only a shown active payment without an order number takes one.
    if (!mostrado_ || mostrado_->estatus == QLatin1String("B") || !mostrado_->orden.isEmpty() || nuevo_) return;
    txtDato[dp::kOrden]->setEnabled(true);
    txtDato[dp::kOrden]->setFocus();
}

void VDfrmObrasXContratoPagar::CambioOrden()
{
    if (silencio_ > 0 || nuevo_ || !mostrado_ || !txtDato[dp::kOrden]->isEnabled()) return;
    if (txtDato[dp::kOrden]->TextoSinFormato().trimmed().isEmpty()) return;
    BARRA->setUpGUARDAR(true);
    BARRA->setBtnDEFAULT(10);
    BARRA->setFocus();
}

PagoObra VDfrmObrasXContratoPagar::LeePago() const
{
    const auto t = [this](int i) { return txtDato[size_t(i)]->TextoSinFormato().trimmed(); };
    PagoObra p;
    p.interno = InternoEnPantalla();
    p.orden = t(dp::kOrden);
    p.autorizacion = t(dp::kAutorizacion);
    p.referencia = t(dp::kReferencia);
    p.concepto = t(dp::kConcepto);
    p.fecha = txtDato[dp::kFecha]->text().trimmed().isEmpty() ? QDate() : txtDato[dp::kFecha]->Text().toDate();
    p.importe = ImporteObra(t(dp::kImporte)).value_or(Moneda());
    if (mostrado_) p.version = mostrado_->version;
    return p;
}

void VDfrmObrasXContratoPagar::Guardar()
{
    BARRA->setUpGUARDAR(false);
    GrabaPago();
}

void VDfrmObrasXContratoPagar::GrabaPago()
{
    if (!cargado_) return;
    const PagoObra p = LeePago();
    const bool orden = !nuevo_ && mostrado_ && !p.orden.isEmpty();
    if (!nuevo_ && !orden) return;
    MovimientosObra reglas(*con_);
    reglas.presupuestado = presupuestado;
    reglas.hoy = hoy;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = orden ? reglas.RegistraOrdenPago(*cargado_, p, lblCuenta->text()) : reglas.GrabaPago(*cargado_, p);
    }
    if (r.ok && orden) Mensaje(textos_movimiento::kOrdenRegistrada, Icono::Informacion);
    if (r.ok || r.rechazo == RechazoMovimiento::ImporteCero) {
        if (!r.ok) Mensaje(TextoRechazoMovimiento(r.rechazo), Icono::Informacion);
        BARRA->setBtnDEFAULT(9);
        Otro();
        return;
    }
    // Nothing was written: the payment stays as typed.
    AvisaResultado(r);
    BARRA->setUpGUARDAR(true);
}

void VDfrmObrasXContratoPagar::AvisaResultado(const ResultadoMovimiento& r)
{
    if (r.rechazo == RechazoMovimiento::Modificado)
        AvisaDocumentoModificado();
    else if (r.rechazo != RechazoMovimiento::Ninguno)
        Mensaje(TextoRechazoMovimiento(r.rechazo), Icono::Informacion);
    else
        ManejaErrorBD(con_);
}

void VDfrmObrasXContratoPagar::Baja()
{
    BARRA->setUpBAJA(false);
    if (!cargado_ || !mostrado_ || mostrado_->estatus == QLatin1String("B") || lblProceso->isVisibleTo(this)) return;
    CancelaPago();
    BARRA->setFocus();
    BARRA->setBtnDEFAULT(9);
    Otro();
}

void VDfrmObrasXContratoPagar::CancelaPago()
{
    if (Pregunta(textos_movimiento::kSeguroBaja, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    PagoObra p = LeePago();
    p.interno = mostrado_->interno;
    MovimientosObra reglas(*con_);
    reglas.presupuestado = presupuestado;
    reglas.hoy = hoy;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = reglas.CancelaPago(*cargado_, p, lblCuenta->text());
    }
    if (!r.ok) AvisaResultado(r);
}

int VDfrmObrasXContratoPagar::CargarDatosCambios(int32_t folio, int32_t interno)
{
    ui::Silencio s(silencio_);
    // The order number goes too: a change reached after a payment shows no number of it.
    for (int i = dp::kOrden; i <= dp::kImporte; ++i) {
        txtDato[size_t(i)]->clear();
        txtDato[size_t(i)]->setEnabled(false);
    }
    nuevo_ = false;
    mostrado_.reset();
    BARRA->setUpBAJA(false);
    BARRA->setUpCAMBIO(false);
    BARRA->setUpGUARDAR(false);
    bool ok = false;
    const std::optional<MovimientoLeido> mov = interno > 0 ? LeeMovimientoObra(*con_, folio, interno, ok) : std::nullopt;
    if (interno > 0 && !ok) ManejaErrorBD(con_);
    if (!mov || mov->tipo != u"PG") {
        Banner(QString());
        return 0;
    }
    lblFolioInterno->setText(QString::number(mov->interno));
    txtDato[dp::kOrden]->setText(mov->orden);
    txtDato[dp::kAutorizacion]->setText(mov->autorizacion);
    txtDato[dp::kReferencia]->setText(mov->referencia);
    txtDato[dp::kFecha]->setText(mov->fecha);
    txtDato[dp::kConcepto]->setText(mov->concepto);
    txtDato[dp::kImporte]->setText(TextoCifra(mov->importe));
    const bool activo = mov->estatus != QLatin1String("B");
    Banner(activo ? QString() : textos_contrato::kBannerBaja);
    BARRA->setUpBAJA(activo);
    BARRA->setUpCAMBIO(activo && mov->orden.isEmpty());
    mostrado_ = mov;
    return 0;
}

void VDfrmObrasXContratoPagar::Navega(int modo)
{
    if (!cargado_) return;
    const RecordsetRef rs = EjecutaSP(con_, true, QStringLiteral("COM_VD_BusquedaObraCambios"),
                                      {modo, cargado_->folio, InternoEnPantalla()});
    if (!rs || rs->EOF_()) return;
    const int32_t interno = NuloALargo(rs->Campo(QStringLiteral("OBR_FolioInterno")));
    CargarDatosCambios(cargado_->folio, interno);
    lblFolioInterno->setText(QString::number(interno));
}

void VDfrmObrasXContratoPagar::Otro()
{
    LimpiaContrato();
    Banner(QString());
    BARRA->setUpALTA(false);
    BARRA->setUpBAJA(false);
    BARRA->setUpCAMBIO(false);
    {
        ui::Silencio s(silencio_);
        txtFolio->clear();
    }
    txtFolio->setEnabled(true);
    txtDato[d::kContrato]->setEnabled(true);
    txtFolio->setFocus();
}

}  // namespace provexa::obras
