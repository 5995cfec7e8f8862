#pragma once
// The program's start: regional check, splash sequence, backdrop.

#include <QLocale>
#include <functional>

namespace provexa {

// Returns false when the regional check ended the program (nothing else was shown). `pausa`
// gives the milliseconds of each pause of the splash sequence (PausaAleatoria by default).
bool Main(const QLocale& local = QLocale::system(), std::function<int()> pausa = {});

}  // namespace provexa
