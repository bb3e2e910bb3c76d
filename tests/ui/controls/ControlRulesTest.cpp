// The rules of the bound controls that need no window.
#include "ui/controls/ControlRules.h"

#include <gtest/gtest.h>

namespace kestrel::ui {
namespace {

// Reduces a menu to its texts so that a whole menu compares as one list. Command 0 marks a
// separator and becomes "-".
std::vector<std::string> Texts(const std::vector<MenuEntry>& menu) {
    std::vector<std::string> out;
    for (const auto& e : menu) out.push_back(e.command == 0 ? "-" : e.text);
    return out;
}

TEST(ItemMenu, EntriesByCapabilityAndHistory) {
    struct Case {
        unsigned caps;
        bool undo;
        std::vector<std::string> texts;
    };
    // The bits add up: 0x0C is 0x04 (unit) plus 0x08 (help), 0x18 is 0x10 (free input) plus 0x08.
    // Separators stand between groups, not at the ends. Without any bit the menu stays empty even
    // if there is a history.
    const Case cases[] = {
        {0x0C, false, {"&Maßeinheit...\tF5", "-", "&Hilfe\tUmschalt+F1"}},
        {0x08, true, {"&Hilfe\tUmschalt+F1", "-", "&Rückgängig...\tF7"}},
        {0x3F, true,
         {"&Voreinstellung...\tF2", "Vorschlag\tF3", "&Auswahl\tF4", "&Maßeinheit...\tF5", "-", "&Eingabe\tF6", "-",
          "&Hilfe\tUmschalt+F1", "-", "&Rückgängig...\tF7"}},
        {0x18, false, {"&Eingabe\tF6", "-", "&Hilfe\tUmschalt+F1"}},
        {0x00, true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Texts(BuildItemMenu(c.caps, c.undo)), c.texts) << c.caps;
    // The parsed edit adds its edit commands, grayed by the edit's state.
    const auto menu = BuildItemMenu(0x08, false, EditMenuState{false, false, true});
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"&Hilfe\tUmschalt+F1", "-", "Rückgängig", "-", "Ausschneiden",
                                                     "Kopieren", "Einfügen", "Löschen", "-", "Alles markieren"}));
    // The indexes count separators too: 2 is "Rückgängig", 4 "Ausschneiden", 6 "Einfügen" and 9
    // "Alles markieren".
    EXPECT_FALSE(menu[2].enabled);
    EXPECT_FALSE(menu[4].enabled);
    EXPECT_TRUE(menu[6].enabled);
    EXPECT_TRUE(menu[9].enabled);
}

// After the key come Shift, the capability bits, the lock and whether a history exists. F7 depends
// on the history and F8 on nothing, so both work with no bits set.
TEST(ItemKeys, FunctionKeysByBitsLockAndShift) {
    using K = FnKeyAction;
    EXPECT_EQ(FunctionKeyAction(FnKey::F2, false, 0x00, false, false).kind, K::None);
    EXPECT_EQ(FunctionKeyAction(FnKey::F2, false, 0x02, false, false).command, ItemCmd::kPreset);
    EXPECT_EQ(FunctionKeyAction(FnKey::F5, false, 0x04, false, false).command, ItemCmd::kUnit);
    EXPECT_EQ(FunctionKeyAction(FnKey::F6, false, 0x10, true, false).kind, K::None);  // the key tests the lock first
    EXPECT_EQ(FunctionKeyAction(FnKey::F6, false, 0x10, false, false).command, ItemCmd::kFreeInput);
    EXPECT_EQ(FunctionKeyAction(FnKey::F7, false, 0, false, true).kind, K::UndoHistory);
    EXPECT_EQ(FunctionKeyAction(FnKey::F7, false, 0, false, false).kind, K::None);
    EXPECT_EQ(FunctionKeyAction(FnKey::F8, false, 0, false, false).kind, K::NextError);
    EXPECT_EQ(FunctionKeyAction(FnKey::F1, true, 0x08, false, false).kind, K::Help);
    EXPECT_EQ(FunctionKeyAction(FnKey::F1, true, 0x04, false, false).kind, K::None);
    EXPECT_EQ(FunctionKeyAction(FnKey::F5, true, 0x04, false, false).kind, K::None);  // Shift held: only F1
    EXPECT_EQ(FunctionKeyAction(FnKey::Shift, true, 0, false, false).kind, K::ClearShift);
}

// AcceptsCharacter judges one character without its place, so kind 4 lets every minus through.
// ValidateNumberText then rejects "3-3" and "--3" by position. Kind 0xFFFF is free text and passes
// both.
TEST(ParsedEditRules, CharactersAndFormatByKindWithCommaSeparator) {
    EXPECT_TRUE(AcceptsCharacter(8, U',', ','));
    EXPECT_TRUE(AcceptsCharacter(8, U'.', ','));
    EXPECT_FALSE(AcceptsCharacter(8, U'-', ','));
    EXPECT_TRUE(AcceptsCharacter(4, U'-', ','));
    EXPECT_FALSE(AcceptsCharacter(2, U'-', ','));
    EXPECT_FALSE(AcceptsCharacter(0, U'1', ','));
    // Backspace is accepted even for kind 0, which refuses digits.
    EXPECT_TRUE(AcceptsCharacter(0, U'\b', ','));
    EXPECT_TRUE(AcceptsCharacter(0xFFFF, U'ä', ','));
    EXPECT_TRUE(ValidateNumberText(8, "1,5", ','));
    EXPECT_TRUE(ValidateNumberText(8, "1.5", ','));
    EXPECT_FALSE(ValidateNumberText(8, "1,5,", ','));
    EXPECT_TRUE(ValidateNumberText(4, "-3", ','));
    EXPECT_FALSE(ValidateNumberText(4, "3-3", ','));
    EXPECT_FALSE(ValidateNumberText(4, "--3", ','));
    EXPECT_TRUE(ValidateNumberText(0xFFFF, "--,,", ','));
}

// The second argument is the direction: 0 steps up, 1 steps down, any other value such as 2 gives
// no step. Neither does a text that is no integer, or a step past a limit.
TEST(ParsedEditRules, SpinStepsWithinTheIntegerLimits) {
    EXPECT_EQ(SpinStepText("8", 0, 0, 9), "9");
    EXPECT_EQ(SpinStepText("9", 0, 0, 9), std::nullopt);
    EXPECT_EQ(SpinStepText("1,5", 0, 0, 9), std::nullopt);
    // The lower limit -1.7 is cut to -1, so the step from 0 to -1 is still allowed.
    EXPECT_EQ(SpinStepText("0", 1, -1.7, 9), "-1");  // limits cut to integers
    EXPECT_EQ(SpinStepText("3", 2, 0, 9), std::nullopt);
}

TEST(DialogRules, ColoursEnterPromptAndPlacement) {
    // An error outranks the focus, and the focus is coloured only if the last flag is set.
    EXPECT_EQ(ChooseControlColour(false, false, false, true, true), ControlColour::FocusCyan);
    EXPECT_EQ(ChooseControlColour(false, false, true, true, true), ControlColour::ErrorRed);
    EXPECT_EQ(ChooseControlColour(true, true, false, false, false), ControlColour::MarkedBlue);
    EXPECT_EQ(ChooseControlColour(false, false, false, true, false), ControlColour::Default);
    // Only this combination moves on. Each of the next four lines changes one argument and thereby
    // stops it.
    EXPECT_TRUE(EnterMovesOn(true, false, false, 1001));
    EXPECT_FALSE(EnterMovesOn(true, true, false, 1001));
    EXPECT_FALSE(EnterMovesOn(true, false, true, 1001));
    EXPECT_FALSE(EnterMovesOn(true, false, false, 1));
    EXPECT_FALSE(EnterMovesOn(false, false, false, 1001));
    // Carriage return and line feed each become a blank of their own, hence two blanks after "a".
    EXPECT_EQ(PromptLineText("a\r\nb\tc"), "a  b c");
    EXPECT_EQ(PromptFontHeight(1024), -16);
    EXPECT_EQ(PromptFontHeight(768), -12);
    EXPECT_EQ(PromptFontHeight(600), -9);  // 9.375 rounds to 9
    // With a margin of 4, two tab rows of 20 put the top at 4 + 40 = 44 and leave 300 - 44 - 4 =
    // 252 of height. In the next line the tabs take 60 of the width instead: 400 - 60 - 8 = 332.
    EXPECT_EQ(FitIntoTab({0, 0, 400, 300}, 60, 20, 2, false, false), (Rect{4, 44, 392, 252}));
    EXPECT_EQ(FitIntoTab({0, 0, 400, 300}, 60, 20, 1, true, true), (Rect{4, 4, 332, 292}));
    // The choice replaces the low byte of the key and keeps the high byte 05. A choice of -1
    // yields no key.
    EXPECT_EQ(UnitKeyAfterChoice(0x0502, 0), 0x0500);
    EXPECT_EQ(UnitKeyAfterChoice(0x0502, -1), std::nullopt);
}

}  // namespace
}  // namespace kestrel::ui
