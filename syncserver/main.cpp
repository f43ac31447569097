// ombrel-sync-server: keeps the sealed snapshots of a household's devices. It never sees an
// account key, a snapshot key or a token in a form it could store: accounts are known by the
// hash of their token, and every box is opaque.
#include "SyncService.h"
#include "SyncStore.h"

#include <httplib.h>
#include <openssl/ssl.h>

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
#include <sys/stat.h>

namespace {

constexpr const char *kUsage =
    "Usage: ombrel-sync-server --listen HOST:PORT [--store FILE] [--cert FILE --key FILE]\n"
    "\n"
    "Keeps the end-to-end encrypted snapshots that the devices of one household share.\n"
    "\n"
    "  --listen HOST:PORT  where to accept connections. Without a certificate only\n"
    "                      127.0.0.1 is allowed (plain HTTP, for this computer only).\n"
    "                      Port 0 picks a free port; the address is printed on start.\n"
    "  --store FILE        the SQLite store (default: $XDG_DATA_HOME/ombrel-sync-server/\n"
    "                      store.sqlite3, or ~/.local/share/... when that is unset)\n"
    "  --cert FILE         TLS certificate chain (PEM); needs --key\n"
    "  --key FILE          TLS private key (PEM); needs --cert\n"
    "  --help              show this text\n"
    "\n"
    "Limits: 12 devices per account, 524288 bytes per snapshot.\n";

struct Options
{
    std::string host;
    int port = 0;
    std::filesystem::path store;
    std::string cert;
    std::string key;
};

[[noreturn]] void refuse(const std::string &problem)
{
    std::cerr << "ombrel-sync-server: " << problem << "\n\n" << kUsage;
    std::exit(2);
}

std::filesystem::path defaultStore()
{
    const char *data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char *home = std::getenv("HOME");
        if (!home || home[0] != '/')
            refuse("no --store given and no home folder to keep the store in");
        base = std::filesystem::path(home) / ".local/share";
    }
    return base / "ombrel-sync-server" / "store.sqlite3";
}

std::optional<int> parsePort(const std::string &text)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int port = std::stoi(text);
    return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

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
        if (i + 1 >= argc)
            refuse("missing value after " + argument);
        std::string value = argv[++i];
        if (argument == "--listen") {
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
        } else {
            refuse("unknown option " + argument);
        }
    }
    if (!listen)
        refuse("--listen is required");
    if (options.cert.empty() != options.key.empty())
        refuse("--cert and --key go together");
    // Bearer tokens must never cross a network in clear text.
    if (options.cert.empty() && options.host != "127.0.0.1")
        refuse("without --cert and --key the server listens on 127.0.0.1 only");
    if (options.store.empty())
        options.store = defaultStore();
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    Options options = parseOptions(argc, argv);
    // The store and its journal are for this user only.
    ::umask(077);

    std::error_code error;
    if (options.store.has_parent_path())
        std::filesystem::create_directories(options.store.parent_path(), error);
    if (error) {
        std::cerr << "ombrel-sync-server: cannot create " << options.store.parent_path() << ": "
                  << error.message() << '\n';
        return 1;
    }

    std::unique_ptr<ombrel::syncserver::SyncStore> store;
    try {
        store = std::make_unique<ombrel::syncserver::SyncStore>(options.store);
    } catch (const std::exception &failure) {
        std::cerr << "ombrel-sync-server: " << failure.what() << '\n';
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    bool tls = !options.cert.empty();
    if (tls) {
        auto secure =
            std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.key.c_str());
        if (!secure->is_valid()) {
            std::cerr << "ombrel-sync-server: cannot use the certificate " << options.cert
                      << " with the key " << options.key << '\n';
            return 1;
        }
        SSL_CTX_set_min_proto_version(secure->ssl_context(), TLS1_2_VERSION);
        server = std::move(secure);
    } else {
        server = std::make_unique<httplib::Server>();
    }

    std::mutex logMutex;
    ombrel::syncserver::installSyncService(*server, *store, [&logMutex](const std::string &line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << std::endl;
    });

    // Stop cleanly on SIGINT and SIGTERM: a thread waits for them, since a signal handler may
    // not stop the server itself.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    int port = options.port;
    if (port == 0) {
        port = server->bind_to_any_port(options.host);
        if (port < 0)
            port = 0;
    } else if (!server->bind_to_port(options.host, port)) {
        port = 0;
    }
    if (port == 0) {
        std::cerr << "ombrel-sync-server: cannot listen on " << options.host << ':' << options.port
                  << '\n';
        return 1;
    }

    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server->stop();
    });

    std::cout << "ombrel-sync-server listening on " << (tls ? "https://" : "http://")
              << options.host << ':' << port << " with the store " << options.store.string()
              << std::endl;
    bool served = server->listen_after_bind();

    // The stopper waits for a signal; give it one if the server ended on its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
