// Kept apart so that only this file carries the compile date and time.

#include "ancillary/VersionInfo.h"

BuildStamp ProgramBuildStamp() {
    return {__DATE__, __TIME__};
}
