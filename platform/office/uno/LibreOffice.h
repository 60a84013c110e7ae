#pragma once
// The office interfaces on a real LibreOffice, driven through its C++ UNO API over a named
// pipe. ReachOffice attaches to the program's office if one answers on the setup's pipe,
// else starts one (private profile, no restore, no logo, no start centre; invisible with a
// display, headless without) and waits a bounded time for it to answer.
//
// Documents are always loaded hidden, with macros never executed and links never updated.

#include "platform/office/Office.h"
#include "platform/office/uno/OfficeSetup.h"

#include <memory>

namespace office::uno {

class LibreOffice : public Office {
public:
    // Asks the office to end (documents still open in it are closed without saving).
    virtual Result<> Quit() = 0;
    // Whether the office has any document open (the user's, or one this program left open).
    virtual bool HoldsDocuments() = 0;
    // Whether ReachOffice started this office rather than attaching to a running one.
    virtual bool StartedHere() const = 0;
};

// Attach or create. The refusal carries the reason (program missing, did not answer in
// time, the connection refused); callers show their own message and log the reason.
Result<std::unique_ptr<LibreOffice>> ReachOffice(const OfficeSetup& setup);

} // namespace office::uno
