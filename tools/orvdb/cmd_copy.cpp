// orvdb copy FROM TO: a whole Access file into a MariaDB database, or a
// MariaDB database into a new Access file; one side is an address
// mariadb://user[:password]@host[:port]/database. Progress goes to stderr;
// what could not be carried is listed, and an index or relationship left
// out makes the command fail.
#include "cli_context.hpp"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "data/mariadb/copy.hpp"

namespace orvdb::cli {

namespace {

void showProgress(const data::mariadb::CopyProgress& step) {
    // On a terminal one line is rewritten; elsewhere each step is a line.
    static const bool terminal = ::isatty(STDERR_FILENO) != 0;
    std::fprintf(stderr, "%stable %zu/%zu %s: %lld/%lld rows%s", terminal ? "\r\033[K" : "",
                 step.tableNumber, step.tableCount, step.table.c_str(),
                 static_cast<long long>(step.rowsDone), static_cast<long long>(step.rowsTotal),
                 terminal ? "" : "\n");
    if (terminal && step.tableNumber == step.tableCount && step.rowsDone == step.rowsTotal) {
        std::fputc('\n', stderr);
    }
}

}  // namespace

void addCopyCommand(CLI::App& app) {
    static std::string from;
    static std::string to;
    auto* copy = app.add_subcommand(
        "copy",
        "Copy a whole Access database to a MariaDB database (tables, rows, indexes, keys, "
        "views), or a MariaDB database to a new Access file");
    copy->add_option("FROM", from, "An Access file, or mariadb://user@host[:port]/database")
        ->required();
    copy->add_option("TO", to, "mariadb://user@host[:port]/database, or a new Access file")
        ->required();
    copy->callback([] {
        using namespace data::mariadb;
        bool fromServer = isMariaDbUrl(from);
        if (fromServer == isMariaDbUrl(to)) {
            throw std::invalid_argument(
                "copy needs one Access file and one mariadb:// address, got '" + from + "' and '" +
                to + "'");
        }
        CopyReport report = fromServer ? copyFromServer(parseUrl(from), to, showProgress)
                                       : copyToServer(from, parseUrl(to), showProgress);
        for (const std::string& line : report.queriesLeftOut) {
            std::cout << "left out: " << line << '\n';
        }
        for (const std::string& line : report.leftOut) {
            std::cout << "left out: " << line << '\n';
        }
        std::cout << "copied " << report.tables << " tables, " << report.rows << " rows, "
                  << report.indexes << " indexes, " << report.foreignKeys << " foreign keys, "
                  << report.views << " views\n";
        if (!report.leftOut.empty()) {
            throw std::runtime_error(
                std::to_string(report.leftOut.size()) +
                " indexes or relationships could not be copied (listed above)");
        }
    });
}

}  // namespace orvdb::cli
