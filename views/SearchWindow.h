// "Поиск": finds disks by name, type, debtor or information.
#pragma once

#include "base/Search.h"

#include <QWidget>

#include <memory>

namespace Ui {
class SearchWindow;
}
struct Services;
class GridPopup;
class GridModel;
class Hub;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTableView;

class SearchWindow : public QWidget {
    Q_OBJECT
public:
    SearchWindow(Services &services, QWidget *parent = nullptr);
    ~SearchWindow() override;
    void setHub(Hub *hub);
    // The result table, whose column widths the settings keep.
    QTableView *table() const { return StringGrid1; }

    // Menu "&Поиск".
    void openCommand();

    search::Mode mode() const;
    // Result rows added by the last search, and whether one is running now.
    int foundCount() const { return m_found; }
    bool searching() const { return m_searching; }
    // The progress bar's range as the running (or last) search set it.
    int progressMaximum() const;

    // "Поиск" (also Enter and the skin's picture) and "Закрыть".
    void Button1Click();
    void Button2Click();
    // The popup menu of the results.
    void ZabratClick();
    void OtdatClick();
    void InformaciyaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The show logic: the one place the fade-in is set up.
    void FormShow();
    void modeChosen(search::Mode mode);

    Services &m_services;
    Hub *m_hub = nullptr;
    bool m_searching = false;
    bool m_stop = false;
    int m_found = 0;
    QList<search::ResultRow> m_results; // what the table shows, as the search found it

    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton[4] = {};
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QStringListModel *m_queryList = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    GridModel *m_model = nullptr;
    QTableView *StringGrid1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *FindImage = nullptr;
    QLabel *FindOnImageImage = nullptr;
    QLabel *find_find = nullptr;
    QLabel *find_close = nullptr;
    std::unique_ptr<GridPopup> m_grid; // the results and their popup menu
    std::unique_ptr<Ui::SearchWindow> ui;
};
