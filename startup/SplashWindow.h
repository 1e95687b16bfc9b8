// The start-up splash: no border, on top, centred. Plays the intro, then runs the start-up
// work; closing it checks the string library's version and fills the dialogs' choosers.
#pragma once

#include "startup/SplashStage.h"

#include <QDialog>
#include <QMediaPlayer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct Services;
class GradientProgressBar;
class QLabel;
class QTimer;
class QVideoSink;
class StartupWork;

namespace Ui {
class SplashWindow;
}

// The splash's waits, in milliseconds; tests shorten them.
struct SplashTimings {
    int progressTick = 10;     // the bar follows the video
    int fallbackClose = 10000; // how long the fallback picture stays
    int endGrace = 3000;       // a video that never reports its end counts as ended this long after its length
    int openTimeout = 5000;    // a video that neither loads nor fails in this time counts as not opened
};

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(Services &services, QWidget *parent = nullptr);
    ~SplashWindow() override;

    void setTimings(const SplashTimings &timings);
    // The work run when the video has ended (or at once in fallback mode); its run-out
    // moves the bar.
    void setWork(StartupWork *work);
    // Reads the active sound theme while the splash is shown, right before "Run".
    void setThemeLoader(std::function<void()> loader) { m_loadTheme = std::move(loader); }
    // True once the program is ending: the splash then ends without its close handling.
    void setEndingCheck(std::function<bool()> ending) { m_ending = std::move(ending); }
    // Fills the dialogs' choosers (the close handling).
    void setChooserLoader(std::function<void()> loader) { m_loadChoosers = std::move(loader); }
    // The string library's version text; the library's own by default.
    void setVersionText(std::function<QString()> version) { m_versionText = std::move(version); }
    // The intro: "Kelvaro3d.avi" in the data folder, found whatever its case; else the
    // first of these files that is there.
    void setOtherVideoFiles(const QStringList &paths) { m_otherVideoFiles = paths; }

    // The start-up work's last step. In fallback mode the show handling has run the work
    // before the splash was drawn, so this request comes too early and does nothing: the
    // fallback time closes the splash.
    void requestClose();
    // Ends the modal display without the close handling (the program is ending).
    void endNow();

    splash::Stage stage() const { return m_stage; }
    // The fallback picture shows instead of the intro.
    bool fallbackMode() const;
    GradientProgressBar *progressBar() const { return m_bar; }
    QMediaPlayer *player() const { return m_player; }

Q_SIGNALS:
    // The player has reported the end of playback (or the safeguard took its place).
    void playbackEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void runShowHandling();
    // Moves the splash on and does what its new stage begins with.
    void advance(splash::Event event);
    void enter(splash::Stage stage);
    void showPicture();
    void startFallbackWork();
    void endPlayback();
    void stopTimersAndPlayer();
    void warnOfOldLibrary();
    void onProgressTick();
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onPlayerError();
    bool ending() const { return m_ending && m_ending(); }

    Services &m_services;
    std::unique_ptr<Ui::SplashWindow> ui;
    SplashTimings m_timings;
    StartupWork *m_work = nullptr;
    std::function<void()> m_loadTheme;
    std::function<bool()> m_ending;
    std::function<void()> m_loadChoosers;
    std::function<QString()> m_versionText;
    QStringList m_otherVideoFiles;

    QMediaPlayer *m_player = nullptr;
    QLabel *m_video = nullptr; // the intro's frames
    QVideoSink *m_frames = nullptr;
    GradientProgressBar *m_bar = nullptr;
    QLabel *m_picture = nullptr; // shown instead of the intro
    QTimer *m_progressTimer = nullptr;
    QTimer *m_fallbackTimer = nullptr;
    QTimer *m_endGuard = nullptr;
    QTimer *m_openGuard = nullptr;
    splash::Stage m_stage = splash::Stage::Hidden;
    // The show handling is on the stack: a failed opening inside it leaves the work to its end.
    bool m_inShowHandling = false;
};
