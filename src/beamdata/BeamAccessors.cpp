/*
 * Gives each beam property a fixed fallback when the beam pointer is null, so callers need no test
 * of their own. The label getters all go through Label, which reads the named member through a
 * pointer-to-member: from the beam, else from the preferences record, else a built-in text.
 * ClipToMaxField clamps a point into the beam's largest field.
 */
#include "beamdata/BeamAccessors.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"

namespace {

// The beam's label when there is a beam, else the preference of the same name, else the
// standard label (before the preferences exist).
QString Label(const std::shared_ptr<BeamClass> &beam, QString BeamClass::*beamLabel,
              QString PrefsClass::*prefsLabel, const char *standard)
{
    // A present beam wins even when its own label is empty; the preferences are read only when
    // there is no beam.
    if (beam)
        return (*beam).*beamLabel;
    if (gPrefs)
        return (*gPrefs).*prefsLabel;
    // Reached only with no beam and no preferences record: GetJawX1name(nullptr) then gives "X1".
    return QString::fromLatin1(standard);
}

} // namespace

int32_t GetBeamGantryConfig(const std::shared_ptr<BeamClass> &beam)
{
    return beam ? beam->gantryConfig : 0;
}

double GetBeamIsocenter(const std::shared_ptr<BeamClass> &beam)
{
    return beam ? beam->isocenter : 100.0;
}

bool GetBeamHasMLC(const std::shared_ptr<BeamClass> &beam)
{
    return beam ? beam->hasMLC : true;
}

QString GetBeamMLCFileType(const std::shared_ptr<BeamClass> &beam)
{
    return beam ? beam->MLCFileType : QString();
}

QString GetJawX1name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::jawX1name, &PrefsClass::jawX1name, "X1");
}

QString GetJawX2name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::jawX2name, &PrefsClass::jawX2name, "X2");
}

QString GetJawY1name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::jawY1name, &PrefsClass::jawY1name, "Y1");
}

QString GetJawY2name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::jawY2name, &PrefsClass::jawY2name, "Y2");
}

QString GetJawXname(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::jawXname, &PrefsClass::jawXname, "X");
}

QString GetJawYname(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::jawYname, &PrefsClass::jawYname, "Y");
}

QString GetWedgeX1name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::wedgeX1name, &PrefsClass::wedgeX1name, "Left");
}

QString GetWedgeX2name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::wedgeX2name, &PrefsClass::wedgeX2name, "Right");
}

QString GetWedgeY1name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::wedgeY1name, &PrefsClass::wedgeY1name, "In");
}

QString GetWedgeY2name(const std::shared_ptr<BeamClass> &beam)
{
    return Label(beam, &BeamClass::wedgeY2name, &PrefsClass::wedgeY2name, "Out");
}

void ClipToMaxField(const std::shared_ptr<BeamClass> &beam, double &x, double &y)
{
    // Without a beam there is no field to clip to, so x and y keep their values.
    if (!beam)
        return;
    const double halfWidth = beam->maxFieldWidth * 0.5;
    const double halfLength = beam->maxFieldLength * 0.5;
    // Example: maxFieldWidth 40 gives halfWidth 20, so x = 25 becomes 20 and x = -30 becomes -20.
    // The upper test runs first, so with a negative width the lower bound is applied last and
    // wins.
    if (x > halfWidth)
        x = halfWidth;
    if (x < -halfWidth)
        x = -halfWidth;
    if (y > halfLength)
        y = halfLength;
    if (y < -halfLength)
        y = -halfLength;
}
