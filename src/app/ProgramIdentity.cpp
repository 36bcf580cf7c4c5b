// The program's icon and desktop entry name, applied to the whole application.
#include "ProgramIdentity.h"

#include "ProgramInfo.h"

#include <QDir>
#include <QGuiApplication>

QIcon ProgramIcon() {
    // Each file is read only when a window asks for its size.
    QIcon icon;
    const QDir drawn(QStringLiteral(":/icons"));
    for (const QString &file : drawn.entryList({QStringLiteral("program-*.png")}))
        icon.addFile(drawn.filePath(file));
    return icon;
}

void ApplyProgramIdentity() {
    QGuiApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramDesktopId));
}
