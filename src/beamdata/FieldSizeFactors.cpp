#include "beamdata/FieldSizeFactors.h"

#include "beamdata/TableInterpolation.h"

namespace {

// The row's value at fieldSize over the field sizes of row 0 of PDD; a field size outside them
// is recorded as outside the row's table, named `table`.
double InterpolateBeamRow(const std::shared_ptr<BeamClass> &beam,
                          const std::vector<double> BeamClass::*row, const char *table,
                          double fieldSize)
{
    if (!beam || beam->PDD.empty())
        return 1.0;
    OutOfDataSource source;
    source.table = table;
    source.beam = &beam->name;
    source.across = OutOfDataQuantity::FieldSize;
    return InterpolateFieldSizeRow((*beam).*row, beam->PDD[0], fieldSize, source);
}

} // namespace

double InterpolateSp(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    return InterpolateBeamRow(beam, &BeamClass::relSp, "Sp table", fieldSize);
}

double InterpolateSc(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    return InterpolateBeamRow(beam, &BeamClass::relSc, "Sc table", fieldSize);
}

double InterpolateDmax(const std::shared_ptr<BeamClass> &beam, double fieldSize)
{
    return InterpolateBeamRow(beam, &BeamClass::Dmax, "Dmax table", fieldSize);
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
