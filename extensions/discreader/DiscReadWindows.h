// The plug-in's two small windows: which disc to read, and how far the reading has got.
#pragma once

#include "extensions/discreader/DiscListing.h"
#include "extensions/discreader/OpticalDrives.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace discreader {

struct SourceChoice {
    enum class Kind { Cancel, Drive, Image, Folder } kind = Kind::Cancel;
    qsizetype drive = -1;
    QString path;
};

// Lists the optical drives (those without a disc greyed out) and offers an image file or a
// folder instead.
class SourceChooser : public QDialog {
    Q_OBJECT
public:
    SourceChooser(const QString &disk, const QList<OpticalDrive> &drives, const QString &note,
                  QWidget *parent = nullptr);

    SourceChoice choice() const { return m_choice; }
    QListWidget *driveList() const { return m_drives; }
    QPushButton *readButton() const { return m_read; }
    QPushButton *imageButton() const { return m_image; }
    QPushButton *folderButton() const { return m_folder; }

    // The file and folder pickers; tests put their own answers in.
    std::function<QString(QWidget *)> pickImage;
    std::function<QString(QWidget *)> pickFolder;

private:
    void readChosenDrive();

    QListWidget *m_drives;
    QPushButton *m_read;
    QPushButton *m_image;
    QPushButton *m_folder;
    SourceChoice m_choice;
};

// Runs read on a thread of its own while a window shows how many names it has read; the
// window's cancel button stops it. Returns what read returned.
ReadResult readWithProgress(const QString &what, const std::function<ReadResult(ReadControl *)> &read,
                            QWidget *parent = nullptr);

} // namespace discreader
