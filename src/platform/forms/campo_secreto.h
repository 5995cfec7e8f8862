#pragma once
// The password field of a login box that asks for a secret the program must not keep (the
// database owner's password). A plain line edit keeps what is typed in texts of its own that
// grow, move and are freed without being wiped; this one shows only as many bullets as there
// are characters and keeps the typed text in one buffer of its own, reserved once so it never
// moves, wiped when the field goes. Typing adds at the end, Backspace takes the last character
// off, Delete (or cutting) empties it, pasting adds the clipboard's text; the cursor keys and
// the context menu do nothing.

#include <QLineEdit>

namespace provexa {

class CampoSecreto : public QLineEdit {
public:
    // The longest secret the field takes; what is typed beyond it is ignored.
    static constexpr int kLargoMaximo = 256;

    explicit CampoSecreto(QWidget* parent = nullptr);
    ~CampoSecreto() override;

    // What was typed, in a text of its own for the caller to wipe (BorraTexto) once used.
    QString Secreto() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void Agrega(const QString& texto);
    void Muestra();

    QString secreto_;
};

}  // namespace provexa
