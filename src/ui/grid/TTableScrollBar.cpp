// The entry grid's scroll bar; see TTableScrollBar.h.
#include "TTableScrollBar.h"

#include "TEntryGrid.h"
#include "uTheme.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace {

QString StyleSheet() {
    // Track on the table's stripe colour, the thumb in the outline colour, lit in the
    // muted text colour under the pointer and while dragged; no arrow buttons.
    return QStringLiteral("QScrollBar:vertical { background: %1; width: %4px; margin: 0; border: none; }"
                          "QScrollBar::handle:vertical { background: %2; min-height: 32px; border-radius: 4px;"
                          " margin: 1px; }"
                          "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed"
                          " { background: %3; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                          " { height: 0; border: none; background: none; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(ThemeTableStripe.name(), ThemeOutline.name(), ThemeMutedText.name())
        .arg(TTableScrollBar::Thickness);
}

} // namespace

TTableScrollBar::TTableScrollBar(TEntryGrid &grid, QWidget *parent) : QScrollBar(Qt::Vertical, parent), FGrid(grid) {
    setStyleSheet(StyleSheet());
    // The keyboard stays with the grid: its own keys already scroll.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QScrollBar::valueChanged, this, [this](int value) { FGrid.SetTopRow(FGrid.FirstTopRow() + value); });
    connect(&FGrid, &TEntryGrid::viewChanged, this, &TTableScrollBar::Follow);
    Follow();
}

void TTableScrollBar::Follow() {
    const QSignalBlocker quiet(this);
    setRange(0, FGrid.MaxTopRow() - FGrid.FirstTopRow());
    setPageStep(FGrid.PageRows());
    setSingleStep(1);
    setValue(FGrid.TopRow() - FGrid.FirstTopRow());
    setVisible(maximum() > 0);
}

void TTableScrollBar::wheelEvent(QWheelEvent *event) {
    QCoreApplication::sendEvent(&FGrid, event);
}
