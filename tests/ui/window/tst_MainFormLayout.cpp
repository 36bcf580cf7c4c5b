// The main window's layout: logo, card, toolbar row and table area at given window and
// logo sizes, and the grid's column shares.
#include "DesignedLayout.h"
#include "ModalAnswerer.h"
#include "TEntryGrid.h"
#include "TSpeedButton.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QTest>

using namespace DesignedLayout;

// Data-driven: each row of layout_data opens a window at one size, with or without a logo, and
// compares the laid-out geometries.
class tst_MainFormLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void layout_data();
    void layout();
};

// In every row the card is inset 16 pixels on each side, so a 900 by 540 window gives a 868 by 508
// card. The table is 36 narrower than the card, and the column widths add up to the table's width.
void tst_MainFormLayout::layout_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("withLogo"); // a logo60.png of logoSize beside the vault, shown at logo
    QTest::addColumn<QSize>("logoSize");
    QTest::addColumn<QRect>("logo");
    QTest::addColumn<QRect>("card");
    QTest::addColumn<QRect>("table");
    QTest::addColumn<QList<int>>("columns");

    // Columns 275+200+175+182 add up to 832, the table's width.
    QTest::newRow("minimum size, no logo") << QSize(900, 540) << false << QSize() << QRect() << QRect(16, 16, 868, 508)
                                           << QRect(34, 131, 832, 375) << QList<int>{275, 200, 175, 182};
    // The 200 by 100 logo is shown at 120 by 60, keeping its 2:1 shape. The card then starts at
    // 8+60+8 = 76. The table moves down the same 60 pixels, from 131 to 191, and loses them from
    // its height.
    QTest::newRow("200 x 100 logo") << QSize(900, 540) << true << QSize(200, 100) << QRect(18, 8, 120, 60)
                                    << QRect(16, 76, 868, 448) << QRect(34, 191, 832, 315)
                                    << QList<int>{275, 200, 175, 182};
    // The card starts at 8+30+8 = 46, below the 30-pixel-high logo.
    QTest::newRow("logo one pixel wide") << QSize(900, 540) << true << QSize(1, 50) << QRect(18, 8, 1, 30)
                                         << QRect(16, 46, 868, 478) << QRect(34, 161, 832, 345)
                                         << QList<int>{275, 200, 175, 182};
    // A 1068-wide window gives a 1036-wide card and a 1000-wide table. Each column is 1.2 times
    // its 832-wide share: 330+240+210+220 = 1000.
    QTest::newRow("table 1000 wide") << QSize(1068, 600) << false << QSize() << QRect() << QRect(16, 16, 1036, 568)
                                     << QRect(34, 131, 1000, 435) << QList<int>{330, 240, 210, 220};
}

void tst_MainFormLayout::layout() {
    QFETCH(QSize, windowSize);
    QFETCH(bool, withLogo);
    QFETCH(QSize, logoSize);
    QFETCH(QRect, logo);
    QFETCH(QRect, card);
    QFETCH(QRect, table);
    QFETCH(QList<int>, columns);

    VaultFolder folder;
    if (withLogo) {
        // The picture is saved into the vault folder before the form is built, so start-up finds
        // it there.
        QImage picture(logoSize, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(folder.Path()).filePath(QStringLiteral("logo60.png"))));
    }
    // Answers two modal prompts in turn by typing the same ten characters each time.
    ModalAnswerer answerer({ModalAnswerer::Type("abcdefghij"), ModalAnswerer::Type("abcdefghij")});
    TMainForm form(folder.Path(), folder.Path());
    QVERIFY(form.StartupOk());
    form.resize(windowSize);
    form.show();
    // Waits until the window is exposed, so the geometries compared below are the laid-out ones.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto *logoImage = form.findChild<QLabel *>(QStringLiteral("FLogoImages0"));
    QCOMPARE(logoImage->isVisible(), withLogo);
    if (withLogo)
        QCOMPARE(logoImage->geometry(), logo);
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("FPreviewCard"))->geometry(), card);
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("FTableClipHost"))->geometry(), table);

    // The toolbar row: buttons of the design's height and top in the card, the rightmost
    // ending at the design's inset, each left of the one before it and clear of the
    // language box (the design's gaps and minimum width only where they fit).
    int right = card.right() + 1 - ToolbarRightInset;
    for (const char *name : {"btnAbout", "btnLock", "btnChangeMaster", "btnDelete", "btnSave"}) {
        const QRect button = form.findChild<TSpeedButton *>(QLatin1String(name))->geometry();
        QCOMPARE(button.top(), card.top() + ToolbarTopInCard);
        QCOMPARE(button.height(), ToolbarButtonHeight);
        QVERIFY(button.right() + 1 <= right);
        right = button.left() - ToolbarTightestGap;
    }
    // After the last button, right plus the gap is Save's left edge, which must not reach into the
    // language box.
    QVERIFY(right + ToolbarTightestGap >=
            form.findChild<QWidget *>(QStringLiteral("FLanguageBack"))->geometry().right() + 1);

    const QRect footer = form.findChild<QWidget *>(QStringLiteral("FTableFooter"))->geometry();
    // The footer sits inside a 1-pixel frame at the bottom of the table area. For the minimum
    // size, a 832 by 375 area gives x 1, width 830 and a bottom edge at y 373.
    QCOMPARE(footer, QRect(1, table.height() - 1 - TableHeaderHeight, table.width() - 2, TableHeaderHeight));
    auto *grid = form.findChild<TEntryGrid *>(QStringLiteral("grdEntries"));
    const int scrollBarWidth = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The grid is wider than the table area by the scroll bar's extent. Qt clips a child to its
    // parent, so the grid's own vertical bar falls outside the visible area.
    QCOMPARE(grid->geometry(), QRect(1, 1, table.width() + scrollBarWidth, table.height() - 2));
    for (int col = 0; col < 4; ++col)
        QCOMPARE(grid->ColWidth(col), columns.at(col));

    // pnlTop is collapsed to nothing and lblStatus is hidden, so neither takes room from the
    // layout.
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("pnlTop"))->size(), QSize(0, 0));
    QVERIFY(!form.findChild<QLabel *>(QStringLiteral("lblStatus"))->isVisible());
}

// Supplies main(), which creates the application object and runs the layout rows.
QTEST_MAIN(tst_MainFormLayout)
#include "tst_MainFormLayout.moc"
