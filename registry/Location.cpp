/*
 * Works out where the registry is kept, an SQLite file or a PostgreSQL database, from an address
 * or from the settings. ChooseLocation lets a given override win over the settings and passes it
 * to LocationOfAddress, which splits a PostgreSQL address into its parts or takes the text as a
 * file path. Bad input ends in a refusal, and nothing is opened or connected to here.
 */
#include "registry/Location.h"

#include "core/NumberText.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <cctype>

namespace registry {

namespace {

// Applied to parts already cut out of the address, so an escaped separator stays plain text: in
// "a%40b@db" the user is "a@b".
std::string Decoded(std::string_view text) {
    return QUrl::fromPercentEncoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

std::string Lower(std::string text) {
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<int> PortOf(std::string_view text) {
    const auto port = numtext::ParseInt(std::string(text));
    if (!port || *port < 1 || *port > 65535)
        return std::nullopt;
    return *port;
}

// postgresql://[user@][host][:port][/database][?host=folder&port=N]
Result<Location> PostgresAddress(std::string_view address, std::string_view rest) {
    const auto invalid = [&] {
        return Refuse(rs::Id::RegistryAddressInvalid, {std::string(address)});
    };
    Location location;
    location.kind = Location::Kind::PostgreSQL;
    std::string_view query;
    // The query is cut off first, since a folder given as host contains slashes that must not end
    // the authority. For "me@db:5433/tanks?host=/run/pg&port=6000" the authority is "me@db:5433"
    // and the database "tanks"; the query then replaces the host with "/run/pg" and port 5433 with
    // 6000.
    if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    std::string_view authority = rest.substr(0, rest.find('/'));
    if (authority.size() < rest.size())
        location.database = Decoded(rest.substr(authority.size() + 1));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        // A colon before the @ means a password was written into the address, which is refused, as
        // is the password key below.
        if (userInfo.find(':') != std::string_view::npos)
            return Refuse(rs::Id::RegistryPasswordGiven);
        location.user = Decoded(userInfo);
        authority = authority.substr(at + 1);
    }
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        const auto port = PortOf(authority.substr(colon + 1));
        if (!port)
            return invalid();
        location.port = *port;
        authority = authority.substr(0, colon);
    }
    location.host = Decoded(authority);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // The last pair has no & after it, so its length plus one would run past the end; min
        // prevents that.
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        const auto equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        const std::string value =
            equals == std::string_view::npos ? std::string() : Decoded(pair.substr(equals + 1));
        if (key == "password")
            return Refuse(rs::Id::RegistryPasswordGiven);
        if (key == "host")
            location.host = value;
        else if (key == "port") {
            const auto port = PortOf(value);
            if (!port)
                return invalid();
            location.port = *port;
        } else if (key == "user")
            location.user = value;
        else if (key == "dbname")
            location.database = value;
        else
            return invalid();
    }
    // Checked only after the query, because dbname may supply the database that the path left out.
    if (location.database.empty())
        return invalid();
    return location;
}

} // namespace

// A text for people: "localhost" stands in for an empty host here, while the host member itself
// stays empty.
std::string Location::Describe() const {
    if (kind == Kind::SQLite)
        return file.string();
    return (user.empty() ? std::string() : user + "@") + (host.empty() ? "localhost" : host) + ":" +
           std::to_string(port) + "/" + database;
}

// The scheme is matched in any letter case. Another text with "://" is refused, so a mistyped
// scheme does not become a file name; the rest is taken as a path as it stands, without
// percent-decoding.
Result<Location> LocationOfAddress(std::string_view address) {
    for (const std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (Lower(std::string(address.substr(0, scheme.size()))) == scheme)
            return PostgresAddress(address, address.substr(scheme.size()));
    }
    if (address.find("://") != std::string_view::npos || address.empty())
        return Refuse(rs::Id::RegistryAddressInvalid, {std::string(address)});
    Location location;
    location.file = std::filesystem::path(std::string(address));
    return location;
}

Result<Location> ChooseLocation(const Settings::RegistryPlace& place, std::string_view override,
                                const std::filesystem::path& defaultFile) {
    if (!override.empty())
        return LocationOfAddress(override);
    // Letter case does not matter in the kind, and an empty one means SQLite. The refusal for an
    // unknown kind shows the user's own spelling.
    const std::string kind = Lower(place.kind);
    if (kind.empty() || kind == "sqlite") {
        Location location;
        location.file = place.path.empty() ? defaultFile : std::filesystem::path(place.path);
        return location;
    }
    if (kind != "postgresql")
        return Refuse(rs::Id::RegistryKindUnknown, {place.kind});
    Location location;
    location.kind = Location::Kind::PostgreSQL;
    location.host = place.host;
    location.database = place.database;
    location.user = place.user;
    // An empty port setting leaves the default of Location in place.
    if (!place.port.empty()) {
        const auto port = PortOf(place.port);
        if (!port)
            return Refuse(rs::Id::RegistryAddressInvalid, {place.port});
        location.port = *port;
    }
    if (location.database.empty())
        return Refuse(rs::Id::RegistryAddressInvalid, {location.Describe()});
    return location;
}

} // namespace registry
