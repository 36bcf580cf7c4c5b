// The entry grid seen from the main window: painting its cells, what a screen reader
// says of them, the column widths, the keys the window takes before the grid, and the
// fix-up of the top row after a scroll or a resize. Editing is the edit session's
// (TEntryEditor). Commands on the focused cell: a right press on a data cell focuses it
// and opens the menu (TCellMenu), and the window runs the command chosen in it; copying a
// cell (the grid's copy key, the menu's copy and the editor's own copy) goes through the
// clipboard guard, a password as a secret.
#include "uMainForm.h"

#include "BlankText.h"
#include "CellDisplayText.h"
#include "DrawIcon.h"
#include "PasswordGenerator.h"
#include "ScopedWipe.h"
#include "TAutoLock.h"
#include "TCanvas.h"
#include "TCellMenu.h"
#include "TClipboardGuard.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TOwnerDrawList.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TWindowFrame.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each column's header glyph is centred this far into its cell.
constexpr int HeaderGlyphCentre = 18;
constexpr std::array<TIconKind, TEntryTable::ColumnCount> HeaderGlyphs{ikBookmark, ikUser, ikLock, ikClock};
// A cell's text keeps this far from its left and right edges; a header's starts further
// in, after its glyph, and a Site further in than the other data columns.
constexpr int CellTextInset = 14;
constexpr int HeaderTextIndent = 22;
constexpr int SiteTextIndent = 14;
// The focused cell's mark: a line of this height along the bottom inside the cell.
constexpr int FocusMarkHeight = 2;
// Below this width the columns keep the widths they have.
constexpr int MinimumColumnsWidth = 400;
// Site, Login and Password take these shares of the width; Updated takes the rest.
constexpr long double SiteShare = 0.33L;
constexpr long double LoginShare = 0.24L;
constexpr long double PasswordShare = 0.21L;

} // namespace

void TMainForm::grdEntriesDrawCell(TCanvas &canvas, int col, int row, const QRect &rect) {
    const bool header = row == 0;
    if (header)
        canvas.Brush.Color = ThemeHeader;
    else if (row == grdEntries->Row())
        canvas.Brush.Color = ThemeSelection;
    else
        canvas.Brush.Color = row % 2 == 1 ? ThemeTableStripe : ThemeTable;
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);

    if (header && col >= 0 && col < int(HeaderGlyphs.size()))
        DrawIcon(canvas, HeaderGlyphs.at(col), rect.left() + HeaderGlyphCentre, (rect.top() + rect.bottom() + 1) / 2,
                 ThemeMutedText);

    canvas.Font = ThemeFont(ThemeFace, 11);
    canvas.Font.setBold(header);
    canvas.FontColor = ThemeText;
    QRect textBox = rect.adjusted(CellTextInset, 0, -CellTextInset, 0);
    if (header)
        textBox.setLeft(textBox.left() + HeaderTextIndent);
    else if (col == TEntryTable::NameColumn)
        textBox.setLeft(textBox.left() + SiteTextIndent);
    const QString shown =
        QFontMetrics(canvas.Font)
            .elidedText(CellDisplayText(FEntries.Cell(col, row)), Qt::ElideRight, std::max(0, textBox.width()));
    canvas.TextRect(textBox, shown, Qt::AlignLeft | Qt::AlignVCenter);

    if (!header && row == grdEntries->Row() && col == grdEntries->Col()) {
        canvas.Brush.Color = ThemeAccent;
        canvas.FillRect(rect.left(), rect.bottom() + 1 - FocusMarkHeight, rect.right() + 1, rect.bottom() + 1);
    }

    if (col < TEntryTable::UpdatedColumn) {
        canvas.Pen.Color = ThemeLine;
        canvas.Pen.Width = 1;
        canvas.Line(rect.right(), rect.top(), rect.right(), rect.bottom() + 1);
    }
}

void TMainForm::LayoutGridColumns() {
    if (!grdEntries)
        return;
    // The grid is wider than its table area by a scroll bar's width (see LayoutTable).
    const int w = grdEntries->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (w < MinimumColumnsWidth)
        return;
    // Rounded to nearest, ties to even, from extended-precision products.
    auto share = [w](long double fraction) { return static_cast<int>(std::nearbyintl(w * fraction)); };
    const int site = share(SiteShare);
    const int login = share(LoginShare);
    const int password = share(PasswordShare);
    grdEntries->SetColWidth(TEntryTable::NameColumn, site);
    grdEntries->SetColWidth(TEntryTable::LoginColumn, login);
    grdEntries->SetColWidth(TEntryTable::PasswordColumn, password);
    grdEntries->SetColWidth(TEntryTable::UpdatedColumn, w - site - login - password);
}

void TMainForm::PostGridRefresh() {
    // Queued, so that the fix-up runs after the grid has finished its own move.
    QMetaObject::invokeMethod(this, &TMainForm::WMGridRefresh, Qt::QueuedConnection);
}

void TMainForm::WMGridRefresh() {
    grdEntries->ClampTopRow();
    // Asked for, not forced: keys that arrive faster than the screen refreshes share one
    // paint instead of each waiting for its own.
    grdEntries->update();
}

bool TMainForm::grdEntriesKeyDown(const QKeyEvent &event) {
    if (event.key() == Qt::Key_C && (event.modifiers() & Qt::ControlModifier)) {
        CopyCurrentCell();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        FLanguageSelector->CloseMenu();
        FCellMenu->OpenForFocusedCell();
        return true;
    }
    switch (event.key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        PostGridRefresh();
        break;
    default:
        break;
    }
    return false;
}

void TMainForm::grdEntriesMouseWheel() {
    PostGridRefresh();
}

QString TMainForm::grdEntriesSpokenText(int col, int row) const {
    if (row < TEntryTable::FixedRows)
        return FEntries.Cell(col, row);
    // An empty cell says so: silence leaves a screen reader's user guessing where they are.
    if (col != TEntryTable::PasswordColumn)
        return FEntries.Cell(col, row).isEmpty() ? Translate(QStringLiteral("emptyCell")) : FEntries.Cell(col, row);
    // While the editor is open the cell holds the typed text itself.
    const bool holdsPassword = !FEntries.Cell(col, row).isEmpty() || !FEntries.PasswordForRow(row).isEmpty();
    return Translate(holdsPassword ? QStringLiteral("hidden") : QStringLiteral("emptyCell"));
}

void TMainForm::BuildCellMenu() {
    FCellMenu = new TCellMenu(FSurface, grdEntries, FEntries);
    connect(FCellMenu, &TCellMenu::copyChosen, this, &TMainForm::miCopyCellClick);
    connect(FCellMenu, &TCellMenu::editChosen, this, &TMainForm::miEditCellClick);
    connect(FCellMenu, &TCellMenu::deleteChosen, this, &TMainForm::miDeleteCellClick);
    connect(FCellMenu, &TCellMenu::generatePasswordChosen, this, &TMainForm::miGeneratePasswordClick);
    FFrame->RouteMouseDown(FCellMenu->PopupList());
    FFrame->RouteMouseDown(FCellMenu->PopupList()->List());

    grdEntries->SetMouseDownHandler(
        [this](Qt::MouseButton button, QPoint point) { grdEntriesMouseDown(button, point); });
}

void TMainForm::grdEntriesMouseDown(Qt::MouseButton button, QPoint point) {
    if (button != Qt::RightButton)
        return;
    FEntryEditor->CommitPendingEdit();
    FLanguageSelector->CloseMenu();
    int col = 0;
    int row = 0;
    if (!grdEntries->CellAt(point, col, row) || !FEntries.IsEditableRow(row))
        return;
    grdEntries->FocusColumnThenRow(col, row);
    FCellMenu->OpenAt(FSurface->mapFromGlobal(grdEntries->mapToGlobal(point)));
}

void TMainForm::miCopyCellClick() {
    FAutoLock->Note();
    CopyCurrentCell();
}

void TMainForm::miEditCellClick() {
    FAutoLock->Note();
    if (grdEntries->Col() == TEntryTable::UpdatedColumn)
        return;
    grdEntries->setFocus();
    grdEntries->OpenEditor(false);
}

void TMainForm::miDeleteCellClick() {
    FAutoLock->Note();
    FEntryEditor->CommitPendingEdit();
    if (!FEntryEditor->ClearCurrentCell())
        return;
    FTableArea->ClearStatus();
    FTableArea->Band().Announce(Translate(QStringLiteral("cellCleared")));
}

void TMainForm::miGeneratePasswordClick() {
    FAutoLock->Note();
    FEntryEditor->CommitPendingEdit();
    if (!FEntryEditor->FocusedOnPassword())
        return;
    QByteArray generated;
    QString errorText;
    if (!GeneratePassword(PasswordRules{}, generated, errorText)) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), errorText);
        return;
    }
    QString password = QString::fromLatin1(generated);
    WipeBytes(generated);
    FEntryEditor->PutPassword(password);
    WipeText(password);
    FTableArea->ClearStatus();
    grdEntries->setFocus();
    FTableArea->Band().Announce(Translate(QStringLiteral("passwordGenerated")));
}

void TMainForm::CopyCurrentCell() {
    const int col = grdEntries->Col();
    const QString value = FEntries.CellValue(col, grdEntries->Row());
    if (IsBlankText(value))
        return;
    FClipboard->Put(value, col == TEntryTable::PasswordColumn);
    FTableArea->Band().Announce(Translate(QStringLiteral("copied")));
}

void TMainForm::grdEntriesEditorCopy(int col, const QString &text) {
    FClipboard->Put(text, col == TEntryTable::PasswordColumn);
}
