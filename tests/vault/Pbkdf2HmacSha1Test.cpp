/*
 * Checks PBKDF2-HMAC-SHA1 against published vectors and against OpenSSL's implementation, which
 * serves as an independent reference. The parameterised suites run once per engine and skip an
 * engine the processor lacks, while the plain tests call the functions that choose an engine
 * themselves. Inputs are picked around block edges: 20 bytes of SHA-1 output, 64 bytes of SHA-1
 * input. The last tests pass a control object, through which the derivation reports its progress
 * and can be stopped, and check that a stopped one returns false and leaves zeros.
 */
#include "vault/Pbkdf2HmacSha1.h"

#include "tests/vault/TestBytes.h"
#include "vault/KeyDerivationControl.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using vaulttest::bytesOf;
using vaulttest::fromHex;
using vaulttest::toHex;

Bytes derive(const Bytes& password, const Bytes& salt, std::uint32_t iterations,
             std::size_t length) {
    // The filler makes a byte that the derivation fails to write show up as a mismatch.
    Bytes out(length, 0xa5);
    pbkdf2HmacSha1(password, salt, iterations, out);
    return out;
}

// Runs one given engine without a control object, so nothing can stop the derivation and it has to
// report completion.
Bytes derive(Pbkdf2Engine engine, const Bytes& password, const Bytes& salt,
             std::uint32_t iterations, std::size_t length) {
    Bytes out(length, 0xa5);
    EXPECT_TRUE(pbkdf2HmacSha1(engine, password, salt, iterations, out, nullptr));
    return out;
}

// Every engine is tested where the processor has it, each against OpenSSL's PBKDF2; the plain
// functions, which take the fastest, are tested on their own as well.
constexpr Pbkdf2Engine engines[] = {Pbkdf2Engine::Portable, Pbkdf2Engine::Sha1Instructions};

// The result becomes part of test names, where GoogleTest accepts only letters, digits and
// underscores.
const char* nameOf(Pbkdf2Engine engine) {
    return engine == Pbkdf2Engine::Portable ? "portable" : "sha1Instructions";
}

// True when `engine` cannot run here, after marking the test skipped: an engine the processor
// lacks would only run the portable one again under its name.
bool lacking(Pbkdf2Engine engine) {
    // The portable engine is never skipped. The other counts as present only when it is the one
    // reported as fastest.
    return engine == Pbkdf2Engine::Sha1Instructions &&
           fastestPbkdf2Engine() != Pbkdf2Engine::Sha1Instructions;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test body would run on.
#define SKIP_IF_LACKING(engine)                                                                    \
    if (lacking(engine)) {                                                                         \
        GTEST_SKIP() << "this processor has no SHA instructions";                                  \
    }

class Pbkdf2HmacSha1Engine : public testing::TestWithParam<Pbkdf2Engine> {};

std::string engineName(const testing::TestParamInfo<Pbkdf2Engine>& engine) {
    return nameOf(engine.param);
}

// The reference: OpenSSL's own PBKDF2 through its EVP digest.
Bytes deriveWithOpenSsl(const Bytes& password, const Bytes& salt, std::uint32_t iterations,
                        std::size_t length) {
    // A different filler from the 0xa5 in derive(), so a byte left unwritten on both sides would
    // not compare as equal.
    Bytes out(length, 0x5a);
    const int status = PKCS5_PBKDF2_HMAC(
        reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
        salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha1(),
        static_cast<int>(out.size()), out.data());
    EXPECT_EQ(status, 1);
    return out;
}

// The hex text also fixes the output length: 40 digits ask for 20 bytes, 64 digits for 32.
struct KnownAnswer {
    const char* name;
    Bytes password;
    Bytes salt;
    std::uint32_t iterations;
    const char* derivedHex;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of a dump of the
// struct's bytes.
void PrintTo(const KnownAnswer& answer, std::ostream* os) {
    *os << answer.name;
}

class Pbkdf2HmacSha1KnownAnswer
    : public testing::TestWithParam<std::tuple<KnownAnswer, Pbkdf2Engine>> {};

TEST_P(Pbkdf2HmacSha1KnownAnswer, DerivesThePublishedKey) {
    const auto& [answer, engine] = GetParam();
    SKIP_IF_LACKING(engine);
    const Bytes expected = fromHex(answer.derivedHex);
    // Compared as hex text, so a failure prints both keys in the notation of the table.
    EXPECT_EQ(
        toHex(derive(engine, answer.password, answer.salt, answer.iterations, expected.size())),
        answer.derivedHex);
    // The same vector again through the overload that takes no engine, so the automatic choice is
    // checked as well.
    EXPECT_EQ(toHex(derive(answer.password, answer.salt, answer.iterations, expected.size())),
              answer.derivedHex)
        << "the fastest engine";
}

// RFC 6070 (20, 25 and 16 bytes) and RFC 3962 appendix B (32 bytes, the length the vault uses;
// pass phrases of exactly one and of more than one SHA-1 block; a non-ASCII pass phrase).
const KnownAnswer rfcAnswers[] = {
    KnownAnswer{"rfc6070_1", bytesOf("password"), bytesOf("salt"), 1,
                "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
    KnownAnswer{"rfc6070_2", bytesOf("password"), bytesOf("salt"), 2,
                "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
    KnownAnswer{"rfc6070_4096", bytesOf("password"), bytesOf("salt"), 4096,
                "4b007901b765489abead49d926f721d065a429c1"},
    KnownAnswer{"rfc6070_25bytes", bytesOf("passwordPASSWORDpassword"),
                bytesOf("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096,
                "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    KnownAnswer{"rfc6070_embeddedZero", bytesOf(std::string_view("pass\0word", 9)),
                bytesOf(std::string_view("sa\0lt", 5)), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    KnownAnswer{"rfc3962_1", bytesOf("password"), bytesOf("ATHENA.MIT.EDUraeburn"), 1,
                "cdedb5281bb2f801565a1122b25635150ad1f7a04bb9f3a333ecc0e2e1f70837"},
    KnownAnswer{"rfc3962_2", bytesOf("password"), bytesOf("ATHENA.MIT.EDUraeburn"), 2,
                "01dbee7f4a9e243e988b62c73cda935da05378b93244ec8f48a99e61ad799d86"},
    KnownAnswer{"rfc3962_1200", bytesOf("password"), bytesOf("ATHENA.MIT.EDUraeburn"), 1200,
                "5c08eb61fdf71e4e4ec3cf6ba1f5512ba7e52ddbc5e5142f708a31e2e62b1e13"},
    KnownAnswer{"rfc3962_binarySalt", bytesOf("password"), fromHex("1234567878563412"), 5,
                "d1daa78615f287e6a1c8b120d7062a493f98d203e6be49a6adf4fa574b6e64ee"},
    KnownAnswer{"rfc3962_blockSizedPassword", Bytes(64, 'X'),
                bytesOf("pass phrase equals block size"), 1200,
                "139c30c0966bc32ba55fdbf212530ac9c5ec59f1a452f5cc9ad940fea0598ed1"},
    KnownAnswer{"rfc3962_longerThanBlockPassword", Bytes(65, 'X'),
                bytesOf("pass phrase exceeds block size"), 1200,
                "9ccad6d468770cd51b10e6a68721be611a8b4d282601db3b36be9246915ec82a"},
    KnownAnswer{"rfc3962_gClef", fromHex("f09d849e"), bytesOf("EXAMPLE.COMpianist"), 50,
                "6b9cf26d45455a43a5b8bb276a403b39e7fe37a0c41e02c281ff3069e1e94f52"}};

// Each of the 12 answers is combined with both engines, which makes 24 tests with names such as
// rfc6070_1_portable. The names must stay unique, so a new answer needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Rfc, Pbkdf2HmacSha1KnownAnswer,
    testing::Combine(testing::ValuesIn(rfcAnswers), testing::ValuesIn(engines)),
    [](const testing::TestParamInfo<std::tuple<KnownAnswer, Pbkdf2Engine>>& answer) {
        return std::string(std::get<0>(answer.param).name) + "_" +
               nameOf(std::get<1>(answer.param));
    });

// Takes several seconds even in an optimised build; run with --gtest_also_run_disabled_tests.
TEST_P(Pbkdf2HmacSha1Engine, DISABLED_Rfc6070SixteenMillionIterations) {
    SKIP_IF_LACKING(GetParam());
    EXPECT_EQ(toHex(derive(GetParam(), bytesOf("password"), bytesOf("salt"), 16'777'216, 20)),
              "eefe3d61cd4da4e4e9945b3d6ba2158c2634e984");
}

TEST_P(Pbkdf2HmacSha1Engine, MatchesOpenSslAcrossKeyAndMessageBlockBoundaries) {
    SKIP_IF_LACKING(GetParam());
    // Pass phrases around one SHA-1 block (hashed first above 64 bytes) and salts around the
    // lengths where salt || INT(i) needs a second block for its padding.
    for (const std::size_t passwordLength : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 200}) {
        // The block number adds 4 bytes to the salt, and SHA-1 padding needs at least 9 more. A
        // salt of 51 bytes gives 55 and still fits one 64-byte block; 52 gives 56 and spills into
        // a second.
        for (const std::size_t saltLength : {0, 1, 8, 51, 52, 59, 60, 64, 100}) {
            Bytes password(passwordLength);
            Bytes salt(saltLength);
            for (std::size_t i = 0; i < passwordLength; ++i) {
                // Starts at 0x80, so bytes with the high bit set occur from the first one on. The
                // cast wraps: i = 18 gives 254, i = 19 gives 261, stored as 5.
                password[i] = static_cast<std::uint8_t>(0x80 + 7 * i);
            }
            for (std::size_t i = 0; i < saltLength; ++i) {
                salt[i] = static_cast<std::uint8_t>(3 * i + 1);
            }
            for (const std::uint32_t iterations : {1u, 2u, 3u}) {
                SCOPED_TRACE(testing::Message()
                             << "password " << passwordLength << " bytes, salt " << saltLength
                             << " bytes, " << iterations << " iterations");
                // 32 bytes take two SHA-1 outputs, the second cut to 12 bytes, so joining and
                // truncating are covered for each combination.
                EXPECT_EQ(derive(GetParam(), password, salt, iterations, 32),
                          deriveWithOpenSsl(password, salt, iterations, 32));
            }
        }
    }
}

TEST_P(Pbkdf2HmacSha1Engine, MatchesOpenSslOnRandomInputs) {
    SKIP_IF_LACKING(GetParam());
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer slows the run down, so half the cases are used there.
    constexpr int cases = 1500;
#else
    constexpr int cases = 3000;
#endif
    // Fixed, so a failing case comes up again on the next run with the same standard library. The
    // distribution's algorithm is left to the library, so another one may draw other inputs from
    // this seed.
    constexpr std::uint32_t seed = 20240605;
    std::mt19937 random(seed);
    // Both bounds are included, which is why the index into `lengths` below is drawn up to size -
    // 1.
    auto uniform = [&](std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random);
    };
    auto randomBytes = [&](std::size_t length) {
        Bytes bytes(length);
        std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(uniform(0, 255)); });
        return bytes;
    };
    // From one to four outputs of 20 bytes, with lengths just below, at and just above the edges:
    // 19, 20 and 21, then 40 and 41.
    constexpr std::size_t lengths[] = {1, 19, 20, 21, 32, 40, 41, 45, 64};

    for (int c = 0; c < cases; ++c) {
        const Bytes password = randomBytes(uniform(0, 200));
        const Bytes salt = randomBytes(uniform(0, 100));
        // Mostly short runs, one in ten up to a few thousand iterations.
        const auto iterations =
            static_cast<std::uint32_t>(c % 10 == 0 ? uniform(1, 3000) : uniform(1, 40));
        const std::size_t length = lengths[uniform(0, std::size(lengths) - 1)];
        SCOPED_TRACE(testing::Message() << "case " << c << " of seed " << seed << ": password "
                                        << toHex(password) << ", salt " << toHex(salt) << ", "
                                        << iterations << " iterations, " << length << " bytes");
        // ASSERT ends the test at the first mismatch. The trace above then names the one input
        // needed to reproduce it.
        ASSERT_EQ(derive(GetParam(), password, salt, iterations, length),
                  deriveWithOpenSsl(password, salt, iterations, length));
    }
}

// A lone last block (odd multiples of 20 bytes and less) and long counts, where the loops keep
// their lanes across many slices.
TEST_P(Pbkdf2HmacSha1Engine, MatchesOpenSslOnLongCountsAndLoneLastBlocks) {
    SKIP_IF_LACKING(GetParam());
    const Bytes password = bytesOf("correct horse battery staple");
    const Bytes salt = fromHex("3a9107c45ed2681f");
    // In outputs of 20 bytes these lengths take 1, 1, 2, 3 and 4, so 16, 20 and 60 leave a last
    // block without a partner while 32 and 61 do not.
    for (const std::size_t length :
         {std::size_t{16}, std::size_t{20}, std::size_t{32}, std::size_t{60}, std::size_t{61}}) {
        // The first three counts lie around the slice of 4096 iterations: 4097 is the first
        // iteration plus one full slice.
        for (const std::uint32_t iterations : {4095u, 4096u, 4097u, 20'000u}) {
            SCOPED_TRACE(testing::Message() << length << " bytes, " << iterations << " iterations");
            EXPECT_EQ(derive(GetParam(), password, salt, iterations, length),
                      deriveWithOpenSsl(password, salt, iterations, length));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Pbkdf2HmacSha1Engine, testing::ValuesIn(engines), engineName);

TEST(Pbkdf2HmacSha1, WritesExactlyTheRequestedBytesAsAPrefixOfLongerOutputs) {
    const Bytes password = bytesOf("correct horse");
    const Bytes salt = fromHex("0011223344556677");
    // One byte longer than the longest output in the loop. PBKDF2 computes each 20-byte block
    // independently of the total length, so a shorter output has to be a prefix of this one.
    const Bytes longest = derive(password, salt, 7, 61);
    for (std::size_t length = 0; length <= 60; ++length) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        // The derived bytes go into the middle of a buffer whose other bytes must stay as they
        // were.
        Bytes buffer(length + 8, 0xee);
        // Four guard bytes stay on either side of the output. With length 0 the span is empty and
        // the guards are all there is to check.
        pbkdf2HmacSha1(password, salt, 7, std::span(buffer).subspan(4, length));
        EXPECT_TRUE(
            std::all_of(buffer.begin(), buffer.begin() + 4, [](auto b) { return b == 0xee; }));
        EXPECT_TRUE(std::all_of(buffer.end() - 4, buffer.end(), [](auto b) { return b == 0xee; }));
        EXPECT_TRUE(std::equal(buffer.begin() + 4, buffer.end() - 4, longest.begin()));
    }
}

TEST(Pbkdf2HmacSha1, ZeroIterationsDeriveNothingAsOpenSslRefusesThem) {
    const Bytes password = bytesOf("password");
    const Bytes salt = bytesOf("salt");
    Bytes openSsl(32, 0x5a);
    // OpenSSL returns 0 for failure here, and its buffer must still hold the filler.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC("password", 8, salt.data(), static_cast<int>(salt.size()), 0,
                                EVP_sha1(), static_cast<int>(openSsl.size()), openSsl.data()),
              0);
    // The refusal leaves an entry in the thread's OpenSSL error queue, where later code on this
    // thread could take it for its own.
    ERR_clear_error();
    EXPECT_EQ(openSsl, Bytes(32, 0x5a)) << "OpenSSL wrote output for 0 iterations";

    // derive() fills the buffer with 0xa5 first, so zeros show that the call overwrote it. The 45
    // bytes of the next line end in a partial third block.
    EXPECT_EQ(derive(password, salt, 0, 32), Bytes(32, 0));
    EXPECT_EQ(derive(password, salt, 0, 45), Bytes(45, 0));
}

TEST(Pbkdf2HmacSha1, AcceptsEmptySpansWithoutStorage) {
    Bytes out(32);
    // Default spans have a null data pointer, so password and salt of length zero must work
    // without any storage behind them.
    pbkdf2HmacSha1({}, {}, 3, out);
    EXPECT_EQ(out, deriveWithOpenSsl({}, {}, 3, 32));
    // No output is requested, so there is nothing to compare; the call only has to return.
    pbkdf2HmacSha1(bytesOf("password"), bytesOf("salt"), 3, {});
}

} // namespace

namespace {

// A watched derivation gives the same bytes, and hears its progress up to the whole count.
class Pbkdf2HmacSha1WatchedEngine : public testing::TestWithParam<Pbkdf2Engine> {};

TEST_P(Pbkdf2HmacSha1WatchedEngine, ReportsProgressUpToTheTotalAndDerivesTheSameBytes) {
    SKIP_IF_LACKING(GetParam());
    const Bytes password = bytesOf("password");
    const Bytes salt = bytesOf("salt");
    for (const std::size_t length : {std::size_t{20}, std::size_t{32}, std::size_t{45}}) {
        SCOPED_TRACE(length);
        // Long enough for several reports, since the checks below need at least two to compare
        // neighbours.
        constexpr std::uint32_t iterations = 100'000;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
        KeyDerivationControl control;
        control.progress = [&](std::uint64_t done, std::uint64_t total) {
            reports.emplace_back(done, total);
        };
        Bytes out(length, 0xa5);
        ASSERT_TRUE(pbkdf2HmacSha1(GetParam(), password, salt, iterations, out, &control));
        EXPECT_EQ(out, deriveWithOpenSsl(password, salt, iterations, length));

        // The total counts two 20-byte blocks as one pass, rounded up: 20 and 32 bytes give 1
        // pass, 45 bytes give (45 + 39) / 40 = 2 and so a total of 200,000.
        const std::uint64_t passes = (length + 39) / 40;
        ASSERT_GE(reports.size(), 2U);
        EXPECT_EQ(reports.back(), std::make_pair(passes * iterations, passes * iterations));
        // Progress may repeat a value but never go back, and the total must be the same in each
        // report.
        for (std::size_t i = 1; i < reports.size(); ++i) {
            EXPECT_LE(reports[i - 1].first, reports[i].first);
            EXPECT_EQ(reports[i].second, passes * iterations);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Pbkdf2HmacSha1WatchedEngine, testing::ValuesIn(engines),
                         engineName);

// 2^32 - 1 iterations take minutes; a flag set by another thread stops them at the next slice.
TEST(Pbkdf2HmacSha1Watched, AnotherThreadStopsALongDerivation) {
    const Bytes password = bytesOf("password");
    const Bytes salt = bytesOf("salt");
    KeyDerivationControl control;
    // Atomic because the callback and the stopper run on different threads while the derivation is
    // going on.
    std::atomic<std::uint64_t> reached{0};
    std::atomic<bool> started{false};
    control.progress = [&](std::uint64_t done, std::uint64_t /*total*/) {
        reached = done;
        started = true;
    };
    // Waits for the first report before raising the flag, so the stop arrives in the middle of a
    // running derivation; a flag set beforehand is the next test's subject.
    std::thread stopper([&] {
        while (!started) {
            std::this_thread::yield();
        }
        control.cancelled = true;
    });
    Bytes out(32, 0xa5);
    const bool finished = pbkdf2HmacSha1(password, salt, UINT32_MAX, out, &control);
    // Joined before the checks, because the thread refers to locals of this test and destroying a
    // joinable std::thread ends the program.
    stopper.join();
    EXPECT_FALSE(finished);
    EXPECT_EQ(out, Bytes(32, 0)) << "a stopped derivation leaves nothing of the key";
    // 32 bytes are a single pass, so the full count would be 4,294,967,295. The stop must take
    // effect before 4,294,967 of them, a thousandth.
    EXPECT_LT(reached.load(), std::uint64_t{UINT32_MAX} / 1000);
}

// The flag is up before the call, yet the derivation may finish its first slice: up to 4097
// iterations may be reported. No report at all passes too, as `reached` then stays 0.
TEST(Pbkdf2HmacSha1Watched, AFlagSetBeforehandStopsAtTheFirstSlice) {
    KeyDerivationControl control;
    control.cancelled = true;
    std::uint64_t reached = 0;
    control.progress = [&](std::uint64_t done, std::uint64_t /*total*/) {
        reached = done;
    };
    Bytes out(32, 0xa5);
    EXPECT_FALSE(pbkdf2HmacSha1(bytesOf("p"), bytesOf("s"), UINT32_MAX, out, &control));
    EXPECT_LE(reached, 1U + 4096U); // the first iteration and one slice
    EXPECT_EQ(out, Bytes(32, 0));
}

} // namespace
