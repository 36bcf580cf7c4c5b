// The language selector: a rounded box with the current code and an arrow, and the
// drop-down list of the codes it opens. The hidden cbLanguage keeps the codes and the
// chosen index; picking a row hands the choice to cbLanguageChange.
#include "uMainForm.h"

#include "MainFormMetrics.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TWindowFrame.h"
#include "uTheme.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Corner radius of the selector box, passed to PaintOutlinedPanel.
constexpr int LanguageBackCorner = 50;
// The next two values are the popup list's corner radius and the point size of its items.
constexpr int LanguageMenuCorner = 24;
constexpr int LanguageItemPoints = 11;

} // namespace

// The selector is built from a painted box plus two transparent labels drawn over it. Each part
// routes mouse-downs through FFrame, like the other controls lying over the drag strip.
void TMainForm::BuildLanguageSelector() {
    FLanguageBack = new TPaintBox(FSurface);
    FLanguageBack->setObjectName(QStringLiteral("FLanguageBack"));
    FLanguageBack->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { LanguageBackPaint(box, canvas); });
    connect(FLanguageBack, &TPaintBox::clicked, this, &TMainForm::LanguageBackClick);
    FFrame->RouteMouseDown(FLanguageBack);

    // The text is replaced by the lower-cased FLanguage when ApplyLanguage runs.
    FLanguageText = new QLabel(QStringLiteral("ru"), FSurface);
    FLanguageText->setObjectName(QStringLiteral("FLanguageText"));
    FLanguageText->setAttribute(Qt::WA_TranslucentBackground);
    FFrame->RouteMouseDown(FLanguageText);
    FLanguageArrow = new QLabel(QStringLiteral("v"), FSurface);
    FLanguageArrow->setObjectName(QStringLiteral("FLanguageArrow"));
    FLanguageArrow->setAttribute(Qt::WA_TranslucentBackground);
    FFrame->RouteMouseDown(FLanguageArrow);

    FLanguageMenu = new TPopupList(FSurface, QStringLiteral("FLanguageMenuBack"), QStringLiteral("FLanguageList"),
                                   LanguageMenuCorner, LanguageItemPoints);
}

void TMainForm::LanguageBackPaint(TPaintBox &box, TCanvas &canvas) {
    PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, LanguageBackCorner);
}

void TMainForm::LanguageBackClick() {
    // Clicking the box toggles the list, which opens with the combo's current index marked.
    if (FLanguageMenu->IsOpen())
        FLanguageMenu->Close();
    else
        FLanguageMenu->Open(cbLanguage->currentIndex());
}

// A pick from the list takes the same path as a combo change: settings are saved, then the
// language is applied.
void TMainForm::LanguageChosen(int index) {
    cbLanguage->setCurrentIndex(index);
    cbLanguageChange();
}

void TMainForm::HideLanguageMenu() {
    FLanguageMenu->Close();
}

// A left-button release on either label counts as a click on the box and is consumed by returning
// true. All other events pass on.
bool TMainForm::LanguageSelectorEvent(QObject *watched, QEvent *event) {
    if ((watched == FLanguageText || watched == FLanguageArrow) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        LanguageBackClick();
        return true;
    }
    return false;
}
