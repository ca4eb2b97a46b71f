#include "ServiceNotifier.h"

#include <systemd/sd-daemon.h>

namespace qvservice {

// The answers are of no use: a daemon goes on whether or not anyone listens.
void ServiceNotifier::Ready() { (void)sd_notify(0, "READY=1"); }

void ServiceNotifier::Stopping() { (void)sd_notify(0, "STOPPING=1"); }

}  // namespace qvservice
