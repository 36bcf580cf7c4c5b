// The main window's layout passes: the card under the logo, the toolbar row and the table
// area, recomputed on every resize.
#include "uMainForm.h"

#include "MainFormMetrics.h"
#include "TCardBackdrop.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TTableArea.h"
#include "TToolbar.h"
#include "TWindowFrame.h"

void TMainForm::LayoutSurface() {
    if (!FBackdrop)
        return;
    FBackdrop->Layout();
    FFrame->Layout();
    // A press above the card moves the window.
    FFrame->SetDragLimit(FBackdrop->CardGeometry().top());
    FTableArea->LayoutStatusBar();
}

void TMainForm::LayoutToolbar() {
    if (!FBackdrop)
        return;
    const QRect card = FBackdrop->CardGeometry();
    FLanguageSelector->Layout(card.topLeft() + QPoint(CardRowInset, CardRowInset));
    FToolbar->Layout(card, FLanguageSelector->geometry().right() + 1);
}

void TMainForm::LayoutTable() {
    if (!FBackdrop)
        return;
    FTableArea->Layout(FBackdrop->CardGeometry(), FToolbar->Bottom());
}

void TMainForm::FormResize() {
    LayoutSurface();
    LayoutToolbar();
    LayoutTable();
    ClampGridTopRow();
    LayoutGridColumns();
    grdEntries->repaint();
}
