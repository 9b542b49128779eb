#pragma once
// Basic types of the window model: colours, fonts, keys, modal results.
#include <cstdint>
#include <string>

namespace ui {

// Colours as the windows give them: 0x00BBGGRR, or a system colour (high byte 0xFF).
using Color = std::uint32_t;

constexpr Color rgb(int r, int g, int b) { return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16); }
constexpr bool isSystemColor(Color c) { return (c & 0xFF000000u) == 0xFF000000u; }

constexpr Color clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr Color clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr Color clScrollBar = 0xFF000000, clBackground = 0xFF000001, clActiveCaption = 0xFF000002,
                clInactiveCaption = 0xFF000003, clMenu = 0xFF000004, clWindow = 0xFF000005,
                clWindowFrame = 0xFF000006, clMenuText = 0xFF000007, clWindowText = 0xFF000008,
                clCaptionText = 0xFF000009, clActiveBorder = 0xFF00000A, clInactiveBorder = 0xFF00000B,
                clAppWorkSpace = 0xFF00000C, clHighlight = 0xFF00000D, clHighlightText = 0xFF00000E,
                clBtnFace = 0xFF00000F, clBtnShadow = 0xFF000010, clGrayText = 0xFF000011,
                clBtnText = 0xFF000012, clInfoText = 0xFF000017, clInfoBk = 0xFF000018;

// The RGB value a renderer paints for a colour (system colours get a fixed light theme).
Color resolveColor(Color c);
// "clWindow", "clRed", or the number in decimal.
std::string colorName(Color c);
// The colour of a name as colorName writes it (case ignored; "$00BBGGRR" and decimal
// numbers too); `fallback` for any other text.
Color colorFromName(const std::string& name, Color fallback);

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct Font {
    std::string name = "Tahoma";
    int size = 8;
    Color color = clWindowText;
    unsigned style = 0;                 // FontStyle bits
    bool bold() const { return style & fsBold; }
    friend bool operator==(const Font&, const Font&) = default;
};

// Virtual key codes as the windows compare them.
namespace key {
constexpr int Back = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Alt = 18, Escape = 27,
              Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Insert = 45, Delete = 46,
              F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
              F9 = 120, F10 = 121, F11 = 122, F12 = 123;
}

enum ShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using ShiftState = unsigned;

enum class MouseButton { Left, Right, Middle };

// Menu shortcuts: key | modifier bits.
using ShortCut = int;
constexpr int scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
constexpr ShortCut shortCut(int k, ShiftState s = 0) {
    return k | ((s & ssShift) ? scShift : 0) | ((s & ssCtrl) ? scCtrl : 0) | ((s & ssAlt) ? scAlt : 0);
}
// "Ctrl+S", "Alt+F4", "Esc", "Ins", "Ctrl+Del", "F9", "Alt+Enter"; 0 when not understood.
ShortCut textToShortCut(const std::string& text);
std::string shortCutToText(ShortCut sc);

// Results of modal windows and message boxes.
using ModalResult = int;
constexpr ModalResult Result_None = 0, Result_OK = 1, Result_Cancel = 2, Result_Abort = 3,
                      Result_Retry = 4, Result_Ignore = 5, Result_Yes = 6, Result_No = 7,
                      Result_All = 8, Result_NoToAll = 9, Result_YesToAll = 10, Result_Close = 11;

enum class Align { None, Top, Bottom, Left, Right, Client };

// Horizontal alignment of the text inside an edit or memo.
enum class TextAlign { Left, Center, Right };

// What changed on a control, for a renderer that mirrors the model.
enum class Prop {
    Caption, Text, Enabled, Visible, ReadOnly, Color, Font, Bounds, TabOrder, TabStop, Hint,
    Parent, Items, ItemIndex, Checked, Value, ActivePage, Focus, Lines, Position, Data, DropDown, Other
};

} // namespace ui
