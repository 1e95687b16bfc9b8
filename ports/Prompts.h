// Every message box and yes/no question of the program goes through here.
#pragma once

#include <QString>

enum class PromptIcon { None, Information, Warning, Error };
enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

// Two prompts are equal only when icon, title, text and buttons all match.
struct Prompt {
    PromptIcon icon = PromptIcon::None;
    QString title;
    QString text;
    PromptButtons buttons = PromptButtons::Ok;
    bool operator==(const Prompt &o) const
    {
        return icon == o.icon && title == o.title && text == o.text && buttons == o.buttons;
    }
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // The answer decides only YesNo prompts; message() drops whatever comes back.
    virtual PromptAnswer show(const Prompt &prompt) = 0;

    void message(PromptIcon icon, const QString &title, const QString &text)
    {
        show(Prompt{icon, title, text, PromptButtons::Ok});
    }
    // Anything but Yes counts as a refusal, so an implementation may answer No or Ok for a
    // question left unanswered.
    bool askYesNo(PromptIcon icon, const QString &title, const QString &text)
    {
        return show(Prompt{icon, title, text, PromptButtons::YesNo}) == PromptAnswer::Yes;
    }
};
