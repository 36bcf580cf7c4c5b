// A small INI reader and writer that keeps every line it does not change.
#include "IniFile.h"

#include "AtomicFileWrite.h"
#include "ReadWholeFile.h"

#include <QFileInfo>

namespace {
const QByteArray Utf8ByteOrderMark = "\xEF\xBB\xBF";

QByteArray withoutTerminator(const QByteArray &line) {
    QByteArray content = line;
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.endsWith('\r'))
        content.chop(1);
    return content;
}

bool sameName(const QByteArray &a, const QByteArray &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, or nothing for other lines.
std::optional<QByteArray> sectionName(const QByteArray &content) {
    if (!content.startsWith('['))
        return std::nullopt;
    const qsizetype close = content.indexOf(']');
    return content.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

QByteArray unquoted(const QByteArray &value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

IniFile IniFile::load(const QString &path) {
    IniFile ini;
    if (!QFileInfo(path).isFile())
        return ini;
    QByteArray data = ReadWholeFileOrRaise(path, QStringLiteral("Cannot read %1: %2"));

    if (data.startsWith(Utf8ByteOrderMark)) {
        ini.byteOrderMark = Utf8ByteOrderMark;
        data.remove(0, Utf8ByteOrderMark.size());
    }
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        const qsizetype next = end < 0 ? data.size() : end + 1;
        ini.lines.append(data.mid(start, next - start));
        start = next;
    }
    // New lines follow the file's own convention.
    if (!ini.lines.isEmpty() && ini.lines.front().endsWith("\r\n"))
        ini.newLine = "\r\n";
    return ini;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
    const auto span = findSection(section.toUtf8());
    if (!span)
        return std::nullopt;
    const auto entry = findKey(*span, key.toUtf8());
    if (!entry)
        return std::nullopt;
    return QString::fromUtf8(unquoted(entry->value));
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value) {
    const QByteArray line = key.toUtf8() + '=' + value.toUtf8();
    const auto span = findSection(section.toUtf8());
    if (!span) {
        insertLine(lines.size(), '[' + section.toUtf8() + ']');
        insertLine(lines.size(), line);
        return;
    }
    if (const auto entry = findKey(*span, key.toUtf8())) {
        lines[entry->line] = line + terminatorOf(entry->line);
        return;
    }
    insertLine(span->lastLine + 1, line);
}

void IniFile::save(const QString &path) const {
    WriteFileAtomically(path, byteOrderMark + lines.join());
}

std::optional<IniFile::SectionSpan> IniFile::findSection(const QByteArray &section) const {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(withoutTerminator(lines[i]).trimmed());
        if (!name || !sameName(*name, section))
            continue;
        SectionSpan span{i, i};
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QByteArray content = withoutTerminator(lines[j]).trimmed();
            if (sectionName(content))
                break;
            if (!content.isEmpty())
                span.lastLine = j;
        }
        return span;
    }
    return std::nullopt;
}

std::optional<IniFile::Entry> IniFile::findKey(const SectionSpan &span, const QByteArray &key) const {
    for (qsizetype i = span.header + 1; i <= span.lastLine; ++i) {
        const QByteArray content = withoutTerminator(lines[i]);
        const qsizetype equals = content.indexOf('=');
        if (equals >= 0 && sameName(content.left(equals).trimmed(), key))
            return Entry{i, content.mid(equals + 1).trimmed()};
    }
    return std::nullopt;
}

void IniFile::insertLine(qsizetype index, const QByteArray &content) {
    // The line before the new one may be the file's last, without a terminator yet.
    if (index > 0 && terminatorOf(index - 1).isEmpty())
        lines[index - 1] += newLine;
    lines.insert(index, content + newLine);
}

QByteArray IniFile::terminatorOf(qsizetype index) const {
    const QByteArray &line = lines[index];
    if (line.endsWith("\r\n"))
        return "\r\n";
    if (line.endsWith('\n'))
        return "\n";
    return {};
}
