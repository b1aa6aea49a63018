#include "verify/notice.h"

#include "scan/walk.h"

namespace zodizede {

namespace {

std::string Files(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

}  // namespace

std::string ChecksumNoticeText(const ChecksumFindings& findings) {
  std::string text;
  const std::size_t differ = findings.mismatched.size();
  const std::size_t missing = findings.missing.size();
  if (differ > 0)
    text = Files(differ) + (differ == 1 ? " differs" : " differ") + " from the checksum lists on the medium.";
  if (missing > 0) {
    if (!text.empty()) text += ' ';
    text += Files(missing) + " named by " + (differ > 0 ? "them" : "the checksum lists on the medium") +
            (missing == 1 ? " is" : " are") + " missing.";
  }
  return text;
}

std::string ChecksumNoticeDetails(const ChecksumFindings& findings, const std::string& root) {
  std::string details;
  const auto section = [&](const char* title, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (!details.empty()) details += '\n';
    details += title;
    details += '\n';
    for (const std::string& path : paths) details += JoinPath(root, path) + '\n';
  };
  section("Differ:", findings.mismatched);
  section("Missing:", findings.missing);
  return details;
}

}  // namespace zodizede
