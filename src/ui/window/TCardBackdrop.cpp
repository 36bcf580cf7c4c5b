// The logo, the card and the empty title band; see TCardBackdrop.h.
#include "TCardBackdrop.h"

#include "AccessibleTree.h"
#include "AppException.h"
#include "FlatPanel.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

#include <algorithm>

namespace {

// The first logo image sits at (18, 8) on the surface, and each further visible image starts
// LogoGap pixels to the right of the one before it.
constexpr int LogoLeft = 18;
constexpr int LogoTop = 8;
constexpr int LogoGap = 18;
// The card keeps this far from the logo above it.
constexpr int LogoCardGap = 8;
// Keeps the card off the surface's left, right and bottom edges, and off its top edge too when no
// logo is shown.
constexpr int CardMargin = 16;
constexpr int CardCorner = 50;
constexpr int TitlePointSize = 20;

// 60 % of a logo dimension, never less than one pixel.
int LogoExtent(int pictureExtent) {
    // Integer division truncates: a 60-pixel side gives 36, a 5-pixel side gives 3, and a 1-pixel
    // side gives 0, which is raised to 1.
    return std::max(1, pictureExtent * 6 / 10);
}

} // namespace

// The data folder is tried only when the program folder has no such file. A file that exists but
// cannot be decoded throws, while no file in either place gives a null pixmap, which leaves every
// logo image hidden.
QPixmap TCardBackdrop::ReadLogo(const QString &appDir, const QString &dataDir) {
    // A logo that comes with the program, else one the user put beside the vault.
    const QString logoName = QStringLiteral("logo60.png");
    QString logoPath = QDir(appDir).filePath(logoName);
    if (!QFileInfo::exists(logoPath))
        logoPath = QDir(dataDir).filePath(logoName);
    if (!QFileInfo::exists(logoPath))
        return {};
    // The reader is kept in a variable so that its errorString() is still there for the message
    // after read() fails.
    QImageReader reader(logoPath);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw AppException(QStringLiteral("Cannot load the logo %1: %2").arg(logoPath, reader.errorString()));
    return QPixmap::fromImage(picture);
}

TCardBackdrop::TCardBackdrop(QWidget *surface, const QPixmap &logo)
    : QObject(surface), FSurface(surface), pnlTop(NewFlatPanel(surface, TAlign::alNone, ThemePanel)),
      lblTitle(new QLabel(pnlTop)), FPreviewCard(new TPaintBox(surface)), FLogoPicture(logo) {
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // An empty band: the logo stands for the title.
    LeaveOutOfAccessibleTree(pnlTop);

    FPreviewCard->setObjectName(QStringLiteral("FPreviewCard"));
    FPreviewCard->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { PreviewCardPaint(box, canvas); });
    // Under everything that the card holds.
    FPreviewCard->lower();

    // The array has four slots, but only slot 0 starts visible, and only with a logo; Layout skips
    // hidden slots, so the others take no space.
    for (int slot = 0; slot < int(FLogoImages.size()); ++slot) {
        auto *image = new QLabel(surface);
        image->setObjectName(QStringLiteral("FLogoImages%1").arg(slot));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setAttribute(Qt::WA_TranslucentBackground);
        image->setVisible(slot == 0 && !FLogoPicture.isNull());
        LeaveOutOfAccessibleTree(image);
        // Raised so that the logo stacks above the card, which was lowered.
        image->raise();
        FLogoImages.at(slot) = image;
    }
}

QRect TCardBackdrop::CardGeometry() const {
    return FPreviewCard->geometry();
}

QList<QWidget *> TCardBackdrop::Controls() const {
    QList<QWidget *> controls{FPreviewCard};
    for (QLabel *image : FLogoImages)
        controls << image;
    return controls;
}

void TCardBackdrop::ApplyLook() {
    pnlTop->SetColor(ThemePanel);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(TitlePointSize);
    lblTitle->setFont(titleFont);
    SetFontColor(lblTitle, ThemeText);
    // The title is styled but kept hidden, and the band is shown only at the zero size that Layout
    // gives it.
    lblTitle->hide();
    pnlTop->show();
}

void TCardBackdrop::ApplyLanguage() {
    lblTitle->setText(Translate(QStringLiteral("appTitle")));
}

// With a 60x40 logo, slot 0 is placed at (18, 8) with size 36x24, and a second visible slot would
// start at x = 18 + 36 + 18 = 72.
void TCardBackdrop::Layout() {
    int x = LogoLeft;
    for (QLabel *image : FLogoImages) {
        if (image->isHidden())
            continue;
        const int w = LogoExtent(FLogoPicture.width());
        const int h = LogoExtent(FLogoPicture.height());
        image->setGeometry(x, LogoTop, w, h);
        image->setPixmap(FLogoPicture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        x += w + LogoGap;
    }

    int top = CardMargin;
    // With that logo, the card's top is 8 + 24 + 8 = 40; without one it is 16. On an 800x600
    // surface the card is then (16, 40, 768, 544).
    if (const QLabel *logo = FLogoImages.at(0); !logo->isHidden())
        top = logo->y() + logo->height() + LogoCardGap;
    FPreviewCard->setGeometry(CardMargin, top, FSurface->width() - 2 * CardMargin,
                              FSurface->height() - top - CardMargin);
    FPreviewCard->update();
    // A zero-size geometry keeps the shown band out of sight.
    pnlTop->setGeometry(0, 0, 0, 0);
}

void TCardBackdrop::PreviewCardPaint(TPaintBox &box, TCanvas &canvas) {
    canvas.Brush.Color = ThemeCard;
    canvas.Pen.Color = ThemeLine;
    canvas.Pen.Width = 1;
    canvas.RoundRect(0, 0, box.width(), box.height(), CardCorner, CardCorner);
}
