// The program's one dark look: the fourteen palette colours every owner-drawn control
// names, the four base colours of the start-up themeing, the typefaces, and the two
// procedures that give a form and its whole control tree their base look.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

inline const QColor ThemeBackground{0x0E, 0x14, 0x1F};
inline const QColor ThemePanel{0x13, 0x1A, 0x27};
inline const QColor ThemeTable{0x14, 0x1A, 0x29};
inline const QColor ThemeTableStripe{0x17, 0x1E, 0x2E};
inline const QColor ThemeControl{0x19, 0x20, 0x2E};
inline const QColor ThemeCard{0x25, 0x2D, 0x3A};
inline const QColor ThemeHeader{0x20, 0x2A, 0x40};
inline const QColor ThemeLine{0x26, 0x30, 0x40};
inline const QColor ThemeOutline{0x38, 0x41, 0x4F};
inline const QColor ThemeSelection{0x24, 0x2A, 0x55};
inline const QColor ThemeMutedText{0xA8, 0xB4, 0xC8};
inline const QColor ThemeDisabledText{0x98, 0x84, 0x74};
inline const QColor ThemeAccent{0x3E, 0x2E, 0xCB};
inline const QColor ThemeText{0xFF, 0xFF, 0xFF};

// Base colours, given only by ApplyTheme and ApplyThemeToControl.
inline const QColor ThemeBaseForm{0x20, 0x12, 0x0C};
inline const QColor ThemeBaseTopPanel{0x24, 0x18, 0x12};
inline const QColor ThemeBaseBottomPanel{0x2C, 0x1B, 0x13};
inline const QColor ThemeBasePanel{0x24, 0x18, 0x10};

inline const QString ThemeFace = QStringLiteral("Segoe UI");
inline const QString ThemeFaceSemibold = QStringLiteral("Segoe UI Semibold");
inline const QString ThemeFaceSymbol = QStringLiteral("Segoe UI Symbol");

// Maps the three typefaces to the open fonts installed in their place (Noto Sans and its
// weights, Noto Sans Symbols) and lets Chinese and Japanese text fall back to Noto Sans
// CJK. Call once at start-up, before the first window is built; repeating it is harmless.
void RegisterThemeFonts();

// Makes Chinese characters take the glyph forms of the language with this code: Japanese
// forms for "jp", simplified Chinese ones otherwise. Affects fonts made afterwards.
void SetThemeLanguage(const QString &code);

// Gives the fonts set on root and its controls the current language's glyph forms.
void RefreshThemeFonts(QWidget *root);

// A font of one of the three typefaces at a size in points. The semibold face is the
// regular family at semibold weight, so that it stays semibold where the face is
// substituted.
[[nodiscard]] QFont ThemeFont(const QString &typeface, int points);

// The colour a control draws its text in (labels, edits, buttons alike). Children that
// keep their parent's font colour follow it.
void SetFontColor(QWidget *control, const QColor &color);

// The colour an edit or memo fills its text area with.
void SetEditColor(QWidget *control, const QColor &color);

// Gives a form its base colour and its default font ("Segoe UI" 10 pt, ThemeText), then
// themes every control on it.
void ApplyTheme(QWidget *form);

// Gives one control its base look by its class (panels by their alignment, push buttons,
// speed buttons, edits and memos; anything else keeps its look), then themes all of its
// children depth first, in child order.
void ApplyThemeToControl(QWidget *control);
