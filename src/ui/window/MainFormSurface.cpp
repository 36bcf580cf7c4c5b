// The main window's control tree and the look it takes at start-up; its layout passes
// (the card under the logo, the toolbar row and the table area, recomputed on every
// resize); and its interface language: the list of codes, the choice at start-up, the
// switch and the texts put on the window's controls.
#include "uMainForm.h"

#include "AppException.h"
#include "FlatPanel.h"
#include "LanguageChoice.h"
#include "MainFormMetrics.h"
#include "TAutoLock.h"
#include "TCanvas.h"
#include "TCardBackdrop.h"
#include "TCellMenu.h"
#include "TClipboardGuard.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPopupList.h"
#include "TTableArea.h"
#include "TToolbar.h"
#include "TVaultSync.h"
#include "TWindowFrame.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QApplication>
#include <QLabel>

void TMainForm::BuildSurface(const QPixmap &logo) {
    FSurface = NewFlatPanel(this, TAlign::alClient, ThemeBackground);
    FFrame = new TWindowFrame(this, FSurface);
    connect(FFrame, &TWindowFrame::pressed, this, &TMainForm::WindowPressed);
    connect(FFrame, &TWindowFrame::pointerMoved, this, &TMainForm::WindowPointerMoved);
    // The stored placement may have maximized the window before the frame was made.
    if (isMaximized())
        FFrame->WindowStateChanged(false);

    FToolbar = new TToolbar(FSurface);
    connect(FToolbar, &TToolbar::saveClicked, this, &TMainForm::btnSaveClick);
    connect(FToolbar, &TToolbar::deleteClicked, this, &TMainForm::btnDeleteClick);
    connect(FToolbar, &TToolbar::changeMasterClicked, this, &TMainForm::btnChangeMasterClick);
    connect(FToolbar, &TToolbar::lockClicked, this, &TMainForm::btnLockClick);
    connect(FToolbar, &TToolbar::aboutClicked, this, &TMainForm::btnAboutClick);
    FToolbar->AddShortcuts(this, [this] { return !grdEntries->EditorOpen(); });

    FTableArea = new TTableArea(FSurface, FEntries);
    grdEntries = FTableArea->Grid();
    FBackdrop = new TCardBackdrop(FSurface, logo);

    FLanguageSelector = new TLanguageSelector(FSurface);
    connect(FLanguageSelector, &TLanguageSelector::languageChosen, this, &TMainForm::cbLanguageChange);
    // Tab out of the open list goes on from the selector as F6 would.
    connect(FLanguageSelector->Menu(), &TPopupList::tabbedOut, this, &TMainForm::CycleFocusRegion);
    for (QWidget *control : FLanguageSelector->Controls())
        FFrame->RouteMouseDown(control);
    BuildCellMenu();

    // The drag strip above the card works through every control that lies over it.
    const QList<QWidget *> dragThrough =
        QList<QWidget *>{this, FSurface} + FTableArea->Controls() + FBackdrop->Controls() + FToolbar->Controls();
    for (QWidget *control : dragThrough)
        FFrame->RouteMouseDown(control);
    FFrame->lower();
}

void TMainForm::ApplyWindowLook() {
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    // Every window's title is exactly its caption: no application name is appended.
    QApplication::setApplicationName(QStringLiteral("Keyhaven"));
}

void TMainForm::ApplyStartupLook() {
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, ThemeBackground);
    setPalette(formPalette);
    setAutoFillBackground(true);
    FBackdrop->ApplyLook();
    FTableArea->ApplyLook();
    FToolbar->ApplyLook();
    FSurface->show();
    FSurface->SetColor(ThemeBackground);

    FLanguageSelector->ApplyLook();
}

void TMainForm::SetupEntryGrid() {
    QPalette gridPalette = grdEntries->palette();
    gridPalette.setColor(QPalette::Window, ThemeTable);
    gridPalette.setColor(QPalette::Base, ThemeTable);
    gridPalette.setColor(QPalette::Text, ThemeText);
    gridPalette.setColor(QPalette::WindowText, ThemeText);
    grdEntries->setPalette(gridPalette);
    grdEntries->setFont(ThemeFont(ThemeFace, 11));
    grdEntries->SetDefaultRowHeight(DataRowHeight);
    grdEntries->SetHeaderRowHeight(HeaderRowHeight);
    grdEntries->SetDrawCellHandler(
        [this](TCanvas &canvas, int col, int row, const QRect &rect) { grdEntriesDrawCell(canvas, col, row, rect); });
    grdEntries->SetKeyDownHandler([this](const QKeyEvent &event) { return grdEntriesKeyDown(event); });
    grdEntries->SetEditorCopyHandler([this](int col, int, const QString &text) { grdEntriesEditorCopy(col, text); });
    grdEntries->SetSpokenTextHandler([this](int col, int row) { return grdEntriesSpokenText(col, row); });
    grdEntries->SetSecretColumn(TEntryTable::PasswordColumn);
    connect(grdEntries, &TEntryGrid::wheelTurned, this, &TMainForm::grdEntriesMouseWheel);
    FEntryEditor = new TEntryEditor(*grdEntries, FEntries);
    connect(FEntryEditor, &TEntryEditor::sortedByUser, this, [this] {
        FSortedByUser = true;
        FTableArea->ClearStatus();
    });
    LayoutGridColumns();
    FEntries.ResetRowCount();
}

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
    grdEntries->ClampTopRow();
    LayoutGridColumns();
    grdEntries->repaint();
}

void TMainForm::FillLanguageList() {
    FLanguageSelector->SetCodes(LanguageCodes());
    FLanguageSelector->SetCurrentIndex(int(LanguageCodes().indexOf(FLanguage)));
}

void TMainForm::ChooseStartupLanguage() {
    const QStringList &codes = LanguageCodes();
    FLanguage = codes.value(SelectLanguageIndex(codes, FLanguage));
    SetCurrentLanguage(FLanguage);
    SetThemeLanguage(FLanguage);
}

void TMainForm::ApplyLanguage() {
    SetCurrentLanguage(FLanguage);
    SetThemeLanguage(FLanguage);
    RefreshThemeFonts(this);
    setWindowTitle(Translate(QStringLiteral("appTitle")));
    FBackdrop->ApplyLanguage();
    FLanguageSelector->ApplyLanguage(FLanguage);

    FToolbar->ApplyLanguage();

    {
        TEntryTable::InternalUpdateScope internalUpdate(FEntries);
        FEntries.SetCell(TEntryTable::NameColumn, 0, Translate(QStringLiteral("columnSite")));
        FEntries.SetCell(TEntryTable::LoginColumn, 0, Translate(QStringLiteral("columnLogin")));
        FEntries.SetCell(TEntryTable::PasswordColumn, 0, Translate(QStringLiteral("fieldPassword")));
        FEntries.SetCell(TEntryTable::UpdatedColumn, 0, Translate(QStringLiteral("columnUpdated")));
    }
    grdEntries->update();
    FCellMenu->ApplyLanguage();
    FFrame->ApplyLanguage();
    FTableArea->ApplyLanguage();
    FVaultSync->ShowPendingOffer(); // its texts are the window's, not the band's

    LayoutToolbar();
    LayoutTable();
    LayoutGridColumns();
    FTableArea->ClearStatus();
}

void TMainForm::cbLanguageChange() {
    FAutoLock->Note();
    if (FLanguageSelector->CurrentCode().isEmpty())
        return;
    FLanguage = FLanguageSelector->CurrentCode();
    // The new language stays even when settings.ini cannot take it; the user learns why.
    try {
        FSettings.Save(FLanguage);
    } catch (const AppException &failure) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), failure.Message());
    }
    ApplyLanguage();
}
