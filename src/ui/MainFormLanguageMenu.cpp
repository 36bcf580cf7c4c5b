// The language selector: a rounded box with the current code and an arrow, and the
// drop-down list of the codes it opens. The hidden cbLanguage keeps the codes and the
// chosen index; picking a row hands the choice to cbLanguageChange.
#include "uMainForm.h"

#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "uTheme.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "MainFormMetrics.h"

namespace {

constexpr int LanguageBackCorner = 50;
constexpr int LanguageMenuCorner = 24;
// Item texts keep this far from the list's left and right edges.
constexpr int LanguageItemIndent = 14;

// Paints every row of the list through the window's draw-item handler, 30 pixels high.
class TLanguageItemDelegate : public QStyledItemDelegate {
public:
    using TDrawItem = std::function<void(QPainter *painter, int index, const QRect &rect, bool selected)>;

    TLanguageItemDelegate(TDrawItem drawItem, QObject *parent)
        : QStyledItemDelegate(parent), FDrawItem(std::move(drawItem)) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        FDrawItem(painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {0, LanguageItemHeight}; }

private:
    TDrawItem FDrawItem;
};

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

    FLanguageList = new QListWidget(FSurface);
    FLanguageList->setObjectName(QStringLiteral("FLanguageList"));
    FLanguageList->setFrameShape(QFrame::NoFrame);
    FLanguageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLanguageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLanguageList->setUniformItemSizes(true);
    FLanguageList->setFocusPolicy(Qt::NoFocus);
    FLanguageList->setMouseTracking(true);
    FLanguageList->setItemDelegate(
        new TLanguageItemDelegate([this](QPainter *painter, int index, const QRect &rect,
                                         bool selected) { LanguageListDrawItem(painter, index, rect, selected); },
                                  FLanguageList));
    QPalette listPalette = FLanguageList->palette();
    listPalette.setColor(QPalette::Base, ThemeBackground);
    FLanguageList->setPalette(listPalette);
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
    FLanguageList->setCurrentRow(cbLanguage->currentIndex());
    FLanguageMenuBack->raise();
    FLanguageList->raise();
}

void TMainForm::LanguageListDrawItem(QPainter *painter, int index, const QRect &rect, bool selected) {
    // The list's own painter is active on the viewport; the item is drawn through a canvas
    // of its own and then copied in.
    QPixmap item(rect.size());
    {
        TCanvas canvas(&item);
        canvas.Brush.Color = selected || index == FLanguageList->currentRow() ? ThemeSelection : ThemeControl;
        canvas.FillRect(0, 0, rect.width(), rect.height());
        canvas.Font = ThemeFont(ThemeFace, 11);
        canvas.FontColor = ThemeText;
        canvas.TextRect(QRect(LanguageItemIndent, 0, rect.width() - 2 * LanguageItemIndent, rect.height()),
                        FLanguageList->item(index)->text(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    painter->drawPixmap(rect.topLeft(), item);
}

void TMainForm::LanguageListMouseMove(int y) {
    int index = y / LanguageItemHeight;
    if (index >= FLanguageList->count())
        index = -1;
    if (index != FLanguageList->currentRow()) {
        FLanguageList->setCurrentRow(index);
        FLanguageList->viewport()->update();
    }
}

void TMainForm::LanguageListMouseLeave() {
    HideLanguageMenu();
}

void TMainForm::LanguageListClick() {
    cbLanguage->setCurrentIndex(FLanguageList->currentRow());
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
    if (!FLanguageList)
        return false;
    if (watched == FLanguageList->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            LanguageListMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint().y());
            return true;
        case QEvent::Leave:
            LanguageListMouseLeave();
            return false;
        case QEvent::MouseButtonPress:
            // The highlight follows the pointer only; a press must not select anything else.
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                LanguageListClick();
            return true;
        default:
            return false;
        }
    }
    if ((watched == FLanguageText || watched == FLanguageArrow) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        LanguageBackClick();
        return true;
    }
    return false;
}
