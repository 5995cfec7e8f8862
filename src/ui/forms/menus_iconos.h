#pragma once
// The icon-menu set-up the main window calls once after loading. Menus are drawn by Qt as they
// are: the operation changes nothing, and the captions keep their text, mark-up included.

class QObject;
class QWidget;

namespace provexa::ui {

inline void ActivaMenusConIconos(QWidget* /*ventana*/, QObject* /*Imagenes*/) {}

}  // namespace provexa::ui
