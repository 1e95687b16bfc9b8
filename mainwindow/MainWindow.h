// The main window: disk list, information panel, menus, and the refresh of every view.
#pragma once

#include "BaseScan.h"
#include "Hub.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}
struct Services;
class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStringListModel;
class QTimer;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm10;
class TForm11;
class TForm14;

// The windows the main window opens; the program entry fills it in.
struct MainWindowPeers {
    TForm2 *form2 = nullptr;
    TForm3 *form3 = nullptr;
    TForm4 *form4 = nullptr;
    TForm5 *form5 = nullptr;
    TForm6 *form6 = nullptr;
    QWidget *form8 = nullptr;
    TForm7 *form7 = nullptr;
    TForm10 *form10 = nullptr;
    TForm11 *form11 = nullptr;
    QWidget *form12 = nullptr;
    QWidget *form13 = nullptr;
    TForm14 *form14 = nullptr;
    QWidget *form15 = nullptr;
};

// The tooltip of the disk list: the name, then at most limit - 2 lines of the information
// and "..." when more remain. Nothing is built for a limit of 0.
QString buildDiskTooltip(const QString &name, const QStringList &informationLines, int limit);

class TForm1 : public QMainWindow, public Hub {
    Q_OBJECT
public:
    explicit TForm1(Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    void setPeers(const MainWindowPeers &peers);
    // Start-up work run inside the first refresh (splash, choosers); later the settings.
    void setStartupWork(std::function<void()> work) { m_startupWork = std::move(work); }
    void setSettingsLoader(std::function<void()> loader) { m_loadSettings = std::move(loader); }
    void setNoConfirm(bool on) { m_noConfirm = on; }
    void setMaxHintStrings(int limit) { m_maxHintStrings = limit; }

    // The refresh (show logic) and the selection of the list.
    void FormShow();
    void DiskBoxClick();
    void ApplyFilters();
    void Rebuld1Click();

    const QStringList &filterList() const { return m_filterList; }
    bool sorted() const { return m_sorted; }
    QString toolTipText() const;

    // Hub
    void refresh() override { FormShow(); }
    QString currentDisk() const override;
    void setCurrentDisk(const QString &name) override;
    bool selectInList(const QString &name) override;
    void runSelection() override { DiskBoxClick(); }
    bool hasSelection() const override;
    QString selectedName() const override;
    QStringList &baseList() override { return m_baseList; }
    QStringList listedDisks() const override;
    lexfold::FoldedList listedKeys() const override;
    void appendToList(const QString &name) override;
    void removeFromList(const QString &name) override;
    void renameInList(const QString &oldName, const QString &newName) override;
    const QList<DebtorRow> &debtorRows() const override { return m_debtorRows; }
    QString debtorCountText() const override;
    bool noConfirm() const override { return m_noConfirm; }
    int maxHintStrings() const override { return m_maxHintStrings; }
    void giveCommand() override;
    void takeBackCommand() override;
    void deleteCommand() override;
    void historyCommand() override;
    void informationCommand() override; // menu form: Click, then the popup form
    void informationPopupCommand();
    void openHistoryWindow() override;
    void openInformationWindow() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void buildPanel();
    void buildMainMenu();
    void buildPopupMenu();
    void fillList(QStringList names);
    void overdueCheck();
    void Button3Click(const QString &type);
    void Button4Click(const QString &debtor);
    void Button5Click(const QString &entry);
    void N37Click();
    void N13Click();
    void N10Click();
    void Timer2Timer();

    Services &m_services;
    MainWindowPeers m_peers;
    std::unique_ptr<Ui::TForm1> ui;
    std::function<void()> m_startupWork;
    std::function<void()> m_loadSettings;

    QStringList m_baseList;
    QStringList m_filterList;
    QList<DebtorRow> m_debtorRows;
    bool m_noConfirm = false;
    bool m_sorted = false;
    int m_maxHintStrings = 15;
    int m_pressedRow = -1;

    QStringListModel *m_listModel = nullptr;
    lexfold::FoldedList m_listKeys; // the list's names upper-cased, kept in step with it
    QListView *DiskBox = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label2 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label8 = nullptr;
    QLabel *Label10 = nullptr, *Label12 = nullptr, *Label14 = nullptr;
    QLabel *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QMenu *DiskPopupMenu = nullptr;
    QMenu *N38 = nullptr, *N39 = nullptr, *N40 = nullptr;
    QAction *N12 = nullptr, *N26 = nullptr, *N4 = nullptr, *N19 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QPushButton *Button[6] = {};
};
