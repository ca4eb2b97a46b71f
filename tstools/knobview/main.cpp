// Knobview: the property viewer.
#include "Knobview.h"

#include <iostream>

int main(int argc, char* argv[]) {
    Knobview viewer(std::cin);
    viewer.Setup(argc, argv);
    return viewer.Main();
}
