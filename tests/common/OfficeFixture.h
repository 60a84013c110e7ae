#pragma once
// One headless LibreOffice for the whole test program, with a private profile in a
// temporary folder, quit when the program ends. Tests fail (never skip) where the office
// cannot be reached.

#include "platform/office/uno/LibreOffice.h"

#include <filesystem>

namespace officetest {

// The setup every test of this program reaches its office with: the program's own default
// under a cache folder of the test run, so that the code under test (and livex-cli started
// by a test) reaches the same office.
const office::uno::OfficeSetup& Setup();
// The office, started on first use.
office::uno::LibreOffice& Office();
// A fresh empty folder for one test's files.
std::filesystem::path ScratchDir(const std::string& name);

} // namespace officetest
