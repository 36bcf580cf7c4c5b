// The language selector in the card's top row: the "Language" label, a rounded box with
// the current code and an arrow, and the drop-down list of the codes it opens. The hidden
// cbLanguage keeps the codes and the chosen index. Picking a row emits languageChosen;
// the window applies the language. The box takes the keyboard focus (ringed while it has
// it) and opens the drop-down with Enter, Space or Alt+Down. A screen reader reads it as
// one combo box named by the label, whose value and items are the languages' own names.
// The box is the widget itself; the label, the texts and the drop-down are its siblings
// on the window's surface, in its coordinates.
#pragma once

#include "TPaintBox.h"

#include <QStringList>

class QComboBox;
class QLabel;
class TPopupList;

class TLanguageSelector : public TPaintBox {
    Q_OBJECT
public:
    explicit TLanguageSelector(QWidget *surface);

    // The codes offered, in the catalog's order.
    void SetCodes(const QStringList &codes);
    [[nodiscard]] QString CurrentCode() const;
    // The current language's name in its own script, as a screen reader says it.
    [[nodiscard]] QString CurrentLanguageName() const;
    // The label's text, which names the box.
    [[nodiscard]] QString Label() const;
    void SetCurrentIndex(int index);
    // Fonts and colours, once the window's theme is in place.
    void ApplyLook();
    // The label in the current language, the box showing code.
    void ApplyLanguage(const QString &code);
    // Places everything relative to the card's top row, whose origin is given.
    void Layout(QPoint origin);
    // Whether a point of the surface lies on the box or its open drop-down.
    [[nodiscard]] bool Covers(QPoint point) const;
    [[nodiscard]] bool MenuOpen() const;
    void CloseMenu();
    // Opens the drop-down, or closes it when it is open.
    void ToggleMenu();
    [[nodiscard]] TPopupList *Menu() const { return FLanguageMenu; }
    // What the window's caption band works through.
    [[nodiscard]] QList<QWidget *> Controls() const;

signals:
    void languageChosen();

protected:
    // Clicks on the code and the arrow open the drop-down as clicks on the box do.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Choose(int index);

    QLabel *lblLanguage;
    QComboBox *cbLanguage;
    QLabel *FLanguageText;
    QLabel *FLanguageArrow;
    TPopupList *FLanguageMenu;
};
