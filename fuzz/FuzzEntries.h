#pragma once

#include <QByteArray>
#include <vector>

// The entry functions of the fuzz harnesses: one per reader of outside input. Each hands the
// bytes to its reader as the program hands it a file's contents, then checks what that reader
// promises for any input (a refused file changes nothing and says so, what is accepted saves
// and reads back the same, a field label whose value is not finite is left out with a caution
// while the others are kept). A broken promise aborts with a line on stderr, so the fuzzer and
// the replay test both report it; an input that is read or refused returns normally, true when
// it was read whole, so that the promises about what is accepted were checked too.
//
// The fuzzers (fuzz/FuzzTarget.cpp) and the replay of fuzz/seeds/ and fuzz/regressions/ inside
// the test suite call the same functions.

using FuzzEntry = bool (*)(const QByteArray &bytes);

struct FuzzReader
{
    const char *name; // also the folder of its inputs: fuzz/seeds/<name>/, fuzz/regressions/<name>/
    FuzzEntry entry;
};

// Every reader, in a fixed order.
const std::vector<FuzzReader> &FuzzReaders();

// The entry of the reader named `name`; null when there is none.
FuzzEntry FindFuzzEntry(const char *name);

// Readies the process once for the readers: a Qt application object when there is none yet, a
// scratch Preferences folder (no reader may touch the user's own files), a recording message
// answerer and the start-up globals.
void InitFuzzEnvironment();
