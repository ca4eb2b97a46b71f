// Planted for the constraint check: the kernel has no global allocator.
struct PlantedNode {
    int value;
};
PlantedNode* kx460ml_planted_make() { return new PlantedNode{1}; }
