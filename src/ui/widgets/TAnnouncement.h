// What a screen reader should say after a command that moves no focus ("Saved 14:05",
// "Copied"): an unpainted notification whose name is the last such message. Each
// Announce renames it and tells the screen reader it appeared, which is the event screen
// readers speak for a notification; a change of a status bar's name alone is not spoken.
#pragma once

#include <QWidget>

class TAnnouncement : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncement(QWidget *parent = nullptr);

    void Announce(const QString &message);
};
