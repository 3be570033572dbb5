#include <cstdio>

int main() {
    std::puts("vesperholt");
    return 0;
}
