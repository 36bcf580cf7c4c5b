// keyhaven-render-icon, a build tool: draws the desktop entry's SVG icon into PNG files
// of the given sides, program-<side>.png in the output folder, which the program carries
// as resources. Drawn at build time, the running program needs no SVG renderer.
// Usage: keyhaven-render-icon SVG OUTPUT_FOLDER SIDE...
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: keyhaven-render-icon SVG OUTPUT_FOLDER SIDE...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!renderer.isValid() || !output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "keyhaven-render-icon: cannot read %s or write into %s\n", argv[1], argv[2]);
        return 1;
    }
    for (int argument = 3; argument < argc; ++argument) {
        const int side = QByteArray(argv[argument]).toInt();
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString file = output.filePath(QStringLiteral("program-%1.png").arg(side));
        if (side <= 0 || !image.save(file)) {
            std::fprintf(stderr, "keyhaven-render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
