#include "beamdata/FieldSizeFactors.h"

#include "beamdata/TableInterpolation.h"

namespace {

double InterpolateBeamRow(const std::shared_ptr<BeamClass> &beam,
                          const std::vector<double> BeamClass::*row, double fieldSize)
{
    if (!beam || beam->PDD.empty())
        return 1.0;
    return InterpolateFieldSizeRow((*beam).*row, beam->PDD[0], fieldSize);
}

} // namespace

double InterpolateSp(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    return InterpolateBeamRow(beam, &BeamClass::relSp, fieldSize);
}

double InterpolateSc(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    return InterpolateBeamRow(beam, &BeamClass::relSc, fieldSize);
}

double InterpolateDmax(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    return InterpolateBeamRow(beam, &BeamClass::Dmax, fieldSize);
}

void GetMaxField(const std::shared_ptr<BeamClass> &beam, double &width, double &length)
{
    width = beam ? beam->maxFieldWidth : 40.0;
    length = beam ? beam->maxFieldLength : 40.0;
    // Written so that NaN also takes the default.
    if (!(width > 0.0))
        width = 40.0;
    if (!(length > 0.0))
        length = 40.0;
}
