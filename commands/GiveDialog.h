// "Отдать Диск": lends the current disk, open-ended or until a date.
#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

namespace Ui {
class GiveDialog;
}
struct Services;
class Hub;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

class GiveDialog : public QWidget {
    Q_OBJECT
public:
    GiveDialog(Services &services, QWidget *parent = nullptr);
    ~GiveDialog() override;
    void setHub(Hub *hub) { m_hub = hub; }

    // Menu "&Отдать": Click sound; with a current disk, show the dialog for it.
    void giveCommand();
    // The main window's selection names a disk (ignored while the dialog is open).
    void selectionChanged(const QString &disk);
    // Every refresh sets the date picker to today.
    void setPickerDate(const QDate &date);
    // The debtor chooser's list: the session's known debtors.
    QStringList debtors() const;

    // The disk the give is written to: the current disk when the dialog was shown.
    QString diskToGive() const { return m_disk; }

    // The show logic: takes the current disk (and is the place a fade-in joins).
    void FormShow();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takeCurrentDisk();

    Services &m_services;
    Hub *m_hub = nullptr;
    QString m_disk;
    std::unique_ptr<Ui::GiveDialog> ui;

    QLabel *Label2 = nullptr;
    QDateEdit *DateTimePicker = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
