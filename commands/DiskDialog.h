// What the add, add-another's and give dialogs share: the form's OK and cancel buttons (with
// Esc, Enter as Tab and the skin's picture buttons over them), the open command, the show
// logic, and the boxes of an operation's problems in the dialog's own words.
#pragma once

#include "base/CatalogueSession.h"
#include "ports/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

struct Services;
class Hub;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DiskDialog : public QWidget {
    Q_OBJECT
public:
    void setHub(Hub *hub) { m_hub = hub; }

    // The menu command: Click sound, then show (or bring to the front) when ready to open.
    void openCommand();
    // The dialog's operation, once the program is wired up.
    void onOkClicked();
    // Cancel sound, then hidden.
    virtual void onCancelClicked();

protected:
    struct Form {
        QPushButton *ok;
        QPushButton *cancel;
        QLabel *okPicture; // the skin's picture buttons over the two
        QLabel *cancelPicture;
        // Focused at every show and emptied where the name checks empty it; none in the give dialog.
        QLineEdit *nameField = nullptr;
    };
    // The box a dialog shows for a kind of problem that each window words itself.
    struct OwnBox {
        CatalogueSession::Problem::Kind kind;
        PromptIcon icon;
        QString title;
        QString text;
    };

    DiskDialog(Services &services, QWidget *parent);
    // Once the form is set up: a window without title buttons, and the two buttons' keys,
    // pictures and handlers.
    void setUpForm(const Form &form);
    // The chooser holds the session's list as loaded, then each entry the session learns.
    void followList(QComboBox *combo, const QStringList &(CatalogueSession::*list)() const,
                    void (CatalogueSession::*learnt)(const QString &));

    // Before the menu command shows the dialog; false leaves it as it is.
    virtual bool prepareToOpen() { return true; }
    // The show logic (not for a show the window system makes): the name field takes the focus.
    virtual void onShown();
    // OK pressed: the dialog's one session operation.
    virtual void submit() = 0;

    // Each problem in order: the common kinds as every window words them, the others in
    // ownBoxes; a kind in neither shows nothing.
    void report(const QList<CatalogueSession::Problem> &problems, const QList<OwnBox> &ownBoxes);

    void showEvent(QShowEvent *event) override;

    Services &m_services;
    Hub *m_hub = nullptr;

private:
    QLineEdit *m_nameField = nullptr;
};
