// What the grid tests feed a grid: an entry document of numbered entries and a wheel turn.
#pragma once

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

// An entry document of count entries named site01, site02, ...
inline QString Entries(int count) {
    QJsonArray entries;
    for (int i = 1; i <= count; ++i)
        entries.append(QJsonObject{{"Name", QStringLiteral("site%1").arg(i, 2, 10, QChar('0'))},
                                   {"Login", QStringLiteral("user%1").arg(i)},
                                   {"Password", QStringLiteral("pw%1").arg(i)},
                                   {"UpdatedAt", QStringLiteral("2026-01-02 03:04:%1").arg(i, 2, 10, QChar('0'))}});
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

// One wheel turn of delta over the target's rows.
inline void Wheel(QWidget *target, int delta) {
    const QPointF at(10, 70);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}
