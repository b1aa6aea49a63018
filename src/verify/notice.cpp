/*
 * Words the outcome of a checksum check twice from the same findings: a short text with the
 * counts, and details that list the paths under headings, both in the phrasebook's language.
 */
#include "verify/notice.h"

#include "scan/walk.h"
#include "text/escape.h"
#include "verify/texts.h"

namespace zodizede {

std::string ChecksumNoticeText(const ChecksumFindings& findings, const Phrasebook& book) {
  std::string text;
  const auto differ = static_cast<std::int64_t>(findings.mismatched.size());
  const auto missing = static_cast<std::int64_t>(findings.missing.size());
  if (differ > 0) text = book.Say(kChecksumDiffer, differ);
  if (missing > 0) {
    if (!text.empty()) text += ' ';
    // The "also" wording continues the sentence before it, so it is used only when some files
    // differ; without findings the text stays empty.
    text += book.Say(differ > 0 ? kChecksumAlsoMissing : kChecksumMissing, missing);
  }
  return text;
}

std::string ChecksumNoticeDetails(const ChecksumFindings& findings, const std::string& root,
                                  const Phrasebook& book) {
  std::string details;
  const auto section = [&](const char* title, const std::vector<std::string>& paths) {
    // An empty group gets no heading, and the blank line goes only between two groups.
    if (paths.empty()) return;
    if (!details.empty()) details += '\n';
    details += book.Say(title);
    details += '\n';
    for (const std::string& path : paths) details += EscapeControlCharacters(JoinPath(root, path)) + '\n';
  };
  section(kChecksumDifferHeading, findings.mismatched);
  section(kChecksumMissingHeading, findings.missing);
  return details;
}

}  // namespace zodizede
