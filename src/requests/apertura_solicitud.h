#pragma once
// What an opener hands to the request form: the mode it opens in, the folio to show, and the
// requests its queue lets this user see. Each opener builds one with the function of its own
// name; the form keeps it and never reads the state another window left behind.

#include <QString>
#include <cstdint>
#include <vector>

namespace provexa::solicitudes {

// The modes of the request form, as the opener's values combine.
enum class ModoSolicitud { Captura, Subdireccion, Direccion, Compras, Contrato };

// The queue that granted access to a request.
enum class ColaSolicitud { Subdireccion = 1, Direccion = 2, Compras = 3 };

// A queue's grant: the request (its folio and direction) that the queue listed and the user
// opened after its password, or with folio 0 every request (the purchasing menu, whose key the
// user holds the right for).
struct ConcesionCola {
    ColaSolicitud cola = ColaSolicitud::Compras;
    int32_t folio = 0;
    int32_t direccion = 0;

    bool operator==(const ConcesionCola&) const = default;
};

struct AperturaSolicitud {
    bool gSMSDesdeCompras = false;     // purchasing mode
    bool gSMSAutSubdireccion = false;  // sub-direction authorisation mode
    bool gSMSAutDireccion = false;     // direction authorisation mode
    bool gSMSEsContrato = false;       // contract conversion mode
    int32_t gSMSConsecutivo = 0;       // folio the opener wants shown; 0 none
    std::vector<ConcesionCola> concesiones;
    // The look-up and reprint form: the request form's rules without capture or save.
    bool consulta = false;

    // Menu key "SolMat1": capture by the requesting area.
    static AperturaSolicitud Captura();
    // Menu key "COMPRASSOL": purchasing, any request may be typed in.
    static AperturaSolicitud MenuCompras();
    // The authorisation queues, after their passwords.
    static AperturaSolicitud ColaSubdireccion(int32_t folio, int32_t direccion);
    static AperturaSolicitud ColaDireccion(int32_t folio, int32_t direccion);
    // The purchasing queue (contract and assigned requests) and the quotation-request form's
    // "Asignar" and "Ver Solicitud MS".
    static AperturaSolicitud ColaCompras(int32_t folio, int32_t direccion);
    // The quotation-request form's "Es Contrato".
    static AperturaSolicitud ConversionContrato(int32_t folio, int32_t direccion);
    // Menu key "IMPRIMESMS": the look-up and reprint form. It shows the user's own requests, and
    // any request to a user who holds the right of an authorisation or purchasing queue.
    static AperturaSolicitud Consulta(bool derechoColas);

    ModoSolicitud Modo() const;
    // Purchasing or contract conversion: the form acts for the purchasing office.
    bool ActuaComoCompras() const;
    // A queue of this context lets the user see the request.
    bool Concede(int32_t folio, int32_t direccion) const;

    // Forgets what lasts only until the form is cleared: the folio handed in and the two
    // authorisation modes with their grants. Purchasing and contract conversion stay until
    // the form closes.
    void LimpiaAlLimpiarForma();

    bool operator==(const AperturaSolicitud&) const = default;
};

// Who may see a request in the form: its owner, or a user whose opening context a queue
// granted it. The owner is Usuario_ID (-1 when Null).
bool PuedeVerSolicitud(const AperturaSolicitud& apertura, int32_t usuario, int32_t propietario, int32_t folio,
                       int32_t direccion);

namespace textos {
inline const QString kNoCorrespondeUsuario = QStringLiteral(
    "La Solicitud Indicada no corresponde al Usuario, no esta autorizado para visualizarla y/o modificarla");
inline const QString kNoCorrespondeConsulta = QStringLiteral(
    "La Solicitud Indicada no corresponde al Usuario, no esta autorizado para visualizarla y/o imprimirla");
}  // namespace textos

}  // namespace provexa::solicitudes
