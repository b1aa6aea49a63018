#pragma once
// Checksum lists as media carry them: the output of the coreutils *sum tools
// (plain and --tag form) and SFV files. Recognised by file name, parsed a
// line at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zodizede {

enum class DigestAlgorithm : std::uint8_t { Md5, Sha1, Sha224, Sha256, Sha384, Sha512, Blake2b512, Crc32 };
inline constexpr int kDigestAlgorithmCount = 8;
inline constexpr std::size_t kMaxDigestBytes = 64;

// "MD5", "SHA256", "BLAKE2b", "CRC32": as the --tag form and reports name it.
const char* DigestAlgorithmName(DigestAlgorithm algorithm);
// Bytes of a digest of the algorithm.
std::size_t DigestLength(DigestAlgorithm algorithm);

enum class ListFormat : std::uint8_t { Sums, Sfv };

// What a list's file name says about it.
struct ListKind {
  ListFormat format = ListFormat::Sums;
  DigestAlgorithm algorithm = DigestAlgorithm::Md5;  // unless a line's tag or length says otherwise
};

// md5sum.txt, MD5SUMS, SHA1SUMS, SHA224SUMS, SHA256SUMS, SHA384SUMS,
// SHA512SUMS, B2SUMS, *.md5, *.sha1, *.sha224, *.sha256, *.sha384,
// *.sha512, *.sfv, in any case; nothing for every other name.
std::optional<ListKind> RecogniseList(std::string_view fileName);

// One line of a list.
struct ListLine {
  enum Kind { Ignored, Entry, Malformed } kind = Ignored;  // Ignored: blank or comment
  DigestAlgorithm algorithm = DigestAlgorithm::Md5;
  std::string name;                   // as the list writes it, unescaped
  std::vector<unsigned char> digest;  // DigestLength(algorithm) bytes
};

// line without its '\n'; a trailing '\r' is dropped.
ListLine ParseListLine(std::string_view line, const ListKind& kind);

// The path below the volume's root that name, listed in the directory
// listDirectory (below the root, "" for the root), stands for; nothing when
// it would leave that directory: absolute, or through "..". "." and doubled
// slashes fall away.
std::optional<std::string> ResolveListedName(std::string_view listDirectory, std::string_view name);

}  // namespace zodizede
