// The usage report and the information dump of a running Tavlore server.
#include "UsageReport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "qv/QVSmartPtr.h"
#include "qv/utf.h"

namespace qvtavloreserver {

namespace {

// A runtime string handed to us, freed when it goes.
struct OwnedText {
    // Has to be spelled out, since declaring the copy constructor, even as deleted, takes the
    // implicit default one away.
    OwnedText() = default;
    // A copy would free the same string a second time.
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    ~OwnedText() { qv::QVSysFreeString(text); }

    // The text up to its first NUL; nothing for null.
    std::string_view View() const {
        if (!text) return {};
        const char* bytes = reinterpret_cast<const char*>(text);
        // The stored length bounds the search, so a string without a NUL is not read past its end.
        // With length 8 and a NUL at index 5 the view has 5 bytes. It points into the string and
        // must not outlive this object.
        return {bytes, strnlen(bytes, qv::qvbstrdet::GetQVBSTRLength(text))};
    }

    qv::QVBSTR text = nullptr;
};

// Memory from calloc has to go back through free; the default deleter of unique_ptr would use
// delete[].
struct FreeRecords {
    void operator()(void* records) const { std::free(records); }
};

// The records a list call filled, at most the capacity it was given.
template <class Record>
struct Fetched {
    std::unique_ptr<Record[], FreeRecords> records;
    // The bound for loops over records. It can be lower than the number allocated, and the rest is
    // still zero.
    std::int32_t filled = 0;
};

// Names the call that failed, so that a report can choose its message. Failed memory for the
// records counts as list.
enum class FetchFailure { none, count, list };

// Asks count() for the number of records, then list(records, capacity,
// &got) for them. A negative count is no count. The records are
// zero-filled by calloc, which leaves the pages untouched until the server
// writes them, and whose failure is an answer rather than an exception.
template <class Record, class Count, class List>
FetchFailure Fetch(Fetched<Record>& fetched, Count&& count, List&& list) {
    std::int32_t n = 0;
    if (count(&n) != S_OK || n < 0) return FetchFailure::count;
    // With a count of 0 nothing is allocated, yet list is still called, with a null pointer and
    // capacity 0, and its status still decides the result.
    if (n > 0) {
        fetched.records.reset(static_cast<Record*>(std::calloc(static_cast<std::size_t>(n), sizeof(Record))));
        if (!fetched.records) return FetchFailure::list;
    }
    std::int32_t got = 0;
    if (list(fetched.records.get(), n, &got) != S_OK) return FetchFailure::list;
    // Keeps later loops inside the allocation whatever the server answers: with n = 4, a got of 6
    // becomes 4 and a got of -1 becomes 0.
    fetched.filled = std::clamp(got, 0, n);
    return FetchFailure::none;
}

FetchFailure FetchStorages(qvtv::ITavloreServer* server, Fetched<qvtv::CTavloreStorageInfo>& storages) {
    return Fetch(
        storages, [&](std::int32_t* count) { return server->GetStoragesCount(count); },
        [&](qvtv::CTavloreStorageInfo* records, std::int32_t capacity, std::int32_t* got) {
            return server->GetStoragesList(records, capacity, got);
        });
}

FetchFailure FetchStreams(qvtv::ITavloreServer* server, Fetched<qvtv::CTavloreStreamInfo>& streams) {
    // Both calls get the same GUID_NULL, so that the count and the list are asked for the same
    // selection.
    return Fetch(
        streams, [&](std::int32_t* count) { return server->GetStreamsCount(qv::GUID_NULL, count); },
        [&](qvtv::CTavloreStreamInfo* records, std::int32_t capacity, std::int32_t* got) {
            return server->GetStreamsList(qv::GUID_NULL, records, capacity, got);
        });
}

// UTF-16 writes a character above U+FFFF as a high unit followed by a low one: U+1F600 is D83D
// DE00. Either half alone is not valid text.
constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The collection behind one of the objects a storage's clients are
// described by; empty for a null object or one that is no collection.
qv::QVSmartPtr<qvtk::IQVResourcesOwnersInfoCollection> CollectionOf(qv::IQVUnknown* object) {
    qv::QVSmartPtr<qvtk::IQVResourcesOwnersInfoCollection> collection;
    if (object && object->QueryInterface(qvtk::IQVResourcesOwnersInfoCollection::__uuid,
                                         reinterpret_cast<void**>(&collection)) != S_OK)
        collection = nullptr;
    return collection;
}

// Takes over the reference an out parameter handed us.
qv::QVSmartPtr<qv::IQVUnknown> Adopt(qv::IQVUnknown* object) {
    qv::QVSmartPtr<qv::IQVUnknown> held;
    held.Attach(object);
    return held;
}

bool ReportStreams(std::ostream& out, qvtv::ITavloreServer* server) {
    Fetched<qvtv::CTavloreStreamInfo> streams;
    switch (FetchStreams(server, streams)) {
        case FetchFailure::count: out << "Can not get Streams Count\n"; return false;
        case FetchFailure::list: out << "Can not get Streams List\n"; return false;
        case FetchFailure::none: break;
    }
    out << "\n\n";
    return true;
}

bool ReportStorages(std::ostream& out, qvtv::ITavloreServer* server, qvtv::ITavloreServerClientsInfo* clientsInfo) {
    Fetched<qvtv::CTavloreStorageInfo> storages;
    switch (FetchStorages(server, storages)) {
        case FetchFailure::count: out << "Can not get Storages Count\n"; return false;
        case FetchFailure::list: out << "Can not get Storages List\n"; return false;
        case FetchFailure::none: break;
    }
    for (std::int32_t i = 0; i < storages.filled; ++i) {
        const qvtv::CTavloreStorageInfo& storage = storages.records[i];
        qv::IQVUnknown* objects[3] = {};
        HRESULT hr = clientsInfo->GetStorageClients(storage.m_StorageID, &objects[0], &objects[1], &objects[2]);
        // Adopted before the status is looked at, so that references handed out by a call that
        // then failed are released too.
        qv::QVSmartPtr<qv::IQVUnknown> held[3] = {Adopt(objects[0]), Adopt(objects[1]), Adopt(objects[2])};
        // A storage whose clients cannot be had is left out; the report goes on and can still
        // succeed.
        if (hr != S_OK) continue;

        out << "Storage Clients for: " << StorageNameText(storage) << " -- " << qv::guid_to_string(storage.m_StorageID)
            << '\n';
        qv::QVSmartPtr<qvtk::IQVResourcesOwnersInfoCollection> collections[3] = {
            CollectionOf(held[0]), CollectionOf(held[1]), CollectionOf(held[2])};
        // Only a remark: print_owners skips a null collection and still prints the others.
        if (!collections[0] || !collections[1] || !collections[2]) out << " Unexpected BUG\n";
        print_owners(out, collections[0], collections[1], collections[2]);
    }
    out << '\n';
    return true;
}

// Prints title and the text that fetch (given the out pointer) hands over;
// false, printing nothing, when fetch fails.
template <class Fetch>
bool PrintInfo(std::ostream& out, std::string_view title, Fetch&& fetch) {
    OwnedText text;
    // The early return also frees a string that a failing fetch may have left, through the
    // destructor of text.
    if (fetch(&text.text) != S_OK) return false;
    out << title << text.View() << '\n';
    return true;
}

}  // namespace

// Reads the fixed-size name up to its first NUL or, when it fills the whole array, up to the
// array's end. Units that form no valid pair are replaced, so the conversion at the end gets only
// well-formed UTF-16.
std::string StorageNameText(const qvtv::CTavloreStorageInfo& storage) {
    constexpr std::size_t kUnits = std::size(qvtv::CTavloreStorageInfo{}.m_Name);
    std::u16string units;
    units.reserve(kUnits);
    for (std::size_t i = 0; i < kUnits && storage.m_Name[i] != u'\0'; ++i) {
        char16_t unit = storage.m_Name[i];
        // The check on i + 1 keeps the look ahead inside the array: a high surrogate in the last
        // unit counts as a lone one and becomes U+FFFD.
        if (IsHighSurrogate(unit) && i + 1 < kUnits && IsLowSurrogate(storage.m_Name[i + 1])) {
            units.push_back(unit);
            // The increment consumes the low half here; otherwise the next round would take it for
            // a lone surrogate.
            units.push_back(storage.m_Name[++i]);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            units.push_back(u'\uFFFD');
        } else {
            units.push_back(unit);
        }
    }
    return qv::utfImpl::utf16_to_utf8(units);
}

void print_owners(std::ostream& out, std::string_view prefix, qvtk::IQVResourcesOwnersInfoCollection* collection) {
    if (!collection) return;
    // The status of the count call is not looked at; if the call leaves the count alone, it stays
    // 0 and nothing is printed.
    std::uint32_t count = 0;
    collection->GetRecordsCount(&count);
    for (std::uint32_t i = 0; i < count; ++i) {
        qv::GUID holder{};
        // Declared inside the loop so that each entry's strings are freed before the next call
        // fills new ones, also when the entry is skipped.
        OwnedText name, information;
        std::uint32_t processId = 0;
        if (collection->GetEntry(i, &holder, &name.text, &processId, &information.text) != S_OK) continue;
        out << prefix << name.View() << ':' << processId << "  " << information.View() << '\n';
    }
}

// The order of the three matches the out parameters of GetStorageClients as ReportStorages passes
// them on; swapping two would put the R and W marks on the wrong owners.
void print_owners(std::ostream& out, qvtk::IQVResourcesOwnersInfoCollection* clients,
                  qvtk::IQVResourcesOwnersInfoCollection* readers, qvtk::IQVResourcesOwnersInfoCollection* writers) {
    print_owners(out, "\t  \t", clients);
    print_owners(out, "\tR \t", readers);
    print_owners(out, "\tW \t", writers);
}

bool ReportUsage(std::ostream& out, qvtv::ITavloreServer* server, const UsageOptions& options) {
    if (!server) {
        out << "Can not create Server Object\n";
        return false;
    }
    // The connection comes before the queries; nothing else is asked of the server when it fails.
    if (server->ConnectLocal() != S_OK) {
        out << "Can not connect local Server Object\n";
        return false;
    }
    qv::QVSmartPtr<qvtv::ITavloreServerClientsInfo> clientsInfo;
    // Required for both reports, although only the storages report uses it: without this interface
    // "--stream" fails as well.
    if (server->QueryInterface(qvtv::ITavloreServerClientsInfo::__uuid, reinterpret_cast<void**>(&clientsInfo)) !=
            S_OK ||
        !clientsInfo) {
        out << "Can not get ITavloreServerClientsInfo interface\n";
        return false;
    }
    return options.stream ? ReportStreams(out, server) : ReportStorages(out, server, clientsInfo);
}

bool RunUsageDaemon(const UsageOptions& options) {
    bool good = false;
    {
        // The inner scope releases the server before the output is flushed and the result
        // returned. A failed creation leaves null, which ReportUsage reports.
        qv::QVSmartPtr<qvtv::ITavloreServer> server;
        if (server.CoCreateInstance(qvtv::CLSID_TavloreServer) != S_OK) server = nullptr;
        try {
            good = ReportUsage(std::cout, server, options);
        } catch (const std::bad_alloc&) {
            // Whatever was printed stays; the report did not end.
        }
    }
    std::cout.flush();
    return good;
}

void SetupUsageDaemon(CLI::App& app, bool* succeeded) {
    // Shared with the callback, whose copy keeps the options alive after this function returns;
    // the flag below writes into them while the command line is parsed.
    auto options = std::make_shared<UsageOptions>();
    CLI::App* usage = app.add_subcommand("usage", "Who Connected to Daemon");
    usage->add_flag("--stream", options->stream, "Show Usage for Streams");
    // The "-D" option must have been added to app before this call, since get_option throws for a
    // name it does not know.
    usage->excludes(app.get_option("-D"));
    // Runs during parsing and only when "usage" was given, so otherwise *succeeded keeps the
    // caller's value. The pointer has to stay valid until parsing is over.
    usage->callback([options, succeeded] { *succeeded = RunUsageDaemon(*options); });
}

void PrintStoragesInfo(std::ostream& out, qvtv::ITavloreServer* server, qvtv::ITavloreInfo* info) {
    if (!server || !info || server->ConnectLocal() != S_OK) return;

    // Frees the separator on each of the returns below, and also when an exception passes through.
    struct Separator {
        qv::QVBSTR text = qv::qvbstrdet::AllocQVBSTR("\n", 1);
        ~Separator() { qv::QVSysFreeString(text); }
    } separator;

    const qv::QVBSTR sep = separator.text;
    auto serverInfo = [&](std::int32_t kind) {
        // kind is copied because it is a parameter of the outer lambda and gone when the inner one
        // runs. The names captured by reference belong to the function and outlive both.
        return [&, kind](qv::QVBSTR* text) { return info->GetServerInfo(server, kind, sep, text); };
    };
    auto objectInfo = [&](const qv::GUID& object, std::int32_t kind) {
        // The GUID is copied for the same reason: the reference parameter ends with the outer
        // call.
        return [&, object, kind](qv::QVBSTR* text) { return info->GetObjectInfo(server, object, kind, sep, text); };
    };
    // The first text that cannot be had ends the whole dump; what was printed before it stays.
    if (!PrintInfo(out, "General TavloreServer Info: ", serverInfo(qvtv::TavloreInfo_General)) ||
        !PrintInfo(out, "Disks TavloreServer Info: ", serverInfo(qvtv::TavloreInfo_Disks)))
        return;

    Fetched<qvtv::CTavloreStorageInfo> storages;
    // A failed storage list also leaves out the streams that would follow.
    if (FetchStorages(server, storages) != FetchFailure::none) return;
    out << '\n';
    for (std::int32_t i = 0; i < storages.filled; ++i) {
        if (!PrintInfo(out, "General Storage Info: ",
                       objectInfo(storages.records[i].m_StorageID, qvtv::TavloreInfo_General)))
            return;
    }

    Fetched<qvtv::CTavloreStreamInfo> streams;
    if (FetchStreams(server, streams) != FetchFailure::none) return;
    out << '\n';
    for (std::int32_t i = 0; i < streams.filled; ++i) {
        const qv::GUID stream = streams.records[i].m_StreamID;
        // The audio text is asked for only once the general one has been printed, so a stream can
        // end the dump with just its first line out.
        if (!PrintInfo(out, "General Stream Info: ", objectInfo(stream, qvtv::TavloreInfo_General)) ||
            !PrintInfo(out, "Audio Stream Info: ", objectInfo(stream, qvtv::TavloreInfo_Audio)))
            return;
    }
    out << '\n';
}

void print_storages_info() {
    {
        qv::QVSmartPtr<qvtv::ITavloreServer> server;
        qv::QVSmartPtr<qvtv::ITavloreInfo> info;
        // The info object is created only if the server object was. If either fails, nothing is
        // printed.
        if (server.CoCreateInstance(qvtv::CLSID_TavloreServer) == S_OK &&
            info.CoCreateInstance(qvtv::CLSID_TavloreInfo) == S_OK) {
            // RunDaemon calls this when the server is already up, so running out of memory cuts
            // the dump short instead of throwing into the running daemon.
            try {
                PrintStoragesInfo(std::cout, server, info);
            } catch (const std::bad_alloc&) {
            }
        }
    }
    std::cout.flush();
}

}  // namespace qvtavloreserver
