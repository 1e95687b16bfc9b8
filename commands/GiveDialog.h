// "Отдать Диск": lends the current disk, open-ended or until a date.
#pragma once

#include <QDate>
#include <QWidget>

struct Services;
class Hub;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    TForm3(Services &services, QWidget *parent = nullptr);
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Отдать": Click sound; with a current disk, show the dialog for it.
    void giveCommand();
    // The main window's selection names a disk (ignored while the dialog is open).
    void selectionChanged(const QString &disk);
    // Every refresh sets the date picker to today.
    void setPickerDate(const QDate &date);
    void setDebtors(const QStringList &debtors);
    QStringList debtors() const;

private:
    Services &m_services;
    Hub *m_hub = nullptr;
};
