/*
 * Sends messages and questions to the one registered prompter, or to a headless one on stderr
 * while none is registered. Both MessageBox forms fill a PromptRequest and pass it to Prompt,
 * which looks the prompter up anew each time, so a change of prompter takes effect with the next
 * message. The registered object is not owned and must stay alive until it is replaced.
 */
#include "foundation/app/Prompter.h"

#include "foundation/app/HeadlessPrompter.h"
#include "foundation/strings/StringTable.h"

#include <iostream>
#include <span>

namespace kestrel {
namespace {

IPrompter*& registered() {
    static IPrompter* prompter = nullptr;
    return prompter;
}

// The arrays are static, so the returned span stays valid. Their order is the button order that
// defaultButton counts in; reordering one changes default answers.
std::span<const MsgAnswer> answersOf(MsgButtons buttons) {
    static constexpr MsgAnswer ok[] = {MsgAnswer::Ok};
    static constexpr MsgAnswer okCancel[] = {MsgAnswer::Ok, MsgAnswer::Cancel};
    static constexpr MsgAnswer yesNo[] = {MsgAnswer::Yes, MsgAnswer::No};
    static constexpr MsgAnswer yesNoCancel[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    static constexpr MsgAnswer retryCancel[] = {MsgAnswer::Retry, MsgAnswer::Cancel};
    static constexpr MsgAnswer abortRetryIgnore[] = {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    switch (buttons) {
    case MsgButtons::Ok: return ok;
    case MsgButtons::OkCancel: return okCancel;
    case MsgButtons::YesNo: return yesNo;
    case MsgButtons::YesNoCancel: return yesNoCancel;
    case MsgButtons::RetryCancel: return retryCancel;
    case MsgButtons::AbortRetryIgnore: return abortRetryIgnore;
    }
    // Reached only by a value outside the enumeration; a non-empty result keeps answers[0] in
    // DefaultAnswer valid.
    return ok;
}

}  // namespace

MsgAnswer PromptRequest::DefaultAnswer() const {
    const auto answers = answersOf(buttons);
    // With YesNoCancel, index 1 gives No, while 3 or -1 gives Yes.
    if (defaultButton < 0 || static_cast<std::size_t>(defaultButton) >= answers.size()) return answers[0];
    return answers[static_cast<std::size_t>(defaultButton)];
}

std::string_view ToString(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok: return "OK";
    case MsgAnswer::Cancel: return "Abbrechen";
    case MsgAnswer::Yes: return "Ja";
    case MsgAnswer::No: return "Nein";
    case MsgAnswer::Retry: return "Wiederholen";
    case MsgAnswer::Abort: return "Abbruch";
    case MsgAnswer::Ignore: return "Ignorieren";
    }
    return "?";
}

IPrompter& GetPrompter() {
    if (IPrompter* p = registered()) return *p;
    static HeadlessPrompter fallback(std::cerr);
    return fallback;
}

void SetPrompter(IPrompter* prompter) { registered() = prompter; }

// The old pointer is saved before it is replaced; it may be null, which brings the fallback back.
// Nested guards must end in reverse order.
ScopedPrompter::ScopedPrompter(IPrompter& prompter) : m_previous(registered()) { registered() = &prompter; }
ScopedPrompter::~ScopedPrompter() { registered() = m_previous; }

MsgAnswer Prompt(const PromptRequest& request) { return GetPrompter().Ask(request); }

// defaultButton stays 0, so a headless run answers with the first button, for example Yes for
// YesNo.
MsgAnswer MessageBox(std::string_view text, MsgButtons buttons, MsgIcon icon, std::string_view caption) {
    PromptRequest request;
    request.text = std::string(text);
    request.caption = std::string(caption);
    request.buttons = buttons;
    request.icon = icon;
    return Prompt(request);
}

MsgAnswer MessageBox(unsigned textId, MsgButtons buttons, MsgIcon icon, std::string_view caption) {
    PromptRequest request;
    request.text = LoadString(textId);
    request.caption = std::string(caption);
    request.buttons = buttons;
    request.icon = icon;
    request.textId = textId;
    return Prompt(request);
}

void MessageBeep() { GetPrompter().Beep(); }

}  // namespace kestrel
