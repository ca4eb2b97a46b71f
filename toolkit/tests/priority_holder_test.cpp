// The read/write priority table shared by every holder of the process, and
// the two placeholder classes.
#include <gtest/gtest.h>

#include <cstring>

#include "CDiagCounters.h"
#include "CQVCPUPriorityHolder.h"
#include "CQVRWPriorityHolder.h"
#include "QVToolkitPlatform.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using resource_test::Create;

namespace {

class RWPriority : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& level : CQVRWPriorityHolder::Priorities) {
            level.m_nCount = 0;
            level.m_uLastTime = 0;
        }
        ASSERT_TRUE(holder);
    }

    int Enter(int level, IQVRWPriorityHolder* through = nullptr) {
        int granted = -1;
        EXPECT_EQ((through ? through : holder.get())->SetRWPriorityState(level, 1, &granted), S_OK);
        return granted;
    }
    int Leave(int level) {
        int granted = -1;
        EXPECT_EQ(holder->SetRWPriorityState(level, 0, &granted), S_OK);
        return granted;
    }
    static std::int32_t Count(int level) { return CQVRWPriorityHolder::Priorities[level].m_nCount; }
    // Makes level's last entry lie ago milliseconds in the past.
    static void Age(int level, std::uint64_t ago) {
        CQVRWPriorityHolder::Priorities[level].m_uLastTime = GetPerformanceCounterInMS() - ago;
    }

    qv::QVSmartPtr<IQVRWPriorityHolder> holder = Create<CQVRWPriorityHolder, IQVRWPriorityHolder>();
};

TEST_F(RWPriority, AnActiveHigherLevelKeepsLowerEntriesOut) {
    EXPECT_EQ(Enter(3), 1);
    EXPECT_EQ(Enter(2), 0);
    EXPECT_EQ(Count(2), 0) << "a refused entry is not counted";
    EXPECT_EQ(Enter(3), 1) << "the same level is not kept out";
    EXPECT_EQ(Enter(4), 1) << "nor a higher one";
    EXPECT_EQ(Count(3), 2);
}

TEST_F(RWPriority, AHigherLevelCountsAsAbandonedAfter2000ms) {
    struct Case {
        std::uint64_t ago;
        int granted;
    };
    constexpr Case cases[] = {
        {1000, 0},  // well inside the window
        {2000, 1},  // the window has just closed
        {60000, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(Enter(3), 1);
        Age(3, c.ago);
        EXPECT_EQ(Enter(2), c.granted) << c.ago;
        EXPECT_EQ(Count(3), c.granted ? 0 : 1) << "an abandoned level is reset, an active one kept; " << c.ago;
    }
}

TEST_F(RWPriority, ARefusedEntryResetsOnlyTheStaleLevelsBelowTheActiveOne) {
    ASSERT_EQ(Enter(5), 1);
    ASSERT_EQ(Enter(9), 1);
    ASSERT_EQ(Enter(12), 1);
    Age(5, 5000);
    Age(12, 5000);
    EXPECT_EQ(Enter(2), 0);
    EXPECT_EQ(Count(5), 0);
    EXPECT_EQ(Count(9), 1);
    EXPECT_EQ(Count(12), 1) << "the walk stopped at level 9";
}

TEST_F(RWPriority, Level16IsNeverRefused) {
    for (int level = 0; level < 16; ++level) ASSERT_EQ(Enter(level), 1) << level;
    EXPECT_EQ(Enter(16), 1);
    EXPECT_EQ(Enter(15), 0);
}

TEST_F(RWPriority, LeavesNeverTakeACountBelowZero) {
    EXPECT_EQ(Leave(7), 1);
    EXPECT_EQ(Count(7), 0);
    ASSERT_EQ(Enter(7), 1);
    ASSERT_EQ(Enter(7), 1);
    EXPECT_EQ(Leave(7), 1);
    EXPECT_EQ(Count(7), 1);
    EXPECT_EQ(Leave(7), 1);
    EXPECT_EQ(Leave(7), 1);
    EXPECT_EQ(Count(7), 0);
    EXPECT_EQ(Enter(6), 1) << "a level left by everyone keeps nobody out";
}

TEST_F(RWPriority, HoldersOfOneProcessShareTheTable) {
    auto other = Create<CQVRWPriorityHolder, IQVRWPriorityHolder>();
    ASSERT_TRUE(other);
    EXPECT_EQ(Enter(8, other.get()), 1);
    EXPECT_EQ(Enter(1), 0);
}

TEST_F(RWPriority, RefusesBadArguments) {
    int granted = 5;
    EXPECT_EQ(holder->SetRWPriorityState(3, 1, nullptr), E_POINTER);
    for (int level : {17, -1, INT32_MIN}) {
        EXPECT_EQ(holder->SetRWPriorityState(level, 1, &granted), E_INVALIDARG) << level;
        EXPECT_EQ(holder->SetRWPriorityState(level, 0, &granted), E_INVALIDARG) << level;
    }
    EXPECT_EQ(granted, 5);
}

// Each class answers IQVUnknown and its own interface, nothing else.
template <class Class, class Interface>
void ExpectOnlyItsInterface(const char* what) {
    auto object = Create<Class, Interface>();
    ASSERT_TRUE(object) << what;
    const qv::IID others[] = {IID_IQVRWPriorityHolder, IID_IQVCPUPriorityHolder, IID_IDiagCounters,
                              qv::IID_IQVMarshal, IID_IQVResourceServer};
    for (const qv::IID& iid : others) {
        void* out = reinterpret_cast<void*>(1);
        const HRESULT expected = iid == Interface::__uuid ? S_OK : E_NOINTERFACE;
        EXPECT_EQ(object->QueryInterface(iid, &out), expected) << what << " " << qv::guid_to_string(iid);
        EXPECT_EQ(out != nullptr, expected == S_OK);
        if (out) static_cast<qv::IQVUnknown*>(out)->Release();
    }
    qv::QVSmartPtr<qv::IQVUnknown> identity;
    EXPECT_EQ(object->QueryInterface(&identity), S_OK) << what;
}

TEST(PriorityPlaceholders, AnswerOnlyTheirOwnInterface) {
    ExpectOnlyItsInterface<CQVRWPriorityHolder, IQVRWPriorityHolder>("RW priority holder");
    ExpectOnlyItsInterface<CQVCPUPriorityHolder, IQVCPUPriorityHolder>("CPU priority holder");
    ExpectOnlyItsInterface<CDiagCounters, IDiagCounters>("diagnostic counters");
}

}  // namespace
