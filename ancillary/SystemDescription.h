#pragma once
// The running system as the About box describes it.

#include "platform/SystemInfo.h"

#include <string>

// The Windows description built from a version record, e.g. "Windows 7 Professional (x64)
// Service Pack 1 (Build 7601)" (no service pack leaves two spaces before the build);
// Windows 95/98/Me and Win32s by their names, older NT with edition and service pack.
std::string DescribeWindowsVersion(const WindowsVersionInfo& info);

// The running system: Windows by its version record (empty when the queries fail), any
// other system by its distribution, kernel and architecture.
std::string DescribeRunningSystem();
