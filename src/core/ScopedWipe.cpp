// Zeroing secret memory so that the store survives optimisation.
#include "ScopedWipe.h"

#include <string.h>

void WipeMemory(void *data, std::size_t size) {
    // A plain memset before a release is a dead store the optimiser may remove;
    // glibc's explicit_bzero is guaranteed to stay.
    explicit_bzero(data, size);
}
