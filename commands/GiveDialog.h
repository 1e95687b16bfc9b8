// "Отдать Диск": lends the current disk, open-ended or until a date.
#pragma once

#include "commands/DiskDialog.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

class GiveDialog : public DiskDialog {
    Q_OBJECT
public:
    GiveDialog(Services &services, QWidget *parent = nullptr);

    // The main window's selection names a disk (ignored while the dialog is open).
    void selectionChanged(const QString &disk);
    // Every refresh sets the date picker to today.
    void setPickerDate(const QDate &date);
    // The debtor chooser's list: the session's known debtors.
    QStringList debtors() const;

    // The disk the give is written to: the current disk when the dialog was shown.
    QString diskToGive() const { return m_disk; }

protected:
    // Only with a current disk, which an open dialog turns to.
    bool prepareToOpen() override;
    // Takes the current disk.
    void onShown() override;
    void submit() override;

private:
    void takeCurrentDisk();
    // An open-ended loan has no date to pick.
    void updatePickerEnabled();

    QString m_disk;
    QLabel *m_diskLabel = nullptr;
    QDateEdit *m_untilPicker = nullptr;
    QCheckBox *m_openEndedCheck = nullptr;
    QComboBox *m_debtorChooser = nullptr;
};
