// The main window's layout passes: logo, card, toolbar row and table area, recomputed on
// every resize, and the painting of the card and the table footer.
#include "uMainForm.h"

#include "MainFormMetrics.h"
#include "TCanvas.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TTableBand.h"
#include "TTableScrollBar.h"
#include "TToolbar.h"
#include "TWindowFrame.h"
#include "uTheme.h"

#include <QLabel>
#include <QRegion>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int LogoLeft = 18;
constexpr int LogoTop = 8;
constexpr int LogoGap = 18;
// The card keeps this far from the logo above it.
constexpr int LogoCardGap = 8;
constexpr int CardMargin = 16;
constexpr int CardCorner = 50;
// The status bar along the bottom of the (hidden) grid host, and its text's place in it.
constexpr int StatusBarHeight = 34;
constexpr QPoint StatusTextOffset{16, 8};
constexpr int ToolbarTableGap = 24;
constexpr int TableInset = 18;
constexpr int TableCornerDiameter = 30;
// The scroll bar keeps this far from the table area's right edge.
constexpr int ScrollBarInset = 3;

// 60 % of a logo dimension, never less than one pixel.
int LogoExtent(int pictureExtent) {
    return std::max(1, pictureExtent * 6 / 10);
}

} // namespace

void TMainForm::LayoutLogo() {
    int x = LogoLeft;
    for (QLabel *image : FLogoImages) {
        if (!image || image->isHidden())
            continue;
        const int w = LogoExtent(FLogoPicture.width());
        const int h = LogoExtent(FLogoPicture.height());
        image->setGeometry(x, LogoTop, w, h);
        image->setPixmap(FLogoPicture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        x += w + LogoGap;
    }
    FFrame->Layout();
}

void TMainForm::LayoutSurface() {
    if (!FSurface)
        return;
    int top = CardMargin;
    if (QLabel *logo = FLogoImages.at(0); logo && !logo->isHidden())
        top = logo->y() + logo->height() + LogoCardGap;
    if (FPreviewCard) {
        FPreviewCard->setGeometry(CardMargin, top, FSurface->width() - 2 * CardMargin,
                                  FSurface->height() - top - CardMargin);
        FPreviewCard->update();
        // A press above the card moves the window.
        FFrame->SetDragLimit(top);
    }
    if (pnlTop)
        pnlTop->setGeometry(0, 0, 0, 0);
    if (pnlBottom && FGridHost) {
        pnlBottom->setGeometry(0, FGridHost->height() - StatusBarHeight, FGridHost->width(), StatusBarHeight);
        lblStatus->move(StatusTextOffset);
    }
}

void TMainForm::LayoutToolbar() {
    if (!FPreviewCard)
        return;
    const QPoint origin = FPreviewCard->pos() + QPoint(CardRowInset, CardRowInset);

    FLanguageSelector->Layout(origin);

    FToolbar->Layout(FPreviewCard->geometry(), FLanguageSelector->geometry().right() + 1);
}

void TMainForm::LayoutTable() {
    if (!FPreviewCard || !FTableClipHost || !FTableFooter)
        return;
    const int tableTop = FToolbar->Bottom() + ToolbarTableGap;
    const int headerHeight = grdEntries->HeaderRowHeight() > 0 ? grdEntries->HeaderRowHeight() : HeaderRowHeight;
    FTableClipHost->setGeometry(FPreviewCard->x() + TableInset, tableTop, FPreviewCard->width() - 2 * TableInset,
                                FPreviewCard->y() + FPreviewCard->height() - tableTop - TableInset);
    ApplyRoundRegion(FTableClipHost, TableCornerDiameter);
    FTableClipHost->raise();
    FTableClipHost->SetColor(ThemeTable);
    // The grid reaches past the clip host's right edge by a scroll bar's width, so its own
    // right border never shows.
    const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect grid(1, 1, FTableClipHost->width() + scrollBarWidth, FTableClipHost->height() - 2);
    const QRect footer(1, FTableClipHost->height() - 1 - headerHeight, FTableClipHost->width() - 2, headerHeight);
    // Rows under the footer band are out of view: the focused row is kept above it.
    grdEntries->SetBottomInset(grid.bottom() + 1 - footer.top());
    grdEntries->setGeometry(grid);
    FTableFooter->setGeometry(footer);
    grdEntries->raise();
    FTableFooter->raise();
    // The scroll bar runs between the header and the band, at the table area's right edge.
    const int scrollTop = grid.top() + grdEntries->HeaderRowHeight();
    FScrollBar->setGeometry(FTableClipHost->width() - 1 - ScrollBarInset - TTableScrollBar::Thickness, scrollTop,
                            TTableScrollBar::Thickness, footer.top() - scrollTop);
    FScrollBar->raise();
    FTableBand->Layout(footer);
}

void TMainForm::ApplyRoundRegion(QWidget *panel, int diameter) {
    if (!panel || panel->width() <= 0 || panel->height() <= 0)
        return;
    // The rounded rectangle from (0, 0) to (width + 1, height + 1), corner ellipses
    // diameter x diameter, as a region of whole pixels.
    const QRect box(0, 0, panel->width() + 1, panel->height() + 1);
    const int radius = diameter / 2;
    QRegion region(box.adjusted(radius, 0, -radius, 0));
    region += QRegion(box.adjusted(0, radius, 0, -radius));
    const QRect corner(0, 0, diameter, diameter);
    region += QRegion(corner, QRegion::Ellipse);
    region += QRegion(corner.translated(box.width() - diameter, 0), QRegion::Ellipse);
    region += QRegion(corner.translated(0, box.height() - diameter), QRegion::Ellipse);
    region += QRegion(corner.translated(box.width() - diameter, box.height() - diameter), QRegion::Ellipse);
    panel->setMask(region);
    panel->update();
}

void TMainForm::FormResize() {
    LayoutLogo();
    LayoutSurface();
    FFrame->Layout();
    LayoutToolbar();
    LayoutTable();
    ClampGridTopRow();
    LayoutGridColumns();
    grdEntries->repaint();
}

void TMainForm::PreviewCardPaint(TPaintBox &box, TCanvas &canvas) {
    canvas.Brush.Color = ThemeCard;
    canvas.Pen.Color = ThemeLine;
    canvas.Pen.Width = 1;
    canvas.RoundRect(0, 0, box.width(), box.height(), CardCorner, CardCorner);
}

void TMainForm::TableFooterPaint(TPaintBox &box, TCanvas &canvas) {
    canvas.Brush.Color = ThemeHeader;
    canvas.Pen.Color = ThemeLine;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, box.width(), box.height());
}
