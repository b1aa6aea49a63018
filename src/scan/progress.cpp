#include "scan/progress.h"

#include <cstdio>

namespace zodizede {

int VolumePercent(std::int64_t bytesRead, std::int64_t usedBytes) {
  if (usedBytes <= 0) return 0;
  // The position is the low 32 bits of the quotient, kept within the bar's
  // range: files that add up to more than the used space stop at 100.
  const auto position = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytesRead * 100 / usedBytes));
  return position < 0 ? 0 : position > 100 ? 100 : position;
}

std::int64_t BytesDone(const ScanState& state) { return state.BytesRead + state.FileBytesRead; }

int VolumePercent(const ScanState& state) {
  return state.Walked ? 100 : VolumePercent(BytesDone(state), state.UsedBytes);
}

std::string ProgressTitle(int volumePercent) {
  return std::to_string(volumePercent) + "% " + kApplicationTitle;
}

std::string MegabytesText(std::int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, kMegabytesFormat,
                static_cast<double>(bytes) * (1.0 / 1024) * (1.0 / 1024));
  return text;
}

std::string FilesText(std::int32_t files) {
  char text[32];
  std::snprintf(text, sizeof text, kFilesFormat, files);
  return text;
}

std::string UsedMegabytesText(std::int64_t usedBytes) { return std::to_string(usedBytes / 1024 / 1024); }

std::string StatusText(const Status& status) {
  switch (status.kind) {
    case Status::Kind::UsedSpace: return UsedMegabytesText(status.usedBytes);
    case Status::Kind::Done: break;
  }
  return kStatusDone;
}

double MegabytesPerSecond(std::int64_t bytes, double seconds) {
  return seconds > 0 ? static_cast<double>(bytes) / static_cast<double>(kMegabyte) / seconds : 0;
}

std::string VolumeDescription(const std::string& label, const std::string& fsType) {
  if (fsType.empty()) return label;
  if (label.empty()) return "(" + fsType + ")";
  return label + " (" + fsType + ")";
}

}  // namespace zodizede
