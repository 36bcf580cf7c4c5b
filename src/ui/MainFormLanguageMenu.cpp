// The language selector: a rounded box with the current code and an arrow, and the
// drop-down list of the codes it opens. The hidden cbLanguage keeps the codes and the
// chosen index; picking a row hands the choice to cbLanguageChange.
#include "uMainForm.h"

#include "MainFormMetrics.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TOwnerDrawList.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "uTheme.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int LanguageBackCorner = 50;
constexpr int LanguageMenuCorner = 24;
// Item texts keep this far from the list's left and right edges.
constexpr int LanguageItemIndent = 14;

} // namespace

void TMainForm::BuildLanguageSelector() {
    FLanguageBack = new TPaintBox(FSurface);
    FLanguageBack->setObjectName(QStringLiteral("FLanguageBack"));
    FLanguageBack->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { LanguageBackPaint(box, canvas); });
    connect(FLanguageBack, &TPaintBox::clicked, this, &TMainForm::LanguageBackClick);
    RouteMouseDown(FLanguageBack);

    FLanguageText = new QLabel(QStringLiteral("ru"), FSurface);
    FLanguageText->setObjectName(QStringLiteral("FLanguageText"));
    FLanguageText->setAttribute(Qt::WA_TranslucentBackground);
    RouteMouseDown(FLanguageText);
    FLanguageArrow = new QLabel(QStringLiteral("v"), FSurface);
    FLanguageArrow->setObjectName(QStringLiteral("FLanguageArrow"));
    FLanguageArrow->setAttribute(Qt::WA_TranslucentBackground);
    RouteMouseDown(FLanguageArrow);

    FLanguageMenuBack = new TPaintBox(FSurface);
    FLanguageMenuBack->setObjectName(QStringLiteral("FLanguageMenuBack"));
    FLanguageMenuBack->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { LanguageMenuBackPaint(box, canvas); });
    FLanguageMenuBack->hide();

    FLanguageList = new TOwnerDrawList(FSurface);
    FLanguageList->setObjectName(QStringLiteral("FLanguageList"));
    FLanguageList->SetItemHeight(LanguageItemHeight);
    QPalette listPalette = FLanguageList->palette();
    listPalette.setColor(QPalette::Window, ThemeBackground);
    FLanguageList->setPalette(listPalette);
    FLanguageList->SetDrawItemHandler(
        [this](TCanvas &canvas, int index, const QRect &rect) { LanguageListDrawItem(canvas, index, rect); });
    connect(FLanguageList, &TOwnerDrawList::mouseMoved, this, &TMainForm::LanguageListMouseMove);
    connect(FLanguageList, &TOwnerDrawList::mouseLeft, this, &TMainForm::LanguageListMouseLeave);
    connect(FLanguageList, &TOwnerDrawList::clicked, this, &TMainForm::LanguageListClick);
    FLanguageList->hide();
}

void TMainForm::LanguageBackPaint(TPaintBox &box, TCanvas &canvas) {
    PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, LanguageBackCorner);
}

void TMainForm::LanguageMenuBackPaint(TPaintBox &box, TCanvas &canvas) {
    PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, LanguageMenuCorner);
}

void TMainForm::LanguageBackClick() {
    if (!FLanguageBack || !FLanguageMenuBack || !FLanguageList)
        return;
    const bool open = FLanguageMenuBack->isHidden();
    FLanguageMenuBack->setVisible(open);
    FLanguageList->setVisible(open);
    if (!open)
        return;
    FLanguageList->SetItemIndex(cbLanguage->currentIndex());
    FLanguageMenuBack->raise();
    FLanguageList->raise();
}

void TMainForm::LanguageListDrawItem(TCanvas &canvas, int index, const QRect &rect) {
    canvas.Brush.Color = index == FLanguageList->ItemIndex() ? ThemeSelection : ThemeControl;
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    canvas.Font = ThemeFont(ThemeFace, 11);
    canvas.FontColor = ThemeText;
    canvas.TextRect(rect.adjusted(LanguageItemIndent, 0, -LanguageItemIndent, 0), FLanguageList->Items().value(index),
                    Qt::AlignLeft | Qt::AlignVCenter);
}

void TMainForm::LanguageListMouseMove(QPoint point) {
    FLanguageList->SetItemIndex(FLanguageList->IndexAt(point));
}

void TMainForm::LanguageListMouseLeave() {
    HideLanguageMenu();
}

void TMainForm::LanguageListClick() {
    cbLanguage->setCurrentIndex(FLanguageList->ItemIndex());
    if (cbLanguage->currentIndex() >= 0)
        cbLanguageChange();
    HideLanguageMenu();
}

void TMainForm::HideLanguageMenu() {
    if (FLanguageMenuBack)
        FLanguageMenuBack->hide();
    if (FLanguageList)
        FLanguageList->hide();
}

bool TMainForm::LanguageSelectorEvent(QObject *watched, QEvent *event) {
    if ((watched == FLanguageText || watched == FLanguageArrow) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        LanguageBackClick();
        return true;
    }
    return false;
}
