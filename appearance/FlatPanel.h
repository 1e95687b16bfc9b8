// The flat tool panel of the main window: out of the left edge when the pointer comes near,
// back when it moves over the disk list.
#pragma once

#include <QObject>

#include <array>

class Options;
class QTimer;
class QToolButton;
class QWidget;

namespace flatpanel {

constexpr int kShown = -3;      // 24 of its 27 pixels in the window
constexpr int kParked = -30;    // entirely outside
constexpr int kSlideStart = -24; // where a slide from the bare window area begins
constexpr int kNearEdge = 15;    // the pointer is near the edge up to this x

// The seven buttons, top to bottom: hint and glyph (a desktop icon theme name).
struct Button {
    const char *hint;
    const char *icon;
};
extern const Button kButtons[7];

} // namespace flatpanel

class FlatPanel : public QObject {
    Q_OBJECT
public:
    // `panel` is the main window's tool panel and `buttons` its seven buttons, top to bottom
    // (a missing one is null); the panel's size, the buttons' places, hints and glyphs are set
    // here. The panel stays hidden, standing at -3.
    using Buttons = std::array<QToolButton *, 7>;
    FlatPanel(QWidget *panel, const Buttons &buttons, const Options &options, QObject *parent = nullptr);

    // Mouse moves over these reach the three handlers below (the window area is the client
    // area; the "Забрать диск" button counts as the area too).
    void watch(QWidget *picture, QWidget *windowArea, QWidget *diskList);

    QWidget *panel() const { return m_panel; }
    QTimer *slideTimer() const { return m_timer; }
    bool sliding() const;

    // The pointer at x over the main picture, over the bare window area, over the disk list.
    void pointerOverPicture(int x);
    void pointerOverWindow(int x);
    void pointerOverDiskList();
    // "ShowFlatPanelOnStart": shown at -3.
    void showOnStart();

    // One pixel of a running slide (the timer's tick).
    void slideStep();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int x() const;
    void place(int x);
    void slideFrom(int x, int direction);

    QWidget *m_panel;
    const Options &m_options;
    QTimer *m_timer;
    int m_direction = 0;
    QWidget *m_picture = nullptr;
    QWidget *m_windowArea = nullptr;
    QWidget *m_takeBackButton = nullptr;
    QWidget *m_diskList = nullptr;
};
