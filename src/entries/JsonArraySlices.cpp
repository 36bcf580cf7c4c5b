// Splitting a JSON array's text into runs of elements; see JsonArraySlices.h.
#include "JsonArraySlices.h"

namespace {

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlank(QByteArrayView text) {
    for (const char c : text)
        if (!IsJsonSpace(c))
            return false;
    return true;
}

} // namespace

QList<QByteArrayView> JsonArraySlices(QByteArrayView json, int elementsPerRun) {
    qsizetype at = 0;
    // Leading JSON whitespace is skipped; an empty text, or anything other than a bracket after
    // it, gives no runs.
    while (at < json.size() && IsJsonSpace(json[at]))
        ++at;
    if (at == json.size() || json[at] != '[')
        return {};
    QList<QByteArrayView> runs;
    qsizetype runStart = ++at;
    int elements = 0;
    int depth = 0;
    bool inString = false;
    // Strings and nesting depth are tracked so that only commas and the closing bracket at depth 0
    // split or end the array.
    for (; at < json.size(); ++at) {
        const char c = json[at];
        if (inString) {
            if (c == '\\')
                ++at; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (c == '}') {
            return {};
        } else if (c == ']') {
            runs.append(json.sliced(runStart, at - runStart));
            break;
        } else if (c == ',' && depth == 0 && ++elements == elementsPerRun) {
            runs.append(json.sliced(runStart, at - runStart));
            runStart = at + 1;
            elements = 0;
        }
    }
    // at reaches the end when no closing bracket stood at depth 0 or a string stayed open.
    if (at >= json.size() || !IsBlank(json.sliced(at + 1)))
        return {};
    // A blank run refuses the whole text: "[]" gives one, and so does "[a,,b]" with one element
    // per run.
    for (const QByteArrayView run : runs)
        if (IsBlank(run))
            return {};
    return runs;
}
