/*
 * Loads the server's certificate chain and private key and proves that they work together before
 * the server starts. Both files are read whole into the returned strings, and GnuTLS then parses
 * those same strings in three steps: the chain alone, the key alone, then the two as a pair. The
 * parsed objects serve only as checks and are freed again, so the caller gets PEM text. The order
 * of the steps decides which problem is reported when several are present, since the first one
 * throws.
 */
#include "TlsFiles.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::syncserver {

namespace {

// The file's bytes; refuses a missing, unreadable or non-regular file with the system's reason.
std::string readFile(const std::filesystem::path &file, const char *what)
{
    const std::string prefix = std::string("the ") + what + " " + file.string() + " ";
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied first, because building the message allocates memory and may change it.
        int error = errno;
        if (error == ENOENT)
            throw std::runtime_error(prefix + "does not exist");
        if (error == EACCES)
            throw std::runtime_error(prefix + "cannot be read: permission denied");
        throw std::runtime_error(prefix + "cannot be read: " + std::strerror(error));
    }
    struct stat status
    {
    };
    // Opening a folder for reading succeeds on Linux, so the kind of file is asked from the
    // descriptor already opened, not from the path.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw std::runtime_error(prefix + "is not a file");
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            int error = errno;
            ::close(fd);
            throw std::runtime_error(prefix + "cannot be read: " + std::strerror(error));
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The check follows each append, so memory stays within one buffer of the limit. A file of
        // exactly 1048576 bytes passes, one of 1048577 is refused.
        if (text.size() > 1024 * 1024) {
            ::close(fd);
            throw std::runtime_error(prefix + "is too large for a PEM file");
        }
    }
    ::close(fd);
    return text;
}

// Borrows the string's bytes without copying: the string must outlive the datum and stay
// unchanged. The cast to unsigned int loses nothing, as readFile caps the text at 1 MiB.
gnutls_datum_t datum(const std::string &text)
{
    return {reinterpret_cast<unsigned char *>(const_cast<char *>(text.data())),
            static_cast<unsigned int>(text.size())};
}

// Only chooses the wording of an error. The two parts are sought apart, so "BEGIN RSA PRIVATE KEY"
// and "BEGIN PRIVATE KEY" both match.
bool holdsPrivateKey(const std::string &text)
{
    return text.find("-----BEGIN") != std::string::npos &&
           text.find("PRIVATE KEY-----") != std::string::npos;
}

} // namespace

TlsCredentials readTlsCredentials(const std::filesystem::path &certificate,
                                  const std::filesystem::path &key)
{
    TlsCredentials result;
    result.certificateChain = readFile(certificate, "certificate");
    result.privateKey = readFile(key, "key");

    gnutls_datum_t chainText = datum(result.certificateChain);
    gnutls_x509_crt_t *chain = nullptr;
    unsigned int count = 0;
    if (gnutls_x509_crt_list_import2(&chain, &count, &chainText, GNUTLS_X509_FMT_PEM, 0) < 0 ||
        count == 0) {
        std::string why = holdsPrivateKey(result.certificateChain)
                              ? "holds a private key, not a certificate (are --cert and --key "
                                "swapped?)"
                              : "holds no PEM certificate";
        throw std::runtime_error("the certificate " + certificate.string() + " " + why);
    }
    // The import allocates each certificate and the array that holds them, so the entries go first
    // and the array after them.
    for (unsigned int i = 0; i < count; ++i)
        gnutls_x509_crt_deinit(chain[i]);
    gnutls_free(chain);

    gnutls_datum_t keyText = datum(result.privateKey);
    gnutls_x509_privkey_t parsed = nullptr;
    gnutls_x509_privkey_init(&parsed);
    int imported = gnutls_x509_privkey_import2(parsed, &keyText, GNUTLS_X509_FMT_PEM, nullptr, 0);
    gnutls_x509_privkey_deinit(parsed);
    if (imported < 0) {
        std::string why;
        // Encryption is asked about first, by error code or by the word in the PEM text, so that a
        // locked key is not reported as no key at all.
        if (imported == GNUTLS_E_DECRYPTION_FAILED ||
            result.privateKey.find("ENCRYPTED") != std::string::npos)
            why = "is protected by a passphrase; give the server a key without one";
        else if (result.privateKey.find("BEGIN CERTIFICATE") != std::string::npos)
            why = "holds a certificate, not a private key (are --cert and --key swapped?)";
        else
            why = "holds no PEM private key";
        throw std::runtime_error("the key " + key.string() + " " + why);
    }

    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_certificate_allocate_credentials(&credentials);
    // Loads both texts into throwaway credentials, which makes GnuTLS compare the key with the
    // first certificate of the chain.
    int paired = gnutls_certificate_set_x509_key_mem2(
        credentials, &chainText, &keyText, GNUTLS_X509_FMT_PEM, nullptr, 0);
    gnutls_certificate_free_credentials(credentials);
    // A mismatch is negative too, so it must be tested before the general failure below.
    if (paired == GNUTLS_E_CERTIFICATE_KEY_MISMATCH)
        throw std::runtime_error("the key " + key.string() +
                                 " does not belong to the certificate " + certificate.string());
    if (paired < 0)
        throw std::runtime_error("the certificate " + certificate.string() + " and the key " +
                                 key.string() + " cannot be used: " + gnutls_strerror(paired));
    return result;
}

} // namespace ombrel::syncserver
