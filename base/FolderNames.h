// The names of one folder, found by their folded form (the library's case folding). With a
// million disks Disks holds 1.3 million names, so they are kept small: a name whose every
// character code page 1251 has is kept in it (one byte for a Cyrillic letter instead of two),
// any other as it is on disk; a slot is four bytes, where the name starts.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class FolderNames {
public:
    // What the slots can point into; a folder with more in its names is not kept.
    static constexpr qsizetype kMostBytes = qsizetype(1) << 30;

    // One entry of a listing, by its native name; false when the names would pass kMostBytes
    // (nothing is kept then). index() makes them found.
    bool append(const char *native);
    void index();

    // The name on disk whose folded form is folded, or an empty string. Of several (names
    // that differ only in letter case), the smallest, whatever the order of the listing.
    QString find(const QString &folded) const;

    // A name made in or gone from the folder; making one that is there changes nothing.
    // False when the name cannot be kept (the names would pass kMostBytes): the caller lets
    // the table go, since it would not find that name.
    bool add(const char *native);
    void remove(const char *native);

    qsizetype size() const { return m_used; }

private:
    static constexpr quint32 kEmpty = 0;
    static constexpr quint32 kRemoved = 0xFFFFFFFFu;

    QString nameAt(quint32 start) const;
    quint32 placeOf(const QString &name) const;
    // The slot of the entry stored as `stored` (its kept form, without the end mark), or -1.
    qsizetype slotOf(const QByteArray &stored, quint32 hash) const;
    void place(quint32 start, quint32 hash);
    void rehash(qsizetype count); // slots for count entries, the removed ones and their names gone

    QByteArray m_names;          // each entry: its form mark, its bytes, a NUL
    std::vector<quint32> m_slots; // one past where an entry starts in m_names
    qsizetype m_used = 0, m_removed = 0;
    qsizetype m_appended = 0; // entries of a listing not indexed yet
};
