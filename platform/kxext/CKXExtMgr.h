// The simulated board manager: lists its boards and title engines and
// hands out their objects.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Journal.h"
#include "KXExtSetup.h"
#include "LiveObjects.h"
#include "Setup.h"
#include "kxex/KXExt.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"

namespace kxsim {

extern const qv::CLINFO CLINFO_KXExtMgr;
inline constexpr char kKXExtMgrClass[] = "KXExtMgr";

// Objects are listed board by board: the board itself, then its engines.
// The manager keeps each object it has handed out, so an index always gives
// the same object; objects live on after the manager while callers hold them.
class CKXExtMgr : public qv::QVComObjectRoot<CKXExtMgr, &CLINFO_KXExtMgr>,
                  public kxex::IKXExtMgr,
                  private qvsim::Counted<kKXExtMgrClass> {
public:
    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT GetNextObjectInfo(int* cursor, kxex::CKXObjType type, kxex::CKXObjectInfo* info) override;
    HRESULT GetObjectName(const kxex::CKXObjectInfo* info, qv::QVBSTR* name) override;
    HRESULT GetObjectByIndex(int index, kxex::CKXObjType type, qv::IQVUnknown** object) override;

private:
    struct Entry {
        kxex::CKXObjectInfo info{};
        std::string name;
        int board = 0;
        int engine = -1; // -1: the board itself
        std::unique_ptr<qvsim::FailSwitches> fail;
        qv::QVSmartPtr<qv::IQVUnknown> object;
    };

    // The entries of `type` in listing order.
    std::vector<Entry*> OfType(kxex::CKXObjType type);
    HRESULT Make(Entry& e);

    std::mutex m_guard;
    KXExtSetup m_setup;
    std::shared_ptr<qvsim::Journal> m_journal;
    qvsim::FailSwitches m_fail;
    std::vector<Entry> m_entries;
};

} // namespace kxsim
