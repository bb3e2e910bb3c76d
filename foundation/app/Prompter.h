#pragma once
// Message boxes and questions to the user.
//
// The model shows its messages and asks its questions only through this seam.
// The user interface registers a prompter with real dialogs at start-up;
// automatic runs and tests use the headless one (logs, takes the default
// answer, never blocks) or a scripted fake. While nothing is registered the
// headless prompter writing to stderr answers.

#include <string>
#include <string_view>

namespace kestrel {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PromptRequest {
    std::string text;
    std::string caption;              // empty: the program's own caption
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;            // index among the buttons, from the left
    unsigned textId = 0;              // string-table id the text came from; 0 = none

    // The answer of the default button (the first one for an index out of range).
    MsgAnswer DefaultAnswer() const;
};

std::string_view ToString(MsgAnswer answer);

class IPrompter {
public:
    virtual ~IPrompter() = default;
    virtual MsgAnswer Ask(const PromptRequest& request) = 0;
    // The short warning sound of a refused action (undo with an empty history).
    virtual void Beep() = 0;
};

// The registered prompter, or the headless fallback.
IPrompter& GetPrompter();
// Registers a prompter (not owned); null returns to the fallback.
void SetPrompter(IPrompter* prompter);

class ScopedPrompter {
public:
    explicit ScopedPrompter(IPrompter& prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    IPrompter* m_previous;
};

// Shows a text and returns the answer.
MsgAnswer MessageBox(std::string_view text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None, std::string_view caption = {});
// The same with the text of a string-table id.
MsgAnswer MessageBox(unsigned textId, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                     std::string_view caption = {});
MsgAnswer Prompt(const PromptRequest& request);
void MessageBeep();

}  // namespace kestrel
