// Skin.cfg: any file reads as the active skin's name (its first line), and the name written
// back by the skins window reads back the same.
#include "appearance/Skins.h"
#include "base/Catalogue.h"
#include "base/TextFile.h"
#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const Catalogue catalogue(dir.path());
    const QByteArray input = fuzz::bytes(data, size);
    QFile file(dir.path() + u'/' + skins::kSkinConfig);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        return 0;
    file.close();

    const QString name = skins::activeSkin(catalogue);
    FUZZ_CHECK(name == textfile::parseLines(input).value(0));
    if (catalogue.writeList(skins::kSkinConfig, {name}).isOk())
        FUZZ_CHECK(skins::activeSkin(catalogue) == name);
    return 0;
}
