/*
 * Turns an address text or the fields of the settings into a registry Location and checks its
 * kind, file and described form, or the id of the error. LocationOfAddress reads one text, a file
 * path or a PostgreSQL address. ChooseLocation picks between an override text, the settings and a
 * fallback file, in that order.
 */
#include "registry/Location.h"

#include <gtest/gtest.h>

namespace {

using registry::Location;

// Describe gives user@host:port/database and leaves out user@ when there is no user. A port that
// is not given becomes 5432, %2F in the host is decoded so that a socket folder can stand there,
// and host, port and user may also come as query parameters.
TEST(RegistryLocation, AddressesNameAFileOrAServer) {
    struct Case {
        std::string address;
        Location::Kind kind;
        std::string described;
    };
    for (const Case& c : std::vector<Case>{
             {"/data/registry.sqlite", Location::Kind::SQLite, "/data/registry.sqlite"},
             {"postgresql://ivanov@db.depot:5433/tanks", Location::Kind::PostgreSQL,
              "ivanov@db.depot:5433/tanks"},
             {"postgres://db.depot/tanks", Location::Kind::PostgreSQL, "db.depot:5432/tanks"},
             {"postgresql://livex@%2Frun%2Fpostgresql/tanks", Location::Kind::PostgreSQL,
              "livex@/run/postgresql:5432/tanks"},
             {"postgresql:///tanks?host=/tmp/pg&port=6000&user=u", Location::Kind::PostgreSQL,
              "u@/tmp/pg:6000/tanks"},
         }) {
        const auto location = registry::LocationOfAddress(c.address);
        ASSERT_TRUE(location) << c.address << ": " << location.error().message;
        EXPECT_EQ(location->kind, c.kind) << c.address;
        EXPECT_EQ(location->Describe(), c.described) << c.address;
    }
}

TEST(RegistryLocation, WrongAddressesAreRefusedAndPasswordsNeverRepeated) {
    // In turn: a port above 65535, no database name, another scheme, an empty text and a parameter
    // that is not accepted.
    for (const std::string address : {"postgresql://u@h:99999/db", "postgresql://u@h/",
                                      "mysql://h/db", "", "postgresql://h/db?sslmode=disable"}) {
        const auto location = registry::LocationOfAddress(address);
        ASSERT_FALSE(location) << address;
        EXPECT_EQ(location.error().id, rs::Id::RegistryAddressInvalid) << address;
    }
    // A password is refused in either place it can stand, with an id of its own. The message may
    // end up on a screen or in a log, so it must not quote the address as given.
    for (const std::string address :
         {"postgresql://ivanov:s3cret@h/db", "postgresql://h/db?password=s3cret"}) {
        const auto location = registry::LocationOfAddress(address);
        ASSERT_FALSE(location) << address;
        EXPECT_EQ(location.error().id, rs::Id::RegistryPasswordGiven);
        EXPECT_EQ(location.error().message.find("s3cret"), std::string::npos);
    }
}

TEST(RegistryLocation, SettingsChooseUnlessTheEnvironmentOverrides) {
    const std::filesystem::path fallback = "/home/u/.local/share/livex/registry.sqlite";
    // No settings and no override: the fallback file is taken.
    const auto plain = registry::ChooseLocation({}, "", fallback);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->file, fallback);

    const Settings::RegistryPlace team{"PostgreSQL", "", "db.depot", "5433", "tanks", "ivanov"};
    const auto server = registry::ChooseLocation(team, "", fallback);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Describe(), "ivanov@db.depot:5433/tanks");

    // The override wins although the settings name a complete server.
    const auto overridden = registry::ChooseLocation(team, "/tmp/one-run.sqlite", fallback);
    ASSERT_TRUE(overridden);
    EXPECT_EQ(overridden->file, "/tmp/one-run.sqlite");

    EXPECT_EQ(registry::ChooseLocation({"oracle", "", "", "", "", ""}, "", fallback).error().id,
              rs::Id::RegistryKindUnknown);
    // A server needs a database name, and in the next case a port that is a number.
    EXPECT_FALSE(registry::ChooseLocation({"postgresql", "", "h", "5432", "", "u"}, "", fallback));
    EXPECT_FALSE(
        registry::ChooseLocation({"postgresql", "", "h", "port", "db", "u"}, "", fallback));
}

} // namespace
