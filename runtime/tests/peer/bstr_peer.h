// The peer library's entry points, each served by the peer's own runtime.
#pragma once

#include "qv/QVBSTR.h"

#define QV_PEER_API extern "C" __attribute__((visibility("default")))

QV_PEER_API qv::QVBSTR QvPeerMake(const char* text, int n);
QV_PEER_API void QvPeerFree(qv::QVBSTR s);
// A new block holding a's text followed by b's; the arguments stay the caller's.
QV_PEER_API qv::QVBSTR QvPeerConcat(qv::QVBSTR a, qv::QVBSTR b);
QV_PEER_API unsigned QvPeerLength(qv::QVBSTR s);
