// Palette, fonts and the start-up themeing of a control tree; see uTheme.h.
#include "uTheme.h"

#include "TPanel.h"
#include "TSpeedButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>

namespace {
// Top-aligned panels get ThemeBaseTopPanel and bottom-aligned ones ThemeBaseBottomPanel. Any other
// alignment falls through to the plain panel colour.
QColor PanelColorFor(TAlign align) {
    switch (align) {
    case TAlign::alTop:
        return ThemeBaseTopPanel;
    case TAlign::alBottom:
        return ThemeBaseBottomPanel;
    default:
        return ThemeBasePanel;
    }
}

// Sets the 10-point theme font and the text colour together, so no themed control ends up with one
// and not the other.
void SetThemeFont(QWidget *control, const QString &typeface) {
    control->setFont(ThemeFont(typeface, 10));
    SetFontColor(control, ThemeText);
}

// Matches the single-line edit and both multi-line edit kinds. These are the controls that also
// get an edit background.
bool IsEditOrMemo(const QWidget *control) {
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control) ||
           qobject_cast<const QTextEdit *>(control);
}
} // namespace

// Qt tries the substitutes in list order when a face is missing or lacks a glyph. Text faces fall
// back to Noto Sans, then the simplified-Chinese and Japanese CJK faces. The symbol face tries the
// symbol and math faces before that same text list.
void RegisterThemeFonts() {
    const QStringList cjk{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList text = QStringList{QStringLiteral("Noto Sans")} + cjk;
    QFont::insertSubstitutions(ThemeFace, text);
    QFont::insertSubstitutions(ThemeFaceSemibold, text);
    QFont::insertSubstitutions(ThemeFaceSymbol,
                               QStringList{QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Noto Sans Symbols"),
                                           QStringLiteral("Noto Sans Math")} +
                                   text);
}

QFont ThemeFont(const QString &typeface, int points) {
    // The semibold face is built from ThemeFace at DemiBold weight, so the returned font carries
    // ThemeFace as its family.
    if (typeface == ThemeFaceSemibold) {
        QFont font(ThemeFace, points);
        font.setWeight(QFont::DemiBold);
        return font;
    }
    return QFont(typeface, points);
}

void SetFontColor(QWidget *control, const QColor &color) {
    // Setting WindowText, Text and ButtonText lets labels, edits and buttons all take the colour,
    // whichever role their style draws with.
    QPalette palette = control->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    control->setPalette(palette);
}

void SetEditColor(QWidget *control, const QColor &color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    control->setPalette(palette);
}

// Auto-fill is needed for the Window colour to be painted behind the form. After the form is
// themed, the whole tree below it is themed.
void ApplyTheme(QWidget *form) {
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, ThemeBaseForm);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    SetThemeFont(form, ThemeFace);
    ApplyThemeToControl(form);
}

// Only the first matching branch applies. A control that matches none keeps its look, but its
// children are still visited.
void ApplyThemeToControl(QWidget *control) {
    if (auto *panel = qobject_cast<TPanel *>(control)) {
        panel->SetParentBackground(false);
        panel->SetBevelRaised(false);
        panel->SetColor(PanelColorFor(panel->Align()));
    } else if (qobject_cast<QPushButton *>(control)) {
        SetThemeFont(control, ThemeFace);
    } else if (auto *speedButton = qobject_cast<TSpeedButton *>(control)) {
        SetThemeFont(speedButton, ThemeFaceSemibold);
        speedButton->SetFlat(true);
    } else if (IsEditOrMemo(control)) {
        SetThemeFont(control, ThemeFace);
        // Edits draw their Base role in the bottom-panel colour.
        SetEditColor(control, ThemeBaseBottomPanel);
    }
    // Only controls placed inside this one; windows it merely owns are left alone.
    const QObjectList children = control->children();
    // Depth-first: each child's whole subtree is themed before the next child.
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            ApplyThemeToControl(widget);
    }
}
