#pragma once
// The menu editor's model: the company's menu options as a tree of bars and options with each
// option's settings and picture, edited in memory and written by one save. Kept apart from
// the widgets; the editor window shows this tree and hands the user's actions to it.
//
// The save runs in one transaction and is refused when another workstation saved the menu
// since it was loaded (the change stamp of AU_OpcionesGenerales), so nobody's new options are
// deleted unseen. Pictures stay in memory as the bytes stored in the table.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/sesion.h"

namespace provexa {

struct NodoMenu {
    int32_t id = 0;
    QString nombre;
    int padre = -1;  // index of the parent node; -1 for a bar
    std::vector<int> hijos;
    bool vivo = true;         // false once deleted (its row goes at the next save)
    bool barraInicio = false;  // a quick-start bar (bars only)
    // The option's settings (not used for bars).
    QString nombreInterno, descripcion, tooltip;
    uint8_t controlType = 0, style = 0, captionPos = 0, alignment = 4;
    uint16_t width = 0, height = 0;
    bool beginGroup = false;
    QByteArray imagen;  // empty: none
    QString extension;
    bool imagenModificada = false;
};

// The look settings of the menu (the single row of AU_OpcionesGenerales).
struct AparienciaEditor {
    int estiloFuente = 0;  // 0 "Sistema", 1 "Personalizado"
    QString fuente = QStringLiteral("Arial");
    int32_t fondo, letras, resalte, sombra;
    bool xmlAutomatico = true;
    int ancho = 80;  // default quick-start button size
    int alto = 64;
    AparienciaEditor();
    bool operator==(const AparienciaEditor&) const = default;
};

// The ready-made colour combinations, by list position.
struct CombinacionColores {
    QString nombre;
    int32_t fondo, letras, resalte, sombra;
    QString fuente;
};
const std::vector<CombinacionColores>& CombinacionesColores();

// What may be done on a selection (the enabling rules).
struct HabilitacionMenu {
    bool agregarSubmenu = false;
    bool insertar = false;
    bool eliminar = false;
    bool renombrar = false;
    bool configurar = false;
    bool agregarImagen = false;
    bool quitarImagen = false;
    bool agregarABarraInicio = false;
    bool moverArriba = false;
    bool moverAbajo = false;
    bool operator==(const HabilitacionMenu&) const = default;
};

// A whole number from 0 to 255 written in a size field; 0 for anything else.
uint8_t TextoATamano(const QString& texto);

class EditorMenu {
public:
    // Loads every option, the look settings and the change stamp. False after a (reported)
    // failure.
    bool Carga(const ConexionRef& con);

    const std::vector<NodoMenu>& Nodos() const { return nodos_; }
    NodoMenu& Nodo(int x) { return nodos_[size_t(x)]; }
    const std::vector<int>& Raices() const { return raices_; }
    // The live nodes in tree order (each bar, then its branch depth first).
    std::vector<int> OrdenArbol() const;
    int IndiceDeOpcion(int32_t id) const;
    int MaxNivel() const;
    int Nivel(int x) const;
    bool EsBarra(int x) const { return nodos_[size_t(x)].padre < 0; }
    bool BajoBarraInicio(int x) const;
    // The quick-start bars by their number (the number after the last blank of the name).
    std::vector<std::pair<int, int>> BarrasInicio() const;  // (number, node)
    bool Cambiado() const { return cambiado_; }
    void MarcaCambio() { cambiado_ = true; }
    bool Vacio() const { return OrdenArbol().empty(); }

    AparienciaEditor apariencia;

    // The next option number: upwards (1 and above) or downwards (-1 and below), past every
    // number of the tree and of the table.
    int32_t NuevaClave(bool arriba) const;

    // The operations; each returns the node it made (or -1 when it could not).
    int AgregaSubmenu(int x);
    int InsertaOpcion(int x);
    void Elimina(int x);
    void Renombra(int x, const QString& nombre);
    bool Mueve(int x, bool arriba);
    // A picture from its bytes and file name; false (and no picture) when the bytes are not a
    // picture.
    bool PonImagen(int x, const QByteArray& bytes, const QString& archivo);
    void QuitaImagen(int x);
    int AgregaABarraInicio(int x, int numeroBarra);
    int CreaBarra(bool inicio);
    // Every button of every quick-start bar takes the height and, with `conAncho`, the width
    // written in the size fields (TextoATamano of each).
    void AjustaBotonesInicio(const QString& alto, const QString& ancho, bool conAncho);

    HabilitacionMenu Habilita(int x, bool mantenimiento) const;

    enum class Guardado { Guardado, CambioAjeno, Fallo };
    // Writes the menu and the look settings in one transaction (with `subeVersion`, the
    // maintenance user's save that writes the shared menu file, the menu version rises by one).
    // CambioAjeno: another workstation saved the menu since the load, and nothing was written.
    // Fallo: reported, nothing written.
    Guardado Guarda(const ConexionRef& con, bool subeVersion);

private:
    int NuevoNodo(int padre, const QString& nombre, int32_t id);
    std::vector<int>& Hermanos(int x);
    void OrdenRama(int x, std::vector<int>& orden) const;

    std::vector<NodoMenu> nodos_;
    std::vector<int> raices_;
    int32_t maxTabla_ = 0;
    int32_t minTabla_ = 0;
    int32_t cambio_ = 0;
    bool cambiado_ = false;
};

// The look settings as stored (the defaults when there is no row); *ok false after a failure.
AparienciaEditor CargaAparienciaEditor(sql::Conexion& con, bool* ok = nullptr);
// Writes them (inserting the row when missing); with `subeVersion` the menu version rises by
// one (the first save writes 1).
bool GuardaAparienciaEditor(sql::Conexion& con, const AparienciaEditor& a, bool subeVersion);

namespace textos {
inline const QString kBarraMenuEditor = QStringLiteral("Barra de menú ");
inline const QString kBarraInicioEditor = QStringLiteral("Barra de inicio rápido ");
inline const QString kNuevaOpcion = QStringLiteral("Nuevo");
inline const QString kMenuCambiadoEnOtraEstacion = QStringLiteral(
    "Otra estación modificó el menú después de que se cargó en esta pantalla. Los cambios no se grabaron; "
    "¿desea volver a cargar el menú?");
inline const QString kSeRealizaronCambiosMenu = QStringLiteral("Se realizaron cambios, ¿Desea guardarlos?");
inline const QString kRutaXMLIncorrecta = QStringLiteral("La ruta del archivo XML es incorrecta");
}  // namespace textos

}  // namespace provexa
