#pragma once

#include <QString>
#include <memory>

class BeamClass;
class MachineClass;

// The dose rate the program gives a field by itself, where no one chose one: what a unit chosen
// in the Preferences brings as the start-up rate, what an import gives a beam that lacks the
// start-up rate. Every such choice is made here, so no road of the program can hand a field a
// rate that makes the saved field invalid on another day. A rate the user picks from a menu is
// the user's and is never made here.

// The beam's first rate (in its rate list, which the calculation resolves names in); "none" for
// a beam without rates, without a beam, and for a beam whose rates are named after the day's
// output (RatesNamedForTheDay, a cobalt-60 beam): that name names no rate of the same beam loaded
// on another day, while "none" enters the MU as the same factor 1 and stays valid on any day.
QString RatePickedForBeam(const std::shared_ptr<BeamClass> &beam);

// The rate picked for the unit's first beam that holds a rate (RatePickedForBeam), in the unit's
// beam order: the first name of the Preferences' rate menu for a linac. "none" without a unit
// or when no beam of it holds a rate.
QString RatePickedForUnit(const std::shared_ptr<MachineClass> &unit);
