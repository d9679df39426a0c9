// Another program holding the game's saved settings, as SQLite's locking_mode EXCLUSIVE does:
//   hold-settings FILE SECONDS
// prints "held" once it holds the file, lets it go after SECONDS.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: hold-settings FILE SECONDS\n", stderr);
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        std::fprintf(stderr, "hold-settings: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    sqlite3_close(db);
    return 0;
}
