/*
 * Derives keys and seals and opens snapshot boxes through OpenSSL's EVP interface. seal() writes
 * nonce, ciphertext and tag into one buffer and open() takes the same layout apart, so the two
 * must change together. Failures of the library throw through fail(), while a box that does not
 * verify gives an empty result. The library's objects sit in smart pointers, so they are freed on
 * those throws too.
 */
#include "SnapshotCrypto.h"

#include "Error.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace ombrel::snapshot_crypto {

namespace {

[[noreturn]] void fail(const char *what)
{
    throw Error(std::string("The encryption library failed: ") + what + ".");
}

struct KdfFree
{
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
    void operator()(EVP_KDF_CTX *ctx) const { EVP_KDF_CTX_free(ctx); }
};
struct CipherFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

int intSize(std::size_t size)
{
    // OpenSSL takes these lengths as int; a larger size would be cut or turn negative in the cast.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        fail("the data is too large");
    return static_cast<int>(size);
}

const unsigned char *bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char *>(text.data());
}

} // namespace

Key randomKey()
{
    Key key;
    // A weak key would be worse than none: a random source that fails is an error.
    if (RAND_bytes(key.data(), intSize(key.size())) != 1)
        fail("no random bytes");
    return key;
}

Key derive(std::span<const std::uint8_t> inputKey, std::string_view info)
{
    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    if (!kdf)
        fail("HKDF is not available");
    std::unique_ptr<EVP_KDF_CTX, KdfFree> ctx(EVP_KDF_CTX_new(kdf.get()));
    if (!ctx)
        fail("HKDF could not start");

    // A writable array because the parameter constructor takes a non-const pointer; the size 0
    // passed with it makes OpenSSL measure the text itself.
    char digest[] = "SHA256";
    // The parameters point at the buffers and copy nothing, so key, salt and label must stay alive
    // until the derive call. The casts only satisfy the signatures, as these inputs are just read.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t *>(inputKey.data()), inputKey.size()),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_SALT, const_cast<char *>(kSalt.data()), kSalt.size()),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_INFO, const_cast<char *>(info.data()), info.size()),
        OSSL_PARAM_construct_end(),
    };
    Key output;
    if (EVP_KDF_derive(ctx.get(), output.data(), output.size(), params) != 1)
        fail("HKDF did not derive");
    return output;
}

std::vector<std::uint8_t>
seal(const Key &key, std::string_view plaintext, std::string_view associated)
{
    // For 50 bytes of plaintext the box has 78: nonce at 0 to 11, ciphertext at 12 to 61, tag at
    // 62 to 77.
    std::vector<std::uint8_t> box(kNonceSize + plaintext.size() + kTagSize);
    // GCM loses its protection if a nonce repeats under one key, so each box draws a new one,
    // straight into its place.
    if (RAND_bytes(box.data(), intSize(kNonceSize)) != 1)
        fail("no random bytes");

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    // The order matters: cipher, nonce length, then key and nonce, which are read using that
    // length. The update without an output buffer feeds in the associated data and must come
    // before any plaintext.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, intSize(kNonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), box.data()) != 1 ||
        EVP_EncryptUpdate(
            ctx.get(), nullptr, &length, bytesOf(associated), intSize(associated.size())) != 1)
        fail("sealing could not start");
    std::uint8_t *out = box.data() + kNonceSize;
    if (EVP_EncryptUpdate(ctx.get(), out, &length, bytesOf(plaintext), intSize(plaintext.size())) !=
        1)
        fail("sealing failed");
    // GCM does not pad, so the ciphertext must be exactly as long as the plaintext.
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out + length, &finalLength) != 1 ||
        static_cast<std::size_t>(length + finalLength) != plaintext.size())
        fail("sealing failed");
    // The tag exists only after the final step.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(),
                            EVP_CTRL_GCM_GET_TAG,
                            intSize(kTagSize),
                            box.data() + kNonceSize + plaintext.size()) != 1)
        fail("sealing gave no tag");
    return box;
}

std::optional<std::string>
open(const Key &key, std::span<const std::uint8_t> box, std::string_view associated)
{
    if (box.size() < kMinimumBoxSize)
        return std::nullopt;
    // Cannot wrap, thanks to the size check above. A box of exactly 28 bytes has no ciphertext and
    // opens to an empty text if its tag holds.
    std::size_t cipherSize = box.size() - kMinimumBoxSize;
    const std::uint8_t *nonce = box.data();
    const std::uint8_t *cipher = box.data() + kNonceSize;
    // Copied because the control call takes a non-const pointer and the box is read-only.
    std::uint8_t tag[kTagSize];
    std::copy_n(box.data() + kNonceSize + cipherSize, kTagSize, tag);

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, intSize(kNonceSize), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(
            ctx.get(), nullptr, &length, bytesOf(associated), intSize(associated.size())) != 1)
        fail("opening could not start");

    std::string plaintext(cipherSize, '\0');
    auto *out = reinterpret_cast<unsigned char *>(plaintext.data());
    // What this writes is not yet verified and must not leave the function before the final step
    // succeeds.
    if (EVP_DecryptUpdate(ctx.get(), out, &length, cipher, intSize(cipherSize)) != 1)
        fail("opening failed");
    // The tag must be set before the final step, which is where it is checked.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, intSize(kTagSize), tag) != 1)
        fail("opening took no tag");
    int finalLength = 0;
    // Failure here means a wrong key, other associated data or altered bytes, with no telling
    // which. The unverified text is wiped before it is dropped.
    if (EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) <= 0) {
        cleanseMemory(plaintext.data(), plaintext.size());
        return std::nullopt;
    }
    return plaintext;
}

std::string hex(std::span<const std::uint8_t> bytes)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: the byte 0x3f becomes "3f".
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

} // namespace ombrel::snapshot_crypto
