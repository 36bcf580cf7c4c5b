// A small INI reader and writer that changes only the keys it is asked to set and keeps
// every other line of the file byte for byte (comments, unknown sections and keys, line
// endings, a byte-order mark). QSettings would rewrite the whole file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Far above any settings file the program writes; a larger one is not read at all.
inline constexpr qint64 MaxIniFileBytes = 1024 * 1024;

class IniFile {
public:
    // The file at path; a missing file, and one larger than MaxIniFileBytes, gives an
    // empty document (so a save replaces the oversized file). Throws AppException when
    // the file exists but cannot be read.
    [[nodiscard]] static IniFile Load(const QString &path);

    // The value of key in section (both compared without ASCII case), trimmed and without
    // one pair of enclosing quotes; nothing when absent. The first matching section and
    // key win, as with the platform's profile files.
    [[nodiscard]] std::optional<QString> Value(const QString &section, const QString &key) const;

    // Replaces the key's line in place, or adds the key at the end of its section, or
    // adds the section at the end of the file.
    void SetValue(const QString &section, const QString &key, const QString &value);

    // Writes the document through a temporary file, so a failed write leaves the old
    // file as it was. Throws AppException on failure.
    void Save(const QString &path) const;

private:
    struct Entry {
        qsizetype FLine;
        QByteArray FValue;
    };
    struct SectionSpan {
        qsizetype FHeader;   // index of the [section] line
        qsizetype FLastLine; // index of the section's last non-blank line
    };

    [[nodiscard]] std::optional<SectionSpan> FindSection(const QByteArray &section) const;
    [[nodiscard]] std::optional<Entry> FindKey(const SectionSpan &span, const QByteArray &key) const;
    void InsertLine(qsizetype index, const QByteArray &content);
    [[nodiscard]] QByteArray TerminatorOf(qsizetype index) const;

    QByteArray FByteOrderMark;
    QList<QByteArray> FLines; // each with its own line terminator, if it had one
    QByteArray FNewLine = "\n";
};
