// The usage report and the information dump over hand-made server objects:
// the exact texts, servers that fail or misbehave, and the references the
// reports take and give back.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "UsageReport.h"
#include "qv/QVBSTR.h"

namespace {

using qvtavloreserver::PrintStoragesInfo;
using qvtavloreserver::ReportUsage;
using qvtavloreserver::StorageNameText;
using qvtavloreserver::UsageOptions;

// Reference counting of the fakes: every one is made by the test with one
// reference, and that must be the only one left when a report is done.
class Counted {
public:
    // The fakes inherit both an interface and this class, so the counting has names of its own and
    // each fake forwards its AddRef and Release to them.
    std::uint32_t AddRefImpl() { return ++m_refs; }
    std::uint32_t ReleaseImpl() {
        // The last reference belongs to the test, whose fakes are ordinary local objects. Giving
        // it back is an error of the code under test, and nothing is ever deleted here.
        EXPECT_GT(m_refs.load(), 1u) << "released more often than referenced";
        return --m_refs;
    }
    std::uint32_t Refs() const { return m_refs; }

private:
    std::atomic<std::uint32_t> m_refs{1};
};

// No text becomes a null string, an empty text an allocated one of length 0. The length is passed
// explicitly, so a NUL inside the text is kept: "cut\0here" arrives with all its 8 bytes.
qv::QVBSTR Text(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return qv::qvbstrdet::AllocQVBSTR(text->data(), static_cast<unsigned int>(text->size()));
}

// The tests fill this in field order; the status stands last with a default, so only failing
// records have to name it.
struct Record {
    std::optional<std::string> name;
    std::uint32_t processId;
    std::optional<std::string> information;
    HRESULT status = S_OK;  // what GetEntry answers for this record
};

class FakeCollection : public qvtk::IQVResourcesOwnersInfoCollection, public Counted {
public:
    explicit FakeCollection(std::vector<Record> records = {}) : m_records(std::move(records)) {}

    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        // The pointer is cleared before this check, so a refused request leaves null behind.
        if (iid != qv::IID_IQVUnknown && iid != qvtk::IQVResourcesOwnersInfoCollection::__uuid) return E_NOINTERFACE;
        *out = static_cast<qvtk::IQVResourcesOwnersInfoCollection*>(this);
        // The pointer handed out carries a reference that the caller has to release; a report that
        // forgets it leaves Refs() above 1.
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return AddRefImpl(); }
    std::uint32_t Release() override { return ReleaseImpl(); }
    // The reports only read collections, so the two methods that change one are not supported.
    HRESULT ResetCollection(std::uint32_t, std::uint8_t) override { return E_NOTIMPL; }
    HRESULT AddResourceOwnerInfo(qv::GUID, qv::QVBSTR, std::uint32_t, qv::QVBSTR) override { return E_NOTIMPL; }
    HRESULT GetRecordsCount(std::uint32_t* count) override {
        *count = static_cast<std::uint32_t>(m_records.size());
        return S_OK;
    }
    HRESULT GetEntry(std::uint32_t index, qv::GUID* holder, qv::QVBSTR* name, std::uint32_t* processId,
                     qv::QVBSTR* information) override {
        if (index >= m_records.size()) return E_INVALIDARG;
        const Record& record = m_records[index];
        // A failing record still counts in GetRecordsCount() and leaves the outputs untouched, so
        // a reader must check the status before it uses them.
        if (record.status != S_OK) return record.status;
        *holder = qv::GUID{index, 0, 0, {}};
        *name = Text(record.name);
        *processId = record.processId;
        *information = Text(record.information);
        return S_OK;
    }

private:
    std::vector<Record> m_records;
};

// An object that describes a storage's users but is no collection.
class PlainObject : public qv::IQVUnknown, public Counted {
public:
    // Any request for the collection interface is refused, which is how a report finds out that
    // this object cannot be listed.
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        if (iid != qv::IID_IQVUnknown) return E_NOINTERFACE;
        *out = static_cast<qv::IQVUnknown*>(this);
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return AddRefImpl(); }
    std::uint32_t Release() override { return ReleaseImpl(); }
};

qvtv::CTavloreStorageInfo Storage(std::uint32_t id, std::u16string_view name) {
    qvtv::CTavloreStorageInfo storage{};
    storage.m_StorageID = qv::GUID{id, 0x1234, 0xABCD, {1, 2, 3, 4, 5, 6, 7, 8}};
    // copy() adds no NUL and stops at the size of the field. Shorter names end at the zeros set
    // above; a name of 256 units fills the field and has no end mark.
    name.copy(storage.m_Name, std::size(storage.m_Name));
    return storage;
}

// The objects stand in the order all users, readers, writers. The test keeps its own reference to
// them.
struct Clients {
    HRESULT status = S_OK;
    qv::IQVUnknown* objects[3] = {};
};

// One object stands for both interfaces and has a single reference count, so a forgotten reference
// to either shows up in Refs(). The status fields choose which call fails, and the recorded
// capacities show which lists were asked for and how large.
class FakeServer : public qvtv::ITavloreServer, public qvtv::ITavloreServerClientsInfo, public Counted {
public:
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        // The casts matter because the result goes through a void pointer: each interface is a
        // separate base of this object, and a pointer to the wrong one would call the wrong
        // methods.
        if (iid == qv::IID_IQVUnknown || iid == qvtv::ITavloreServer::__uuid)
            *out = static_cast<qvtv::ITavloreServer*>(this);
        else if (iid == qvtv::ITavloreServerClientsInfo::__uuid && hasClientsInfo)
            *out = static_cast<qvtv::ITavloreServerClientsInfo*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // This one override serves the AddRef of both interfaces.
    std::uint32_t AddRef() override { return AddRefImpl(); }
    std::uint32_t Release() override { return ReleaseImpl(); }

    HRESULT ConnectLocal() override {
        // Only a successful connection is remembered; GetStoragesCount() checks it and so fails
        // the test when a report asks before connecting.
        connected = connectStatus == S_OK;
        return connectStatus;
    }
    HRESULT GetStoragesCount(std::int32_t* count) override {
        EXPECT_TRUE(connected);
        *count = storagesCount ? *storagesCount : static_cast<std::int32_t>(storages.size());
        return storagesCountStatus;
    }
    HRESULT GetStoragesList(qvtv::CTavloreStorageInfo* list, std::int32_t capacity, std::int32_t* got) override {
        capacities.push_back(capacity);
        // No more is written than the caller has room for, even when storagesGot then claims
        // another number.
        std::int32_t n = std::min(capacity, static_cast<std::int32_t>(storages.size()));
        std::copy_n(storages.begin(), n, list);
        *got = storagesGot ? *storagesGot : n;
        return storagesListStatus;
    }
    HRESULT GetStreamsCount(qv::GUID storage, std::int32_t* count) override {
        // The null id asks for the streams without naming a storage.
        EXPECT_EQ(storage, qv::GUID_NULL);
        *count = streamsCount;
        return streamsCountStatus;
    }
    HRESULT GetStreamsList(qv::GUID storage, qvtv::CTavloreStreamInfo* list, std::int32_t capacity,
                           std::int32_t* got) override {
        EXPECT_EQ(storage, qv::GUID_NULL);
        capacities.push_back(capacity);
        // The streams get the ids 100, 101 and so on, clear of the storage ids used by the tests;
        // FakeInfo finds the first one under "object 100 ...".
        for (std::int32_t i = 0; i < capacity; ++i) list[i].m_StreamID = qv::GUID{100u + i, 0, 0, {}};
        *got = capacity;
        return streamsListStatus;
    }
    HRESULT GetStorageClients(qv::GUID storage, qv::IQVUnknown** a, qv::IQVUnknown** b,
                              qv::IQVUnknown** c) override {
        // at() throws for a storage without an entry, so a test must provide one for each storage
        // whose clients are asked for, and a report that asks without need does not go unnoticed.
        const Clients& found = clients.at(storage.Data1);
        qv::IQVUnknown** outs[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            *outs[i] = found.objects[i];
            // The caller receives a reference of its own to each object; a null entry stays null.
            if (found.objects[i]) found.objects[i]->AddRef();
        }
        return found.status;
    }

    HRESULT connectStatus = S_OK;
    bool hasClientsInfo = true;
    bool connected = false;
    std::vector<qvtv::CTavloreStorageInfo> storages;
    std::optional<std::int32_t> storagesCount;  // else the number of storages
    std::optional<std::int32_t> storagesGot;    // else the records filled
    HRESULT storagesCountStatus = S_OK;
    HRESULT storagesListStatus = S_OK;
    std::int32_t streamsCount = 0;
    HRESULT streamsCountStatus = S_OK;
    HRESULT streamsListStatus = S_OK;
    std::map<std::uint32_t, Clients> clients;  // by the storage's Data1
    std::vector<std::int32_t> capacities;      // of every list call
};

struct Outcome {
    bool good;
    std::string out;
};

// The server is made with one reference, and exactly that one must be left after the report, on
// the failing paths too. A null server has no count to check.
Outcome Report(FakeServer* server, bool stream = false) {
    std::ostringstream out;
    UsageOptions options;
    options.stream = stream;
    bool good = ReportUsage(out, server, options);
    if (server) {
        EXPECT_EQ(server->Refs(), 1u);
    }
    return {good, out.str()};
}

// The storage id goes into the first group as eight hexadecimal digits; the last eight bytes are
// split two and six over the last two groups.
const std::string kGuid7 = "{00000007-1234-ABCD-0102-030405060708}";
const std::string kGuid8 = "{00000008-1234-ABCD-0102-030405060708}";

TEST(UsageReport, ListsTheUsersOfEveryStorageInOrder) {
    FakeCollection all({{"/usr/bin/player", 4242, "channel 1"},
                        {"recorder", 4294967295u, std::nullopt},  // the largest process id, unsigned
                        {std::nullopt, 7, "unnamed"},
                        {std::string("cut\0here", 8), 8, std::string("info\0tail", 9)}});
    // The record in the middle cannot be read. It is left out, and the one after it must still be
    // printed.
    FakeCollection readers({{"reader", 11, "r"}, {"unreadable", 12, "x", E_FAIL}, {"second", 13, ""}});
    FakeCollection writers({{"writer", 21, "w"}});
    FakeCollection none1, none2, none3;

    FakeServer server;
    // The ids are deliberately not sorted: the report keeps the order of the server's list. For
    // storage 9 the clients cannot be fetched, and then not even its heading appears.
    server.storages = {Storage(7, u"Main"), Storage(9, u"Skipped"), Storage(8, u"Empty")};
    server.clients[7] = {S_OK, {&all, &readers, &writers}};
    server.clients[9] = {E_FAIL, {}};
    server.clients[8] = {S_OK, {&none1, &none2, &none3}};

    auto [good, out] = Report(&server);
    EXPECT_TRUE(good);
    EXPECT_EQ(out, "Storage Clients for: Main -- " + kGuid7 + "\n"
                   "\t  \t/usr/bin/player:4242  channel 1\n"
                   "\t  \trecorder:4294967295  \n"
                   "\t  \t:7  unnamed\n"
                   "\t  \tcut:8  info\n"
                   "\tR \treader:11  r\n"
                   "\tR \tsecond:13  \n"
                   "\tW \twriter:21  w\n"
                   "Storage Clients for: Empty -- " + kGuid8 + "\n"
                   "\n");
    for (Counted* c : std::initializer_list<Counted*>{&all, &readers, &writers, &none1, &none2, &none3})
        EXPECT_EQ(c->Refs(), 1u) << "every collection given back";
    // There was one list call, with room for exactly the three storages counted before.
    EXPECT_EQ(server.capacities, std::vector<std::int32_t>{3});
}

TEST(UsageReport, AMissingCollectionIsABugAndTheOthersStillPrint) {
    FakeCollection readers({{"reader", 11, "r"}}), writers({{"writer", 21, "w"}}), all({{"all", 1, "a"}});
    PlainObject plain;
    FakeServer server;
    server.storages = {Storage(7, u"Null"), Storage(8, u"Plain")};
    // Here the first collection is null; in the next storage the third is an object of another
    // kind. Both must lead to the same message.
    server.clients[7] = {S_OK, {nullptr, &readers, &writers}};
    server.clients[8] = {S_OK, {&all, &readers, &plain}};

    auto [good, out] = Report(&server);
    EXPECT_TRUE(good);
    // The message stands directly under the heading even when the writers are what is missing, so
    // all three collections are obtained before the first user is printed.
    EXPECT_EQ(out, "Storage Clients for: Null -- " + kGuid7 + "\n Unexpected BUG\n"
                   "\tR \treader:11  r\n\tW \twriter:21  w\n"
                   "Storage Clients for: Plain -- " + kGuid8 + "\n Unexpected BUG\n"
                   "\t  \tall:1  a\n\tR \treader:11  r\n"
                   "\n");
    // The refused object was still handed over with a reference, and that has to be given back as
    // well.
    EXPECT_EQ(plain.Refs(), 1u);
    EXPECT_EQ(readers.Refs(), 1u);
}

TEST(UsageReport, EachFailureSaysWhatFailedAndEndsTheReport) {
    struct Case {
        const char* what;
        void (*set)(FakeServer&);
        bool stream;
        const char* out;
    };
    // A negative count that comes with S_OK is treated like a failed call, so it never becomes the
    // size of a list.
    const Case cases[] = {
        {"connect", [](FakeServer& s) { s.connectStatus = E_FAIL; }, false, "Can not connect local Server Object\n"},
        {"clients info", [](FakeServer& s) { s.hasClientsInfo = false; }, false,
         "Can not get ITavloreServerClientsInfo interface\n"},
        {"storages count", [](FakeServer& s) { s.storagesCountStatus = E_FAIL; }, false,
         "Can not get Storages Count\n"},
        {"negative storages count", [](FakeServer& s) { s.storagesCount = -1; }, false,
         "Can not get Storages Count\n"},
        {"storages list", [](FakeServer& s) { s.storagesListStatus = E_FAIL; }, false, "Can not get Storages List\n"},
        {"streams count", [](FakeServer& s) { s.streamsCountStatus = E_FAIL; }, true, "Can not get Streams Count\n"},
        {"negative streams count", [](FakeServer& s) { s.streamsCount = -5; }, true, "Can not get Streams Count\n"},
        {"streams list", [](FakeServer& s) { s.streamsListStatus = E_FAIL; }, true, "Can not get Streams List\n"},
    };
    for (const Case& c : cases) {
        FakeCollection a, b, d;
        FakeServer server;
        server.storages = {Storage(7, u"Main")};
        server.clients[7] = {S_OK, {&a, &b, &d}};
        // Each case starts from a new server that would give a good report and breaks one thing in
        // it, so the message can only come from that.
        c.set(server);
        auto [good, out] = Report(&server, c.stream);
        EXPECT_FALSE(good) << c.what;
        // The output is the message alone: a failure up to the list comes before any heading is
        // printed.
        EXPECT_EQ(out, c.out) << c.what;
    }
    auto [good, out] = Report(nullptr);
    EXPECT_FALSE(good);
    EXPECT_EQ(out, "Can not create Server Object\n");
}

TEST(UsageReport, StreamsAreFetchedButOnlyTwoLineEndsPrinted) {
    FakeServer server;
    server.streamsCount = 3;
    // The storage has no entry in clients, so a stream report that looked for its users would
    // throw in the fake.
    server.storages = {Storage(7, u"Main")};
    auto [good, out] = Report(&server, true);
    EXPECT_TRUE(good);
    EXPECT_EQ(out, "\n\n");
    // The only list call is the one for the three streams; the storages are not listed.
    EXPECT_EQ(server.capacities, std::vector<std::int32_t>{3});
}

TEST(UsageReport, ListsAreBoundedByWhatWasAskedFor) {
    // No storages: one empty line, and no records to fill.
    FakeServer empty;
    EXPECT_EQ(Report(&empty).out, "\n");
    // The list is asked for even when the count is 0.
    EXPECT_EQ(empty.capacities, std::vector<std::int32_t>{0});

    FakeCollection a, b, c;
    // One storage was counted. A claim of 5 is cut down to that one, and a claim of -1 is taken as
    // none, which leaves only the closing line end.
    for (std::int32_t claimed : {5, -1}) {
        FakeServer server;
        server.storages = {Storage(7, u"Only")};
        server.clients[7] = {S_OK, {&a, &b, &c}};
        server.storagesGot = claimed;  // more records than the array holds, or fewer than none
        auto [good, out] = Report(&server);
        EXPECT_TRUE(good) << claimed;
        EXPECT_EQ(out, claimed > 0 ? "Storage Clients for: Only -- " + kGuid7 + "\n\n" : "\n") << claimed;
    }
}

TEST(StorageName, IsConvertedUpToItsNulAndInvalidUnitsBecomeReplacementCharacters) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    // In the last case 0xDBFF is followed by another high surrogate and stands alone, so it
    // becomes U+FFFD. The units 0xD800 0xDC00 after it do form a pair, the character U+10000. The
    // conversion must therefore not swallow the unit that follows a bad one.
    const Case cases[] = {
        {u"Хранилище 1", "Хранилище 1"},
        {std::u16string(u"ab\0cd", 5), "ab"},
        {u"\U0001F3AC clip", "\xF0\x9F\x8E\xAC clip"},        // a surrogate pair is one character
        {std::u16string{u'a', 0xD800, u'b'}, "a\uFFFD" "b"},  // high surrogate without its low one
        {std::u16string{0xDC00, u'z'}, "\uFFFDz"},            // low surrogate alone
        {std::u16string{0xDBFF, 0xD800, 0xDC00}, "\uFFFD\U00010000"},
    };
    for (const Case& c : cases) EXPECT_EQ(StorageNameText(Storage(1, c.units)), c.utf8);

    // A name that fills its field has no NUL; a high surrogate in its last
    // unit has no low one after it.
    std::u16string full(256, u'x');
    // With no NUL to stop at, the conversion has to end at the size of the field.
    EXPECT_EQ(StorageNameText(Storage(1, full)), std::string(256, 'x'));
    // This high surrogate is unit 256 of 256. Looking for its partner would read past the field,
    // so it must count as alone: 255 letters and one U+FFFD.
    full.back() = 0xD83C;
    EXPECT_EQ(StorageNameText(Storage(1, full)), std::string(255, 'x') + "\uFFFD");
}

class FakeInfo : public qvtv::ITavloreInfo, public Counted {
public:
    // The fake offers no further interfaces; the comma clears the pointer before the refusal is
    // returned.
    HRESULT QueryInterface(const qv::IID&, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    std::uint32_t AddRef() override { return AddRefImpl(); }
    std::uint32_t Release() override { return ReleaseImpl(); }
    HRESULT GetServerInfo(qvtv::ITavloreServer*, std::int32_t kind, qv::QVBSTR separator,
                          qv::QVBSTR* text) override {
        return Answer("server " + std::to_string(kind), separator, text);
    }
    HRESULT GetObjectInfo(qvtv::ITavloreServer*, qv::GUID object, std::int32_t kind, qv::QVBSTR separator,
                          qv::QVBSTR* text) override {
        // The key joins the first part of the id and the kind, so storage 7 with kind 1 is looked
        // up as "object 7 1".
        return Answer("object " + std::to_string(object.Data1) + " " + std::to_string(kind), separator, text);
    }

    std::map<std::string, std::optional<std::string>> texts;  // "server 1", "object 100 7", ...; missing: fails
    std::vector<std::string> asked;

private:
    HRESULT Answer(const std::string& key, qv::QVBSTR separator, qv::QVBSTR* text) {
        // The question is noted before the lookup, so one that fails is in the list too and stands
        // last when the dump ends there.
        asked.push_back(key);
        // The separator is compared by its stored length, so extra bytes behind the line end would
        // be noticed.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(separator), qv::qvbstrdet::GetQVBSTRLength(separator)),
                  "\n");
        auto found = texts.find(key);
        // An absent key is a failed call, while a key without a text succeeds with a null string,
        // which the dump prints as an empty text.
        if (found == texts.end()) return E_FAIL;
        *text = Text(found->second);
        return S_OK;
    }
};

TEST(StoragesInfo, DumpsTheServerEveryStorageAndEveryStream) {
    FakeServer server;
    server.storages = {Storage(7, u"A"), Storage(8, u"B")};
    server.streamsCount = 1;
    FakeInfo info;
    // Storages are asked for kind 1 only, streams for kinds 1 and 7. "server 2" has no text, so
    // its line ends right after the label.
    info.texts = {{"server 1", "up\nsince today"}, {"server 2", std::nullopt}, {"object 7 1", "seven"},
                  {"object 8 1", "eight"},         {"object 100 1", "clip"},   {"object 100 7", "stereo"}};
    std::ostringstream out;
    PrintStoragesInfo(out, &server, &info);
    EXPECT_EQ(out.str(), "General TavloreServer Info: up\nsince today\n"
                         "Disks TavloreServer Info: \n"
                         "\n"
                         "General Storage Info: seven\n"
                         "General Storage Info: eight\n"
                         "\n"
                         "General Stream Info: clip\n"
                         "Audio Stream Info: stereo\n"
                         "\n");
    EXPECT_EQ(server.Refs(), 1u);
    EXPECT_EQ(info.Refs(), 1u);

    // A text that cannot be had ends the dump there.
    info.texts.erase("object 8 1");
    // Without this the questions of the complete dump would still stand in the list.
    info.asked.clear();
    out.str("");
    PrintStoragesInfo(out, &server, &info);
    // The dump breaks off after storage 7, without the empty line that closes a finished block and
    // without an error text.
    EXPECT_EQ(out.str(), "General TavloreServer Info: up\nsince today\nDisks TavloreServer Info: \n\n"
                         "General Storage Info: seven\n");
    // Nothing is asked after the failure, so the stream is never reached.
    EXPECT_EQ(info.asked.back(), "object 8 1");

    FakeServer offline;
    offline.connectStatus = E_FAIL;
    out.str("");
    // The info object could still answer "server 1", so the empty output shows that connecting
    // comes first.
    PrintStoragesInfo(out, &offline, &info);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
