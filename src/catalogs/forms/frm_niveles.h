#pragma once
// The four classification level windows: frmLINEA, frmSLINEA, frmSSLinea and frmSSSLinea. Each
// is the catalogue grid window over its level, with the level's rules, a header naming the
// parents it works under, a button down to the rows of the next level under the current row
// and buttons back to the levels above. The window above hands its parents and the current
// row down through lee_LINEA, lee_SLINEA or lee_SSLINEA just before the lower one shows.

#include <QStringList>
#include <QVariantList>
#include <vector>

#include "catalogs/forms/frm_catalogo.h"
#include "catalogs/reglas_niveles.h"
#include "core/forms/registro_formas.h"

class QFrame;

namespace provexa::catalogos {

class FrmNivel : public FrmCatalogo, public FormaConContexto {
    Q_OBJECT
public:
    FrmNivel(int nivel, QWidget* padre = nullptr);

    int Nivel() const { return nivel_; }
    const QVariantList& Padres() const { return padres_; }

    // The drill-down button (none at level 4) and the back buttons, in the order laid out.
    QPushButton* BotonBajada = nullptr;
    std::vector<QPushButton*> BotonesAtras;
    QFrame* FraAtras = nullptr;
    QFrame* FraAdeleate = nullptr;  // level 4: the way back to the lines
    // Header of the parents: name, key and description of each level above.
    std::vector<QLabel*> EtiquetasNivel, EtiquetasClave, EtiquetasDescripcion;

    // Down to the rows of the next level under the current row; nothing when that level is not
    // in use or the row is not stored.
    void Baja();
    // Closes this window and shows the window of the level above given (1 to 3) again.
    void Atras(int destino);

    void AplicaAntesDeMostrar(const ContextoApertura& contexto) override;
    void AbreImpresion(const QString& forma) override;

protected:
    // The parents (line first) and their descriptions; the header is filled and, when the
    // window was already shown, its rows are listed again under them.
    void PonPadres(QVariantList claves, QStringList descripciones);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int nivel_;
    NombresNiveles nombres_;
    ReglasNivel reglas_;
    QVariantList padres_;
    QStringList descripciones_;
    bool mostrada_ = false;
    bool volviendo_ = false;
};

class frmLINEA : public FrmNivel {
    Q_OBJECT
public:
    explicit frmLINEA(QWidget* padre = nullptr);
};

class frmSLINEA : public FrmNivel {
    Q_OBJECT
public:
    explicit frmSLINEA(QWidget* padre = nullptr);
    void lee_LINEA(int linea, const QString& descripcionLinea);
};

class frmSSLinea : public FrmNivel {
    Q_OBJECT
public:
    explicit frmSSLinea(QWidget* padre = nullptr);
    void lee_SLINEA(int linea, const QString& descripcionLinea, int sublinea, const QString& descripcionSublinea);
};

class frmSSSLinea : public FrmNivel {
    Q_OBJECT
public:
    explicit frmSSSLinea(QWidget* padre = nullptr);
    void lee_SSLINEA(int linea, const QString& descripcionLinea, int sublinea, const QString& descripcionSublinea,
                     int subsublinea, const QString& descripcionSubsublinea);
};

// The objectName of the window of a level (1 to 4).
QString FormaNivel(int nivel);

}  // namespace provexa::catalogos
