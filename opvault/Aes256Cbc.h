#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct evp_cipher_st;
struct evp_cipher_ctx_st;

namespace opvault {

// AES-256-CBC decryption (FIPS 197) without a padding scheme: the format pads with random bytes
// in front of the plaintext instead. One object fetches the cipher once and reuses its context,
// so that the thousands of small blobs of a listing cost their blocks and little else.
class Aes256Cbc {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;

    Aes256Cbc();
    ~Aes256Cbc();
    Aes256Cbc(const Aes256Cbc&) = delete;
    Aes256Cbc& operator=(const Aes256Cbc&) = delete;

    // Decrypts `ciphertext` (a whole number of blocks) into `out` (as long). False for a key, IV
    // or length of another size, or a failure of the library; `out` is then zero-filled.
    bool decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                 std::span<const std::uint8_t> ciphertext, std::span<std::uint8_t> out);

private:
    struct CipherDeleter {
        void operator()(evp_cipher_st* cipher) const noexcept;
    };
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* context) const noexcept;
    };
    std::unique_ptr<evp_cipher_st, CipherDeleter> m_cipher;
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> m_context;
};

} // namespace opvault
