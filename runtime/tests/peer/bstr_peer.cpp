// A shared library with its own copy of the runtime: string blocks made on
// one side of a module boundary must be read and freed on the other.
#include "bstr_peer.h"

#include <string_view>

#include "qv/QVComBSTR.h"

extern "C" {

qv::QVBSTR QvPeerMake(const char* text, int n) { return qv::QVComBSTR(n, text).Detach(); }

void QvPeerFree(qv::QVBSTR s) { qv::QVSysFreeString(s); }

qv::QVBSTR QvPeerConcat(qv::QVBSTR a, qv::QVBSTR b) {
    qv::QVComBSTR joined(a);
    if (joined.AppendBSTR(b) != S_OK) return nullptr;
    return joined.Detach();
}

unsigned QvPeerLength(qv::QVBSTR s) { return qv::qvbstrdet::GetQVBSTRLength(s); }

}
