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
    QTableView *table() const { return m_table; }

    // Menu "&Поиск".
    void openCommand();

    search::Mode mode() const;
    // Result rows added by the last search, and whether one is running now.
    int foundCount() const { return m_found; }
    bool searching() const { return m_searching; }
    // The progress bar's range as the running (or last) search set it.
    int progressMaximum() const;

    // "Поиск" (also Enter and the skin's picture) and "Закрыть".
    void runSearch();
    void closeClicked();
    // The popup menu of the results.
    void takeBackSelected();
    void giveSelected();
    void showSelectedInformation();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // On showing: where the fade-in starts once windows blend; nothing yet.
    void startFadeIn();
    void modeChosen(search::Mode mode);

    Services &m_services;
    Hub *m_hub = nullptr;
    bool m_searching = false;
    bool m_stop = false;
    int m_found = 0;
    QList<search::ResultRow> m_results; // what the table shows, as the search found it
    QRadioButton *m_modeButtons[4] = {};
    QLabel *m_queryCaption = nullptr;
    QComboBox *m_query = nullptr;
    QStringListModel *m_queryList = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    GridModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QProgressBar *m_progress = nullptr;
    std::unique_ptr<GridPopup> m_grid; // the results and their popup menu
    std::unique_ptr<Ui::SearchWindow> ui;
};
