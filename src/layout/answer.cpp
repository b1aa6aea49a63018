/*
 * Turns ranges and layouts into lines of words, and such text back into values. Both readers cut
 * the text into lines first, then each line into words, and pass these to small parsers that give
 * nothing for malformed input. One such failure rejects the whole text, so a caller never gets
 * part of a request or an answer. Lines and words are views into the caller's text; names are
 * copied out as they are decoded.
 */
#include "layout/answer.h"

#include <algorithm>
#include <charconv>

namespace zodizede::layout {
namespace {

// A path from the root of a deep tree, in hexadecimal, and its numbers.
constexpr std::size_t kLineLimit = 256 * 1024;

// Bytes are taken as unsigned: a plain char may be negative from 0x80 on, and its shifted value
// would index before the digits. Byte 0xE9 becomes "e9".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Takes only the lower-case digits Hex writes; anything else gives -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The test for an even length also keeps hex[i + 1] inside the word. An empty word decodes to an
// empty string, which counts as a name and not as a failure.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The whole word has to be a number: "12x" stops before its end, and an empty word or one beyond
// 64 bits sets the error.
std::optional<std::int64_t> Number(std::string_view word) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
  return value;
}

// The words of a line between single spaces; a name may be empty.
std::vector<std::string_view> Words(std::string_view line) {
  // Stops at eight words, more than any valid line has (five), so an overlong line still fails the
  // callers' counts. There is at least one word, if an empty one, so words[0] can be read without
  // a test. "name " gives two words, the second empty; "name" gives one.
  std::vector<std::string_view> words;
  while (words.size() < 8) {
    const std::size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return words;
}

// The lines of `text`, each ending in a line break; nothing when one is
// longer than kLineLimit.
std::optional<std::vector<std::string_view>> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || end > kLineLimit) return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Ranges are half-open, so equal ends would hold nothing and are refused.
std::optional<Range> RangeOf(std::string_view begin, std::string_view end) {
  const auto b = Number(begin);
  const auto e = Number(end);
  if (!b || !e || *b >= *e) return std::nullopt;
  return Range{*b, *e};
}

// Needs asked as Normalized leaves it: with sorted, disjoint ranges the ends ascend too, as the
// binary search requires. With 0-10 and 20-30 asked, 20-25 passes; 8-12 finds 0-10 and runs past
// its end; 10-12 finds 20-30 and begins too early.
bool Inside(const Range& range, const std::vector<Range>& asked) {
  // The first asked range that ends after range.begin must hold all of it.
  const auto it = std::upper_bound(asked.begin(), asked.end(), range.begin,
                                   [](std::int64_t at, const Range& r) { return at < r.end; });
  return it != asked.end() && it->begin <= range.begin && range.end <= it->end;
}

// ReadAnswer compares with these same words, so a change here needs one there.
const char* KindWord(HoldingKind kind) {
  switch (kind) {
    case HoldingKind::File: return "file";
    case HoldingKind::Directory: return "directory";
    case HoldingKind::Structure: return "structure";
    case HoldingKind::Unused: return "unused";
    case HoldingKind::Unknown: break;
  }
  return "unknown";
}

}  // namespace

std::vector<Range> Normalized(std::vector<Range> ranges) {
  std::erase_if(ranges, [](const Range& r) { return r.begin < 0 || r.end <= r.begin; });
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
  std::vector<Range> merged;
  for (const Range& r : ranges) {
    // Ranges that only touch merge too: 0-10 and 10-20 become 0-20, so that a holding at 5-15 lies
    // inside one asked range. The larger end is kept because a range may lie within the one
    // before, as 5-10 in 0-30.
    if (!merged.empty() && r.begin <= merged.back().end)
      merged.back().end = std::max(merged.back().end, r.end);
    else
      merged.push_back(r);
  }
  return merged;
}

std::string WriteRequest(const std::vector<Range>& ranges) {
  std::string out;
  for (const Range& r : ranges)
    out += "range " + std::to_string(r.begin) + ' ' + std::to_string(r.end) + '\n';
  return out + "end\n";
}

std::optional<std::vector<Range>> ReadRequest(std::string_view text, std::size_t limit) {
  const auto lines = Lines(text);
  if (!lines) return std::nullopt;
  std::vector<Range> ranges;
  for (const std::string_view line : *lines) {
    const auto words = Words(line);
    if (words.size() == 1 && words[0] == "end") return Normalized(std::move(ranges));
    // The limit counts ranges as they arrive, before any are merged.
    if (words.size() != 3 || words[0] != "range" || ranges.size() >= limit) return std::nullopt;
    const auto range = RangeOf(words[1], words[2]);
    if (!range) return std::nullopt;
    ranges.push_back(*range);
  }
  // The lines ran out before "end": a request cut short between two lines is not taken for a
  // smaller one.
  return std::nullopt;
}

std::string WriteAnswer(const Layout& layout) {
  std::string out = "filesystem " + Hex(layout.fileSystem) + '\n';
  for (const Holding& h : layout.holdings) {
    out += KindWord(h.kind);
    out += ' ' + std::to_string(h.range.begin) + ' ' + std::to_string(h.range.end);
    switch (h.kind) {
      case HoldingKind::File: out += ' ' + std::to_string(h.fileOffset) + ' ' + Hex(h.path); break;
      case HoldingKind::Directory:
        out += ' ' + Hex(h.path);
        // Line breaks go before these lines, since the one after the switch closes whichever came
        // last. Directory "d" at 0-512 listing "a" gives "directory 0 512 64", then "name 61".
        for (const std::string& name : h.listing) out += "\nname " + Hex(name);
        if (h.listingCut) out += "\ncut";
        break;
      case HoldingKind::Structure: out += ' ' + Hex(h.structure); break;
      case HoldingKind::Unused:
      case HoldingKind::Unknown: break;
    }
    out += '\n';
  }
  return out + "end\n";
}

std::optional<Layout> ReadAnswer(std::string_view text, const std::vector<Range>& asked,
                                 std::size_t holdingLimit) {
  const auto lines = Lines(text);
  // An empty text has no lines, which Lines does not count as a failure, and front() needs one.
  if (!lines || lines->empty()) return std::nullopt;
  Layout layout;
  const auto first = Words(lines->front());
  if (first.size() != 2 || first[0] != "filesystem") return std::nullopt;
  const auto fileSystem = FromHex(first[1]);
  if (!fileSystem || fileSystem->size() > 64) return std::nullopt;
  layout.fileSystem = *fileSystem;
  for (std::size_t i = 1; i < lines->size(); ++i) {
    const auto words = Words((*lines)[i]);
    const std::string_view kind = words[0];
    if (kind == "end") {
      if (i + 1 != lines->size()) return std::nullopt;
      // Sorting waits for the end because "name" and "cut" lines belong to the holding read last.
      // Being stable, it keeps holdings with the same begin in the order they came.
      std::stable_sort(layout.holdings.begin(), layout.holdings.end(),
                       [](const Holding& a, const Holding& b) { return a.range.begin < b.range.begin; });
      return layout;
    }
    if (kind == "name" || kind == "cut") {
      if (layout.holdings.empty() || layout.holdings.back().kind != HoldingKind::Directory)
        return std::nullopt;
      Holding& directory = layout.holdings.back();
      // "cut" closes a listing: neither a name nor a second "cut" may follow it.
      if (directory.listingCut) return std::nullopt;
      if (kind == "cut") {
        if (words.size() != 1) return std::nullopt;
        directory.listingCut = true;
        continue;
      }
      const auto name = words.size() == 2 ? FromHex(words[1]) : std::nullopt;
      if (!name || directory.listing.size() >= kListingLimit) return std::nullopt;
      directory.listing.push_back(*name);
      continue;
    }
    // The count of words is checked before words[1] and words[2] are read.
    if (words.size() < 3 || layout.holdings.size() >= holdingLimit) return std::nullopt;
    const auto range = RangeOf(words[1], words[2]);
    if (!range || !Inside(*range, asked)) return std::nullopt;
    Holding h;
    h.range = *range;
    // Stays unset when the kind is not known or its number of words is wrong, and the test after
    // the branches then rejects the answer. Unused and unknown holdings carry no name and set an
    // empty one to pass it.
    std::optional<std::string> name;
    if (kind == "file" && words.size() == 5) {
      const auto offset = Number(words[3]);
      if (!offset) return std::nullopt;
      h.kind = HoldingKind::File;
      h.fileOffset = *offset;
      name = FromHex(words[4]);
    } else if (kind == "directory" && words.size() == 4) {
      h.kind = HoldingKind::Directory;
      name = FromHex(words[3]);
    } else if (kind == "structure" && words.size() == 4) {
      h.kind = HoldingKind::Structure;
      name = FromHex(words[3]);
    } else if ((kind == "unused" || kind == "unknown") && words.size() == 3) {
      h.kind = kind == "unused" ? HoldingKind::Unused : HoldingKind::Unknown;
      name = std::string();
    }
    if (!name) return std::nullopt;
    if (h.kind == HoldingKind::Structure)
      h.structure = std::move(*name);
    else
      h.path = std::move(*name);
    layout.holdings.push_back(std::move(h));
  }
  return std::nullopt;
}

}  // namespace zodizede::layout
