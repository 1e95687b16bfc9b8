// "Добавление диска": enters a new own disk into the catalogue.
#pragma once

#include "commands/DiskDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class AddOwnDiskDialog : public DiskDialog {
    Q_OBJECT
public:
    AddOwnDiskDialog(Services &services, QWidget *parent = nullptr);

    // The type chooser's list: the session's known types.
    QStringList types() const;

protected:
    void submit() override;

private:
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_typeChooser = nullptr;
    QCheckBox *m_openInformationCheck = nullptr; // "Расширенная информация"
};
