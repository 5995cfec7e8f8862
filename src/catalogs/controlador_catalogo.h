#pragma once
// The catalogue grid window without its widgets: the rules that answer the grid's
// notifications and the toolbar's buttons, list, save, delete and re-sort the rows through the
// member's procedure, and keep the window's state flags. A window (or a test) gives it a view
// for what only a window can do: the help line, the focus, the record toolbar, the search
// dialog, the record count label and closing.

#include "catalogs/miembros_catalogo.h"
#include "catalogs/rejilla_datos.h"
#include "platform/sql/conexion.h"
#include "ui/busqueda.h"

#include <QVariantList>
#include <functional>
#include <memory>

namespace provexa::catalogos {

class VistaCatalogo {
public:
    virtual ~VistaCatalogo() = default;
    virtual void MuestraAyuda(const QString& texto) = 0;
    virtual void FocoRejilla() = 0;
    virtual void FocoBarra() = 0;
    // The record toolbar: upALTA, and all eleven enabling properties at once.
    virtual bool BarraHabilitada() const = 0;
    virtual void HabilitaBarra(bool habilitada) = 0;
    virtual void MuestraRegistros(const QString& texto) = 0;
    // Shows the search dialog; the chosen key as text, or "0" when nothing was chosen.
    virtual QString Localiza(const ui::BusquedaCatalogo& busqueda) = 0;
    virtual void AbreImpresion(const QString& forma) = 0;
    virtual void Descarga() = 0;
    // Runs a step of the grid's rules that is a piece of work of its own (the confirmation of
    // a typed value) on the context the window makes for it; its answer.
    virtual bool EnTrabajo(const std::function<bool(const ContextoSesion&)>& paso) = 0;
};

// Colours of the grid, as RGB (each comment gives the stored blue-green-red number).
inline const QColor kCianClaro = QColor(192, 255, 255);   // &HFFFFC0
inline const QColor kAzul = QColor(0, 0, 255);            // &HFF0000
inline const QColor kCian = QColor(0, 255, 255);          // &HFFFF00
inline const QColor kBlanco = QColor(255, 255, 255);

constexpr int kRenglonesMinimos = 20;

class ControladorCatalogo;

// One save or delete of a grid row, as the controller is about to send it.
struct EscrituraCatalogo {
    int accion = 0;          // 3 save, 4 delete
    int fila = 0;
    int clave = 0;           // the key cell
    int claveAnterior = 0;   // the stored-key cell: 0 for a row never stored
    QVariantList valores;    // the procedure's values, in its order
    int posicionClaveAnterior = -1;  // index of the old key in `valores`; -1 when it takes none
};

enum class ResultadoEscritura {
    Hecha,      // written and committed
    Rechazada,  // refused by a check or by the user, who was told; nothing written
    Fallida,    // the database failed; the controller rolls back and reports it
};

// What a catalogue adds to the generic rules of the grid. The defaults are the generic
// behaviour, so a catalogue overrides only what it does differently.
class ReglasCatalogo {
public:
    virtual ~ReglasCatalogo() = default;
    // Writes one row; called with no transaction open. The default sends the procedure in a
    // transaction of its own.
    virtual ResultadoEscritura Escribe(ControladorCatalogo& c, EscrituraCatalogo& e);
    // Shows why an operation failed (accion -1: the count after it); the open transaction was
    // already rolled back. false leaves it to the generic messages.
    virtual bool MuestraFalla(int accion, const QList<sql::ErrorBD>& errores, const sql::ErrorEjecucion& ejecucion)
    {
        return false;
    }
};

class ControladorCatalogo final : public EventosRejilla {
public:
    ControladorCatalogo(MiembroCatalogo miembro, sql::ConexionRef con, int claveEmpresa, VistaCatalogo& vista);

    const MiembroCatalogo& Miembro() const { return m_; }
    RejillaDatos& Rejilla() { return rejilla_; }
    const RejillaDatos& Rejilla() const { return rejilla_; }
    // Parent keys sent with every call (catalogues that live under another one), in the order
    // of the member's fixed columns; the search looks under them too.
    void PonValoresFijos(QVariantList valores) { fijos_ = std::move(valores); }
    const QVariantList& ValoresFijos() const { return fijos_; }
    // The catalogue's own rules; nullptr (the default) keeps the generic ones. Not owned.
    void PonReglas(ReglasCatalogo* reglas) { reglas_ = reglas; }
    // The connection the rows are read and written on (null while no company is open).
    const sql::ConexionRef& Conexion() const { return con_; }

    // The write as the generic rules make it: the procedure in a transaction of its own.
    ResultadoEscritura EscribeEnTransaccion(const EscrituraCatalogo& e);
    // Only the procedure call, inside a transaction the caller holds.
    bool EnviaProcedimiento(const EscrituraCatalogo& e);
    // Another description of the same columns (the other kind of a catalogue of two kinds) with
    // its fixed values: the grid is emptied and listed again.
    void PonMiembro(MiembroCatalogo miembro, QVariantList fijos);
    // The order of the last listing: 1 key, 2 description, 3 and on the sorting own columns.
    int OrdenActual() const { return ordenActual_; }

    // --- Window and toolbar ---
    void Carga();              // at activation (or once at load, as the member says)
    void Nuevo();              // Alta, Otro, Esc on the toolbar, and the automatic new row
    void Borra();              // Baja, and the grid's before-delete
    void Cambio();
    void Inicio();
    void Fin();
    void Anterior();
    void Siguiente();
    void Localiza();
    void Reordena(int orden);  // 0 by key, 1 by description
    void Imprime();
    bool PuedeCerrar();        // the close checks; false cancels the close
    void FocoEnRejilla();      // the grid got the focus
    void FocoFueraRejilla();
    void BarraPierdeFoco();
    void FocoEnBotonOrden(int orden);
    // A character typed while the keys are on the window's toolbar and the toolbar has no use
    // for it: a digit opens the new row and starts its key (true); anything else is told.
    bool TecleoFueraDeRejilla(QChar caracter);

    // --- State, for the window and the tests ---
    int Registros() const { return registros_; }
    int UltimaClave() const { return ultimaClave_; }
    bool CeldaModificada() const { return celdaModificada_; }
    bool Cargando() const { return cargando_; }
    bool ErrorAlGuardar() const { return errorAlGuardar_; }
    bool CambioIndicador() const { return cambioIndicador_; }
    bool SinAltaAutomatica() const { return sinAltaAutomatica_; }
    bool Borrando() const { return borrando_; }
    bool Agregando() const { return agregando_; }
    bool Tecleando() const { return tecleando_; }
    bool OmitirValidacion() const { return omitirValidacion_; }
    int UltimaFlecha() const { return ultimaFlecha_; }
    bool HayMonedaBase() const { return hayIndicador_; }

    // --- Grid notifications ---
    void CambioCelda(int fila, int columna) override;
    void MarcaCambioBorrada() override { celdaModificada_ = false; }
    Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool ValidaRenglon(int fila) override;
    bool AntesMoverCelda(int filaDestino) override;
    bool AntesBorrarRenglon() override;
    void CambioColumna(int columnaDejada) override;
    void DespuesCambioRenglon(int filaDejada) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool TeclaEditor2(int tecla) override;
    void CaracterNoAdmitido(int fila, int columna, QChar caracter) override;

    // The member's procedure for one grid row and action; false when it failed (reported).
    bool ManejaCatalogo(int fila, int accion, int orden);

private:
    int Clave(int fila) const;
    QString Descripcion(int fila) const;
    // The required own columns hold something (all but `salvo`, the one being validated).
    bool PropiasLlenas(int fila, int salvo = -1) const;
    bool PropiaConValor(int propia, int fila) const;
    QString ValorPropia(int propia, const QString& texto) const;
    bool Completo(int fila) const;
    int ColIndicador() const { return m_.ColumnaIndicador(); }
    int ColOculta() const { return m_.ColumnaOculta(); }
    int ColPropia(int columna) const;  // index of the own column, or -1
    QString Formatea(int propia, const QString& texto) const;
    void Llena();
    void AjustaRenglones();
    void TineIndicadores();
    void Ayuda(bool alCambiar);
    void BloqueaBarra();
    void DesbloqueaBarra();
    void QuitaRenglonCursor();
    // The flag cell of a row not stored yet takes the member's flag for new rows when empty.
    void PonIndicadorNuevo(int fila);
    void AvisaDescripcionVacia();
    void AvisaPropiaVacia(int propia);
    void AvisaCaracterRechazado(int caracter, const QString& regla);
    // The new row, with `digito` typed as the first figure of its key.
    void AbreRenglonCon(QChar digito);
    void AplicaProtecciones();
    sql::RecordsetRef Corre(const QVariantList& valores);
    void Error(const QString& texto, const QString& titulo = QStringLiteral("ERROR"));
    void Aviso(const QString& texto) { Error(texto, m_.tituloAvisos); }
    void ReportaFalla(int accion);
    // After a failed save: the row shows what the table holds again.
    void RestauraRenglon(int fila);
    void GuardaInstantanea(int fila);
    void RecalculaIndicador();

    MiembroCatalogo m_;
    sql::ConexionRef con_;
    int claveEmpresa_ = 0;  // the company of the rows a catalogue with a company column writes
    VistaCatalogo& vista_;
    RejillaDatos rejilla_;
    QVariantList fijos_;
    ReglasCatalogo* reglas_ = nullptr;
    sql::RecordsetRef lista_;

    bool celdaModificada_ = false;
    bool cargando_ = false;
    bool errorAlGuardar_ = false;
    bool cambioIndicador_ = false;
    bool sinAltaAutomatica_ = false;
    bool borrando_ = false;
    bool agregando_ = false;
    bool tecleando_ = false;
    bool omitirValidacion_ = false;
    int ultimaFlecha_ = 48;
    int ultimaClave_ = 0;
    int registros_ = 0;
    int ordenActual_ = 1;
    bool hayIndicador_ = false;
};

}  // namespace provexa::catalogos
