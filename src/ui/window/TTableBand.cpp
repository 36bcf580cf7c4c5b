// The band under the table; see TTableBand.h.
#include "TTableBand.h"

#include "CountText.h"
#include "TAnnouncement.h"
#include "TFindField.h"
#include "TStatusText.h"
#include "uLocale.h"

#include <QLocale>

namespace {

constexpr int BandInset = 16;
constexpr int FindFieldHeight = 36;
constexpr int FindFieldWidth = 300;
// The unsaved mark, drawn beside the count.
const QString UnsavedDot = QStringLiteral("\u25CF");
const QString Separator = QStringLiteral("   ");

QString SavedText(const QTime &time) {
    return Translate(QStringLiteral("savedAt")).arg(time.toString(QStringLiteral("HH:mm")));
}

} // namespace

TTableBand::TTableBand(QWidget *tableArea)
    : QObject(tableArea), FFindField(new TFindField(tableArea)), FStatus(new TStatusText(tableArea)),
      FAnnouncement(new TAnnouncement(tableArea)) {
    FFindField->setObjectName(QStringLiteral("FFindField"));
    FStatus->setObjectName(QStringLiteral("FEntryStatus"));
    FSavedMarkTimer.setSingleShot(true);
    connect(&FSavedMarkTimer, &QTimer::timeout, this, [this] {
        FSavedAt = QTime();
        Refresh();
    });
}

void TTableBand::Layout(const QRect &footer) {
    const int fieldWidth = std::min(FindFieldWidth, footer.width() / 2 - BandInset);
    FFindField->setGeometry(footer.left() + BandInset, footer.top() + (footer.height() - FindFieldHeight) / 2,
                            fieldWidth, FindFieldHeight);
    const int statusLeft = FFindField->geometry().right() + 1 + BandInset;
    FStatus->setGeometry(statusLeft, footer.top(), footer.right() + 1 - BandInset - statusLeft, footer.height());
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

void TTableBand::ShowSaved(const QTime &time) {
    FSavedAt = time;
    FUnsaved = false;
    FSavedMarkTimer.start(SavedMarkMilliseconds);
    Refresh();
    Announce(SavedText(time));
}

void TTableBand::Announce(const QString &message) {
    FAnnouncement->Announce(message);
}

void TTableBand::Refresh() {
    const QString code = CurrentLanguage();
    QString count =
        FFinding
            ? Translate(QStringLiteral("entriesShown")).arg(GroupedNumber(code, FShown), GroupedNumber(code, FTotal))
            : TranslateCount(QStringLiteral("entryCount"), FTotal);
    QString shown = count;
    QString spoken = count;
    if (FUnsaved) {
        shown += QLatin1Char(' ') + UnsavedDot;
        spoken += QStringLiteral(", ") + Translate(QStringLiteral("notSaved"));
    } else if (FSavedAt.isValid()) {
        const QString saved = SavedText(FSavedAt);
        shown = saved + Separator + shown;
        spoken += QStringLiteral(", ") + saved;
    }
    FStatus->SetText(shown, spoken);
}
