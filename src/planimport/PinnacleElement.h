#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class PinnacleElementList;

// One line of a planning-system text file, classified by the line grammar (GetPinnacleElement).
class PinnacleElement
{
public:
    // The element kinds; type holds one of them.
    static constexpr int32_t kQuotedString = 0; // Tag = "text";
    static constexpr int32_t kPlainValue = 1;   // Tag = 12.5;
    static constexpr int32_t kBlockStart = 2;   // Tag = {
    static constexpr int32_t kBlockEnd = 3;     // };
    static constexpr int32_t kRawLine = 4;      // a line without "=", e.g. "1.5, 2.0,"

    // The text before the first "=", trimmed; "EOD" for a block end, "Raw" for a raw line.
    QString tag;
    // The cleaned datum; "0" for a block start and a block end; the trimmed line for a raw line.
    QString value;
    // The child list of a block start: its lines up to and including its block end. Null for
    // every other kind.
    std::shared_ptr<PinnacleElementList> container;
    // (The two numbers follow the pointers, so that an element of a large file takes no
    // padding.)
    int32_t type = 0;
    // Nesting depth: 0 at the top level, one more inside each enclosing block.
    int32_t level = 0;
};
