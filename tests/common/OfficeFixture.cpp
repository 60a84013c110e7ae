#include "tests/common/OfficeFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace officetest {
namespace {

std::filesystem::path RunDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "livex-office-XXXXXX");
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            std::abort();
        return std::filesystem::path(made);
    }();
    return dir;
}

std::unique_ptr<office::uno::LibreOffice>& Instance() {
    static std::unique_ptr<office::uno::LibreOffice> office;
    return office;
}

// Quits the office and removes the folder once every test has run.
class OfficeEnvironment final : public ::testing::Environment {
public:
    void TearDown() override {
        if (auto& office = Instance()) {
            (void)office->Quit();
            office.reset();
        }
        std::error_code error;
        std::filesystem::remove_all(RunDir(), error);
    }
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

} // namespace

const office::uno::OfficeSetup& Setup() {
    static const office::uno::OfficeSetup setup = [] {
        // Everything in this process and the programs it starts finds the same office: the
        // profile (and so the pipe) follows the cache folder, and without a display the
        // office runs headless.
        ::setenv("XDG_CACHE_HOME", (RunDir() / "cache").c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("LIVEX_SOFFICE");
        return office::uno::DefaultOfficeSetup("");
    }();
    return setup;
}

office::uno::LibreOffice& Office() {
    auto& office = Instance();
    if (!office) {
        auto reached = office::uno::ReachOffice(Setup());
        if (!reached) {
            ADD_FAILURE() << "the office cannot be reached: " << reached.error().message;
            std::abort();
        }
        office = std::move(*reached);
    }
    return *office;
}

std::filesystem::path ScratchDir(const std::string& name) {
    const auto dir = RunDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace officetest
