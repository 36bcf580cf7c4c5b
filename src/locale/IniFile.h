// A small INI reader and writer that changes only the keys it is asked to set and keeps
// every other line of the file byte for byte (comments, unknown sections and keys, line
// endings, a byte-order mark). QSettings would rewrite the whole file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class IniFile {
public:
    // The file at path; a missing file gives an empty document. Throws AppException when
    // the file exists but cannot be read.
    [[nodiscard]] static IniFile load(const QString &path);

    // The value of key in section (both compared without ASCII case), trimmed and without
    // one pair of enclosing quotes; nothing when absent. The first matching section and
    // key win, as with the platform's profile files.
    [[nodiscard]] std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the key's line in place, or adds the key at the end of its section, or
    // adds the section at the end of the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the document through a temporary file, so a failed write leaves the old
    // file as it was. Throws AppException on failure.
    void save(const QString &path) const;

private:
    struct Entry {
        qsizetype line;
        QByteArray value;
    };
    struct SectionSpan {
        qsizetype header;   // index of the [section] line
        qsizetype lastLine; // index of the section's last non-blank line
    };

    [[nodiscard]] std::optional<SectionSpan> findSection(const QByteArray &section) const;
    [[nodiscard]] std::optional<Entry> findKey(const SectionSpan &span, const QByteArray &key) const;
    void insertLine(qsizetype index, const QByteArray &content);
    [[nodiscard]] QByteArray terminatorOf(qsizetype index) const;

    QByteArray byteOrderMark;
    QList<QByteArray> lines; // each with its own line terminator, if it had one
    QByteArray newLine = "\n";
};
