// Tells the service manager (the socket that NOTIFY_SOCKET names) how the
// daemon is doing. Without a service manager the calls do nothing.
#pragma once

namespace qvservice {

class ServiceNotifier {
public:
    static void Ready();     // "READY=1"
    static void Stopping();  // "STOPPING=1"
};

}  // namespace qvservice
