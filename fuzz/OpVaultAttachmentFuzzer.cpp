// An OPVault attachment file: AttachmentFile::parse over its raw bytes, then the reader's listing
// and decryption of it as the attachment of an item of a vault unlocked at start-up. The seeds
// come from a vault of the same description, so mutations of the metadata reach the decryption.
//
// Checked: the parts of a parsed file lie within it and add up to it; a listed attachment is the
// item's and decrypts to a plaintext of the size listed, or is reported damaged.

#include "fuzz/FuzzSupport.h"
#include "opvault/AttachmentFile.h"
#include "opvault/OpVaultReader.h"
#include "tools/make-vault/OpVaultWriter.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kItem = "A0000000000000000000000000000001";
constexpr const char* kAttachment = "E0000000000000000000000000000001";

// The password, count and seed of the attachment vault in fuzz/make-seeds.sh.
const nlohmann::json& vaultDescription() {
    static const nlohmann::json description = {
        {"password", fuzzsupport::kPassword},
        {"iterations", 1},
        {"seed", 27},
        {"items",
         {{{"identifier", kItem},
           {"title", "With attachment"},
           {"attachments",
            {{{"identifier", kAttachment}, {"name", "file.txt"}, {"contents", "contents"}}}}}}}};
    return description;
}

struct Fixture {
    opvault::OpVaultReader reader;
    opvault::Item item;
};

std::optional<Fixture>& fixture() {
    static std::optional<Fixture> made;
    return made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto folder = fuzzsupport::scratchDirectory() / "Attachment.opvault";
    makevault::writeOpVault(folder, vaultDescription());
    auto opened = opvault::OpVaultReader::open(folder);
    if (!opened || !opened->unlock(fuzzsupport::kPassword, nullptr)) {
        std::fprintf(stderr, "fuzz: the make-vault OPVault does not unlock\n");
        std::abort();
    }
    auto listing = opened->list();
    if (!listing || listing->items.size() != 1) {
        std::abort();
    }
    fixture().emplace(Fixture{std::move(*opened), std::move(listing->items.front())});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto file = opvault::AttachmentFile::parse(bytes)) {
        const auto within = [&](std::span<const std::uint8_t> part) {
            return part.empty() ||
                   (part.data() >= data && part.data() + part.size() <= data + size);
        };
        if (!within(file->icon) || !within(file->contents) ||
            file->contents.data() + file->contents.size() != data + size) {
            std::abort();
        }
    }

    Fixture& f = *fixture();
    fuzzsupport::writeFile(f.reader.folder() / "default" /
                               (std::string(kItem) + "_" + kAttachment + ".attachment"),
                           fuzzsupport::asText(data, size));
    const auto listing = f.reader.attachments(f.item);
    if (!listing || listing->attachments.size() + listing->damaged.size() != 1) {
        std::abort();
    }
    for (const opvault::Attachment& attachment : listing->attachments) {
        const auto contents = f.reader.attachmentContents(f.item, attachment);
        if (contents && contents->size() != attachment.size) {
            std::abort();
        }
    }
    return 0;
}
