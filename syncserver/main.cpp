// ombrel-sync-server: keeps the sealed snapshots of a household's devices. It never sees an
// account key, a snapshot key or a token in a form it could store: accounts are known by the
// hash of their token, and every box is opaque.
#include "HttpServer.h"
#include "SyncService.h"
#include "SyncStore.h"
#include "TlsFiles.h"
#include "XdgFolders.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Goes to standard output for --help and to standard error after a refused command line.
constexpr const char *kUsage =
    "Usage: ombrel-sync-server --listen HOST:PORT [--store FILE] [--cert FILE --key FILE]\n"
    "                          [--max-accounts N]\n"
    "\n"
    "Keeps the end-to-end encrypted snapshots that the devices of one household share.\n"
    "\n"
    "  --listen HOST:PORT  where to accept connections. Without a certificate only\n"
    "                      127.0.0.1 is allowed (plain HTTP, for this computer only).\n"
    "                      Port 0 picks a free port; the address is printed on start.\n"
    "  --store FILE        the SQLite store (default: $XDG_DATA_HOME/ombrel-sync-server/\n"
    "                      store.sqlite3, or ~/.local/share/... when that is unset)\n"
    "  --cert FILE         TLS certificate chain (PEM); needs --key\n"
    "  --key FILE          TLS private key (PEM, without a passphrase); needs --cert\n"
    "  --max-accounts N    create no account once the store holds N (0: none at all);\n"
    "                      the computers of known accounts still join. Default: no limit\n"
    "  --help              show this text\n"
    "\n"
    "Limits: 12 devices per account, 524288 bytes per snapshot; 32 connections per\n"
    "address; a request's head within 10 s, the whole request within 60 s, 15 s\n"
    "without traffic at most, 2 s of keep-alive.\n";

// What parseOptions returns has been checked as a whole: host is set, store is not empty, and cert
// and key are both set or both empty. Both empty means plain HTTP.
struct Options
{
    std::string host;
    int port = 0;
    std::filesystem::path store;
    std::string cert;
    std::string key;
    // Unset means no limit, while 0 means that no account may be created, so zero cannot stand for
    // "not given".
    std::optional<std::size_t> maxAccounts;
};

// Ends the process with status 2, which sets a wrong command line apart from the failures in main
// that return 1. It never returns, so callers may go on as if their check had passed.
[[noreturn]] void refuse(const std::string &problem)
{
    std::cerr << "ombrel-sync-server: " << problem << "\n\n" << kUsage;
    std::exit(2);
}

std::filesystem::path defaultStore()
{
    const std::optional<std::filesystem::path> base = ombrel::xdg::dataHome();
    if (!base)
        refuse("no --store given and no home folder to keep the store in");
    return *base / "ombrel-sync-server" / "store.sqlite3";
}

// Five digits at most keep std::stoi within an int: "99999" converts and is then refused by the
// range check, as is "65536". Signs and spaces fail the digit test, and leading zeros pass, so
// "00080" is 80.
std::optional<int> parsePort(const std::string &text)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int port = std::stoi(text);
    return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

// Takes the arguments in pairs of option and value; --help is the only option that stands alone.
// An option given twice keeps its last value. The rules that span several options are checked
// after the loop, so the order on the command line does not matter.
Options parseOptions(int argc, char **argv)
{
    Options options;
    bool listen = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        // This comes before the name is looked at, so an unknown option in last place is reported
        // as lacking its value.
        if (i + 1 >= argc)
            refuse("missing value after " + argument);
        std::string value = argv[++i];
        if (argument == "--listen") {
            // The last colon splits the value, so a host may hold colons itself: "[::1]:8080"
            // gives the host "[::1]" and the port 8080. A colon in first place means an empty host
            // and is refused.
            std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0)
                refuse("--listen takes HOST:PORT");
            auto port = parsePort(value.substr(colon + 1));
            if (!port)
                refuse("the port of --listen is not a number from 0 to 65535");
            options.host = value.substr(0, colon);
            options.port = *port;
            listen = true;
        } else if (argument == "--store") {
            options.store = value;
        } else if (argument == "--cert") {
            options.cert = value;
        } else if (argument == "--key") {
            options.key = value;
        } else if (argument == "--max-accounts") {
            // Nine digits at most, 999999999, fit an unsigned long even where it has 32 bits, so
            // std::stoul cannot overflow. A minus sign has to be kept out here, since std::stoul
            // would accept it and wrap around.
            if (value.empty() || value.size() > 9 ||
                value.find_first_not_of("0123456789") != std::string::npos)
                refuse("--max-accounts takes a whole number of accounts");
            options.maxAccounts = std::stoul(value);
        } else {
            refuse("unknown option " + argument);
        }
    }
    if (!listen)
        refuse("--listen is required");
    // True when exactly one of the two is given. An empty value counts as not given.
    if (options.cert.empty() != options.key.empty())
        refuse("--cert and --key go together");
    // Bearer tokens must never cross a network in clear text.
    if (options.cert.empty() && options.host != "127.0.0.1")
        refuse("without --cert and --key the server listens on 127.0.0.1 only");
    if (options.store.empty())
        options.store = defaultStore();
    return options;
}

// Every connection needs a descriptor: take what the system allows this process, and keep some
// for the store and the log.
unsigned connectionBudget()
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 256;
    // Raises the soft limit to the hard one, which needs no privileges. The limit is then read
    // back, so the budget rests on what is in force even if the raise was refused.
    files.rlim_cur = files.rlim_max == RLIM_INFINITY ? 65536 : files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
    // A limit of 1024 gives 960 connections and 65536 gives the cap of 4096. At 128 or below the
    // answer is 64.
    rlim_t usable = files.rlim_cur > 128 ? files.rlim_cur - 64 : 64;
    return static_cast<unsigned>(std::min<rlim_t>(usable, 4096));
}

} // namespace

int main(int argc, char **argv)
{
    Options options = parseOptions(argc, argv);
    // The store and its journal are for this user only.
    ::umask(077);

    // Stays empty without a certificate; server.start and the address printed at the end both go
    // by that.
    std::optional<ombrel::syncserver::TlsCredentials> tls;
    if (!options.cert.empty()) {
        try {
            tls = ombrel::syncserver::readTlsCredentials(options.cert, options.key);
        } catch (const std::exception &failure) {
            std::cerr << "ombrel-sync-server: " << failure.what() << '\n';
            return 1;
        }
    }

    // Stays clear when the store is a bare file name without a folder, and also when the folder
    // already exists, so neither case stops the start.
    std::error_code error;
    if (options.store.has_parent_path())
        std::filesystem::create_directories(options.store.parent_path(), error);
    if (error) {
        std::cerr << "ombrel-sync-server: cannot create " << options.store.parent_path() << ": "
                  << error.message() << '\n';
        return 1;
    }

    // Held by pointer so that a failing constructor can be caught here while the store lives on
    // after the try block. It is declared before the service and the server and is therefore
    // destroyed after them.
    std::unique_ptr<ombrel::syncserver::SyncStore> store;
    try {
        store = std::make_unique<ombrel::syncserver::SyncStore>(options.store);
    } catch (const std::exception &failure) {
        std::cerr << "ombrel-sync-server: " << failure.what() << '\n';
        return 1;
    }
    ombrel::syncserver::SyncService service(*store, options.maxAccounts);

    // Stop cleanly on SIGINT and SIGTERM: a thread waits for them, since a signal handler may
    // not stop the server itself. Blocked before any thread starts, so that every thread
    // inherits the mask. A client that goes away must not end the process either.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    ombrel::syncserver::ListeningSocket socket;
    try {
        socket = ombrel::syncserver::listenOn(options.host, options.port);
    } catch (const std::exception &failure) {
        std::cerr << "ombrel-sync-server: cannot listen on " << failure.what() << '\n';
        return 1;
    }
    // Differs from options.port when that was 0: the socket knows the port really taken, and the
    // start message prints this one.
    const int port = socket.port;

    // Declared before the server because the log callback holds a reference to it. The lock keeps
    // lines from several threads from mixing.
    std::mutex logMutex;
    ombrel::syncserver::ServerLimits limits;
    limits.connections = connectionBudget();
    // The hardware count may be 0 when it is unknown, which gives 2 threads; 16 cores give 8.
    limits.threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    ombrel::syncserver::HttpServer server(
        service,
        [&logMutex](const std::string &line) {
            std::lock_guard lock(logMutex);
            std::cerr << line << std::endl;
        },
        limits);
    try {
        server.start(socket, tls);
    } catch (const std::exception &failure) {
        std::cerr << "ombrel-sync-server: " << failure.what() << '\n';
        return 1;
    }

    std::cout << "ombrel-sync-server listening on " << (tls ? "https://" : "http://")
              << options.host << ':' << port << " with the store " << options.store.string()
              << std::endl;
    int signal = 0;
    // A signal that came since the mask was set is still pending and is taken at once. Both
    // signals stay blocked afterwards, so a second Ctrl-C does not cut server.stop() short.
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
