// The program's icon and desktop entry name, applied to the whole application.
#include "ProgramIdentity.h"

#include "ProgramInfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon ProgramIcon() {
    // Rendered here, through Qt SVG, rather than by an icon engine plugin that a
    // system may lack.
    QSvgRenderer renderer(QStringLiteral(":/icons/program.svg"));
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void ApplyProgramIdentity() {
    QGuiApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramDesktopId));
}
