// "Добавление чужого диска": records a disk borrowed from its owner.
#pragma once

#include "commands/DiskDialog.h"

class QComboBox;
class QLineEdit;

class AddOthersDiskDialog : public DiskDialog {
    Q_OBJECT
public:
    AddOthersDiskDialog(Services &services, QWidget *parent = nullptr);

    // The choosers' lists: the session's known types and owners.
    QStringList types() const;
    QStringList owners() const;

    // The name and the type are emptied; the owner stays.
    void onCancelClicked() override;

protected:
    void submit() override;

private:
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_ownerChooser = nullptr;
    QComboBox *m_typeChooser = nullptr;
};
