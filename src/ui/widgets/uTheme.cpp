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

void SetThemeFont(QWidget *control, const QString &typeface) {
    control->setFont(ThemeFont(typeface, 10));
    SetFontColor(control, ThemeText);
}

bool IsEditOrMemo(const QWidget *control) {
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control) ||
           qobject_cast<const QTextEdit *>(control);
}
} // namespace

namespace {
// Chinese and Japanese share code points but not glyph forms: Japanese text falls back to
// the Japanese CJK face first, every other language to the simplified Chinese one.
bool FJapaneseForms = false;

void InsertThemeSubstitutions() {
    QStringList cjk{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK JP")};
    if (FJapaneseForms)
        cjk.swapItemsAt(0, 1);
    const QStringList text = QStringList{QStringLiteral("Noto Sans")} + cjk;
    const QStringList symbol{QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Noto Sans Symbols"),
                             QStringLiteral("Noto Sans Math")};
    for (const QString &face : {ThemeFace, ThemeFaceSemibold, ThemeFaceSymbol})
        QFont::removeSubstitutions(face);
    QFont::insertSubstitutions(ThemeFace, text);
    QFont::insertSubstitutions(ThemeFaceSemibold, text);
    QFont::insertSubstitutions(ThemeFaceSymbol, symbol + text);
}

// Fonts already resolved keep the fallback order they were resolved with; the two orders
// are told apart by a style strategy that changes nothing else, so each has fonts of its own.
QFont::StyleStrategy ThemeStyleStrategy() {
    return FJapaneseForms ? QFont::PreferQuality : QFont::PreferDefault;
}
} // namespace

void RegisterThemeFonts() {
    InsertThemeSubstitutions();
}

void SetThemeLanguage(const QString &code) {
    FJapaneseForms = code == QStringLiteral("jp");
    InsertThemeSubstitutions();
}

void RefreshThemeFonts(QWidget *root) {
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        font.setStyleStrategy(ThemeStyleStrategy());
        widget->setFont(font);
    }
}

QFont ThemeFont(const QString &typeface, int points) {
    QFont font(typeface == ThemeFaceSemibold ? ThemeFace : typeface, points);
    if (typeface == ThemeFaceSemibold)
        font.setWeight(QFont::DemiBold);
    font.setStyleStrategy(ThemeStyleStrategy());
    return font;
}

void SetFontColor(QWidget *control, const QColor &color) {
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

void ApplyTheme(QWidget *form) {
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, ThemeBaseForm);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    SetThemeFont(form, ThemeFace);
    ApplyThemeToControl(form);
}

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
        SetEditColor(control, ThemeBaseBottomPanel);
    }
    // Only controls placed inside this one; windows it merely owns are left alone.
    const QObjectList children = control->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            ApplyThemeToControl(widget);
    }
}
