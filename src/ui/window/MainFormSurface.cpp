// The main window's control tree, its logo and the look it takes at start-up.
#include "uMainForm.h"

#include "AccessibleTree.h"
#include "AppException.h"
#include "MainFormMetrics.h"
#include "TCanvas.h"
#include "TClipboardGuard.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TToolbar.h"
#include "TWindowFrame.h"
#include "uTheme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace {

TPanel *NewPanel(QWidget *parent, TAlign align, const QColor &color) {
    auto *panel = new TPanel(parent);
    panel->SetAlign(align);
    panel->SetBevelRaised(false);
    panel->SetParentBackground(false);
    panel->SetColor(color);
    return panel;
}

} // namespace

void TMainForm::BuildSurface() {
    FSurface = NewPanel(this, TAlign::alClient, ThemeBackground);
    FFrame = new TWindowFrame(this, FSurface);
    connect(FFrame, &TWindowFrame::pressed, this, &TMainForm::WindowPressed);
    connect(FFrame, &TWindowFrame::pointerMoved, this, &TMainForm::WindowPointerMoved);
    // The stored placement may have maximized the window before the frame was made.
    if (isMaximized())
        FFrame->WindowStateChanged(false);

    pnlTop = NewPanel(FSurface, TAlign::alNone, ThemePanel);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    lblTitle = new QLabel(pnlTop);

    FToolbar = new TToolbar(FSurface);
    connect(FToolbar, &TToolbar::saveClicked, this, &TMainForm::btnSaveClick);
    connect(FToolbar, &TToolbar::deleteClicked, this, &TMainForm::btnDeleteClick);
    connect(FToolbar, &TToolbar::changeMasterClicked, this, &TMainForm::btnChangeMasterClick);
    connect(FToolbar, &TToolbar::lockClicked, this, &TMainForm::btnLockClick);
    connect(FToolbar, &TToolbar::aboutClicked, this, &TMainForm::btnAboutClick);
    FToolbar->AddShortcuts(this, [this] { return !grdEntries->EditorOpen(); });

    FGridHost = NewPanel(FSurface, TAlign::alClient, ThemeBackground);
    FGridHost->hide();
    pnlBottom = NewPanel(FGridHost, TAlign::alNone, ThemePanel);
    pnlBottom->hide();
    lblStatus = new QLabel(pnlBottom);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    FTableClipHost = NewPanel(FSurface, TAlign::alNone, ThemeTable);
    FTableClipHost->setObjectName(QStringLiteral("FTableClipHost"));
    grdEntries = new TEntryGrid(FEntries, FTableClipHost);
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    FTableFooter = new TPaintBox(FTableClipHost);
    FTableFooter->setObjectName(QStringLiteral("FTableFooter"));
    FTableFooter->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { TableFooterPaint(box, canvas); });

    FPreviewCard = new TPaintBox(FSurface);
    FPreviewCard->setObjectName(QStringLiteral("FPreviewCard"));
    FPreviewCard->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { PreviewCardPaint(box, canvas); });
    FPreviewCard->lower();
    FTableClipHost->raise();

    FLanguageSelector = new TLanguageSelector(FSurface);
    connect(FLanguageSelector, &TLanguageSelector::languageChosen, this, &TMainForm::cbLanguageChange);
    // Tab out of the open list goes on from the selector as F6 would.
    connect(FLanguageSelector->Menu(), &TPopupList::tabbedOut, this, &TMainForm::CycleFocusRegion);
    for (QWidget *control : FLanguageSelector->Controls())
        FFrame->RouteMouseDown(control);
    BuildCellMenu();

    // The drag strip above the card works through every control that lies over it.
    for (QWidget *control : std::initializer_list<QWidget *>{this, FSurface, FGridHost, FTableClipHost, FTableFooter,
                                                             pnlBottom, FPreviewCard})
        FFrame->RouteMouseDown(control);
    for (QWidget *control : FToolbar->Controls())
        FFrame->RouteMouseDown(control);
    FFrame->lower();
    // An empty band under the toolbar; the card and footer are drawings.
    LeaveOutOfAccessibleTree(pnlTop);
}

void TMainForm::ReadLogo() {
    // A logo that comes with the program, else one the user put beside the vault.
    const QString logoName = QStringLiteral("logo60.png");
    QString logoPath = QDir(FAppDir).filePath(logoName);
    if (!QFileInfo::exists(logoPath))
        logoPath = QDir(FDataDir).filePath(logoName);
    if (!QFileInfo::exists(logoPath))
        return;
    QImageReader reader(logoPath);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppException(QStringLiteral("Cannot load the logo %1: %2").arg(logoPath, reader.errorString()));
    FLogoPicture = QPixmap::fromImage(picture);
}

void TMainForm::BuildLogoImages() {
    for (int slot = 0; slot < int(FLogoImages.size()); ++slot) {
        auto *image = new QLabel(FSurface);
        image->setObjectName(QStringLiteral("FLogoImages%1").arg(slot));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setAttribute(Qt::WA_TranslucentBackground);
        image->setVisible(slot == 0 && !FLogoPicture.isNull());
        LeaveOutOfAccessibleTree(image);
        image->raise();
        FFrame->RouteMouseDown(image);
        FLogoImages.at(slot) = image;
    }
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
    pnlTop->SetColor(ThemePanel);
    pnlBottom->SetColor(ThemePanel);

    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(20);
    lblTitle->setFont(titleFont);
    SetFontColor(lblTitle, ThemeText);
    SetFontColor(lblStatus, ThemeMutedText);

    FToolbar->ApplyLook();

    lblTitle->hide();
    grdEntries->show();
    pnlBottom->hide();
    pnlTop->show();
    FGridHost->hide();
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
        ClearStatus();
    });
    LayoutGridColumns();
    FEntries.ResetRowCount();
}
