// Object listing of the simulated board manager.
#include "CKXExtMgr.h"

#include <cstdio>
#include <cstring>

#include "CKXBoard.h"
#include "CTitleEngine.h"
#include "Strings.h"

namespace kxsim {

// Builds a flat list of boards and title engines from the set-up and answers every query from it.
// FinalConstruct fills the list once, and the object behind an entry is made only when
// GetObjectByIndex first asks for it. Listing and lookup by index share the filter in OfType, so a
// position counted for one type is valid only with that same type. Simulated failures are checked
// first for the manager and then, where one entry is addressed, for that entry.
const qv::CLINFO CLINFO_KXExtMgr = {kxex::CLSID_KXExtMgr, "KXExtSim", "KXExtMgr"};

namespace {

// Cuts the text to 127 bytes so that the terminator always fits: a 200-byte name keeps its first
// 127 bytes. The cut counts bytes, so it can split a multi-byte character.
void Put(char (&field)[128], const std::string& text)
{
    std::size_t n = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

} // namespace

HRESULT CKXExtMgr::FinalConstruct()
{
    try {
        m_setup = LoadKXExtSetup();
        m_fail = qvsim::FailSwitches(m_setup.fail);
    } catch (const qvsim::SetupError& e) {
        // Leaves before the journal is opened, which is why the message goes to stderr and
        // FinalRelease tests m_journal.
        std::fprintf(stderr, "KXExtSim: %s\n", e.what());
        return E_INVALIDARG;
    }
    m_journal = qvsim::Journal::Open(m_setup.journal);
    qvsim::LiveObjects::Instance().UseJournal(m_journal);
    int b = 0;
    for (const BoardConfig& board : m_setup.boards) {
        // Engine -1 marks the board itself, which takes place 0 in its board; engines follow from
        // 1. For boards with two engines and one engine, the list is board, engine, engine, board,
        // engine. The last entry then has board index 1, index in board 1 and channel 0.
        auto add = [&](kxex::CKXObjType type, int engine, const std::string& regName, const std::string& name,
                       const nlohmann::json& fail, int indexInBoard) {
            Entry e;
            e.info.m_Valid = 1;
            e.info.m_KXObjType = type;
            Put(e.info.m_KXObjRegName, regName);
            Put(e.info.m_KXObjName, name);
            Put(e.info.m_KXObjFriendlyName, name);
            e.info.m_BoardIndex = b;
            e.info.m_IndexInBoard = indexInBoard;
            e.info.m_ObjTypeChannel = engine < 0 ? 0 : engine;
            e.info.m_SoundChannels = engine < 0 ? 0 : 2;
            Put(e.info.m_BoardName, board.name);
            Put(e.info.m_BoardType, board.type);
            e.name = name;
            e.board = b;
            e.engine = engine;
            e.fail = std::make_unique<qvsim::FailSwitches>(fail);
            m_entries.push_back(std::move(e));
        };
        add(kxex::KXObjType_Board, -1, board.regName, board.name, board.fail, 0);
        int n = 0;
        for (const EngineConfig& engine : board.engines) {
            add(kxex::KXObjType_TitleTarget, n, engine.regName, engine.name, engine.fail, n + 1);
            ++n;
        }
        ++b;
    }
    m_journal->Write({{"ev", "manager_created"}, {"objects", m_entries.size()}});
    return S_OK;
}

void CKXExtMgr::FinalRelease()
{
    std::lock_guard<std::mutex> lock(m_guard);
    // Drops the manager's own references; an object that a caller still holds stays alive.
    m_entries.clear();
    if (m_journal)
        m_journal->Write({{"ev", "manager_released"}});
}

HRESULT CKXExtMgr::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<kxex::IKXExtMgr>(iid, out);
}

// Returns pointers into m_entries, so callers hold m_guard while using them. They stay valid
// because the list does not grow after FinalConstruct.
std::vector<CKXExtMgr::Entry*> CKXExtMgr::OfType(kxex::CKXObjType type)
{
    std::vector<Entry*> list;
    for (Entry& e : m_entries)
        if (type == kxex::KXObjType_Any || e.info.m_KXObjType == type)
            list.push_back(&e);
    return list;
}

HRESULT CKXExtMgr::GetNextObjectInfo(int* cursor, kxex::CKXObjType type, kxex::CKXObjectInfo* info)
{
    if (cursor == nullptr || info == nullptr)
        return E_POINTER;
    if (HRESULT hr = m_fail.Check("GetNextObjectInfo"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    auto list = OfType(type);
    if (*cursor < 0)
        return E_INVALIDARG;
    // The end of the list is S_FALSE, with cursor and info left untouched. A caller starts at 0
    // and passes the cursor back unchanged; it moves only after an entry was copied out.
    if (static_cast<std::size_t>(*cursor) >= list.size())
        return S_FALSE;
    *info = list[static_cast<std::size_t>(*cursor)]->info;
    ++*cursor;
    return S_OK;
}

HRESULT CKXExtMgr::GetObjectName(const kxex::CKXObjectInfo* info, qv::QVBSTR* name)
{
    if (info == nullptr || name == nullptr)
        return E_POINTER;
    *name = nullptr;
    if (HRESULT hr = m_fail.Check("GetObjectName"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    // The field may come back from the caller without a terminator, so the read is bounded by its
    // size.
    std::string regName(info->m_KXObjRegName, strnlen(info->m_KXObjRegName, sizeof info->m_KXObjRegName));
    for (Entry& e : m_entries) {
        // Both sides are the shortened registry name, so long names still match; if two are equal,
        // the first entry wins. The answer is the full name, not the shortened copy in the info.
        if (regName != e.info.m_KXObjRegName)
            continue;
        if (HRESULT hr = e.fail->Check("GetObjectName"))
            return hr;
        *name = qvsim::MakeString(e.name);
        return S_OK;
    }
    return E_INVALIDARG;
}

// Creates the object for an entry and stores it straight into e.object, which must still be empty.
// The caller holds m_guard, so two threads cannot both create it. Until the query succeeds nothing
// else owns the raw object, hence the explicit delete on each failure path.
HRESULT CKXExtMgr::Make(Entry& e)
{
    const BoardConfig& board = m_setup.boards[static_cast<std::size_t>(e.board)];
    if (e.engine < 0) {
        qv::QVComObject<CKXBoard>* object = nullptr;
        if (HRESULT hr = qv::QVComObject<CKXBoard>::CreateInstance(&object))
            return hr;
        object->Init(board, m_journal);
        HRESULT hr = object->NonDelegatingQueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(&e.object));
        if (FAILED(hr))
            delete object;
        return hr;
    }
    qv::QVComObject<CTitleEngine>* object = nullptr;
    if (HRESULT hr = qv::QVComObject<CTitleEngine>::CreateInstance(&object))
        return hr;
    try {
        object->Init(board.engines[static_cast<std::size_t>(e.engine)], m_journal);
    } catch (...) {
        delete object;
        return E_OUTOFMEMORY;
    }
    HRESULT hr = object->NonDelegatingQueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(&e.object));
    if (FAILED(hr))
        delete object;
    return hr;
}

HRESULT CKXExtMgr::GetObjectByIndex(int index, kxex::CKXObjType type, qv::IQVUnknown** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (HRESULT hr = m_fail.Check("GetObjectByIndex"))
        return hr;
    std::lock_guard<std::mutex> lock(m_guard);
    auto list = OfType(type);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return E_INVALIDARG;
    Entry& e = *list[static_cast<std::size_t>(index)];
    if (HRESULT hr = e.fail->Check("GetObjectByIndex"))
        return hr;
    // Later calls find the stored object and skip creation, which keeps the object's identity and
    // state between calls.
    if (!e.object) {
        if (HRESULT hr = Make(e))
            return hr;
    }
    return e.object.CopyTo(object);
}

} // namespace kxsim
