#include "verify/checksumlist.h"

#include <array>

namespace zodizede {

namespace {

struct AlgorithmInfo {
  DigestAlgorithm algorithm;
  const char* name;       // the --tag form's tag
  std::size_t length;     // digest bytes
  const char* sumsName;   // the list name the coreutils docs use, lower case
  const char* extension;  // lower case, with the dot
};

constexpr std::array<AlgorithmInfo, kDigestAlgorithmCount> kAlgorithms{{
    {DigestAlgorithm::Md5, "MD5", 16, "md5sums", ".md5"},
    {DigestAlgorithm::Sha1, "SHA1", 20, "sha1sums", ".sha1"},
    {DigestAlgorithm::Sha224, "SHA224", 28, "sha224sums", ".sha224"},
    {DigestAlgorithm::Sha256, "SHA256", 32, "sha256sums", ".sha256"},
    {DigestAlgorithm::Sha384, "SHA384", 48, "sha384sums", ".sha384"},
    {DigestAlgorithm::Sha512, "SHA512", 64, "sha512sums", ".sha512"},
    {DigestAlgorithm::Blake2b512, "BLAKE2b", 64, "b2sums", nullptr},
    {DigestAlgorithm::Crc32, "CRC32", 4, nullptr, ".sfv"},
}};

const AlgorithmInfo& Info(DigestAlgorithm algorithm) {
  return kAlgorithms[static_cast<std::size_t>(algorithm)];
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsLower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Lower(text[i]) != lower[i]) return false;
  return true;
}

bool EndsWithLower(std::string_view text, std::string_view lower) {
  return text.size() > lower.size() && EqualsLower(text.substr(text.size() - lower.size()), lower);
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// hex (either case) as bytes; nothing when it is not an even run of hex digits.
std::optional<std::vector<unsigned char>> HexBytes(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexValue(hex[2 * i]);
    const int low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return bytes;
}

// The coreutils escape of names holding a backslash, newline or carriage
// return: the line starts with '\' and those are written \\, \n and \r.
std::optional<std::string> Unescape(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\\') {
      out += name[i];
      continue;
    }
    if (++i == name.size()) return std::nullopt;
    switch (name[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// The algorithm a digest of this many bytes stands for: the list's own when
// the length fits it, else the one sum tool that writes that length.
std::optional<DigestAlgorithm> AlgorithmForLength(std::size_t bytes, DigestAlgorithm listAlgorithm) {
  if (DigestLength(listAlgorithm) == bytes) return listAlgorithm;
  for (const AlgorithmInfo& info : kAlgorithms)
    if (info.length == bytes && info.algorithm != DigestAlgorithm::Crc32 &&
        info.algorithm != DigestAlgorithm::Blake2b512)
      return info.algorithm;
  return std::nullopt;
}

ListLine MalformedLine() {
  ListLine line;
  line.kind = ListLine::Malformed;
  return line;
}

ListLine EntryLine(DigestAlgorithm algorithm, std::string name, std::vector<unsigned char> digest) {
  if (name.empty() || digest.size() != DigestLength(algorithm)) return MalformedLine();
  ListLine line;
  line.kind = ListLine::Entry;
  line.algorithm = algorithm;
  line.name = std::move(name);
  line.digest = std::move(digest);
  return line;
}

// "TAG (name) = hex", the --tag form; nothing when the line is not of it.
std::optional<ListLine> ParseTagged(std::string_view line, bool escaped) {
  const std::size_t open = line.find(" (");
  const std::size_t close = line.rfind(") = ");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2)
    return std::nullopt;
  const std::string_view tag = line.substr(0, open);
  // A tag is one word, and not a digest: "hex  name (1) = x" is a plain line.
  if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos || HexBytes(tag)) return std::nullopt;
  std::optional<DigestAlgorithm> algorithm;
  for (const AlgorithmInfo& info : kAlgorithms)
    if (info.algorithm != DigestAlgorithm::Crc32 && tag == info.name) algorithm = info.algorithm;
  if (tag == "BLAKE2b-512") algorithm = DigestAlgorithm::Blake2b512;
  // Another tag (BLAKE2b-256, a digest we have no tool for): a line that
  // cannot be checked.
  if (!algorithm) return MalformedLine();
  std::string_view name = line.substr(open + 2, close - open - 2);
  const auto digest = HexBytes(line.substr(close + 4));
  if (!digest) return MalformedLine();
  std::optional<std::string> unescaped = escaped ? Unescape(name) : std::string(name);
  if (!unescaped) return MalformedLine();
  return EntryLine(*algorithm, std::move(*unescaped), std::move(*digest));
}

ListLine ParseSums(std::string_view line, DigestAlgorithm listAlgorithm) {
  while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return {};
  const bool escaped = line.front() == '\\';
  if (escaped) line.remove_prefix(1);
  if (auto tagged = ParseTagged(line, escaped)) return std::move(*tagged);

  // "hex  name" (text) or "hex *name" (binary); "hex name" as the reversed
  // BSD form writes it.
  std::size_t hexEnd = 0;
  while (hexEnd < line.size() && !IsSpace(line[hexEnd])) ++hexEnd;
  const auto digest = HexBytes(line.substr(0, hexEnd));
  if (!digest || hexEnd + 1 >= line.size()) return MalformedLine();
  std::size_t nameStart = hexEnd + 1;
  if (line[nameStart] == ' ' || line[nameStart] == '*') ++nameStart;
  const auto algorithm = AlgorithmForLength(digest->size(), listAlgorithm);
  if (!algorithm) return MalformedLine();
  std::optional<std::string> name =
      escaped ? Unescape(line.substr(nameStart)) : std::string(line.substr(nameStart));
  if (!name) return MalformedLine();
  return EntryLine(*algorithm, std::move(*name), std::move(*digest));
}

// "name CRC32", the CRC as eight hex digits after the last blank.
ListLine ParseSfv(std::string_view line) {
  while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
  std::size_t start = 0;
  while (start < line.size() && IsSpace(line[start])) ++start;
  if (start == line.size() || line[start] == ';') return {};
  const std::size_t blank = line.find_last_of(" \t");
  if (blank == std::string_view::npos || blank < start) return MalformedLine();
  const auto digest = HexBytes(line.substr(blank + 1));
  std::string_view name = line.substr(0, blank);
  while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
  if (!digest) return MalformedLine();
  return EntryLine(DigestAlgorithm::Crc32, std::string(name), std::move(*digest));
}

}  // namespace

const char* DigestAlgorithmName(DigestAlgorithm algorithm) { return Info(algorithm).name; }

std::size_t DigestLength(DigestAlgorithm algorithm) { return Info(algorithm).length; }

std::optional<ListKind> RecogniseList(std::string_view fileName) {
  if (EqualsLower(fileName, "md5sum.txt")) return ListKind{ListFormat::Sums, DigestAlgorithm::Md5};
  for (const AlgorithmInfo& info : kAlgorithms) {
    const ListFormat format = info.algorithm == DigestAlgorithm::Crc32 ? ListFormat::Sfv : ListFormat::Sums;
    if ((info.sumsName != nullptr && EqualsLower(fileName, info.sumsName)) ||
        (info.extension != nullptr && EndsWithLower(fileName, info.extension)))
      return ListKind{format, info.algorithm};
  }
  return std::nullopt;
}

ListLine ParseListLine(std::string_view line, const ListKind& kind) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return kind.format == ListFormat::Sfv ? ParseSfv(line) : ParseSums(line, kind.algorithm);
}

std::optional<std::string> ResolveListedName(std::string_view listDirectory, std::string_view name) {
  if (name.empty() || name.front() == '/') return std::nullopt;
  std::string path(listDirectory);
  bool any = false;
  while (!name.empty()) {
    const std::size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    if (!path.empty()) path += '/';
    path += part;
    any = true;
  }
  if (!any) return std::nullopt;
  return path;
}

}  // namespace zodizede
