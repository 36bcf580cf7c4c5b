// The band under the table; see TTableBand.h.
#include "TTableBand.h"

#include "CountText.h"
#include "TAnnouncement.h"
#include "TFindField.h"
#include "TStatusText.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QLocale>
#include <QPushButton>

namespace {

// The margin at the footer's two ends, between the find field and the status, and between the
// status and the pending button.
constexpr int BandInset = 16;
constexpr int FindFieldHeight = 36;
constexpr int FindFieldWidth = 300;
// The unsaved mark, drawn beside the count.
const QString UnsavedDot = QStringLiteral("\u25CF");
const QString Separator = QStringLiteral("   ");
// How long typing in the find field pauses before the count is spoken.
constexpr int CountAnnouncementDelayMs = 700;

// The pending command's button: a pill in the theme's colours, lit under the pointer,
// ringed in the text colour while it has the keyboard.
QString PendingButtonStyle() {
    // %2, the text colour, serves both the caption and the focus border; the 18-pixel radius is
    // half the 36-pixel height Layout gives the button, so its ends are round.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 18px;"
                          " padding: 0 18px; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:focus { border: 2px solid %2; }")
        .arg(ThemeControl.name(), ThemeText.name(), ThemeOutline.name(), ThemeSelection.name());
}

// The same text serves the mark beside the count and the announcement, with the time as 24-hour
// hours and minutes.
QString SavedText(const QTime &time) {
    return Translate(QStringLiteral("savedAt")).arg(time.toString(QStringLiteral("HH:mm")));
}

} // namespace

// The four controls are children of tableArea, not of the band, so Layout places them in its
// coordinates; the pending button starts hidden.
TTableBand::TTableBand(QWidget *tableArea)
    : QObject(tableArea), FFindField(new TFindField(tableArea)), FStatus(new TStatusText(tableArea)),
      FPendingButton(new QPushButton(tableArea)), FAnnouncement(new TAnnouncement(tableArea)) {
    FFindField->setObjectName(QStringLiteral("FFindField"));
    FStatus->setObjectName(QStringLiteral("FEntryStatus"));
    FPendingButton->setObjectName(QStringLiteral("FPendingCommand"));
    FPendingButton->setFont(ThemeFont(ThemeFace, 10));
    FPendingButton->setStyleSheet(PendingButtonStyle());
    FPendingButton->hide();
    connect(FPendingButton, &QPushButton::clicked, this, &TTableBand::pendingCommandChosen);
    FCountAnnouncement.setSingleShot(true);
    FCountAnnouncement.setInterval(CountAnnouncementDelayMs);
    // The count is read when the timer fires, so what is spoken is the count after the last key.
    connect(&FCountAnnouncement, &QTimer::timeout, this, [this] { Announce(CountText()); });
    FSavedMarkTimer.setSingleShot(true);
    // ShowSaved and ShowNote share this timer, so it ends whichever came last and clears both.
    connect(&FSavedMarkTimer, &QTimer::timeout, this, [this] {
        FSavedAt = QTime();
        FNote.clear();
        Refresh();
    });
}

void TTableBand::Layout(const QRect &footer) {
    FFooter = footer;
    // A narrow footer halves the field: at 500 pixels it is 500 / 2 - 16 = 234 wide, under the 300
    // it keeps from 632 pixels up.
    const int fieldWidth = std::min(FindFieldWidth, footer.width() / 2 - BandInset);
    FFindField->setGeometry(footer.left() + BandInset, footer.top() + (footer.height() - FindFieldHeight) / 2,
                            fieldWidth, FindFieldHeight);
    const int statusLeft = FFindField->geometry().right() + 1 + BandInset;
    int statusRight = footer.right() + 1 - BandInset;
    // A shown button takes the right end and the status gives up its width plus an inset: with the
    // right edge at 799 and a button 120 wide, statusRight drops from 784 to 648 and the button
    // spans 664 to 783.
    if (!FPendingButton->isHidden()) {
        const int buttonWidth = FPendingButton->sizeHint().width();
        statusRight -= buttonWidth + BandInset;
        FPendingButton->setGeometry(statusRight + BandInset, footer.top() + (footer.height() - FindFieldHeight) / 2,
                                    buttonWidth, FindFieldHeight);
        FPendingButton->raise();
    }
    FStatus->setGeometry(statusLeft, footer.top(), statusRight - statusLeft, footer.height());
    FFindField->raise();
    FStatus->raise();
}

void TTableBand::ApplyLanguage() {
    const QString find = Translate(QStringLiteral("find"));
    FFindField->setPlaceholderText(find);
    FFindField->setAccessibleName(find);
    Refresh();
}

void TTableBand::ShowEntryCount(int shown, int total, bool finding) {
    FShown = shown;
    FTotal = total;
    FFinding = finding;
    Refresh();
}

void TTableBand::ShowUnsaved(bool unsaved) {
    FUnsaved = unsaved;
    Refresh();
}

// Clearing the note and the unsaved flag leaves the time as the one mark; restarting the timer
// keeps it 5000 ms from this save.
void TTableBand::ShowSaved(const QTime &time) {
    FSavedAt = time;
    FNote.clear();
    FUnsaved = false;
    FSavedMarkTimer.start(SavedMarkMilliseconds);
    Refresh();
    Announce(SavedText(time));
}

void TTableBand::Announce(const QString &message) {
    FAnnouncement->Announce(message);
}

void TTableBand::ShowNote(const QString &note) {
    FNote = note;
    // The note replaces a save's time rather than sitting beside it.
    FSavedAt = QTime();
    FSavedMarkTimer.start(SavedMarkMilliseconds);
    Refresh();
    Announce(note);
}

void TTableBand::ShowPending(const QString &text, const QString &command) {
    FPending = text;
    FPendingButton->setText(command);
    FPendingButton->setVisible(!text.isEmpty());
    // Laid out again because the button's visibility changes how wide the status is.
    Layout(FFooter);
    Refresh();
    if (!text.isEmpty())
        Announce(text);
}

void TTableBand::AnnounceCountSoon() {
    FCountAnnouncement.start();
}

QString TTableBand::CountText() const {
    const QString code = CurrentLanguage();
    return FFinding
               ? Translate(QStringLiteral("entriesShown")).arg(GroupedNumber(code, FShown), GroupedNumber(code, FTotal))
               : TranslateCount(QStringLiteral("entryCount"), FTotal);
}

// The shown text grows leftward, reading pending, note, saved time, count and dot; the spoken text
// grows rightward from the count, so a screen reader hears the count first.
void TTableBand::Refresh() {
    const QString count = CountText();
    QString shown = count;
    QString spoken = count;
    // While unsaved, the saved time is left out even if its timer still runs.
    if (FUnsaved) {
        shown += QLatin1Char(' ') + UnsavedDot;
        spoken += QStringLiteral(", ") + Translate(QStringLiteral("notSaved"));
    } else if (FSavedAt.isValid()) {
        const QString saved = SavedText(FSavedAt);
        shown = saved + Separator + shown;
        spoken += QStringLiteral(", ") + saved;
    }
    if (!FNote.isEmpty()) {
        shown = FNote + Separator + shown;
        spoken += QStringLiteral(", ") + FNote;
    }
    if (!FPending.isEmpty()) {
        shown = FPending + Separator + shown;
        spoken += QStringLiteral(", ") + FPending;
    }
    FStatus->SetText(shown, spoken);
}
