/*
 * Builds modifier and dose-rate records and appends them to a beam's lists. Each record's index is
 * its position right after the append, and a null beam leaves everything untouched.
 */
#include "beamdata/BeamModifiers.h"

#include "core/BeamClass.h"
#include "platform/NumberParse.h"

void AddNewModifier(const std::shared_ptr<BeamClass> &beam, int32_t type, const QString &name,
                    const QString &pictureName, double factor, const QString &key,
                    const QString &width, const QString &length)
{
    if (!beam)
        return;
    auto modifier = std::make_shared<ModifierClass>();
    beam->modifiers.push_back(modifier);
    // The index is taken after the push, so the first modifier gets 0, the second 1.
    modifier->index = int32_t(beam->modifiers.size()) - 1;
    modifier->type = type;
    modifier->name = name;
    modifier->pictureName = pictureName;
    modifier->factor = factor;
    modifier->enabled = false;
    modifier->key = key;
    // Width and length arrive as text and are stored as the numbers Val makes of them.
    modifier->width = Val(width);
    modifier->length = Val(length);
}

void AddNewRate(const std::shared_ptr<BeamClass> &beam, const QString &name, double factor,
                double doseRate)
{
    if (!beam)
        return;
    auto rate = std::make_shared<RateClass>();
    beam->rate.push_back(rate);
    rate->index = int32_t(beam->rate.size()) - 1;
    rate->name = name;
    rate->factor = factor;
    rate->doseRate = doseRate;
}
