#pragma once
// The windows' layouts give sizes in twips: 15 to a pixel at this program's 96 dots per inch.

namespace provexa::ui {

inline constexpr int kTwipsPorPixel = 15;

inline int Pixeles(int twips) { return twips / kTwipsPorPixel; }

}  // namespace provexa::ui
