#pragma once

// The window as it was designed, in pixels at 96 dots per inch: the one description that both
// windows are built from (each scales it to its screen).

namespace ostrivel::design {

// A control's place and size in the window's client area.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int kClientWidth = 290;
inline constexpr int kClientHeight = 120;

inline constexpr Place kLabel1{12, 19, 270, 18};   // the prompt, then the count of lines read
inline constexpr Place kLabel2{104, 56, 57, 26};   // "1/N"
inline constexpr Place kUpDown1{163, 56, 17, 26};  // the arrows beside it
inline constexpr Place kLabel3{64, 94, 172, 18};   // the link, as designed; sized to its text

// Every text is in Tahoma: the window's own at 11 pixels, the labels' at 15.
inline constexpr const char* kFontFamily = "Tahoma";
inline constexpr int kFormFontPixels = 11;
inline constexpr int kLabelFontPixels = 15;

}  // namespace ostrivel::design

namespace ostrivel {

// Which arrow of the up-down control was clicked, as its click handler is told (and does not
// use: it reads the position).
enum class UpDownButton { Up, Down };

}  // namespace ostrivel
