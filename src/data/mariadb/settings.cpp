#include "data/mariadb/settings.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace orvdb::data::mariadb {

namespace {

constexpr std::string_view kScheme = "mariadb://";

// The address with its password (user:PASSWORD@) shown as "***": error
// messages end up in logs.
std::string withoutPassword(std::string_view url) {
    std::string shown(url);
    size_t start = shown.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t at = shown.rfind('@', shown.find('/', start));
    if (at == std::string::npos || at < start) {
        return shown;
    }
    size_t colon = shown.find(':', start);
    if (colon < at) {
        shown.replace(colon + 1, at - colon - 1, "***");
    }
    return shown;
}

[[noreturn]] void badUrl(std::string_view url, std::string_view why) {
    throw std::invalid_argument("invalid MariaDB address '" + withoutPassword(url) +
                                "': " + std::string(why) +
                                " (expected mariadb://user[:password]@host[:port]/database)");
}

// %XX escapes read (user, password and database may hold '/', '@', ':').
std::string decoded(std::string_view part, std::string_view url) {
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            out += part[i];
            continue;
        }
        unsigned value = 0;
        std::from_chars_result read{nullptr, std::errc::invalid_argument};
        if (i + 2 < part.size()) {
            read = std::from_chars(part.data() + i + 1, part.data() + i + 3, value, 16);
        }
        if (read.ec != std::errc() || read.ptr != part.data() + i + 3) {
            badUrl(url, "a '%' is not followed by two hexadecimal digits (write '%' as %25)");
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// The escapes decoded reads, for every byte that is not plain.
std::string encoded(std::string_view part) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : part) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace

bool isMariaDbUrl(std::string_view text) {
    return text.substr(0, kScheme.size()) == kScheme;
}

Settings parseUrl(std::string_view url) {
    if (!isMariaDbUrl(url)) {
        badUrl(url, "it does not start with mariadb://");
    }
    std::string_view rest = url.substr(kScheme.size());
    Settings settings;
    size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) {
        std::string_view database = rest.substr(slash + 1);
        if (database.find('/') != std::string_view::npos) {
            badUrl(url, "the database name holds a '/' (write it as %2F)");
        }
        settings.database = decoded(database, url);
    }
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view account = authority.substr(0, at);
        authority = authority.substr(at + 1);
        size_t colon = account.find(':');
        settings.user = decoded(account.substr(0, colon), url);
        if (colon != std::string_view::npos) {
            settings.password = decoded(account.substr(colon + 1), url);
        }
    }
    size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view digits = authority.substr(colon + 1);
        unsigned port = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            port == 0 || port > 65535) {
            badUrl(url, "the port is not a number from 1 to 65535");
        }
        settings.port = port;
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) {
        badUrl(url, "no server is named");
    }
    settings.host = std::string(authority);
    return settings;
}

std::string toUrl(const Settings& settings) {
    std::string account = encoded(settings.user);
    if (!settings.password.empty()) {
        account += ":" + encoded(settings.password);
    }
    return std::string(kScheme) + (account.empty() ? "" : account + "@") + settings.host + ":" +
           std::to_string(settings.port) + "/" + encoded(settings.database);
}

std::string describe(const Settings& settings) {
    std::string where = settings.socket.empty()
                            ? settings.host + ":" + std::to_string(settings.port)
                            : settings.socket;
    std::string text = settings.user.empty() ? where : settings.user + "@" + where;
    return text + "/" + settings.database;
}

std::optional<Settings> addressInFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line)) {
        size_t begin = line.find_first_not_of(" \t\r");
        if (begin == std::string::npos) {
            continue;
        }
        size_t end = line.find_last_not_of(" \t\r");
        try {
            return parseUrl(line.substr(begin, end - begin + 1));
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ": " + e.what());
        }
    }
    throw std::runtime_error(path + ": no MariaDB address in the file");
}

bool sameServer(const Settings& left, const Settings& right) {
    if (!left.socket.empty() || !right.socket.empty()) {
        return left.socket == right.socket;
    }
    return left.host == right.host && left.port == right.port;
}

}  // namespace orvdb::data::mariadb
