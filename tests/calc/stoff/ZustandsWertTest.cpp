// A property of a calculation state is stored, read and shown as the value
// item of the same fields is.

#include "calc/stoff/ZustandsWert.h"

#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrel {
namespace {

template <class T>
std::vector<std::uint8_t> Bytes(T& item) {
    auto ar = archive::CArchive::ForStoring("x.qv1");
    item.Serialize(ar);
    return ar.TakeBytes();
}

TEST(ZustandsWert, StoredReadAndShownAsTheValueItem) {
    CWDouble muster;
    muster.SetValue(-12.34567);
    muster.SetState(kStateResult);
    muster.SetUnit(7);
    muster.SetStoredFlag(0);
    auto in = archive::CArchive::ForLoading(Bytes(muster), "x.qv1");
    CZustandsWert wert;
    wert.Serialize(in);
    EXPECT_EQ(wert.GetValue(), -12.34567);
    EXPECT_EQ(wert.GetState(), kStateResult);
    EXPECT_EQ(wert.GetUnit(), 7);
    EXPECT_EQ(wert.GetStoredFlag(), 0);
    EXPECT_EQ(Bytes(wert), Bytes(muster));

    // A fresh one stores what a fresh value item stores.
    CWDouble leerWert;
    CZustandsWert leer;
    EXPECT_EQ(Bytes(leer), Bytes(leerWert));

    const int berechnet = CalculatedFlag();
    SetCalculatedFlag(1);  // a result shows its number
    for (const double v : {0.0, 1.5, -0.00001, 123456.789}) {
        CWDouble item;
        item.SetValue(v);
        item.SetState(kStateResult);
        CZustandsWert z;
        z.SetValue(v);
        z.SetState(kStateResult);
        EXPECT_EQ(z.GetText(false), item.GetText(false)) << v;
        EXPECT_EQ(z.GetCompactText(true), item.GetCompactText(true)) << v;
        EXPECT_EQ(z.AlsWert().GetText(true), item.GetText(true)) << v;
    }
    SetCalculatedFlag(berechnet);
}

}  // namespace
}  // namespace kestrel
