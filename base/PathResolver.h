// Finds a data file whatever the letter case of its name on disk, as on Windows.
#pragma once

#include <QHash>
#include <QString>

class PathResolver {
public:
    explicit PathResolver(const QString &root = QString());

    QString root() const { return m_root; }
    void setRoot(const QString &root) { m_root = root; }

    // Absolute path of a relative one ("Disks/Name.dat", "base.lst"): each component that
    // exists on disk in some letter case is taken with its spelling there, the rest keep the
    // spelling given. Components are compared with the library's case folding.
    QString resolve(const QString &relative) const;

private:
    QString m_root;
};

// A one-off listing of a folder for many case-blind look-ups in a row (the base scan):
// folded file name -> the name on disk.
class FolderIndex {
public:
    explicit FolderIndex(const QString &folder);
    // The name on disk equal to fileName without regard to case, or an empty string.
    QString find(const QString &fileName) const;

private:
    QHash<QString, QString> m_names;
};
