#pragma once
// frmProgramadorRespaldos, "Programador de respaldos": the current company's automatic backup
// (daily, weekly on chosen days, or monthly), shown, saved with its timer, or deleted. The
// schedule rules and the timer live in admin/programacion_respaldo.h and
// admin/respaldo_programado.h; the window reads its fields, calls them and shows the answers.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCalendarWidget;
class QComboBox;

namespace provexa {

namespace controles {
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace controles

// The company the window schedules: its short name (the timer's and the backup pass's key) and
// its database name (the schedule row's key). The program installs where it reads them from.
struct EmpresaProgramador {
    QString nombreCorto;
    QString nombreBD;
};
void InstalaEmpresaProgramador(std::function<EmpresaProgramador()> empresa);

class frmProgramadorRespaldos : public QWidget {
    Q_OBJECT
public:
    explicit frmProgramadorRespaldos(QWidget* padre = nullptr);

    // The list's choice: the label after the number and the frame of days or of the month.
    void EligeFrecuencia(int indice);
    // Reads the stored schedule into the controls and the schedule line.
    void CargaProgramacion();
    // Grabar: the schedule and its timer replaced, or the reason it was refused.
    bool Grabar();
    // Eliminar: after the question, the schedule and its timer removed.
    bool Eliminar();

    QComboBox* cmbProgramarRespaldo = nullptr;
    controles::sLabel* lblFecha = nullptr;
    controles::sText* stFecha = nullptr;
    controles::sText* stHora = nullptr;
    controles::sFrame* fmProgrmarRespaldo = nullptr;
    controles::sText* stFrecuencia = nullptr;
    controles::sLabel* lblDiasSemanas = nullptr;
    controles::sFrame* fmSemanal = nullptr;
    std::array<controles::sCheck*, 7> chDia{};
    controles::sFrame* fmMensual = nullptr;
    QCalendarWidget* Mes = nullptr;
    controles::sLabel* lblFechayHora = nullptr;
    controles::sButton* Btn_Grabar = nullptr;
    controles::sButton* btnEliminar = nullptr;
    controles::sButton* Btn_Salir = nullptr;

private:
    EmpresaProgramador empresa_;
};

}  // namespace provexa
