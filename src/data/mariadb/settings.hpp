// Where a MariaDB database is: server, port or socket, database, account.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvdb::data::mariadb {

inline constexpr unsigned kDefaultPort = 3306;

struct Settings {
    std::string host = "localhost";
    unsigned port = kDefaultPort;
    std::string socket;  // a unix socket instead of host and port
    std::string database;
    std::string user;
    std::string password;
};

// Whether a text is a MariaDB address: it starts with "mariadb://".
bool isMariaDbUrl(std::string_view text);

// mariadb://user[:password]@host[:port]/database (the database may be
// absent); %XX escapes in user, password and database stand for the byte
// (a '/' or '%' there is written %2F, %25). Raises naming the address and
// what is wrong with it.
Settings parseUrl(std::string_view url);

// mariadb://user[:password]@host:port/database, which parseUrl reads back.
std::string toUrl(const Settings& settings);

// user@host:port/database, without the password: for messages.
std::string describe(const Settings& settings);

// The address a file names on its first non-blank line (a provider's
// XLibData.mariadb, the library's XLib.mariadb); nullopt when there is no
// such file. Raises, naming the file, when it holds no address or a wrong one.
std::optional<Settings> addressInFile(const std::string& path);

// Whether two addresses reach the same server (host and port, or socket).
bool sameServer(const Settings& left, const Settings& right);

}  // namespace orvdb::data::mariadb
