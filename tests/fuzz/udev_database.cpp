// A device's entry in the udev database: properties that udev took from the
// medium (labels, serial numbers) and decoded from its \xNN form.

#include <string>

#include "fuzzing.h"
#include "platform/devicelabel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zodizede;
  const std::string_view input = zodizede::fuzz::Text(data, size);
  const SystemRoot root{zodizede::fuzz::ScratchFolder() + "/udev"};
  if (!zodizede::fuzz::WriteFile(root.Join("/run/udev/data/b8:17"), input)) return 0;
  const auto properties = UdevProperties(root, {8, 17});
  for (const auto& [key, value] : properties) {
    ZODIZEDE_REQUIRE(key.find('\n') == std::string::npos && value.find('\n') == std::string::npos);
    ZODIZEDE_REQUIRE(DecodeUdevHex(value).size() <= value.size());
  }
  // No device node under the root: the database alone answers.
  const DeviceLabel label = LookUpDeviceLabel(root, "/dev/sdb1", {8, 17});
  const auto value = [&](const char* key) {
    const auto found = properties.find(key);
    return found != properties.end() ? found->second : std::string();
  };
  ZODIZEDE_REQUIRE(label.fsType == value("ID_FS_TYPE") && label.uuid == value("ID_FS_UUID"));
  ZODIZEDE_REQUIRE(label.label == DecodeUdevHex(value("ID_FS_LABEL_ENC")) ||
                   label.label == value("ID_FS_LABEL"));
  DecodeUdevHex(std::string(input));
  return 0;
}
