/*
 * Tests the history of earlier texts that value items keep for undo. Its length comes from the
 * profile entry UndoSize, which is read once and then held for the process, so a test writes the
 * entry and forgets the held size before it builds its items. Undo walks back through one item's
 * own texts and beeps when none is left, while GetUndoText lists texts with a cursor that the
 * items share.
 */
#include "FoundationTestEnv.h"

#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"

namespace kestrel::test {
namespace {

class UndoTest : public FoundationTest {
protected:
    void UseUndoSize(const std::string& text) {
        WriteMainProfile("[Global]\nUndoSize=" + text + "\n");
        CWerte::ForgetUndoSize();
    }
    static std::vector<std::string> Texts(const CWerte& item) {
        std::vector<std::string> out;
        for (const CUndoBuffer& b : item.GetHistory()) out.push_back(b.m_strText);
        return out;
    }
};

TEST_F(UndoTest, WithoutTheProfileEntryThereIsNoHistory) {
    CWString t;
    EXPECT_EQ(CWerte::GetUndoSize(), 0);
    // With a size of 0 there is no slot to store into, so the push leaves no trace and the later
    // Undo beeps.
    t.PushUndo("A");
    EXPECT_TRUE(t.GetHistory().empty());
    EXPECT_FALSE(t.CanUndo());
    EXPECT_FALSE(t.Undo().has_value());
    EXPECT_EQ(prompter.Beeps(), 1);
}

TEST_F(UndoTest, HistoryKeepsTheNewestTextsAndUndoWalksBack) {
    UseUndoSize("3");
    CWString t;
    // The slots exist from the start and are merely empty, so the size of the history does not
    // tell whether there is anything to undo; CanUndo does.
    ASSERT_EQ(t.GetHistory().size(), 3u);
    EXPECT_FALSE(t.CanUndo());
    for (const char* s : {"A", "B", "C", "D", "D"}) t.PushUndo(s);  // the repeated D is stored once
    // Three slots hold four different texts, so the oldest, A, drops out. The rest stand from
    // oldest to newest.
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_TRUE(t.CanUndo());
    EXPECT_EQ(t.Undo(), "D");
    EXPECT_EQ(t.Undo(), "C");
    EXPECT_EQ(t.Undo(), "B");
    EXPECT_FALSE(t.CanUndo());
    EXPECT_EQ(prompter.Beeps(), 0);
    EXPECT_FALSE(t.Undo().has_value());
    EXPECT_EQ(prompter.Beeps(), 1);
}

TEST_F(UndoTest, UndoSizeIsReadAsANumberOnceForTheRun) {
    UseUndoSize("2.7");
    CWDouble first;
    EXPECT_EQ(first.GetHistory().size(), 2u);
    // This drops the cached file but not the size already held, so the second item still gets 2
    // slots, the whole part of 2.7. Only UseUndoSize makes a new entry count.
    WriteMainProfile("[Global]\nUndoSize=5\n");
    CWDouble second;  // the size read for the first item holds for the run
    EXPECT_EQ(second.GetHistory().size(), 2u);
    UseUndoSize("-4");
    EXPECT_EQ(CWerte::GetUndoSize(), 0);
    UseUndoSize("1e9");  // a damaged profile must not make every item huge
    EXPECT_LE(CWerte::GetUndoSize(), 1000);
}

TEST_F(UndoTest, SetTextRemembersTheOldTextOnlyAfterTyping) {
    UseUndoSize("3");
    CWDouble d;
    d.SetAttributes(1, 0, 0, 0, 0, 1283, 1280, 0, kStateUser, 0, 0, 0, 0);
    d.SetValue(0.25);
    d.SetText("300");  // not typed: nothing remembered
    EXPECT_FALSE(d.CanUndo());
    // The dirty mark stands for typed input. SetText stores the text it replaces only while the
    // mark is set, and clears the mark afterwards.
    d.SetDirty(true);
    d.SetText("350");
    EXPECT_FALSE(d.IsDirty());
    EXPECT_EQ(d.Undo(), "300");

    CWShort s;
    s.SetValue(4);
    s.SetDirty(true);
    s.SetText("5");
    EXPECT_EQ(s.Undo(), "4");
}

TEST_F(UndoTest, HistoryListSharesOneCursorAmongAllItems) {
    UseUndoSize("3");
    CWString a;
    CWString b;
    for (const char* s : {"a1", "a2"}) a.PushUndo(s);
    for (const char* s : {"b1", "b2", "b3"}) b.PushUndo(s);
    // Passing true starts again at the newest text, and passing false goes one text further back.
    EXPECT_EQ(a.GetUndoText(true), "a2");
    EXPECT_EQ(a.GetUndoText(false), "a1");
    // The cursor stood on the second newest text after the calls on a, so this step reaches the
    // third newest of b, which is b1.
    EXPECT_EQ(b.GetUndoText(false), "b1");  // the cursor moved on, whichever item asks
    EXPECT_FALSE(b.GetUndoText(false).has_value());
    EXPECT_EQ(b.GetUndoText(true), "b3");
    EXPECT_EQ(b.GetUndoText(false), "b2");
    EXPECT_EQ(a.GetUndoText(true), "a2");
    EXPECT_EQ(a.GetUndoText(false), "a1");
    // Item a has two texts in three slots: the third step meets the unused slot, and only the step
    // after it finds the end.
    EXPECT_EQ(a.GetUndoText(false), "");  // never filled: an empty text
    EXPECT_FALSE(a.GetUndoText(false).has_value());
}

TEST_F(UndoTest, CopyFromCopiesTheHistoryAndItsPosition) {
    UseUndoSize("3");
    CWString a;
    for (const char* s : {"x", "y"}) a.PushUndo(s);
    EXPECT_EQ(a.Undo(), "y");
    CWString b;
    b.CopyFrom(a);
    EXPECT_EQ(Texts(b), Texts(a));
    EXPECT_EQ(b.GetUndoIndex(), a.GetUndoIndex());
    // Undo on a had already used up y, so the copy goes on with x; without the copied position it
    // would give y again.
    EXPECT_EQ(b.Undo(), "x");
}

}  // namespace
}  // namespace kestrel::test
