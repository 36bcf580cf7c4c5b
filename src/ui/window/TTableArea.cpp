// The table's place on the card and the band's state; see TTableArea.h.
#include "TTableArea.h"

#include "FlatPanel.h"
#include "MainFormMetrics.h"
#include "TCanvas.h"
#include "TEntryGrid.h"
#include "TEntryTable.h"
#include "TPaintBox.h"
#include "TTableBand.h"
#include "TTableScrollBar.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QLabel>
#include <QRegion>
#include <QStyle>
#include <QTime>

namespace {

// The status bar along the bottom of the (hidden) grid host, and its text's place in it.
constexpr int StatusBarHeight = 34;
constexpr QPoint StatusTextOffset{16, 8};
constexpr int ToolbarTableGap = 24;
constexpr int TableInset = 18;
constexpr int TableCornerDiameter = 30;
// The scroll bar keeps this far from the table area's right edge.
constexpr int ScrollBarInset = 3;

void ApplyRoundRegion(QWidget *panel, int diameter) {
    if (panel->width() <= 0 || panel->height() <= 0)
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

} // namespace

TTableArea::TTableArea(QWidget *surface, TEntryTable &entries)
    : QObject(surface), FEntries(entries), FGridHost(NewFlatPanel(surface, TAlign::alClient, ThemeBackground)),
      pnlBottom(NewFlatPanel(FGridHost, TAlign::alNone, ThemePanel)), lblStatus(new QLabel(pnlBottom)),
      FTableClipHost(NewFlatPanel(surface, TAlign::alNone, ThemeTable)),
      grdEntries(new TEntryGrid(entries, FTableClipHost)), FTableFooter(new TPaintBox(FTableClipHost)) {
    FGridHost->hide();
    pnlBottom->hide();
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    FTableClipHost->setObjectName(QStringLiteral("FTableClipHost"));
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    FTableFooter->setObjectName(QStringLiteral("FTableFooter"));
    FTableFooter->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { TableFooterPaint(box, canvas); });
}

void TTableArea::BuildBand() {
    FTableBand = new TTableBand(FTableClipHost);
    FScrollBar = new TTableScrollBar(*grdEntries, FTableClipHost);
    connect(&FEntries, &TEntryTable::contentChanged, this, &TTableArea::PostBandRefresh);
}

QList<QWidget *> TTableArea::Controls() const {
    return {FGridHost, FTableClipHost, FTableFooter, pnlBottom};
}

void TTableArea::ApplyLook() {
    pnlBottom->SetColor(ThemePanel);
    SetFontColor(lblStatus, ThemeMutedText);
    grdEntries->show();
    pnlBottom->hide();
    FGridHost->hide();
}

void TTableArea::ApplyLanguage() {
    grdEntries->setAccessibleName(Translate(QStringLiteral("entries")));
    FScrollBar->setAccessibleName(Translate(QStringLiteral("entries")));
    FTableBand->ApplyLanguage();
}

void TTableArea::LayoutStatusBar() {
    pnlBottom->setGeometry(0, FGridHost->height() - StatusBarHeight, FGridHost->width(), StatusBarHeight);
    lblStatus->move(StatusTextOffset);
}

void TTableArea::Layout(const QRect &card, int toolbarBottom) {
    const int tableTop = toolbarBottom + ToolbarTableGap;
    const int headerHeight = grdEntries->HeaderRowHeight() > 0 ? grdEntries->HeaderRowHeight() : HeaderRowHeight;
    FTableClipHost->setGeometry(card.x() + TableInset, tableTop, card.width() - 2 * TableInset,
                                card.y() + card.height() - tableTop - TableInset);
    ApplyRoundRegion(FTableClipHost, TableCornerDiameter);
    FTableClipHost->raise();
    FTableClipHost->SetColor(ThemeTable);
    // The grid reaches past the clip host's right edge by a scroll bar's width, so its own
    // right border never shows.
    const int scrollBarWidth = FTableClipHost->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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

void TTableArea::ClearStatus() {
    lblStatus->clear();
}

void TTableArea::ShowFindResult(const QString &text) {
    const int row = FEntries.SetFindText(text, grdEntries->Row());
    grdEntries->SetTopRow(TEntryGrid::FirstTopRow());
    grdEntries->FocusColumnThenRow(grdEntries->Col(), row < 0 ? TEntryTable::FixedRows : row);
    RefreshBand();
    FTableBand->AnnounceCountSoon();
}

void TTableArea::PostBandRefresh() {
    if (FBandRefreshPosted)
        return;
    FBandRefreshPosted = true;
    // Once the current event is done: one count for a whole load, sort or edit.
    QMetaObject::invokeMethod(this, &TTableArea::RefreshBand, Qt::QueuedConnection);
}

void TTableArea::RefreshBand() {
    FBandRefreshPosted = false;
    if (!FTableBand)
        return;
    const int shown = FEntries.EntryCount();
    FTableBand->ShowEntryCount(shown, shown + FEntries.SetAsideCount(), FEntries.IsFinding());
    FTableBand->ShowUnsaved(HasUnsavedChanges());
}

bool TTableArea::HasUnsavedChanges() const {
    return FEntries.ContentVersion() != FSavedContentVersion;
}

void TTableArea::SetSavedVersion(quint64 savedVersion) {
    FSavedContentVersion = savedVersion;
}

void TTableArea::NoteSaved(quint64 savedVersion) {
    SetSavedVersion(savedVersion);
    if (!FTableBand)
        return;
    FTableBand->ShowSaved(QTime::currentTime());
    // What was typed while the save wrote is not in the file: its mark stays.
    if (HasUnsavedChanges())
        FTableBand->ShowUnsaved(true);
}

void TTableArea::TableFooterPaint(TPaintBox &box, TCanvas &canvas) {
    canvas.Brush.Color = ThemeHeader;
    canvas.Pen.Color = ThemeLine;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, box.width(), box.height());
}
