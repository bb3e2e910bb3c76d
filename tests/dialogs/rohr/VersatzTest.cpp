// The offset worked out without widgets: the pairs of given values, the
// rounding, L or H by the mode, and the three ways it fails. The expected
// numbers are the trigonometry of the inclined part, worked out by hand.
#include "dialogs/rohr/Versatz.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::test {
namespace {

Versatz Gegeben(int modus, double L, double H) {
    Versatz v;
    v.modus = modus;
    v.L = L;
    v.H = H;
    return v;
}

// alpha 30 and v 1 with H 10 given: l = 1 / sin 30 = 2, h = 2 cos 30 = 1.732,
// L = 2 + (10 - 1.73) = 10.27.
TEST(Versatz, AngleAndDisplacementGiveLengthRiseAndL) {
    Versatz v = Gegeben(1, 0.0, 10.0);
    v.alpha = 30.0;
    v.v = 1.0;
    v.l = 7.0;  // to be determined: its old value goes
    v.alphaGegeben = v.vGegeben = true;
    ASSERT_EQ(ErmittleVersatz(v), VersatzErgebnis::kErmittelt);
    EXPECT_DOUBLE_EQ(v.l, 2.00);
    EXPECT_DOUBLE_EQ(v.h, 1.73);
    EXPECT_DOUBLE_EQ(v.L, 10.27);
    EXPECT_DOUBLE_EQ(v.H, 10.0);
    EXPECT_DOUBLE_EQ(v.alpha, 30.0);
}

// Every pair, in mode 2 (L 12 given, H follows as L + h - l). The inclined
// part is l 5, alpha 36.87 (3-4-5 triangle: v 3, h 4), rounded to 1/100 and alpha to 1/10.
TEST(Versatz, EveryPairOfGivenValues) {
    struct Fall {
        const char* name;
        bool a, v, l, h;
        double alpha, vv, ll, hh;  // the two given ones count
        double alphaErwartet, vErwartet, lErwartet, hErwartet;
    };
    const double alpha = std::atan2(3.0, 4.0) * 180.0 / 3.141592654;  // 36.8699 degrees
    const Fall faelle[] = {
        {"alpha, l", true, false, true, false, alpha, 0, 5, 0, 36.9, 3.00, 5.00, 4.00},
        {"alpha, h", true, false, false, true, alpha, 0, 0, 4, 36.9, 3.00, 5.00, 4.00},
        {"v, l", false, true, true, false, 0, 3, 5, 0, 36.9, 3.00, 5.00, 4.00},
        {"v, h", false, true, false, true, 0, 3, 0, 4, 36.9, 3.00, 5.00, 4.00},
        {"l, h", false, false, true, true, 0, 0, 5, 4, 36.9, 3.00, 5.00, 4.00},
    };
    for (const Fall& f : faelle) {
        Versatz v = Gegeben(2, 12.0, 0.0);
        v.alphaGegeben = f.a;
        v.vGegeben = f.v;
        v.lGegeben = f.l;
        v.hGegeben = f.h;
        v.alpha = f.alpha;
        v.v = f.vv;
        v.l = f.ll;
        v.h = f.hh;
        ASSERT_EQ(ErmittleVersatz(v), VersatzErgebnis::kErmittelt) << f.name;
        EXPECT_NEAR(v.alpha, f.alphaErwartet, 1e-9) << f.name;
        EXPECT_NEAR(v.v, f.vErwartet, 1e-9) << f.name;
        EXPECT_NEAR(v.l, f.lErwartet, 1e-9) << f.name;
        EXPECT_NEAR(v.h, f.hErwartet, 1e-9) << f.name;
        EXPECT_NEAR(v.H, 12.0 + 4.0 - 5.0, 1e-9) << f.name;
        EXPECT_DOUBLE_EQ(v.L, 12.0) << f.name;
    }
}

TEST(Versatz, NotExactlyTwoGivenChangesNothing) {
    for (int anzahl : {0, 1, 3, 4}) {
        Versatz v = Gegeben(1, 4.0, 10.0);
        v.alpha = 30.0;
        v.v = 1.0;
        v.l = 2.0;
        v.h = 1.5;
        v.alphaGegeben = anzahl >= 1;
        v.vGegeben = anzahl >= 2;
        v.lGegeben = anzahl >= 3;
        v.hGegeben = anzahl >= 4;
        EXPECT_EQ(ErmittleVersatz(v), VersatzErgebnis::kNichtZweiGegeben) << anzahl;
        EXPECT_EQ(v.L, 4.0);
        EXPECT_EQ(v.l, 2.0);
        EXPECT_EQ(v.h, 1.5);
    }
}

// L 1 given in mode 2 with alpha 30, v 1: l 2 is longer than the section,
// H = 1 + 1.73 - 2 = 0.73 lies below h. The values to determine go back to 0.
TEST(Versatz, LengthNotAboveTheInclinedPartIsInconclusive) {
    Versatz v = Gegeben(2, 1.0, 3.0);
    v.alpha = 30.0;
    v.v = 1.0;
    v.l = 9.0;
    v.h = 9.0;
    v.alphaGegeben = v.vGegeben = true;
    EXPECT_EQ(ErmittleVersatz(v), VersatzErgebnis::kUnschluessig);
    EXPECT_EQ(v.l, 0.0);
    EXPECT_EQ(v.h, 0.0);
    EXPECT_EQ(v.alpha, 30.0);
    EXPECT_EQ(v.v, 1.0);
    EXPECT_NEAR(v.H, 0.73, 1e-9);

    // A computed angle goes too.
    Versatz w = Gegeben(2, 1.0, 3.0);
    w.v = 1.0;
    w.h = 1.0;
    w.vGegeben = w.hGegeben = true;
    EXPECT_EQ(ErmittleVersatz(w), VersatzErgebnis::kUnschluessig);
    EXPECT_EQ(w.alpha, 0.0);
    EXPECT_EQ(w.l, 0.0);
}

// Two given but one of them 0: no pair works anything out. Before, the
// values to determine and L stayed at the 0 they were set to, without a word;
// now everything is as before and the user is told. The same for a side
// longer than the inclined part, where asin and acos give no number.
TEST(Versatz, NothingWorkedOutKeepsTheValuesAsBefore) {
    struct Fall {
        const char* name;
        double alpha, vv, ll, hh;
        bool a, v, l, h;
    };
    const Fall faelle[] = {
        {"alpha given, v typed as 0", 30.0, 0.0, 2.5, 1.8, true, true, false, false},
        {"v above l", 0.0, 3.0, 2.0, 1.8, false, true, true, false},
        {"h above l", 0.0, 1.0, 2.0, 2.5, false, false, true, true},
    };
    for (const Fall& f : faelle) {
        Versatz v = Gegeben(1, 6.0, 5.0);
        v.alpha = f.alpha;
        v.v = f.vv;
        v.l = f.ll;
        v.h = f.hh;
        v.alphaGegeben = f.a;
        v.vGegeben = f.v;
        v.lGegeben = f.l;
        v.hGegeben = f.h;
        EXPECT_EQ(ErmittleVersatz(v), VersatzErgebnis::kUnschluessig) << f.name;
        EXPECT_EQ(v.alpha, f.alpha) << f.name;
        EXPECT_EQ(v.v, f.vv) << f.name;
        EXPECT_EQ(v.l, f.ll) << f.name;
        EXPECT_EQ(v.h, f.hh) << f.name;
        EXPECT_EQ(v.L, 6.0) << f.name;
        EXPECT_EQ(v.H, 5.0) << f.name;
    }
}

}  // namespace
}  // namespace kestrel::test
