#pragma once
// The program's start: regional check, splash sequence, backdrop.

#include <QLocale>
#include <functional>

namespace provexa {

// Returns false when the regional check ended the program: nothing else was shown and no file
// was touched. `prepara` runs once the check has passed, before the splash: the program makes
// its folder and its log ready there. `pausa` gives the milliseconds of each pause of the
// splash sequence (PausaAleatoria by default).
bool Main(const QLocale& local = QLocale::system(), std::function<int()> pausa = {},
          const std::function<void()>& prepara = {});

}  // namespace provexa
