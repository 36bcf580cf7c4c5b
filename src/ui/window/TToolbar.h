// The toolbar in the card's top row: the five speed buttons, each covered by a back of its
// own (a pill with the button's icon and caption, lit while the pointer is over it, ringed
// while its button has the keyboard focus), and the row's fit to the room it has (tighter
// gaps, smaller captions, icons alone). A click on a button or its back, or Enter or Space
// on a focused button, emits that button's command; Left and Right move the focus along
// the row. The buttons and backs lie on the window's surface, in its coordinates, among
// the card's other controls.
#pragma once

#include "DrawIcon.h"

#include <QKeySequence>
#include <QObject>
#include <QRect>

#include <array>
#include <functional>

class QKeyEvent;
class QWidget;
class TCanvas;
class TPaintBox;
class TSpeedButton;

class TToolbar : public QObject {
    Q_OBJECT
public:
    explicit TToolbar(QWidget *surface);

    // The buttons' fonts and colours, once the window's theme is in place.
    void ApplyLook();
    // The captions in the current language.
    void ApplyLanguage();
    // Fits the row into the card's top row, clear of leftLimit (the language selector's
    // right edge), and puts the backs over their buttons.
    void Layout(const QRect &card, int leftLimit);
    // The window-wide keys of the five commands (Delete's a deliberate chord), shown in the
    // buttons' tooltips. deleteAllowed tells whether Delete's chord may run now: not while
    // an editor gives the keys their editing meaning.
    void AddShortcuts(QWidget *window, std::function<bool()> deleteAllowed);
    // The visible buttons from left to right, the order the keyboard walks them.
    [[nodiscard]] QList<QWidget *> ButtonsInRowOrder() const;
    // Whether the keyboard focus is on one of the buttons.
    [[nodiscard]] bool HasFocus() const;
    // The lowest pixel row below the buttons.
    [[nodiscard]] int Bottom() const;
    // The buttons and their backs, for the window's caption band to work through.
    [[nodiscard]] QList<QWidget *> Controls() const;

signals:
    void saveClicked();
    void deleteClicked();
    void changeMasterClicked();
    void lockClicked();
    void aboutClicked();

protected:
    // The pointer entering and leaving the buttons themselves lights their backs; the
    // focus coming and going rings them; the row's keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TToolbarItem {
        TSpeedButton *FButton = nullptr;
        TPaintBox *FBack = nullptr;
        TIconKind FIcon = ikSave;
        const char *FCaptionKey = nullptr;
        QKeySequence FShortcut;
    };

    TToolbarItem NewItem(const QString &objectName, const QString &caption, TIconKind icon, const char *captionKey,
                         const QKeySequence &shortcut);
    void SyncBack(const TToolbarItem &item);
    void BackPaint(TPaintBox &box, TCanvas &canvas, const TToolbarItem &item) const;
    void SetHotButton(TSpeedButton *button);
    void UpdateBackOf(const QObject *button) const;
    // True when the key was one of the row's own.
    bool ButtonKey(TSpeedButton *button, const QKeyEvent &event);

    QWidget *FSurface;
    // Right to left, as the row is laid out.
    std::array<TToolbarItem, 5> FItems{};
    TSpeedButton *btnSave = nullptr;
    TSpeedButton *btnDelete = nullptr;
    TSpeedButton *btnChangeMaster = nullptr;
    TSpeedButton *btnLock = nullptr;
    TSpeedButton *btnAbout = nullptr;
    TSpeedButton *FHotButton = nullptr;
    bool FIconsOnly = false;
};
