/*
 * Sets up the general layout designer for material requests by filling in its configuration:
 * names, code table and the codes with special treatment.
 */
#include "requests/forms/formato_solmat.h"

#include "requests/codigos_formato_solicitud.h"

namespace provexa::solicitudes {

namespace {

ui::ConfiguracionDisenador ConfiguracionDisenadorSolicitud()
{
    ui::ConfiguracionDisenador c;
    c.nombreForma = QStringLiteral("Formato_SolMat");
    c.titulo = textos::kTituloFormatoSolMat;
    // The class and the code table are held by address, so both must outlive the designer.
    c.clase = &ui::clases_formato::Solicitud();
    c.tabla = &TablaCodigosSolicitud();
    c.codigos.fecha = {kCodigoFechaSolicitud, kCodigoHoraSolicitud};
    c.codigos.fechaObligatoria = {kCodigoHoraSolicitud};
    c.codigos.siempreCompletos = ui::RangoCodigos(50, 60);
    // Code 88 joins this list but not `sinCeldas`; code 0 is in both.
    c.codigos.siempreCompletos.insert(c.codigos.siempreCompletos.end(), {0, 88});
    c.codigos.sinCeldas = ui::RangoCodigos(50, 60);
    c.codigos.sinCeldas.push_back(0);
    return c;
}

}  // namespace

Formato_SolMat::Formato_SolMat(QWidget* padre) : ui::DisenadorFormato(ConfiguracionDisenadorSolicitud(), padre) {}

}  // namespace provexa::solicitudes
