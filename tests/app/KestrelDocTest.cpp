/*
 * Drives a CKestrelDoc mostly through DocValue, one integer-keyed entry that reads, sets or looks
 * up, and compares the answers with fields, arrays and files. The tests append fake sections and
 * heat generators through the helpers below, call keys, and cast the integer answer back to a
 * pointer, double or text where a key answers an address. Some state lies outside the document
 * (the profile, global flags, the registry), so the order of profile writing, construction and
 * calls matters. The last tests turn to text services, the destructor's profile entry, the choice
 * of the queried document and the view queue.
 */
#include "tests/app/AppTestEnv.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "platform/profile/Profile.h"

#include <limits>

namespace kestrel::test {
namespace {

using Doc = AppTest;

// Turns a DocValue answer back into the pointer it carries. Nothing checks the type: T must be the
// type whose address the key answers, since reinterpret_cast does not adjust between base classes.
template <class T>
T* ptr(std::intptr_t v) {
    return reinterpret_cast<T*>(v);
}

// Copies the double out at once, because a later DocValue call may overwrite the place it was read
// from. The answer must not be 0, which would be a read through null.
double dbl(std::intptr_t v) { return *reinterpret_cast<const double*>(v); }
// Hands out the string by reference, so the result lasts no longer than the string behind the
// answered address.
const std::string& txt(std::intptr_t v) { return *reinterpret_cast<const std::string*>(v); }

// The document owns the section. The raw pointer is taken before the move and stays valid until
// the element is removed, as moving a unique_ptr leaves the object where it is. The position
// follows the order of calls and number is independent of it: the length test puts numbers 1 and 3
// side by side.
TestRohr* addSchorn(CKestrelDoc& doc, int number, double ueberSchacht = 0.0, double L = 0.0, double H = 0.0) {
    auto section = std::make_unique<TestRohr>(number, 0);
    section->ueberSchacht = ueberSchacht;
    section->L = L;
    section->H = H;
    TestRohr* raw = section.get();
    doc.m_arrSchorn.push_back(std::move(section));
    return raw;
}

// The constructor's second argument is 1 for a connecting piece and 0 for a chimney section; the
// ownership is the same as in addSchorn.
TestRohr* addVerb(CKestrelDoc& doc, int number = 1) {
    auto piece = std::make_unique<TestRohr>(number, 1);
    TestRohr* raw = piece.get();
    doc.m_arrVerb.push_back(std::move(piece));
    return raw;
}

// fuelIndex is the index AddFuel returned, not the fuel's own number. A generator is addressed by
// number and sub together, so (1, 1) and (1, 2) are two of them.
TestWaerme* addWaerme(CKestrelDoc& doc, int number, int sub, int fuelIndex, int status = kStatusValid) {
    auto w = std::make_unique<TestWaerme>(number, sub, status);
    w->fuelIndex = fuelIndex;
    TestWaerme* raw = w.get();
    doc.m_arrWaerme.push_back(std::move(w));
    return raw;
}

TEST_F(Doc, ConstructionReadsTheProfile) {
    // Has to be written before the document exists, since the constructor takes these values over.
    WriteMainProfile(
        "[Global]\r\nMaxDistance=0.75\r\nDinKorrektur=7\r\nMaxIteration=321\r\nIterationMax=9\r\nEN13384A3=1\r\n"
        "[VERB]\r\nStartIndex=2\r\n[Kondensation]\r\nKondensat=1\r\n[Gaskonstante]\r\nR=1\r\n[WDW]\r\nSchichten=0\r\n");
    CKestrelDoc doc;
    EXPECT_EQ(doc.m_dMaxDistance, 0.75);
    EXPECT_EQ(doc.DocValue(94, 0, 0), 1);
    EXPECT_EQ(doc.DocValue(95, 0, 0), 321);
    // IterationMax and MaxIteration are two separate entries: 9 arrives here, while 321 is the
    // answer of key 95.
    EXPECT_EQ(doc.m_nIterationMax, 9);
    EXPECT_EQ(doc.m_nStartIndex, 2);
    EXPECT_EQ(doc.DocValue(40, 0, 0), 1);
    EXPECT_EQ(doc.DocValue(59, 0, 0), 1);
    EXPECT_EQ(doc.DocValue(78, 0, 0), 0);
    EXPECT_TRUE(EN13384A3());

    // With an empty profile the second document shows the built-in defaults, such as 0.3 and 500.
    WriteMainProfile("");
    CKestrelDoc plain;
    EXPECT_EQ(plain.m_dMaxDistance, 0.3);
    EXPECT_EQ(plain.DocValue(95, 0, 0), 500);
    EXPECT_EQ(plain.DocValue(78, 0, 0), 1);
    EXPECT_EQ(plain.DocValue(13, 0, 0), -1);
    // EN13384A3() takes no document: constructing plain has switched off the flag that doc had
    // switched on, although doc is still alive.
    EXPECT_FALSE(EN13384A3());
}

TEST_F(Doc, KeyTableOfTheStructureAndSettings) {
    CKestrelDoc doc;
    CAufBauE& s = doc.m_AufBau;
    s.m_Lage.SetValue(2);
    s.m_Zuluft.SetValue(1);
    s.m_SchachtCode.SetValue(0x20001230);
    s.m_AbsSchorn.SetValue(2);
    s.m_Aufsatz.SetValue(1);
    s.m_Hosenstueck.SetValue(2);
    s.m_ArtWrz.SetValue(1);
    // Rows 1 and 2 get the same BelegVerbArt and differ in their count, which decides key 39: row
    // 1 with 3 answers 1, row 2 with 1 answers 0. Rows 99 and -1 do not exist and answer 0 too.
    s.m_BelegAnzWrz[1].SetValue(3);
    s.m_BelegVerbArt[1].SetValue(1);
    s.m_BelegAnzWrz[2].SetValue(1);
    s.m_BelegVerbArt[2].SetValue(1);
    doc.m_nBetriebsVariante = 4;
    doc.m_nFileType = 2;

    // a and b have the width of a pointer, as in DocValue itself, because some keys take addresses
    // in them.
    struct Case {
        int key;
        std::intptr_t a, b, answer;
    };
    // Unknown keys, negative ones included, must answer 0. The smallest int is written as a
    // difference because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {1, 0, 0, 1},   {2, 0, 0, 0},   {8, 0, 0, 4},   {13, 0, 0, 2},  {15, 0, 0, 1},
        {16, 0, 0, 1},  {32, 0, 0, 3},  {33, 0, 0, 1},  {38, 0, 0, 2},  {39, 1, 0, 1},
        {39, 2, 0, 0},  {39, 99, 0, 0}, {39, -1, 0, 0}, {43, 0, 0, 1},  {62, 0, 0, 1},
        {66, 0, 0, 0},  {92, 0, 0, 1},  {52, 0, 0, 0},  {53, 0, 0, 0},  {91, 0, 0, 0},
        {96, 0, 0, 0},  {1000, 0, 0, 0}, {-1, 0, 0, 0}, {-2147483647 - 1, 0, 0, 0},
        // Keys whose objects are missing answer "not there".
        {19, 0, 0, 0},  {34, 0, 0, 0},  {42, 0, 0, 0},
        {44, 0, 0, 0},  {49, 0, 0, 0},  {49, 6, 0, 0},  {49, 7, 0, 0},  {83, 0, 0, 0},
        {90, 0, 0, 0},  {22, 0, 0, 0},  {23, 0, 0, 0},  {48, 0, 0, 0},  {45, 0, 0, 0},
        {79, 0, 0, 0},  {50, 0, 0, 0},  {67, 0, 0, 0},  {17, 0, 0, 0},
    };
    // All cases run on one document, so a key that reads must not change what a later case sees.
    for (const Case& c : cases) EXPECT_EQ(doc.DocValue(c.key, c.a, c.b), c.answer) << "key " << c.key;
    // The head is the document's from its construction on.
    EXPECT_EQ(reinterpret_cast<CModul*>(doc.DocValue(9, 0, 0)), doc.TreeRoot());
    EXPECT_NE(doc.TreeRoot(), nullptr);

    // In mode 0 key 10 answers the address of a double (1.5 in the air temperature test), here a
    // plain 0. It is therefore compared as an integer; dbl() would read through null.
    doc.m_nBelegungsModus = 1;
    EXPECT_EQ(doc.DocValue(10, 0, 0), 0);  // multiple occupancy without room entries
    doc.m_nBelegungsModus = 0;
    s.m_SchachtCode.SetValue(0x20001130);
    EXPECT_EQ(doc.DocValue(16, 0, 0), 1);
    s.m_SchachtCode.SetValue(0x20010130);
    EXPECT_EQ(doc.DocValue(16, 0, 0), 0);
    // One changed cell of the table is enough to turn key 92 from 1 to 0.
    s.m_VolllastEinzel.At(4, 4).SetValue(2);
    EXPECT_EQ(doc.DocValue(92, 0, 0), 0);

    // Setters.
    doc.DocValue(41, 3, 0);
    EXPECT_EQ(doc.DocValue(40, 0, 0), 3);
    doc.DocValue(60, 1, 0);
    EXPECT_EQ(doc.DocValue(59, 0, 0), 1);
    doc.DocValue(77, 0, 0);
    EXPECT_EQ(doc.DocValue(78, 0, 0), 0);
    doc.DocValue(82, 5, 0);
    EXPECT_EQ(doc.m_nOrtId, 5);  // the print option is the stored location id
    doc.DocValue(87, 0, 0);
    EXPECT_EQ(doc.m_nDruckFlag, 0);
    // This switch is kept outside the document, so the test turns it off again after proving that
    // it can be turned on.
    doc.DocValue(89, 1, 0);
    EXPECT_TRUE(SegmentWaermebilanzA());
    doc.DocValue(89, 0, 0);
    EXPECT_FALSE(SegmentWaermebilanzA());
    // The document already exists here, yet key 66 goes from 0 to 1: it follows the profile at the
    // time of the call, unlike the values taken over at construction.
    WriteMainProfile("[Material]\r\nWDWLuft=1\r\n");
    EXPECT_EQ(doc.DocValue(66, 0, 0), 1);
}

TEST_F(Doc, PointerKeysAreFullWidthAndCrossCast) {
    CKestrelDoc doc;
    // The casts on the expected side matter: with several base classes, the address of a base part
    // can differ from that of the whole object, and the key must answer the CObject part.
    EXPECT_EQ(ptr<archive::CObject>(doc.DocValue(37, 0, 0)), static_cast<archive::CObject*>(&doc));
    EXPECT_EQ(ptr<archive::CObject>(doc.DocValue(51, 0, 0)), static_cast<archive::CObject*>(&doc.m_AufBau));
    EXPECT_EQ(ptr<void>(doc.DocValue(3, 0, 0)), static_cast<void*>(&doc.m_arrWaerme));

    // The layers below reach the document and its structure through the query.
    EXPECT_EQ(AktivesDokument(), static_cast<IKestrelDocWerte*>(&doc));
    EXPECT_EQ(AktiveAufBauE(), static_cast<const IAufBauEWerte*>(&doc.m_AufBau));
    EXPECT_EQ(AktiveAufBauEMehrfach(), static_cast<const IAufBauEMehrfach*>(&doc.m_AufBau));
    // Set after construction and read back through the interface, so the layers below see the live
    // field and not a snapshot.
    doc.m_Projekt.m_dStandortHoehe = 612.0;
    EXPECT_EQ(AktivesDokument()->GetStandortHoehe(), 612.0);

    // Pointer arguments keep all 64 bits.
    double t = 31.25;
    // On a 64-bit system a stack address normally needs more than 32 bits, so cutting it anywhere
    // on the way would lose the value. 31.25 is exact in binary, which allows the comparison with
    // EXPECT_EQ.
    auto* high = reinterpret_cast<double*>(&t);
    doc.DocValue(75, 1, reinterpret_cast<std::intptr_t>(high));
    EXPECT_EQ(dbl(doc.DocValue(73, 1, 0)), 31.25);
}

TEST_F(Doc, HeatGeneratorKeys) {
    CKestrelDoc doc;
    EXPECT_EQ(doc.DocValue(4, 1, 1), 3);  // nothing matches
    EXPECT_EQ(doc.DocValue(11, 0, 0), 1);  // also without heat generators
    const int gas = AddFuel(1, 3);
    const int oil = AddFuel(3, 7);
    const int wood = AddFuel(4, 2);
    addWaerme(doc, 1, 1, oil);
    // Faulty on purpose: key 4 answers 3 for it, the same as for a generator that does not exist,
    // while keys 0, 12 and 79 still take it into account.
    addWaerme(doc, 1, 2, gas, kStatusFaulty);
    addWaerme(doc, 2, 1, wood);
    struct Case {
        std::intptr_t a, b, answer;
    };
    // In order: oil, the faulty gas one, wood, then two pairs that match no generator.
    for (const Case& c : {Case{1, 1, 1}, Case{1, 2, 3}, Case{2, 1, 0}, Case{2, 2, 3}, Case{0, 0, 3}})
        EXPECT_EQ(doc.DocValue(4, c.a, c.b), c.answer) << c.a << "." << c.b;
    EXPECT_EQ(doc.DocValue(0, 0, 0), 1);  // the gas one burns fuel 3
    EXPECT_EQ(doc.DocValue(11, 0, 0), 0);
    EXPECT_EQ(doc.DocValue(12, 0, 0), 1);  // a faulty one counts: its status is not 0
    EXPECT_EQ(doc.DocValue(79, 0, 0), 3);
    EXPECT_EQ(txt(doc.DocValue(5, 1, 1)), "");
    EXPECT_EQ(dbl(doc.DocValue(88, 1, 0)), 0.0);

    // Key 24: the connecting piece behind heat generator (1, 1).
    TestRohr* verb = addVerb(doc);
    verb->klappe = 3;
    // Key 24 finds the piece through this link to its predecessor. Generator (2, 1) exists as
    // well, but no piece points to it, so its answer is 0.
    verb->m_pVor = doc.m_arrWaerme[0].get();
    EXPECT_EQ(doc.DocValue(24, 1, 1), 3);
    EXPECT_EQ(doc.DocValue(24, 2, 1), 0);
}

TEST_F(Doc, ChimneyLengthKeys) {
    CKestrelDoc doc;
    EXPECT_EQ(dbl(doc.DocValue(68, 0, 0)), 0.0);
    TestRohr* a = addSchorn(doc, 1, 0.0, 0.0, 0.0);  // empty: counts 3.0 in key 23
    // The lengths are exact in binary, so the sums in millimetres come out whole before they are
    // truncated.
    TestRohr* b = addSchorn(doc, 3, 0.5, 6.125, 4.25);
    a->imFreien = 1.5;
    b->kalt = 2.0;
    // 3.0 for the empty section + 4.25 height + 0.5 over the shaft = 7.75 m, answered as 7750.
    EXPECT_EQ(doc.DocValue(23, 0, 0), 7750);
    // Here the empty section adds nothing: 6.125 length + 0.5 over the shaft = 6.625 m.
    EXPECT_EQ(doc.DocValue(22, 0, 0), 6625);
    // The 1.5 m in the open of one section and the 2.0 m cold of the other.
    EXPECT_EQ(dbl(doc.DocValue(68, 0, 0)), 3.5);
    // The number of the last section, not the count, which is 2.
    EXPECT_EQ(doc.DocValue(48, 0, 0), 3);
    // The sum is now 7.7509 m or 7750.9 mm, which rounding would make 7751.
    b->H = 4.2509;  // truncated, not rounded
    EXPECT_EQ(doc.DocValue(23, 0, 0), 7750);
}

TEST_F(Doc, SectionByKindKeys) {
    CKestrelDoc doc;
    auto addr = [](const CModul* m) { return reinterpret_cast<std::intptr_t>(m); };
    TestRohr* s1 = addSchorn(doc, 1);
    TestRohr* s2 = addSchorn(doc, 2);
    TestRohr* v1 = addVerb(doc);

    EXPECT_EQ(doc.DocValue(58, 2, 0), addr(s2));  // two sections, no top extension
    doc.m_AufBau.m_Aufsatz.SetValue(1);
    EXPECT_EQ(doc.DocValue(58, 2, 0), 0);  // the second one is the top extension
    // The third section takes over the place of the top extension, which makes the second an
    // ordinary section again.
    TestRohr* s3 = addSchorn(doc, 3);
    EXPECT_EQ(doc.DocValue(58, 2, 0), addr(s2));
    EXPECT_EQ(doc.DocValue(58, 1, 0), 0);  // one connecting piece
    TestRohr* v2 = addVerb(doc, 2);
    EXPECT_EQ(doc.DocValue(58, 1, 0), addr(v2));
    EXPECT_EQ(doc.DocValue(58, 3, 0), 0);

    // The same number selects differently from key to key: 6 is the second section for key 55 but
    // the third for keys 56 and 49, and 2 is the first section for key 57.
    EXPECT_EQ(doc.DocValue(55, 1, 0), addr(v1));
    EXPECT_EQ(doc.DocValue(55, 6, 0), addr(s2));
    EXPECT_EQ(doc.DocValue(56, 2, 0), 0);  // no third connecting piece
    EXPECT_EQ(doc.DocValue(56, 6, 0), addr(s3));
    EXPECT_EQ(doc.DocValue(57, 2, 0), addr(s1));
    EXPECT_EQ(doc.DocValue(49, 1, 0), addr(v2));
    EXPECT_EQ(doc.DocValue(49, 2, 0), 0);  // a missing element: not there, no exception
    EXPECT_EQ(doc.DocValue(49, 4, 0), addr(s1));
    EXPECT_EQ(doc.DocValue(49, 6, 0), addr(s3));
    // Destroys the second connecting piece; v2 dangles from here on and must not be used.
    doc.m_arrVerb.pop_back();
    EXPECT_EQ(doc.DocValue(49, 1, 0), addr(v1));  // the first when there is only one

    v1->m_nLuftFuehrung = 3;
    EXPECT_EQ(doc.DocValue(45, 0, 0), 3);
    v1->m_pZweig = s1;
    v1->klappe = 4;
    v1->klappeWert2 = 999.0;
    // The limit is inclusive: 999 is still too little, 1000 is enough.
    EXPECT_EQ(doc.DocValue(63, addr(s1), 0), 0);
    v1->klappeWert2 = 1000.0;
    EXPECT_EQ(doc.DocValue(63, addr(s1), 0), 1);
    EXPECT_EQ(doc.DocValue(63, 0, 0), 0);
    v1->m_pVor = s2;
    EXPECT_EQ(doc.DocValue(70, addr(s2), 0), addr(v1));
    EXPECT_EQ(doc.DocValue(70, addr(s3), 0), 0);
    EXPECT_EQ(doc.DocValue(34, 0, 0) != 0, true);  // a chimney section exists: the text key answers
}

TEST_F(Doc, AirTemperatureAndMaxDistanceKeys) {
    WriteMainProfile("[Global]\r\nMaxDistance=0.7\r\n");
    CKestrelDoc doc;
    // Key 73 reads the stored value of a set, key 76 the one to use, with the fallback to set 0.
    // Key 75 stores: the set in a, the address of the double in b.
    EXPECT_EQ(dbl(doc.DocValue(73, 1, 0)), 13.5);
    EXPECT_EQ(dbl(doc.DocValue(73, 2, 0)), 24.0);
    double v = -999.0;
    doc.DocValue(75, 1, reinterpret_cast<std::intptr_t>(&v));
    EXPECT_EQ(dbl(doc.DocValue(76, 1, 0)), 24.0);  // falls back to set 0
    // The low 16 bits hold the set, the high ones the step, so this is set 1 at step 7. The
    // fallback gives 24.0 for a wrong set too; the 18.0 below tells them apart.
    EXPECT_EQ(dbl(doc.DocValue(76, 1 | (7 << 16), 0)), 24.0);
    v = 18.0;
    doc.DocValue(75, 1, reinterpret_cast<std::intptr_t>(&v));
    EXPECT_EQ(dbl(doc.DocValue(76, 1 | (7 << 16), 0)), 18.0);  // the step in the high half is not the set
    EXPECT_EQ(dbl(doc.DocValue(76, 0, 0)), 24.0);
    doc.DocValue(75, 0, 0);  // no double: nothing stored
    EXPECT_EQ(dbl(doc.DocValue(73, 0, 0)), 24.0);

    // One static double serves all double keys; it is reset at every call.
    const std::intptr_t shared = doc.DocValue(73, 1, 0);
    // Any call will do, even one that answers no double: the address kept in shared now reads 0.0.
    // A caller must copy the value before asking again.
    doc.DocValue(2, 0, 0);
    EXPECT_EQ(dbl(shared), 0.0);

    // Multiple occupancy has to be tested first, because in mode 0 key 74 changes the field itself
    // from 0.7 to 0.4 and the profile's value is gone.
    doc.m_nBelegungsModus = 1;
    EXPECT_EQ(dbl(doc.DocValue(74, 0, 0)), 0.7);  // multiple occupancy leaves it
    doc.m_nBelegungsModus = 0;
    double* maxDistance = ptr<double>(doc.DocValue(74, 0, 0));
    EXPECT_EQ(*maxDistance, 0.4);
    // Key 74 answers the address of the member, not of the shared double, so this pointer keeps
    // its value across later calls.
    EXPECT_EQ(maxDistance, &doc.m_dMaxDistance);
    EXPECT_EQ(dbl(doc.DocValue(10, 0, 0)), 1.5);
}

TEST_F(Doc, OccupancyModeKeys) {
    CKestrelDoc doc;
    CAufBauE& s = doc.m_AufBau;
    CWShort items[12];
    // Row i is to receive i + 2, so each copied row can be told from its neighbours and from the
    // default: row 2 gets 4, row 4 gets 6.
    for (int i = 0; i < 12; ++i) items[i].SetValue(i + 2);
    const auto array = reinterpret_cast<std::intptr_t>(items);

    // Keys 85 and 84 answer the mode as it was before the call: 0 here, 1 for the later calls of
    // 85, then 1 and 0 for the two calls of 84.
    EXPECT_EQ(doc.DocValue(85, 1, array), 0);  // a count of 1: only the mode
    EXPECT_EQ(doc.DocValue(2, 0, 0), 1);
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 1);
    EXPECT_EQ(s.BelegAnzWrz(0), 1);
    EXPECT_EQ(doc.DocValue(85, 0, 0), 1);
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 1);

    EXPECT_EQ(doc.DocValue(85, 3, array), 1);
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 3);
    EXPECT_EQ(s.BelegAnzWrz(0), 2);
    EXPECT_EQ(s.BelegAnzWrz(2), 4);
    // A count of 3 fills rows 0 to 2; the fourth array entry, 5, must not be taken over.
    EXPECT_EQ(s.BelegAnzWrz(3), 0);

    EXPECT_EQ(doc.DocValue(85, 12, array), 1);  // more than the rows: the rows only
    EXPECT_EQ(s.BelegAnzWrz(4), 6);
    EXPECT_EQ(doc.DocValue(85, 4, 0), 1);  // no array: the count only
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 4);

    // Going back to single occupancy also resets the count, from 4 to 1.
    EXPECT_EQ(doc.DocValue(84, 0, 0), 1);
    EXPECT_EQ(doc.DocValue(2, 0, 0), 0);
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 1);
    EXPECT_EQ(doc.DocValue(84, 0, 0), 0);
}

TEST_F(Doc, KeysThatUpdateTheViews) {
    CKestrelDoc doc;
    doc.m_nBerechnet = 1;
    // The calculated state is held twice, in the document and in a global flag; key 18 must clear
    // both.
    SetCalculatedFlag(1);
    doc.DocValue(18, 0, 0);
    EXPECT_EQ(doc.m_nBerechnet, 0);
    EXPECT_EQ(CalculatedFlag(), 0);
    doc.m_AufBau.m_OhneIteration.SetValue(1);
    doc.m_AufBau.m_MaxUnterdruck.At(2, 3).SetValue(1);
    EXPECT_EQ(doc.DocValue(92, 0, 0), 0);
    doc.DocValue(93, 0, 0);
    EXPECT_EQ(doc.DocValue(92, 0, 0), 1);

    const std::deque<ViewMessage> sent = doc.OwnViewQueue().Take();
    // An assertion that stops the test, since the lines below index both entries. The first comes
    // from key 18, the second from key 93; reading key 92 sends nothing.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (ViewMessage{ViewMessage::Kind::UpdateAllViews, 0, 0, 0, ViewHint::kRefresh}));
    EXPECT_EQ(sent[1].hint, ViewHint::kAufbauGeaendert);

    // An attached view answers instead of the own queue.
    ViewQueue view;
    int updates = 0;
    view.SetSendHandler([&](const ViewMessage& m) {
        // The comparison adds 1 for an update of all views and 0 for other messages.
        updates += m.kind == ViewMessage::Kind::UpdateAllViews;
        return std::intptr_t{0};
    });
    doc.AttachView(&view);
    doc.SetModifiedFlag(true);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(doc.OwnViewQueue().Empty());
    // Needed before the scope ends: view is destroyed before doc, whose destructor would otherwise
    // still hold a pointer to it.
    doc.AttachView(nullptr);
}

TEST_F(Doc, Key86SetsTheOutsideAirTemperatures) {
    CKestrelDoc doc;
    double t = -12.0;
    // The address goes in a here, whereas key 75 expects it in b.
    doc.DocValue(86, reinterpret_cast<std::intptr_t>(&t), 0);
    for (const CWDouble& item : doc.m_AufBau.m_Grunddaten.m_dTl) {
        EXPECT_EQ(item.GetValue(), -12.0);
        EXPECT_EQ(item.GetState(), kStateUser);
    }
    EXPECT_EQ(doc.m_AufBau.m_Grunddaten.GetTlAktuell(), -12.0);
    // Nothing is checked afterwards; the call only has to return without reading through null.
    doc.DocValue(86, 0, 0);  // no double: nothing
}

// --- The general transfer file --------------------------------------------------

std::string readIni(const std::filesystem::path& file, std::string_view section, std::string_view key) {
    // The default text tells a missing key from one that is present but empty, which answers "".
    return profile::ReadString(file.string(), section, key, "<fehlt>");
}

TEST_F(Doc, Key54WritesTheGeneralTransferFile) {
    CKestrelDoc doc;
    CProjekt& p = doc.m_Projekt;
    p.m_Nummer.SetValue("2024-17");
    p.m_Bearbeiter.SetValue("Jörg Müller");
    p.m_Datum.SetValue("03.05.2024");
    p.m_EName1.SetValue("Bäckerei Kranz");
    p.m_EPlz.SetValue("79098");
    p.m_SOrt.SetValue("Freiburg");
    doc.m_AufBau.m_Grunddaten.m_dGeoHoehe.SetValue(278.5);
    doc.m_Bemerkung.SetValue("erste\r\n\r\ndritte");

    const std::filesystem::path file = dir() / "qmt_allgemein.ini";
    WriteFile(file, "[Alt]\r\nX=1\r\n");
    EXPECT_EQ(doc.DocValue(54, 0, 0), 0);
    // Drops what the profile functions have cached, so that the checks read the file as it now is
    // on disk.
    profile::ForgetCachedFiles();
    EXPECT_EQ(readIni(file, "Alt", "X"), "<fehlt>");  // the old file is gone
    EXPECT_EQ(readIni(file, "Projekt", "PNr"), "2024-17");
    EXPECT_EQ(readIni(file, "Projekt", "Bearbeiter"), "Jörg Müller");
    EXPECT_EQ(readIni(file, "Projekt", "datum"), "03.05.2024");
    EXPECT_EQ(readIni(file, "Empfaenger", "Name1"), "Bäckerei Kranz");
    EXPECT_EQ(readIni(file, "Empfaenger", "PLZ"), "79098");
    EXPECT_EQ(readIni(file, "Empfaenger", "Name2"), "");
    EXPECT_EQ(readIni(file, "Standort", "Ort"), "Freiburg");
    EXPECT_EQ(readIni(file, "Standort", "GEO"), "278.5");
    // The empty middle line keeps its number, so the third line of the remark does not move up to
    // Zeile2.
    EXPECT_EQ(profile::KeyNames(file.string(), "Bemerkung"), (std::vector<std::string>{"Zeile1", "Zeile2", "Zeile3"}));
    EXPECT_EQ(readIni(file, "Bemerkung", "Zeile2"), "");
    EXPECT_EQ(readIni(file, "Bemerkung", "Zeile3"), "dritte");

    // Outside programs read Windows-1252 with CRLF line ends.
    const std::string bytes = ReadFile(file);
    EXPECT_NE(bytes.find("Bearbeiter=J\xF6rg M\xFCller\r\n"), std::string::npos);
    // rfind from position 0 tests the beginning of the file: no byte may precede the first
    // section.
    EXPECT_EQ(bytes.rfind("[Projekt]\r\nPNr=2024-17\r\n", 0), 0u);

    // The closing line break does not start a third line.
    doc.m_Bemerkung.SetValue("a\r\nb\r\n");
    doc.DocValue(54, 0, 0);
    profile::ForgetCachedFiles();
    EXPECT_EQ(profile::KeyNames(file.string(), "Bemerkung").size(), 2u);
    doc.m_Bemerkung.SetValue("");
    doc.DocValue(54, 0, 0);
    profile::ForgetCachedFiles();
    EXPECT_TRUE(profile::KeyNames(file.string(), "Bemerkung").empty());
}

TEST_F(Doc, Key54LeavesOutWhatTheFileCannotHold) {
    CKestrelDoc doc;
    doc.m_Projekt.m_Nummer.SetValue("Nr. \u20AC 5");  // the euro sign exists in Windows-1252
    doc.m_Projekt.m_EName1.SetValue("\u4E2D");        // a character it lacks
    doc.DocValue(54, 0, 0);
    const std::filesystem::path file = dir() / "qmt_allgemein.ini";
    profile::ForgetCachedFiles();
    EXPECT_EQ(readIni(file, "Projekt", "PNr"), "Nr. \u20AC 5");
    // The key is left out altogether, while the empty Name2 below is written with an empty value.
    EXPECT_EQ(readIni(file, "Empfaenger", "Name1"), "<fehlt>");
    EXPECT_EQ(readIni(file, "Empfaenger", "Name2"), "");
}

// --- Services -----------------------------------------------------------------------

TEST_F(Doc, SystemDescriptionAndPlaceholders) {
    CKestrelDoc doc;
    CAufBauE& s = doc.m_AufBau;
    // The argument is a set of bits: 1 gives the pressure part, 2 the location and operation, 3
    // both, 0 an empty text.
    EXPECT_EQ(doc.FormatAnlagenText(1), "Abgasanlage Unterdruck");
    EXPECT_EQ(doc.FormatAnlagenText(2), "im Gebäude, trockene Betriebsweise, raumluftabhängig");
    EXPECT_EQ(doc.FormatAnlagenText(0), "");
    s.m_Ueberdruck.SetValue(1);
    s.m_Lage.SetValue(2);
    s.m_Feucht.SetValue(1);
    s.m_Zuluft.SetValue(1);
    EXPECT_EQ(doc.FormatAnlagenText(3),
              "Abgasanlage Überdruck , freistehend, feuchte Betriebsweise, raumluftunabhängig");
    s.m_Lage.SetValue(5);
    EXPECT_EQ(doc.FormatAnlagenText(2), ", feuchte Betriebsweise, raumluftunabhängig");

    // Only the first occurrence is replaced; the name is passed without its @ signs.
    EXPECT_EQ(CKestrelDoc::ReplacePlaceholder("NR", "17", "a @NR@ b @NR@"), "a 17 b @NR@");
    EXPECT_EQ(CKestrelDoc::ReplacePlaceholder("NR", "17", "nichts"), "nichts");

    CWDouble d, w1, w2;
    d.SetValue(0.2);
    w1.SetValue(0.3);
    w2.SetValue(0.4);
    EXPECT_EQ(CKestrelDoc::FormatQuerschnitt(0, d, w1, w2), "rund : " + d.GetText(false) + " " +
                                                                 std::string(d.GetUnitName()));
    // The rectangular text takes its sides from w1 and w2 but its unit from d.
    EXPECT_EQ(CKestrelDoc::FormatQuerschnitt(2, d, w1, w2),
              "rechteckig : " + w1.GetText(false) + " x " + w2.GetText(false) + " " + std::string(d.GetUnitName()));
    EXPECT_EQ(CKestrelDoc::FormatQuerschnitt(4, d, w1, w2), "");
}

TEST_F(Doc, DestructorRemembersTheLastSavedProject) {
    {
        // The entry is written by the destructor, hence a scope of its own for each document. The
        // saved one comes last, because its entry would spoil the checks for none.
        CKestrelDoc fresh;  // new and unsaved: no entry
    }
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "LstPrj", "<keins>"), "<keins>");
    {
        CKestrelDoc temp;
        // A name with an asterisk leaves no entry, although the path is set.
        temp.SetPathName("/tmp/Entwurf*.qv1");
    }
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "LstPrj", "<keins>"), "<keins>");
    {
        CKestrelDoc saved;
        saved.SetPathName("/home/plan/Haus.qv1");
    }
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "LstPrj", "<keins>"), "/home/plan/Haus.qv1");
}

// --- The registry ------------------------------------------------------------------

TEST_F(Doc, QueryTargetsDesignatedThenWindowThenNewestUserDocument) {
    EXPECT_EQ(CKestrelApp::QueryActiveDocument(37), 0);  // no document
    CKestrelDoc first;
    CKestrelDoc second;
    CKestrelDoc copy(DocRole::Kopie);
    auto target = [] { return ptr<archive::CObject>(CKestrelApp::QueryActiveDocument(37)); };
    EXPECT_EQ(target(), &second);  // the copy never takes the fallback
    // Two, not three: the copy is not listed among the documents.
    EXPECT_EQ(CDocumentRegistry::Instance().Documents().size(), 2u);

    CDocumentRegistry::Instance().SetFrameDocument(&first);
    EXPECT_EQ(target(), &first);
    {
        // The designation ends with the scope, and the frame's document answers again.
        ScopedActiveDocument loading(copy);
        EXPECT_EQ(target(), &copy);  // designated explicitly: asked first
    }
    EXPECT_EQ(target(), &first);

    {
        CKestrelDoc third;
        // The document is destroyed while still designated; the registry has to forget it by
        // itself.
        CDocumentRegistry::Instance().SetActiveDocument(&third);
        EXPECT_EQ(target(), &third);
    }
    {
        auto gone = std::make_unique<CKestrelDoc>(DocRole::Kopie);
        ScopedActiveDocument outer(*gone);
        {
            ScopedActiveDocument inner(second);
            // inner has remembered this document as the one to restore. When it ends it must not
            // bring back the dangling pointer, so nothing is designated afterwards.
            gone.reset();  // the outer document goes while the inner one is designated
        }
        EXPECT_EQ(CDocumentRegistry::Instance().GetActiveDocument(), nullptr);
    }
    // A destroyed document is never the target.
    EXPECT_EQ(CDocumentRegistry::Instance().GetActiveDocument(), nullptr);
    EXPECT_EQ(target(), &first);
}

TEST_F(Doc, ViewQueueDrainsInOrder) {
    ViewQueue q;
    q.PostCommand(ViewMsg::kCmdBerechnen);
    q.PostMessage(ViewMsg::kDlgCloseMessage, 1, -1);
    // Without a send handler the message is queued like a posted one and the answer is 0.
    EXPECT_EQ(q.SendMessage(ViewMsg::kSelectComponent, 5, 2), 0);
    q.UpdateAllViews(ViewHint::kBerechnet);
    std::vector<std::string> seen;
    const std::size_t n = q.Drain([&](const ViewMessage& m) {
        seen.push_back(ToString(m));
        // Posts into the queue while it is being drained. The new command goes to the end, after
        // the update, and counts in n: 4 + 1 = 5. It posts nothing further itself, so the run
        // ends.
        if (m.id == ViewMsg::kCmdBerechnen) q.PostCommand(ViewMsg::kCmdOptimieren);  // handled in the same run
    });
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(seen, (std::vector<std::string>{"post command 40005", "post 0xC000 (1, -1)", "send 0x407 (5, 2)",
                                              "update all views, hint 1", "post command 40014"}));
    EXPECT_TRUE(q.Empty());
}

}  // namespace
}  // namespace kestrel::test
