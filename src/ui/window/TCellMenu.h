// The cell menu: a drop-down with the commands for the grid's focused cell (copy its
// value, edit it, clear it and, for a password, make a new one), each enabled as the cell
// allows, in the current language. It opens where a right press was or under the focused
// cell, and stays open while the pointer wanders close to it. The window runs the
// commands it reports.
#pragma once

#include "TMenuItem.h"

#include <QObject>
#include <QPoint>

class QWidget;
class TEntryGrid;
class TEntryTable;
class TPopupList;

class TCellMenu : public QObject {
    Q_OBJECT
public:
    // The drop-down is a child of surface, over grid, whose cells table holds.
    TCellMenu(QWidget *surface, TEntryGrid *grid, const TEntryTable &table);

    // The drop-down itself: routed pointer presses, keyboard focus, screen readers.
    [[nodiscard]] TPopupList *PopupList() const { return FList; }
    // The captions and the name a screen reader says, after a change of language.
    void ApplyLanguage();
    // Opens with its top-left corner at point (surface coordinates), the item at
    // highlighted lit (-1 for none).
    void OpenAt(QPoint point, int highlighted = -1);
    // The Menu key or Shift+F10: under the focused cell, its first enabled item lit.
    // Nothing opens outside the editable rows.
    void OpenForFocusedCell();
    void Close();
    // The pointer moved to a point of the surface; too far away, the menu closes.
    void PointerMovedTo(QPoint point);

signals:
    void copyChosen();
    void editChosen();
    void deleteChosen();
    void generatePasswordChosen();

private:
    void UpdateCellMenuItems();
    // The commands for the focused cell, in the order shown, their states brought up to date.
    [[nodiscard]] QList<TMenuItem> ItemsForFocusedCell();

    TPopupList *FList;
    TEntryGrid *FGrid;
    const TEntryTable &FTable;
    // The commands; never shown themselves, the drop-down is filled from them.
    TMenuItem miCopyCell;
    TMenuItem miEditCell;
    TMenuItem miDeleteCell;
    TMenuItem miGeneratePassword;
};
