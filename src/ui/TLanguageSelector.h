// The language selector in the card's top row: the "Language" label, a rounded box with
// the current code and an arrow, and the drop-down list of the codes it opens. The hidden
// cbLanguage keeps the codes and the chosen index. Picking a row emits languageChosen;
// the window applies the language. The box is the widget itself; the label, the texts
// and the drop-down are its siblings on the window's surface, in its coordinates.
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
    [[nodiscard]] QStringList Codes() const;
    [[nodiscard]] QString CurrentCode() const;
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
    // What the window's caption band works through.
    [[nodiscard]] QList<QWidget *> Controls() const;

signals:
    void languageChosen();

protected:
    // Clicks on the code and the arrow open the drop-down as clicks on the box do.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToggleMenu();
    void Choose(int index);

    QLabel *lblLanguage;
    QComboBox *cbLanguage;
    QLabel *FLanguageText;
    QLabel *FLanguageArrow;
    TPopupList *FLanguageMenu;
};
