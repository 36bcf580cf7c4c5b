// The main window's control tree, its logo and the look it takes at start-up.
#include "uMainForm.h"

#include "AppException.h"
#include "MainFormMetrics.h"
#include "TCanvas.h"
#include "TEntryGrid.h"
#include "TOwnerDrawList.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "ToolbarLayout.h"
#include "uTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

namespace {

// Builds a flat panel that paints its own background in the given colour instead of taking its
// parent's.
TPanel *NewPanel(QWidget *parent, TAlign align, const QColor &color) {
    auto *panel = new TPanel(parent);
    panel->SetAlign(align);
    panel->SetBevelRaised(false);
    panel->SetParentBackground(false);
    panel->SetColor(color);
    return panel;
}

TSpeedButton *NewToolbarButton(QWidget *parent, const QString &objectName, const QString &caption) {
    auto *button = new TSpeedButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    return button;
}

} // namespace

// The card on FSurface holds the top panel, the language controls, the toolbar buttons and the
// table host, where grdEntries sits above a painted footer. FGridHost and the status panel inside
// it start hidden.
void TMainForm::BuildSurface() {
    FSurface = NewPanel(this, TAlign::alClient, ThemeBackground);

    pnlTop = NewPanel(FSurface, TAlign::alNone, ThemePanel);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    lblTitle = new QLabel(pnlTop);

    // This English caption stands only until ApplyLanguage writes the translated text.
    lblLanguage = new QLabel(QStringLiteral("Language"), FSurface);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    cbLanguage = new QComboBox(FSurface);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    btnSave = NewToolbarButton(FSurface, QStringLiteral("btnSave"), QStringLiteral("Save"));
    btnDelete = NewToolbarButton(FSurface, QStringLiteral("btnDelete"), QStringLiteral("Delete"));
    btnChangeMaster = NewToolbarButton(FSurface, QStringLiteral("btnChangeMaster"), QStringLiteral("Change master"));
    btnLock = NewToolbarButton(FSurface, QStringLiteral("btnLock"), QStringLiteral("Lock"));
    btnAbout = NewToolbarButton(FSurface, QStringLiteral("btnAbout"), QStringLiteral("About"));
    connect(btnSave, &QAbstractButton::clicked, this, &TMainForm::btnSaveClick);
    connect(btnDelete, &QAbstractButton::clicked, this, &TMainForm::btnDeleteClick);
    connect(btnChangeMaster, &QAbstractButton::clicked, this, &TMainForm::btnChangeMasterClick);
    connect(btnLock, &QAbstractButton::clicked, this, &TMainForm::btnLockClick);
    connect(btnAbout, &QAbstractButton::clicked, this, &TMainForm::btnAboutClick);

    FGridHost = NewPanel(FSurface, TAlign::alClient, ThemeBackground);
    FGridHost->hide();
    pnlBottom = NewPanel(FGridHost, TAlign::alNone, ThemePanel);
    pnlBottom->hide();
    lblStatus = new QLabel(pnlBottom);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    FTableClipHost = NewPanel(FSurface, TAlign::alNone, ThemeTable);
    FTableClipHost->setObjectName(QStringLiteral("FTableClipHost"));
    // The grid is built over FEntries, the same table whose cells the grid handlers read and
    // change.
    grdEntries = new TEntryGrid(FEntries, FTableClipHost);
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    FTableFooter = new TPaintBox(FTableClipHost);
    FTableFooter->setObjectName(QStringLiteral("FTableFooter"));
    FTableFooter->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { TableFooterPaint(box, canvas); });

    FPreviewCard = new TPaintBox(FSurface);
    FPreviewCard->setObjectName(QStringLiteral("FPreviewCard"));
    FPreviewCard->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { PreviewCardPaint(box, canvas); });
    // The preview card goes to the back and the table host to the front, so the table paints over
    // the card where they overlap.
    FPreviewCard->lower();
    FTableClipHost->raise();

    BuildLanguageSelector();
    BuildCellMenu();

    FFormBorder = new TPaintBox(FSurface);
    FFormBorder->setObjectName(QStringLiteral("FFormBorder"));
    FFormBorder->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { FormBorderPaint(box, canvas); });
    // The border covers the surface at its size at this moment and is lowered behind the other
    // children.
    FFormBorder->setGeometry(0, 0, FSurface->width(), FSurface->height());
    FFormBorder->lower();

    // The drag strip above the card works through every control that lies over it.
    for (QWidget *control : std::initializer_list<QWidget *>{this, FSurface, FGridHost, FTableClipHost, FTableFooter,
                                                             pnlBottom, FPreviewCard, FFormBorder, lblLanguage})
        RouteMouseDown(control);
    // The toolbar buttons also lie over the strip, so they route mouse-downs too.
    for (TSpeedButton *button : ToolbarButtonsRightToLeft())
        RouteMouseDown(button);
}

// Every slot in FLogoImages gets a label, but only slot 0 is shown, and only when the logo file
// was found. A file that exists but cannot be read throws AppException, which ends the rest of
// FormCreate.
void TMainForm::LoadLogo() {
    // A logo that comes with the program, else one the user put beside the vault.
    const QString logoName = QStringLiteral("logo60.png");
    QString logoPath = QDir(FAppDir).filePath(logoName);
    if (!QFileInfo::exists(logoPath))
        logoPath = QDir(FDataDir).filePath(logoName);
    const bool logoExists = QFileInfo::exists(logoPath);
    for (int slot = 0; slot < int(FLogoImages.size()); ++slot) {
        auto *image = new QLabel(FSurface);
        image->setObjectName(QStringLiteral("FLogoImages%1").arg(slot));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setAttribute(Qt::WA_TranslucentBackground);
        const bool visible = slot == 0 && logoExists;
        if (visible) {
            QImageReader reader(logoPath);
            const QImage picture = reader.read();
            if (picture.isNull())
                throw AppException(QStringLiteral("Cannot load the logo %1: %2").arg(logoPath, reader.errorString()));
            // The picture is kept in FLogoPicture. The label itself gets no pixmap here.
            FLogoPicture = QPixmap::fromImage(picture);
        }
        image->setVisible(visible);
        image->raise();
        RouteMouseDown(image);
        // at() throws on a slot outside the array instead of writing past it.
        FLogoImages.at(slot) = image;
    }
}

void TMainForm::ApplyStartupLook() {
    // The window icon is set only when the application has one.
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    // Every window's title is exactly its caption: no application name is appended.
    QApplication::setApplicationName(QStringLiteral("Keyhaven"));

    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, ThemeBackground);
    setPalette(formPalette);
    // With auto-fill on, the window background is painted in ThemeBackground from the palette.
    setAutoFillBackground(true);
    pnlTop->SetColor(ThemePanel);
    pnlBottom->SetColor(ThemePanel);

    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(20);
    lblTitle->setFont(titleFont);
    SetFontColor(lblTitle, ThemeText);
    SetFontColor(lblStatus, ThemeMutedText);

    cbLanguage->setFont(ThemeFont(ThemeFace, 11));
    SetEditColor(cbLanguage, ThemePanel);
    SetFontColor(cbLanguage, ThemeText);

    for (TSpeedButton *button : ToolbarButtonsRightToLeft())
        StyleToolbarButton(button);
    btnSave->setFont(ToolbarMeasureFont());

    lblTitle->hide();
    lblLanguage->show();
    // The combo stays hidden. It keeps the codes and the chosen index, while the painted selector
    // is what the user sees.
    cbLanguage->hide();
    for (TSpeedButton *button : ToolbarButtonsRightToLeft())
        button->show();
    grdEntries->show();
    pnlBottom->hide();
    pnlTop->show();
    FGridHost->hide();
    FSurface->show();
    FSurface->SetColor(ThemeBackground);

    SetFontColor(FLanguageText, ThemeText);
    FLanguageText->setFont(ThemeFont(ThemeFaceSemibold, 11));
    SetFontColor(FLanguageArrow, ThemeText);
    FLanguageArrow->setFont(ThemeFont(ThemeFaceSymbol, 13));
}

// SetupEntryGrid runs only after the vault lock is taken. It themes the grid and wires each of its
// callbacks to the matching grdEntries method, while its row count is reset last.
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
    grdEntries->SetSelectCellHandler([this](int col, int row) { return grdEntriesSelectCell(col, row); });
    grdEntries->SetGetEditTextHandler(
        [this](int col, int row, QString &text) { grdEntriesGetEditText(col, row, text); });
    grdEntries->SetSetEditTextHandler(
        [this](int col, int row, const QString &text) { grdEntriesSetEditText(col, row, text); });
    grdEntries->SetKeyDownHandler([this](const QKeyEvent &event) { return grdEntriesKeyDown(event); });
    grdEntries->SetMouseUpHandler([this](Qt::MouseButton, QPoint point) { grdEntriesMouseUp(point); });
    grdEntries->SetDialogKeyHandler([this](bool backwards) { return CMDialogKey(backwards); });
    grdEntries->SetEditorCopyHandler([this](int col, int, const QString &text) { grdEntriesEditorCopy(col, text); });
    connect(grdEntries, &TEntryGrid::doubleClicked, this, &TMainForm::grdEntriesDblClick);
    connect(grdEntries, &TEntryGrid::exited, this, &TMainForm::grdEntriesExit);
    connect(grdEntries, &TEntryGrid::wheelTurned, this, &TMainForm::grdEntriesMouseWheel);
    // QClipboard::selectionChanged fires only on systems with a selection clipboard. On other
    // systems, MarkSelectedPassword is not called from here.
    connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this, &TMainForm::MarkSelectedPassword);
    // The call has no effect while the grid is narrower than 400 px plus a scroll bar.
    // LayoutGridColumns runs again in FormCreate once the layout is done.
    LayoutGridColumns();
    FEntries.ResetRowCount();
}

// The array lists the five buttons from right to left. The same order is used for styling, showing
// them and routing their mouse-downs.
std::array<TSpeedButton *, 5> TMainForm::ToolbarButtonsRightToLeft() const {
    return {btnAbout, btnLock, btnChangeMaster, btnDelete, btnSave};
}
