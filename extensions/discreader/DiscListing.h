// What a disc holds, read from an image file or from a folder, as one plain model: the volume's
// particulars and every folder and file in the order the listing shows them.
#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

namespace discreader {

struct DiscEntry {
    QString path;      // relative to the disc's root, "/" between names; no leading "/"
    qint64 size = 0;   // bytes; 0 for a folder
    bool folder = false;
};

struct DiscListing {
    QString label;      // volume label, as the disc names itself (may be empty)
    QString fileSystem; // "ISO 9660", "ISO 9660 (Joliet)", "UDF", "ext4", ...
    qint64 volumeSize = -1; // bytes of the whole volume, -1 when unknown
    QString created;        // "yyyy-MM-dd hh:mm" as recorded on the disc, empty when unknown
    qint64 folders = 0;
    qint64 files = 0;
    qint64 fileBytes = 0;   // the files' sizes added up
    QList<DiscEntry> entries; // each folder before its contents, names sorted within a folder
};

enum class ReadFailure {
    None,
    NotAnImage,  // neither ISO 9660 nor UDF
    Damaged,     // an image whose structures cannot be read (truncated, garbage inside)
    Unreadable,  // a disc or folder that cannot be read (no rights, I/O error)
    Gone,        // the disc or its drive went away while it was being read
    Cancelled,
};

struct ReadResult {
    ReadFailure failure = ReadFailure::None;
    QString detail; // what went wrong, in the user's words (Russian)
    DiscListing listing;

    bool ok() const { return failure == ReadFailure::None; }
};

// Lets the reader say how far it got and lets its caller stop it; both may come from another
// thread than the one reading.
class ReadControl {
public:
    void cancel() { m_cancelled.store(true); }
    bool cancelled() const { return m_cancelled.load(); }
    // Called now and then from the reading thread with the number of names read so far.
    std::function<void(qint64)> onProgress;

private:
    std::atomic<bool> m_cancelled{false};
};

// Deeper than any disc authoring tool writes; a crafted image that loops ends here.
constexpr int kMaxDepth = 200;
// Far above what a DVD holds; the listing of a crafted image that never ends stops here.
constexpr qint64 kMaxEntries = 2'000'000;

// An ISO 9660 image (Rock Ridge names first, then Joliet, then the plain names) or a UDF image,
// read without mounting. A block device with a disc in it reads the same way.
ReadResult readImage(const QString &imagePath, ReadControl *control = nullptr);

// A mounted disc or a copy of one. Links are listed, never followed.
ReadResult readFolder(const QString &folder, ReadControl *control = nullptr);

// Puts every folder before its contents and sorts names within a folder (ignoring case, not
// the locale), then counts folders, files and bytes again.
void finishListing(DiscListing &listing);

} // namespace discreader
