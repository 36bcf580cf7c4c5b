// A small INI reader and writer that keeps every line it does not change.
#include "IniFile.h"

#include "AtomicFileWrite.h"
#include "ReadWholeFile.h"

#include <QFileInfo>

namespace {
const QByteArray Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Drops one trailing '\n' and then one '\r', so "a\r\n" and "a\n" both give "a"; a lone trailing
// '\r' is dropped too.
QByteArray WithoutTerminator(const QByteArray &line) {
    QByteArray content = line;
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.endsWith('\r'))
        content.chop(1);
    return content;
}

bool SameName(const QByteArray &a, const QByteArray &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, or nothing for other lines.
std::optional<QByteArray> SectionName(const QByteArray &content) {
    if (!content.startsWith('['))
        return std::nullopt;
    const qsizetype close = content.indexOf(']');
    // Without a closing bracket the name runs to the end of the line. For example, "[ ui ]" has
    // its bracket at 5, so mid(1, 4) gives " ui ", which trims to "ui".
    return content.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

QByteArray Unquoted(const QByteArray &value) {
    // Only a matching pair counts: 'x' gives x, while a value that opens with ' and closes with "
    // stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

IniFile IniFile::Load(const QString &path) {
    IniFile ini;
    const QFileInfo file(path);
    // The size is checked before any byte is read, so an oversized file costs nothing and is
    // replaced wholesale by the next save.
    if (!file.isFile() || file.size() > MaxIniFileBytes)
        return ini;
    QByteArray data = ReadWholeFileOrRaise(path, QStringLiteral("Cannot read %1: %2"), MaxIniFileBytes);

    // The mark is kept apart from the lines and written back in front by Save, so a file that had
    // it keeps it and no line parse sees it.
    if (data.startsWith(Utf8ByteOrderMark)) {
        ini.FByteOrderMark = Utf8ByteOrderMark;
        data.remove(0, Utf8ByteOrderMark.size());
    }
    // Splits just after each '\n' so every line keeps its own terminator and a plain join restores
    // the bytes exactly. A last line without '\n' stays without one.
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        const qsizetype next = end < 0 ? data.size() : end + 1;
        ini.FLines.append(data.mid(start, next - start));
        start = next;
    }
    // New lines follow the file's own convention.
    if (!ini.FLines.isEmpty() && ini.FLines.front().endsWith("\r\n"))
        ini.FNewLine = "\r\n";
    return ini;
}

std::optional<QString> IniFile::Value(const QString &section, const QString &key) const {
    const auto span = FindSection(section.toUtf8());
    if (!span)
        return std::nullopt;
    const auto entry = FindKey(*span, key.toUtf8());
    if (!entry)
        return std::nullopt;
    return QString::fromUtf8(Unquoted(entry->FValue));
}

void IniFile::SetValue(const QString &section, const QString &key, const QString &value) {
    // The new text has no terminator: InsertLine appends FNewLine, and the in-place replacement
    // reuses the old line's own terminator.
    const QByteArray line = key.toUtf8() + '=' + value.toUtf8();
    const auto span = FindSection(section.toUtf8());
    if (!span) {
        // A missing section is appended with its key at the end of the file; InsertLine first
        // terminates a last line that lacked '\n'.
        InsertLine(FLines.size(), '[' + section.toUtf8() + ']');
        InsertLine(FLines.size(), line);
        return;
    }
    if (const auto entry = FindKey(*span, key.toUtf8())) {
        FLines[entry->FLine] = line + TerminatorOf(entry->FLine);
        return;
    }
    // The key goes right after the section's last non-blank line, so blank lines before the next
    // section stay below it.
    InsertLine(span->FLastLine + 1, line);
}

void IniFile::Save(const QString &path) const {
    WriteFileAtomically(path, FByteOrderMark + FLines.join());
}

std::optional<IniFile::SectionSpan> IniFile::FindSection(const QByteArray &section) const {
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        const auto name = SectionName(WithoutTerminator(FLines[i]).trimmed());
        if (!name || !SameName(*name, section))
            continue;
        // FLastLine starts at the header, so a section with only blank lines gets its first key
        // right under the header.
        SectionSpan span{i, i};
        for (qsizetype j = i + 1; j < FLines.size(); ++j) {
            const QByteArray content = WithoutTerminator(FLines[j]).trimmed();
            if (SectionName(content))
                break;
            if (!content.isEmpty())
                span.FLastLine = j;
        }
        return span;
    }
    return std::nullopt;
}

std::optional<IniFile::Entry> IniFile::FindKey(const SectionSpan &span, const QByteArray &key) const {
    // Lines without '=' (comments, junk) never match, and blank lines past FLastLine are not
    // scanned.
    for (qsizetype i = span.FHeader + 1; i <= span.FLastLine; ++i) {
        const QByteArray content = WithoutTerminator(FLines[i]);
        const qsizetype equals = content.indexOf('=');
        if (equals >= 0 && SameName(content.left(equals).trimmed(), key))
            return Entry{i, content.mid(equals + 1).trimmed()};
    }
    return std::nullopt;
}

void IniFile::InsertLine(qsizetype index, const QByteArray &content) {
    // The line before the new one may be the file's last, without a terminator yet.
    if (index > 0 && TerminatorOf(index - 1).isEmpty())
        FLines[index - 1] += FNewLine;
    FLines.insert(index, content + FNewLine);
}

// Empty only for the file's final line when it had no '\n'.
QByteArray IniFile::TerminatorOf(qsizetype index) const {
    const QByteArray &line = FLines[index];
    if (line.endsWith("\r\n"))
        return "\r\n";
    if (line.endsWith('\n'))
        return "\n";
    return {};
}
