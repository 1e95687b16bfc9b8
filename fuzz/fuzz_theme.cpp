// Sound/Theme.dat: any file reads as a theme name and an extension, and every event's sound
// file is named from them in the one way.
#include "base/Catalogue.h"
#include "base/TextFile.h"
#include "extensions/SoundTheme.h"
#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString root()
{
    static QTemporaryDir dir;
    QDir(dir.path()).mkpath(kSoundFolder);
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = root();
    static const Catalogue catalogue(folder);
    const QByteArray input = fuzz::bytes(data, size);
    QFile file(folder + u'/' + kThemeFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        return 0;
    file.close();

    const SoundTheme theme = soundtheme::load(catalogue);
    const QStringList lines = textfile::parseLines(input);
    FUZZ_CHECK(theme.name == lines.value(0));
    FUZZ_CHECK(theme.extension == lines.value(1));
    for (int event = 0; event <= 14; ++event) {
        const QString name = soundtheme::eventName(event);
        const QString path = soundtheme::eventFile(theme, event);
        if (name.isEmpty())
            FUZZ_CHECK(path.isEmpty());
        else
            FUZZ_CHECK(path == kSoundFolder + u'/' + theme.name + u'/' + name + theme.extension);
    }
    // What is saved reads back as the same theme, when the code page can hold it.
    if (soundtheme::save(catalogue, theme).isOk())
        FUZZ_CHECK(soundtheme::load(catalogue) == theme);
    return 0;
}
