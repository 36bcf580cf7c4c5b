// An entry document as the vault stores it, changed one element at a time: the bytes of
// every other entry stay exactly as they were, whatever form another tool gave them.
// Only a new or changed entry is written in the program's own form.
#pragma once

#include "TRowData.h"

#include <QByteArray>
#include <QList>
#include <QString>

class StoredEntries {
public:
    // The document must outlive this object: it is read in place, never copied.
    explicit StoredEntries(const QByteArray &document) : FDocument(document) {}
    // Wipes the passwords read from the document.
    ~StoredEntries();
    StoredEntries(const StoredEntries &) = delete;
    StoredEntries &operator=(const StoredEntries &) = delete;

    // Reads each element as the window reads the document. False with the reader's
    // reason when the document is not an entry document.
    [[nodiscard]] bool Load(QString &problem);
    // The first entry, in stored order, whose Site matches site as `show` matches it
    // (entries without data are passed over, as the window drops them); -1 when none does.
    [[nodiscard]] qsizetype Find(const QString &site) const;
    [[nodiscard]] const TRowData &Entry(qsizetype index) const { return FElements[index].Entry; }
    // The entries that hold data, which the window shows (it drops the others).
    [[nodiscard]] qsizetype EntryCount() const;

    // The document with the entry written after the last one; wipe it once it is saved.
    [[nodiscard]] QByteArray Appended(const TRowData &entry) const;
    // The document with the entry's bytes in place of those of the entry at index.
    [[nodiscard]] QByteArray Replaced(qsizetype index, const TRowData &entry) const;
    // The document without the entry at index and the comma that separated it.
    [[nodiscard]] QByteArray Removed(qsizetype index) const;

private:
    struct Element {
        qsizetype Start; // the element's first byte
        qsizetype End;   // one past its last byte
        TRowData Entry;
        bool HasData;
    };

    // The document with the bytes from..to replaced by separator and object, made in one
    // buffer so that no partial copy of a password is left behind.
    [[nodiscard]] QByteArray Spliced(qsizetype from, qsizetype to, QByteArrayView separator,
                                     QByteArrayView object) const;

    const QByteArray &FDocument;
    qsizetype FArrayStart = 0; // the position of the opening bracket
    QList<Element> FElements;
};
