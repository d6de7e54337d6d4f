// The MariaDB server the tests may use (ORVDB_MARIADB, as
// scripts/mariadb-test-server.sh prints it): a scratch database per test,
// dropped afterwards; a test without a server skips, saying why (a server
// named but not answering fails it).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/mariadb/session.hpp"
#include "data/mariadb/settings.hpp"

namespace orvdb::test_support {

// A database of its own on the test server for one test; dropped at the end.
class ScratchServerDatabase {
public:
    // Empty settings (and skipped()) when there is no server.
    ScratchServerDatabase() {
        const char* url = std::getenv("ORVDB_MARIADB");
        if (!url || !*url) {
            whyNot_ =
                "ORVDB_MARIADB is not set (start a server with "
                "eval \"$(scripts/mariadb-test-server.sh start)\")";
            return;
        }
        configured_ = true;
        data::mariadb::Settings server;
        try {
            server = data::mariadb::parseUrl(url);
            data::mariadb::Session(server).open();
        } catch (const std::exception& e) {
            whyNot_ = std::string("no MariaDB server at ORVDB_MARIADB: ") + e.what();
            return;
        }
        static std::atomic<int> counter{0};
        settings_ = server;
        settings_.database =
            "orvdb_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        data::mariadb::Session admin(server);
        admin.open();
        admin.execute("DROP DATABASE IF EXISTS `" + settings_.database + "`");
        admin.execute("CREATE DATABASE `" + settings_.database +
                      "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
        ready_ = true;
    }
    ~ScratchServerDatabase() {
        if (!ready_) {
            return;
        }
        try {
            data::mariadb::Settings server = settings_;
            server.database.clear();
            data::mariadb::Session admin(server);
            admin.open();
            admin.execute("DROP DATABASE IF EXISTS `" + settings_.database + "`");
        } catch (...) {
            // A server gone away keeps a scratch database; nothing to report.
        }
    }
    ScratchServerDatabase(const ScratchServerDatabase&) = delete;
    ScratchServerDatabase& operator=(const ScratchServerDatabase&) = delete;

    bool ready() const { return ready_; }
    // Whether ORVDB_MARIADB names a server (which must then answer).
    bool configured() const { return configured_; }
    const std::string& whyNot() const { return whyNot_; }
    const data::mariadb::Settings& settings() const { return settings_; }
    // mariadb://user:password@host:port/database
    std::string url() const {
        return "mariadb://" + settings_.user + ":" + settings_.password + "@" + settings_.host +
               ":" + std::to_string(settings_.port) + "/" + settings_.database;
    }
    // A session of its own on the scratch database, for checks.
    std::unique_ptr<data::mariadb::Session> session() const {
        auto checker = std::make_unique<data::mariadb::Session>(settings_);
        checker->open();
        return checker;
    }

private:
    data::mariadb::Settings settings_;
    std::string whyNot_;
    bool ready_ = false;
    bool configured_ = false;
};

}  // namespace orvdb::test_support

// Skips the test when no server is named; fails it when the one named does
// not answer (a run that started a server must not pass by skipping).
#define ORVDB_SKIP_WITHOUT_MARIADB(scratch)                 \
    do {                                                    \
        if ((scratch).configured() && !(scratch).ready()) { \
            FAIL() << (scratch).whyNot();                   \
        }                                                   \
        if (!(scratch).ready()) {                           \
            GTEST_SKIP() << (scratch).whyNot();             \
        }                                                   \
    } while (0)
