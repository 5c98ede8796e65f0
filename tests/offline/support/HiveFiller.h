#pragma once
// Fills a hive through hivex's own calls: keys with their parents, values of
// the common types, then one commit to the file.
#include <hivex.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::offline::fixtures {

class HiveFiller {
  public:
    // Opens the hive for writing; Ok() tells whether that worked.
    explicit HiveFiller(const std::string& path);
    ~HiveFiller();
    HiveFiller(const HiveFiller&) = delete;
    HiveFiller& operator=(const HiveFiller&) = delete;

    bool Ok() const { return hive_ != nullptr; }
    // The key at the "\"-separated path below the root, made with every
    // missing parent; 0 when hivex refused.
    hive_node_h Key(std::string_view path);
    bool SetString(std::string_view keyPath, std::string_view name, std::string_view text,
                   hive_type type = hive_t_REG_SZ);
    bool SetDword(std::string_view keyPath, std::string_view name, std::uint32_t number);
    bool SetBinary(std::string_view keyPath, std::string_view name,
                   std::vector<std::uint8_t> bytes);
    // Every value of the key goes; its subkeys stay.
    bool ClearValues(std::string_view keyPath);
    // Writes everything to the file it was opened from.
    bool Commit();

  private:
    bool SetValue(std::string_view keyPath, std::string_view name, hive_type type,
                  std::vector<std::uint8_t> bytes);

    hive_h* hive_ = nullptr;
};

} // namespace quorvex::offline::fixtures
