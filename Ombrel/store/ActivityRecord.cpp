/*
 * Flattens an interval's identity and span into plain fields and rebuilds the interval from them;
 * the provisional flag is not carried back.
 */
#include "ActivityRecord.h"

namespace ombrel {

ActivityRecord::ActivityRecord(const ActivityInterval &interval_, bool provisional_)
    : id(interval_.id)
    , bundleID(interval_.identity->bundleID)
    , appName(interval_.identity->appName)
    , domain(interval_.identity->domain)
    , start(interval_.span.start)
    , end(interval_.span.end)
    , provisional(provisional_)
{}

ActivityInterval ActivityRecord::interval() const
{
    return ActivityInterval{id, ActivityIdentity{bundleID, appName, domain}, TimeSpan(start, end)};
}

} // namespace ombrel
