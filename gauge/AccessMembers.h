#pragma once
// The access members of the main window: which access-level exchange is requested or under
// way, and the access code sent for the administrator level.

namespace gauge {

struct AccessMembers {
    bool adminRequested = false;
    bool userRequested = false;
    float accessCode = 0; // the default access code at every start (AccessCode.h)

    bool AnyRequested() const { return adminRequested || userRequested; }
    void ClearRequests() { adminRequested = userRequested = false; }
};

} // namespace gauge
