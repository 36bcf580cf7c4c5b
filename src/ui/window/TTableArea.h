// The table's place on the card: a panel with rounded corners that clips the entry grid,
// the footer box along its bottom with the band (Find, the count, the unsaved mark) on
// it, and the scroll bar at its right edge. It keeps what the band shows in step with the
// entries: their count once the current event is done, and an unsaved mark while they
// differ from the version last loaded or saved. It also keeps the window description's
// grid host with its status bar, hidden: the card replaced them.
#pragma once

#include <QList>
#include <QObject>
#include <QRect>

class QLabel;
class QString;
class QWidget;
class TCanvas;
class TEntryGrid;
class TEntryTable;
class TPaintBox;
class TPanel;
class TTableBand;
class TTableScrollBar;

class TTableArea : public QObject {
    Q_OBJECT
public:
    // Builds the hosts, the grid over entries and the footer box on surface.
    TTableArea(QWidget *surface, TEntryTable &entries);

    [[nodiscard]] TEntryGrid *Grid() const { return grdEntries; }
    // The band and the scroll bar, after the theme pass over the window's controls: the
    // band's field keeps its own look.
    void BuildBand();
    [[nodiscard]] TTableBand &Band() const { return *FTableBand; }
    // What the window's caption band works through.
    [[nodiscard]] QList<QWidget *> Controls() const;

    // Fonts and colours, once the window's theme is in place.
    void ApplyLook();
    void ApplyLanguage();
    // The hidden status bar along the bottom of the grid host.
    void LayoutStatusBar();
    // The table inside card, from below the toolbar row whose bottom is given.
    void Layout(const QRect &card, int toolbarBottom);
    void ClearStatus();

    // Find: the rows matching text, the focus on the entry it was on (or the first row),
    // the count shown at once and spoken once typing pauses.
    void ShowFindResult(const QString &text);

    // Counts the entries and shows whether they are saved, once the current event is done.
    void PostBandRefresh();
    void RefreshBand();
    [[nodiscard]] bool HasUnsavedChanges() const;
    // The entries as they were at savedVersion (a content version of the table) are what
    // the vault holds; the band shows no unsaved mark for them.
    void SetSavedVersion(quint64 savedVersion);
    // The same after a save, and "Saved" with the time for a while; the unsaved mark stays
    // when the table changed after savedVersion was taken.
    void NoteSaved(quint64 savedVersion);

private:
    void TableFooterPaint(TPaintBox &box, TCanvas &canvas);

    TEntryTable &FEntries;
    TPanel *FGridHost;
    TPanel *pnlBottom;
    QLabel *lblStatus;
    TPanel *FTableClipHost;
    TEntryGrid *grdEntries;
    TPaintBox *FTableFooter;
    TTableBand *FTableBand = nullptr;
    TTableScrollBar *FScrollBar = nullptr;
    bool FBandRefreshPosted = false;
    // The table's content version when the entries were last loaded or saved.
    quint64 FSavedContentVersion = 0;
};
