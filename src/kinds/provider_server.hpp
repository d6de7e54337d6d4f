// A provider database kept on a MariaDB server: its folder under
// Providers/ holds, in place of XLibData.Mdb, the file XLibData.mariadb
// whose first non-blank line is the database's address
// (mariadb://user[:password]@host[:port]/database).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/mariadb/settings.hpp"

namespace orvdb::kinds {

// entry 30 + "Providers/" + provider + "/XLibData.mariadb"
std::string providerServerPath(std::string_view provider);

// The server database the provider's folder names; nullopt when the folder
// names none. Raises, naming the file, when the file cannot be read or its
// address is wrong.
std::optional<data::mariadb::Settings> providerServer(std::string_view provider);

// The same for the folder of a provider's data file (Providers/P/XLibData.Mdb),
// when that file is absent.
std::optional<data::mariadb::Settings> serverInPlaceOf(const std::string& dataFile);

}  // namespace orvdb::kinds
