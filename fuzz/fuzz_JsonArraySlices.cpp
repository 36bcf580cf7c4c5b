// Fuzzes the cutting of a JSON array into runs of elements: whenever every run parses on
// its own, the whole text must parse as an array of exactly those elements, in order.
// Otherwise a large entry document read run by run could hold other entries than the
// document read as a whole, or be accepted where the whole is refused.
#include "JsonArraySlices.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const int perRun = 1 + static_cast<int>(size % 3);
    const QList<QByteArrayView> runs = JsonArraySlices(json, perRun);
    if (runs.isEmpty())
        return 0;
    QJsonArray joined;
    for (const QByteArrayView run : runs) {
        QJsonParseError error;
        const QJsonDocument part = QJsonDocument::fromJson("[" + run.toByteArray() + "]", &error);
        if (error.error != QJsonParseError::NoError || !part.isArray())
            return 0; // the reader then parses the whole text
        for (const QJsonValue element : part.array())
            joined.append(element);
    }
    QJsonParseError error;
    const QJsonDocument whole = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !whole.isArray() || whole.array() != joined) {
        std::fprintf(stderr, "runs that parse do not make the whole array (%s)\n", qPrintable(error.errorString()));
        std::abort();
    }
    return 0;
}
