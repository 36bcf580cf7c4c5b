// The band under the table: the find field at its left; at its right how many entries
// there are ("1,234 entries", "12 of 1,234" while finding), a dot while a change is not
// saved, and for a few seconds after a save the time it was saved. The texts follow the
// current language; the status is a status bar to a screen reader, and what a command
// did (a save, a copy) is announced to it. The band's controls lie on the table area over the footer box.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QTime>
#include <QTimer>

class QPushButton;
class QWidget;
class TAnnouncement;
class TFindField;
class TStatusText;

class TTableBand : public QObject {
    Q_OBJECT
public:
    // How long "Saved 14:05" stays after a save.
    static constexpr int SavedMarkMilliseconds = 5000;

    explicit TTableBand(QWidget *tableArea);

    [[nodiscard]] TFindField *FindField() const { return FFindField; }

    // Places the field and the status inside footer, a rectangle of the table area.
    void Layout(const QRect &footer);
    void ApplyLanguage();

    // shown of total entries are in the rows; finding tells whether Find is on.
    void ShowEntryCount(int shown, int total, bool finding);
    void ShowUnsaved(bool unsaved);
    // A save has just ended well, at time; a screen reader says so.
    void ShowSaved(const QTime &time);
    // Something the program did by itself, shown and announced for as long as a save's
    // time (the text in the current language).
    void ShowNote(const QString &note);
    // What the program could not do by itself and waits for the user to ask for (the
    // text in the current language), shown and announced until it is cleared with an
    // empty text, with a button for the command that does it.
    void ShowPending(const QString &text, const QString &command);

    // Tells a screen reader what a command did ("Copied").
    void Announce(const QString &message);
    // Tells a screen reader how many entries Find shows ("12 of 1,234") once typing
    // pauses: a count after every key would talk over the typing.
    void AnnounceCountSoon();

signals:
    // The pending command's button was pressed.
    void pendingCommandChosen();

private:
    void Refresh();
    [[nodiscard]] QString CountText() const;

    TFindField *FFindField;
    TStatusText *FStatus;
    QPushButton *FPendingButton;
    QRect FFooter;
    TAnnouncement *FAnnouncement;
    QTimer FSavedMarkTimer;
    QTimer FCountAnnouncement;
    int FShown = 0;
    int FTotal = 0;
    bool FFinding = false;
    bool FUnsaved = false;
    QTime FSavedAt;
    QString FNote;
    QString FPending;
};
