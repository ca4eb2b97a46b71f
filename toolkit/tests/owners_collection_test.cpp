// The owners collection: its bound, uniqueness, name handling and removal,
// and filling it from a callback wrapper.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "qv/QVBSTR.h"
#include "CResourcesOwnersInfoCollection.h"
#include "QVToolkitPlatform.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using namespace resource_test;

namespace {

// A runtime string of exactly these bytes (NULs included); null for none.
qv::QVBSTR Text(std::string_view bytes) {
    // The length is passed on explicitly, so NUL bytes inside the text survive. The caller owns
    // the result and frees it with QVSysFreeString.
    return qv::qvbstrdet::AllocQVBSTR(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

std::string Bytes(qv::QVBSTR s) {
    // Copies by the string's recorded length and not up to the first NUL, so "before\0after" comes
    // back as 12 bytes. Entry also passes null strings, which have to come out as empty text.
    return std::string(reinterpret_cast<const char*>(s), qv::qvbstrdet::GetQVBSTRLength(s));
}

// A copy of one entry that outlives the strings it came from. The two flags are needed because a
// null string and an empty one both end up as empty text.
struct Record {
    qv::GUID guid = qv::GUID_NULL;
    std::string name;
    bool nameIsNull = false;
    std::uint32_t pid = 0;
    std::string info;
    bool infoIsNull = false;
};

class OwnersCollection : public ::testing::Test {
protected:
    // The member initializer has already created the collection by now; a failed creation stops
    // the test before anything uses the pointer.
    void SetUp() override { ASSERT_TRUE(collection); }

    // Adds a record whose texts are made and freed here: the collection
    // must keep its own copies.
    void Add(std::uint32_t pid, const char* name, const char* info = nullptr, qv::GUID guid = qv::GUID_NULL) {
        // A null argument stays a null string and isn't turned into an empty one, since the
        // collection is tested with both.
        qv::QVBSTR n = name ? Text(name) : nullptr;
        qv::QVBSTR i = info ? Text(info) : nullptr;
        // S_OK is expected even for a record that is dropped as a duplicate or for lack of room,
        // so a test can see the drop only through Count.
        EXPECT_EQ(collection->AddResourceOwnerInfo(guid, n, pid, i), S_OK);
        qv::QVSysFreeString(n);
        qv::QVSysFreeString(i);
    }
    std::uint32_t Count() {
        // Starts at a value no test expects, so a call that succeeded without writing the count
        // would be noticed.
        std::uint32_t n = 99;
        EXPECT_EQ(collection->GetRecordsCount(&n), S_OK);
        return n;
    }
    // Reads through GetOriginalEntry or GetEntry, which differ in how they return the name. Both
    // hand over strings that the caller owns, so they are copied into the record and freed before
    // it returns.
    Record Entry(std::uint32_t index, bool original = false) {
        Record r;
        qv::QVBSTR name = nullptr, info = nullptr;
        const HRESULT hr = original ? collection->GetOriginalEntry(index, &r.guid, &name, &r.pid, &info)
                                    : collection->GetEntry(index, &r.guid, &name, &r.pid, &info);
        EXPECT_EQ(hr, S_OK) << index;
        r.name = Bytes(name);
        r.nameIsNull = name == nullptr;
        r.info = Bytes(info);
        r.infoIsNull = info == nullptr;
        qv::QVSysFreeString(name);
        qv::QVSysFreeString(info);
        return r;
    }

    qv::QVSmartPtr<IQVResourcesOwnersInfoCollection2> collection =
        Create<CResourcesOwnersInfoCollection, IQVResourcesOwnersInfoCollection2>();
};

TEST_F(OwnersCollection, HoldsTenRecordsUntilReset) {
    for (std::uint32_t pid = 1; pid <= 11; ++pid) Add(pid, "p");
    EXPECT_EQ(Count(), 10u);
    // Eleven records are offered and ten are kept. Index 9 holding process 10 shows that the
    // newcomer was dropped and the oldest stayed.
    EXPECT_EQ(Entry(9).pid, 10u);

    // The first argument is the new limit and the second, when not 0, turns on the check for
    // duplicates.
    ASSERT_EQ(collection->ResetCollection(2, 1), S_OK);
    EXPECT_EQ(Count(), 0u) << "reset drops records that would still fit";
    for (std::uint32_t pid = 1; pid <= 3; ++pid) Add(pid, "p");
    EXPECT_EQ(Count(), 2u);

    // A limit of 0 is taken literally, and the collection then accepts nothing.
    ASSERT_EQ(collection->ResetCollection(0, 1), S_OK);
    Add(1, "p");
    EXPECT_EQ(Count(), 0u);
}

TEST_F(OwnersCollection, KeepsTheFirstOfTwoRecordsOfOneProcessAndName) {
    const qv::GUID first = QVCreateGuid();
    Add(7, "prog", "first", first);
    Add(7, "prog", "second", QVCreateGuid());
    Add(8, "prog");
    Add(7, "other");
    // Four records are offered and three kept: the second one repeats process 7 and "prog", while
    // the others differ in process or in name. The GUID and the info play no part in the
    // comparison.
    ASSERT_EQ(Count(), 3u);
    const Record r = Entry(0);
    EXPECT_EQ(r.guid, first);
    EXPECT_EQ(r.info, "first");

    // With the second argument 0 the same process and name may be stored twice.
    ASSERT_EQ(collection->ResetCollection(10, 0), S_OK);
    Add(7, "prog");
    Add(7, "prog");
    EXPECT_EQ(Count(), 2u);
}

TEST_F(OwnersCollection, ComparesNamesExactly) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        std::uint32_t records;
    };
    const Case cases[] = {
        {"null and empty are the same", nullptr, "", 1},
        {"case counts", "abc", "ABC", 2},
        {"a prefix is another name", "abc", "ab", 2},
        {"the same bytes", "abc", "abc", 1},
    };
    for (const Case& c : cases) {
        // Resets for each case, so the count covers just the two names being compared.
        ASSERT_EQ(collection->ResetCollection(10, 1), S_OK);
        Add(1, c.first);
        Add(1, c.second);
        EXPECT_EQ(Count(), c.records) << c.what;
    }
    // Bytes after a NUL count too.
    ASSERT_EQ(collection->ResetCollection(10, 1), S_OK);
    // The length of 4 is given because a plain literal would end at the NUL. A comparison that
    // stopped there would see "ab" twice and keep one record.
    for (std::string_view name : {std::string_view("ab\0x", 4), std::string_view("ab\0y", 4)}) {
        qv::QVBSTR n = Text(name);
        collection->AddResourceOwnerInfo(qv::GUID_NULL, n, 1, nullptr);
        qv::QVSysFreeString(n);
    }
    EXPECT_EQ(Count(), 2u);
}

TEST_F(OwnersCollection, HandsOutLocalNamesWithoutTheHostPrefix) {
    // Builds a name as this machine would produce it: its own host prefix followed by the path.
    // GetEntry removes that prefix, but leaves the one of another host in place.
    const std::string local = GetComputerNameForResourceHolder() + "/usr/bin/prog";
    const std::string remote = "[\\\\elsewhere-Linux] /usr/bin/prog";
    Add(1, local.c_str(), "info");
    Add(2, remote.c_str());
    Add(3, nullptr);
    // The text is 6 + 1 + 5 = 12 bytes long. It can't go through Add, whose char pointer would end
    // at the NUL.
    qv::QVBSTR cut = Text(std::string_view("before\0after", 12));
    collection->AddResourceOwnerInfo(qv::GUID_NULL, cut, 4, nullptr);
    qv::QVSysFreeString(cut);

    struct Case {
        std::uint32_t index;
        std::string entry;
        std::string original;
    };
    const Case cases[] = {
        {0, "/usr/bin/prog", local},
        {1, remote, remote},
        {2, "", ""},
        {3, "before", std::string("before\0after", 12)},  // the entry stops at the NUL
    };
    for (const Case& c : cases) {
        const Record e = Entry(c.index);
        EXPECT_EQ(e.name, c.entry) << c.index;
        // The third record was stored with a null name. GetEntry turns it into an empty string,
        // while GetOriginalEntry gives the null back, as checked after the loop.
        EXPECT_FALSE(e.nameIsNull) << "an entry's name is never null; " << c.index;
        EXPECT_EQ(Entry(c.index, true).name, c.original) << c.index;
    }
    EXPECT_TRUE(Entry(2, true).nameIsNull);
    EXPECT_EQ(Entry(0).info, "info");
    EXPECT_TRUE(Entry(1).infoIsNull);
}

TEST_F(OwnersCollection, BadArgumentsWriteNothing) {
    Add(1, "p");
    qv::GUID guid = qv::GUID_NULL;
    // Marker values that are only compared, never read through or freed. If a refused call had
    // written its outputs, they would have changed.
    qv::QVBSTR name = reinterpret_cast<qv::QVBSTR>(0x10), info = reinterpret_cast<qv::QVBSTR>(0x20);
    std::uint32_t pid = 77;
    // With one record stored, index 1 is the first one out of range.
    EXPECT_EQ(collection->GetEntry(1, &guid, &name, &pid, &info), E_INVALIDARG);
    EXPECT_EQ(collection->GetOriginalEntry(1, &guid, &name, &pid, &info), E_INVALIDARG);
    EXPECT_EQ(name, reinterpret_cast<qv::QVBSTR>(0x10));
    EXPECT_EQ(info, reinterpret_cast<qv::QVBSTR>(0x20));
    EXPECT_EQ(pid, 77u);
    // These four calls each leave out a different output, so between the two getters the GUID,
    // name, process id and info are each tried as null.
    EXPECT_EQ(collection->GetEntry(0, nullptr, &name, &pid, &info), E_POINTER);
    EXPECT_EQ(collection->GetEntry(0, &guid, nullptr, &pid, &info), E_POINTER);
    EXPECT_EQ(collection->GetOriginalEntry(0, &guid, &name, nullptr, &info), E_POINTER);
    EXPECT_EQ(collection->GetOriginalEntry(0, &guid, &name, &pid, nullptr), E_POINTER);
    EXPECT_EQ(collection->GetRecordsCount(nullptr), E_POINTER);
}

TEST_F(OwnersCollection, RemovesEveryRecordOfAProcessAndNameInPlace) {
    // Duplicates have to be allowed here, because three of the records share process 2 and the
    // name "a".
    ASSERT_EQ(collection->ResetCollection(10, 0), S_OK);
    Add(1, "a", "1");
    Add(2, "a", "2");
    Add(2, "a", "3");
    Add(2, "b", "4");
    Add(2, "a", "5");
    Add(3, "a", "6");
    qv::QVBSTR a = Text("a");
    // Removes the records with info 2, 3 and 5 and keeps 1, 4 and 6 in their order. Records 2 and
    // 3 are neighbours, so a loop that stepped over the entry after a removed one would leave 3
    // behind.
    EXPECT_EQ(collection->RemoveProcessEntries(a, 2), S_OK);
    // Finding nothing to remove is a success too.
    EXPECT_EQ(collection->RemoveProcessEntries(a, 9), S_OK);
    qv::QVSysFreeString(a);
    ASSERT_EQ(Count(), 3u);
    EXPECT_EQ(Entry(0).info, "1");
    EXPECT_EQ(Entry(1).info, "4");
    EXPECT_EQ(Entry(2).info, "6");

    // An empty name removes the records kept with a null one.
    Add(4, nullptr);
    qv::QVBSTR empty = Text("");
    EXPECT_EQ(collection->RemoveProcessEntries(empty, 4), S_OK);
    qv::QVSysFreeString(empty);
    // The record for process 4 raised the count to 4, and removing it brings the count back to 3.
    // An empty name and a null one match here just as they do when adding.
    EXPECT_EQ(Count(), 3u);
}

// A record added through the derived interface must be visible through the base one, which has to
// be the same pointer and not a separate object.
TEST_F(OwnersCollection, BothInterfacesAreOnePointer) {
    qv::QVSmartPtr<IQVResourcesOwnersInfoCollection> first;
    ASSERT_EQ(collection->QueryInterface(&first), S_OK);
    EXPECT_EQ(static_cast<IQVResourcesOwnersInfoCollection*>(collection.get()), first.get());
    Add(1, "p");
    std::uint32_t n = 0;
    EXPECT_EQ(first->GetRecordsCount(&n), S_OK);
    EXPECT_EQ(n, 1u);
}

// A callback wrapper reduced to what the owner lookup asks of it.
class FakeWrapper : public TDouble<FakeWrapper, IQVResourceCallbackWrapper> {
public:
    HRESULT IsYourResourceCallBack(IQVResourceHolderWrapper*) override { return S_FALSE; }
    HRESULT GetResourceHolderGuid(qv::GUID* guid) override {
        *guid = m_Guid;
        return S_OK;
    }
    HRESULT GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                  qv::QVBSTR* addInfo) override {
        // Counted before the failure check, so a call that fails still shows that the wrapper was
        // asked.
        ++m_nInfoCalls;
        // On failure the outputs are left untouched. On success the two strings are new and pass
        // to the caller.
        if (FAILED(m_hrInfo)) return m_hrInfo;
        *guid = m_Guid;
        *name = Text("[\\\\h-Linux] /bin/owner");
        *processId = 42;
        *addInfo = Text("holder -- own");
        return S_OK;
    }
    HRESULT SetAddInfo2(qv::QVBSTR) override { return S_OK; }
    HRESULT ValidateCallback(std::uint64_t) override { return S_OK; }
    HRESULT IsValid() override { return m_hrValid; }
    HRESULT IsUsed() override { return S_OK; }

    qv::GUID m_Guid = QVCreateGuid();
    HRESULT m_hrValid = S_OK;
    HRESULT m_hrInfo = S_OK;
    int m_nInfoCalls = 0;
};

// Goes through the refusals first, a null wrapper, a null collection, an invalid wrapper and a
// failing info call, and then one success. The collection stays empty until the last call, so its
// single record can have come only from there.
TEST_F(OwnersCollection, TakesTheOwnerOfAValidCallbackWrapper) {
    Owned<FakeWrapper> wrapper(new FakeWrapper);
    GetResourcesOwner(nullptr, collection.get());
    GetResourcesOwner(wrapper.p, nullptr);
    // S_FALSE is a success code that FAILED would let through, so the lookup has to compare the
    // answer more strictly to treat the wrapper as invalid.
    wrapper->m_hrValid = S_FALSE;
    GetResourcesOwner(wrapper.p, collection.get());
    EXPECT_EQ(wrapper->m_nInfoCalls, 0) << "an invalid wrapper is not asked";
    wrapper->m_hrValid = S_OK;
    wrapper->m_hrInfo = E_FAIL;
    GetResourcesOwner(wrapper.p, collection.get());
    EXPECT_EQ(Count(), 0u);

    wrapper->m_hrInfo = S_OK;
    GetResourcesOwner(wrapper.p, collection.get());
    ASSERT_EQ(Count(), 1u);
    // Read as the original entry, so the name is compared as the wrapper gave it, whatever host
    // the test runs on.
    const Record r = Entry(0, true);
    EXPECT_EQ(r.guid, wrapper->m_Guid);
    EXPECT_EQ(r.name, "[\\\\h-Linux] /bin/owner");
    EXPECT_EQ(r.pid, 42u);
    EXPECT_EQ(r.info, "holder -- own");
}

}  // namespace
