// What the window's pieces stand on: the logo in the surface's top-left corner and, under
// it, the rounded card that holds the toolbar row, the language selector and the table.
// It also keeps the window description's title band, which the logo replaces: it stays
// empty and out of sight. The card and the logo are drawings; a press on them moves the
// window above the card.
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRect>

#include <array>

class QLabel;
class QString;
class QWidget;
class TCanvas;
class TPaintBox;
class TPanel;

class TCardBackdrop : public QObject {
    Q_OBJECT
public:
    // logo60.png from the program's folder, else from the data folder; a null pixmap when
    // neither has one. Read before the passphrase is asked: a broken one throws
    // AppException and ends the start-up.
    [[nodiscard]] static QPixmap ReadLogo(const QString &appDir, const QString &dataDir);

    // Builds the title band, the card and the logo's images on surface.
    TCardBackdrop(QWidget *surface, const QPixmap &logo);

    // Where the card lies, in the surface's coordinates.
    [[nodiscard]] QRect CardGeometry() const;
    // What the window's caption band works through.
    [[nodiscard]] QList<QWidget *> Controls() const;

    // Fonts and colours, once the window's theme is in place.
    void ApplyLook();
    void ApplyLanguage();
    // The logo at the top-left, the card filling the surface below it.
    void Layout();

private:
    void PreviewCardPaint(TPaintBox &box, TCanvas &canvas);

    QWidget *FSurface;
    TPanel *pnlTop;
    QLabel *lblTitle;
    TPaintBox *FPreviewCard;
    std::array<QLabel *, 4> FLogoImages{};
    QPixmap FLogoPicture;
};
