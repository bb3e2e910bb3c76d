/*
 * Checks class lookup by name, object creation and an archive round trip on three small classes
 * chained below CObject. The declare macros sit inside the classes and the implement macros at
 * global scope; together they supply the class records that both tests query. The first test reads
 * those records and walks their base links, the second creates objects from them and passes one
 * pipe's fields through a storing and then a loading archive.
 */
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrel::archive;

namespace {

// A small hierarchy as the project's model classes declare it.
class CTestModul : public CObject {
    KESTREL_DECLARE_DYNAMIC(CTestModul)
public:
    virtual double Flaeche() const = 0;
};

class CTestRohr : public CTestModul {
    KESTREL_DECLARE_DYNCREATE(CTestRohr);  // a trailing ";" is allowed
public:
    double Flaeche() const override { return m_dDurchmesser * m_dDurchmesser; }
    // Loading must take the fields in the order storing wrote them, number first and then text, so
    // a change to one branch needs the same change in the other.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_dDurchmesser << m_strName;
        else ar >> m_dDurchmesser >> m_strName;
    }
    double m_dDurchmesser = 0.0;
    std::string m_strName;
};

class CTestSchorn : public CTestRohr {
    KESTREL_DECLARE_DYNCREATE(CTestSchorn)
};

}  // namespace

// The third argument comes back as m_wSchema, 3 and 118 below. CTestModul uses the form without
// creation because its pure virtual Flaeche rules out an instance.
KESTREL_IMPLEMENT_DYNAMIC(CTestModul, CObject, 0)
KESTREL_IMPLEMENT_DYNCREATE(CTestRohr, CTestModul, 3)
KESTREL_IMPLEMENT_DYNCREATE(CTestSchorn, CTestRohr, 118);

namespace {

TEST(ObjectTest, RunTimeClassInformation) {
    const CRuntimeClass* rohr = CRuntimeClass::FromName("CTestRohr");
    ASSERT_EQ(rohr, KESTREL_RUNTIME_CLASS(CTestRohr));
    EXPECT_STREQ(rohr->m_lpszClassName, "CTestRohr");
    EXPECT_EQ(rohr->m_wSchema, 3u);
    EXPECT_EQ(rohr->m_pBaseClass, KESTREL_RUNTIME_CLASS(CTestModul));
    EXPECT_EQ(KESTREL_RUNTIME_CLASS(CTestSchorn)->m_wSchema, 118u);

    EXPECT_TRUE(rohr->IsDerivedFrom(KESTREL_RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(rohr->IsDerivedFrom(rohr));
    // The relation runs upwards only: a class counts as derived from itself, but not from its own
    // subclass.
    EXPECT_FALSE(rohr->IsDerivedFrom(KESTREL_RUNTIME_CLASS(CTestSchorn)));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), KESTREL_RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("ctestrohr"), nullptr);  // names are case-sensitive
    EXPECT_EQ(CRuntimeClass::FromName("CUnbekannt"), nullptr);
}

TEST(ObjectTest, CreationByName) {
    std::unique_ptr<CObject> obj = CRuntimeClass::CreateObject("CTestSchorn");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetRuntimeClass(), KESTREL_RUNTIME_CLASS(CTestSchorn));
    EXPECT_TRUE(obj->IsKindOf(KESTREL_RUNTIME_CLASS(CTestRohr)));
    EXPECT_TRUE(obj->IsKindOf(KESTREL_RUNTIME_CLASS(CTestModul)));
    EXPECT_FALSE(CObject().IsKindOf(KESTREL_RUNTIME_CLASS(CTestModul)));

    // Abstract classes and unknown names create nothing.
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestModul"), nullptr);
    EXPECT_EQ(KESTREL_RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CUnbekannt"), nullptr);

    // A created object serialises through its virtual Serialize.
    CTestRohr rohr;
    rohr.m_dDurchmesser = 0.2;
    rohr.m_strName = "Rauchrohr Ø 200";
    CArchive out = CArchive::ForStoring();
    rohr.Serialize(out);
    std::unique_ptr<CObject> copy = KESTREL_RUNTIME_CLASS(CTestRohr)->CreateObject();
    CArchive in = CArchive::ForLoading(out.TakeBytes());
    copy->Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    const auto& back = dynamic_cast<const CTestRohr&>(*copy);
    EXPECT_EQ(back.m_strName, "Rauchrohr Ø 200");
    // 0.2 * 0.2 is not exactly 0.04 in binary, hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(back.Flaeche(), 0.04);
}

}  // namespace
