// Helpers of the shared RAM and FIFO tests: direct creation of the toolkit's
// objects, a stand-in server FIFO whose ring is not shared, and a second
// process that checks section bytes it is told about over a pipe.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "QVToolkitPlatform.h"

extern char** environ;

namespace qvtk::testing {

template <class T>
using Ptr = qv::QVSmartPtr<T>;

// A new object of class C, held through its interface I. (Hand it on with
// Attach(Detach()): the smart pointer's move assignment does not compile
// with its own address-of operator.)
template <class C, class I>
Ptr<I> Make() {
    qv::QVComObject<C>* object = nullptr;
    EXPECT_EQ(qv::QVComObject<C>::CreateInstance(&object), S_OK);
    Ptr<I> held;
    if (object != nullptr) {
        EXPECT_EQ(object->QueryInterface(I::__uuid, reinterpret_cast<void**>(&held)), S_OK);
    }
    return held;
}

template <class I>
Ptr<I> As(qv::IQVUnknown* object) {
    Ptr<I> held;
    if (object != nullptr) object->QueryInterface(I::__uuid, reinterpret_cast<void**>(&held));
    return held;
}

// Stands between a client FIFO and a real server FIFO. It reports a GUID of
// its own, which nobody serves, so the client makes a private ring and
// every chunk's bytes go through the server's copy operations. Hooks let a
// test refuse a write or change what a fetch returns.
class RelayServerFifo final : public IQVRAMServerFifo, public IQVRAMServerFifoInternal {
public:
    explicit RelayServerFifo(IQVRAMServerFifoInternal* target) : m_Target(target), m_Id(QVCreateGuid()) {}

    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        if (iid == qv::IID_IQVUnknown || iid == IQVRAMServerFifo::__uuid)
            *out = static_cast<IQVRAMServerFifo*>(this);
        else if (iid == IQVRAMServerFifoInternal::__uuid)
            *out = static_cast<IQVRAMServerFifoInternal*>(this);
        else
            return *out = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++m_Count; }
    std::uint32_t Release() override {
        const std::uint32_t left = --m_Count;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetIdGuid(qv::GUID* id) override {
        if (id == nullptr) return E_POINTER;
        *id = m_Id;
        return S_OK;
    }

    HRESULT WriteDataChunkAll(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) override {
        if (m_RefuseWrites > 0) return --m_RefuseWrites, E_FAIL;
        return m_Target->WriteDataChunkAll(chunk, length, data);
    }
    HRESULT WriteDataChunkDescr(CQVRAMFifoChunkInfoInternal chunk) override {
        if (m_RefuseWrites > 0) return --m_RefuseWrites, E_FAIL;
        return m_Target->WriteDataChunkDescr(chunk);
    }
    HRESULT SkipUntilNumber(std::uint32_t number) override { return m_Target->SkipUntilNumber(number); }
    HRESULT GetServerChunks(std::uint32_t number, int maxCount, CQVRAMFifoChunkInfoInternal* chunks,
                            int* count) override {
        const HRESULT hr = m_Target->GetServerChunks(number, maxCount, chunks, count);
        if (m_Tamper) m_Tamper(chunks, count);
        return hr;
    }
    HRESULT ReadDataChunk(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) override {
        ++m_Reads;
        return m_Target->ReadDataChunk(chunk, length, data);
    }
    HRESULT GetReadSQNmb(std::uint32_t* number) override { return m_Target->GetReadSQNmb(number); }

    int m_RefuseWrites = 0;
    int m_Reads = 0;
    std::function<void(CQVRAMFifoChunkInfoInternal*, int*)> m_Tamper;

private:
    ~RelayServerFifo() = default;

    Ptr<IQVRAMServerFifoInternal> m_Target;
    qv::GUID m_Id;
    std::atomic<std::uint32_t> m_Count{1};
};

// fifo_section_peer.py, running: it maps the section it was named and
// answers one "ok" or "bad ..." line per "offset size crc" line.
class SectionPeer {
public:
    explicit SectionPeer(const std::string& section) {
        int toPeer[2], fromPeer[2];
        if (::pipe2(toPeer, O_CLOEXEC) != 0 || ::pipe2(fromPeer, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toPeer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromPeer[1], 1);
        std::string script = FIFO_SECTION_PEER;
        std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"), script.data(),
                                const_cast<char*>(section.c_str()), nullptr};
        if (::posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toPeer[0]);
        ::close(fromPeer[1]);
        m_In = ::fdopen(toPeer[1], "w");
        m_Out = ::fdopen(fromPeer[0], "r");
    }
    ~SectionPeer() {
        if (m_In != nullptr) std::fclose(m_In);
        if (m_Out != nullptr) std::fclose(m_Out);
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }
    SectionPeer(const SectionPeer&) = delete;
    SectionPeer& operator=(const SectionPeer&) = delete;

    // One request and its answer line, without the line feed; empty when
    // the peer is gone.
    std::string Ask(const std::string& request) {
        if (m_In == nullptr || m_Out == nullptr) return {};
        std::fprintf(m_In, "%s\n", request.c_str());
        std::fflush(m_In);
        char line[512];
        if (std::fgets(line, sizeof line, m_Out) == nullptr) return {};
        std::string answer(line);
        if (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer;
    }

private:
    pid_t m_Pid = -1;
    std::FILE* m_In = nullptr;
    std::FILE* m_Out = nullptr;
};

}  // namespace qvtk::testing
