#include "works/forms/campos_filtro_obras.h"

#include <QGridLayout>

#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

namespace provexa::obras {

using controles::sText;

int CamposFiltroObras::Crea(QWidget* padre, QGridLayout* g, int fila)
{
    const struct {
        const char* caption;
        const char* nombre;
        sText** destino;
        int largo;
    } campos[] = {{"Contrato:", "TxtContrato", &TxtContrato, 30},
                  {"Contratista:", "TxtContratista", &TxtContratista, 80},
                  {"Oficio de Autorizacion:", "TxtOficioAutorizacion", &TxtOficioAutorizacion, 30},
                  {"No. de Obra:", "TxtNumeroObra", &TxtNumeroObra, 20},
                  {"Fondo:", "TxtFondo", &TxtFondo, 50},
                  {"Tipo de Inversion :", "TxtTipoInversion", &TxtTipoInversion, 20}};
    for (const auto& c : campos) {
        auto* l = new controles::sLabel(padre);
        l->setCaption(QString::fromLatin1(c.caption));
        auto* t = new sText(padre, QString::fromLatin1(c.nombre), sText::Texto);
        t->setMaxLength(c.largo);
        QObject::connect(t, &sText::KeyPress, padre, [](int* tecla) {
            if (*tecla > 0) *tecla = int(QChar(*tecla).toUpper().unicode());
        });
        *c.destino = t;
        g->addWidget(l, fila, 0);
        g->addWidget(t, fila++, 1);
    }
    return fila;
}

void CamposFiltroObras::Llena(FiltroObrasContrato& f) const
{
    const auto texto = [](const sText* t) { return t->TextoSinFormato().trimmed(); };
    f.contrato = texto(TxtContrato);
    f.tipoInversion = texto(TxtTipoInversion);
    f.fondo = texto(TxtFondo);
    f.numeroObra = texto(TxtNumeroObra);
    f.oficioAutorizacion = texto(TxtOficioAutorizacion);
    f.contratista = texto(TxtContratista);
}

}  // namespace provexa::obras
