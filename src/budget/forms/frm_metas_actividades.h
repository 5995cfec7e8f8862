#pragma once
// The goals windows of a cost centre. FormaMetas holds what the capture of goals and the
// capture of their progress share: the cost-centre field (zero filling, name, last-level and
// user checks), the goal-number field, the activities grid with its keys, highlight and help
// line, and the save and exit buttons. frmMetasYActividades captures a goal and its activities;
// frmMetasYActividadesAvance (its own header) records the quarterly progress.

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include "budget/metas.h"

class QGroupBox;

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace controles

class FormaMetas : public QWidget {
    Q_OBJECT
public:
    FormaMetas(const QString& nombre, const QString& titulo, QWidget* padre);
    ~FormaMetas() override;

    // Empties the cost centre, its name, the goal number and the goal's own fields, and leaves
    // the grid with one empty row.
    virtual void LimpaCampos();

    // What happens when the cost-centre and goal-number fields are left.
    void SaleCentroCosto();
    void SaleClave();
    // The save button.
    virtual void Graba() = 0;

    // The typed cost centre, formatted.
    // The cost centre typed, formatted on the accounting connection the handler holds.
    QString CentroCosto(const sql::ConexionRef& contable);
    // The grid row (from 1) as typed.
    virtual RenglonActividad Renglon(int renglon) const;
    bool CheckPendiente() const { return ccPendiente_; }
    bool RenglonCompletoActual() const { return renglonCompleto_; }

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtCentroCOSTO = nullptr;
    controles::sLabel* lblCCosto = nullptr;
    controles::sText* txtClave = nullptr;
    QGroupBox* frActividades = nullptr;
    QTableWidget* fgActividades = nullptr;
    controles::sButton* cmdGrabar = nullptr;
    controles::sButton* cmdSalir = nullptr;

protected:
    // The grid's columns after the selector column: headings, widths in twips, help lines.
    struct Columna {
        QString encabezado;
        int ancho;
        QString ayuda;
    };
    void PreparaRejilla(const std::vector<Columna>& columnas);
    // Writes the rows into the grid (the form's own write: the grid's events ignore it).
    void LlenaRejilla(const std::vector<QStringList>& filas);
    int UltimaColumna() const { return fgActividades->columnCount() - 1; }
    void Muestra(const RechazoMeta& r);
    void EnfocaCampo(CampoMeta campo);

    virtual void CargaMeta(const QString& ccosto, int clave) = 0;
    virtual bool Editable(int columna) const = 0;
    virtual int LongitudMaxima(int columna) const = 0;
    virtual bool SoloNumeros(int columna) const = 0;
    // Enter (or Right) in the last column.
    virtual void EnterUltimaColumna() = 0;
    // Down on the last row.
    virtual void AbajoEnUltimo() {}
    // Leaving a row for another: false refuses the move.
    virtual bool PuedeDejarRenglon(int) { return true; }
    // A cell changed by the user.
    virtual void CeldaEditada(int fila, int columna);

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QString titulo_;
    std::vector<Columna> columnas_;
    bool ccPendiente_ = false;
    bool llenando_ = false;
    bool renglonCompleto_ = false;
    bool validando_ = false;

private:
    friend class EditorActividades;
    void AlCambiarCelda(int fila, int columna, int filaAnterior, int columnaAnterior);
    void BorraRenglonActual();
    void MarcaRenglon();
};

// The editor of a grid cell: its length and characters per column, and Enter that moves on.
class EditorActividades : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EditorActividades(FormaMetas* forma) : QStyledItemDelegate(forma), forma_(forma) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FormaMetas* forma_;
};

class frmMetasYActividades : public FormaMetas {
    Q_OBJECT
public:
    explicit frmMetasYActividades(QWidget* padre = nullptr);

    void LimpaCampos() override;
    void Graba() override;
    // The delete button.
    void Elimina();
    // Adds a row below the last one when the cursor is on it and it is complete.
    void AgregaRenglon();

    controles::sText* txtDescripcion = nullptr;
    controles::sText* txtMeta = nullptr;
    controles::sButton* cmdEliminar = nullptr;

protected:
    void CargaMeta(const QString& ccosto, int clave) override;
    bool Editable(int columna) const override { return columna >= 1; }
    int LongitudMaxima(int columna) const override;
    bool SoloNumeros(int columna) const override { return columna == 1 || columna == 3 || columna == 4; }
    void EnterUltimaColumna() override { AgregaRenglon(); }
    void AbajoEnUltimo() override { AgregaRenglon(); }
    bool PuedeDejarRenglon(int fila) override;
    void CeldaEditada(int fila, int columna) override;
};

}  // namespace provexa
