// Zonewatch: the zone-alert section checker.
#include "Check.h"

int main(int argc, char* argv[]) {
    Check check;
    check.Setup(argc, argv);
    return check.Main();
}
