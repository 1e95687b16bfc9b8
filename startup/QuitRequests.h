// A request from outside to end the program: SIGTERM, SIGINT or SIGHUP, or the desktop
// session asking the program to commit its data before it ends.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitRequests : public QObject {
    Q_OBJECT
public:
    explicit QuitRequests(QObject *parent = nullptr);
    ~QuitRequests() override;

    bool requested() const { return m_requested; }
    // The same as a signal would (for tests).
    void request();

Q_SIGNALS:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
