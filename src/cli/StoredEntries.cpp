// An entry document changed one element at a time.
#include "StoredEntries.h"

#include "EntryDocument.h"
#include "ScopedWipe.h"
#include "TEntryList.h"
#include "WipeText.h"

#include <algorithm>
#include <utility>

namespace {

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype SkipSpace(const QByteArray &document, qsizetype position) {
    while (position < document.size() && IsJsonSpace(document[position]))
        ++position;
    return position;
}

// One past the end of the object or array that starts at position; strings are skipped
// whole, so brackets inside them do not count.
qsizetype ValueEnd(const QByteArray &document, qsizetype position) {
    int depth = 0;
    bool inString = false;
    for (; position < document.size(); ++position) {
        const char c = document[position];
        if (inString) {
            if (c == '\\')
                ++position;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return position + 1;
        }
    }
    return position;
}

// The element's entry, read by the same reader as the whole document, so that it reads
// here as it reads in the window.
bool ReadElement(QByteArrayView element, TRowData &entry, bool &hasData, QString &problem) {
    QByteArray single;
    ScopedWipe wipeSingle(single);
    ResizeSecret(single, element.size() + 2);
    single.front() = '[';
    std::copy(element.begin(), element.end(), single.begin() + 1);
    single.back() = ']';
    TEntryList read;
    ScopedPasswordsWipe wipeRead(read);
    if (!LoadEntriesFromJson(read, single, &problem))
        return false;
    entry = std::move(read.front());
    hasData = EntryHasData(entry);
    return true;
}

} // namespace

StoredEntries::~StoredEntries() {
    for (Element &element : FElements)
        WipeText(element.Entry.Password);
}

bool StoredEntries::Load(QString &problem) {
    TEntryList whole;
    ScopedPasswordsWipe wipeWhole(whole);
    if (!LoadEntriesFromJson(whole, FDocument, &problem))
        return false;
    // A valid entry document: an array of objects, after an optional byte-order mark.
    static constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
    FArrayStart = SkipSpace(FDocument, FDocument.startsWith(ByteOrderMark) ? sizeof ByteOrderMark - 1 : 0);
    qsizetype position = SkipSpace(FDocument, FArrayStart + 1);
    while (position < FDocument.size() && FDocument[position] == '{') {
        Element element{position, ValueEnd(FDocument, position), {}, false};
        const QByteArrayView bytes(FDocument.constData() + element.Start, element.End - element.Start);
        if (!ReadElement(bytes, element.Entry, element.HasData, problem))
            return false;
        FElements.append(element);
        position = SkipSpace(FDocument, element.End);
        if (position < FDocument.size() && FDocument[position] == ',')
            position = SkipSpace(FDocument, position + 1);
    }
    return true;
}

qsizetype StoredEntries::Find(const QString &site) const {
    const auto found = std::find_if(FElements.begin(), FElements.end(), [&site](const Element &element) {
        return element.HasData && SameSite(element.Entry.Name, site);
    });
    return found == FElements.end() ? -1 : found - FElements.begin();
}

qsizetype StoredEntries::EntryCount() const {
    return std::count_if(FElements.begin(), FElements.end(), [](const Element &element) { return element.HasData; });
}

QByteArray StoredEntries::Appended(const TRowData &entry) const {
    QByteArray object = EntryToJson(entry);
    ScopedWipe wipeObject(object);
    if (FElements.isEmpty())
        return Spliced(FArrayStart + 1, FArrayStart + 1, {}, object);
    const qsizetype end = FElements.back().End;
    return Spliced(end, end, ",", object);
}

QByteArray StoredEntries::Replaced(qsizetype index, const TRowData &entry) const {
    QByteArray object = EntryToJson(entry);
    ScopedWipe wipeObject(object);
    return Spliced(FElements[index].Start, FElements[index].End, {}, object);
}

QByteArray StoredEntries::Removed(qsizetype index) const {
    // With the comma and spaces up to the next element, or from the one before when it
    // is the last, so that the array stays well formed.
    if (index + 1 < FElements.size())
        return Spliced(FElements[index].Start, FElements[index + 1].Start, {}, {});
    if (index > 0)
        return Spliced(FElements[index - 1].End, FElements[index].End, {}, {});
    return Spliced(FElements[index].Start, FElements[index].End, {}, {});
}

QByteArray StoredEntries::Spliced(qsizetype from, qsizetype to, QByteArrayView separator, QByteArrayView object) const {
    QByteArray result;
    ResizeSecret(result, FDocument.size() - (to - from) + separator.size() + object.size());
    auto out = std::copy(FDocument.begin(), FDocument.begin() + from, result.begin());
    out = std::copy(separator.begin(), separator.end(), out);
    out = std::copy(object.begin(), object.end(), out);
    std::copy(FDocument.begin() + to, FDocument.end(), out);
    return result;
}
