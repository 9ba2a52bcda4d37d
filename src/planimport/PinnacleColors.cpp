/*
 * Maps a planning-system colour name to one of the shared colours by scanning a fixed word table
 * in order and returning the colour of the first word found inside the name.
 */
#include "planimport/PinnacleColors.h"

#include "core/Colors.h"

QColor GetPinnacleColor(const QString &name)
{
    // The order decides for names holding two words: sky before blue, red before green.
    const struct
    {
        const char *word;
        const QColor &colour;
    } kWords[] = {{"red", gRedC},       {"green", gGreenC},       {"sky", gSkyBlueC},
                  {"blue", gBlueC},     {"yellow", gYellowC},     {"orange", gOrangeC},
                  {"brown", gBrownC},   {"lavender", gLavenderC}, {"violet", gVioletC},
                  {"purple", gPurpleC}, {"black", gBlackC},       {"white", gWhiteC}};
    for (const auto &entry : kWords) {
        if (name.contains(QLatin1String(entry.word), Qt::CaseInsensitive))
            return entry.colour;
    }
    // An empty name contains none of the words, so it also ends here and gets black.
    return gBlackC;
}
