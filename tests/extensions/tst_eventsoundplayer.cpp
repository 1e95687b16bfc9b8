#include "base/Catalogue.h"
#include "extensions/EventSoundPlayer.h"
#include "tests/extensions/SoundFiles.h"
#include "tests/support/Fixture.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace {

const char *const kEvents[] = {"Run", "Exit", "Ok", "Cancel", "DiskAdd", "DiskGive", "DiskGet",
                               "DiskDel", "DiskAlert", "Click", "Credits"};

// A catalogue with the theme "Classic" whose folder is spelt "classic" on disk.
void writeClassic(const Fixture &fx, int milliseconds = 100)
{
    fx.writeBytes(QStringLiteral("SOUND/Theme.dat"), "Classic\r\n.wav\r\n");
    for (const char *e : kEvents)
        fx.writeBytes(QStringLiteral("SOUND/classic/%1.WAV").arg(QLatin1String(e)), sineWav(440, milliseconds));
}

} // namespace

class TestEventSoundPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void eventTable_data();
    void eventTable();
    void soundSwitchOffOpensNothing();
    void shippedThemePlaysFromThePackage();
    void missingFileCutsOffAndStaysSilent();
    void positionReachesLengthAtTheEnd();
    void secondEventCutsOffTheFirst();
    void demoThemesHaveEveryEvent_data();
    void demoThemesHaveEveryEvent();

private:
    QProcess m_pulse;
    QTemporaryDir m_runtime;
    bool m_pulseUp = false;
};

// A sound server of the test's own with a null sink, so that sounds really play and what
// reaches the sink can be recorded from its monitor.
void TestEventSoundPlayer::initTestCase()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty())
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + m_runtime.path() + QStringLiteral("/pulse/native")));
    m_pulse.setProgram(pulseaudio);
    m_pulse.setArguments({QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--log-level=error"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--disallow-exit"), QStringLiteral("--load=module-native-protocol-unix"),
                          QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                          QStringLiteral("--load=module-always-sink")});
    m_pulse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_pulse.start();
    QVERIFY(m_pulse.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_runtime.path() + QStringLiteral("/pulse/native")), 10000);
    m_pulseUp = true;
}

void TestEventSoundPlayer::cleanupTestCase()
{
    if (m_pulse.state() != QProcess::NotRunning) {
        m_pulse.terminate();
        m_pulse.waitForFinished(5000);
    }
}

void TestEventSoundPlayer::eventTable_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("file"); // empty: nothing opened
    QTest::newRow("1") << 1 << "SOUND/classic/Run.WAV";
    QTest::newRow("5") << 5 << "SOUND/classic/DiskAdd.WAV";
    QTest::newRow("9") << 9 << "SOUND/classic/DiskAlert.WAV";
    QTest::newRow("10") << 10 << "";
    QTest::newRow("11") << 11 << "";
    QTest::newRow("12") << 12 << "SOUND/classic/Click.WAV";
    QTest::newRow("13") << 13 << "SOUND/classic/Credits.WAV";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("14") << 14 << "";
}

void TestEventSoundPlayer::eventTable()
{
    QFETCH(int, event);
    QFETCH(QString, file);
    Fixture fx;
    writeClassic(fx);
    const Catalogue catalogue(fx.root());
    EventSoundPlayer player(catalogue);
    player.loadTheme();
    QCOMPARE(player.theme().name, QStringLiteral("Classic"));
    player.play(event);
    QCOMPARE(player.source(), file.isEmpty() ? QUrl() : QUrl::fromLocalFile(fx.path(file)));
}

// A catalogue naming a theme it does not hold plays the package's theme of that name; one it
// holds plays its own.
void TestEventSoundPlayer::shippedThemePlaysFromThePackage()
{
    Fixture fx;
    fx.writeLines(QStringLiteral("Sound/Theme.dat"), {QStringLiteral("Modern"), QStringLiteral(".wav")});
    fx.writeBytes(QStringLiteral("package/Sound/Modern/Click.wav"), "x");
    fx.writeBytes(QStringLiteral("package/Sound/Classic/Click.wav"), "x");
    fx.writeBytes(QStringLiteral("Sound/Classic/Click.wav"), "x");
    const Catalogue catalogue(fx.root());
    EventSoundPlayer player(catalogue);
    player.loadTheme();
    player.play(12);
    QVERIFY(player.source().isEmpty()); // no package given: nothing to play
    player.setPackageSound(fx.path(QStringLiteral("package/Sound")));
    player.play(12);
    QCOMPARE(player.source(), QUrl::fromLocalFile(fx.path(QStringLiteral("package/Sound/Modern/Click.wav"))));
    player.setTheme({QStringLiteral("Classic"), QStringLiteral(".wav")});
    player.play(12);
    QCOMPARE(player.source(), QUrl::fromLocalFile(fx.path(QStringLiteral("Sound/Classic/Click.wav"))));
}

void TestEventSoundPlayer::soundSwitchOffOpensNothing()
{
    Fixture fx;
    writeClassic(fx);
    const Catalogue catalogue(fx.root());
    EventSoundPlayer player(catalogue);
    player.loadTheme();
    bool on = false;
    player.setSoundSwitch([&on] { return on; });
    for (int e = 0; e < 16; ++e)
        player.play(e);
    QVERIFY(!player.player()); // the media layer was not even started
    QCOMPARE(player.position(), -1);
    QCOMPARE(player.length(), -1);
    on = true;
    player.play(12);
    QCOMPARE(player.source(), QUrl::fromLocalFile(fx.path(QStringLiteral("SOUND/classic/Click.WAV"))));
}

void TestEventSoundPlayer::missingFileCutsOffAndStaysSilent()
{
    Fixture fx;
    writeClassic(fx, 3000);
    QFile::remove(fx.path(QStringLiteral("SOUND/classic/Ok.WAV")));
    const Catalogue catalogue(fx.root());
    EventSoundPlayer player(catalogue);
    player.loadTheme();
    player.play(12);
    QCOMPARE(player.player()->playbackState(), QMediaPlayer::PlayingState);
    player.play(3);
    QCOMPARE(player.player()->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(player.source().isEmpty());
    QCOMPARE(player.position(), -1); // the exit wait ends at once

    // No theme at all: every event finds no file.
    EventSoundPlayer none(catalogue);
    none.play(5);
    QVERIFY(none.source().isEmpty());
    // A file that is no sound: silent too, and the wait ends.
    fx.writeBytes(QStringLiteral("SOUND/classic/DiskDel.WAV"), "not a sound at all");
    player.play(8);
    QTRY_COMPARE(player.length(), -1);
}

void TestEventSoundPlayer::positionReachesLengthAtTheEnd()
{
    Fixture fx;
    writeClassic(fx, 200);
    const Catalogue catalogue(fx.root());
    EventSoundPlayer player(catalogue);
    player.loadTheme();
    player.play(2);
    // The exit wait: position below length until the sound has played.
    QVERIFY(player.position() < player.length());
    QTRY_COMPARE_WITH_TIMEOUT(player.player()->mediaStatus(), QMediaPlayer::EndOfMedia, 10000);
    QVERIFY(player.length() >= 150);
    QCOMPARE(player.position(), player.length());
}

void TestEventSoundPlayer::secondEventCutsOffTheFirst()
{
    if (!m_pulseUp)
        QSKIP("needs pulseaudio (tools/debian-packages.txt installs it)");
    Fixture fx;
    writeClassic(fx, 200);
    // Click is long and low, Ok short and high.
    fx.writeBytes(QStringLiteral("SOUND/classic/Click.WAV"), sineWav(300, 3000));
    fx.writeBytes(QStringLiteral("SOUND/classic/Ok.WAV"), sineWav(1500, 300));

    // Everything that reaches the null sink, as raw samples.
    QProcess record;
    record.start(QStringLiteral("parec"), {QStringLiteral("--device=nullsink.monitor"), QStringLiteral("--raw"),
                                           QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                           QStringLiteral("--rate=8000"), QStringLiteral("--latency-msec=20")});
    QVERIFY(record.waitForStarted());

    QByteArray raw;
    const auto heard = [&raw, &record] {
        raw += record.readAllStandardOutput();
        return raw.size();
    };
    // The monitor of a running sink gives samples all the time: recording has begun.
    QTRY_VERIFY_WITH_TIMEOUT(heard() > 0, 10000);

    const Catalogue catalogue(fx.root());
    EventSoundPlayer player(catalogue);
    player.loadTheme();
    QList<QUrl> ended;
    player.play(12);
    connect(player.player(), &QMediaPlayer::mediaStatusChanged, this, [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia)
            ended.append(player.source());
    });
    QTRY_VERIFY_WITH_TIMEOUT(player.player()->position() > 50, 10000); // the first is under way
    player.play(3);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
    QCOMPARE(ended.first(), QUrl::fromLocalFile(fx.path(QStringLiteral("SOUND/classic/Ok.WAV"))));

    // 20 ms windows at 8000 samples a second: which of them had sound in them.
    const auto loudWindows = [&raw] {
        QList<bool> loud;
        const qint16 *s = reinterpret_cast<const qint16 *>(raw.constData());
        const qsizetype n = raw.size() / 2;
        for (qsizetype w = 0; w + 160 <= n; w += 160) {
            int peak = 0;
            for (qsizetype i = w; i < w + 160; ++i)
                peak = std::max(peak, std::abs(int(s[i])));
            loud.append(peak > 2000);
        }
        return loud;
    };
    // What the sink still holds comes out after the end is reported: record until a quiet
    // half second follows the sound.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 heard();
                                 const QList<bool> loud = loudWindows();
                                 const qsizetype last = loud.lastIndexOf(true);
                                 return last >= 0 && loud.size() - last > 25;
                             }()),
                             10000);
    record.terminate();
    QVERIFY(record.waitForFinished(5000));

    const QList<bool> loud = loudWindows();
    const int loudMs = int(loud.count(true)) * 20;
    const int spanMs = int(loud.lastIndexOf(true) - loud.indexOf(true) + 1) * 20;
    // The first sound ran for a moment, the second for its 300 ms; the rest of the first
    // (nearly 3 s) never came.
    qInfo("heard %d ms of sound over %d ms", loudMs, spanMs);
    QVERIFY2(loudMs >= 280, qPrintable(QString::number(loudMs)));
    QVERIFY2(spanMs < 1500, qPrintable(QString::number(spanMs)));
}

void TestEventSoundPlayer::demoThemesHaveEveryEvent_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("ext");
    QTest::newRow("Classic") << "Classic" << ".wav";
    QTest::newRow("Modern") << "Modern" << ".ogg";
}

// The demo catalogue's themes: listed, switched to with their own extension, every event
// there and playable by the media layer.
void TestEventSoundPlayer::demoThemesHaveEveryEvent()
{
    QFETCH(QString, theme);
    QFETCH(QString, ext);
    const Catalogue demo(QStringLiteral(DEMO_DIR));
    QCOMPARE(soundtheme::list(demo), (QStringList{QStringLiteral("Classic"), QStringLiteral("Modern")}));
    QCOMPARE(soundtheme::load(demo), (SoundTheme{QStringLiteral("Classic"), QStringLiteral(".wav")}));
    const SoundTheme chosen = soundtheme::switched(demo, SoundTheme{}, theme);
    QCOMPARE(chosen.extension, ext);
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    for (int event = 1; event <= 13; ++event) {
        const QString file = soundtheme::eventFile(chosen, event);
        if (file.isEmpty())
            continue;
        QVERIFY2(QFileInfo(demo.path(file)).isFile(), qPrintable(file));
        player.setSource(QUrl::fromLocalFile(demo.path(file)));
        QTRY_VERIFY2_WITH_TIMEOUT(player.mediaStatus() == QMediaPlayer::LoadedMedia
                                      || player.mediaStatus() == QMediaPlayer::InvalidMedia,
                                  qPrintable(file), 10000);
        QVERIFY2(player.mediaStatus() == QMediaPlayer::LoadedMedia, qPrintable(file + u' ' + player.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(player.duration() > 0, 5000);
        QVERIFY2(player.duration() >= 20 && player.duration() <= 2500, qPrintable(file));
    }
}

QTEST_GUILESS_MAIN(TestEventSoundPlayer)
#include "tst_eventsoundplayer.moc"
