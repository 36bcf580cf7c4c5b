// The entry grid's scroll bar: thin, in the theme's colours, lit under the pointer. It
// follows the grid's top row and moves it; a drag moves the rows, a click on the track
// pages, and the wheel over it means what it means over the grid. Hidden while every row
// fits. A screen reader reads it as a scroll bar with its value.
#pragma once

#include <QScrollBar>

class TEntryGrid;

class TTableScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int Thickness = 10;

    TTableScrollBar(TEntryGrid &grid, QWidget *parent);

    // Takes the grid's rows, page and top row.
    void Follow();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    TEntryGrid &FGrid;
};
