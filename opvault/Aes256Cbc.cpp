/*
 * Decrypts AES-256-CBC through OpenSSL's EVP interface. The constructor may leave the cipher or
 * the context null; decrypt tests for both, so a failed setup appears as a false return. Each call
 * sets key and IV anew, so one blob's chaining does not reach the next.
 */
#include "opvault/Aes256Cbc.h"

#include <algorithm>
#include <cstddef>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace opvault {
namespace {

// EVP counts lengths in int; longer ciphertexts go through in slices of this size.
constexpr std::size_t kMaxSlice = std::size_t{1} << 30;

} // namespace

void Aes256Cbc::CipherDeleter::operator()(evp_cipher_st* cipher) const noexcept {
    EVP_CIPHER_free(cipher);
}

void Aes256Cbc::ContextDeleter::operator()(evp_cipher_ctx_st* context) const noexcept {
    EVP_CIPHER_CTX_free(context); // wipes the key schedule
}

Aes256Cbc::Aes256Cbc()
    : m_cipher(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr)), m_context(EVP_CIPHER_CTX_new()) {
}

Aes256Cbc::~Aes256Cbc() = default;

bool Aes256Cbc::decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                        std::span<const std::uint8_t> ciphertext, std::span<std::uint8_t> out) {
    // Sizes are tested before the init call, which takes bare pointers and cannot check the key's
    // or IV's length itself. Empty ciphertext passes.
    bool ok =
        m_cipher && m_context && key.size() == kKeySize && iv.size() == kBlockSize &&
        ciphertext.size() % kBlockSize == 0 && out.size() == ciphertext.size() &&
        EVP_DecryptInit_ex2(m_context.get(), m_cipher.get(), key.data(), iv.data(), nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(m_context.get(), 0) == 1;
    std::size_t written = 0;
    // A full slice is a whole number of blocks: 2^30 + 32 bytes go through as 2^30, then 32.
    for (std::size_t offset = 0; ok && offset < ciphertext.size();) {
        const std::size_t slice = std::min(ciphertext.size() - offset, kMaxSlice);
        int sliceWritten = 0;
        ok = EVP_DecryptUpdate(m_context.get(), out.data() + written, &sliceWritten,
                               ciphertext.data() + offset, static_cast<int>(slice)) == 1;
        written += static_cast<std::size_t>(sliceWritten);
        offset += slice;
    }
    int finalWritten = 0;
    ok = ok && EVP_DecryptFinal_ex(m_context.get(), out.data() + written, &finalWritten) == 1 &&
         written + static_cast<std::size_t>(finalWritten) == out.size();
    // A failure can follow slices already written, so partial plaintext is erased along with this
    // thread's queued OpenSSL errors.
    if (!ok) {
        ERR_clear_error();
        std::ranges::fill(out, std::uint8_t{0});
    }
    return ok;
}

} // namespace opvault
