#pragma once
// The hourglass pointer while a piece of work runs: shown when made, the pointer before it back
// when it goes, however the work ends.

#include <QApplication>

namespace provexa::ui {

struct RelojDeArena {
    RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;
};

}  // namespace provexa::ui
