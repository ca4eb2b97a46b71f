// Zonecaster: the zone-alert generator.
#include "Caster.h"

int main(int argc, char* argv[]) {
    Caster caster;
    caster.Setup(argc, argv);
    return caster.Main();
}
