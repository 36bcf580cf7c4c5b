// Times the catalog reader (JsonFirstNameReader) on catalogs of 25,000 to 200,000 names
// against Qt's own reader (QJsonDocument::fromJson) on the same text in the same run, and
// prints the time per name of each: a reader whose cost grows linearly with the file
// keeps its time per name as the catalog grows. Exits non-zero if the two disagree.
#include "JsonFirstNameReader.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 3;

double MedianMilliseconds(const std::function<void()> &read) {
    std::vector<double> samples;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        read();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// One language table of count names in scrambled order, as a hostile catalog would hold.
QString CatalogOf(int count) {
    QString text = QStringLiteral("{\"en\":{");
    for (int i = 0; i < count; ++i) {
        const int number = int((qint64(i) * 7919) % count);
        text += QStringLiteral("\"key%1\":\"text %1\",").arg(number);
    }
    text.chop(1);
    return text + QStringLiteral("}}");
}

} // namespace

int main() {
    std::printf("Catalog of N names, median of %d runs, microseconds per name\n", Runs);
    std::printf("  %8s  %20s  %20s  %6s\n", "N", "JsonFirstNameReader", "QJsonDocument", "ratio");
    double firstOurs = 0;
    double firstReference = 0;
    double ours = 0;
    double reference = 0;
    for (const int count : {25'000, 50'000, 100'000, 200'000}) {
        const QString text = CatalogOf(count);
        const QByteArray utf8 = text.toUtf8();
        std::optional<QJsonValue> parsed;
        QJsonDocument document;
        ours = MedianMilliseconds([&] { parsed = JsonFirstNameReader::Parse(text); }) * 1000 / count;
        reference = MedianMilliseconds([&] { document = QJsonDocument::fromJson(utf8); }) * 1000 / count;
        if (!parsed || parsed->toObject() != document.object()) {
            std::fprintf(stderr, "JsonFirstNameReader and QJsonDocument disagree at %d names\n", count);
            return 1;
        }
        if (firstOurs == 0) {
            firstOurs = ours;
            firstReference = reference;
        }
        std::printf("  %8d  %20.2f  %20.2f  %6.2f\n", count, ours, reference, ours / reference);
    }
    std::printf("Time per name at 200,000 over that at 25,000: JsonFirstNameReader %.2f, QJsonDocument %.2f\n",
                ours / firstOurs, reference / firstReference);
    return 0;
}
