#pragma once

#include "HttpServer.h"

#include <filesystem>

namespace ombrel::syncserver {

// Reads a certificate chain and its private key (both PEM) for the server. Throws
// std::runtime_error naming the file and the one reason it cannot be used: it is missing or
// unreadable, holds no certificate or no private key (or one behind a passphrase), or the key does
// not belong to the first certificate.
[[nodiscard]] TlsCredentials readTlsCredentials(const std::filesystem::path &certificate,
                                                const std::filesystem::path &key);

} // namespace ombrel::syncserver
