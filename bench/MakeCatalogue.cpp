// Writes a synthetic catalogue of N disks in the program's own file formats, for the
// benchmarks: code page 1251, CR LF, one record per disk, information on some of them.
// The same N always gives the same bytes (a fixed seed and our own generator).
//
//   kelvaro_bench_catalogue [--reuse] [--wide-lists] <folder> <N>
//
// --wide-lists: Type.lst and Dolg.lst hold 100,000 distinct entries each, and the records
// take their types and debtors from those.
//
// KV.cfg holds what a missing file reads as (no sound, transparency, menu pictures or
// effects), but with the overdue check on, so every refresh raises the overdue boxes as a
// user's catalogue does once the program has saved its settings.
//
// The catalogue is written into <folder>.part and renamed into place when complete, so a
// folder that exists holds a whole catalogue. With --reuse, a folder whose stamp names this
// generator's version and N is kept as it is.
#include "bench/BenchCatalogue.h"

#include "base/Settings.h"
#include "stringlib/Cp1251.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// splitmix64: tiny, fast and the same on every platform (unlike the std distributions).
class Random {
public:
    // The seed is the whole state, so equal seeds give equal sequences.
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        // The state steps by an odd constant and wraps at 64 bits, so it passes through every
        // value before repeating; the lines below only scramble a copy of it.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above zero, as it is the divisor.
    int below(int n) { return int(next() % quint64(n)); }       // 0 .. n-1
    // Both ends are included: between(0, 20) is 0 + below(21). hi must not be less than lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); } // lo .. hi
    // chance(30) holds for draws 0 to 29. It takes one draw whatever the outcome.
    bool chance(int percent) { return below(100) < percent; }
    // Takes one draw whatever the list's length. The list must not be empty, and the result refers
    // into it, so the list has to outlive its use.
    template <typename List>
    const auto &pick(const List &list) { return list.at(below(int(list.size()))); }

private:
    quint64 m_state;
};

const QStringList kTypes = {
    QStringLiteral("CD"),      QStringLiteral("CD-R"),    QStringLiteral("CD-RW"),
    QStringLiteral("DVD"),     QStringLiteral("DVD-R"),   QStringLiteral("DVD+RW"),
    QStringLiteral("DVD-RAM"), QStringLiteral("MP3-CD"),  QStringLiteral("Blu-ray"),
    QStringLiteral("BD-R"),    QStringLiteral("Видео DVD"), QStringLiteral("Аудио CD"),
};

// Heads and tails become disk names and so file names: an entry must hold no slash and only
// characters of code page 1251, or appendLine ends the program.
const QStringList kCyrillicHeads = {
    QStringLiteral("Фильм"),   QStringLiteral("Сериал"),   QStringLiteral("Музыка"),
    QStringLiteral("Альбом"),  QStringLiteral("Игра"),     QStringLiteral("Фото"),
    QStringLiteral("Учебник"), QStringLiteral("Драйверы"), QStringLiteral("Архив"),
    QStringLiteral("Мультфильмы"), QStringLiteral("Концерт"), QStringLiteral("Сборник"),
    QStringLiteral("Энциклопедия"), QStringLiteral("Аудиокнига"), QStringLiteral("Программы"),
};
const QStringList kCyrillicTails = {
    QStringLiteral("Брат"),  QStringLiteral("Ёлки"),   QStringLiteral("весна"), QStringLiteral("Зима"),
    QStringLiteral("лето"),  QStringLiteral("Осень"),  QStringLiteral("Море"),  QStringLiteral("горы"),
    QStringLiteral("Дача"),  QStringLiteral("Юбилей"), QStringLiteral("Щука"),  QStringLiteral("Эхо"),
    QStringLiteral("Жар-птица"), QStringLiteral("Кино — Группа крови"), QStringLiteral("№ 7"),
};
const QStringList kLatinHeads = {
    QStringLiteral("Backup"),  QStringLiteral("Movie"),  QStringLiteral("Music"),
    QStringLiteral("Linux"),   QStringLiteral("Windows"), QStringLiteral("Games"),
    QStringLiteral("Photos"),  QStringLiteral("Drivers"), QStringLiteral("Archive"),
    QStringLiteral("Soft"),    QStringLiteral("Concert"), QStringLiteral("Collection"),
};
const QStringList kLatinTails = {
    QStringLiteral("Alpha"), QStringLiteral("beta"),  QStringLiteral("Gold"),  QStringLiteral("Night"),
    QStringLiteral("Summer"), QStringLiteral("Live"), QStringLiteral("Best of"), QStringLiteral("Vol. 2"),
    QStringLiteral("Debian 12"), QStringLiteral("XP SP3"), QStringLiteral("Queen — Wembley"),
};

const QStringList kSurnames = {
    QStringLiteral("Иванов"),   QStringLiteral("Петров"),   QStringLiteral("Сидоров"),
    QStringLiteral("Смирнов"),  QStringLiteral("Кузнецов"), QStringLiteral("Попов"),
    QStringLiteral("Васильев"), QStringLiteral("Соколов"),  QStringLiteral("Михайлов"),
    QStringLiteral("Новиков"),  QStringLiteral("Фёдоров"),  QStringLiteral("Морозов"),
    QStringLiteral("Волков"),   QStringLiteral("Алексеев"), QStringLiteral("Лебедев"),
    QStringLiteral("Семёнов"),  QStringLiteral("Егоров"),   QStringLiteral("Павлов"),
    QStringLiteral("Smith"),    QStringLiteral("Miller"),
};
const QStringList kFirstNames = {
    QStringLiteral("Анна"),  QStringLiteral("Пётр"),  QStringLiteral("Олег"),  QStringLiteral("Мария"),
    QStringLiteral("Иван"),  QStringLiteral("Юлия"),  QStringLiteral("Сергей"), QStringLiteral("Ольга"),
    QStringLiteral("Дмитрий"), QStringLiteral("Елена"), QStringLiteral("Алексей"), QStringLiteral("Наталья"),
    QStringLiteral("John"),  QStringLiteral("Kate"),  QStringLiteral("Игорь"),
};

const QStringList kInfoWords = {
    QStringLiteral("трек"),   QStringLiteral("серия"),  QStringLiteral("часть"), QStringLiteral("глава"),
    QStringLiteral("track"),  QStringLiteral("episode"), QStringLiteral("setup"), QStringLiteral("readme"),
    QStringLiteral("Весна"),  QStringLiteral("Апрель"),  QStringLiteral("Звезда"), QStringLiteral("Легенда"),
    QStringLiteral("Кукушка"), QStringLiteral("Summer"), QStringLiteral("Night"), QStringLiteral("мама"),
    QStringLiteral("320 kbps"), QStringLiteral("720p"), QStringLiteral("русская озвучка"), QStringLiteral("subs"),
};

// n distinct people from surname x first name (+ a number past the product).
QStringList people(int n, int salt)
{
    QStringList out;
    const int product = int(kSurnames.size() * kFirstNames.size());
    for (int i = 0; i < n; ++i) {
        const int k = (i * 7 + salt) % product;
        QString name = kSurnames.at(k % kSurnames.size()) + u' ' + kFirstNames.at(k / kSurnames.size());
        // From i = 300 the pairs come round again and the suffix keeps them distinct: with salt 3,
        // i = 300 gives k = 3 as i = 0 did, but with " 2" added.
        if (i >= product)
            name += QStringLiteral(" %1").arg(i / product + 1);
        out.append(name);
    }
    return out;
}

// Binary mode keeps the CR LF pairs as they are on every platform.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    // fclose comes first in the test so that the file is closed even after a short write. It also
    // reports an error in flushing the last buffered bytes.
    return std::fclose(f) == 0 && ok;
}

// A character outside the code page ends the whole program with code 2 instead of leaving a
// damaged record. An empty string gives a bare CR LF, which is how the records hold an empty
// field.
void appendLine(QByteArray &out, const QString &line)
{
    if (!cp1251::appendEncoded(out, line)) {
        std::fprintf(stderr, "not code page 1251: %s\n", line.toUtf8().constData());
        std::exit(2);
    }
    out.append("\r\n", 2);
}

QByteArray listBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        appendLine(out, line);
    return out;
}

// The bytes the program writes on close for these switches.
QByteArray settingsBytes()
{
    Settings settings;
    settings.setSound(false);
    settings.setTransparency(false);
    settings.setMenuIcons(false);
    settings.setEffects(false);
    settings.setLevel(255); // what a file without a level reads as
    settings.setSpeed(1);
    settings.setOverdueCheck(true);
    return settings.fileBytes();
}

QString dateText(const QDate &date)
{
    return benchcatalogue::dates().toText(date);
}

} // namespace

int main(int argc, char **argv)
{
    bool reuse = false, wide = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--reuse") == 0)
            reuse = true;
        else if (std::strcmp(argv[first], "--wide-lists") == 0)
            wide = true;
        else
            break;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: %s [--reuse] [--wide-lists] <folder> <number of disks>\n", argv[0]);
        return 1;
    }
    const QString folder = QFile::decodeName(argv[first]);
    const int n = std::atoi(argv[first + 1]);
    const QString version = benchcatalogue::kStampVersion + (wide ? QStringLiteral(" wide-lists") : QString());
    if (n <= 0) {
        std::fprintf(stderr, "the number of disks must be positive\n");
        return 1;
    }
    if (reuse) {
        QFile stamp(folder + u'/' + benchcatalogue::kStampFile);
        if (stamp.open(QIODevice::ReadOnly)) {
            const QByteArray line = stamp.readLine();
            stamp.close();
            const auto stampOf = [&](const QString &v) { return QStringLiteral("%1 disks=%2 ").arg(v).arg(n).toUtf8(); };
            if (line.startsWith(stampOf(version))) {
                std::printf("reused %s", line.constData());
                return 0;
            }
            // The catalogue of the version before differs only by its missing KV.cfg: a million
            // disks are not written again for it.
            const QString before = benchcatalogue::kStampVersionWithoutSettings
                                   + (wide ? QStringLiteral(" wide-lists") : QString());
            if (line.startsWith(stampOf(before))) {
                const QByteArray upgraded = stampOf(version) + line.mid(stampOf(before).size());
                if (!writeFile(folder + u'/' + kvcfg::kFileName, settingsBytes())
                    || !writeFile(folder + u'/' + benchcatalogue::kStampFile, upgraded))
                    return 1;
                std::printf("reused with KV.cfg added %s", upgraded.constData());
                return 0;
            }
        }
    }

    const QString part = folder + QStringLiteral(".part");
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part + QStringLiteral("/Disks"))) {
        std::fprintf(stderr, "cannot create %s\n", QFile::encodeName(part).constData());
        return 1;
    }

    Random random(0x4B656C7661726FULL ^ quint64(n));
    const QDate today = benchcatalogue::today();
    const QStringList debtors = people(wide ? benchcatalogue::kWideLists : 300, 3);
    QStringList types = kTypes;
    for (int i = 0; wide && types.size() < benchcatalogue::kWideLists; ++i)
        types.append(QStringLiteral("%1 %2").arg(kTypes.at(i % kTypes.size())).arg(i / kTypes.size() + 1));
    const QStringList owners = people(200, 11);

    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) {
        // The running number makes every name unique, whatever the letter case.
        const bool cyrillic = random.chance(60);
        const QString head = cyrillic ? random.pick(kCyrillicHeads) : random.pick(kLatinHeads);
        const QString tail = cyrillic ? random.pick(kCyrillicTails) : random.pick(kLatinTails);
        names.append(QStringLiteral("%1 %2 %3").arg(head, tail).arg(i + 1));
    }

    int lent = 0, overdue = 0, others = 0, informed = 0;
    for (const QString &name : std::as_const(names)) {
        QByteArray record;
        const QString type = random.pick(types);
        const bool isOthers = random.chance(30);
        if (isOthers) {
            ++others;
            appendLine(record, QStringLiteral("Чужой"));
            appendLine(record, random.pick(owners));
            appendLine(record, type);
            for (int k = 0; k < 3; ++k) // the start entry of another's disk
                appendLine(record, QString());
        } else {
            appendLine(record, type);
        }

        // History: gives and take-backs alternate; the last one decides whether it is lent.
        const bool isLent = random.chance(40);
        int entries = random.between(0, 20);
        if (isLent && entries == 0)
            entries = 1;
        if (!isLent && entries % 2 == 1)
            entries -= 1; // give, take back, ... ends with a take-back
        if (isLent && entries % 2 == 0)
            entries -= 1;
        QDate date = today.addDays(-random.between(0, 400));
        QList<QDate> dates;
        for (int k = 0; k < entries; ++k) {
            dates.prepend(date);
            date = date.addDays(-random.between(1, 90));
        }
        for (int k = 0; k < entries; ++k) {
            appendLine(record, dateText(dates.at(k)));
            const bool give = k % 2 == 0;
            if (!give) {
                appendLine(record, QString());
                appendLine(record, QString());
                continue;
            }
            appendLine(record, random.pick(debtors));
            const bool last = k == entries - 1;
            // A loan still open runs for good, to a date ahead, or (one in ten) is overdue.
            QString until;
            const int roll = random.below(100);
            if (roll < 50) {
                until = QStringLiteral("Бессрочно");
            } else if (!last) {
                until = dateText(dates.at(k).addDays(random.between(1, 365)));
            } else if (roll < 90) {
                until = dateText(today.addDays(random.between(1, 365)));
            } else {
                until = dateText(today.addDays(-random.between(0, 200)));
                ++overdue;
            }
            appendLine(record, until);
        }
        if (isLent)
            ++lent;
        if (!writeFile(part + QStringLiteral("/Disks/") + name + QStringLiteral(".dat"), record))
            return 1;

        if (random.chance(30)) {
            ++informed;
            QByteArray info;
            const int lines = random.between(1, 40);
            for (int k = 0; k < lines; ++k) {
                const QString line = QStringLiteral("%1. %2 %3").arg(k + 1, 2, 10, QLatin1Char('0'))
                                         .arg(random.pick(kInfoWords), random.pick(kInfoWords));
                if (!cp1251::appendEncoded(info, line))
                    return 2;
                if (k + 1 < lines)
                    info.append("\r\n", 2); // no break after the last line, as the window saves it
            }
            if (!writeFile(part + QStringLiteral("/Disks/") + name + QStringLiteral(".ext"), info))
                return 1;
        }
    }

    if (!writeFile(part + QStringLiteral("/Base.lst"), listBytes(names))
        || !writeFile(part + QStringLiteral("/Type.lst"), listBytes(types))
        || !writeFile(part + QStringLiteral("/Dolg.lst"), listBytes(debtors))
        || !writeFile(part + QStringLiteral("/KVH.lst"), listBytes(owners))
        || !writeFile(part + u'/' + kvcfg::kFileName, settingsBytes()))
        return 1;

    const QByteArray stamp = QStringLiteral("%1 disks=%2 others=%3 lent=%4 overdue=%5 informed=%6\n")
                                 .arg(version)
                                 .arg(n).arg(others).arg(lent).arg(overdue).arg(informed)
                                 .toUtf8();
    if (!writeFile(part + u'/' + benchcatalogue::kStampFile, stamp))
        return 1;

    QDir(folder).removeRecursively();
    if (!QDir().rename(part, folder)) {
        std::fprintf(stderr, "cannot rename %s\n", QFile::encodeName(part).constData());
        return 1;
    }
    std::fputs(stamp.constData(), stdout);
    return 0;
}
