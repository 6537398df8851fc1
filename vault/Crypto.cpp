/*
 * Decrypts AES-CBC data through OpenSSL's EVP interface and derives keys for it, either with
 * PBKDF2 or with two chained MD5 digests. The functions share no state, so callers carry results
 * from one to the next: the salt from splitSalted goes into a derivation, and the derived key and
 * IV go with the ciphertext into decryptAES. Failures show in the returned value: an unverified
 * padding flag, an empty optional or an empty digest.
 */
#include "vault/Crypto.h"

#include "vault/KeyDerivationControl.h"
#include "vault/Pbkdf2HmacSha1.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace {

// Also the required IV length and the size of an MD5 digest, which deriveOpenSSLKey relies on when
// it reserves memory.
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kPbkdf2Length = 32;
constexpr std::size_t kSaltOffset = 8;
constexpr std::size_t kSaltLength = 8;
constexpr std::size_t kCiphertextOffset = kSaltOffset + kSaltLength;

// EVP counts lengths in int; longer inputs go through in slices of this size.
constexpr std::size_t kMaxSlice = std::size_t{1} << 30;

// The null returned for other lengths makes decryptAES skip decryption altogether.
const EVP_CIPHER* cipherForKeyLength(std::size_t length) {
    switch (length) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
} // namespace

DecryptedBytes Crypto::decryptAES(std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> data,
                                  std::span<const std::uint8_t> iv) {
    DecryptedBytes result;
    // EVP_DecryptUpdate may write up to one block more than it is given, hence the extra block.
    // The full size is set up front because the calls below write through raw pointers.
    SecretBytes output(data.size() + kBlockSize, 0);
    std::size_t written = 0;

    const EVP_CIPHER* cipher = cipherForKeyLength(key.size());
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    // The IV length must be checked before the init call, which reads 16 bytes from the pointer
    // without knowing how many there are.
    if (cipher != nullptr && iv.size() == kBlockSize && context &&
        EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data()) == 1) {
        bool updated = true;
        // For 2.5 GiB of data the slices are 1, 1 and 0.5 GiB. Empty data skips the loop, and the
        // final call then fails for want of a block.
        for (std::size_t offset = 0; offset < data.size() && updated;) {
            const std::size_t slice = std::min(data.size() - offset, kMaxSlice);
            int sliceWritten = 0;
            updated = EVP_DecryptUpdate(context.get(), output.data() + written, &sliceWritten,
                                        data.data() + offset, static_cast<int>(slice)) == 1;
            if (updated) {
                written += static_cast<std::size_t>(sliceWritten);
                offset += slice;
            }
        }
        int finalWritten = 0;
        // EVP holds back the last block until this call, which checks and strips its padding. For
        // 1040 bytes of ciphertext the updates write 1024 bytes and this adds 0 to 15. When the
        // check fails, `written` stays at 1024.
        if (updated &&
            EVP_DecryptFinal_ex(context.get(), output.data() + written, &finalWritten) == 1) {
            written += static_cast<std::size_t>(finalWritten);
            result.paddingVerified = true;
        }
    }
    // A failed padding check is an expected outcome here (a wrong password), not an error to
    // report later: leave nothing of it in the thread's OpenSSL error queue.
    if (!result.paddingVerified) {
        ERR_clear_error();
    }

    std::cout << "encrypted length: " << data.size() << " decrypted length: " << written
              << std::endl;

    // Drops the unused tail. Blocks decrypted before a failed padding check stay in the result, so
    // non-empty bytes do not prove that the key was right.
    output.resize(written);
    result.bytes = std::move(output);
    return result;
}

namespace {

std::optional<SecretBytes> derivePbkdf2(std::string_view password,
                                        std::span<const std::uint8_t> salt, std::int64_t iterations,
                                        KeyDerivationControl* control) {
    SecretBytes derived(kPbkdf2Length, 0);
    // The range is checked before the cast to 32 bits, where 2^32 would turn into 0.
    if (iterations < 1 || iterations > std::int64_t{UINT32_MAX}) {
        return derived;
    }
    const std::span<const std::uint8_t> passwordBytes(
        reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    if (!pbkdf2HmacSha1(passwordBytes, salt, static_cast<std::uint32_t>(iterations), derived,
                        control)) {
        return std::nullopt;
    }
    return derived;
}

} // namespace

SecretBytes Crypto::deriveKeyPBKDF2(std::string_view password, std::span<const std::uint8_t> salt,
                                    std::int64_t iterations) {
    // The optional is dereferenced unchecked, which depends on pbkdf2HmacSha1 returning true
    // whenever it gets no control.
    return *derivePbkdf2(password, salt, iterations, nullptr);
}

std::optional<SecretBytes> Crypto::deriveKeyPBKDF2(std::string_view password,
                                                   std::span<const std::uint8_t> salt,
                                                   std::int64_t iterations,
                                                   KeyDerivationControl& control) {
    return derivePbkdf2(password, salt, iterations, &control);
}

namespace {

// MD5 into any byte vector: item keys are digests, and are kept in wiped memory from the start.
template <class Digest> Digest md5Of(std::span<const std::uint8_t> data) {
    // The buffer starts at the largest digest size EVP can write and is then cut to the reported
    // length, 16 for MD5. A failed digest comes back empty.
    Digest digest(EVP_MAX_MD_SIZE, 0);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        length = 0;
    }
    digest.resize(length);
    return digest;
}

} // namespace

Bytes Crypto::md5Digest(std::span<const std::uint8_t> data) {
    return md5Of<Bytes>(data);
}

KeyAndIV Crypto::deriveOpenSSLKey(std::span<const std::uint8_t> password,
                                  std::span<const std::uint8_t> salt) {
    // The password is the vault key: the wiping allocator leaves no copy of it behind.
    SecretBytes input;
    // Room for the longer of the two inputs, the second. With a 1024-byte password and an 8-byte
    // salt that is 16 + 1024 + 8 = 1048 bytes, so neither filling reallocates.
    input.reserve(kBlockSize + password.size() + salt.size());

    input.insert(input.end(), password.begin(), password.end());
    input.insert(input.end(), salt.begin(), salt.end());
    KeyAndIV result;
    result.key = md5Of<SecretBytes>(input);

    // clear() keeps the capacity reserved above. The first digest must come first in the new
    // input, as the order of the parts determines the IV.
    input.clear();
    input.insert(input.end(), result.key.begin(), result.key.end());
    input.insert(input.end(), password.begin(), password.end());
    input.insert(input.end(), salt.begin(), salt.end());
    result.iv = md5Of<SecretBytes>(input);
    return result;
}

// A blob of exactly 16 bytes gives a salt and an empty ciphertext; one of 1056 bytes gives 1040
// bytes of ciphertext. The header bytes are skipped without being compared to anything.
std::optional<SaltAndCiphertext> Crypto::splitSalted(std::span<const std::uint8_t> blob) {
    if (blob.size() < kCiphertextOffset) {
        return std::nullopt;
    }
    const auto salt = blob.subspan(kSaltOffset, kSaltLength);
    const auto ciphertext = blob.subspan(kCiphertextOffset);
    return SaltAndCiphertext{Bytes(salt.begin(), salt.end()),
                             Bytes(ciphertext.begin(), ciphertext.end())};
}
