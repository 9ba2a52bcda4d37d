// One libFuzzer harness: built once per reader, with TARSEL_FUZZ_READER naming its entry.

#include "FuzzEntries.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The two-level macro expands TARSEL_FUZZ_READER to its value before turning it into a string; one
// level would give the macro's own name.
#define TARSEL_STRING2(x) #x
#define TARSEL_STRING(x) TARSEL_STRING2(x)

namespace {
// Set once in LLVMFuzzerInitialize; every input then goes to the same reader.
FuzzEntry gEntry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InitFuzzEnvironment();
    gEntry = FindFuzzEntry(TARSEL_STRING(TARSEL_FUZZ_READER));
    if (!gEntry) {
        std::fprintf(stderr, "no fuzz entry named %s\n", TARSEL_STRING(TARSEL_FUZZ_READER));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The entry's answer is dropped: a broken promise aborts inside the entry itself, and
    // libFuzzer expects 0 here.
    gEntry(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
