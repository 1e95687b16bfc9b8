// Names of a hand-edited Base.lst: each reaches a record file of its own inside Disks, never a
// file outside it and never another name's; the checks of the add dialogs agree with that.
#include "base/Catalogue.h"
#include "base/DiskName.h"
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

// A catalogue folder of its own with an empty Disks, for the whole run.
QString root()
{
    static QTemporaryDir dir;
    QDir(dir.path()).mkpath(kDisksFolder);
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = root();
    static const Catalogue catalogue(folder);
    QStringList names = textfile::parseLines(fuzz::bytes(data, size));
    if (names.size() > 64)
        names.erase(names.begin() + 64, names.end());

    QSet<QByteArray> files;
    QSet<QString> distinct;
    for (const QString &name : std::as_const(names)) {
        const QString stem = diskname::fileStem(name);
        FUZZ_CHECK(!stem.contains(u'/') && !stem.contains(u'\\') && !stem.contains(QChar(0)));
        FUZZ_CHECK(stem.size() == name.size());

        const QString path = catalogue.recordPath(name);
        FUZZ_CHECK(path.startsWith(folder + QStringLiteral("/Disks/")));
        const QByteArray file = QFile::encodeName(path.mid(folder.size() + 7));
        FUZZ_CHECK(!file.contains('/') && !file.contains('\0'));
        FUZZ_CHECK(Catalogue::recordFileName(name) == stem + QStringLiteral(".dat"));
        FUZZ_CHECK(catalogue.informationPath(name).startsWith(folder + QStringLiteral("/Disks/")));

        // Two names spelt differently never share a file.
        if (!distinct.contains(name)) {
            FUZZ_CHECK(!files.contains(file));
            files.insert(file);
            distinct.insert(name);
        }

        // The entry a command acts on is the one spelt as chosen.
        const qsizetype at = diskname::indexIn(names, name);
        FUZZ_CHECK(at >= 0 && names.at(at) == name && names.indexOf(name) == at);

        // A name the dialogs accept fits the file system under its stem.
        const diskname::Problem problem = diskname::check(name, QStringList());
        if (problem == diskname::Problem::None) {
            FUZZ_CHECK(diskname::firstRefused(name) < 0);
            FUZZ_CHECK(QFile::encodeName(stem + QStringLiteral(".dat")).size() <= 255);
            FUZZ_CHECK(stem == name);
        }
        FUZZ_CHECK((diskname::check(name, names) == diskname::Problem::Taken) == (problem == diskname::Problem::None));
    }
    return 0;
}
